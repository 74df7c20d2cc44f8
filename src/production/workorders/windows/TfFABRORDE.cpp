/*
 * Runs the work-order window: a header record in Table1 and, below it, the order's units in
 * Table2, shown one kind at a time according to m_tipoUnidad. Checks and writes go to m_servicio,
 * which works on copies of the rows, and the window copies back what the checks filled in.
 * m_anterior holds the header as it was before the edit, for the checks and for updating dependent
 * data after saving. Names and progress grades are read into m_cifras when an order is shown, and
 * cell drawing uses that copy instead of querying.
 */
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
    // Each pair is a field name and its column title. ColumnasUnidad uses the kind's numeric value
    // as index, so a new kind needs its list at the matching position. The static storage keeps
    // the returned reference valid.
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
        // The base class fills the option first; EstiloCelda then overrides text, font and
        // colours, and would lose its changes if the order were reversed.
        QStyledItemDelegate::initStyleOption(option, index);
        m_ventana->EstiloCelda(*option, index.row(), index.column());
    }

private:
    TfFABRORDE* m_ventana;
};

} // namespace

TfFABRORDE::TfFABRORDE(QWidget* parent)
    : TVentanaUnidadesOT(QStringLiteral("TfFABRORDE"), QStringLiteral("ORDENF"), kNumeroOrden, TTipoClave::Entero9,
                         parent)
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
    // The tabs follow the same order as the lists in ColumnasTipo: commercial, external, internal.
    for (const char* t : {"Comerciales", "Externas", "Internas"})
        TabUnidades->addTab(QString::fromLatin1(t));
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(TabUnidades);
    pbVerGradosAvance = new QPushButton(QStringLiteral("Grados"), Cuerpo());
    pbVerGradosAvance->setObjectName(QStringLiteral("pbVerGradosAvance"));
    pbVerGradosAvance->setToolTip(QStringLiteral("Ver/No ver la situación de las unidades"));
    pbVerGradosAvance->setCheckable(true);
    connect(pbVerGradosAvance, &QPushButton::clicked, this, [this] { pbVerGradosAvanceClick(); });
    // The tabs and the button share one row, and the stretch of 1 gives the tabs the spare width.
    auto* barra = new QHBoxLayout;
    barra->addWidget(TabUnidades, 1);
    barra->addWidget(pbVerGradosAvance);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->removeWidget(TabUnidades);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addLayout(barra);
    CrearRejillaUnidades();
    DataSource2 = FuenteLineas();
    // The delegate takes DBGrid1 as it is constructed, so the grid has to exist by now.
    DBGrid1->setItemDelegate(new TDelegadoUnidades(this));
    CrearNombresUnidades();
    CrearMenuUnidades();
    // The creation helper receives the service by dereferencing m_servicio, which therefore must
    // already be set.
    m_creacion = std::make_unique<TCreacionOrdenesTrabajo>(BaseDatos(), *m_servicio);
    CrearBotonesCreacion();
    CrearBotonesPartes();
    CrearBotonesAlmacen();
    CrearPestanasPartes();
    CrearBotonesConsultas();
    CrearBotonesVistas();
    // Opening comes last because showing an order uses the grid, the grades button and the name
    // boxes built above.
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
    // The names of the header's codes, read with each order shown.
    CrearNombresCabecera(rejilla, 2);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);

    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    // Each entry gives the field, its label and, where it isn't a plain box, the kind of control.
    // A fixed list carries its choices separated by bars, so Situacion offers Abierta and Cerrada.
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
        // The object name is more than a label: ValidacionWinControl passes it on as the control
        // being checked, so leaving the CodigoCliente box reaches the service as
        // "EditCodigoCliente". Renaming a control changes what the service receives.
        control->setObjectName(QStringLiteral("Edit") + it.key());
        PrepararControlCabecera(control, [this](QWidget* Control) { ValidacionWinControl(Control); });
    }
    FijarNumero(EditNumeroOrden, LabelNumeroOrden, kTextoNumeroOrden);
}

bool TfFABRORDE::PuedeReabrir() const
{
    // The permission is looked up for the active user when a data module exists; without one,
    // reopening is allowed.
    return !ModuloDatos || ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, kReabrir);
}

QVariantMap TfFABRORDE::ValoresNuevaFila() const
{
    // The flag covers one editing session: it is cleared for a new row here and for an existing
    // one in AntesDeEditarCabecera. It changes inside a const method, so it has to be mutable.
    m_entradaOfrecida = false;
    return m_servicio->NuevaCabecera();
}

