// Outgoing EDI messages from the CFGEDI templates: the interpreter's splitting, expansion and
// counting as tables of cases, the date-time and printf-like pictures, the file's bytes, and
// the order-response and invoice writers over both engines with their file and LOGEDI row
// saved together or not at all.
#include "edi/messages/OdetteFixture.h"

#include "core/data/routines/MascarasFormato.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "support/HerramientasExternas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A vocabulary that shows what it was asked: the name, and the format after a "=".
QString Eco(const QString& Nombre, const QString& Plantilla)
{
    // A placeholder without a format shows the bare name, so an expected text tells whether a
    // format reached the vocabulary.
    return Plantilla.isEmpty() ? Nombre : Nombre + "=" + Plantilla;
}

// Runs a template through a new interpreter: the text is split into sections first, then the named
// ones are processed in the order given, and the lines written are returned. Splitting has to come
// first, because processing a section looks up what the split stored. The vocabulary is the
// function asked for the value of each placeholder.
QStringList Ejecutar(const TOpcionesPlantillaEDI& Opciones, const QString& Plantilla, const QStringList& Secciones,
                     const TVocabularioEDI& Vocabulario = Eco, int* Segmentos = nullptr)
{
    TPlantillaSalidaEDI p(Opciones, Vocabulario);
    p.SepararSeccionesPlantilla(Plantilla);
    for (const QString& s : Secciones)
        p.ProcesarSeccionPlantilla(s);
    if (Segmentos)
        *Segmentos = p.NumeroSegmentos;
    return p.Salida();
}

} // namespace

TEST(PlantillaSalidaEDI, SectionsFollowTheWritersNames)
{
    // One text with every awkward case: a line before the first header, a comment, both spellings
    // of the line section, a header with a trailing blank, and a header that comes back later.
    // Each dialect below splits the same text.
    const QString texto = "antes\r\n[CABECERA]\r\nC1\r\n// nota\r\n[LINEAS]\r\nL1\r\n[LINEA]\r\nL2\r\n[PIE] \r\nP0\r\n"
                          "[PIE]\r\nP1\r\n[CABECERA]\r\nC2";
    const auto rp = TOpcionesPlantillaEDI::RespuestaPedido();
    // A header met again adds to its section, so C2 joins C1. The line before the first header and
    // the comment are in no section.
    EXPECT_EQ(Ejecutar(rp, texto, {"[CABECERA]"}), QStringList({"C1", "C2"}));
    // "[LINEAS]" and "[LINEA]" are one section; "[PIE] " with its blank is no header.
    EXPECT_EQ(Ejecutar(rp, texto, {"[LINEA]"}), QStringList({"L1", "L2", "P0"}));
    // P0 is missing here, as it stands under the header with the blank and went to the lines.
    EXPECT_EQ(Ejecutar(rp, texto, {"[PIE]"}), QStringList({"P1"}));
    // In a despatch advice neither is a section: their lines stay in the one before.
    const auto des = TOpcionesPlantillaEDI::Despacho("DESADV");
    // The bracketed lines are never output, even those that open no section: they vanish and only
    // the lines under them stay with [CABECERA]. P1 is absent because the exact "[PIE]" does open
    // a section here too.
    EXPECT_EQ(Ejecutar(des, texto, {"[CABECERA]"}), QStringList({"C1", "L1", "L2", "P0", "C2"}));
    EXPECT_TRUE(Ejecutar(des, texto, {"[LINEA]"}).isEmpty());
}

TEST(PlantillaSalidaEDI, PlaceholdersExpandAsTheTableSays)
{
    // One template line with the text that each of the two dialects must make of it.
    struct Caso {
        const char* Linea;
        const char* Respuesta;
        const char* Despacho;
    };
    // The odd rows: an order response turns "|" inside a format into ";", which could not be typed
    // because ";" ends the name, while a despatch advice passes it as it is. In "A{B;x;y}C{D" the
    // third piece y is dropped and the unclosed brace still yields the name D. Whatever follows
    // "}}" in "ABC}}DEF" is lost.
    const Caso casos[] = {
        {"DTM+137:{FechaMensaje;yyyymmdd}:102'", "DTM+137:FechaMensaje=yyyymmdd:102'",
         "DTM+137:FechaMensaje=yyyymmdd:102'="},
        {"DTM+137:<C>FechaMensaje;yyyymmdd</C>:102'", "DTM+137:FechaMensaje=yyyymmdd:102'",
         "DTM+137:FechaMensaje=yyyymmdd:102'="},
        {"DTM+137:<c>FechaMensaje;yyyymmdd</c>:102'", "DTM+137:FechaMensaje=yyyymmdd:102'",
         "DTM+137:FechaMensaje=yyyymmdd:102'="},
        {"PRI+{PrecioLinea;0.00|-0.00}", "PRI+PrecioLinea=0.00;-0.00", "PRI+PrecioLinea=0.00|-0.00"},
        {"ABC}}DEF", "ABC", "ABC="},
        {"{Foo}", "Foo", "Foo="},
        {"UNA:+.? '", "UNA:+.? '", "UNA:+.? '="},
        {"", "", ""},
        {"A{B;x;y}C{D", "AB=xCD", "AB=xCD="},
    };
    // The despatch vocabulary is asked for the empty name too (here it shows "=").
    for (const Caso& c : casos) {
        // value(0) gives an empty text when no line was written, so the empty row passes whether
        // an empty line is written or skipped.
        EXPECT_EQ(Ejecutar(TOpcionesPlantillaEDI::RespuestaPedido(), QString("[CABECERA]\r\n") + c.Linea, {"[CABECERA]"})
                      .value(0),
                  c.Respuesta)
            << c.Linea;
        // This vocabulary adds its "=" for an empty name too, which makes the extra question at
        // the end of each despatch line visible as a trailing "=".
        EXPECT_EQ(Ejecutar(TOpcionesPlantillaEDI::Despacho("DESADV"), QString("[CABECERA]\r\n") + c.Linea,
                           {"[CABECERA]"}, [](const QString& n, const QString& p) { return n + "=" + p; })
                      .value(0),
                  c.Despacho)
            << c.Linea;
    }
    // {;%10s}: ten blanks in a despatch advice, nothing in an order response.
    const auto printf = [](const QString& n, const QString& p) {
        // Formatting an empty text with "%10s" gives ten blanks, the way a fixed-width template
        // asks for filler.
        return n.isEmpty() ? FormatearPatronPrintf(p, QString()) : n;
    };
    // The "|" after the filler marks where the line ends, so that blanks lost or added would show.
    EXPECT_EQ(Ejecutar(TOpcionesPlantillaEDI::Despacho("VDA"), "[CABECERA]\r\n{;%10s}|", {"[CABECERA]"}, printf),
              QStringList({QString(10, ' ') + "|"}));
    EXPECT_EQ(Ejecutar(TOpcionesPlantillaEDI::RespuestaPedido(), "[CABECERA]\r\n{;%10s}|", {"[CABECERA]"}, printf),
              QStringList({"|"}));
}

TEST(PlantillaSalidaEDI, SegmentCountingRuleOfEachWriter)
{
    // Service lines of EDIFACT and of X12 in one header, so that each writer's list of uncounted
    // lines shows in a single run. The UNT line prints the counter as it stands at that moment,
    // and the final count is checked apart.
    const QString texto = "[CABECERA]\r\nUNA:+.? '\r\nUNB+UNOA'\r\nUNH+1'\r\nBGM+1'\r\n// x\r\nUNT+{NumeroSegmentos}'\r\n"
                          "UNZ+1'\r\nISA*00\r\nGS*IN\r\nST*810\r\nGE*1\r\nIEA*1";
    struct Caso {
        TOpcionesPlantillaEDI Opciones;
        int Segmentos;
        const char* Unt;
    };
    // Segmentos is the counter after the whole section and Unt what the UNT line printed on the
    // way. For an order response UNT prints 3 and five more lines are counted after it; for an
    // invoice only one more is. VDA leaves this counter at 0, having counters per record type
    // instead.
    const Caso casos[] = {{TOpcionesPlantillaEDI::RespuestaPedido(), 8, "UNT+3'"},
                          {TOpcionesPlantillaEDI::Factura(), 4, "UNT+3'"},
                          {TOpcionesPlantillaEDI::Despacho("DESADV"), 7, "UNT+2'"},
                          {TOpcionesPlantillaEDI::Despacho("X12 856"), 7, "UNT+5'"},
                          {TOpcionesPlantillaEDI::Despacho("VDA"), 0, "UNT+0'"}};
    for (const Caso& c : casos) {
        // The vocabulary must read the counter of the very interpreter it is handed to, which does
        // not exist yet when the lambda is written. The lambda therefore holds the pointer by
        // reference, and the pointer is set before any section is processed.
        TPlantillaSalidaEDI* p = nullptr;
        TPlantillaSalidaEDI plantilla(c.Opciones, [&](const QString& n, const QString&) {
            return n == "NumeroSegmentos" ? QString::number(p->NumeroSegmentos) : QString();
        });
        p = &plantilla;
        plantilla.SepararSeccionesPlantilla(texto);
        plantilla.ProcesarSeccionPlantilla("[CABECERA]");
        EXPECT_EQ(plantilla.NumeroSegmentos, c.Segmentos);
        // UNT is the fifth line written, at index 4, since the comment before it takes no place in
        // the output.
        EXPECT_EQ(plantilla.Salida().value(4), c.Unt);
        EXPECT_EQ(plantilla.Salida().size(), 11); // the comment writes nothing
    }
}

