// What the carriers answer, read apart from the calls (the fuzz targets fuzz_seur_nacex_answers
// and fuzz_carrier_xml_answers feed these): SEUR's pick-up answers and catalogue rows, NACEX's
// booking arrays, the answer documents of ASM and LANGARRI and SENDING's booking texts.
#include "webservices/TMDServiciosWeb.h"

#include "platform/net/soap/SoapErrores.h"
#include "platform/net/soap/SoapXml.h"

namespace
{
const QString kErrorRespuesta = QStringLiteral("Error: ");
// 16 MiB, for the ASM and LANGARRI documents, which can carry labels in base64; the pick-up
// answer, which holds only short texts, is read with 4 MiB.
const qint64 kDocumentoMaximo = 16 * 1024 * 1024;

// The texts of an element's children, each followed by CR LF.
QString Lineas(const soap::TNodo& Nodo)
{
    QString r;
    for (const soap::TNodo& n : Nodo.Elementos())
        r += n.Texto() + QStringLiteral("\r\n");
    return r;
}
} // namespace

// The parameter Lineas hides the helper of that name. Locators are appended to what the caller
// passes in, each with CR LF, and NumeroRecogida changes only when the element is present. A root
// named ERROR gives "Error: code - description" and touches neither.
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
        // A row shorter than the cell asked for gives an empty text: a row with the single cell
        // "31" is written as "31-".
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
    // The number is what follows the first slash: "0001/55555" gives "55555", and a reference
    // without a slash leaves Expedicion empty.
    Expedicion = referencia.split(QLatin1Char('/')).value(1);
    // Three lines joined by CR LF: the whole reference, the text at position 9 and the expedition
    // number under its own key.
    IdEtiquetasEnvio = referencia + QStringLiteral("\r\n") + en(9) + QStringLiteral("\r\nNumeroExpedicion=") + Expedicion;
    return {};
}

QString TMDServiciosWeb::LeerAltaSENDING(const QString& Respuesta, QString& NumeroEnvio)
{
    // Cleared first, so that no refusal below leaves the number of an earlier shipment with the
    // caller.
    NumeroEnvio.clear();
    const QString mayusculas = Respuesta.toUpper();
    // Only an answer that says OK books the shipment; any other (the schema refusal included)
    // is the carrier's message, never a number cut from it.
    if (mayusculas.contains(QStringLiteral("ERRORES EN EL ESQUEMA")) || !mayusculas.contains(QStringLiteral("OK")))
        return kErrorRespuesta + Respuesta;
    // The upper-case copy serves only the tests; the number is cut from the answer as it came. "OK
    // 12345 ..." gives "12345", while two blanks after "OK" give an empty second part, which is
    // refused below.
    NumeroEnvio = Respuesta.split(QLatin1Char(' ')).value(1);
    if (NumeroEnvio.isEmpty())
        return kErrorRespuesta + Respuesta;
    return {};
}

// The shipment's children are read twice: first for the outcome and the error texts, which may
// come in either order, and only then for the data. A refused answer therefore leaves R empty.
QString TMDServiciosWeb::LeerRespuestaASM(const QByteArray& Documento, TMDServiciosWeb_RespuestaASM& R)
{
    R = {};
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(Documento, kDocumentoMaximo);
    const std::vector<soap::TNodo> hijos = doc.Raiz().Elementos();
    // An answer without a shipment is thrown, not returned, so the caller needs a catch besides
    // the test of the text. Of several shipments only the first is read.
    if (hijos.empty())
        throw soap::ESoapRespuesta(QStringLiteral("La respuesta de ASM no trae el envío."));
    const soap::TNodo envio = hijos.front();
    bool fallida = false;
    QString errores;
    for (const soap::TNodo& n : envio.Elementos()) {
        if (n.Nombre() == QLatin1String("Resultado") && n.Atributo("return") != QLatin1String("0"))
            fallida = true;
        else if (n.Nombre() == QLatin1String("Errores"))
            errores += Lineas(n);
    }
    if (fallida)
        return kErrorRespuesta + errores;
    R.CodExp = envio.Atributo("codexp");
    R.Uid = envio.Atributo("uid");
    R.CodBarras = envio.Atributo("codbarras");
    for (const soap::TNodo& n : envio.Elementos()) {
        if (n.Nombre() == QLatin1String("Etiquetas")) {
            for (const soap::TNodo& e : n.Elementos())
                R.Etiquetas.push_back(QByteArray::fromBase64(e.Texto().toLatin1()));
        } else if (n.Nombre() == QLatin1String("Referencias")) {
            // Only the reference of type "N" is kept; should several come, the last one wins.
            for (const soap::TNodo& r : n.Elementos())
                if (r.Atributo("tipo") == QLatin1String("N"))
                    R.ReferenciaN = r.Texto();
        }
    }
    return {};
}

QString TMDServiciosWeb::LeerAltaLANGARRI(const QByteArray& Documento, QString& Albaran, QString& CodigoBarras)
{
    Albaran.clear();
    CodigoBarras.clear();
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(Documento, kDocumentoMaximo);
    QString errores;
    for (const soap::TNodo& n : doc.Raiz().Elementos()) {
        if (n.Nombre() == QLatin1String("ControlErrores")) {
            errores += Lineas(n);
        } else if (n.Nombre() == QLatin1String("DatosAlbaran")) {
            for (const soap::TNodo& d : n.Elementos()) {
                if (d.Nombre() == QLatin1String("Albaran"))
                    Albaran = d.Texto();
                else if (d.Nombre() == QLatin1String("CodigoBarras"))
                    CodigoBarras = d.Texto();
            }
        }
    }
    // Errors win over a note number: Albaran and CodigoBarras may already be filled when this
    // returns, and count only with an empty result.
    if (!errores.isEmpty())
        return kErrorRespuesta + errores;
    // Without the carrier's note number there is no shipment to record or cancel.
    if (Albaran.isEmpty())
        return QStringLiteral("Error: LANGARRI no ha devuelto el número de albarán.");
    return {};
}

std::vector<std::pair<int, QByteArray>> TMDServiciosWeb::EtiquetasLANGARRI(const QByteArray& Documento)
{
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(Documento, kDocumentoMaximo);
    std::vector<std::pair<int, QByteArray>> r;
    const std::vector<soap::TNodo> hijos = doc.Raiz().Elementos();
    // The number paired with each image is its position among all the root's children, not among
    // the images: two other elements followed by two images give 2 and 3.
    for (size_t k = 0; k < hijos.size(); ++k)
        if (hijos[k].Nombre() == QLatin1String("Imagen64"))
            r.emplace_back(int(k), QByteArray::fromBase64(hijos[k].Texto().toLatin1()));
    return r;
}
