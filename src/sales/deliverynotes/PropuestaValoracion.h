#pragma once
// The lines with which a work order is charged to a customer: one line for the order itself,
// then, as chosen, its materials, its labour and expenses and its external works, each valued
// at cost and priced with the margin of the general parameters. An order with its own sale
// price is charged by that price: its other lines carry quantities and texts only. Margin,
// sale price and amount are kept consistent when the user changes one of them.

#include <QDateTime>
#include <QList>
#include <QString>

class TXOQDatabase;
class TMDAlmacen;

struct TFilaPropuesta
{
    int Linea = 0;
    QString CodigoArticulo;
    QString Descripcion;
    QString DescripcionAmpliada;
    double Cantidad = 0;
    double PrecioCoste = 0;
    double PorcentajeMargen = 0;
    double PrecioVenta = 0;
    double Dto1 = 0, Dto2 = 0, Dto3 = 0;
    double Importe = 0;
};

struct TOpcionesPropuesta
{
    bool IncluirMateriales = true;
    bool IncluirManoObra = true;
    bool IncluirTrabajosExternos = true;
    bool UtilizarPrecioVenta = false;
};

class TPropuestaValoracion
{
public:
    TPropuestaValoracion(TXOQDatabase* Database, TMDAlmacen& Almacen);

    // The customer, date, currency and rate of the delivery note being charged.
    int CodigoCliente = 0;
    QDateTime Fecha;
    int CodigoMoneda = 0;
    double CambioMoneda = 1;
    // Notices of rows that could not be computed ("Imposible grabar el registro. Motivo: ...").
    QStringList Avisos;

    // The proposal for a work order: the order's row (Linea 0), then rows numbered 2, 3, ...
    QList<TFilaPropuesta> Calcular(int NumeroOrden, const TOpcionesPropuesta& Opciones);

    // A new margin: with a cost, the sale price follows, and the amount.
    void CambiarMargen(TFilaPropuesta& Fila, double Margen) const;
    // A new sale price: with a cost, the margin follows; the amount always.
    void CambiarPrecioVenta(TFilaPropuesta& Fila, double Precio) const;
    // The amount of a row from its quantity, sale price and discounts.
    void CalcularImporte(TFilaPropuesta& Fila) const;
    static double Subtotal(const QList<TFilaPropuesta>& Filas);

private:
    void Materiales(int NumeroOrden, bool Valorada, bool PrecioVenta, QList<TFilaPropuesta>& Filas, int& Contador);
    void ManoObra(int NumeroOrden, bool Valorada, QList<TFilaPropuesta>& Filas, int& Contador);
    void Externos(int NumeroOrden, bool Valorada, QList<TFilaPropuesta>& Filas, int& Contador);
    double ParametroGeneral(const char* Campo) const;
    QString ParametroOrdenes(const QString& Campo);
    static double Numero(const QVariant& Valor);

    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
};
