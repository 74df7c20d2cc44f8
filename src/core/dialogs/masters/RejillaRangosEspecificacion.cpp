/*
 * Builds the grid of range lines belonging to a specification: a detail table linked to the master
 * by the key fields, its data source and the grid's columns. A new line is filled with the
 * master's keys, the next line number and limits wide enough to cover ordinary dates and
 * quantities. Leaving the grid posts a pending line through GrabarRangoEspecificacion, which a
 * window can also call directly.
 */
#include "core/dialogs/masters/RejillaRangosEspecificacion.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/SqlConnection.h"

#include <QVBoxLayout>

namespace
{
// The number after the specification's last range line.
int SiguienteLineaRango(const TDefinicionRangosEspecificacion& d)
{
    TSqlConnection* conexion = d.Especificacion->Conexion();
    if (!conexion)
        return 1;
    QStringList condicion;
    QVariantList valores;
    // Condition and values grow together, so each "?" meets its own value; keys A and B give "A =
    // ? AND B = ?". The names go into the SQL as they are and must therefore come from the
    // program, not from user input.
    for (const QString& clave : d.Claves) {
        condicion << clave + QStringLiteral(" = ?");
        valores << d.Especificacion->FieldByName(clave)->Value();
    }
    const TSqlResult r = conexion->Execute(
        QStringLiteral("SELECT MAX(Linea) FROM %1 WHERE %2").arg(d.TablaRangos, condicion.join(QStringLiteral(" AND "))),
        valores);
    return (r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0) + 1;
}

void IniciarRango(TDataSet* Rango, const TDefinicionRangosEspecificacion& d)
{
    // The master's current values are read at this moment, so the master must be on the
    // specification the line is for.
    for (const QString& clave : d.Claves)
        Rango->FieldByName(clave)->SetValue(d.Especificacion->FieldByName(clave)->Value());
    Rango->FieldByName(QStringLiteral("Linea"))->SetValue(SiguienteLineaRango(d));
    Rango->FieldByName(QStringLiteral("DesdeFecha"))->SetValue(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    Rango->FieldByName(QStringLiteral("HastaFecha"))->SetValue(QDateTime(QDate(9940, 12, 31), QTime(0, 0)));
    Rango->FieldByName(QStringLiteral("DesdeCantidad"))->SetValue(0.0);
    Rango->FieldByName(QStringLiteral("HastaCantidad"))->SetValue(999999999.0);
}
} // namespace

TRejillaRangosEspecificacion CrearRejillaRangosEspecificacion(QWidget* Ventana, QWidget* Pagina,
                                                              const TDefinicionRangosEspecificacion& Definicion)
{
    TRejillaRangosEspecificacion r;
    r.Tabla = new TXOQTable(Ventana);
    r.Tabla->setObjectName(QStringLiteral("EspecificacionRango"));
    r.Tabla->SetTableName(Definicion.TablaRangos);
    r.Tabla->SetMasterFields(Definicion.Claves.join(QLatin1Char(';')));
    r.Tabla->SetMasterSource(Definicion.FuenteEspecificacion);
    r.Fuente = new TXOQDataSource(Ventana);
    r.Fuente->setObjectName(QStringLiteral("DSEspecificacionRango"));
    r.Fuente->SetTabla(r.Tabla);
    auto* layout = new QVBoxLayout(Pagina);
    r.Rejilla = new TXOQDBGrid(Pagina);
    r.Rejilla->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(r.Rejilla);
    QList<std::pair<QString, QString>> columnas = Definicion.Columnas;
    // The standard nine columns apply when the definition brings none; a definition with its own
    // list replaces them entirely.
    if (columnas.isEmpty())
        for (const auto& [campo, titulo] : {std::pair{"DesdeFecha", "Desde Fecha"}, std::pair{"HastaFecha", "Hasta Fecha"},
                                            std::pair{"DesdeCantidad", "Desde Cantidad"},
                                            std::pair{"HastaCantidad", "Hasta Cantidad"}, std::pair{"PrecioVenta", "P.Venta"},
                                            std::pair{"DtoLinea1", "%Dto 1"}, std::pair{"DtoLinea2", "%Dto 2"},
                                            std::pair{"DtoLinea3", "%Dto 3"}, std::pair{"Comision", "Comisión"}})
            columnas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    // Added after either list, so a custom list should not name Observaciones as well when this
    // flag is set.
    if (Definicion.ConObservaciones)
        columnas.append({QStringLiteral("Observaciones"), QStringLiteral("Observaciones")});
    for (const auto& [campo, titulo] : columnas) {
        TColumn* columna = r.Rejilla->Columns.Add();
        columna->FieldName = campo;
        columna->Title.Caption = titulo;
    }
    r.Rejilla->SetDataSource(r.Fuente);
    // Plain copies of the pointers for the lambdas below: r is a local returned by value, and
    // capturing it by reference would leave them dangling.
    TXOQTable* tabla = r.Tabla;
    TXOQDBGrid* rejilla = r.Rejilla;
    // The definition is captured by value and outlives this call, but the dataset it points to
    // must still exist whenever a line is added.
    r.Tabla->OnNewRecord = [Definicion, rejilla](TDataSet* ds) {
        // Puts the cursor on the first column, so that entry of a new line starts there.
        rejilla->SetSelectedIndex(0);
        IniciarRango(ds, Definicion);
    };
    r.Rejilla->OnExit = [tabla](QObject*) { GrabarRangoEspecificacion(tabla); };
    // Called by hand, since these objects are created in code; it comes after the table name, the
    // master link and the handlers are set.
    r.Tabla->Loaded();
    r.Fuente->Loaded();
    return r;
}

bool GrabarRangoEspecificacion(TXOQTable* Rangos)
{
    // With nothing pending there is nothing to save, and that counts as success.
    if (!Rangos->Active() || (Rangos->State() != dsInsert && Rangos->State() != dsEdit))
        return true;
    try {
        Rangos->Post();
        return true;
    } catch (const std::exception&) {
        // A failed post drops what was typed. The row has left its edit state before the message
        // appears, and the exception goes no further; a caller learns of it from the false result.
        Rangos->Cancel();
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar los datos de rango de la especificación!"));
        return false;
    }
}
