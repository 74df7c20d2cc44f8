// The goods-receipt query without windows, on both engines: the supplier, article, date and
// order ranges (0 also admitting lines without a supplier), an operation's line by its
// component and a link without "/", the order reference, the discount text and the amount in
// the base currency at each receipt's own rate.
#include "purchasing/RecepcionesFixture.h"

#include "purchasing/receipts/ConsultaRecepciones.h"

namespace
{
// Loads two receipts with four lines that differ in supplier, article link, order, discounts and
// exchange rate, then checks the query in its two steps. Lineas runs the SQL built by
// SqlConsultaRecepciones, passes the raw rows through CompletarRecepciones and turns each into
// text such as "1/2" (receipt/line), followed on request by one column's value. It leaves campos
// and filas behind, so they describe the latest call.
class ConsultaRecepciones : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so
        // without this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla(QStringLiteral("OORDEN"));
        Proveedor(30);
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente) VALUES "
                 "(1234, 20, 'A')");
        Entrada(1, 30, 1, "2026-03-10");
        Entrada(2, 30, 0.5, "2026-05-10");
        // Runs after both Entrada calls because an UPDATE reaches just the rows already there.
        Ejecutar("UPDATE ENTRADA SET CodigoMoneda = 1");
        Linea(1, 1, "A", 100, 30, 10, 0, 5, 40, 2);
        Linea(1, 2, "OF:1234/20", 50, 30);
        Linea(2, 1, "B", 33.34, QVariant());
        Linea(2, 2, "OF:1234", 10, 30);
    }
    // Quantity is fixed at 1, so importe serves as both price and amount; the discounts are stored
    // without reducing it. The empty QVariant defaults write NULL for the order and its line.
    void Linea(int registro, int linea, const QString& articulo, double importe,
               const QVariant& proveedor, double dto1 = 0, double dto2 = 0, double dto3 = 0,
               const QVariant& pedido = QVariant(), const QVariant& lineaPedido = QVariant())
    {
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, "
                 "Dto1, Dto2, Dto3, "
                 "Importe, CodigoProveedor, NumeroPedido, LineaPedido) VALUES (?, ?, ?, 1, ?, ?, "
                 "?, ?, ?, ?, ?, ?)",
                 {registro, linea, articulo, importe, dto1, dto2, dto3, importe, proveedor, pedido,
                  lineaPedido});
    }
    TSeleccionRecepciones Seleccion() const
    {
        TSeleccionRecepciones s;
        s.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        s.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        s.HastaArticulo = QString(30, 'z');
        return s;
    }
    // campo must be among the names in campos after completion, since indexOf gives -1 otherwise.
    // The checks are EXPECT because ASSERT macros need a function returning void.
    QStringList Lineas(const TSeleccionRecepciones& s, const QString& campo = {})
    {
        QVariantList valores;
        const TSqlResult r = sesion->Database->Conexion().Execute(
            SqlConsultaRecepciones(s, {}, {}, valores), valores);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        campos.clear();
        filas = TFilasValores(r.rows.begin(), r.rows.end());
        QString error;
        EXPECT_TRUE(CompletarRecepciones(sesion->Database->Conexion(), s, campos, filas, error))
            << qPrintable(error);
        QStringList v;
        for (const auto& f : filas)
            v << f[campos.indexOf("NumeroRegistro")].toString() + "/" +
                     f[campos.indexOf("Linea")].toString() +
                     (campo.isEmpty() ? QString() : " " + f[campos.indexOf(campo)].toString());
        return v;
    }
    QStringList campos;
    TFilasValores filas;
};
} // namespace

TEST_P(ConsultaRecepciones, Ranges)
{
    struct Caso {
        const char* nombre;
        std::function<void(TSeleccionRecepciones&)> cambio;
        QStringList esperadas;
    };
    const QList<Caso> casos = {
        {"todo", [](TSeleccionRecepciones&) {}, {"1/1", "1/2", "2/1", "2/2"}},
        // A lower bound above 0 leaves out the line without a supplier.
        {"proveedor",
         [](TSeleccionRecepciones& s) { s.DesdeProveedor = 30; },
         {"1/1", "1/2", "2/2"}},
        {"fecha",
         [](TSeleccionRecepciones& s) { s.HastaFecha = QDateTime(QDate(2026, 4, 1), QTime(0, 0)); },
         {"1/1", "1/2"}},
        {"pedido", [](TSeleccionRecepciones& s) { s.DesdePedido = s.HastaPedido = 40; }, {"1/1"}},
        // The operation's line by its component; the link without "/" has none.
        {"articulo",
         [](TSeleccionRecepciones& s) { s.DesdeArticulo = s.HastaArticulo = "a"; },
         {"1/1", "1/2"}},
        {"articulo B", [](TSeleccionRecepciones& s) { s.DesdeArticulo = "B"; }, {"2/1"}},
    };
    for (const Caso& c : casos) {
        // A fresh selection keeps one case's bounds from narrowing the next. The list comparison
        // also fixes the row order: by receipt, then by line.
        TSeleccionRecepciones s = Seleccion();
        c.cambio(s);
        EXPECT_EQ(Lineas(s), c.esperadas) << c.nombre;
    }
}

TEST_P(ConsultaRecepciones, CompletedRows)
{
    const TSeleccionRecepciones s = Seleccion();
    EXPECT_EQ(Lineas(s, "CodigoArticulo2"), QStringList({"1/1 A", "1/2 A", "2/1 B", "2/2 "}));
    EXPECT_EQ(Lineas(s, "PedidoLinea"), QStringList({"1/1 40/2", "1/2 ", "2/1 ", "2/2 "}));
    // Discounts 10, 0 and 5 give "10 5 ": the zero is skipped and each printed value is followed
    // by a space, the last one included.
    EXPECT_EQ(Lineas(s, "Descuento"), QStringList({"1/1 10 5 ", "1/2 ", "2/1 ", "2/2 "}));
    EXPECT_EQ(Lineas(s, "AbreviaturaMoneda"),
              QStringList({"1/1 EUR", "1/2 EUR", "2/1 EUR", "2/2 EUR"}));
    // Each line at its own receipt's rate, rounded to the base currency's decimals.
    EXPECT_EQ(Lineas(s, "ImporteMonedaBase"),
              QStringList({"1/1 100", "1/2 50", "2/1 16.67", "2/2 5"}));
    EXPECT_FALSE(campos.contains("X_CambioInvertido"));
    EXPECT_EQ(TextoDescuentos(2.5, 0, 0), "2,5 ");
}

INSTANTIATE_FOR_ENGINES(ConsultaRecepciones);
