// The receipt printer's bytes of tickets and cash receipts: built from layout lines without any
// port (tables of cases against lines written by hand and checked with Python's % formatting),
// then a whole ticket and a receipt printed by the module over a pseudo-terminal pair.
#include "PuntoVentaFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "platform/base/TextoArchivo.h"
#include "pos/ImpresionTicket.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImpresionTicket;

const QByteArray kCrLf("\r\n");
// Forty characters is the width of a line at simple width; the paddings in the expected lines
// below add up to it.
const QString kGuiones(40, '-');
const QString kAsteriscos(40, '*');

// Bytes as text that a failure shows readably: printable characters as they are, others in hex.
std::string Legible(const QByteArray& b)
{
    // Where char is signed, accented Windows-1252 bytes are negative, fail the first comparison
    // and so come out in hex. A carriage return reads "<0d>".
    std::string s;
    for (char c : b)
        s += (c >= 32 && c < 127) ? std::string(1, c) : "<" + QByteArray(1, c).toHex().toStdString() + ">";
    return s;
}

// The numeric templates of a Spanish installation: quantities bare, prices and amounts with two
// decimals.
class Plantillas
{
public:
    // The templates and decimals are static members shared by the whole process, so they are saved
    // before being changed and put back by the destructor. Without that, the results of other
    // tests would depend on the order of execution.
    Plantillas()
    {
        for (int i = 0; i < 6; ++i)
            m_antes[i] = TModuloDatos::PlantillasNumericas[i];
        m_std = TModuloDatos::PlantillaNumericaStd;
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        Aplicar();
    }
    // Again once a data session has read the company's own.
    void Aplicar()
    {
        // Templates are written with a comma for thousands and a point for decimals, but print the
        // Spanish way: 1234.5 gives "1.234,50". With "##" the decimals are optional, so a quantity
        // of 2 prints as "2".
        TModuloDatos::PlantillasNumericas[1] = "#,##0.##";
        TModuloDatos::PlantillasNumericas[2] = "#,##0.00";
        TModuloDatos::PlantillasNumericas[3] = "#,##0.00";
        TModuloDatos::DecimalesMonedaBase = 2;
    }
    ~Plantillas()
    {
        for (int i = 0; i < 6; ++i)
            TModuloDatos::PlantillasNumericas[i] = m_antes[i];
        // This one is restored although Aplicar does not touch it, so a change made while the
        // object lives does not outlast it.
        TModuloDatos::PlantillaNumericaStd = m_std;
        TModuloDatos::DecimalesMonedaBase = m_decimales;
    }

private:
    // The size has to match the loops in the constructor and the destructor.
    QString m_antes[6];
    QString m_std;
    int m_decimales = 0;
};

// The arguments come as format, text, colour, width, which is not the order of the structure's
// fields: there the colour precedes the text. The defaults give a black line of simple width with
// no text of its own.
TLineaDisenoTicket L(const char* formato, const char* texto = "", const char* color = "Negro",
                     const char* anchura = "Simple")
{
    return {QString::fromUtf8(formato), QString::fromUtf8(color), QString::fromUtf8(texto), QString::fromUtf8(anchura)};
}

// A text line as the printer gets it: the width byte, the text, CR LF.
QByteArray Linea(const QString& texto, char anchura = 15)
{
    // Width byte 15 is simple and 14 double. The encoding gives one byte per character, so an
    // accented letter does not upset the column count.
    return QByteArray(1, anchura) + CodificarWindows1252(texto) + kCrLf;
}

// The values of a line are description, quantity, price, amount, discount and VAT rate. The total
// of 3.90 is 3.00 + 0.90, set by hand because nothing computes it at this level.
TDatosTicket TicketDosLineas()
{
    TDatosTicket t;
    t.NumeroAlbaran = 57;
    t.Lineas << TLineaTicket {"Pan", 2, 1.5, 3.0, 0, 10} << TLineaTicket {"Leche", 1, 0.9, 0.9, 0, 10};
    t.Totales[kTotalAlbaran] = 3.9;
    return t;
}

