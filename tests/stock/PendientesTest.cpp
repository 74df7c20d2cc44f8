// What is still to ship, receive, make, reserve and accept; and what it is worth.
#include "DocumentosFixture.h"

#include "platform/db/dataset/Field.h"

// Checks the pending quantities and amounts of sales orders, purchases, manufacturing and quotes,
// asked by article, by document line and for many articles at once. Each test inserts a few
// documents whose balance can be worked out by hand and compares the module's figures with it.
// Where a method also returns a list, its text is checked as well: one document a line, with the
// quantity after a semicolon. Some tests count the SQL statements too, so a change that queries
// row by row fails even if its figures are right.
class Pendientes : public DocumentosTest
{
};

TEST_P(Pendientes, EnviarPorArticuloYPorLinea)
{
    Articulo("A");
    LineaPedido(1, 1, "A", 10, "Pendiente", 5);
    Albaran(1, 1, 1, 1, 4);
    Albaran(2, 1, 1, 1, 7); // 10 against 4 + 7: nothing pending, no line
    LineaPedido(1, 2, "A", 12.5, "Pendiente", 3);
    LineaPedido(2, 1, "A", 8, "Pendiente", 4);
    Albaran(3, 1, 2, 1, 3);
    LineaPedido(3, 1, "A", 6, "Previsto", 2);
    QString lista;
    double total = 0;
    // The total and the list must come from one statement.
    EXPECT_EQ(Sentencias([&] { total = almacen->CantidadPteEnviarYLista("A", {}, lista); }), 1);
    EXPECT_DOUBLE_EQ(total, 17.5);
    EXPECT_EQ(lista, "1/2;12,5\r\n2/1;5\r\n"); // by delivery date
    // Forecast lines have their own total, and lista is replaced rather than added to.
    EXPECT_DOUBLE_EQ(almacen->CantidadPreEnviarYLista("A", {}, lista), 6);
    EXPECT_EQ(lista, "3/1;6\r\n");
    // The per-line functions give the same figures; a forecast line has nothing pending.
    double suma = 0;
    for (auto [p, l] : {std::pair{1, 1}, {1, 2}, {2, 1}, {3, 1}})
        suma += almacen->CantidadPteEnviarPedido(p, l);
    EXPECT_DOUBLE_EQ(suma, total);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteEnviarPedido(3, 1), 0);
    // What was shipped is not capped at the 10 ordered: 4 + 7 = 11.
    EXPECT_DOUBLE_EQ(almacen->CantidadEnviadaPedido(1, 1), 11);
    EXPECT_DOUBLE_EQ(almacen->CantidadEnviadaPedido(0, 1), 0);
    // The typed filter: another customer, a delivery window.
    EXPECT_DOUBLE_EQ(almacen->CantidadPteEnviar("A", {.CodigoTercero = 8}), 0);
    // Both ends of the window are inclusive: 2/1 is due on the 4th itself, and 1/2 below on the
    // 3rd itself.
    EXPECT_DOUBLE_EQ(almacen->CantidadPteEnviar("A", {.DesdeFechaEntrega = QDate(2026, 3, 4)}), 5);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteEnviar("A", {.HastaFechaEntrega = QDate(2026, 3, 3)}), 12.5);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteEnviar(""), 0);
}

TEST_P(Pendientes, EnviadoEnUnidadAlternativa)
{
    Articulo("A");
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaVenta = 'Caj' WHERE Codigo = 'A'");
    LineaPedido(1, 1, "A", 10);
    // The same delivery in two units: 2 in the main one and 4 in the alternative.
    Albaran(1, 1, 1, 1, 2, 4);
    EXPECT_DOUBLE_EQ(almacen->CantidadEnviadaPedido(1, 1), 2);
    // With these two settings the 4 alternative units count as shipped, so 10 - 4 = 6 are pending
    // both by article and by line.
    Ejecutar("UPDATE PARAGENE SET CantidadUdAltVenta = 'SI', UdAltVentaEnPedido = 'NO'");
    EXPECT_DOUBLE_EQ(almacen->CantidadEnviadaPedido(1, 1), 4);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteEnviar("A"), 6);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteEnviarPedido(1, 1), 6);
}

