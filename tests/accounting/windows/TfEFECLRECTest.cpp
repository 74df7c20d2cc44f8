// The receipt listing on both engines, driven through its window: the state filter (the default
// state, "Todas", none), payment terms that issue no receipts, grouped bills left out and listed
// on their grouping bill, the holder's payment address, the amount and the dates in words, the
// same PDF text whatever the locale, Esc printing what was gathered, one listing at a time, and
// the checks of the selection.
#include "accounting/ContabilidadFixture.h"

#include "accounting/module/TMDEfectos.h"
#include "accounting/windows/RegistroVentanasContabilidad.h"
#include "accounting/windows/TfEFECLREC.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QListWidget>
#include <QLocale>

namespace
{

// The fixture seeds a set of bills that differ in state, payment terms and grouping, together with
// a small graphic form to print them on. A test takes a window from Ventana(), adjusts its
// selection and calls pbListarClick, which gathers the receipts and prints them to a PDF. Results
// are then checked at three points: the values in Recibos(), the outcome in ResultadoImpresion,
// where -1 means that nothing was printed, and the text that Texto() extracts from the PDF. All
// windows of a test print to the same file name, so the text has to be read before the next
// listing.
class ListadoRecibos : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"COBRO", "PARAEFEC", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "BANCO", "ENTIDAD",
                              "DIRCCION"})
            Tabla(QString::fromLatin1(t));
        // With no preview and no print dialog, a listing runs to its end without anybody at the
        // screen.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        // Bill 900000 below falls inside this range, and bill 13 names it in its reference as the
        // bill that groups it.
        Ejecutar("INSERT INTO PARAEFEC (IdRegistro, RangoAgrupacionCobros) VALUES (1, '900000-999999')");
        // Texto() can find only the fixed text and the fields placed here; a test that looks for
        // another value in the PDF needs a Camp line for it.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('REC', 'Recibo', 'Recibo', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;10\nText=10;10;0;RECIBO\nCamp=40;10;0;NumeroEfecto\n"
                                 "Camp=10;20;0;ImporteLetras\nCamp=10;30;0;FechaVencimiento\n"
                                 "Camp=10;40;0;FechaLibramiento\nCamp=10;50;0;NombreCliente\n"
                                 "Camp=10;60;0;NombreEntidad\nCamp=10;70;0;EfectosAgrupados\nCamp=10;80;0;Importe\n")});
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, EmitirRecibos) VALUES (1, 'Recibo', 'SI')");
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, EmitirRecibos) VALUES (2, 'Transferencia', 'NO')");
        Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal, Poblacion) "
                 "VALUES ('2100', '0001', 'Caja Uno', 'Central', 'Bilbao')");
        Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, Tipo) VALUES ('430001', 'Cliente Cuenta', 'Debe')");
        // The account, the invoice and the payment address carry three different names, so the
        // name on the receipt tells which source was used. Only bill 10 has an invoice row, and
        // through it client 7 and the address.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Nombre) VALUES (10, 7, 'Cliente Factura')");
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion) "
                 "VALUES (7, 'Pago', 1, 'Cliente Pagador', 'Calle Pago')");
        Efecto(10, 1234.56, "Remesable", 1);
        Efecto(11, 20, "Remesable", 2); // its terms issue no receipts
        Efecto(12, 30, "Impagado", 1);
        Efecto(13, 500, "Remesable", 1, "2024/900000/1");
        Efecto(14, 40, "Remesable", 9); // terms that do not exist
        Efecto(900000, 500, "Remesable", 1);
        efectos = std::make_unique<TMDEfectos>(sesion->Database);
    }
    void TearDown() override
    {
        // The module works on the session's database, so it is released before the base fixture
        // ends. The windows hold a plain pointer to it and are locals of the tests, already
        // destroyed by now.
        efectos.reset();
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        ContabilidadTest::TearDown();
    }
    // Inserts a bill of 2024 with order 1, invoiced on 1 March and due on 15 May. The reference,
    // when given, is exercise/number/order of the grouping bill: "2024/900000/1" points to bill
    // 900000. The values are bound by position, so their list must follow the order of the
    // question marks.
    void Efecto(int n, double importe, const QString& situacion, int fpago, const QString& referencia = "")
    {
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, CodigoCuenta, Situacion, Referencia, "
                 "FechaFactura, FechaVencimiento, CodigoFPago, CodigoMoneda, Cambio, CodigoEntidad, CodigoSucursal) "
                 "VALUES (2024, ?, 1, ?, '430001', ?, ?, ?, ?, ?, 1, 1, '2100', '0001')",
                 {n, importe, situacion, referencia, QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                  QDateTime(QDate(2024, 5, 15), QTime(0, 0)), fpago});
    }
    // Returns a window whose exercise and date ranges cover the bills of Efecto(), since a new
    // window opens on the current year. The state selection is left as the window sets it, which
    // the tests of the default state rely on.
    std::unique_ptr<TfEFECLREC> Ventana()
    {
        auto w = std::make_unique<TfEFECLREC>(nullptr, efectos.get());
        w->ElEjercicio->SetText("2024");
        for (TEdit* e : {w->DesdeFechaFactura, w->DesdeVencimiento})
            e->SetText("01/01/2024");
        for (TEdit* e : {w->HastaFechaFactura, w->HastaVencimiento})
            e->SetText("31/12/2024");
        w->VisualizacionPrevia->SetChecked(false);
        w->ImpresoraIncondicional = "PDF:" + carpeta.File("recibos.pdf");
        return w;
    }
    // Visits every item, so states selected before and not named here are deselected, the default
    // one included. A name that is not in the list selects nothing and gives no error.
    static void Estados(TfEFECLREC& w, const QStringList& estados)
    {
        for (int i = 0; i < w.Situaciones->count(); ++i)
            w.Situaciones->item(i)->setSelected(estados.contains(w.Situaciones->item(i)->text()));
    }
    // Keeps the order of the receipts, so the comparisons in the tests check the sequence as well
    // as the set.
    static QList<int> Numeros(const TfEFECLREC& w)
    {
        QList<int> n;
        for (const QVariantMap& r : w.Recibos())
            n << r.value("NumeroEfecto").toInt();
        return n;
    }
    QString Texto()
    {
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", carpeta.File("recibos.pdf"), "-"}).Salida);
    }
    std::unique_ptr<TMDEfectos> efectos;
    TTempFolder carpeta;
};

