/*
 * Shows one web basket with its header, lines, totals and stocks, and lets the user accept, reject
 * or delete it, or move to another one by search. ClaveTabla names the basket; Cargar reads it
 * into m_detalle and the Mostrar methods fill the controls from that copy, so a change of
 * ClaveTabla has to be followed by Cargar. Grid rows and m_detalle.Lineas run in step, which lets
 * a row number serve as a line index. The decisions do not rely on m_detalle: they ask for the
 * state again before writing. FiltroCabecera decides which baskets a search may move to.
 */
#include "sales/orders/windows/TfPEDIIPEW.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TextoPantalla.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/TfPEDICWEB.h"
#include "stock/TMDAlmacen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace
{
// One grid column: the field name that ColumnaLinea looks up, its title, and whether it gets the
// green background of the theoretical figures.
struct TColumnaDetalleCesta
{
    const char* campo;
    const char* titulo;
    bool teorica;
};
// The order is a contract with the array valores in MostrarLineas, which is matched to this table
// by position alone. A column added, removed or moved here needs the same change there, or values
// appear under the wrong titles. Other code finds columns by field name through ColumnaLinea and
// is not affected by a move.
const TColumnaDetalleCesta kColumnasDetalleCesta[] = {
    {"CodigoArticulo", "Código", false},   {"Descripcion", "Descripción", false}, {"DescripcionAmpliada", "...", false},
    {"Cantidad", "Cantidad", false},       {"Cantidad2", "Cantidad (2)", false},  {"FechaEntrega", "F. Entrega", false},
    {"Precio", "Precio", false},           {"Dto1", "%Dto1", false},              {"Dto2", "%Dto2", false},
    {"Dto3", "%Dto3", false},              {"Importe", "Importe", false},         {"PrecioTeorico", "Precio", true},
    {"Dto1Teorico", "%Dto1", true},        {"Dto2Teorico", "%Dto2", true},        {"Dto3Teorico", "%Dto3", true},
    {"ImporteTeorico", "Importe", true},   {"DiferenciaImportes", "Diferencia", true},
    {"CodigoPromocion", "C.Promoción", false}, {"Observaciones", "Observaciones", false}};

const QString kProcesadoCesta = QStringLiteral("El pedido actual ya había sido procesado previamente");

// A null amount stays blank, so that a missing figure is not read as zero.
QString ImporteCesta(const QVariant& v) { return v.isNull() ? QString() : FormatoNumerico(3, v.toDouble()); }

// The type is taken from the value itself, as the header brings no column definitions. A variant
// without a type falls to the default and becomes a text column.
TFieldType TipoCampoCesta(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ftInteger;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ftDateTime;
    default:
        return ftString;
    }
}

// The basket header as a one-row dataset named after its table: the filter dialog offers its
// fields and keeps its saved filters under the table, and the dataset's own filter decides
// whether a basket passes (the filter text never reaches a statement).
std::unique_ptr<TDatosConsulta> CabeceraCestaComoDatos(const TDetallePedidoWeb& Detalle)
{
    // Sorting gives the fields a fixed alphabetical order. Columns and values are appended in the
    // same pass, so position n of the row always belongs to column n.
    QStringList nombres = Detalle.Cabecera.keys();
    nombres.sort();
    QVector<TFieldDef> columnas;
    TRecordValues fila;
    for (const QString& n : nombres) {
        const QVariant v = Detalle.Cabecera.value(n);
        // Only text columns carry a length; the other types take 0.
        columnas.append({n, TipoCampoCesta(v), TipoCampoCesta(v) == ftString ? 255 : 0});
        fila.append(v);
    }
    auto datos = std::make_unique<TDatosConsulta>();
    datos->SetName(QStringLiteral("PEDIWEB"));
    datos->Cargar(columnas, {fila});
    return datos;
}
} // namespace