bool TfFABRORDE::SeriesActivas() const
{
    // The parameter is read again on each call through a short-lived module on the same database.
    // Only "SI" in capitals, after trimming, turns the series on.
    TMDFabricacion fabricacion(BaseDatos());
    return TextoValorRecortado(fabricacion.Parametro(QStringLiteral("Series"))) == QLatin1String("SI");
}

// ---- checks ----

bool TfFABRORDE::ValidarDatos(const QString& Control)
{
    // Moving the focus to Cancel also leaves a box, and a failed check there would pull the user
    // back and block the way out. Duplication and a closed table skip the checks too.
    if (EstaDuplicando || QApplication::focusWidget() == pbCancelar || !Table1->Active())
        return true;
    bool ok = true;
    if (Table1->State() == dsEdit || Table1->State() == dsInsert) {
        // The service works on this copy. Of what it changes, only the two fields in the loop
        // below go back to the record, and only when their value differs, which avoids needless
        // field changes.
        QVariantMap fila = Cabecera();
        ok = m_servicio->ValidarCabecera(fila, m_anterior, Control);
        // The article entry is offered only once the checks have passed.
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
        // The unit is checked even if the header was refused, because ValidarUnidad stands before
        // ok in the expression. Its row is written back either way, so values the check filled in
        // are kept.
        QVariantMap linea = ValoresRegistro(Table2->DataSet());
        ok = ValidarUnidad(linea, ColumnaActual()) && ok;
        EscribirLinea(linea);
    }
    return ok;
}

void TfFABRORDE::ValidacionWinControl(QWidget* Control)
{
    // The focus is still moving while this runs, so setting it back at once could be undone by the
    // move. A zero timer waits for the event loop, and giving Control as context drops the call if
    // the control is destroyed first.
    if (!ValidarDatos(Control->objectName()))
        QTimer::singleShot(0, Control, [Control] { Control->setFocus(); });
}

bool TfFABRORDE::ComprobarFila()
{
    // Reopening is judged by comparing the row about to be saved with the one kept before editing,
    // and comes first so that a refusal skips the other checks.
    if (!TServicioOrdenesTrabajo::ReaperturaPermitida(Cabecera(), m_anterior, PuedeReabrir())) {
        MensajeAviso(TServicioOrdenesTrabajo::MotivoSinReapertura());
        return false;
    }
    // An inserted order has no earlier state, so the service gets an empty map in place of
    // m_anterior. The empty control name means that no single box is being left.
    QVariantMap fila = Cabecera();
    if (!m_servicio->ValidarCabecera(fila, Table1->State() == dsInsert ? QVariantMap() : m_anterior, {}))
        return false;
    OfrecerEntradaArticulo(fila, {});
    return true;
}

void TfFABRORDE::AntesDeEditarCabecera(TDataSet* DataSet)
{
    // This snapshot is taken before any field changes; ValidarCabecera, ReaperturaPermitida and
    // EscribirDependientesCabecera all compare against it.
    m_anterior = ValoresRegistro(DataSet);
    m_entradaOfrecida = false;
    if (TextoValorRecortado(m_anterior.value(QStringLiteral("Situacion"))) == QLatin1String("Cerrada") &&
        !PuedeReabrir()) {
        // The user gets the reason first, and EAbort then stops the edit as the silent exception.
        MensajeInformacion(TServicioOrdenesTrabajo::MotivoSinReapertura());
        throw EAbort();
    }
}

void TfFABRORDE::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap fila = ValoresRegistro(DataSet);
    // The dependent data needs both the old and the new header, so m_anterior may be replaced only
    // afterwards. From then on the saved row is the baseline for the next comparison.
    m_servicio->EscribirDependientesCabecera(fila.value(kNumeroOrden).toInt(), m_anterior, fila);
    m_anterior = fila;
}

// ---- deleting ----

void TfFABRORDE::Eliminar1Click(QObject*)
{
    // The conditions are tested from left to right, so the question appears only when an order is
    // shown and neither header nor unit is being edited. A number of 0 stands for no order.
    const int numero = NumeroMostrado();
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea() || numero == 0 || !Confirmado(Textos.PreguntaEliminar))
        return;
    if (m_servicio->EliminarOrden(numero).Ok)
        pbRefrescarClick();
}

bool TfFABRORDE::EliminarRegistroMultiple()
{
    // Unlike Eliminar1Click, this neither asks nor refreshes; the wording of the question comes
    // from PreguntaEliminacionMultiple.
    return m_servicio->EliminarOrden(NumeroMostrado(), true).Ok;
}

