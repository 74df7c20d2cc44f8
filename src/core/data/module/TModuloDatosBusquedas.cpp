// Look-ups, tests, changes and deletions of single rows by key, line counters and column sums,
// for code that has no table of its own bound to the row.
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

namespace
{

// Separates the parts of the packed key values, field lists and value lists that callers pass as
// one text.
const QString kSeparador = QStringLiteral(";");

// Empty parts are kept, so that part i still belongs to field i: "A;;3" gives "A", "" and "3".
// Callers read the parts with value(i), which yields an empty text when the list is too short.
QStringList ElementosLista(const QString& Texto)
{
    return Texto.split(kSeparador);
}

QString NombreDatabaseTabla(const QString& NombreTabla)
{
    return EsTablaBaseDatosGeneral(NombreTabla) ? QStringLiteral("DatabaseGeneral")
                                                : QStringLiteral("Database");
}

// A key value d/m/y as a date of the SQL texts; anything else as it is.
QString ValorClaveSQL(const QString& Valor)
{
    // Two slashes mark a possible date. With the format yyyy-MM-dd, "5/3/2024" becomes "2024-03-05
    // 00:00:00", while "31/2/2024" or "A/B/C" comes back unchanged because no valid date results.
    if (Valor.count(QLatin1Char('/')) != 2)
        return Valor;
    const QStringList p = Valor.split(QLatin1Char('/'));
    bool okD = false, okM = false, okA = false;
    const int dia = p[0].trimmed().toInt(&okD);
    const int mes = p[1].trimmed().toInt(&okM);
    const int anio = p[2].trimmed().toInt(&okA);
    // The date may be built from parts that failed to parse, which count as 0; the test that
    // follows discards it in that case.
    const QDate fecha(AnioCuatroCifras(anio), mes, dia);
    if (!okD || !okM || !okA || !fecha.isValid())
        return Valor;
    const QString formato = ConfiguracionInicio().FormatoFechaSQL;
    QString texto = FormatearFechaHora(QDateTime(fecha, QTime(0, 0)), formato);
    // Date-times are stored to the second as ISO texts: a bare ISO date gets its midnight.
    if (!formato.contains(QLatin1String("hh")) && formato.startsWith(QLatin1String("yyyy")))
        texto += QStringLiteral(" 00:00:00");
    return texto;
}

// Decides whether a value is bound as a number. The comparison is exact, so it expects the bare
// type name in lower case.
bool EsTipoNumerico(const QString& tipo)
{
    static const QStringList numericos = {"int",   "smallint", "bigint",  "tinyint", "bit",
                                          "float", "real",     "decimal", "numeric", "money"};
    return numericos.contains(tipo);
}

bool EsTipoFecha(const QString& tipo)
{
    // The partial match takes in datetime, datetime2 and smalldatetime. "time" has to match whole,
    // which keeps timestamp from being treated as a date.
    return tipo.contains(QLatin1String("date")) || tipo == QLatin1String("time");
}

} // namespace

// An empty value must find both '' and NULL, since = is not true for NULL in SQL. The outer
// parentheses keep the OR together when callers join several conditions with AND.
QString TModuloDatos::CondicionValorClave(const QString& Campo, const QString& Valor)
{
    if (Valor.isEmpty())
        return QLatin1Char('(') + Campo + QStringLiteral(" = ''") + QStringLiteral(" OR ") + Campo +
               QStringLiteral(" IS NULL)");
    return QLatin1Char('(') + Campo + QStringLiteral(" = ") + EntreComillas(ValorClaveSQL(Valor)) +
           QLatin1Char(')');
}

// The order of the fields in the index is the order in which callers must pack the key values in
// Posicion. An empty list means no connection or no primary index.
QStringList TModuloDatos::CamposClavePrimaria(const QString& NombreTabla)
{
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    if (conexion == nullptr)
        return {};
    for (const TSqlIndexInfo& indice :
         conexion->Catalogue().Indexes(NombreTablaOriginal(NombreTabla)))
        if (indice.primary)
            return indice.fields;
    return {};
}

