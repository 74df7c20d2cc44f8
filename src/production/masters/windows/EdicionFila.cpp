#include "production/masters/windows/EdicionFila.h"

#include "core/data/components/TXOQTable.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <exception>

bool PonerFilaEnEdicion(TXOQTable* Tabla)
{
    if (!Tabla || !Tabla->Active() || Tabla->IsEmpty())
        return false;
    try {
        if (Tabla->State() == dsBrowse)
            Tabla->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool AgregandoConDuplicacion(const QAction* Agregar)
{
    return Agregar && Agregar->text() == QStringLiteral("&Agregar con Duplicación");
}

void ConmutarAgregarConDuplicacion(QAction* Agregar)
{
    if (Agregar)
        Agregar->setText(AgregandoConDuplicacion(Agregar) ? QStringLiteral("&Agregar")
                                                          : QStringLiteral("&Agregar con Duplicación"));
}

QAction* CrearConmutadorDuplicacion(QWidget* Ventana, QAction* Agregar)
{
    auto* a = new QAction(Ventana);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    a->setShortcutContext(Qt::WindowShortcut);
    Ventana->addAction(a);
    QObject::connect(a, &QAction::triggered, Ventana, [Agregar] { ConmutarAgregarConDuplicacion(Agregar); });
    return a;
}
