// A list of movements written together stores what writing them one by one stores: the same
// numbers, rows and balances, whatever the articles, lots, warehouses and dates; a list that
// fails leaves nothing once its caller rolls back.
#include "AlmacenFixture.h"

#include "core/data/components/TXOQDatabase.h"

// Runs every case twice from the same starting ledger, once with a call to InsertarMovimiento per
// movement and once with a single InsertarMovimientos, and demands equal numbers and equal ledger
// rows. Casos supplies the data, DeLista turns it into the movements both ways of writing use, and
// Escribir writes them, photographs the ledger and rolls back. That rollback is what lets the
// second run start where the first did, so the ledger has to be prepared before Escribir opens its
// transaction. A separate test makes one movement of a list fail and checks the ledger after the
// caller's rollback.
class InsercionLista : public AlmacenTest
{
protected:
    // One row of the case table. parametros and previos prepare the ledger once, and lista is then
    // written on top of it in both ways. The cases are brace-initialised by position, so a field
    // added or moved here shifts the meaning of every entry in Casos.
    struct TCasoLista {
        // Shown through SCOPED_TRACE, so a failure inside the shared loop says which case it
        // belongs to.
        const char* nombre;
        QList<QPair<QString, QVariant>> parametros;
        QList<TMov> previos; // the ledger before the list
        QList<TMov> lista;
    };

