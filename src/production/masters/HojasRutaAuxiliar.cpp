/*
 * Builds the auxiliary route sheets of quote lines and writes them to two listing tables, one of
 * headers and one of lines. Generar selects the RUTAAUX rows, completes a header per routing with
 * quote, responsibility and cost data, then has Operaciones and Componentes append that sheet's
 * lines under one running number. The line rules come from m_reglas, whose processes are read
 * before operations are valued. Grabar is a separate static step that takes the finished rows and
 * the connection to write through. The Fila methods tie the structures to the tables, since their
 * keys must match the column names declared here.
 */
#include "production/masters/HojasRutaAuxiliar.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <algorithm>

namespace
{
// The names have to match the keys that TCabeceraHojaRutaAuxiliar::Fila writes. The three key
// columns stay first and in this order, because DeclaracionCabecera passes a count of 3 beside the
// same three names.
const TColumnaTablaListado kCabeceraHojaRutaAux[] = {
    {"NumeroDocumento", "ftString", 20},     {"CodigoArticulo", "ftString", 30},
    {"CodigoRuta", "ftString", 10},          {"NumeroDocumentoOrg", "ftInteger", 0},
    {"LineaDocumentoOrg", "ftSmallInt", 0},  {"NumeroCopias", "ftSmallInt", 0},
    {"DescripcionArticulo", "ftString", 40}, {"Descripcion", "ftString", 40},
    {"Version", "ftString", 20},             {"RealizadoPor", "ftInteger", 0},
    {"NombreRealizadoPor", "ftString", 40},  {"FechaRealizacion", "ftDateTime", 0},
    {"AprobadoPor", "ftInteger", 0},         {"NombreAprobadoPor", "ftString", 40},
    {"FechaAprobacion", "ftDateTime", 0},    {"Cantidad", "ftFloat", 0},
    {"CodigoCliente", "ftInteger", 0},       {"PrecioCosto", "ftFloat", 0},
    {"PrecioOperaciones", "ftFloat", 0},     {"PrecioComponentes", "ftFloat", 0},
    {"PorcentajeBeneficio", "ftFloat", 0},   {"ImporteBeneficio", "ftFloat", 0},
    {"PrecioNeto", "ftFloat", 0}};

// The first five columns are the key named by DeclaracionLineas and IndiceLineas. NumeroDocumento,
// Precio, Importe, TiempoTotal and PrecioUnitario are filled by TLineaHojaRutaAuxiliar::Fila
// itself; the others depend on the inner Linea.Fila().
const TColumnaTablaListado kLineasHojaRutaAux[] = {
    {"NumeroDocumento", "ftString", 20},     {"CodigoArticulo", "ftString", 30},
    {"CodigoRuta", "ftString", 10},          {"Linea", "ftSmallInt", 0},
    {"LineaMemo", "ftSmallInt", 0},          {"NumeroOperacion", "ftString", 6},
    {"NumeroOperacionDescuento", "ftInteger", 0}, {"NumeroOperacionBar", "ftString", 8},
    {"CodigoProceso", "ftString", 8},        {"Descripcion", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},              {"Precio", "ftFloat", 0},
    {"Importe", "ftFloat", 0},               {"TiempoPreparacionPrev", "ftFloat", 0},
    {"TiempoEjecucionPrev", "ftFloat", 0},   {"ProduccionHoraPrev", "ftFloat", 0},
    {"TiempoTotal", "ftFloat", 0},           {"PrecioUnitario", "ftFloat", 0},
    {"TipoOperacion", "ftString", 10},       {"UnidadTiempo", "ftString", 10},
    {"PorcentajeDefectuosas", "ftFloat", 0}, {"CodigoGama", "ftMemo", 10},
    {"ModalidadGama", "ftMemo", 10},         {"CodigoUtillaje", "ftMemo", 10},
    {"OperacionCronometrada", "ftString", 2}, {"CodigoOperario", "ftSmallInt", 0},
    {"Valoracion", "ftFloat", 0},            {"Observaciones", "ftMemo", 10},
    {"DescuentoManual", "ftString", 2},      {"CodigoOperacion", "ftString", 8}};

// An empty optional becomes an invalid QVariant, so a value that is not known stays distinct from
// a real 0.
template <typename T> QVariant OpcionalRutaAux(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// A part of a document number "quote/line" as a whole number; none when it is not one.
std::optional<qint64> ParteDocumentoRutaAux(const QString& Documento, int Parte)
{
    // "1234/2" gives 1234 for part 0 and 2 for part 1. Further parts are ignored, so "1234/2/7"
    // gives the same two numbers.
    const QStringList partes = Documento.split(QLatin1Char('/'));
    // A document without a slash has just part 0, and asking for its line number must not read
    // past the list.
    if (Parte >= partes.size())
        return std::nullopt;
    bool ok = false;
    const qint64 n = partes[Parte].trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Rows are keyed by column name, so a query read this way needs distinct names. That is why the
// queries rename the article's description to DescripcionArticulo.
QList<QVariantMap> FilasRutaAux(const TSqlResult& r)
{
    QList<QVariantMap> f;
    for (int i = 0; i < r.rows.size(); ++i)
        f << FilaPorNombre(r, i);
    return f;
}

// Empty text gives an invalid date, which the header's Fila then writes as null.
QDateTime FechaRutaAux(const QString& Texto)
{
    return Texto.isEmpty() ? QDateTime() : TextoAFechaHora(Texto);
}
} // namespace

QVariantMap TCabeceraHojaRutaAuxiliar::Fila() const
{
    QVariantMap m;
    m.insert(QStringLiteral("NumeroDocumento"), NumeroDocumento);
    m.insert(QStringLiteral("CodigoArticulo"), CodigoArticulo);
    m.insert(QStringLiteral("CodigoRuta"), CodigoRuta);
    m.insert(QStringLiteral("NumeroDocumentoOrg"), OpcionalRutaAux(NumeroDocumentoOrg));
    m.insert(QStringLiteral("LineaDocumentoOrg"), OpcionalRutaAux(LineaDocumentoOrg));
    m.insert(QStringLiteral("NumeroCopias"), NumeroCopias);
    m.insert(QStringLiteral("DescripcionArticulo"), DescripcionArticulo);
    m.insert(QStringLiteral("Descripcion"), Descripcion);
    m.insert(QStringLiteral("Version"), Version);
    m.insert(QStringLiteral("RealizadoPor"), OpcionalRutaAux(RealizadoPor));
    m.insert(QStringLiteral("NombreRealizadoPor"), NombreRealizadoPor);
    // An invalid QDateTime is replaced by an empty QVariant, so an unknown date reaches the table
    // as no value.
    m.insert(QStringLiteral("FechaRealizacion"), FechaRealizacion.isValid() ? QVariant(FechaRealizacion) : QVariant());
    m.insert(QStringLiteral("AprobadoPor"), OpcionalRutaAux(AprobadoPor));
    m.insert(QStringLiteral("NombreAprobadoPor"), NombreAprobadoPor);
    m.insert(QStringLiteral("FechaAprobacion"), FechaAprobacion.isValid() ? QVariant(FechaAprobacion) : QVariant());
    m.insert(QStringLiteral("Cantidad"), OpcionalRutaAux(Cantidad));
    m.insert(QStringLiteral("CodigoCliente"), OpcionalRutaAux(CodigoCliente));
    m.insert(QStringLiteral("PrecioCosto"), OpcionalRutaAux(PrecioCosto));
    m.insert(QStringLiteral("PrecioOperaciones"), OpcionalRutaAux(PrecioOperaciones));
    m.insert(QStringLiteral("PrecioComponentes"), OpcionalRutaAux(PrecioComponentes));
    m.insert(QStringLiteral("PorcentajeBeneficio"), OpcionalRutaAux(PorcentajeBeneficio));
    m.insert(QStringLiteral("ImporteBeneficio"), OpcionalRutaAux(ImporteBeneficio));
    m.insert(QStringLiteral("PrecioNeto"), OpcionalRutaAux(PrecioNeto));
    return m;
}

QVariantMap TLineaHojaRutaAuxiliar::Fila() const
{
    // The routing's line, its own key first; the columns this sheet has not are not written.
    QVariantMap m = Linea.Fila();
    // insert replaces an existing key, so these values win over whatever the routing's line stored
    // under the same names.
    m.insert(QStringLiteral("NumeroDocumento"), NumeroDocumento);
    m.insert(QStringLiteral("Precio"), OpcionalRutaAux(Precio));
    m.insert(QStringLiteral("Importe"), OpcionalRutaAux(Importe));
    m.insert(QStringLiteral("TiempoTotal"), OpcionalRutaAux(TiempoTotal));
    m.insert(QStringLiteral("PrecioUnitario"), OpcionalRutaAux(PrecioUnitario));
    // kLineasHojaRutaAux has no such column, so the key is taken out before the row is handed to
    // GrabarTablaListado.
    m.remove(QStringLiteral("TextoAviso"));
    return m;
}

// The connection is kept by reference and the two modules by pointer, so they must outlive this
// object. Almacen may be null: Generar then leaves the cost fields of the header empty.
THojasRutaAuxiliar::THojasRutaAuxiliar(TSqlConnection& Empresa, TMDAlmacen* Almacen, TModuloDatos* Modulo)
    : m_empresa(Empresa), m_almacen(Almacen), m_modulo(Modulo), m_reglas(Empresa, Almacen, Modulo)
{
}

QString THojasRutaAuxiliar::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal", kCabeceraHojaRutaAux, 3,
                                   "NumeroDocumento;CodigoArticulo;CodigoRuta");
}

