// The bulk e-mail windows of invoices and delivery notes on both engines, driven through their
// widgets: opening by class name with their defaults and no message, Enter to the next field,
// the checks in order, the options each document is sent with and the format fallback, a
// second "Enviar" and closing refused while sending, a failing invoice left unmarked, no right
// sends nothing, and an unattended run that e-mails real PDFs to a loopback SMTP server (read
// back with Python's email module, checked with qpdf), shows no dialog, logs its failures,
// leaves no temporary file and closes.
#include "sales/reports/ListadosVentasFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/base/Reloj.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "sales/reports/windows/RegistroListadosVentas.h"
#include "sales/reports/windows/TfFACTLALE.h"
#include "sales/reports/windows/TfFACTLFAE.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTest>

namespace
{
QStringList g_log;
void CapturarLog(QtMsgType, const QMessageLogContext& c, const QString& m)
{
    if (QByteArray(c.category ? c.category : "") == "tarvelo.envio.email")
        g_log << m;
}
} // namespace

class EnvioEMailVentanas : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("IMPRESO");
        const int anio = Reloj::Hoy().year();
        hoy = Reloj::Hoy().toString("yyyy-MM-dd");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES (1, 'Correo', ?), (2, 'Papel', '')",
                 {QString("TipoEmisionFactura=E-Mail\r\nTipoEmisionAlbaran=E-Mail")});
        for (int n : {5, 6, 7})
            Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, EnviadaEMail) VALUES (?, ?, 1, 'NO')",
                     {n, hoy});
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente) VALUES (8, ?, 2)", {hoy});
        // Last year's invoice lies outside the default dates.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente) VALUES (9, ?, 1)",
                 {QString("%1-06-01").arg(anio - 1)});
        for (int n : {11, 12})
            Nota(n, 1, hoy);
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
    }
    void TearDown() override
    {
        TfFACTLFAE::EnviarFactura = nullptr;
        TfFACTLALE::EnviarAlbaran = nullptr;
        TMDFacturacion::ListadoFacturaPDF() = nullptr;
        EjecucionAutomatica = false;
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        ListadosVentasTest::TearDown();
    }
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }
    static TMDFacturacion::TResultadoEMail Resultado(bool enviado, const QString& motivo = {})
    {
        TMDFacturacion::TResultadoEMail e;
        e.Enviado = enviado;
        e.Motivo = motivo;
        return e;
    }
    // The invoice listing stood in by a one-page PDF naming the invoice and its print options.
    static void ListadoPDF()
    {
        TMDFacturacion::ListadoFacturaPDF() = [](qint32 n, qint32, const QString& impreso, const QString& tipo,
                                                 const QString& opciones, const QString& ruta, QString&) {
            QPdfWriter w(ruta);
            QPainter p(&w);
            p.drawText(200, 400, QString("Factura %1 %2 %3 %4").arg(n).arg(impreso, tipo, opciones));
            return p.end();
        };
    }
    QStringList Restos() const
    {
        QStringList r;
        for (const QFileInfo& d : QDir(temporal.Path()).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot))
            r << (d.isDir() ? QDir(d.filePath()).entryList(QDir::Files) : QStringList{d.fileName()});
        return r;
    }
    TTempFolder temporal;
    QString hoy, carpetaAnterior;
};

