// The goods-receipt services on both engines: totals through the receipts area's source,
// carriage VAT, invoicing situation, the stock movements of receipt and consignment lines (all
// or nothing), accounting destinations and the date of an invoice's last receipt.
#include "purchasing/RecepcionesFixture.h"

#include "platform/db/SqlServerObjects.h"

// Runs the receipt services against a small seeded database and compares their answers and the
// rows they leave. SetUp creates supplier 30, article "A" and receipt 5, which the tests then
// extend. LineaMovimiento stores a receipt line and returns the matching movement request, Mover
// submits it, and Movimiento reads the stored row back as text. Averia makes a chosen write fail,
// so the all-or-nothing cases can count what is left behind.
class Recepciones : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before any row is written.
        if (IsSkipped() || HasFatalFailure())
            return;
        Proveedor(30);
        Articulo("A");
        Entrada(5);
    }

    // Writes line `linea` of receipt 5 and returns a request pointing at that same line, because
    // the insertion stores the movement number on it. Use a new `linea` for each call within a
    // test.
    TMDCompras::TMovimientoRegistroEntrada LineaMovimiento(int linea, const QString& articulo, double cantidad,
                                                           double precio, double importe, double cambio = 1)
    {
        LineaEntrada(5, linea, articulo, importe);
        TMDCompras::TMovimientoRegistroEntrada d;
        d.CodigoArticulo = articulo;
        d.Fecha = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
        // 30 December 1899 is day zero of OLE dates, so this value carries a time of day only.
        d.Hora = QDateTime(QDate(1899, 12, 30), QTime(10, 30));
        d.Cantidad = cantidad;
        d.Precio = TImporte::DeDouble(precio);
        d.Importe = TImporte::DeDouble(importe);
        d.Cambio = cambio;
        d.CodigoAlmacenEntrada = "AL1";
        d.CodigoProveedor = 30;
        d.NumeroRegistro = 5;
        d.Linea = linea;
        return d;
    }

    // Submits the request inside a transaction owned by the caller. The text returned is the
    // movement number, an empty string when nothing has to move, or a message starting with
    // "Error".
    QString Mover(const TMDCompras::TMovimientoRegistroEntrada& d)
    {
        return EnTransaccionDelLlamador([&] { return compras->InsertarMovimientoRegistroEntrada(d); });
    }

    // "kind quantity price amount" of a movement.
    QString Movimiento(int numero)
    {
        return Filas("SELECT TipoMovimiento, Cantidad, Precio, Importe FROM MOVIMTO WHERE Numero = ?", {numero})
            .replace(',', ' ');
    }
};

TEST_P(Recepciones, TotalesPorLaFuenteDeRecepciones)
{
    TMDCompras::TTotalesRegEntrada t;
    // A leftover value shows that a failed calculation clears the totals instead of leaving the
    // old ones.
    t.TotalRegEntrada = 9;
    // No source installed yet: nothing can be read.
    EXPECT_FALSE(compras->CalculaTotalesRegEntrada(5, t));
    EXPECT_EQ(t.TotalRegEntrada, TImporte());
    int llamadas = 0;
    // The source answers with name=value lines using a decimal point. It captures the counter by
    // reference, so it must not be called once this test body has ended.
    compras->FuenteTotalesRegEntrada = [&](int numero, const QString&, QString& respuesta) {
        ++llamadas;
        respuesta = "ImporteDtoComercial=1.5\r\nSubtotal=98.5\r\nBaseImponible=98.5\r\nImpuestos=20.685\r\n"
                    "TotalRegEntrada=119.185\r\nNumero=" + QString::number(numero);
        return true;
    };
    // Receipt 0 succeeds with zero totals without consulting the source, hence the counter still
    // at 0.
    EXPECT_TRUE(compras->CalculaTotalesRegEntrada(0, t));
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(t.TotalRegEntrada, TImporte());
    EXPECT_TRUE(compras->CalculaTotalesRegEntrada(5, t));
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(t.ImporteDtoComercial.Texto(), "1,5");
    EXPECT_EQ(t.Impuestos.Texto(), "20,685");
    EXPECT_EQ(t.TotalRegEntrada.Texto(), "119,185");
    EXPECT_EQ(t.ImporteDtoPPago, TImporte()); // missing name
}

