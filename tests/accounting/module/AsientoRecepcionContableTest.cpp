// A goods receipt's journal entry written through the accounting module of the accounting
// company (company 2) on both engines: the receipts' number range, the lines and their
// balances in that company's books, and the rebuild deleting the old entry and its balances.
#include "purchasing/RecepcionesFixture.h"

#include "accounting/module/ContabilidadRecepciones.h"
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
        CodigoEmpresaActiva = 1;
        Ejecutar("CREATE TABLE LMASCARA (NumeroMascara SMALLINT NOT NULL, Linea SMALLINT NOT NULL, "
                 "CodigoConcepto SMALLINT, CodigoCuenta VARCHAR(10), PRIMARY KEY (NumeroMascara, Linea))");
        contable = BaseEmpresa2({"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO"});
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

INSTANTIATE_FOR_ENGINES(AsientoRecepcionContable);
