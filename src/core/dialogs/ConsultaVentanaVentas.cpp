/*
 * Common base of the sales query windows: it lays out the selection controls, runs the query and
 * shows the rows in a grid with totals. A window fills the panels with the helper methods, calls
 * ConectarOpciones, and then Terminar, which creates the grid that the later steps rely on.
 * EjecutarConsulta takes the statement from Sentencia, loads the rows into Modelo, and the grid
 * sees them through ClientDataSet1, which filters and sorts. Row numbers therefore come in two
 * kinds, those of the model and those of the filtered view, and FilaFuente converts the second
 * into the first. Ordering, value filters and totals work on rows already loaded or run the query
 * again, depending on the command.
 */
#include "core/dialogs/ConsultaVentanaVentas.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RejillasVista.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "core/dialogs/DetalleConsultaVentas.h"
#include "core/dialogs/DatosConsulta.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

TVentanaConsultaVentas::TVentanaConsultaVentas(QWidget* parent, const QString& Nombre, const QString& Titulo,
                                               const QVector<TColumnaConsulta>& Columnas)
    : TForm(parent), m_nombre(Nombre), m_diseno(Columnas)
{
    SetName(Nombre);
    SetCaption(Titulo);
    auto* layout = new QVBoxLayout(this);
    PanelSeleccion = new QGridLayout;
    layout->addLayout(PanelSeleccion);
    PanelOpciones = new QWidget(this);
    new QHBoxLayout(PanelOpciones);
    layout->addWidget(PanelOpciones);
    PanelBotones = new QWidget(this);
    new QHBoxLayout(PanelBotones);
    layout->addWidget(PanelBotones);
    Modelo = new TModeloConsulta(Columnas, this);
    // Model and filter ask the window for colours and visibility through these callbacks. They
    // hold a plain pointer to the window, so they must not run once it is being torn down; the
    // destructor detaches the grid for that.
    Modelo->Color = [this](int Fila) { return ColorFila(Fila); };
    Modelo->ColorCelda = [this](int Fila, const QString& Campo) { return ColorCelda(Fila, Campo); };
    ClientDataSet1 = new TFiltroConsulta(Modelo, this);
    ClientDataSet1->Filtro = [this](int Fila) { return FilaVisible(Fila); };
    OnClose = [this](QObject*, TCloseAction& Action) {
        // Without a grid or a data module there is no layout to save. The window frees itself
        // after closing, so a pointer to it must not be used after Close.
        if (ModuloDatos && DBGrid1)
            ::GuardarConfiguracionGrid(*ModuloDatos, m_nombre, DBGrid1);
        Action = TCloseAction::caFree;
    };
}

TVentanaConsultaVentas::~TVentanaConsultaVentas()
{
    DoDestroy();
    // The model and the filter are child objects that Qt deletes after this body, before the grid
    // created later. Detaching the grid first keeps it from reacting to their destruction.
    if (DBGrid1)
        DBGrid1->setModel(nullptr);
}

// Columna counts pairs of label and field, not grid columns: Columna 1 puts the label in column 2
// and the field in column 3. The text is limited to ten characters.
QLineEdit* TVentanaConsultaVentas::Edit(const char* Nombre, const QString& Etiqueta, const QString& Inicial, int Fila,
                                        int Columna)
{
    auto* e = new QLineEdit(Inicial, this);
    e->setObjectName(QLatin1String(Nombre));
    e->setMaxLength(10);
    PanelSeleccion->addWidget(new QLabel(Etiqueta, this), Fila, Columna * 2);
    PanelSeleccion->addWidget(e, Fila, Columna * 2 + 1);
    return e;
}

// Grupo must already have a layout, as the boxes made by Grupo() do. Qt makes radio buttons with
// the same parent exclude one another, so each set of alternatives needs its own group.
QRadioButton* TVentanaConsultaVentas::Opcion(const char* Nombre, const QString& Texto, QWidget* Grupo)
{
    auto* r = new QRadioButton(Texto, Grupo);
    r->setObjectName(QLatin1String(Nombre));
    Grupo->layout()->addWidget(r);
    return r;
}