TEST_P(EnvioEMailVentanas, OpenFromTheirNamesWithTheirDefaults)
{
    RegistrarListadosVentas();
    const int anio = Reloj::Hoy().year();
    for (const auto& [clase, nombre, titulo] :
         {std::tuple<QString, QString, QString>{"TfFACTLFAE", "fFACTLFAE", TfFACTLFAE::Titulo()},
          {"TfFACTLALE", "fFACTLALE", TfFACTLALE::Titulo()}}) {
        SCOPED_TRACE(clase.toStdString());
        sink.Clear();
        std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana(clase));
        ASSERT_NE(f, nullptr);
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->objectName(), nombre);
        EXPECT_EQ(f->Caption(), titulo);
        EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    }
    TfFACTLFAE w(nullptr, sesion->Database, facturacion.get());
    QStringList valores;
    for (TEdit* e : {w.DesdeNumero, w.HastaNumero, w.DesdeCliente, w.HastaCliente, w.DesdeFecha, w.HastaFecha,
                     w.DesdeAgente, w.HastaAgente, w.DesdeFPago, w.HastaFPago, w.DesdeResponsableCuenta,
                     w.HastaResponsableCuenta})
        valores << e->objectName() + "=" + e->Text();
    EXPECT_EQ(valores, QStringList({"DesdeFactura=0", "HastaFactura=999999999", "DesdeCliente=0",
                                    "HastaCliente=999999999", QString("DesdeFecha=01/01/%1").arg(anio),
                                    QString("HastaFecha=31/12/%1").arg(anio), "DesdeAgente=0", "HastaAgente=9999",
                                    "DesdeFPago=0", "HastaFPago=9999", "DesdeResponsableCuenta=0",
                                    "HastaResponsableCuenta=9999"}));
    EXPECT_TRUE(w.EmisionEMail->Checked());
    EXPECT_FALSE(w.EmisionNormal->Checked() || w.EmisionEMailZNE->Checked() || w.EmisionEMailFacturae->Checked() ||
                 w.ReenviarFacturas->Checked());
    EXPECT_EQ(w.pbListar->text(), "&Enviar");
    TfFACTLALE a(nullptr, sesion->Database, facturacion.get());
    EXPECT_EQ(a.DesdeNumero->objectName(), "DesdeAlbaran");
    EXPECT_EQ(a.DesdeFPago, nullptr);
    EXPECT_EQ(a.ReenviarFacturas, nullptr);
}

TEST_P(EnvioEMailVentanas, EnterMovesOnAndTheChecksComeInOrder)
{
    TfFACTLFAE w(nullptr, sesion->Database, facturacion.get());
    TTeclasEstandar teclas;
    teclas.Instalar(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    w.DesdeNumero->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w.DesdeNumero, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.HastaNumero);
    int llamadas = 0;
    TfFACTLFAE::EnviarFactura = [&](qint64, const QString&) {
        ++llamadas;
        return Resultado(true);
    };
    const struct
    {
        std::function<void(TfFACTLFAE&)> preparar;
        QStringList avisos;
    } casos[] = {
        {[](TfFACTLFAE& v) { v.HastaNumero->SetText("x"); },
         {"¡El valor de Hasta Factura es incorrecto! Repita por favor."}},
        // The payment terms come after the account managers.
        {[](TfFACTLFAE& v) {
             v.DesdeFPago->SetText("a");
             v.HastaResponsableCuenta->SetText("b");
         },
         {"¡El valor de Hasta Responsable de Cuenta es incorrecto! Repita por favor."}},
        {[](TfFACTLFAE& v) { v.HastaFPago->SetText("a"); },
         {"¡El valor de Hasta Forma Pago es incorrecto! Repita por favor."}},
        {[](TfFACTLFAE& v) { v.DesdeFecha->SetText("32/1/26"); },
         {"¡La fecha de Desde Fecha es incorrecta! Repita por favor."}},
        // The kinds are told also after a field's message.
        {[](TfFACTLFAE& v) {
             v.DesdeCliente->SetText("c");
             v.EmisionEMail->SetChecked(false);
         },
         {"¡El valor de Desde Cliente es incorrecto! Repita por favor.", "¡Debe especificar algún Tipo de Emisión!"}},
    };
    for (const auto& c : casos) {
        TfFACTLFAE v(nullptr, sesion->Database, facturacion.get());
        c.preparar(v);
        sink.Clear();
        v.pbListarClick();
        EXPECT_EQ(Avisos(), c.avisos);
        EXPECT_FALSE(v.Listando);
    }
    EXPECT_EQ(llamadas, 0);
    // One kind ticked is enough.
    TfFACTLFAE v(nullptr, sesion->Database, facturacion.get());
    v.EmisionEMail->SetChecked(false);
    v.EmisionEMailZNE->SetChecked(true);
    sink.Clear();
    v.pbListarClick();
    EXPECT_FALSE(Avisos().contains("¡Debe especificar algún Tipo de Emisión!"));
}

