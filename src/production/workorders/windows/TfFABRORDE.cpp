#include "production/workorders/windows/TfFABRORDE.h"
#include "production/workorders/windows/RejillaUnidades.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"
#include "production/core/windows/DetallesOrdenFabricacion.h"
#include "production/workorders/VistasDetalleOT.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace
{
const QString kNumeroOrden = QStringLiteral("NumeroOrden");
const QString kTextoNumeroOrden = QStringLiteral("Nº Orden");

using unidadesot::TColumnaUnidad;

// The grid's columns of each kind of unit, in the order of TTipoUnidad.
const std::vector<std::vector<TColumnaUnidad>>& ColumnasTipo()
{
    static const std::vector<std::vector<TColumnaUnidad>> columnas = {
        {{"Unidad", "Unidad"},
         {"CodigoArticulo", "Artículo"},
         {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."},
         {"FechaInicio", "F.Inicio"},
         {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"},
         {"CodigoProveedor", "Proveedor"},
         {"Cantidad", "Cantidad"},
         {"Precio", "Precio"},
         {"Descuento", "Dto"},
         {"Importe", "Importe"},
         {"CodigoGama", "Gama Control"}},
        {{"Unidad", "Unidad"},
         {"CodigoOperacion", "Operación"},
         {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."},
         {"FechaInicio", "F.Inicio"},
         {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"},
         {"CodigoProveedor", "Proveedor"},
         {"Cantidad", "Cantidad"},
         {"PrecioTrabajos", "Precio Trabajos"},
         {"PrecioMateriales", "Precio Materiales"},
         {"CodigoGama", "Gama Control"}},
        {{"Unidad", "Unidad"},
         {"CodigoOperacion", "Operación"},
         {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."},
         {"TipoOperacion", "Tipo"},
         {"FechaInicio", "F.Inicio"},
         {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"},
         {"CodigoProceso", "C.Proceso"},
         {"CodigoOperario", "Operario"},
         {"Cantidad", "Cantidad"},
         {"Tiempo", "Horas"},
         {"Tarifa", "Tarifa"},
         {"CodigoGama", "Gama Control"}},
    };
    return columnas;
}
const QString kDescripcionAmpliada = QStringLiteral("DescripcionAmpliada");
const QString kListadoInformes = QStringLiteral("Listado de Informes de Inspección");

// The search of a unit grid's column (empty: none).
QString TablaBusquedaUnidad(TTipoUnidad Tipo, const QString& Campo)
{
    if (Campo == QLatin1String("CodigoGama"))
        return QStringLiteral("GCNTROL");
    if (Tipo == TTipoUnidad::COM && Campo == QLatin1String("CodigoArticulo"))
        return QStringLiteral("ARTICULO");
    if (Tipo != TTipoUnidad::INT && Campo == QLatin1String("CodigoProveedor"))
        return QStringLiteral("PROVEEDR");
    if (Tipo != TTipoUnidad::COM && Campo == QLatin1String("CodigoOperacion"))
        return QStringLiteral("CODIGOOP");
    if (Tipo == TTipoUnidad::INT && Campo == QLatin1String("CodigoProceso"))
        return QStringLiteral("PROCESO");
    if (Tipo == TTipoUnidad::INT && Campo == QLatin1String("CodigoOperario"))
        return QStringLiteral("OPERARIO");
    return {};
}

// The units grid's rows: the long description as " ...", an internal "Control" unit in bold on
// the button face (the highlight when selected) and, with the toggle down, the text in the
// colour of the unit's grade. Drawing reads what the window read with the rows.
class TDelegadoUnidades : public TDelegadoRejilla
{
public:
    explicit TDelegadoUnidades(TfFABRORDE* Ventana)
        : TDelegadoRejilla(Ventana->DBGrid1)
        , m_ventana(Ventana)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        m_ventana->EstiloCelda(*option, index.row(), index.column());
    }

private:
    TfFABRORDE* m_ventana;
};

QLineEdit* NombreSoloLectura(QWidget* Padre, const QString& Nombre)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(Nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

TfFABRORDE::TfFABRORDE(QWidget* parent)
    : TfDocumento(QStringLiteral("TfFABRORDE"), QStringLiteral("ORDENF"), kNumeroOrden, TTipoClave::Entero9, parent)
{
    TextosDocumento(QStringLiteral("Introducción de Ordenes de Trabajo"), QStringLiteral("fFABRORDE"));
    Textos.PreguntaEliminar =
        QStringLiteral("¿ Está seguro de querer eliminar el registro y todas sus Unidades Dependientes ?");
    Textos.FalloModificar =
        QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario.");
    PrepararCuerpo();
    CrearCabecera();
    TabUnidades = new QTabBar(Cuerpo());
    TabUnidades->setObjectName(QStringLiteral("TabUnidades"));
    for (const char* t : {"Comerciales", "Externas", "Internas"})
        TabUnidades->addTab(QString::fromLatin1(t));
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(TabUnidades);
    pbVerGradosAvance = new QPushButton(QStringLiteral("Grados"), Cuerpo());
    pbVerGradosAvance->setObjectName(QStringLiteral("pbVerGradosAvance"));
    pbVerGradosAvance->setToolTip(QStringLiteral("Ver/No ver la situación de las unidades"));
    pbVerGradosAvance->setCheckable(true);
    connect(pbVerGradosAvance, &QPushButton::clicked, this, [this] { pbVerGradosAvanceClick(); });
    auto* barra = new QHBoxLayout;
    barra->addWidget(TabUnidades, 1);
    barra->addWidget(pbVerGradosAvance);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->removeWidget(TabUnidades);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addLayout(barra);
    CrearRejillaLineas(Cuerpo(), TServicioOrdenesTrabajo::TablaUnidad(TTipoUnidad::COM), {});
    Table2 = TablaLineas();
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    DBGrid1->setItemDelegate(new TDelegadoUnidades(this));
    DBGrid1->OnDblClick = [this](QObject*) { DBGrid1DblClick(); };
    DBGrid1->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
    Table2->DataSet()->AfterScroll = [this](TDataSet*) { MostrarNombresUnidad(); };
    CrearNombresUnidades();
    CrearMenuUnidades();
    ColumnasUnidades();
    SeguirCeldasLineas({"CodigoArticulo", "CodigoOperacion", "CodigoProveedor", "CodigoProceso", "CodigoOperario",
                        "TipoOperacion", "Cantidad", "Precio", "Descuento", "Tiempo", "CodigoGama"});
    // A unit that cannot be saved keeps its kind's tab.
    connect(TabUnidades, &QTabBar::currentChanged, this, [this](int Indice) {
        if (Indice >= 0 && Indice != int(m_tipoUnidad) && !MostrarUnidades(TTipoUnidad(Indice))) {
            const QSignalBlocker bloqueo(TabUnidades);
            TabUnidades->setCurrentIndex(int(m_tipoUnidad));
        }
    });
    m_servicio = std::make_unique<TServicioOrdenesTrabajo>(BaseDatos());
    m_creacion = std::make_unique<TCreacionOrdenesTrabajo>(BaseDatos(), *m_servicio);
    CrearBotonesCreacion();
    CrearBotonesPartes();
    CrearBotonesAlmacen();
    CrearPestanasPartes();
    CrearBotonesConsultas();
    CrearBotonesVistas();
    AbrirDocumento([] {});
}

TfFABRORDE::~TfFABRORDE()
{
    if (Table2)
        Table2->DataSet()->AfterScroll = nullptr;
}

void TfFABRORDE::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    auto numero = EditEtiquetado(rejilla, kNumeroOrden, kTextoNumeroOrden, 0, 0);
    LabelNumeroOrden = numero.first;
    LabelNumeroOrden->setObjectName(QStringLiteral("LabelNumeroOrden"));
    EditNumeroOrden = numero.second;
    EditDescripcion = EditEtiquetado(rejilla, QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 0, 1).second;
    EditFechaInicio = EditEtiquetado(rejilla, QStringLiteral("FechaInicio"), QStringLiteral("Fecha"), 0, 2).second;
    // The names of the header's codes, read with each order shown.
    const std::pair<QLineEdit**, const char*> nombres[] = {{&EditNombreCliente, "Cliente"},
                                                           {&EditDescripcionArticulo, "Artículo"},
                                                           {&EditNombreDirectorProyecto, "Director Proyecto"}};
    int columna = 0;
    for (const auto& [edit, titulo] : nombres) {
        const QString campo = edit == &EditNombreCliente         ? QStringLiteral("NombreCliente")
                              : edit == &EditDescripcionArticulo ? QStringLiteral("DescripcionArticulo")
                                                                 : QStringLiteral("NombreDirectorProyecto");
        rejilla->addWidget(new QLabel(QString::fromUtf8(titulo), panel), 2, columna * 2);
        *edit = NombreSoloLectura(panel, QStringLiteral("Edit") + campo);
        rejilla->addWidget(*edit, 2, columna * 2 + 1);
        ++columna;
    }
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);

    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    f.Pagina(QStringLiteral("TabGeneral"), QStringLiteral("General"),
             {{"Situacion", "Situación", TTipoCampoFicha::Lista, "Abierta|Cerrada"},
              {"CodigoCliente", "Cliente"},
              {"Cantidad", "Cantidad"},
              {"PlazoEntrega", "Plazo Entrega"},
              {"NumeroPedido", "Número Pedido"},
              {"NumeroOferta", "Número Oferta"},
              {"PrecioVenta", "Precio de Venta"},
              {"CodigoArticulo", "Artículo"},
              {"FechaFinal", "Fecha Finalización", TTipoCampoFicha::Fecha},
              {"DescripcionAmpliada", "D.Ampliada", TTipoCampoFicha::Memo},
              {"TipoOrden", "Tipo", TTipoCampoFicha::ListaAbierta},
              {"NumeroAlbaran", "Números de Albarán", TTipoCampoFicha::Memo},
              {"OrdenPrincipal", "Orden Principal"},
              {"PrecioKilometro", "Precio Kilómetro"},
              {"OperarioDirectorProyecto", "Director Proyecto"}});
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(PageControl1);
    // Leaving a header box runs its checks; a refusal keeps the focus there.
    for (auto it = f.Controles().cbegin(); it != f.Controles().cend(); ++it) {
        QWidget* control = it.value();
        control->setObjectName(QStringLiteral("Edit") + it.key());
        if (auto* eventos = dynamic_cast<TControlEvents*>(control)) {
            eventos->OnExit = [this, control](QObject*) { ValidacionWinControl(control); };
            eventos->OnDblClick = [this, control](QObject*) { BuscarDatosDBEdit(control); };
        }
    }
    FijarNumero(EditNumeroOrden, LabelNumeroOrden, kTextoNumeroOrden);
    // Opening the "Tipo" list reads the kinds of order used so far.
    if ((EditTipoOrden = qobject_cast<TDBComboBox*>(f.Controles().value(QStringLiteral("TipoOrden")))))
        EditTipoOrden->installEventFilter(this);
}

bool TfFABRORDE::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditTipoOrden) {
        const auto* tecla = Evento->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(Evento) : nullptr;
        if (Evento->type() == QEvent::MouseButtonPress ||
            (tecla && (tecla->key() == Qt::Key_F4 ||
                       (tecla->key() == Qt::Key_Down && (tecla->modifiers() & Qt::AltModifier)))))
            CargarTiposOrden();
    }
    return TfDocumento::eventFilter(Objeto, Evento);
}

void TfFABRORDE::CargarTiposOrden()
{
    if (!ModuloDatos || !EditTipoOrden)
        return;
    QStringList tipos = ModuloDatos->ListaParaComboBox(QStringLiteral("ORDENF"), QStringLiteral("TipoOrden")).split(kCRLF);
    tipos.removeAll(QString());
    EditTipoOrden->SetItems(tipos);
}

TXOQDatabase* TfFABRORDE::BaseDatos()
{
    TXOQDatabase* db = BaseDatosPrograma();
    return db ? db : SesionDatos()->Database;
}

QVariantMap TfFABRORDE::Cabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

bool TfFABRORDE::PuedeReabrir() const
{
    return !ModuloDatos || ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, kReabrir);
}

QString TfFABRORDE::ColumnaActual() const
{
    const int columna = DBGrid1->SelectedIndex();
    return columna >= 0 && columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[columna]->FieldName : QString();
}

QVariantMap TfFABRORDE::ValoresNuevaFila() const
{
    m_entradaOfrecida = false;
    return m_servicio->NuevaCabecera();
}

bool TfFABRORDE::SeriesActivas() const
{
    TMDFabricacion fabricacion(BaseDatos());
    return TextoValorRecortado(fabricacion.Parametro(QStringLiteral("Series"))) == QLatin1String("SI");
}

// ---- checks ----

bool TfFABRORDE::ValidarDatos(const QString& Control)
{
    if (EstaDuplicando || QApplication::focusWidget() == pbCancelar || !Table1->Active())
        return true;
    bool ok = true;
    if (Table1->State() == dsEdit || Table1->State() == dsInsert) {
        QVariantMap fila = Cabecera();
        ok = m_servicio->ValidarCabecera(fila, m_anterior, Control);
        if (ok)
            OfrecerEntradaArticulo(fila, Control);
        // What the checks filled: the article's own code, the proposed sale price.
        for (const char* campo : {"CodigoArticulo", "PrecioVenta"})
            if (TField* f = Table1->FindField(QLatin1String(campo));
                f && f->Value() != fila.value(QLatin1String(campo)))
                f->SetValue(fila.value(QLatin1String(campo)));
        MostrarNombresCabecera();
    }
    if (EditandoLinea()) {
        QVariantMap linea = ValoresRegistro(Table2->DataSet());
        ok = ValidarUnidad(linea, ColumnaActual()) && ok;
        EscribirLinea(linea);
    }
    return ok;
}

void TfFABRORDE::ValidacionWinControl(QWidget* Control)
{
    if (!ValidarDatos(Control->objectName()))
        QTimer::singleShot(0, Control, [Control] { Control->setFocus(); });
}

bool TfFABRORDE::ComprobarFila()
{
    if (!TServicioOrdenesTrabajo::ReaperturaPermitida(Cabecera(), m_anterior, PuedeReabrir())) {
        MensajeAviso(TServicioOrdenesTrabajo::MotivoSinReapertura());
        return false;
    }
    QVariantMap fila = Cabecera();
    if (!m_servicio->ValidarCabecera(fila, Table1->State() == dsInsert ? QVariantMap() : m_anterior, {}))
        return false;
    OfrecerEntradaArticulo(fila, {});
    return true;
}

void TfFABRORDE::AntesDeEditarCabecera(TDataSet* DataSet)
{
    m_anterior = ValoresRegistro(DataSet);
    m_entradaOfrecida = false;
    if (TextoValorRecortado(m_anterior.value(QStringLiteral("Situacion"))) == QLatin1String("Cerrada") &&
        !PuedeReabrir()) {
        MensajeInformacion(TServicioOrdenesTrabajo::MotivoSinReapertura());
        throw EAbort();
    }
}

void TfFABRORDE::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap fila = ValoresRegistro(DataSet);
    m_servicio->EscribirDependientesCabecera(fila.value(kNumeroOrden).toInt(), m_anterior, fila);
    m_anterior = fila;
}

// ---- deleting ----

void TfFABRORDE::Eliminar1Click(QObject*)
{
    const int numero = NumeroMostrado();
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea() || numero == 0 || !Confirmado(Textos.PreguntaEliminar))
        return;
    if (m_servicio->EliminarOrden(numero).Ok)
        pbRefrescarClick();
}

