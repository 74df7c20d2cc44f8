/*
 * Fills two listing tables for the ticket print formats, one row per ticket header and one per
 * printed line, out of the sales tables. Cargar reads the chosen headers into memory, then
 * LeerParametrosTotales loads the settings, currencies and series, and CargarVentana turns the
 * tickets, a window at a time, into finished rows that are written in batches. The settings must
 * be in the members before the first window, as the totals and Decimales take them from there.
 * Columns are addressed by position: the select lists, the h and l enumerators and the column
 * tables have to stay in step. Customer specifications are kept in m_especificaciones for the
 * length of one run.
 */
#include "pos/ListadoTickets.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/CondicionesConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlSeriesRange.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TotalesVenta.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <string_view>

TPeticionListadoTickets PeticionListadoTickets;

namespace
{

// The vocabulary of the ticket print formats: these names and types are what they read.
constexpr TColumnaTablaListado kColumnasCabecera[] = {
    {"NumeroAlbaran", "ftInteger", 0}, {"NumeroCopias", "ftSmallint", 0}, {"FechaAlbaran", "ftDateTime", 0},
    {"HoraAlbaran", "ftDateTime", 0}, {"CodigoCliente", "ftInteger", 0}, {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100}, {"Direccion", "ftString", 100}, {"CodigoPostal", "ftString", 20},
    {"Poblacion", "ftString", 40}, {"Provincia", "ftString", 40}, {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10}, {"CIF", "ftString", 30}, {"CodigoAgente", "ftSmallint", 0},
    {"NombreAgente", "ftString", 40}, {"CodigoFPago", "ftSmallint", 0}, {"DescripcionFPago", "ftString", 40},
    {"CodigoMoneda", "ftSmallint", 0}, {"DescripcionMoneda", "ftString", 40}, {"AbreviaturaMoneda", "ftString", 5},
    {"Cambio", "ftFloat", 0}, {"CodigoTransporte", "ftSmallint", 0}, {"NombreTransporte", "ftString", 40},
    {"Reexpedidor", "ftString", 40}, {"SuPedido", "ftString", 30}, {"CodigoProveedor", "ftString", 20},
    {"TipoEmbalaje", "ftString", 30}, {"NumeroBultos", "ftFloat", 0}, {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0}, {"DtoPPago", "ftFloat", 0}, {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0}, {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0}, {"DtoEspecial", "ftFloat", 0}, {"ImporteDtoEspecial", "ftFloat", 0},
    {"ImporteEmbalaje", "ftFloat", 0}, {"TipoPortes", "ftString", 10}, {"ImportePortes", "ftFloat", 0},
    {"ImporteAnticipo", "ftFloat", 0}, {"Subtotal", "ftFloat", 0}, {"BaseImponible", "ftFloat", 0},
    {"Impuestos", "ftFloat", 0}, {"TotalAlbaran", "ftFloat", 0}, {"Observaciones", "ftMemo", 10},
    {"Incoterms", "ftString", 40}, {"Seguros", "ftFloat", 0}, {"Fletes", "ftFloat", 0},
    {"ImporteBruto", "ftFloat", 0}, {"BaseImponible1", "ftFloat", 0}, {"BaseImponible2", "ftFloat", 0},
    {"BaseImponible3", "ftFloat", 0}, {"PorcentajeIVA1", "ftString", 10}, {"PorcentajeIVA2", "ftString", 10},
    {"PorcentajeIVA3", "ftString", 10}, {"ImporteIVA1", "ftFloat", 0}, {"ImporteIVA2", "ftFloat", 0},
    {"ImporteIVA3", "ftFloat", 0}, {"PorcentajeRgo1", "ftString", 10}, {"PorcentajeRgo2", "ftString", 10},
    {"PorcentajeRgo3", "ftString", 10}, {"ImporteRgo1", "ftFloat", 0}, {"ImporteRgo2", "ftFloat", 0},
    {"ImporteRgo3", "ftFloat", 0}, {"CodigoMercancia", "ftMemo", 10}, {"NumeroLineasTicket", "ftInteger", 0},
    {"Vueltas", "ftFloat", 0}, {"Efectivo", "ftFloat", 0}};
// Header rows are sized from this table and filled by position through Cab, so columns may be
// reordered freely, but a renamed one breaks the print formats that read it. The count must be
// changed along with any column added or dropped.
static_assert(std::size(kColumnasCabecera) == 71);

// Linea is the running number given while the rows are built, and LineaAlbaran the number the line
// has in LALBARAN. CodigoAlternativo falls back to the article's own code.
constexpr TColumnaTablaListado kColumnasLineas[] = {
    {"NumeroAlbaran", "ftInteger", 0}, {"Linea", "ftSmallint", 0}, {"LineaMemo", "ftSmallint", 0},
    {"CodigoArticulo", "ftString", 30}, {"DescripcionCompleta", "ftMemo", 10}, {"Descripcion", "ftMemo", 10},
    {"NumeroPlano", "ftString", 30}, {"Version", "ftString", 6}, {"NumeroLote", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0}, {"Cantidad2", "ftFloat", 0}, {"Precio", "ftFloat", 0}, {"Dto1", "ftFloat", 0},
    {"Dto2", "ftFloat", 0}, {"Dto3", "ftFloat", 0}, {"Importe", "ftFloat", 0}, {"PrecioNeto", "ftFloat", 0},
    {"LineaAlbaran", "ftSmallint", 0}, {"SuPedido", "ftString", 100}, {"CodigoAlternativo", "ftString", 30},
    {"CodigoEAN", "ftString", 20}, {"NumeroRegistro", "ftInteger", 0}, {"LineaRegistro", "ftSmallint", 0},
    {"NumeroMovimiento", "ftInteger", 0}, {"NumeroBultos", "ftFloat", 0}, {"PrecioConIVA", "ftFloat", 0},
    {"ImporteConIVA", "ftFloat", 0}, {"DescripcionOriginal", "ftString", 40}};
static_assert(std::size(kColumnasLineas) == 28);

// A column's place in a table's row, found when compiling (a name not in the table does not
// compile).
template <size_t N> constexpr int Columna(const TColumnaTablaListado (&Columnas)[N], std::string_view Nombre)
{
    for (size_t i = 0; i < N; ++i)
        if (std::string_view(Columnas[i].nombre) == Nombre)
            return int(i);
    // A throw reached while evaluating a constant is a compile error, which is what turns a
    // misspelt column name into a failed build. An ordinary run-time call would throw instead,
    // hence the consteval wrappers below.
    throw "columna desconocida";
}
// Being consteval, Cab and Lin can only be evaluated by the compiler, so the name look-up costs
// nothing in the loops that fill the rows.
consteval int Cab(std::string_view Nombre) { return Columna(kColumnasCabecera, Nombre); }
consteval int Lin(std::string_view Nombre) { return Columna(kColumnasLineas, Nombre); }

// How a header column printed as it is read takes its value.
enum class TToma { Texto, Entero, Numero };
struct TCopia
{
    // Serves twice: as the column's name in the listing table and, prefixed with "A.", as the
    // column read from ALBARAN. Only columns with the same name on both sides can therefore be
    // copied this way.
    const char* nombre;
    TToma toma;
    // Place in the header row, worked out from the name when compiling.
    int destino;
};
constexpr TCopia Copia(const char* Nombre, TToma Toma)
{
    return {Nombre, Toma, Columna(kColumnasCabecera, Nombre)};
}

// The header's read columns before the copies, by their place in the select.
enum : int {
    // These positions must follow kLeidasCabecera one by one. hCopiasDesde closes the list with
    // the value 13, the place of the first copied column.
    hNumero, hFecha, hHora, hMoneda, hCliente, hCopias, hCodigoProveedor, hCIFCliente, hNombreAgente,
    hDescripcionFPago, hDescripcionMoneda, hAbreviaturaMoneda, hNombreTransporte, hCopiasDesde
};
const char* const kLeidasCabecera[] = {
    "A.NumeroAlbaran", "A.Fecha", "A.Hora", "A.CodigoMoneda", "C.Codigo", "C.CopiasAlbaran", "C.CodigoProveedor",
    "C.CIF", "AG.Nombre", "F.Descripcion", "M.Descripcion", "M.Abreviatura", "T.Nombre"};
// Checks the number of names only: two entries swapped in one of the lists would still compile and
// put values in the wrong columns.
static_assert(std::size(kLeidasCabecera) == hCopiasDesde);
// Then the header columns printed under their own name as they are read.
constexpr TCopia kCopiasCabecera[] = {
    Copia("Nombre", TToma::Texto), Copia("RazonSocial", TToma::Texto), Copia("Direccion", TToma::Texto),
    Copia("CodigoPostal", TToma::Texto), Copia("Poblacion", TToma::Texto), Copia("Provincia", TToma::Texto),
    Copia("Pais", TToma::Texto), Copia("CIF", TToma::Texto), Copia("Reexpedidor", TToma::Texto),
    Copia("SuPedido", TToma::Texto), Copia("TipoEmbalaje", TToma::Texto), Copia("TipoPortes", TToma::Texto),
    Copia("Observaciones", TToma::Texto), Copia("Incoterms", TToma::Texto), Copia("CodigoCliente", TToma::Entero),
    Copia("CodigoAgente", TToma::Entero), Copia("CodigoFPago", TToma::Entero), Copia("CodigoMoneda", TToma::Entero),
    Copia("CodigoTransporte", TToma::Entero), Copia("Cambio", TToma::Numero), Copia("NumeroBultos", TToma::Numero),
    Copia("PesoNeto", TToma::Numero), Copia("PesoBruto", TToma::Numero), Copia("DtoPPago", TToma::Numero),
    Copia("RgoFinanciacion", TToma::Numero), Copia("DtoComercial", TToma::Numero), Copia("DtoEspecial", TToma::Numero),
    Copia("ImporteEmbalaje", TToma::Numero), Copia("ImportePortes", TToma::Numero),
    Copia("ImporteAnticipo", TToma::Numero), Copia("Seguros", TToma::Numero), Copia("Fletes", TToma::Numero)};
// Then the header values the totals take, as the totals calculation lists them.
const char* const kTotalesCabecera[] = {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion",
                                        "PorcentajeRetencionIRPF", "ImporteEmbalaje", "ImportePortes", "TipoPortes",
                                        "Seguros", "Fletes", "PorcentajeIVAPortes", "PorcentajeRgoPortes"};
// With 13 columns before the copies and 32 copies, the totals' values start at 45. A new entry in
// kCopiasCabecera moves this by itself.
constexpr int hTotalesDesde = hCopiasDesde + int(std::size(kCopiasCabecera));

// The line's read columns by their place in the select.
enum : int {
    // Same rule as for the header: the order is that of kLeidasLineas, and lFin is their number,
    // not a column.
    lNumero, lLinea, lArticulo, lDescripcion, lAmpliada, lVersion, lLote, lCantidad, lCantidad2, lPrecio, lDto1,
    lDto2, lDto3, lImporte, lBultos, lRegistro, lLineaRegistro, lMovimiento, lIVA, lRgo, lMercancia, lMasaNeta,
    lSuPedido, lFin
};
const char* const kLeidasLineas[] = {
    "L.NumeroAlbaran", "L.Linea", "L.CodigoArticulo", "L.Descripcion", "L.DescripcionAmpliada", "L.Version",
    "L.NumeroLote", "L.Cantidad", "L.Cantidad2", "L.Precio", "L.Dto1", "L.Dto2", "L.Dto3", "L.Importe",
    "L.NumeroBultos", "L.NumeroRegistro", "L.LineaRegistro", "L.NumeroMovimiento", "L.PorcentajeIVA",
    "L.PorcentajeRgo", "AR.CodigoMercancia", "AR.MasaNeta", "P.SuPedido"};
static_assert(std::size(kLeidasLineas) == lFin);

// "X AS X_0, Y AS X_1, ...": the expressions of a select, each under a name of its place (the
// same column may be read twice, and the engines would answer the same name for both).
QString ListaSelect(const QStringList& Expresiones)
{
    QStringList l;
    // The position counts over the whole list passed in, so it is the same number that the h and l
    // enumerators use to read the row back.
    for (int i = 0; i < Expresiones.size(); ++i)
        l << Expresiones[i] + QStringLiteral(" AS X_%1").arg(i);
    return l.join(QStringLiteral(", "));
}
// The header columns filled from the totals, each with its place among the 24 totals.
struct TDesdeTotal
{
    int destino;
    // Index into the list that ValoresTotalesAlbaran answers, or -1 when the name is not among
    // kNombresTotalesAlbaran; QList::value then gives 0 for it.
    int total;
    // True for the columns declared as text, which take the rate through TextoPorcentaje ("21%")
    // and not the bare number.
    bool porcentaje;
};
const QVector<TDesdeTotal>& ColumnasDeTotales()
{
    // Built on the first call and kept for the rest of the program, so the search by name is not
    // repeated for each ticket.
    static const QVector<TDesdeTotal> c = [] {
        // The target column and the total are named apart because they need not match: Subtotal
        // feeds both Subtotal and ImporteBruto.
        struct { int destino; const char* total; bool porcentaje; } const lista[] = {
            {Cab("ImporteDtoPPago"), "ImporteDtoPPago", false}, {Cab("ImporteRgoFinanciacion"), "ImporteRgoFinanciacion", false},
            {Cab("ImporteDtoComercial"), "ImporteDtoComercial", false}, {Cab("ImporteDtoEspecial"), "ImporteDtoEspecial", false},
            {Cab("Subtotal"), "Subtotal", false}, {Cab("ImporteBruto"), "Subtotal", false},
            {Cab("BaseImponible"), "BaseImponible", false}, {Cab("Impuestos"), "Impuestos", false},
            {Cab("TotalAlbaran"), "TotalAlbaran", false}, {Cab("BaseImponible1"), "BaseImponible1", false},
            {Cab("BaseImponible2"), "BaseImponible2", false}, {Cab("BaseImponible3"), "BaseImponible3", false},
            {Cab("ImporteIVA1"), "ImporteIVA1", false}, {Cab("ImporteIVA2"), "ImporteIVA2", false},
            {Cab("ImporteIVA3"), "ImporteIVA3", false}, {Cab("ImporteRgo1"), "ImporteRgo1", false},
            {Cab("ImporteRgo2"), "ImporteRgo2", false}, {Cab("ImporteRgo3"), "ImporteRgo3", false},
            {Cab("PorcentajeIVA1"), "PorcentajeIVA1", true}, {Cab("PorcentajeIVA2"), "PorcentajeIVA2", true},
            {Cab("PorcentajeIVA3"), "PorcentajeIVA3", true}, {Cab("PorcentajeRgo1"), "PorcentajeRgo1", true},
            {Cab("PorcentajeRgo2"), "PorcentajeRgo2", true}, {Cab("PorcentajeRgo3"), "PorcentajeRgo3", true}};
        QVector<TDesdeTotal> r;
        for (const auto& e : lista) {
            int total = -1;
            // Stops at the first match, as the condition also asks for total to be still negative.
            // The names are compared without regard to case.
            for (int i = 0; i < 24 && total < 0; ++i)
                if (QLatin1String(kNombresTotalesAlbaran[i]).compare(QLatin1String(e.total), Qt::CaseInsensitive) == 0)
                    total = i;
            r << TDesdeTotal{e.destino, total, e.porcentaje};
        }
        return r;
    }();
    return c;
}

// Two prices are the same line's price within this margin.
constexpr double kMargenPrecio = 0.00001;

} // namespace

