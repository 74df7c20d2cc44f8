#pragma once
// The rules of the material-part entry (PARTMAT): the components an order offers, the lines of
// one component, the checks and fills of a line, the version and lot pick lists, and the two
// writes of a line, each one transaction: the save (the old stock movement deleted, the new
// "SOF" or "EDE" written, the line written and the order's entries revalued) and the deletion
// (the movement, the line and the revaluation). A failure at any step leaves the line and the
// stock as they were. Every value reaches SQL bound; messages go through the message sink.

#include "production/core/TMDProduccion.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TXOQDatabase;

struct TLineaParteMaterial
{
    int NumeroOrden = 0;
    QString CodigoComponente;
    int Linea = 0;
    QDateTime Fecha;
    QString CodigoMaterial, Descripcion, Version, NumeroLote;
    double Cantidad = 0, Precio = 0, Importe = 0;
    int NumeroMovimiento = 0, NumeroOperacion = 0;
};

class TPartesMateriales
{
public:
    TPartesMateriales(TXOQDatabase* Database, TMDProduccion& Produccion);

    // Called before each step of a write ("Movimiento", "Linea", "Revalorizacion"); an exception
    // it raises fails the write there. Tests use it to break a write half-way.
    std::function<void(const QString& Paso)> AntesDePaso;

    // ---- Header ----
    QString DescripcionOrden(int NumeroOrden);
    // The order's article first, then its sub-assemblies in their sequence.
    QStringList ComponentesOrden(int NumeroOrden);
    // The lines of the order's component, by line.
    QList<TLineaParteMaterial> Lineas(int NumeroOrden, const QString& CodigoComponente);
    // A line's values by PARTMAT's field names (what the filter dialog and a listing read), and
    // those names.
    static QVariantMap Valores(const TLineaParteMaterial& Linea);
    static QStringList Campos();

    // ---- Checks of a line ----
    // The material: an article code of any kind turned into the article's; one outside the
    // order's structure only after "SI"; its description; then the version (when versions are
    // controlled and none is given) and the first operation of the component (when 0). False
    // after its message.
    bool ComprobarMaterial(TLineaParteMaterial& Linea);
    bool ComprobarVersion(const TLineaParteMaterial& Linea);
    bool ComprobarLote(const TLineaParteMaterial& Linea);
    // A line without a material: the amount is quantity × price unless the price is 0 and an
    // amount was typed.
    static void CalcularImporte(TLineaParteMaterial& Linea);
    // The whole line before a save.
    bool ComprobarLinea(TLineaParteMaterial& Linea);

    // A line taken from the order's component row (the component's sub-assembly row of that
    // sequence): its material; a row without article gives its description, quantity, price and
    // amount; the operation always. False when there is no such row.
    bool TomarComponente(TLineaParteMaterial& Linea, int NumeroSecuencia);

    // ---- Pick lists (empty when the stock parameters do not control them) ----
    QStringList VersionesMaterial(const TLineaParteMaterial& Linea);
    QStringList LotesMaterial(const TLineaParteMaterial& Linea);
    // Whether a value may stand in a column with that pick list (any value when it is empty).
    static bool ValorEnLista(const QStringList& Lista, const QString& Valor);

    // ---- Writes ----
    // Saves the line (Nueva: numbered after the component's last line); Linea takes its number
    // and movement. False after the message, with nothing changed.
    bool Grabar(TLineaParteMaterial& Linea, bool Nueva);
    // Deletes the line with its movement; false after the message, with nothing changed.
    bool Eliminar(const TLineaParteMaterial& Linea);

    // Copies these lines (picked by their keys) into the PARTMAT named Destino (another
    // company's), one transaction, by the rule of material-part copies (CopiaPartesMaterial.h):
    // a copied line arrives without a movement, a destination line with a movement of its own
    // is never replaced. Metodo as TfGENECOPI names it. False when a statement failed (nothing
    // copied), the method is unknown or there is no line.
    bool CopiarAOtraEmpresa(const QString& Destino, const QList<TLineaParteMaterial>& Lineas, const QString& Metodo);
    // The condition on PARTMAT's columns that picks exactly these lines.
    static QString CondicionLineas(const QList<TLineaParteMaterial>& Lineas);

private:
    QString TipoComponente(const TLineaParteMaterial& Linea);
    bool EscribirMovimiento(TLineaParteMaterial& Linea);
    bool EscribirLinea(TLineaParteMaterial& Linea, bool Nueva);
    void Paso(const QString& Nombre);

    TXOQDatabase* m_db;
    TMDProduccion& m_produccion;
};
