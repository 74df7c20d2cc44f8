// Manufacturing orders kept by hand: the defaults of new orders and rows, the checks and fills of
// the header, operations, components and observations, the links to customer-order lines, the
// deletion of an order with everything that hangs from it and the duplication of an order.
#include "ProduccionFixture.h"

#include "core/data/components/Transaccion.h"
#include "platform/base/Reloj.h"
#include "production/core/OrdenesFabricacion.h"

#include <stdexcept>

namespace
{

// Exercises TOrdenesFabricacion, which proposes, checks, deletes and duplicates orders. Rows
// travel as QVariantMap: a test fills one, Comprobar completes it in place and returns errors,
// warnings and information apart, and the trigger passed with it tells whether one column was left
// or the whole row is being saved. Deletions and copies work on stored rows instead, and Restos
// sums up what remains of an order. The PuntoControl hook lets a test throw at a named step to see
// that nothing is left half done. The current day can be fixed for all code through Reloj, so
// TearDown releases it.
class MantenimientoOrdenes : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDALT", "OBSORDEN", "PARTMAT", "INSPECC", "LINSPECC", "OPERARIO", "PROVEEDR",
                              "GCNTROL", "UTILLAJE"})
            Tabla(QString::fromLatin1(t));
        // Works on the base fixture's `produccion`, so it is created after the base SetUp and
        // released before the base TearDown.
        ordenes = std::make_unique<TOrdenesFabricacion>(*produccion);
        Articulo("P");
        Articulo("C");
        // Gives P three further codes, each of which the header check must turn back into "P".
        Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT', CodigoEAN = '8400', NumeroPlano = 'PL-1' "
                 "WHERE Codigo = 'P'");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente')");
        // The centre's 20 and the operator's 12 below add up to the rate of 32 expected on
        // internal operations.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('C1', 'Corte', 20)");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (3, 'Ana', 12)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (9, 'Taller')");
        // Entering this code on an operation brings along its type, centre, control plan and
        // warning text.
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Tipo, Descripcion, CodigoProceso, CodigoGama, TextoAviso) "
                 "VALUES ('CORTAR', 'Interna', 'Cortar', 'C1', 'G1', 'Cuidado')");
        Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1')");
        ParametroProduccion("IntervaloSecuencia", 10);
    }
    void TearDown() override
    {
        ordenes.reset();
        // An empty date removes the fixed day; left in place it would reach the tests that follow.
        Reloj::FijarHoy({});
        ProduccionTest::TearDown();
    }
    // The default condition is true for each row, so the statement can keep its WHERE and count a
    // whole table.
    int Cuenta(const QString& tabla, const QString& donde = "1 = 1")
    {
        return Leer("SELECT COUNT(*) FROM " + tabla + " WHERE " + donde).toInt();
    }
    // An order 12 with an operation (and its alternative), a component and an inspection report.
    void OrdenCompleta(int n = 12)
    {
        Orden(n);
        // The arguments are order, sequence, component and operation number, so the two tens are
        // different things.
        Operacion(n, 10, "P", 10);
        Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea) VALUES (?, 10, 1)", {n});
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad) "
                 "VALUES (?, 'P', 10, 'C', 2)",
                 {n});
        // The order number doubles as the report number, which keeps several complete orders from
        // clashing. The document text "OF:12/10" is what ties a report to order 12, sequence 10.
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento) VALUES (?, ?)", {n, QString("OF:%1/10").arg(n)});
    }
    // Counts header, operations, components, alternatives and reports, in that order; a complete
    // order reads "1/1/1/1/1". The slash in the LIKE pattern matters: 'OF:12/%' matches "OF:12/10"
    // but not "OF:120/10".
    QString Restos(int n)
    {
        return QString("%1/%2/%3/%4/%5")
            .arg(Cuenta("ORDEN", QString("Numero = %1").arg(n)))
            .arg(Cuenta("OORDEN", QString("NumeroOrden = %1").arg(n)))
            .arg(Cuenta("CORDEN", QString("NumeroOrden = %1").arg(n)))
            .arg(Cuenta("OORDALT", QString("NumeroOrden = %1").arg(n)))
            .arg(Cuenta("INSPECC", QString("NumeroDocumento LIKE 'OF:%1/%'").arg(n)));
    }
    // Checks a header as if `campo` had just been left, or as a save when it is empty. `fila` is a
    // reference because the check writes resolved values back into it, and the empty map stands
    // for the previous row.
    TComprobacionOrden Cabecera(QVariantMap& fila, const QString& campo = {})
    {
        TDisparoOrden d;
        d.Momento = campo.isEmpty() ? TMomentoOrden::Grabacion : TMomentoOrden::Columna;
        d.Campo = campo;
        return ordenes->Comprobar(TTablaOrden::Cabecera, fila, {}, d);
    }
    std::unique_ptr<TOrdenesFabricacion> ordenes;
};

