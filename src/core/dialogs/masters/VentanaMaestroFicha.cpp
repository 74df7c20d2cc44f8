/*
 * Builds the body of a master window that edits one record at a time: a key and name header over a
 * tab control, with helpers that add data-aware edits, contacts, a photo, instructions and web
 * user buttons to its pages. The edits work on the current record of Table1 through DataSource1,
 * and scrolling that table moves the contact rows and the photo along with it. While a record is
 * being inserted, leaving the key edit runs the key checks before the same refresh. Contacts and
 * photo are optional, so the shared code tests their pointers. Rows stored under the record's key
 * are removed both when it is deleted and when a new one is cancelled.
 */
#include "core/dialogs/masters/VentanaMaestroFicha.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/PanelFoto.h"

#include <QApplication>
#include <QFormLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

TfMaestroFicha::TfMaestroFicha(const QString& Clase, const QString& NombreTabla,
                               TTipoClave TipoClave, QWidget* parent)
    : TfMaestro(Clase, NombreTabla, QStringLiteral("Codigo"), TipoClave, parent)
{
    auto* layout = new QVBoxLayout(Cuerpo());
    auto* cabecera = new QFormLayout;
    layout->addLayout(cabecera);
    EditCodigo = NuevoEdit(cabecera, QStringLiteral("Codigo"), QStringLiteral("Código"));
    // Runs when the focus has already left the edit, so a refused key is handled by pulling the
    // focus back.
    EditCodigo->OnExit = [this](QObject*) {
        if (!SalirCodigo())
            EditCodigo->setFocus(Qt::OtherFocusReason);
    };
    EditNombre = NuevoEdit(cabecera, QStringLiteral("Nombre"), QStringLiteral("Nombre"));
    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    // This handler is what keeps contacts and photo on the current record. A window that assigns
    // its own AfterScroll replaces it and has to call RegistroCambiado itself.
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroCambiado(); };
}

QFormLayout* TfMaestroFicha::NuevaPagina(const QString& Nombre, const QString& Titulo)
{
    auto* pagina = new QWidget(PageControl1);
    pagina->setObjectName(Nombre);
    auto* form = new QFormLayout(pagina);
    PageControl1->addTab(pagina, Titulo);
    return form;
}

// The object name is "Edit" plus the field name, so the field CIF gives EditCIF. NuevoMemo uses
// the same prefix, so a field should be given to one of the two only.
TDBEdit* TfMaestroFicha::NuevoEdit(QFormLayout* Pagina, const QString& Campo,
                                   const QString& Etiqueta)
{
    auto* edit = new TDBEdit(Cuerpo());
    edit->SetName(QStringLiteral("Edit") + Campo);
    edit->SetDataSource(DataSource1);
    edit->SetDataField(Campo);
    Pagina->addRow(Etiqueta, edit);
    return edit;
}

void TfMaestroFicha::NuevosEdits(
    QFormLayout* Pagina, std::initializer_list<std::pair<const char*, const char*>> Campos)
{
    // Field names are plain ASCII identifiers, while labels carry accents and are therefore
    // decoded as UTF-8.
    for (const auto& [campo, etiqueta] : Campos)
        NuevoEdit(Pagina, QString::fromLatin1(campo), QString::fromUtf8(etiqueta));
}

TDBMemo* TfMaestroFicha::NuevoMemo(QFormLayout* Pagina, const QString& Campo,
                                   const QString& Etiqueta)
{
    auto* memo = new TDBMemo(Cuerpo());
    memo->SetName(QStringLiteral("Edit") + Campo);
    memo->SetDataSource(DataSource1);
    memo->SetDataField(Campo);
    Pagina->addRow(Etiqueta, memo);
    return memo;
}

