/*
 * Parses the company's TicketBAI memo once and answers from the parsed values. The constructor
 * fills the key table, then works out the software block and the two lists of missing keys from
 * it, so later calls reuse those results. Which key is read depends on the authority's name and on
 * the mode, and the mode is tested in two ways: service addresses follow the parsed Modo value,
 * while the software block and the QR address search the raw memo text.
 */
#include "tax/services/ConfiguracionTBAI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"

TConfiguracionTBAI::TConfiguracionTBAI(QString memo, QString organismoTributario)
    : m_memo(std::move(memo))
    , m_organismo(std::move(organismoTributario))
{
    // The section is read once: a record asks for a dozen keys.
    QString seccion = ExtraerSeccionINI(QStringLiteral("TBAI"), m_memo);
    // A memo that yields no [TBAI] section is read whole, as if its lines were the section's.
    if (seccion.isEmpty())
        seccion = m_memo;
    // The order matters: LeerSoftware and LeerAjustesQueFaltan look keys up through Valor, so the
    // table must be filled before either runs.
    m_valores = ValoresClave(seccion);
    m_software = LeerSoftware();
    m_faltan = LeerAjustesQueFaltan(false);
    m_faltanParaFirmar = LeerAjustesQueFaltan(true);
}

// The lookup folds the key's case in the same way as the table, and an absent key gives the empty
// text, so callers can't tell absent from empty.
QString TConfiguracionTBAI::Valor(const QString& clave) const
{
    return m_valores.value(clave.toCaseFolded());
}

QString TConfiguracionTBAI::GetParametroTBAI(const QString& clave, bool ignorarModo) const
{
    return Valor(ignorarModo ? clave : ClaveServicio(clave));
}

// With Modo=Pruebas, "URLKontsulta" becomes "URLKontsultaPruebas"; with Modo absent or exactly
// "Real" it stays as it is. There is no fallback to the plain key when the test one is empty.
QString TConfiguracionTBAI::ClaveServicio(const QString& clave) const
{
    const QString modo = Valor(QStringLiteral("Modo"));
    return modo.isEmpty() || modo == QLatin1String("Real") ? clave : clave + QStringLiteral("Pruebas");
}

bool TConfiguracionTBAI::EsModoPruebas() const
{
    return m_memo.contains(QLatin1String("Modo=Pruebas"));
}

// The key choices here are repeated in LeerAjustesQueFaltan, which reports the ones left empty; a
// change to one needs the same change in the other.
TSoftwareTBAI TConfiguracionTBAI::LeerSoftware() const
{
    TSoftwareTBAI s;
    const bool pruebas = EsModoPruebas();
    const bool bizkaia = m_organismo.contains(QLatin1String("Bizkaia"));
    if (!pruebas) {
        s.Licencia = Valor(QStringLiteral("LicenciaTBAI"));
    } else {
        // Stays false when the authority's name holds none of the three provinces; then no licence
        // key is read and none is reported missing.
        s.ConLicencia = false;
        for (const char* provincia : {"Araba", "Bizkaia", "Gipuzkoa"})
            if (m_organismo.contains(QLatin1String(provincia))) {
                s.Licencia = Valor(QStringLiteral("LicenciaTBAIPruebas") + QLatin1String(provincia));
                s.ConLicencia = true;
                break;
            }
    }
    // Only Bizkaia has its own test developer and program name; in test mode the other authorities
    // still take the normal keys.
    const bool datosPrueba = pruebas && bizkaia;
    s.NIFDesarrollador = Valor(datosPrueba ? QStringLiteral("NIFEntidadDesarrolladoraPruebas")
                                           : QStringLiteral("NIFEntidadDesarrolladora"));
    s.Nombre = Valor(datosPrueba ? QStringLiteral("NombreSoftwarePruebas")
                                 : QStringLiteral("NombreSoftware"));
    if (s.Nombre.isEmpty())
        s.Nombre = QStringLiteral("Tarvelo");
    // At most 8 characters of the installation id follow the version, and the whole is cut to 20:
    // a version of 15 characters leaves room for only 5 of the id.
    s.Version = (Valor(QStringLiteral("VersionSoftware")) +
                 Valor(QStringLiteral("IdInstalacion")).left(8))
                    .left(20);
    return s;
}

