#pragma once
// The detail views of a work order or of one of its units, as the list viewer shows them: a
// caption, the columns ("Title,Field,Width" a line) and a statement with its values bound by
// name. Its work parts, the purchase-order lines that serve it, its material parts and the
// delivery-note lines listed in its NumeroAlbaran. Nothing is written.

#include "production/core/VistasDetalleOrden.h"

#include <QString>

struct TVistasDetalleOT
{
    // The order's work parts (Unidad empty: of every unit, with the unit as first column).
    static TVistaDetalleOF Partes(int Orden, const QString& Unidad);
    // The purchase-order lines whose destination names the unit ("UC:" for TipoUnidad "COM",
    // "UE:" otherwise), or, without a unit, any unit of the order: every destination that begins
    // with the prefix, the order and "/".
    static TVistaDetalleOF Pedidos(int Orden, const QString& Unidad, const QString& TipoUnidad);
    // The order's material parts (Unidad empty: of every unit).
    static TVistaDetalleOF PartesMateriales(int Orden, const QString& Unidad);
    // The delivery-note lines of the list ("note/line" a line) with the note's date. The list is
    // typed by users: a line that is not two whole numbers is skipped; the rest are bound. An
    // empty list gives an empty grid.
    static TVistaDetalleOF Albaranes(int Orden, const QString& ListaAlbaranes);
};