QString THojasRutaAuxiliar::DeclaracionLineas()
{
    return DeclaracionTablaListado("Tabla Temporal 2", kLineasHojaRutaAux, 5,
                                   "NumeroDocumento;CodigoArticulo;CodigoRuta;Linea;LineaMemo");
}

// The first three fields are those of CamposMaestros, which link a line to its header. Linea then
// keeps the order in which Generar numbered the lines.
QString THojasRutaAuxiliar::IndiceLineas() { return QStringLiteral("NumeroDocumento;CodigoArticulo;CodigoRuta;Linea;LineaMemo"); }
QString THojasRutaAuxiliar::CamposMaestros() { return QStringLiteral("NumeroDocumento;CodigoArticulo;CodigoRuta"); }

// Both lists are turned into rows before anything is written. The lines are attempted only when
// the headers were written, so Error tells of the first write that failed.
bool THojasRutaAuxiliar::Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                                const TFilasHojasRutaAuxiliar& Filas, QString& Error)
{
    QList<QVariantMap> cabeceras, lineas;
    for (const auto& c : Filas.Cabeceras)
        cabeceras << c.Fila();
    for (const auto& l : Filas.Lineas)
        lineas << l.Fila();
    return GrabarTablaListado(General, TablaCabecera, ColumnasListaTabla(kCabeceraHojaRutaAux), cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, ColumnasListaTabla(kLineasHojaRutaAux), lineas, Error);
}

