/*
 * Creates databases and tables from text definitions, and translates between those definitions and
 * SQL. CreacionTablaOK is the main path: it obtains a definition from a temporary table's
 * declaration or from the structure text plus the user fields in CAMPOUSR, refuses columns and
 * indexes that SQL could not hold, builds the engine's statements and runs them. EjecutarCreacion
 * runs them for an ordinary table, while CrearTablaEmpresa wraps it for a new EMPRESA to add the
 * first company in the same transaction. GetScriptTabla and GetScriptCfgTablaFromDB create
 * nothing: one turns definition lines into a script, the other describes an existing table as
 * definition lines.
 */
#include "core/data/module/CreacionBaseDatos.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/module/FormatosImpresoPredeterminados.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QGuiApplication>
#include <QHash>

namespace
{

// The program's empty date, the default of date columns (ISO: both engines compare it).
const QString kFechaVaciaISO = QStringLiteral("1899-12-30 00:00:00");

// Picks the scale by the column's name, case sensitive: "Cambio" itself or a name containing
// "Factor" gets 12 decimals, so "FactorCompra" is DECIMAL(28,12) and "Precio" is DECIMAL(28,8).
QString TipoDecimal(const QString& nombreSQL)
{
    return nombreSQL == QLatin1String("Cambio") || nombreSQL.contains(QLatin1String("Factor"))
               ? QStringLiteral("DECIMAL(28,12)")
               : QStringLiteral("DECIMAL(28,8)");
}

bool EsTipoTexto(const QString& t)
{
    return t == QLatin1String("ftString") || t == QLatin1String("ftAnsiString") ||
           t == QLatin1String("ftWideString");
}
// ftAutoInc is left out although ColumnaSQL also makes it an int: the engine numbers that column,
// so ValorPorDefecto must give it no 0.
bool EsTipoEntero(const QString& t)
{
    return t == QLatin1String("ftSmallint") || t == QLatin1String("ftSmallInt") ||
           t == QLatin1String("ftInteger");
}

// The column in the server's words; an empty type for a field type without definition.
TSqlColumnInfo ColumnaSQL(const TColumnaDefinicion& c)
{
    const QString& t = c.TipoCampo;
    QString tipo;
    if (t == QLatin1String("ftString") || t == QLatin1String("ftAnsiString"))
        tipo = QStringLiteral("varchar(%1)").arg(c.Tamano);
    else if (t == QLatin1String("ftWideString"))
        tipo = QStringLiteral("nvarchar(%1)").arg(c.Tamano);
    else if (t == QLatin1String("ftSmallint") || t == QLatin1String("ftSmallInt"))
        tipo = QStringLiteral("smallint");
    else if (t == QLatin1String("ftInteger") || t == QLatin1String("ftAutoInc"))
        tipo = QStringLiteral("int");
    else if (t == QLatin1String("ftFloat") || t == QLatin1String("ftBCD"))
        tipo = TipoDecimal(c.NombreSQL);
    else if (t == QLatin1String("ftDateTime"))
        tipo = QStringLiteral("datetime");
    else if (t == QLatin1String("ftMemo"))
        tipo = QStringLiteral("text");
    else if (t == QLatin1String("ftBlob") || t == QLatin1String("ftGraphic"))
        tipo = QStringLiteral("image");
    TSqlColumnInfo info = TSqlColumnInfo::FromText(c.NombreSQL, tipo);
    // Key columns refuse NULL and all others accept it, so a default only helps an INSERT that
    // omits the column; an explicit NULL is still stored.
    info.nullable = !c.Clave;
    return info;
}

// The default every column gets, so that rows inserted by SQL without the column hold the
// program's empty values (empty text, 0, the empty date).
QString ValorPorDefecto(const TColumnaDefinicion& c)
{
    if (EsTipoTexto(c.TipoCampo) || c.TipoCampo == QLatin1String("ftMemo"))
        return QStringLiteral("''");
    if (EsTipoEntero(c.TipoCampo) || c.TipoCampo == QLatin1String("ftFloat") ||
        c.TipoCampo == QLatin1String("ftBCD"))
        return QStringLiteral("0");
    if (c.TipoCampo == QLatin1String("ftDateTime"))
        return '\'' + kFechaVaciaISO + '\'';
    // Binary, graphic and autonumber columns end here; AgregarValoresPorDefecto reads the empty
    // text as "no default" and leaves their definition unchanged.
    return {};
}

// Splits the body of "CREATE TABLE x (a, b, CONSTRAINT k PRIMARY KEY (a, b))" into its
// top-level elements.
QStringList ElementosCuerpo(const QString& cuerpo)
{
    // Only a comma outside quotes and parentheses separates elements: "a DECIMAL(28,8), b int"
    // gives two, because the comma in (28,8) is met at level 1.
    QStringList elementos;
    int nivel = 0;
    bool comillas = false;
    QString actual;
    for (const QChar ch : cuerpo) {
        // A doubled quote inside a text switches the flag twice, so the text is still open after
        // it.
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
            comillas = !comillas;
        if (!comillas && ch == QLatin1Char('('))
            ++nivel;
        if (!comillas && ch == QLatin1Char(')'))
            --nivel;
        if (!comillas && nivel == 0 && ch == QLatin1Char(',')) {
            elementos << actual.trimmed();
            actual.clear();
            continue;
        }
        actual += ch;
    }
    // The last element has no comma after it and is added here; an empty body gives an empty list.
    if (!actual.trimmed().isEmpty())
        elementos << actual.trimmed();
    return elementos;
}

// Adds "DEFAULT v" to the column definitions of an engine's CREATE TABLE statement.
QString AgregarValoresPorDefecto(const QString& sentencia, const QHash<QString, QString>& defectos)
{
    // The body is what stands between the first opening and the last closing parenthesis; a
    // statement without such a pair comes back untouched.
    const int abre = sentencia.indexOf(QLatin1Char('('));
    const int cierra = sentencia.lastIndexOf(QLatin1Char(')'));
    if (abre < 0 || cierra < abre)
        return sentencia;
    QStringList elementos = ElementosCuerpo(sentencia.mid(abre + 1, cierra - abre - 1));
    for (QString& e : elementos) {
        // The first word of an element, without its double quotes, is taken as the column name.
        // With codigo mapped to 0, the element "Codigo" int NOT NULL becomes "Codigo" int NOT NULL
        // DEFAULT 0. An element such as CONSTRAINT is looked up too, but normally matches no
        // column and stays as it is. The look-up is in lower case because SentenciasCreacionTabla
        // stores its keys that way.
        QString nombre = e.section(QLatin1Char(' '), 0, 0);
        nombre.remove(QLatin1Char('"'));
        const QString defecto = defectos.value(nombre.toLower());
        if (!defecto.isEmpty())
            e += QStringLiteral(" DEFAULT ") + defecto;
    }
    return sentencia.left(abre + 1) + elementos.join(QStringLiteral(", ")) + sentencia.mid(cierra);
}

// The primary key comes from the key columns; other indexes are named TABLE_<name>.
QString NombreIndiceSQL(const QString& tabla, const QString& indice)
{
    return NombreIndiceReal(tabla, NormalizarNombreCampoSQL(indice));
}

QString ColumnasSinDefinicion(const TDefinicionTabla& definicion)
{
    // Gathers all the offending columns with their types, so that one message names them together;
    // an empty result lets the creation go on.
    QStringList sin;
    for (const TColumnaDefinicion& c : definicion.Columnas)
        if (!TipoCampoTieneDefinicionSQL(c.TipoCampo))
            sin << c.Nombre + " (" + c.TipoCampo + ")";
    return sin.join(QStringLiteral(", "));
}

// Index fields that are no column of the table. SQLite would index a quoted unknown name as a
// constant text instead of failing, so the creation checks them on both engines.
QString CamposIndiceSinColumna(const TDefinicionTabla& definicion)
{
    QStringList sin;
    for (const TIndiceDefinicion& i : definicion.Indices)
        for (const QString& campo : i.Campos)
            if (!definicion.Columna(campo))
                sin << campo;
    return sin.join(QStringLiteral(", "));
}

// The structure text of the definition files: the standard ones of the folder, or the
// "main;special" files named by the caller.
QString TextoEstructuras(const QString& archivos, const QString& carpeta)
{
    // Without named files the standard ones are read, from the given folder or else from the
    // general database's path. With them, "a;b" gives a as the main file and b as the special one,
    // and a text without a semicolon leaves the special one empty.
    if (archivos.isEmpty()) {
        const QString c = carpeta.isEmpty() ? ConfiguracionInicio().PathBaseDatosGeneral : carpeta;
        return GetArchivoCfgEstandar(c);
    }
    return GetArchivoCfg(archivos.section(QLatin1Char(';'), 0, 0),
                         archivos.section(QLatin1Char(';'), 1, 1), {});
}

// User fields of a table from CAMPOUSR, in row order. A general database without CAMPOUSR
// simply has none.
QList<TCampoUsuario> CamposUsuario(TSqlConnection& general, const QString& tabla)
{
    QList<TCampoUsuario> campos;
    if (!general.Catalogue().TableExists(QStringLiteral("CAMPOUSR")))
        return campos;
    const TSqlResult r = general.Execute(
        QStringLiteral("SELECT NombreTabla, OrdenCampo, NombreCampo, TipoCampo, LongitudCampo "
                       "FROM CAMPOUSR WHERE NombreTabla = ? ORDER BY OrdenCampo, NombreCampo"),
        {tabla});
    // A failed read warns the user but does not stop the creation: the empty list makes the table
    // come out with its standard columns only.
    if (!r.ok) {
        MensajeAviso("Se ha producido un error al incorporar los Campos de Usuario en la tabla: " + tabla +
              ". " + "Motivo: " + r.error);
        return campos;
    }
    for (const auto& fila : r.rows) {
        TCampoUsuario c;
        c.NombreTabla = fila.value(0).toString();
        c.OrdenCampo = fila.value(1).toInt();
        c.NombreCampo = fila.value(2).toString();
        c.TipoCampo = fila.value(3).toString();
        c.LongitudCampo = fila.value(4).toString();
        campos << c;
    }
    return campos;
}

// HechaPorOtra counts as success for CreacionTablaOK, which only gives up on Fallida, but it tells
// CrearTablaEmpresa not to write the first company.
enum class TCreacion { Hecha, HechaPorOtra, Fallida };

// Runs the statements of one creation in a transaction of its own (or, inside a transaction
// the caller keeps open, undoes the table by hand): a failure leaves nothing behind. Another
// workstation may make the same table at the same moment (both found it missing): the CREATE
// TABLE that comes second fails, and the table it wanted is there, made from the same
// definition.
TCreacion EjecutarCreacion(TSqlConnection& conexion, const QStringList& sentencias,
                           const QString& nombreFisico, const TDefinicionTabla& definicion)
{
    // False both inside a caller's transaction and when BeginTransaction fails; in either case
    // nothing here commits or rolls back, and a half-made table is removed with DROP TABLE.
    const bool propia = !conexion.InTransaction() && conexion.BeginTransaction();
    bool tablaCreada = false;
    // The first statement is the CREATE TABLE and the rest are its indexes. A failure at 0
    // therefore means there is no table to undo, and a later one means the table already exists.
    // They run through ExecuteNative because the catalogue has already written them in the
    // engine's own dialect.
    for (int i = 0; i < sentencias.size(); ++i) {
        const TSqlResult r = conexion.ExecuteNative(sentencias[i]);
        if (r.ok) {
            tablaCreada = true;
            continue;
        }
        if (i == 0) {
            // The rollback comes before the catalogue is asked: after a failed statement
            // PostgreSQL refuses any further query in that transaction until it ends.
            if (propia)
                conexion.Rollback();
            if (conexion.Catalogue().TableExists(nombreFisico))
                return TCreacion::HechaPorOtra;
            MensajeAviso("¡No es posible crear la tabla SQL (Paso 1)!. Motivo: " + r.error);
            TMensajeria::Instance().Mostrar(QStringLiteral("I"), sentencias[i]);
            return TCreacion::Fallida;
        }
        MensajeAviso("No es posible crear el índice en SQL. Mensaje: " + r.error);
        // Rolling back removes the table and the indexes made so far. In a caller's transaction
        // that would also undo the caller's work, so just the table is dropped, and its indexes go
        // with it.
        if (propia)
            conexion.Rollback();
        else if (tablaCreada)
            conexion.Execute("DROP TABLE " + nombreFisico);
        return TCreacion::Fallida;
    }
    if (propia && !conexion.Commit()) {
        // The reason is copied before the rollback, so the message tells why the commit failed
        // whatever the rollback leaves in LastError.
        const QString error = conexion.LastError();
        conexion.Rollback();
        // A clash with another workstation may show only at the commit, so the same question as
        // after a failed CREATE TABLE is asked again.
        if (conexion.Catalogue().TableExists(nombreFisico))
            return TCreacion::HechaPorOtra;
        MensajeAviso("¡No es posible crear la tabla SQL (Paso 1)!. Motivo: " + error);
        return TCreacion::Fallida;
    }
    QStringList nombres;
    for (const TColumnaDefinicion& c : definicion.Columnas)
        nombres << c.NombreSQL;
    conexion.RememberSpellings(nombres);
    return TCreacion::Hecha;
}

// A new EMPRESA table with its first company: the company's database is made first (a file or
// schema cannot join the transaction), then the table, the company's row and the company's
// initial data are written together. An EMPRESA another workstation made meanwhile came with
// its first company.
TCreacion CrearTablaEmpresa(TSqlConnection& conexion, const QStringList& sentencias,
                       const QString& nombreFisico, const TDefinicionTabla& definicion,
                       const TOpcionesCreacionTabla& opciones)
{
    const QString fallo = QStringLiteral("¡ Imposible crear el registro de la empresa 1 !");
    // The callback is optional: without it no database is made and, further down, no print formats
    // are installed. If it fails, the creation ends before any table exists.
    if (opciones.CrearBDEmpresa && !opciones.CrearBDEmpresa(1)) {
        MensajeError(fallo);
        return TCreacion::Fallida;
    }
    // The transaction is opened here and not left to EjecutarCreacion, which then finds one open
    // and does not commit. Otherwise the table would be saved before its company row, and a
    // failure in between would leave an EMPRESA without companies.
    const bool propia = !conexion.InTransaction();
    if (propia && !conexion.BeginTransaction()) {
        MensajeError(fallo + QStringLiteral(" Motivo: ") + conexion.LastError());
        return TCreacion::Fallida;
    }
    const TCreacion tabla = EjecutarCreacion(conexion, sentencias, nombreFisico, definicion);
    // HechaPorOtra also leaves here, before the INSERT, because company 1 is already in the other
    // workstation's table.
    if (tabla != TCreacion::Hecha) {
        if (propia)
            conexion.Rollback();
        return tabla;
    }
    const TSqlResult r = conexion.Execute("INSERT INTO " + nombreFisico +
                                              " (Codigo, Nombre, Abreviatura) VALUES (?, ?, ?)",
                                          {1, QStringLiteral("EMPRESA 1"), QStringLiteral("EMP1")});
    // Starts with the reason of the INSERT, if it failed, and is then handed to the initial data
    // callback and overwritten by a failed commit, so the final message carries the step that
    // stopped the work.
    QString motivo = r.error;
    // The initial data are tried only after the row has been written; a missing callback counts as
    // success.
    bool ok = r.ok && (!opciones.DatosInicialesEmpresa || opciones.DatosInicialesEmpresa(1, motivo));
    // Inside a caller's transaction nothing is committed here, and the company stands or falls
    // with the caller's own commit.
    if (ok && propia && !conexion.Commit()) {
        ok = false;
        motivo = conexion.LastError();
    }
    if (ok) {
        // The shipped print formats come after: a company whose formats cannot be installed is
        // still usable (the user is told), and its formats can be added later.
        if (opciones.CrearBDEmpresa)
            InstalarFormatosImpresoEmpresaNueva(conexion, 1, opciones.CarpetaDefiniciones);
        return TCreacion::Hecha;
    }
    if (propia)
        conexion.Rollback();
    MensajeError(fallo + QStringLiteral(" Motivo: ") + motivo);
    return TCreacion::Fallida;
}

} // namespace

