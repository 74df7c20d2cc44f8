/*
 * Builds the stock enquiry window, whose grid shows a range of articles with six quantities and a
 * unit. m_consulta holds the articles read and their figures, and the dataset Articulo holds one
 * row per article for the grid. Rows go in with code and description alone, and CompletarFila
 * fills the rest from m_consulta, found by code. A new range or unit loads the dataset again
 * through CargarArticulos, while scrolling appends blocks through LeerMasArticulos. Filters and
 * the listing have to choose among the whole range, so they read the rest with LeerTodosArticulos
 * first.
 */
#include "stock/windows/TfALMACEXI.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/db/dataset/DataSource.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "core/dialogs/DatosConsulta.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// The grid's columns; the six figures and the unit are filled when a row is first read.
const QVector<TColumnaRejilla>& ColumnasExistencias()
{
    // Other code goes by position here: Definicion and CargarArticulos take entries 2 to 7 as the
    // numeric columns. A column added or moved in this list has to be moved there and in
    // CompletarFila too.
    static const QVector<TColumnaRejilla> c{
        {QStringLiteral("Codigo"), QStringLiteral("Código")},
        {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
        {QStringLiteral("Existencia"), QStringLiteral("Existencia")},
        {QStringLiteral("Reservado"), QStringLiteral("Reservado")},
        {QStringLiteral("Disponible"), QStringLiteral("Disponible")},
        {QStringLiteral("PendienteEnviar"), QStringLiteral("Pdte. Enviar")},
        {QStringLiteral("PendienteRecibir"), QStringLiteral("Pdte. Recibir")},
        {QStringLiteral("PendienteFabricar"), QStringLiteral("Pdte. Fabricar")},
        {QStringLiteral("Unidad"), QStringLiteral("U.M.")},
    };
    return c;
}

// The field positions are the ones CompletarFila writes to: 0 and 1 are the texts, 2 to 7 the
// quantities and 8 the unit.
QVector<TFieldDef> Definicion()
{
    QVector<TFieldDef> d{{QStringLiteral("Codigo"), ftString, 30}, {QStringLiteral("Descripcion"), ftString, 40}};
    for (int i = 2; i < 8; ++i)
        d.append({ColumnasExistencias()[i].Campo, ftFloat, 0});
    d.append({QStringLiteral("Unidad"), ftString, 5});
    return d;
}
} // namespace

// m_consulta is built from *m_almacen, so the class has to keep m_almacen declared before it:
// members are initialised in the order of their declaration.
TfALMACEXI::TfALMACEXI(QWidget* parent, TMDAlmacen* Almacen)
    : TForm(parent), m_almacen(ModuloAlmacenVentana(Almacen, this)), m_consulta(*m_almacen)
{
    SetName(QStringLiteral("fALMACEXI"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    CrearMenu();
    layout->setMenuBar(MainMenu1->Barra(this));
    auto* panel = new QGridLayout;
    layout->addLayout(panel);
    auto edit = [&](QLineEdit*& e, const char* nombre, const char* etiqueta, int fila) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(30);
        // Sends the edit's events through eventFilter, where a double click opens the article
        // search.
        e->installEventFilter(this);
        panel->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, 0);
        panel->addWidget(e, fila, 1);
    };
    edit(EditDesdeArticulo, "EditDesdeArticulo", "Desde Artículo", 0);
    edit(EditHastaArticulo, "EditHastaArticulo", "Hasta Artículo", 1);
    auto opcion = [&](QRadioButton*& r, const char* nombre, const char* texto, int fila) {
        r = new QRadioButton(QString::fromUtf8(texto), this);
        r->setObjectName(QLatin1String(nombre));
        // A change of option emits toggled twice, for the button going off and for the one coming
        // on. Acting only on the second loads the rows once.
        connect(r, &QRadioButton::toggled, this, [this](bool activa) {
            if (activa)
                CambiarUnidad();
        });
        panel->addWidget(r, fila, 2);
    };
    opcion(UnidadMedida, "UnidadMedida", "En Unidad de Medida", 0);
    opcion(UnidadAlternativaCompra, "UnidadAlternativaCompra", "En Unidad Alternativa de Compra", 1);
    opcion(UnidadAlternativaVenta, "UnidadAlternativaVenta", "En Unidad Alternativa de Venta", 2);
    // This already emits toggled and so calls CambiarUnidad, which returns at once because
    // Articulo is still null. The default has to be set before CrearRejilla to avoid a second
    // load.
    UnidadMedida->setChecked(true);
    auto boton = [&](QPushButton*& b, const char* nombre, const char* texto, std::function<void(TfALMACEXI*)> accion) {
        b = new TButton(this, QString::fromUtf8(texto));
        b->setObjectName(QLatin1String(nombre));
        // accion is captured by value because the connection outlives the constructor's lambdas
        // and their arguments.
        connect(b, &QPushButton::clicked, this, [this, accion] { accion(this); });
    };
    boton(pbAplicar, "pbAplicar", "&Aplicar", [](TfALMACEXI* v) { v->pbAplicarClick(); });
    boton(pbRangoGruposAnalisis, "pbRangoGruposAnalisis", "Desde-Hasta Grupo de Análisis",
          [](TfALMACEXI* v) { v->pbRangoGruposAnalisisClick(); });
    boton(pbSalir, "pbSalir", "&Salir", [](TfALMACEXI* v) { v->pbSalirClick(); });
    boton(pbAccederA_MaestroArticulos, "pbAccederA_MaestroArticulos", "Maestro de Artículos",
          [](TfALMACEXI* v) { v->pbAccederA_MaestroArticulosClick(); });
    boton(pbImprimir, "pbImprimir", "Listado", [](TfALMACEXI* v) { v->pbImprimirClick(); });
    pbAccederA_MaestroArticulos->setToolTip(QStringLiteral("Acceso al Maestro de Artículos del artículo seleccionado"));
    pbImprimir->setToolTip(QStringLiteral("Listado Programable"));
    panel->addWidget(pbAplicar, 0, 3);
    panel->addWidget(pbRangoGruposAnalisis, 1, 3);
    panel->addWidget(pbAccederA_MaestroArticulos, 0, 4);
    panel->addWidget(pbImprimir, 1, 4);
    panel->addWidget(pbSalir, 2, 4);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] { pbAplicarClick(); });
    CrearRejilla();
    layout->addWidget(DBGrid1, 1);
    pbSalir->setFocus();
    // The column layout is saved under the form's name, the same name CrearRejilla gives to the
    // grid when it is built.
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(Name(), DBGrid1);
        Action = TCloseAction::caFree;
    };
}

