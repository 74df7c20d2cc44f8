// The posting windows driven as real widgets on both engines, company 1 posting into the books
// of accounting company 2: the look-ups of company (EMPRESA), mask and journal (of the chosen
// company's books) and what choosing fills, the sales invoices with their journal printed to a
// PDF (another company leaves out the dry run and lists after posting), a user without rights on
// the chosen company refused, the checks of the selection, the commission forecast and the
// customer accounts; all three registered for the menu. In company 1's own books: the dry run
// lists its entry from the open transaction, keeps nothing and puts the first entry number
// back; a real run then writes the entry under that number.
#include "accounting/EnlaceContableFixture.h"

#include "accounting/windows/ListaConsultaEnlace.h"
#include "accounting/windows/RegistroVentanasContabilidad.h"
#include "accounting/windows/TfFACTENCC.h"
#include "accounting/windows/TfFACTENCO.h"
#include "accounting/windows/TfFACTTCLI.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFileInfo>

namespace
{

// The texts a look-up lists, in order.
QStringList Textos(const QComboBox* Lista)
{
    QStringList textos;
    for (int i = 0; i < Lista->count(); ++i)
        textos << Lista->itemText(i);
    return textos;
}

// The user picks the row shown as Texto.
void Elegir(QComboBox* Lista, const QString& Texto)
{
    const int i = Lista->findText(Texto);
    ASSERT_GE(i, 0) << qPrintable(Texto);
    Lista->setCurrentIndex(i);
    emit Lista->activated(i);
}

class VentanasEnlaceContable : public EnlaceContableTest
{
protected:
    void SetUp() override
    {
        // The windows start on today's exercise and dates, and the invoices are of March 2026:
        // the date is fixed, so the run's own year never changes what they choose.
        hoyDelProceso = Reloj::Hoy();
        Reloj::FijarHoy({2026, 12, 29});
        EnlaceContableTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("EMPRESA");
        ASSERT_TRUE(General()
                        .Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (1, 'Ventas Uno'), (2, 'Contable Dos'), "
                                 "(3, 'Tres')")
                        .ok);
        Ejecutar("UPDATE " + p + "PARACONT SET NumeroMascaraVentas = 1");
        Ejecutar("INSERT INTO " + p + "MASCARA (Numero, Descripcion) VALUES (1, 'Ventas'), (5, 'Comisiones')");
        Ejecutar("INSERT INTO " + p + "DIARIO (Numero, Descripcion) VALUES (1, 'General'), (2, 'Ventas')");
        Factura(1, 1, {{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 21},
                       {"TotalFactura", 121}});
    }
    template <class V>
    void Seleccion(V& w, const QString& empresa = "Contable Dos")
    {
        w.ElEjercicio->SetText("2026");
        Elegir(w.EditCodigoEmpresa, empresa);
        w.DesdeFecha->SetText("01/03/2026");
        w.HastaFecha->SetText("31/03/2026");
        w.VisualizacionPrevia->SetChecked(false);
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("diario.pdf");
    }
    // The books' exercise begins in July; today is 10 March 2027; exercise 2026 has entries 1
    // to 4, exercise 2027 entry 9; invoice 1 is dated 5 March 2027.
    void EjercicioDesdeJulio()
    {
        Ejecutar("UPDATE " + p + "PARACONT SET MesInicioEjercicio = 7");
        Ejecutar("INSERT INTO " + p + "ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES "
                 "(2026, 1, ?, 1, 'Normal'), (2026, 2, ?, 1, 'Normal'), (2026, 3, ?, 1, 'Normal'), "
                 "(2026, 4, ?, 1, 'Normal'), (2027, 9, ?, 1, 'Normal')",
                 {InicioDia({2026, 7, 1}), InicioDia({2026, 8, 1}), InicioDia({2026, 9, 1}),
                  InicioDia({2026, 10, 1}), InicioDia({2027, 7, 1})});
        Ejecutar("UPDATE FACTURA SET Fecha = ? WHERE NumeroFactura = 1", {InicioDia({2027, 3, 5})});
        Reloj::FijarHoy({2027, 3, 10});
    }
    // The sales window's run over the window's own start values (today's dates): the invoice
    // passes the date check and is posted as entry 5 of 2026.
    void PostarMarzo2027(TfFACTENCO& w)
    {
        w.DesdeFecha->SetText("01/03/2027");
        w.VisualizacionPrevia->SetChecked(false);
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("diario.pdf");
        w.FechaDelAsiento->SetText("Fecha Factura");
        w.pbListarClick();
        EXPECT_EQ(w.Contabilizadas, 1);
        EXPECT_EQ(Filas("SELECT Ejercicio, Numero FROM " + p + "ASIENTO WHERE Numero = 5"), "2026,5");
    }
    void TearDown() override
    {
        EnlaceContableTest::TearDown();
        Reloj::FijarHoy(hoyDelProceso);
    }
    QDate hoyDelProceso;
    QString TextoPDF(const QString& pdf)
    {
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    TTempFolder carpeta;
};

// The company box lists every company by name and starts at the sales parameters' one, with
// that company's masks and journals; choosing another lists that company's, with its own
// mask and general journal chosen.
TEST_P(VentanasEnlaceContable, ListasDeEmpresaMascaraYDiario)
{
    Parametro("EmpresaContable", 2);
    TfFACTENCO w(nullptr, facturacion.get(), almacen.get());
    EXPECT_EQ(Textos(w.EditCodigoEmpresa), QStringList({"Ventas Uno", "Contable Dos", "Tres"}));
    EXPECT_EQ(w.EditCodigoEmpresa->currentText(), "Contable Dos");
    EXPECT_EQ(Textos(w.NumeroMascara), QStringList({"Ventas", "Comisiones"}));
    // Another company and back: the lists and choices are read again (the general journal is
    // now 2).
    Elegir(w.EditCodigoEmpresa, "Ventas Uno");
    EXPECT_EQ(w.EmpresaContable(), 1);
    Ejecutar("UPDATE " + p + "PARACONT SET NumeroDiarioGeneral = 2");
    w.ElEjercicio->SetText("2026");
    Elegir(w.EditCodigoEmpresa, "Contable Dos");
    EXPECT_EQ(w.EmpresaContable(), 2);
    EXPECT_EQ(Textos(w.NumeroMascara), QStringList({"Ventas", "Comisiones"}));
    EXPECT_EQ(w.NumeroMascara->currentText(), "Ventas");
    EXPECT_EQ(w.NumeroMascara->Codigo(), 1);
    EXPECT_EQ(Textos(w.NumeroDiario), QStringList({"General", "Ventas"}));
    EXPECT_EQ(w.NumeroDiario->currentText(), "Ventas");
    // Entry 1 is kept for the opening.
    EXPECT_EQ(w.NumeroAsientoInicial->Text(), "2");
    EXPECT_FALSE(w.OpcionesListado->Boton(TfEnlaceContable::kListar)->isEnabled());
    // The journal the user picks is the entry's.
    Elegir(w.NumeroDiario, "General");
    w.DesdeFecha->SetText("01/03/2026");
    w.HastaFecha->SetText("31/03/2026");
    w.FechaDelAsiento->SetText("Fecha Factura");
    w.OpcionesListado->SetItemIndex(TfEnlaceContable::kActualizar);
    w.pbListarClick();
    EXPECT_EQ(w.Contabilizadas, 1);
    EXPECT_EQ(Filas("SELECT Numero, NumeroDiario FROM " + p + "ASIENTO"), "2,1");
    // A user without rights on the chosen company is refused before anything is written there.
    ASSERT_TRUE(General().Execute("UPDATE USUARIO SET Empresas = '1' WHERE Codigo = 'CONTA'").ok);
    Ejecutar("UPDATE FACTURA SET Contabilizada = 'NO'");
    const QString antes = Filas("SELECT COUNT(*) FROM " + p + "APUNTE");
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡Ud. no tiene acceso a esta empresa!"));
    EXPECT_EQ(w.Contabilizadas, -1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM " + p + "APUNTE"), antes);
}

TEST_P(VentanasEnlaceContable, FacturasDeVentasConSuDiario)
{
    TfFACTENCO w(nullptr, facturacion.get(), almacen.get());
    Seleccion(w);
    EXPECT_EQ(w.NumeroMascara->Codigo(), 1);
    EXPECT_EQ(w.NumeroDiario->Codigo(), 1);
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
    // The listing prints the accounting company's name.
    EXPECT_TRUE(TextoPDF(carpeta.File("diario.pdf")).contains("Contable Dos"));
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
    EXPECT_EQ(c.NumeroMascara->currentText(), "Comisiones");
    c.FechaDelAsiento->SetText("31/03/2026");
    c.pbListarClick();
    EXPECT_EQ(c.Marcadas, 1);
    EXPECT_EQ(Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM " + p + "APUNTE ORDER BY NumeroApunte"),
              "410001,0,10\n623000,10,0");

    TfFACTTCLI t;
    EXPECT_EQ(Textos(t.EditCodigoEmpresa), QStringList({"Ventas Uno", "Contable Dos", "Tres"}));
    Elegir(t.EditCodigoEmpresa, "Contable Dos");
    Ejecutar("UPDATE CLIENTE SET CuentaContable = '430777', Direccion = 'Calle 1' WHERE Codigo = 1");
    t.pbListarClick();
    EXPECT_EQ(Filas("SELECT Titulo, Tipo, Direccion FROM " + p + "CUENTA WHERE Codigo = '430777'"), "Uno,Debe,Calle 1");
}

// Books whose exercise begins in July: in March 2027 both windows start at exercise 2026 and at
// the first free entry of 2026 (not of 2027), and the sales run posts an invoice of March 2027
// into 2026.
TEST_P(VentanasEnlaceContable, EjercicioDeHoyConEjercicioDesdeJulio)
{
    Parametro("EmpresaContable", 2);
    EjercicioDesdeJulio();
    TfFACTENCO w(nullptr, facturacion.get(), almacen.get());
    TfFACTENCC c(nullptr, facturacion.get());
    for (TfEnlaceContable* v : {static_cast<TfEnlaceContable*>(&w), static_cast<TfEnlaceContable*>(&c)}) {
        EXPECT_EQ(v->ElEjercicio->Text(), "2026") << qPrintable(v->objectName());
        EXPECT_EQ(v->NumeroAsientoInicial->Text(), "5") << qPrintable(v->objectName());
    }
    PostarMarzo2027(w);
}

TEST_P(VentanasEnlaceContable, RegistradasParaElMenu)
{
    RegistrarVentanasContabilidad();
    for (const char* v : {"TfFACTENCO", "TfFACTENCC", "TfFACTTCLI"})
        EXPECT_TRUE(TRegistroClases::Instance().TieneVentana(v)) << v;
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanasEnlaceContable);

// Company 1 posts into its own books, where the dry run may be chosen.
class EnsayoEnlaceContable : public VentanasEnlaceContable
{
protected:
    void SetUp() override
    {
        empresaContable = 1;
        VentanasEnlaceContable::SetUp();
    }
};

TEST_P(EnsayoEnlaceContable, ListarNoDejaNadaYRestauraElPrimerAsiento)
{
    TfFACTENCO w(nullptr, facturacion.get(), almacen.get());
    Seleccion(w, "Ventas Uno");
    EXPECT_EQ(w.EmpresaContable(), 1);
    ASSERT_TRUE(w.OpcionesListado->Boton(TfEnlaceContable::kListar)->isEnabled());
    w.OpcionesListado->Boton(TfEnlaceContable::kListar)->click();
    EXPECT_TRUE(w.VisualizacionPrevia->isEnabled());
    w.FechaDelAsiento->SetText("Fecha Factura");
    w.NumeroAsientoInicial->SetText("7");
    w.pbListarClick();
    EXPECT_EQ(w.Contabilizadas, 1);
    EXPECT_EQ(Libros(), "0/0/0/0/0/0");
    EXPECT_FALSE(sesion->Database->InTransaction());
    // The journal listed the entry the run wrote before rolling it back.
    const QString listado = TextoPDF(carpeta.File("diario.pdf"));
    EXPECT_TRUE(listado.contains("430001")) << qPrintable(listado);
    EXPECT_TRUE(listado.contains("121,00")) << qPrintable(listado);
    EXPECT_EQ(w.NumeroAsientoInicial->Text(), "7");
    // The real run writes the entry under the number the box kept.
    w.OpcionesListado->Boton(TfEnlaceContable::kActualizar)->click();
    w.pbListarClick();
    EXPECT_EQ(w.Contabilizadas, 1);
    EXPECT_EQ(Libros(), "1/3/1/0/3/1");
    EXPECT_EQ(Filas("SELECT Numero FROM ASIENTO"), "7");
    EXPECT_EQ(Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM APUNTE ORDER BY NumeroApunte"),
              "430001,121,0\n700000,0,100\n477021,0,21");
    EXPECT_EQ(w.NumeroAsientoInicial->Text(), "8");
}

// In the company's own books the exercise comes from the database's calendar function.
TEST_P(EnsayoEnlaceContable, EjercicioDeHoyConEjercicioDesdeJulio)
{
    EjercicioDesdeJulio();
    TfFACTENCO w(nullptr, facturacion.get(), almacen.get());
    EXPECT_EQ(w.ElEjercicio->Text(), "2026");
    EXPECT_EQ(w.NumeroAsientoInicial->Text(), "5");
    w.OpcionesListado->Boton(TfEnlaceContable::kActualizar)->click();
    PostarMarzo2027(w);
}

INSTANTIATE_FOR_ENGINES(EnsayoEnlaceContable);