// --- Databases ---------------------------------------------------------------------------------

bool CreacionBaseDatosOK(const QString& NombreBD, TSqlConnection& conexion)
{
    if (conexion.CreateDatabase(NombreBD))
        return true;
    MensajeError("¡Imposible crear la base de datos " + NombreBD + "!. Motivo:" + conexion.LastError());
    return false;
}

// --- Engine-neutral description -----------------------------------------------------------------

TSqlTableDefinition DefinicionSQLDeTabla(const TDefinicionTabla& definicion,
                                         const QString& nombreFisico)
{
    TSqlTableDefinition t;
    t.name = nombreFisico;
    for (const TColumnaDefinicion& c : definicion.Columnas)
        t.columns << ColumnaSQL(c);
    t.primaryKey = definicion.ClavePrimaria();
    t.fillFactor = definicion.FactorRelleno;
    // Index names are built from the table's original name, not from the physical one that may
    // carry a database or owner before it.
    const QString tabla = NombreTablaOriginal(nombreFisico);
    for (const TIndiceDefinicion& i : definicion.Indices) {
        // The primary index is already described by primaryKey; adding it here as well would
        // create a second index over the same columns.
        if (i.EsPrimario())
            continue;
        TSqlIndexInfo indice;
        indice.name = NombreIndiceSQL(tabla, i.Nombre);
        for (const QString& campo : i.Campos)
            indice.fields << NormalizarNombreCampoSQL(campo);
        // A unique index that ignores zeros. For the fields A and B the join gives "A <> 0 AND B"
        // and the ending completes "A <> 0 AND B <> 0"; for A alone it is "A <> 0". Rows with 0 in
        // any of the fields fall outside the index and may repeat.
        if (i.UnicoSinCero) {
            indice.unique = true;
            indice.condition = indice.fields.join(QStringLiteral(" <> 0 AND ")) + QStringLiteral(" <> 0");
        }
        t.indexes << indice;
    }
    return t;
}

