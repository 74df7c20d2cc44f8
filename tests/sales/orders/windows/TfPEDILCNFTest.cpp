// The order confirmation listing on both engines, driven through its widgets: opening by class
// name with the menu's ranges, a caller's presets, the checks of a run in their order, the rows
// a run writes into the engine's tables (long currency abbreviations and customer versions
// included), a real PDF checked with qpdf and pdftotext, and the order e-mail delivered over
// SMTP to a loopback server and read back with Python's email module.
#include "platform/base/Reloj.h"
#include "sales/engine/FacturacionFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "platform/ui/UiPrueba.h"
#include "print/TfGENELIMP.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDILCNF.h"
#include "sales/orders/windows/TfPEDILPEE.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// Seeds order 4711 and a small text-defined print format, then lets the listing run unattended
// into a PDF file. Two more fixtures build on this one: the first puts the real listing behind the
// order e-mail and sends it to a local SMTP server, the second adds customers and orders for the
// batch window. Each starts from its parent's SetUp and stops if that was skipped or failed, and
// each TearDown undoes its own part before calling the parent's. The print flags, the class and
// module registries and the static PDF hook are shared beyond a test, so what is set in them has
// to be reset.
class ListadoConfirmacionTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        // The base SetUp can end early without stopping this one, and the statements below need
        // its session.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "PARAPEDI", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA",
                              "TRANSPRT", "RESPDOC", "OPERARIO", "CLIEARTI", "GACLIART", "DESARTIC", "GRANTAB",
                              "PARAALMA", "TARIFA", "EMAILFMT"})
            Tabla(QString::fromLatin1(t));
        // With preview and printer dialog off, a run ends without anybody having to answer;
        // TearDown turns the dialog flag back.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
        // The PDF shows just the fields named by the Camp entries here. A test that looks for
        // another value in the PDF text needs an entry for it first.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('PED', 'Confirmacion', 'Pedido Cliente', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;PEDIDO\nCamp=50;10;0;NumeroRegistro\n"
                                 "Camp=10;20;0;Nombre\nCamp=10;30;0;TotalPedido\n[LINEAS]\n"
                                 "Camp=10;0;0;CodigoArticulo\nCamp=60;0;0;Cantidad\nCamp=90;0;0;VersionAlternativa\n")});
        // A long abbreviation on purpose. The format does not print it, so it is checked in the
        // listing's header table.
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUROS-LAR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, DirecCorreoElectronico) "
                 "VALUES (1, 'Uno', 1, 'compras@cliente.test')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('ART-1', 'Tornillo')");
        // Gives the article this customer's own code and version; the listing has to carry both
        // into its line table.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo, VersionAlternativa) "
                 "VALUES (1, 'ART-1', 'SU-ART', 'REVISION-12')");
        // Dated today because the window opens with the range of the current year; a fixed date
        // would fall outside it in another year.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Nombre, Estado) "
                 "VALUES (4711, ?, 1, 1, 1, 'Cliente Uno', 'Pendiente')",
                 {QDateTime(Reloj::Hoy(), QTime(0, 0))});
        // 3 units at 100 make 300, and 21 % VAT adds 63: the 363 that the tests look for as the
        // order's total.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "PorcentajeIVA, PorcentajeRgo, Estado) VALUES (4711, 1, 'ART-1', 'Tornillo', 3, 100, 300, 21, 0, "
                 "'Pendiente')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }
    void TearDown() override
    {
        // The registry entry is cleared before the object is destroyed, so no lookup can find a
        // dead pointer in between.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        FacturacionTest::TearDown();
    }
    // Short form for the queries on the run's own tables, which the tests also drop through
    // General(). The rows come as maps read with lower-case field names.
    QList<QVariantMap> Filas(const QString& sql) { return FilasGenerales(sql); }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(ListadoConfirmacionTest, AbrePorSuNombreConLosRangosDelMenu)
{
    RegistrarVentanasPedidos();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDILCNF"));
    // The window belongs to the caller, so it is held in a smart pointer from the start.
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfPEDILCNF"));
    auto* w = qobject_cast<TfPEDILCNF*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Listado de Confirmación de Pedidos");
    EXPECT_EQ(w->objectName(), "fPEDILCNF");
    // The year comes from Reloj, the same clock that dates the seeded order.
    const int anio = Reloj::Hoy().year();
    EXPECT_EQ(QStringList({w->DesdeRegistro->Text(), w->HastaRegistro->Text(), w->DesdeCliente->Text(),
                           w->HastaCliente->Text(), w->DesdeFecha->Text(), w->HastaFecha->Text()}),
              QStringList({"0", "999999999", "0", "999999999", QString("01/01/%1").arg(anio),
                           QString("31/12/%1").arg(anio)}));
    EXPECT_TRUE(w->ExcluirLineasAnuladas->Checked());
    EXPECT_TRUE(w->ListarConfirmacionesValoradas->Checked());
    EXPECT_FALSE(w->ListarSoloArticulosPdtes->Checked());
    EXPECT_TRUE(w->VisualizacionPrevia->Checked());
    EXPECT_EQ(w->CodigosFormato(), QStringList({"PED"}));
    // The e-mail's listing is the window's.
    EXPECT_TRUE(static_cast<bool>(TMDPedidos::ListadoConfirmacionPDF()));
    // Registering the windows set this static hook, and this fixture's TearDown does not touch it,
    // so the test clears it before the next one.
    TMDPedidos::ListadoConfirmacionPDF() = nullptr;
}

