// Running a caller's own query component, the typed parameters of SQL texts with markers, and
// moving a one-row query through a table by key.
#include "core/data/module/TModuloDatos.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/dataset/DatabaseError.h"


namespace
{

const QString kNoEjecutable = QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ");

// The mode is a free list of words tested by substring and with case. The callers add "Open" or
// "ExecSQL" when both are missing, so this test is meaningful only after that step.
bool EsAbrir(const QString& modo)
{
    return modo.contains(QLatin1String("Open"));
}

// Database errors carry their text as a QString, which is taken directly; the what() of other
// exceptions is read as UTF-8.
QString TextoError(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const EDatabaseError*>(&e))
        return d->Message();
    return QString::fromUtf8(e.what());
}

// Exceptions are not handled here. The callers read the message to choose between a longer wait,
// creating a missing table and reporting the error.
void Ejecutar(TADOQuery* query, const QString& modo)
{
    if (EsAbrir(modo))
        query->Open();
    else if (auto* xoq = qobject_cast<TXOQQuery*>(query))
        xoq->ExecSQL();
    else
        query->ExecSQL();
}

// The seconds of "TimeOut=" in a mode text; 0 (no limit) when absent or not a number.
int SegundosTimeOut(const QString& modo)
{
    // The added comma closes a value at the end of the mode, so "Open,TimeOut=30" gives 30 just as
    // "TimeOut=30,Open" does. A negative number becomes 0.
    return qMax(0, ExtraerEntre(modo + QLatin1Char(','), QStringLiteral("TimeOut="),
                                QStringLiteral(","))
                       .trimmed()
                       .toInt());
}

// The layer's text of a statement that ran out of time.
bool EsTiempoAgotado(const QString& mensaje)
{
    // Lower case makes the test independent of the message's capitals; the Spanish and the English
    // wording are both recognised.
    const QString minusculas = mensaje.toLower();
    return minusculas.contains(QLatin1String("tiempo de espera")) ||
           minusculas.contains(QLatin1String("timeout expired"));
}

const QString kPreguntaTiempoAgotado =
    QStringLiteral("El tiempo de espera para la consulta se ha agotado. "
                   "¿Desea continuar en cualquier caso con el proceso?. "
                   "Puede llevar un tiempo.");

// Outside a transaction there is nothing to mark, and setting the flag then could leave it on for
// a later one.
void MarcarTransaccionConError()
{
    if (TransaccionEnCurso)
        TransaccionConError = true;
}

// The database name a query gets: "?" dropped, the framework connections by their names.
QString NombreDatabaseQuery(QString nombre)
{
    // The mark is dropped before the name is compared, so "?DatabaseGeneral" is resolved like
    // "DatabaseGeneral" and a lone "?" counts as empty, which means the main connection.
    if (nombre.startsWith(QLatin1Char('?')))
        nombre = nombre.mid(1);
    TXOQDatabase* db = nullptr;
    if (nombre == QLatin1String("DatabaseGeneral"))
        db = TModuloDatos::ConexionDatabase(QStringLiteral("DatabaseGeneral"));
    else if (nombre.isEmpty())
        db = TModuloDatos::ConexionDatabase(QStringLiteral("Database"));
    // Other names, and framework names whose connection is not available, are returned without
    // change.
    if (db == nullptr)
        return nombre;
    // The component's own name comes first; the name held by its connection is used only when that
    // one is empty.
    return db->DatabaseName().isEmpty() ? db->Conexion().DatabaseName() : db->DatabaseName();
}

