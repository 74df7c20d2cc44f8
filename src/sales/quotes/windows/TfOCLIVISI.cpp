/*
 * Lets a user enter, browse and print customer visits one at a time, as a TfMaestro window over
 * the VISITA table. The constructor builds the edits bound to DataSource1 and hooks the events of
 * the dataset under Table1, and most later work runs from those hooks. A save passes through
 * AntesDePost, then FalloPost if the write is refused, or DespuesDePost once the row is written.
 * m_renumeraciones and m_filaFallida carry what happened between those steps: AntesDePost resets
 * both, and TratarFalloGrabacion uses the kept row to rebuild the screen. The check of codes and
 * the display of their names both work from kCodigosVisita.
 */
#include "sales/quotes/windows/TfOCLIVISI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/Visitas.h"
#include "sales/quotes/windows/TfOCLILVIS.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace
{
const QString kCampoNumeroVisita = QStringLiteral("NumeroVisita");
// Tries of a new visit whose number another workstation keeps taking.
constexpr int kMaximoRenumeracionesVisita = 100;

// What each checked code names: its table, the column shown beside it and the refusal.
struct TCodigoVisita {
    const char* campo;
    const char* tabla;
    const char* nombre;
    // Holds accented text in UTF-8, so it is read with fromUtf8; the other three are plain ASCII
    // and go through Latin-1.
    const char* noDefinido;
};
// MostrarNombres picks rows by position (0 customer, 1 agent, 2 analysis group), so a row moved or
// inserted here must be matched there. The table and column names are joined into SQL text as they
// stand, so they have to remain constants.
const TCodigoVisita kCodigosVisita[] = {
    {"CodigoCliente", "CLIENTE", "Nombre", "¡El Cliente no está definido!"},
    {"CodigoAgente", "AGENTE", "Nombre", "¡El Agente no está definido!"},
    {"GrupoAnalisis", "GRANALIS", "Descripcion", "¡El Grupo de Análisis no está definido!"},
};

// No code: nothing, blanks, or the 0 a new row's numbers start with.
bool CodigoVacio(const QVariant& Valor)
{
    // Trimming comes first, so " 0 " counts as no code just like "0" or blanks. The comparison is
    // on text: "00" is still a code and gets looked up.
    const QString texto = Valor.isNull() ? QString() : Valor.toString().trimmed();
    return texto.isEmpty() || texto == QLatin1String("0");
}

// The "Valoración" box: opening its list reads the values stored.
class TComboValoracion : public TDBComboBox
{
public:
    TComboValoracion(TfOCLIVISI* Ventana, QWidget* parent) : TDBComboBox(parent), m_ventana(Ventana) {}
    void showPopup() override
    {
        // The list has to be filled before the base class opens it, or the popup would show the
        // items of the previous opening.
        m_ventana->CargarValoraciones();
        TDBComboBox::showPopup();
    }

private:
    // The window that holds this combo; kept only to call back, not owned.
    TfOCLIVISI* m_ventana;
};
} // namespace

