// E-mail settings of a user, the subject and body of document e-mails, and the certificates
// that sign documents or identify the company to web services.
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/SecretosMemo.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/IniFile.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/net/HTTPClient.h"

#include <QRegularExpression>
#include <stdexcept>

namespace
{


// The names are both the keys under which a user's values are stored and the names in the text
// that GetCfgCorreoElectronico returns, and their order here is the order of its lines. The list
// is a static local, so the returned reference stays valid for the rest of the program.
const QStringList& ClavesCorreo()
{
    static const QStringList claves = {
        QStringLiteral("ClienteSMTP"),
        QStringLiteral("ServidorSMTP"),
        QStringLiteral("CodigoUsuarioSMTP"),
        QStringLiteral("ClaveAccesoSMTP"),
        QStringLiteral("PuertoSSL"),
        QStringLiteral("NivelSeguridad"),
        QStringLiteral("CuentaSMTPCopiasDocumentos"),
        QStringLiteral("SolicitarConfirmacionEntrega"),
        QStringLiteral("SolicitarConfirmacionLectura"),
        QStringLiteral("CuentaFromSMTP")};
    return claves;
}

bool EsClaveConfirmacion(const QString& Clave)
{
    return Clave.startsWith(QLatin1String("SolicitarConfirmacion"));
}

// The mass-mailing set has no receipts.
QStringList ClavesCorreoMasivo()
{
    // Derived from the main list, so a key added there also appears here with its suffix:
    // "ServidorSMTP" gives "ServidorSMTP(Masivo)". Of the ten keys, the two confirmation ones drop
    // out and eight remain.
    QStringList claves;
    for (const QString& clave : ClavesCorreo())
        if (!EsClaveConfirmacion(clave))
            claves << clave + QStringLiteral("(Masivo)");
    return claves;
}

// Replaces each $Name$ in the text with the value of its Name=Value line. The match is
// case-sensitive, and a name without a line stays in the text as it was. Lines are applied in
// order, so a value that itself contains $Other$ is expanded if the line for Other comes later.
QString SustituirVariables(QString Texto, const QString& Variables)
{
    for (const QString& linea : Variables.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines whose name is empty. Only the first "=" separates, so
        // "Ref=A=B" puts "A=B" in place of $Ref$.
        if (igual <= 0)
            continue;
        Texto.replace(QLatin1Char('$') + linea.left(igual) + QLatin1Char('$'), linea.mid(igual + 1));
    }
    return Texto;
}

// A per-user value of the configuration file (section "Configuración " + the session's user).
QString ValorUsuarioConfiguracion(const QString& Clave)
{
    const QString archivo = ConfiguracionInicio().ArchivoConfiguracion;
    // An empty result means "no value of the user's own" to the certificate getters below, which
    // then fall back to the company parameter.
    if (archivo.isEmpty())
        return {};
    return TIniFile(archivo).ReadString(QStringLiteral("Configuración ") + NombreUsuarioWindows(),
                                        Clave, {});
}

// The two-character groups of a hex text in reverse order (the last pair first).
QString InvertirParesHex(const QString& Texto)
{
    QString resultado;
    // "0A1B2C" is read as "2C", "1B", "0A" and gives "2C1B0A". For a text of even length a second
    // call restores the original, which GetIndiceCertificadoDigital relies on.
    for (qsizetype i = Texto.size() - 2; i >= 0; i -= 2)
        resultado += Texto.mid(i, 2);
    // With an odd length the first character has no partner and goes last: "ABC" gives "BCA".
    if (Texto.size() % 2)
        resultado += Texto.left(1);
    return resultado;
}

// The comparison is exact, including upper and lower case. With duplicates the first position
// wins, and -1 means not found.
int IndiceNumeroSerie(const QList<TCertificate>& Lista, const QString& Serie)
{
    for (int i = 0; i < Lista.size(); ++i)
        if (Lista.at(i).SerialNum == Serie)
            return i;
    return -1;
}

} // namespace

