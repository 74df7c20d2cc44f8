/*
 * Lists non-conformity reports chosen by a range of report numbers and a range of dates, printed
 * from a single table without lines. The constructor sets wide default ranges, and the first
 * showing may replace them with ranges the caller left as dynamic properties. The values live as
 * text in the edits: DatosCorrectos checks that text, and Seleccion converts it again for the run.
 * Listar then passes the selection to the shared listing routine through a callback that supplies
 * the rows.
 */
#include "quality/windows/TfCALILDNC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "print/ImpresionListado.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/ListadosCalidad.h"
#include "stock/TablasListado.h"


namespace
{
// Listar declares the table and its column list from this same array, so both change together.
// NumeroInforme comes first because it is the one index field, matching the 1 passed there.
const TColumnaTablaListado kCabeceraNC[] = {
    {"NumeroInforme", "ftInteger", 0},           {"NumeroCopias", "ftSmallint", 0},
    {"Fecha", "ftDateTime", 0},                  {"Cantidad", "ftFloat", 0},
    {"Origen", "ftString", 20},                  {"NumeroDocumento", "ftString", 20},
    {"DocumentoRelacionado", "ftString", 20},    {"GrAnalisisDescripcionNC", "ftString", 10},
    {"DescripcionNC", "ftMemo", 10},             {"GrAnalisisRepercusionNC", "ftString", 10},
    {"RepercusionNC", "ftMemo", 10},             {"GrAnalisisMotivoNC", "ftString", 10},
    {"MotivoNC", "ftMemo", 10},                  {"GrAnalisisAccCorrectoraNC", "ftString", 10},
    {"AccionCorrectoraNC", "ftMemo", 10},        {"TipoNC", "ftString", 15},
    {"NumeroHDProveedor", "ftInteger", 0},       {"NumeroHAccCorrectora", "ftInteger", 0},
    {"NumeroHReparacion", "ftInteger", 0},       {"NumeroHPetDerogacion", "ftInteger", 0},
    {"Observaciones", "ftMemo", 10},             {"ObservacionesAdicionales", "ftMemo", 10},
    {"Situacion", "ftString", 15},               {"OpAccCorrectora", "ftSmallint", 0},
    {"NombreOpAccCorrectora", "ftString", 40},   {"OpCompAccCorrectora", "ftSmallint", 0},
    {"NombreOpCompAccCorrectora", "ftString", 40}, {"DestinoPiezas", "ftString", 40},
    {"CodigoProveedor", "ftInteger", 0},         {"RealizadoPor", "ftSmallint", 0},
    {"FechaRealizacion", "ftDateTime", 0},       {"AprobadoPor", "ftSmallint", 0},
    {"FechaAprobacion", "ftDateTime", 0},        {"NombreRealizadoPor", "ftString", 40},
    {"NombreAprobadoPor", "ftString", 40},       {"CodigoArticulo", "ftString", 30},
    {"DescripcionArticulo", "ftString", 40},     {"CodigoProceso", "ftString", 8},
    {"Version", "ftString", 6},                  {"CodigoCuenta", "ftInteger", 0},
    {"NombreCuenta", "ftString", 40},            {"GrAnalisisAccInmediataNC", "ftString", 10},
    {"AccionInmediataNC", "ftMemo", 10},         {"FechaResolucion", "ftDateTime", 0},
    {"FechaPrevistaResolucion", "ftDateTime", 0}, {"FechaComprobacion", "ftDateTime", 0},
    {"Declarante", "ftString", 40},              {"NumDocumento", "ftString", 20},
    {"LinDocumento", "ftString", 10},            {"Coste", "ftFloat", 0}};

// Gives the text form the date edits take, without leading zeros: 5 March 2024 becomes "5/3/2024".
// A missing or unreadable date gives an empty text.
QString TextoFechaNC(const QVariant& v)
{
    const QDate d = v.toDateTime().date();
    return d.isValid() ? d.toString(QStringLiteral("d/M/yyyy")) : QString();
}
} // namespace

TfCALILDNC::TfCALILDNC(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fCALILDNC"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    // Read once so that both default dates are worked out from the same day, even if midnight
    // passes in between.
    const QDate hoy = Reloj::Hoy();
    edit(DesdeNumeroInforme, "DesdeNumeroInforme", QStringLiteral("Desde Nº Informe"), QStringLiteral("0"), 9);
    edit(HastaNumeroInforme, "HastaNumeroInforme", QStringLiteral("Hasta Nº Informe"), QStringLiteral("999999999"), 9);
    edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), ListadoNoConformidades::FechaDesdeDefecto(hoy), 9);
    edit(HastaFecha, "HastaFecha", QStringLiteral("Hasta Fecha"), ListadoNoConformidades::FechaHastaDefecto(hoy), 9);
    const TMDCalidad* calidad = MDCalidad();
    CargarFormatos(calidad ? &calidad->Conexion() : nullptr, QStringLiteral("No Conformidad"));
    Completar(true);
}

