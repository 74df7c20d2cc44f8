// The platform calls of the exchange: the word maps, the manifest of a file, the send of a file
// and of a document (with its ZOVEDOC rows), and the list, download, check, reply and
// transformation calls. Every call reaches the platform through TbcZNE at the company's address.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/ReglasZoveNetXML.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcZNE.h"
#include "purchasing/orders/TMDCompras.h"
#include "sales/engine/TMDFacturacion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

// Looks the word up in the first column, or in the second when inverso is set, and returns its
// partner; the first exact match wins. "Pedido" gives "ORDER", and "ORDER" with inverso gives
// "Pedido". A word without a pair gives "*", not empty text.
QString Mapa(const QList<QPair<const char*, const char*>>& pares, const QString& clave, bool inverso)
{
    for (const auto& [a, b] : pares)
        if (clave == QLatin1String(inverso ? b : a))
            return QString::fromLatin1(inverso ? a : b);
    return QStringLiteral("*");
}

// Read in both directions, so a word must not repeat in either column: the later pair would not be
// found.
const QList<QPair<const char*, const char*>> kTipos{{"Pedido", "ORDER"},
                                                    {"Albaran", "ASN"},
                                                    {"Factura", "INVOICE"},
                                                    {"Oferta", "QUOTATION"},
                                                    {"SolcOferta", "REQUESTFORQUOTATION"}};

// The platform's own party, the receiver of the customer-data and e-mail preference uploads
// (docs/zove-net-protocol.md).
const QString kPartePlataforma = QStringLiteral("ZOVENET");

// These protocols carry a business document, which travels on the "default" channel with its type
// as role. The manifest treats the rest as channels of their own.
bool EsDocumento(const QString& protocolo)
{
    return protocolo == QLatin1String("XMLTLR06a") || protocolo == QLatin1String("UBL") ||
           protocolo == QLatin1String("XMLTLR");
}

// An empty or unknown setting falls through to resending with a warning to the sender.
QString ReenvioPDF(const QString& tipo)
{
    if (tipo == QLatin1String("Reenviar sin notificar al emisor"))
        return QStringLiteral("only_resend");
    if (tipo == QLatin1String("Solo notificar al emisor"))
        return QStringLiteral("only_warn");
    if (tipo == QLatin1String("No reenviar y no notificar"))
        return QStringLiteral("none");
    return QStringLiteral("resend_and_warn");
}

// Key and value are escaped differently because one stands inside quotes and the other between
// tags. The values come from settings and document data, and a bare "&" or "<" would break the
// manifest.
QString Variable(const QString& clave, const QString& valor)
{
    return QStringLiteral("      <variable key=\"") + EscaparAtributoXML(clave) + QStringLiteral("\">") +
           EscaparTextoXML(valor) + QStringLiteral("</variable>");
}

// QSaveFile writes to a temporary file and puts it in place on commit. A short write stops the
// chain before commit, so a file already at the path keeps its former content.
bool GuardarLinea(const QString& path, const QByteArray& linea)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(linea) == linea.size() && f.commit();
}

} // namespace

QString TIntercambioOdette::GetTipoDocumentoZoveNet(const QString& TipoDocumentoTelvan)
{
    return Mapa(kTipos, TipoDocumentoTelvan, false);
}

QString TIntercambioOdette::GetTipoDocumentoTelvan(const QString& TipoDocumentoZoveNet)
{
    return Mapa(kTipos, TipoDocumentoZoveNet, true);
}

// Two words share "UBL20", so this map is only read forwards; backwards it would always yield
// "Oferta". Words outside the list, such as "Pedido", give "*".
QString TIntercambioOdette::GetFormatoDocumentoZoveNet(const QString& FormatoDocumentoTelvan)
{
    return Mapa({{"Factura PDF", "PDF_EMAIL"},
                 {"EDI", "EDI_EDIVERSA"},
                 {"Q43", "Q43"},
                 {"Oferta", "UBL20"},
                 {"SolcOferta", "UBL20"}},
                FormatoDocumentoTelvan, false);
}

