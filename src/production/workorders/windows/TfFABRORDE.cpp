#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kNumeroOrden = QStringLiteral("NumeroOrden");
const QString kTextoNumeroOrden = QStringLiteral("Nº Orden");

struct TColumnaUnidad
{
    const char* Campo;
    const char* Titulo;
};

// The grid's columns of each kind of unit, in the order of TTipoUnidad.
const std::vector<std::vector<TColumnaUnidad>>& ColumnasTipo()
{
    static const std::vector<std::vector<TColumnaUnidad>> columnas = {
        {{"Unidad", "Unidad"},
         {"CodigoArticulo", "Artículo"},
         {"Descripcion", "Descripción"},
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
    CrearRejillaLineas(Cuerpo(), TServicioOrdenesTrabajo::TablaUnidad(TTipoUnidad::COM), {});
    Table2 = TablaLineas();
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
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
    AbrirDocumento([] {});
}

TfFABRORDE::~TfFABRORDE() = default;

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
        if (auto* eventos = dynamic_cast<TControlEvents*>(control))
            eventos->OnExit = [this, control](QObject*) { ValidacionWinControl(control); };
    }
    FijarNumero(EditNumeroOrden, LabelNumeroOrden, kTextoNumeroOrden);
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
    if (QApplication::focusWidget() == pbCancelar || !Table1->Active())
        return true;
    bool ok = true;
    if (Table1->State() == dsEdit || Table1->State() == dsInsert) {
        QVariantMap fila = Cabecera();
        ok = m_servicio->ValidarCabecera(fila, m_anterior, Control);
        if (TField* f = Table1->FindField(QStringLiteral("CodigoArticulo"));
            f && f->Value() != fila.value(QStringLiteral("CodigoArticulo")))
            f->SetValue(fila.value(QStringLiteral("CodigoArticulo")));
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
    return m_servicio->ValidarCabecera(fila, Table1->State() == dsInsert ? QVariantMap() : m_anterior, {});
}

void TfFABRORDE::AntesDeEditarCabecera(TDataSet* DataSet)
{
    m_anterior = ValoresRegistro(DataSet);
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
    DBGrid1->Columns.Clear();
    for (const TColumnaUnidad& c : ColumnasTipo()[size_t(m_tipoUnidad)]) {
        TColumn* columna = DBGrid1->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.Campo);
        columna->Title.Caption = QString::fromUtf8(c.Titulo);
    }
}

bool TfFABRORDE::MostrarUnidades(TTipoUnidad Tipo)
{
    if (EditandoLinea() && !GrabarLinea())
        return false;
    if (Tipo != m_tipoUnidad) {
        const bool abierta = Table2->Active();
        Table2->Close();
        m_tipoUnidad = Tipo;
        Table2->SetTableName(TServicioOrdenesTrabajo::TablaUnidad(Tipo));
        ColumnasUnidades();
        if (abierta)
            Table2->Open();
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
    Table2->Locate(QStringLiteral("Unidad"), unidad);
    if (m_servicio->GenerarInformesUnidad(m_tipoUnidad, orden, unidad,
                                          TextoValorRecortado(linea.value(QStringLiteral("CodigoGama")))))
        Confirmado(TServicioOrdenesTrabajo::PreguntaInformesUnidad(m_tipoUnidad));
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
    return r.Ok;
}
