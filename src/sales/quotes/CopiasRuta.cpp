/*
 * Copies a quote line's routing (RUTAAUX, OPERAUX, OPALTAUX, COMPOAUX) into the production tables
 * or into a work-order template, and fills a line's routing from production or from another line.
 * Each copy runs in one transaction, with the header written before its details and failures
 * turned into a result with a message. Two policies share the same helpers: towards production and
 * templates a refused row throws and undoes the whole copy, while towards a line only a refused
 * header does, and refused details are left out. TDatos holds the connection, the margins and the
 * cached column lists that the copies share.
 */
#include "sales/quotes/CopiasRuta.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/MargenesOferta.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace
{

const QString kNoCopiaRutaAuxiliar = QStringLiteral("¡No ha sido posible copiar la Ruta Auxiliar!");
// Thrown as the text of TFalloCabecera and compared with the transaction's error in
// CopiarEnRutaAuxiliar, so both places must keep using this same constant.
const QString kNoCopiaRuta = QStringLiteral("¡No ha sido posible copiar la Ruta!");
const QString kNoExisteRuta = QStringLiteral("¡No existe la Ruta!");
const QString kNoExisteDocumento = QStringLiteral("¡No existe el documento asociado!");
const QString kNoCreaPlantilla = QStringLiteral("No ha sido posible crear la plantilla de OT");
// Has no line break at its end because each entry added by CrearArticuloComponente starts with its
// own.
const QString kArticulosCreados = QStringLiteral(
    "Los siguientes componentes han sido creados en el Maestro de Artículos. No olvide completar sus datos.");
const QString kProgramaArticulos = QStringLiteral("Maestro de Artículos");
// Compared with the trimmed TipoOperacion and also pasted between quotes into a CASE expression,
// so it must never contain an apostrophe.
const QString kInterna = QStringLiteral("Interna");

// The condition of one routing of the line tables, and of one routing of production.
const QString kEnRutaAuxiliar =
    QStringLiteral(" WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND CodigoRuta = ?");
// Like the condition above it starts with a space, so it can follow a table name directly; its
// values are bound as article, then route.
const QString kEnRutaProduccion = QStringLiteral(" WHERE CodigoArticulo = ? AND CodigoRuta = ?");

// A header that cannot be written ends the copy with the copy's own message.
struct TFalloCabecera : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The values follow the order of the placeholders in kEnRutaAuxiliar: document, article, route.
// Queries that spell out the same condition with a table alias rely on this order too.
QVariantList ValoresRuta(const TClaveRuta& Ruta)
{
    return {Ruta.NumeroDocumento, Ruta.CodigoArticulo, Ruta.CodigoRuta};
}

// Trimming lets a column padded with blanks compare equal to a constant such as kInterna, and
// makes a blank code count as empty.
QString Texto(const QVariantMap& Fila, const QString& Columna)
{
    return TextoValor(Campo(Fila, Columna)).trimmed();
}

// NULL or text that is no number reads as 0, so the amounts computed from it need no check of
// their own.
double Numero(const QVariantMap& Fila, const QString& Columna)
{
    return Campo(Fila, Columna).toDouble();
}

// A row of a line's routing as a row of the production routing of its article and route.
void EnProduccion(QVariantMap& Fila, const TClaveRuta& Ruta)
{
    // Only the two keys change; a NumeroDocumento read from the line's table stays in the map and
    // does no harm, since Insertar writes the columns of the target table alone.
    PonerCampo(Fila, "CodigoArticulo", Ruta.CodigoArticulo);
    PonerCampo(Fila, "CodigoRuta", Ruta.CodigoRuta);
}

// A unit of a template names one control plan: the first code of the operation's list.
QString PrimerCodigo(const QString& Memo)
{
    // The list has one code per line and may hold blank lines: "\n PC1 \nPC2" gives "PC1", and a
    // list with nothing but blanks gives an empty text.
    for (const QString& linea : Memo.split(QLatin1Char('\n')))
        if (!linea.trimmed().isEmpty())
            return linea.trimmed();
    return {};
}

// With an empty reason the message stays alone, without a dangling "Motivo:".
QString ConMotivo(const QString& Mensaje, const QString& Motivo)
{
    return Motivo.isEmpty() ? Mensaje : Mensaje + QStringLiteral(" Motivo: ") + Motivo;
}

} // namespace

// Database access shared by the copies. Ejecutar, Filas and Fila throw when the engine reports an
// error, whereas Insertar returns false, so that the caller decides whether a refused row ends the
// copy (InsertarOFallar) or is merely left out.
struct TCopiasRuta::TDatos
{
    // Not owned: nothing here deletes it, so it must outlive the object.
    TXOQDatabase* db;
    TMargenesOferta margenes;
    // Column names by table, read at first use and kept for the life of the object; a column added
    // to a table afterwards is not seen by it.
    QHash<QString, QStringList> columnas;

