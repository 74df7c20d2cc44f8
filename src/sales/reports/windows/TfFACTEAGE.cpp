/*
 * Collects an agent range and a number of copies and prints the matching labels. DatosCorrectos
 * checks the fields that Seleccion converts to numbers, and Listar uses that selection to fetch
 * the rows and print them in the chosen format, leaving the count in EtiquetasListadas.
 */
#include "sales/reports/windows/TfFACTEAGE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

TfFACTEAGE::TfFACTEAGE(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTEAGE"),
                         QStringLiteral("Listado de Etiquetas de Agentes"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    CrearFormatoImpreso();
    const TCamposRango rango = Rango();
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    rango(NumeroCopias, "NumeroCopias", QStringLiteral("Nº Copias"), QStringLiteral("1"), 8);
    // With no sales module there is no connection to pass, and Listar later returns without
    // printing.
    CargarFormatos(m_facturacion ? &m_facturacion->Conexion() : nullptr,
                   QStringLiteral("Etiqueta Agente"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTEAGE::~TfFACTEAGE() = default;

bool TfFACTEAGE::DatosCorrectos()
{
    // A missing format is told, and the ranges are still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    // The field check stands to the left of &&; with formato first, a missing format would
    // short-circuit it and the ranges would go unchecked.
    return EnterosValidos({{DesdeAgente, "Desde Agente"},
                           {HastaAgente, "Hasta Agente"},
                           {NumeroCopias, "Numero Copias"}}) &&
           formato;
}

TSeleccionEtiquetasAgentes TfFACTEAGE::Seleccion() const
{
    TSeleccionEtiquetasAgentes s;
    // Text that is not a number converts to 0 without an error, so the values are meaningful only
    // after DatosCorrectos has accepted them.
    s.DesdeAgente = DesdeAgente->Text().trimmed().toLongLong();
    s.HastaAgente = HastaAgente->Text().trimmed().toLongLong();
    s.NumeroCopias = NumeroCopias->Text().trimmed().toInt();
    return s;
}

void TfFACTEAGE::Listar()
{
    // Reset first, so that a run that stops early reports 0 and not the previous run's count.
    EtiquetasListadas = 0;
    if (!m_facturacion)
        return;
    QVector<QVariantList> filas;
    QString error;
    if (!FilasEtiquetasAgentes(m_facturacion->Conexion(), Seleccion(), filas, error)) {
        MensajeError(error);
        return;
    }
    EtiquetasListadas =
        ImprimirEtiquetasVentas(*this, FormatoElegido(), kColumnasEtiquetasAgentes, filas);
}