TEST_P(ListadoConfirmacionTest, PresetsDelLlamador)
{
    // One format for e-mail and one for an unrelated type, to show which of them each document
    // type offers.
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento) VALUES ('PEM', 'Por correo', 'Pedido E-Mail'), "
             "('OTRO', 'Otro', 'Factura')");
    TOpcionesConfirmacionPedidos o;
    // Equal limits choose a single order, customer and day.
    o.DesdeRegistro = o.HastaRegistro = 4711;
    o.DesdeCliente = o.HastaCliente = 1;
    o.DesdeFecha = o.HastaFecha = QDate(2026, 3, 10);
    o.CodigoImpreso = "PEM";
    TfPEDILCNF w(nullptr, o, almacen.get());
    EXPECT_EQ(QStringList({w.DesdeRegistro->Text(), w.HastaRegistro->Text(), w.DesdeCliente->Text(),
                           w.HastaFecha->Text()}),
              QStringList({"4711", "4711", "1", "10/03/2026"}));
    EXPECT_EQ(w.CodigosFormato(), QStringList({"PED", "PEM"}));
    // Index 1 is PEM, the caller's format; the presets choose it in the list and do not shorten
    // the list to it.
    EXPECT_EQ(w.EditFormatoImpreso->ItemIndex(), 1);
    // A type of its own offers only its formats; a type without formats falls back on the
    // order's two.
    TOpcionesConfirmacionPedidos tipo;
    tipo.TipoDocumento = "Factura";
    EXPECT_EQ(TfPEDILCNF(nullptr, tipo, almacen.get()).CodigosFormato(), QStringList({"OTRO"}));
    tipo.TipoDocumento = "Nada";
    EXPECT_EQ(TfPEDILCNF(nullptr, tipo, almacen.get()).CodigosFormato(), QStringList({"PED", "PEM"}));
}

