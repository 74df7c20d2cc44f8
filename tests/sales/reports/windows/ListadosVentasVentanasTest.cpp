// The sales listing and label windows on both engines, driven through their widgets: opening by
// class name with their initial values and no message, Enter to the next field, the checks in
// their order, a second "Listar" and closing refused while a preview is open, and real PDFs
// checked with qpdf and read back with pdftotext (the restrictions on page 1 only above the
// column titles, no print date with the setting, group subtotals and "Total Listado"; the
// journal and its summary one after the other, on paper behind one print dialog, the summary
// left out once cancelled; the risk totals; a page per carrier; the container statistics and
// special prices by customer; labels and transport notes through their print formats).
#include "sales/reports/ListadosVentasFixture.h"

#include "core/dialogs/TfGENEPREV.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/report/Informe.h"
#include "print/TfGENELIMP.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/RegistroListadosVentas.h"
#include "sales/reports/windows/TfFACTEAGE.h"
#include "sales/reports/windows/TfFACTECLI.h"
#include "sales/reports/windows/TfFACTECON.h"
#include "sales/reports/windows/TfFACTEFME.h"
#include "sales/reports/windows/TfFACTESEN.h"
#include "sales/reports/windows/TfFACTLAPE.h"
#include "sales/reports/windows/TfFACTLCOA.h"
#include "sales/reports/windows/TfFACTLCOE.h"
#include "sales/reports/windows/TfFACTLCOM.h"
#include "sales/reports/windows/TfFACTLDVE.h"
#include "sales/reports/windows/TfFACTLEEV.h"
#include "sales/reports/windows/TfFACTLENV.h"
#include "sales/reports/windows/TfFACTLPRE.h"
#include "sales/reports/windows/TfFACTLRIE.h"
#include "sales/reports/windows/TfFACTLTTR.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

class ListadosVentasVentanas : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        anio = Reloj::Hoy().year();
        modulo->ProveedorNombreEmpresaActiva = [] {
            return QStringLiteral("TARVELO PRUEBAS, S.L.");
        };
        fechaHoraAnterior = ConfiguracionInicio().DesactivarFechaHoraEnListados;
        Ejecutar(
            "INSERT INTO CLIENTE (Codigo, Nombre, LimiteRiesgo) VALUES (1, 'Cliente Uno', 500), "
            "(2, 'Cliente Dos', 100)");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (3, 'Camiones')");
        for (int n = 1; n <= 40; ++n) {
            Nota(n, n <= 20 ? 1 : 2, QString("%1-03-10").arg(anio));
            LineaNota(n, 1, "A", 1, 10);
            LineaNota(n, 2, "B", 2, 5);
        }
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 3 WHERE NumeroAlbaran <= 5");
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4 WHERE NumeroAlbaran > 5");
    }
    void TearDown() override
    {
        if (modulo)
            modulo->ProveedorNombreEmpresaActiva = nullptr;
        ConfiguracionInicio().DesactivarFechaHoraEnListados = fechaHoraAnterior;
        ListadoCancelado = false;
        ListadosVentasTest::TearDown();
    }
    QString Texto(const QString& pdf)
    {
        EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    static bool EnOrden(const QString& texto, const QStringList& partes)
    {
        qsizetype desde = 0;
        for (const QString& p : partes) {
            desde = texto.indexOf(p, desde);
            if (desde < 0)
                return false;
            desde += p.size();
        }
        return true;
    }
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }
    // Runs Accion once the preview a run opens is shown, then leaves it with "Salir".
    void AlAbrirseLaVista(const std::function<void()>& Accion)
    {
        auto* t = new QTimer;
        t->setInterval(0);
        QObject::connect(t, &QTimer::timeout, [t, Accion] {
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TfGENEPREV*>(v);
                    p && p->isVisible() && p->SituacionImpresion == "Finalizada") {
                    t->stop();
                    t->deleteLater();
                    Accion();
                    QTest::mouseClick(p->pbSalir, Qt::LeftButton);
                    return;
                }
        });
        t->start();
    }
    TTempFolder carpeta;
    int anio = 0;
    QString fechaHoraAnterior;
};

TEST_P(ListadosVentasVentanas, AbrenPorSuNombreSinMensajes)
{
    RegistrarListadosVentas();
    const QString dos = QString::number(anio % 100);
    const struct {
        const char* clase;
        const char* nombre;
        const char* titulo;
        QStringList fechas;
    } casos[] = {
        {"TfFACTLAPE",
         "fFACTLAPE",
         "Listado Clasificado de Albaranes",
         {"1/1/" + dos, "31/12/" + dos}},
        {"TfFACTLDVE",
         "fFACTLDVE",
         "Listado del Diario de Ventas",
         {QString("1/1/%1").arg(anio), QString("31/12/%1").arg(anio)}},
        {"TfFACTLRIE", "fFACTLRIE", "Listado de Riesgos de Clientes", {}},
        {"TfFACTLENV",
         "fFACTLENV",
         "Listado de Envíos por Transportista",
         {"1/1/" + dos, "31/12/" + dos}},
        {"TfFACTESEN", "fFACTESEN", "Estadística de Envases", {"1/1/" + dos, "31/12/" + dos}},
        {"TfFACTLEEV", "fFACTLEEV", "Listado de Etiquetas de Envase", {}},
        {"TfFACTECLI", "fFACTECLI", "Listado de Etiquetas de Clientes", {}},
        {"TfFACTEAGE", "fFACTEAGE", "Listado de Etiquetas de Agentes", {}},
        {"TfFACTLTTR",
         "fFACTLTTR",
         "Listado de Talón de Transporte",
         {"1/1/" + dos, "31/12/" + dos}},
        {"TfFACTLPRE",
         "fFACTLPRE",
         "Listado de Precios Especiales",
         {Reloj::Hoy().toString("dd/MM/yyyy")}},
        {"TfFACTECON",
         "fFACTECON",
         "Estadística de Consumo de Albaranes",
         {"1/1/" + dos, "31/12/" + dos}},
        {"TfFACTEFME",
         "fFACTEFME",
         "Estadística de Facturación Mensual",
         {QString("1/1/%1").arg(anio), QString("31/12/%1").arg(anio),
          QString("1/1/%1").arg(anio - 1), QString("31/12/%1").arg(anio - 1)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        sink.Clear();
        std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana(c.clase));
        ASSERT_NE(f, nullptr);
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->objectName(), c.nombre);
        EXPECT_EQ(f->Caption(), c.titulo);
        EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
        const auto edits = f->findChildren<TEdit*>();
        QStringList fechas;
        for (TEdit* e : edits)
            if (e->objectName().contains("Fecha"))
                fechas << e->Text();
        if (!c.fechas.isEmpty())
            EXPECT_EQ(fechas.mid(0, c.fechas.size()), c.fechas);
    }
    TfFACTLRIE r(nullptr, facturacion.get());
    EXPECT_EQ(
        QStringList({r.DesdeCliente->Text(), r.HastaCliente->Text(), r.HastaLimiteRiesgo->Text()}),
        QStringList({"0", "999999999", "999999999999"}));
    EXPECT_TRUE(r.ListarSoloClientesConRiesgoAsignado->Checked());
    TfFACTLENV e;
    EXPECT_EQ(e.TipoPortes->Text(), "Todos");
    EXPECT_TRUE(e.SaltoPagina->Checked());
    EXPECT_FALSE(e.DetallarMembrete->Checked() || e.ValoracionPortes->Checked());
}

