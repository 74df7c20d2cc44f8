// The valuation of a work order and its detail views over real databases: sections, control
// units and their dependents, unlinked parts, receipts at their rate, dependent orders and the
// statements that do not grow with the units; the views' captions, columns and rows, bound.
#include "FabricacionFixture.h"

#include "production/workorders/ValoracionOT.h"
#include "production/workorders/VistasDetalleOT.h"

#include <QRegularExpression>

namespace
{

// Expected results are written as lines of text, so that one comparison covers order, captions and
// figures together. Filas does this for the valuation; Vista and Titulos do it for the rows and
// captions of a detail view.
class ValoracionOTTest : public FabricacionTest
{
protected:
    QStringList Filas(int Orden, const TOpcionesValoracionOT& o = {})
    {
        TValoracionOT v(*fabricacion);
        QStringList filas;
        // A row with values becomes "description|planned|real|deviation", with "|C" added for a
        // control unit; headings and blank rows give their description alone. The deviation is
        // planned less real: 100 and 80 give 20.
        for (const TFilaValoracionOT& f : v.Filas(Orden, o))
            filas << (f.ConValores ? QStringLiteral("%1|%2|%3|%4%5")
                                         .arg(f.Descripcion)
                                         .arg(f.Prevista)
                                         .arg(f.Real)
                                         .arg(f.Desviacion())
                                         .arg(f.Control ? "|C" : "")
                                   : f.Descripcion);
        return filas;
    }
    // The section of the rows that begins with a heading, up to its blank row.
    static QStringList Seccion(const QStringList& Filas, const QString& Titulo)
    {
        // The blank row is searched from the heading onwards, as earlier sections end in one too,
        // and it is left out of the result. A heading that is not found gives an empty list.
        const qsizetype i = Filas.indexOf(Titulo);
        const qsizetype fin = Filas.indexOf(QString(), i);
        return i < 0 ? QStringList() : Filas.mid(i, fin - i);
    }
    // A control unit 010 over 020 (planned 100, real 80) and 030 (planned 50, real 70).
    void Control()
    {
        Orden(1);
        UdInt(1, "010", "Control");
        // Planned is time by rate: 10 x 10 = 100 here and 5 x 10 = 50 for the next. Unit 010 gets
        // no figures of its own, so what it shows must come from these two.
        UdInt(1, "020", "Interna", 10, 10);
        UdInt(1, "030", "Interna", 5, 10);
        Parte({.orden = 1, .unidad = "020", .importe = 80});
        Parte({.orden = 1, .unidad = "030", .importe = 70});
    }
    // A view's rows as text, its named values bound in the order they stand.
    QStringList Vista(const TVistaDetalleOF& v)
    {
        QString sql = v.Sql;
        QVariantList valores;
        static const QRegularExpression nombre(QStringLiteral(":([A-Za-z0-9]+)"));
        // The search starts again from the beginning after each replacement; a "?" no longer
        // matches, so it moves on to the next name. A name that stands twice is bound twice, which
        // keeps the values in step with the marks.
        for (auto m = nombre.match(sql); m.hasMatch(); m = nombre.match(sql)) {
            valores << v.Parametros.value(m.captured(1));
            sql.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("?"));
        }
        const TSqlResult r = Empresa().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        QStringList filas;
        // Cells are trimmed, so padded text columns compare alike, and joined by commas. The tests
        // pick a column by its place between commas, counted from 0.
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& x : f)
                c << x.toString().trimmed();
            filas << c.join(',');
        }
        return filas;
    }
    static QString Titulos(const TVistaDetalleOF& v)
    {
        QStringList t;
        // Columnas holds one column per line, and its caption is the text before the first comma.
        for (const QString& l : v.Columnas.split(QStringLiteral("\r\n")))
            t << l.section(',', 0, 0);
        return t.join(',');
    }
};

TEST_P(ValoracionOTTest, AControlUnitSumsUpItsUnitsWhichCountByThemselves)
{
    Control();
    TOpcionesValoracionOT o;
    // 010 shows 100 + 50 planned and 80 + 70 real. The section total is 150 and not 300, because
    // the control unit repeats its units and is left out of the sum.
    EXPECT_EQ(Seccion(Filas(1, o), "Unidades Internas:"),
              QStringList({"Unidades Internas:", "     -> Int 010|150|150|0|C", "    Int 020|100|80|20",
                           "    Int 030|50|70|-20", "   Total Unidades Internas|150|150|0"}));
    o.OperacionesDependientes = false;
    // Hiding the dependent operations takes their rows away but not their amounts: the total is
    // still 150.
    EXPECT_EQ(Seccion(Filas(1, o), "Unidades Internas:"),
              QStringList({"Unidades Internas:", "     -> Int 010|150|150|0|C", "   Total Unidades Internas|150|150|0"}));
    o.Detalle = false;
    EXPECT_EQ(Filas(1, o), QStringList({"   Total Unidades Comerciales|0|0|0", "", "   Total Unidades Externas|0|0|0", "",
                                        "   Total Unidades Internas|150|150|0", "", "   Total OF Dependientes|0|0|0", "",
                                        "Total de la ORDEN|150|150|0"}));
    // The grand total adds up the sections that are switched on, so with the four off it is 0
    // although the order has costs.
    o.Comerciales = o.Externas = o.Internas = o.Dependientes = false;
    EXPECT_EQ(Filas(1, o), QStringList({"Total de la ORDEN|0|0|0"}));
}