bool TfFABRORDE::EliminarRegistroMultiple()
{
    return m_servicio->EliminarOrden(NumeroMostrado(), true).Ok;
}

QString TfFABRORDE::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("No se eliminarán las órdenes que tengan partes asociados ni aquellas que tengan alguna "
                          "Inspección cumplimentada.\r\n¿Desea continuar de todas formas?");
}

// ---- units ----

void TfFABRORDE::ColumnasUnidades()
{
    unidadesot::FijarColumnas(DBGrid1, ColumnasTipo()[size_t(m_tipoUnidad)]);
}

bool TfFABRORDE::MostrarUnidades(TTipoUnidad Tipo)
{
    if (EditandoLinea() && !GrabarLinea())
        return false;
    if (Tipo != m_tipoUnidad) {
        m_tipoUnidad = Tipo;
        unidadesot::CambiarTabla(Table2, DBGrid1, TServicioOrdenesTrabajo::TablaUnidad(Tipo), ColumnasTipo()[size_t(Tipo)]);
        LeerCifrasUnidades();
    }
    const QSignalBlocker bloqueo(TabUnidades);
    TabUnidades->setCurrentIndex(int(Tipo));
    return true;
}

bool TfFABRORDE::ValidarUnidad(QVariantMap& Linea, const QString& Columna)
{
    switch (m_tipoUnidad) {
    case TTipoUnidad::COM:
        return m_servicio->ValidarUnidadCOM(Linea, m_anteriorUnidad, Columna, Cabecera());
    case TTipoUnidad::EXT:
        return m_servicio->ValidarUnidadEXT(Linea, Columna);
    case TTipoUnidad::INT:
        return m_servicio->ValidarUnidadINT(Linea, Columna);
    }
    return true;
}