// The base class deletes the child objects after m_consulta is already destroyed, yet the
// dataset's callbacks use m_consulta. Detaching the grid and the source here, while all of them
// still exist, keeps the grid from asking for rows during that teardown.
TfALMACEXI::~TfALMACEXI()
{
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

// The order matters: the dataset has its fields and rows before the grid is built on it, and
// VigilarFinal comes last because it hooks the grid's scroll bar. The entry that restores the
// layout is taken as the last one CrearMenuRejilla returns.
void TfALMACEXI::CrearRejilla()
{
    Articulo = new TDatosConsulta(this);
    Articulo->setObjectName(QStringLiteral("Articulo"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Articulo);
    CargarArticulos();
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, ColumnasExistencias());
    RestaurarConfiguracionRejilla1 = CrearMenuRejilla(this, DBGrid1, EntradasFiltroRejilla(this, "&Cancelar Filtros")).last();
    VigilarFinal();
}

// Desde is 0 for a full load and the earlier count for an append. When it equals the number of
// articles held, the result is empty.
QVector<TRecordValues> TfALMACEXI::FilasLeidas(int Desde) const
{
    QVector<TRecordValues> filas;
    filas.reserve(m_consulta.Articulos() - Desde);
    for (int i = Desde; i < m_consulta.Articulos(); ++i)
        filas.append({m_consulta.Leido(i).Codigo, m_consulta.Leido(i).Descripcion});
    return filas;
}

void TfALMACEXI::CargarArticulos()
{
    Articulo->Cargar(Definicion(), FilasLeidas(0), [this](TRecordValues& Fila) { CompletarFila(Fila); });
    // The display formats are set after each load, since it is the load that gives the dataset the
    // fields looked up here.
    for (int i = 2; i < 8; ++i)
        Articulo->FieldByName(ColumnasExistencias()[i].Campo)->DisplayFormat = QStringLiteral("#,###.##");
}

void TfALMACEXI::LeerMasArticulos()
{
    if (m_consulta.Completa() || !Articulo->Active() || Articulo->Filtered())
        return;
    // The count before the read is the index of the first new article, so only the new ones are
    // appended: with 80 held and 40 more read, FilasLeidas(80) gives rows 80 to 119.
    const int leidos = m_consulta.Articulos();
    if (m_consulta.LeerMas() > 0)
        Articulo->Agregar(FilasLeidas(leidos));
}

// Unlike LeerMasArticulos, this also appends while the dataset is filtered, because its callers
// need the whole range whatever the filter.
void TfALMACEXI::LeerTodosArticulos()
{
    if (m_consulta.Completa())
        return;
    TCursorEspera espera;
    const int leidos = m_consulta.Articulos();
    if (m_consulta.LeerTodas() > 0)
        Articulo->Agregar(FilasLeidas(leidos));
}

// The next block of articles is read when the grid comes near the end of those read: the
// cursor within a screen of the last row, or the scroll bar at its end. Later, when the
// event that asked has run its course.
void TfALMACEXI::VigilarFinal()
{
    const auto pedir = [this] {
        // One movement can fire both handlers below, and several can come before the timer runs.
        // The flag folds them into a single read.
        if (m_consulta.Completa() || m_lecturaPedida)
            return;
        m_lecturaPedida = true;
        // Passing this as the context drops the pending call if the window is destroyed before the
        // timer fires.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the read, so that a scroll caused by the added rows can ask for the
            // following block.
            m_lecturaPedida = false;
            LeerMasArticulos();
        });
    };
    Articulo->AfterScroll = [this, pedir](TDataSet*) {
        // With 200 rows held and a margin of 40, record 160 is the first to ask for more (160 + 40
        // >= 200).
        if (Articulo->RecNo() + kFilasAntesDelFinal >= Articulo->RecordCount())
            pedir();
    };
    QScrollBar* barra = DBGrid1->verticalScrollBar();
    connect(barra, &QScrollBar::valueChanged, this, [barra, pedir](int valor) {
        if (valor >= barra->maximum())
            pedir();
    });
}

