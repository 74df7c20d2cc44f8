#pragma once
// The binding registry: the namespace slots of every binding with their defaults, and the
// interfaces (namespace, encoding label, style, SOAP actions, declared headers). Each
// binding's registration fills it once at start-up, before any call; afterwards it is only
// read, from any thread.

#include <QString>
#include <QStringList>
#include <vector>

namespace soap
{
enum class TEstiloSoap {
    Literal,  // the body holds the parameter record's element alone
    Envuelto, // the body holds an element named after the operation with the parameters
};

enum class TFormaAccion {
    Patron,  // one pattern with "%operationName%"
    Lista,   // one action per operation, in operation order
    Ninguna, // SOAPAction ""
};

struct TInterfazSoap {
    QString Nombre;  // "Modulo.Interfaz"
    QString Espacio; // namespace slot of the interface
    QString Codificacion;
    TEstiloSoap Estilo = TEstiloSoap::Literal;
    TFormaAccion FormaAccion = TFormaAccion::Ninguna;
    QString PatronAccion;
    QStringList Operaciones;     // slot order
    QStringList AccionesLista;   // with TFormaAccion::Lista, one per operation
    QStringList Cabeceras;       // header records the service declares

    // The SOAPAction of the operation in slot `operacion` (empty: none).
    QString Accion(int operacion) const;
};

class TRegistroSoap
{
public:
    static TRegistroSoap& Instancia();

    void RegistrarEspacio(const QString& slot, const QString& porDefecto);
    void RegistrarInterfaz(const TInterfazSoap& interfaz);

    // Whether the slot is registered; `uri` gets its default (empty: the peer's, unset).
    bool Espacio(const QString& slot, QString& uri) const;
    // Raises ESoapSerializacion for an interface whose binding was not registered.
    const TInterfazSoap& Interfaz(const QString& nombre) const;

private:
    struct TDatos;
    TDatos& Datos() const;
};
} // namespace soap
