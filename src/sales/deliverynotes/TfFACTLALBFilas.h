#pragma once
// Rows of the delivery-note listings: the values of an answer's row by upper-cased column name
// (the engines answer names in different cases), and a row written to an engine's table by
// column name with bound values.

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TablasListado.h"

#include <QStringList>
#include <QVariantMap>

namespace filas_listado
{
// A column of an engine's table: name, declared type and size.
using TColumna = TColumnaTablaListado;

// The declaration text of an engine's table: title, columns (the first `claves` the key) and
// the primary index.
template <size_t N>
QString Declaracion(const char* titulo, const TColumna (&columnas)[N], int claves, const char* indice)
{
    return DeclaracionTablaListado(titulo, columnas, claves, indice);
}

inline QVariantMap Fila(const TSqlResult& r, int i) { return FilaPorNombre(r, i); }
inline QVariant Valor(const QVariantMap& m, const char* nombre) { return ValorFila(m, nombre); }
inline QString Texto(const QVariantMap& m, const char* nombre) { return TextoFila(m, nombre); }
// Here an empty number reads as 0: the delivery-note listings print 0 where nothing was stored.
inline double Numero(const QVariantMap& m, const char* nombre) { return Valor(m, nombre).toDouble(); }
inline int Entero(const QVariantMap& m, const char* nombre) { return Valor(m, nombre).toInt(); }
inline bool Nulo(const QVariantMap& m, const char* nombre) { return NuloFila(m, nombre); }

// The lines of an address block from a row's Nombre, RazonSocial, Direccion, CodigoPostal,
// Poblacion, Provincia and Pais.
inline QStringList LineasDireccion(const QVariantMap& m)
{
    return {Texto(m, "Nombre"), Texto(m, "RazonSocial"), Texto(m, "Direccion"),
            Texto(m, "CodigoPostal") + QLatin1Char(' ') + Texto(m, "Poblacion"),
            Texto(m, "Provincia") + QLatin1Char(' ') + Texto(m, "Pais")};
}

// The column names are the program's own; only the values come from outside.
inline bool Insertar(TSqlConnection& c, const QString& tabla, const QVariantMap& valores)
{
    QStringList columnas;
    QVariantList datos;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        columnas << it.key();
        datos << it.value();
    }
    const TSqlResult r = c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(tabla, columnas.join(QStringLiteral(", ")),
                                            QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                   datos);
    if (!r.ok)
        MensajeAviso(r.error);
    return r.ok;
}
} // namespace filas_listado
