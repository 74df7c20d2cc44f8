// What the message document and the comparison with the orders gather, over both engines: the
// backlog of late lines, the late-and-urgent choice, the pending order lines between and on a
// line's delivery dates, the articles the message does not bring, the grouped columns, the
// message range as the key compares it, and statements that do not grow with the messages.
#include "sales/orders/PedidosFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "edi/messages/ListadosMensajesEDI.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/ListadoPDFPrueba.h"
#include "edi/messages/windows/TfODETLDCP.h"
#include "edi/messages/windows/TfODETLDEL.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// Midnight of the day, the same time of day Mensaje stores for its delivery dates, so an order
// line due on a message line's day compares equal to it.
QDateTime DiaListado(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Filled by position from braces in the tests, so a new member belongs at the end and needs a
// default. Direccion defaults to D1, as Pendiente's address does, so message lines and order lines
// meet at one address unless a test says otherwise.
struct TLineaMensaje {
    int Linea;
    QString Alternativo, Articulo;
    QDate Entrega;
    QString TipoEntrega = {}, Situacion = {};
    QString Direccion = QStringLiteral("D1");
    double Cantidad = 10;
};

// A lines-table row as "Linea|SituacionPrograma|Cantidad|CantidadPedido|CodigoArticulo|dd/MM" (the
// article only where the row shows it).
QString FilaListado(const QVariantMap& f)
{
    return QStringList{f.value("Linea").toString(), f.value("SituacionPrograma").toString().trimmed(),
                       QString::number(f.value("Cantidad").toDouble()), QString::number(f.value("CantidadPedido").toDouble()),
                       f.value("CodigoArticulo").toString().trimmed(),
                       f.value("FechaEntrega").toDateTime().date().toString("dd/MM")}
        .join('|');
}
} // namespace

