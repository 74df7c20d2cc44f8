#pragma once
// The SDH invoicing hub data module: sends the sale record of an invoice (VeriFactu), queries,
// corrects and cancels it, keeps the invoice's hub state FACTURA.SituacionSDH, and registers the
// road-transport control documents (DuZU) of table DUZU at the hub.
//
// Every call is synchronous and answers a text: empty or the hub's verdict on success, a text
// beginning "Error: " on failure. A failure never changes the invoice's hub state, and what an
// answer writes (stored record, links, state) is written in one transaction on the company
// connection, joining the caller's when it has one open.
//
// The server's certificate is always verified; the client certificate is the tax-authority
// certificate for sale records and the transport certificate for DuZU documents. The step
// logs are written to the user's state folder only when the configuration switch is "SI".

#include "tax/services/ReintentosEnvio.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>

class TXOQDatabase;
class TModuloDatos;
class TMDCFactura;
struct THTTPResponse;
class THTTPClient;

class TMDSDH : public QObject
{
    Q_OBJECT
public:
    explicit TMDSDH(QObject* Owner = nullptr, TXOQDatabase* Database = nullptr,
                    TModuloDatos* Modulo = nullptr);
    ~TMDSDH() override;

    TMDCFactura& CFactura() { return *m_cfactura; }

    // Accion: "Enviar", "Validar", "Subsanar", "ConsultarConMsg", "ConsultarSinMsg", "Anular".
    // Modalidad: "", "Automatica" or "FacturacionProvisional".
    QString EnviarSDH(int NumeroFactura, const QString& Accion, const QString& Modalidad);
    // Accion: "Enviar", "Actualizar", "Eliminar", "Reenviar"; Modalidad unused.
    QString EnviarDuZU(int NumeroDocumento, const QString& Accion, const QString& Modalidad);
    // The result texts as the response report ("Informe de Respuesta"); nothing when blank.
    void MostrarMsgEnviarSDH(const QString& TextoMsg);
    void MostrarMsgEnviarDuZU(const QString& TextoMsg);
    // The HTML pages of the two, empty when nothing is to be shown. PuntoVenta: shown at a
    // point-of-sale ticket window, which leaves out the "Recibido - ALTA" lines.
    static QString HtmlMsgEnviarSDH(const QString& TextoMsg, bool PuntoVenta, int TamTexto = 12,
                                    int TamTitulo = 13);
    static QString HtmlMsgEnviarDuZU(const QString& TextoMsg, int TamTexto = 12, int TamTitulo = 13);

    static bool EsSerieFacturaEncadenada(const QString& FuncionSerie);
    // Whether the certificate of that thumbprint is in the store and not expired; its expiry.
    bool EsCertificadoValido(const QString& HuellaDigital, QDateTime& FechaExpiracion, QString& Msg);

    // A key of the "[SDH]" section of PARAFACT.CfgOrganismoTributario (the whole memo when it
    // has no such section), and of "[DuZU]" of PARAFACT.CfgTransporte.
    QString GetParametroSDH(const QString& Clave) const;
    QString GetParametroDuZU(const QString& Clave) const;

    // ---- Settings, replaceable (tests, other front ends) ----
    std::function<QString(const QString& Nombre)> ParametroGeneral; // general parameters
    std::function<QString()> CfgOrganismoTributario; // PARAFACT memo, read per call when unset
    std::function<QString()> CfgTransporte;
    std::function<QString()> ModalidadFacturacion;
    std::function<QString()> HuellaCertificadoOrganismo;
    std::function<QString()> HuellaCertificadoTransporte;
    // The next free invoice number of a series (the sales module's); the provisional
    // validation needs it.
    std::function<int(int Serie)> SiguienteFacturaDisponible;
    // The company's logo file (the general parameter ArchivoLogotipoEmpresa by default).
    std::function<QString()> ArchivoLogotipoEmpresa;
    // Shows an HTML report (title, page); the framework's detail viewer by default.
    std::function<void(const QString& Titulo, const QString& Html)> MostrarInforme;
    // Whether the active window is a point-of-sale ticket window (the window layer's answer).
    std::function<bool()> EsVentanaPuntoVenta;
    // Shows a notice; MensajeAviso by default.
    std::function<void(const QString& Texto)> Aviso;
    // PEM file of the authorities trusted for the hub; the system's when empty.
    QString CAServidor;
    int TiempoEsperaConexionMs = 30000;
    int TiempoEsperaRespuestaMs = 60000;
    TReintentosEnvio Reintentos;
    // Where the step logs go; the user's state folder by default.
    QString CarpetaLOG;

    // ---- State of the call in progress ----
    const QString& ModoServicio() const { return m_modoServicio; }
    const QString& NombreLOGCert() const { return m_nombreLOGCert; }

private:
    struct TLlamada;
    struct TLlamadaDuZU;
    QString Parametro(const QString& Nombre) const;
    QString Memo(const char* Columna) const;
    QString HuellaOrganismo() const;
    QString HuellaTransporte() const;
    // The log switches of the call ("SI" writes).
    void LeerInterruptores();
    void EscribirLOG(const QString& Texto, const QString& NombreArchivo, const QString& Interruptor) const;
    void EscribirLOGSDH(TLlamada& c, const QString& Paso, const QString& Texto) const;
    void EscribirLOGCert(const QString& Texto) const;
    void EscribirLOGDuZU(TLlamadaDuZU& c, const QString& Linea) const;
    void Notificar(const QString& Texto) const;
    void Mostrar(const QString& Titulo, const QStringList& Informe) const;
    // The client of one request: the hub's headers, the certificate of the mode.
    THTTPClient Cliente(const QList<QPair<QByteArray, QByteArray>>& Cabeceras);
    THTTPResponse Ejecutar(THTTPClient& cliente, const QByteArray& Metodo, const QString& URL,
                           const QByteArray& Cuerpo, bool Repetible);
    QString Huella() const;
    // The text of an answer that is not the expected JSON: the body, the certificate used and
    // what was wrong with it.
    QString TextoRespuestaDefectuosa(const QByteArray& Cuerpo, const QString& Defecto) const;
    QList<QPair<QByteArray, QByteArray>> CabecerasSDH() const;

    QString AccionesEnvio(TLlamada& c);
    QString AccionConsulta(TLlamada& c);
    QString AccionAnulacion(TLlamada& c);
    QString EscribirRespuestaEnvio(TLlamada& c, const QByteArray& respuesta);
    bool GuardarEnlace(const QString& Tabla, const QString& Clave, const QString& Nombre,
                       const QString& Ubicacion, const QString& Descripcion, bool Reemplazar,
                       QString& error);
    QString GuardarIntercambio(TLlamada& c, const QByteArray& respuesta);
    QString ActualizarSituacion(TLlamada& c);
    // The body of a DuZU request (IndiceAccion 0 register, 1 update, 3 resend); raises
    // std::runtime_error when the document cannot be read or composed.
    QByteArray ComponerDuZU(int Numero, int IndiceAccion, const std::function<void(int Paso)>& Log);
    QString FallaEjecucion(TLlamada& c, const QString& Mensaje, const THTTPResponse* r);

    TXOQDatabase* m_db;
    TModuloDatos* m_modulo;
    std::unique_ptr<TMDCFactura> m_cfactura;
    QString m_modoServicio;
    QString m_nombreLOGCert;
    int m_numeroFacturaLOGCert = 0;
    QString m_logSDH, m_logDuZU;
};
