// The journal entry of a goods receipt on both engines, through a fake of the accounting
// services that writes its lines to APUNTE of the accounting company's database (company 2) on
// the company connection: accounts, exchange difference, rebuilding, and a fault at each write
// leaving both databases as they were.
#include "purchasing/ContabilidadRecepcionesFalsa.h"
#include "purchasing/RecepcionesFixture.h"

#include "core/data/components/SesionDatos.h"
#include "platform/db/SqlServerObjects.h"

class AsientoRecepcion : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CONCEPTO", "CODIGOOP", "OORDEN", "LMASCARA"})
            Tabla(QString::fromLatin1(t));
        contable = BaseEmpresa2({"APUNTE", "PAGO", "COBRO"});
        conta = std::make_shared<TContabilidadFalsa>(Empresa(), contable + ".dbo.");
        compras->ContabilidadRecepciones = conta;
        Mascara();
        Proveedor(30);
        for (const char* a : {"A", "B", "C"})
            Articulo(a);
        Ejecutar("UPDATE ARTICULO SET CuentaCompras = '6000001' WHERE Codigo IN ('A', 'B')");
        Ejecutar("INSERT INTO CODIGOOP (Codigo, CuentaCompras) VALUES ('PINT', '6070001')");
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoOperacion) VALUES (55, 2, 'PINT')");
    }

    void Mascara(bool conDiferencias = true)
    {
        Ejecutar("DELETE FROM LMASCARA");
        Ejecutar("DELETE FROM CONCEPTO");
        struct
        {
            int concepto;
            const char *funcion, *cuenta;
        } lineas[] = {{10, "Proveedores Varios", "4000000"}, {20, "Compras", "6000000"}, {30, "Diferencias Cambio", "6680000"}};
        int linea = 0;
        for (const auto& l : lineas) {
            Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (?, ?, ?)",
                     {l.concepto, QString::fromLatin1(l.funcion), QString::fromLatin1(l.funcion)});
            if (conDiferencias || l.concepto != 30)
                Ejecutar("INSERT INTO LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES (3, ?, ?, ?)",
                         {++linea, l.concepto, QString::fromLatin1(l.cuenta)});
        }
    }

    bool Modificar(int numero, int ejercicio = 0, int asiento = 0)
    {
        return EnTransaccionLlamador(
            [&] { return compras->ModificarAsientoRegistroEntrada(numero, ejercicio, asiento); });
    }

    // "account concept debit credit contra" of the entry's lines, in line order.
    QString Apuntes()
    {
        const TSqlResult r = Empresa().Execute("SELECT CodigoCuenta, CodigoConcepto, ImporteDebe, ImporteHaber, "
                                               "CodigoContrapartida FROM " + contable +
                                               ".dbo.APUNTE ORDER BY NumeroAsiento, NumeroApunte");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList s;
        for (const auto& f : r.rows)
            s << f[0].toString() + " " + f[1].toString() + " " + TImporte::DeVariant(f[2]).Texto(2) + " " +
                     TImporte::DeVariant(f[3]).Texto(2) + " " + f[4].toString();
        return s.join("; ");
    }

    int AsientoDeLaEntrada(int numero)
    {
        return Leer("SELECT NumeroAsiento FROM ENTRADA WHERE NumeroRegistro = ?", {numero}).toInt();
    }

    QString contable;
    std::shared_ptr<TContabilidadFalsa> conta;
};

TEST_P(AsientoRecepcion, UnaLineaPorCuenta)
{
    Entrada(5);
    LineaEntrada(5, 1, "A", 100);
    LineaEntrada(5, 2, "B", 50);
    LineaEntrada(5, 3, "OF:55/2", 30);
    LineaEntrada(5, 4, "C", 0);
    ASSERT_TRUE(Modificar(5));
    EXPECT_EQ(Apuntes(), "4000000 10 0,00 180,00 6000000; 6000001 20 150,00 0,00 4000000; "
                         "6070001 20 30,00 0,00 4000000");
    EXPECT_EQ(AsientoDeLaEntrada(5), 1);
    EXPECT_EQ(Leer("SELECT MIN(Descripcion) FROM " + contable + ".dbo.APUNTE").toString(), "S.Alb: AP-5");
    EXPECT_EQ(Leer("SELECT MIN(NumeroDocumento) FROM " + contable + ".dbo.APUNTE").toString(), "5");

    // Rebuilt whole: the old entry goes, the new one takes its number.
    Ejecutar("UPDATE LENTRADA SET Importe = 70 WHERE Linea = 1");
    ASSERT_TRUE(Modificar(5));
    EXPECT_EQ(Apuntes(), "4000000 10 0,00 150,00 6000000; 6000001 20 120,00 0,00 4000000; "
                         "6070001 20 30,00 0,00 4000000");
    EXPECT_EQ(AsientoDeLaEntrada(5), 1);

    // Every line on a posted invoice: no entry, the receipt's number back to 0.
    Ejecutar("INSERT INTO FACTURAC (Ejercicio, NumeroDocumento, EmpresaContable, CodigoProveedor, NumeroFactura, "
             "Contabilizada) VALUES (2026, 1, 0, 30, 'F-1', 'SI')");
    Ejecutar("UPDATE LENTRADA SET NumeroFactura = 'F-1'");
    ASSERT_TRUE(Modificar(5));
    EXPECT_EQ(Apuntes(), "");
    EXPECT_EQ(AsientoDeLaEntrada(5), 0);
}

