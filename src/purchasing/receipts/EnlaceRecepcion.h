#pragma once
// The link codes a receipt line carries in its article or destination: typed by users and
// read back from imported files, so they are read here alone, from text only.

#include <QString>

// A manufacturing-order operation or work-order link of a receipt line ("OF:55/2", "OT:7",
// "UC:7/3", "UC:7/A1"), read into whole numbers (a unit keeps its code); Valido false when the
// text does not parse.
struct TEnlaceRecepcion
{
    QString Prefijo; // "OF:", "OT:", "UC:", "UE:"
    int Orden = 0, Secuencia = 0;
    // The unit code of a "UC:"/"UE:" link (Secuencia is its number when it is one, else 0).
    QString Unidad;
    bool ConSecuencia = false, Valido = false;
    static TEnlaceRecepcion Leer(const QString& Codigo);
};
