// Customer orders from stored messages over both engines: the closed rule appending to the
// order of the same address and reference, the open rule replacing the pending part of earlier
// orders and the readjustment by what was delivered after the last accepted delivery note, the
// links of the message lines, and a failure at any write leaving everything as it was.
#include "sales/orders/PedidosFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "edi/messages/windows/TfODETIMPE.h"
#include "edi/messages/windows/TfODETLDCP.h"
#include "edi/messages/windows/TfODETLDEL.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/ui/Controles.h"
#include "support/DefinicionesPrueba.h"

#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>

namespace
{
// Filled by position, like the lines of a message. Precio 0 leaves the price to the customer's
// agreed one, and UltimoAlbaran 0 says that the message names no accepted delivery note. The
// shared reference R1 lets lines fall into the same order unless a test gives another.
struct TLineaPrueba {
    int Linea;
    QString Articulo;
    double Cantidad;
    double Precio = 0;
    int UltimoAlbaran = 0;
    QString SuPedido = QStringLiteral("R1");
    QDate Entrega = QDate(2024, 5, 10);
};
} // namespace

// Customer 7 with one delivery address and two articles, plus a TMDOdette that works with the
// order module of the base fixture. Tests store a message with Mensaje, prepare earlier orders and
// delivery notes with PedidoAnterior and Albaran, run GenerarPedidosDeCliente, and compare the
// order lines through Lineas or the whole written state through Foto.
class PedidosEDI : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        for (const char* t : {"PARAODET", "DELINS", "LDELINS", "CFGEDI"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda) VALUES (7, 'Cliente EDI', 1)");
        // The two transit days separate the customer's delivery date from the shipping date: goods
        // due on the 10th leave on the 8th.
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Poblacion, DiasTransito) "
                 "VALUES (7, 'Envio', 'D1', 'Muelle Norte', 'Vitoria', 2)");
        // The inch mark and the quotes in A's description have to reach the order line and the
        // import grid unchanged.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo 3/4\" \"largo\"'), ('B', 'Codo')");
        odette = std::make_unique<TMDOdette>(sesion->Database);
        odette->ModuloDatosCreate();
        // The order module belongs to the base fixture and is just lent here, so TearDown destroys
        // odette before the base fixture goes.
        odette->AsignarModuloPedidos(pedidos.get());
    }
    void TearDown() override
    {
        odette.reset();
        PedidosTest::TearDown();
    }
    void Mensaje(const QString& numero, const QString& tipo, const QList<TLineaPrueba>& lineas,
                 const QString& tipoEntrega = {}, const QString& situacion = {})
    {
        // Customer, message date, address D1, discount 5 and remark 'Muelle 3' are fixed, and
        // tests count on them. The links to an order start at 0; a run fills them, so
        // NumeroRegistro > 0 counts the linked lines.
        Ejecutar("INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES (?, 7, ?, ?)",
                 {numero, tipo, QDateTime(QDate(2024, 5, 2), QTime(0, 0))});
        for (const TLineaPrueba& l : lineas)
            Ejecutar("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, SuPedido, CodigoArticulo, "
                     "UltimoAlbaran, FechaEntrega, Cantidad, Precio, Dto1, Dto2, Dto3, Observaciones, TipoEntrega, "
                     "SituacionPrograma, NumeroRegistro, LineaRegistro) "
                     "VALUES (?, ?, 'D1', ?, ?, ?, ?, ?, ?, 5, 0, 0, 'Muelle 3', ?, ?, 0, 0)",
                     {numero, l.Linea, l.SuPedido, l.Articulo, l.UltimoAlbaran, QDateTime(l.Entrega, QTime(0, 0)),
                      l.Cantidad, l.Precio, tipoEntrega, situacion});
    }
    // An earlier order of customer 7 at D1 with pending lines of article A.
    void PedidoAnterior(int numero, const QList<double>& cantidades)
    {
        // The reference VIEJO differs from the R1 of the messages, so these orders can be reached
        // through customer, address and article, but not by reference.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoDireccionEnvio, SuPedido, Estado) "
                 "VALUES (?, 7, 'D1', 'VIEJO', 'Pendiente')",
                 {numero});
        for (int i = 0; i < cantidades.size(); ++i)
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado) "
                     "VALUES (?, ?, 7, 'A', ?, 'Pendiente')",
                     {numero, i + 1, cantidades[i]});
    }
    // A delivery note to customer 7 at D1 with one line of A (serving an order line or none).
    void Albaran(int numero, double cantidad, int pedido = 0, int linea = 0, const QString& marca = {})
    {
        // An order and line of 0 make a delivery that serves no order line; it still counts as
        // delivered after an accepted note. The mark "SI" makes the note the accepted one.
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, CodigoDireccionEnvio) VALUES (?, 7, 'D1')", {numero});
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, LineaRegistro, "
                 "UltimoEnvioAceptado) VALUES (?, 1, 'A', ?, ?, ?, ?)",
                 {numero, cantidad, pedido, linea, marca});
    }
    // Every order line as "order/line article quantity state", in order.
    QStringList Lineas()
    {
        QStringList out;
        const TSqlResult r = Empresa().Execute(
            "SELECT NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado FROM LPEDIDO ORDER BY NumeroRegistro, Linea");
        for (const QVariantList& f : r.rows)
            out << QString("%1/%2 %3 %4 %5").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toString().trimmed())
                       .arg(f[3].toDouble()).arg(f[4].toString().trimmed());
        return out;
    }
    // Everything the generation may write, to compare before and after a failed run.
    QString Foto()
    {
        // Order lines, order states, the links of the message lines and the accepted marks are the
        // four things a run changes here. Each query is ordered, so two pictures of the same data
        // are the same text.
        QStringList out = Lineas();
        for (const char* sql : {"SELECT NumeroRegistro, Estado FROM PEDIDO ORDER BY NumeroRegistro",
                                "SELECT NumeroMensaje, Linea, NumeroRegistro, LineaRegistro FROM LDELINS ORDER BY 1, 2",
                                "SELECT NumeroAlbaran, UltimoEnvioAceptado FROM LALBARAN ORDER BY 1"}) {
            const TSqlResult r = Empresa().Execute(sql);
            for (const QVariantList& f : r.rows) {
                QStringList v;
                for (const QVariant& x : f)
                    v << x.toString().trimmed();
                out << v.join('|');
            }
        }
        return out.join('\n');
    }
    std::unique_ptr<TMDOdette> odette;
};