// Almacen may be null: LeerEspecificaciones then does nothing, and the lines print their article
// code as the alternative code.
TListadoTickets::TListadoTickets(TMDFacturacion& Facturacion, TMDAlmacen* Almacen)
    : m_facturacion(Facturacion), m_almacen(Almacen)
{
}

QString TListadoTickets::DeclaracionCabecera()
{
    // Keyed by the ticket number alone, as CargarVentana makes one header row for each ticket.
    return DeclaracionTablaListado("Tabla Temporal", kColumnasCabecera, 1, "NumeroAlbaran");
}

// LineaMemo is part of the key but is 0 in the rows built here, so Linea has to be unique within a
// ticket; the counter in CargarVentana sees to that.
QString TListadoTickets::DeclaracionLineas()
{
    // The second index lets the merging look a ticket's article up; the print order is the key.
    return DeclaracionTablaListado("Tabla Temporal 1", kColumnasLineas, 3, "NumeroAlbaran;Linea;LineaMemo") +
           QStringLiteral("/I/2/Clave2/NumeroAlbaran;CodigoArticulo") + kCRLF;
}

QString TListadoTickets::TipoFormato(const QString& TipoDocumento)
{
    // Anything other than exactly "Vale", the empty text included, takes the formats of "Ticket".
    return TipoDocumento == QLatin1String("Vale") ? QStringLiteral("Vale") : QStringLiteral("Ticket");
}