    TSqlConnection& Conexion() { return db->Conexion(); }
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores = {})
    {
        // The engine's text travels as UTF-8 in the exception, which is why the handlers below
        // read what() with fromUtf8.
        TSqlResult r = Conexion().Execute(Sql, Valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        return r;
    }
    // Rows with their column names in upper case, so that both engines' spellings meet.
    QList<QVariantMap> Filas(const QString& Sql, const QVariantList& Valores)
    {
        return FilasAMapas(Ejecutar(Sql, Valores));
    }
    // An empty map means that no row matched, which is how the callers detect a routing that does
    // not exist. With several rows the first one counts, so the statement's ORDER BY decides
    // which.
    QVariantMap Fila(const QString& Sql, const QVariantList& Valores)
    {
        const QList<QVariantMap> f = Filas(Sql, Valores);
        return f.isEmpty() ? QVariantMap() : f.first();
    }
    // The reference points into the hash, and a call for another table may insert and move its
    // contents. Finish with one list before asking for the next, as CopiarAProduccion does with
    // its two loops.
    const QStringList& Columnas(const QString& Tabla)
    {
        auto it = columnas.find(Tabla);
        if (it == columnas.end())
            it = columnas.insert(Tabla, ColumnasDeTabla(Conexion(), Tabla));
        return *it;
    }
    // Writes the row's values of the table's columns; false when the engine refused it.
    bool Insertar(const QString& Tabla, const QVariantMap& Fila, QString* Error = nullptr)
    {
        // A refusal is reported and not thrown, because the imports into a line carry on after a
        // detail row is rejected.
        const TSqlResult r = InsertarFilaResultado(Conexion(), Tabla, Columnas(Tabla), Fila);
        if (!r.ok && Error)
            *Error = r.error;
        return r.ok;
    }
    // The rows of one of a line's routing tables copied into production's table in one
    // statement: the columns both tables have, by name, under the production routing's keys;
    // `Expresiones` gives a column (upper case) a value computed from the source row.
    void CopiarAProduccion(const QString& Origen, const QString& Destino, const TClaveRuta& Ruta,
                           const QHash<QString, QString>& Expresiones = {})
    {
        // Compared in upper case, since the two tables' column names may be reported with
        // different case.
        QSet<QString> enOrigen;
        for (const QString& c : Columnas(Origen))
            enOrigen << c.toUpper();
        QStringList nombres, valores;
        QVariantList parametros;
        for (const QString& c : Columnas(Destino)) {
            const QString u = c.toUpper();
            // The keys come from Ruta as bound values and not from the source row. Their
            // parameters are added as the loop meets them, so the target table may list the two
            // columns in either order.
            if (u == QLatin1String("CODIGOARTICULO") || u == QLatin1String("CODIGORUTA")) {
                valores << QStringLiteral("?");
                parametros << (u == QLatin1String("CODIGOARTICULO") ? Ruta.CodigoArticulo : Ruta.CodigoRuta);
            } else if (enOrigen.contains(u)) {
                // A column named in Expresiones takes that SQL text, and the others copy the
                // source column of the same name. The keys of Expresiones must be upper case or
                // they are never found.
                valores << Expresiones.value(u, c);
            } else {
                // A column that only the production table has is left out of the INSERT and gets
                // the table's default.
                continue;
            }
            // Names and values grow together, one of each per column kept; adding to one without
            // the other would shift the columns after it.
            nombres << c;
        }
        // The WHERE values go last because placeholders are bound by position and the select list
        // comes first in the statement.
        parametros << ValoresRuta(Ruta);
        // For operations this reads like INSERT INTO OPERCION
        // (CodigoArticulo,CodigoRuta,NumeroOperacion,Precio) SELECT ?,?,NumeroOperacion,CASE ...
        // END FROM OPERAUX WHERE ..., with five values bound: two keys and three for the
        // condition. A source without rows copies nothing and is no error.
        Ejecutar(QStringLiteral("INSERT INTO ") + Destino + QStringLiteral(" (") + nombres.join(QLatin1Char(',')) +
                     QStringLiteral(") SELECT ") + valores.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + Origen +
                     kEnRutaAuxiliar,
                 parametros);
    }
    // Puts the table's name before the engine's text, so that the message shown to the user tells
    // which write failed.
    void InsertarOFallar(const QString& Tabla, const QVariantMap& Fila)
    {
        QString error;
        if (!Insertar(Tabla, Fila, &error))
            throw std::runtime_error((Tabla + QStringLiteral(": ") + error).toStdString());
    }
};

// The default access check is a function and not a stored value: the data module and the active
// user are looked up on each call. Without a data module it answers "Ninguno", which
// FaltanComponentesSinPermiso treats as not allowed to create articles.
TCopiasRuta::TCopiasRuta(TXOQDatabase* Database)
    : AccesoMaestroArticulos([] {
          return ModuloDatos ? ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, kProgramaArticulos)
                             : QStringLiteral("Ninguno");
      })
    , d(new TDatos{Database, TMargenesOferta(Database), {}})
{
}