TEST_P(ListadoConfirmacionTest, ComprobacionesEnSuOrden)
{
    // Each case spoils one input of a window that would otherwise list. The two 1890 cases mark
    // the edge of the date check: 1 January is refused and 2 January is the first day accepted, so
    // that run lists.
    const struct
    {
        std::function<void(TfPEDILCNF&)> preparar;
        QStringList avisos; // in the order shown; empty: the run lists
    } casos[] = {
        {[](TfPEDILCNF& w) { w.DesdeRegistro->SetText(""); },
         {"¡El valor de Desde Pedido es incorrecto! Repita por favor."}},
        {[](TfPEDILCNF& w) { w.HastaCliente->SetText("x"); }, {"¡El valor de Hasta Cliente es incorrecto! Repita por favor."}},
        {[](TfPEDILCNF& w) { w.DesdeFecha->SetText("1/1/1890"); },
         {"¡La fecha de Desde Fecha es incorrecta! Repita por favor."}},
        {[](TfPEDILCNF& w) { w.DesdeFecha->SetText("2/1/1890"); }, {}},
        // No format: told, and the ranges still checked (an empty order number stops there).
        {[](TfPEDILCNF& w) {
             // Both faults are set together to show that the missing format does not end the
             // checks: two messages are expected, in this order.
             w.EditFormatoImpreso->SetItemIndex(-1);
             w.DesdeRegistro->SetText("");
         },
         {"¡Debe definir el Formato del Impreso", "¡El valor de Desde Pedido es incorrecto! Repita por favor."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.avisos.join('|')));
        TfPEDILCNF w(nullptr, {}, almacen.get());
        w.VisualizacionPrevia->SetChecked(false);
        // Keeps the run's tables after the listing, which makes dropping them the test's task at
        // the end of each round.
        w.ConservarTemporales = true;
        QTemporaryDir carpeta;
        // The "PDF:" prefix sends the output to the given file without asking for a printer.
        w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("c.pdf");
        c.preparar(w);
        // Cleared after the preparation, so that the messages compared are those of the run alone.
        sink.Clear();
        w.pbListarClick();
        QStringList avisos;
        for (const auto& e : sink.Shown())
            avisos << e.text;
        EXPECT_EQ(avisos, c.avisos);
        // A case with messages must list no order and leave no file; the case without messages
        // must do both. The two conditions are read from the same expected list.
        EXPECT_EQ(w.PedidosListados().isEmpty(), !c.avisos.isEmpty());
        EXPECT_EQ(QFileInfo::exists(carpeta.filePath("c.pdf")), c.avisos.isEmpty());
        // A run stopped by a check may have made no tables; the names are then empty and there is
        // nothing to drop.
        if (!w.TablaCabecera().isEmpty()) {
            General().Execute("DROP TABLE " + w.TablaCabecera());
            General().Execute("DROP TABLE " + w.TablaLineas());
        }
    }
}

TEST_P(ListadoConfirmacionTest, FilasYPDFDelPedido)
{
    TfPEDILCNF w(nullptr, {}, almacen.get());
    w.VisualizacionPrevia->SetChecked(false);
    w.ConservarTemporales = true;
    TTempFolder carpeta;
    const QString pdf = carpeta.File("confirmacion.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    // Fatal on failure, because the queries below build their SQL from the table names of a run
    // that has listed.
    ASSERT_EQ(w.PedidosListados(), QList<int>({4711}));
    EXPECT_EQ(w.ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    EXPECT_FALSE(w.Listando);
    // Values longer than the print declaration's sizes of old are printed whole.
    const auto cabeceras = Filas("SELECT * FROM " + w.TablaCabecera());
    ASSERT_EQ(cabeceras.size(), 1);
    EXPECT_EQ(cabeceras[0].value("abreviaturamoneda").toString(), "EUROS-LAR");
    // 300 for the line plus 63 of VAT.
    EXPECT_DOUBLE_EQ(cabeceras[0].value("totalpedido").toDouble(), 363);
    const auto lineas = Filas("SELECT * FROM " + w.TablaLineas());
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0].value("versionalternativa").toString(), "REVISION-12");
    EXPECT_EQ(lineas[0].value("codigoalternativo2").toString(), "SU-ART");
    General().Execute("DROP TABLE " + w.TablaCabecera());
    General().Execute("DROP TABLE " + w.TablaLineas());
    // qpdf ends with 0 when it finds neither errors nor warnings, so a file that merely opens is
    // not enough.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The final "-" makes pdftotext write to standard output, where Salida picks it up.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    for (const char* esperado : {"4711", "Cliente Uno", "ART-1", "363", "REVISION-12"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << qPrintable(texto);
}

