/*
 * Collects a range of orders and sequences with its print options, writes the matching documents
 * into two work tables and sends those to the print engine. The base dialog supplies the frame,
 * the format list and the buttons, and the overrides here add the range check and the run. Listado
 * takes one selection and uses it twice, first for the order documents and then for the linked
 * ones. Orders are read through the warehouse connection while the work tables are made in the
 * general database, so a run needs both. FilasListadas, ResultadoImpresion and DocumentosImpresos
 * hold the outcome of the last run.
 */
#include "production/core/windows/TfPRODLDOF.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "production/core/windows/ImpresionDocumentosOrden.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace
{
const char* const kDesdeNumeroOrdenLDOF = "DesdeNumeroOrden";
const char* const kHastaNumeroOrdenLDOF = "HastaNumeroOrden";

qint64 EnteroCajaLDOF(const TEdit* Caja)
{
    int n = 0;
    rutinas::LeerEntero(Caja->Text(), n);
    return n;
}
} // namespace

TfPRODLDOF::TfPRODLDOF(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fPRODLDOF"),
                         QStringLiteral("Listado de Documentos de Orden de Fabricación"))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    auto* tipo = new QGroupBox(this);
    auto* filaTipo = new QHBoxLayout(tipo);
    ImpresoDocumentoOf = new QRadioButton(QStringLiteral("Documento de OF"), tipo);
    ImpresoDocumentoOf->setObjectName(QStringLiteral("ImpresoDocumentoOf"));
    ImpresoDocumentoOf->setChecked(true);
    ImpresoEtiquetaAdjuntaOF = new QRadioButton(QStringLiteral("Etiquetas Adjuntas de OF"), tipo);
    ImpresoEtiquetaAdjuntaOF->setObjectName(QStringLiteral("ImpresoEtiquetaAdjuntaOF"));
    filaTipo->addWidget(ImpresoDocumentoOf);
    filaTipo->addWidget(ImpresoEtiquetaAdjuntaOF);
    Campos()->addRow(tipo);
    // A switch of kind toggles both buttons, one off and one on; reacting to the checked one alone
    // loads the formats once.
    for (QRadioButton* b : {ImpresoDocumentoOf, ImpresoEtiquetaAdjuntaOF})
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ImpresoDocumentoOfClick();
        });
    const TCamposRango rango = Rango();
    rango(DesdeOrden, "DesdeOrden", QStringLiteral("Desde Orden"), QStringLiteral("0"), 9);
    rango(HastaOrden, "HastaOrden", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeSecuencia, "DesdeSecuencia", QStringLiteral("Desde Secuencia"), QStringLiteral("0"), 9);
    rango(HastaSecuencia, "HastaSecuencia", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    Opcion(ListarOrdenesValoradas, "ListarOrdenesValoradas", QStringLiteral("Listar Ordenes Valoradas"), true);
    Opcion(ListarDescripcionProceso, "ListarDescripcionProceso", QStringLiteral("Listar Descripción Proceso"), true);
    Opcion(SepararPorComponentes, "SepararPorComponentes", QStringLiteral("Separar Ordenes por Componentes"), true);
    Opcion(ImprimirOperacionesExternas, "ImprimirOperacionesExternas",
           QStringLiteral("Imprimir Operaciones Externas"), true);
    Opcion(ListarMateriales, "ListarMateriales", QStringLiteral("Listar Materiales"), true);
    Opcion(ImprimirDocElectronica, "ImprimirDocElectronica", QStringLiteral("Imprimir Doc. Electrónica"), true);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    // The default button was checked before its signal was connected, so the first format list has
    // to be loaded by hand.
    ImpresoDocumentoOfClick();
}

TfPRODLDOF::~TfPRODLDOF() = default;

void TfPRODLDOF::ImpresoDocumentoOfClick()
{
    CargarFormatos(m_almacen ? &m_almacen->Conexion() : nullptr,
                   ImpresoDocumentoOf->isChecked() ? QStringLiteral("Orden Fabricacion")
                                                   : QStringLiteral("Etiqueta Adjunta OF"));
}

void TfPRODLDOF::showEvent(QShowEvent* e)
{
    TfListadoSeleccion::showEvent(e);
    // A window can be shown again after being hidden; the preset range and the automatic run
    // belong to the first showing alone.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // The caller's order range, taken once; the next window starts from the defaults.
    const QVariant desde = property(kDesdeNumeroOrdenLDOF), hasta = property(kHastaNumeroOrdenLDOF);
    // Presets of 120 and 125 fill the boxes with that range; when both are absent or zero the
    // defaults 0 and 999999999 stay.
    if ((desde.isValid() && desde.toLongLong() != 0) || (hasta.isValid() && hasta.toLongLong() != 0)) {
        DesdeOrden->SetText(QString::number(desde.toLongLong()));
        HastaOrden->SetText(QString::number(hasta.toLongLong()));
    }
    // An invalid QVariant removes a dynamic property, so nothing of the preset remains on the
    // window.
    setProperty(kDesdeNumeroOrdenLDOF, QVariant());
    setProperty(kHastaNumeroOrdenLDOF, QVariant());
    // This comes after the boxes are filled, because the run reads its range from them.
    if (ListadoAutomatico)
        ListarAlAbrir();
}

