/*
 * Builds the touch-screen till on top of the keyboard till window, whose widgets it regroups and
 * renames instead of making them again. The constructor lays out the panels in a fixed order,
 * since each step uses panels made by the one before. Article presses go to the selection object
 * m_plu, whose answer says which group and article buttons to draw; an article press then writes a
 * line through the same cell checks as typing. On-screen keys are queued as ordinary key events
 * for the focused widget, so the buttons must not take the focus. Parked tickets live just in the
 * captions of the waiting buttons, and a hidden button is a free place.
 */
#include "pos/windows/TfPUNTTIC2.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "pos/ListadoTickets.h"
#include "pos/ServicioVales.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/ServicioTickets.h"
#include "pos/windows/TfPUNTLTIC.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTime>
#include <QVBoxLayout>

namespace
{
// The prefix does double duty: pbHorario_MarcarEsperaClick writes it in the caption and
// pb_Espera1Click finds the ticket number after it, so both must go on using this one constant.
const QString kTicketEspera = QStringLiteral("Ticket nº: ");
// Eight places make two rows of four. FilasEspera and AjustarBotonesEspera carry the four as a
// literal, so another number of places needs a look at both.
constexpr int kEspera = 8;
// The widest the article panel grows at the standard scale.
constexpr int kAnchoDerecha = 639;
// Characters the Spanish layout types with Shift held.
const QString kConMayusculas = QStringLiteral("!\"·$%&/()=?¿ª^*¨;:_>");

// Screen scale against 96 dots per inch: 120 gives 1.25, which lets the article panel grow to 798
// pixels (639 x 1.25, cut to a whole number). Without a screen it is 1.
double Escala(const QWidget* w)
{
    const QScreen* s = w->screen();
    return s ? s->logicalDotsPerInch() / 96.0 : 1.0;
}

// A button's caption with the widget's own line breaks.
QString Titulo(const QString& Texto) { return QString(Texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QWidget* ContenidoDe(QScrollArea* Area) { return Area->widget(); }
} // namespace

// AbrirAyuda and MantenerRegistro are function members holding their usual action, so a caller can
// put another in their place. The PLU selection shares the program's database connection.
TfPUNTTIC2::TfPUNTTIC2(QWidget* parent)
    : TfPUNTTICK(QStringLiteral("TfPUNTTIC2"), parent)
    , AbrirAyuda([](const QString& Titulo) { AbrirAyudaVentana(Titulo); })
    , MantenerRegistro([](const QString& Tabla, const QString& Clave, const QString& Campos, const QStringList& Valores,
                          const QString& Modo) {
        return MantenerRegistroSinTabla(Tabla, Clave, Campos, Valores, Modo, BaseDatosPrograma()->DatabaseName());
    })
    , m_plu(std::make_unique<TSeleccionPLU>(BaseDatosPrograma()->Conexion()))
{
    Tickets().Tactil = true;
    // The order matters: the body makes panelUtiles and panelDerecha, the keyboards fill the
    // keypad panel inside the first and make panelTeclado, and the PLU panel moves panelTeclado
    // into the second. MostrarTeclado, further down, touches widgets from all of these steps.
    AdaptarBarra();
    CrearCuerpoTactil();
    CrearTeclados();
    CrearPanelPLU();
    m_plu->Configurar(PuntoVenta().Parametro(QStringLiteral("GAnalisisPLU")).toString(),
                      PuntoVenta().Parametro(QStringLiteral("ArticulosPLU")).toString());
    // A category with no name hides its tab. The tab still keeps its quarter of the strip, because
    // AjustarSeccionesPLU places all three whether shown or not.
    for (int n = 1; n <= TSeleccionPLU::kCategorias; ++n) {
        TButton* tab = n == 1 ? PLUGA1 : n == 2 ? PLUGA2 : PLUGA3;
        tab->SetCaption(m_plu->Categoria(n));
        tab->setVisible(!m_plu->Categoria(n).isEmpty());
    }
    MostrarTeclado(false);
    EstadoBotonesTPV();
    // The whole row changes colour with the current line, not only the cells the view repaints.
    if (QItemSelectionModel* seleccion = DBGrid1->selectionModel())
        connect(seleccion, &QItemSelectionModel::currentRowChanged, DBGrid1->viewport(),
                [this] { DBGrid1->viewport()->update(); });
}

TfPUNTTIC2::~TfPUNTTIC2()
{
    // The touch window keeps the focus in its grid; it leaves it while the window is still
    // whole, so that the line the grid drops finds its window.
    hide();
}

// ---------------------------------------------------------------------------------------------
// Building

// The keyboard window's bar under the touch names, without finishing and payment-method
// buttons, with the vouchers, in the touch order.
void TfPUNTTIC2::AdaptarBarra()
{
    // Both members now point to one button, so the keyboard window's code goes on working through
    // its own pointer. The object name is replaced, though: a search by name finds the button
    // under the touch name and no longer under the old one.
    pbUsuario4_Cliente2 = pbUsuario2_Cliente2;
    pbUsuario4_Cliente2->setObjectName(QStringLiteral("pbUsuario4_Cliente2"));
    pbDinero4_Pagos = pbDinero2_Pagos;
    pbDinero4_Pagos->setObjectName(QStringLiteral("pbDinero4_Pagos"));
    pbImprimir4_Albaran = pbImprimir2_Albaran;
    pbImprimir4_Albaran->setObjectName(QStringLiteral("pbImprimir4_Albaran"));
    pbAccederA_Movimientos->SetCaption(QStringLiteral("Caja"));
    pbAccederA_Vales = new TButton(PanelBotones, QStringLiteral("Vales"));
    pbAccederA_Vales->setObjectName(QStringLiteral("pbAccederA_Vales"));
    pbAccederA_Vales->setToolTip(QStringLiteral("Gestionar Vales"));
    pbAccederA_Vales->setFocusPolicy(Qt::NoFocus);
    connect(pbAccederA_Vales, &QPushButton::clicked, this, [this] { pbAccederA_ValesClick(pbAccederA_Vales); });
    // The cast is unchecked, so the bar's layout has to remain a horizontal box.
    auto* fila = static_cast<QHBoxLayout*>(PanelBotones->layout());
    // Every button leaves the layout first, and the list below puts back those wanted in touch
    // order. Leaving a layout neither hides nor deletes a button, hence the explicit hide of the
    // two that do not return.
    for (TButton* b : BotonesTPV())
        fila->removeWidget(b);
    pbValidar_FinTicket->hide();
    pbAccederA2_FPago->hide();
    for (TButton* b : {pbUsuario_Cliente1, pbUsuario4_Cliente2, pbUsuario3_Cliente3, pbDinero_Cobros,
                       pbAccederA_Movimientos, pbDinero4_Pagos, pbUsuarios_Clientes, pbAccederA_Vales, pbAbrir_Cajon,
                       pbImprimir_Ticket, pbImprimir4_Albaran, pbImprimir3_FacturaAutomatica}) {
        // The equal stretch of 1 shares the bar's width among the buttons, whatever the length of
        // their captions.
        b->setMinimumHeight(48);
        fila->addWidget(b, 1);
    }
}

// The ticket on the left with the utility buttons, keypad and parked tickets below it; the
// article panel on the right.
void TfPUNTTIC2::CrearCuerpoTactil()
{
    auto* cuerpo = static_cast<QVBoxLayout*>(Cuerpo()->layout());
    auto* izquierda = new QWidget(Cuerpo());
    izquierda->setObjectName(QStringLiteral("panelIzquierda"));
    auto* columna = new QVBoxLayout(izquierda);
    columna->setContentsMargins(0, 0, 0, 0);
    // The widgets are gathered before they are moved, because taking one out shifts the indexes of
    // the rest: with index 0 removed, the old 1 becomes 0 and a loop going on to 1 would skip it.
    // The button bar stays across the top of the window.
    QList<QWidget*> mover;
    for (int i = 0; i < cuerpo->count(); ++i)
        if (QWidget* w = cuerpo->itemAt(i)->widget(); w && w != PanelBotones)
            mover << w;
    // Only the grid gets a stretch, so it takes up the spare height while the rest of the column
    // keeps its own.
    for (QWidget* w : mover) {
        cuerpo->removeWidget(w);
        columna->addWidget(w, w == DBGrid1 ? 1 : 0);
    }
    // This call makes both panelUtiles and panelEspera, so it has to come before they are added to
    // the column.
    CrearUtiles(izquierda);
    columna->addWidget(panelUtiles);
    columna->addWidget(panelEspera);
    panelDerecha = new QWidget(Cuerpo());
    panelDerecha->setObjectName(QStringLiteral("panelDerecha"));
    auto* mitades = new QHBoxLayout;
    mitades->setContentsMargins(0, 0, 0, 0);
    // The ticket's half stretches and the article panel does not: the latter's width is fixed in
    // resizeEvent.
    mitades->addWidget(izquierda, 1);
    mitades->addWidget(panelDerecha);
    cuerpo->addLayout(mitades, 1);
    // The totals and the cash go to the article panel.
    EditTotal2 = EditTotal;
    // As with the bar's buttons, these are second names for the same edits. The panel that holds
    // them is moved later, in CrearPanelPLU.
    EditEfectivo2 = EditEfectivo;
    EditVueltas2 = EditVueltas;
    EditTotal2->SetName(QStringLiteral("EditTotal2"));
    EditEfectivo2->SetName(QStringLiteral("EditEfectivo2"));
    EditVueltas2->SetName(QStringLiteral("EditVueltas2"));
    // Entering the cash field raises the flag that EditEfectivoChange asks for. Until then a
    // change in the field's text does not reach the keyboard window's handler.
    if (TControlEvents* e = EventosDe(EditEfectivo2))
        e->OnEnter = [this](QObject*) { EstaIntroduciendoEfectivo2 = true; };
    pbBuscar_Albaran = new TButton(izquierda, QStringLiteral("Buscar"));
    pbBuscar_Albaran->setObjectName(QStringLiteral("pbBuscar_Albaran"));
    pbBuscar_Albaran->setToolTip(QStringLiteral("Buscar Albarán (F11)"));
    connect(pbBuscar_Albaran, &QPushButton::clicked, this, [this] { pbBuscar_AlbaranClick(pbBuscar_Albaran); });
    columna->insertWidget(0, pbBuscar_Albaran, 0, Qt::AlignLeft);
}

// Makes one utility button and ties its click to the given method, which receives the button as
// its Sender. Captions and hints are read as UTF-8 because they hold accents ("Crear Línea"); the
// object name is plain Latin-1. A null Ayuda leaves the button without a hint.
TButton* TfPUNTTIC2::BotonUtil(QWidget* Padre, const char* Nombre, const char* Titulo, const char* Ayuda,
                               void (TfPUNTTIC2::*Accion)(QObject*))
{
    auto* b = new TButton(Padre, QString::fromUtf8(Titulo));
    b->setObjectName(QString::fromLatin1(Nombre));
    if (Ayuda)
        b->setToolTip(QString::fromUtf8(Ayuda));
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(40);
    connect(b, &QPushButton::clicked, this, [this, b, Accion] { (this->*Accion)(b); });
    return b;
}

// Builds the block under the ticket: utility buttons on the left, an empty panel on the right that
// CrearTeclados fills with the keypad, and apart from them the panel of parked tickets.
void TfPUNTTIC2::CrearUtiles(QWidget* Padre)
{
    panelUtiles = new QWidget(Padre);
    panelUtiles->setObjectName(QStringLiteral("panelUtiles"));
    auto* fila = new QHBoxLayout(panelUtiles);
    fila->setContentsMargins(0, 0, 0, 0);
    PanelBotonesUtiles = new QWidget(panelUtiles);
    PanelBotonesUtiles->setObjectName(QStringLiteral("PanelBotonesUtiles"));
    auto* utiles = new QVBoxLayout(PanelBotonesUtiles);
    utiles->setContentsMargins(0, 0, 0, 0);
    pbHorario_MarcarEspera = BotonUtil(PanelBotonesUtiles, "pbHorario_MarcarEspera", "Espera",
                                       "Poner el ticket en espera", &TfPUNTTIC2::pbHorario_MarcarEsperaClick);
    pbNuevo4_CrearVale = BotonUtil(PanelBotonesUtiles, "pbNuevo4_CrearVale", "Crear Vale", "Crear e Imprimir Vale",
                                   &TfPUNTTIC2::pbNuevo4_CrearValeClick);
    pbNuevo_CrearLinea = BotonUtil(PanelBotonesUtiles, "pbNuevo_CrearLinea", "Crear Línea",
                                   "Crear nueva línea en el ticket", &TfPUNTTIC2::pbNuevo_CrearLineaClick);
    pbEliminar_Linea = BotonUtil(PanelBotonesUtiles, "pbEliminar_Linea", "Borrar Línea", "Borrar la línea seleccionada",
                                 &TfPUNTTIC2::pbEliminar_LineaClick);
    for (TButton* b : {pbHorario_MarcarEspera, pbNuevo4_CrearVale, pbNuevo_CrearLinea, pbEliminar_Linea})
        utiles->addWidget(b);
    fila->addWidget(PanelBotonesUtiles);
    panelTecladoNumerico = new QWidget(panelUtiles);
    panelTecladoNumerico->setObjectName(QStringLiteral("panelTecladoNumerico"));
    fila->addWidget(panelTecladoNumerico, 1);

    panelEspera = new QWidget(Padre);
    panelEspera->setObjectName(QStringLiteral("panelEspera"));
    // The waiting buttons have no layout; AjustarBotonesEspera sets their geometry by index. They
    // begin hidden, which is what marks a place as free.
    for (int i = 0; i < kEspera; ++i) {
        auto* b = new TButton(panelEspera, QString());
        b->setObjectName(QStringLiteral("pb_Espera%1").arg(i + 1));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(40);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, b] { pb_Espera1Click(b); });
        pb_Espera[size_t(i)] = b;
    }
    panelEspera->hide();
}