bool TModuloDatos::ExisteTabla(const QString& NombreTabla)
{
    TSqlConnection* conexion = ConexionTabla(QStringLiteral("Database"));
    return conexion != nullptr && conexion->Catalogue().ObjectKind(
                                      NombreTablaOriginal(NombreTabla)) != TSqlObjectKind::None;
}

bool TModuloDatos::ExisteRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                          const QString& Opciones)
{
    if (NombreTabla.isEmpty())
        return false;
    const QStringList campos = CamposClavePrimaria(NombreTabla);
    if (campos.isEmpty())
        return false;
    const QStringList valores = ElementosLista(Posicion);
    const bool parcial = Opciones.contains(QLatin1String("ClaveParcial"));
    // The neutral 1=1 lets each key condition start with AND, even when a partial key skips the
    // first ones.
    QString sql = QStringLiteral("SELECT TOP 1 ") + campos.first() + QStringLiteral(" FROM ") +
                  NombreTablaReal(NombreTabla) + QStringLiteral("  WHERE 1=1 ");
    for (int i = 0; i < campos.size(); ++i) {
        const QString valor = valores.value(i);
        // With ClaveParcial an empty part leaves its field free: "A;;3" tests the first and third
        // key fields. Without the option the empty part is compared as an empty text.
        if (parcial && valor.isEmpty())
            continue;
        sql += QStringLiteral("  AND ") + campos[i] + QStringLiteral(" = ") +
               EntreComillas(ValorClaveSQL(valor));
    }
    const QString r =
        EjecutarSentenciaSQL(sql, NombreDatabaseTabla(NombreTabla), QStringLiteral("Silenciosa"));
    // The statement runs silently, so a failure shows up only as "Error." within the returned
    // text.
    return !r.isEmpty() && !r.contains(QLatin1String("Error."));
}

// Callers can tell two outcomes apart: an empty list means that the connection or the statement
// failed, an invalid QVariant that no row has this key. Otherwise the list holds the values as
// texts, in the order of Campos.
QVariant TModuloDatos::MirarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                             const QString& Campos)
{
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    if (conexion == nullptr)
        return QVariantList();
    const QStringList claves = CamposClavePrimaria(NombreTabla);
    const QStringList valores = ElementosLista(Posicion);
    QStringList condiciones;
    for (int i = 0; i < claves.size(); ++i)
        condiciones << CondicionValorClave(claves[i], valores.value(i));
    QString sql = QStringLiteral("SELECT ") +
                  (Campos.isEmpty() ? QStringLiteral("*")
                                    : QString(Campos).replace(kSeparador, QStringLiteral(", "))) +
                  QStringLiteral(" FROM ") + NombreTablaReal(NombreTabla);
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    const TSqlResult r = conexion->Execute(sql);
    if (!r.ok)
        return QVariantList();
    if (r.rows.isEmpty())
        return {};
    QVariantList resultado;
    for (const QVariant& v : r.rows.first())
        resultado << ValorATexto(v);
    return resultado;
}

