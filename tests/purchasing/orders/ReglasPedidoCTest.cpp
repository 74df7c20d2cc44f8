// A purchase order's header and line rules on both engines: numbers, the line defaults and
// checks as tables of cases, the supplier's defaults, the lines following the header, the
// line and order writes whole or not at all, and a line's pending quantity.
#include "purchasing/PedidosCFixture.h"

#include "core/data/components/Transaccion.h"
#include "stock/ReglasPendientes.h"

#include <stdexcept>

namespace
{
// Test fixture with two ways into the line rules, both against the header of order 1. Defectos
// works on a copy and returns the completed line. Comprobar works on the caller's map, because a
// check may rewrite the line as well as judge it.
class ReglasPedidoC : public PedidosCTest
{
protected:
    // The defaults of a line for the field left, with the fields the user changed.
    QVariantMap Defectos(QVariantMap linea, const QString& campo, const QStringList& modificados,
                         const QVariantMap& cab = CabeceraPedido(1))
    {
        // The state record tells AsignaDatosLinea which field was left and which ones the user
        // changed. The defaults depend on both, so a test that names the wrong field exercises
        // another path. The line is a by-value parameter filled in place, which leaves the
        // caller's map as it was.
        TEstadoLineaPedidoC e;
        e.Campo = campo;
        e.CamposModificados = modificados;
        lineas->AsignaDatosLinea(cab, linea, e);
        return linea;
    }
    // The checks of a line (campo empty: the whole line); the first refusal or "" when valid.
    QString Comprobar(QVariantMap& linea, const QString& campo = {}, bool insertando = true,
                      TComprobacionLineaPedidoC* resultado = nullptr)
    {
        // With Campo empty the whole line is checked. Insertando is true by default, as for a new
        // line, and some questions are asked only then.
        TEstadoLineaPedidoC e;
        e.Campo = campo;
        e.Insertando = insertando;
        const TComprobacionLineaPedidoC c = lineas->ComprobarLinea(CabeceraPedido(1), linea, e);
        if (resultado)
            *resultado = c;
        // A refusal may carry no message, as when a question is answered no. The marker
        // "(rechazada)" keeps such a silent refusal apart from a valid line, which gives an empty
        // string.
        return c.Valida() ? QString() : c.Errores.isEmpty() ? QStringLiteral("(rechazada)") : c.Errores.first();
    }
};
} // namespace

TEST_P(ReglasPedidoC, NumerosDePedidoConYSinSerie)
{
    qint64 numero = 0;
    int forma = 0;
    QString modalidad, error;
    ASSERT_TRUE(cabecera->NumeroNuevo({}, numero, forma, modalidad, error));
    EXPECT_EQ(numero, 1);
    // Without a series the next number follows the order on file: 1 when there is none, 58 after
    // order 57.
    PedidoC(57);
    ASSERT_TRUE(cabecera->NumeroNuevo({}, numero, forma, modalidad, error));
    EXPECT_EQ(numero, 58);

    // With series on, the number starts with the series code, and NumeroDigitos counts the whole
    // number, code included. Code 12 with 5 digits leaves three for the counter, so the first
    // order is 12001. The payment terms and VAT mode of the series come back with it.
    Ejecutar("UPDATE PARACCOM SET SeriesPedidosC = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (12, 5, 4, 'Exento')");
    ASSERT_TRUE(cabecera->NumeroNuevo("12", numero, forma, modalidad, error)) << qPrintable(error);
    EXPECT_EQ(numero, 12001);
    EXPECT_EQ(forma, 4);
    EXPECT_EQ(modalidad, "Exento");
    // An empty, an unknown and a non-numeric series all give the same refusal. The payment terms
    // must drop to 0 and not keep the 4 left in the variable by the successful call above.
    for (const char* serie : {"", "99", "x"}) {
        EXPECT_FALSE(cabecera->NumeroNuevo(QString::fromLatin1(serie), numero, forma, modalidad, error)) << serie;
        EXPECT_EQ(error, "¡ No existe la Serie !");
        EXPECT_EQ(forma, 0);
    }
    // A full series says so.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (6, 4)");
    // Code 6 with 4 digits covers 6000 to 6999. With 6999 taken the next number would be 7000,
    // outside the series, so the call must refuse and not run over into it.
    PedidoC(6999);
    EXPECT_FALSE(cabecera->NumeroNuevo("6", numero, forma, modalidad, error));
    EXPECT_EQ(error, "¡ La Serie 6 está completa: no quedan números libres entre el 6000 y el 6999 !");
    for (qint64 n : {0LL, 1000000000LL, -5LL})
        EXPECT_EQ(TCabeceraPedidoC::ComprobarNumero(n), "¡ El valor debe estar entre 1 y 999999999 !") << n;
    // Both ends of the range are valid numbers; an empty string means no objection.
    for (qint64 n : {1LL, 999999999LL})
        EXPECT_TRUE(TCabeceraPedidoC::ComprobarNumero(n).isEmpty()) << n;
}

