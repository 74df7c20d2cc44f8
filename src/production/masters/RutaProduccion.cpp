/*
 * Checks, fills, reads and writes production routings, which live in four tables (RUTA, OPERCION,
 * COMPONEN, OPERALT) tied together by CodigoArticulo and CodigoRuta. Comprobar takes an edited row
 * and the moment it is checked at, passes it to the check for its table, and gives back the
 * messages while the row itself is completed in place; it stores nothing. The writing methods run
 * their statements inside EnTransaccionDocumentoVenta and call Paso after each one, and a failed
 * statement leaves the body as an exception. Article and route codes pass through TextoClave in
 * the shared key clause, because an empty route code is a valid key.
 */
#include "production/masters/RutaProduccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "production/core/FilasProduccion.h"
#include "production/core/TMDProduccion.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace
{

// The kind of an operation decides what its CodigoProceso means: a code of PROCESO for Interna,
// the number of a supplier in PROVEEDR for Externa.
const QString kInterna = QStringLiteral("Interna");
const QString kExterna = QStringLiteral("Externa");
// Stands for a deliberately blank route code in the key given to Duplicar, which turns it into the
// empty text before looking anything up.
const QString kValorEnBlanco = QStringLiteral("$ValorEnBlanco$");

// The values an operation code gives a routing operation: the routing column and the CODIGOOP
// column it takes, in the order they are copied.
const QList<QPair<const char*, const char*>> kRellenoCodigoOperacion = {
    {"TipoOperacion", "Tipo"},
    {"Descripcion", "Descripcion"},
    {"DescripcionAmpliada", "DescripcionAmpliada"},
    {"CodigoProceso", "CodigoProceso"},
    {"TiempoPreparacionPrev", "TiempoPreparacionPrev"},
    {"TiempoEjecucionPrev", "TiempoEjecucionPrev"},
    {"UnidadTiempo", "UnidadTiempo"},
    {"Precio", "Precio"},
    {"CodigoGama", "CodigoGama"},
    {"TextoAviso", "TextoAviso"}};

using FilasProduccion::LineasMemo;
using FilasProduccion::NumeroFila;
using FilasProduccion::TextoFila;

// Key columns hold text, never NULL: an empty route is the empty text.
QString TextoClave(const QString& Texto)
{
    // A null QString would be bound as SQL NULL, and CodigoRuta = NULL is true for no row, so a
    // routing with an empty code would never be found.
    return Texto.isNull() ? QStringLiteral("") : Texto;
}

// Starts with a space so that it can be appended straight to a statement. It adds two
// placeholders, article first and route second, so the bound values must follow that order, after
// those of earlier placeholders and before those of conditions added behind it.
QString CondicionRuta()
{
    return QStringLiteral(" WHERE CodigoArticulo = ? AND CodigoRuta = ?");
}

} // namespace

