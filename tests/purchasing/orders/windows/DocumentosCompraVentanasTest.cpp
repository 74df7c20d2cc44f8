// The document windows of purchasing driven as real widgets on both engines: an order opened
// with the selection of the order window printed to a PDF that qpdf, pdfinfo and pdftotext read
// (the lines chosen in order, the control range, no price for a supplier whose orders are not
// valued), a malformed list of lines refused, Escape and a failing run leaving nothing printed
// and the window usable, a material request's second run judged on its own selection, a quote's
// long address printed whole, the three windows in the menu's register, and an order e-mailed
// through its real PDF to a loopback SMTP server with no temporary file left.
#include "platform/base/Reloj.h"
#include "purchasing/PedidosCFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "platform/ui/UiPrueba.h"
#include "print/TfGENELIMP.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMLDOC.h"
#include "purchasing/orders/windows/TfCCOMLDSO.h"
#include "purchasing/orders/windows/TfOPROLDOF.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

namespace
{
// Each test starts from order 7 of supplier 30, with three lines, and from one small print format
// per document type. A test sets a window's fields, names a file with the printer text "PDF:" plus
// a path, calls pbListarClick and then reads back the file, the window's state and the messages
// caught in the sink. Material requests and quotes are inserted by the test that needs them, so
// their windows can first be run on no data. Preview, print dialog, Escape and the PDF hooks are
// shared state outside the fixture object, so a test or TearDown has to put back what would
// disturb the next one.
class VentanasDocumentosCompra : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's own SetUp, so without this
        // check the statements below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // LDECA is the one that a later test drops, to make a statement fail, and creates again
        // with this same call.
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "RESPDOC", "OPERARIO", "LDECA", "DOCUTRON",
                              "PARAOPRO", "OFERTAP", "LOFERTAP"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('PC', 'Pedido', 'Pedido Proveedor', 'Grafico', 'A4', 'Ninguno', ?), "
                 "('SM', 'Solicitud', 'Solicitud Material', 'Grafico', 'A4', 'Ninguno', ?), "
                 "('OP', 'Oferta', 'Oferta Proveedor', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[SISTEMA]\nAlturaLinea=5\nInicioLineas=50\nFinLineas=250\n"
                                 "[CABECERA]\nFont=Arial;12\nText=10;10;0;PEDIDO\nCamp=50;10;0;NumeroPedido\n"
                                 "Camp=10;20;0;NombreProveedor\nCamp=10;30;0;TotalPedido\n[LINEAS]\nFont=Arial;10\n"
                                 "Camp=10;0;0;Descripcion\nCamp=150;0;0;Precio\n"),
                  QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;SOLICITUD\nCamp=50;10;0;NumeroSolicitud\n"
                                 "[LINEAS]\nFont=Arial;10\nCamp=10;0;0;Descripcion\n"),
                  QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;OFERTA\nCamp=50;10;0;NumeroOferta\n"
                                 "Camp=10;20;0;Direccion\n[LINEAS]\nFont=Arial;10\nCamp=10;0;0;Descripcion\n")});
        // The address is the recipient that the e-mail test later expects in the message's To
        // header.
        Ejecutar("UPDATE PROVEEDR SET Nombre = 'Aceros Norte', DirecCorreoElectronico = 'compras@proveedor.test' "
                 "WHERE Codigo = 30");
        Ejecutar("UPDATE PARACCOM SET CfgDescripcionPedidoC = 'Descripcion+GamaControl'");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoGama) VALUES ('G', 'Con gama', 'G-7')");
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado, Nombre, "
                 "DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion) VALUES "
                 "(7, ?, 30, 1, 1, 'Pendiente', 'Aceros Norte', 0, 0, 0, 0)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Importe, PorcentajeIVA, Estado) VALUES "
                 "(7, 1, 30, 'A', 'Tornillo uno', 2, 12.5, 25, 21, 'Pendiente'), "
                 "(7, 2, 30, 'A', 'Tuerca dos', 1, 3, 3, 21, 'Pendiente'), "
                 "(7, 3, 30, 'G', 'Arandela tres', 1, 7, 7, 21, 'Pendiente')");
        // The tests look the windows up by class name in TRegistroClases, both with TieneVentana
        // and with CrearVentana, so registration has to come before them.
        RegistrarCompras();
        Usuarios({{"CON"}});
        CodigoUsuarioActivo = "CON";
    }
    // gtest calls this even when SetUp was skipped or failed, so nothing here may rely on SetUp
    // having finished. The values are static or global and outlive the fixture; the base is torn
    // down last, after they are cleared.
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        EscapePulsado = false;
        TfCCOMLDOC::Preset.clear();
        TMDCompras::ListadoPedidoCPDF() = nullptr;
        TMDCompras::ListadoSolicitudMaterialPDF() = nullptr;
        TMDOfProveedor::ListadoOfertaPPDF() = nullptr;
        PedidosCTest::TearDown();
    }
    // The window as the order window's print button leaves it: the selection set on it by name.
    std::unique_ptr<TfCCOMLDOC> VentanaPedido(const QString& lineas)
    {
        auto w = std::make_unique<TfCCOMLDOC>();
        const QVariantMap preset = {{"DesdePedido", 7},   {"HastaPedido", 7},
                                    {"DesdeProveedor", 30}, {"HastaProveedor", 30},
                                    {"DesdeFecha", QDate(2026, 3, 10)}, {"HastaFecha", QDate(2026, 3, 10)},
                                    {"LineasImprimir", lineas}};
        // A QVariantMap is walked in key order, not in the order written above: DesdeFecha goes
        // first and LineasImprimir last, so the result must not depend on the sequence. For a name
        // that the class does not declare, setProperty only adds a dynamic property and reports no
        // error here; the checks on the window's edit fields are what would reveal it.
        for (auto it = preset.cbegin(); it != preset.cend(); ++it)
            w->setProperty(it.key().toUtf8().constData(), it.value());
        w->VisualizacionPrevia->SetChecked(false);
        return w;
    }
    static QString Texto(const QString& pdf)
    {
        // The final "-" sends the text to standard output, and -layout keeps a row's columns on
        // one line and the rows in page order, which the check on the order of the lines relies
        // on.
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
};
} // namespace

