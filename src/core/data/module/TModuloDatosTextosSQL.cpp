// SQL texts built for the listing, query and export tools, and questions about the schema.
#include "core/data/module/TModuloDatos.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/module/ClausulaWHEREParametros.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>

namespace
{


// The field type name of the dataset layer for a column type of the catalogue.
QString TipoCampoCatalogo(const QString& tipo)
{
    if (tipo == QLatin1String("text") || tipo == QLatin1String("ntext"))
        return QStringLiteral("ftMemo");
    if (tipo == QLatin1String("int"))
        return QStringLiteral("ftInteger");
    if (tipo == QLatin1String("smallint") || tipo == QLatin1String("tinyint"))
        return QStringLiteral("ftSmallint");
    if (tipo == QLatin1String("bigint"))
        return QStringLiteral("ftLargeint");
    // The substring test takes datetime, smalldatetime and datetime2 along with date. "time" has
    // to match whole, so a type such as timestamp is not read as a date here.
    if (tipo.contains(QLatin1String("date")) || tipo == QLatin1String("time"))
        return QStringLiteral("ftDateTime");
    if (tipo == QLatin1String("decimal") || tipo == QLatin1String("numeric") ||
        tipo == QLatin1String("float") || tipo == QLatin1String("real") ||
        tipo == QLatin1String("money"))
        return QStringLiteral("ftFloat");
    if (tipo == QLatin1String("bit"))
        return QStringLiteral("ftBoolean");
    // The substring test covers varbinary as well as binary.
    if (tipo == QLatin1String("image") || tipo.contains(QLatin1String("binary")))
        return QStringLiteral("ftBlob");
    // A type that none of the tests above names, such as varchar or char, is handled as text.
    return QStringLiteral("ftString");
}

// Empty pieces are dropped, so an empty field list gives no entries rather than one blank one, and
// a trailing ";" adds nothing.
QStringList Entradas(const QString& campos)
{
    return campos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

// The field entries of a table: the table-structure services when the program installed
// them, otherwise the catalogue's columns ("Name,ftType" with "CfgExtendida"; "SinMemos"
// leaves memo columns out).
static QString CamposTabla(TModuloDatos& modulo, const QString& tabla, const QString& opciones)
{
    // An installed provider answers alone: the catalogue is not consulted, and the options are
    // passed on for the provider to apply.
    if (modulo.ProveedorCamposTabla)
        return modulo.ProveedorCamposTabla(tabla, opciones);
    TXOQDatabase* database = TModuloDatos::ConexionDatabase(QStringLiteral("Database"));
    // Without a connection the list is empty. The WHERE builder then finds no fields to bound and
    // returns no condition.
    if (database == nullptr)
        return {};
    QStringList entradas;
    for (const TSqlColumnInfo& c : database->Conexion().Catalogue().Columns(tabla)) {
        const QString tipo = TipoCampoCatalogo(c.type);
        // The mapped type is compared, not the catalogue's, so text and ntext columns are both
        // left out.
        if (opciones.contains(QLatin1String("SinMemos")) && tipo == QLatin1String("ftMemo"))
            continue;
        // With "CfgExtendida" the result reads like "Codigo,ftInteger;Nombre,ftString". Without
        // it, the same table gives "Codigo;Nombre".
        entradas.append(opciones.contains(QLatin1String("CfgExtendida"))
                            ? c.name + QLatin1Char(',') + tipo
                            : c.name);
    }
    return entradas.join(QLatin1Char(';'));
}

namespace
{

// One bound of a range: "<expression> <operator> <value>".
struct TLimiteRango {
    // The left side of the comparison: the field's name, with its prefix when asked for, or a CAST
    // around it for a memo.
    QString Expresion;
    QString Operador;
    // Holds a QDateTime for a date bound and a QString for the rest. That difference decides how
    // the value is later written as a literal.
    QVariant Valor;
};

// The condition a bound adds. A date is compared as a date: the From text read as a date from
// the start of its day, the To text up to the end of its day (before the next one); a text
// that is no date reads as the empty date. Every other bound compares as the text given.
TLimiteRango LimiteRango(const QString& Expresion, const QString& Tipo, const QString& Texto,
                         bool Desde)
{
    if (Tipo == QLatin1String("ftDateTime") || Tipo == QLatin1String("ftDate")) {
        const QString texto = Texto.trimmed();
        QDate dia = TextoAFechaHora(texto).date();
        // The empty date means that the first reading failed, so the first ten characters are
        // tried as an ISO date: "2024-03-05 10:20" is read as 2024-03-05. If that fails too, the
        // bound keeps the empty date.
        if (dia == FechaVacia().date()) {
            const QDate iso = QDate::fromString(texto.left(10), Qt::ISODate);
            if (iso.isValid())
                dia = iso;
        }
        // The upper bound is exclusive and falls on the following midnight. From and To both on 5
        // March give >= 5 March 00:00 and < 6 March 00:00, so a row stamped 23:59:59 on the 5th is
        // still inside.
        return Desde ? TLimiteRango{Expresion, QStringLiteral(">="), QDateTime(dia, QTime(0, 0))}
                     : TLimiteRango{Expresion, QStringLiteral("<"),
                                    QDateTime(dia.addDays(1), QTime(0, 0))};
    }
    return {Expresion, Desde ? QStringLiteral(">=") : QStringLiteral("<="), Texto};
}

// The clause of both forms: the bounds as literals, or, with Parametros, as "?" with their
// values appended there.
QString ClausulaWHERETabla(TModuloDatos& Modulo, const QString& NombreTabla,
                           QString& ValoresDesdeHasta, const QString& InstruccionesCampos,
                           const QString& Opciones, QVariantList* Parametros)
{
    // "FACTURA AS F" is split into the table FACTURA, used to find the columns, and the alias F,
    // used only to qualify the field names.
    const QString tabla = ExtraerElemento(0, NombreTabla, QStringLiteral(" AS "));
    const QString alias = ExtraerElemento(1, NombreTabla, QStringLiteral(" AS "));
    const bool formatoINI = Opciones.contains(QLatin1String("FormatoINI"));

    // "CfgExtendida" is needed here because the second element of the entry, the field type,
    // decides further down how its bounds are written.
    QStringList entradas = Entradas(CamposTabla(Modulo, tabla, QStringLiteral("CfgExtendida")));
    for (QString& entrada : entradas) {
        // Field instructions are looked up by field name and added after the type, so name and
        // type keep positions 0 and 1. Here the addition matters only to the dialog, which
        // receives the entries as its field definition.
        const QString extra =
            ValorClave(ExtraerElemento(0, entrada, QStringLiteral(",")), InstruccionesCampos);
        if (!extra.isEmpty())
            entrada += QLatin1Char(',') + extra;
    }

    // From here on valores runs parallel to entradas: the value at index i belongs to the field at
    // index i. With no incoming values there is one blank per field, and with "FormatoINI" the
    // values are fetched by field name, so their incoming order does not matter.
    QStringList valores;
    for (const QString& entrada : std::as_const(entradas)) {
        if (ValoresDesdeHasta.isEmpty())
            valores.append(QString());
        else if (formatoINI)
            valores.append(
                ValorClave(ExtraerElemento(0, entrada, QStringLiteral(",")), ValoresDesdeHasta));
    }
    // Without "FormatoINI" the lines carry no names and are matched by position alone, so the
    // caller must give them in the order of the table's fields, with blank lines for fields that
    // have no bounds.
    if (!ValoresDesdeHasta.isEmpty() && !formatoINI)
        valores = ValoresDesdeHasta.split(kCRLF);

    // The dialog is skipped with "SinInterfaz" or when none is installed, and the incoming values
    // are then used as they stand.
    if (!Opciones.contains(QLatin1String("SinInterfaz")) && Modulo.DialogoDesdeHasta) {
        const QString respuesta = Modulo.DialogoDesdeHasta(
            QStringLiteral("Titulo=Preselección de Datos (") + tabla + QLatin1Char(')') + kCRLF +
                QStringLiteral("DefinicionCampos=") + entradas.join(QLatin1Char(';')) + kCRLF,
            valores.join(kCRLF));
        // On cancelling, what follows the first line break goes back to the caller as the values,
        // and the word "Cancelar" is returned in place of a clause. Callers must test for it
        // before adding the result to a statement.
        if (respuesta.startsWith(QLatin1String("Cancelar"))) {
            const int fin = respuesta.indexOf(kCRLF);
            ValoresDesdeHasta = fin < 0 ? QString() : respuesta.mid(fin + 2);
            return QStringLiteral("Cancelar");
        }
        // The dialog answers by position, also with "FormatoINI", so its lines must keep the order
        // of the entries it was given.
        valores = respuesta.split(kCRLF);
    }

    QList<TLimiteRango> limites;
    // The alias wins over the table name: "FACTURA AS F" gives "F.Codigo", while plain "FACTURA"
    // gives "FACTURA.Codigo".
    const QString prefijo = Opciones.contains(QLatin1String("CamposCualificados"))
                                ? (alias.isEmpty() ? tabla : alias) + QLatin1Char('.')
                                : QString();
    // Both sizes are checked because the values come from outside: fields beyond the last value
    // get no bound, and values beyond the last field are ignored.
    for (int i = 0; i < valores.size() && i < entradas.size(); ++i) {
        // "10|20" gives both bounds, "10|" or "10" only the lower one and "|20" only the upper
        // one. The first bar separates, so a later one stays part of the upper value.
        const int barra = valores[i].indexOf(QLatin1Char('|'));
        const QString desde = barra < 0 ? valores[i] : valores[i].left(barra);
        const QString hasta = barra < 0 ? QString() : valores[i].mid(barra + 1);
        const QString campo = prefijo + ExtraerElemento(0, entradas[i], QStringLiteral(","));
        const QString tipo = ExtraerElemento(1, entradas[i], QStringLiteral(","));
        // SQL Server does not compare text columns with >= or <=, so a memo is compared through a
        // cast, which looks at no more than its first 8000 characters.
        const QString expresion = tipo == QLatin1String("ftMemo")
                                      ? QStringLiteral("CAST(") + campo +
                                            QStringLiteral(" AS VARCHAR(8000))")
                                      : campo;
        if (!desde.isEmpty())
            limites.append(LimiteRango(expresion, tipo, desde, true));
        if (!hasta.isEmpty())
            limites.append(LimiteRango(expresion, tipo, hasta, false));
    }

    if (formatoINI) {
        QStringList lineas;
        // The lines are written back as "Field=from|to". A lone "|", which holds two empty bounds,
        // is left out.
        for (int i = 0; i < valores.size() && i < entradas.size(); ++i)
            if (valores[i].size() > 1)
                lineas.append(ExtraerElemento(0, entradas[i], QStringLiteral(",")) +
                              QLatin1Char('=') + valores[i]);
        ValoresDesdeHasta = lineas.join(kCRLF);
    } else {
        // The values go back in the layout they came in, one line per position, so the caller can
        // keep them and offer them again in a later call.
        ValoresDesdeHasta = valores.join(kCRLF);
    }
    // With no bounds the word WHERE is left out too, so the caller can append the result
    // unconditionally.
    if (limites.isEmpty())
        return {};
    QStringList condiciones;
    for (const TLimiteRango& l : std::as_const(limites)) {
        QString valor = QStringLiteral("?");
        // Values are appended in the same pass that writes the "?" marks, which keeps the two in
        // step. In the literal form, dates go through ValorASQL and the rest become quoted text,
        // numbers included.
        if (Parametros)
            Parametros->append(l.Valor);
        else
            valor = l.Valor.typeId() == QMetaType::QDateTime ? ValorASQL(l.Valor)
                                                              : EntreComillas(l.Valor.toString());
        condiciones.append(l.Expresion + QLatin1Char(' ') + l.Operador + QLatin1Char(' ') + valor);
    }
    return QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" AND "));
}

} // namespace

