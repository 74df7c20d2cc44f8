// What the invoice window asks of the listing: the print selection, the customer's centres for a
// Factura-e, and the Factura-e e-mailed with the invoice's PDF (marked as sent only once sent).
#include "DatosImpresionFacturaFixture.h"

#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTLFAC.h"
#include "sales/invoices/TfFACTLFACServicios.h"

#include "platform/net/ServidoresPrueba.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QTest>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

// Tests what other windows ask of the invoice listing: a print selection, the customer's centres
// and the mailing of an invoice. The first test compares selections as plain values. The others
// share a fixture that adds a form for the e-mail document type, invoice 1001 and an active user.
// The mailing tests start from an invoice number and a Facturae file, pass through a PDF made on
// the way and a send step, and end at the EnviadaEMail column. The listing's selection and the
// active user are global, so TearDown resets both.
TEST(ServiciosListadoFacturas, SeleccionDeImpresion)
{
    TSeleccionListadoFacturas s = SeleccionImpresionFactura(7, 3, QDate(2019, 5, 6), false, true);
    EXPECT_EQ(s.DesdeFactura, 7);
    EXPECT_EQ(s.HastaFactura, 7);
    EXPECT_EQ(s.HastaCliente, 3);
    EXPECT_EQ(s.DesdeFecha, QDate(2019, 5, 6));
    EXPECT_EQ(s.Opciones.MarcaAgua, "DUPLICADO");
    // With both flags on, provisional wins over duplicate: the options name the tables FACTURA2
    // and Memo, and no DUPLICADO mark is set.
    s = SeleccionImpresionFactura(7, 3, QDate(2019, 5, 6), true, true);
    EXPECT_TRUE(s.Opciones.Provisional);
    EXPECT_EQ(s.Opciones.TablaFactura, "FACTURA2");
    EXPECT_EQ(s.Opciones.TablaLAlbaran, "Memo");
    EXPECT_TRUE(s.Opciones.MarcaAgua.isEmpty());
    EXPECT_TRUE(SeleccionImpresionFactura(7, 3, {}, false, false).Opciones.Texto().isEmpty());
    // No date is passed here, so the range runs from 1980 to 3000 to keep the invoice's own date
    // from leaving it out.
    s = SeleccionPDFFactura(7, 3);
    EXPECT_EQ(s.DesdeFecha, QDate(1980, 1, 1));
    EXPECT_EQ(s.HastaFecha, QDate(3000, 1, 1));
    EXPECT_EQ(s.TipoDocumento, "Factura E-Mail");
}

class ServiciosFactura : public DatosImpresionFacturaTest
{
protected:
    void SetUp() override
    {
        DatosImpresionFacturaTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be looked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        InicializarFiltrosListadoFacturas();
        Tabla("CENTRO");
        // TipoDocumento has to match the one SeleccionPDFFactura sets, or the PDF to be mailed
        // would have no form of its own here.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('FEM', 'Factura e-mail', 'Factura E-Mail', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Factura\nCamp=50;10;0;NumeroFactura\n")});
        Factura(1001);
        Usuarios({TUsuario("ANA")});
        // The PDF is refused to a user without access to the listing, and the SMTP settings below
        // are stored under this same code.
        CodigoUsuarioActivo = "ANA";
    }
    void TearDown() override
    {
        CodigoUsuarioActivo.clear();
        InicializarFiltrosListadoFacturas();
        DatosImpresionFacturaTest::TearDown();
    }
    void Centro(const QString& codigo, const QString& rol)
    {
        Insertar("CENTRO", {{"CodigoCliente", 1}, {"CodigoCentro", codigo}, {"Nombre", "Centro " + codigo}, {"TipoRol", rol}});
    }
};

TEST_P(ServiciosFactura, RolesDeLosCentros)
{
    Centro("UNO", "03-Unidad Tramitadora");
    TCentrosFacturae c = CentrosFacturae(Empresa(), 1);
    // A customer's only centre fills the four slots whatever its role: UNO is a processing unit
    // and still comes back in slot 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.Codigo[i], "UNO");
        EXPECT_EQ(c.Nombre[i], "Centro UNO");
    }
    Centro("OC", "01-Oficina Contable");
    Centro("G1", "02-Organo Gestor");
    Centro("G2", "02-Organo Gestor");
    c = CentrosFacturae(Empresa(), 1);
    // With several centres each goes by its role: 01 to slot 0, 02 to slot 1, 03 to slot 2. UNO no
    // longer fills the gaps.
    EXPECT_EQ(c.Codigo[0], "OC");
    EXPECT_EQ(c.Codigo[1], ""); // two managing bodies: none is chosen
    EXPECT_EQ(c.Codigo[2], "UNO");
    EXPECT_EQ(c.Codigo[3], "");
}

// The listing opens on the invoice; a second print closes the first window.
TEST_P(ServiciosFactura, ImprimirAbreElListado)
{
    ASSERT_TRUE(ImprimirFacturaDesdeListado(1001, 1, QDate(2026, 3, 20), false, false));
    // The call returns only a bool, so the window is found through the class registry. The
    // QPointer turns null once that window is destroyed.
    QPointer<TfFACTLFAC> primera = qobject_cast<TfFACTLFAC*>(TRegistroClases::Instance().InstanciaDe("TfFACTLFAC"));
    ASSERT_FALSE(primera.isNull());
    EXPECT_EQ(primera->DesdeFactura->Text(), "1001");
    EXPECT_EQ(primera->DesdeFecha->Text(), "20/03/2026");
    ASSERT_TRUE(ImprimirFacturaDesdeListado(1001, 1, QDate(2026, 3, 20), true, false));
    // Deferred deletions wait for the event loop, which is not running here. Without this call the
    // first window would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primera.isNull());
    auto* segunda = qobject_cast<TfFACTLFAC*>(TRegistroClases::Instance().InstanciaDe("TfFACTLFAC"));
    ASSERT_NE(segunda, nullptr);
    EXPECT_TRUE(segunda->Seleccion().Opciones.Provisional);
    delete segunda;
}