void TfFABRORDE::NuevaLinea(TDataSet*)
{
    EscribirLinea(TServicioOrdenesTrabajo::NuevaUnidad(m_tipoUnidad, Cabecera()));
    m_anteriorUnidad.clear();
}

void TfFABRORDE::AntesDeEditarLinea(TDataSet* DataSet)
{
    m_anteriorUnidad = ValoresRegistro(DataSet);
}

bool TfFABRORDE::ComprobarCelda(const QString& Campo)
{
    if (Campo.isEmpty() || !EditandoLinea() || QApplication::focusWidget() == pbCancelar)
        return true;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    const bool ok = ValidarUnidad(linea, Campo);
    EscribirLinea(linea);
    MostrarNombresUnidad();
    return ok;
}

bool TfFABRORDE::GrabarLinea()
{
    if (!EditandoLinea())
        return false;
    const bool nueva = Table2->State() == dsInsert;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    if (!ValidarUnidad(linea, ColumnaActual()))
        return false;
    linea.insert(kNumeroOrden, Table1->FieldByName(kNumeroOrden)->Value());
    if (TextoValorRecortado(linea.value(QStringLiteral("Unidad"))).isEmpty()) {
        MensajeAviso(QStringLiteral("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo."));
        return false;
    }
    const TResultadoOrdenTrabajo r = m_servicio->GrabarUnidad(m_tipoUnidad, linea, nueva);
    if (!r.Ok) {
        MensajeAviso(QStringLiteral("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo."));
        return false;
    }
    const int orden = linea.value(kNumeroOrden).toInt();
    const QString unidad = TextoValorRecortado(linea.value(QStringLiteral("Unidad")));
    CancelarLinea();
    Table2->Refresh();
    LeerCifrasUnidades();
    Table2->Locate(QStringLiteral("Unidad"), unidad);
    if (m_servicio->GenerarInformesUnidad(m_tipoUnidad, orden, unidad,
                                          TextoValorRecortado(linea.value(QStringLiteral("CodigoGama")))) &&
        Confirmado(TServicioOrdenesTrabajo::PreguntaInformesUnidad(m_tipoUnidad)))
        AbrirListadoInformes(unidad);
    return true;
}