// Defaulted here and not in the class, because TDatos is a complete type only from this point.
TCopiasRuta::~TCopiasRuta() = default;

// Reports a finished step to PuntoControl when one is set. In the copies below it is called with
// the transaction still open, so what it sees is not yet committed.
void TCopiasRuta::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

// Creates the article of a component that has none and notes it for the final message. The rows
// were read before any article was created, so a repeated code still shows ArticuloExistente as
// NULL; Nuevos is what stops the second INSERT.
void TCopiasRuta::CrearArticuloComponente(const QVariantMap& Componente, QSet<QString>& Nuevos, QStringList& Creados)
{
    // A row of ComponentesConArticulo; an empty code names no article to create.
    const QString codigo = Texto(Componente, "CodigoComponente");
    // Codes are compared in upper case: components "ab1" and "AB1" of one routing create a single
    // article, with the code and description of the first.
    if (codigo.isEmpty() || !Campo(Componente, "ArticuloExistente").isNull() || Nuevos.contains(codigo.toUpper()))
        return;
    const QString descripcion = Texto(Componente, "Descripcion");
    // Throws on failure before the code reaches Nuevos or Creados, so neither lists an article
    // that was not written.
    d->Ejecutar(QStringLiteral("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)"), {codigo, descripcion});
    Nuevos << codigo.toUpper();
    Creados << QStringLiteral("\r\n") + codigo + QStringLiteral(" - ") + descripcion;
}

// ---------------------------------------------------------------------------------------------
// Into production

TClaveRuta TCopiasRuta::RutaDeLinea(int NumeroOferta, int LineaOferta)
{
    // Finds the routing of a quote line: the one stored under its document key whose article is
    // still the line's article. With several, the lowest route code wins.
    const QString documento = TLineasOferta::ClaveDocumento(NumeroOferta, LineaOferta);
    // The join's two placeholders come before the one in WHERE, hence the quote and line numbers
    // ahead of the document.
    const QVariantMap cabecera = d->Fila(
        QStringLiteral("SELECT r.CodigoArticulo, r.CodigoRuta FROM RUTAAUX r JOIN LOFERTA l ON l.NumeroOferta = ? AND "
                       "l.Linea = ? AND l.CodigoArticulo = r.CodigoArticulo WHERE r.NumeroDocumento = ? "
                       "ORDER BY r.CodigoRuta"),
        {NumeroOferta, LineaOferta, documento});
    // When nothing matched, article and route are empty and only the document is filled;
    // CrearRutaDesdeRutaAuxiliar takes that as nothing to copy.
    return {documento, Texto(cabecera, "CodigoArticulo"), Texto(cabecera, "CodigoRuta")};
}

// Looks the routing up before any transaction starts and hands its key to the other overload. An
// error while reading comes back as a failed copy and does not reach the caller as an exception.
TResultadoCopiaRuta TCopiasRuta::CrearRutaDesdeRutaAuxiliar(int NumeroOferta, int LineaOferta, bool Silenciosa)
{
    TClaveRuta ruta;
    try {
        ruta = RutaDeLinea(NumeroOferta, LineaOferta);
    } catch (const std::exception& e) {
        return CopiaRutaAuxiliarFallida(QString::fromUtf8(e.what()));
    }
    return CrearRutaDesdeRutaAuxiliar(ruta, Silenciosa);
}

TResultadoCopiaRuta CopiaRutaAuxiliarFallida(const QString& Motivo)
{
    return {false, {}, ConMotivo(kNoCopiaRutaAuxiliar, Motivo)};
}

TResultadoCopiaRuta TCopiasRuta::CrearRutaDesdeRutaAuxiliar(const TClaveRuta& Ruta, bool Silenciosa)
{
    // A line without routing arrives here with an empty article and leaves before the transaction,
    // so the production tables are not touched.
    if (Ruta.CodigoArticulo.isEmpty())
        return {};
    QString codigo, error;
    QStringList creados;
    const bool ok = EnTransaccionDocumentoVenta(d->db, error, [&] {
        // Any row that cannot be written undoes the whole rebuild: the old routing stays.
        TStatementFailureScope todo(d->Conexion(), TStatementFailure::WholeTransaction);
        // Assigned inside the body but used only when the transaction succeeded; on failure the
        // result carries the message with an empty code.
        codigo = CrearRutaEnTransaccion(Ruta, creados);
        return true;
    });
    if (!ok)
        return CopiaRutaAuxiliarFallida(error);
    TResultadoCopiaRuta r{true, codigo, {}};
    // Silenciosa suppresses the notice only; the articles are created either way.
    if (!Silenciosa && !creados.isEmpty())
        r.Mensaje = kArticulosCreados + creados.join(QString());
    return r;
}