TEST_P(MantenimientoOrdenes, NewOrderDefaults)
{
    Reloj::FijarHoy(QDate(2026, 5, 4));
    Orden(41);
    const QVariantMap f = ordenes->CabeceraNueva();
    // One more than the highest number stored, 41.
    EXPECT_EQ(f.value("Numero").toLongLong(), 42);
    EXPECT_EQ(f.value("Cantidad").toDouble(), 1);
    EXPECT_EQ(f.value("Fecha").toDate(), QDate(2026, 5, 4));
    EXPECT_EQ(f.value("FechaInicioPrevista").toDate(), QDate(2026, 5, 4));
    EXPECT_EQ(f.value("Situacion").toString(), "Abierta");
    // Valid numbers run from 1 to 999999999; each limit is tried together with the value just
    // outside it.
    for (qint64 n : {0LL, 1000000000LL})
        EXPECT_FALSE(TOrdenesFabricacion::NumeroValido(n)) << n;
    for (qint64 n : {1LL, 999999999LL})
        EXPECT_TRUE(TOrdenesFabricacion::NumeroValido(n)) << n;
}

TEST_P(MantenimientoOrdenes, HeaderArticleAndCustomer)
{
    struct Caso
    {
        QString articulo;
        QString esperado; // empty: refused
    };
    // The alternative code, the EAN and the drawing number are all replaced by the article's own
    // code. An empty article is refused just like an unknown one.
    for (const Caso& c : {Caso{"P", "P"}, Caso{"ALT", "P"}, Caso{"8400", "P"}, Caso{"PL-1", "P"}, Caso{"X", ""},
                          Caso{"", ""}}) {
        QVariantMap f{{"CodigoArticulo", c.articulo}};
        const TComprobacionOrden r = Cabecera(f, "CodigoArticulo");
        if (c.esperado.isEmpty()) {
            EXPECT_EQ(r.Errores, QStringList{"¡No existe el Artículo!"}) << qPrintable(c.articulo);
        } else {
            EXPECT_TRUE(r.Valida()) << qPrintable(c.articulo);
            EXPECT_EQ(f.value("CodigoArticulo").toString(), c.esperado);
        }
    }
    // Zero and an empty value both mean no customer and pass; 8 is refused because only 7 exists.
    for (const auto& [cliente, valido] : QList<QPair<QVariant, bool>>{{0, true}, {QString(), true}, {7, true}, {8, false}}) {
        QVariantMap f{{"CodigoCliente", cliente}};
        EXPECT_EQ(Cabecera(f, "CodigoCliente").Valida(), valido) << qPrintable(cliente.toString());
    }
    // The route is stored as typed: leaving it checks nothing.
    QVariantMap f{{"CodigoArticulo", "P"}, {"CodigoRuta", "NOEXISTE"}};
    EXPECT_TRUE(Cabecera(f, "CodigoRuta").Valida());
    EXPECT_EQ(f.value("CodigoRuta").toString(), "NOEXISTE");
}

TEST_P(MantenimientoOrdenes, HeaderOrderLinesSummedAgainstTheQuantity)
{
    LineaPedido(100, 1, "P", 4);
    LineaPedido(100, 2, "P", 6);
    // The lines add up to 4 + 6 = 10, the quantity of the order, so there is nothing to warn
    // about.
    QVariantMap f{{"NumeroPedido", "100/1,100/2"}, {"Cantidad", 10}};
    TComprobacionOrden r = Cabecera(f, "NumeroPedido");
    EXPECT_TRUE(r.Valida());
    EXPECT_TRUE(r.Avisos.isEmpty());
    f["Cantidad"] = 9;
    r = Cabecera(f, "NumeroPedido");
    EXPECT_TRUE(r.Valida()); // a warning, not a failure
    EXPECT_EQ(r.Avisos, QStringList{"¡La Cantidad Lanzada es diferente a la Cantidad Pedida!"});
    f["NumeroPedido"] = "100/1,100/9,abc";
    r = Cabecera(f, "NumeroPedido");
    EXPECT_TRUE(r.Valida());
    // Missing and malformed lines are reported alike, in the order typed, and as information only:
    // the header stays valid.
    EXPECT_EQ(r.Informaciones,
              (QStringList{"¡No existe la línea de pedido 100/9!", "¡No existe la línea de pedido abc!"}));
}