// Creates the contact table, its grid and the button, but does not open the table: until something
// does, RegistroCambiado leaves its range alone. ConInsercion decides whether pbContactosClick
// also works while the master record is still being inserted.
void TfMaestroFicha::CrearContactos(QFormLayout* Pagina, bool ConInsercion)
{
    m_conInsercionContactos = ConInsercion;
    Contacto = new TXOQTable(this);
    Contacto->SetName(QStringLiteral("Contacto"));
    Contacto->SetTableName(NombreTablaReal(QStringLiteral("CONTACTO")));
    Contacto->SetReadOnly(true);
    DSContacto = new TXOQDataSource(this);
    DSContacto->setObjectName(QStringLiteral("DSContacto"));
    DSContacto->SetTabla(Contacto);
    DBGridContacto = new TXOQDBGrid(Cuerpo());
    DBGridContacto->setObjectName(QStringLiteral("DBGridContacto"));
    const struct {
        const char* campo;
        const char* titulo;
    } columnas[] = {{"Nombre", "Nombre"}, {"Telefono", "Teléfono"}, {"Cargo", "Cargo/Ocupación"}};
    for (const auto& c : columnas) {
        TColumn* columna = DBGridContacto->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.campo);
        columna->Title.Caption = QString::fromUtf8(c.titulo);
        columna->ReadOnly = true;
    }
    DBGridContacto->SetDataSource(DSContacto);
    // Read-only rows on the information background.
    QPalette paleta = DBGridContacto->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::ToolTipBase));
    DBGridContacto->setPalette(paleta);
    pbContactos = new TButton(Cuerpo(), QStringLiteral("Personas de Contacto"));
    pbContactos->setObjectName(QStringLiteral("pbContactos"));
    pbContactos->setToolTip(QStringLiteral("Agregar o Modificar Datos de Personas de Contacto"));
    // The contacts window is created by class name from the registry, so the button stays disabled
    // in a program that does not register it.
    pbContactos->setEnabled(TRegistroClases::Instance().TieneVentana(QStringLiteral("TfGENECONT")));
    connect(pbContactos, &QPushButton::clicked, this, [this] { pbContactosClick(); });
    Pagina->addRow(pbContactos);
    Pagina->addRow(DBGridContacto);
}

void TfMaestroFicha::CrearFoto(QFormLayout* Pagina)
{
    PanelFoto = new TPanelFoto(Cuerpo());
    PanelFoto->setMinimumSize(160, 160);
    Pagina->addRow(PanelFoto);
}

// An empty PreguntaCIF leaves the CIF edit without a duplicate check; otherwise the text is the
// question asked when another record has the same CIF. ConCorreo adds the edit for the field that
// pbIrA_AbrirCorreoElectronicoClick reads.
void TfMaestroFicha::CrearDatosGenerales(QFormLayout* Pagina, const QString& PreguntaCIF,
                                         bool ConCorreo)
{
    NuevosEdits(Pagina, {{"Direccion", "Dirección"}, {"CodigoPostal", "Código Postal"},
                         {"Poblacion", "Población"}, {"Provincia", "Provincia"}, {"Pais", "País"}});
    EditCIF = NuevoEdit(Pagina, QStringLiteral("CIF"), QStringLiteral("C.I.F."));
    if (!PreguntaCIF.isEmpty())
        EditCIF->OnExit = [this, PreguntaCIF](QObject*) {
            if (!ComprobarCIF(PreguntaCIF))
                EditCIF->setFocus(Qt::OtherFocusReason);
        };
    NuevosEdits(Pagina, {{"Telefono", "Teléfono"}, {"Fax", "Fax"},
                         {"PersonaContacto", "Persona de Contacto"}});
    if (ConCorreo)
        NuevoEdit(Pagina, QStringLiteral("DirecCorreoElectronico"),
                  QStringLiteral("Correo Electrónico"));
}

void TfMaestroFicha::CrearInstrucciones(QFormLayout* Pagina)
{
    EditInstrucciones =
        NuevoMemo(Pagina, QStringLiteral("Instrucciones"), QStringLiteral("Instrucciones"));
    // Typing is blocked because the text is a list of "key=value" lines, changed through a dialog
    // that writes the field, as EditarInstruccionesSINO does.
    EditInstrucciones->setReadOnly(true);
    EditInstrucciones->setToolTip(
        QStringLiteral("Haga doble click o pulse F2 para cambiar las Instrucciones"));
    EditInstrucciones->OnDblClick = [this](QObject* s) {
        // The operation is named by a string, so the compiler does not notice if the method is
        // renamed.
        InvocarOperacion(this, "EditInstruccionesDblClick", s);
    };
}

void TfMaestroFicha::CrearPaginaContactos(const QString& PrefijoUsuarioWeb)
{
    QFormLayout* pagina =
        NuevaPagina(QStringLiteral("pagContactos"), QStringLiteral("Contactos y Foto"));
    // With false here, the contacts button does nothing until the new record has been saved.
    CrearContactos(pagina, false);
    CrearFoto(pagina);
    CrearUsuarioWebYCorreo(pagina, PrefijoUsuarioWeb);
}