// State shared by the methods: one database and the two data modules working on it. The
// constructor fills it as an aggregate, so the order of the three members must match its
// initialiser. db is a plain pointer that is not deleted here and must outlive this object.
struct TRutaProduccion::TDatos
{
    TXOQDatabase* db;
    TMDAlmacen almacen;
    TMDProduccion produccion;
    TSqlConnection& Conexion() { return db->Conexion(); }
    // Turns a failed statement into an exception, which is what stops a transaction body halfway.
    // Filas is written only after success, so a caller should give it a starting value.
    void Ejecutar(const QString& Sql, const QVariantList& Valores, qint64* Filas = nullptr)
    {
        const TSqlResult r = Conexion().Execute(Sql, Valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        if (Filas)
            *Filas = r.rowsAffected;
    }
    QVariant Valor(const QString& Sql, const QVariantList& Valores)
    {
        return ValorDocumentoVenta(Conexion(), Sql, Valores);
    }
    // Presence is judged by the value not being null, so the query must select a column that
    // cannot be NULL in a found row, such as part of the key.
    bool Existe(const QString& Sql, const QVariantList& Valores) { return !Valor(Sql, Valores).isNull(); }
};

TRutaProduccion::TRutaProduccion(TXOQDatabase* Database)
    : EdicionAlmacen(EsNombreEjecutable(QStringLiteral("VORBAWIN.EXE")))
    , d(new TDatos{Database, TMDAlmacen(nullptr, Database), TMDProduccion(Database)})
{
    // produccion works through its sibling almacen. The pointer stays good because both live in
    // the same heap object; copying or moving TDatos would leave it aimed at the old one.
    d->produccion.Almacen = &d->almacen;
}

TRutaProduccion::~TRutaProduccion() = default;

// Optional hook, told the name of the table just written. It runs inside the open transaction, so
// an exception thrown from it ends the body just as a failed statement does.
void TRutaProduccion::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

QString TRutaProduccion::NombreTabla(TTablaRuta Tabla)
{
    switch (Tabla) {
    case TTablaRuta::Cabecera: return QStringLiteral("RUTA");
    case TTablaRuta::Operaciones: return QStringLiteral("OPERCION");
    case TTablaRuta::Componentes: return QStringLiteral("COMPONEN");
    case TTablaRuta::Alternativas: return QStringLiteral("OPERALT");
    }
    return {};
}

// An alternative is identified by article, route, NumeroOperacion and Linea, in that order. A
// component is identified by NumeroSecuencia alone within its routing: the NumeroOperacion it
// carries is a reference and not part of its key.
QStringList TRutaProduccion::ColumnasClave(TTablaRuta Tabla)
{
    QStringList c = {"CodigoArticulo", "CodigoRuta"};
    if (Tabla == TTablaRuta::Operaciones || Tabla == TTablaRuta::Alternativas)
        c << QStringLiteral("NumeroOperacion");
    if (Tabla == TTablaRuta::Alternativas)
        c << QStringLiteral("Linea");
    if (Tabla == TTablaRuta::Componentes)
        c << QStringLiteral("NumeroSecuencia");
    return c;
}

TClaveRutaProduccion TRutaProduccion::ClaveDeFila(const QVariantMap& Fila)
{
    return {TextoClave(TextoFila(Fila, "CodigoArticulo")), TextoClave(TextoFila(Fila, "CodigoRuta"))};
}

// An empty list means that the column takes free text. A blank is accepted only where the list
// holds one: NivelSolapamiento may be blank, TipoOperacion may not.
QStringList TRutaProduccion::ListaColumna(TTablaRuta Tabla, const QString& Campo)
{
    static const QHash<QString, QStringList> operaciones = {
        {"TipoOperacion", {"Interna", "Externa"}},
        {"UnidadTiempo", {"P/Hora", "Horas"}},
        {"OperacionCronometrada", {"SI", "NO"}},
        {"NivelSolapamiento", {"", "Auto", "25", "50", "75", "100"}}};
    static const QHash<QString, QStringList> componentes = {{"Tipo", {"Pieza", "Conjunto", "Desperdicio"}},
                                                            {"ComponenteVariable", {"SI", "NO"}},
                                                            {"DescuentoManual", {"NO", "SI"}}};
    switch (Tabla) {
    case TTablaRuta::Operaciones:
    case TTablaRuta::Alternativas: return operaciones.value(Campo);
    case TTablaRuta::Componentes: return componentes.value(Campo);
    case TTablaRuta::Cabecera: break;
    }
    return {};
}

// Returns the empty text when the value is accepted. The match is exact, so for UnidadTiempo
// "Horas" passes and "horas" gives the message.
QString TRutaProduccion::ComprobarListaColumna(TTablaRuta Tabla, const QString& Campo, const QString& Titulo,
                                               const QString& Valor)
{
    const QStringList lista = ListaColumna(Tabla, Campo);
    if (lista.isEmpty() || lista.contains(Valor, Qt::CaseSensitive))
        return {};
    // Both values go in with a single arg call, so a typed value that happens to contain %2 is not
    // itself replaced.
    return QStringLiteral("¡ El valor \"%1\" de la columna \"%2\" no es correcto !").arg(Valor, Titulo);
}

bool TRutaProduccion::ControlVersion() const
{
    return d->almacen.Parametros().ControlVersion == QLatin1String("SI");
}

QString TRutaProduccion::ParametroProduccion(const QString& Campo)
{
    return TextoValor(d->produccion.Parametro(Campo)).trimmed();
}

// ---------------------------------------------------------------------------------------------
// Checks and fills

TComprobacionRuta TRutaProduccion::Comprobar(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior,
                                             const TDisparoRuta& Disparo, const QVariantMap& Operacion)
{
    // Errors pile up in one result instead of stopping at the first, and the fills still happen
    // beside them, so the caller must take Fila back even when there are messages.
    TComprobacionRuta r;
    switch (Tabla) {
    case TTablaRuta::Cabecera: ComprobarCabecera(Fila, Disparo, r); break;
    case TTablaRuta::Operaciones:
        // Leaving the last column of the operations grid checks nothing.
        if (Disparo.Momento != TMomentoRuta::Columna || Disparo.Campo != QLatin1String("TextoAviso"))
            ComprobarOperacion(false, Fila, Anterior, Disparo, Operacion, r);
        break;
    case TTablaRuta::Alternativas: ComprobarOperacion(true, Fila, Anterior, Disparo, Operacion, r); break;
    case TTablaRuta::Componentes: ComprobarComponente(Fila, Disparo, r); break;
    }
    return r;
}

void TRutaProduccion::ComprobarCabecera(QVariantMap& Fila, const TDisparoRuta& D, TComprobacionRuta& R)
{
    const bool columna = D.Momento == TMomentoRuta::Columna;
    // When a column is left only its own check runs; at any other moment the article is checked
    // whatever D.Campo says.
    if (!columna || D.Campo == QLatin1String("CodigoArticulo")) {
        QString codigo;
        if (d->almacen.ExisteCodigoArticulo(TextoFila(Fila, "CodigoArticulo"), codigo)) {
            // The code handed back by ExisteCodigoArticulo replaces the typed one, so the row
            // carries the code the later lookups use.
            Fila.insert("CodigoArticulo", codigo);
            // A new routing's version follows the article chosen; at a post it stays as typed
            // (the route typed after it has set it).
            if (D.Insertando && columna && ControlVersion())
                Fila.insert("Version", TextoValor(d->Valor("SELECT Version FROM ARTICULO WHERE Codigo = ?", {codigo})));
        } else {
            R.Errores << QStringLiteral("¡El artículo no existe!");
        }
    }
    if (columna && D.Campo == QLatin1String("CodigoRuta")) {
        // Each article then has only its standard routing.
        if (EdicionAlmacen || ParametroProduccion("UtilizarSoloRutaStd") == QLatin1String("SI"))
            Fila.insert("CodigoRuta", QStringLiteral(""));
        // Must come after the blanking above. With UtilizarSoloRutaStd at "SI", typing route "B"
        // leaves both CodigoRuta and Version empty; in the other order Version would keep "B".
        if (ControlVersion())
            Fila.insert("Version", TextoClave(TextoFila(Fila, "CodigoRuta")));
    }
    // Read only now, so that the two checks below use the article code as replaced above and not
    // as typed.
    const QString articulo = TextoFila(Fila, "CodigoArticulo");
    const QString sustituye = TextoFila(Fila, "SustituyeACodigoRuta");
    // The replaced route is looked up under the same article, and only at confirmation, so the row
    // can be edited and left while that route is still missing.
    if (D.Momento == TMomentoRuta::Confirmacion && !sustituye.isEmpty() &&
        !d->Existe(QStringLiteral("SELECT CodigoRuta FROM RUTA") + CondicionRuta(), {articulo, sustituye}))
        R.Errores << QStringLiteral("¡No existe la ruta a la que sustituye!");
    // Leaving the article or the route may have set Version without checking it; a wrong one is
    // caught here on leaving Version or at confirmation.
    if ((D.Momento == TMomentoRuta::Confirmacion || (columna && D.Campo == QLatin1String("Version"))) &&
        ControlVersion() && !d->almacen.ExisteVersion(articulo, TextoFila(Fila, "Version")))
        R.Errores << QStringLiteral("¡La versión del artículo no existe!");
}

// Tipo lands in TipoOperacion and CodigoProceso in its namesake, so anything the caller read from
// the row about either is out of date after this call.
void TRutaProduccion::CopiarCodigoOperacion(QVariantMap& Fila, const QVariantMap& Codigo)
{
    // Each value on its own: one the code does not hold leaves the row's.
    for (const auto& [destino, origen] : kRellenoCodigoOperacion) {
        const QVariant v = CampoDocumentoVenta(Codigo, QLatin1String(origen));
        if (v.isValid())
            Fila.insert(QLatin1String(destino), v);
    }
}

// Prices an external operation from the supplier's specification, of which element 0 is the price
// and element 1 tells whether to apply the purchase factor. A price of 2.5 with "SI" and a factor
// of 12 gives 30; without "SI" it stays 2.5. A missing or zero factor counts as 1, so it cannot
// wipe out the price.
void TRutaProduccion::PrecioEspecificacion(QVariantMap& Fila)
{
    const double factor = NumeroFila(Fila, "FactorConversionCompra") == 0 ? 1 : NumeroFila(Fila, "FactorConversionCompra");
    bool numero = false;
    const int proveedor = TextoFila(Fila, "CodigoProceso").toInt(&numero);
    // CodigoProceso is text and need not be a supplier number; the row then keeps the price it
    // has.
    if (!numero)
        return;
    const QVariant e = d->almacen.MirarEspecificacionRangoOperacion(
        proveedor, TextoFila(Fila, "CodigoArticulo"), TextoClave(TextoFila(Fila, "CodigoRuta")),
        int(NumeroFila(Fila, "NumeroOperacion")), 0, 0, QDateTime(Reloj::Hoy(), QTime(0, 0)), 1, 1, 0);
    if (e.isNull())
        return;
    const QVariantList v = e.toList();
    const double precio = v.isEmpty() ? 0 : NumeroValor(v.value(0));
    // A specification without a price does not overwrite the row's own with zero.
    if (precio != 0)
        Fila.insert("Precio", precio);
    if (TextoValor(v.value(1)) == QLatin1String("SI"))
        Fila.insert("Precio", NumeroFila(Fila, "Precio") * factor);
}

void TRutaProduccion::ComprobarOperacion(bool Alternativa, QVariantMap& Fila, const QVariantMap& Anterior,
                                         const TDisparoRuta& D, const QVariantMap& Operacion, TComprobacionRuta& R)
{
    const bool columna = D.Momento == TMomentoRuta::Columna;
    // Tells whether a column's check is due: just the column being left, or any column when the
    // whole row is checked.
    const auto aplica = [&](const char* c) { return !columna || D.Campo == QLatin1String(c); };
    bool rellenada = false;
    const QString codigo = TextoFila(Fila, "CodigoOperacion");
    if (aplica("CodigoOperacion") && !codigo.isEmpty()) {
        // The whole row is read because CopiarCodigoOperacion picks its columns from it by name.
        // An empty map means that the code does not exist.
        const QVariantMap op =
            FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT * FROM CODIGOOP WHERE Codigo = ?"), {codigo});
        if (op.isEmpty()) {
            R.Errores << QStringLiteral("¡No existe el código de operación!");
        } else if (columna && (!Alternativa || codigo != TextoFila(Operacion, "CodigoOperacion"))) {
            // An alternative made as a copy of its operation keeps the values it was copied with.
            CopiarCodigoOperacion(Fila, op);
            rellenada = true;
        }
    }
    // Read after the fill, which may have changed both. With rellenada set, the process, supplier
    // and control checks below run on the copied values even though the column left was
    // CodigoOperacion.
    const QString tipo = TextoFila(Fila, "TipoOperacion");
    const QString proceso = TextoFila(Fila, "CodigoProceso");
    // Only internal operations are looked up in PROCESO; the external ones have their own lookup
    // further down, and a row of neither kind gets neither, its kind being judged by
    // ComprobarLista.
    if ((aplica("CodigoProceso") || rellenada) && tipo == kInterna) {
        const QVariant nombre = d->Valor(QStringLiteral("SELECT Descripcion FROM PROCESO WHERE Codigo = ?"), {proceso});
        if (nombre.isNull())
            R.Errores << QStringLiteral("¡ No existe el Centro de Proceso !");
        else
            Fila.insert("DescripcionProceso", nombre);
    }
    // The specification price is fetched only on leaving this column. A check of the whole row
    // must not do it, or it would replace a price typed afterwards.
    if (columna && D.Campo == QLatin1String("FactorConversionCompra") && tipo == kExterna)
        PrecioEspecificacion(Fila);
    if (aplica("CodigoGama") || rellenada)
        ComprobarCodigosMemo(Fila, "CodigoGama", "GCNTROL", QStringLiteral("¡No existe la Gama de Control %1!"), R);
    // Does not depend on rellenada, because the tooling is not among the values an operation code
    // supplies.
    if (aplica("CodigoUtillaje"))
        ComprobarCodigosMemo(Fila, "CodigoUtillaje", "UTILLAJE",
                             Alternativa ? QStringLiteral("¡No existe el Utilleje %1!")
                                         : QStringLiteral("¡No existe el Utillaje %1!"),
                             R);
    // Supplier codes are numbers, so text that does not convert counts as a missing supplier
    // without asking the database.
    if ((aplica("CodigoProceso") || rellenada) && tipo == kExterna) {
        bool numero = false;
        const int proveedor = proceso.toInt(&numero);
        const QVariant nombre =
            numero ? d->Valor(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), {proveedor}) : QVariant();
        if (nombre.isNull())
            R.Errores << QStringLiteral("¡ No existe el Proveedor !");
        else
            Fila.insert("DescripcionProceso", nombre);
    }
    // Operator 0 means none assigned: it is not looked up and gives no message.
    const int operario = int(NumeroFila(Fila, "CodigoOperario"));
    if (aplica("CodigoOperario") && operario != 0) {
        const QVariant nombre = d->Valor(QStringLiteral("SELECT Nombre FROM OPERARIO WHERE Codigo = ?"), {operario});
        if (nombre.isNull())
            R.Errores << QStringLiteral("¡ No existe el Operario !");
        else
            Fila.insert("NombreOperario", nombre);
    }
    // An internal operation with a price of 5 is refused, one with 0 passes. A price brought in by
    // an operation code is not judged at that moment, only on leaving Precio or when the whole row
    // is checked.
    if (aplica("Precio") && tipo != kExterna && NumeroFila(Fila, "Precio") != 0)
        R.Errores << QStringLiteral("¡ Solo llevan precio las operacion externas !");
    // The alternatives hang from the operation's number: it stays while it has them.
    if (!Alternativa && !D.Insertando && !Anterior.isEmpty() && aplica("NumeroOperacion") &&
        NumeroFila(Fila, "NumeroOperacion") != NumeroFila(Anterior, "NumeroOperacion") &&
        d->Existe(QStringLiteral("SELECT Linea FROM OPERALT") + CondicionRuta() + QStringLiteral(" AND NumeroOperacion = ?"),
                  {TextoClave(TextoFila(Anterior, "CodigoArticulo")), TextoClave(TextoFila(Anterior, "CodigoRuta")),
                   int(NumeroFila(Anterior, "NumeroOperacion"))}))
        R.Errores << QStringLiteral("Hay Operaciones Alternativas asociadas. Debe eliminarlas antes de cambiar el "
                                   "Número de Operación.");
    // D.ValorAlEntrar has to be taken afresh each time the column is entered. With an old one, an
    // already converted time would look newly typed and be converted again.
    const bool tiempo = D.Campo == QLatin1String("TiempoPreparacionPrev") ||
                        D.Campo == QLatin1String("TiempoEjecucionPrev");
    // Only a value typed since the column was entered: one converted already stays as it is.
    if (columna && tiempo && NumeroValor(CampoDocumentoVenta(Fila, D.Campo)) != NumeroValor(D.ValorAlEntrar))
        Fila.insert(D.Campo, TRutaAuxiliar::ConvertirTiempo(ParametroProduccion("UnidadMedidaTiempo"),
                                                            NumeroValor(CampoDocumentoVenta(Fila, D.Campo))));
    // Comes last so that the list check sees the row after the fills and conversions above.
    ComprobarLista(Alternativa ? TTablaRuta::Alternativas : TTablaRuta::Operaciones, Fila, D, R);
}

