// The commission forecast and the customer accounts posted into accounting company 2 on both
// engines: three invoices of two agents give one entry of four lines and the marks only on
// commit; an empty selection writes nothing; customers get their accounts created or updated,
// an account marked not updatable stays, and blanks are not copied unless asked.
#include "accounting/EnlaceContableFixture.h"

#include "accounting/module/ContabilizacionComisiones.h"
#include "accounting/module/EnlaceClientes.h"

namespace
{

class EnlaceComisiones : public EnlaceContableTest
{
protected:
    void SetUp() override
    {
        EnlaceContableTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* c : {"410001", "410002", "623000"})
            CuentaContable(QString::fromLatin1(c));
        Ejecutar("INSERT INTO " + p + "CONCEPTO (Codigo, Funcion) VALUES (40, 'Comisionistas Varios'), "
                 "(41, 'Comisiones')");
        Ejecutar("INSERT INTO " + p + "LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
                 "(5, 1, 40, '410000'), (5, 2, 41, '623000')");
        Parametro("EmpresaContable", 2);
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, CuentaContable) VALUES (1, 'Ana', '410001'), "
                 "(2, 'Luis', '')");
        comisiones = std::make_unique<TContabilizacionComisiones>(sesion->Database, *conta, *facturacion);
        ASSERT_TRUE(comisiones->PrepararMascara(5));
        opciones.EmpresaContable = 2;
        opciones.Ejercicio = 2026;
        opciones.NumeroDiario = 1;
        opciones.FechaAsiento = QDate(2026, 3, 31);
        opciones.DesdeFecha = QDate(2026, 3, 1);
        opciones.HastaFecha = QDate(2026, 3, 31);
    }
    void TearDown() override
    {
        comisiones.reset();
        EnlaceContableTest::TearDown();
    }
    // An invoice of `agente` whose one line earns `comision` % of 100.
    void FacturaAgente(int numero, int agente, double comision)
    {
        Factura(numero, 1, {{"CodigoAgente", agente}, {"ImporteBruto", 100}, {"BaseImponible1", 100},
                            {"TotalFactura", 100}});
        Albaran(numero * 10);
        LineaAlbaran(numero * 10, 1, 100, 0, "A", numero);
        Ejecutar("UPDATE LALBARAN SET Comision = ?, TipoComision = 'Porcentaje' WHERE NumeroFactura = ?", {comision, numero});
    }
    std::unique_ptr<TContabilizacionComisiones> comisiones;
    TOpcionesEnlaceComisiones opciones;
};

TEST_P(EnlaceComisiones, TresFacturasDosAgentesCuatroLineas)
{
    FacturaAgente(1, 1, 10);
    FacturaAgente(2, 2, 5);
    FacturaAgente(3, 1, 2);
    // Inside the transaction, before the marks, the entry is there and nothing is marked yet.
    QString durante;
    ASSERT_EQ(comisiones->Contabilizar(opciones, [&] { durante = Libros(); }), 3);
    EXPECT_EQ(durante, "1/4/0/0/3/0");
    EXPECT_EQ(Filas("SELECT CodigoCuenta, CodigoContrapartida, ImporteDebe, ImporteHaber, Descripcion FROM " + p +
                    "APUNTE ORDER BY NumeroApunte"),
              "410001,623000,0,10,Fra.N.1\n410000,623000,0,5,Fra.N.2\n410001,623000,0,2,Fra.N.3\n"
              "623000,410001,17,0,");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM FACTURA WHERE ContabilizadaComisiones = 'SI'"), "3");
    // Marked invoices are left out; with nothing left the run writes nothing and says so.
    EXPECT_EQ(comisiones->Contabilizar(opciones), 0);
    EXPECT_TRUE(MensajeMostrado("No hay facturas que contabilizar"));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM " + p + "ASIENTO"), "1");
}