void TfMaestroFicha::CrearUsuarioWebYCorreo(QFormLayout* Pagina, const QString& Prefijo)
{
    m_prefijoUsuarioWeb = Prefijo;
    pbUsuarioWeb = new TButton(Cuerpo(), QStringLiteral("Datos de Usuario Web"));
    pbUsuarioWeb->setObjectName(QStringLiteral("pbUsuarioWeb"));
    pbUsuarioWeb->setEnabled(TRegistroClases::Instance().TieneVentana(QStringLiteral("TfGENEWUSR")));
    connect(pbUsuarioWeb, &QPushButton::clicked, this, [this] { pbUsuarioWebClick(); });
    pbIrA_AbrirCorreoElectronico = new TButton(Cuerpo(), QStringLiteral("Enviar Correo"));
    pbIrA_AbrirCorreoElectronico->setObjectName(QStringLiteral("pbIrA_AbrirCorreoElectronico"));
    connect(pbIrA_AbrirCorreoElectronico, &QPushButton::clicked, this,
            [this] { pbIrA_AbrirCorreoElectronicoClick(); });
    Pagina->addRow(pbUsuarioWeb, pbIrA_AbrirCorreoElectronico);
}

void TfMaestroFicha::pbUsuarioWebClick(QObject*)
{
    // A record still being inserted is refused because its key is not saved yet and the web user
    // is tied to that key.
    if (!pbUsuarioWeb || !pbUsuarioWeb->isEnabled() || !ModuloDatos || Table1->IsEmpty() ||
        Estado() == TEstadoMaestro::Insercion ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                               QStringLiteral("Maestro de Usuarios Web")))
        return;
    // Created without a parent, so the unique_ptr is the only owner and destroys the window on
    // return.
    std::unique_ptr<TForm> usuario(
        TRegistroClases::Instance().CrearVentana(QStringLiteral("TfGENEWUSR"), nullptr));
    if (!usuario)
        return;
    // The web user code is the prefix followed by the record key: with prefix "C" and key 25 it is
    // "C25".
    usuario->setProperty("CodigoUsuarioWeb", m_prefijoUsuarioWeb + ClaveActual());
    usuario->ShowModal();
    pbRefrescarClick();
}

void TfMaestroFicha::pbIrA_AbrirCorreoElectronicoClick(QObject*)
{
    TField* correo = Table1->Active() ? Table1->FindField(QStringLiteral("DirecCorreoElectronico"))
                                      : nullptr;
    if (correo && ModuloDatos && !correo->AsString().trimmed().isEmpty())
        ModuloDatos->AbrirCorreoElectronico(correo->AsString().trimmed());
}

// Brings the contacts and the photo to the key of the current record. It runs on each scroll of
// Table1 and again from SalirCodigo once a new key is accepted.
void TfMaestroFicha::RegistroCambiado()
{
    if (!Table1->Active())
        return;
    const QString clave = ClaveActual();
    // Both ends of the range are the same pair, table name and key, so only the contacts of this
    // record remain. The table name is needed because the same key, say 7, can exist in several
    // masters.
    if (Contacto && Contacto->Active())
        Contacto->SetRange({NombreTabla(), clave}, {NombreTabla(), clave});
    if (PanelFoto && ModuloDatos)
        PanelFoto->MostrarRegistro(NombreTabla(), clave);
}

void TfMaestroFicha::pbContactosClick(QObject*)
{
    // Unlike the web user button, an insertion is allowed here when CrearContactos was told so;
    // contacts entered then are stored under a key not yet saved, and AntesDeCancelar removes them
    // if the record is dropped.
    if (!pbContactos || !pbContactos->isEnabled() || !ModuloDatos || Table1->IsEmpty() ||
        (!m_conInsercionContactos && Estado() == TEstadoMaestro::Insercion) ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                               QStringLiteral("Personas de Contacto")))
        return;
    std::unique_ptr<TForm> contactos(
        TRegistroClases::Instance().CrearVentana(QStringLiteral("TfGENECONT"), nullptr));
    if (!contactos)
        return;
    contactos->setProperty("NombreTabla", NombreTabla());
    contactos->setProperty("ClaveTabla", ClaveActual());
    contactos->ShowModal();
    pbRefrescarClick();
}

// ---- key ----

