// The data of a delivery-note listing run: the selection, one header row per note with its
// look-ups and totals, and the printable rows of its lines. Each note is read once with its
// look-ups joined and once for its lines with their article and order; the rows are built in
// memory (merged lots, reference and blank rows) and then written to the engine's tables.

#include "sales/deliverynotes/TfFACTLALB.h"
#include "platform/base/SaltoLinea.h"
#include "sales/deliverynotes/TfFACTLALBFilas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TotalesVenta.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QRegularExpression>

#include <set>

namespace
{

using filas_listado::TColumna;

// A run starts in Listar, which creates two temporary tables in the engine's database, fills them
// note by note and hands them to the printing routine. CargarCabeceras selects the notes and
// passes each joined record to CargarAlbaran, which collects header values in one map and gets the
// line rows as a list of maps. DatosCliente and DatosCentral overwrite or complete that header
// map, so their place in the sequence matters. m_impresoraRun, the two table names and
// EscapePulsado are shared state: Listar sets the printer before loading because the choice of
// form depends on it. The map keys are the column names declared in the two arrays below.
const TColumna kColumnasTablaCabecera[] = {
    {"NumeroAlbaran", "ftInteger", 0}, {"NumeroCopias", "ftSmallint", 0}, {"CodigoImpreso", "ftString", 20},
    {"FechaAlbaran", "ftDateTime", 0}, {"CodigoCliente", "ftInteger", 0}, {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100}, {"Direccion", "ftString", 100}, {"CodigoPostal", "ftString", 20},
    {"Poblacion", "ftString", 40}, {"Provincia", "ftString", 40}, {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10}, {"CIF", "ftString", 30}, {"PlazoEntrega", "ftString", 30},
    {"CodigoAgente", "ftSmallint", 0}, {"NombreAgente", "ftString", 40}, {"CodigoFPago", "ftSmallint", 0},
    {"DescripcionFPago", "ftString", 40}, {"CodigoMoneda", "ftSmallint", 0}, {"DescripcionMoneda", "ftString", 40},
    {"AbreviaturaMoneda", "ftString", 5}, {"Cambio", "ftFloat", 0}, {"CodigoTransporte", "ftSmallint", 0},
    {"NombreTransporte", "ftString", 40}, {"CodigoReexpedidor", "ftSmallint", 0},
    {"NombreReexpedidor", "ftString", 40}, {"Reexpedidor", "ftString", 40}, {"SuPedido", "ftString", 30},
    {"CodigoProveedor", "ftString", 20}, {"TipoEmbalaje", "ftString", 30}, {"MarcasEmbalaje", "ftString", 20},
    {"NumeroBultos", "ftFloat", 0}, {"PesoNeto", "ftFloat", 0}, {"PesoBruto", "ftFloat", 0},
    {"Volumen", "ftFloat", 0}, {"DtoPPago", "ftFloat", 0}, {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0}, {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0}, {"DtoEspecial", "ftFloat", 0}, {"ImporteDtoEspecial", "ftFloat", 0},
    {"ImporteEmbalaje", "ftFloat", 0}, {"TipoPortes", "ftString", 10}, {"ImportePortes", "ftFloat", 0},
    {"ImporteAnticipo", "ftFloat", 0}, {"Subtotal", "ftFloat", 0}, {"BaseImponible", "ftFloat", 0},
    {"Impuestos", "ftFloat", 0}, {"TotalAlbaran", "ftFloat", 0}, {"Observaciones", "ftMemo", 10},
    {"ObservacionesAlbaran", "ftMemo", 10}, {"Incoterms", "ftString", 40}, {"Seguros", "ftFloat", 0},
    {"Fletes", "ftFloat", 0}, {"ImporteBruto", "ftFloat", 0}, {"BaseImponible1", "ftFloat", 0},
    {"BaseImponible2", "ftFloat", 0}, {"BaseImponible3", "ftFloat", 0}, {"PorcentajeIVA1", "ftString", 10},
    {"PorcentajeIVA2", "ftString", 10}, {"PorcentajeIVA3", "ftString", 10}, {"ImporteIVA1", "ftFloat", 0},
    {"ImporteIVA2", "ftFloat", 0}, {"ImporteIVA3", "ftFloat", 0}, {"PorcentajeRgo1", "ftString", 10},
    {"PorcentajeRgo2", "ftString", 10}, {"PorcentajeRgo3", "ftString", 10}, {"ImporteRgo1", "ftFloat", 0},
    {"ImporteRgo2", "ftFloat", 0}, {"ImporteRgo3", "ftFloat", 0}, {"CodigoMercancia", "ftMemo", 10},
    {"PrimerNumeroRegistro", "ftInteger", 0}, {"RealizadoPor", "ftInteger", 0},
    {"NombreRealizadoPor", "ftString", 40}, {"FechaRealizacion", "ftDateTime", 0}, {"AprobadoPor", "ftInteger", 0},
    {"NombreAprobadoPor", "ftString", 40}, {"FechaAprobacion", "ftDateTime", 0}, {"TotalImpuestoEco", "ftFloat", 0},
    {"CodigoDireccionEnvio", "ftString", 10}, {"CodigoResponsableCuenta", "ftInteger", 0},
    {"NombreResponsableCuenta", "ftString", 40}, {"CodigoAduana", "ftString", 100},
    {"CodigoClienteCCompra", "ftInteger", 0}, {"NombreCCompra", "ftString", 40},
    {"RazonSocialCCompra", "ftString", 40}, {"DireccionCCompra", "ftString", 100},
    {"CodigoPostalCCompra", "ftString", 20}, {"PoblacionCCompra", "ftString", 40},
    {"ProvinciaCCompra", "ftString", 40}, {"PaisCCompra", "ftString", 40}, {"MembreteCCompra", "ftMemo", 10},
    {"CIFCCompra", "ftString", 30}, {"PorcentajeRetencionIRPF", "ftFloat", 0}, {"CodigoAgrupacion", "ftString", 2},
    {"UrlDuZU", "ftString", 255}};

// Linea is the print position counted while the rows are built, and LineaAlbaran keeps the line
// number of the note itself. A merged row holds one text line per lot, which is why NumeroLote is
// a memo and not a fixed-length string.
const TColumna kColumnasTablaLineas[] = {
    {"NumeroAlbaran", "ftInteger", 0}, {"Linea", "ftSmallint", 0}, {"LineaMemo", "ftSmallint", 0},
    {"CodigoArticulo", "ftString", 30}, {"DescripcionOriginal", "ftString", 40}, {"Descripcion", "ftMemo", 10},
    {"DescripcionAmpliada", "ftMemo", 10}, {"NumeroPlano", "ftString", 30}, {"Version", "ftString", 20},
    {"NumeroLote", "ftMemo", 10}, {"Cantidad", "ftFloat", 0}, {"Cantidad2", "ftFloat", 0},
    {"CantidadPdteEnviar", "ftFloat", 0}, {"Precio", "ftFloat", 0}, {"Dto1", "ftFloat", 0}, {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0}, {"Importe", "ftFloat", 0}, {"PrecioNeto", "ftFloat", 0}, {"LineaAlbaran", "ftSmallint", 0},
    {"SuPedido", "ftString", 100}, {"CodigoAlternativo", "ftString", 20}, {"CodigoAlternativo2", "ftString", 20},
    {"VersionAlternativa", "ftString", 20}, {"CodigoEAN", "ftString", 20}, {"NumeroRegistro", "ftInteger", 0},
    {"LineaRegistro", "ftSmallint", 0}, {"NumeroMovimiento", "ftInteger", 0}, {"NumeroBultos", "ftFloat", 0},
    {"CodigoCliente", "ftInteger", 0}, {"CambioLinea", "ftFloat", 0}, {"NumeroOrden", "ftInteger", 0},
    {"UbicacionLote", "ftString", 20}, {"NumeroRegistroWeb", "ftInteger", 0}, {"FechaCaducidad", "ftDateTime", 0}};

} // namespace