QVariant TModuloDatos::ConsultarRegistroSinTabla(const QString& NombreTabla,
                                                 const QString& CamposPosicion,
                                                 const QString& ValoresPosicion,
                                                 const QString& Campos)
{
    QString campos = QString(Campos).replace(kSeparador, QStringLiteral(","));
    // A closing separator in the field list would leave a comma before FROM: "Codigo;Nombre;"
    // becomes "Codigo,Nombre," and is cut to "Codigo,Nombre".
    if (campos.endsWith(QLatin1Char(',')))
        campos.chop(1);
    const QStringList camposPos = ElementosLista(CamposPosicion);
    const QStringList valoresPos = ElementosLista(ValoresPosicion);
    QString sql = QStringLiteral("SELECT TOP 1 ") + campos + QStringLiteral(" FROM ") +
                  NombreTablaReal(NombreTabla);
    // The row is sought by the fields the caller names, which need not be the key. The test is a
    // plain equality, so an empty value does not find NULL as CondicionValorClave does.
    for (int i = 0; i < camposPos.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + camposPos[i] +
               QStringLiteral(" = ") + EntreComillas(ValorClaveSQL(valoresPos.value(i)));
    sql += QStringLiteral(" ORDER BY ") +
           QString(CamposPosicion).replace(kSeparador, QStringLiteral(","));
    const QString r = EjecutarSentenciaADOSQL(sql, NombreDatabaseTabla(NombreTabla),
                                              QStringLiteral("Silenciosa,DelimitadorCRLFMemo=·"));
    if (r.isEmpty() || UltimaSentenciaFallida())
        return {};
    QVariantList resultado;
    // The row arrives as one text with its columns separated by "|", and the parts are returned in
    // the order of Campos.
    for (const QString& e : r.split(QLatin1Char('|')))
        resultado << e;
    return resultado;
}

bool TModuloDatos::EditarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                          const QString& Campos, const QString& Valores)
{
    // Without a position or fields there is nothing to write, and that counts as success.
    if (Posicion.isEmpty() || Campos.isEmpty())
        return true;
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    const QStringList claves = CamposClavePrimaria(NombreTabla);
    if (conexion == nullptr || claves.isEmpty() || claves.size() > 6)
        return false;
    // Column types are stored under lower-case names so that callers may write field names in any
    // case.
    std::map<QString, QString> tipos;
    for (const TSqlColumnInfo& c : conexion->Catalogue().Columns(NombreTablaOriginal(NombreTabla)))
        tipos[c.name.toLower()] = c.type;
    const QStringList campos = ElementosLista(Campos);
    const QStringList valores = ElementosLista(Valores);
    QStringList asignaciones;
    QVariantList parametros;
    // The list ends at its first empty name, so a closing separator does no harm. Fields after an
    // empty name are not written.
    for (int i = 0; i < campos.size() && !campos[i].isEmpty(); ++i) {
        const auto tipo = tipos.find(campos[i].toLower());
        if (tipo == tipos.end())
            return false; // not a field of the table: nothing is written
        const QString valor = valores.value(i);
        asignaciones << campos[i] + QStringLiteral(" = ?");
        // The texts are converted to the type of the column before they are bound; a field without
        // a matching value is handled as an empty text.
        if (EsTipoNumerico(tipo->second))
            parametros << TextoANumero(valor);
        else if (EsTipoFecha(tipo->second))
            parametros << TextoAFechaHora(valor);
        else
            parametros << valor;
    }
    const QStringList valoresClave = ElementosLista(Posicion);
    QStringList condiciones;
    for (int i = 0; i < claves.size(); ++i)
        condiciones << CondicionValorClave(claves[i], valoresClave.value(i));
    const TSqlResult r =
        conexion->Execute(QStringLiteral("UPDATE ") + NombreTablaReal(NombreTabla) +
                              QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")),
                          parametros);
    // Tells whether the statement ran. The number of rows changed is not looked at, so a key
    // without a row is not reported here.
    return r.ok;
}

