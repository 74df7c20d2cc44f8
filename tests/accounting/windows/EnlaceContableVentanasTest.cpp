// The posting windows driven as real widgets on both engines, company 1 posting into the books
// of accounting company 2: the sales invoices with their journal printed to a PDF (another
// company leaves out the dry run and lists after posting), the checks of the selection, the
// commission forecast and the customer accounts; all three registered for the menu.
#include "accounting/EnlaceContableFixture.h"

#include "accounting/windows/RegistroVentanasContabilidad.h"
#include "accounting/windows/TfFACTENCC.h"
#include "accounting/windows/TfFACTENCO.h"
#include "accounting/windows/TfFACTTCLI.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "support/TempFolder.h"

#include <QFileInfo>

namespace
{

class VentanasEnlaceContable : public EnlaceContableTest
{
protected:
    void SetUp() override
    {
        EnlaceContableTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("UPDATE " + p + "PARACONT SET NumeroMascaraVentas = 1");
        Factura(1, 1, {{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 21},
                       {"TotalFactura", 121}});
    }
    template <class V>
    void Seleccion(V& w)
    {
        w.EditCodigoEmpresa->SetText("2");
        w.ElEjercicio->SetText("2026");
        w.InicializarDatosDependientesEmpresa();
        w.DesdeFecha->SetText("01/03/2026");
        w.HastaFecha->SetText("31/03/2026");
        w.VisualizacionPrevia->SetChecked(false);
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("diario.pdf");
    }
    TTempFolder carpeta;
};

TEST_P(VentanasEnlaceContable, FacturasDeVentasConSuDiario)
{
    TfFACTENCO w(nullptr, facturacion.get(), almacen.get());
    Seleccion(w);
    EXPECT_EQ(w.NumeroMascara->Text(), "1");
    const int primero = w.NumeroAsientoInicial->Text().toInt();
    ASSERT_GT(primero, 0);
    // Another company's books: no dry run; the run posts and then lists.
    EXPECT_FALSE(w.OpcionesListado->Boton(TfEnlaceContable::kListar)->isEnabled());
    EXPECT_EQ(w.OpcionesListado->ItemIndex(), TfEnlaceContable::kListarYActualizar);
    w.FechaDelAsiento->SetText("Fecha Factura");
    w.pbListarClick();
    EXPECT_EQ(w.Contabilizadas, 1);
    EXPECT_EQ(Libros(), "1/3/1/0/3/1");
    EXPECT_GT(QFileInfo(carpeta.File("diario.pdf")).size(), 0);
    EXPECT_EQ(Filas("SELECT Numero FROM " + p + "ASIENTO"), QString::number(primero));
    EXPECT_EQ(w.NumeroAsientoInicial->Text(), QString::number(primero + 1));
}

TEST_P(VentanasEnlaceContable, DatosIncorrectosNoEjecutanNada)
{
    TfFACTENCO w(nullptr, facturacion.get(), almacen.get());
    Seleccion(w);
    w.DesdeFecha->SetText("32/13/2026");
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Desde Fecha es incorrecta! Repita por favor."));
    w.DesdeFecha->SetText("01/03/2026");
    w.DesdeCliente->SetText("uno");
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Desde Cliente es incorrecto! Repita por favor."));
    EXPECT_EQ(w.Contabilizadas, -1);
    EXPECT_EQ(Libros(), "0/0/0/0/0/0");
}

TEST_P(VentanasEnlaceContable, ComisionesYCuentasDeClientes)
{
    for (const char* c : {"410001", "623000"})
        CuentaContable(QString::fromLatin1(c));
    Ejecutar("INSERT INTO " + p + "CONCEPTO (Codigo, Funcion) VALUES (40, 'Comisionistas Varios'), (41, 'Comisiones')");
    Ejecutar("INSERT INTO " + p + "LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
             "(5, 1, 40, '410000'), (5, 2, 41, '623000')");
    Parametro("EmpresaContable", 2);
    Parametro("NumeroMascaraComisiones", 5);
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, CuentaContable) VALUES (1, 'Ana', '410001')");
    Ejecutar("UPDATE FACTURA SET CodigoAgente = 1");
    Albaran(10);
    LineaAlbaran(10, 1, 100, 21, "A", 1);
    Ejecutar("UPDATE LALBARAN SET Comision = 10, TipoComision = 'Porcentaje'");
    TfFACTENCC c(nullptr, facturacion.get());
    Seleccion(c);
    EXPECT_EQ(c.NumeroMascara->Text(), "5");
    c.FechaDelAsiento->SetText("31/03/2026");
    c.pbListarClick();
    EXPECT_EQ(c.Marcadas, 1);
    EXPECT_EQ(Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM " + p + "APUNTE ORDER BY NumeroApunte"),
              "410001,0,10\n623000,10,0");

    TfFACTTCLI t;
    t.EditCodigoEmpresa->SetText("2");
    Ejecutar("UPDATE CLIENTE SET CuentaContable = '430777', Direccion = 'Calle 1' WHERE Codigo = 1");
    t.pbListarClick();
    EXPECT_EQ(Filas("SELECT Titulo, Tipo, Direccion FROM " + p + "CUENTA WHERE Codigo = '430777'"), "Uno,Debe,Calle 1");
}

TEST_P(VentanasEnlaceContable, RegistradasParaElMenu)
{
    RegistrarVentanasContabilidad();
    for (const char* v : {"TfFACTENCO", "TfFACTENCC", "TfFACTTCLI"})
        EXPECT_TRUE(TRegistroClases::Instance().TieneVentana(v)) << v;
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanasEnlaceContable);
