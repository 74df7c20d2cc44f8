// An article counted without an average price is valued at what its supplier charges for the
// counted quantity, per stock unit.
#include "EspecificacionesFixture.h"

// Sets up one supplier with prices per article and one price by quantity, has GenerarInventario
// count five articles, and reads the resulting lines back from LINVENT. Each article takes a
// different route to its price, and the lines are compared by position with a table in article
// order.
class InventarioProveedor : public EspecificacionesTest
{
};

TEST_P(InventarioProveedor, SinPrecioMedioValeLoQueCobraSuProveedor)
{
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, Idioma, DtoLinea1, DtoLinea2, DtoLinea3, CodigoMoneda)"
             " VALUES (1, 'P', '', 0, 0, 0, 1)");
    // The 99 is a price that must not turn up in the result: the supplier's own price or the
    // average has to win over it. HUERFANO has a price of 7 but no supplier, and is expected at 0.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoProveedor, PrecioCompra,"
             " UnidadAlternativaCompra, FactorConversionCompra) VALUES"
             " ('CAJA', 'En cajas de 4', 1, 99, 'CJ', 4), ('CAJB', 'Otra en cajas de 4', 1, 99, 'CJ', 4),"
             " ('SUELTO', 'Suelto', 1, 99, '', 0),"
             " ('HUERFANO', 'Sin proveedor', 0, 7, '', 0), ('MEDIO', 'Con precio medio', 1, 99, '', 0)");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea1, DtoLinea2,"
             " DtoLinea3) VALUES (1, 'CAJA', 10, 0, 0, 0), (1, 'CAJB', 10, 0, 0, 0), (1, 'SUELTO', 3, 0, 0, 0)");
    // From 50 units on the box costs 8 (CAJA is counted 60, CAJB 10).
    Ejecutar("INSERT INTO PROVARTR (CodigoProveedor, CodigoArticulo, Linea, DesdeFecha, HastaFecha,"
             " DesdeCantidad, HastaCantidad, PrecioCompra, DtoLinea1, DtoLinea2, DtoLinea3)"
             " VALUES (1, 'CAJA', 1, ?, ?, 50, 1000, 8, 0, 0, 0)",
             {Dia(1, 1, 1900), Dia(31, 12, 9940)});
    // Gives MEDIO an average price of 5, which the count must use.
    Insertar({.articulo = "MEDIO", .tipo = "EC", .cantidad = 2, .precio = 5});
    // Articles are separated by a middle dot and their fields by a bar, with the counted quantity
    // last.
    const QString numero = almacen->GenerarInventario(
        "CAJB|x|10·CAJA|x|60·SUELTO|x|2·HUERFANO|x|1·MEDIO|x|3", "Recuento", {});
    ASSERT_FALSE(numero.isEmpty());
    const TSqlResult r = Empresa().Execute("SELECT CodigoArticulo, Cantidad, Precio, Importe FROM LINVENT"
                                           " WHERE Codigo = ? ORDER BY CodigoArticulo, Cantidad", {numero});
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    struct Linea { const char* articulo; double cantidad, precio; };
    // CAJA costs 8 per box of 4, so 2 a unit. Its 60 reaches the bracket from 50 as stock units;
    // as 15 boxes it would not. CAJB stays at 10 / 4 = 2.5, and SUELTO, with factor 0, keeps its 3
    // undivided.
    const Linea esperadas[] = {{"CAJA", 60, 2}, {"CAJB", 10, 2.5}, {"HUERFANO", 1, 0}, {"MEDIO", 3, 5},
                               {"SUELTO", 2, 3}};
    // Fatal, since the loop reads five rows by index.
    ASSERT_EQ(r.rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.rows[i][0].toString(), esperadas[i].articulo);
        EXPECT_DOUBLE_EQ(r.rows[i][2].toDouble(), esperadas[i].precio) << esperadas[i].articulo;
        EXPECT_DOUBLE_EQ(r.rows[i][3].toDouble(), esperadas[i].precio * esperadas[i].cantidad);
    }
    // An article without a price still gets its line, at 0, but a message has to mention it.
    EXPECT_TRUE(MensajeMostrado("HUERFANO"));
}

INSTANTIATE_FOR_ENGINES(InventarioProveedor);
