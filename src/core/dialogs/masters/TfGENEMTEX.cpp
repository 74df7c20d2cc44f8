/*
 * Builds the maintenance window of table TEXTO, keyed by Codigo, from the field boxes of the base
 * class, and keeps its refresh button enabled whatever the state of the key.
 */
#include "core/dialogs/masters/TfGENEMTEX.h"

#include "platform/ui/ControlesDatos.h"

#include <QPushButton>

TfGENEMTEX::TfGENEMTEX(QWidget* parent)
    : TfMaestroGeneral(QStringLiteral("TfGENEMTEX"), QStringLiteral("Maestro de Textos"),
                     QStringLiteral("TEXTO"), QStringLiteral("Codigo"), parent)
{
    resize(484, 186);
    EditCodigo = Edit(QStringLiteral("EditCodigo"), QStringLiteral("Codigo"),
                      QStringLiteral("Código"));
    EditDescripcion = Edit(QStringLiteral("EditDescripcion"), QStringLiteral("Descripcion"),
                           QStringLiteral("Descripción"));
    MemoTexto = Memo(QStringLiteral("MemoTexto"), QStringLiteral("Texto"), QStringLiteral("Texto"));
    EditTipo = Combo(QStringLiteral("EditTipo"), QStringLiteral("Tipo"), QStringLiteral("Tipo"),
                     {QStringLiteral("Plantilla")}, false);
    FijarEditClave(EditCodigo);
    Iniciar();
}

void TfGENEMTEX::AplicarEstadoClave(bool Editable)
{
    TfMaestroGeneral::AplicarEstadoClave(Editable);
    // Comes after the base call on purpose: the base sets the state of its controls first, and
    // this line has the last word on the button.
    pbRefrescar->setEnabled(true);
}
