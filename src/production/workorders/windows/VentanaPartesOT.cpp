/*
 * Common base of the windows that edit work-order parts in a grid: it builds the controls, reads
 * rows in blocks and runs editing, deletion, searching, filtering and copying. A descendant
 * constructs it, calls Iniciar with its columns and tables, and supplies the data side through
 * virtual methods such as LeerFilas, GrabarFila and EliminarFila. TRejillaEdicion holds the rows
 * and the edit in progress, and calls back here to validate a cell, save a row or refresh the
 * buttons. Changes of filter and deletions end in AplicarRango, which empties the grid and reads
 * again from the first row. The shared dialogs work on a framework table instead, which TablaFilas
 * first restricts to the same range and filters.
 */
#include "production/workorders/windows/VentanaPartesOT.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/masters/MenuFicha.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "production/masters/windows/EdicionFila.h"
#include "production/workorders/TMDFabricacion.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

// Sets up just the data module and the search; the grid and its buttons do not exist until Iniciar
// runs, so a descendant must call it before using them.
TVentanaPartesOT::TVentanaPartesOT(const QString& Nombre, const QString& Titulo, QWidget* parent) : TForm(parent)
{
    SetName(Nombre);
    SetCaption(Titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    m_fabricacion = MDFabricacion();
    if (!m_fabricacion) {
        m_propio = std::make_unique<TMDFabricacion>(SesionDatos() ? SesionDatos()->Database : nullptr);
        m_fabricacion = m_propio.get();
    }
    // Held in a function member, so the search dialog can be replaced without touching the code
    // that calls it. An empty filter takes the plain search.
    Buscar = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConFiltro(Tabla, 0, Filtro);
    };
}

TVentanaPartesOT::~TVentanaPartesOT() = default;