QString TModuloDatos::GetClausulaWHERETabla(const QString& NombreTabla, QString& ValoresDesdeHasta,
                                            const QString& InstruccionesCampos,
                                            const QString& Opciones)
{
    return ClausulaWHERETabla(*this, NombreTabla, ValoresDesdeHasta, InstruccionesCampos, Opciones,
                              nullptr);
}

// The values are added after those the list already holds, so a caller can gather several clauses
// in one list as long as the statement joins them in the same order. Nothing is added when there
// are no bounds or the dialog is cancelled.
QString GetClausulaWHERETablaParametros(TModuloDatos& Modulo, const QString& NombreTabla,
                                        QString& ValoresDesdeHasta,
                                        const QString& InstruccionesCampos,
                                        const QString& Opciones, QVariantList& Parametros)
{
    return ClausulaWHERETabla(Modulo, NombreTabla, ValoresDesdeHasta, InstruccionesCampos,
                              Opciones, &Parametros);
}

// The ";" between entries becomes ",", so "Codigo;Nombre" can stand directly after SELECT as
// "Codigo,Nombre". The result is empty when no columns are found.
QString TModuloDatos::GetClausulaSELECTTabla(const QString& NombreTabla, const QString& Opciones)
{
    return CamposTabla(*this, NombreTabla, Opciones).replace(QLatin1Char(';'), QLatin1Char(','));
}

