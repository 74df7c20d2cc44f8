#pragma once
// The margins and costs of a quote: the margin lines of a document (a quote header, by its
// number, or a line's auxiliary routing, by its document key "quote/line") made from a margin
// template and recalculated with the formula language; the unit cost of a routing's
// operations and components; and the simulator of a routing's costs for a quantity.
//
// It runs on the company connection of the database given; every write of several statements
// is one transaction. Values reach SQL as bound parameters.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "stock/TMDAlmacen.h"

#include <functional>
#include <memory>

class TXOQDatabase;

// The margin code whose lines are fixed (internal and external operations, materials by the
// general profit margins) instead of read from a template.
inline const QString kMargenSimple = QStringLiteral("Simple");

// The costs of one routing document, as the unit cost of a quote line gives them.
using TCostesRuta = TMDAlmacen::TCosteUnitario;

// The simulator's figures: unit and total (unit × quantity) per row.
struct TSimulacionRuta
{
    double Cantidad = 0;
    double Internas = 0, Externas = 0, Componentes = 0, Margen = 0;
    double Subtotal() const { return Internas + Externas + Componentes; }
    double Total() const { return Subtotal() + Margen; }
};

// What a recalculation or a posting found. Avisos are shown once by the caller.
struct TResultadoMargenes
{
    bool Ok = true;
    QString Error;
    QStringList Avisos;
};

class TMargenesOferta
{
public:
    explicit TMargenesOferta(TXOQDatabase* Database);
    ~TMargenesOferta();

    // The document key of a quote's own margins.
    static QString DocumentoOferta(int NumeroOferta);

    // Replaces the margin lines of a document by those of the margin template (Variable and
    // Resultado 0, the template's line numbers), or by the three fixed lines of "Simple". An
    // empty code does nothing. One transaction: a failure leaves the old lines and says
    // "No ha sido posible actualizar los márgenes.".
    TResultadoMargenes CrearLineasMargen(const QString& CodigoMargen, const QString& NumeroDocumento);

    // The variables of a quote header's formulas after VARIABLE, in the order they are replaced.
    static QList<QPair<QString, double>> VariablesOferta(double Subtotal, double BaseImponible, double Impuestos,
                                                         double TotalOferta);
    // The same for a routing's formulas, from its costs.
    static QList<QPair<QString, double>> VariablesRuta(const TCostesRuta& Costes);
    // One line's result with its Variable and the document's variables; the operands that were no
    // numbers go to NoNumeros.
    static double ResultadoLinea(const QString& Expresion, double Variable,
                                 const QList<QPair<QString, double>>& Variables, QStringList* NoNumeros = nullptr);
    // Recalculates Resultado of every margin line of the document in line order. A line whose
    // result cannot be stored gets 0 (or stays when even that fails) and the others go on; the
    // words of the formulas that were no variable are warned about once.
    TResultadoMargenes ActualizarMargenes(const QString& NumeroDocumento,
                                          const QList<QPair<QString, double>>& Variables);
    // Recalculates a routing's margin lines with its current costs.
    TResultadoMargenes ActualizarMargenesRuta(const QString& NumeroDocumento);
    // Posts one margin line of a routing (Linea, Descripcion, Variable, Expresion; LineaAnterior
    // the number it had, 0 for a new line) with its Resultado worked out first with the
    // routing's current costs, so that the line always holds its value; Linea receives it. The
    // words of its formula that were no variable are warned about.
    TResultadoMargenes GrabarLineaMargenRuta(const QString& NumeroDocumento, QVariantMap& Linea, int LineaAnterior);
    // Deletes one margin line of a document.
    bool EliminarLineaMargen(const QString& NumeroDocumento, int Linea);
    // The number of a new margin line of a document: the highest plus one.
    int SiguienteLineaMargen(const QString& NumeroDocumento);
    // The sum of Resultado of the document's lines; 0 without lines or when it cannot be read.
    double ImporteMargenes(const QString& NumeroDocumento);
    // The margin lines of a document in line order, by the names Linea, Descripcion, Variable,
    // Expresion and Resultado; none when they cannot be read.
    QList<QVariantMap> LineasMargen(const QString& NumeroDocumento);
    // The margin code of a routing's quote line (document "quote/line") and the code's
    // description; empty when the line has none.
    QPair<QString, QString> MargenRuta(const QString& NumeroDocumento);
    // Whether the document has margin lines.
    bool TieneLineas(const QString& NumeroDocumento);
    // The warning about the operands of formulas that were no numbers nor variables.
    static QString AvisoNoNumeros(const QStringList& NoNumeros);

    // The unit cost of one operation or alternative of the routing (an OPERAUX or OPALTAUX row
    // with TiempoPreparacionPrev, TiempoEjecucionPrev, Precio, UnidadTiempo, TipoOperacion and
    // PorcentajeMargen) with the lot of its routing header.
    static double ImporteOperacionAuxiliar(const QVariantMap& Operacion, double CantidadLote);
    // A component's unit price by the kind of price of auxiliary routings (PARAOCLI
    // TipoPrecioRutasAuxiliares); 0 when it cannot be worked out.
    double PrecioComponenteSegunTipo(const QString& CodigoComponente, double Cantidad, const QString& TipoPrecio);
    // The quote parameter that kind is read from.
    QString TipoPrecioRutasAuxiliares();
    // The document's costs (all its routings).
    TCostesRuta CostesRuta(const QString& NumeroDocumento);
    // The costs of every line of a quote by line number (0 for a line without routing), read in
    // a few statements whatever the number of lines.
    QHash<int, TCostesRuta> CostesRutasOferta(int NumeroOferta);
    // The simulator: margins recalculated, then the costs for the quantity; Margen is the sum of
    // the routing's margins. A quantity text that is no number gives false with the warning
    // "¡El valor de Cantidad es incorrecto! Repita por favor." in Aviso.
    bool Simular(const QString& NumeroDocumento, const QString& Cantidad, TSimulacionRuta& Resultado,
                 QString& Aviso);

private:
    struct TDatos;
    std::unique_ptr<TDatos> d;
};
