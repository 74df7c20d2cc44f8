/*
 * Checks the reading of XML by tag path, either from a file or from a text already in memory.
 * GetAtributosEtiquetaXML flattens what lies at or below a path into records of name=value pairs
 * and also returns the three separators it chose; GetValorAtributoXML picks a single value, and
 * GetXMLNameSpace finds the prefix of an address. Most tests are tables of cases run through
 * parameterised fixtures. A path that is absent gives an empty result, while a malformed document
 * or a missing file raises EXMLError, and the tests keep these two outcomes apart.
 */
#include "core/shell/framework/LecturaXML.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace
{

// Record texts with visible separators: "|" between pairs, "#" after each field, "~" for a
// line break inside a value and "/" between records.
QString Legible(const QString& registros, const QString& sa, const QString& sc, const QString& sl)
{
    // The separators depend on the document, so they are swapped for fixed signs before comparing.
    // A value that itself contained one of these signs would be ambiguous in the result.
    QString texto = registros;
    return texto.replace(sa, QStringLiteral("|"))
        .replace(sc, QStringLiteral("#"))
        .replace(sl, QStringLiteral("~"))
        .replace(QStringLiteral("\r\n"), QStringLiteral("/"));
}

QString Aplanar(const QString& xml, const QString& etiqueta)
{
    // The three separators are filled in by the call, so Legible can use them only after it
    // returns. The empty first argument is the file name, which makes the function read the text.
    QString sa, sc, sl;
    const QString registros = GetAtributosEtiquetaXML({}, xml, etiqueta, sa, sc, sl);
    return Legible(registros, sa, sc, sl);
}

// Writes the bytes as given, so the caller decides the encoding. The file is closed when the
// function returns, before anyone reads it by the returned path.
QString EscribirArchivo(const TTempFolder& carpeta, const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = carpeta.File(nombre);
    QFile archivo(ruta);
    // EXPECT instead of ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(bytes);
    return ruta;
}

// The expected text uses the signs of Legible. "A:n=1|Texto=v|#" is one field named A with two
// pairs, each closed by "|", and the field closed by "#"; "/" stands between records, not after
// the last one.
struct CasoAplanado {
    const char* descripcion;
    const char* xml;
    const char* etiqueta;
    const char* esperado;
};

// The order of the pairs is part of the result. In the case with P id=9, L n=1 and A t=x, the text
// line gives A's own t=x first, then n=1 from L, id=9 from P, and Texto last. Without the text v,
// the inherited n=1 and id=9 come before t=x.
const CasoAplanado kCasosAplanado[] = {
    {"each child of a line with text is a record carrying the line's attributes",
     "<Pedido><Linea num=\"1\"><Articulo>A1</Articulo><Cantidad>5</Cantidad></Linea></Pedido>",
     "Pedido.Linea", "Articulo:num=1|Texto=A1|#/Cantidad:num=1|Texto=5|#"},
    {"siblings with attributes only are fields of one record",
     "<Pedido><Cabecera><Dato a=\"1\"/><Dato b=\"2\"/></Cabecera></Pedido>", "Pedido.Cabecera",
     "Dato:a=1|#Dato:b=2|#"},
    {"the tag path itself gives its pairs alone",
     "<Pedido><Info><Fecha>2024-03-05</Fecha></Info></Pedido>", "Pedido.Info.Fecha",
     "Texto=2024-03-05|#"},
    {"a text line carries its element's pairs, then its ancestors', nearest first",
     "<P id=\"9\"><L n=\"1\"><A t=\"x\">v</A></L></P>", "P.L", "A:t=x|n=1|id=9|Texto=v|#"},
    {"an element without children puts its ancestors' pairs before its own",
     "<P id=\"9\"><L n=\"1\"><A t=\"x\"/></L></P>", "P.L", "A:n=1|id=9|t=x|#"},
    {"a deeper element is named by its path below the tag path",
     "<P><L><D><A>x</A></D></L><L><D><A>y</A></D></L></P>", "P.L", "D.A:Texto=x|#/D.A:Texto=y|#"},
    {"an element without children and attributes gives nothing", "<P><L><A/><B>1</B></L></P>",
     "P.L", "B:Texto=1|#"},
    {"a sibling whose name begins like the tag path is not below it",
     "<P><Linea><A>1</A></Linea><Lineas><A>2</A></Lineas></P>", "P.Linea", "A:Texto=1|#"},
    {"a missing path gives no record", "<P><L><A>1</A></L></P>", "P.X", ""},
    {"a path that does not start at the top element gives no record",
     "<Sobre><P><L><A>1</A></L></P></Sobre>", "P.L", ""},
    {"an empty tag path gives no record", "<P><L><A>1</A></L></P>", "", ""},
    {"attributes of the top element without children", "<P a=\"1\" b=\"\"/>", "P", "a=1|b=|#"},
    {"layout blanks and comments are not content",
     "<P>\n  <!-- nota -->\n  <L n=\"1\">\n    <A> dos  palabras </A>\n  </L>\n</P>\n", "P.L",
     "A:n=1|Texto= dos  palabras |#"},
    {"CDATA keeps its lines apart with the line-feed separator",
     "<P><L><N><![CDATA[uno\r\ndos\nx<y]]></N></L></P>", "P.L", "N:CData=uno~dos~x<y|#"},
    {"line breaks in texts and attributes do not split records",
     "<P><L v=\"a&#10;b\"><N>uno\ndos</N></L></P>", "P.L", "N:v=a~b|Texto=uno~dos|#"},
    {"escaped characters come back as written",
     "<P><L><N a=\"&quot;1&lt;2&quot;\">x &amp; y</N></L></P>", "P.L", "N:a=\"1<2\"|Texto=x & y|#"},
    {"qualified names and namespace declarations",
     "<ped:Pedido xmlns:ped=\"urn:p\" xmlns:cbc=\"urn:c\"><ped:Linea><cbc:ID schemeID=\"X\">7"
     "</cbc:ID></ped:Linea></ped:Pedido>",
     "ped:Pedido.ped:Linea", "cbc:ID:schemeID=X|xmlns:ped=urn:p|xmlns:cbc=urn:c|Texto=7|#"},
    {"a default namespace does not change the names",
     "<Pedido xmlns=\"urn:p\"><Linea><ID>7</ID></Linea></Pedido>", "Pedido.Linea",
     "ID:xmlns=urn:p|Texto=7|#"},
};

// Adds nothing to the gtest base; it exists to give the suite its name and its parameter type.
class AplanadoXML : public ::testing::TestWithParam<CasoAplanado>
{
};

TEST_P(AplanadoXML, RecordsOfTheTagPath)
{
    const CasoAplanado& caso = GetParam();
    EXPECT_EQ(Aplanar(QString::fromUtf8(caso.xml), QString::fromUtf8(caso.etiqueta)),
              QString::fromUtf8(caso.esperado))
        << caso.descripcion;
}

INSTANTIATE_TEST_SUITE_P(Casos, AplanadoXML, ::testing::ValuesIn(kCasosAplanado));

TEST(SeparadoresXML, HighestCodesNotInTheDocument)
{
    QString sa, sc, sl;
    // None of the high codes occurs in this document, so the three separators are simply 255, 254
    // and 253.
    GetAtributosEtiquetaXML({}, QStringLiteral("<P><L>x</L></P>"), QStringLiteral("P"), sa, sc, sl);
    EXPECT_EQ(sa, QString(QChar(255)));
    EXPECT_EQ(sc, QString(QChar(254)));
    EXPECT_EQ(sl, QString(QChar(253)));

    // Characters written as references count too: they are in the values the records carry.
    GetAtributosEtiquetaXML({}, QStringLiteral("<P a=\"&#255;\"><L>&#xFE;\u00FC</L></P>"),
                            QStringLiteral("P"), sa, sc, sl);
    EXPECT_EQ(sa, QString(QChar(253)));
    EXPECT_EQ(sc, QString(QChar(251)));
    EXPECT_EQ(sl, QString(QChar(250)));
}

// Order shared by the ValorXML cases. The attribute numero sits on the top element, so everything
// below inherits it. The two Linea elements have the same shape but different values, which shows
// which one was picked, and the line break inside the CDATA section tests how line ends are
// returned.
const char kPedido[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Pedido numero="P1">
  <InfoGeneral><Fecha>2024-03-05</Fecha></InfoGeneral>
  <Lineas>
    <Linea>
      <Articulo><Codigo>A1</Codigo></Articulo>
      <Cantidad>5</Cantidad>
      <Descuento tipo="TD" Porcentaje="10"/>
    </Linea>
    <Linea>
      <Articulo><Codigo>B2</Codigo></Articulo>
      <Cantidad>7</Cantidad>
      <Descuento tipo="EAB" Porcentaje="3"/>
    </Linea>
  </Lineas>
  <Nota><![CDATA[línea uno
línea dos]]></Nota>
</Pedido>
)";

// Arguments of one GetValorAtributoXML call and its result. matchCampo is a path below etiqueta,
// and matchAtributo holds name=value conditions joined by "|". matchRegistro counts from 1, and 0
// means that no record number is given.
struct CasoValor {
    const char* descripcion;
    const char* etiqueta;
    const char* atributo;
    const char* matchCampo;
    const char* matchAtributo;
    int matchRegistro;
    const char* esperado;
};

// With "Linea.Cantidad", record 2 gives 7 from the second Linea and record 3 gives nothing, as
// there are only two. Conditions must hold together on one element: tipo=TD is true of the first
// Descuento and Porcentaje=3 of the second, so asking for both finds nothing. Codigo does not meet
// tipo=EAB because that attribute belongs to a different branch of the Linea, but Cantidad meets
// numero=P1 by inheritance, and the first match, 5, is returned.
const CasoValor kCasosValor[] = {
    {"text of the first element at the path", "Pedido.InfoGeneral.Fecha", "Texto", "", "", 0,
     "2024-03-05"},
    {"attribute of an element without children", "Pedido.Lineas.Linea.Descuento", "tipo", "", "", 0,
     "TD"},
    {"inherited attribute", "Pedido.InfoGeneral.Fecha", "numero", "", "", 0, "P1"},
    {"missing attribute", "Pedido.InfoGeneral.Fecha", "Hora", "", "", 0, ""},
    {"missing element", "Pedido.Entrega", "Texto", "", "", 0, ""},
    {"field of record 2 without conditions", "Pedido.Lineas", "Texto", "Linea.Cantidad", "", 2,
     "7"},
    {"deeper field of record 1", "Pedido.Lineas", "Texto", "Linea.Articulo.Codigo", "", 1, "A1"},
    {"a record number past the last", "Pedido.Lineas", "Texto", "Linea.Cantidad", "", 3, ""},
    {"a field without record number or conditions", "Pedido.Lineas", "Texto", "Linea.Cantidad", "",
     0, ""},
    {"first record and field that meet the condition", "Pedido.Lineas", "Porcentaje",
     "Linea.Descuento", "tipo=EAB", 0, "3"},
    {"every condition must hold", "Pedido.Lineas", "Porcentaje", "Linea.Descuento",
     "tipo=TD|Porcentaje=10", 0, "10"},
    {"one condition fails", "Pedido.Lineas", "Porcentaje", "Linea.Descuento",
     "tipo=TD|Porcentaje=3", 0, ""},
    {"the field itself must meet the conditions", "Pedido.Lineas", "Texto", "Linea.Articulo.Codigo",
     "tipo=EAB", 0, ""},
    {"an inherited attribute meets a condition", "Pedido.Lineas", "Texto", "Linea.Cantidad",
     "numero=P1", 0, "5"},
    {"record number and conditions together", "Pedido.Lineas", "Porcentaje", "Linea.Descuento",
     "tipo=EAB", 1, ""},
    {"a CDATA value comes back with CR LF", "Pedido.Nota", "CData", "", "", 0,
     "línea uno\r\nlínea dos"},
};

// Separate from AplanadoXML because the parameter type differs; each fixture takes one kind of
// case.
class ValorXML : public ::testing::TestWithParam<CasoValor>
{
};

TEST_P(ValorXML, PicksTheValue)
{
    const CasoValor& c = GetParam();
    // The case texts and kPedido are UTF-8 literals, so each one is decoded before the call;
    // otherwise "línea" would not compare equal.
    EXPECT_EQ(GetValorAtributoXML({}, QString::fromUtf8(kPedido), QString::fromUtf8(c.etiqueta),
                                  QString::fromUtf8(c.atributo), QString::fromUtf8(c.matchCampo),
                                  QString::fromUtf8(c.matchAtributo), c.matchRegistro),
              QString::fromUtf8(c.esperado))
        << c.descripcion;
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorXML, ::testing::ValuesIn(kCasosValor));

TEST(ValorXMLArchivo, FileWinsOverTextAndEncodingsAreHonoured)
{
    TTempFolder carpeta;
    const QString texto = QStringLiteral("<P><N>Camión año €</N></P>");
    // The accented letters are written as single bytes, so they read correctly only if the
    // declared encoding is applied. ISO-8859-1 has no euro sign, which is why this file leaves it
    // out.
    const QString latin1 = EscribirArchivo(
        carpeta, QStringLiteral("latin1.xml"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><P><N>Cami\xF3n a\xF1o</N></P>");
    // In windows-1252 the byte 0x80 is the euro sign, so this case fails if the file is read as
    // ISO-8859-1.
    const QString cp1252 = EscribirArchivo(
        carpeta, QStringLiteral("cp1252.xml"),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><P><N>Cami\xF3n a\xF1o \x80</N></P>");
    // There is no XML declaration here; the file starts with the UTF-8 byte order mark, which must
    // not be taken as content before the top element.
    const QString utf8bom =
        EscribirArchivo(carpeta, QStringLiteral("bom.xml"), "\xEF\xBB\xBF" + texto.toUtf8());
    // The byte order mark is what tells the reader that this is UTF-16 and in which byte order,
    // since the text declares no encoding.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QString utf16le =
        EscribirArchivo(carpeta, QStringLiteral("utf16.xml"), QByteArray(utf16(texto)));

    // Passes the same in-memory text each time. A result of "texto" would therefore mean that the
    // file was not read, and that is expected only for the empty file name in the last check.
    const auto valor = [](const QString& archivo) {
        return GetValorAtributoXML(archivo, QStringLiteral("<P><N>texto</N></P>"),
                                   QStringLiteral("P.N"), QStringLiteral("Texto"), {}, {}, 0);
    };
    EXPECT_EQ(valor(latin1), QStringLiteral("Camión año"));
    EXPECT_EQ(valor(cp1252), QStringLiteral("Camión año €"));
    EXPECT_EQ(valor(utf8bom), QStringLiteral("Camión año €"));
    EXPECT_EQ(valor(utf16le), QStringLiteral("Camión año €"));
    EXPECT_EQ(valor({}), QStringLiteral("texto"));
}

TEST(ValorXMLTexto, TheTextIsAlreadyDecodedWhateverItsDeclarationSays)
{
    // A QString is already Unicode, so the declaration must have no effect. The euro sign does not
    // exist in ISO-8859-1 and would be lost if the text were converted to the declared encoding on
    // the way.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><P><N>Camión €</N></P>");
    EXPECT_EQ(
        GetValorAtributoXML({}, xml, QStringLiteral("P.N"), QStringLiteral("Texto"), {}, {}, 0),
        QStringLiteral("Camión €"));
}

TEST(ValorXMLSeguro, NoExternalEntitiesOrDocumentTypesAreFetched)
{
    TTempFolder carpeta;
    // The entity points to a file that really exists, so its content would show up in the records
    // if the reference were followed.
    const QString secreto = EscribirArchivo(carpeta, QStringLiteral("secreto.txt"), "SECRETO");
    const QString xml = QStringLiteral("<!DOCTYPE P [<!ENTITY e SYSTEM \"file://%1\">]>"
                                       "<P><N>&e;</N><M>visible</M></P>")
                            .arg(secreto);
    QString sa, sc, sl;
    EXPECT_FALSE(GetAtributosEtiquetaXML({}, xml, QStringLiteral("P"), sa, sc, sl)
                     .contains(QStringLiteral("SECRETO")));
    // The reference to e is declared, so leaving it unresolved is not an error and the rest of the
    // document can still be read. An undeclared one, as in kCasosMalFormados, is reported instead.
    EXPECT_EQ(
        GetValorAtributoXML({}, xml, QStringLiteral("P.M"), QStringLiteral("Texto"), {}, {}, 0),
        QStringLiteral("visible"));

    // An external document type is not loaded (the address does not exist).
    const QString conDTD =
        QStringLiteral("<!DOCTYPE P SYSTEM \"http://dtd.invalid/p.dtd\"><P><N>uno</N></P>");
    // Skipping the document type must not raise an error either: the element is read as if the
    // declaration were not there.
    EXPECT_EQ(
        GetValorAtributoXML({}, conDTD, QStringLiteral("P.N"), QStringLiteral("Texto"), {}, {}, 0),
        QStringLiteral("uno"));
}

// A text that must be rejected, with the reason used as the failure message.
struct CasoMalFormado {
    const char* descripcion;
    const char* xml;
};

// The undeclared prefix is well formed as plain XML and is rejected under the namespace rules; the
// other cases break the basic syntax or have no top element.
const CasoMalFormado kCasosMalFormados[] = {
    {"empty text", ""},
    {"not XML", "esto no es XML"},
    {"unclosed element", "<P><N>1</N>"},
    {"crossed elements", "<P><N>1</P></N>"},
    {"two top elements", "<P/><Q/>"},
    {"undeclared prefix", "<p:P><N>1</N></p:P>"},
    {"unescaped ampersand", "<P><N>a & b</N></P>"},
    {"undefined entity", "<P><N>&nada;</N></P>"},
};

// Runs both reading functions on each malformed text, so neither can start to accept what the
// other refuses.
class XMLMalFormado : public ::testing::TestWithParam<CasoMalFormado>
{
};

TEST_P(XMLMalFormado, IsReportedNotReadAsEmpty)
{
    const QString xml = QString::fromUtf8(GetParam().xml);
    QString sa, sc, sl;
    // An empty result already means that the path was not found, so a malformed document has to be
    // told apart by an exception.
    EXPECT_THROW(GetAtributosEtiquetaXML({}, xml, QStringLiteral("P"), sa, sc, sl), EXMLError)
        << GetParam().descripcion;
    EXPECT_THROW(
        GetValorAtributoXML({}, xml, QStringLiteral("P.N"), QStringLiteral("Texto"), {}, {}, 0),
        EXMLError)
        << GetParam().descripcion;
}

INSTANTIATE_TEST_SUITE_P(Casos, XMLMalFormado, ::testing::ValuesIn(kCasosMalFormados));

TEST(XMLMalFormadoTexto, TheMessageGivesTheParsersReason)
{
    try {
        // N is still open when the closing tag of P arrives. The single line feed puts that tag on
        // the second line, which is the line the message must name.
        GetValorAtributoXML({}, QStringLiteral("<P>\n<N>1</P>"), QStringLiteral("P"),
                            QStringLiteral("Texto"), {}, {}, 0);
        // Reached only if nothing was thrown. FAIL records the failure and returns from the test,
        // so a missing exception cannot pass unnoticed.
        FAIL() << "a malformed text must not read as an empty document";
    } catch (const EXMLError& e) {
        EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("El documento XML no es válido: ")))
            << e.Mensaje().toStdString();
        EXPECT_TRUE(e.Mensaje().endsWith(QStringLiteral("(línea 2)"))) << e.Mensaje().toStdString();
    }
}

TEST(XMLMalFormadoArchivo, MissingAndMalformedFilesNameTheFile)
{
    TTempFolder carpeta;
    const QString falta = carpeta.File(QStringLiteral("no-existe.xml"));
    try {
        GetValorAtributoXML(falta, {}, QStringLiteral("P"), QStringLiteral("Texto"), {}, {}, 0);
        FAIL() << "a missing file must not read as an empty document";
    } catch (const EXMLError& e) {
        // Compared whole, because a missing file has no parser reason or line to add.
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No se encuentra el archivo: ") + falta);
    }
    const QString roto = EscribirArchivo(carpeta, QStringLiteral("roto.xml"), "<P>\n<N>1</P>");
    try {
        GetValorAtributoXML(roto, {}, QStringLiteral("P"), QStringLiteral("Texto"), {}, {}, 0);
        FAIL() << "a malformed file must not read as an empty document";
    } catch (const EXMLError& e) {
        // For a file the message must hold both its path and the line of the error, while for a
        // text there is no path to give.
        EXPECT_TRUE(e.Mensaje().contains(roto)) << e.Mensaje().toStdString();
        EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("línea 2"))) << e.Mensaje().toStdString();
    }
}

