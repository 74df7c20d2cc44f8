// The batch sending window driven as a real widget (offscreen) over both engines, sending to
// the loopback TicketBAI authority.
#include "tax/services/ServidorTributario.h"
#include "tax/services/TicketBAIFixture.h"
#include "tax/services/EnvioTrasFacturar.h"
#include "tax/windows/RegistroServiciosTributarios.h"
#include "tax/windows/ProgresoEnvioTBAI.h"
#include "tax/windows/TfTBAISRVE.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace
{

// Closes the modal windows that open while `accion` runs, noting their titles; a window that
// never closes fails the test after the deadline instead of hanging it.
QStringList CerrandoModales(const std::function<void()>& accion)
{
    QStringList titulos;
    QTimer t;
    QElapsedTimer reloj;
    reloj.start();
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            titulos << w->windowTitle();
            w->close();
        }
        if (reloj.elapsed() > 60000)
            t.stop();
    });
    t.start(50);
    accion();
    return titulos;
}

// The texts the status bar paints, in order, each once in a row.
class TextosPintados : public QObject
{
public:
    explicit TextosPintados(QLabel* Etiqueta) { Etiqueta->installEventFilter(this); }
    QStringList Textos;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            const QString t = static_cast<QLabel*>(o)->text();
            if (Textos.isEmpty() || Textos.last() != t)
                Textos << t;
        }
        return false;
    }
};

} // namespace

class VentanaEnvioTBAI : public TicketBAITest
{
protected:
    void SetUp() override
    {
        TicketBAITest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("ALBARAN");
        ASSERT_TRUE(servidor.Preparar());
        ASSERT_TRUE(servidor.Iniciar("tbai"));
        tbai->CAServidor = servidor.CA();
        tbai->TiempoEsperaConexionMs = kPlazoRespuestaMs;
        tbai->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
        tbai->HuellaCertificadoOrganismo = [] { return QStringLiteral("Demo"); };
        memo += "URLAlta=" + servidor.Url("alta") + "\r\nURLAnulacion=" + servidor.Url("anula") + "\r\n";
    }
    std::unique_ptr<TfTBAISRVE> Ventana()
    {
        auto v = std::make_unique<TfTBAISRVE>(nullptr, tbai.get());
        v->Confirmar = [](const QString&) { return true; };
        v->show();
        return v;
    }
    TServidorTributario servidor;
};

TEST_P(VentanaEnvioTBAI, SelectSendAndReselect)
{
    // Three first records of their chains: none waits for another.
    for (int n : {7001, 7002, 7003}) {
        Factura(n);
        Linea(n, 1, "Tornillos", 2, 50, 100);
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "");
    }
    // 7003 will be refused and stay selected; 7001 accepted, unselected; 7002 not chosen.
    auto v = Ventana();
    EXPECT_EQ(v->PanelVersion->text(), "1.2    ");
    ASSERT_EQ(v->DBGridF->rowCount(), 3);
    EXPECT_EQ(v->DBGridF->item(0, 1)->text(), "7001");
    EXPECT_EQ(v->DBGridF->item(0, 9)->text(), "Pendiente");

    CerrandoModales([&] { v->pbEnviar_Datos->click(); }); // nothing selected: only a notice
    EXPECT_EQ(servidor.Peticiones(), 0);

    v->DBGridDblClick(1);
    v->DBGridDblClick(1); // twice: not selected
    v->DBGridDblClick(0);
    v->DBGridDblClick(2);
    EXPECT_EQ(v->DBGridF->item(0, 0)->text(), "✔");
    EXPECT_EQ(v->DBGridF->item(1, 0)->text(), "");
    servidor.Guion({"aceptar", "rechazar"});
    const QStringList modales = CerrandoModales([&] { v->pbEnviar_Datos->click(); });
    EXPECT_EQ(modales, (QStringList{"Informe de Respuesta"}));
    EXPECT_EQ(servidor.Peticiones(), 2);
    // 7001 left the default list; 7003 refused, listed again with its new state, unselected.
    ASSERT_EQ(v->DBGridF->rowCount(), 2);
    EXPECT_EQ(v->DBGridF->item(1, 1)->text(), "7003");
    EXPECT_EQ(v->DBGridF->item(1, 9)->text(), "Enviado-Incorrecto");
    EXPECT_TRUE(v->Seleccion().Seleccionadas().isEmpty());

    v->SeleccionarTodoClick();
    EXPECT_EQ(v->Seleccion().Seleccionadas().size(), 2);
    v->IntercambiarSeleccionClick();
    EXPECT_TRUE(v->Seleccion().Seleccionadas().isEmpty());
}

