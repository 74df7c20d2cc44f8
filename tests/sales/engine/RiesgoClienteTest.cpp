// A customer's credit risk on both engines: pending orders, delivery notes not invoiced and
// open bills, the limit, unpaid bills, and a risk that cannot be computed counting as in risk.
#include "FacturacionFixture.h"

#include "stock/ObjetosServidorPendientes.h"

class RiesgoCliente : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorPendientes();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "COBRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, CuentaContable) VALUES (1, '4300001'), (2, '')");
        Parametro("ControlRiesgosCliente", "SI");
    }

    void Pedido(int numero, double importe, double iva = 21, const QString& estado = "Pendiente")
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Estado) "
                 "VALUES (?, '2026-03-01', 1, 1, 1, ?)",
                 {numero, estado});
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Dto1, Dto2, Dto3, "
                 "Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (?, 1, 'A', 1, ?, 0, 0, 0, ?, ?, 0, ?)",
                 {numero, importe, importe, iva, estado});
    }

    void Cobro(int efecto, double importe, const QString& situacion, const QString& cuenta = "4300001")
    {
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Cambio, Situacion, CodigoCuenta, "
                 "FechaFactura, FechaVencimiento) VALUES (2026, ?, 1, ?, 1, ?, ?, '2026-03-01', '2026-04-01')",
                 {efecto, importe, situacion, cuenta});
    }

    QString Riesgo(int cliente, QString* lista = nullptr)
    {
        QString l;
        bool ok = false;
        const TImporte r = facturacion->RiesgoEnCurso(cliente, l, &ok);
        EXPECT_TRUE(ok);
        if (lista)
            *lista = l;
        return r.Texto(2);
    }
};

TEST_P(RiesgoCliente, PedidosAlbaranesYCobros)
{
    Pedido(1, 100);
    Pedido(2, 500, 21, "Servido"); // not pending: never counts
    EXPECT_EQ(Riesgo(1), "121,00");
    Parametro("ControlRiesgosCliente", "P1");
    EXPECT_EQ(Riesgo(1), "0,00");

    // A note's total spreads over its lines: 121 with 21 % VAT, 108.9 after a 10 % discount.
    Albaran(10);
    LineaAlbaran(10, 1, 100, 21);
    EXPECT_EQ(Riesgo(1), "121,00");
    Ejecutar("UPDATE ALBARAN SET DtoComercial = 10 WHERE NumeroAlbaran = 10");
    QString lista;
    EXPECT_EQ(Riesgo(1, &lista), "108,90");
    EXPECT_EQ(lista, "Albaran;10/1;108,9;10/03/2026; ; \r\n");
    // Lines adding up to 0 count 0; invoiced lines and transfer notes do not count.
    Albaran(11);
    LineaAlbaran(11, 1, 50, 0);
    LineaAlbaran(11, 2, -50, 0);
    Albaran(12);
    LineaAlbaran(12, 1, 70, 0, "A", 900);
    Albaran(13);
    LineaAlbaran(13, 1, 70, 0);
    Ejecutar("UPDATE ALBARAN SET CodigoAlmacenEntrada = 'B' WHERE NumeroAlbaran = 13");
    EXPECT_EQ(Riesgo(1), "108,90");

    // Bills: an unpaid one counts; "Impagado Inactivo", "Fuera Riesgo" and grouped ones do not.
    Cobro(1, 40, "Impagado");
    Cobro(2, 1000, "Impagado Inactivo");
    Cobro(3, 1000, "Fuera Riesgo");
    Cobro(4, 1000, "Remesable");
    Ejecutar("UPDATE COBRO SET Referencia = 'AG1' WHERE NumeroEfecto = 4");
    EXPECT_EQ(Riesgo(1, &lista), "148,90");
    EXPECT_TRUE(lista.endsWith("Cobro;2026/1/1;40;01/03/2026;01/04/2026;Impagado\r\n")) << qPrintable(lista);
    EXPECT_TRUE(facturacion->TieneEfectosImpagados(1));
    // The detail in the framework's list, ";" turned into "|".
    QString parametros, valores;
    modulo->MantenimientoLista = [&](const QString& p, const QString& v) {
        parametros = p;
        valores = v;
        return QString();
    };
    facturacion->VerDetalleRiesgoEnCurso(1);
    EXPECT_TRUE(parametros.startsWith("Titulo=Detalle de Riesgo en Curso del Cliente: 1\r\n")) << qPrintable(parametros);
    EXPECT_TRUE(parametros.contains("NumeroCampos=6\r\n"));
    EXPECT_TRUE(valores.startsWith("Albaran|10/1|108,9|10/03/2026| | \r\n")) << qPrintable(valores);
    // A customer without ledger account has no bills.
    Ejecutar("UPDATE COBRO SET CodigoCuenta = ''");
    EXPECT_FALSE(facturacion->TieneEfectosImpagados(2));
    EXPECT_EQ(Riesgo(2), "0,00");

    // Control off: nothing.
    Parametro("ControlRiesgosCliente", "NO");
    EXPECT_EQ(Riesgo(1, &lista), "0,00");
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_FALSE(facturacion->EstaEnRiesgo(1));
}

TEST_P(RiesgoCliente, LasPartesDeLasLineasSumanElTotalDelAlbaran)
{
    // Three equal lines of a note whose total is 1,00: the shares add up to 1,00, never 0,99,
    // so a limit of 0,99 is exceeded.
    Albaran(20);
    for (int linea = 1; linea <= 3; ++linea)
        LineaAlbaran(20, linea, 0.333333, 0);
    QString lista;
    EXPECT_EQ(Riesgo(1, &lista), "1,00");
    EXPECT_EQ(lista, "Albaran;20/1;0,33;10/03/2026; ; \r\nAlbaran;20/2;0,34;10/03/2026; ; \r\n"
                     "Albaran;20/3;0,33;10/03/2026; ; \r\n");
    Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = 0.99 WHERE Codigo = 1");
    EXPECT_TRUE(facturacion->EstaEnRiesgo(1));
}

TEST_P(RiesgoCliente, LimiteYFalloDeLaBaseDeDatos)
{
    Cobro(1, 1000, "Remesable");
    struct Caso
    {
        double limite, porDefecto;
        bool enRiesgo;
    } casos[] = {{1000, 0, false}, {999.99, 0, true}, {-1, 0, false}, {0, 500, true}, {0, 1000, false}};
    for (const Caso& c : casos) {
        Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = ? WHERE Codigo = 1", {c.limite});
        Parametro("LimiteRiesgoPorDefecto", c.porDefecto);
        EXPECT_EQ(facturacion->EstaEnRiesgo(1), c.enRiesgo) << c.limite << " " << c.porDefecto;
    }
    // A query that fails: reported, and the customer counts as in risk, never as 0.
    Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = 5000 WHERE Codigo = 1");
    Ejecutar("DROP TABLE LPEDIDO");
    bool ok = true;
    facturacion->RiesgoEnCurso(1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(facturacion->EstaEnRiesgo(1));
    EXPECT_TRUE(MensajeMostrado("¡No se ha podido calcular el riesgo en curso del cliente 1!"));
    Ejecutar("DROP TABLE COBRO");
    EXPECT_TRUE(facturacion->TieneEfectosImpagados(1));
}

INSTANTIATE_FOR_ENGINES(RiesgoCliente);