TEST_P(ValoracionOTTest, UnlinkedPartsReceiptsAtTheirRateAndDependentOrders)
{
    Orden(1);
    UdCom(1, "A", 2, "", 40);
    Material(1, "A", 1, 25);
    Material(1, "", 1, 30);
    // Planned 2 x (60 + 40) = 200.
    UdExt(1, "E", 2, 60, 40);
    Recepcion(1, 1, "UE:1/E", 1, 200, 1.5);
    // A rate of 0 leaves the amount as it is: 200 x 1.5 + 10 = 310 real.
    Recepcion(2, 1, "UE:1/E", 1, 10, 0);
    Parte({.orden = 1, .unidad = "", .importe = 12});
    Orden(2, 1);
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A1', 'Bomba')");
    // With a blank description the order is named by its article: "Art. A1 Bomba".
    Ejecutar("UPDATE ORDENF SET Descripcion = '', CodigoArticulo = 'A1' WHERE NumeroOrden = 2");
    UdExt(2, "E", 1, 5, 0);
    Recepcion(3, 1, "UE:2/E", 1, 200, 1.5);
    Recepcion(3, 2, "UE:20/E", 1, 999, 1.5); // another order whose number begins alike
    // Order 3 hangs from 2 and not from 1, so listing it shows that dependents are followed down
    // the chain.
    Orden(3, 2, "Tercera");
    Material(3, "X", 1, 7);
    const QStringList filas = Filas(1);
    EXPECT_EQ(Seccion(filas, "Unidades Comerciales:"),
              QStringList({"Unidades Comerciales:", "    Com A|40|25|15", "    Partes no vinculados a Ud.Comrciales|0|30|-30",
                           "   Total Unidades Comerciales|40|55|-15"}));
    EXPECT_EQ(Seccion(filas, "Unidades Externas:"),
              QStringList({"Unidades Externas:", "    Ext E|200|310|-110", "   Total Unidades Externas|200|310|-110"}));
    EXPECT_EQ(Seccion(filas, "Unidades Internas:"),
              QStringList({"Unidades Internas:", "    Partes no vinculados a Ud.Internas|0|12|-12",
                           "   Total Unidades Internas|0|12|-12"}));
    // Each dependent order has a row with its own amounts; the 7 of order 3 is not added into
    // order 2. The receipt of order 2 enters here as 200, without the rate of 1.5.
    EXPECT_EQ(Seccion(filas, "Ordenes Dependientes:"),
              QStringList({"Ordenes Dependientes:", "    OF 2 · Art. A1 Bomba|5|200|-195", "    OF 3 Tercera|0|7|-7",
                           "   Total OF Dependientes|5|207|-202"}));
    // Planned 40 + 200 + 0 + 5 = 245, real 55 + 310 + 12 + 207 = 584.
    EXPECT_EQ(filas.last(), "Total de la ORDEN|245|584|-339");
}

TEST_P(ValoracionOTTest, StatementsDoNotGrowWithUnitsOrOrders)
{
    const auto preparar = [this](int orden, int n) {
        Orden(orden);
        UdInt(orden, "000", "Control");
        for (int i = 1; i <= n; ++i) {
            // Padded to three digits: 001, 002 and so on, in line with the control unit 000.
            const QString u = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            UdCom(orden, u, 1, "", 1);
            UdExt(orden, u, 1, 1, 0);
            UdInt(orden, u, "Interna", 1, 1);
            // Numbers such as 101 and 212 keep the dependents of the two orders apart while n
            // stays below 100.
            Orden(orden * 100 + i, orden);
        }
    };
    preparar(1, 2);
    preparar(2, 12);
    const qint64 pocas = Sentencias([&] { Filas(1); });
    const qint64 muchas = Sentencias([&] { Filas(2); });
    // Order 2 has six times the units and dependents of order 1, so a statement run per unit or
    // per order would make the counts differ.
    EXPECT_EQ(pocas, muchas);
    // 12 units of each of three kinds at 1 make 36, which shows that the larger order was really
    // read.
    EXPECT_EQ(Filas(2).last(), "Total de la ORDEN|36|0|36");
}