bool TModuloDatos::EliminarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion)
{
    if (Posicion.isEmpty())
        return true;
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    const QStringList claves = CamposClavePrimaria(NombreTabla);
    if (conexion == nullptr || claves.isEmpty())
        return false;
    if (claves.size() > 5)
        return true;
    const QStringList valores = ElementosLista(Posicion);
    QStringList condiciones;
    // Every key field gets a condition, even if Posicion is too short. For a key of three fields,
    // "1;2" deletes rows whose third field is empty or null, not all the rows under 1 and 2.
    for (int i = 0; i < claves.size(); ++i)
        condiciones << CondicionValorClave(claves[i], valores.value(i));
    return conexion
        ->Execute(QStringLiteral("DELETE FROM ") + NombreTablaReal(NombreTabla) +
                  QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")))
        .ok;
}

int TModuloDatos::ContadorLinea(const QString& NombreTabla, int Incremento)
{
    const QStringList claves = CamposClavePrimaria(NombreTabla);
    if (claves.isEmpty())
        return Incremento;
    const QString r =
        EjecutarSentenciaSQL(QStringLiteral("SELECT MAX(") + claves.first() + QStringLiteral(") ") +
                                 QStringLiteral(" FROM ") + NombreTablaReal(NombreTabla) +
                                 QStringLiteral(" WITH(NOLOCK)"),
                             QStringLiteral("Database"));
    // An empty table gives no number, which toInt reads as 0, so the first number is Incremento
    // itself. The number is not reserved; it is taken once the caller stores its row.
    return r.toInt() + Incremento;
}

int TModuloDatos::ContadorLinea(TXOQTable* Tabla, int Incremento, int ValorMin, int ValorMax)
{
    if (Tabla == nullptr || Tabla->NombresCamposIndice.isEmpty())
        return Incremento;
    const QStringList claves = Tabla->NombresCamposIndice;
    const QString linea = claves.last();
    TField* campoLinea = Tabla->FindField(linea);
    const bool texto = campoLinea != nullptr && (campoLinea->DataType() == ftString ||
                                                 campoLinea->DataType() == ftWideString);
    QStringList condiciones;
    // A line field of text type can hold entries that are not numbers; they are to stay out of the
    // maximum.
    if (texto)
        condiciones << QStringLiteral("ISNUMERIC(") + linea + QStringLiteral(") = 1");
    // -1 stands for no limit, here and for ValorMax. A range lets callers number lines within a
    // band: with 100 to 199 and a highest line of 120, an increment of 1 gives 121.
    if (ValorMin != -1)
        condiciones << linea + QStringLiteral(" >= ") + QString::number(ValorMin);
    if (ValorMax != -1)
        condiciones << linea + QStringLiteral(" <= ") + QString::number(ValorMax);
    // Stops before the last field, which is the line being counted.
    for (int i = 0; i + 1 < claves.size(); ++i) {
        TField* campo = Tabla->FindField(claves[i]);
        condiciones << claves[i] + QLatin1Char('=') +
                           ValorASQL(campo ? campo->Value() : QVariant());
    }
    // Text has to be cast before MAX, because as text "9" ranks above "10" and the next number
    // would already be taken.
    QString sql =
        texto ? QStringLiteral("SELECT MAX(CAST(") + linea + QStringLiteral(" AS INTEGER)) ")
              : QStringLiteral("SELECT MAX(") + linea + QStringLiteral(") ");
    sql += QStringLiteral(" FROM ") + Tabla->TableName() + QStringLiteral(" WITH(NOLOCK) ");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE  (") + condiciones.join(QStringLiteral(")  AND  (")) +
               QStringLiteral(") ");
    TSqlConnection* conexion = Tabla->Conexion();
    const QString database = conexion ? QLatin1Char('?') + conexion->DatabaseName() : QString();
    const QString r =
        EjecutarSentenciaSQL(sql, database, texto ? QStringLiteral("Silenciosa") : QString());
    return r.toInt() + Incremento;
}

double TModuloDatos::SumaColumnaTablaSinTabla(const QString& NombreTabla, const QString& Campos,
                                              const QString& Valores, const QString& Columna)
{
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    if (conexion == nullptr)
        return 0;
    const QStringList campos =
        Campos.isEmpty() ? CamposClavePrimaria(NombreTabla) : ElementosLista(Campos);
    const QStringList valores = ElementosLista(Valores);
    QStringList condiciones;
    // An empty value adds no condition. With the fields "Serie;Numero" and the values "A;", the
    // sum covers every Numero of Serie A. Since value(i) is not empty, valores[i] is within the
    // list.
    for (int i = 0; i < campos.size(); ++i)
        if (!valores.value(i).isEmpty())
            condiciones << CondicionRangoSQL(campos[i], valores[i], valores[i],
                                             QStringLiteral("ftString"));
    QString sql = QStringLiteral("SELECT SUM(") + Columna + QStringLiteral(") FROM ") +
                  NombreTablaReal(NombreTabla) + QLatin1Char(' ');
    if (!condiciones.isEmpty())
        sql += QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" AND "));
    const TSqlResult r = conexion->Execute(sql);
    // SUM over no rows is NULL, which becomes 0 here, so a caller cannot tell it from a failed
    // statement or a true sum of 0.
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toDouble() : 0;
}