TEST(PlantillaSalidaEDI, DateTimeAndPrintfPictures)
{
    // Single-digit day, month, hour, minute and second, so that one-letter and two-letter pictures
    // give different texts, and 45 milliseconds to show "zzz" filling to three digits.
    const QDateTime t(QDate(2025, 1, 5), QTime(9, 7, 3, 45));
    // "mm" is the month except after the hours, where it is the minutes: "hh:mm:ss" gives
    // 09:07:03. "nn" means minutes wherever it stands. Names of days and months are Spanish,
    // quoted text is copied without its quotes, and an empty picture gives date and time.
    const std::pair<const char*, const char*> fechas[] = {
        {"yyyymmdd", "20250105"},      {"yymmdd", "250105"},         {"d/m/yy", "5/1/25"},
        {"hhnn", "0907"},              {"hh:mm:ss", "09:07:03"},     {"h:m", "9:7"},
        {"dd mmm yyyy", "05 ene 2025"}, {"dddd, d 'de' mmmm", "domingo, 5 de enero"},
        {"ddd", "dom"},                {"hh:nn am/pm", "09:07 am"},   {"zzz", "045"},
        {"\"T\"hhnnss", "T090703"},     {"", "05/01/2025 09:07:03"}};
    for (const auto& [m, r] : fechas)
        EXPECT_EQ(FormatearMascaraFechaHora(m, t), r) << m;
    // With an empty picture the time is left out when it is exactly midnight.
    EXPECT_EQ(FormatearMascaraFechaHora("", QDateTime(QDate(2025, 1, 5), QTime(0, 0))), "05/01/2025");
    // The am/pm mark switches the hours to twelve, 15:04 becoming 3:04, and is written in the case
    // used by the picture.
    EXPECT_EQ(FormatearMascaraFechaHora("h:nn AM/PM", QDateTime(QDate(2025, 1, 5), QTime(15, 4))), "3:04 PM");

    // Precision means two things: for a number it is the least count of digits, 123 with "%.8d"
    // giving 00000123, and for a text the most characters kept, "abcdef" with "%-3.3s" giving abc.
    // "%%" is a literal percent sign and takes no value.
    const std::tuple<const char*, QVariant, const char*> patrones[] = {
        {"%s", QString("abc"), "abc"},           {"%5s", QString("ab"), "   ab"},
        {"%-5s|", QString("ab"), "ab   |"},     {"%-3.3s", QString("abcdef"), "abc"},
        {"%.8d", QVariant(qint64(123)), "00000123"}, {"%5d", QVariant(qint64(-12)), "  -12"},
        {"N%d%%", QVariant(qint64(7)), "N7%"},   {"", QString("x"), ""}};
    for (const auto& [p, v, r] : patrones)
        EXPECT_EQ(FormatearPatronPrintf(p, v), r) << p;
    // What must throw: a value of the wrong kind in either direction, two conversions for a single
    // value, a conversion letter outside the supported ones, a lone percent sign, and widths or
    // precisions too large to honour. Numbers and texts are not converted into one another, so a
    // caller holding digits in a text must convert them first.
    for (const auto& [p, v] : {std::pair<const char*, QVariant>{"%d", QString("12")}, {"%s", QVariant(qint64(1))},
                               {"%s %s", QString("a")}, {"%x", QVariant(qint64(1))}, {"%", QString("a")},
                               {"%65536s", QString("a")}, {"%.99999999999d", QVariant(qint64(1))}})
        EXPECT_THROW(FormatearPatronPrintf(p, v), EErrorMascara) << p;
}

TEST(PlantillaSalidaEDI, FileBytesAreWindows1252WithCrLf)
{
    // 0x80 for the euro sign is what tells Windows-1252 from Latin-1, which has no euro sign; the
    // ñ is 0xF1 in both.
    EXPECT_EQ(BytesMensajeEDI({"NAD+Año", "MOA+5€"}, true), QByteArray("NAD+A\xF1o\r\nMOA+5\x80\r\n"));
    // Without line breaks the segments run together, a break inside a segment is removed as well,
    // and a single CRLF closes the file.
    EXPECT_EQ(BytesMensajeEDI({"UNH'", "BGM\r\n'", "UNT'"}, false), QByteArray("UNH'BGM'UNT'\r\n"));
    // A character that the code page lacks becomes a question mark and does not fail the message.
    EXPECT_EQ(BytesMensajeEDI({"\u4e2d"}, true), QByteArray("?\r\n"));
}

// Data shared by the order response and invoice tests: a company, two customers, three articles,
// two orders and their templates, with a temporary folder for the files. The tests add what they
// need on top, and several change these rows, so their expected texts depend on the values set
// here.
class SalidaEDI : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the statements below would run against a database that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LOGEDI", "PARAGENE", "PEDIDO", "LPEDIDO", "MONEDA", "FACTURA", "ALBARAN", "LALBARAN",
                              "COBRO"})
            Tabla(QString::fromLatin1(t));
        ASSERT_TRUE(dir.isValid());
        // The clock is fixed so that the times inside the messages and in the proposed file names
        // can be compared: 250131:0914 in UNB and 202501310914 in a name.
        odette->RelojEDI = [] { return QDateTime(QDate(2025, 1, 31), QTime(9, 14, 5)); };
        Ejecutar("DELETE FROM PARAGENE");
        // The company sells by the article's normal unit ('NO'); the test of the alternative unit
        // changes this row.
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, RazonSocial, CIF, CantidadUdAltVenta) "
                 "VALUES (1, 'Tarvelo Piezas, S.L.', 'B01000001', 'NO')");
        // The two customers differ in what the writers treat differently: 430 has a numeric
        // supplier code, a mailbox inside its connection string and an accented name, while the
        // code of 431 is no number and it has no mailbox.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, CIF, CodigoProveedor, CadenaConexionEDI) VALUES "
                 "(430, 'Cañas Norte', '', 'A48000001', '4711', 'NumeroBuzonPVA=BUZ430'), "
                 "(431, 'Otro', 'Otro SA', 'A48000002', 'PRV-X', '')");
        // Three spellings of units: 'kg' and 'Kil' must both come out as KGM and 'UD' as PCE in
        // the order responses.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida, CodigoEAN, MasaNeta) VALUES "
                 "('A', 'Tubo', 'kg', '8410001', 2.5), ('B', 'Codo', 'UD', '8410002', 0), "
                 "('C', 'Brida', 'Kil', '', 0)");
        // Only article A has a customer's code, so B and C show what is written when there is
        // none.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (430, 'A', 'SU-A')");
        Ejecutar("INSERT INTO MONEDA (Codigo, Abreviatura, AbreviaturaInternacional) VALUES (1, 'EUR', 'EUR')");
        // The order carries a name of its own, 'Entrega Sur', unlike the customer's, so the
        // expected NAD segment proves that NombreCliente comes from the customer.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CodigoMoneda, Nombre) "
                 "VALUES (1234, ?, 430, 'PO-77', 1, 'Entrega Sur')",
                 {QDateTime(QDate(2025, 1, 30), QTime(0, 0))});
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CodigoMoneda) "
                 "VALUES (1235, ?, 431, 'PO-78', 1)",
                 {QDateTime(QDate(2025, 1, 30), QTime(0, 0))});
        // Lines written out of order, a text line among them.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "Dto1) VALUES (1234, 4, 'C', 'Brida', 2, 1.5, 3, 0), (1234, 1, 'A', 'Tubo', 4, 12.5, 45, 10), "
                 "(1234, 2, '', 'Texto', 0, 0, 0, 0), (1234, 3, 'B', 'Codo', 0, 3.25, 0, 0)");
        // The templates go in as parameters because they hold quotes and line breaks.
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje, Instrucciones) VALUES "
                 "('RP', 'Respuesta', 'ORDRSP', 'EDIFACT', ?), ('FA', 'Factura', 'INVOIC', 'EDIFACT', ?)",
                 {kRespuesta, kFactura});
    }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // A file that cannot be opened reads as empty, so the comparison in the test fails and not
    // this helper.
    QByteArray Contenido(const QString& nombre) const
    {
        QFile f(Ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The closing CRLF is cut before splitting, or the list would end in an empty line. Latin-1 is
    // enough to read back the letters used here; a euro sign would not survive it.
    QStringList Lineas(const QString& nombre) const
    {
        QString t = QString::fromLatin1(Contenido(nombre));
        t.chop(2);
        return t.split("\r\n");
    }
    int Registros() { return Leer("SELECT COUNT(*) FROM LOGEDI").toInt(); }
    void Factura900()
    {
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, BaseImponible1, BaseImponible2, "
                 "BaseImponible3, PorcentajeIVA1, PorcentajeIVA2) VALUES (900, ?, 430, 100, 50.5, 0, 21, 10)",
                 {QDateTime(QDate(2025, 2, 10), QTime(0, 0))});
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, SuPedido) VALUES (50, ?, 430, 'S50'), "
                 "(51, ?, 430, 'S51')",
                 {QDateTime(QDate(2025, 2, 1), QTime(0, 0)), QDateTime(QDate(2025, 2, 3), QTime(0, 0))});
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroFactura) VALUES "
                 "(51, 1, 'B', 3, 900), (50, 1, 'A', 2, 900), (51, 2, '', 0, 900)");
    }

    // The order response template. Its header also asks for things that have no value there: the
    // line number before any line is open and an unknown name, Foo. The [SISTEMA] line must not
    // reach the file, and the quantity format has a negative part after "|".
    static inline const QString kRespuesta =
        "// respuesta de pedido\r\n[SISTEMA]\r\nno se escribe\r\n[CABECERA]\r\n"
        "UNB+UNOA:2+{BuzonEmisor}+{BuzonReceptor}+{FechaMensaje;yymmdd}:{HoraMensaje;hhnn}'\r\n"
        "UNH+1+ORDRSP:D:96A:UN'\r\nBGM+231+{NumeroRegistro;%.8d}+{SuPedido}'\r\n"
        "DTM+137:<C>FechaPedido;yyyymmdd</C>:102'\r\nNAD+SU+{CodigoProveedor}+{CodigoProveedor;%d}+{NombreCliente}'\r\n"
        "CAB {NumeroLineas} {NumeroLinea} {CodigoMonedaISO} {Foo}\r\n[LINEAS]\r\n"
        "LIN+{NumeroLinea}++{CodigoArticulo}:{UnidadMedida}+{CodigoAlternativo}'\r\n"
        "PRI+AAA:{PrecioLinea;0.00}:{PrecioNetoLinea;0.0000}:{CantidadLinea;0.###|-0.###}'\r\n"
        "[PIE]\r\nCNT+2:{NumeroLineas}'\r\nUNT+{NumeroSegmentos}+1'\r\nUNZ+1+1'";
    // The invoice template, with the line section spelled "[LINEA]" where the order response has
    // "[LINEAS]". Its header takes the number and date of a delivery note, which the writer has to
    // get from the first line of the invoice.
    static inline const QString kFactura =
        "[CABECERA]\r\nUNH+1+INVOIC'\r\nBGM+380+{NumeroFactura}'\r\nDTM+13:{FechaVencimiento;yyyymmdd}'\r\n"
        "RFF+DQ:{NumeroAlbaran}:{FechaAlbaran;yyyymmdd}'\r\n[LINEA]\r\n"
        "LIN+{NumeroLinea}+{NumeroAlbaran}+{CodigoArticulo}:{UnidadMedida}'\r\n"
        "[PIE]\r\nMOA+{BaseImponible;0.00}+{PorcentajeIVA}'\r\nUNT+{NumeroSegmentos}+1'";

    // The folder and what is in it are removed with the fixture, so each test starts with an empty
    // one. Some tests count its files and rely on that.
    QTemporaryDir dir;
};