QCheckBox* TVentanaConsultaVentas::Situacion(const char* Nombre, const QString& Texto, QWidget* Grupo, bool Marcada)
{
    auto* c = new QCheckBox(Texto, Grupo);
    c->setObjectName(QLatin1String(Nombre));
    // The initial mark is set before ConectarOpciones attaches the signal, so building the window
    // does not start a query.
    c->setChecked(Marcada);
    Grupo->layout()->addWidget(c);
    return c;
}

QPushButton* TVentanaConsultaVentas::Boton(const char* Nombre, const QString& Texto, const QString& Pista)
{
    auto* b = new TButton(PanelBotones, Texto);
    b->setObjectName(QLatin1String(Nombre));
    b->setToolTip(Pista);
    PanelBotones->layout()->addWidget(b);
    return b;
}

QWidget* TVentanaConsultaVentas::Grupo(const QString& Titulo)
{
    auto* g = new QGroupBox(Titulo, PanelOpciones);
    new QVBoxLayout(g);
    PanelOpciones->layout()->addWidget(g);
    return g;
}

void TVentanaConsultaVentas::ConectarOpciones(const QList<QRadioButton*>& Ordenaciones,
                                              const QList<QCheckBox*>& Situaciones)
{
    for (QRadioButton* r : Ordenaciones)
        connect(r, &QRadioButton::toggled, this, [this](bool Activa) {
            // Changing the choice makes two buttons emit the signal, the one switched off and the
            // one switched on. Reacting only to the second sorts the rows once.
            if (Activa)
                OrdenacionClick();
        });
    for (QCheckBox* c : Situaciones)
        connect(c, &QCheckBox::toggled, this, [this] { SituacionClick(); });
}

// Typing 25 in the from field and leaving it sets the to field to 25, the usual case of a single
// code. A "0" is not copied, so the upper limit stays as it was.
void TVentanaConsultaVentas::CopiarDesdeAHasta(QLineEdit* Desde, QLineEdit* Hasta)
{
    connect(Desde, &QLineEdit::editingFinished, this, [Desde, Hasta] {
        if (Desde->text().trimmed() != QLatin1String("0"))
            Hasta->setText(Desde->text().trimmed());
    });
}

// Remembers which table a field searches and where the answer goes; without Destino the field
// itself receives it. The event filter does the rest on a double click.
void TVentanaConsultaVentas::BuscarEnTabla(QLineEdit* Edit, const QString& Tabla, QLineEdit* Destino)
{
    m_busquedas.insert(Edit, {Tabla, Destino ? Destino : Edit});
    Edit->installEventFilter(this);
}

bool TVentanaConsultaVentas::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Evento->type() == QEvent::MouseButtonDblClick && m_busquedas.contains(Objeto)) {
        const auto [tabla, destino] = m_busquedas.value(Objeto);
        const QVariant r = BuscarRegistro(tabla, 0);
        // A null answer means that nothing was chosen, and the field keeps its text. For a key of
        // several fields only the first value is used.
        if (!r.isNull())
            destino->setText(
                ValorATexto(r.typeId() == QMetaType::QVariantList ? r.toList().value(0) : r));
        // The double click ends here; passed on, it would also make the edit box select the word
        // under the mouse.
        return true;
    }
    return TForm::eventFilter(Objeto, Evento);
}

// Call this last when building the window, after its fields and options exist. TitulosTotales must
// follow the order of CamposTotales, since CalcularTotales pairs them by position.
void TVentanaConsultaVentas::Terminar(const QStringList& TitulosTotales)
{
    pbAplicar = Boton("pbAplicar", QStringLiteral("&Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    pbRangoGruposAnalisis = Boton("pbRangoGruposAnalisis", QStringLiteral("Desde-Hasta Grupo de Análisis"), {});
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    pbTotales = Boton("pbTotales", QStringLiteral("Totales"), QStringLiteral("Activar/Desactivar Totales"));
    pbTotales->setCheckable(true);
    pbImprimir = Boton("pbImprimir", QStringLiteral("Listado"), QStringLiteral("Listado Programable de la consulta actual"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    pbSalir = Boton("pbSalir", QStringLiteral("&Salir"), {});
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] { pbAplicarClick(); });

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model has to be set before the layout is applied, because the header has no sections
    // until then.
    DBGrid1->setModel(ClientDataSet1);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int Columna) { DBGrid1TitleClick(Columna); });
    // The design comes first and the user's saved layout on top of it; the other way round would
    // undo the user's changes.
    AplicarDiseno();
    if (ModuloDatos)
        ::AplicarConfiguracionGrid(*ModuloDatos, m_nombre, DBGrid1);
    layout()->addWidget(DBGrid1);
    CrearMenu();

    auto* totales = new QWidget(this);
    totales->setObjectName(QStringLiteral("PanelTotales"));
    auto* fila = new QHBoxLayout(totales);
    for (const QString& t : TitulosTotales) {
        fila->addWidget(new QLabel(t, totales));
        auto* valor = new QLabel(totales);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setMinimumWidth(90);
        fila->addWidget(valor);
        m_totales.append(valor);
    }
    layout()->addWidget(totales);
    if (QWidget* inicial = ControlInicial())
        inicial->setFocus();
}