TEST_P(ListadoConfirmacionTest, ImpresionDirectaListaYSeCierra)
{
    TTempFolder carpeta;
    TOpcionesConfirmacionPedidos o;
    o.ImpresionDirecta = true;
    o.ImpresoraIncondicional = "PDF:" + carpeta.File("directa.pdf");
    // Created without a parent and not deleted here: the window has to delete itself, and the
    // QPointer turns null when it does.
    QPointer<TfPEDILCNF> w = new TfPEDILCNF(nullptr, o, almacen.get());
    w->show();
    // The preview box is ticked by default, as the first test shows; direct printing has to untick
    // it.
    EXPECT_FALSE(w->VisualizacionPrevia->Checked());
    // Runs the event loop while waiting, which the window needs to list and close. The file is
    // looked at after that, when the run is over.
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), kPlazoVentanaMs);
    EXPECT_TRUE(QFileInfo(carpeta.File("directa.pdf")).size() > 0);
}

// The order e-mail through the real listing and the data module's e-mail service, to a
// loopback SMTP server.
class EMailConfirmacionTest : public ListadoConfirmacionTest
{
protected:
    void SetUp() override
    {
        // Checked ahead of the parent's SetUp, so that without the mail server package no tables
        // are prepared for nothing.
        TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
        ListadoConfirmacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program's temporary folder is pointed at one of the test's own, where Restos can see
        // what a sending leaves behind. The old value is kept for TearDown.
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        // Written before ModuloDatosCreate is called below, so that the module starts with this
        // mail client setting.
        Ejecutar("UPDATE PARAGENE SET CfgCorreoElectronico = 'ClienteSMTP=Indy' WHERE IdRegistro = 1");
        Usuarios({{"ANA"}});
        CodigoUsuarioActivo = "ANA";
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        RegistrarVentanasPedidos();
        pedidos = std::make_unique<TMDPedidos>(sesion->Database, *facturacion);
        // Grants just the title held in derecho, and reads it at the time of each call, so a test
        // can change the right halfway.
        facturacion->AccesoPrograma = [this](const QString& titulo) { return titulo == derecho; };
        ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
        // Takes the path before the first bar in adjuntos and reads the PDF before passing the
        // message on. It has to be read here, because the sending is expected to leave no file in
        // the temporary folder afterwards.
        modulo->EnviarEMailPreparado = [this](const QString&, const QString& direccion, const QString& asunto,
                                              const QString& cuerpo, const QString& adjuntos, QString& error,
                                              const QString&, const QString&) {
            QFile f(adjuntos.section('|', 0, 0));
            if (f.open(QIODevice::ReadOnly))
                pdf = f.readAll();
            nombreAdjunto = QFileInfo(f.fileName()).fileName();
            return servidor.Enviar(certificados.File("servidor.pem"), direccion, asunto, cuerpo, adjuntos, error);
        };
    }
    void TearDown() override
    {
        TMDPedidos::ListadoConfirmacionPDF() = nullptr;
        // Released before the parent's TearDown because it was built on the session's database and
        // the billing module, which belong to the fixtures below.
        pedidos.reset();
        // TearDown also runs after a skipped SetUp. The saved folder is then still null, and the
        // setting must not be overwritten with it.
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        ListadoConfirmacionTest::TearDown();
    }
    // Looks one level down, at the files inside the sub-folders of the temporary folder. Empty
    // sub-folders do not count, and files lying directly in the folder are not listed.
    QStringList Restos() const
    {
        QStringList r;
        for (const QFileInfo& d : QDir(temporal.Path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            r << QDir(d.filePath()).entryList(QDir::Files);
        return r;
    }

    std::unique_ptr<TMDPedidos> pedidos;
    TTempFolder temporal, certificados, buzon;
    TServidorSMTP servidor;
    // The last of these is the one right AccesoPrograma grants; it starts as the confirmation
    // listing's title.
    QString carpetaAnterior, nombreAdjunto, derecho = "Listado de Confirmación de Pedidos";
    // Bytes of the last attachment handed over for sending; still empty when no readable one came
    // that far.
    QByteArray pdf;
};

TEST_P(EMailConfirmacionTest, LaConfirmacionLlegaPorSMTP)
{
    // The server has to be listening before the order is sent. It uses the certificate made in
    // SetUp for STARTTLS.
    ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                 certificados.File("servidor.key"), "starttls", "envios@tarvelo.test", "p"))
        << servidor.Salida().constData();
    const auto r = pedidos->EnviarPedidoPorEMail(4711, {});
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    const QString crudo = buzon.File("crudo.eml");
    QFile f(crudo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The message is saved as received, so that a parser independent of the program's own mail
    // code judges it.
    f.write(mensajes[0]["datos"].toString().toUtf8());
    f.close();
    // Prints the recipient and then one line per attachment with its name and SHA-256. A second
    // attachment would add a line and break the comparison below.
    const QString script = "import email,email.policy,hashlib,sys\n"
                           "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                           "print(m['To'])\n"
                           "for p in m.iter_attachments():\n"
                           " print(p.get_filename(), hashlib.sha256(p.get_payload(decode=True)).hexdigest())\n";
    const QString salida = QString::fromUtf8(EjecutarHerramienta(kPython, {"-c", script, crudo}).Salida).trimmed();
    // Both sides write the hash in lower-case hex, so the texts compare directly. Equal hashes
    // mean the PDF came through the mail encoding byte for byte.
    EXPECT_EQ(salida, "compras@cliente.test\n" + nombreAdjunto + " " +
                          QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex());
    // qpdf needs a file, and the one that was attached is no longer there, so the captured bytes
    // are written out again.
    const QString copia = buzon.File("pedido.pdf");
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(pdf);
    c.close();
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", copia}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", copia, "-"}).Salida);
    EXPECT_TRUE(texto.contains("4711")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("363")) << qPrintable(texto);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

