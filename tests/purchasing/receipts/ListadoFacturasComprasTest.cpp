// Supplier invoices printed as documents, on both engines: the due-date texts for three, six
// and eight due dates, the memo rows naming each receipt and each order before their lines,
// the order reference taken from the receipt when the order is gone, the VAT rates as texts,
// one copy per invoice, the carrier of the last receipt, and an open upper invoice bound.
#include "purchasing/RecepcionesFixture.h"

#include "purchasing/receipts/ListadoFacturasCompras.h"

namespace
{
// Starts from invoice F-1 of supplier 30 (document 77), receipts 10 and 11 and order 500, but with
// no receipt lines or due dates: each test adds those it needs through Linea and Vencimientos,
// then reads the result with Lineas.
class ListadoFacturasCompras : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDOC", "ENTIDAD", "MONEDA", "TRANSPRT", "OORDEN"})
            Tabla(QString::fromLatin1(t));
        Proveedor(30);
        Articulo("A");
        Ejecutar("UPDATE ARTICULO SET NumeroPlano = 'P-7', CodigoGama = 'G1' WHERE Codigo = 'A'");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (5, 'Rapido')");
        Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal) VALUES "
                 "('2100', '0001', 'Caja', 'Centro')");
        // The only order that exists; a line naming any other number, such as 999, stands for an
        // order that is gone.
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Estado) VALUES (500, 30, 'Pendiente')");
        Entrada(10, 30, 1, "2026-03-03");
        Entrada(11, 30, 1, "2026-03-04");
        // Receipt 10 gets none of these values, so finding them in an invoice header proves that
        // they came from receipt 11.
        Ejecutar("UPDATE ENTRADA SET NuestroPedido = 'NP-11', CodigoTransporte = 5, TipoEmbalaje = 'Palet', "
                 "NumeroBultos = 2 WHERE NumeroRegistro = 11");
        Factura("F-1", 77);
    }

    // The document number ties the invoice to its due dates: Vencimientos must be given the same
    // one, and both use year 2026. The rates 21, 10.5 and 0 cover a whole, a fractional and an
    // empty percentage text.
    void Factura(const QString& numero, int documento, int proveedor = 30, const QString& fecha = "2026-03-15")
    {
        Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Fecha, Nombre, CodigoEntidad, CodigoSucursal, "
                 "PorcentajeIVA1, PorcentajeIVA2, PorcentajeIVA3, PorcentajeRgo1, BaseImponible1, ImporteIVA1, "
                 "TotalFactura, Ejercicio, NumeroDocumento) VALUES (?, ?, ?, 'Aceros Norte', '2100', '0001', 21, "
                 "10.5, 0, 0, 1000, 210, 1210, 2026, ?)",
                 {proveedor, numero, fecha, documento});
    }

    // Importe stays at 100 whatever the quantity, so only quantity 2 agrees with the price of 50.
    // The supplier is fixed at 30, so a line for another supplier's invoice needs its own insert.
    void Linea(int registro, int linea, const QVariant& pedido, double cantidad, const QString& factura = "F-1")
    {
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, "
                 "Cantidad, Precio, Importe, NumeroPedido, NumeroFactura, CodigoProveedor) VALUES "
                 "(?, ?, 'A', 'Chapa', 'Acero', ?, 50, 100, ?, ?, 30)",
                 {registro, linea, cantidad, pedido, factura});
    }

    // Due dates fall on the first of consecutive months from April 2026, 100 each; the third is
    // 01/06/2026.
    void Vencimientos(int documento, int cuantos)
    {
        for (int i = 1; i <= cuantos; ++i)
            Ejecutar("INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe) VALUES "
                     "(2026, ?, ?, ?, 100)",
                     {documento, i, QDate(2026, 4, 1).addMonths(i - 1).toString(Qt::ISODate)});
    }

    // The rows of the ranges, lines as "Linea:Descripcion".
    QStringList Lineas(const TRangoFacturasCompras& rango = {})
    {
        TListadoFacturasCompras l(Empresa());
        // A test may call this more than once, and its header counts must refer to the last range
        // only.
        cabeceras.clear();
        QList<QVariantMap> lineas;
        l.Filas(rango, cabeceras, lineas);
        QStringList r;
        for (const QVariantMap& f : lineas)
            r << f["Linea"].toString() + ":" + f["Descripcion"].toString().replace("\r\n", "/");
        // Kept whole so that tests can check columns the returned summary leaves out.
        filas = lineas;
        return r;
    }

    QList<QVariantMap> cabeceras, filas;
};
} // namespace