TEST_P(Pendientes, APlanificar)
{
    struct Caso { double otras; QString opciones; double esperado; };
    // Pending lines of the same order come off its forecast: 100 - 30 = 70, and 100 - 120 stops at
    // 0. The option leaves the forecast whole.
    for (const Caso& c : {Caso{30, "", 70}, Caso{30, "EquipararPrevistosAPendientes", 100}, Caso{120, "", 0}}) {
        Ejecutar("DELETE FROM LPEDIDO");
        LineaPedido(1, 1, "A", 100, "Previsto");
        // The pending line is of another article, B, and still comes off A's forecast.
        LineaPedido(1, 2, "B", c.otras);
        EXPECT_DOUBLE_EQ(almacen->CantidadAPlanificarPedido(1, 1, c.opciones), c.esperado) << c.otras;
    }
    Albaran(1, 1, 1, 2, 20);
    EXPECT_DOUBLE_EQ(almacen->CantidadAPlanificarPedido(1, 2), 100); // 120 - 20 shipped
    Ejecutar("UPDATE LPEDIDO SET Estado = 'Terminado' WHERE Linea = 2");
    EXPECT_DOUBLE_EQ(almacen->CantidadAPlanificarPedido(1, 2), 0);
}

TEST_P(Pendientes, RecibirYFechaDeRecepcion)
{
    Articulo("A");
    LineaCompra(5, 1, "A", 10);
    // Received 2, 3 and 1 on the 3rd, 5th and 10th: 6 of the 10 ordered.
    Recepcion(1, 1, 5, 1, 2, 3);
    Recepcion(2, 1, 5, 1, 3, 5);
    Recepcion(3, 1, 5, 1, 1, 10);
    LineaCompra(5, 2, "A", 3, "Previsto");
    QString lista;
    double total = 0;
    EXPECT_EQ(Sentencias([&] { total = almacen->CantidadPteRecibirYLista("A", {}, lista); }), 1);
    EXPECT_DOUBLE_EQ(total, 4);
    EXPECT_EQ(lista, "5/1;4\r\n");
    EXPECT_DOUBLE_EQ(almacen->CantidadRecibidaPedido(5, 1), 6);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteRecibirPedido(5, 1), 4);
    // A forecast purchase line has nothing pending, so its 3 are not in the total of 4 above
    // either.
    EXPECT_DOUBLE_EQ(almacen->CantidadPteRecibirPedido(5, 2), 0);
    // The plain mean of the days, (3 + 5 + 10) / 3 = 6. Weighting them by quantity would give 31 /
    // 6, about 5.2.
    EXPECT_EQ(almacen->FechaRecepcionPedido(5, 1, "Media"), QDate(2026, 3, 6));
    EXPECT_EQ(almacen->FechaRecepcionPedido(5, 1, "Primera"), QDate(2026, 3, 3));
    EXPECT_EQ(almacen->FechaRecepcionPedido(5, 1, "Ultima"), QDate(2026, 3, 10));
    EXPECT_FALSE(almacen->FechaRecepcionPedido(5, 2, "Media").isValid());
    // In the unit of measure through the units service.
    almacen->Unidades.TieneUnidadAlternativa = [](const QString&, const QString&) { return true; };
    almacen->Unidades.ConvertirCantidad = [](const QString&, double q, const QString&) { return q * 12; };
    // The 4 pending pass through the conversion set above: 4 x 12 = 48.
    EXPECT_DOUBLE_EQ(almacen->CantidadPteRecibir("A", {}, "UnidadMedida"), 48);
    EXPECT_TRUE(almacen->TextoPteRecibir("A").startsWith("4"));
}

