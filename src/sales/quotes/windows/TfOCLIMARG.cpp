/*
 * Edits one MARGEN row in the header controls and its LMARGEN rows in the grid, with the two
 * tables kept in step by hand: when Table1 scrolls, inserts, cancels or posts, RegistroCambiado
 * ranges Table2 to the current code. The state events of both data sources pass through
 * AplicarEstadoLineas, so a line being edited also governs the commands. A new or edited template
 * is saved before its lines are entered, because each new line takes its code from it. Line
 * numbers, the key lookup and the deletion of a template's lines go through one TMaestrosOferta,
 * created on first use.
 */
#include "sales/quotes/windows/TfOCLIMARG.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/GrabacionLineaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/quotes/MaestrosOferta.h"
#include "sales/quotes/windows/TfOCLIMAUX.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kCampoCodigoMargen = QStringLiteral("CodigoMargen");
const QString kCampoExpresion = QStringLiteral("Expresion");
const QString kLineaNoGrabada = QStringLiteral("¡ La línea no ha sido grabada !");

// The key edit shows the button face while it takes no input, the window colour otherwise.
void ColorClaveMargen(QWidget* Control, bool Editable)
{
    QPalette paleta = Control->palette();
    paleta.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    Control->setPalette(paleta);
}

// The text fields of a row as they are stored: without trailing blanks.
void RecortarTextosMargen(TDataSet* DataSet, const QStringList& Campos)
{
    for (const QString& campo : Campos) {
        TField* f = DataSet->FindField(campo);
        // A null field stays null instead of becoming an empty text, and a name the table does not
        // have is skipped.
        if (f && !f->IsNull())
            f->SetValue(TMaestrosOferta::TextoGuardado(f->AsString()));
    }
}
} // namespace

// The lines grid: entering it saves the template first; Ctrl+Delete deletes the current line.
class TRejillaLineasMargen : public TXOQDBGrid
{
public:
    TRejillaLineasMargen(TfOCLIMARG* Ventana, QWidget* parent)
        : TXOQDBGrid(parent)
        , m_ventana(Ventana)
    {
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // The template is saved before the base class handles the focus, and the selection goes to
        // the first column only when the lines may be entered.
        if (m_ventana->EntrarEnLineas())
            SetSelectedIndex(0);
        TXOQDBGrid::focusInEvent(event);
    }
    bool TeclaGrid(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
            // The key counts as handled even when the deletion is refused or declined, so it does
            // not go on to the grid's own key handling.
            m_ventana->EliminarLineaMargen(event->modifiers());
            return true;
        }
        return TXOQDBGrid::TeclaGrid(event);
    }

private:
    TfOCLIMARG* m_ventana;
};

