// The bulk quote e-mailing on both engines, driven through its widgets and sending through the
// real quote listing and e-mail to a loopback SMTP server, the messages read back with Python's
// email module and each PDF checked by qpdf: opening by class name with the menu's ranges, the
// format falling back to the printed quote's, a quote sent once when both boxes take its
// customer, "Enviar" ignored and closing refused during a run, a failing quote named in the
// closing summary, and nothing sent without an issue kind.
#include "ListadoOfertaFixture.h"
#include "platform/base/Reloj.h"
#include "platform/ui/UiPrueba.h"

#include "sales/quotes/windows/TfOCLIEOFE.h"

#include <QPointer>

class EnvioOfertasSMTPTest : public EMailOfertaSMTPTest
{
protected:
    void SetUp() override
    {
        EMailOfertaSMTPTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1",
                 {QStringLiteral("ImpresoOfertaCliente=OFE\r\nTipoEmisionOferta=Papel+E-Mail")});
        // Customer 2 has no issue kind and no address: its quote cannot leave.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda) VALUES (2, 'Papel', 1)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, DirecCorreoElectronico, Instrucciones) "
                 "VALUES (3, 'Tres', 1, 'tres@cliente.test', 'TipoEmisionOferta=E-Mail')");
        for (const auto& [numero, cliente] : {std::pair<int, int>{4712, 2}, {4713, 3}}) {
            Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, "
                     "CodigoResponsableCuenta, CodigoMoneda, Cambio, Nombre, EstadoGlobal) "
                     "VALUES (?, ?, ?, 0, 0, 1, 1, 'Otro', 'Ofertada')",
                     {numero, QDateTime(Reloj::Hoy(), QTime(0, 0)), cliente});
            Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, "
                     "Cantidad, Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado) "
                     "VALUES (?, 1, ?, 'ART-1', 'Tornillo', 2, 50, 100, 21, 0, 'Ofertada')",
                     {numero, cliente});
        }
        ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                     certificados.File("servidor.key"), "starttls", "envios@tarvelo.test", "p"))
            << servidor.Salida().constData();
    }
    std::unique_ptr<TfOCLIEOFE> Ventana()
    {
        return std::make_unique<TfOCLIEOFE>(nullptr, sesion->Database, ofertas.get(), facturacion.get());
    }
};

TEST_P(EnvioOfertasSMTPTest, AbrePorSuNombreYElFormatoCaeAlDeLaOferta)
{
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIEOFE"));
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfOCLIEOFE"));
    auto* w = qobject_cast<TfOCLIEOFE*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Envío de Ofertas por Correo Electrónico");
    EXPECT_EQ(w->objectName(), "fOCLIEOFE");
    EXPECT_EQ(w->DesdeNumero->objectName(), "DesdeOferta");
    const int anio = Reloj::Hoy().year();
    EXPECT_EQ(QStringList({w->DesdeNumero->Text(), w->HastaNumero->Text(), w->DesdeCliente->Text(),
                           w->HastaCliente->Text(), w->DesdeFecha->Text(), w->HastaFecha->Text(),
                           w->DesdeAgente->Text(), w->HastaAgente->Text(), w->DesdeResponsableCuenta->Text(),
                           w->HastaResponsableCuenta->Text()}),
              QStringList({"0", "999999999", "0", "999999999", QString("01/01/%1").arg(anio),
                           QString("31/12/%1").arg(anio), "0", "9999", "0", "9999"}));
    EXPECT_FALSE(w->EmisionNormal->Checked());
    EXPECT_TRUE(w->EmisionEMail->Checked());
    EXPECT_EQ(w->pbListar->text(), "&Enviar");
    // The e-mail format first; without one, the printed quote's.
    EXPECT_EQ(w->CodigosFormato(), QStringList({"OFM"}));
    Ejecutar("DELETE FROM IMPRESO WHERE Codigo = 'OFM'");
    EXPECT_EQ(Ventana()->CodigosFormato(), QStringList({"OFE"}));
}

TEST_P(EnvioOfertasSMTPTest, CadaOfertaUnaVezYLaFallidaNombradaAlFinal)
{
    QPointer<TfOCLIEOFE> w = new TfOCLIEOFE(nullptr, sesion->Database, ofertas.get(), facturacion.get());
    w->EmisionNormal->SetChecked(true);
    w->show();
    // During the run a second "Enviar" sends nothing more and the window refuses to close.
    int entregas = 0;
    bool cerrableDurante = true;
    const auto enviarPreparado = modulo->EnviarEMailPreparado;
    modulo->EnviarEMailPreparado = [&](const QString& a, const QString& direccion, const QString& asunto,
                                       const QString& cuerpo, const QString& adjuntos, QString& error,
                                       const QString& b, const QString& c) {
        if (entregas++ == 0) {
            w->pbListarClick();
            cerrableDurante = w->CloseQuery();
        }
        return enviarPreparado(a, direccion, asunto, cuerpo, adjuntos, error, b, c);
    };
    w->pbListarClick();
    EXPECT_FALSE(cerrableDurante);
    EXPECT_FALSE(w->Listando);
    // Each chosen quote handed over once: 4711, whose customer both boxes take, 4712, which has
    // no address and fails, and 4713.
    EXPECT_EQ(entregas, 3);
    const QList<TCorreoLeido> leidos = LeerCorreos(servidor, buzon.Path());
    ASSERT_EQ(leidos.size(), 2) << servidor.Salida().constData();
    const std::pair<const char*, const char*> esperados[] = {{"compras@cliente.test", "4711"},
                                                             {"tres@cliente.test", "4713"}};
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(leidos[n].Para, esperados[n].first);
        ASSERT_EQ(leidos[n].Adjuntos.size(), 1);
        EXPECT_TRUE(leidos[n].PDFCorrectos);
        EXPECT_TRUE(leidos[n].Adjuntos[0].startsWith("application/pdf ")) << qPrintable(leidos[n].Adjuntos[0]);
        EXPECT_TRUE(leidos[n].Adjuntos[0].contains(esperados[n].second)) << qPrintable(leidos[n].Adjuntos[0]);
    }
    EXPECT_TRUE(MensajeMostrado("Ofertas enviadas: 2\r\n¡Se ha producido un error al intentar enviar la oferta "
                                "4712! "))
        << qPrintable(Avisos().join('|'));
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    // After the run it closes.
    EXPECT_TRUE(w->CloseQuery());
    w->pbSalirClick();
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), kPlazoVentanaMs);
}

TEST_P(EnvioOfertasSMTPTest, SinTipoDeEmisionNoSeEnviaNada)
{
    auto w = Ventana();
    w->EmisionEMail->SetChecked(false);
    w->pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe especificar algún Tipo de Emisión!"));
    EXPECT_FALSE(MensajeMostrado("Ofertas enviadas"));
    EXPECT_TRUE(servidor.Mensajes().isEmpty());
}

INSTANTIATE_FOR_ENGINES(EnvioOfertasSMTPTest);
