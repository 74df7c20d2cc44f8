/*
 * Keeps one row per record, found by table name and key, that tells which operator registered,
 * carried out and approved it, and when. Construction does most of the work: it builds the
 * controls, opens the tables, reads from the configuration which fields are requested, posts the
 * registration stamp, and only then prepares the row for editing if other fields are requested.
 * The buttons change that row in memory; saving validates it and posts it. The carried-out and
 * approved halves share the same methods, each called with a TPareja naming its fields, edit,
 * operator list and warning. An operator code of 0 means none assigned.
 */
#include "core/dialogs/TfGENERESP.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace
{

// These texts serve as column names of the responsibility row, as field names in the configuration
// memo and as names of the edits, so all three uses must stay equal.
const QString kRegistradoPor = QStringLiteral("RegistradoPor");
const QString kFechaRegistro = QStringLiteral("FechaRegistro");
const QString kRealizadoPor = QStringLiteral("RealizadoPor");
const QString kFechaRealizacion = QStringLiteral("FechaRealizacion");
const QString kAprobadoPor = QStringLiteral("AprobadoPor");
const QString kFechaAprobacion = QStringLiteral("FechaAprobacion");

// Midnight of the current day: the stamps carry a date without a time.
QDateTime Hoy()
{
    return QDateTime(Reloj::Hoy(), QTime(0, 0));
}

// The elements of a "," list up to its first empty one.
QStringList ElementosLista(const QString& Lista)
{
    // A gap ends the list: "3,,7" yields only "3".
    QStringList elementos;
    for (int i = 0;; ++i) {
        const QString e = ExtraerElemento(i, Lista, QStringLiteral(","));
        if (e.isEmpty())
            return elementos;
        elementos << e;
    }
}

// Read-only data edits look inactive and are skipped by Tab; requested ones are normal.
void AspectoEdit(TDBEdit* Edit, bool Editable)
{
    Edit->SetReadOnly(!Editable);
    Edit->setFocusPolicy(Editable ? Qt::StrongFocus : Qt::NoFocus);
    QPalette paleta = Edit->palette();
    // The colours are taken from the application palette, not from the edit's present one, so the
    // function can be applied again: ConstruirControles makes the edits inactive and
    // LeerConfiguracion later reactivates the requested ones.
    const QPalette estandar = QApplication::palette(Edit);
    paleta.setColor(QPalette::Base,
                    Editable ? estandar.color(QPalette::Base) : estandar.color(QPalette::Window));
    paleta.setColor(QPalette::Text, Editable ? estandar.color(QPalette::WindowText)
                                             : estandar.color(QPalette::Disabled, QPalette::Text));
    Edit->setPalette(paleta);
}

// The operators of the filter offered as a list ("code - name"); the chosen one's code.
std::optional<int> ElegirOperario(const QString& Filtro)
{
    // The result is empty when there is no data module, when the query answers with an error text
    // or when the user's choice does not start with a number.
    if (!ModuloDatos)
        return std::nullopt;
    QString sentencia = QStringLiteral("SELECT Codigo, Nombre FROM OPERARIO");
    if (!Filtro.isEmpty())
        sentencia += QStringLiteral(" WHERE ") + Filtro;
    sentencia += QStringLiteral(" ORDER BY Codigo");
    const QString filas = ModuloDatos->EjecutarSentenciaSQL(sentencia, QStringLiteral("Database"));
    if (filas.startsWith(QLatin1String("Error")))
        return std::nullopt;
    QStringList opciones;
    // The query result is text with one row per line and "|" between columns: "7|Ana" is offered
    // as "7 - Ana". Taking everything from the second section on keeps a name whole even if it
    // contains a "|".
    for (const QString& linea : filas.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        opciones << linea.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" - ") +
                        linea.section(QLatin1Char('|'), 1);
    const QString elegida = SeleccionOpciones(
        QStringLiteral("Titulo=Operarios\r\nOpciones=AccionCancelarON"), opciones.join("\r\n"));
    bool numero = false;
    // The code is read back from the chosen text, "7 - Ana" giving 7. An empty answer fails the
    // conversion and so counts as no choice.
    const int codigo = elegida.section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&numero);
    return numero ? std::optional<int>(codigo) : std::nullopt;
}

} // namespace