TEST_P(PedidosEDI, ClosedRuleMakesOneOrderAndAppendsTheNextMessageToItEvenWhenFinished)
{
    Mensaje("M1", "Pedido Cerrado", {{1, "A", 10, 12.5}, {2, "B", 4, 3}});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("M1")) << qPrintable(odette->MotivoGeneracion());
    // The message has made the one order of the database, so the highest number is that order's.
    const int numero = Leer("SELECT MAX(NumeroRegistro) FROM PEDIDO").toInt();
    EXPECT_EQ(Lineas(), QStringList({QString("%1/1 A 10 Pendiente").arg(numero), QString("%1/2 B 4 Pendiente").arg(numero)}));
    EXPECT_EQ(Leer("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = ?", {numero}).toString().trimmed(), "R1");
    EXPECT_EQ(Leer("SELECT Nombre FROM PEDIDO WHERE NumeroRegistro = ?", {numero}).toString().trimmed(), "Muelle Norte");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1' AND NumeroRegistro = ?", {numero}).toInt(), 2);
    EXPECT_EQ(Leer("SELECT LineaRegistro FROM LDELINS WHERE NumeroMensaje = 'M1' AND Linea = 2").toInt(), 2);

    // Both levels are finished by hand, so the next message has to find the order whatever its
    // state.
    Ejecutar("UPDATE LPEDIDO SET Estado = 'Terminado'");
    Ejecutar("UPDATE PEDIDO SET Estado = 'Terminado'");
    Mensaje("M2", "Pedido Cerrado", {{1, "B", 1, 1}, {2, "A", 2, 1}});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("M2")) << qPrintable(odette->MotivoGeneracion());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 1);
    // The new lines carry on from the two existing ones as 3 and 4 and are pending, and the header
    // has to go back to pending with them.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE Linea IN (3, 4) AND Estado = 'Pendiente'").toInt(), 2);
    EXPECT_EQ(EstadoCabecera(numero), "Pendiente");
}

TEST_P(PedidosEDI, LineTakesTransitDaysPriceDescriptionAndRemarksOfTheMessage)
{
    Mensaje("M1", "Pedido Cerrado", {{1, "A", 10, 12.5}}, "Firme", "Programa provisional semanal");
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("M1")) << qPrintable(odette->MotivoGeneracion());
    const TSqlResult r = Empresa().Execute("SELECT FechaEntregaJIT, FechaEntrega, Precio, Dto1, Importe, Descripcion, "
                                           "Observaciones, SuLineaPedido FROM LPEDIDO");
    ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
    const QVariantList& f = r.rows[0];
    EXPECT_EQ(f[0].toDateTime().date(), QDate(2024, 5, 10));
    // 10 May less the two transit days of address D1; the customer's own date stays in
    // FechaEntregaJIT.
    EXPECT_EQ(f[1].toDateTime().date(), QDate(2024, 5, 8));
    EXPECT_DOUBLE_EQ(f[2].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(f[3].toDouble(), 5);
    // 10 x 12.5 = 125, less the line's 5 % discount, gives 118.75.
    EXPECT_DOUBLE_EQ(f[4].toDouble(), 118.75);
    EXPECT_EQ(f[5].toString().trimmed(), "Tubo 3/4\" \"largo\"");
    // Delivery type, programme situation and the line's remark are joined with spaces and cut to
    // 40 characters. The joined text has 43, so the end of "Muelle 3" is lost; longer values in
    // front would push out more of it.
    EXPECT_EQ(f[6].toString(), QString("Firme Programa provisional semanal Muelle 3").left(40));
    EXPECT_EQ(f[7].toInt(), 1);
}

