/*
 * Builds the selection form for customer labels and prints them. The constructor lays out the
 * ranges and loads the print formats, Seleccion() turns the fields into a plain value, and
 * Listar() uses that value to fetch the label rows and print them with the chosen format.
 * Seleccion() checks nothing itself, so DatosCorrectos() has to have accepted the fields first.
 * The facturacion module may be null, and then the form still opens but lists nothing.
 */
#include "sales/reports/windows/TfFACTECLI.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

#include <QFormLayout>

TfFACTECLI::TfFACTECLI(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTECLI"),
                         QStringLiteral("Listado de Etiquetas de Clientes"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    CrearFormatoImpreso();
    // Each call fills the member passed first, which is null until then. The starting bounds are 0
    // and the highest number of nine or four digits, so an untouched form leaves out no customer
    // from 0 to 999999999.
    const TCamposRango rango = Rango();
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"),
          QStringLiteral("0"), 4);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"),
          QStringLiteral("9999"), 4);
    rango(NumeroCopias, "NumeroCopias", QStringLiteral("Nº Copias"), QStringLiteral("1"), 32767);
    pbRangoGruposAnalisis =
        BotonGruposAnalisisVentas(this, Campos(), [this] { pbRangoGruposAnalisisClick(); });
    // Without a module a null connection is passed on, as there is no object to ask for one.
    CargarFormatos(m_facturacion ? &m_facturacion->Conexion() : nullptr,
                   QStringLiteral("Etiqueta Cliente"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTECLI::~TfFACTECLI() = default;

void TfFACTECLI::pbRangoGruposAnalisisClick(QObject*)
{
    ElegirGruposAnalisisVentas(QStringLiteral("Cliente,Agente"), GruposAnalisisSeleccionados);
}

bool TfFACTECLI::DatosCorrectos()
{
    // A missing format is told, and the ranges are still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    // The stored result stands last in the && because in front a false would skip the number
    // checks.
    return EnterosValidos({{DesdeCliente, "Desde Cliente"},
                           {HastaCliente, "Hasta Cliente"},
                           {DesdeAgente, "Desde Agente"},
                           {HastaAgente, "Hasta Agente"},
                           {DesdeResponsableCuenta, "Desde Responsable de Cuenta"},
                           {HastaResponsableCuenta, "Hasta Responsable de Cuenta"},
                           {NumeroCopias, "Numero Copias"}}) &&
           formato;
}

TSeleccionEtiquetasClientes TfFACTECLI::Seleccion() const
{
    TSeleccionEtiquetasClientes s;
    // toLongLong() gives 0 for text that is no number: " 125 " reads as 125, but "12a" as 0.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeResponsableCuenta = entero(DesdeResponsableCuenta);
    s.HastaResponsableCuenta = entero(HastaResponsableCuenta);
    s.NumeroCopias = int(entero(NumeroCopias));
    s.RangosGruposAnalisis = GruposAnalisisSeleccionados;
    return s;
}

void TfFACTECLI::Listar()
{
    // Zeroed before anything can fail, so a run that stops early doesn't show the count of the one
    // before.
    EtiquetasListadas = 0;
    if (!m_facturacion)
        return;
    QVector<QVariantList> filas;
    QString error;
    if (!FilasEtiquetasClientes(m_facturacion->Conexion(), ModuloDatos, Seleccion(), filas,
                                error)) {
        MensajeError(error);
        return;
    }
    EtiquetasListadas =
        ImprimirEtiquetasVentas(*this, FormatoElegido(), kColumnasEtiquetasClientes, filas);
}
