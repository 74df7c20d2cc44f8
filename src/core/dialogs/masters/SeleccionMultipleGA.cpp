/*
 * Adds three items to a grid's pop-up menu, the first acting as a switch for the other two. The
 * constructor and each later click end in Aplicar, which changes caption, grid options and enabled
 * actions together. The check mark of the first item is the state itself: Activada reads it back
 * and no separate flag exists.
 */
#include "core/dialogs/masters/SeleccionMultipleGA.h"

#include "core/data/module/TModuloDatos.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"

namespace
{
const QString kDesactivada = QStringLiteral("&Selección Múltiple de GA (Desactivada)");
const QString kActivada = QStringLiteral("Selección Múltiple de GA (Activada)");
} // namespace

TSeleccionMultipleGA::TSeleccionMultipleGA(TXOQTable* Maestro, TDBGrid* Grid,
                                           const QString& Registros)
    : QObject(Grid)
    , m_maestro(Maestro)
    , m_grid(Grid)
{
    // A menu the grid already has is extended, so its present entries stay.
    TPopupMenu* menu = Grid->PopupMenu();
    if (!menu) {
        menu = new TPopupMenu(Grid);
        Grid->SetPopupMenu(menu);
    }
    SeleccionMultiple = new TMenuItem(this, kDesactivada);
    SeleccionMultiple->OnClick = [this](QObject*) { Conmutar(); };
    CopiarGAs = new TMenuItem(this, QStringLiteral("Copiar GAs a otros ") + Registros);
    CopiarGAs->OnClick = [this](QObject*) {
        if (ModuloDatos)
            ModuloDatos->CopiarGAEnTabla(m_maestro, m_grid);
    };
    EliminarGAs = new TMenuItem(this, QStringLiteral("Eliminar GAs en ") + Registros);
    EliminarGAs->OnClick = [this](QObject*) {
        if (ModuloDatos)
            ModuloDatos->EliminarGADeTabla(m_maestro, m_grid);
    };
    for (TMenuItem* item : {SeleccionMultiple, CopiarGAs, EliminarGAs})
        menu->Items()->Add(item);
    // Starts from the editing state whatever the grid was set to before: multiple selection and
    // read-only are both taken off here.
    Aplicar(false);
}

bool TSeleccionMultipleGA::Activada() const
{
    return SeleccionMultiple->Checked();
}

void TSeleccionMultipleGA::Conmutar()
{
    Aplicar(!Activada());
}

void TSeleccionMultipleGA::Aplicar(bool Activada)
{
    // Selecting several groups must not edit them: the grid is read-only meanwhile.
    SeleccionMultiple->SetChecked(Activada);
    SeleccionMultiple->SetCaption(Activada ? kActivada : kDesactivada);
    m_grid->SetReadOnly(Activada);
    // Touches the dgMultiSelect bit alone; the grid's other options pass through unchanged in both
    // directions.
    m_grid->SetOptions(Activada ? m_grid->Options() | dgMultiSelect
                                : m_grid->Options() & ~dgMultiSelect);
    CopiarGAs->SetEnabled(Activada);
    EliminarGAs->SetEnabled(Activada);
}