TEST_P(ListadosVentasVentanas, IntroPasaAlCampoSiguienteYComprobacionesEnOrden)
{
    TfFACTLAPE w(nullptr, facturacion.get());
    TTeclasEstandar teclas;
    teclas.Instalar(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    w.DesdeAlbaran->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w.DesdeAlbaran, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.HastaAlbaran);
    const struct {
        std::function<void(TfFACTLAPE&)> preparar;
        QStringList avisos;
    } casos[] = {
        {[](TfFACTLAPE& v) { v.HastaAlbaran->SetText("x"); },
         {"¡El valor de Hasta Albaran es incorrecto! Repita por favor."}},
        {[](TfFACTLAPE& v) {
             v.HastaResponsableCuenta->SetText("");
             v.DesdeFechaAlbaran->SetText("1/1/1890");
         },
         {"¡El valor de Hasta Responsable de Cuenta es incorrecto! Repita por favor."}},
        {[](TfFACTLAPE& v) { v.HastaFechaAlbaran->SetText("32/1/26"); },
         {"¡La fecha de Hasta Fecha Albaran es incorrecta! Repita por favor."}},
        // The situation is told also after a field's message.
        {[](TfFACTLAPE& v) {
             v.DesdeCliente->SetText("a");
             v.Pendientes->SetChecked(false);
         },
         {"¡El valor de Desde Cliente es incorrecto! Repita por favor.",
          "¡Debe escoger al menos una opción en el campo Situación!"}},
    };
    for (const auto& c : casos) {
        TfFACTLAPE v(nullptr, facturacion.get());
        v.ImpresoraIncondicional = "PDF:" + carpeta.File("c.pdf");
        c.preparar(v);
        sink.Clear();
        v.pbListarClick();
        EXPECT_EQ(Avisos(), c.avisos);
        EXPECT_TRUE(v.LineasListadas.isEmpty());
        EXPECT_FALSE(v.Listando);
    }
}

TEST_P(ListadosVentasVentanas, ClasificadoPorClienteEnPdf)
{
    Ejecutar("UPDATE PARAGENE SET ListarRestricciones = 'SI'");
    modulo->ParamGeneralesAfterPost();
    ConfiguracionInicio().DesactivarFechaHoraEnListados = "SI";
    TfFACTLAPE w(nullptr, facturacion.get());
    w.PorCliente->setChecked(true);
    w.EnMonedaOriginal->setChecked(true);
    const QString pdf = carpeta.File("clasificado.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.LineasListadas.size(), 80);
    ASSERT_GT(w.PaginasPDF, 1);
    const QString texto = Texto(pdf);
    const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
    EXPECT_TRUE(EnOrden(paginas[0], {"Listado de Albaranes por Cliente", "TARVELO PRUEBAS, S.L.",
                                     "RESTRICCIONES Y OPCIONES DEL LISTADO", "Desde Albaran: 0",
                                     "Por Cliente", "En Moneda Original", "Cantidad",
                                     "CLIENTE:", "1 - Cliente Uno", "Albarán:", "1, Fecha:"}))
        << qPrintable(paginas[0]);
    EXPECT_EQ(texto.count("RESTRICCIONES Y OPCIONES"), 1);
    EXPECT_FALSE(texto.contains("Impreso el"));
    // 20 notes of 3 units and 20,00 each per customer.
    EXPECT_TRUE(EnOrden(texto, {"Subtotal :", "3", "20", "Subtotal del Cliente :", "60", "400",
                                "CLIENTE:", "2 - Cliente Dos", "Subtotal del Cliente :", "60",
                                "400", "Total Listado :", "120", "800"}))
        << qPrintable(texto);
    EXPECT_FALSE(w.RestriccionesListado.contains("Visualización"));
}

TEST_P(ListadosVentasVentanas, SoloTotalesPorClasificacion)
{
    // Under an outer group only its headers and subtotals; otherwise the inner ones stay.
    const struct {
        const char* boton;
        QStringList estan, faltan;
    } casos[] = {
        {"PorAlbaran", {"Albarán:", "Subtotal :", "Total Listado :"}, {"Desc A", "CLIENTE:"}},
        {"PorArticulo",
         {"Artículo:", "A - Desc A", "Subtotal :", "Total Listado :"},
         {"Cliente: 1-"}},
        {"PorCliente",
         {"CLIENTE:", "Subtotal del Cliente :", "Total Listado :"},
         {"Albarán:", "Subtotal :", "Desc A"}},
        {"PorAgente",
         {"AGENTE:", "Subtotal del Agente :", "Total Listado :"},
         {"Albarán:", "Subtotal :", "Desc A"}},
        {"PorResponsableCuenta",
         {"RESP.:", "Subtotal del Responsable :", "Total Listado :"},
         {"Albarán:", "Subtotal :", "Desc A"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        TfFACTLAPE w(nullptr, facturacion.get());
        w.findChild<QRadioButton*>(c.boton)->setChecked(true);
        w.ImprimirSoloTotales->SetChecked(true);
        const QString pdf = carpeta.File(QString("%1.pdf").arg(c.boton));
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.pbListarClick();
        const QString texto = Texto(pdf);
        for (const QString& e : c.estan)
            EXPECT_TRUE(texto.contains(e)) << qPrintable(e);
        for (const QString& f : c.faltan)
            EXPECT_FALSE(texto.contains(f)) << qPrintable(f);
        EXPECT_TRUE(texto.contains("120")) << qPrintable(texto); // the quantities, not valued
    }
}

TEST_P(ListadosVentasVentanas, ListarOtraVezYCerrarMientrasSeVe)
{
    TfFACTLAPE w(nullptr, facturacion.get());
    w.show();
    bool otraVez = false, cerrada = true;
    AlAbrirseLaVista([&] {
        w.pbListarClick(); // returns at once: the run is still on
        otraVez = w.Listando;
        cerrada = w.close();
    });
    w.pbListarClick();
    EXPECT_TRUE(otraVez);
    EXPECT_FALSE(cerrada);
    EXPECT_FALSE(w.Listando);
    EXPECT_EQ(w.LineasListadas.size(), 80);
}

TEST_P(ListadosVentasVentanas, DiarioYResumenUnoTrasOtro)
{
    Factura(1, {{100, 21, 0}, {50, 10, 1.4}}, 15, "Nacional", 1, QString("%1-03-15").arg(anio));
    Ejecutar("UPDATE FACTURA SET FechaInicioPeriodo = ?, FechaFinalPeriodo = ?",
             {QDateTime(QDate(anio, 3, 1), QTime()), QDateTime(QDate(anio, 3, 31), QTime())});
    TfFACTLDVE w(nullptr, facturacion.get());
    const QString diario = carpeta.File("diario.pdf"), resumen = carpeta.File("resumen.pdf");
    w.ImpresoraIncondicional = "PDF:" + diario;
    w.ImpresoraIncondicionalResumen = "PDF:" + resumen;
    w.pbListarClick();
    EXPECT_EQ(w.InformesCreados, QStringList({"TfFAQRLDVE", "TfFAQRLDV2"}));
    const QString t = Texto(diario);
    // Amounts with the amounts template (none set: as short as they go), rates as "#.##".
    EXPECT_TRUE(EnOrden(t, {"Listado del Diario de Ventas",
                            "Factura",
                            "A Pagar",
                            "1 - Cliente Factura",
                            "176,7",
                            "100",
                            "21",
                            "21",
                            "15",
                            "161,7",
                            "Nacional",
                            "50",
                            "10",
                            "5",
                            "50",
                            "1,4",
                            "0,7",
                            "Totales :",
                            "176,7",
                            "150",
                            "26,7",
                            "15",
                            "161,7"}))
        << qPrintable(t);
    // Two rows, the withholding shared by the bases; "#,###.##" writes 0,70 as ",7".
    const QString r = Texto(resumen);
    EXPECT_TRUE(EnOrden(r, {"Resumen de Bases del Diario de Ventas",
                            "Nacional",
                            "50",
                            "10",
                            "5",
                            "1,4",
                            ",7",
                            "5,7",
                            "5",
                            "50,7",
                            "Nacional",
                            "100",
                            "21",
                            "21",
                            "0",
                            "21",
                            "10",
                            "111",
                            "Totales :",
                            "150",
                            "26",
                            ",7",
                            "26,7",
                            "15",
                            "161,7"}))
        << qPrintable(r);
    // Only the summary; neither.
    w.ListarDetalle->SetChecked(false);
    w.pbListarClick();
    EXPECT_EQ(w.InformesCreados, QStringList({"TfFAQRLDV2"}));
    w.ListarResumen->SetChecked(false);
    w.pbListarClick();
    EXPECT_TRUE(w.InformesCreados.isEmpty());
    // A last-operation range that leaves every invoice out.
    w.ListarDetalle->SetChecked(true);
    w.DesdeFechaOperacion->SetText(QString("1/4/%1").arg(anio));
    sink.Clear();
    w.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"No existen datos para listar"}));
}