bool TfFABRORDE::EliminarLineaActual()
{
    if (!ConfirmarEliminarLinea())
        return false;
    const TResultadoOrdenTrabajo r =
        m_servicio->EliminarUnidad(m_tipoUnidad, Table1->FieldByName(kNumeroOrden)->AsInteger(),
                                   Table2->FieldByName(QStringLiteral("Unidad"))->AsString());
    Table2->Refresh();
    LeerCifrasUnidades();
    return r.Ok;
}

// ---- what the grids show ----

void TfFABRORDE::CrearNombresUnidades()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelNombresUnidad"));
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    const std::pair<QLineEdit**, const char*> nombres[] = {{&EditNombreProveedor, "Proveedor"},
                                                           {&EditDescripcionOperacion, "Operación"},
                                                           {&EditDescripcionProceso, "C.Proceso"},
                                                           {&EditNombreOperario, "Operario"}};
    const char* campos[] = {"NombreProveedor", "DescripcionOperacion", "DescripcionProceso", "NombreOperario"};
    int i = 0;
    for (const auto& [edit, titulo] : nombres) {
        auto* etiqueta = new QLabel(QString::fromUtf8(titulo), panel);
        *edit = NombreSoloLectura(panel, QStringLiteral("Edit") + QLatin1String(campos[i++]));
        // The label goes and comes with its box.
        connect(*edit, &QObject::destroyed, etiqueta, &QObject::deleteLater);
        (*edit)->setProperty("Etiqueta", QVariant::fromValue<QObject*>(etiqueta));
        fila->addWidget(etiqueta);
        fila->addWidget(*edit, 1);
    }
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TfFABRORDE::CrearMenuUnidades()
{
    PopupUnidades = DBGrid1->PopupMenu();
    if (!PopupUnidades) {
        PopupUnidades = new TPopupMenu(this);
        DBGrid1->SetPopupMenu(PopupUnidades);
    }
    PopupUnidades->setObjectName(QStringLiteral("PopupUnidades"));
    // Each entry's two views: of the current unit or of the whole order.
    const auto entrada = [this](const QString& Nombre, const char* Texto, TVistaUnidades Vista) {
        auto* item = new TMenuItem(this, QString::fromUtf8(Texto));
        item->SetName(Nombre);
        for (const bool deLaUnidad : {true, false}) {
            auto* sub = new TMenuItem(item, deLaUnidad ? QStringLiteral("de la &Unidad") : QStringLiteral("de la Orden"));
            sub->OnClick = [this, Vista, deLaUnidad](QObject*) { VerDetalle(Vista, deLaUnidad); };
            item->Add(sub);
        }
        PopupUnidades->Items()->Add(item);
        return item;
    };
    VerDetallePedidos1 = entrada(QStringLiteral("VerDetallePedidos1"), "Ver &Detalle de Pedidos", &TVistasDetalleOT::Pedidos);
    VerDetallePartesMateriales1 =
        entrada(QStringLiteral("VerDetallePartesMateriales1"), "Ver Detalle de Partes de Materiales",
                [](int Orden, const QString& Unidad, const QString&) { return TVistasDetalleOT::PartesMateriales(Orden, Unidad); });
    VerDetallePartes1 =
        entrada(QStringLiteral("VerDetallePartes1"), "Ver &Detalle de Partes de Trabajo",
                [](int Orden, const QString& Unidad, const QString&) { return TVistasDetalleOT::Partes(Orden, Unidad); });
}