// Replaces the production routing with the line's. It opens no transaction of its own and deletes
// before it writes, so it must run inside one, or a failure halfway would leave production without
// its routing.
QString TCopiasRuta::CrearRutaEnTransaccion(const TClaveRuta& Ruta, QStringList& Creados)
{
    // Read before the deletes: when the source does not exist the copy ends with production still
    // untouched.
    QVariantMap cabecera = d->Fila(QStringLiteral("SELECT * FROM RUTAAUX") + kEnRutaAuxiliar, ValoresRuta(Ruta));
    if (cabecera.isEmpty())
        throw std::runtime_error(kNoExisteRuta.toStdString());
    const QVariantList produccion = {Ruta.CodigoArticulo, Ruta.CodigoRuta};
    // All four tables are emptied for this article and route, so that operations or components
    // dropped from the line do not linger in production. Other routes of the article stay.
    for (const char* tabla : {"RUTA", "OPERCION", "OPERALT", "COMPONEN"})
        d->Ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla) + kEnRutaProduccion, produccion);
    Paso("borrado");
    EnProduccion(cabecera, Ruta);
    d->InsertarOFallar(QStringLiteral("RUTA"), cabecera);
    Paso("RUTA");
    CopiarOperacionesAProduccion(Ruta);
    Paso("OPERCION");
    // Creados fills up here while the transaction is open; the caller turns it into a message only
    // if the copy succeeds.
    CopiarComponentesAProduccion(Ruta, Creados);
    Paso("COMPONEN");
    return Ruta.CodigoRuta;
}

// Operations and their alternatives go through the same price rule, with TRIM so that a padded
// type still matches. An internal operation priced 35 arrives with 0, and an external one priced
// 120 keeps 120.
void TCopiasRuta::CopiarOperacionesAProduccion(const TClaveRuta& Ruta)
{
    // An internal operation's price is the centre's tariff, which production takes from the
    // centre itself: production keeps 0.
    const QHash<QString, QString> precio = {
        {QStringLiteral("PRECIO"),
         QStringLiteral("CASE WHEN TRIM(TipoOperacion) = '") + kInterna + QStringLiteral("' THEN 0 ELSE Precio END")}};
    d->CopiarAProduccion(QStringLiteral("OPERAUX"), QStringLiteral("OPERCION"), Ruta, precio);
    d->CopiarAProduccion(QStringLiteral("OPALTAUX"), QStringLiteral("OPERALT"), Ruta, precio);
}

void TCopiasRuta::CopiarComponentesAProduccion(const TClaveRuta& Ruta, QStringList& Creados)
{
    // A component that is no article yet becomes one first, so that production's row names an
    // article.
    QSet<QString> nuevos;
    // The list is read completely before the first article is inserted, and the articles exist
    // before the statement below writes the rows that name them.
    for (const QVariantMap& c : ComponentesConArticulo(Ruta))
        CrearArticuloComponente(c, nuevos, Creados);
    d->CopiarAProduccion(QStringLiteral("COMPOAUX"), QStringLiteral("COMPONEN"), Ruta);
}

// The LEFT JOIN keeps components without an article and shows them with ArticuloExistente NULL,
// the mark CrearArticuloComponente looks for. The order by sequence also decides which description
// a repeated new code takes: the first.
QList<QVariantMap> TCopiasRuta::ComponentesConArticulo(const TClaveRuta& Ruta)
{
    return d->Filas(QStringLiteral("SELECT c.*, a.Codigo AS ArticuloExistente, a.CodigoProveedor AS ProveedorArticulo "
                                   "FROM COMPOAUX c LEFT JOIN ARTICULO a ON a.Codigo = c.CodigoComponente WHERE "
                                   "c.NumeroDocumento = ? AND c.CodigoArticulo = ? AND c.CodigoRuta = ? "
                                   "ORDER BY c.NumeroSecuencia"),
                    ValoresRuta(Ruta));
}

// True when the copy would need articles that the user may not create. Access "Total" answers at
// once, without a query; with any other access, a single component without article is enough to
// refuse.
bool TCopiasRuta::FaltanComponentesSinPermiso(const TClaveRuta& Ruta)
{
    if (AccesoMaestroArticulos && AccesoMaestroArticulos() == QLatin1String("Total"))
        return false;
    // Runs through Execute and not Ejecutar, because a failed query is an answer here and must not
    // throw.
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM COMPOAUX c LEFT JOIN ARTICULO a ON a.Codigo = c.CodigoComponente "
                       "WHERE c.NumeroDocumento = ? AND c.CodigoArticulo = ? AND c.CodigoRuta = ? AND a.Codigo IS NULL"),
        ValoresRuta(Ruta));
    // Unreadable, the components are not known to exist: the copy is refused.
    return !r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() > 0;
}

// ---------------------------------------------------------------------------------------------
// Into a line's routing

bool TCopiasRuta::ArticuloDocumento(const QString& NumeroDocumento, QString& CodigoArticulo)
{
    // Gets the article of the quote line behind a document key. False when the key does not split
    // into quote and line, or when that line does not exist.
    int oferta = 0, linea = 0;
    if (!TRutaAuxiliar::PartesDocumento(NumeroDocumento, oferta, linea))
        return false;
    const QVariantMap fila = FilaDocumentoVenta(
        d->Conexion(), QStringLiteral("SELECT CodigoArticulo FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?"),
        {oferta, linea});
    // Assigned even when no line was found, so the caller must check the result before using the
    // article.
    CodigoArticulo = TextoDocumentoVenta(fila, "CodigoArticulo").trimmed();
    return !fila.isEmpty();
}

