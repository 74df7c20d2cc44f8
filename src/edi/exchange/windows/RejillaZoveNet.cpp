/*
 * Gives a document's platform state a text colour through the theme, and flips a grid between
 * editing and multiple row selection. Neither function keeps state of its own.
 */
#include "edi/exchange/windows/RejillaZoveNet.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"

QColor ColorEstadoZoveNet(TColorEstadoZoveNet Estado, const QPalette& Paleta)
{
    const TTemaAplicacion& tema = TemaAplicacion();
    if (Estado == TColorEstadoZoveNet::Nuevo)
        return QColorDeTColor(tema.GetStyleFontColor(QStringLiteral("sfGridItemNormal"), TColor(0)), Paleta);
    // Blue in the high byte, as the program writes colours.
    TColor color(0x808080);
    // With blue in the high byte, 0xFF0000 is blue and 0x0000FF is red; Otro matches no branch and
    // keeps the grey.
    if (Estado == TColorEstadoZoveNet::Descargado)
        color = TColor(0xFF0000);
    else if (Estado == TColorEstadoZoveNet::Aceptado)
        color = TColor(0x008000);
    else if (Estado == TColorEstadoZoveNet::Rechazado)
        color = TColor(0x0000FF);
    return QColorDeTColor(tema.GetBetterColor(color), Paleta);
}

void AlternarSeleccionMultipleZoveNet(TMenuItem* Opcion, TXOQDBGrid* Rejilla)
{
    // The item's check mark is the only record of the mode here, so a caller that clears it first
    // ends with multiple selection on.
    const bool activa = !Opcion->Checked();
    Opcion->SetChecked(activa);
    Opcion->SetCaption(activa ? QStringLiteral("Selección Múltiple de Registros (Activada)")
                              : QStringLiteral("Selección Múltiple de Registros (Desactivada)"));
    Rejilla->SetReadOnly(activa);
    Rejilla->SetOptions(activa ? (Rejilla->Options() | dgMultiSelect) : (Rejilla->Options() & ~dgMultiSelect));
}
