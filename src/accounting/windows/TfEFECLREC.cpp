/*
 * Prints receipts for the bills of one exercise that match the ranges, situations and options
 * chosen in the window. Listar creates a temporary table, has GenerarRecibos gather the receipts,
 * writes them to the table and prints from it. GenerarRecibos queries COBRO by exercise and bill
 * number, passes the rows through CobroFilterRecord and has Recibo turn the accepted ones into
 * print records. Bills are read on the connection of the bills module, while the print table lives
 * in the general database. The name cache and the set of payment methods without receipts are
 * refilled on each run, before the filter uses them.
 */
#include "accounting/windows/TfEFECLREC.h"

#include "accounting/module/TMDContabilidad.h"
#include "accounting/module/TMDEfectos.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/FechaEnLetras.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFormLayout>
#include <QListWidget>

#include <algorithm>

namespace
{
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
// Serves both as the entry offered in the issue date box and as the text DatosCorrectos and
// Seleccion compare with, so the three stay in step.
const QString kFechaFactura = QStringLiteral("Fecha Factura");
const QString kTodas = QStringLiteral("Todas");

// The table is declared from this list and the receipts are written by it. Recibo fills its
// records under these same names, so a rename has to be made in both places.
constexpr TColumnaTablaListado kColumnasRecibo[] = {
    {"NumeroEfecto", "ftInteger", 0},       {"NumeroOrden", "ftSmallint", 0},     {"Ejercicio", "ftSmallint", 0},
    {"LugarLibramiento", "ftString", 60},   {"Importe", "ftFloat", 0},            {"FechaLibramiento", "ftString", 50},
    {"FechaVencimiento", "ftString", 50},   {"NombreBanco", "ftString", 40},      {"ImporteLetras", "ftMemo", 10},
    {"NombreEntidad", "ftString", 40},      {"NombreSucursal", "ftString", 40},   {"PoblacionSucursal", "ftString", 40},
    {"CodigoEntidad", "ftString", 4},       {"CodigoSucursal", "ftString", 4},    {"DigitosControl", "ftString", 2},
    {"NumeroCuenta", "ftString", 10},       {"CodigoIBAN", "ftString", 40},       {"CodigoSWIFT", "ftString", 12},
    {"CodigoCuenta", "ftString", 10},       {"NombreCliente", "ftString", 40},    {"RazonSocial", "ftString", 100},
    {"Direccion", "ftString", 40},          {"CodigoPostal", "ftString", 20},     {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},          {"Membrete", "ftMemo", 10},           {"CodigoFPago", "ftSmallint", 0},
    {"AbreviaturaMoneda", "ftString", 5},   {"CodigoMoneda", "ftSmallint", 0},    {"Cambio", "ftFloat", 0},
    {"NumeroRemesa", "ftSmallint", 0},      {"FechaRemesa", "ftDateTime", 0},     {"EfectosAgrupados", "ftMemo", 10},
    {"ListaEfectosAgrupados", "ftMemo", 10}, {"DiaLibramiento", "ftInteger", 0},  {"MesLibramiento", "ftInteger", 0},
    {"AnoLibramiento", "ftInteger", 0}};

// The bill columns a receipt reads, in the order of the query.
const char* const kColumnasCobro[] = {
    "Ejercicio",      "NumeroEfecto", "NumeroOrden",   "FechaVencimiento", "CodigoCuenta", "CodigoBanco",
    "EjercicioRemesa", "NumeroRemesa", "Situacion",    "FechaFactura",     "FechaRemesa",  "Importe",
    "CodigoFPago",    "CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoMoneda",
    "Cambio",         "CodigoIBAN",   "CodigoSWIFT",   "Referencia"};

// A null or missing column reads as 0. A bill with no remittance therefore counts as remittance 0
// of exercise 0 and passes the default ranges, which start at 0.
int EnteroEfecto(const QVariantMap& m, const char* c) { return m.value(QLatin1String(c)).toInt(); }
QString TextoEfecto(const QVariantMap& m, const char* c) { return TextoValorRecortado(m.value(QLatin1String(c))); }
QDateTime FechaEfecto(const QVariantMap& m, const char* c) { return SqlDateTimeArgument(m.value(QLatin1String(c))); }
int EnteroDe(const TEdit* e) { return int(TextoANumero(e->Text().trimmed())); }
// Any time typed is dropped, so range limits stand at the start of their day.
QDateTime FechaDe(const TEdit* e) { return InicioDia(TextoAFechaHora(e->Text()).date()); }
// Both ends belong to the range; a range typed backwards holds nothing.
bool Entre(int v, int desde, int hasta) { return desde <= v && v <= hasta; }
} // namespace

