// The customer quote listing and the visits to make on both engines, driven through their
// widgets: opening by class name with their initial values and the denial reasons, the checks in
// their order, real PDFs checked with qpdf and read back with pdftotext (group labels, totals,
// both breakdowns with a reason holding " - ", 150 reasons over several pages, the visits with
// their count), the titles and "No existen datos para listar".
#include "platform/base/Reloj.h"
#include "sales/orders/PedidosFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLILOFE.h"
#include "sales/quotes/windows/TfOCLILVRE.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>

// The seed is small enough to work out every expected figure by hand: three customers due for a
// visit today, the third without an agent, and quote 301 with four lines at price 10.
class ListadosOfertasVentanaTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        for (const char* t : {"OFERTA", "LOFERTA", "MOTDENOF", "VISITA", "RESPCTA"})
            Tabla(QString::fromLatin1(t));
        // The clock is read once, so the seeded dates and the expected texts of a test refer to
        // the same day and year.
        hoy = Reloj::Hoy();
        anio = hoy.year();
        // Customer 2 has a blank postcode and phone, to show how an address prints with parts
        // missing; customer 3 has a NULL agent, which keeps it out of the visits.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Direccion, CodigoPostal, Poblacion, Provincia, Telefono, "
                 "CodigoAgente, FechaProximaVisita) VALUES (1, 'Cliente Uno', 'Calle Uno', '08001', 'Pueblo', "
                 "'Provincia', '555 11', 1, ?), (2, 'Cliente Dos', 'Calle Dos', '', 'Villa', 'Provincia', '', 1, ?), "
                 "(3, 'Cliente Tres', 'Calle Tres', '', '', '', '', NULL, ?)",
                 {QDateTime(hoy, QTime(0, 0)), QDateTime(hoy, QTime(0, 0)), QDateTime(hoy, QTime(0, 0))});
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente Uno')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tornillo')");
        Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (1, 'Precio'), (2, 'Plazo - entrega')");
        // The first of March falls inside the windows' initial range, 1 January to 31 December of
        // the current year, whatever day the tests run.
        const QDateTime fecha(QDate(anio, 3, 1), QTime(0, 0));
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, FechaSolicitud, CodigoCliente, CodigoAgente, "
                 "CodigoMoneda, Cambio, Nombre, SuReferencia, EstadoGlobal) VALUES (301, ?, ?, 1, 1, 1, 1, "
                 "'Cliente Uno', 'REF-301', 'Ofertada')",
                 {fecha, fecha});
        // The amounts are 20, 30, 40 and 50, ten times the quantity. Motive 0 matches no row of
        // MOTDENOF and marks the lines not denied. The denied lines carry motives 2 and 1 in that
        // order, so a breakdown sorted by code comes out in a different order from the lines.
        const struct
        {
            int linea;
            const char* estado;
            double cantidad;
            int motivo;
        } lineas[] = {{1, "Ofertada", 2, 0}, {2, "Solicitada", 3, 0}, {3, "Denegada", 4, 2}, {4, "Denegada", 5, 1}};
        for (const auto& l : lineas)
            Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, FechaOferta, CodigoCliente, CodigoArticulo, "
                     "Descripcion, Cantidad, Precio, Importe, Estado, CodigoMotivoDenegacion, FechaEntrega) VALUES "
                     "(301, ?, ?, 1, 'A', 'Tornillo', ?, 10, ?, ?, ?, ?)",
                     {l.linea, fecha, l.cantidad, l.cantidad * 10, QString(l.estado), l.motivo, fecha});
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("TARVELO PRUEBAS, S.L."); };
    }
    void TearDown() override
    {
        // TearDown also runs when the base SetUp stopped early, and modulo may then be null.
        if (modulo)
            modulo->ProveedorNombreEmpresaActiva = nullptr;
        almacen.reset();
        PedidosTest::TearDown();
    }
    QString Texto(const QString& pdf)
    {
        // qpdf returns a non-zero code for warnings as well as errors, so either one fails the
        // test. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
        // The layout option keeps the columns of a row side by side, which the order checks rely
        // on, and the final dash sends the text to standard output.
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    // Whether the texts appear in this order.
    static bool EnOrden(const QString& texto, const QStringList& partes)
    {
        // Each search starts where the previous match ended, so a label listed twice must be
        // printed twice. Whatever lies between two matches is skipped, and an empty list counts as
        // in order.
        qsizetype desde = 0;
        for (const QString& p : partes) {
            desde = texto.indexOf(p, desde);
            if (desde < 0)
                return false;
            desde += p.size();
        }
        return true;
    }
    // Returns the messages gathered since the last sink.Clear(), which is why the tests clear the
    // sink just before the click they check.
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }
    static QStringList Motivos(const QListWidget* lista)
    {
        QStringList m;
        // A selected entry gets a trailing asterisk, as in "1 - Precio*", so a single list
        // comparison checks both texts and selection.
        for (int i = 0; i < lista->count(); ++i)
            m << lista->item(i)->text() + (lista->item(i)->isSelected() ? "*" : "");
        return m;
    }
    std::unique_ptr<TMDAlmacen> almacen;
    TTempFolder carpeta;
    QDate hoy;
    int anio = 0;
};

