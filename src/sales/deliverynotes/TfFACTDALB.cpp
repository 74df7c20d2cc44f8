#include "sales/deliverynotes/TfFACTDALB.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

const QStringList TfFACTDALB::kColumnas{
    "NumeroAlbaran",   "Fecha",          "CodigoArticulo",    "Version",      "NumeroLote",       "Descripcion",
    "DescripcionAmpliada", "Cantidad",   "Cantidad2",         "Precio",       "Dto1",             "Dto2",
    "Dto3",            "Importe",        "PorcentajeIVA",     "PorcentajeRgo", "NumeroBultos",    "TipoComision",
    "Comision",        "NumeroRegistro", "LineaRegistro",     "NumeroMovimiento", "NumeroMovimientoEntrada",
    "NumeroFactura",   "CodigoAlmacenSalida", "Linea",        "CodigoCliente", "Nombre",          "AbreviaturaMoneda",
    "SuPedido",        "NombreAlmacenSalida", "CodigoMoneda", "Cambio"};

namespace
{
const QStringList kTitulos{"Nº Albarán", "Fecha", "Artículo", "Versión", "N.Lote/Serie", "Descripción", "...",
                           "Cantidad", "Cantidad (2)", "Precio", "%Dto1", "%Dto2", "%Dto3", "Importe", "%IVA", "%Rgo",
                           "N.Bultos", "Tipo Comisión", "Comisión", "Nº Registro", "Lin.Reg", "N.Mov.Salida",
                           "N.Mov.Entrada", "Nº Factura", "AS", "Línea", "Cliente", "Nombre", "Mon"};
int Col(const char* nombre) { return TfFACTDALB::kColumnas.indexOf(QLatin1String(nombre)); }
const QStringList kOrdenes[] = {{"Fecha", "NumeroAlbaran", "Linea"},
                                {"CodigoCliente", "Fecha", "NumeroAlbaran", "Linea"},
                                {"NumeroAlbaran", "Linea"},
                                {"CodigoArticulo", "NumeroAlbaran", "Linea"}};

bool Menor(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() < b.toString();
    if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
        return a.toDateTime() < b.toDateTime();
    return a.toDouble() < b.toDouble();
}
} // namespace