TEST_P(Pendientes, FabricarYReservado)
{
    for (const char* a : {"A", "C"})
        Articulo(a);
    // Order 100 makes A on 10 and last on 20 (planned 8, 8 entered: a line with 0); order 200's
    // last operation is finished; order 300 entered more than planned.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion, CodigoComponente, Cantidad,"
             " SituacionOrden) VALUES (100, 10, 1, 'A', 5, 'Abierta'), (100, 20, 2, 'A', 8, 'Abierta'),"
             " (200, 10, 1, 'A', 4, 'Abierta'), (300, 10, 1, 'A', 2, 'Abierta'), (400, 10, 1, 'A', 9, 'Abierta')");
    // A GradoAvance of 3 ends order 200 although another report of it has 1; order 400 has reached
    // 2 and still counts whole.
    Ejecutar("INSERT INTO PARTE (NumeroParte, NumeroOrden, NumeroSecuencia, GradoAvance)"
             " VALUES (1, 200, 10, '1'), (2, 200, 10, '3'), (3, 400, 10, '2')");
    // A manufacturing entry is matched to its operation by document = order and line = sequence.
    Insertar({.articulo = "A", .tipo = "EOF", .cantidad = 8, .documento = 100, .linea = 20});
    Insertar({.articulo = "A", .tipo = "EOF", .cantidad = 3, .documento = 300, .linea = 10});
    // Work order 7: one unit finished, one not: its whole quantity counts.
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoArticulo, Cantidad, Situacion, FechaInicio, CodigoCliente,"
             " NumeroPedido) VALUES (7, 'A', 6, 'Abierta', NULL, 0, '0'), (8, 'A', 5, 'Cerrada', NULL, 0, '0')");
    Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad) VALUES (7, '1'), (7, '2')");
    Ejecutar("INSERT INTO PARTEF (CodigoOperario, NumeroOrden, Unidad, GradoAvance)"
             " VALUES (1, 7, '1', '3'), (2, 7, '2', '1')");
    QString lista;
    // 0 from order 100, 9 from order 400 and 6 from work order 7. The unit entered in excess on
    // order 300 is not subtracted.
    EXPECT_DOUBLE_EQ(almacen->PendienteFabricacionYLista("A", lista), 15);
    EXPECT_EQ(lista, "100;0\r\n400;9\r\n7;6;OT\r\n");

    // C is a component of order 100 on both operations: 5 and 3 required, 5 consumed on 10.
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo, CodigoComponente, Cantidad,"
             " SituacionOrden, NumeroSecuencia)"
             " VALUES (100, 1, 'A', 'C', 1, 'Abierta', 1), (100, 2, 'A', 'C', 0.375, 'Abierta', 2)");
    Insertar({.articulo = "C", .tipo = "SOF", .cantidad = 5, .documento = 100, .linea = 10});
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Cantidad, Precio) VALUES (7, '1', 'C', 4, 0)");
    QString ordenes, secuencias;
    double reservado = 0;
    EXPECT_EQ(Sentencias([&] { reservado = almacen->ListaReservadoFabricacion("C", ordenes, secuencias); }), 2);
    // Order 100 still needs 0 + 3, and work order 7 needs 4.
    EXPECT_DOUBLE_EQ(reservado, 7);
    // One list has a line per sequence, the other adds them up per order. A sequence fully
    // consumed stays with 0.
    EXPECT_EQ(secuencias, "100/10;0\r\n100/20;3\r\n7;4;OT\r\n");
    EXPECT_EQ(ordenes, "100;3\r\n7;4;OT\r\n");
}

// The availability enquiry's lists of many articles: each article's figures and lists as the
// single-article questions give them, in statements that do not grow with the articles.
TEST_P(Pendientes, ListasDeMuchosArticulos)
{
    for (const char* a : {"A", "B", "C", "D"})
        Articulo(a);
    // B buys in boxes of 12: what was received counts in units.
    Ejecutar("UPDATE ARTICULO SET FactorConversionCompra = 12 WHERE Codigo = 'B'");
    LineaPedido(1, 1, "A", 10, "Pendiente", 5);
    LineaPedido(1, 2, "B", 4, "Pendiente", 3);
    LineaPedido(2, 1, "A", 3, "Pendiente", 2);
    Albaran(1, 1, 1, 1, 4);
    LineaCompra(5, 1, "B", 30);
    LineaCompra(5, 2, "A", 2);
    Recepcion(1, 1, 5, 1, 1);
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion, CodigoComponente, Cantidad,"
             " SituacionOrden) VALUES (100, 10, 1, 'A', 5, 'Abierta'), (200, 10, 1, 'C', 4, 'Abierta')");
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo, CodigoComponente, Cantidad,"
             " SituacionOrden, NumeroSecuencia)"
             " VALUES (100, 1, 'A', 'C', 2, 'Abierta', 1), (200, 1, 'C', 'B', 1, 'Abierta', 1)");
    // D has no documents and the last code is empty: both must answer like the single-article
    // methods.
    const QStringList codigos = {"A", "B", "C", "D", ""};
    QHash<QString, TPendientesYListas> listas;
    // Without this first call, reading the parameters would be counted in the first measurement
    // and not in the second.
    almacen->PendientesYListasArticulos({"A"}); // the parameters read once
    const qint64 todas = Sentencias([&] { listas = almacen->PendientesYListasArticulos(codigos); });
    // Five codes and one code must cost the same number of statements.
    EXPECT_EQ(Sentencias([&] { almacen->PendientesYListasArticulos({"A"}); }), todas);
    EXPECT_LE(todas, 8);
    for (const QString& c : codigos) {
        SCOPED_TRACE(c.toStdString());
        // value() returns a temporary, which the const reference keeps alive for the loop body.
        const TPendientesYListas& p = listas.value(c);
        QString lista, secuencias;
        // lista is reused by the calls below, so each list must be compared before the next call
        // replaces it.
        EXPECT_DOUBLE_EQ(p.Enviar.Cantidad, almacen->CantidadPteEnviarYLista(c, {}, lista));
        EXPECT_EQ(p.Enviar.Lista, lista);
        // The combined lists give receipts in the unit of measure, so the single-article method
        // has to be asked for that unit.
        EXPECT_DOUBLE_EQ(p.Recibir.Cantidad, almacen->CantidadPteRecibirYLista(c, {}, lista, "UnidadMedida"));
        EXPECT_EQ(p.Recibir.Lista, lista);
        EXPECT_DOUBLE_EQ(p.Fabricar.Cantidad, almacen->PendienteFabricacionYLista(c, lista));
        EXPECT_EQ(p.Fabricar.Lista, lista);
        EXPECT_DOUBLE_EQ(p.Reservado.Cantidad, almacen->ListaReservadoFabricacion(c, lista, secuencias));
        EXPECT_EQ(p.Reservado.Lista, lista);
        EXPECT_EQ(p.Reservado.ListaSecuencias, secuencias);
    }
    EXPECT_EQ(listas.value("A").Enviar.Lista, "2/1;3\r\n1/1;6\r\n");
    EXPECT_EQ(listas.value("B").Recibir.Lista, "5/1;18\r\n"); // 30 ordered less 12 received
    // Order 100 makes 5 of A with 2 of C each.
    EXPECT_EQ(listas.value("C").Reservado.ListaSecuencias, "100/10;10\r\n");
    EXPECT_EQ(listas.value("D").Fabricar.Lista, "");
}