// Builds the settings as Name=Value lines from one source only, either the user's own values or
// the company parameter CfgCorreoElectronico. The two are never mixed, so that one account's
// server is not combined with another's password.
QString TModuloDatos::GetCfgCorreoElectronico(const QString& CodUsuario, const QString& Opciones)
{
    const QStringList claves =
        Opciones.contains(QLatin1String("Masivo")) ? ClavesCorreoMasivo() : ClavesCorreo();
    // All personal values are read before any line is written, because a single non-empty one
    // decides the source for the whole set.
    QStringList personales;
    bool hayPersonales = false;
    for (const QString& clave : claves) {
        personales << LeerConfiguracionUsuario(CodUsuario, clave);
        hayPersonales = hayPersonales || !personales.last().isEmpty();
    }
    const QString empresa = ParamGeneralTexto(QStringLiteral("CfgCorreoElectronico"));
    QStringList lineas;
    for (qsizetype i = 0; i < claves.size(); ++i) {
        // If the user has stored only ServidorSMTP, the other settings come out empty instead of
        // being filled in from the company.
        QString valor = hayPersonales ? personales.at(i) : ValorClave(claves.at(i), empresa);
        // A confirmation the user never set becomes an explicit "NO". This applies to personal
        // settings only; a value from the company text is passed on as it is.
        if (hayPersonales && valor.isEmpty() && EsClaveConfirmacion(claves.at(i)))
            valor = QStringLiteral("NO");
        // The password rests encrypted; the mail services get it in memory only.
        if (ClavesSecretasParametrosGenerales().contains(claves.at(i), Qt::CaseInsensitive))
            valor = RevelarValorSecreto(valor);
        lineas << claves.at(i) + QLatin1Char('=') + valor;
    }
    return lineas.join(kCRLF);
}

// Without a provider, the name is empty and the result is "()".
QString TModuloDatos::GetFirmaAsuntoEMailPorDefecto()
{
    const QString nombre = ProveedorNombreEmpresaActiva ? ProveedorNombreEmpresaActiva() : QString();
    return QLatin1Char('(') + nombre + QLatin1Char(')');
}

QString TModuloDatos::GetFirmaTextoEMailPorDefecto()
{
    // The company parameter takes precedence, and the name of the active company is used only when
    // that parameter is empty.
    QString razonSocial = ParamGeneralTexto(QStringLiteral("RazonSocial"));
    if (razonSocial.isEmpty() && ProveedorNombreEmpresaActiva)
        razonSocial = ProveedorNombreEmpresaActiva();
    return QStringLiteral("Atentamente,") + kCRLF + kCRLF + razonSocial + kCRLF +
           ParamGeneralTexto(QStringLiteral("Direccion")) + kCRLF +
           ParamGeneralTexto(QStringLiteral("CodigoPostal")) + QStringLiteral(" - ") +
           ParamGeneralTexto(QStringLiteral("Poblacion")) + kCRLF +
           ParamGeneralTexto(QStringLiteral("Provincia")) + kCRLF + kCRLF +
           QStringLiteral("Tfno: ") + ParamGeneralTexto(QStringLiteral("Telefono")) +
           QStringLiteral("  FAX: ") + ParamGeneralTexto(QStringLiteral("FAX"));
}

// With TipoDocumento=Factura, NumeroDocumento=125 and FechaDocumento=01/02, the subject starts
// "Nuestra Factura N.125 de Fecha 01/02", followed by the company name in brackets.
QString TModuloDatos::GetAsuntoEMailEnvioDocs(const QString& Variables)
{
    const QString tipo = ValorClave(QStringLiteral("TipoDocumento"), Variables);
    // The possessive must agree in gender with the document type: "Nuestro Albarán" and "Nuestro
    // Pedido", but "Nuestra Factura". Any other type, or none, takes the feminine form.
    const bool masculino = tipo == QStringLiteral("Albarán") || tipo == QLatin1String("Pedido");
    const QString asunto = (masculino ? QStringLiteral("Nuestro") : QStringLiteral("Nuestra")) +
                           QStringLiteral(" $TipoDocumento$ N.$NumeroDocumento$ de Fecha "
                                          "$FechaDocumento$ ") +
                           GetFirmaAsuntoEMailPorDefecto();
    return SustituirVariables(asunto, Variables);
}

