/*
 * Posts the line being edited and turns the outcome into true or false: an EAbort leaves the edit
 * open, other failures cancel it with a warning, and a saved new line is followed by a blank one.
 */
#include "core/dialogs/masters/GrabacionLineaMaestro.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QWidget>

bool GrabarLineaMaestro(TXOQTable* Lineas, QWidget* Rejilla)
{
    if (!Lineas->Active() || Lineas->State() == dsBrowse)
        return true;
    // Read before Post, because a successful one takes the dataset out of dsInsert, and both the
    // warning and the Append below depend on it.
    const bool nueva = Lineas->State() == dsInsert;
    bool grabada = false;
    try {
        grabada = EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [Lineas] {
            Lineas->Post();
            return true;
        });
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception&) {
        grabada = false;
    }
    if (!grabada) {
        Lineas->Cancel();
        MensajeAviso(nueva ? QStringLiteral("¡ La línea no ha sido grabada !")
                           : QStringLiteral("¡ No se puede grabar la línea porque está bloqueada por otro usuario "
                                            "o porque el dato introducido no es válido !"));
        return false;
    }
    if (nueva) {
        Lineas->Append();
        Rejilla->setFocus(Qt::OtherFocusReason);
    }
    return true;
}