// The deadline is the upper bound of the ranges' date line: the lower bound the user gave
// stays, every click recomputes it, and the range dialog can take it away again.
TEST_P(VentanaEnvioTBAI, DeadlineOnAMondayListsUpToTheTuesdayBefore)
{
    const auto fecha = [](int m, int d) { return QDateTime(QDate(2024, m, d), QTime(0, 0)); };
    // Day-first dates that sort the other way as texts: 30/09 after 01/10 and 02/10.
    const std::pair<int, QDateTime> facturas[] = {
        {7001, fecha(10, 1)}, {7002, fecha(10, 2)}, {7003, fecha(9, 30)}, {7004, fecha(9, 2)}};
    for (const auto& [n, f] : facturas)
        Factura(n, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Pendiente"}, {"Fecha", f}});
    auto v = Ventana();
    v->Hoy = [] { return QDate(2024, 10, 7); };
    EXPECT_EQ(v->DBGridF->rowCount(), 4);
    const auto listadas = [&] {
        QStringList n;
        for (int f = 0; f < v->DBGridF->rowCount(); ++f)
            n << v->DBGridF->item(f, 1)->text();
        return n;
    };
    v->pbFechaLimite->click();
    EXPECT_EQ(ValorClave("Fecha", v->ValoresPreseleccionF), "|01/10/2024");
    EXPECT_TRUE(v->ValoresPreseleccionF.contains("FirmaFactura=!|"));
    EXPECT_EQ(listadas(), (QStringList{"7004", "7003", "7001"}));

    // A lower bound entered in the range dialog is kept by the deadline.
    modulo->DialogoDesdeHasta = [&](const QString& definicion, const QString& actuales) {
        const QStringList campos = definicion.section("DefinicionCampos=", 1).trimmed().split(';');
        QStringList valores = actuales.split("\r\n");
        for (int i = 0; i < campos.size(); ++i)
            if (campos[i].section(',', 0, 0) == "Fecha")
                valores[i] = "15/09/2024|";
        return valores.join("\r\n");
    };
    v->pbFiltrar_CamposClick();
    EXPECT_EQ(ValorClave("Fecha", v->ValoresPreseleccionF), "15/09/2024|");
    EXPECT_EQ(listadas(), (QStringList{"7003", "7001", "7002"}));
    // A holiday in the calendar moves the deadline back a day.
    Ejecutar("UPDATE PARAGENE SET CalendarioDiasFestivos = ?", {QString("03/10/2024")});
    for (QAction* a : v->PopupMenuFiltrarSituacion->actions())
        if (a->text() == "Activar Restricciones de Fecha Límite")
            a->trigger();
    EXPECT_EQ(ValorClave("Fecha", v->ValoresPreseleccionF), "15/09/2024|30/09/2024");
    EXPECT_EQ(listadas(), (QStringList{"7003"}));
    modulo->DialogoDesdeHasta = nullptr;
}

// A stand-in for the invoice window: its Table1 on FACTURA, as the document button expects.
class TfFacturaPrueba : public TForm
{
public:
    TfFacturaPrueba(QWidget* parent, const QString& BaseDatos) : TForm(parent)
    {
        auto* tabla = new TXOQTable(this);
        tabla->SetName(QStringLiteral("Table1"));
        tabla->SetDatabaseName(BaseDatos);
        tabla->SetTableName(QStringLiteral("FACTURA"));
        tabla->Open();
    }
};

TEST_P(VentanaEnvioTBAI, TheDocumentButtonOpensTheCurrentInvoice)
{
    Factura(7001, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Pendiente"}});
    Factura(7002, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Pendiente"}});
    auto v = Ventana();
    ASSERT_EQ(v->DBGridF->rowCount(), 2);
    const int fila = v->DBGridF->item(0, 1)->text() == "7002" ? 0 : 1;
    v->DBGridF->setCurrentCell(fila, 1);
    // Without the invoice window in the program, nothing opens.
    EXPECT_EQ(v->IrADocumentoSeleccionadoClick(), nullptr);
    const QString base = Empresa().DatabaseName();
    TRegistroClases::Instance().RegistrarVentana(
        "TfFACTHFAC", [base](QWidget* o) { return new TfFacturaPrueba(o, base); });
    // A user the program may open the invoice window for.
    Usuarios({TUsuario("ANA")});
    CodigoUsuarioActivo = "ANA";
    std::unique_ptr<TForm> factura(v->IrADocumentoSeleccionadoClick());
    ASSERT_NE(factura, nullptr);
    EXPECT_TRUE(factura->isVisible());
    EXPECT_EQ(factura->findChild<TXOQTable*>("Table1")->FieldByName("NumeroFactura")->AsInteger(), 7002);
    // An invoice the window cannot find leaves no window open.
    Ejecutar("DELETE FROM FACTURA WHERE NumeroFactura = 7002");
    EXPECT_EQ(v->IrADocumentoSeleccionadoClick(), nullptr);
    TRegistroClases::Instance().Eliminar("TfFACTHFAC");
}

// The main window knows the module only by its registered name and asks it by name, as it does
// at its first activation: the registered area answers with the message and the window.
TEST_P(VentanaEnvioTBAI, TheModuleAskedByNameTellsOfPendingInvoicesAndOpensTheWindow)
{
    RegistrarServiciosTributarios();
    const auto preguntar = [this] {
        bool pendientes = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(tbai.get(), "CheckFacturasTBAIPendientes",
                                              Q_RETURN_ARG(bool, pendientes)));
        return pendientes;
    };
    const auto ventanaAbierta = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "fTBAISRVE" && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    bool pendientes = true;
    EXPECT_TRUE(CerrandoModales([&] { pendientes = preguntar(); }).isEmpty());
    EXPECT_FALSE(pendientes);
    EXPECT_EQ(ventanaAbierta(), nullptr);

    Usuarios({TUsuario("ANA")});
    CodigoUsuarioActivo = "ANA";
    Factura(7001, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Enviado-Incorrecto"}});
    CerrandoModales([&] { pendientes = preguntar(); });
    EXPECT_TRUE(pendientes);
    EXPECT_TRUE(MensajeMostrado("Tiene facturas pendientes de enviar a TicketBAI."));
    QWidget* v = ventanaAbierta();
    ASSERT_NE(v, nullptr);
    delete v;
    TMDTicketBAI::AvisoPendientes() = nullptr;
}

// The state filter's presets and entries, the selection by state, the ordering submenu and the
// listing of what is shown.
TEST_P(VentanaEnvioTBAI, StateFilterSelectionByStateOrderingAndListing)
{
    const struct {
        int numero;
        const char* situacion;
        const char* situacionTBAI;
        double total;
    } facturas[] = {{7001, "", "Pendiente", 50},           {7002, "", "", 300},
                    {7003, "", "Enviado-Incorrecto", 200}, {7004, "", "Modificado-Parcial", 100},
                    {7005, "Anulada", "Enviado-Correcto", 10}, {7006, "", "Enviado-Correcto", 20}};
    for (const auto& f : facturas)
        Factura(f.numero, 0, {{"FirmaFactura", "F"}, {"Situacion", f.situacion},
                              {"SituacionTBAI", f.situacionTBAI}, {"TotalFactura", f.total}});
    auto v = Ventana();
    const auto listadas = [&] {
        QStringList n;
        for (int f = 0; f < v->DBGridF->rowCount(); ++f)
            n << v->DBGridF->item(f, 1)->text();
        return n;
    };
    const auto preset = [&](const char* texto) {
        for (QAction* a : v->PopupMenuFiltrarSituacion->actions())
            if (a->text() == texto)
                a->trigger();
    };
    EXPECT_EQ(listadas(), (QStringList{"7001", "7002", "7003", "7005"}));
    preset("Ver Solo Pendientes");
    EXPECT_EQ(v->FiltroSituacionF, "Pendiente,Anulada-Pendiente");
    EXPECT_EQ(listadas(), (QStringList{"7001", "7002", "7005"}));
    preset("Ver Solo Parciales");
    EXPECT_EQ(v->FiltroSituacionF, "Pendiente,Enviado-Parcial,Modificado-Parcial,Anulado-Parcial");
    EXPECT_EQ(listadas(), (QStringList{"7001", "7002", "7004"}));
    // One more entry, then none: every state.
    v->EntradaFiltro("Enviado-Correcto")->trigger();
    EXPECT_EQ(listadas(), (QStringList{"7001", "7002", "7004", "7005", "7006"}));
    for (QAction* a : v->PopupMenuFiltrarSituacion->actions())
        if (a->isCheckable() && a->isChecked())
            a->trigger();
    EXPECT_EQ(v->FiltroSituacionF, "");
    EXPECT_EQ(listadas().size(), 6);

    // Selecting the pending ones takes the empty state too and keeps what was selected.
    v->DBGridDblClick(2);
    for (QAction* a : v->PopupMenuSeleccionarSituacion->actions())
        if (a->text() == "Seleccionar Pendientes")
            a->trigger();
    EXPECT_EQ(v->Seleccion().Seleccionadas().size(), 3);

    // Date descending replaces ascending; total ascending is added after it (column order).
    EXPECT_TRUE(v->EntradaOrden("Fecha_ASC")->isChecked());
    v->EntradaOrden("Fecha_DESC")->trigger();
    EXPECT_EQ(v->OrdenacionF, "Fecha DESC");
    EXPECT_FALSE(v->EntradaOrden("Fecha_ASC")->isChecked());
    v->EntradaOrden("TotalFactura_ASC")->trigger();
    EXPECT_EQ(v->OrdenacionF, "Fecha DESC,TotalFactura ASC");
    EXPECT_EQ(listadas(), (QStringList{"7005", "7006", "7001", "7004", "7003", "7002"}));
    v->CancelarOrdenacionClick();
    EXPECT_EQ(v->OrdenacionF, "Fecha ASC");
    EXPECT_TRUE(v->EntradaOrden("Fecha_ASC")->isChecked());
    EXPECT_FALSE(v->EntradaOrden("TotalFactura_ASC")->isChecked());

    // The listing receives the rows shown, under its logical name.
    int filas = -1;
    QString nombre, titulo;
    modulo->ListadoProgramable = [&](TDataSet* d, const QString& n, const QString&, const QString& t) {
        filas = d->RecordCount();
        nombre = n;
        titulo = t;
    };
    preset("Ver Solo No Correctas");
    v->pbImprimir->click();
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(nombre, "TBAI.Facturas");
    EXPECT_EQ(titulo, "TBAI Facturas");
}

// "Campos": the ranges the user enters restrict the list; none at all asks first, and a "no"
// keeps the list as it was.
TEST_P(VentanaEnvioTBAI, FieldRangesRestrictTheList)
{
    for (int n : {7001, 7002, 7003})
        Factura(n, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Pendiente"}, {"CodigoCliente", n - 7000}});
    auto v = Ventana();
    ASSERT_EQ(v->DBGridF->rowCount(), 3);
    QString rangos;
    modulo->DialogoDesdeHasta = [&](const QString& definicion, const QString&) {
        const QStringList campos = definicion.section("DefinicionCampos=", 1).trimmed().split(';');
        QStringList valores;
        for (const QString& c : campos)
            valores << (c.section(',', 0, 0) == "CodigoCliente" ? rangos : QString());
        return valores.join("\r\n");
    };
    rangos = "2|3";
    v->pbFiltrar_CamposClick();
    EXPECT_EQ(v->DBGridF->rowCount(), 2);
    EXPECT_TRUE(v->ValoresPreseleccionF.contains("CodigoCliente=2|3"));
    // Nothing restricted: asked, and refused keeps the list.
    rangos.clear();
    QStringList preguntas;
    v->Confirmar = [&](const QString& p) { preguntas << p; return false; };
    v->pbFiltrar_CamposClick();
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_EQ(v->DBGridF->rowCount(), 2);
    v->Confirmar = [](const QString&) { return true; };
    v->pbFiltrar_CamposClick();
    EXPECT_EQ(v->DBGridF->rowCount(), 3);
    modulo->DialogoDesdeHasta = nullptr;
}

// A transaction left open is closed with its notice and nothing is sent until "Enviar" is
// pressed again; every walk over the list and the send tell their progress in the status bar,
// which is empty again when they end.
TEST_P(VentanaEnvioTBAI, SendWaitsForAnOpenTransactionAndTheStatusBarTellsTheProgress)
{
    for (int n : {7001, 7002}) {
        Factura(n, n == 7001 ? 0 : n - 1);
        Linea(n, 1, "Tornillos", 2, 50, 100);
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "");
    }
    auto v = Ventana();
    QApplication::processEvents();
    auto* simple = v->StatusBar1->findChild<QLabel*>("qt_textoSimple");
    ASSERT_NE(simple, nullptr);
    TextosPintados pintados(simple);
    const QString a = "7001||Pendiente", b = "7002||Pendiente";
    ASSERT_EQ(v->ClavesListadas(), (QStringList{a, b}));
    const auto tras = [&](const std::function<void()>& accion) {
        pintados.Textos.clear();
        accion();
        EXPECT_EQ(v->StatusBar1->SimpleText(), "");
        return pintados.Textos;
    };
    EXPECT_EQ(tras([&] { v->pbSeleccionarTodo->click(); }), (QStringList{"Seleccionando.." + a, "Seleccionando.." + b, ""}));
    EXPECT_EQ(tras([&] { v->pbIntercambiarSeleccion->click(); }), (QStringList{"Procesando.." + a, "Procesando.." + b, ""}));
    EXPECT_EQ(tras([&] { v->SeleccionarSituacion("Pendiente"); }),
              (QStringList{"Seleccionando.." + a, "Seleccionando.." + b, ""}));
    v->DBGridDblClick(1);
    ASSERT_EQ(v->Seleccion().Seleccionadas(), (QStringList{a}));

    QStringList preguntas;
    v->Confirmar = [&](const QString& p) { preguntas << p; return true; };
    TransaccionEnCurso = true;
    CerrandoModales([&] { v->pbEnviar_Datos->click(); });
    EXPECT_TRUE(MensajeMostrado("Un proceso anterior no ha finalizado correctamente"));
    EXPECT_FALSE(TransaccionEnCurso);
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_EQ(servidor.Peticiones(), 0);

    servidor.Guion({"aceptar"});
    QStringList textos;
    CerrandoModales([&] { textos = tras([&] { v->pbEnviar_Datos->click(); }); });
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_EQ(servidor.Peticiones(), 1);
    // 7001 accepted leaves the default list; 7002 is walked again, unselected.
    EXPECT_EQ(textos, (QStringList{"Enviando datos al servicio...", "", "Procesando.." + b, ""}));
    EXPECT_TRUE(v->Seleccion().Seleccionadas().isEmpty());
}

// The requests go off the window's thread: while one is in flight the window's events are
// served (it paints, its timers run) but it takes no clicks and cannot be closed; the progress
// window's cancel lets the request in flight finish and record its answer, and sends nothing
// after it.
TEST_P(VentanaEnvioTBAI, SendingRunsOffTheWindowThreadAndCancelWaitsForTheRequestInFlight)
{
    for (int n : {7001, 7002, 7003}) {
        Factura(n);
        Linea(n, 1, "Tornillos", 2, 50, 100);
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "");
    }
    auto v = Ventana();
    v->SeleccionarTodoClick();
    servidor.Guion({"lento"});
    int vueltas = 0;
    bool cancelado = false, deshabilitada = false, cerrada = true;
    QString rotulo;
    QTimer t;
    QElapsedTimer reloj;
    reloj.start();
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            w->close();
            return;
        }
        QProgressDialog* progreso = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == TProgresoEnvioTBAI::kNombre && w->isVisible())
                progreso = qobject_cast<QProgressDialog*>(w);
        if (!progreso || servidor.Peticiones() == 0)
            return;
        ++vueltas;
        if (!cancelado) {
            deshabilitada = !v->isEnabled();
            cerrada = v->close();
            progreso->findChild<QPushButton*>()->click();
            rotulo = progreso->labelText();
            cancelado = true;
        }
        if (reloj.elapsed() > 60000)
            t.stop();
    });
    t.start(20);
    v->pbEnviar_Datos->click();
    t.stop();
    EXPECT_TRUE(cancelado);
    EXPECT_TRUE(deshabilitada);
    EXPECT_FALSE(cerrada);
    EXPECT_TRUE(v->isEnabled());
    EXPECT_EQ(rotulo, "Cancelando: se espera la respuesta de la factura en curso...");
    // The window's thread went on while the service took its time.
    EXPECT_GT(vueltas, 10);
    // The request in flight was answered and recorded; nothing was sent after the cancel.
    EXPECT_EQ(servidor.Peticiones(), 1);
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM RELACION WHERE ClaveTablaA = '7001'").toInt(), 1);
    for (int n : {7002, 7003}) {
        EXPECT_EQ(Situacion(n), "Pendiente");
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM RELACION WHERE ClaveTablaA = ?", {QString::number(n)}).toInt(), 0);
    }
    // Not sent, still listed and selected for the next run.
    EXPECT_EQ(v->Seleccion().Seleccionadas(), (QStringList{"7002||Pendiente", "7003||Pendiente"}));
}