QString TModuloDatos::GetTextoEMailEnvioDocs(const QString& Variables)
{
    // The company can define its own text with the same $...$ markers; the built-in one serves
    // only when that parameter is empty.
    QString texto = ParamGeneralTexto(QStringLiteral("TextoEMailEnvioDocs"));
    if (texto.isEmpty())
        texto = QStringLiteral("Adjunto le remitimos Nuestro Documento de $TipoDocumento$ "
                               "N.$NumeroDocumento$ de Fecha $FechaDocumento$") +
                kCRLF + kCRLF + QStringLiteral("$FirmaEmpresa$");
    texto = SustituirVariables(texto, Variables);
    // The signature goes in after the variables, so a FirmaEmpresa line in Variables takes
    // precedence, and the company's address is not itself searched for variable names.
    texto.replace(QStringLiteral("$FirmaEmpresa$"), GetFirmaTextoEMailPorDefecto());
    // A marker that no variable has filled goes together with the two line breaks after it, so
    // that no gap is left in the message.
    texto.remove(QStringLiteral("$InformacionVerificacionFirma$") + kCRLF + kCRLF);
    texto.remove(QStringLiteral("$PublicidadXOQ$"));
    return texto;
}

// A value in the user's section of the configuration file overrides the company parameter. The
// thumbprint getters below follow the same rule.
QString TModuloDatos::GetTipoUbicacionCertificadoFirmaElectronica()
{
    const QString propio = ValorUsuarioConfiguracion(QStringLiteral("TipoUbicacionCertificado"));
    return propio.isEmpty() ? ParamGeneralTexto(QStringLiteral("TipoUbicacionCertificado"))
                            : propio;
}

QString TModuloDatos::GetHuellaDigitalCertificadoFirmaElectronica()
{
    // The tax-authority demonstration signs with the store's own test certificate.
    if (ConfiguracionInicio().ModoDemo.contains(QLatin1String("TicketBAIDemo")))
        return QStringLiteral("Demo");
    const QString propio = ValorUsuarioConfiguracion(QStringLiteral("CertificadoFirmaElectronica"));
    return propio.isEmpty() ? ParamGeneralTexto(QStringLiteral("HuellaDigitalCertificado")) : propio;
}

QString TModuloDatos::GetHuellaDigitalCertificadoOrganismoTributario()
{
    const QString propio =
        ValorUsuarioConfiguracion(QStringLiteral("CertificadoOrganismoTributario"));
    return propio.isEmpty() ? ParamGeneralTexto(QStringLiteral("HuellaDigitalCertifSII")) : propio;
}

QString TModuloDatos::GetHuellaDigitalCertificadoTransporte()
{
    const QString propio = ValorUsuarioConfiguracion(QStringLiteral("CertificadoTransporte"));
    return propio.isEmpty() ? ParamGeneralTexto(QStringLiteral("HuellaDigitalCertifTrans"))
                            : propio;
}

// Returns the position in the given list of the certificate with this thumbprint. It gives -1 when
// the thumbprint is empty, is not in the store, or its certificate is not in the list; it throws
// when the lookup in the store fails, so callers must be ready for both.
int TModuloDatos::GetIndiceCertificadoDigital(const QList<TCertificate>& ACertificateList,
                                              const QString& HuellaDigital)
{
    const bool demo = TAlmacenCertificados::EsHuellaDemo(HuellaDigital);
    const QString huella = TAlmacenCertificados::NormalizarHuella(HuellaDigital);
    // The demonstration thumbprint skips this test and goes straight to the lookup.
    if (!demo && (huella.isEmpty() || !TAlmacenCertificados::Huellas().contains(huella)))
        return -1;
    QString error;
    const auto certificado = TAlmacenCertificados::Buscar(HuellaDigital, &error);
    if (!certificado)
        throw std::runtime_error(
            (QStringLiteral("Error al obtener el certificado digital. ") +
             (error.isEmpty() ? QStringLiteral("El archivo del certificado no se puede abrir.")
                              : error))
                .toStdString());
    // The serial number as the certificate context of the original store kept it: least
    // significant byte first.
    const QString serie = InvertirParesHex(certificado->NumeroSerie());
    const int indice = IndiceNumeroSerie(ACertificateList, serie);
    // The list may hold serial numbers in either byte order. Inverting the already inverted text
    // gives the store's own order, so a certificate with serial "0A1B" is looked for first as
    // "1B0A" and then as "0A1B".
    return indice >= 0 ? indice : IndiceNumeroSerie(ACertificateList, InvertirParesHex(serie));
}
