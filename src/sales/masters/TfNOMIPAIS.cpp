/*
 * Shows PAIS in a grid by passing the table, its text key Codigo and three columns to the base
 * window, which Iniciar then starts.
 */
#include "sales/masters/TfNOMIPAIS.h"

TfNOMIPAIS::TfNOMIPAIS(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfNOMIPAIS"), QStringLiteral("PAIS"),
                       QStringLiteral("Codigo"), TTipoClave::Texto,
                       {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                        {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                        {QStringLiteral("CodigoPaisISO"), QStringLiteral("Código ISO")}},
                       parent)
{
    Iniciar();
}
