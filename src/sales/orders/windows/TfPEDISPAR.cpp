/*
 * Collects the selection for a listing of customer orders by article and runs its report. The
 * constructor builds the range fields, the analysis group button and the three state boxes.
 * DatosCorrectos checks the text of the customer and delivery-date bounds, Parametros turns the
 * controls into one plain structure, and Listar hands that structure to a local TfPEQRSPAR. What
 * the run produced is copied into public members, which therefore describe the last call of
 * Listar, even one that stopped early.
 */
#include "sales/orders/windows/TfPEDISPAR.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/TfPEQRSPAR.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace
{
// An empty or blank field gives a null QDateTime, which stands for no limit typed; other text goes
// through TextoAFechaHora.
QDateTime FechaOpcionalSeguimiento(const TEdit* Edit)
{
    return Edit->Text().trimmed().isEmpty() ? QDateTime() : TextoAFechaHora(Edit->Text());
}

// The group must already have its layout, because the box is added through Grupo->layout(), which
// is null until one is set.
TCheckBox* CajaSeguimiento(QWidget* Grupo, const char* Nombre, const QString& Texto)
{
    auto* c = new TCheckBox(Grupo, Texto);
    c->SetName(QLatin1String(Nombre));
    Grupo->layout()->addWidget(c);
    return c;
}
} // namespace

TfPEDISPAR::TfPEDISPAR(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fPEDISPAR"), QStringLiteral("Listado de Pedidos de Cliente por Artículo"))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    const TCamposRango rango = Rango();
    rango(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), {}, 30);
    rango(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 30);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFechaEntrega, "DesdeFechaEntrega", QStringLiteral("Desde Fecha Entrega"), {}, 10);
    // The upper delivery date starts at the end of the current year: opened on 14/03/2025 it reads
    // 31/12/2025. The lower one starts empty.
    rango(HastaFechaEntrega, "HastaFechaEntrega", QStringLiteral("Hasta"),
          QDate(Reloj::Hoy().year(), 12, 31).toString(QStringLiteral("dd/MM/yyyy")), 10);
    pbRangoGruposAnalisis = new TButton(this, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    pbRangoGruposAnalisis->SetName(QStringLiteral("pbRangoGruposAnalisis"));
    // The lambda drops the bool that clicked carries, so the method runs with its default null
    // Sender.
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    Campos()->addRow(pbRangoGruposAnalisis);
    auto* situacion = new QGroupBox(QStringLiteral("Situación:"), this);
    new QHBoxLayout(situacion);
    Campos()->addRow(situacion);
    ListarPrevistos = CajaSeguimiento(situacion, "ListarPrevistos", QStringLiteral("Previstos"));
    ListarTerminados = CajaSeguimiento(situacion, "ListarTerminados", QStringLiteral("Terminados"));
    ListarAnulados = CajaSeguimiento(situacion, "ListarAnulados", QStringLiteral("Anulados"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfPEDISPAR::~TfPEDISPAR() = default;

// The current selection goes in and the returned one replaces it; without ModuloDatos the click
// changes nothing.
void TfPEDISPAR::pbRangoGruposAnalisisClick(QObject*)
{
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo"), GruposAnalisisSeleccionados);
}

bool TfPEDISPAR::DatosCorrectos()
{
    if (!EsEnteroValido(DesdeCliente->Text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(HastaCliente->Text(), QStringLiteral("Hasta Cliente")))
        return false;
    // Delivery dates are optional: a blank one skips the check, matching the null date that
    // Parametros then gives.
    const std::pair<TEdit*, const char*> entregas[] = {{DesdeFechaEntrega, "Desde Fecha Entrega"},
                                                       {HastaFechaEntrega, "Hasta Fecha Entrega"}};
    for (const auto& [edit, titulo] : entregas)
        if (!edit->Text().trimmed().isEmpty() && !EsFechaValida(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    return true;
}

ParametrosSeguimientoArticulo TfPEDISPAR::Parametros() const
{
    ParametrosSeguimientoArticulo p;
    p.DesdeFechaEntrega = FechaOpcionalSeguimiento(DesdeFechaEntrega);
    p.HastaFechaEntrega = FechaOpcionalSeguimiento(HastaFechaEntrega);
    // toLongLong gives 0 for text that is not a number, so the check in DatosCorrectos has to come
    // before these values are relied on.
    p.DesdeCliente = DesdeCliente->Text().trimmed().toLongLong();
    p.HastaCliente = HastaCliente->Text().trimmed().toLongLong();
    p.DesdeArticulo = DesdeArticulo->Text();
    p.HastaArticulo = HastaArticulo->Text();
    p.ListarPrevistos = ListarPrevistos->Checked();
    p.ListarTerminados = ListarTerminados->Checked();
    p.ListarAnulados = ListarAnulados->Checked();
    p.GruposAnalisis = GruposAnalisisSeleccionados;
    return p;
}

void TfPEDISPAR::Listar()
{
    // Cleared before the first early return, so a run without stock module or with a failed
    // Preparar leaves no results of the previous one.
    LineasListadas.clear();
    TituloListado.clear();
    PaginasPDF = 0;
    if (!m_almacen)
        return;
    TOpcionesListadoBandas salida;
    salida.VentanaSeleccion = this;
    salida.Previsualizar = VisualizacionPrevia->Checked();
    salida.ImpresoraIncondicional = ImpresoraIncondicional;
    TfPEQRSPAR informe(Parametros(), salida);
    if (!informe.Preparar(m_almacen->Conexion(), ModuloDatos, m_almacen))
        return;
    // Copied into members because informe is local and ends with this method.
    LineasListadas = informe.Lineas();
    TituloListado = informe.Marco().Informe().Titulo;
    PaginasPDF = informe.Ejecutar();
}
