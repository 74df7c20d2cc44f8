// The work in progress of an article by open order and operation: columns, titles, grades,
// measures, the work in progress before the next operation and the order headings.
#include "ProduccionFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "production/core/OperacionesCursoArticulo.h"

namespace
{

namespace M = MedidasOperacionesCurso;

// The helpers write orders, operations and purchase lines straight into the tables. Consulta then
// reads the whole matrix, and Celda turns one cell into text, so that a quantity and its grade are
// compared together.
class OperacionesCurso : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Operations written without a description of their own take their column title from this
        // process, as in "250 - Torno".
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('TOR', 'Torno')");
    }
    // Orders are for article P, 10 pieces, dated Dia(2). An invalid entrega is bound as null,
    // which keeps the delivery date out of the heading.
    void OrdenAbierta(int numero, const QString& descripcion = "Orden", int cliente = 0,
                      const QString& pedido = {}, const QDateTime& entrega = {})
    {
        Ejecutar("INSERT INTO ORDEN (Numero, Descripcion, CodigoArticulo, Cantidad, Fecha, FechaEntrega, NumeroPedido,"
                 " CodigoCliente) VALUES (?, ?, 'P', 10, ?, ?, ?, ?)",
                 {numero, descripcion, Dia(2), entrega.isValid() ? QVariant(entrega) : QVariant(), pedido, cliente});
    }
    // The open or closed situation is written on the operation, not on the order, so an order from
    // OrdenAbierta can still be kept out by a "Cerrada" operation. The sequence also serves as the
    // operation number.
    void Op(int orden, int secuencia, const QString& descripcion = {}, double factor = 0,
            const QString& componente = "P", const QString& situacion = "Abierta", double cantidad = 10)
    {
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Descripcion,"
                 " CodigoProceso, Cantidad, FactorConversionCompra, SituacionOrden) VALUES (?, ?, ?, ?, ?, 'TOR', ?, ?, ?)",
                 {orden, secuencia, componente, secuencia, descripcion, cantidad, factor, situacion});
    }
    TOperacionesCursoArticulo Consulta(const QString& articulo = "P")
    {
        TOperacionesCursoArticulo r = OperacionesCursoArticulo(*produccion, articulo);
        EXPECT_TRUE(r.Ok) << r.Error.toStdString();
        return r;
    }
    // The key is the order padded to 8 digits followed by the measure: order 11 and the planned
    // quantity give "0000001102-Cantidad Prevista". The pointer goes into r.Filas, so r must
    // outlive it, and it is null when the order has no such row.
    static const TFilaOperacionesCurso* Fila(const TOperacionesCursoArticulo& r, int orden, const QString& medida)
    {
        const QString clave = QStringLiteral("%1").arg(orden, 8, 10, QLatin1Char('0')) + medida;
        for (const auto& f : r.Filas)
            if (f.Clave == clave)
                return &f;
        return nullptr;
    }
    // "value·grade" of column n (from 1) of a row; "none" without the row.
    static QString Celda(const TOperacionesCursoArticulo& r, int orden, const QString& medida, int n)
    {
        const TFilaOperacionesCurso* f = Fila(r, orden, medida);
        // An empty grade after the dot means the order has no such operation; "0·0" is an
        // operation that exists with nothing reported.
        return f ? QString::number(f->Valor[n - 1]) + "·" + f->GradoAvance[n - 1] : QStringLiteral("none");
    }
};

TEST_P(OperacionesCurso, AnOrderShowsItsFirst25Operations)
{
    OrdenAbierta(1);
    // Sequences run from 10 to 300. Only 25 columns are kept, so the last title is that of 250 and
    // the operations 260 to 300 are dropped.
    for (int s = 1; s <= 30; ++s)
        Op(1, s * 10);
    const auto r = Consulta();
    EXPECT_EQ(r.NumOperacionesTotales, 25);
    EXPECT_EQ(r.Titulos[24], "250 - Torno");
    EXPECT_EQ(Celda(r, 1, M::Prevista, 25), "10·0");
}