// The article is looked up by its code and not by row position. A code the enquiry does not hold
// leaves the row without figures.
void TfALMACEXI::CompletarFila(TRecordValues& Fila)
{
    const int indice = m_consulta.Indice(Fila.value(0).toString());
    if (indice < 0)
        return;
    const TExistenciasArticulo& f = m_consulta.Fila(indice);
    // Listed in the order of columns 2 to 7, since the loop below places them by index.
    const double cantidades[] = {f.Existencia,      f.Reservado,        f.Disponible,
                                 f.PendienteEnviar, f.PendienteRecibir, f.PendienteFabricar};
    for (int i = 0; i < 6; ++i)
        Fila[2 + i] = cantidades[i];
    Fila[8] = f.Unidad;
}

void TfALMACEXI::CrearMenu()
{
    MainMenu1 = new TMainMenu(this);
    auto* ficha = new TMenuItem(this, QStringLiteral("&Ficha"));
    MainMenu1->Items()->Add(ficha);
    const struct
    {
        const char* texto;
        void (TMDAlmacen::*detalle)(const QString&);
    } detalles[] = {
        {"Ver Detalle de la Cantidad Pendiente de Enviar", &TMDAlmacen::VerDetalleCantidadPendienteEnviar},
        {"Ver Detalle de la Cantidad Pendiente de Recibir", &TMDAlmacen::VerDetalleCantidadPendienteRecibir},
        {"Ver Detalle de la Cantidad Pendiente de Fabricar", &TMDAlmacen::VerDetalleCantidadPendienteFabricar},
        {"Ver Detalle de la Cantidad Reservada en Fabricación", &TMDAlmacen::VerDetalleCantidadReservadaFabricacion},
    };
    for (const auto& d : detalles) {
        auto* item = new TMenuItem(this, QString::fromUtf8(d.texto));
        // The method pointer is copied because d refers to an array local to this function, long
        // gone when the entry is clicked.
        const auto detalle = d.detalle;
        item->OnClick = [this, detalle](QObject*) {
            // Read at the time of the click, so the detail is for the row current then; without
            // one the entry does nothing.
            const QString articulo = ArticuloActual();
            if (!articulo.isEmpty())
                (m_almacen->*detalle)(articulo);
        };
        ficha->Add(item);
    }
}

// An inactive dataset and an empty one both give an empty text, so callers need a single test
// before using the code.
QString TfALMACEXI::ArticuloActual() const
{
    if (!Articulo->Active() || Articulo->IsEmpty())
        return {};
    return Articulo->FieldByName(QStringLiteral("Codigo"))->AsString();
}

void TfALMACEXI::pbAplicarClick(QObject*)
{
    TCursorEspera espera;
    // Both stay empty when no group is chosen or ModuloDatos is null, and the enquiry then goes by
    // the article range alone.
    QString join, where;
    if (!GruposAnalisisSeleccionados.isEmpty() && ModuloDatos)
        ModuloDatos->AsignaCondicionesSQLGA(GruposAnalisisSeleccionados, QStringLiteral("ARTICULO=A.Codigo"), join,
                                            where);
    // The first block and window of figures are the rows the grid shows (not known before it is).
    if (DBGrid1->isVisible())
        m_consulta.SetFilasPantalla(DBGrid1->FilasVisibles());
    m_consulta.Aplicar(EditDesdeArticulo->text().trimmed(), EditHastaArticulo->text().trimmed(), join, where);
    // The enquiry now holds other articles, so the rows are replaced and not appended to.
    CargarArticulos();
}

