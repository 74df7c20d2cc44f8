#pragma once
// The rows of purchase orders printed as documents: one header row per order of the ranges
// (supplier, reception address, payment, currency, carrier, responsibility, road-transport
// link and, valued, the order's totals) and one row per printed line (composed description,
// the supplier's code for the article, unit, packages, and the manufacturing operation or
// work-order unit a line serves). The orders come with every name they print in one statement,
// their lines with their articles in another; the operations of "OF:" lines are read in one more
// for the (order, sequence) pairs the codes name. Orders and lines in number order, so that the
// printed line numbers follow the order's own.

#include "purchasing/orders/DocumentoCompra.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class TSqlConnection;
class TMDAlmacen;

// What the order document lists: the ranges and the window's options.
struct TSeleccionDocumentoPedidoC
{
    qint64 DesdePedido = 0, HastaPedido = 999999999;
    qint64 DesdeProveedor = 0, HastaProveedor = 999999999;
    // Whole days.
    QDate DesdeFecha{1900, 1, 1}, HastaFecha{2999, 12, 31};
    // The order lines printed (their Linea); empty: all.
    QList<int> Lineas;
    // "Por Proveedor" (the supplier's copies) or a number.
    QString Copias = QStringLiteral("Por Proveedor");
    // "Listar Pedidos Valorados" and "... dependiendo del Proveedor".
    bool Valorados = true;
    bool ValoradosSegunProveedor = true;
    // The listing prints to a PDF file (an e-mail): the supplier's e-mail format is used.
    bool SalidaPDF = false;
};

class TDocumentoPedidoC
{
public:
    // The service of the document windows: the company connection (the stock module unused).
    TDocumentoPedidoC(TSqlConnection& Empresa, TMDAlmacen& Almacen);
    explicit TDocumentoPedidoC(TSqlConnection& Empresa) : m_empresa(Empresa) {}

    static const QString kTipoDocumento;
    static const QString kPorProveedor;

    // "Líneas a Imprimir": "Todas" or empty is every line; else line numbers each followed by
    // ",", read up to the first empty element. False, with the message to show, when an element
    // is not a whole number.
    static bool LeerLineasAImprimir(const QString& Texto, QList<int>& Lineas, QString& Error);

    // The engine's tables the rows are printed from.
    static const TTablasDocumentoCompra& Tablas();

    // The rows of the orders selected. Cancelado is asked before each order: true stops the run
    // (no rows, false without Error). False with Error when a statement fails.
    bool Leer(const TSeleccionDocumentoPedidoC& Seleccion, TFilasDocumentoCompra& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});


private:
    struct TParametros;
    struct TOperaciones;
    QVariantMap Cabecera(const TFilaCompra& p, const TSeleccionDocumentoPedidoC& s, const TParametros& Param,
                         bool& Valorado) const;
    QVariantMap Linea(const TFilaCompra& l, int Orden, bool Valorado, const TParametros& Param,
                      const TOperaciones& Operaciones) const;
    bool LeerOperaciones(const TRespuestaCompra& Lineas, TOperaciones& Operaciones, QString& Error);

    TSqlConnection& m_empresa;
};