// Asks the database by primary key, so the cursor of the table does not move.
bool TModuloDatos::ExisteRegistro(TXOQTable* Tabla, const QString& Posicion)
{
    return Tabla != nullptr && !Tabla->TableName().isEmpty() &&
           ExisteRegistroSinTabla(Tabla->TableName(), Posicion);
}

bool TModuloDatos::LocalizarRegistro(TXOQTable* Tabla, const QString& Posicion,
                                     const QString& Campos)
{
    if (Tabla == nullptr)
        return false;
    try {
        // With a single field the whole text is the value, even if it contains a semicolon.
        // Several fields need a list of values, one for each.
        if (!Campos.contains(kSeparador))
            return Tabla->Locate(Campos, Posicion);
        QVariantList valores;
        for (const QString& v : ElementosLista(Posicion))
            valores << v;
        return Tabla->Locate(Campos, QVariant(valores));
    } catch (...) {
        return false;
    }
}

// Reads a row from the database without moving the cursor of the table. Values come back as texts
// in the order of Campos, or of the columns if Campos is empty. An invalid QVariant means no
// table, no connection, a key of more than four fields, a failed statement or no row.
QVariant TModuloDatos::MirarRegistro(TXOQTable* Tabla, const QString& Posicion,
                                     const QString& Campos)
{
    if (Tabla == nullptr)
        return {};
    TSqlConnection* conexion = Tabla->Conexion();
    const QStringList claves = CamposClavePrimaria(Tabla->TableName());
    if (conexion == nullptr || claves.size() > 4)
        return {};
    // Parts beyond the key are dropped, so that the last remaining one is the value of the last
    // key field.
    QStringList valores = ElementosLista(Posicion).mid(0, int(claves.size()));
    QStringList condiciones;
    QString orden;
    const bool anterior = !valores.isEmpty() && valores.size() == claves.size() &&
                          valores.last().startsWith(QLatin1String("Ant:"));
    for (int i = 0; i < claves.size(); ++i) {
        const QString valor = valores.value(i);
        if (anterior && i == claves.size() - 1) {
            condiciones << QLatin1Char('(') + claves[i] + QStringLiteral(" < ") +
                               EntreComillas(ValorClaveSQL(valor.mid(4))) + QLatin1Char(')');
            // Descending order makes TOP 1 pick the nearest of the smaller values; without it some
            // other earlier row could come back.
            orden = QStringLiteral(" ORDER BY ") + claves[i] + QStringLiteral(" DESC");
        } else {
            condiciones << CondicionValorClave(claves[i], valor);
        }
    }
    QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + NombreTablaReal(Tabla->TableName());
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    else
        sql += QStringLiteral(" ORDER BY ") + claves.join(QStringLiteral(", "));
    const TSqlResult r = conexion->Execute(sql + orden);
    if (!r.ok || r.rows.isEmpty())
        return {};
    QStringList nombres;
    for (const TSqlColumn& c : r.columns)
        nombres << c.name;
    const QStringList pedidos = Campos.isEmpty() ? nombres : ElementosLista(Campos);
    QVariantList resultado;
    for (const QString& nombre : pedidos) {
        const int i = r.ColumnIndex(nombre);
        // An unknown field leaves an invalid value in its place, so the results still line up with
        // the requested names.
        resultado << (i < 0 ? QVariant() : QVariant(ValorATexto(r.rows[0][i])));
    }
    return resultado;
}

QVariant TModuloDatos::ConsultarRegistro(TXOQTable* Tabla, const QString& CamposPosicion,
                                         const QString& ValoresPosicion, const QString& Campos)
{
    if (Tabla == nullptr)
        return {};
    return ConsultarRegistroSinTabla(Tabla->TableName(), CamposPosicion, ValoresPosicion, Campos);
}

