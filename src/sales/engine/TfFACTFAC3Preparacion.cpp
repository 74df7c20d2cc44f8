// Preparing invoices: the selection rows become invoice headers (from their delivery notes and
// customers) and copies of the note lines; then each invoice is totalled and gets its tax keys.
#include "sales/engine/TfFACTFAC3.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TotalesVenta.h"

#include <algorithm>
#include <array>
#include <optional>

namespace
{
// Columns a delivery note hands on to its invoice (each note overwrites the previous one's).
const char* const kCamposCopiados[] = {
    "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "CodigoPais", "CIF",
    "CodigoAgente", "CodigoResponsableCuenta", "CodigoFPago", "CodigoAgrupacion", "CodigoMoneda", "Cambio",
    "DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "PorcentajeIVAPortes", "PorcentajeRgoPortes",
    "CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT",
    "PorcentajeRetencionIRPF", "TipoFacturaRectificativa", "ClaveTipoFactura", "EsFacturaTerceros",
    "NumeroFacturaAuxiliar"};
// The other columns of a note the preparation reads, each by its place (ECampoAlbaran).
constexpr const char* kCamposAlbaran[] = {"NumeroAlbaran", "Fecha", "Hora", "TipoPortes", "ImporteEmbalaje",
                                          "ImportePortes", "Seguros", "Fletes", "ImporteAnticipo",
                                          "NumeroFacturaRectificada", "CodigoDireccionEnvio", "CodigoCliente",
                                          "PorcentajeIVAPortes", "PorcentajeRgoPortes"};
// Each value is the place of the same name in kCamposAlbaran, so a new column goes into both lists
// at the same position.
enum ECampoAlbaran
{
    kNumeroAlbaran, kFecha, kHora, kTipoPortes, kImporteEmbalaje, kImportePortes, kSeguros, kFletes, kImporteAnticipo,
    kNumeroFacturaRectificada, kCodigoDireccionEnvio, kCodigoCliente, kPorcentajeIVAPortes, kPorcentajeRgoPortes
};
// Compares two literals at compile time: it recurses one character at a time and succeeds only
// when both strings end together, so a mere prefix does not match.
constexpr bool MismoNombre(const char* a, const char* b)
{
    return *a == *b && (*a == '\0' || MismoNombre(a + 1, b + 1));
}
// Four names and the length are checked, so a name added to or removed from just one of the lists
// stops the build. The order of the remaining names is kept by hand.
static_assert(MismoNombre(kCamposAlbaran[kFecha], "Fecha") && MismoNombre(kCamposAlbaran[kTipoPortes], "TipoPortes") &&
                  MismoNombre(kCamposAlbaran[kNumeroFacturaRectificada], "NumeroFacturaRectificada") &&
                  MismoNombre(kCamposAlbaran[kPorcentajeRgoPortes], "PorcentajeRgoPortes") &&
                  std::size(kCamposAlbaran) == kPorcentajeRgoPortes + 1,
              "ECampoAlbaran follows kCamposAlbaran");
// These names are in kCamposCopiados too: DatosCliente writes over the values that CopiarCampos
// has just put in the header.
const char* const kCamposDireccion[] = {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                                        "Provincia", "Pais", "CodigoPais"};

// Column names as rows are held (upper case), converted once for the run rather than at each
// row.
template <size_t N> QStringList Mayusculas(const char* const (&Nombres)[N])
{
    QStringList m;
    for (const char* n : Nombres)
        m << QString::fromLatin1(n).toUpper();
    return m;
}

// The note columns the preparation reads: the copied ones (in kCamposCopiados' order), then
// kCamposAlbaran's.
const QStringList& CamposNota()
{
    // PorcentajeIVAPortes and PorcentajeRgoPortes stand in both lists and so appear twice here.
    // The order is a contract: CopiarCampos counts from the start and Nota counts from the end of
    // the copied names.
    static const QStringList campos = Mayusculas(kCamposCopiados) + Mayusculas(kCamposAlbaran);
    return campos;
}

QVariant Nota(const TfFACTFAC3::TNotaLeida& Albaran, ECampoAlbaran Campo)
{
    // kCamposCopiados has 32 names, so kFecha, which is 1, is looked up at place 33.
    return Albaran.Valor(int(std::size(kCamposCopiados)) + Campo);
}

// Where each of CamposNota is among the read's columns; of a name read twice the later column,
// as a map filled column by column keeps it.
std::shared_ptr<const QVector<int>> LugaresNota(const TSqlResult& r)
{
    const QStringList& campos = CamposNota();
    // A name the read did not bring keeps -1, which TNotaLeida::Valor turns into a null value.
    auto lugares = std::make_shared<QVector<int>>(campos.size(), -1);
    for (int i = 0; i < r.columns.size(); ++i) {
        const QString nombre = r.columns[i].name.toUpper();
        // The search does not stop at the first match, because a name listed twice in CamposNota
        // needs its place filled both times.
        for (int k = 0; k < campos.size(); ++k)
            if (campos[k] == nombre)
                (*lugares)[k] = i;
    }
    return lugares;
}

// Tells a failed read, which throws, from a row that does not exist, which gives nullopt.
// DatosCliente keeps the nullopt as its answer for that code.
std::optional<QVariantMap> PrimeraFila(TSqlConnection& c, const QString& sql, const QVariantList& p)
{
    const TSqlResult r = c.Execute(sql, p);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    const QList<QVariantMap> filas = FilasAMapas(r);
    return filas.isEmpty() ? std::nullopt : std::optional<QVariantMap>(filas.first());
}

TImporte ImporteCampo(const TCamposFactura& f, const char* campo) { return TImporte::DeVariant(Campo(f, campo)); }
TImporte ImporteNota(const TfFACTFAC3::TNotaLeida& a, ECampoAlbaran campo) { return TImporte::DeVariant(Nota(a, campo)); }

// The upper-case keys of the three rate pairs' columns (percentages, base, amounts), made once.
struct TClavesBase
{
    // These are used with insert and value directly on the header, so they must already be in
    // upper case like the other keys.
    QString PorcentajeIVA, PorcentajeRgo, Base, ImporteIVA, ImporteRgo;
};
const std::array<TClavesBase, 3>& ClavesBases()
{
    static const std::array<TClavesBase, 3> claves = [] {
        std::array<TClavesBase, 3> c;
        // The array counts from 0 and the columns from 1: claves[0] holds PORCENTAJEIVA1,
        // BASEIMPONIBLE1 and so on.
        for (int n = 0; n < 3; ++n) {
            const QString i = QString::number(n + 1);
            c[n] = {QStringLiteral("PORCENTAJEIVA") + i, QStringLiteral("PORCENTAJERGO") + i,
                    QStringLiteral("BASEIMPONIBLE") + i, QStringLiteral("IMPORTEIVA") + i, QStringLiteral("IMPORTERGO") + i};
        }
        return c;
    }();
    return claves;
}

// A run asks once per currency.
int DecimalesMoneda(std::map<int, int>& Leidos, const QVariant& CodigoMoneda)
{
    // A null or non-numeric currency becomes code 0 and is looked up and remembered under 0 like
    // any other.
    const int codigo = CodigoMoneda.toInt();
    const auto it = Leidos.find(codigo);
    if (it != Leidos.end())
        return it->second;
    // Without the data module the base currency's decimals serve for whatever code is asked.
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(codigo) : TModuloDatos::DecimalesMonedaBase;
    Leidos[codigo] = decimales;
    return decimales;
}

// "12" + "15" -> "12,15"; a value already in the list (compared whole) is not repeated.
QString UnirRectificadas(const QString& Lista, const QString& Valor)
{
    // Both the list and the value are wrapped in commas before the search, so "12" is not taken as
    // present in "112": ",112," does not contain ",12,".
    QString r = Lista;
    if (r.isEmpty())
        r = Valor;
    else if (!(QLatin1Char(',') + r + QLatin1Char(',')).contains(QLatin1Char(',') + Valor + QLatin1Char(',')))
        r += QLatin1Char(',') + Valor;
    // An empty Valor added to "12" leaves "12,"; adding "15" next gives "12,,15", which is folded
    // here into "12,15". It loops because one pass over a longer run of commas can still leave a
    // pair.
    while (r.contains(QLatin1String(",,")))
        r.replace(QLatin1String(",,"), QLatin1String(","));
    return r;
}

// The columns a note hands on to its invoice, copied into the header (a column the note lacks
// as null).
void CopiarCampos(TCamposFactura& Cabecera, const TfFACTFAC3::TNotaLeida& Albaran)
{
    // The names in kCamposCopiados' order, their places among the note's columns (CamposNota).
    static const QStringList copiados = Mayusculas(kCamposCopiados);
    // The same i serves for the name and for the note's place only because CamposNota begins with
    // the copied names in this order.
    for (int i = 0; i < copiados.size(); ++i)
        Cabecera.insert(copiados[i], Albaran.Valor(i));
}

// The note lines of rows held by position: each column's place is found once for all the
// rows (Columnas: the rows' column names), and a line shares the row's values instead of
// copying them into a map.
QList<TfFACTFAC3::TLineaPreparada> LineasPreparadas(const QStringList& Columnas, const QList<QVector<QVariant>>& Filas)
{
    // One list of names is shared by all the lines of the read; TLineaPreparada::Fila pairs it
    // with the values by position.
    auto nombres = std::make_shared<QStringList>();
    for (const QString& c : Columnas)
        nombres->append(c.toUpper());
    // Gives -1 for a column the rows do not have; valor then answers null, so a missing
    // NumeroAlbaran or Linea ends up as 0.
    const auto posicion = [&nombres](const char* n) { return int(nombres->indexOf(QString::fromLatin1(n).toUpper())); };
    const int albaran = posicion("NumeroAlbaran"), linea = posicion("Linea"), importe = posicion("Importe"),
              iva = posicion("PorcentajeIVA"), recargo = posicion("PorcentajeRgo");
    const auto valor = [](const QVector<QVariant>& f, int i) { return i >= 0 && i < f.size() ? f[i] : QVariant(); };
    QList<TfFACTFAC3::TLineaPreparada> lineas;
    lineas.reserve(Filas.size());
    for (const QVector<QVariant>& f : Filas) {
        TfFACTFAC3::TLineaPreparada p;
        p.Columnas = nombres;
        // The whole row is kept beside the typed fields: the totals use the typed ones, while Fila
        // gives back every column.
        p.Valores = f;
        p.NumeroAlbaran = valor(f, albaran).toInt();
        p.Linea = valor(f, linea).toInt();
        p.Importe = TImporte::DeVariant(valor(f, importe));
        p.PorcentajeIVA = TImporte::DeVariant(valor(f, iva));
        p.PorcentajeRgo = TImporte::DeVariant(valor(f, recargo));
        lineas << std::move(p);
    }
    return lineas;
}

QList<TfFACTFAC3::TLineaPreparada> LineasPreparadas(const TSqlResult& r)
{
    QStringList columnas;
    for (const TSqlColumn& c : r.columns)
        columnas << c.name;
    return LineasPreparadas(columnas, r.rows);
}

} // namespace