TfPEDIIPEW::TfPEDIIPEW(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fPEDIIPEW"));
    SetCaption(QStringLiteral("Detalle de Pedidos Web (Cestas)"));
    // The layout has to exist before the Crear methods run, because they reach it through
    // layout(). They add their parts from top to bottom, so the order of the calls below is the
    // order on screen.
    auto* disposicion = new QVBoxLayout(this);
    Q_UNUSED(disposicion);
    CrearMenu();
    CrearCabecera();
    CrearPestanas();
    CrearLineas();
    auto* botones = new QWidget(this);
    auto* fila = new QHBoxLayout(botones);
    const auto boton = [&](const char* nombre, const QString& texto, const QString& pista) {
        auto* b = new QPushButton(texto, botones);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(pista);
        fila->addWidget(b);
        return b;
    };
    pbAceptar_Pedido = boton("pbAceptar_Pedido", QStringLiteral("Aceptar el Pedido"), {});
    pbRechazar_Pedido = boton("pbRechazar_Pedido", QStringLiteral("Rechazar el Pedido"), {});
    pbEliminar = boton("pbEliminar", QStringLiteral("Eliminar el Pedido"), QStringLiteral("Eliminar el registro actual"));
    pbSalir = boton("pbSalir", QStringLiteral("Salir"), {});
    layout()->addWidget(botones);
    connect(pbAceptar_Pedido, &QPushButton::clicked, this, [this] { pbAceptar_PedidoClick(); });
    connect(pbRechazar_Pedido, &QPushButton::clicked, this, [this] { pbRechazar_PedidoClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { pbEliminarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
    // The basket is read at showing and not in the constructor, which leaves the opener time to
    // set ClaveTabla. A basket that cannot be read closes the window at once.
    OnShow = [this](QObject*) {
        if (!Cargar())
            Close();
    };
    // Kept as a replaceable function, so the text display can be exchanged without touching the
    // grid code. The two arguments change places: MostrarTexto takes the title first,
    // VisualizarDetalle the text first.
    MostrarTexto = [](const QString& Titulo, const QString& Texto) { VisualizarDetalle(Texto, Titulo); };
    pbSalir->setFocus();
}

void TfPEDIIPEW::CrearMenu()
{
    auto* barra = new QMenuBar(this);
    QMenu* ficha = barra->addMenu(QStringLiteral("&Ficha"));
    ficha->setObjectName(QStringLiteral("Ficha"));
    // F11 and F12 reach these commands through the form's standard keys; the menu shows them.
    const auto entrada = [&](const char* nombre, const QString& texto, std::function<void()> accion) {
        QAction* a = ficha->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, [accion] { accion(); });
    };
    // The part after the tab is only displayed in the shortcut column; no shortcut is set on the
    // QAction, so the key is not bound a second time.
    entrada("Buscar", QStringLiteral("&Buscar Registro...\tF11"), [this] { Buscar1Click(); });
    entrada("FiltrarRegistros1", QStringLiteral("&Filtrar Registros...\tF12"), [this] { FiltrarRegistros1Click(); });
    entrada("Cerrar1", QStringLiteral("C&errar"), [this] { Close(); });
    layout()->setMenuBar(barra);
}

TfPEDIIPEW::~TfPEDIIPEW() { DoDestroy(); }

// Creates a read-only field and registers it in Campos under its data name. That name is the key
// MostrarCabecera uses to fetch the value, so a field added through this method is filled without
// further code, while a misspelt name finds no matching value.
QLineEdit* TfPEDIIPEW::Campo(const QString& Nombre, const QString& Etiqueta, QFormLayout* Disposicion)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Edit") + Nombre);
    e->setReadOnly(true);
    Disposicion->addRow(Etiqueta, e);
    Campos.insert(Nombre, e);
    return e;
}

void TfPEDIIPEW::CrearCabecera()
{
    auto* cabecera = new QWidget(this);
    auto* columnas = new QHBoxLayout(cabecera);
    auto* izquierda = new QFormLayout;
    auto* derecha = new QFormLayout;
    columnas->addLayout(izquierda);
    columnas->addLayout(derecha);
    const std::pair<const char*, const char*> arriba[] = {
        {"NumeroRegistro", "N.Registro"}, {"Fecha", "Fecha"},         {"Hora", "Hora"},
        {"CodigoCliente", "Cliente"},     {"CIF", "C.I.F."},          {"SuPedido", "Su Pedido (Cesta)"},
        {"EstadoGlobal", "Estado Global"}, {"Origen", "Origen"},      {"DescripcionFPago", "F.Pago"}};
    for (const auto& [campo, etiqueta] : arriba)
        Campo(QLatin1String(campo), QString::fromUtf8(etiqueta), izquierda);
    // The delivery address is shown, never chosen: the basket cannot be changed here.
    const std::pair<const char*, const char*> envio[] = {
        {"CodigoDireccionEnvio", "Dirección Envío"}, {"Nombre", "Nombre"},    {"RazonSocial", "Razón Social"},
        {"Direccion", "Dirección"},                  {"CodigoPostal", "C.P."}, {"Poblacion", "Población"},
        {"Provincia", "Provincia"},                  {"Pais", "País"}};
    for (const auto& [campo, etiqueta] : envio)
        Campo(QLatin1String(campo), QString::fromUtf8(etiqueta), derecha);
    layout()->addWidget(cabecera);
}

void TfPEDIIPEW::CrearPestanas()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const auto pagina = [this](const QString& Titulo) {
        auto* p = new QWidget(PageControl1);
        auto* f = new QFormLayout(p);
        PageControl1->addTab(p, Titulo);
        return f;
    };
    QFormLayout* dtos = pagina(QStringLiteral("Descuentos"));
    // The Importe fields take their text from the computed totals and not from the header;
    // MostrarCabecera matches them by these names.
    for (const auto& [campo, etiqueta] :
         {std::pair{"DtoComercial", "Dto.Comercial"}, std::pair{"ImporteDtoComercial", ""},
          std::pair{"DtoEspecial", "Dto.Especial"}, std::pair{"ImporteDtoEspecial", ""},
          std::pair{"DtoPPago", "Dto.Pr.Pago"}, std::pair{"ImporteDtoPPago", ""},
          std::pair{"RgoFinanciacion", "Rgo.Financiación"}, std::pair{"ImporteRgoFinanciacion", ""}})
        Campo(QLatin1String(campo), QString::fromUtf8(etiqueta), dtos);
    QFormLayout* moneda = pagina(QStringLiteral("Moneda"));
    Campo(QStringLiteral("DescripcionMoneda"), QStringLiteral("Moneda"), moneda);
    Campo(QStringLiteral("Cambio"), QStringLiteral("Cambio"), moneda);
    // Index 1 is the currency page, the second one added. A page inserted before it would shift
    // the index and disable another page. Its fields are still in Campos and are filled like the
    // rest.
    PageControl1->setTabEnabled(1, false);
    QFormLayout* portes = pagina(QStringLiteral("Portes y Embalaje"));
    Campo(QStringLiteral("PesoNeto"), QStringLiteral("P.Neto"), portes);
    Campo(QStringLiteral("NombreTransporte"), QStringLiteral("Transportista"), portes);
    Campo(QStringLiteral("TipoPortes"), QStringLiteral("Tipo Portes"), portes);
    Campo(QStringLiteral("ImportePortes"), QStringLiteral("Importe Portes"), portes);
    QFormLayout* agente = pagina(QStringLiteral("Agente"));
    Campo(QStringLiteral("NombreAgente"), QStringLiteral("Agente"), agente);
    Campo(QStringLiteral("NombreContactoAgente"), {}, agente);
    Campo(QStringLiteral("NombreResponsableCuenta"), QStringLiteral("Responsable de Cuenta"), agente);
    Campo(QStringLiteral("NombreContactoResponsableCuenta"), {}, agente);
    QFormLayout* observaciones = pagina(QStringLiteral("Observaciones"));
    Observaciones = new QPlainTextEdit(this);
    Observaciones->setReadOnly(true);
    observaciones->addRow(Observaciones);
    Campo(QStringLiteral("CodigoPromocion"), QStringLiteral("C.Promoción"), observaciones);
    QFormLayout* stocks = pagina(QStringLiteral("Stocks"));
    LabelDisponible = new QLabel(this);
    LabelDisponible->setObjectName(QStringLiteral("LabelDisponible"));
    LabelPteRecibir = new QLabel(this);
    LabelPteRecibir->setObjectName(QStringLiteral("LabelPteRecibir"));
    stocks->addRow(QStringLiteral("Disponible"), LabelDisponible);
    stocks->addRow(QStringLiteral("Pte.Recibir"), LabelPteRecibir);
    pbAccederA_DisponibilidadComponentes = new QPushButton(QStringLiteral("Disponibilidad de Componentes"), this);
    pbAccederA_DisponibilidadComponentes->setObjectName(QStringLiteral("pbAccederA_DisponibilidadComponentes"));
    connect(pbAccederA_DisponibilidadComponentes, &QPushButton::clicked, this,
            [this] { pbAccederA_DisponibilidadComponentesClick(); });
    stocks->addRow(pbAccederA_DisponibilidadComponentes);
    QFormLayout* tpv = pagina(QStringLiteral("Respuesta TPV"));
    RespuestaTPVVirtual = new QPlainTextEdit(this);
    RespuestaTPVVirtual->setReadOnly(true);
    tpv->addRow(RespuestaTPVVirtual);
    PageControl1->setCurrentIndex(0);
    layout()->addWidget(PageControl1);
}