void TfFABRORDE::VerDetalle(TVistaUnidades Vista, bool DeLaUnidad)
{
    if (!Table1->Active() || Table1->IsEmpty() || !Table2->Active())
        return;
    const QString unidad = DeLaUnidad && !Table2->IsEmpty()
                               ? Table2->FieldByName(QStringLiteral("Unidad"))->AsString().trimmed()
                               : QString();
    if (DeLaUnidad && unidad.isEmpty())
        return;
    const QString tipo = m_tipoUnidad == TTipoUnidad::COM ? QStringLiteral("COM") : QStringLiteral("EXT");
    VerVistaDetalle(BaseDatos()->Conexion(), Vista(Table1->FieldByName(kNumeroOrden)->AsInteger(), unidad, tipo));
}

void TfFABRORDE::CabeceraMostrada()
{
    LeerCifrasUnidades();
    MostrarNombresCabecera();
    LeerPartesPestana();
}

void TfFABRORDE::LeerCifrasUnidades()
{
    m_cifras.clear();
    if (m_servicio && Table1->Active() && !Table1->IsEmpty() && Table1->State() != dsInsert)
        m_cifras = m_servicio->CifrasUnidades(m_tipoUnidad, Table1->FieldByName(kNumeroOrden)->AsInteger(),
                                              pbVerGradosAvance->isChecked());
    if (EditNombreProveedor) {
        const bool proveedor = m_tipoUnidad != TTipoUnidad::INT;
        const bool operacion = m_tipoUnidad != TTipoUnidad::COM;
        const bool interna = m_tipoUnidad == TTipoUnidad::INT;
        const std::pair<QLineEdit*, bool> visibles[] = {{EditNombreProveedor, proveedor},
                                                         {EditDescripcionOperacion, operacion},
                                                         {EditDescripcionProceso, interna},
                                                         {EditNombreOperario, interna}};
        for (const auto& [edit, visible] : visibles) {
            edit->setVisible(visible);
            if (auto* etiqueta = qobject_cast<QWidget*>(edit->property("Etiqueta").value<QObject*>()))
                etiqueta->setVisible(visible);
        }
    }
    MostrarNombresUnidad();
    DBGrid1->viewport()->update();
}

