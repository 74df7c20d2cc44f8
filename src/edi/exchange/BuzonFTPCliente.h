#pragma once
// A customer's FTP mailbox for EDI: the order messages waiting on the customer's server brought
// into the incoming messages folder, the incoming and processed message files listed with what
// the EDI engine reads from them, and order responses, despatch advices and invoices uploaded
// with an archive copy named by their UNH message reference. Nothing is lost on the way: a
// server file is deleted only once its local copy is complete, a local file waiting to be
// processed is never overwritten, and an uploaded file leaves its folder only once it was
// stored on the server and (with a reference) archived.

#include "edi/messages/TMDOdette.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TFTPClient;

// The mailbox settings of a customer (its EDI settings memo), the password in clear only for
// the session's use.
struct TAjustesBuzonFTP {
    QString Host, Usuario, Clave;
    int Puerto = 21;
    QString CarpetaSubidaFTP, CarpetaBajadaFTP, CarpetaSubidaFTPRespuestaPedidos, CarpetaSubidaFTPAlbaranes,
        CarpetaSubidaFTPFacturas;
    // The certificate authorities a TLS server is checked against ("" for the system's).
    QString CAFile;
    // Seconds: the connection and each command with its transfer.
    int TiempoConexion = 30;
    int TiempoTransferencia = 300;

    // The folders of the memo (host, user and password are the window's edits).
    void LeerCarpetas(const QString& CadenaConexionEDI);
};

// The three kinds of upload, each to its own FTP folder and archive.
enum class TSubidaBuzonFTP { RespuestaPedidos, Albaranes, Facturas };

// One row of the mailbox list.
struct TMensajeBuzonFTP {
    QString Procesado; // "NO" incoming, "SI" processed
    QDateTime FechaMensaje1;
    QString NumeroBuzon, NumerosMensaje, FormatoMensaje, SuProveedorMensaje;
    int CodigoCliente = 0;
    QString NombreCliente, ClienteMensaje, NombreArchivo, FechasMensaje;
};

// What a download or an upload did: Error when the command stopped (shown by the caller), the
// server's listing lines for the memo, and the files handled.
struct TResultadoBuzonFTP {
    QString Error;
    QStringList Listado;
    QStringList Hechos;
    // The archive copy of an upload ("" without a reference).
    QString Archivo;
};

class TBuzonFTPCliente
{
public:
    static const QString kCargaFallida;
    static const QString kFormatoDesconocido;

    explicit TBuzonFTPCliente(TMDOdette& Odette) : m_odette(Odette) {}

    // ---- Download ----
    // The folders entered below the log-in folder for a download path: the "/"-separated
    // elements from the second one on, up to the first empty one; none without a "/".
    static QStringList CarpetasBajada(const QString& CarpetaBajadaFTP);
    // The file names of a listing's lines read by columns, as a server without a
    // machine-readable listing sends them: fewer than three lines, 30 characters from column
    // 40 of each; otherwise 22 characters from column 69 of the fourth line on; blanks removed,
    // empty names left out.
    static QStringList NombresPorColumnas(const QStringList& Lineas);
    // Every file of the mailbox folder into the incoming messages folder, each deleted on the
    // server once its local copy is complete. A name that is no plain file name is refused,
    // warned and left on the server; a file that cannot be had is left there for the next time.
    TResultadoBuzonFTP Descargar(const TAjustesBuzonFTP& Ajustes);
    // The named files of the client's current folder, as Descargar takes them.
    void DescargarArchivos(TFTPClient& Cliente, const QStringList& Nombres, TResultadoBuzonFTP& Resultado);

    // ---- List ----
    // The rows of the incoming ("NO") and processed ("SI") folders for the customer code,
    // ordered by their key, a repeated key kept once. What the engine read from a file is kept
    // for the object's life by path, size and modification time, so a rebuild reads only new
    // or changed files.
    QList<TMensajeBuzonFTP> ListarMensajes(const QString& CodigoCliente);
    // Adds the row of one message file, when the engine reads it as an order message with
    // dates and numbers; false (after its message when the file is not one) otherwise.
    bool AnadirMensajeLista(const QString& Fichero, const QString& Procesado, const QString& CodigoCliente,
                            QList<TMensajeBuzonFTP>& Filas);
    // The configuration of an order message file for the customer ("" when none; a file of
    // no known standard warned).
    QString ConfiguracionMensaje(const QString& Fichero, const QString& CodigoCliente, bool Avisar = true);
    // How many files the engine read since the object was made.
    int Lecturas() const { return m_lecturas; }

    // ---- Upload ----
    // Stores the file under its own name in the kind's FTP folder (else CarpetaSubidaFTP), then
    // archives it under its UNH reference in the folder of the kind's archive parameter and
    // deletes it. Any failure of the transfer: kCargaFallida in Error and the file untouched;
    // an archive copy that cannot be written keeps the file as well, with its reason.
    TResultadoBuzonFTP Subir(const TAjustesBuzonFTP& Ajustes, TSubidaBuzonFTP Tipo, const QString& Fichero);
    // The UNH message reference of an EDIFACT file (its UNA and release character honoured);
    // "" for none.
    static QString ReferenciaMensaje(const QString& Fichero);
    // A reference made a plain base name: separators and control characters become "_",
    // trailing blanks and dots go; "" when nothing usable is left.
    static QString NombreBaseSeguro(const QString& Referencia);
    // The folder part of a folder parameter (the text up to its last separator), "/"-separated.
    static QString ParteCarpeta(const QString& Parametro);

private:
    // Connects with the settings (ASCII, the time-outs bounding every transfer). Throws.
    static void Conectar(TFTPClient& Cliente, const TAjustesBuzonFTP& Ajustes);
    void AnadirCarpeta(const QString& Carpeta, const QString& Procesado, const QString& CodigoCliente,
                       QList<TMensajeBuzonFTP>& Filas);

    struct TLectura {
        qint64 Tamano = -1;
        QDateTime Modificado;
        bool Desconocido = false; // no known standard
        QString Configuracion;
        TCabeceraMensajeEDI Cabecera;
    };

    TMDOdette& m_odette;
    QHash<QString, TLectura> m_lecturasGuardadas;
    int m_lecturas = 0;
};