TfOCLIVISI::TfOCLIVISI(QWidget* parent)
    : TfMaestro(QStringLiteral("TfOCLIVISI"), QStringLiteral("VISITA"), kCampoNumeroVisita, TTipoClave::Entero9,
                parent)
    , m_ofertas(MDOfertas())
{
    Textos = {Titulo(),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ Este registro ya existe !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    IndiceBusqueda = 0;

    auto* rejilla = new QGridLayout(Cuerpo());
    const auto fila = [rejilla, this](const QString& Etiqueta, QWidget* Control, QWidget* Nombre = nullptr) {
        // Read once, before anything is added: the first addWidget on row n raises rowCount, so
        // asking again would put the control and its name on rows below their label.
        const int n = rejilla->rowCount();
        rejilla->addWidget(new QLabel(Etiqueta, Cuerpo()), n, 0);
        rejilla->addWidget(Control, n, 1);
        if (Nombre)
            rejilla->addWidget(Nombre, n, 2);
    };
    // Plain edits with no data source: MostrarNombres fills them by lookup, so they are read-only
    // and nothing typed could reach the row.
    const auto nombre = [this](const QString& Nombre) {
        auto* e = new QLineEdit(Cuerpo());
        e->setObjectName(Nombre);
        e->setReadOnly(true);
        return e;
    };
    EditNumeroVisita = EditCampo(kCampoNumeroVisita);
    fila(QStringLiteral("Número Visita"), EditNumeroVisita);
    EditCodigoCliente = EditCampo(QStringLiteral("CodigoCliente"));
    EditNombreCliente = nombre(QStringLiteral("EditNombreCliente"));
    fila(QStringLiteral("Cliente"), EditCodigoCliente, EditNombreCliente);
    EditPersonaContacto = MemoCampo(QStringLiteral("PersonaContacto"));
    fila(QStringLiteral("Persona Contacto"), EditPersonaContacto);
    EditMotivo = MemoCampo(QStringLiteral("Motivo"));
    fila(QStringLiteral("Motivo"), EditMotivo);
    EditResumen = MemoCampo(QStringLiteral("Resumen"));
    fila(QStringLiteral("Resumen"), EditResumen);
    EditObservaciones = MemoCampo(QStringLiteral("Observaciones"));
    fila(QStringLiteral("Observaciones"), EditObservaciones);
    EditGrupoAnalisis = EditCampo(QStringLiteral("GrupoAnalisis"));
    EditDescripcionGrAnalisis = nombre(QStringLiteral("EditDescripcionGrAnalisis"));
    fila(QStringLiteral("Grupo Análisis"), EditGrupoAnalisis, EditDescripcionGrAnalisis);
    EditFecha = new TDBDateEdit(Cuerpo());
    EditFecha->SetName(QStringLiteral("EditFecha"));
    EditFecha->SetDataSource(DataSource1);
    EditFecha->SetDataField(QStringLiteral("Fecha"));
    fila(QStringLiteral("Fecha"), EditFecha);
    EditCodigoAgente = EditCampo(QStringLiteral("CodigoAgente"));
    EditNombreAgente = nombre(QStringLiteral("EditNombreAgente"));
    fila(QStringLiteral("Agente"), EditCodigoAgente, EditNombreAgente);
    EditFechaUltimaModificacion = new TDBDateEdit(Cuerpo());
    EditFechaUltimaModificacion->SetName(QStringLiteral("EditFechaUltimaModificacion"));
    EditFechaUltimaModificacion->SetDataSource(DataSource1);
    EditFechaUltimaModificacion->SetDataField(QStringLiteral("FechaUltimaModificacion"));
    // Read-only because AntesDePost stamps this date on every save.
    EditFechaUltimaModificacion->SetReadOnly(true);
    fila(QStringLiteral("Fecha Última Modificación"), EditFechaUltimaModificacion);
    EditValoracion = new TComboValoracion(this, Cuerpo());
    EditValoracion->SetName(QStringLiteral("EditValoracion"));
    // The drop-down style keeps the text editable, so a value not yet in the list can be typed.
    EditValoracion->SetStyle(csDropDown);
    EditValoracion->SetDataSource(DataSource1);
    EditValoracion->SetDataField(QStringLiteral("Valoracion"));
    fila(QStringLiteral("Valoración"), EditValoracion);

    pbImprimir = new TButton(PanelNavegador, QStringLiteral("Imprimir"));
    pbImprimir->setObjectName(QStringLiteral("pbImprimir"));
    pbImprimir->setToolTip(QStringLiteral("Imprimir el informe"));
    FijarAlign(pbImprimir, alLeft);
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });

    EditNumeroVisita->OnExit = [this](QObject*) { SalirNumeroVisita(); };
    const QPair<TDBEdit*, const char*> codigos[] = {
        {EditCodigoCliente, "CLIENTE"}, {EditCodigoAgente, "AGENTE"}, {EditGrupoAnalisis, "GRANALIS"}};
    for (const auto& [edit, tabla] : codigos) {
        // Copied by value into the handlers below, which outlive both the loop and the local array
        // codigos.
        TDBEdit* control = edit;
        control->OnExit = [this, control](QObject*) {
            // The focus change that raised this exit is still under way, so the return to the edit
            // waits for the event loop. With the control as the timer's context, the call is
            // dropped if the control is destroyed first.
            if (!ComprobarCampos(control->DataField()))
                QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
            // Runs whether the check passed or not: an unknown code blanks its name instead of
            // leaving the earlier one beside it.
            MostrarNombres();
        };
        const QString t = QString::fromLatin1(tabla);
        control->OnDblClick = [this, control, t](QObject*) { BuscarCodigo(control, t); };
    }

    // Duplication copies the remembered visit; the new one is still dated today.
    auto nueva = Table1->OnNewRecord;
    // Any handler already set runs first, so the date written here wins over one it may have
    // copied.
    Table1->OnNewRecord = [this, nueva](TDataSet* ds) {
        if (nueva)
            nueva(ds);
        ds->FieldByName(QStringLiteral("Fecha"))->SetValue(InicioDia(Reloj::Hoy()));
    };
    auto antes = Table1->DataSet()->BeforePost;
    // Chained like the handler above: the earlier one runs first, then the fields this window
    // derives are written over its result.
    Table1->DataSet()->BeforePost = [this, antes](TDataSet* ds) {
        if (antes)
            antes(ds);
        AntesDePost(ds);
    };
    auto despues = Table1->DataSet()->AfterPost;
    // The earlier handler runs before DespuesDePost, which may throw; in the other order a throw
    // would skip it.
    Table1->DataSet()->AfterPost = [this, despues](TDataSet* ds) {
        if (despues)
            despues(ds);
        DespuesDePost(ds);
    };
    Table1->DataSet()->OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& a) { FalloPost(ds, e, a); };
    // Moving, cancelling and inserting each change the row shown without leaving a code edit, so
    // the names have to be looked up again from here.
    for (auto* evento : {&Table1->DataSet()->AfterScroll, &Table1->DataSet()->AfterCancel,
                         &Table1->DataSet()->AfterInsert})
        *evento = [this](TDataSet*) { MostrarNombres(); };
    // Comes after all the hooks are in place, so events raised while starting already find them.
    // The names are then filled once by hand, whether or not an event did it.
    Iniciar();
    MostrarNombres();
}