void TRutaProduccion::ComprobarLista(TTablaRuta Tabla, const QVariantMap& Fila, const TDisparoRuta& D,
                                     TComprobacionRuta& R)
{
    // Only the column being left, or the grid's current column at a post or confirmation.
    if (D.Campo.isEmpty())
        return;
    // Without a title the message names the column by its field name.
    const QString aviso = ComprobarListaColumna(Tabla, D.Campo, D.Titulo.isEmpty() ? D.Campo : D.Titulo,
                                                TextoValor(CampoDocumentoVenta(Fila, D.Campo)));
    if (!aviso.isEmpty())
        R.Errores << aviso;
}

void TRutaProduccion::ComprobarCodigosMemo(const QVariantMap& Fila, const char* Columna, const char* TablaCodigos,
                                           const QString& Mensaje, TComprobacionRuta& R)
{
    // The table name is placed in the statement as text, since names cannot be bound; it comes
    // from literals in this class, while the code itself is bound.
    const QString sql = QStringLiteral("SELECT Codigo FROM %1 WHERE Codigo = ?").arg(QLatin1String(TablaCodigos));
    // The memo holds several codes, and each unknown one gets its own message: three codes with
    // two unknown add two.
    for (const QString& codigo : LineasMemo(TextoDocumentoVenta(Fila, QLatin1String(Columna))))
        if (!d->Existe(sql, {codigo}))
            R.Errores << Mensaje.arg(codigo);
}

