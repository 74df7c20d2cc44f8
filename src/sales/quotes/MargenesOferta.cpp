/*
 * Keeps the margin lines of quotes and of their routings in MARGNAUX and works out their results
 * from formulas. Each set of lines belongs to a document key: the quote number alone, or quote and
 * line for a routing. CrearLineasMargen writes the formulas with result 0; ActualizarMargenes, or
 * ActualizarMargenesRuta with the routing's costs, must run afterwards to fill the results that
 * ImporteMargenes adds up. Only the creation opens a transaction of its own; the other writes are
 * single statements.
 */
#include "sales/quotes/MargenesOferta.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "core/data/routines/Formulas.h"
#include "sales/quotes/LineasOferta.h"

#include <QDateTime>
#include <QHash>
#include <stdexcept>

namespace
{

const QString kErrorMargenes = QStringLiteral("No ha sido posible actualizar los márgenes.");

// The fixed lines of "Simple": description, the routing variable and the general margin.
struct TLineaSimple
{
    const char* descripcion;
    // Must be one of the names VariablesRuta gives, or the formula made from it would not find its
    // value.
    const char* variable;
    // A column of PARAGENE. It is placed in the SQL as text, so it may come only from this fixed
    // table.
    const char* parametro;
};
// The order here gives the line numbers 1 to 3.
const TLineaSimple kLineasSimples[] = {
    {"Operaciones internas", "PrecioOperacionesInternas", "MargenBeneficioManoObra"},
    {"Operaciones externas", "PrecioOperacionesExternas", "MargenBeneficioExternos"},
    {"Materiales", "PrecioComponentes", "MargenBeneficioMaterial"},
};

// Reads a number from a column or from an edited field, which may hold text. An invalid value,
// such as Valor returns when there is no row, counts as 0; several methods below rely on this.
double Numero(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? TextoANumero(v.toString()) : NumeroValidoODefecto(v.toDouble(), 0);
}

} // namespace

// What the methods share: the database, the stock module working on it, and two ways to run SQL
// that differ in how a failure shows.
struct TMargenesOferta::TDatos
{
    // Not owned: it must outlive this object.
    TXOQDatabase* db;
    TMDAlmacen almacen;
    TSqlConnection& Conexion() { return db->Conexion(); }
    // Throws on failure, which is what the steps of a transaction need: the exception skips the
    // commit.
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores = {})
    {
        const TSqlResult r = Conexion().Execute(Sql, Valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        return r;
    }
    // The first value of a query; invalid when it gives nothing or fails.
    QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
    {
        const TSqlResult r = Conexion().Execute(Sql, Valores);
        return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
    }
};

TMargenesOferta::TMargenesOferta(TXOQDatabase* Database)
    : d(new TDatos{Database, TMDAlmacen(nullptr, Database)})
{
}

TMargenesOferta::~TMargenesOferta() = default;

// The key of the quote's own margins is the bare number, "1250", while a line's is "1250/3". Keys
// are matched whole, so the two sets never mix.
QString TMargenesOferta::DocumentoOferta(int NumeroOferta)
{
    return QString::number(NumeroOferta);
}

