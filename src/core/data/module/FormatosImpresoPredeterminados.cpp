/*
 * Finds the folder of shipped print formats, parses each text file into a record and inserts into
 * a company's print format table those whose code is not there yet. Installation runs in sequence:
 * pick the folder, read and check every file, and only then open a transaction, create the table
 * if it is missing and insert row by row. A faulty file therefore stops the work before the
 * database is touched. Failures travel as a false result plus an Error text, and the entry for a
 * new company turns that text into a warning.
 */
#include "core/data/module/FormatosImpresoPredeterminados.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

const QString kSubcarpeta = QStringLiteral("impresos");
const QString kMarcaInstrucciones = QStringLiteral("[Instrucciones]");

QString SubcarpetaExistente(const QString& carpeta)
{
    if (carpeta.isEmpty())
        return {};
    // A plain file called "impresos" does not count: the path must be a directory, otherwise the
    // result is empty and the caller tries its next candidate.
    const QString ruta = QDir(carpeta).filePath(kSubcarpeta);
    return QFileInfo(ruta).isDir() ? ruta : QString();
}

// One column of the record from its "Name=Value" line; false for a name the record lacks.
bool AsignarColumna(TFormatoImpresoPredeterminado& f, const QString& nombre, const QString& valor)
{
    // The two arrays are matched by position, and the loop limit of 8 is their common length. A
    // new column needs an entry at the same place in both and a higher limit.
    QString* const destinos[] = {&f.Codigo,   &f.Descripcion,         &f.TipoDocumento,
                                 &f.Modo,     &f.Formato,             &f.ImpresoraPorDefecto,
                                 &f.ControlImpresion, &f.TablaControlImpresion};
    static const char* const nombres[] = {"Codigo", "Descripcion", "TipoDocumento", "Modo", "Formato",
                                          "ImpresoraPorDefecto", "ControlImpresion", "TablaControlImpresion"};
    for (int i = 0; i < 8; ++i)
        if (nombre.compare(QLatin1String(nombres[i]), Qt::CaseInsensitive) == 0) {
            *destinos[i] = valor;
            return true;
        }
    return false;
}

bool LeerArchivo(const QFileInfo& archivo, TFormatoImpresoPredeterminado& f, QString& error)
{
    QFile entrada(archivo.absoluteFilePath());
    if (!entrada.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("¡No es posible leer el formato de impreso %1! Motivo: %2")
                    .arg(archivo.fileName(), entrada.errorString());
        return false;
    }
    QString texto = QString::fromUtf8(entrada.readAll());
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lineas = texto.split(QLatin1Char('\n'));
    // Empty lines at the end are dropped, so the line break that closes the file does not become
    // part of the stored layout. Empty lines inside the layout stay.
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    f.Archivo = archivo.fileName();
    // The marker must be the whole line, in this exact case. With a trailing space it is not
    // found, the loop below treats it as a column line, and the file is rejected for having no
    // "=".
    const int marca = int(lineas.indexOf(kMarcaInstrucciones));
    for (int i = 0; i < (marca < 0 ? lineas.size() : marca); ++i) {
        const QString& l = lineas.at(i);
        const int igual = int(l.indexOf(QLatin1Char('=')));
        if (l.trimmed().isEmpty())
            continue;
        // The split is at the first "=", so "Descripcion=A=B" gives the value "A=B". An empty
        // value is accepted, a line starting with "=" is an error, and a repeated name keeps its
        // last value.
        if (igual <= 0 || !AsignarColumna(f, l.left(igual).trimmed(), l.mid(igual + 1).trimmed())) {
            error = QStringLiteral("¡El formato de impreso %1 tiene una línea desconocida: %2!").arg(f.Archivo, l);
            return false;
        }
    }
    if (marca < 0 || f.Codigo.isEmpty()) {
        error = QStringLiteral("¡El formato de impreso %1 no tiene Código o Instrucciones!").arg(f.Archivo);
        return false;
    }
    // The lines were split on a bare LF and are joined again with CR LF, so the stored text is the
    // same whichever line ending the file has. A marker on the last line gives an empty layout.
    f.Instrucciones = lineas.mid(marca + 1).join(QStringLiteral("\r\n"));
    return true;
}

// Always returns false, so callers can report and leave in one statement. It rolls back only a
// transaction opened here; one belonging to the caller stays open, and the caller decides what to
// do with it.
bool Fallo(TSqlConnection& conexion, bool propia, const QString& motivo, QString& error)
{
    error = QStringLiteral("¡No es posible instalar los formatos de impreso! Motivo: ") + motivo;
    if (propia)
        conexion.Rollback();
    return false;
}

} // namespace

