/*
 * Offers the choice of inspection reports and prints them as a header table and a line table
 * linked by NumeroInforme. The protected constructor builds the shared controls and takes the
 * button texts and document types as data, which lets TfCALILETI reuse the same selection for
 * labels. Choosing a kind reloads the formats; the first show applies the openers' presets and
 * reloads them again if a kind was given. Seleccion() converts the report numbers without checking
 * them, so DatosCorrectos() has to pass first.
 */
#include "quality/windows/TfCALILINS.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "print/ImpresionListado.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/ListadosCalidad.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace
{
// NumeroInforme leads both arrays: it is the index of this table and the link that gives each line
// its header. The declaration and the column list are both made from the array, so they cannot
// drift apart.
const TColumnaTablaListado kCabecera[] = {
    {"NumeroInforme", "ftInteger", 0},        {"Fecha", "ftDateTime", 0},
    {"NumeroDocumento", "ftString", 20},      {"NivelModificacion", "ftString", 6},
    {"Cantidad", "ftFloat", 0},               {"CantidadDefectuosas", "ftFloat", 0},
    {"CodigoOperario", "ftSmallint", 0},      {"GradoAvance", "ftString", 1},
    {"CodigoGama", "ftString", 20},           {"PiezasContables", "ftString", 2},
    {"CantidadRecuperable", "ftFloat", 0},    {"CantidadRetenida", "ftFloat", 0},
    {"Importe", "ftFloat", 0},                {"Tiempo", "ftFloat", 0},
    {"CodigoDemerito", "ftSmallint", 0},      {"PuntosDemerito", "ftSmallint", 0},
    {"Observaciones", "ftMemo", 1},           {"RealizadoPor", "ftInteger", 0},
    {"NombreRealizadoPor", "ftString", 40},   {"FechaRealizacion", "ftString", 10},
    {"AprobadoPor", "ftInteger", 0},          {"NombreAprobadoPor", "ftString", 40},
    {"FechaAprobacion", "ftString", 10},      {"GamaRealizadoPor", "ftInteger", 0},
    {"GamaNombreRealizadoPor", "ftString", 40}, {"GamaFechaRealizacion", "ftString", 10},
    {"GamaAprobadoPor", "ftInteger", 0},      {"GamaNombreAprobadoPor", "ftString", 40},
    {"GamaFechaAprobacion", "ftString", 10},  {"CodigoCuenta", "ftInteger", 0},
    {"FechaEntrega", "ftDateTime", 0},        {"CodigoArticulo", "ftString", 30},
    {"CodigoComponente", "ftString", 30},     {"CodigoCliente", "ftInteger", 0},
    {"Version", "ftString", 20},              {"NumeroLote", "ftString", 20},
    {"NumeroDocumentoOrigen", "ftInteger", 0}, {"LineaDocumentoOrigen", "ftSmallint", 0},
    {"StockArticulo", "ftFloat", 0},          {"NombreCliente", "ftString", 40}};
const TColumnaTablaListado kLineas[] = {
    {"NumeroInforme", "ftInteger", 0},   {"Linea", "ftSmallint", 0},         {"LineaMemo", "ftSmallint", 0},
    {"LineaInforme", "ftSmallint", 0},   {"LineaGamaControl", "ftSmallint", 0}, {"Descripcion", "ftMemo", 10},
    {"ValorMinimo", "ftString", 20},     {"ValorMaximo", "ftString", 20},    {"ValorMedio", "ftString", 20},
    {"Estado", "ftString", 15},          {"Especificacion", "ftString", 25}, {"NCA", "ftString", 25},
    {"Frecuencia", "ftString", 25},      {"Instrumento", "ftString", 25},    {"MetodoAnalisis", "ftString", 25},
    {"Condiciones", "ftString", 25},     {"Observaciones", "ftString", 40},  {"CodigoGama", "ftString", 20}};
// Orders the lines by report, then line, then LineaMemo within a line. The first three columns of
// kLineas carry these names, and renaming one means changing it in both places.
const char* const kIndiceLineas = "NumeroInforme;Linea;LineaMemo";
} // namespace

