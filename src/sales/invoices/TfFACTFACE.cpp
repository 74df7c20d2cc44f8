/*
 * Asks for the four administrative centres and the schema version of one e-invoice and hands them
 * back to the caller. ElegirCentros sets the customer and the invoice, shows the dialog modally
 * and copies the edits and radio buttons into the caller's structure if the dialog was accepted.
 * The first showing fills in the customer's default centres; after that a double click searches
 * for a centre and leaving a code looks up its name. The four roles share one order, 0 to 3,
 * across the labels, the code edits, the name edits and the default centres, so an index found in
 * one list is valid in the others.
 */
#include "sales/invoices/TfFACTFACE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTLFACServicios.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace
{
// Indexed by role, in the same order as the edit arrays below; reordering one list means
// reordering them all.
const char* const kRoles[] = {"Oficina Contable", "Organo Gestor", "Unidad Tramitadora", "Organo Proponente"};

// Null while there is no session or it has no database; the callers then leave the edits as they
// are.
TSqlConnection* Empresa()
{
    TSesionDatos* s = SesionDatos();
    return s && s->Database ? &s->Database->Conexion() : nullptr;
}
} // namespace

// Held in a variable so that it can be replaced. The filter is a ready-made SQL condition on
// CENTRO.
std::function<QVariant(const QString& Filtro)> TfFACTFACE::BuscarCentro = [](const QString& Filtro) {
    return BuscarRegistroConFiltro(QStringLiteral("CENTRO"), 0, Filtro);
};