TEST_P(Recepciones, PortesSegunModalidadDeIva)
{
    Ejecutar("UPDATE PARAGENE SET TipoIVAPortesCompra = 2");
    // The parameter was changed directly in the table, so the module is told about it before the
    // rates are read.
    modulo->ParamGeneralesAfterPost();
    // Slot 2 matches the VAT type just set for carriage; the supplier's mode then decides which of
    // the two rates apply. "Normal" gives 21 and 0, "Normal+Rgo" gives 21 and 5.2, and an exempt
    // or blank mode gives 0 for both.
    modulo->PorcentajeIVA[2] = 21;
    modulo->PorcentajeRgo[2] = 5.2;
    struct Caso
    {
        const char* modalidad;
        double iva, rgo;
    } casos[] = {{"Normal", 21, 0}, {"Normal+Rgo", 21, 5.2}, {"Alternativo+Rgo", 21, 5.2}, {"Exento", 0, 0}, {"", 0, 0}};
    for (const Caso& c : casos) {
        Ejecutar("UPDATE PROVEEDR SET ModalidadIVA = ? WHERE Codigo = 30", {QString::fromLatin1(c.modalidad)});
        EXPECT_EQ(compras->PorcentajeIVAPortes(30), c.iva) << c.modalidad;
        EXPECT_EQ(compras->PorcentajeRgoPortes(30), c.rgo) << c.modalidad;
    }
    // Supplier 99 does not exist, and the rate is then zero.
    EXPECT_EQ(compras->PorcentajeIVAPortes(99), 0);
}