void TRutaProduccion::ComprobarComponente(QVariantMap& Fila, const TDisparoRuta& D, TComprobacionRuta& R)
{
    const bool columna = D.Momento == TMomentoRuta::Columna;
    const auto aplica = [&](const char* c) { return !columna || D.Campo == QLatin1String(c); };
    const QString componente = TextoFila(Fila, "CodigoComponente");
    const QString tipo = TextoFila(Fila, "Tipo");
    if (aplica("CodigoComponente")) {
        // Compared without regard to case, so "ab1" is also refused under "AB1". Only the article
        // directly above is compared here, not deeper levels of the structure.
        if (!componente.isEmpty() && componente.compare(TextoFila(Fila, "CodigoArticulo"), Qt::CaseInsensitive) == 0)
            R.Errores << QStringLiteral("¡No puede introducir como componente el mismo artículo padre!");
        // COALESCE separates two cases: an article whose description is NULL gives the empty text,
        // so a null result can only mean that there is no such article.
        const QVariant descripcion = d->Valor(
            QStringLiteral("SELECT COALESCE(Descripcion, '') FROM ARTICULO WHERE Codigo = ?"), {componente});
        if (componente.isEmpty() || descripcion.isNull()) {
            R.Errores << QStringLiteral("¡ No existe el Componente !");
        } else {
            Fila.insert("Descripcion", TextoValor(descripcion));
            // A route already in the row is respected. For a "Conjunto" the column holds a route,
            // hence the translation through VersionARuta; for the other kinds it holds the version
            // itself.
            if (TextoFila(Fila, "CodigoRutaComponente").isEmpty()) {
                const QString version = d->almacen.VersionActual(componente);
                Fila.insert("CodigoRutaComponente",
                            tipo == QLatin1String("Conjunto") ? d->almacen.VersionARuta(componente, version) : version);
            }
        }
    }
    // Read again because the fill above may just have set it. The checks that follow run only on
    // the whole row, so that component, kind and route can be typed in any order.
    const QString ruta = TextoFila(Fila, "CodigoRutaComponente");
    if (!columna && !ruta.isEmpty()) {
        // The kind chooses what the value is checked against: a version of the article, and only
        // under version control, or a routing in RUTA. Discontinuity is asked only about a routing
        // that was found.
        if (tipo != QLatin1String("Conjunto")) {
            if (ControlVersion() && !d->almacen.ExisteVersion(componente, ruta))
                R.Errores << QStringLiteral("¡ No existe la Versión del Componente !");
        } else if (!d->Existe(QStringLiteral("SELECT CodigoRuta FROM RUTA") + CondicionRuta(), {componente, ruta})) {
            R.Errores << QStringLiteral("¡ No existe la Ruta del Componente !");
        } else if (d->produccion.ExistenDiscontinuidadesEnRuta(componente, ruta)) {
            R.Errores << QStringLiteral("¡La Ruta del Componente (o la de alguno de sus componentes) está en situación "
                                       "\"Discontinuada\"!");
        }
    }
    // Operation 0 means that the component is tied to no operation; any other number must exist in
    // this same routing.
    const int operacion = int(NumeroFila(Fila, "NumeroOperacion"));
    if (aplica("NumeroOperacion") && operacion != 0 &&
        !d->Existe(QStringLiteral("SELECT NumeroOperacion FROM OPERCION") + CondicionRuta() +
                       QStringLiteral(" AND NumeroOperacion = ?"),
                   {TextoClave(TextoFila(Fila, "CodigoArticulo")), TextoClave(TextoFila(Fila, "CodigoRuta")), operacion}))
        R.Errores << QStringLiteral("¡ No existe la Operacion !");
    ComprobarLista(TTablaRuta::Componentes, Fila, D, R);
}