namespace
{

// The rows of one table of a copy into a line's routing, and what each takes on the way.
struct TCopiaTabla
{
    QString Destino;
    QString Sql;
    // Runs after the destination's keys are set; empty when the rows go as they were read. Joined
    // columns such as TarifaCentro may stay in the row, since they are written only if the
    // destination table has them.
    std::function<void(QVariantMap&)> Ajustar;
};

} // namespace

// Runs the copy of a routing into a line's document in one transaction: the first table is
// the header, which must be written; a detail row the engine refuses is left out.
static TResultadoCopia CopiarEnRutaAuxiliar(TXOQDatabase* Db, const QList<TCopiaTabla>& Tablas,
                                            const QVariantList& Origen, const TClaveRuta& Destino,
                                            const std::function<QList<QVariantMap>(const QString&, const QVariantList&)>& Leer,
                                            const std::function<bool(const QString&, const QVariantMap&)>& Insertar)
{
    QString error;
    // Tells whether the header is done. While false, a refused row ends the copy; once true,
    // refusals are ignored.
    bool cabecera = false;
    // No WholeTransaction scope here, unlike the copies to production and templates: the copy has
    // to go on after a refused detail row.
    const bool ok = EnTransaccionDocumentoVenta(Db, error, [&] {
        for (const TCopiaTabla& t : Tablas) {
            // The rows are all in memory before the first is inserted, so source and destination
            // can be the same table, as when one line's routing is copied to another.
            for (QVariantMap fila : Leer(t.Sql, Origen)) {
                PonerCampo(fila, "NumeroDocumento", Destino.NumeroDocumento);
                PonerCampo(fila, "CodigoArticulo", Destino.CodigoArticulo);
                PonerCampo(fila, "CodigoRuta", Destino.CodigoRuta);
                if (t.Ajustar)
                    t.Ajustar(fila);
                // Insertar has to stay first in the condition: with the flag tested first, the
                // short circuit would skip the insertion of all detail rows.
                if (!Insertar(t.Destino, fila) && !cabecera)
                    throw TFalloCabecera(kNoCopiaRuta.toStdString());
                cabecera = true;
            }
            // Closes the first table even if it gave no rows; the callers check beforehand that
            // the source routing exists.
            cabecera = true;
        }
        return true;
    });
    // A header failure already carries the full message, so it is returned as it is; wrapping it
    // would print the same sentence twice.
    return {ok, ok ? QString() : (error == kNoCopiaRuta ? error : ConMotivo(kNoCopiaRuta, error))};
}