TEST_P(Recepciones, SituacionDeFacturacion)
{
    // The two services disagree on a receipt without lines: its situation is "Pendiente", yet it
    // counts as invoiced because no line lacks an invoice. With lines present, one blank among
    // them is enough to make it not invoiced.
    struct Caso
    {
        QStringList facturas; // one per line
        const char* situacion;
        bool facturada;
    } casos[] = {
        {{}, "Pendiente", true},
        {{"", "F1", ""}, "ParcialmenteFacturado", false},
        {{"F1", "F1", "F2"}, "Facturado", true},
        {{"", ""}, "Pendiente", false},
    };
    int numero = 10;
    for (const Caso& c : casos) {
        ++numero;
        for (int i = 0; i < c.facturas.size(); ++i)
            LineaEntrada(numero, i + 1, "A", 1, c.facturas[i]);
        // Blank invoice numbers become NULL, so the uninvoiced lines are tested as NULL and not as
        // empty text.
        if (!c.facturas.isEmpty())
            Ejecutar("UPDATE LENTRADA SET NumeroFactura = NULL WHERE NumeroFactura = ''");
        EXPECT_EQ(compras->SituacionRegistroEntrada(numero), c.situacion) << numero;
        bool ok = false;
        EXPECT_EQ(compras->EsEntradaFacturada(numero, &ok), c.facturada) << numero;
        EXPECT_TRUE(ok);
    }
    // Lines that cannot be read are no proof of invoicing.
    ASSERT_TRUE(Empresa().ExecuteNative("ALTER TABLE LENTRADA RENAME TO LENTRADA_OTRA").ok);
    bool ok = true;
    // Receipt 11 has no lines and answered true above, so false here comes from the failed read.
    // The flag tells this apart from a real "not invoiced", and the situation is empty instead of
    // "Pendiente".
    EXPECT_FALSE(compras->EsEntradaFacturada(11, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(compras->SituacionRegistroEntrada(11), "");
}

TEST_P(Recepciones, MovimientoDeUnaLineaDeEntrada)
{
    // A return of 4: "SDC" of 4 and the amount's absolute value.
    const QString n = Mover(LineaMovimiento(1, "A", -4, 10, -40));
    ASSERT_FALSE(n.startsWith("Error")) << qPrintable(n);
    EXPECT_EQ(Movimiento(n.toInt()), "SDC 4 10 40");
    EXPECT_EQ(Leer("SELECT NumeroMovimiento FROM LENTRADA WHERE NumeroRegistro = 5 AND Linea = 1").toInt(), n.toInt());
    // An operation link moves nothing.
    EXPECT_EQ(Mover(LineaMovimiento(2, "OF:55/2", 1, 10, 10)), "");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 1);

    // Both price branches convert alike: rate 2, 2 units at 10, and with a discount of 2.5 %
    // (read as a number) the price from the amount.
    struct Caso
    {
        // With no discount the unit price is converted: 10 x 2 = 20, amount 20 x 2 = 40. With a
        // discount the price comes from the amount: 19.5 / 2 units x 2 = 19.5, amount 39.
        double dto, importe;
        const char* esperado;
    } casos[] = {{0, 20, "EC 2 20 40"}, {2.5, 19.5, "EC 2 19.5 39"}};
    int linea = 2;
    for (const Caso& c : casos) {
        auto d = LineaMovimiento(++linea, "A", 2, 10, c.importe, 2);
        d.Dto1 = TImporte::DeDouble(c.dto);
        const QString m = Mover(d);
        EXPECT_EQ(Movimiento(m.toInt()), c.esperado) << c.dto;
    }
    // Inverted rates divide in both.
    Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = 'SI'");
    modulo->ParamGeneralesAfterPost();
    for (const Caso& c : casos) {
        auto d = LineaMovimiento(++linea, "A", 2, 10, c.importe, 2);
        d.Dto1 = TImporte::DeDouble(c.dto);
        // The same inputs divided by the rate: 10 / 2 = 5 and 20 / 2 = 10 without discount; 19.5 /
        // 2 units / 2 = 4.875 and 19.5 / 2 = 9.75 with it.
        EXPECT_EQ(Movimiento(Mover(d).toInt()), c.dto == 0 ? "EC 2 5 10" : "EC 2 4.875 9.75") << c.dto;
    }
}

TEST_P(Recepciones, AlmacenDeEntradaPorDefectoYFallo)
{
    ParametroAlmacen("ControlAlmacenes", "SI");
    ParametroAlmacen("AlmacenEntrada", "AL1");
    auto d = LineaMovimiento(1, "A", 1, 10, 10);
    // With no warehouse in the request, the one set in the parameters is used.
    d.CodigoAlmacenEntrada.clear();
    const QString n = Mover(d);
    EXPECT_EQ(Leer("SELECT CodigoAlmacen FROM MOVIMTO WHERE Numero = ?", {n.toInt()}).toString(), "AL1");
    // The line cannot take its number: no movement either.
    Averia("LENTRADA", "UPDATE");
    const QString error = Mover(LineaMovimiento(2, "A", 1, 10, 10));
    EXPECT_TRUE(error.startsWith("Error: Movimiento no registrado. Motivo: ")) << qPrintable(error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 1);
}

TEST_P(Recepciones, ConsignacionAmbosMovimientosONinguno)
{
    Ejecutar("INSERT INTO LALBACOP (NumeroAlbaran, Linea, CodigoProveedor) VALUES (8, 1, 30)");
    TMDCompras::TMovimientoAlbaranConsignacion d;
    d.CodigoArticulo = "A";
    d.Fecha = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    d.Hora = QDateTime(QDate(1899, 12, 30), QTime(9, 0));
    // The sign is dropped in both movements, which are stored with quantity 3.
    d.Cantidad = -3;
    d.CodigoAlmacenSalida = "AL1";
    d.CodigoAlmacenEntrada = "AL2";
    d.CodigoProveedor = 30;
    d.NumeroAlbaran = 8;
    d.Linea = 1;
    const auto mover = [&] {
        return EnTransaccionDelLlamador([&] { return compras->InsertarMovimientoAlbaranConsignacion(d); });
    };
    // No receiving warehouse: nothing.
    auto sinEntrada = d;
    sinEntrada.CodigoAlmacenEntrada.clear();
    EXPECT_EQ(compras->InsertarMovimientoAlbaranConsignacion(sinEntrada), "");

    // The incoming movement fails: neither stands, and the stock service's reason is given.
    Averia("MOVIMTO", "INSERT", "NEW.TipoMovimiento = 'ET'");
    const QString error = mover();
    EXPECT_TRUE(error.startsWith("Error: Movimiento no registrado. Motivo: ")) << qPrintable(error);
    // A text longer than the fixed prefix proves that a reason follows it.
    EXPECT_GT(error.size(), QString("Error: Movimiento no registrado. Motivo: ").size());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    EXPECT_EQ(Filas("SELECT NumeroMovimientoSalida, NumeroMovimientoEntrada FROM LALBACOP"), "0,0");
    // Each fault is removed before the next, so that every failure has a single cause.
    QuitarAveria("MOVIMTO", "INSERT");
    // The line cannot take its numbers: nothing either.
    Averia("LALBACOP", "UPDATE", "NEW.NumeroMovimientoEntrada > 0");
    EXPECT_TRUE(mover().startsWith("Error"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    QuitarAveria("LALBACOP", "UPDATE");

    const QString r = mover();
    // On success the answer has three parts separated by "|"; the first two are the outgoing and
    // incoming movement numbers, in the order the consignment line stores them.
    const QStringList n = r.split('|');
    ASSERT_EQ(n.size(), 3) << qPrintable(r);
    EXPECT_EQ(Filas("SELECT TipoMovimiento, CodigoAlmacen, Cantidad FROM MOVIMTO ORDER BY Numero"), "ST,AL1,3\nET,AL2,3");
    EXPECT_EQ(Filas("SELECT NumeroMovimientoSalida, NumeroMovimientoEntrada FROM LALBACOP"), n[0] + "," + n[1]);
}

TEST_P(Recepciones, DestinosContablesYUltimaOperacion)
{
    LineaEntrada(5, 1, "A", 10, "F-1");
    Ejecutar("UPDATE LENTRADA SET DestinoContable = 'L1', DestinoContable2 = '' WHERE Linea = 1");
    // Destinations are resolved one by one: the line supplies L1, and its blank second one falls
    // back to the receipt's D2. Asked for "ENTRADA", the line's L1 is ignored even when the key
    // names a line.
    EXPECT_EQ(compras->GetDestinosContables("LENTRADA", "5/1"), "L1,D2");
    EXPECT_EQ(compras->GetDestinosContables("ENTRADA", "5/1"), "D1,D2");
    EXPECT_EQ(compras->GetDestinosContables("ENTRADA", "5"), "D1,D2");
    EXPECT_EQ(compras->GetDestinosContables("PEDIDOC", "5"), "");

    Entrada(6, 30, 1, "2026-03-20");
    LineaEntrada(6, 1, "A", 10, "F-1");
    // Invoice F-1 is on lines of receipts 5 and 6, and the date returned is that of receipt 6.
    EXPECT_EQ(compras->FechaUltimaOperacion(30, "F-1").date(), QDate(2026, 3, 20));
    Ejecutar("INSERT INTO FACTURAC (Ejercicio, NumeroDocumento, EmpresaContable, CodigoProveedor, NumeroFactura, "
             "Fecha) VALUES (2026, 1, 0, 30, 'F-2', '2026-04-01')");
    // F-2 is on no receipt line, so the invoice's own date is used; F-3 is found in neither place
    // and gives an empty date.
    EXPECT_EQ(compras->FechaUltimaOperacion(30, "F-2").date(), QDate(2026, 4, 1));
    EXPECT_TRUE(EsFechaVacia(compras->FechaUltimaOperacion(30, "F-3")));
    EXPECT_EQ(compras->PostprocesarEntrada(5), "");
}

// Parameterised tests run only once instantiated; this line does so for the engines.
INSTANTIATE_FOR_ENGINES(Recepciones);