TfOCLIMARG::TfOCLIMARG(QWidget* parent)
    : TfMaestro(QStringLiteral("TfOCLIMARG"), QStringLiteral("MARGEN"), kCampoCodigoMargen, TTipoClave::Texto, parent)
    , GeneradorExpresiones(TfOCLIMAUX::GeneradorRegistrado)
{
    Textos = {QStringLiteral("Maestro de Márgenes de Ofertas"),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("¡ Se ha producido un error eliminando el registro !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    CrearLineas();

    // The handler already installed is kept and called after the trimming, so it sees the texts as
    // they will be stored. Replacing it outright would lose what it does.
    auto antesDeGrabar = Table1->DataSet()->BeforePost;
    Table1->DataSet()->BeforePost = [antesDeGrabar](TDataSet* ds) {
        RecortarTextosMargen(ds, {kCampoCodigoMargen, QStringLiteral("Descripcion"), QStringLiteral("Tipo")});
        if (antesDeGrabar)
            antesDeGrabar(ds);
    };
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroCambiado(); };
    Table1->DataSet()->AfterInsert = [this](TDataSet*) { RegistroCambiado(); };
    Table1->DataSet()->AfterCancel = [this](TDataSet*) { RegistroCambiado(); };
    auto despuesDeGrabar = Table1->DataSet()->AfterPost;
    // The earlier handler runs first here, and the lines are ranged last, on the code as it was
    // posted.
    Table1->DataSet()->AfterPost = [this, despuesDeGrabar](TDataSet* ds) {
        if (despuesDeGrabar)
            despuesDeGrabar(ds);
        RegistroCambiado();
    };
    // The handler found here is saved for AplicarEstadoLineas, which calls it before looking at
    // the lines. It has to be read before the next statement overwrites it.
    m_estadoCabecera = DataSource1->FOldStateChangeEvent;
    DataSource1->FOldStateChangeEvent = [this](TDataSource*) { AplicarEstadoLineas(); };
    Iniciar();
    // Called directly so that the lines match the first template without depending on Iniciar
    // having raised one of the events above.
    RegistroCambiado();
}

TfOCLIMARG::~TfOCLIMARG()
{
    // These handlers capture the window, while its child components are destroyed later, in the
    // QObject base destructor. An event raised then would run code on members that no longer
    // exist, so they are detached first.
    DataSource2->FOldStateChangeEvent = nullptr;
    DataSource1->FOldStateChangeEvent = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
    Table1->DataSet()->AfterScroll = nullptr;
    Table1->DataSet()->AfterInsert = nullptr;
    Table1->DataSet()->AfterCancel = nullptr;
    Table2->OnNewRecord = nullptr;
    Table2->DataSet()->BeforeInsert = nullptr;
    Table2->DataSet()->BeforePost = nullptr;
}

TMaestrosOferta& TfOCLIMARG::Reglas() const
{
    // Created at first use because it needs the connection of Table1, which is dereferenced here
    // and so must exist by then. ExisteClave and EliminarDependientes test for it before they
    // call.
    if (!m_reglas)
        m_reglas = std::make_unique<TMaestrosOferta>(*Table1->Conexion());
    return *m_reglas;
}

void TfOCLIMARG::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* formulario = new QFormLayout(panel);
    const auto enlazar = [this, formulario](TDataControl* Control, QWidget* Widget, const QString& Campo,
                                            const QString& Etiqueta) {
        Control->SetDataSource(DataSource1);
        Control->SetDataField(Campo);
        formulario->addRow(Etiqueta, Widget);
    };
    EditCodigoMargen = new TDBEdit(panel);
    EditCodigoMargen->SetName(QStringLiteral("EditCodigoMargen"));
    enlazar(EditCodigoMargen, EditCodigoMargen, kCampoCodigoMargen, QStringLiteral("Código Margen"));
    EditCodigoMargen->OnExit = [this](QObject*) {
        // The focus is still moving while OnExit runs, so giving it back waits for the event loop.
        // The edit is the timer's context, so the call is dropped if the edit is destroyed first.
        if (!SalirCodigo())
            QTimer::singleShot(0, EditCodigoMargen, [this] { EditCodigoMargen->setFocus(Qt::OtherFocusReason); });
    };
    EditDescripcion = new TDBEdit(panel);
    EditDescripcion->SetName(QStringLiteral("EditDescripcion"));
    enlazar(EditDescripcion, EditDescripcion, QStringLiteral("Descripcion"), QStringLiteral("Descripción"));
    EditTipo = new TDBComboBox(panel);
    EditTipo->SetName(QStringLiteral("EditTipo"));
    EditTipo->SetItems(TMaestrosOferta::TiposMargen());
    EditTipo->SetStyle(csDropDownList);
    enlazar(EditTipo, EditTipo, QStringLiteral("Tipo"), QStringLiteral("Tipo"));
    Cuerpo()->layout()->addWidget(panel);
}