// Brings a production routing into a quote line, priced for quoting: lot quantity and margins
// start at 0, internal operations take their centre's tariff and components are priced again. The
// outer try covers the reads made before the transaction.
TResultadoCopia TCopiasRuta::ImportarRutaProduccion(const QString& NumeroDocumento, const QString& ArticuloOrigen,
                                                     const QString& RutaOrigen)
{
    try {
        QString articulo;
        if (!ArticuloDocumento(NumeroDocumento, articulo))
            return {false, kNoExisteDocumento};
        const QVariantList origen = {ArticuloOrigen, RutaOrigen};
        // Confirms that the source exists and fetches the route code as stored, which becomes the
        // destination's code.
        const QVariantMap fuente = d->Fila(QStringLiteral("SELECT CodigoRuta FROM RUTA") + kEnRutaProduccion, origen);
        if (fuente.isEmpty())
            return {false, kNoExisteRuta};
        // Read once, so that all components of the copy are priced by the same rule.
        const QString tipoPrecio = d->margenes.TipoPrecioRutasAuxiliares();
        // Numbers of the operations actually written. It works only because OPERAUX comes before
        // OPALTAUX in the list below.
        QSet<int> operaciones;
        const QList<TCopiaTabla> tablas = {
            {QStringLiteral("RUTAAUX"), QStringLiteral("SELECT * FROM RUTA") + kEnRutaProduccion,
             [](QVariantMap& f) { PonerCampo(f, "CantidadLote", 0.0); }},
            // An internal operation is priced at its centre's tariff. An external one keeps its
            // own price: its process field holds its supplier's code, which may also happen to
            // be the code of a centre.
            {QStringLiteral("OPERAUX"),
             QStringLiteral("SELECT o.*, p.TarifaCTS AS TarifaCentro FROM OPERCION o LEFT JOIN PROCESO p ON "
                            "p.Codigo = o.CodigoProceso WHERE o.CodigoArticulo = ? AND o.CodigoRuta = ? "
                            "ORDER BY o.NumeroOperacion"),
             [&](QVariantMap& f) {
                 PonerCampo(f, "PorcentajeMargen", 0.0);
                 // An internal operation whose process has no row or no tariff in PROCESO keeps
                 // the price it has in production. With a tariff of 42 and a production price of
                 // 0, the line gets 42.
                 if (Texto(f, "TipoOperacion") == kInterna && !Campo(f, "TarifaCentro").isNull())
                     PonerCampo(f, "Precio", Campo(f, "TarifaCentro"));
             }},
            {QStringLiteral("OPALTAUX"),
             QStringLiteral("SELECT * FROM OPERALT") + kEnRutaProduccion + QStringLiteral(" ORDER BY NumeroOperacion, Linea"),
             [](QVariantMap& f) { PonerCampo(f, "PorcentajeMargen", 0.0); }},
            // A component takes the article's description and the price of the quote parameter.
            {QStringLiteral("COMPOAUX"),
             QStringLiteral("SELECT c.*, a.Descripcion AS Descripcion FROM COMPONEN c LEFT JOIN ARTICULO a ON "
                            "a.Codigo = c.CodigoComponente WHERE c.CodigoArticulo = ? AND c.CodigoRuta = ? "
                            "ORDER BY c.NumeroSecuencia"),
             [&](QVariantMap& f) {
                 // Price first, amount after: the amount is computed from the price just found. A
                 // row without a component code is priced 0 without asking for a price.
                 const QString componente = Texto(f, "CodigoComponente");
                 const double cantidad = Numero(f, "Cantidad");
                 const double precio =
                     componente.isEmpty() ? 0.0 : d->margenes.PrecioComponenteSegunTipo(componente, cantidad, tipoPrecio);
                 PonerCampo(f, "Precio", precio);
                 PonerCampo(f, "PorcentajeMargen", 0.0);
                 PonerCampo(f, "Importe", TRutaAuxiliar::ImporteComponente(cantidad, precio, 0));
             }},
        };
        const TClaveRuta destino{NumeroDocumento.trimmed(), articulo, Texto(fuente, "CodigoRuta")};
        return CopiarEnRutaAuxiliar(
            d->db, tablas, origen, destino, [&](const QString& s, const QVariantList& v) { return d->Filas(s, v); },
            [&](const QString& t, const QVariantMap& f) {
                // An alternative whose operation could not be copied stays out with it.
                const int numero = Campo(f, "NumeroOperacion").toInt();
                // A skipped alternative counts as done. If operation 20 was refused, its
                // alternatives 20/1 and 20/2 are not attempted, while those of operation 10 are
                // still inserted.
                if (t == QLatin1String("OPALTAUX"))
                    return !operaciones.contains(numero) || d->Insertar(t, f);
                const bool ok = d->Insertar(t, f);
                if (ok && t == QLatin1String("OPERAUX"))
                    operaciones << numero;
                return ok;
            });
    } catch (const std::exception& e) {
        return {false, ConMotivo(kNoCopiaRuta, QString::fromUtf8(e.what()))};
    }
}

// Copies the routing of one line to another. Prices, margins, amounts and lot quantity go as they
// are, unlike an import from production; apart from the keys, only component descriptions are
// refreshed.
TResultadoCopia TCopiasRuta::ImportarRutaAuxiliar(const QString& NumeroDocumento, const TClaveRuta& Origen)
{
    try {
        QString articulo;
        if (!ArticuloDocumento(NumeroDocumento, articulo))
            return {false, kNoExisteDocumento};
        const QVariantList origen = ValoresRuta(Origen);
        const QVariantMap fuente = d->Fila(QStringLiteral("SELECT CodigoRuta FROM RUTAAUX") + kEnRutaAuxiliar, origen);
        if (fuente.isEmpty())
            return {false, kNoExisteRuta};
        // Builds the entry of a table copied unchanged, where the same name serves as source and
        // destination.
        const auto tabla = [](const char* Nombre, const char* Orden) {
            return TCopiaTabla{QLatin1String(Nombre),
                               QStringLiteral("SELECT * FROM ") + QLatin1String(Nombre) + kEnRutaAuxiliar +
                                   QStringLiteral(" ORDER BY ") + QLatin1String(Orden),
                               nullptr};
        };
        // A component that is an article takes its description.
        const QList<TCopiaTabla> tablas = {
            tabla("RUTAAUX", "CodigoRuta"),
            {QStringLiteral("COMPOAUX"),
             QStringLiteral("SELECT c.*, a.Descripcion AS DescripcionArticulo FROM COMPOAUX c LEFT JOIN ARTICULO a ON "
                            "a.Codigo = c.CodigoComponente WHERE c.NumeroDocumento = ? AND c.CodigoArticulo = ? AND "
                            "c.CodigoRuta = ? ORDER BY c.NumeroSecuencia"),
             [](QVariantMap& f) {
                 // The article's description comes under its own alias so as not to clash with the
                 // component's. A component without article, or whose article has no description,
                 // keeps its own text.
                 if (!Campo(f, "DescripcionArticulo").isNull())
                     PonerCampo(f, "Descripcion", Campo(f, "DescripcionArticulo"));
             }},
            tabla("OPERAUX", "NumeroOperacion"),
            tabla("OPALTAUX", "NumeroOperacion, Linea"),
        };
        const TClaveRuta destino{NumeroDocumento.trimmed(), articulo, Texto(fuente, "CodigoRuta")};
        return CopiarEnRutaAuxiliar(
            d->db, tablas, origen, destino, [&](const QString& s, const QVariantList& v) { return d->Filas(s, v); },
            [&](const QString& t, const QVariantMap& f) { return d->Insertar(t, f); });
    } catch (const std::exception& e) {
        return {false, ConMotivo(kNoCopiaRuta, QString::fromUtf8(e.what()))};
    }
}