TEST_P(ListadosOfertasVentanaTest, AbrenPorSuNombreConSusValoresIniciales)
{
    RegistrarVentanasOfertas();
    // CrearVentana receives only a class name, so the warehouse module is published in the
    // registry for the windows to find; the other tests hand it to the constructor.
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfOCLILOFE"));
    // The cast gives null if the registry built a window of another class, and the assertion then
    // stops the test before w is used.
    auto* w = qobject_cast<TfOCLILOFE*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Listado de Ofertas a Cliente");
    EXPECT_EQ(w->objectName(), "fOCLILOFE");
    const QString inicio = QDate(anio, 1, 1).toString("dd/MM/yyyy"), fin = QDate(anio, 12, 31).toString("dd/MM/yyyy");
    // The fields are compared as one list, so a failure shows all the initial values together.
    // Only the delivery range starts with an empty lower date; the quote and request ranges start
    // on 1 January.
    EXPECT_EQ(QStringList({w->DesdeOferta->Text(), w->HastaOferta->Text(), w->DesdeArticulo->Text(),
                           w->HastaArticulo->Text(), w->DesdeFechaOferta->Text(), w->HastaFechaOferta->Text(),
                           w->DesdeFechaEntrega->Text(), w->HastaFechaEntrega->Text(), w->DesdeFechaSolicitud->Text(),
                           w->HastaFechaSolicitud->Text(), w->HastaAgente->Text(), w->HastaResponsableCuenta->Text()}),
              QStringList({"0", "999999999", "", QString(30, 'z'), inicio, fin, "", fin, inicio, fin, "9999", "9999"}));
    EXPECT_TRUE(w->PorOferta->isChecked() && w->SinValorar->isChecked());
    EXPECT_TRUE(w->Ofertadas->Checked() && w->Solicitadas->Checked() && w->ListarDesglose->Checked());
    EXPECT_FALSE(w->Aceptadas->Checked() || w->Denegadas->Checked() || w->Sustituidas->Checked());
    // Every reason chosen; the list is open only while denied lines are asked for.
    EXPECT_EQ(Motivos(w->ListaMotivos), QStringList({"1 - Precio*", "2 - Plazo - entrega*"}));
    EXPECT_FALSE(w->ListaMotivos->isEnabled());
    w->Denegadas->SetChecked(true);
    EXPECT_TRUE(w->ListaMotivos->isEnabled());
    const auto p = w->Parametros();
    // The entry reads "2 - Plazo - entrega", so code and description must be parted at the first
    // separator; parting at the last would leave only "entrega". The size is asserted because the
    // next lines index the list.
    ASSERT_EQ(p.Motivos.size(), 2);
    EXPECT_EQ(p.Motivos[1].Codigo, 2);
    EXPECT_EQ(p.Motivos[1].Descripcion, "Plazo - entrega");

    std::unique_ptr<TForm> g(TRegistroClases::Instance().CrearVentana("TfOCLILVRE"));
    auto* v = qobject_cast<TfOCLILVRE*>(g.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Caption(), "Listado de Visitas a Realizar");
    EXPECT_EQ(v->objectName(), "fOCLILVRE");
    // Both dates start as today, which is why the visits PDF test can list without touching them.
    EXPECT_EQ(QStringList({v->DesdeCliente->Text(), v->HastaCliente->Text(), v->DesdeFecha->Text(),
                           v->HastaFecha->Text(), v->DesdeAgente->Text(), v->HastaAgente->Text()}),
              QStringList({"0", "999999999", hoy.toString("dd/MM/yyyy"), hoy.toString("dd/MM/yyyy"), "0", "9999"}));
    EXPECT_TRUE(v->VisualizacionPrevia->Checked());
    // This fixture's TearDown destroys almacen without touching the registry, so the entry is
    // emptied here; a later lookup would otherwise find a dangling pointer.
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
}