// Needs Terminar to have run, because it connects to the grid's selection model. That object
// belongs to the model set at that time, so giving the grid another model would end the updates.
void TVentanaConsultaVentas::FilaActualBajoRejilla(const char* NombreDescripcion, const char* NombreNombre,
                                                   const QString& EtiquetaNombre, const QString& CampoNombre,
                                                   QLineEdit*& Descripcion, QLineEdit*& Nombre)
{
    auto* fila = new QWidget(this);
    auto* filaLayout = new QHBoxLayout(fila);
    Descripcion = new QLineEdit(fila);
    Descripcion->setObjectName(QLatin1String(NombreDescripcion));
    Nombre = new QLineEdit(fila);
    Nombre->setObjectName(QLatin1String(NombreNombre));
    for (auto [texto, e] : {std::pair{QStringLiteral("Descripción"), Descripcion}, std::pair{EtiquetaNombre, Nombre}}) {
        e->setReadOnly(true);
        filaLayout->addWidget(new QLabel(texto, fila));
        filaLayout->addWidget(e);
    }
    layout()->addWidget(fila);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, Descripcion, Nombre, CampoNombre] {
                const int f = FilaActual();
                Descripcion->setText(f < 0 ? QString() : Modelo->Valor(f, QStringLiteral("Descripcion")).toString());
                Nombre->setText(f < 0 ? QString() : Modelo->Valor(f, CampoNombre).toString());
            });
}

QColor TVentanaConsultaVentas::ColorCelda(int Fila, const QString& Campo) const
{
    // The colour falls on CodigoArticulo2, but the decision is taken from the row's
    // CodigoArticulo. Other cells get an invalid QColor.
    if (Campo == QLatin1String("CodigoArticulo2") &&
        EsDestinoOF(Modelo->Valor(Fila, QStringLiteral("CodigoArticulo")).toString()))
        return ColorTema(0xFF0000);
    return {};
}