TEST_P(ListadoRecibos, FiltrosDeSituacionFormasDePagoYAgrupados)
{
    // In the first case 11 falls out by its terms, 12 by its state and 13 because it is grouped;
    // 14 stays although its terms 9 have no row. Not even "Todas" brings 11 back. In the third
    // case grouped bills are let in, so 13 appears next to 900000, the bill that groups it.
    const struct {
        QStringList estados;
        bool excluir;
        QList<int> recibos;
    } casos[] = {{{"Remesable"}, true, {10, 14, 900000}},
                 {{"Todas"}, true, {10, 12, 14, 900000}},
                 {{"Impagado", "Remesable"}, false, {10, 12, 13, 14, 900000}},
                 {{}, true, {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.estados.join('|')));
        auto w = Ventana();
        Estados(*w, c.estados);
        w->ExcluirEfectosAgrupados->SetChecked(c.excluir);
        w->pbListarClick();
        EXPECT_EQ(Numeros(*w), c.recibos);
    }
}

// The default due range reaches every bill of the exercise shown: a bill of a late December
// invoice falls due in the next year and is listed without touching the range; without such a
// bill the range is the exercise's.
TEST_P(ListadoRecibos, RangoDeVencimientosPorDefectoCubreLosEfectosDelEjercicio)
{
    // Taken from the clock because the window opens on the current year; a fixed year would stop
    // matching.
    const int ejercicio = Reloj::Hoy().year();
    const QString fin = QDate(ejercicio, 12, 31).toString("dd/MM/yyyy");
    // A bill due on 30 November leaves the range ending on 31 December; one due on 28 January of
    // the next year moves the end to that very day.
    const struct {
        QDate vencimiento;
        QString hasta;
    } casos[] = {{QDate(ejercicio, 11, 30), fin}, {QDate(ejercicio + 1, 1, 28), QDate(ejercicio + 1, 1, 28).toString("dd/MM/yyyy")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.vencimiento.toString()));
        // Removes the bill of the previous case, which has the same exercise, number and order as
        // the one inserted next.
        Ejecutar("DELETE FROM COBRO WHERE Ejercicio = ?", {ejercicio});
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, CodigoCuenta, Situacion, Referencia, "
                 "FechaFactura, FechaVencimiento, CodigoFPago, CodigoMoneda, Cambio, CodigoEntidad, CodigoSucursal) "
                 "VALUES (?, 20, 1, 101.04, '430001', 'Remesable', '', ?, ?, 1, 1, 1, '2100', '0001')",
                 {ejercicio, QDateTime(QDate(ejercicio, 11, 1), QTime(0, 0)), QDateTime(c.vencimiento, QTime(0, 0))});
        // Built here, after the insert, because the default range depends on the bills present,
        // and not with Ventana(), which would overwrite the dates under test.
        TfEFECLREC w(nullptr, efectos.get());
        ASSERT_EQ(w.ElEjercicio->Text(), QString::number(ejercicio));
        EXPECT_EQ(w.HastaFechaFactura->Text(), fin);
        EXPECT_EQ(w.DesdeVencimiento->Text(), w.DesdeFechaFactura->Text());
        EXPECT_EQ(w.HastaVencimiento->Text(), c.hasta);
        w.VisualizacionPrevia->SetChecked(false);
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("recibos.pdf");
        w.pbListarClick();
        EXPECT_EQ(Numeros(w), QList<int>({20}));
    }
}

