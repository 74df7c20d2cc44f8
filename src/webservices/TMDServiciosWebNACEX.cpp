// NACEX: the shipment travels as one array of 83 texts whose positions have fixed meanings;
// the answers are arrays of texts too.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/TextoArchivo.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/soap/SerNACEX.h"

#include <QRegularExpression>

#include <stdexcept>

namespace nacex
{
// Prefix of the failure texts of this carrier; success is an empty text here too.
const QString kError = QStringLiteral("Error: ");
const QString kSinRespuesta = QStringLiteral("Error: NACEX no ha devuelto respuesta.");

// Position i of an answer; an answer shorter than that reads as an empty text.
QString En(const std::vector<QString>& Respuesta, size_t i)
{
    // The bound is tested before the access, so an answer holding just "ERROR" gives an empty
    // message and not a read past its end.
    return i < Respuesta.size() ? Respuesta[i] : QString();
}

// The number of packages in three characters: a configured text left-padded with "0" to three
// and cut to three; else the note's packages with at least three digits.
QString BultosNACEX(const QString& Configurado, int Bultos)
{
    // A configured "7" gives "007", and "0" gives "000", the text GenerarExpedicionNACEX takes to
    // mean that there are no packages.
    if (!Configurado.isEmpty())
        return Configurado.rightJustified(3, QLatin1Char('0')).left(3);
    return QString::asprintf("%03d", Bultos);
}
} // namespace nacex

using nacex::En;

using nacex::kSinRespuesta;