TEST_P(MantenimientoOrdenes, CustomerOrderLinksFollowTheChange)
{
    LineaPedido(100, 1, "P", 4);
    LineaPedido(100, 2, "P", 6);
    Orden(12);
    // Creating the order writes no link: nothing was saved before.
    EXPECT_EQ(Cuenta("LPEDIDO", "NumeroOrden = 12"), 0);
    EXPECT_TRUE(ordenes->ActualizarPedidos(12, {}, "100/1").Valida());
    EXPECT_EQ(Cuenta("LPEDIDO", "NumeroOrden = 12 AND Linea = 1"), 1);
    ordenes->ActualizarPedidos(12, "100/1", "100/2");
    EXPECT_EQ(Cuenta("LPEDIDO", "NumeroOrden = 12 AND Linea = 1"), 0);
    EXPECT_EQ(Cuenta("LPEDIDO", "NumeroOrden = 12 AND Linea = 2"), 1);
    // Deleting the order unlinks what it served.
    Ejecutar("UPDATE ORDEN SET NumeroPedido = '100/2' WHERE Numero = 12");
    QString mensaje;
    // An empty question callback is enough, since no purchase line is destined for order 12.
    EXPECT_EQ(ordenes->Eliminar(12, false, {}, mensaje), TOrdenesFabricacion::TEliminacion::Eliminada);
    EXPECT_EQ(Cuenta("LPEDIDO", "NumeroOrden = 12"), 0);
}

TEST_P(MantenimientoOrdenes, DeletionCascadeAndRefusals)
{
    OrdenCompleta(12);
    // 12, 120 and 1200 begin alike, so a deletion matching by prefix would take rows of the wrong
    // order.
    OrdenCompleta(120);
    // This text has no slash after the number, so Restos does not count it and it is checked by
    // itself below.
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento) VALUES (500, 'OF:1200')");
    QString mensaje;
    // A purchase line of another order does not ask.
    LineaCompra(1, 1, "C", 1);
    Ejecutar("UPDATE LPEDIDOC SET Destino = 'OF:120/1'");
    int preguntas = 0;
    // Counts how often the deletion asks and always declines.
    const auto no = [&](const QString&) { ++preguntas; return false; };
    EXPECT_EQ(ordenes->Eliminar(12, false, no, mensaje), TOrdenesFabricacion::TEliminacion::Eliminada);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(Restos(12), "0/0/0/0/0");
    EXPECT_EQ(Restos(120), "1/1/1/1/1");
    EXPECT_EQ(Cuenta("INSPECC", "NumeroDocumento = 'OF:1200'"), 1);
    // Its own purchase line asks, and "no" keeps everything.
    EXPECT_EQ(ordenes->Eliminar(120, false, no, mensaje), TOrdenesFabricacion::TEliminacion::Rechazada);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(Restos(120), "1/1/1/1/1");
    // Parts refuse, whatever the purchase orders.
    for (const char* parte : {"PARTE", "PARTMAT"}) {
        if (QLatin1String(parte) == QLatin1String("PARTE"))
            Parte({.orden = 120});
        else
            Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea) VALUES (120, 'P', 1)");
        // The callback would agree to anything, which shows that parts refuse the deletion
        // regardless of the answer.
        EXPECT_EQ(ordenes->Eliminar(120, false, [](const QString&) { return true; }, mensaje),
                  TOrdenesFabricacion::TEliminacion::ConPartes)
            << parte;
        EXPECT_EQ(mensaje, "No se puede eliminar la OF Nº: 120 por tener partes asociados.");
        EXPECT_EQ(Restos(120), "1/1/1/1/1");
        // Leaves the other table of parts to be tested alone, and order 120 free of parts for the
        // multiple deletion.
        Ejecutar(QString("DELETE FROM %1").arg(parte));
    }
    // A multiple deletion asks nothing and refuses the orders with parts.
    OrdenCompleta(13);
    Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea) VALUES (13, 'P', 1)");
    QStringList rechazos;
    // Returns how many orders were deleted. Order 120 goes although it has a purchase line that
    // would ask in a single deletion; order 13 is refused and its message collected.
    EXPECT_EQ(ordenes->EliminarVarias({120, 13}, rechazos), 1);
    // The count is still the 1 from the single deletion above.
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(rechazos, QStringList{"No se puede eliminar la OF Nº: 13 por tener partes asociados."});
    EXPECT_EQ(Restos(120), "0/0/0/0/0");
    EXPECT_EQ(Restos(13), "1/1/1/1/1");
}