// Lets the connection's catalogue write the statements for its engine and then adds the column
// defaults to the text of the first one. That one has to be the CREATE TABLE, an order
// EjecutarCreacion depends on too.
QStringList SentenciasCreacionTabla(const TDefinicionTabla& definicion, const QString& nombreFisico,
                                    TSqlConnection& conexion)
{
    QStringList sentencias =
        conexion.Catalogue().CreateTableStatements(DefinicionSQLDeTabla(definicion, nombreFisico));
    QHash<QString, QString> defectos;
    for (const TColumnaDefinicion& c : definicion.Columnas)
        defectos.insert(c.NombreSQL.toLower(), ValorPorDefecto(c));
    if (!sentencias.isEmpty())
        sentencias[0] = AgregarValoresPorDefecto(sentencias[0], defectos);
    return sentencias;
}

// --- Tables -------------------------------------------------------------------------------------

QString NombreFisicoTablaTemporal(TSqlConnection& General, int Instancia, const TOpcionesCreacionTabla& opciones)
{
    // Null and empty differ here: a null user or MAC means "not given" and is replaced by the
    // active one, while an empty but non-null text is used as it is.
    const QString usuario = opciones.Usuario.isNull() ? CodigoUsuarioActivo : opciones.Usuario;
    const QString mac = opciones.MAC.isNull() ? GetMACAddress(QStringLiteral("SinSeparadores")) : opciones.MAC;
    const QString fisico = NombreTablaReal(NombreTablaTemporal(General, opciones.Propietario, Instancia, usuario, mac));
    // NombreTablaReal may add a qualifier even to an empty name, so a missing temporary name is
    // recognised by comparing with what an empty name yields. It is returned as empty text, on
    // which CreacionTablaOK gives up.
    return fisico == NombreTablaReal(QString()) ? QString() : fisico;
}