void TfPEDIIPEW::CrearLineas()
{
    Lineas = new QStandardItemModel(0, int(std::size(kColumnasDetalleCesta)), this);
    for (int c = 0; c < Lineas->columnCount(); ++c)
        Lineas->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColumnasDetalleCesta[c].titulo));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Lineas);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to the earlier one would never fire.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostrarStocks(); });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == ColumnaLinea(QStringLiteral("DescripcionAmpliada")))
            DBGrid1EditButtonClick(i.row());
    });
    layout()->addWidget(DBGrid1);
    auto* totales = new QWidget(this);
    auto* fila = new QHBoxLayout(totales);
    // These labels go into m_totales and not into Campos. MostrarCabecera looks up each amount in
    // both maps, so the names here must match the ones in its list.
    for (const auto& [campo, etiqueta] : {std::pair{"Subtotal", "Subtotal"}, std::pair{"BaseImponible", "B.Imponible "},
                                          std::pair{"Impuestos", "Impuestos"}, std::pair{"TotalRegistro", "Total Registro"}}) {
        fila->addWidget(new QLabel(QString::fromUtf8(etiqueta), totales));
        auto* valor = new QLabel(totales);
        valor->setObjectName(QStringLiteral("Label") + QLatin1String(campo));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fila->addWidget(valor);
        m_totales.insert(QLatin1String(campo), valor);
    }
    layout()->addWidget(totales);
}

