/*
 * Keeps window factories by class name in one process-wide object and leaves modules and instances
 * to the data layer's registry.
 */
#include "core/shell/framework/RegistroClases.h"

#include "platform/ui/Form.h"

TRegistroClases& TRegistroClases::Instance()
{
    static TRegistroClases registro;
    return registro;
}

void TRegistroClases::RegistrarVentana(const QString& Clase, TFabricaVentana Fabrica)
{
    // Registering a name again replaces its earlier factory.
    m_ventanas.insert(Clase, std::move(Fabrica));
}

QStringList TRegistroClases::Ventanas() const
{
    QStringList clases = m_ventanas.keys();
    // QHash keys come in no fixed order.
    clases.sort();
    return clases;
}

void TRegistroClases::Eliminar(const QString& Clase)
{
    m_ventanas.remove(Clase);
    Datos().Eliminar(Clase);
}

TForm* TRegistroClases::CrearVentana(const QString& Clase, QWidget* Owner) const
{
    const auto fabrica = m_ventanas.constFind(Clase);
    return fabrica == m_ventanas.cend() ? nullptr : (*fabrica)(Owner);
}