// Tabla goes in as the wanted name and comes out as the physical one, but changes only on success.
// For a temporary table the name given is not used: the physical name comes from the declaration's
// instance, the owner, the user and the MAC. An ordinary table that already exists gives false
// without any message, so false does not always mean that an error was shown.
bool CreacionTablaOK(QString& Tabla, TSqlConnection& conexion, const QString& ArchivoDATABASETXT,
                     int CodEmpresa, const TOpcionesCreacionTabla& opciones)
{
    Q_UNUSED(CodEmpresa); // the caller has already chosen the company's connection
    // User fields and temporary names are looked up in the general database, which may be on
    // another connection than the one that receives the table; without one given, the same
    // connection serves for both.
    TSqlConnection& general = opciones.ConexionGeneral ? *opciones.ConexionGeneral : conexion;
    const bool declaracion = EsDeclaracionTablaTemporal(ArchivoDATABASETXT);
    QString nombre = Tabla.startsWith(QLatin1Char('?')) ? Tabla.mid(1) : Tabla;
    TDefinicionTabla definicion;
    QString nombreFisico;
    if (declaracion) {
        const TDeclaracionTablaTemporal d = LeerDeclaracionTablaTemporal(ArchivoDATABASETXT);
        nombreFisico = NombreFisicoTablaTemporal(general, d.Instancia, opciones);
        if (nombreFisico.isEmpty())
            return false;
        definicion = d.Definicion;
    } else {
        const QString texto = TextoEstructuras(ArchivoDATABASETXT, opciones.CarpetaDefiniciones);
        if (QStringView(texto).trimmed().isEmpty()) {
            MensajeError(QStringLiteral(
                "¡ Imposible abrir el fichero de estructuras de la Base de Datos !"));
            return false;
        }
        // A name with two or more dots, such as "BD.dbo.CLIENTE", is already complete and is used
        // as it stands; "CLIENTE" or "dbo.CLIENTE" goes through NombreTablaReal.
        nombreFisico = nombre.count(QLatin1Char('.')) >= 2 ? nombre : NombreTablaReal(nombre);
        if (conexion.Catalogue().TableExists(nombreFisico))
            return false;
        const QString original = NombreTablaOriginal(nombre);
        // CAMPOUSR is where the user fields are read from, so its own definition is read without
        // asking for any.
        const QList<TCampoUsuario> campos =
            original.compare(QLatin1String("CAMPOUSR"), Qt::CaseInsensitive) == 0
                ? QList<TCampoUsuario>()
                : CamposUsuario(general, original);
        definicion = LeerDefinicionTabla(original, texto, campos);
    }
    if (!definicion.Existe())
        return false;

    TEsperaDatos espera;
    // An ordinary table that exists has already ended the call above, so only a temporary one gets
    // here, and it is replaced by an empty table with the declared structure.
    if (declaracion && conexion.Catalogue().TableExists(nombreFisico))
        conexion.Execute("DROP TABLE " + nombreFisico);
    const QString sinDefinicion = ColumnasSinDefinicion(definicion);
    if (!sinDefinicion.isEmpty()) {
        MensajeAviso("¡No es posible crear la tabla SQL (Paso 1)!. Motivo: " +
              QStringLiteral("campos sin tipo SQL: ") + sinDefinicion);
        return false;
    }
    const QString sinColumna = CamposIndiceSinColumna(definicion);
    if (!sinColumna.isEmpty()) {
        MensajeAviso("No es posible crear el índice en SQL. Mensaje: " +
              QStringLiteral("campos que no son columnas de la tabla: ") + sinColumna);
        return false;
    }
    const QStringList sentencias = SentenciasCreacionTabla(definicion, nombreFisico, conexion);
    // The original name is compared, so a qualified EMPRESA is recognised too. Temporary tables
    // never take this road, and SinPrimeraEmpresa lets a caller create the table without its first
    // row.
    const bool primeraEmpresa =
        !declaracion && !opciones.SinPrimeraEmpresa &&
        NombreTablaOriginal(nombreFisico).compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0;
    const TCreacion creacion = primeraEmpresa
                                   ? CrearTablaEmpresa(conexion, sentencias, nombreFisico, definicion, opciones)
                                   : EjecutarCreacion(conexion, sentencias, nombreFisico, definicion);
    if (creacion == TCreacion::Fallida)
        return false;
    Tabla = nombreFisico;
    return true;
}

