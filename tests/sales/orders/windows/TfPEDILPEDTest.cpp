// The customer order listing and the follow-up by article on both engines, driven through their
// widgets: opening by class name with their initial values, the checks in their order, a real
// PDF of each listing checked with qpdf and read back with pdftotext (group labels, sums and the
// final total in order, the restrictions of the selection window, the print date and its
// suppression), the title of a run without delivery dates, "No existen datos para listar", and
// the page breaks per order and per customer.
#include "platform/base/Reloj.h"
#include "sales/orders/PedidosFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDILPED.h"
#include "sales/orders/windows/TfPEDISPAR.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include "core/dialogs/ListadoBandas.h"
#include "core/dialogs/TfGENEPREV.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/report/DestinosInforme.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// Fixture with three pending orders of one line each, all for article A at price 10. The expected
// sums come straight from these figures: 2, 3 and 4 units make 9, and 20, 30 and 40 in amounts
// make 90. Changing a quantity, a price or a customer in SetUp means going through the totals in
// nearly all the PDF tests.
class ListadoPedidosVentanaTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        PedidosTest::SetUp();
        // Ends this SetUp too when the base one skipped or failed; TearDown still runs afterwards
        // and has to cope with what was never created.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        for (const char* t : {"TRANSPRT", "RESPCTA", "ORDEN", "LPEDIDOC"})
            Tabla(QString::fromLatin1(t));
        // Taken once from the program's clock and used both for the stored dates and for the
        // expected texts, so the two agree in whatever year the test runs.
        anio = Reloj::Hoy().year();
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente Uno'), (2, 'Cliente Dos')");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (3, 'Camiones')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tornillo')");
        // Orders 101 and 102 of customer 1, 103 of customer 2: 2 + 3 + 4 units, due on the first day of
        // the year (late whenever the test runs).
        Pedido(101, 1, {2});
        Pedido(102, 1, {3});
        Pedido(103, 2, {4});
        // Only order 101 has a carrier and a forwarder, so the line that names them in the listing
        // by order can come from no other.
        Ejecutar("UPDATE PEDIDO SET CodigoTransporte = 3, CodigoReexpedidor = 3, Reexpedidor = 'Reexpide SA' "
                 "WHERE NumeroRegistro = 101");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        // Gives the page heading a fixed company name to look for. The function is set on the
        // shared module and is taken off again in TearDown.
        modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("TARVELO PRUEBAS, S.L."); };
        // Kept before a test can change it, since one of them switches the print date off for the
        // whole program.
        fechaHoraAnterior = ConfiguracionInicio().DesactivarFechaHoraEnListados;
    }
    void TearDown() override
    {
        // The module may be missing if the base SetUp did not finish.
        if (modulo)
            modulo->ProveedorNombreEmpresaActiva = nullptr;
        ConfiguracionInicio().DesactivarFechaHoraEnListados = fechaHoraAnterior;
        // Destroyed before the base TearDown, because it works on the session's database.
        almacen.reset();
        PedidosTest::TearDown();
    }
    void Pedido(int numero, int cliente, const QList<double>& cantidades)
    {
        const QDateTime fecha(QDate(anio, 3, 1), QTime(0, 0));
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, SuPedido, Estado) "
                 "VALUES (?, ?, ?, 1, 1, ?, 'Pendiente')",
                 {numero, fecha, cliente, QString("SU-%1").arg(numero)});
        for (int i = 0; i < cantidades.size(); ++i)
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, "
                     "Cantidad, Precio, Importe, Estado, FechaEntrega) VALUES (?, ?, ?, ?, 'A', 'Tornillo', ?, 10, ?, "
                     "'Pendiente', ?)",
                     {numero, i + 1, fecha, cliente, cantidades[i], cantidades[i] * 10,
                      QDateTime(QDate(anio, 1, 1), QTime(0, 0))});
    }
    // Checks the PDF's structure and returns its text. The check is an EXPECT, so a damaged file
    // is reported and the caller still gets whatever text could be read.
    QString Texto(const QString& pdf)
    {
        EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    // Whether the texts appear in this order.
    static bool EnOrden(const QString& texto, const QStringList& partes)
    {
        // Each search starts where the previous match ended. A repeated label therefore needs a
        // new occurrence: "Total Registro :" given twice asks for two of them, not the same one
        // found twice.
        qsizetype desde = 0;
        for (const QString& p : partes) {
            desde = texto.indexOf(p, desde);
            if (desde < 0)
                return false;
            // Moves past the whole match; stopping at its first character would let the next equal
            // text match the same place.
            desde += p.size();
        }
        return true;
    }
    // Texts of the messages shown, in the order they came. The sink gathers them until it is
    // cleared, so tests that compare the whole list clear it just before the run.
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }
    std::unique_ptr<TMDAlmacen> almacen;
    // GoogleTest builds a new fixture object for each test, so each one has its own folder and
    // file names need to be unique only within a test.
    TTempFolder carpeta;
    int anio = 0;
    QString fechaHoraAnterior;
};