TfFACTDALB::TfFACTDALB(QWidget* parent, TMDAlmacen* Almacen)
    : TForm(parent), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    SetName(QStringLiteral("fFACTDALB"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    auto par = [&](TEdit*& d, TEdit*& h, const char* nd, const char* nh, const char* etiqueta, const QString& vd,
                   const QString& vh) {
        auto* fila = new QHBoxLayout;
        d = new TEdit(this);
        d->SetName(QLatin1String(nd));
        d->SetText(vd);
        h = new TEdit(this);
        h->SetName(QLatin1String(nh));
        h->SetText(vh);
        fila->addWidget(d);
        fila->addWidget(new TLabel(this, QStringLiteral("Hasta")));
        fila->addWidget(h);
        campos->addRow(QString::fromUtf8(etiqueta), fila);
    };
    const QString anio = QString::number(QDate::currentDate().year());
    par(EditDesdeFAlbaran, EditHastaFAlbaran, "EditDesdeFAlbaran", "EditHastaFAlbaran", "Desde Fecha Albarán",
        QStringLiteral("01/01/") + anio, QStringLiteral("31/12/") + anio);
    par(EditDesdeCliente, EditHastaCliente, "EditDesdeCliente", "EditHastaCliente", "Desde Cliente", QStringLiteral("0"),
        QStringLiteral("999999999"));
    par(EditDesdeAlbaran, EditHastaAlbaran, "EditDesdeAlbaran", "EditHastaAlbaran", "Desde Nº Albarán",
        QStringLiteral("0"), QStringLiteral("999999999"));
    par(EditDesdeArticulo, EditHastaArticulo, "EditDesdeArticulo", "EditHastaArticulo", "Desde Artículo", {},
        QStringLiteral("zzzzzzzzzz"));
    TipoAlbaranes = new TComboBox(this);
    TipoAlbaranes->SetName(QStringLiteral("TipoAlbaranes"));
    TipoAlbaranes->SetStyle(csDropDownList);
    TipoAlbaranes->SetItems({QStringLiteral("Normales"), QStringLiteral("Consignacion"), QStringLiteral("Todos")});
    TipoAlbaranes->SetItemIndex(0);
    campos->addRow(QStringLiteral("Tipo"), TipoAlbaranes);
    layout->addLayout(campos);
    auto* opciones = new QHBoxLayout;
    Ordenacion = new TRadioGroup(this, QStringLiteral("Opciones"));
    Ordenacion->SetItems({QStringLiteral("Por Fecha Albarán"), QStringLiteral("Por Cliente"),
                          QStringLiteral("Por Nº Albarán"), QStringLiteral("Por Artículo")});
    Ordenacion->SetItemIndex(1);
    opciones->addWidget(Ordenacion);
    Pendientes = new TCheckBox(this, QStringLiteral("Pendientes"));
    Pendientes->SetChecked(true);
    Facturados = new TCheckBox(this, QStringLiteral("Facturados"));
    ValoracionEnMonedaBase = new TCheckBox(this, QStringLiteral("Valoración en Moneda Base"));
    ValoracionEnMonedaBase->SetChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(Pendientes), static_cast<QWidget*>(Facturados),
                       static_cast<QWidget*>(ValoracionEnMonedaBase)})
        opciones->addWidget(w);
    pbTotales = new TButton(this);
    pbTotales->setText(QStringLiteral("Activar/Desactivar Totales"));
    pbTotales->setCheckable(true);
    pbAplicar = new TButton(this);
    pbAplicar->setText(QStringLiteral("Aplicar el rango seleccionado"));
    pbSalir = new TButton(this);
    pbSalir->setText(QStringLiteral("&Salir"));
    for (QWidget* w : {static_cast<QWidget*>(pbTotales), static_cast<QWidget*>(pbAplicar),
                       static_cast<QWidget*>(pbSalir)})
        opciones->addWidget(w);
    layout->addLayout(opciones);
    DBGrid1 = new QTableWidget(0, kTitulos.size(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(kTitulos);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBGrid1);
    auto* totales = new QHBoxLayout;
    EditTotalCantidad = new TLabel(this);
    EditTotalPrecio = new TLabel(this);
    EditTotalImporte = new TLabel(this);
    for (TLabel* l : {EditTotalCantidad, EditTotalPrecio, EditTotalImporte})
        totales->addWidget(l);
    layout->addLayout(totales);

    // Columns the installation does not use stay hidden.
    const TParametrosAlmacen p = m_almacen ? m_almacen->Parametros() : TParametrosAlmacen{};
    const int dtos = ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("NumeroDtosLineaVenta")).toInt() : 3;
    const bool cantidad2 = ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("CantidadUdAltVenta")) == QLatin1String("SI");
    DBGrid1->setColumnHidden(Col("CodigoAlmacenSalida"), p.ControlAlmacenes != QLatin1String("SI"));
    DBGrid1->setColumnHidden(Col("Version"), p.ControlVersion != QLatin1String("SI"));
    DBGrid1->setColumnHidden(Col("NumeroLote"), p.ControlNumeroLote != QLatin1String("SI"));
    DBGrid1->setColumnHidden(Col("Dto3"), dtos < 3);
    DBGrid1->setColumnHidden(Col("Dto2"), dtos < 2);
    DBGrid1->setColumnHidden(Col("Dto1"), dtos <= 0);
    DBGrid1->setColumnHidden(Col("Cantidad2"), !cantidad2);

    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    connect(pbTotales, &QPushButton::toggled, this, [this] { pbTotalesClick(); });
    connect(Ordenacion, &TRadioGroup::ItemIndexCambiado, this, [this] { OrdenacionClick(); });
    connect(Pendientes, &QCheckBox::toggled, this, [this] { SituacionClick(); });
    connect(Facturados, &QCheckBox::toggled, this, [this] { SituacionClick(); });
    connect(TipoAlbaranes, &QComboBox::currentIndexChanged, this, [this] { CargarConsulta(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
    connect(EditDesdeCliente, &QLineEdit::editingFinished, this, [this] { EditDesdeClienteExit(); });
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, [this] { EditDesdeArticuloExit(); });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
    EditDesdeCliente->setFocus();
}

TfFACTDALB::~TfFACTDALB() { DoDestroy(); }

void TfFACTDALB::pbSalirClick(QObject*) { Close(); }

void TfFACTDALB::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9) {
        pbAplicarClick();
        return;
    }
    TForm::keyPressEvent(event);
}

void TfFACTDALB::EditDesdeClienteExit(QObject*)
{
    if (EditDesdeCliente->Text() != QLatin1String("0"))
        EditHastaCliente->SetText(EditDesdeCliente->Text());
}

void TfFACTDALB::EditDesdeArticuloExit(QObject*)
{
    if (!EditDesdeArticulo->Text().isEmpty())
        EditHastaArticulo->SetText(EditDesdeArticulo->Text());
}