// The table name and key are already read by Preparar, so they must be set before the form is
// constructed; changing them afterwards would not affect the row stamped or the one being edited.
TfGENERESP::TfGENERESP(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENERESP"));
    SetCaption(QStringLiteral("Responsabilidad Documental"));
    setWindowFlag(Qt::Dialog);
    ConstruirControles();
    Preparar();
    DoCreate();
}

TfGENERESP::~TfGENERESP() = default;

void TfGENERESP::ConstruirControles()
{
    // The operators open first: the names of the responsibility rows are read from them.
    Operario = new TXOQTable(this);
    Operario->SetName(QStringLiteral("Operario"));
    Operario->SetTableName(QStringLiteral("dbo.OPERARIO"));
    Table1 = new TXOQTable(this);
    Table1->SetName(QStringLiteral("Table1"));
    Table1->SetTableName(QStringLiteral("dbo.RESPDOC"));
    // The names are not stored in the responsibility row: they are calculated fields that
    // CalcularNombres fills from the operator codes.
    for (const char* nombre : {"NombreRealizadoPor", "NombreAprobadoPor", "NombreRegistradoPor"})
        Table1->DataSet()->AddField(QString::fromLatin1(nombre), ftString, 40, fkCalculated);
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularNombres(ds); };
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetTabla(Table1);

    // Builds one panel: title, operator edit and date edit, plus the two buttons where wanted. The
    // edit takes the name of the code field but shows the calculated name field, so
    // LeerConfiguracion can find it by the configured field while the user reads a name instead of
    // a number.
    auto panel = [this](const QString& nombre, const QString& titulo, TDBEdit*& edit,
                        const QString& campoEdit, const QString& campoNombre, TDBDateEdit*& fecha,
                        const QString& campoFecha, TBitBtn** asignar, TBitBtn** cancelar) {
        auto* p = new TPanel(this);
        p->SetName(nombre);
        auto* contenido = new QWidget(p);
        FijarAlign(contenido, alClient);
        auto* rejilla = new QGridLayout(contenido);
        rejilla->addWidget(new TLabel(contenido, titulo), 0, 0);
        rejilla->addWidget(new TLabel(contenido, QStringLiteral("Fecha")), 0, 1);
        edit = new TDBEdit(contenido);
        edit->SetName(campoEdit);
        edit->SetDataSource(DataSource1);
        edit->SetDataField(campoNombre);
        fecha = new TDBDateEdit(contenido);
        fecha->SetName(campoFecha);
        fecha->SetDataSource(DataSource1);
        fecha->SetDataField(campoFecha);
        // Both edits start inactive; only those the configuration requests are made editable
        // later.
        AspectoEdit(edit, false);
        AspectoEdit(fecha, false);
        rejilla->addWidget(edit, 1, 0);
        rejilla->addWidget(fecha, 1, 1);
        // The two button pointers go together: either both are given or both are null, since only
        // the first is tested.
        if (asignar) {
            *asignar = new TBitBtn(contenido, QStringLiteral("+"));
            (*asignar)->SetName(QStringLiteral("pbAsignar_") + campoEdit);
            (*asignar)->setToolTip(QStringLiteral("Asignar el Operario/Fecha"));
            *cancelar = new TBitBtn(contenido, QStringLiteral("-"));
            (*cancelar)->SetName(QStringLiteral("pbCancelar_") + campoEdit);
            (*cancelar)->setToolTip(QStringLiteral("Desasignar el Operario/Fecha"));
            rejilla->addWidget(*asignar, 1, 2);
            rejilla->addWidget(*cancelar, 1, 3);
        }
        return p;
    };
    // No buttons here: the registration pair is filled by EstamparRegistro, not by the user.
    PanelRegistradoPor = panel(QStringLiteral("PanelRegistradoPor"),
                               QStringLiteral("Registrado Por (última modificación)"),
                               RegistradoPor, kRegistradoPor, QStringLiteral("NombreRegistradoPor"),
                               FechaRegistro, kFechaRegistro, nullptr, nullptr);
    PanelRealizadoPor =
        panel(QStringLiteral("PanelRealizadoPor"), QStringLiteral("Realizado Por"), RealizadoPor,
              kRealizadoPor, QStringLiteral("NombreRealizadoPor"), FechaRealizacion,
              kFechaRealizacion, &pbAsignar_RealizadoPor, &pbCancelar_RealizadoPor);
    PanelAprobadoPor =
        panel(QStringLiteral("PanelAprobadoPor"), QStringLiteral("Aprobado Por"), AprobadoPor,
              kAprobadoPor, QStringLiteral("NombreAprobadoPor"), FechaAprobacion, kFechaAprobacion,
              &pbAsignar_AprobadoPor, &pbCancelar_AprobadoPor);

    pbGrabar = new TBitBtn(this, QStringLiteral("&Grabar"));
    pbGrabar->SetName(QStringLiteral("pbGrabar"));
    pbGrabar->setToolTip(QStringLiteral("Grabar los datos en el registro"));
    pbCancelar = new TBitBtn(this, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin grabar los datos en el registro"));
    pbCancelar->Cancel = true;

    connect(pbAsignar_RealizadoPor, &QPushButton::clicked, this,
            [this] { pbAsignar_RealizadoPorClick(pbAsignar_RealizadoPor); });
    connect(pbCancelar_RealizadoPor, &QPushButton::clicked, this,
            [this] { pbCancelar_RealizadoPorClick(pbCancelar_RealizadoPor); });
    connect(pbAsignar_AprobadoPor, &QPushButton::clicked, this,
            [this] { pbAsignar_AprobadoPorClick(pbAsignar_AprobadoPor); });
    connect(pbCancelar_AprobadoPor, &QPushButton::clicked, this,
            [this] { pbCancelar_AprobadoPorClick(pbCancelar_AprobadoPor); });
    connect(pbGrabar, &QPushButton::clicked, this, [this] { pbGrabarClick(pbGrabar); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(pbCancelar); });

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbGrabar);
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PanelRegistradoPor);
    principal->addWidget(PanelRealizadoPor);
    principal->addWidget(PanelAprobadoPor);
    principal->addLayout(botones);
}