// Company database with two customers, five articles and a TMDOdette on it. Tests add messages
// with Mensaje and order lines with Pendiente, then gather the listings through
// TListadosMensajesEDI or print them from the windows. The fixture owns the module and lends it to
// the registry as a bare pointer, so the pointer must not outlive a test.
class ListadosMensajesEDI : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        for (const char* t : {"PARAODET", "DELINS", "LDELINS"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Pais, "
                 "CIF) VALUES (7, 'Cliente EDI', 'Cliente EDI, S.A.', 'Calle Mayor 1|Pabellón 2', '01001', 'Vitoria', "
                 "'Álava', 'España', 'A01000001'), (8, 'Otro', '', '', '', '', '', '', '')");
        // With | as the separator, the address 'Calle Mayor 1|Pabellón 2' of customer 7 has to
        // come out as two lines of the letterhead, which the document test checks.
        Ejecutar("UPDATE PARAGENE SET CaracterSeparadorCRLF = '|'");
        // B'1 and Y'1 carry an apostrophe, so an article code pasted unescaped into a statement
        // would break it.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo'), ('B''1', 'Codo'), ('C', 'Brida'), "
                 "('Y''1', 'Junta'), ('Z', 'Tapa')");
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        odette = std::make_unique<TMDOdette>(sesion->Database);
        odette->ModuloDatosCreate();
        // The registry keeps a bare pointer to the module that odette owns; TearDown takes it out
        // again.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
    }
    // The order matters: the registry entry is cleared while the module still exists, and the
    // module goes before the base fixture takes down the session whose database it was built on.
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        odette.reset();
        PedidosTest::TearDown();
    }
    // One print format for each of the two document types. It stays out of SetUp because the
    // window test first needs a company without formats to get the notice about the missing one.
    // The header prints message number and customer name, the lines article and situation, so
    // these are the texts a PDF can be searched for.
    void Formatos()
    {
        for (const auto& [codigo, tipo] : {std::pair{"DOC", "Mensaje DELINS"}, std::pair{"CMP", "Mensaje DELINS C"}})
            Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                     "Instrucciones) VALUES (?, ?, ?, 'Grafico', 'A4', 'Ninguno', ?)",
                     {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(tipo),
                      QStringLiteral("[CABECERA]\nFont=Arial;12\nCamp=10;10;0;NumeroMensaje\nCamp=60;10;0;Nombre\n"
                                     "[LINEAS]\nFont=Arial;10\nCamp=10;0;0;CodigoArticulo\n"
                                     "Camp=60;0;0;SituacionPrograma\n")});
    }
    // The text of a listing printed to a PDF by a window's "&Listar" (nothing told meanwhile).
    QString ListarPDF(TfODETListadoMensajes& w)
    {
        const QString texto = ListarSeleccionPDF(w, sink);
        // The window must have left its listing state by the time the click returns, also when the
        // same window lists twice.
        EXPECT_FALSE(w.Listando);
        return texto;
    }
    std::unique_ptr<TMDOdette> odette;
    void Mensaje(const QString& numero, const QDate& fecha, const QList<TLineaMensaje>& lineas, int cliente = 7)
    {
        // The constants are part of what tests expect: price 2.5, last delivery note 77, and 0 in
        // NumeroRegistro and LineaRegistro for a line not yet linked to an order.
        Ejecutar("INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES (?, ?, 'Pedido Abierto', ?)",
                 {numero, cliente, QDateTime(fecha, QTime(0, 0))});
        for (const TLineaMensaje& l : lineas)
            Ejecutar("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, SuPedido, CodigoAlternativo, "
                     "CodigoArticulo, FechaEntrega, Cantidad, Precio, Dto1, Dto2, Dto3, TipoEntrega, SituacionPrograma, "
                     "UltimoAlbaran, NumeroRegistro, LineaRegistro) VALUES (?, ?, ?, 'R1', ?, ?, ?, ?, 2.5, 1, 0, 0, ?, ?, "
                     "77, 0, 0)",
                     {numero, l.Linea, l.Direccion, l.Alternativo, l.Articulo, QDateTime(l.Entrega, QTime(0, 0)), l.Cantidad,
                      l.TipoEntrega, l.Situacion});
    }
    // A pending order line of the customer (order `numero`, created on first use) of which
    // `servida` was shipped; the customer's date JIT (none when invalid) and the shipping date.
    void Pendiente(int numero, int linea, const QString& articulo, double cantidad, const QDateTime& jit,
                   const QDateTime& entrega, double servida = 0, const QString& direccion = "D1", int cliente = 7,
                   const QString& estado = "Pendiente")
    {
        // The header is written by the first call for an order number and left alone by later
        // ones, so a different address or customer needs its own number: 51 for address D2, 60 for
        // customer 8.
        if (Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = ?", {numero}).toInt() == 0)
            Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoDireccionEnvio, SuPedido, Estado) "
                     "VALUES (?, ?, ?, 'P-OLD', 'Pendiente')",
                     {numero, cliente, direccion});
        // An invalid jit is stored as NULL, which is how a test gives a line that has just its
        // shipping date.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado, "
                 "FechaEntrega, FechaEntregaJIT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {numero, linea, cliente, articulo, cantidad, estado, entrega, jit.isValid() ? QVariant(jit) : QVariant()});
        if (servida > 0)
            Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, "
                     "LineaRegistro) VALUES (?, 1, ?, ?, ?, ?)",
                     {numero * 100 + linea, articulo, servida, numero, linea});
    }
    QStringList Filas(const TMensajeListadoEDI& m)
    {
        QStringList out;
        for (const QVariantMap& f : m.Lineas)
            out << FilaListado(f);
        return out;
    }
};

TEST_P(ListadosMensajesEDI, DeliveryRangeProposedFromTheMessageDate)
{
    // The cases fix both ends: seven days before the message, and the last day of the third month
    // after it. 10 May gives 3 May to 31 August; 30 November crosses the year and ends on 28
    // February; 1 March goes back over a leap day to 23 February.
    const struct {
        QDate Mensaje, Desde, Hasta;
    } casos[] = {{QDate(2024, 5, 10), QDate(2024, 5, 3), QDate(2024, 8, 31)},
                 {QDate(2024, 11, 30), QDate(2024, 11, 23), QDate(2025, 2, 28)},
                 {QDate(2024, 3, 1), QDate(2024, 2, 23), QDate(2024, 6, 30)}};
    for (const auto& c : casos) {
        QDate desde, hasta;
        TListadosMensajesEDI::RangoEntrega(c.Mensaje, desde, hasta);
        EXPECT_EQ(desde, c.Desde) << qPrintable(c.Mensaje.toString());
        EXPECT_EQ(hasta, c.Hasta) << qPrintable(c.Mensaje.toString());
    }
}