// Reads everything the selection needs, walks the rows to fill TMPFactura, and totals at the end.
// The rows are held by address, so Temporal must not change during the call. If the bulk reads
// fail, the user is warned and TMPFactura is left as it was.
void TfFACTFAC3::PrepararFacturas(const QString& Opciones)
{
    // A fresh cache for each run, so notes, customers and currency decimals are read again. Lines
    // handed over through TomarLineasLeidas live outside it and are not dropped here.
    m_lecturas = std::make_unique<TLecturas>();
    m_nombresCabecera = std::make_shared<TCamposFactura::TNombres>();
    // The selection's rows walked in place, by address: a copy of a run's invoice layer (tens
    // of thousands of rows with a text each) would be fresh memory written for nothing.
    TFilasSeleccion filas;
    filas.reserve(size_t(Temporal.size()));
    // Only rows marked "*" take part. As the mark is then the same in all of filas, their order is
    // really decided from NumeroFactura on.
    for (const TFilaTemporal& f : std::as_const(Temporal))
        if (f.ControlDeshacer == QLatin1String("*"))
            filas.push_back(&f);
    // The work table is kept in key order: sorted here only when a caller left it otherwise.
    const auto menor = [](const TFilaTemporal* a, const TFilaTemporal* b) { return TFilaTemporal::MenorClave(*a, *b); };
    // The walk depends on this order: a note or line row whose invoice is not yet in TMPFactura is
    // skipped without a message, so the header row has to come first.
    if (!std::is_sorted(filas.begin(), filas.end(), menor))
        std::stable_sort(filas.begin(), filas.end(), menor);
    // Both reads come before the walk, so a failure in either is met before any invoice has been
    // started.
    try {
        LeerAlbaranes(filas);
        LeerClientes(filas);
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡Los albaranes no han podido leerse! Motivo: ") + QString::fromUtf8(e.what()));
        return;
    }
    // These two carry the date and the freight type from one note to the next of the same invoice.
    // They are reset at each header row; otherwise "Fecha Primer Albaran" would give an invoice
    // the first date of the one before.
    QDateTime fecha;
    QString portes;
    // The run's mode, asked once rather than for every line copied.
    const bool provisional =
        m_facturacion && m_facturacion->ModalidadFacturacion().contains(QLatin1String("Provisional"));
    for (const TFilaTemporal* f : filas) {
        const TFilaTemporal& fila = *f;
        if (fila.NumeroAlbaran == 0) {
            // A number already in TMPFactura ends the whole walk, not just this invoice: later
            // rows are left out, while the invoices prepared so far are still totalled below.
            if (TMPFactura.count(fila.NumeroFactura)) {
                MensajeAviso(QStringLiteral("¡La factura %1 no ha podido ser grabada!. Asegúrese de que no hay otro "
                                            "proceso de facturación activo. Motivo: la factura está repetida.")
                                 .arg(fila.NumeroFactura));
                break;
            }
            PrepararFactura(fila);
            fecha = {};
            portes.clear();
        } else if (fila.Linea == 0) {
            PrepararAlbaran(fila, fecha, portes);
        } else {
            PrepararLinea(fila, provisional);
        }
    }
    // Totals wait until the walk is over because they need all the lines and notes of an invoice.
    // The returned value is not used here; an invoice with too many rate pairs keeps its reason in
    // Factura.Error.
    for (auto& [numero, factura] : TMPFactura)
        CalcularTotalesFactura(factura, Opciones);
}