TEST_P(ListadosVentasVentanas, CanceladoEntreElDiarioYElResumen)
{
    Factura(1, {{100, 21, 0}}, 0, "Nacional", 1, QString("%1-03-15").arg(anio));
    Ejecutar("UPDATE FACTURA SET FechaInicioPeriodo = ?, FechaFinalPeriodo = ?",
             {QDateTime(QDate(anio, 3, 1), QTime()), QDateTime(QDate(anio, 3, 31), QTime())});
    TfFACTLDVE w(nullptr, facturacion.get());
    AlAbrirseLaVista([] { ListadoCancelado = true; });
    w.pbListarClick();
    EXPECT_EQ(w.InformesCreados, QStringList({"TfFAQRLDVE"}));
    EXPECT_EQ(w.LineasDiario.size(), 1);
    EXPECT_TRUE(w.FilasResumen.isEmpty());
}

// On paper the printer is asked once for the journal and its summary; cancelled there, no
// report is made; with neither report the dialog still opens.
TEST_P(ListadosVentasVentanas, DiarioYResumenEnPapelTrasUnSoloDialogo)
{
    Factura(1, {{100, 21, 0}}, 0, "Nacional", 1, QString("%1-03-15").arg(anio));
    Ejecutar("UPDATE FACTURA SET FechaInicioPeriodo = ?, FechaFinalPeriodo = ?",
             {QDateTime(QDate(anio, 3, 1), QTime()), QDateTime(QDate(anio, 3, 31), QTime())});
    // The per-report dialog of the module is not the one asked.
    modulo->DialogoImpresion = [](TInforme& i) {
        ADD_FAILURE() << qPrintable(i.Titulo);
        return false;
    };
    if (!modulo->PrintDialog1)
        modulo->CrearDialogosCompartidos();
    int preguntas = 0;
    bool aceptar = true;
    const TRespuestaDialogos respuesta([&](TCommonDialog& d) {
        ++preguntas;
        auto* imprimir = qobject_cast<TPrintDialog*>(&d);
        EXPECT_EQ(imprimir, modulo->PrintDialog1);
        if (!imprimir || !aceptar)
            return false;
        imprimir->PrintToFile = true;
        imprimir->FileName = carpeta.File("papel.pdf");
        return true;
    });
    TfFACTLDVE w(nullptr, facturacion.get());
    w.VisualizacionPrevia->SetChecked(false);
    w.pbListarClick();
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(w.InformesCreados, QStringList({"TfFAQRLDVE", "TfFAQRLDV2"}));
    EXPECT_EQ(w.LineasDiario.size(), 1);
    EXPECT_EQ(w.FilasResumen.size(), 1);
    // Both went to the file chosen; the summary, printed last, is what it holds.
    EXPECT_TRUE(Texto(carpeta.File("papel.pdf")).contains("Resumen de Bases del Diario de Ventas"));
    aceptar = false;
    w.pbListarClick();
    EXPECT_EQ(preguntas, 2);
    EXPECT_TRUE(w.InformesCreados.isEmpty());
    EXPECT_TRUE(w.LineasDiario.isEmpty());
    w.ListarDetalle->SetChecked(false);
    w.ListarResumen->SetChecked(false);
    aceptar = true;
    w.pbListarClick();
    EXPECT_EQ(preguntas, 3);
    EXPECT_TRUE(w.InformesCreados.isEmpty());
    EXPECT_FALSE(w.Listando);
    modulo->DialogoImpresion = nullptr;
}

TEST_P(ListadosVentasVentanas, RiesgosYEnviosEnPdf)
{
    Parametro("ControlRiesgosCliente", "SI");
    TfFACTLRIE r(nullptr, facturacion.get());
    const QString riesgos = carpeta.File("riesgos.pdf");
    r.ImpresoraIncondicional = "PDF:" + riesgos;
    r.pbListarClick();
    ASSERT_EQ(r.FilasListadas.size(), 2);
    // Customer 1: 20 notes of 20,00 at 21 % = 484,00 over its limit 500; customer 2 over 100.
    EXPECT_TRUE(EnOrden(Texto(riesgos), {"Listado de Riesgos de Clientes", "Cliente", "Diferencia",
                                         "1", "Cliente Uno", "500", "484", "16", "2", "Cliente Dos",
                                         "100", "484", "-384", "Total :", "968", "-368"}))
        << qPrintable(Texto(riesgos));

    for (const bool salto : {true, false}) {
        TfFACTLENV e(nullptr, facturacion.get());
        e.SaltoPagina->SetChecked(salto);
        const QString envios = carpeta.File("envios.pdf");
        e.ImpresoraIncondicional = "PDF:" + envios;
        e.pbListarClick();
        ASSERT_EQ(e.FilasListadas.size(), 40);
        // Each carrier and the final totals on a page of their own.
        EXPECT_EQ(e.PaginasPDF, salto ? 3 : 1);
        const QString t = Texto(envios);
        EXPECT_TRUE(EnOrden(t, {"Listado de Envíos por Transportista",
                                "Transportista:", "3 Camiones", "Total Transportista :",
                                "Transportista:", "Total Transportista :", "Total Listado :"}))
            << qPrintable(t);
    }
}

