#pragma once
// The print data of sales invoices: for every invoice of a selection, one header row in the
// print engine's table `Temporal` and its printable lines in `LTemporal`, both declared on the
// general database for the session and filled for one run. The invoice listing fills them and
// hands them to the print engine; nothing here shows a window.

#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TMDAlmacen;
class TMDFacturacion;
class TSqlConnection;
class TTablasListado;
struct TSqlResult;

// Which customers' invoices a run prints, by their instruction "TipoEmisionFactura".
struct TEmisionesFactura {
    bool Normal = true;
    bool EMail = false;
    bool EMailZNE = false;
    bool XMLZNE = false;
};

// The ranges of a run; a lower bound of 0 also takes rows without a value.
struct TRangosListadoFacturas {
    qint32 DesdeFactura = 0, HastaFactura = 999999999;
    qint32 DesdeCliente = 0, HastaCliente = 999999999;
    qint32 DesdeAgente = 0, HastaAgente = 9999;
    qint32 DesdeResponsableCuenta = 0, HastaResponsableCuenta = 9999;
    qint32 DesdeFPago = 0, HastaFPago = 9999;
    QDate DesdeFecha, HastaFecha;
};

// Everything the window's controls and the driver's selection decide about the print data.
struct TAjustesImpresionFactura {
    bool EnMonedaOriginal = true;
    QString PorcentajeImportes = QStringLiteral("100");
    QString NumeroCopias = QStringLiteral("Por Cliente");
    bool OrdenarAlbaranesPorFecha = true;
    bool AgruparArticulosConDistintoLote = false;
    bool AgruparAlbaranEnLinea = false;
    QString ImpresoraIncondicional;
    TEmisionesFactura Emisiones;
    QString TipoDocumento;
    TOpcionesListadoFacturas Opciones;
    QString DatosCobro;
    QList<qint32> Lista; // when not empty: these invoices instead of the ranges
    TRangosListadoFacturas Rangos;
};

enum class TResultadoDatosFactura {
    Completo,  // every selected invoice is in the tables
    Cancelado, // Esc, or the user chose not to print an incomplete run: print nothing
    Fallido,   // the selection or the tables could not be had: print nothing
};

class TDatosImpresionFactura
{
public:
    TDatosImpresionFactura(TSqlConnection& Empresa, TSqlConnection& General, TMDFacturacion& Facturacion,
                           TMDAlmacen* Almacen);
    ~TDatosImpresionFactura();

    // The two tables for this run: the session's, made by its first run and emptied by each
    // Generar (see TVigenciaTablasListado). A run's rows stay until the next run: Conservar
    // (kept for checks) changes nothing for them.
    bool CrearTablas(const QString& Propietario, bool Conservar = false);
    const QString& TablaCabeceras() const { return m_cabeceras; }
    const QString& TablaLineas() const { return m_lineas; }

    // Fills the tables for the selection; Error says why when not Completo.
    TResultadoDatosFactura Generar(const TAjustesImpresionFactura& Ajustes);
    int FacturasGeneradas() const { return m_facturas; }
    const QString& Error() const { return m_error; }

    // Whether an invoice of a customer with this "TipoEmisionFactura" is printed.
    static bool EmisionAceptada(const TEmisionesFactura& Emisiones, const QString& TipoEmision);
    // The table declarations, as the print formats name their columns.
    static QString DeclaracionCabeceras();
    static QString DeclaracionLineas();

    // The TicketBAI identifier and QR text of an invoice (default: the tax module).
    std::function<void(int NumeroFactura, QString& Id, QString& QR)> ValoresTicketBAI;
    // Asked when the bills of an invoice cannot be read: true prints the invoices filled before
    // it (default: a question whose default is "NO").
    std::function<bool(const QString& Error)> ImprimirIncompleto;

private:
    struct TContexto;
    struct TCabecera;
    struct TFilaLinea;
    struct TLineaNota;
    struct TColumnasNota;
    using TFila = QVariantMap;

    bool Cabecera(TContexto& c);
    bool Vencimientos(TContexto& c, double TotalFactura, double Anticipo);
    void ImportesRegla(TContexto& c);
    void LeerLineas(TContexto& c);
    void GenerarLineas(TContexto& c);
    void GenerarLineasAlbaranes(TContexto& c);
    void GenerarLineasAgrupadasPorAlbaran(TContexto& c);
    void GenerarLineasObras(TContexto& c);
    void InsertarLineaAlbaran(TContexto& c, int Indice, int& Linea);
    void InsertarLineaPedido(TContexto& c, int Indice, int& Linea);
    void InsertarLineaSeparadora(TContexto& c, int& Linea);
    QString ReferenciaPedidoLinea(TContexto& c, const TLineaNota& l);
    // The same from the references the line read of its delivery note and order, and the order's
    // row, already looked up.
    QString ReferenciaPedido(const TContexto& c, const QString& SuPedidoAlbaran, const QString& SuPedidoPedido,
                             const TFila& Pedido) const;
    bool FusionarLote(TContexto& c, const TLineaNota& l, const QString& Clave);
    bool FusionarEcotasa(TContexto& c, const TLineaNota& l);
    void Sumar(const TContexto& c, const TLineaNota& l, TFilaLinea& Fila) const;
    double ImporteLinea(const TContexto& c, double Importe) const;
    void ComponentesRuta(TContexto& c, const TLineaNota& l, int& Linea);
    QString ComponerDescripcion(const QString& Descripcion, const QString& Ampliada);
    void PrecioEImporte(const TContexto& c, double Precio, double Importe, TFilaLinea& Fila) const;
    QString TextoLote(const TLineaNota& l);
    // The delivery-note lines a statement reads, their columns found once; Facturas, when given,
    // gets each line's value of the column Columna. False, with no lines, when the statement
    // fails.
    static bool LineasNota(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores,
                           std::vector<TLineaNota>& Lineas, const QString& Columna = {}, QList<int>* Facturas = nullptr);
    // The select list of the delivery-note lines of Tabla: the columns a line takes and the
    // invoice's column Columna, those of them the table has.
    QString ColumnasLineasNota(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna);
    // The select list naming those of Nombres that Tabla has, as `*` names them ("*" when it
    // has none or its columns cannot be read).
    QString ColumnasLeidas(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Nombres);
    // One row (its values in the order of Columnas); false with the error.
    bool Grabar(const QString& Tabla, const QStringList& Columnas, const QVariant* Valores);