// Orders by mark, invoice, customer, SuPedido, note and line. With the first four equal, (0, 0)
// comes before (120, 0), and that before (120, 1): header, note, line. Equal rows give false both
// ways, as the sort requires.
bool TfFACTFAC3::TFilaTemporal::MenorClave(const TFilaTemporal& a, const TFilaTemporal& b)
{
    // The order of the key's fields in turn, each compared once (comparing tuples asks each
    // equal text twice), and a text both rows share (the code's marks) equal at once: a run
    // sorts and merges tens of thousands of rows.
    const auto texto = [](const QString& x, const QString& y) {
        // Same address and same length means the same stored text, so the characters are compared
        // only when this quick test fails.
        return x.constData() == y.constData() && x.size() == y.size() ? 0 : x.compare(y);
    };
    if (const int c = texto(a.ControlDeshacer, b.ControlDeshacer))
        return c < 0;
    if (a.NumeroFactura != b.NumeroFactura)
        return a.NumeroFactura < b.NumeroFactura;
    if (a.CodigoCliente != b.CodigoCliente)
        return a.CodigoCliente < b.CodigoCliente;
    if (const int c = texto(a.SuPedido, b.SuPedido))
        return c < 0;
    if (a.NumeroAlbaran != b.NumeroAlbaran)
        return a.NumeroAlbaran < b.NumeroAlbaran;
    return a.Linea < b.Linea;
}

