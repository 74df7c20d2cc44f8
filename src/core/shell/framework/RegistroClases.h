#pragma once
// The class registry: area windows and data modules are created by class name. Each area
// registers its classes when it is linked in; a class nobody registered is simply absent (its
// menu command stays disabled, its data module is skipped). The data modules and the global
// instances are kept by the data layer's registry (TRegistroModulos), which data modules use
// without linking a window; this one adds the window factories.

#include "core/data/module/RegistroModulos.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TForm;

using TFabricaVentana = std::function<TForm*(QWidget* Owner)>;

class TRegistroClases
{
public:
    static TRegistroClases& Instance();

    void RegistrarVentana(const QString& Clase, TFabricaVentana Fabrica);
    void RegistrarModulo(const QString& Clase, TFabricaModulo Fabrica,
                         TMomentoModulo Momento = TMomentoModulo::ConLosDemas)
    {
        Datos().RegistrarModulo(Clase, std::move(Fabrica), Momento);
    }
    // Forgets a class, window or module (tests).
    void Eliminar(const QString& Clase);

    bool TieneVentana(const QString& Clase) const { return m_ventanas.contains(Clase); }
    bool TieneModulo(const QString& Clase) const { return Datos().TieneModulo(Clase); }
    // A new instance; nullptr when the class is not registered. A failing factory throws to
    // the caller.
    TForm* CrearVentana(const QString& Clase, QWidget* Owner = nullptr) const;
    QObject* CrearModulo(const QString& Clase, QObject* Owner = nullptr) const
    {
        return Datos().CrearModulo(Clase, Owner);
    }
    // The data module classes of a moment, in registration order.
    QStringList Modulos(TMomentoModulo Momento) const { return Datos().Modulos(Momento); }
    // Every window class registered, in alphabetical order.
    QStringList Ventanas() const;

    // The global instance variable of a class ("TMDAlmacen" -> its module, "TfFACTCLIE" -> its
    // current window); null when none lives.
    QPointer<QObject>& Instancia(const QString& Clase) { return Datos().Instancia(Clase); }
    QObject* InstanciaDe(const QString& Clase) const { return Datos().InstanciaDe(Clase); }

private:
    TRegistroClases() = default;
    static TRegistroModulos& Datos() { return TRegistroModulos::Instance(); }
    QHash<QString, TFabricaVentana> m_ventanas;
};

// Registers a window class whose constructor takes the parent widget:
// RegistrarClaseVentana<TfFACTCLIE>("TfFACTCLIE").
template <class T> void RegistrarClaseVentana(const QString& Clase)
{
    TRegistroClases::Instance().RegistrarVentana(Clase,
                                                 [](QWidget* Owner) { return new T(Owner); });
}