void TfFABRORDE::MostrarNombresUnidad()
{
    if (!EditNombreProveedor)
        return;
    TCifrasUnidad c;
    if (Table2->Active() && !Table2->IsEmpty()) {
        if (EditandoLinea())
            c = m_servicio->NombresUnidad(m_tipoUnidad, ValoresRegistro(Table2->DataSet()));
        else
            c = m_cifras.value(Table2->FieldByName(QStringLiteral("Unidad"))->AsString().trimmed());
    }
    EditNombreProveedor->setText(c.NombreProveedor);
    EditDescripcionOperacion->setText(c.DescripcionOperacion);
    EditDescripcionProceso->setText(c.DescripcionProceso);
    EditNombreOperario->setText(c.NombreOperario);
}

void TfFABRORDE::MostrarNombresCabecera()
{
    if (!EditNombreCliente || !m_servicio)
        return;
    const QVariantMap n = Table1->Active() && !Table1->IsEmpty() ? m_servicio->NombresCabecera(Cabecera()) : QVariantMap();
    EditNombreCliente->setText(n.value(QStringLiteral("NombreCliente")).toString());
    EditDescripcionArticulo->setText(n.value(QStringLiteral("DescripcionArticulo")).toString());
    EditNombreDirectorProyecto->setText(n.value(QStringLiteral("NombreDirectorProyecto")).toString());
}