void TVentanaConsultaVentas::MenuItem(const QString& Texto, const QKeySequence& Tecla, std::function<void()> Accion)
{
    auto* a = new QAction(Texto, DBGrid1);
    if (!Tecla.isEmpty()) {
        a->setShortcut(Tecla);
        // The key works wherever the focus is within the window, not only when the grid has it.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, [Accion] { Accion(); });
    DBGrid1->addAction(a);
}

void TVentanaConsultaVentas::CrearMenu()
{
    // With this policy Qt builds the context menu from the grid's own actions, so the order of the
    // MenuItem calls is the order in the menu.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // An empty text means that the window does not offer this command; the cancel command below
    // follows the same rule.
    if (!TextoVerDetalle().isEmpty())
        MenuItem(TextoVerDetalle(), {}, [this] { VerDetalledeAlbaranClick(); });
    MenuItem(QStringLiteral("&Filtrar Registros..."), {}, [this] { FiltrarRegistros1Click(); });
    MenuItem(QStringLiteral("Filtrar Registros por Valor &Igual a..."), QKeySequence(Qt::CTRL | Qt::Key_I),
             [this] { FiltrarRegistrosporValor(TFiltroValor::Igual); });
    MenuItem(QStringLiteral("Filtrar Registros por Valor &Desde..."), QKeySequence(Qt::CTRL | Qt::Key_D),
             [this] { FiltrarRegistrosporValor(TFiltroValor::Desde); });
    MenuItem(QStringLiteral("Filtrar Registros por Valor &Hasta..."), QKeySequence(Qt::CTRL | Qt::Key_H),
             [this] { FiltrarRegistrosporValor(TFiltroValor::Hasta); });
    if (!TextoCancelarFiltros().isEmpty())
        MenuItem(TextoCancelarFiltros(), {}, [this] { CancelarFiltros1Click(); });
    MenuItem(QStringLiteral("&Restaurar Configuración Original Rejilla"), {},
             [this] { RestaurarConfiguracinOriginalRejilla1Click(); });
}

QWidget* TVentanaConsultaVentas::ControlInicial() const { return EditDesdeCliente; }

// Returns null when there is no session or no database, so callers must check it before use.
TSqlConnection* TVentanaConsultaVentas::Conexion() const
{
    TSesionDatos* s = SesionDatos();
    return s && s->Database ? &s->Database->Conexion() : nullptr;
}

// Looks only at the rows that pass the filter. An empty currency counts as a value of its own:
// rows with EUR, EUR and an empty one give two values, and the answer is true.
bool TVentanaConsultaVentas::MonedasMezcladas(const QString& CampoMoneda) const
{
    QSet<QString> monedas;
    for (int f = 0; f < FilasVisibles(); ++f)
        monedas.insert(ValorVisible(f, CampoMoneda).toString());
    return monedas.size() > 1;
}

QColor TVentanaConsultaVentas::ColorTema(unsigned Color) const
{
    return ColorLegible(TColor(Color));
}

void TVentanaConsultaVentas::pbAplicarClick(QObject*) { EjecutarConsulta(); }

void TVentanaConsultaVentas::EjecutarConsulta()
{
    // Invalid input stops here, before the rows on screen are cleared.
    if (!ValidacionDatosOK())
        return;
    TCursorEspera espera;
    // The window stays disabled during the query so that the user can't start another one. Any
    // early return added below would have to enable it again.
    setEnabled(false);
    Modelo->Vaciar();
    ClientDataSet1->QuitarOrden();
    QString join, where;
    // The two texts stay empty when no analysis group is selected, and Sentencia receives them
    // either way.
    if (!GruposAnalisisSeleccionados.isEmpty() && ModuloDatos)
        ModuloDatos->AsignaCondicionesSQLGA(GruposAnalisisSeleccionados, EnlaceGruposAnalisis(), join, where);
    QVariantList valores;
    const QString sql = Sentencia(valores, join, where);
    TSqlConnection* c = Conexion();
    TResultadoConsulta r;
    // Without a connection the result stays empty, and neither a message nor rows appear.
    if (c) {
        r = EjecutarConsultaVentas(*c, sql, valores);
        // Completed first: the rows counted are those shown (a window may fold several
        // statement rows into one).
        if (r.Error.isEmpty())
            CompletarFilas(r);
    }
    if (!r.Error.isEmpty())
        MensajeAviso(TextoFalloConsulta + r.Error);
    else if (c && (!ConfirmarMuchasFilas || ConfirmarFilasConsulta(int(r.Filas.size())))) {
        // The filter is turned on before loading, so rows that should be hidden don't appear
        // first. When the user declines a large result nothing is loaded.
        ClientDataSet1->SetFiltrado(true);
        Modelo->Cargar(r.Campos, r.Filas);
    }
    setEnabled(true);
    // The check is essential: on a closed model OrdenacionClick calls back into this method, and
    // the two would call each other without end.
    if (Modelo->Abierto())
        OrdenacionClick();
    // Runs after a failed query too, so the totals don't keep figures from the previous rows.
    CalcularTotales();
}

void TVentanaConsultaVentas::OrdenacionClick(QObject*)
{
    TCursorEspera espera;
    if (!Modelo->Abierto()) {
        EjecutarConsulta();
        return; // the query applies the ordering itself
    }
    QStringList campos;
    // Fills both the index name and its fields from the chosen ordering. A non-empty NombreIndice
    // is also what enables sorting by a click on a column title.
    IndiceOrdenacion(NombreIndice, campos);
    CamposIndice = campos.join(QLatin1Char(';'));
    ClientDataSet1->Ordenar(campos);
    DBGrid1->setCurrentIndex(ClientDataSet1->index(0, 0));
    // The chosen ordering counts as ascending, so the first click on a title sorts descending.
    ProximaOrdenacion = QStringLiteral("Descendente");
}

void TVentanaConsultaVentas::SituacionClick(QObject*)
{
    // When the boxes form part of the statement the rows must be read again. Otherwise the rows in
    // memory are enough, and a query runs only if none has been loaded yet.
    if (SituacionEnSentencia)
        EjecutarConsulta();
    else {
        ValidacionDatosOK();
        if (!Modelo->Abierto())
            EjecutarConsulta();
    }
    // Turning the filter off and on makes it test the rows again; the boxes have changed, but the
    // model has not, so nothing else would trigger it.
    ClientDataSet1->SetFiltrado(false);
    ClientDataSet1->SetFiltrado(true);
    CalcularTotales();
}

void TVentanaConsultaVentas::DBGrid1TitleClick(int Columna)
{
    // Clicks do nothing until an ordering has been applied. Columna is the column's position in
    // the design, which stays the same when the user drags columns about.
    if (NombreIndice.isEmpty() || Columna < 0 || Columna >= Modelo->Columnas().size())
        return;
    TCursorEspera espera;
    const QString campo = Modelo->Columnas()[Columna].Campo;
    const bool ascendente = ProximaOrdenacion == QLatin1String("Ascendente");
    NombreIndice = campo + (ascendente ? QStringLiteral("Ascendente") : QStringLiteral("Descendente"));
    // The document number fields follow the clicked one to give rows with equal values a fixed
    // order: Fecha with "Serie;Numero" sorts by Fecha, Serie and Numero.
    const QStringList campos = QStringList{campo} + CampoNumero().split(QLatin1Char(';'));
    CamposIndice = campos.join(QLatin1Char(';'));
    ClientDataSet1->Ordenar(campos, !ascendente);
    // The direction alternates from click to click for the grid as a whole, not per column: a
    // descending click on one title makes the next click ascending, even on another title.
    ProximaOrdenacion = ascendente ? QStringLiteral("Descendente") : QStringLiteral("Ascendente");
    DBGrid1->setCurrentIndex(ClientDataSet1->index(0, 0));
}

void TVentanaConsultaVentas::pbRangoGruposAnalisisClick(QObject*)
{
    if (!ModuloDatos)
        return;
    GruposAnalisisSeleccionados =
        ModuloDatos->SeleccionGruposAnalisis(PerfilGruposAnalisis(), GruposAnalisisSeleccionados);
    // Some windows run the query at once; in the others the new groups take effect the next time
    // it runs.
    if (ConsultarTrasGrupos)
        EjecutarConsulta();
}

void TVentanaConsultaVentas::pbImprimirClick(QObject*)
{
    const QString nombre = NombreListado();
    // The name has the form "first|rest": the text before the first bar and everything after it go
    // as separate arguments. The listing receives the filtered view, not the model behind it.
    ListadoProgramableConsulta(ClientDataSet1, nombre.section(QLatin1Char('|'), 0, 0), nombre.section(QLatin1Char('|'), 1),
                               this);
}

void TVentanaConsultaVentas::FiltrarRegistrosporValor(TFiltroValor::TTipo Tipo)
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    const QString campo = Modelo->Columnas()[i.column()].Campo;
    // Takes the cell's value in its edit role rather than the displayed text, so number and date
    // formats don't affect the comparison. Filters are added to those already set until
    // CancelarFiltros1Click removes them.
    ClientDataSet1->AgregarFiltroValor({campo, Tipo, ClientDataSet1->data(i, Qt::EditRole)});
    EjecutarConsulta();
}

