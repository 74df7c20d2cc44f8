#pragma once
// The choice of customer-quote lines that are to become order lines: the customer's quotes in
// state "Ofertada" with their lines in that state, the lines the user marks (one by one or a
// whole quote), the quantity to take of each and the state each quote line is to get. The order
// window reads the chosen lines and whether they make up one whole quote (EsOfertaParcial).
//
// The quotes and their lines are read by two statements, however many there are; the quantity
// already in orders comes with each line.

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class TMDAlmacen;
class TXOQDatabase;
class TSqlConnection;

struct TOfertaSeleccion
{
    int NumeroOferta = 0;
    QDateTime FechaOferta;
    QString SuReferencia;
    QString EstadoGlobal;
    int CodigoCliente = 0;
};

struct TLineaSeleccionOferta
{
    int NumeroOferta = 0;
    int Linea = 0;
    bool Seleccionado = false;
    QString CodigoArticulo;
    QString Descripcion;
    double Cantidad = 0;        // the quantity to take; starts as the quoted one
    QDateTime FechaEntrega;
    QString Estado;             // the state the quote line is to get
    double CantidadAceptada = 0; // already in orders
};

class TSeleccionOfertas
{
public:
    TSeleccionOfertas(TXOQDatabase* Database, TMDAlmacen& Almacen);

    // The states a quote line may be given.
    static const QStringList& Estados();

    // The customer's quotes and lines again; every choice made so far is dropped. False when
    // reading failed (nothing is left loaded then).
    bool Cargar(int CodigoCliente);
    // Drops everything loaded.
    void Vaciar();

    const QVector<TOfertaSeleccion>& Ofertas() const { return m_ofertas; }
    const QVector<TLineaSeleccionOferta>& Lineas() const { return m_lineas; }
    TLineaSeleccionOferta& Linea(int i) { return m_lineas[i]; }
    // The indexes in Lineas() of a quote's lines, in line order.
    QVector<int> LineasDe(int NumeroOferta) const;
    bool OfertaMarcada(int NumeroOferta) const { return m_marcadas.contains(NumeroOferta); }

    // Marks the quote (every line not chosen is chosen and takes the accept rule) or, when it is
    // marked, unmarks it (every chosen line is cleared and left "Aceptada").
    void MarcarOferta(int NumeroOferta);
    // Chooses the line (with the accept rule) or clears it (back to "Ofertada").
    void MarcarLinea(int Indice);
    // The accept rule: "Aceptada" when what is still to accept of the quote line is covered by
    // the quantity taken (within 0.00001), else "Ofertada".
    void AplicarReglaAceptacion(TLineaSeleccionOferta& Linea);
    // A changed quantity recomputes the state; the choice stays.
    void CambiarCantidad(int Indice, double Cantidad);
    static bool EstadoValido(const QString& Estado) { return Estados().contains(Estado); }

    // The chosen lines of every quote, in key order (quote, line).
    QVector<TLineaSeleccionOferta> Seleccionadas() const;
    // False when nothing is chosen, or the chosen lines are every line of one quote (all its
    // states counted) with the quoted quantities in sum (compared as amounts); true otherwise.
    bool EsOfertaParcial();

private:
    TSqlConnection& Conexion();

    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
    QVector<TOfertaSeleccion> m_ofertas;
    QVector<TLineaSeleccionOferta> m_lineas;
    QSet<int> m_marcadas;
};
