// The EDI export windows driven as real widgets over both engines: opened by class name with the
// presets their callers set, the customer's template and the proposed name, the checks before a
// run, the run itself and the send of its files through fake Zove Net hooks.
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "edi/messages/windows/TfODETEDES.h"
#include "edi/messages/windows/TfODETEINV.h"
#include "edi/messages/windows/TfODETEORS.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

// Exercises the order response, despatch advice and invoice export windows as their callers open
// them: created by class name, given preset properties, then shown. SetUp registers the window
// classes, points the output folders at one temporary directory and loads customers whose
// connection strings name their templates. Each test checks what the presets filled in, then
// clicks generate or send and looks at the files, the summary, the status and the log table.
// Sending goes through global hooks that a test replaces and TearDown resets, so no real mailbox
// is contacted.
class VentanasExportacionEDI : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        // The base SetUp may have skipped or failed, and that does not stop this function by
        // itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
        // Has to come before any window is opened, since Abrir creates them from their class
        // names.
        RegistrarMensajesEDI();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        for (const char* t : {"LOGEDI", "PARAGENE", "PEDIDO", "LPEDIDO", "MONEDA", "FACTURA", "ALBARAN", "LALBARAN",
                              "COBRO", "LPACKING", "BLOBTAB", "LOCKTAB", "TRANSPRT", "ENVASE"})
            Tabla(QString::fromLatin1(t));
        ASSERT_TRUE(dir.isValid());
        // File names take their stamp from this clock: 31 January 2025 at 09:14 gives
        // 202501310914.
        odette->RelojEDI = [] { return QDateTime(QDate(2025, 1, 31), QTime(9, 14, 5)); };
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, RazonSocial, CIF, CantidadUdAltVenta) VALUES (1, 'T', 'B01', 'NO')");
        Ejecutar("DELETE FROM PARAODET");
        // The three message kinds share one folder, so Ruta can build the expected path for each
        // of them.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionORDRSP, UbicacionAVIEXP, UbicacionINVOIC) VALUES "
                 "(1, ?, ?, ?)",
                 {dir.path(), dir.path(), dir.path()});
        odette->RefrescarParametros();
        // Customer 430 names the second template of each kind, RP2 and FA2, so a window that
        // merely took the first one would be noticed. Customer 431 has just a VDA template, and
        // only 430 has a mailbox.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, CadenaConexionEDI) VALUES "
                 "(430, 'Cañas Norte', 'A48000001', ?), (431, 'Otro', 'A48000002', ?)",
                 {"CodigoConfigEDIRespuestaPedidos=RP2\r\nCodigoConfigEDIFacturas=FA2\r\nBuzonZNE=ZNE430",
                  "CodigoConfigEDIExpediciones=VD"});
        // The number of rows per type matters, because the tests count the templates offered: two
        // ORDRSP, two INVOIC, one DESADV and one VDA 4913. The two INVOIC rows differ in format,
        // which decides the layout button.
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje, Instrucciones) VALUES "
                 "('RP1', 'Respuesta 1', 'ORDRSP', 'EDIFACT', ?), ('RP2', 'Respuesta 2', 'ORDRSP', 'EDIFACT', ?), "
                 "('DS', 'Despacho', 'DESADV', 'EDIFACT', ?), ('VD', 'VDA', 'VDA 4913', 'VDA', ?), "
                 "('FA1', 'Factura 1', 'INVOIC', 'EDIFACT', ?), ('FA2', 'Factura 2', 'INVOIC', 'ODETTE', ?)",
                 {"[CABECERA]\r\nBGM+{NumeroRegistro}'", "[CABECERA]\r\nBGM+{NumeroRegistro}'",
                  "[CABECERA]\r\nUNH+{Matricula}'", "[CABECERA]\r\n711", "[CABECERA]\r\nBGM+{NumeroFactura}'",
                  "[CABECERA]\r\nBGM+{NumeroFactura}'"});
        // Number 1235 is left out on purpose of the range 1234 to 1236, so a run over it must give
        // two files. Both orders belong to 430, which leaves 431 with none.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda) VALUES (1234, ?, 430, 1), "
                 "(1236, ?, 430, 1)",
                 {QDateTime(QDate(2025, 1, 31), QTime(0, 0)), QDateTime(QDate(2025, 1, 31), QTime(0, 0))});
    }
    void TearDown() override
    {
        // The hooks are static and may hold lambdas that capture a finished test's locals, so they
        // are emptied after each test.
        TMDFacturacion::ZoveNet() = {};
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        ModuloDatos = nullptr;
        OdetteTest::TearDown();
    }
    // Opens a window as its callers do and hands its ownership to the test. If the class is not
    // the expected one, the check fails and the returned pointer is null.
    template <class T> std::unique_ptr<T> Abrir(const QString& Clase, const QVariantMap& Preset = {})
    {
        TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
        EXPECT_NE(qobject_cast<T*>(ventana), nullptr) << qPrintable(Clase);
        // Presets are set as properties before the window is shown, so they are already there when
        // it first appears.
        for (auto it = Preset.cbegin(); it != Preset.cend(); ++it)
            ventana->setProperty(it.key().toUtf8().constData(), it.value());
        ventana->show();
        // Lets events queued by the showing run before the test reads any field.
        QApplication::processEvents();
        return std::unique_ptr<T>(qobject_cast<T*>(ventana));
    }
    // Looks for part of a text among all the messages shown so far and does not clear them. A
    // later check therefore needs a text that has not appeared earlier in the same test.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }
    // Changing a line edit from code does not emit editingFinished, so the signal is sent by hand
    // to run what leaving the field would.
    static void Salir(QLineEdit* e)
    {
        e->setFocus();
        emit e->editingFinished();
    }
    QString Ruta(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }
    QTemporaryDir dir;
};