void TfOCLIMARG::CrearLineas()
{
    Table2 = new TXOQTable(this);
    Table2->SetName(QStringLiteral("Table2"));
    Table2->SetTableName(NombreTablaReal(QStringLiteral("LMARGEN")));
    // The lines follow the template by hand (RegistroCambiado); the link is named for the copy
    // to other companies, which copies the lines of every template it copies.
    Table2->SetMasterFields(kCampoCodigoMargen);
    Table2->DataSet()->BeforeInsert = [this](TDataSet* ds) {
        // The line to copy from is the one current before the insert.
        m_lineaDuplicada.clear();
        if (AgregarConDuplicacionActivo() && !ds->IsEmpty())
            for (const QString& campo : {QStringLiteral("Descripcion"), kCampoExpresion})
                m_lineaDuplicada.insert(campo, ds->FieldByName(campo)->Value());
        // The number is obtained before the row is opened, so a failure can stop the insert with a
        // message instead of leaving a line without a number. NuevaLinea then writes the value
        // kept in m_siguienteLinea.
        const std::optional<int> siguiente = Reglas().SiguienteLinea(CodigoActual());
        if (!siguiente) {
            MensajeAviso(kLineaNoGrabada);
            Abort();
        }
        m_siguienteLinea = *siguiente;
    };
    Table2->OnNewRecord = [this](TDataSet* ds) { NuevaLinea(ds); };
    Table2->DataSet()->BeforePost = [](TDataSet* ds) {
        RecortarTextosMargen(ds, {kCampoCodigoMargen, QStringLiteral("Descripcion"), kCampoExpresion});
    };
    DataSource2 = new TXOQDataSource(this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource2->SetTabla(Table2);
    DataSource2->AutoEdit = true;
    DataSource2->FOldStateChangeEvent = [this](TDataSource*) { AplicarEstadoLineas(); };

    DBGrid1 = new TRejillaLineasMargen(this, Cuerpo());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Haga doble click para seleccionar campos disponibles para la expresión"));
    // The formula is what the user reads and writes here: it gets the room.
    const struct {
        const char* campo;
        const char* titulo;
        int ancho;
    } columnas[] = {{"Linea", "Línea", 50}, {"Descripcion", "Descripción", 240}, {"Expresion", "Expresión", 380}};
    for (const auto& c : columnas) {
        TColumn* columna = DBGrid1->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.campo);
        columna->Title.Caption = QString::fromUtf8(c.titulo);
        columna->Width = c.ancho;
    }
    // The line number is given by NuevaLinea and is not typed. The indexes used here and in
    // NuevaLinea follow the order of the array above: 0 Linea, 1 Descripcion, 2 Expresion.
    DBGrid1->Columns[0]->ReadOnly = true;
    // The builder belongs to another part of the program: its button shows once that is in;
    // formulas can always be typed.
    if (TfOCLIMAUX::HayGeneradorExpresiones())
        DBGrid1->Columns[2]->ButtonStyle = cbsEllipsis;
    DBGrid1->OnEditButtonClick = [this](QObject* Sender) { ExpresionClick(Sender); };
    DBGrid1->SetDataSource(DataSource2);
    Cuerpo()->layout()->addWidget(DBGrid1);
    Table2->Loaded();
    DataSource2->Loaded();
}

QString TfOCLIMARG::CodigoActual() const
{
    TField* campo = Table1->Active() ? Table1->FindField(kCampoCodigoMargen) : nullptr;
    return campo ? TMaestrosOferta::TextoGuardado(campo->AsString()) : QString();
}

void TfOCLIMARG::RegistroCambiado()
{
    if (!Table1->Active() || !Table2->Active())
        return;
    // An empty MARGEN counts as having no template only while browsing. When the first template is
    // being entered, the code in its field is used, so with "A1" typed the range runs from A1 to
    // A1 and holds the lines of that code alone.
    const bool sinPlantilla = Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta;
    const QString codigo = sinPlantilla ? QString() : CodigoActual();
    Table2->SetRange({codigo}, {codigo});
}

