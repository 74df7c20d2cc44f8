/*
 * Keeps the process-wide tables of namespace slots and interfaces that TClienteSoap consults on
 * each call. Both tables sit in one static TDatos behind a shared mutex: registrations take it
 * exclusively, lookups share it. Bindings must be registered before the calls that use them.
 */
#include "platform/net/soap/RegistroSoap.h"

#include "platform/net/soap/SoapErrores.h"

#include <QHash>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace soap
{
struct TRegistroSoap::TDatos {
    mutable std::shared_mutex Cerrojo;
    QHash<QString, QString> Espacios;
    // Nodes keep their address: callers hold references to registered interfaces.
    std::map<QString, std::unique_ptr<TInterfazSoap>> Interfaces;
};

QString TInterfazSoap::Accion(int operacion) const
{
    switch (FormaAccion) {
    case TFormaAccion::Patron:
        // Replaces in a copy, so the stored pattern serves the next call. With Operaciones Alta,
        // Baja and the pattern urn:x/%operationName%, operation 1 gives urn:x/Baja.
        return QString(PatronAccion).replace(QLatin1String("%operationName%"), Operaciones.value(operacion));
    case TFormaAccion::Lista:
        // value() returns an empty string for an index outside the list instead of failing.
        return AccionesLista.value(operacion);
    case TFormaAccion::Ninguna:
        break;
    }
    return {};
}

TRegistroSoap& TRegistroSoap::Instancia()
{
    static TRegistroSoap registro;
    return registro;
}

TRegistroSoap::TDatos& TRegistroSoap::Datos() const
{
    static TDatos datos;
    return datos;
}

void TRegistroSoap::RegistrarEspacio(const QString& slot, const QString& porDefecto)
{
    std::unique_lock bloqueo(Datos().Cerrojo);
    Datos().Espacios.insert(slot, porDefecto);
}

void TRegistroSoap::RegistrarInterfaz(const TInterfazSoap& interfaz)
{
    std::unique_lock bloqueo(Datos().Cerrojo);
    // Registering a name again destroys the earlier object, so no reference obtained from
    // Interfaz() may still be in use.
    Datos().Interfaces[interfaz.Nombre] = std::make_unique<TInterfazSoap>(interfaz);
}

// When the slot is unknown, uri is left untouched; true may still come with an empty uri.
bool TRegistroSoap::Espacio(const QString& slot, QString& uri) const
{
    std::shared_lock bloqueo(Datos().Cerrojo);
    const auto it = Datos().Espacios.constFind(slot);
    if (it == Datos().Espacios.constEnd())
        return false;
    uri = it.value();
    return true;
}

const TInterfazSoap& TRegistroSoap::Interfaz(const QString& nombre) const
{
    std::shared_lock bloqueo(Datos().Cerrojo);
    const auto it = Datos().Interfaces.find(nombre);
    if (it == Datos().Interfaces.end())
        throw ESoapSerializacion(QStringLiteral("El enlace SOAP %1 no está registrado").arg(nombre));
    // The reference outlives the lock, which is released on return.
    return *it->second;
}
} // namespace soap