TEST_P(MantenimientoOrdenes, DeletionFaultAtEachStepKeepsEverything)
{
    OrdenCompleta(12);
    // The names are steps of the deletion, apart from "ANTES", which is raised by the callback the
    // test itself passes.
    for (const char* paso : {"OORDEN", "CORDEN", "OORDALT", "INSPECC", "LPEDIDO", "ANTES", "ORDEN"}) {
        ordenes->PuntoControl = [&](const char* p) {
            if (QLatin1String(p) == QLatin1String(paso))
                throw std::runtime_error("fallo");
        };
        QString mensaje;
        // The last argument is code the caller wants run as part of the deletion; if it throws,
        // the deletion is undone like at any other step.
        EXPECT_EQ(ordenes->Eliminar(12, false, {}, mensaje,
                                    [&] { ordenes->PuntoControl("ANTES"); }),
                  TOrdenesFabricacion::TEliminacion::Fallida)
            << paso;
        EXPECT_EQ(mensaje, "¡Se ha producido un error eliminando el registro: 12!. Motivo: fallo") << paso;
        // Since each failure restores all five counts, the same order serves the whole loop.
        EXPECT_EQ(Restos(12), "1/1/1/1/1") << paso;
    }
}

TEST_P(MantenimientoOrdenes, DeletionJoinsTheOpenTransaction)
{
    OrdenCompleta(12);
    {
        TTransaccion t(sesion->Database);
        QString mensaje;
        // The result says deleted, but the rows are only gone for good if the enclosing
        // transaction is confirmed.
        EXPECT_EQ(ordenes->Eliminar(12, true, {}, mensaje), TOrdenesFabricacion::TEliminacion::Eliminada);
        // Marks the outer transaction as failed, so leaving the block undoes the deletion as well.
        t.Fallar();
    }
    EXPECT_EQ(Restos(12), "1/1/1/1/1");
}

TEST_P(MantenimientoOrdenes, DuplicationWithAndWithoutSeries)
{
    OrdenCompleta(12);
    // The state is closed in header, operations and components, because the copy has to reopen it
    // in each of the three.
    Ejecutar("UPDATE ORDEN SET Situacion = 'Cerrada', FechaFinal = ? WHERE Numero = 12", {Dia(9)});
    Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Cerrada'");
    Ejecutar("UPDATE CORDEN SET SituacionOrden = 'Cerrada'");
    EXPECT_EQ(ordenes->NumeroPropuesto(), 13);
    QString error;
    ASSERT_TRUE(ordenes->Duplicar(12, 13, error)) << qPrintable(error);
    // Header, operation, component and alternative are copied. The inspection report is not, so
    // the last count is 0.
    EXPECT_EQ(Restos(13), "1/1/1/1/0");
    EXPECT_EQ(Leer("SELECT Situacion FROM ORDEN WHERE Numero = 13").toString(), "Abierta");
    // The copy starts without the final date of the original.
    EXPECT_TRUE(EsFechaVacia(Leer("SELECT FechaFinal FROM ORDEN WHERE Numero = 13").toDateTime()));
    EXPECT_EQ(Cuenta("OORDEN", "NumeroOrden = 13 AND SituacionOrden = 'Abierta'"), 1);
    EXPECT_EQ(Cuenta("CORDEN", "NumeroOrden = 13 AND SituacionOrden = 'Abierta'"), 1);
    // The original must keep its own state.
    EXPECT_EQ(Leer("SELECT Situacion FROM ORDEN WHERE Numero = 12").toString(), "Cerrada");
    // A taken number changes nothing.
    EXPECT_FALSE(ordenes->Duplicar(12, 13, error));
    EXPECT_EQ(error, "¡ Ya existe el registro !");
    // With series.
    ParametroProduccion("Series", "SI");
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos) VALUES (5, 'Serie', 4)");
    std::optional<qint64> n = ordenes->NumeroDuplicadoSerie(5, error);
    ASSERT_TRUE(n.has_value());
    // With 4 digits, series 5 is followed by a three-digit counter, so its first number is 5001;
    // orders 12 and 13 outside the series do not affect it.
    EXPECT_EQ(*n, 5001);
    ASSERT_TRUE(ordenes->Duplicar(12, *n, error));
    EXPECT_EQ(Restos(5001), "1/1/1/1/0");
    EXPECT_FALSE(ordenes->NumeroDuplicadoSerie(6, error).has_value());
    EXPECT_EQ(error, "¡ No existe la Serie !");
    // Orders 12, 13 and 5001: neither the taken number nor the unknown series added one.
    EXPECT_EQ(Cuenta("ORDEN"), 3);
}