TEST_P(ReglasPedidoC, DefectosDeLinea)
{
    // The discounts are 0, so the amount expected below is simply quantity times price: 12 × 4 =
    // 48. The supplier of the line is not given in the test's map, yet 30 must come out.
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo, Descripcion, PrecioCompra, "
             "DtoLinea1, DtoLinea2, DtoLinea3) VALUES (30, 'A', 'X-A', 'Spec A', 4, 0, 0, 0)");
    // An article typed with no quantity: the lot, the specification's description and price,
    // then the amount.
    QVariantMap l = Defectos({{"CodigoArticulo", "A"}, {"Cantidad", 0}}, "CodigoArticulo", {"CodigoArticulo"});
    EXPECT_DOUBLE_EQ(l.value("Cantidad").toDouble(), 12);
    EXPECT_EQ(l.value("Descripcion").toString(), "Spec A");
    EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), 4);
    EXPECT_DOUBLE_EQ(l.value("Importe").toDouble(), 48);
    EXPECT_EQ(l.value("Estado").toString(), "Pendiente");
    EXPECT_EQ(l.value("CodigoProveedor").toInt(), 30);
    // Only the presence of the key is required here; the rate itself is not fixed by the test.
    EXPECT_TRUE(l.contains("PorcentajeIVA"));

    // A manufacturing operation bought outside: its destination and quantity times the
    // purchase factor (or times 1 without one).
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoRuta, Situacion) VALUES (120, '', 'Abierta')");
    // Sequence 30 has factor 2, so 5 × 2 = 10 is ordered. Sequence 40 has factor 0, which must
    // count as 1 and leave 5, not turn the quantity into 0.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, Cantidad, NumeroOperacion, "
             "FactorConversionCompra, TipoOperacion) VALUES (120, 30, 'A', 5, 10, 2, 'Externa'), "
             "(120, 40, 'A', 5, 20, 0, 'Externa')");
    for (const auto& [codigo, cantidad] : {std::pair{"OF:120/30", 10.0}, std::pair{"OF:120/40", 5.0}}) {
        l = Defectos({{"CodigoArticulo", codigo}}, "CodigoArticulo", {"CodigoArticulo"});
        EXPECT_EQ(l.value("Destino").toString(), codigo);
        EXPECT_DOUBLE_EQ(l.value("Cantidad").toDouble(), cantidad) << codigo;
    }

    // A work-order unit: its article, the quantity divided and the price multiplied by the
    // article's purchase factor.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, FactorConversionCompra) VALUES ('B', 'Art B', 2)");
    // With the factor 2 of article B, the 10 units at 3 become 5 at 6. The gross amount stays 30,
    // and the 5 % discount gives the same 28.5 as the unit's own row: the conversion must not
    // change what is paid.
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Cantidad, Precio, Descuento, Importe) "
             "VALUES (45, '2', 'B', 10, 3, 5, 28.5)");
    l = Defectos({{"CodigoArticulo", "UC:45/2"}}, "CodigoArticulo", {"CodigoArticulo"});
    EXPECT_EQ(l.value("CodigoArticulo").toString(), "B");
    EXPECT_EQ(l.value("Destino").toString(), "UC:45/2");
    EXPECT_DOUBLE_EQ(l.value("Cantidad").toDouble(), 5);
    EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), 6);
    EXPECT_DOUBLE_EQ(l.value("Dto1").toDouble(), 5);
    EXPECT_DOUBLE_EQ(l.value("Importe").toDouble(), 28.5);
    Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad, Cantidad, PrecioTrabajos, PrecioMateriales) "
             "VALUES (46, '1', 4, 2.5, 1)");
    // Unlike the UC code above, a UE code stays in the article field. The price is work plus
    // materials, 2.5 + 1 = 3.5.
    l = Defectos({{"CodigoArticulo", "UE:46/1"}}, "CodigoArticulo", {"CodigoArticulo"});
    EXPECT_EQ(l.value("CodigoArticulo").toString(), "UE:46/1");
    EXPECT_DOUBLE_EQ(l.value("Cantidad").toDouble(), 4);
    EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), 3.5);

    // A price alone: the amount alone, each step rounded (30.00, 27.00, 25.65).
    l = Defectos({{"CodigoArticulo", "A"}, {"Descripcion", "tecleada"}, {"Cantidad", 3}, {"Precio", 10}, {"Dto1", 10},
                  {"Dto2", 5}, {"Dto3", 0}},
                 "Precio", {"Precio"});
    EXPECT_DOUBLE_EQ(l.value("Importe").toDouble(), 25.65);
    // Article A has a specification with another description and a price of 4. Leaving the price
    // field must not run the article defaults again, or "Spec A" and 4 would replace what the user
    // typed.
    EXPECT_EQ(l.value("Descripcion").toString(), "tecleada");
    EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), 10);
}