// Gives the position in kColumnasDetalleCesta, for example 4 for "Cantidad2", or -1 for a name
// that is not there. Callers use the result as an index without testing it, so they must pass
// names from the table.
int TfPEDIIPEW::ColumnaLinea(const QString& Campo) const
{
    for (int c = 0; c < int(std::size(kColumnasDetalleCesta)); ++c)
        if (Campo == QLatin1String(kColumnasDetalleCesta[c].campo))
            return c;
    return -1;
}

// Reads the basket of ClaveTabla and refreshes the whole window. False means that nothing was
// shown: there is no valid key, module or database, or the read failed. Only a read that leaves an
// error text gives a message; the caller decides what happens to the window.
bool TfPEDIIPEW::Cargar()
{
    TMDPedidos* md = MDPedidos();
    TSesionDatos* sesion = SesionDatos();
    if (ClaveTabla <= 0 || !md || !sesion || !sesion->Database)
        return false;
    TDetallePedidosWeb lector(sesion->Database, md->PedidosWeb(), md->Almacen());
    TCursorEspera espera;
    if (!lector.Leer(ClaveTabla, m_detalle)) {
        if (!lector.Error.isEmpty())
            MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + lector.Error);
        return false;
    }
    MostrarCabecera();
    MostrarLineas();
    OcultarColumnas();
    // Known only after the read, and applied apart from OcultarColumnas, which deals with the
    // discount columns alone.
    if (!lector.ConCantidadAlternativa())
        DBGrid1->setColumnHidden(ColumnaLinea(QStringLiteral("Cantidad2")), true);
    TitulosMoneda();
    return true;
}

