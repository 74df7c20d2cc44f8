#pragma once
// TicketBAI settings: the [TBAI] section of the sales parameters' memo CfgOrganismoTributario,
// the tax authority of the company, and the workstation's demonstration mode.
//
// The software block of every record (licence, developer entity, name, version) and the QR
// service hosts are settings of that section, never constants of the program:
//   LicenciaTBAI, LicenciaTBAIPruebasAraba / ...Bizkaia / ...Gipuzkoa,
//   NIFEntidadDesarrolladora, NIFEntidadDesarrolladoraPruebas,
//   NombreSoftware, NombreSoftwarePruebas, VersionSoftware, IdInstalacion,
//   URLQRBizkaia, URLQRGipuzkoa, URLQRAraba, URLQRArabaPruebas.

#include <QHash>
#include <QString>
#include <QStringList>

struct TSoftwareTBAI {
    bool ConLicencia = true; // test mode of an authority outside the three provinces: none
    QString Licencia;
    QString NIFDesarrollador;
    QString Nombre;
    QString Version;
};

class TConfiguracionTBAI
{
public:
    TConfiguracionTBAI() : TConfiguracionTBAI(QString(), QString()) {}
    TConfiguracionTBAI(QString memo, QString organismoTributario);

    // A [TBAI] key; the service addresses take "Pruebas" when Modo is set and not "Real".
    QString GetParametroTBAI(const QString& clave, bool ignorarModo) const;
    // The key a service address is read from in the memo's mode: `clave`, or with "Pruebas".
    QString ClaveServicio(const QString& clave) const;
    // "Modo=Pruebas" anywhere in the memo (any section): test software block and QR address.
    bool EsModoPruebas() const;
    QString Version() const { return GetParametroTBAI(QStringLiteral("Version"), true); }
    TSoftwareTBAI Software() const { return m_software; }
    // The authority's QR service address ("" for an authority other than the provinces).
    QString DireccionQR() const;
    // The [TBAI] keys a record cannot be made without and this memo leaves empty: the software
    // block's (licence, developer entity, software version) and, for a signed record, the
    // signature policy's and (Araba, Gipuzkoa) the Kontsulta query's address, which settles a
    // registration whose answer was lost. Empty when nothing is missing.
    QStringList AjustesQueFaltan(bool ParaFirmar) const { return ParaFirmar ? m_faltanParaFirmar : m_faltan; }
    // What the user must configure, and where, for the missing keys; empty when none misses.
    QString AvisoAjustesQueFaltan(bool ParaFirmar) const;
    const QString& OrganismoTributario() const { return m_organismo; }
    const QString& Memo() const { return m_memo; }

    // The workstation setting "ModoDemo" holds "TicketBAIDemo".
    static bool EsModoDemo();

private:
    QString Valor(const QString& clave) const; // mode ignored
    TSoftwareTBAI LeerSoftware() const;
    QStringList LeerAjustesQueFaltan(bool ParaFirmar) const;
    QString m_memo;
    QString m_organismo;
    QHash<QString, QString> m_valores; // the section's keys (case-folded), first of each
    // Worked out once with the settings: a batch asks for them for every record it signs.
    TSoftwareTBAI m_software;
    QStringList m_faltan, m_faltanParaFirmar;
};
