/*
 * Turns each remote request into one call on a platform client made for that call, and does the
 * local file and XML work here or through documentoubloferta. The remote methods share one path:
 * Plataforma builds the client and sets msgError, and `p &&` ends the call when there is none. The
 * class keeps no client between calls, so usuario and Clave come with every remote call.
 * TransformarDocumentoAUbl stands apart: it borrows the global error handlers of libxml2 and
 * libxslt and has to give them back on every way out.
 */
#include "platform/helperlib/TbcZNE.h"
#include "platform/helperlib/DocumentoUBLOferta.h"
#include "platform/helperlib/PlataformaZoveNet.h"
#include "platform/helperlib/TbcUtilidades.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUuid>

#include <cstdarg>
#include <cstdio>

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

QString TbcZNE::MotivoNoDisponible()
{
    return QStringLiteral("Error: el intercambio con la plataforma Varo Zud Ididuzuv no está "
                          "disponible en esta instalación.");
}

// Hands the caller sole ownership of a new client, destroyed when the calling method returns.
// msgError is written in both cases, so a text left from an earlier call cannot pass for the
// outcome of this one.
std::unique_ptr<IPlataformaZoveNet> TbcZNE::Plataforma(const QString& usuario,
                                                     const QString& Clave,
                                                     QString& msgError) const
{
    auto plataforma = CrearPlataformaZoveNet({UrlZOVENET, usuario, Clave});
    if (!plataforma)
        msgError = MotivoNoDisponible();
    else
        msgError.clear();
    return plataforma;
}

bool TbcZNE::EnviarDocumentoZNE(const QString& pathArchivo, const QString& HuellaDigital,
                                const QString& usuario, const QString& Clave,
                                const QString& Manifest, QString& msgError, int& NumeroDocumento)
{
    // Zeroed before the client is sought, so a caller that gets false for want of a client does
    // not read an old document number.
    NumeroDocumento = 0;
    auto p = Plataforma(usuario, Clave, msgError);
    // With a null `p` the right side is not evaluated, and msgError keeps the reason Plataforma
    // put there.
    return p && p->EnviarDocumento(pathArchivo, HuellaDigital, Manifest, NumeroDocumento, msgError);
}

bool TbcZNE::EnviarReplicaDocumentoZNE(const QString& usuario, const QString& Clave,
                                       int NumeroDocumento, const QString& Estado,
                                       QString& msgError)
{
    auto p = Plataforma(usuario, Clave, msgError);
    return p && p->EnviarReplica(NumeroDocumento, Estado, msgError);
}

bool TbcZNE::DescargarDocumentoZNE(const QString& pathArchivo, const QString& usuario,
                                   const QString& Clave, int NumeroDocumento,
                                   const QString& FormatoDocumento, QString& msgError)
{
    auto p = Plataforma(usuario, Clave, msgError);
    return p && p->DescargarDocumento(NumeroDocumento, FormatoDocumento, pathArchivo, msgError);
}

bool TbcZNE::GetListaDocumentosZNE(const QString& usuario, const QString& Clave,
                                   const QString& CIFDestinatario, const QString& FormatoDocumento,
                                   const QString& TipoDocumento, const QString& SuperEstado,
                                   const QString& Estado, QString& ListaResultado,
                                   QString& msgError)
{
    ListaResultado.clear();
    auto p = Plataforma(usuario, Clave, msgError);
    // The braces fill the filter by position, so the order of the five values matters.
    // ListaEnviados below takes the same layout, but its first value is the sender's CIFOrigen
    // instead of the addressee's.
    return p && p->ListaRecibidos({CIFDestinatario, FormatoDocumento, TipoDocumento, SuperEstado,
                                   Estado},
                                  ListaResultado, msgError);
}