// An address to look for and the prefix expected for it.
struct CasoEspacioNombres {
    const char* uri;
    const char* prefijo;
};

// An empty prefix stands both for the default namespace and for an address that is not declared,
// so the result alone does not tell them apart. The prefix cb differs from the end of its address,
// so it has to come from the declaration.
const CasoEspacioNombres kCasosEspacioNombres[] = {
    {"urn:cbc", "cb"}, {"urn:oasis:cac", "cac"},
    {"urn:inv", ""},  // the default namespace has no prefix
    {"urn:c", ""},    // part of a declared address is not that address
    {"urn:otro", ""}, // not declared
};

class EspacioNombresXML : public ::testing::TestWithParam<CasoEspacioNombres>
{
};

TEST_P(EspacioNombresXML, PrefixOfTheAddress)
{
    // The declarations are spread over two lines with CR LF between them, so the search has to go
    // past line breaks inside the start tag.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?>\r\n<Invoice xmlns=\"urn:inv\" xmlns:cb=\"urn:cbc\"\r\n"
        "  xmlns:cac=\"urn:oasis:cac\"><cb:ID>1</cb:ID></Invoice>");
    EXPECT_EQ(GetXMLNameSpace(xml, QString::fromUtf8(GetParam().uri), {}),
              QString::fromUtf8(GetParam().prefijo));
}

INSTANTIATE_TEST_SUITE_P(Casos, EspacioNombresXML, ::testing::ValuesIn(kCasosEspacioNombres));

} // namespace
