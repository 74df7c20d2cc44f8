// The template-driven readers over both engines: schedules completed at each delivery date and
// orders at their end-of-line field, the codes of a new article, backlog lines, several
// messages in a file, the preview, the last delivery of one customer only, and a message
// that cannot be stored leaving nothing. Received files nobody here wrote (reference/SOURCES.md)
// read as their rows say.
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/LecturaMensajesEDI.h"
#include "edi/messages/windows/TfODETIMDE.h"
#include "edi/messages/windows/TfODETIMDX.h"
#include "edi/messages/windows/TfODETIVDA.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QFile>
#include <QTemporaryDir>

namespace
{
// The path starts at the source directory compiled into the binary, so the reference files are
// found whatever directory the tests run from.
QString ReferenciaLector(const char* nombre)
{
    return QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/messages/reference/") + QString::fromLatin1(nombre);
}

// Latin-1 turns each byte into exactly one character, which keeps the column positions of the
// fixed-width VDA records. A file that cannot be opened fails the expectation but does not stop
// the caller, which goes on with an empty text.
QString TextoReferencia(const char* nombre)
{
    QFile f(ReferenciaLector(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll());
}

// A position is segment prefix, element, component, counted from 1 with the tag itself as element
// 1. In BGM+241+M1 the number is BGM.3.1; in DTM+137:20240201:102 the element 137:20240201:102 is
// number 2 and its second component is the date. FinLineaArticulo only matters to orders, whose
// lines it completes; schedules complete theirs at FechaEntrega.
const char* kPlantillaDELFOR = "[CABECERA]\r\n"
                               "NumeroMensaje=BGM.3.1\r\n"
                               "FechaMensaje=DTM+137.2.2\r\n"
                               "FormatoMensaje=UNH.3.1\r\n"
                               "FinLineaArticulo=DTM+2.2.2\r\n"
                               "\r\n"
                               "[LINEAS_CABECERA]\r\n"
                               "CodigoAlternativo=LIN.4.1\r\n"
                               "[LINEAS_LINEAS]\r\n"
                               "Cantidad=QTY+113.2.2\r\n"
                               "CantidadAtraso=QTY+83.2.2\r\n"
                               "FechaEntrega=DTM+2.2.2\r\n"
                               "[LINEAS_PIE]\r\n"
                               "UltimoAlbaran=RFF+AAU.2.2\r\n";
} // namespace

// Every test starts with customer 7 and the DELFOR configuration. The articles cover the ways to
// find a code: ART-1 and ART-2 have one for customer 7, ART-9 only its own, and ART-0, used by the
// X12 test, is deliberately absent. Customer 8 exists to prove that imports for 7 leave its data
// alone.
class LectoresEDI : public OdetteTest
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked about here; otherwise the inserts below would run without a usable database.
        OdetteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente EDI'), (8, 'Otro cliente')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo) VALUES ('ART-1', 'Uno', ''), "
                 "('ART-2', 'Dos', ''), ('ART-9', 'Nueve', 'ALT-9')");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(7, 'ART-1', '8412345678905'), (7, 'ART-2', 'SU-REF-2')");
        Configuracion("DELFOR", "DELFOR", "EDIFACT", kPlantillaDELFOR);
    }
    void Configuracion(const QString& codigo, const QString& tipo, const QString& formato, const QString& plantilla)
    {
        // Deleting first lets a test configure the same code again with another template, as the
        // loops over cases do.
        Ejecutar("DELETE FROM CFGEDI WHERE Codigo = ?", {codigo});
        Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje, Instrucciones) VALUES (?, ?, ?, ?)",
                 {codigo, tipo, formato, plantilla});
    }
    // Writing truncates, so a second call with the same name replaces the earlier text and a path
    // kept from before then leads to the new one. Give a name of its own to any file that must
    // outlive the next call. The file is closed when the local QFile is destroyed on return.
    QString Fichero(const QString& texto, const QString& nombre = "mensaje.edi")
    {
        const QString f = dir.filePath(nombre);
        QFile out(f);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(texto.toUtf8());
        return f;
    }
    // The lines stored for a message: "quantity|dd/MM/yyyy|TipoEntrega|code" in line order.
    QStringList Lineas(const QString& numero)
    {
        const TSqlResult r = Empresa().Execute("SELECT Cantidad, FechaEntrega, TipoEntrega, CodigoAlternativo, "
                                               "CodigoArticulo, Precio FROM LDELINS WHERE NumeroMensaje = ? ORDER BY Linea",
                                               {numero});
        // A failed query is reported here and then gives an empty list, so a test that expects no
        // lines still fails on a broken query.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList lineas;
        // QString::number writes six significant digits and no trailing zeros: 500 gives "500". A
        // null date formats as empty text, so a line with neither date nor type reads
        // "3|||SU-REF-2".
        for (const auto& fila : r.rows)
            lineas << QString::number(fila[0].toDouble()) + "|" + fila[1].toDateTime().date().toString("dd/MM/yyyy") +
                          "|" + TextoValorRecortado(fila[2]) + "|" + TextoValorRecortado(fila[3]);
        return lineas;
    }
    // A null value converts to 0 as well, so an expected 0 does not tell a stored zero from a
    // null.
    int Cuenta(const QString& sql, const QVariantList& p = {}) { return Leer(sql, p).toInt(); }
    // The whole text must match, accents and punctuation included. It searches everything shown
    // since the last sink.Clear(), which is why tests clear the sink before a step whose notices
    // they check.
    bool Aviso(const QString& texto)
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    QTemporaryDir dir;
};

