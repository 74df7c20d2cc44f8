/*
 * Collects the ranges, sort order, states and valuation for the customer order listing and runs
 * the report with them. DatosCorrectos validates the texts, Parametros copies the form into a
 * plain structure, and Listar gives that structure to a TfPEQRLPED, which prepares the lines and
 * then prints or previews them. The outcome of the last run stays in LineasListadas,
 * TituloListado, RestriccionesListado and PaginasPDF, which Listar resets at the start of each
 * run.
 */
#include "sales/orders/windows/TfPEDILPED.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/RangosListado.h"
#include "sales/orders/windows/TfPEQRLPED.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace
{
const QString kFechaListadoPedidos = QStringLiteral("dd/MM/yyyy");

// Grupo must already have a layout, because the button is added to it without a null check. Qt
// makes radio buttons with the same parent exclusive, so each group box keeps its own single
// choice and marking one here does not clear another group.
QRadioButton* BotonListadoPedidos(QWidget* Grupo, const char* Nombre, const QString& Texto, bool Marcado = false)
{
    auto* b = new QRadioButton(Texto, Grupo);
    b->setObjectName(QLatin1String(Nombre));
    b->setChecked(Marcado);
    Grupo->layout()->addWidget(b);
    return b;
}

// Needs a group with a layout, like the radio button helper, but these boxes are independent, so
// several can be checked at once or none.
TCheckBox* CajaListadoPedidos(QWidget* Grupo, const char* Nombre, const QString& Texto, bool Marcada)
{
    auto* c = new TCheckBox(Grupo, Texto);
    c->SetName(QLatin1String(Nombre));
    c->SetChecked(Marcada);
    Grupo->layout()->addWidget(c);
    return c;
}

QGroupBox* GrupoListadoPedidos(QWidget* Ventana, QFormLayout* Campos, const QString& Titulo)
{
    auto* g = new QGroupBox(Titulo, Ventana);
    // Constructing the layout with the group as parent installs it there and gives the group
    // ownership. The button and check box helpers depend on it when they call layout().
    new QHBoxLayout(g);
    Campos->addRow(g);
    return g;
}

// An empty date box sets no bound.
} // namespace