// Delegates to the shared constructor and adds no rows, so Completar() can follow at once. It is
// not called in the shared one because a derived window still has rows to add there.
TfCALILINS::TfCALILINS(QWidget* parent)
    : TfCALILINS(parent, QStringLiteral("fCALILINS"), Titulo(),
                 {QStringLiteral("Informe de Recepción"), QStringLiteral("Informe de OF / OT"),
                  QStringLiteral("Inspeccion Recepcion"), QStringLiteral("Inspeccion OF")})
{
    Completar(true);
}

TfCALILINS::TfCALILINS(QWidget* parent, const QString& Nombre, const QString& Titulo, const TTiposImpreso& Tipos)
    : TfListadoSeleccion(parent, Nombre, Titulo), m_tipos(Tipos)
{
    CrearFormatoImpreso();
    InspeccionRecepcion = new QRadioButton(Tipos.Recepcion, this);
    InspeccionRecepcion->setObjectName(QStringLiteral("InspeccionRecepcion"));
    InspeccionOF = new QRadioButton(Tipos.OF, this);
    InspeccionOF->setObjectName(QStringLiteral("InspeccionOF"));
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(InspeccionRecepcion);
    tipos->addWidget(InspeccionOF);
    Campos()->addRow(QStringLiteral("Tipo Impreso"), tipos);
    const TCamposRango edit = Rango();
    edit(DesdeInforme, "DesdeInforme", QStringLiteral("Desde Informe"), QStringLiteral("0"), 9);
    // From 0 to 999999999 is the full span that nine digits can hold, so the untouched range
    // leaves no report number of that width out.
    edit(HastaInforme, "HastaInforme", QStringLiteral("Hasta Informe"), QStringLiteral("999999999"), 9);
    edit(DesdeDocumento, "DesdeDocumento", QStringLiteral("Desde Documento"), QString(), 20);
    edit(HastaDocumento, "HastaDocumento", QStringLiteral("Hasta Documento"), QString(20, QLatin1Char('z')), 20);
    // clicked answers the user's click but not setChecked(). Code that selects a kind must
    // therefore call InspeccionRecepcionClick() itself, as the next lines and AplicarPresets() do;
    // otherwise the format list would stay on the other kind.
    for (QRadioButton* r : {InspeccionRecepcion, InspeccionOF})
        connect(r, &QRadioButton::clicked, this, [this] { InspeccionRecepcionClick(); });
    InspeccionOF->setChecked(true);
    InspeccionRecepcionClick();
}

void TfCALILINS::InspeccionRecepcionClick(QObject*)
{
    // The document type comes from m_tipos, so the same code loads report formats here and label
    // formats in TfCALILETI. When the reception button is not checked, the other type is used.
    const TMDCalidad* calidad = MDCalidad();
    CargarFormatos(calidad ? &calidad->Conexion() : nullptr,
                   InspeccionRecepcion->isChecked() ? m_tipos.TipoRecepcion : m_tipos.TipoOF);
}

void TfCALILINS::showEvent(QShowEvent* event)
{
    // Set before the presets are applied, and never reset: showing the window again must not
    // replace ranges the user has edited meanwhile.
    if (!m_presetsLeidos) {
        m_presetsLeidos = true;
        AplicarPresets();
    }
    TfListadoSeleccion::showEvent(event);
}

