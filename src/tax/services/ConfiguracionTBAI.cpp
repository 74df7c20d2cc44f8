#include "tax/services/ConfiguracionTBAI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"

TConfiguracionTBAI::TConfiguracionTBAI(QString memo, QString organismoTributario)
    : m_memo(std::move(memo))
    , m_organismo(std::move(organismoTributario))
{
}

QString TConfiguracionTBAI::Valor(const QString& clave) const
{
    QString seccion = ExtraerSeccionINI(QStringLiteral("TBAI"), m_memo);
    if (seccion.isEmpty())
        seccion = m_memo;
    return ValorClave(clave, seccion);
}

QString TConfiguracionTBAI::GetParametroTBAI(const QString& clave, bool ignorarModo) const
{
    const QString modo = ignorarModo ? QString() : Valor(QStringLiteral("Modo"));
    if (modo.isEmpty() || modo == QLatin1String("Real"))
        return Valor(clave);
    return Valor(clave + QStringLiteral("Pruebas"));
}

bool TConfiguracionTBAI::EsModoPruebas() const
{
    return m_memo.contains(QLatin1String("Modo=Pruebas"));
}

TSoftwareTBAI TConfiguracionTBAI::Software() const
{
    TSoftwareTBAI s;
    const bool pruebas = EsModoPruebas();
    const bool bizkaia = m_organismo.contains(QLatin1String("Bizkaia"));
    if (!pruebas) {
        s.Licencia = Valor(QStringLiteral("LicenciaTBAI"));
    } else {
        s.ConLicencia = false;
        for (const char* provincia : {"Araba", "Bizkaia", "Gipuzkoa"})
            if (m_organismo.contains(QLatin1String(provincia))) {
                s.Licencia = Valor(QStringLiteral("LicenciaTBAIPruebas") + QLatin1String(provincia));
                s.ConLicencia = true;
                break;
            }
    }
    const bool datosPrueba = pruebas && bizkaia;
    s.NIFDesarrollador = Valor(datosPrueba ? QStringLiteral("NIFEntidadDesarrolladoraPruebas")
                                           : QStringLiteral("NIFEntidadDesarrolladora"));
    s.Nombre = Valor(datosPrueba ? QStringLiteral("NombreSoftwarePruebas")
                                 : QStringLiteral("NombreSoftware"));
    if (s.Nombre.isEmpty())
        s.Nombre = QStringLiteral("Tarvelo");
    s.Version = (Valor(QStringLiteral("VersionSoftware")) +
                 Valor(QStringLiteral("IdInstalacion")).left(8))
                    .left(20);
    return s;
}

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
