/*
 * Lays out a grid master over BCOMIS, keyed by NumeroBaremo, and rejects a row whose two amounts
 * ReglasBaremo::TramoValido does not accept. The constructor hands table, key and columns to the
 * base class, and ComprobarFila gives the verdict on a row.
 */
#include "sales/masters/TfFACTBARE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/masters/ReglasTablas.h"

TfFACTBARE::TfFACTBARE(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfFACTBARE"), QStringLiteral("BCOMIS"),
                       QStringLiteral("NumeroBaremo"), TTipoClave::Entero16,
                       {{QStringLiteral("NumeroBaremo"), QStringLiteral("Nº Baremo")},
                        {QStringLiteral("DesdeImporte"), QStringLiteral("Desde Importe")},
                        {QStringLiteral("HastaImporte"), QStringLiteral("Hasta Importe")},
                        {QStringLiteral("Comision"), QStringLiteral("Comisión")}},
                       parent)
{
    // Emptied before Iniciar, so the base class starts without an index name.
    IndiceMaestro.clear();
    Iniciar();
}

bool TfFACTBARE::ComprobarFila()
{
    if (ReglasBaremo::TramoValido(Table1->FieldByName(QStringLiteral("DesdeImporte"))->AsFloat(),
                                  Table1->FieldByName(QStringLiteral("HastaImporte"))->AsFloat()))
        return true;
    MensajeAviso(ReglasBaremo::MensajeTramo());
    return false;
}