// ColumnasClave says how many of the first columns form the key, so Columnas must begin with them,
// in key order. Mostrados pairs each field shown under the grid with its title, and the first
// entry of Tablas is the table whose rows the grid shows.
void TVentanaPartesOT::Iniciar(const QList<TColumnaParte>& Columnas, int ColumnasClave,
                               const QList<QPair<QString, QString>>& Mostrados, const QStringList& Tablas)
{
    for (const QString& t : Tablas) {
        auto* tabla = new TXOQTable(this);
        tabla->SetName(t.toLower());
        tabla->SetTableName(NombreTablaReal(t));
        // The first table is kept apart because the filter, report and copy dialogs work on it;
        // the others just belong to the window.
        if (!m_tablaFilas)
            m_tablaFilas = tabla;
    }
    m_tabla = Tablas.value(0);
    m_columnas = Columnas;
    m_columnasClave = ColumnasClave;
    auto* capa = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    auto boton = [&](QPushButton*& b, const char* Nombre, const QString& Texto) {
        b = new QPushButton(Texto, this);
        b->setObjectName(QString::fromLatin1(Nombre));
        botones->addWidget(b);
    };
    boton(pbAgregar, "pbAgregar", QStringLiteral("&Agregar"));
    boton(pbEliminar, "pbEliminar", QStringLiteral("&Eliminar"));
    boton(pbConforme, "pbConforme", QStringLiteral("&Conforme"));
    boton(pbCancelar, "pbCancelar", QStringLiteral("&Cancelar"));
    boton(pbRefrescar, "pbRefrescar", QStringLiteral("&Refrescar"));
    boton(pbSalir, "pbSalir", QStringLiteral("C&errar"));
    capa->addLayout(botones);
    connect(pbAgregar, &QPushButton::clicked, this, [this] { AgregarClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { Eliminar1Click(); });
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { pbRefrescarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });

    DBGrid1 = new QTableWidget(0, int(m_columnas.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titulos;
    for (const TColumnaParte& c : m_columnas)
        titulos << QString::fromUtf8(c.Titulo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    capa->addWidget(DBGrid1, 1);
    m_rejilla = new TRejillaEdicion(DBGrid1, m_columnas, this);
    // The key of a stored row stays as it is.
    m_rejilla->PermiteCambio = [this](const QVariantMap&, int Columna) {
        // Columns are counted from 0: with a key of two columns, 0 and 1 are refused and 2 onwards
        // may change.
        if (Columna >= m_columnasClave)
            return true;
        MensajeAviso(QStringLiteral("¡ No se puede modificar la clave del registro !"));
        return false;
    };
    m_rejilla->ComprobarEnEdicion = true;
    m_rejilla->SalirColumna = [this](QVariantMap& Fila, const QString& Campo, const TRejillaEdicion::TEdicion& e) {
        bool descartar = false;
        const bool ok = SalirColumna(Fila, Campo, e.Antes, e.Nueva, &descartar);
        // Discarding takes precedence over the result: when the descendant asks for it, the whole
        // row is cancelled even if SalirColumna returned true.
        return descartar ? TSalidaCelda::CancelarFila : ok ? TSalidaCelda::Aceptada : TSalidaCelda::Rechazada;
    };
    m_rejilla->Grabar = [this](QVariantMap& Fila, const TRejillaEdicion::TEdicion& e) {
        // A refused save leaves m_ultima alone. After a good one it takes the row as GrabarFila
        // left it, with whatever that call filled in, and the next added row can start from it.
        if (!GrabarFila(Fila, e.Antes, e.Nueva))
            return false;
        m_ultima = Fila;
        return true;
    };
    m_rejilla->EstadoCambiado = [this] { ActivarBotones(); };
    m_rejilla->FilaCambiada = [this] { MostrarNombres(); };
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TVentanaPartesOT::BuscarEnCelda);
    // More rows are read as the grid scrolls to its end.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == DBGrid1->verticalScrollBar()->maximum())
            LeerSiguientes();
    });
    auto* borrar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGrid1);
    // With this context the shortcut also works when the focus is in a cell editor inside the
    // grid, but not from the rest of the window.
    borrar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(borrar, &QShortcut::activated, this, [this] { EliminarLinea(); });

    auto* nombres = new QGridLayout;
    int i = 0;
    for (const auto& [campo, titulo] : Mostrados) {
        nombres->addWidget(new QLabel(titulo, this), i / 3, (i % 3) * 2);
        auto* l = new QLabel(this);
        l->setObjectName(campo);
        nombres->addWidget(l, i / 3, (i % 3) * 2 + 1);
        m_nombres.insert(campo, l);
        ++i;
    }
    capa->addLayout(nombres);

    PopupMenu1 = new QMenu(this);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Each action passes itself as the sender, which is how one filter method can serve three
    // actions and tell them apart.
    const auto accion = [this](const QString& Texto, const QKeySequence& Tecla, void (TVentanaPartesOT::*Metodo)(QObject*)) {
        auto* a = new QAction(Texto, this);
        a->setShortcut(Tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, a, Metodo] { (this->*Metodo)(a); });
        AnadirAccionMenu(a);
        return a;
    };
    FiltrarRegistrosporValorIgualA = accion(QStringLiteral("Filtrar Registros por Valor &Igual a..."),
                                            QKeySequence(Qt::CTRL | Qt::Key_I), &TVentanaPartesOT::FiltrarRegistrosporValorClick);
    FiltrarRegistrosporValorDesde = accion(QStringLiteral("Filtrar Registros por Valor &Desde..."),
                                           QKeySequence(Qt::CTRL | Qt::Key_D), &TVentanaPartesOT::FiltrarRegistrosporValorClick);
    FiltrarRegistrosporValorHasta = accion(QStringLiteral("Filtrar Registros por Valor &Hasta..."),
                                           QKeySequence(Qt::CTRL | Qt::Key_H), &TVentanaPartesOT::FiltrarRegistrosporValorClick);
    CancelarFiltros1 = accion(QStringLiteral("Cancelar Filtros"), {}, &TVentanaPartesOT::CancelarFiltrosClick);
    PopupMenu1->addSeparator();
    Agregar = accion(QStringLiteral("&Agregar"), QKeySequence(Qt::Key_F5), &TVentanaPartesOT::AgregarClick);
    Agregar->setObjectName(QStringLiteral("Agregar"));
    CrearConmutadorDuplicacion(this, Agregar);
    EliminacionMultiple1 =
        accion(QStringLiteral("Eliminación &Múltiple..."), {}, &TVentanaPartesOT::EliminacionMultiple1Click);
    Buscar1 = accion(QStringLiteral("&Buscar Registro..."), QKeySequence(Qt::Key_F11), &TVentanaPartesOT::BuscarClick);
    DocumentacionElectronica1 = accion(QStringLiteral("&Documentación Electrónica..."), {},
                                       &TVentanaPartesOT::DocumentacionElectronica1Click);
    FiltrarRegistros1 = accion(QStringLiteral("&Filtrar Registros..."), QKeySequence(Qt::Key_F12),
                               &TVentanaPartesOT::FiltrarRegistros1Click);
    CopiarRegistrosaOtrasEmpresas1 = accion(QStringLiteral("Copiar &Registros a Otras Empresas..."), {},
                                            &TVentanaPartesOT::CopiarRegistrosaOtrasEmpresas1Click);
    ListadoProgramable1 =
        accion(QStringLiteral("Listado &Programable..."), {}, &TVentanaPartesOT::ListadoProgramable1Click);
    PopupMenu1->addSeparator();
    // Escape has no menu entry and is not among the actions ActivarBotones disables, so it stays
    // available while a row is being edited.
    auto* cancelar = new QAction(this);
    cancelar->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(cancelar);
    connect(cancelar, &QAction::triggered, this, [this] { pbCancelarClick(); });
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    ActivarBotones();
    pbSalir->setFocus(Qt::OtherFocusReason);
}