class ImpresionTicketBytes : public ::testing::Test
{
protected:
    Plantillas plantillas;
    // The member is built anew for every test, so one that changes Inicializacion does not affect
    // the next. Red is 18 (hex 12) and black 20 (hex 14); the line break in the header makes two
    // printed lines.
    TAjustesImpresoraTicket ajustes = [] {
        TAjustesImpresoraTicket a;
        a.ColorRojo = 18;
        a.ColorNegro = 20;
        a.Cabecera = "Tienda\r\nCalle Mayor";
        a.Pie = "Gracias";
        return a;
    }();
};

TEST_F(ImpresionTicketBytes, AWholeTicketOfHeaderLinesTotalAndFooter)
{
    const QByteArray bytes = BytesTicket({L("Cabecera"), L("Desglose Productos"), L("Total"), L("Pie")},
                                         TicketDosLineas(), ajustes);
    // The ticket opens with 17 and carries no colour byte, since black is the starting colour. A
    // product row is 8 + 3 + 13 + 3 + 13 = 40 characters: quantity, " x ", price, " = " and
    // amount.
    const QByteArray esperado = QByteArray(1, 17) + Linea("Tienda") + Linea("Calle Mayor") + Linea(kGuiones) +
                                Linea("Pan") + Linea("       2 x          1,50 =          3,00") + Linea("Leche") +
                                Linea("       1 x          0,90 =          0,90") + Linea(kGuiones) +
                                Linea("Total" + QString(31, ' ') + "3,90") + Linea("Gracias");
    EXPECT_EQ(Legible(bytes), Legible(esperado));
    // Checks the hand-written expectation itself: 5 + 31 + 4 = 40.
    EXPECT_EQ(QString("Total" + QString(31, ' ') + "3,90").size(), 40);
}

TEST_F(ImpresionTicketBytes, TheColourByteGoesOnlyOnAChangeAndTheWidthByteBeforeEveryLine)
{
    ajustes.Inicializacion = 27;
    // A is black already and gets no colour byte, B turns to red, C stays red and only changes
    // width, D returns to black. E has a colour and a width that are not recognised, so it goes
    // out with neither byte.
    const QByteArray bytes =
        BytesTicket({L("Texto", "A"), L("Texto", "B", "Rojo"), L("Texto", "C", "Rojo", "Doble"),
                     L("Texto", "D", "Negro", "Doble"), L("Texto", "E", "Azul", "Ancha")},
                    TDatosTicket(), ajustes);
    // Inicializacion 27 replaces the opening 17 and appears as hex 1b.
    const QByteArray esperado = QByteArray("\x1b") + Linea("A") + QByteArray("\x12") + Linea("B") + Linea("C", 14) +
                                QByteArray("\x14") + Linea("D", 14) + QByteArray("E\r\n");
    EXPECT_EQ(Legible(bytes), Legible(esperado));
}