// Replaces the document's margin lines with a template's, or with the three fixed ones of the
// simple margin. The old lines are deleted in the same transaction, so a step that throws leaves
// before the commit and the deletion is not confirmed either.
TResultadoMargenes TMargenesOferta::CrearLineasMargen(const QString& CodigoMargen, const QString& NumeroDocumento)
{
    TResultadoMargenes r;
    // No template is not an error: nothing is deleted and the present lines stay.
    if (CodigoMargen.trimmed().isEmpty())
        return r;
    try {
        TTransaccion t(d->db);
        d->Ejecutar(QStringLiteral("DELETE FROM MARGNAUX WHERE NumeroDocumento = ?"), {NumeroDocumento});
        if (CodigoMargen.trimmed() != kMargenSimple) {
            // Copies all the template's lines in one statement, with their numbers. VARIABLE and
            // the result start at 0. A code without lines in LMARGEN copies nothing and leaves the
            // document with no margin lines.
            d->Ejecutar(QStringLiteral("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Descripcion, Variable, Expresion, "
                                       "Resultado) SELECT ?, Linea, Descripcion, 0, Expresion, 0 FROM LMARGEN "
                                       "WHERE CodigoMargen = ?"),
                        {NumeroDocumento, CodigoMargen.trimmed()});
        } else {
            int linea = 0;
            for (const TLineaSimple& s : kLineasSimples) {
                // An empty parameter gives a margin of 0, so the line is still created.
                const double margen = Numero(d->Valor(
                    QStringLiteral("SELECT %1 FROM PARAGENE").arg(QString::fromLatin1(s.parametro))));
                // The percentage is written into the formula as a number. With a materials margin
                // of 15 the third line holds PrecioComponentes*15/100, which gives 30 for
                // materials of 200. A later change of the parameter does not reach lines already
                // created.
                d->Ejecutar(QStringLiteral("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Descripcion, Variable, "
                                           "Expresion, Resultado) VALUES (?, ?, ?, 0, ?, 0)"),
                            {NumeroDocumento, ++linea, QString::fromUtf8(s.descripcion),
                             QString::fromLatin1(s.variable) + QLatin1Char('*') + TextoValorFormula(margen) +
                                 QStringLiteral("/100")});
            }
        }
        // Turned into an exception so that a refused commit ends in the same handler as a failed
        // statement.
        if (!t.Confirmar())
            throw std::runtime_error("commit");
    } catch (const std::exception&) {
        r.Ok = false;
        r.Error = kErrorMargenes;
    }
    return r;
}

// These names are the ones TMaestrosOferta::VariablesGenerador offers for a quote template; stored
// formulas contain them, so they must be changed together.
QList<QPair<QString, double>> TMargenesOferta::VariablesOferta(double Subtotal, double BaseImponible,
                                                               double Impuestos, double TotalOferta)
{
    return {{QStringLiteral("Subtotal"), Subtotal},
            {QStringLiteral("BaseImponible"), BaseImponible},
            {QStringLiteral("Impuestos"), Impuestos},
            {QStringLiteral("TotalOferta"), TotalOferta}};
}

// The same names are used by the fixed simple lines and by the stored templates. The routing's
// margins are left out of the variables: the formulas work on costs only.
QList<QPair<QString, double>> TMargenesOferta::VariablesRuta(const TCostesRuta& Costes)
{
    return {{QStringLiteral("PrecioOperacionesInternas"), Costes.OperacionesInt},
            {QStringLiteral("PrecioOperacionesExternas"), Costes.OperacionesExt},
            {QStringLiteral("PrecioComponentes"), Costes.Materiales}};
}

// Evaluates a single formula, with the line's own VARIABLE ahead of the shared ones: "VARIABLE*2"
// with 5 gives 10. NoNumeros collects the texts that are neither a number nor a variable.
double TMargenesOferta::ResultadoLinea(const QString& Expresion, double Variable,
                                       const QList<QPair<QString, double>>& Variables, QStringList* NoNumeros)
{
    QList<QPair<QString, double>> todas{{QStringLiteral("VARIABLE"), Variable}};
    todas += Variables;
    return EvaluarFormula(Expresion, TextoVariablesFormula(todas), NoNumeros);
}

TResultadoMargenes TMargenesOferta::ActualizarMargenes(const QString& NumeroDocumento,
                                                       const QList<QPair<QString, double>>& Variables)
{
    TResultadoMargenes r;
    const TSqlResult lineas = d->Conexion().Execute(
        QStringLiteral("SELECT Linea, Variable, Expresion FROM MARGNAUX WHERE NumeroDocumento = ? ORDER BY Linea"),
        {NumeroDocumento});
    if (!lineas.ok) {
        r.Ok = false;
        r.Error = kErrorMargenes;
        return r;
    }
    // Each formula is read once for the run; each line's own VARIABLE goes first.
    QStringList nombres{QStringLiteral("VARIABLE")};
    // Runs parallel to nombres: position 0 is reserved for VARIABLE, and the shared values follow
    // in the order of their names.
    QVector<double> valores{0};
    for (const auto& [nombre, valor] : Variables) {
        nombres << nombre;
        valores << valor;
    }
    QHash<QString, TFormula> formulas;
    QStringList noNumeros;
    for (const QVector<QVariant>& l : lineas.rows) {
        const QString expresion = TextoValor(l[2]).trimmed();
        auto formula = formulas.constFind(expresion);
        // Lines with the same trimmed text share one parsed formula. This works because the names
        // are the same for the whole run and only the values change.
        if (formula == formulas.constEnd())
            formula = formulas.insert(expresion, TFormula(expresion, nombres));
        // Must be set before evaluating, or the line would use the VARIABLE of the previous one.
        valores[0] = NumeroValor(l[1]);
        const double resultado = formula->Evaluar(valores, &noNumeros);
        // Each line stands alone: one that cannot be written keeps its old result.
        d->Conexion().Execute(
            QStringLiteral("UPDATE MARGNAUX SET Resultado = ? WHERE NumeroDocumento = ? AND Linea = ?"),
            {resultado, NumeroDocumento, l[0]});
    }
    // One notice for the whole run, with the texts of all the lines. It does not stop the results
    // from being written.
    if (!noNumeros.isEmpty())
        r.Avisos << AvisoNoNumeros(noNumeros);
    return r;
}