void TVentanaPartesOT::AnadirAccionMenu(QAction* Accion)
{
    PopupMenu1->addAction(Accion);
    // Also added to the window itself, since the shortcut has to work while the popup menu is
    // closed.
    addAction(Accion);
}

// Editing and everything else exclude each other: during an edit just accept and cancel are
// enabled, and outside it the reverse. It must run after each change of the edit state, which the
// grid reports through EstadoCambiado. Null actions are skipped.
void TVentanaPartesOT::ActivarBotones()
{
    const bool editando = m_rejilla->Editando();
    pbConforme->setEnabled(editando);
    pbCancelar->setEnabled(editando);
    for (QPushButton* b : {pbAgregar, pbEliminar, pbRefrescar, pbSalir})
        b->setEnabled(!editando);
    for (QAction* a : {Agregar, EliminacionMultiple1, Buscar1, FiltrarRegistrosporValorIgualA,
                       FiltrarRegistrosporValorDesde, FiltrarRegistrosporValorHasta, CancelarFiltros1,
                       DocumentacionElectronica1, FiltrarRegistros1, CopiarRegistrosaOtrasEmpresas1,
                       ListadoProgramable1})
        if (a)
            a->setEnabled(!editando);
}

int TVentanaPartesOT::ColumnaDe(const QString& Campo) const
{
    // Without a grid no column is found, and the same holds for CampoColumna below, which answers
    // an empty name.
    return m_rejilla ? m_rejilla->ColumnaDe(Campo) : -1;
}

QString TVentanaPartesOT::CampoColumna(int Columna) const
{
    return m_rejilla ? m_rejilla->CampoColumna(Columna) : QString();
}

QVariantMap TVentanaPartesOT::FilaActual() const
{
    return m_rejilla->FilaActual();
}

QString TVentanaPartesOT::TextoMostrado(const QString& Campo) const
{
    const QLabel* l = m_nombres.value(Campo);
    return l ? l->text() : QString();
}