TEST_F(ImpresionTicketBytes, AnAsciiLineSendsItsBytesRawInATicketAndPrintsAsTextInAReceipt)
{
    const QList<TLineaDisenoTicket> diseno {L("Texto", "ASCII=27,112,0,25,250")};
    // Raw bytes carry no width byte and no line end. The expected array is given its length, 6,
    // because it contains a zero at which a plain C string would stop.
    EXPECT_EQ(BytesTicket(diseno, TDatosTicket(), ajustes).toHex(' '),
              QByteArray("\x11\x1b\x70\x00\x19\xfa", 6).toHex(' '));
    TDatosMovimientoCaja cobro;
    cobro.Tipo = "Cobro";
    // The same layout line in a receipt is ordinary text, with width byte and line end.
    EXPECT_EQ(BytesRecibo(diseno, cobro, ajustes), QByteArray(1, 17) + Linea("ASCII=27,112,0,25,250"));
    // A receipt starts with 17 whatever the settings.
    ajustes.Inicializacion = 27;
    EXPECT_EQ(BytesRecibo({}, cobro, ajustes), QByteArray(1, 17));
    // The results agree with dropping every "ASCII=" and then splitting at the commas. An empty
    // item ends the list, so "27,,80" gives just 1b; an item that is no number gives 00, as "x"
    // and "Abre 27" do; and "27,80" followed by ",7" gives 1b 50 07.
    const struct
    {
        const char* linea;
        QByteArray bytes;
    } crudas[] = {
        {"ASCII=27,,80", QByteArray("\x1b")},
        {"ASCII=27,x,80", QByteArray("\x1b\x00\x50", 3)},
        {"Abre ASCII=27,80", QByteArray("\x00\x50", 2)},
        {"ASCII=27,80ASCII=,7", QByteArray("\x1b\x50\x07")},
    };
    // Compared as hex so that a failure shows zero and control bytes too.
    for (const auto& c : crudas)
        EXPECT_EQ(BytesCrudos(c.linea).toHex(' '), c.bytes.toHex(' ')) << c.linea;
}

// A case alters a fresh two-line ticket through preparar and lists the text lines expected,
// without any printer control bytes.
struct CasoBloque {
    const char* nombre;
    TLineaDisenoTicket linea;
    std::function<void(TDatosTicket&)> preparar;
    QStringList lineas;
};