bool TfFACTDALB::DatosConsultaCorrectos()
{
    bool ok = EsFechaValida(EditDesdeFAlbaran->Text(), QStringLiteral("Desde Fecha Albarán")) &&
              EsFechaValida(EditHastaFAlbaran->Text(), QStringLiteral("Hasta Fecha Albarán")) &&
              EsEnteroValido(EditDesdeCliente->Text(), QStringLiteral("Desde Cliente")) &&
              EsEnteroValido(EditHastaCliente->Text(), QStringLiteral("Hasta Cliente")) &&
              EsEnteroValido(EditDesdeAlbaran->Text(), QStringLiteral("Desde Nº Albarán")) &&
              EsEnteroValido(EditHastaAlbaran->Text(), QStringLiteral("Hasta Nº Albarán"));
    if (!Pendientes->Checked() && !Facturados->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        ok = false;
    }
    return ok;
}

void TfFACTDALB::pbAplicarClick(QObject*) { CargarConsulta(); }

void TfFACTDALB::CargarConsulta()
{
    if (!DatosConsultaCorrectos())
        return;
    TCursorEspera espera;
    m_filas.clear();
    m_orden.clear();
    m_abierto = false;
    m_hayIndice = false;
    int desdeCliente = 0, hastaCliente = 0, desdeAlbaran = 0, hastaAlbaran = 0;
    QDate desde, hasta;
    rutinas::LeerEntero(EditDesdeCliente->Text(), desdeCliente);
    rutinas::LeerEntero(EditHastaCliente->Text(), hastaCliente);
    rutinas::LeerEntero(EditDesdeAlbaran->Text(), desdeAlbaran);
    rutinas::LeerEntero(EditHastaAlbaran->Text(), hastaAlbaran);
    rutinas::LeerFecha(EditDesdeFAlbaran->Text(), desde);
    rutinas::LeerFecha(EditHastaFAlbaran->Text(), hasta);
    QString join, where;
    if (ModuloDatos && !GruposAnalisisSeleccionados.isEmpty())
        ModuloDatos->AsignaCondicionesSQLGA(GruposAnalisisSeleccionados,
                                           QStringLiteral("ARTICULO=L.CodigoArticulo,CLIENTE=A.CodigoCliente"), join, where);
    QString condicion = QStringLiteral("A.NumeroAlbaran >= ? AND A.NumeroAlbaran <= ? AND A.CodigoCliente >= ? AND "
                                       "A.CodigoCliente <= ? AND L.CodigoArticulo >= ? AND L.CodigoArticulo <= ? AND "
                                       "A.Fecha >= ? AND A.Fecha <= ?");
    // A consignment note is one with an entry warehouse.
    if (m_almacen && m_almacen->Parametros().ControlAlmacenes == QLatin1String("SI")) {
        if (TipoAlbaranes->ItemIndex() == 0)
            condicion += QStringLiteral(" AND (A.CodigoAlmacenEntrada = '' OR A.CodigoAlmacenEntrada IS NULL)");
        else if (TipoAlbaranes->ItemIndex() == 1)
            condicion += QStringLiteral(" AND A.CodigoAlmacenEntrada <> '' AND A.CodigoAlmacenEntrada IS NOT NULL");
    }
    if (!where.isEmpty())
        condicion += QStringLiteral(" AND ") + where;
    const TSqlResult r = m_almacen->Conexion().Execute(
        QStringLiteral("SELECT A.NumeroAlbaran, A.Fecha, L.CodigoArticulo, L.Version, L.NumeroLote, L.Descripcion, "
                       "L.DescripcionAmpliada, L.Cantidad, L.Cantidad2, L.Precio, L.Dto1, L.Dto2, L.Dto3, L.Importe, "
                       "L.PorcentajeIVA, L.PorcentajeRgo, L.NumeroBultos, L.TipoComision, L.Comision, L.NumeroRegistro, "
                       "L.LineaRegistro, L.NumeroMovimiento, L.NumeroMovimientoEntrada, L.NumeroFactura, "
                       "L.CodigoAlmacenSalida, L.Linea, A.CodigoCliente, A.Nombre, M.Abreviatura, A.SuPedido, "
                       "N.Nombre, A.CodigoMoneda, A.Cambio "
                       "FROM LALBARAN L INNER JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran "
                       "LEFT JOIN MONEDA M ON M.Codigo = A.CodigoMoneda "
                       "LEFT JOIN NALMACEN N ON N.Codigo = L.CodigoAlmacenSalida ") +
            join + QStringLiteral(" WHERE ") + condicion,
        {desdeAlbaran, hastaAlbaran, desdeCliente, hastaCliente, EditDesdeArticulo->Text(), EditHastaArticulo->Text(),
         QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0))});
    if (!r.ok) {
        MensajeAviso(r.error);
        Mostrar();
        return;
    }
    if (r.rows.size() > kMaximoSinConfirmar) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral("¡El número de registros es demasiado grande!. Debería ajustar la "
                                               "selección a un rango menor. ¿Desea continuar en cualquier caso?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI")) {
            Mostrar();
            return;
        }
    }
    const bool base = ValoracionEnMonedaBase->Checked();
    for (QVector<QVariant> f : r.rows) {
        // In the base currency through the one conversion of the program.
        if (base && ModuloDatos) {
            const double cambio = f[Col("Cambio")].toDouble();
            f[Col("Precio")] = ModuloDatos->ValorAlCambio(f[Col("Precio")].toDouble(), cambio, QStringLiteral("SinRedondeo"));
            f[Col("Importe")] = ModuloDatos->ValorAlCambio(f[Col("Importe")].toDouble(), cambio);
            f[Col("AbreviaturaMoneda")] = TModuloDatos::AbreviaturaMonedaBase;
        }
        m_filas << f;
    }
    m_abierto = true;
    OrdenacionClick();
}