// Reads a weight typed by hand in the label text. Spaces around it are dropped, and a text that is
// not wholly a number, such as "12 kg" or "1.234,5", gives 0.
double TMDServiciosWeb::PesoConfigurado(const QString& Texto)
{
    // Either mark is taken as the decimal one: "12.5" is twelve and a half, not 125.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = Texto.trimmed();
    if (!numero.match(t).hasMatch())
        return 0;
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QString TMDServiciosWeb::NumeroNACEX(double Valor)
{
    // Nine characters in all, padded with zeros and with three decimals: 12.5 gives "00012.500".
    // The nine are a minimum, so 1234567.5 gives the eleven characters of "1234567.500". The
    // decimal mark is a point whatever the system's language.
    return QString::asprintf("%09.3f", Valor);
}

// Puts each value at the position NACEX expects, so an index is part of the protocol and must not
// be shifted. Keys of the label text come first where they exist, and the data of the note fills
// in for several of them.
void TMDServiciosWeb::ObtenerDatosEnvioNACEX(const QString& Etiqueta, int NumeroAlbaran, std::vector<QString>& Datos,
                                             double ImporteAlbaran)
{
    // The size is fixed before the assignments by index. Positions not assigned below keep what
    // they held, so the caller must hand over a list whose texts are empty, as
    // GenerarExpedicionNACEX does.
    Datos.resize(83);
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    // Takes the first key unless it is empty, then the second. With both empty the result is
    // empty, and the caller decides whether that needs a default.
    auto primero = [&](const char* a, const char* b) { return e(a).isEmpty() ? e(b) : e(a); };

    Datos[0] = e("DelegacionDeCliente");
    Datos[1] = primero("CodigoCliente", "NumeroAbonado");
    Datos[3] = d.FechaTransporte.toString(QStringLiteral("dd/MM/yyyy"));
    Datos[4] = e("TipoServicio");
    Datos[5] = primero("TipoPortes", "TipoCobro");
    // With neither key given, the charge type follows the note: "Debidos" becomes "D" and other
    // values become "O".
    if (Datos[5].isEmpty())
        Datos[5] = d.TipoPortes == QLatin1String("Debidos") ? QStringLiteral("D") : QStringLiteral("O");
    Datos[7] = QString::number(NumeroAlbaran);
    Datos[8] = e("TipoEnvio");
    Datos[9] = nacex::BultosNACEX(e("NumeroBultos"), d.Bultos);
    const QString peso = primero("Peso", "Kilos");
    // The weight text decides by being empty or not, not by its value: a configured "0" is sent as
    // "00000.000" and does not fall back to the weight of the note.
    Datos[10] = NumeroNACEX(peso.isEmpty() ? d.Peso : PesoConfigurado(peso));
    // The texts of sender and receiver are cut to a length of their own at each position, so a
    // long name loses its end here.
    Datos[11] = d.Emisor_Nombre.left(35);
    Datos[12] = d.Emisor_Direccion.left(45);
    Datos[13] = d.Emisor_CodigoPostal;
    Datos[14] = d.Emisor_Poblacion.left(30);
    Datos[15] = d.Emisor_Telefono.left(15);
    Datos[16] = d.Destinatario_Nombre.left(50);
    Datos[17] = d.Destinatario_PersonaContacto.left(35);
    Datos[18] = d.Destinatario_Direccion.left(45);
    Datos[19] = d.Destinatario_CodigoPais;
    Datos[20] = d.Destinatario_CodigoPostal;
    Datos[21] = d.Destinatario_Poblacion.left(40);
    Datos[22] = d.Destinatario_Telefono.left(20);
    const QString retorno = e("Retorno");
    // Three outcomes: without the key the position stays empty, "si" in capitals or not gives "S",
    // and other texts give "N".
    if (!retorno.isEmpty())
        Datos[29] = retorno.toUpper() == QLatin1String("SI") ? QStringLiteral("S") : QStringLiteral("N");
    Datos[40] = d.DescripcionMercancia.left(60);
    // The amount uses the same layout as the weight: 150 goes out as "00150.000".
    Datos[41] = NumeroNACEX(ImporteAlbaran);
}

// Book, record, fetch the labels, save and print, in that order. The account data is read once and
// used for both calls, and the code given by the booking is what asks for the label.
QString TMDServiciosWeb::GenerarExpedicionNACEX(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran,
                                                double ImporteAlbaran)
{
    // Stays empty until LeerAltaNACEX fills it in, and lives outside the try so that the catch can
    // hand it to ErrorDeAlta.
    QString codigo;
    try {
        std::vector<QString> datos(83);
        ObtenerDatosEnvioNACEX(Etiqueta, NumeroAlbaran, datos, ImporteAlbaran);
        // Tested before the first call, so a shipment without packages never reaches NACEX.
        if (datos[9].isEmpty() || datos[9] == QLatin1String("000"))
            return kSinBultos;

        const QString url = Valor(Cfg, QStringLiteral("URL"));
        const QString usuario = Valor(Cfg, QStringLiteral("Usuario"));
        const QString clave = Valor(Cfg, QStringLiteral("ClaveAcceso"));
        const QString numero = QString::number(NumeroAlbaran);
        std::vector<QString> alta;
        {
            auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("NACEX"), QStringLiteral("GenerarExpedidion_") + numero);
            Intercambiar(QStringLiteral("Registrando la expedición en NACEX..."), [&] {
                alta = SerNACEX::GetnacexwsSEI(false, url, cliente).putExpedicion(usuario, clave, datos);
            });
        }
        QString expedicion, idEtiquetas;
        // One reading of the answer gives both the refusal text and, by reference, the three
        // values used below. They may be used only when the refusal is empty.
        const QString rechazo = LeerAltaNACEX(alta, codigo, expedicion, idEtiquetas);
        if (!rechazo.isEmpty())
            return rechazo;
        // Booked: recorded now, so that a later failure cannot leave a shipment the note does not know of.
        MarcarRegistrada(NumeroAlbaran, codigo, idEtiquetas);

        // Sent to NACEX as it is written and also used below to decide how the answer is read.
        const QString tipo = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta);
        std::vector<QString> etiqueta;
        {
            auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("NACEX"), QStringLiteral("GenerarEtiqueta_") + numero);
            Intercambiar(QStringLiteral("Obteniendo las etiquetas de NACEX..."), [&] {
                etiqueta = SerNACEX::GetnacexwsSEI(false, url, cliente).getEtiqueta(usuario, clave, codigo, tipo);
            });
        }
        // A refusal is no label to print.
        if (!etiqueta.empty() && etiqueta[0] == QLatin1String("ERROR"))
            return ErrorTrasRegistro(nacex::kError + En(etiqueta, 1), codigo);
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        // EliminarExpedicionNACEX looks for labels by this form, "Etiqueta-", the code and a dash;
        // changing the name here means changing the pattern there.
        const QString nombre = QStringLiteral("Etiqueta-") + codigo + QLatin1Char('-') + expedicion;
        QString fallo;
        if (tipo == QLatin1String("IMAGEN")) {
            // Each text of the answer is one Base64 image, saved and printed as its own file with
            // its index in front of the name: "0Etiqueta-...", "1Etiqueta-...". The loop stops at
            // the first failure, so that its message is the one returned.
            for (size_t i = 0; fallo.isEmpty() && i < etiqueta.size(); ++i)
                fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, QByteArray::fromBase64(etiqueta[i].toLatin1()),
                                                 QString::number(i) + nombre, QStringLiteral(".PNG"),
                                                 QStringLiteral("PNG"),
                                                 QStringLiteral("EtiquetaNACEX") + QString::number(i), impresora);
        } else {
            QString texto;
            // In the other label types the texts are lines of one file, each ended by CR LF.
            for (const QString& linea : etiqueta)
                texto += linea + QStringLiteral("\r\n");
            if (!texto.isEmpty())
                fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, CodificarWindows1252(texto), nombre,
                                                 QStringLiteral(".TXT"), QStringLiteral("TXT"),
                                                 QStringLiteral("EtiquetaNACEX"), impresora);
        }
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(nacex::kError + fallo, codigo);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, codigo);
    }
}

// Handles its own exceptions and clean-up. The data of the note is cleared only at the end, once
// NACEX has answered something other than a refusal.
QString TMDServiciosWeb::EliminarExpedicionNACEX(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    try {
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        std::vector<QString> r;
        auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("NACEX"),
                                                QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
        Intercambiar(QStringLiteral("Anulando la expedición en NACEX..."), [&] {
            r = SerNACEX::GetnacexwsSEI(false, url, cliente)
                    .cancelExpedicion(Valor(Cfg, QStringLiteral("Usuario")), Valor(Cfg, QStringLiteral("ClaveAcceso")),
                                      {IdEnvio});
        });
        // Without an answer the shipment may still stand at NACEX: the note keeps it.
        if (r.empty())
            return kSinRespuesta;
        if (r[0] == QLatin1String("ERROR"))
            return nacex::kError + En(r, 1);
        // The leading "%" leaves room for the index that image labels carry before "Etiqueta-".
        // The dash after the number keeps shipment 12 from also matching the labels of shipment
        // 123.
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true, QStringLiteral("%Etiqueta-") + IdEnvio + QStringLiteral("-%"));
        return {};
    } catch (const std::exception& e) {
        return nacex::kError + QString::fromUtf8(e.what());
    }
}