// The container statistics: the checks in their order, then a page per customer (or one page)
// with the customer's header, the notes in number order and the count of each container.
TEST_P(ListadosVentasVentanas, EstadisticaDeEnvasesEnPdf)
{
    for (const char* t : {"LPACKING", "ENVASE"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion) VALUES ('CAJA', 'Caja de carton')");
    for (const auto& [albaran, linea, envase] :
         {std::tuple{1, 1, "CAJA"}, std::tuple{1, 2, "CAJA"}, std::tuple{1, 3, "CAJA"},
          std::tuple{22, 1, "PAL"}, std::tuple{21, 2, "CAJA"}})
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, CodigoEnvase) VALUES "
                 "(?, ?, ?, ?)",
                 {albaran, linea, albaran == 21 ? 2 : 1, envase});
    const struct {
        std::function<void(TfFACTESEN&)> preparar;
        const char* aviso;
    } errores[] = {
        {[](TfFACTESEN& v) { v.HastaCliente->SetText("x"); },
         "¡El valor de Hasta Cliente es incorrecto! Repita por favor."},
        {[](TfFACTESEN& v) {
             v.DesdeAlbaran->SetText("");
             v.HastaFecha->SetText("32/1/26");
         },
         "¡El valor de Desde Albaran es incorrecto! Repita por favor."},
        {[](TfFACTESEN& v) { v.HastaFecha->SetText("32/1/26"); },
         "¡La fecha de Hasta Fecha es incorrecta! Repita por favor."},
    };
    for (const auto& c : errores) {
        TfFACTESEN v(nullptr, facturacion.get());
        v.ImpresoraIncondicional = "PDF:" + carpeta.File("error.pdf");
        c.preparar(v);
        sink.Clear();
        v.pbListarClick();
        EXPECT_EQ(Avisos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(v.FilasListadas.isEmpty());
        EXPECT_FALSE(v.Listando);
    }
    for (const bool salto : {true, false}) {
        TfFACTESEN e(nullptr, facturacion.get());
        EXPECT_TRUE(e.SaltoPagina->Checked());
        e.SaltoPagina->SetChecked(salto);
        const QString envases = carpeta.File("envases.pdf");
        e.ImpresoraIncondicional = "PDF:" + envases;
        sink.Clear();
        e.pbListarClick();
        EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
        ASSERT_EQ(e.FilasListadas.size(), 3);
        EXPECT_EQ(e.FilasListadas[0].CantidadEnvases, 3);
        EXPECT_EQ(e.PaginasPDF, salto ? 2 : 1);
        const QString t = Texto(envases);
        EXPECT_TRUE(EnOrden(t, {"Estadistica de Envases", "Nº Albaran", "Articulo", "Ref.Cliente",
                                "Envase", "Cantidad", "Cliente:", "1", "Cliente Uno", "1", "A",
                                "Desc A", "CAJA", "Caja de carton", "3", "Cliente:", "2",
                                "Cliente Dos", "21", "B", "CAJA", "1", "22", "A", "PAL", "1"}))
            << qPrintable(t);
        EXPECT_FALSE(e.Listando);
    }
}

