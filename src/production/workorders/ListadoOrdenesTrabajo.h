#pragma once
// The rows of the work-order listing as the print engine's two tables take them: one header row
// per order of the range (its article, customer and project director named, its customers'
// order references) and below it the order's commercial, external and internal units, each kind
// under its heading. The orders come in one statement with the names, the customers' references
// in one bound statement, and each kind of unit in one statement for the whole range, so the
// listing costs the same few statements whatever the number of orders and units.

#include "production/core/DocumentoOrdenFabricacion.h"

#include <QString>

#include <functional>

class TSqlConnection;

// What the listing holds: the range (already checked as whole numbers) and the kinds of unit.
struct TSeleccionListadoOT
{
    qint64 DesdeOrden = 0, HastaOrden = 999999999;
    bool Comerciales = true, Externas = true, Internas = true;
};

class TListadoOrdenesTrabajo
{
public:
    explicit TListadoOrdenesTrabajo(TSqlConnection& Empresa) : m_empresa(Empresa) {}

    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();

    // The rows of the selection. Cancelado is asked before each order: true stops the run (the
    // answer is then false without Error). False with Error when a statement fails.
    bool Leer(const TSeleccionListadoOT& Seleccion, TFilasDocumentoOF& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});

    static bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                       const TFilasDocumentoOF& Filas, QString& Error);

    // The customer-order references of a NumeroPedido ("record/line" items separated by ","):
    // the records of the items up to the first without one, and the first item's record (0 when
    // it is not a number).
    static QList<qint64> RegistrosPedido(const QString& NumeroPedido, qint64& Primero);

private:
    TSqlConnection& m_empresa;
};