TEST_P(SalidaEDI, OrderResponseWritesItsLinesInOrderAndLogsTheFile)
{
    ASSERT_EQ(odette->GenerarRespuestaPedidoEDI(1234, Ruta("ORDRSP_1234.EDI"), "RP", "ORDRSP", true), "");
    // The text line and the stored numbers 1, 3, 4 give way to a run of 1, 2, 3, and a line of
    // quantity 0 is kept. The net price is 12.5 less 10 %, 11.2500. In the header the line count
    // is still 0 and names without a value write themselves. The numeric supplier code comes out
    // only through its "%d" pattern. UNT counts the 13 segments from UNH to itself, without UNB.
    EXPECT_EQ(Lineas("ORDRSP_1234.EDI"),
              QStringList({"UNB+UNOA:2++BUZ430+250131:0914'", "UNH+1+ORDRSP:D:96A:UN'", "BGM+231+00001234+PO-77'",
                           "DTM+137:20250130:102'", "NAD+SU++4711+Cañas Norte'", "CAB 0 NumeroLinea EUR Foo",
                           "LIN+1++A:KGM+SU-A'", "PRI+AAA:12.50:11.2500:4'", "LIN+2++B:PCE+'",
                           "PRI+AAA:3.25:3.2500:0'", "LIN+3++C:KGM+'", "PRI+AAA:1.50:1.5000:2'", "CNT+2:3'",
                           "UNT+13+1'", "UNZ+1+1'"}));
    // The raw byte is checked because the helper's decoding would hide a different encoding. The
    // literal is split because "a" is a hexadecimal digit and would be taken into the escape.
    EXPECT_TRUE(Contenido("ORDRSP_1234.EDI").contains("Ca\xF1" "as"));
    EXPECT_EQ(Registros(), 1);
    // Trimmed, as an engine may return a fixed-width column with its blanks.
    EXPECT_EQ(Leer("SELECT TipoDocumento FROM LOGEDI WHERE Id = 1").toString().trimmed(), "Respuesta Pedido");
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM LOGEDI WHERE Id = 1").toInt(), 1234);
    EXPECT_EQ(Leer("SELECT Situacion FROM LOGEDI WHERE Id = 1").toString().trimmed(), "Generado");

    // A customer code that is no number is written as stored, with or without a pattern.
    ASSERT_EQ(odette->GenerarRespuestaPedidoEDI(1235, Ruta("ORDRSP_1235.EDI"), "RP", "ORDRSP", false), "");
    // The last argument was false: no break between segments, only the one that ends the file.
    // Order 1235 has no lines, and its message still gets its header and foot.
    const QByteArray una = Contenido("ORDRSP_1235.EDI");
    EXPECT_TRUE(una.contains("NAD+SU+PRV-X+PRV-X+Otro'"));
    EXPECT_EQ(una.count("\r\n"), 1);
    EXPECT_TRUE(una.endsWith("UNZ+1+1'\r\n"));
    // Each file that is written adds one row, and the ids follow on from the first.
    EXPECT_EQ(Leer("SELECT MAX(Id) FROM LOGEDI").toInt(), 2);
}

// The articles' rows and the customer's specifications of them are read together for a run:
// an order response of nine articles costs no more statements than one of three, and writes each
// article's own codes and units.
TEST_P(SalidaEDI, ArticlesOfARunAreReadTogether)
{
    QStringList articulos, especificaciones, lineas;
    // Nine articles with their own EAN code, customer's code and alternating unit, so that a value
    // taken from another article's row would show. The first three go to order 2001 and the other
    // six to order 2002.
    for (int i = 1; i <= 9; ++i) {
        articulos << QString("('X%1', 'Pieza %1', '%2', '84%1')").arg(i).arg(i % 2 ? "kg" : "UD");
        especificaciones << QString("(430, 'X%1', 'SU-X%1')").arg(i);
        lineas << QString("(%1, %2, 'X%3', 'Pieza', 1, 1, 1, 0)").arg(i <= 3 ? 2001 : 2002).arg(i).arg(i);
    }
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida, CodigoEAN) VALUES " + articulos.join(','));
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES " +
             especificaciones.join(','));
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CodigoMoneda) VALUES "
             "(2001, ?, 430, 'P3', 1), (2002, ?, 430, 'P9', 1)",
             {QDateTime(QDate(2025, 1, 30), QTime(0, 0)), QDateTime(QDate(2025, 1, 30), QTime(0, 0))});
    // Order 2002 also has X4 and X5 twice: a repeated article is read once.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
             "Dto1) VALUES " + lineas.join(',') + ", (2002, 10, 'X4', 'Pieza', 1, 1, 1, 0), "
             "(2002, 11, 'X5', 'Pieza', 1, 1, 1, 0), (2002, 12, 'X6', 'Pieza', 1, 1, 1, 0)");
    Ejecutar("UPDATE CFGEDI SET Instrucciones = ? WHERE Codigo = 'RP'",
             {QString("[CABECERA]\r\nUNH+1'\r\n[LINEA]\r\nLIN+{NumeroLinea}+{CodigoArticulo}:{UnidadMedida}+"
                      "{CodigoAlternativo}+{CodigoEAN}'\r\n[PIE]\r\nUNT+{NumeroSegmentos}'")});
    // Statements the company connection runs during one whole generation, from reading the order
    // to logging the file.
    const auto sentencias = [&](int pedido) {
        const qint64 antes = Empresa().StatementCount();
        EXPECT_EQ(odette->GenerarRespuestaPedidoEDI(pedido, Ruta(QString("R%1.EDI").arg(pedido)), "RP", "ORDRSP", true),
                  "");
        return Empresa().StatementCount() - antes;
    };
    // (The first run of the test's session also finds its log table empty.)
    const qint64 tres = sentencias(2001), nueve = sentencias(2002);
    // Less or equal, and not a fixed number, leaves the writer free to change its queries as long
    // as their count does not grow with the lines. One look-up per line or per article would make
    // the second order dearer.
    EXPECT_LE(nueve, tres);
    EXPECT_EQ(Lineas("R2001.EDI"), QStringList({"UNH+1'", "LIN+1+X1:KGM+SU-X1+841'", "LIN+2+X2:PCE+SU-X2+842'",
                                                "LIN+3+X3:KGM+SU-X3+843'", "UNT+4'"}));
    const QStringList nuevas = Lineas("R2002.EDI");
    // Nine lines with a header and a foot. The size is asserted because the entries are then read
    // by index.
    ASSERT_EQ(nuevas.size(), 11);
    EXPECT_EQ(nuevas[1], "LIN+1+X4:PCE+SU-X4+844'");
    EXPECT_EQ(nuevas[6], "LIN+6+X9:KGM+SU-X9+849'");
    EXPECT_EQ(nuevas[9], "LIN+9+X6:PCE+SU-X6+846'");
}

TEST_P(SalidaEDI, InvoiceOverTwoDeliveryNotes)
{
    Factura900();
    ASSERT_EQ(odette->GenerarFacturaEDI(900, Ruta("INVOIC_900.EDI"), "FA", "INVOIC", true), "");
    // With no receivables the due date is the invoice's own date, 10 February. RFF takes note 50,
    // the note of the first line, and the tax rate is the first of the invoice's two. Seven lines
    // stand before UNT, which prints 7.
    EXPECT_EQ(Lineas("INVOIC_900.EDI"),
              QStringList({"UNH+1+INVOIC'", "BGM+380+900'", "DTM+13:20250210'", "RFF+DQ:50:20250201'",
                           "LIN+1+50+A:KGM'", "LIN+2+51+B:PCE'", "MOA+150.50+21'", "UNT+7+1'"}));
    EXPECT_EQ(Leer("SELECT TipoDocumento FROM LOGEDI").toString().trimmed(), "Factura");

    // The first due date of its receivables when it has some; a deleted first delivery note
    // leaves the message without its header, and its lines out.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento) VALUES (2025, 900, 1, ?), "
             "(2025, 900, 2, ?)",
             {QDateTime(QDate(2025, 4, 10), QTime(0, 0)), QDateTime(QDate(2025, 3, 10), QTime(0, 0))});
    // The header section is filled from the first line's note, and note 50 belonged to it. The
    // remaining line is numbered 1 again.
    Ejecutar("DELETE FROM ALBARAN WHERE NumeroAlbaran = 50");
    ASSERT_EQ(odette->GenerarFacturaEDI(900, Ruta("INVOIC_900b.EDI"), "FA", "INVOIC", true), "");
    EXPECT_EQ(Lineas("INVOIC_900b.EDI"), QStringList({"LIN+1+51+B:PCE'", "MOA+150.50+21'", "UNT+2+1'"}));
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (50, ?, 430)",
             {QDateTime(QDate(2025, 2, 1), QTime(0, 0))});
    ASSERT_EQ(odette->GenerarFacturaEDI(900, Ruta("INVOIC_900c.EDI"), "FA", "INVOIC", true), "");
    // The earliest date wins and not the lowest order number: receipt 2 falls due in March and
    // receipt 1 in April.
    EXPECT_EQ(Lineas("INVOIC_900c.EDI").value(2), "DTM+13:20250310'");
}

// One pattern line in the header, the lines and the foot: a field of the lines is its name
// before the lines are open, the line's value in each line and the last line's in the foot.
TEST_P(SalidaEDI, ALineInEverySectionIsWrittenByWhereItStands)
{
    Factura900();
    // The same text in three places, with two fields of the line, the running count of lines and a
    // field of the invoice, so that any difference between the outputs comes from the section
    // alone.
    const QString linea = "X+{NumeroLinea}+{CodigoArticulo}+{NumeroLineas}+{NumeroFactura}'";
    Ejecutar("UPDATE CFGEDI SET Instrucciones = ? WHERE Codigo = 'FA'",
             {QString("[CABECERA]\r\n%1\r\n[LINEA]\r\n%1\r\n[PIE]\r\n%1").arg(linea)});
    ASSERT_EQ(odette->GenerarFacturaEDI(900, Ruta("INVOIC_X.EDI"), "FA", "INVOIC", true), "");
    // NumeroLineas counts the lines opened so far and is no total known in advance: 0 in the
    // header, 1 in the first line, and 2 from the second line to the foot.
    EXPECT_EQ(Lineas("INVOIC_X.EDI"), QStringList({"X+NumeroLinea+CodigoArticulo+0+900'", "X+1+A+1+900'",
                                                   "X+2+B+2+900'", "X+2+B+2+900'"}));
}

// Every field an invoice takes from the line's article: its units (the alternative one when the
// company sells by it), its EAN code and its net mass.
TEST_P(SalidaEDI, InvoiceWritesTheArticleFieldsFromItsRow)
{
    Factura900();
    // With 'SI' the alternative sales unit is preferred. B has one, 'KG', and turns from PCE to
    // KGM; A has none and falls back on its own unit.
    Ejecutar("UPDATE PARAGENE SET CantidadUdAltVenta = 'SI'");
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 3 WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaVenta = 'KG' WHERE Codigo = 'B'");
    Ejecutar("UPDATE CFGEDI SET Instrucciones = ? WHERE Codigo = 'FA'",
             {QString("[LINEA]\r\nLIN+{CodigoArticulo}+{UnidadMedida}+{CodigoEAN}+{PesoNetoArticulo;0.00}'")});
    ASSERT_EQ(odette->GenerarFacturaEDI(900, Ruta("INVOIC_A.EDI"), "FA", "INVOIC", true), "");
    EXPECT_EQ(Lineas("INVOIC_A.EDI"), QStringList({"LIN+A+KGM+8410001+3.00'", "LIN+B+KGM+8410002+0.00'"}));
}