TEST_P(VentanasExportacionEDI, OrderResponsesFromTheOrderWindowsPreset)
{
    auto w = Abrir<TfODETEORS>("TfODETEORS", {{"CodigoCliente", 430},
                                               {"DesdeRegistro", 1234},
                                               {"HastaRegistro", 1234},
                                               {"DesdeFecha", QDate(2025, 1, 31)},
                                               {"HastaFecha", QDate(2025, 1, 31)}});
    EXPECT_EQ(w->Caption(), "Exportación de Mensajes EDI de Respuesta de Pedidos de Cliente");
    EXPECT_EQ(w->EditNombreCliente->text(), "Cañas Norte");
    EXPECT_EQ(w->EditCIFCliente->text(), "A48000001");
    EXPECT_EQ(w->DesdeNumeroRegistro->text() + "-" + w->HastaNumeroRegistro->text(), "1234-1234");
    EXPECT_EQ(w->DesdeFechaPedido->text() + "-" + w->HastaFechaPedido->text(), "31/01/2025-31/01/2025");
    // The template comes from the customer's connection string; RP1 is first in the table but is
    // not the one chosen.
    EXPECT_EQ(w->CodigoConfiguracion(), "RP2");
    EXPECT_TRUE(w->rbEDIFACT->isChecked());
    // The proposed name joins the message type, the first order number, the customer's tax id and
    // the clock's stamp.
    EXPECT_EQ(w->EditNombreFicheroMensajeEDI->text(), Ruta("ORDRSP_1234_A48000001_202501310914.EDI"));
    EXPECT_EQ(w->EditCodigoConfiguracionMensaje->count(), 2);

    // 57 typed and left: both ends and the name without the tax id; 0 keeps the to-number.
    w->DesdeNumeroRegistro->setText("57");
    // Only leaving the field copies the number across and rebuilds the name; the text change alone
    // is not relied on.
    Salir(w->DesdeNumeroRegistro);
    EXPECT_EQ(w->HastaNumeroRegistro->text(), "57");
    EXPECT_EQ(w->EditNombreFicheroMensajeEDI->text(), Ruta("ORDRSP_57_202501310914.EDI"));
    w->DesdeNumeroRegistro->setText("0");
    Salir(w->DesdeNumeroRegistro);
    EXPECT_EQ(w->HastaNumeroRegistro->text(), "57");
    // An unknown customer changes nothing.
    w->EditCodigoCliente->setText("999");
    EXPECT_EQ(w->EditNombreCliente->text(), "Cañas Norte");
    EXPECT_EQ(w->CodigoConfiguracion(), "RP2");

    // A bad date stops the run with its message.
    w->EditCodigoCliente->setText("430");
    w->DesdeNumeroRegistro->setText("1234");
    w->HastaNumeroRegistro->setText("1236");
    w->DesdeFechaPedido->setText("32/01/2025");
    w->pbGenerar->click();
    EXPECT_TRUE(Mostrado("¡La fecha de Desde Fecha Pedido es incorrecta! Repita por favor."));
    EXPECT_TRUE(w->FicherosGenerados().isEmpty());
    // Day and month are accepted without leading zeros.
    w->DesdeFechaPedido->setText("1/1/2025");
    w->pbGenerar->click();
    EXPECT_EQ(w->TextoEstado(), "Proceso Generación Terminado");
    // The range 1234 to 1236 holds two orders, and each gets its own file.
    ASSERT_EQ(w->FicherosGenerados().size(), 2);
    for (const QString& f : w->FicherosGenerados())
        EXPECT_TRUE(QFileInfo::exists(f)) << qPrintable(f);
    // Each order response leaves one row in the log, unlike the invoices further down.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGEDI").toInt(), 2);

    // The send: each file of the run through the hooks, the customer's mailbox as recipient.
    QStringList enviados;
    // The fake manifest packs protocol, file name and recipient into one string, so a single
    // comparison covers all three. The argument called CIF receives the mailbox ZNE430, not the
    // tax id.
    TMDFacturacion::ZoveNet().GetManifestZoveNet = [](const QString& Protocolo, const QString& Archivo,
                                                      const QString& CIF, const QString&, const QString&,
                                                      const QDateTime&, const QString&) {
        return Protocolo + "|" + QFileInfo(Archivo).fileName() + "|" + CIF;
    };
    // Success is a returned identifier; failure is an empty string with the reason in Error. The
    // call is recorded first, so the refused file appears in the list as well.
    TMDFacturacion::ZoveNet().EnviarArchivoZoveNet = [&](const QString& Archivo, const QString& Manifiesto,
                                                         QString& Error) {
        enviados << Manifiesto;
        if (Archivo.contains("1236")) {
            Error = "Buzón lleno";
            return QString();
        }
        return QStringLiteral("77");
    };
    w->pbEnviar_ZoveNet->click();
    EXPECT_EQ(enviados, QStringList({"EDI_EDIVERSA|ORDRSP_1234_A48000001_202501310914.EDI|ZNE430",
                                     "EDI_EDIVERSA|ORDRSP_1236_A48000001_202501310914.EDI|ZNE430"}));
    // One line per file: "enviado" for the accepted one and the hook's own error text for the
    // other. The status still reports the sending as finished.
    EXPECT_EQ(w->UltimoResumen(), "ORDRSP_1234_A48000001_202501310914.EDI: enviado\n"
                                  "ORDRSP_1236_A48000001_202501310914.EDI: Buzón lleno");
    EXPECT_EQ(w->TextoEstado(), "Proceso de Envío Terminado");
    // A cancel between files stops the send after the first.
    enviados.clear();
    // Returning false cancels. One file has gone out by then, so the question is asked after a
    // file and not before the first.
    w->SeguirEnvio = [](int, int) { return false; };
    w->pbEnviar_ZoveNet->click();
    EXPECT_EQ(enviados.size(), 1);
}