TEST_P(VentanasDocumentosCompra, PedidoConSusLineasElegidasEnPDF)
{
    // This goes before the check for external programs, so the register is still tested on a
    // machine without the PDF tools.
    for (const char* clase : {"TfCCOMLDOC", "TfCCOMLDSO", "TfOPROLDOF"})
        EXPECT_TRUE(TRegistroClases::Instance().TieneVentana(clase)) << clase;
    TV_REQUIERE_PROGRAMAS("qpdf", "pdftotext", "pdfinfo");
    auto w = VentanaPedido("1,3,");
    EXPECT_EQ(w->DesdeNumeroPedido->Text(), "7");
    // The field shows day and month without leading zeros.
    EXPECT_EQ(w->DesdeFecha->Text(), "10/3/2026");
    EXPECT_EQ(w->LineasAImprimir->Text(), "1,3,");
    TTempFolder carpeta;
    const QString pdf = carpeta.File("pedido.pdf");
    w->ImpresoraIncondicional = "PDF:" + pdf;
    w->pbListarClick();
    // Fatal on purpose of order: without a printed document every reading of the file below would
    // fail for the same reason.
    ASSERT_TRUE(w->DocumentoImpreso(7));
    EXPECT_FALSE(w->Listando);
    // qpdf --check returns 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString info = QString::fromUtf8(EjecutarHerramienta("pdfinfo", {pdf}).Salida);
    // The line break in the pattern ties the number down: "Pages: 1" matches, while "Pages: 12"
    // does not.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << qPrintable(info);
    const QString texto = Texto(pdf);
    const int uno = texto.indexOf("Tornillo uno"), tres = texto.indexOf("Arandela tres");
    EXPECT_GE(uno, 0) << qPrintable(texto);
    EXPECT_GT(tres, uno) << qPrintable(texto);
    EXPECT_FALSE(texto.contains("Tuerca dos")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Documentación Aplicable: G-7")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("12,5")) << qPrintable(texto);

    // A supplier whose orders are not valued gets no price.
    Ejecutar("UPDATE PROVEEDR SET Instrucciones = 'PedidosValorados=NO' WHERE Codigo = 30");
    auto sinPrecios = VentanaPedido("Todas");
    const QString pdf2 = carpeta.File("sin-precios.pdf");
    sinPrecios->ImpresoraIncondicional = "PDF:" + pdf2;
    sinPrecios->pbListarClick();
    ASSERT_TRUE(sinPrecios->DocumentoImpreso(7));
    const QString texto2 = Texto(pdf2);
    EXPECT_TRUE(texto2.contains("Tuerca dos")) << qPrintable(texto2);
    EXPECT_FALSE(texto2.contains("12,5")) << qPrintable(texto2);
}

TEST_P(VentanasDocumentosCompra, LineasMalEscritasEscapeYFallo)
{
    TTempFolder carpeta;
    const QString pdf = carpeta.File("p.pdf");
    auto w = VentanaPedido("1,a,");
    w->ImpresoraIncondicional = "PDF:" + pdf;
    w->pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Líneas a Imprimir es incorrecto! Repita por favor."));
    EXPECT_EQ(w->ResultadoImpresion, -1);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Escape while the orders are gathered: nothing printed.
    w->LineasAImprimir->SetText("Todas");
    // A zero timer fires only when Qt processes events, so the flag goes up while pbListarClick is
    // running and not before it starts. The test therefore depends on the run letting events
    // through as it gathers the orders.
    QTimer::singleShot(0, [] { EscapePulsado = true; });
    w->pbListarClick();
    EXPECT_TRUE(w->Listados().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(w->Listando);
    // The flag stays up until someone lowers it, and the runs that follow must start without a
    // pending Escape.
    EscapePulsado = false;

    // A statement that fails mid-run is shown; the window lists again once it can.
    Ejecutar("DROP TABLE LDECA");
    // Messages from the earlier runs are still in the sink and would satisfy the check below by
    // themselves.
    sink.Clear();
    w->pbListarClick();
    EXPECT_FALSE(sink.Shown().isEmpty());
    EXPECT_FALSE(w->Listando);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    Tabla("LDECA");
    // The window and the path are those of the failed run. The file was just seen not to exist, so
    // the one found afterwards can only come from this run.
    w->pbListarClick();
    EXPECT_TRUE(w->DocumentoImpreso(7));
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

TEST_P(VentanasDocumentosCompra, SolicitudYOferta)
{
    // The request window opens with a range that starts on 1 January of the clock's year, so the
    // test dates are built from that year; a fixed year would fall out of the range as time
    // passes.
    const int anio = Reloj::Hoy().year();
    Ejecutar("INSERT INTO SOLIMAT (NumeroSolicitud, Fecha, CodigoOperario, Nombre) VALUES (3, ?, 4, 'Taller')",
             {QDateTime(QDate(anio, 2, 1), QTime(0, 0))});
    Ejecutar("INSERT INTO LSOLIMAT (NumeroSolicitud, Linea, CodigoArticulo, Descripcion, Cantidad) VALUES "
             "(3, 1, 'A', 'Pintura', 2)");
    TTempFolder carpeta;
    TfCCOMLDSO s;
    // The field shows the year with two digits: for 2026 the remainder is 26 and the text is
    // "1/1/26".
    EXPECT_EQ(s.DesdeFechaSolicitud->Text(), "1/1/" + QString::number(anio % 100));
    EXPECT_EQ(s.HastaOperario->Text(), "9999");
    s.VisualizacionPrevia->SetChecked(false);
    s.ImpresoraIncondicional = "PDF:" + carpeta.File("s.pdf");
    s.pbListarClick();
    EXPECT_TRUE(s.DocumentoImpreso(3));
    EXPECT_FALSE(MensajeMostrado("No existen datos para listar"));
    // The second run is judged on its own selection.
    s.DesdeSolicitud->SetText("4");
    s.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("No existen datos para listar"));
    EXPECT_TRUE(s.Listados().isEmpty());
    // The e-mail's listing: one request whatever its date and operator, complete on return.
    QString error;
    EXPECT_TRUE(TfCCOMLDSO::ImprimirSolicitudPDF(3, 0, {}, {}, {}, carpeta.File("correo-s.pdf"), error))
        << qPrintable(error);
    EXPECT_GT(QFileInfo(carpeta.File("correo-s.pdf")).size(), 0);
    // There is no request 9, so the call must return false instead of reporting an empty listing
    // as done.
    EXPECT_FALSE(TfCCOMLDSO::ImprimirSolicitudPDF(9, 0, {}, {}, {}, carpeta.File("nada.pdf"), error));

    TfOPROLDOF o;
    o.VisualizacionPrevia->SetChecked(false);
    // The header and line tables of the run stay in the database after printing, so the test can
    // query them and has to drop them itself below.
    o.ConservarTemporal = true;
    o.ImpresoraIncondicional = "PDF:" + carpeta.File("o.pdf");
    sink.Clear();
    // OFERTAP is still empty at this point, so the run finds nothing; the same window then lists
    // quote 5 once it is inserted.
    o.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("No existen datos para listar"));
    Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Nombre, Direccion) "
             "VALUES (5, ?, 30, 1, 1, 'Aceros', ?)",
             {QDateTime(QDate(anio, 4, 2), QTime(0, 0)), QString(100, QLatin1Char('d'))});
    o.pbListarClick();
    ASSERT_TRUE(o.DocumentoImpreso(5));
    // The length is read from the run's own header table and not from the PDF, because 100
    // unbroken letters on a page could be cut or split without the stored value being at fault.
    const TSqlResult cabeceras = General().Execute("SELECT Direccion FROM " + o.TablaCabecera());
    ASSERT_TRUE(cabeceras.ok) << qPrintable(cabeceras.error);
    ASSERT_EQ(cabeceras.rows.size(), 1);
    EXPECT_EQ(cabeceras.rows[0][0].toString().size(), 100);
    General().Execute("DROP TABLE " + o.TablaCabecera());
    General().Execute("DROP TABLE " + o.TablaLineas());

    // The e-mail's listing of a resolved quote, complete on return.
    QString errorOferta;
    EXPECT_TRUE(TfOPROLDOF::ImprimirOfertaPDF(5, 30, {}, {}, "SufijoImpresoOferta=Aceptada", carpeta.File("correo-o.pdf"),
                                              errorOferta))
        << qPrintable(errorOferta);
    EXPECT_GT(QFileInfo(carpeta.File("correo-o.pdf")).size(), 0);

    // Opened by name on one quote, as the quote window does, and printed at once.
    QPointer<TfOPROLDOF> directa =
        qobject_cast<TfOPROLDOF*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfOPROLDOF")));
    ASSERT_TRUE(directa);
    directa->ImpresoraIncondicional = "PDF:" + carpeta.File("directa.pdf");
    // The pairs are applied as written, unlike the map in VentanaPedido: the range and the printer
    // are already in place when ListadoDirecto is set last.
    for (const auto& [nombre, valor] : {std::pair<const char*, QVariant>{"SelDesdeOferta", 5}, {"SelHastaOferta", 5},
                                        {"ListadoDirecto", true}})
        directa->setProperty(nombre, valor);
    // The window must still exist here, so setting ListadoDirecto may not print and destroy it on
    // the spot; that happens while the wait below runs the event loop.
    EXPECT_EQ(directa->DesdeOferta->Text(), "5");
    QTRY_VERIFY_WITH_TIMEOUT(directa.isNull(), kPlazoVentanaMs);
    EXPECT_GT(QFileInfo(carpeta.File("directa.pdf")).size(), 0);
}

