/*
 * Shows the stock figures of a range of articles in a grid, where the model keeps no rows of its
 * own and reads the window's query cell by cell. Applying the range, setting filters and changing
 * the unit follow the same path: the query is changed first, then the model is reset so that the
 * grid counts and reads again. The menu entries, the article master and the listing work on what
 * the query shows at that moment. The query is built on the stock module, and the model refers to
 * the query, so the three must be set up in that order and the grid let go of the model before the
 * query dies.
 */
#include "stock/TfALMACEXI.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "stock/DatosConsulta.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

// The grid's rows: asked for as they are shown, so only the rows on screen are computed.
class TModeloExistencias : public QAbstractTableModel
{
public:
    explicit TModeloExistencias(TConsultaExistencias& Consulta, QObject* parent)
        : QAbstractTableModel(parent), m_consulta(Consulta)
    {
    }
    // A full reset also drops the grid's current row, so ArticuloActual answers empty until the
    // user picks a row again.
    void Reiniciar()
    {
        beginResetModel();
        endResetModel();
    }
    // A grid row is a position in Visibles, not the query's own row number. A valid parent answers
    // 0 because a flat table has no child rows.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_consulta.Visibles().size(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 9; }
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        static const char* const titulos[] = {"Código",        "Descripción",   "Existencia",
                                              "Reservado",     "Disponible",    "Pdte. Enviar",
                                              "Pdte. Recibir", "Pdte. Fabricar", "U.M."};
        if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 9)
            return QString::fromUtf8(titulos[seccion]);
        // The vertical header falls through to here and gets Qt's row numbers, counted from 1.
        return QAbstractTableModel::headerData(seccion, o, rol);
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::TextAlignmentRole))
            return {};
        const bool numero = i.column() >= 2 && i.column() <= 7;
        // Answered before Fila is called, so asking only for the alignment does not compute a row.
        if (rol == Qt::TextAlignmentRole)
            return numero ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        // Two steps: if Visibles holds {4, 9}, grid row 1 reads query row 9. Reading Fila with the
        // grid row itself would show articles the filters left out.
        const TExistenciasArticulo& f = m_consulta.Fila(m_consulta.Visibles().at(i.row()));
        // The order must follow the headings from column 2 on: column 4, "Disponible", reads index
        // 4 - 2 = 2.
        const double cantidades[] = {f.Existencia,      f.Reservado,        f.Disponible,
                                     f.PendienteEnviar, f.PendienteRecibir, f.PendienteFabricar};
        if (numero)
            return FieldText::FormatFloat(QStringLiteral("#,##0.##"), cantidades[i.column() - 2]);
        return i.column() == 0 ? f.Codigo : i.column() == 1 ? f.Descripcion : f.Unidad;
    }

private:
    // Not owned: it refers to the window's member, so the model must not be read once the window's
    // members are gone.
    TConsultaExistencias& m_consulta;
};