    // What matters in each case is where the dates of lista fall among the rows of previos for the
    // same article, because that decides whether later rows must be regenerated. A field left out
    // of a TMov keeps that struct's default. The designators have to follow the order in which
    // TMov declares its fields, or the compiler rejects them.
    static QList<TCasoLista> Casos()
    {
        // Shared by the first case with lots and warehouses and by the generated one with many
        // lots, further down.
        const QList<QPair<QString, QVariant>> almacenesYLotes = {{"ControlAlmacenes", "SI"},
                                                                 {"ControlNumeroLote", "SI"}};
        // List order is deliberately not date order. In the case of several movements of one
        // article, the list goes to days 5, 3, 12 and 3 again, among rows on days 1 and 10. Its
        // two movements on day 3 also share the hour, so only their place in the list says which
        // was written first, and writing them together has to respect that as writing them singly
        // does.
        QList<TCasoLista> casos = {
            {"una línea",
             {},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1}},
             {{.fecha = Dia(5), .cantidad = 5, .precio = 2}}},
            // One movement of an article back-dated among its later rows (those rows are
            // regenerated after the insert), beside one after the last row of its article.
            {"una línea atrás y otra al final",
             {},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1},
              {.fecha = Dia(6), .tipo = "SV", .cantidad = 3, .precio = 1},
              {.fecha = Dia(9), .cantidad = 4, .precio = 3},
              {.articulo = "B", .fecha = Dia(1), .cantidad = 5, .precio = 2}},
             {{.fecha = Dia(4), .cantidad = 2, .precio = 5},
              {.articulo = "B", .fecha = Dia(3), .cantidad = 1, .precio = 4}}},
            {"varias de un artículo, fechas atrás",
             {},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1},
              {.fecha = Dia(10), .tipo = "SV", .cantidad = 3, .precio = 4}},
             {{.fecha = Dia(5), .cantidad = 4, .precio = 2},
              {.fecha = Dia(3), .hora = Hora(8), .cantidad = 2, .precio = 3},
              {.fecha = Dia(12), .tipo = "SDC", .cantidad = 1, .precio = 2},
              {.fecha = Dia(3), .hora = Hora(8), .cantidad = 1, .precio = 5}}},
            {"varios artículos",
             {},
             {{.articulo = "B", .fecha = Dia(2), .cantidad = 7, .precio = 3},
              {.fecha = Dia(9), .cantidad = 2, .precio = 1}},
             {{.fecha = Dia(4), .cantidad = 3, .precio = 2},
              {.articulo = "B", .fecha = Dia(1), .cantidad = 1, .precio = 6},
              {.articulo = "S", .fecha = Dia(4), .cantidad = 2, .precio = 1},
              {.articulo = "N", .fecha = Dia(4), .cantidad = 2, .precio = 1},
              {.articulo = "", .fecha = Dia(4), .cantidad = 2, .precio = 1},
              {.fecha = Dia(8), .tipo = "SV", .cantidad = 1, .precio = 9},
              {.articulo = "B", .fecha = Dia(3), .cantidad = 2, .precio = 4}}},
            {"lotes y almacenes",
             almacenesYLotes,
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .almacen = "W1", .lote = "L1"},
              {.fecha = Dia(6), .tipo = "SV", .cantidad = 2, .almacen = "W1", .lote = "L2"},
              {.fecha = Dia(7), .cantidad = 4, .precio = 3, .almacen = "W2", .lote = "L1"}},
             {{.fecha = Dia(5), .cantidad = 3, .precio = 2, .almacen = "W1", .lote = "L2"},
              {.fecha = Dia(2), .cantidad = 1, .precio = 4, .almacen = "W2", .lote = "L1"},
              {.fecha = Dia(8), .cantidad = 5, .precio = 1, .almacen = "W1", .lote = "L1"},
              {.fecha = Dia(4), .cantidad = 2, .precio = 2, .almacen = "W1", .lote = "L2"},
              {.fecha = Dia(3), .cantidad = 6, .precio = 2, .almacen = "W3", .lote = "L3"}}},
            // The starts and rows of every article are read together: one article back-dated
            // among later rows, another after its last one, one typed in another case.
            {"lotes de varios artículos, uno atrás y otro al final",
             {{"ControlNumeroLote", "SI"}},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .lote = "L1"},
              {.fecha = Dia(6), .tipo = "SV", .cantidad = 2, .lote = "L1"},
              {.fecha = Dia(8), .cantidad = 4, .precio = 3, .lote = "L2"},
              {.articulo = "B", .fecha = Dia(2), .cantidad = 7, .precio = 3, .lote = "K1"},
              {.articulo = "B", .fecha = Dia(3), .cantidad = 2, .precio = 5, .lote = "K2"}},
             {{.fecha = Dia(4), .tipo = "SOF", .cantidad = 3, .lote = "L1"},
              {.articulo = "B", .fecha = Dia(9), .tipo = "SOF", .cantidad = 4, .lote = "K1"},
              {.articulo = "b", .fecha = Dia(9), .tipo = "SOF", .cantidad = 1, .lote = "K2"},
              {.fecha = Dia(4), .tipo = "SOF", .cantidad = 2, .lote = "L2"},
              {.articulo = "B", .fecha = Dia(10), .cantidad = 1, .precio = 4, .lote = "K2"}}},
            {"fechas atrás de un inventario",
             {{"ControlAlmacenes", "SI"}},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .almacen = "W1"},
              {.fecha = Dia(3), .cantidad = 4, .precio = 2, .almacen = "W2"},
              {.fecha = Dia(6), .tipo = "I", .cantidad = 8, .precio = 2, .almacen = "W1"},
              {.fecha = Dia(9), .tipo = "SV", .cantidad = 1, .almacen = "W1"}},
             {{.fecha = Dia(4), .cantidad = 2, .precio = 3, .almacen = "W1"},
              {.fecha = Dia(2), .cantidad = 5, .precio = 2, .almacen = "W2"},
              {.fecha = Dia(7), .cantidad = 1, .precio = 4, .almacen = "W1"}}},
            // A movement after the last one of its article is written with its balances;
            // an article with rows on the movement's own date, or with two movements in the
            // list, is regenerated after the insert.
            {"al final del libro, con todas las dimensiones",
             {{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}, {"ControlVersion", "SI"},
              {"ControlUbicaciones", "SI"}},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1.2345678, .almacen = "W1", .lote = "L1",
               .version = "V1", .ubicacion = "U1"},
              {.fecha = Dia(2), .cantidad = 3.0000005, .precio = 2.5, .almacen = "W2", .lote = "L1",
               .version = "V2", .ubicacion = "U1"},
              {.articulo = "B", .fecha = Dia(4), .hora = Hora(9), .cantidad = 6, .precio = 2,
               .almacen = "W1", .lote = "K1"}},
             {{.fecha = Dia(3), .tipo = "SV", .cantidad = 4.5, .almacen = "W1", .lote = "L1",
               .version = "V1", .ubicacion = "U1"},
              {.articulo = "B", .fecha = Dia(4), .hora = Hora(10), .tipo = "SOF", .cantidad = 2,
               .almacen = "W1", .lote = "K1"},
              {.articulo = "b", .fecha = Dia(5), .cantidad = 1, .precio = 3, .almacen = "W2", .lote = "K1"},
              {.articulo = "C", .fecha = Dia(6), .cantidad = 2, .precio = 7.1234567, .almacen = "W2",
               .lote = "M1", .version = "V1", .ubicacion = "U2"}}},
            // After the last row of its article on that row's own date: written with its
            // balances, but for an inventory, whose count takes in its day's earlier counts.
            {"tras el último el mismo día",
             {{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .almacen = "W1", .lote = "L1"},
              {.fecha = Dia(4), .hora = Hora(8), .cantidad = 3, .precio = 2, .almacen = "W1", .lote = "L2"},
              {.articulo = "B", .fecha = Dia(2), .cantidad = 5, .precio = 1, .almacen = "W1"},
              {.articulo = "B", .fecha = Dia(4), .hora = Hora(8), .tipo = "I", .cantidad = 2, .precio = 3,
               .almacen = "W2", .lote = "K1"},
              {.articulo = "C", .fecha = Dia(4), .hora = Hora(9), .cantidad = 4, .precio = 2, .almacen = "W1"}},
             {{.fecha = Dia(4), .hora = Hora(9), .tipo = "SOF", .cantidad = 4, .almacen = "W1", .lote = "L1"},
              {.articulo = "B", .fecha = Dia(4), .hora = Hora(9), .tipo = "I", .cantidad = 6, .precio = 2,
               .almacen = "W1", .lote = "K2"},
              {.articulo = "C", .fecha = Dia(4), .hora = Hora(9), .tipo = "SV", .cantidad = 1, .almacen = "W1"}}},
            {"un inventario al final",
             {{"ControlAlmacenes", "SI"}},
             {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .almacen = "W1"},
              {.fecha = Dia(3), .cantidad = 4, .precio = 2, .almacen = "W2"},
              {.articulo = "B", .fecha = Dia(2), .cantidad = 5, .precio = 1, .almacen = "W1"},
              {.articulo = "C", .fecha = Dia(5), .hora = Hora(8), .cantidad = 3, .precio = 2, .almacen = "W1"}},
             {{.fecha = Dia(5), .tipo = "I", .cantidad = 7, .precio = 3, .almacen = "W1"},
              {.articulo = "C", .fecha = Dia(5), .tipo = "SV", .cantidad = 1, .almacen = "W1"},
              {.articulo = "B", .fecha = Dia(5), .tipo = "I", .cantidad = 2, .precio = 2, .almacen = "W2"}}},
        };
        // Many lots of one article in one list, some again, some new, dated back among the
        // rows of each, beside a few of another article.
        TCasoLista lotes{"muchos lotes de un artículo", almacenesYLotes, {}, {}};
        // Each lot gets an entry on day i and an exit of 1 on day i + 14. L3, for example,
        // receives 13 at price 3 on day 3 and gives 1 on day 17. Entries cover days 1 to 12 and
        // exits days 15 to 26, so the dates stay within one month.
        for (int i = 1; i <= 12; ++i) {
            const QString lote = QStringLiteral("L%1").arg(i);
            // Entry and exit of a lot are added side by side, so previos itself runs out of date
            // order: day 1, day 15, day 2, day 16 and so on.
            lotes.previos << TMov{.fecha = Dia(i), .cantidad = double(10 + i), .precio = double(i), .almacen = "W1",
                                  .lote = lote};
            lotes.previos << TMov{.fecha = Dia(i + 14), .tipo = "SV", .cantidad = 1, .almacen = "W1", .lote = lote};
        }
        // Day i + 1 falls between the entry and the exit of lot i, so the exit comes after the new
        // row. Lots 3 and 11 appear twice with identical movements, 13 and 14 have no earlier
        // rows, and 4 and 8 are left untouched. For i = 3 the movement is an SOF of 4 on day 4 in
        // W2, although the earlier rows of L3 are in W1; for i = 14 it is an EC of 3 on day 15 in
        // W1.
        for (int i : {3, 11, 1, 7, 12, 5, 9, 2, 11, 14, 6, 3, 10, 13})
            lotes.lista << TMov{.fecha = Dia(i + 1), .tipo = i % 2 ? "SOF" : "EC", .cantidad = double(i % 4 + 1),
                                .precio = 2, .almacen = i % 3 ? "W1" : "W2", .lote = QStringLiteral("L%1").arg(i)};
        // Article B uses lot names that the other article also has, so balances kept by lot alone
        // would mix the two. Its second movement is dated before its first.
        lotes.lista << TMov{.articulo = "B", .fecha = Dia(4), .cantidad = 2, .precio = 3, .almacen = "W1", .lote = "L1"}
                    << TMov{.articulo = "B", .fecha = Dia(2), .cantidad = 1, .precio = 5, .almacen = "W1", .lote = "L2"};
        casos << lotes;
        return casos;
    }

    // Both ways of writing take their values from here, so a difference between the two ledgers
    // cannot come from the conversion. linea is the position in the list counted from 1.
    static TMDAlmacen::TMovimientoLista DeLista(const TMov& m, int linea)
    {
        TMDAlmacen::TMovimientoLista d;
        d.CodigoArticulo = m.articulo;
        d.Fecha = m.fecha;
        d.Hora = m.hora;
        d.TipoMovimiento = m.tipo;
        d.CodigoAlmacen = m.almacen;
        d.Cantidad = m.cantidad;
        d.Precio = TImporte::DeDouble(m.precio);
        // Multiplies the original double price and not the converted d.Precio, so whatever the
        // conversion does to the price is not multiplied by the quantity.
        d.Importe = TImporte::DeDouble(m.precio * m.cantidad);
        // Every movement carries the same document number, which leaves LineaDocumento to tell the
        // movements of a list apart.
        d.NumeroDocumento = 7;
        d.LineaDocumento = linea;
        d.NumeroLote = m.lote;
        d.Version = m.version;
        d.Ubicacion = m.ubicacion;
        return d;
    }

    // The list written one by one, or together, in a transaction rolled back afterwards: the
    // ledger it leaves and the numbers given.
    TFoto Escribir(const QList<TMov>& lista, bool juntos, QList<int>& numeros)
    {
        // Everything up to the Rollback below belongs to this transaction, including the reading
        // of the ledger.
        sesion->Database->StartTransaction();
        // The caller's list is an output, emptied so that it holds the numbers of this run alone,
        // in list order.
        numeros.clear();
        if (juntos) {
            QList<TMDAlmacen::TMovimientoLista> movimientos;
            for (int i = 0; i < lista.size(); ++i)
                movimientos << DeLista(lista[i], i + 1);
            QString error;
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not
            // compile in a function returning TFoto, and the run must reach the Rollback even
            // after a failure.
            EXPECT_TRUE(almacen->InsertarMovimientos(movimientos, {}, error)) << qPrintable(error);
            // The numbers are read back from the elements handed to InsertarMovimientos, so each
            // one must have been left in its own element, with the order of the list unchanged.
            for (const auto& d : movimientos)
                numeros << d.NumeroMovimiento;
        } else {
            for (int i = 0; i < lista.size(); ++i) {
                // The same conversion and the same line number, i + 1, as in the other branch.
                const TMDAlmacen::TMovimientoLista d = DeLista(lista[i], i + 1);
                int numero = 0;
                QString error;
                // The arguments go by position. The literal 0 and the empty braces fill parameters
                // for which DeLista sets no value, so a field added to DeLista must be passed here
                // too or the two ways stop being comparable.
                EXPECT_TRUE(almacen->InsertarMovimiento(
                    d.CodigoArticulo, d.Fecha, d.Hora, d.TipoMovimiento, 0, d.CodigoAlmacen,
                    d.Cantidad, d.Precio, d.Importe, d.NumeroDocumento, d.LineaDocumento,
                    d.NumeroLote, {}, d.Version, {}, d.Ubicacion, {}, numero, error))
                    << qPrintable(error);
                numeros << numero;
            }
        }
        // Has to come before the Rollback: read afterwards, the ledger would show just the earlier
        // rows and both ways would look equal whatever they wrote.
        const TFoto foto = Foto();
        sesion->Database->Rollback();
        return foto;
    }
};