void TfPUNTTIC2::CrearTeclados()
{
    auto* numeros = new QGridLayout(panelTecladoNumerico);
    numeros->setContentsMargins(0, 0, 0, 0);
    numeros->setSpacing(2);
    // A key's caption is also its meaning: BotonTecladoclick reads the text and sends it, so
    // changing a caption changes what is typed.
    const auto tecla = [this](QWidget* Padre, const QString& Texto) {
        auto* b = new TButton(Padre, Texto);
        b->setObjectName(QStringLiteral("Tecla_") + Texto);
        // Without this a press would move the focus to the key itself, and EnviarTeclas would send
        // the stroke to the button instead of the cell or field being filled.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(40, 40);
        connect(b, &QPushButton::clicked, this, [this, b] { BotonTecladoclick(b); });
        return b;
    };
    // The two null cells of the last row leave room for the ABC button, placed at row 4, column 2
    // and two columns wide.
    const char* pad[5][4] = {{"F1", "/", "*", "-"}, {"7", "8", "9", "+"}, {"4", "5", "6", "Supr"},
                             {"1", "2", "3", "Intro"}, {"0", ",", nullptr, nullptr}};
    for (int f = 0; f < 5; ++f)
        for (int c = 0; c < 4; ++c)
            if (pad[f][c])
                numeros->addWidget(tecla(panelTecladoNumerico, QString::fromLatin1(pad[f][c])), f, c);
    pbVer_Teclado = new TButton(panelTecladoNumerico, QStringLiteral("ABC"));
    pbVer_Teclado->setObjectName(QStringLiteral("pbVer_Teclado"));
    pbVer_Teclado->setToolTip(QStringLiteral("Mostrar/Ocultar teclado"));
    pbVer_Teclado->setFocusPolicy(Qt::NoFocus);
    connect(pbVer_Teclado, &QPushButton::clicked, this, [this] { pbVer_TecladoClick(pbVer_Teclado); });
    numeros->addWidget(pbVer_Teclado, 4, 2, 1, 2);

    // The letters' panel is born in the body and changes parent in CrearPanelPLU, once the
    // right-hand column exists.
    panelTeclado = new QWidget(Cuerpo());
    panelTeclado->setObjectName(QStringLiteral("panelTeclado"));
    auto* marco = new QVBoxLayout(panelTeclado);
    marco->setContentsMargins(0, 0, 0, 0);
    panelTecladoLetras = new QWidget(panelTeclado);
    panelTecladoLetras->setObjectName(QStringLiteral("panelTecladoLetras"));
    marco->addWidget(panelTecladoLetras);
    auto* letras = new QGridLayout(panelTecladoLetras);
    letras->setContentsMargins(0, 0, 0, 0);
    letras->setSpacing(2);
    // Twenty-six letters and five more signs make 31 keys in rows of ten. The last one, index 30,
    // falls at row 3, column 0 (30 / 10 and 30 % 10), which leaves columns 2 to 7 of that row for
    // the space bar. With more than 32 keys the list would run into it.
    QStringList teclas;
    for (char c = 'A'; c <= 'Z'; ++c)
        teclas << QString(QLatin1Char(c));
    teclas << QStringLiteral("Ñ") << QStringLiteral(":") << QStringLiteral(";") << QStringLiteral(".")
           << QStringLiteral("-");
    for (int i = 0; i < teclas.size(); ++i)
        letras->addWidget(tecla(panelTecladoLetras, teclas[i]), i / 10, i % 10);
    letras->addWidget(tecla(panelTecladoLetras, QStringLiteral("Espacio")), 3, 2, 1, 6);
}