TEST_P(ListadosOfertasVentanaTest, ComprobacionesEnSuOrden)
{
    const struct
    {
        std::function<void(TfOCLILOFE&)> preparar;
        QString aviso; // empty: the run lists
    } casos[] = {
        {[](TfOCLILOFE& w) { w.DesdeOferta->SetText("x"); }, "¡El valor de Desde Oferta es incorrecto! Repita por favor."},
        {[](TfOCLILOFE& w) {
             // Two fields are wrong at once, and only the number's message is expected: this
             // listing checks its numbers before its dates.
             w.HastaResponsableCuenta->SetText("");
             w.DesdeFechaOferta->SetText("1/1/1890");
         },
         "¡El valor de Hasta Responsable de Cuenta es incorrecto! Repita por favor."},
        {[](TfOCLILOFE& w) { w.DesdeFechaOferta->SetText("1/1/1890"); },
         "¡La fecha de Desde Fecha Oferta es incorrecta! Repita por favor."},
        {[](TfOCLILOFE& w) { w.HastaFechaSolicitud->SetText("32/13/2026"); },
         "¡La fecha de Hasta Fecha Solicitud es incorrecta! Repita por favor."},
        {[](TfOCLILOFE& w) { w.DesdeFechaEntrega->SetText(" "); }, {}},
    };
    // Each case gets a window of its own, so one case's bad value cannot reach the next. The last
    // case has no message because a blank lower delivery date is accepted, and that run must list.
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.aviso));
        TfOCLILOFE w(nullptr, almacen.get());
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("c.pdf");
        c.preparar(w);
        sink.Clear();
        w.pbListarClick();
        EXPECT_EQ(Avisos(), c.aviso.isEmpty() ? QStringList() : QStringList({c.aviso}));
        // Both sides are true for a refused run and false for one that lists, so a refusal must
        // leave no lines behind.
        EXPECT_EQ(w.LineasListadas.isEmpty(), !c.aviso.isEmpty());
        // The running flag must be down again after a refusal as well as after a finished listing,
        // or it would still read as busy.
        EXPECT_FALSE(w.Listando);
    }
    TfOCLILVRE v(nullptr, almacen.get());
    v.ImpresoraIncondicional = "PDF:" + carpeta.File("v.pdf");
    // Here the date is reported although the agent is wrong too, so the visits window checks dates
    // before the agent, unlike the quote listing with its numbers first. 1/1/1890 exists in the
    // calendar and is still refused as too early.
    v.HastaFecha->SetText("1/1/1890");
    v.DesdeAgente->SetText("x");
    sink.Clear();
    v.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"¡La fecha de Hasta Fecha es incorrecta! Repita por favor."}));
    EXPECT_TRUE(v.VisitasListadas.isEmpty());
}