using namespace filas_listado;

QString TfFACTLALB::DeclaracionCabecera()
{
    return filas_listado::Declaracion("Tabla Temporal 1", kColumnasTablaCabecera, 1, "NumeroAlbaran");
}

QString TfFACTLALB::DeclaracionLineas()
{
    // The 3 matches the three leading columns that the field list names. Listar passes the same
    // field list to the printing call, so a change of key here has to be repeated there.
    return filas_listado::Declaracion("Tabla Temporal 2", kColumnasTablaLineas, 3, "NumeroAlbaran;Linea;LineaMemo");
}

QString TfFACTLALB::Membrete(const QStringList& Lineas, const QString& SeparadorCRLF)
{
    return MembreteLineas(Lineas, SeparadorCRLF);
}

// Zero gives an empty text, so an unused tax slot prints nothing instead of "0%". For example 21
// gives "21%" and 5.2 gives "5.2%".
QString TfFACTLALB::TextoPorcentaje(double Porcentaje)
{
    return EsCero(Porcentaje) ? QString() : QString::number(Porcentaje) + QLatin1Char('%');
}

// Adds a quantity to the lot's entry in a text of "lot: quantity" lines, or appends a new entry if
// there is none. With "L1: 5" and "L2: 3" stored, adding 2 to L1 gives "L1: 7" and leaves L2 as it
// was; adding 4 to L3 appends "L3: 4". The result ends with a line end, the same shape
// CargarLineas gives the first lot of a row, so calls can be chained.
QString TfFACTLALB::SumarLote(const QString& Lotes, const QString& Lote, double Cantidad)
{
    QStringList lineas = Lotes.split(kCRLF, Qt::SkipEmptyParts);
    const QString marca = Lote + QStringLiteral(": ");
    for (QString& l : lineas)
        if (l.contains(marca)) {
            // The old quantity is read back from the text after the first colon, so the running
            // total lives in the printed string and nowhere else. The "lot: quantity" format is
            // therefore data as well as layout.
            const double previa = TextoANumero(l.mid(l.indexOf(QLatin1Char(':')) + 1).trimmed());
            l = marca + QString::number(previa + Cantidad);
            return lineas.join(kCRLF) + kCRLF;
        }
    lineas << marca + QString::number(Cantidad);
    return lineas.join(kCRLF) + kCRLF;
}

// Prepares the printer choice, builds both temporary tables, loads them and prints.
// ResultadoImpresion starts at -1 and keeps that value on each early return, so a caller can tell
// a run that never reached printing from one that did.
void TfFACTLALB::Listar()
{
    // Set before loading because DatosCliente looks at the start of this name to choose between
    // the e-mail form and the paper form.
    m_impresoraRun = ListadoImpresora;
    m_listados.clear();
    ResultadoImpresion = -1;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), ListadoDirecto);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // This object stays in scope until the printing call has returned. Moving it into a smaller
    // block would end its life before the tables are read for printing.
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), DeclaracionCabecera());
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), DeclaracionLineas());
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    CargarCabeceras(general);
    // Escape is the one outcome of the load that stops the run here. A selection that names no
    // note comes back normally and goes on to printing with empty tables.
    if (EscapePulsado)
        return;
    ResultadoImpresion = static_cast<int>(ImprimirListado(
        m_impresoraRun, {m_cabecera, m_lineas, QStringLiteral("NumeroAlbaran;Linea;LineaMemo"), QStringLiteral("NumeroAlbaran")}));
}

// The print list (numbers only, each once) or the typed ranges, as bound values. Empty when the
// list names no delivery note: nothing is then selected.
QString TfFACTLALB::CondicionSeleccion(QVariantList& Valores)
{
    const QString lista = MemoAlbaranes->Text().trimmed();
    if (!lista.isEmpty()) {
        // The set drops repeated numbers and sorts them. A list with 12, 7, 12 and "abc" on
        // separate lines binds 7 and 12 and returns "A.NumeroAlbaran IN (?,?)"; the text line is
        // skipped because it does not read as an integer.
        std::set<int> numeros;
        for (const QString& linea : lista.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
            int n = 0;
            if (rutinas::LeerEntero(linea.trimmed(), n))
                numeros.insert(n);
        }
        QStringList marcas;
        for (int n : numeros) {
            Valores << n;
            marcas << QStringLiteral("?");
        }
        // An empty condition is the signal for CargarCabeceras to stop before it runs the query.
        // Without that check the SQL would end in a WHERE with nothing to test before the ORDER
        // BY.
        return marcas.isEmpty() ? QString() : QStringLiteral("A.NumeroAlbaran IN (%1)").arg(marcas.join(QLatin1Char(',')));
    }
    const TValores v = ValoresRango();
    Valores << v.DesdeAlbaran << v.HastaAlbaran << v.DesdeCliente << v.HastaCliente << v.DesdeFecha << v.HastaFecha;
    // Both ends of each range are included, and the three ranges must hold together.
    return QStringLiteral("A.NumeroAlbaran >= ? AND A.NumeroAlbaran <= ? AND A.CodigoCliente >= ? AND "
                          "A.CodigoCliente <= ? AND A.Fecha >= ? AND A.Fecha <= ?");
}

