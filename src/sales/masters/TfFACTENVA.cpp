/*
 * Shows the ENVASE table in an editable grid keyed by the text column Codigo and adds a button
 * that opens the label listing for the current row. The constructor hands the column list to the
 * base class, places the button on its panel and then calls Iniciar. A click later checks the
 * user's access and passes the current key to the window created through the class registry.
 */
#include "sales/masters/TfFACTENVA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/masters/ReglasTablas.h"


TfFACTENVA::TfFACTENVA(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfFACTENVA"), QStringLiteral("ENVASE"),
                       QStringLiteral("Codigo"), TTipoClave::Texto,
                       {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                        {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
                        {QStringLiteral("Medidas"), QStringLiteral("Medidas (LGxALxAN)")},
                        {QStringLiteral("Peso"), QStringLiteral("Peso")},
                        {QStringLiteral("ContadorEtiquetas"), QStringLiteral("Contador (ULG)")},
                        {QStringLiteral("NumeroEtiquetas"), QStringLiteral("Nº Etiquetas")},
                        {QStringLiteral("TipoEnvase"), QStringLiteral("Tipo Envase")}},
                       parent)
{
    IndiceMaestro.clear();
    auto* boton = new TButton(PanelControl, QStringLiteral("Imprimir Etiquetas"));
    boton->SetName(QStringLiteral("pbImprimir_Etiquetas"));
    boton->setToolTip(QStringLiteral("Imprimir las etiquetas del envase seleccionado"));
    connect(boton, &QPushButton::clicked, this, [this] { pbImprimir_EtiquetasClick(); });
    FijarAlign(boton, alLeft);
    pbImprimir_Etiquetas = boton;
    // Whether the listing window is registered is asked once, here; a class registered later would
    // not enable the button.
    pbImprimir_Etiquetas->setEnabled(
        TRegistroClases::Instance().TieneVentana(QStringLiteral("TfFACTLEEV")));
    Iniciar();
}

QVariantMap TfFACTENVA::ValoresNuevaFila() const
{
    return ReglasEnvase::ValoresNuevaFila();
}

void TfFACTENVA::pbImprimir_EtiquetasClick(QObject*)
{
    // The method can also be invoked without the button, so the enabled state is tested again.
    // ModuloDatos is tested before the access check that goes through it, and an empty table has
    // no container to print.
    if (!pbImprimir_Etiquetas->isEnabled() || Table1->IsEmpty() || !ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                               QStringLiteral("Listado de Etiquetas de Envase")))
        return;
    TForm* listado =
        TRegistroClases::Instance().CrearVentana(QStringLiteral("TfFACTLEEV"), nullptr);
    if (!listado)
        return;
    // The listing takes its first and last container when it is shown.
    listado->setProperty("DesdeEnvase", ClaveActual());
    // The same key at both ends limits the listing to one container: on key A1 the range runs from
    // A1 to A1.
    listado->setProperty("HastaEnvase", ClaveActual());
    listado->show();
}
