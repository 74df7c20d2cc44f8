/*
 * Runs the batch sending window: it lists invoices, lets the user mark rows and sends the marked
 * ones. FiltroSituacionF, OrdenacionF and ValoresPreseleccionF hold the state filter, the order
 * and the field values; the menus and dialogs edit them, ClausulaRestriccion turns the field
 * values into a clause with parameters, and CargarFacturas queries and fills the grid. Marks live
 * in m_seleccion as invoice keys, not in the grid, so they outlast a reload and RefrescarSeleccion
 * paints them again. A send takes those keys, holds the window disabled, then reports, reloads and
 * brings the selection up to date.
 */
#include "tax/windows/TfTBAISRVE.h"

#include "tax/services/EnvioTrasFacturar.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/ClausulaWHEREParametros.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/ADOQuery.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/TextoPantalla.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/db/SqlConnection.h"
#include "tax/services/EnvioTrasFacturar.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/windows/InformeEnvioTBAI.h"
#include "tax/windows/ProgresoEnvioTBAI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// The index is the grid column. Column 0 is the mark and columns 1 to 11 follow the query's
// columns shifted by one, so query column 8 is shown under "Situación TBAI", column 9. TextoCelda,
// SeleccionarSituacion and CargarFacturas rely on these positions by number; inserting a title
// means adjusting them all.
const QStringList kTitulos = {" ", "N.Factura", "Fecha", "Cliente", "Nombre", "NIF", "Origen",
                              "Total", "Situación", "Situación TBAI", "F.Operación",
                              "Descripción Operación"};

// The state filter's check entries, in menu order, grouped; the state is the name without
// "Filtrar_" and with "_" as "-".
const QList<QList<std::pair<const char*, const char*>>> kFiltros = {
    {{"Filtrar_Pendiente", "Ver Pendientes"}, {"Filtrar_Anulada_Pendiente", "Ver Anuladas Pendientes"}},
    {{"Filtrar_Enviado_Correcto", "Ver Enviadas Correctas"},
     {"Filtrar_Enviado_Incorrecto", "Ver Enviadas Incorrectas"},
     {"Filtrar_Enviado_Parcial", "Ver Enviadas Parciales"}},
    {{"Filtrar_Modificado_Correcto", "Ver Modificadas Correctas"},
     {"Filtrar_Modificado_Incorrecto", "Ver Modificadas Incorrectas"},
     {"Filtrar_Modificado_Parcial", "Ver Modificadas Parciales"}},
    {{"Filtrar_Anulado_Correcto", "Ver Anuladas Correctas"},
     {"Filtrar_Anulado_Incorrecto", "Ver Anuladas Incorrectas"},
     {"Filtrar_Anulado_Parcial", "Ver Anuladas Parciales"}}};

const QString kSinRestricciones = QStringLiteral(
    "No ha realizado ninguna restricción de valores. ¿Desea continuar y presentar todos los datos "
    "disponibles?");

// The object name of a menu entry is data: "Filtrar_Anulada_Pendiente" loses its 8-character
// prefix and becomes the state "Anulada-Pendiente". Renaming an entry therefore changes the state
// it filters.
QString SituacionDeEntrada(const QString& nombre)
{
    return nombre.mid(int(qstrlen("Filtrar_"))).replace(QLatin1Char('_'), QLatin1Char('-'));
}

// The column is the grid's, not the query's.
QString TextoCelda(const QVariant& v, int columna)
{
    // "Fecha" and "F.Operación" show the day only; the time part is dropped.
    if (columna == 2 || columna == 10)
        return TextoPantalla(QString(), QVariant(v.toDateTime().date()));
    // Spanish format whatever the system locale: 12.5 reads "12,50", and a null total reads "0,00"
    // because it converts to zero.
    if (columna == 7)
        return QLocale(QLocale::Spanish).toString(v.toDouble(), 'f', 2);
    return v.toString();
}

} // namespace

