// MRW shipments against a loopback fake of its SOAP service: the AuthInfo header of every call,
// the request (frequency, packages, notifications), PDF and ZPL labels, a refused label reported
// with the shipment recorded, and the cancellation.
#include "TransportistasSoapFixture.h"

#include "webservices/soap/SerMRW.h"

namespace
{
// Used both in the settings, as SerMRW.mrw, and in the fake's answers, so that the two agree.
const char* const kNsMrwPrueba = "http://mrw.prueba.test/";

// The fields are pasted in as ready XML, so a test can leave one out or leave it empty simply by
// changing the string.
std::string RespuestaMrw(const std::string& operacion, const std::string& resultado, const std::string& campos)
{
    return SobreRespuesta("<" + operacion + "Response xmlns=\"" + kNsMrwPrueba + "\"><" + resultado + ">" + campos +
                          "</" + resultado + "></" + operacion + "Response>");
}
} // namespace

class MRW : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        // Nothing below may run when the base fixture was skipped or failed, because that return
        // does not end this function.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("LPACKING");
        Mrw();
        // Two addresses in one column, separated by a semicolon: the notification must go to the
        // first one alone.
        Ejecutar("UPDATE CLIENTE SET Telefono = '943111222', DirecCorreoElectronico = 'a@cliente.test;b@cliente.test' "
                 "WHERE Codigo = 1");
        // The answer used by default: Estado 1 means accepted and comes with a shipment number.
        // Tests that need a refusal replace it with Estado 0 and a Mensaje.
        falso.Respuestas["TransmEnvio"] = RespuestaMrw(
            "TransmEnvio", "TransmEnvioResult", "<Estado>1</Estado><Mensaje/><NumeroEnvio>M-55</NumeroEnvio>");
        Etiqueta("1", "");
    }
    // Writes the carrier's settings. It can be called again in the middle of a test, with extra
    // lines put after the fixed ones, as the test of the copies does.
    void Mrw(const QString& extra = {})
    {
        Transportista(QStringLiteral("ProveedorServicio=MRW\r\nURL=") + falso.Url("/MRWEnvio.asmx") +
                      "\r\nSerMRW.mrw=" + kNsMrwPrueba +
                      "\r\nCodigoFranquicia=F1\r\nCodigoAbonado=A2\r\nCodigoDepartamento=D3\r\nUsuario=tarvelo"
                      "\r\nClaveAcceso=s3creta\r\nImpresora=ZEBRA\r\n" + extra);
    }
    // Each label answer holds both forms, the PDF in base64 and the ZPL as plain text. What is
    // stored and printed therefore shows which field the module picked.
    void Etiqueta(const std::string& estado, const std::string& mensaje)
    {
        falso.Respuestas["GetEtiquetaEnvio"] =
            RespuestaMrw("GetEtiquetaEnvio", "GetEtiquetaEnvioResult",
                         "<Estado>" + estado + "</Estado><Mensaje>" + mensaje + "</Mensaje><EtiquetaFile>" +
                             QByteArray("%PDF-mrw").toBase64().toStdString() +
                             "</EtiquetaFile><EtiquetaFileZpl>^XA^FDMRW^XZ</EtiquetaFileZpl>");
    }
    // Books note 10 afresh and returns the newest TransmEnvio envelope. It expects the booking to
    // succeed, so refusals are tested by calling the module directly.
    QByteArray Alta(const QString& etiqueta)
    {
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 0, etiqueta), "") << qPrintable(etiqueta);
        const auto s = falso.Sobres("TransmEnvio");
        // back() on an empty vector is undefined, so a booking that sent nothing gives an empty
        // envelope.
        return s.empty() ? QByteArray() : s.back();
    }
};

