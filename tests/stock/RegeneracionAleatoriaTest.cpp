// A ledger built at random (every switch, inventories, same-second rows, back-dated inserts,
// changes and deletions): the module's regeneration stores exactly what the row-by-row
// regeneration stores, the stored balances equal a regeneration of everything from the
// beginning, and the stock functions answer the balances of the last rows.
#include "AlmacenFixture.h"
#include "OraculoRegeneracion.h"
#include "stock/TiposMovimiento.h"

#include <random>

namespace
{
// Drives a ledger through random operations and treats snapshots of MOVIMTO as the state to
// compare. Foto reads the table into memory, Restaurar writes such a snapshot back, and Iguales
// compares two of them number by number. The test takes one snapshot after the random operations
// and puts it back before each regeneration, so that competing methods start from identical rows.
// The column list is shared by reading and writing, and code that picks values by position depends
// on its order.
const char* const kColumnasMovimiento =
    "Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoAlmacen, NumeroLote, Version,"
    " Ubicacion, NumeroDocumento, LineaDocumento, Cantidad, Precio, Importe, StockArticulo,"
    " StockAlmacen, StockLote, StockVersion, StockUbicacion, PrecioMedio";
// Counting from 0, Cantidad is column 11 and PrecioMedio column 19. Adding or moving a column
// means changing this index, the twenty placeholders in Restaurar and the positions the test
// reads.
constexpr int kPrimerNumero = 11; // the columns from here on are numbers
} // namespace

class RegeneracionAleatoria : public AlmacenTest
{
protected:
    using TFoto = QVector<QVector<QVariant>>;

    TFoto Foto()
    {
        // Ordering by Numero lets Iguales pair the rows of two snapshots by position.
        const TSqlResult r = Empresa().Execute(QStringLiteral("SELECT %1 FROM MOVIMTO ORDER BY Numero")
                                                   .arg(QLatin1String(kColumnasMovimiento)));
        // A fatal assertion needs a function that returns void, so a failed query is recorded here
        // and the rows are returned anyway.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows;
    }

    // In one transaction: SQLite would otherwise wait for the disk after every row.
    void Restaurar(const TFoto& foto)
    {
        ASSERT_TRUE(Empresa().BeginTransaction());
        Ejecutar("DELETE FROM MOVIMTO");
        for (const auto& fila : foto) {
            QVariantList valores;
            // The values are bound in snapshot order, which is the order of the column list in the
            // INSERT, and Numero keeps its old value.
            for (const QVariant& v : fila)
                valores << v;
            Ejecutar(QStringLiteral("INSERT INTO MOVIMTO (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                    " ?, ?, ?, ?, ?, ?, ?, ?)").arg(QLatin1String(kColumnasMovimiento)),
                     valores);
        }
        ASSERT_TRUE(Empresa().Commit());
    }

    static void Iguales(const TFoto& a, const TFoto& b, const QString& que)
    {
        // The sizes must agree before the loop, because b is indexed with the positions of a.
        ASSERT_EQ(a.size(), b.size()) << qPrintable(que);
        for (int i = 0; i < a.size(); ++i)
            for (int c = kPrimerNumero; c < a[i].size(); ++c)
                ASSERT_NEAR(a[i][c].toDouble(), b[i][c].toDouble(), 1e-6)
                    << qPrintable(que) << " movimiento " << a[i][0].toInt() << " columna " << c;
    }

    QString Elegir(std::mt19937& g, const QStringList& valores)
    {
        // Both bounds are inclusive, hence the minus one, and the list must not be empty.
        // Repeating a value raises its odds: {"A", "A", "B"} gives A two times in three.
        return valores[std::uniform_int_distribution<int>(0, int(valores.size()) - 1)(g)];
    }