// The list is passed by address, so the pair sees what LeerConfiguracion has stored there. The
// edit pointer is copied, so the pair is only complete once ConstruirControles has run.
TfGENERESP::TPareja TfGENERESP::Realizado()
{
    return {kRealizadoPor, kFechaRealizacion, RealizadoPor, &OperariosPorDefectoRealizadoPor,
            QStringLiteral("¡El Operario de Realizado Por no está autorizado!")};
}

TfGENERESP::TPareja TfGENERESP::Aprobado()
{
    return {kAprobadoPor, kFechaAprobacion, AprobadoPor, &OperariosPorDefectoAprobadoPor,
            QStringLiteral("¡El Operario de Aprobado Por no está autorizado!")};
}

// The order matters: the table name is normalised before it is used as a search key, the tables
// are opened before their fields are linked, and the configuration is read before anything asks
// whether a field is requested.
void TfGENERESP::Preparar()
{
    SetFormDimensionStd(this, QStringLiteral("Design,NoSizeable"));
    adjustSize();
    // Reopens where the last form was hidden; the first time it is centred on the primary screen's
    // available area.
    if (s_posicion) {
        move(*s_posicion);
    } else if (QScreen* pantalla = QApplication::primaryScreen()) {
        move(pantalla->availableGeometry().center() - rect().center());
    }
    NombreTabla = NombreTablaOriginal(NombreTabla);
    AbrirTablas();
    EnlazarNombres();
    LeerConfiguracion();
    // All panels are off during the stamp. Afterwards a panel is enabled if its operator or its
    // date is requested; the registration panel stays disabled.
    PanelRegistradoPor->setEnabled(false);
    PanelRealizadoPor->setEnabled(false);
    PanelAprobadoPor->setEnabled(false);
    m_registroNuevo = false;
    // This posts to the table during construction, so the stamp is saved even if the user never
    // sees the form or cancels it.
    EstamparRegistro();
    PanelRealizadoPor->setEnabled(Solicitado(kRealizadoPor) || Solicitado(kFechaRealizacion));
    PanelAprobadoPor->setEnabled(Solicitado(kAprobadoPor) || Solicitado(kFechaAprobacion));
    // The registration pair alone needs no user input. With "RegistradoPor" and "FechaRegistro"
    // requested the flag is left as it was; adding "AprobadoPor" sets it and the row is opened for
    // editing.
    for (const QString& campo : ListaCamposSolicitados)
        if (campo != kRegistradoPor && campo != kFechaRegistro)
            MostrarResponsabilidadDocumental = true;
    if (MostrarResponsabilidadDocumental)
        PrepararEdicion();
    OnShow = [this](QObject*) {
        if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
            fGENEINIC->SetInternacionalizacion(this);
    };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
}