TEST_P(AsientoRecepcion, DiferenciaDeCambio)
{
    // Two accounts of 0,05 at rate 0,9: debits 0,05 + 0,05, credit 0,09, 0,01 credited to the
    // exchange-difference account.
    Entrada(6, 30, 0.9);
    LineaEntrada(6, 1, "A", 0.05);
    LineaEntrada(6, 2, "C", 0.05);
    ASSERT_TRUE(Modificar(6));
    EXPECT_EQ(Apuntes(), "4000000 10 0,00 0,09 6000000; 6000001 20 0,05 0,00 4000000; "
                         "6000000 20 0,05 0,00 4000000; 6680000 30 0,00 0,01 4000000");
}

TEST_P(AsientoRecepcion, ReciboBorradoYMascaraIncompleta)
{
    Entrada(5);
    LineaEntrada(5, 1, "A", 100);
    ASSERT_TRUE(Modificar(5));
    // The receipt deleted: the caller passes its entry, which goes; true.
    Ejecutar("DELETE FROM ENTRADA");
    ASSERT_TRUE(Modificar(5, 2026, 1));
    EXPECT_EQ(Apuntes(), "");

    Entrada(7);
    LineaEntrada(7, 1, "A", 100);
    Mascara(false);
    EXPECT_FALSE(Modificar(7));
    EXPECT_TRUE(MensajeMostrado("¡La máscara es incorrecta!"));
    EXPECT_EQ(Apuntes(), "");
    EXPECT_EQ(AsientoDeLaEntrada(7), 0);

    // Posting off: nothing done, true.
    Mascara();
    conta->parametros["ContabilAutoRecepciones"] = "NO";
    EXPECT_TRUE(Modificar(7));
    EXPECT_EQ(Apuntes(), "");
}

TEST_P(AsientoRecepcion, UnFalloEnCadaEscrituraDejaAmbasBases)
{
    Entrada(5);
    LineaEntrada(5, 1, "A", 100);
    LineaEntrada(5, 2, "C", 20);
    ASSERT_TRUE(Modificar(5));
    const QString antes = Apuntes();
    Ejecutar("UPDATE LENTRADA SET Importe = 80 WHERE Linea = 1");
    // Writes of a rebuild: the deletion, the header, three lines; then the receipt's number.
    for (int n = 1; n <= 5; ++n) {
        conta->escrituras = 0;
        conta->fallarEn = n;
        EXPECT_FALSE(Modificar(5)) << n;
        EXPECT_EQ(Apuntes(), antes) << n;
        EXPECT_EQ(AsientoDeLaEntrada(5), 1) << n;
    }
    conta->fallarEn = 0;
    Averia("ENTRADA", "UPDATE");
    EXPECT_FALSE(Modificar(5));
    EXPECT_EQ(Apuntes(), antes);
    QuitarAveria("ENTRADA", "UPDATE");
    // An operation link that names no order: the reason, nothing written.
    LineaEntrada(5, 3, "OF:X/2", 5);
    EXPECT_FALSE(Modificar(5));
    EXPECT_TRUE(MensajeMostrado("¡Error modificando el asiento del registro de entrada!"));
    EXPECT_EQ(Apuntes(), antes);
}

TEST_P(AsientoRecepcion, UnCambioQueFallaTrasVencimientosYAsientoNoDejaNada)
{
    Entrada(5);
    LineaEntrada(5, 1, "A", 100);
    Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado) "
             "VALUES (1, 2, 30, 30, 'SI', '')");
    Ejecutar("INSERT INTO FACTURAC (Ejercicio, NumeroDocumento, EmpresaContable, CodigoProveedor, NumeroFactura, "
             "Fecha, CodigoFPago, TotalFactura, CodigoMoneda, Cambio) "
             "VALUES (2026, 1, 2, 30, 'F-9', '2026-03-10', 1, 121, 1, 1)");
    {
        TTransaccion t(sesion->Database);
        ASSERT_TRUE(compras->CalcularVencimientosFactura(2026, 1, 2));
        ASSERT_TRUE(compras->ModificarAsientoRegistroEntrada(5));
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + contable + ".dbo.PAGO").toInt(), 2);
        EXPECT_NE(Apuntes(), "");
        t.Fallar(); // a later step of the same change fails
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + contable + ".dbo.PAGO").toInt(), 0);
    EXPECT_EQ(Apuntes(), "");
    EXPECT_EQ(AsientoDeLaEntrada(5), 0);
}

INSTANTIATE_FOR_ENGINES(AsientoRecepcion);