// A line priced 0 takes the customer's agreed price and discounts, one with its own price keeps
// it and its discounts; the customer's own description always, the customer's extended
// description only when the sales setting asks for it (else the article's, its line breaks
// kept), the version only under version control (the customer's before the article's).
TEST_P(PedidosEDI, CustomerSpecificationGivesPriceDescriptionsAndVersionAsTheSettingsSay)
{
    // The line break inside the text is what is under test: it has to arrive in the order line as
    // it was stored.
    Ejecutar("UPDATE ARTICULO SET DescripcionAmpliada = ?, Version = 'V1' WHERE Codigo = 'A'", {"Propia\nsegunda"});
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, DescripcionAmpliada, PrecioVenta, "
             "DtoLinea1, DtoLinea2, DtoLinea3, Version) VALUES (7, 'A', 'Tubo del cliente 1/2\"', ?, 8, 10, 0, 0, 'V2')",
             {"Del cliente\nen dos l\u00edneas"});
    struct Caso {
        double Precio;
        const char* Ampliada;
        const char* Version;
        double PrecioEsperado, Dto1Esperado;
        QString AmpliadaEsperada, VersionEsperada;
    };
    // The first case takes price 8 and discount 10 from the customer's specification because the
    // message says 0. The second keeps 12.5 with the message's own discount 5. The third turns on
    // the extended description without the version, which shows that the two settings act
    // independently.
    const QList<Caso> casos{{0, "NO", "NO", 8, 10, "Propia\nsegunda", ""},
                            {12.5, "SI", "SI", 12.5, 5, "Del cliente\nen dos l\u00edneas", "V2"},
                            {0, "SI", "NO", 8, 10, "Del cliente\nen dos l\u00edneas", ""}};
    int n = 0;
    for (const Caso& caso : casos) {
        // The number serves as message number and as order reference, so a case makes an order of
        // its own and the query by SuPedido finds just its line.
        const QString numero = QString("E%1").arg(++n);
        // The settings change between runs of the same module, so a run must not go by values read
        // in an earlier one.
        Ejecutar("UPDATE PARAGENE SET IncorporarDAmpliadaVenta = ?", {caso.Ampliada});
        Ejecutar("UPDATE PARAALMA SET ControlVersion = ?", {caso.Version});
        Mensaje(numero, "Pedido Cerrado", {{1, "A", 10, caso.Precio, 0, numero}});
        ASSERT_TRUE(odette->GenerarPedidosDeCliente(numero)) << qPrintable(odette->MotivoGeneracion());
        const TSqlResult r = Empresa().Execute(
            "SELECT L.Precio, L.Dto1, L.Descripcion, L.DescripcionAmpliada, L.Version FROM LPEDIDO L "
            "JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro WHERE P.SuPedido = ?",
            {numero});
        ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
        const QVariantList& f = r.rows[0];
        EXPECT_DOUBLE_EQ(f[0].toDouble(), caso.PrecioEsperado) << n;
        EXPECT_DOUBLE_EQ(f[1].toDouble(), caso.Dto1Esperado) << n;
        EXPECT_EQ(f[2].toString().trimmed(), "Tubo del cliente 1/2\"") << n;
        EXPECT_EQ(f[3].toString(), caso.AmpliadaEsperada) << n;
        EXPECT_EQ(f[4].toString().trimmed(), caso.VersionEsperada) << n;
    }
}

TEST_P(PedidosEDI, OpenRuleReplacesPendingLinesAndKeepsWhatWasShipped)
{
    PedidoAnterior(50, {100, 20});
    PedidoAnterior(60, {15});
    Albaran(90, 30, 50, 1);
    Mensaje("D1", "Pedido Abierto", {{1, "A", 25}, {2, "A", 50}, {3, "B", 8}});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("D1")) << qPrintable(odette->MotivoGeneracion());
    const QStringList l = Lineas();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], "50/1 A 30 Terminado");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 60").toInt(), 0);
    EXPECT_EQ(EstadoCabecera(50), "Terminado");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE Estado = 'Pendiente'").toInt(), 3);

    // A second run replaces its own lines: one set of them.
    const QString antes = Lineas().mid(1).join(',').remove(QRegularExpression("^\\d+/| \\d+/"));
    // The message's earlier lines are pending by now, so they are replaced like those of an older
    // order. If they were added again, there would be 7 lines instead of 4.
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("D1")) << qPrintable(odette->MotivoGeneracion());
    EXPECT_EQ(Lineas().size(), 4);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE Estado = 'Pendiente'").toInt(), 3);
    EXPECT_FALSE(antes.isEmpty());
}