// NombreSoftware is not listed because LeerSoftware has a default for it.
QStringList TConfiguracionTBAI::LeerAjustesQueFaltan(bool ParaFirmar) const
{
    const bool pruebas = EsModoPruebas();
    const bool bizkaia = m_organismo.contains(QLatin1String("Bizkaia"));
    QStringList claves;
    // The licence the software block writes: none in test mode outside the three provinces.
    if (!pruebas) {
        claves << QStringLiteral("LicenciaTBAI");
    } else {
        for (const char* provincia : {"Araba", "Bizkaia", "Gipuzkoa"})
            if (m_organismo.contains(QLatin1String(provincia))) {
                claves << QStringLiteral("LicenciaTBAIPruebas") + QLatin1String(provincia);
                break;
            }
    }
    claves << (pruebas && bizkaia ? QStringLiteral("NIFEntidadDesarrolladoraPruebas")
                                  : QStringLiteral("NIFEntidadDesarrolladora"))
           << QStringLiteral("VersionSoftware");
    if (ParaFirmar)
        claves << QStringLiteral("URLPoliticaFirma") << QStringLiteral("HashPoliticaFirma");
    // A registration whose answer is lost is settled only by asking the authority what it
    // holds; without the query's address the chain after it could never be sent.
    if (ParaFirmar && (m_organismo.contains(QLatin1String("Araba")) || m_organismo.contains(QLatin1String("Gipuzkoa"))))
        claves << ClaveServicio(QStringLiteral("URLKontsulta"));
    QStringList faltan;
    // A value of blanks alone counts as missing, although Valor would return it untouched.
    for (const QString& clave : std::as_const(claves))
        if (Valor(clave).trimmed().isEmpty())
            faltan << clave;
    return faltan;
}

QString TConfiguracionTBAI::AvisoAjustesQueFaltan(bool ParaFirmar) const
{
    const QStringList faltan = AjustesQueFaltan(ParaFirmar);
    if (faltan.isEmpty())
        return {};
    // Keys that can carry a test or province suffix are matched by their beginning. The last
    // return serves HashPoliticaFirma, the one listed key without a test of its own, so a key
    // added to LeerAjustesQueFaltan needs a branch here or it is described as the policy's hash.
    const auto significado = [](const QString& clave) {
        if (clave.startsWith(QLatin1String("LicenciaTBAI")))
            return QStringLiteral("licencia TicketBAI del programa");
        if (clave.startsWith(QLatin1String("NIFEntidadDesarrolladora")))
            return QStringLiteral("NIF de la entidad desarrolladora");
        if (clave == QLatin1String("VersionSoftware"))
            return QStringLiteral("versión del programa");
        if (clave == QLatin1String("URLPoliticaFirma"))
            return QStringLiteral("dirección de la política de firma");
        if (clave.startsWith(QLatin1String("URLKontsulta")))
            return QStringLiteral("dirección del servicio de consulta Kontsulta");
        return QStringLiteral("huella de la política de firma");
    };
    QStringList lineas;
    for (const QString& clave : faltan)
        lineas << QStringLiteral("  ") + clave + QStringLiteral("=  (") + significado(clave) +
                      QLatin1Char(')');
    const QString organismo =
        m_organismo.isEmpty() ? QString() : QStringLiteral(" (") + m_organismo + QLatin1Char(')');
    return QStringLiteral("Faltan ajustes de TicketBAI de la empresa") + organismo +
           QStringLiteral("; sin ellos no se puede hacer el registro TicketBAI:\r\n") +
           lineas.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nEscríbalos en la sección [TBAI] de la configuración del "
                          "organismo tributario: menú Tablas > Parámetros > de Facturación, "
                          "página \"Organismo Tributario\".");
}

// Bizkaia is recognised anywhere in the authority's name, whereas Gipuzkoa and Araba must be the
// whole name. Only Araba switches address in test mode.
QString TConfiguracionTBAI::DireccionQR() const
{
    if (m_organismo.contains(QLatin1String("Bizkaia")))
        return Valor(QStringLiteral("URLQRBizkaia"));
    if (m_organismo == QLatin1String("Gipuzkoa"))
        return Valor(QStringLiteral("URLQRGipuzkoa"));
    if (m_organismo == QLatin1String("Araba"))
        return Valor(EsModoPruebas() ? QStringLiteral("URLQRArabaPruebas")
                                     : QStringLiteral("URLQRAraba"));
    return {};
}

bool TConfiguracionTBAI::EsModoDemo()
{
    return ConfiguracionInicio().ModoDemo.contains(QLatin1String("TicketBAIDemo"));
}