void TfMaestroFicha::EnfocarClave()
{
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TfMaestroFicha::AplicarEstadoClave(bool Editable)
{
    EditCodigo->setEnabled(Editable);
    QPalette paleta = EditCodigo->palette();
    // The key edit takes the button colour while locked, read from the application palette so that
    // switching back restores the normal background.
    paleta.setColor(QPalette::Base, QApplication::palette().color(
                                        Editable ? QPalette::Base : QPalette::Button));
    EditCodigo->setPalette(paleta);
}

// Returns true when the focus may leave the key. Outside an insertion there is nothing to check.
bool TfMaestroFicha::SalirCodigo()
{
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    // The check below reads the field and not the edit, so the typed text has to be written to it
    // first.
    EditCodigo->EscribirCampo();
    if (!SalirClave(Table1->FieldByName(CampoClave)->Value()))
        return Estado() != TEstadoMaestro::Insercion; // a cancelled record lets the focus go
    // Typing a key does not scroll the table, so the contacts and photo must be moved to the new
    // key by hand.
    RegistroCambiado();
    return true;
}

// Returns true when the CIF can stay: it is empty, the record is only being viewed, no other
// record has it, or the user answers "SI" to the question.
bool TfMaestroFicha::ComprobarCIF(const QString& Pregunta)
{
    TField* cif = Table1->FindField(QStringLiteral("CIF"));
    TSqlConnection* conexion = Table1->Conexion();
    if (!cif || !conexion || cif->AsString().trimmed().isEmpty() ||
        Estado() == TEstadoMaestro::Consulta)
        return true;
    // The second condition leaves out the record itself: editing saved record 12 without touching
    // its CIF would otherwise find its own row and ask.
    const TSqlResult r = conexion->Execute(
        QStringLiteral("SELECT CIF FROM ") + Table1->TableName() +
            QStringLiteral(" WHERE CIF = ? AND Codigo <> ?"),
        {cif->AsString(), Table1->FieldByName(CampoClave)->AsLargeInt()});
    // A failed query counts as no duplicate: this check only warns and does not block the entry.
    if (!r.ok || r.rows.isEmpty())
        return true;
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

// Edits the instructions as a list of SI/NO values. For the keys A and B the template is "A=NO"
// and "B=NO" on separate lines, and the options are "A=SI,NO" and "B=SI,NO".
void TfMaestroFicha::EditarInstruccionesSINO(const QStringList& Claves)
{
    if (Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta)
        return;
    // The field can only be written in edit or insert state; a record already in one of them is
    // left as it is.
    if (Estado() == TEstadoMaestro::Consulta)
        Table1->Edit();
    QStringList plantilla, opciones;
    for (const QString& clave : Claves) {
        plantilla << clave + QStringLiteral("=NO");
        opciones << clave + QStringLiteral("=SI,NO");
    }
    TField* campo = Table1->FieldByName(QStringLiteral("Instrucciones"));
    campo->SetValue(EditarRegistroINI(plantilla.join(QStringLiteral("\r\n")), campo->AsString(),
                                      QStringLiteral("Instrucciones"),
                                      QStringLiteral("Campo;Valor"),
                                      opciones.join(QStringLiteral("\r\n"))));
}

// ---- deleting and cancelling ----

bool TfMaestroFicha::EliminarAsociados(const QString& Clave)
{
    return !ModuloDatos || ModuloDatos->EliminarRegistrosAsociados(NombreTabla(), Clave);
}

bool TfMaestroFicha::EliminarDependientes()
{
    // The flag is up only while the associated rows are deleted. No transaction is opened here,
    // since the deletion that calls this already runs in one.
    EstaBorrandoDatos = true;
    const bool ok = EliminarAsociados(ClaveActual());
    EstaBorrandoDatos = false;
    return ok;
}

void TfMaestroFicha::AntesDeCancelar()
{
    // Detail rows still being typed are cancelled before the master record. Table1 is skipped
    // because the caller cancels it afterwards, which also means ClaveActual below still gives the
    // new key.
    for (TXOQTable* tabla : findChildren<TXOQTable*>())
        if (tabla != Table1 && tabla->Active() && tabla->State() != dsBrowse)
            tabla->Cancel();
    // What was written under a new key before it was saved (contacts, photo, commissions...)
    // goes with it.
    const QString clave = ClaveActual();
    // With the focus still in the key edit, the key has not passed SalirCodigo and may belong to
    // an existing record. Typing 15 and cancelling there must not delete the contacts and photo of
    // the saved record 15.
    if (Estado() == TEstadoMaestro::Insercion && !ClaveVacia(clave) &&
        QApplication::focusWidget() != EditCodigo) {
        // An exception here is swallowed so that the cancel itself still goes ahead.
        try {
            EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr,
                          [this, clave] { return EliminarAsociados(clave); });
        } catch (const std::exception&) {
        }
    }
}