// Stacks the right-hand side from top to bottom: section tabs, description search, groups and
// articles in a splitter, totals, and the letter keyboard. The splitter alone stretches, so it
// gives up height when the keyboard opens.
void TfPUNTTIC2::CrearPanelPLU()
{
    auto* columna = new QVBoxLayout(panelDerecha);
    columna->setContentsMargins(0, 0, 0, 0);
    PanelPLU = new QWidget(panelDerecha);
    PanelPLU->setObjectName(QStringLiteral("PanelPLU"));
    // The strip has a fixed height and no layout; AjustarSeccionesPLU places its four buttons by
    // hand.
    PanelPLU->setFixedHeight(44);
    const auto seccion = [this](const char* Nombre, const QString& Texto) {
        auto* b = new TButton(PanelPLU, Texto);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] { PLUSeccionesClick(b); });
        return b;
    };
    PLUGA1 = seccion("PLUGA1", QStringLiteral("Seccion"));
    PLUGA2 = seccion("PLUGA2", QStringLiteral("Familias"));
    PLUGA3 = seccion("PLUGA3", QStringLiteral("Subfamilias"));
    pb_PLUProducto = seccion("pb_PLUProducto", QStringLiteral("Productos"));
    columna->addWidget(PanelPLU);

    panelBuscar = new QWidget(panelDerecha);
    panelBuscar->setObjectName(QStringLiteral("panelBuscar"));
    auto* buscar = new QHBoxLayout(panelBuscar);
    buscar->setContentsMargins(0, 0, 0, 0);
    buscar->addWidget(new QLabel(QStringLiteral("Descripción"), panelBuscar));
    editBuscar = new TEdit(panelBuscar);
    editBuscar->SetName(QStringLiteral("editBuscar"));
    buscar->addWidget(editBuscar, 1);
    pbBuscar_PLU = new TButton(panelBuscar, QStringLiteral("Buscar"));
    pbBuscar_PLU->setObjectName(QStringLiteral("pbBuscar_PLU"));
    pbBuscar_PLU->setToolTip(QStringLiteral("Buscar Artículos"));
    pbBuscar_PLU->setFocusPolicy(Qt::NoFocus);
    // The search button shares the tabs' handler, which tells it apart by its Sender.
    connect(pbBuscar_PLU, &QPushButton::clicked, this, [this] { PLUSeccionesClick(pbBuscar_PLU); });
    buscar->addWidget(pbBuscar_PLU);
    panelBuscar->hide();
    columna->addWidget(panelBuscar);

    Splitter1 = new QSplitter(Qt::Vertical, panelDerecha);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Each area's content keeps the size it is given, since its buttons are placed by hand;
    // ColocarBotonesPLU must resize it or there would be nothing to scroll. Scrolling is vertical
    // only.
    for (auto [area, nombre] : {std::pair{&panelElementosPLU, "panelElementosPLU"},
                                std::pair{&panelProductosPLU, "panelProductosPLU"}}) {
        *area = new QScrollArea(Splitter1);
        (*area)->setObjectName(QString::fromLatin1(nombre));
        (*area)->setWidget(new QWidget);
        (*area)->setWidgetResizable(false);
        (*area)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Splitter1->addWidget(*area);
    }
    columna->addWidget(Splitter1, 1);

    panelTotalesPLU = new QWidget(panelDerecha);
    panelTotalesPLU->setObjectName(QStringLiteral("panelTotalesPLU"));
    auto* totales = new QVBoxLayout(panelTotalesPLU);
    totales->setContentsMargins(0, 0, 0, 0);
    // The keyboard window's payment panel is looked up by object name and taken out of its old
    // layout before joining this one. If no panel has that name, the totals area stays empty.
    if (auto* cobro = findChild<QWidget*>(QStringLiteral("PanelCobro"))) {
        if (QWidget* padre = cobro->parentWidget(); padre && padre->layout())
            padre->layout()->removeWidget(cobro);
        totales->addWidget(cobro);
    }
    columna->addWidget(panelTotalesPLU);
    panelTeclado->setParent(panelDerecha);
    columna->addWidget(panelTeclado);
}