TEST_P(ReglasPedidoC, CosteDeLaOfertaDeCliente)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('S', 'Sin especificación')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOferta, LineaOferta) VALUES (800, 2, 9, 1)");
    struct TCaso
    {
        const char* tipo;
        double coste;
        // Price expected on the purchase line; 0 when the cost of the quote is not taken.
        double precio;
    };
    // Otherwise the price stays the one the quantity's range gave (the article's own: none).
    for (const TCaso& k : {TCaso{"Coste", 8.5, 8.5}, TCaso{"Tarifa", 8.5, 0}, TCaso{"Coste", 0, 0}}) {
        // Every case writes the same quote line again, so the former row has to go first.
        Ejecutar("DELETE FROM LOFERTA");
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, TipoPrecio, PrecioCosto) VALUES (9, 1, ?, ?)",
                 {QString::fromLatin1(k.tipo), k.coste});
        // The line starts with price 3 and discount 7 so that a replacement can be seen. Cantidad
        // is the field left, which makes the price be worked out again.
        const QVariantMap l = Defectos({{"CodigoArticulo", "S"}, {"Destino", "PC:800/2"}, {"Cantidad", 2}, {"Precio", 3},
                                        {"Dto1", 7}},
                                       "Cantidad", {"Cantidad"});
        EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), k.precio) << k.tipo << " " << k.coste;
        // A price taken from the quote's cost is net: the discount of 7 is cleared and the amount
        // is 2 × 8.5 = 17.
        if (k.precio == 8.5) {
            EXPECT_DOUBLE_EQ(l.value("Dto1").toDouble(), 0);
            EXPECT_DOUBLE_EQ(l.value("Importe").toDouble(), 17);
        }
    }
}

TEST_P(ReglasPedidoC, UnidadAlternativaEnAmbosSentidos)
{
    // The parameter is changed by plain SQL, behind the module's back. ParamGeneralesAfterPost
    // comes after it, as it would after an edit, and before anything that depends on the
    // alternative unit.
    Ejecutar("UPDATE PARAGENE SET CantidadUdAltCompra = 'SI'");
    modulo->ParamGeneralesAfterPost();
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadAlternativaCompra, FactorConversionCompra) "
             "VALUES ('K', 'Caja', 'CAJ', 12)");
    ASSERT_TRUE(almacen->TieneUnidadAlternativa("K", "Compra"));
    // The field left decides the direction: Cantidad fills Cantidad2, and Cantidad2 fills
    // Cantidad. The test fixes no value for the measure, only that going there and back returns
    // the 2 it began with.
    const QVariantMap ida = Defectos({{"CodigoArticulo", "K"}, {"Cantidad", 2}}, "Cantidad", {"Cantidad"});
    const double medida = ida.value("Cantidad2").toDouble();
    // With a measure of 0 the way back would prove nothing.
    EXPECT_NE(medida, 0);
    const QVariantMap vuelta = Defectos({{"CodigoArticulo", "K"}, {"Cantidad2", medida}}, "Cantidad2", {"Cantidad2"});
    EXPECT_DOUBLE_EQ(vuelta.value("Cantidad").toDouble(), 2);
}