// Works in passes whose order matters: the loop first writes the header value of every field, then
// the global state and the computed amounts overwrite theirs. Run the other way round, the loop
// would replace the computed texts with whatever the header holds under those names.
void TfPEDIIPEW::MostrarCabecera()
{
    for (auto it = Campos.begin(); it != Campos.end(); ++it) {
        const QVariant v = m_detalle.Valor(it.key());
        QString texto;
        if (it.key() == QLatin1String("Fecha"))
            texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (it.key() == QLatin1String("Hora"))
            texto = v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        else if (v.typeId() == QMetaType::Double)
            texto = FormatoNumerico(3, v.toDouble());
        else
            texto = v.toString();
        it.value()->setText(texto);
    }
    Campos.value(QStringLiteral("EstadoGlobal"))->setText(m_detalle.Estado.Global);
    const TTotalesPedido& t = m_detalle.Totales;
    const std::pair<const char*, const TImporte*> importes[] = {
        {"ImporteDtoComercial", &t.ImporteDtoComercial}, {"ImporteDtoEspecial", &t.ImporteDtoEspecial},
        {"ImporteDtoPPago", &t.ImporteDtoPPago},         {"ImporteRgoFinanciacion", &t.ImporteRgoFinanciacion},
        {"Subtotal", &t.Subtotal},                       {"BaseImponible", &t.BaseImponible},
        {"Impuestos", &t.Impuestos},                     {"TotalRegistro", &t.TotalPedido}};
    for (const auto& [campo, importe] : importes) {
        // Without totals the amounts are left blank, so that uncalculated figures do not look like
        // real zeros.
        const QString texto = m_detalle.ConTotales ? FormatoNumerico(3, importe->ADouble()) : QString();
        // An amount may have a field, a label or neither; value() gives a null pointer for a name
        // the map lacks, hence the tests.
        if (QLineEdit* e = Campos.value(QLatin1String(campo)))
            e->setText(texto);
        if (QLabel* l = m_totales.value(QLatin1String(campo)))
            l->setText(texto);
    }
    Observaciones->setPlainText(m_detalle.Valor(QStringLiteral("Observaciones")).toString());
    RespuestaTPVVirtual->setPlainText(m_detalle.Valor(QStringLiteral("RespuestaTPVVirtual")).toString());
    const QString estado = m_detalle.Estado.Global;
    // 0 means "no colour of its own": a state outside these three takes the window's normal text
    // colour. This also restores the normal colour when another basket is loaded into the same
    // window.
    const unsigned color = estado == QLatin1String("Aceptado")      ? 0x008000
                           : estado == QLatin1String("Rechazado")   ? 0x0000FF
                           : estado == QLatin1String("No Validado") ? 0x808080
                                                                    : 0;
    QPalette paleta = Campos.value(QStringLiteral("EstadoGlobal"))->palette();
    paleta.setColor(QPalette::Text, color ? ColorLegible(TColor(color)) : palette().color(QPalette::Text));
    Campos.value(QStringLiteral("EstadoGlobal"))->setPalette(paleta);
    // The buttons follow the state model of the basket's global state.
    pbAceptar_Pedido->setEnabled(m_detalle.Estado.Acciones.Aceptar);
    pbRechazar_Pedido->setEnabled(m_detalle.Estado.Acciones.Rechazar);
    pbEliminar->setEnabled(m_detalle.Estado.Acciones.Eliminar);
}

// Rebuilds the grid from m_detalle.Lineas, one row per line in the same order. LineaActual and
// DBGrid1EditButtonClick depend on that order, so the rows must not be sorted or filtered on their
// own.
void TfPEDIIPEW::MostrarLineas()
{
    Lineas->removeRows(0, Lineas->rowCount());
    const QColor verde(192, 220, 192);
    for (const TLineaDetallePedidoWeb& l : m_detalle.Lineas) {
        const QVariant valores[] = {l.CodigoArticulo,    l.Descripcion,     l.DescripcionAmpliada.isEmpty() ? QString() : QStringLiteral("..."),
                                    l.Cantidad,          l.Cantidad2,       l.FechaEntrega,
                                    l.Precio,            l.Dto1,            l.Dto2,
                                    l.Dto3,              ImporteCesta(l.Importe), l.PrecioTeorico,
                                    l.Dto1Teorico,       l.Dto2Teorico,     l.Dto3Teorico,
                                    ImporteCesta(l.ImporteTeorico), ImporteCesta(l.DiferenciaImportes), l.CodigoPromocion,
                                    l.Observaciones};
        QList<QStandardItem*> fila;
        for (int c = 0; c < int(std::size(valores)); ++c) {
            // Basket texts are outside input: shown as plain text, figures and dates as the
            // data grids show them.
            auto* item = new QStandardItem(TextoPantalla(QString::fromLatin1(kColumnasDetalleCesta[c].campo), valores[c]));
            // The raw value is kept beside the displayed text, so the number or date remains
            // available whatever format the cell shows.
            item->setData(valores[c], Qt::UserRole);
            if (kColumnasDetalleCesta[c].teorica)
                item->setBackground(verde);
            fila << item;
        }
        // The quantities with the article's unit, right-aligned.
        for (const auto& [campo, texto] : {std::pair{"Cantidad", &l.TextoCantidad}, std::pair{"Cantidad2", &l.TextoCantidad2}}) {
            // Replaces only the text set in the loop above; the plain number stays under
            // Qt::UserRole.
            QStandardItem* item = fila[ColumnaLinea(QLatin1String(campo))];
            item->setText(*texto);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        Lineas->appendRow(fila);
    }
    // Emptied before a row becomes current, since that already calls MostrarStocks. Otherwise a
    // reload would show the stock texts of the previous read.
    m_stocks.clear();
    if (Lineas->rowCount() > 0)
        DBGrid1->setCurrentIndex(Lineas->index(0, 0));
    // With no lines no row becomes current, and this call is what clears the stock labels. With
    // lines it costs little, as the texts are then already in m_stocks.
    MostrarStocks();
}

// The line discounts shown follow the number of discounts sales lines use.
void TfPEDIIPEW::OcultarColumnas()
{
    bool conDescuentos = false;
    // A missing module or a parameter that is not a number leaves conDescuentos false and counts
    // as 3, so all the discounts are shown. With "2", n is 2 and only Dto3 and Dto3Teorico are
    // hidden, because 2 < 3; with "0" all six columns are. Both outcomes are set explicitly, so a
    // later load can show a column again.
    const int descuentos =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("NumeroDtosLineaVenta")).trimmed().toInt(&conDescuentos)
                    : 3;
    const int n = conDescuentos ? descuentos : 3;
    for (int d = 1; d <= 3; ++d)
        for (const QString& campo : {QStringLiteral("Dto%1").arg(d), QStringLiteral("Dto%1Teorico").arg(d)})
            DBGrid1->setColumnHidden(ColumnaLinea(campo), n < d);
}

