/*
 * Maintains the contacts of one owner, whose table name and key are taken from two static members.
 * The same pair limits the table's range, fills new rows and enters the duplicate check, so the
 * three must agree. Hooks on the dataset do the rest: before a post the row gets its number under
 * a lock, before a cancel or delete its photo is removed, and after a scroll the photo panel
 * follows. The lock is given back from several places, since a save can end in several ways.
 */
#include "core/dialogs/masters/TfGENECONT.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/PanelFoto.h"

#include <QBoxLayout>
#include <QTimer>

// One pair for all windows of this class, read again for each new row and key check, so it must
// not change while a window is open.
QString TfGENECONT::NombreTablaContactos;
QString TfGENECONT::CodigoTablaContactos;

namespace
{
const QString kFuncionBloqueo = QStringLiteral("Nuevo Contacto");
const QString kTabla = QStringLiteral("CONTACTO");
} // namespace

// The table name is looked up in upper case, and an unlisted one is shown as it stands after " del
// ". For example "cliente", "C01" and "Norte" give "Personas de Contacto del Cliente C01-Norte".
QString TituloContactos(const QString& NombreTabla, const QString& Clave, const QString& Nombre)
{
    static const QHash<QString, QString> tipos = {
        {QStringLiteral("CLIENTE"), QStringLiteral(" del Cliente")},
        {QStringLiteral("PROVEEDR"), QStringLiteral(" del Proveedor")},
        {QStringLiteral("AGENTE"), QStringLiteral(" del Agente")},
        {QStringLiteral("TRANSPRT"), QStringLiteral(" del Transportista")}};
    const QString tipo =
        tipos.value(NombreTabla.toUpper(), QStringLiteral(" del ") + NombreTabla);
    return QStringLiteral("Personas de Contacto") + tipo + QLatin1Char(' ') + Clave +
           QLatin1Char('-') + Nombre;
}

// Call it with the numbering lock held, or two stations can read the same maximum. In an empty
// table MAX yields one row holding NULL, which converts to 0 and gives 1; a maximum of 41 gives
// 42. A failed query throws, so that no row is saved with a number made up from nothing.
int SiguienteCodigoContacto(TSqlConnection& Conexion)
{
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT MAX(Codigo) FROM CONTACTO"));
    if (!r.ok)
        throw EDatabaseError(r.error);
    return (r.rows.isEmpty() ? 0 : r.rows[0][0].toInt()) + 1;
}

TfGENECONT::TfGENECONT(QWidget* parent)
    : TfMaestroGeneral(QStringLiteral("TfGENECONT"), QStringLiteral("Personas de Contacto"), kTabla,
                     QStringLiteral("CodigoContacto"), parent)
{
    resize(534, 331);
    // The result goes back into the static, so the range, the new rows and the queries all use the
    // same form of the name.
    NombreTablaContactos = NombreTablaOriginal(NombreTablaContactos);
    EditCodigo = Edit(QStringLiteral("EditCodigo"), QStringLiteral("CodigoContacto"),
                      QStringLiteral("Código"));
    EditNombre =
        Edit(QStringLiteral("EditNombre"), QStringLiteral("Nombre"), QStringLiteral("Nombre"));
    FijarEditClave(EditCodigo);
    ConstruirPaginas();

    // The hook found here is kept and called first by the new one; the other three are assigned
    // without chaining.
    m_antesDeGrabarMarco = Table1->DataSet()->BeforePost;
    Table1->DataSet()->BeforePost = [this](TDataSet* ds) { AntesDeGrabarContacto(ds); };
    Table1->DataSet()->BeforeCancel = [this](TDataSet* ds) { AntesDeCancelar(ds); };
    Table1->DataSet()->BeforeDelete = [this](TDataSet* ds) { AntesDeEliminar(ds); };
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { MostrarFoto(); };
    Iniciar();
    // Lower and upper bound are the same pair, which leaves just this owner's contacts.
    if (Table1->Active())
        Table1->SetRange({NombreTablaContactos, CodigoTablaContactos},
                         {NombreTablaContactos, CodigoTablaContactos});

    QString nombre;
    if (ModuloDatos && !NombreTablaContactos.isEmpty() &&
        ModuloDatos->ExisteTabla(NombreTablaContactos)) {
        const QVariant fila = ModuloDatos->MirarRegistroSinTabla(
            NombreTablaContactos, CodigoTablaContactos, QStringLiteral("Nombre"));
        // The name may come as a list, whose first entry is used, or as a plain value. Without a
        // module or an existing owner table it stays empty and the caption ends in the hyphen.
        nombre = fila.toStringList().value(0, fila.toString());
    }
    SetCaption(TituloContactos(NombreTablaContactos, CodigoTablaContactos, nombre));
    MostrarFoto();
}