TEST_P(Pendientes, DisponibleLeeLasCifrasDelModulo)
{
    Articulo("A");
    Insertar({.articulo = "A", .tipo = "EC", .cantidad = 50, .precio = 1});
    LineaPedido(1, 1, "A", 10);
    LineaCompra(1, 1, "A", 7);
    // 50 in stock + 7 to receive - 10 to ship. The formula is text whose names are replaced by the
    // module's figures.
    EXPECT_DOUBLE_EQ(almacen->Disponible("A", "Stock + Pte.Recibir - Pte.Enviar"), 47);
}

TEST_P(Pendientes, Ofertas)
{
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, Cantidad, Estado) VALUES (4, 1, 10, 'Ofertada'),"
             " (4, 2, 10, 'Aceptada')");
    LineaPedido(1, 1, "A", 3);
    Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 4, LineaOferta = 1");
    EXPECT_DOUBLE_EQ(almacen->CantidadAceptadaOferta(4, 1), 3);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteAceptarOferta(4, 1), 7);
    // Accepted already, so nothing is pending although no order refers to it.
    EXPECT_DOUBLE_EQ(almacen->CantidadPteAceptarOferta(4, 2), 0);
    Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, Cantidad, Estado, NumeroSolicitud, LineaSolicitud)"
             " VALUES (6, 1, 5, 'Pendiente', 11, 1), (7, 1, 2, 'Terminada', 11, 1)");
    LineaCompra(2, 1, "A", 1);
    Ejecutar("UPDATE LPEDIDOC SET NumeroOferta = 6, LineaOferta = 1");
    // 5 quoted less the 1 ordered from it.
    EXPECT_DOUBLE_EQ(almacen->CantidadPteAceptarOfertaProveedor(6, 1), 4);
    EXPECT_DOUBLE_EQ(almacen->CantidadPteAceptarOfertaProveedor(7, 1), 0);
    // Adds what was quoted for the request whatever the state: 5 pending + 2 finished.
    EXPECT_DOUBLE_EQ(almacen->CantidadOfertadaSolicitud(11, 1), 7);
}