void TfFABRORDE::pbVerGradosAvanceClick(QObject*)
{
    LeerCifrasUnidades();
}

void TfFABRORDE::EstiloCelda(QStyleOptionViewItem& Opcion, int FilaVista, int Columna) const
{
    if (Columna >= 0 && Columna < DBGrid1->Columns.Count() && DBGrid1->Columns[Columna]->FieldName == kDescripcionAmpliada)
        Opcion.text = QStringLiteral(" ...");
    if (FilaNegrita(FilaVista)) {
        Opcion.font.setBold(true);
        const bool seleccionada = Opcion.state & QStyle::State_Selected;
        Opcion.backgroundBrush = Opcion.palette.color(seleccionada ? QPalette::Highlight : QPalette::Button);
    }
    const QColor color = ColorGrado(GradoFila(FilaVista));
    if (color.isValid()) {
        Opcion.palette.setColor(QPalette::Text, color);
        Opcion.palette.setColor(QPalette::HighlightedText, color);
    }
}

QString TfFABRORDE::GradoFila(int FilaVista) const
{
    if (!pbVerGradosAvance->isChecked())
        return {};
    return m_cifras.value(TextoValorRecortado(ValorLinea(FilaVista, QStringLiteral("Unidad")))).GradoAvance;
}

bool TfFABRORDE::FilaNegrita(int FilaVista) const
{
    return m_tipoUnidad == TTipoUnidad::INT &&
           TextoValorRecortado(ValorLinea(FilaVista, QStringLiteral("TipoOperacion"))) == QLatin1String("Control");
}

QColor TfFABRORDE::ColorGrado(const QString& Grado)
{
    if (Grado.size() != 1 || Grado[0] < QLatin1Char('0') || Grado[0] > QLatin1Char('3'))
        return {};
    return QColorDeTColor(TMDAlmacen::ColorGradoAvance(Grado), TemaAplicacion().Paleta);
}

// ---- searches and the long description ----