TEST_P(ListadoPedidosVentanaTest, AbrenPorSuNombreConSusValoresIniciales)
{
    RegistrarVentanasPedidos();
    // The window is created from its class name alone, with no module passed to it, so the
    // warehouse module is offered through the registry first.
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfPEDILPED"));
    // The form stays owned by the unique_ptr; this is only a typed view of it, null if the
    // registry made a window of another class.
    auto* w = qobject_cast<TfPEDILPED*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Listado de Pedidos de Cliente");
    EXPECT_EQ(w->objectName(), "fPEDILPED");
    // Compared as one list so that a failure shows all the values together. The lower delivery
    // date starts empty, while the upper article limit is thirty letters z, to sort after the
    // ordinary codes.
    EXPECT_EQ(QStringList({w->DesdeRegistro->Text(), w->HastaRegistro->Text(), w->DesdeFechaRegistro->Text(),
                           w->HastaFechaRegistro->Text(), w->DesdeFechaEntrega->Text(), w->HastaFechaEntrega->Text(),
                           w->HastaCodigoAgente->Text(), w->HastaArticulo->Text()}),
              QStringList({"0", "999999999", QString("01/01/%1").arg(anio), QString("31/12/%1").arg(anio), "",
                           QString("31/12/%1").arg(anio), "9999", QString(30, 'z')}));
    EXPECT_TRUE(w->PorRegistro->isChecked());
    EXPECT_TRUE(w->SinValorar->isChecked());
    // Only orders still to be served are listed by default: planned and pending ones are ticked,
    // finished and cancelled ones are not.
    EXPECT_TRUE(w->Previstos->Checked() && w->Pendientes->Checked());
    EXPECT_FALSE(w->Terminados->Checked() || w->Anulados->Checked() || w->SepararEnPaginas->Checked());
    EXPECT_TRUE(w->VisualizacionPrevia->Checked());
    std::unique_ptr<TForm> g(TRegistroClases::Instance().CrearVentana("TfPEDISPAR"));
    auto* s = qobject_cast<TfPEDISPAR*>(g.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Caption(), "Listado de Pedidos de Cliente por Artículo");
    EXPECT_EQ(s->objectName(), "fPEDISPAR");
    EXPECT_EQ(QStringList({s->DesdeFechaEntrega->Text(), s->HastaFechaEntrega->Text(), s->HastaCliente->Text()}),
              QStringList({"", QString("31/12/%1").arg(anio), "999999999"}));
    EXPECT_FALSE(s->ListarPrevistos->Checked() || s->ListarTerminados->Checked() || s->ListarAnulados->Checked());
    // Both settings belong to the whole program and would outlive the test. The registry in
    // particular would keep the address of a module that TearDown is about to destroy.
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    TMDPedidos::ListadoConfirmacionPDF() = nullptr;
}