// Clears handlers that capture this and reach its edits. The base class is torn down after this
// body, and a dataset event raised at that point would otherwise run on a window already partly
// destroyed.
TfOCLIVISI::~TfOCLIVISI()
{
    Table1->DataSet()->OnPostError = nullptr;
    Table1->DataSet()->AfterScroll = nullptr;
    Table1->DataSet()->AfterCancel = nullptr;
    Table1->DataSet()->AfterInsert = nullptr;
}

// Builds an edit bound to one field and names it after that field: "CodigoCliente" gives
// "EditCodigoCliente". The body widget passed as parent owns it. The field name set here is also
// what the exit handlers read back through DataField to choose the check.
TDBEdit* TfOCLIVISI::EditCampo(const QString& Campo)
{
    auto* e = new TDBEdit(Cuerpo());
    e->SetName(QStringLiteral("Edit") + Campo);
    e->SetDataSource(DataSource1);
    e->SetDataField(Campo);
    return e;
}

// The multi-line counterpart of EditCampo, with the same naming and ownership; the height is
// capped so that four memos leave room for the other rows.
TDBMemo* TfOCLIVISI::MemoCampo(const QString& Campo)
{
    auto* m = new TDBMemo(Cuerpo());
    m->SetName(QStringLiteral("Edit") + Campo);
    m->SetDataSource(DataSource1);
    m->SetDataField(Campo);
    m->setMaximumHeight(60);
    return m;
}

void TfOCLIVISI::EnfocarClave()
{
    EditNumeroVisita->setFocus(Qt::OtherFocusReason);
}

void TfOCLIVISI::AplicarEstadoClave(bool Editable)
{
    EditNumeroVisita->SetReadOnly(!Editable);
    QPalette paleta = EditNumeroVisita->palette();
    // Both colours come from the application's palette rather than the edit's own, which this
    // method changes; otherwise the normal background could not be recovered when the key becomes
    // editable again.
    paleta.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    EditNumeroVisita->setPalette(paleta);
}