// The open rule appends an article to the newest order of the reference (spelt in any case)
// holding it, also when that order came or went earlier in the same run.
TEST_P(PedidosEDI, OpenRuleFindsTheArticleInTheReferencesOrdersAsTheRunChangesThem)
{
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoDireccionEnvio, SuPedido, Estado) "
             "VALUES (70, 7, 'D1', 'R1', 'Pendiente'), (80, 7, 'D1', 'R1', 'Pendiente')");
    // Order 70 holds a finished A and a pending B, order 80 nothing but a pending B. Once B is
    // replaced, 80 is empty and disappears, and neither order holds B any more.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado) "
             "VALUES (70, 1, 7, 'A', 5, 'Terminado'), (70, 2, 7, 'B', 4, 'Pendiente'), (80, 1, 7, 'B', 2, 'Pendiente')");
    TLineaPrueba b{2, "B", 3}, a{3, "A", 6};
    b.SuPedido = a.SuPedido = QStringLiteral("r1");
    // The articles come as A, B, A, so the second A has to look for its order after B's
    // replacement has changed both of them.
    Mensaje("D1", "Pedido Abierto", {{1, "A", 10}, b, a});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("D1")) << qPrintable(odette->MotivoGeneracion());
    const QStringList l = Lineas();
    ASSERT_EQ(l.size(), 3) << qPrintable(l.join(','));
    EXPECT_EQ(l[0], "70/1 A 5 Terminado");
    EXPECT_EQ(l[1], "70/2 A 6 Pendiente");
    // No order of the reference holds B any longer at that point, so B gets a new one.
    EXPECT_TRUE(l[2].endsWith("/1 B 3 Pendiente") && !l[2].startsWith("70/")) << qPrintable(l[2]);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 80").toInt(), 0);
}

// An order the run made takes a later message line of the article for the same address and
// reference, after another article's order came between (its first line was finished by what
// was delivered after the accepted note, so it is not replaced).
TEST_P(PedidosEDI, OpenRuleAppendsALaterLineToTheOrderTheRunMade)
{
    // Note 99 is the accepted one and note 100 came after it, so 10 of A are delivered beyond what
    // the customer has counted. Both message lines of A, 5 and 6, fit within that and come out
    // finished.
    Albaran(99, 5, 0, 0, "SI");
    Albaran(100, 10);
    Mensaje("D1", "Pedido Abierto", {{1, "A", 5, 0, 99}, {2, "B", 3}, {3, "a", 6, 0, 99}});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("D1")) << qPrintable(odette->MotivoGeneracion());
    const QStringList l = Lineas();
    ASSERT_EQ(l.size(), 3) << qPrintable(l.join(','));
    const QString pedidoA = l[0].section('/', 0, 0);
    EXPECT_EQ(l[0].section('/', 1), "1 A 5 Terminado");
    // The article is matched without regard to case, yet the line keeps the spelling of the
    // message.
    EXPECT_EQ(l[1], pedidoA + "/2 a 6 Terminado");
    EXPECT_TRUE(l[2].endsWith("/1 B 3 Pendiente") && !l[2].startsWith(pedidoA + "/")) << qPrintable(l[2]);
    EXPECT_EQ(Leer("SELECT LineaRegistro FROM LDELINS WHERE Linea = 3").toInt(), 2);
}

TEST_P(PedidosEDI, ReadjustmentByWhatWasDeliveredAfterTheAcceptedNote)
{
    struct Caso {
        int UltimoAlbaran;
        QStringList Esperado; // article A's new lines as "quantity state"
    };
    // With note 100 accepted, the 40 of note 101 count against the message: they cover the first
    // 25 completely, which is finished, and the remaining 15 reduce the second line from 50 to 35
    // pending. With no accepted note, the quantities stay as the message gives them.
    const QList<Caso> casos{{100, {"25 Terminado", "35 Pendiente"}}, {0, {"25 Pendiente", "50 Pendiente"}}};
    for (const Caso& caso : casos) {
        // The cases share one test database, so orders, notes and messages are emptied before
        // each; the message and note numbers are used again.
        Ejecutar("DELETE FROM LPEDIDO");
        Ejecutar("DELETE FROM PEDIDO");
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
        Ejecutar("DELETE FROM LDELINS");
        Ejecutar("DELETE FROM DELINS");
        Albaran(99, 5, 0, 0, "SI");
        Albaran(100, 10);
        Albaran(101, 40);
        Mensaje("D1", "Pedido Abierto", {{1, "A", 25, 0, caso.UltimoAlbaran}, {2, "A", 50, 0, caso.UltimoAlbaran}});
        // Note 99 was stored as accepted, so its mark goes too; neither the message nor the notes
        // then name an accepted one.
        if (caso.UltimoAlbaran == 0)
            Ejecutar("UPDATE LALBARAN SET UltimoEnvioAceptado = ''");
        ASSERT_TRUE(odette->GenerarPedidosDeCliente("D1")) << qPrintable(odette->MotivoGeneracion());
        QStringList nuevas;
        for (const QString& l : Lineas())
            nuevas << l.section(' ', 2);
        EXPECT_EQ(nuevas, caso.Esperado) << caso.UltimoAlbaran;
        if (caso.UltimoAlbaran == 100) {
            EXPECT_EQ(Leer("SELECT UltimoEnvioAceptado FROM LALBARAN WHERE NumeroAlbaran = 100").toString().trimmed(), "SI");
            // The mark moves from note 99 to the one the message names; exactly one note of the
            // article carries it afterwards.
            EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE UltimoEnvioAceptado = 'SI'").toInt(), 1);
        }
    }
}