// The column definition of one field of a query answer copied into a temporary table.
QString DefinicionColumna(const TField* f)
{
    const QString nombre = f->FieldName();
    QString tipo;
    switch (f->DataType()) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
        // A field that reports no size gets 255 characters, since VARCHAR needs a positive length
        // here.
        tipo = QStringLiteral(" VARCHAR(") +
               QString::number(qMax(1, f->Size() > 0 ? f->Size() : 255)) +
               QStringLiteral(") DEFAULT ''");
        break;
    case ftSmallint:
    case ftWord:
        tipo = QStringLiteral(" SMALLINT DEFAULT 0");
        break;
    case ftInteger:
    case ftLargeint:
        tipo = QStringLiteral(" INTEGER DEFAULT 0");
        break;
    case ftAutoInc:
        tipo = QStringLiteral(" INTEGER IDENTITY(1,1)");
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        // 1899-12-30 is day zero of the date type used by OLE and the classic data components, so
        // an unset date matches an empty one there.
        tipo = QStringLiteral(" DATETIME DEFAULT '1899-12-30'");
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        // Exchange rates and factors get 12 decimals instead of 8, because an error in them is
        // multiplied by the amount they are applied to.
        tipo = nombre == QLatin1String("Cambio") || nombre.contains(QLatin1String("Factor"))
                   ? QStringLiteral(" DECIMAL(28,12) DEFAULT 0")
                   : QStringLiteral(" DECIMAL(28,8) DEFAULT 0");
        break;
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
        tipo = QStringLiteral(" TEXT");
        break;
    case ftGraphic:
    case ftBlob:
        tipo = QStringLiteral(" IMAGE");
        break;
    default:
        break;
    }
    // Every definition ends in a comma and a blank; CopiarATablaTemporal cuts those two characters
    // after the last one.
    return nombre + tipo + (f->Required ? QStringLiteral(", ") : QStringLiteral(" NULL, "));
}

} // namespace

// Runs the query as the mode says, or as its text suggests. True means that it ran, even with no
// rows. A missing table is created and the statement tried once more, an expired time limit can be
// lifted by the user, and other errors are shown unless the mode has "Silencio".
bool TModuloDatos::EjecutarQuery(TXOQQuery* Query, const QString& Modo)
{
    Query->Close();
    Query->SetDatabaseName(NombreDatabaseQuery(Query->DatabaseName()));
    QString modo = Modo;
    // An explicit word in the mode wins. Otherwise the text must begin directly with one of these
    // words to be opened: a leading blank or comment makes it an ExecSQL.
    if (!modo.contains(QLatin1String("Open")) && !modo.contains(QLatin1String("ExecSQL"))) {
        const QString texto = Query->SQL().Text().toUpper();
        const bool filas = texto.startsWith(QLatin1String("SELECT")) ||
                           texto.startsWith(QLatin1String("(SELECT")) ||
                           texto.startsWith(QLatin1String("WITH")) ||
                           texto.startsWith(QLatin1String("(WITH"));
        modo += filas ? QStringLiteral(",Open") : QStringLiteral(",ExecSQL");
    }
    // In SQL a comparison with NULL is never true, so "A=NULL" becomes "A IS NULL " to find the
    // empty rows. This is limited to opened queries because in an UPDATE "SET A = NULL" is an
    // assignment and must stay.
    if (EsAbrir(modo)) {
        QString texto = Query->SQL().Text();
        for (const char* nulo : {"=NULL", "= NULL", "='NULL'", "= 'NULL'"})
            texto.replace(QLatin1String(nulo), QStringLiteral(" IS NULL "));
        if (texto != Query->SQL().Text())
            Query->SQL().SetText(texto);
    }
    Query->CommandTimeout = SegundosTimeOut(modo);
    try {
        Ejecutar(Query, modo);
    } catch (const std::exception& e) {
        const QString mensaje = TextoError(e);
        // The question is asked only if a limit was in force. Without one a time-out is handled as
        // an ordinary error, which also keeps the call below from repeating itself endlessly.
        if (EsTiempoAgotado(mensaje) && Query->CommandTimeout > 0) {
            Query->CommandTimeout = 0;
            if (modo.contains(QLatin1String("Silencio")))
                return false;
            QString respuesta;
            MensajeConfirmacion(kPreguntaTiempoAgotado, QStringLiteral("NO"), respuesta);
            // Anything but "SI" abandons the query, and the default answer is "NO".
            if (respuesta != QLatin1String("SI"))
                return false;
            TEsperaDatos espera;
            // Renaming the option hides it from SegundosTimeOut: "Open,TimeOut=30" becomes
            // "Open,SinLimite=30", which reads as 0, no limit. The rest of the mode is kept, so
            // "Temporal" still applies to the repeated run.
            return EjecutarQuery(
                Query, QString(modo).replace(QStringLiteral("TimeOut="), QStringLiteral("SinLimite=")));
        }
        // The order of the tests matters: tables are created only after the error is known to be a
        // missing one. If nothing could be created, the error is reported like the others.
        if (EsErrorTablaInexistente(mensaje) &&
            CreacionTablasSentenciaSQL(Query->SQL().Text(), Query->DatabaseName())) {
            Ejecutar(Query, modo); // a second failure reaches the caller
        } else {
            if (!modo.contains(QLatin1String("Silencio"))) {
                MensajeAviso(kNoEjecutable + mensaje);
                ShowMessage(QStringLiteral("Hay un error en la siguiente Sentencia SQL: ") + kCRLF +
                            Query->SQL().Text());
            }
            // "Silencio" only suppresses the messages; an open transaction is marked as failed in
            // either case.
            MarcarTransaccionConError();
            return false;
        }
    }
    // The copy needs the fields of an opened query, so "Temporal" has no effect on a statement
    // that returns no rows.
    if (EsAbrir(modo) && modo.contains(QLatin1String("Temporal")))
        return CopiarATablaTemporal(Query);
    return true;
}