void TfGENERESP::AbrirTablas()
{
    // Without the main form nothing is opened here, which is why EnlazarNombres,
    // LocalizarResponsabilidad and Codigo test whether the table is active.
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
}

// A code changed while editing recalculates the names; their edits are told so.
void TfGENERESP::EnlazarNombres()
{
    if (!Table1->Active())
        return;
    TDataSet* ds = Table1->DataSet();
    for (const QString& campo : {kRealizadoPor, kAprobadoPor, kRegistradoPor}) {
        // Each code field is paired with its calculated one by prefix: "AprobadoPor" with
        // "NombreAprobadoPor". The handler keeps plain pointers to the data set and the name
        // field, so it is valid only while both exist.
        TField* codigo = ds->FindField(campo);
        TField* nombre = ds->FindField(QStringLiteral("Nombre") + campo);
        if (codigo && nombre)
            codigo->OnChange = [ds, nombre](TField*) { ds->DataEvent(deFieldChange, nombre); };
    }
}

void TfGENERESP::LeerConfiguracion()
{
    QString memo;
    if (ModuloDatos) {
        // The memo is looked up by table name. If no row comes back, value(0) is an empty variant,
        // the memo is empty and no field is requested.
        const QVariantList fila =
            ModuloDatos
                ->MirarRegistroSinTabla(QStringLiteral("CONFRESP"), NombreTabla,
                                        QStringLiteral("CamposSolicitados"))
                .toList();
        memo = fila.value(0).toString();
    }
    // Each line is a field name, optionally followed by ":" and the operators allowed.
    // "AprobadoPor:3,7" requests the field and limits it to operators 3 and 7; plain "AprobadoPor"
    // leaves the list empty, which means no restriction. Lines without a field name are skipped.
    for (const QVariant& linea : MemoAArrayVariant(memo)) {
        const QString texto = linea.toString();
        const QString campo = texto.section(QLatin1Char(':'), 0, 0);
        if (campo.isEmpty())
            continue;
        ListaCamposSolicitados << campo;
        if (campo == kRealizadoPor)
            OperariosPorDefectoRealizadoPor = texto.section(QLatin1Char(':'), 1);
        else if (campo == kAprobadoPor)
            OperariosPorDefectoAprobadoPor = texto.section(QLatin1Char(':'), 1);
    }
    // Date edits are found too, as they also derive from TDBEdit. A configured name with no edit
    // is ignored here but stays in the requested list.
    for (const QString& campo : ListaCamposSolicitados)
        if (auto* edit = findChild<TDBEdit*>(campo))
            AspectoEdit(edit, true);
}

bool TfGENERESP::Solicitado(const QString& Campo) const
{
    return ListaCamposSolicitados.contains(Campo);
}

bool TfGENERESP::EnEdicion() const
{
    return Table1->State() == dsEdit || Table1->State() == dsInsert;
}

// A closed table or a missing field gives 0, the same as no operator assigned.
int TfGENERESP::Codigo(const QString& Campo) const
{
    const TField* campo = Table1->Active() ? Table1->FindField(Campo) : nullptr;
    return campo ? campo->AsInteger() : 0;
}

// The row must already accept changes: callers have just called Edit or Append, or have checked
// EnEdicion.
void TfGENERESP::AsignarValor(const QString& Campo, const QVariant& Valor)
{
    Table1->FieldByName(Campo)->SetValue(Valor);
}