// ---------------------------------------------------------------------------------------------
// Rows

QVariantMap TRutaProduccion::FilaNueva(TTablaRuta Tabla, const TClaveRutaProduccion& Ruta, const QVariantMap& Operacion,
                                       const QString& Articulo)
{
    // Only proposes the starting values of a row; nothing is stored here.
    const QVariantList clave = {TextoClave(Ruta.CodigoArticulo), TextoClave(Ruta.CodigoRuta)};
    QVariantMap f = {{"CodigoArticulo", clave[0]}, {"CodigoRuta", clave[1]}};
    // MAX over no rows is NULL, which toInt turns into 0, so the first operation becomes 1. With
    // operations 1, 2 and 5 the next is 6: gaps are not filled. Extra conditions go behind the key
    // clause, and their values behind the key values.
    const auto maximo = [&](const char* Columna, const char* Tabla, const QString& Mas = {},
                            const QVariantList& Valores = {}) {
        return d->Valor(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(Columna), QLatin1String(Tabla)) +
                            CondicionRuta() + Mas,
                        clave + Valores)
            .toInt();
    };
    switch (Tabla) {
    case TTablaRuta::Cabecera:
        // A header starts from the Articulo parameter; the article and route of Ruta, put in
        // above, are replaced.
        f.insert("CodigoArticulo", Articulo);
        f.insert("CodigoRuta", QStringLiteral(""));
        if (ControlVersion())
            f.insert("Version", TextoValor(d->Valor("SELECT Version FROM ARTICULO WHERE Codigo = ?", {Articulo})));
        f.insert("FechaAprobacion", QDateTime(Reloj::Hoy(), QTime(0, 0)));
        f.insert("Situacion", QStringLiteral("En Vigor"));
        break;
    case TTablaRuta::Operaciones:
        f.insert("NumeroOperacion", maximo("NumeroOperacion", "OPERCION") + 1);
        f.insert("TipoOperacion", kInterna);
        // Each of these parameters has the same name as the column it fills, so one name serves
        // for both.
        for (const char* c : {"UnidadTiempo", "OperacionCronometrada", "OperacionPERT"})
            f.insert(QLatin1String(c), ParametroProduccion(QLatin1String(c)));
        break;
    case TTablaRuta::Componentes:
        // Sequences advance by a configured interval: with a highest of 30 and an interval of 10
        // the new row gets 40.
        f.insert("NumeroSecuencia",
                 maximo("NumeroSecuencia", "COMPONEN") + TRutaAuxiliar::IntervaloSecuencia(d->Conexion()));
        f.insert("Tipo", QStringLiteral("Pieza"));
        f.insert("ComponenteVariable", QStringLiteral("NO"));
        f.insert("DescuentoManual", ParametroProduccion("DescuentoManual"));
        f.insert("Cantidad", 1.0);
        // The routing's first operation; 0 when it has none.
        f.insert("NumeroOperacion", d->Valor(QStringLiteral("SELECT MIN(NumeroOperacion) FROM OPERCION") + CondicionRuta(),
                                             clave)
                                        .toInt());
        break;
    case TTablaRuta::Alternativas:
        // An alternative begins as a copy of its operation, NumeroOperacion included. The key is
        // written after the copy so that the routing asked for wins over whatever the operation
        // row carried.
        for (auto it = Operacion.constBegin(); it != Operacion.constEnd(); ++it)
            f.insert(it.key(), it.value());
        f.insert("CodigoArticulo", clave[0]);
        f.insert("CodigoRuta", clave[1]);
        f.insert("Linea", maximo("Linea", "OPERALT", QStringLiteral(" AND NumeroOperacion = ?"),
                                 {int(NumeroFila(Operacion, "NumeroOperacion"))}) +
                              1);
        break;
    }
    return f;
}

