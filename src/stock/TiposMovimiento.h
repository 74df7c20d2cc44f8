#pragma once
// The seventeen kinds of stock movement and how each one moves the running balances, the
// average price and its own price. Every routine accepts a kind code ("SV") or a text holding
// a kind's description ("Salida por Venta a Cliente - albarán 12").

#include <QString>
#include <QStringList>

// How a kind moves the stock.
enum class TEfectoStock { Suma, Resta, Ninguno, Inventario };
// How a kind moves the average price.
enum class TEfectoPrecioMedio { MediaPonderada, MediaDelResto, SinCambio, PrecioDelRecuento };

struct TTipoMovimiento
{
    const char* codigo;
    const char* descripcion;
    bool entrada;
    char cuenta;  // 'P' supplier, 'C' customer, 0 whatever the document passes
    TEfectoStock efecto;
    bool valoradoAPrecioMedio;  // its price and amount are rewritten to the average price
    TEfectoPrecioMedio precioMedio;
    bool precioSinRegeneracion;  // a change of its price or amount alone needs no regeneration
};

// The kind of a code (exact) or of a text holding a description; nullptr when neither.
const TTipoMovimiento* BuscarTipoMovimiento(const QString& CodigoODescripcion);
// All seventeen, in the order of their codes.
const QList<TTipoMovimiento>& TiposMovimiento();

// The code of the last description the text contains; empty when none.
QString CodigoTipoMovimiento(const QString& Texto);
bool EsTipoEntrada(const QString& Tipo);
bool EsTipoSalida(const QString& Tipo);
bool EsTipoCuentaProveedor(const QString& Tipo);
bool EsTipoCuentaCliente(const QString& Tipo);
bool EsTipoPrecioSinRegeneracion(const QString& Tipo);
bool EsTipoEntradaDefectuosas(const QString& Tipo);
// The kinds whose movement brings a kit's assembly with it (codes only).
bool EsTipoConMontaje(const QString& Tipo);
