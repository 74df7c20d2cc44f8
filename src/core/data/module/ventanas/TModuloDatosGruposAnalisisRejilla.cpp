// Analysis groups chosen in a grid's selected rows, copied to or removed from every row of a
// table (the assignment itself is kept in GRANTAB, see TModuloDatosGruposAnalisis.cpp).
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/grid/DBGrid.h"

// ---- Groups of the grid's selected rows copied to or removed from every row of a table ----

namespace
{

struct TGrupoSeleccionado {
    QString grupo;
    QString categoria;
};

// The GrupoAnalisis and CategoriaGA of the grid's selected rows; the grid's row is kept.
QList<TGrupoSeleccionado> GruposSeleccionados(TDBGrid* Grid)
{
    QList<TGrupoSeleccionado> grupos;
    TDataSet* ds = Grid ? Grid->DataSet() : nullptr;
    if (ds == nullptr || !ds->Active())
        return grupos;
    const QList<QByteArray> marcas = Grid->SelectedRows();
    if (marcas.isEmpty())
        return grupos;
    const TBookmark actual = ds->GetBookmark();
    // A grid that shows only the group codes has no category column: the group's row says it.
    TField* categoria = ds->FindField(QStringLiteral("CategoriaGA"));
    for (const QByteArray& marca : marcas) {
        ds->GotoBookmark(marca);
        const QString grupo = ds->FieldByName(QStringLiteral("GrupoAnalisis"))->AsString();
        grupos.append({grupo, categoria ? categoria->AsString()
                                        : ModuloDatos->MirarRegistroSinTabla(
                                                         QStringLiteral("GRANALIS"), grupo,
                                                         QStringLiteral("CategoriaGrupo"))
                                              .toString()});
    }
    ds->GotoBookmark(actual);
    return grupos;
}

// The record's key text in GRANTAB: its first n fields (n = the current index's) joined by ";".
QString ClaveFilaGA(TXOQTable* Tabla)
{
    QStringList valores;
    for (int i = 0; i < Tabla->IndexFieldCount() && i < Tabla->FieldCount(); ++i)
        valores << Tabla->Fields(i)->AsString();
    return valores.join(QLatin1Char(';'));
}

// Runs porFila with the key text of every row of the table (its filter and range applied),
// the starting row left out when saltarInicial; the table goes back to that row afterwards.
// Stops at the first row that fails.
template <typename F> bool RecorrerFilasGA(TXOQTable* Tabla, bool saltarInicial, F porFila)
{
    const QString inicial = ClaveFilaGA(Tabla);
    const TBookmark marca = Tabla->GetBookmark();
    bool ok = true;
    for (Tabla->First(); ok && !Tabla->Eof(); Tabla->Next()) {
        const QString clave = ClaveFilaGA(Tabla);
        if (!(saltarInicial && clave == inicial))
            ok = porFila(clave);
    }
    Tabla->GotoBookmark(marca);
    Tabla->Refresh();
    return ok;
}

const QString kBorrarCategoriaGA = QStringLiteral(
    "DELETE FROM GRANTAB WHERE NombreTabla = ?   AND ClaveTabla = ?   AND GrupoAnalisis IN "
    "(SELECT Codigo FROM GRANALIS WHERE CategoriaGrupo = ?)");

} // namespace

void TModuloDatos::CopiarGAEnTabla(TXOQTable* Tabla, TDBGrid* ElGrid)
{
    if (Tabla == nullptr || !Tabla->Active())
        return;
    const QList<TGrupoSeleccionado> grupos = GruposSeleccionados(ElGrid);
    if (grupos.isEmpty())
        return;
    if (!Confirmado(QStringLiteral(
            "¡Esta opción copia los GA seleccionados en todos los registros activos de la "
            "tabla!. Puede utilizar previamente la opción Filtrar Registros del Menú Ficha para "
            "limitar los registros a insertar. ¿Desea continuar?")))
        return;
    const bool sobreescribir = Confirmado(QStringLiteral(
        "¿Desea sobreescribir los grupos de análisis en aquellos registros que ya existan?"));
    const QString tabla = NombreTablaOriginal(Tabla->TableName());
    CreacionTablasSentenciaSQL(QStringLiteral("SELECT * FROM GRANTAB"), QStringLiteral("Database"));
    TEsperaDatos cursor;
    // All rows get the groups or none does.
    QString error;
    const auto copiarEn = [&](const QString& clave) {
        for (const TGrupoSeleccionado& g : grupos) {
            const QVariantList categoria = {tabla, clave, g.categoria};
            if (sobreescribir) {
                const TSqlResult r = EjecutarConValores(kBorrarCategoriaGA, categoria);
                if (!r.ok)
                    return error = r.error, false;
            } else {
                const TSqlResult r = EjecutarConValores(
                    QStringLiteral("SELECT GrupoAnalisis FROM GRANTAB WHERE NombreTabla = ?   AND "
                                   "ClaveTabla = ?   AND GrupoAnalisis IN (SELECT Codigo FROM "
                                   "GRANALIS WHERE CategoriaGrupo = ?)"),
                    categoria);
                if (!r.ok)
                    return error = r.error, false;
                if (!r.rows.isEmpty())
                    continue;
            }
            const TSqlResult r = EjecutarConValores(
                QStringLiteral("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) "
                               "VALUES (?, ?, ?)"),
                {tabla, clave, g.grupo});
            if (!r.ok)
                return error = r.error, false;
        }
        return true;
    };
    if (!EnTransaccion([&] { return RecorrerFilasGA(Tabla, true, copiarEn); }) && !error.isEmpty())
        MensajeAviso(error);
}

void TModuloDatos::EliminarGADeTabla(TXOQTable* Tabla, TDBGrid* ElGrid)
{
    if (Tabla == nullptr || !Tabla->Active())
        return;
    const QList<TGrupoSeleccionado> grupos = GruposSeleccionados(ElGrid);
    if (grupos.isEmpty())
        return;
    if (!Confirmado(QStringLiteral(
            "¡Esta opción elimina los GA seleccionados en todos los registros activos de la "
            "tabla!. Puede utilizar previamente la opción Filtrar Registros del Menú Ficha para "
            "limitar los registros a eliminar. ¿Desea continuar?")))
        return;
    const bool todaLaCategoria = Confirmado(QStringLiteral(
        "¿Desea eliminar todos los valores de los grupos seleccionados (Pulse \"No\" si sólo "
        "desea eliminar los valores seleccionados)?"));
    const QString tabla = NombreTablaOriginal(Tabla->TableName());
    TEsperaDatos cursor;
    QString error;
    const auto eliminarEn = [&](const QString& clave) {
        for (const TGrupoSeleccionado& g : grupos) {
            const TSqlResult r =
                todaLaCategoria
                    ? EjecutarConValores(kBorrarCategoriaGA, {tabla, clave, g.categoria})
                    : EjecutarConValores(QStringLiteral("DELETE FROM GRANTAB WHERE NombreTabla = "
                                                        "?   AND ClaveTabla = ?   AND "
                                                        "GrupoAnalisis = ?"),
                                         {tabla, clave, g.grupo});
            if (!r.ok)
                return error = r.error, false;
        }
        return true;
    };
    if (!EnTransaccion([&] { return RecorrerFilasGA(Tabla, false, eliminarEn); }) &&
        !error.isEmpty())
        MensajeAviso(error);
}
