#pragma once
// The transport of EDI files to and from the company's EDI providers, configured in the
// sections "[EDICOM]", "[EDIVERSA]" and "[NEXMART]" of the EDI parameters (PARAODET.CfgEDI):
// EDICOM through its web service, EDIVERSA and NexMart through FTP mailboxes. Sending, the
// EDIVERSA acknowledgement, downloading and the listing of what waits in every configured
// mailbox. Each operation connects, works and disconnects; access keys are read only when a
// connection is made and never appear in a message. No window calls these operations: they
// are the module's published provider operations.

#include "platform/helperlib/TbcEDICOM.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>

class TDataSet;
class TFTPClient;
class TMDOdette;

// The EDICOM calls the transports make (those of TbcEDICOM), behind an interface so that the
// service can be replaced (tests drive it with a scripted one).
class TServicioEDICOM
{
public:
    virtual ~TServicioEDICOM() = default;
    virtual QList<TDocumentoEDICOM> ObtenerListaDocumentos(const QString& urlServicio, const QString& usuario,
                                                           const QString& claveAcceso, const QString& Dominio,
                                                           const QString& esquema, QString& msgError) = 0;
    virtual QString EnviarDocumento(const QString& urlServicio, const QString& usuario, const QString& claveAcceso,
                                    const QString& Dominio, const QString& esquema, const QString& pathDocumento,
                                    const QString& destino, const QString& Referencia,
                                    const QString& nombreFichero) = 0;
    virtual QString DescargarDocumento(const QString& urlServicio, const QString& usuario,
                                       const QString& claveAcceso, const QString& Dominio, const QString& esquema,
                                       const QString& pathDocumento, const QString& Referencia) = 0;
    virtual QString ConfirmarDocumento(const QString& urlServicio, const QString& usuario,
                                       const QString& claveAcceso, const QString& Dominio, const QString& Id) = 0;
};

// Makes the EDICOM service of each operation: by default one on TbcEDICOM.
using TFabricaServicioEDICOM = std::function<std::unique_ptr<TServicioEDICOM>()>;
TFabricaServicioEDICOM& FabricaServicioEDICOM();

// One document waiting in a mailbox, as the listing table receives it.
struct TDocumentoPendienteEDI {
    QString IdDocumento;
    QDate Fecha;
    QTime Hora;
    int CodigoCliente = 0;
    QString NombreCliente;
    QString Origen; // "EDICOM", "EDIVERSA" or "NEXMART"
    qint64 Tamanio = 0;
    QString Referencia, RutaArchivo, Estado;
};

inline const QString kPuertoEDIIncorrecto = QStringLiteral("¡El valor de Puerto es incorrecto! Repita por favor.");

class TTransportesEDI
{
public:
    explicit TTransportesEDI(TMDOdette* Odette);
    ~TTransportesEDI();

    // Whether the parameters hold the provider's section (its header, case-sensitive).
    bool TieneConexionEDICOM() const;
    bool TieneConexionEDIVERSA() const;
    bool TieneConexionNEXMART() const;

    // Sends the file to "EDICOM" or "EDIVERSA" (any other platform: false, nothing done).
    // Opciones: ";"-separated words; "SinDialogo" shows no message, "NombreFichero=<name>" is
    // the name announced to EDICOM. EDICOM: true once the service took it (with a LOGEDI row
    // "Enviado" carrying its identifier; a row that cannot be written only fills MsgError);
    // EDIVERSA: true once uploaded into "UPLOAD" (at most 11 attempts), no row.
    bool EnviarDocumentoEDI(const QString& PlataformaDestino, const QString& PathArchivo, const QString& Destinatario,
                            const QString& Referencia, const QString& TipoDocumento, const QVariant& NumeroDocumento,
                            QString& MsgError, const QString& Opciones);
    // The EDIVERSA acknowledgement of a file sent earlier: its ".DSN" (true when it says "DSN
    // OK"), else its ".MDN" (true); neither logs "Retenido" and answers false. The files read
    // are removed from the mailbox. Shows nothing.
    bool ComprobarDocumentoEDIVERSA(const QString& PathArchivo, const QString& Referencia,
                                    const QString& TipoDocumento, QString& MsgError);
    // Downloads the document into Path (Origen "EDICOM" or "EDIVERSA"); the mailbox copy is
    // removed only once the local file is complete.
    bool DescargarDocumentoEDI(const QString& Id, const QString& Referencia, const QString& Path,
                               const QString& Origen);
    // Appends and posts one row per waiting document to the caller's open table (fields
    // IdDocumento, Fecha, Hora, CodigoCliente, NombreCliente, Origen, Tamanio, Referencia,
    // RutaArchivo, Estado), EDICOM's first, then EDIVERSA's, then NexMart's.
    void GetListaDocumentosEDI(TDataSet& Temporal);
    // The same rows as a list.
    QList<TDocumentoPendienteEDI> DocumentosPendientesEDI();

    // The customer of a mailbox or operational point ("" finds none): code and name.
    QPair<int, QString> ClienteDeBuzonEDI(const QString& Remitente) const;

private:
    struct TCuentaEDICOM {
        QString Url, Usuario, ClaveAcceso, Dominio, Esquema;
    };
    QString CfgEDI() const;
    TCuentaEDICOM CuentaEDICOM() const;
    // Connects Cliente to the provider's FTP mailbox; false after the message (port that is no
    // whole number, failed connection), Error set to it.
    bool ConectarFTP(const QString& Seccion, TFTPClient& Cliente, QString& Error) const;
    bool EnviarEDICOM(const QString& PathArchivo, const QString& Destinatario, const QString& Referencia,
                      const QString& TipoDocumento, const QVariant& NumeroDocumento, QString& MsgError,
                      const QString& Opciones);
    bool EnviarEDIVERSA(const QString& PathArchivo, QString& MsgError);
    // A LOGEDI row; false when it cannot be written.
    bool RegistrarLogEDI(const QString& TipoDocumento, const QVariant& NumeroDocumento, const QString& Situacion,
                         const QString& IdDocumentoEDI);
    void ListarEDICOM(QList<TDocumentoPendienteEDI>& Lista);
    void ListarEDIVERSA(QList<TDocumentoPendienteEDI>& Lista);
    void ListarNEXMART(QList<TDocumentoPendienteEDI>& Lista);

    TMDOdette* m_odette;
};

// The sender and the document identifier an EDIVERSA file name gives (the underscore rules).
void RemitenteEIdEDIVERSA(const QString& Nombre, QString& Remitente, QString& IdDocumento);
