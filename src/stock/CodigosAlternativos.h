#pragma once
// The customer's own code of each row's article, for the rows of a listing: one many-pair
// MirarEspecificacionesCliente (each customer-article pair asked once), whatever the number of
// rows. A row type gives CodigoCliente, CodigoArticulo and CodigoAlternativo; a pair
// the look-up does not answer leaves the code empty.

#include "core/data/routines/RutinasComunes.h"
#include "stock/TMDAlmacen.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

template <class Fila> void CodigosAlternativosFilas(TMDAlmacen& Almacen, QVector<Fila>& Filas)
{
    QList<QPair<int, QString>> pares;
    QSet<QPair<int, QString>> vistos;
    for (const Fila& f : Filas) {
        const QPair<int, QString> par(int(f.CodigoCliente), f.CodigoArticulo);
        if (!vistos.contains(par)) {
            vistos.insert(par);
            pares << par;
        }
    }
    if (pares.isEmpty())
        return;
    const auto especificaciones =
        Almacen.MirarEspecificacionesCliente(pares, QStringLiteral("CodigoAlternativo"));
    for (Fila& f : Filas)
        f.CodigoAlternativo = TextoValor(
            especificaciones.value(qMakePair(int(f.CodigoCliente), f.CodigoArticulo)).toList().value(0));
}
