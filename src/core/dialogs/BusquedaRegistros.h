#pragma once
// The record search entry routines that every window calls (the "Buscar" command, ellipsis
// buttons, searchable code fields). They open the search dialog the configuration chooses
// (the general search TfGENEBUSG, or the classic TfGENEBUSQ with BusquedaClasicaActivada =
// "SI"), one application-wide instance reused by every search, and answer:
//  - a null QVariant when the table name is empty or the user chose nothing;
//  - otherwise a QVariantList of texts: for a table one value per primary-key field, in key
//    order; for a view or table-valued function (general search) "Column=value" per column;
//    with "Multiseleccion" (general search) one "|"-joined key per chosen row. A key value
//    the dialogs mark "NULL" comes back empty.
// Options are lines ("CamposVisibles=A,B", "Filtro=...", "DatoABuscarPorDefecto=...",
// "IndiceBusqueda=n") and words ("Multiseleccion", "Simplificada", "Titulo=..." up to ",").
// The caller's condition (Filtro) must be a plain condition (CondicionBusquedaValida) and its
// visible columns columns of the object; otherwise the search refuses it.

#include <QString>
#include <QVariant>

class TXOQQuery;
class TXOQTable;
class TfGENEBUSG;
class TfGENEBUSQ;

QVariant BuscarRegistro(const QString& NombreTabla, int IndiceBusqueda, const QString& Opciones = {});
QVariant BuscarRegistroConFiltro(const QString& NombreTabla, int IndiceBusqueda,
                                 const QString& Filtro, const QString& Opciones = {});
QVariant BuscarRegistroConDefecto(const QString& NombreTabla, int IndiceBusqueda,
                                  const QString& Filtro, const QString& DatoPorDefecto,
                                  const QString& Opciones = {});
QVariant BuscarRegistroConOpciones(const QString& NombreTabla, const QString& Opciones);
// Also moves the table to the chosen row (a detail table by its own key fields without the
// master's; a trailing time field is not used to position).
QVariant BuscarEnTabla(TXOQTable* Tabla, int IndiceBusqueda, const QString& Opciones = {});
QVariant BuscarEnTablaConFiltro(TXOQTable* Tabla, int IndiceBusqueda, const QString& Filtro,
                                const QString& Opciones = {});
// Searches the table of the query's FROM and moves the query to the chosen row (keys of up
// to four fields).
QVariant BuscarFilaEnQuery(TXOQQuery* Query, int IndiceBusqueda, const QString& Opciones = {});

// The saved-filters dialog on a window's data set (the record windows' filter command).
void FiltrarRegistros(TXOQTable* Tabla);
void FiltrarRegistros(class TDataSet* Tabla);

// The application-wide search and filter dialogs (created on first use).
TfGENEBUSG* FormularioBusquedaGeneral();
TfGENEBUSQ* FormularioBusquedaClasica();
class TfGENEFILT* FormularioFiltros();