TEST_P(MantenimientoOrdenes, DuplicationFaultLeavesNoCopy)
{
    OrdenCompleta(12);
    for (const char* paso : {"ORDEN", "OORDEN", "CORDEN", "OORDALT"}) {
        ordenes->PuntoControl = [&](const char* p) {
            if (QLatin1String(p) == QLatin1String(paso))
                throw std::runtime_error("fallo");
        };
        QString error;
        // Number 13 must remain free after each failure, or the next step would be refused as a
        // duplicate before reaching its fault.
        EXPECT_FALSE(ordenes->Duplicar(12, 13, error)) << paso;
        EXPECT_EQ(Restos(13), "0/0/0/0/0") << paso;
    }
}

TEST_P(MantenimientoOrdenes, NewRowsNumbered)
{
    ParametroProduccion("IntervaloSecuencia", 0); // counts as 1
    ParametroProduccion("UnidadTiempo", "Horas");
    Orden(12);
    // The new rows take their article and quantity from this header map and not from the stored
    // order.
    const QVariantMap orden{{"Numero", 12}, {"CodigoArticulo", "P"}, {"Cantidad", 10}, {"Situacion", "Abierta"}};
    QVariantMap op = ordenes->OperacionNueva(orden);
    EXPECT_EQ(op.value("NumeroSecuencia").toInt(), 1);
    EXPECT_EQ(op.value("NumeroOperacion").toInt(), 1);
    EXPECT_EQ(op.value("CodigoComponente").toString(), "P");
    EXPECT_EQ(op.value("TipoOperacion").toString(), "Interna");
    EXPECT_EQ(op.value("UnidadTiempo").toString(), "Horas");
    EXPECT_EQ(op.value("Cantidad").toDouble(), 10);
    ParametroProduccion("IntervaloSecuencia", 10);
    Operacion(12, 10, "P", 20);
    Operacion(12, 30, "P", 40);
    op = ordenes->OperacionNueva(orden);
    // One interval after the highest sequence, 30 + 10; the gap at 20 is not filled.
    EXPECT_EQ(op.value("NumeroSecuencia").toInt(), 40);
    const QVariantMap comp = ordenes->ComponenteNuevo(orden);
    // Components have their own numbering, so the first one gets 10 although operations already
    // reach 30.
    EXPECT_EQ(comp.value("NumeroSecuencia").toInt(), 10);
    EXPECT_EQ(comp.value("NumeroOperacion").toInt(), 20); // the first operation's
    EXPECT_EQ(comp.value("Tipo").toString(), "Pieza");
    EXPECT_EQ(comp.value("DescuentoManual").toString(), "NO");
    EXPECT_EQ(comp.value("Cantidad").toDouble(), 1);
    QVariantMap oper{{"NumeroOrden", 12}, {"NumeroSecuencia", 10}, {"CodigoOperacion", "CORTAR"}, {"Tarifa", 5}};
    // Lines count from 1 within an operation, without the interval used for sequences.
    EXPECT_EQ(ordenes->AlternativaNueva(oper).value("Linea").toInt(), 1);
    Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea) VALUES (12, 10, 1)");
    // The next alternative starts as a copy of its operation: code and rate come from `oper`, only
    // the line is new.
    const QVariantMap alt = ordenes->AlternativaNueva(oper);
    EXPECT_EQ(alt.value("Linea").toInt(), 2);
    EXPECT_EQ(alt.value("CodigoOperacion").toString(), "CORTAR");
    EXPECT_EQ(alt.value("Tarifa").toDouble(), 5);
    // Observations number over the whole table, work orders' rows included.
    Ejecutar("INSERT INTO OBSORDEN (Codigo, NumeroOrden, UnidadInterna) VALUES (70, 900, 'U1')");
    // 70 belongs to order 900, yet the first observation of order 12 gets 71.
    EXPECT_EQ(ordenes->ObservacionNueva(12).value("Codigo").toLongLong(), 71);
}

