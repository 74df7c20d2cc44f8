#include "core/data/module/CreacionTablasAlAbrir.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlMissingTables.h"

#include <QFileInfo>

#include <algorithm>

namespace
{

// The folder of the definition files: the configured one, or the one installed beside the
// program. With neither known (no start-up has run), none: a file found relative to wherever
// the process happened to start is not this installation's.
QString CarpetaDefiniciones()
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    if (cfg.PathBaseDatosGeneral.isEmpty() && cfg.CarpetaPrograma.isEmpty())
        return {};
    const QString archivo = RutaArchivoDATABASETXT(cfg);
    return QFileInfo::exists(archivo) ? QFileInfo(archivo).absolutePath() : QString();
}

// The name of the defined table `tabla` names without regard to case; empty when none is.
QString NombreDefinido(const QString& tabla, const QString& definiciones)
{
    for (const QString& definida : GetTablasArchivoCfg(definiciones))
        if (definida.compare(tabla, Qt::CaseInsensitive) == 0)
            return definida;
    return {};
}

// The general database's connection, for the user fields a new table gets (CAMPOUSR).
TSqlConnection* ConexionGeneral()
{
    TSesionDatos* sesion = SesionDatos();
    if (!sesion || !sesion->DatabaseGeneral || !sesion->DatabaseGeneral->Connected())
        return nullptr;
    return &sesion->DatabaseGeneral->Conexion();
}

// The general database: the session's, or the configured one before a session connects it.
QString NombreBaseGeneral()
{
    TSesionDatos* sesion = SesionDatos();
    if (sesion && sesion->DatabaseGeneral && !sesion->DatabaseGeneral->DatabaseName().isEmpty())
        return sesion->DatabaseGeneral->DatabaseName();
    return TSesionDatos::NombreBaseDatosGeneral();
}

// Whether a table is one of the general database's. While no general alias is set (a session
// that is not the program's) the alias rule would take every name for the general database's:
// the default alias stands in.
bool EsTablaGeneral(const QString& tabla)
{
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    if (!cfg.AliasBaseDatosGeneral.isEmpty())
        return EsTablaBaseDatosGeneral(tabla);
    cfg.AliasBaseDatosGeneral = TSesionDatos::NombreBaseDatosGeneral();
    const bool general = EsTablaBaseDatosGeneral(tabla);
    cfg.AliasBaseDatosGeneral.clear();
    return general;
}

} // namespace

bool CrearTablaQueFalta(TSqlConnection& conexion, const QString& nombre)
{
    // "T", "dbo.T", "DB.T", "DB.dbo.T", "[DB].[dbo].[T]"; a keyed table's "?DB..." too.
    QStringList partes = QString(nombre).remove(QLatin1Char('[')).remove(QLatin1Char(']'))
                             .remove(QLatin1Char('?')).split(QLatin1Char('.'));
    QString tabla = partes.takeLast().trimmed();
    partes.removeAll(QStringLiteral("dbo"));
    partes.removeAll(QString());
    QString base = partes.value(0).trimmed();
    // EMPRESA is made by the first start, with the first company and its database.
    if (tabla.isEmpty() || EsTablaTemporal(tabla) ||
        tabla.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0)
        return false;
    const QString carpeta = CarpetaDefiniciones();
    if (carpeta.isEmpty())
        return false;
    // The table as its definition spells it (an engine may report it in lower case).
    tabla = NombreDefinido(tabla, GetArchivoCfgEstandar(carpeta));
    if (tabla.isEmpty())
        return false;
    const bool general = EsTablaGeneral(tabla);
    const QString baseGeneral = NombreBaseGeneral();
    if (base.isEmpty() && general)
        base = baseGeneral;
    if (base.isEmpty())
        base = conexion.DatabaseName();
    // A company's table has no place in the general database (a statement that reads one on
    // the general connection, before a company is active, finds it missing as it is).
    if (!general && base.compare(baseGeneral, Qt::CaseInsensitive) == 0)
        return false;
    if (base.compare(conexion.DatabaseName(), Qt::CaseInsensitive) == 0)
        base.clear();
    QString destino = base.isEmpty() ? tabla : base + QStringLiteral(".dbo.") + tabla;
    TOpcionesCreacionTabla opciones;
    opciones.ConexionGeneral = ConexionGeneral();
    opciones.CarpetaDefiniciones = carpeta;
    // Another workstation may have made it since the statement missed it: the statement is
    // then run again all the same.
    return CreacionTablaOK(destino, conexion, QString(), -1, opciones) ||
           conexion.Catalogue().TableExists(destino);
}

bool CrearIndicesQueFaltan(TSqlConnection& conexion, const QList<TIndicesTabla>& Indices)
{
    const QString carpeta = CarpetaDefiniciones();
    if (carpeta.isEmpty())
        return false;
    const QString definiciones = GetArchivoCfgEstandar(carpeta);
    TSqlCatalogue& catalogo = conexion.Catalogue();
    bool todos = true;
    for (const TIndicesTabla& t : Indices) {
        TDefinicionTabla definicion = LeerDefinicionTabla(t.Tabla, definiciones);
        definicion.Indices.erase(std::remove_if(definicion.Indices.begin(), definicion.Indices.end(),
                                                [&](const TIndiceDefinicion& i) {
                                                    return !t.Indices.contains(i.Nombre, Qt::CaseInsensitive);
                                                }),
                                 definicion.Indices.end());
        const QString fisico = NombreTablaReal(t.Tabla);
        if (definicion.Indices.isEmpty() || !catalogo.TableExists(fisico)) {
            todos = false;
            continue;
        }
        QString error;
        if (catalogo.CreateMissingIndexes(DefinicionSQLDeTabla(definicion, fisico), &error) < 0) {
            qWarning("Índices de %s: %s", qPrintable(t.Tabla), qPrintable(error));
            todos = false;
        }
    }
    return todos;
}

bool AmpliarColumnasDefinidas(TSqlConnection& conexion, const QList<TColumnasTabla>& Columnas)
{
    const QString carpeta = CarpetaDefiniciones();
    if (carpeta.isEmpty())
        return false;
    const QString definiciones = GetArchivoCfgEstandar(carpeta);
    TSqlCatalogue& catalogo = conexion.Catalogue();
    bool todas = true;
    for (const TColumnasTabla& t : Columnas) {
        const TDefinicionTabla definicion = LeerDefinicionTabla(t.Tabla, definiciones);
        const QString fisico = NombreTablaReal(t.Tabla);
        if (!definicion.Existe() || !catalogo.TableExists(fisico))
            continue;
        for (const QString& nombre : t.Columnas) {
            const TColumnaDefinicion* columna = definicion.Columna(nombre);
            if (!columna || columna->TipoCampo != QLatin1String("ftString"))
                continue;
            QString error;
            if (!catalogo.WidenTextColumn(fisico, columna->NombreSQL, columna->Tamano.toInt(), &error)) {
                qWarning("Columna %s de %s: %s", qPrintable(nombre), qPrintable(t.Tabla), qPrintable(error));
                todas = false;
            }
        }
    }
    return todas;
}

void InstalarCreacionTablasAlAbrir()
{
    static bool instalada = false;
    if (instalada)
        return;
    instalada = true;
    SetMissingTableHandler(&CrearTablaQueFalta);
}
