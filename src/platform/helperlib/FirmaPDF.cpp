// qpdf 11: use its standard smart pointers, without the transition warnings.
#define POINTERHOLDER_TRANSITION 4

#include "platform/helperlib/FirmaPDF.h"

#include "platform/helperlib/OpenSslUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <openssl/cms.h>
#include <openssl/x509_vfy.h>

#include <algorithm>

using namespace opensslutil;

namespace
{

// The space is fixed before the signature exists, because the signed ranges depend on where it
// ends. It comes to 16384 hex digits; Firmar refuses a larger structure.
constexpr int TamanoFirma = 8192; // bytes kept for the CMS structure (hex: twice as many)

QByteArray Num(qint64 n)
{
    return QByteArray::number(n);
}

// An indirect reference such as "12 0 R".
QByteArray Ref(const QPDFObjGen& og)
{
    return Num(og.getObj()) + ' ' + Num(og.getGen()) + " R";
}

// An indirect object comes out as its reference and a direct one in full, so copied dictionaries
// go on pointing at the file's existing objects.
QByteArray Unparse(QPDFObjectHandle h)
{
    return QByteArray::fromStdString(h.unparse());
}

// A literal string for text in WinAnsi (Latin-1 here); other characters become "?".
QByteArray Literal(const QString& texto)
{
    QByteArray s = "(";
    for (const QChar c : texto) {
        // The parentheses and the backslash have a meaning inside a PDF string, so they are
        // escaped: "a(b)" becomes "(a\(b\))".
        const char b = c.unicode() < 256 ? char(c.unicode()) : '?';
        if (b == '(' || b == ')' || b == '\\')
            s += '\\';
        s += b;
    }
    return s + ')';
}

QByteArray FechaPdf(const QDateTime& momento)
{
    return "(D:" + momento.toUTC().toString("yyyyMMddHHmmss").toLatin1() + "+00'00')";
}

// The offset of the last cross-reference section, and whether it is a plain table.
bool UltimaTabla(const QByteArray& pdf, qint64& desplazamiento)
{
    // A file with incremental updates has several of these; the last belongs to the newest
    // section, which the next update must link to.
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return false;
    static const QRegularExpression num(QStringLiteral("^startxref\\s+(\\d+)"));
    // Forty bytes are enough for the keyword, the white space and the offset.
    const auto m = num.match(QString::fromLatin1(pdf.mid(at, 40)));
    if (!m.hasMatch())
        return false;
    desplazamiento = m.captured(1).toLongLong();
    // A cross-reference stream starts with an object header instead of "xref", so it gives false.
    // The update Firmar appends is a plain table and needs a plain one before it.
    return desplazamiento < pdf.size() && pdf.mid(desplazamiento, 4) == "xref";
}

// A file that cannot be opened gives an empty array, which then fails the "%PDF-" test of both
// callers.
QByteArray LeerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file rewritten by qpdf with a plain cross-reference table and no object streams.
QByteArray Normalizar(const QString& origen)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(origen).constData());
    QPDFWriter w(pdf);
    w.setOutputMemory();
    w.setObjectStreamMode(qpdf_o_disable);
    w.write();
    // The memory buffer can be fetched only after write, and the bytes are copied out before it is
    // released.
    std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(b->getBuffer()), qsizetype(b->getSize()));
}