// The hooks hold a pointer to this window, so they are removed before the base class is destroyed:
// a cancel or scroll it might still cause would otherwise run on members that are gone.
TfGENECONT::~TfGENECONT()
{
    LiberarBloqueo();
    Table1->DataSet()->BeforePost = nullptr;
    Table1->DataSet()->BeforeCancel = nullptr;
    Table1->DataSet()->BeforeDelete = nullptr;
    Table1->DataSet()->AfterScroll = nullptr;
}

void TfGENECONT::ConstruirPaginas()
{
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    auto* general = new TTabSheet(PageControl1, QStringLiteral("General"));
    auto* otros = new TTabSheet(PageControl1, QStringLiteral("Otros Datos"));
    const struct {
        const char* campo;
        const char* etiqueta;
    } campos[] = {{"Cargo", "Cargo/Ocupación"},     {"Departamento", "Departamento"},
                  {"RazonSocial", "Razón Social"},  {"Direccion", "Dirección"},
                  {"CodigoPostal", "Código Postal"}, {"Poblacion", "Población"},
                  {"Provincia", "Provincia"},       {"Pais", "País"},
                  {"CIF", "CIF"},                   {"Telefono", "Teléfono"},
                  {"Fax", "FAX"}};
    for (const auto& c : campos) {
        const QString campo = QString::fromLatin1(c.campo);
        // Each control is named "Edit" plus its field, as in EditCargo; the field Fax is the
        // exception and gives EditFAX.
        TDBEdit* e = Edit(QStringLiteral("Edit") + (campo == QLatin1String("Fax")
                                                        ? QStringLiteral("FAX")
                                                        : campo),
                          campo, QString::fromUtf8(c.etiqueta), general);
        Q_UNUSED(e);
    }
    // One language per line of the parameter, with either kind of line ending; blank lines are
    // skipped and a missing module gives an empty list.
    const QStringList idiomas =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("Idiomas"))
                          .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)
                    : QStringList();
    EditIdioma = Combo(QStringLiteral("EditIdioma"), QStringLiteral("Idioma"),
                       QStringLiteral("Idioma"), idiomas, true, general);
    EditDirecCorreoElectronico =
        Edit(QStringLiteral("EditDirecCorreoElectronico"), QStringLiteral("DirecCorreoElectronico"),
             QStringLiteral("Correo Electrónico"), general);
    EditDirecPaginaWeb = Edit(QStringLiteral("EditDirecPaginaWeb"),
                              QStringLiteral("DirecPaginaWeb"), QStringLiteral("Página Web"),
                              general);
    auto* correo = new TSpeedButton(general);
    correo->SetName(QStringLiteral("pbIrA_AbrirCorreoElectronico"));
    correo->setToolTip(QStringLiteral("Abrir el Correo Electrónico"));
    correo->setText(QStringLiteral("@"));
    connect(correo, &QToolButton::clicked, this, [this] { pbIrA_AbrirCorreoElectronicoClick(); });
    auto* web = new TSpeedButton(general);
    web->SetName(QStringLiteral("pbIrA_AbrirPaginaWeb"));
    web->setToolTip(QStringLiteral("Abrir la Página Web"));
    web->setText(QStringLiteral("www"));
    connect(web, &QToolButton::clicked, this, [this] { pbIrA_AbrirPaginaWebClick(); });
    // The mail and web fields must be the last two added to this page, because their buttons are
    // placed by counting rows from the end: with 14 rows they go to rows 12 and 13. The photo
    // spans the rows that exist at this point, so a new field belongs above this step.
    auto* rejilla = qobject_cast<QGridLayout*>(general->layout());
    rejilla->addWidget(correo, rejilla->rowCount() - 2, 2);
    rejilla->addWidget(web, rejilla->rowCount() - 1, 2);
    PanelFoto = new TPanelFoto(general);
    PanelFoto->SetName(QStringLiteral("PanelFoto"));
    rejilla->addWidget(PanelFoto, 0, 3, rejilla->rowCount(), 1);

    DBMemo1 = new TDBMemo(otros);
    DBMemo1->SetName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataSource(DataSource1);
    DBMemo1->SetDataField(QStringLiteral("OtrosDatos"));
    (new QVBoxLayout(otros))->addWidget(DBMemo1);

    Cuerpo()->layout()->addWidget(PageControl1);
}