TEST_P(ReglasPedidoC, ComprobacionesDeCabecera)
{
    bool autorizado = false;
    // The callback reads the local flag by reference, so setting autorizado later changes the
    // answer without installing it again. It says yes only for the process of held orders.
    cabecera->ProcesoAutorizado = [&](const QString& p) { return p == kProcesoPedidosRetenidos && autorizado; };
    QVariantMap c = CabeceraPedido(5);
    c.insert("TipoPedido", "Retenido");
    EXPECT_EQ(cabecera->ComprobarCabecera(c, {}, true).Errores,
              QStringList{"No tiene autorización para Introducir Pedidos de Compra Retenidos"});
    autorizado = true;
    EXPECT_TRUE(cabecera->ComprobarCabecera(c, {}, true).Valida());

    // No supplier: refused at the whole-record check only.
    c.insert("CodigoProveedor", 0);
    EXPECT_EQ(cabecera->ComprobarCabecera(c, {}, true).Errores, QStringList{"¡Debe asignar el Código del Proveedor!"});
    // Naming a field limits the check to that field, so the missing supplier does not get in the
    // way while the user is still on the number.
    EXPECT_TRUE(cabecera->ComprobarCabecera(c, {}, true, "NumeroPedido").Valida());

    // Closing an order while a line is pending or cancelled.
    const QString cerrar = "¡Debe cancelar las líneas pendientes previamente!";
    // Each case has the line states of order 7 and whether closing it is refused. One line that is
    // not finished is enough. The result is compared through contains, so another message in the
    // list would not upset the case.
    for (const auto& [estados, refusa] :
         {std::pair{QStringList{"Terminado", "Pendiente"}, true}, std::pair{QStringList{"Terminado", "Anulado"}, true},
          std::pair{QStringList{"Terminado", "Terminado"}, false}}) {
        // Order 7 is built again in each round, so its lines and then its header are removed
        // first.
        Ejecutar("DELETE FROM LPEDIDOC");
        Ejecutar("DELETE FROM PEDIDOC");
        PedidoC(7, estados);
        QVariantMap h = CabeceraPedido(7);
        h.insert("Estado", "Terminado");
        EXPECT_EQ(cabecera->ComprobarCabecera(h, {{"Estado", "Pendiente"}}, false).Errores.contains(cerrar), refusa)
            << estados.join(',').toStdString();
        // A state that did not change is not checked.
        EXPECT_TRUE(cabecera->ComprobarCabecera(h, {{"Estado", "Terminado"}}, false).Valida());
    }

    // A destination table the parameters name that does not exist refuses; an unknown value in
    // an existing one asks.
    enlaces->tablaDestino = "NOEXISTE";
    QString error;
    EXPECT_FALSE(cabecera->ComprobarDestinoContable(1, "D1", error));
    EXPECT_EQ(error, "¡ No existe la tabla de destinos NOEXISTE !");
    // A name that is more than a plain table name is refused as well, although it begins with the
    // name of a table that exists.
    enlaces->tablaDestino = "PROVEEDR; DROP TABLE PEDIDOC";
    EXPECT_FALSE(cabecera->ComprobarDestinoContable(1, "D1", error));
    enlaces->tablaDestino = "PROVEEDR";
    QStringList preguntas;
    // The callback notes each question and answers no. It is set only after the table name is
    // valid, since a wrong name is refused with an error and not with a question.
    cabecera->Confirmar = [&](const QString& p) {
        preguntas << p;
        return false;
    };
    // Supplier 30 is in the table, so nothing is asked. The unknown 31 is asked about, and the no
    // gives false with an empty error: the user has already seen the question and needs no second
    // message.
    EXPECT_TRUE(cabecera->ComprobarDestinoContable(1, "30", error));
    EXPECT_FALSE(cabecera->ComprobarDestinoContable(1, "31", error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(preguntas, QStringList{"El Destino no está definido en su tabla correspondiente (PROVEEDR). ¿Desea continuar?"});
    // The same unknown value passes with 2 as first argument. Confirmar would still answer no, so
    // this result can only come without consulting it.
    EXPECT_TRUE(cabecera->ComprobarDestinoContable(2, "31", error));
}

TEST_P(ReglasPedidoC, ComprobacionesDeLinea)
{
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (30, 'A', 'X-A')");
    // The closed order 120 serves two purposes: sequence 30 is external and only informs, sequence
    // 31 is internal and is refused.
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoRuta, Situacion) VALUES (120, '', 'Cerrada')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, Cantidad, TipoOperacion) VALUES (120, 30, 1, 'Externa'), "
             "(120, 31, 1, 'Interna')");
    PedidoC(500, {"Previsto", "Previsto", "Pendiente"});
    Ejecutar("UPDATE LPEDIDOC SET CodigoArticulo = 'A', Destino = 'OF:120/30' WHERE NumeroPedido = 500 AND Linea = 1");

    // The supplier's code of an article becomes the article's own.
    QVariantMap l{{"CodigoArticulo", "X-A"}, {"Cantidad", 1}};
    EXPECT_EQ(Comprobar(l, "CodigoArticulo"), "");
    EXPECT_EQ(l.value("CodigoArticulo").toString(), "A");

    TComprobacionLineaPedidoC r;
    struct TCaso
    {
        QVariantMap linea;
        const char* campo;
        // First refusal expected; an empty text means that the line is accepted.
        const char* refusal;
    };
    // The two dates mark the limit: 9 March is refused and 10 March, the day of the order, is
    // accepted. A code with a non-numeric order, OF:x/1, gets the same answer as an order that
    // does not exist.
    const TCaso casos[] = {
        {{{"CodigoArticulo", "OF:120/31"}}, "CodigoArticulo", "¡La operación no es Externa!"},
        {{{"CodigoArticulo", "OF:121/1"}}, "CodigoArticulo", "¡No existe el Artículo ni la Orden de Fabricación!"},
        {{{"CodigoArticulo", "OF:x/1"}}, "CodigoArticulo", "¡No existe el Artículo ni la Orden de Fabricación!"},
        {{{"CodigoArticulo", "UC:45/9"}}, "CodigoArticulo", "¡No existe la Unidad Comercial!"},
        {{{"CodigoArticulo", "A"}, {"FechaEntrega", QDateTime(QDate(2026, 3, 9), QTime(0, 0))}}, "FechaEntrega",
         "¡La Fecha de Entrega no puede ser menor que la Fecha del Pedido!"},
        {{{"CodigoArticulo", "A"}, {"FechaEntrega", QDateTime(QDate(2026, 3, 10), QTime(0, 0))}}, "FechaEntrega", ""},
        {{{"CodigoArticulo", "A"}, {"Destino", "PP:500/3"}}, "Destino", "¡El Pedido no es Previsto!"},
        {{{"CodigoArticulo", "A"}, {"Destino", "PP:500/2"}}, "Destino", ""},
        {{{"CodigoArticulo", "A"}, {"Destino", "PP:501/1"}}, "Destino", "¡No existe el Pedido Previsto!"},
        {{{"CodigoArticulo", "A"}, {"Destino", "OF:999/1"}}, "Destino", "¡No existe la Orden de Fabricación ni la Secuencia!"},
    };
    for (const TCaso& k : casos) {
        // Comprobar needs a line it can modify, and the table is const.
        QVariantMap linea = k.linea;
        EXPECT_EQ(Comprobar(linea, QString::fromLatin1(k.campo)), QString::fromUtf8(k.refusal))
            << k.linea.value("CodigoArticulo").toString().toStdString() << " " << k.campo;
    }

    // An existing external operation of a closed order informs; a Saturday informs.
    l = {{"CodigoArticulo", "OF:120/30"}};
    // Informaciones do not refuse: the result stays "" and the text arrives only through the
    // record r.
    EXPECT_EQ(Comprobar(l, "CodigoArticulo", true, &r), "");
    EXPECT_EQ(r.Informaciones, QStringList{"¡La Orden de Fabricación está cerrada!"});
    l = {{"CodigoArticulo", "A"}, {"FechaEntrega", QDateTime(QDate(2026, 3, 14), QTime(0, 0))}};
    EXPECT_EQ(Comprobar(l, "FechaEntrega", true, &r), "");
    EXPECT_EQ(r.Informaciones, QStringList{"La Fecha de Entrega es Sábado o Domingo"});

    // The same article and destination as another line: asked for a new line only.
    QStringList preguntas;
    lineas->Confirmar = [&](const QString& p) {
        preguntas << p;
        return false;
    };
    l = {{"CodigoArticulo", "A"}, {"Destino", "OF:120/30"}};
    EXPECT_EQ(Comprobar(l, "Destino", true), "(rechazada)");
    EXPECT_EQ(preguntas, QStringList{"¡Ya existe un pedido para este destino (500/1)!. ¿Desea continuar en cualquier caso?"});
    EXPECT_EQ(Comprobar(l, "Destino", false), "");
    // Still one question: checking the same line as an existing one did not ask again.
    EXPECT_EQ(preguntas.size(), 1);

    // A line with no article and no quantity is a text line: closed.
    l = {{"CodigoArticulo", ""}, {"Cantidad", 0}, {"Descripcion", "Nota"}};
    EXPECT_EQ(Comprobar(l), "");
    // The check itself writes the state into the line, so a caller must save the map it passed in
    // and not an earlier copy.
    EXPECT_EQ(l.value("Estado").toString(), "Terminado");

    // An article that does not exist and is not created is refused without a message of its own.
    lineas->AltaArticulo = [](const QString&) { return false; };
    l = {{"CodigoArticulo", "NUEVO"}};
    EXPECT_EQ(Comprobar(l, "CodigoArticulo"), "(rechazada)");
}