// The appearance of the visible mark: who signed and when, fitted to the rectangle.
QByteArray Apariencia(const TCertificado& cert, const QDateTime& momento, double ancho, double alto)
{
    const QStringList lineas = {QStringLiteral("Firmado digitalmente por"), cert.NombreComun(),
                                QStringLiteral("Fecha: ") +
                                    momento.toLocalTime().toString("dd/MM/yyyy HH:mm:ss")};
    qsizetype largo = 1;
    for (const QString& l : lineas)
        largo = std::max(largo, l.size());
    // Counts a character as 0.52 of the font size wide and a line as 1.25 high, takes the tighter
    // fit and holds it between 3 and 10. With a rectangle of 100 by 40 and a longest line of 26
    // characters, the width gives 96 / 13.52 = 7.10 and the height 36 / 3.75 = 9.6, so the size is
    // 7.10.
    const double cuerpo = std::clamp(
        std::min((ancho - 4) / (largo * 0.52), (alto - 4) / (lineas.size() * 1.25)), 3.0, 10.0);
    QByteArray s = "q 0.2 0.2 0.6 RG 0.5 w 0.5 0.5 " + Num(qint64(ancho - 1)) + ' ' +
                   Num(qint64(alto - 1)) + " re S Q\nBT /F1 " + QByteArray::number(cuerpo, 'f', 2) +
                   " Tf 0 0 0.4 rg\n";
    double y = alto - 2 - cuerpo;
    for (const QString& l : lineas) {
        // Each line sets its full text matrix, so y is an absolute baseline and not a step from
        // the line before. In the 100 by 40 case the baselines are 30.90, 22.02 and 13.15.
        s += "1 0 0 1 2 " + QByteArray::number(y, 'f', 2) + " Tm " + Literal(l) + " Tj\n";
        y -= cuerpo * 1.25;
    }
    return s + "ET\n";
}

// Collects the objects of an incremental update. An object added under a number the file already
// uses replaces the older definition for readers, without touching its bytes.
struct TActualizacion {
    QByteArray cuerpo;                                // the objects
    QList<QPair<QPDFObjGen, qint64>> desplazamientos; // relative to the update's start
    void Agregar(const QPDFObjGen& og, const QByteArray& contenido)
    {
        // Noted before the object is appended, so it marks the start of its "n g obj" line.
        desplazamientos.append({og, cuerpo.size()});
        cuerpo += Num(og.getObj()) + ' ' + Num(og.getGen()) + " obj\n" + contenido + "\nendobj\n";
    }
};

// The dictionary's entries but those in `salvo`, followed by the new entries.
QByteArray Diccionario(QPDFObjectHandle dict, const std::set<std::string>& salvo,
                       const QByteArray& entradaNueva)
{
    QByteArray s = "<<";
    for (const std::string& k : dict.getKeys())
        if (!salvo.count(k))
            s += ' ' + QByteArray::fromStdString(k) + ' ' + Unparse(dict.getKey(k));
    return s + ' ' + entradaNueva + " >>";
}

// A missing or null array gives an empty text. The items end in a space so that a new reference
// can follow directly, and the result is a direct array even if the original was a shared object.
QByteArray Elementos(QPDFObjectHandle arr)
{
    QByteArray s;
    if (arr.isArray())
        for (int i = 0; i < arr.getArrayNItems(); ++i)
            s += Unparse(arr.getArrayItem(i)) + ' ';
    return s;
}

QByteArray FirmaCMS(const TCertificado& cert, const QByteArray& datos, QString* error)
{
    TBio entrada(datos);
    // Detached leaves the data out of the structure, as it is already in the PDF. Binary stops
    // OpenSSL from changing line ends, which would give a digest of other bytes than those in the
    // file.
    CMS_ContentInfo* cms = CMS_sign(cert.Certificado(), cert.ClavePrivada(), cert.Cadena(),
                                    entrada.get(), CMS_DETACHED | CMS_BINARY);
    if (!cms) {
        *error = QStringLiteral("No se ha podido calcular la firma: ") + UltimoError();
        return {};
    }
    TBio salida;
    i2d_CMS_bio(salida.get(), cms);
    CMS_ContentInfo_free(cms);
    return salida.Leer();
}

} // namespace

