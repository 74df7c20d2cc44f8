// The quote document listing on both engines, driven through its widgets: opening by class name
// with the menu's ranges, a caller's presets, the checks of a run in their order, a real PDF
// checked with qpdf and pdftotext with the rows the run wrote (the customer's e-mail format),
// Escape before anything is printed, a failing run that leaves the window closable, the
// unattended PDF of one quote, and the quote e-mail delivered over SMTP to a loopback server and
// read back with Python's email module.
#include "sales/engine/FacturacionFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class ListadoOfertaTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OFERTA", "LOFERTA", "PARAOCLI", "RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX",
                              "IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA", "TRANSPRT", "RESPDOC", "OPERARIO",
                              "CLIEARTI", "GACLIART", "DESARTIC", "GRANTAB", "PARAALMA", "TARIFA", "RUTA"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO PARAOCLI (IdRegistro, Series) VALUES (1, 'NO')");
        const QString formato = QStringLiteral("[CABECERA]\\nFont=Arial;12\\nText=10;10;0;OFERTA\\nCamp=50;10;0;NumeroOferta\\n"
                                               "Camp=10;20;0;Nombre\\nCamp=10;30;0;TotalOferta\\nCamp=10;40;0;FechaEnLetras\\n"
                                               "[LINEAS]\\nCamp=10;0;0;CodigoArticulo\\nCamp=60;0;0;Cantidad\\n");
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('OFE', 'Oferta', 'Oferta Cliente', 'Grafico', 'A4', 'Ninguno', ?), "
                 "('OFM', 'Oferta correo', 'Oferta E-Mail', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QString(formato).replace("\\n", "\n"), QString(formato).replace("\\n", "\n")});
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, Instrucciones) VALUES (1, 'Uno', 1, ?)",
                 {QStringLiteral("ImpresoOfertaCliente=OFE\r\nImpresoOfertaClienteEMail=OFM")});
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('ART-1', 'Tornillo')");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, CodigoResponsableCuenta, "
                 "CodigoMoneda, Cambio, Nombre, EstadoGlobal) VALUES (4711, ?, 1, 0, 0, 1, 1, 'Cliente Uno', 'Ofertada')",
                 {QDateTime(QDate::currentDate(), QTime(0, 0))});
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (4711, 1, 1, 'ART-1', 'Tornillo', 3, "
                 "100, 300, 21, 0, 'Ofertada')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }
    void TearDown() override
    {
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        FacturacionTest::TearDown();
    }
    QList<QVariantMap> Filas(const QString& sql)
    {
        QList<QVariantMap> filas;
        const TSqlResult r = General().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QVariantMap m;
            for (int c = 0; c < r.columns.size(); ++c)
                m.insert(r.columns[c].name.toLower(), f[c]);
            filas << m;
        }
        return filas;
    }
    void Soltar(TfOCLILDOF& w)
    {
        if (!w.TablaCabecera().isEmpty()) {
            General().Execute("DROP TABLE " + w.TablaCabecera());
            General().Execute("DROP TABLE " + w.TablaLineas());
        }
    }
    QStringList Avisos() const
    {
        QStringList r;
        for (const auto& e : sink.Shown())
            r << e.text;
        return r;
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(ListadoOfertaTest, AbrePorSuNombreConLosRangosDelMenu)
{
    RegistrarVentanasOfertas();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLILDOF"));
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfOCLILDOF"));
    auto* w = qobject_cast<TfOCLILDOF*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Listado de Documento de Oferta");
    EXPECT_EQ(w->objectName(), "fOCLILDOF");
    const int anio = QDate::currentDate().year();
    EXPECT_EQ(QStringList({w->DesdeOferta->Text(), w->HastaOferta->Text(), w->DesdeCliente->Text(),
                           w->HastaCliente->Text(), w->DesdeFecha->Text(), w->HastaFecha->Text(),
                           w->DesdeAgente->Text(), w->HastaAgente->Text(), w->DesdeResponsable->Text(),
                           w->HastaResponsable->Text()}),
              QStringList({"0", "999999999", "0", "999999999", QString("01/01/%1").arg(anio),
                           QString("31/12/%1").arg(anio), "0", "9999", "0", "9999"}));
    EXPECT_TRUE(w->ListarOfertasValoradas->Checked());
    EXPECT_TRUE(w->ListarOfertasValoradasCliente->Checked());
    EXPECT_FALSE(w->DetallarComponentesEnOferta->Checked());
    EXPECT_FALSE(w->DetallarOperacionesEnOferta->Checked());
    EXPECT_TRUE(w->VisualizacionPrevia->Checked());
    EXPECT_EQ(w->CodigosFormato(), QStringList({"OFE", "OFM"}));
}

TEST_P(ListadoOfertaTest, PresetsDelLlamador)
{
    TOpcionesListadoOferta o;
    o.DesdeOferta = o.HastaOferta = 4711;
    o.DesdeCliente = o.HastaCliente = 1;
    o.DesdeAgente = o.HastaAgente = 2;
    o.DesdeResponsableCuenta = o.HastaResponsableCuenta = 3;
    o.DesdeFecha = o.HastaFecha = QDate(2026, 3, 10);
    o.CodigoImpreso = "OFM";
    TfOCLILDOF w(nullptr, o, almacen.get());
    EXPECT_EQ(QStringList({w.DesdeOferta->Text(), w.HastaCliente->Text(), w.DesdeAgente->Text(),
                           w.HastaResponsable->Text(), w.HastaFecha->Text()}),
              QStringList({"4711", "1", "2", "3", "10/03/2026"}));
    EXPECT_EQ(w.EditFormatoImpreso->ItemIndex(), 1);
    TOpcionesListadoOferta tipo;
    tipo.TipoDocumento = "Oferta E-Mail";
    EXPECT_EQ(TfOCLILDOF(nullptr, tipo, almacen.get()).CodigosFormato(), QStringList({"OFM"}));
}

TEST_P(ListadoOfertaTest, ComprobacionesEnSuOrden)
{
    const struct
    {
        std::function<void(TfOCLILDOF&)> preparar;
        QStringList avisos; // in the order shown; empty: the run lists
    } casos[] = {
        {[](TfOCLILDOF& w) { w.DesdeOferta->SetText(""); }, {"¡El valor de Desde Oferta es incorrecto! Repita por favor."}},
        {[](TfOCLILDOF& w) { w.HastaResponsable->SetText("x"); },
         {"¡El valor de Hasta Responsable de Cuenta es incorrecto! Repita por favor."}},
        {[](TfOCLILDOF& w) { w.HastaFecha->SetText("1/1/1890"); },
         {"¡La fecha de Hasta Fecha Oferta es incorrecta! Repita por favor."}},
        {[](TfOCLILDOF&) {}, {}},
        {[](TfOCLILDOF& w) {
             w.EditFormatoImpreso->SetItemIndex(-1);
             w.DesdeAgente->SetText("");
         },
         {"¡Debe definir el Formato del Impreso", "¡El valor de Desde Agente es incorrecto! Repita por favor."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.avisos.join('|')));
        TfOCLILDOF w(nullptr, {}, almacen.get());
        w.VisualizacionPrevia->SetChecked(false);
        w.ConservarTemporales = true;
        QTemporaryDir carpeta;
        w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("o.pdf");
        c.preparar(w);
        sink.Clear();
        w.pbListarClick();
        EXPECT_EQ(Avisos(), c.avisos);
        EXPECT_EQ(QFileInfo::exists(carpeta.filePath("o.pdf")), c.avisos.isEmpty());
        Soltar(w);
    }
}

TEST_P(ListadoOfertaTest, FilasYPDFDeLaOferta)
{
    TfOCLILDOF w(nullptr, {}, almacen.get());
    w.VisualizacionPrevia->SetChecked(false);
    w.ConservarTemporales = true;
    w.Hoy = QDate(2025, 3, 5);
    TTempFolder carpeta;
    const QString pdf = carpeta.File("oferta.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.OfertasListadas(), QList<int>({4711}));
    EXPECT_EQ(w.ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    EXPECT_FALSE(w.Listando);
    const auto cabeceras = Filas("SELECT * FROM " + w.TablaCabecera());
    ASSERT_EQ(cabeceras.size(), 1);
    // Printed to a PDF: the customer's e-mail format.
    EXPECT_EQ(cabeceras[0].value("codigoimpreso").toString(), "OFM");
    EXPECT_DOUBLE_EQ(cabeceras[0].value("totaloferta").toDouble(), 363);
    EXPECT_EQ(cabeceras[0].value("fechaenletras").toString(), "5 de Marzo de 2025");
    const auto lineas = Filas("SELECT * FROM " + w.TablaLineas());
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0].value("codigoalternativo2").toString(), "ART-1");
    Soltar(w);
    TV_REQUIERE_PROGRAMAS("qpdf", "pdftotext");
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    for (const char* esperado : {"OFERTA", "4711", "Cliente Uno", "ART-1", "363", "5 de Marzo de 2025"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << qPrintable(texto);
}

TEST_P(ListadoOfertaTest, EscapeNoImprimeNada)
{
    TfOCLILDOF w(nullptr, {}, almacen.get());
    w.VisualizacionPrevia->SetChecked(false);
    QTemporaryDir carpeta;
    w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("o.pdf");
    // Escape arrives while the quotes are gathered.
    QTimer::singleShot(0, [] { EscapePulsado = true; });
    w.pbListarClick();
    EXPECT_TRUE(w.OfertasListadas().isEmpty());
    EXPECT_EQ(w.ResultadoImpresion, -1);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath("o.pdf")));
    EXPECT_FALSE(w.Listando);
    EscapePulsado = false;
}

TEST_P(ListadoOfertaTest, UnFalloDejaLaVentanaCerrable)
{
    QPointer<TfOCLILDOF> w = new TfOCLILDOF(nullptr, {}, almacen.get());
    w->show();
    w->VisualizacionPrevia->SetChecked(false);
    QTemporaryDir carpeta;
    w->ImpresoraIncondicional = "PDF:" + carpeta.filePath("o.pdf");
    Ejecutar("DROP TABLE LOFERTA");
    sink.Clear();
    w->pbListarClick();
    EXPECT_FALSE(Avisos().isEmpty());
    EXPECT_FALSE(w->Listando);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath("o.pdf")));
    w->pbSalirClick();
    QTRY_VERIFY(w.isNull());
}