void TfCALILDNC::showEvent(QShowEvent* event)
{
    // Presets are set after construction, so they are read at the first showing; the flag keeps
    // later showings from touching the user's ranges.
    if (!m_presetsLeidos) {
        m_presetsLeidos = true;
        AplicarPresets();
    }
    TfListadoSeleccion::showEvent(event);
}

void TfCALILDNC::AplicarPresets()
{
    // The "Inicial" name is tried first and the short one only when that is unset. Both are then
    // removed, since setting a dynamic property to an invalid QVariant deletes it, so a preset is
    // used up by being read.
    auto valor = [this](const char* Inicial, const char* Corto) {
        QVariant v = property(Inicial);
        if (!v.isValid())
            v = property(Corto);
        setProperty(Inicial, QVariant());
        setProperty(Corto, QVariant());
        return v;
    };
    // All four are read before the test below, so the date presets are removed too when the
    // numbers turn out to be absent.
    const QVariant desde = valor("DesdeNumeroInformeInicial", "DesdeNumeroInforme");
    const QVariant hasta = valor("HastaNumeroInformeInicial", "HastaNumeroInforme");
    const QVariant desdeFecha = valor("DesdeFechaInicial", "DesdeFecha");
    const QVariant hastaFecha = valor("HastaFechaInicial", "HastaFecha");
    // Missing or non-numeric values convert to 0. With both numbers at 0 the defaults stay and any
    // preset dates are ignored; with only the upper one set to 250, the range becomes 0 to 250.
    if (desde.toLongLong() == 0 && hasta.toLongLong() == 0)
        return;
    DesdeNumeroInforme->SetText(QString::number(desde.toLongLong()));
    HastaNumeroInforme->SetText(QString::number(hasta.toLongLong()));
    DesdeFecha->SetText(TextoFechaNC(desdeFecha));
    HastaFecha->SetText(TextoFechaNC(hastaFecha));
}

// A missing format is said and the checks go on; then up to the first wrong value.
bool TfCALILDNC::DatosCorrectos()
{
    // The result is kept rather than returned at once, so a missing format still makes the whole
    // check fail at the end, after the ranges have been looked at.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    // The || stops at the first failure, so the upper number is not checked while the lower one is
    // wrong.
    if (!EsEnteroValido(DesdeNumeroInforme->Text(), QStringLiteral("Desde Número Informe")) ||
        !EsEnteroValido(HastaNumeroInforme->Text(), QStringLiteral("Hasta Número Informe")))
        return false;
    for (const auto& [caja, titulo] :
         {std::pair{DesdeFecha, QStringLiteral("Desde Fecha")}, std::pair{HastaFecha, QStringLiteral("Hasta Fecha")}}) {
        // The limit itself is excluded: 1/1/1890 is refused and 2/1/1890 passes. LeerFecha is also
        // what Seleccion uses, so the date checked is the date listed.
        const QDate d = ListadoNoConformidades::LeerFecha(caja->Text());
        if (!d.isValid() || d <= QDate(1890, 1, 1)) {
            MensajeAviso(QStringLiteral("¡El valor de ") + titulo + QStringLiteral(" es incorrecto! Repita por favor."));
            return false;
        }
    }
    return formato;
}

TSeleccionListadoNC TfCALILDNC::Seleccion() const
{
    TSeleccionListadoNC s;
    // Text that is not a number becomes 0 here without a message; refusing it is the job of
    // DatosCorrectos.
    s.DesdeInforme = DesdeNumeroInforme->Text().trimmed().toLongLong();
    s.HastaInforme = HastaNumeroInforme->Text().trimmed().toLongLong();
    s.DesdeFecha = ListadoNoConformidades::LeerFecha(DesdeFecha->Text());
    s.HastaFecha = ListadoNoConformidades::LeerFecha(HastaFecha->Text());
    return s;
}

void TfCALILDNC::Listar()
{
    const TSeleccionListadoNC seleccion = Seleccion();
    // The shared routine also takes a place for the name of a lines table. This listing has none,
    // so the declaration, both index texts and the callback's second list are empty, and this
    // local is dropped after the call.
    QString sinLineas;
    ListadosCalidad::Listar(
        Name(), {VisualizacionPrevia->isChecked(), FormatoElegido(), ImpresoraIncondicional, ConservarTemporales},
        {DeclaracionTablaListado("Tabla Temporal", kCabeceraNC, 1, "NumeroInforme"), ColumnasListaTabla(kCabeceraNC)},
        {}, QString(), QString(),
        [&](TSqlConnection& Empresa, const std::function<bool()>& Seguir) {
            return ListadosCalidad::TFilas{ListadoNoConformidades::Filas(Empresa, seleccion, Seguir), {}};
        },
        m_cabecera, sinLineas);
}