// The grid is emptied first because LeerSiguientes uses the number of loaded rows as its starting
// position; with old rows left in, the reading would begin partway through.
void TVentanaPartesOT::AplicarRango()
{
    m_rejilla->Vaciar();
    m_todasLeidas = false;
    LeerSiguientes();
    if (!m_rejilla->Filas().isEmpty())
        m_rejilla->VolverA(0, 0);
    MostrarNombres();
    ActivarBotones();
}

void TVentanaPartesOT::LeerSiguientes()
{
    // No rows are appended during an edit, so scrolling to the end then reads nothing.
    if (m_todasLeidas || m_rejilla->Editando())
        return;
    bool ok = true;
    const QList<QVariantMap> filas = LeerFilas(int(m_rejilla->Filas().size()), kVentanaFilas, &ok);
    // A block shorter than the one asked for marks the end. With blocks of 100 and 130 rows, the
    // first read brings 100 and the second, from position 100, brings 30 and finishes; with
    // exactly 100 rows, a second read that brings none is needed. A failed read also counts as the
    // end, which keeps the loops that read everything from repeating it.
    m_todasLeidas = !ok || filas.size() < kVentanaFilas;
    m_rejilla->AnadirFilas(filas);
}

void TVentanaPartesOT::MostrarNombres()
{
    const QVariantMap f = FilaActual();
    // The labels are keyed by field name, so a field missing from the row, or no current row,
    // gives an empty value to show.
    for (auto it = m_nombres.begin(); it != m_nombres.end(); ++it)
        it.value()->setText(TextoValor(f.value(it.key())));
}

void TVentanaPartesOT::AgregarClick(QObject*)
{
    if (m_rejilla->Editando())
        return;
    // Adding with duplication copies the row that was current when the add was chosen.
    const QVariantMap origen = FilaActual();
    const bool duplica = AgregandoConDuplicacion(Agregar) && DBGrid1->currentRow() >= 0 && !origen.isEmpty();
    // The descendant gets the last saved row, or null if none has been saved yet, and the row to
    // duplicate, or null for a normal add. What it takes from each is its own decision.
    m_rejilla->AnadirNueva(NuevaFila(m_ultima ? &*m_ultima : nullptr, duplica ? &origen : nullptr));
}

void TVentanaPartesOT::pbConformeClick(QObject*)
{
    bool nueva = false;
    // Accepting a new row opens another one, so parts can be typed one after the other; accepting
    // a change to a stored row does not.
    if (m_rejilla->Conforme(&nueva) && nueva)
        AgregarClick();
}

void TVentanaPartesOT::pbCancelarClick(QObject*)
{
    m_rejilla->CancelarEdicion();
}

// Shared by the delete button and the grid's shortcut, which differ just in their texts. True
// means that the row was deleted and the grid read again.
bool TVentanaPartesOT::Eliminar(const QString& Pregunta, const QString& Fallo)
{
    // The question comes last in the condition, so the user is not asked when there is nothing to
    // delete or a row is being edited.
    if (m_rejilla->Editando() || DBGrid1->currentRow() < 0 || m_rejilla->Filas().isEmpty() || !Confirmado(Pregunta))
        return false;
    if (!EliminarFila(FilaActual())) {
        MensajeAviso(Fallo);
        return false;
    }
    AplicarRango();
    return true;
}

void TVentanaPartesOT::Eliminar1Click(QObject*)
{
    Eliminar(QStringLiteral("¿ Está seguro de querer eliminar el registro ?"),
             QStringLiteral("¡ Este registro no puede eliminarse !"));
}

void TVentanaPartesOT::EliminarLinea()
{
    Eliminar(QStringLiteral("¿ Está seguro de querer eliminar la linea ?"),
             QStringLiteral("¡No ha sido posible eliminar la línea!"));
}

void TVentanaPartesOT::pbRefrescarClick(QObject*)
{
    if (!m_rejilla->Editando())
        AplicarRango();
}