bool CreacionTablaSQLOk(const QString& NombreTabla, const QString& NombreDataBase,
                        const QString& ArchivoCfg, TSqlConnection& conexion,
                        const TOpcionesCreacionTabla& opciones)
{
    QString tabla = NombreTablaOriginal(NombreTabla);
    // A table for another database than the connection's gets a three-part name: "CLIENTE" for
    // "BD2" becomes "BD2.dbo.CLIENTE", whose two dots make CreacionTablaOK use it unchanged. The
    // comparison ignores case, so the connection's own database adds no qualifier.
    if (!NombreDataBase.isEmpty() &&
        NombreDataBase.compare(conexion.DatabaseName(), Qt::CaseInsensitive) != 0)
        tabla = NombreDataBase + QStringLiteral(".dbo.") + tabla;
    return CreacionTablaOK(tabla, conexion, ArchivoCfg, CodigoEmpresaActiva, opciones);
}

// --- SQL texts ----------------------------------------------------------------------------------

QString GetSQLColumnDefinition(const QString& lineaEstructura, const QString& literalFechaVacia)
{
    if (TipoDeLineaCfg(lineaEstructura) != QLatin1String("C"))
        return {};
    // The parts used are 3 (name), 4 (type) and 5 (size). "CLIENTE/C/2/Nombre/ftString/40/" gives
    // "Nombre VARCHAR(40) DEFAULT ''", when normalising leaves the name as it is. A missing part
    // reads as empty text instead of failing.
    const QStringList e = lineaEstructura.split(QLatin1Char('/'));
    const QString n = NormalizarNombreCampoSQL(e.value(3).trimmed());
    const QString t = e.value(4).trimmed();
    const QString s = e.value(5).trimmed();
    if (t == QLatin1String("ftString") || t == QLatin1String("ftAnsiString"))
        return n + " VARCHAR(" + s + ") DEFAULT ''";
    if (t == QLatin1String("ftWideString"))
        return n + " NVARCHAR(" + s + ") DEFAULT ''";
    if (t == QLatin1String("ftSmallint") || t == QLatin1String("ftSmallInt"))
        return n + " SMALLINT DEFAULT 0";
    if (t == QLatin1String("ftInteger"))
        return n + " INTEGER DEFAULT 0";
    if (t == QLatin1String("ftFloat") || t == QLatin1String("ftBCD"))
        return n + " " + TipoDecimal(n) + " DEFAULT 0";
    if (t == QLatin1String("ftDateTime")) {
        // The script takes the empty date in the form the caller or the start-up configuration
        // gives, not the ISO constant that ValorPorDefecto uses for tables created directly.
        const QString fecha = literalFechaVacia.isEmpty() ? ConfiguracionInicio().LiteralFechaVacia
                                                          : literalFechaVacia;
        return n + " DATETIME DEFAULT '" + fecha + "'";
    }
    if (t == QLatin1String("ftAutoInc"))
        return n + " INTEGER IDENTITY(1,1)";
    // Size 0 means a blob without a set length and becomes IMAGE; any other size is copied in
    // upper case, so "max" gives VARBINARY(MAX).
    if (t == QLatin1String("ftBlob"))
        return s == QLatin1String("0") ? n + " IMAGE " : n + " VARBINARY(" + s.toUpper() + ") ";
    if (t == QLatin1String("ftMemo"))
        return n + " TEXT DEFAULT ''";
    if (t == QLatin1String("ftGraphic"))
        return n + " IMAGE ";
    return {};
}

