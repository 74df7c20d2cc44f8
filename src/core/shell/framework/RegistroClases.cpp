#include "core/shell/framework/RegistroClases.h"

#include "platform/ui/Form.h"

TRegistroClases& TRegistroClases::Instance()
{
    static TRegistroClases registro;
    return registro;
}

void TRegistroClases::RegistrarVentana(const QString& Clase, TFabricaVentana Fabrica)
{
    m_ventanas.insert(Clase, std::move(Fabrica));
}

void TRegistroClases::RegistrarModulo(const QString& Clase, TFabricaModulo Fabrica)
{
    m_modulos.insert(Clase, std::move(Fabrica));
}

void TRegistroClases::Eliminar(const QString& Clase)
{
    m_ventanas.remove(Clase);
    m_modulos.remove(Clase);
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