TEST_P(ListadoRecibos, ImporteYFechasEnLetrasTitularYAgrupados)
{
    auto w = Ventana();
    w->FechaLibramiento->SetText("05/03/2025");
    w->LugarLibramiento->SetText("Bilbao");
    w->pbListarClick();
    ASSERT_EQ(Numeros(*w), QList<int>({10, 14, 900000}));
    EXPECT_EQ(w->ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    const QVariantMap r = w->Recibos()[0];
    // Compared in lower case, since the receipt carries the words in capitals, as the search in
    // the PDF text further down shows.
    EXPECT_EQ(r.value("ImporteLetras").toString().toLower(),
              "mil doscientos treinta y cuatro euros con cincuenta y seis cents");
    EXPECT_EQ(r.value("FechaVencimiento").toString(), "15 de Mayo de 2024");
    EXPECT_EQ(r.value("FechaLibramiento").toString(), "5 de Marzo de 2025");
    EXPECT_EQ(r.value("DiaLibramiento").toInt(), 5);
    EXPECT_EQ(r.value("AnoLibramiento").toInt(), 2025);
    EXPECT_EQ(r.value("LugarLibramiento").toString(), "Bilbao");
    EXPECT_EQ(r.value("NombreCliente").toString(), "Cliente Pagador");
    // Every line ends in CR LF. The third holds a lone space, as the address row was given only a
    // name and a street.
    EXPECT_EQ(r.value("Membrete").toString(), "Cliente Pagador\r\nCalle Pago\r\n \r\n");
    EXPECT_EQ(r.value("NombreEntidad").toString(), "Caja Uno");
    EXPECT_EQ(r.value("PoblacionSucursal").toString(), "Bilbao");
    EXPECT_EQ(r.value("AbreviaturaMoneda").toString(), "EUR");
    // Receipt 2 is bill 900000. Its entry for bill 13 gives exercise/number/order, invoice date
    // and amount, and the closing comma and space remain even after the last entry; the list form
    // adds a line break to each.
    EXPECT_EQ(w->Recibos()[2].value("EfectosAgrupados").toString(), "2024/13/1 (F.Fra.01/03/2024 Importe: 500,00), ");
    EXPECT_EQ(w->Recibos()[2].value("ListaEfectosAgrupados").toString(),
              "2024/13/1 (F.Fra.01/03/2024 Importe: 500,00), \r\n");
    const QString texto = Texto();
    for (const char* s : {"RECIBO", "15 de Mayo de 2024", "5 de Marzo de 2025", "EUROS CON CINCUENTA Y SEIS",
                          "Cliente Pagador", "2024/13/1 (F.Fra.01/03/2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(texto);
    // The date of the invoice as date of issue: each receipt its own.
    auto f = Ventana();
    // This text stands in place of a date and makes the listing use the invoice's own, 1 March
    // 2024 for bill 10.
    f->FechaLibramiento->SetText("Fecha Factura");
    f->pbListarClick();
    ASSERT_FALSE(f->Recibos().isEmpty());
    EXPECT_EQ(f->Recibos()[0].value("FechaLibramiento").toString(), "1 de Marzo de 2024");
}

// Words of whole amounts and of cents as Python's num2words (lang "es") writes them.
TEST_P(ListadoRecibos, ImporteEnLetrasComoNum2words)
{
    // Amounts without cents end at the word "euros". The number is not shortened before it: 21
    // gives "veintiuno euros".
    const struct { double importe; const char* esperado; } casos[] = {
        {1234.56, "mil doscientos treinta y cuatro euros con cincuenta y seis cents"},
        {21, "veintiuno euros"},
        {500.15, "quinientos euros con quince cents"},
        {2001.71, "dos mil uno euros con setenta y uno cents"},
        {999999, "novecientos noventa y nueve mil novecientos noventa y nueve euros"}};
    for (const auto& c : casos)
        EXPECT_EQ(ModuloDatos->ImporteEnLetrasConMoneda(c.importe, 1).toLower(), QString::fromUtf8(c.esperado));
}

TEST_P(ListadoRecibos, ElMismoTextoEnCualquierIdioma)
{
    QStringList textos;
    for (const QLocale& idioma : {QLocale(QLocale::C), QLocale(QLocale::Spanish, QLocale::Spain),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // A default-constructed QLocale is a copy of the current default, kept to be put back
        // before the next round. The window is both built and run under the changed locale, so
        // dates typed, parsed and printed are all covered.
        const QLocale antes;
        QLocale::setDefault(idioma);
        auto w = Ventana();
        w->FechaLibramiento->SetText("05/03/2025");
        w->pbListarClick();
        QLocale::setDefault(antes);
        textos << Texto();
    }
    // The content of the first text is checked before the others are compared with it; otherwise
    // three empty texts would pass as equal.
    EXPECT_TRUE(textos[0].contains("15 de Mayo de 2024")) << qPrintable(textos[0]);
    EXPECT_TRUE(textos[0].contains("1234,56") || textos[0].contains("1.234,56")) << qPrintable(textos[0]);
    EXPECT_EQ(textos[1], textos[0]);
    EXPECT_EQ(textos[2], textos[0]);
}

TEST_P(ListadoRecibos, EscImprimeLoReunidoYUnListadoALaVez)
{
    auto w = Ventana();
    int leidos = 0;
    // The hook runs before each bill is taken. It raises the flag on its second call, so that bill
    // is no longer gathered and only 10 is printed.
    w->AntesDeCadaEfecto = [&leidos] {
        if (++leidos == 2)
            EscapePulsado = true;
    };
    w->pbListarClick();
    EXPECT_EQ(Numeros(*w), QList<int>({10}));
    EXPECT_EQ(w->ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    EXPECT_TRUE(Texto().contains("1234") || Texto().contains("1.234")) << qPrintable(Texto());
    // The flag is global, so it is lowered by hand before anything else runs.
    EscapePulsado = false;
    // While a listing runs another click does nothing.
    auto otra = Ventana();
    // Set by hand to stand for a listing in progress; the click must return before printing, which
    // leaves the result at its initial -1.
    otra->Listando = true;
    otra->pbListarClick();
    EXPECT_EQ(otra->ResultadoImpresion, -1);
}

TEST_P(ListadoRecibos, ComprobacionesDeLaSeleccion)
{
    // Each case spoils a fresh window and gives the exact messages in order. 31/02/2025 and
    // 1/13/2024 are shaped like dates but do not exist in the calendar. In the last case the
    // account is free text, which raises no message and does not stop the listing.
    const struct {
        std::function<void(TfEFECLREC&)> preparar;
        QStringList avisos;
    } casos[] = {
        {[](TfEFECLREC& w) { w.FechaLibramiento->SetText("31/02/2025"); },
         {"¡La fecha de Fecha Libramiento es incorrecta! Repita por favor."}},
        {[](TfEFECLREC& w) { w.HastaOrden->SetText("x"); }, {"¡El valor de Hasta Orden es incorrecto! Repita por favor."}},
        {[](TfEFECLREC& w) { w.DesdeVencimiento->SetText("1/13/2024"); },
         {"¡La fecha de Desde Vencimiento es incorrecta! Repita por favor."}},
        {[](TfEFECLREC& w) { w.HastaNumeroRemesa->SetText("z"); },
         {"¡El valor de Hasta Numero Remesa es incorrecto! Repita por favor."}},
        // No format: told, and the other checks still run.
        {[](TfEFECLREC& w) {
             w.EditFormatoImpreso->SetItemIndex(-1);
             w.DesdeEfecto->SetText("");
         },
         {"¡Debe definir el Formato del Impreso", "¡El valor de Desde Efecto es incorrecto! Repita por favor."}},
        {[](TfEFECLREC& w) { w.DesdeCuenta->SetText("4300 sin comprobar"); }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.avisos.join('|')));
        auto w = Ventana();
        c.preparar(*w);
        // Cleared after the window is prepared, so only messages from the click are counted.
        sink.Clear();
        w->pbListarClick();
        QStringList avisos;
        for (const auto& e : sink.Shown())
            avisos << e.text;
        EXPECT_EQ(avisos, c.avisos);
        // Ties both facts together: nothing is printed exactly when some message was expected.
        EXPECT_EQ(w->ResultadoImpresion == -1, !c.avisos.isEmpty());
    }
}

TEST_P(ListadoRecibos, RegistradaParaElMenu)
{
    RegistrarVentanasContabilidad();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfEFECLREC"));
}

} // namespace

INSTANTIATE_FOR_ENGINES(ListadoRecibos);