TEST_P(ValoracionOTTest, PurchaseLinesOfTheWholeOrderByPrefix)
{
    Compra(1, 1, "UE:25/010", "P");
    Compra(1, 2, "UE:25/zz1", "P");
    // Order 250 begins like 25, so the prefix must take in the slash. The UC line below belongs to
    // a commercial unit and must stay out of the EXT view.
    Compra(1, 3, "UE:250/1", "P");
    Compra(1, 4, "UC:25/010", "P");
    const TVistaDetalleOF todas = TVistasDetalleOT::Pedidos(25, "", "EXT");
    EXPECT_EQ(todas.Titulo, "Detalle de Pedidos de la Orden: 25");
    EXPECT_EQ(Titulos(todas), "N.Pedido,Línea,Fecha,C.Artículo,Descripción,F.Entrega,Cantidad,Estado");
    QStringList lineas;
    for (const QString& f : Vista(todas))
        lineas << f.section(',', 1, 1);
    EXPECT_EQ(lineas, QStringList({"1", "2"}));
    const TVistaDetalleOF unidad = TVistasDetalleOT::Pedidos(25, "010", "COM");
    EXPECT_EQ(unidad.Titulo, "Detalle de Pedidos de la Orden: 25 Unidad: 010");
    // Stops the test here if the size is wrong, as the next line indexes the first row.
    ASSERT_EQ(Vista(unidad).size(), 1);
    EXPECT_EQ(Vista(unidad)[0].section(',', 1, 1), "4");
}

TEST_P(ValoracionOTTest, PartsViewsWithAndWithoutTheUnitColumn)
{
    Parte({.orden = 7, .unidad = "010", .tiempo = 2});
    Parte({.orden = 7, .unidad = "020", .tiempo = 3});
    // Order 8 repeats unit 010, so a view that filtered by unit alone would show a row too many.
    Parte({.orden = 8, .unidad = "010", .tiempo = 4});
    Material(7, "010", 5);
    Material(8, "010", 6);
    const TVistaDetalleOF todas = TVistasDetalleOT::Partes(7, "");
    EXPECT_EQ(Titulos(todas), "Unidad,Operario,Fecha,Hora,C.Proceso,C.Operación,Tiempo");
    EXPECT_EQ(Vista(todas).size(), 2);
    const TVistaDetalleOF unidad = TVistasDetalleOT::Partes(7, "020");
    EXPECT_EQ(unidad.Titulo, "Detalle de Partes de Trabajo de la Orden: 7 Unidad: 020");
    // With one unit chosen, the Unidad column is left out and the remaining captions keep their
    // order.
    EXPECT_EQ(Titulos(unidad), "Operario,Fecha,Hora,C.Proceso,C.Operación,Tiempo");
    ASSERT_EQ(Vista(unidad).size(), 1);
    EXPECT_EQ(Vista(unidad)[0].section(',', -1), "3");
    EXPECT_EQ(Titulos(TVistasDetalleOT::PartesMateriales(7, "")), "N.Parte,Unidad,Artículo,Descripción,Fecha,Cantidad");
    EXPECT_EQ(Titulos(TVistasDetalleOT::PartesMateriales(7, "010")), "N.Parte,Artículo,Descripción,Fecha,Cantidad");
    EXPECT_EQ(Vista(TVistasDetalleOT::PartesMateriales(7, "010")).size(), 1);
}

TEST_P(ValoracionOTTest, DeliveryLinesBoundAndMalformedLinesSkipped)
{
    Tabla("ALBARAN");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha) VALUES (1050, ?)", {Dia(9)});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Descripcion, Cantidad) VALUES (1050, 1, 'a', 1), "
             "(1050, 2, 'b', 2), (1050, 3, 'c', 3)");
    const TVistaDetalleOF v = TVistasDetalleOT::Albaranes(9, "1050/2\r\n1050/3\r\n1050' OR 1=1\r\n1050\r\n");
    EXPECT_EQ(v.Titulo, "Detalle de Albaranes de la Orden: 9");
    EXPECT_EQ(Titulos(v), "N.Albarán,Línea,Fecha,AL,Descripción,Cantidad,Precio,Importe,Lote,N.Factura,Versión");
    const QStringList filas = Vista(v);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(filas[0].startsWith("1050,2,2026-03-09")) << qPrintable(filas[0]);
    EXPECT_TRUE(filas[1].startsWith("1050,3,2026-03-09")) << qPrintable(filas[1]);
    // An empty list must still give a statement that runs, since Vista checks that, and it must
    // return no rows instead of the whole table.
    EXPECT_TRUE(Vista(TVistasDetalleOT::Albaranes(9, "")).isEmpty());
}

// Without this instantiation the TEST_P bodies above would not run on an engine.
INSTANTIATE_FOR_ENGINES(ValoracionOTTest);

} // namespace