// The costs are read anew on each call, so a change in the routing's operations or components
// reaches the margins only when this is called again.
TResultadoMargenes TMargenesOferta::ActualizarMargenesRuta(const QString& NumeroDocumento)
{
    return ActualizarMargenes(NumeroDocumento, VariablesRuta(CostesRuta(NumeroDocumento)));
}

// Writes one margin line edited in a routing, with its result worked out first. LineaAnterior is
// the number the line had before the edit, and 0 marks a new line.
TResultadoMargenes TMargenesOferta::GrabarLineaMargenRuta(const QString& NumeroDocumento, QVariantMap& Linea,
                                                          int LineaAnterior)
{
    TResultadoMargenes r;
    QStringList noNumeros;
    const double resultado =
        ResultadoLinea(TextoValor(Linea.value(QStringLiteral("Expresion"))).trimmed(),
                       Numero(Linea.value(QStringLiteral("Variable"))), VariablesRuta(CostesRuta(NumeroDocumento)),
                       &noNumeros);
    // Put back into the caller's map, so that it holds the same result as the stored row.
    Linea.insert(QStringLiteral("Resultado"), resultado);
    if (!noNumeros.isEmpty())
        r.Avisos << AvisoNoNumeros(noNumeros);
    // In the order of the first five placeholders of both statements below; the key values are
    // appended after them.
    const QVariantList valores = {Numero(Linea.value(QStringLiteral("Linea"))),
                                  TextoValor(Linea.value(QStringLiteral("Descripcion"))),
                                  Numero(Linea.value(QStringLiteral("Variable"))),
                                  TextoValor(Linea.value(QStringLiteral("Expresion"))), resultado};
    // The update looks for the old number and sets the new one, so a line can be renumbered: with
    // LineaAnterior 2 and Linea 5, row 2 becomes row 5.
    const TSqlResult escrita =
        LineaAnterior == 0
            ? d->Conexion().Execute(QStringLiteral("INSERT INTO MARGNAUX (Linea, Descripcion, Variable, Expresion, "
                                                   "Resultado, NumeroDocumento) VALUES (?, ?, ?, ?, ?, ?)"),
                                    valores + QVariantList{NumeroDocumento})
            : d->Conexion().Execute(QStringLiteral("UPDATE MARGNAUX SET Linea = ?, Descripcion = ?, Variable = ?, "
                                                   "Expresion = ?, Resultado = ? WHERE NumeroDocumento = ? AND Linea = ?"),
                                    valores + QVariantList{NumeroDocumento, LineaAnterior});
    if (!escrita.ok) {
        r.Ok = false;
        r.Error = escrita.error;
    }
    return r;
}

// Tells whether the statement ran, not whether there was a line to delete.
bool TMargenesOferta::EliminarLineaMargen(const QString& NumeroDocumento, int Linea)
{
    return d->Conexion()
        .Execute(QStringLiteral("DELETE FROM MARGNAUX WHERE NumeroDocumento = ? AND Linea = ?"), {NumeroDocumento, Linea})
        .ok;
}

// Without lines MAX gives NULL, which counts as 0, so the first number is 1; a highest line of 3
// gives 4.
int TMargenesOferta::SiguienteLineaMargen(const QString& NumeroDocumento)
{
    return static_cast<int>(
               Numero(d->Valor(QStringLiteral("SELECT MAX(Linea) FROM MARGNAUX WHERE NumeroDocumento = ?"), {NumeroDocumento}))) +
           1;
}