QString TfFABRORDE::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("No se eliminarán las órdenes que tengan partes asociados ni aquellas que tengan alguna "
                          "Inspección cumplimentada.\r\n¿Desea continuar de todas formas?");
}

// ---- units ----

bool TfFABRORDE::ValidarUnidad(QVariantMap& Linea, const QString& Columna)
{
    // Linea is passed by reference, so a check can complete the unit as well as refuse it. Only
    // commercial units are also checked against their previous values and the order's header.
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

QString TfFABRORDE::TablaUnidad(TTipoUnidad Tipo) const
{
    return TServicioOrdenesTrabajo::TablaUnidad(Tipo);
}

const std::vector<TColumnaUnidad>& TfFABRORDE::ColumnasUnidad(TTipoUnidad Tipo) const
{
    return ColumnasTipo()[size_t(Tipo)];
}

QVariantMap TfFABRORDE::NuevaUnidad()
{
    // A new unit is prepared from the header on display, so the order must be loaded before one is
    // added.
    return TServicioOrdenesTrabajo::NuevaUnidad(m_tipoUnidad, Cabecera());
}

bool TfFABRORDE::EscribirUnidad(const QVariantMap& Linea, bool Nueva)
{
    return m_servicio->GrabarUnidad(m_tipoUnidad, Linea, Nueva).Ok;
}

// A unit written with a control plan raises its inspection reports; their listing on request.
void TfFABRORDE::UnidadGrabada(const QVariantMap& Linea, const QString& Unidad)
{
    // The steps are chained: the user is asked only if the service returned true for the reports,
    // and the listing opens only on a yes. A blank plan code reaches the service as an empty
    // string.
    if (m_servicio->GenerarInformesUnidad(m_tipoUnidad, Linea.value(kNumeroOrden).toInt(), Unidad,
                                          TextoValorRecortado(Linea.value(QStringLiteral("CodigoGama")))) &&
        Confirmado(TServicioOrdenesTrabajo::PreguntaInformesUnidad(m_tipoUnidad)))
        AbrirListadoInformes(Unidad);
}

bool TfFABRORDE::BorrarUnidad(const QString& Unidad)
{
    return m_servicio->EliminarUnidad(m_tipoUnidad, Table1->FieldByName(kNumeroOrden)->AsInteger(), Unidad).Ok;
}

// ---- what the grids show ----

void TfFABRORDE::CrearMenuUnidades()
{
    // A menu the grid already has is extended, not replaced, so its existing entries survive.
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
            // Vista is captured by value, since the click comes long after the call to entrada has
            // ended.
            sub->OnClick = [this, Vista, deLaUnidad](QObject*) { VerDetalle(Vista, deLaUnidad); };
            item->Add(sub);
        }
        PopupUnidades->Items()->Add(item);
        return item;
    };
    // Pedidos takes the order, the unit and the kind as they come. The two views below have no use
    // for the kind, so small lambdas adapt them to the same signature.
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
    // An empty unit asks the view for the whole order. On order 15 with unit "3 " selected on the
    // commercial tab, the unit entry passes 15, "3" and "COM", while the order entry passes 15, ""
    // and "COM".
    const QString unidad = DeLaUnidad && !Table2->IsEmpty()
                               ? Table2->FieldByName(QStringLiteral("Unidad"))->AsString().trimmed()
                               : QString();
    // Without this stop, asking for the current unit when there is none would quietly widen the
    // view to the whole order.
    if (DeLaUnidad && unidad.isEmpty())
        return;
    const QString tipo = m_tipoUnidad == TTipoUnidad::COM ? QStringLiteral("COM") : QStringLiteral("EXT");
    VerVistaDetalle(BaseDatos()->Conexion(), Vista(Table1->FieldByName(kNumeroOrden)->AsInteger(), unidad, tipo));
}

void TfFABRORDE::CabeceraMostrada()
{
    // The figures come first because the unit names shown are taken from them.
    LeerCifrasUnidades();
    MostrarNombresCabecera();
    LeerPartesPestana();
}

void TfFABRORDE::LeerCifrasUnidades()
{
    // Clearing first means an empty table or an order still being inserted shows no names or
    // grades from the order seen before.
    m_cifras.clear();
    if (m_servicio && Table1->Active() && !Table1->IsEmpty() && Table1->State() != dsInsert)
        m_cifras = m_servicio->CifrasUnidades(m_tipoUnidad, Table1->FieldByName(kNumeroOrden)->AsInteger(),
                                              pbVerGradosAvance->isChecked());
    MostrarCajasNombres();
    MostrarNombresUnidad();
    // Only m_cifras has changed, not the grid's rows, so the repaint has to be requested for new
    // grades to appear.
    DBGrid1->viewport()->update();
}