// Answers the lowest format code of the type, after TipoFormato has reduced it to one of two. A
// failed query and a type without formats both give an empty text, so the caller cannot tell them
// apart.
QString TListadoTickets::PrimerFormato(TSqlConnection& Conexion, const QString& TipoDocumento)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT Codigo FROM IMPRESO WHERE TipoDocumento = ? ORDER BY TipoDocumento, Codigo"),
        {TipoFormato(TipoDocumento)});
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toString() : QString();
}

QString TListadoTickets::TextoPorcentaje(double Porcentaje)
{
    // A zero rate prints as nothing, which leaves the unused tax slots blank. The 'g' form drops
    // trailing zeros and 15 digits hide binary noise: 21 gives "21%", 5.2 gives "5.2%". The
    // decimal sign is a point whatever the locale.
    return EsCero(Porcentaje) ? QString() : QString::number(Porcentaje, 'g', 15) + QLatin1Char('%');
}

// Called once per run by Cargar, before any window. On failure it reports the error and leaves the
// members as they were, since nothing is assigned until the four queries have succeeded.
bool TListadoTickets::LeerParametrosTotales()
{
    TSqlConnection& db = m_facturacion.Conexion();
    const TSqlResult g = db.Execute(QStringLiteral("SELECT IncluirPortesEnDtosVenta, DtosCascadaVenta, "
                                                   "IVARgoFinanciacionVenta, TipoCambioInvertido, CodigoMonedaBase "
                                                   "FROM PARAGENE ORDER BY IdRegistro"));
    const TSqlResult f = db.Execute(QStringLiteral("SELECT TieneImpuestoEcologico FROM PARAFACT ORDER BY IdRegistro"));
    const TSqlResult m = db.Execute(QStringLiteral("SELECT Codigo, Decimales FROM MONEDA"));
    const TSqlResult se = db.Execute(QStringLiteral("SELECT Codigo, NumeroDigitos, Funcion, ModalidadIVA FROM SERIE"));
    for (const TSqlResult* r : {&g, &f, &m, &se})
        if (!r->ok) {
            MensajeAviso(r->error);
            return false;
        }
    // Only the first row counts. Without one, five null values keep the positions valid, among
    // them position 4, the base currency that Decimales reads.
    m_general = g.rows.isEmpty() ? QVector<QVariant>(5) : g.rows[0];
    m_ecoTasa = f.rows.isEmpty() ? QVariant() : f.rows[0].value(0);
    // Emptied first so that a currency deleted since the last run does not keep its old decimals.
    m_decimales.clear();
    // Decimals are kept between 0 and what TImporte can hold; a null reads as 0 through toInt.
    for (const auto& fila : m.rows)
        m_decimales.insert(fila.value(0).toInt(), std::clamp(fila.value(1).toInt(), 0, TImporte::kDecimales));
    m_series.clear();
    m_modalidadSerie.clear();
    for (const auto& fila : se.rows) {
        // m_series holds what SeriesOfNumber needs to find the series of a ticket number; the VAT
        // mode is kept apart, by series code.
        m_series << TSeriesRow{fila.value(0).toLongLong(), fila.value(1).toInt(), fila.value(2).toString()};
        m_modalidadSerie.insert(fila.value(0).toLongLong(), fila.value(3));
    }
    return true;
}