TEST_F(ImpresionTicketBytes, TicketFormatsGiveTheirBlocks)
{
    // Some prices are worked out from the amount, not taken from the line: 10 / 4 gives 2,50
    // although the price says 9. With VAT, 10.01 x 1.21 = 12.1121 prints 12,11, and half of it
    // prints 6,06, where the stored price 5 x 1.21 would have given 6,05. A label is not shortened
    // to fit the amount: 34 characters leave two spaces before "3,90", while 36 leave one and the
    // line grows to 41.
    const CasoBloque casos[] = {
        {"line with a discount", L("Desglose Productos 2"),
         [](TDatosTicket& t) { t.Lineas = {TLineaTicket {"Vino", 3, 10, 27, 10, 21}}; },
         {kGuiones, "Vino", "    3 x      10,00 (10,00%) =      27,00", kGuiones}},
        {"line without a discount", L("Desglose Productos 2"),
         [](TDatosTicket& t) { t.Lineas = {TLineaTicket {"Vino", 3, 10, 30, 0, 21}}; },
         {kGuiones, "Vino", "    3 x      10,00          =      30,00", kGuiones}},
        {"price from the amount", L("Desglose Productos 3"),
         [](TDatosTicket& t) { t.Lineas = {TLineaTicket {"Sal", 4, 9, 10, 0, 21}}; },
         {kGuiones, "Sal", "       4 x          2,50 =         10,00", kGuiones}},
        {"prices with VAT", L("Desglose Productos 4"),
         [](TDatosTicket& t) { t.Lineas = {TLineaTicket {"Sal", 2, 5, 10.01, 0, 21}}; },
         {kGuiones, "Sal", "       2 x          6,06 =         12,11", kGuiones}},
        {"a line without quantity", L("Desglose Productos"),
         [](TDatosTicket& t) { t.Lineas = {TLineaTicket {"Portes", QVariant(), 0, 5, 0, 21}}; },
         {kGuiones, "Portes", QString(36, ' ') + "5,00", kGuiones}},
        {"no lines", L("Desglose Productos"), [](TDatosTicket& t) { t.Lineas.clear(); }, {}},
        {"one VAT rate", L("Desglose Bases"),
         [](TDatosTicket& t) {
             // Only the first rate has figures, so one row is printed. The case after this one
             // sets no base and gets the heading between its rules with no row at all.
             t.Totales[kBaseImponible1] = 100;
             t.Totales[kPorcentajeIVA1] = 21;
             t.Totales[kImporteIVA1] = 21;
         },
         {kAsteriscos, "Base Imponible   IVA       Importe IVA", "        100,00  21,00%             21,00", kAsteriscos}},
        {"own heading", L("Desglose Bases", "Bases"), [](TDatosTicket&) {}, {kAsteriscos, "Bases", kAsteriscos}},
        {"deferred of a cash payment", L("Aplazado"), [](TDatosTicket& t) { t.PagoContado = true; }, {}},
        {"deferred", L("Aplazado"),
         [](TDatosTicket& t) {
             // The deferred amount is the total less the advance, 3.90 - 1.00 = 2.90, and is left
             // out altogether when the ticket is paid in cash.
             t.PagoContado = false;
             t.ImporteAnticipo = 1;
         },
         {"Aplazado " + QString(27, ' ') + "2,90"}},
        {"advance", L("Anticipo", "A cuenta"), [](TDatosTicket& t) { t.ImporteAnticipo = 1; },
         {"A cuenta " + QString(27, ' ') + "1,00"}},
        {"total in euros", L("Total Euro"), [](TDatosTicket&) {}, {"Total Euro " + QString(25, ' ') + "3,90"}},
        {"a label filling the line", L("Total", "Importe total de la compra del día"), [](TDatosTicket&) {},
         {"Importe total de la compra del día  3,90"}},
        {"a label passing the line", L("Total", "Importe total de las compras del día"), [](TDatosTicket&) {},
         {"Importe total de las compras del día 3,90"}},
        {"cash given", L("Efectivo"), [](TDatosTicket& t) { t.OtrosDatos = "Efectivo=20,00\r\nCambio=16,10"; },
         {"Efectivo" + QString(27, ' ') + "20,00"}},
        {"change with a label", L("Cambio", "Vuelta"), [](TDatosTicket& t) { t.OtrosDatos = "Efectivo=20,00\r\nCambio=16,10"; },
         {"Vuelta " + QString(28, ' ') + "16,10"}},
        {"no agent", L("Atendido por"), [](TDatosTicket&) {}, {"Atendido por "}},
        {"agent cut at 40", L("Atendido por", "Le atendió"),
         [](TDatosTicket& t) { t.NombreAgente = "María de los Ángeles Fernández Rodríguez"; },
         {"Le atendió María de los Ángeles Fernánde"}},
        {"customer", L("Datos Cliente", "no"),
         [](TDatosTicket& t) {
             // The layout's own text "no" does not appear: this format keeps its fixed labels.
             t.Nombre = "Ana";
             t.CIF = "B1";
         },
         {"Cliente: Ana", "CIF: B1"}},
        {"number", L("Identificacion"), [](TDatosTicket&) {}, {"Nº Ticket: 57"}},
        {"date and time", L("Fecha/Hora", "Día"),
         [](TDatosTicket& t) {
             t.Fecha = QDateTime(QDate(2026, 3, 5), QTime());
             // The time comes in a field of its own whose date part, 30 December 1899, is not
             // printed; the day is taken from Fecha.
             t.Hora = QDateTime(QDate(1899, 12, 30), QTime(9, 7, 3));
         },
         {"Día 05/03/2026 09:07:03"}},
        {"empty text", L("Texto"), [](TDatosTicket&) {}, {""}},
        {"unknown format", L("Logotipo", "x"), [](TDatosTicket&) {}, {}},
    };
    for (const auto& c : casos) {
        // A new ticket for each case, so that what one preparation changes does not reach the
        // next.
        TDatosTicket t = TicketDosLineas();
        c.preparar(t);
        const QStringList bloque = BloqueTicket(c.linea, t, ajustes);
        EXPECT_EQ(bloque, c.lineas) << c.nombre;
        for (const QString& l : bloque) {
            // The second line holds a description or heading of free length and is exempt from the
            // width check. value(1) gives an empty text when the case has fewer lines, where
            // indexing would go out of range.
            if (c.linea.Formato.startsWith("Desglose") && l != c.lineas.value(1)) {
                EXPECT_EQ(l.size(), 40) << c.nombre << " " << qPrintable(l);
            }
        }
    }
}

