/*
 * Lets the user browse, type, filter and delete work parts in one grid, with a panel below it
 * naming what the current row refers to. TPartesTrabajo reads and writes the parts,
 * TRejillaEdicion holds the rows and the one being edited, and the window joins them through the
 * hooks set in ReglasRejilla. Filtro is the shared selection: commands change it and then call
 * AplicarRango, which empties the grid and reads again from the start. Rows arrive in windows
 * through LeerSiguientes, so work on the whole selection must first read until m_todasLeidas is
 * set. Commands that change the selection or the parts turn back while a row is being edited.
 */
#include "production/masters/windows/TfPRODTRAB.h"

#include "production/masters/windows/CeldasRejilla.h"
#include "production/masters/windows/EdicionFila.h"

#include "core/data/components/SesionDatos.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/ClausulaWHEREParametros.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "platform/db/dataset/DatabaseError.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "production/core/TMDProduccion.h"
#include "stock/TMDAlmacen.h"

#include <QAction>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

const QString kPrograma = QStringLiteral("Introducción de Partes de Trabajo");

// The position in this list is the column number of the grid: the headers, the editing grid and
// the lookups by column depend on the same order. The field names are also the keys of the row
// maps. The list is static, so references to its elements stay valid after the call.
const QList<TColumnaParte>& Columnas()
{
    using T = TTipoColumna;
    static const QList<TColumnaParte> columnas = {
        {"CodigoOperario", "Operario", T::Entero},
        {"Fecha", "Fecha", T::Fecha},
        {"Hora", "Hora", T::Hora},
        {"FechaFinal", "F.Final", T::Fecha},
        {"HoraFinal", "H.Final", T::Hora},
        {"NumeroOrden", "NumeroOrden", T::Entero},
        {"NumeroSecuencia", "NumeroSecuencia", T::Entero},
        {"CodigoProceso", "Proceso", T::Texto},
        {"CantidadTerminada", "Cantidad", T::Numero},
        {"CantidadDefectuosas", "Defectsas", T::Numero},
        {"CodigoTipoDefectuosas", "T.Def", T::Entero},
        {"CantidadRecuperable", "Recuprble", T::Numero},
        {"TiempoPreparacion", "T.Prep", T::Numero},
        {"TiempoEjecucion", "TiempoEjecucion", T::Numero},
        {"GradoAvance", "GA", T::Texto},
        {"Tarifa", "Tarifa", T::Numero},
        {"TiempoOperario", "T.Operario", T::Numero},
        {"TarifaOperario", "Tarifa Operario", T::Numero},
        {"CodigoIncidencia", "Incidencia", T::Entero},
        {"Observaciones", "Observaciones", T::Texto},
        {"PiezasContables", "Contables", T::Texto, true},
        {"NumeroInformeInspeccion", "Inf.Inspección", T::Entero, true},
    };
    return columnas;
}

QPushButton* Boton(QWidget* Padre, QLayout* Capa, const char* Nombre, const QString& Texto, const QString& Ayuda = {})
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    if (!Ayuda.isEmpty())
        b->setToolTip(Ayuda);
    Capa->addWidget(b);
    return b;
}

// The print control of a part before it is deleted, its key written as the record's position
// (operator, date, time and number joined by "|"): false when refused or not confirmed.
bool ImpresoPermiteEliminar(const QVariantMap& Fila)
{
    const TClaveParte k = TPartesTrabajo::Clave(Fila);
    const QString clave = QStringList{QString::number(k.CodigoOperario), k.Fecha.date().toString(QStringLiteral("dd/MM/yyyy")),
                                      k.Hora.time().toString(QStringLiteral("hh:mm:ss")), QString::number(k.NumeroParte)}
                              .join(QLatin1Char('|'));
    try {
        // A refusal arrives as EAbort and is turned into false here; other exceptions pass on to
        // the caller.
        ComprobarControlImpresionEliminar(QStringLiteral("PARTE"), clave);
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

} // namespace

// The order matters: the caption is set before the access right is asked by it, and m_soloLectura
// is known before the controls and grid rules read it. CrearControles makes the grid that
// ReglasRejilla and CrearMenu attach to, and ActivarBotones comes after them because it touches
// both buttons and menu actions.
TfPRODTRAB::TfPRODTRAB(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fPRODTRAB"));
    SetCaption(kPrograma);
    // Closing the window destroys it, so whoever opened it must not keep using the pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    // The tables the window and its posting read; the company's production module posts the
    // parts.
    TMDProduccion* produccion = PrepararVentanaProduccion(
        this,
        {"PARTE", "PARTMAT", "PARTESIG", "OPERARIO", "TIPDEFCT", "INCIDENC", "ORDEN", "OORDEN", "CORDEN", "PROCESO",
         "ARTICULO", "BONO", "PARAPRIM", "PARAPROD"},
        m_produccion);
    m_partes = std::make_unique<TPartesTrabajo>(db, *produccion);
    // Warnings from the parts go through the data module; when there is none they are dropped.
    m_partes->MostrarAviso = [](const QString& Tipo, const QString& Texto) {
        if (ModuloDatos)
            ModuloDatos->MostrarAviso(Tipo, Texto);
    };
    m_soloLectura = ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(),
                                                                   QStringLiteral("Silenciosa")) ==
                                       QLatin1String("Solo Lectura");
    // Until a part is saved, the anchored date is today; the Grabar hook then replaces it with the
    // date of the part just written.
    UltimaFecha = Reloj::Hoy();
    // Both the double click on a cell and the search command go through this function, so
    // replacing it changes where their answers come from.
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    CrearControles();
    ReglasRejilla();
    CrearMenu();
    ActivarBotones();
    pbSalir->setFocus(Qt::OtherFocusReason);
}

TfPRODTRAB::~TfPRODTRAB() = default;

