#pragma once
// The NexMart mailbox: the FTP settings of the "[NEXMART]" section of the EDI parameters, the
// download of the incoming order files into the received-messages folder and the upload of
// invoice files with their move to the sent folder. Each file gets up to 11 attempts; what
// cannot be done for one file is warned and the run goes on with the next. A file is never lost:
// a mailbox file is deleted only once its local copy is complete, a local file waiting to be
// processed is never overwritten, and an uploaded file leaves the outgoing folder only once its
// copy in the sent folder holds the same bytes.

#include <QString>
#include <QStringList>

class TFTPClient;

struct TAjustesBuzonNexMart {
    QString Servidor, Usuario, ClaveAcceso, CarpetaBajada, CarpetaSubida;
    int Puerto = 21;
    // Seconds; "TiempoConexion" and "TiempoTransferencia" of the section (each transfer).
    int TiempoConexion = 30;
    int TiempoTransferencia = 300;

    // From the memo PARAODET.CfgEDI (the access key in clear, only for the run). False with the
    // reason when "Puerto" or a time is not a whole number or the server is missing.
    static bool Leer(const QString& CfgEDI, TAjustesBuzonNexMart& Ajustes, QString& Error);
};

// What a download or an upload did: Error (the run stopped: connection, log-in or mailbox
// folder) and the files done, by name.
struct TResultadoBuzonNexMart {
    QString Error;
    QStringList Hechos;
};

class TBuzonNexMart
{
public:
    static constexpr int kIntentos = 11;

    explicit TBuzonNexMart(const TAjustesBuzonNexMart& Ajustes) : m_ajustes(Ajustes) {}

    // Every file of the mailbox folder into CarpetaRecibidos (progress "Descargar archivos
    // ORDERS"); a name that is not a plain file name is warned and left in the mailbox.
    TResultadoBuzonNexMart DescargarPedidos(const QString& CarpetaRecibidos);
    // The named files of CarpetaSalida to the mailbox folder, in order (progress "Enviar
    // archivos INVOICE"); each one sent moves to CarpetaEnviados.
    TResultadoBuzonNexMart EnviarFacturas(const QStringList& Nombres, const QString& CarpetaSalida,
                                          const QString& CarpetaEnviados);

    // The names of the plain files of a folder (no folders, no hidden files), in the order the
    // file system gives them.
    static QStringList FicherosPendientes(const QString& Carpeta);
    // The name a downloaded file takes in Carpeta: its own, or with "_1", "_2" ... before its
    // extension while that name is taken.
    static QString NombreLocalLibre(const QString& Carpeta, const QString& Nombre);

private:
    bool Conectar(TFTPClient& Cliente, const QString& Carpeta, TResultadoBuzonNexMart& Resultado) const;

    TAjustesBuzonNexMart m_ajustes;
};