TEST_P(ReglasPedidoC, DatosDelProveedor)
{
    // Supplier 31 uses this currency and has neither shipping terms nor a reception address.
    // Supplier 32 points to currency 77, which has no row, and has both of the others filled in.
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales, Abreviatura) VALUES (2, 'Dólar', 0.9, 2, 'USD')");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda, TipoPortes, DtoComercial, CodigoFPago, "
             "CodigoDireccionRecepcion) VALUES (31, 'Sin portes', 2, '', 3, 5, ''), (32, 'Moneda rara', 77, 'Debidos', 0, 5, 'R2')");
    QVariantMap d;
    QStringList avisos;
    QString aviso;
    ASSERT_TRUE(cabecera->DatosProveedor(31, 0, true, d, avisos, aviso));
    // Blank shipping terms become "Pagados", whereas a blank reception address is left out of the
    // map altogether.
    EXPECT_EQ(d.value("TipoPortes").toString(), "Pagados");
    EXPECT_DOUBLE_EQ(d.value("Cambio").toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(d.value("DtoComercial").toDouble(), 3);
    EXPECT_EQ(d.value("CodigoFPago").toInt(), 5);
    EXPECT_FALSE(d.contains("CodigoDireccionRecepcion"));
    EXPECT_EQ(d.value("Estado").toString(), "Pendiente");
    // The series' payment terms win; an order already written keeps its state.
    ASSERT_TRUE(cabecera->DatosProveedor(32, 9, false, d, avisos, aviso));
    // A currency without a row gives the rate 1, not 0, which would wipe out any amount multiplied
    // by it.
    EXPECT_DOUBLE_EQ(d.value("Cambio").toDouble(), 1);
    EXPECT_EQ(d.value("TipoPortes").toString(), "Debidos");
    EXPECT_EQ(d.value("CodigoFPago").toInt(), 9);
    EXPECT_EQ(d.value("CodigoDireccionRecepcion").toString(), "R2");
    // The map d still held "Estado" from the call for supplier 31, so its absence shows that each
    // call starts the data afresh.
    EXPECT_FALSE(d.contains("Estado"));
    EXPECT_TRUE(avisos.isEmpty());
    // The missing approval was there in the earlier calls too, but it is reported only once this
    // parameter is on. It is a warning: the call still succeeds.
    Ejecutar("UPDATE PARACCOM SET AlertaAvisosHomologacion = 'SI'");
    ASSERT_TRUE(cabecera->DatosProveedor(31, 0, true, d, avisos, aviso));
    EXPECT_EQ(avisos, QStringList{"¡Proveedor No Homologado!"});
    EXPECT_FALSE(cabecera->DatosProveedor(99, 0, true, d, avisos, aviso));
}

