#pragma once
// The rows of the manufacturing-order document and of the labels attached to an order, as the
// print engine's two tables take them: one header row per order (or per order and component),
// and below it the component headings, the operations with their times, control plans, tools,
// valuation and purchase lines, their alternatives, the spacer lines and each component's
// materials. The orders of the range come in one statement with their article, package and
// customer; per document one statement reads its operations, one their alternatives and one
// its materials, and the names, plans, tools, articles and purchase lines they name are read by
// bound lists, so a document costs the same few statements whatever its size.

#include "platform/base/Importe.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TMDAlmacen;
class TSqlConnection;
struct TColumnaLista;
struct TDatosLineasOF;

// What the document lists: the ranges (already checked as whole numbers) and the options.
struct TSeleccionDocumentoOF
{
    qint64 DesdeOrden = 0, HastaOrden = 999999999;
    qint64 DesdeSecuencia = 0, HastaSecuencia = 9999;
    // "Etiquetas Adjuntas de OF": the copies follow the inner packages of the order.
    bool Etiquetas = false;
    bool Valoradas = true;
    bool DescripcionProceso = true;
    bool SepararPorComponentes = true;
    bool OperacionesExternas = true;
    bool Materiales = true;
};

struct TFilasDocumentoOF
{
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

// The activities the times at minimum and maximum activity are worked out from.
struct TActividadesOF
{
    int Standard = 100, Minima = 0, Maxima = 0;
};

class TDocumentoOrdenFabricacion
{
public:
    TDocumentoOrdenFabricacion(TSqlConnection& Empresa, TMDAlmacen& Almacen);

    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();
    static QList<TColumnaLista> ColumnasCabecera();
    static QList<TColumnaLista> ColumnasLineas();

    // The document responsibility of an order: RealizadoPor, AprobadoPor, NombreRealizadoPor,
    // NombreAprobadoPor (empty: none). Not set: none is printed.
    std::function<QVariantList(qint64 Orden)> Responsabilidad;
    // The activities (read from the production parameters when not set).
    std::function<TActividadesOF()> Actividades;

    // The rows of the selection. Cancelado is asked before each document: true stops the run
    // (the answer is then false without Error). False with Error when a statement fails.
    bool Leer(const TSeleccionDocumentoOF& Seleccion, TFilasDocumentoOF& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});

    static bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                       const TFilasDocumentoOF& Filas, QString& Error);

    // Decimal hours as "hh:nn" (1.5 gives "01:30"); 100 hours or more keep every digit of the
    // hours ("123:30"), never a time of day. Empty for a value that is no number.
    static QString HorasSexagesimales(double Horas);
    // The width of the line columns of those texts: a minus, nine digits of hours, ":", minutes.
    static constexpr int kAnchoHoras = 13;
    // The ISO year of the ISO week a date falls in (0 without a date).
    static int EjercicioSemana(const QDate& Fecha);
    // The copies of an order's labels: one more than the whole inner packages of the quantity,
    // one when the package holds nothing or exactly the quantity.
    static int CopiasEtiqueta(double Cantidad, double CantidadPorEnvase);

    // Statements the last Leer ran (for the checks that their number stays constant).
    int Sentencias = 0;

private:
    struct TOrden;
    bool LeerOrdenes(const TSeleccionDocumentoOF& s, QList<TOrden>& Ordenes, QString& Error);
    bool GenerarLineasOrden(const TOrden& Orden, const QString& Componente, const TSeleccionDocumentoOF& s,
                            QList<QVariantMap>& Lineas, QString& Error);
    QVariantMap Cabecera(const TOrden& o, const QString& Componente, const TSeleccionDocumentoOF& s);
    TSqlConnection& m_empresa;
    TMDAlmacen& m_almacen;
    TActividadesOF m_actividades;
    // The stock of the articles (orders' and materials') and the average prices of the
    // materials, asked once a run: the same articles come back in order after order.
    void CifrasAlmacen(const QStringList& Codigos, bool Precios);
    double StockCabecera(const QString& Codigo);
    // What the lines of the order being listed read, once for all its documents.
    std::shared_ptr<TDatosLineasOF> m_datos;
    QHash<QString, double> m_stock;
    QSet<QString> m_stockPedido;
    QHash<QString, TImporte> m_precios;
};