// What the openers set, under the names each uses; each read once and then forgotten.
void TfCALILINS::AplicarPresets()
{
    const QVariantMap mapa = property("PresetInformes").toMap();
    // The map entry has priority, then the properties in the order listed: DesdeInforme counts if
    // neither NumeroInformeDesde nor DesdeInformeInicial was set. The loop goes on after a value
    // is found, so that the remaining names are cleared as well.
    auto valor = [&](const char* Clave, std::initializer_list<const char*> Propiedades) {
        QVariant v = mapa.value(QString::fromLatin1(Clave));
        for (const char* p : Propiedades) {
            if (!v.isValid())
                v = property(p);
            setProperty(p, QVariant());
        }
        return v;
    };
    const QVariant desde = valor("NumeroInformeDesde", {"DesdeInformeInicial", "DesdeInforme"});
    const QVariant hasta = valor("NumeroInformeHasta", {"HastaInformeInicial", "HastaInforme"});
    const QVariant desdeDoc = valor("DocumentoDesde", {"DesdeDocumentoInicial", "DesdeDocumento"});
    const QVariant hastaDoc = valor("DocumentoHasta", {"HastaDocumentoInicial", "HastaDocumento"});
    const QVariant tipo = valor("TipoInforme", {"TipoImpresoInicial", "TipoInforme", "TipoDocumento"});
    setProperty("PresetInformes", QVariant());
    // "Recepcion" selects the reception button and any other given type selects InspeccionOF. With
    // no type the choice made in the constructor stays.
    if (tipo.isValid()) {
        (tipo.toString() == QLatin1String("Recepcion") ? InspeccionRecepcion : InspeccionOF)->setChecked(true);
        InspeccionRecepcionClick();
    }
    // One report number is enough to write both number boxes, and an absent one is written as
    // empty text. The document bounds are applied inside this branch, so they count when they
    // accompany a report number.
    if (!desde.toString().isEmpty() || !hasta.toString().isEmpty()) {
        DesdeInforme->SetText(desde.toString());
        HastaInforme->SetText(hasta.toString());
        // A document bound the opener does not give stays open.
        if (desdeDoc.isValid())
            DesdeDocumento->SetText(desdeDoc.toString());
        if (hastaDoc.isValid())
            HastaDocumento->SetText(hastaDoc.toString());
    }
}

// The format first, then the two report numbers, each said when it is wrong.
bool TfCALILINS::DatosCorrectos()
{
    // The result is held back rather than returned, so a missing format does not hide a wrong
    // report number. Between the two numbers the first wrong one ends the check, and its message
    // is the one shown.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    if (!EsEnteroValido(DesdeInforme->Text(), QStringLiteral("Desde Informe")))
        return false;
    return EsEnteroValido(HastaInforme->Text(), QStringLiteral("Hasta Informe")) && formato;
}

TSeleccionInspecciones TfCALILINS::Seleccion() const
{
    TSeleccionInspecciones s;
    // toLongLong() gives 0 for text that is no number, which looks like a real lower bound; this
    // is why the text must have passed DatosCorrectos(). Surrounding blanks are removed, so " 120
    // " gives 120.
    s.DesdeInforme = DesdeInforme->Text().trimmed().toLongLong();
    s.HastaInforme = HastaInforme->Text().trimmed().toLongLong();
    s.DesdeDocumento = DesdeDocumento->Text();
    s.HastaDocumento = HastaDocumento->Text();
    return s;
}

void TfCALILINS::Listar()
{
    // The selection is fixed before the run, and the callback captures it by reference. It lives
    // in this method, so the callback is valid while ListadosCalidad::Listar runs and must not be
    // kept for later.
    const TSeleccionInspecciones seleccion = Seleccion();
    ListadosCalidad::Listar(
        Name(), {VisualizacionPrevia->isChecked(), FormatoElegido(), ImpresoraIncondicional, ConservarTemporales},
        {DeclaracionTablaListado("Tabla Temporal", kCabecera, 1, "NumeroInforme"), ColumnasListaTabla(kCabecera)},
        {DeclaracionTablaListado("Tabla Temporal 1", kLineas, 3, kIndiceLineas), ColumnasListaTabla(kLineas)},
        QString::fromLatin1(kIndiceLineas), QStringLiteral("NumeroInforme"),
        [&](TSqlConnection& Empresa, const std::function<bool()>& Seguir) {
            // Headers and lines are produced in one call and handed over together. Seguir is
            // passed down so that the long work can ask whether to go on.
            const TFilasListadoInspecciones f = ListadoInspecciones::Filas(Empresa, MDAlmacen(), seleccion, Seguir);
            return ListadosCalidad::TFilas{f.Cabeceras, f.Lineas};
        },
        m_cabecera, m_lineas);
}
