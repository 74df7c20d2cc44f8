// A goods receipt's journal entry written through the accounting module of the accounting
// company (company 2) on both engines: the receipts' number range, the lines and their
// balances in that company's books, and the rebuild deleting the old entry and its balances;
// the supplier invoices a supplier invoice rectifies, picked by their numbers, and the grouping
// bills of the accounting company's bills parameters.
#include "purchasing/RecepcionesFixture.h"

#include "accounting/module/ContabilidadRecepciones.h"
#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/SesionDatos.h"

class AsientoRecepcionContable : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("CONCEPTO");
        Tabla("LMASCARA");
        CodigoEmpresaActiva = 1;
        contable = BaseEmpresa2({"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "PARAEFEC"});
        const QString p = contable + ".dbo.";
        Ejecutar("INSERT INTO " + p + "PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio, "
             "ContabilAutoRecepciones, ContadorRecepciones, NumeroDiarioRecepciones, NumeroDiarioGeneral, "
             "NumeroMascaraRecepciones) VALUES (1, 7, 1, 'SI', 500000, 4, 1, 3)");
        for (const char* c : {"4", "40", "4000000", "6", "60", "6000000", "6000001", "6680000"})
            Ejecutar("INSERT INTO " + p + "CUENTA (Codigo, Titulo) VALUES (?, 'Cuenta')", {QString::fromLatin1(c)});
        Ejecutar("INSERT INTO CONCEPTO (Codigo, Funcion) VALUES (10, 'Proveedores Varios'), (20, 'Compras'), "
                 "(30, 'Diferencias Cambio')");
        Ejecutar("INSERT INTO LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
                 "(3, 1, 10, '4000000'), (3, 2, 20, '6000000'), (3, 3, 30, '6680000')");
        compras->ContabilidadRecepciones =
            std::make_shared<TContabilidadRecepcionesModulo>(sesion->Database, [] { return 2; });
        Proveedor(30);
        for (const char* a : {"A", "B"})
            Articulo(a);
        Ejecutar("UPDATE ARTICULO SET CuentaCompras = '6000001' WHERE Codigo = 'A'");
    }

    bool Modificar(int numero)
    {
        return EnTransaccionLlamador([&] { return compras->ModificarAsientoRegistroEntrada(numero); });
    }

    QString contable;
};

TEST_P(AsientoRecepcionContable, EnLosLibrosDeLaEmpresaContable)
{
    Entrada(5);
    LineaEntrada(5, 1, "A", 100);
    LineaEntrada(5, 2, "B", 50);
    ASSERT_TRUE(Modificar(5));
    const QString p = contable + ".dbo.";
    EXPECT_EQ(Filas("SELECT Ejercicio, Numero, NumeroDiario FROM " + p + "ASIENTO"), "2026,500001,4");
    EXPECT_EQ(Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM " + p + "APUNTE ORDER BY NumeroApunte"),
              "4000000,0,150\n6000001,100,0\n6000000,50,0");
    EXPECT_EQ(Filas("SELECT CodigoCuenta, SaldoD3, SaldoH3 FROM " + p + "SALDO ORDER BY CodigoCuenta"),
              "4,0,150\n40,0,150\n4000000,0,150\n6,150,0\n60,150,0\n6000000,50,0\n6000001,100,0");
    EXPECT_EQ(Leer("SELECT NumeroAsiento FROM ENTRADA WHERE NumeroRegistro = 5").toInt(), 500001);

    // Rebuilt whole: the old entry's balances go with it.
    Ejecutar("UPDATE LENTRADA SET Importe = 70 WHERE Linea = 1");
    ASSERT_TRUE(Modificar(5));
    EXPECT_EQ(Filas("SELECT CodigoCuenta, SaldoD3, SaldoH3 FROM " + p + "SALDO WHERE CodigoCuenta IN ('6', '4') "
                    "ORDER BY CodigoCuenta"),
              "4,0,120\n6,120,0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM " + p + "APUNTE"), "3");

}

// The search offers the supplier's invoices; each row chosen is read as supplier and number and
// listed by its number, so that the list passes the check of the same invoices.
TEST_P(AsientoRecepcionContable, FacturasRectificadasDelProveedor)
{
    Tabla("FACTURAC");
    Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura) VALUES (30, 'A-1'), (30, 'A/2'), (31, 'B-1')");
    QStringList filtros;
    QList<QList<QStringList>> elecciones{
        {{"30", "A/2"}},
        // A number of another supplier, an unknown one and a supplier that is no number add nothing.
        {{"30", "B-1"}, {"30", "NO-EXISTE"}, {"x", "A-1"}},
        {{"30", "A-1"}, {"30", "A/2"}}};
    TMDContabilidad::SeleccionRegistros() = [&](const QString& Tabla, const QString& Filtro) {
        filtros << Tabla + " " + Filtro;
        return elecciones.isEmpty() ? QList<QStringList>() : elecciones.takeFirst();
    };
    TMDCompras::TContabilidadRecepciones& conta = *compras->ContabilidadRecepciones;
    EXPECT_EQ(conta.SeleccionarNumeroFacturaRectificada(30, "", "Nacional"), "A/2");
    EXPECT_EQ(conta.SeleccionarNumeroFacturaRectificada(30, "A/2", "Nacional"), "A/2");
    EXPECT_EQ(conta.SeleccionarNumeroFacturaRectificada(30, "A/2", "Nacional"), "A/2,A-1");
    TMDContabilidad::SeleccionRegistros() = nullptr;
    EXPECT_EQ(filtros, QStringList(3, "FACTURAC (CodigoProveedor = 30)"));
    EXPECT_TRUE(conta.ValidarNumeroFacturaRectificada("A/2,A-1", "Nacional", 0, "30"));
    sink.Clear();
    EXPECT_FALSE(conta.ValidarNumeroFacturaRectificada("A/2,B-1", "Nacional", 0, "30"));
    EXPECT_EQ(sink.Shown().value(0).text, "¡El Número de Factura Rectificada B-1 no existe!");
}

// Grouping bills are told by the ranges of the bills parameters of the company asked about.
TEST_P(AsientoRecepcionContable, AgrupacionesDeLaEmpresaContable)
{
    Ejecutar("INSERT INTO " + contable + ".dbo.PARAEFEC (IdRegistro, RangoAgrupacionPagos, RangoAgrupacionCobros) "
             "VALUES (1, '800000-899999', '900000-999999')");
    TMDCompras::TContabilidadRecepciones& conta = *compras->ContabilidadRecepciones;
    EXPECT_TRUE(conta.EsEfectoAgrupacion("Pago", "2026/800000/1", 2));
    EXPECT_TRUE(conta.EsEfectoAgrupacion("Pago", "2026/899999/1", 2));
    EXPECT_FALSE(conta.EsEfectoAgrupacion("Pago", "2026/900000/1", 2));
    EXPECT_TRUE(conta.EsEfectoAgrupacion("Cobro", "2026/900000/1", 2));
    // The active company keeps no such ranges.
    EXPECT_FALSE(conta.EsEfectoAgrupacion("Pago", "2026/800000/1", 1));
}

INSTANTIATE_FOR_ENGINES(AsientoRecepcionContable);