// The switch outlives this window, so it is turned off here; otherwise the next listing that
// consults it would also start by itself.
void TfPRODLDOF::AlCerrar() { ListadoAutomatico = false; }

bool TfPRODLDOF::DatosCorrectos()
{
    // Evaluated before the && below, so the base class check runs even when one of the range boxes
    // is wrong.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    return EnterosValidos({{DesdeOrden, "Desde Orden"},
                           {HastaOrden, "Hasta Orden"},
                           {DesdeSecuencia, "Desde Secuencia"},
                           {HastaSecuencia, "Hasta Secuencia"}}) &&
           formato;
}

// Copies the boxes into a plain value that no longer depends on the controls.
// ImprimirDocElectronica is left out because it does not affect the order documents; Listado reads
// it directly.
TSeleccionDocumentoOF TfPRODLDOF::Seleccion() const
{
    TSeleccionDocumentoOF s;
    s.DesdeOrden = EnteroCajaLDOF(DesdeOrden);
    s.HastaOrden = EnteroCajaLDOF(HastaOrden);
    s.DesdeSecuencia = EnteroCajaLDOF(DesdeSecuencia);
    s.HastaSecuencia = EnteroCajaLDOF(HastaSecuencia);
    s.Etiquetas = ImpresoEtiquetaAdjuntaOF->isChecked();
    s.Valoradas = ListarOrdenesValoradas->Checked();
    s.DescripcionProceso = ListarDescripcionProceso->Checked();
    s.SepararPorComponentes = SepararPorComponentes->Checked();
    s.OperacionesExternas = ImprimirOperacionesExternas->Checked();
    s.Materiales = ListarMateriales->Checked();
    return s;
}

void TfPRODLDOF::Listar() { Listado(); }

void TfPRODLDOF::Listado()
{
    // Cleared before the first early return, so a run that stops there does not show the results
    // of the previous one.
    FilasListadas = {};
    ResultadoImpresion = -1;
    DocumentosImpresos.clear();
    if (!m_almacen || !fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    // Taken once for both parts of the run: events are processed while the orders are read, and a
    // box edited meanwhile must not give the linked documents another range.
    const TSeleccionDocumentoOF s = Seleccion();
    ImprimirDocumentos(s);
    // The linked documents go also when the run was stopped with Escape.
    if (ImprimirDocElectronica->Checked()) {
        // The linked documents depend on the order range alone; the sequences and the other
        // options do not narrow them.
        TImpresionDocumentosOrden documentos(m_almacen->Conexion());
        documentos.ImprimirConQt = ImprimirConQt;
        DocumentosImpresos = documentos.Imprimir(s.DesdeOrden, s.HastaOrden);
    }
}

void TfPRODLDOF::ImprimirDocumentos(const TSeleccionDocumentoOF& s)
{
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), ListadoAutomatico);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // This object has to live until ImprimirListado has read the tables, so it stays local to the
    // whole method; ConservarTemporales makes the tables outlast it.
    TTablasListado tablas(ConservarTemporales);
    TablaCabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"),
                                 TDocumentoOrdenFabricacion::DeclaracionCabecera());
    TablaLineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"),
                               TDocumentoOrdenFabricacion::DeclaracionLineas());
    // An empty name means the table could not be made; the run ends with ResultadoImpresion still
    // at -1.
    if (TablaCabecera.isEmpty() || TablaLineas.isEmpty())
        return;
    TDocumentoOrdenFabricacion documento(m_almacen->Conexion(), *m_almacen);
    // A function set by the caller wins; the data module is the fallback, and without either the
    // document gets an empty function.
    documento.Responsabilidad = Responsabilidad;
    if (!documento.Responsabilidad && ModuloDatos)
        documento.Responsabilidad = [](qint64 Orden) {
            // The key is the order number followed by a bar, so order 1250 is looked up as
            // "1250|". The four names fix the order of the values in the returned list.
            return ModuloDatos->MirarRegistroResponsabilidad(
                QStringLiteral("ORDEN"), QString::number(Orden) + QLatin1Char('|'),
                QStringLiteral("RealizadoPor;AprobadoPor;NombreRealizadoPor;NombreAprobadoPor"));
        };
    // The flag is shared, so an Escape pressed before this run would otherwise stop it at the
    // first document.
    EscapePulsado = false;
    // Escape between two documents stops the run before anything is printed.
    const auto cancelado = [] {
        // Reading runs in the interface thread; unless pending events are handled here, the Escape
        // key would not reach the flag before the loop ends.
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    QString error;
    // Grabar is reached only when Leer succeeds, so a stopped or failed read writes no rows and
    // prints nothing. A stop that leaves the error text empty ends without a message.
    if (!documento.Leer(s, FilasListadas, error, cancelado) ||
        !TDocumentoOrdenFabricacion::Grabar(general, TablaCabecera, TablaLineas, FilasListadas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    // An empty range leaves the tables empty and says nothing.
    if (FilasListadas.Cabeceras.isEmpty())
        return;
    // Reached only with at least one header; in every other case ResultadoImpresion keeps the -1
    // set by Listado.
    ResultadoImpresion = static_cast<int>(
        ImprimirListado(ImpresoraIncondicional, {TablaCabecera, TablaLineas,
                                                 QStringLiteral("NumeroOrden;CodigoComponente;Linea;LineaMemo"),
                                                 QStringLiteral("NumeroOrden;CodigoComponente")}));
}