namespace
{
// Builds a complete interchange with one message and one article. The type goes in UNH.3.1, the
// number in BGM.3.1 and the article code in LIN.4.1, where kPlantillaDELFOR looks for them. Each
// segment in cuerpo must bring its own closing apostrophe, because UNT follows directly.
QString Delfor(const QString& numero, const QString& tipo, const QString& cuerpo)
{
    return "UNB+UNOA:3+PROV+EMPRESA+240201:1200+1'UNH+1+" + tipo + ":D:96A:UN'BGM+241+" + numero +
           "+9'DTM+137:20240201:102'LIN+++SU-REF-2:IN'" + cuerpo + "UNT+9+1'UNZ+1+1'";
}
} // namespace

TEST_P(LectoresEDI, SchedulesAndOrdersCompleteTheirLinesAsTheirTypeSays)
{
    const QString cuerpo = "QTY+113:500'DTM+2:20240301:102'QTY+113:0'DTM+2:20240308:102'";
    struct Caso {
        const char* nombre;
        QString fichero;
        QString plantilla;
        QStringList lineas;
    };
    // An order whose end-of-line field points at a segment the file does not have: its quantities
    // and dates are read but no line is ever completed, so neither lines nor header may be stored.
    QString nunca = kPlantillaDELFOR;
    nunca.replace("FinLineaArticulo=DTM+2.2.2", "FinLineaArticulo=FTX+ZZZ.2.1");
    // M1 and M2 carry the same body: the schedule keeps the row with quantity 0 and the order
    // drops it. In M4 the month 202405 becomes its first day. In M5 QTY+83 makes a backlog line,
    // and the next date comes from DTM+257, which the prefix DTM+2 also matches.
    const QList<Caso> casos{
        {"DELFOR", Delfor("M1", "DELFOR", cuerpo), kPlantillaDELFOR,
         {"500|01/03/2024||SU-REF-2", "0|08/03/2024||SU-REF-2"}},
        {"ORDERS", Delfor("M2", "ORDERS", cuerpo), kPlantillaDELFOR, {"500|01/03/2024||SU-REF-2"}},
        {"fin de línea que nunca llega", Delfor("M3", "ORDERS", cuerpo), nunca, {}},
        {"año y mes", Delfor("M4", "DELFOR", "QTY+113:7'DTM+2:202405:610'"), kPlantillaDELFOR,
         {"7|01/05/2024||SU-REF-2"}},
        {"atraso", Delfor("M5", "DELFOR", "QTY+83:40'DTM+2:20240310:102'QTY+113:9'DTM+257:20240311:102'"),
         kPlantillaDELFOR, {"40|10/03/2024|3 - Atrasado|SU-REF-2", "9|11/03/2024||SU-REF-2"}},
    };
    // The numbers are rebuilt from the position in the list, so a case inserted in the middle
    // needs the later ones renumbered in their Delfor calls.
    int n = 0;
    for (const Caso& c : casos) {
        sink.Clear();
        // The configuration says DELFOR for all the cases, M2 included. Since M2 is still handled
        // as an order, the type that counts is the one the message declares in its UNH segment.
        Configuracion("C", "DELFOR", "EDIFACT", c.plantilla);
        const QString numero = QString("M%1").arg(++n);
        const QString resultado = odette->ImportarMensajeEDIFACT("C", Fichero(c.fichero), "7");
        EXPECT_EQ(Lineas(numero), c.lineas) << c.nombre;
        // The import returns the number it stored, or empty text when the message gave no line;
        // the header count below must agree with it.
        EXPECT_EQ(resultado, c.lineas.isEmpty() ? QString() : numero) << c.nombre;
        EXPECT_EQ(Aviso("¡ No se ha generado ningún mensaje (Cantidades = 0 y Fecha Entrega = 0)!"),
                  c.lineas.isEmpty())
            << c.nombre;
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = ?", {numero}), c.lineas.isEmpty() ? 0 : 1)
            << c.nombre;
    }
    // Only the type in UNH differs between M1 and M2, and it is enough to store M2 as a closed
    // order.
    EXPECT_EQ(Leer("SELECT Tipo FROM DELINS WHERE NumeroMensaje = 'M2'").toString().trimmed(), "Pedido Cerrado");
    EXPECT_EQ(Leer("SELECT FechaMensaje FROM DELINS WHERE NumeroMensaje = 'M1'").toDateTime().date(),
              QDate(2024, 2, 1));
}

TEST_P(LectoresEDI, TwoMessagesInOneFileAndThePreview)
{
    // Two whole interchanges, each with its own UNB and UNZ, one after the other in a single file.
    const QString texto = Delfor("P1", "DELFOR", "QTY+113:5'DTM+2:20240301:102'") +
                          Delfor("P2", "DELFOR", "QTY+113:6'DTM+2:20240302:102'");
    const QString f = Fichero(texto);
    TCabeceraMensajeEDI cabecera;
    // The preview gathers numbers and dates separated by line breaks, one per message, and must
    // not write: the count of 0 below is taken before the import, when any row could only come
    // from the preview.
    odette->MostrarMensaje("DELFOR", f, cabecera);
    EXPECT_EQ(cabecera.NumerosMensaje, "P1\r\nP2");
    EXPECT_EQ(cabecera.FechasMensaje, "01/02/2024\r\n01/02/2024");
    EXPECT_EQ(cabecera.FormatoMensaje, "DELFOR");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS"), 0);
    EXPECT_EQ(odette->ImportarMensaje("DELFOR", f, "7"), "P1\r\nP2");
    EXPECT_EQ(Lineas("P2"), QStringList{"6|02/03/2024||SU-REF-2"});
    // The same file again, answered "SI": new numbers, asked once each.
    sink.Script({"SI", "SI"});
    // P1 and P2 are already stored, so each message asks once and, on "SI", takes the suffix /01.
    // The two scripted answers are used up one per message.
    EXPECT_EQ(odette->ImportarMensaje("DELFOR", f, "7"), "P1/01\r\nP2/01");
    EXPECT_FALSE(odette->UltimaImportacionIncompleta());
}