// The article's net mass is written from its number through the field's picture, its decimal
// point kept as a decimal point whatever the mass.
TEST_P(SalidaEDI, TheArticleNetMassIsWrittenFromItsNumber)
{
    Factura900();
    Ejecutar("UPDATE CFGEDI SET Instrucciones = ? WHERE Codigo = 'FA'",
             {QString("[LINEA]\r\nMEA+{CodigoArticulo}+{PesoNetoArticulo;0.000}'")});
    // Masses chosen to show a lost or misread point: fractions of one and three decimals, a value
    // above a thousand that must get no separator, a whole number and zero.
    const struct {
        double masa;
        const char* escrita;
    } casos[] = {{2.5, "2.500"}, {0.125, "0.125"}, {1234.5, "1234.500"}, {12, "12.000"}, {0, "0.000"}};
    for (const auto& c : casos) {
        Ejecutar("UPDATE ARTICULO SET MasaNeta = ? WHERE Codigo = 'A'", {c.masa});
        // Each round writes to the same path, so an existing file has to be replaced by the new
        // message.
        ASSERT_EQ(odette->GenerarFacturaEDI(900, Ruta("INVOIC_M.EDI"), "FA", "INVOIC", true), "") << c.masa;
        // Article A is on the first line, since note 50 goes before note 51.
        EXPECT_EQ(Lineas("INVOIC_M.EDI").value(0), QString("MEA+A+%1'").arg(c.escrita)) << c.masa;
    }
}

// A writer's row answers a name as the map of its columns did: as written, else in any case
// (the name sorting first among those alike), of a name given twice the last column's value,
// and the column sorting first as the first; a row of another answer has its own names.
TEST_P(SalidaEDI, ARowAnswersItsNamesAsItsMapDid)
{
    Factura900();
    // Names that clash on purpose. "Numero" is given twice, so SuPedido, the later one, answers
    // for it; "numero" is another name and gives the customer. "NUMERO" matches neither exactly
    // and takes "Numero", as capitals sort before small letters. SuPedido was renamed, so that
    // name finds nothing.
    const QString sql = "SELECT NumeroAlbaran AS Numero, Fecha, CodigoCliente AS numero, SuPedido AS Numero, "
                        "NumeroAlbaran + 1 AS Zeta FROM ALBARAN WHERE NumeroAlbaran >= ? ORDER BY NumeroAlbaran";
    // The map of the columns is the reference: the same query is read both ways and compared name
    // by name.
    const QList<QVariantMap> mapas = TodasFilasDocumentoVenta(Empresa(), sql, {50});
    const QList<TFilaSalidaEDI> filas = FilasSalidaEDI(Empresa(), sql, {50});
    ASSERT_EQ(filas.size(), 2);
    ASSERT_EQ(mapas.size(), 2);
    const QStringList nombres = {"Numero", "numero", "NUMERO", "Fecha", "FECHA", "zeta", "Zeta", "SuPedido", "Nada", ""};
    for (int i = 0; i < 2; ++i) {
        for (const QString& n : nombres)
            EXPECT_EQ(filas[i].Valor(n), CampoDocumentoVenta(mapas[i], n)) << i << " " << qPrintable(n);
        // The first by name and not by position in the query: "Fecha" sorts before "Numero", so
        // the date answers although it is the second column.
        EXPECT_EQ(filas[i].Primero(), mapas[i].constBegin().value());
        EXPECT_EQ(filas[i].Mapa(), mapas[i]);
    }
    const TFilaSalidaEDI otra = FilaSalidaEDI(Empresa(), "SELECT SuPedido FROM ALBARAN WHERE NumeroAlbaran = ?", {51});
    EXPECT_EQ(otra.Valor("suPEDIDO").toString().trimmed(), "S51");
    // The date was a column of the earlier query but is none of this one, so the name must give an
    // invalid value and not one left from other rows.
    EXPECT_FALSE(otra.Valor("Fecha").isValid());
    // A query that finds no row gives an empty row, which can still be asked for any name.
    const TFilaSalidaEDI ninguna = FilaSalidaEDI(Empresa(), "SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?", {7});
    EXPECT_TRUE(ninguna.isEmpty());
    EXPECT_FALSE(ninguna.Valor("NumeroAlbaran").isValid());
}

// The delivery notes of an invoice's lines are read together: five cost no more statements
// than two, and each line still speaks of its own.
TEST_P(SalidaEDI, TheDeliveryNotesOfAnInvoiceAreReadTogether)
{
    Factura900();
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, BaseImponible1, PorcentajeIVA1) "
             "VALUES (901, ?, 430, 10, 21)",
             {QDateTime(QDate(2025, 2, 10), QTime(0, 0))});
    QStringList lineas;
    // Five notes of one line each, all of article A, dated 1 to 5 March. Only the notes differ, so
    // extra statements could come from nothing else.
    for (int n = 60; n <= 64; ++n) {
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (?, ?, 430)",
                 {n, QDateTime(QDate(2025, 3, n - 59), QTime(0, 0))});
        lineas << QString("(%1, 1, 'A', 1, 901)").arg(n);
    }
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroFactura) VALUES " +
             lineas.join(','));
    // The cost of generating one invoice. The export itself is checked inside, as a run that
    // failed early would look cheap.
    const auto sentencias = [&](int factura) {
        const qint64 antes = Empresa().StatementCount();
        EXPECT_EQ(odette->GenerarFacturaEDI(factura, Ruta(QString("F%1.EDI").arg(factura)), "FA", "INVOIC", true), "");
        return Empresa().StatementCount() - antes;
    };
    const qint64 dos = sentencias(900), cinco = sentencias(901);
    EXPECT_LE(cinco, dos);
    // The header takes the first note, 60, with its date, and each line names its own. Ten lines
    // stand before UNT.
    EXPECT_EQ(Lineas("F901.EDI"),
              QStringList({"UNH+1+INVOIC'", "BGM+380+901'", "DTM+13:20250210'", "RFF+DQ:60:20250301'",
                           "LIN+1+60+A:KGM'", "LIN+2+61+A:KGM'", "LIN+3+62+A:KGM'", "LIN+4+63+A:KGM'",
                           "LIN+5+64+A:KGM'", "MOA+10.00+21'", "UNT+10+1'"}));
}

