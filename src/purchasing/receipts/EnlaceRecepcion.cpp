/*
 * Reads a typed link code from left to right into prefix, order and sequence or unit; Valido is
 * set last, so an early return leaves a partly filled result that callers tell apart by that flag.
 */
#include "purchasing/receipts/EnlaceRecepcion.h"

#include <QStringList>

TEnlaceRecepcion TEnlaceRecepcion::Leer(const QString& Codigo)
{
    TEnlaceRecepcion e;
    const QString c = Codigo.trimmed();
    // The constant is stored, not the typed text: "of:55" gives Prefijo "OF:", which lets the unit
    // test below compare exactly.
    for (const char* p : {"OF:", "OT:", "UC:", "UE:"})
        if (c.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            e.Prefijo = QLatin1String(p);
    if (e.Prefijo.isEmpty())
        return e;
    // "OF:55/2,..." : what follows a comma belongs to another document.
    const QString cuerpo = c.mid(3).section(QLatin1Char(','), 0, 0);
    const QStringList partes = cuerpo.split(QLatin1Char('/'));
    if (partes.size() > 2)
        return e;
    bool ok = false;
    e.Orden = partes[0].trimmed().toInt(&ok);
    if (!ok || e.Orden <= 0)
        return e;
    if (partes.size() == 2) {
        const QString segundo = partes[1].trimmed();
        // A failed conversion leaves 0, so "UC:7/A1" keeps Unidad "A1" with Secuencia 0.
        e.Secuencia = segundo.toInt(&ok);
        // A work-order unit is named by its code, free text: a number or not.
        const bool unidad = e.Prefijo == QLatin1String("UC:") || e.Prefijo == QLatin1String("UE:");
        if (unidad) {
            if (segundo.isEmpty())
                return e;
            e.Unidad = segundo;
            if (!ok)
                e.Secuencia = 0;
        } else if (!ok) {
            return e;
        }
        e.ConSecuencia = true;
    }
    e.Valido = true;
    return e;
}