// Signs by appending an incremental update: a file that ends in a plain table keeps its bytes, so
// earlier signatures still cover what they covered. The update is laid out with placeholders of
// fixed width, then the ranges are filled in, the bytes signed and the signature put in its gap,
// in that order. On success *error is left as it was.
bool TFirmaPDF::Firmar(const QString& origen, const QString& destino, const TCertificado& cert,
                       bool visible, const TRectangulo& r, QString* error)
{
    QString motivo;
    // qpdf reports a broken structure by throwing; the handler below turns that into the error
    // text.
    try {
        QByteArray base = LeerArchivo(origen);
        if (!base.startsWith("%PDF-")) {
            *error = QStringLiteral("El archivo no es un PDF: ") + origen;
            return false;
        }
        qint64 previa = 0;
        if (!UltimaTabla(base, previa)) {
            base = Normalizar(origen);
            if (!UltimaTabla(base, previa)) {
                *error = QStringLiteral("No se puede leer la estructura del PDF ") + origen;
                return false;
            }
        }
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // Parsed from base and not from the file, since a normalized base has other offsets. qpdf
        // reads this buffer in place, so base must stay unchanged while pdf lives.
        pdf.processMemoryFile(origen.toUtf8().constData(), base.constData(), size_t(base.size()));
        if (pdf.isEncrypted()) {
            // The update's strings would have to be encrypted like the rest: not supported.
            *error = QStringLiteral("Un PDF cifrado no se puede firmar: ") + origen;
            return false;
        }
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle raiz = pdf.getRoot();
        const auto paginas = QPDFPageDocumentHelper(pdf).getAllPages();
        if (paginas.empty()) {
            *error = QStringLiteral("El PDF no tiene páginas.");
            return false;
        }
        QPDFObjectHandle pagina = paginas.front().getObjectHandle();
        int siguiente =
            int(trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValue() : 0);
        // The new numbers must not meet an existing one, even if /Size is too low: with /Size 20
        // and a highest object of 24, the next number is 25.
        for (QPDFObjectHandle o : pdf.getAllObjects())
            siguiente = std::max(siguiente, o.getObjectID() + 1);
        // Five numbers in a row are reserved even when there is no visible mark. Those of the
        // appearance and the font then stay unused, which the table allows as it lists objects one
        // by one.
        const QPDFObjGen sig(siguiente, 0), campo(siguiente + 1, 0), ap(siguiente + 2, 0),
            fuente(siguiente + 3, 0), formulario(siguiente + 4, 0);

        QPDFObjectHandle acro = raiz.getKey("/AcroForm");
        QPDFObjectHandle campos = acro.isDictionary() ? acro.getKey("/Fields") : QPDFObjectHandle();
        // The field is named by the count of top-level fields: after two comes "Firma3".
        const int numero = (campos.isArray() ? campos.getArrayNItems() : 0) + 1;
        const QDateTime momento = QDateTime::currentDateTimeUtc();
        const int x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
        const int y1 = std::min(r.y1, r.y2), y2 = std::max(r.y1, r.y2);
        // The corners may come in either order. A rectangle without width or height gives an
        // invisible signature even if a mark was asked for.
        const bool conMarca = visible && x2 > x1 && y2 > y1;

        TActualizacion u;
        // Added first, so the searches for its placeholders further down meet this object before
        // the rest of the update. The zeros keep ten places per number and the full signature
        // space, so filling them in moves nothing.
        u.Agregar(sig, "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
                       "/ByteRange [0 0000000000 0000000000 0000000000] /Contents <" +
                           QByteArray(TamanoFirma * 2, '0') + "> /M " + FechaPdf(momento) +
                           " /Name " + Literal(cert.NombreComun()) + " >>");
        // Field and annotation are one object, which is why its reference goes both into the
        // form's /Fields and the page's /Annots.
        QByteArray widget = "<< /Type /Annot /Subtype /Widget /FT /Sig /F 132 /T " +
                            Literal(QStringLiteral("Firma%1").arg(numero)) + " /V " + Ref(sig) +
                            " /P " + Ref(pagina.getObjGen());
        if (conMarca)
            widget += " /Rect [" + Num(x1) + ' ' + Num(y1) + ' ' + Num(x2) + ' ' + Num(y2) +
                      "] /AP << /N " + Ref(ap) + " >> >>";
        else
            widget += " /Rect [0 0 0 0] >>";
        u.Agregar(campo, widget);
        if (conMarca) {
            const QByteArray dibujo = Apariencia(cert, momento, x2 - x1, y2 - y1);
            // /Length counts the drawing alone, without the line break before endstream. The box
            // starts at 0 0, the origin Apariencia draws from.
            u.Agregar(ap, "<< /Type /XObject /Subtype /Form /BBox [0 0 " + Num(x2 - x1) + ' ' +
                              Num(y2 - y1) + "] /Resources << /Font << /F1 " + Ref(fuente) +
                              " >> >> /Length " + Num(dibujo.size()) + " >>\nstream\n" + dibujo +
                              "\nendstream");
            u.Agregar(fuente, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                              "/Encoding /WinAnsiEncoding >>");
        }
        const QByteArray camposNuevos =
            "/Fields [" + Elementos(campos) + Ref(campo) + "] /SigFlags 3";
        // The form is written as a new object with its other entries carried over, and the
        // catalogue below is pointed at it.
        u.Agregar(formulario, acro.isDictionary()
                                  ? Diccionario(acro, {"/Fields", "/SigFlags"}, camposNuevos)
                                  : "<< " + camposNuevos + " >>");
        // The page and the catalogue keep their own object numbers, so the references to them
        // elsewhere in the file lead to the new versions.
        u.Agregar(
            pagina.getObjGen(),
            Diccionario(pagina, {"/Annots"},
                        "/Annots [" + Elementos(pagina.getKey("/Annots")) + Ref(campo) + "]"));
        u.Agregar(raiz.getObjGen(),
                  Diccionario(raiz, {"/AcroForm"}, "/AcroForm " + Ref(formulario)));

        // Cross-reference section and trailer of the update.
        QByteArray salida = base;
        if (!salida.endsWith('\n'))
            salida += '\n';
        // Taken after the line break, since the offsets in u count from the first byte of its
        // objects.
        const qint64 inicio = salida.size();
        salida += u.cuerpo;
        const qint64 tabla = salida.size();
        salida += "xref\n";
        auto orden = u.desplazamientos;
        std::sort(orden.begin(), orden.end(),
                  [](const auto& a, const auto& b) { return a.first.getObj() < b.first.getObj(); });
        // Each object has a subsection of one entry, and an entry must be exactly 20 bytes long,
        // hence the padding and the two-character line end. With inicio 5000 and an offset of 120
        // the entry reads "0000005120 00000 n".
        for (const auto& [og, desp] : orden)
            salida += Num(og.getObj()) + " 1\n" +
                      QByteArray::number(inicio + desp).rightJustified(10, '0') + ' ' +
                      QByteArray::number(og.getGen()).rightJustified(5, '0') + " n\r\n";
        // formulario has the highest number in use, so /Size is one more. /Prev leads readers to
        // the previous table for the objects not rewritten here.
        QByteArray cola = "/Size " + Num(formulario.getObj() + 1) + " /Root " +
                          Ref(raiz.getObjGen()) + " /Prev " + Num(previa);
        if (trailer.hasKey("/Info"))
            cola += " /Info " + Unparse(trailer.getKey("/Info"));
        if (trailer.hasKey("/ID"))
            cola += " /ID " + Unparse(trailer.getKey("/ID"));
        salida += "trailer\n<< " + cola + " >>\nstartxref\n" + Num(tabla) + "\n%%EOF\n";

        // The signed ranges: everything but the hex string of /Contents.
        const qsizetype contenido = salida.indexOf("/Contents <", inicio) + 10;
        // Just past the ">", the 2 being the two brackets. With contenido at 5200 this is 21586,
        // and in a file of 22000 bytes the second range is 414 long.
        const qsizetype finContenido = contenido + TamanoFirma * 2 + 2;
        const QByteArray rango =
            "[0 " + QByteArray::number(contenido).rightJustified(10, '0') + ' ' +
            QByteArray::number(finContenido).rightJustified(10, '0') + ' ' +
            QByteArray::number(salida.size() - finContenido).rightJustified(10, '0') + ']';
        // The text has the same length as the placeholder. It has to be in place before signing
        // because /ByteRange lies inside the signed bytes.
        salida.replace(salida.indexOf("[0 0000000000 0000000000 0000000000]", inicio), rango.size(),
                       rango);
        const QByteArray cms =
            FirmaCMS(cert, salida.left(contenido) + salida.mid(finContenido), &motivo);
        if (cms.isEmpty()) {
            *error = motivo;
            return false;
        }
        if (cms.size() > TamanoFirma) {
            *error = QStringLiteral("La firma no cabe en el espacio reservado del PDF.");
            return false;
        }
        const QByteArray hex = cms.toHex().toUpper();
        // Overwrites from the first digit on and leaves the rest as zeros: a structure of 3000
        // bytes fills 6000 digits and 10384 remain. The structure states its own length, so the
        // padding is ignored when it is read.
        salida.replace(contenido + 1, hex.size(), hex);

        QSaveFile archivo(destino);
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(salida) != salida.size() ||
            !archivo.commit()) {
            *error = QStringLiteral("No se puede escribir el archivo ") + destino;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        *error = QStringLiteral("El PDF no se puede leer: ") + QString::fromUtf8(e.what());
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Verification

namespace
{

// Uses the default certificate locations OpenSSL is configured with. The caller frees the store.
X509_STORE* AlmacenSistema()
{
    X509_STORE* almacen = X509_STORE_new();
    X509_STORE_set_default_paths(almacen);
    return almacen;
}

// The time the first signer states in the signed attributes, so it comes from the signer's own
// clock. Without it the answer is an invalid QDateTime. The pointers taken from cms are borrowed
// and not freed.
QDateTime MomentoCMS(CMS_ContentInfo* cms)
{
    STACK_OF(CMS_SignerInfo)* firmantes = CMS_get0_SignerInfos(cms);
    if (!firmantes || sk_CMS_SignerInfo_num(firmantes) == 0)
        return {};
    CMS_SignerInfo* si = sk_CMS_SignerInfo_value(firmantes, 0);
    const int i = CMS_signed_get_attr_by_NID(si, NID_pkcs9_signingTime, -1);
    if (i < 0)
        return {};
    ASN1_TYPE* t = X509_ATTRIBUTE_get0_type(CMS_signed_get_attr(si, i), 0);
    // The value is a union, so the type is checked before it is taken for a time; the two kinds
    // share one structure in OpenSSL.
    if (!t || (t->type != V_ASN1_UTCTIME && t->type != V_ASN1_GENERALIZEDTIME))
        return {};
    return FechaAsn1(reinterpret_cast<const ASN1_TIME*>(t->value.asn1_string));
}

TFirmaPDF::TFirma Comprobar(const QByteArray& pdf, QPDFObjectHandle v, const QString& campo)
{
    TFirmaPDF::TFirma f;
    f.campo = campo;
    QPDFObjectHandle rango = v.getKey("/ByteRange");
    QPDFObjectHandle contenido = v.getKey("/Contents");
    if (!rango.isArray() || rango.getArrayNItems() != 4 || !contenido.isString()) {
        f.error = QStringLiteral("La firma no tiene rangos o contenido.");
        return f;
    }
    qint64 br[4];
    // An entry that is not an integer becomes -1 and fails the check below.
    for (int i = 0; i < 4; ++i)
        br[i] = rango.getArrayItem(i).isInteger() ? rango.getArrayItem(i).getIntValue() : -1;
    // The second range must start at or after the end of the first and finish within the file, so
    // both cuts further down take exactly the bytes they name.
    if (br[0] < 0 || br[1] < 0 || br[2] < br[0] + br[1] || br[3] < 0 ||
        br[2] + br[3] > pdf.size()) {
        f.error = QStringLiteral("Los rangos firmados no están dentro del archivo.");
        return f;
    }
    // False when something was appended after signing, such as a second signature; the first can
    // still be intact.
    f.cubreDocumento = br[0] == 0 && br[2] + br[3] == pdf.size();
    const QByteArray datos = pdf.mid(br[0], br[1]) + pdf.mid(br[2], br[3]);
    // qpdf has already turned the hex digits into bytes. The zeros behind the structure do no
    // harm, as only one structure is read from the start.
    TBio der(QByteArray::fromStdString(contenido.getStringValue()));
    CMS_ContentInfo* cms = d2i_CMS_bio(der.get(), nullptr);
    if (!cms) {
        f.error = QStringLiteral("El contenido de la firma no es una estructura CMS.");
        return f;
    }
    // Verifying reads its input to the end, so each of the two checks needs its own.
    TBio d1(datos), d2(datos);
    const unsigned flags = CMS_DETACHED | CMS_BINARY;
    // Checks the digest and the signature without judging the certificate, so that a changed
    // document and an unknown issuer can be told apart.
    f.integra = CMS_verify(cms, nullptr, nullptr, d1.get(), nullptr,
                           flags | CMS_NO_SIGNER_CERT_VERIFY) == 1;
    X509_STORE* almacen = AlmacenSistema();
    // Repeats the check with the certificate chain included, and only for an intact signature. A
    // failure here leaves error empty.
    f.certificadoDeConfianza =
        f.integra && CMS_verify(cms, nullptr, almacen, d2.get(), nullptr, flags) == 1;
    X509_STORE_free(almacen);
    STACK_OF(X509)* firmantes = CMS_get0_signers(cms);
    if (firmantes && sk_X509_num(firmantes) > 0)
        f.firmante = NombreX509(X509_get_subject_name(sk_X509_value(firmantes, 0)));
    // Frees the list alone; the certificates in it belong to cms, so the name has to be read
    // before cms is freed.
    sk_X509_free(firmantes);
    f.momento = MomentoCMS(cms);
    CMS_ContentInfo_free(cms);
    // A failed check leaves entries in OpenSSL's queue that would otherwise turn up in a later,
    // unrelated error text.
    ERR_clear_error();
    if (!f.integra)
        f.error = QStringLiteral("El documento ha cambiado después de firmarlo.");
    return f;
}

// Walks the field tree and builds full names from the parents' with dots, as in "Grupo.Firma1".
// The depth limit ends the walk when /Kids leads back to a parent.
void RecorrerCampos(const QByteArray& pdf, QPDFObjectHandle campos, const QString& prefijo,
                    QList<TFirmaPDF::TFirma>& firmas, int profundidad)
{
    if (!campos.isArray() || profundidad > 16)
        return;
    for (int i = 0; i < campos.getArrayNItems(); ++i) {
        QPDFObjectHandle c = campos.getArrayItem(i);
        if (!c.isDictionary())
            continue;
        QString nombre = c.getKey("/T").isString()
                             ? QString::fromStdString(c.getKey("/T").getUTF8Value())
                             : QString();
        if (!prefijo.isEmpty())
            nombre = prefijo + '.' + nombre;
        QPDFObjectHandle v = c.getKey("/V");
        if (c.getKey("/FT").isNameAndEquals("/Sig") && v.isDictionary())
            firmas << Comprobar(pdf, v, nombre);
        RecorrerCampos(pdf, c.getKey("/Kids"), nombre, firmas, profundidad + 1);
    }
}

} // namespace

// An empty list with an empty error means a readable PDF without signatures. The raw bytes go
// along with the parsed document because the signed ranges are offsets in the file.
QList<TFirmaPDF::TFirma> TFirmaPDF::Verificar(const QString& archivo, QString* error)
{
    QList<TFirma> firmas;
    const QByteArray pdf = LeerArchivo(archivo);
    if (!pdf.startsWith("%PDF-")) {
        *error = QStringLiteral("El archivo no es un PDF: ") + archivo;
        return firmas;
    }
    try {
        QPDF doc;
        doc.setSuppressWarnings(true);
        doc.processMemoryFile(archivo.toUtf8().constData(), pdf.constData(), size_t(pdf.size()));
        QPDFObjectHandle acro = doc.getRoot().getKey("/AcroForm");
        if (acro.isDictionary())
            RecorrerCampos(pdf, acro.getKey("/Fields"), QString(), firmas, 0);
        error->clear();
    } catch (const std::exception& e) {
        *error = QStringLiteral("El PDF no se puede leer: ") + QString::fromUtf8(e.what());
    }
    return firmas;
}