// Except for the first entry, these texts are compared as they are with the Situacion column, so
// changing a spelling here stops the bills in that situation from being selected.
const QStringList& TfEFECLREC::ListaSituaciones()
{
    static const QStringList lista{kTodas,
                                   QStringLiteral("Pendiente Aceptar"),
                                   QStringLiteral("No Remesable"),
                                   QStringLiteral("Remesable"),
                                   QStringLiteral("Negociado"),
                                   QStringLiteral("Contabilizado"),
                                   QStringLiteral("Fuera Riesgo"),
                                   QStringLiteral("Impagado"),
                                   QStringLiteral("Impagado Inactivo")};
    return lista;
}

QString TfEFECLREC::DeclaracionRecibos()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kColumnasRecibo, 2, "NumeroEfecto;NumeroOrden");
}

TfEFECLREC::TfEFECLREC(QWidget* parent, TMDEfectos* Efectos)
    : TfListadoSeleccion(parent, QStringLiteral("fEFECLREC"), Titulo())
    , m_efectos(Efectos ? Efectos : MDEfectos())
{
    // The module given comes first, then the shared one; failing both, a private one is made on
    // the session's database and freed with the window. With no session either, m_efectos stays
    // null: no formats are loaded and Listar ends at once.
    if (!m_efectos && SesionDatos() && SesionDatos()->Database) {
        m_efectosPropio = std::make_unique<TMDEfectos>(SesionDatos()->Database);
        m_efectos = m_efectosPropio.get();
    }
    CrearFormatoImpreso();
    const QDate hoy = Reloj::Hoy();
    // The exercise proposed is the one the accounting module finds for today. If it finds none
    // (0), or there is no module, the calendar year is used; without a module its limits are 1
    // January and 31 December.
    TMDContabilidad* conta = MDContabilidad();
    const int actual = conta ? conta->GetEjercicio(InicioDia(hoy)) : 0;
    const int ejercicio = actual ? actual : hoy.year();
    const QDate primerDia = conta ? conta->GetFechaInicioEjercicio(ejercicio) : QDate(ejercicio, 1, 1);
    const QDate ultimoDia = conta ? conta->GetFechaFinEjercicio(ejercicio) : QDate(ejercicio, 12, 31);
    const QString inicio = primerDia.toString(kFormatoFecha);
    const QString fin = ultimoDia.toString(kFormatoFecha);
    // The exercise's bills fall due after its last day too (an invoice of December at 30 days):
    // the due range reaches every bill of the exercise.
    QDate primerVencimiento = primerDia, ultimoVencimiento = ultimoDia;
    QDate primero, ultimo;
    // The range can only widen: for an exercise ending on 31/12/2024 with a bill due on
    // 30/01/2025, the last due date becomes 30/01/2025, while bills that all fall due within the
    // exercise leave its own limits.
    if (m_efectos && m_efectos->VencimientosEjercicio(ejercicio, primero, ultimo)) {
        primerVencimiento = std::min(primerVencimiento, primero);
        ultimoVencimiento = std::max(ultimoVencimiento, ultimo);
    }
    const TCamposRango rango = Rango();
    rango(ElEjercicio, "ElEjercicio", QStringLiteral("Ejercicio"), QString::number(ejercicio), 4);
    rango(DesdeEfecto, "DesdeEfecto", QStringLiteral("Desde Nº Efecto"), QStringLiteral("0"), 9);
    rango(HastaEfecto, "HastaEfecto", QStringLiteral("Hasta Nº Efecto"), QStringLiteral("999999999"), 9);
    rango(DesdeOrden, "DesdeOrden", QStringLiteral("Desde Nº Orden"), QStringLiteral("0"), 4);
    rango(HastaOrden, "HastaOrden", QStringLiteral("Hasta Nº Orden"), QStringLiteral("9999"), 4);
    // Accounts are compared as texts, so the range runs from the empty text, which sorts before
    // any account, to a row of "z", which sorts after any made of digits.
    rango(DesdeCuenta, "DesdeCuenta", QStringLiteral("Desde Cuenta"), QString(), 10);
    rango(HastaCuenta, "HastaCuenta", QStringLiteral("Hasta Cuenta"), QStringLiteral("zzzzzzzzzz"), 10);
    rango(DesdeFechaFactura, "DesdeFechaFactura", QStringLiteral("Desde F.Factura"), inicio, 10);
    rango(HastaFechaFactura, "HastaFechaFactura", QStringLiteral("Hasta F.Factura"), fin, 10);
    rango(DesdeVencimiento, "DesdeVencimiento", QStringLiteral("Desde Vencimiento"),
          primerVencimiento.toString(kFormatoFecha), 10);
    rango(HastaVencimiento, "HastaVencimiento", QStringLiteral("Hasta Vencimiento"),
          ultimoVencimiento.toString(kFormatoFecha), 10);
    rango(DesdeFPago, "DesdeFPago", QStringLiteral("Desde F.Pago"), QStringLiteral("0"), 4);
    rango(HastaFPago, "HastaFPago", QStringLiteral("Hasta F.Pago"), QStringLiteral("9999"), 4);
    rango(DesdeMoneda, "DesdeMoneda", QStringLiteral("Desde Moneda"), QStringLiteral("0"), 4);
    rango(HastaMoneda, "HastaMoneda", QStringLiteral("Hasta Moneda"), QStringLiteral("9999"), 4);
    rango(DesdeEjercicioRemesa, "DesdeEjercicioRemesa", QStringLiteral("Desde Ej.Remesa"), QStringLiteral("0"), 4);
    rango(HastaEjercicioRemesa, "HastaEjercicioRemesa", QStringLiteral("Hasta Ej.Remesa"), QStringLiteral("9999"), 4);
    rango(DesdeNumeroRemesa, "DesdeNumeroRemesa", QStringLiteral("Desde Remesa"), QStringLiteral("0"), 4);
    rango(HastaNumeroRemesa, "HastaNumeroRemesa", QStringLiteral("Hasta Remesa"), QStringLiteral("9999"), 4);
    Situaciones = new QListWidget(this);
    Situaciones->setObjectName(QStringLiteral("Situaciones"));
    Situaciones->setSelectionMode(QAbstractItemView::MultiSelection);
    Situaciones->addItems(ListaSituaciones());
    // The entry is looked up by its text, so it must remain in ListaSituaciones: a text not found
    // would give no item to select.
    Situaciones->item(ListaSituaciones().indexOf(QStringLiteral("Remesable")))->setSelected(true);
    Campos()->addRow(QStringLiteral("Situación"), Situaciones);
    rango(LugarLibramiento, "LugarLibramiento", QStringLiteral("Lugar Libramiento"), QString(), 60);
    // The drop-down style lets the user type a date or pick the single entry, which takes the
    // invoice date of each bill. It starts with today's date.
    FechaLibramiento = new TComboBox(this);
    FechaLibramiento->SetName(QStringLiteral("FechaLibramiento"));
    FechaLibramiento->SetStyle(csDropDown);
    FechaLibramiento->SetItems({kFechaFactura});
    FechaLibramiento->SetText(hoy.toString(kFormatoFecha));
    Campos()->addRow(QStringLiteral("Fecha"), FechaLibramiento);
    Opcion(ExcluirEfectosAgrupados, "ExcluirEfectosAgrupados", QStringLiteral("Excluir los Efectos Agrupados"), true);
    if (m_efectos)
        CargarFormatos(&m_efectos->Conexion(), QStringLiteral("Recibo"));
    Completar(true);
}

