/*
 * Opens the delivery-note mailing window over the base dialog and supplies the one step that is
 * its own, the sending of a single note. The constructor settles the database and the sales
 * module, and EnviarDocumento uses them unless the static hook is set.
 */
#include "sales/reports/windows/TfFACTLALE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"

// Shared by all windows of this class, so a test that sets it must reset it.
std::function<TMDFacturacion::TResultadoEMail(qint64, const QString&)> TfFACTLALE::EnviarAlbaran;

TfFACTLALE::TfFACTLALE(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TfEnvioDocumentosEMail(parent, QStringLiteral("fFACTLALE"), Titulo(), kAlbaranesEnvioEMail,
                             {QStringLiteral("Albaran"), QStringLiteral("albaranes"),
                              QStringLiteral("Albaranes enviados"), QStringLiteral("el albarán"),
                              QStringLiteral("Albarán")})
{
    TXOQDatabase* db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!m_facturacion && db)
        m_facturacion = new TMDFacturacion(this, db);
    Preparar(db ? &db->Conexion() : nullptr, false);
}

TfFACTLALE::~TfFACTLALE() = default;

TMDFacturacion::TResultadoEMail TfFACTLALE::EnviarDocumento(qint64 Numero, const QString& Opciones)
{
    if (EnviarAlbaran)
        return EnviarAlbaran(Numero, Opciones);
    // The hook above needs no sales module; the ordinary way answers a failed result without one.
    if (!m_facturacion)
        return {false, QStringLiteral("No hay empresa abierta")};
    return m_facturacion->EnviarAlbaranPorEMail(int(Numero), Opciones);
}