// Reads the customer from the quote and the amounts from its line. A failed statement is told
// through Error alone, as the returned structure looks the same as for a missing line; the caller
// must pass Error in empty and test it afterwards.
THojasRutaAuxiliar::TLineaOferta THojasRutaAuxiliar::LineaOferta(const std::optional<qint64>& Oferta,
                                                                 const std::optional<qint64>& Linea, QString& Error)
{
    TLineaOferta l;
    if (!Oferta)
        return l;
    const TSqlResult o =
        m_empresa.Execute(QStringLiteral("SELECT CodigoCliente FROM OFERTA WHERE NumeroOferta = ?"), {*Oferta});
    if (!o.ok) {
        Error = o.error;
        return l;
    }
    // A missing quote or a null customer leaves CodigoCliente without a value instead of giving
    // customer 0.
    if (!o.rows.isEmpty() && !o.rows[0].value(0).isNull())
        l.CodigoCliente = o.rows[0].value(0).toLongLong();
    // A document with a quote number but no line number still keeps the customer found above.
    if (!Linea)
        return l;
    const TSqlResult r = m_empresa.Execute(QStringLiteral("SELECT Cantidad, PorcentajeBeneficio, Precio FROM LOFERTA "
                                                          "WHERE NumeroOferta = ? AND Linea = ?"),
                                           {*Oferta, *Linea});
    if (!r.ok) {
        Error = r.error;
        return l;
    }
    if (!r.rows.isEmpty()) {
        // Existe tells a line whose quantity is 0 from a line that was not found; the amounts are
        // 0 in both cases.
        l.Existe = true;
        l.Cantidad = NumeroValor(r.rows[0].value(0));
        l.PorcentajeBeneficio = NumeroValor(r.rows[0].value(1));
        l.Precio = NumeroValor(r.rows[0].value(2));
    }
    return l;
}

