/*
 * Fills the selection boxes with wide defaults (customers 0 to 999999999, agents 0 to 9999, both
 * dates today), checks their texts, turns them into a ParametrosVisitasARealizar and runs the
 * report TfOCQRLVRE with it. Parametros converts the texts without checking them, so
 * DatosCorrectos has to have accepted them first. Listar leaves the visits, title and page count
 * of the run in public members for its callers.
 */
#include "sales/quotes/windows/TfOCLILVRE.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/quotes/windows/TfOCQRLVRE.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QDate>
#include <QFormLayout>

TfOCLILVRE::TfOCLILVRE(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fOCLILVRE"), QStringLiteral("Listado de Visitas a Realizar"))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
    const TCamposRango rango = Rango();
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), hoy, 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), hoy, 10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    pbRangoGruposAnalisis = new TButton(this, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    pbRangoGruposAnalisis->SetName(QStringLiteral("pbRangoGruposAnalisis"));
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    Campos()->addRow(pbRangoGruposAnalisis);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfOCLILVRE::~TfOCLILVRE() = default;

void TfOCLILVRE::pbRangoGruposAnalisisClick(QObject*)
{
    // The current selection goes in with the call and the returned text replaces it, so the choice
    // lasts between clicks and reaches the report through Parametros. Without ModuloDatos it stays
    // as it was.
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Cliente,Agente"), GruposAnalisisSeleccionados);
}

bool TfOCLILVRE::DatosCorrectos()
{
    if (!EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) ||
        !EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha")))
        return false;
    const std::pair<TEdit*, const char*> enteros[] = {{DesdeCliente, "Desde Cliente"},
                                                      {HastaCliente, "Hasta Cliente"},
                                                      {DesdeAgente, "Desde Agente"},
                                                      {HastaAgente, "Hasta Agente"}};
    for (const auto& [edit, titulo] : enteros)
        if (!EsEnteroValido(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    return true;
}

ParametrosVisitasARealizar TfOCLILVRE::Parametros() const
{
    ParametrosVisitasARealizar p;
    p.DesdeFecha = TextoAFechaHora(DesdeFecha->Text()).date();
    p.HastaFecha = TextoAFechaHora(HastaFecha->Text()).date();
    // toLongLong gives 0 for a text that is no number, so an unchecked "Hasta" box would turn into
    // an upper limit of 0 without any error.
    p.DesdeCliente = DesdeCliente->Text().trimmed().toLongLong();
    p.HastaCliente = HastaCliente->Text().trimmed().toLongLong();
    p.DesdeAgente = DesdeAgente->Text().trimmed().toLongLong();
    p.HastaAgente = HastaAgente->Text().trimmed().toLongLong();
    p.GruposAnalisis = GruposAnalisisSeleccionados;
    return p;
}

void TfOCLILVRE::Listar()
{
    // Emptied before anything can return early, so that a run that stops here or in Preparar does
    // not show the results of the one before.
    VisitasListadas.clear();
    TituloListado.clear();
    PaginasPDF = 0;
    if (!m_almacen)
        return;
    TOpcionesListadoBandas salida;
    salida.VentanaSeleccion = this;
    salida.Previsualizar = VisualizacionPrevia->Checked();
    salida.ImpresoraIncondicional = ImpresoraIncondicional;
    TfOCQRLVRE informe(Parametros(), salida);
    if (!informe.Preparar(m_almacen->Conexion(), ModuloDatos, Reloj::Hoy()))
        return;
    // Visits and title are only read once Preparar has succeeded, and before Ejecutar, so they are
    // set whatever page count it returns.
    VisitasListadas = informe.Visitas();
    TituloListado = informe.Marco().Informe().Titulo;
    PaginasPDF = informe.Ejecutar();
}