TEST_P(ListadosMensajesEDI, DocumentShowsTheBacklogOfLateLinesAndCanKeepOnlyLateAndUrgentOnes)
{
    Mensaje("M1", QDate(2024, 5, 2),
            {{1, "ALT-A", "A", QDate(2024, 5, 2), "3 - Atrasado", "1 - En Firme"},
             {2, "ALT-A", "A", QDate(2024, 5, 9), "", "1 - En Firme"},
             {3, "ALT-B", "B'1", QDate(2024, 5, 9), "4 - Entrega Urgente", "4 - Prevision"}});
    Mensaje("M2", QDate(2024, 5, 2), {{1, "ALT-A", "A", QDate(2024, 5, 9), "", "1 - En Firme"}});
    // Customer 7's backlog of A by 2 May: 10 due 30 April and 5 of 8 due 1 May (3 shipped);
    // not the line due in June, the finished one, nor customer 8's.
    Pendiente(50, 1, "A", 10, {}, DiaListado(2024, 4, 30));
    Pendiente(50, 2, "A", 8, {}, DiaListado(2024, 5, 1), 3);
    Pendiente(50, 3, "A", 7, {}, DiaListado(2024, 6, 1));
    Pendiente(50, 4, "A", 9, {}, DiaListado(2024, 4, 1), 0, "D1", 7, "Terminado");
    Pendiente(60, 1, "A", 4, {}, DiaListado(2024, 4, 1), 0, "D1", 8);

    TListadosMensajesEDI listados(Empresa());
    QList<TMensajeListadoEDI> m;
    ASSERT_TRUE(listados.Documento("M1", "M2", false, m)) << qPrintable(listados.Error());
    ASSERT_EQ(m.size(), 2);
    // The late line shows the backlog where its situation would stand: 10 + (8 - 3) = 15 instead
    // of "1 - En Firme". Row 2 repeats article A, so its article is blank, and row 3 starts B'1
    // and shows it.
    EXPECT_EQ(Filas(m[0]), (QStringList{"1|15|10|0|A|02/05", "2|1 - En Firme|10|0||09/05", "3|4 - Prevision|10|0|B'1|09/05"}));
    EXPECT_DOUBLE_EQ(m[0].Lineas[0].value("CantidadAtraso").toDouble(), 15);
    EXPECT_EQ(m[0].Lineas[0].value("Descripcion").toString().trimmed(), "Tubo");
    EXPECT_DOUBLE_EQ(m[0].Lineas[2].value("Precio").toDouble(), 2.5);
    EXPECT_EQ(m[0].Lineas[2].value("UltimoAlbaran").toInt(), 77);
    // The last delivery note follows the grouping too: row 3 opens its article and has it, while
    // row 2 continues A and lacks the key altogether.
    EXPECT_FALSE(m[0].Lineas[1].contains("UltimoAlbaran"));
    const QVariantMap& cabecera = m[0].Cabecera;
    EXPECT_EQ(cabecera.value("NumeroCopias").toInt(), 1);
    EXPECT_EQ(cabecera.value("CIF").toString(), "A01000001");
    EXPECT_EQ(cabecera.value("Membrete").toString(),
              "Cliente EDI\r\nCliente EDI, S.A.\r\nCalle Mayor 1\r\nPabellón 2\r\n01001 Vitoria\r\nÁlava España");

    // The same list is passed again and must hold two messages, not four: a run replaces what the
    // list had.
    ASSERT_TRUE(listados.Documento("M1", "M2", true, m)) << qPrintable(listados.Error());
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(Filas(m[0]), (QStringList{"1|15|10|0|A|02/05", "2|4 - Prevision|10|0|B'1|09/05"}));
    EXPECT_TRUE(m[1].Lineas.isEmpty());
    EXPECT_EQ(m[1].Cabecera.value("NumeroMensaje").toString(), "M2");
}