TEST_P(LectoresEDI, QuantityThatIsNoNumberWarnsAndAMessageThatCannotBeStoredLeavesNothing)
{
    // With both marks in it, 1.234,5 is not read as a number. The line is still stored, with
    // quantity 0 and its date, and Q2 in the same file is not affected.
    const QString f = Fichero(Delfor("Q1", "DELFOR", "QTY+113:1.234,5'DTM+2:20240301:102'") +
                              Delfor("Q2", "DELFOR", "QTY+113:3'DTM+2:20240302:102'"));
    EXPECT_EQ(odette->ImportarMensaje("DELFOR", f, "7"), "Q1\r\nQ2");
    EXPECT_TRUE(Aviso("La cantidad 1.234,5 del mensaje Q1 no es un número: se toma 0"));
    EXPECT_EQ(Lineas("Q1"), QStringList{"0|01/03/2024||SU-REF-2"});

    // A line that cannot be written takes its message's header with it; the import says so.
    Ejecutar("ALTER TABLE LDELINS RENAME TO LDELINS_FUERA");
    sink.Clear();
    const QString otro = Fichero(Delfor("Q3", "DELFOR", "QTY+113:3'DTM+2:20240302:102'"), "otro.edi");
    // With LDELINS renamed the header can be written but its line cannot, which forces the
    // rollback. The result is kept in a variable so that the table gets its name back before
    // anything is checked or counted.
    const QString resultado = odette->ImportarMensaje("DELFOR", otro, "7");
    Ejecutar("ALTER TABLE LDELINS_FUERA RENAME TO LDELINS");
    EXPECT_EQ(resultado, "");
    EXPECT_TRUE(odette->UltimaImportacionIncompleta());
    EXPECT_TRUE(Aviso("El mensaje Q3 no se ha importado"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'Q3'"), 0);
    // A failed import leaves the received file in place, so it can be imported again.
    EXPECT_TRUE(QFile::exists(otro));

    // Lines before any message number, and a position that is no whole number.
    sink.Clear();
    // With no BGM there is no number to store the lines under, so they are dropped with a notice.
    // This text also replaces the content of mensaje.edi.
    EXPECT_EQ(odette->ImportarMensaje("DELFOR", Fichero("LIN+++SU-REF-2:IN'QTY+113:3'DTM+2:20240302:102'"), "7"), "");
    EXPECT_TRUE(Aviso("Hay datos de líneas antes del número de mensaje: no se importan"));
    // "dos" stands where the element number belongs. The template is rejected with a notice naming
    // the field and the position, and nothing is imported.
    Configuracion("MAL", "DELFOR", "EDIFACT", "[LINEAS_LINEAS]\r\nCantidad=QTY+113.dos.2");
    sink.Clear();
    EXPECT_EQ(odette->ImportarMensaje("MAL", f, "7"), "");
    EXPECT_TRUE(Aviso("La posición QTY+113.dos.2 del campo Cantidad de la plantilla no es válida"));
}

TEST_P(LectoresEDI, LastDeliveryReachesOnlyTheSameCustomersLines)
{
    Ejecutar("INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES ('OTRO', 8, 'Pedido "
             "Abierto', ?)",
             {QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
    // The line of customer 8 has the same article code as the message imported below, so an update
    // that searched by code alone would change it too.
    Ejecutar("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoAlternativo, UltimoAlbaran) VALUES ('OTRO', 1, "
             "'SU-REF-2', 0)");
    // RFF+AAU arrives after DTM+2 has already completed the line, so the delivery number 555 has
    // to be carried back to a line that is already finished.
    const QString f = Fichero(Delfor("U1", "DELFOR", "QTY+113:5'DTM+2:20240301:102'RFF+AAU:555'"));
    EXPECT_EQ(odette->ImportarMensaje("DELFOR", f, "7"), "U1");
    EXPECT_EQ(Cuenta("SELECT UltimoAlbaran FROM LDELINS WHERE NumeroMensaje = 'U1'"), 555);
    EXPECT_EQ(Cuenta("SELECT UltimoAlbaran FROM LDELINS WHERE NumeroMensaje = 'OTRO'"), 0);
}

TEST_P(LectoresEDI, ReferenceOrdersWithOwnUnaReadTheSameWrappedOrWithAnEmptySegment)
{
    // Here a line is completed at its price, PRI+AAA, and the delivery date is in the header
    // section, so one DTM+64 serves all the lines: the three expected rows share 14/04/2014.
    Configuracion("ORD", "ORDERS", "EDIFACT",
                  "[CABECERA]\r\nNumeroMensaje=BGM.3.1\r\nFechaMensaje=DTM+137.2.2\r\nFechaEntrega=DTM+64.2.2\r\n"
                  "FormatoMensaje=UNH.3.1\r\nFinLineaArticulo=PRI+AAA.2.2\r\n[LINEAS_CABECERA]\r\n"
                  "CodigoEAN=LIN.4.1\r\nCodigoAlternativo=PIA+5.3.1\r\n[LINEAS_LINEAS]\r\nCantidad=QTY+21.2.2\r\n"
                  "PrecioBruto=PRI+AAA.2.2\r\n");
    const QString original = TextoReferencia("vscodeedi_orders_d96a.edi");
    QString seguido = original;
    seguido.remove('\r').remove('\n');
    QString partido;
    // Cutting every 37 characters ignores where segments end, so breaks fall inside values too;
    // the reader must drop them without losing or adding data.
    for (qsizetype i = 0; i < seguido.size(); i += 37)
        partido += seguido.mid(i, 37) + "\r\n";
    QString vacio = original;
    // The doubled apostrophe leaves an empty segment in the middle of an article, which must be
    // passed over without completing or resetting the line.
    vacio.replace("QTY+21:1'", "QTY+21:1''");
    const QStringList esperadas{"5|14/04/2014||3899408268X-39", "1|14/04/2014||", "3|14/04/2014||3899408268X-39"};
    int n = 0;
    for (const QString& texto : {original, partido, vacio}) {
        sink.Clear();
        const QString numero = n ? QString("1AA1TEST/%1").arg(n, 2, 10, QLatin1Char('0')) : QString("1AA1TEST");
        // One "SI" for each number already taken. The first import asks nothing; the third finds
        // both 1AA1TEST and 1AA1TEST/01 stored, answers twice and ends as 1AA1TEST/02.
        sink.Script(QStringList(n, "SI"));
        EXPECT_EQ(odette->ImportarMensaje("ORD", Fichero(texto, QString("o%1.edi").arg(n)), "7"), numero);
        EXPECT_EQ(Lineas(numero), esperadas) << n;
        ++n;
    }
    EXPECT_EQ(Leer("SELECT FechaMensaje FROM DELINS WHERE NumeroMensaje = '1AA1TEST'").toDateTime().date(),
              QDate(2014, 4, 7));
}

namespace
{
// Elements count from the tag: in PO1*1*10*EA*5.2 the quantity is PO1.3 and the price PO1.5. The
// order of the entries matters, because the line is completed at Cantidad and takes the price read
// so far; that is why Precio is listed first.
const char* kPlantillaX12Precio = "[CABECERA]\r\nFormatoMensaje=GS.2.1\r\nNumeroMensaje=BEG.4.1\r\nFechaMensaje=BEG.6.1\r\n"
                                  "FechaEntrega=DTM*002.3.1\r\n[LINEAS_CABECERA]\r\nCodigoAlternativo=PO1.8.1\r\n"
                                  "CodigoArticulo=PO1.10.1\r\n[LINEAS_LINEAS]\r\nPrecio=PO1.5.1\r\nCantidad=PO1.3.1\r\n";

// Wraps the body in a full interchange that is always number PO-77, found at BEG.4.1, with its
// date at BEG.6.1. ISA has fixed-width fields, so its padding blanks must stay. Each segment in
// cuerpo must end in a tilde.
QString X12(const QString& cuerpo)
{
    return "ISA*00*          *00*          *ZZ*CLIENTE        *ZZ*EMPRESA        *240101*1200*U*00401*000000001*0*P*>~"
           "GS*PO*CLIENTE*EMPRESA*20240101*1200*1*X*004010~ST*850*0001~BEG*00*SA*PO-77**20240101~" +
           cuerpo + "SE*5*0001~GE*1*1~IEA*1*000000001~";
}
} // namespace

TEST_P(LectoresEDI, X12OrdersTakeTheirPricesAndTheReferenceOrderAddsUp)
{
    Configuracion("X12", "X12 850 PEDIDOS", "X12", kPlantillaX12Precio);
    EXPECT_EQ(odette->ImportarMensaje("X12", ReferenciaLector("nodex12_850_4010vics.edi"), "7"), "08292233294");
    const TSqlResult r = Empresa().Execute(
        "SELECT Cantidad, Precio, FechaEntrega FROM LDELINS WHERE NumeroMensaje = '08292233294' ORDER BY Linea");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rows.size(), 6);
    qint64 centimos = 0;
    for (const auto& fila : r.rows) {
        // Each amount is rounded to whole cents before it is added, so the total can be compared
        // exactly, free of binary fractions: 1304594 is 13045.94.
        centimos += qRound64(fila[0].toDouble() * fila[1].toDouble() * 100);
        EXPECT_EQ(fila[2].toDateTime().date(), QDate(2010, 12, 14));
    }
    EXPECT_EQ(centimos, 1304594);
    EXPECT_EQ(Leer("SELECT Tipo FROM DELINS WHERE NumeroMensaje = '08292233294'").toString().trimmed(),
              "Pedido Cerrado");
    EXPECT_EQ(Leer("SELECT FechaMensaje FROM DELINS WHERE NumeroMensaje = '08292233294'").toDateTime().date(),
              QDate(2010, 11, 27));

    // Precio below Cantidad: a line takes the price read before it (0 for the first).
    QString debajo = kPlantillaX12Precio;
    debajo.replace("Precio=PO1.5.1\r\nCantidad=PO1.3.1", "Cantidad=PO1.3.1\r\nPrecio=PO1.5.1");
    Configuracion("X12B", "X12 850 PEDIDOS", "X12", debajo);
    const QString f = Fichero(X12("PO1*1*10*EA*5.2**BP*SU-REF-2~PO1*2*4*EA*7**BP*SU-REF-2~"));
    EXPECT_EQ(odette->ImportarMensaje("X12B", f, "7"), "PO-77");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'PO-77'"), 2);
    EXPECT_EQ(Leer("SELECT Precio FROM LDELINS WHERE NumeroMensaje = 'PO-77' AND Linea = 1").toDouble(), 0.0);
    EXPECT_EQ(Leer("SELECT Precio FROM LDELINS WHERE NumeroMensaje = 'PO-77' AND Linea = 2").toDouble(), 5.2);

    // An article given by this system's code: the customer's code, else the article's own.
    sink.Clear();
    // The code sits in PO1.10 and PO1.8 is empty. ART-2 takes SU-REF-2 from the customer's list,
    // ART-9 its own ALT-9, and ART-0, found in neither, gives a notice and no line. PO-77 is
    // already stored and no answer is scripted: the number stays the same and only the new lines
    // remain.
    const QString g = Fichero(X12("PO1*1*3*EA*2*****ART-2~PO1*2*4*EA*2*****ART-9~PO1*3*5*EA*2*****ART-0~"), "g.edi");
    EXPECT_EQ(odette->ImportarMensaje("X12", g, "7"), "PO-77");
    EXPECT_EQ(Lineas("PO-77"), (QStringList{"3|||SU-REF-2", "4|||ALT-9"}));
    EXPECT_TRUE(Aviso("No existe el código alternativo de ART-0 en el cliente 7"));

    TCabeceraMensajeEDI cabecera;
    odette->MostrarMensaje("X12", ReferenciaLector("nodex12_850_4010vics.edi"), cabecera);
    // For X12 the preview shows the type of the configuration, not the group code read from
    // GS.2.1.
    EXPECT_EQ(cabecera.FormatoMensaje, "X12 850 PEDIDOS");
    EXPECT_EQ(cabecera.NumerosMensaje, "08292233294");
    EXPECT_EQ(cabecera.FechasMensaje, "27/11/2010");
}

namespace
{
// Repeticion names the elements that occur many times, so that their values are collected as lists
// and paired by position. The lines are written when the footer section is reached; its entry does
// not need an element in the document, since Programa never writes a Fin.
const char* kPlantillaXML = "[SISTEMA]\r\nRepeticion=Qty\r\nRepeticion=Date\r\n[CABECERA]\r\nNumeroMensaje=Numero\r\n"
                            "FechaMensaje=Fecha\r\nFormatoMensaje=Tipo\r\n[LINEAS_CABECERA]\r\nCodigoAlternativo=Articulo\r\n"
                            "[LINEAS_LINEAS]\r\nCantidad=Qty\r\nFechaEntrega=Date\r\n[LINEAS_PIE]\r\nGrabar=Fin\r\n";

// Without atributo the values are element text. With it the header elements carry the value both
// ways, but Qty and Date carry it only in the attribute, so a reader that ignored the attribute
// would find no lines. The quantity 99 is inside an XML comment and must never be read.
QString Programa(const QString& numero, const QList<QPair<QString, QString>>& lineas, const QString& atributo = {})
{
    const auto cabecera = [&](const QString& e, const QString& v) {
        return "<" + e + (atributo.isEmpty() ? QString() : " " + atributo + "=\"" + v + "\"") + ">" + v + "</" + e + ">";
    };
    QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Programa>" + cabecera("Numero", numero) +
                  cabecera("Fecha", "2024-02-01") + cabecera("Tipo", "DELFOR") + cabecera("Articulo", "SU-REF-2") +
                  "<!-- <Qty>99</Qty> --><Lineas>";
    for (const auto& l : lineas)
        xml += atributo.isEmpty() ? "<Linea><Qty>" + l.first + "</Qty><Date>" + l.second + "</Date></Linea>"
                                  : "<Linea><Qty " + atributo + "=\"" + l.first + "\"/><Date " + atributo + "=\"" +
                                        l.second + "\"/></Linea>";
    return xml + "</Lineas></Programa>";
}
} // namespace

TEST_P(LectoresEDI, XmlSchedulesReadTheirRepeatedLines)
{
    Configuracion("XML", "DELFOR", "XML", kPlantillaXML);
    struct Caso {
        const char* nombre;
        QString plantilla, documento;
        QStringList lineas;
    };
    // Each footer entry writes the collected lines once, so a second entry stores the single line
    // of X3 twice.
    QString dosPies = kPlantillaXML;
    dosPies += "Otra=Fin\r\n";
    QString conAtributo = kPlantillaXML;
    conAtributo.replace("[SISTEMA]\r\n", "[SISTEMA]\r\nTipoAtributo=valor\r\n");
    // X1 mixes dates with and without hyphens. In X2 the line with quantity 0 and the one without
    // a date are dropped, and only 7 on 2024/03/04 is left; a zero is not kept here as it is for
    // an EDIFACT schedule.
    const QList<Caso> casos{
        {"tres", kPlantillaXML, Programa("X1", {{"10", "2024-03-01"}, {"20", "2024-03-08"}, {"30", "20240315"}}),
         {"10|01/03/2024||SU-REF-2", "20|08/03/2024||SU-REF-2", "30|15/03/2024||SU-REF-2"}},
        {"cero y sin fecha", kPlantillaXML, Programa("X2", {{"0", "2024-03-01"}, {"5", ""}, {"7", "2024/03/04"}}),
         {"7|04/03/2024||SU-REF-2"}},
        {"dos pies", dosPies, Programa("X3", {{"4", "2024-03-01"}}),
         {"4|01/03/2024||SU-REF-2", "4|01/03/2024||SU-REF-2"}},
        {"atributo", conAtributo, Programa("X4", {{"6", "2024-03-01"}}, "valor"), {"6|01/03/2024||SU-REF-2"}},
    };
    for (const Caso& c : casos) {
        sink.Clear();
        Configuracion("XML", "DELFOR", "XML", c.plantilla);
        // Takes the number from the document itself: what follows the opening of Numero, then what
        // follows its closing bracket, up to the end tag. This also skips the attribute that X4
        // has in that element.
        const QString numero = c.documento.section("<Numero", 1).section(">", 1).section("</Numero", 0, 0);
        EXPECT_EQ(odette->ImportarMensaje("XML", Fichero(c.documento, "p.xml"), "7"), numero) << c.nombre;
        EXPECT_EQ(Lineas(numero), c.lineas) << c.nombre;
    }

    // Dates fewer than quantities: the message is refused whole.
    QString sinFechas = kPlantillaXML;
    // One quantity and no dates cannot be paired, so the reader refuses the message instead of
    // storing a line with a wrong or missing date.
    sinFechas.replace("FechaEntrega=Date\r\n", "");
    Configuracion("XML", "DELFOR", "XML", sinFechas);
    sink.Clear();
    EXPECT_EQ(odette->ImportarMensaje("XML", Fichero(Programa("X5", {{"1", "2024-03-01"}}), "p.xml"), "7"), "");
    EXPECT_TRUE(Aviso("El mensaje X5 no se ha importado: hay menos fechas de entrega que cantidades"));
    EXPECT_TRUE(Aviso("¡ No se ha generado ningún mensaje (Cantidades = 0)!"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'X5'"), 0);

    // A document type declaration is refused: no entity is ever expanded.
    sink.Clear();
    const QString dtd = "<?xml version=\"1.0\"?><!DOCTYPE P [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><P>&e;</P>";
    EXPECT_EQ(odette->ImportarMensaje("XML", Fichero(dtd, "d.xml"), "7"), "");
    EXPECT_TRUE(Aviso("El mensaje no es un documento XML válido"));

    // The template without dates is still configured at this point, so the full one is put back
    // before the preview.
    Configuracion("XML", "DELFOR", "XML", kPlantillaXML);
    TCabeceraMensajeEDI cabecera;
    odette->MostrarMensaje("XML", Fichero(Programa("X6", {{"1", "2024-03-01"}}), "p.xml"), cabecera);
    EXPECT_EQ(cabecera.NumerosMensaje, "X6");
    EXPECT_EQ(cabecera.FechasMensaje, "01/02/2024");
    EXPECT_EQ(cabecera.FormatoMensaje, "DELFOR");
}

namespace
{
// Slot k (from 1) of a call-off record: quantity at 6 + 15(k-1), 9 characters, its date after it.
const char* kPlantillaVDA = "[CABECERA]\r\nNumeroMensaje=511.6.5\r\nFechaMensaje=511.11.6\r\nFormatoMensaje=511.17.4\r\n"
                            "[LINEAS_CABECERA]\r\nCodigoAlternativo=512.6.10\r\n[LINEAS_LINEAS]\r\n"
                            "Cantidad=513.6.9.21.9.36.9.51.9.66.9.81.9\r\n"
                            "FechaEntrega=513.15.6.30.6.45.6.60.6.75.6.90.6\r\n";

// Three characters of type, two of version and 123 blanks make the 128 of a record. Positions
// count from 1, as in the template, hence the subtraction. A value replaces as many characters as
// it has, so the length holds while the value fits; an empty value leaves blanks.
QString RegistroVDA(const QString& tipo, const QList<QPair<int, QString>>& campos)
{
    QString r = tipo + "01" + QString(123, ' ');
    for (const auto& c : campos)
        r.replace(c.first - 1, c.second.size(), c.second);
    return r;
}

// Quantities are padded with zeros to nine digits. The second slot, for example, has its quantity
// at 21 and its date at 30, as kPlantillaVDA expects. The template reads six slots, so any further
// ones would be ignored.
QString Plazos(const QList<QPair<int, QString>>& plazos)
{
    QList<QPair<int, QString>> campos;
    int k = 0;
    for (const auto& p : plazos) {
        campos << qMakePair(6 + 15 * k, QString("%1").arg(p.first, 9, 10, QLatin1Char('0')));
        campos << qMakePair(15 + 15 * k, p.second);
        ++k;
    }
    return RegistroVDA("513", campos);
}

// The number must have five characters and the date six, the widths the template reads. The last
// record gets no line break, which lets a case shorten it with left().
QString LlamadaVDA(const QString& numero, const QString& fecha, const QString& plazos)
{
    return RegistroVDA("511", {{6, numero}, {11, fecha}, {17, "VDA "}}) + "\r\n" +
           RegistroVDA("512", {{6, "SU-REF-2"}}) + "\r\n" + plazos;
}
} // namespace

TEST_P(LectoresEDI, VdaSlotsTurnTheirCodesIntoDeliveryDates)
{
    Configuracion("VDA", "VDA 4905", "VDA", kPlantillaVDA);
    // With month and day, 240315 is that day. Day 00 means the end of the month: 240300 is
    // 31/03/2024. Month 00 means a week: 240012 is week 12, stored as its Friday, 22/03/2024.
    // 333333 and 444444 are backlog and urgent, and take the message date 01/03/2024. The sixth
    // slot has quantity 0 and gives no line.
    const QString f = Fichero(LlamadaVDA("V0001", "240301",
                                         Plazos({{10, "240315"}, {20, "240300"}, {30, "240012"}, {40, "333333"},
                                                 {50, "444444"}, {0, "240320"}})),
                              "v.txt");
    EXPECT_EQ(odette->ImportarMensaje("VDA", f, "7"), "V0001");
    EXPECT_EQ(Lineas("V0001"), (QStringList{"10|15/03/2024||SU-REF-2", "20|31/03/2024||SU-REF-2",
                                            "30|22/03/2024||SU-REF-2", "40|01/03/2024|3 - Atrasado|SU-REF-2",
                                            "50|01/03/2024|4 - Entrega Urgente|SU-REF-2"}));

    struct Caso {
        const char* nombre;
        QString numero, fecha, plazos;
        QStringList lineas;
        const char* aviso;
    };
    // Year 99 is 1999 and 49 is 2049. A week that does not exist loses only its own slot, but one
    // that is no number refuses the whole message, as does a backlog slot without a message date.
    // Cut to 40 characters, the record still holds slots 1 and 2, while the quantity of slot 3
    // needs positions 36 to 44.
    const QList<Caso> casos{
        {"años 99 y 49", "V0002", "240301", Plazos({{1, "990010"}, {2, "490010"}}),
         {"1|12/03/1999||SU-REF-2", "2|12/03/2049||SU-REF-2"}, nullptr},
        {"semanas que no existen", "V0003", "240301", Plazos({{1, "240000"}, {2, "240054"}, {3, "240101"}}),
         {"3|01/01/2024||SU-REF-2"}, "La semana 240054 del mensaje V0003 no existe: no se graba su cantidad"},
        {"registro corto", "V0004", "240301", Plazos({{4, "240102"}}).left(40), {"4|02/01/2024||SU-REF-2"},
         "El registro 513 del mensaje V0004 es demasiado corto para el plazo 3: no se graba"},
        {"atraso sin fecha de mensaje", "V0005", "", Plazos({{5, "333333"}}), {},
         "El mensaje V0005 no se ha importado: un plazo atrasado o urgente necesita la fecha del mensaje"},
        {"semana que no es número", "V0006", "240301", Plazos({{5, "2400XX"}}), {},
         "El mensaje V0006 no se ha importado: la fecha de semana 2400XX no es válida"},
    };
    for (const Caso& c : casos) {
        sink.Clear();
        odette->ImportarMensaje("VDA", Fichero(LlamadaVDA(c.numero, c.fecha, c.plazos), "v.txt"), "7");
        EXPECT_EQ(Lineas(c.numero), c.lineas) << c.nombre;
        // Cases without an expected notice have a null pointer here, and only their lines are
        // checked.
        if (c.aviso)
            EXPECT_TRUE(Aviso(c.aviso)) << c.nombre;
    }

    // One line of 384 characters: three records (and an empty one), read as the lines were.
    QString seguido = LlamadaVDA("V0007", "240301", Plazos({{8, "240315"}}));
    seguido.remove("\r\n");
    // Checks the helpers before the reader: with no line breaks the records are found by length
    // alone, so one character more or less would shift every later field.
    ASSERT_EQ(seguido.size(), 384);
    EXPECT_EQ(RegistrosVDA(seguido).size(), 4);
    EXPECT_EQ(odette->ImportarMensaje("VDA", Fichero(seguido, "v.txt"), "7"), "V0007");
    EXPECT_EQ(Lineas("V0007"), QStringList{"8|15/03/2024||SU-REF-2"});

    TCabeceraMensajeEDI cabecera;
    odette->MostrarMensaje("VDA", Fichero(seguido, "v.txt"), cabecera);
    EXPECT_EQ(cabecera.NumerosMensaje, "V0007");
    EXPECT_EQ(cabecera.FechasMensaje, "01/03/2024");
    // Unlike X12, the preview takes this from the file: record 511 holds "VDA " and the trailing
    // blank is removed, while the configuration says VDA 4905.
    EXPECT_EQ(cabecera.FormatoMensaje, "VDA");
}

// The three small import windows offer only their kinds of configuration, preview the chosen
// file at once, show a typed customer's name, and store the file's messages for that customer.
TEST_P(LectoresEDI, SmallImportWindowsOfferTheirConfigurationsPreviewAndImport)
{
    // This global and the registry entry below point at objects owned by smart pointers, so both
    // are cleared at the end of the test. Use only EXPECT checks in between: an ASSERT would
    // return early and leave them set for the next test.
    ModuloDatos = modulo.get();
    Configuracion("VDA", "VDA 4905", "VDA", kPlantillaVDA);
    Configuracion("XML", "DELFOR", "XML", "");
    Configuracion("ORD", "ORDERS", "EDIFACT", "");
    // Each window filters by type and by format. VDAX has the right format but the wrong type, ORD
    // is EDIFACT but not DELFOR, and XML is DELFOR in another format; each of them would show up
    // in a list if one of the two conditions were lost.
    Configuracion("VDAX", "DELINS", "VDA", "");
    Ejecutar("UPDATE CFGEDI SET Descripcion = Codigo");
    Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionDELINS) VALUES (1, ?)", {dir.path()});
    // The parameters row was inserted after the module was set up, so it must be read again before
    // the windows can start with this folder as their file name.
    odette->RefrescarParametros();
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
    struct Caso {
        std::function<TfODETImportacionPlantilla*()> Crear;
        QStringList Ofrecidas;
        QString Filtro;
    };
    const QList<Caso> casos{
        {[] { return new TfODETIMDE; }, {"DELFOR"}, "Archivos R (*.r);;Todos los archivos (*.*)"},
        {[] { return new TfODETIMDX; }, {"XML"}, "Archivos XML (*.xml);;Todos los archivos (*.*)"},
        {[] { return new TfODETIVDA; }, {"VDA"}, "Archivos txt (*.txt);;Todos los archivos (*.*)"},
    };
    // The three windows are given this same VDA file: the loop only checks that the chosen path is
    // shown, and the preview is checked later in the VDA window.
    const QString f = Fichero(LlamadaVDA("V0101", "240301", Plazos({{12, "240315"}})), "v.txt");
    for (const Caso& c : casos) {
        std::unique_ptr<TfODETImportacionPlantilla> w(c.Crear());
        w->show();
        QStringList ofrecidas;
        for (int i = 0; i < w->EditConfiguracionMensaje->count(); ++i)
            ofrecidas << w->EditConfiguracionMensaje->itemData(i).toString();
        EXPECT_EQ(ofrecidas, c.Ofrecidas) << qPrintable(w->objectName());
        EXPECT_EQ(w->EditNombreFichero->text(), dir.path());
        QString filtro;
        // Stands in for the modal file dialog, which would block the test. It keeps the filter it
        // was offered, hands back the file and returns true, as if the user had accepted.
        w->DialogoArchivo = [&](const QString&, QString& fichero, const QString& dado) {
            filtro = dado;
            fichero = f;
            return true;
        };
        w->pbExaminar->click();
        EXPECT_EQ(filtro, c.Filtro);
        EXPECT_EQ(w->EditNombreFichero->text(), f);
        w->EditCodigoCliente->setText("7");
        // setText does not move the focus, so the exit handler is called by hand.
        w->EditCodigoClienteExit();
        EXPECT_EQ(w->EditNombreCliente->text(), "Cliente EDI");
        // Text that only begins with a valid code must not find customer 7: the name is emptied.
        w->EditCodigoCliente->setText("7 OR 1=1");
        w->EditCodigoClienteExit();
        EXPECT_EQ(w->EditNombreCliente->text(), "");
    }
    TfODETIVDA w;
    w.show();
    w.DialogoArchivo = [&](const QString&, QString& fichero, const QString&) {
        fichero = f;
        return true;
    };
    // Choosing the file is enough to fill in the number and date; the import button has not been
    // pressed yet.
    w.pbExaminar->click();
    EXPECT_EQ(w.EditNumeroMensaje->toPlainText(), "V0101");
    EXPECT_EQ(w.EditFechaMensaje->toPlainText(), "01/03/2024");
    w.EditCodigoCliente->setText("7");
    w.pbImportar->click();
    EXPECT_EQ(Lineas("V0101"), QStringList{"12|15/03/2024||SU-REF-2"});
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
    ModuloDatos = nullptr;
}

// Without this the TEST_P cases above would have no engine to run on. The tests below it exercise
// only the parsing functions and need no database.
INSTANTIATE_FOR_ENGINES(LectoresEDI);

// The received file must split into records of 128 characters with nothing left over, in the order
// in which they were sent.
TEST(RecorridoVDA, ReferenceCallOffHasSixRecordsInOrder)
{
    const QStringList registros = RegistrosVDA(TextoReferencia("vscodeedi_vda4905.txt"));
    ASSERT_EQ(registros.size(), 6);
    QStringList tipos;
    for (const QString& r : registros) {
        EXPECT_EQ(r.size(), 128);
        tipos << r.left(3);
    }
    EXPECT_EQ(tipos, (QStringList{"511", "512", "513", "515", "518", "519"}));
}

// The walk alone: a prefix matches every segment it begins (DTM+2 also DTM+257), and the
// released characters of a file's own syntax are compared in the default one.
TEST(RecorridoEDIFACT, PrefixesAndReleasedCharacters)
{
    // In the template SU?+X is a single qualifier containing a plus sign, so NAD+SU+X, where X is
    // a separate element, must not match and PROV is ignored. The unknown section OTRA must not
    // stop the sections after it from being read.
    const QList<TLineaPlantillaEDI> plantilla = LeerPlantillaEDI(
        "[CABECERA]\nNumeroMensaje=BGM.3.1\nSuProveedor=NAD+SU?+X.3.1\n[LINEAS_CABECERA]\nPuntoDescarga=NAD+DP.3.1\n"
        "[OTRA]\n[LINEAS_LINEAS]\nFechaEntrega=DTM+2.2.2\n");
    const TLecturaEDI l = RecorrerEDIFACT(
        SegmentosEDIFACT("UNA:+.? 'BGM+220+N1'NAD+SU+X+PROV'NAD+SU?+X+BUENO'NAD+DP+MUELLE'DTM+257:20240101:102'"),
        plantilla);
    ASSERT_TRUE(l.Error.isEmpty());
    EXPECT_EQ(l.NumerosMensaje, QStringList{"N1"});
    EXPECT_EQ(l.SuProveedor, "BUENO");
    EXPECT_EQ(l.PuntoDescarga, "MUELLE");
    // The sizes are asserted, not just expected, because the lines below index into the lists.
    ASSERT_EQ(l.Mensajes.size(), 1);
    ASSERT_EQ(l.Mensajes[0].Acciones.size(), 1);
    EXPECT_EQ(l.Mensajes[0].Acciones[0].Datos.FechaEntrega.date(), QDate(2024, 1, 1));
    // The unloading point was read before the date, as article data, and has to be copied into the
    // line that the date completes.
    EXPECT_EQ(l.Mensajes[0].Acciones[0].Datos.PuntoDescarga, "MUELLE");
}

// Either decimal mark is read, whatever the interchange's UNA declares (receivers accept both).
TEST(RecorridoEDIFACT, BothDecimalMarksWhateverTheUnaSays)
{
    const QList<TLineaPlantillaEDI> plantilla =
        LeerPlantillaEDI("[CABECERA]\nNumeroMensaje=BGM.3.1\n[LINEAS_LINEAS]\nCantidad=QTY+113.2.2\nFechaEntrega=DTM+2.2.2\n");
    // The two UNA strings differ only in the declared decimal mark. In both rounds 12,5 must give
    // 12.5 and 3.5 must give 3.5 without a notice; reading only the declared mark would fail one
    // of them each time.
    for (const char* una : {"UNA:+,? '", "UNA:+.? '"}) {
        const TLecturaEDI l = RecorrerEDIFACT(
            SegmentosEDIFACT(QString(una) + "BGM+220+N1'QTY+113:12,5'DTM+2:20240101:102'QTY+113:3.5'DTM+2:20240102:102'"),
            plantilla);
        ASSERT_EQ(l.Mensajes.size(), 1);
        ASSERT_EQ(l.Mensajes[0].Acciones.size(), 2);
        EXPECT_EQ(l.Mensajes[0].Acciones[0].Datos.Cantidad, 12.5);
        EXPECT_EQ(l.Mensajes[0].Acciones[1].Datos.Cantidad, 3.5);
        EXPECT_TRUE(l.Mensajes[0].Avisos.isEmpty());
    }
}
