/*
 * Sends customer quotes by e-mail through the common sending window, with data modules chosen once
 * in the constructor: the one passed in, else the shared one, else a new one if there is a
 * database.
 */
#include "sales/quotes/windows/TfOCLIEOFE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "sales/quotes/TMDOfertas.h"

TfOCLIEOFE::TfOCLIEOFE(QWidget* parent, TXOQDatabase* Database, TMDOfertas* Ofertas, TMDFacturacion* Facturacion)
    : TfEnvioDocumentosEMail(parent, QStringLiteral("fOCLIEOFE"), Titulo(), kOfertasEnvioEMail,
                             {QStringLiteral("Oferta"), QStringLiteral("ofertas"), QStringLiteral("Ofertas enviadas"),
                              QStringLiteral("la oferta")})
{
    TXOQDatabase* db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    m_ofertas = Ofertas ? Ofertas : MDOfertas();
    // Only a module created here is owned, through m_ofertasPropio; otherwise m_ofertas points to
    // one that must outlive the window.
    if (!m_ofertas && db) {
        m_ofertasPropio = std::make_unique<TMDOfertas>(db);
        m_ofertas = m_ofertasPropio.get();
    }
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!m_facturacion && db)
        m_facturacion = new TMDFacturacion(this, db);
    Preparar(db ? &db->Conexion() : nullptr, false);
}

TfOCLIEOFE::~TfOCLIEOFE() = default;

TMDFacturacion::TResultadoEMail TfOCLIEOFE::EnviarDocumento(qint64 Numero, const QString& Opciones)
{
    // Either module can be null when no database was found.
    if (!m_ofertas || !m_facturacion)
        return {false, QStringLiteral("No hay empresa abierta")};
    return m_ofertas->EnviarOfertaPorEMail(int(Numero), Opciones, *m_facturacion);
}