QVariantMap TfOCLIMARG::ValoresNuevaFila() const
{
    // The first kind comes from the same list that fills EditTipo, so a new template starts with a
    // kind the drop-down list offers.
    return {{QStringLiteral("Tipo"), TMaestrosOferta::TiposMargen().first()}};
}

QString TfOCLIMARG::PreguntaEliminar() const
{
    return Textos.PreguntaEliminar;
}

// ---- state ----

void TfOCLIMARG::AplicarEstadoLineas()
{
    // The header's handler may itself change a state and raise this event again. The flag makes
    // such a nested call return at once instead of recursing.
    if (m_aplicandoEstado)
        return;
    m_aplicandoEstado = true;
    if (m_estadoCabecera)
        m_estadoCabecera(DataSource1);
    m_aplicandoEstado = false;
    // Only a line in edit or insert under a template at rest goes further. With the template in
    // Consulta and Table2 in dsEdit, the commands are set as for Edicion; with the template in
    // Insercion, what the header's handler set is left alone.
    if (!Table2 || !Table2->Active() || Table2->State() == dsBrowse || Estado() != TEstadoMaestro::Consulta)
        return;
    // A line being edited holds the commands as an edited template does.
    AplicarComandos(TEstadoMaestro::Edicion);
}

// ---- key ----

void TfOCLIMARG::EnfocarClave()
{
    EditCodigoMargen->setFocus(Qt::OtherFocusReason);
}

void TfOCLIMARG::AplicarEstadoClave(bool Editable)
{
    // Read-only and colour change together, so the key shows whether it takes input.
    EditCodigoMargen->SetReadOnly(!Editable);
    ColorClaveMargen(EditCodigoMargen, Editable);
}

bool TfOCLIMARG::ExisteClave(const QVariant& Valor)
{
    return Table1->Conexion() && Reglas().ExisteMargen(Valor.toString());
}

bool TfOCLIMARG::SalirCodigo()
{
    // The key is only checked while a template is being entered; in any other state the focus may
    // leave freely.
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    // The typed text has to reach the field first, because the check below reads the field and not
    // the edit.
    EditCodigoMargen->EscribirCampo();
    if (!SalirClave(Table1->FieldByName(CampoClave)->Value()))
        return Estado() != TEstadoMaestro::Insercion; // an abandoned template lets the focus go
    // Writing the code into its field raises none of the Table1 events that range the lines, so
    // the range is moved to the new code here.
    RegistroCambiado();
    return true;
}

// ---- lines ----

bool TfOCLIMARG::EntrarEnLineas()
{
    // With nothing being edited, there only has to be a template to own the lines. Otherwise the
    // outcome of saving decides, so a template that fails to save keeps its lines closed.
    if (Estado() == TEstadoMaestro::Consulta)
        return !Table1->IsEmpty();
    return GrabarDatos();
}

void TfOCLIMARG::NuevaLinea(TDataSet* DataSet)
{
    // The cursor starts on the description, since the number before it is already filled in.
    DBGrid1->SetSelectedIndex(1);
    DataSet->FieldByName(kCampoCodigoMargen)->SetValue(CodigoActual());
    DataSet->FieldByName(NombreCampoLinea)->SetValue(m_siguienteLinea);
    // The map is keyed by field name and holds values only when duplication is on and there was a
    // line to copy. It is empty otherwise, and the new line then gets just its code and number.
    for (auto it = m_lineaDuplicada.cbegin(); it != m_lineaDuplicada.cend(); ++it)
        DataSet->FieldByName(it.key())->SetValue(it.value());
}

bool TfOCLIMARG::GrabarLinea()
{
    return GrabarLineaMaestro(Table2, DBGrid1);
}