bool TfOCLIVISI::SalirNumeroVisita()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return true;
    // SalirClave may itself change the state, which is why the state is asked again below: focus
    // goes back to the key only if a visit is still being entered or edited.
    const bool seguir = SalirClave(Table1->FieldByName(CampoClave)->Value());
    if (!seguir && Estado() != TEstadoMaestro::Consulta)
        QTimer::singleShot(0, EditNumeroVisita, [this] { EditNumeroVisita->setFocus(Qt::OtherFocusReason); });
    return seguir;
}

bool TfOCLIVISI::ComprobarCampos(const QString& Campo)
{
    // Focus on pbCancelar means the entry is being given up, so no warning is shown about codes
    // about to be discarded. While only consulting there is nothing to check.
    if (Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar)
        return true;
    TSqlConnection* conexion = Table1->Conexion();
    bool correcto = true;
    for (const TCodigoVisita& c : kCodigosVisita) {
        const QString campo = QString::fromLatin1(c.campo);
        // A field name restricts the loop to its own row; an empty one lets all three through.
        if (!Campo.isEmpty() && Campo != campo)
            continue;
        const QVariant valor = Table1->FieldByName(campo)->Value();
        // Blank codes are optional and pass. Without a connection nothing can be checked, and the
        // field passes too.
        if (CodigoVacio(valor) || !conexion)
            continue;
        // The table's name comes from the list above, never from what was typed.
        const TSqlResult r = conexion->Execute(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.tabla) +
                                                   QStringLiteral(" WHERE Codigo = ?"),
                                               {valor});
        // A query that fails counts as an undefined code, so the field is refused. For example,
        // customer 57 with no row in CLIENTE gives a count of 0: its message is shown and the
        // result turns false, but the loop goes on to the remaining codes.
        if (!r.ok || r.rows.isEmpty() || r.rows[0].value(0).toLongLong() == 0) {
            MensajeAviso(QString::fromUtf8(c.noDefinido));
            correcto = false;
        }
    }
    return correcto;
}

bool TfOCLIVISI::ComprobarFila()
{
    return ComprobarCampos();
}

void TfOCLIVISI::MostrarNombres()
{
    const QPair<QLineEdit*, int> nombres[] = {{EditNombreCliente, 0}, {EditNombreAgente, 1},
                                              {EditDescripcionGrAnalisis, 2}};
    // The pointer doubles as the sign that there is a row to read. When the table is closed or
    // empty it is null, each value below is then a null QVariant, CodigoVacio is true for it, and
    // the null connection is never used.
    TSqlConnection* conexion = Table1->Active() && !Table1->IsEmpty() ? Table1->Conexion() : nullptr;
    for (const auto& [edit, i] : nombres) {
        const TCodigoVisita& c = kCodigosVisita[i];
        const QVariant valor = conexion ? Table1->FieldByName(QString::fromLatin1(c.campo))->Value() : QVariant();
        QString texto;
        if (!CodigoVacio(valor)) {
            const TSqlResult r = conexion->Execute(QStringLiteral("SELECT ") + QLatin1String(c.nombre) +
                                                       QStringLiteral(" FROM ") + QLatin1String(c.tabla) +
                                                       QStringLiteral(" WHERE Codigo = ?"),
                                                   {valor});
            if (r.ok && !r.rows.isEmpty())
                texto = r.rows[0].value(0).toString();
        }
        // Written on every pass, with empty text when the code is blank, unknown or its query
        // failed, so the name of the previous visit does not linger.
        edit->setText(texto);
    }
}

void TfOCLIVISI::BuscarCodigo(TDBEdit* Edit, const QString& Tabla)
{
    // The choice needs a row in edit state to be written to, so a visit only being consulted is
    // put into edit before the search opens.
    if (Estado() == TEstadoMaestro::Consulta) {
        try {
            Table1->Edit();
        } catch (const std::exception&) {
            // Not editable now: the search still shows the table.
        }
    }
    const QVariant r = BuscarRegistro(Tabla, 0);
    // Still consulting at this point means Edit failed above: the search was shown, but its choice
    // is dropped. A null result means nothing was chosen.
    if (r.isNull() || Estado() == TEstadoMaestro::Consulta)
        return;
    // A search may answer with a list of values; the first is taken as the code, and a single
    // value is used as it is.
    const QVariant clave = r.typeId() == QMetaType::QVariantList ? r.toList().value(0) : r;
    Table1->FieldByName(Edit->DataField())->SetValue(clave);
    // The value was set by code, not typed and left, so no exit handler has refreshed the name.
    MostrarNombres();
}

