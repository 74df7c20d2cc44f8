/*
 * Sends invoices by e-mail one at a time for the base window, which is given the titles, texts and
 * connection it works with. EnviarDocumento wraps each sending in EnviarFacturaMarcada, using
 * EnviarFactura when it is set and the sales data module otherwise.
 */
#include "sales/reports/windows/TfFACTLFAE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"

// Static, so a function set here serves all windows of this class until it is emptied again.
std::function<TMDFacturacion::TResultadoEMail(qint64, const QString&)> TfFACTLFAE::EnviarFactura;

TfFACTLFAE::TfFACTLFAE(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TfEnvioDocumentosEMail(parent, QStringLiteral("fFACTLFAE"), Titulo(), kFacturasEnvioEMail,
                             {QStringLiteral("Factura"), QStringLiteral("facturas"), QStringLiteral("Facturas enviadas"),
                              QStringLiteral("la factura")})
{
    TXOQDatabase* db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!m_facturacion && db)
        m_facturacion = new TMDFacturacion(this, db);
    m_conexionEmpresa = db ? &db->Conexion() : nullptr;
    Preparar(m_conexionEmpresa, false);
}

TfFACTLFAE::~TfFACTLFAE() = default;

TMDFacturacion::TResultadoEMail TfFACTLFAE::EnviarDocumento(qint64 Numero, const QString& Opciones)
{
    // The connection is required even when EnviarFactura is set, because EnviarFacturaMarcada
    // works on it.
    if (!m_conexionEmpresa || (!EnviarFactura && !m_facturacion))
        return {false, QStringLiteral("No hay empresa abierta")};
    return EnviarFacturaMarcada(*m_conexionEmpresa, Numero, [&] {
        return EnviarFactura ? EnviarFactura(Numero, Opciones)
                             : m_facturacion->EnviarFacturaPorEMail(int(Numero), Opciones);
    });
}
