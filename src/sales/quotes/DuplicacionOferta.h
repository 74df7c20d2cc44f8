#pragma once
// The copy of a quote into a new one, plain or as a revision that replaces it: the dialogue
// (revision or not, date, series, number) through the data layer's questions, then the new
// header, its lines and the routings of its lines written in one transaction, with the old
// quote marked replaced for a revision. A fault at any step leaves no copy and the old quote
// as it was. Margin lines are not copied.

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TXOQDatabase;
class TMDOfertas;

// What the user chose for the copy.
struct TDatosDuplicacionOferta
{
    bool Revision = false;
    QDateTime Fecha;
    qint64 Serie = -1;       // -1 without series
    qint64 Numero = 0;       // the number typed
    bool NumeroPropuesto = false; // the number is the numbering's proposal (another may take it)
};

class TDuplicacionOferta
{
public:
    TDuplicacionOferta(TXOQDatabase* Database, TMDOfertas& Ofertas);
    ~TDuplicacionOferta();

    // Called at each step of the copy with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    // The whole command for quote O: asks, then copies. The new quote's number, 0 when the
    // user ended the dialogue or the copy failed (Error set, after its notice).
    qint64 Duplicar(int NumeroOferta, QString& Error);
    // The dialogue alone: false when an answer ended it (an empty or cancelled date, series
    // or number answer, or a date or number that is not valid, after its notice).
    bool PedirDatos(int NumeroOferta, TDatosDuplicacionOferta& Datos);
    // The copy alone, in one transaction: the new number, 0 with Error set.
    qint64 Copiar(int NumeroOferta, const TDatosDuplicacionOferta& Datos, QString& Error);

private:
    struct TDatos;
    bool PedirSerie(TDatosDuplicacionOferta& Datos);
    void CopiarEnTransaccion(int Origen, qint64 Nueva, const TDatosDuplicacionOferta& Datos);
    void Paso(const char* Nombre);
    std::unique_ptr<TDatos> d;
};