// To be called before PrepararFacturas. One line is enough for its note to count as handed over:
// LeerAlbaranes then reads none of that note's lines and LineasNota looks only here, so a note
// must be given with all its lines. A line given twice keeps the later values.
void TfFACTFAC3::TomarLineasLeidas(const QStringList& Columnas, const QList<QVector<QVariant>>& Filas)
{
    for (TLineaPreparada& p : LineasPreparadas(Columnas, Filas))
        m_lineasLeidas[p.NumeroAlbaran][p.Linea] = std::move(p);
}

// PrepararFacturas does not drop the handed-over lines, so they serve further runs until this is
// called.
void TfFACTFAC3::OlvidarLineasLeidas() { m_lineasLeidas.clear(); }

// The selection's notes and their lines (those the caller did not hand over), read a few
// hundred at a time rather than one by one.
void TfFACTFAC3::LeerAlbaranes(const TFilasSeleccion& Filas)
{
    // Rows of one note usually follow each other, so comparing with the last number avoids most
    // repeats cheaply; the sort and unique below remove the rest.
    QList<int> numeros;
    for (const TFilaTemporal* f : Filas)
        if (f->NumeroAlbaran != 0 && (numeros.isEmpty() || numeros.last() != f->NumeroAlbaran))
            numeros << f->NumeroAlbaran;
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    // A note whose lines the caller handed over is not read again; its lines are taken from
    // there (LineasNota), not copied.
    QList<int> sinLineas;
    for (int n : numeros) {
        // Every requested note gets an empty entry first. One the read does not find stays empty,
        // and PrepararAlbaran passes over it.
        m_lecturas->albaranes[n] = std::nullopt;
        if (!m_lineasLeidas.count(n))
            sinLineas << n;
    }
    const auto leer = [this](const QString& Tabla, const QVariantList& Valores, const QString& Columnas = QStringLiteral("*")) {
        // Straight from the engine on SQLite, typed as a plain read types them: not every value
        // of a run's notes through Qt's driver.
        const TSqlResult r = ExecuteRead(Conexion(),
                                         QStringLiteral("SELECT ") + Columnas + QStringLiteral(" FROM ") + Tabla +
                                             QStringLiteral(" WHERE NumeroAlbaran IN (") +
                                             MarcadoresLista(int(Valores.size())) + QLatin1Char(')'),
                                         Valores);
        // The exception ends the whole preparation: PrepararFacturas catches it and shows its text
        // to the user.
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        return r;
    };
    const QString columnas = ColumnasLeidas(QStringLiteral("ALBARAN"), CamposNota(), QStringLiteral("NUMEROALBARAN"));
    for (const QVariantList& valores : TrozosLista(numeros)) {
        const TSqlResult r = leer(QStringLiteral("ALBARAN"), valores, columnas);
        // The places depend on the columns of this very read, so they are worked out once per list
        // and shared by its notes.
        const auto lugares = LugaresNota(r);
        for (const QVector<QVariant>& f : r.rows) {
            TNotaLeida nota{lugares, f};
            // The number is taken before the note is moved into the cache, as the moved object can
            // no longer be asked for it.
            const int numero = Nota(nota, kNumeroAlbaran).toInt();
            m_lecturas->albaranes[numero] = std::move(nota);
        }
    }
    // The lines are read with all their columns, unlike the notes, because TLineaPreparada::Fila
    // returns the complete row.
    for (const QVariantList& valores : TrozosLista(sinLineas))
        for (TLineaPreparada& p : LineasPreparadas(leer(QStringLiteral("LALBARAN"), valores)))
            m_lecturas->lineas[p.NumeroAlbaran][p.Linea] = std::move(p);
    // Without m_facturacion the map stays empty and only the advance written on each note is
    // counted.
    if (m_facturacion)
        m_lecturas->anticipos = m_facturacion->ImportesMovimientosAnticipoTPV(numeros);
}

// The columns of a table the preparation uses (of a note: those the header copies, the dates,
// the charges, the customer and address; of a customer and its address: those the header
// takes), as far as the table has them: a row's other columns would be read and held as named
// values for nothing, a run's rows at a time. Every column when the table lacks the key the
// rows are found by.
QString TfFACTFAC3::ColumnasLeidas(const QString& Tabla, const QStringList& Usadas, const QString& Clave)
{
    return ColumnasDeLectura(ColumnasTabla(Tabla), Usadas, Clave);
}