    // A window of invoices read in a few statements for all of them (their customers, lines,
    // notes, orders, articles, dates and bills) instead of a few for each; the rows of the
    // window written together at its end.
    void LeerVentana(TContexto& c, const QList<TFila>& Facturas);
    // Rows of Tabla by a bound list of keys (TipoPostgres: the keys' array type on PostgreSQL).
    void LeerFilas(const QString& Tabla, const QString& Columna, const QVariantList& Claves, const QString& TipoPostgres);
    void LeerFechasVentana(TContexto& c, const QList<TFila>& Facturas);
    // The latest date of the delivery notes of an invoice's lines the window read (invalid for none).
    QDateTime UltimaNotaVentana(int NumeroFactura);
    void LeerEfectosVentana(TContexto& c, const QList<TFila>& Facturas);
    // The customer-article specifications of the window's lines, for all their pairs at once.
    void LeerEspecificacionesVentana();
    bool TablaEfectos(TContexto& c, const TFila& Factura, QString& Tabla, bool& EnPagos);
    void ReservarLineasVentana();
    void GrabarVentana();
    // Rows held by position over Columnas (each Columnas.size() values); answers the rows left
    // out.
    QList<int> GrabarFilas(const QString& Tabla, const QStringList& Columnas, const QList<const QVariant*>& Filas);

    // Cached look-ups of master rows by key (the columns ColumnasMaestro names, on the company
    // database, silent).
    TFila Fila(const QString& Tabla, const QString& Columna, const QVariant& Clave);
    // The cached rows of Tabla by its column Columna (none yet the first time it is asked for).
    QHash<QString, TFila>& FilasMaestro(const QString& Tabla, const QString& Columna);
    // The select list of a master table's rows: the columns the print data read of it.
    QString ColumnasMaestro(const QString& Tabla);
    QString Instruccion(int CodigoCliente, const QString& Nombre);
    // A customer's specification of an article (plan, alternative code, EAN, version), cached.
    QVariantList EspecificacionCliente(int CodigoCliente, const QString& CodigoArticulo);
    QString ParametroFacturacion(const QString& Nombre);
    QString ParametroGeneral(const QString& Nombre) const;
    double AlCambio(double Cambio, double Importe) const;
    QString Traducir(const QString& Original, int CodigoCliente);

    TSqlConnection& m_empresa;
    TSqlConnection& m_general;
    TMDFacturacion& m_facturacion;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TTablasListado> m_tablas;
    QString m_cabeceras, m_lineas;
    // The tables CrearTablas made rather than took over, empty until the next Generar writes them.
    QStringList m_tablasVacias;
    // Master rows by table and column, then by key as text. The few tables are found by their
    // names compared (every line looks up several rows: hashing both names each time cost more),
    // and a deque keeps each table's rows in place as others are added.
    struct TFilasMaestro {
        QString Tabla, Columna;
        QHash<QString, TFila> Filas;
        QVariant UltimaClave; // the key last asked for, and its row
        TFila Ultima;
    };
    // The cached rows of Tabla by its column Columna, with its last look-up (none yet the first time).
    TFilasMaestro& TablaMaestra(const QString& Tabla, const QString& Columna);
    std::deque<TFilasMaestro> m_cache;
    QHash<QString, QString> m_instrucciones;
    QHash<QString, QVariantList> m_sucursales; // bank branch: name, branch name, town
    QHash<QPair<int, QString>, QVariantList> m_especificaciones; // by customer and article
    TFila m_parafact;
    QHash<QString, QString> m_parametrosFacturacion; // each name's answer, found once
    // The elements of a line's description ("CfgDescripcionFactura"), split once.
    enum class TElementoDescripcion { Descripcion, Ampliada };
    std::vector<TElementoDescripcion> m_elementosDescripcion;
    bool m_descripcionSinBreve = false; // no "Descripcion" element: an empty extended text takes it
    bool m_descripcionLeida = false;
    bool m_parafactLeido = false;
    // What the current window read for each of its invoices.
    struct TEfectosFactura {
        bool Ok = true;
        QString Error;
        QList<TFila> Filas;
    };
    QHash<QString, QStringList> m_columnasTablas; // a run's tables' columns, by database and table
    QHash<int, std::vector<TLineaNota>> m_lineasVentana;
    QHash<int, QDateTime> m_fechasOperacion;
    QHash<int, int> m_ejercicios;
    QHash<int, TEfectosFactura> m_efectos;
    QString m_gestionNegativos; // read once a run
    bool m_gestionNegativosLeida = false;
    QDateTime m_fechaMinima; // the date of an invoice without operations, read once a run
    std::vector<TCabecera> m_cabecerasPendientes;
    std::vector<TFilaLinea> m_lineasPendientes;
    int m_facturas = 0;
    QString m_error;
};
