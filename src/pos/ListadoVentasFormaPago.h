#pragma once
// The sales of one payment-method grouping and the cash movements of a period: the tickets paid
// by the grouping's methods (section 1), the collections and advances (2), the payments (3) and
// the cash withdrawals (4), grouped by agent (sales also by payment method), ticket by ticket and
// movement by movement or one row per section, group and day. It reads only: its rows live in
// memory in the order of the listing's key Tipo;Prefijo1;Fecha;Numero.
//
// The grouping's list of payment methods is a text users type: it is read into whole numbers and
// bound, never written into a statement. The tickets' totals come from the one sales totals
// calculation over all of them at once, and the notes that do not count are read once.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>
#include <tuple>

class TSqlConnection;

// What the selection window hands the report.
struct SeleccionListadoVentas
{
    QDate DesdeFecha, HastaFecha;
    int DesdeTicket = 0, HastaTicket = 999999999;
    int DesdeAgente = 0, HastaAgente = 9999;
    int DesdeMoneda = 0, HastaMoneda = 9999;
    bool IncluirVentas = true, IncluirCobros = true, IncluirPagos = true, IncluirRetiradaEfectivo = true;
    int AgrupacionFormasPago = 0;
    bool PorAgente = true, PorFormaDePago = false;
    bool EnMonedaOriginal = false, ResumenDiario = false, ExcluirNoComputables = true;
};

struct TFilaListadoVentas
{
    int Tipo = 0;     // 1 sales, 2 collections and advances, 3 payments, 4 withdrawals
    int Prefijo1 = 0; // agent, or payment method for sales by payment method
    QDateTime Fecha;
    int Numero = 0;   // ticket or counter; 0 on a daily summary row
    QString DescripcionPrefijo1;
    int Campo2 = 0;
    QString DescripcionCampo2;
    int CodigoClienteProveedor = 0;
    QString NombreClienteProveedor;
    double Importe = 0;
    QString Descripcion;
};

class TListadoVentasFormaPago
{
public:
    TListadoVentasFormaPago(TSqlConnection& Conexion, const SeleccionListadoVentas& Seleccion);

    // The payment methods of a grouping's list ("1, 2,3," gives 1, 2, 3; line breaks separate
    // too, blanks and empty elements are dropped). False when an element is no whole number.
    static bool FormasPagoDeLista(const QString& Lista, QList<int>& Codigos);
    static QString MensajeFormasPagoIncorrectas();

    // The listing's title: "Listado de Ventas", and ". (" + the grouping's description + ")"
    // when the grouping exists.
    QString Titulo();

    // Fills the rows of the sections asked for. Interrumpir is asked after each row and stops the
    // run (Interrumpido() then). False with the reason in Error when a statement failed or the
    // grouping's list is not a list of whole numbers.
    bool Cargar(const std::function<bool()>& Interrumpir, QString& Error);
    bool Interrumpido() const { return FInterrumpido; }

    QVector<TFilaListadoVentas> Filas() const;
    double TotalVentas = 0, TotalCobros = 0, TotalPagos = 0, TotalRetiradaEfectivo = 0;
    qint64 Sentencias() const { return FSentencias; }

private:
    // The day as its number: the rows are many and a date-time compares through its time zone.
    using TClave = std::tuple<int, int, qint64, int>;
    bool CargarVentas(QString& Error);
    bool CargarEfectivo(const QString& Tipo, int Seccion, const QString& TablaNombres, double& Total,
                        QString& Error);
    bool FormasPago(QList<int>& Codigos, QString& Error);
    TFilaListadoVentas& Fila(int Tipo, int Prefijo1, const QDate& Dia, int Numero);
    bool Seguir();

    TSqlConnection& FConexion;
    SeleccionListadoVentas FSeleccion;
    std::function<bool()> FInterrumpir;
    bool FInterrumpido = false;
    QMap<TClave, TFilaListadoVentas> FFilas;
    QHash<qint64, QDateTime> FDias; // each day of the rows made (by its number), as its rows hold it
    qint64 FSentencias = 0;
};
