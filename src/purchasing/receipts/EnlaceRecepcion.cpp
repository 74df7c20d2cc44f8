#include "purchasing/receipts/EnlaceRecepcion.h"

#include <QStringList>

TEnlaceRecepcion TEnlaceRecepcion::Leer(const QString& Codigo)
{
    TEnlaceRecepcion e;
    const QString c = Codigo.trimmed();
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
        e.Secuencia = partes[1].trimmed().toInt(&ok);
        if (!ok)
            return e;
        e.ConSecuencia = true;
    }
    e.Valido = true;
    return e;
}