bool TModuloDatos::EditarRegistro(TXOQTable* Tabla, const QString& Posicion, const QString& Campos,
                                  const QString& Valores)
{
    if (Posicion.isEmpty() || Campos.isEmpty())
        return true;
    // The row is written through the database and not through the table, so an open table has to
    // be refreshed afterwards to show the change.
    if (Tabla == nullptr || !EditarRegistroSinTabla(Tabla->TableName(), Posicion, Campos, Valores))
        return false;
    try {
        if (Tabla->Active())
            Tabla->Refresh();
    } catch (...) {
        // The row is saved; a table that cannot show it again keeps its old view.
    }
    return true;
}

bool TModuloDatos::EliminarRegistro(TXOQTable* Tabla, const QString& Posicion)
{
    if (Posicion.isEmpty())
        return true;
    return Tabla != nullptr && EliminarRegistroSinTabla(Tabla->TableName(), Posicion);
}

double TModuloDatos::SumaColumnaTabla(TXOQTable* Tabla, const QString& Campos,
                                      const QString& Valores, const QString& Columna)
{
    if (Tabla == nullptr)
        return 0;
    // Without field names the values belong to the index the table is using.
    // SumaColumnaTablaSinTabla would take the primary key instead, whose order may differ.
    const QString campos = Campos.isEmpty() ? Tabla->NombresCamposIndice.join(kSeparador) : Campos;
    return SumaColumnaTablaSinTabla(Tabla->TableName(), campos, Valores, Columna);
}

bool TModuloDatos::InsertaLineaTablaOK(TXOQTable* Tabla, const QByteArray& Posicion)
{
    if (Tabla == nullptr)
        return false;
    TSqlConnection* conexion = Tabla->Conexion();
    const QStringList claves = CamposClavePrimaria(Tabla->TableName());
    if (conexion == nullptr || claves.isEmpty() || claves.size() > 6)
        return false;
    QVariantList valores;
    try {
        // The key is read from the bookmarked row, so the table is moved there first. It is not
        // moved back if a later step fails.
        Tabla->GotoBookmark(Posicion);
        for (const QString& campo : claves)
            valores << Tabla->FieldByName(campo)->Value();
    } catch (...) {
        return false;
    }
    const QString linea = claves.last();
    const QString tabla = NombreTablaReal(Tabla->TableName());
    QString documento;
    QVariantList parametros;
    for (int i = 0; i + 1 < claves.size(); ++i) {
        // The text ends in AND because a condition on the line field follows in both statements.
        // With a key of one field it stays empty and the whole table counts as one document.
        documento += claves[i] + QStringLiteral(" = ? AND ");
        parametros << valores[i];
    }
    // Lines move one at a time from the last one down, so no key is ever taken twice; the
    // whole move is one transaction, so a failure leaves the document as it was.
    const bool propia = !conexion->InTransaction();
    if (propia && !conexion->BeginTransaction())
        return false;
    const TSqlResult filas =
        conexion->Execute(QStringLiteral("SELECT ") + linea + QStringLiteral(" FROM ") + tabla +
                              QStringLiteral(" WHERE ") + documento + linea +
                              QStringLiteral(" >= ? ORDER BY ") + linea + QStringLiteral(" DESC"),
                          parametros + QVariantList{valores.last()});
    bool ok = filas.ok;
    // The line numbers were read before the first update, so the moves do not affect the list. The
    // first failure ends the loop.
    for (int i = 0; ok && i < filas.rows.size(); ++i) {
        const QVariant actual = filas.rows[i][0];
        ok = conexion
                 ->Execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + linea +
                               QStringLiteral(" = ") + linea + QStringLiteral(" + 1 WHERE ") +
                               documento + linea + QStringLiteral(" = ?"),
                           parametros + QVariantList{actual})
                 .ok;
    }
    // The comma expression rolls back and then yields false, so ok also reports a commit that
    // failed.
    if (propia)
        ok = ok ? conexion->Commit() : (conexion->Rollback(), false);
    if (!ok) {
        MensajeAviso(QStringLiteral("¡ Se ha producido un error insertando la línea !"));
        return false;
    }
    // The lines are already moved at this point, so a failed refresh does not change the result.
    try {
        Tabla->Refresh();
    } catch (...) {
    }
    return true;
}