// The invoicing customers of the selection and their invoicing address "1", a list at a time.
void TfFACTFAC3::LeerClientes(const TFilasSeleccion& Filas)
{
    // Only rows with a note count, since DatosCliente is called for those alone.
    QList<int> codigos;
    for (const TFilaTemporal* f : Filas)
        if (f->NumeroAlbaran != 0)
            codigos << f->CodigoClienteFactura;
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    for (int codigo : codigos) {
        // An empty entry means "asked for and not found", which keeps DatosCliente from reading
        // the same code again on its own.
        m_lecturas->clientes[codigo] = std::nullopt;
        m_lecturas->direcciones[codigo] = std::nullopt;
    }
    // What DatosCliente takes of them.
    static const QStringList usadas =
        Mayusculas(kCamposDireccion) + QStringList{QStringLiteral("CIF"), QStringLiteral("ORIGEN")};
    // The code is added to the columns used because each row is filed under it below; the address
    // read needs CODIGOCLIENTE for the same reason.
    const QString columnasCliente =
        ColumnasLeidas(QStringLiteral("CLIENTE"), usadas + QStringList{QStringLiteral("CODIGO")}, QStringLiteral("CODIGO"));
    const QString columnasDireccion = ColumnasLeidas(
        QStringLiteral("DIRCCION"), usadas + QStringList{QStringLiteral("CODIGOCLIENTE")}, QStringLiteral("CODIGOCLIENTE"));
    for (const QVariantList& valores : TrozosLista(codigos)) {
        const QString lista = MarcadoresLista(int(valores.size()));
        const TSqlResult c = ExecuteRead(Conexion(),
                                         QStringLiteral("SELECT ") + columnasCliente +
                                             QStringLiteral(" FROM CLIENTE WHERE Codigo IN (") + lista + QLatin1Char(')'),
                                         valores);
        const TSqlResult d = ExecuteRead(
            Conexion(),
            QStringLiteral("SELECT ") + columnasDireccion +
                QStringLiteral(" FROM DIRCCION WHERE Tipo = 'Factura' AND CodigoDireccion = '1' AND CodigoCliente IN (") +
                lista + QLatin1Char(')'),
            valores);
        if (!c.ok || !d.ok)
            throw std::runtime_error((c.ok ? d.error : c.error).toStdString());
        for (const QVariantMap& f : FilasAMapas(c))
            m_lecturas->clientes[Campo(f, "Codigo").toInt()] = f;
        // The first address of a customer wins, as reading it alone would give.
        for (const QVariantMap& f : FilasAMapas(d)) {
            auto& direccion = m_lecturas->direcciones[Campo(f, "CodigoCliente").toInt()];
            if (!direccion)
                direccion = f;
        }
    }
}

// Starts a header with what the selection row and the run's settings give; the notes complete it.
// The invoice stays in TMPFactura, and is totalled, even if none of its notes is found.
void TfFACTFAC3::PrepararFactura(const TFilaTemporal& Fila)
{
    TFacturaPreparada f;
    f.Campos = TCamposFactura(m_nombresCabecera);
    PonerCampo(f.Campos, "NumeroFactura", Fila.NumeroFactura);
    PonerCampo(f.Campos, "CodigoCliente", Fila.CodigoClienteFactura);
    // Only a starting value: CalcularTotalesFactura writes the real one.
    PonerCampo(f.Campos, "ImporteBruto", 0.0);
    for (const char* c : {"Contabilizada", "ContabilizadaComisiones", "EnviadaEMail"})
        PonerCampo(f.Campos, c, QStringLiteral("NO"));
    PonerCampo(f.Campos, "EmpresaContable", EmpresaContable);
    PonerCampo(f.Campos, "Anticipo", FacturaAnticipo == 1 ? QStringLiteral("SI") : QStringLiteral("NO"));
    TMPFactura[Fila.NumeroFactura] = std::move(f);
}

// Adds one note to its invoice: descriptive columns are overwritten, charges are added up and
// rectified numbers are joined. It runs once per note, so what is written without adding keeps the
// last note's value.
void TfFACTFAC3::PrepararAlbaran(const TFilaTemporal& Fila, QDateTime& FechaMemoria, QString& PortesMemoria)
{
    auto& cache = m_lecturas->albaranes;
    const auto it = TMPFactura.find(Fila.NumeroFactura);
    // A note that was not found, or whose invoice is missing, is passed over whole. It does not
    // enter Albaranes either, so its charges stay out of the totals.
    if (!cache[Fila.NumeroAlbaran] || it == TMPFactura.end())
        return;
    const TNotaLeida& a = *cache[Fila.NumeroAlbaran];
    TCamposFactura& f = it->second.Campos;

    const QDateTime fechaNota = FechaHoraLocal(Nota(a, kFecha).toDate(), Nota(a, kHora).toTime());
    // For notes walked with dates 3 May, 5 May and 1 May, "Fecha Albaran" ends with 1 May (the
    // last walked), "Fecha Primer Albaran" with 3 May (the first walked) and "Fecha Ultimo
    // Albaran" with 5 May (the latest).
    if (FechaFacturacion == QLatin1String("Fecha Albaran"))
        FechaMemoria = fechaNota;
    else if (FechaFacturacion == QLatin1String("Fecha Primer Albaran")) {
        if (!FechaMemoria.isValid())
            FechaMemoria = fechaNota;
    } else if (FechaFacturacion == QLatin1String("Fecha Ultimo Albaran")) {
        // Only the days are compared, so among notes of the same latest day the first one walked
        // gives the time.
        if (!FechaMemoria.isValid() || fechaNota.date() > FechaMemoria.date())
            FechaMemoria = fechaNota;
    } else {
        // Any other text is taken as the invoice date itself, with its time from HoraFacturacion.
        FechaMemoria = QDateTime(TextoAFechaHora(FechaFacturacion).date(), TextoAFechaHora(HoraFacturacion).time());
    }
    PonerCampo(f, "Fecha", FechaHoraLocal(FechaMemoria.date(), QTime(0, 0)));
    // The time is stored on 30 December 1899, the zero day of OLE dates, so that only the time of
    // day counts.
    PonerCampo(f, "Hora", FechaHoraLocal(QDate(1899, 12, 30), FechaMemoria.time()));

    // This comes before the sums because they round by the CodigoMoneda copied here. The summed
    // charges and NumeroFacturaRectificada must stay out of kCamposCopiados, or each note would
    // wipe what the earlier ones had accumulated.
    CopiarCampos(f, a);
    // Once one note says "En Factura" the invoice keeps that type whatever the later notes say;
    // until then it takes the type of the latest note walked.
    if (PortesMemoria != QLatin1String("En Factura"))
        PortesMemoria = Nota(a, kTipoPortes).toString();
    PonerCampo(f, "TipoPortes", PortesMemoria);

    const int decimales = DecimalesMoneda(m_lecturas->decimales, Campo(f, "CodigoMoneda"));
    // Rounds after each addition, not just at the end: with two decimals, 0.004 and 0.004 give
    // 0.00, though their plain sum would round to 0.01.
    const auto sumar = [&](const char* campo, const TImporte& v) {
        PonerCampo(f, campo, (TImporte::DeVariant(Campo(f, campo)) + v).Redondeado(decimales).AVariant());
    };
    sumar("ImporteEmbalaje", ImporteNota(a, kImporteEmbalaje));
    // The note's own type decides, not PortesMemoria: the freight of a note of another type is not
    // added just because a sibling note is "En Factura".
    if (Nota(a, kTipoPortes).toString() == QLatin1String("En Factura"))
        sumar("ImportePortes", ImporteNota(a, kImportePortes));
    sumar("Seguros", ImporteNota(a, kSeguros));
    sumar("Fletes", ImporteNota(a, kFletes));
    // The advance is the note's own amount plus the movements found for it by
    // ImportesMovimientosAnticipoTPV; a note without an entry adds nothing more.
    const auto anticipo = m_lecturas->anticipos.find(Fila.NumeroAlbaran);
    sumar("ImporteAnticipo",
          ImporteNota(a, kImporteAnticipo) + (anticipo != m_lecturas->anticipos.end() ? anticipo->second : TImporte()));

    PonerCampo(f, "NumeroFacturaRectificada",
               UnirRectificadas(Campo(f, "NumeroFacturaRectificada").toString(),
                                Nota(a, kNumeroFacturaRectificada).toString()));
    // Must follow CopiarCampos, which would otherwise put the note's name and address back over
    // the customer's.
    DatosCliente(f, a, Fila.CodigoClienteFactura);
    if (!FechaInicioPeriodo.isEmpty()) {
        PonerCampo(f, "FechaInicioPeriodo", QDateTime(TextoAFechaHora(FechaInicioPeriodo).date(), QTime(0, 0)));
        PonerCampo(f, "FechaFinalPeriodo", QDateTime(TextoAFechaHora(FechaFinalPeriodo).date(), QTime(0, 0)));
    } else {
        // With no period chosen, both ends take this note's date, so with several notes the last
        // one walked remains.
        PonerCampo(f, "FechaInicioPeriodo", Nota(a, kFecha));
        PonerCampo(f, "FechaFinalPeriodo", Nota(a, kFecha));
    }
    // CalcularTotalesFactura takes the charges from these notes, and the tax keys take the latest
    // date from them.
    it->second.Albaranes << Fila.NumeroAlbaran;
}