TEST_P(ListadoOfertaTest, PDFDeUnaOfertaSinVentana)
{
    TTempFolder carpeta;
    QString error;
    ASSERT_TRUE(TfOCLILDOF::ImprimirOfertaPDF(4711, 1, 0, 0, {}, {}, carpeta.File("correo.pdf"), error))
        << qPrintable(error);
    // Complete when the call returns.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", carpeta.File("correo.pdf")}).Codigo, 0);
    EXPECT_FALSE(TfOCLILDOF::ImprimirOfertaPDF(9999, 1, 0, 0, {}, {}, carpeta.File("nada.pdf"), error));
    EXPECT_EQ(error, "La oferta no se ha podido listar");
}

TEST_P(ListadoOfertaTest, ImpresionDirectaListaYSeCierra)
{
    TTempFolder carpeta;
    TOpcionesListadoOferta o;
    o.ImpresionDirecta = true;
    o.ImpresoraIncondicional = "PDF:" + carpeta.File("directa.pdf");
    QPointer<TfOCLILDOF> w = new TfOCLILDOF(nullptr, o, almacen.get());
    w->show();
    EXPECT_FALSE(w->VisualizacionPrevia->Checked());
    QTRY_VERIFY(w.isNull());
    EXPECT_TRUE(QFileInfo(carpeta.File("directa.pdf")).size() > 0);
}