// Like ExisteRegistroSinTabla, but the values in Posicion follow the fields of the named index
// instead of the primary key.
bool TModuloDatos::ExisteRegistroSinTablaIndiceAlt(const QString& NombreTabla,
                                                   const QString& Posicion, const QString& Indice)
{
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    if (conexion == nullptr)
        return false;
    const QString bare = NombreTablaOriginal(NombreTabla);
    const QString nombreIndice = NombreIndiceReal(bare, Indice);
    QStringList campos;
    // The index may be registered under the name that NombreIndiceReal builds or under the one
    // given; both are accepted, regardless of case.
    for (const TSqlIndexInfo& indice : conexion->Catalogue().Indexes(bare))
        if (indice.name.compare(nombreIndice, Qt::CaseInsensitive) == 0 ||
            indice.name.compare(Indice, Qt::CaseInsensitive) == 0)
            campos = indice.fields;
    if (campos.isEmpty())
        return false;
    const QStringList valores = ElementosLista(Posicion);
    QStringList condiciones;
    // A missing value is compared as an empty text and does not find NULL, unlike the conditions
    // of CondicionValorClave.
    for (int i = 0; i < campos.size(); ++i)
        condiciones << QLatin1Char('(') + campos[i] + QLatin1Char('=') +
                           EntreComillas(ValorClaveSQL(valores.value(i))) + QLatin1Char(')');
    const QString r = EjecutarSentenciaADOSQL(
        QStringLiteral("SELECT * FROM ") + NombreTablaReal(NombreTabla) +
            QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")),
        NombreDatabaseTabla(NombreTabla), QStringLiteral("Silenciosa"));
    return !r.isEmpty() && !UltimaSentenciaFallida();
}

// Answers whether a row with these values exists, for callers without a table whose cursor could
// be moved. Values are bound as parameters, while the names come from the catalogue.
bool TModuloDatos::LocalizarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                             const QString& Campos)
{
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    if (conexion == nullptr || Campos.isEmpty())
        return false;
    std::map<QString, QString> tipos;
    for (const TSqlColumnInfo& c : conexion->Catalogue().Columns(NombreTablaOriginal(NombreTabla)))
        tipos[c.name.toLower()] = c.type;
    const QStringList campos = ElementosLista(Campos);
    // One field takes the whole text as its value, as the table form's locate does.
    const QStringList valores = campos.size() == 1 ? QStringList{Posicion} : ElementosLista(Posicion);
    QStringList columnas, condiciones;
    QVariantList parametros;
    QList<int> columnasTexto;
    for (int i = 0; i < campos.size(); ++i) {
        const auto tipo = tipos.find(campos[i].trimmed().toLower());
        if (tipo == tipos.end())
            return false; // only columns of the table reach the statement
        const QString valor = valores.value(i);
        columnas << tipo->first;
        condiciones << tipo->first + QStringLiteral(" = ?");
        if (EsTipoNumerico(tipo->second)) {
            double numero = 0;
            // A text that is not a number cannot equal a numeric column, so the search ends before
            // the database is asked.
            if (!FieldText::TryStrToFloat(valor, numero))
                return false;
            parametros << numero;
        } else if (EsTipoFecha(tipo->second)) {
            parametros << TextoAFechaHora(valor);
        } else {
            parametros << valor;
            // The columns are selected in the order of Campos, so this position serves both the
            // result row and the list of values in the check below.
            columnasTexto << i;
        }
    }
    const TSqlResult r =
        conexion->Execute(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM ") + NombreTablaReal(NombreTabla) +
                              QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")),
                          parametros);
    if (!r.ok)
        return false;
    // The engines compare texts without regard to case; the locate is exact.
    for (const auto& fila : r.rows) {
        bool igual = true;
        // Numbers and dates were settled by the statement. For texts, a search for "abc" may bring
        // rows with "ABC" and "abc", and only the second counts, so all the rows have to be looked
        // through until one matches.
        for (int i : columnasTexto)
            igual = igual && fila.value(i).toString() == valores.value(i);
        if (igual)
            return true;
    }
    return false;
}
