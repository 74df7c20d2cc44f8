#pragma once
// Sending a prepared e-mail (subject, body, attachments) with the e-mail configuration of the
// user (Name=Value lines: "ClienteSMTP", "ServidorSMTP", "CodigoUsuarioSMTP",
// "ClaveAccesoSMTP", "PuertoSSL", "NivelSeguridad", "CuentaFromSMTP",
// "CuentaSMTPCopiasDocumentos", "SolicitarConfirmacionEntrega", "SolicitarConfirmacionLectura";
// in mass mode each key followed by "(Masivo)").
//
// "ClienteSMTP=Indy" sends through SMTP. "Outlook" and any other client (the system's mail
// program) open the message in the desktop mail program for the user to send; a mass sending,
// and a sending asked for without dialog, go through SMTP instead, since no desktop program
// sends without showing the message.
//
// Security levels ("NivelSeguridad"): empty (plain connection), "TLSv1.2" or "TLSv1.3" (the
// plain connection upgraded with STARTTLS, which is then required), "SSLv2.3" (TLS from the
// first byte, negotiating 1.2 or newer). The older levels ("TLS", "TLSv1.1", "SSLv3.0",
// "SSLv2"...) are refused with an error that says so. The SMTP password never appears in an
// error text.
//
// Address lists are texts with addresses separated by ";"; attachment lists paths separated by
// "|". A listed attachment that does not exist is skipped.

#include "platform/net/SMTPClient.h"

#include <QString>
#include <QStringList>
#include <functional>

class TEnvioEMail {
public:
    // The sender's name of SMTP messages (the company's "RazonSocial").
    std::function<QString()> NombreRemitente;
    // PEM file of the authorities trusted for SMTP servers when the configuration has no
    // "ArchivoCertificadosCA" line; the system's authorities when both are empty.
    QString ArchivoCertificadosCA;
    // The desktop mail program (tests put a recorder in its place).
    QString ProgramaCorreoEscritorio = QStringLiteral("xdg-email");
    int TiempoMaximoConexionSegundos = 30;
    int TiempoMaximoEnvioSegundos = 600;

    // The prepared message. ErrorEnvio is emptied first and set only by the desktop mail path.
    // SMTP failures are thrown (ESMTPError).
    bool EnviarEMail(const QString& ConfiguracionSMTP, const QString& EMailDestinatario,
                     const QString& Asunto, const QString& Texto, const QString& ArchivoAdjunto,
                     QString& ErrorEnvio, const QString& OtrosDatos = {},
                     const QString& Opciones = {});
    bool EnviarEMail(const QString& ConfiguracionSMTP, const QString& EMailDestinatario,
                     const QString& Asunto, const QString& Texto, const QString& ArchivoAdjunto,
                     const QString& OtrosDatos = {}, const QString& Opciones = {});

    // SMTP: the first address is the recipient, the others copies; the copy address (else
    // "CuentaSMTPCopiasDocumentos") a hidden copy. False, without sending, when the
    // configuration or the address is empty.
    bool EnviarEMailIndy(const QString& ConfiguracionSMTP, const QString& DireccionEMail,
                         const QString& Asunto, const QString& Texto,
                         const QString& ArchivosAdjuntos, const QString& EMailDestinatarioCC);
    // The desktop mail program (mass: SMTP): first address "To", middle ones copies, the copy
    // address (appended last) a hidden copy.
    bool EnviarEMailOutlook(const QString& ConfiguracionSMTP, const QString& DireccionEMail,
                            const QString& Asunto, const QString& Texto,
                            const QString& ArchivosAdjuntos, const QString& EMailDestinatarioCC,
                            bool EsMasivo);
    // The same with the three lists given apart.
    bool EnviarEMailOutlook(const QString& ConfiguracionSMTP, const QString& DireccionEMail,
                            const QString& Asunto, const QString& Texto,
                            const QString& ArchivosAdjuntos, const QString& EMailDestinatarioCC,
                            const QString& EMailDestinatarioBCC, bool EsMasivo);
    // The desktop mail program: 0 success, -1 when it could not be run, kFalloGeneralMAPI when
    // it failed. Every "·" of the body becomes a line break.
    int EnviarEMailMAPI(const QString& Asunto, const QString& Texto,
                        const QString& ArchivosAdjuntos, const QString& NombreRemitente,
                        const QString& EMailRemitente, const QString& NombreDestinatario,
                        const QString& EMailDestinatario, const QString& NombreDestinatarioCC,
                        const QString& EMailDestinatarioCC, const QString& Opciones = {});

    // The value of a Name=Value line (exact name), "" when absent.
    static QString Valor(const QString& Lista, const QString& Nombre);
    // A ";" list as trimmed addresses without empty ones.
    static QStringList Direcciones(const QString& Lista);
    // The SMTP client of a configuration (host, port, credentials, security). Throws
    // ESMTPError for a port that is not a number or a refused security level.
    TSMTPClient ClienteSMTP(const QString& ConfiguracionSMTP) const;

    static constexpr int kFalloGeneralMAPI = 2;

private:
    // Opens the message in the desktop mail program: its exit code (-1: not run).
    int ComponerEnEscritorio(const QStringList& Para, const QStringList& CC,
                             const QStringList& CCO, const QString& Asunto, const QString& Texto,
                             const QString& ArchivosAdjuntos) const;
    // Sends through SMTP with the recipient lists already typed.
    void EnviarSMTP(const QString& ConfiguracionSMTP, const QStringList& Para,
                    const QStringList& CC, const QStringList& CCO, const QString& Asunto,
                    const QString& Texto, const QString& ArchivosAdjuntos);
    // Bulk sending goes out through SMTP (ConfiguracionEnvio: the settings it sends with),
    // otherwise the message opens in the desktop mail program; a failure raises.
    bool EnviarOComponer(const QString& ConfiguracionSMTP, const QString& ConfiguracionEnvio,
                         const QStringList& Para, const QStringList& CC, const QStringList& CCO,
                         const QString& Asunto, const QString& Texto,
                         const QString& ArchivosAdjuntos, bool EsMasivo);
    static QStringList AdjuntosExistentes(const QString& ArchivosAdjuntos);
    // The recipients of the desktop/Outlook typing: the list, plus the copy address last.
    static void TiposDestinatario(const QString& Lista, const QString& CopiaOculta,
                                  QStringList& Para, QStringList& CC, QStringList& CCO);
};