// Finds the operator linked to the active user. A closed table, a user without an operator and a
// failed search all give an empty result, so callers need no error handling. The search moves the
// cursor of Operario, which CalcularNombres moves as well.
std::optional<int> TfGENERESP::OperarioUsuario()
{
    try {
        if (Operario->Active() &&
            Operario->Locate(QStringLiteral("CodigoUsuario"), CodigoUsuarioActivo))
            return Operario->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool TfGENERESP::LocalizarResponsabilidad(const QString& Tabla, const QString& Clave)
{
    if (!Table1->Active())
        return false;
    // A key may have been stored with a trailing "|": "125" is tried first, then "125|". On
    // success Table1 is left on the row found, and the callers edit it there.
    return Table1->FindKey({Tabla, Clave}) || Table1->FindKey({Tabla, Clave + QLatin1Char('|')});
}

// The registration pair is stamped on every post; a failure leaves the row as it was.
void TfGENERESP::EstamparRegistro()
{
    if (!Solicitado(kRegistradoPor) && !Solicitado(kFechaRegistro))
        return;
    try {
        const bool existe = LocalizarResponsabilidad(NombreTabla, ClaveTabla);
        if (existe)
            Table1->Edit();
        else
            Table1->Append();
        // The key is written on existing rows too, so one found as "125|" is saved as "125".
        AsignarValor(QStringLiteral("NombreTabla"), NombreTabla);
        AsignarValor(QStringLiteral("ClaveTabla"), ClaveTabla);
        // A user with no operator is recorded as 0.
        if (Solicitado(kRegistradoPor))
            AsignarValor(kRegistradoPor, OperarioUsuario().value_or(0));
        if (Solicitado(kFechaRegistro))
            AsignarValor(kFechaRegistro, Hoy());
        Table1->Post();
        // Set only once the post has succeeded. PrepararEdicion will now find this row, and
        // without the flag it would take it for an old one and skip the default values.
        m_registroNuevo = !existe;
    } catch (const std::exception& e) {
        // Cancelling may fail in turn; that second error is swallowed so that the warning below,
        // with the first error's text, still appears.
        try {
            Table1->Cancel();
        } catch (const std::exception&) {
        }
        // The record was saved without its stamp: the user must know it is missing.
        MensajeAviso(QStringLiteral("¡No ha sido posible registrar la responsabilidad documental "
                                    "del registro %1 de %2! ")
                         .arg(ClaveTabla, NombreTabla) +
                     QString::fromUtf8(e.what()));
    }
}

void TfGENERESP::PrepararEdicion()
{
    try {
        // The search also places the table on the row to edit. A row appended here is not saved
        // until the user presses the save button.
        if (!LocalizarResponsabilidad(NombreTabla, ClaveTabla)) {
            Table1->Append();
            AsignarValor(QStringLiteral("NombreTabla"), NombreTabla);
            AsignarValor(QStringLiteral("ClaveTabla"), ClaveTabla);
            m_registroNuevo = true;
        }
    } catch (const std::exception&) {
    }
    SetCaption(Caption() + QStringLiteral(" (") + NombreTabla + QStringLiteral(": ") + ClaveTabla +
               QLatin1Char(')'));
    try {
        // A row just appended is already in insert state and is left alone. If Edit fails, the
        // table stays out of edit state, and the assign and unassign buttons then do nothing.
        if (Table1->State() == dsBrowse)
            Table1->Edit();
    } catch (const std::exception&) {
    }
    // Defaults go only into new rows, so a field left blank earlier in an existing row is not
    // filled in by merely opening it.
    if (m_registroNuevo && EnEdicion()) {
        ValoresPorDefecto(Realizado());
        ValoresPorDefecto(Aprobado());
    }
    pbGrabar->setFocus();
}

void TfGENERESP::ValoresPorDefecto(const TPareja& Pareja)
{
    // The active user is proposed only where no operator is assigned yet and the list, if there is
    // one, includes that user.
    if (Solicitado(Pareja.Campo) && Codigo(Pareja.Campo) == 0) {
        const std::optional<int> operario = OperarioUsuario();
        if (operario && (Pareja.Lista->isEmpty() || OperarioAutorizado(*operario, *Pareja.Lista)))
            AsignarValor(Pareja.Campo, *operario);
    }
    // The date is proposed even if no operator was. If the operator is requested and still missing
    // on saving, ValidarOperarios empties the date again.
    if (Solicitado(Pareja.CampoFecha) &&
        EsFechaVacia(Table1->FieldByName(Pareja.CampoFecha)->AsDateTime()))
        AsignarValor(Pareja.CampoFecha, Hoy());
}

// Codes are compared as text, so 7 matches "7" but not "07". An empty list authorises nobody here;
// callers test for it first, because to them it means no restriction.
bool TfGENERESP::OperarioAutorizado(int Codigo, const QString& Lista)
{
    return ElementosLista(Lista).contains(QString::number(Codigo));
}

QString TfGENERESP::FiltroOperarios(const QString& Lista)
{
    // The list comes from the configuration table: only whole numbers (the only texts that can
    // equal an operator's code) go into the condition.
    const QStringList elementos = ElementosLista(Lista);
    QStringList condiciones;
    // "3,7" becomes "(Codigo=3) OR (Codigo=7)", and "3,x" just "(Codigo=3)".
    for (const QString& e : elementos) {
        bool numero = false;
        e.toInt(&numero);
        if (numero)
            condiciones << QStringLiteral("(Codigo=") + e + QLatin1Char(')');
    }
    // A list with no usable number must match nobody. Returning an empty condition would instead
    // remove the filter and offer all operators.
    if (condiciones.isEmpty() && !elementos.isEmpty())
        return QStringLiteral("(1=0)");
    return condiciones.join(QStringLiteral(" OR "));
}

bool TfGENERESP::ValidarPareja(const TPareja& Pareja)
{
    // No operator assigned counts as valid: the list restricts who may be assigned, not whether
    // someone must be.
    const int codigo = Codigo(Pareja.Campo);
    if (Pareja.Lista->isEmpty() || codigo == 0 || OperarioAutorizado(codigo, *Pareja.Lista))
        return true;
    MensajeAviso(Pareja.Mensaje);
    return false;
}

// With an edit, checks only the pair that edit belongs to; with null, checks both and also tidies
// the dates, as saving needs.
bool TfGENERESP::ValidarOperarios(QWidget* Edit)
{
    // Moving the focus to the cancel button must not raise a warning about data the user is about
    // to discard.
    if (!EnEdicion() || QApplication::focusWidget() == pbCancelar)
        return true;
    bool correcto = true;
    // ValidarPareja stands before the && so that it runs even after the first pair has failed, and
    // each wrong operator gets its own warning.
    for (const TPareja& pareja : {Realizado(), Aprobado()})
        if (!Edit || Edit == pareja.Edit)
            correcto = ValidarPareja(pareja) && correcto;
    // A date without its operator is emptied when both are requested. Where only the date is
    // requested, it stands on its own and is kept.
    if (!Edit) {
        for (const TPareja& pareja : {Realizado(), Aprobado()})
            if (Solicitado(pareja.CampoFecha) && Solicitado(pareja.Campo) &&
                Codigo(pareja.Campo) == 0)
                AsignarValor(pareja.CampoFecha, FechaVacia());
    }
    return correcto;
}

void TfGENERESP::Asignar(const TPareja& Pareja)
{
    if (!EnEdicion())
        return;
    const std::optional<int> operario = OperarioUsuario();
    // With a list, the operator is chosen from it instead of being the active user. A user whose
    // operator is outside the list cannot assign at all; one without an operator may still choose.
    if (!Pareja.Lista->isEmpty()) {
        if (operario && !OperarioAutorizado(*operario, *Pareja.Lista))
            return;
        const QString filtro = FiltroOperarios(*Pareja.Lista);
        // BuscarOperario, when set, replaces the built-in selection list; both take the filter and
        // return an empty result for no choice.
        const std::optional<int> elegido =
            BuscarOperario ? BuscarOperario(filtro) : ElegirOperario(filtro);
        if (!elegido)
            return;
        // The code is written first because the validation reads it back from the row. If it is
        // rejected, the user is warned and the date is not stamped.
        AsignarValor(Pareja.Campo, *elegido);
        if (ValidarOperarios(Pareja.Edit) && Solicitado(Pareja.CampoFecha))
            AsignarValor(Pareja.CampoFecha, Hoy());
        return;
    }
    // If operator 5 is assigned, operator 7 changes nothing; with 0 or 7 assigned, operator 7 goes
    // on.
    const int actual = Codigo(Pareja.Campo);
    // Only the operator already assigned may stamp again.
    if (actual != 0 && operario && *operario != actual)
        return;
    if (Solicitado(Pareja.Campo) && operario)
        AsignarValor(Pareja.Campo, *operario);
    if (Solicitado(Pareja.CampoFecha))
        AsignarValor(Pareja.CampoFecha, Hoy());
}

// Works only for pairs without an operator list. As in Asignar, an operator cannot remove
// another's assignment.
void TfGENERESP::Desasignar(const TPareja& Pareja)
{
    if (!EnEdicion() || !Pareja.Lista->isEmpty())
        return;
    const int actual = Codigo(Pareja.Campo);
    const std::optional<int> operario = OperarioUsuario();
    if (actual != 0 && operario && *operario != actual)
        return;
    if (Solicitado(Pareja.Campo))
        AsignarValor(Pareja.Campo, 0);
    if (Solicitado(Pareja.CampoFecha))
        AsignarValor(Pareja.CampoFecha, FechaVacia());
}

void TfGENERESP::pbAsignar_RealizadoPorClick(QObject*)
{
    Asignar(Realizado());
}

void TfGENERESP::pbCancelar_RealizadoPorClick(QObject*)
{
    Desasignar(Realizado());
}

void TfGENERESP::pbAsignar_AprobadoPorClick(QObject*)
{
    Asignar(Aprobado());
}

void TfGENERESP::pbCancelar_AprobadoPorClick(QObject*)
{
    Desasignar(Aprobado());
}

void TfGENERESP::pbGrabarClick(QObject*)
{
    // A rejected operator leaves the form open and the row in edit state, so the user can correct
    // it.
    if (!ValidarOperarios(nullptr))
        return;
    if (EnEdicion()) {
        try {
            // The key as the framework gave it: a row found under "key|" is saved without it.
            AsignarValor(QStringLiteral("NombreTabla"), NombreTabla);
            AsignarValor(QStringLiteral("ClaveTabla"), ClaveTabla);
            Table1->Post();
        } catch (const std::exception&) {
            MensajeAviso(QStringLiteral("¡Imposible modificar el registro. Es posible que esté "
                                        "siendo modificado por otro usuario.!"));
            try {
                Table1->Cancel();
            } catch (const std::exception&) {
            }
        }
    }
    ModalResult = mrOk;
    // A modal form ends through its ModalResult; otherwise it has to be closed explicitly.
    if (!Modal())
        Close();
}

void TfGENERESP::pbCancelarClick(QObject*)
{
    try {
        // Drops the changes made in the form, including a row appended by PrepararEdicion. A
        // registration stamp already posted during construction remains.
        Table1->Cancel();
    } catch (const std::exception&) {
    }
    ModalResult = mrCancel;
    if (!Modal())
        Close();
}

void TfGENERESP::hideEvent(QHideEvent* event)
{
    // Kept on every hide, however the form was left, for Preparar to use when the next form is
    // built.
    s_posicion = pos();
    TForm::hideEvent(event);
}

void TfGENERESP::CalcularNombres(TDataSet* DataSet)
{
    const std::pair<const char*, const char*> campos[] = {{"RealizadoPor", "NombreRealizadoPor"},
                                                          {"AprobadoPor", "NombreAprobadoPor"},
                                                          {"RegistradoPor", "NombreRegistradoPor"}};
    for (const auto& [codigo, nombre] : campos) {
        TField* destino = DataSet->FieldByName(QString::fromLatin1(nombre));
        // Cleared first, so that a code of 0, an unknown operator or a failed search leaves a
        // blank name instead of an earlier one.
        destino->SetAsString(QString());
        const int valor = DataSet->FieldByName(QString::fromLatin1(codigo))->AsInteger();
        // Errors are caught for each name separately, so one failed search does not keep the other
        // names from being filled.
        try {
            if (valor != 0 && Operario->Active() && Operario->FindKey({valor}))
                destino->SetAsString(Operario->FieldByName(QStringLiteral("Nombre"))->AsString());
        } catch (const std::exception&) {
        }
    }
}