TEST_P(ListadosOfertasVentanaTest, PdfConAmbosDesgloses)
{
    TfOCLILOFE w(nullptr, almacen.get());
    // Quoted and requested lines are ticked from the start; adding the denied ones brings in all
    // four lines.
    w.Denegadas->SetChecked(true);
    w.EnMonedaOriginal->setChecked(true);
    const QString pdf = carpeta.File("ofertas.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.LineasListadas.size(), 4);
    EXPECT_EQ(w.PaginasPDF, 1);
    // The range in the title is the delivery range: its empty lower date prints as "Inicio" and
    // its upper date is the initial 31 December.
    EXPECT_EQ(w.TituloListado, QString("Listado de Ofertas a Cliente por NºOferta (Inicio - 31/12/%1)").arg(anio));
    const QString texto = Texto(pdf);
    EXPECT_TRUE(EnOrden(texto, {"Listado de Ofertas a Cliente", "TARVELO PRUEBAS, S.L.", "Cantidad", "Motivo",
                                "Núm.Oferta:", "301, Fecha:", "Cliente: 1 - Cliente Uno", "S/Ref: REF-301", "Tornillo",
                                "Plazo - entrega", "Total Oferta :", "14", "140", "Total Oferta :", "14", "140",
                                "Desglose por Situaciones:", "Estado", "Número", "Importe", "Solicitadas", "1", "30",
                                "Ofertadas", "1", "20", "Denegadas", "2", "90", "Desglose de Motivos de Denegación:",
                                "Motivo Denegación", "Precio", "1", "50", "Plazo - entrega", "1", "40", "Impreso el"}))
        << qPrintable(texto);
}

TEST_P(ListadosOfertasVentanaTest, CientoCincuentaMotivosEnVariasPaginas)
{
    // Codes 3 to 150 add 148 motives to the two seeded. They go in before the window is built,
    // because its list is already filled when the constructor returns.
    for (int i = 3; i <= 150; ++i)
        Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (?, ?)", {i, QString("Motivo %1").arg(i)});
    TfOCLILOFE w(nullptr, almacen.get());
    ASSERT_EQ(w.ListaMotivos->count(), 150);
    w.Denegadas->SetChecked(true);
    // With the other two states off, only the two denied lines are left to list, under motives 1
    // and 2.
    w.Solicitadas->SetChecked(false);
    w.Ofertadas->SetChecked(false);
    const QString pdf = carpeta.File("motivos.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    // The breakdown keeps every chosen motive, including the 148 that no line uses; that is what
    // makes it run over several pages.
    EXPECT_EQ(w.DesgloseListado.Motivos.size(), 150);
    EXPECT_GT(w.PaginasPDF, 1);
    const QString texto = Texto(pdf);
    // Finding the last motives and then the closing "Impreso el" shows that the breakdown was not
    // cut at a page end.
    EXPECT_TRUE(EnOrden(texto, {"Total Oferta :", "Desglose de Motivos de Denegación:", "Precio", "Motivo 3",
                                "Motivo 149", "Motivo 150", "Impreso el"}))
        << qPrintable(texto);
}

TEST_P(ListadosOfertasVentanaTest, SinDatosYTituloSinFechasDeEntrega)
{
    TfOCLILOFE w(nullptr, almacen.get());
    // With both delivery dates empty only lines without a delivery date qualify, and all the
    // seeded lines have one, so the first run finds nothing.
    w.HastaFechaEntrega->SetText("");
    const QString pdf = carpeta.File("vacio.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    sink.Clear();
    w.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"No existen datos para listar"}));
    // A run without data must not leave a file, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    Ejecutar("UPDATE LOFERTA SET FechaEntrega = NULL WHERE Linea = 1");
    w.pbListarClick();
    ASSERT_EQ(w.LineasListadas.size(), 1);
    // An empty upper date counts as day zero of the date type and prints as 30/12/1899, while the
    // empty lower one still prints as "Inicio".
    EXPECT_TRUE(w.TituloListado.endsWith(" (Inicio - 30/12/1899)")) << qPrintable(w.TituloListado);
}

TEST_P(ListadosOfertasVentanaTest, PdfDeVisitasARealizarDeHoy)
{
    TfOCLILVRE w(nullptr, almacen.get());
    const QString pdf = carpeta.File("visitas.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    // The customer without agent is not selected.
    ASSERT_EQ(w.VisitasListadas.size(), 2);
    const QString fecha = hoy.toString("dd/MM/yyyy");
    // A single arg call replaces both places marked %1, so the title carries today's date twice.
    EXPECT_EQ(w.TituloListado, QString("Listado de Visitas a Realizar (%1 - %1)").arg(fecha));
    const QString texto = Texto(pdf);
    // Customer 1's address is expected as one piece. Customer 2's is split after "Calle Dos,", so
    // the spacing left by the blank postcode is not fixed by the test. The closing 2 is the number
    // of visits.
    EXPECT_TRUE(EnOrden(texto, {"Listado de Visitas a Realizar", "Cliente", "Nombre", "Dirección", "Teléfono",
                                "Día Visita", "1", "Cliente Uno", "Calle Uno, 08001 Pueblo Provincia", "555 11", fecha,
                                "2", "Cliente Dos", "Calle Dos,", "Villa Provincia", fecha,
                                "Número Total de Visitas:", "2"}))
        << qPrintable(texto);
    // The order check cannot notice extra text, so the absence of customer 3 needs a check of its
    // own.
    EXPECT_FALSE(texto.contains("Cliente Tres"));
    // A day nobody is due.
    w.DesdeFecha->SetText(hoy.addDays(1).toString("dd/MM/yyyy"));
    w.HastaFecha->SetText(hoy.addDays(1).toString("dd/MM/yyyy"));
    // The first run used the same sink, so clearing it makes the single expected message belong to
    // the second run.
    sink.Clear();
    w.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"No existen datos para listar"}));
}

// The TEST_P bodies above run only through this instantiation, which repeats each of them for the
// database engines.
INSTANTIATE_FOR_ENGINES(ListadosOfertasVentanaTest);