TfPEDILPED::TfPEDILPED(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fPEDILPED"), QStringLiteral("Listado de Pedidos de Cliente"))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    const int anio = Reloj::Hoy().year();
    // Shared by the upper registration date and the upper delivery date, so both end on 31
    // December of the current year.
    const QString finAnio = QDate(anio, 12, 31).toString(kFechaListadoPedidos);
    const TCamposRango rango = Rango();
    rango(DesdeRegistro, "DesdeRegistro", QStringLiteral("Desde Nº Registro"), QStringLiteral("0"), 9);
    rango(HastaRegistro, "HastaRegistro", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFechaRegistro, "DesdeFechaRegistro", QStringLiteral("Desde Fecha Registro"),
          QDate(anio, 1, 1).toString(kFechaListadoPedidos), 10);
    rango(HastaFechaRegistro, "HastaFechaRegistro", QStringLiteral("Hasta"), finAnio, 10);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), {}, 30);
    // Thirty z's fill the size given to the box and serve as the upper text bound: in plain
    // alphabetical order a code such as "abc" falls before them.
    rango(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 30);
    // Starts blank, which means no lower delivery bound, so by default old deliveries are not cut
    // off although the upper bound is the end of the year.
    rango(DesdeFechaEntrega, "DesdeFechaEntrega", QStringLiteral("Desde Fecha Entrega"), {}, 10);
    rango(HastaFechaEntrega, "HastaFechaEntrega", QStringLiteral("Hasta"), finAnio, 10);
    rango(DesdeCodigoAgente, "DesdeCodigoAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 20);
    rango(HastaCodigoAgente, "HastaCodigoAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 20);
    rango(DesdeCodigoResponsableCuenta, "DesdeCodigoResponsableCuenta", QStringLiteral("Desde Responsable"),
          QStringLiteral("0"), 20);
    rango(HastaCodigoResponsableCuenta, "HastaCodigoResponsableCuenta", QStringLiteral("Hasta"), QStringLiteral("9999"),
          20);
    pbRangoGruposAnalisis = new TButton(this, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    pbRangoGruposAnalisis->SetName(QStringLiteral("pbRangoGruposAnalisis"));
    // The lambda drops the checked flag that clicked sends, since the handler takes a QObject
    // pointer instead.
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    Campos()->addRow(pbRangoGruposAnalisis);

    QGroupBox* clasificacion = GrupoListadoPedidos(this, Campos(), QStringLiteral("Tipo Clasificación"));
    PorRegistro = BotonListadoPedidos(clasificacion, "PorRegistro", QStringLiteral("Por Nº Registro"), true);
    PorCliente = BotonListadoPedidos(clasificacion, "PorCliente", QStringLiteral("Por Cliente"));
    PorArticulo = BotonListadoPedidos(clasificacion, "PorArticulo", QStringLiteral("Por Artículo "));
    PorFechaEntrega = BotonListadoPedidos(clasificacion, "PorFechaEntrega", QStringLiteral("Por Fecha Entrega"));
    PorAgente = BotonListadoPedidos(clasificacion, "PorAgente", QStringLiteral("Por Agente"));
    PorResponsableCuenta = BotonListadoPedidos(clasificacion, "PorResponsableCuenta", QStringLiteral("Por Responsable"));
    QGroupBox* situacion = GrupoListadoPedidos(this, Campos(), QStringLiteral("Situación"));
    // The default states are the planned and pending orders; finished and cancelled ones have to
    // be asked for.
    Previstos = CajaListadoPedidos(situacion, "Previstos", QStringLiteral("Previstos"), true);
    Pendientes = CajaListadoPedidos(situacion, "Pendientes", QStringLiteral("Pendientes"), true);
    Terminados = CajaListadoPedidos(situacion, "Terminados", QStringLiteral("Terminados"), false);
    Anulados = CajaListadoPedidos(situacion, "Anulados", QStringLiteral("Anulados"), false);
    QGroupBox* valoracion = GrupoListadoPedidos(this, Campos(), QStringLiteral("Valoración"));
    SinValorar = BotonListadoPedidos(valoracion, "SinValorar", QStringLiteral("Sin valorar"), true);
    EnMonedaBase = BotonListadoPedidos(valoracion, "EnMonedaBase", QStringLiteral("En Moneda Base"));
    EnMonedaOriginal = BotonListadoPedidos(valoracion, "EnMonedaOriginal", QStringLiteral("En Moneda Original"));
    QGroupBox* opciones = GrupoListadoPedidos(this, Campos(), QStringLiteral("Opciones"));
    SepararEnPaginas = CajaListadoPedidos(opciones, "SepararEnPaginas", QStringLiteral("Separar en Páginas"), false);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfPEDILPED::~TfPEDILPED() = default;

void TfPEDILPED::pbRangoGruposAnalisisClick(QObject*)
{
    // The current selection goes in as the starting point and the result replaces it, so reopening
    // the dialog continues from the last choice. Without a data module the button does nothing.
    // The choice reaches the report when Parametros copies it.
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo,Cliente,Agente"), GruposAnalisisSeleccionados);
}

// Checks run in a fixed order and stop at the first failure: whole numbers, then registration
// dates, then delivery dates. The article bounds are free text and are not checked. It does not
// compare lower with upper bounds.
bool TfPEDILPED::DatosCorrectos()
{
    // The titles name each edit in full because several are labelled just "Hasta" on the form.
    const std::pair<TEdit*, const char*> enteros[] = {
        {DesdeRegistro, "Desde Registro"},
        {HastaRegistro, "Hasta Registro"},
        {DesdeCliente, "Desde Cliente"},
        {HastaCliente, "Hasta Cliente"},
        {DesdeCodigoAgente, "Desde Agente"},
        {HastaCodigoAgente, "Hasta Agente"},
        {DesdeCodigoResponsableCuenta, "Desde Responsable de Cuenta"},
        {HastaCodigoResponsableCuenta, "Hasta Responsable de Cuenta"}};
    // The titles are decoded as UTF-8, so accented text can be added to the table if the source is
    // compiled with that encoding.
    for (const auto& [edit, titulo] : enteros)
        if (!EsEnteroValido(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    if (!EsFechaValida(DesdeFechaRegistro->Text(), QStringLiteral("Desde Fecha Registro")) ||
        !EsFechaValida(HastaFechaRegistro->Text(), QStringLiteral("Hasta Fecha Registro")))
        return false;
    const std::pair<TEdit*, const char*> entregas[] = {{DesdeFechaEntrega, "Desde Fecha Entrega"},
                                                       {HastaFechaEntrega, "Hasta Fecha Entrega"}};
    // Blank or space-only delivery dates pass, matching the optional conversion in Parametros;
    // other text must be a valid date.
    for (const auto& [edit, titulo] : entregas)
        if (!edit->Text().trimmed().isEmpty() && !EsFechaValida(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    return true;
}

// Takes a snapshot by value, so the report works from this structure and not from the widgets. It
// assumes DatosCorrectos has accepted the texts, as nothing is reported from here.
ParametrosListadoPedidos TfPEDILPED::Parametros() const
{
    ParametrosListadoPedidos p;
    p.DesdeRegistro = EnteroRangoListado(DesdeRegistro);
    p.HastaRegistro = EnteroRangoListado(HastaRegistro);
    p.DesdeFechaRegistro = TextoAFechaHora(DesdeFechaRegistro->Text());
    p.HastaFechaRegistro = TextoAFechaHora(HastaFechaRegistro->Text());
    // Delivery dates use the optional conversion because DatosCorrectos lets them be blank,
    // whereas the registration dates above are required.
    p.DesdeFechaEntrega = FechaOpcionalRangoListado(DesdeFechaEntrega);
    p.HastaFechaEntrega = FechaOpcionalRangoListado(HastaFechaEntrega);
    p.DesdeCliente = EnteroRangoListado(DesdeCliente);
    p.HastaCliente = EnteroRangoListado(HastaCliente);
    p.DesdeCodigoAgente = EnteroRangoListado(DesdeCodigoAgente);
    p.HastaCodigoAgente = EnteroRangoListado(HastaCodigoAgente);
    p.DesdeCodigoResponsableCuenta = EnteroRangoListado(DesdeCodigoResponsableCuenta);
    p.HastaCodigoResponsableCuenta = EnteroRangoListado(HastaCodigoResponsableCuenta);
    p.DesdeArticulo = DesdeArticulo->Text();
    p.HastaArticulo = HastaArticulo->Text();
    p.Previstos = Previstos->Checked();
    p.Pendientes = Pendientes->Checked();
    p.Terminados = Terminados->Checked();
    p.Anulados = Anulados->Checked();
    p.SepararEnPaginas = SepararEnPaginas->Checked();
    // The first button checked in this order, else by customer.
    const std::pair<QRadioButton*, const char*> clasificaciones[] = {{PorRegistro, "PorRegistro"},
                                                                     {PorArticulo, "PorArticulo"},
                                                                     {PorFechaEntrega, "PorFechaEntrega"},
                                                                     {PorAgente, "PorAgente"},
                                                                     {PorResponsableCuenta, "PorResponsableCuenta"}};
    p.Clasificacion = QStringLiteral("PorCliente");
    for (const auto& [boton, nombre] : clasificaciones)
        if (boton->isChecked()) {
            p.Clasificacion = QLatin1String(nombre);
            break;
        }
    // Two tests are enough for three buttons: the group starts with one checked and stays
    // exclusive, so if neither of the first two is checked the original currency is chosen.
    p.Valoracion = SinValorar->isChecked()     ? QStringLiteral("SinValorar")
                   : EnMonedaBase->isChecked() ? QStringLiteral("EnMonedaBase")
                                               : QStringLiteral("EnMonedaOriginal");
    p.GruposAnalisis = GruposAnalisisSeleccionados;
    return p;
}

void TfPEDILPED::Listar()
{
    // Cleared before any early return, so a run that stops for lack of a warehouse module or
    // because Preparar fails leaves empty results and 0 pages, not those of the previous run.
    LineasListadas.clear();
    TituloListado.clear();
    RestriccionesListado.clear();
    PaginasPDF = 0;
    if (!m_almacen)
        return;
    TOpcionesListadoBandas salida;
    salida.VentanaSeleccion = this;
    salida.Previsualizar = VisualizacionPrevia->Checked();
    salida.ImpresoraIncondicional = ImpresoraIncondicional;
    // The report lives on the stack for this call, so whatever is needed afterwards must be copied
    // out before Listar returns.
    TfPEQRLPED informe(Parametros(), salida);
    // Preparar must succeed before the lines, title and restrictions are read. ModuloDatos is
    // passed as it stands, even when null.
    if (!informe.Preparar(m_almacen->Conexion(), ModuloDatos, m_almacen))
        return;
    // Lines, title and restrictions are taken between Preparar and Ejecutar, so they are already
    // in place while the report is being printed or previewed. The page count has to wait, since
    // it is what Ejecutar returns.
    LineasListadas = informe.Lineas();
    TituloListado = informe.Marco().Informe().Titulo;
    RestriccionesListado = informe.Marco().Restricciones();
    PaginasPDF = informe.Ejecutar();
}