bool TbcZNE::GetListaDocumentosEnviadosZNE(const QString& usuario, const QString& Clave,
                                           const QString& CIFOrigen,
                                           const QString& FormatoDocumento,
                                           const QString& TipoDocumento,
                                           const QString& SuperEstado, const QString& Estado,
                                           QString& ListaResultado, QString& msgError)
{
    ListaResultado.clear();
    auto p = Plataforma(usuario, Clave, msgError);
    return p && p->ListaEnviados({CIFOrigen, FormatoDocumento, TipoDocumento, SuperEstado, Estado},
                                 ListaResultado, msgError);
}

bool TbcZNE::GetEstadoDocumentoZNE(const QString& usuario, const QString& Clave,
                                   int NumeroDocumento, QString& Estado, QString& msgError)
{
    Estado.clear();
    auto p = Plataforma(usuario, Clave, msgError);
    return p && p->Estado(NumeroDocumento, Estado, msgError);
}

bool TbcZNE::ComprobarDocumentoZNE(const QString& usuario, const QString& Clave,
                                   const QString& pathDocumento,
                                   const QString& PathFirmaDocumento, QString& msgError)
{
    auto p = Plataforma(usuario, Clave, msgError);
    return p && p->Comprobar(pathDocumento, PathFirmaDocumento, msgError);
}

QString TbcZNE::GetUUID()
{
    // The text has 36 characters: 32 hex digits and four hyphens.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString TbcZNE::GetMD5(const QString& pathArchivo)
{
    QFile archivo(pathArchivo);
    QCryptographicHash md5(QCryptographicHash::Md5);
    // addData reads the open file to its end and returns false if reading fails, so a partial
    // digest is never returned. An empty file is no error: it gives
    // d41d8cd98f00b204e9800998ecf8427e. Callers tell failure from a digest by the "Error: "
    // prefix.
    if (!archivo.open(QIODevice::ReadOnly) || !md5.addData(&archivo))
        return QStringLiteral("Error: no se puede leer el archivo ") + pathArchivo;
    return QString::fromLatin1(md5.result().toHex());
}

// Loads the stylesheet, then the document, runs the transformation under restricted permissions
// and saves the result. Each failure returns false with msgError naming the file concerned, plus
// whatever the libraries reported into `detalle`.
bool TbcZNE::TransformarDocumentoAUbl(const QString& PathDocumentoOriginal,
                                      const QString& PathDocumentoUBL, const QString& PathXslt,
                                      QString& msgError)
{
    msgError.clear();
    QString detalle;
    // The handlers and their contexts are process or thread state of the libraries, not of this
    // object. They are kept here because `detalle` is a local: a handler still pointing at it
    // after the return would write to a dead variable.
    const xmlGenericErrorFunc xsltPrevio = xsltGenericError, xmlPrevio = xmlGenericError;
    void* const xsltContexto = xsltGenericErrorContext;
    void* const xmlContexto = xmlGenericErrorContext;
    xsltSetGenericErrorFunc(&detalle, RecogerMensajeXml);
    xmlSetGenericErrorFunc(&detalle, RecogerMensajeXml);
    // Does two jobs: it restores the previous handlers and appends the collected messages to the
    // text. Every exit after this point must therefore call it once, even when the text is not
    // used.
    const auto conDetalle = [&](const QString& texto) {
        xsltSetGenericErrorFunc(xsltContexto, xsltPrevio);
        xmlSetGenericErrorFunc(xmlContexto, xmlPrevio);
        return detalle.trimmed().isEmpty() ? texto : texto + ": " + detalle.trimmed();
    };
    xsltStylesheetPtr hoja = xsltParseStylesheetFile(
        reinterpret_cast<const xmlChar*>(QFile::encodeName(PathXslt).constData()));
    if (!hoja) {
        msgError =
            conDetalle(QStringLiteral("No se puede cargar la hoja de transformación ") + PathXslt);
        return false;
    }
    // XML_PARSE_NONET keeps the parser from fetching external entities or DTDs over the network
    // while the document loads.
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(PathDocumentoOriginal).constData(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        xsltFreeStylesheet(hoja);
        msgError = conDetalle(QStringLiteral("El documento no es un XML válido: ") +
                              PathDocumentoOriginal);
        return false;
    }
    // The stylesheet comes from a file anyone may have edited: it may not write or go online.
    xsltSecurityPrefsPtr seguridad = xsltNewSecurityPrefs();
    // Reading local files is left out of the list, so document() still works on them. The ban on
    // writing covers output the stylesheet itself opens; the main result is saved below by this
    // method, outside these preferences.
    for (xsltSecurityOption o : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                 XSLT_SECPREF_WRITE_NETWORK, XSLT_SECPREF_READ_NETWORK})
        xsltSetSecurityPrefs(seguridad, o, xsltSecurityForbid);
    // The context is created by hand because the preferences must be attached before the run and
    // its state is read afterwards.
    xsltTransformContextPtr ctx = xsltNewTransformContext(hoja, doc);
    xsltSetCtxtSecurityPrefs(seguridad, ctx);
    xmlDocPtr resultado = xsltApplyStylesheetUser(hoja, doc, nullptr, nullptr, nullptr, ctx);
    // A result tree alone does not prove success: a stylesheet stopped by xsl:message
    // terminate="yes" can leave one, but its state is no longer XSLT_STATE_OK. Saving comes last
    // in the chain, so a failed run does not touch PathDocumentoUBL; a negative return means the
    // write failed.
    const bool ok = resultado && ctx->state == XSLT_STATE_OK &&
                    xsltSaveResultToFilename(QFile::encodeName(PathDocumentoUBL).constData(),
                                             resultado, hoja, 0) >= 0;
    // Built on success too, since this call is what puts the error handlers back.
    const QString fallo = conDetalle(QStringLiteral("No se ha podido transformar el documento ") +
                                     PathDocumentoOriginal);
    if (!ok)
        msgError = fallo;
    // The context goes before the preferences, document and stylesheet it refers to. `resultado`
    // may be null here, which xmlFreeDoc accepts.
    xmlFreeDoc(resultado);
    xsltFreeTransformContext(ctx);
    xsltFreeSecurityPrefs(seguridad);
    xmlFreeDoc(doc);
    xsltFreeStylesheet(hoja);
    return ok;
}

