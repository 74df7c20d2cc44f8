#pragma once
// The table definition files of the installation ("DATABASE.TXT", its special file
// "DATABASE.ESP" and its complementary file "DATABASE.VRT") and the structure lines they hold.
//
// Definition text: lines, each belonging to the table named by its text before the first "/".
// Only the first run of consecutive lines of a table counts. Kinds of line, by the second
// "/"-separated element:
//   TABLA/C/n/Campo/ftTipo/tamaño/*   a column ("*": part of the primary key)
//   TABLA/I/n/Nombre/Campo1;Campo2    an index ("<Primary>" names the primary key)
//   TABLA/I/n/Nombre/Campos/UnicoSinCero   a unique index over the rows whose fields are not 0
//   TABLA/SQL/sentencia               a statement to run for the table
//   TABLA/OPC/fillfactor/n            a storage option (the only one: the percent 10-100 of
//                                     each page filled with new rows, for engines that have it)
// A line that holds "|" is the table's header line; the text after "|" is the table's date.
//
// The operations keep the names the framework form gives them; they read files and texts only:
// the user fields of CAMPOUSR come in as rows read by the caller.

#include <QList>
#include <QString>
#include <QStringList>

// One row of CAMPOUSR (user fields of the general database).
struct TCampoUsuario {
    QString NombreTabla;
    int OrdenCampo = 0;
    QString NombreCampo;
    QString TipoCampo; // "Alfanumerico", "Numerico", "Entero", "Fecha", "Texto"
    QString LongitudCampo;
};

struct TColumnaDefinicion {
    QString Numero;    // informative
    QString Nombre;    // as written in the definition
    QString NombreSQL; // NormalizarNombreCampoSQL(Nombre): the column's name in the database
    QString TipoCampo; // "ftString", "ftInteger", ...
    QString Tamano;    // characters of texts and binaries, "0" otherwise
    bool Clave = false;
};

struct TIndiceDefinicion {
    QString Nombre;     // "<Primary>" for the primary key
    QStringList Campos; // key fields in key order, as written
    bool UnicoSinCero = false; // "UnicoSinCero": unique among the rows whose fields are not 0
    bool EsPrimario() const { return Nombre == QLatin1String("<Primary>"); }
};

struct TDefinicionTabla {
    QString Nombre; // empty for a temporary-table declaration
    QList<TColumnaDefinicion> Columnas;
    QList<TIndiceDefinicion> Indices;
    QStringList SentenciasSQL;
    int FactorRelleno = 0; // "fillfactor" option; 0 when not given

    bool Existe() const { return !Columnas.isEmpty(); }
    // Normalised names of the key columns ("*"), in column order; empty: no primary key.
    QStringList ClavePrimaria() const;
    const TColumnaDefinicion* Columna(const QString& nombre) const;
};

// A temporary-table declaration: "Tabla Temporal [n]" followed by structure lines whose table
// name is empty.
struct TDeclaracionTablaTemporal {
    int Instancia = 0;
    TDefinicionTabla Definicion;
};

// --- Structure lines -------------------------------------------------------------------------

// The table a line belongs to: its text before the first "/" (and before a "|" of a header).
QString TablaDeLineaCfg(const QString& linea);
// "C", "I", "SQL" or whatever else stands in the second "/"-separated element.
QString TipoDeLineaCfg(const QString& linea);
bool EsLineaCabeceraCfg(const QString& linea);
// Lines of a definition text: CR LF separated; a bare LF (a file edited on Linux) is accepted.
QStringList LineasArchivoCfg(const QString& texto);

// Column name as the database knows it: every "ñ" becomes "_" ("Año" -> "A_o"); a name without
// "ñ" loses every "-" ("Cod-Art" -> "CodArt").
QString NormalizarNombreCampoSQL(const QString& nombre);
// Whether the creation has a column definition for a field type name.
bool TipoCampoTieneDefinicionSQL(const QString& tipoCampo);
// Field type name of a CAMPOUSR type; empty for a type that gives no column.
QString TipoCampoDeTipoUsuario(const QString& tipoCampoUsuario);
// The column line of a user field: table/C/(OrdenCampo + 1000)/field/type/length/.
QString LineaCampoUsuario(const QString& nombreTabla, const TCampoUsuario& campo);

// --- Assembling the definition text -----------------------------------------------------------