// The filter and order texts are set before the menus are built, because the menus take their
// ticks from them, and the grid must exist before the first load.
TfTBAISRVE::TfTBAISRVE(QWidget* parent, TMDTicketBAI* MDTicketBAI)
    : TForm(parent)
    , m_md(MDTicketBAI)
{
    SetName(QStringLiteral("fTBAISRVE"));
    setWindowTitle(QStringLiteral("Envío de Facturas a TicketBAI/BATUZ"));
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    // A sending in progress holds the window: its run and its report need it.
    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = !m_enviando; };
    // A module passed in is borrowed and must outlive the window; without one the window creates
    // its own and keeps it in m_propio.
    if (!m_md) {
        m_propio = std::make_unique<TMDTicketBAI>();
        m_md = m_propio.get();
    }
    Hoy = [] { return Reloj::Hoy(); };
    // Only the answer "SI" counts as consent; any other text is taken as a refusal.
    Confirmar = [](const QString& pregunta) {
        QString respuesta;
        return MensajeConfirmacion(pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    };
    // States are joined by bare commas, since MarcarFiltrosSituacion looks for them whole between
    // two commas.
    FiltroSituacionF = QStringLiteral(
        "Pendiente,Anulada-Pendiente,Enviado-Incorrecto,Anulado-Incorrecto,Duplicado - pendiente de verificar");
    OrdenacionF = QStringLiteral("Fecha ASC");
    // A range written as lower|upper, like the date line: from "!" to a hundred "z". An empty
    // FirmaFactura sorts below the lower bound.
    ValoresPreseleccionF = QStringLiteral("FirmaFactura=!|") + QString(100, QLatin1Char('z'));
    Construir();
    ConstruirMenus();
    MostrarVersion();
    // The first list: the default restriction, never asked about.
    if (ClausulaRestriccion(false))
        CargarFacturas();
    // Comes last, so that whatever it sets off finds the controls built and the first load already
    // attempted.
    DoCreate();
}

TfTBAISRVE::~TfTBAISRVE() = default;