// The order e-mailed through the data module's e-mail service to a loopback SMTP server: the
// PDF its document window wrote, attached whole; no temporary file left.
TEST_P(VentanasDocumentosCompra, PedidoPorCorreoDeExtremoAExtremo)
{
    TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
    TV_REQUIERE_PROGRAMAS("qpdf", "pdftotext");
    TTempFolder temporal, certificados, buzon;
    const QString carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = temporal.Path();
    // The guard puts the folder back on every way out, including the early return of a failed
    // ASSERT. It is declared after carpetaAnterior, so it runs while that value still exists.
    const auto restaurar = qScopeGuard([&] { ConfiguracionInicio().CarpetaTemporal = carpetaAnterior; });
    Ejecutar("UPDATE PARAGENE SET CfgCorreoElectronico = 'ClienteSMTP=Indy' WHERE IdRegistro = 1");
    CodigoEmpresaActiva = 1;
    ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
    TServidorSMTP servidor;
    ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                 certificados.File("servidor.key"), "starttls", "envios@tarvelo.test", "p"))
        << servidor.Salida().constData();
    QByteArray adjunto;
    QString nombreAdjunto;
    // The hook stands between the order's e-mail and the SMTP server. It captures this test's
    // locals by reference, so it may be called only while the test body is running.
    modulo->EnviarEMailPreparado = [&](const QString&, const QString& direccion, const QString& asunto,
                                       const QString& cuerpo, const QString& adjuntos, QString& error,
                                       const QString&, const QString&) {
        // Attachments come as a list separated by "|", and the first is the PDF. Its bytes are
        // kept now because the file has to be gone once EnviarPedidoPorEMail returns.
        QFile f(adjuntos.section('|', 0, 0));
        if (f.open(QIODevice::ReadOnly))
            adjunto = f.readAll();
        nombreAdjunto = QFileInfo(f.fileName()).fileName();
        return servidor.Enviar(certificados.File("servidor.pem"), direccion, asunto, cuerpo, adjuntos, error);
    };
    facturacion->AccesoPrograma = [](const QString&) { return true; };
    // Only the raw pointer is handed over; the fixture's facturacion remains the owner and has to
    // outlive its use by compras.
    compras->Facturacion = facturacion.get();
    const auto r = compras->EnviarPedidoPorEMail(7);
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    const QString crudo = buzon.File("crudo.eml");
    QFile f(crudo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mensajes[0]["datos"].toString().toUtf8());
    f.close();
    // The default policy makes Python build the message class that has iter_attachments, and
    // decode=True undoes the transfer encoding before hashing. Each attachment prints one line, so
    // a second one would break the comparison with the expected text.
    const QString script = "import email,email.policy,hashlib,sys\n"
                           "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                           "print(m['To'])\n"
                           "for p in m.iter_attachments():\n"
                           " print(p.get_filename(), hashlib.sha256(p.get_payload(decode=True)).hexdigest())\n";
    const QString salida = QString::fromUtf8(EjecutarHerramienta(kPython, {"-c", script, crudo}).Salida).trimmed();
    EXPECT_EQ(salida, "compras@proveedor.test\n" + nombreAdjunto + " " +
                          QCryptographicHash::hash(adjunto, QCryptographicHash::Sha256).toHex());
    const QString copia = buzon.File("pedido.pdf");
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(adjunto);
    c.close();
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", copia}).Codigo, 0);
    EXPECT_TRUE(Texto(copia).contains("Tornillo uno")) << qPrintable(Texto(copia));
    QStringList restos;
    // A subfolder counts by the files directly inside it, so an empty one left behind does not
    // fail the test.
    for (const QFileInfo& d : QDir(temporal.Path()).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot))
        restos << (d.isDir() ? QDir(d.filePath()).entryList(QDir::Files) : QStringList{d.fileName()});
    EXPECT_TRUE(restos.isEmpty()) << qPrintable(restos.join(','));
}

// TEST_P only defines the tests; without an instantiation gtest has no engine to run them with.
INSTANTIATE_FOR_ENGINES(VentanasDocumentosCompra);
