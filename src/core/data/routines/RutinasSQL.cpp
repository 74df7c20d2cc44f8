#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/startup/ConfiguracionInicio.h"

#include <QRegularExpression>
#include <cmath>

namespace
{

bool EsTipoEntero(const QString& tipo)
{
    return tipo == QLatin1String("ftInteger") || tipo == QLatin1String("ftSmallint") ||
           tipo == QLatin1String("CAST_AS_INTEGER");
}

bool EsTipoDecimal(const QString& tipo)
{
    return tipo == QLatin1String("ftFloat") || tipo == QLatin1String("ftBCD");
}

bool EsTipoFecha(const QString& tipo)
{
    return tipo == QLatin1String("ftDate") || tipo == QLatin1String("ftDateTime");
}

// Integer bounds that are not integers count as 0.
QString EnteroSQL(const QString& texto)
{
    int valor = 0;
    return QString::number(rutinas::LeerEntero(texto, valor) ? valor : 0);
}

// A decimal bound goes into the statement as a number literal. A text that already is one is
// kept as written; anything else is read in the program's format and written with ".", so no
// typed text reaches the statement.
QString DecimalSQL(const QString& texto)
{
    static const QRegularExpression literal(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (literal.match(texto).hasMatch())
        return texto;
    return QString::number(TextoANumero(texto), 'f', 6);
}

QString FechaSQL(const QString& texto)
{
    return rutinas::LiteralSQL(
        FormatearFechaHora(TextoAFechaHora(texto), ConfiguracionInicio().FormatoFechaSQL));
}

// The table name's middle part ("dbo.USUARIO" -> "USUARIO"); the whole name without ".".
QString NombreSinPrefijo(const QString& tabla)
{
    return tabla.contains(QLatin1Char('.')) ? tabla.section(QLatin1Char('.'), 1, 1) : tabla;
}

// The column written just before `pos`: back to the previous blank, line break or parenthesis.
int InicioColumna(const QString& texto, int pos)
{
    int inicio = pos;
    while (inicio > 0) {
        const QChar c = texto.at(inicio - 1);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            c == QLatin1Char('(') || c == QLatin1Char(')'))
            break;
        --inicio;
    }
    return inicio;
}

} // namespace

// Literals always double the single quotes of a text, so a value never ends its literal.
QString ValorASQL(const QVariant& Valor, const QString& Opciones)
{
    QString texto;
    bool esTexto = false;
    if (!Valor.isValid() || Valor.isNull()) {
        texto.clear();
    } else {
        switch (Valor.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            texto = QString::number(Valor.toDouble(), 'f', 6);
            break;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
        case QMetaType::SChar:
            texto = QString::number(Valor.toLongLong());
            break;
        case QMetaType::QString:
            texto = Valor.toString();
            esTexto = true;
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime: {
            QDateTime fecha = Valor.toDateTime();
            if (Valor.typeId() == QMetaType::QDate)
                fecha = QDateTime(Valor.toDate(), QTime(0, 0));
            else if (Valor.typeId() == QMetaType::QTime)
                fecha = QDateTime(FechaVacia().date(), Valor.toTime());
            texto = EsFechaVacia(fecha)
                        ? ConfiguracionInicio().LiteralFechaVacia
                        : FormatearFechaHora(fecha, ConfiguracionInicio().FormatoFechaSQL +
                                                        QStringLiteral(" hh:nn:ss"));
            break;
        }
        default:
            texto = ValorATexto(Valor);
            esTexto = true;
            break;
        }
    }
    if (Opciones.contains(QStringLiteral("Desentrecomillar"))) {
        // Callers that put the value inside their own quotes still get the quotes doubled.
        return esTexto ? texto.replace(QLatin1Char('\''), QStringLiteral("''")) : texto;
    }
    return EntreComillas(texto);
}

QString CondicionRangoSQL(const QString& Campo, const QString& Desde, const QString& Hasta,
                          const QString& Tipo)
{
    QString desde = Desde;
    QString hasta = Hasta;
    if (EsTipoEntero(Tipo)) {
        desde = EnteroSQL(Desde);
        hasta = EnteroSQL(Hasta);
    }

    bool incluirNulos = false;
    if (Tipo == QLatin1String("ftString") || EsTipoFecha(Tipo))
        incluirNulos = Desde.isEmpty();
    else if (EsTipoEntero(Tipo))
        incluirNulos = desde == QLatin1String("0");
    else if (EsTipoDecimal(Tipo))
        incluirNulos = TextoANumero(Desde) == 0;
    // A date bound that does not read as a date cannot exclude anything.
    if (EsTipoFecha(Tipo) && !Desde.isEmpty() && EsFechaVacia(TextoAFechaHora(Desde)))
        incluirNulos = true;

    auto valor = [&Tipo](const QString& texto) {
        if (EsTipoEntero(Tipo))
            return texto;
        if (EsTipoDecimal(Tipo))
            return DecimalSQL(texto);
        if (EsTipoFecha(Tipo))
            return FechaSQL(texto);
        return rutinas::LiteralSQL(texto);
    };
    const bool comoEntero = Tipo == QLatin1String("CAST_AS_INTEGER");
    const QString columna =
        comoEntero ? QStringLiteral("CAST(") + Campo + QStringLiteral(" AS INTEGER)") : Campo;

    QString condicion;
    if (desde != hasta) {
        condicion = QStringLiteral("(") + columna + QStringLiteral(" >= ") + valor(desde) +
                    QStringLiteral(" AND ") + (comoEntero ? QStringLiteral(" ") : QString()) +
                    columna + QStringLiteral(" <= ") + valor(hasta) + QStringLiteral(")");
    } else {
        condicion = QStringLiteral("(") + columna + QStringLiteral(" = ") + valor(desde) +
                    QStringLiteral(")");
    }
    if (incluirNulos)
        condicion = QStringLiteral("(") + condicion + QStringLiteral(" OR (") + Campo +
                    QStringLiteral(" IS NULL))");
    return condicion;
}