// m_almacen is declared before m_consulta and so is initialised first; with the declarations
// swapped, the query would be built from a pointer not yet set.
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
        // The event filter is what gives both fields their article search on a double click.
        e->installEventFilter(this);
        panel->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, 0);
        panel->addWidget(e, fila, 1);
    };
    edit(EditDesdeArticulo, "EditDesdeArticulo", "Desde Artículo", 0);
    edit(EditHastaArticulo, "EditHastaArticulo", "Hasta Artículo", 1);
    auto opcion = [&](QRadioButton*& r, const char* nombre, const char* texto, int fila) {
        r = new QRadioButton(QString::fromUtf8(texto), this);
        r->setObjectName(QLatin1String(nombre));
        // A change of unit toggles two buttons, the one released and the one pressed; acting only
        // on the latter refreshes the grid once.
        connect(r, &QRadioButton::toggled, this, [this](bool activa) {
            if (activa)
                CambiarUnidad();
        });
        panel->addWidget(r, fila, 2);
    };
    opcion(UnidadMedida, "UnidadMedida", "En Unidad de Medida", 0);
    opcion(UnidadAlternativaCompra, "UnidadAlternativaCompra", "En Unidad Alternativa de Compra", 1);
    opcion(UnidadAlternativaVenta, "UnidadAlternativaVenta", "En Unidad Alternativa de Venta", 2);
    // This already fires CambiarUnidad, which returns at once because the model does not exist
    // yet; the query keeps the unit it starts with.
    UnidadMedida->setChecked(true);
    auto boton = [&](QPushButton*& b, const char* nombre, const char* texto, std::function<void(TfALMACEXI*)> accion) {
        b = new TButton(this, QString::fromUtf8(texto));
        b->setObjectName(QLatin1String(nombre));
        // The action is copied into the connection, since the parameter it comes from is gone when
        // the click arrives.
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
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_modelo = new TModeloExistencias(m_consulta, this);
    DBGrid1->setModel(m_modelo);
    layout->addWidget(DBGrid1, 1);
    pbSalir->setFocus();
    // Closing frees the window, so a pointer to it must not be used after Close.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
}

TfALMACEXI::~TfALMACEXI()
{
    DoDestroy();
    // The query is a member and dies before the child widgets, which the base class deletes later;
    // a grid still holding the model could read a destroyed query.
    DBGrid1->setModel(nullptr);
}

void TfALMACEXI::CrearMenu()
{
    MainMenu1 = new TMainMenu(this);
    auto* ficha = new TMenuItem(this, QStringLiteral("&Ficha"));
    MainMenu1->Items()->Add(ficha);
    // Each entry pairs a menu text with the stock module's method it runs, so another detail of
    // the same signature needs just one more line.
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
        // The method pointer is copied because the table is local to this method, while the
        // handler runs long after it.
        const auto detalle = d.detalle;
        item->OnClick = [this, detalle](QObject*) {
            // The article is looked up at the click, not when the menu is built, at which point
            // the grid does not exist. Without a current row the entry does nothing.
            const QString articulo = ArticuloActual();
            if (!articulo.isEmpty())
                (m_almacen->*detalle)(articulo);
        };
        ficha->Add(item);
    }
    auto* cancelar = new TMenuItem(this, QStringLiteral("&Cancelar Filtros"));
    // An empty list lifts the conditions on the figures only; the article range and the analysis
    // groups stay as last applied.
    cancelar->OnClick = [this](QObject*) { AplicarFiltros({}); };
    ficha->Add(cancelar);
}

QString TfALMACEXI::ArticuloActual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || i.row() >= m_consulta.Visibles().size())
        return {};
    // Reading a row may compute its figures, which a const method could not ask for without the
    // cast. The window's query is not itself a const object, so the cast is well defined.
    return const_cast<TConsultaExistencias&>(m_consulta).Fila(m_consulta.Visibles().at(i.row())).Codigo;
}

void TfALMACEXI::pbAplicarClick(QObject*)
{
    TCursorEspera espera;
    QString join, where;
    // Without groups or a data module, join and where stay empty and the article range alone
    // limits the query. The condition names the article table by the alias A, which the query must
    // keep.
    if (!GruposAnalisisSeleccionados.isEmpty() && ModuloDatos)
        ModuloDatos->AsignaCondicionesSQLGA(GruposAnalisisSeleccionados, QStringLiteral("ARTICULO=A.Codigo"), join,
                                            where);
    // Makes the grid forget its current row while the old rows still stand; the reset after the
    // query makes it count the new ones.
    m_modelo->Reiniciar();
    m_consulta.Aplicar(EditDesdeArticulo->text().trimmed(), EditHastaArticulo->text().trimmed(), join, where);
    m_modelo->Reiniciar();
}

void TfALMACEXI::pbRangoGruposAnalisisClick(QObject*)
{
    // The choice is only stored here: the grid changes at the next pbAplicarClick. The earlier
    // choice is handed in and replaced by the answer.
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo"), GruposAnalisisSeleccionados);
}