TEST_F(ImpresionTicketBytes, ReceiptFormatsGiveTheirBlocks)
{
    TDatosMovimientoCaja m;
    m.Contador = 8;
    m.Tipo = "Cobro";
    m.Descripcion = "Factura 57";
    m.Importe = 121;
    m.Fecha = QDateTime(QDate(2026, 3, 5), QTime());
    m.Hora = QDateTime(QDate(1899, 12, 30), QTime(18, 30, 0));
    double pendiente = 0;
    int preguntas = 0;
    // The pending amount is a callback, so a receipt whose layout does not show it need not work
    // it out. It captures by reference: the test changes the answer later and counts the calls.
    m.Pendiente = [&] {
        ++preguntas;
        return pendiente;
    };
    // With no bill number yet, the line is made from the type and the counter alone.
    EXPECT_EQ(BloqueRecibo(L("Identificacion"), m, ajustes), QStringList {"Nº Cobro: 8"});
    m.NumeroEfecto = 57;
    m.NumeroOrden = 1;
    // Once there is a bill, its number and order are added as "57/1", and the layout's text
    // replaces the whole default label.
    EXPECT_EQ(BloqueRecibo(L("Identificacion", "Recibo"), m, ajustes), QStringList {"Recibo 8 57/1"});
    EXPECT_EQ(BloqueRecibo(L("Descripcion Pago"), m, ajustes), QStringList {"Factura 57"});
    EXPECT_EQ(BloqueRecibo(L("Importe"), m, ajustes), QStringList {"Importe: " + QString(25, ' ') + "121,00"});
    // The euro format changes the label, not the amount: 121,00 is printed without conversion.
    EXPECT_EQ(BloqueRecibo(L("Importe Euro"), m, ajustes), QStringList {"Importe Euro: " + QString(20, ' ') + "121,00"});
    EXPECT_EQ(BloqueRecibo(L("Fecha/Hora"), m, ajustes), QStringList {"Fecha 05/03/2026 18:30:00"});
    // None of the formats so far shows the pending amount, so nobody has asked for it.
    EXPECT_EQ(preguntas, 0);
    // A pending amount of zero prints as a bare "0", not "0,00": 11 + 28 + 1 = 40.
    EXPECT_EQ(BloqueRecibo(L("Pendiente"), m, ajustes), QStringList {"Pendiente: " + QString(28, ' ') + "0"});
    pendiente = 12.5;
    EXPECT_EQ(BloqueRecibo(L("Pendiente Euro"), m, ajustes), QStringList {"Pendiente Euro: " + QString(19, ' ') + "12,50"});
    // One call for each of the two pending formats; the answer is not kept between them.
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(BloqueRecibo(L("Cabecera"), m, ajustes), (QStringList {"Tienda", "Calle Mayor"}));
    // "Total" is a ticket format, which a receipt ignores like any unknown one.
    EXPECT_EQ(BloqueRecibo(L("Total"), m, ajustes), QStringList {});
}

TEST(ImpresionTicketNumeros, NotANumberPrintsAsZero)
{
    // This test has no fixture, so it holds the templates itself for as long as it runs.
    Plantillas plantillas;
    EXPECT_EQ(FormatearNumero(3, std::nan("")), "0,00");
    EXPECT_EQ(FormatearNumero(3, 1234.5), "1.234,50");
    EXPECT_EQ(FormatearNumero(1, 2), "2");
    // Ajustar yields exactly the width asked for: a longer text keeps its first characters, a
    // shorter one is filled with spaces on the left.
    EXPECT_EQ(Ajustar("123456789", 8), "12345678");
    EXPECT_EQ(Ajustar("12", 4), "  12");
}