// Comparisons with the empty text after the WHERE also take NULL: "X = ''" becomes
// "(X = '' OR X IS NULL)" and "X <> ''" becomes "(X <> '' AND X IS NOT NULL)".
QString CompletarNulosSQL(const QString& Sentencia)
{
    const QString igualVacio = QStringLiteral(" = ''");
    const QString distintoVacio = QStringLiteral(" <> ''");
    const QString marcaIgual = QStringLiteral(" = $$");
    const QString marcaDistinto = QStringLiteral(" <> $$");

    QString original = Sentencia;
    original.replace(QLatin1Char('"'), QLatin1Char('\''));
    if (!original.toUpper().contains(QStringLiteral("WHERE")) ||
        (!original.contains(igualVacio) && !original.contains(distintoVacio)))
        return original;

    QString texto = original;
    texto.replace(igualVacio, marcaIgual);
    texto.replace(distintoVacio, marcaDistinto);
    for (;;) {
        const int where = texto.toUpper().indexOf(QStringLiteral("WHERE"));
        const int igual = texto.indexOf(marcaIgual, where);
        const int distinto = texto.indexOf(marcaDistinto, where);
        if (igual < 0 && distinto < 0)
            break;
        const bool esIgual = distinto < 0 || (igual >= 0 && igual < distinto);
        const int pos = esIgual ? igual : distinto;
        const int inicio = InicioColumna(texto, pos);
        const QString columna = texto.mid(inicio, pos - inicio);
        if (columna.isEmpty())
            return original;
        const QString sustituto =
            esIgual ? QStringLiteral("(") + columna + QStringLiteral(" = '' OR ") + columna +
                          QStringLiteral(" IS NULL)")
                    : QStringLiteral("(") + columna + QStringLiteral(" <> '' AND ") + columna +
                          QStringLiteral(" IS NOT NULL)");
        const int largo = pos - inicio + (esIgual ? marcaIgual : marcaDistinto).size();
        texto.replace(inicio, largo, sustituto);
    }
    texto.replace(marcaIgual, igualVacio);
    texto.replace(marcaDistinto, distintoVacio);
    return texto;
}

// The first table after " FROM " (upper case only), upper-cased.
QString TablaSentenciaSQL(const QString& Sentencia)
{
    QString texto = Sentencia;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(QLatin1Char('('), QLatin1Char(' '));
    texto.replace(QLatin1Char(')'), QLatin1Char(' '));
    texto = texto.trimmed();
    texto.replace(QStringLiteral("  "), QStringLiteral(" "));
    texto.replace(QStringLiteral(" FROM "), QStringLiteral("|"));
    texto = texto.trimmed();
    const int barra = texto.indexOf(QLatin1Char('|'));
    if (barra < 0)
        return {};
    const QString resto = texto.mid(barra + 1);
    return resto.section(QLatin1Char(' '), 0, 0).trimmed().toUpper();
}

bool EsTablaBaseDatosGeneral(const QString& Tabla)
{
    static const QStringList kTablasGenerales = {
        QStringLiteral("EMPRESA"),  QStringLiteral("USUARIO"),  QStringLiteral("CONFAPLI"),
        QStringLiteral("CAMPOUSR"), QStringLiteral("INCAPLIC"), QStringLiteral("NOMBTTEM"),
        QStringLiteral("IDIOMA"),   QStringLiteral("TXIDIOMA"), QStringLiteral("MENSAJE"),
        QStringLiteral("UDADCALC"), QStringLiteral("VPART"),    QStringLiteral("MSESSION")};
    return Tabla.startsWith(ConfiguracionInicio().AliasBaseDatosGeneral) ||
           kTablasGenerales.contains(NombreSinPrefijo(Tabla));
}

bool EsTablaTemporal(const QString& Tabla)
{
    const QString nombre = NombreSinPrefijo(Tabla);
    return nombre.left(4).compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0 &&
           nombre.size() > 8;
}

QString DescripcionRangos(const QStringList& Lineas)
{
    QString descripcion;
    for (const QString& linea : Lineas) {
        const QString palabras = SepararPalabras(ExtraerElemento(0, linea, QStringLiteral("|")));
        const QString desde = ExtraerElemento(1, linea, QStringLiteral("|"));
        const QString hasta = ExtraerElemento(2, linea, QStringLiteral("|"));
        if (desde.isEmpty() && hasta.isEmpty())
            continue;
        descripcion += QStringLiteral("Desde ") + palabras + QStringLiteral(": ") + desde +
                       QStringLiteral(", ") + QStringLiteral("Hasta ") + palabras +
                       QStringLiteral(": ") + hasta + QStringLiteral(", ");
    }
    return descripcion;
}
