#include "core/shell/framework/RegistroClases.h"

#include "platform/ui/Form.h"

#include <algorithm>

TRegistroClases& TRegistroClases::Instance()
{
    static TRegistroClases registro;
    return registro;
}

void TRegistroClases::RegistrarVentana(const QString& Clase, TFabricaVentana Fabrica)
{
    m_ventanas.insert(Clase, std::move(Fabrica));
}

void TRegistroClases::RegistrarModulo(const QString& Clase, TFabricaModulo Fabrica,
                                      TMomentoModulo Momento)
{
    // Registered again: the factory and moment change, its place in the order does not.
    auto orden = std::find_if(m_ordenModulos.begin(), m_ordenModulos.end(),
                              [&Clase](const auto& m) { return m.first == Clase; });
    if (orden == m_ordenModulos.end())
        m_ordenModulos.append({Clase, Momento});
    else
        orden->second = Momento;
    m_modulos.insert(Clase, std::move(Fabrica));
}

QStringList TRegistroClases::Modulos(TMomentoModulo Momento) const
{
    QStringList clases;
    for (const auto& [clase, momento] : m_ordenModulos)
        if (momento == Momento)
            clases << clase;
    return clases;
}

QStringList TRegistroClases::Ventanas() const
{
    QStringList clases = m_ventanas.keys();
    clases.sort();
    return clases;
}

void TRegistroClases::Eliminar(const QString& Clase)
{
    m_ventanas.remove(Clase);
    m_modulos.remove(Clase);
    m_ordenModulos.removeIf([&Clase](const auto& m) { return m.first == Clase; });
    m_instancias.remove(Clase);
}

TForm* TRegistroClases::CrearVentana(const QString& Clase, QWidget* Owner) const
{
    const auto fabrica = m_ventanas.constFind(Clase);
    return fabrica == m_ventanas.cend() ? nullptr : (*fabrica)(Owner);
}

QObject* TRegistroClases::CrearModulo(const QString& Clase, QObject* Owner) const
{
    const auto fabrica = m_modulos.constFind(Clase);
    return fabrica == m_modulos.cend() ? nullptr : (*fabrica)(Owner);
}