// The ticket currency's decimals, else the base currency's, else 2 (as the totals function).
int TListadoTickets::Decimales(const QVariant& Moneda) const
{
    // A null code is skipped and not taken as currency 0. A ticket in currency 7, not in MONEDA,
    // with base currency 1 of 2 decimals, gets 2; so does one where neither is found.
    for (const QVariant& m : {Moneda, m_general.value(4)})
        if (!m.isNull() && m_decimales.contains(m.toInt()))
            return m_decimales.value(m.toInt());
    return 2;
}

// A ticket as its header was read: the header row with what it prints as read already in place.
struct TListadoTickets::TTicket
{
    // Cliente is the ticket's customer code, half of the key under which the article
    // specifications are looked up.
    int Numero = 0, Cliente = 0;
    QVariant Moneda;
    // The header values the totals take (DocumentoTotalesVentaDe).
    QVector<QVariant> Totales;
    // Complete but for the totals, the line count and the customs codes. CargarVentana moves it
    // out, so a ticket can go through a window only once.
    QVariantList Fila;
};

// A line as it was read.
struct TListadoTickets::TLinea
{
    int Numero = 0, Linea = 0, Registro = 0, LineaRegistro = 0, Movimiento = 0;
    QString Articulo, Descripcion, Ampliada, Version, Lote, Mercancia, SuPedido;
    double Cantidad = 0, Cantidad2 = 0, Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0, Importe = 0, Bultos = 0, IVA = 0;
    // Made while reading from the values as they come from the row, not from the doubles above, so
    // the totals calculation can still see a null.
    TLineaTotalesVenta Totales;
};