// The monthly invoicing statistics: its defaults, the category box enabled only for "Por Grupo
// Análisis" (empty with no category configured), the date label following the period box, the
// checks in their order (the comparison dates even without a comparison, the factor last), and
// a run by central with its comparison: rows, group sums, totals and deviations in the PDF.
TEST_P(ListadosVentasVentanas, FacturacionMensualEnPdf)
{
    for (const char* t : {"CENTRAL", "LCENTRAL", "GRANTAB", "GRANALIS"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO CENTRAL (Codigo, Nombre) VALUES (5, 'Central Cinco')");
    Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (5, 1, 2)");
    for (const auto& [numero, fecha, cliente, bruto] :
         {std::tuple{1, QString("%1-01-10").arg(anio), 1, 110.0},
          std::tuple{2, QString("%1-02-10").arg(anio), 2, 30.0},
          std::tuple{3, QString("%1-01-10").arg(anio - 1), 1, 100.0},
          std::tuple{4, QString("%1-03-10").arg(anio - 1), 1, 40.0}})
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, Nombre, Cambio, "
                 "ImporteBruto) VALUES (?, ?, ?, ?, 1, ?)",
                 {numero, fecha, cliente, QString("Cliente Fra %1").arg(cliente), bruto});
    TfFACTEFME v(nullptr, facturacion.get());
    EXPECT_TRUE(v.PorCliente->isChecked() && v.EnMonedaBase->isChecked() &&
                v.EnImporteBruto->isChecked() && v.OrdenacionDescendente->isChecked());
    EXPECT_TRUE(v.ExcluirNoComputables->Checked());
    EXPECT_FALSE(v.Comparativa->Checked() || v.ConsiderarFechaPeriodoFacturacion->Checked());
    EXPECT_EQ(QStringList({v.HastaCliente->Text(), v.HastaAgente->Text(),
                           v.HastaCentralCompra->Text(), v.EditFactor->Text()}),
              QStringList({"999999999", "9999", "9999", "1"}));
    EXPECT_EQ(v.CategoriaGrupo->Items(), QStringList());
    EXPECT_FALSE(v.CategoriaGrupo->isEnabled());
    v.PorGrupoAnalisis->click();
    EXPECT_TRUE(v.CategoriaGrupo->isEnabled());
    v.PorCentral->click();
    EXPECT_FALSE(v.CategoriaGrupo->isEnabled());
    auto* etiqueta = v.findChild<QLabel*>("lbDesdeFecha");
    ASSERT_NE(etiqueta, nullptr);
    v.ConsiderarFechaPeriodoFacturacion->SetChecked(true);
    EXPECT_EQ(etiqueta->text(), "Desde F.Periodo");
    v.ConsiderarFechaPeriodoFacturacion->SetChecked(false);
    EXPECT_EQ(etiqueta->text(), "Desde F.Factura");
    const struct {
        std::function<void(TfFACTEFME&)> preparar;
        const char* aviso;
    } errores[] = {
        {[](TfFACTEFME& w) {
             w.HastaResponsableCuenta->SetText("x");
             w.DesdeFecha->SetText("32/1/2026");
         },
         "¡El valor de Hasta ResponsableCuenta es incorrecto! Repita por favor."},
        {[](TfFACTEFME& w) {
             w.HastaFechaComparativa->SetText("31/2/2025");
             w.EditFactor->SetText("x");
         },
         "¡La fecha de Hasta Fecha Comparativa es incorrecta! Repita por favor."},
        {[](TfFACTEFME& w) {
             w.EditFactor->SetText("x");
             w.DesdeCentralCompra->SetText("x");
         },
         "¡El valor de Factor es incorrecto! Repita por favor."},
        {[](TfFACTEFME& w) {
             w.HastaCentralCompra->SetText("x");
             w.EditFactor->SetText("0");
         },
         "¡El valor de Hasta Central Compra es incorrecto! Repita por favor."},
        {[](TfFACTEFME& w) { w.EditFactor->SetText("0"); },
         "¡ El factor debe ser mayor o igual que 1 !"},
    };
    for (const auto& c : errores) {
        TfFACTEFME w(nullptr, facturacion.get());
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("error.pdf");
        c.preparar(w);
        sink.Clear();
        w.pbListarClick();
        EXPECT_EQ(Avisos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(w.FilasListadas.isEmpty());
        EXPECT_FALSE(w.Listando);
    }
    const QString pdf = carpeta.File("mensual.pdf");
    v.ImpresoraIncondicional = "PDF:" + pdf;
    v.Comparativa->SetChecked(true);
    sink.Clear();
    v.pbListarClick();
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    ASSERT_EQ(v.FilasListadas.size(), 2);
    EXPECT_EQ(v.PaginasPDF, 1);
    const QString t = Texto(pdf);
    EXPECT_TRUE(EnOrden(t, {"Estadística de Facturación Mensual por Central", "Importes x 1.",
                            "Comparativa (", "Cliente", "Nombre", "Enero", "Diciem.", "Total",
                            "Central:", "0", "1", "Cliente Fra 1", "110", "110", "Comparativa :",
                            "100", "40", "140", "Porcentaje Desviación :", "10%", "-100%",
                            "-21", "Total Central:", "110", "Total Comparativa Central:",
                            "Central:", "5", "Central Cinco", "2", "Cliente Fra 2", "30",
                            "Total : ", "110", "30", "140", "Total Comparativa :"}))
        << qPrintable(t);
    EXPECT_FALSE(v.Listando);
}

// The delivery-note consumption: the name panel enabled with "Detallar Minoristas", the maximum
// detail and the totals only clearing each other, the checks in their order (the central and
// delivery-note ranges too), and runs by customer: each customer's articles with their
// consumption and sums, and with "Imprimir Sólo Totales" the sums alone.
TEST_P(ListadosVentasVentanas, ConsumoDeAlbaranesEnPdf)
{
    Tabla("LCENTRAL");
    TfFACTECON v(nullptr, facturacion.get());
    EXPECT_TRUE(v.PorCliente->isChecked() && v.ListarFacturado->Checked() &&
                v.ListarNoFacturado->Checked() && v.ExcluirNoComputables->Checked());
    EXPECT_EQ(QStringList({v.HastaArticulo->Text(), v.HastaAgrupacion->Text(),
                           v.HastaNombre->Text(), v.HastaCentral->Text()}),
              QStringList({QString(30, 'z'), "zz", QString(40, 'z'), "9999"}));
    EXPECT_FALSE(v.PanelMinoristas->isEnabled());
    v.DetallarMinoristas->SetChecked(true);
    EXPECT_TRUE(v.PanelMinoristas->isEnabled());
    v.DetallarMinoristas->SetChecked(false);
    EXPECT_FALSE(v.PanelMinoristas->isEnabled());
    v.MaximoNivelDetalle->SetChecked(true);
    v.ImprimirSoloTotales->SetChecked(true);
    EXPECT_FALSE(v.MaximoNivelDetalle->Checked());
    v.MaximoNivelDetalle->SetChecked(true);
    EXPECT_FALSE(v.ImprimirSoloTotales->Checked());
    v.MaximoNivelDetalle->SetChecked(false);
    const struct {
        std::function<void(TfFACTECON&)> preparar;
        const char* aviso;
    } errores[] = {
        {[](TfFACTECON& w) {
             w.HastaResponsableCuenta->SetText("x");
             w.DesdeFecha->SetText("32/1/26");
         },
         "¡El valor de Hasta Responsable de Cuenta es incorrecto! Repita por favor."},
        {[](TfFACTECON& w) {
             w.HastaFecha->SetText("32/1/26");
             w.DesdeCentral->SetText("x");
         },
         "¡La fecha de Hasta Fecha es incorrecta! Repita por favor."},
        {[](TfFACTECON& w) {
             w.DesdeCentral->SetText("x");
             w.HastaAlbaran->SetText("x");
         },
         "¡El valor de Desde Central Compra es incorrecto! Repita por favor."},
        {[](TfFACTECON& w) { w.HastaCentral->SetText("1,5"); },
         "¡El valor de Hasta Central Compra es incorrecto! Repita por favor."},
        {[](TfFACTECON& w) { w.DesdeAlbaran->SetText("a"); },
         "¡El valor de Desde Albaran es incorrecto! Repita por favor."},
        {[](TfFACTECON& w) { w.HastaAlbaran->SetText(""); },
         "¡El valor de Hasta Albaran es incorrecto! Repita por favor."},
    };
    for (const auto& c : errores) {
        TfFACTECON w(nullptr, facturacion.get());
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("error.pdf");
        c.preparar(w);
        sink.Clear();
        w.pbListarClick();
        EXPECT_EQ(Avisos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(w.FilasListadas.isEmpty());
        EXPECT_FALSE(w.Listando);
    }
    for (const bool totales : {false, true}) {
        TfFACTECON w(nullptr, facturacion.get());
        w.ImprimirSoloTotales->SetChecked(totales);
        const QString pdf = carpeta.File("consumo.pdf");
        w.ImpresoraIncondicional = "PDF:" + pdf;
        sink.Clear();
        w.pbListarClick();
        EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
        ASSERT_EQ(w.FilasListadas.size(), 4);
        EXPECT_EQ(w.PaginasPDF, 1);
        const QString t = Texto(pdf);
        const QStringList detalle{"A", "Desc A", "20", "200", "B", "Desc B", "40", "200"};
        QStringList partes{"Estadística de Consumo de Albaranes (", "Artículo", "Descripción",
                           "Albarán", "Cantidad", "Importe", "Cliente:", "1", "Cliente Uno"};
        if (!totales)
            partes << detalle;
        partes << QStringList{"Consumo Parcial :", "60", "400", "Cliente:", "2", "Cliente Dos",
                              "Consumo Parcial :", "60", "400", "Consumo Total :", "120", "800"};
        EXPECT_TRUE(EnOrden(t, partes)) << qPrintable(t);
        EXPECT_EQ(t.contains("Desc A"), !totales);
        EXPECT_FALSE(w.Listando);
    }
}

// The special prices: the checks in their order, then each customer's specifications with
// their ranges, the article's columns once per article and open dates blank; a page per
// customer when asked; the analysis-group ranges chosen are kept for the run.
TEST_P(ListadosVentasVentanas, PreciosEspecialesEnPdf)
{
    for (const char* t : {"CLIEARTI", "CLIEARTR", "TARIFA", "GRANTAB", "GRANALIS"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Articulo A'), ('B', "
             "'Articulo B')");
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta, DtoLinea1, "
             "CodigoAlternativo) VALUES (1, 'A', 1.235, 0, 'SU-A'), (2, 'B', 3, 5, '')");
    Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, "
             "DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1) VALUES (1, 'A', 1, NULL, "
             "NULL, 10, 20, 1.1, 2)");
    TfFACTLPRE v(nullptr, facturacion.get());
    EXPECT_EQ(QStringList({v.DesdeCliente->Text(), v.HastaArticulo->Text(), v.HastaCantidad->Text(),
                           v.PorcentajeIncremento->Text(), v.NumeroDecimales->Text()}),
              QStringList({"0", QString(30, 'z'), "999999999", "0", "0"}));
    EXPECT_FALSE(v.SaltoPagina->Checked());
    EXPECT_NE(v.findChild<TButton*>("pbRangoGruposAnalisis"), nullptr);
    const struct {
        std::function<void(TfFACTLPRE&)> preparar;
        const char* aviso;
    } errores[] = {
        {[](TfFACTLPRE& w) {
             w.HastaCantidad->SetText("1,5");
             w.NumeroDecimales->SetText("x");
         },
         "¡El valor de Hasta Cantidad es incorrecto! Repita por favor."},
        {[](TfFACTLPRE& w) {
             w.NumeroDecimales->SetText("x");
             w.FechaReferencia->SetText("31/2/2026");
         },
         "¡El valor de Numero Decimales es incorrecto! Repita por favor."},
        {[](TfFACTLPRE& w) { w.FechaReferencia->SetText("31/2/2026"); },
         "¡La fecha de Fecha Referencia es incorrecta! Repita por favor."},
    };
    for (const auto& c : errores) {
        TfFACTLPRE w(nullptr, facturacion.get());
        w.ImpresoraIncondicional = "PDF:" + carpeta.File("error.pdf");
        c.preparar(w);
        sink.Clear();
        w.pbListarClick();
        EXPECT_EQ(Avisos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(w.FilasListadas.isEmpty());
        EXPECT_FALSE(w.Listando);
    }
    for (const bool salto : {false, true}) {
        TfFACTLPRE w(nullptr, facturacion.get());
        w.SaltoPagina->SetChecked(salto);
        w.PorcentajeIncremento->SetText("10");
        w.NumeroDecimales->SetText("2");
        const QString precios = carpeta.File("precios.pdf");
        w.ImpresoraIncondicional = "PDF:" + precios;
        sink.Clear();
        w.pbListarClick();
        EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
        ASSERT_EQ(w.FilasListadas.size(), 3);
        EXPECT_EQ(w.PaginasPDF, salto ? 2 : 1);
        const QString t = Texto(precios);
        EXPECT_TRUE(EnOrden(t, {"Listado de Precios Especiales", "Articulo", "Ref.Cliente",
                                "Precio", "Dto3", "Desde Fecha", "Hasta Cant.", "Cliente:", "1",
                                "Cliente Uno", "A", "Articulo A", "SU-A", "1,36", "1,21", "2",
                                "10", "20", "Cliente:", "2", "Cliente Dos", "B", "Articulo B",
                                "3,3", "5"}))
            << qPrintable(t);
        // The range shows its conditions alone: the article's code is printed once.
        EXPECT_EQ(t.count("Articulo A"), 1) << qPrintable(t);
    }
    // Nothing to list is told, and no report is made.
    TfFACTLPRE vacio(nullptr, facturacion.get());
    vacio.ImpresoraIncondicional = "PDF:" + carpeta.File("vacio.pdf");
    vacio.DesdeCliente->SetText("5");
    sink.Clear();
    vacio.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList{"No existen datos para listar"});
    EXPECT_EQ(vacio.PaginasPDF, 0);
}

// The container labels: opened by class name as the containers master opens it, with its
// container preselected; the count checked; six labels of a box from its counter printed
// through the label format to a PDF read back; Esc during the fill prints nothing, though the
// counter has moved on.
TEST_P(ListadosVentasVentanas, EtiquetasDeEnvaseEnPdf)
{
    for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "ENVASE"})
        Tabla(QString::fromLatin1(t));
    PrevisualizarImpreso = false;
    ImpresionSinDialogo = true;
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, "
             "ControlImpresion, Instrucciones) VALUES ('EENV', 'Etiqueta', 'Etiqueta Envase', "
             "'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;ENVASE\n"
                             "Camp=10;20;0;Descripcion\nCamp=10;30;0;CodigoEnvaseContador\n")});
    Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, NumeroEtiquetas, ContadorEtiquetas) VALUES "
             "('CAJA', 'Caja de carton', 3, 7), ('PALET', 'Palet', 1, 1)");
    RegistrarListadosVentas();
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFACTLEEV"));
    auto* w = qobject_cast<TfFACTLEEV*>(f.get());
    ASSERT_NE(w, nullptr);
    w->setProperty("DesdeEnvase", "CAJA");
    w->setProperty("HastaEnvase", "CAJA");
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(QStringList({w->DesdeEnvase->Text(), w->HastaEnvase->Text(),
                           w->CantidadEtiquetas->Text()}),
              QStringList({"CAJA", "CAJA", "1"}));
    EXPECT_EQ(w->CodigosFormato(), QStringList{"EENV"});
    w->DesdeEnvase->SetText("PALET");
    w->DesdeEnvaseExit();
    EXPECT_EQ(w->HastaEnvase->Text(), "PALET");
    w->DesdeEnvase->SetText("CAJA");
    w->HastaEnvase->SetText("CAJA");
    w->CantidadEtiquetas->SetText("x");
    sink.Clear();
    w->pbListarClick();
    EXPECT_EQ(Avisos(), QStringList{"¡El valor de Número Copias es incorrecto! Repita por favor."});
    w->CantidadEtiquetas->SetText("2");
    w->VisualizacionPrevia->SetChecked(false);
    const QString pdf = carpeta.File("envases-etiquetas.pdf");
    w->ImpresoraIncondicional = "PDF:" + pdf;
    sink.Clear();
    w->pbListarClick();
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    ASSERT_EQ(w->EtiquetasListadas.size(), 6);
    const QString t = Texto(pdf);
    EXPECT_TRUE(EnOrden(t, {"ENVASE", "Caja de carton", "CAJA00000007", "CAJA00000012"}))
        << qPrintable(t);
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM ENVASE WHERE Codigo = 'CAJA'").toInt(), 13);
    EXPECT_FALSE(w->Listando);

    // Esc pressed while the labels are written.
    QTimer esc;
    esc.setInterval(0);
    QObject::connect(&esc, &QTimer::timeout, [] { EscapePulsado = true; });
    esc.start();
    const QString cancelado = carpeta.File("cancelado.pdf");
    w->ImpresoraIncondicional = "PDF:" + cancelado;
    w->pbListarClick();
    esc.stop();
    EscapePulsado = false;
    EXPECT_TRUE(w->EtiquetasListadas.isEmpty());
    EXPECT_FALSE(QFile::exists(cancelado));
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM ENVASE WHERE Codigo = 'CAJA'").toInt(), 19);
    EXPECT_FALSE(w->Listando);
    ImpresionSinDialogo = false;
}