bool TfFACTDALB::Visible(const QVector<QVariant>& Fila) const
{
    const bool facturada = Fila[Col("NumeroFactura")].toInt() > 0;
    return (Facturados->Checked() && facturada) || (Pendientes->Checked() && !facturada);
}

QList<QVector<QVariant>> TfFACTDALB::FilasVisibles() const
{
    QList<QVector<QVariant>> v;
    for (int i : m_orden)
        if (Visible(m_filas[i]))
            v << m_filas[i];
    return v;
}

void TfFACTDALB::Ordenar(const QStringList& Campos, bool Descendente)
{
    m_orden.clear();
    for (int i = 0; i < m_filas.size(); ++i)
        m_orden << i;
    QList<int> columnas;
    for (const QString& c : Campos)
        columnas << kColumnas.indexOf(c);
    std::stable_sort(m_orden.begin(), m_orden.end(), [&](int a, int b) {
        for (int c : columnas) {
            const QVariant &x = m_filas[a][c], &y = m_filas[b][c];
            if (Menor(x, y))
                return !Descendente;
            if (Menor(y, x))
                return Descendente;
        }
        return false;
    });
    m_hayIndice = true;
    Mostrar();
}

void TfFACTDALB::OrdenacionClick(QObject*)
{
    if (!m_abierto) {
        CargarConsulta();
        return;
    }
    Ordenar(kOrdenes[qBound(0, Ordenacion->ItemIndex(), 3)], false);
    ProximaOrdenacion = QStringLiteral("Descendente");
}

void TfFACTDALB::DBGrid1TitleClick(int Columna)
{
    if (!m_hayIndice || Columna < 0 || Columna >= kTitulos.size())
        return;
    const bool descendente = ProximaOrdenacion == QLatin1String("Descendente");
    Ordenar({kColumnas[Columna], QStringLiteral("NumeroAlbaran"), QStringLiteral("Linea")}, descendente);
    ProximaOrdenacion = descendente ? QStringLiteral("Ascendente") : QStringLiteral("Descendente");
}

void TfFACTDALB::SituacionClick(QObject*)
{
    if (!DatosConsultaCorrectos()) {
        Mostrar();
        return;
    }
    if (!m_abierto)
        CargarConsulta();
    else
        Mostrar();
}

void TfFACTDALB::pbTotalesClick(QObject*) { MostrarTotales(); }

void TfFACTDALB::Mostrar()
{
    const bool alguna = Pendientes->Checked() || Facturados->Checked();
    const QList<QVector<QVariant>> filas = alguna ? FilasVisibles() : QList<QVector<QVariant>>{};
    DBGrid1->setRowCount(filas.size());
    for (int i = 0; i < filas.size(); ++i)
        for (int c = 0; c < kTitulos.size(); ++c) {
            const QVariant& v = filas[i][c];
            const bool numero = v.typeId() == QMetaType::Double;
            auto* item = new QTableWidgetItem(numero ? QLocale().toString(v.toDouble(), 'f', 2) : v.toString());
            if (filas[i][Col("NumeroFactura")].toInt() != 0)
                item->setForeground(Qt::red);
            if (filas[i][Col("Linea")].toInt() > 8999)
                item->setBackground(QColor(192, 220, 192));
            DBGrid1->setItem(i, c, item);
        }
    MostrarTotales();
}

void TfFACTDALB::MostrarTotales()
{
    TotalCantidad = TotalPrecio = TotalImporte = 0;
    if (m_abierto && pbTotales->isChecked())
        for (const auto& f : FilasVisibles()) {
            TotalCantidad += f[Col("Cantidad")].toDouble();
            TotalPrecio += f[Col("Precio")].toDouble();
            TotalImporte += f[Col("Importe")].toDouble();
        }
    EditTotalCantidad->SetCaption(QLocale().toString(TotalCantidad, 'f', 2) + QLatin1Char(' '));
    EditTotalPrecio->SetCaption(QLocale().toString(TotalPrecio, 'f', 2) + QLatin1Char(' '));
    EditTotalImporte->SetCaption(QLocale().toString(TotalImporte, 'f', 2) + QLatin1Char(' '));
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 0);
}
