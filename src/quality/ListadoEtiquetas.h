#pragma once
// The rows of the inspection labels without their window: one label per inspection report of
// the selection with the quantity of the ticked kinds of pieces, its copies, who did and
// approved it, and what its document gives: the lot, article, account and version (the
// order operation's earliest finished-piece or purchase entry movement, or the receipt line
// and its supplier), the delivery or receipt date and the article's extended description.

#include "quality/ListadoInspecciones.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

// Named apart from the other areas' types of the same purpose: two classes of one name in one
// program share their inline members (one destructor for both layouts).
struct TSeleccionEtiquetasCalidad {
    TSeleccionInspecciones Informes;
    // "Por Cantidad": each report's inspected quantity, rounded half to even; otherwise these.
    bool CopiasPorCantidad = false;
    int Copias = 1;
    bool Buenas = true, Defectuosas = true, Recuperables = true, Retenidas = true;
};

namespace ListadoEtiquetas
{
// The copies of a label by quantity: the nearest whole number, a half to the even one.
int CopiasPorCantidad(double Cantidad);
// The rows in report order (document order for a document range, as the inspection listing).
// Seguir is asked before each report; false stops the fill.
QList<QVariantMap> Filas(TSqlConnection& Conexion, const TSeleccionEtiquetasCalidad& Seleccion,
                         const std::function<bool()>& Seguir = {});
} // namespace ListadoEtiquetas
