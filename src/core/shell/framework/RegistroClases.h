#pragma once
// The class registry: area windows and data modules are created by class name. Each area
// registers its classes when it is linked in; a class nobody registered is simply absent (its
// menu command stays disabled, its data module is skipped). The registry also keeps the one
// global instance of each class (the window or module created last under that class).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TForm;

using TFabricaVentana = std::function<TForm*(QWidget* Owner)>;
using TFabricaModulo = std::function<QObject*(QObject* Owner)>;

// When the main window creates an area data module: with the others, or after the production
// launch form (a module that works on that form).
enum class TMomentoModulo { ConLosDemas, TrasVentanaLanzamiento };

class TRegistroClases
{
public:
    static TRegistroClases& Instance();

    void RegistrarVentana(const QString& Clase, TFabricaVentana Fabrica);
    // Area data modules are created in the order they were first registered (the order of the
    // areas' registration functions), each at its moment.
    void RegistrarModulo(const QString& Clase, TFabricaModulo Fabrica,
                         TMomentoModulo Momento = TMomentoModulo::ConLosDemas);
    // Forgets a class (tests).
    void Eliminar(const QString& Clase);

    bool TieneVentana(const QString& Clase) const { return m_ventanas.contains(Clase); }
    bool TieneModulo(const QString& Clase) const { return m_modulos.contains(Clase); }
    // A new instance; nullptr when the class is not registered. A failing factory throws to
    // the caller.
    TForm* CrearVentana(const QString& Clase, QWidget* Owner = nullptr) const;
    QObject* CrearModulo(const QString& Clase, QObject* Owner = nullptr) const;
    // The data module classes of a moment, in registration order.
    QStringList Modulos(TMomentoModulo Momento) const;
    // Every window class registered, in alphabetical order.
    QStringList Ventanas() const;

    // The global instance variable of a class ("TMDAlmacen" -> its module, "TfFACTCLIE" -> its
    // current window); null when none lives.
    QPointer<QObject>& Instancia(const QString& Clase) { return m_instancias[Clase]; }
    QObject* InstanciaDe(const QString& Clase) const { return m_instancias.value(Clase); }

private:
    TRegistroClases() = default;
    QHash<QString, TFabricaVentana> m_ventanas;
    QHash<QString, TFabricaModulo> m_modulos;
    QList<QPair<QString, TMomentoModulo>> m_ordenModulos;
    QHash<QString, QPointer<QObject>> m_instancias;
};

// Registers a window class whose constructor takes the parent widget:
// RegistrarClaseVentana<TfFACTCLIE>("TfFACTCLIE").
template <class T> void RegistrarClaseVentana(const QString& Clase)
{
    TRegistroClases::Instance().RegistrarVentana(Clase,
                                                 [](QWidget* Owner) { return new T(Owner); });
}