TEST_P(MRW, PeticionYCabecera)
{
    const QByteArray a = Alta("TipoServicio=0005\r\nFrecuencia=2\r\nCanalNotificacion=1\r\nTipoNotificacion=4");
    EXPECT_EQ(Uno(a, "Envelope/Header/AuthInfo/CodigoFranquicia"), "F1");
    EXPECT_EQ(Uno(a, "Envelope/Header/AuthInfo/CodigoAbonado"), "A2");
    EXPECT_EQ(Uno(a, "Envelope/Header/AuthInfo/CodigoDepartamento"), "D3");
    EXPECT_EQ(Uno(a, "Envelope/Header/AuthInfo/UserName"), "tarvelo");
    EXPECT_EQ(Uno(a, "Envelope/Header/AuthInfo/Password"), "s3creta");
    // AuthInfo has to be the only element in the header.
    EXPECT_EQ(Cuenta(a, "/env:Envelope/env:Header/*"), "1");
    EXPECT_EQ(Uno(a, "DatosServicio/Fecha"), "15/07/2024");
    EXPECT_EQ(Uno(a, "DatosServicio/Referencia"), "10");
    EXPECT_EQ(Uno(a, "DatosServicio/CodigoServicio"), "0005");
    EXPECT_EQ(Uno(a, "DatosServicio/Frecuencia"), "2");
    EXPECT_EQ(Uno(a, "DatosServicio/NumeroBultos"), "2");
    // The weight is written with a decimal comma: 7.5 kilos go out as "7,5".
    EXPECT_EQ(Uno(a, "DatosServicio/Peso"), "7,5");
    // Without DesgloseBultos the packages are sent as a number alone, with no Bultos list.
    EXPECT_TRUE(En(a, "DatosServicio/Bultos").isEmpty());
    EXPECT_EQ(Uno(a, "DatosEntrega/Direccion/CodigoPostal"), Leer("SELECT CodigoPostal FROM CLIENTE WHERE Codigo = 1").toString());
    EXPECT_EQ(Uno(a, "Notificaciones/NotificacionRequest/MailSMS"), "a@cliente.test");
    EXPECT_EQ(Uno(a, "Notificaciones/NotificacionRequest/CanalNotificacion"), "1");
    EXPECT_EQ(Uno(a, "Notificaciones/NotificacionRequest/TipoNotificacion"), "4");
    // The label call carries the header too.
    EXPECT_EQ(Uno(falso.Sobres("GetEtiquetaEnvio").back(), "Envelope/Header/AuthInfo/UserName"), "tarvelo");

    // Frequency only for 0005 and 0800; notifications only with channel and type.
    EXPECT_EQ(Uno(Alta("TipoServicio=0800\r\nFrecuencia=3"), "DatosServicio/Frecuencia"), "3");
    // Two omissions in one request: service 0200 drops the frequency although one is given, and a
    // channel without a type drops the notifications.
    const QByteArray b = Alta("TipoServicio=0200\r\nFrecuencia=3\r\nCanalNotificacion=1");
    EXPECT_TRUE(En(b, "DatosServicio/Frecuencia").isEmpty());
    EXPECT_TRUE(En(b, "DatosServicio/Notificaciones").isEmpty());

    // Channel 1 needs an e-mail address and channel 2 a telephone. If the one needed is empty the
    // other is not used in its place: channel 2 with "a@x" and no telephone gives nothing. Channel
    // 3 gives nothing even with both. From "a@x;b@y" just "a@x" is taken.
    const struct {
        const char *Canal, *Telefono, *Email;
        int Cuantas;
        const char* Destino;
    } notificaciones[] = {
        {"1", "", "a@x;b@y", 1, "a@x"}, {"1", "600", "", 0, ""}, {"2", "600", "a@x", 1, "600"},
        {"2", "", "a@x", 0, ""},        {"3", "600", "a@x", 0, ""},
    };
    for (const auto& n : notificaciones) {
        const auto r = TMDServiciosWeb::ObtenerNotificacionesMRW(n.Canal, "4", n.Telefono, n.Email);
        // ASSERT and not EXPECT, because r[0] is read next and would be out of range if the list
        // were shorter than announced.
        ASSERT_EQ(int(r.size()), n.Cuantas) << n.Canal << n.Telefono << n.Email;
        if (n.Cuantas) {
            EXPECT_EQ(r[0].MailSMS.value_or(QString()), n.Destino);
        }
    }
}

