// LANGARRI: the shipment as 58 positional texts, one per field of the carrier's delivery note;
// the answers are XML documents, the labels Base64 PDF images fetched by a second call.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/soap/SerLANGARRI.h"

#include <stdexcept>

namespace langarri
{
const QString kError = QStringLiteral("Error: ");
const QString kEspacio = QStringLiteral("SerLANGARRI.servicio");

QByteArray Documento(const soap::TFragmentoXml& Resultado)
{
    if (Resultado.EsVacio())
        throw std::runtime_error("La respuesta de LANGARRI no es un único documento XML.");
    return Resultado.Xml();
}

QString ConPunto(QString Texto)
{
    return Texto.replace(QLatin1Char(','), QLatin1Char('.'));
}
} // namespace langarri

void TMDServiciosWeb::ObtenerDatosEnvioLANGARRI(const QString& Etiqueta, const QString& Usuario,
                                                std::vector<QString>& A, double ImporteAlbaran, int NumeroAlbaran,
                                                const QString& ClaveAcceso)
{
    A.assign(58, QString());
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    auto primero = [&](const char* a, const char* b) { return e(a).isEmpty() ? e(b) : e(a); };

    A[0] = primero("CodigoCliente", "wCODCliente");
    A[2] = e("TipoServicio");
    A[3] = QString::number(NumeroAlbaran);
    A[4] = d.FechaTransporte.toString(QStringLiteral("dd/MM/yyyy"));
    A[7] = d.Emisor_Nombre.left(60);
    A[8] = d.Emisor_CodigoPostal.left(10);
    A[9] = d.Emisor_Poblacion.left(60);
    A[13] = d.Emisor_Direccion.left(50);
    A[16] = d.Emisor_Telefono.left(15);
    A[20] = d.Destinatario_Nombre.left(60);
    A[21] = d.Destinatario_CodigoPostal.left(10);
    A[22] = d.Destinatario_Poblacion.left(60);
    A[26] = d.Destinatario_Direccion.left(50);
    A[29] = d.Destinatario_Telefono.left(15);
    const QString bultos = primero("NumeroBultos", "wBUL");
    A[33] = bultos.isEmpty() ? QString::number(d.Bultos) : langarri::ConPunto(bultos);
    const QString peso = primero("Peso", "wKIL");
    A[34] = peso.isEmpty() ? NumeroGeneral(d.Peso, QLatin1Char('.')) : langarri::ConPunto(peso);
    A[40] = e("Retorno") == QLatin1String("SI") ? QStringLiteral("S") : QStringLiteral("N");
    A[41] = primero("TipoPortes", "wPDBIDO");
    if (A[41].isEmpty())
        A[41] = d.TipoPortes == QLatin1String("Debidos") ? QStringLiteral("D") : QStringLiteral("P");
    if (primero("Reembolso", "wREEMB") == QLatin1String("TotalAlbaran"))
        A[43] = NumeroGeneral(ImporteAlbaran, QLatin1Char('.'));
    A[54] = d.DescripcionMercancia.left(200);
    A[55] = QStringLiteral("S");
    A[56] = Usuario;
    A[57] = ClaveAcceso;
}

QString TMDServiciosWeb::GenerarExpedicionLANGARRI(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran,
                                                   double ImporteAlbaran)
{
    QString albaranLangarri;
    try {
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        const QString usuario = Valor(Cfg, QStringLiteral("Usuario"));
        const QString clave = Valor(Cfg, QStringLiteral("ClaveAcceso"));
        std::vector<QString> a(58);
        ObtenerDatosEnvioLANGARRI(Etiqueta, usuario, a, ImporteAlbaran, NumeroAlbaran, clave);
        if (a[33].isEmpty() || a[33] == QLatin1String("0"))
            return kSinBultos;
        const QString numero = QString::number(NumeroAlbaran);
        soap::TFragmentoXml alta;
        {
            auto cliente = ClienteConEspacio(Cfg, QStringLiteral("LANGARRI"), QStringLiteral("GenerarExpedicion_") + numero,
                                             langarri::kEspacio);
            Intercambiar(QStringLiteral("Registrando la expedición en LANGARRI..."), [&] {
                alta = SerLANGARRI::GetWSIntegracionesLangarriSoap(false, url, cliente)
                           .GrabarEnvio(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                                        a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23],
                                        a[24], a[25], a[26], a[27], a[28], a[29], a[30], a[31], a[32], a[33], a[34],
                                        a[35], a[36], a[37], a[38], a[39], a[40], a[41], a[42], a[43], a[44], a[45],
                                        a[46], a[47], a[48], a[49], a[50], a[51], a[52], a[53], a[54], a[55], a[56],
                                        a[57]);
            });
        }
        QString codigoBarras;
        if (QString rechazo = LeerAltaLANGARRI(langarri::Documento(alta), albaranLangarri, codigoBarras);
            !rechazo.isEmpty()) {
            albaranLangarri.clear();
            return rechazo;
        }
        // Booked: recorded now, so that a failed label cannot leave a shipment the note does not know of.
        MarcarRegistrada(NumeroAlbaran, albaranLangarri, codigoBarras);

        soap::TFragmentoXml etiquetas;
        {
            auto cliente = ClienteConEspacio(Cfg, QStringLiteral("LANGARRI"), QStringLiteral("GenerarEtiqueta_") + numero,
                                             langarri::kEspacio);
            Intercambiar(QStringLiteral("Obteniendo las etiquetas de LANGARRI..."), [&] {
                etiquetas = SerLANGARRI::GetWSIntegracionesLangarriSoap(false, url, cliente)
                                .EtiquetaEnvio(albaranLangarri, numero, usuario, clave);
            });
        }
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        QString fallo;
        for (const auto& [k, pdf] : EtiquetasLANGARRI(langarri::Documento(etiquetas))) {
            fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, pdf,
                                             QString::number(k) + QStringLiteral("Etiqueta-") + albaranLangarri,
                                             QStringLiteral(".PDF"), QStringLiteral("PDF"),
                                             QStringLiteral("EtiquetaLANGARRI") + QString::number(k), impresora);
            if (!fallo.isEmpty())
                return ErrorTrasRegistro(langarri::kError + fallo, albaranLangarri);
        }
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, albaranLangarri);
    }
}

QString TMDServiciosWeb::EliminarExpedicionLANGARRI(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    const QString numero = QString::number(NumeroAlbaran);
    auto cliente = ClienteConEspacio(Cfg, QStringLiteral("LANGARRI"), QStringLiteral("EliminarExpedicion_") + numero,
                                     langarri::kEspacio);
    return AnularEnTransportista(QStringLiteral("LANGARRI"), NumeroAlbaran, IdEnvio, [&] {
        const QString r = SerLANGARRI::GetWSIntegracionesLangarriSoap(false, Valor(Cfg, QStringLiteral("URL")), cliente)
                              .BorrarEnvio(IdEnvio, numero, Valor(Cfg, QStringLiteral("Usuario")),
                                           Valor(Cfg, QStringLiteral("ClaveAcceso")));
        return r == QLatin1String("OK") ? QString() : langarri::kError + r + QStringLiteral("\r\n");
    });
}