void TfTBAISRVE::Construir()
{
    // Gives a button its name, caption and hint only; clicks are connected apart, and those of the
    // two buttons that open menus wait for ConstruirMenus.
    auto boton = [this](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        return b;
    };
    pbSeleccionarTodo = boton("pbSeleccionarTodo", QStringLiteral("Todos"),
                              QStringLiteral("Seleccionar todos los registros de la consulta actual"));
    pbDeseleccionarTodo = boton("pbDeseleccionarTodo", QStringLiteral("Ninguno"),
                                QStringLiteral("Deseleccionar todos los registros de la consulta actual"));
    pbIntercambiarSeleccion = boton("pbIntercambiarSeleccion", QStringLiteral("Invertir"),
                                    QStringLiteral("Invertir la selección de registros de la consulta actual"));
    pbFechaLimite = boton("pbFechaLimite", QStringLiteral("Fecha Límite"),
                          QStringLiteral("Activar Restricciones de Fecha Límite"));
    pbEnviar_Datos = boton("pbEnviar_Datos", QStringLiteral("Enviar"),
                           QStringLiteral("Enviar la selección actual como Alta de Registros"));
    pbSalir = boton("pbSalir", QStringLiteral("Salir"), QStringLiteral("Salir"));
    pbFiltrar_Campos = boton("pbFiltrar_Campos", QStringLiteral("Campos"),
                             QStringLiteral("Filtrar los registros de la consulta actual por campos"));
    connect(pbFiltrar_Campos, &QPushButton::clicked, this, [this] { pbFiltrar_CamposClick(); });
    pbFiltrar2_Situaciones = boton("pbFiltrar2_Situaciones", QStringLiteral("Situaciones"),
                                   QStringLiteral("Seleccionar registros atendiendo a la Situación y otras restricciones"));
    pbSeleccionar2_Situacion = boton("pbSeleccionar2_Situacion", QStringLiteral("Por Situación"),
                                     QStringLiteral("Seleccionar registros con determinada Situación"));
    pbImprimir = boton("pbImprimir", QStringLiteral("Listado"),
                       QStringLiteral("Listado Programable de la consulta actual"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    pbIrADocumentoSeleccionado = boton("pbIrADocumentoSeleccionado", QStringLiteral("Documento"),
                                       QStringLiteral("Acceso al Documento Indicado"));
    connect(pbIrADocumentoSeleccionado, &QPushButton::clicked, this, [this] { IrADocumentoSeleccionadoClick(); });
    connect(pbSeleccionarTodo, &QPushButton::clicked, this, [this] { SeleccionarTodoClick(); });
    connect(pbDeseleccionarTodo, &QPushButton::clicked, this, [this] { DeseleccionarTodoClick(); });
    connect(pbIntercambiarSeleccion, &QPushButton::clicked, this, [this] { IntercambiarSeleccionClick(); });
    connect(pbFechaLimite, &QPushButton::clicked, this, [this] { ActivarRestriccionesFechaLimiteClick(); });
    connect(pbEnviar_Datos, &QPushButton::clicked, this, [this] { pbEnviar_DatosClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });

    DBGridF = new QTableWidget(this);
    DBGridF->setObjectName(QStringLiteral("DBGridF"));
    DBGridF->setColumnCount(int(kTitulos.size()));
    DBGridF->setHorizontalHeaderLabels(kTitulos);
    DBGridF->setColumnWidth(0, 16);
    // Cells are read-only, which leaves the double click free to mark and unmark the row.
    DBGridF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridF->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridF->verticalHeader()->hide();
    DBGridF->horizontalHeader()->setStretchLastSection(true);
    // The column is ignored: a double click on any cell acts on its whole row.
    connect(DBGridF, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { DBGridDblClick(fila); });

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetSimplePanel(true);
    PanelVersion = new QLabel(StatusBar1);
    PanelVersion->setObjectName(QStringLiteral("PanelVersion"));
    // A permanent widget keeps its place at the right of the bar while progress messages come and
    // go beside it.
    StatusBar1->addPermanentWidget(PanelVersion);
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Filtrar"), this));
    barra->addWidget(pbFiltrar_Campos);
    barra->addWidget(pbFiltrar2_Situaciones);
    barra->addWidget(new QLabel(QStringLiteral("Seleccionar"), this));
    for (QPushButton* b : {pbSeleccionarTodo, pbDeseleccionarTodo, pbIntercambiarSeleccion,
                           pbSeleccionar2_Situacion, pbFechaLimite, pbEnviar_Datos, pbImprimir,
                           pbIrADocumentoSeleccionado})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(pbSalir);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(barra);
    principal->addWidget(DBGridF, 1);
    principal->addWidget(StatusBar1);
}

// The menus must all exist before the last two calls, which tick the state entries and fill the
// "Ordenar Por" submenu.
void TfTBAISRVE::ConstruirMenus()
{
    PopupMenuFiltrarSituacion = new QMenu(this);
    PopupMenuFiltrarSituacion->setObjectName(QStringLiteral("PopupMenuFiltrarSituacion"));
    PopupMenuFiltrarSituacion->addAction(QStringLiteral("Activar Restricciones de Fecha Límite"), this,
                                         [this] { ActivarRestriccionesFechaLimiteClick(); });
    PopupMenuFiltrarSituacion->addSeparator();
    // The caption doubles as the identifier: VerSoloClick compares this same text, so a caption
    // changed only here would match no preset and untick everything.
    for (const QString& preset : {QStringLiteral("Ver Solo Pendientes"), QStringLiteral("Ver Solo No Correctas"),
                                  QStringLiteral("Ver Solo Parciales"),
                                  QStringLiteral("Ver Solo Pendientes y No Correctas")})
        PopupMenuFiltrarSituacion->addAction(preset, this, [this, preset] { VerSoloClick(preset); });
    for (const auto& grupo : kFiltros) {
        PopupMenuFiltrarSituacion->addSeparator();
        for (const auto& [nombre, texto] : grupo) {
            QAction* a = PopupMenuFiltrarSituacion->addAction(QString::fromUtf8(texto));
            a->setObjectName(QString::fromLatin1(nombre));
            a->setCheckable(true);
            // Connected to triggered, which Qt emits for the user's click but not for setChecked.
            // MarcarFiltrosSituacion and VerSoloClick can thus set many ticks without a reload for
            // each.
            connect(a, &QAction::triggered, this, [this, a] { FiltrarSituacion(a); });
        }
    }
    connect(pbFiltrar2_Situaciones, &QPushButton::clicked, this, [this] {
        PopupMenuFiltrarSituacion->popup(pbFiltrar2_Situaciones->mapToGlobal(pbFiltrar2_Situaciones->rect().bottomLeft()));
    });

    PopupMenuSeleccionarSituacion = new QMenu(this);
    PopupMenuSeleccionarSituacion->setObjectName(QStringLiteral("PopupMenuSeleccionarSituacion"));
    // A pair of null pointers stands for a separator.
    const std::pair<const char*, const char*> seleccion[] = {
        {"Seleccionar Pendientes", "Pendiente"},
        {nullptr, nullptr},
        {"Seleccionar Enviada Correctas", "Enviado-Correcto"},
        {"Seleccionar Enviada Incorrectas", "Enviado-Incorrecto"},
        {nullptr, nullptr},
        {"Seleccionar Anulada Correctas", "Anulado-Correcto"},
        {"Seleccionar Anulada Incorrectas", "Anulado-Incorrecto"}};
    for (const auto& [texto, situacion] : seleccion) {
        if (!texto) {
            PopupMenuSeleccionarSituacion->addSeparator();
            continue;
        }
        // The lambda keeps its own copy of the state, as the menu is used long after this loop has
        // ended.
        const QString estado = QString::fromLatin1(situacion);
        PopupMenuSeleccionarSituacion->addAction(QString::fromLatin1(texto), this,
                                                 [this, estado] { SeleccionarSituacion(estado); });
    }
    connect(pbSeleccionar2_Situacion, &QPushButton::clicked, this, [this] {
        PopupMenuSeleccionarSituacion->popup(
            pbSeleccionar2_Situacion->mapToGlobal(pbSeleccionar2_Situacion->rect().bottomLeft()));
    });

    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    PopupMenuGrid->addAction(QStringLiteral("Seleccionar todos los registros"), this, [this] { SeleccionarTodoClick(); });
    PopupMenuGrid->addAction(QStringLiteral("Deseleccionar todos los registros"), this, [this] { DeseleccionarTodoClick(); });
    PopupMenuGrid->addAction(QStringLiteral("Invertir la selección"), this, [this] { IntercambiarSeleccionClick(); });
    PopupMenuGrid->addSeparator();
    OrdenarPor = PopupMenuGrid->addMenu(QStringLiteral("Ordenar Por"));
    OrdenarPor->setObjectName(QStringLiteral("OrdenarPor"));
    PopupMenuGrid->addAction(QStringLiteral("Cancelar Ordenación"), this, [this] { CancelarOrdenacionClick(); });
    DBGridF->setContextMenuPolicy(Qt::CustomContextMenu);
    // A table reports this position in the coordinates of its viewport, not of the whole widget;
    // mapping from the grid itself would shift the menu by the height of the headers.
    connect(DBGridF, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuGrid->popup(DBGridF->viewport()->mapToGlobal(p)); });
    MarcarFiltrosSituacion();
    ConstruirMenuOrdenacion();
}

// Finds the entry for a state as the filter text writes it: "Enviado-Correcto" gives the entry
// named "Filtrar_Enviado_Correcto". The checkable test passes over separators and presets; a state
// without an entry gives null.
QAction* TfTBAISRVE::EntradaFiltro(const QString& Situacion) const
{
    for (QAction* a : PopupMenuFiltrarSituacion->actions())
        if (a->isCheckable() && SituacionDeEntrada(a->objectName()) == Situacion)
            return a;
    return nullptr;
}

// The name is field, underscore and direction, such as "Fecha_ASC". The result holds only until
// ConstruirMenuOrdenacion runs again, because that clears the submenu and its entries.
QAction* TfTBAISRVE::EntradaOrden(const QString& Nombre) const
{
    for (QAction* a : OrdenarPor->actions())
        if (a->objectName() == Nombre)
            return a;
    return nullptr;
}

void TfTBAISRVE::MarcarFiltrosSituacion()
{
    // Commas at both ends make the search match whole states: ",Pendiente," is not found in
    // ",Anulada-Pendiente,", though the bare word would be.
    const QString filtro = QLatin1Char(',') + FiltroSituacionF + QLatin1Char(',');
    for (QAction* a : PopupMenuFiltrarSituacion->actions())
        if (a->isCheckable())
            a->setChecked(filtro.contains(QLatin1Char(',') + SituacionDeEntrada(a->objectName()) + QLatin1Char(',')));
}

void TfTBAISRVE::FiltrarSituacion(QAction* Entrada)
{
    // A triggered checkable entry has already flipped its own mark.
    Q_UNUSED(Entrada);
    // The filter is rebuilt from all the ticks, not from the entry clicked, which is why
    // VerSoloClick can pass null. No tick at all gives an empty filter.
    QStringList estados;
    for (QAction* a : PopupMenuFiltrarSituacion->actions())
        if (a->isCheckable() && a->isChecked())
            estados << SituacionDeEntrada(a->objectName());
    FiltroSituacionF = estados.join(QLatin1Char(','));
    AplicarFiltros();
}

void TfTBAISRVE::VerSoloClick(const QString& Preset)
{
    // Writes every checkable entry, on or off, so a preset replaces the earlier ticks instead of
    // adding to them. "Ver Solo No Correctas", for example, leaves ticked just the Enviado,
    // Modificado and Anulado entries that end in "Incorrecto".
    for (QAction* a : PopupMenuFiltrarSituacion->actions()) {
        if (!a->isCheckable())
            continue;
        const QString n = a->objectName();
        const bool pendiente = n == QLatin1String("Filtrar_Pendiente");
        bool marcar = false;
        if (Preset == QLatin1String("Ver Solo Pendientes"))
            marcar = pendiente || n == QLatin1String("Filtrar_Anulada_Pendiente");
        else if (Preset == QLatin1String("Ver Solo No Correctas"))
            marcar = n.endsWith(QLatin1String("Incorrecto"));
        else if (Preset == QLatin1String("Ver Solo Pendientes y No Correctas"))
            marcar = pendiente || n.endsWith(QLatin1String("Incorrecto"));
        else if (Preset == QLatin1String("Ver Solo Parciales"))
            marcar = pendiente || n.endsWith(QLatin1String("Parcial"));
        a->setChecked(marcar);
    }
    // One call after the loop: the filter is composed and the list reloaded a single time with the
    // final ticks.
    FiltrarSituacion(nullptr);
}

void TfTBAISRVE::SeleccionarSituacion(const QString& Situacion)
{
    {
        // The block ends the walk before the marks are painted: its destructor turns grid updates
        // back on and restores the cursor.
        TRecorridoLista recorrido(this);
        for (int f = 0; f < DBGridF->rowCount(); ++f) {
            QString estado = DBGridF->item(f, 9)->text();
            // An invoice with no TicketBAI state yet counts as pending, so "Seleccionar
            // Pendientes" marks it too.
            if (estado.isEmpty())
                estado = QStringLiteral("Pendiente");
            if (estado != Situacion)
                continue;
            const QString clave = DBGridF->item(f, 0)->data(Qt::UserRole).toString();
            MostrarEstado(QStringLiteral("Seleccionando..") + clave);
            m_seleccion.Marcar(clave, true);
        }
    }
    RefrescarSeleccion();
}

// Called again when the order falls back to its default, so it first empties the submenu and then
// takes the ticks from OrdenacionF.
void TfTBAISRVE::ConstruirMenuOrdenacion()
{
    OrdenarPor->clear();
    const QString orden = QLatin1Char(',') + OrdenacionF + QLatin1Char(',');
    // Every column after the calculated mark: the list's own columns, in grid order.
    const QStringList& campos = enviolotetbai::CamposLista();
    for (int i = 0; i < campos.size(); ++i) {
        // Field i is shown in grid column i + 1, because column 0 is the mark: field 0 takes the
        // title "N.Factura".
        const QString titulo = kTitulos[i + 1];
        for (const char* sentido : {"ASC", "DESC"}) {
            const QString termino = campos[i] + QLatin1Char(' ') + QLatin1String(sentido);
            QAction* a = OrdenarPor->addAction(
                titulo + (qstrcmp(sentido, "ASC") == 0 ? QStringLiteral(" Ascendente") : QStringLiteral(" Descendente")));
            // Ordenar reads the field and the direction back from this name, so both parts and the
            // underscore between them matter.
            a->setObjectName(campos[i] + QLatin1Char('_') + QLatin1String(sentido));
            a->setCheckable(true);
            a->setChecked(orden.contains(QLatin1Char(',') + termino + QLatin1Char(',')));
            connect(a, &QAction::triggered, this, [this, a] { Ordenar(a); });
        }
        if (i + 1 < campos.size())
            OrdenarPor->addSeparator();
    }
}

void TfTBAISRVE::Ordenar(QAction* Entrada)
{
    // The triggered entry has flipped itself; the other direction of its field goes off.
    const QString campo = Entrada->objectName().section(QLatin1Char('_'), 0, 0);
    // A field can be sorted in one direction only. Separators have no object name and so never
    // match the field.
    for (QAction* a : OrdenarPor->actions())
        if (a != Entrada && a->objectName().section(QLatin1Char('_'), 0, 0) == campo)
            a->setChecked(false);
    // Terms come out in menu order, not in the order of the clicks: with two fields ticked, the
    // one further left in the grid is the main sort key.
    QStringList terminos;
    for (QAction* a : OrdenarPor->actions())
        if (a->isCheckable() && a->isChecked())
            terminos << a->objectName().replace(QLatin1Char('_'), QLatin1Char(' '));
    OrdenacionF = terminos.join(QLatin1Char(','));
    AplicarFiltros();
}

void TfTBAISRVE::CancelarOrdenacionClick()
{
    // The empty text is enough: CargarFacturas replaces it with "Fecha ASC" and rebuilds the
    // submenu so its ticks agree.
    OrdenacionF.clear();
    AplicarFiltros();
}

// Runs the list's query afresh with the current filter, order and restriction, so the report does
// not depend on the marks or on the texts in the grid.
void TfTBAISRVE::pbImprimirClick()
{
    TXOQDatabase* db = m_md->Database();
    if (!db || !ModuloDatos)
        return;
    // Works on a copy, so that m_parametros stays as the restriction left it for the next load.
    QVariantList parametros = m_parametros;
    QString sql = enviolotetbai::SentenciaLista(FiltroSituacionF, OrdenacionF, m_restriccion, parametros);
    // The dataset names its parameters.
    for (int i = 0; i < parametros.size(); ++i)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral(":P%1").arg(i));
    TADOQuery consulta;
    consulta.SetConnection(&db->Conexion());
    consulta.SQL().SetText(sql);
    // The loop above replaces the first "?" still left on each pass, so with two parameters the
    // text ends up with :P0 and :P1 in list order, and value i belongs to name Pi.
    for (int i = 0; i < parametros.size(); ++i)
        consulta.Parameters().SetParamValues(QStringLiteral("P%1").arg(i), parametros[i]);
    // A query that cannot be opened ends in a notice, and no report is started.
    try {
        consulta.Open();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return;
    }
    ModuloDatos->ListadoProgramableDataSet(&consulta, QStringLiteral("TBAI.Facturas"),
                                           QStringLiteral("TBAI Facturas"));
}

