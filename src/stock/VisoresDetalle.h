#pragma once
// The sort clause of a detail viewer: only a column of the viewer's own list, taken by its
// index (an index outside the list gives no clause); a date column may be the header's.
#include <QString>
#include <QStringList>

QString ClausulaOrdenVisor(const QStringList& Columnas, int Indice, const QString& Prefijo,
                           const QString& PrefijoFecha = {});