QString TIntercambioOdette::CarpetaZoveNet() const
{
    return CarpetaEDI(m_odette->Parametro(QStringLiteral("CarpetaDocumentosZOVENET")));
}

// Builds the manifest, saves it in the exchange folder and returns its text, which the send then
// takes as an argument. Since a manifest starts with "<?xml", the prefix "Error:" is enough for
// callers to recognise a failure.
QString TIntercambioOdette::GetManifestZoveNet(const QString& Protocolo, const QString& PathArchivo,
                                               const QString& CIFDestinatario, const QString& TipoDocumento,
                                               const QString& NumeroDocumento, const QString& FechaDocumento,
                                               const QString& Cultura)
{
    // These three flags choose the file name, the receiver and the channel below. A protocol in
    // none of the groups gets an empty file name and an empty receiver.
    const bool documento = EsDocumento(Protocolo);
    const bool carga = Protocolo == QLatin1String("PREFERENCES") || Protocolo == QLatin1String("BULK_PARTIES");
    const bool conArchivo = documento || Protocolo == QLatin1String("PDF_EMAIL") ||
                            Protocolo == QLatin1String("EDI_EDIVERSA");
    QString nombre;
    // The two uploads go under fixed names, whatever PathArchivo is called; the MD5 is still taken
    // from PathArchivo.
    if (Protocolo == QLatin1String("PREFERENCES"))
        nombre = QStringLiteral("Preferences.xml");
    else if (Protocolo == QLatin1String("BULK_PARTIES"))
        nombre = QStringLiteral("BulkParties.xml");
    else if (conArchivo)
        nombre = QFileInfo(PathArchivo).fileName();
    // Both UBL words are written as "UBL20" in the protocol element. The tests further down keep
    // using the word as the caller passed it.
    const bool ubl = Protocolo == QLatin1String("XMLTLR06a") || Protocolo == QLatin1String("UBL");
    const QString protocolo = ubl ? QStringLiteral("UBL20") : Protocolo;
    // Files for a partner go to the tax id given, while the two uploads go to the platform itself
    // and ignore CIFDestinatario.
    const QString receptor = conArchivo ? CIFDestinatario : carga ? kPartePlataforma : QString();
    const QString canal = documento ? QStringLiteral("default") : Protocolo;
    // EnviarArchivo passes this same setting to the send, so the level declared here and the value
    // used there come from one place.
    const QString seguridad = m_odette->Parametro(QStringLiteral("HuellaDigitalZOVENET")).isEmpty()
                                  ? QStringLiteral("INSECURE")
                                  : QStringLiteral("SIGNED_VERIFY");
    TbcZNE zne;
    // Whatever comes from settings, arguments or the file name is escaped. The receiver's channel
    // must be one that the channels section declares: for XMLTLR both say "default", for PDF_EMAIL
    // both say "PDF_EMAIL".
    QString m = QStringLiteral("<?xml version=\"1.0\"?><zneManifest version=\"1.0\">  <message>    <filename>") +
                EscaparTextoXML(nombre) + QStringLiteral("</filename>") +
                QStringLiteral("    <iteration number=\"1\"/>") + QStringLiteral("    <uuid>") + zne.GetUUID() +
                QStringLiteral("</uuid>") + QStringLiteral("    <md5>") + EscaparTextoXML(zne.GetMD5(PathArchivo)) +
                QStringLiteral("</md5>") + QStringLiteral("    <protocol>") + EscaparTextoXML(protocolo) +
                QStringLiteral("</protocol>") + QStringLiteral("    <party role=\"sender\" identifier=\"") +
                EscaparAtributoXML(CIFPropio()) + QStringLiteral("\" channel=\"default\" />") +
                QStringLiteral("    <party role=\"receiver\" identifier=\"") + EscaparAtributoXML(receptor) +
                QStringLiteral("\" channel=\"") + EscaparAtributoXML(canal) + QStringLiteral("\" />") +
                QStringLiteral("    <security level=\"") + seguridad + QStringLiteral("\" />") +
                QStringLiteral("  </message>") + QStringLiteral("  <channels>");
    // Both branches leave one channel element open for the variables that follow; it is closed
    // once, after the last of them.
    if (documento) {
        m += QStringLiteral("    <channel name=\"default\">") +
             Variable(QStringLiteral("role"), GetTipoDocumentoZoveNet(TipoDocumento));
    } else {
        // The sender's party always names the "default" channel, so it is declared here even
        // though empty, before the channel of the protocol.
        m += QStringLiteral("    <channel name=\"default\"></channel>") + QStringLiteral("    <channel name=\"") +
             EscaparAtributoXML(canal) + QStringLiteral("\">");
    }
    if (Protocolo == QLatin1String("PDF_EMAIL")) {
        // Empty, non-numeric, zero and negative settings all end as 5 days, because toInt() gives
        // 0 for text it cannot read.
        const int dias = m_odette->Parametro(QStringLiteral("DiasReenvioZOVENET")).toInt();
        m += Variable(QStringLiteral("pdf_mail.template"),
                      m_odette->Parametro(QStringLiteral("FormatoEnvioZOVENET")) == QLatin1String("PDF Adjunto")
                          ? QStringLiteral("2")
                          : QStringLiteral("1")) +
             Variable(QStringLiteral("pdf_mail.resend_days"), dias > 0 ? QString::number(dias) : QStringLiteral("5")) +
             Variable(QStringLiteral("pdf_mail.resend_type"),
                      ReenvioPDF(m_odette->Parametro(QStringLiteral("TipoReenvioZOVENET")))) +
             Variable(QStringLiteral("pdf_mail.skip_footer"),
                      m_odette->Parametro(QStringLiteral("EnlacesPieEMailZOVENET")) == QLatin1String("SI")
                          ? QStringLiteral("2")
                          : QStringLiteral("1"));
        // The culture is left out when empty, whereas the three document variables after it are
        // written even without a value.
        if (!Cultura.isEmpty())
            m += Variable(QStringLiteral("culture"), Cultura);
        m += Variable(QStringLiteral("TipoDocumento"), TipoDocumento) +
             Variable(QStringLiteral("NumeroDocumento"), NumeroDocumento) +
             Variable(QStringLiteral("FechaDocumento"), FechaDocumento);
    }
    if (Protocolo == QLatin1String("EDI_EDIVERSA"))
        m += Variable(QStringLiteral("role"), QStringLiteral("EDI"));
    m += QStringLiteral("    </channel>") + QStringLiteral("  </channels>") + QStringLiteral("  <updates>") +
         QStringLiteral("  </updates>") + QStringLiteral("</zneManifest>");
    // A manifest that cannot be saved is withheld from the caller, so nothing goes to the platform
    // without its copy in the folder.
    return GuardarManifiesto(m) ? m : QStringLiteral("Error: No se puede guardar el manifiesto Zove Net en la carpeta ") +
                                          CarpetaZoveNet();
}