// The invoicing customer's master data and its invoicing address "1" win over the note's.
void TfFACTFAC3::DatosCliente(TCamposFactura& f, const TNotaLeida& Albaran, int ClienteFactura)
{
    static const QStringList direccion = Mayusculas(kCamposDireccion);
    auto& clientes = m_lecturas->clientes;
    // LeerClientes has normally filled this entry; the single read serves only a code that was
    // never asked for. An existing empty entry is not read again.
    if (!clientes.count(ClienteFactura))
        clientes[ClienteFactura] = PrimeraFila(Conexion(), QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"),
                                               {ClienteFactura});
    // With no customer row the header keeps the note's data and this note sets no Origen, which
    // AsignarClavesFiscalesFactura depends on.
    if (!clientes[ClienteFactura])
        return;
    const QVariantMap& cli = *clientes[ClienteFactura];
    // The note's name and address survive this step only if it has no shipping address code and
    // belongs to the invoiced customer. Otherwise the customer's whole block replaces them, and
    // columns without a value go in as null.
    if (!Nota(Albaran, kCodigoDireccionEnvio).toString().isEmpty() ||
        Nota(Albaran, kCodigoCliente).toInt() != ClienteFactura) {
        for (const QString& c : direccion)
            f.insert(c, cli.value(c));
        PonerCampo(f, "CIF", Campo(cli, "CIF"));
    }
    // When the note's data was kept, its CIF is kept too, and the customer's only fills an empty
    // one.
    if (Campo(f, "CIF").toString().isEmpty())
        PonerCampo(f, "CIF", Campo(cli, "CIF"));
    PonerCampo(f, "Origen", Campo(cli, "Origen"));

    auto& direcciones = m_lecturas->direcciones;
    if (!direcciones.count(ClienteFactura))
        direcciones[ClienteFactura] = PrimeraFila(
            Conexion(),
            QStringLiteral("SELECT * FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = 'Factura' AND CodigoDireccion = '1'"),
            {ClienteFactura});
    if (!direcciones[ClienteFactura])
        return;
    const QVariantMap& dir = *direcciones[ClienteFactura];
    // The address replaces the whole block, including columns it has empty, so the result never
    // mixes two addresses. The CIF is treated apart and changes only if the address has one.
    for (const QString& c : direccion)
        f.insert(c, dir.value(c));
    if (!Campo(dir, "CIF").toString().isEmpty())
        PonerCampo(f, "CIF", Campo(dir, "CIF"));
}