TEST_P(ListadoPedidosVentanaTest, ComprobacionesEnSuOrden)
{
    // Each case spoils a freshly built window and gives the one message expected. A date can be
    // refused for two reasons: 1/1/1890 exists but is too early, and 32/13/2026 is no date at all.
    // The last case shows that a lower delivery date holding just a blank counts as empty and is
    // accepted.
    const struct
    {
        std::function<void(TfPEDILPED&)> preparar;
        QString aviso; // empty: the run lists
    } casos[] = {
        {[](TfPEDILPED& w) { w.DesdeRegistro->SetText("x"); }, "¡El valor de Desde Registro es incorrecto! Repita por favor."},
        {[](TfPEDILPED& w) {
             // Two fields are wrong at once. Only the account manager's message may appear, which
             // proves that this check comes before the one on the dates and that the first error
             // ends the checks.
             w.HastaCodigoResponsableCuenta->SetText("");
             w.DesdeFechaRegistro->SetText("1/1/1890");
         },
         "¡El valor de Hasta Responsable de Cuenta es incorrecto! Repita por favor."},
        {[](TfPEDILPED& w) { w.DesdeFechaRegistro->SetText("1/1/1890"); },
         "¡La fecha de Desde Fecha Registro es incorrecta! Repita por favor."},
        {[](TfPEDILPED& w) { w.HastaFechaEntrega->SetText("32/13/2026"); },
         "¡La fecha de Hasta Fecha Entrega es incorrecta! Repita por favor."},
        {[](TfPEDILPED& w) { w.DesdeFechaEntrega->SetText(" "); }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.aviso));
        TfPEDILPED w(nullptr, almacen.get());
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("c.pdf");
        c.preparar(w);
        // Drops the messages of the previous case, as the next comparison takes in the whole list.
        sink.Clear();
        w.pbListarClick();
        EXPECT_EQ(Avisos(), c.aviso.isEmpty() ? QStringList() : QStringList({c.aviso}));
        // Lines are listed exactly when no message is expected, so a refused run must not have
        // loaded anything.
        EXPECT_EQ(w.LineasListadas.isEmpty(), !c.aviso.isEmpty());
        // The busy mark has to be down again after a refusal as well as after a full run.
        EXPECT_FALSE(w.Listando);
    }
}

TEST_P(ListadoPedidosVentanaTest, PdfPorRegistroConGruposTotalesYRestricciones)
{
    Ejecutar("UPDATE PARAGENE SET ListarRestricciones = 'SI'");
    // Writing to the table is not enough: the module has to take up the new general parameters, as
    // it does after they are saved.
    modulo->ParamGeneralesAfterPost();
    QImage logo(80, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(carpeta.File("logo.png")));
    // The logo path is global. It is put back straight after the run, before the first assertion
    // that could leave the test early.
    const QString logoAnterior = LogotipoEmpresaActiva;
    LogotipoEmpresaActiva = carpeta.File("logo.png");
    TfPEDILPED w(nullptr, almacen.get());
    const QString pdf = carpeta.File("registro.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    LogotipoEmpresaActiva = logoAnterior;
    ASSERT_EQ(w.LineasListadas.size(), 3);
    EXPECT_EQ(w.PaginasPDF, 1);
    // The company logo is the page's one picture.
    const QStringList imagenes =
        QString::fromUtf8(EjecutarHerramienta("pdfimages", {"-list", pdf}).Salida).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(imagenes.size(), 3) << qPrintable(imagenes.join('\n')); // two title lines and the logo
    // With no lower delivery date the title says "Inicio" in its place.
    EXPECT_EQ(w.TituloListado, QString("Listado de Pedidos de Cliente por Registro (Inicio - 31/12/%1)").arg(anio));
    const QString texto = Texto(pdf);
    // The listing is not valued by default, so the sums are units: 2, 3 and 4 by order and 9 at
    // the end. The restrictions come before the column headings, and the print date comes after
    // the final total.
    EXPECT_TRUE(EnOrden(texto, {"Listado de Pedidos", "TARVELO PRUEBAS, S.L.", "RESTRICCIONES Y OPCIONES DEL LISTADO",
                                "Desde Registro: 0", "Cantidad", "Núm.Registro:", "101, su Pedido: SU-101",
                                "Transporte: 3 - Camiones, Reexpedidor: 3 - Reexpide SA", "Total Registro :", "2",
                                "Núm.Registro:", "102", "Total Registro :", "3", "Núm.Registro:", "103",
                                "Total Registro :", "4", "Total Listado :", "9", "Impreso el"}))
        << qPrintable(texto);
    // The options come out one after another with nothing between "Pendientes" and "Sin valorar",
    // so the unticked states are left out.
    EXPECT_TRUE(w.RestriccionesListado.contains("Por Nº Registro, Previstos, Pendientes, Sin valorar"))
        << qPrintable(w.RestriccionesListado);
    // The whole of it is printed, however many lines it takes.
    EXPECT_TRUE(texto.simplified().contains("Previstos, Pendientes, Sin valorar,")) << qPrintable(texto);
    // The preview box is ticked in this window, yet it says how the listing is shown and not what
    // it selects, so it must not be named.
    EXPECT_FALSE(w.RestriccionesListado.contains("Visualización"));
    EXPECT_FALSE(w.RestriccionesListado.contains("Edit"));
}

TEST_P(ListadoPedidosVentanaTest, PdfValoradoPorClienteSinFechaDeImpresion)
{
    // Program-wide setting; TearDown restores the value kept in SetUp.
    ConfiguracionInicio().DesactivarFechaHoraEnListados = "SI";
    TfPEDILPED w(nullptr, almacen.get());
    w.PorCliente->setChecked(true);
    // Valuing the listing turns the sums into amounts: 20 + 30 = 50 for customer 1, 40 for
    // customer 2 and 90 in all.
    w.EnMonedaOriginal->setChecked(true);
    const QString pdf = carpeta.File("cliente.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    const QString texto = Texto(pdf);
    EXPECT_TRUE(EnOrden(texto, {"Listado de Pedidos por Cliente", "CLIENTE:", "1 - Cliente Uno", "Núm.Registro:",
                                "101, su Pedido: SU-101, de Fecha:", "Total Registro :", "Total Registro :",
                                "Total Cliente :", "50", "CLIENTE:", "2 - Cliente Dos", "Total Cliente :", "40",
                                "Total Listado :", "90"}))
        << qPrintable(texto);
    // Order 101 does have a carrier, but the classification by customer does not print it.
    EXPECT_FALSE(texto.contains("Transporte:"));
    EXPECT_FALSE(texto.contains("Impreso el"));
    // This test leaves the parameter for printing restrictions alone, so their block must be
    // missing.
    EXPECT_FALSE(texto.contains("RESTRICCIONES"));
}

TEST_P(ListadoPedidosVentanaTest, SinFechasDeEntregaNiDatos)
{
    TfPEDILPED w(nullptr, almacen.get());
    // With both delivery limits empty only lines without a delivery date qualify. All three lines
    // have one, so the first run finds nothing.
    w.HastaFechaEntrega->SetText("");
    const QString pdf = carpeta.File("vacio.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    sink.Clear();
    w.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"No existen datos para listar"}));
    EXPECT_TRUE(w.LineasListadas.isEmpty());
    // A run without data must not leave an empty PDF behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Only the lines without a delivery date, under a title that says so.
    Ejecutar("UPDATE LPEDIDO SET FechaEntrega = NULL WHERE NumeroRegistro = 102");
    // The same window is used again, so a run that found nothing must leave it ready for another.
    w.pbListarClick();
    ASSERT_EQ(w.LineasListadas.size(), 1);
    EXPECT_EQ(w.LineasListadas[0].NumeroRegistro, 102);
    // The two empty limits are written differently: the lower one as "Inicio" and the upper one as
    // 30/12/1899.
    EXPECT_TRUE(w.TituloListado.endsWith(" (Inicio - 30/12/1899)")) << qPrintable(w.TituloListado);
}