void TfOCLIVISI::CargarValoraciones()
{
    if (!ModuloDatos)
        return;
    // Replacing the items can disturb the text in the box, so it is kept here and put back
    // afterwards.
    const QString actual = EditValoracion->Text();
    QStringList valores =
        ModuloDatos->ListaParaComboBox(QStringLiteral("VISITA"), QStringLiteral("Valoracion")).split(kCRLF);
    // Splitting an empty text still yields one empty string, so without this a table with no
    // values would offer a blank line.
    valores.removeAll(QString());
    // Refilling must not pass for a change made by the user. The previous blocking state is kept
    // and restored, so a caller that had already blocked the signals is not unblocked.
    const bool bloqueado = EditValoracion->blockSignals(true);
    EditValoracion->SetItems(valores);
    EditValoracion->setEditText(actual);
    EditValoracion->blockSignals(bloqueado);
}

// ---- saving ----

void TfOCLIVISI::AntesDePost(TDataSet* DataSet)
{
    // Both belong to one save: a count or a row left from an earlier save would cut the retries
    // short or make TratarFalloGrabacion restore the wrong visit.
    m_renumeraciones = 0;
    m_filaFallida.clear();
    // The visit refers to its customer by table name plus key as text: customer 57 is stored as
    // "CLIENTE" and "57". Derived on every save, so the pair follows a changed CodigoCliente; no
    // customer gives an empty key.
    DataSet->FieldByName(QStringLiteral("FKeyNombreTabla"))->SetValue(QStringLiteral("CLIENTE"));
    TField* cliente = DataSet->FieldByName(QStringLiteral("CodigoCliente"));
    DataSet->FieldByName(QStringLiteral("FKeyClaveRegistro"))->SetValue(cliente->IsNull() ? QString() : cliente->AsString());
    DataSet->FieldByName(QStringLiteral("FechaUltimaModificacion"))->SetValue(InicioDia(Reloj::Hoy()));
}

// A number another workstation took since the new visit was numbered: the next free one.
void TfOCLIVISI::FalloPost(TDataSet* DataSet, EDatabaseError& Error, TDataAction& Accion)
{
    // Only a new row refused for a duplicate key is renumbered; an existing visit keeps its
    // number. In the other cases, and once the limit is reached, Accion is left as it came and no
    // retry is asked for.
    if (DataSet->State() != dsInsert || Error.Category() != TSqlErrorCategory::DuplicateKey ||
        m_renumeraciones >= kMaximoRenumeracionesVisita || !ModuloDatos)
        return;
    TField* numero = DataSet->FieldByName(kCampoNumeroVisita);
    // Adding 1 makes each try differ from the last even if the counter has not moved. With 120
    // taken, a counter of 124 gives 124, while a counter of 120 gives 121.
    numero->SetValue(std::max<qint64>(numero->AsLargeInt() + 1, ModuloDatos->ContadorLinea(NombreTabla(), 1)));
    ++m_renumeraciones;
    Accion = daRetry;
}