TEST_P(ReglasPedidoC, LasLineasSiguenALaCabecera)
{
    PedidoC(8, {"Pendiente", "Pendiente", "Terminado"});
    // Order 9 has the same supplier as order 8 and must come out untouched, which shows that only
    // the lines of the given order are changed.
    PedidoC(9, {"Pendiente"});
    QString error;
    ASSERT_TRUE(cabecera->ReasignarLineas(8, 31, QDateTime(QDate(2026, 4, 2), QTime(0, 0)), error));
    EXPECT_EQ(Filas("SELECT CodigoProveedor, Fecha FROM LPEDIDOC WHERE NumeroPedido = 8 ORDER BY Linea"),
              "31,2026-04-02\n31,2026-04-02\n31,2026-04-02");
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM LPEDIDOC WHERE NumeroPedido = 9").toInt(), 30);
    // The lines keep their states: nothing was checked or recomputed.
    EXPECT_EQ(Filas("SELECT Estado FROM LPEDIDOC WHERE NumeroPedido = 8 ORDER BY Linea"), "Pendiente\nPendiente\nTerminado");
}

TEST_P(ReglasPedidoC, GrabarYEliminarLineas)
{
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoRuta, Situacion) VALUES (120, '', 'Abierta')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, Cantidad, TipoOperacion) VALUES (120, 30, 1, 'Externa')");
    // The header starts as "Terminado" without lines, so its change to "Pendiente" can only come
    // from saving the pending line.
    PedidoC(10, {}, 30, "Terminado");
    enlaces->informes = true;
    TResultadoLineaPedidoC r;
    QVariantMap l = lineas->LineaNueva(CabeceraPedido(10));
    EXPECT_EQ(l.value("Linea").toInt(), 1);
    l.insert("CodigoArticulo", "OF:120/30");
    l.insert("Cantidad", 2);
    l.insert("Estado", "Pendiente");
    // An empty former record means a new line. Saving it makes the work-order part first and the
    // report after it, and llamadas keeps the calls in that order.
    ASSERT_TRUE(lineas->GrabarLinea(CabeceraPedido(10), l, {}, false, r)) << qPrintable(r.Error);
    EXPECT_EQ(EstadoPedidoC(10), "Pendiente");
    EXPECT_EQ(enlaces->llamadas, (QStringList{"parte+120/30 10/1", "informe+PP:10/1"}));
    EXPECT_EQ(lineas->LineaNueva(CabeceraPedido(10)).value("Linea").toInt(), 2);

    // An edit: the part of the former code goes, the new code's is made; reports made again only
    // when asked.
    enlaces->llamadas.clear();
    // The stored line has to be read before the edit: GrabarLinea learns from it that the code was
    // OF:120/30 and that its part must be undone now that the code is A.
    const QVariantMap anterior = lineas->LeerLinea(10, 1);
    l.insert("CodigoArticulo", "A");
    l.insert("Estado", "Terminado");
    ASSERT_TRUE(lineas->GrabarLinea(CabeceraPedido(10), l, anterior, false, r)) << qPrintable(r.Error);
    EXPECT_EQ(enlaces->llamadas, QStringList{"parte-120/30 10/1"});
    EXPECT_EQ(EstadoPedidoC(10), "Terminado");

    // A failing state leaves the line as it was.
    Averia("LPEDIDOC", "UPDATE", "NEW.Cantidad = 99");
    // The fault fires on an update to quantity 99, so this value is what makes the save fail. The
    // stored quantity must still be 2 and the error text filled.
    l.insert("Cantidad", 99);
    EXPECT_FALSE(lineas->GrabarLinea(CabeceraPedido(10), l, lineas->LeerLinea(10, 1), false, r));
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM LPEDIDOC WHERE NumeroPedido = 10 AND Linea = 1").toDouble(), 2);
    QuitarAveria("LPEDIDOC", "UPDATE");

    // Deleting a line imported from a quote and ordered from a request gives both back.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado, NumeroOferta, LineaOferta) "
             "VALUES (10, 2, 'A', 1, 'Pendiente', 77, 3)");
    Ejecutar("INSERT INTO SOLIMAT (NumeroSolicitud, EstadoGlobal) VALUES (4, 'Aceptada')");
    Ejecutar("INSERT INTO LSOLIMAT (NumeroSolicitud, Linea, Estado, NumeroPedido, LineaPedido) VALUES (4, 1, 'Aceptada', 10, 2)");
    enlaces->llamadas.clear();
    ASSERT_TRUE(lineas->EliminarLinea(10, 2, r)) << qPrintable(r.Error);
    EXPECT_EQ(enlaces->llamadas, (QStringList{"informe-PP:10/2", "oferta 77/3"}));
    EXPECT_EQ(Filas("SELECT Estado, NumeroPedido, LineaPedido FROM LSOLIMAT"), "Cursada,0,0");
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM SOLIMAT").toString(), "Cursada");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 10").toInt(), 1);
    EXPECT_EQ(EstadoPedidoC(10), "Terminado");
}

