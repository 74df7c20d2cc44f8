#pragma once
// The rows of the order confirmation: one header row per selected order and one row per printed
// line, as the print engine's two tables take them. The orders come with every name they print
// in one statement and their lines in another, both in key order (the printed line numbers
// follow the order's own lines, whatever order the engine would return them in); only the
// customer's code of an article is asked of the stock module, once per customer and article.

#include "platform/db/SqlListas.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TSqlConnection;
struct TFilaEnRespuesta;
struct TSqlResult;

// What the confirmation lists: the ranges and the window's options.
struct TSeleccionConfirmacion
{
    qint64 DesdeRegistro = 0, HastaRegistro = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFecha, HastaFecha;
    bool ExcluirLineasAnuladas = true;
    // Prices, discounts and totals filled (the order totals computed); otherwise left empty.
    bool Valorada = true;
    // Only orders in state "Pendiente", and of them the lines in that state.
    bool SoloPendientes = false;
    // The listing prints to a PDF file (an e-mail): the customer's e-mail format is used.
    bool SalidaPDF = false;
};

// The rows of a run, by column name of the engine's tables.
struct TFilasConfirmacion
{
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

class TConfirmacionPedidos
{
public:
    TConfirmacionPedidos(TSqlConnection& Empresa, TMDAlmacen& Almacen);

    // The declarations of the engine's header table ("Temporal") and line table ("LTemporal").
    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();
    // The columns of each table with the element types their rows travel in.
    static QList<TColumnaLista> ColumnasCabecera();
    static QList<TColumnaLista> ColumnasLineas();

    // The rows of the orders selected. Cancelado is asked before each order: true stops the run
    // (Filas then holds no rows and the answer is false without Error). False with Error when
    // the orders or their lines cannot be read.
    bool Leer(const TSeleccionConfirmacion& Seleccion, TFilasConfirmacion& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});

    // Writes the rows into the engine's tables (one statement per table on PostgreSQL). False
    // with Error.
    static bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                       const TFilasConfirmacion& Filas, QString& Error);

    // The printed description of a line: the items of the order parameter CfgDescripcionPedido
    // ("Descripcion+DescripcionAmpliada" when empty) each followed by CR LF, the last CR LF
    // dropped. The extended text is the line's own, else its short text when the items do not
    // print it already.
    static QString Descripcion(const QString& CfgDescripcion, const QString& Descripcion, const QString& Ampliada);

private:
    QVariantMap Cabecera(const TFilaEnRespuesta& p, const QString& Separador, const TSeleccionConfirmacion& s) const;
    QVariantMap Linea(const TFilaEnRespuesta& l, int Contador, const QString& CfgDescripcion,
                      const TSeleccionConfirmacion& s);
    QPair<QString, QString> CodigosCliente(int Cliente, const QString& Articulo);
    void RecordarCodigosCliente(const TSqlResult& Lineas);

    TSqlConnection& m_empresa;
    TMDAlmacen& m_almacen;
    QHash<QPair<int, QString>, QPair<QString, QString>> m_codigosCliente;
};
