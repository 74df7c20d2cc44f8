#pragma once
// The company's inbox on the Zove Net platform, without windows: the documents of a kind in the
// state pairs asked, dated within a range of days, with their senders found among the customers
// and suppliers by tax id; the platform state in words; the download of one document to the one
// name its reader reads; the notification of acceptance or rejection; and the union of several
// bank statements into one Norma 43 file. Every question and notice goes through the program's
// messages, so silent mode answers them with their defaults.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TIntercambioOdette;
class TMDOdette;
class TSqlConnection;

// One received document as the inbox lists it.
struct TDocumentoBandejaZoveNet {
    int Id = 0;
    QDateTime Fecha;
    QString CIF;          // the sender's tax id as the platform gave it
    QString Nombre;       // the sender in the program, empty when none was found
    int CodigoCuentaERP = 0; // its customer or supplier code, 0 when none
    QString Tipo;         // the program's word of the platform kind ("*" for any other)
    QString SuperEstado;
    QString Estado;
    QString Formato;      // as shown (FormatoVisibleZoveNet)
};

using TParesEstadoZoveNet = QList<QPair<QString, QString>>;

class TBandejaEntradaZoveNet
{
public:
    TBandejaEntradaZoveNet(TIntercambioOdette& Intercambio, TMDOdette& Odette);

    // The state pairs one connection asks for: all five boxes give the one pair "*"/"*"; else
    // one pair per box (new, accepted, rejected, downloaded) and two for the other states.
    static TParesEstadoZoveNet ParesEstados(bool Nuevo, bool Descargado, bool Aceptado,
                                            bool Rechazado, bool Otros);
    // The platform's own XML format is shown as "ZNE"; any other as it comes.
    static QString FormatoVisibleZoveNet(const QString& Formato);
    // "Nuevo", "Descargado", "Aceptado", "Rechazado", "Otros" (closed in another state) or
    // "Otro".
    static QString EstadoGlobalZoveNet(const QString& SuperEstado, const QString& Estado);

    // The documents of the kind (the program's word: "EDI", "Q43", "Pedido" ...) in the pairs
    // given, dated from the first moment of Desde to the end of Hasta, with their senders.
    // A refused list is noticed by the list call and adds nothing.
    QList<TDocumentoBandejaZoveNet> Listar(const QString& TipoDocumento,
                                           const TParesEstadoZoveNet& Pares, const QDate& Desde,
                                           const QDate& Hasta);
    // Finds the senders of a whole list: one bound statement for the customers and one for the
    // suppliers. A tax id matches exactly, else without its two first characters (a country
    // prefix); customers come before suppliers, the lowest code first.
    void BuscarRemitentes(QList<TDocumentoBandejaZoveNet>& Documentos);

    // The name a document is downloaded to: TipoDocumento + "_" + id + "_" + the tax id, keeping
    // of the tax id (which comes from outside) only letters, digits and "-".
    static QString NombreArchivo(const QString& TipoDocumento, int Id, const QString& CIF);
    // The one name's extension each reader reads: "." + the format for statements, ".EDI" for
    // EDI orders, ".xml" for the platform's documents.
    static QString Extension(const QString& TipoDocumento, const QString& Formato);
    // The folder of the platform documents, or of the incoming EDI order messages.
    QString CarpetaDocumentos() const;
    QString CarpetaMensajesEDI() const;

    // Downloads the document to Carpeta / NombreArchivo + Extension after the questions of its
    // state: a closed one is not downloaded; one already downloaded is asked about again
    // (SoloDescargado: only when its state is "Descargado", else whenever it is not new). An
    // empty folder is noticed. Ruta receives the file's path; true only after a download.
    bool Descargar(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
                   const QString& Carpeta, const QString& Extension, bool SoloDescargado,
                   QString& Ruta);

    // The download alone, without questions: an empty folder is noticed, and so is the
    // platform's error. Ruta receives the file's path; true after a download.
    bool Traer(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
               const QString& Carpeta, const QString& Extension, QString& Ruta);

    // Tells the platform that the document was accepted ("ACCEPTED") or rejected ("REJECTED")
    // after the user confirms: true only when the platform took it (its error is noticed).
    bool Notificar(int Id, const QString& Estado);

    // Downloads the statements (more than one) and saves their union, under the name the user
    // gives, in the documents' folder with the statements' format as extension. Nothing is saved
    // when a statement cannot be had or read, or the name is left empty. The path saved, or "".
    // AlDescargar is told of each statement before its download (the window shows it).
    QString UnirExtractos(const QList<TDocumentoBandejaZoveNet>& Documentos, const QString& TipoDocumento,
                          const std::function<void(const TDocumentoBandejaZoveNet&)>& AlDescargar = {});

private:
    TIntercambioOdette& m_intercambio;
    TMDOdette& m_odette;
};