// The invoices handed over by invoicing go with the batch sending's progress window while the
// windows stay usable; the batch window sends nothing of its own meanwhile; the cancel lets the
// request in flight finish and leaves the invoice queued behind it pending, as the report says.
TEST_P(VentanaEnvioTBAI, TheSendingAfterInvoicingShowsTheProgressAndItsCancel)
{
    RegistrarServiciosTributarios();
    Factura(7001);
    Linea(7001, 1, "Tornillos", 2, 50, 100);
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    Factura(7002, 7001);
    Linea(7002, 1, "Tornillos", 2, 50, 100);
    ASSERT_EQ(tbai->FirmarTicketBAI(7002), "");
    auto v = Ventana();
    servidor.Guion({"lento"});
    TEnvioTrasFacturar& envio = tbai->EnvioTrasFacturar();
    // The second waits behind the first, of its chain and on its way.
    EXPECT_EQ(envio.Encolar(7001), "");
    EXPECT_EQ(envio.Encolar(7002), "");
    bool cancelado = false, usable = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        QProgressDialog* progreso = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == TProgresoEnvioTBAI::kNombre && w->isVisible())
                progreso = qobject_cast<QProgressDialog*>(w);
        if (cancelado || !progreso || servidor.Peticiones() == 0)
            return;
        usable = v->isEnabled();
        v->pbEnviar_Datos->click();
        progreso->findChild<QPushButton*>()->click();
        cancelado = true;
    });
    t.start(20);
    QElapsedTimer reloj;
    reloj.start();
    while (envio.EnCurso() && reloj.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    t.stop();
    EXPECT_TRUE(cancelado);
    EXPECT_TRUE(usable);
    EXPECT_TRUE(MensajeMostrado("Se están enviando las facturas recién hechas."));
    EXPECT_EQ(servidor.Peticiones(), 1);
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(Situacion(7002), "Pendiente");
    EXPECT_TRUE(MensajeMostrado("Envío cancelado: las facturas 7002 quedan pendientes de envío"));
    TMDTicketBAI::AvisoPendientes() = nullptr;
    TEnvioTrasFacturar::Seguimiento() = nullptr;
}