TEST(ListadoFacturasComprasVencimientos, TextosYResto)
{
    const auto vencimientos = [](int n) {
        QList<std::pair<QDateTime, double>> v;
        // The remainder keeps the month between 4 and 12, so the date is valid for any n. Amounts
        // differ by one, which shows which due date landed in which column.
        for (int i = 0; i < n; ++i)
            v.append({QDateTime(QDate(2026, 4 + i % 9, 1), QTime(0, 0)), 100.0 + i});
        return v;
    };
    QVariantMap tres;
    TListadoFacturasCompras::Vencimientos(vencimientos(3), 1000, tres);
    EXPECT_EQ(tres["FechaVto1"].toString(), "01/04/2026");
    EXPECT_EQ(tres["FechaVto2"].toString(), "Vto.2º : 01/05/2026");
    EXPECT_EQ(tres["FechaVto3"].toString(), "Vto.3º : 01/06/2026");
    EXPECT_FALSE(tres.contains("FechaVto4"));
    QVariantMap seis;
    TListadoFacturasCompras::Vencimientos(vencimientos(6), 1000, seis);
    EXPECT_EQ(seis["FechaVto6"].toString(), "Vto.6º : 01/09/2026");
    // With exactly six, the last column holds its own amount, 100 + 5, and not the total less the
    // first five, which would be 490.
    EXPECT_DOUBLE_EQ(seis["ImporteVto6"].toDouble(), 105);
    // Eight: the sixth pair counts the three left and holds the total less the first five.
    QVariantMap ocho;
    TListadoFacturasCompras::Vencimientos(vencimientos(8), 1000.10, ocho);
    EXPECT_EQ(ocho["FechaVto6"].toString(), " + 3 Vto(s)");
    // 1000.10 - 510 = 490.10, whereas the three remaining amounts add up to 318: the total given
    // decides, not their sum.
    EXPECT_DOUBLE_EQ(ocho["ImporteVto6"].toDouble(), 1000.10 - (100 + 101 + 102 + 103 + 104));
    EXPECT_DOUBLE_EQ(ocho["ImporteVto5"].toDouble(), 104);
}

// The decimal separator is a comma, and a zero rate gives an empty text rather than "0%".
TEST(ListadoFacturasComprasVencimientos, Porcentajes)
{
    EXPECT_EQ(TListadoFacturasCompras::Porcentaje(21), "21%");
    EXPECT_EQ(TListadoFacturasCompras::Porcentaje(10.5), "10,5%");
    EXPECT_EQ(TListadoFacturasCompras::Porcentaje(0), "");
}

// Memo rows take line numbers too. Receipt 11 continues with order 500, so its receipt memo
// appears but the order memo is not repeated.
TEST_P(ListadoFacturasCompras, MemosDeRegistroYPedidoAntesDeSusLineas)
{
    Linea(10, 1, 500, 2);
    Linea(10, 2, 500, 2);
    Linea(11, 1, 500, 0);
    EXPECT_EQ(Lineas(), QStringList({"1:REGISTRO: 10 DEL: 03/03/2026", "2:N/PEDIDO: 500", "3:Chapa/Acero",
                                     "4:Chapa/Acero", "5:REGISTRO: 11 DEL: 04/03/2026", "6:Chapa/Acero"}));
    // Index 2 is the first article row, after the receipt and order memos.
    EXPECT_EQ(filas[2]["NumeroPlano"].toString(), "P-7");
    EXPECT_EQ(filas[2]["NuestroPedido"].toString(), "500");
    EXPECT_DOUBLE_EQ(filas[2]["PrecioNeto"].toDouble(), 50);
    // Quantity 0: no net price.
    EXPECT_DOUBLE_EQ(filas[5]["PrecioNeto"].toDouble(), 0);
    EXPECT_FALSE(filas[0].contains("CodigoArticulo"));
    ASSERT_EQ(cabeceras.size(), 1);
    // The carrier and packing of the receipt read last (11).
    EXPECT_EQ(cabeceras[0]["NombreTransporte"].toString(), "Rapido");
    EXPECT_EQ(cabeceras[0]["TipoEmbalaje"].toString(), "Palet");
    EXPECT_EQ(cabeceras[0]["NuestroPedido"].toString(), "NP-11");
}

