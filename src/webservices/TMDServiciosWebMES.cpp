// The MES row service of the carrier service module: the settings of the production parameters,
// one row sent through the MES's SOAP binding on a worker thread, and its outcome typed.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/soap/ClienteMES.h"
#include "webservices/soap/RegistroBindingsSoap.h"

#include <QScopeGuard>

TColumnasFilaMES TMDServiciosWeb::ColumnasMES(const QString& Columnas)
{
    TColumnasFilaMES columnas;
    const QStringList lineas = QString(Columnas)
                                   .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                   .split(QLatin1Char('\n'));
    for (const QString& linea : lineas) {
        if (linea.isEmpty())
            continue;
        const QString nombre = linea.section(QLatin1Char('='), 0, 0);
        // The value of a name is its first line's, as a Name=Value list answers it.
        QString valor;
        for (const QString& otra : lineas)
            if (otra.section(QLatin1Char('='), 0, 0).compare(nombre, Qt::CaseInsensitive) == 0) {
                valor = otra.section(QLatin1Char('='), 1);
                break;
            }
        columnas.push_back({nombre, valor});
    }
    return columnas;
}

TResultadoMES TMDServiciosWeb::GrabarDatosMES(const QString& ConfiguracionMES,
                                              const QString& NombreTabla, QString& Resultado,
                                              const QString& Columnas)
{
    const TResultadoMES r = GrabarFilaMES(ConfiguracionMES, NombreTabla, ColumnasMES(Columnas));
    Resultado = r.Texto;
    return r;
}

TResultadoMES TMDServiciosWeb::GrabarFilaMES(const QString& ConfiguracionMES,
                                             const QString& NombreTabla,
                                             const TColumnasFilaMES& Columnas,
                                             std::shared_ptr<soap::TClienteSoap> Cliente)
{
    const QHash<QString, QString> cfg = ValoresClave(ConfiguracionMES);
    const auto valor = [&](const char* Nombre) {
        return cfg.value(QString::fromLatin1(Nombre).toCaseFolded()).trimmed();
    };
    const TDestinoMES destino{valor("Url"), valor("Usuario"), valor("Company"),
                              valor("LogActivado").toUpper() == QLatin1String("SI")};
    RegistrarBindingsSoap();
    if (!Cliente)
        Cliente = Enlaces.NuevoClienteSoap ? Enlaces.NuevoClienteSoap()
                                           : std::make_shared<soap::TClienteSoap>();
    Cliente->Codificacion = QStringLiteral("UTF-8");
    if (!valor("HostPorDefecto").isEmpty())
        Cliente->HostPorDefecto = valor("HostPorDefecto");
    if (valor("PermitirHttp").toUpper() == QLatin1String("SI"))
        Cliente->PermitirHttp = true;
    if (!valor("SerCAPTOR.servicio").isEmpty())
        Cliente->EspaciosNombres.insert(QStringLiteral("SerCAPTOR.servicio"),
                                        valor("SerCAPTOR.servicio"));
    // Down again on every way out, a failed call included.
    LogMESActivo = destino.RegistrarTrafico;
    const auto bajar = qScopeGuard([this] { LogMESActivo = false; });
    try {
        QString respuesta;
        EnHilo([&] { respuesta = ::GrabarDatosMES(destino, NombreTabla, Columnas, Cliente); });
        if (respuesta.isEmpty())
            return {TResultadoMES::Aceptado, QString()};
        return {TResultadoMES::Rechazado, respuesta};
    } catch (const std::exception& e) {
        return {TResultadoMES::Fallo, QStringLiteral("Error: ") + QString::fromUtf8(e.what())};
    }
}
