#include "core/shell/startup/ConfiguracionInicio.h"

#include "platform/base/MessageSink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

QString TConfiguracionInicio::Valor(const QString& clave, const QString& porDefecto) const
{
    const auto it = Claves.constFind(clave.toLower());
    return it == Claves.constEnd() ? porDefecto : it.value();
}

TConfiguracionInicio& ConfiguracionInicio()
{
    static TConfiguracionInicio instancia;
    return instancia;
}

QString LiteralFechaVaciaDeFormato(const QString& formatoFechaSQL)
{
    if (formatoFechaSQL.compare(QLatin1String("yyyy-mm-dd"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1899-12-30 00:00:00");
    if (formatoFechaSQL.compare(QLatin1String("dd/mm/yyyy"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("30/12/1899 00:00:00");
    return QStringLiteral("12/30/1899 00:00:00");
}

namespace
{
// The number between "(" and "dpi)" of a magnification such as "125% (120dpi)".
int PPIDeMagnificacion(const QString& magnificacion, int porDefecto)
{
    const qsizetype inicio = magnificacion.indexOf(QLatin1Char('('));
    const qsizetype fin = magnificacion.indexOf(QLatin1String("dpi)"));
    if (inicio < 0 || fin <= inicio)
        return porDefecto;
    bool ok = false;
    const int ppi = magnificacion.mid(inicio + 1, fin - inicio - 1).toInt(&ok);
    return ok ? ppi : porDefecto;
}

// PPI for a fixed main-window size ("<anything> 1280x720"): the scale at which the program's
// 969 x 609 design area fills the window's client area.
int PPIDeDimensiones(const QString& dimensiones, int ppiPantalla)
{
    const QString medida = dimensiones.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1);
    const QStringList partes =
        medida.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    bool okAncho = false;
    bool okAlto = false;
    int ancho = partes.value(0).toInt(&okAncho);
    int alto = partes.value(1).toInt(&okAlto);
    if (!okAncho || ancho <= 16)
        ancho = 1280;
    if (!okAlto || alto <= 56)
        alto = 720;
    const double factor = std::max(969.0 / (ancho - 16), 609.0 / (alto - 56));
    const int ppi = int(std::floor((ppiPantalla / 96.0) * (96.0 / factor)));
    return ppi - ppi % 12;
}

int PPIPantallaCompleta(int ppiPantalla, int anchoPantalla)
{
    const int k = (ppiPantalla / 96) * 12;
    if (anchoPantalla >= 2160)
        return ppiPantalla + 3 * k;
    if (anchoPantalla >= 1440)
        return ppiPantalla + 2 * k;
    if (anchoPantalla >= 1280)
        return ppiPantalla + k;
    return ppiPantalla;
}
} // namespace

void AplicarEscalaInterfaz(TConfiguracionInicio& cfg, const QString& magnificacion,
                           const QString& dimensiones, int anchoPantalla)
{
    if (!cfg.ModalidadesAspecto.contains(QLatin1String("Coat")))
        return;
    cfg.PPIInterfaz = cfg.PPIBase;
    if (magnificacion != QLatin1String("Auto"))
        cfg.PPIInterfaz = PPIDeMagnificacion(magnificacion, cfg.PPIPantalla);
    else if (dimensiones != QLatin1String("FullScreen"))
        cfg.PPIInterfaz = PPIDeDimensiones(dimensiones, cfg.PPIPantalla);
    else
        cfg.PPIInterfaz = PPIPantallaCompleta(cfg.PPIPantalla, anchoPantalla);
    cfg.PPIBase = cfg.PPIPantalla;
}

QStringList ArgumentosEntrada(const QString& codigoUsuarioActivo, const TConfiguracionInicio& cfg)
{
    // No password: any local user can read a process's command line.
    return {QStringLiteral("U=") + codigoUsuarioActivo,
            QStringLiteral("I=") + cfg.ArchivoConfiguracionParametro,
            QStringLiteral("T=") + cfg.IdiomaInicio};
}

QString GetParametrosEntrada(const QString& codigoUsuarioActivo, const TConfiguracionInicio& cfg)
{
    QString texto;
    for (const QString& argumento : ArgumentosEntrada(codigoUsuarioActivo, cfg))
        texto += QLatin1Char(' ') + argumento;
    return texto;
}

QString NombreEjecutable(const TConfiguracionInicio& cfg)
{
    if (!cfg.Ejecutable.isEmpty())
        return cfg.Ejecutable;
    if (!cfg.NombreInvocacion.isEmpty())
        return cfg.NombreInvocacion;
    // The process's own name does not change while it runs: taken once the application exists
    // (the arguments are converted again at every call, and edition rules ask for every document).
    if (!QCoreApplication::instance())
        return QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    static const QString propio = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    return propio;
}

bool EsNombreEjecutable(const QString& nombre, const TConfiguracionInicio& cfg)
{
    QString ejecutable = NombreEjecutable(cfg).toUpper();
    if (!ejecutable.contains(QLatin1Char('.')))
        ejecutable += QLatin1String(".EXE");
    const QString buscado = nombre.toUpper();
    return !buscado.isEmpty() && ejecutable.contains(buscado);
}

QString DispositivoPuertoSerie(int Puerto, const TConfiguracionInicio& cfg)
{
    return cfg.Valor(QStringLiteral("PuertoCOM") + QString::number(Puerto)).trimmed();
}
