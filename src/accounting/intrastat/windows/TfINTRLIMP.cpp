/*
 * Prints the Intrastat forms of one period, for dispatches or arrivals. The chosen form decides
 * both the print formats on offer and the flow whose items are read. Listar drives the work:
 * Llenar reads the items from the session's database into one header row and a list of lines held
 * in memory, and these are then written to two temporary tables in the general database, from
 * which the listing is printed. The column lists, the keys of the rows built in Llenar and the key
 * texts in Listar must use the same names.
 */
#include "accounting/intrastat/windows/TfINTRLIMP.h"

#include "accounting/intrastat/TDeclaracionIntrastat.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/FechaEnLetras.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "stock/TablasListado.h"

#include <QFormLayout>

namespace
{
// Header table: column name, field type and size, with 0 for numeric fields. The first five
// columns form the period key, and Llenar supplies a value for each column under exactly these
// names. TipoTransaccion holds one character, which is why the header stores only the first letter
// of the flow.
constexpr TColumnaTablaListado kColumnasCabecera[] = {
    {"TipoTransaccion", "ftString", 1},       {"Ejercicio", "ftSmallint", 0},
    {"Mes", "ftSmallint", 0},                 {"NumeroPeriodo", "ftString", 1},
    {"Caracter", "ftString", 1},              {"FechaLugarEmision", "ftString", 75},
    {"CIFEmpresa", "ftString", 30},           {"NombreEmpresa", "ftString", 40},
    {"DireccionEmpresa", "ftString", 100},    {"PoblacionEmpresa", "ftString", 40},
    {"ProvinciaEmpresa", "ftString", 40},     {"CIFTercero", "ftString", 30},
    {"NombreTercero", "ftString", 40},        {"DireccionTercero", "ftString", 100},
    {"PoblacionTercero", "ftString", 40},     {"ProvinciaTercero", "ftString", 40},
    {"CodigoOfIntrastat", "ftString", 8},     {"NombreOfIntrastat", "ftString", 40},
    {"DireccionOfIntrastat", "ftString", 100}, {"PoblacionOfIntrastat", "ftString", 40},
    {"ProvinciaOfIntrastat", "ftString", 40}, {"TotalPartidas", "ftSmallint", 0}};

// Lines table. It repeats the five period columns so that lines can be matched to their header,
// and adds Linea and LineaMemo to complete its own key of seven columns.
constexpr TColumnaTablaListado kColumnasLineas[] = {
    {"TipoTransaccion", "ftString", 1},      {"Ejercicio", "ftSmallint", 0},
    {"Mes", "ftSmallint", 0},                {"NumeroPeriodo", "ftString", 1},
    {"Caracter", "ftString", 1},             {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},          {"NumeroPartida", "ftSmallint", 0},
    {"CodigoEstado", "ftString", 3},         {"CodigoProvincia", "ftString", 2},
    {"CondicionesEntrega", "ftString", 5},   {"NaturalezaTransaccion", "ftString", 2},
    {"ModalidadTransporte", "ftString", 2},  {"PuertoAeropuerto", "ftString", 6},
    {"PaisOrigen", "ftString", 3},           {"CodigoMercancia", "ftString", 20},
    {"RegimenEstadistico", "ftString", 2},   {"MasaNeta", "ftFloat", 0},
    {"ImporteFacturado", "ftFloat", 0},      {"ValorEstadistico", "ftFloat", 0},
    {"Descripcion", "ftMemo", 10},           {"UnidadSuplementaria", "ftString", 15},
    {"NIFOperador", "ftString", 30}};

// The columns shared by both tables. Listar spells the same list out again in the two table
// declarations, so a change to the key has to be made in all three places.
const QString kClavePeriodo = QStringLiteral("TipoTransaccion;Ejercicio;Mes;NumeroPeriodo;Caracter");

// Keeps a missing figure apart from a real 0: no value becomes a null variant, while 0.0 stays a
// number.
QVariant Opcional(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}
} // namespace

// Runs parallel to the options of TipoImpreso, so both lists must keep the same order: index 1 is
// form S for dispatches here and there. The first three belong to dispatches and the rest to
// arrivals, a split that Llenar also relies on.
const QStringList& TfINTRLIMP::TiposDocumento()
{
    static const QStringList tipos{QStringLiteral("Intrastat N-Exp"), QStringLiteral("Intrastat S-Exp"),
                                   QStringLiteral("Intrastat O-Exp"), QStringLiteral("Intrastat N-Imp"),
                                   QStringLiteral("Intrastat S-Imp"), QStringLiteral("Intrastat O-Imp")};
    return tipos;
}