// "Ordenar Por" offers every column after the selection mark, the worked-out ones included,
// and the list follows them on both engines.
TEST_P(VentanaEnvioTBAI, EveryColumnAfterTheMarkCanOrderTheList)
{
    for (const auto& [n, dia] : {std::pair{7001, 20}, std::pair{7002, 25}, std::pair{7003, 10}}) {
        Factura(n, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Pendiente"}});
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha) VALUES (?, ?)", {n, QDateTime(QDate(2024, 9, dia), QTime(0, 0))});
        Linea(n, 1, "Tornillos", 1, 10, 10);
    }
    auto v = Ventana();
    QStringList entradas;
    for (QAction* a : v->OrdenarPor->actions())
        entradas << (a->isSeparator() ? QString("-") : a->objectName() + "=" + a->text());
    EXPECT_EQ(entradas.size(), 11 * 3 - 1);
    for (const char* e : {"NumeroFactura_ASC=N.Factura Ascendente", "SituacionTBAI_DESC=Situación TBAI Descendente",
                          "FechaOperacion_ASC=F.Operación Ascendente", "FechaOperacion_DESC=F.Operación Descendente",
                          "DescripcionOperacion_ASC=Descripción Operación Ascendente",
                          "DescripcionOperacion_DESC=Descripción Operación Descendente"})
        EXPECT_TRUE(entradas.contains(QString::fromUtf8(e))) << e;
    EXPECT_EQ(entradas.last(), "DescripcionOperacion_DESC=Descripción Operación Descendente");
    const auto listadas = [&] {
        QStringList n;
        for (int f = 0; f < v->DBGridF->rowCount(); ++f)
            n << v->DBGridF->item(f, 1)->text();
        return n;
    };
    // Same invoice date: the notes' latest date decides.
    ASSERT_NE(v->EntradaOrden("FechaOperacion_DESC"), nullptr);
    ASSERT_NE(v->EntradaOrden("DescripcionOperacion_ASC"), nullptr);
    v->EntradaOrden("FechaOperacion_DESC")->trigger();
    EXPECT_EQ(v->OrdenacionF, "Fecha ASC,FechaOperacion DESC");
    EXPECT_EQ(listadas(), (QStringList{"7002", "7001", "7003"}));
    EXPECT_TRUE(v->EntradaOrden("FechaOperacion_DESC")->isChecked());
    v->EntradaOrden("DescripcionOperacion_ASC")->trigger();
    EXPECT_EQ(v->OrdenacionF, "Fecha ASC,FechaOperacion DESC,DescripcionOperacion ASC");
    EXPECT_EQ(listadas(), (QStringList{"7002", "7001", "7003"}));
}

INSTANTIATE_FOR_ENGINES(VentanaEnvioTBAI);