bool TRutaProduccion::ExisteRuta(const TClaveRutaProduccion& Ruta)
{
    return d->Existe(QStringLiteral("SELECT CodigoRuta FROM RUTA") + CondicionRuta(),
                     {TextoClave(Ruta.CodigoArticulo), TextoClave(Ruta.CodigoRuta)});
}

QString TRutaProduccion::ClaveDatosFila(TTablaRuta Tabla, const QVariantMap& Fila)
{
    switch (Tabla) {
    case TTablaRuta::Operaciones: return QString::number(int(NumeroFila(Fila, "NumeroOperacion")));
    case TTablaRuta::Componentes: return QString::number(int(NumeroFila(Fila, "NumeroSecuencia")));
    case TTablaRuta::Alternativas:
        return QString::number(int(NumeroFila(Fila, "NumeroOperacion"))) + QLatin1Char('|') +
               QString::number(int(NumeroFila(Fila, "Linea")));
    case TTablaRuta::Cabecera: break;
    }
    return {};
}

// One query serves the whole routing instead of a lookup per row. Each SELECT has to include the
// columns ClaveDatosFila reads for that table, or rows would fall on the same key.
QHash<QString, QVariantMap> TRutaProduccion::DatosFilas(TTablaRuta Tabla, const TClaveRutaProduccion& Ruta)
{
    // The process centre or the supplier by the operation's kind, the operator, and whether
    // the operation has alternatives, joined to the routing's rows.
    const QString nombres = QStringLiteral(
        "CASE WHEN O.TipoOperacion = 'Externa' THEN PV.Nombre WHEN O.TipoOperacion = 'Interna' THEN P.Descripcion "
        "END AS DescripcionProceso, OP.Nombre AS NombreOperario");
    // CodigoProceso may hold a process code or a supplier number, so the number is cast to text
    // rather than the text to a number, which would fail on codes with letters. Process "12" and
    // supplier 12 can both match; the CASE above then picks by kind. The outer joins keep rows
    // whose code matches nothing.
    const QString uniones = QStringLiteral(
        " LEFT JOIN PROCESO P ON P.Codigo = O.CodigoProceso"
        " LEFT JOIN PROVEEDR PV ON CAST(PV.Codigo AS VARCHAR(12)) = O.CodigoProceso"
        " LEFT JOIN OPERARIO OP ON OP.Codigo = O.CodigoOperario"
        " WHERE O.CodigoArticulo = ? AND O.CodigoRuta = ?");
    QString sql;
    switch (Tabla) {
    case TTablaRuta::Operaciones:
        sql = QStringLiteral("SELECT O.NumeroOperacion, ") + nombres +
              QStringLiteral(", CASE WHEN EXISTS (SELECT 1 FROM OPERALT A WHERE A.CodigoArticulo = O.CodigoArticulo "
                             "AND A.CodigoRuta = O.CodigoRuta AND A.NumeroOperacion = O.NumeroOperacion) THEN 'SI' "
                             "ELSE '' END AS TieneOpAlt FROM OPERCION O") +
              uniones;
        break;
    case TTablaRuta::Alternativas:
        sql = QStringLiteral("SELECT O.NumeroOperacion, O.Linea, ") + nombres + QStringLiteral(" FROM OPERALT O") + uniones;
        break;
    case TTablaRuta::Componentes:
        sql = QStringLiteral("SELECT O.NumeroSecuencia, A.Descripcion FROM COMPONEN O LEFT JOIN ARTICULO A ON "
                             "A.Codigo = O.CodigoComponente WHERE O.CodigoArticulo = ? AND O.CodigoRuta = ?");
        break;
    case TTablaRuta::Cabecera: return {};
    }
    QHash<QString, QVariantMap> datos;
    // These values only accompany the rows, so a failing query gives an empty result instead of an
    // exception; the caller cannot tell it from a routing without rows.
    try {
        for (QVariantMap f : TodasFilasDocumentoVenta(d->Conexion(), sql,
                                                      {TextoClave(Ruta.CodigoArticulo), TextoClave(Ruta.CodigoRuta)})) {
            const QString clave = ClaveDatosFila(Tabla, f);
            datos.insert(clave, f);
        }
    } catch (const std::exception&) {
        // Shown without names.
    }
    return datos;
}

