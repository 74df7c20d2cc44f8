/*
 * Drives a header record with one grid of unit rows whose table and columns change with the kind
 * held in m_tipoUnidad. MostrarUnidades saves a pending row, switches that kind and points Table2
 * and DBGrid1 at the new table; the names, searches and checks then branch on the same member.
 * Typed values travel as a QVariantMap: read from Table2, corrected by ValidarUnidad, written back
 * by EscribirLinea and stored by EscribirUnidad, after which the grid is read again. A derived
 * window must create TabUnidades before CrearRejillaUnidades, which connects to it; the name boxes
 * are optional, since the methods that fill them return when they are null.
 */
#include "production/workorders/windows/VentanaUnidadesOT.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace
{
const QString kDescripcionAmpliada = QStringLiteral("DescripcionAmpliada");

// The search of a unit grid's column (empty: none).
QString TablaBusquedaUnidad(TTipoUnidad Tipo, const QString& Campo)
{
    // Tested before the kinds because this column has its search in all of them. The other columns
    // depend on the kind: CodigoArticulo gives ARTICULO for COM but an empty name for INT, and the
    // double click then does nothing.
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

QLineEdit* NombreSoloLectura(QWidget* Padre, const QString& Nombre)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(Nombre);
    e->setReadOnly(true);
    // Without focus the box is skipped by Tab and by clicks, so showing a name never takes the
    // cursor out of the cell being typed.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

// The base class is built before m_servicio and outlives it, so a call to MostrarNombresCabecera
// in either phase can find no service; that is why the method tests the pointer.
TVentanaUnidadesOT::TVentanaUnidadesOT(const QString& Clase, const QString& Tabla, const QString& CampoClave,
                                       TTipoClave Tipo, QWidget* parent)
    : TfDocumento(Clase, Tabla, CampoClave, Tipo, parent)
    , m_servicio(std::make_unique<TServicioOrdenesTrabajo>(BaseDatos()))
    , m_campoClave(CampoClave)
{
}

// The AfterScroll handler captures this window, while Table2 comes from the base class and may
// still scroll during its teardown. Clearing the handler keeps such a scroll from calling
// MostrarNombresUnidad on members already destroyed.
TVentanaUnidadesOT::~TVentanaUnidadesOT()
{
    if (Table2)
        Table2->DataSet()->AfterScroll = nullptr;
}

// Uses the program's database and falls back to the session's when there is none. It is static
// because the constructor calls it while the object is still being initialised.
TXOQDatabase* TVentanaUnidadesOT::BaseDatos()
{
    TXOQDatabase* db = BaseDatosPrograma();
    return db ? db : SesionDatos()->Database;
}

QVariantMap TVentanaUnidadesOT::Cabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

// Gives an empty name when no column is selected or the index is out of range; ComprobarCelda
// takes that as nothing to check and DBGrid1DblClick as nothing to search.
QString TVentanaUnidadesOT::ColumnaActual() const
{
    const int columna = DBGrid1->SelectedIndex();
    return columna >= 0 && columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[columna]->FieldName : QString();
}

// ---- building ----

void TVentanaUnidadesOT::CrearRejillaUnidades()
{
    // The grid starts on the COM table, which must agree with the initial value of m_tipoUnidad,
    // because the columns set below are taken from that member.
    CrearRejillaLineas(Cuerpo(), TablaUnidad(TTipoUnidad::COM), {});
    Table2 = TablaLineas();
    DBGrid1 = RejillaLineas();
    DBGrid1->OnDblClick = [this](QObject*) { DBGrid1DblClick(); };
    DBGrid1->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
    Table2->DataSet()->AfterScroll = [this](TDataSet*) { MostrarNombresUnidad(); };
    unidadesot::FijarColumnas(DBGrid1, ColumnasUnidad(m_tipoUnidad));
    SeguirCeldasLineas({"CodigoArticulo", "CodigoOperacion", "CodigoProveedor", "CodigoProceso", "CodigoOperario",
                        "TipoOperacion", "Cantidad", "Precio", "Descuento", "Tiempo", "CodigoGama"});
    // A unit that cannot be saved keeps its kind's tab.
    connect(TabUnidades, &QTabBar::currentChanged, this, [this](int Indice) {
        // The bar has already moved when this signal arrives, so a refused change has to move it
        // back to the kind still shown. Signals are blocked meanwhile, or the correction would run
        // this handler again. The index is cast straight to TTipoUnidad, so the tabs must stand in
        // the order of the enum's values; the test for 0 skips the -1 of an empty bar.
        if (Indice >= 0 && Indice != int(m_tipoUnidad) && !MostrarUnidades(TTipoUnidad(Indice))) {
            const QSignalBlocker bloqueo(TabUnidades);
            TabUnidades->setCurrentIndex(int(m_tipoUnidad));
        }
    });
}

void TVentanaUnidadesOT::CrearNombresCabecera(QGridLayout* Rejilla, int Fila)
{
    // The layout must already be installed on a widget, which becomes the parent of the labels and
    // boxes.
    QWidget* panel = Rejilla->parentWidget();
    const std::pair<QLineEdit**, const char*> nombres[] = {{&EditNombreCliente, "Cliente"},
                                                           {&EditDescripcionArticulo, "Artículo"},
                                                           {&EditNombreDirectorProyecto, "Director Proyecto"}};
    // Runs parallel to the list above: the same position gives the box and the field its object
    // name is made from, so both must be reordered together.
    const char* campos[] = {"NombreCliente", "DescripcionArticulo", "NombreDirectorProyecto"};
    int columna = 0;
    for (const auto& [edit, titulo] : nombres) {
        // Each name takes two grid columns, label then box: the second one, Artículo, has its
        // label in column 2 and its box in column 3.
        Rejilla->addWidget(new QLabel(QString::fromUtf8(titulo), panel), Fila, columna * 2);
        *edit = NombreSoloLectura(panel, QStringLiteral("Edit") + QLatin1String(campos[columna]));
        Rejilla->addWidget(*edit, Fila, columna * 2 + 1);
        ++columna;
    }
}

void TVentanaUnidadesOT::CrearNombresUnidades()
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
    // The cast is unchecked, so the body's layout has to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TVentanaUnidadesOT::PrepararControlCabecera(QWidget* Control, const std::function<void(QWidget*)>& Validar)
{
    // Controls that do not derive from TControlEvents get neither hook. Validar is captured by
    // value, as the handler outlives this call.
    if (auto* eventos = dynamic_cast<TControlEvents*>(Control)) {
        eventos->OnExit = [Validar, Control](QObject*) { Validar(Control); };
        eventos->OnDblClick = [this, Control](QObject*) { BuscarDatosDBEdit(Control); };
    }
    // Opening the "Tipo" list reads the kinds of order used so far.
    if (Control->objectName() == QLatin1String("EditTipoOrden") && (EditTipoOrden = qobject_cast<TDBComboBox*>(Control)))
        EditTipoOrden->installEventFilter(this);
}

// ---- names ----

void TVentanaUnidadesOT::MostrarCajasNombres()
{
    // CrearNombresUnidades creates the four boxes together, so a null first one means the row does
    // not exist yet.
    if (!EditNombreProveedor)
        return;
    // COM shows only the supplier, EXT the supplier and the operation, INT the operation, the
    // process and the operator.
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

TCifrasUnidad TVentanaUnidadesOT::NombresUnidadActual() const
{
    return m_servicio->NombresUnidad(m_tipoUnidad, ValoresRegistro(Table2->DataSet()));
}

void TVentanaUnidadesOT::MostrarNombresUnidad()
{
    if (!EditNombreProveedor)
        return;
    // With the table closed or without rows a default-constructed value is used, so the names of
    // the previous unit do not stay on screen.
    const TCifrasUnidad c = Table2->Active() && !Table2->IsEmpty() ? NombresUnidadActual() : TCifrasUnidad();
    EditNombreProveedor->setText(c.NombreProveedor);
    EditDescripcionOperacion->setText(c.DescripcionOperacion);
    EditDescripcionProceso->setText(c.DescripcionProceso);
    EditNombreOperario->setText(c.NombreOperario);
}

void TVentanaUnidadesOT::MostrarNombresCabecera()
{
    if (!EditNombreCliente || !m_servicio)
        return;
    // An empty map yields empty texts, which blanks the boxes when there is no current header.
    const QVariantMap n = Table1->Active() && !Table1->IsEmpty() ? m_servicio->NombresCabecera(Cabecera()) : QVariantMap();
    EditNombreCliente->setText(n.value(QStringLiteral("NombreCliente")).toString());
    EditDescripcionArticulo->setText(n.value(QStringLiteral("DescripcionArticulo")).toString());
    EditNombreDirectorProyecto->setText(n.value(QStringLiteral("NombreDirectorProyecto")).toString());
}

// ---- the "Tipo" list ----

bool TVentanaUnidadesOT::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // The list is loaded on the mouse press, F4 or Alt+Down, before the combo box itself handles
    // the event, so it opens with fresh items. The event still goes on to the base filter;
    // swallowing it here would keep the list from opening.
    if (Objeto == EditTipoOrden) {
        const auto* tecla = Evento->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(Evento) : nullptr;
        if (Evento->type() == QEvent::MouseButtonPress ||
            (tecla && (tecla->key() == Qt::Key_F4 ||
                       (tecla->key() == Qt::Key_Down && (tecla->modifiers() & Qt::AltModifier)))))
            CargarTiposOrden();
    }
    return TfDocumento::eventFilter(Objeto, Evento);
}

void TVentanaUnidadesOT::CargarTiposOrden()
{
    if (!ModuloDatos || !EditTipoOrden)
        return;
    QStringList tipos = ModuloDatos->ListaParaComboBox(NombreTabla(), QStringLiteral("TipoOrden")).split(kCRLF);
    // Removes blank entries, including the empty piece that split leaves after a final line break.
    tipos.removeAll(QString());
    EditTipoOrden->SetItems(tipos);
}

// ---- units ----

bool TVentanaUnidadesOT::MostrarUnidades(TTipoUnidad Tipo)
{
    // EditandoLinea is tested first because GrabarLinea also returns false when nothing is being
    // typed, and that must not block the change of kind.
    if (EditandoLinea() && !GrabarLinea())
        return false;
    if (Tipo != m_tipoUnidad) {
        // The kind is set before the table changes because a scroll raised by the change calls
        // MostrarNombresUnidad, which reads the names according to m_tipoUnidad.
        m_tipoUnidad = Tipo;
        unidadesot::CambiarTabla(Table2, DBGrid1, TablaUnidad(Tipo), ColumnasUnidad(Tipo));
        UnidadesLeidas();
    }
    // Brings the bar into line when the call comes from code and not from a click; blocked signals
    // keep it from calling back into this method.
    const QSignalBlocker bloqueo(TabUnidades);
    TabUnidades->setCurrentIndex(int(Tipo));
    return true;
}

void TVentanaUnidadesOT::NuevaLinea(TDataSet*)
{
    EscribirLinea(NuevaUnidad());
    // A new unit has no earlier values, and those left by the last edited row must not pass for
    // its own.
    m_anteriorUnidad.clear();
}

void TVentanaUnidadesOT::AntesDeEditarLinea(TDataSet* DataSet)
{
    m_anteriorUnidad = ValoresRegistro(DataSet);
}

bool TVentanaUnidadesOT::ComprobarCelda(const QString& Campo)
{
    // True lets the cursor leave without a check. The focus test lets the user reach the cancel
    // button from a cell whose value would be rejected, and a copy in progress writes its values
    // unchecked.
    if (Campo.isEmpty() || !EditandoLinea() || QApplication::focusWidget() == pbCancelar || EstaDuplicando)
        return true;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    const bool ok = ValidarUnidad(linea, Campo);
    // The row is written back even when the check fails, because ValidarUnidad receives it by
    // reference and may have changed other fields as well.
    EscribirLinea(linea);
    MostrarNombresUnidad();
    return ok;
}

bool TVentanaUnidadesOT::GrabarLinea()
{
    if (!EditandoLinea())
        return false;
    // Read before CancelarLinea ends the edit, since the insert state is what tells a new row from
    // a changed one.
    const bool nueva = Table2->State() == dsInsert;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    // The cell under the cursor may not have been left yet, so its check runs here; a failure
    // keeps the row in edit.
    if (!ValidarUnidad(linea, ColumnaActual()))
        return false;
    // Ties the unit to the current header, whatever the row held in that field.
    linea.insert(m_campoClave, Table1->FieldByName(m_campoClave)->Value());
    const QString unidad = TextoValorRecortado(linea.value(QStringLiteral("Unidad")));
    // A row without its unit code is not sent to be written, since the code is also what finds the
    // row again after the refresh. Either failure leaves the row in edit with its typed values.
    if (unidad.isEmpty() || !EscribirUnidad(linea, nueva)) {
        MensajeAviso(kNoRegistrados);
        return false;
    }
    // EscribirUnidad has already stored the row, so the grid's own edit is cancelled and not
    // posted a second time. The refresh then brings in the stored values, and Locate returns to
    // the unit before UnidadGrabada runs, as that hook expects the grid placed on it.
    CancelarLinea();
    Table2->Refresh();
    UnidadesLeidas();
    Table2->Locate(QStringLiteral("Unidad"), unidad);
    UnidadGrabada(linea, unidad);
    return true;
}

bool TVentanaUnidadesOT::EliminarLineaActual()
{
    if (!ConfirmarEliminarLinea())
        return false;
    // The grid is read again even if the deletion failed, so it shows what the table holds; the
    // result is kept until then.
    const bool ok = BorrarUnidad(Table2->FieldByName(QStringLiteral("Unidad"))->AsString());
    Table2->Refresh();
    UnidadesLeidas();
    return ok;
}

// ---- searches and the long description ----

bool TVentanaUnidadesOT::EditarUnidad()
{
    try {
        // A row already in edit or insert is left as it is, keeping what was typed. Callers check
        // first that the table is open.
        if (Table2->State() == dsBrowse)
            Table2->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TVentanaUnidadesOT::DBGrid1DblClick(QObject*)
{
    if (!Table2->Active() || !Table1->Active() || Table1->IsEmpty())
        return;
    const QString campo = ColumnaActual();
    const QString tabla = TablaBusquedaUnidad(m_tipoUnidad, campo);
    if (tabla.isEmpty())
        return;
    // Edit is entered before the search opens, so a row that refuses it stops the command before
    // the user picks anything.
    if (!EditarUnidad())
        return;
    // A result that is not a list, or an empty one, gives an invalid value here, and the cell
    // keeps its content.
    const QVariant elegido = BuscarRegistroCabecera(tabla, QString()).toList().value(0);
    if (elegido.isNull() || !elegido.isValid())
        return;
    Table2->FieldByName(campo)->SetValue(elegido);
    // Runs the same checks as leaving the cell, so a chosen code is treated like a typed one and
    // the names under the grid are updated.
    ComprobarCelda(campo);
}

QString TVentanaUnidadesOT::TablaBusquedaCabecera(const QString& Campo) const
{
    static const QHash<QString, QString> tablas{{QStringLiteral("CodigoArticulo"), QStringLiteral("ARTICULO")},
                                                {QStringLiteral("CodigoCliente"), QStringLiteral("CLIENTE")},
                                                {QStringLiteral("OperarioDirectorProyecto"), QStringLiteral("OPERARIO")}};
    // A field not in the table gives an empty name, which BuscarDatosDBEdit takes as no search.
    return tablas.value(Campo);
}

void TVentanaUnidadesOT::BuscarDatosDBEdit(QWidget* Control)
{
    // Drops the "Edit" prefix of the object name: "EditCodigoCliente" gives CodigoCliente,
    // searched in CLIENTE. Header boxes must therefore be named after their fields.
    const QString campo = Control->objectName().mid(4);
    const QString tabla = TablaBusquedaCabecera(campo);
    // EditarCabecera comes last in the test, so a box without a search never puts the header in
    // edit.
    if (tabla.isEmpty() || !Table1->Active() || !EditarCabecera())
        return;
    const QVariantList elegido = BuscarRegistroCabecera(tabla, QString()).toList();
    if (elegido.isEmpty() || elegido[0].isNull())
        return;
    TField* f = Table1->FieldByName(campo);
    // A customer-order line is added to the order's list: its record, "/", its line and ",".
    if (campo == QLatin1String("NumeroPedido"))
        f->SetValue(f->AsString().trimmed() + elegido.value(0).toString() + QLatin1Char('/') +
                    elegido.value(1).toString() + QLatin1Char(','));
    else
        f->SetValue(elegido[0]);
}

QString TVentanaUnidadesOT::TituloDescripcionAmpliada() const
{
    // Commercial units are identified by their article, the other two kinds by their operation.
    const QString codigo = Table2->FieldByName(m_tipoUnidad == TTipoUnidad::COM ? QStringLiteral("CodigoArticulo")
                                                                                 : QStringLiteral("CodigoOperacion"))
                               ->AsString()
                               .trimmed();
    return QStringLiteral("Unidad: ") + codigo + QStringLiteral(" - ") +
           Table2->FieldByName(QStringLiteral("Descripcion"))->AsString().trimmed();
}

void TVentanaUnidadesOT::DBGrid1EditButtonClick(QObject*)
{
    // The ellipsis acts only on the long-description column, and needs both an open unit table and
    // a current header.
    if (ColumnaActual() != kDescripcionAmpliada || !Table2->Active() || !Table1->Active() || Table1->IsEmpty())
        return;
    if (!EditarUnidad())
        return;
    const QString texto = TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(Table2->DataSet(),
                                                                             TituloDescripcionAmpliada(),
                                                                             kDescripcionAmpliada);
    Table2->FieldByName(kDescripcionAmpliada)->SetValue(texto);
}

// ---- copy to other companies ----

QList<TXOQTable*> TVentanaUnidadesOT::TablasLineasCopia() const
{
    // One table per kind under the header, opened for the copy only: the headers copied take
    // all their units, whatever kind the grid shows.
    if (m_tablasCopia.empty())
        for (TTipoUnidad tipo : {TTipoUnidad::COM, TTipoUnidad::EXT, TTipoUnidad::INT}) {
            // Created on the first call and kept in a mutable member, so later calls reuse the
            // same tables. The window owns them; callers receive plain pointers they must not
            // delete.
            auto t = std::make_unique<TXOQTable>();
            t->SetName(QStringLiteral("TablaCopia") + TablaUnidad(tipo));
            t->SetTableName(TablaUnidad(tipo));
            t->SetMasterFields(m_campoClave);
            // Linked to the header's data source by its key, so each table follows the current
            // header as the copy moves through them.
            t->SetMasterSource(DataSource1);
            m_tablasCopia.push_back(std::move(t));
        }
    QList<TXOQTable*> tablas;
    for (const auto& t : m_tablasCopia) {
        // Tables found closed are opened again, taking the database Table2 uses at that moment.
        if (!t->Active()) {
            t->SetDatabaseName(Table2->DatabaseName());
            t->Open();
        }
        tablas << t.get();
    }
    return tablas;
}
