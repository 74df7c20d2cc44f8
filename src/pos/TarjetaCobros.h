#pragma once
// The rows of a receipt card: a card kept for a customer's document gets one line per cash
// movement of that document (its customer or supplier, kind and number) in movement order, but
// only the line of the movement being printed is filled, so that on paper the new line lands
// below those printed before. The collection card counts its lines from 1 and converts the
// amount at the movement's rate; the advance card counts from 3 and prints the amount stored.

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class TSqlConnection;

enum class TTipoTarjeta { Cobros, Anticipo };

// What the caller hands the card.
struct TEntradaTarjeta
{
    int Contador = 0;
    QString Tipo;
    int ClienteProveedor = 0;
    int NumeroEfecto = 0;
    // Collection card: the document's pending total before the movement; advance card: the
    // movement's amount at its rate.
    double Saldo = 0;
};

struct TFilaTarjeta
{
    int Linea = 0;
    bool Llena = false; // the printed movement's line
    int NumeroFactura = 0;
    int NumeroOrden = 0;
    QDateTime Fecha;
    double Importe = 0;
    QString Descripcion;
    int CodigoAgente = 0;
    QString NombreAgente;
    double SaldoAnterior = 0;
    double SaldoPosterior = 0;
    int Contador = 0;
    int CodigoMoneda = 0;
    QString AbreviaturaMoneda;
    double Cambio = 0;
};

struct TDatosTarjeta
{
    bool HayMovimientos = false; // EFECTIVO holds any row at all
    // The column titles are printed: the movement is its document's first, or was not found.
    bool EsPrimeraLinea = true;
    // Esc stopped the preparation: nothing is to be printed.
    bool Interrumpido = false;
    QList<TFilaTarjeta> Filas;
};

class TTarjetaCobros
{
public:
    // The rows of the card; false when a table cannot be read. Interrumpir is asked before each
    // movement and stops the preparation (Datos.Interrumpido).
    static bool Preparar(TSqlConnection& Conexion, TTipoTarjeta Tipo, const TEntradaTarjeta& Entrada,
                         TDatosTarjeta& Datos,
                         const std::function<bool()>& Interrumpir = {});
    static int PrimeraLinea(TTipoTarjeta Tipo) { return Tipo == TTipoTarjeta::Cobros ? 1 : 3; }
};