TEST_P(VentanasExportacionEDI, SendWithoutFileOrServiceAndOpeningFromTheMenu)
{
    // Opened without presets, as from the menu: no customer gives a template, so the first of the
    // type, RP1, is selected.
    auto w = Abrir<TfODETEORS>("TfODETEORS");
    EXPECT_EQ(w->objectName(), "fODETEORS");
    EXPECT_EQ(w->CodigoConfiguracion(), "RP1");
    // The default start date follows the general clock's current year, not the fixed EDI clock
    // used for file names.
    EXPECT_EQ(w->DesdeFechaPedido->text(), "1/1/" + QString::number(Reloj::Hoy().year()));
    const int antes = int(sink.Shown().size());
    w->pbEnviar_ZoveNet->click();
    EXPECT_EQ(w->TextoEstado(), "Proceso de Envío Terminado");
    // With no run made and no file to send, the process ends without showing any message.
    EXPECT_EQ(int(sink.Shown().size()), antes);
    // A file in the box but no Zove Net client: said once.
    QFile f(Ruta("X.EDI"));
    // An empty file is enough, because the test only needs it to exist.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // No run has been made in this window, so the file to send comes from the name box.
    w->EditNombreFicheroMensajeEDI->setText(Ruta("X.EDI"));
    w->pbEnviar_ZoveNet->click();
    // This test sets no hooks, which is how a missing client looks to the window.
    EXPECT_EQ(w->UltimoResumen(), kZoveNetNoDisponible);
    // No order in the range.
    w->EditCodigoCliente->setText("431");
    // Both orders of the fixture belong to customer 430, so 431 has nothing to export.
    w->pbGenerar->click();
    EXPECT_TRUE(Mostrado("No existen pedidos para exportar"));
}

