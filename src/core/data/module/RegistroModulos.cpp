/*
 * Keeps modules under their class name in three containers: factories for look-up, an ordered list
 * of classes with their moments, and the current instances. Registering and removing must keep the
 * first two in step, because CrearModulo consults one and Modulos the other.
 */
#include "core/data/module/RegistroModulos.h"

#include <algorithm>

TRegistroModulos& TRegistroModulos::Instance()
{
    static TRegistroModulos registro;
    return registro;
}

void TRegistroModulos::RegistrarModulo(const QString& Clase, TFabricaModulo Fabrica,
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

QStringList TRegistroModulos::Modulos(TMomentoModulo Momento) const
{
    QStringList clases;
    for (const auto& [clase, momento] : m_ordenModulos)
        if (momento == Momento)
            clases << clase;
    return clases;
}

void TRegistroModulos::Eliminar(const QString& Clase)
{
    // Only the entries go: the instance map holds QPointers, so a living module is not deleted.
    m_modulos.remove(Clase);
    m_ordenModulos.removeIf([&Clase](const auto& m) { return m.first == Clase; });
    m_instancias.remove(Clase);
}

QObject* TRegistroModulos::CrearModulo(const QString& Clase, QObject* Owner) const
{
    const auto fabrica = m_modulos.constFind(Clase);
    // The new object is returned without being stored in m_instancias.
    return fabrica == m_modulos.cend() ? nullptr : (*fabrica)(Owner);
}