TEST_P(EnlaceComisiones, UnaMarcaQueFallaDeshaceTodo)
{
    FacturaAgente(1, 1, 10);
    FacturaAgente(2, 2, 5);
    Averia("FACTURA", "UPDATE", "NEW.NumeroFactura = 2");
    EXPECT_EQ(comisiones->Contabilizar(opciones), -1);
    EXPECT_EQ(Libros(), "0/0/0/0/0/0");
    // Only the collected, unsettled bills count with that control.
    QuitarAveria("FACTURA", "UPDATE");
    opciones.Control = TOpcionesEnlaceComisiones::EfectosCobrados;
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Situacion, Importe, "
             "FechaLiquidacionComision) VALUES (2026, 2, 1, 'Contabilizado', 100, '1899-12-30')");
    EXPECT_EQ(comisiones->Contabilizar(opciones), 1);
    EXPECT_EQ(Filas("SELECT NumeroFactura FROM FACTURA WHERE ContabilizadaComisiones = 'SI'"), "2");
}

INSTANTIATE_FOR_ENGINES(EnlaceComisiones);

class EnlaceClientesTest : public EnlaceContableTest
{
protected:
    void SetUp() override
    {
        EnlaceContableTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("DELETE FROM CLIENTE");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CuentaContable, Direccion, Poblacion, CIF, CodigoPais) VALUES "
                 "(1, 'Uno', '430101', 'Calle 1', 'Bilbao', 'B1', 'ES'), "
                 "(2, 'Dos', '430102', '', 'Getxo', 'B2', ''), "
                 "(3, 'Tres', '430103', 'Calle 3', 'Leioa', 'B3', 'FR'), "
                 "(4, 'Corto', '43010', 'Calle 4', 'Erandio', 'B4', 'ES')");
        Ejecutar("INSERT INTO " + p + "CUENTA (Codigo, Titulo, Direccion, Poblacion, CodigoPais, Actualizable) "
                 "VALUES ('430102', 'Viejo', 'Vieja 2', 'Bermeo', 'PT', 'SI'), "
                 "('430103', 'Fijo', 'Fija 3', 'Mundaka', 'IT', 'NO')");
        enlace = std::make_unique<TEnlaceClientes>(sesion->Database, *conta);
        opciones.EmpresaContable = 2;
    }
    QString CuentasClientes()
    {
        return Filas("SELECT Codigo, Titulo, Tipo, Direccion, Poblacion, CIF, CodigoPais FROM " + p +
                     "CUENTA WHERE Codigo LIKE '4301%' ORDER BY Codigo");
    }
    std::unique_ptr<TEnlaceClientes> enlace;
    TOpcionesEnlaceClientes opciones;
};

TEST_P(EnlaceClientesTest, CreaActualizaYRespeta)
{
    EXPECT_TRUE(enlace->ColumnasComunes().contains("Direccion"));
    EXPECT_FALSE(enlace->ColumnasComunes().contains("Codigo"));
    // Only the missing account is created; the short code is skipped.
    TEnlaceClientes::TResultado r = enlace->Ejecutar(opciones);
    EXPECT_TRUE(r.Ejecutado);
    EXPECT_EQ(r.Creadas, 1);
    EXPECT_EQ(r.Actualizadas, 0);
    EXPECT_EQ(CuentasClientes(), "430101,Uno,Debe,Calle 1,Bilbao,B1,ES\n"
                                 "430102,Viejo,,Vieja 2,Bermeo,,PT\n"
                                 "430103,Fijo,,Fija 3,Mundaka,,IT");
    // Updating keeps what the customer leaves blank (and the country), never touches "NO".
    opciones.ActualizarDatos = true;
    r = enlace->Ejecutar(opciones);
    EXPECT_EQ(r.Actualizadas, 2);
    EXPECT_EQ(CuentasClientes(), "430101,Uno,Debe,Calle 1,Bilbao,B1,ES\n"
                                 "430102,Dos,Debe,Vieja 2,Getxo,B2,PT\n"
                                 "430103,Fijo,,Fija 3,Mundaka,,IT");
    // Asked to, a blank blanks the account's value; the country still stays.
    opciones.SustituirValoresBlanco = true;
    enlace->Ejecutar(opciones);
    EXPECT_EQ(Filas("SELECT Direccion, CodigoPais FROM " + p + "CUENTA WHERE Codigo = '430102'"), ",PT");
}

INSTANTIATE_FOR_ENGINES(EnlaceClientesTest);

} // namespace