TEST_P(ListadosMensajesEDI, ComparisonPlacesPendingOrderLinesBetweenAndOnTheMessageDates)
{
    Mensaje("C1", QDate(2024, 5, 2),
            {{1, "ALT-A", "A", QDate(2024, 5, 10), "", "1 - En Firme"},
             {2, "ALT-A", "A", QDate(2024, 5, 20), "", "4 - Prevision"},
             {3, "ALT-B", "B'1", QDate(2024, 5, 15)},
             {4, "ALT-C", "C", QDate(2024, 12, 1)}});
    Pendiente(50, 1, "A", 4, DiaListado(2024, 5, 5), DiaListado(2024, 5, 3));   // before the first line: listed
    Pendiente(50, 2, "A", 6, DiaListado(2024, 5, 10), DiaListado(2024, 5, 8), 1); // on its day: 5 counted in it
    Pendiente(50, 3, "A", 3, DiaListado(2024, 5, 15), DiaListado(2024, 5, 13)); // between the two lines
    Pendiente(50, 4, "A", 9, DiaListado(2024, 5, 25), DiaListado(2024, 5, 23)); // after them: not listed
    Pendiente(51, 1, "A", 8, DiaListado(2024, 5, 12), DiaListado(2024, 5, 10), 0, "D2"); // another address
    Pendiente(50, 5, "C", 2, DiaListado(2024, 6, 1), DiaListado(2024, 6, 1));   // the message brings C
    Pendiente(50, 6, "Z", 2, DiaListado(2024, 6, 1), DiaListado(2024, 6, 1));
    // With no customer date this line is placed by its shipping date, 3 June. The next one has
    // both dates and is placed by the customer's, 4 June, not by 2 June.
    Pendiente(50, 7, "Y'1", 1, {}, DiaListado(2024, 6, 3));
    Pendiente(50, 8, "Y'1", 1, DiaListado(2024, 6, 4), DiaListado(2024, 6, 2));

    TListadosMensajesEDI listados(Empresa());
    QStringList estados;
    listados.Estado = [&](const QString& t) { estados << t; };
    QList<TMensajeListadoEDI> m;
    ASSERT_TRUE(listados.Comparativo("C1", "C1", QDate(2024, 4, 25), QDate(2024, 8, 31), false, m))
        << qPrintable(listados.Error());
    ASSERT_EQ(m.size(), 1);
    // Order lines before or between A's dates become rows of their own with message quantity 0,
    // such as 4 on 5 May and 3 on 15 May. The one due on 10 May is added to that day's message row
    // instead, with the 6 - 1 = 5 still to ship. The article is shown on A's first row, here an
    // order row.
    const QStringList mensaje{"1|En Pedido|0|4|A|05/05", "2|1 - En Firme|10|5||10/05", "3|En Pedido|0|3||15/05",
                              "4|4 - Prevision|10|0||20/05", "5||10|0|B'1|15/05"};
    EXPECT_EQ(Filas(m[0]), mensaje);
    EXPECT_TRUE(estados.contains("Creando informe... B'1"));

    // The extra rows come after the same five, with the numbering running on from 6.
    ASSERT_TRUE(listados.Comparativo("C1", "C1", QDate(2024, 4, 25), QDate(2024, 8, 31), true, m))
        << qPrintable(listados.Error());
    ASSERT_EQ(m.size(), 1);
    // Then the articles the message does not bring, by article and day; the first row of each
    // article shows it, with the order's reference and address.
    const QStringList sinMensaje{"6|Pedido sin mensaje|0|1|Y'1|03/06", "7|Pedido sin mensaje|0|1||04/06",
                                 "8|Pedido sin mensaje|0|2|Z|01/06"};
    EXPECT_EQ(Filas(m[0]), mensaje + sinMensaje);
    EXPECT_EQ(m[0].Lineas[5].value("SuPedido").toString(), "P-OLD");
    EXPECT_EQ(m[0].Lineas[5].value("Descripcion").toString(), "Junta");
}