bool TfFABRORDE::EditarUnidad()
{
    try {
        if (Table2->State() == dsBrowse)
            Table2->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TfFABRORDE::DBGrid1DblClick(QObject*)
{
    if (!Table2->Active() || !Table1->Active() || Table1->IsEmpty())
        return;
    const QString campo = ColumnaActual();
    const QString tabla = TablaBusquedaUnidad(m_tipoUnidad, campo);
    if (tabla.isEmpty())
        return;
    if (!EditarUnidad())
        return;
    const QVariant elegido = BuscarRegistroCabecera(tabla, QString()).toList().value(0);
    if (elegido.isNull() || !elegido.isValid())
        return;
    Table2->FieldByName(campo)->SetValue(elegido);
    ComprobarCelda(campo);
}

void TfFABRORDE::BuscarDatosDBEdit(QWidget* Control)
{
    const QString campo = Control->objectName().mid(4);
    static const QHash<QString, QString> tablas{{QStringLiteral("CodigoArticulo"), QStringLiteral("ARTICULO")},
                                                {QStringLiteral("CodigoCliente"), QStringLiteral("CLIENTE")},
                                                {QStringLiteral("OperarioDirectorProyecto"), QStringLiteral("OPERARIO")},
                                                {QStringLiteral("NumeroPedido"), QStringLiteral("LPEDIDO")}};
    const QString tabla = tablas.value(campo);
    if (tabla.isEmpty() || !Table1->Active() || !EditarCabecera())
        return;
    const QVariantList elegido = BuscarRegistroCabecera(tabla, QString()).toList();
    if (elegido.isEmpty() || elegido[0].isNull())
        return;
    TField* f = Table1->FieldByName(campo);
    // A customer-order line is added to the list: its record, "/", its line and ",".
    if (campo == QLatin1String("NumeroPedido"))
        f->SetValue(f->AsString().trimmed() + elegido.value(0).toString() + QLatin1Char('/') +
                    elegido.value(1).toString() + QLatin1Char(','));
    else
        f->SetValue(elegido[0]);
}

QString TfFABRORDE::TituloDescripcionAmpliada() const
{
    const QString codigo = Table2->FieldByName(m_tipoUnidad == TTipoUnidad::COM ? QStringLiteral("CodigoArticulo")
                                                                                 : QStringLiteral("CodigoOperacion"))
                               ->AsString()
                               .trimmed();
    return QStringLiteral("Unidad: ") + codigo + QStringLiteral(" - ") +
           Table2->FieldByName(QStringLiteral("Descripcion"))->AsString().trimmed();
}

void TfFABRORDE::DBGrid1EditButtonClick(QObject*)
{
    if (ColumnaActual() != kDescripcionAmpliada || !Table2->Active() || !Table1->Active() || Table1->IsEmpty())
        return;
    if (!EditarUnidad())
        return;
    const QString texto = TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(Table2->DataSet(),
                                                                             TituloDescripcionAmpliada(),
                                                                             kDescripcionAmpliada);
    Table2->FieldByName(kDescripcionAmpliada)->SetValue(texto);
}

// ---- the inspection reports' listing ----

TForm* TfFABRORDE::AbrirListadoInformes(const QString& Unidad)
{
    return AbrirListadoInformesDocumento(
        TServicioOrdenesTrabajo::DocumentoUnidad(m_tipoUnidad, Table1->FieldByName(kNumeroOrden)->AsInteger(), Unidad));
}

TForm* TfFABRORDE::AbrirListadoInformesDocumento(const QString& Documento)
{
    const QString clase = QStringLiteral("TfCALILINS");
    if (!TRegistroClases::Instance().TieneVentana(clase) ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, kListadoInformes)))
        return nullptr;
    TForm* listado = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!listado)
        return nullptr;
    const QString& documento = Documento;
    listado->setProperty("DesdeInforme", QStringLiteral("0"));
    listado->setProperty("HastaInforme", QStringLiteral("999999999"));
    listado->setProperty("DesdeDocumento", documento);
    listado->setProperty("HastaDocumento", documento);
    listado->setProperty("TipoInforme", documento.left(2));
    listado->show();
    return listado;
}

// ---- copy to other companies ----

QList<TXOQTable*> TfFABRORDE::TablasLineasCopia() const
{
    // One table per kind under the header, opened for the copy only: the orders copied take
    // all their units, whatever kind the grid shows.
    if (m_tablasCopia.empty())
        for (TTipoUnidad tipo : {TTipoUnidad::COM, TTipoUnidad::EXT, TTipoUnidad::INT}) {
            auto t = std::make_unique<TXOQTable>();
            t->SetName(QStringLiteral("TablaCopia") + TServicioOrdenesTrabajo::TablaUnidad(tipo));
            t->SetTableName(TServicioOrdenesTrabajo::TablaUnidad(tipo));
            t->SetMasterFields(kNumeroOrden);
            t->SetMasterSource(DataSource1);
            m_tablasCopia.push_back(std::move(t));
        }
    QList<TXOQTable*> tablas;
    for (const auto& t : m_tablasCopia) {
        if (!t->Active()) {
            t->SetDatabaseName(Table2->DatabaseName());
            t->Open();
        }
        tablas << t.get();
    }
    return tablas;
}