QString GetScriptTabla(const QStringList& EstructuraTabla, const QString& Opciones)
{
    // The table's name is read from the first line only, so all the lines passed must belong to
    // one table; a first line without a name gives an empty script.
    const QString tabla =
        EstructuraTabla.isEmpty() ? QString() : TablaDeLineaCfg(EstructuraTabla.first());
    if (tabla.isEmpty())
        return {};
    QString script;
    // The options are searched as parts of the text. "Tablas" contains "Tabla" and so turns this
    // section on too, and it also puts "; " before each index further down.
    if (Opciones.contains(QLatin1String("Tabla"))) {
        QString columnas, claves;
        for (const QString& linea : EstructuraTabla) {
            if (TipoDeLineaCfg(linea) != QLatin1String("C"))
                continue;
            // Part 6 holds "*" for a key column. Such a column is written without NULL and its
            // cleaned name is collected for the primary key constraint.
            const bool clave =
                linea.section(QLatin1Char('/'), 6, 6).trimmed() == QLatin1String("*");
            columnas += GetSQLColumnDefinition(linea) + (clave ? ", " : " NULL, ");
            QString limpio;
            if (clave) {
                NombreIdentificadorValido(linea.section(QLatin1Char('/'), 3, 3).trimmed(), limpio);
                claves += limpio + ", ";
            }
        }
        if (columnas.isEmpty())
            return {};
        script = claves.isEmpty() ? "CREATE TABLE dbo." + tabla + " (" + columnas + ")"
                                  : "CREATE TABLE dbo." + tabla + " (" + columnas + "CONSTRAINT " +
                                        tabla + "_Clave1 PRIMARY KEY (" + claves + "))";
        // Each column and key name was added with ", " after it, and this removes the one left
        // before a closing parenthesis: "PRIMARY KEY (Codigo, ))" becomes "PRIMARY KEY (Codigo))".
        script.replace(QLatin1String(", )"), QLatin1String(")"));
    }
    if (Opciones.contains(QLatin1String("Indices"))) {
        for (const QString& linea : EstructuraTabla) {
            const QStringList e = linea.split(QLatin1Char('/'));
            // The primary index is skipped because the key is written as a constraint of the
            // CREATE TABLE.
            if (TipoDeLineaCfg(linea) != QLatin1String("I") ||
                e.value(3) == QLatin1String("<Primary>"))
                continue;
            QString indice;
            NombreIdentificadorValido(e.value(3).trimmed(), indice);
            if (Opciones.contains(QLatin1String("Tablas")))
                script += QStringLiteral("; ");
            // The definition separates index fields with semicolons and SQL with commas:
            // "CLIENTE/I/2/Nombre/Nombre;Codigo" gives an index CLIENTE_Nombre over
            // (Nombre,Codigo).
            script += "CREATE INDEX " + tabla + "_" + indice + "  ON " + tabla + " (" +
                      QString(e.value(4)).replace(QLatin1Char(';'), QLatin1Char(',')) + ") ";
        }
    }
    return script;
}