// The Factura-e and the PDF go out together; only then is the invoice marked as sent.
TEST_P(ServiciosFactura, FacturaeConPDFPorCorreo)
{
    Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = 'compras@cliente.example' WHERE Codigo = 1");
    QTemporaryDir carpeta;
    const QString xml = carpeta.filePath("1001.xml");
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Facturae/>");
    f.close();
    // The refused send goes first because it expects the invoice to be unmarked, and a successful
    // pass would already have left SI in the row.
    for (bool enviado : {false, true}) {
        SCOPED_TRACE(enviado);
        TEnvioFacturae e;
        e.NumeroFactura = 1001;
        e.ArchivoFacturae = xml;
        QString direccion, asunto, pdf;
        bool pdfValido = false;
        // Takes the place of the real sending. The PDF is checked inside the call because the file
        // no longer exists once EnviarFacturaeConPDF returns.
        e.Enviar = [&](const QString& d, const QString& a, const QString&, const QString& adjuntos, QString& error) {
            direccion = d;
            asunto = a;
            // The attachments arrive as one text with a bar between paths: the PDF is section 0,
            // and what follows must be the Facturae path alone.
            pdf = adjuntos.section('|', 0, 0);
            EXPECT_EQ(adjuntos.section('|', 1), xml);
            pdfValido = EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo == 0;
            if (!enviado)
                error = "550 rechazado";
            return enviado;
        };
        QString error;
        EXPECT_EQ(EnviarFacturaeConPDF(marco->Database, e, error), enviado) << qPrintable(error);
        EXPECT_EQ(direccion, "compras@cliente.example");
        EXPECT_TRUE(asunto.startsWith("Nuestra Factura N.1001"));
        EXPECT_TRUE(pdf.endsWith("Factura_1001.pdf"));
        EXPECT_TRUE(pdfValido);
        EXPECT_FALSE(QFile::exists(pdf)); // the private copy is gone
        EXPECT_EQ(Leer("SELECT EnviadaEMail FROM FACTURA WHERE NumeroFactura = 1001").toString(),
                  enviado ? "SI" : "");
        if (!enviado) {
            EXPECT_EQ(error, "550 rechazado");
        }
    }
}

// The same through a loopback SMTP server, the message read by Python's mail parser.
TEST_P(ServiciosFactura, FacturaePorSMTP)
{
    TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
    TTempFolder certificados, buzon;
    ASSERT_TRUE(CrearCertificado(certificados.Path(), "smtp"));
    TServidorSMTP smtp;
    ASSERT_TRUE(smtp.Iniciar(buzon.Path(), certificados.File("smtp.pem"), certificados.File("smtp.key"), "plano", "", ""))
        << smtp.Salida().constData();
    for (const auto& [clave, valor] : {std::pair<QString, QString>{"ClienteSMTP", "Indy"},
                                       {"ServidorSMTP", "127.0.0.1"},
                                       {"PuertoSSL", QString::number(smtp.Puerto)},
                                       {"CuentaFromSMTP", "erp@ejemplo.test"}})
        modulo->GrabarConfiguracionUsuario("ANA", clave, valor);
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1", {"EMailEnvioFactura=facturas@cliente.example"});
    // With this hook null and e.Enviar not set, the message goes out through the SMTP settings
    // stored above.
    modulo->EnviarEMailPreparado = nullptr;
    QTemporaryDir carpeta;
    const QString xml = carpeta.filePath("1001.xml");
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Facturae/>");
    f.close();
    TEnvioFacturae e;
    e.NumeroFactura = 1001;
    e.ArchivoFacturae = xml;
    QString error;
    ASSERT_TRUE(EnviarFacturaeConPDF(marco->Database, e, error)) << qPrintable(error);
    // The message can appear after the send has returned, so the test polls every 20 ms for up to
    // 60 seconds.
    QDeadlineTimer plazo(60000);
    while (smtp.Mensajes().isEmpty() && !plazo.hasExpired())
        QTest::qWait(20);
    const QList<QJsonObject> mensajes = smtp.Mensajes();
    ASSERT_EQ(mensajes.size(), 1) << smtp.Salida().constData();
    const QJsonObject& m = mensajes.first();
    EXPECT_EQ(m["destinatarios"].toArray().first().toString(), "facturas@cliente.example");
    EXPECT_TRUE(m["cabeceras"].toObject()["Subject"].toString().startsWith("Nuestra Factura N.1001"));
    QStringList nombres;
    for (const QJsonValue& a : m["adjuntos"].toArray())
        nombres << a.toObject()["nombre"].toString();
    // The lists are compared in order, so the PDF has to come before the Facturae.
    EXPECT_EQ(nombres, QStringList({"Factura_1001.pdf", "1001.xml"}));
    EXPECT_EQ(Leer("SELECT EnviadaEMail FROM FACTURA WHERE NumeroFactura = 1001").toString(), "SI");
}

INSTANTIATE_FOR_ENGINES(ServiciosFactura);