    // One random operation on the ledger.
    void Operacion(std::mt19937& g)
    {
        auto n = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
        const int numeros = Leer("SELECT COUNT(*) FROM MOVIMTO").toInt();
        // Below five rows the operation is an insert, so there is something to change or delete
        // later. Otherwise 0 to 6 insert, 7 changes a row on its own date, 8 draws a date and 9
        // deletes.
        const int accion = numeros < 5 ? 0 : n(0, 9);
        if (accion <= 6) {
            TMov m;
            m.articulo = Elegir(g, {"A", "A", "B"});
            m.fecha = Dia(n(1, 8));
            m.hora = Hora(n(8, 9), 0, n(0, 2)); // many rows within the same or the next second
            // The index reaches 16, so the table of types needs at least 17 entries. About one
            // insert in six then has its type replaced by "I".
            m.tipo = QString::fromLatin1(TiposMovimiento()[n(0, 16)].codigo);
            if (n(0, 5) == 0)
                m.tipo = QStringLiteral("I");
            // Zero and negative quantities are drawn too, so balances also have to be right when
            // an entry subtracts.
            m.cantidad = n(-2, 20);
            m.precio = n(100, 900) / 100.0;
            m.almacen = Elegir(g, {"W1", "W2", "W3"});
            m.lote = Elegir(g, {"", "L1", "L2"});
            m.version = Elegir(g, {"", "V1"});
            m.ubicacion = Elegir(g, {"", "U1", "U2"});
            Insertar(m);
            return;
        }
        const QVariant numero = Leer(QStringLiteral("SELECT Numero FROM MOVIMTO ORDER BY Numero"));
        const TSqlResult r = Empresa().Execute(
            QStringLiteral("SELECT Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoAlmacen,"
                           " NumeroLote, Version, Ubicacion, Cantidad FROM MOVIMTO ORDER BY Numero"));
        ASSERT_TRUE(r.ok);
        // The victim is any row, not just the newest, so changes and deletions also hit rows that
        // later balances build on.
        const auto& f = r.rows[n(0, int(r.rows.size()) - 1)];
        Q_UNUSED(numero);
        if (accion == 9) {
            ASSERT_TRUE(almacen->EliminarMovimiento(f[0].toInt()));
            return;
        }
        // A change: the quantity and price in place, or a new date.
        int nuevo = 0;
        QString error;
        // Action 8 draws one of the same eight days the inserts use, so the row can move back,
        // forward or stay; action 7 passes the stored date.
        const QDateTime fecha = accion == 8 ? Dia(n(1, 8)) : f[2].toDateTime();
        ASSERT_TRUE(almacen->ModificarMovimiento(
            f[0].toInt(), f[1].toString(), fecha, f[3].toDateTime(), f[4].toString(), 0,
            f[5].toString(), n(1, 15), TImporte::DeDouble(n(100, 900) / 100.0),
            TImporte::DeDouble(n(100, 9000) / 100.0), 0, 0, f[6].toString(), {}, f[7].toString(),
            {}, f[8].toString(), nuevo, error))
            << qPrintable(error);
    }
};