// Replaces the opened answer with a copy in a table of the general database and leaves the query
// open on that copy. The columns are built from the answer's fields, and the rows come from
// running the same statement again inside an INSERT.
bool TModuloDatos::CopiarATablaTemporal(TXOQQuery* Query)
{
    const QString tabla = NombreTablaTemporal(this, 0);
    if (tabla.isEmpty())
        return false;
    QString definiciones;
    // The fields must be read while the query is still open on the original statement; it is
    // closed below, once the definitions and the text have been saved.
    for (int i = 0; i < Query->FieldCount(); ++i)
        definiciones += DefinicionColumna(Query->Fields(i));
    definiciones.chop(2);
    const QString sentencia = Query->SQL().Text();
    Query->Close();
    // The general database by the name its connection works in (the setting
    // "AliasBaseDatosGeneral" in a running program).
    const QString general = NombreDatabaseQuery(QStringLiteral("DatabaseGeneral"));
    // The table may not exist yet, so the DROP runs silently. It removes a table left under the
    // same name, which would make the CREATE fail.
    EjecutarSentenciaSQL(QStringLiteral("DROP TABLE ") + tabla, QStringLiteral("DatabaseGeneral"),
                         QStringLiteral("Silenciosa"));
    EjecutarSentenciaSQL(QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (") +
                             definiciones + QLatin1Char(')'),
                         QStringLiteral("DatabaseGeneral"));
    // Runs on the main connection, where the tables of the original statement are found; the
    // target is therefore written with its database and owner, as in "general.dbo.table".
    EjecutarSentenciaSQL(QStringLiteral("INSERT INTO ") + general + QStringLiteral(".dbo.") +
                             tabla + QLatin1Char(' ') + sentencia,
                         QStringLiteral("Database"));
    // From here on the query's text is that of the copy. A caller that needs the original
    // statement has to keep it before asking for "Temporal".
    Query->SQL().SetText(QStringLiteral("SELECT * FROM ") + general + QStringLiteral(".dbo.") +
                         tabla);
    try {
        Query->Open();
    } catch (const std::exception& e) {
        MensajeAviso(kNoEjecutable + TextoError(e));
        return false;
    }
    return true;
}

// The overload is chosen by the pointer's declared type, so a TXOQQuery passed as a TADOQuery
// arrives here and is sent on by its real type. Other queries start with a repetition count of 0.
bool TModuloDatos::EjecutarQuery(TADOQuery* Query, const QString& Modo)
{
    if (auto* xoq = qobject_cast<TXOQQuery*>(Query))
        return EjecutarQuery(xoq, Modo);
    return EjecutarQueryADO(Query, Modo, 0);
}

// The counterpart of EjecutarQuery for plain ADO queries. The count limits the repeated runs, and
// a second failure after creating tables ends in false here instead of an exception.
bool TModuloDatos::EjecutarQueryADO(TADOQuery* Query, const QString& Modo, int repeticion)
{
    Query->Close();
    // A connection set by the caller is respected; only a query without one gets the main
    // connection.
    if (Query->Connection() == nullptr) {
        if (TXOQDatabase* db = ConexionDatabase(QStringLiteral("Database")))
            Query->SetConnection(&db->Conexion());
    }
    QString modo = Modo;
    if (!modo.contains(QLatin1String("Open")) && !modo.contains(QLatin1String("ExecSQL"))) {
        // Only the first word up to a blank counts, and only SELECT with or without a parenthesis
        // means rows. A query that begins with WITH needs "Open" in its mode.
        const QString primera =
            ExtraerElemento(0, Query->SQL().Text(), QStringLiteral(" ")).toUpper();
        modo += primera == QLatin1String("SELECT") || primera == QLatin1String("(SELECT")
                    ? QStringLiteral(",Open")
                    : QStringLiteral(",ExecSQL");
    }
    Query->CommandTimeout = SegundosTimeOut(modo);
    // The value is kept as text so that the repetition can replace exactly that piece of the mode.
    const QString tiempo =
        ExtraerEntre(modo + QLatin1Char(','), QStringLiteral("TimeOut="), QStringLiteral(","));
    // Runs the query again without a limit: "TimeOut=30" becomes "TimeOut=0". A mode without the
    // option is repeated as it is.
    auto repetir = [&] {
        // One repetition: the same error again is the answer.
        if (repeticion >= 1)
            return false;
        TEsperaDatos espera;
        return EjecutarQueryADO(
            Query,
            QString(modo).replace(QStringLiteral("TimeOut=") + tiempo, QStringLiteral("TimeOut=0")),
            repeticion + 1);
    };
    try {
        Ejecutar(Query, modo);
        return true;
    } catch (const std::exception& e) {
        const QString mensaje = TextoError(e);
        if (EsErrorTablaInexistente(mensaje)) {
            if (!CreacionTablasSentenciaSQL(Query->SQL().Text(), QString()))
                return false;
            // This second attempt needs its own try, because an exception thrown inside a handler
            // is not caught by the block it belongs to.
            try {
                Ejecutar(Query, modo);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        }
        if (EsTiempoAgotado(mensaje) && modo.contains(QLatin1String("TimeOut="))) {
            if (modo.contains(QLatin1String("Silencio")))
                return false;
            QString respuesta;
            MensajeConfirmacion(kPreguntaTiempoAgotado, QStringLiteral("NO"), respuesta);
            return respuesta == QLatin1String("SI") && repetir();
        }
        // E_FAIL is the unspecified COM error and says nothing about the cause, so the statement
        // is repeated once without asking. This comes before the report below, so no message is
        // shown for it.
        if (mensaje.contains(QLatin1String("E_FAIL")) ||
            mensaje.contains(QLatin1String("Error no especificado")))
            return repetir();
        if (!modo.contains(QLatin1String("Silencio"))) {
            MensajeAviso(kNoEjecutable + mensaje);
            ShowMessage(QStringLiteral("Hay un error en la siguiente Sentencia SQL: ") + kCRLF +
                        Query->SQL().Text());
        }
        MarcarTransaccionConError();
        return false;
    }
}

void TModuloDatos::CrearParametro(TADOQuery* Query, const QString& Nombre, int Direccion,
                                  TFieldType Tipo, int Tamano)
{
    // The platform binds every parameter as input and sizes it by its value.
    TParameter& p = Query->Parameters().AddParameter(Nombre);
    p.DataType = Tipo;
}

// Lists the markers of a text in order, one per line. A marker is a colon followed by $, #, & or
// *, and runs up to the next blank: "A = :$Cod AND B = :#Num" gives "$Cod" and "#Num". With
// "ConValoresPorDefecto" a default in parentheses is kept, as in "$Cod(001)".
QString TModuloDatos::GetParametrosSentenciaSQL(const QString& SentenciaSQL,
                                                const QString& Opciones)
{
    const bool conDefecto = Opciones.contains(QLatin1String("ConValoresPorDefecto"));
    QStringList marcas;
    const QStringList piezas = SentenciaSQL.split(QLatin1Char(':'));
    // Piece 0 is the text before the first colon and cannot be a marker.
    for (int i = 1; i < piezas.size(); ++i) {
        QString pieza = piezas[i];
        if (pieza.isEmpty())
            break;
        // Other colons, such as the one in '10:30', are passed over because the next character is
        // not a prefix. The emptiness test above has to come first, as at(0) needs a character.
        if (!QStringLiteral("$#&*").contains(pieza.at(0)))
            continue;
        // A marker at the end of a line would otherwise run into the next one, since only a blank
        // ends it.
        pieza.replace(kCRLF, QStringLiteral(" "));
        QString marca = ExtraerElemento(0, pieza, QStringLiteral(" "));
        if (!conDefecto)
            marca = ExtraerElemento(0, marca, QStringLiteral("("));
        // A repeated marker gets a suffix, the number of markers already listed minus one, so that
        // names stay distinct: "$A", "#B", "$A" gives "$A", "#B", "$A_1". Each appearance thus
        // takes its own position in the list of values.
        if (marcas.contains(marca))
            marca += QLatin1Char('_') + QString::number(marcas.size() - 1);
        marcas.append(marca);
    }
    return marcas.join(kCRLF);
}

// Rebuilds the query's parameters from its markers. Valores holds one value per marker, separated
// by "|" and in the order of the text, so adding or moving a marker in the SQL means changing the
// values too.
void TModuloDatos::AsignaParametrosQuery(TADOQuery* Query, const QString& Valores)
{
    QString texto = Query->SQL().Text();
    const QString conDefecto =
        GetParametrosSentenciaSQL(texto, QStringLiteral("ConValoresPorDefecto"));
    // Takes the defaults out of the text, so ":$Cod(001)" becomes ":$Cod" and the statement is
    // left with the bare marker.
    for (const QString& marca : conDefecto.split(kCRLF, Qt::SkipEmptyParts))
        if (marca.contains(QLatin1Char('(')))
            texto.replace(marca, ExtraerElemento(0, marca, QStringLiteral("(")));
    if (texto != Query->SQL().Text())
        Query->SQL().SetText(texto);

    // Parameters of an earlier call are dropped first; otherwise they would remain next to the new
    // ones. The markers are then read again from the text without defaults.
    Query->Parameters().Clear();
    const QStringList marcas = GetParametrosSentenciaSQL(texto).split(kCRLF, Qt::SkipEmptyParts);
    for (int i = 0; i < marcas.size(); ++i) {
        const QString& marca = marcas[i];
        // The position counts all markers, including those with "*", which are skipped below but
        // still use up a place: for "$A", "*B", "#C" the value of "#C" is the third.
        const QString valor = ExtraerElemento(i, Valores, QStringLiteral("|"));
        const QChar prefijo = marca.at(0);
        if (prefijo == QLatin1Char('*'))
            continue; // a marker the caller replaces in the text itself
        TParameter& p = Query->Parameters().AddParameter(marca);
        if (prefijo == QLatin1Char('$')) {
            p.DataType = ftString;
            p.Value = valor;
        } else if (prefijo == QLatin1Char('#')) {
            const double numero = TextoANumero(valor);
            // A valid number without a fraction is bound as an integer, so 5 goes as ftInteger and
            // 5.5 as ftFloat. Text that is not a valid number goes as a float with whatever
            // TextoANumero returns.
            const bool entero = EsNumeroValido(valor) && numero == double(qint64(numero));
            p.DataType = entero ? ftInteger : ftFloat;
            p.Value = entero ? QVariant(qint64(numero)) : QVariant(numero);
        } else {
            // Only "&" is left at this point, since GetParametrosSentenciaSQL accepts no more than
            // the four prefixes.
            p.DataType = ftDateTime;
            p.Value = TextoAFechaHora(valor);
        }
    }
}

// Parametros is a table name followed by conditions: "T|Codigo=5|Serie=A" selects from T where
// Codigo equals 5 and Serie equals A. True needs both a successful run and at least one row, so
// false does not tell an error from an empty answer.
bool TModuloDatos::BuscarEnQuery(TXOQQuery* Query, const QString& Parametros,
                                 const QString& Opciones)
{
    Query->Close();
    // The option only switches the property on; without it the query keeps the value it had.
    if (Opciones.contains(QLatin1String("RequestLive")))
        Query->RequestLive = true;
    const QString tabla = ExtraerElemento(0, Parametros, QStringLiteral("|"));
    QString condiciones;
    for (int i = 1;; ++i) {
        const QString condicion = ExtraerElemento(i, Parametros, QStringLiteral("|"));
        // The first empty element ends the list, so conditions after a "||" are not read.
        if (condicion.isEmpty())
            break;
        const int igual = condicion.indexOf(QLatin1Char('='));
        // Cuts at the first "=", so a value may itself contain that sign. An element without one
        // is compared with an empty value, because left(-1) returns the whole text as the column
        // name.
        condiciones += condicion.left(igual) + QStringLiteral(" = ") +
                       EntreComillas(igual < 0 ? QString() : condicion.mid(igual + 1)) +
                       QStringLiteral(" AND ");
    }
    // Removes the five characters of the last " AND ". With no conditions the whole table is
    // selected.
    if (!condiciones.isEmpty())
        condiciones = QStringLiteral(" WHERE ") + condiciones.chopped(5);
    Query->SQL().SetText(
        Opciones.contains(QLatin1String("SinMemos"))
            ? QStringLiteral("SELECT ") +
                  GetClausulaSELECTTabla(tabla, QStringLiteral("SinMemos")) +
                  QStringLiteral("  FROM ") + tabla + QLatin1Char(' ') + condiciones
            : QStringLiteral("SELECT * FROM ") + tabla + QLatin1Char(' ') + condiciones);
    return EjecutarQuery(Query, QString()) && !Query->IsEmpty();
}

// Moves in two steps: it finds the key of the wanted row, then opens the query on that row. The
// first field of the query is taken as the key, so it must be the ordering column. The result is
// empty after a normal move, and otherwise names the end reached or says that the record was not
// found.
QString TModuloDatos::NavegarDataSet(TXOQQuery* Query, const QString& Accion,
                                     const QString& Opciones)
{
    if (Query->FieldCount() == 0)
        return QStringLiteral("Registro_No_Encontrado");
    const QString clave = Query->Fields(0)->FieldName();
    const QString tabla = TablaSentenciaSQL(Query->SQL().Text());
    // Kept to be set again before the query is reopened, so that an updatable query stays
    // updatable after the move.
    const bool actualizable = Query->RequestLive;
    const QString actual = EntreComillas(Query->Fields(0)->AsString());
    const QString base = QStringLiteral("SELECT TOP 1 ") + clave + QStringLiteral(" FROM ") +
                         tabla + QStringLiteral("  WHERE ") + clave;

    QString sentencia;
    // Also decides what happens when nothing is found: with 0 an exact record was wanted and its
    // absence is an error, otherwise the move stops at that end of the table.
    int direccion = 0; // -1 backwards, 1 forwards
    // The forms with "=" carry their own starting key, as in "Anterior=25", and do not use the
    // current row. The plain words further down are compared whole.
    if (Accion.contains(QLatin1String("Anterior")) && Accion.contains(QLatin1Char('='))) {
        sentencia = base + QStringLiteral(" < ") +
                    EntreComillas(ExtraerElemento(1, Accion, QStringLiteral("="))) +
                    QStringLiteral("  ORDER BY 1 DESC");
        direccion = -1;
    } else if (Accion.contains(QLatin1String("Actual")) && Accion.contains(QLatin1Char('='))) {
        sentencia = base + QStringLiteral(" = ") +
                    EntreComillas(ExtraerElemento(1, Accion, QStringLiteral("=")));
    } else if (Accion == QLatin1String("Primero")) {
        sentencia = QStringLiteral("SELECT MIN(") + clave + QStringLiteral(") FROM ") + tabla;
        direccion = -1;
    } else if (Accion == QLatin1String("Ultimo")) {
        sentencia = QStringLiteral("SELECT MAX(") + clave + QStringLiteral(") FROM ") + tabla;
        direccion = 1;
    } else if (Accion == QLatin1String("Siguiente")) {
        // TOP 1 with ascending order gives the nearest higher key.
        sentencia = base + QStringLiteral(" > ") + actual + QStringLiteral("  ORDER BY 1");
        direccion = 1;
    } else if (Accion == QLatin1String("Anterior")) {
        // The descending order is essential: with TOP 1 it gives the nearest lower key, while
        // ascending order would jump to the first record.
        sentencia = base + QStringLiteral(" < ") + actual + QStringLiteral("  ORDER BY 1 DESC");
        direccion = -1;
    } else {
        // Any other action reads the current record again by its key.
        sentencia = base + QStringLiteral(" = ") + actual;
    }

    QString resultado;
    QString encontrada = EjecutarSentenciaSQL(sentencia, QStringLiteral("Database"));
    // On the last record "Siguiente" finds no higher key and comes in here; "Anterior" does the
    // same on the first one.
    if (encontrada.isEmpty() || UltimaSentenciaFallida()) {
        if (direccion == 0) {
            if (!Opciones.contains(QLatin1String("Silenciosa")))
                MensajeInformacion(QStringLiteral("¡El registro no existe!"));
            return QStringLiteral("Registro_No_Encontrado");
        }
        resultado =
            direccion > 0 ? QStringLiteral("Ultimo_Registro") : QStringLiteral("Primer_Registro");
        // Takes the key at that end again, so the query is reopened on an existing row instead of
        // being left without one.
        encontrada = EjecutarSentenciaSQL(
            (direccion > 0 ? QStringLiteral("SELECT MAX(") : QStringLiteral("SELECT MIN(")) +
                clave + QStringLiteral(") FROM ") + tabla,
            QStringLiteral("Database"));
    }
    Query->Close();
    Query->RequestLive = actualizable;
    // The original statement is replaced by one for a single key, so its other conditions and its
    // order are not kept. Later moves go through the whole table.
    Query->SQL().SetText(QStringLiteral("SELECT ") + GetClausulaSELECTTabla(tabla) +
                         QStringLiteral(" FROM ") + tabla + QStringLiteral("  WHERE ") + clave +
                         QStringLiteral(" = ") + EntreComillas(encontrada));
    EjecutarQuery(Query, QString());
    // "Silenciosa" suppresses the message only; the caller still gets the end of the table in the
    // result.
    if (!Opciones.contains(QLatin1String("Silenciosa"))) {
        if (resultado == QLatin1String("Primer_Registro"))
            MensajeInformacion(QStringLiteral("Está Vd. en el primer registro"));
        else if (resultado == QLatin1String("Ultimo_Registro"))
            MensajeInformacion(QStringLiteral("Está Vd. en el último registro"));
    }
    return resultado;
}
