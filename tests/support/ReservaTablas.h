#pragma once
// A table of the program's definitions made for a test. In a company schema of the reserve of
// the program's own PostgreSQL database (support/PostgresTestServer.cpp), a table of the same
// name made from the same definitions by an earlier test and put aside emptied is brought back
// instead of being made again; a table made here is one the test hands back at its end.
// Everything else is made as the program makes it.
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTranslator.h"
#include "support/PostgresTestServer.h"

// What decides a table made from the definitions besides its name: the definitions' folder and
// the empty-date literal of its date defaults. Empty when the reserve may not serve it: another
// engine, no reserve, a name in another database, company 1's EMPRESA (made with its first
// rows), or user fields of CAMPOUSR that add columns to it.
inline QString ClaveReservaTabla(const QString& tabla, TSqlConnection& conexion,
                                 const TOpcionesCreacionTabla& opciones)
{
    if (conexion.Engine() != TSqlEngine::PostgreSQL || tabla.count(QLatin1Char('.')) >= 2 ||
        tabla.startsWith(QLatin1Char('?')))
        return {};
    static const bool reserva = TPostgresTestServer::FromEnvironment().tableReserve;
    if (!reserva)
        return {};
    const QString nombre = NombreTablaOriginal(tabla);
    if (nombre.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0 &&
        (!opciones.SinPrimeraEmpresa || opciones.CrearBDEmpresa || opciones.DatosInicialesEmpresa))
        return {};
    TSqlConnection& general = opciones.ConexionGeneral ? *opciones.ConexionGeneral : conexion;
    if (nombre.compare(QLatin1String("CAMPOUSR"), Qt::CaseInsensitive) != 0 &&
        general.Catalogue().TableExists(QStringLiteral("CAMPOUSR"))) {
        const TSqlResult r = general.Execute(
            QStringLiteral("SELECT 1 FROM CAMPOUSR WHERE NombreTabla = ?"), {nombre});
        if (!r.ok || !r.rows.isEmpty())
            return {};
    }
    const QString carpeta = opciones.CarpetaDefiniciones.isEmpty()
                                ? ConfiguracionInicio().PathBaseDatosGeneral
                                : opciones.CarpetaDefiniciones;
    return carpeta + QLatin1Char('|') + ConfiguracionInicio().LiteralFechaVacia;
}

// CreacionTablaOK on the standard definitions, through the reserve where it serves.
inline bool CrearTablaDefinida(QString& tabla, TSqlConnection& conexion,
                               const TOpcionesCreacionTabla& opciones)
{
    const QString clave = ClaveReservaTabla(tabla, conexion, opciones);
    if (clave.isEmpty())
        return CreacionTablaOK(tabla, conexion, {}, -1, opciones);
    const QVariantList argumentos{TSqlTranslator::SchemaName(conexion.DatabaseName()),
                                  NombreTablaOriginal(tabla).toLower(), clave};
    // A table of that name already in the schema makes the move fail: false, as the creation.
    const TSqlResult tomada =
        conexion.ExecuteNative(QStringLiteral("SELECT tvreserva.tomar(?, ?, ?)"), argumentos);
    if (tomada.ok && !tomada.rows.isEmpty() && !tomada.rows[0][0].isNull()) {
        // What the creation would have told the connection: its columns' spellings.
        conexion.RememberSpellings(tomada.rows[0][0].toString().split(QLatin1Char(','), Qt::SkipEmptyParts));
        tabla = tabla.contains(QLatin1Char('.')) ? tabla : NombreTablaReal(tabla);
        return true;
    }
    // Between the two calls the server does not count the creation's statements as a change
    // of the schema by hand; the second call ends that whatever the creation gave.
    const bool hecha = CreacionTablaOK(tabla, conexion, {}, -1, opciones);
    conexion.ExecuteNative(QStringLiteral("SELECT tvreserva.registrar(?, ?, ?, ?)"),
                           argumentos + QVariantList{hecha ? 1 : 0});
    return hecha;
}
