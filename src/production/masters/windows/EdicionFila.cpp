/*
 * Holds the shared steps of windows that edit table rows: opening the tables and finding the
 * production module at the start, putting a row in edit, switching the duplication mode, and
 * making the navigation and command buttons. The duplication mode has no variable of its own: it
 * lives in the text of the Agregar action, which one function reads and another rewrites.
 */
#include "production/masters/windows/EdicionFila.h"

#include <QLayout>
#include <QPushButton>

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Form.h"
#include "production/core/TMDProduccion.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <exception>

bool PonerFilaEnEdicion(TXOQTable* Tabla)
{
    if (!Tabla || !Tabla->Active() || Tabla->IsEmpty())
        return false;
    try {
        // A table already in edit or insert is left alone and still answers true, so the changes
        // pending in its row are kept.
        if (Tabla->State() == dsBrowse)
            Tabla->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The comparison is exact, ampersand and accent included, so any other text set on the action
// means the mode is off. A null action also answers false.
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
    // The action is in no menu here; adding it to the window is what makes its shortcut work.
    // Agregar is captured as a bare pointer and must live as long as the shortcut can be used.
    Ventana->addAction(a);
    QObject::connect(a, &QAction::triggered, Ventana, [Agregar] { ConmutarAgregarConDuplicacion(Agregar); });
    return a;
}

TMDProduccion* PrepararVentanaProduccion(TForm* Ventana, std::initializer_list<const char*> Tablas,
                                         std::unique_ptr<TMDProduccion>& Propio)
{
    // The tables are created as children of the window before AbrirTablasForm is given that window
    // to open them.
    for (const char* t : Tablas) {
        auto* tabla = new TXOQTable(Ventana);
        tabla->SetName(QString::fromLatin1(t).toLower());
        tabla->SetTableName(NombreTablaReal(QString::fromLatin1(t)));
    }
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(Ventana);
    if (TMDProduccion* produccion = MDProduccion())
        return produccion;
    // The returned pointer belongs to Propio in this case, so the caller must keep Propio for as
    // long as it uses the module.
    Propio = std::make_unique<TMDProduccion>(SesionDatos() ? SesionDatos()->Database : nullptr);
    return Propio.get();
}

TBotonesNavegacion CrearBotonesNavegacion(QWidget* Ventana, QLayout* Capa, QTableWidget* Rejilla,
                                          const std::function<void(int)>& Ir, const std::function<void()>& LeerTodo)
{
    const auto boton = [&](const char* Nombre, const char* Texto) {
        auto* b = new QPushButton(QString::fromLatin1(Texto), Ventana);
        b->setObjectName(QString::fromLatin1(Nombre));
        Capa->addWidget(b);
        return b;
    };
    // A braced list is evaluated from left to right, so the buttons enter the layout in the order
    // written.
    TBotonesNavegacion n{boton("pbPrimero", "|<"), boton("pbAnterior", "<"), boton("pbSiguiente", ">"),
                         boton("pbUltimo", ">|")};
    const auto ir = [Rejilla, Ir](bool Adelante, bool Extremo) {
        const int fila = Rejilla->currentRow();
        // Without a current row currentRow is -1: going back tells the first-row message, and
        // going forward reaches row 0 if there is one. From row 4 of 10 the four buttons lead to
        // rows 0, 3, 5 and 9.
        if (Adelante ? fila + 1 >= Rejilla->rowCount() : fila <= 0) {
            MensajeInformacion(Adelante ? QStringLiteral("Está Vd. en el último registro")
                                        : QStringLiteral("Está Vd. en el primer registro"));
            return;
        }
        Ir(Extremo ? (Adelante ? Rejilla->rowCount() - 1 : 0) : fila + (Adelante ? 1 : -1));
    };
    QObject::connect(n.Primero, &QPushButton::clicked, Ventana, [ir] { ir(false, true); });
    QObject::connect(n.Anterior, &QPushButton::clicked, Ventana, [ir] { ir(false, false); });
    QObject::connect(n.Siguiente, &QPushButton::clicked, Ventana, [ir] { ir(true, false); });
    QObject::connect(n.Ultimo, &QPushButton::clicked, Ventana, [ir, LeerTodo] {
        // The remaining rows are read before ir looks at rowCount; otherwise the last row loaded
        // so far would be taken for the end.
        if (LeerTodo)
            LeerTodo();
        ir(true, true);
    });
    return n;
}

QPushButton* BotonVentana(QWidget* Padre, QLayout* Capa, const char* Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    if (!Ayuda.isEmpty())
        b->setToolTip(Ayuda);
    Capa->addWidget(b);
    return b;
}