// Keeps two copies: one named by date and time, such as "Manifest-2024-03-05-140709.xml", and
// "Manifest.xml", which holds the latest.
bool TIntercambioOdette::GuardarManifiesto(const QString& Manifiesto) const
{
    const QString carpeta = CarpetaZoveNet();
    // The folder has to exist already; it is not created here, and an unset one counts as a
    // failure.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        return false;
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString sello = ahora.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QByteArray linea = Manifiesto.toUtf8() + "\r\n";
    // The dated copy goes first: if it fails, "Manifest.xml" is left untouched and the whole save
    // fails.
    return GuardarLinea(QDir(carpeta).filePath(QStringLiteral("Manifest-") + sello + QStringLiteral(".xml")), linea) &&
           GuardarLinea(QDir(carpeta).filePath(QStringLiteral("Manifest.xml")), linea);
}

// Reads the first row of the company's settings. A failed query looks the same as an empty tax id,
// and the manifest then has an empty sender identifier.
QString TIntercambioOdette::CIFPropio() const
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT CIF FROM PARAGENE"));
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toString().trimmed() : QString();
}

// The caller owns the object returned and must overwrite Clave once the call is over;
// EnviarArchivo and Llamada do both. Usuario and Clave are filled here, so they hold nothing
// useful before this returns.
TbcZNE* TIntercambioOdette::Plataforma(QString& Usuario, QString& Clave) const
{
    auto* zne = new TbcZNE();
    zne->UrlZOVENET = m_odette->Parametro(QStringLiteral("UrlZOVENET"));
    Usuario = m_odette->Parametro(QStringLiteral("CodigoUsuarioZOVENET"));
    // The key rests encrypted; it is turned into clear text only for the call.
    Clave = LeerSecretoColumna(Conexion(), QStringLiteral("PARAODET"), QStringLiteral("ClaveAccesoZOVENET"));
    return zne;
}