// The sizes worked out while building rest on panels not yet laid out, so tabs, splitter and
// waiting buttons are adjusted again when the window is shown.
void TfPUNTTIC2::showEvent(QShowEvent* Event)
{
    TfPUNTTICK::showEvent(Event);
    AjustarSeccionesPLU();
    AjustarPanelesPLU();
    AjustarBotonesEspera();
}

// The article panel half the window, within its widest; the tabs and buttons follow.
void TfPUNTTIC2::resizeEvent(QResizeEvent* Event)
{
    TfPUNTTICK::resizeEvent(Event);
    // A size change that comes before the panels are built has nothing to place.
    if (!panelDerecha)
        return;
    // At the standard scale a window 1024 wide gives the panel 512, its half; one 1920 wide gives
    // 639, the ceiling, and the ticket takes the rest.
    panelDerecha->setFixedWidth(std::min(width() / 2, int(kAnchoDerecha * Escala(this))));
    ColocarBotonesPLU();
    AjustarSeccionesPLU();
    AjustarPanelesPLU();
    AjustarBotonesEspera();
}

// ---------------------------------------------------------------------------------------------
// The bar and the closing

bool TfPUNTTIC2::TeclaTPV(int& Key, Qt::KeyboardModifiers Shift)
{
    // Only Shift, Ctrl and Alt are compared, so other flags in Shift, such as the keypad's, do not
    // spoil the match.
    const Qt::KeyboardModifiers m = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Ctrl+F11 finishes the ticket and Ctrl+F8 is taken without doing anything. Setting Key to 0
    // and returning true tells the caller the key is spent; other keys follow the keyboard
    // window's rules.
    if (m == Qt::ControlModifier && (Key == Qt::Key_F8 || Key == Qt::Key_F11)) {
        const bool fin = Key == Qt::Key_F11;
        Key = 0;
        if (fin)
            pbFinTicketClick();
        return true;
    }
    return TfPUNTTICK::TeclaTPV(Key, Shift);
}

void TfPUNTTIC2::EstadoBotonesTPV()
{
    // The vouchers button is made in AdaptarBarra, so a call before that moment has to leave at
    // once.
    if (!PanelBotones || !pbAccederA_Vales)
        return;
    // The three customer buttons are off while the header or a line is being edited. Printing and
    // the drawer stay on in both cases.
    const bool editando = EnEdicion(Table1) || EnEdicion(Table2);
    for (TButton* b : {pbUsuario_Cliente1, pbUsuario4_Cliente2, pbUsuario3_Cliente3})
        b->setEnabled(!editando);
    for (TButton* b : {pbImprimir_Ticket, pbImprimir4_Albaran, pbImprimir3_FacturaAutomatica, pbAbrir_Cajon})
        b->setEnabled(true);
}

// Finishing here means leaving the edit and taking the cursor to the cash field, not closing
// anything. The focus moves just for a ticket in the euro's currency code; with no ticket, another
// currency or an exception while reading the field, it stays where it was.
void TfPUNTTIC2::pbFinTicketClick(QObject*)
{
    SalirEdicion();
    try {
        const bool hay = Table1->Active() && !Table1->IsEmpty();
        const int euro = ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("CodigoMonedaEuro")).toInt() : 0;
        if (hay && Table1->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger() == euro)
            EditEfectivo2->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception&) {
    }
}

void TfPUNTTIC2::EditEfectivoChange()
{
    if (EstaIntroduciendoEfectivo2)
        TfPUNTTICK::EditEfectivoChange();
}

// A new line being inserted with nothing typed is not part of what prints.
void TfPUNTTIC2::AntesDeImprimir()
{
    if (Table2->Active() && Table2->State() == dsInsert && ArticuloLineaActual().isEmpty())
        CancelarLinea();
}

bool TfPUNTTIC2::ComprobarFila()
{
    if (!TfPUNTTICK::ComprobarFila())
        return false;
    // Pressing Cancel must get the user out of a row even when its payment method is wrong, so the
    // check below is skipped while that button has the focus.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    const QVariant fpago = Table1->FieldByName(QStringLiteral("CodigoFPago"))->Value();
    // The code must exist in FPAGO: an empty answer refuses the row and keeps the user on it.
    if (Albaranes().Fila(QStringLiteral("SELECT Codigo FROM FPAGO WHERE Codigo = ?"), {fpago}).isEmpty()) {
        MensajeAviso(QStringLiteral("El código de forma de pago introducido no es válido"));
        return false;
    }
    return true;
}

void TfPUNTTIC2::pbBuscar_AlbaranClick(QObject*)
{
    const QVariant elegido = BuscarRegistroCabecera(QStringLiteral("ALBARAN"), QString());
    if (elegido.isNull())
        return;
    // The search may answer with a list of values or with a single one; in a list the ticket
    // number comes first, so {1207, ...} and 1207 both lead to ticket 1207. A null answer, dealt
    // with above, means nothing was chosen.
    const QVariant numero = elegido.typeId() == QMetaType::QVariantList ? elegido.toList().value(0) : elegido;
    // The search moves the header table itself, and a number it does not hold gives the notice
    // without moving anything.
    if (!Table1->Locate(QStringLiteral("NumeroAlbaran"), numero.toInt()))
        MensajeAviso(QStringLiteral("El Albarán no existe."));
}

// ---------------------------------------------------------------------------------------------
// Lines

void TfPUNTTIC2::SeleccionarColumna(const QString& Campo)
{
    // If no column shows the field, the selection stays as it was.
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == Campo)
            DBGrid1->SetSelectedIndex(i);
}

// A line added to an invoiced ticket asks nothing here.
void TfPUNTTIC2::AntesDeInsertarLinea(TDataSet*) {}