TEST_P(PedidosEDI, AFailureAtAnyWriteLeavesOrdersLinesMarksAndLinksAsBefore)
{
    struct Caso {
        const char* Tabla;
        const char* Columna;
    };
    // A column from each of the four tables a run writes. Renaming it makes the statement that
    // uses it fail in the engine itself, at a different point of the run in each case.
    const QList<Caso> casos{{"LPEDIDO", "Observaciones"}, {"LDELINS", "LineaRegistro"},
                            {"LALBARAN", "UltimoEnvioAceptado"}, {"PEDIDO", "PorcentajeIVAPortes"}};
    PedidoAnterior(50, {100, 20});
    // The message names note 90, already marked, and the 10 of note 91 count as delivered after
    // it, so the run has order lines, marks and links to write.
    Albaran(90, 30, 50, 1, "SI");
    Albaran(91, 10);
    Mensaje("D1", "Pedido Abierto", {{1, "A", 25, 0, 90}, {2, "A", 50, 0, 90}}); // order 50 has reference VIEJO
    for (const Caso& caso : casos) {
        const QString antes = Foto();
        Ejecutar(QString("ALTER TABLE %1 RENAME COLUMN %2 TO Renombrada").arg(caso.Tabla, caso.Columna));
        EXPECT_FALSE(odette->GenerarPedidosDeCliente("D1")) << caso.Tabla;
        EXPECT_TRUE(odette->MotivoGeneracion().contains("D1"));
        // The name has to be back before Foto runs, since Foto reads some of the renamed columns
        // itself.
        Ejecutar(QString("ALTER TABLE %1 RENAME COLUMN Renombrada TO %2").arg(caso.Tabla, caso.Columna));
        EXPECT_EQ(Foto(), antes) << caso.Tabla;
    }
    // With the columns restored, the same module generates the same message: the failed runs left
    // nothing behind that stops a later one.
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("D1")) << qPrintable(odette->MotivoGeneracion());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroRegistro > 0").toInt(), 2);
}

TEST_P(PedidosEDI, SeriesAskedOnceBeforeTheRunAndUnknownKindRefused)
{
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion) VALUES (3, 'Tres')");
    // Two references make two orders under the closed rule, so a question asked per order would
    // show up twice. Just one answer is scripted.
    Mensaje("M1", "Pedido Cerrado", {{1, "A", 1, 1, 0, "R1"}, {2, "A", 1, 1, 0, "R2"}});
    sink.Clear();
    sink.Script({"3"});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("M1")) << qPrintable(odette->MotivoGeneracion());
    // Both headers numbered in the range of series 3, as the order module numbers it.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro BETWEEN 300000001 AND 399999999").toInt(), 2);
    int preguntas = 0;
    // The comparison adds 1 for a match and 0 otherwise. Other notices of the run are not counted.
    for (const auto& e : sink.Shown())
        preguntas += e.text == "Introduzca la Serie por Defecto:";
    EXPECT_EQ(preguntas, 1);

    Mensaje("X1", "Otro", {{1, "A", 1}});
    EXPECT_FALSE(odette->GenerarPedidosDeCliente("X1"));
}

// The cost of a message line does not grow with the message: the statements of a run of 60
// lines over those of a run of 15 stay within a constant per line.
TEST_P(PedidosEDI, StatementsPerMessageLineBoundedByAConstant)
{
    const auto coste = [&](const QString& numero, int lineas) {
        QList<TLineaPrueba> l;
        // Half of the lines are of A and half of B, grouped by article, and the reference carries
        // the message number, so the two runs do not share an order by reference.
        for (int i = 1; i <= lineas; ++i)
            l << TLineaPrueba{i, i <= lineas / 2 ? "A" : "B", double(i), 1, 0, "R-" + numero};
        Mensaje(numero, "Pedido Abierto", l);
        const qint64 antes = Empresa().StatementCount();
        EXPECT_TRUE(odette->GenerarPedidosDeCliente(numero)) << qPrintable(odette->MotivoGeneracion());
        return Empresa().StatementCount() - antes;
    };
    const qint64 corto = coste("S15", 15), largo = coste("S60", 60);
    // Subtracting the short run from the long one cancels what a run costs once, and 60 - 15 = 45
    // is the number of lines that made the difference.
    const double porLinea = double(largo - corto) / 45;
    // A line costs its insert and its link; what the lines share is read once a run.
    EXPECT_LE(porLinea, 3.0) << corto << " " << largo;
    // Both messages stay linked, 15 + 60 lines, so the low cost does not come from lines left out.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroRegistro > 0").toInt(), 75);
}