// The column is text, so the highest is the last in text order: "9" comes after "10". An article
// without routings gives the empty text, and so does one whose only routing has an empty code.
QString TRutaProduccion::MaximoCodigoRuta(const QString& CodigoArticulo)
{
    return TextoValor(d->Valor(QStringLiteral("SELECT MAX(CodigoRuta) FROM RUTA WHERE CodigoArticulo = ?"), {CodigoArticulo}))
        .trimmed();
}

// ---------------------------------------------------------------------------------------------
// Writes

bool TRutaProduccion::ActualizacionGeneral(const QString& CodigoComponente, const QString& CodigoRutaComponente,
                                           int& Cambiadas, QString& Error)
{
    // Set before the transaction and again only after the write, so a failure leaves it at 0.
    Cambiadas = 0;
    return EnTransaccionDocumentoVenta(d->db, Error, [&] {
        // Only the rows whose value changes are written (and counted).
        qint64 filas = 0;
        // Reaches the component in whatever routing uses it. The IS NULL test is needed because
        // NULL <> 'A' is not true in SQL, and rows without a route would be passed over.
        d->Ejecutar(QStringLiteral("UPDATE COMPONEN SET CodigoRutaComponente = ? WHERE CodigoComponente = ? AND "
                                   "(CodigoRutaComponente IS NULL OR CodigoRutaComponente <> ?)"),
                    {TextoClave(CodigoRutaComponente), CodigoComponente, TextoClave(CodigoRutaComponente)}, &filas);
        Paso("COMPONEN");
        Cambiadas = int(filas);
        return true;
    });
}

bool TRutaProduccion::EliminarRuta(const TClaveRutaProduccion& Ruta, QString& Error)
{
    return Eliminar(Ruta, true, Error);
}

// Empties the routing of operations, alternatives and components but keeps its row in RUTA.
bool TRutaProduccion::EliminarLineasRuta(const TClaveRutaProduccion& Ruta, QString& Error)
{
    return Eliminar(Ruta, false, Error);
}

bool TRutaProduccion::Eliminar(const TClaveRutaProduccion& Ruta, bool ConCabecera, QString& Error)
{
    const QVariantList clave = {TextoClave(Ruta.CodigoArticulo), TextoClave(Ruta.CodigoRuta)};
    return EnTransaccionDocumentoVenta(d->db, Error, [&] {
        // Dependent rows go before those they hang from, and the header last. RUTA must stay at
        // the end of the list, because the break below ends the loop there when the header is to
        // be kept.
        for (const char* t : {"OPERALT", "OPERCION", "COMPONEN", "RUTA"}) {
            if (!ConCabecera && QLatin1String(t) == QLatin1String("RUTA"))
                break;
            d->Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)) + CondicionRuta(), clave);
            Paso(t);
        }
        return true;
    });
}

// Takes the operation's alternatives with it, deleted first because they hang from its number.
bool TRutaProduccion::EliminarOperacion(const TClaveRutaProduccion& Ruta, int NumeroOperacion, QString& Error)
{
    const QVariantList clave = {TextoClave(Ruta.CodigoArticulo), TextoClave(Ruta.CodigoRuta), NumeroOperacion};
    return EnTransaccionDocumentoVenta(d->db, Error, [&] {
        for (const char* t : {"OPERALT", "OPERCION"}) {
            d->Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)) + CondicionRuta() +
                            QStringLiteral(" AND NumeroOperacion = ?"),
                        clave);
            Paso(t);
        }
        return true;
    });
}

// Copies a routing's rows inside one table with a single INSERT ... SELECT. Columns are taken over
// as they are, except the two key columns, which get the destination, and those named in
// Expresiones, which get an SQL expression with its own values. Source rows that do not exist are
// no error: nothing is inserted.
void TRutaProduccion::Copiar(TTablaRuta Tabla, const TClaveRutaProduccion& Origen, const TClaveRutaProduccion& Destino,
                             const QHash<QString, QPair<QString, QVariantList>>& Expresiones)
{
    const QString tabla = NombreTabla(Tabla);
    // The columns of the table as the database holds it (user fields included), never a text
    // from outside; a name that is not a plain identifier is refused.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList columnas, expresiones;
    QVariantList valores;
    // Values are added in the same pass as the expressions, so they match the placeholders from
    // left to right. If the key columns come first and NumeroOperacion is shifted by 3, the list
    // is "?,?,NumeroOperacion + ?" with destination article, destination route and 3; the source
    // key follows for the WHERE.
    for (const TSqlColumnInfo& c : d->Conexion().Catalogue().Columns(tabla)) {
        if (!identificador.match(c.name).hasMatch())
            throw std::runtime_error("columna no válida");
        columnas << c.name;
        const QString nombre = c.name.toLower();
        if (nombre == QLatin1String("codigoarticulo") || nombre == QLatin1String("codigoruta")) {
            expresiones << QStringLiteral("?");
            valores << (nombre == QLatin1String("codigoarticulo") ? TextoClave(Destino.CodigoArticulo)
                                                                   : TextoClave(Destino.CodigoRuta));
            continue;
        }
        bool hallada = false;
        // Searched without regard to case, because the catalogue may spell a column differently
        // from the names used here.
        for (auto it = Expresiones.constBegin(); it != Expresiones.constEnd(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0) {
                expresiones << it->first;
                valores << it->second;
                hallada = true;
            }
        if (!hallada)
            expresiones << c.name;
    }
    if (columnas.isEmpty())
        throw std::runtime_error(QStringLiteral("No existe la tabla %1").arg(tabla).toStdString());
    d->Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1").arg(tabla, columnas.join(','), expresiones.join(',')) +
                    CondicionRuta(),
                valores + QVariantList{TextoClave(Origen.CodigoArticulo), TextoClave(Origen.CodigoRuta)});
}