// Runs as a cell is left. After the keyboard window's check it drives a new line: from article to
// quantity when the quantity is to be asked, and from quantity to saving. Lines already saved and
// lines without an article get the inherited check alone.
bool TfPUNTTIC2::ComprobarCelda(const QString& Campo)
{
    // The state is noted before the inherited check, which may itself save or close the line. The
    // steps below need a line that was new before and still is afterwards.
    const bool nueva = Table2->State() == dsInsert;
    if (!TfPUNTTICK::ComprobarCelda(Campo))
        return false;
    if (!nueva || Table2->State() != dsInsert || ArticuloLineaActual().isEmpty())
        return true;
    if (Campo == QLatin1String("CodigoArticulo") && CantidadSolicitada()) {
        // The quantity is typed next, starting at one.
        QVariantMap linea = ValoresRegistro(Table2->DataSet());
        // The whole record is read, one value changed and the whole written back, so the fields
        // filled in by the article's check are kept.
        linea.insert(QStringLiteral("Cantidad"), 1);
        EscribirLinea(linea);
        // The quantity was put in by the program, so it has to be noted by hand as a changed
        // field, and once only if the cell is checked again.
        if (!CamposModificados.contains(QLatin1String("Cantidad")))
            CamposModificados << QStringLiteral("Cantidad");
        SeleccionarColumna(QStringLiteral("Cantidad"));
    } else if (Campo == QLatin1String("Cantidad")) {
        // Leaving the quantity completes the new line, so it is saved without a further key.
        GrabarLinea();
    }
    return true;
}

void TfPUNTTIC2::DBGrid1DblClick()
{
    const int columna = DBGrid1->SelectedIndex();
    // A double click on the article's code opens the letters and the description search, with the
    // cursor ready to type; in other columns it does what the keyboard window does. A negative
    // index means no column is selected and must not be used to read one.
    if (columna >= 0 && DBGrid1->Columns[columna]->FieldName == QLatin1String("CodigoArticulo")) {
        MostrarTeclado(true);
        panelBuscar->show();
        editBuscar->setFocus(Qt::OtherFocusReason);
        return;
    }
    TfPUNTTICK::DBGrid1DblClick();
}

QColor TfPUNTTIC2::ColorLinea(int Fila) const
{
    // A colour given by the keyboard window wins over the highlight. Blue is for the current row
    // when it has no colour of its own; the constructor repaints the whole grid on a row change so
    // that the old row loses it.
    const QColor propio = TfPUNTTICK::ColorLinea(Fila);
    if (propio.isValid() || Fila != DBGrid1->currentIndex().row())
        return propio;
    return QColor(Qt::blue);
}

// Deletes the current line without asking, according to its state. A line being inserted is not
// stored yet, so cancelling it is enough; one being edited drops its changes first and is then
// deleted like any saved line. Returns false when there is no line or the deletion fails.
bool TfPUNTTIC2::BorrarLinea()
{
    if (!Table2->Active())
        return false;
    if (Table2->State() == dsInsert) {
        CancelarLinea();
        return true;
    }
    if (Table2->State() == dsEdit)
        CancelarLinea();
    if (Table2->IsEmpty())
        return false;
    QString error;
    if (!Tickets().EliminarLinea(TicketActual(), Table2->FieldByName(QStringLiteral("Linea"))->AsInteger(), error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea! ") + error);
        return false;
    }
    // The line is deleted through the ticket service and not through Table2, so the table has to
    // be read again before the totals are shown.
    Table2->Refresh();
    MostrarTotales();
    return true;
}

// Ctrl+Delete: a new line is dropped; a saved one, also while it is being edited, after asking.
bool TfPUNTTIC2::EliminarLineaActual()
{
    if (!Table2->Active())
        return false;
    if (Table2->State() != dsInsert) {
        QString respuesta;
        if (Table2->IsEmpty() || MensajeConfirmacion(QStringLiteral("¿ Está seguro de querer eliminar la linea ?"),
                                                     QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return false;
    }
    return BorrarLinea();
}

// The touch button goes straight to the deletion, without the question that EliminarLineaActual
// puts.
void TfPUNTTIC2::pbEliminar_LineaClick(QObject*) { BorrarLinea(); }

// An empty new line at the end of the ticket: a line being typed is saved first.
bool TfPUNTTIC2::LineaVacia()
{
    // Success means that Table2 is in insertion with a line ready to fill, and ProductoPLUClick
    // writes into it on the strength of that. False covers a grid that cannot be entered, a line
    // that cannot be saved and an exception on the way.
    if (!EntrarRejillaLineas())
        return false;
    try {
        // A blank new line already open is used again, so repeated presses do not pile up empty
        // lines.
        if (Table2->State() == dsInsert && ArticuloLineaActual().isEmpty())
            return true;
        if (EditandoLinea() && !GrabarLinea())
            return false;
        // If saving has already left a new line open, a second Append is not wanted.
        if (Table2->State() != dsInsert)
            Table2->Append();
    } catch (const std::exception&) {
        return false;
    }
    return Table2->State() == dsInsert;
}

void TfPUNTTIC2::pbNuevo_CrearLineaClick(QObject*)
{
    if (!LineaVacia())
        return;
    SeleccionarColumna(QStringLiteral("CodigoArticulo"));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Parked tickets

void TfPUNTTIC2::pbHorario_MarcarEsperaClick(QObject*)
{
    // Parking writes nothing to the database: it puts the ticket's number on a free button. A
    // number of 0 means there is no ticket to park.
    const int numero = TicketActual();
    if (numero == 0)
        return;
    TButton* libre = nullptr;
    // isHidden looks at the button's own state and not at whether it can be seen, so a place in
    // use still counts as taken while its panel or the window is hidden.
    for (TButton* b : pb_Espera)
        if (b->isHidden()) {
            libre = b;
            break;
        }
    if (!libre) {
        MensajeAviso(QStringLiteral("No se puede marcar más de %1 tickets en espera.").arg(kEspera));
        return;
    }
    const QVariantMap agente = Albaranes().Fila(QStringLiteral("SELECT Nombre FROM AGENTE WHERE Codigo = ?"),
                                                {Table1->FieldByName(QStringLiteral("CodigoAgente"))->Value()});
    // The line break after the number matters as well as the prefix: reading the caption back
    // stops there, so the agent's name cannot become part of the number.
    libre->SetCaption(kTicketEspera + QString::number(numero) + QStringLiteral("\nAgente: ") +
                      (agente.isEmpty() ? QString() : agente.first().toString()));
    libre->show();
    // AjustarBotonesEspera can hide the panel but does not show it, so it is shown here first.
    panelEspera->show();
    AjustarBotonesEspera();
}

void TfPUNTTIC2::pb_Espera1Click(QObject* Sender)
{
    auto* boton = qobject_cast<TButton*>(Sender);
    if (!boton)
        return;
    // The empty line waiting at the end of the grid is not a change.
    const bool lineaEscrita = Table2->State() == dsEdit || (Table2->State() == dsInsert && !ArticuloLineaActual().isEmpty());
    // Moving to another ticket would leave behind whatever is being typed, so the header must be
    // at rest and no line may hold unsaved data.
    if (EnEdicion(Table1) || lineaEscrita) {
        MensajeAviso(QStringLiteral("Antes de acceder al ticket en espera, guarde los cambios en el ticket actual."));
        return;
    }
    // For a caption "Ticket nº: 1207" followed by the agent's line, the prefix is found at 0, the
    // text is taken from position 11 and cut at the line break, which gives 1207. A caption
    // without the prefix gives 0.
    const QString texto = boton->Caption();
    const int desde = texto.indexOf(kTicketEspera);
    const int numero = desde < 0 ? 0 : texto.mid(desde + kTicketEspera.size()).section(QLatin1Char('\n'), 0, 0).toInt();
    // The blank line still belongs to the ticket on screen, so it is dropped before the header
    // moves to another.
    if (Table2->State() == dsInsert)
        CancelarLinea();
    Table1->Locate(QStringLiteral("NumeroAlbaran"), numero);
    // Hiding the button frees its place for the next ticket parked.
    boton->hide();
    AjustarBotonesEspera();
}

// Counts the rows needed by position, not by number of tickets: places do not close up, so a
// single ticket on the sixth button (index 5) still needs two rows.
int TfPUNTTIC2::FilasEspera() const
{
    bool alguno = false, segunda = false;
    for (size_t i = 0; i < pb_Espera.size(); ++i)
        if (!pb_Espera[i]->isHidden()) {
            alguno = true;
            segunda = segunda || i >= 4;
        }
    return segunda ? 2 : alguno ? 1 : 0;
}

void TfPUNTTIC2::AjustarBotonesEspera()
{
    if (!panelEspera)
        return;
    const int filas = FilasEspera();
    if (filas == 0) {
        panelEspera->hide();
        return;
    }
    const int alto = pb_Espera[0]->minimumHeight();
    // With buttons 40 high, one row takes 43 and two take 84, which leaves a pixel between the
    // rows and a small margin below.
    panelEspera->setFixedHeight(filas == 1 ? alto + 3 : alto * 2 + 4);
    const int ancho = panelEspera->width();
    const int cuarto = ancho / 4;
    // The last column takes what the division leaves over: a panel 402 wide gives columns of 100,
    // 100, 100 and 102. Index 5 then goes to column 1 of the second row, at x 100 and y 41.
    for (int i = 0; i < kEspera; ++i) {
        const int columna = i % 4;
        pb_Espera[size_t(i)]->setGeometry(columna * cuarto, (i / 4) * (alto + 1), columna == 3 ? ancho - 3 * cuarto : cuarto,
                                          alto);
    }
}

// ---------------------------------------------------------------------------------------------
// On-screen keys

void TfPUNTTIC2::BotonTecladoclick(QObject* Sender)
{
    auto* boton = qobject_cast<QAbstractButton*>(Sender);
    if (!boton)
        return;
    const QString tecla = boton->text();
    // F1 sends no key: it opens the help directly. A caption such as "Punto de venta: Tickets"
    // asks for "Tickets"; one without ": " is used whole.
    if (tecla == QLatin1String("F1")) {
        // The help of the window, by its caption after ": ".
        const QString titulo = Caption();
        const int dos = titulo.indexOf(QStringLiteral(": "));
        if (AbrirAyuda)
            AbrirAyuda(dos < 0 ? titulo : titulo.mid(dos + 2));
        return;
    }
    // Keys with a word for caption become a single character; sent as they are, "Supr" would type
    // four letters. The return character and code 127 are the two that EnviarTeclas turns into
    // Return and Delete.
    if (tecla == QLatin1String("Espacio"))
        EnviarTeclas(QStringLiteral(" "));
    else if (tecla == QLatin1String("Intro"))
        EnviarTeclas(QStringLiteral("\r"));
    else if (tecla == QLatin1String("Supr"))
        EnviarTeclas(QString(QChar(127)));
    else
        EnviarTeclas(tecla);
}

// Ordinary key strokes, Shift around those the layout types with it, to the program's focused
// widget only; with nothing focused they are dropped.
void TfPUNTTIC2::EnviarTeclas(const QString& Texto)
{
    for (const QChar c : Texto) {
        QWidget* destino = QApplication::focusWidget();
        if (!destino)
            return;
        // Qt's codes for these keys match the capital's character code, so "a" and "A" both give
        // Key_A and digits stand for themselves. Return and Delete do not follow that rule and are
        // set apart below.
        int tecla = c.toUpper().unicode();
        if (c == QLatin1Char('\r'))
            tecla = Qt::Key_Return;
        else if (c.unicode() == 127)
            tecla = Qt::Key_Delete;
        // "A" goes out as four events (Shift down, A down, A up, Shift up) and "5" as two. Signs
        // such as "/" and ":" are not capitals, so kConMayusculas is what gives them their Shift.
        const bool mayuscula = c.isUpper() || kConMayusculas.contains(c);
        const Qt::KeyboardModifiers m = mayuscula ? Qt::ShiftModifier : Qt::NoModifier;
        if (mayuscula)
            QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
        // Posted events wait in the queue until the press of the on-screen key has been handled,
        // and Qt deletes them after delivery, so they must be created with new and not freed here.
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, tecla, m, QString(c)));
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, tecla, m, QString(c)));
        if (mayuscula)
            QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
    }
}

