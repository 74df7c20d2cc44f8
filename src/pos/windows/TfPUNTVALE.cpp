/*
 * Sets up the voucher grid over VALETPV and reprints the current voucher. The constructor
 * describes the columns, finds a point-of-sale module and adds the print button before starting
 * the window. Printing fills the shared ticket listing request and hands it to TfPUNTLTIC.
 */
#include "pos/windows/TfPUNTVALE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "pos/ListadoTickets.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/TfPUNTLTIC.h"

TfPUNTVALE::TfPUNTVALE(QWidget* parent, TMDPuntoVenta* PuntoVenta)
    : TfMaestroRejilla(QStringLiteral("TfPUNTVALE"), QStringLiteral("VALETPV"), QStringLiteral("Numero"),
                       TTipoClave::Entero9,
                       {{QStringLiteral("Numero"), QStringLiteral("Número")},
                        {QStringLiteral("NumeroAlbaran"), QStringLiteral("N.Albarán")},
                        {QStringLiteral("Fecha"), QStringLiteral("Fecha")},
                        {QStringLiteral("Importe"), QStringLiteral("Importe")},
                        {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                        {QStringLiteral("Texto"), QStringLiteral("Texto")}},
                       parent)
{
    Textos.Titulo = QStringLiteral("Gestión de vales entregados");
    SetCaption(Textos.Titulo);
    IndiceBusqueda = 0;
    // The module passed in is preferred, then the registered one. Only a module created here
    // belongs to m_tpvPropio and is destroyed with the window.
    m_tpv = PuntoVenta ? PuntoVenta
                       : qobject_cast<TMDPuntoVenta*>(
                             TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDPuntoVenta")));
    if (!m_tpv) {
        m_tpvPropio = std::make_unique<TMDPuntoVenta>(fGENEINIC ? fGENEINIC->Database : nullptr);
        m_tpvPropio->ModuloDatosCreate();
        m_tpv = m_tpvPropio.get();
    }
    pbImprimir = new TButton(PanelNavegador, QStringLiteral("Imprimir Vale"));
    pbImprimir->setObjectName(QStringLiteral("pbImprimir"));
    FijarAlign(pbImprimir, alLeft);
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    // Started last, once the texts, the search column and the button are in place.
    Iniciar();
}

// Defined here because the header only declares TMDPuntoVenta, and unique_ptr needs the full type
// to delete it.
TfPUNTVALE::~TfPUNTVALE() = default;

void TfPUNTVALE::pbImprimirClick(QObject*)
{
    if (m_tpv->PuertoImpresoraTPV != QLatin1String("Impresora Paralelo") || !Table1->Active() || Table1->IsEmpty())
        return;
    const QDate fecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    TPeticionListadoTickets& p = PeticionListadoTickets;
    p.Limpiar();
    // The voucher is looked up by its delivery note and date, with the customer range left open.
    p.DesdeAlbaran = p.HastaAlbaran = Table1->FieldByName(QStringLiteral("NumeroAlbaran"))->AsInteger();
    p.DesdeCliente = 0;
    p.HastaCliente = 999999999;
    p.DesdeFecha = p.HastaFecha = fecha;
    p.TipoDocumentoImpreso = QStringLiteral("Vale");
    // Unlike the ticket at the counter, the reprint is not automatic.
    p.ImpresionAutomatica = false;
    TfPUNTLTIC::AtenderPeticion();
}