// Adds the operations, the components or both of one routing to another, behind the rows it
// already has. The header of the destination is neither created nor changed.
bool TRutaProduccion::Pegar(const TClaveRutaProduccion& Origen, const TClaveRutaProduccion& Destino, bool Operaciones,
                            bool Componentes, QString& Error)
{
    const QVariantList destino = {TextoClave(Destino.CodigoArticulo), TextoClave(Destino.CodigoRuta)};
    const auto base = [&](const char* Columna, const char* Tabla) {
        // Kept to the 16 bits of the numbers.
        return qint16(d->Valor(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(Columna), QLatin1String(Tabla)) +
                                   CondicionRuta(),
                               destino)
                          .toInt());
    };
    // Both bases are read before anything is inserted, since the new rows would raise the maximum.
    // With a highest operation of 30, source operations 10 and 20 become 40 and 50, the
    // alternatives of 10 move to 40, and a component naming 20 names 50. This also lets a routing
    // be pasted onto itself without repeating its numbers.
    const int baseOperaciones = Operaciones ? base("NumeroOperacion", "OPERCION") : 0;
    const int baseComponentes = Componentes ? base("NumeroSecuencia", "COMPONEN") : 0;
    QString mensaje;
    const bool ok = EnTransaccionDocumentoVenta(d->db, Error, [&] {
        // Names the stage under way, and is changed before the next one starts, so that a failure
        // can be reported by the group being written.
        mensaje = QStringLiteral("Se ha producido un error al grabar las operaciones");
        if (Operaciones) {
            const QHash<QString, QPair<QString, QVariantList>> numero = {
                {"NumeroOperacion", {QStringLiteral("NumeroOperacion + ?"), {baseOperaciones}}}};
            // Operations and alternatives share one shift, which keeps each alternative under its
            // own operation.
            Copiar(TTablaRuta::Operaciones, Origen, Destino, numero);
            Paso("OPERCION");
            Copiar(TTablaRuta::Alternativas, Origen, Destino, numero);
            Paso("OPERALT");
        }
        mensaje = QStringLiteral("Se ha producido un error al grabar los componentes");
        if (Componentes) {
            // Components pasted without operations keep the operation number they had, which then
            // refers to the destination's own operations.
            QHash<QString, QPair<QString, QVariantList>> numeros = {
                {"NumeroSecuencia", {QStringLiteral("NumeroSecuencia + ?"), {baseComponentes}}}};
            // With their operations, components name the shifted numbers; 0 names none.
            if (Operaciones)
                numeros.insert("NumeroOperacion",
                               {QStringLiteral("CASE WHEN NumeroOperacion <> 0 THEN NumeroOperacion + ? ELSE "
                                               "NumeroOperacion END"),
                                {baseOperaciones}});
            Copiar(TTablaRuta::Componentes, Origen, Destino, numeros);
            Paso("COMPONEN");
        }
        return true;
    });
    // Replaces whatever text the transaction left in Error with the message of the stage that
    // failed.
    if (!ok)
        Error = mensaje;
    return ok;
}

// Nueva is taken by value because the blank marker is replaced in it; the caller's key is
// unchanged. The replacement has to precede ExisteRuta, which would otherwise look for the marker
// itself.
bool TRutaProduccion::Duplicar(const TClaveRutaProduccion& Origen, TClaveRutaProduccion Nueva, QString& Error)
{
    if (Nueva.CodigoRuta == kValorEnBlanco)
        Nueva.CodigoRuta = QStringLiteral("");
    // Only the article is required: an empty route code is valid.
    if (Nueva.CodigoArticulo.trimmed().isEmpty()) {
        Error = QStringLiteral("¡Debe introducir algún valor!");
        return false;
    }
    if (ExisteRuta(Nueva)) {
        Error = QStringLiteral("Ya existe la ruta");
        return false;
    }
    return EnTransaccionDocumentoVenta(d->db, Error, [&] {
        // Without this check a missing source would pass for a success, as Copiar would insert no
        // rows and raise no error.
        if (!ExisteRuta(Origen))
            throw std::runtime_error("¡No existe la ruta a duplicar!");
        // The header is written before its lines, and operations before their alternatives.
        // Numbers are copied unchanged, which is possible because the new routing was found not to
        // exist.
        for (TTablaRuta t : {TTablaRuta::Cabecera, TTablaRuta::Operaciones, TTablaRuta::Componentes,
                             TTablaRuta::Alternativas}) {
            Copiar(t, Origen, Nueva, {});
            // The temporary byte array lives until the end of this statement, so the pointer is
            // valid while Paso runs but must not be kept by the hook.
            Paso(NombreTabla(t).toLatin1().constData());
        }
        return true;
    });
}