// Acts on the grid's current row, whether marked or not, and takes the invoice number from column
// 1. Returns null when there is no current row.
TForm* TfTBAISRVE::IrADocumentoSeleccionadoClick()
{
    const int fila = DBGridF->currentRow();
    if (fila < 0 || !DBGridF->item(fila, 1))
        return nullptr;
    return AbrirVentanaEnRegistro(QStringLiteral("TfFACTHFAC"), QStringLiteral("Histórico de Facturas"),
                                  {DBGridF->item(fila, 1)->text().toInt()}, parentWidget());
}

void TfTBAISRVE::pbFiltrar_CamposClick()
{
    if (!ModuloDatos)
        return;
    // The dialog edits a copy, so cancelling it leaves the stored field values as they were.
    QString valores = ValoresPreseleccionF;
    // This clause is only tested for "Cancelar" and for being empty. The one used in the query is
    // built again by ClausulaRestriccion from the stored values, without interface and with its
    // values as parameters.
    const QString clausula = ModuloDatos->GetClausulaWHERETabla(
        QStringLiteral("FACTURA AS D"), valores, {}, QStringLiteral("FormatoINI,CamposCualificados"));
    if (clausula == QLatin1String("Cancelar"))
        return;
    ValoresPreseleccionF = valores;
    if (clausula.isEmpty() && !Confirmar(kSinRestricciones))
        return; // the previous list stays
    AplicarFiltros();
}