// The panel's height is the record of its state: closed it measures 1, so 2 or less means it has
// to be opened.
void TfPUNTTIC2::pbVer_TecladoClick(QObject*) { MostrarTeclado(panelTeclado->height() <= 2); }

void TfPUNTTIC2::MostrarTeclado(bool Mostrar)
{
    panelTecladoLetras->setVisible(Mostrar);
    // Closed, the panel stays in the column one pixel high instead of being hidden. Open, it is at
    // least as high as the utility block on the left. The splitter loses or gains that height, so
    // its parts are shared out again afterwards.
    panelTeclado->setFixedHeight(Mostrar ? std::max(panelUtiles->sizeHint().height(), panelUtiles->height()) : 1);
    AjustarPanelesPLU();
}

// ---------------------------------------------------------------------------------------------
// Vouchers

// The voucher is offered in the record dialog under the next number, filled from the ticket and
// its current line (each value whole in its field, a name holding ";" too); the user may change
// it before it is written, and only a written voucher is printed.
void TfPUNTTIC2::pbNuevo4_CrearValeClick(QObject*)
{
    const int numero = TicketActual();
    if (numero == 0)
        return;
    const bool hayLinea = Table2->Active() && !Table2->IsEmpty();
    TServicioVales vales(BaseDatosPrograma()->Conexion());
    TVale vale;
    QString error;
    if (!vales.ValeDeLinea(numero, hayLinea ? Table2->FieldByName(QStringLiteral("Linea"))->AsInteger() : 0, vale, error)) {
        MensajeAviso(error);
        return;
    }
    // The first five values go, in this order, with the five names in the field list below, so a
    // change in one needs the same change in the other.
    const QStringList valores = {QString::number(numero), Table1->FieldByName(QStringLiteral("Fecha"))->AsString(),
                                 hayLinea ? Table2->FieldByName(QStringLiteral("Importe"))->AsString() : QStringLiteral("0"),
                                 Table1->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral(" "),
                                 QStringLiteral("Insertar")};
    if (MantenerRegistro(QStringLiteral("VALETPV"), QString::number(vale.Numero),
                         QStringLiteral("NumeroAlbaran;Fecha;Importe;Nombre;Texto"), valores,
                         QStringLiteral("?")))
        ImprimirVale(numero);
}