TEST_P(SalidaEDI, AFailedRunLeavesNoFileAndNoRow)
{
    Factura900();
    // Three templates that fail while a field is being expanded: a text pattern on a number, a
    // look-up in a table this fixture lacks, and a number pattern on a supplier code that may hold
    // letters.
    Ejecutar("INSERT INTO CFGEDI (Codigo, Instrucciones) VALUES ('MAL', ?), ('TR', ?), ('PV', ?)",
             {"[CABECERA]\r\nBGM+{NumeroRegistro;%s}'", "[CABECERA]\r\nTDT+{NombreTransportista}'",
              "[CABECERA]\r\nNAD+{CodigoProveedor;%d}'"});
    // Customer 431 has the code 'PRV-X'. This invoice writer refuses it under "%d", whereas the
    // order response wrote it as stored.
    Ejecutar("UPDATE FACTURA SET CodigoCliente = 431");
    struct Caso {
        // Held as a function so that each message is generated inside the loop and not while the
        // table is being built.
        std::function<QString()> Escribir;
        QString Error;
    };
    const QString f = Ruta("X.EDI");
    const Caso casos[] = {
        {[&] { return odette->GenerarRespuestaPedidoEDI(999, f, "RP", "ORDRSP", true); },
         "Error: No se ha encontrado el pedido"},
        {[&] { return odette->GenerarFacturaEDI(999, f, "FA", "INVOIC", true); }, "Error: No se ha encontrado la factura"},
        {[&] { return odette->GenerarRespuestaPedidoEDI(1234, f, "NOPE", "ORDRSP", true); },
         "Error: No existe la configuración EDI NOPE"},
        {[&] { return odette->GenerarRespuestaPedidoEDI(1234, f, "MAL", "ORDRSP", true); },
         "Error: Format '%s' invalid or incompatible with argument"},
        {[&] { return odette->GenerarFacturaEDI(900, f, "PV", "INVOIC", true); },
         "Error: 'PRV-X' is not a valid integer value"},
        {[&] { return odette->GenerarRespuestaPedidoEDI(1234, Ruta("no/existe/X.EDI"), "RP", "ORDRSP", true); },
         kErrorGrabarMensajeEDI},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.Escribir(), c.Error);
    // A look-up that fails (no carrier table here) ends the run with its reason, never in the file.
    const QString transportista = odette->GenerarRespuestaPedidoEDI(1234, f, "TR", "ORDRSP", true);
    // Only the prefix is compared, as the rest is the engine's own wording and changes from one to
    // the other.
    EXPECT_TRUE(transportista.startsWith("Error: ")) << qPrintable(transportista);
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_EQ(Registros(), 0);
    // Hidden files are listed too, so that a temporary file left behind by a failed run would be
    // found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_P(SalidaEDI, AFaultAtAnySaveStepLeavesNeitherFileNorRow)
{
    const QString f = Ruta("ORDRSP_1234.EDI");
    // The three steps of saving, each broken in turn: the file, the LOGEDI row and the renaming to
    // the final name. A fault at the last one comes when the row has been handled, so the row must
    // be undone along with the file.
    for (const char* paso : {"archivo", "registro", "renombrado"}) {
        // PasoGuardadoEDI gives a hook that the save calls with the name of each step. Throwing
        // from it stands for a disk or database error at that point.
        PasoGuardadoEDI() = [&](const char* p) {
            if (qstrcmp(p, paso) == 0)
                throw std::runtime_error("fallo simulado");
        };
        EXPECT_EQ(odette->GenerarRespuestaPedidoEDI(1234, f, "RP", "ORDRSP", true), kErrorGrabarMensajeEDI) << paso;
        EXPECT_FALSE(QFile::exists(f)) << paso;
        EXPECT_EQ(Registros(), 0) << paso;
    }
    // The hook outlives the loop and holds a reference to its variable, so it must be cleared
    // before anything else is saved.
    PasoGuardadoEDI() = {};
    // A table that refuses the row keeps the file out as well.
    Ejecutar("DROP TABLE LOGEDI");
    // The rows cannot be counted here, as the table is gone; the error and the folder are what is
    // left to check.
    EXPECT_EQ(odette->GenerarRespuestaPedidoEDI(1234, f, "RP", "ORDRSP", true), kErrorGrabarMensajeEDI);
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(ExportacionEDI, ProposedNamesAndOneFilePerDocument)
{
    const QDateTime ahora(QDate(2025, 1, 31), QTime(9, 14, 5));
    // Backslashes become slashes, and a folder typed with or without its last separator gives the
    // same path.
    EXPECT_EQ(TMDOdette::NombreFicheroEDIPropuesto("C:\\EDI\\ORDRSP", "ORDRSP", "1234", "A48000001", ahora),
              "C:/EDI/ORDRSP/ORDRSP_1234_A48000001_202501310914.EDI");
    EXPECT_EQ(TMDOdette::NombreFicheroEDIPropuesto("C:\\EDI\\ORDRSP\\", "ORDRSP", "1234", "A48000001", ahora),
              "C:/EDI/ORDRSP/ORDRSP_1234_A48000001_202501310914.EDI");
    // An empty tax number drops out together with its underscore.
    EXPECT_EQ(TMDOdette::NombreFicheroEDIPropuesto("/srv/edi/", "ORDRSP", "57", "", ahora),
              "/srv/edi/ORDRSP_57_202501310914.EDI");
    // The number goes in before the extension, or at the end when there is none, and only if the
    // run covers several documents. For a single one the typed name stays untouched.
    EXPECT_EQ(TMDOdette::FicheroDeDocumentoEDI("/srv/edi/MIO.EDI", 5, true), "/srv/edi/MIO_5.EDI");
    EXPECT_EQ(TMDOdette::FicheroDeDocumentoEDI("/srv/edi/MIO.EDI", 5, false), "/srv/edi/MIO.EDI");
    EXPECT_EQ(TMDOdette::FicheroDeDocumentoEDI("/srv/edi/MIO", 5, true), "/srv/edi/MIO_5");
    // The despatch advice's: the hours and minutes of the arrival time as typed.
    for (const char* carpeta : {"C:\\EDI\\Salida", "C:\\EDI\\Salida\\"})
        EXPECT_EQ(TMDOdette::NombreFicheroDespachoEDI(carpeta, "DESADV", "4711", QDate(2024, 3, 5), "9:07:00"),
                  "C:/EDI/Salida/DESADV_4711_20240305907.EDI");
    // An empty folder gives a bare file name. The time loses its colon but gets no leading zero,
    // so "9:07:00" ends as 907 and "17:30" as 1730.
    EXPECT_EQ(TMDOdette::NombreFicheroDespachoEDI("", "VDA 4913", "8", QDate(2024, 3, 5), "17:30"),
              "VDA 4913_8_202403051730.EDI");
}

// Each order of the selection gets its own file and LOGEDI row; a second run finds them in the
// folder and writes nothing.
TEST_P(SalidaEDI, OrderResponseExportWritesOneFilePerOrderAndSkipsTheGenerated)
{
    // 1236 falls inside the selection and 1237 is out by its date of 2026. Order 1235 of the
    // fixture is out as well, being of customer 431, so two orders are left.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CodigoMoneda) "
             "VALUES (1236, ?, 430, 'PO-79', 1), (1237, ?, 430, 'PO-80', 1)",
             {QDateTime(QDate(2025, 1, 31), QTime(0, 0)), QDateTime(QDate(2026, 1, 2), QTime(0, 0))});
    Ejecutar("DELETE FROM PARAODET");
    Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionORDRSP) VALUES (1, ?)", {dir.path()});
    // The parameters have to be read again after their row changes, or the export would go on
    // without the new folder.
    odette->RefrescarParametros();
    TSeleccionRespuestasEDI s;
    s.CodigoCliente = 430;
    s.DesdeFecha = QDate(2025, 1, 1);
    s.HastaFecha = QDate(2025, 12, 31);
    s.CodigoCfgEDI = "RP";
    const auto hechos = odette->ExportarRespuestasPedidoEDI(s);
    ASSERT_EQ(hechos.size(), 2);
    EXPECT_EQ(hechos[0].Numero, 1234);
    EXPECT_EQ(hechos[1].Numero, 1236);
    for (const auto& h : hechos) {
        EXPECT_EQ(h.Resultado, "");
        // The name is built from the order, the customer's tax number and the fixed clock.
        EXPECT_EQ(QFileInfo(h.Fichero).fileName(), QString("ORDRSP_%1_A48000001_202501310914.EDI").arg(h.Numero));
    }
    EXPECT_TRUE(Contenido(QFileInfo(hechos[1].Fichero).fileName()).contains("BGM+231+00001236+PO-79'"));
    EXPECT_EQ(Registros(), 2);
    const auto otra = odette->ExportarRespuestasPedidoEDI(s);
    // An order already generated still appears in the result, marked as such, so the caller can
    // tell the user about it.
    ASSERT_EQ(otra.size(), 2);
    EXPECT_TRUE(otra[0].YaGenerado && otra[1].YaGenerado);
    EXPECT_EQ(Registros(), 2);
    // A typed name over one order is kept as it is.
    s.DesdeRegistro = s.HastaRegistro = 1236;
    s.NombreFichero = Ruta("sub/ELEGIDO.EDI");
    // The folder is made first because the writer does not create it: a path through a missing
    // folder ends in the saving error.
    QDir(dir.path()).mkpath("sub");
    Ejecutar("DELETE FROM PARAODET");
    odette->RefrescarParametros();
    const auto una = odette->ExportarRespuestasPedidoEDI(s);
    ASSERT_EQ(una.size(), 1);
    EXPECT_EQ(una[0].Fichero, Ruta("sub/ELEGIDO.EDI"));
    EXPECT_TRUE(QFile::exists(Ruta("sub/ELEGIDO.EDI")));
}

// An invoice message nobody here wrote (reference/SOURCES.md), rebuilt from an invoice of ours
// by a template in its layout (literals where our columns cannot hold its values): the same
// segments, the message count of UNT from the counter.
TEST_P(SalidaEDI, ReferenceInvoiceIsWrittenSegmentForSegment)
{
    // The date and time of the reference's UNB segment, in place of the fixture's clock.
    odette->RelojEDI = [] { return QDateTime(QDate(1999, 10, 6), QTime(19, 2)); };
    Ejecutar("DELETE FROM PARAODET");
    Ejecutar("INSERT INTO PARAODET (IdRegistro, NumeroBuzonPVA) VALUES (1, '01010000253001')");
    odette->RefrescarParametros();
    Ejecutar("UPDATE PARAGENE SET CIF = '123844750'");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, CIF, CodigoProveedor, CadenaConexionEDI) VALUES "
             "(500, 'Vauxhall', 'VAUXHALL MOTORS LTD', '382324067', '2002993', 'NumeroBuzonPVA=O0013000093SCHA-Z59')");
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (500, 'B', '090346642')");
    // The delivery address is reached through the note, whose CodigoDireccionEnvio is 'ST', and
    // supplies the mailbox of the NAD+ST segment.
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, PuntoOperacional) VALUES "
             "(500, 'Envio', 'ST', '023')");
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoMoneda, BaseImponible1) "
             "VALUES (26, ?, 500, 1, 1960.29)",
             {QDateTime(QDate(1999, 10, 6), QTime(0, 0))});
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento) VALUES (1999, 26, 1, ?)",
             {QDateTime(QDate(1999, 10, 31), QTime(0, 0))});
    // The customer's order number is found through the delivery line, which names order 77; the
    // note itself is inserted without one.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CodigoMoneda) "
             "VALUES (77, ?, 500, 'X18V00003', 1)",
             {QDateTime(QDate(1999, 9, 1), QTime(0, 0))});
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoDireccionEnvio) VALUES (165480, ?, 500, 'ST')",
             {QDateTime(QDate(1999, 9, 28), QTime(0, 0))});
    // The price is per hundred pieces, as the template's literal "NTP:100" says: 54 at 3630.1724
    // per 100 make 1960.29, the amount of the line and the base of the invoice.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Precio, Importe, NumeroRegistro, "
             "NumeroFactura) VALUES (165480, 1, 'B', 54, 3630.1724, 1960.29, 77, 26)");
    const QString plantilla =
        "// INVOIC D97A\r\n[CABECERA]\r\n"
        "UNB+UNOA:1+{BuzonEmisor}+{BuzonReceptor}+{FechaMensaje;yymmdd}:{HoraMensaje;hhnn}+PAYO0012101221'\r\n"
        "UNH+1+INVOIC:D:97A:UN'\r\nBGM+381+1060113800026+9'\r\nDTM+137:{FechaFactura;yyyymmddhhnn}:102'\r\n"
        "NAD+BT+{RazonSocialCliente}::91'\r\nRFF+VA:{CIFCliente}'\r\nNAD+SU+{CodigoProveedor}::92'\r\n"
        "RFF+VA:{CIFProveedor}'\r\nCUX+2:{AbreviaturaMoneda}'\r\nPAT+1'\r\nDTM+140:{FechaVencimiento;yyyymmdd}:102'\r\n"
        "[LINEAS]\r\nLIN+++{CodigoAlternativo}:IN'\r\nQTY+12:{CantidadLinea;0}:{UnidadMedida}'\r\n"
        "MOA+203:{ImporteLinea;0.00}'\r\nPRI+AAA:{PrecioLinea;0.0000}::NTP:100:C62'\r\nRFF+SI:{NumeroAlbaran}'\r\n"
        "DTM+11:{FechaAlbaran;yyyymmddhhnn}:102'\r\nRFF+ON:{SuPedido}'\r\nRFF+TN:AB1'\r\nTAX+7+VAT+++:::0'\r\n"
        "NAD+ST+{BuzonEnvio}::92'\r\n[PIE]\r\nUNS+S'\r\nMOA+77:{BaseImponible;0.00}'\r\nTAX+7+VAT'\r\n"
        "UNT+{NumeroSegmentos}+1'\r\nUNZ+1+PAYO0012101221'";
    Ejecutar("INSERT INTO CFGEDI (Codigo, Instrucciones) VALUES ('PY', ?)", {plantilla});
    ASSERT_EQ(odette->GenerarFacturaEDI(26, Ruta("INVOIC_26.EDI"), "PY", "INVOIC", true), "");
    QFile referencia(QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/messages/reference/pydifact_invoic_d97a.edi"));
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    // Breaks at the end of the reference would give empty entries, which are removed so that only
    // segments are compared.
    QStringList esperadas = QString::fromLatin1(referencia.readAll()).split('\n');
    esperadas.removeAll(QString());
    // UNB, the message from UNH to UNT and UNZ: of the 26 segments 24 belong to the message, the
    // number UNT has to carry. The check also guards against a reference cut short.
    EXPECT_EQ(esperadas.size(), 26);
    EXPECT_EQ(Lineas("INVOIC_26.EDI"), esperadas);

    // The invoice export writes the same from the template in its own terms: its line section
    // is "[LINEA]", and a numeric supplier code is written through a pattern.
    QString propia = plantilla;
    propia.replace("[LINEAS]", "[LINEA]").replace("{CodigoProveedor}", "{CodigoProveedor;%d}");
    Ejecutar("INSERT INTO CFGEDI (Codigo, Instrucciones) VALUES ('PV2', ?)", {propia});
    // The second writer must give the same bytes from a template that differs in two points only,
    // so the same expected lines serve for both.
    ASSERT_EQ(odette->GenerarMensajeFacturaEDI(26, Ruta("INVOIC_26b.EDI"), "PV2", true), "");
    EXPECT_EQ(Lineas("INVOIC_26b.EDI"), esperadas);

    // An outside EDIFACT reader (Debian's Business::Edifact::Interchange) finds one INVOIC in it.
    const TResultadoHerramienta leido = EjecutarHerramienta(
        "perl", {"-MBusiness::Edifact::Interchange", "-e",
                 "my $e = Business::Edifact::Interchange->new; $e->parse_file($ARGV[0]); my $m = $e->messages;"
                 "print scalar(@$m), ' ', $m->[0]->type;",
                 Ruta("INVOIC_26b.EDI")});
    // The exit code is checked besides the output, so a missing module or a parse error is told
    // apart from a wrong message type.
    EXPECT_EQ(leido.Codigo, 0);
    EXPECT_EQ(leido.Salida, "1 INVOIC");
}