// The price and amount titles name the basket's currency.
void TfPEDIIPEW::TitulosMoneda()
{
    const QString abreviatura = m_detalle.Valor(QStringLiteral("AbreviaturaMoneda")).toString().trimmed();
    for (const auto& [campo, base] : {std::pair{"Precio", "Precio"}, std::pair{"PrecioTeorico", "Precio"},
                                      std::pair{"Importe", "Importe"}, std::pair{"ImporteTeorico", "Importe"}}) {
        // With the abbreviation "EUR" the key is "Precio ($Moneda)" and the title ends as "Precio
        // (EUR)"; without one it is plain "Precio", with no empty brackets. The key keeps the
        // placeholder so that one translation serves every currency.
        const QString clave = abreviatura.isEmpty() ? QLatin1String(base) : QLatin1String(base) + QStringLiteral(" ($Moneda)");
        const QString titulo = ModuloDatos ? ModuloDatos->GetMsgIdioma(clave, QStringLiteral("Moneda=") + abreviatura) : clave;
        // Fills in a placeholder that is still in the text, as happens when there is no
        // ModuloDatos and the key itself is the title.
        Lineas->setHeaderData(ColumnaLinea(QLatin1String(campo)), Qt::Horizontal,
                              QString(titulo).replace(QStringLiteral("$Moneda"), abreviatura));
    }
}

// Returns -1 when no row is current. The upper bound matters during a reload: m_detalle is
// replaced before the grid rows are, so a row of the old basket may lie beyond the new lines.
int TfPEDIIPEW::LineaActual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() && i.row() < m_detalle.Lineas.size() ? i.row() : -1;
}

void TfPEDIIPEW::MostrarStocks()
{
    const int f = LineaActual();
    TMDPedidos* md = MDPedidos();
    if (f < 0 || !md) {
        LabelDisponible->clear();
        LabelPteRecibir->clear();
        return;
    }
    const QString articulo = m_detalle.Lineas[f].CodigoArticulo;
    // The stock texts are asked for once per article and load. Moving between lines, or to another
    // line of the same article, then reuses them, so the figures are as old as the first visit to
    // that article.
    if (!m_stocks.contains(articulo))
        m_stocks.insert(articulo, {md->Almacen().TextoDisponible(articulo, QStringLiteral("Venta")),
                                   md->Almacen().TextoPteRecibir(articulo)});
    // value() returns a copy; binding it to a const reference keeps that copy alive while both
    // names are in use.
    const auto& [disponible, pendiente] = m_stocks.value(articulo);
    LabelDisponible->setText(disponible);
    LabelPteRecibir->setText(pendiente);
    QPalette p = LabelDisponible->palette();
    // The sign is read from the formatted text, as no number is at hand: a leading minus marks a
    // negative availability. The other branch puts the normal colour back when the next article is
    // not negative.
    p.setColor(QPalette::WindowText,
               disponible.startsWith(QLatin1Char('-')) ? ColorLegible(TColor(0x0000FF)) : palette().color(QPalette::WindowText));
    LabelDisponible->setPalette(p);
}

// Without ModuloDatos the access cannot be established and counts as refused. The warning is given
// here, so callers just return.
bool TfPEDIIPEW::AccesoTotal()
{
    if (ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Programa()) == QLatin1String("Total"))
        return true;
    MensajeAviso(QStringLiteral("¡Vd. no tiene acceso total al programa %1!").arg(Programa()));
    return false;
}