// The range is the key's own: "1234/1" sorts after "123/9999" and stays out.
TEST_P(ListadosMensajesEDI, MessageRangeAsTheKeyComparesIt)
{
    // Text order decides, character by character: '/' sorts before '4', so "1234/1" lies past the
    // upper end; "123/10" comes before "123/5"; letters sort after digits, which leaves "123/a"
    // and "123/B" out.
    const QStringList todos{"123/5", "1234/1", "123/0", "123/9999", "122/9", "123/a", "123/B", "123/10"};
    for (const QString& n : todos)
        Mensaje(n, QDate(2024, 5, 2), {{1, "ALT-A", "A", QDate(2024, 5, 9)}});
    TListadosMensajesEDI listados(Empresa());
    QList<TMensajeListadoEDI> m;
    ASSERT_TRUE(listados.Documento("123/0", "123/9999", false, m)) << qPrintable(listados.Error());
    QStringList numeros;
    for (const TMensajeListadoEDI& x : std::as_const(m))
        numeros << x.Cabecera.value("NumeroMensaje").toString();
    // The list is compared unsorted, so this checks the order the document returns as well as the
    // range, both ends included.
    EXPECT_EQ(numeros, (QStringList{"123/0", "123/10", "123/5", "123/9999"}));
    // The same range and order by Python over the case-folded bytes.
    TV_REQUIERE_PROGRAMAS("python3");
    const char* guion = "import sys\n"
                        "k = lambda s: s.casefold().encode()\n"
                        "lo, hi, ns = sys.argv[1], sys.argv[2], sys.argv[3:]\n"
                        "print('|'.join(sorted((n for n in ns if k(lo) <= k(n) <= k(hi)), key=k)))\n";
    // After "-c" and the script, the arguments are the two ends and then the candidates, as the
    // script unpacks them.
    const TResultadoHerramienta r = EjecutarHerramienta("python3", QStringList{"-c", guion, "123/0", "123/9999"} + todos);
    ASSERT_EQ(r.Codigo, 0);
    EXPECT_EQ(numeros.join('|'), QString::fromUtf8(r.Salida).trimmed());
}

// Both listings cost the same statements over 10 messages as over 50 of 20 lines each.
TEST_P(ListadosMensajesEDI, StatementsDoNotGrowWithTheMessages)
{
    // Three-digit numbers make text order agree with numeric order, so S001 to S010 is exactly ten
    // messages. Two articles and a late line in every five make the runs read articles and
    // backlogs too.
    for (int n = 1; n <= 50; ++n) {
        QList<TLineaMensaje> lineas;
        for (int l = 1; l <= 20; ++l)
            lineas << TLineaMensaje{l, l <= 10 ? "ALT-A" : "ALT-B", l <= 10 ? "A" : "B'1", QDate(2024, 5, 1).addDays(l),
                                    l % 5 == 0 ? "3 - Atrasado" : ""};
        Mensaje(QString("S%1").arg(n, 3, 10, QLatin1Char('0')), QDate(2024, 5, 2), lineas);
    }
    // Odd lines are of A, which the messages bring, and even ones of Z, which they do not, so both
    // parts of the comparison have work.
    for (int l = 1; l <= 30; ++l)
        Pendiente(50, l, l % 2 ? "A" : "Z", 5, DiaListado(2024, 5, 1).addDays(l), DiaListado(2024, 5, 1).addDays(l));
    TListadosMensajesEDI listados(Empresa());
    QList<TMensajeListadoEDI> m;
    // The cost is the difference of the connection's statement counter around one call. The result
    // stays in the shared m, which is why the size checked after both calls is that of the
    // 50-message run.
    const auto coste = [&](const QString& hasta, bool comparativo) {
        const qint64 antes = Empresa().StatementCount();
        EXPECT_TRUE(comparativo ? listados.Comparativo("S001", hasta, QDate(2024, 1, 1), QDate(2024, 12, 31), true, m)
                                : listados.Documento("S001", hasta, false, m));
        return Empresa().StatementCount() - antes;
    };
    for (bool comparativo : {false, true}) {
        const qint64 diez = coste("S010", comparativo), cincuenta = coste("S050", comparativo);
        EXPECT_EQ(m.size(), 50);
        EXPECT_EQ(diez, cincuenta) << comparativo;
        // Equal costs alone would also pass with a large fixed number of statements, so there is a
        // ceiling as well.
        EXPECT_LE(cincuenta, 6) << comparativo;
    }
}