// The sheets are built in a local structure and handed over at the end, so a failure half way
// leaves Filas empty. Error is cleared first because later steps take a text in it as the sign of
// failure.
bool THojasRutaAuxiliar::Generar(const TSeleccionHojasRutaAuxiliar& s, TFilasHojasRutaAuxiliar& Filas, QString& Error)
{
    Filas = {};
    Error.clear();
    // What m_reglas holds from an earlier call is dropped, so a second Generar on the same object
    // does not reuse it.
    m_reglas.m_proveedores.clear();
    m_reglas.m_modalidades.clear();
    if (!m_reglas.LeerProcesos(Error))
        return false;
    // The left join keeps routings whose article no longer exists; ArticuloExiste is null for
    // them. "1 = 1" gives the conditions added below something to follow with AND.
    QString sql = QStringLiteral("SELECT R.NumeroDocumento, R.CodigoArticulo, R.CodigoRuta, R.Descripcion, R.Version, "
                                 "AR.Codigo AS ArticuloExiste, AR.Descripcion AS DescripcionArticulo FROM RUTAAUX R "
                                 "LEFT JOIN ARTICULO AR ON AR.Codigo = R.CodigoArticulo WHERE 1 = 1");
    QVariantList p;
    // Values go into p in the order in which their conditions join the text, because the
    // placeholders are matched by position.
    RangoHojaRuta(sql, p, QStringLiteral("R.CodigoArticulo"), s.DesdeArticulo, s.HastaArticulo);
    RangoHojaRuta(sql, p, QStringLiteral("R.CodigoRuta"), s.DesdeRuta, s.HastaRuta);
    if (s.NumeroOferta) {
        // The quote's documents by their numbers; the line is compared below as a number.
        sql += QStringLiteral(" AND R.NumeroDocumento LIKE ?");
        // The slash belongs to the pattern: "1234/%" takes "1234/1" but not "12345/1".
        p << QString::number(*s.NumeroOferta) + QStringLiteral("/%");
    } else {
        RangoHojaRuta(sql, p, QStringLiteral("R.NumeroDocumento"), s.DesdeDocumento, s.HastaDocumento);
    }
    sql += QStringLiteral(" ORDER BY R.NumeroDocumento, R.CodigoArticulo, R.CodigoRuta");
    const TSqlResult rutas = m_empresa.Execute(sql, p);
    if (!rutas.ok) {
        Error = rutas.error;
        return false;
    }
    TFilasHojasRutaAuxiliar filas;
    for (const QVariantMap& r : FilasRutaAux(rutas)) {
        TCabeceraHojaRutaAuxiliar c;
        c.NumeroDocumento = TextoFila(r, "NumeroDocumento");
        c.NumeroDocumentoOrg = ParteDocumentoRutaAux(c.NumeroDocumento, 0);
        c.LineaDocumentoOrg = ParteDocumentoRutaAux(c.NumeroDocumento, 1);
        if (s.NumeroOferta && (c.NumeroDocumentoOrg != s.NumeroOferta ||
                               (s.LineaOferta != 0 && c.LineaDocumentoOrg != qint64(s.LineaOferta))))
            continue;
        c.CodigoArticulo = TextoFila(r, "CodigoArticulo");
        c.CodigoRuta = TextoFila(r, "CodigoRuta");
        if (!NuloFila(r, "ArticuloExiste"))
            c.DescripcionArticulo = TextoFila(r, "DescripcionArticulo");
        c.Descripcion = TextoFila(r, "Descripcion");
        c.Version = TextoFila(r, "Version");
        const TLineaOferta linea = LineaOferta(c.NumeroDocumentoOrg, c.LineaDocumentoOrg, Error);
        // LineaOferta has no other way to report a failed statement.
        if (!Error.isEmpty())
            return false;
        c.CodigoCliente = linea.CodigoCliente;
        // Without a quote line the header's quantity stays empty, while the operations below are
        // costed with quantity 0.
        if (linea.Existe)
            c.Cantidad = linea.Cantidad;
        // The responsibility data of the base routing.
        TCabeceraHojaRuta base;
        // Article and route are set before the call because they identify the routing whose data
        // Responsabilidad puts into base. The auxiliary document number plays no part here.
        base.CodigoArticulo = c.CodigoArticulo;
        base.CodigoRuta = c.CodigoRuta;
        m_reglas.Responsabilidad(base);
        c.RealizadoPor = base.RealizadoPor;
        c.AprobadoPor = base.AprobadoPor;
        c.NombreRealizadoPor = base.NombreRealizadoPor;
        c.NombreAprobadoPor = base.NombreAprobadoPor;
        c.FechaRealizacion = FechaRutaAux(base.FechaRealizacion);
        c.FechaAprobacion = FechaRutaAux(base.FechaAprobacion);
        // Without valuation, or without the warehouse module, the price and margin fields keep no
        // value and are written as null.
        if (s.Valorado && m_almacen) {
            double materiales = 0, internas = 0, externas = 0;
            // The call fills materiales, internas and externas by reference, so they are read only
            // after it returns.
            c.PrecioCosto =
                m_almacen->PrecioCostoUnitario(c.NumeroDocumento, 0, materiales, internas, externas).ADouble();
            c.PrecioComponentes = materiales;
            c.PrecioOperaciones = internas + externas;
            if (linea.Existe) {
                c.PorcentajeBeneficio = linea.PorcentajeBeneficio;
                c.PrecioNeto = linea.Precio;
                // The margin is worked out on the cost just calculated: cost 50 at 20 per cent
                // gives 10. PrecioNeto is the price stored in the quote line, not the sum of these
                // two.
                c.ImporteBeneficio = *c.PrecioCosto * linea.PorcentajeBeneficio / 100;
            }
        }
        filas.Cabeceras << c;
        int numero = 1;
        if (!Operaciones(c, linea.Existe ? linea.Cantidad : 0, s, numero, filas.Lineas, Error) ||
            !Componentes(c, s, numero, filas.Lineas, Error))
            return false;
    }
    Filas = std::move(filas);
    return true;
}