void TVentanaPartesOT::EscribirBusqueda(QVariantMap& Fila, const QString& Campo, const QVariantList& Clave)
{
    // A unit's key is its order and its code.
    if (Campo == QLatin1String("Unidad") && Clave.size() > 1) {
        // The chosen unit may belong to another order, so both parts are written: a key of 1250
        // and " A1 " sets NumeroOrden to 1250 and Unidad to "A1".
        Fila.insert(QStringLiteral("NumeroOrden"), VarianteAEntero(Clave.value(0)));
        Fila.insert(Campo, Clave.value(1).toString().trimmed());
        return;
    }
    // For other fields the first element of the key is converted to the kind of the column; a
    // field that is not a column of the grid is left out.
    const int c = ColumnaDe(Campo);
    if (c >= 0)
        Fila.insert(Campo, ValorCelda(m_columnas[c], Clave.value(0).toString()));
}

namespace
{

// Whether a cell's value is the one a search answered as text.
bool MismoValor(const TColumnaParte& c, const QVariant& Valor, const QString& Texto)
{
    // Compares displayed texts, since the search answers with text and the row holds typed values.
    // The answer is tried as it comes and then passed through the conversion of the column, so
    // that two ways of writing the same value match.
    const QString mostrado = TextoCelda(c, Valor);
    if (mostrado == Texto.trimmed() || mostrado == TextoCelda(c, ValorCelda(c, Texto)))
        return true;
    // A search may give dates and times in ISO form, such as 2024-03-05T00:00:00, which QVariant
    // can parse; the result is then displayed like the cell and compared.
    return (c.Tipo == TTipoColumna::Fecha || c.Tipo == TTipoColumna::Hora) &&
           mostrado == TextoCelda(c, QVariant(Texto.trimmed()).toDateTime());
}

} // namespace

void TVentanaPartesOT::BuscarEnCelda(int Fila, int Columna)
{
    const QString campo = CampoColumna(Columna);
    const auto [tabla, filtro] = BusquedaColumna(campo);
    // EditarFila stands last so that a double click on a column without a search does not go on to
    // open an edit here. The row enters editing before the dialog opens, and stays in it if
    // nothing is chosen.
    if (tabla.isEmpty() || !Buscar || Fila < 0 || !m_rejilla->EditarFila(Fila, Columna))
        return;
    const QVariantList clave = ClaveBuscada(Buscar(tabla, filtro));
    // The edited values are asked for again after the dialog, because there may be no edit left to
    // write to.
    if (clave.isEmpty() || !m_rejilla->ValoresEdicion())
        return;
    EscribirBusqueda(*m_rejilla->ValoresEdicion(), campo, clave);
    // The values were written straight into the row being edited, so the cell and the names below
    // must be refreshed by hand. Nothing is saved yet: that happens when the row is accepted.
    m_rejilla->PintarFila(Fila);
    MostrarNombres();
}

void TVentanaPartesOT::EliminacionMultiple1Click(QObject*)
{
    if (m_rejilla->Editando() || !ModuloDatos || m_rejilla->Filas().isEmpty())
        return;
    // The rows offered for deletion must be all those in the range, not just the blocks loaded so
    // far. The check for editing above is essential to this loop: LeerSiguientes returns at once
    // during an edit and m_todasLeidas would never become true.
    while (!m_todasLeidas)
        LeerSiguientes();
    // Each row goes through the window's own deletion (a material part with its movement).
    ModuloDatos->EliminacionMultipleRegistros(
        QString(),
        [this] {
            QVariantList filas;
            for (const QVariantMap& f : m_rejilla->Filas())
                filas << QVariant(f);
            return filas;
        },
        [this](const QVariant& Fila) {
            if (EliminarFila(Fila.toMap()))
                return true;
            // A refused deletion is reported by throwing its message rather than by returning
            // false.
            throw std::runtime_error("¡ Este registro no puede eliminarse !");
        });
    AplicarRango();
}