// ---------------------------------------------------------------------------------------------
// Work-order templates

int TCopiasRuta::ClienteDocumento(const QString& NumeroDocumento)
{
    // Customer of the quote behind a document key; 0 when the key cannot be split or no customer
    // is found.
    int oferta = 0, linea = 0;
    if (!TRutaAuxiliar::PartesDocumento(NumeroDocumento, oferta, linea))
        return 0;
    return ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT CodigoCliente FROM OFERTA WHERE NumeroOferta = ?"),
                               {oferta})
        .toInt();
}

// Looks for a template of the article made for this customer, then for one of any customer; the
// flag is true only in the first case. With several, the lowest code is returned.
TPlantillaOT TCopiasRuta::PlantillaExistente(const QString& CodigoArticulo, int CodigoCliente)
{
    const QString sql = QStringLiteral("SELECT MIN(CodigoPlantilla) FROM ORDENFP WHERE CodigoArticulo = ?");
    // MIN over no rows gives one row with NULL, not an empty result, so a template that does not
    // exist shows as an empty text. If both searches find nothing, the code returned is empty and
    // the flag false.
    const QString delCliente =
        TextoValor(ValorDocumentoVenta(d->Conexion(), sql + QStringLiteral(" AND CodigoCliente = ?"),
                                       {CodigoArticulo, CodigoCliente}));
    if (!delCliente.isEmpty())
        return {delCliente, true};
    return {TextoValor(ValorDocumentoVenta(d->Conexion(), sql, {CodigoArticulo})), false};
}

bool TCopiasRuta::ExistePlantilla(const QString& CodigoPlantilla)
{
    // The column read is the one searched for, so a row found cannot give NULL, and NULL means
    // that there is no such template.
    return !ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT CodigoPlantilla FROM ORDENFP WHERE CodigoPlantilla = ?"),
                                {CodigoPlantilla})
                .isNull();
}

// Pads to two digits, so that the texts sort like the numbers up to 99: 5 gives "05" and 10 gives
// "10". The width is a minimum, and 120 stays "120".
QString TCopiasRuta::UnidadPlantilla(int Numero)
{
    return QStringLiteral("%1").arg(Numero, 2, 10, QLatin1Char('0'));
}

// Time of an operation for one piece. At 4 "P/Hora" it is 1 / 4 = 0.25, and a rate of 0 gives 0
// instead of a division by zero. With other units it is preparation plus execution: 0.5 + 0.25 =
// 0.75.
double TCopiasRuta::TiempoPlantilla(const QVariantMap& Operacion)
{
    const double ejecucion = NumeroDocumentoVenta(Operacion, "TiempoEjecucionPrev");
    // Pieces an hour: the hours of one piece.
    if (TextoDocumentoVenta(Operacion, "UnidadTiempo").trimmed() == QLatin1String("P/Hora"))
        return ejecucion > 0 ? 1.0 / ejecucion : 0.0;
    return NumeroDocumentoVenta(Operacion, "TiempoPreparacionPrev") + ejecucion;
}

// Writes the template anew under the given code, replacing one that already has it. A successful
// result may still carry a message, the list of articles created on the way.
TResultadoCopia TCopiasRuta::CrearPlantillaOT(const TClaveRuta& Ruta, const QString& CodigoArticulo,
                                              const QString& CodigoPlantilla)
{
    QString error;
    QStringList creados;
    const bool ok = EnTransaccionDocumentoVenta(d->db, error, [&] {
        // A refused row must undo the deletes as well, so that the former template survives a
        // failed copy.
        TStatementFailureScope todo(d->Conexion(), TStatementFailure::WholeTransaction);
        EscribirPlantilla(Ruta, CodigoArticulo, CodigoPlantilla, creados);
        return true;
    });
    if (!ok)
        return {false, ConMotivo(kNoCreaPlantilla, error)};
    return {true, creados.isEmpty() ? QString() : kArticulosCreados + creados.join(QString())};
}