TEST_P(VentanasExportacionEDI, DespatchAdvicesFromThePackingListPreset)
{
    // The notes are dated 5 March 2024 to match the preset dates below; outside that range they
    // would not be found.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (4711, ?, 431), (4712, ?, 431)",
             {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 5), QTime(0, 0))});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroBultos) VALUES "
             "(4711, 1, 'A', 2, 1), (4712, 1, 'A', 3, 1)");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo')");
    auto w = Abrir<TfODETEDES>("TfODETEDES", {{"CodigoCliente", 431},
                                               {"DesdeAlbaran", 4711},
                                               {"HastaAlbaran", 4711},
                                               {"DesdeFecha", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
                                               {"HastaFecha", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
                                               {"FechaLlegada", QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
    EXPECT_EQ(w->Caption(), "Exportación de Mensajes EDI de Expediciones");
    // A "VDA 4913" customer: its button, its kind's templates, its own template.
    EXPECT_TRUE(w->rbVDA->isChecked());
    // The customer's template VD is of type "VDA 4913", and that alone selects the button and the
    // standard.
    EXPECT_EQ(w->NormaMensaje(), "VDA 4913");
    EXPECT_EQ(w->EditCodigoConfiguracionMensaje->count(), 1);
    EXPECT_EQ(w->CodigoConfiguracion(), "VD");
    EXPECT_EQ(w->EditFechaLlegada->text(), "05/03/2024");
    // The registration starts with a filler text, so the check for an empty one can only fail
    // after the field is cleared.
    EXPECT_EQ(w->EditMatricula->text(), "0000-XXX");
    w->EditHoraLlegada->setText("9:07:00");
    Salir(w->DesdeAlbaran);
    // The stamp joins the clock's date and the typed arrival time without a leading zero: 20250131
    // and 9:07 give 20250131907. The clock's own 09:14 would have given 914.
    EXPECT_EQ(w->EditNombreFicheroMensajeEDI->text(), Ruta("VDA 4913_4711_20250131907.EDI"));

    // DESADV: its templates; an empty registration is refused, and labels are asked for.
    w->rbDESADV->setChecked(true);
    // Switching to DESADV reloads the templates. Customer 431 names none of that type, so the only
    // one, DS, is taken.
    EXPECT_EQ(w->CodigoConfiguracion(), "DS");
    w->EditMatricula->clear();
    w->pbGenerar->click();
    EXPECT_TRUE(Mostrado("¡Debe rellenar el Número de Matrícula!"));
    // The hour is made invalid while the registration is filled in, so that the hour check is the
    // one that stops the run.
    w->EditHoraLlegada->setText("25:99");
    w->EditMatricula->setText("1234-BCD");
    w->pbGenerar->click();
    EXPECT_TRUE(Mostrado("¡La hora de Llegada es incorrecta! Repita por favor."));
    w->EditHoraLlegada->setText("9:07:00");
    w->HastaAlbaran->setText("4712");
    w->pbGenerar->click();
    // No packing rows are loaded, so the run over both notes stops at the labels and writes
    // nothing for either.
    EXPECT_TRUE(Mostrado("¡ Debe generar previamente las etiquetas del albarán N. 4712 !"));
    EXPECT_TRUE(w->FicherosGenerados().isEmpty());
    // Without the packing list each note is written to its own file, the last one shown.
    QStringList abiertos;
    // Stands in for opening a document and records the path it is asked to open.
    AccionAbrirDocumento() = [&](const QString& Ruta) {
        abiertos << Ruta;
        return true;
    };
    w->rbSinListaEmpaque->setChecked(true);
    w->VisualizarFichero->setChecked(true);
    w->pbGenerar->click();
    // Emptied straight after the run, before the ASSERT below can leave the test, because the hook
    // is global and refers to a local list.
    AccionAbrirDocumento() = {};
    ASSERT_EQ(w->FicherosGenerados().size(), 2) << qPrintable(w->UltimoResumen());
    // The name proposed while VDA was chosen keeps its prefix after the change to DESADV; only the
    // note number moves on, from 4711 to 4712.
    EXPECT_EQ(QFileInfo(w->FicherosGenerados().value(1)).fileName(), "VDA 4913_4712_20250131907.EDI");
    EXPECT_EQ(abiertos, QStringList({w->FicherosGenerados().value(1)}));
    // Both notes carry article A, yet it appears under a single key.
    EXPECT_EQ(w->Temporales().Temporal.keys(), QStringList({"A"}));

    // VDA runs with an empty registration.
    for (const QString& f : w->FicherosGenerados())
        QFile::remove(f);
    w->rbVDA->setChecked(true);
    w->EditMatricula->clear();
    // With a single note in the range, the name typed in the box is the one written.
    w->EditNombreFicheroMensajeEDI->setText(Ruta("V.EDI"));
    w->DesdeAlbaran->setText("4712");
    w->HastaAlbaran->setText("4712");
    w->pbGenerar->click();
    EXPECT_TRUE(QFileInfo::exists(Ruta("V.EDI")));

    // The template master on the chosen template.
    std::unique_ptr<TForm> maestro(w->pbAccederA_ConfMensajeClick());
    // The caller owns the returned window, hence the unique_ptr.
    ASSERT_NE(maestro, nullptr);
    EXPECT_EQ(maestro->objectName(), "fODETCFGM");
}

TEST_P(VentanasExportacionEDI, InvoiceMessagesFromTheInvoiceWindowsPreset)
{
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente) VALUES (900, ?, 430)",
             {QDateTime(QDate(2025, 2, 10), QTime(0, 0))});
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (60, ?, 430)",
             {QDateTime(QDate(2025, 2, 9), QTime(0, 0))});
    // This line links note 60 to invoice 900; the invoice has no other lines.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroFactura) VALUES "
             "(60, 1, 'A', 1, 900)");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo')");
    auto w = Abrir<TfODETEINV>("TfODETEINV", {{"CodigoCliente", 430},
                                               {"DesdeFactura", 900},
                                               {"HastaFactura", 900},
                                               {"DesdeFecha", QDate(2025, 2, 10)},
                                               {"HastaFecha", QDate(2025, 2, 10)}});
    EXPECT_EQ(w->objectName(), "fODETEINV");
    // Template FA2 has the ODETTE format, so the customer's template also decides the layout
    // button.
    EXPECT_TRUE(w->rbODETTE->isChecked());
    EXPECT_EQ(w->CodigoConfiguracion(), "FA2");
    EXPECT_EQ(w->EditNombreFicheroMensajeEDI->text(), Ruta("INVOIC_900_A48000001_202501310914.EDI"));
    // Both layouts list the same templates.
    for (QRadioButton* rb : {w->rbEDIFACT, w->rbODETTE}) {
        rb->click();
        EXPECT_EQ(w->EditCodigoConfiguracionMensaje->count(), 2);
    }
    w->pbGenerar->click();
    ASSERT_EQ(w->FicherosGenerados().size(), 1);
    QFile f(Ruta("INVOIC_900_A48000001_202501310914.EDI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The template has no line end after its last segment, but the written file closes it with CR
    // LF.
    EXPECT_EQ(f.readAll(), "BGM+900'\r\n");
    // Unlike order responses, generating invoices adds no rows to the log table.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGEDI").toInt(), 0);
    // Invoice 900 is the only one loaded, so a range starting at 901 is empty.
    w->DesdeFactura->setText("901");
    Salir(w->DesdeFactura);
    w->pbGenerar->click();
    EXPECT_TRUE(Mostrado("No existen facturas para exportar"));
}

TEST_P(VentanasExportacionEDI, ANewWindowClosesTheOneOpenUnderItsName)
{
    for (const char* clase : {"TfODETEORS", "TfODETEDES", "TfODETEINV"}) {
        SCOPED_TRACE(clase);
        // A QPointer turns null when its window is destroyed, which is how the test sees the
        // closing.
        QPointer<TForm> abierta = TRegistroClases::Instance().CrearVentana(QString::fromLatin1(clase), nullptr);
        ASSERT_TRUE(abierta);
        abierta->show();
        // Another instance name is another window: it stays open beside it.
        QPointer<TForm> otroNombre = TRegistroClases::Instance().CrearVentana(QString::fromLatin1(clase), nullptr);
        // Renamed before it is shown, because showing a window is what closes another one with the
        // same name.
        otroNombre->SetName(abierta->Name() + "S");
        otroNombre->show();
        // The three windows share this base class, so the same body can check the customer fields
        // of each.
        auto nueva = Abrir<TfODETExportacionEDI>(QString::fromLatin1(clase), {{"CodigoCliente", 430}});
        // Deferred deletions are not carried out by the processEvents call in Abrir, so they are
        // flushed here before looking at the pointers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(abierta.isNull());
        ASSERT_FALSE(otroNombre.isNull());
        EXPECT_TRUE(otroNombre->isVisible());
        EXPECT_TRUE(nueva->isVisible());
        // Closing the old window must not cost the new one its preset.
        EXPECT_EQ(nueva->EditCodigoCliente->text(), "430");
        EXPECT_EQ(nueva->EditNombreCliente->text(), "Cañas Norte");
        // Showing it again (brought forward) closes nothing.
        nueva->hide();
        // A second showing runs the same-name check again; the window must not count itself as the
        // one to close, nor touch the renamed one.
        nueva->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(otroNombre.isNull());
        // This window has no parent and no smart pointer, so it is deleted by hand before the next
        // class is tried.
        delete otroNombre.data();
    }
}

// Runs each test above once per database engine.
INSTANTIATE_FOR_ENGINES(VentanasExportacionEDI);