TEST_P(OperacionesCurso, ColumnsRestartPerOrderAndTitlesAreTheLastOrders)
{
    OrdenAbierta(10);
    OrdenAbierta(11);
    for (int s = 1; s <= 5; ++s)
        Op(10, s * 10, QString("Op10-%1").arg(s));
    // Order 11 has three operations to order 10's five. Its titles replace the first three
    // columns, and columns 4 and 5 keep those of order 10.
    for (int s = 1; s <= 3; ++s)
        Op(11, s * 5, QString("Op11-%1").arg(s));
    // Closed orders and other articles' operations stay out.
    OrdenAbierta(12);
    Op(12, 10, "Cerrada", 0, "P", "Cerrada");
    Op(12, 20, "Otro", 0, "Q");
    const auto r = Consulta();
    EXPECT_EQ(r.NumOperacionesTotales, 5);
    EXPECT_EQ(r.Titulos.mid(0, 5), QStringList({"5 - Op11-1", "10 - Op11-2", "15 - Op11-3", "40 - Op10-4",
                                                "50 - Op10-5"}));
    EXPECT_EQ(Celda(r, 11, M::Prevista, 3), "10·0");
    // Order 11 has no fourth operation: the grade stays empty, where a real operation without
    // progress would show 0.
    EXPECT_EQ(Celda(r, 11, M::Prevista, 4), "0·");
    EXPECT_EQ(Celda(r, 11, M::Proveedor, 5), "0·");
    EXPECT_EQ(Celda(r, 10, M::Prevista, 5), "10·0");
    // Neither of order 12's operations qualifies, so not even its heading row appears.
    EXPECT_EQ(Fila(r, 12, M::Descripcion), nullptr);
    QStringList claves;
    // The 8 digits of the order are cut from the key and NumeroOrden is appended, which checks the
    // order of the rows and the order each belongs to.
    for (const auto& f : r.Filas)
        claves << f.Clave.right(f.Clave.size() - 8) + "@" + QString::number(f.NumeroOrden);
    // Without counted quantities a block has no rows of real, defective or recoverable quantities.
    EXPECT_EQ(claves, QStringList({"00-@10", "01-Descripcion@10", "02-Cantidad Prevista@10",
                                   "06-Cantidad en Proveedor@10", "07-Inventario@10", "00-@11",
                                   "01-Descripcion@11", "02-Cantidad Prevista@11", "06-Cantidad en Proveedor@11",
                                   "07-Inventario@11"}));
    EXPECT_EQ(Fila(r, 10, M::Prevista)->Descripcion, "     02-Cantidad Prevista");
}