// The customer and agent labels through their formats to PDFs read back; the checks in order,
// a missing format told with them.
TEST_P(ListadosVentasVentanas, EtiquetasDeClientesYAgentesEnPdf)
{
    for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "GRANTAB", "GRANALIS"})
        Tabla(QString::fromLatin1(t));
    PrevisualizarImpreso = false;
    ImpresionSinDialogo = true;
    const QString formato = QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;ETIQUETA\n"
                                           "Camp=10;20;0;Nombre\nCamp=10;30;0;Poblacion\n");
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, "
             "ControlImpresion, Instrucciones) VALUES ('ECLI', 'Clientes', 'Etiqueta Cliente', "
             "'Grafico', 'A4', 'Ninguno', ?), ('EAGE', 'Agentes', 'Etiqueta Agente', 'Grafico', "
             "'A4', 'Ninguno', ?)",
             {formato, formato});
    Ejecutar("UPDATE CLIENTE SET Poblacion = 'Irun' WHERE Codigo = 1");
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, Poblacion) VALUES (4, 'Agente Cuatro', "
             "'Zarautz')");
    TfFACTECLI c(nullptr, facturacion.get());
    EXPECT_EQ(c.CodigosFormato(), QStringList{"ECLI"});
    c.HastaAgente->SetText("a");
    c.EditFormatoImpreso->SetItemIndex(-1);
    sink.Clear();
    c.pbListarClick();
    EXPECT_EQ(Avisos(), (QStringList{"¡Debe definir el Formato del Impreso",
                                     "¡El valor de Hasta Agente es incorrecto! Repita por favor."}));
    c.HastaAgente->SetText("9999");
    c.EditFormatoImpreso->SetItemIndex(0);
    c.VisualizacionPrevia->SetChecked(false);
    const QString clientes = carpeta.File("clientes.pdf");
    c.ImpresoraIncondicional = "PDF:" + clientes;
    sink.Clear();
    c.pbListarClick();
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    EXPECT_EQ(c.EtiquetasListadas, 2);
    EXPECT_TRUE(EnOrden(Texto(clientes), {"ETIQUETA", "Cliente Uno", "Irun", "Cliente Dos"}))
        << qPrintable(Texto(clientes));

    TfFACTEAGE a(nullptr, facturacion.get());
    EXPECT_EQ(a.CodigosFormato(), QStringList{"EAGE"});
    EXPECT_EQ(a.NumeroCopias->Text(), "1");
    a.VisualizacionPrevia->SetChecked(false);
    const QString agentes = carpeta.File("agentes.pdf");
    a.ImpresoraIncondicional = "PDF:" + agentes;
    a.pbListarClick();
    EXPECT_EQ(a.EtiquetasListadas, 1);
    EXPECT_TRUE(EnOrden(Texto(agentes), {"ETIQUETA", "Agente Cuatro", "Zarautz"}))
        << qPrintable(Texto(agentes));
    EXPECT_FALSE(a.Listando || c.Listando);

    // The transport notes: the notes of carrier 3 on one, those of the unknown carrier 4 on
    // another, both copies asked for; the checks in their order.
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, "
             "ControlImpresion, Instrucciones) VALUES ('TTR', 'Talon', 'Transporte', 'Grafico', "
             "'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;10\nText=10;10;0;TALON\n"
                             "Camp=10;20;0;NombreTransportista\nCamp=10;30;0;Albaranes\n")});
    TfFACTLTTR t(nullptr, facturacion.get());
    EXPECT_EQ(t.NumeroCopias->Text(), "2");
    t.NumeroCopias->SetText("z");
    t.HastaFecha->SetText("x");
    sink.Clear();
    t.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList{"¡El valor de Número Copias es incorrecto! Repita por favor."});
    t.NumeroCopias->SetText("2");
    sink.Clear();
    t.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList{"¡La fecha de Hasta Fecha es incorrecta! Repita por favor."});
    t.HastaFecha->SetText(FechaInicialListadoVentas(31, 12, true));
    t.HastaAlbaran->SetText("6");
    t.VisualizacionPrevia->SetChecked(false);
    const QString talones = carpeta.File("talones.pdf");
    t.ImpresoraIncondicional = "PDF:" + talones;
    sink.Clear();
    t.pbListarClick();
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    EXPECT_EQ(t.TalonesListados, 2);
    EXPECT_TRUE(EnOrden(Texto(talones), {"TALON", "Camiones", "1, 2, 3, 4, 5", "TALON", "6"}))
        << qPrintable(Texto(talones));
    ImpresionSinDialogo = false;
}