// Built from the row's own fields, for example "CLIENTE|C01|7". A closed table or a blank code
// gives an empty text, which callers take to mean that there is no contact; without that test, a
// half-entered row would get a key ending in a bar.
QString TfGENECONT::ClaveContacto() const
{
    if (!Table1->Active())
        return {};
    const QString codigo = Table1->FieldByName(QStringLiteral("CodigoContacto"))->AsString();
    if (codigo.isEmpty())
        return {};
    return Table1->FieldByName(QStringLiteral("NombreTabla"))->AsString() + QLatin1Char('|') +
           Table1->FieldByName(QStringLiteral("CodigoTabla"))->AsString() + QLatin1Char('|') +
           codigo;
}

QVariantMap TfGENECONT::ValoresNuevaFila() const
{
    return {{QStringLiteral("NombreTabla"), NombreTablaContactos},
            {QStringLiteral("CodigoTabla"), CodigoTablaContactos}};
}

// The whole key decides whether a contact exists: the same code may stand under other owners.
bool TfGENECONT::ComprobarClave()
{
    const QString codigo = EditClaveTexto();
    // A blank code abandons the new row instead of asking again.
    if (ClaveVacia(codigo)) {
        Table1->Cancel();
        return false;
    }
    if (TSqlConnection* conexion = Table1->Conexion()) {
        const TSqlResult r = conexion->Execute(
            QStringLiteral("SELECT COUNT(*) FROM CONTACTO WHERE NombreTabla = ? AND "
                           "CodigoTabla = ? AND CodigoContacto = ?"),
            {NombreTablaContactos, CodigoTablaContactos, codigo});
        // The code is refused on a successful count above zero; a query that fails does not count
        // as a duplicate.
        if (r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0) {
            MensajeAviso(TextosComunes::YaExisteRegistro);
            return false;
        }
    }
    MostrarFoto();
    return true;
}

// The order matters: the earlier hook runs first, so a row it rejects by throwing never takes the
// lock, and the number is read after the lock is held.
void TfGENECONT::AntesDeGrabarContacto(TDataSet* DataSet)
{
    if (m_antesDeGrabarMarco)
        m_antesDeGrabarMarco(DataSet);
    if (!ModuloDatos || !Table1->Conexion())
        throw EDatabaseError(QStringLiteral("No hay conexión con la base de datos"));
    // Held until the save has ended (committed or not): the number read here must not be read
    // by another workstation before this row is in the table.
    ModuloDatos->LockTableON(kFuncionBloqueo);
    // Runs once control is back in the event loop, which also covers a save that ends in an
    // exception or does not pass through the two commands below. With the window as context, the
    // call is dropped if the window is destroyed first, and the destructor then frees the lock.
    QTimer::singleShot(0, this, [this] { LiberarBloqueo(); });
    // The two FKey fields repeat the owner pair and are rewritten at each post, so they cannot
    // drift from it.
    DataSet->FieldByName(QStringLiteral("FKeyNombreTabla"))
        ->SetValue(DataSet->FieldByName(QStringLiteral("NombreTabla"))->Value());
    DataSet->FieldByName(QStringLiteral("FKeyClaveRegistro"))
        ->SetValue(DataSet->FieldByName(QStringLiteral("CodigoTabla"))->Value());
    DataSet->FieldByName(QStringLiteral("Codigo"))
        ->SetValue(SiguienteCodigoContacto(*Table1->Conexion()));
}