TEST_P(EnvioEMailVentanas, InvoicesSentOnceMarkedOnlyWhenTheyLeft)
{
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento) VALUES ('FA', 'Factura', 'Factura')");
    TfFACTLFAE w(nullptr, sesion->Database, facturacion.get());
    // No e-mail format: the printed invoice's.
    EXPECT_EQ(w.CodigosFormato(), QStringList({"FA"}));
    QStringList llamadas;
    TfFACTLFAE::EnviarFactura = [&](qint64 n, const QString& opciones) {
        llamadas << QString::number(n) + ":" + opciones;
        // "Enviar" again and closing while the run goes on.
        w.pbListarClick();
        EXPECT_FALSE(w.close());
        return n == 6 ? Resultado(false, "rechazado por el servidor") : Resultado(true);
    };
    w.show();
    w.pbListarClick();
    const QString o = ":CodigoImpreso=FA,TipoDocumento=Factura E-Mail,SinDialogo,Masivo";
    EXPECT_EQ(llamadas, QStringList({"5" + o, "6" + o, "7" + o}));
    EXPECT_TRUE(Avisos().contains("Facturas enviadas: 2\r\n¡Se ha producido un error al intentar enviar la factura 6! "
                                  "rechazado por el servidor"))
        << qPrintable(Avisos().join('\n'));
    EXPECT_EQ(Filas("SELECT NumeroFactura, EnviadaEMail FROM FACTURA WHERE NumeroFactura IN (5, 6, 7) ORDER BY 1"),
              "5,SI\n6,NO\n7,SI");
    EXPECT_FALSE(w.Listando);
    // A second run takes only the one not sent; with "Reenviar Facturas", all three.
    llamadas.clear();
    w.pbListarClick();
    EXPECT_EQ(llamadas, QStringList({"6" + o}));
    llamadas.clear();
    w.ReenviarFacturas->SetChecked(true);
    w.pbListarClick();
    EXPECT_EQ(llamadas, QStringList({"5" + o, "6" + o, "7" + o}));
}

TEST_P(EnvioEMailVentanas, DeliveryNotesSentEveryRunWithTheirOptions)
{
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento) VALUES ('AL', 'Albaran', 'Albaran'), "
             "('AE', 'Albaran correo', 'Albaran E-Mail')");
    TfFACTLALE w(nullptr, sesion->Database, facturacion.get());
    EXPECT_EQ(w.CodigosFormato(), QStringList({"AE"}));
    QStringList llamadas;
    TfFACTLALE::EnviarAlbaran = [&](qint64 n, const QString& opciones) {
        llamadas << QString::number(n) + ":" + opciones;
        return Resultado(true);
    };
    w.pbListarClick();
    w.pbListarClick();
    const QString o = ":CodigoImpreso=AE,TipoDocumento=Albaran E-Mail,SinDialogo,Masivo";
    EXPECT_EQ(llamadas, QStringList({"11" + o, "12" + o, "11" + o, "12" + o}));
    EXPECT_TRUE(Avisos().contains("Albaranes enviados: 2"));
    sink.Clear();
    w.HastaNumero->SetText("z");
    w.pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"¡El valor de Hasta Albarán es incorrecto! Repita por favor."}));
}