// Rebuilds the restriction from ValoresPreseleccionF without showing the dialog. Returns false
// only when the clause is empty, Preguntar is true and the user declines.
bool TfTBAISRVE::ClausulaRestriccion(bool Preguntar)
{
    QString clausula;
    QVariantList parametros;
    if (ModuloDatos) {
        QString valores = ValoresPreseleccionF;
        clausula = GetClausulaWHERETablaParametros(
            *ModuloDatos, QStringLiteral("FACTURA AS D"), valores, {},
            QStringLiteral("SinInterfaz,FormatoINI,CamposCualificados"), parametros);
    }
    if (clausula.isEmpty() && Preguntar && !Confirmar(kSinRestricciones))
        return false;
    // Clause and parameters are replaced together and only once accepted, because the values
    // belong to the placeholders of that clause. A refusal keeps the previous pair, which still
    // matches the list on screen.
    m_restriccion = clausula;
    m_parametros = parametros;
    return true;
}

void TfTBAISRVE::AplicarFiltros()
{
    if (ClausulaRestriccion(true))
        CargarFacturas();
}

void TfTBAISRVE::MostrarVersion()
{
    const TConfiguracionTBAI cfg = m_md->Configuracion();
    // Only the exact text "Pruebas" gives the red test label; any other mode shows the version
    // alone, in green.
    const bool pruebas = cfg.GetParametroTBAI(QStringLiteral("Modo"), true) == QLatin1String("Pruebas");
    PanelVersion->setText((pruebas ? QStringLiteral("Modo Pruebas ") : QString()) + cfg.Version() +
                          QStringLiteral("    "));
    PanelVersion->setStyleSheet(pruebas ? QStringLiteral("font-weight: bold; color: red")
                                        : QStringLiteral("font-weight: bold; color: green"));
}

