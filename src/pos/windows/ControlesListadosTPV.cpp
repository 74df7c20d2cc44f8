/*
 * Supplies the shared pieces of the ticket listings: option panels with their buttons and boxes,
 * the output options taken from the selection window, and the run that calculates the rows. A run
 * reports progress through ModuloDatos when there is one, and is stopped through the shared flag
 * ListadoCancelado.
 */
#include "pos/windows/ControlesListadosTPV.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfListadoSeleccion.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QGroupBox* PanelListadoTPV(QWidget* Ventana, QFormLayout* Campos, const QString& Titulo)
{
    auto* g = new QGroupBox(Titulo, Ventana);
    // The layout installs itself on the group box; the button and box helpers add to it through
    // Panel->layout(), so it must exist first.
    new QHBoxLayout(g);
    Campos->addRow(g);
    return g;
}

QRadioButton* BotonListadoTPV(QGroupBox* Panel, const char* Nombre, const QString& Texto, bool Marcado)
{
    auto* b = new QRadioButton(Texto, Panel);
    b->setObjectName(QLatin1String(Nombre));
    b->setChecked(Marcado);
    Panel->layout()->addWidget(b);
    return b;
}

TCheckBox* CajaListadoTPV(QGroupBox* Panel, const char* Nombre, const QString& Texto, bool Marcada)
{
    auto* c = new TCheckBox(Panel, Texto);
    c->setObjectName(QLatin1String(Nombre));
    c->SetChecked(Marcada);
    Panel->layout()->addWidget(c);
    return c;
}

TOpcionesListadoBandas SalidaListadoTPV(const TfListadoSeleccion& Ventana, const QString& Titulo)
{
    TOpcionesListadoBandas o;
    o.Titulo = Titulo;
    o.Apaisado = false;
    o.MargenLateral = 5;
    // Holds the window's address, so the window must outlive the use of these options.
    o.VentanaSeleccion = &Ventana;
    o.Previsualizar = Ventana.VisualizacionPrevia->Checked();
    o.ImpresoraIncondicional = Ventana.ImpresoraIncondicional;
    return o;
}

bool CalcularListadoTPV(const QString& Titulo,
                        const std::function<bool(const std::function<bool()>& Interrumpir, QString& Error)>& Calcular,
                        const std::function<bool()>& Interrumpido, const std::function<qsizetype()>& Filas)
{
    // A stop left over from an earlier run would otherwise end this one at its first question.
    ListadoCancelado = false;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), Titulo, QStringLiteral("Inicializando ..."));
    QString error;
    const bool ok = Calcular(
        [] {
            // Pending events are handled here so that a key press can set the flag while the
            // calculation is still looping.
            QCoreApplication::processEvents();
            return ListadoCancelado;
        },
        error);
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    if (!ok) {
        MensajeAviso(error);
        return false;
    }
    // Tested before the row count, so a run stopped with no rows yet does not claim that there is
    // no data.
    if (Interrumpido())
        return false;
    if (Filas() == 0) {
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
        return false;
    }
    return true;
}