// ---- The module over a pseudo-terminal ----

class ImpresionTicketPuerto : public PuntoVentaTest
{
protected:
    // Prepares ticket 57 in the database with the printer on COM1. A test adds the layout it wants
    // with Diseno and then creates the module.
    void SetUp() override
    {
        RegistrarObjetosServidorVentas();
        PuntoVentaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CFGTICKE", "ALBARAN", "LALBARAN", "AGENTE", "COBRO", "FACTURA"})
            Tabla(QString::fromLatin1(t));
        // The header is written with "|" between its parts, and the expected tickets print it as
        // two lines.
        Parametros("TieneImpresora = 'SI', PuertoImpresora = 'COM1', VelocidadImpresora = 9600, "
                   "ParidadImpresora = 'Ninguna', BitsStopImpresora = 1, BitsDatosImpresora = 8, "
                   "CabeceraTicket = 'Tienda|Calle Mayor', PieTicket = 'Gracias'");
        // The base set-up has opened a data session by now, so the templates set when the fixture
        // was built have to be applied again.
        plantillas.Aplicar();
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (4, 'Luis')");
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, Hora, Nombre, CIF, CodigoAgente) "
                 "VALUES (57, '2026-03-05', '1899-12-30 09:07:03', 'Año Nuevo', 'B1', 4)");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Descripcion, Cantidad, Precio, Importe) "
                 "VALUES (57, 2, 'Leche', 1, 0.9, 0.9), (57, 1, 'Café', 2, 1.5, 3)");
    }
    // Lines are numbered 10, 20, 30 in the order given. With the text left empty, the formats
    // print their default labels.
    void Diseno(const char* tipo, const QStringList& formatos)
    {
        int linea = 0;
        for (const QString& f : formatos)
            Ejecutar("INSERT INTO CFGTICKE (Tipo, Linea, Formato, Color, Texto, Anchura) "
                     "VALUES (?, ?, ?, 'Negro', '', 'Simple')",
                     {tipo, ++linea * 10, f});
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the original templates
    // return once the module and session have finished.
    Plantillas plantillas;
};