// Gives the value of one operation: its own price, or for an internal one the process rate applied
// to setup plus run time.
std::optional<double> THojasRutaAuxiliar::Valoracion(const TOperacionHojaRuta& o)
{
    double v = 0;
    // A type other than "Interna", an empty one included, is valued by its price.
    if (o.TipoOperacion != QLatin1String("Interna")) {
        v = NumeroValor(o.Precio);
    } else {
        const THojasRuta::TProceso& p = m_reglas.Proceso(o.CodigoProceso);
        // An internal operation of an unknown process has no value, which is written as null and
        // not as 0.
        if (!p.Existe)
            return std::nullopt;
        double t = NumeroValor(o.TiempoEjecucionPrev);
        // A zero rate of pieces per hour counts as 0 before the setup time is added.
        if (o.UnidadTiempo == QLatin1String("P/Hora"))
            t = NumeroValidoODefecto(1.0 / t, 0);
        // With a rate of 30, a setup of 0.5 and 20 pieces per hour, the run time is 1 / 20 = 0.05
        // and the value 30 * 0.55 = 16.5.
        v = p.TarifaCTS * (NumeroValor(o.TiempoPreparacionPrev) + t);
    }
    return Redondear(TModuloDatos::DecimalesMonedaBase, v);
}

// Takes the line from the routings' own rule and then adjusts it for this sheet. Valuation is
// switched off in the selection passed on, because the value is set here by Valoracion.
TLineaHojaRutaAuxiliar THojasRutaAuxiliar::LineaOperacion(const TOperacionHojaRuta& o, bool Alternativa,
                                                          const QString& NumeroPrincipal, double Q,
                                                          const TSeleccionHojasRutaAuxiliar& s)
{
    TSeleccionHojasRuta reglas;
    reglas.DescripcionProceso = s.DescripcionProceso;
    reglas.Valorado = false;
    TLineaHojaRutaAuxiliar a;
    a.Linea = m_reglas.LineaOperacion(o, Alternativa, NumeroPrincipal, reglas);
    // The quantity and the notice text are dropped from operation lines, whatever the shared rule
    // put there.
    a.Linea.Cantidad.reset();
    a.Linea.TextoAviso.clear();
    // The alternatives keep their operation code here.
    a.Linea.CodigoOperacion = o.CodigoOperacion;
    if (s.Valorado)
        a.Linea.Valoracion = Valoracion(o);
    // An alternative carries its valuation but no price, total time or unit price; those belong to
    // the main operation.
    if (Alternativa)
        return a;
    const double precio = NumeroValor(o.Precio);
    a.Precio = precio;
    // The times come from the line already built, not from the operation as read. With a run time
    // of 0.1, quantity 50 and a setup of 0.5, the total is 5.5.
    const double total = a.Linea.TiempoEjecucionPrev.value_or(0) * Q + a.Linea.TiempoPreparacionPrev.value_or(0);
    a.TiempoTotal = total;
    // Continuing that example, an internal price of 20 gives 20 / 50 * 5.5 = 2.2. Quantity 0 is
    // tested first because it would divide by zero.
    if (o.TipoOperacion == QLatin1String("Interna"))
        a.PrecioUnitario = (Q == 0 ? 0.0 : precio / Q) * total;
    else
        a.PrecioUnitario = precio;
    return a;
}