// Inside the save's transaction: a customer whose planned date cannot be written fails the
// save, and the visit goes back with it.
void TfOCLIVISI::DespuesDePost(TDataSet* DataSet)
{
    // Without the quotes module there is no planned date to write, and the visit is saved alone.
    if (!m_ofertas)
        return;
    const TSqlResult r =
        GrabarProximaVisita(*m_ofertas, DataSet->FieldByName(QStringLiteral("CodigoCliente"))->AsLargeInt(), Reloj::Hoy());
    if (!r.ok) {
        // Kept before the throw, while the posted row is still current. Only stored fields are
        // copied, since calculated and lookup fields could not be written back.
        for (int i = 0; i < DataSet->FieldCount(); ++i)
            if (DataSet->Fields(i)->FieldKind() == fkData)
                m_filaFallida.insert(DataSet->Fields(i)->FieldName(), DataSet->Fields(i)->Value());
        // The exception is what makes the save fail; the original category travels with it.
        throw EDatabaseError(r.error, r.category);
    }
    if (m_renumeraciones > 0) {
        // Read now and captured by value, because the dataset may be on another row by the time
        // the message is shown.
        const QString numero = DataSet->FieldByName(kCampoNumeroVisita)->AsString();
        // Said once the save is over, never while its transaction is open.
        QTimer::singleShot(0, this, [numero] {
            MensajeInformacion(QStringLiteral("El Numero Visita ha sido reasignado con el número ") + numero);
        });
    }
}

// Explains a failed save and returns true when it has done so; false leaves the error to the
// caller. A non-empty m_filaFallida tells a failure after the row was posted from a refusal of the
// row itself. Error may be another kind of exception, in which case db is null and the reason is
// left blank.
bool TfOCLIVISI::TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error)
{
    const auto* db = dynamic_cast<const EDatabaseError*>(Error);
    if (!m_filaFallida.isEmpty()) {
        // The visit was posted before the customer failed: the table reads again what the
        // database holds, and the visit comes back as it was typed.
        const QVariantMap fila = m_filaFallida;
        m_filaFallida.clear();
        Table1->Refresh();
        // Estado here is the parameter, the state when the save failed; it hides the method of
        // that name, hence this->Estado() below. A new visit is inserted again, an existing one
        // found by its key and edited.
        if (Estado == TEstadoMaestro::Insercion)
            Table1->Insert();
        else if (Table1->FindKey({fila.value(CampoClave)}))
            Table1->Edit();
        // If the visit could not be reopened, nothing is written and only the message appears.
        // Otherwise the kept values overwrite whatever the insert filled in, including its number
        // and date.
        if (this->Estado() != TEstadoMaestro::Consulta)
            for (auto it = fila.cbegin(); it != fila.cend(); ++it)
                Table1->FieldByName(it.key())->SetValue(it.value());
        MensajeAviso(QStringLiteral("¡La visita no ha sido grabada! No ha sido posible actualizar la Fecha Próxima "
                                    "Visita del Cliente. Motivo: ") +
                     (db ? db->Message() : QString()));
        return true;
    }
    if (db && db->Category() == TSqlErrorCategory::DuplicateKey && Estado == TEstadoMaestro::Insercion) {
        // Still taken after the tries: the visit stays as typed.
        MensajeAviso(Textos.FalloConforme);
        return true;
    }
    return false;
}

// ---- navigation and print ----

bool TfOCLIVISI::GrabarAntesDeMover()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return true;
    // A refused save stops the move, so the user stays on the visit that needs correcting.
    if (!GrabarDatos())
        return false;
    // A save of a new visit starts the next one, which moving gives up.
    if (Estado() != TEstadoMaestro::Consulta)
        Table1->Cancel();
    return true;
}

// The four navigation buttons share this pattern: the base class moves only after
// GrabarAntesDeMover has agreed.
void TfOCLIVISI::pbPrimeroClick(QObject* Sender)
{
    if (GrabarAntesDeMover())
        TfMaestro::pbPrimeroClick(Sender);
}

void TfOCLIVISI::pbAnteriorClick(QObject* Sender)
{
    if (GrabarAntesDeMover())
        TfMaestro::pbAnteriorClick(Sender);
}

void TfOCLIVISI::pbSiguienteClick(QObject* Sender)
{
    if (GrabarAntesDeMover())
        TfMaestro::pbSiguienteClick(Sender);
}

void TfOCLIVISI::pbUltimoClick(QObject* Sender)
{
    if (GrabarAntesDeMover())
        TfMaestro::pbUltimoClick(Sender);
}

void TfOCLIVISI::pbImprimirClick(QObject*)
{
    // With no visit on screen there is no key to hand to the list.
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    TfOCLILVIS::AbrirConPreset(TPresetListadoVisitas::DeVisita(Table1->FieldByName(CampoClave)->AsLargeInt()));
}