TEST_P(EnvioEMailVentanas, WithoutTheRightNothingIsSentOrMarked)
{
    ListadoPDF();
    int correos = 0;
    facturacion->AccesoPrograma = [](const QString& t) { return t != "Listado de Facturas"; };
    facturacion->EnviarEMail = [&](const QString&, const QString&, QString&) { return ++correos, true; };
    TfFACTLFAE w(nullptr, sesion->Database, facturacion.get());
    // No format of either type: the options carry an empty code.
    EXPECT_TRUE(w.CodigosFormato().isEmpty());
    w.pbListarClick();
    EXPECT_EQ(correos, 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FACTURA WHERE EnviadaEMail = 'SI'").toInt(), 0);
    facturacion->AccesoPrograma = nullptr;
    facturacion->EnviarEMail = nullptr;
}

TEST_P(EnvioEMailVentanas, UnattendedRunToALoopbackServer)
{
    TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
    TTempFolder certificados, buzon;
    ASSERT_TRUE(CrearCertificado(certificados.Path(), "smtp"));
    TServidorSMTP smtp;
    ASSERT_TRUE(smtp.Iniciar(buzon.File("correo"), certificados.File("smtp.pem"), certificados.File("smtp.key"),
                             "starttls", "envios@tarvelo.test", "p"))
        << smtp.Salida().constData();
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento) VALUES ('FE', 'Factura correo', "
             "'Factura E-Mail')");
    ListadoPDF();
    facturacion->AccesoPrograma = [](const QString&) { return true; };
    // The e-mail service: the document's PDF to its customer's address over SMTP; invoice 6's
    // customer address is refused.
    QStringList existian;
    facturacion->EnviarEMail = [&](const QString& datos, const QString&, QString& error) {
        const QString archivo = ValorClave("ArchivoTemporal", datos);
        const QString numero = ValorClave("NumeroDocumento", datos);
        existian << numero + (QFileInfo::exists(archivo) ? ":pdf" : ":-");
        if (numero == "6") {
            error = "Dirección rechazada";
            return false;
        }
        return smtp.Enviar(certificados.File("smtp.pem"), "factura" + numero + "@cliente.test",
                           "Factura " + numero, "Adjunta", archivo, error);
    };
    g_log.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(CapturarLog);
    sink.Clear();
    EjecucionAutomatica = true;
    QPointer<TfFACTLFAE> w = new TfFACTLFAE(nullptr, sesion->Database, facturacion.get());
    w->show();
    QDeadlineTimer plazo(30000);
    while (w && !plazo.hasExpired())
        QTest::qWait(20);
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(w.isNull()) << "the window stays open";
    EXPECT_FALSE(EjecucionAutomatica);
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    EXPECT_EQ(existian, QStringList({"5:pdf", "6:pdf", "7:pdf"}));
    EXPECT_TRUE(g_log.join('\n').contains("¡Se ha producido un error al intentar enviar la factura 6! Dirección "
                                          "rechazada"))
        << qPrintable(g_log.join('\n'));
    const QList<TCorreoLeido> correos = LeerCorreos(smtp, buzon.Path());
    ASSERT_EQ(correos.size(), 2) << smtp.Salida().constData();
    QStringList para;
    for (const TCorreoLeido& c : correos) {
        para << c.Para;
        EXPECT_TRUE(c.PDFCorrectos);
        ASSERT_EQ(c.Adjuntos.size(), 1);
        EXPECT_TRUE(c.Adjuntos[0].startsWith("application/pdf")) << qPrintable(c.Adjuntos[0]);
        EXPECT_TRUE(c.Adjuntos[0].contains("FE Factura E-Mail")) << qPrintable(c.Adjuntos[0]);
    }
    para.sort();
    EXPECT_EQ(para, QStringList({"factura5@cliente.test", "factura7@cliente.test"}));
    EXPECT_EQ(Filas("SELECT NumeroFactura, EnviadaEMail FROM FACTURA WHERE NumeroFactura IN (5, 6, 7) ORDER BY 1"),
              "5,SI\n6,NO\n7,SI");
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    facturacion->AccesoPrograma = nullptr;
    facturacion->EnviarEMail = nullptr;
}

INSTANTIATE_FOR_ENGINES(EnvioEMailVentanas);
