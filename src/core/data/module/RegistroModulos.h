#pragma once
// The registry of the area data modules: each area registers its data modules by class name
// when it is linked in, and the registry keeps the one global instance of each class (the
// module, or window, created last under that class). A class nobody registered is simply
// absent: its module is skipped. The windows' half of the registry (window factories) lives in
// the framework, built on this one, so that a data module reaches its neighbours without
// linking a window.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

using TFabricaModulo = std::function<QObject*(QObject* Owner)>;

// When the main window creates an area data module: with the others, or after the production
// launch form (a module that works on that form).
enum class TMomentoModulo { ConLosDemas, TrasVentanaLanzamiento };

class TRegistroModulos
{
public:
    static TRegistroModulos& Instance();

    // Area data modules are created in the order they were first registered (the order of the
    // areas' registration functions), each at its moment.
    void RegistrarModulo(const QString& Clase, TFabricaModulo Fabrica,
                         TMomentoModulo Momento = TMomentoModulo::ConLosDemas);
    // Forgets a class and its instance (tests).
    void Eliminar(const QString& Clase);

    bool TieneModulo(const QString& Clase) const { return m_modulos.contains(Clase); }
    // A new instance; nullptr when the class is not registered. A failing factory throws to
    // the caller.
    QObject* CrearModulo(const QString& Clase, QObject* Owner = nullptr) const;
    // The data module classes of a moment, in registration order.
    QStringList Modulos(TMomentoModulo Momento) const;

    // The global instance variable of a class ("TMDAlmacen" -> its module, "TfFACTCLIE" -> its
    // current window); null when none lives.
    QPointer<QObject>& Instancia(const QString& Clase) { return m_instancias[Clase]; }
    QObject* InstanciaDe(const QString& Clase) const { return m_instancias.value(Clase); }
    // The same, as its class: null when none lives or it is of another class.
    template <class T> T* InstanciaDe(const QString& Clase) const
    {
        return qobject_cast<T*>(InstanciaDe(Clase));
    }

private:
    TRegistroModulos() = default;
    QHash<QString, TFabricaModulo> m_modulos;
    QList<QPair<QString, TMomentoModulo>> m_ordenModulos;
    QHash<QString, QPointer<QObject>> m_instancias;
};
