/*
 * Runs one unit of transfer work under a savepoint, and turns clocking times, defect texts and
 * parameter texts into values. The helpers keep no state and do not call each other.
 * EnUnidadTraspaso reports failure as false, while the parsing functions put 0 or the caller's
 * default in place of unreadable numbers.
 */
#include "production/attendance/TraspasosPresencia.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"

#include <exception>

bool EnUnidadTraspaso(TXOQDatabase* Database, const std::function<bool()>& Trabajo)
{
    try {
        TTransaccion t(Database);
        bool hecho = false;
        {
            // The inner block ends the savepoint before the transaction is confirmed; catching
            // Trabajo's exception inside it lets Fallar undo the work first.
            TPuntoGuardado punto(Database);
            try {
                hecho = Trabajo();
            } catch (const std::exception&) {
                hecho = false;
            }
            hecho = hecho ? punto.Confirmar() : punto.Fallar();
        }
        // Undone to its savepoint, a failed unit leaves nothing to roll back: the transaction
        // commits (or stays open for the caller) with the units that stood.
        return t.Confirmar() && hecho;
    } catch (const std::exception&) {
        return false;
    }
}

QDateTime HoraMarcaje(const QTime& Hora)
{
    return QDateTime(FechaVacia().date(), QTime(Hora.hour(), Hora.minute(), Hora.second()));
}

QList<TLineaDefecto> LineasDefecto(const QString& Observaciones, bool* HayDefectos)
{
    static const QString kDef = QStringLiteral("Def:");
    const qsizetype inicio = Observaciones.indexOf(kDef);
    if (HayDefectos)
        *HayDefectos = inicio >= 0;
    if (inicio < 0)
        return {};
    QString texto = Observaciones.mid(inicio + kDef.size());
    const qsizetype otro = texto.indexOf(kDef);
    if (otro >= 0)
        texto.truncate(otro);
    QList<TLineaDefecto> lineas;
    for (const QString& l : texto.split(QLatin1Char(';'))) {
        if (l.trimmed().isEmpty())
            continue;
        const QString cantidad = l.section(QLatin1Char('/'), 0, 0).trimmed();
        bool entero = false;
        // An entry without a slash has an empty second section, so "3" keeps its quantity and gets
        // type 0.
        const int tipo = l.section(QLatin1Char('/'), 1, 1).trimmed().toInt(&entero);
        lineas << TLineaDefecto{TextoANumero(cantidad), entero ? tipo : 0};
    }
    return lineas;
}

double NumeroParametro(const QString& Parametros, const QString& Nombre, double Defecto)
{
    QString texto = ValorClave(Nombre, Parametros).trimmed();
    // Dots are dropped as thousands separators: "1.234,5" is read as "1234,5".
    texto.remove(QLatin1Char('.'));
    double valor = 0;
    return !texto.isEmpty() && rutinas::LeerNumero(texto, valor) ? valor : Defecto;
}