// Copies one note line into its invoice. A line that is not found, or whose invoice is not in
// TMPFactura, is left out without a message.
void TfFACTFAC3::PrepararLinea(const TFilaTemporal& Fila, bool Provisional)
{
    const auto& lineas = LineasNota(Fila.NumeroAlbaran);
    const auto linea = lineas.find(Fila.Linea);
    const auto factura = TMPFactura.find(Fila.NumeroFactura);
    if (linea == lineas.end() || factura == TMPFactura.end())
        return;
    // A copy, because the source stays in the cache or among the handed-over lines, which a later
    // run may use again; the number and mode below belong to this invoice only.
    TLineaPreparada copia = linea->second;
    copia.Provisional = Provisional;
    copia.NumeroFactura = Fila.NumeroFactura;
    factura->second.Lineas << std::move(copia);
}

// Handed-over lines come first and are never mixed with those read from the database. A note
// without lines gives an empty map, so the caller's find simply fails.
const std::map<int, TfFACTFAC3::TLineaPreparada>& TfFACTFAC3::LineasNota(int NumeroAlbaran)
{
    const auto leidas = m_lineasLeidas.find(NumeroAlbaran);
    return leidas != m_lineasLeidas.end() ? leidas->second : m_lecturas->lineas[NumeroAlbaran];
}

// A place outside the list, a column that was not read and a row shorter than expected all answer
// null, so callers need no check of their own.
QVariant TfFACTFAC3::TNotaLeida::Valor(int Campo) const
{
    const int i = Lugares && Campo >= 0 && Campo < Lugares->size() ? (*Lugares)[Campo] : -1;
    return i >= 0 && i < Valores.size() ? Valores[i] : QVariant();
}

// Rebuilds the row by column name with the invoice number put in last, over the value read. A
// provisional line for invoice 7 gets NumeroFacturaProvisional = 7, and its NumeroFactura stays as
// it was read.
QVariantMap TfFACTFAC3::TLineaPreparada::Fila() const
{
    QVariantMap m;
    for (int i = 0; Columnas && i < Columnas->size() && i < Valores.size(); ++i)
        m.insert(Columnas->at(i), Valores[i]);
    PonerCampo(m, Provisional ? QStringLiteral("NumeroFacturaProvisional") : QStringLiteral("NumeroFactura"), NumeroFactura);
    return m;
}

// ---- Totals and tax keys ----

bool TfFACTFAC3::CalcularTotalesFactura(TFacturaPreparada& Factura, const QString& Opciones)
{
    TCamposFactura& f = Factura.Campos;
    TParametrosTotalesVenta p;
    p.IncluirPortesEnDtosVenta = ParametroGeneral(QStringLiteral("IncluirPortesEnDtosVenta"));
    // The defaults differ: discounts cascade unless the parameter says "NO", so an empty one
    // counts as yes, while the ecological tax applies only on an explicit "SI".
    p.DtosCascada = ParametroGeneral(QStringLiteral("DtosCascadaVenta")) != QLatin1String("NO");
    p.IVARgoFinanciacion = Parametro(QStringLiteral("IVARgoFinanciacionVenta"), QStringLiteral("SI"));
    p.ImpuestoEcologico =
        m_facturacion && m_facturacion->ParametroTexto(QStringLiteral("TieneImpuestoEcologico")) == QLatin1String("SI");
    p.IVAIncluido = ModalidadIVAFacturacion == QLatin1String("IVA Incluido");
    p.Decimales = DecimalesMoneda(m_lecturas->decimales, Campo(f, "CodigoMoneda"));

    TDocumentoTotalesVenta d;
    for (const TLineaPreparada& l : Factura.Lineas)
        d.Lineas << TLineaTotalesVenta{l.Linea, l.Importe, l.PorcentajeIVA, l.PorcentajeRgo, {}, {}};
    // Charges go in note by note, each with its own freight type and rates, not as the sums
    // PrepararAlbaran left in the header.
    for (int n : Factura.Albaranes) {
        const auto& a = m_lecturas->albaranes[n];
        if (a)
            d.Cargos << TCargosTotalesVenta{ImporteNota(*a, kImporteEmbalaje),
                                            ImporteNota(*a, kImportePortes),
                                            Nota(*a, kTipoPortes).toString(),
                                            ImporteNota(*a, kSeguros),
                                            ImporteNota(*a, kFletes),
                                            ImporteNota(*a, kPorcentajeIVAPortes),
                                            ImporteNota(*a, kPorcentajeRgoPortes)};
    }
    // Discounts, surcharge and retention are one per invoice: the header holds those of the last
    // note copied.
    d.DtoComercial = ImporteCampo(f, "DtoComercial");
    d.DtoEspecial = ImporteCampo(f, "DtoEspecial");
    d.DtoPPago = ImporteCampo(f, "DtoPPago");
    d.RgoFinanciacion = ImporteCampo(f, "RgoFinanciacion");
    d.PorcentajeRetencionIRPF = ImporteCampo(f, "PorcentajeRetencionIRPF");

    const TTotalesVenta t = CalcularTotalesVenta(d, p);
    const auto poner = [&f](const char* campo, const TImporte& v) { PonerCampo(f, campo, v.AVariant()); };
    poner("ImporteBruto", t.ImporteBruto);
    poner("ImporteDtoComercial", t.ImporteDtoComercial);
    poner("ImporteDtoEspecial", t.ImporteDtoEspecial);
    poner("ImporteDtoPPago", t.ImporteDtoPPago);
    poner("ImporteRgoFinanciacion", t.ImporteRgoFinanciacion);
    // All three pairs are written every time, so a new calculation leaves no amounts from an
    // earlier one in an unused pair.
    for (int n = 0; n < 3; ++n) {
        const TClavesBase& c = ClavesBases()[n];
        f.insert(c.PorcentajeIVA, t.Bases[n].PorcentajeIVA.AVariant());
        f.insert(c.PorcentajeRgo, t.Bases[n].PorcentajeRgo.AVariant());
        f.insert(c.Base, t.Bases[n].Base.AVariant());
        f.insert(c.ImporteIVA, t.Bases[n].ImporteIVA.AVariant());
        f.insert(c.ImporteRgo, t.Bases[n].ImporteRgo.AVariant());
    }
    poner("ImporteRetencionIRPF", t.ImporteRetencionIRPF);
    poner("TotalFactura", t.Total);
    if (t.RecargoSinBase)
        MensajeAviso(QStringLiteral("¡ No hay suficientes bases para registrar el documento !"));
    // Must follow the writing of the bases, which it reads back from the header. It also precedes
    // the check below, so an invoice with an error has its keys as well.
    AsignarClavesFiscalesFactura(Factura, Opciones);
    // An invoice has room for three rate pairs: with a fourth its total would leave amounts out.
    if (t.ParesSinBase > 0) {
        Factura.Error = QStringLiteral("Error: ") + NombreFactura(Factura) +
                        QStringLiteral(" tiene más de tres tipos de IVA distintos y no se puede registrar.");
        return false;
    }
    return true;
}