// The assembled definition text: the special file first (its tables replace the standard ones),
// then the main file followed by the tables files of the areas beside it, then each
// complementary file (comma list) merged by its sections.
// A main file that cannot be read gives the warning "No está disponible el archivo " + name.
QString GetArchivoCfg(const QString& NombreArchivoCfg, const QString& NombreArchivoCfgEspecial,
                      const QString& NombresArchivosCfgComplementarios);
// The tables files of the areas that go with a main definition file: each area declares its own
// tables beside its code, and the build copies them into the folder "areas" beside the main
// file as "<area>.TXT"; they are read after the main file, in name order.
QStringList ArchivosTablasAreas(const QString& NombreArchivoCfg);
// The standard assembled text of a definition folder: DATABASE.TXT (with the areas' tables
// files), .ESP and .VRT.
QString GetArchivoCfgEstandar(const QString& carpeta);
// Merges a complementary file's text K into the definition text C.
QString FusionarArchivoCfgComplementario(const QString& C, const QString& K);

// --- Questions on a definition text -----------------------------------------------------------

// The description of a table, as its first header line gives it ("CLIENTE/Clientes|fecha":
// "Clientes"); empty when the table has none or is not there.
QString DescripcionTablaArchivoCfg(const QString& NombreTabla, const QString& strArchivoCfg);
// Table names of the header lines, sorted and each once (without regard to case); with
// "IncluirFecha" each followed by "|" and the date of its first header line.
QStringList GetTablasArchivoCfg(const QString& strArchivoCfg, const QString& Opciones = {});
// Table names of the standard text of a folder; the option text "ExcluirTablasBDGeneral" drops
// the general database's tables, "IncluirSoloTablasBDGeneral" keeps only them.
QStringList GetTablasFromArchivoCfg(const QString& carpeta, const QString& Opciones = {});
// Script of one table: lines ended by CR LF, in the order columns, user fields, indexes,
// statements, storage options; Opciones picks parts (",Campos,", ",CamposUsuario,",
// ",Indices,", ",SQL,", ",Opciones,"), all of them when empty. An unknown table gives an empty script.
QString GetScriptCfgTabla(const QString& NombreTabla, const QString& strArchivoCfg,
                          const QString& Opciones = {},
                          const QList<TCampoUsuario>& camposUsuario = {});
// Field names of a script's column lines; with "IncluirTipo" each followed by "/" and its type.
QStringList GetCamposTablaFromScript(const QString& NombreTabla, const QString& Script,
                                     const QString& Opciones = {});
// The same on the standard text of a folder.
QStringList GetCamposTablaFromArchivoCfg(const QString& carpeta, const QString& NombreTabla,
                                         const QString& Opciones = {});
// The first line of the table's full script that holds "/" + field + "/"; with "TipoCampo"
// only its field type.
QString GetScriptCampo(const QString& carpeta, const QString& NombreTabla,
                       const QString& NombreCampo, const QString& Opciones = {},
                       const QList<TCampoUsuario>& camposUsuario = {});

// --- Structures for the creation --------------------------------------------------------------

// The structure of one table of a definition text as the creation reads it: the first block
// whose table name matches without regard to case, its columns, then the user fields of the
// table (not for CAMPOUSR itself), its indexes and statements.
TDefinicionTabla LeerDefinicionTabla(const QString& nombreTabla, const QString& strArchivoCfg,
                                     const QList<TCampoUsuario>& camposUsuario = {});
// Builds a structure from structure lines (a script or a declaration's lines).
TDefinicionTabla DefinicionDeLineas(const QString& nombreTabla, const QStringList& lineas);

// Any text that holds "Tabla Temporal" is a temporary-table declaration.
bool EsDeclaracionTablaTemporal(const QString& texto);
// Instance number of the title line ("Tabla Temporal 3" -> 3; no number or not a number -> 0)
// and the structure of the other lines.
TDeclaracionTablaTemporal LeerDeclaracionTablaTemporal(const QString& texto);
// The instance number alone, without reading the other lines.
int InstanciaDeclaracionTablaTemporal(const QString& texto);

// Faults of a definition text that would make a table impossible to create: malformed lines,
// unknown field types, a table in two runs, a table without header line, index fields that
// are no column of the table. Empty when the text is sound.
QStringList ComprobarArchivoCfg(const QString& strArchivoCfg);