void TfPRODTRAB::CrearControles()
{
    auto* capa = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    pbAccederA_BonoPrimas = Boton(this, barra, "pbAccederA_BonoPrimas", QStringLiteral("Bono"),
                                  QStringLiteral("Acceso al Bono de Primas relacionado"));
    pbAnclar_ArrastrarUltimaFecha = Boton(this, barra, "pbAnclar_ArrastrarUltimaFecha", QStringLiteral("Anclar"),
                                          QStringLiteral("Arrastrar la última fecha introducida"));
    // It has no click handler: AgregarClick reads its checked state when a new row is made.
    pbAnclar_ArrastrarUltimaFecha->setCheckable(true);
    pbCalcular_RepartirTiempos =
        Boton(this, barra, "pbCalcular_RepartirTiempos", QStringLiteral("Repartir"),
              QStringLiteral("Asistente para Repartir Tiempos entre Operarios y Operaciones"));
    pbConmutar_Clave = Boton(this, barra, "pbConmutar_Clave", QStringLiteral("Por OF"),
                             QStringLiteral("Conmutar entre Introducción de Partes por Operario o por OF"));
    pbConmutar_Clave->setCheckable(true);
    pbAplicar_ResolverSolapamientos =
        Boton(this, barra, "pbAplicar_ResolverSolapamientos", QStringLiteral("Solapamientos"),
              QStringLiteral("Resolver solapamiento de tiempos en partes de trabajo"));
    barra->addStretch();
    capa->addLayout(barra);
    connect(pbAccederA_BonoPrimas, &QPushButton::clicked, this, [this] { pbAccederA_BonoPrimasClick(); });
    connect(pbCalcular_RepartirTiempos, &QPushButton::clicked, this, [this] { pbCalcular_RepartirTiemposClick(); });
    connect(pbConmutar_Clave, &QPushButton::clicked, this, [this] { pbConmutar_ClaveClick(); });
    connect(pbAplicar_ResolverSolapamientos, &QPushButton::clicked, this,
            [this] { pbAplicar_ResolverSolapamientosClick(); });

    pbPreseleccionDatos = new QPushButton(QStringLiteral("Haga click aquí o pulse F10 para Preseleccionar Datos"), this);
    pbPreseleccionDatos->setObjectName(QStringLiteral("pbPreseleccionDatos"));
    connect(pbPreseleccionDatos, &QPushButton::clicked, this, [this] { pbPreseleccionDatosClick(); });
    capa->addWidget(pbPreseleccionDatos);

    DBGrid1 = new QTableWidget(0, Columnas().size(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titulos;
    for (const TColumnaParte& c : Columnas())
        titulos << QString::fromUtf8(c.Titulo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With read-only access the cells cannot be opened for typing at all; the same flag is checked
    // again in the handlers that write.
    DBGrid1->setEditTriggers(m_soloLectura ? QAbstractItemView::NoEditTriggers
                                           : QAbstractItemView::AllEditTriggers);
    m_rejilla = new TRejillaEdicion(DBGrid1, Columnas(), this);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TfPRODTRAB::DobleClickCelda);
    // Reaching the bottom of the scroll bar reads the next window. The added rows raise the
    // maximum, so the next arrival at the bottom reads again, until the selection is exhausted.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_todasLeidas && v >= DBGrid1->verticalScrollBar()->maximum())
            LeerSiguientes();
    });
    auto* borrar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGrid1);
    // The same steps as Eliminar1Click with its own question: nothing happens while editing, then
    // consent, the print control, the delete, and a fresh read when it succeeded.
    connect(borrar, &QShortcut::activated, this, [this] {
        if (m_rejilla->Editando() || m_soloLectura || m_rejilla->Filas().isEmpty())
            return;
        if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar la linea ?")))
            return;
        if (!ImpresoPermiteEliminar(FilaActual()))
            return;
        if (m_partes->Eliminar(TPartesTrabajo::Clave(FilaActual())))
            AplicarRango();
    });
    capa->addWidget(DBGrid1, 1);

    auto* panel = new QGridLayout;
    // The second text of a pair is the field of the row to show; it also becomes the key in
    // m_panel, from which MostrarPanel fills the labels.
    const QList<QPair<const char*, const char*>> mostrados = {
        {"Centro Proceso", "DescripcionProceso"}, {"Operación", "DescripcionOperacion"},
        {"Artículo", "CodigoArticulo"},          {"P/Hora Prevista", "PHoraPrevista"},
        {"P/Hora Real", "PHoraReal"},            {"Operario", "NombreOperario"},
        {"Rendimiento", "Rendimiento"},          {"Incidencia", "DescripcionIncidencia"},
        {"T.Defectuosas", "DescripcionTipoDefectuosas"}};
    int i = 0;
    for (const auto& [titulo, campo] : mostrados) {
        panel->addWidget(new QLabel(QString::fromUtf8(titulo), this), i / 3, (i % 3) * 2);
        auto* valor = new QLabel(this);
        valor->setObjectName("lb" + QString::fromLatin1(campo));
        panel->addWidget(valor, i / 3, (i % 3) * 2 + 1);
        m_panel.insert(QString::fromLatin1(campo), valor);
        ++i;
    }
    capa->addLayout(panel);

    auto* botones = new QHBoxLayout;
    const TBotonesNavegacion navegacion = CrearBotonesNavegacion(
        this, botones, DBGrid1, [this](int Fila) { IrA(Fila); },
        [this] {
            // The grid holds just the windows read so far, so the rest of the selection is read
            // before its end can be reached.
            while (!m_todasLeidas)
                LeerSiguientes();
        });
    pbPrimero = navegacion.Primero;
    pbAnterior = navegacion.Anterior;
    pbSiguiente = navegacion.Siguiente;
    pbUltimo = navegacion.Ultimo;
    pbAgregar = Boton(this, botones, "pbAgregar", QStringLiteral("&Agregar"));
    pbEliminar = Boton(this, botones, "pbEliminar", QStringLiteral("&Eliminar"));
    pbConforme = Boton(this, botones, "pbConforme", QStringLiteral("C&onforme"));
    pbCancelar = Boton(this, botones, "pbCancelar", QStringLiteral("&Cancelar"));
    pbRefrescar = Boton(this, botones, "pbRefrescar", QStringLiteral("&Refrescar"));
    pbSalir = Boton(this, botones, "pbSalir", QStringLiteral("&Salir"));
    capa->addLayout(botones);
    connect(pbAgregar, &QPushButton::clicked, this, [this] { AgregarClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { Eliminar1Click(); });
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { pbRefrescarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
}

void TfPRODTRAB::CrearMenu()
{
    PopupMenu1 = new QMenu(this);
    // Creates an entry with its shortcut and, when a method is given, connects it with a null
    // sender. Handlers reached this way must not rely on Sender.
    const auto accion = [this](const QString& Texto, const QKeySequence& Tecla, void (TfPRODTRAB::*Metodo)(QObject*)) {
        auto* a = PopupMenu1->addAction(Texto);
        a->setShortcut(Tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        // The action is also added to the window itself, because a shortcut does not work from an
        // action that lives only in a closed popup menu.
        addAction(a);
        if (Metodo)
            connect(a, &QAction::triggered, this, [this, Metodo] { (this->*Metodo)(nullptr); });
        return a;
    };
    FiltrarRegistros1 = accion(QStringLiteral("&Filtrar Registros..."), QKeySequence(Qt::Key_F12),
                               &TfPRODTRAB::FiltrarRegistros1Click);
    FiltrarRegistrosporValorIgualA = accion(QStringLiteral("Filtrar Registros por Valor &Igual a..."),
                                            QKeySequence(Qt::CTRL | Qt::Key_I), nullptr);
    FiltrarRegistrosporValorDesde = accion(QStringLiteral("Filtrar Registros por Valor &Desde..."),
                                           QKeySequence(Qt::CTRL | Qt::Key_D), nullptr);
    FiltrarRegistrosporValorHasta = accion(QStringLiteral("Filtrar Registros por Valor &Hasta..."),
                                           QKeySequence(Qt::CTRL | Qt::Key_H), nullptr);
    // These three share one handler that must know which of them was chosen, so they were created
    // without a method and are connected here with the action itself as sender.
    for (QAction* a : {FiltrarRegistrosporValorIgualA, FiltrarRegistrosporValorDesde, FiltrarRegistrosporValorHasta})
        connect(a, &QAction::triggered, this, [this, a] { FiltrarRegistrosporValorClick(a); });
    PopupMenu1->addSeparator();
    RestringirAUnOperario1 = accion(QStringLiteral("Restringir a un &Operario"), QKeySequence(Qt::CTRL | Qt::Key_O),
                                    &TfPRODTRAB::RestringirAUnOperarioClick);
    RestringirAUnaFecha1 = accion(QStringLiteral("Restringir a una &Fecha del Operario"),
                                  QKeySequence(Qt::CTRL | Qt::Key_F), &TfPRODTRAB::RestringirAUnaFechaClick);
    RestringirAUnaOrden1 = accion(QStringLiteral("Restringir a una Orden de Fabricación"),
                                  QKeySequence(Qt::CTRL | Qt::Key_B), &TfPRODTRAB::RestringirAUnaOrdenClick);
    EliminarRestricciones1 =
        accion(QStringLiteral("Eliminar Restricciones"), {}, &TfPRODTRAB::EliminarRestricciones1Click);
    PopupMenu1->addSeparator();
    ModificarFecha1 = accion(QStringLiteral("Modificar Fecha"), {}, &TfPRODTRAB::ModificarFecha1Click);
    PopupMenu1->addSeparator();
    EliminacionMultiple1 =
        accion(QStringLiteral("Eliminación &Múltiple..."), {}, &TfPRODTRAB::EliminacionMultiple1Click);
    PreseleccionarDatos1 = accion(QStringLiteral("Preseleccionar Datos..."), QKeySequence(Qt::Key_F10),
                                  &TfPRODTRAB::pbPreseleccionDatosClick);
    PopupMenu1->addSeparator();
    Agregar = accion(QStringLiteral("&Agregar"), QKeySequence(Qt::Key_F5), &TfPRODTRAB::AgregarClick);
    Agregar->setObjectName(QStringLiteral("Agregar"));
    CrearConmutadorDuplicacion(this, Agregar);
    Buscar1 = accion(QStringLiteral("&Buscar Registro..."), QKeySequence(Qt::Key_F11), &TfPRODTRAB::BuscarClick);
    CopiarRegistrosaOtrasEmpresas1 = accion(QStringLiteral("Copiar &Registros a Otras Empresas..."), {},
                                            &TfPRODTRAB::CopiarRegistrosaOtrasEmpresas1Click);
    ListadoProgramable1 =
        accion(QStringLiteral("Listado &Programable..."), {}, &TfPRODTRAB::ListadoProgramable1Click);
    DocumentacionElectronica1 = accion(QStringLiteral("&Documentación Electrónica..."), {},
                                       &TfPRODTRAB::DocumentacionElectronica1Click);
    // Entry by operator offers no restriction to an order.
    RestringirAUnaOrden1->setVisible(false);
    RestringirAUnaOrden1->setEnabled(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position of the request is relative to the viewport of the table, not to its frame and
    // headers, hence the mapping through viewport().
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

// Runs at start, after each new selection and whenever the editing state changes. While a row is
// edited, confirm and cancel are the buttons it leaves on, confirm only with write access. Some
// controls are not handled here, such as pbConmutar_Clave and the restriction entries, which is
// why their handlers test Editando themselves.
void TfPRODTRAB::ActivarBotones()
{
    const bool editando = m_rejilla->Editando();
    const bool escribe = !m_soloLectura;
    pbConforme->setEnabled(editando && escribe);
    pbCancelar->setEnabled(editando);
    for (QPushButton* b : {pbRefrescar, pbSalir, pbPrimero, pbAnterior, pbSiguiente, pbUltimo})
        b->setEnabled(!editando);
    for (QPushButton* b : {pbAgregar, pbEliminar})
        b->setEnabled(!editando && escribe);
    EliminacionMultiple1->setEnabled(!editando && escribe);
    Agregar->setEnabled(!editando && escribe);
    for (QAction* a : {FiltrarRegistros1, FiltrarRegistrosporValorIgualA, FiltrarRegistrosporValorDesde,
                       FiltrarRegistrosporValorHasta, Buscar1, CopiarRegistrosaOtrasEmpresas1, ListadoProgramable1,
                       DocumentacionElectronica1})
        a->setEnabled(!editando);
    ModificarFecha1->setEnabled(!editando && escribe);
    // The tools belong to windows of their own: off while the program lacks them.
    const TRegistroClases& clases = TRegistroClases::Instance();
    pbAccederA_BonoPrimas->setEnabled(!editando && clases.TieneVentana(QStringLiteral("TfPRIMBONO")));
    pbCalcular_RepartirTiempos->setEnabled(!editando && escribe && clases.TieneVentana(QStringLiteral("TfPRODREPT")));
    pbAplicar_ResolverSolapamientos->setEnabled(!editando && escribe &&
                                                clases.TieneVentana(QStringLiteral("TfPRODPART")));
}

// ---- selection ----

void TfPRODTRAB::SetNumeroOrden(int Numero)
{
    // Zero or a negative number removes the restriction to an order. The rows on screen do not
    // change until AplicarRango runs.
    if (Numero > 0)
        Filtro.Orden = Numero;
    else
        Filtro.Orden.reset();
}

// The common end of the commands that change the selection. The paging counters must go back to
// zero together with the rows: a leftover m_leidas would skip the first rows, and a leftover
// m_todasLeidas would stop LeerSiguientes at once.
void TfPRODTRAB::AplicarRango()
{
    m_rejilla->Vaciar();
    m_leidas = 0;
    m_todasLeidas = false;
    LeerSiguientes();
    // The invitation to preselect is there until a first selection has been read.
    pbPreseleccionDatos->hide();
    if (!m_rejilla->Filas().isEmpty())
        IrA(0);
    // Needed even though IrA refreshes the panel: with an empty selection IrA is not called, and
    // the panel would keep the names of the previous row.
    MostrarPanel();
    ActivarBotones();
}

void TfPRODTRAB::LeerSiguientes()
{
    if (m_todasLeidas)
        return;
    // A window of rows that pass the dialog's filter: windows of the selection are read until
    // one is full or the selection ends.
    QList<QVariantMap> pasan;
    while (!m_todasLeidas && pasan.size() < kVentanaFilas) {
        bool ok = true;
        const QList<QVariantMap> filas = m_partes->Leer(Filtro, m_leidas, kVentanaFilas, &ok);
        // A failed read or a window that is not full marks the end. With windows of 100, 40 rows
        // end the selection; exactly 100 leave it open, and if nothing follows, the next read
        // returns none and closes it.
        m_todasLeidas = !ok || filas.size() < kVentanaFilas;
        // Counts the rows read, not those that pass the dialog's filter, because it is the offset
        // of the next read. If 100 are read and 30 pass, the next window starts at 100; starting
        // at 30 would bring rows twice.
        m_leidas += int(filas.size());
        pasan << FiltroDialogo.Filtrar(filas);
    }
    // The batch can be larger than a window: with windows of 100, 99 rows that pass and then a
    // full window of 100 give 199. It is empty when the rest of the selection passes no filter.
    m_rejilla->AnadirFilas(pasan);
}

// Gives the editing grid its behaviour. The grid calls these functions while the user types and
// moves, and the decisions come from TPartesTrabajo, so a rule about parts belongs there and not
// here. They need m_rejilla, and so run after CrearControles.
void TfPRODTRAB::ReglasRejilla()
{
    m_rejilla->SoloLectura = m_soloLectura;
    // The decision is taken on the row as saved, not on what is being typed in it.
    m_rejilla->PermiteCambio = [this](const QVariantMap& Guardada, int Columna) {
        return TPartesTrabajo::PuedeEditar(Guardada, CampoColumna(Columna));
    };
    m_rejilla->SalirColumna = [this](QVariantMap& Valores, const QString& Campo, const TRejillaEdicion::TEdicion& e) {
        // Translates the answer of the parts into that of the grid. The third case leaves the
        // switch and reaches the return below, so a value not listed would cancel the row as well.
        switch (m_partes->SalirColumna(Valores, Campo, e.AlEntrar, e.Nueva)) {
        case TSalidaColumna::Aceptada:
            return TSalidaCelda::Aceptada;
        case TSalidaColumna::Rechazada:
            return TSalidaCelda::Rechazada;
        case TSalidaColumna::CancelarFila:
            break;
        }
        return TSalidaCelda::CancelarFila;
    };
    m_rejilla->Grabar = [this](QVariantMap& Valores, const TRejillaEdicion::TEdicion& e) {
        // A new part goes without a previous key. For a changed one the key comes from the row
        // before editing, because operator, date and time belong to it and may have just been
        // typed over: the new values would not find the stored part.
        if (!m_partes->Grabar(Valores, e.Nueva ? std::nullopt : std::optional<TClaveParte>(TPartesTrabajo::Clave(e.Antes))))
            return false;
        // Reached only when the write succeeded, so a rejected row does not move the date that
        // anchoring repeats.
        UltimaFecha = Valores.value(QStringLiteral("Fecha")).toDateTime().date();
        return true;
    };
    m_rejilla->Decorar = [](QTableWidgetItem* item, const QString& campo, const QVariantMap& f) {
        if (campo == QLatin1String("GradoAvance") && !item->text().isEmpty()) {
            const int color = TMDAlmacen::ColorGradoAvance(item->text());
            // Colours hold blue in the high byte and red in the low one.
            item->setBackground(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        }
        // The quantities of a part that does not count towards the order are greyed.
        if (campo.startsWith(QLatin1String("Cantidad")))
            item->setForeground(TextoValor(f.value(QStringLiteral("PiezasContables"))).trimmed() == QLatin1String("NO")
                                    ? QColor(192, 192, 192)
                                    : QColor(Qt::black));
    };
    m_rejilla->EstadoCambiado = [this] { ActivarBotones(); };
    m_rejilla->FilaCambiada = [this] { MostrarPanel(); };
}

// The text the panel shows for a field, or an empty string for a field the panel does not have.
QString TfPRODTRAB::TextoMostrado(const QString& Campo) const
{
    const QLabel* l = m_panel.value(Campo);
    return l ? l->text() : QString();
}

void TfPRODTRAB::MostrarPanel()
{
    const QVariantMap f = FilaActual();
    for (auto it = m_panel.begin(); it != m_panel.end(); ++it) {
        const QVariant v = f.value(it.key());
        // Fractional values get two decimals and a comma: 12.5 becomes 12,50. This format writes
        // no thousands separator, so the one point replaced is the decimal one.
        QString t = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2).replace('.', ',')
                                                     : TextoValor(v);
        // The article's label also carries its description, after two spaces; with no article it
        // stays blank.
        if (it.key() == QLatin1String("CodigoArticulo") && !t.isEmpty())
            t += "  " + TextoValor(f.value(QStringLiteral("DescripcionArticulo")));
        it.value()->setText(t);
    }
}

int TfPRODTRAB::ColumnaDe(const QString& Campo) const
{
    return m_rejilla->ColumnaDe(Campo);
}

QString TfPRODTRAB::CampoColumna(int Columna) const
{
    return m_rejilla->CampoColumna(Columna);
}

int TfPRODTRAB::FilaActualIndice() const
{
    return DBGrid1->currentRow();
}

QVariantMap TfPRODTRAB::FilaActual() const
{
    return m_rejilla->FilaActual();
}

void TfPRODTRAB::IrA(int Fila)
{
    // Keeps the current column. It is -1 when no cell is current, as after emptying the grid, and
    // then the first column is used.
    DBGrid1->setCurrentCell(Fila, qMax(0, DBGrid1->currentColumn()));
    MostrarPanel();
}

// ---- editing ----

void TfPRODTRAB::DobleClickCelda(int Fila, int Columna)
{
    // The columns with a search and the table it looks in; a double click on any other column does
    // nothing here.
    static const QHash<QString, QString> tablas = {
        {QStringLiteral("CodigoOperario"), QStringLiteral("OPERARIO")},
        {QStringLiteral("NumeroOrden"), QStringLiteral("ORDEN")},
        {QStringLiteral("NumeroSecuencia"), QStringLiteral("OORDEN")},
        {QStringLiteral("CodigoProceso"), QStringLiteral("PROCESO")},
        {QStringLiteral("CodigoTipoDefectuosas"), QStringLiteral("TIPDEFCT")},
        {QStringLiteral("CodigoIncidencia"), QStringLiteral("INCIDENC")}};
    const QString campo = CampoColumna(Columna);
    // The row is put in edit last, once the column is known to have a search, so a double click
    // elsewhere does not start an edit from here.
    if (m_soloLectura || !tablas.contains(campo) || !m_rejilla->EditarFila(Fila, Columna))
        return;
    const QVariantList valores = ClaveBuscada(Buscar ? Buscar(tablas.value(campo)) : QVariant());
    // Fetched after the search has closed, and null when no row is being edited by then. The
    // values are written through this pointer straight into the row under edit.
    QVariantMap* fila = m_rejilla->ValoresEdicion();
    if (valores.isEmpty() || !fila)
        return;
    // An operation's key is its order and its sequence.
    if (campo == QLatin1String("NumeroSecuencia")) {
        // A choice of order 1500 and sequence 30 writes both fields, replacing an order typed
        // before, since a sequence alone does not identify an operation.
        fila->insert(QStringLiteral("NumeroOrden"), VarianteAEntero(valores.value(0)));
        fila->insert(campo, VarianteAEntero(valores.value(1)));
    } else {
        // The chosen code is converted through the definition of its column, so it enters the row
        // with the type a typed value would have.
        fila->insert(campo, ValorCelda(Columnas()[Columna], valores.first().toString()));
    }
    // The values changed in the map and not in the cells, so the row has to be painted again to
    // show them.
    m_rejilla->PintarFila(Fila);
}

void TfPRODTRAB::AgregarClick(QObject*)
{
    if (m_rejilla->Editando() || m_soloLectura)
        return;
    // The last saved date is passed only while the anchor button is down; otherwise the new row
    // receives no date from here.
    const std::optional<QDate> anclada =
        pbAnclar_ArrastrarUltimaFecha->isChecked() ? std::optional<QDate>(UltimaFecha) : std::nullopt;
    // Adding with duplication copies the row that was current when the add was chosen.
    const QVariantMap origen = FilaActual();
    // Duplicating needs the mode on, a current row and values in it. If one is missing the row is
    // made without a model, and adding still works.
    const bool duplica = AgregandoConDuplicacion() && FilaActualIndice() >= 0 && !origen.isEmpty();
    m_rejilla->AnadirNueva(m_partes->FilaNueva(anclada, duplica ? &origen : nullptr));
}

void TfPRODTRAB::pbConformeClick(QObject*)
{
    bool nueva = false;
    // Parts are typed one after another.
    if (m_rejilla->Conforme(&nueva) && nueva)
        AgregarClick();
}

void TfPRODTRAB::pbCancelarClick(QObject*)
{
    m_rejilla->CancelarEdicion();
}

void TfPRODTRAB::Eliminar1Click(QObject*)
{
    if (m_rejilla->Editando() || m_soloLectura || m_rejilla->Filas().isEmpty() || FilaActualIndice() < 0)
        return;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar el registro ?")))
        return;
    // The print control comes after the user's consent and before the delete, and can still stop
    // it. The key is taken again from the current row, which is still the one confirmed.
    if (!ImpresoPermiteEliminar(FilaActual()))
        return;
    if (m_partes->Eliminar(TPartesTrabajo::Clave(FilaActual())))
        AplicarRango();
}

// Deletes the whole selection as filtered, not just the rows on screen. A part that the print
// control or the delete refuses is passed over and the rest go on.
void TfPRODTRAB::EliminacionMultiple1Click(QObject*)
{
    if (m_rejilla->Editando() || m_soloLectura || m_rejilla->Filas().isEmpty())
        return;
    if (!Confirmado(QStringLiteral("Los partes podrían estar relacionados con otros que se corresponden con la "
                                   "operación siguiente (Sig.3). Estos partes también serán eliminados. ") +
                    QStringLiteral("\r\nNo se eliminarán los partes con informes de inspección asociados. ¿Desea "
                                   "continuar de todas formas?")))
        return;
    // Without this the loop below would cover only the windows already read and leave the
    // remaining parts in place.
    while (!m_todasLeidas)
        LeerSiguientes();
    // The flag is shared by the whole program, so its former value is kept and put back after the
    // loop instead of being forced to false.
    const bool antes = ModuloDatos && ModuloDatos->EsEliminacionMultiple;
    if (ModuloDatos)
        ModuloDatos->EsEliminacionMultiple = true;
    // The grid is not refreshed inside the loop: AplicarRango empties these same rows and would
    // pull the list away while it is being walked.
    for (const QVariantMap& f : std::as_const(m_rejilla->Filas()))
        if (ImpresoPermiteEliminar(f))
            m_partes->Eliminar(TPartesTrabajo::Clave(f), true);
    if (ModuloDatos)
        ModuloDatos->EsEliminacionMultiple = antes;
    AplicarRango();
}

// Only the conditions by value are removed; the restrictions, the preselection and the dialog's
// filter stay. The time-sharing and overlap tools finish by calling this, so they drop those
// conditions too.
void TfPRODTRAB::pbRefrescarClick(QObject*)
{
    if (m_rejilla->Editando())
        return;
    // Refreshing drops the "por Valor" filters.
    Filtro.Valores.clear();
    AplicarRango();
}

void TfPRODTRAB::FiltrarRegistrosporValorClick(QObject* Sender)
{
    const int columna = DBGrid1->currentColumn();
    if (m_rejilla->Editando() || columna < 0 || columna >= Columnas().size())
        return;
    // Any sender other than the From and To entries is taken as an equality.
    const TCondicionValor::TTipo tipo = Sender == FiltrarRegistrosporValorDesde   ? TCondicionValor::Desde
                                        : Sender == FiltrarRegistrosporValorHasta ? TCondicionValor::Hasta
                                                                                  : TCondicionValor::Igual;
    const TColumnaParte& c = Columnas()[columna];
    const QString campo = QString::fromLatin1(c.Campo);
    const char* operador = tipo == TCondicionValor::Desde ? ">=" : tipo == TCondicionValor::Hasta ? "<=" : "=";
    // The question proposes the value of the current cell, so accepting it filters by the row one
    // stands on. An empty answer changes nothing.
    QString respuesta = TextoCelda(c, FilaActual().value(campo));
    MensajePeticion(TextoPeticionFiltroPorValor(QString::fromLatin1(operador)) + AbreviarTexto(campo, 1), respuesta);
    if (respuesta.trimmed().isEmpty())
        return;
    // The value is bound as its column's type: a quote or ";" in it stays a value.
    QString motivo;
    const QVariant valor = ValorFiltroColumna(c, respuesta, &motivo);
    if (!valor.isValid()) {
        MensajeAviso(QStringLiteral("¡No ha sido posible filtrar registros! Motivo: '") + respuesta.trimmed() +
                     QStringLiteral("' ") + motivo);
        return;
    }
    // Conditions pile up instead of replacing one another: 10 from the first command and 20 from
    // the second both go along with the next read, until a refresh clears them.
    Filtro.Valores << TCondicionValor{tipo, campo, valor};
    AplicarRango();
}

void TfPRODTRAB::FiltrarRegistros1Click(QObject*)
{
    if (m_rejilla->Editando())
        return;
    // The dialog works on the rows already loaded, but its filter is applied in LeerSiguientes as
    // rows come in, so accepting it means reading the selection again.
    if (FiltroDialogo.Pedir(m_rejilla->Filas()))
        AplicarRango();
}

// Opens the part of an operator at a given instant, and can be called from other windows. It
// narrows the selection to that operator and day, and this restriction stays afterwards whether or
// not the part was found.
bool TfPRODTRAB::LocalizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora)
{
    Filtro.Operario = CodigoOperario;
    Filtro.Fecha = Fecha.date();
    AplicarRango();
    for (int i = 0; i < m_rejilla->Filas().size(); ++i) {
        const TClaveParte k = TPartesTrabajo::Clave(m_rejilla->Filas()[i]);
        // Only the day of one value and the time of the other count, so whatever the other halves
        // hold does not prevent a match. The part number is not compared: the first match is
        // taken.
        if (k.CodigoOperario == CodigoOperario && k.Fecha.date() == Fecha.date() && k.Hora.time() == Hora.time()) {
            IrA(i);
            return true;
        }
    }
    return false;
}

void TfPRODTRAB::BuscarClick(QObject*)
{
    if (m_rejilla->Editando() || !Buscar)
        return;
    const QVariantList clave = Buscar(QStringLiteral("PARTE")).toList();
    // A cancelled search gives an empty list, and the current row is left as it is.
    if (clave.isEmpty() || clave.first().toString().isEmpty())
        return;
    const int operario = VarianteAEntero(clave.value(0));
    const QDateTime fecha = TPartesTrabajo::FechaParte(clave.value(1));
    const QDateTime hora = TPartesTrabajo::HoraParte(clave.value(2));
    // The nearest part shown: the operator's first at or after the instant, else its last.
    int ultima = -1;
    // The loop has no limit of its own because rows are read as it advances. It ends at a match,
    // or when a read adds no further row.
    for (int i = 0;; ++i) {
        if (i >= m_rejilla->Filas().size()) {
            if (m_todasLeidas)
                break;
            LeerSiguientes();
            if (i >= m_rejilla->Filas().size())
                break;
        }
        const TClaveParte k = TPartesTrabajo::Clave(m_rejilla->Filas()[i]);
        if (k.CodigoOperario != operario)
            continue;
        // The time decides only on the same day. With parts at 8:00 and 10:00, looking for 9:00
        // stops at 10:00; looking for 11:00 finds none and falls back to the 10:00 one kept in
        // ultima.
        if (k.Fecha > fecha || (k.Fecha == fecha && k.Hora >= hora)) {
            IrA(i);
            return;
        }
        ultima = i;
    }
    if (ultima >= 0)
        IrA(ultima);
}

bool TfPRODTRAB::AgregandoConDuplicacion() const
{
    // The leading :: is required: the member of the same name hides the free function and takes no
    // argument.
    return ::AgregandoConDuplicacion(Agregar);
}

// Here the leading :: prevents endless recursion: an action is also a QObject, so without it the
// method would call itself.
void TfPRODTRAB::ConmutarAgregarConDuplicacion(QObject*)
{
    ::ConmutarAgregarConDuplicacion(Agregar);
}

void TfPRODTRAB::CopiarRegistrosaOtrasEmpresas1Click(QObject*)
{
    // Parts post into stock and vouchers of their own company: they are not copied.
    MensajeInformacion(QStringLiteral("Esta opción no está disponible actualmente"));
}

void TfPRODTRAB::ListadoProgramable1Click(QObject*)
{
    if (m_rejilla->Editando() || !ModuloDatos)
        return;
    // The rows shown, with their names, as the grid holds them (the whole selection read).
    while (!m_todasLeidas)
        LeerSiguientes();
    // Kept in a member because the listing receives a bare pointer; a local would be destroyed on
    // leaving this method.
    m_listado = FiltroDialogo.Datos(m_rejilla->Filas());
    ModuloDatos->ListadoProgramableDataSet(m_listado.get(), QStringLiteral("P.TRABAJO"));
}

void TfPRODTRAB::DocumentacionElectronica1Click(QObject*)
{
    if (m_rejilla->Editando() || !ModuloDatos || m_rejilla->Filas().isEmpty() || FilaActualIndice() < 0)
        return;
    const QVariantMap f = FilaActual();
    QStringList clave;
    // The key is written as the grid shows it, joined by bars: operator, date, time. The three
    // names must exist in Columnas(), as their position is used directly as an index.
    for (const char* campo : {"CodigoOperario", "Fecha", "Hora"})
        clave << TextoCelda(Columnas()[ColumnaDe(QLatin1String(campo))], f.value(QLatin1String(campo)));
    ModuloDatos->DocumentacionElectronica(QStringLiteral("PARTE"), clave.join(QLatin1Char('|')));
}

void TfPRODTRAB::pbPreseleccionDatosClick(QObject*)
{
    if (m_rejilla->Editando() || !ModuloDatos)
        return;
    QVariantList valores;
    // The dialog works on a copy of the remembered values, so cancelling leaves the last ones
    // untouched.
    QString memoria = ValoresPreseleccion;
    const QString clausula =
        GetClausulaWHERETablaParametros(*ModuloDatos, QStringLiteral("PARTE"), memoria, {}, {}, valores);
    if (clausula == QLatin1String("Cancelar"))
        return;
    ValoresPreseleccion = memoria;
    // With no condition the whole table would be read, hence the question. Answering no keeps the
    // selection in force, though the dialog's values have already been remembered.
    if (clausula.trimmed().isEmpty() &&
        !Confirmado(QStringLiteral("No ha realizado ninguna restricción de valores. ¿Desea continuar y presentar "
                                   "todos los datos disponibles?")))
        return;
    QString condicion = clausula.trimmed();
    // The filter wants the bare condition: "WHERE NumeroOrden = ?" becomes "NumeroOrden = ?". The
    // six characters removed are the word and its space.
    if (condicion.startsWith(QLatin1String("WHERE ")))
        condicion = condicion.mid(6);
    // The condition and its values belong together and are replaced together; changing one alone
    // would leave the values out of step with the text.
    Filtro.Preseleccion = condicion;
    Filtro.ValoresPreseleccion = valores;
    AplicarRango();
}

void TfPRODTRAB::RestringirAUnOperarioClick(QObject*)
{
    if (m_rejilla->Editando())
        return;
    QString respuesta = TextoValor(FilaActual().value(QStringLiteral("CodigoOperario")));
    MensajePeticion(QStringLiteral("Introduzca el Código del Operario: "), respuesta);
    bool ok = false;
    const int operario = respuesta.trimmed().toInt(&ok);
    // An answer that is empty, zero or not a number removes the restriction instead of being
    // refused. Date and order are cleared in either case, so the operator becomes the only one of
    // the three in force.
    if (ok && operario != 0)
        Filtro.Operario = operario;
    else
        Filtro.Operario.reset();
    Filtro.Fecha.reset();
    Filtro.Orden.reset();
    AplicarRango();
}

void TfPRODTRAB::RestringirAUnaFechaClick(QObject*)
{
    if (m_rejilla->Editando())
        return;
    QDate fecha = Reloj::Hoy();
    if (!PedirFecha(QStringLiteral("Introduzca la Fecha: "), fecha))
        return;
    // The day applies to the operator of the current row. If that gives no positive code, for
    // instance with no rows, the day is shown for all operators.
    const int operario = VarianteAEntero(FilaActual().value(QStringLiteral("CodigoOperario")));
    if (operario > 0)
        Filtro.Operario = operario;
    else
        Filtro.Operario.reset();
    Filtro.Fecha = fecha;
    Filtro.Orden.reset();
    AplicarRango();
}

void TfPRODTRAB::RestringirAUnaOrdenClick(QObject*)
{
    if (m_rejilla->Editando())
        return;
    QString respuesta = TextoValor(FilaActual().value(QStringLiteral("NumeroOrden")));
    MensajePeticion(QStringLiteral("Introduzca el Número de Orden: "), respuesta);
    respuesta = respuesta.trimmed();
    // An empty answer lifts the restriction, while an invalid one leaves everything as it was: the
    // return comes before operator and date are cleared.
    if (respuesta.isEmpty()) {
        Filtro.Orden.reset();
    } else {
        // The answer is a number or nothing: anything else is refused, never put into SQL.
        if (!EsEnteroValido(respuesta, kPrograma))
            return;
        Filtro.Orden = respuesta.toInt();
    }
    Filtro.Operario.reset();
    Filtro.Fecha.reset();
    AplicarRango();
}

// Clears operator, date and order. The conditions by value, the preselection, the dialog's filter
// and the by-order mode remain.
void TfPRODTRAB::EliminarRestricciones1Click(QObject*)
{
    if (m_rejilla->Editando())
        return;
    Filtro.Operario.reset();
    Filtro.Fecha.reset();
    Filtro.Orden.reset();
    AplicarRango();
}

void TfPRODTRAB::pbConmutar_ClaveClick(QObject*)
{
    if (m_rejilla->Editando())
        return;
    // The button has already toggled when its click arrives, so this is the mode being entered and
    // not the one being left.
    const bool porOrden = pbConmutar_Clave->isChecked();
    Filtro.PorOrden = porOrden;
    for (QAction* a : {RestringirAUnOperario1, RestringirAUnaFecha1}) {
        a->setVisible(!porOrden);
        a->setEnabled(!porOrden);
    }
    RestringirAUnaOrden1->setVisible(porOrden);
    RestringirAUnaOrden1->setEnabled(porOrden);
    // The two modes offer different restrictions, so none is carried over: one set by operator
    // would go on acting where its entries are hidden.
    Filtro.Operario.reset();
    Filtro.Fecha.reset();
    Filtro.Orden.reset();
    AplicarRango();
}

void TfPRODTRAB::ModificarFecha1Click(QObject*)
{
    if (m_rejilla->Editando() || m_soloLectura || m_rejilla->Filas().isEmpty() || FilaActualIndice() < 0)
        return;
    // Holds the row as it was when the command began; the old key and the proposed date and time
    // all come from it.
    const QVariantMap f = FilaActual();
    if (!Confirmado(QStringLiteral("¿ Éstá seguro de querer modificar la fecha del parte de trabajo ?")))
        return;
    const QString titulo = QStringLiteral("Parte de trabajo");
    QString fecha = TextoCelda(Columnas()[ColumnaDe(QStringLiteral("Fecha"))], f.value(QStringLiteral("Fecha")));
    MensajePeticion(QStringLiteral("Introduzca la nueva Fecha para el parte de trabajo"), fecha);
    // The texts are converted further down only after these checks, so nothing has been written
    // when either one ends the method.
    if (!EsFechaValida(fecha, titulo))
        return;
    QString hora = TextoCelda(Columnas()[ColumnaDe(QStringLiteral("Hora"))], f.value(QStringLiteral("Hora")));
    MensajePeticion(QStringLiteral("Introduzca la nueva Hora para el parte de trabajo"), hora);
    if (!EsHoraValida(hora, titulo))
        return;
    const QDate nuevaFecha = TextoAFechaHora(fecha.trimmed()).date();
    const QTime nuevaHora = TextoAFechaHora(hora.trimmed()).time();
    if (m_partes->CambiarFecha(TPartesTrabajo::Clave(f), nuevaFecha, nuevaHora))
        AplicarRango();
}

// ---- tools: windows of their own, opened by class name ----

void TfPRODTRAB::pbAccederA_BonoPrimasClick(QObject*)
{
    const QString clase = QStringLiteral("TfPRIMBONO");
    if (m_rejilla->Filas().isEmpty() || !TRegistroClases::Instance().TieneVentana(clase) ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Introducción de Bonos"))))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!ventana)
        return;
    const QVariantMap f = FilaActual();
    // Starts at false because the method is called by name: if the window has no such method the
    // call leaves it untouched, and the part counts as not found.
    bool hallado = false;
    QMetaObject::invokeMethod(ventana, "LocalizarParte", Q_RETURN_ARG(bool, hallado),
                              Q_ARG(int, VarianteAEntero(f.value(QStringLiteral("CodigoOperario")))),
                              Q_ARG(QDateTime, f.value(QStringLiteral("Fecha")).toDateTime()),
                              Q_ARG(QDateTime, f.value(QStringLiteral("Hora")).toDateTime()));
    if (!hallado) {
        // The window is closed without ever having been shown, and the user sees just the warning.
        ventana->close();
        MensajeAviso(QStringLiteral("¡No existe el Bono relacionado!"));
        return;
    }
    ventana->show();
}

void TfPRODTRAB::pbCalcular_RepartirTiemposClick(QObject*)
{
    const QString clase = QStringLiteral("TfPRODREPT");
    if (TRegistroClases::Instance().TieneVentana(clase) &&
        (!ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                               QStringLiteral("Reparto de Tiempos por Operario/Operación")))) {
        // Modal, so the refresh below waits until the user has finished with the tool. It also
        // runs when the tool was not opened.
        if (TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr))
            ventana->ShowModal();
    }
    pbRefrescarClick();
}

void TfPRODTRAB::pbAplicar_ResolverSolapamientosClick(QObject*)
{
    const QString clase = QStringLiteral("TfPRODPART");
    if (!TRegistroClases::Instance().TieneVentana(clase))
        return;
    // The window is created for its method alone and never shown. The pointer owns it and destroys
    // it on leaving, which is why it has no parent.
    std::unique_ptr<TForm> oculta(TRegistroClases::Instance().CrearVentana(clase, nullptr));
    if (oculta)
        QMetaObject::invokeMethod(oculta.get(), "ResolverSolapamientosPartesTrabajo");
    pbRefrescarClick();
}