// Appends the lines of one routing: an operation, its alternatives, a blank line, and so on by
// operation number. Linea is the caller's counter and is left at the next free number.
bool THojasRutaAuxiliar::Operaciones(const TCabeceraHojaRutaAuxiliar& c, double Q,
                                     const TSeleccionHojasRutaAuxiliar& s, int& Linea,
                                     QList<TLineaHojaRutaAuxiliar>& Destino, QString& Error)
{
    const QVariantList clave{c.NumeroDocumento, c.CodigoArticulo, c.CodigoRuta};
    const TSqlResult ops = m_empresa.Execute(QStringLiteral("SELECT * FROM OPERAUX WHERE NumeroDocumento = ? AND "
                                                            "CodigoArticulo = ? AND CodigoRuta = ? ORDER BY NumeroOperacion"),
                                             clave);
    // When the first query fails the second is not run and alts copies the failed result, so the
    // test below covers both.
    const TSqlResult alts =
        ops.ok ? m_empresa.Execute(QStringLiteral("SELECT * FROM OPALTAUX WHERE NumeroDocumento = ? AND CodigoArticulo = ? "
                                                  "AND CodigoRuta = ? ORDER BY NumeroOperacion, Linea"),
                                   clave)
               : ops;
    if (!ops.ok || !alts.ok) {
        Error = ops.ok ? alts.error : ops.error;
        return false;
    }
    // Grouping by operation number avoids a query per operation. The query's order by Linea is
    // kept inside each group, and an alternative whose number matches no operation is not listed.
    QHash<qint64, QList<TOperacionHojaRuta>> alternativas;
    for (TOperacionHojaRuta& a : TOperacionHojaRuta::Leer(alts))
        alternativas[a.NumeroOperacion] << std::move(a);
    // The line is taken by value and stamped with the header's key and the next number. Blank
    // lines pass through here too, as they need the key to belong to their sheet.
    const auto agregar = [&](TLineaHojaRutaAuxiliar l) {
        l.NumeroDocumento = c.NumeroDocumento;
        l.Linea.CodigoArticulo = c.CodigoArticulo;
        l.Linea.CodigoRuta = c.CodigoRuta;
        l.Linea.Linea = Linea++;
        Destino << l;
    };
    for (const TOperacionHojaRuta& o : TOperacionHojaRuta::Leer(ops)) {
        const QString numero = QString::number(o.NumeroOperacion);
        agregar(LineaOperacion(o, false, numero, Q, s));
        for (const TOperacionHojaRuta& a : alternativas.value(o.NumeroOperacion))
            agregar(LineaOperacion(a, true, numero, Q, s));
        agregar({});
    }
    // This second blank line is added even when there are no operations, so the materials' title
    // is preceded by at least one.
    agregar({});
    return true;
}