void TfFACTLALB::CargarCabeceras(TSqlConnection& General)
{
    QVariantList valores;
    const QString condicion = CondicionSeleccion(valores);
    // Cleared before the first possible return, because Listar tests the flag after this call and
    // would otherwise react to a key press left over from an earlier run.
    EscapePulsado = false;
    if (condicion.isEmpty())
        return;
    // The note with every name it prints, in one read.
    const TSqlResult r = m_facturacion->Conexion().Execute(
        QStringLiteral("SELECT A.*, C.Codigo AS X_Cliente, C.CIF AS X_CIF, C.CopiasAlbaran AS X_Copias, "
                       "C.CodigoProveedor AS X_CodigoProveedor, C.Instrucciones AS X_Instrucciones, C.Idioma AS X_Idioma, "
                       "AG.Nombre AS X_NombreAgente, F.Descripcion AS X_DescripcionFPago, "
                       "M.Descripcion AS X_DescripcionMoneda, M.Abreviatura AS X_AbreviaturaMoneda, "
                       "T.Nombre AS X_NombreTransporte, R.Nombre AS X_NombreReexpedidor, "
                       "RC.Nombre AS X_NombreResponsableCuenta "
                       "FROM ALBARAN A LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                       "LEFT JOIN AGENTE AG ON AG.Codigo = A.CodigoAgente LEFT JOIN FPAGO F ON F.Codigo = A.CodigoFPago "
                       "LEFT JOIN MONEDA M ON M.Codigo = A.CodigoMoneda "
                       "LEFT JOIN TRANSPRT T ON T.Codigo = A.CodigoTransporte "
                       "LEFT JOIN TRANSPRT R ON R.Codigo = A.CodigoReexpedidor "
                       "LEFT JOIN RESPCTA RC ON RC.Codigo = A.CodigoResponsableCuenta WHERE ") +
            condicion + QStringLiteral(" ORDER BY A.NumeroAlbaran"),
        valores);
    if (!r.ok) {
        MensajeAviso(r.error);
        return;
    }
    const bool facturados = ListarAlbaranesFacturados->Checked();
    const bool noFacturados = ListarAlbaranesNoFacturados->Checked();
    for (int i = 0; i < r.rows.size(); ++i) {
        // Pending events are handled before each note, so a key press can set EscapePulsado while
        // the loop is running. Notes loaded up to then stay in m_listados.
        QApplication::processEvents(QEventLoop::AllEvents);
        if (EscapePulsado)
            return;
        const QVariantMap a = Fila(r, i);
        const int numero = Entero(a, "NumeroAlbaran");
        // With both boxes ticked there is nothing to filter, which saves one invoice check per
        // note. With only one ticked, notes of the other kind are skipped. With neither ticked
        // each note is skipped, whatever its state.
        if (!(facturados && noFacturados)) {
            const bool facturado = m_facturacion->EsAlbaranFacturado(numero, 0);
            if ((facturado && !facturados) || (!facturado && !noFacturados))
                continue;
        }
        // A failed write ends the whole load, not just this note. The number is added to
        // m_listados only after the header and its lines have been written.
        if (!CargarAlbaran(a, General))
            return;
        m_listados << numero;
    }
}