TfFACTFACE::TfFACTFACE(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fFACTFACE"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* centros = new QGridLayout;
    layout->addLayout(centros);
    // Addresses of the members, so that the loop can both create the edits and store them.
    TEdit** codigos[] = {&EditOficinaContable, &EditOrganoGestor, &EditUnidadTramitadora, &EditOrganoProponente};
    TEdit** nombres[] = {&EditNombreOficinaContable, &EditNombreOrganoGestor, &EditNombreUnidadTramitadora,
                         &EditNombreOrganoProponente};
    const char* const campos[] = {"OficinaContable", "OrganoGestor", "UnidadTramitadora", "OrganoProponente"};
    for (int i = 0; i < 4; ++i) {
        TEdit* codigo = *codigos[i] = new TEdit(this);
        codigo->SetName(QStringLiteral("Edit") + QLatin1String(campos[i]));
        codigo->setMaxLength(20);
        TEdit* nombre = *nombres[i] = new TEdit(this);
        nombre->SetName(QStringLiteral("EditNombre") + QLatin1String(campos[i]));
        nombre->setReadOnly(true);
        // Tab goes from code to code and skips the names, which are filled by lookup.
        nombre->setFocusPolicy(Qt::NoFocus);
        centros->addWidget(new QLabel(QString::fromUtf8(kRoles[i]), this), i, 0);
        centros->addWidget(codigo, i, 1);
        centros->addWidget(nombre, i, 2);
        codigo->OnDblClick = [this, codigo](QObject*) { BuscarCentroEdit(codigo); };
        codigo->OnExit = [this, codigo](QObject*) { SalirCentroEdit(codigo); };
    }
    auto* esquema = new QGroupBox(this);
    auto* radios = new QVBoxLayout(esquema);
    // The buttons share the group box as parent, which makes them mutually exclusive: checking
    // v3.2.2 below is enough to set the default.
    const auto radio = [&](QRadioButton*& r, const char* nombre, const char* texto) {
        r = new QRadioButton(QString::fromUtf8(texto), esquema);
        r->setObjectName(QLatin1String(nombre));
        radios->addWidget(r);
    };
    radio(Esquemav32, "Esquemav32", "Esquema de factura electrónica v3.2.");
    radio(Esquemav321, "Esquemav321", "Esquema de factura electrónica v3.2.1.");
    radio(Esquemav322, "Esquemav322", "Esquema de factura electrónica v3.2.2.");
    Esquemav322->setChecked(true);
    layout->addWidget(esquema);
    auto* botones = new QHBoxLayout;
    pbEnviar_GeneraYEnviaFacturae = new TButton(this, QStringLiteral("&Enviar"));
    pbEnviar_GeneraYEnviaFacturae->SetName(QStringLiteral("pbEnviar_GeneraYEnviaFacturae"));
    pbEnviar_GeneraYEnviaFacturae->setToolTip(QStringLiteral("Generar y Enviar Factura-e"));
    // No click handler is needed: the modal result closes the dialog and ElegirCentros tests for
    // it.
    pbEnviar_GeneraYEnviaFacturae->ModalResult = mrYes;
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->SetName(QStringLiteral("pbSalir"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    pbSalir->ModalResult = mrCancel;
    pbSalir->Cancel = true;
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    botones->addStretch();
    botones->addWidget(pbEnviar_GeneraYEnviaFacturae);
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    // The caller reads the edits once the modal showing ends, then frees the dialog.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caHide; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
}

TfFACTFACE::~TfFACTFACE() { DoDestroy(); }

// The centres of the customer that fill a role on their own: one centre fills all four.
void TfFACTFACE::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    // Without a customer the flag stays unset, so a later showing with one still loads the
    // defaults.
    if (m_mostrado || ClienteOmision == 0)
        return;
    // Set before the centres are read: showing the dialog again must not overwrite codes already
    // typed.
    m_mostrado = true;
    TSqlConnection* c = Empresa();
    if (!c)
        return;
    const TCentrosFacturae centros = CentrosFacturae(*c, ClienteOmision);
    TEdit* codigos[] = {EditOficinaContable, EditOrganoGestor, EditUnidadTramitadora, EditOrganoProponente};
    for (int i = 0; i < 4; ++i) {
        codigos[i]->SetText(centros.Codigo[i]);
        NombreDe(codigos[i])->SetText(centros.Nombre[i]);
    }
}

// Finds the role by comparing pointers; -1 for an edit that is not one of the four codes, which
// the handlers take as nothing to do.
int TfFACTFACE::Rol(const TEdit* Codigo) const
{
    const TEdit* codigos[] = {EditOficinaContable, EditOrganoGestor, EditUnidadTramitadora, EditOrganoProponente};
    for (int i = 0; i < 4; ++i)
        if (codigos[i] == Codigo)
            return i;
    return -1;
}

TEdit* TfFACTFACE::NombreDe(const TEdit* Codigo) const
{
    TEdit* nombres[] = {EditNombreOficinaContable, EditNombreOrganoGestor, EditNombreUnidadTramitadora,
                        EditNombreOrganoProponente};
    const int rol = Rol(Codigo);
    return rol < 0 ? nullptr : nombres[rol];
}

// Null when the customer has no centre of that code.
QString TfFACTFACE::NombreCentro(const QString& Centro) const
{
    TSqlConnection* c = Empresa();
    if (!c)
        return {};
    // One centre may have a row for several roles; the first by TipoRol gives the name.
    const TSqlResult r = c->Execute(
        QStringLiteral("SELECT Nombre FROM CENTRO WHERE CodigoCliente = ? AND CodigoCentro = ? ORDER BY TipoRol"),
        {ClienteOmision, Centro});
    if (!r.ok || r.rows.isEmpty())
        return {};
    // A centre without a name gives an empty but non-null string, because a null one tells the
    // callers that the centre does not exist.
    return r.rows[0][0].isNull() ? QStringLiteral("") : r.rows[0][0].toString();
}

void TfFACTFACE::BuscarCentroEdit(TEdit* Codigo)
{
    if (!BuscarCentro || Rol(Codigo) < 0)
        return;
    // The condition is built from an integer, so it holds no typed text.
    const QVariant r = BuscarCentro(QStringLiteral("(CodigoCliente = ") + QString::number(ClienteOmision) +
                                    QLatin1Char(')'));
    if (r.isNull())
        return;
    // The key is customer, centre, role: from (7, "C1", "02") position 1 takes "C1".
    const QString centro = ValorATexto(r.toList().value(1));
    const QString nombre = NombreCentro(centro);
    // The name is looked up before anything is written, so code and name change together or not at
    // all.
    if (nombre.isNull())
        return;
    Codigo->SetText(centro);
    NombreDe(Codigo)->SetText(nombre);
}

void TfFACTFACE::SalirCentroEdit(TEdit* Codigo)
{
    const int rol = Rol(Codigo);
    if (rol < 0)
        return;
    const QString centro = Codigo->Text().trimmed();
    // Roles 0 to 2 warn when empty and role 3 does not. The warning does not hold the focus, so
    // the user can still go on to another edit.
    if (centro.isEmpty()) {
        // The proposing body is optional.
        if (rol < 3)
            MensajeAviso(QStringLiteral("Debe rellanar el dato de ") + QString::fromUtf8(kRoles[rol]));
        return;
    }
    const QString nombre = NombreCentro(centro);
    if (!nombre.isNull())
        NombreDe(Codigo)->SetText(nombre);
}

void TfFACTFACE::pbSalirClick(QObject*)
{
    Accion = QStringLiteral("Salir");
    Close();
}

// Datos is written only after acceptance; on any other result it keeps what the caller passed.
bool TfFACTFACE::ElegirCentros(int CodigoCliente, int NumeroFactura, TMDFacturacion::TDatosFacturae& Datos)
{
    auto dialogo = std::make_unique<TfFACTFACE>();
    dialogo->ClienteOmision = CodigoCliente;
    dialogo->FacturaOmision = NumeroFactura;
    const int resultado = dialogo->ShowModal();
    if (resultado != mrYes && resultado != mrOk)
        return false;
    // Closing only hides the dialog, so the edits can still be read here; the unique_ptr frees it
    // on return.
    Datos.OficinaContable = dialogo->EditOficinaContable->Text().trimmed();
    Datos.OrganoGestor = dialogo->EditOrganoGestor->Text().trimmed();
    Datos.UnidadTramitadora = dialogo->EditUnidadTramitadora->Text().trimmed();
    Datos.OrganoProponente = dialogo->EditOrganoProponente->Text().trimmed();
    Datos.Esquemav32 = dialogo->Esquemav32->isChecked();
    Datos.Esquemav321 = dialogo->Esquemav321->isChecked();
    Datos.Esquemav322 = dialogo->Esquemav322->isChecked();
    return true;
}
