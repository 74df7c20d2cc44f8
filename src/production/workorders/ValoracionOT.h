#pragma once
// The valuation of a work order: for each section (commercial, external and internal units, the
// orders below it) the planned and the real value of every unit or order, the section's totals
// and the order's total, as rows to show. Each section's figures come from grouped statements
// over all its units (the dependent orders' from grouped statements over their list), so the
// number of statements does not grow with the units or the orders.

#include <QList>
#include <QString>

class TMDFabricacion;

// A row of the valuation: a blank row has no description and no values; a heading has a
// description only.
struct TFilaValoracionOT
{
    QString Descripcion;
    bool ConValores = false;
    double Prevista = 0, Real = 0;
    double Desviacion() const { return Prevista - Real; }
    // A control unit, whose values summarize the units it covers.
    bool Control = false;
};

struct TOpcionesValoracionOT
{
    bool Detalle = true; // one row per unit and the headings; otherwise only the totals
    bool Comerciales = true, Externas = true, Internas = true, Dependientes = true;
    bool OperacionesDependientes = true; // rows for the internal units a control unit covers
};

class TValoracionOT
{
public:
    explicit TValoracionOT(TMDFabricacion& Fabricacion);

    QList<TFilaValoracionOT> Filas(int NumeroOrden, const TOpcionesValoracionOT& Opciones);

private:
    struct TTotales
    {
        double Prevista = 0, Real = 0;
    };
    void Comerciales(int Orden, bool Detalle, TTotales& t);
    void Externas(int Orden, bool Detalle, TTotales& t);
    void Internas(int Orden, const TOpcionesValoracionOT& o, TTotales& t);
    void Dependientes(int Orden, bool Detalle, TTotales& t);
    void Valor(const QString& Descripcion, double Prevista, double Real, bool Control = false);
    void Texto(const QString& Descripcion = {});

    TMDFabricacion& m_fabricacion;
    QList<TFilaValoracionOT> m_filas;
};