// Only a till printing through the system prints its vouchers: the listing's voucher formats,
// at once.
void TfPUNTTIC2::ImprimirVale(int NumeroAlbaran)
{
    if (PuntoVenta().PuertoImpresoraTPV != ImpresoraParalelo())
        return;
    // The request is an object shared with the listing window, so it is cleared before filling:
    // limits left by an earlier listing would otherwise narrow this one.
    TPeticionListadoTickets& p = PeticionListadoTickets;
    p.Limpiar();
    // Each range begins and ends at the same value, which leaves this ticket, its customer and its
    // date.
    p.DesdeAlbaran = p.HastaAlbaran = NumeroAlbaran;
    p.DesdeCliente = p.HastaCliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    p.DesdeFecha = p.HastaFecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    p.TipoDocumentoImpreso = QStringLiteral("Vale");
    p.ImpresionAutomatica = true;
    TfPUNTLTIC::AtenderPeticion();
}

void TfPUNTTIC2::pbAccederA_ValesClick(QObject*)
{
    Abrir(QStringLiteral("TfPUNTVALE"), QStringLiteral("Gestión de vales entregados"));
}

// ---------------------------------------------------------------------------------------------
// Article buttons

void TfPUNTTIC2::PLUSeccionesClick(QObject* Sender)
{
    TSeleccionPLU::TRespuesta r;
    // A search keeps the keyboard and the search box open so that the text can be corrected. Any
    // tab, Productos included, closes both.
    if (Sender == pbBuscar_PLU) {
        r = m_plu->Buscar(editBuscar->Text());
    } else {
        panelBuscar->hide();
        MostrarTeclado(false);
        if (Sender == pb_PLUProducto)
            r = m_plu->PulsarProductos();
        else
            r = m_plu->PulsarSeccion(Sender == PLUGA3 ? 3 : Sender == PLUGA2 ? 2 : 1);
    }
    // The highlight follows the level m_plu holds after the press, so it has to come after the
    // press and is brought up to date even if the answer is an error.
    ResaltarSeccionPLU();
    // This press comes from a tab or the search and not from a group button, so the group buttons
    // kept hidden can now be deleted.
    LiberarBotonesOcultosPLU();
    if (!r.Ok) {
        MensajeAviso(r.Error);
        return;
    }
    // A tab starts its own groups: another tab's never stay behind it.
    EliminarBotonesPLU(QStringLiteral("Elementos"));
    AplicarRespuesta(r);
}

// Draws an answer from the selection. The groups are rebuilt when the answer says they change; the
// articles are replaced every time, so an empty list clears the old ones.
bool TfPUNTTIC2::AplicarRespuesta(const TSeleccionPLU::TRespuesta& Respuesta)
{
    if (!Respuesta.Ok) {
        if (!Respuesta.Error.isEmpty())
            MensajeAviso(Respuesta.Error);
        return false;
    }
    if (Respuesta.CambiaGrupos)
        CrearBotonesElementos(Respuesta.Grupos);
    CrearBotonesProductos(Respuesta.Articulos);
    return true;
}

void TfPUNTTIC2::ElementoPLUClick(QObject* Sender)
{
    auto* boton = qobject_cast<TSpeedButton*>(Sender);
    if (!boton)
        return;
    // The hint carries the group's full name; the caption has been shaped to fit the button and
    // would not do to look it up.
    const TSeleccionPLU::TRespuesta r = m_plu->PulsarGrupo(boton->toolTip());
    ResaltarSeccionPLU();
    if (!r.Ok) {
        if (!r.Error.isEmpty())
            MensajeAviso(r.Error);
        return;
    }
    if (r.CambiaGrupos) {
        // The button pressed waits hidden: it cannot go while its own press is handled.
        boton->setObjectName(QLatin1Char('P') + QTime::currentTime().toString(QStringLiteral("hhmmsszzz")));
        // Out of the list of groups, the button escapes the clean-up that comes with the new ones;
        // the list of hidden buttons holds it until the next press of a tab or the search. Its new
        // name leaves the pb_Plu numbers free for them.
        boton->hide();
        listaBotonesElementosPLU.removeOne(boton);
        listaBotonesOcultosPLU << boton;
    }
    AplicarRespuesta(r);
}

void TfPUNTTIC2::CrearBotonesElementos(const QStringList& Grupos)
{
    // No groups to draw leaves the present ones in place. If there are none, their area shrinks to
    // a pixel and the articles get the rest.
    if (Grupos.isEmpty()) {
        if (listaBotonesElementosPLU.isEmpty())
            Splitter1->setSizes({1, std::max(Splitter1->height() - 1, 1)});
        return;
    }
    EliminarBotonesPLU(QStringLiteral("Elementos"));
    QWidget* contenido = ContenidoDe(panelElementosPLU);
    for (int i = 0; i < Grupos.size(); ++i) {
        auto* b = new TSpeedButton(contenido, Titulo(TSeleccionPLU::TextoBotonPLU(Grupos[i])));
        b->setObjectName(QStringLiteral("pb_Plu%1").arg(i));
        b->setToolTip(Grupos[i]);
        // Checkable and exclusive among the buttons of the same area: the last group pressed stays
        // marked and the one before is released.
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        connect(b, &QToolButton::clicked, this, [this, b] { ElementoPLUClick(b); });
        // A child added to a window already on screen stays hidden until it is shown explicitly.
        b->show();
        listaBotonesElementosPLU << b;
    }
    ColocarBotonesPLU();
}

void TfPUNTTIC2::CrearBotonesProductos(const QList<TArticuloPLU>& Articulos)
{
    EliminarBotonesPLU(QStringLiteral("Productos"));
    // How many articles are drawn depends on two terminal parameters, the maximum and whether it
    // is to be applied or shown as Limitar decides, so the list on screen may be shorter than the
    // answer.
    const QList<TArticuloPLU> mostrados = TSeleccionPLU::Limitar(
        Articulos, PuntoVenta().Parametro(QStringLiteral("MaximoResultadosPLU")).toInt(),
        PuntoVenta().Parametro(QStringLiteral("MostrarResultadosMaxPLU")).toString() == QLatin1String("SI"));
    QWidget* contenido = ContenidoDe(panelProductosPLU);
    const int ancho = panelProductosPLU->viewport()->width();
    for (int i = 0; i < mostrados.size(); ++i) {
        const QRect sitio = TSeleccionPLU::PosicionBoton(ancho, i);
        auto* b = new TSpeedButton(contenido);
        // The number in the name is the article's index in listaBotonesProductosPLU, and
        // ProductoPLUClick reads it back. Names and list must therefore be filled in the same
        // order, from 0 and without gaps.
        b->setObjectName(QStringLiteral("pb_Pro%1").arg(i));
        b->setToolTip(mostrados[i].Descripcion);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QPixmap foto;
        // An article with no photo, or one whose data cannot be read as a picture, shows its
        // description instead. The photo is 8 pixels smaller than the square each way, and the
        // hint gives the description in both cases.
        if (foto.loadFromData(m_plu->Foto(mostrados[i].Codigo))) {
            b->setIcon(foto);
            b->setIconSize(sitio.size() - QSize(8, 8));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            b->SetCaption(Titulo(TSeleccionPLU::TextoBotonPLU(mostrados[i].Descripcion)));
        }
        connect(b, &QToolButton::clicked, this, [this, b] { ProductoPLUClick(b); });
        b->show();
        listaBotonesProductosPLU.append({mostrados[i].Codigo, b});
    }
    ColocarBotonesPLU();
    AjustarPanelesPLU();
}