TEST_P(Pendientes, ImportesDeOfertas)
{
    // Price 10, discounts 10, 5 and 0, 3 units ordered: 30, 27, 25.65.
    Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoMoneda, Cambio) VALUES (4, 1, 1), (5, 1, 2), (6, 0, 1)");
    for (int oferta : {4, 5, 6}) {
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, Cantidad, Estado, Precio, Dto1, Dto2, Dto3)"
                 " VALUES (?, 1, 10, 'Ofertada', 10, 10, 5, 0)", {oferta});
        LineaPedido(oferta, 1, "A", 3);
        // Each order has the number of its quote, so one value serves for both parameters.
        Ejecutar("UPDATE LPEDIDO SET NumeroOferta = ?, LineaOferta = 1 WHERE NumeroRegistro = ?", {oferta, oferta});
    }
    EXPECT_EQ(almacen->ImporteAceptadoOferta(4, 1), TImporte::DeDouble(25.65));
    // In the quote's own currency, so its rate of 2 plays no part.
    EXPECT_EQ(almacen->ImporteAceptadoMOriginalOferta(5, 1), TImporte::DeDouble(25.65));
    EXPECT_EQ(almacen->ImporteAceptadoOferta(6, 1), TImporte::DeDouble(25.65)); // currency 0 is currency 1
    // Rate 2, converted by division (inverted rates): 15, 13.5, 12.825 -> 12.83.
    Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = 'SI'");
    EXPECT_EQ(almacen->ImporteAceptadoOferta(5, 1), TImporte::DeDouble(12.83));
    EXPECT_TRUE(almacen->TieneRedondeo(99));
    EXPECT_FALSE(almacen->TieneRedondeo(1));
}

TEST_P(Pendientes, ImportesDePedidos)
{
    // Purchase order 1 in euros: line 1 of 10 at 4 with 6 received; line 2 forecast, valued by the
    // purchase window with its own receipts only; line 3 finished.
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Nombre, Cambio, CodigoMoneda)"
             " VALUES (1, 9, 'P', 1, 1)");
    LineaCompra(1, 1, "A", 10, "Pendiente", 4);
    LineaCompra(1, 2, "A", 10, "Previsto", 4);
    LineaCompra(1, 3, "A", 10, "Terminado", 4);
    Recepcion(1, 1, 1, 1, 6);
    // (10 - 6) x 4 = 16.
    EXPECT_EQ(almacen->ImportePteRecibirMOriginalPedido(1, 1), TImporte(16));
    EXPECT_EQ(almacen->ImportePteRecibirMOriginalPedido(1, 2), TImporte(40));
    EXPECT_EQ(almacen->ImportePteRecibirMOriginalPedido(1, 3), TImporte(0));
    EXPECT_EQ(almacen->ImportePteRecibirPedido(1, 1), TImporte(16));
    // The same forecast line that is worth 40 above: here it counts as having nothing pending.
    EXPECT_EQ(almacen->ImportePteRecibirPedido(1, 2), TImporte(0));
    // A customer order in a currency without decimals at rate 0.5: 3 pending at 10.4 with 10 %.
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Yen', 0.5, 0)");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Nombre, Cambio, CodigoMoneda)"
             " VALUES (3, 7, 'C', 0.5, 2)");
    LineaPedido(3, 1, "A", 5, "Pendiente", 1, 10.4);
    Ejecutar("UPDATE LPEDIDO SET Dto1 = 10");
    Albaran(1, 1, 3, 1, 2);
    // 3 x 10.4 = 31.2 is rounded to the currency's 0 decimals before the discount, and the result
    // is rounded again.
    EXPECT_EQ(almacen->ImportePteEnviarMOriginalPedido(3, 1), TImporte(28)); // 31 -> 27.9 -> 28
    // The rounded 28 times the rate of 0.5.
    EXPECT_EQ(almacen->ImportePteEnviarPedido(3, 1), TImporte(14));
    EXPECT_EQ(almacen->ImportePteEnviarPedido(0, 1), TImporte(0));
}

TEST_P(Pendientes, TextosConUnidades)
{
    Articulo("A");
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Ud', UnidadAlternativaVenta = 'Caj' WHERE Codigo = 'A'");
    LineaPedido(1, 1, "A", 12.5);
    // The expected zero is built with the same template and formatter, so its spacing need not be
    // written out here.
    const QString cero = FieldText::FormatFloat(TModuloDatos::PlantillaNumericaStd + " ;;0 ", 0);
    EXPECT_EQ(almacen->TextoCantidad("A", 0, "Medida"), cero + " Ud");
    EXPECT_EQ(almacen->TextoCantidad("A", 0, "Venta"), cero + " Ud"); // alternative units off
    // An unknown kind of unit gives an empty text, not a bare number.
    EXPECT_EQ(almacen->TextoCantidad("A", 0, "Otro"), "");
    EXPECT_TRUE(almacen->TextoPteEnviar("A").startsWith("12,5")) << qPrintable(almacen->TextoPteEnviar("A"));
    EXPECT_TRUE(almacen->TextoPteEnviar("A").endsWith(" Ud"));
    EXPECT_EQ(almacen->TextoDisponible("A", "Nada"), "");
}

INSTANTIATE_FOR_ENGINES(Pendientes);