TEST_P(InsercionLista, IgualQueUnoAUno)
{
    // The articles are created once, outside the loop, and serve every case. The lists also use
    // codes not created here: an empty one, and "b", which differs from B in case alone.
    Articulo("A");
    Articulo("B");
    Articulo("C");
    Articulo("S", "Sin Stock");
    Articulo("N", "Sin Movimientos");
    for (const TCasoLista& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        // Done outside the transaction of Escribir, so that its rollback removes the list but
        // keeps these earlier rows for the second run.
        EmpezarLibro(caso.parametros, caso.previos);
        const TFoto antes = Foto();
        QList<int> numerosUno, numerosLista;
        const TFoto unoAUno = Escribir(caso.lista, false, numerosUno);
        // Fatal, because anything left over from the first run would give the second a different
        // starting ledger and make the comparisons below meaningless.
        ASSERT_EQ(Foto(), antes) << "vuelta atrás";
        const TFoto juntos = Escribir(caso.lista, true, numerosLista);
        // Equality also needs the rollback to take back the numbering: if it carried on from the
        // first run, the same list would receive other numbers.
        EXPECT_EQ(numerosLista, numerosUno);
        // The loop below indexes both lists with one counter, so a difference in length has to
        // stop the test here.
        ASSERT_EQ(juntos.size(), unoAUno.size());
        // Two runs that both wrote nothing would also match; this makes sure the list added rows.
        EXPECT_GT(juntos.size(), antes.size());
        // Compared row by row, so that a failure prints the first column of the differing row
        // instead of two whole ledgers.
        for (int i = 0; i < juntos.size(); ++i)
            EXPECT_EQ(juntos[i], unoAUno[i]) << "movimiento " << qPrintable(unoAUno[i].value(0));
    }
}