// The buttons shown keep their squares as the panels change width.
void TfPUNTTIC2::ColocarBotonesPLU()
{
    const auto colocar = [](QScrollArea* Area, const QList<TSpeedButton*>& Botones) {
        const int ancho = Area->viewport()->width();
        for (int i = 0; i < Botones.size(); ++i)
            Botones[i]->setGeometry(TSeleccionPLU::PosicionBoton(ancho, i));
        // The content ends just below the last button, which is what tells the scroll area how far
        // it can go. With no buttons it keeps its size.
        if (!Botones.isEmpty())
            ContenidoDe(Area)->resize(ancho, Botones.last()->geometry().bottom() + 3);
    };
    colocar(panelElementosPLU, listaBotonesElementosPLU);
    QList<TSpeedButton*> productos;
    for (const auto& p : std::as_const(listaBotonesProductosPLU))
        productos << p.second;
    colocar(panelProductosPLU, productos);
}

// Takes "Elementos", "Productos" or an empty text for both. The buttons are deleted later, as one
// of them may be in the middle of its click, but the lists are emptied at once so that nothing
// else reaches them.
void TfPUNTTIC2::EliminarBotonesPLU(const QString& Cuales)
{
    if (Cuales.isEmpty() || Cuales == QLatin1String("Elementos")) {
        for (TSpeedButton* b : std::as_const(listaBotonesElementosPLU))
            b->deleteLater();
        listaBotonesElementosPLU.clear();
    }
    if (Cuales.isEmpty() || Cuales == QLatin1String("Productos")) {
        for (const auto& p : std::as_const(listaBotonesProductosPLU))
            p.second->deleteLater();
        listaBotonesProductosPLU.clear();
    }
}

void TfPUNTTIC2::LiberarBotonesOcultosPLU()
{
    for (TSpeedButton* b : std::as_const(listaBotonesOcultosPLU))
        b->deleteLater();
    listaBotonesOcultosPLU.clear();
}

void TfPUNTTIC2::ResaltarSeccionPLU()
{
    const QColor normal = palette().color(QPalette::ButtonText);
    // All four go back to the normal colour first, so at most one is left highlighted. A level
    // that matches none of the names below leaves them all plain.
    for (TButton* b : {PLUGA1, PLUGA2, PLUGA3, pb_PLUProducto}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, normal);
        b->setPalette(p);
    }
    const QString nivel = m_plu->Nivel();
    TButton* resaltado = nivel == QLatin1String("PLUGA1")         ? PLUGA1
                         : nivel == QLatin1String("PLUGA2")       ? PLUGA2
                         : nivel == QLatin1String("PLUGA3")       ? PLUGA3
                         : nivel == QLatin1String("PLUProductos") ? pb_PLUProducto
                                                                  : nullptr;
    if (!resaltado)
        return;
    QPalette p = resaltado->palette();
    p.setColor(QPalette::ButtonText, resaltado == pb_PLUProducto ? QColor(128, 0, 0) : QColor(Qt::red));
    resaltado->setPalette(p);
}

void TfPUNTTIC2::ProductoPLUClick(QObject* Sender)
{
    auto* boton = qobject_cast<TSpeedButton*>(Sender);
    if (!boton || TicketActual() == 0)
        return;
    // "pb_Pro12" gives 12, the text after its six-letter prefix. The index is checked against the
    // present list before it is used to fetch the article's code.
    const int indice = boton->objectName().mid(6).toInt();
    if (indice < 0 || indice >= listaBotonesProductosPLU.size())
        return;
    // A line half typed is saved before the article is added; if it cannot be, the press does
    // nothing and the user keeps that line.
    if (!LineaVacia())
        return;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    linea.insert(QStringLiteral("CodigoArticulo"), listaBotonesProductosPLU[indice].first);
    linea.insert(QStringLiteral("Descripcion"), boton->toolTip());
    linea.insert(QStringLiteral("Cantidad"), 1);
    EscribirLinea(linea);
    // The article's column is left as if typed: its checks and price, then the line saved at
    // once or the quantity asked.
    CamposModificados = {QStringLiteral("CodigoArticulo")};
    // When the quantity is to be typed, ComprobarCelda has already selected its column, and the
    // grid needs the focus for the keypad's strokes to reach it.
    if (ComprobarCelda(QStringLiteral("CodigoArticulo")) && CantidadSolicitada())
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TfPUNTTIC2::AjustarSeccionesPLU()
{
    if (!PanelPLU)
        return;
    // A strip 400 wide at the standard scale gives quarters of 100: the tabs start at 1, 101 and
    // 201, and Productos at 301 with 93 left after the 6 of margin. The search button below takes
    // the same width.
    const int cuarto = PanelPLU->width() / 4;
    const int alto = PanelPLU->height() - 2;
    int x = 1;
    for (TButton* b : {PLUGA1, PLUGA2, PLUGA3}) {
        b->setGeometry(x, 1, cuarto, alto);
        x += cuarto;
    }
    pb_PLUProducto->setGeometry(x, 1, std::max(PanelPLU->width() - x - int(6 * Escala(this)), 1), alto);
    pbBuscar_PLU->setFixedWidth(std::max(pb_PLUProducto->width(), 1));
}

// With articles shown the groups take the rows they need, at most half of what the totals and
// the keyboard leave; without, all of it.
void TfPUNTTIC2::AjustarPanelesPLU()
{
    // Called from MostrarTeclado and from size changes too, so it must bear being run before the
    // splitter exists.
    if (!Splitter1)
        return;
    const int disponible = std::max(Splitter1->height(), 2);
    if (listaBotonesProductosPLU.isEmpty()) {
        Splitter1->setSizes({disponible, 0});
        return;
    }
    // Buttons are square cells whose side depends on the area's width, so the height of the first
    // one serves for every row.
    const int lado = TSeleccionPLU::PosicionBoton(panelElementosPLU->viewport()->width(), 0).height();
    const int filas = TSeleccionPLU::Filas(int(listaBotonesElementosPLU.size()));
    // With 600 available and a side of 80, two rows ask for 81 x 2 + 2 = 164 and leave 436 to the
    // articles; five rows ask for 407 and are held to 300, with the rest reached by scrolling.
    // With no groups a single pixel is kept.
    const int alto = filas == 0 ? 1 : std::min((lado + 1) * filas + 2, disponible / 2);
    Splitter1->setSizes({alto, disponible - alto});
}