TEST_P(ReglasPedidoC, EliminarPedidoEnteroONada)
{
    const auto pedido = [&] {
        Ejecutar("DELETE FROM LPEDIDOC");
        Ejecutar("DELETE FROM PEDIDOC");
        Ejecutar("DELETE FROM LSOLIMAT");
        PedidoC(20, {"Pendiente", "Pendiente", "Terminado"});
        Ejecutar("UPDATE LPEDIDOC SET CodigoArticulo = 'OF:120/30' WHERE Linea = 1");
        Ejecutar("INSERT INTO LSOLIMAT (NumeroSolicitud, Linea, Estado, NumeroPedido, LineaPedido) "
                 "VALUES (4, 1, 'Aceptada', 20, 2)");
    };
    const auto intacto = [&] {
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 20").toInt(), 3);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC WHERE NumeroPedido = 20").toInt(), 1);
        EXPECT_EQ(Leer("SELECT Estado FROM LSOLIMAT").toString(), "Aceptada");
    };
    // A fault at each step leaves the order as it was, on its own or inside an open transaction.
    for (bool abierta : {false, true})
        for (int fallo : {1, 2, 3}) {
            pedido();
            // Borrar calls the hook with the number of the step. The exception must not leave
            // Borrar: it comes back as false with its text in error.
            eliminacion->PuntoControl = [fallo](int paso) {
                if (paso == fallo)
                    throw std::runtime_error("averia");
            };
            QStringList avisos;
            QString error;
            if (abierta) {
                TTransaccion t(sesion->Database);
                EXPECT_FALSE(eliminacion->Borrar(20, avisos, error));
                // After a failed deletion the outer transaction can no longer commit, so a caller
                // that overlooks the false result cannot keep half of the work.
                EXPECT_FALSE(t.Confirmar());
            } else {
                EXPECT_FALSE(eliminacion->Borrar(20, avisos, error));
            }
            EXPECT_EQ(error, "averia");
            intacto();
        }
    // Without this the hook of the last round would still throw at step 3.
    eliminacion->PuntoControl = nullptr;
    pedido();
    enlaces->llamadas.clear();
    QStringList avisos;
    QString error;
    {
        // Joined to the caller's transaction, the deletion stands once the caller commits.
        TTransaccion t(sesion->Database);
        ASSERT_TRUE(eliminacion->Borrar(20, avisos, error)) << qPrintable(error);
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 20").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC WHERE NumeroPedido = 20").toInt(), 0);
    EXPECT_EQ(Leer("SELECT Estado FROM LSOLIMAT").toString(), "Cursada");
    EXPECT_EQ(enlaces->llamadas, (QStringList{"informe-PP:20/1", "parte-120/30 20/1", "informe-PP:20/2"}));
}

TEST_P(ReglasPedidoC, PendienteDeUnaLinea)
{
    struct TCaso
    {
        const char* estado;
        double cantidad, recibida, pendiente;
    };
    // Planned lines count like pending ones: ordered less received, 10 − 4 = 6. Receiving 12 of 10
    // gives 0 and not −2, and a finished or cancelled line has nothing pending whatever was
    // received.
    for (const TCaso& k : {TCaso{"Pendiente", 10, 4, 6}, TCaso{"Previsto", 10, 0, 10}, TCaso{"Pendiente", 10, 12, 0},
                           TCaso{"Terminado", 10, 4, 0}, TCaso{"Anulado", 10, 0, 0}})
        EXPECT_DOUBLE_EQ(CantidadPendienteLineaCompra(QString::fromLatin1(k.estado), k.cantidad, k.recibida), k.pendiente)
            << k.estado;
}

// Parameterised tests run only when instantiated; this gives the suite its engines.
INSTANTIATE_FOR_ENGINES(ReglasPedidoC);