// Queries with the stored restriction and asks nothing, so it can also serve to refresh the list
// after a send.
void TfTBAISRVE::CargarFacturas()
{
    if (OrdenacionF.isEmpty()) {
        OrdenacionF = QStringLiteral("Fecha ASC");
        if (OrdenarPor)
            ConstruirMenuOrdenacion();
    }
    // Emptied before the query: without a database, or when the query fails, the grid stays empty
    // instead of showing rows of the previous filter.
    DBGridF->setRowCount(0);
    TXOQDatabase* db = m_md->Database();
    if (!db)
        return;
    QVariantList parametros = m_parametros;
    const QString sql = enviolotetbai::SentenciaLista(FiltroSituacionF, OrdenacionF, m_restriccion, parametros);
    const TSqlResult r = db->Conexion().Execute(sql, parametros);
    if (!r.ok) {
        MensajeAviso(r.error);
        return;
    }
    DBGridF->setRowCount(int(r.rows.size()));
    for (int f = 0; f < r.rows.size(); ++f) {
        const QVariantList& fila = r.rows[f];
        // The key is made from the invoice number and its two states. A sending that changes a
        // state can therefore list the same invoice under another key, which is why the selection
        // is updated after a send.
        const QString clave = enviolotetbai::Clave(fila[0].toInt(), fila[7].toString(), fila[8].toString());
        auto* marca = new QTableWidgetItem;
        marca->setData(Qt::UserRole, clave);
        DBGridF->setItem(f, 0, marca);
        // Stops at the last title, so further columns returned by the query are left out of the
        // grid.
        for (int c = 0; c < fila.size() && c + 1 < kTitulos.size(); ++c)
            DBGridF->setItem(f, c + 1, new QTableWidgetItem(TextoCelda(fila[c], c + 1)));
    }
    // The rows are new items without marks; keys selected earlier that are listed again get theirs
    // back here.
    RefrescarSeleccion();
}