// A movement that cannot be written halfway through the list: the list answers false and the
// caller's rollback leaves the ledger as it was.
TEST_P(InsercionLista, FalloAMitadNoDejaNada)
{
    Articulo("A");
    Articulo("B");
    // Gives the ledger a row of its own, so the final comparison also shows that earlier data
    // survives.
    Insertar({.fecha = Dia(1), .cantidad = 10, .precio = 1});
    const TFoto antes = Foto();
    // The movement to be spoiled is the second of three, with a valid one on either side, so the
    // failure comes neither at the start nor at the end of the list.
    QList<TMDAlmacen::TMovimientoLista> movimientos = {
        DeLista({.fecha = Dia(2), .cantidad = 1, .precio = 2}, 1),
        DeLista({.articulo = "B", .cantidad = 2, .precio = 1}, 2),
        DeLista({.fecha = Dia(3), .cantidad = 1, .precio = 2}, 3)};
    movimientos[1].NumeroLote = QString(40, QLatin1Char('X')); // longer than its column
    // The caller opens the transaction, since undoing a failed list is left to it.
    sesion->Database->StartTransaction();
    QString error;
    EXPECT_FALSE(almacen->InsertarMovimientos(movimientos, {}, error));
    EXPECT_FALSE(error.isEmpty());
    // The ledger is not examined between the false answer and this call, so the test lets
    // InsertarMovimientos leave part of the list written until its caller rolls back.
    sesion->Database->Rollback();
    EXPECT_EQ(Foto(), antes);
}

// A TEST_P body runs only for the parameters that an instantiation supplies, so without this line
// neither test would be executed.
INSTANTIATE_FOR_ENGINES(InsercionLista);