TEST_P(OperacionesCurso, WorkInProgressBeforeTheNextOperation)
{
    OrdenAbierta(1);
    // Written out of sequence: the next operation of 10 is the lowest later one, 20.
    Op(1, 10);
    // The insertion order 30, 20 makes a search by position fail: taking the next row written
    // would compare 10 with 30 instead of with 20.
    Op(1, 30);
    Op(1, 20);
    Op(1, 40);
    Op(1, 50);
    Parte({.secuencia = 10, .terminada = 10, .grado = "3"});
    Parte({.secuencia = 20, .terminada = 6, .defectuosas = 1, .recuperable = 0.5, .grado = "1"});
    // Not counted, and of grade 0: neither changes what waits before 20 or 30.
    Parte({.secuencia = 20, .terminada = 50, .grado = "1", .contables = "NO"});
    Parte({.secuencia = 30, .terminada = 9, .grado = "0"});
    // 40 counted more than 30 made: nothing waits before it.
    Parte({.secuencia = 40, .terminada = 20, .grado = "2"});
    const auto r = Consulta();
    // Before 20 wait 10 - 6 - 1 = 3 pieces; the 0.5 recoverable is not taken off. Before 30 wait
    // all 6, since the 9 of grade 0 do not count as taken, though they do show as real quantity.
    // Before 40 it would be 9 - 20, held at 0. After 40 nothing has been taken, so its 20 remain.
    // Operation 50 is the last and has no next one, hence the empty grade.
    const struct {
        QString medida;
        int n;
        QString esperado;
    } casos[] = {
        {M::Real, 1, "10·3"},       {M::Real, 2, "6·1"},          {M::Defectuosas, 2, "1·1"},
        {M::Recuperables, 2, "0.5·1"}, {M::Inventario, 1, "3·3"}, {M::Inventario, 2, "6·1"},
        {M::Inventario, 3, "0·0"},  {M::Inventario, 4, "20·2"},   {M::Inventario, 5, "0·"},
        {M::Real, 3, "9·0"},        {M::Proveedor, 5, "0·0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Celda(r, 1, c.medida, c.n), c.esperado) << c.medida.toStdString() << " " << c.n;
}

TEST_P(OperacionesCurso, PendingAtSuppliersConvertedByThePurchaseFactor)
{
    OrdenAbierta(1);
    // A purchase factor of 0 means no conversion, so the 4 pending pieces of operation 10 stay 4.
    // The factor 2 of operation 20 divides.
    Op(1, 10, {}, 0);
    Op(1, 20, {}, 2);
    Op(1, 30, {}, 0);
    Parte({.secuencia = 10, .terminada = 10, .grado = "2"});
    LineaCompra(1, 1, "OF:1/10", 4);
    LineaCompra(1, 2, "OF:1/20", 6);
    LineaCompra(1, 3, "OF:1/20", 3);
    Recepcion(1, 1, 1, 3, 1);
    // Received in full, and a line no longer pending: nothing left at the supplier.
    LineaCompra(1, 4, "OF:1/30", 2);
    Recepcion(1, 2, 1, 4, 2);
    // This line's state alone takes it out: its 5 pieces have no receipt, yet they must not show
    // at operation 30.
    LineaCompra(1, 5, "OF:1/30", 5, "Recibido");
    const auto r = Consulta();
    EXPECT_EQ(Celda(r, 1, M::Proveedor, 1), "4·2");
    EXPECT_EQ(Celda(r, 1, M::Proveedor, 2), "4·0"); // (6 + 3 - 1) / 2
    EXPECT_EQ(Celda(r, 1, M::Proveedor, 3), "0·0");
    // 10 made, 8 still at the supplier of the next operation (unconverted).
    EXPECT_EQ(Celda(r, 1, M::Inventario, 1), "2·2");
}

// More operations than one bound list holds: the supplier quantities come from one read of
// the pending subcontracted lines, keeping only this article's, and the statements stay few.
TEST_P(OperacionesCurso, PendingAtSuppliersOfManyOrdersInFewStatements)
{
    // 21 orders of 25 operations make 525. The pending line is for the very last of them, so a
    // list cut short would lose it.
    for (int o = 1; o <= 21; ++o) {
        OrdenAbierta(o);
        for (int s = 1; s <= 25; ++s)
            Op(o, s * 10);
    }
    LineaCompra(1, 1, "OF:21/250", 4);
    LineaCompra(1, 2, "OF:99/10", 7); // another article's order
    // The counter is read after the fixture's own inserts, so the difference holds only the
    // statements of the query.
    const qint64 antes = produccion->Conexion().StatementCount();
    const auto r = Consulta();
    EXPECT_LE(produccion->Conexion().StatementCount() - antes, 3);
    EXPECT_EQ(Celda(r, 21, M::Proveedor, 25), "4·0");
    EXPECT_EQ(Celda(r, 21, M::Proveedor, 24), "0·0");
    EXPECT_EQ(Celda(r, 1, M::Proveedor, 1), "0·0");
}

TEST_P(OperacionesCurso, OrderHeadings)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Talleres Norte')");
    OrdenAbierta(1, "Simple");
    OrdenAbierta(2, "Completa", 7, "PED-5", Dia(20));
    // Customer 8 has no CLIENTE row. The heading keeps the code and leaves the name empty, where
    // customer 0 drops the whole part.
    OrdenAbierta(3, "Sin ficha", 8);
    // An order needs an open operation of the article to appear, so each gets one.
    for (int o : {1, 2, 3})
        Op(o, 10);
    const auto r = Consulta();
    // The expected dates go through ValorATexto as well, which leaves their format out of what
    // this test fixes.
    const QString fecha = ValorATexto(Dia(2).date());
    EXPECT_EQ(Fila(r, 1, M::Descripcion)->Descripcion, "OF: 1 del " + fecha + " - Simple");
    EXPECT_EQ(Fila(r, 2, M::Descripcion)->Descripcion, "OF: 2 del " + fecha + " - Completa, F.Entrega: " +
                                                           ValorATexto(Dia(20).date()) +
                                                           ", Pedido N.: PED-5, Cliente: 7 - Talleres Norte");
    EXPECT_EQ(Fila(r, 3, M::Descripcion)->Descripcion, "OF: 3 del " + fecha + " - Sin ficha, Cliente: 8 - ");
    EXPECT_EQ(Fila(r, 1, M::Separador)->Descripcion, "     00-");
}

TEST_P(OperacionesCurso, AnArticleWithoutOpenOrdersGivesNoRows)
{
    // Consulta also expects Ok, so an unknown article is an empty result and not an error.
    const auto r = Consulta("NADA");
    EXPECT_TRUE(r.Filas.isEmpty());
    EXPECT_EQ(r.NumOperacionesTotales, 0);
}

TEST_P(OperacionesCurso, AnAdjustmentIsACountedWorkPartOfTheDifference)
{
    OrdenAbierta(1);
    Op(1, 10);
    Op(1, 20);
    Parte({.secuencia = 10, .terminada = 3, .grado = "2"});
    QString error;
    // The last two quantities are the old and the new one. From 3 to 3 there is no difference: the
    // call succeeds and writes no work part.
    ASSERT_TRUE(AjustarOperacionCurso(*produccion, 1, 10, "2", 3, 3, error));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 1);
    // From 3 to 5 writes a part of 2, and from 5 to 4 one of -1.
    ASSERT_TRUE(AjustarOperacionCurso(*produccion, 1, 10, "2", 3, 5, error)) << error.toStdString();
    ASSERT_TRUE(AjustarOperacionCurso(*produccion, 1, 10, "2", 5, 4, error)) << error.toStdString();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE WHERE CodigoOperario = 9999 AND PiezasContables = 'SI'"
                   " AND GradoAvance = '2' AND NumeroOrden = 1 AND NumeroSecuencia = 10").toInt(), 2);
    // Numbered apart, so that two adjustments in the same second do not collide.
    EXPECT_EQ(Leer("SELECT COUNT(DISTINCT NumeroParte) FROM PARTE").toInt(), 3);
    // 2 - 1 = 1 is the sum of the adjustments alone; operator 9999 sets them apart from the part
    // the test wrote.
    EXPECT_EQ(Leer("SELECT SUM(CantidadTerminada) FROM PARTE WHERE CodigoOperario = 9999").toDouble(), 1);
    // 3 + 2 - 1 = 4: the adjustments count like ordinary work, and nothing has been reported at
    // operation 20 to take any away.
    EXPECT_EQ(Celda(Consulta(), 1, M::Inventario, 1), "4·2");
}

INSTANTIATE_FOR_ENGINES(OperacionesCurso);

} // namespace