// The invoice export's writer: its own line amounts and supplier code, "[SISTEMA]" counted but
// not written, no "[LINEAS]" section, no LOGEDI row; an invoice without due dates is an
// error of its own when the template asks for one.
TEST_P(SalidaEDI, InvoiceExportVocabularyAndCounting)
{
    Factura900();
    // Two units at 10 less 10 % make 18: the tax is 21 % of 18, 3.78, the net price 9.00 and the
    // discount amount 2.00.
    Ejecutar("UPDATE LALBARAN SET Precio = 10, Importe = 18, Dto1 = 10, PorcentajeIVA = 21 WHERE NumeroAlbaran = 50");
    // A line with an amount of 0: the tax and the discount amount are 0.00 and the price stays at
    // 3.25, although the discount of 5 is still written as its percentage.
    Ejecutar("UPDATE LALBARAN SET Precio = 3.25, Importe = 0, Dto1 = 5, PorcentajeIVA = 21 WHERE NumeroAlbaran = 51");
    const QString plantilla =
        "[SISTEMA]\r\nUNB uno\r\nUNB dos\r\n[CABECERA]\r\nUNH+{Foo}+{CodigoProveedor}+{CodigoProveedor;%.6d}'\r\n"
        "[LINEAS]\r\nRFF+{NumeroAlbaran}'\r\n[LINEA]\r\n"
        "LIN+{NumeroLinea}+{CodigoArticulo}:{UnidadMedida}+{ImporteIVALinea;0.00}+{PrecioNetoLinea;0.00}+"
        "{ImporteDtoLinea;0.00}+{PorcentajeIVALinea;0}+{DtoLinea;0}'\r\n[PIE]\r\nUNT+{NumeroSegmentos}+1'";
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, Instrucciones) VALUES ('FV', 'INVOIC', ?), ('FW', 'INVOIC', ?)",
             {plantilla, "[CABECERA]\r\nDTM+{FechaVencimiento;yyyymmdd}'"});
    ASSERT_EQ(odette->GenerarMensajeFacturaEDI(900, Ruta("F.EDI"), "FV", true), "");
    // "[LINEAS]" opens no section for this writer, so its RFF line stays in the header and is
    // written once, with the first note. UNT prints 6: the two system lines and the four lines
    // before it. The supplier code shows only where it has a pattern, filled to six digits.
    EXPECT_EQ(Lineas("F.EDI"), QStringList({"UNH+Foo++004711'", "RFF+50'", "LIN+1+A:KGM+3.78+9.00+2.00+21+10'",
                                            "LIN+2+B:PCE+0.00+3.25+0.00+21+5'", "UNT+6+1'"}));
    EXPECT_EQ(Registros(), 0);
    // The same template without its two system lines counts two segments fewer.
    QString sinSistema = plantilla;
    sinSistema.remove("[SISTEMA]\r\nUNB uno\r\nUNB dos\r\n");
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, Instrucciones) VALUES ('FS', 'INVOIC', ?)", {sinSistema});
    ASSERT_EQ(odette->GenerarMensajeFacturaEDI(900, Ruta("S.EDI"), "FS", true), "");
    EXPECT_EQ(Lineas("S.EDI").value(4), "UNT+4+1'");
    // A supplier code that is no number, or does not fit its pattern, is written as stored.
    Ejecutar("UPDATE CLIENTE SET CodigoProveedor = 'PRV-9' WHERE Codigo = 430");
    ASSERT_EQ(odette->GenerarMensajeFacturaEDI(900, Ruta("G.EDI"), "FV", true), "");
    // Both placeholders give the stored text, so a code with letters does not stop this writer as
    // it stops the other one.
    EXPECT_EQ(Lineas("G.EDI").value(0), "UNH+Foo+PRV-9+PRV-9'");

    // The other invoice writer falls back on the invoice date here. This one needs a receivable,
    // but only when the template names the due date: "FV" ran without any.
    EXPECT_EQ(odette->GenerarMensajeFacturaEDI(900, Ruta("H.EDI"), "FW", true),
              "Error: la factura 900 no tiene vencimientos");
    EXPECT_FALSE(QFile::exists(Ruta("H.EDI")));
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento) VALUES (2025, 900, 1, ?)",
             {QDateTime(QDate(2025, 3, 10), QTime(0, 0))});
    ASSERT_EQ(odette->GenerarMensajeFacturaEDI(900, Ruta("H.EDI"), "FW", true), "");
    EXPECT_EQ(Lineas("H.EDI"), QStringList({"DTM+20250310'"}));
}

// Each invoice of the range gets its own file and no LOGEDI row; the second run finds both; an
// invoice the writer refuses is reported and the next one is written.
TEST_P(SalidaEDI, InvoiceExportWritesOneFilePerInvoice)
{
    Factura900();
    // 901 and 902 are bare invoices, and only 901 gets a receivable below, so 902 is the one the
    // writer refuses. It is the last of the range.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente) VALUES (901, ?, 430), (902, ?, 430)",
             {QDateTime(QDate(2025, 2, 11), QTime(0, 0)), QDateTime(QDate(2025, 2, 12), QTime(0, 0))});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroFactura) VALUES "
             "(51, 3, 'C', 1, 901), (51, 4, 'A', 1, 902)");
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento) VALUES (2025, 900, 1, ?), "
             "(2025, 901, 1, ?)",
             {QDateTime(QDate(2025, 3, 10), QTime(0, 0)), QDateTime(QDate(2025, 3, 11), QTime(0, 0))});
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, Instrucciones) VALUES ('FV', 'INVOIC', ?)",
             {"[CABECERA]\r\nBGM+{NumeroFactura}+{FechaVencimiento;yyyymmdd}'\r\n[LINEA]\r\nLIN+{CodigoArticulo}'"});
    Ejecutar("DELETE FROM PARAODET");
    Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionINVOIC) VALUES (1, ?)", {dir.path()});
    odette->RefrescarParametros();
    TSeleccionFacturasEDI s;
    s.CodigoCliente = 430;
    s.DesdeFecha = QDate(2025, 1, 1);
    s.HastaFecha = QDate(2025, 12, 31);
    s.CodigoCfgEDI = "FV";
    QList<int> avisados;
    // The notice is called with the number of each document as the run reaches it, the refused one
    // included.
    odette->AvisoDocumentoEDI = [&](int n) { avisados << n; };
    const auto hechos = odette->ExportarFacturasEDI(s);
    ASSERT_EQ(hechos.size(), 3);
    EXPECT_EQ(avisados, QList<int>({900, 901, 902}));
    for (const auto& h : hechos)
        EXPECT_EQ(QFileInfo(h.Fichero).fileName(), QString("INVOIC_%1_A48000001_202501310914.EDI").arg(h.Numero));
    EXPECT_EQ(hechos[0].Resultado, "");
    EXPECT_EQ(hechos[1].Resultado, "");
    EXPECT_EQ(hechos[2].Resultado, "Error: la factura 902 no tiene vencimientos");
    // The lines of 901 and 902 are on note 51 too, so this shows that lines are chosen by invoice
    // and not by note.
    EXPECT_EQ(Lineas(QFileInfo(hechos[0].Fichero).fileName()),
              QStringList({"BGM+900+20250310'", "LIN+A'", "LIN+B'"}));
    EXPECT_EQ(Lineas(QFileInfo(hechos[1].Fichero).fileName()), QStringList({"BGM+901+20250311'", "LIN+C'"}));
    EXPECT_FALSE(QFile::exists(hechos[2].Fichero));
    EXPECT_EQ(Registros(), 0);
    const auto otra = odette->ExportarFacturasEDI(s);
    ASSERT_EQ(otra.size(), 3);
    EXPECT_TRUE(otra[0].YaGenerado && otra[1].YaGenerado);
    // The refused invoice left no file, so the second run does not take it as generated.
    EXPECT_FALSE(otra[2].YaGenerado);
}

// Adds to the outgoing fixture the packages, carriers and packing list that a despatch advice
// reads. Note 4711 has packing rows and note 4712 only its own lines, so the same article can be
// followed through both sources.
class DespachoSalidaEDI : public SalidaEDI
{
protected:
    void SetUp() override
    {
        SalidaEDI::SetUp();
        // The parent's SetUp may have returned early for a skip or a failure, and its return does
        // not stop this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPACKING", "ENVASE", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, TipoEnvase) VALUES ('CAJA', 'Caja', 'CT'), "
                 "('PAL', 'Palet', 'PX')");
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, SuPedido) VALUES (4711, ?, 430, 'S1'), "
                 "(4712, ?, 430, 'S2')",
                 {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 5), QTime(0, 0))});
        // Note 4712 splits article A into two lines, 10 in 2 packages and 15 in 3, with the same
        // total of 25 as the single line of 4711. Its third line has no article.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroBultos, NumeroLote) "
                 "VALUES (4711, 1, 'A', 25, 3, 'L1'), (4712, 1, 'A', 10, 2, ''), (4712, 2, 'A', 15, 3, ''), "
                 "(4712, 3, '', 0, 0, '')");
        // Two packages of A in pallet 7, one in pallet 8.
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvaseContenedor, NumeroEnvase, "
                 "Cantidad, CodigoEnvase, CodigoEnvaseContenedor, NumeroEtiquetaEnvase, NumeroEtiquetaContenedor) VALUES "
                 "(4711, 1, 1, 7, 1, 10, 'CAJA', 'PAL', 'E1', 'P7'), (4711, 2, 1, 7, 2, 10.6, 'CAJA', 'PAL', 'E2', 'P7'), "
                 "(4711, 3, 1, 8, 3, 5, 'CAJA', 'PAL', 'E3', 'P8')");
    }
    // Stores the template, generates the advice and returns its lines. The code 'DS' is replaced
    // on each call, so a test can try several templates. The caller may pass its own tables to
    // look at what the writer accumulated; otherwise a local pair is used and dropped.
    QStringList Despacho(const QString& plantilla, const QString& tipo, bool conLista, int albaran = 4711,
                         TTemporalesDespachoEDI* temporales = nullptr)
    {
        Ejecutar("DELETE FROM CFGEDI WHERE Codigo = 'DS'");
        Ejecutar("INSERT INTO CFGEDI (Codigo, Instrucciones) VALUES ('DS', ?)", {plantilla});
        TTemporalesDespachoEDI propios;
        const QString nombre = QString("DESADV_%1.EDI").arg(albaran);
        const QString r = odette->GenerarAlbaranEDI(albaran, Ruta(nombre), "DS", tipo, "", "9:07:00", "05/03/2024",
                                                    conLista, true, temporales ? *temporales : propios);
        EXPECT_EQ(r, "");
        return Lineas(nombre);
    }
};

