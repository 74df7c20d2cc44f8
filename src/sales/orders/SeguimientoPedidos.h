#pragma once
// Following customer order lines through what serves them: the order lines a filter selects,
// and for one line the quote lines it came from (with their auxiliary routing), the
// manufacturing and work orders launched for it (with their operations or internal units) and
// the open ones of its article that serve other lines, the purchase-order lines bought for it or
// for its orders, and the delivery-note lines that shipped it. Everything is read only.
//
// Each list is one bound statement. An order is linked to an order line when its NumeroPedido,
// a comma-separated list of "order/line" references, names the line: the list wrapped in commas
// is matched against a pattern built from the two integers, so "12/3" never matches "112/3".
// The figures of the order lines and the purchase lines come with their rows, by the pending
// rules of the stock module (no server function per row).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <initializer_list>
#include <utility>

class TModuloDatos;
class TSqlConnection;

enum class TOrdenSeguimiento { PorFechaEntrega, PorCliente, PorArticulo, PorOF };

struct TFiltroSeguimientoPedidos
{
    int DesdeCliente = 0;
    int HastaCliente = 999999999;
    int DesdeRegistro = 0;
    int HastaRegistro = 999999999;
    QString DesdeArticulo;
    QString HastaArticulo = QString(30, QLatin1Char('z'));
    QDate DesdeFecha{1990, 1, 1};
    QDate HastaFecha{9940, 12, 31};
    // An invalid date is an empty bound: with both empty only lines without a delivery date are
    // listed; with one, lines without a delivery date are listed with the dated ones.
    QDate DesdeFEntrega;
    QDate HastaFEntrega{9940, 12, 31};
    bool Previstos = false;
    bool Pendientes = true;
    bool Terminados = false;
    bool Anulados = false;
    TOrdenSeguimiento Orden = TOrdenSeguimiento::PorCliente;
    // The analysis-group ranges chosen ("" for none), as the data module's selection gives them.
    QString GruposAnalisis;
};

// The rows of one list with the names of their columns.
struct TListaSeguimiento
{
    QStringList Campos;
    QVector<QVector<QVariant>> Filas;
    QString Error; // the engine's text when the statement failed (no rows then)

    int Columna(const QString& Campo) const; // -1 when there is no such column
    QVariant Valor(int Fila, const QString& Campo) const;
};

enum class TTiemposOperacion { Ejecucion, Totales };

class TSeguimientoPedidos
{
public:
    // Modulo gives the analysis-group conditions; without it the groups are not applied.
    explicit TSeguimientoPedidos(TSqlConnection& Conexion, TModuloDatos* Modulo = nullptr);

    // The pattern a linked order's wrapped NumeroPedido matches: "%,12/3,%".
    static QString PatronEnlace(int NumeroRegistro, int Linea);
    // The planned time of an operation for Cantidad pieces: its preparation plus the pieces at
    // the execution rate (pieces per hour for the unit "P/Hora", hours per piece otherwise); 0
    // without an execution rate.
    static double TiempoOperacionPrevisto(double Preparacion, double Ejecucion, double Cantidad, const QString& Unidad);
    // An upper text bound made only of "z" is no bound: codes starting with "Ñ" or an accented
    // letter sort after "z" in the engines' byte order.
    static bool EsCotaAbierta(const QString& Hasta);
    // "Alias.Estado IN (...)" over the ticked states, bound into Valores; no state selects nothing.
    static QString CondicionEstados(const QString& Alias, std::initializer_list<std::pair<bool, const char*>> Estados,
                                    QVariantList& Valores);

    // The order lines of the filter with their customer's name, the order's SuPedido, Cambio,
    // CodigoMoneda and currency Decimales, and CantidadEnviada, CantidadPendiente,
    // ImportePendiente (base currency) and EstadoExtendido ("Cursado a Proveedor" for a pending
    // line a purchase-order line was bought for).
    TListaSeguimiento LineasPedido(const TFiltroSeguimientoPedidos& Filtro);

    // What serves order line NumeroRegistro/Linea (-1/-1 for none: every list is empty).
    TListaSeguimiento LineasOferta(int NumeroRegistro, int Linea);
    TListaSeguimiento OrdenesFabricacion(int NumeroRegistro, int Linea);
    TListaSeguimiento OrdenesFabricacionAbiertas(int NumeroRegistro, int Linea, const QString& CodigoArticulo);
    TListaSeguimiento OrdenesTrabajo(int NumeroRegistro, int Linea);
    TListaSeguimiento OrdenesTrabajoAbiertas(int NumeroRegistro, int Linea, const QString& CodigoArticulo);
    // With CantidadRecibida, CantidadPendiente, ImportePendiente (base currency), NombreProveedor
    // and CodigoArticulo2 (the component of the operation an "OF:" article code names).
    TListaSeguimiento LineasPedidoCompra(int NumeroRegistro, int Linea);
    TListaSeguimiento LineasAlbaran(int NumeroRegistro, int Linea);

    // The order lines made from quote line NumeroOferta/Linea, with the figures of LineasPedido.
    TListaSeguimiento LineasPedidoOferta(int NumeroOferta, int Linea);
    // The purchase lines whose article code or destination is one of Destinos ("OF:12/3",
    // "PC:5/1"...), with the figures of LineasPedidoCompra.
    TListaSeguimiento LineasPedidoCompraDestinos(const QVariantList& Destinos);
    // One bound read-only statement as a list.
    TListaSeguimiento Leer(const QString& Sql, const QVariantList& Valores);

    // The auxiliary routing of quote line NumeroOferta/Linea.
    TListaSeguimiento OperacionesAuxiliares(int NumeroOferta, int Linea);
    TListaSeguimiento ComponentesAuxiliares(int NumeroOferta, int Linea);
    TListaSeguimiento OperacionesAlternativasAuxiliares(int NumeroOferta, int Linea);
    // The operations of a manufacturing order and the internal units of a work order with what
    // their work parts reported: CantidadRealizada, TiempoEjecucionReal, GradoAvance. With
    // Tiempos Ejecucion the times are execution times as recorded (the planned one as the
    // operation holds it); with Totales they are the operation's whole time: the real one adds
    // the parts' preparation, the planned one is TiempoOperacionPrevisto.
    TListaSeguimiento OperacionesOrden(int NumeroOrden, TTiemposOperacion Tiempos = TTiemposOperacion::Ejecucion);
    TListaSeguimiento UnidadesOrdenTrab(int NumeroOrden);

private:
    TListaSeguimiento LeerLineasPedido(const QString& Condicion, const QVariantList& Valores, const QString& Orden);
    // What a purchase line bought for the order line names as its article code or destination.
    QVariantList DestinosLinea(int NumeroRegistro, int Linea, QString& Error);
    QString CondicionLineas(const TFiltroSeguimientoPedidos& Filtro, QVariantList& Valores);
    void ParametrosMoneda(bool& Invertido, int& DecimalesBase);

    TSqlConnection& m_conexion;
    TModuloDatos* m_modulo = nullptr;
};