TfINTRLIMP::TfINTRLIMP(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fINTRLIMP"), QStringLiteral("Intrastat: Listado de Impresos de Partidas"))
{
    // The date is read once, so that the proposed year, month and place-and-date text agree even
    // if midnight passes while the window is being built.
    const QDate hoy = Reloj::Hoy();
    TipoImpreso = new TRadioGroup(this, QStringLiteral("Tipo Impreso"));
    TipoImpreso->setObjectName(QStringLiteral("TipoImpreso"));
    TipoImpreso->SetItems({QStringLiteral("Formulario N de Expedición"), QStringLiteral("Formulario S de Expedición"),
                           QStringLiteral("Formulario O de Expedición"), QStringLiteral("Formulario N de Importación"),
                           QStringLiteral("Formulario S de Importación"), QStringLiteral("Formulario O de Importación")});
    TipoImpreso->SetItemIndex(0);
    Campos()->addRow(TipoImpreso);
    CrearFormatoImpreso();
    const TCamposRango rango = Rango();
    rango(EditEjercicio, "EditEjercicio", QStringLiteral("Ejercicio"), QString::number(hoy.year()), 4);
    rango(EditMes, "EditMes", QStringLiteral("Mes"), QString::number(hoy.month()), 2);
    // Proposes 1, the same period number that the import from delivery notes and receipts writes
    // in its items.
    rango(NumeroPeriodo, "NumeroPeriodo", QStringLiteral("Número Periodo"), QStringLiteral("1"), 1);
    CaracterDeclaracion = new TComboBox(this);
    CaracterDeclaracion->SetName(QStringLiteral("CaracterDeclaracion"));
    CaracterDeclaracion->SetItems(TDeclaracionIntrastat::Caracteres());
    CaracterDeclaracion->SetItemIndex(0);
    Campos()->addRow(QStringLiteral("Carácter Declaración"), CaracterDeclaracion);
    rango(FechaLugarEmision, "FechaLugarEmision", QStringLiteral("Fecha y Lugar Emisión"), FechaEnLetras(hoy), 75);
    Opcion(ReagrupacionAutomaticaPartidas, "ReagrupacionAutomaticaPartidas",
           QStringLiteral("Reagrupación Automática de Partidas"), true);
    connect(TipoImpreso, &TRadioGroup::ItemIndexCambiado, this, [this] { FormularioNExpedicionClick(); });
    // The first option was selected before the signal was connected, so the formats for it are
    // loaded by this explicit call.
    FormularioNExpedicionClick();
    Completar(true);
}

// Reloads the formats for the selected form, whichever of the six it is. Without an open session a
// null connection is passed on, and an index outside the list gives an empty document type.
void TfINTRLIMP::FormularioNExpedicionClick(QObject*)
{
    TSqlConnection* conexion = SesionDatos() && SesionDatos()->Database ? &SesionDatos()->Database->Conexion() : nullptr;
    CargarFormatos(conexion, TiposDocumento().value(TipoImpreso->ItemIndex()));
}

// Rebuilds m_cabecera and m_lineas from the fields of the window. Both are emptied first, so an
// early return leaves no rows from a previous listing behind.
void TfINTRLIMP::Llenar()
{
    m_cabecera.clear();
    m_lineas.clear();
    if (!SesionDatos() || !SesionDatos()->Database)
        return;
    TPeriodoIntrastat p;
    // Indexes 0 to 2 are dispatches and 3 to 5 arrivals; index 4, form S for arrivals, gives
    // Importacion.
    p.TipoTransaccion = TipoImpreso->ItemIndex() < 3 ? QStringLiteral("Expedicion") : QStringLiteral("Importacion");
    // Text that isn't a number becomes 0 here, for the year as well as for the month, and goes
    // into the query as such.
    p.Ejercicio = EditEjercicio->Text().toInt();
    p.Mes = EditMes->Text().toInt();
    p.NumeroPeriodo = NumeroPeriodo->Text();
    p.Caracter = CaracterDeclaracion->Text();
    const QList<TPartidaIntrastat> partidas = TDeclaracionIntrastat(SesionDatos()->Database).Partidas(p);
    // A period without operations prints nothing when it has no item of that character.
    if (p.SinOperacion() && partidas.isEmpty())
        return;
    // With the regrouping option ticked, the lines can be fewer than the items read. What is
    // printed is the result of this call, not partidas itself.
    for (const TPartidaIntrastat& l :
         TDeclaracionIntrastat::Lineas(partidas, p, ReagrupacionAutomaticaPartidas->Checked(), false)) {
        // LineaMemo is always 0 here, but it has to be present because it is part of the key of
        // the lines table.
        m_lineas << QVariantMap{{"TipoTransaccion", l.TipoTransaccion}, {"Ejercicio", l.Ejercicio},
                                {"Mes", l.Mes}, {"NumeroPeriodo", l.NumeroPeriodo},
                                {"Caracter", l.Caracter}, {"Linea", l.Linea},
                                {"LineaMemo", 0}, {"NumeroPartida", l.NumeroPartida},
                                {"CodigoEstado", l.CodigoEstado}, {"CodigoProvincia", l.CodigoProvincia},
                                {"CondicionesEntrega", l.CondicionesEntrega}, {"NaturalezaTransaccion", l.NaturalezaTransaccion},
                                {"ModalidadTransporte", l.ModalidadTransporte}, {"PuertoAeropuerto", l.PuertoAeropuerto},
                                {"PaisOrigen", l.PaisOrigen}, {"CodigoMercancia", l.CodigoMercancia},
                                {"RegimenEstadistico", l.RegimenEstadistico}, {"MasaNeta", Opcional(l.MasaNeta)},
                                {"ImporteFacturado", Opcional(l.ImporteFacturado)},
                                {"ValorEstadistico", Opcional(l.ValorEstadistico)}, {"Descripcion", l.Descripcion},
                                {"UnidadSuplementaria", l.UnidadSuplementaria}, {"NIFOperador", l.NIFOperador}};
    }
    // Gives an empty text when there is no data module, so the header is still built, only without
    // the company's details.
    const auto parametro = [](const char* campo) {
        return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QString::fromLatin1(campo)) : QString();
    };
    // TotalPartidas counts the lines to be printed, after any regrouping: five items merged into
    // three lines give 3. Year, month and period number are the same values used to read the
    // items.
    QVariantMap h{{"TipoTransaccion", p.TipoTransaccion.left(1)}, {"Ejercicio", p.Ejercicio}, {"Mes", p.Mes},
                  {"NumeroPeriodo", p.NumeroPeriodo}, {"Caracter", TDeclaracionIntrastat::CodigoCaracter(p.Caracter)},
                  {"FechaLugarEmision", FechaLugarEmision->Text()}, {"TotalPartidas", int(m_lineas.size())}};
    // Header column on the left, general parameter on the right. They differ only for the
    // company's own data, such as NombreEmpresa, which is read from RazonSocial. These fifteen
    // columns and the seven set above make up the whole of kColumnasCabecera.
    const std::pair<const char*, const char*> parametros[] = {
        {"CIFEmpresa", "CIF"},           {"NombreEmpresa", "RazonSocial"},
        {"DireccionEmpresa", "Direccion"}, {"PoblacionEmpresa", "Poblacion"},
        {"ProvinciaEmpresa", "Provincia"}, {"CIFTercero", "CIFTercero"},
        {"NombreTercero", "NombreTercero"}, {"DireccionTercero", "DireccionTercero"},
        {"PoblacionTercero", "PoblacionTercero"}, {"ProvinciaTercero", "ProvinciaTercero"},
        {"CodigoOfIntrastat", "CodigoOfIntrastat"}, {"NombreOfIntrastat", "NombreOfIntrastat"},
        {"DireccionOfIntrastat", "DireccionOfIntrastat"}, {"PoblacionOfIntrastat", "PoblacionOfIntrastat"},
        {"ProvinciaOfIntrastat", "ProvinciaOfIntrastat"}};
    for (const auto& [columna, campo] : parametros)
        h.insert(QLatin1String(columna), parametro(campo));
    m_cabecera << h;
}