TEST_P(MantenimientoOrdenes, OperationChecksAndFills)
{
    Orden(12);
    const QVariantMap orden{{"Numero", 12}, {"CodigoArticulo", "P"}, {"CodigoRuta", "R1"}};
    TDisparoOrden d{TMomentoOrden::Columna, "CodigoOperacion", "C.Op", false};
    // The row says external while CORTAR is internal, so the check below proves that the code's
    // type replaces the one typed.
    QVariantMap f{{"NumeroOrden", 12}, {"NumeroSecuencia", 10}, {"CodigoOperacion", "CORTAR"},
                  {"TipoOperacion", "Externa"}, {"CodigoOperario", 0}, {"UnidadTiempo", "Horas"},
                  {"OperacionCronometrada", "NO"}, {"NivelSolapamiento", ""}};
    TComprobacionOrden r = ordenes->Comprobar(TTablaOrden::Operaciones, f, {}, d, orden);
    EXPECT_TRUE(r.Valida()) << qPrintable(r.Errores.join('|'));
    EXPECT_EQ(f.value("TipoOperacion").toString(), "Interna");
    EXPECT_EQ(f.value("CodigoProceso").toString(), "C1");
    EXPECT_EQ(f.value("DescripcionProceso").toString(), "Corte");
    EXPECT_EQ(f.value("TextoAviso").toString(), "Cuidado");
    // The control plan, centre name and rate come from the code too; operator 0 is allowed on an
    // operation and adds nothing.
    EXPECT_EQ(f.value("Tarifa").toDouble(), 20); // operator 0: the centre's rate
    // An operator adds its rate: 20 + 12.
    f["CodigoOperario"] = 3;
    d.Campo = "CodigoOperario";
    EXPECT_TRUE(ordenes->Comprobar(TTablaOrden::Operaciones, f, {}, d, orden).Valida());
    EXPECT_EQ(f.value("Tarifa").toDouble(), 32);
    EXPECT_EQ(f.value("NombreOperario").toString(), "Ana");
    // A typed rate is replaced at the post on an internal operation, kept on an external one.
    f["Tarifa"] = 99;
    // A default trigger stands for saving the row, which recalculates the rate as 20 + 12 and
    // drops the 99.
    EXPECT_TRUE(ordenes->Comprobar(TTablaOrden::Operaciones, f, {}, TDisparoOrden{}, orden).Valida());
    EXPECT_EQ(f.value("Tarifa").toDouble(), 32);
    f["TipoOperacion"] = "Externa";
    // On an external operation this column holds a supplier, so the name filled in comes from
    // PROVEEDR.
    f["CodigoProceso"] = "9";
    f["Tarifa"] = 99;
    EXPECT_TRUE(ordenes->Comprobar(TTablaOrden::Operaciones, f, {}, TDisparoOrden{}, orden).Valida());
    EXPECT_EQ(f.value("Tarifa").toDouble(), 99);
    EXPECT_EQ(f.value("DescripcionProceso").toString(), "Taller");
    // Failures, in the order shown.
    QVariantMap mal{{"NumeroOrden", 12}, {"CodigoOperacion", "NADA"}, {"TipoOperacion", "Interna"},
                    {"CodigoProceso", "NO"}, {"CodigoGama", "G1\r\nG9"}, {"CodigoUtillaje", "U9"},
                    {"CodigoOperario", 8}, {"UnidadTiempo", "Dias"}, {"OperacionCronometrada", "SI"},
                    {"NivelSolapamiento", "30"}};
    // A save gathers all failures instead of stopping at the first. Control plans are a list with
    // one code per line: G1 exists, so only G9 is named.
    r = ordenes->Comprobar(TTablaOrden::Operaciones, mal, {}, TDisparoOrden{}, orden);
    EXPECT_EQ(r.Errores, (QStringList{"¡No existe el código de operación!", "¡ No existe el Centro de Proceso !",
                                      "¡No existe la Gama de Control G9!", "¡No existe el Utillaje U9!",
                                      "¡ No existe el Operario !",
                                      "¡ El valor \"Dias\" de la columna \"UnidadTiempo\" no es correcto !",
                                      "¡ El valor \"30\" de la columna \"NivelSolapamiento\" no es correcto !"}));
    // The warning text checks nothing.
    EXPECT_TRUE(ordenes->Comprobar(TTablaOrden::Operaciones, mal, {}, {TMomentoOrden::Columna, "TextoAviso", {}, false}, orden)
                    .Valida());
    // The same list rules on an alternative.
    d = {TMomentoOrden::Columna, "TipoOperacion", "Tipo", false};
    QVariantMap alt{{"TipoOperacion", "Otra"}};
    // The message shows the column title given in the trigger, "Tipo", in place of the field name.
    // Without a title, as in the save above, the field name is shown.
    EXPECT_EQ(ordenes->Comprobar(TTablaOrden::Alternativas, alt, {}, d, orden).Errores,
              QStringList{"¡ El valor \"Otra\" de la columna \"Tipo\" no es correcto !"});
}

