#pragma once
// The work-order template service behind the template window: a new template's defaults, the
// checks and fills of its header and units (the work-order rules, with the template's own
// differences), and its save, delete, cancel and duplicate roads, each one transaction joining
// the caller's. It links no widgets.

#include "production/workorders/ServicioOrdenesTrabajo.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class TXOQDatabase;

// A unit row typed and not yet written, saved with its header.
struct TUnidadPlantilla
{
    TTipoUnidad Tipo = TTipoUnidad::COM;
    QVariantMap Fila;
    bool Nueva = false;
};

class TServicioPlantillasOT
{
public:
    TServicioPlantillasOT(TXOQDatabase* Database, TServicioOrdenesTrabajo& Ordenes);

    static QString TablaUnidad(TTipoUnidad Tipo);

    // ---- Defaults ----
    // Quantity 1 and the work-order parameters' price per kilometre.
    QVariantMap NuevaPlantilla();
    // What a new template's description reads while its code is typed.
    static QString DescripcionNueva(const QString& Codigo);
    // A new unit: its template's code and, for an internal unit, the template's quantity.
    static QVariantMap NuevaUnidad(TTipoUnidad Tipo, const QVariantMap& Cabecera);

    // ---- Checks and fills (false after every notice of what failed) ----
    // Control: the header edit left, empty for all.
    bool ValidarCabecera(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Control);
    // Columna: the unit grid's current column. Anterior: the commercial row before its edit.
    bool ValidarUnidad(TTipoUnidad Tipo, QVariantMap& Fila, const QVariantMap& Anterior, const QString& Columna);
    bool Existe(const QString& Codigo);

    // ---- Writing ----
    // The header (a new one when Anterior is empty), the pending unit rows, the units rescaled
    // to a changed quantity and, for a sub-template without director, its main template's
    // director: all or nothing. A unit that cannot be written refuses the whole save.
    TResultadoOrdenTrabajo Grabar(QVariantMap& Fila, const QVariantMap& Anterior,
                                  const QList<TUnidadPlantilla>& Unidades = {});
    TResultadoOrdenTrabajo GrabarUnidad(const TUnidadPlantilla& Unidad);
    // The template and its units, all or nothing.
    TResultadoOrdenTrabajo Eliminar(const QString& Codigo);
    // The units a new template wrote before its header was given up.
    TResultadoOrdenTrabajo EliminarUnidades(const QString& Codigo);
    TResultadoOrdenTrabajo EliminarUnidad(TTipoUnidad Tipo, const QString& Codigo, const QString& Unidad);
    // The template and its units copied under Nuevo, all or nothing; an empty code copies nothing.
    TResultadoOrdenTrabajo Duplicar(const QString& Codigo, const QString& Nuevo);

    // Called before each write with the step's name; a test throws from it.
    std::function<void(const char*)> PuntoControl;

private:
    TSqlConnection& Conexion() const;
    void Escribir(const char* Paso, const QString& Sql, const QVariantList& Valores);
    void EscribirUnidad(const TUnidadPlantilla& Unidad);
    void BorrarUnidades(const QString& Codigo);
    template <class F>
    TResultadoOrdenTrabajo EnTransaccion(F&& Cuerpo);

    TXOQDatabase* m_db;
    TServicioOrdenesTrabajo& m_ordenes;
};
