#include "sales/reports/windows/TfFACTLEEV.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlListas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "print/ImpresionListado.h"
#include "stock/TablasListado.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QShowEvent>

namespace
{
const TColumnaTablaListado kColumnasEtiquetasEnvase[] = {{"NumeroEtiqueta", "ftInteger", 0},
                                                         {"CodigoEnvase", "ftString", 30},
                                                         {"Descripcion", "ftString", 40},
                                                         {"CodigoEnvaseContador", "ftString", 38}};
} // namespace

TfFACTLEEV::TfFACTLEEV(QWidget* parent, TXOQDatabase* Empresa, TXOQDatabase* General)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLEEV"),
                         QStringLiteral("Listado de Etiquetas de Envase"))
    , m_empresa(Empresa ? Empresa : (fGENEINIC ? fGENEINIC->Database : nullptr))
    , m_general(General ? General : (fGENEINIC ? fGENEINIC->DatabaseGeneral : nullptr))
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
    if (elegido.isValid()) {
        DesdeEnvase->SetText(elegido.toString());
        HastaEnvase->SetText(property("HastaEnvase").isValid() ? property("HastaEnvase").toString()
                                                               : elegido.toString());
        setProperty("DesdeEnvase", QVariant());
        setProperty("HastaEnvase", QVariant());
    }
    TfListadoSeleccion::showEvent(Evento);
}

void TfFACTLEEV::DesdeEnvaseExit(QObject*)
{
    if (!DesdeEnvase->Text().isEmpty())
        HastaEnvase->SetText(DesdeEnvase->Text());
}

bool TfFACTLEEV::DatosCorrectos()
{
    // A missing format is told, and the count is still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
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
    EtiquetasListadas.clear();
    if (!m_empresa || !m_general)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido());
    TTablasListado tablas;
    const QString tabla =
        tablas.Crear(m_general->Conexion(), Name(), QStringLiteral("Temporal"),
                     DeclaracionTablaListado("Tabla Temporal", kColumnasEtiquetasEnvase, 1,
                                             "NumeroEtiqueta"));
    if (tabla.isEmpty())
        return;
    // The counters advance whether the labels are then printed, previewed or stopped with Esc.
    QVector<TEtiquetaEnvase> etiquetas;
    QString error;
    if (!ReservarEtiquetasEnvases(*m_empresa, Seleccion(), etiquetas, error)) {
        MensajeError(error);
        return;
    }
    EscapePulsado = false;
    TFilasLista filas;
    for (const TEtiquetaEnvase& e : etiquetas) {
        QCoreApplication::processEvents();
        if (EscapePulsado)
            return;
        filas.append({e.NumeroEtiqueta, e.CodigoEnvase, e.Descripcion, e.CodigoEnvaseContador});
    }
    // The bound list takes the table's plain name (without its schema).
    if (!InsertarLista(m_general->Conexion(), tabla.section(QLatin1Char('.'), -1),
                       {{QStringLiteral("NumeroEtiqueta"), QStringLiteral("integer")},
                        {QStringLiteral("CodigoEnvase"), QStringLiteral("text")},
                        {QStringLiteral("Descripcion"), QStringLiteral("text")},
                        {QStringLiteral("CodigoEnvaseContador"), QStringLiteral("text")}},
                       filas, &error)) {
        MensajeError(error);
        return;
    }
    EtiquetasListadas = etiquetas;
    ImprimirListado(ImpresoraIncondicional, tabla);
}