QString CarpetaFormatosImpresoPredeterminados(const QString& CarpetaDefiniciones)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    // The first candidate that has the subfolder wins; folders are not combined. "data" is
    // appended without a separator, so CarpetaPrograma has to end in one. An empty CarpetaPrograma
    // stays empty instead of becoming a relative "data" path.
    for (const QString& c : {CarpetaDefiniciones, cfg.PathBaseDatosGeneral,
                             cfg.CarpetaPrograma.isEmpty() ? QString() : cfg.CarpetaPrograma + QStringLiteral("data")}) {
        const QString ruta = SubcarpetaExistente(c);
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
}

QList<TFormatoImpresoPredeterminado> LeerFormatosImpresoPredeterminados(const QString& Carpeta,
                                                                        QString& Error)
{
    Error.clear();
    QList<TFormatoImpresoPredeterminado> formatos;
    const QFileInfoList archivos =
        QDir(Carpeta).entryInfoList({QStringLiteral("*.TXT"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& a : archivos) {
        TFormatoImpresoPredeterminado f;
        // One bad file discards the records already read, so the caller never gets a partial list.
        if (!LeerArchivo(a, f, Error))
            return {};
        formatos << f;
    }
    return formatos;
}

bool InstalarFormatosImpresoPredeterminados(TSqlConnection& Conexion, const QString& TablaImpreso,
                                            const QString& CarpetaDefiniciones, QString& Error)
{
    Error.clear();
    const QString carpeta = CarpetaFormatosImpresoPredeterminados(CarpetaDefiniciones);
    if (carpeta.isEmpty())
        return true;
    const QList<TFormatoImpresoPredeterminado> formatos = LeerFormatosImpresoPredeterminados(carpeta, Error);
    // An empty list can mean a folder without files or a failed read; only Error tells them apart,
    // so it is checked first.
    if (!Error.isEmpty())
        return false;
    if (formatos.isEmpty())
        return true;
    const bool propia = !Conexion.InTransaction();
    // Passes false for propia because no transaction was started, so there is nothing to roll
    // back.
    if (propia && !Conexion.BeginTransaction())
        return Fallo(Conexion, false, Conexion.LastError(), Error);
    if (!Conexion.Catalogue().TableExists(TablaImpreso)) {
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = CarpetaDefiniciones;
        // The call works on its own copy, so a name changed there does not affect TablaImpreso,
        // which the statements below keep using.
        QString tabla = TablaImpreso;
        if (!CreacionTablaOK(tabla, Conexion, QString(), -1, opciones))
            return Fallo(Conexion, propia, QStringLiteral("no se ha podido crear la tabla IMPRESO"), Error);
    }
    for (const TFormatoImpresoPredeterminado& f : formatos) {
        const TSqlResult existe =
            Conexion.Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codigo = ?").arg(TablaImpreso), {f.Codigo});
        if (!existe.ok)
            return Fallo(Conexion, propia, existe.error, Error);
        // Only the code is compared, so a row the user has edited is kept as it is. If two files
        // share a code, the first in name order is inserted and the second finds a count of 1 and
        // is skipped.
        if (!existe.rows.isEmpty() && existe.rows[0].value(0).toInt() > 0)
            continue;
        const TSqlResult r = Conexion.Execute(
            QStringLiteral("INSERT INTO %1 (Codigo, Descripcion, TipoDocumento, Modo, Formato, ImpresoraPorDefecto, "
                           "ControlImpresion, TablaControlImpresion, Instrucciones) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(TablaImpreso),
            {f.Codigo, f.Descripcion, f.TipoDocumento, f.Modo, f.Formato, f.ImpresoraPorDefecto, f.ControlImpresion,
             f.TablaControlImpresion, f.Instrucciones});
        if (!r.ok)
            return Fallo(Conexion, propia, f.Archivo + QStringLiteral(": ") + r.error, Error);
    }
    // Within a caller's transaction nothing is committed here: true then means the rows are
    // written but still depend on the caller's commit.
    if (propia && !Conexion.Commit())
        return Fallo(Conexion, true, Conexion.LastError(), Error);
    return true;
}

void InstalarFormatosImpresoEmpresaNueva(TSqlConnection& General, int CodigoEmpresa,
                                         const QString& CarpetaDefiniciones)
{
    QString error;
    // The name is qualified with the company's database, so the statements reach its table
    // although the connection is the general one.
    const QString tabla = TSesionDatos::DatabaseNameEmpresa(CodigoEmpresa) + QStringLiteral(".dbo.IMPRESO");
    if (!InstalarFormatosImpresoPredeterminados(General, tabla, CarpetaDefiniciones, error))
        MensajeAviso(error);
}
