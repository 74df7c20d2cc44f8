#pragma once
// The rows of material requests printed as documents: one header row per request of the ranges
// (with its responsibility record) and one row per line, numbered from 1 in line order, its
// description the short text followed by the extended one. Requests in one statement, their
// lines in another, in number order.

#include "purchasing/orders/DocumentoCompra.h"

#include <QDate>
#include <QString>

#include <functional>

class TMDAlmacen;
class TSqlConnection;

struct TSeleccionSolicitudMaterial
{
    qint64 DesdeSolicitud = 0, HastaSolicitud = 999999999;
    qint64 DesdeOperario = 0, HastaOperario = 9999;
    // Whole days.
    QDate DesdeFecha{1900, 1, 1}, HastaFecha{2999, 12, 31};
};

class TDocumentoSolicitudMaterial
{
public:
    TDocumentoSolicitudMaterial(TSqlConnection& Empresa, TMDAlmacen& Almacen);
    explicit TDocumentoSolicitudMaterial(TSqlConnection& Empresa) : m_empresa(Empresa) {}

    static const QString kTipoDocumento;

    // The engine's tables the rows are printed from.
    static const TTablasDocumentoCompra& Tablas();

    // The rows of the requests selected; Cancelado, asked before each request, stops the run
    // with no rows (false without Error). False with Error when a statement fails.
    bool Leer(const TSeleccionSolicitudMaterial& Seleccion, TFilasDocumentoCompra& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});


private:
    TSqlConnection& m_empresa;
};
