#pragma once
// Text and SQL-literal routines of the connection unit: the original connection string built
// from a parameter list, the SQL literal of one key value by column type, a query's rows as
// text, and the small text routines the keyed table builds its statements with.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TXOQDatabase;

// The connections of the data session, in their creation order; empty while there is no
// session. Queries and keyed tables bind to these.
QList<TXOQDatabase*> ConexionesMarco();

// The original connection string of a parameter list ("DRIVER NAME=", "USER NAME=", ...).
// Without a list (nullptr) the result is empty. Other code cuts the result at
// "Initial Catalog" and "Data Source", so the order of its pieces is fixed.
QString CadenaConexionParams(const QStringList* Params);

// The value of one key of a connection string ("Initial Catalog", "Data Source"...): the text
// after "Key=" up to the next ";"; empty when the key is absent. Keys compare without case.
QString ValorCadenaConexion(const QString& Cadena, const QString& Clave);

// The connection string pointed at another database: everything before "Initial Catalog",
// "Initial Catalog=" and the name without any "?", then ";Data Source" and all that follows
// the first "Data Source" of the original.
QString CadenaConexionConCatalogo(const QString& Cadena, const QString& NombreBaseDatos);

// The SQL date format of the unit, shared by every keyed table: each table sets it from its
// connection's FormatoFechaSQL when it opens.
void EstablecerFormatoFechaSQL(const QString& Formato);
QString FormatoFechaSQLActual();

// The SQL literal of one key value, by the column's type name as the catalogue reports it
// ("int", "varchar", "datetime", "decimal"...).
QString ValorSQLPorTipo(const QString& Valor, const QString& TipoSQL, const QString& NombreCampo);

// Runs a query and gives its rows as text: one line per row (CR LF between rows), the columns
// of a row joined by "|", line breaks inside a value turned into blanks. It runs on the given
// connection when it is connected, or on the database a connection string names when that
// string has a server ("Data Source="); otherwise, or on any failure, the result is empty.
QString ConsultaATexto(const QString& SentenciaSQL, TXOQDatabase* Conexion,
                       const QString& CadenaConexion = {});

// The piece Indice (from 0) of Texto cut at every Separador ("|" when empty).
QString ElementoSeparado(int Indice, const QString& Texto, const QString& Separador = {});
// "dbo.ALBARAN" gives "ALBARAN": the part after the "." of a name with exactly one ".".
QString QuitarPropietario(const QString& Nombre);
// What stands after the first Inicio up to the next Fin (to the end when there is no Fin);
// empty when Inicio does not occur.
QString TextoEntre(const QString& Texto, const QString& Inicio, const QString& Fin);
// A variant as text: a list gives its first element's text, an integer its decimal digits,
// a single byte (and anything that cannot be converted) an empty text.
QString VarianteATexto(const QVariant& Valor);
// One element of an open argument list as a variant: a date and time becomes its text in the
// program's format ("dd/mm/yyyy hh:nn:ss"), anything else is kept.
QVariant VarRecAVariante(const QVariant& Valor);