QString GetScriptCfgTablaFromDB(const QString& NombreTabla, TSqlConnection& conexion)
{
    const QString tabla = NombreTablaOriginal(NombreTabla);
    TSqlCatalogue& catalogo = conexion.Catalogue();
    const QVector<TSqlIndexInfo> indices = catalogo.Indexes(NombreTabla);
    // The number of fields in the primary key, 0 when the table has none; it decides below which
    // columns get the "*".
    int claves = 0;
    for (const TSqlIndexInfo& i : indices)
        if (i.primary)
            claves = int(i.fields.size());
    QStringList lineas;
    int n = 0;
    for (const TSqlColumnInfo& c : catalogo.Columns(NombreTabla)) {
        // A type that none of the branches names keeps the catalogue's own word and size in the
        // line.
        QString tipo = c.type;
        QString tamano = QString::number(c.size);
        if (c.type == QLatin1String("int"))
            tipo = QStringLiteral("ftInteger"), tamano = QStringLiteral("0");
        else if (c.type == QLatin1String("smallint"))
            tipo = QStringLiteral("ftSmallint"), tamano = QStringLiteral("0");
        else if (c.type == QLatin1String("decimal"))
            tipo = QStringLiteral("ftFloat"), tamano = QStringLiteral("0");
        else if (c.type == QLatin1String("text"))
            tipo = QStringLiteral("ftMemo"), tamano = QStringLiteral("10");
        else if (c.type == QLatin1String("varchar"))
            tipo = QStringLiteral("ftString"), tamano = c.size > 0 ? tamano : QStringLiteral("2");
        else if (c.type == QLatin1String("nvarchar"))
            tipo = QStringLiteral("ftWideString"),
            tamano = c.size > 0 ? tamano : QStringLiteral("2");
        else if (c.type == QLatin1String("datetime"))
            tipo = QStringLiteral("ftDateTime"), tamano = QStringLiteral("0");
        ++n;
        // The key mark goes by position: with a key of two fields, columns 1 and 2 get "*". This
        // relies on the key columns standing first in the table.
        lineas << tabla + "/C/" + QString::number(n) + "/" + c.name + "/" + tipo + "/" + tamano +
                      "/" + (n <= claves ? QStringLiteral("*") : QString());
    }
    n = 0;
    for (const TSqlIndexInfo& i : indices) {
        ++n;
        // Takes what follows the first underscore, undoing the TABLE_<name> form: "CLIENTE_Nombre"
        // gives "Nombre".
        const QString sufijo = i.name.section(QLatin1Char('_'), 1);
        lineas << tabla + "/I/" + QString::number(n) + "/" +
                      (i.primary ? QStringLiteral("<Primary>") : sufijo) + "/" + i.fields.join(';');
    }
    // Every line ends with a line break, the last one included; a table without columns or indexes
    // gives an empty text.
    return lineas.isEmpty() ? QString() : lineas.join(kCRLF) + kCRLF;
}