// Reached from the timer, both save commands and the destructor in no fixed order; the check turns
// the later calls into no-ops.
void TfGENECONT::LiberarBloqueo()
{
    if (ModuloDatos && ModuloDatos->LockTableActivo())
        ModuloDatos->LockTableOFF();
}

void TfGENECONT::pbConformeClick(QObject* Sender)
{
    // If this throws, the next line is skipped and the timer set before the post frees the lock.
    TfMaestro::pbConformeClick(Sender);
    LiberarBloqueo();
}

bool TfGENECONT::GrabarDatos()
{
    const bool grabado = TfMaestro::GrabarDatos();
    LiberarBloqueo();
    return grabado;
}

// With no connection or no key there is nothing to remove and the answer is true, so a delete is
// not stopped for that. False means that the statement itself failed.
bool TfGENECONT::EliminarFotos(const QString& Clave)
{
    TSqlConnection* conexion = Table1->Conexion();
    if (!conexion || Clave.isEmpty())
        return true;
    const TSqlResult r = conexion->Execute(
        QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = ? AND ClaveTabla = ?"),
        {kTabla, Clave});
    return r.ok;
}

// A photo stored for a contact that is then abandoned goes with it; never one of a contact
// that is already saved under the key typed.
void TfGENECONT::AntesDeCancelar(TDataSet* DataSet)
{
    // Cancelling a change to a saved contact must keep its photo, so just a row being inserted
    // goes on.
    if (DataSet->State() != dsInsert || !Table1->Conexion())
        return;
    const QString clave = ClaveContacto();
    if (clave.isEmpty())
        return;
    const TSqlResult r = Table1->Conexion()->Execute(
        QStringLiteral("SELECT COUNT(*) FROM CONTACTO WHERE NombreTabla = ? AND CodigoTabla = ? "
                       "AND CodigoContacto = ?"),
        {DataSet->FieldByName(QStringLiteral("NombreTabla"))->Value(),
         DataSet->FieldByName(QStringLiteral("CodigoTabla"))->Value(),
         DataSet->FieldByName(QStringLiteral("CodigoContacto"))->Value()});
    // The typed code may belong to a contact already saved, whose photos share this key. A failed
    // count also keeps them, since it does not prove the key free.
    if (r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() == 0)
        EliminarFotos(clave);
}

// Runs inside the delete's transaction: a failure leaves the contact and its photo.
void TfGENECONT::AntesDeEliminar(TDataSet*)
{
    EstaBorrandoDatos = true;
    const bool eliminadas = EliminarFotos(ClaveContacto());
    // Lowered before the throw, so a failed removal does not leave the flag set.
    EstaBorrandoDatos = false;
    if (!eliminadas)
        throw EDatabaseError(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo "
                                            "de nuevo."));
}

// Called on each scroll as well as after the key check; with no contact the panel receives an
// empty key.
void TfGENECONT::MostrarFoto()
{
    if (PanelFoto)
        PanelFoto->MostrarRegistro(kTabla, ClaveContacto());
}

void TfGENECONT::pbIrA_AbrirCorreoElectronicoClick(QObject*)
{
    // Takes the text in the control, not the stored field, so an address can be tried before it is
    // saved.
    if (ModuloDatos)
        ModuloDatos->AbrirCorreoElectronico(EditDirecCorreoElectronico->Text());
}

void TfGENECONT::pbIrA_AbrirPaginaWebClick(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->AbrirPaginaWeb(EditDirecPaginaWeb->Text());
}
