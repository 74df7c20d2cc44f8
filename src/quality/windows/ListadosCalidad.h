#pragma once
// What the quality listings do around their fill: the records read with the window's pending
// messages processed before each one and stopped by Esc, then written into the engine's tables.

#include "platform/db/SqlListas.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

namespace ListadosCalidad
{
// The question a fill asks before each record (false once Esc set ListadoCancelado); the flag is
// cleared when it is made, before the first record.
std::function<bool()> Seguir();
// Writes the rows into a table of the engine; a failure is shown and answers false.
bool Grabar(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
            const QList<QVariantMap>& Filas);

// A table of the engine a listing fills: its declaration and its columns.
struct TTabla {
    QString Declaracion;
    QList<TColumnaLista> Columnas;
};
struct TFilas {
    QList<QVariantMap> Cabeceras, Lineas;
};
// How a listing's run prints: preview, format, forced output and whether its tables stay.
struct TImpresion {
    bool Previsualizar = true;
    QString Formato, Impresora;
    bool Conservar = false;
};
// The run of a listing after its checks: the engine told the preview and format, its tables
// declared for the owner (the lines' only when Lineas has a declaration), filled from the rows
// Llenar reads of the company with Esc watched, and printed with the lines' order and master
// key. Nothing prints when Esc stopped the fill or a table could not be written. The tables'
// physical names go to NombreCabecera and NombreLineas.
using TLlenado = std::function<TFilas(TSqlConnection& Empresa, const std::function<bool()>& Seguir)>;
void Listar(const QString& Propietario, const TImpresion& Impresion, const TTabla& Cabecera, const TTabla& Lineas,
            const QString& IndiceLineas, const QString& Maestros, const TLlenado& Llenar, QString& NombreCabecera,
            QString& NombreLineas);
} // namespace ListadosCalidad