// The commission settlement listings: invoices of two agents with their bills and scales.
class ComisionesVentanas : public ListadosVentasVentanas
{
protected:
    void SetUp() override
    {
        ListadosVentasVentanas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARACONT");
        Tabla("BCOMIS");
        modulo->PorcentajeIVA[1] = 21;
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, Retencion, TipoIVA) VALUES (1, 'Ana Agente', 15, 1), "
                 "(2, 'Bea Agente', 0, 1)");
        Ejecutar("INSERT INTO BCOMIS (NumeroBaremo, DesdeImporte, HastaImporte, Comision) VALUES (1, 0, 10000, 2)");
        // Invoice 101 of agent 1 (notes 1 and 2: 5 % on 20 each), 102 of agent 2 (note 21: 10 %).
        for (const auto& [factura, agente, notas, comision] :
             {std::tuple{101, 1, QList<int>{1, 2}, 5}, std::tuple{102, 2, QList<int>{21}, 10}}) {
            Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoAgente, Cambio, CodigoMoneda, "
                     "TotalFactura) VALUES (?, ?, ?, ?, 1, 1, ?)",
                     {factura, QString("%1-03-15").arg(anio), agente, agente, 24.2 * notas.size()});
            for (int n : notas) {
                Ejecutar("UPDATE ALBARAN SET CodigoAgente = ? WHERE NumeroAlbaran = ?", {agente, n});
                Ejecutar("UPDATE LALBARAN SET NumeroFactura = ?, Comision = ?, TipoComision = 'Porcentaje' WHERE "
                         "NumeroAlbaran = ?",
                         {factura, comision, n});
            }
            Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion, FechaVencimiento) "
                     "VALUES (?, ?, 1, ?, 'Contabilizado', ?)",
                     {anio, factura, 24.2 * notas.size(), QString("%1-04-15").arg(anio)});
        }
    }
    int Marcados()
    {
        return Leer("SELECT COUNT(*) FROM COBRO WHERE FechaLiquidacionComision > ?", {InicioDia(QDate(1900, 1, 1))})
            .toInt();
    }
};

TEST_P(ComisionesVentanas, AbrenDesdeElMenuSinMensajes)
{
    RegistrarListadosVentas();
    const QString dos = QString::number(anio % 100);
    const struct {
        const char* clase;
        const char* titulo;
        int fechas;
    } casos[] = {{"TfFACTLCOM", "Listado de Liquidación de Comisiones de Agente", 4},
                 {"TfFACTLCOA", "Listado de Liquidación de Comisiones de Albaranes", 2},
                 {"TfFACTLCOE", "Listado de Liquidación de Comisiones por Efectos de Cobro y Baremos", 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        sink.Clear();
        std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana(c.clase));
        ASSERT_NE(f, nullptr);
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->Caption(), c.titulo);
        EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
        QStringList fechas;
        for (TEdit* e : f->findChildren<TEdit*>())
            if (e->objectName().contains("Fecha"))
                fechas << e->Text();
        ASSERT_EQ(fechas.size(), c.fechas);
        EXPECT_EQ(fechas.first(), "1/1/" + dos);
        EXPECT_EQ(fechas.last(), "31/12/" + dos);
    }
    // The due dates are checked before a run.
    TfFACTLCOE e(nullptr, facturacion.get());
    e.HastaFechaVto->SetText("31/13/25");
    sink.Clear();
    e.pbListarClick();
    EXPECT_TRUE(EnOrden(Avisos().join('\n'), {"Hasta Fecha Vto."})) << qPrintable(Avisos().join('\n'));
    EXPECT_TRUE(e.FilasListadas.isEmpty());
}

