/*
 * Reserves labels for a range of container codes in the company database and prints them with the
 * chosen format. The constructor builds the fields, showEvent fills them from the opener's dynamic
 * properties, and Listar hands Seleccion to ReservarEtiquetasEnvases and the labels it returns to
 * ImprimirEtiquetasVentas. Reserving comes before printing because each printed row is built from
 * a reserved label.
 */
#include "sales/reports/windows/TfFACTLEEV.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

#include <QShowEvent>

namespace
{
// The columns stand in the order in which Listar puts the values in each row, so a column added or
// moved here needs the same change there.
const TColumnaTablaListado kColumnasEtiquetasEnvase[] = {{"NumeroEtiqueta", "ftInteger", 0},
                                                         {"CodigoEnvase", "ftString", 30},
                                                         {"Descripcion", "ftString", 40},
                                                         {"CodigoEnvaseContador", "ftString", 38}};
} // namespace

// With neither Empresa nor fGENEINIC, m_empresa stays null: CargarFormatos gets no connection and
// Listar returns without printing.
TfFACTLEEV::TfFACTLEEV(QWidget* parent, TXOQDatabase* Empresa)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLEEV"),
                         QStringLiteral("Listado de Etiquetas de Envase"))
    , m_empresa(Empresa ? Empresa : (fGENEINIC ? fGENEINIC->Database : nullptr))
{
    CrearFormatoImpreso();
    const TCamposRango rango = Rango();
    rango(DesdeEnvase, "DesdeEnvase", QStringLiteral("Desde Envase"), QString(), 30);
    rango(HastaEnvase, "HastaEnvase", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 30);
    rango(CantidadEtiquetas, "CantidadEtiquetas", QStringLiteral("Cantidad de Etiquetas"),
          QStringLiteral("1"), 3);
    connect(DesdeEnvase, &QLineEdit::editingFinished, this, [this] { DesdeEnvaseExit(); });
    CargarFormatos(m_empresa ? &m_empresa->Conexion() : nullptr, QStringLiteral("Etiqueta Envase"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLEEV::~TfFACTLEEV() = default;

void TfFACTLEEV::showEvent(QShowEvent* Evento)
{
    // The container the master chose, once.
    const QVariant elegido = property("DesdeEnvase");
    // An unset dynamic property reads as an invalid QVariant, so a window opened without a chosen
    // container keeps its defaults.
    if (elegido.isValid()) {
        DesdeEnvase->SetText(elegido.toString());
        // Without an upper code the range is the one container: "A7" alone gives A7 to A7.
        HastaEnvase->SetText(property("HastaEnvase").isValid() ? property("HastaEnvase").toString()
                                                               : elegido.toString());
        // Setting an invalid QVariant removes a dynamic property, so showing the window again does
        // not overwrite what the user has typed since.
        setProperty("DesdeEnvase", QVariant());
        setProperty("HastaEnvase", QVariant());
    }
    TfListadoSeleccion::showEvent(Evento);
}

void TfFACTLEEV::DesdeEnvaseExit(QObject*)
{
    // Leaving the lower field replaces whatever the upper one holds, so a wider range needs its
    // upper code typed afterwards. An empty lower code leaves the upper one as it is.
    if (!DesdeEnvase->Text().isEmpty())
        HastaEnvase->SetText(DesdeEnvase->Text());
}

bool TfFACTLEEV::DatosCorrectos()
{
    // A missing format is told, and the count is still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    // EnterosValidos stands left of && so that a false formato cannot short-circuit it.
    return EnterosValidos({{CantidadEtiquetas, "Número Copias"}}) && formato;
}

TSeleccionEtiquetasEnvase TfFACTLEEV::Seleccion() const
{
    TSeleccionEtiquetasEnvase s;
    s.DesdeEnvase = DesdeEnvase->Text();
    s.HastaEnvase = HastaEnvase->Text();
    s.CantidadEtiquetas = CantidadEtiquetas->Text().trimmed().toInt();
    return s;
}

void TfFACTLEEV::Listar()
{
    // Cleared first, so a run that fails or prints nothing does not show the labels of the run
    // before.
    EtiquetasListadas.clear();
    if (!m_empresa)
        return;
    // The counters advance whether the labels are then printed, previewed or stopped with Esc.
    QVector<TEtiquetaEnvase> etiquetas;
    QString error;
    if (!ReservarEtiquetasEnvases(*m_empresa, Seleccion(), etiquetas, error)) {
        MensajeError(error);
        return;
    }
    QVector<QVariantList> filas;
    for (const TEtiquetaEnvase& e : etiquetas)
        filas.append({e.NumeroEtiqueta, e.CodigoEnvase, e.Descripcion, e.CodigoEnvaseContador});
    // The labels count as listed only when the print call returns more than zero.
    if (ImprimirEtiquetasVentas(*this, FormatoElegido(), kColumnasEtiquetasEnvase, filas) > 0)
        EtiquetasListadas = etiquetas;
}