// Returns the platform's id for the file, or 0 with the reason in Error. It shows nothing to the
// user, which lets callers choose between returning the reason and displaying it.
int TIntercambioOdette::EnviarArchivo(const QString& PathArchivo, const QString& Manifest, QString& Error) const
{
    QString usuario, clave;
    std::unique_ptr<TbcZNE> zne(Plataforma(usuario, clave));
    int id = 0;
    // The id is put back to 0 on failure, in case the call had already set it, since callers judge
    // success by the id alone.
    if (!zne->EnviarDocumentoZNE(PathArchivo, m_odette->Parametro(QStringLiteral("HuellaDigitalZOVENET")), usuario,
                                 clave, Manifest, Error, id))
        id = 0;
    // Overwrites the clear-text key held in this variable before it is released. It has to come
    // after the call, which still reads it.
    clave.fill(QLatin1Char('\0'));
    return id;
}

// Sends like EnviarArchivo but shows the failure itself, so a caller that gets 0 has no need to
// warn again.
int TIntercambioOdette::EnviarArchivoZoveNet(const QString& PathArchivo, const QString& Manifest)
{
    QString error;
    const int id = EnviarArchivo(PathArchivo, Manifest, error);
    if (id == 0)
        MensajeAviso(error + QStringLiteral("\r\nNo ha sido posible enviar el documento Zove Net ") + PathArchivo +
                     QStringLiteral("."));
    return id;
}

// The common frame of the calls that give no id: it prepares address, user and key, runs Operacion
// once and turns its bool into text, empty for success. Operacion runs before this returns, so
// lambdas may capture the caller's locals by reference.
QString TIntercambioOdette::Llamada(const std::function<bool(TbcZNE&, const QString&, const QString&, QString&)>& Operacion) const
{
    QString usuario, clave, error;
    std::unique_ptr<TbcZNE> zne(Plataforma(usuario, clave));
    const bool ok = Operacion(*zne, usuario, clave, error);
    clave.fill(QLatin1Char('\0'));
    // The prefix is added even when the platform gives no reason, so a failure never comes back as
    // empty text, which would read as success.
    return ok ? QString() : QStringLiteral("Error: ") + error;
}

// Serves received and sent documents alike; Enviados picks the call and the arguments are the same
// for both.
QString TIntercambioOdette::Lista(bool Enviados, const QString& Formato, const QString& Tipo, const QString& SuperEstado,
                                  const QString& Estado, QString& Error) const
{
    // Callers may use the short word "EDI", which becomes the platform's "EDI_EDIVERSA"; other
    // types pass unchanged.
    const QString tipo = Tipo == QLatin1String("EDI") ? QStringLiteral("EDI_EDIVERSA") : Tipo;
    // The same setting serves as login and as the tax id whose documents are listed.
    const QString cif = m_odette->Parametro(QStringLiteral("CodigoUsuarioZOVENET"));
    QString lista;
    Error = Llamada([&](TbcZNE& z, const QString& u, const QString& c, QString& e) {
        return Enviados ? z.GetListaDocumentosEnviadosZNE(u, c, cif, Formato, tipo, SuperEstado, Estado, lista, e)
                        : z.GetListaDocumentosZNE(u, c, cif, Formato, tipo, SuperEstado, Estado, lista, e);
    });
    // Text received before a failure is dropped, so callers never work on a partial list.
    return Error.isEmpty() ? lista : QString();
}