// Common path of acceptance and rejection. Each check comes before anything is written: current
// state, access, confirmation and, for an acceptance, the series. Leaving at one of them changes
// nothing and does not reload; once the operation has been tried, the window is read again
// whatever its result.
void TfPEDIIPEW::Decidir(bool Aceptar)
{
    TMDPedidos* md = MDPedidos();
    if (!md)
        return;
    TPedidosWeb& cestas = md->PedidosWeb();
    // The state is read again: the list the window was opened from may be old.
    const TEstadoPedidoWeb estado = EstadoPedidoWeb(cestas.EstadoGlobalPedidoWeb(ClaveTabla), {});
    // The search for an existing customer order concerns acceptance only, where it prevents a
    // second order from the same basket; a rejection creates none.
    if (!estado.Acciones.Aceptar || (Aceptar && cestas.ExistePedidoClienteDelPedidoWeb(ClaveTabla))) {
        MensajeInformacion(kProcesadoCesta);
        return;
    }
    if (!AccesoTotal())
        return;
    QString respuesta;
    MensajeConfirmacion(Aceptar ? QStringLiteral("¿Está seguro de Aceptar el Pedido Web (Cesta) actual?")
                                : QStringLiteral("¿Está seguro de Rechazar el Pedido Web (Cesta)?"),
                        QStringLiteral("NO"), respuesta);
    // Any answer other than "SI" counts as a no, including an empty one.
    if (respuesta != QLatin1String("SI"))
        return;
    int serie = 0;
    // Asked for after the confirmation and only when accepting. Without a series the basket stays
    // undecided.
    if (Aceptar && !TfPEDICWEB::PedirSerie(serie))
        return;
    const QString decision = Aceptar ? QStringLiteral("Aceptado") : QStringLiteral("Rechazado");
    bool ok = false;
    {
        // The block ends the wait cursor before any message box opens.
        TCursorEspera espera;
        ok = Aceptar ? cestas.AceptarPedidoWeb(serie, ClaveTabla) : cestas.RechazarPedidoWeb(ClaveTabla);
    }
    // The customer is answered only after the decision was carried out. Omitido tells a basket
    // that was passed over from a real failure, so it gets the "already processed" text and not
    // the error with its reason.
    if (ok)
        md->EnviarContestacionPedidoWebPorEMail(ClaveTabla, decision);
    else if (cestas.Omitido)
        MensajeInformacion(kProcesadoCesta);
    else
        MensajeInformacion(QStringLiteral("Ha ocurrido un error con el Pedido Web (Cesta) N. ") + QString::number(ClaveTabla) +
                           (Aceptar ? QStringLiteral(" y no ha podido ser registrado. Inténtelo de nuevo")
                                    : QStringLiteral(" y no ha podido ser rechazado. Inténtelo de nuevo")) +
                           (cestas.Error.isEmpty() ? QString() : QStringLiteral("\r\nMotivo: ") + cestas.Error));
    // Also needed after a failure: the basket may have been decided elsewhere meanwhile, and the
    // state and buttons have to show it.
    Cargar();
}

void TfPEDIIPEW::pbAceptar_PedidoClick(QObject*) { Decidir(true); }

void TfPEDIIPEW::pbRechazar_PedidoClick(QObject*) { Decidir(false); }

void TfPEDIIPEW::pbEliminarClick(QObject*)
{
    TMDPedidos* md = MDPedidos();
    if (!md)
        return;
    TPedidosWeb& cestas = md->PedidosWeb();
    // The state is asked for again here and not taken from m_detalle, because it can have changed
    // since the window was loaded.
    if (!EstadoPedidoWeb(cestas.EstadoGlobalPedidoWeb(ClaveTabla), {}).Acciones.Eliminar) {
        MensajeInformacion(QStringLiteral("Solo puede eliminar pedidos no validados."));
        return;
    }
    if (!AccesoTotal())
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta != QLatin1String("SI"))
        return;
    if (cestas.EliminarPedidoWeb(ClaveTabla)) {
        // The basket is gone, so there is nothing left to reload and the window closes. After a
        // failure it stays open with the data it had.
        Close();
        return;
    }
    if (cestas.Omitido)
        MensajeInformacion(QStringLiteral("Solo puede eliminar pedidos no validados."));
    else
        MensajeAviso(QStringLiteral("¡ Se ha producido un error eliminando el registro ! Motivo: ") + cestas.Error);
}

