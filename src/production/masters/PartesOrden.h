#pragma once
// What the shop floor reported against one manufacturing order and what the order costs, as the
// order window's tabs show it: its work parts (external ones too) with their names, rates and
// article read in one statement, its material parts, and the cost summary by kind (theoretical,
// real and deviation) from the production module's costing.

#include "production/core/TMDProduccion.h"

#include <QList>
#include <QVariantMap>

class TXOQDatabase;

// The cost summary of an order. Kinds in the order the tab shows them.
struct TResumenCostesOF
{
    enum TTipo { Preparacion, Ejecucion, Exterior, Materiales, Defectuosas, Desperdicio, Directos, Total, NumeroTipos };
    TImporte Teorico[NumeroTipos];
    TImporte Real[NumeroTipos];
    TImporte Desviacion(int Tipo) const { return Teorico[Tipo] - Real[Tipo]; }
    // The field-name stem of a kind ("Preparacion" ... "Total"): its edits end in T, R and D.
    static QString Nombre(int Tipo);
};

class TPartesOrden
{
public:
    TPartesOrden(TXOQDatabase* Database, TMDProduccion& Produccion);

    // The order's work parts by date, time and operator, with the entry's shown columns;
    // DescripcionProceso is the centre's for an internal operation, the supplier's name (its
    // code read as a number) for an external one, nothing otherwise. Empty for order 0.
    QList<QVariantMap> PartesTrabajo(int NumeroOrden, bool* Ok = nullptr);
    // The order's material parts by component and line.
    QList<QVariantMap> PartesMateriales(int NumeroOrden, bool* Ok = nullptr);

    // Ejecución holds the operators' cost too; the total leaves the defective pieces out and
    // takes the waste away.
    static TResumenCostesOF Resumen(const TCostesOF& Costes);
    TResumenCostesOF ResumenOrden(int NumeroOrden);

private:
    TXOQDatabase* m_db;
    TMDProduccion& m_produccion;
};