// Keys come in grid order, read from the data stored in the mark column rather than from the
// visible texts.
QStringList TfTBAISRVE::ClavesListadas() const
{
    QStringList claves;
    for (int f = 0; f < DBGridF->rowCount(); ++f)
        claves << DBGridF->item(f, 0)->data(Qt::UserRole).toString();
    return claves;
}

void TfTBAISRVE::RefrescarSeleccion()
{
    for (int f = 0; f < DBGridF->rowCount(); ++f) {
        // The grid only mirrors m_seleccion, so this has to run after any change to the selection
        // or to the rows.
        const bool si = m_seleccion.Seleccionada(DBGridF->item(f, 0)->data(Qt::UserRole).toString());
        DBGridF->item(f, 0)->setText(si ? QStringLiteral("✔") : QString());
        // A marked row is painted red across all its columns; a default brush returns the others
        // to the normal text colour.
        for (int c = 0; c < DBGridF->columnCount(); ++c)
            if (QTableWidgetItem* i = DBGridF->item(f, c))
                i->setForeground(si ? QBrush(Qt::red) : QBrush());
    }
}

void TfTBAISRVE::MostrarEstado(const QString& Texto)
{
    MensajeStatusBar(StatusBar1, Texto);
    // Shown at once: the walks and the send keep the event loop waiting.
    StatusBar1->repaint();
}

// Covers one walk over the list for as long as the object lives: it remembers the current row,
// sets the wait cursor and stops the grid from repainting.
TfTBAISRVE::TRecorridoLista::TRecorridoLista(TfTBAISRVE* Ventana)
    : m_ventana(Ventana)
    , m_fila(Ventana->DBGridF->currentRow())
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_ventana->DBGridF->setUpdatesEnabled(false);
}

// Undoes the constructor's work on any way out of the block, exceptions included, and clears the
// last progress text from the status bar.
TfTBAISRVE::TRecorridoLista::~TRecorridoLista()
{
    m_ventana->DBGridF->setUpdatesEnabled(true);
    // The remembered row is restored only if it still exists, as there may have been no current
    // row at the start.
    if (m_fila >= 0 && m_fila < m_ventana->DBGridF->rowCount())
        m_ventana->DBGridF->setCurrentCell(m_fila, m_ventana->DBGridF->currentColumn());
    QApplication::restoreOverrideCursor();
    m_ventana->MostrarEstado(QString());
}

void TfTBAISRVE::SeleccionarTodoClick()
{
    m_seleccion.Vaciar();
    {
        TRecorridoLista recorrido(this);
        for (const QString& c : ClavesListadas()) {
            MostrarEstado(QStringLiteral("Seleccionando..") + c);
            m_seleccion.Marcar(c, true);
        }
    }
    RefrescarSeleccion();
}

void TfTBAISRVE::DeseleccionarTodoClick()
{
    // Clears the whole selection, including invoices that the current filter hides.
    m_seleccion.Vaciar();
    RefrescarSeleccion();
}

void TfTBAISRVE::IntercambiarSeleccionClick()
{
    {
        TRecorridoLista recorrido(this);
        // Works on the listed keys; the callback only shows which one is being handled.
        m_seleccion.Invertir(ClavesListadas(),
                             [this](const QString& c) { MostrarEstado(QStringLiteral("Procesando..") + c); });
    }
    RefrescarSeleccion();
}