TEST_P(MantenimientoOrdenes, SequenceWithAlternativesCannotChange)
{
    Orden(12);
    Operacion(12, 10, "P", 10);
    Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea) VALUES (12, 10, 1)");
    // The check compares this stored row with the new one. Alternatives refer to the operation by
    // order and sequence, so moving it from 10 to 20 would leave them behind.
    const QVariantMap anterior{{"NumeroOrden", 12}, {"NumeroSecuencia", 10}};
    QVariantMap f{{"NumeroOrden", 12}, {"NumeroSecuencia", 20}};
    const TDisparoOrden d{TMomentoOrden::Columna, "NumeroSecuencia", "SECU", false};
    EXPECT_EQ(ordenes->Comprobar(TTablaOrden::Operaciones, f, anterior, d).Errores,
              QStringList{"Hay Operaciones Alternativas asociadas. Debe eliminarlas antes de cambiar el Número de "
                          "Secuencia."});
    Ejecutar("DELETE FROM OORDALT");
    // The same change passes once no alternative hangs from sequence 10.
    EXPECT_TRUE(ordenes->Comprobar(TTablaOrden::Operaciones, f, anterior, d).Valida());
}

TEST_P(MantenimientoOrdenes, OperationDeletionTakesItsAlternativesOrNothing)
{
    OrdenCompleta(12);
    // Throws at the operation's own step; the alternative must still be there afterwards, so both
    // deletions succeed or fail together.
    ordenes->PuntoControl = [](const char* p) {
        if (QLatin1String(p) == QLatin1String("OORDEN"))
            throw std::runtime_error("fallo");
    };
    QString error;
    EXPECT_FALSE(ordenes->EliminarOperacion(12, 10, error));
    EXPECT_EQ(Restos(12), "1/1/1/1/1");
    // The hook stays set until it is cleared, so the second attempt needs it emptied.
    ordenes->PuntoControl = {};
    EXPECT_TRUE(ordenes->EliminarOperacion(12, 10, error)) << qPrintable(error);
    // Operation and alternative are gone; the component and the inspection report stay.
    EXPECT_EQ(Restos(12), "1/0/1/0/1");
}

TEST_P(MantenimientoOrdenes, ComponentChecksAndAmount)
{
    Orden(12);
    Operacion(12, 10, "P", 10);
    struct Caso
    {
        double cantidad, precio, importe, esperado;
    };
    // With a price the amount is quantity × price: 4 × 2.5 = 10, and 2 × 4 = 8 replaces the typed
    // 99. With a price of 0 the typed amount is kept, so 7 stays 7.
    for (const Caso& c : {Caso{4, 2.5, 0, 10}, Caso{3, 0, 7, 7}, Caso{3, 0, 0, 0}, Caso{2, 4, 99, 8}}) {
        QVariantMap f{{"NumeroOrden", 12}, {"CodigoArticulo", "P"}, {"NumeroOperacion", 10}, {"Cantidad", c.cantidad},
                      {"Precio", c.precio}, {"Importe", c.importe}, {"Tipo", "Pieza"}, {"DescuentoManual", "NO"}};
        EXPECT_TRUE(ordenes->Comprobar(TTablaOrden::Componentes, f, {}, {TMomentoOrden::Columna, "Precio", {}, false}).Valida());
        EXPECT_DOUBLE_EQ(f.value("Importe").toDouble(), c.esperado) << c.cantidad << " " << c.precio;
    }
    // Order 12 has only operation 10, so 20 is the one fault in this row.
    QVariantMap f{{"NumeroOrden", 12}, {"CodigoArticulo", "P"}, {"CodigoComponente", "C"}, {"NumeroOperacion", 20},
                  {"Tipo", "Pieza"}, {"DescuentoManual", "NO"}};
    TComprobacionOrden r = ordenes->Comprobar(TTablaOrden::Componentes, f, {}, {});
    EXPECT_EQ(r.Errores, QStringList{"¡ No existe la Operacion !"});
    // The description is filled in even though the row is refused for its operation.
    EXPECT_EQ(f.value("Descripcion").toString(), "C");
    f["CodigoComponente"] = "Z";
    f["NumeroOperacion"] = 10;
    // Now the operation exists and the component does not, so only that message remains.
    EXPECT_EQ(ordenes->Comprobar(TTablaOrden::Componentes, f, {}, {}).Errores,
              QStringList{"¡ No existe el Componente !"});
}