TEST_P(EMailConfirmacionTest, NadaSaleSinDerechoNiFormato)
{
    // A free port with no server started: an attempted sending would have nowhere to go.
    servidor.Puerto = PuertoLibre();
    // The delivery-note listing's right is not the confirmation's.
    derecho = "Listado de Albaranes";
    auto r = pedidos->EnviarPedidoPorEMail(4711, {});
    EXPECT_FALSE(r.Enviado);
    // The sending hook fills pdf before it contacts the server, so an empty value shows the order
    // was stopped earlier and not just undelivered.
    EXPECT_TRUE(pdf.isEmpty());
    // The listing refuses to run without a format: no PDF, nothing sent, and the result says so.
    derecho = "Listado de Confirmación de Pedidos";
    // With the right restored, the missing format is the one thing left that can stop the sending.
    Ejecutar("DELETE FROM IMPRESO");
    r = pedidos->EnviarPedidoPorEMail(4711, {});
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(r.Motivo.contains("4711")) << qPrintable(r.Motivo);
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

// The batch e-mailing window sending through the real order e-mail to the loopback server: only
// the orders of customers the ticked box takes, each message to its customer with one PDF of
// its own order.
class EnvioMasivoEMailTest : public EMailConfirmacionTest
{
protected:
    void SetUp() override
    {
        EMailConfirmacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The three customers differ in how they take their orders: 1 by paper and e-mail, 2 with
        // nothing stated, 3 by e-mail alone. The tests tell the boxes apart by who receives a
        // message.
        Ejecutar("UPDATE CLIENTE SET Instrucciones = 'TipoEmisionPedido=Papel+E-Mail' WHERE Codigo = 1");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, DirecCorreoElectronico) "
                 "VALUES (2, 'Papel', 1, 'papel@cliente.test')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, DirecCorreoElectronico, Instrucciones) "
                 "VALUES (3, 'Tres', 1, 'tres@cliente.test', 'TipoEmisionPedido=E-Mail')");
        // Order 4712 goes to customer 2 and 4713 to customer 3; with 4711 of customer 1 each
        // customer has exactly one order.
        for (const auto& [numero, cliente] : {std::pair<int, int>{4712, 2}, {4713, 3}}) {
            Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Nombre, Estado) "
                     "VALUES (?, ?, ?, 1, 1, 'Otro', 'Pendiente')",
                     {numero, QDateTime(Reloj::Hoy(), QTime(0, 0)), cliente});
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, "
                     "Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (?, 1, 'ART-1', 'Tornillo', 2, 50, 100, "
                     "21, 0, 'Pendiente')",
                     {numero});
        }
        // The batch window is not given the orders module, so it has to be registered before a
        // test creates the window.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDPedidos")) = pedidos.get();
        ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                     certificados.File("servidor.key"), "starttls", "envios@tarvelo.test", "p"))
            << servidor.Salida().constData();
    }
    void TearDown() override
    {
        // Taken out before the parent's TearDown, which destroys the module this entry points to.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDPedidos")) = nullptr;
        EMailConfirmacionTest::TearDown();
    }
    QList<TCorreoLeido> Leidos() { return LeerCorreos(servidor, buzon.Path()); }
};