// The quote e-mail through the real listing and the data module's e-mail service, to a loopback
// SMTP server.
class EMailOfertaSMTPTest : public ListadoOfertaTest
{
protected:
    void SetUp() override
    {
        TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
        ListadoOfertaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        Ejecutar("UPDATE PARAGENE SET CfgCorreoElectronico = 'ClienteSMTP=Indy' WHERE IdRegistro = 1");
        Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = 'compras@cliente.test' WHERE Codigo = 1");
        Usuarios({{"ANA"}});
        CodigoUsuarioActivo = "ANA";
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        RegistrarVentanasOfertas();
        ofertas = std::make_unique<TMDOfertas>(sesion->Database);
        facturacion->AccesoPrograma = [this](const QString& titulo) { return titulo == derecho; };
        ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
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
        TMDOfertas::ListadoOfertaPDF() = nullptr;
        ofertas.reset();
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        ListadoOfertaTest::TearDown();
    }
    QStringList Restos() const
    {
        QStringList r;
        for (const QFileInfo& d : QDir(temporal.Path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            r << QDir(d.filePath()).entryList(QDir::Files);
        r << QDir(temporal.Path()).entryList(QDir::Files);
        return r;
    }

    std::unique_ptr<TMDOfertas> ofertas;
    TTempFolder temporal, certificados, buzon;
    TServidorSMTP servidor;
    QString carpetaAnterior, nombreAdjunto, derecho = "Listado de Documento de Oferta";
    QByteArray pdf;
};

TEST_P(EMailOfertaSMTPTest, LaOfertaLlegaPorSMTP)
{
    TV_REQUIERE_PROGRAMAS("qpdf", "pdftotext");
    ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                 certificados.File("servidor.key"), "starttls", "envios@tarvelo.test", "p"))
        << servidor.Salida().constData();
    const auto r = ofertas->EnviarOfertaPorEMail(4711, {}, *facturacion);
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    const QString crudo = buzon.File("crudo.eml");
    QFile f(crudo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mensajes[0]["datos"].toString().toUtf8());
    f.close();
    const QString script = "import email,email.policy,hashlib,sys\n"
                           "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                           "print(m['To'])\n"
                           "for p in m.iter_attachments():\n"
                           " print(p.get_filename(), hashlib.sha256(p.get_payload(decode=True)).hexdigest())\n";
    const QString salida = QString::fromUtf8(EjecutarHerramienta(kPython, {"-c", script, crudo}).Salida).trimmed();
    EXPECT_EQ(salida, "compras@cliente.test\n" + nombreAdjunto + " " +
                          QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex());
    const QString copia = buzon.File("oferta.pdf");
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(pdf);
    c.close();
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", copia}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", copia, "-"}).Salida);
    EXPECT_TRUE(texto.contains("4711")) << qPrintable(texto);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

TEST_P(EMailOfertaSMTPTest, UnEnvioFallidoNoDejaArchivo)
{
    // Nobody listens on the port: the send fails, the result says so and the PDF is gone.
    servidor.Puerto = PuertoLibre();
    const auto r = ofertas->EnviarOfertaPorEMail(4711, {}, *facturacion);
    EXPECT_FALSE(r.Enviado);
    EXPECT_FALSE(r.Motivo.isEmpty());
    EXPECT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    // Without the listing's right nothing is printed.
    pdf.clear();
    derecho = "Listado de Albaranes";
    EXPECT_FALSE(ofertas->EnviarOfertaPorEMail(4711, {}, *facturacion).Enviado);
    EXPECT_TRUE(pdf.isEmpty());
}

INSTANTIATE_FOR_ENGINES(ListadoOfertaTest);
INSTANTIATE_FOR_ENGINES(EMailOfertaSMTPTest);