// Answers the number of tickets written, or -1 after an error that has already been reported.
// Sales data comes from the billing module's connection, while the rows go to the tables Cabecera
// and Lineas through General. An interruption is no error: it answers the count reached.
int TListadoTickets::Cargar(const TSeleccionTickets& s, TSqlConnection& General, const QString& Cabecera,
                            const QString& Lineas, const std::function<bool()>& Interrumpir)
{
    TSqlConnection& db = m_facturacion.Conexion();
    // The returns below go through fin, so m_sentencias holds the statements of this run also when
    // it fails. It counts those of the sales connection.
    const qint64 inicio = db.StatementCount();
    const auto fin = [&](int escritos) {
        m_sentencias = db.StatementCount() - inicio;
        return escritos;
    };
    // Specifications may have been edited since the last run; within one run they are kept from
    // window to window.
    m_especificaciones.clear();
    // A lower bound of 0 (or no date) also takes the headers without a value.
    QVariantList valores;
    // One condition after the other: each appends its bounds in the statement's order.
    QStringList condiciones;
    condiciones << CondicionRangoParametros(QStringLiteral("A.NumeroAlbaran"), s.DesdeAlbaran, s.HastaAlbaran,
                                            s.DesdeAlbaran == 0, valores);
    condiciones << CondicionRangoParametros(QStringLiteral("A.CodigoCliente"), s.DesdeCliente, s.HastaCliente,
                                            s.DesdeCliente == 0, valores);
    // The range runs from 00:00:00 of the first day to 23:59:59 of the last, so asking for a
    // single day also takes what is dated at 18:30 on it.
    condiciones << CondicionRangoParametros(QStringLiteral("A.Fecha"), QDateTime(s.DesdeFecha, QTime(0, 0)),
                                            QDateTime(s.HastaFecha, QTime(23, 59, 59)), !s.DesdeFecha.isValid(),
                                            valores);
    // The three loops must run in this order: fixed columns at 0 to 12, copies at 13 to 44,
    // totals' values at 45 to 56. The row reader below relies on these places.
    QStringList columnas;
    for (const char* c : kLeidasCabecera)
        columnas << QLatin1String(c);
    for (const TCopia& c : kCopiasCabecera)
        columnas << QStringLiteral("A.") + QLatin1String(c.nombre);
    for (const char* c : kTotalesCabecera)
        columnas << QStringLiteral("A.") + QLatin1String(c);
    // Without a data module the separator is empty.
    const QString separador =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF")) : QString();
    // Cash and change belong to the request and not to a stored ticket, so the same two figures go
    // into each header of the range.
    const double efectivo = TextoANumero(ValorClave(QStringLiteral("Efectivo"), s.DatosCobro));
    const double vueltas = TextoANumero(ValorClave(QStringLiteral("Vueltas"), s.DatosCobro));
    // Each name a ticket prints is looked up only for a code other than 0, as one join.
    QVector<TTicket> tickets;
    QString error;
    // The headers are gathered whole before any other query is made on this connection. Their
    // ascending order also gives each window a narrow range of numbers, which the lines' query
    // uses.
    const bool leidos = ForEachTranslatedRow(
        db,
        QStringLiteral("SELECT ") + ListaSelect(columnas) +
            QStringLiteral(" FROM ALBARAN A LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                           "LEFT JOIN AGENTE AG ON AG.Codigo = A.CodigoAgente AND A.CodigoAgente <> 0 "
                           "LEFT JOIN FPAGO F ON F.Codigo = A.CodigoFPago AND A.CodigoFPago <> 0 "
                           "LEFT JOIN MONEDA M ON M.Codigo = A.CodigoMoneda AND A.CodigoMoneda <> 0 "
                           "LEFT JOIN TRANSPRT T ON T.Codigo = A.CodigoTransporte AND A.CodigoTransporte <> 0 WHERE ") +
            condiciones.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY A.NumeroAlbaran"),
        valores,
        [&](const TSqlTypedRow& f) {
            TTicket t;
            t.Numero = int(f.Int(hNumero));
            t.Moneda = f.Value(hMoneda);
            // Kept as variants in the order of kTotalesCabecera, which is how
            // DocumentoTotalesVentaDe takes them.
            for (int i = 0; i < int(std::size(kTotalesCabecera)); ++i)
                t.Totales << f.Value(hTotalesDesde + i);
            QVariantList& c = t.Fila;
            // Sized at once to allow filling by position. What is never assigned stays an invalid
            // QVariant, such as CodigoMercancia in a ticket without customs codes.
            c.resize(int(std::size(kColumnasCabecera)));
            c[Cab("NumeroAlbaran")] = t.Numero;
            // Holds for a ticket whose customer is not in CLIENTE; otherwise the customer's own
            // number replaces it below.
            c[Cab("NumeroCopias")] = 1;
            c[Cab("FechaAlbaran")] = f.Value(hFecha);
            c[Cab("HoraAlbaran")] = f.Value(hHora);
            for (int i = 0; i < int(std::size(kCopiasCabecera)); ++i) {
                const TCopia& k = kCopiasCabecera[i];
                const int leida = hCopiasDesde + i;
                // Each value gets the type its column declares.
                c[k.destino] = k.toma == TToma::Texto    ? QVariant(f.Text(leida))
                               : k.toma == TToma::Entero ? QVariant(int(f.Int(leida)))
                                                         : QVariant(f.Double(leida));
            }
            t.Cliente = c[Cab("CodigoCliente")].toInt();
            const auto texto = [&c](int i) { return c[i].toString(); };
            // Must come after the copies, since it is put together from the row itself: postal
            // code "28001" and town "Madrid" give "28001 - Madrid".
            c[Cab("Membrete")] = MembreteLineas(
                {texto(Cab("Nombre")), texto(Cab("RazonSocial")), texto(Cab("Direccion")),
                 texto(Cab("CodigoPostal")) + QStringLiteral(" - ") + texto(Cab("Poblacion")),
                 texto(Cab("Provincia")) + QStringLiteral(" - ") + texto(Cab("Pais"))},
                separador);
            // C.Codigo comes from a left join, so null means that the customer does not exist. The
            // ticket then keeps one copy and the CIF stored in it; an existing customer's CIF
            // takes the place of the stored one.
            if (!f.IsNull(hCliente)) {
                int copias = 0;
                // Text that is not a whole number counts as 0 copies. The reset matters in case
                // the failed reading left something in copias.
                if (!rutinas::LeerEntero(f.Value(hCopias).toString(), copias))
                    copias = 0;
                c[Cab("NumeroCopias")] = copias;
                c[Cab("CodigoProveedor")] = f.Text(hCodigoProveedor);
                c[Cab("CIF")] = f.Text(hCIFCliente);
            }
            c[Cab("NombreAgente")] = f.Text(hNombreAgente);
            c[Cab("DescripcionFPago")] = f.Text(hDescripcionFPago);
            c[Cab("DescripcionMoneda")] = f.Text(hDescripcionMoneda);
            c[Cab("AbreviaturaMoneda")] = f.Text(hAbreviaturaMoneda);
            c[Cab("NombreTransporte")] = f.Text(hNombreTransporte);
            c[Cab("Efectivo")] = efectivo;
            c[Cab("Vueltas")] = vueltas;
            tickets << std::move(t);
            return true;
        },
        &error);
    if (!leidos) {
        MensajeAviso(error);
        return fin(-1);
    }
    // Read after the headers and before the first window. The error has been shown inside, so only
    // the -1 is left to answer.
    if (!LeerParametrosTotales())
        return fin(-1);
    int escritos = 0;
    QVector<TTicket> ventana;
    TFilasLista filasCabecera, filasLineas;
    // The rows of several windows are written together: on SQLite each write is a commit that
    // syncs the disk.
    const auto grabar = [&] {
        QString error;
        // Both tables go in one call, and CargarVentana adds a ticket's header and lines together,
        // so a batch holds whole tickets.
        if (!GrabarTablasListado(General,
                                 {{Cabecera, ColumnasListaTabla(kColumnasCabecera), &filasCabecera},
                                  {Lineas, ColumnasListaTabla(kColumnasLineas), &filasLineas}},
                                 error)) {
            MensajeAviso(error);
            return false;
        }
        // Counts headers, not lines, and only once they are written. The lists are then emptied,
        // or the next batch would write the same rows again. Batches already written are not
        // undone here if a later one fails.
        escritos += int(filasCabecera.size());
        filasCabecera.clear();
        filasLineas.clear();
        return true;
    };
    // Esc is asked before each ticket; what was gathered up to it is still written.
    const auto cargar = [&] {
        if (ventana.isEmpty())
            return true;
        // The window is emptied whatever the outcome, as its tickets have given up their rows.
        const bool ok = CargarVentana(ventana, s, filasCabecera, filasLineas);
        ventana.clear();
        // Below kTicketsPorEscritura the rows wait in memory for the next window; from there on
        // they are written. A failed window skips the writing.
        return ok && (filasCabecera.size() < kTicketsPorEscritura || grabar());
    };
    for (TTicket& t : tickets) {
        // An empty function means that the run cannot be interrupted. Leaving the loop still
        // passes through the closing calls below, which handle the tickets already in the window.
        if (Interrumpir && Interrumpir())
            break;
        ventana << std::move(t);
        if (ventana.size() == kVentana && !cargar())
            return fin(-1);
    }
    // Takes the last window, seldom a full one, and then the rows still waiting. With no tickets
    // at all, grabar is called just the same, with empty lists.
    if (!cargar() || !grabar())
        return fin(-1);
    return fin(escritos);
}