// While a unit is typed its names are read from the row; otherwise from what was read with the rows.
TCifrasUnidad TfFABRORDE::NombresUnidadActual() const
{
    if (EditandoLinea())
        return TVentanaUnidadesOT::NombresUnidadActual();
    // Figures are keyed by the trimmed unit code, and a unit that isn't found gives a default,
    // empty entry.
    return m_cifras.value(Table2->FieldByName(QStringLiteral("Unidad"))->AsString().trimmed());
}

void TfFABRORDE::pbVerGradosAvanceClick(QObject*)
{
    // Grades are requested from the service only while the button is down, so toggling it needs a
    // new read and not just a repaint.
    LeerCifrasUnidades();
}

void TfFABRORDE::EstiloCelda(QStyleOptionViewItem& Opcion, int FilaVista, int Columna) const
{
    // The marker replaces the text whatever the field holds, even when the description is empty.
    // The range test guards against columns the grid no longer has.
    if (Columna >= 0 && Columna < DBGrid1->Columns.Count() && DBGrid1->Columns[Columna]->FieldName == kDescripcionAmpliada)
        Opcion.text = QStringLiteral(" ...");
    if (FilaNegrita(FilaVista)) {
        Opcion.font.setBold(true);
        // A background brush set here would hide the selection, so a selected row takes the
        // highlight colour instead.
        const bool seleccionada = Opcion.state & QStyle::State_Selected;
        Opcion.backgroundBrush = Opcion.palette.color(seleccionada ? QPalette::Highlight : QPalette::Button);
    }
    const QColor color = ColorGrado(GradoFila(FilaVista));
    if (color.isValid()) {
        // Both roles are set so that the grade's colour remains visible on a selected row as well.
        Opcion.palette.setColor(QPalette::Text, color);
        Opcion.palette.setColor(QPalette::HighlightedText, color);
    }
}

QString TfFABRORDE::GradoFila(int FilaVista) const
{
    // An empty grade leads ColorGrado to an invalid colour, and EstiloCelda then leaves the normal
    // text colours alone.
    if (!pbVerGradosAvance->isChecked())
        return {};
    return m_cifras.value(TextoValorRecortado(ValorLinea(FilaVista, QStringLiteral("Unidad")))).GradoAvance;
}

bool TfFABRORDE::FilaNegrita(int FilaVista) const
{
    // The kind is tested first because only the internal units' columns include TipoOperacion.
    return m_tipoUnidad == TTipoUnidad::INT &&
           TextoValorRecortado(ValorLinea(FilaVista, QStringLiteral("TipoOperacion"))) == QLatin1String("Control");
}

QColor TfFABRORDE::ColorGrado(const QString& Grado)
{
    // Only a single character from 0 to 3 has a colour. "2" goes on to ColorGradoAvance and is
    // converted with the theme's palette, while "", "4" and "10" return an invalid colour.
    if (Grado.size() != 1 || Grado[0] < QLatin1Char('0') || Grado[0] > QLatin1Char('3'))
        return {};
    return QColorDeTColor(TMDAlmacen::ColorGradoAvance(Grado), TemaAplicacion().Paleta);
}

// ---- searches ----

QString TfFABRORDE::TablaBusquedaCabecera(const QString& Campo) const
{
    // Order numbers are looked up in LPEDIDO; the other header fields keep the base window's
    // table.
    if (Campo == QLatin1String("NumeroPedido"))
        return QStringLiteral("LPEDIDO");
    return TVentanaUnidadesOT::TablaBusquedaCabecera(Campo);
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
    // The listing window is found by its class name, so this code needs no header for it. Callers
    // must expect a null result when the class isn't registered, the user lacks access or the
    // window can't be created.
    if (!TRegistroClases::Instance().TieneVentana(clase) ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, kListadoInformes)))
        return nullptr;
    TForm* listado = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!listado)
        return nullptr;
    const QString& documento = Documento;
    // The report numbers are left wide open and the document is given as both ends of its range,
    // so the listing is limited to this one document. The report type is the document's first two
    // characters. Everything is set before show so that the values are in place when the window
    // appears.
    listado->setProperty("DesdeInforme", QStringLiteral("0"));
    listado->setProperty("HastaInforme", QStringLiteral("999999999"));
    listado->setProperty("DesdeDocumento", documento);
    listado->setProperty("HastaDocumento", documento);
    listado->setProperty("TipoInforme", documento.left(2));
    listado->show();
    return listado;
}