// Adds the stored results without evaluating any formula, so they must be brought up to date first
// if costs or formulas changed. A document without lines gives 0.
double TMargenesOferta::ImporteMargenes(const QString& NumeroDocumento)
{
    return Numero(d->Valor(QStringLiteral("SELECT SUM(Resultado) FROM MARGNAUX WHERE NumeroDocumento = ?"),
                           {NumeroDocumento}));
}

QList<QVariantMap> TMargenesOferta::LineasMargen(const QString& NumeroDocumento)
{
    // Must follow the order of the columns in the SELECT, since names and values are paired by
    // position.
    static const QStringList campos = {QStringLiteral("Linea"), QStringLiteral("Descripcion"),
                                       QStringLiteral("Variable"), QStringLiteral("Expresion"),
                                       QStringLiteral("Resultado")};
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("SELECT Linea, Descripcion, Variable, Expresion, Resultado FROM MARGNAUX "
                       "WHERE NumeroDocumento = ? ORDER BY Linea"),
        {NumeroDocumento});
    QList<QVariantMap> lineas;
    for (const QVector<QVariant>& f : r.rows) {
        QVariantMap linea;
        for (int i = 0; i < campos.size() && i < f.size(); ++i)
            linea.insert(campos[i], f[i]);
        lineas << linea;
    }
    return lineas;
}

QPair<QString, QString> TMargenesOferta::MargenRuta(const QString& NumeroDocumento)
{
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("SELECT m.CodigoMargen, m.Descripcion FROM MARGEN m JOIN LOFERTA lo "
                       "ON m.CodigoMargen = lo.CodigoMargen AND lo.NumeroOferta = ? AND lo.Linea = ?"),
        {NumeroDocumento.section('/', 0, 0).toInt(), NumeroDocumento.section('/', 1, 1).toInt()});
    if (!r.ok || r.rows.isEmpty() || r.rows[0].size() < 2)
        return {};
    return {r.rows[0][0].toString().trimmed(), r.rows[0][1].toString().trimmed()};
}

// MAX returns a row even when nothing matches, holding NULL, so the test is on the value and not
// on the number of rows. A failed query also reads as no lines.
bool TMargenesOferta::TieneLineas(const QString& NumeroDocumento)
{
    return !d->Valor(QStringLiteral("SELECT MAX(NumeroDocumento) FROM MARGNAUX WHERE NumeroDocumento = ?"),
                     {NumeroDocumento})
                .isNull();
}

QString TMargenesOferta::AvisoNoNumeros(const QStringList& NoNumeros)
{
    return QStringLiteral("Las fórmulas de márgenes contienen textos que no son números ni variables (%1): "
                          "cuentan como 1.")
        .arg(NoNumeros.join(QStringLiteral(", ")));
}

// Works out the amount of a routing operation from the planned times and price in its row, for the
// given lot size. A field absent from the map counts as 0 when it is a number.
double TMargenesOferta::ImporteOperacionAuxiliar(const QVariantMap& Operacion, double CantidadLote)
{
    const auto numero = [&](const char* c) { return Numero(Operacion.value(QString::fromLatin1(c))); };
    const auto texto = [&](const char* c) { return TextoValorRecortado(Operacion.value(QString::fromLatin1(c))); };
    // The values are matched by position, so their order must follow that of the type
    // ImporteOperacion takes.
    return TMDAlmacen::ImporteOperacion({numero("TiempoPreparacionPrev"), numero("TiempoEjecucionPrev"),
                                         numero("Precio"), texto("UnidadTiempo"), texto("TipoOperacion"),
                                         numero("PorcentajeMargen"), CantidadLote});
}

QString TMargenesOferta::TipoPrecioRutasAuxiliares()
{
    return TextoValorRecortado(d->Valor(QStringLiteral("SELECT TipoPrecioRutasAuxiliares FROM PARAOCLI")));
}