// Deletes the old template before writing the new one, so it needs the transaction that
// CrearPlantillaOT opens around it.
void TCopiasRuta::EscribirPlantilla(const TClaveRuta& Ruta, const QString& CodigoArticulo,
                                    const QString& CodigoPlantilla, QStringList& Creados)
{
    // Comes before the deletes, so a routing that does not exist leaves the template alone.
    const QVariantMap cabecera =
        d->Fila(QStringLiteral("SELECT Descripcion FROM RUTAAUX") + kEnRutaAuxiliar, ValoresRuta(Ruta));
    if (cabecera.isEmpty())
        throw std::runtime_error(kNoExisteRuta.toStdString());
    // The unit tables are cleared too: units left from a longer routing would otherwise mix with
    // the new ones.
    for (const char* tabla : {"ORDENFP", "UDADCOMP", "UDADEXTP", "UDADINTP"})
        d->Ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE CodigoPlantilla = ?"),
                    {CodigoPlantilla});
    Paso("borrado");
    // The article is the one passed in, which may differ from the routing's, and the customer is
    // the one on the quote.
    d->InsertarOFallar(QStringLiteral("ORDENFP"), {{"CODIGOPLANTILLA", CodigoPlantilla},
                                                   // The template's description holds 40 characters.
                                                   {"DESCRIPCION", Texto(cabecera, "Descripcion").left(40)},
                                                   {"CODIGOARTICULO", CodigoArticulo},
                                                   {"CODIGOCLIENTE", ClienteDocumento(Ruta.NumeroDocumento)},
                                                   {"CANTIDAD", 1.0}});
    Paso("ORDENFP");
    EscribirUnidadesOperacion(Ruta, CodigoPlantilla);
    Paso("operaciones");
    QSet<QString> nuevos;
    for (const QVariantMap& c : ComponentesConArticulo(Ruta)) {
        CrearArticuloComponente(c, nuevos, Creados);
        // The price includes the margin: 10 with 15 % gives 10 * 1.15 = 11.5. The amount is taken
        // as stored in the line and not computed again. A component whose article was just created
        // has supplier 0, because its row was read before the article existed.
        d->InsertarOFallar(QStringLiteral("UDADCOMP"),
                           {{"CODIGOPLANTILLA", CodigoPlantilla},
                            {"UNIDAD", UnidadPlantilla(Campo(c, "NumeroSecuencia").toInt())},
                            {"CODIGOARTICULO", Campo(c, "CodigoComponente")},
                            {"DESCRIPCION", Campo(c, "Descripcion")},
                            {"CODIGOPROVEEDOR", Campo(c, "ProveedorArticulo").toInt()},
                            {"CANTIDAD", Numero(c, "Cantidad")},
                            {"PRECIO", Numero(c, "Precio") * (1 + Numero(c, "PorcentajeMargen") / 100.0)},
                            {"IMPORTE", Numero(c, "Importe")}});
    }
    Paso("componentes");
}

// Turns each operation into a template unit, internal in UDADINTP and external in UDADEXTP.
// Alternatives are not read, so a template holds the main operations only.
void TCopiasRuta::EscribirUnidadesOperacion(const TClaveRuta& Ruta, const QString& CodigoPlantilla)
{
    for (const QVariantMap& op :
         d->Filas(QStringLiteral("SELECT * FROM OPERAUX") + kEnRutaAuxiliar + QStringLiteral(" ORDER BY NumeroOperacion"),
                  ValoresRuta(Ruta))) {
        // The part common to both kinds; the branches below add the columns of their own table
        // before inserting.
        QVariantMap unidad = {{"CODIGOPLANTILLA", CodigoPlantilla},
                              {"UNIDAD", UnidadPlantilla(Campo(op, "NumeroOperacion").toInt())},
                              {"CODIGOOPERACION", Campo(op, "CodigoOperacion")},
                              {"DESCRIPCION", Campo(op, "Descripcion")},
                              {"DESCRIPCIONAMPLIADA", Campo(op, "DescripcionAmpliada")},
                              {"CANTIDAD", 1.0},
                              {"CODIGOGAMA", PrimerCodigo(Texto(op, "CodigoGama"))}};
        // A type other than "Interna", an empty one included, goes to the external branch.
        if (Texto(op, "TipoOperacion") == kInterna) {
            unidad.insert("CODIGOPROCESO", Campo(op, "CodigoProceso"));
            // Internal work is stored as time and hourly tariff, the tariff being the price held
            // in the line's operation.
            unidad.insert("TIEMPO", TiempoPlantilla(op));
            unidad.insert("TARIFA", Numero(op, "Precio"));
            unidad.insert("CODIGOOPERARIO", Campo(op, "CodigoOperario"));
            unidad.insert("TIPOOPERACION", kInterna);
            d->InsertarOFallar(QStringLiteral("UDADINTP"), unidad);
        } else {
            // An external operation's process is its supplier's number.
            unidad.insert("CODIGOPROVEEDOR", Texto(op, "CodigoProceso").toInt());
            // External work has a price in place of time and tariff. A supplier code that is not a
            // number was stored above as 0.
            unidad.insert("PRECIOTRABAJOS", Numero(op, "Precio"));
            d->InsertarOFallar(QStringLiteral("UDADEXTP"), unidad);
        }
    }
}