// The two windows offscreen: their checks in order, nothing listed for a range without messages
// (the range asked for, not the last one listed), and the document and comparison to a PDF.
TEST_P(ListadosMensajesEDI, ListingWindowsCheckTheirChoicesAndPrintTheRangeAskedFor)
{
    {
        TfODETLDEL w;
        w.show();
        // A run of z sorts after digits and other letters, so the untouched upper end leaves the
        // range open.
        EXPECT_EQ(w.HastaNumeroMensaje->Text(), QString(20, 'z'));
        sink.Clear();
        w.pbListarClick();
        ASSERT_EQ(sink.Shown().size(), 1);
        EXPECT_EQ(sink.Shown()[0].text, "¡Debe definir el Formato del Impreso");
    }
    Formatos();
    Mensaje("M1", QDate(2024, 5, 2),
            {{1, "ALT-A", "A", QDate(2024, 5, 2), "3 - Atrasado"}, {2, "ALT-Z", "Z", QDate(2024, 5, 9), "", "1 - En Firme"}});
    Pendiente(50, 1, "A", 12, {}, DiaListado(2024, 4, 30));
    {
        TfODETLDCP w;
        w.show();
        // Neither day 32 nor month 13 exists. The formats are in place by now, so the date is the
        // one notice expected.
        w.DesdeFechaEntrega->SetText("32/13/2024");
        sink.Clear();
        w.pbListarClick();
        ASSERT_EQ(sink.Shown().size(), 1);
        EXPECT_EQ(sink.Shown()[0].text, "¡La fecha de Desde Fecha Entrega es incorrecta! Repita por favor.");
    }

    // The static values hand a range to the next window: its constructor takes them into the edits
    // and empties them, so a later window does not inherit them. M0 is not a stored message.
    TfODETLDEL::MensajeDesdeListado() = "M0";
    TfODETLDEL::MensajeHastaListado() = "M0";
    TfODETLDEL w;
    EXPECT_TRUE(TfODETLDEL::MensajeDesdeListado().isEmpty());
    EXPECT_EQ(w.DesdeNumeroMensaje->Text(), "M0");
    w.show();
    w.VisualizacionPrevia->setChecked(false);
    sink.Clear();
    w.pbListarClick();
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "No existen datos para listar.");
    w.DesdeNumeroMensaje->SetText("M1");
    w.HastaNumeroMensaje->SetText("M1");
    const QString documento = ListarPDF(w);
    EXPECT_TRUE(documento.contains("M1")) << qPrintable(documento);
    EXPECT_TRUE(documento.contains("Cliente EDI")) << qPrintable(documento);
    // 12 is A's backlog, printed in the situation column of the late line.
    EXPECT_TRUE(documento.contains("12")) << qPrintable(documento);
    EXPECT_TRUE(documento.contains("1 - En Firme")) << qPrintable(documento);
    // Again over the same range: it prints again.
    EXPECT_TRUE(ListarPDF(w).contains("1 - En Firme"));

    TfODETLDCP::MensajeDesdeComparativo() = "M1";
    TfODETLDCP::MensajeHastaComparativo() = "M1";
    TfODETLDCP::FechaMensajeComparativo() = DiaListado(2024, 5, 2);
    TfODETLDCP c;
    EXPECT_TRUE(TfODETLDCP::MensajeHastaComparativo().isEmpty());
    // Unlike the two message numbers, the date survives the constructor, so the test has to clear
    // it itself at the end. From 2 May it proposes 25 April to 31 August.
    EXPECT_EQ(TfODETLDCP::FechaMensajeComparativo(), DiaListado(2024, 5, 2));
    EXPECT_EQ(c.DesdeFechaEntrega->Text(), "25/04/2024");
    EXPECT_EQ(c.HastaFechaEntrega->Text(), "31/08/2024");
    c.show();
    c.pbArticulosQueNoVienen->setChecked(true);
    // M1 does not bring article C, and 20 May lies inside the proposed range, so this line must
    // appear as an order without message.
    Pendiente(50, 2, "C", 3, DiaListado(2024, 5, 20), DiaListado(2024, 5, 20));
    const QString comparativo = ListarPDF(c);
    EXPECT_TRUE(comparativo.contains("Pedido sin mensaje")) << qPrintable(comparativo);
    TfODETLDCP::FechaMensajeComparativo() = QDateTime();
}

INSTANTIATE_FOR_ENGINES(ListadosMensajesEDI);
