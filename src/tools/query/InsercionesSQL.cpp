/*
 * Composes a SQL statement by pure string work: each insertion takes the whole text and returns a
 * new one, with no state kept between calls. Words and operators work on the last line, which
 * Partir cuts off and SinComaFinal may relieve of its comma. Fields and functions leave ", "
 * behind them so that another can follow, and the next operator, clause word or plain word takes
 * that comma away again.
 */
#include "tools/query/InsercionesSQL.h"

namespace
{
// The text split at its last line.
struct TUltimaLinea {
    QString antes; // up to and with the last line break
    QString linea;
};

TUltimaLinea Partir(const QString& Texto)
{
    // Without a line break lastIndexOf gives -1, so antes is empty and linea is the whole text.
    const int salto = Texto.lastIndexOf(QLatin1Char('\n'));
    return {Texto.left(salto + 1), Texto.mid(salto + 1)};
}

// "A, B, " loses the comma standing second-to-last: "A, B ".
QString SinComaFinal(const QString& Linea)
{
    // The comma is looked for one place before the end, where ", " leaves it; a line ending in the
    // comma itself stays as it is.
    if (Linea.size() >= 2 && Linea.at(Linea.size() - 2) == QLatin1Char(','))
        return Linea.left(Linea.size() - 2) + Linea.right(1);
    return Linea;
}

QString Alias(int Posicion)
{
    return QStringLiteral("T") + QString::number(Posicion);
}
} // namespace

namespace InsercionesSQL
{
const QStringList& PalabrasSQL()
{
    static const QStringList palabras = {
        "SELECT", "DISTINCT", "FROM",   "WHERE",       "GROUP BY", "HAVING",          "ORDER BY",
        "DESCENDING", "JOIN", "ON",     "AND",         "OR",       "NOT",             "LIKE",
        "IS NULL", "IS NOT NULL", "BETWEEN ... AND", "ALL", "ANY", "SOME",            "EXISTS",
        "SINGULAR", "AVG( )", "COUNT( )", "MIN( )",   "MAX( )",   "SUM( )"};
    return palabras;
}

const QStringList& Operadores()
{
    static const QStringList operadores = {"=", ">", "<", ">=", "<=", "<>", "+", "-", "*", "/"};
    return operadores;
}

QString InsertarTabla(const QString& Texto, const QString& Tabla, int Posicion)
{
    return Texto + Tabla + QLatin1Char(' ') + Alias(Posicion) + QLatin1Char(' ');
}

QString InsertarCampo(const QString& Texto, int PosicionTabla, const QString& Campo)
{
    return Texto + Alias(PosicionTabla) + QLatin1Char('.') + Campo + QStringLiteral(", ");
}

QString InsertarOperador(const QString& Texto, const QString& Operador)
{
    const TUltimaLinea u = Partir(Texto);
    return u.antes + SinComaFinal(u.linea) + Operador + QLatin1Char(' ');
}

QString QuitarComaFinal(const QString& Texto)
{
    const TUltimaLinea u = Partir(Texto);
    return u.antes + SinComaFinal(u.linea);
}

QString InsertarPalabra(const QString& Texto, const QString& Palabra, int PosicionTabla, const QString& Campo)
{
    static const QStringList clausulas = {"FROM", "WHERE", "ON", "ORDER BY", "GROUP BY"};
    static const QStringList funciones = {"AVG( )", "SUM( )", "COUNT( )", "MAX( )", "MIN( )"};
    const TUltimaLinea u = Partir(Texto);
    if (clausulas.contains(Palabra))
        return u.antes + SinComaFinal(u.linea) + QStringLiteral("\n    ") + Palabra + QLatin1Char(' ');
    if (funciones.contains(Palabra)) {
        QString linea = u.linea + Palabra + QStringLiteral(", ");
        // The line keeps its comma here, so functions can follow fields in a list. SUM( ) with
        // table 3 and field Importe adds "SUM(T3.Importe), "; the replacement covers the whole
        // line, so an empty "( )" already standing there is filled too.
        linea.replace(QStringLiteral("( )"), QStringLiteral("(") + Alias(PosicionTabla) + QLatin1Char('.') + Campo +
                                                  QLatin1Char(')'));
        return u.antes + linea;
    }
    return u.antes + SinComaFinal(u.linea) + Palabra + QLatin1Char(' ');
}
} // namespace InsercionesSQL