void TVentanaConsultaVentas::CancelarFiltros1Click(QObject*)
{
    ClientDataSet1->CancelarFiltros();
    EjecutarConsulta();
}

void TVentanaConsultaVentas::FiltrarRegistros1Click(QObject*) { FiltrarRegistrosConsulta(ClientDataSet1, m_nombre); }

void TVentanaConsultaVentas::RestaurarConfiguracinOriginalRejilla1Click(QObject*)
{
    if (!ModuloDatos)
        return;
    try {
        ::EliminarConfiguracionGrid(*ModuloDatos, m_nombre, DBGrid1);
    } catch (const EAbort&) {
        // FILTRO could not be opened: nothing to delete.
    }
}

void TVentanaConsultaVentas::AplicarDiseno()
{
    QHeaderView* cabecera = DBGrid1->horizontalHeader();
    for (int c = 0; c < m_diseno.size(); ++c) {
        // moveSection works with positions on screen, so the column's present place is looked up
        // each time. Going from left to right keeps the columns already placed: order 2,0,1
        // becomes 0,2,1 and then 0,1,2. A width of zero or less takes the header's default.
        cabecera->moveSection(cabecera->visualIndex(c), c);
        cabecera->setSectionHidden(c, false);
        cabecera->resizeSection(c, m_diseno[c].Ancho > 0 ? m_diseno[c].Ancho : cabecera->defaultSectionSize());
    }
}