// Builds the header map in layers: the note's own fields first, then the customer's overrides,
// then names, amounts and the figures found while reading the lines. Returns false as soon as one
// row cannot be inserted.
bool TfFACTLALB::CargarAlbaran(const QVariantMap& a, TSqlConnection& General)
{
    const int numero = Entero(a, "NumeroAlbaran");
    QVariantMap c;
    c[QStringLiteral("NumeroAlbaran")] = numero;
    // Direct lookups in the map use upper-case keys, as here and in the X_ names below, while the
    // helper functions are given the names in mixed case.
    c[QStringLiteral("FechaAlbaran")] = a.value(QStringLiteral("FECHA"));
    c[QStringLiteral("CodigoCliente")] = Entero(a, "CodigoCliente");
    for (const char* n : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
                          "CodigoDireccionEnvio", "PlazoEntrega", "SuPedido", "TipoEmbalaje", "MarcasEmbalaje",
                          "TipoPortes", "Incoterms", "Reexpedidor", "CodigoAgrupacion", "Observaciones"})
        c[QLatin1String(n)] = Texto(a, n);
    const QString separador = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF")) : QString();
    c[QStringLiteral("Membrete")] =
        Membrete(LineasDireccion(a),
                 separador);
    c[QStringLiteral("CIF")] = Texto(a, "CIF");
    // Text that does not read as an integer counts as one copy. If the box holds the kPorCliente
    // text, DatosCliente replaces this value with the customer's own number of copies, so it has
    // to run afterwards.
    int copias = 1;
    if (!rutinas::LeerEntero(NumeroCopias->Text(), copias))
        copias = 1;
    c[QStringLiteral("NumeroCopias")] = copias;
    QString valorado;
    // The general parameter is only the starting value; DatosCliente may replace it with the
    // customer's own setting before the lines are built.
    QString lineasAlternativas = m_facturacion->ParametroTexto(QStringLiteral("LineasAlternativas"));
    bool detallarRuta = false;
    // X_Cliente is the customer's code from the join, so null means the customer record was not
    // found. The customer and purchasing-central fields then stay unset and the general settings
    // apply.
    if (!Nulo(a, "X_Cliente"))
        DatosCliente(a, c, valorado, lineasAlternativas, detallarRuta);
    // Still empty if the listing does not depend on the customer, if the customer has no such
    // setting or if there is no customer record. The tick box then decides.
    if (valorado.isEmpty())
        valorado = ListarAlbaranesValorados->Checked() ? QStringLiteral("SI") : QStringLiteral("NO");
    // Both conditions are needed: a customer marked "NO" hides the prices in a valued listing, but
    // a customer marked "SI" cannot bring them into a listing requested without them.
    const bool esValorado = ListarAlbaranesValorados->Checked() && valorado == QLatin1String("SI");

    for (const char* n : {"CodigoAgente", "CodigoFPago", "CodigoMoneda", "CodigoTransporte", "CodigoReexpedidor",
                          "CodigoResponsableCuenta"})
        c[QLatin1String(n)] = Entero(a, n);
    for (const char* n : {"NombreAgente", "DescripcionFPago", "DescripcionMoneda", "AbreviaturaMoneda",
                          "NombreTransporte", "NombreReexpedidor", "NombreResponsableCuenta"})
        c[QLatin1String(n)] = a.value(QStringLiteral("X_") + QString::fromLatin1(n).toUpper()).toString();
    for (const char* n : {"Cambio", "NumeroBultos", "PesoNeto", "PesoBruto", "Volumen"})
        c[QLatin1String(n)] = Numero(a, n);
    // Takes one keyed entry out of the same free text that is copied whole into Observaciones
    // above.
    c[QStringLiteral("ObservacionesAlbaran")] = ValorClave(QStringLiteral("Observaciones de Albarán"), Texto(a, "Observaciones"));

    if (ModuloDatos) {
        static const QStringList kResponsabilidad{"RealizadoPor",       "FechaRealizacion",  "AprobadoPor",
                                                  "FechaAprobacion",    "NombreRealizadoPor", "NombreAprobadoPor"};
        // The values come back by position, in the order of the names in kResponsabilidad, and are
        // stored under those same names. Reordering the list is harmless because the request is
        // built from it; the loop also stops at the shorter of the two lengths. Empty values are
        // not stored.
        const QVariantList v = ModuloDatos->MirarRegistroResponsabilidad(
            QStringLiteral("ALBARAN"), QString::number(numero) + QLatin1Char('|'), kResponsabilidad.join(QLatin1Char(';')));
        for (int i = 0; i < kResponsabilidad.size() && i < v.size(); ++i)
            if (v[i].isValid() && !v[i].isNull() && !v[i].toString().isEmpty())
                c[kResponsabilidad[i]] = v[i];
    }
    // In an unvalued listing the discounts, charges and totals are not put into the map at all, so
    // they are absent rather than zero.
    if (esValorado) {
        for (const char* n : {"DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "ImporteEmbalaje",
                              "ImportePortes", "ImporteAnticipo", "Seguros", "Fletes", "PorcentajeRetencionIRPF"})
            c[QLatin1String(n)] = Numero(a, n);
        Totales(a, c);
    }
    c[QStringLiteral("UrlDuZU")] = UrlDuZU(numero);

    QStringList mercancias;
    int primerRegistro = 0;
    double eco = 0;
    // The lines are read before the header is inserted because the call also fills three header
    // values: the merchandise codes, the order number of the first line and the sum of the eco-tax
    // lines.
    const QList<QVariantMap> lineas =
        CargarLineas(a, esValorado, lineasAlternativas, detallarRuta, mercancias, primerRegistro, eco);
    // The first line's order and the eco-tax lines come from the lines already read.
    c[QStringLiteral("PrimerNumeroRegistro")] = primerRegistro;
    // The sum is gathered in each run, but it reaches the header only if the installation has this
    // parameter set to "SI".
    if (m_facturacion->ParametroTexto(QStringLiteral("TieneImpuestoEcologico")) == QLatin1String("SI"))
        c[QStringLiteral("TotalImpuestoEco")] = eco;
    if (!mercancias.isEmpty())
        c[QStringLiteral("CodigoMercancia")] = mercancias.join(kCRLF);
    if (!Insertar(General, m_cabecera, c))
        return false;
    // The header goes in first and its line rows follow in print order.
    for (const QVariantMap& l : lineas)
        if (!Insertar(General, m_lineas, l))
            return false;
    return true;
}

// Applies what the customer record says about the note. Most settings are keyed entries inside the
// customer's instructions text, and an empty entry generally leaves the caller's value alone. The
// three reference parameters carry the results that CargarAlbaran needs later for prices and
// lines.
void TfFACTLALB::DatosCliente(const QVariantMap& a, QVariantMap& c, QString& valorado, QString& lineasAlternativas,
                              bool& detallarRuta)
{
    const QString instrucciones = Texto(a, "X_Instrucciones");
    auto clave = [&](const char* n) { return ValorClave(QLatin1String(n), instrucciones); };
    if (NumeroCopias->Text() == kPorCliente)
        c[QStringLiteral("NumeroCopias")] = Entero(a, "X_Copias");
    c[QStringLiteral("CodigoProveedor")] = Texto(a, "X_CodigoProveedor");
    // The tax number written on the note wins; the one in the customer record only fills a gap.
    if (Texto(a, "CIF").isEmpty())
        c[QStringLiteral("CIF")] = Texto(a, "X_CIF");
    if (ListarAlbaranesValoradosDependiendoCliente->Checked())
        valorado = clave("AlbaranesValorados");
    c[QStringLiteral("CodigoImpreso")] =
        m_impresoraRun.startsWith(QLatin1String("PDF")) ? clave("ImpresoAlbaranEMail") : clave("ImpresoAlbaran");
    const QString lineas = clave("LineasAlternativas");
    // "Por Defecto" is an explicit way of choosing the general parameter, so it is treated like an
    // empty setting.
    if (!lineas.isEmpty() && lineas != QLatin1String("Por Defecto"))
        lineasAlternativas = lineas;
    if (!clave("DetallarRutaEnAlbaran").isEmpty())
        detallarRuta = clave("DetallarRutaEnAlbaran") == QLatin1String("SI");
    if (!clave("CodigoAduana").isEmpty())
        c[QStringLiteral("CodigoAduana")] = clave("CodigoAduana");
    bool formatoAduana = false;
    // For a customs listing this overwrites the ordinary form chosen above. The form is looked for
    // in three places, in this order: the customer's instructions, those of the purchasing
    // central's main customer and finally the first customs form on file. formatoAduana records
    // that one has been found.
    if (ListadoAduana && !clave("FormatoImpresoAduana").isEmpty()) {
        c[QStringLiteral("CodigoImpreso")] = clave("FormatoImpresoAduana");
        formatoAduana = true;
    }
    // Must come after the customer's customs code and form have been stored, because DatosCentral
    // only fills those two if they are still open.
    DatosCentral(Entero(a, "CodigoCliente"), c, formatoAduana);
    if (ListadoAduana && !formatoAduana) {
        const TSqlResult r = m_facturacion->Conexion().Execute(
            QStringLiteral("SELECT Codigo FROM IMPRESO WHERE TipoDocumento = ? ORDER BY Codigo"),
            {QStringLiteral("Albaran Aduana")});
        // If no form of this type is on file the code is blanked, so the ordinary delivery-note
        // form set earlier does not remain on a customs listing.
        c[QStringLiteral("CodigoImpreso")] = r.rows.isEmpty() ? QString() : r.rows[0][0].toString();
    }
}