TEST_P(MRW, BultosDeLaListaDeEmpaque)
{
    // With container 0 each package is sent by itself, under the note number and its own: 10-1 and
    // 10-2.
    FilaEmpaque(1, 1, 0, 1.25, "40x30x20", 0, "");
    FilaEmpaque(2, 2, 0, 2, "caja", 0, "");
    const QByteArray a = Alta("DesgloseBultos=SI");
    EXPECT_EQ(En(a, "DatosServicio/Bultos/BultoRequest/Referencia"), QStringList({"10-1", "10-2"}));
    EXPECT_EQ(En(a, "DatosServicio/Bultos/BultoRequest/Peso"), QStringList({"1,25", "2"}));
    // The size text is split at the "x": 40x30x20 gives length 40, width 30 and height 20. "caja"
    // has nothing to split, so all of it becomes the length, and the width and height are sent
    // empty rather than left out.
    EXPECT_EQ(En(a, "DatosServicio/Bultos/BultoRequest/Largo"), QStringList({"40", "caja"}));
    EXPECT_EQ(En(a, "DatosServicio/Bultos/BultoRequest/Ancho"), QStringList({"30", ""}));
    EXPECT_EQ(En(a, "DatosServicio/Bultos/BultoRequest/Alto"), QStringList({"20", ""}));
    // The setting is compared exactly: in lower case it does not switch the list on.
    EXPECT_TRUE(En(Alta("DesgloseBultos=si"), "DatosServicio/Bultos").isEmpty());

    // Containers: one package per container.
    Ejecutar("DELETE FROM LPACKING");
    // The first two rows share container 4, so they become one package, 10-4. Its weight is the
    // container's 9.5, counted once, not 19 and not the packages' own weight of 1.
    FilaEmpaque(1, 1, 4, 1, "1x1x1", 9.5, "80x60x40");
    FilaEmpaque(2, 2, 4, 1, "1x1x1", 9.5, "80x60x40");
    FilaEmpaque(3, 3, 5, 1, "1x1x1", 4, "50x50x50");
    const QByteArray b = Alta("DesgloseBultos=SI");
    EXPECT_EQ(En(b, "DatosServicio/Bultos/BultoRequest/Referencia"), QStringList({"10-4", "10-5"}));
    EXPECT_EQ(En(b, "DatosServicio/Bultos/BultoRequest/Peso"), QStringList({"9,5", "4"}));

    // No packing list: it is made first.
    SinListaDeEmpaque();
    // The booking has to create the packing list itself before it can break it down, so rows must
    // exist in LPACKING afterwards.
    const QByteArray c = Alta("DesgloseBultos=SI");
    EXPECT_GT(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 0);
    // value(0) gives an empty text for an empty list, so a missing package fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(En(c, "DatosServicio/Bultos/BultoRequest/Largo").value(0), "100");
}

