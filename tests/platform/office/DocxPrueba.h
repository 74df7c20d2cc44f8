/*
 * Builds small word-processing packages with libzip by setting the caller's markup between a fixed
 * head and foot. The string helpers nest: runs and merge fields go inside a paragraph, and the
 * joined paragraphs become the body that is zipped. Text and field names are inserted as they
 * stand, so characters such as & or < must arrive already escaped as XML.
 */
#pragma once
// Small .docx packages written for the tests: the three parts a word processor needs.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

namespace prueba
{

inline const char* const kCabeceraDocumento =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:body>";
// Closes the body and document elements that kCabeceraDocumento opens, so the two strings must
// change together.
inline const char* const kPieDocumento = "<w:sectPr/></w:body></w:document>";

// Writes a .docx whose body is `cuerpo` (WordprocessingML paragraphs and tables).
inline bool EscribirDocx(const QString& path, const QString& cuerpo)
{
    const QByteArray tipos =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray relaciones =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    const QByteArray documento = QByteArray(kCabeceraDocumento) + cuerpo.toUtf8() + kPieDocumento;
    QFile::remove(path);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const auto& [nombre, datos] :
         {std::pair{"[Content_Types].xml", &tipos}, std::pair{"_rels/.rels", &relaciones},
          std::pair{"word/document.xml", &documento}}) {
        // The last argument, 0, leaves the bytes owned by the QByteArray, and libzip reads them
        // only on closing. The three arrays must therefore outlive zip_close.
        zip_source_t* s =
            zip_source_buffer(zip, datos->constData(), zip_uint64_t(datos->size()), 0);
        // On success the archive takes over the source; on failure it is still ours to free.
        // Discarding then drops the archive without writing it.
        if (zip_file_add(zip, nombre, s, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(s);
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

// Paragraph with plain text.
inline QString Parrafo(const QString& contenido)
{
    return QStringLiteral("<w:p>%1</w:p>").arg(contenido);
}
inline QString Texto(const QString& t, bool negrita = false)
{
    // Both values go in through one arg call, so a %1 inside the text is not replaced. The
    // preserve attribute keeps blanks at the text's ends.
    return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>")
        .arg(negrita ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString(), t);
}
inline QString CampoSimple(const QString& nombre, bool negrita = false)
{
    return QStringLiteral("<w:fldSimple w:instr=\" MERGEFIELD %1 \\* MERGEFORMAT \">%2"
                          "</w:fldSimple>")
        .arg(nombre, Texto(QStringLiteral("«%1»").arg(nombre), negrita));
}
inline QString CampoComplejo(const QString& nombre)
{
    // The field name sits in a run apart from MERGEFIELD, so a reader must join the instruction
    // texts between begin and separate to find it.
    return QStringLiteral(
               "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
               "<w:r><w:instrText xml:space=\"preserve\"> MERGEFIELD </w:instrText></w:r>"
               "<w:r><w:instrText>%1</w:instrText></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
               "<w:r><w:rPr><w:i/></w:rPr><w:t>«%1»</w:t></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(nombre);
}

} // namespace prueba