bool TfOCLIMARG::EliminarLineaMargen(Qt::KeyboardModifiers Modificadores)
{
    // The template must be at rest as well, so a line is not deleted while header changes are
    // pending. These checks come before the question, so the user is not asked about a deletion
    // that would be refused.
    if (!Table2->Active() || Table2->IsEmpty() ||
        !EliminacionLineaPermitida(EstadoMaestro(Table2->State()), Modificadores) ||
        Estado() != TEstadoMaestro::Consulta)
        return false;
    QString respuesta;
    if (MensajeConfirmacion(TextosComunes::PreguntaEliminarLinea, QStringLiteral("NO"), respuesta) !=
        QLatin1String("SI"))
        return false;
    bool eliminada = false;
    try {
        // Returning true marks the deletion as done. An exception from Delete and a false result
        // from EnTransaccion both end in the same message below, and the caller gets false.
        eliminada = EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [this] {
            Table2->Delete();
            return true;
        });
    } catch (const std::exception&) {
        eliminada = false;
    }
    if (!eliminada)
        MensajeAviso(TextosComunes::LineaNoEliminable);
    return eliminada;
}

QStringList TfOCLIMARG::VariablesExpresion() const
{
    // The kind is read from the field of the current row, so an unsaved change of kind already
    // changes the variables offered. Without an open table an empty kind is passed.
    TField* tipo = Table1->Active() ? Table1->FindField(QStringLiteral("Tipo")) : nullptr;
    return TMaestrosOferta::VariablesGenerador(tipo ? tipo->AsString() : QString());
}

void TfOCLIMARG::ExpresionClick(QObject*)
{
    // An empty grid is accepted only while a first line is being inserted, because in browse state
    // there is no row to take the formula.
    if (!Table2->Active() || !GeneradorExpresiones || (Table2->IsEmpty() && Table2->State() == dsBrowse))
        return;
    const QString expresion = GeneradorExpresiones(VariablesExpresion(), Table2->FieldByName(kCampoExpresion)->AsString());
    // An empty result means the builder was cancelled, so a formula cannot be cleared this way;
    // that is done by typing in the grid.
    if (expresion.trimmed().isEmpty())
        return;
    try {
        // Edit is called only from browse state, so a line already being edited or inserted keeps
        // its pending values. The formula is set but not posted; saving it is left to the user.
        if (Table2->State() == dsBrowse)
            Table2->Edit();
        Table2->FieldByName(kCampoExpresion)->SetValue(expresion);
    } catch (const std::exception&) {
        // A line that cannot be put into edit keeps its formula.
    }
}

// ---- commands ----

void TfOCLIMARG::pbConformeClick(QObject*)
{
    // A template that fails to save ends the command here, so the line is not stored under a
    // header that was refused.
    if (Estado() != TEstadoMaestro::Consulta && !GrabarDatos())
        return;
    GrabarLinea();
}

void TfOCLIMARG::pbCancelarClick(QObject*)
{
    // The line is cancelled first, so it is out of edit by the time the base class cancels the
    // template.
    if (Table2->Active() && Table2->State() != dsBrowse)
        Table2->Cancel();
    TfMaestro::pbCancelarClick();
}

void TfOCLIMARG::Eliminar1Click(QObject*)
{
    // A line in edit blocks deletion of the whole template until it is saved or cancelled.
    if (Table2->Active() && Table2->State() != dsBrowse)
        return;
    TfMaestro::Eliminar1Click();
}

bool TfOCLIMARG::EliminarDependientes()
{
    // The lines go in the deletion's transaction: a template never loses only some of them.
    return Table1->Conexion() && Reglas().EliminarLineas(CodigoActual());
}

void TfOCLIMARG::ListadoProgramable1Click(QObject*)
{
    if (!ModuloDatos || !ListadoProgramable1->Enabled())
        return;
    QString respuesta;
    // Only an answer of "SI" lists the lines; anything else, including the proposed "NO", lists
    // the templates.
    const bool detalle = MensajeConfirmacion(QStringLiteral("¿Desea listar datos de la tabla de Detalle?"),
                                             QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    ModuloDatos->ListadoProgramableTabla(detalle ? Table2->DataSet() : Table1->DataSet());
}