TEST_P(DespachoSalidaEDI, HierarchicalAndFlatPackingLayouts)
{
    // One body for both layouts: CPS prints the level and its parent, PCI a package, QTY the
    // article's total and PAC the container. What changes between the runs is only the presence of
    // [SISTEMA].
    const QString cuerpo = "[LINEAS_CABECERA]\r\nCPS+{NivelJerarquico}+{NivelJerarquicoPadre}+"
                           "{NumeroEnvasesContenedor}+{ClaseEnvase}+{NumeroPosicion}'\r\n[LINEAS_LINEAS]\r\n"
                           "PCI+{NumeroEtiqueta}+{NumeroLote}'\r\n[LINEAS_PIE]\r\n"
                           "QTY+{CodigoArticulo}:{CantidadTotalArticulo;0}'\r\n[LINEAS_CONTENEDOR]\r\n"
                           "PAC+{NivelJerarquico}+{NumeroEtiqueta}+{NumeroPosicion}+{CodigoContenedor}:"
                           "{NumeroContenedoresPosicion}'\r\n[PIE]\r\nUNT+{NumeroSegmentos}'";
    const QString cabecera = "[CABECERA]\r\nUNB+{BuzonReceptor}'\r\nUNH+{NumeroAlbaran}+{HoraLlegada;hnn}'\r\n";
    TTemporalesDespachoEDI t;
    // Pallet P7 is level 1 and its contents level 2 under it; P8 is 3 and its contents 4. The
    // article's block opens again in the second pallet, so QTY appears twice, both times with the
    // note's total of 25. The container's type and count stay empty and 0 inside this layout.
    EXPECT_EQ(Despacho("[SISTEMA]\r\nPlano\r\nJerarquico\r\n" + cabecera + cuerpo, "DESADV", true, 4711, &t),
              QStringList({"UNB+BUZ430'", "UNH+4711+907'", "PAC+1+P7+1+:0'", "CPS+2+1+2+S+1'", "PCI+E1+L1'",
                           "PCI+E2+L1'", "QTY+A:25'", "PAC+3+P8+1+:0'", "CPS+4+3+1+S+1'", "PCI+E3+L1'",
                           "QTY+A:25'", "UNT+10'"}));
    // Two methods were listed in [SISTEMA] and the later one is in force.
    EXPECT_EQ(odette->Metodo, "Jerarquico");
    // The tables gather the whole note: three packages of A over both pallets, while Cantidad is
    // that of the last package, 5, and not a sum. The package type comes from ENVASE.
    EXPECT_EQ(t.Temporal.value("A").NumeroEnvases, 3);
    EXPECT_EQ(t.Temporal.value("A").Cantidad, 5);
    EXPECT_EQ(t.Temporal.value("A").TipoEnvase, "CT");
    // Pallets 7 and 8 are two containers of one type, however many packages they hold.
    EXPECT_EQ(t.TemporalContenedores.value("PAL").NumeroContenedores, 2);
    EXPECT_EQ(Leer("SELECT TipoDocumento FROM LOGEDI").toString().trimmed(), "Albaran");

    // Without the method: one block for the article, then the container type at position 3.
    EXPECT_EQ(Despacho(cabecera + cuerpo, "DESADV", true),
              QStringList({"UNB+BUZ430'", "UNH+4711+907'", "CPS+0+0+0++1'", "PCI+E1+L1'", "PCI+E2+L1'", "PCI+E3+L1'",
                           "QTY+A:25'", "PAC+0++3+PAL:2'", "UNT+7'"}));
    // The method belongs to a run: a template without [SISTEMA] clears the one left by the
    // previous message.
    EXPECT_EQ(odette->Metodo, "");
}

TEST_P(DespachoSalidaEDI, DeliveryNoteLinesVdaAndX12)
{
    TTemporalesDespachoEDI t;
    const QStringList sin = Despacho("[CABECERA]\r\nUNH'\r\n[LINEAS_CABECERA]\r\nLIN+{NumeroPosicion}+{CodigoArticulo}'\r\n"
                                     "[LINEAS_LINEAS]\r\nPCI+{NumeroEtiqueta}'\r\n[LINEAS_PIE]\r\nQTY+{Cantidad;0}'",
                                     "DESADV", false, 4712, &t);
    // The two lines of A make one block. Cantidad is that of the last line, 15, and the total of
    // 25 is kept apart. Without the packing list there is no label to write.
    EXPECT_EQ(sin, QStringList({"UNH'", "LIN+1+A'", "PCI+'", "QTY+15'"}));
    EXPECT_EQ(t.Temporal.size(), 1);
    // The packages of both lines are added up, 2 and 3.
    EXPECT_EQ(t.Temporal.value("A").NumeroEnvases, 5);
    EXPECT_EQ(t.Temporal.value("A").CantidadTotal, 25);

    // A fixed-width template: a left-aligned name, a zero-filled number, counters per record type
    // and blanks before a closing mark. It is run below under two message types to show which
    // parts belong to VDA.
    const QString vda = "[CABECERA]\r\n711{NombreCliente;%-15s}|{NumeroAlbaran;00000000}\r\n[LINEAS_PIE]\r\n"
                        "714{CantidadTotalArticulo;0}\r\n714{CodigoArticulo;%-3s}|\r\n[PIE]\r\n"
                        "719{NumeroSegmentos711;00}{NumeroSegmentos714;00}{;%3s}|";
    // The quantity carries three implied decimals, 25 being written as 25000. The counters found
    // one 711 record and two 714 records, hence 0102.
    EXPECT_EQ(Despacho(vda, "VDA", false, 4712),
              QStringList({"711Cañas Norte    |00004712", "71425000", "714A  |", "7190102   |"}));
    // Under another type the name and the article are not padded, the quantity stays 25 and the
    // record counters stay at 0. The filler without a name gives its three blanks all the same.
    EXPECT_EQ(Despacho(vda, "DESADV", false, 4712),
              QStringList({"711Cañas Norte|00000000", "71425", "714A|", "7190000   |"}));

    // Each HL takes the next level and hangs by its kind: the order under the shipment, the item
    // and the package under the order, and an item that follows a package under that package. SE
    // prints 6, for the five HL and itself, leaving ISA out.
    EXPECT_EQ(Despacho("[CABECERA]\r\nISA*00\r\nHL*{NivelJerarquico}*{NivelJerarquicoPadre}*S\r\n"
                       "HL*{NivelJerarquico}*{NivelJerarquicoPadre}*O\r\nHL*{NivelJerarquico}*{NivelJerarquicoPadre}*I\r\n"
                       "HL*{NivelJerarquico}*{NivelJerarquicoPadre}*P\r\nHL*{NivelJerarquico}*{NivelJerarquicoPadre}*I\r\n"
                       "SE*{NumeroSegmentos}",
                       "X12 856", false, 4712),
              QStringList({"ISA*00", "HL*1*0*S", "HL*2*1*O", "HL*3*2*I", "HL*4*2*P", "HL*5*4*I", "SE*6"}));
    EXPECT_EQ(odette->GenerarAlbaranEDI(99, Ruta("X.EDI"), "DS", "DESADV", "", "", "", true, true, t),
              "Error: No se ha encontrado el albarán");
    EXPECT_FALSE(QFile::exists(Ruta("X.EDI")));
}

// Every field a despatch advice takes from the article's row (its unit, version, EAN code and
// quantity a package), from the delivery note's lines and from the packing list.
TEST_P(DespachoSalidaEDI, ArticleFieldsAreWrittenFromItsRow)
{
    Ejecutar("UPDATE ARTICULO SET Version = 'V3', CantidadPorEnvase = 12 WHERE Codigo = 'A'");
    const QString plantilla =
        "[LINEAS_CABECERA]\r\nLIN+{CodigoArticulo}+{UnidadMedida}+{Version}+{CodigoEAN}+{CantidadPorEnvase}'";
    // The unit is written as stored, "kg", where the order response and the invoice turn it into
    // KGM.
    EXPECT_EQ(Despacho(plantilla, "DESADV", false, 4712), QStringList({"LIN+A+kg+V3+8410001+12'"}));
    // The same line from note 4711 through the packing list, as the two sources must fill the
    // article's fields alike.
    EXPECT_EQ(Despacho(plantilla, "DESADV", true), QStringList({"LIN+A+kg+V3+8410001+12'"}));
}