TEST_P(MRW, EtiquetasYAnulacion)
{
    // A null Tipo means that TipoEtiquetaEnvio must be absent from the request, not merely empty.
    // Only the ZPL setting sends it, yet with no setting the text label is stored as well. The PDF
    // label's stored name ends in a small "w", and the comparison depends on case.
    const struct {
        const char* Etiqueta;
        const char* Tipo;
        QString Guardada, Impreso;
    } casos[] = {
        {"TipoEtiqueta=ZPL", "3", "EtiquetaMRW,Etiqueta-M-55,TXT", "TXT:ZEBRA:^XA^FDMRW^XZ"},
        {"", nullptr, "EtiquetaMRW,Etiqueta-M-55,TXT", "TXT:ZEBRA:^XA^FDMRW^XZ"},
        {"TipoEtiqueta=PDF", nullptr, "EtiquetaMRw,Etiqueta-M-55,PDF", "PDF:ZEBRA:%PDF-mrw"},
    };
    for (const auto& c : casos) {
        // Each round books the same number, M-55, so labels and print jobs from the round before
        // would mix with this round's results.
        Ejecutar("DELETE FROM BLOBTAB");
        impresos.clear();
        Alta(c.Etiqueta);
        EXPECT_EQ(Nota(), "M-55,Correcta");
        EXPECT_EQ(Etiquetas(), c.Guardada) << c.Etiqueta;
        EXPECT_EQ(impresos, QStringList{c.Impreso}) << c.Etiqueta;
        const QByteArray e = falso.Sobres("GetEtiquetaEnvio").back();
        EXPECT_EQ(Uno(e, "GetEtiquetaEnvio/request/NumeroEnvio"), "M-55");
        EXPECT_EQ(En(e, "GetEtiquetaEnvio/request/TipoEtiquetaEnvio"), c.Tipo ? QStringList{c.Tipo} : QStringList{});
    }
    // Copies: 0 stores only; not a number prints once.
    for (const auto& [copias, veces] : {std::pair{"0", 0}, std::pair{"x", 1}}) {
        // The carrier's settings are written anew in each round. The label is stored in both
        // cases; the setting changes just the number of prints.
        Mrw(QString("Copias=") + copias + "\r\n");
        Ejecutar("DELETE FROM BLOBTAB");
        impresos.clear();
        Alta({});
        EXPECT_EQ(Etiquetas(), "EtiquetaMRW,Etiqueta-M-55,TXT");
        EXPECT_EQ(impresos.size(), veces) << copias;
    }

    // A refused shipment writes nothing; a refused label is said with the shipment recorded.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
    // Estado decides, and Mensaje becomes the error text. No shipment number comes with it, so the
    // note must stay empty.
    falso.Respuestas["TransmEnvio"] =
        RespuestaMrw("TransmEnvio", "TransmEnvioResult", "<Estado>0</Estado><Mensaje>CP no válido</Mensaje>");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 0, {}), "Error: CP no válido");
    EXPECT_EQ(Nota(), ",");
    falso.Respuestas["TransmEnvio"] = RespuestaMrw(
        "TransmEnvio", "TransmEnvioResult", "<Estado>1</Estado><Mensaje/><NumeroEnvio>M-56</NumeroEnvio>");
    Etiqueta("0", "Etiqueta no disponible");
    // The booking went through and only the label failed. The error therefore names M-56, and the
    // note keeps the number so that the shipment can still be cancelled.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 0, {}),
              "Error: MRW no ha devuelto la etiqueta: Etiqueta no disponible (expedición M-56 registrada en el "
              "transportista)");
    EXPECT_EQ(Nota(), "M-56,Correcta");

    // The cancellation.
    falso.Respuestas["CancelarEnvio"] =
        RespuestaMrw("CancelarEnvio", "CancelarEnvioResult", "<Estado>0</Estado><Mensaje>Ya entregado</Mensaje>");
    // A refused cancellation must not clear the note, because the shipment still exists at the
    // carrier.
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "M-56"), "Error: Ya entregado");
    EXPECT_EQ(Nota(), "M-56,Correcta");
    // This answer has no Mensaje element at all; Estado 1 is enough for success.
    falso.Respuestas["CancelarEnvio"] = RespuestaMrw("CancelarEnvio", "CancelarEnvioResult", "<Estado>1</Estado>");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "M-56"), "");
    EXPECT_EQ(Nota(), ",");
    const QByteArray c = falso.Sobres("CancelarEnvio").back();
    EXPECT_EQ(Uno(c, "CancelarEnvio/request/CancelaEnvio/NumeroEnvioOriginal"), "M-56");
    // The cancellation carries the same AuthInfo header as the other two calls.
    EXPECT_EQ(Uno(c, "Envelope/Header/AuthInfo/Password"), "s3creta");
}

// Supplies the engine parameters that the TEST_P bodies above run with.
INSTANTIATE_FOR_ENGINES(MRW);
