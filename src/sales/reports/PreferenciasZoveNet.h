#pragma once
// The preferences the Zove Net platform uses when it e-mails the company's invoice PDFs: the
// sender, subject and body by default and in Spanish, English and French, the public key of
// the signing certificate and the traffic-light page's text; their default texts, and the
// checks before they are sent.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TPreferenciasZNE
{
    // By default, ES, EN, FR.
    QString Correo[4], Titulo[4], Cuerpo[4];
    QString ClavePublica, InformacionWeb;
};

// The keys of the preferences document, in the order of TPreferenciasZNE: the sender,
// subject and body keys of each block ("pdf_mail.from", "pdf_mail.from@ES"...).
QString ClaveCorreoZNE(int Bloque);
QString ClaveTituloZNE(int Bloque);
QString ClaveCuerpoZNE(int Bloque);

// The default texts of the company Empresa with the sender Correo (the company's e-mail
// address): the default block bilingual (Spanish, then English), the others single-language;
// bodies' lines joined by CR LF. No public key and no traffic-light text.
TPreferenciasZNE PreferenciasZNEPorDefecto(const QString& Empresa, const QString& Correo);

// The stored preferences read back over the defaults: Valor gives the stored value of a key
// (empty when absent); an empty sender, subject or body keeps its default.
TPreferenciasZNE PreferenciasZNELeidas(const TPreferenciasZNE& PorDefecto,
                                       const std::function<QString(const QString& Clave)>& Valor);

// Why the preferences may not be sent (empty: they may). Without a public key they go only
// when the platform certificate has no thumbprint (HuellaDigital) either; with one, the default
// sender, subject and body must be filled.
QString ComprobarPreferenciasZNE(const TPreferenciasZNE& Preferencias, const QString& HuellaDigital);

class TSqlConnection;

// What the platform's windows read of the EDI parameters.
struct TParametrosZNE
{
    QString Carpeta, HuellaDigital, NumeroBuzonPVA;
};
TParametrosZNE LeerParametrosZNE(TSqlConnection& Conexion);
// Why the documents folder cannot be used (empty: it can): it must be an existing absolute
// directory, so that no relative path lands the files where the program happens to run.
QString ComprobarCarpetaZNE(const QString& Carpeta);

// A customer of the register sent to the platform, as its window lists it: the issuing kind
// and invoice e-mail of its instructions, the EDI mailbox of its connection string.
struct TClienteRelacionZNE
{
    qint64 Codigo = 0;
    QString Nombre, Poblacion, CIF, TipoEmisionFactura, EmailEnvioFactura, NumeroBuzonPVA;
    bool SeEnvia = false; // a plausible tax id and a name: it goes in the register
};
// The customers of the code range (bound as integers), by code; false with Error.
bool ClientesRelacionZNE(TSqlConnection& Conexion, qint64 Desde, qint64 Hasta, QList<TClienteRelacionZNE>& Clientes,
                         QString& Error);