TfEFECLREC::~TfEFECLREC() = default;

// Checks stop at the first wrong field. The fields tested below are ones Seleccion converts to
// numbers and dates, so this has to pass before the selection is read.
bool TfEFECLREC::DatosCorrectos()
{
    // A missing format is told and the other checks still run.
    const bool formato = FormatoImpresoElegido(EditFormatoImpreso, m_codigos);
    // The fixed entry is a choice and not a date, so it is let through before the date check.
    if (FechaLibramiento->Text() != kFechaFactura &&
        !EsFechaValida(FechaLibramiento->Text(), QStringLiteral("Fecha Libramiento")))
        return false;
    const std::pair<TEdit*, const char*> enteros[] = {
        {DesdeEfecto, "Desde Efecto"}, {HastaEfecto, "Hasta Efecto"}, {DesdeOrden, "Desde Orden"},
        {HastaOrden, "Hasta Orden"},   {DesdeFPago, "Desde FPago"},   {HastaFPago, "Hasta FPago"},
        {DesdeMoneda, "Desde Moneda"}, {HastaMoneda, "Hasta Moneda"}};
    for (const auto& [edit, titulo] : enteros)
        if (!EsEnteroValido(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    const std::pair<TEdit*, const char*> fechas[] = {{DesdeFechaFactura, "Desde Fecha Factura"},
                                                     {HastaFechaFactura, "Hasta Fecha Factura"},
                                                     {DesdeVencimiento, "Desde Vencimiento"},
                                                     {HastaVencimiento, "Hasta Vencimiento"}};
    for (const auto& [edit, titulo] : fechas)
        if (!EsFechaValida(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    const std::pair<TEdit*, const char*> remesas[] = {{DesdeEjercicioRemesa, "Desde Ejercicio Remesa"},
                                                      {HastaEjercicioRemesa, "Hasta Ejercicio Remesa"},
                                                      {DesdeNumeroRemesa, "Desde Numero Remesa"},
                                                      {HastaNumeroRemesa, "Hasta Numero Remesa"}};
    for (const auto& [edit, titulo] : remesas)
        if (!EsEnteroValido(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    // Only here does a missing format refuse the listing, once the other fields have been found
    // correct.
    return formato;
}

// Takes a copy of the window's values. The walk over the bills lets events through, so a field
// edited meanwhile does not change the filter halfway.
TfEFECLREC::TSeleccion TfEFECLREC::Seleccion() const
{
    TSeleccion s;
    s.Ejercicio = EnteroDe(ElEjercicio);
    s.DesdeEfecto = EnteroDe(DesdeEfecto);
    s.HastaEfecto = EnteroDe(HastaEfecto);
    s.DesdeOrden = EnteroDe(DesdeOrden);
    s.HastaOrden = EnteroDe(HastaOrden);
    s.DesdeCuenta = DesdeCuenta->Text();
    s.HastaCuenta = HastaCuenta->Text();
    s.DesdeFechaFactura = FechaDe(DesdeFechaFactura);
    s.HastaFechaFactura = FechaDe(HastaFechaFactura);
    s.DesdeVencimiento = FechaDe(DesdeVencimiento);
    s.HastaVencimiento = FechaDe(HastaVencimiento);
    s.DesdeFPago = EnteroDe(DesdeFPago);
    s.HastaFPago = EnteroDe(HastaFPago);
    s.DesdeMoneda = EnteroDe(DesdeMoneda);
    s.HastaMoneda = EnteroDe(HastaMoneda);
    s.DesdeEjercicioRemesa = EnteroDe(DesdeEjercicioRemesa);
    s.HastaEjercicioRemesa = EnteroDe(HastaEjercicioRemesa);
    s.DesdeNumeroRemesa = EnteroDe(DesdeNumeroRemesa);
    s.HastaNumeroRemesa = EnteroDe(HastaNumeroRemesa);
    for (const QListWidgetItem* i : Situaciones->selectedItems())
        s.Situaciones << i->text();
    // "Todas" wins over whatever else is selected with it. With nothing selected at all, the list
    // is empty and this stays false, so no bill passes the filter.
    s.Todas = s.Situaciones.contains(kTodas);
    s.ExcluirAgrupados = ExcluirEfectosAgrupados->Checked();
    s.FechaDeFactura = FechaLibramiento->Text() == kFechaFactura;
    // The date stays invalid when the invoice date was chosen; Recibo looks at FechaDeFactura
    // first and does not use it then.
    if (!s.FechaDeFactura)
        s.Libramiento = TextoAFechaHora(FechaLibramiento->Text()).date();
    s.Lugar = LugarLibramiento->Text();
    return s;
}

// Results of an earlier run are cleared before any early return, so ResultadoImpresion stays at -1
// whenever the run ends before printing.
void TfEFECLREC::Listar()
{
    m_recibos.clear();
    m_tabla.clear();
    ResultadoImpresion = -1;
    if (!m_efectos || !fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Declared at this level so that it lives until ImprimirListado has returned, since the table
    // it creates is what the print reads.
    TTablasListado tablas(ConservarTemporales);
    m_tabla = tablas.Crear(general, Name(), QStringLiteral("Temporal"), DeclaracionRecibos());
    if (m_tabla.isEmpty())
        return;
    GenerarRecibos(Seleccion());
    QString error;
    if (!GrabarTablaListado(general, m_tabla, ColumnasListaTabla(kColumnasRecibo), m_recibos, error)) {
        MensajeAviso(error);
        return;
    }
    ResultadoImpresion = static_cast<int>(ImprimirListado(ImpresoraIncondicional, m_tabla));
}

// Exercise and bill number are already limited by the query, so the rest is tested here, with the
// plain comparisons before the grouping lookup. GenerarRecibos must have filled m_sinRecibos
// beforehand.
bool TfEFECLREC::CobroFilterRecord(const TSeleccion& S, const QVariantMap& E)
{
    if (!Entre(EnteroEfecto(E, "NumeroOrden"), S.DesdeOrden, S.HastaOrden))
        return false;
    // Accounts compare as texts by character code.
    const QString cuenta = TextoEfecto(E, "CodigoCuenta");
    // A longer text sorts after its own beginning: with HastaCuenta "430" the account "4300000012"
    // is left out, while "4309999999" lets it in.
    if (QString::compare(cuenta, S.DesdeCuenta, Qt::CaseSensitive) < 0 ||
        QString::compare(cuenta, S.HastaCuenta, Qt::CaseSensitive) > 0)
        return false;
    if (!Entre(EnteroEfecto(E, "CodigoFPago"), S.DesdeFPago, S.HastaFPago) ||
        !Entre(EnteroEfecto(E, "CodigoMoneda"), S.DesdeMoneda, S.HastaMoneda))
        return false;
    const QDateTime factura = FechaEfecto(E, "FechaFactura"), vencimiento = FechaEfecto(E, "FechaVencimiento");
    if (factura < S.DesdeFechaFactura || factura > S.HastaFechaFactura || vencimiento < S.DesdeVencimiento ||
        vencimiento > S.HastaVencimiento)
        return false;
    // Raising the lower remittance number to 1 leaves out the bills not yet in a remittance, as
    // their empty number reads as 0.
    if (!Entre(EnteroEfecto(E, "EjercicioRemesa"), S.DesdeEjercicioRemesa, S.HastaEjercicioRemesa) ||
        !Entre(EnteroEfecto(E, "NumeroRemesa"), S.DesdeNumeroRemesa, S.HastaNumeroRemesa))
        return false;
    const QString referencia = TextoEfecto(E, "Referencia");
    // A bill's reference can name the grouping bill that gathers it. Such a bill is skipped
    // because the receipt of the grouping lists it; the empty test comes first to save the lookup
    // for bills without a reference.
    if (S.ExcluirAgrupados && !referencia.isEmpty() && m_efectos->EsEfectoAgrupacion(QStringLiteral("Cobro"), referencia))
        return false;
    if (!S.Todas && !S.Situaciones.contains(TextoEfecto(E, "Situacion")))
        return false;
    // Last, bills whose payment method is marked as not issuing receipts are dropped, even when
    // their situation and ranges match.
    return !m_sinRecibos.contains(EnteroEfecto(E, "CodigoFPago"));
}

// Gathers the receipts in the order of the query: exercise, bill number, order number. That order
// and the filter decide what m_recibos holds when Listar writes the table.
void TfEFECLREC::GenerarRecibos(const TSeleccion& S)
{
    TSqlConnection& c = m_efectos->Conexion();
    // Cleared at the start of each run so that names and payment methods changed since the last
    // listing are read again.
    m_nombres.clear();
    m_sinRecibos.clear();
    // Methods are excluded by the exact value "NO"; one with another value, or none, still gives
    // receipts.
    for (const auto& f : c.Execute(QStringLiteral("SELECT Codigo FROM FPAGO WHERE EmitirRecibos = ?"), {QStringLiteral("NO")}).rows)
        m_sinRecibos.insert(f.value(0).toInt());
    QStringList columnas;
    for (const char* n : kColumnasCobro)
        columnas << QLatin1String(n);
    const TSqlResult r = c.Execute(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM COBRO WHERE Ejercicio = ? AND NumeroEfecto >= ? AND "
                                                      "NumeroEfecto <= ? ORDER BY Ejercicio, NumeroEfecto, NumeroOrden"),
                                   {S.Ejercicio, S.DesdeEfecto, S.HastaEfecto});
    if (!r.ok) {
        MensajeAviso(r.error);
        return;
    }
    // Reset just before the walk, or an Esc pressed earlier would stop it at the first bill.
    EscapePulsado = false;
    for (const auto& fila : r.rows) {
        if (AntesDeCadaEfecto)
            AntesDeCadaEfecto();
        // Without this the key press would wait in the queue until the loop ended and Esc could
        // not stop it.
        QApplication::processEvents(QEventLoop::AllEvents);
        // Esc stops the walk; what was gathered is printed.
        if (EscapePulsado)
            break;
        // The query was built from the same list of columns, so position i of the row belongs to
        // name i, and the filter and Recibo can then read by name.
        QVariantMap efecto;
        for (int i = 0; i < columnas.size(); ++i)
            efecto.insert(columnas[i], fila.value(i));
        if (CobroFilterRecord(S, efecto))
            m_recibos << Recibo(S, efecto);
    }
}

// Looks a row up once per run and answers from the cache afterwards, as many bills share a bank or
// branch. The result has exactly Columnas texts, blank when there is no row, so callers can index
// it without checking; blank answers are cached too.
QStringList TfEFECLREC::Nombres(const QString& Sql, const QVariantList& Valores, int Columnas)
{
    // The key joins the query and its values with a control character between them, so "12","3"
    // and "1","23" do not meet in one key.
    QString clave = Sql;
    for (const QVariant& v : Valores)
        clave += QChar(0x1f) + v.toString();
    const auto it = m_nombres.constFind(clave);
    if (it != m_nombres.constEnd())
        return *it;
    const TSqlResult r = m_efectos->Conexion().Execute(Sql, Valores);
    QStringList nombres(Columnas);
    if (r.ok && !r.rows.isEmpty())
        for (int i = 0; i < Columnas; ++i)
            nombres[i] = TextoValorRecortado(r.rows[0].value(i));
    m_nombres.insert(clave, nombres);
    return nombres;
}

// Builds one print record from a bill: copied columns first, then dates and amount in words, names
// from other tables, the holder, and the grouped bills where there are any.
QVariantMap TfEFECLREC::Recibo(const TSeleccion& S, const QVariantMap& E)
{
    QVariantMap r;
    for (const char* n : {"Ejercicio", "NumeroEfecto", "NumeroOrden", "Importe", "CodigoEntidad", "CodigoSucursal",
                          "DigitosControl", "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT", "CodigoCuenta", "CodigoFPago",
                          "CodigoMoneda", "Cambio", "NumeroRemesa", "FechaRemesa"})
        r.insert(QLatin1String(n), E.value(QLatin1String(n)));
    // Inserting again under the same name replaces the raw value with its trimmed text; numbers
    // and the remittance date keep the value they were read with.
    for (const char* n : {"CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoIBAN",
                          "CodigoSWIFT", "CodigoCuenta"})
        r.insert(QLatin1String(n), TextoEfecto(E, n));
    r.insert(QStringLiteral("LugarLibramiento"), S.Lugar);
    const QDate libramiento = S.FechaDeFactura ? FechaEfecto(E, "FechaFactura").date() : S.Libramiento;
    const QDate vencimiento = FechaEfecto(E, "FechaVencimiento").date();
    r.insert(QStringLiteral("FechaLibramiento"), libramiento.isValid() ? FechaEnLetras(libramiento) : QString());
    // An invalid date gives 0 for day, month and year, next to the empty text set above.
    r.insert(QStringLiteral("DiaLibramiento"), libramiento.day());
    r.insert(QStringLiteral("MesLibramiento"), libramiento.month());
    r.insert(QStringLiteral("AnoLibramiento"), libramiento.year());
    r.insert(QStringLiteral("FechaVencimiento"), vencimiento.isValid() ? FechaEnLetras(vencimiento) : QString());
    r.insert(QStringLiteral("NombreBanco"),
             Nombres(QStringLiteral("SELECT Nombre FROM BANCO WHERE Codigo = ?"), {E.value(QStringLiteral("CodigoBanco"))}, 1)[0]);
    const double importe = NumeroValor(E.value(QStringLiteral("Importe")));
    const int moneda = EnteroEfecto(E, "CodigoMoneda");
    // Without the general data module the amount is still written in words, but with no currency
    // name.
    r.insert(QStringLiteral("ImporteLetras"),
             ModuloDatos ? ModuloDatos->ImporteEnLetrasConMoneda(importe, moneda) : ImporteEnLetras(QString(), importe));
    // Both codes are needed, as a branch code is only meaningful within its entity; the three
    // results come back in the order of the selected columns.
    const QStringList entidad = Nombres(QStringLiteral("SELECT NombreEntidad, NombreSucursal, Poblacion FROM ENTIDAD "
                                                       "WHERE CodigoEntidad = ? AND CodigoSucursal = ?"),
                                        {TextoEfecto(E, "CodigoEntidad"), TextoEfecto(E, "CodigoSucursal")}, 3);
    r.insert(QStringLiteral("NombreEntidad"), entidad[0]);
    r.insert(QStringLiteral("NombreSucursal"), entidad[1]);
    r.insert(QStringLiteral("PoblacionSucursal"), entidad[2]);
    r.insert(QStringLiteral("AbreviaturaMoneda"), m_efectos->AbreviaturaMonedaEfecto(moneda));
    const TMDEfectos::TClaveEfecto clave{EnteroEfecto(E, "Ejercicio"), EnteroEfecto(E, "NumeroEfecto"), EnteroEfecto(E, "NumeroOrden")};
    // The holder as the print table keeps it (each value cut to its width), then the block.
    const QStringList titular = m_efectos->DireccionPagoDocumento(clave.Referencia());
    const char* campos[] = {"NombreCliente", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia"};
    // These repeat the widths of the same columns in kColumnasRecibo and must change with them, or
    // the address block and the separate fields would be cut differently.
    const int anchos[] = {40, 100, 40, 20, 40, 40};
    QStringList cortados;
    for (int i = 0; i < 6; ++i) {
        cortados << titular.value(i).left(anchos[i]);
        r.insert(QLatin1String(campos[i]), cortados.last());
    }
    const QString separador = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF")) : QString();
    // Postal code and town share a line, so the six values make five lines. The separator comes
    // from the general parameters and is empty without the data module.
    r.insert(QStringLiteral("Membrete"),
             MembreteLineas({cortados[0], cortados[1], cortados[2], cortados[3] + QLatin1Char(' ') + cortados[4], cortados[5]},
                            separador));
    // The test uses the bill's own key and not its Referencia column: it asks whether this bill is
    // a grouping, where the filter asks whether it belongs to one.
    if (m_efectos->EsEfectoAgrupacion(QStringLiteral("Cobro"), clave.Referencia()))
        EfectosAgrupados(clave.Referencia(), r);
    return r;
}

// Finds the bills whose Referencia is the key of the grouping and adds them to the receipt as
// text. The parameter Recibo is the record being filled and hides the method of that name.
void TfEFECLREC::EfectosAgrupados(const QString& Referencia, QVariantMap& Recibo)
{
    const TSqlResult r = m_efectos->Conexion().Execute(
        QStringLiteral("SELECT Ejercicio, NumeroEfecto, NumeroOrden, FechaFactura, Importe FROM COBRO WHERE Referencia = ? "
                       "ORDER BY Ejercicio, NumeroEfecto, NumeroOrden"),
        {Referencia});
    // The template comes from the program's numeric formats, with a fixed one when that entry is
    // empty.
    const QString plantilla = TModuloDatos::PlantillasNumericas[3].isEmpty() ? QStringLiteral("#,##0.00")
                                                                             : TModuloDatos::PlantillasNumericas[3];
    QString enLinea, lista;
    for (const auto& f : r.rows) {
        const QDateTime factura = SqlDateTimeArgument(f.value(3));
        // Bill 2024, 15, 1 invoiced on 05/03/2024 gives "2024/15/1 (F.Fra.05/03/2024 Importe: ",
        // its amount and "), ". A missing invoice date leaves its place empty, and the last item
        // keeps its comma and blank.
        const QString item = QString::number(f.value(0).toInt()) + QLatin1Char('/') + QString::number(f.value(1).toInt()) +
                             QLatin1Char('/') + QString::number(f.value(2).toInt()) + QStringLiteral(" (F.Fra.") +
                             (factura.isValid() ? factura.toString(kFormatoFecha) : QString()) +
                             QStringLiteral(" Importe: ") + FieldText::FormatFloat(plantilla, NumeroValor(f.value(4))) +
                             QStringLiteral("), ");
        // The same items are kept in two forms, run on in a single line and with a line break
        // after each, under separate columns of the print table.
        enLinea += item;
        lista += item + kCRLF;
    }
    Recibo.insert(QStringLiteral("EfectosAgrupados"), enLinea);
    Recibo.insert(QStringLiteral("ListaEfectosAgrupados"), lista);
}
