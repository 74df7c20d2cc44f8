/*
 * Copies the row's name and value pairs into SOAP columns, sends them in one call and turns the
 * answer into an empty text or the refusal.
 */
#include "webservices/soap/ClienteMES.h"

#include "webservices/soap/RegistroTraficoServicioWeb.h"
#include "webservices/soap/SerCAPTOR.h"

#include <optional>

QString GrabarDatosMES(const TDestinoMES& Destino, const QString& NombreTabla,
                       const QVector<std::pair<QString, QString>>& Columnas,
                       std::shared_ptr<soap::TClienteSoap> Cliente)
{
    std::vector<SerCAPTOR::Column> columnas;
    columnas.reserve(size_t(Columnas.size()));
    for (const auto& [nombre, valor] : Columnas) {
        SerCAPTOR::Column c;
        c.name_ = nombre;
        c.value = valor;
        columnas.push_back(std::move(c));
    }
    // The traffic recorder below reads the client's hooks, so there must be a client before it is
    // made.
    if (!Cliente)
        Cliente = std::make_shared<soap::TClienteSoap>();
    // Lives until the function returns or throws, so the client's hooks are given back even when
    // the call fails.
    std::optional<TRegistroTraficoSoap> registro;
    if (Destino.RegistrarTrafico)
        registro.emplace(Cliente, QStringLiteral("MES"), NombreTabla);
    SerCAPTOR::SaveDataSoap servicio = SerCAPTOR::GetSaveDataSoap(false, Destino.Url, Cliente);
    const QString respuesta =
        servicio.SaveTableRow(Destino.Usuario, Destino.Company, NombreTabla, columnas);
    // The whole answer is compared: "ok" is accepted, "OK: 1" comes back as a refusal.
    return respuesta.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0 ? QString() : respuesta;
}