TEST_P(ImpresionTicketPuerto, AWholeTicketArrivesByteExact)
{
    Diseno("Venta", {"Cabecera", "Datos Cliente", "Identificacion", "Fecha/Hora", "Desglose Productos",
                     "Atendido por", "Efectivo", "Pie"});
    TMDPuntoVenta& m = Crear();
    // The second argument is the extra data of the sale, one "name=value" per line; the "Efectivo"
    // format takes its amount from it.
    m.ListarTicket(57, "Efectivo=5,00");
    const QByteArray esperado = QByteArray(1, 17) + Linea("Tienda") + Linea("Calle Mayor") + Linea("Cliente: Año Nuevo") +
                                Linea("CIF: B1") + Linea("Nº Ticket: 57") + Linea("Fecha 05/03/2026 09:07:03") +
                                Linea(kGuiones) + Linea("Café") + Linea("       2 x          1,50 =          3,00") +
                                Linea("Leche") + Linea("       1 x          0,90 =          0,90") + Linea(kGuiones) +
                                Linea("Atendido por Luis") + Linea("Efectivo" + QString(28, ' ') + "5,00") +
                                Linea("Gracias");
    EXPECT_EQ(Legible(impresora.Leer(int(esperado.size()))), Legible(esperado));
    // "Año" and "Café" in Windows-1252.
    EXPECT_TRUE(esperado.contains(QByteArray("A\xf1o")));
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

// The totals and the VAT block come from the sales engine's one calculation of the ticket.
TEST_P(ImpresionTicketPuerto, TheTotalsAreTheSalesEnginesOwn)
{
    for (const char* t : {"PARAGENE", "PARAFACT", "MONEDA", "SERIE", "AGRPCION", "FACTURA2"})
        Tabla(QString::fromLatin1(t));
    // The stock fixture's company has its general parameters and base currency already.
    Ejecutar("INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    // Base currency at rate 1, so the totals are not altered by any exchange.
    Ejecutar("UPDATE ALBARAN SET CodigoMoneda = 1, Cambio = 1, CodigoCliente = 1");
    Ejecutar("UPDATE LALBARAN SET PorcentajeIVA = 10");
    Diseno("Venta", {"Desglose Bases", "Total"});
    // The sales engine belongs to the test and is lent to the module by pointer before printing,
    // which is where the totals come from.
    TMDFacturacion facturacion(nullptr, sesion->Database);
    TMDPuntoVenta& m = Crear();
    m.Facturacion = &facturacion;
    m.ListarTicket(57, {});
    // The base is 3.00 + 0.90 = 3.90, its VAT at 10% is 0.39 and the total 4.29.
    const QByteArray esperado = QByteArray(1, 17) + Linea(kAsteriscos) + Linea("Base Imponible   IVA       Importe IVA") +
                                Linea("          3,90  10,00%              0,39") + Linea(kAsteriscos) +
                                Linea("Total" + QString(31, ' ') + "4,29");
    EXPECT_EQ(Legible(impresora.Leer(int(esperado.size()))), Legible(esperado));
}

TEST_P(ImpresionTicketPuerto, AnAgentlessTicketPrintsTheLabelAlone)
{
    // Without an agent the label still prints, and the null code raises no message.
    Ejecutar("UPDATE ALBARAN SET CodigoAgente = NULL");
    Diseno("Venta", {"Atendido por"});
    Crear().ListarTicket(57, {});
    EXPECT_EQ(impresora.Leer(16, 300), QByteArray(1, 17) + Linea("Atendido por "));
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

TEST_P(ImpresionTicketPuerto, NothingWithoutPrinterOrTicketAndTheNoticeWhenThePortDoesNotOpen)
{
    Diseno("Venta", {"Identificacion"});
    TMDPuntoVenta& m = Crear();
    // A ticket that does not exist sends nothing, not even the opening byte, and shows no message.
    m.ListarTicket(99, {});
    // The till works with the user's settings as worked out.
    Parametros("TieneImpresora = 'NO'");
    // The module keeps the settings it has worked out, so after a change in the table both calls
    // are needed before the next print sees it.
    m.RefrescarParametros();
    m.InicializaDatosUsuario("ANA");
    m.ListarTicket(57, {});
    EXPECT_EQ(impresora.Leer(1, 100), QByteArray());
    EXPECT_TRUE(sink.Shown().isEmpty());
    // COM5 leads to no port that opens here. Having a printer that cannot be reached is reported,
    // whereas having none is not.
    Parametros("TieneImpresora = 'SI', PuertoImpresora = 'COM5'");
    m.RefrescarParametros();
    m.InicializaDatosUsuario("ANA");
    m.ListarTicket(57, {});
    // A single message in the list also proves that the earlier calls stayed silent.
    EXPECT_EQ(Mostrados(), QStringList {"No se ha podido inicializar el puerto de la impresora"});
    EXPECT_EQ(impresora.Leer(1, 100), QByteArray());
}

TEST_P(ImpresionTicketPuerto, ACashReceiptWithItsPendingAmount)
{
    Diseno("Cobro", {"Identificacion", "Importe", "Pendiente"});
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente) VALUES (57, '2026-03-01', 1)");
    // Three bills share number 57. The two of 2026, the year of the invoice, add up to 200; the 70
    // of 2025 must be left out.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Cambio) "
             "VALUES (2026, 57, 1, 100, 1), (2026, 57, 2, 100, 1), (2025, 57, 1, 70, 1)");
    // Movement 8 has collected 50 of bill 57/1. Movement 9 is a withdrawal with no bill, so its 20
    // must not lower the pending amount.
    Ejecutar("INSERT INTO EFECTIVO (Contador, Tipo, NumeroEfecto, NumeroOrden, CodigoClienteProveedor, Importe, "
             "Cambio, Fecha, Hora) VALUES (8, 'Cobro', 57, 1, 1, 50, 1, '2026-03-05', '1899-12-30 10:00:00'), "
             "(9, 'Retirada', NULL, NULL, NULL, 20, 1, '2026-03-05', '1899-12-30 11:00:00')");
    TMDPuntoVenta& m = Crear();
    // Both start at -1, a value no correct result has, so a call that left them unwritten would be
    // noticed.
    double pendiente = -1, contabilizado = -1;
    m.CalcularPendienteYContabilizado("COBRO", "57", pendiente, contabilizado);
    // 200 billed less 50 collected at the till leaves 150.
    EXPECT_DOUBLE_EQ(pendiente, 150);
    EXPECT_DOUBLE_EQ(contabilizado, 50);
    m.ListarCobroOPago(8);
    const QByteArray esperado = QByteArray(1, 17) + Linea("Nº Cobro: 8 57/1") +
                                Linea("Importe: " + QString(26, ' ') + "50,00") +
                                Linea("Pendiente: " + QString(23, ' ') + "150,00");
    EXPECT_EQ(Legible(impresora.Leer(int(esperado.size()))), Legible(esperado));
    // A withdrawal has no layout: only the starting byte.
    m.ListarCobroOPago(9);
    // Two bytes are asked for where one is expected, so that anything sent after the opening byte
    // would show.
    EXPECT_EQ(impresora.Leer(2, 300).toHex(' '), QByteArray(1, 17).toHex(' '));
}

TEST_P(ImpresionTicketPuerto, PendingCountsOnlyTheInvoicesOwnExercise)
{
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente) VALUES (57, '2026-03-01', 1)");
    // The bill of 2025 goes in first, so taking simply the first one found would give 70 and not
    // the 100 of the invoice's own exercise.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Cambio) "
             "VALUES (2025, 57, 1, 70, 1), (2026, 57, 1, 100, 1)");
    TMDPuntoVenta& m = Crear();
    double pendiente = -1, contabilizado = -1;
    m.CalcularPendienteYContabilizado("COBRO", "57", pendiente, contabilizado);
    EXPECT_DOUBLE_EQ(pendiente, 100);
    EXPECT_DOUBLE_EQ(contabilizado, 0);
    // Without the invoice, the bills of the first found; another name, nothing.
    m.CalcularPendienteYContabilizado("COBRO", "58", pendiente, contabilizado);
    // Number 58 has neither invoice nor bills, and the 100 left by the previous call has to be
    // overwritten with zero.
    EXPECT_DOUBLE_EQ(pendiente, 0);
    // With the invoice gone there is no date to tell the exercise, and the 70 of 2025 is what is
    // found.
    Ejecutar("DELETE FROM FACTURA");
    m.CalcularPendienteYContabilizado("COBRO", "57", pendiente, contabilizado);
    EXPECT_DOUBLE_EQ(pendiente, 70);
    // The previous 70 must be replaced here as well: an unknown name, like a number that cannot be
    // read, gives zero and does not keep the old value.
    m.CalcularPendienteYContabilizado("EFECTO", "57", pendiente, contabilizado);
    EXPECT_DOUBLE_EQ(pendiente, 0);
    m.CalcularPendienteYContabilizado("COBRO", "x", pendiente, contabilizado);
    EXPECT_DOUBLE_EQ(pendiente, 0);
}

// Runs the port tests on the database engines; the byte tests above use plain TEST_F and TEST and
// need no database.
INSTANTIATE_FOR_ENGINES(ImpresionTicketPuerto);

} // namespace
