#pragma once
// The ways of making work orders other than typing them: the header filled from a pending
// customer-order line, a copy of an order under a new number, new orders (or a whole tree of
// them) from a template, and a template from an order. Each writing road is one transaction
// (joining the caller's): a refusal or a failure at any step leaves nothing written and no
// number used. The questions go through the message sink; silent, they take their defaults.
// It links no widgets.

#include <QString>
#include <QVariantMap>
#include <functional>

class TXOQDatabase;
class TSqlConnection;
class TServicioOrdenesTrabajo;
class TMDFabricacion;

// What a creation wrote.
struct TResultadoCreacion
{
    bool Ok = false;
    QString Error;          // why nothing was written (already shown when the user must know)
    QList<qint64> Numeros;  // the orders written, parents before children
};

class TCreacionOrdenesTrabajo
{
public:
    TCreacionOrdenesTrabajo(TXOQDatabase* Database, TServicioOrdenesTrabajo& Servicio);

    // ---- Numbers ----
    // The number of a new order: without series the next one; under series the series asked
    // ("Introduzca la Serie por Defecto:", the first series by code proposed) and the next of its
    // range. 0 when the series does not exist or its range is full (told) or nothing was typed.
    qint64 NumeroNuevaOrden();
    bool ConSeries();

    // ---- A pending customer-order line ----
    // Fills the header being edited from the line; false when the line is not pending or does
    // not exist (the header is left as it was).
    bool ImportarLineaPedido(int NumeroRegistro, int Linea, QVariantMap& Cabecera);
    // Asks the template whose units the imported order takes, proposing the article's own when
    // there is one; empty when the answer is not a template.
    QString PlantillaAImportar(const QString& CodigoArticulo);

    // ---- Copy ----
    // Copies the order and its units under NuevoNumeroOrden (0: asked, the next one proposed),
    // with no delivery notes, customer orders or quote, no end date and open.
    TResultadoCreacion DuplicarOF(int NumeroOrden, qint64 NuevoNumeroOrden);

    // ---- Templates ----
    // Asks whether to go on with a template of a larger tree and whether to explode its tree,
    // then makes the orders in one transaction. The template code used, or empty when nothing
    // was made (told). Numeros receives the orders made, the top one first.
    QString NuevaDesdePlantilla(const QString& CodigoPlantilla, QList<qint64>* Numeros = nullptr);
    // Makes the template's orders (with Explosionar, one per template of its tree, each child
    // under its parent's order) or, without CrearCabecera, adds the template's units to the
    // order NumeroOrden (rescaled to its quantity). Raises nothing: Ok false with the reason, and
    // what was written is rolled back by the caller's transaction or its own.
    TResultadoCreacion GenerarOrdenesDesdePlantilla(const QString& CodigoPlantilla, bool Explosionar,
                                                    bool CrearCabecera, int NumeroOrden = 0);
    // A template from the order in browse state: the question, then the data module's copy in a
    // transaction. True when a template was written.
    bool PlantillaDesdeOT(int NumeroOrden, bool EnEdicion);

    // Called before each write with the step's name; a test throws from it to check that
    // nothing is left.
    std::function<void(const char*)> PuntoControl;

private:
    TSqlConnection& Conexion() const;
    void Paso(const char* Nombre);
    QVariantMap Fila(const QString& Sql, const QVariantList& Valores);
    // One template node turned into an order (or into units of Numero): the new order's number.
    qint64 CrearNodo(const QString& Plantilla, qint64 Padre, bool Explosionar, bool CrearCabecera, int Numero);
    void CopiarUnidades(const QString& Plantilla, qint64 Numero, double Q, double Qp);

    TXOQDatabase* m_db;
    TServicioOrdenesTrabajo& m_servicio;
};