// A company made before the definitions declared the indexes a generation finds its orders,
// order lines and accepted delivery notes by (dropped here from the tables the definitions
// made) gets them, as the definitions make them, at its first run; the runs after it on the
// same connection do not ask again.
TEST_P(PedidosEDI, TablesWithoutTheGenerationIndexesGetThemAtTheFirstRun)
{
    // Remembers the folder when created and puts it back when destroyed. A fatal assertion returns
    // from the middle of the test, and the setting is global, so restoring it on the last line
    // would not be enough.
    struct TCarpeta {
        QString antes = ConfiguracionInicio().PathBaseDatosGeneral;
        ~TCarpeta() { ConfiguracionInicio().PathBaseDatosGeneral = antes; }
    } carpeta;
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    // The three indexes with their fields in order: the field list is compared as a whole, so an
    // index with the same name on other fields would not pass.
    const struct {
        const char* tabla;
        const char* indice;
        QStringList campos;
    } indices[] = {{"PEDIDO", "PEDIDO_Clave3", {"CodigoCliente", "CodigoDireccionEnvio", "SuPedido"}},
                   {"LPEDIDO", "LPEDIDO_Clave4", {"CodigoArticulo", "Estado"}},
                   {"LALBARAN", "LALBARAN_Clave7", {"CodigoArticulo", "UltimoEnvioAceptado"}}};
    const auto campos = [&](const char* tabla, const char* nombre) {
        // Index names are compared without regard to case, as an engine may fold the name it was
        // given. An empty list means that there is no such index.
        for (const TSqlIndexInfo& i : Empresa().Catalogue().Indexes(QString::fromLatin1(tabla)))
            if (i.name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
                return i.fields;
        return QStringList();
    };
    // Drops the index under the name the catalogue reports and then asks the catalogue again. The
    // result is true when the index is absent afterwards, also if it was never there.
    const auto quitar = [&](const char* tabla, const char* nombre) {
        for (const TSqlIndexInfo& x : Empresa().Catalogue().Indexes(QString::fromLatin1(tabla)))
            if (x.name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0) {
                EXPECT_TRUE(Empresa().ExecuteNative("DROP INDEX " + x.name).ok) << tabla;
            }
        return campos(tabla, nombre).isEmpty();
    };
    for (const auto& i : indices)
        ASSERT_TRUE(quitar(i.tabla, i.indice)) << i.tabla;
    Mensaje("I1", "Pedido Cerrado", {{1, "A", 2, 1}});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("I1")) << qPrintable(odette->MotivoGeneracion());
    for (const auto& i : indices)
        EXPECT_EQ(campos(i.tabla, i.indice), i.campos) << i.tabla;
    // Dropped again: the next run on the connection leaves them as they are.
    ASSERT_TRUE(quitar("LPEDIDO", "LPEDIDO_Clave4"));
    Mensaje("I2", "Pedido Cerrado", {{1, "B", 1, 1}});
    ASSERT_TRUE(odette->GenerarPedidosDeCliente("I2")) << qPrintable(odette->MotivoGeneracion());
    // The index staying away is what shows that the check was made once for the connection: had
    // the second run looked again, it would have created the index anew.
    EXPECT_TRUE(campos("LPEDIDO", "LPEDIDO_Clave4").isEmpty());
}

namespace
{
const char* kPlantillaProgramas = "[CABECERA]\r\nNumeroMensaje=BGM.3.1\r\nFechaMensaje=DTM+137.2.2\r\n"
                                  "FormatoMensaje=UNH.3.1\r\nFinLineaArticulo=DTM+2.2.2\r\n[LINEAS_CABECERA]\r\n"
                                  "CodigoAlternativo=LIN.4.1\r\n[LINEAS_LINEAS]\r\nCantidad=QTY+113.2.2\r\n"
                                  "FechaEntrega=DTM+2.2.2\r\n";

QString Programa(const QString& numero, const QString& cantidad, const QString& fecha)
{
    // A call gives a complete interchange from UNB to UNZ, so two results joined make one file
    // with two messages. The message date is fixed at 1 February 2024, from which the comparison's
    // delivery range is checked later.
    return "UNB+UNOA:3+PROV+EMPRESA+240201:1200+1'UNH+1+DELFOR:D:96A:UN'BGM+241+" + numero +
           "+9'DTM+137:20240201:102'LIN+++SU-A:IN'QTY+113:" + cantidad + "'DTM+2:" + fecha + ":102'UNT+9+1'UNZ+1+1'";
}
} // namespace

