#pragma once
// The rows of the control plan listing without its window: the plans of a code range, of the
// selected manufacturing-order operations, or of an article range (one document per article
// holding its plans' characteristics, or one per article and plan), each with its
// responsibility and its modification history, and its characteristics.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

struct TSeleccionGamas {
    QString DesdeGama, HastaGama = QString(20, QLatin1Char('z'));
    // Either filled chooses the article selection; both bound (an empty upper bound lists none).
    QString DesdeArticulo, HastaArticulo;
    bool DescripcionAmpliada = true;
    bool AgruparPorArticulo = true;
    // The plans of these operations ("order/sequence" each) instead of the code range.
    bool PorOperaciones = false;
    QStringList Operaciones;
};

struct TFilasListadoGamas {
    // By column name of the engine's tables, in print order.
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

namespace ListadoGamas
{
// The key of an article's plan when the article's plans are not grouped: the article code
// right-aligned in 30 characters (a longer one cut to its first 30), then the plan's.
QString PrefijoArticuloGama(const QString& Articulo, const QString& Gama);
// Seguir is asked before each plan of the code range and each operation; false stops the fill.
TFilasListadoGamas Filas(TSqlConnection& Conexion, const TSeleccionGamas& Seleccion,
                         const std::function<bool()>& Seguir = {});
} // namespace ListadoGamas