// The present choice is passed in and replaced by the answer. It is only stored here and takes
// effect at the next pbAplicarClick.
void TfALMACEXI::pbRangoGruposAnalisisClick(QObject*)
{
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo"), GruposAnalisisSeleccionados);
}

void TfALMACEXI::pbSalirClick(QObject*) { Close(); }

// The conditions are tested on the figures the rows already hold: each row is computed once.
void TfALMACEXI::AplicarFiltros(const QStringList& Filtros)
{
    TCursorEspera espera;
    if (!Filtros.isEmpty())
        LeerTodosArticulos();
    m_consulta.SetFiltros(Filtros);
    if (Filtros.isEmpty())
        Articulo->OnFilterRecord = nullptr;
    else
        Articulo->OnFilterRecord = [this](TDataSet* ds, bool& Acepta) {
            // The filter walks the dataset's rows, so each one is traced back to its entry in
            // m_consulta by its code.
            Acepta = m_consulta.Acepta(m_consulta.Indice(ds->FieldByName(QStringLiteral("Codigo"))->AsString()));
        };
    Articulo->SetFiltered(true);
    Articulo->Refilter();
}

void TfALMACEXI::FiltrarRegistros1Click(QObject*)
{
    // Without this the filter would choose only among the articles scrolled to so far.
    LeerTodosArticulos();
    FiltrarRegistros(static_cast<TDataSet*>(Articulo));
}

// Reads the rest of the range, then hands over to the global function of the same name. The
// leading :: is needed, as the bare name would find this method.
void TfALMACEXI::FiltrarRegistrosporValorClick(QObject* Sender)
{
    LeerTodosArticulos();
    ::FiltrarRegistrosporValorClick(Sender, DBGrid1);
}

void TfALMACEXI::CancelarFiltros1Click(QObject*)
{
    try {
        Articulo->SetFiltered(false);
        Articulo->SetFilter(QString());
        // The empty list drops the row callback and clears the conditions in m_consulta, without
        // reading more articles.
        AplicarFiltros({});
    } catch (const std::exception&) {
        // A dataset that refuses leaves its rows as they were; nothing to report.
    }
}

void TfALMACEXI::RestaurarConfiguracionRejilla1Click(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->EliminarConfiguracionGrid(Name(), DBGrid1);
}

// The figures depend on the unit, so the rows are loaded again to have them filled anew. The
// articles read stay those of the last enquiry, as the range edits are not looked at.
void TfALMACEXI::CambiarUnidad()
{
    if (!Articulo)
        return;
    m_consulta.SetUnidad(UnidadAlternativaCompra->isChecked()  ? TUnidadConsulta::Compra
                         : UnidadAlternativaVenta->isChecked() ? TUnidadConsulta::Venta
                                                               : TUnidadConsulta::Medida);
    // Taken before the load replaces the rows. The test below skips the return to that row when
    // there was none or the number no longer exists.
    const int fila = Articulo->RecNo();
    CargarArticulos();
    if (fila > 0 && fila <= Articulo->RecordCount())
        Articulo->SetRecNo(fila);
}

bool TfALMACEXI::eventFilter(QObject* Objeto, QEvent* Evento)
{
    auto* edit = qobject_cast<QLineEdit*>(Objeto);
    if (edit && Evento->type() == QEvent::MouseButtonDblClick) {
        // A null answer leaves the edit as it was; otherwise the first value of the record found
        // goes into it.
        const QVariant r = m_almacen->BuscarRegistro(QStringLiteral("ARTICULO"), {});
        if (!r.isNull())
            edit->setText(ValorATexto(r.toList().value(0)));
        // The double click is consumed even when nothing was chosen, so the edit does not go on to
        // select a word.
        return true;
    }
    return TForm::eventFilter(Objeto, Evento);
}

TForm* TfALMACEXI::pbAccederA_MaestroArticulosClick(QObject*)
{
    const QString articulo = ArticuloActual();
    if (articulo.isEmpty())
        return nullptr;
    return AbrirVentanaEnRegistro(QStringLiteral("TfALMAARTI"), QStringLiteral("Maestro de Artículos"), {articulo},
                                  parentWidget());
}

void TfALMACEXI::pbImprimirClick(QObject*)
{
    if (!ModuloDatos)
        return;
    // Comes after the test of ModuloDatos, so a long range is not read when there is nothing to
    // list it with.
    LeerTodosArticulos();
    ModuloDatos->ListadoProgramableDataSet(Articulo, QStringLiteral("C.Existencias"), QString());
}
