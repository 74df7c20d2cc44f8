// The rules every Zove Net document of our own dialect shares, as tables of cases without a
// database: numbers, file names, the saved bytes checked by outside parsers, and the path
// reader compared with the framework's.
#include "core/shell/framework/LecturaXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ReglasZoveNetXML.h"
#include "edi/messages/SegmentosEDI.h"

#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>

#include <iterator>

#include <gtest/gtest.h>

namespace
{
// One number and the exact text the conversion must give for it. The texts are compared whole, so
// another exponent form or a trailing zero fails the case.
struct CasoNumero {
    double valor;
    const char* texto;
};

const CasoNumero kCasosNumero[] = {
    {1234.5, "1234.5"},       {10, "10"},
    {-0.75, "-0.75"},         {0.000001, "1E-6"},
    {1.5e20, "1.5E20"},       {0, "0"},
    {-0.0, "0"},              {0.00001, "0.00001"},
    {0.0000123, "0.0000123"}, {-0.0000012, "-1.2E-6"},   {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1.23456789012346E15"},
    {0.1 + 0.2, "0.3"},       {37.5, "37.5"},
    {-120, "-120"},           {2.0 / 3.0, "0.666666666666667"},
    {99999.9999999999999, "100000"},
};

// A small document like the ones the importers read.
const char kPedido[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Pedido>"
    "    <InfoGeneral moneda=\"EUR\">"
    "        <NumeroPedido>15</NumeroPedido>"
    "        <Fecha>2026-03-05</Fecha>"
    "    </InfoGeneral>"
    "    <Entidades>"
    "        <Tramitador>"
    "            <ListIdentificadores>"
    "                <Identificador tipo=\"NIF\">B12345678</Identificador>"
    "            </ListIdentificadores>"
    "        </Tramitador>"
    "    </Entidades>"
    "    <ListLineas>"
    "        <Linea numeroLinea=\"1\">"
    "            <Cantidad>4</Cantidad>"
    "            <ListDescuentosCargos>"
    "                <DescuentoCargo descuento=\"true\" tipo=\"TD\" secuencia=\"1\"><Porcentaje>10</Porcentaje></DescuentoCargo>"
    "                <DescuentoCargo descuento=\"true\" tipo=\"TD\" secuencia=\"2\"><Porcentaje>5</Porcentaje></DescuentoCargo>"
    "            </ListDescuentosCargos>"
    "        </Linea>"
    "        <Linea numeroLinea=\"2\">"
    "            <Cantidad>7.5</Cantidad>"
    "            <ListDescuentosCargos>"
    "                <DescuentoCargo descuento=\"true\" tipo=\"TD\" secuencia=\"2\"><Porcentaje>3</Porcentaje></DescuentoCargo>"
    "            </ListDescuentosCargos>"
    "        </Linea>"
    "    </ListLineas>"
    "</Pedido>\r\n";

// One read by path. etiqueta is the path from the root and campo a path below it; condiciones
// holds name=value pairs joined by "|"; registro is the number, from 1, of the child of etiqueta
// to look in, with 0 to look in all of them. esperado is the text of the first match, empty when
// there is none.
struct CasoLectura {
    const char* etiqueta;
    const char* campo;
    const char* condiciones;
    int registro;
    const char* esperado;
};

const CasoLectura kCasosLectura[] = {
    // First match at a path.
    {"Pedido.InfoGeneral.Fecha", "", "", 0, "2026-03-05"},
    {"Pedido.InfoGeneral.NumeroPedido", "", "", 0, "15"},
    {"Pedido.Entidades.Tramitador.ListIdentificadores.Identificador", "", "tipo=NIF", 0, "B12345678"},
    // A line by its number.
    {"Pedido.ListLineas", "Linea.Cantidad", "", 1, "4"},
    {"Pedido.ListLineas", "Linea.Cantidad", "", 2, "7.5"},
    // Conditions on the element itself, by number and by the first child holding one.
    {"Pedido.ListLineas", "Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje", "tipo=TD|secuencia=1", 1, "10"},
    {"Pedido.ListLineas", "Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje", "tipo=TD|secuencia=2", 2, "3"},
    {"Pedido.ListLineas", "Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje", "tipo=TD|secuencia=1", 0, "10"},
    // A condition met by an ancestor.
    {"Pedido.ListLineas", "Linea.Cantidad", "numeroLinea=2", 0, "7.5"},
    // Nothing.
    {"Pedido.ListLineas", "Linea.Cantidad", "", 3, ""},
    {"Pedido.ListLineas", "Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje", "tipo=TD|secuencia=3", 0, ""},
    {"Pedido.InfoGeneral.NoHay", "", "", 0, ""},
    {"Albaran.InfoGeneral.Fecha", "", "", 0, ""},
};
} // namespace

TEST(ReglasZoveNetXML, NumeroATextoXML)
{
    // Set before the first conversion: Spanish writes a decimal comma while the expected texts
    // keep a point, so 1234.5 must not come out as 1234,5.
    FijarLocaleEspanol();
    for (const CasoNumero& c : kCasosNumero)
        EXPECT_EQ(NumeroATextoXML(c.valor), QString::fromLatin1(c.texto)) << c.valor;
}

TEST(ReglasZoveNetXML, NombreYRutaDelArchivo)
{
    // The number is filled with zeros up to eight digits, and zero itself is a valid number: 7
    // gives 00000007 and 0 gives 00000000.
    EXPECT_EQ(NombreArchivoZoveNet("Alb", 7), "Alb00000007.xml");
    // Eight digits are a minimum and not a limit. A number of nine is written whole, since cutting
    // it would let two documents share one name.
    EXPECT_EQ(NombreArchivoZoveNet("Alb", 123456789), "Alb123456789.xml");
    EXPECT_EQ(NombreArchivoZoveNet("Ppr", 1234), "Ppr00001234.xml");
    EXPECT_EQ(NombreArchivoZoveNet("Fac", 0), "Fac00000000.xml");
    // The folder as the parameters store it: either separator, a trailing one accepted.
    EXPECT_EQ(RutaArchivoZoveNet("/srv/zovenet", "Alb00000007.xml"), "/srv/zovenet/Alb00000007.xml");
    // The C++ literal ends in a single backslash. It counts as the separator, so no second one is
    // put before the name.
    EXPECT_EQ(RutaArchivoZoveNet("/srv/zovenet\\", "Alb00000007.xml"), "/srv/zovenet/Alb00000007.xml");
    // Backslashes inside the folder are turned too, not just the one at its end.
    EXPECT_EQ(RutaArchivoZoveNet("/srv\\zovenet/", "Fac00000001.xml"), "/srv/zovenet/Fac00000001.xml");
    // With an empty folder the name stands alone; a slash in front would make it a path from the
    // root.
    EXPECT_EQ(RutaArchivoZoveNet("", "Fac00000001.xml"), "Fac00000001.xml");
}

TEST(ReglasZoveNetXML, Escapes)
{
    // Element text escapes & and < and leaves > and both kinds of quote as they are.
    EXPECT_EQ(EscaparTextoXML("Hnos. García & Cía <S.L.> \"x\" 'y'"),
              "Hnos. García &amp; Cía &lt;S.L.> \"x\" 'y'");
    // An attribute value also escapes the double quote, which would otherwise end it. The & of
    // &quot; appears once, so an escape is not escaped again.
    EXPECT_EQ(EscaparAtributoXML("a&\"<b"), "a&amp;&quot;&lt;b");
}

TEST(ReglasZoveNetXML, TextoEnCDATA)
{
    // Unescaped, and a "]]>" inside the text split over two sections; read back whole.
    const struct {
        // The text given to the writer, and expected back from the reader.
        const char* texto;
        // The whole line the writer must produce. For x]]>y the first section ends after x]] and
        // the second starts with >y, so the closing mark never appears inside either one.
        const char* escrito;
    } casos[] = {{"a & <b>", "<Nota><![CDATA[a & <b>]]></Nota>"},
                 {"x]]>y", "<Nota><![CDATA[x]]]]><![CDATA[>y]]></Nota>"},
                 {"", "<Nota><![CDATA[]]></Nota>"}};
    for (const auto& c : casos) {
        // A new writer for each case, because the line looked at below is found by its position.
        TEscritorZoveNetXML w;
        w.Abrir("Doc");
        w.ElementoCDATA("Nota", QString::fromUtf8(c.texto));
        EXPECT_EQ(w.Lineas().at(2).trimmed(), QString::fromUtf8(c.escrito));
        TDocumentoZoveNetXML d;
        QString error;
        ASSERT_TRUE(d.CargarTexto(w.Contenido(), error)) << error.toStdString();
        // "Texto" asks for the text of the element; any other name there is taken as an attribute.
        // The two sections of x]]>y must come back joined.
        EXPECT_EQ(d.LeerValorXML("Doc.Nota", "Texto"), QString::fromUtf8(c.texto));
    }
}

TEST(ReglasZoveNetXML, RegistrosRepetidos)
{
    // Three lines, the second without children, and in D a record that lacks its T. Positions
    // matter here more than contents.
    TDocumentoZoveNetXML d;
    QString error;
    ASSERT_TRUE(d.CargarTexto("<E><D><R><T>TD</T><P>5</P></R><R><P>2</P></R></D><L>"
                              "<Linea><D><R><T>VAT</T><P>21</P></R></D></Linea><Linea/>"
                              "<Linea><D><R><T>RE</T></R></D></Linea></L></E>",
                              error));
    // A record comes back with one value for each name asked, in that order. The second R has no T
    // and gives an empty string in its place, so P stays in the second column.
    EXPECT_EQ(d.LeerRegistrosXML("E.D", "R", {"T", "P"}),
              (QVector<QStringList>{{"TD", "5"}, {"", "2"}}));
    // The last argument limits the search to one child of E.L, counted from 1, so the RE record of
    // the third line stays out.
    EXPECT_EQ(d.LeerRegistrosXML("E.L", "Linea.D.R", {"T", "P"}, 1),
              (QVector<QStringList>{{"VAT", "21"}}));
    // An empty line still takes its number: it gives no records here, and the next line answers to
    // 3 and not to 2.
    EXPECT_TRUE(d.LeerRegistrosXML("E.L", "Linea.D.R", {"T", "P"}, 2).isEmpty());
    EXPECT_EQ(d.LeerRegistrosXML("E.L", "Linea.D.R", {"T"}, 3), (QVector<QStringList>{{"RE"}}));
    // A number past the last line gives an empty list, not the records of another line.
    EXPECT_TRUE(d.LeerRegistrosXML("E.L", "Linea.D.R", {"T"}, 4).isEmpty());
}

TEST(ReglasZoveNetXML, LineasSangradasYUnaSolaLineaGuardada)
{
    // The writer is asked for its two forms in turn: the indented lines, then the bytes to be
    // saved. Taking the first must not spoil the second.
    TEscritorZoveNetXML w;
    w.Abrir("Albaran", {{"version", "1\"0"}});
    w.Abrir("InfoGeneral", {{"tipo", "COMMERCIAL"}, {"moneda", "EUR"}});
    w.Elemento("Nombre", "Pérez & Hijos");
    w.Numero("Cantidad", 1234.5);
    w.Elemento("Vacio", "");
    // Closes InfoGeneral, which makes ListLineas its sibling under Albaran.
    w.Cerrar();
    w.Abrir("ListLineas");
    // Left open: closed when the text is taken.
    EXPECT_EQ(w.Lineas(), QStringList({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                       "<Albaran version=\"1&quot;0\">",
                                       "    <InfoGeneral tipo=\"COMMERCIAL\" moneda=\"EUR\">",
                                       "        <Nombre>Pérez &amp; Hijos</Nombre>",
                                       "        <Cantidad>1234.5</Cantidad>",
                                       "        <Vacio></Vacio>",
                                       "    </InfoGeneral>",
                                       "    <ListLineas>",
                                       "    </ListLineas>",
                                       "</Albaran>"}));
    // The saved form joins the same lines without breaks and keeps their indentation, which is why
    // four spaces remain between two tags.
    const QByteArray b = w.Contenido();
    EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><Albaran"));
    EXPECT_TRUE(b.endsWith("</Albaran>\r\n"));
    // One CRLF and one LF in total: together they show that the final break is the only one and
    // that no bare LF is left inside.
    EXPECT_EQ(b.count("\r\n"), 1);
    EXPECT_EQ(b.count('\n'), 1);
    EXPECT_TRUE(b.contains("<Albaran version=\"1&quot;0\">    <InfoGeneral"));
}

// The saved file read by parsers nobody here wrote: xmllint, and Python's minidom for the
// values and the bytes.
TEST(ReglasZoveNetXML, ArchivoLeidoPorParsersAjenos)
{
    // The test starts both programs as separate processes, so it depends on what the machine has
    // installed.
    TV_REQUIERE_PROGRAMAS("xmllint", "python3");
    TTempFolder carpeta;
    TEscritorZoveNetXML w;
    w.Abrir("Factura");
    w.Abrir("InfoGeneral", {{"tipo", "CREDIT_NOTE"}, {"funcion", "ORIGINAL"}, {"moneda", "EUR"}});
    w.Elemento("NombreEntidad", "Pérez & Hijos <S.A.>");
    w.Numero("Importe", -0.75, {{"codeMoneda", "EUR"}});
    w.Numero("Minimo", 0.000001);
    w.Elemento("Identicador", "12;SU \"REF\"", {{"tipo", "A\"B&C"}});
    // The folder is passed with a trailing backslash on purpose, so the file is opened through the
    // same path rule as in the test of names.
    const QString ruta = RutaArchivoZoveNet(carpeta.Path() + "\\", NombreArchivoZoveNet("Fac", 42));
    // Factura and InfoGeneral are still open here; saving has to close them or the parsers below
    // would reject the file.
    ASSERT_TRUE(w.Guardar(ruta));
    EXPECT_EQ(ruta, carpeta.File("Fac00000042.xml"));
    // With --noout xmllint prints no document, and its exit code tells whether the file is well
    // formed.
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", ruta}).Codigo, 0);

    // The script first checks the raw bytes, then cuts the three of the byte order mark and parses
    // the rest. It prints nine values joined by "|", with an empty one for an element without
    // text. A failed assert ends Python with a nonzero code, which the check of Codigo catches
    // before the text is compared.
    const char* guion =
        "import sys, xml.dom.minidom as m\n"
        "b = open(sys.argv[1], 'rb').read()\n"
        "assert b.startswith(b'\\xef\\xbb\\xbf'), 'bom'\n"
        "assert b.endswith(b'\\r\\n') and b.count(b'\\r') == 1 and b.count(b'\\n') == 1, 'one line'\n"
        "d = m.parseString(b[3:])\n"
        "t = lambda n: d.getElementsByTagName(n)[0]\n"
        "v = lambda n: t(n).firstChild.data if t(n).firstChild else ''\n"
        "i = t('InfoGeneral')\n"
        "print('|'.join([d.documentElement.tagName, i.getAttribute('tipo'), i.getAttribute('moneda'),\n"
        "  v('NombreEntidad'), v('Importe'), t('Importe').getAttribute('codeMoneda'), v('Minimo'),\n"
        "  v('Identicador'), t('Identicador').getAttribute('tipo')]))\n";
    const TResultadoHerramienta r = EjecutarHerramienta("python3", {"-c", guion, ruta});
    ASSERT_EQ(r.Codigo, 0);
    // trimmed() removes the line break that print adds.
    EXPECT_EQ(QString::fromUtf8(r.Salida).trimmed(),
              "Factura|CREDIT_NOTE|EUR|Pérez & Hijos <S.A.>|-0.75|EUR|1E-6|12;SU \"REF\"|A\"B&C");
}

TEST(ReglasZoveNetXML, LeerValorXMLComoElLectorDelMarco)
{
    // Both readers answer the same cases, so a difference shows even where the expected text of a
    // row was written wrongly.
    TDocumentoZoveNetXML doc;
    QString error;
    ASSERT_TRUE(doc.CargarTexto(QByteArray(kPedido), error)) << error.toStdString();
    // The framework's reader takes text and not bytes, so the three bytes of the mark are cut
    // before decoding.
    const QString texto = QString::fromUtf8(QByteArray(kPedido).mid(3));
    for (const CasoLectura& c : kCasosLectura) {
        const QString nuestro = doc.LeerValorXML(c.etiqueta, "Texto", c.campo, c.condiciones, c.registro);
        EXPECT_EQ(nuestro, QString::fromUtf8(c.esperado)) << c.etiqueta << " " << c.campo << " " << c.condiciones;
        EXPECT_EQ(nuestro, GetValorAtributoXML({}, texto, c.etiqueta, "Texto", c.campo, c.condiciones, c.registro))
            << c.etiqueta << " " << c.campo << " " << c.condiciones << " " << c.registro;
    }
    // An attribute by its name.
    EXPECT_EQ(doc.LeerValorXML("Pedido.InfoGeneral", "moneda"), "EUR");
}

// The answers do not depend on what was read before: the same in any order of reading
// (backwards, and each case after every other), and after loading another text.
TEST(ReglasZoveNetXML, LeerValorXMLEnCualquierOrden)
{
    // One document object serves the whole test, since state kept between reads is what could
    // change an answer.
    TDocumentoZoveNetXML doc;
    QString error;
    ASSERT_TRUE(doc.CargarTexto(QByteArray(kPedido), error)) << error.toStdString();
    const int n = int(std::size(kCasosLectura));
    // Reads case i from the shared document and leaves the comparison to the loops.
    const auto leer = [&](int i) {
        const CasoLectura& c = kCasosLectura[i];
        return doc.LeerValorXML(c.etiqueta, "Texto", c.campo, c.condiciones, c.registro);
    };
    // Backwards, a read meets positions later in the text than its own.
    for (int i = n - 1; i >= 0; --i)
        EXPECT_EQ(leer(i), QString::fromUtf8(kCasosLectura[i].esperado)) << "backwards " << i;
    // Every ordered pair, a case after itself included: 13 cases make 169 pairs. The first read is
    // thrown away and just the second is compared.
    for (int antes = 0; antes < n; ++antes)
        for (int i = 0; i < n; ++i) {
            (void)leer(antes);
            EXPECT_EQ(leer(i), QString::fromUtf8(kCasosLectura[i].esperado)) << antes << " then " << i;
        }
    // Loading again into the same object must replace what it held and anything remembered from
    // it.
    ASSERT_TRUE(doc.CargarTexto(QByteArray(kPedido), error));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(leer(i), QString::fromUtf8(kCasosLectura[i].esperado)) << "reloaded " << i;
}

// Paths where reading by path could go wrong: a name holding a "." (on no path), two lists at
// one path whose children are numbered as one list, a child of another name among the lines.
TEST(ReglasZoveNetXML, LeerValorXMLSobreListasRepetidas)
{
    // The children of both L elements are numbered on from one list to the next: 1 is I, 2 is x.y,
    // 3 is I, 4 is K and 5 is I.
    TDocumentoZoveNetXML doc;
    QString error;
    ASSERT_TRUE(doc.CargarTexto("<A><L><I t=\"1\"><J>1</J></I><x.y><J>p</J></x.y><I><J>2</J><J>2b</J></I></L>"
                                "<L><K><J>k</J></K><I t=\"2\"><J>3</J></I></L><x.y><z>d</z></x.y><x><y><z>e</z></y></x></A>",
                                error));
    const CasoLectura casos[] = {
        {"A.x.y.z", "", "", 0, "e"},      {"A.L.I.J", "", "", 0, "1"},     {"A.L", "I.J", "", 1, "1"},
        {"A.L", "I.J", "", 2, ""},        {"A.L", "x.y.J", "", 2, ""},     {"A.L", "I.J", "", 3, "2"},
        {"A.L", "K.J", "", 4, "k"},       {"A.L", "I.J", "", 5, "3"},      {"A.L", "I.J", "", 6, ""},
        {"A.L", "I.J", "t=2", 0, "3"},    {"A.L", "I.J", "t=1", 3, ""},    {"A.L", "I.J", "", -1, ""},
    };
    for (const CasoLectura& c : casos)
        EXPECT_EQ(doc.LeerValorXML(c.etiqueta, "Texto", c.campo, c.condiciones, c.registro), QString::fromUtf8(c.esperado))
            << c.etiqueta << " " << c.campo << " " << c.condiciones << " " << c.registro;
    // Without a number the records of both lists come in document order, with the first J of each
    // I; x.y and K are passed over.
    EXPECT_EQ(doc.LeerRegistrosXML("A", "L.I", {"J"}), QVector<QStringList>({{"1"}, {"2"}, {"3"}}));
    // Child 3 has no K, so its column is empty; the K of child 4 is not borrowed.
    EXPECT_EQ(doc.LeerRegistrosXML("A.L", "I", {"J", "K"}, 3), QVector<QStringList>({{"2", ""}}));
    EXPECT_TRUE(doc.LeerRegistrosXML("A.L", "I", {"J"}, 2).isEmpty());
}

TEST(ReglasZoveNetXML, DocumentosQueNoSeLeen)
{
    TDocumentoZoveNetXML doc;
    QString error;
    // InfoGeneral is not closed, so the load fails and gives a reason. A read afterwards finds
    // nothing, not the part parsed before the error.
    EXPECT_FALSE(doc.CargarTexto("<Pedido><InfoGeneral></Pedido>", error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.LeerValorXML("Pedido.InfoGeneral", "Texto"), "");
    // An entity is never expanded, and nothing outside the text is read.
    error.clear();
    const QByteArray externa = "<?xml version=\"1.0\"?><!DOCTYPE Pedido [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                               "<Pedido><Fecha>&x;</Fecha></Pedido>";
    // Refusing the document and loading it without the entity are both accepted; if it loads,
    // Fecha must be empty.
    if (doc.CargarTexto(externa, error)) {
        EXPECT_EQ(doc.LeerValorXML("Pedido.Fecha", "Texto"), "");
    }
    // A missing file and one beyond the size limit.
    EXPECT_FALSE(doc.CargarArchivo("/no/existe/Ppr00000001.xml", error));
    TTempFolder carpeta;
    QFile f(carpeta.File("Ppr00000002.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kPedido);
    f.close();
    // The limit is a value shared by the process and reached through a reference, so it is kept
    // and put back. The check between is an EXPECT, which goes on after a failure and lets the
    // limit be restored.
    const qint64 limite = TamanoMaximoArchivoEDI();
    TamanoMaximoArchivoEDI() = 100;
    EXPECT_FALSE(doc.CargarArchivo(f.fileName(), error));
    TamanoMaximoArchivoEDI() = limite;
    // The same file loads under the usual limit, which shows that its size alone was the reason
    // for refusing it.
    ASSERT_TRUE(doc.CargarArchivo(f.fileName(), error));
    EXPECT_EQ(doc.LeerValorXML("Pedido.InfoGeneral.NumeroPedido", "Texto"), "15");
}