// Llenar must run before the tables are written, because they are filled from the two lists it
// leaves. The items come from the session's database, but the temporary tables are created in the
// general one, so that connection is needed as well.
void TfINTRLIMP::Listar()
{
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido());
    Llenar();
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas;
    const QString cabecera = tablas.Crear(
        general, Name(), QStringLiteral("Temporal"),
        DeclaracionTablaListado("Tabla Temporal", kColumnasCabecera, 5, "TipoTransaccion;Ejercicio;Mes;NumeroPeriodo;Caracter"));
    const QString lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"),
                                        DeclaracionTablaListado("Tabla Temporal 1", kColumnasLineas, 7,
                                                                "TipoTransaccion;Ejercicio;Mes;NumeroPeriodo;"
                                                                "Caracter;Linea;LineaMemo"));
    // An empty name means there is no table to write to, so the listing ends here without
    // printing.
    if (cabecera.isEmpty() || lineas.isEmpty())
        return;
    QString error;
    // The header goes first, and if it fails the lines are not attempted, so error describes the
    // write that stopped the listing. Nothing is printed from half-filled tables.
    if (!GrabarTablaListado(general, cabecera, ColumnasListaTabla(kColumnasCabecera), m_cabecera, error) ||
        !GrabarTablaListado(general, lineas, ColumnasListaTabla(kColumnasLineas), m_lineas, error)) {
        MensajeAviso(error);
        return;
    }
    // The third value is the full key of the lines, which keeps them in line order within the
    // period; the last is the period key that both tables have in common.
    ImprimirListado(ImpresoraIncondicional,
                    {cabecera, lineas, kClavePeriodo + QStringLiteral(";Linea;LineaMemo"), kClavePeriodo});
}
