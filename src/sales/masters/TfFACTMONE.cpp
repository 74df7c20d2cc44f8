/*
 * Shows the MONEDA table in a grid with a 16-bit integer key, taking the rounding and decimals
 * choices and the values of a new row from ReglasMoneda.
 */
#include "sales/masters/TfFACTMONE.h"

#include "sales/masters/ReglasTablas.h"

TfFACTMONE::TfFACTMONE(QWidget* parent)
    : TfMaestroRejilla(
          QStringLiteral("TfFACTMONE"), QStringLiteral("MONEDA"), QStringLiteral("Codigo"),
          TTipoClave::Entero16,
          {{QStringLiteral("Codigo"), QStringLiteral("Código")},
           {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
           {QStringLiteral("Abreviatura"), QStringLiteral("Abrev")},
           {QStringLiteral("Cambio"), QStringLiteral("Cambio")},
           {QStringLiteral("Redondeo"), QStringLiteral("Redondeo"), ReglasMoneda::ListaRedondeo(),
            true},
           // Decimales offers its list and accepts any value.
           {QStringLiteral("Decimales"), QStringLiteral("Decimales"),
            ReglasMoneda::ListaDecimales()},
           {QStringLiteral("AbreviaturaInternacional"), QStringLiteral("Internacional")}},
          parent)
{
    // Called from this body because virtual calls made here reach this class's overrides, which
    // they would not do from the base constructor.
    Iniciar();
}

QVariantMap TfFACTMONE::ValoresNuevaFila() const
{
    return ReglasMoneda::ValoresNuevaFila();
}
