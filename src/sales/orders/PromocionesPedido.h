#pragma once
// Promotions on a customer order: line promotions split part of a line's quantity off at the
// promotion's condition, add a discount, impose a price or add a gift line; global promotions
// raise the order's special discount or add a gift line once the order's lines reach a
// threshold. One run is one transaction: it ends with every change written or none.
//
// The promotions of the run and their filters are read once; a filter is a typed condition
// (codes, a range, a list, analysis-group ranges) checked against bound reads, never SQL text.

#include "platform/base/Importe.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TXOQDatabase;
class TMDAlmacen;
class TSqlConnection;

// One filter memo of a promotion (customers or articles). Lines "Codigo=" give one code, a
// range "a..b" or a list "a,b,c" (the last such line counts); lines "(GA)TABLA.Categoria=" give
// an analysis-group condition on that category (one group or a range); other lines are ignored.
struct TFiltroPromocion
{
    enum TCodigos { Todos, Uno, Rango, Lista };
    struct TGrupo
    {
        QString Categoria, Desde, Hasta;
    };
    TCodigos Codigos = Todos;
    QString Desde, Hasta;  // Uno: Desde; Rango: both bounds
    QStringList Valores; // Lista: the codes
    QList<TGrupo> Grupos;

    static TFiltroPromocion Leer(const QString& Texto);
    bool Vacio() const { return Codigos == Todos && Grupos.isEmpty(); }
    // Whether a code meets the code condition: as numbers when Numerico (customers), else as
    // texts (articles).
    bool AceptaCodigo(const QString& Codigo, bool Numerico) const;
    // Whether a record's groups (category, group code) meet every group condition.
    bool AceptaGrupos(const QList<QPair<QString, QString>>& GruposDelRegistro) const;
};

// A row of PROMCION as the runs use it.
struct TPromocion
{
    int Codigo = 0;
    QString Tipo, Comportamiento, EsPrecioNeto, CodigoArticuloRegalo;
    QDate FechaInicio;
    double CantidadX = 0, CantidadY = 0, Descuento = 0, Precio = 0;
    TFiltroPromocion Clientes, Articulos;

    bool NoAcumulable() const { return Comportamiento == QLatin1String("NoAcumulable"); }
};

class TPromocionesPedido
{
public:
    TPromocionesPedido(TXOQDatabase* Database, TMDAlmacen& Almacen);

    // Applies the line and global promotions to the order and numbers its lines 1, 2, 3...
    // (generated eco-tax lines keep theirs). False, with the reason in Error and the order as it
    // was, when anything failed.
    bool AplicarPromocionesPedido(int NumeroRegistro);
    QString Error;

    // The active "ERP" line promotions of the date whose filters take the customer and the
    // article (an empty article passes the article filter), in code order; none for customer 0.
    QList<TPromocion> GetPromocionesLineales(int CodigoCliente, const QString& CodigoArticulo, const QDate& Fecha);
    // The global promotions the order takes, in the order they apply: the latest-starting
    // non-cumulative one alone when there is one, else all, those giving units (CantidadY > 0)
    // first, by code as text.
    QList<TPromocion> GetPromocionesGlobales(int CodigoCliente, const QDate& Fecha);

    // Called with 1, 2, ... before each statement that writes; a test throws from it to prove
    // that a fault at any statement leaves the order as it was.
    std::function<void(int Sentencia)> PuntoControl;

private:
    struct TLineaEjecucion;
    struct TEjecucion;
    QList<TPromocion> Leer(const QString& Tipo, const QDate& Fecha);
    bool Acepta(const TFiltroPromocion& Filtro, const QString& Tabla, const QString& Codigo);
    QList<TPromocion> Filtrar(const QList<TPromocion>& Promociones, int Cliente, const QString& Articulo);
    bool Ejecutar(TEjecucion& e);
    void Lineales(TEjecucion& e);
    void Globales(TEjecucion& e);
    void Escribir(TEjecucion& e);
    TImporte Importe(const TEjecucion& e, const TLineaEjecucion& l);
    TLineaEjecucion LineaRegalo(const QString& Articulo, const TLineaEjecucion* Origen);

    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
    // What the filters of one run read of a customer or article: whether it exists and its
    // analysis groups, by table and code.
    struct TRegistroFiltrado
    {
        bool Existe = false;
        QList<QPair<QString, QString>> Grupos;
    };
    QHash<QString, TRegistroFiltrado> m_filtrados;
    const TRegistroFiltrado& Filtrado(const QString& Tabla, const QString& Codigo);
    TSqlConnection& Conexion();
};