// Opens the component availability window for the current line, with its article, route and
// quantity. Nothing happens without a current line, the modules or access to that program.
void TfPEDIIPEW::pbAccederA_DisponibilidadComponentesClick(QObject*)
{
    const int f = LineaActual();
    TMDPedidos* md = MDPedidos();
    if (f < 0 || !md || !ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                               QStringLiteral("Consulta de Disponibilidad de Componentes")))
        return;
    const TLineaDetallePedidoWeb& l = m_detalle.Lineas[f];
    // Created by class name, so this code needs no header of that window. A null result means that
    // it could not be created.
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODCDIS"), nullptr);
    if (!ventana)
        return;
    // Set before the window is shown and the query applied, so that the query runs with these
    // values. They are passed by property name, which the compiler cannot check: a renamed
    // property would go unnoticed here.
    ventana->setProperty("CodigoArticulo", l.CodigoArticulo);
    ventana->setProperty("CodigoRuta", md->Almacen().VersionARuta(l.CodigoArticulo, QString()));
    ventana->setProperty("Cantidad", l.Cantidad);
    ventana->show();
    // Called by name through the meta-object system, so the method must be a slot or invokable in
    // that window; otherwise the window opens without running the query.
    QMetaObject::invokeMethod(ventana, "pbAplicarClick");
}

// Fila comes from a mouse click, so it is checked against the lines. MostrarTexto is tested too,
// since calling an empty function object would throw.
void TfPEDIIPEW::DBGrid1EditButtonClick(int Fila)
{
    if (Fila < 0 || Fila >= m_detalle.Lineas.size() || !MostrarTexto)
        return;
    const TLineaDetallePedidoWeb& l = m_detalle.Lineas[Fila];
    MostrarTexto(QStringLiteral("Artículo ") + l.CodigoArticulo + QStringLiteral(" - Descripción Ampliada"),
                 l.DescripcionAmpliada);
}

// Loads the header as a single row and lets the filter act on it: the basket passes if the row is
// still there. With a filter such as CodigoCliente = 5, a basket of customer 7 leaves the dataset
// empty and is refused. Without a filter every basket passes.
bool TfPEDIIPEW::PasaFiltro(const TDetallePedidoWeb& Detalle)
{
    if (FiltroCabecera.isEmpty())
        return true;
    const std::unique_ptr<TDatosConsulta> datos = CabeceraCestaComoDatos(Detalle);
    try {
        datos->SetFilter(FiltroCabecera);
        datos->SetFiltered(true);
        return !datos->IsEmpty();
    } catch (const std::exception&) {
        // A filter that cannot be evaluated lets no basket through.
        return false;
    }
}

void TfPEDIIPEW::Buscar1Click(QObject*)
{
    const QVariant elegido = ::BuscarRegistro(QStringLiteral("PEDIWEB"), 0);
    if (elegido.isNull())
        return;
    const int numero = elegido.toList().value(0).toInt();
    TMDPedidos* md = MDPedidos();
    TSesionDatos* sesion = SesionDatos();
    if (numero <= 0 || !md || !sesion || !sesion->Database)
        return;
    // A basket the filter leaves out is not moved to, as in a filtered record window.
    TDetallePedidoWeb otra;
    // Read into a separate variable, so the basket on screen and m_detalle stay untouched if the
    // chosen one cannot be read or does not pass the filter.
    TDetallePedidosWeb lector(sesion->Database, md->PedidosWeb(), md->Almacen());
    if (!lector.Leer(numero, otra) || !PasaFiltro(otra))
        return;
    // The key is kept because Cargar reads the basket afresh and may still fail. The previous
    // basket is then loaded again, so ClaveTabla and the data shown keep naming the same one.
    const int anterior = ClaveTabla;
    ClaveTabla = numero;
    if (!Cargar()) {
        ClaveTabla = anterior;
        Cargar();
    }
}

// The dataset is made only for the dialog and dies with this method, so the outcome is kept as
// text in FiltroCabecera. The basket on screen is not tested against the new filter, which takes
// effect at the next search.
void TfPEDIIPEW::FiltrarRegistros1Click(QObject*)
{
    const std::unique_ptr<TDatosConsulta> datos = CabeceraCestaComoDatos(m_detalle);
    try {
        // The dialog starts from the filter in force. If that one cannot be applied, it starts
        // unfiltered.
        datos->SetFilter(FiltroCabecera);
        datos->SetFiltered(!FiltroCabecera.isEmpty());
    } catch (const std::exception&) {
        datos->SetFiltered(false);
    }
    ::FiltrarRegistros(static_cast<TDataSet*>(datos.get()));
    try {
        // A filter that was written but left inactive is not kept: an empty text means that no
        // filter applies.
        FiltroCabecera = datos->Filtered() ? datos->Filter() : QString();
    } catch (const std::exception&) {
        FiltroCabecera.clear();
    }
}