TEST_P(ListadoFacturasCompras, PedidoDesaparecidoTomaElDelRegistroYComposicionConGama)
{
    Ejecutar("UPDATE PARACCOM SET CfgDescripcionFacturaC = 'Descripcion+GamaControl'");
    Linea(10, 1, 500, 1);
    // Order 999 has no PEDIDOC row, so the memo shows NP-11, the reference stored in receipt 11.
    Linea(11, 1, 999, 1);
    EXPECT_EQ(Lineas(), QStringList({"1:REGISTRO: 10 DEL: 03/03/2026", "2:N/PEDIDO: 500", "3:Chapa/Gama Control: G1",
                                     "4:REGISTRO: 11 DEL: 04/03/2026", "5:N/PEDIDO: NP-11",
                                     "6:Chapa/Gama Control: G1"}));
}

TEST_P(ListadoFacturasCompras, CabeceraConIVAVencimientosYUnaCopia)
{
    Proveedor(31);
    // Runs after both suppliers exist, so each asks for three copies and the single copy expected
    // below cannot come from a default.
    Ejecutar("UPDATE PROVEEDR SET NumeroCopias = 3");
    Factura("F-2", 78, 31);
    Vencimientos(77, 3);
    Linea(10, 1, 500, 1);
    // Called only to fill the headers; the returned rows are not needed.
    Lineas();
    ASSERT_EQ(cabeceras.size(), 2);
    const QVariantMap& c = cabeceras[0];
    EXPECT_EQ(c["NumeroFactura"].toString(), "F-1");
    EXPECT_EQ(c["NumeroCopias"].toInt(), 1);
    EXPECT_EQ(cabeceras[1]["NumeroCopias"].toInt(), 1);
    EXPECT_EQ(c["Nombre"].toString(), "Aceros Norte");
    EXPECT_EQ(c["NombreEntidad"].toString(), "Caja");
    EXPECT_EQ(c["PorcentajeIVA1"].toString(), "21%");
    EXPECT_EQ(c["PorcentajeIVA2"].toString(), "10,5%");
    EXPECT_EQ(c["PorcentajeIVA3"].toString(), "");
    EXPECT_EQ(c["PorcentajeRgo1"].toString(), "");
    EXPECT_EQ(c["FechaVto1"].toString(), "01/04/2026");
    EXPECT_EQ(c["FechaVto3"].toString(), "Vto.3º : 01/06/2026");
    EXPECT_DOUBLE_EQ(c["ImporteVto2"].toDouble(), 100);
    // An invoice without lines reads no receipt: its carrier columns stay empty.
    EXPECT_TRUE(cabeceras[1]["NombreTransporte"].toString().isEmpty());
}

TEST_P(ListadoFacturasCompras, RangosAcotanYSinLimiteSuperior)
{
    Factura("Ñ-9", 79);
    // One day before the lower date bound, so only F-1 and Ñ-9 remain.
    Factura("F-0", 80, 30, "2025-12-31");
    TListadoFacturasCompras l(Empresa());
    TRangoFacturasCompras r;
    r.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    Lineas(r);
    // No upper bound: a number past every "z" is listed too.
    ASSERT_EQ(cabeceras.size(), 2);
    EXPECT_EQ(cabeceras[1]["NumeroFactura"].toString(), "Ñ-9");
    // The bounds accumulate in the same range: this one drops Ñ-9 and keeps F-1.
    r.HastaFactura = "F-5";
    EXPECT_TRUE(l.HayDatos(r));
    Lineas(r);
    ASSERT_EQ(cabeceras.size(), 1);
    // Both invoices left by the date belong to supplier 30, so nothing matches from 31 on.
    r.DesdeProveedor = 31;
    EXPECT_FALSE(l.HayDatos(r));
}

// Applies to the TEST_P cases only; the due-date and percentage tests need no database.
INSTANTIATE_FOR_ENGINES(ListadoFacturasCompras);