TEST_P(RegeneracionAleatoria, ConjuntoIgualAFilaAFilaYAUnaRegeneracionCompleta)
{
    Articulo("A");
    Articulo("B");
    for (unsigned semilla = 1; semilla <= 4; ++semilla) {
        SCOPED_TRACE(semilla);
        // The generator starts from the seed, so a failing seed shown by the trace can be run
        // again with the same build.
        std::mt19937 g(semilla);
        Ejecutar("DELETE FROM MOVIMTO");
        // Seed 1 turns on warehouses; seed 2, lots; seed 3, warehouses, lots and versions; seed 4,
        // locations alone.
        const bool alm = semilla & 1, lot = semilla & 2, ver = semilla == 3, ubi = semilla == 4;
        Parametros({{"ControlAlmacenes", alm ? "SI" : "NO"},
                    {"ControlNumeroLote", lot ? "SI" : "NO"},
                    {"ControlVersion", ver ? "SI" : "NO"},
                    {"ControlUbicaciones", ubi ? "SI" : "NO"}});
        for (int i = 0; i < 32; ++i) {
            Operacion(g);
            // A failed ASSERT inside Operacion leaves only that method, so the test has to stop
            // itself here.
            if (HasFatalFailure())
                return;
        }
        // Taken before any full regeneration: these are the balances left by the single
        // operations, and the reference for what follows.
        const TFoto libro = Foto();
        ASSERT_GT(libro.size(), 15);

        // The stored balances are those of a regeneration of everything.
        EXPECT_EQ(almacen->RegeneraMovimientos("A|01/01/2000\r\nB|01/01/2000", {}), "");
        Iguales(libro, Foto(), "regeneración completa");

        // From random points, both regenerations store the same values.
        for (int k = 0; k < 4; ++k) {
            const auto& f = libro[std::uniform_int_distribution<int>(0, int(libro.size()) - 1)(g)];
            TPuntoRegeneracion punto;
            punto.articulo = f[1].toString();
            // Columns 5 onwards are warehouse, lot, version and location, so the dimension indexes
            // must follow that order.
            for (int d = 0; d < NumDimensiones; ++d)
                punto.dimension[d] = f[5 + d].toString();
            punto.fecha = f[2].toDateTime().date();
            punto.hora = THoraMovimiento::DeVariant(f[3]);
            // Odd rounds start at the chosen row's number, even rounds pass 0, which exercises
            // both forms of the starting point.
            punto.numeroActual = k % 2 ? f[0].toInt() : 0;
            Restaurar(libro);
            int conjunto = 0;
            ASSERT_TRUE(RegenerarLibro(Empresa(), punto, almacen->Parametros().Control(), 2, nullptr,
                                       &conjunto));
            const TFoto a = Foto();
            // The first regeneration has rewritten balances, so the ledger is put back before the
            // second one; otherwise it would start from finished results.
            Restaurar(libro);
            ASSERT_TRUE(Empresa().BeginTransaction());
            // The row-by-row version runs inside the transaction opened here, and its return value
            // must match the count that RegenerarLibro left in conjunto.
            EXPECT_EQ(oraculo::Regenerar(Empresa(), punto, almacen->Parametros().Control(), 2), conjunto);
            ASSERT_TRUE(Empresa().Commit());
            Iguales(a, Foto(), QStringLiteral("punto %1").arg(k));
        }

        // The stock functions answer the balances of the last rows.
        Restaurar(libro);
        for (const QString art : {"A", "B"}) {
            // The latest row is the one with the highest date, then time; Numero settles rows
            // within the same second.
            const QString ultimo = " ORDER BY Fecha DESC, Hora DESC, Numero DESC";
            EXPECT_NEAR(almacen->StockArticulo(art),
                        Leer("SELECT TOP 1 StockArticulo FROM MOVIMTO WHERE CodigoArticulo = ?" + ultimo,
                             {art}).toDouble(), 1e-9);
            EXPECT_NEAR(almacen->StockAlmacen(art, "W1"),
                        Leer("SELECT TOP 1 StockAlmacen FROM MOVIMTO WHERE CodigoArticulo = ?"
                             " AND CodigoAlmacen = 'W1'" + ultimo, {art}).toDouble(), 1e-9);
            EXPECT_NEAR(almacen->StockLote(art, "L1"),
                        Leer("SELECT TOP 1 StockLote FROM MOVIMTO WHERE CodigoArticulo = ?"
                             " AND NumeroLote = 'L1'" + ultimo, {art}).toDouble(), 1e-9);
            EXPECT_NEAR(almacen->StockVersion(art, "V1"),
                        Leer("SELECT TOP 1 StockVersion FROM MOVIMTO WHERE CodigoArticulo = ?"
                             " AND Version = 'V1'" + ultimo, {art}).toDouble(), 1e-9);
        }
    }
}

INSTANTIATE_FOR_ENGINES(RegeneracionAleatoria);
