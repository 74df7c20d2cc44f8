/*
 * Turns the text of EMPRESANUEVA.TXT into typed rows and inserts them into a company's tables.
 * CrearDatosIniciales parses the whole file with LeerDatosIniciales before it opens a transaction,
 * then writes table by table and stops at the first failure. Each value goes from text to a typed
 * QVariant by its column's definition and is laid over a record of defaults from a registry shared
 * by the whole process. That registry has to be filled through RegistrarRegistroInicial
 * beforehand, since it is consulted while the rows are built. CrearRegistroInicialSiVacio works
 * apart from the file: it takes its values from the caller and throws on engine errors.
 */
#include "core/data/module/DatosIniciales.h"

#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <stdexcept>

namespace
{

const QString kArchivo = QStringLiteral("EMPRESANUEVA.TXT");

// A static inside the function exists from its first use, so owners may register in any order at
// start. Keys are table names in upper case. Functions are kept, not records, so the defaults are
// made anew for each row.
QHash<QString, std::function<QVariantMap()>>& RegistrosIniciales()
{
    static QHash<QString, std::function<QVariantMap()>> registros;
    return registros;
}

QString Carpeta(const TOpcionesCreacionTabla& opciones)
{
    return opciones.CarpetaDefiniciones.isEmpty() ? ConfiguracionInicio().PathBaseDatosGeneral
                                                  : opciones.CarpetaDefiniciones;
}

// An empty file still counts as read; CrearDatosIniciales reports it later as one without data. On
// failure `texto` stays as it was.
bool LeerArchivo(const QString& ruta, QString& texto)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    texto = QString::fromUtf8(f.readAll());
    return true;
}

// The name under which the table of database `baseDatos` is reached through `conexion`.
QString NombreEnBaseDatos(TSqlConnection& conexion, const QString& baseDatos, const QString& tabla)
{
    // With no database given, or the connection's own in any capitals, the short name is enough.
    // Connected to GENERAL, table PAIS of EMP1 becomes "EMP1.dbo.PAIS".
    if (baseDatos.isEmpty() || baseDatos.compare(conexion.DatabaseName(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("dbo.") + tabla;
    return baseDatos + QStringLiteral(".dbo.") + tabla;
}

// A value of the file as its column's type binds it; false for a number that is none.
bool ValorTipado(const TColumnaDefinicion& columna, const QString& texto, QVariant& valor)
{
    // Empty text is 0 in a numeric column, so only non-empty text can fail: "4.5" is refused for
    // ftInteger. The C locale reads "21.5" alike whatever the machine's regional settings. Other
    // types, dates included, are bound as the text written.
    const QString& t = columna.TipoCampo;
    bool ok = true;
    if (t == QLatin1String("ftSmallint") || t == QLatin1String("ftSmallInt") ||
        t == QLatin1String("ftInteger"))
        valor = texto.isEmpty() ? 0 : texto.toInt(&ok);
    else if (t == QLatin1String("ftFloat") || t == QLatin1String("ftBCD"))
        valor = texto.isEmpty() ? 0.0 : QLocale::c().toDouble(texto, &ok);
    else
        valor = texto;
    return ok;
}

// The rows of one table: the registered record of defaults (if any) with the file's values
// over it, each value typed by the table's definition.
bool FilasTipadas(const TTablaDatosIniciales& tabla, const TDefinicionTabla& definicion,
                  QList<QVariantMap>& filas, QString& motivo)
{
    const auto registro = RegistrosIniciales().constFind(tabla.Tabla.toUpper());
    for (const QStringList& fila : tabla.Filas) {
        QVariantMap valores = registro != RegistrosIniciales().cend() ? (*registro)() : QVariantMap();
        for (int i = 0; i < tabla.Columnas.size(); ++i) {
            const TColumnaDefinicion* columna = definicion.Columna(tabla.Columnas[i]);
            if (!columna) {
                motivo = QStringLiteral("La tabla %1 no tiene la columna %2.").arg(tabla.Tabla, tabla.Columnas[i]);
                return false;
            }
            QVariant valor;
            if (!ValorTipado(*columna, fila[i], valor)) {
                motivo = QStringLiteral("Valor no válido para la columna %1 de la tabla %2: '%3'")
                             .arg(tabla.Columnas[i], tabla.Tabla, fila[i]);
                return false;
            }
            // Map keys are case-sensitive: a default "codigo" and the file's "CODIGO" would both
            // stay and the INSERT would name the column twice. The default is therefore removed in
            // any capitals before the file's value goes in.
            for (auto it = valores.begin(); it != valores.end();)
                it = it.key().compare(columna->NombreSQL, Qt::CaseInsensitive) == 0 ? valores.erase(it)
                                                                                   : std::next(it);
            valores.insert(columna->NombreSQL, valor);
        }
        filas << valores;
    }
    return true;
}

bool InsertarFila(TSqlConnection& conexion, const QString& nombre, const QVariantMap& valores,
                  QString& motivo)
{
    // keys() and values() of a map come in the same order, so each marker gets its own column's
    // value: two columns A and B give "(A, B) VALUES (?, ?)".
    const QStringList marcas(valores.size(), QStringLiteral("?"));
    const TSqlResult r = conexion.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(nombre, valores.keys().join(QStringLiteral(", ")),
                                                   marcas.join(QStringLiteral(", "))),
                                          valores.values());
    if (!r.ok)
        motivo = r.error;
    return r.ok;
}

// Rows are added to whatever an existing table already holds. All rows are typed before the first
// INSERT, so a bad value in the last row is found with none of this table's rows sent.
bool EscribirTabla(TSqlConnection& conexion, const QString& baseDatos, const TTablaDatosIniciales& tabla,
                   const QString& definiciones, const TOpcionesCreacionTabla& opciones, QString& motivo)
{
    const TDefinicionTabla definicion = LeerDefinicionTabla(tabla.Tabla, definiciones);
    if (!definicion.Existe()) {
        motivo = QStringLiteral("La tabla %1 no está definida.").arg(tabla.Tabla);
        return false;
    }
    QString nombre = NombreEnBaseDatos(conexion, baseDatos, tabla.Tabla);
    if (!conexion.Catalogue().TableExists(nombre) && !CreacionTablaOK(nombre, conexion, {}, -1, opciones)) {
        motivo = QStringLiteral("No se ha podido crear la tabla %1.").arg(tabla.Tabla);
        return false;
    }
    QList<QVariantMap> filas;
    if (!FilasTipadas(tabla, definicion, filas, motivo))
        return false;
    for (const QVariantMap& fila : filas)
        if (!InsertarFila(conexion, nombre, fila, motivo))
            return false;
    return true;
}

} // namespace

// An empty Columnas means that the next line is the section's header. Error is written only on
// failure, so a caller that must tell a fault from a file without tables passes it empty.
QList<TTablaDatosIniciales> LeerDatosIniciales(const QString& Texto, QString& Error)
{
    QList<TTablaDatosIniciales> tablas;
    const QStringList lineas = LineasArchivoCfg(Texto);
    for (int n = 0; n < lineas.size(); ++n) {
        const QString linea = lineas[n].trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')))
            continue;
        // A heading with no lines below still yields a table, which EscribirTabla then creates
        // without rows.
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            tablas.append({linea.mid(1, linea.size() - 2).trimmed(), {}, {}});
            continue;
        }
        const QStringList valores = linea.split(QLatin1Char('|'));
        if (tablas.isEmpty()) {
            Error = QStringLiteral("Línea %1: fila fuera de una tabla.").arg(n + 1);
            return {};
        }
        TTablaDatosIniciales& tabla = tablas.last();
        if (tabla.Columnas.isEmpty()) {
            for (const QString& c : valores)
                tabla.Columnas << c.trimmed();
        } else if (valores.size() != tabla.Columnas.size()) {
            // Empty values keep their separator: under "CODIGO|NOMBRE", "ES|" is a full row, while
            // "ES" gives 1 value for 2 columns. The line number counts skipped lines too, as an
            // editor shows it.
            Error = QStringLiteral("Línea %1: %2 valores para %3 columnas de la tabla %4.")
                        .arg(n + 1)
                        .arg(valores.size())
                        .arg(tabla.Columnas.size())
                        .arg(tabla.Tabla);
            return {};
        } else {
            tabla.Filas << valores;
        }
    }
    return tablas;
}

