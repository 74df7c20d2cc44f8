/*
 * Lists customers by their credit limit and current risk through the report TfFAQRLRIE.
 * DatosCorrectos checks the customer numbers as integers and the amounts as numbers, and Seleccion
 * converts them along the same division. Listar then lets the report prepare itself from the sales
 * data module, keeps its rows and prints it.
 */
#include "sales/reports/windows/TfFACTLRIE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLRIE.h"

#include <QGroupBox>

TfFACTLRIE::TfFACTLRIE(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLRIE"),
                         QStringLiteral("Listado de Riesgos de Clientes"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    const TCamposRango rango = Rango();
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"),
          32767);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"),
          32767);
    rango(DesdeLimiteRiesgo, "DesdeLimiteRiesgo", QStringLiteral("Desde Límite de Riesgo"),
          QStringLiteral("0"), 32767);
    // Twelve nines do not fit in a 32-bit integer, whose maximum is 2147483647, so the amounts are
    // handled as numbers and not through EnterosValidos.
    rango(HastaLimiteRiesgo, "HastaLimiteRiesgo", QStringLiteral("Hasta"),
          QStringLiteral("999999999999"), 32767);
    rango(DesdeRiesgoCurso, "DesdeRiesgoCurso", QStringLiteral("Desde Riesgo en Curso"),
          QStringLiteral("0"), 32767);
    rango(HastaRiesgoCurso, "HastaRiesgoCurso", QStringLiteral("Hasta"),
          QStringLiteral("999999999999"), 32767);
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    // Ticked at the start, so a run with the defaults is limited to customers with an assigned
    // risk.
    ListarSoloClientesConRiesgoAsignado =
        CajaListadoVentas(opciones, "ListarSoloClientesConRiesgoAsignado",
                          QStringLiteral("Listar Solo los Clientes con Riesgo Asignado"), true);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLRIE::~TfFACTLRIE() = default;

bool TfFACTLRIE::DatosCorrectos()
{
    // Customers are checked first, and a failure ends the check, so the amounts are not looked at
    // until both customer numbers are valid.
    if (!EnterosValidos({{DesdeCliente, "Desde Cliente"}, {HastaCliente, "Hasta Cliente"}}))
        return false;
    const std::pair<TEdit*, const char*> numeros[] = {{DesdeLimiteRiesgo, "Desde Límite Riesgo"},
                                                      {HastaLimiteRiesgo, "Hasta Límite Riesgo"},
                                                      {DesdeRiesgoCurso, "Desde Riesgo Curso"},
                                                      {HastaRiesgoCurso, "Hasta Riesgo Curso"}};
    // The loop stops at the first amount that fails, so the order of the table is the order in
    // which the user is told. The titles are plain char text with accents, hence fromUtf8.
    for (const auto& [edit, titulo] : numeros)
        if (!EsNumeroValido(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    return true;
}

TSeleccionRiesgosClientes TfFACTLRIE::Seleccion() const
{
    TSeleccionRiesgosClientes s;
    // Spaces around the number are trimmed, and text that is no number would give 0, which as a
    // lower bound is the same as the default.
    s.DesdeCliente = DesdeCliente->Text().trimmed().toLongLong();
    s.HastaCliente = HastaCliente->Text().trimmed().toLongLong();
    s.DesdeLimiteRiesgo = TextoANumero(DesdeLimiteRiesgo->Text());
    s.HastaLimiteRiesgo = TextoANumero(HastaLimiteRiesgo->Text());
    s.DesdeRiesgoCurso = TextoANumero(DesdeRiesgoCurso->Text());
    s.HastaRiesgoCurso = TextoANumero(HastaRiesgoCurso->Text());
    s.ListarSoloClientesConRiesgoAsignado = ListarSoloClientesConRiesgoAsignado->Checked();
    return s;
}

void TfFACTLRIE::Listar()
{
    // Both results are emptied before anything can return, so callers never read those of an
    // earlier run after a stopped one.
    FilasListadas.clear();
    PaginasPDF = 0;
    if (!m_facturacion)
        return;
    TfFAQRLRIE informe(Seleccion(), SalidaListadoVentas(*this, false));
    bool imprimir = true;
    // This report takes the whole sales data module and not just its connection. It must run
    // before Filas and Ejecutar, since it decides through imprimir whether there is anything to
    // print.
    informe.QuickReportBeforePrint(*m_facturacion, imprimir);
    if (!imprimir)
        return;
    // The rows are copied out while the local report still exists, and before printing starts.
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
}