// The main customer of the customer's purchasing central: customs data and its address.
void TfFACTLALB::DatosCentral(int Cliente, QVariantMap& c, bool& formatoAduana)
{
    // The inner joins need the whole chain from membership to central to main customer; if a link
    // is missing no row comes back and the header is left untouched. A customer that belongs to
    // several centrals gets the one with the lowest code.
    const TSqlResult r = m_facturacion->Conexion().Execute(
        QStringLiteral("SELECT P.* FROM LCENTRAL L INNER JOIN CENTRAL E ON L.Codigo = E.Codigo "
                       "INNER JOIN CLIENTE P ON P.Codigo = E.CodigoClientePrincipal WHERE L.CodigoCliente = ? "
                       "ORDER BY L.Codigo"),
        {Cliente});
    if (!r.ok || r.rows.isEmpty())
        return;
    const QVariantMap p = Fila(r, 0);
    const QString instrucciones = Texto(p, "Instrucciones");
    if (c.value(QStringLiteral("CodigoAduana")).toString().isEmpty())
        c[QStringLiteral("CodigoAduana")] = ValorClave(QStringLiteral("CodigoAduana"), instrucciones);
    const QString formato = ValorClave(QStringLiteral("FormatoImpresoAduana"), instrucciones);
    // Setting the flag by reference tells DatosCliente that its last fallback is no longer needed.
    if (ListadoAduana && !formatoAduana && !formato.isEmpty()) {
        c[QStringLiteral("CodigoImpreso")] = formato;
        formatoAduana = true;
    }
    c[QStringLiteral("CodigoClienteCCompra")] = Entero(p, "Codigo");
    for (const char* n : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "CIF"})
        c[QLatin1String(n) + QStringLiteral("CCompra")] = Texto(p, n);
    const QString separador = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF")) : QString();
    c[QStringLiteral("MembreteCCompra")] =
        Membrete(LineasDireccion(p),
                 separador);
}