void RegistrarRegistroInicial(const QString& Tabla, std::function<QVariantMap()> Valores)
{
    if (Valores)
        RegistrosIniciales().insert(Tabla.toUpper(), std::move(Valores));
    else
        RegistrosIniciales().remove(Tabla.toUpper());
}

bool CrearRegistroInicialSiVacio(TSqlConnection& Conexion, const QString& Tabla,
                                 const QVariantMap& Valores)
{
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + Tabla);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    if (r.rows.value(0).value(0).toInt() > 0)
        return false;
    const QStringList marcas(Valores.size(), QStringLiteral("?"));
    const TSqlResult i = Conexion.Execute(
        QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") +
            Valores.keys().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
            marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
        Valores.values());
    if (!i.ok)
        throw std::runtime_error(i.error.toStdString());
    return true;
}

bool CrearDatosIniciales(TSqlConnection& Conexion, const QString& BaseDatos, QString& Motivo,
                         const TOpcionesCreacionTabla& Opciones)
{
    const QString carpeta = Carpeta(Opciones);
    QString texto;
    if (!LeerArchivo(QDir(carpeta).filePath(kArchivo), texto)) {
        Motivo = QStringLiteral("No está disponible el archivo ") + kArchivo;
        return false;
    }
    const QList<TTablaDatosIniciales> tablas = LeerDatosIniciales(texto, Motivo);
    if (tablas.isEmpty()) {
        if (Motivo.isEmpty())
            Motivo = QStringLiteral("El archivo ") + kArchivo + QStringLiteral(" no contiene datos.");
        return false;
    }
    const QString definiciones = GetArchivoCfgEstandar(carpeta);
    // The copy carries the folder already resolved, so table creation is given the one the data
    // file came from.
    TOpcionesCreacionTabla opciones = Opciones;
    opciones.CarpetaDefiniciones = carpeta;
    // Only the transaction begun here is ended here; inside the caller's, a failure just returns
    // false.
    const bool propia = !Conexion.InTransaction();
    if (propia && !Conexion.BeginTransaction()) {
        Motivo = Conexion.LastError();
        return false;
    }
    bool ok = true;
    for (const TTablaDatosIniciales& tabla : tablas)
        if (!(ok = EscribirTabla(Conexion, BaseDatos, tabla, definiciones, opciones, Motivo)))
            break;
    if (!propia)
        return ok;
    if (ok && Conexion.Commit())
        return true;
    // The commit's error is taken before Rollback, which could replace it.
    if (ok)
        Motivo = Conexion.LastError();
    Conexion.Rollback();
    return false;
}