// The order import window driven offscreen: a handed-over file, an unknown one, the fallback
// configurations of a standard, a two-message file previewed and imported, and the orders made
// from it painting their lines red.
TEST_P(PedidosEDI, OrderImportWindowStepsThroughPreviewImportAndGeneration)
{
    ModuloDatos = modulo.get();
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
    // Ties the code SU-A of the files to article A for customer 7, from which the grid gets its
    // description.
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (7, 'A', 'SU-A')");
    // Three EDIFACT configurations and two VDA ones, of which some are for order messages and some
    // are not, so the offer can be checked by standard and by message type. Just PROG gets
    // instructions, as it is the one used to translate.
    for (const QStringList& c : {QStringList{"PROG", "DELFOR", "EDIFACT"}, QStringList{"PED", "ORDERS", "EDIFACT"},
                                 QStringList{"OTRO", "INVOIC", "EDIFACT"}, QStringList{"VDA", "VDA 4905", "VDA"},
                                 QStringList{"VDAX", "DELINS", "VDA"}})
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje, Instrucciones) VALUES (?, ?, ?, ?, ?)",
                 {c[0], c[0], c[1], c[2], c[0] == "PROG" ? QString(kPlantillaProgramas) : QString()});
    QTemporaryDir dir;
    // The file is closed when f goes out of scope, so its content is on disk before the window
    // opens the returned path.
    const auto fichero = [&](const QString& nombre, const QString& texto) {
        QFile f(dir.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return dir.filePath(nombre);
    };
    const QString programas = fichero("programas.edi", Programa("P1", "5", "20240301") + Programa("P2", "6", "20240302"));
    const auto ofrecidas = [](TfODETIMPE& w) {
        QStringList out;
        for (int i = 0; i < w.EditConfiguracionMensaje->count(); ++i)
            out << w.EditConfiguracionMensaje->itemData(i).toString();
        return out;
    };

    // The path is handed over through a static value that the constructor takes and empties, so
    // the second window below starts without a file.
    TfODETIMPE::FicheroMensajeRecibido() = programas;
    {
        TfODETIMPE w;
        EXPECT_TRUE(TfODETIMPE::FicheroMensajeRecibido().isEmpty());
        EXPECT_EQ(w.EditNombreFicheroMensajeEDI->text(), programas);
        // With a file handed over there is nothing to browse for, and importing waits until the
        // file has been translated.
        EXPECT_FALSE(w.pbExaminar_CarpetaMensajesRecibidos->isEnabled());
        EXPECT_TRUE(w.pbAplicar3_Traducir->isEnabled());
        EXPECT_FALSE(w.pbImportar->isEnabled());
    }

    TfODETIMPE w;
    w.show();
    EXPECT_EQ(ofrecidas(w).size(), 5);
    QString elegido;
    // Stands in for the file dialog and answers with whatever elegido holds at the moment of the
    // click, so the steps below just assign it and press the button.
    w.DialogoArchivo = [&](const QString& titulo, QString& f, const QString& filtro) {
        EXPECT_EQ(titulo, "Seleccione el Archivo EDI de Pedido de Cliente");
        EXPECT_EQ(filtro, "Todos los Archivos (*.*)");
        f = elegido;
        return true;
    };
    elegido = fichero("raro.txt", "HOLA");
    w.pbExaminar_CarpetaMensajesRecibidos->click();
    EXPECT_EQ(w.NormaMensaje(), "DESCONOCIDO");
    EXPECT_FALSE(w.pbAplicar3_Traducir->isEnabled());
    bool avisado = false;
    // Looks through all the notices for the one expected, since the sink may hold others from
    // earlier steps.
    for (const auto& e : sink.Shown())
        avisado |= e.text == "El fichero del mensaje EDI no tiene un formato conocido de pedido";
    EXPECT_TRUE(avisado);

    // 5 + 123 = 128 characters, the fixed record length of VDA files. The offer narrows to the VDA
    // order configuration and leaves out VDAX, whose message type is DELINS.
    elegido = fichero("v.txt", "51101" + QString(123, ' '));
    w.pbExaminar_CarpetaMensajesRecibidos->click();
    EXPECT_EQ(ofrecidas(w), QStringList{"VDA"});

    elegido = programas;
    w.pbExaminar_CarpetaMensajesRecibidos->click();
    // DELFOR and ORDERS are offered for an EDIFACT file; the INVOIC configuration has the same
    // standard but is not for orders.
    EXPECT_EQ(ofrecidas(w), (QStringList{"PROG", "PED"}));
    ASSERT_TRUE(w.pbAplicar3_Traducir->isEnabled());
    w.pbAplicar3_Traducir->click();
    EXPECT_EQ(w.EditNumeroMensaje->toPlainText(), "P1\nP2");
    // The messages do not say which stored customer they belong to; the code entered here selects
    // it before the import.
    w.EditCodigoCliente->setText("7");
    w.pbImportarClick();
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->item(0, 15)->text(), "P1");
    EXPECT_EQ(w.DBGrid1->item(1, 15)->text(), "P2");
    EXPECT_EQ(w.DBGrid1->item(0, 10)->text(), "Tubo 3/4\" \"largo\"");
    // The line is imported but has no order yet. After the generation the colour turns to red,
    // which is checked on the other row.
    EXPECT_NE(w.DBGrid1->item(0, 0)->foreground().color(), QColor(Qt::red));
    ASSERT_TRUE(w.pbGenerar_Pedidos->isEnabled());

    // Each print button opens a new listing on the import's range; the comparison's delivery
    // range comes from the first message's date (1 February).
    Tabla("IMPRESO");
    RegistrarMensajesEDI();
    ModuloDatos = nullptr; // no user rights to check here
    // The click hands back a window that the caller owns, hence the unique_ptr. Two clicks must
    // give two windows, not the same one again.
    std::unique_ptr<TForm> documento(w.pbImprimirClick()), otro(w.pbImprimirClick());
    auto* ldel = dynamic_cast<TfODETLDEL*>(documento.get());
    ASSERT_NE(ldel, nullptr);
    EXPECT_NE(otro.get(), documento.get());
    EXPECT_EQ(ldel->DesdeNumeroMensaje->Text(), "P1");
    EXPECT_EQ(ldel->HastaNumeroMensaje->Text(), "P2");
    std::unique_ptr<TForm> comparativo(w.pbImprimir2_ComparativoClick());
    auto* ldcp = dynamic_cast<TfODETLDCP*>(comparativo.get());
    ASSERT_NE(ldcp, nullptr);
    EXPECT_EQ(ldcp->HastaNumeroMensaje->Text(), "P2");
    EXPECT_EQ(ldcp->DesdeFechaEntrega->Text(), "25/01/2024");
    EXPECT_EQ(ldcp->HastaFechaEntrega->Text(), "31/05/2024");
    // The listing window leaves this static date set, so it is cleared for the tests that follow.
    TfODETLDCP::FechaMensajeComparativo() = QDateTime();
    ModuloDatos = modulo.get();

    // Answers the confirmation the window asks for before it generates the orders.
    sink.Script({"SI"});
    w.pbGenerar_Pedidos->click();
    EXPECT_EQ(w.DBGrid1->item(1, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroRegistro > 0").toInt(), 2);
    // With the orders made, both buttons go off, so the same import cannot be generated a second
    // time from this window.
    EXPECT_FALSE(w.pbGenerar_Pedidos->isEnabled());
    EXPECT_FALSE(w.pbImportar->isEnabled());
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
    ModuloDatos = nullptr;
}

namespace
{
// The readers' X12 850 template, with the order reference taken from BEG.
const char* kPlantillaX12 = "[CABECERA]\r\nFormatoMensaje=GS.2.1\r\nNumeroMensaje=BEG.4.1\r\nSuPedido=BEG.4.1\r\n"
                            "FechaMensaje=BEG.6.1\r\nFechaEntrega=DTM*002.3.1\r\n[LINEAS_CABECERA]\r\n"
                            "CodigoAlternativo=PO1.8.1\r\n[LINEAS_LINEAS]\r\nPrecio=PO1.5.1\r\nCantidad=PO1.3.1\r\n";
} // namespace

// A purchase order nobody here wrote, through the order import window: recognised as X12,
// previewed, imported and made into one closed order whose lines add up to the file's total.
TEST_P(PedidosEDI, ReferenceX12PurchaseOrderBecomesOneOrderAddingUpToItsTotal)
{
    ModuloDatos = modulo.get();
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
    // Runs on leaving the test by any path, also when an ASSERT returns early, so neither global
    // keeps pointing at a module the fixture is about to destroy.
    const auto olvidar = qScopeGuard([] {
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        ModuloDatos = nullptr;
    });
    // The customer's codes in the order of the file's lines: the first becomes W1 and the last W6.
    // The order lines are later compared with these numbers, which checks the sequence along with
    // the articles.
    const QStringList alternativos{"065322-117", "066850-116", "060733-110", "065308-116", "065374-118", "067504-118"};
    for (int i = 0; i < alternativos.size(); ++i) {
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)", {QString("W%1").arg(i + 1), alternativos[i]});
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (7, ?, ?)",
                 {QString("W%1").arg(i + 1), alternativos[i]});
    }
    // The one configuration stored, so the window has to settle on it without a choice. Its
    // template takes message number and order reference from the same element, which is why both
    // are compared with one value below.
    Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje, Instrucciones) "
             "VALUES ('X12', 'Pedidos X12', 'X12 850 PEDIDOS', 'X12', ?)",
             {QString(kPlantillaX12)});
    const QString fichero = QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/messages/reference/nodex12_850_4010vics.edi");

    TfODETIMPE w;
    w.show();
    w.DialogoArchivo = [&](const QString&, QString& f, const QString&) {
        f = fichero;
        return true;
    };
    w.pbExaminar_CarpetaMensajesRecibidos->click();
    EXPECT_EQ(w.NormaMensaje(), "X12");
    EXPECT_EQ(w.CodigoConfiguracion(), "X12");
    ASSERT_TRUE(w.pbAplicar3_Traducir->isEnabled());
    w.pbAplicar3_Traducir->click();
    EXPECT_EQ(w.EditNumeroMensaje->toPlainText(), "08292233294");
    EXPECT_EQ(w.EditFechaMensaje->toPlainText(), "27/11/2010");
    EXPECT_EQ(w.EditFormatoMensaje->text(), "X12 850 PEDIDOS");
    w.EditCodigoCliente->setText("7");
    w.pbImportarClick();
    EXPECT_EQ(w.MensajeImportado(), "08292233294");
    ASSERT_EQ(w.DBGrid1->rowCount(), 6);

    sink.Script({"SI"});
    w.pbGenerar_Pedidos->click();
    // Six message lines with one reference and one address have to end in a single order.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 1);
    EXPECT_EQ(Leer("SELECT SuPedido FROM PEDIDO").toString().trimmed(), "08292233294");
    const TSqlResult r = Empresa().Execute("SELECT Linea, CodigoArticulo, Importe FROM LPEDIDO ORDER BY Linea");
    ASSERT_TRUE(r.ok && r.rows.size() == 6) << qPrintable(r.error);
    // Amounts are rounded to whole cents one by one and added as integers, so the sum can be
    // compared exactly, without the residue of adding doubles.
    qint64 centimos = 0;
    for (int i = 0; i < r.rows.size(); ++i) {
        EXPECT_EQ(r.rows[i][0].toInt(), i + 1);
        EXPECT_EQ(r.rows[i][1].toString().trimmed(), QString("W%1").arg(i + 1));
        centimos += qRound64(r.rows[i][2].toDouble() * 100);
    }
    EXPECT_EQ(centimos, 1304594); // AMT*1*13045.94
    EXPECT_EQ(w.DBGrid1->item(5, 0)->foreground().color(), QColor(Qt::red));
}

// TEST_P only defines the test bodies; this runs them for the engines.
INSTANTIATE_FOR_ENGINES(PedidosEDI);
