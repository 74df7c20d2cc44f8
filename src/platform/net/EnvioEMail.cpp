/*
 * Sends mail through an SMTP server or opens a filled message in the desktop mail program, as a
 * settings text of Name=Value lines decides. The EnviarEMail form with ErrorEnvio picks the route:
 * "ClienteSMTP=Indy", then "ClienteSMTP=Outlook", then sending without a dialog, and otherwise
 * EnviarEMailMAPI. Routes that send by themselves meet in EnviarSMTP; those that show the message
 * meet in ComponerEnEscritorio. Failures come back in two ways, so callers must handle both:
 * ESMTPError is thrown for bad settings and by the Outlook route, while the MAPI route returns
 * codes.
 */
#include "platform/net/EnvioEMail.h"

#include "platform/net/DesktopMail.h"
#include "platform/net/MimeMessage.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace
{

// Marker that callers put inside the settings text to ask for mass sending; EnviarEMail looks for
// it and takes it out.
const QString kMasivo = QStringLiteral("(Masivo)");

QStringList Lineas(const QString& Texto)
{
    // "\r\n" comes first in the pattern so that it counts as one line end and not as two with an
    // empty line between.
    return Texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

bool EsSI(const QString& Valor)
{
    // " si " counts as yes; an empty or missing value, "S" and "Sí" count as no.
    return Valor.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Sending without showing the message needs SMTP: no desktop program sends on its own.
void ExigirServidor(const QString& ConfiguracionSMTP)
{
    if (TEnvioEMail::Valor(ConfiguracionSMTP, QStringLiteral("ServidorSMTP")).trimmed().isEmpty())
        throw ESMTPError(QStringLiteral("El envío sin diálogo y el envío masivo necesitan un "
                                        "servidor SMTP en la configuración de correo "
                                        "electrónico"));
}

} // namespace

QString TEnvioEMail::Valor(const QString& Lista, const QString& Nombre)
{
    // The "=" is part of the prefix, so asking for "CuentaSMTP" cannot match the line
    // "CuentaSMTPCopiasDocumentos=...". The match is case-sensitive and starts at the first
    // character of the line.
    const QString prefijo = Nombre + QLatin1Char('=');
    for (const QString& linea : Lineas(Lista))
        if (linea.startsWith(prefijo))
            return linea.mid(prefijo.size());
    return {};
}

QStringList TEnvioEMail::Direcciones(const QString& Lista)
{
    QStringList result;
    // Works on a copy because replace changes the string in place. "A; B;;C" gives A, B and C:
    // blank parts are dropped, order and duplicates are kept, and a comma does not separate.
    for (const QString& parte : QString(Lista).replace(QLatin1Char(';'), QLatin1Char('\n'))
                                    .split(QLatin1Char('\n')))
        if (!parte.trimmed().isEmpty())
            result << parte.trimmed();
    return result;
}

QStringList TEnvioEMail::AdjuntosExistentes(const QString& ArchivosAdjuntos)
{
    QStringList result;
    for (const QString& ruta : ArchivosAdjuntos.split(QLatin1Char('|')))
        if (!ruta.isEmpty() && QFileInfo(ruta).isFile())
            result << ruta;
    return result;
}

// Builds a client from the settings text. Where PuertoSSL is empty or NivelSeguridad names no TLS
// or SSL level, the client keeps the default of TSMTPClient.
TSMTPClient TEnvioEMail::ClienteSMTP(const QString& ConfiguracionSMTP) const
{
    TSMTPClient cliente;
    cliente.Host = Valor(ConfiguracionSMTP, QStringLiteral("ServidorSMTP")).trimmed();
    cliente.Username = Valor(ConfiguracionSMTP, QStringLiteral("CodigoUsuarioSMTP"));
    cliente.Password = Valor(ConfiguracionSMTP, QStringLiteral("ClaveAccesoSMTP"));
    const QString puerto = Valor(ConfiguracionSMTP, QStringLiteral("PuertoSSL")).trimmed();
    if (!puerto.isEmpty()) {
        bool ok = false;
        cliente.Port = puerto.toInt(&ok);
        // "abc" fails the conversion, while "0" and "70000" convert but fall outside 1 to 65535;
        // all three are refused.
        if (!ok || cliente.Port <= 0 || cliente.Port > 65535)
            throw ESMTPError(QStringLiteral("'%1' no es un puerto SMTP válido").arg(puerto));
    }
    const QString nivel = Valor(ConfiguracionSMTP, QStringLiteral("NivelSeguridad")).trimmed();
    // Both levels start in plain text and upgrade with STARTTLS; they differ only in the lowest
    // TLS version accepted.
    if (nivel == QLatin1String("TLSv1.2") || nivel == QLatin1String("TLSv1.3")) {
        cliente.Security = TSMTPClient::TSecurity::StartTLS;
        cliente.MinimumTLS = nivel == QLatin1String("TLSv1.3") ? TSMTPClient::TTLSVersion::TLS13
                                                               : TSMTPClient::TTLSVersion::TLS12;
    } else if (nivel == QLatin1String("SSLv2.3")) {
        // Despite its name, this value selects TLS from the first byte of the connection;
        // MinimumTLS is left at the client's default.
        cliente.Security = TSMTPClient::TSecurity::ImplicitTLS;
    } else if (nivel.contains(QLatin1String("TLS")) || nivel.contains(QLatin1String("SSL"))) {
        // Any other name holding "TLS" or "SSL", such as "TLSv1.1", stops here instead of falling
        // through to the client's default security.
        throw ESMTPError(
            QStringLiteral("El nivel de seguridad '%1' de la configuración de correo "
                           "electrónico ya no es seguro y no se admite. Use TLSv1.2 (STARTTLS) "
                           "o SSLv2.3 (TLS desde la conexión)")
                .arg(nivel));
    }
    QString ca = Valor(ConfiguracionSMTP, QStringLiteral("ArchivoCertificadosCA")).trimmed();
    // A CA file named in the settings takes precedence over the one set on this object.
    cliente.CAFile = ca.isEmpty() ? ArchivoCertificadosCA : ca;
    cliente.ConnectTimeoutSeconds = TiempoMaximoConexionSegundos;
    cliente.TimeoutSeconds = TiempoMaximoEnvioSegundos;
    return cliente;
}

void TEnvioEMail::EnviarSMTP(const QString& ConfiguracionSMTP, const QStringList& Para,
                             const QStringList& CC, const QStringList& CCO, const QString& Asunto,
                             const QString& Texto, const QString& ArchivosAdjuntos)
{
    // Comes first so that a wrong port or security level throws before the attachments are looked
    // up and the message is built.
    const TSMTPClient cliente = ClienteSMTP(ConfiguracionSMTP);
    const QString usuario = Valor(ConfiguracionSMTP, QStringLiteral("CodigoUsuarioSMTP"));
    QString remitente = Valor(ConfiguracionSMTP, QStringLiteral("CuentaFromSMTP")).trimmed();
    // The sender is CuentaFromSMTP; without it the user name, if it contains "@"; and failing that
    // the account that receives the copies.
    if (remitente.isEmpty())
        remitente = usuario.contains(QLatin1Char('@'))
                        ? usuario.trimmed()
                        : Valor(ConfiguracionSMTP, QStringLiteral("CuentaSMTPCopiasDocumentos"))
                              .trimmed();
    TMimeMessage mensaje;
    // NombreRemitente is a callable that may be unset; the sender then goes without a display
    // name.
    mensaje.From = {NombreRemitente ? NombreRemitente() : QString(), remitente};
    mensaje.To = Para;
    mensaje.CC = CC;
    mensaje.BCC = CCO;
    mensaje.Subject = Asunto;
    mensaje.Body = Texto;
    mensaje.Attachments = AdjuntosExistentes(ArchivosAdjuntos);
    if (EsSI(Valor(ConfiguracionSMTP, QStringLiteral("SolicitarConfirmacionLectura"))))
        mensaje.ReadReceiptTo = remitente;
    QByteArray datos;
    try {
        datos = mensaje.Build();
    } catch (const std::runtime_error& e) {
        // Turned into ESMTPError so that a message that cannot be built reaches the caller as the
        // same type as a bad setting.
        throw ESMTPError(QString::fromUtf8(e.what()));
    }
    cliente.Send(remitente, mensaje.EnvelopeRecipients(), datos);
}

bool TEnvioEMail::EnviarEMailIndy(const QString& ConfiguracionSMTP, const QString& DireccionEMail,
                                  const QString& Asunto, const QString& Texto,
                                  const QString& ArchivosAdjuntos,
                                  const QString& EMailDestinatarioCC)
{
    // With "A;B;C" the message goes to A, with B and C as visible copies. False means that no send
    // was tried, because the settings were blank or there was no address.
    const QStringList direcciones = Direcciones(DireccionEMail);
    if (ConfiguracionSMTP.trimmed().isEmpty() || direcciones.isEmpty())
        return false;
    // These addresses become hidden copies in spite of the parameter's name. Without them the
    // account for copies in the settings takes their place.
    QStringList ocultas = Direcciones(EMailDestinatarioCC);
    if (ocultas.isEmpty())
        ocultas = Direcciones(Valor(ConfiguracionSMTP, QStringLiteral("CuentaSMTPCopiasDocumentos")));
    EnviarSMTP(ConfiguracionSMTP, direcciones.mid(0, 1), direcciones.mid(1), ocultas, Asunto, Texto,
               ArchivosAdjuntos);
    return true;
}

// Sorts one joined list by position. With Lista "A;B" and CopiaOculta "C;D" the joined list is A,
// B, C, D: D becomes the hidden copy, A the main recipient, and B and C visible copies.
void TEnvioEMail::TiposDestinatario(const QString& Lista, const QString& CopiaOculta,
                                    QStringList& Para, QStringList& CC, QStringList& CCO)
{
    QStringList todas = Direcciones(Lista) + Direcciones(CopiaOculta);
    Para.clear();
    CC.clear();
    CCO.clear();
    // The last address is taken before the first. With an empty Lista and a single CopiaOculta,
    // that address therefore ends as the hidden copy and Para stays empty.
    if (!Direcciones(CopiaOculta).isEmpty())
        CCO << todas.takeLast();
    if (!todas.isEmpty())
        Para << todas.takeFirst();
    CC = todas;
}

bool TEnvioEMail::EnviarEMailOutlook(const QString& ConfiguracionSMTP,
                                     const QString& DireccionEMail, const QString& Asunto,
                                     const QString& Texto, const QString& ArchivosAdjuntos,
                                     const QString& EMailDestinatarioCC, bool EsMasivo)
{
    QStringList para, cc, cco;
    TiposDestinatario(DireccionEMail, EMailDestinatarioCC, para, cc, cco);
    return EnviarOComponer(ConfiguracionSMTP, ConfiguracionSMTP, para, cc, cco, Asunto, Texto,
                           ArchivosAdjuntos, EsMasivo);
}

bool TEnvioEMail::EnviarEMailOutlook(const QString& ConfiguracionSMTP,
                                     const QString& DireccionEMail, const QString& Asunto,
                                     const QString& Texto, const QString& ArchivosAdjuntos,
                                     const QString& EMailDestinatarioCC,
                                     const QString& EMailDestinatarioBCC, bool EsMasivo)
{
    // The lists come typed; receipts are not asked for in this form.
    QString sinAcuses = ConfiguracionSMTP;
    // MultilineOption lets ^ and $ match at each line, so only the receipt lines are blanked and
    // the other settings stay. Valor then finds no value and EsSI answers no.
    sinAcuses.remove(QRegularExpression(QStringLiteral("^SolicitarConfirmacion\\w*=.*$"),
                                        QRegularExpression::MultilineOption));
    const QStringList para = Direcciones(DireccionEMail);
    const QStringList cc = Direcciones(EMailDestinatarioCC);
    const QStringList cco = Direcciones(EMailDestinatarioBCC);
    return EnviarOComponer(ConfiguracionSMTP, sinAcuses, para, cc, cco, Asunto, Texto,
                           ArchivosAdjuntos, EsMasivo);
}

// ConfiguracionSMTP serves only to check that a server is set; ConfiguracionEnvio is what the send
// uses, and may lack the receipt lines. Without EsMasivo neither is used, since the desktop
// program has its own account.
bool TEnvioEMail::EnviarOComponer(const QString& ConfiguracionSMTP, const QString& ConfiguracionEnvio,
                                  const QStringList& Para, const QStringList& CC,
                                  const QStringList& CCO, const QString& Asunto,
                                  const QString& Texto, const QString& ArchivosAdjuntos,
                                  bool EsMasivo)
{
    if (EsMasivo) {
        ExigirServidor(ConfiguracionSMTP);
        EnviarSMTP(ConfiguracionEnvio, Para, CC, CCO, Asunto, Texto, ArchivosAdjuntos);
        return true;
    }
    const int resultado = ComponerEnEscritorio(Para, CC, CCO, Asunto, Texto, ArchivosAdjuntos);
    // Any code but 0 throws here, whereas EnviarEMailMAPI returns its codes to the caller.
    if (resultado != 0)
        throw ESMTPError(QStringLiteral("No se puede abrir el mensaje en el programa de correo "
                                        "(%1): %2")
                             .arg(ProgramaCorreoEscritorio)
                             .arg(resultado));
    return true;
}

int TEnvioEMail::EnviarEMailMAPI(const QString& Asunto, const QString& Texto,
                                 const QString& ArchivosAdjuntos, const QString& NombreRemitente,
                                 const QString& EMailRemitente, const QString& NombreDestinatario,
                                 const QString& EMailDestinatario,
                                 const QString& NombreDestinatarioCC,
                                 const QString& EMailDestinatarioCC, const QString& Opciones)
{
    // The desktop program writes the message with the user's own account and shows no names.
    Q_UNUSED(NombreRemitente)
    Q_UNUSED(EMailRemitente)
    Q_UNUSED(NombreDestinatario)
    Q_UNUSED(NombreDestinatarioCC)
    Q_UNUSED(Opciones)
    QStringList para, cc, cco;
    TiposDestinatario(EMailDestinatario, EMailDestinatarioCC, para, cc, cco);
    // "·" in Texto marks a line break: "Hola·Adiós" becomes two lines. The Outlook forms pass the
    // text on unchanged.
    const int resultado =
        ComponerEnEscritorio(para, cc, cco, Asunto,
                             QString(Texto).replace(QStringLiteral("·"), QStringLiteral("\r\n")),
                             ArchivosAdjuntos);
    // 1 means "abandoned by the user" to the callers; the desktop program's own codes (1 is
    // its syntax error) must never read as that.
    if (resultado == 0 || resultado == -1)
        return resultado;
    return kFalloGeneralMAPI;
}

int TEnvioEMail::ComponerEnEscritorio(const QStringList& Para, const QStringList& CC,
                                      const QStringList& CCO, const QString& Asunto,
                                      const QString& Texto, const QString& ArchivosAdjuntos) const
{
    TDesktopMail correo;
    correo.Program = ProgramaCorreoEscritorio;
    correo.To = Para;
    correo.CC = CC;
    correo.BCC = CCO;
    correo.Subject = Asunto;
    correo.Body = Texto;
    // Filtered as for SMTP, so the mail program is not given a path that does not exist.
    correo.Attachments = AdjuntosExistentes(ArchivosAdjuntos);
    return correo.Compose();
}

// ErrorEnvio is filled only when the desktop message at the end fails. Errors of the SMTP and
// Outlook routes leave as ESMTPError.
bool TEnvioEMail::EnviarEMail(const QString& ConfiguracionSMTP, const QString& EMailDestinatario,
                              const QString& Asunto, const QString& Texto,
                              const QString& ArchivoAdjunto, QString& ErrorEnvio,
                              const QString& OtrosDatos, const QString& Opciones)
{
    ErrorEnvio.clear();
    const bool masivo = ConfiguracionSMTP.contains(kMasivo);
    // The marker may sit anywhere, even at the end of a value, so it is removed before Valor reads
    // the settings.
    const QString cfg = QString(ConfiguracionSMTP).remove(kMasivo);
    QString copia = Valor(OtrosDatos, QStringLiteral("EMailDestinatarioCC"));
    QString nombreCopia = Valor(OtrosDatos, QStringLiteral("NombreDestinatarioCC"));
    // Without a copy address in OtrosDatos, the account for copies in the settings is used, and
    // its address serves as its name too.
    if (copia.isEmpty()) {
        copia = Valor(cfg, QStringLiteral("CuentaSMTPCopiasDocumentos"));
        nombreCopia = copia;
    }
    // Tested before Outlook, so it wins if both are named. `masivo` is not passed on, as this
    // route sends without a dialog anyway.
    if (cfg.contains(QLatin1String("ClienteSMTP=Indy")))
        return EnviarEMailIndy(cfg, EMailDestinatario, Asunto, Texto, ArchivoAdjunto, copia);
    if (cfg.contains(QLatin1String("ClienteSMTP=Outlook")))
        return EnviarEMailOutlook(cfg, EMailDestinatario, Asunto, Texto, ArchivoAdjunto, copia,
                                  masivo);
    if (masivo || Opciones.contains(QLatin1String("SinDialogo"))) {
        // Checked before sending, so a missing server is reported as a settings problem. The
        // desktop program is no fallback here, because it would show the message.
        ExigirServidor(cfg);
        QStringList para, cc, cco;
        TiposDestinatario(EMailDestinatario, copia, para, cc, cco);
        EnviarSMTP(cfg, para, cc, cco, QString(Asunto),
                   QString(Texto).replace(QStringLiteral("·"), QStringLiteral("\r\n")),
                   ArchivoAdjunto);
        return true;
    }
    const int resultado = EnviarEMailMAPI(
        Asunto, Texto, ArchivoAdjunto, Valor(OtrosDatos, QStringLiteral("NombreRemitente")),
        Valor(OtrosDatos, QStringLiteral("EMailRemitente")),
        Valor(OtrosDatos, QStringLiteral("NombreDestinatario")), EMailDestinatario, nombreCopia,
        copia, Opciones);
    // 1 counts as done because a message the user abandoned is not a failure. Other codes go into
    // ErrorEnvio, for example -1 when the mail program could not be started.
    if (resultado == 0 || resultado == 1)
        return true;
    ErrorEnvio = QStringLiteral("Error en el envío (MAPI): %1").arg(resultado);
    return false;
}

bool TEnvioEMail::EnviarEMail(const QString& ConfiguracionSMTP, const QString& EMailDestinatario,
                              const QString& Asunto, const QString& Texto,
                              const QString& ArchivoAdjunto, const QString& OtrosDatos,
                              const QString& Opciones)
{
    // For callers that need only the yes or no: the text is dropped, but an ESMTPError still
    // passes through.
    QString error;
    return EnviarEMail(ConfiguracionSMTP, EMailDestinatario, Asunto, Texto, ArchivoAdjunto, error,
                       OtrosDatos, Opciones);
}