// Fills the total columns from the engine's own calculation for the note. If that calculation
// reports failure, none of these columns is set.
void TfFACTLALB::Totales(const QVariantMap& a, QVariantMap& c)
{
    std::array<double, 24> t{};
    if (!m_facturacion->CalculaTotalesAlbaran(Entero(a, "NumeroAlbaran"), QStringLiteral("Todo"), t, false))
        return;
    // The engine returns a plain array whose positions are named by kNombresTotalesAlbaran.
    // Searching by name keeps this code independent of the order; a name that is not in the table
    // yields 0.
    auto total = [&](const char* nombre) {
        for (int i = 0; i < 24; ++i)
            if (QLatin1String(kNombresTotalesAlbaran[i]).compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
                return t[i];
        return 0.0;
    };
    for (const char* n : {"ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion",
                          "Subtotal", "BaseImponible", "Impuestos", "TotalAlbaran", "BaseImponible1", "BaseImponible2",
                          "BaseImponible3", "ImporteIVA1", "ImporteIVA2", "ImporteIVA3", "ImporteRgo1", "ImporteRgo2",
                          "ImporteRgo3"})
        c[QLatin1String(n)] = total(n);
    c[QStringLiteral("ImporteBruto")] = total("Subtotal");
    for (const char* n : {"PorcentajeIVA1", "PorcentajeIVA2", "PorcentajeIVA3", "PorcentajeRgo1", "PorcentajeRgo2",
                          "PorcentajeRgo3"})
        c[QLatin1String(n)] = TextoPorcentaje(total(n));
}

// The road-transport document's link, else "null".
QString TfFACTLALB::UrlDuZU(int NumeroAlbaran)
{
    TSqlConnection& db = m_facturacion->Conexion();
    // If the note has several transport documents, the one with the lowest number is used.
    const TSqlResult d = db.Execute(QStringLiteral("SELECT NumeroDocumento FROM LDECA WHERE TipoDocumentoAux = ? "
                                                   "AND NumeroDocumentoAux = ? ORDER BY NumeroDocumento"),
                                    {QStringLiteral("Albaran"), QString::number(NumeroAlbaran)});
    if (!d.ok || d.rows.isEmpty())
        return QStringLiteral("null");
    const TSqlResult u = db.Execute(QStringLiteral("SELECT Ubicacion FROM DOCUTRON WHERE NombreTabla = ? AND Nombre = ? "
                                                   "AND ClaveTabla = ?"),
                                    {QStringLiteral("DUZU"), QStringLiteral("pdfURL"), d.rows[0][0].toString()});
    // A document that has no stored link gives an empty string, which differs from the text "null"
    // returned when the note has no document.
    return u.ok && !u.rows.isEmpty() ? u.rows[0][0].toString() : QString();
}

// Joins the description parts in the order given by the configuration, one per line. The parameter
// is a list separated by plus signs, and names other than the two handled here add nothing.
QString TfFACTLALB::Descripcion(const QVariantMap& l) const
{
    QString cfg = m_facturacion->ParametroTexto(QStringLiteral("CfgDescripcionAlbaran"));
    if (cfg.isEmpty())
        cfg = QStringLiteral("Descripcion+DescripcionAmpliada");
    const QStringList elementos = cfg.split(QLatin1Char('+'));
    QString ampliada = Texto(l, "DescripcionAmpliada");
    // The short description stands in for a missing extended one only if the configuration does
    // not already print it. With just "DescripcionAmpliada" configured and no extended text,
    // "Tornillo M8" is printed as the extended part; with the default configuration it is not
    // repeated.
    if (ampliada.isEmpty())
        ampliada = elementos.contains(QStringLiteral("Descripcion")) ? QString() : Texto(l, "Descripcion");
    QString d;
    for (const QString& e : elementos) {
        if (e == QLatin1String("Descripcion"))
            d += Texto(l, "Descripcion") + kCRLF;
        else if (e == QLatin1String("DescripcionAmpliada"))
            d += ampliada + kCRLF;
    }
    return QuitarCRLFFinal(d);
}

// Builds the reference text printed above a group of lines. With "SuPedido+NumeroRegistro", a
// customer reference A-17 and order 52 it gives "Su Pedido: A-17 N.Reg: 52". Elements it does not
// know add no text, so "NO" gives an empty result and CargarLineas can read "SinLineaSeparadora"
// from the same setting.
QString TfFACTLALB::TextoLineaAlternativa(const QVariantMap& a, const QVariantMap& l, const QString& cfg) const
{
    const bool pedido = !Nulo(l, "X_Pedido");
    QString t;
    bool suPedido = false;
    for (const QString& e : cfg.split(QLatin1Char('+'))) {
        // An empty element ends the reading, so anything after a double plus sign is ignored, and
        // an empty configuration gives an empty text.
        if (e.isEmpty())
            break;
        if (e == QLatin1String("SuPedido")) {
            // The reference on the order comes first; the one on the note is used if there is no
            // order or its reference is blank.
            QString v = pedido ? Texto(l, "X_SuPedido") : QString();
            if (v.isEmpty())
                v = Texto(a, "SuPedido");
            if (!v.isEmpty()) {
                t += QStringLiteral(" Su Pedido: ") + v;
                suPedido = true;
            }
        } else if (e == QLatin1String("FechaPedido") && suPedido && pedido) {
            t += QStringLiteral(" del ") + l.value(QStringLiteral("X_FECHAPEDIDO")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        } else if (e == QLatin1String("NumeroRegistroWeb") && pedido && Entero(l, "X_Web") > 0) {
            t += QStringLiteral(" Cesta Web ") + QString::number(Entero(l, "X_Web"));
        } else if (e == QLatin1String("NumeroRegistro") && Entero(l, "NumeroRegistro") != 0) {
            t += QStringLiteral(" N.Reg: ") + QString::number(Entero(l, "NumeroRegistro"));
        }
    }
    t = t.trimmed();
    // Each part starts with a blank, and the references themselves may contain several. The loop
    // repeats because one pass only halves a longer run: four blanks become two, then one.
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t;
}

// The printable rows of one note: article rows (lots of equal lines merged when asked),
// order-reference rows with their blank separators, and route components.
QList<QVariantMap> TfFACTLALB::CargarLineas(const QVariantMap& a, bool valorado, const QString& lineasAlternativas,
                                            bool detallarRuta, QStringList& mercancias, int& primerRegistro,
                                            double& impuestoEco)
{
    const int numero = Entero(a, "NumeroAlbaran");
    const int cliente = Entero(a, "CodigoCliente");
    // The order is joined only for a non-zero register number, so X_Pedido is null for a line
    // without an order. Likewise a null X_Articulo marks a line whose code is not in the article
    // table. Both are tested further down.
    const TSqlResult r = m_facturacion->Conexion().Execute(
        QStringLiteral("SELECT L.*, P.NumeroRegistro AS X_Pedido, P.SuPedido AS X_SuPedido, "
                       "P.NumeroRegistroWeb AS X_Web, P.Fecha AS X_FechaPedido, AR.Codigo AS X_Articulo, "
                       "AR.ControlNumerosSerie AS X_Serie, AR.CodigoMercancia AS X_Mercancia, "
                       "AR.CodigoAlternativo AS X_Alternativo "
                       "FROM LALBARAN L LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro AND L.NumeroRegistro <> 0 "
                       "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo "
                       "WHERE L.NumeroAlbaran = ? ORDER BY L.Linea"),
        {numero});
    QList<QVariantMap> filas;
    if (!r.ok)
        return filas;
    const bool agrupar = AgruparArticulosConDistintoLote->Checked();
    const QString idioma = Texto(a, "X_Idioma");
    QList<int> articulos; // the article rows, where equal lines merge
    int contador = 1;
    // A starting value that no reference text can equal, since those begin with one of the fixed
    // labels or are empty. The first line is therefore treated as a change of reference.
    QString anterior = QStringLiteral("PrimerPedido");
    // A set, so each merchandise code is listed once and in sorted order however many lines share
    // it.
    std::set<QString> codigosMercancia;
    // Each call takes the next print position, so rows must be created in the order in which they
    // will be printed. A row that is created but not added to the list would leave a gap.
    auto filaClave = [&] {
        return QVariantMap{{QStringLiteral("NumeroAlbaran"), numero},
                           {QStringLiteral("Linea"), contador++},
                           {QStringLiteral("LineaMemo"), 0}};
    };
    for (int i = 0; i < r.rows.size(); ++i) {
        const QVariantMap l = Fila(r, i);
        if (i == 0)
            primerRegistro = Entero(l, "NumeroRegistro");
        // Added up before the merging below, which can skip the rest of the loop. These lines are
        // not taken out of the listing; they also go on to produce or join a row.
        if (Entero(l, "Linea") >= 9000)
            impuestoEco += Numero(l, "Importe");
        const QString articulo = Texto(l, "CodigoArticulo");
        const QString lote = Texto(l, "NumeroLote");
        const double cantidad = Numero(l, "Cantidad");
        const bool serie = Texto(l, "X_Serie") == QLatin1String("SI");
        const QString suPedido = Nulo(l, "X_Pedido") ? QString() : Texto(l, "X_SuPedido");
        if (!articulo.isEmpty() && agrupar) {
            bool unida = false;
            // Compares the line with the article rows already built, through their indexes in
            // filas, so equal lines merge even if others stand between them. Customer reference,
            // article, original description and version must match. The raw text in
            // DescripcionOriginal is used because Descripcion has already been formatted.
            for (int k : articulos) {
                QVariantMap& f = filas[k];
                if (f.value(QStringLiteral("SuPedido")).toString() != suPedido ||
                    f.value(QStringLiteral("CodigoArticulo")).toString() != articulo ||
                    f.value(QStringLiteral("DescripcionOriginal")).toString() != Texto(l, "Descripcion") ||
                    f.value(QStringLiteral("Version")).toString() != Texto(l, "Version"))
                    continue;
                // Price counts only if it is going to be printed; the small tolerance absorbs
                // floating-point noise. In an unvalued listing lines with different prices can
                // share a row.
                if (valorado && qAbs(f.value(QStringLiteral("Precio")).toDouble() - Numero(l, "Precio")) > 0.00001)
                    continue;
                // Only the quantities, packages, amount and lots accumulate. Two lines of 5 units
                // at 2.00 without discount become Cantidad 10 and Importe 20, while the line
                // number, order and other fields stay those of the first line.
                for (const char* n : {"Cantidad", "Cantidad2", "NumeroBultos"})
                    f[QLatin1String(n)] = f.value(QLatin1String(n)).toDouble() + Numero(l, n);
                if (valorado)
                    f[QStringLiteral("Importe")] = f.value(QStringLiteral("Importe")).toDouble() + Numero(l, "Importe");
                if (!lote.isEmpty()) {
                    const QString lotes = f.value(QStringLiteral("NumeroLote")).toString();
                    // Serial numbers are listed one after another, as in "S1, S2", because each
                    // needs no quantity. Ordinary lots keep a quantity per lot through SumarLote.
                    f[QStringLiteral("NumeroLote")] = serie ? lotes + QStringLiteral(", ") + lote : SumarLote(lotes, lote, cantidad);
                }
                unida = true;
                break;
            }
            // A merged line adds no reference row and leaves anterior alone, so the next line is
            // compared with the last line that produced a row of its own.
            if (unida)
                continue;
        }
        const QString referencia = TextoLineaAlternativa(a, l, lineasAlternativas);
        // Lines with references A, A and B give: reference A, two article rows, a blank row,
        // reference B and one article row, numbered 1 to 6. A change to an empty reference still
        // adds the blank row but no text row.
        if (lineasAlternativas != QLatin1String("NO") && referencia != anterior) {
            if (i > 0 && !lineasAlternativas.contains(QLatin1String("SinLineaSeparadora")))
                filas << filaClave();
            if (!referencia.isEmpty()) {
                QVariantMap f = filaClave();
                // The reference is translated only if the customer has a language; comparison with
                // the previous line uses the untranslated text.
                f[QStringLiteral("Descripcion")] =
                    ModuloDatos && !idioma.isEmpty()
                        ? ModuloDatos->GetMsgIdiomaRecursivo(referencia, {}, QStringLiteral("BuscarEnBD"), idioma)
                        : referencia;
                filas << f;
            }
        }
        QVariantMap f = filaClave();
        f[QStringLiteral("CodigoArticulo")] = articulo;
        f[QStringLiteral("Descripcion")] = Descripcion(l);
        f[QStringLiteral("DescripcionAmpliada")] = Texto(l, "DescripcionAmpliada");
        f[QStringLiteral("DescripcionOriginal")] = Texto(l, "Descripcion");
        if (agrupar && !lote.isEmpty()) {
            // Starts the text that later merges extend. The quantity and line end are needed even
            // for a single lot, since SumarLote reads them back when the next equal line arrives.
            f[QStringLiteral("NumeroLote")] = serie ? lote : lote + QStringLiteral(": ") + QString::number(cantidad) + kCRLF;
        } else {
            f[QStringLiteral("NumeroLote")] = lote;
            // The location is looked up only when merging is off, as a merged row may stand for
            // several lots kept in different places.
            if (!lote.isEmpty() && m_almacen) {
                int movimiento = 0;
                f[QStringLiteral("UbicacionLote")] = m_almacen->UbicacionLote(articulo, lote, movimiento);
            }
        }
        f[QStringLiteral("Version")] = Texto(l, "Version");
        if (!lote.isEmpty() && m_almacen) {
            // Only the part of the lot before a colon is used for the lookup. The date is stored
            // at midnight because the column holds date and time, and it stays unset if there is
            // no valid expiry date.
            const QDate caducidad = m_almacen->FechaCaducidadLote(articulo, lote.section(QLatin1Char(':'), 0, 0));
            if (caducidad.isValid())
                f[QStringLiteral("FechaCaducidad")] = QDateTime(caducidad, QTime(0, 0));
        }
        if (!Nulo(l, "X_Articulo")) {
            if (m_almacen) {
                const QVariantList e = m_almacen
                                           ->MirarEspecificacionCliente(cliente, articulo,
                                                                        QStringLiteral("NumeroPlano;CodigoAlternativo;"
                                                                                       "CodigoEAN;VersionAlternativa"))
                                           .toList();
                // Must list the fields in the same order as the request above, because the answer
                // is matched by position. A missing or shorter answer simply sets fewer fields.
                const char* campos[] = {"NumeroPlano", "CodigoAlternativo", "CodigoEAN", "VersionAlternativa"};
                for (int k = 0; k < 4 && k < e.size(); ++k)
                    if (e[k].isValid() && !e[k].isNull())
                        f[QLatin1String(campos[k])] = e[k].toString();
            }
            const QString mercancia = Texto(l, "X_Mercancia");
            // Lines merged earlier never reach this point, but they have the same article as the
            // row they joined, so their code is already in the set.
            if (!mercancia.isEmpty())
                codigosMercancia.insert(mercancia);
            // The customer's own code for the article has priority over the general alternative
            // code. CodigoAlternativo2 goes one step further and falls back to the article code,
            // so it has a value even if no alternative exists.
            if (f.value(QStringLiteral("CodigoAlternativo")).toString().isEmpty())
                f[QStringLiteral("CodigoAlternativo")] = Texto(l, "X_Alternativo");
            const QString alternativo = f.value(QStringLiteral("CodigoAlternativo")).toString();
            f[QStringLiteral("CodigoAlternativo2")] = alternativo.isEmpty() ? articulo : alternativo;
        }
        if (f.value(QStringLiteral("VersionAlternativa")).toString().isEmpty())
            f[QStringLiteral("VersionAlternativa")] = Texto(l, "Version");
        f[QStringLiteral("Cantidad")] = cantidad;
        f[QStringLiteral("Cantidad2")] = Numero(l, "Cantidad2");
        if (Entero(l, "NumeroRegistro") != 0 && m_almacen)
            f[QStringLiteral("CantidadPdteEnviar")] =
                m_almacen->CantidadPteEnviarPedido(Entero(l, "NumeroRegistro"), Entero(l, "LineaRegistro"));
        f[QStringLiteral("CambioLinea")] = Numero(a, "Cambio");
        if (valorado) {
            for (const char* n : {"Precio", "Dto1", "Dto2", "Dto3", "Importe"})
                f[QLatin1String(n)] = Numero(l, n);
            // The net price is worked out from the line amount, so it includes whatever discounts
            // that amount reflects: 10 units for 90 give 9. A zero quantity leaves it unset and
            // avoids the division.
            if (!EsCero(cantidad))
                f[QStringLiteral("PrecioNeto")] = Numero(l, "Importe") / cantidad;
        }
        f[QStringLiteral("LineaAlbaran")] = Entero(l, "Linea");
        if (!Nulo(l, "X_Pedido")) {
            // Stored only for lines with an order. The merge test above reads this field back, and
            // an unset value compares equal to the empty reference of a line without an order.
            f[QStringLiteral("SuPedido")] = suPedido;
            f[QStringLiteral("NumeroRegistroWeb")] = Entero(l, "X_Web");
        }
        for (const char* n : {"NumeroRegistro", "LineaRegistro", "NumeroMovimiento"})
            f[QLatin1String(n)] = Entero(l, n);
        f[QStringLiteral("NumeroBultos")] = Numero(l, "NumeroBultos");
        f[QStringLiteral("CodigoCliente")] = cliente;
        // The size is taken before the row is appended, so it is the index the row is about to
        // get. Swapping these two lines would make the merge loop look at the wrong row.
        articulos << filas.size();
        filas << f;
        anterior = referencia;
        // Component rows follow their article row directly and take the next print positions. They
        // are not registered in articulos, so later lines can't merge into them.
        if (detallarRuta)
            for (const auto& [componente, cantidadComponente] : Componentes(l)) {
                QVariantMap fc = filaClave();
                fc[QStringLiteral("CodigoArticulo")] = componente;
                fc[QStringLiteral("Cantidad")] = cantidadComponente;
                const TSqlResult d = m_facturacion->Conexion().Execute(
                    QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {componente});
                if (d.ok && !d.rows.isEmpty())
                    fc[QStringLiteral("Descripcion")] = d.rows[0][0].toString();
                filas << fc;
            }
    }
    for (const QString& m : codigosMercancia)
        mercancias << m;
    return filas;
}

// The components of a line: of its work order ("OT:" in its extended text), else of the quote
// route behind its order line, else of the article's route for the line's version.
QList<QPair<QString, double>> TfFACTLALB::Componentes(const QVariantMap& l)
{
    TSqlConnection& db = m_facturacion->Conexion();
    // A failed query gives the same empty list as one without rows. For the quote route this means
    // that the search carries on with the article's own route.
    auto leer = [&](const QString& sql, const QVariantList& valores) {
        QList<QPair<QString, double>> lista;
        const TSqlResult r = db.Execute(sql, valores);
        if (r.ok)
            for (const auto& fila : r.rows)
                lista.append({fila.value(0).toString(), fila.value(1).toDouble()});
        return lista;
    };
    const QString ampliada = Texto(l, "DescripcionAmpliada");
    const int ot = ampliada.indexOf(QLatin1String("OT:"));
    // A work order mentioned in the text settles the matter: its components are returned even if
    // the list is empty, and the routes are not tried.
    if (ot >= 0) {
        int orden = 0;
        // Reads the number between the mark and the end of that text line, so "OT: 1234" followed
        // by a line of remarks gives 1234.
        rutinas::LeerEntero(ampliada.mid(ot + 3).section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0).trimmed(), orden);
        return leer(QStringLiteral("SELECT CodigoArticulo, Cantidad FROM UDADCOM WHERE NumeroOrden = ?"), {orden});
    }
    QList<QPair<QString, double>> lista = leer(
        QStringLiteral("SELECT C.CodigoComponente, C.Cantidad FROM LALBARAN A "
                       "INNER JOIN LPEDIDO P ON A.NumeroRegistro = P.NumeroRegistro AND A.LineaRegistro = P.Linea "
                       "INNER JOIN LOFERTA O ON P.NumeroOferta = O.NumeroOferta AND P.LineaOferta = O.Linea "
                       "INNER JOIN RUTAAUX R ON R.NumeroDocumento = CAST(O.NumeroOferta AS VARCHAR(8)) || '/' || "
                       "CAST(O.Linea AS VARCHAR(8)) "
                       "INNER JOIN COMPOAUX C ON C.NumeroDocumento = R.NumeroDocumento AND C.CodigoArticulo = "
                       "R.CodigoArticulo AND (C.CodigoRuta = R.CodigoRuta OR (C.CodigoRuta IS NULL AND R.CodigoRuta IS "
                       "NULL)) WHERE A.NumeroAlbaran = ? AND A.Linea = ? AND R.Version = ?"),
        {Entero(l, "NumeroAlbaran"), Entero(l, "Linea"), Texto(l, "Version")});
    if (!lista.isEmpty() || !m_almacen)
        return lista;
    // The standard components are stored by route and not by version, so the line's version has to
    // be converted first. This needs the warehouse module, which is why its absence ends the
    // search above.
    const QString ruta = m_almacen->VersionARuta(Texto(l, "CodigoArticulo"), Texto(l, "Version"));
    return leer(QStringLiteral("SELECT CodigoComponente, Cantidad FROM COMPONEN WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                {Texto(l, "CodigoArticulo"), ruta});
}
