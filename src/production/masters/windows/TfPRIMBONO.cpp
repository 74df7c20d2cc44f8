/*
 * Keeps the bonus vouchers in a plain table widget backed by m_filas, a list of rows whose
 * positions match the grid's rows. Reading goes from m_bonos->Leer through AplicarFiltros to
 * Mostrar; typing goes from CeldaCambiada into m_filas and is stored by pbConformeClick. Shared
 * state is small: m_editada is the row with unsaved changes (-1 while browsing), m_nueva tells
 * whether that row is still to be inserted, and m_llenando mutes the cell signals while the code
 * itself fills the grid. Operations that replace or reread the rows first check that nothing is
 * being edited, except Refrescar and Cancelar, which drop the edit.
 */
#include "production/masters/windows/TfPRIMBONO.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RejillasVista.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/dialogs/masters/MenuFicha.h"
#include "core/grid/ColumnasVista.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/PartesTrabajo.h"
#include "production/masters/windows/EdicionFila.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/FilterExpression.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

namespace
{

// One grid column: Campo is the key in a row's map, Titulo the heading. Calculada marks a value
// shown but not typed, so its cells are made read-only. Titulo is UTF-8 ("Act.Móvil") and has to
// be converted with fromUtf8, while the field names are plain ASCII.
struct TColumnaBono
{
    const char* Campo;
    const char* Titulo;
    bool Calculada = false;
};

// The position in this list is the grid's logical column number: "NumeroBono" is 0,
// "CodigoOperario" 1. Headings, cells, edits and filters by value all index it, so a column is
// added or moved here and nowhere else.
const QList<TColumnaBono>& ColumnasBono()
{
    static const QList<TColumnaBono> c = {
        {"NumeroBono", "N.Bono"},        {"CodigoOperario", "Operario"},  {"Fecha", "Fecha"},
        {"Hora", "Hora"},                {"FechaFinal", "F.Final"},       {"HoraFinal", "H.Final"},
        {"Cantidad", "Cantidad"},        {"Tiempo", "Tiempo"},            {"TiempoPrevisto", "T.Previsto"},
        {"UnidadTiempo", "Ud.Tiempo"},   {"TipoTrabajo", "Tipo Trabajo"}, {"Actividad", "Actividad"},
        {"Puntos", "Puntos"},            {"Importe", "Importe"},          {"TiempoAcumulado", "Tpo.Acum"},
        {"ActividadMovil", "Act.Móvil"}, {"PuntosAcumulados", "Ptos.Acum"}, {"ImporteAcumulado", "Imp.Acum"},
        {"NumeroOrden", "OF", true},     {"NumeroSecuencia", "N.Sec", true}, {"CodigoProceso", "Proceso", true},
        {"CodigoIncidencia", "Incidencia", true},
    };
    return c;
}

bool EsFecha(const QString& c)
{
    return c == QLatin1String("Fecha") || c == QLatin1String("FechaFinal");
}

bool EsHora(const QString& c)
{
    return c == QLatin1String("Hora") || c == QLatin1String("HoraFinal");
}

bool EsTextoBono(const QString& c)
{
    return c == QLatin1String("UnidadTiempo") || c == QLatin1String("TipoTrabajo") ||
           c == QLatin1String("CodigoProceso");
}

// The text a cell shows for a stored value. A missing value gives an empty cell instead of 0, and
// numbers use a decimal comma: 12.5 appears as "12,50" in Importe, with its two fixed decimals,
// and as "12,5" in Cantidad.
QString TextoBono(const QString& Campo, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (EsFecha(Campo))
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (EsHora(Campo))
        return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    if (EsTextoBono(Campo))
        return TextoValor(v);
    if (Campo == QLatin1String("Importe") || Campo == QLatin1String("ImporteAcumulado"))
        return QString::number(NumeroValor(v), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return QString::number(NumeroValor(v)).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The way back from typed text to the value kept in the row. Text columns keep what was typed,
// blanks included, so they are tested before the empty check. Elsewhere an empty cell becomes an
// invalid QVariant, and so does a date or time that does not match its format: "31/02/2024" is no
// date and "08:30" lacks its seconds.
QVariant ValorBono(const QString& Campo, const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (EsTextoBono(Campo))
        return Texto;
    if (t.isEmpty())
        return {};
    if (EsFecha(Campo)) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(TPartesTrabajo::FechaParte(d)) : QVariant();
    }
    if (EsHora(Campo)) {
        const QTime h = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        return h.isValid() ? QVariant(TPartesTrabajo::HoraParte(h)) : QVariant();
    }
    return TextoANumero(t);
}

// The dataset type of a field, decided from its name by the first test that matches.
// "CodigoProceso" is text although "CodigoOperario" is an integer, "NombreOperario" is text by its
// prefix, and a name none of the tests knows, such as "Importe", becomes a float. A new integer or
// text field therefore has to be named here.
TFieldType TipoCampoBono(const QString& c)
{
    if (EsFecha(c) || EsHora(c))
        return ftDateTime;
    if (EsTextoBono(c) || c.startsWith(QLatin1String("Nombre")) || c.startsWith(QLatin1String("Descripcion")))
        return ftString;
    static const QStringList enteros = {"NumeroBono",      "CodigoOperario",   "NumeroOrden",
                                        "NumeroSecuencia", "CodigoIncidencia", "NumeroParte"};
    return enteros.contains(c) ? ftInteger : ftFloat;
}

// The rows with every stored and calculated column, as a read-only dataset named "BONO": the
// shared filter dialog, its texts and the listing work on datasets.
std::unique_ptr<TDatosConsulta> DatosBonos(const QList<QVariantMap>& Filas)
{
    // This one list sets the order of both the definitions and the values of each record, which
    // are matched by position.
    const QStringList campos = TBonosPrimas::Campos() + TBonosPrimas::CamposCalculados();
    QVector<TFieldDef> definicion;
    for (const QString& c : campos) {
        const TFieldType tipo = TipoCampoBono(c);
        definicion.append({c, tipo, tipo == ftString ? 255 : 0});
    }
    QVector<TRecordValues> filas;
    filas.reserve(Filas.size());
    for (const QVariantMap& f : Filas) {
        TRecordValues v;
        v.reserve(campos.size());
        for (const QString& c : campos)
            v << f.value(c);
        // Without a work part its order and sequence count 0 and its process empty, as the
        // filters on these columns read them.
        for (const char* c : {"NumeroOrden", "NumeroSecuencia", "CodigoProceso"}) {
            // Relies on the three names being in campos: indexOf would give -1 for an absent one,
            // which is no valid position in v.
            QVariant& x = v[campos.indexOf(QLatin1String(c))];
            if (x.isNull())
                x = TipoCampoBono(QLatin1String(c)) == ftString ? QVariant(QString()) : QVariant(0);
        }
        filas << v;
    }
    auto datos = std::make_unique<TDatosConsulta>();
    datos->SetName(QStringLiteral("BONO"));
    datos->Cargar(definicion, filas);
    return datos;
}

} // namespace

// The logical column of a field, or -1 when the grid has none. Dragging a heading changes only its
// visual place, so the result stays valid after the user has rearranged the columns.
int TfPRIMBONO::Columna(const QString& Campo)
{
    for (int i = 0; i < ColumnasBono().size(); ++i)
        if (Campo == QLatin1String(ColumnasBono()[i].Campo))
            return i;
    return -1;
}

// Builds the window in an order that matters: buttons, grid and labels first, then the menus, then
// the saved layout, and the first reading last. That reading ends in ActivarBotones, which uses
// the buttons and the menu actions without checking them, so all of them must exist by then.
TfPRIMBONO::TfPRIMBONO(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fPRIMBONO"));
    SetCaption(QStringLiteral("Introducción de Bonos"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A local that only fills the parameter of the call below; anything placed in it lasts no
    // longer than the constructor.
    std::unique_ptr<TMDProduccion> sinUso;
    PrepararVentanaProduccion(this, {"BONO", "PARAPRIM", "OPERARIO", "PARTE", "ORDEN", "PROCESO", "INCIDENC"}, sinUso);
    m_bonos = std::make_unique<TBonosPrimas>(SesionDatos() ? SesionDatos()->Database : nullptr);

    auto* capa = new QVBoxLayout(this);
    auto* herramientas = new QHBoxLayout;
    pbAccederA_ParteTrabajo = BotonVentana(this, herramientas, "pbAccederA_ParteTrabajo", QStringLiteral("Parte"),
                                        QStringLiteral("Acceso al Parte de Trabajo relacionado"));
    pbNuevo_InsertarParadas = BotonVentana(this, herramientas, "pbNuevo_InsertarParadas", QStringLiteral("Paradas"),
                                        QStringLiteral("Insertar paradas automáticas al Operario y Día indicados"));
    herramientas->addStretch();
    capa->addLayout(herramientas);
    DBGrid1 = new QTableWidget(0, ColumnasBono().size(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titulos;
    for (const TColumnaBono& c : ColumnasBono())
        titulos << QString::fromUtf8(c.Titulo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    // Each section names its field: the saved layout finds its columns by them.
    for (int j = 0; j < ColumnasBono().size(); ++j)
        DBGrid1->horizontalHeaderItem(j)->setData(RolCampoColumna, QString::fromLatin1(ColumnasBono()[j].Campo));
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TfPRIMBONO::CeldaCambiada);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TfPRIMBONO::CeldaActual);
    capa->addWidget(DBGrid1, 1);
    auto* etiquetas = new QHBoxLayout;
    for (auto [etiqueta, campo] : {std::pair{"Operario:", &NombreOperario}, std::pair{"OF:", &DescripcionOrden},
                                   std::pair{"Incidencia:", &DescripcionIncidencia},
                                   std::pair{"Proceso:", &DescripcionProceso}}) {
        etiquetas->addWidget(new QLabel(QString::fromUtf8(etiqueta), this));
        *campo = new QLabel(this);
        etiquetas->addWidget(*campo);
    }
    capa->addLayout(etiquetas);
    auto* botones = new QHBoxLayout;
    const std::tuple<QPushButton**, const char*, const char*> registro[] = {
        {&pbPrimero, "pbPrimero", "|<"},         {&pbAnterior, "pbAnterior", "<"},
        {&pbSiguiente, "pbSiguiente", ">"},      {&pbUltimo, "pbUltimo", ">|"},
        {&pbAgregar, "pbAgregar", "&Agregar"},   {&pbEliminar, "pbEliminar", "&Eliminar"},
        {&pbConforme, "pbConforme", "&Conforme"}, {&pbCancelar, "pbCancelar", "C&ancelar"},
        {&pbRefrescar, "pbRefrescar", "&Refrescar"}, {&pbSalir, "pbSalir", "&Salir"}};
    for (const auto& [boton, nombre, texto] : registro)
        *boton = BotonVentana(this, botones, nombre, QString::fromUtf8(texto), {});
    capa->addLayout(botones);
    connect(pbPrimero, &QPushButton::clicked, this, [this] { IrA(0); });
    connect(pbUltimo, &QPushButton::clicked, this, [this] { IrA(int(m_filas.size()) - 1); });
    connect(pbAnterior, &QPushButton::clicked, this, [this] {
        if (DBGrid1->currentRow() <= 0)
            MensajeInformacion(QStringLiteral("Está Vd. en el primer registro"));
        else
            IrA(DBGrid1->currentRow() - 1);
    });
    // With no rows the current row is -1 and the last one is 0 - 1 = -1, so the comparison holds
    // and the message appears instead of a move.
    connect(pbSiguiente, &QPushButton::clicked, this, [this] {
        if (DBGrid1->currentRow() >= m_filas.size() - 1)
            MensajeInformacion(QStringLiteral("Está Vd. en el último registro"));
        else
            IrA(DBGrid1->currentRow() + 1);
    });
    connect(pbAgregar, &QPushButton::clicked, this, [this] { pbAgregarClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { pbEliminarClick(); });
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { pbRefrescarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(pbAccederA_ParteTrabajo, &QPushButton::clicked, this, [this] { pbAccederA_ParteTrabajoClick(); });
    connect(pbNuevo_InsertarParadas, &QPushButton::clicked, this, [this] { pbNuevo_InsertarParadasClick(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TfPRIMBONO::DobleClickCelda);
    // The search, the filter dialog and the access to another company's database are function
    // members, so each can be replaced from outside; the methods that call them check for an empty
    // one first.
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    Filtrar = [](TDataSet* Datos) { FiltrarRegistros(Datos); };
    BaseDatosEmpresa = [](int Empresa) -> TXOQDatabase* {
        if (!fGENEINIC)
            return nullptr;
        // The company's database has to be activated before DatabaseAlt is read, since that single
        // member serves whichever company was asked for last.
        fGENEINIC->ActivarBaseDatosAltEmpresa(Empresa);
        return fGENEINIC->DatabaseAlt;
    };
    CrearMenus();
    capa->setMenuBar(m_barra);
    // The user's layout of the grid: applied now, saved when the window closes.
    if (ModuloDatos)
        AplicarConfiguracionGrid(*ModuloDatos, Name(), DBGrid1);
    // The close handler already installed is copied and called after the layout is saved;
    // assigning OnClose without this would lose it.
    const auto cerrar = OnClose;
    OnClose = [this, cerrar](QObject* Sender, TCloseAction& Accion) {
        if (ModuloDatos)
            GuardarConfiguracionGrid(*ModuloDatos, Name(), DBGrid1);
        if (cerrar)
            cerrar(Sender, Accion);
    };
    pbRefrescarClick();
    pbSalir->setFocus(Qt::OtherFocusReason);
}

void TfPRIMBONO::CrearMenus()
{
    m_barra = new QMenuBar(this);
    QMenu* ficha = m_barra->addMenu(QStringLiteral("&Ficha"));
    // Creates a menu entry and also adds its action to the window itself. Without that second step
    // the shortcuts of the popup menu's entries, such as Ctrl+I, would not work while that menu is
    // closed. An empty key sequence leaves the entry without a shortcut.
    const auto entrada = [this](QMenu* Menu, const QString& Texto, const QKeySequence& Tecla, auto Accion) {
        QAction* a = Menu->addAction(Texto);
        a->setShortcut(Tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, Accion);
        return a;
    };
    entrada(ficha, QStringLiteral("&Ir al Panel de Control"), QKeySequence(Qt::Key_F3),
            [this] { pbSalir->setFocus(Qt::ShortcutFocusReason); });
    Agregar1 = entrada(ficha, QStringLiteral("&Agregar"), QKeySequence(Qt::Key_F5), [this] { pbAgregarClick(); });
    Eliminar1 = entrada(ficha, QStringLiteral("&Eliminar"), QKeySequence(Qt::Key_F6), [this] { pbEliminarClick(); });
    EliminacionMultiple1 = entrada(ficha, QStringLiteral("Eliminación &Múltiple..."), {},
                                   [this] { EliminacionMultiple1Click(); });
    BuscarRegistro1 = entrada(ficha, QStringLiteral("&Buscar Registro..."), QKeySequence(Qt::Key_F11),
                              [this] { BuscarRegistro1Click(); });
    FiltrarRegistros1 = entrada(ficha, QStringLiteral("&Filtrar Registros..."), QKeySequence(Qt::Key_F12),
                                [this] { FiltrarRegistros1Click(); });
    CopiarRegistrosaOtrasEmpresas1 = entrada(ficha, QStringLiteral("Copiar &Registros a Otras Empresas..."), {},
                                             [this] { CopiarRegistrosaOtrasEmpresas1Click(); });
    CancelarEdicion1 = entrada(ficha, QStringLiteral("&Cancelar Edición"), QKeySequence(Qt::Key_Escape),
                               [this] { pbCancelarClick(); });
    ficha->addSeparator();
    ListadoProgramable1 = entrada(ficha, QStringLiteral("&Listado Programable..."), {},
                                  [this] { ListadoProgramable1Click(); });
    DocumentacionElectronica1 = entrada(ficha, QStringLiteral("&Documentación Electrónica..."), {},
                                        [this] { DocumentacionElectronica1Click(); });
    ficha->addSeparator();
    Cerrar1 = entrada(ficha, QStringLiteral("C&errar"), {}, [this] { close(); });

    PopupMenu1 = new QMenu(this);
    entrada(PopupMenu1, QStringLiteral("&Filtrar Registros..."), {}, [this] { FiltrarRegistros1Click(); });
    // The three filters by value get an empty handler here because theirs needs the action itself,
    // to know which comparison was chosen, and the action exists only once this call returns. The
    // loop below connects the real one.
    FiltrarRegistrosporValorIgualA = entrada(PopupMenu1, QStringLiteral("Filtrar Registros por Valor &Igual a"),
                                             QKeySequence(Qt::CTRL | Qt::Key_I), [] {});
    FiltrarRegistrosporValorDesde = entrada(PopupMenu1, QStringLiteral("Filtrar Registros por Valor &Desde"),
                                            QKeySequence(Qt::CTRL | Qt::Key_D), [] {});
    FiltrarRegistrosporValorHasta = entrada(PopupMenu1, QStringLiteral("Filtrar Registros por Valor &Hasta"),
                                            QKeySequence(Qt::CTRL | Qt::Key_H), [] {});
    for (QAction* a : {FiltrarRegistrosporValorIgualA, FiltrarRegistrosporValorDesde, FiltrarRegistrosporValorHasta})
        connect(a, &QAction::triggered, this, [this, a] { FiltrarRegistrosporValorClick(a); });
    CancelarFiltros1 = entrada(PopupMenu1, QStringLiteral("&Cancelar Filtros"), {}, [this] { CancelarFiltros1Click(); });
    PopupMenu1->addSeparator();
    RestaurarConfiguracionRejilla1 = entrada(PopupMenu1, QStringLiteral("&Restaurar Configuración Original Rejilla"),
                                             {}, [this] { RestaurarConfiguracionRejilla1Click(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Ctrl+Del on the grid deletes the line while browsing (a row not yet changed; the grid
    // opens a cell's editor as the cursor moves).
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
        // The focus may be on the grid or on a cell editor inside it, hence the ancestor test;
        // Ctrl+Del in any other control is left to that control.
        if (Key != Qt::Key_Delete || !(Shift & Qt::ControlModifier) || !DBGrid1->isAncestorOf(QApplication::focusWidget()))
            return;
        Key = 0;
        EliminarActual(QStringLiteral("¿ Está seguro de querer eliminar la linea ?"),
                       QStringLiteral("¡No ha sido posible eliminar la línea!"));
    };
}

TfPRIMBONO::~TfPRIMBONO() = default;

// Rereads the rows from the database and drops any edit in progress. The edit state is reset
// before the grid is refilled, because refilling can move the current cell, and CeldaActual would
// otherwise try to save a row that has just been replaced.
void TfPRIMBONO::pbRefrescarClick()
{
    m_editada = -1;
    m_nueva = false;
    m_filas = m_bonos->Leer(Filtro);
    AplicarFiltros();
    Mostrar();
}

// Narrows m_filas in memory: first by the dialog's filter text, then by each value filter in turn,
// so a row has to pass all of them.
void TfPRIMBONO::AplicarFiltros()
{
    if (!FiltroTexto.trimmed().isEmpty()) {
        try {
            const std::unique_ptr<TDatosConsulta> datos = DatosBonos(m_filas);
            // The expression is evaluated against the dataset's current record, so the loop moves
            // the dataset and i together; record i was built from m_filas[i]. The survivors go to
            // a separate list, which leaves m_filas whole if the evaluation throws halfway.
            const TFilterExpression expresion(FiltroTexto, *datos, datos->FilterOptions());
            QList<QVariantMap> pasan;
            int i = 0;
            for (datos->First(); !datos->Eof(); datos->Next(), ++i)
                if (expresion.Evaluate())
                    pasan << m_filas[i];
            m_filas = pasan;
        } catch (const EDatabaseError&) {
            // A text the rows' fields do not compile lets them pass.
        }
    }
    // Both limits are inclusive: with Desde 5 and Hasta 9 on Cantidad, 4 and 10 are removed while
    // 5 and 9 stay. Two Igual filters on one column with different values leave no rows.
    for (const TFiltroValor& v : std::as_const(FiltrosValor))
        m_filas.removeIf([&v](const QVariantMap& f) {
            const int c = CompararValores(f.value(v.Campo), v.Valor);
            return (v.Tipo == TFiltroValor::Igual && c != 0) || (v.Tipo == TFiltroValor::Desde && c < 0) ||
                   (v.Tipo == TFiltroValor::Hasta && c > 0);
        });
}

// A copy of the rows as they are shown, filters applied. The caller owns it, and later changes to
// m_filas do not reach it.
std::unique_ptr<TDatosConsulta> TfPRIMBONO::CopiaDatos() const
{
    return DatosBonos(m_filas);
}

// Opens the filter dialog on a dataset built from unfiltered rows and takes back the text it
// leaves there. Meanwhile m_filas holds rows that do not match the grid, so the final refresh has
// to run whether or not the filter changed.
void TfPRIMBONO::FiltrarRegistros1Click()
{
    if (m_editada >= 0 || !Filtrar)
        return;
    // The dialog sees every voucher read, with the filter in force.
    const QString antes = FiltroTexto;
    FiltroTexto.clear();
    const QVector<TFiltroValor> valores = std::exchange(FiltrosValor, {});
    m_filas = m_bonos->Leer(Filtro);
    FiltrosValor = valores;
    const std::unique_ptr<TDatosConsulta> datos = DatosBonos(m_filas);
    try {
        // The previous filter is offered as the starting point. If the dataset rejects its text,
        // the dialog opens with filtering switched off instead of failing.
        datos->SetFilter(antes);
        datos->SetFiltered(!antes.isEmpty());
    } catch (const EDatabaseError&) {
        datos->SetFiltered(false);
    }
    Filtrar(datos.get());
    try {
        FiltroTexto = datos->Filtered() ? datos->Filter() : QString();
    } catch (const EDatabaseError&) {
        FiltroTexto.clear();
    }
    pbRefrescarClick();
}

// Adds a filter built from the current cell: its column, its value and the comparison of the
// chosen entry. Filters accumulate, so choosing Desde on one row and then Hasta on another gives a
// range; CancelarFiltros1Click removes them together with the dialog's text.
void TfPRIMBONO::FiltrarRegistrosporValorClick(QAction* Entrada)
{
    const int col = DBGrid1->currentColumn();
    if (m_editada >= 0 || m_filas.isEmpty() || col < 0 || col >= ColumnasBono().size())
        return;
    const QString campo = QString::fromLatin1(ColumnasBono()[col].Campo);
    const TFiltroValor::TTipo tipo = Entrada == FiltrarRegistrosporValorDesde   ? TFiltroValor::Desde
                                     : Entrada == FiltrarRegistrosporValorHasta ? TFiltroValor::Hasta
                                                                                : TFiltroValor::Igual;
    FiltrosValor << TFiltroValor{campo, tipo, FilaActual().value(campo)};
    pbRefrescarClick();
}

void TfPRIMBONO::CancelarFiltros1Click()
{
    if (m_editada >= 0)
        return;
    FiltroTexto.clear();
    FiltrosValor.clear();
    pbRefrescarClick();
}

void TfPRIMBONO::CopiarRegistrosaOtrasEmpresas1Click()
{
    if (m_editada >= 0 || !CopiarRegistrosaOtrasEmpresas1->isEnabled())
        return;
    // The dialog asks, checks the companies and reports; each voucher enters the other company
    // through its own numbering, never as a row copied over its numbers.
    TXOQTable bonos(this);
    bonos.SetTableName(QStringLiteral("BONO"));
    // Only the rows that passed the filters are copied to the other companies. The list is
    // captured by value, so each company receives the same set even if the grid's rows change
    // meanwhile.
    const QList<QVariantMap> filas = m_filas;
    // Called with a company and the chosen method; false means that company's copy failed, after
    // the user has been told the reason. A missing database is passed on as null to
    // CopiarAEmpresa.
    CopiarTablaAOtrasEmpresas(&bonos, {}, {}, [this, filas](int Empresa, const QString& Metodo) {
        QString motivo;
        if (TBonosPrimas::CopiarAEmpresa(filas, BaseDatosEmpresa ? BaseDatosEmpresa(Empresa) : nullptr, Metodo,
                                         nullptr, &motivo))
            return true;
        MensajeAviso(QStringLiteral("No se han podido copiar los registros a la empresa ") +
                     QString::number(Empresa) + QStringLiteral(". Motivo: ") + motivo);
        return false;
    });
}

void TfPRIMBONO::RestaurarConfiguracionRejilla1Click()
{
    if (!ModuloDatos)
        return;
    try {
        EliminarConfiguracionGrid(*ModuloDatos, Name(), DBGrid1);
    } catch (const EAbort&) {
        // FILTRO could not be opened: there is no saved layout to drop.
    }
}

// The rows on screen are the ones offered for deletion, so the filters in force decide its reach.
// Each voucher is deleted by number through m_bonos, the same path a single deletion takes, and
// the grid is reread afterwards whatever the outcome.
void TfPRIMBONO::EliminacionMultiple1Click()
{
    if (m_editada >= 0 || m_filas.isEmpty() || !ModuloDatos)
        return;
    ModuloDatos->EliminacionMultipleRegistros(
        {},
        [this] {
            QVariantList numeros;
            for (const QVariantMap& f : std::as_const(m_filas))
                numeros << VarianteAEntero(f.value("NumeroBono"));
            return numeros;
        },
        [this](const QVariant& Numero) { return m_bonos->Eliminar(Numero.toInt()); });
    pbRefrescarClick();
}

void TfPRIMBONO::BuscarRegistro1Click()
{
    if (m_editada >= 0 || !Buscar)
        return;
    // The search may answer with a list of values or a single one; the first of a list is taken as
    // the voucher number. An empty answer means nothing was chosen. A voucher hidden by a filter
    // is not in m_filas, and then the cursor stays where it is.
    QVariant r = Buscar(QStringLiteral("BONO"));
    if (r.typeId() == QMetaType::QVariantList)
        r = r.toList().value(0);
    if (TextoValor(r).trimmed().isEmpty())
        return;
    const int numero = VarianteAEntero(r);
    for (int i = 0; i < m_filas.size(); ++i)
        if (VarianteAEntero(m_filas[i].value("NumeroBono")) == numero)
            IrA(i);
}

// Opens the cell for typing, except in the operator column, where it searches for an operator.
// Calculated columns do not react.
void TfPRIMBONO::DobleClickCelda(int Fila, int Col)
{
    if (Fila < 0 || Fila >= m_filas.size() || Col < 0 || ColumnasBono()[Col].Calculada)
        return;
    if (Col != Columna("CodigoOperario") || !Buscar) {
        DBGrid1->editItem(DBGrid1->item(Fila, Col));
        return;
    }
    QVariant r = Buscar(QStringLiteral("OPERARIO"));
    if (r.typeId() == QMetaType::QVariantList)
        r = r.toList().value(0);
    // Setting the text raises cellChanged, so a code chosen here goes through CeldaCambiada
    // exactly like a typed one, with its checks and the start of the edit.
    if (!TextoValor(r).trimmed().isEmpty())
        DBGrid1->item(Fila, Col)->setText(TextoValor(r).trimmed());
}

void TfPRIMBONO::ListadoProgramable1Click()
{
    if (m_editada >= 0 || !ModuloDatos)
        return;
    const std::unique_ptr<TDatosConsulta> datos = CopiaDatos();
    ModuloDatos->ListadoProgramableTabla(datos.get());
}

void TfPRIMBONO::DocumentacionElectronica1Click()
{
    if (m_editada >= 0 || m_filas.isEmpty() || !ModuloDatos)
        return;
    ModuloDatos->DocumentacionElectronica(QStringLiteral("BONO"),
                                          QString::number(VarianteAEntero(FilaActual().value("NumeroBono"))));
}

// Redraws all rows from m_filas. The flag covers the whole refill, since every cell set would
// otherwise reach CeldaCambiada as if the user had typed it.
void TfPRIMBONO::Mostrar()
{
    m_llenando = true;
    DBGrid1->setRowCount(m_filas.size());
    for (int i = 0; i < m_filas.size(); ++i)
        MostrarFila(i);
    m_llenando = false;
    ActivarBotones();
}

// Rebuilds the cells of one row from its stored values and, when it is the current row, the
// description labels below the grid. It can run inside Mostrar or alone, so it restores the
// previous m_llenando instead of clearing it; clearing it would let signals through for the rest
// of Mostrar's loop.
void TfPRIMBONO::MostrarFila(int Fila)
{
    const bool antes = m_llenando;
    m_llenando = true;
    for (int j = 0; j < ColumnasBono().size(); ++j) {
        const TColumnaBono& c = ColumnasBono()[j];
        auto* item = new QTableWidgetItem(TextoBono(QString::fromLatin1(c.Campo), m_filas[Fila].value(c.Campo)));
        if (c.Calculada)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        DBGrid1->setItem(Fila, j, item);
    }
    m_llenando = antes;
    if (Fila == DBGrid1->currentRow()) {
        const QVariantMap& f = m_filas[Fila];
        NombreOperario->setText(TextoValor(f.value("NombreOperario")));
        DescripcionOrden->setText(TextoValor(f.value("DescripcionOrden")));
        DescripcionIncidencia->setText(TextoValor(f.value("DescripcionIncidencia")));
        DescripcionProceso->setText(TextoValor(f.value("DescripcionProceso")));
    }
}

// Matches buttons and menu entries to the state: Conforme and Cancelar work only during an edit,
// the others listed here only outside one. Entries that open another window also need that window
// to be available. Call it after each change of m_editada.
void TfPRIMBONO::ActivarBotones()
{
    const bool editando = m_editada >= 0;
    for (QPushButton* b : {pbConforme, pbCancelar})
        b->setEnabled(editando);
    for (QPushButton* b : {pbRefrescar, pbEliminar, pbAgregar})
        b->setEnabled(!editando);
    CancelarEdicion1->setEnabled(editando);
    for (QAction* a : {Eliminar1, Agregar1, EliminacionMultiple1, BuscarRegistro1, FiltrarRegistros1,
                       DocumentacionElectronica1, Cerrar1})
        a->setEnabled(!editando);
    CopiarRegistrosaOtrasEmpresas1->setEnabled(!editando && VentanaDisponible(QStringLiteral("TfGENECOPI")));
    pbAccederA_ParteTrabajo->setEnabled(!editando && TRegistroClases::Instance().TieneVentana("TfPRODTRAB"));
    pbNuevo_InsertarParadas->setEnabled(!editando && TRegistroClases::Instance().TieneVentana("TfPRIMIPAR"));
}

// The row under the cursor, or an empty map when there is none; a field read from that map is an
// invalid QVariant, so callers need no check of their own before reading.
QVariantMap TfPRIMBONO::FilaActual() const
{
    const int i = DBGrid1->currentRow();
    return i >= 0 && i < m_filas.size() ? m_filas[i] : QVariantMap();
}

// Moves to a row keeping the current column, or to column 0 when there is no current cell yet. A
// row out of range is ignored, which covers the Last button on an empty grid, where it asks for
// -1.
void TfPRIMBONO::IrA(int Fila)
{
    if (Fila >= 0 && Fila < m_filas.size())
        DBGrid1->setCurrentCell(Fila, std::max(0, DBGrid1->currentColumn()));
}

// Takes a value typed by the user into m_filas and starts the edit of that row at its first
// change. The voucher number identifies the stored record, so it is accepted only in a row being
// added; elsewhere the old number is drawn again.
void TfPRIMBONO::CeldaCambiada(int Fila, int Col)
{
    if (m_llenando || Fila < 0 || Fila >= m_filas.size() || Col < 0)
        return;
    const QString campo = QString::fromLatin1(ColumnasBono()[Col].Campo);
    QVariantMap& f = m_filas[Fila];
    if (campo == QLatin1String("NumeroBono") && !(m_nueva && Fila == m_editada)) {
        MensajeAviso(QStringLiteral("¡ No se puede modificar la clave del registro !"));
        MostrarFila(Fila);
        return;
    }
    f.insert(campo, ValorBono(campo, DBGrid1->item(Fila, Col)->text()));
    if (m_editada != Fila) {
        m_editada = Fila;
        m_nueva = false;
    }
    // The new value has to be in the row before the column's checks run on it. The whole row is
    // then redrawn from its values, so the typed text reappears in the column's format, or as an
    // empty cell when it could not be read as a date or time.
    m_bonos->SalirColumna(f, campo);
    MostrarFila(Fila);
    ActivarBotones();
}

void TfPRIMBONO::CeldaActual(int Fila, int, int FilaAnterior, int)
{
    // Leaving an edited row saves it, as a record grid posts its row.
    if (FilaAnterior >= 0 && FilaAnterior == m_editada && Fila != FilaAnterior) {
        pbConformeClick();
        return;
    }
    // Redrawing the row on arrival is what updates the labels below the grid, which follow the
    // current row.
    if (Fila >= 0 && Fila < m_filas.size())
        MostrarFila(Fila);
}

// Adds an empty voucher at the end and leaves the cursor on its operator. The row exists only in
// m_filas until it is saved.
void TfPRIMBONO::pbAgregarClick()
{
    if (m_editada >= 0)
        return;
    m_filas << m_bonos->FilaNueva();
    // The edit state is set before the cursor moves: CeldaActual then sees that the row being left
    // is not the edited one and saves nothing. The grid also needs its extra row before
    // MostrarFila can place cells in it.
    m_editada = int(m_filas.size()) - 1;
    m_nueva = true;
    DBGrid1->setRowCount(m_filas.size());
    MostrarFila(m_editada);
    DBGrid1->setCurrentCell(m_editada, Columna("CodigoOperario"));
    ActivarBotones();
}

// Saves the edited row, rereads the list and returns to the voucher. When saving is refused, a new
// row stays in edit with what was typed, while changes to an existing one are discarded by
// rereading it.
void TfPRIMBONO::pbConformeClick()
{
    if (m_editada < 0)
        return;
    const int fila = m_editada;
    const bool nueva = m_nueva;
    const int col = DBGrid1->currentColumn();
    const QString actual = col >= 0 ? QString::fromLatin1(ColumnasBono()[col].Campo) : QString();
    QVariantMap f = m_filas[fila];
    if (!m_bonos->Grabar(f, nueva, actual)) {
        if (!nueva)
            pbCancelarClick();
        return;
    }
    // The number is taken from the saved copy because the refresh replaces m_filas, and the
    // voucher may come back at another position. If a filter now excludes it, no row matches and
    // the cursor is not moved.
    const int numero = VarianteAEntero(f.value("NumeroBono"));
    pbRefrescarClick();
    for (int i = 0; i < m_filas.size(); ++i)
        if (VarianteAEntero(m_filas[i].value("NumeroBono")) == numero)
            IrA(i);
    // Vouchers are typed one after another.
    if (nueva)
        pbAgregarClick();
}

// Rereading is the whole undo: a new row was never stored, so it disappears, and a changed one
// returns with its stored values.
void TfPRIMBONO::pbCancelarClick()
{
    pbRefrescarClick();
}

void TfPRIMBONO::pbEliminarClick()
{
    EliminarActual(QStringLiteral("¿ Está seguro de querer eliminar el registro ?"),
                   QStringLiteral("¡ Este registro no puede eliminarse !"));
}

// Shared by the Eliminar button and Ctrl+Del, which differ only in their texts. It does nothing
// during an edit or when the question is declined. The rows are reread even after a failure, so
// the grid shows what the database really holds.
void TfPRIMBONO::EliminarActual(const QString& Pregunta, const QString& Fallo)
{
    if (m_editada >= 0 || m_filas.isEmpty())
        return;
    if (!Confirmado(Pregunta))
        return;
    if (!m_bonos->Eliminar(VarianteAEntero(FilaActual().value("NumeroBono"))))
        MensajeAviso(Fallo);
    pbRefrescarClick();
}

// Places the cursor on the first shown voucher of an operator with the given day and time, and
// returns false when there is none. The day is compared only through Fecha and the time only
// through Hora, so the time part of the first and the date part of the second do not matter.
bool TfPRIMBONO::LocalizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora)
{
    for (int i = 0; i < m_filas.size(); ++i) {
        const QVariantMap& f = m_filas[i];
        if (VarianteAEntero(f.value("CodigoOperario")) == CodigoOperario &&
            f.value("Fecha").toDateTime().date() == Fecha.date() && f.value("Hora").toDateTime().time() == Hora.time()) {
            IrA(i);
            return true;
        }
    }
    return false;
}

void TfPRIMBONO::pbAccederA_ParteTrabajoClick()
{
    const QString clase = QStringLiteral("TfPRODTRAB");
    if (m_filas.isEmpty() || !TRegistroClases::Instance().TieneVentana(clase) ||
        (ModuloDatos &&
         !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Introducción de Partes de Trabajo"))))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!ventana)
        return;
    const QVariantMap f = FilaActual();
    bool hallado = false;
    // The window comes from the class registry as a plain TForm, so its method is called by name.
    // If the call does not succeed, hallado keeps its false and the case is handled like a work
    // part that was not found: the window is closed without having been shown.
    QMetaObject::invokeMethod(ventana, "LocalizarParte", Q_RETURN_ARG(bool, hallado),
                              Q_ARG(int, VarianteAEntero(f.value("CodigoOperario"))),
                              Q_ARG(QDateTime, f.value("Fecha").toDateTime()),
                              Q_ARG(QDateTime, f.value("Hora").toDateTime()));
    if (!hallado) {
        ventana->close();
        MensajeAviso(QStringLiteral("¡No existe el Parte de Trabajo relacionado!"));
        return;
    }
    ventana->show();
}

void TfPRIMBONO::pbNuevo_InsertarParadasClick()
{
    const QString clase = QStringLiteral("TfPRIMIPAR");
    if (m_filas.isEmpty() || !TRegistroClases::Instance().TieneVentana(clase) ||
        (ModuloDatos &&
         !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Acciones Especiales en Bonos de Primas"))))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!ventana)
        return;
    const QVariantMap f = FilaActual();
    // The new window starts with the operator and day of the current voucher. The ranges are set
    // before it is shown, so it does not appear with other values first.
    QMetaObject::invokeMethod(ventana, "FijarRangos", Q_ARG(int, VarianteAEntero(f.value("CodigoOperario"))),
                              Q_ARG(QDate, f.value("Fecha").toDateTime().date()));
    ventana->show();
}
