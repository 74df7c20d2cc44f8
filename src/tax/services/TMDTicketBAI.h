#pragma once
// The TicketBAI data module: builds, signs, validates, stores and chains the invoice record of
// every invoice of a chained series, the cancellation record of a cancelled invoice, and the
// identifier and QR texts printed on the invoice.
//
// The chain: an invoice's FACTURA.FirmaFactura holds the first 100 characters of the signature
// value of its stored record, and the next invoice's record quotes it. A stored record is kept
// exactly as the signer wrote it (BLOBTAB, object "TBAI" / "TBAIAnulada"): re-serialising it
// would break its signature.

#include "platform/helperlib/AlmacenCertificados.h"
#include "tax/services/ConfiguracionTBAI.h"
#include "tax/services/RegistroTicketBAI.h"
#include "tax/services/TMDCFactura.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class TXOQDatabase;
class TModuloDatos;

class TMDTicketBAI : public QObject
{
    Q_OBJECT
public:
    explicit TMDTicketBAI(QObject* Owner = nullptr, TXOQDatabase* Database = nullptr,
                          TModuloDatos* Modulo = nullptr);
    ~TMDTicketBAI() override;

    // The fiscal-invoice module the records are built with (the sales module fills its hooks).
    TMDCFactura& CFactura() { return *m_cfactura; }

    // Settings the module reads from the data module; replaceable (tests, other front ends).
    std::function<QString(const QString& Nombre)> ParametroGeneral;
    std::function<QString()> HuellaCertificadoFirma;
    // The memo PARAFACT.CfgOrganismoTributario (read on every call when not set).
    std::function<QString()> CfgOrganismoTributario;

    TConfiguracionTBAI Configuracion() const;

    // True unless the series function is "Facturas de Terceros", "Facturas Proforma" or
    // "Facturas sin Encadenamiento".
    static bool EsSerieFacturaEncadenada(const QString& FuncionSerie);

    // The unsigned records; empty when the invoice does not exist. Raise std::runtime_error
    // when the invoice cannot be read.
    QByteArray GetXMLTicketBAI(int NumeroFactura);
    QByteArray GetXMLAnulaTicketBAI(int NumeroFactura);

    // Signs, validates and stores the invoice's record and writes its chain link and the state
    // "Pendiente", all in one transaction on the company connection (the caller's when it has
    // one open). Empty on success or when nothing is to be done; "Error: ..." otherwise, with
    // nothing written (inside the caller's transaction, that transaction is marked failed).
    QString FirmarTicketBAI(int NumeroFactura);
    // The same for the cancellation record; the failure text is also shown as a warning.
    QString FirmarTicketBAIAnulada(int NumeroFactura);

    // Identifier and QR text of a signed invoice; both empty for 0 or an unsigned invoice.
    void SetTicketBAIValues(int NumeroFactura, QString& IdTicketBAI, QString& QRTicketBAI);

    // The text between `Desde` and `Hasta` in the stored record of the invoice.
    QString LeerElementoArchivoTBAI(const QString& IdObjeto, const QString& ClaveTabla,
                                    const QString& Desde, const QString& Hasta);
    // The stored record of an invoice as stored (empty when none).
    QByteArray RegistroGuardado(int NumeroFactura, const QString& IdObjeto = QStringLiteral("TBAI"));

    // The chain value of a signed record: the first 100 characters of its XML-DSig
    // SignatureValue, found as an element whatever its prefix and attributes; empty when the
    // record holds no signature or cannot be read.
    static QString FirmaEncadenamiento(const QByteArray& RegistroFirmado);

    // Test and measuring seam: called at the steps "construir", "firmar", "validar", "guardar"
    // and "confirmar" of a signing. No setting reaches it.
    std::function<void(const char* Paso)> PuntoControl;

private:
    struct TFactura;
    // Runs the work of a chained series' invoice in one transaction (joining the caller's).
    QString EnTransaccionDeFirma(int NumeroFactura, const std::function<QString(int)>& Trabajo);
    QString Firmar(int NumeroFactura);
    QString FuncionSerie(int NumeroFactura) const;
    QString FirmarAnulada(int NumeroFactura);
    std::optional<TFacturaAnterior> Anterior(const TFactura& factura, QString& error);
    bool Guardar(int NumeroFactura, const QString& IdObjeto, const QByteArray& registro,
                 const QString& descripcion, QString& error);
    QByteArray Firmado(const QByteArray& registro, const TConfiguracionTBAI& cfg, QString& error);
    QString Parametro(const QString& nombre) const;
    void Paso(const char* paso) const;
    QString EsquemaVersion(const QString& prefijo, const TConfiguracionTBAI& cfg) const;

    TXOQDatabase* m_db;
    TModuloDatos* m_modulo;
    std::unique_ptr<TMDCFactura> m_cfactura;
    std::optional<TCertificado> m_certificado;
    QString m_huellaCertificado;
};