void TVentanaPartesOT::BuscarClick(QObject*)
{
    if (m_rejilla->Editando() || !Buscar || m_tabla.isEmpty())
        return;
    const QVariantList clave = ClaveBuscada(Buscar(m_tabla, QString()));
    if (clave.isEmpty())
        return;
    // Walks the rows from the first and reads further blocks as it runs out of them. The search
    // covers the whole table, so the chosen record may lie outside the range or the filters; the
    // current row then stays where it was.
    for (int i = 0;; ++i) {
        if (i >= m_rejilla->Filas().size()) {
            if (m_todasLeidas)
                return;
            LeerSiguientes();
            // The last read may have brought nothing, so the position is checked again before it
            // is used.
            if (i >= m_rejilla->Filas().size())
                return;
        }
        bool igual = true;
        // Key parts are compared by position, so the search must answer them in the order of the
        // grid's key columns.
        for (int c = 0; c < m_columnasClave && igual; ++c)
            igual = MismoValor(m_columnas[c], m_rejilla->Filas()[i].value(CampoColumna(c)), clave.value(c).toString());
        if (igual) {
            m_rejilla->VolverA(i, 0);
            MostrarNombres();
            return;
        }
    }
}

void TVentanaPartesOT::FiltrarRegistrosporValorClick(QObject* Sender)
{
    const int columna = DBGrid1->currentColumn();
    if (m_rejilla->Editando() || columna < 0 || columna >= m_columnas.size())
        return;
    // The operator comes from the action that was triggered; any other sender means equality.
    const QString operador = Sender == FiltrarRegistrosporValorDesde   ? QStringLiteral(">=")
                             : Sender == FiltrarRegistrosporValorHasta ? QStringLiteral("<=")
                                                                       : QStringLiteral("=");
    const TColumnaParte& c = m_columnas[columna];
    const QString campo = QString::fromLatin1(c.Campo);
    // The request opens with the value of the current cell, so accepting it unchanged filters by
    // that value.
    QString respuesta = TextoCelda(c, FilaActual().value(campo));
    MensajePeticion(TextoPeticionFiltroPorValor(operador) + AbreviarTexto(campo, 1), respuesta);
    if (respuesta.trimmed().isEmpty())
        return;
    // The value is bound as its column's kind: a quote or ";" in it stays a value.
    const QVariant valor = ValorFiltroColumna(c, respuesta);
    if (!valor.isValid()) {
        MensajeAviso(QStringLiteral("¡No ha sido posible filtrar registros! Motivo: '") + respuesta.trimmed() +
                     QStringLiteral("' no es un valor válido"));
        return;
    }
    // Filters add up: "Desde" with 10 and then "Hasta" with 20 on one column leaves two entries,
    // which TablaFilas joins with AND.
    m_filtros << fabricacion::TFiltroValorOT{campo, operador, valor};
    AplicarRango();
}

void TVentanaPartesOT::CancelarFiltrosClick(QObject*)
{
    if (m_rejilla->Editando())
        return;
    // Both kinds go together: the filters by value and the condition left by the filter dialog.
    m_filtros.clear();
    m_filtroGuardado.clear();
    AplicarRango();
}

void TVentanaPartesOT::DocumentacionElectronica1Click(QObject*)
{
    // The documents are tied to the key of a row, so a current row is needed.
    if (m_rejilla->Editando() || !ModuloDatos || DBGrid1->currentRow() < 0 || m_rejilla->Filas().isEmpty())
        return;
    // The row's key as the grid shows it, joined by "|".
    const QVariantMap f = FilaActual();
    QStringList clave;
    for (int c = 0; c < m_columnasClave; ++c)
        clave << TextoCelda(m_columnas[c], f.value(CampoColumna(c)));
    ModuloDatos->DocumentacionElectronica(m_tabla, clave.join(QLatin1Char('|')));
}