// Empty text means either no list content or a failure that the user has already been shown;
// callers cannot tell them apart from the result.
QString TIntercambioOdette::ListaAvisada(bool Enviados, const QString& Formato, const QString& Tipo,
                                         const QString& SuperEstado, const QString& Estado)
{
    QString error;
    const QString lista = Lista(Enviados, Formato, Tipo, SuperEstado, Estado, error);
    if (!error.isEmpty())
        MensajeAviso(error);
    return lista;
}

QString TIntercambioOdette::GetListaDocumentosZoveNet(const QString& FormatoDocumentoZoveNet,
                                                      const QString& TipoDocumentoZoveNet,
                                                      const QString& SuperEstadoZoveNet, const QString& EstadoZoveNet)
{
    return ListaAvisada(false, FormatoDocumentoZoveNet, TipoDocumentoZoveNet, SuperEstadoZoveNet, EstadoZoveNet);
}

QString TIntercambioOdette::GetListaDocumentosEnviadosZoveNet(const QString& FormatoDocumentoZoveNet,
                                                              const QString& TipoDocumentoZoveNet,
                                                              const QString& SuperEstadoZoveNet,
                                                              const QString& EstadoZoveNet)
{
    return ListaAvisada(true, FormatoDocumentoZoveNet, TipoDocumentoZoveNet, SuperEstadoZoveNet, EstadoZoveNet);
}

QString TIntercambioOdette::DescargarDocumentoZoveNet(int IdDocumentoZoveNet, const QString& Formato,
                                                      const QString& FullPathArchivo)
{
    return Llamada([&](TbcZNE& z, const QString& u, const QString& c, QString& e) {
        return z.DescargarDocumentoZNE(FullPathArchivo, u, c, IdDocumentoZoveNet, Formato, e);
    });
}

// The signature's path is derived from the document's by adding a suffix: "factura.xml" goes with
// "factura.xml.firma" in the same folder.
QString TIntercambioOdette::ComprobarDocumentoZoveNet(const QString&, const QString&, const QString& FullPathArchivo)
{
    return Llamada([&](TbcZNE& z, const QString& u, const QString& c, QString& e) {
        return z.ComprobarDocumentoZNE(u, c, FullPathArchivo, FullPathArchivo + QStringLiteral(".firma"), e);
    });
}

// Passes the state on to the platform as given. ZOVEDOC is not touched here, so a caller that
// keeps the state there has to update it itself.
QString TIntercambioOdette::EnviarReplicaZoveNet(int IdDocumentoZoveNet, const QString& EstadoZoveNet)
{
    return Llamada([&](TbcZNE& z, const QString& u, const QString& c, QString& e) {
        return z.EnviarReplicaDocumentoZNE(u, c, IdDocumentoZoveNet, EstadoZoveNet, e);
    });
}

// Works without the platform's address, user or key, and so does not go through Llamada. The call
// wants the output file before the stylesheet, the reverse of the order of the parameters here.
QString TIntercambioOdette::TransformarDocumentoUBLAXmlPropietario(const QString& FicheroUBL, const QString& FicheroXSLT,
                                                                   const QString& FicheroPropietario)
{
    QString error;
    return TbcZNE().TransformarDocumentoAUbl(FicheroUBL, FicheroPropietario, FicheroXSLT, error)
               ? QString()
               : QStringLiteral("Error: ") + error;
}