void TVentanaConsultaVentas::pbSalirClick(QObject*) { Close(); }

void TVentanaConsultaVentas::CalcularTotales()
{
    if (!Modelo->Abierto() && m_totales.isEmpty())
        return;
    const QStringList campos = CamposTotales();
    QVector<double> sumas(campos.size(), 0.0);
    // With the button up the sums stay at zero and are still written, so the labels show zero
    // rather than old figures.
    if (pbTotales->isChecked())
        for (int f = 0; f < ClientDataSet1->rowCount(); ++f) {
            // FilaEnTotales expects a row of the model, hence the conversion, while ValorVisible
            // below takes the view's row and converts it itself.
            if (!FilaEnTotales(ClientDataSet1->FilaFuente(f)))
                continue;
            for (int c = 0; c < campos.size(); ++c)
                sumas[c] += ValorVisible(f, campos[c]).toDouble();
        }
    // Stops at the shorter of the two lists, so a field without a label is summed but not shown.
    for (int c = 0; c < campos.size() && c < m_totales.size(); ++c)
        m_totales[c]->setText(TextoTotal(c, sumas[c]));
    // Recalculating also moves the selection back to the first row, so callers should not count on
    // the current row staying put.
    DBGrid1->setCurrentIndex(ClientDataSet1->index(0, 0));
}

QString TVentanaConsultaVentas::TextoTotal(int, double Suma) const
{
    return FormatoNumerico(3, Suma) + QLatin1Char(' ');
}

QStringList TVentanaConsultaVentas::TextosTotales() const
{
    QStringList t;
    for (const QLabel* l : m_totales)
        t << l->text();
    return t;
}

// Gives a row of the model, fit for Modelo->Valor but not for ValorVisible, which would convert it
// a second time; -1 when no row is current.
int TVentanaConsultaVentas::FilaActual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? ClientDataSet1->FilaFuente(i.row()) : -1;
}

QVariant TVentanaConsultaVentas::ValorVisible(int Fila, const QString& Campo) const
{
    return Modelo->Valor(ClientDataSet1->FilaFuente(Fila), Campo);
}

int TVentanaConsultaVentas::FilasVisibles() const { return ClientDataSet1->rowCount(); }

TForm* TVentanaConsultaVentas::AbrirDocumento(const QString& Clase, const QString& Programa, const QVariant& Numero)
{
    if (Numero.isNull())
        return nullptr;
    // The new window gets this window's parent, not this window, so closing the query does not
    // destroy the open document. A null number opens nothing and returns null, which callers must
    // allow for.
    return AbrirVentanaEnRegistro(Clase, Programa, {Numero}, parentWidget());
}

// One function shared by the query windows decides how the detail viewer is shown. Replacing it
// allows running without a modal dialog; it must not be left empty.
std::function<void(TfGENEVDET*)> TVentanaConsultaVentas::MostrarVisor = [](TfGENEVDET* Visor) { Visor->ShowModal(); };

// A free function, so it resolves the connection itself in the same way as Conexion(). The pointer
// may be null and is passed on as it is.
void VerDetalleConsulta(const QString& Titulo, const QString& Columnas, const QString& Sql, const QVariant& Numero)
{
    TSesionDatos* s = SesionDatos();
    TSqlConnection* c = s && s->Database ? &s->Database->Conexion() : nullptr;
    VerDetalleDocumento(c, Titulo, Columnas, Sql, Numero, TVentanaConsultaVentas::MostrarVisor);
}