TEST_P(MantenimientoOrdenes, ObservationChecks)
{
    Orden(12);
    Operacion(12, 10, "P", 10);
    Ejecutar("UPDATE OORDEN SET CodigoProceso = 'C1'");
    QVariantMap f{{"NumeroOrden", 12}, {"NumeroSecuencia", 10}, {"CodigoOperario", 3}};
    EXPECT_TRUE(
        ordenes->Comprobar(TTablaOrden::Observaciones, f, {}, {TMomentoOrden::Columna, "NumeroSecuencia", {}, false}).Valida());
    EXPECT_EQ(f.value("CodigoProceso").toString(), "C1"); // proposed from the operation
    // The save accepts the row with the process that leaving the sequence has just filled in.
    EXPECT_TRUE(ordenes->Comprobar(TTablaOrden::Observaciones, f, {}, {}).Valida());
    // Operator 0 fails here, whereas an operation accepts it as having no operator.
    QVariantMap mal{{"NumeroOrden", 12}, {"NumeroSecuencia", 20}, {"CodigoOperario", 0}, {"CodigoProceso", "X"}};
    EXPECT_EQ(ordenes->Comprobar(TTablaOrden::Observaciones, mal, {}, {}).Errores,
              (QStringList{"¡La Secuencia no existe!", "¡El operario no existe!", "¡El proceso no existe!"}));
}

TEST_P(MantenimientoOrdenes, PertConditionsAndRowNames)
{
    struct Caso
    {
        QString actual, condicion, esperado;
    };
    // A new condition is added after a comma; an empty one clears the whole list.
    for (const Caso& c : {Caso{"", "Ant:1", "Ant:1"}, Caso{"Ant:1", "Sig:3", "Ant:1,Sig:3"},
                          Caso{"Ant:1,Sig:3", "", ""}})
        EXPECT_EQ(TOrdenesFabricacion::CondicionPERT(c.actual, c.condicion), c.esperado);
    Orden(12);
    Operacion(12, 10, "P", 10);
    Operacion(12, 20, "P", 20);
    Ejecutar("UPDATE OORDEN SET TipoOperacion = 'Interna', CodigoProceso = 'C1', CodigoOperario = 3 WHERE "
             "NumeroSecuencia = 10");
    Ejecutar("UPDATE OORDEN SET TipoOperacion = 'Externa', CodigoProceso = '9' WHERE NumeroSecuencia = 20");
    Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, TipoOperacion, CodigoProceso) VALUES "
             "(12, 20, 1, 'Interna', 'C1')");
    // The result is keyed by sequence as text, so one call serves all rows of the order.
    const auto ops = ordenes->DatosFilas(TTablaOrden::Operaciones, 12);
    EXPECT_EQ(ops.value("10").value("DescripcionProceso").toString(), "Corte");
    EXPECT_EQ(ops.value("10").value("NombreOperario").toString(), "Ana");
    EXPECT_EQ(ops.value("10").value("TieneOpAlt").toString(), "");
    // The type of the operation decides where the name is looked up: C1 among the centres for the
    // internal one, 9 among the suppliers for the external one.
    EXPECT_EQ(ops.value("20").value("DescripcionProceso").toString(), "Taller");
    EXPECT_EQ(ops.value("20").value("TieneOpAlt").toString(), "SI");
    // Alternatives need both sequence and line in their key, "20|1". The name follows the
    // alternative's own type, internal, and not that of its external operation.
    EXPECT_EQ(ordenes->DatosFilas(TTablaOrden::Alternativas, 12).value("20|1").value("DescripcionProceso").toString(),
              "Corte");
}

} // namespace

// The suite is registered here for the engines; its tests do not run without it.
INSTANTIATE_FOR_ENGINES(MantenimientoOrdenes);
