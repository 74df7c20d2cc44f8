#include "core/dialogs/TfGENETEXT.h"

#include "core/dialogs/PreparacionDialogos.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"
#include "platform/ui/BotonesDialogo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TFormatoVentana TfGENETEXT::Formato;

TfGENETEXT::TfGENETEXT(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENETEXT"));
    SetCaption(QStringLiteral("Editor de Textos"));
    setWindowFlag(Qt::Dialog);
    Memo1 = new TMemo(this);
    Memo1->SetName(QStringLiteral("Memo1"));
    const TBotonesAceptarCancelar aceptarCancelar = CrearBotonesAceptarCancelar(this);
    pbAceptar = aceptarCancelar.Aceptar;
    pbCancelar = aceptarCancelar.Cancelar;
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Memo1, 1);
    principal->addLayout(FilaBotones({pbAceptar, pbCancelar}));
    resize(ScaleValue(480), ScaleValue(360));
    ConfigurarDialogo(this);
    // Translated at creation: the caller's title, set afterwards, stays as given.
    TraducirDialogo(this);
    DoCreate();
}

void TfGENETEXT::showEvent(QShowEvent* event)
{
    // Only a caller's "Formato=" places the editor; where the user moved or sized it is not
    // kept for the next use.
    Formato.Aplicar(this);
    TForm::showEvent(event);
    pbAceptar->setFocus();
}