// Adds the given customer and article pairs to the run's store. Pairs must be new ones, which
// CargarVentana ensures by checking the store first.
void TListadoTickets::LeerEspecificaciones(const QList<QPair<int, QString>>& Pares)
{
    if (!m_almacen || Pares.isEmpty())
        return;
    // CargarVentana reads the answer by position: 0 for the drawing number, 1 for the alternative
    // code, 2 for the EAN. A change of order here has to be made there too.
    const QString campos = QStringLiteral("NumeroPlano;CodigoAlternativo;CodigoEAN");
    m_especificaciones.insert(m_almacen->MirarEspecificacionesCliente(Pares, campos));
    // A pair the many-keys look-up leaves out is asked alone, as the one look-up answers it.
    for (const auto& par : Pares)
        if (!m_especificaciones.contains(par))
            m_especificaciones.insert(par, m_almacen->MirarEspecificacionCliente(par.first, par.second, campos));
}

// Needs at least one ticket, because it starts from the first, and the parameters already loaded.
// It adds to both lists and empties the Fila of each ticket. If the lines cannot be read it
// reports the error and answers false with nothing added.
bool TListadoTickets::CargarVentana(QVector<TTicket>& Tickets, const TSeleccionTickets& s,
                                    TFilasLista& FilasCabecera, TFilasLista& FilasLineas)
{
    TSqlConnection& db = m_facturacion.Conexion();
    // The window's numbers also bound as their range: the server then reads the lines through
    // the key even where it has no figures of the table (a list of 250 numbers alone looks to it
    // like most of the table, and every window read all of it).
    int desde = Tickets.first().Numero, hasta = desde;
    // Two places are held for the range, whose ends are known only after the loop.
    QVariantList numeros{0, 0};
    QHash<int, int> clienteDe;
    for (const TTicket& t : Tickets) {
        numeros << t.Numero;
        desde = std::min(desde, t.Numero);
        hasta = std::max(hasta, t.Numero);
        clienteDe.insert(t.Numero, t.Cliente);
    }
    // Tickets 101, 103 and 105 give the values 101, 105, 101, 103, 105: first the two ends, then
    // the list. That is why the IN list asks for two markers fewer than there are values.
    numeros[0] = desde;
    numeros[1] = hasta;
    // The lines with their article's customs code and their order's reference.
    QHash<int, QVector<TLinea>> lineasDe;
    // nuevos keeps the pairs in order of appearance and vistos stops repeats, so an article sold
    // in twenty tickets to one customer is asked once.
    QList<QPair<int, QString>> nuevos;
    QSet<QPair<int, QString>> vistos;
    QString error;
    const bool leidas = ForEachTranslatedRow(
        db,
        QStringLiteral("SELECT %1 FROM LALBARAN L LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo "
                       "LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro AND L.NumeroRegistro <> 0 "
                       "WHERE L.NumeroAlbaran >= ? AND L.NumeroAlbaran <= ? AND L.NumeroAlbaran IN (%2) "
                       "ORDER BY L.NumeroAlbaran, L.Linea")
            .arg(ListaSelect([] {
                     QStringList l;
                     for (const char* c : kLeidasLineas)
                         l << QLatin1String(c);
                     return l;
                 }()),
                 MarcadoresLista(int(numeros.size()) - 2)),
        numeros,
        [&](const TSqlTypedRow& f) {
            TLinea l;
            l.Numero = int(f.Int(lNumero));
            l.Linea = int(f.Int(lLinea));
            l.Registro = int(f.Int(lRegistro));
            l.LineaRegistro = int(f.Int(lLineaRegistro));
            l.Movimiento = int(f.Int(lMovimiento));
            l.Articulo = f.Text(lArticulo);
            l.Descripcion = f.Text(lDescripcion);
            l.Ampliada = f.Text(lAmpliada);
            l.Version = f.Text(lVersion);
            l.Lote = f.Text(lLote);
            l.Mercancia = f.Text(lMercancia);
            l.SuPedido = f.Text(lSuPedido);
            l.Cantidad = f.Double(lCantidad);
            l.Cantidad2 = f.Double(lCantidad2);
            l.Precio = f.Double(lPrecio);
            l.Dto1 = f.Double(lDto1);
            l.Dto2 = f.Double(lDto2);
            l.Dto3 = f.Double(lDto3);
            l.Importe = f.Double(lImporte);
            l.Bultos = f.Double(lBultos);
            l.IVA = f.Double(lIVA);
            l.Totales = LineaTotalesVentaDe({f.Value(lLinea), f.Value(lImporte), f.Value(lIVA), f.Value(lRgo),
                                             f.Value(lCantidad), f.Value(lMasaNeta)});
            // The customer comes from the header, as the lines' query does not read it. Lines
            // without an article have no specification to look for.
            const QPair<int, QString> par(clienteDe.value(l.Numero), l.Articulo);
            if (!par.second.isEmpty() && !m_especificaciones.contains(par) && !vistos.contains(par)) {
                vistos.insert(par);
                nuevos << par;
            }
            lineasDe[l.Numero] << std::move(l);
            return true;
        },
        &error);
    if (!leidas) {
        MensajeAviso(error);
        return false;
    }
    // One look-up for the whole window, made when its lines are in memory and before any row needs
    // the codes.
    LeerEspecificaciones(nuevos);

    for (TTicket& t : Tickets) {
        const int numero = t.Numero;
        QVariantList c = std::move(t.Fila);
        // A ticket without lines gets an empty list here, and so still prints its header and
        // totals.
        const QVector<TLinea>& lineas = lineasDe[numero];
        // The totals by the one totals calculation, from the rows already read; the series' VAT
        // mode comes from the series read once per run.
        TDocumentoTotalesVenta d = DocumentoTotalesVentaDe(t.Totales);
        // The totals take the lines as stored, before any merging, so grouping does not alter
        // them.
        for (const TLinea& l : lineas)
            d.Lineas << l.Totales;
        // The ticket's number decides its series, and the series its VAT mode; an unknown series
        // passes a null mode. The amounts use the decimals of the ticket's currency.
        const TParametrosTotalesVenta p = ParametrosTotalesVentaDe(
            m_general, m_ecoTasa, m_modalidadSerie.value(SeriesOfNumber(m_series, numero, {})), Decimales(t.Moneda), false);
        const QList<double> v = ValoresTotalesAlbaran(CalcularTotalesVenta(d, p));
        // Fills the header columns that Cargar left without a value, each from its place among the
        // totals.
        for (const TDesdeTotal& e : ColumnasDeTotales()) {
            const double x = v.value(e.total);
            c[e.destino] = e.porcentaje ? QVariant(TextoPorcentaje(x)) : QVariant(x);
        }

        // Counts the lines read, so with Agrupar it can be higher than the number of rows printed.
        c[Cab("NumeroLineasTicket")] = int(lineas.size());
        QStringList mercancias;
        QVector<QVariantList> filas;
        // Starts again at 1 in each ticket and advances for merged lines too. If the second of
        // three lines joins the first, the rows are numbered 1 and 3: there may be gaps, but no
        // repeats.
        int contador = 1;
        for (const TLinea& l : lineas) {
            const QString& articulo = l.Articulo;
            // A rate of 21 gives the factor 1.21.
            const double iva = 1 + l.IVA / 100;
            // Done before the merging, whose continue would skip it. Each code is kept once, in
            // the order of the lines.
            if (!articulo.isEmpty() && !l.Mercancia.isEmpty() && !mercancias.contains(l.Mercancia))
                mercancias << l.Mercancia;
            if (s.Agrupar) {
                // Points into filas, which is sound because no row is added between finding it and
                // using it.
                QVariantList* destino = nullptr;
                // Looks among this ticket's rows for the same article at the same price. One unit
                // of A at 2.50, then B, then two units of A at 2.50 end as a row of A with
                // quantity 3 and a row of B; A at 2.60 would open another row.
                for (QVariantList& f : filas)
                    if (f[Lin("CodigoArticulo")].toString() == articulo &&
                        std::abs(f[Lin("Precio")].toDouble() - l.Precio) < kMargenPrecio) {
                        destino = &f;
                        break;
                    }
                if (destino) {
                    QVariantList& f = *destino;
                    f[Lin("Cantidad")] = f[Lin("Cantidad")].toDouble() + l.Cantidad;
                    f[Lin("Cantidad2")] = f[Lin("Cantidad2")].toDouble() + l.Cantidad2;
                    f[Lin("Importe")] = f[Lin("Importe")].toDouble() + l.Importe;
                    f[Lin("ImporteConIVA")] = f[Lin("Importe")].toDouble() * iva;
                    ++contador;
                    continue;
                }
            }
            QVariantList f(int(std::size(kColumnasLineas)));
            f[Lin("NumeroAlbaran")] = numero;
            f[Lin("Linea")] = contador;
            f[Lin("LineaMemo")] = 0;
            f[Lin("CodigoArticulo")] = articulo;
            // When grouping, the joined text goes in Descripcion and DescripcionCompleta is left
            // empty; otherwise each column has its own text. DescripcionOriginal carries the short
            // one in both cases.
            const QString descripcionCompleta = l.Descripcion + kCRLF + l.Ampliada;
            if (s.Agrupar) {
                f[Lin("Descripcion")] = descripcionCompleta;
                f[Lin("DescripcionCompleta")] = QString();
            } else {
                f[Lin("Descripcion")] = l.Descripcion;
                f[Lin("DescripcionCompleta")] = descripcionCompleta;
            }
            f[Lin("DescripcionOriginal")] = l.Descripcion;
            f[Lin("Version")] = l.Version;
            f[Lin("NumeroLote")] = l.Lote;
            f[Lin("Cantidad")] = l.Cantidad;
            f[Lin("Cantidad2")] = l.Cantidad2;
            f[Lin("Precio")] = l.Precio;
            f[Lin("Dto1")] = l.Dto1;
            f[Lin("Dto2")] = l.Dto2;
            f[Lin("Dto3")] = l.Dto3;
            f[Lin("Importe")] = l.Importe;
            f[Lin("NumeroBultos")] = l.Bultos;
            f[Lin("NumeroRegistro")] = l.Registro;
            f[Lin("LineaRegistro")] = l.LineaRegistro;
            f[Lin("NumeroMovimiento")] = l.Movimiento;
            // The stored number is kept beside the running one, which may differ from it.
            f[Lin("LineaAlbaran")] = l.Linea;
            // Avoids dividing by zero: without a quantity the net price stays unset. An amount of
            // 18 for 4 units gives 4.5, discounts included in so far as the amount has them.
            if (!EsCero(l.Cantidad))
                f[Lin("PrecioNeto")] = l.Importe / l.Cantidad;
            // A register of 0 means that the line comes from no order, the same condition that the
            // join uses.
            if (l.Registro != 0)
                f[Lin("SuPedido")] = l.SuPedido;
            QString alternativo;
            if (!articulo.isEmpty()) {
                // A pair that is not in the store gives an empty list, and value() then answers an
                // invalid QVariant instead of reading past the end.
                const QVariantList e = m_especificaciones.value(qMakePair(t.Cliente, articulo)).toList();
                f[Lin("NumeroPlano")] = TextoValor(e.value(0));
                alternativo = TextoValor(e.value(1));
                f[Lin("CodigoEAN")] = TextoValor(e.value(2));
            }
            f[Lin("CodigoAlternativo")] = alternativo.isEmpty() ? articulo : alternativo;
            // Not rounded here: a price of 9.99 at 21% is stored as 12.0879, and the format
            // decides the decimals shown.
            f[Lin("PrecioConIVA")] = l.Precio * iva;
            f[Lin("ImporteConIVA")] = l.Importe * iva;
            filas << std::move(f);
            ++contador;
        }
        // One code per text line; without any, the column stays unset.
        if (!mercancias.isEmpty())
            c[Cab("CodigoMercancia")] = mercancias.join(kCRLF);
        // Added only when the ticket's lines are finished, since the customs codes are gathered
        // from them.
        FilasCabecera << std::move(c);
        FilasLineas << filas;
    }
    return true;
}