// The range rows each window lays out from its one description: in order, captioned, with
// their defaults; and checked from the last number range back, then the dates.
TEST_P(ComisionesVentanas, RangosEnSuOrdenYComprobados)
{
    const QString dos = QString::number(anio % 100);
    const auto filas = [](TfListadoSeleccion& w) {
        QStringList r;
        for (TEdit* e : w.findChildren<TEdit*>()) {
            QString titulo;
            for (QFormLayout* form : w.findChildren<QFormLayout*>())
                if (auto* l = qobject_cast<QLabel*>(form->labelForField(e)))
                    titulo = l->text();
            r << e->objectName() + "|" + titulo + "|" + e->Text();
        }
        return r;
    };
    const QString inicio = "1/1/" + dos, fin = "31/12/" + dos;
    const QStringList facturas = {"DesdeFactura|Desde Factura|0",
                                  "HastaFactura|Hasta|999999999",
                                  "DesdeCliente|Desde Cliente|0",
                                  "HastaCliente|Hasta|999999999",
                                  "DesdeFechaFactura|Desde Fecha Factura|" + inicio,
                                  "HastaFechaFactura|Hasta|" + fin,
                                  "DesdeAgente|Desde Agente|0",
                                  "HastaAgente|Hasta|9999"};
    const QStringList operacion = {"DesdeFechaOperacion|Desde F.Operación|" + inicio,
                                   "HastaFechaOperacion|Hasta|" + fin};
    TfFACTLCOM m(nullptr, facturacion.get());
    EXPECT_EQ(filas(m), facturas + operacion);
    TfFACTLCOE e(nullptr, facturacion.get());
    const QStringList vencimientos = {"DesdeFechaVto|Desde Fecha Vto.|" + inicio,
                                      "HastaFechaVto|Hasta|" + fin};
    EXPECT_EQ(filas(e), facturas + vencimientos + operacion);
    const QStringList albaranes = {"DesdeAlbaran|Desde Albarán|0",
                                   "HastaAlbaran|Hasta|999999999",
                                   "DesdeCliente|Desde Cliente|0",
                                   "HastaCliente|Hasta|999999999",
                                   "DesdeFechaAlbaran|Desde Fecha Albarán|" + inicio,
                                   "HastaFechaAlbaran|Hasta|" + fin};
    TfFACTLCOA a(nullptr, facturacion.get());
    const QStringList agentes = {"DesdeAgente|Desde Agente|0", "HastaAgente|Hasta|9999"};
    EXPECT_EQ(filas(a), albaranes + agentes);
    TfFACTLENV v(nullptr, facturacion.get());
    const QStringList transportistas = {"DesdeTransportista|Desde Transportista|0",
                                        "HastaTransportista|Hasta|9999"};
    EXPECT_EQ(filas(v).mid(0, 8), albaranes + transportistas);
    // Two faults: the agent is told first, before the invoice and the dates.
    const struct {
        TEdit* caja;
        TEdit* otra;
        const char* aviso;
    } casos[] = {{m.HastaAgente, m.DesdeFactura, "Hasta Agente"},
                 {m.DesdeFactura, m.HastaFechaOperacion, "Desde Factura"},
                 {m.HastaFechaOperacion, nullptr, "Hasta Fecha Operación"},
                 {a.DesdeAlbaran, a.HastaFechaAlbaran, "Desde Albaran"},
                 {a.HastaFechaAlbaran, nullptr, "Hasta Fecha Albaran"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        const QString antes = c.caja->Text(), otra = c.otra ? c.otra->Text() : QString();
        c.caja->SetText("x1/13/25");
        if (c.otra)
            c.otra->SetText("y");
        sink.Clear();
        TfListadoSeleccion* w = c.caja->window() == &a ? static_cast<TfListadoSeleccion*>(&a) : &m;
        w->pbListarClick();
        const QStringList avisos = Avisos();
        ASSERT_FALSE(avisos.isEmpty());
        EXPECT_TRUE(avisos.first().contains(c.aviso)) << qPrintable(avisos.join('\n'));
        c.caja->SetText(antes);
        if (c.otra)
            c.otra->SetText(otra);
    }
    EXPECT_TRUE(m.FilasListadas.isEmpty());
}

TEST_P(ComisionesVentanas, AgentesEnPdfYEfectosMarcadosUnaVez)
{
    TfFACTLCOM w(nullptr, facturacion.get());
    w.ControlEfectosCobrados->setChecked(true);
    w.MarcarEfectosLiquidados->SetChecked(true);
    const QString pdf = carpeta.File("agentes.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    sink.Clear();
    w.pbListarClick();
    ASSERT_EQ(w.FilasListadas.size(), 2);
    EXPECT_EQ(w.PaginasPDF, 3); // a page per agent and one for the summary
    const QString t = Texto(pdf);
    // Agent 1: 5 % on 40 is 2, withholding 0,30, VAT 0,42, net 2,12; agent 2: 10 % on 20.
    EXPECT_TRUE(EnOrden(t, {"Listado de Comisiones de Agentes", "Agente:", "1", "Ana Agente", "101", "40", "5", "%",
                            "2", ",3", ",42", "2,12", "Total Agente :", "Agente:", "2", "Bea Agente", "102",
                            "20", "10", "Total Agente :", "Total Listado :", "60", "4", ",3", ",84", "4,54"}))
        << qPrintable(t);
    EXPECT_EQ(w.EfectosMarcados, 2);
    EXPECT_EQ(Marcados(), 2);
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    // The bills are settled: a second run lists nothing and marks nothing.
    w.pbListarClick();
    EXPECT_TRUE(w.FilasListadas.isEmpty());
    EXPECT_EQ(w.EfectosMarcados, 0);
}

// Two commission groups of one invoice are two rows, the invoice and its customer printed on
// the first only; a selection that finds nothing marks nothing.
TEST_P(ComisionesVentanas, DosGruposDeUnaFacturaYSeleccionVacia)
{
    Ejecutar("UPDATE LALBARAN SET Comision = 3 WHERE NumeroAlbaran = 2");
    TfFACTLCOM w(nullptr, facturacion.get());
    w.HastaAgente->SetText("1");
    const QString pdf = carpeta.File("grupos.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.FilasListadas.size(), 2);
    const QString t = Texto(pdf);
    EXPECT_EQ(t.count("Cliente Uno"), 1) << qPrintable(t);
    EXPECT_EQ(t.count("101"), 1) << qPrintable(t);
    // 3 % of 20 is 0,60; 5 % of 20 is 1.
    EXPECT_TRUE(EnOrden(t, {"Cliente Uno", "101", ",6", "Total Agente :", "Total Listado :"})) << qPrintable(t);

    w.MarcarEfectosLiquidados->SetChecked(true);
    w.DesdeAgente->SetText("5");
    w.HastaAgente->SetText("9");
    w.ImpresoraIncondicional = "PDF:" + carpeta.File("vacio.pdf");
    w.pbListarClick();
    EXPECT_TRUE(w.FilasListadas.isEmpty());
    EXPECT_EQ(w.EfectosMarcados, 0);
    EXPECT_EQ(Marcados(), 0);
}

TEST_P(ComisionesVentanas, VistaCanceladaNoMarcaCerradaMarca)
{
    TfFACTLCOE w(nullptr, facturacion.get());
    w.MarcarEfectosLiquidados->SetChecked(true);
    w.show();
    // "Cancelar el Listado" in the preview: no settlement is recorded.
    AlAbrirseLaVista([] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfGENEPREV*>(v); p && p->isVisible())
                p->CancelarelListado1->trigger();
    });
    w.pbListarClick();
    ASSERT_EQ(w.FilasListadas.size(), 2);
    EXPECT_EQ(Marcados(), 0);
    // Seen and closed: the listed bills are marked, once.
    AlAbrirseLaVista([] {});
    w.pbListarClick();
    EXPECT_EQ(w.EfectosMarcados, 2);
    EXPECT_EQ(Marcados(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COBRO WHERE FechaLiquidacionComision >= ?", {InicioDia(Reloj::Hoy())}).toInt(),
              2);
}

TEST_P(ComisionesVentanas, AlbaranesYEfectosEnPdf)
{
    TfFACTLCOA a(nullptr, facturacion.get());
    a.SaltoPagina->SetChecked(false);
    const QString albaranes = carpeta.File("albaranes.pdf");
    a.ImpresoraIncondicional = "PDF:" + albaranes;
    a.pbListarClick();
    ASSERT_EQ(a.FilasListadas.size(), 3);
    EXPECT_EQ(a.PaginasPDF, 1);
    EXPECT_TRUE(EnOrden(Texto(albaranes), {"Listado de Comisiones de Albaranes", "Importe/Cant.", "Agente:",
                                           "Ana Agente", "1", "Cliente Uno", "20", "5", "Total Agente :",
                                           "Bea Agente", "21", "Total Listado :", "60"}))
        << qPrintable(Texto(albaranes));

    TfFACTLCOE e(nullptr, facturacion.get());
    const QString efectos = carpeta.File("efectos.pdf");
    e.ImpresoraIncondicional = "PDF:" + efectos;
    e.pbListarClick();
    ASSERT_EQ(e.FilasListadas.size(), 2);
    // 48,40 at 2 %: 0,97, withholding 0,15, VAT 0,20, net 1,02.
    EXPECT_TRUE(EnOrden(Texto(efectos), {"Listado de Comisiones de Agentes por Efectos de Cobro", "Ef.", "Agente:",
                                         "Ana Agente", "101", "48,4", "2", ",97", ",15", ",2", "1,02",
                                         "Total Agente :", "Total Listado :", "72,6"}))
        << qPrintable(Texto(efectos));
    EXPECT_EQ(Marcados(), 0); // not asked to mark
}

INSTANTIATE_FOR_ENGINES(ComisionesVentanas);

INSTANTIATE_FOR_ENGINES(ListadosVentasVentanas);