// Chooses the non-subject and exemption keys from the customer's Origen, the bases just written
// and whether the run is automatic. A header without Origen gets only an empty CausaBaseNoSujeta.
void TfFACTFAC3::AsignarClavesFiscalesFactura(TFacturaPreparada& Factura, const QString& Opciones)
{
    TCamposFactura& f = Factura.Campos;
    const QString origen = Campo(f, "Origen").toString();
    const bool automatica = Opciones.contains(QLatin1String("FacturacionAutomatica"));
    int sinIVA = 0, primeraBase = 0;
    bool todoCero = true;
    // Going from 3 down to 1 leaves the lowest matching number in each variable. Bases 100, 0, 50
    // with IVA 21, 0, 0 give sinIVA = 3 and primeraBase = 1; 0 means none.
    for (int n = 3; n >= 1; --n) {
        const TImporte base = TImporte::DeVariant(f.value(ClavesBases()[n - 1].Base));
        const TImporte iva = TImporte::DeVariant(f.value(ClavesBases()[n - 1].ImporteIVA));
        if (!base.EsCero() && iva.EsCero())
            sinIVA = n;
        if (!base.EsCero())
            primeraBase = n;
        todoCero = todoCero && base.EsCero() && iva.EsCero();
    }
    const bool basesCero = primeraBase == 0;
    const auto poner = [&f](const char* campo, const QVariant& v) { PonerCampo(f, campo, v); };
    // Cleared first because the automatic case below tests whether it is still empty.
    poner("CausaBaseNoSujeta", QString());
    if (origen == QLatin1String("Nacional")) {
        if (todoCero) {
            poner("CausaBaseNoSujeta", ClavesFiscales::NoSujetaOT);
            poner("NBaseNoSujeta", 1);
        }
        if (Campo(f, "ClaveTipoFactura").toString() != ClavesFiscales::TipoFacturaR2 && !automatica && sinIVA) {
            poner("CausaBaseNoSujeta", ClavesFiscales::NoSujetaOT);
            poner("NBaseNoSujeta", sinIVA);
        }
    } else if (origen == QLatin1String("Intracomunitario") && basesCero) {
        poner("CausaBaseNoSujeta", ClavesFiscales::NoSujetaRL);
        poner("NBaseNoSujeta", 1);
    }
    // An automatic run skips the non-subject key for a base without IVA, so the cause is still
    // empty and the exemption is considered instead.
    if (automatica && origen == QLatin1String("Nacional") && Campo(f, "CausaBaseNoSujeta").toString().isEmpty()) {
        // Starts invalid, which sorts before any real date, so the first dated note replaces it.
        // With no dated note it stays invalid and no exemption is set.
        QDate ultima;
        for (int n : Factura.Albaranes)
            if (const auto& a = m_lecturas->albaranes[n])
                ultima = std::max(ultima, Nota(*a, kFecha).toDate());
        if (ultima.isValid() && ultima >= InicioExencionE1() && sinIVA)
            poner("CausaExencion", ClavesFiscales::ExencionE1);
    } else if (origen == QLatin1String("Intracomunitario") && sinIVA) {
        // The non-subject key for this origin needs all bases at zero and this one needs a base
        // without IVA, so an invoice never gets both here.
        poner("CausaExencion", ClavesFiscales::ExencionE5);
    } else if (origen == QLatin1String("Extracomunitario") && sinIVA) {
        poner("CausaExencion", ClavesFiscales::ExencionE2);
    }
    if (origen == QLatin1String("Plaza-Exenta") || origen == QLatin1String("Intracomunitario SP") ||
        origen == QLatin1String("Extracomunitario SP")) {
        // With all bases at zero this step leaves NBaseNoSujeta untouched.
        if (primeraBase)
            poner("NBaseNoSujeta", primeraBase);
        // Only the two " SP" origins get a cause; "Plaza-Exenta" keeps the empty one set above.
        if (origen.endsWith(QLatin1String(" SP")))
            poner("CausaBaseNoSujeta", ClavesFiscales::NoSujetaRL);
    }
}