QString TbcZNE::GenerarDocumentoOfertaUBL(const QString& Path, const QString& DatosCabecera,
                                          const QString& DatosLineas,
                                          const QString& DtosCascadaVenta,
                                          const QString& DocumentosAdjuntos)
{
    // The document kind is the first argument, so quotations and requests share one writer and one
    // reader.
    return documentoubloferta::Escribir(documentoubloferta::TDocumento::Oferta, Path,
                                        DatosCabecera, DatosLineas, DtosCascadaVenta,
                                        DocumentosAdjuntos);
}

QString TbcZNE::ImportarDocumentoOfertaUBL(const QString& Path, QString& DatosCabecera,
                                           QString& DatosLineas, QString& DocumentosAdjuntos)
{
    return documentoubloferta::Leer(documentoubloferta::TDocumento::Oferta, Path, DatosCabecera,
                                    DatosLineas, DocumentosAdjuntos);
}

QString TbcZNE::GenerarDocumentoSolicitudOfertaUBL(const QString& Path,
                                                   const QString& DatosCabecera,
                                                   const QString& DatosLineas,
                                                   const QString& DocumentosAdjuntos)
{
    // The `{}` stands where a quotation passes DtosCascadaVenta; a request sends an empty text
    // there.
    return documentoubloferta::Escribir(documentoubloferta::TDocumento::SolicitudOferta, Path,
                                        DatosCabecera, DatosLineas, {}, DocumentosAdjuntos);
}

QString TbcZNE::ImportarDocumentoSolicitudOfertaUBL(const QString& Path, QString& DatosCabacera,
                                                    QString& DatosLineas,
                                                    QString& DocumentosAdjuntos)
{
    return documentoubloferta::Leer(documentoubloferta::TDocumento::SolicitudOferta, Path,
                                    DatosCabacera, DatosLineas, DocumentosAdjuntos);
}