// Appends the materials' title and one line per component, in sequence order. It must run after
// Operaciones, whose last line number it continues.
bool THojasRutaAuxiliar::Componentes(const TCabeceraHojaRutaAuxiliar& c, const TSeleccionHojasRutaAuxiliar& s,
                                     int& Linea, QList<TLineaHojaRutaAuxiliar>& Destino, QString& Error)
{
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT C.CodigoComponente, C.CodigoRutaComponente, C.Cantidad, C.Precio, C.Importe, "
                       "C.NumeroOperacion, C.DescuentoManual, AR.Codigo AS ArticuloExiste, "
                       "AR.Descripcion AS DescripcionArticulo FROM COMPOAUX C LEFT JOIN ARTICULO AR ON "
                       "AR.Codigo = C.CodigoComponente WHERE C.NumeroDocumento = ? AND C.CodigoArticulo = ? AND "
                       "C.CodigoRuta = ? ORDER BY C.NumeroSecuencia"),
        {c.NumeroDocumento, c.CodigoArticulo, c.CodigoRuta});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    const auto agregar = [&](TLineaHojaRutaAuxiliar l) {
        l.NumeroDocumento = c.NumeroDocumento;
        l.Linea.CodigoArticulo = c.CodigoArticulo;
        l.Linea.CodigoRuta = c.CodigoRuta;
        l.Linea.Linea = Linea++;
        Destino << l;
    };
    TLineaHojaRutaAuxiliar titulo;
    titulo.Linea.Tipo = TTipoLineaHojaRuta::TituloMateriales;
    titulo.Linea.Descripcion = QStringLiteral("M A T E R I A L E S");
    titulo.Linea.Observaciones = QStringLiteral("N.Op. - Cantidad");
    // The title is added before the loop, so it appears on a routing without components too.
    agregar(titulo);
    for (const QVariantMap& m : FilasRutaAux(r)) {
        TLineaHojaRutaAuxiliar l;
        l.Linea.Tipo = TTipoLineaHojaRuta::Componente;
        // The parts are joined by two spaces and a missing one leaves no gap: code "A1", route
        // "R1" and description "Eje" give "A1  R1  Eje", and without a route "A1  Eje".
        QString texto = TextoFila(m, "CodigoComponente");
        if (!TextoFila(m, "CodigoRutaComponente").isEmpty())
            texto += QStringLiteral("  ") + TextoFila(m, "CodigoRutaComponente");
        if (!NuloFila(m, "ArticuloExiste"))
            texto += QStringLiteral("  ") + TextoFila(m, "DescripcionArticulo");
        l.Linea.Descripcion = texto;
        const double cantidad = NumeroValor(ValorFila(m, "Cantidad"));
        l.Linea.Cantidad = cantidad;
        // A null operation number is left unset, so it is not written as operation 0.
        if (!NuloFila(m, "NumeroOperacion"))
            l.Linea.NumeroOperacionDescuento = ValorFila(m, "NumeroOperacion").toLongLong();
        l.Linea.DescuentoManual = TextoFila(m, "DescuentoManual");
        if (s.Valorado) {
            l.Precio = NumeroValor(ValorFila(m, "Precio"));
            l.Importe = NumeroValor(ValorFila(m, "Importe"));
            // The component's amount serves as valuation and as unit price. When the sheet is not
            // valued, these fields stay empty.
            l.Linea.Valoracion = l.Importe;
            l.PrecioUnitario = l.Importe;
        }
        // A null operation number converts to 0 here, so the text is built with 0 for a component
        // not tied to an operation.
        l.Linea.Observaciones =
            THojasRuta::ObservacionesComponente(ValorFila(m, "NumeroOperacion").toLongLong(), cantidad, QString());
        agregar(l);
    }
    return true;
}