TEST_P(EnvioMasivoEMailTest, CadaPedidoLlegaASuClienteConSuPDF)
{
    TfPEDILPEE w(nullptr, false, almacen.get());
    // No e-mail format: the printed order's is offered.
    EXPECT_EQ(w.CodigosFormato(), QStringList({"PED"}));
    w.pbListarClick();
    // Customers 1 and 3 match the box ticked by default. Order 4712 is left out because customer 2
    // states no way of issue.
    EXPECT_TRUE(MensajeMostrado("Pedidos enviados: 2"));
    const QList<TCorreoLeido> leidos = Leidos();
    ASSERT_EQ(leidos.size(), 2) << servidor.Salida().constData();
    // In order number sequence, which is how the messages are expected to arrive; the loop
    // compares by position.
    const std::pair<const char*, const char*> esperados[] = {{"compras@cliente.test", "4711"},
                                                             {"tres@cliente.test", "4713"}};
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(leidos[n].Para, esperados[n].first);
        EXPECT_TRUE(leidos[n].Asunto.contains(esperados[n].second)) << qPrintable(leidos[n].Asunto);
        // Fatal on failure, since the first attachment is read just below.
        ASSERT_EQ(leidos[n].Adjuntos.size(), 1);
        EXPECT_TRUE(leidos[n].PDFCorrectos);
        EXPECT_TRUE(leidos[n].Adjuntos[0].startsWith("application/pdf ")) << qPrintable(leidos[n].Adjuntos[0]);
        // The order number in the attachment's entry ties each PDF to its own order, so two
        // swapped attachments would be noticed.
        EXPECT_TRUE(leidos[n].Adjuntos[0].contains(esperados[n].second)) << qPrintable(leidos[n].Adjuntos[0]);
    }
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

TEST_P(EnvioMasivoEMailTest, ConImpresionDirectaEnviaUnaVezYSeCierra)
{
    // Leaves customers 2 and 3 without a stated way of issue, so all three orders fit the one box
    // ticked below.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = NULL WHERE Codigo = 3");
    QPointer<TfPEDILPEE> w = new TfPEDILPEE(nullptr, true, almacen.get());
    // The boxes are set before show, because with direct printing the run starts by itself once
    // the window is shown.
    w->EmisionNormal->SetChecked(true);
    w->EmisionEMail->SetChecked(false);
    w->show();
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), kPlazoVentanaMs);
    // "Papel o Normal" takes the customer without an issue kind and "Papel+E-Mail".
    const QList<TCorreoLeido> leidos = Leidos();
    // Three messages for three orders: a run started twice would leave more. The indexes below
    // also depend on this count.
    ASSERT_EQ(leidos.size(), 3) << servidor.Salida().constData();
    for (const TCorreoLeido& l : leidos)
        EXPECT_TRUE(l.PDFCorrectos) << qPrintable(l.Para);
    EXPECT_EQ(QStringList({leidos[0].Para, leidos[1].Para, leidos[2].Para}),
              QStringList({"compras@cliente.test", "papel@cliente.test", "tres@cliente.test"}));
}

// Every parameterized suite needs its own line. The derived fixtures inherit the set-up but not
// the tests of their parent, so none of them runs twice.
INSTANTIATE_FOR_ENGINES(ListadoConfirmacionTest);
INSTANTIATE_FOR_ENGINES(EMailConfirmacionTest);
INSTANTIATE_FOR_ENGINES(EnvioMasivoEMailTest);
