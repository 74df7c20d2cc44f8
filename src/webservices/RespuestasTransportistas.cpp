// What the carriers answer, read apart from the calls (the fuzz target fuzz_seur_nacex_answers
// feeds these): SEUR's pick-up answers and catalogue rows, NACEX's booking arrays.
#include "webservices/TMDServiciosWeb.h"

#include "platform/net/soap/SoapXml.h"

namespace
{
const QString kErrorRespuesta = QStringLiteral("Error: ");
} // namespace

QString TMDServiciosWeb::LeerRecogidaSEUR(const QString& Respuesta, QString& NumeroRecogida, QString& Lineas)
{
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(Respuesta.toUtf8(), 4 * 1024 * 1024);
    const soap::TNodo raiz = doc.Raiz();
    if (raiz.Nombre() == QLatin1String("ERROR"))
        return kErrorRespuesta + raiz.Hijo("CODIGO").Texto() + QStringLiteral(" - ") + raiz.Hijo("DESCRIPCION").Texto();
    for (const soap::TNodo& n : raiz.Elementos()) {
        if (n.Nombre() == QLatin1String("NUM_RECOGIDA"))
            NumeroRecogida = n.Texto();
        else if (n.Nombre() == QLatin1String("LOCALIZADOR"))
            Lineas += n.Texto() + QStringLiteral("\r\n");
    }
    return {};
}

QString TMDServiciosWeb::LineasServiciosSEUR(const soap::TVariante& Filas)
{
    QString r;
    for (const soap::TVariante& fila : Filas.Lista) {
        auto celda = [&](size_t i) { return i < fila.Lista.size() ? fila.Lista[i].Texto : QString(); };
        r += celda(0) + QLatin1Char('-') + celda(1) + QStringLiteral("\r\n");
    }
    return r;
}

QString TMDServiciosWeb::LeerAltaNACEX(const std::vector<QString>& Alta, QString& Codigo, QString& Expedicion,
                                       QString& IdEtiquetasEnvio)
{
    // An empty answer is no booking: saying nothing would pass for success. An answer shorter
    // than a position read gives an empty text there.
    if (Alta.empty())
        return QStringLiteral("Error: NACEX no ha devuelto respuesta.");
    auto en = [&](size_t i) { return i < Alta.size() ? Alta[i] : QString(); };
    if (Alta[0] == QLatin1String("ERROR"))
        return kErrorRespuesta + en(1);
    Codigo = Alta[0];
    const QString referencia = en(1);
    Expedicion = referencia.split(QLatin1Char('/')).value(1);
    IdEtiquetasEnvio = referencia + QStringLiteral("\r\n") + en(9) + QStringLiteral("\r\nNumeroExpedicion=") + Expedicion;
    return {};
}