void TfALMACEXI::pbSalirClick(QObject*) { Close(); }

void TfALMACEXI::AplicarFiltros(const QStringList& Filtros)
{
    TCursorEspera espera;
    // The conditions are on computed figures, so rows not shown so far may have to be computed
    // here.
    m_consulta.SetFiltros(Filtros);
    m_modelo->Reiniciar();
}

void TfALMACEXI::CambiarUnidad()
{
    // The first radio button is checked while the window is being built, before there is a model
    // to reset.
    if (!m_modelo)
        return;
    m_consulta.SetUnidad(UnidadAlternativaCompra->isChecked()  ? TUnidadConsulta::Compra
                         : UnidadAlternativaVenta->isChecked() ? TUnidadConsulta::Venta
                                                               : TUnidadConsulta::Medida);
    m_modelo->Reiniciar();
}

bool TfALMACEXI::eventFilter(QObject* Objeto, QEvent* Evento)
{
    auto* edit = qobject_cast<QLineEdit*>(Objeto);
    if (edit && Evento->type() == QEvent::MouseButtonDblClick) {
        const QVariant r = m_almacen->BuscarRegistro(QStringLiteral("ARTICULO"), {});
        // A null answer leaves the typed text alone; otherwise the first value of the answer
        // becomes the code. The grid does not change until the range is applied.
        if (!r.isNull())
            edit->setText(ValorATexto(r.toList().value(0)));
        // The event ends here even when nothing was chosen, so the field does not also select the
        // word under the mouse.
        return true;
    }
    return TForm::eventFilter(Objeto, Evento);
}

TForm* TfALMACEXI::pbAccederA_MaestroArticulosClick(QObject*)
{
    const QString articulo = ArticuloActual();
    if (articulo.isEmpty())
        return nullptr;
    // The parent handed on is this window's own, not this window, which is freed when closed.
    return AbrirVentanaEnRegistro(QStringLiteral("TfALMAARTI"), QStringLiteral("Maestro de Artículos"), {articulo},
                                  parentWidget());
}

TDatosConsulta* TfALMACEXI::DatosListado()
{
    // Made once, owned by the window and refilled at each call: the caller must not delete it, and
    // a later call replaces the contents it was given.
    if (!m_listado)
        m_listado = new TDatosConsulta(this);
    static const char* const cantidades[] = {"Existencia",      "Reservado",        "Disponible",
                                             "PendienteEnviar", "PendienteRecibir", "PendienteFabricar"};
    // The columns must stay in the order in which the values of a row are appended below.
    QVector<TFieldDef> columnas{{QStringLiteral("Codigo"), ftString, 30}, {QStringLiteral("Descripcion"), ftString, 40}};
    for (const char* c : cantidades)
        columnas.append({QLatin1String(c), ftFloat, 0});
    columnas.append({QStringLiteral("Unidad"), ftString, 5});
    QVector<TRecordValues> filas;
    // Goes through all the rows that pass the filters, on screen or not, so a long range may
    // compute many figures here. They come in the unit currently chosen.
    for (int indice : m_consulta.Visibles()) {
        const TExistenciasArticulo& f = m_consulta.Fila(indice);
        filas.append({f.Codigo, f.Descripcion, f.Existencia, f.Reservado, f.Disponible, f.PendienteEnviar,
                      f.PendienteRecibir, f.PendienteFabricar, f.Unidad});
    }
    m_listado->Cargar(columnas, filas);
    return m_listado;
}

void TfALMACEXI::pbImprimirClick(QObject*)
{
    if (!ModuloDatos)
        return;
    TDatosConsulta* datos = nullptr;
    {
        // The inner block ends the wait cursor before the listing designer opens; otherwise it
        // would last as long as that call.
        TCursorEspera espera;
        datos = DatosListado();
    }
    ModuloDatos->ListadoProgramableDataSet(datos, QStringLiteral("C.Existencias"), QString());
}