// A ship notice nobody here wrote (reference/SOURCES.md), rebuilt from a delivery note of two
// articles by a template in its layout: the items hang from their order (HL*3*2*I, HL*4*2*I)
// and SE counts ST to SE.
TEST_P(DespachoSalidaEDI, ReferenceShipNoticeIsWrittenSegmentForSegment)
{
    // Article A now shares its EAN code with '87787D', so a row looked up by that code and not by
    // the article's own could be the wrong one.
    Ejecutar("UPDATE ARTICULO SET CodigoEAN = '999999310145' WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES ('87787D', 'Blue widget', '999999310145'), "
             "('99887D', 'Red widget', '999999311746')");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (829716, ?, 430)",
             {QDateTime(QDate(2011, 12, 6), QTime(0, 0))});
    // The quantities 6 and 24 make the 30 that stands as a literal in the CTT segment.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad) VALUES "
             "(829716, 1, '99887D', 'Red widget', 6), (829716, 2, '87787D', 'Blue widget', 24)");
    // The partners and the transport are literals; the note, its date, the articles, the levels
    // and the segment count are fields. Two HL in the header take levels 1 and 2, so the items get
    // 3 and 4, and the level still standing at 4 in the foot serves as the count in CTT.
    const QString plantilla =
        "[CABECERA]\r\n"
        "ISA*01*0000000000*01*ABCCO     *12*4405197800     *01*999999999      *111206*1719*-*00406*000000049*0*P*>~\r\n"
        "GS*SH*4405197800*999999999*20111206*1045*49*X*004060~\r\nST*856*0008~\r\n"
        "BSN*14*{NumeroAlbaran}*{FechaAlbaran;yyyymmdd}*142428*0002~\r\nHL*{NivelJerarquico}**S~\r\n"
        "TD1*PCS*2****A3*60.310*LB~\r\nTD5**2*XXXX**XXXX~\r\nREF*BM*999999-001~\r\nREF*CN*5787970539~\r\n"
        "DTM*011*{FechaAlbaran;yyyymmdd}~\r\nN1*SH*1 EDI SOURCE~\r\nN3*31875 SOLON RD~\r\nN4*SOLON*OH*44139~\r\n"
        "N1*OB*XYZ RETAIL~\r\nN3*P O BOX 9999999~\r\nN4*ATLANTA*GA*31139-0020**SN*9999~\r\nN1*SF*1 EDI SOURCE~\r\n"
        "N3*31875 SOLON ROAD~\r\nN4*SOLON*OH*44139~\r\nHL*{NivelJerarquico}*{NivelJerarquicoPadre}*O~\r\n"
        "PRF*99999817***20111205~\r\n[LINEAS_CABECERA]\r\nHL*{NivelJerarquico}*{NivelJerarquicoPadre}*I~\r\n"
        "LIN*{NumeroPosicion}*VP*{CodigoArticulo}*UP*{CodigoEAN}~\r\nSN1*{NumeroPosicion}*{Cantidad;0}*EA~\r\n"
        "PO4*1*{Cantidad;0}*EA~\r\nPID*F****{DescripcionArticulo}~\r\n[PIE]\r\nCTT*{NivelJerarquico}*30~\r\n"
        "SE*{NumeroSegmentos}*0008~\r\nGE*1*49~\r\nIEA*1*000000049~";
    TTemporalesDespachoEDI t;
    const QStringList lineas = Despacho(plantilla, "X12 856", false, 829716, &t);
    QFile referencia(QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/messages/reference/nodex12_856_4060.edi"));
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    // The segments end in "~", so the line breaks carry no meaning and are removed before
    // comparing.
    const QString esperado = QString::fromLatin1(referencia.readAll()).remove('\r').remove('\n');
    EXPECT_EQ(lineas.join(QString()), esperado);
    // 21 lines of header, five for each of the two articles and four of foot. Joined texts alone
    // would not show a segment split over two lines.
    EXPECT_EQ(lineas.size(), 35);
}

// A VDA 4913 transfer nobody here wrote (reference/SOURCES.md), rebuilt from a delivery note of
// one article: the note's number (713, 6-13) and date (713, 14-19, YYMMDD), the customer's part
// number (714, 6-27, blank-filled) and the quantity (714, 53-65, zero-filled with three implied
// decimals, as the writer gives every VDA quantity) come from the
// note, the 711-713 counters (719, 6-26) from the writer; every record is 128 characters, its
// trailing blanks kept. The file's later counters do not match its records, so they stay text.
TEST_P(DespachoSalidaEDI, ReferenceVdaTransferIsWrittenRecordForRecord)
{
    // The code has 11 characters in a field of 22, so the padding of "%-22s" is put to use.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A1567350110', 'Pieza')");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (21910, ?, 430)",
             {QDateTime(QDate(2018, 1, 19), QTime(0, 0))});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES "
             "(21910, 1, 'A1567350110', 12)");
    // Records are filled to their length with nameless placeholders such as {;%69s}, and each ends
    // in a "|" so that the filling can be seen in the template. In the 714 record the quantity 12
    // becomes 12000 and fills its 13 places as 0000000012000.
    const QString plantilla =
        "[CABECERA]\r\n"
        "71103                  0000100002250124         11825429 1J{;%69s}|\r\n"
        "7120313533302   11825429      18011910450000000000000001 000011825429      0282033787"
        "                 2Routen-L18011911300001{;%3s}|\r\n"
        "71303{NumeroAlbaran;00000000}{FechaAlbaran;yymmdd}AP4E 03                40    05400000000"
        "                 15445489A541{;%40s}|\r\n"
        "[LINEAS_PIE]\r\n"
        "71403{CodigoArticulo;%-22s}48200TDR3SGTN         000{CantidadTotalArticulo;0000000000000}"
        "ST0000000000000      001P               S              0001{;%4s}|\r\n"
        "[PIE]\r\n"
        "71802000219100004675026{;%105s}|\r\n"
        "715870000BEH               0004674990000467499200046749930004674995000467500400046750130004675015000467501800046750200004675GMD{;%1s}|\r\n"
        "715870000FAS               0004674990000467499200046749930004674995000467500400046750130004675015000467501800046750200004675GMD{;%1s}|\r\n"
        "71902{NumeroSegmentos711;0000000}{NumeroSegmentos712;0000000}{NumeroSegmentos713;0000000}"
        "000000500000000000000000001100000010000000{;%60s}|";
    QStringList lineas = Despacho(plantilla, "VDA", false, 21910);
    for (QString& l : lineas)
        l.chop(1); // the "|" that keeps the trailing blanks
    QFile referencia(QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/messages/reference/vscodeedi_vda4913.txt"));
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    // Nothing is trimmed or dropped here, as the blanks at the end of a record are part of it.
    const QStringList esperado = QString::fromLatin1(referencia.readAll()).split('\n');
    EXPECT_EQ(lineas, esperado);
    // The length is checked apart from the comparison, and the record type in the message names
    // the one that is off.
    for (const QString& l : lineas)
        EXPECT_EQ(l.size(), 128) << qPrintable(l.left(3));
}

// A despatch run: one file per delivery note named by the customer's standard and the typed
// arrival time, the writer's tables holding only the note being written, a LOGEDI row each;
// a note without labels, one already written and a writer's error are each reported.
TEST_P(DespachoSalidaEDI, DespatchExportWritesOneFilePerDeliveryNote)
{
    // Note 4713 belongs to the chosen customer and 4714 to the other, so the run covers 4711, 4712
    // and 4713.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (4713, ?, 430), (4714, ?, 431)",
             {QDateTime(QDate(2024, 3, 6), QTime(0, 0)), QDateTime(QDate(2024, 3, 6), QTime(0, 0))});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroBultos) VALUES "
             "(4713, 1, 'B', 4, 1), (4714, 1, 'C', 1, 1)");
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, Instrucciones) VALUES ('DS', 'DESADV', ?)",
             {"[CABECERA]\r\nUNH+{NumeroAlbaran;00000000}'\r\n[LINEAS_PIE]\r\nQTY+{CodigoArticulo}:{CantidadTotalArticulo;0}'"});
    Ejecutar("DELETE FROM PARAODET");
    Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionAVIEXP) VALUES (1, ?)", {dir.path()});
    odette->RefrescarParametros();
    // No arrival date is set, so the file names take the day of the fixed clock, 20250131,
    // followed by the typed time as 907.
    TSeleccionDespachosEDI s;
    s.CodigoCliente = 430;
    s.DesdeFecha = QDate(2024, 1, 1);
    s.HastaFecha = QDate(2024, 12, 31);
    s.NormaMensaje = "DESADV";
    s.TipoMensaje = "DESADV";
    s.CodigoCfgEDI = "DS";
    s.HoraLlegada = "9:07:00";
    s.ConListaEmpaque = false;
    s.IncluirCRLF = true;
    TTemporalesDespachoEDI t;
    const auto hechos = odette->ExportarDespachosEDI(s, t);
    ASSERT_EQ(hechos.size(), 3);
    QStringList lin;
    for (const auto& h : hechos) {
        EXPECT_EQ(h.Resultado, "") << h.Numero;
        EXPECT_EQ(QFileInfo(h.Fichero).fileName(), QString("DESADV_%1_20250131907.EDI").arg(h.Numero));
        // The first line holds the note's number and is dropped, leaving the quantities to
        // compare.
        lin << Lineas(QFileInfo(h.Fichero).fileName()).mid(1).join(' ');
    }
    EXPECT_EQ(lin, QStringList({"QTY+A:25'", "QTY+A:25'", "QTY+B:4'"}));
    // After the run only the article of the last note remains. If the tables were not emptied
    // between notes, A would still be there and its totals would grow from file to file.
    EXPECT_EQ(t.Temporal.keys(), QStringList({"B"}));
    EXPECT_EQ(Registros(), 3);
    const auto otra = odette->ExportarDespachosEDI(s, t);
    ASSERT_EQ(otra.size(), 3);
    EXPECT_TRUE(otra[0].YaGenerado && otra[1].YaGenerado && otra[2].YaGenerado);
    EXPECT_EQ(Registros(), 3);

    // With the packing list: 4711 has its labels, 4712 and 4713 have no packing rows.
    Ejecutar("DELETE FROM PARAODET");
    odette->RefrescarParametros();
    s.ConListaEmpaque = true;
    // A typed name over three notes gets each note's number added, so that one file does not
    // overwrite another.
    s.NombreFichero = Ruta("MIO.EDI");
    const auto lista = odette->ExportarDespachosEDI(s, t);
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0].Resultado, "");
    EXPECT_EQ(lista[0].Fichero, Ruta("MIO_4711.EDI"));
    EXPECT_TRUE(QFile::exists(Ruta("MIO_4711.EDI")));
    // The missing labels are reported for the note concerned; 4711 before it was written normally
    // and no file appears for this one.
    EXPECT_EQ(lista[1].Resultado, "¡ Debe generar previamente las etiquetas del albarán N. 4712 !");
    EXPECT_FALSE(QFile::exists(Ruta("MIO_4712.EDI")));

    // VDA reaches the writer as "VDA" (its pictures apply); a missing template is the writer's error.
    s.DesdeAlbaran = s.HastaAlbaran = 4713;
    s.ConListaEmpaque = false;
    s.NombreFichero = Ruta("V.EDI");
    // The standard and the message type are separate fields, "VDA 4913" and "VDA", and the
    // writer's fixed-width rules hang on the second.
    s.NormaMensaje = "VDA 4913";
    s.TipoMensaje = "VDA";
    const auto vda = odette->ExportarDespachosEDI(s, t);
    ASSERT_EQ(vda.size(), 1);
    EXPECT_EQ(Lineas("V.EDI").value(0), "UNH+00004713'");
    s.CodigoCfgEDI = "NO";
    const auto error = odette->ExportarDespachosEDI(s, t);
    // A failure of the writer still gives an entry for its note, with the reason in Resultado.
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(error[0].Resultado, "Error: No existe la configuración EDI NO");
}

// The plain TEST cases above need no database and run once. The two fixtures are instantiated for
// the engines separately, since a derived fixture is a test suite of its own.
INSTANTIATE_FOR_ENGINES(SalidaEDI);
INSTANTIATE_FOR_ENGINES(DespachoSalidaEDI);