void TfTBAISRVE::DBGridDblClick(int Fila)
{
    if (Fila < 0 || Fila >= DBGridF->rowCount())
        return;
    // Flips the mark by key, so the result does not depend on what the mark cell currently
    // displays.
    m_seleccion.Alternar(DBGridF->item(Fila, 0)->data(Qt::UserRole).toString());
    RefrescarSeleccion();
}

void TfTBAISRVE::ActivarRestriccionesFechaLimiteClick()
{
    TXOQDatabase* db = m_md->Database();
    // The sending deadline is worked out from today's date and Plazo. Without a database the date
    // falls back to the zero day of OLE dates.
    const QDate limite = db ? enviolotetbai::FechaLimiteEnvio(db->Conexion(), Hoy(), Plazo)
                            : QDate(1899, 12, 30);
    // The deadline is the upper bound of the date line; its lower bound stays.
    const QString desde = ExtraerElemento(0, ValorClave(QStringLiteral("Fecha"), ValoresPreseleccionF),
                                          QStringLiteral("|"));
    // With a stored date line "A|B" and a deadline L, the line becomes "A|L". The other field
    // values in ValoresPreseleccionF are kept, and the list is then reloaded with them.
    AsignarValorClave(QStringLiteral("Fecha"),
                      desde + QLatin1Char('|') +
                          FormatearFechaHora(QDateTime(limite, QTime(0, 0)), QStringLiteral("dd/mm/yyyy")),
                      ValoresPreseleccionF);
    AplicarFiltros();
}

QString TfTBAISRVE::EnviarConProgreso(const QStringList& Claves)
{
    // Declared before the guard below and therefore destroyed after it: Transporte holds a
    // reference to this object and must be cleared while it still exists.
    TProgresoEnvioTBAI progreso(Claves.size());
    // The requests go off this thread; meanwhile the window paints but takes no clicks, and
    // whatever way the run ends it is given back.
    struct TEnvioEnCurso {
        TfTBAISRVE* v;
        ~TEnvioEnCurso()
        {
            // Gives the module back its own way of making requests, since the lambda set below is
            // of no use once this function returns.
            v->m_md->Transporte = nullptr;
            v->m_enviando = false;
            v->setEnabled(true);
        }
    } enCurso{this};
    // While this is set, OnCloseQuery refuses to close the window, even if the request comes from
    // outside its controls.
    m_enviando = true;
    setEnabled(false);
    // Routes the module's requests through progreso, which runs them off this thread. The call
    // still returns the response, so the sending code reads as if it were synchronous.
    m_md->Transporte = [&progreso](const std::function<THTTPResponse()>& p) { return progreso.Ejecutar(p); };
    // The two callbacks tell the progress window which invoice is being sent and let the run see
    // that a cancel was asked for.
    return enviolotetbai::EnviarSeleccion(
        *m_md, Claves, [&progreso](int n) { progreso.Enviando(n); }, [&progreso] { return progreso.Cancelado(); });
}

void TfTBAISRVE::pbEnviar_DatosClick()
{
    // A transaction left open would take the invoices' new states with it: it is closed (with
    // its own notice) and the user presses "Enviar" again.
    if (fGENEINIC && !CheckHayTransaccionActivaNOK(*fGENEINIC))
        return;
    // One sending of the module at a time: the invoices just made are on their way.
    if (m_md->EnvioTrasFacturar().EnCurso()) {
        MensajeInformacion(QStringLiteral("Se están enviando las facturas recién hechas. Pulse \"Enviar\" "
                                          "cuando termine su envío."));
        return;
    }
    if (!Confirmar(QStringLiteral("El envío de datos de facturas al servicio comenzará ahora. "
                                  "¿Está seguro de continuar?")))
        return;
    // The keys come from the selection, not from the grid's current or highlighted row; an empty
    // selection ends here, before any request.
    const QStringList claves = m_seleccion.Seleccionadas();
    if (claves.isEmpty()) {
        MensajeInformacion(QStringLiteral("No hay facturas seleccionados para enviar"));
        return;
    }
    MostrarEstado(QStringLiteral("Enviando datos al servicio..."));
    const QString informe = EnviarConProgreso(claves);
    MostrarEstado(QString());
    // The report is shown before the reload, so the user reads the results first and then finds
    // the list with the new states.
    MostrarMsgEnviarTicketBAI(informe);
    CargarFacturas();
    {
        TRecorridoLista recorrido(this);
        // Needs the list already reloaded, because it compares the selection with the keys as they
        // stand after the sending.
        m_seleccion.ActualizarTrasEnvio(ClavesListadas(),
                                        [this](const QString& c) { MostrarEstado(QStringLiteral("Procesando..") + c); });
    }
    // CargarFacturas painted the marks from the selection before it was updated, so they are
    // painted once more.
    RefrescarSeleccion();
}