// The price of a component from the chosen source. "Ult.Compra", "Standard", "Tarifa" and
// "Proveedor" have their own branch; any other text, the empty one included, takes the average
// price. An exception from a lookup gives 0 instead of reaching the caller.
double TMargenesOferta::PrecioComponenteSegunTipo(const QString& CodigoComponente, double Cantidad,
                                                  const QString& TipoPrecio)
{
    try {
        const QString tipo = TipoPrecio.trimmed();
        if (tipo == QLatin1String("Ult.Compra"))
            return d->almacen.UltimoPrecioCompra(CodigoComponente, QStringLiteral("PrecioBruto")).ADouble();
        if (tipo == QLatin1String("Standard"))
            return Numero(d->Valor(QStringLiteral("SELECT PrecioStandard FROM ARTICULO WHERE Codigo = ?"),
                                   {CodigoComponente}));
        const bool cliente = tipo == QLatin1String("Tarifa");
        // Both sources work alike: the article names its customer or supplier, and the price is
        // looked up in that party's specifications for the quantity. The column name put into the
        // SQL is one of two fixed texts.
        if (cliente || tipo == QLatin1String("Proveedor")) {
            const QVariant codigo = d->Valor(
                QStringLiteral("SELECT %1 FROM ARTICULO WHERE Codigo = ?")
                    .arg(cliente ? QStringLiteral("CodigoCliente") : QStringLiteral("CodigoProveedor")),
                {CodigoComponente});
            // The date at midnight, so the time of day plays no part in the lookup.
            const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
            const QVariant v =
                cliente ? d->almacen.MirarEspecificacionRangoCliente(static_cast<int>(NumeroValor(codigo)),
                                                                     CodigoComponente, hoy, Cantidad, 1)
                        : d->almacen.MirarEspecificacionRangoProveedor(static_cast<int>(NumeroValor(codigo)),
                                                                       CodigoComponente, hoy, Cantidad, 1);
            const QVariantList valores = v.toList();
            // The price is the first element of the list returned; an empty list gives 0.
            return valores.isEmpty() ? 0 : Numero(valores.first());
        }
        return d->almacen.PrecioMedio(CodigoComponente).ADouble();
    } catch (const std::exception&) {
        return 0;
    }
}

// Uses the lookup for several documents with a list of one. A key missing from its answer gives
// default costs.
TCostesRuta TMargenesOferta::CostesRuta(const QString& NumeroDocumento)
{
    return d->almacen.PreciosCostoUnitarios({NumeroDocumento}).value(NumeroDocumento);
}

// The costs of every line of the quote, by line number. All the keys go to the stock module in one
// call, instead of one call per line.
QHash<int, TCostesRuta> TMargenesOferta::CostesRutasOferta(int NumeroOferta)
{
    const TSqlResult lineas = d->Conexion().Execute(
        QStringLiteral("SELECT Linea FROM LOFERTA WHERE NumeroOferta = ? ORDER BY Linea"), {NumeroOferta});
    QStringList documentos;
    for (const QVector<QVariant>& f : lineas.rows)
        documentos << TLineasOferta::ClaveDocumento(NumeroOferta, f[0].toInt());
    const QHash<QString, TCostesRuta> porDocumento = d->almacen.PreciosCostoUnitarios(documentos);
    QHash<int, TCostesRuta> costes;
    // The key must be built exactly as in the loop above, because the answer is searched by its
    // text. A line without an entry still gets one here, with default costs.
    for (const QVector<QVariant>& f : lineas.rows)
        costes.insert(f[0].toInt(), porDocumento.value(TLineasOferta::ClaveDocumento(NumeroOferta, f[0].toInt())));
    return costes;
}

// Gives the routing's cost figures next to a quantity typed by the user. The quantity is returned
// as entered; the figures are not multiplied by it here. Although called a simulation, it rewrites
// the stored margin results.
bool TMargenesOferta::Simular(const QString& NumeroDocumento, const QString& Cantidad, TSimulacionRuta& Resultado,
                              QString& Aviso)
{
    // Cleared first, so a rejected quantity leaves no figures from an earlier call.
    Resultado = {};
    double cantidad = 0;
    if (!rutinas::LeerNumero(Cantidad, cantidad)) {
        Aviso = QStringLiteral("¡El valor de Cantidad es incorrecto! Repita por favor.");
        return false;
    }
    // Has to come before the costs are read, so that the margins among them come from the results
    // just stored.
    ActualizarMargenesRuta(NumeroDocumento);
    const TCostesRuta c = CostesRuta(NumeroDocumento);
    Resultado = {cantidad, c.OperacionesInt, c.OperacionesExt, c.Materiales, c.Margenes};
    return true;
}
