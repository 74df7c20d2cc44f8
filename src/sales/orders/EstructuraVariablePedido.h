#pragma once
// The variable structure of one customer-order line: the components its article's bill of
// materials gives for a route, as the user replaces them, reroutes them, changes their quantity,
// type or operation, or drops them (quantity 0). The production area reads the stored rows
// (COMPOPED) when it launches the line's manufacturing orders.
//
// The user edits a working copy. Building it from the routing (a route chosen, "Restablecer")
// and loading it from the stored rows touch only the copy; the stored rows change only when the
// copy is saved (every working row, whatever the view shows, in one transaction) or deleted.

#include "stock/TMDAlmacen.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class TMDAlmacen;
class TXOQDatabase;

class TSqlConnection;

// One component of the working copy, with the columns the stored row keeps.
struct TComponenteVariable
{
    int Linea = 0;
    QString CodigoArticulo;            // the parent whose structure holds the component
    QString CodigoComponente;          // as the bill of materials has it
    QString CodigoRutaComponente;
    QString NuevoComponente;           // the one to use instead (the same when not replaced)
    QString CodigoRutaNuevoComponente;
    double NuevaCantidad = 0;          // 0 drops the component
    QString NuevoTipo;                 // "Conjunto", "Pieza" or "Desperdicio"
    int NuevaOperacion = 0;
    QString ComponenteVariable;        // "SI" variable, "NO" fixed
    QString DescuentoManual;           // "SI" or "NO"
};

// The stock figures shown beside a component.
struct TCifrasComponente
{
    double Stock = 0;
    double ReservadoFabricacion = 0;
    double PendienteRecibir = 0;
};

class TEstructuraVariablePedido
{
public:
    TEstructuraVariablePedido(TXOQDatabase* Database, TMDAlmacen& Almacen, int NumeroRegistro,
                              int LineaRegistro, const QString& CodigoArticulo);

    static const QStringList& Tipos(); // "Conjunto", "Pieza", "Desperdicio"

    int NumeroRegistro() const { return m_registro; }
    int LineaRegistro() const { return m_linea; }
    const QString& CodigoArticulo() const { return m_articulo; }

    // The routes of the article, in order, with their description and version.
    struct TRuta
    {
        QString Codigo, Descripcion, Version;
    };
    QVector<TRuta> Rutas();
    // The route a first opening shows: the empty route when the article has one, else its first.
    QString RutaInicial();

    // Whether the order line has stored rows (the window opens them, else the routing).
    bool TieneFilasGuardadas();
    // Opens the line: the stored rows with their route, or the routing of the initial route.
    // Answers whether the stored rows were loaded.
    bool Abrir();
    // The working copy again from the article's bill of materials for the route; the stored
    // rows stay as they are.
    void ConstruirDesdeRuta(const QString& CodigoRuta);
    // The working copy again from the stored rows, numbered 1, 2, ... in their stored order.
    void CargarGuardadas();

    const QString& Ruta() const { return m_ruta; }
    const QVector<TComponenteVariable>& Filas() const { return m_filas; }
    TComponenteVariable& Fila(int i) { return m_filas[i]; }
    // A row the user adds: the next Linea, the line's article, a variable "Pieza" without
    // manual discount.
    TComponenteVariable& NuevaFila();

    // What the view shows of the copy: unticking a box hides the variable or the fixed rows.
    static bool Visible(const TComponenteVariable& Fila, bool VerVariables, bool VerFijos);

    // Replaces the stored rows of the line by every working row under the current route, in
    // one transaction: a failure leaves the old rows and answers false with Error.
    bool Grabar(QString* Error = nullptr);
    // Deletes the stored rows of the line.
    bool Eliminar(QString* Error = nullptr);

    // The figures of the row's component (the new one when given), read for every component of
    // the copy at once and kept until the copy changes; a code not seen yet is read alone.
    TCifrasComponente Cifras(const TComponenteVariable& Fila);
    // ARTICULO.Descripcion of a code, empty for an unknown article; kept per code.
    QString Descripcion(const QString& Codigo);
    // Whether the code is an article (ARTICULO.Codigo).
    bool ExisteArticulo(const QString& Codigo);

    // Where the figures come from: the stock module's figures of many articles at once.
    std::function<QHash<QString, TCifrasArticulo>(const QStringList& Codigos)> LeerCifrasArticulos;
    // Called between the steps of saving ("Borradas", "Insertadas"); tests raise from it.
    std::function<void(const char* Paso)> PuntoControl;

private:
    TSqlConnection& Conexion();
    void LeerCifras(const QStringList& Codigos);
    void OlvidarCifras();

    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
    int m_registro;
    int m_linea;
    QString m_articulo;
    QString m_ruta;
    QVector<TComponenteVariable> m_filas;
    QHash<QString, TCifrasComponente> m_cifras;
    QHash<QString, QString> m_descripciones;
};