TEST_P(ListadoPedidosVentanaTest, SepararEnPaginasPorPedidoOPorCliente)
{
    // Separated by order, the three orders take 3 pages; separated by customer, the two customers
    // take 2. By agent a single page is expected even with the box ticked, as the orders here have
    // been given no agent.
    const struct
    {
        const char* boton;
        bool separar;
        int paginas;
    } casos[] = {{"PorRegistro", false, 1}, {"PorRegistro", true, 3}, {"PorCliente", true, 2}, {"PorAgente", true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.boton) + (c.separar ? " separado" : ""));
        TfPEDILPED w(nullptr, almacen.get());
        // The name must match the button's object name exactly: findChild returns null for an
        // unknown one and the call on it would crash the test.
        w.findChild<QRadioButton*>(c.boton)->setChecked(true);
        w.SepararEnPaginas->SetChecked(c.separar);
        // The flag goes into the name so that the two runs by order do not write to the same file.
        const QString pdf = carpeta.File(QString("%1%2.pdf").arg(c.boton).arg(c.separar));
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.pbListarClick();
        EXPECT_EQ(w.PaginasPDF, c.paginas);
        EXPECT_TRUE(Texto(pdf).contains("Total Listado :"));
    }
}

TEST_P(ListadoPedidosVentanaTest, PdfDelSeguimientoPorArticulo)
{
    // Delivery note 500 of 15 March serves one unit of order 101. The article's totals must then
    // read 9 ordered, 1 served and 9 - 1 = 8 left, and the note appears beside the order as the
    // latest one.
    Albaran(500, 1, QString("%1-03-15").arg(anio));
    Envio(500, 1, 101, 1, 1);
    TfPEDISPAR w(nullptr, almacen.get());
    const QString pdf = carpeta.File("articulo.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.LineasListadas.size(), 3);
    // Here an empty lower date leaves only the dash in the title, without the "Inicio" of the
    // other listing.
    EXPECT_EQ(w.TituloListado, QString("Seguimiento de Pedidos de Cliente por Artículo (- 31/12/%1)").arg(anio));
    const QString texto = Texto(pdf);
    EXPECT_TRUE(EnOrden(texto, {"Seguimiento de Pedidos de Cliente por Artículo", "Ultimo Albarán", "Artículo:",
                                "A - Tornillo", "1 Cliente Uno", "101/1", "SU-101/", QString("500 de 15/03/%1").arg(anio),
                                "Total Artículo :", "9", "1", "8", "Total Listado :", "9"}))
        << qPrintable(texto);
}

TEST_P(ListadoPedidosVentanaTest, CadaClasificacionConSusGruposYTitulos)
{
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (4, 'Agente Cuatro')");
    Ejecutar("INSERT INTO RESPCTA (Codigo, Nombre) VALUES (5, 'Responsable Cinco')");
    // All the orders get the same agent and account manager, so each of those two classifications
    // makes a single group, with a code and a name to print in its heading.
    Ejecutar("UPDATE PEDIDO SET CodigoAgente = 4, CodigoResponsableCuenta = 5");
    // One case per classification, with the texts that tell it apart. By article and by delivery
    // date the three lines fall into one group, as they share both, so the group's sum is already
    // the 9 of the whole listing.
    const struct
    {
        const char* boton;
        QStringList textos; // in this order in the PDF
    } casos[] = {
        {"PorRegistro",
         {"Listado de Pedidos de Cliente por Registro", "F.Entrega", "Artículo", "N.Oferta", "Núm.Registro:", "Total Registro :", "Total Listado :"}},
        {"PorCliente",
         {"Listado de Pedidos por Cliente", "CLIENTE:", "Núm.Registro:", "Total Registro :", "Total Cliente :"}},
        {"PorAgente",
         {"por Agente", "AGENTE:", "4 - Agente Cuatro", "Núm.Registro:", "Cliente Uno, Transporte:", "Total Registro :",
          "Total Agente :", "Total Listado :"}},
        {"PorResponsableCuenta",
         {"por Responsable de Cuenta", "RESP.:", "5 - Responsable Cinco", "Núm.Registro:", "Total Registro :",
          "Total Responsable :"}},
        {"PorArticulo",
         {"Listado de Pedidos de Cliente por Artículo", "N.Registro/Lín", "Datos Pedido", "Cliente", "Artículo:", "A - Tornillo, Stock:", "101/1",
          "F.Entrega: 01/01/", "S.Ped/Lín: SU-101/", "Total Artículo :", "9", "Total Listado :"}},
        {"PorFechaEntrega",
         {"por F.Entrega", "N.Registro/Lín", "Artículo", "Cliente", "Fecha Entrega:", QString("01/01/%1").arg(anio),
          "101/1", "A - Tornillo, S.Ped/Lín: SU-101/", "Total Fecha :", "9", "Total Listado :"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        TfPEDILPED w(nullptr, almacen.get());
        w.findChild<QRadioButton*>(c.boton)->setChecked(true);
        const QString pdf = carpeta.File(QString("%1.pdf").arg(c.boton));
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.pbListarClick();
        // The classification changes the groups and their order but must not lose or repeat a
        // line.
        EXPECT_EQ(w.LineasListadas.size(), 3);
        const QString texto = Texto(pdf);
        EXPECT_TRUE(EnOrden(texto, c.textos)) << qPrintable(texto);
    }
}

TEST_P(ListadoPedidosVentanaTest, SeguimientoConVersionesEnLaCabeceraDelGrupo)
{
    Ejecutar("UPDATE PARAALMA SET ControlVersion = 'SI'");
    // The warehouse module was built in SetUp, before the change, so it has to read its parameters
    // again for version control to take effect.
    almacen->RefrescarParametros();
    // Splits article A into two groups with the same heading: orders 101 and 103 without a
    // version, 2 + 4 = 6 units, and order 102 under V2 with 3. The final total is still 9.
    Ejecutar("UPDATE LPEDIDO SET Version = 'V2' WHERE NumeroRegistro = 102");
    TfPEDISPAR w(nullptr, almacen.get());
    const QString pdf = carpeta.File("versiones.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    const QString texto = Texto(pdf);
    EXPECT_TRUE(texto.contains(" Pendiente")) << qPrintable(texto);
    EXPECT_TRUE(EnOrden(texto, {"Artículo:", "A - Tornillo", "Version :", "101/1", "103/1", "Total Artículo :", "6",
                                "Artículo:", "A - Tornillo", "Version : V2", "102/1", "Total Artículo :", "3",
                                "Total Listado :", "9"}))
        << qPrintable(texto);
}

TEST_P(ListadoPedidosVentanaTest, VistaPreviaOImpresora)
{
    // On screen: the common preview shows the report until the user leaves it. The preview makes
    // its pages letting events run: "Salir" is pressed once they are made, as a user would.
    QString visto;
    // The click on the list button does not come back while the preview is open, so the closing
    // has to come from a timer that fires inside it.
    QTimer cierre;
    cierre.setInterval(20);
    QObject::connect(&cierre, &QTimer::timeout, [&visto, &cierre] {
        // Ticks that come too early find no visible, finished preview and do nothing; the next one
        // tries again.
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfGENEPREV*>(v);
                p && p->isVisible() && p->SituacionImpresion == "Finalizada") {
                // The title is copied before the exit button is pressed, while the preview and its
                // report are still there.
                visto = p->QuickReport ? p->QuickReport->Titulo : QString();
                // Stopped before the click, so that no later tick presses the button again.
                cierre.stop();
                p->pbSalir->click();
            }
    });
    // It has to be running before the listing starts; afterwards would be too late.
    cierre.start();
    TfPEDILPED w(nullptr, almacen.get());
    w.pbListarClick();
    EXPECT_TRUE(visto.startsWith("Listado de Pedidos de Cliente por Registro")) << qPrintable(visto);
    EXPECT_EQ(w.LineasListadas.size(), 3);
    EXPECT_FALSE(w.Listando);
    // On paper, without the printer dialog when the company asks for none.
    Ejecutar("UPDATE PARAGENE SET SolicitarDialogoImpresora = 'NO'");
    modulo->ParamGeneralesAfterPost();
    int paginas = 0;
    QString impreso;
    // Takes the printer's place: it keeps the title, lays the report out to count its pages and
    // answers true, as if it had been printed. It holds references to local variables, so it is
    // removed right after the run and must not outlive this test.
    modulo->ImprimirInformeEn = [&](TInforme& informe, const QString&) {
        impreso = informe.Titulo;
        paginas = int(EjecutarInforme::Documento(informe).Paginas.size());
        return true;
    };
    TfPEDISPAR s(nullptr, almacen.get());
    s.VisualizacionPrevia->SetChecked(false);
    s.pbListarClick();
    modulo->ImprimirInformeEn = nullptr;
    EXPECT_TRUE(impreso.startsWith("Seguimiento de Pedidos de Cliente por Artículo")) << qPrintable(impreso);
    EXPECT_EQ(paginas, 1);
}

TEST_P(ListadoPedidosVentanaTest, RestriccionesSoloConElParametroYNoDelListadoProgramable)
{
    TfPEDILPED w(nullptr, almacen.get());
    TOpcionesListadoBandas o;
    o.VentanaSeleccion = &w;
    // A new listing object is made for each question, so the answer follows the parameter as it
    // stands at that moment.
    EXPECT_TRUE(TListadoBandas(o).Restricciones().isEmpty());
    Ejecutar("UPDATE PARAGENE SET ListarRestricciones = 'SI'");
    modulo->ParamGeneralesAfterPost();
    // Each restriction is written as label, colon and value, followed by a comma, beginning with
    // the order numbers.
    EXPECT_TRUE(TListadoBandas(o).Restricciones().startsWith("Desde Registro: 0, Hasta Registro: 999999999, "))
        << qPrintable(TListadoBandas(o).Restricciones());
    // The programmable listing describes its own selection.
    QWidget programable;
    // A bare widget with this object name stands for the programmable listing's window. The
    // parameter is still 'SI' here, so it is not what leaves the text empty.
    programable.setObjectName("fGENECPRO");
    o.VentanaSeleccion = &programable;
    EXPECT_TRUE(TListadoBandas(o).Restricciones().isEmpty());
}

INSTANTIATE_FOR_ENGINES(ListadoPedidosVentanaTest);