QString TModuloDatos::GetMainSQLTable(const QString& SentenciaSQL)
{
    // The added spaces let the patterns below, which ask for blanks around the keywords, match at
    // both ends of the text. Line breaks become spaces because "." in a pattern does not cross
    // them and " FROM " is searched for with plain spaces.
    QString sentencia = QLatin1Char(' ') + SentenciaSQL + QLatin1Char(' ');
    sentencia.replace(QRegularExpression(QStringLiteral("[\\r\\n]")), QStringLiteral(" "));

    // Tables read only by sub-queries are not the statement's main table.
    QStringList excluidas;
    static const QRegularExpression subconsulta(QStringLiteral("\\(\\s*SELECT.*?\\sFROM\\s.*?\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (auto it = subconsulta.globalMatch(sentencia); it.hasNext();) {
        const QString texto = it.next().captured(0).toUpper();
        // The 6 is the length of " FROM ". From "(SELECT Codigo FROM LINEA WHERE Tipo = 1)" this
        // leaves "LINEA WHERE TIPO = 1)", whose first word is the table.
        const QString resto = texto.mid(texto.indexOf(QLatin1String(" FROM ")) + 6).trimmed();
        QString tabla = ExtraerElemento(0, resto, QStringLiteral(" "));
        // Removes the closing bracket when the name stands right before it, as in "FROM LINEA)".
        tabla = ExtraerElemento(0, tabla, QStringLiteral(")"));
        if (!tabla.isEmpty())
            excluidas.append(tabla);
    }
    static const QRegularExpression desde(QStringLiteral("\\s*FROM\\s*(\\w*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = desde.globalMatch(sentencia); it.hasNext();) {
        const QString tabla = it.next().captured(1).toUpper();
        // Both sides of this comparison are in upper case, and so is the name returned. A FROM
        // followed by something other than a word, such as the bracket of a sub-query, captures
        // nothing and is passed over.
        if (!tabla.isEmpty() && !excluidas.contains(tabla))
            return tabla;
    }
    return {};
}

QString TModuloDatos::TipoObjetoSQLServer(const QString& NombreObjeto,
                                          const QString& NombreDatabase)
{
    QString nombre = NombreObjeto;
    // Brackets go first: only then does "[dbo].[CLIENTE]" contain "dbo.", and it ends up as
    // "CLIENTE".
    nombre.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QStringLiteral("dbo."));
    QString database = NombreDatabase;
    const QString general = ConfiguracionInicio().AliasBaseDatosGeneral;
    // A name that starts with the alias of the general database is cut after its first point and
    // looked up there instead of in the database the caller named.
    if (!general.isEmpty() && nombre.startsWith(general)) {
        nombre = nombre.mid(nombre.indexOf(QLatin1Char('.')) + 1);
        database = QStringLiteral("DatabaseGeneral");
    }
    // The catalogue of the platform answers what the server's SYS.OBJECTS answered.
    QString error;
    TSqlConnection* conexion = ConexionSQL(database, error);
    // The catalogue is asked only whether the name is a table. A missing connection is not an
    // error: the decision passes to the name prefixes below, which are case-sensitive.
    if (conexion != nullptr && conexion->Catalogue().ObjectKind(nombre) == TSqlObjectKind::Table)
        return QStringLiteral("Table");
    if (nombre.startsWith(QLatin1String("fnTelvan")))
        return QStringLiteral("Function");
    if (nombre.startsWith(QLatin1String("spTelvan")))
        return QStringLiteral("Stored Procedure");
    if (nombre.startsWith(QLatin1String("vwTelvan")))
        return QStringLiteral("View");
    // A general table may be named without its database, so it gets a second look-up there, unless
    // that was the database already asked.
    if (database != QLatin1String("DatabaseGeneral") && EsTablaBaseDatosGeneral(nombre)) {
        TSqlConnection* generalConexion = ConexionSQL(QStringLiteral("DatabaseGeneral"), error);
        if (generalConexion != nullptr &&
            generalConexion->Catalogue().ObjectKind(nombre) == TSqlObjectKind::Table)
            return QStringLiteral("Table");
    }
    return QStringLiteral("Other");
}

// Names are compared in upper case, but the result keeps the spelling and column order of the
// first table. With Codigo, Nombre, Fecha in the first, NOMBRE, CODIGO in the second and "codigo"
// excluded, the answer is "Nombre".
QString TModuloDatos::GetCommonFields(const QString& NombreTabla1, const QString& NombreTabla2,
                                      const QString& CamposAExcluir)
{
    QString error;
    TSqlConnection* conexion = ConexionSQL(QStringLiteral("Database"), error);
    if (conexion == nullptr)
        return {};
    // The catalogue answers what INFORMATION_SCHEMA.COLUMNS answered on the original server.
    QStringList segunda;
    for (const TSqlColumnInfo& c : conexion->Catalogue().Columns(NombreTabla2))
        segunda.append(c.name.toUpper());
    QStringList excluidos;
    // An empty exclusion text gives a single empty entry, which matches no column.
    for (const QString& campo : CamposAExcluir.split(QLatin1Char(',')))
        excluidos.append(campo.trimmed().toUpper());
    QStringList comunes;
    for (const TSqlColumnInfo& c : conexion->Catalogue().Columns(NombreTabla1)) {
        const QString nombre = c.name.toUpper();
        if (segunda.contains(nombre) && !excluidos.contains(nombre))
            comunes.append(c.name);
    }
    return comunes.join(QLatin1Char(','));
}