namespace
{

// A value of the grid as an SQL literal of the framework table's conditions: numbers as they
// are, texts and instants quoted (a quote inside doubled).
QString LiteralCondicion(const QVariant& Valor)
{
    // Just these three kinds are written as bare numbers; any other, a boolean included, takes the
    // default form.
    switch (Valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return ValorASQL(Valor, QStringLiteral("Desentrecomillar"));
    default:
        return ValorASQL(Valor);
    }
}

} // namespace

TXOQTable* TVentanaPartesOT::TablaFilas()
{
    if (!m_tablaFilas)
        return nullptr;
    // The range and the "por Valor" filters as the framework's literal condition, so that the
    // shared dialogs read (and copy) the rows the grid shows; only the window's own columns and
    // operators reach it.
    QStringList condiciones;
    // For instance, a range of NumeroOrden 1250 and a filter from 3 on a column Linea give
    // "NumeroOrden = 1250 AND Linea >= 3".
    for (const auto& [campo, valor] : RangoFilas())
        condiciones << campo + QStringLiteral(" = ") + LiteralCondicion(valor);
    for (const fabricacion::TFiltroValorOT& f : std::as_const(m_filtros))
        if (ColumnaDe(f.Campo) >= 0 && QStringList({"=", ">=", "<="}).contains(f.Operador))
            condiciones << f.Campo + QLatin1Char(' ') + f.Operador + QLatin1Char(' ') + LiteralCondicion(f.Valor);
    try {
        if (!m_tablaFilas->Active())
            m_tablaFilas->Open();
        // The filter is off while both conditions change and goes back on once the pair is in
        // place. An exception on the way is shown to the user and turned into null, on which the
        // callers stop.
        m_tablaFilas->SetFiltered(false);
        m_tablaFilas->SetFiltroWHERE(condiciones.join(QStringLiteral(" AND ")));
        m_tablaFilas->SetFiltroUsuario(m_filtroGuardado);
        m_tablaFilas->SetFiltered(true);
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return nullptr;
    }
    return m_tablaFilas;
}

void TVentanaPartesOT::FiltrarRegistros1Click(QObject*)
{
    if (m_rejilla->Editando())
        return;
    TXOQTable* t = TablaFilas();
    if (!t)
        return;
    // The dialog leaves its condition on the table (checked there: it cannot end a statement,
    // and one that does not run is refused); the grid reads with it from then on.
    FiltrarRegistros(t);
    // Taken back from the table before the grid is read again. It is also what TablaFilas puts on
    // the table next time, so the condition lasts until the filters are cancelled.
    m_filtroGuardado = t->FiltroUsuario();
    AplicarRango();
}

void TVentanaPartesOT::ListadoProgramable1Click(QObject*)
{
    if (m_rejilla->Editando() || !ModuloDatos)
        return;
    // The report gets the table's data set with the range and filters just applied, so it does not
    // depend on how many blocks the grid has loaded.
    if (TXOQTable* t = TablaFilas())
        ModuloDatos->ListadoProgramableTabla(t->DataSet());
}

void TVentanaPartesOT::CopiarRegistrosaOtrasEmpresas1Click(QObject*)
{
    if (m_rejilla->Editando())
        return;
    TXOQTable* t = TablaFilas();
    if (!t)
        return;
    const auto propia = CopiaPropia();
    // Stays empty when the descendant has no copy of its own, and is passed on like that.
    std::function<bool(int, const QString&)> copia;
    if (propia)
        copia = [t, propia](int Empresa, const QString& Metodo) {
            // Adapts the descendant's copy, which expects a destination table and a condition, to
            // the company number the shared routine supplies. The condition is worked out at each
            // call from the table as TablaFilas left it.
            return propia(TablaDeOtraEmpresa(Empresa, t->TableName()), t->CalculaRangoFiltro(), Metodo);
        };
    CopiarTablaAOtrasEmpresas(t, {}, {}, copia);
}
