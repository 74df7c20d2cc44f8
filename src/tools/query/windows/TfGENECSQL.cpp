/*
 * A form for writing, storing and running SQL statements, with the rows read shown in a grid where
 * a permitted user may also change them. A run goes from the editor through PedirValores, which
 * asks for the variables, to m_consultas, and MostrarResultado loads the rows it brings into
 * Datos, which feeds Rejilla. The statement and values of that read stay in m_ultimaLectura, which
 * Refrescar and GrabarCambios use instead of the editor's text. Stored statements are FILTRO rows
 * whose NombreTabla is 'SQL'; their settings travel as "name=value" lines in ListaInstrucciones
 * and reach the table when the statement is saved or its settings are copied to others.
 */
#include "tools/query/windows/TfGENECSQL.h"

#include "tools/query/InsercionesSQL.h"
#include "tools/query/ResultadoSQL.h"
#include "tools/query/windows/DistribucionConsultas.h"
#include "tools/query/windows/RejillaResultado.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Joins the instruction lines for storage and for the selection dialogs; the editor's text uses a
// plain line feed instead, which is why Lineas accepts both.
const QString kCRLF = QStringLiteral("\r\n");

// The lines of the editor's text, whatever their ends.
QStringList Lineas(const QString& texto)
{
    // The argument is copied first because replace changes the string in place. "A\r\nB\n" gives
    // "A", "B" and an empty last line; an empty text gives one empty line, which callers that want
    // none must remove.
    return QString(texto).replace(kCRLF, QStringLiteral("\n")).split(QLatin1Char('\n'));
}

// Builds a column with its heading above the list and adds it to the row. The widgets belong to
// padre, so deleting that panel deletes the lists too.
QListWidget* Lista(QWidget* padre, const char* nombre, const QString& titulo, QLayout* fila)
{
    auto* columna = new QVBoxLayout;
    auto* cabecera = new TLabel(padre);
    cabecera->SetCaption(titulo);
    auto* lista = new QListWidget(padre);
    lista->setObjectName(QLatin1String(nombre));
    columna->addWidget(cabecera);
    columna->addWidget(lista);
    // The cast is not checked: fila has to be a QHBoxLayout, as filaListas is in the constructor.
    static_cast<QHBoxLayout*>(fila)->addLayout(columna);
    return lista;
}
} // namespace

TfGENECSQL::TfGENECSQL(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENECSQL"));
    SetCaption(QStringLiteral("Consultas SQL"));
    TSesionDatos* s = SesionDatos();
    // Created even without a session, with null databases, because later code calls m_consultas
    // without testing the pointer itself.
    m_consultas = std::make_unique<TMDConsultas>(ModuloDatos, s ? s->Database : nullptr,
                                                 s ? s->DatabaseGeneral : nullptr);
    const bool conDatos = ModuloDatos && s && s->Database;
    // The test on conDatos comes first, so the user's right is looked up only when there is a
    // database. The flag is fixed for the life of the window and limits both the button and each
    // run.
    m_puedeModificar = conDatos && m_consultas->PuedeModificarDatos(CodigoUsuarioActivo);

    // The rows and their grid first: the result's buttons work on them.
    Datos = new TResultadoSQL(this);
    Rejilla = CrearRejillaResultado(this, Datos);
    auto* layout = new QVBoxLayout(this);
    auto* barra = new TPanel(this);
    barra->SetName(QStringLiteral("PanelBotones"));
    barra->setFixedHeight(32);
    layout->addWidget(barra);
    pbGuardar_Filtro = BotonBarra(barra, "pbGuardar_Filtro", QStringLiteral("Guardar"), QStringLiteral("Guardar la sentencia SQL"));
    pbGuardar2_FiltroComo = BotonBarra(barra, "pbGuardar2_FiltroComo", QStringLiteral("Guardar como"),
                                  QStringLiteral("Guardar la sentencia SQL como"));
    pbEliminar_Filtro = BotonBarra(barra, "pbEliminar_Filtro", QStringLiteral("Eliminar"), QStringLiteral("Eliminar la sentencia SQL"));
    pbEditar = ConmutadorBarra(barra, "pbEditar", QStringLiteral("Modificar"), QStringLiteral("Activar/Desactivar Modificación de Datos"));
    pbEditar->setEnabled(m_puedeModificar);
    pbRefrescar = BotonBarra(barra, "pbRefrescar", QStringLiteral("Refrescar"), QStringLiteral("Refrescar el contenido de la rejilla"));
    pbEjecutar = BotonBarra(barra, "pbEjecutar", QStringLiteral("Ejecutar"), QStringLiteral("Ejecutar la sentencia SQL (F9)"));
    pbEjecutar->setShortcut(QKeySequence(Qt::Key_F9));
    pbDatabase_Cambiar = BotonBarra(barra, "pbDatabase_Cambiar", QStringLiteral("Base de datos"), QStringLiteral("Cambio de Base de Datos"));
    pbFont = BotonBarra(barra, "pbFont", QStringLiteral("Letra"), QStringLiteral("Cambio de Tipo de Letra (Pantalla e Impresora)"));
    pbUsuarios_RestringirAcceso = BotonBarra(barra, "pbUsuarios_RestringirAcceso", QStringLiteral("Usuarios"),
                                        QStringLiteral("Restringir el Acceso a la Consulta a determinados Usuarios"));
    pbConfigurar_PersonalizarMenu = BotonBarra(barra, "pbConfigurar_PersonalizarMenu", QStringLiteral("Menús"),
                                          QStringLiteral("Personalizar la Consulta en un Menú de Aplicación"));
    pbCopiar_Configuracion = BotonBarra(barra, "pbCopiar_Configuracion", QStringLiteral("Copiar configuración"),
                                   QStringLiteral("Copiar la configuración de esta consulta a otras consultas"));
    pbCopiar2_AOtrasEmpresas = BotonBarra(barra, "pbCopiar2_AOtrasEmpresas", QStringLiteral("Copiar a empresas"),
                                     QStringLiteral("Copiar todas las consultas a otras empresas"));
    pbGrid = ConmutadorBarra(barra, "pbGrid", QStringLiteral("Zoom"), QStringLiteral("Activar/Desactivar el zoom de rejilla"));
    pbImportar = BotonBarra(barra, "pbImportar", QStringLiteral("Importar"),
                            QStringLiteral("Importar datos desde un fichero de texto (ASCII)"));
    // The title function reads cbDescripcion when it is called, not here: the combo box is created
    // further down, so the function must not run before that.
    const TBotonesResultado resultado =
        CrearBotonesResultado(barra, "pbExcel", Rejilla, Datos, [this] { return cbDescripcion->currentText(); });
    pbExportar = resultado.Exportar;
    pbExcel = resultado.Excel;
    pbImprimir = resultado.Imprimir;
    pbImprimir2_Apaisado = resultado.Apaisado;
    pbGrafico = BotonBarra(barra, "pbGrafico", QStringLiteral("Gráfico"), QStringLiteral("Ver los datos en representación gráfica"));
    pbSalir = BotonBarra(barra, "pbSalir", QStringLiteral("&Salir"), QString());
    // Placed after the last of the result buttons because HabilitarResultado touches them all,
    // pbImportar and pbGrafico included, and also asks Datos whether it is read-only.
    HabilitarResultado(false);
    const bool configurador = conDatos && ModuloDatos->EsUsuarioConfigurador(CodigoUsuarioActivo, QStringLiteral("Silencio"));
    pbUsuarios_RestringirAcceso->setEnabled(configurador);
    pbConfigurar_PersonalizarMenu->setEnabled(configurador);

    cbDescripcion = new TComboBox(this);
    cbDescripcion->SetName(QStringLiteral("cbDescripcion"));
    cbDescripcion->setMaxVisibleItems(27);
    layout->addWidget(cbDescripcion);
    PanelSentencia = new TPanel(this);
    PanelSentencia->SetName(QStringLiteral("PanelSentencia"));
    pbIA = new TButton(PanelSentencia, QStringLiteral("IA"));
    pbIA->SetName(QStringLiteral("pbIA"));
    pbIA->setToolTip(QStringLiteral("Generar la sentencia SQL preguntando a la IA"));
    FijarAlign(pbIA, alLeft);
    mmSentencia = new TMemo(PanelSentencia);
    FijarAlign(mmSentencia, alClient);
    mmSentencia->SetName(QStringLiteral("mmSentencia"));
    QFont fija(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter face, so
    // the statement keeps its columns aligned.
    fija.setStyleHint(QFont::TypeWriter);
    mmSentencia->setFont(fija);
    // The stretch factors 1 and 2 share the spare height: a third for the editor and two thirds
    // for the grid. When ZoomRejilla hides the editor's panel, the grid takes its share too.
    layout->addWidget(PanelSentencia, 1);
    layout->addWidget(Rejilla, 2);

    // The floating insertion panel, hidden until the editor's pop-up menu shows it.
    PanelInserciones = new TPanel(this);
    PanelInserciones->SetName(QStringLiteral("PanelInserciones"));
    auto* listas = new QWidget(PanelInserciones);
    FijarAlign(listas, alClient);
    auto* filaListas = new QHBoxLayout(listas);
    lbComandos = Lista(listas, "lbComandos", QStringLiteral("Comando SQL"), filaListas);
    lbTablas = Lista(listas, "lbTablas", QStringLiteral("Tabla"), filaListas);
    lbCampos = Lista(listas, "lbCampos", QStringLiteral("Campo"), filaListas);
    lbOperadores = Lista(listas, "lbOperadores", QStringLiteral("OP"), filaListas);
    lbComandos->addItems(InsercionesSQL::PalabrasSQL());
    lbOperadores->addItems(InsercionesSQL::Operadores());
    PanelInserciones->resize(560, 240);
    PanelInserciones->setVisible(false);
    // The panel is in no layout, so it can float over the other controls; this filter is what lets
    // the user drag it with the mouse.
    PanelInserciones->installEventFilter(this);
    for (QListWidget* l : {lbComandos, lbTablas, lbCampos, lbOperadores})
        connect(l, &QListWidget::itemDoubleClicked, this, [this, l] { InsertarDesde(l); });
    // Connected before the tables are loaded, so the fields follow the current table from the
    // first fill on, whether the row changes by mouse, keyboard or code.
    connect(lbTablas, &QListWidget::currentRowChanged, this, [this] { CargaLBCampos(); });

    // With this policy Qt builds the editor's pop-up menu from the actions added to it below, in
    // place of the usual cut and paste menu.
    mmSentencia->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char*, QListWidget*> inserciones[] = {
        {"Insertar Comando S&QL", lbComandos}, {"Insertar &Tabla", lbTablas}, {"Insertar &Campo", lbCampos}};
    for (const auto& [texto, lista] : inserciones) {
        auto* accion = new QAction(QString::fromUtf8(texto), mmSentencia);
        mmSentencia->addAction(accion);
        // A lambda cannot capture a structured binding before C++20, so the pointer goes through
        // an ordinary variable.
        QListWidget* l = lista;
        connect(accion, &QAction::triggered, this, [this, l] { PosicionaPanelInserciones(l); });
    }

    CrearMenuResultado(this, Rejilla,
                       {{"N2", "-", {}, [](TMenuItem*) {}},
                        {"CancelarOrdenadoPor1", "Cancelar &Ordenado Por", {}, [this](TMenuItem*) { CancelarOrdenadoPor(); }},
                        {"N3", "-", {}, [](TMenuItem*) {}},
                        {"BuscarRegistro1", "&Buscar Registro con Valor Igual a...", {}, [this](TMenuItem*) {
                             // There may be no field under the cursor, in which case nothing is
                             // asked. Otherwise the prompt starts with the text of the current
                             // cell.
                             TField* campo = Rejilla->SelectedField();
                             if (!campo)
                                 return;
                             QString valor = campo->AsString();
                             MensajePeticion(QStringLiteral("Introduzca el valor a buscar en el campo ") +
                                                 AbreviarNombre(campo->FieldName(), 1),
                                             valor);
                             BuscarValor(campo->Index(), valor);
                         }}});
    // A column with no field behind it is ignored. The field's index is passed on, not the
    // column's place on screen, so moving columns in the grid does not change what is sorted.
    Rejilla->OnTitleClick = [this](TColumn* c) {
        if (c && c->Field())
            OrdenarPorColumna(c->Field()->Index());
    };
    // The memo viewer is told whether it may edit from the grid's present state, so it follows the
    // rows shown and not the position of pbEditar.
    Rejilla->OnEditButtonClick = [this](QObject*) { VerCampoMemo(Rejilla, !Rejilla->ReadOnly()); };
    Rejilla->installEventFilter(this);

    connect(pbEjecutar, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { Refrescar(); });
    connect(pbGuardar_Filtro, &QPushButton::clicked, this, [this] { GuardarSentencia(); });
    connect(pbGuardar2_FiltroComo, &QPushButton::clicked, this, [this] { GuardarSentenciaComo(); });
    connect(pbEliminar_Filtro, &QPushButton::clicked, this, [this] { EliminarSentencia(); });
    connect(pbEditar, &QToolButton::clicked, this, [this] { CambiarModificacion(); });
    connect(pbGrid, &QToolButton::clicked, this, [this] { ZoomRejilla(); });
    connect(pbDatabase_Cambiar, &QPushButton::clicked, this, [this] { CambiarBaseDatos(); });
    connect(pbFont, &QPushButton::clicked, this, [this] { ElegirFuente(); });
    connect(pbUsuarios_RestringirAcceso, &QPushButton::clicked, this, [this] { RestringirUsuarios(); });
    connect(pbConfigurar_PersonalizarMenu, &QPushButton::clicked, this, [this] { PersonalizarMenu(); });
    connect(pbCopiar_Configuracion, &QPushButton::clicked, this, [this] { CopiarConfiguracion(); });
    connect(pbCopiar2_AOtrasEmpresas, &QPushButton::clicked, this, [this] { CopiarAOtrasEmpresas(); });
    connect(pbGrafico, &QPushButton::clicked, this, [this] { VerGrafico(); });
    connect(pbImportar, &QPushButton::clicked, this, [this] { ImportarDatos(); });
    // A row is written to the database as soon as it is posted. During an import the posts only
    // pile up in Datos, and ImportarDatos writes them together at the end.
    Datos->AfterPost = [this](TDataSet*) {
        if (!m_importando)
            GrabarCambios();
    };
    connect(pbIA, &QPushButton::clicked, this, [this] { PreguntarIA(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    // Qt emits activated only for a choice made by the user, so refilling the combo box or setting
    // its text from code loads nothing. With the zoom on, the editor is hidden, and the chosen
    // statement is run at once.
    connect(cbDescripcion, qOverload<int>(&QComboBox::activated), this, [this](int) {
        CargarSentencia();
        if (pbGrid->isChecked())
            EjecutarConsulta();
    });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };

    // Filling the list does not emit activated, hence the explicit load of the first statement
    // below. With an empty list the editor gets the start of a SELECT to complete.
    RellenarDescripciones();
    if (cbDescripcion->count() == 0)
        mmSentencia->setPlainText(QStringLiteral("SELECT * FROM "));
    else
        CargarSentencia();
    if (conDatos) {
        // The name has to be set before ConectarBaseDatos is called, since that method returns at
        // once when it is empty.
        NombreBaseDatos = m_consultas->NombreBaseDatos();
        ConectarBaseDatos();
    }
    mmSentencia->setFocus();
}

TfGENECSQL::~TfGENECSQL()
{
    // The lists and the grid go first, while the services their handlers call still stand
    // (a list being emptied reports its current row changing).
    delete PanelInserciones;
    // The grid goes before the data set it displays. A QObject deleted here removes itself from
    // its parent, so the base class does not delete it a second time.
    delete Rejilla;
    delete Datos;
}

void TfGENECSQL::HabilitarResultado(bool Exportar)
{
    for (TButton* b : {pbExportar, pbExcel, pbImprimir, pbImprimir2_Apaisado, pbGrafico})
        b->setEnabled(Exportar);
    // Importing needs rows that may be changed as well as a result, so the read-only state of
    // Datos must be settled before this call. MostrarResultado keeps that order.
    pbImportar->setEnabled(Exportar && !Datos->ReadOnly());
    // The chart needs the chart window; without it the button stays off.
    if (!ModuloDatos || !ModuloDatos->VentanaGrafico)
        pbGrafico->setEnabled(false);
}

// Fills the combo box with the stored statements this user may use, sorted by description. The
// first one added becomes the current item, and EliminarSentencia relies on this to load another
// statement after a deletion. Without a session the list is left empty.
void TfGENECSQL::RellenarDescripciones()
{
    cbDescripcion->clear();
    TSesionDatos* s = SesionDatos();
    if (!s || !s->Database)
        return;
    const TSqlResult r = s->Database->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'SQL' ORDER BY Descripcion"));
    for (const auto& fila : r.rows) {
        const QString descripcion = ValorATexto(fila[0]);
        if (m_consultas->PuedeUsarConsulta(descripcion, CodigoUsuarioActivo))
            cbDescripcion->addItem(descripcion);
    }
}

void TfGENECSQL::CargarSentencia()
{
    QString sentencia, instrucciones;
    // Emptied before the read: if the statement cannot be read, the editor keeps its text but the
    // settings of the previous statement are gone and cannot be saved with another one.
    ListaInstrucciones.clear();
    if (!m_consultas->LeerConsulta(cbDescripcion->currentText(), sentencia, instrucciones))
        return;
    mmSentencia->setPlainText(sentencia);
    ListaInstrucciones = Lineas(instrucciones);
    // Splitting an empty text gives one empty line, and a final line break gives another; neither
    // is a setting.
    ListaInstrucciones.removeAll(QString());
    // The rows of the last run stay on the grid until the next one, but without the filter that
    // was set on them.
    if (Datos->Active()) {
        Datos->SetFilter(QString());
        Datos->SetFiltered(false);
    }
}

// ValorClave looks a name up in a text, so the list is joined again into the form in which it is
// stored.
QString TfGENECSQL::Instruccion(const QString& Nombre) const
{
    return ValorClave(Nombre, ListaInstrucciones.join(kCRLF));
}

// Merges "name=value" lines into the settings. A name already present, in upper or lower case, has
// its line replaced where it stands; a new one goes to the end; the others stay. With "Font=A" in
// the list, "font=B" replaces it and leaves one line. The change is in memory until the statement
// is saved.
void TfGENECSQL::AsignarInstrucciones(const QStringList& Lineas)
{
    for (const QString& linea : Lineas) {
        // Only the text before the first equals sign is the name, so a value may contain further
        // equals signs. A line with no name is skipped.
        const QString nombre = linea.section(QLatin1Char('='), 0, 0);
        if (nombre.isEmpty())
            continue;
        bool hallada = false;
        for (QString& propia : ListaInstrucciones)
            if (propia.section(QLatin1Char('='), 0, 0).compare(nombre, Qt::CaseInsensitive) == 0) {
                propia = linea;
                hallada = true;
            }
        if (!hallada)
            ListaInstrucciones << linea;
    }
}

// Turning modification on takes effect at the next run, because the rows on show were read as
// read-only and MostrarResultado sets that state. Turning it off acts at once on the rows, the
// grid and the import button.
void TfGENECSQL::CambiarModificacion()
{
    if (!m_puedeModificar) {
        pbEditar->setChecked(false);
        return;
    }
    if (pbEditar->isChecked()) {
        MensajeInformacion(QStringLiteral("Para hacer efectiva la activación de la Modificación de Datos debe "
                                          "volver a ejecutar la Sentencia SQL."));
        return;
    }
    // A row still being edited is settled first, while the data set accepts changes; after the
    // next line it no longer would.
    Datos->CheckBrowseMode();
    Datos->SetReadOnly(true);
    Rejilla->SetReadOnly(true);
    pbImportar->setEnabled(false);
}

// Writes the pending changes of Datos and returns true also when there are none. On failure the
// refresh waits for the event loop, because this method runs inside AfterPost and reloading the
// rows there would replace the data set's contents in the middle of its own post.
bool TfGENECSQL::GrabarCambios()
{
    if (Datos->Pendientes().isEmpty())
        return true;
    QString error;
    // The statement that read the rows identifies what is to be written. The editor will not do,
    // as its text may have changed since the run.
    const bool grabado =
        m_consultas->GuardarCambios(m_ultimaLectura.sentencia, Datos->Columnas(), Datos->Pendientes(), error);
    // Forgotten whether written or not: a change that was refused would otherwise be sent again
    // with the next row posted.
    Datos->OlvidarPendientes();
    if (grabado)
        return true;
    MensajeAviso(QStringLiteral("¡No ha sido posible grabar el registro!. Motivo: ") + error);
    // The grid shows again what is stored, not the rows that could not be written.
    QTimer::singleShot(0, this, [this] { Refrescar(); });
    return false;
}

void TfGENECSQL::ImportarDatos()
{
    if (!Datos->Active() || Datos->ReadOnly())
        return;
    try {
        // Settles a row being edited before the import adds its own. If that row cannot be posted,
        // the import does not start.
        Datos->CheckBrowseMode();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return;
    }
    // While the flag is set, AfterPost writes nothing; the single GrabarCambios below sends the
    // imported rows in one go.
    m_importando = true;
    ImportarResultadoTexto(Datos);
    m_importando = false;
    GrabarCambios();
}

// Turns the variables into values in the same order, one for each variable. Those with a base are
// not asked for: they reuse the answer of the variable it names. With A, and B based on A, the
// user is asked once, and the answer is converted twice, by the type of A and by that of B. On
// false, Valores may be partly filled and must not be used.
bool TfGENECSQL::PedirValores(const QList<TMDConsultas::TVariable>& Variables, QVariantList& Valores)
{
    QHash<QString, QString> respuestas;
    for (const auto& v : Variables) {
        if (!v.base.isEmpty())
            continue;
        QString respuesta = v.defecto;
        MensajePeticion(QStringLiteral("Introduzca el valor para la variable ") + v.nombre, respuesta);
        respuestas.insert(v.nombre, respuesta);
    }
    Valores.clear();
    for (const auto& v : Variables) {
        const QString valor = respuestas.value(v.base.isEmpty() ? v.nombre : v.base);
        const QVariant tipado = TMDConsultas::ValorTipado(v.tipo, valor);
        // Type '*' is refused whatever the answer, and '&' when the answer cannot be converted.
        // For other types an invalid value is passed on as it is.
        if (v.tipo == QLatin1Char('*') || (v.tipo == QLatin1Char('&') && !tipado.isValid())) {
            MensajeAviso(QStringLiteral("¡El valor de ") + v.nombre + QStringLiteral(" es incorrecto! Repita por favor."));
            return false;
        }
        Valores << tipado;
    }
    return true;
}

void TfGENECSQL::EjecutarConsulta()
{
    const QString texto = mmSentencia->toPlainText();
    if (texto.trimmed().isEmpty())
        return;
    if (!m_consultas->PuedeUsarConsulta(cbDescripcion->currentText(), CodigoUsuarioActivo) &&
        cbDescripcion->count() > 0) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso a la consulta!"));
        return;
    }
    // The buttons are turned on again only by MostrarResultado, so a wrong value, an error or a
    // statement that changes data leaves them off.
    HabilitarResultado(false);
    QVariantList valores;
    if (!PedirValores(m_consultas->Variables(texto), valores))
        return;
    // A field list left open by the insertion lists is closed in the editor for the next run.
    const QString sinComa = InsercionesSQL::QuitarComaFinal(texto);
    if (sinComa != texto)
        mmSentencia->setPlainText(sinComa);
    // The button alone is not enough: the user's right is needed too. The same value later decides
    // whether the rows shown can be edited.
    const bool modificacion = m_puedeModificar && pbEditar->isChecked();
    PanelInserciones->setVisible(false);
    TEsperaDatos cursor;
    auto e = m_consultas->Ejecutar(texto, valores, modificacion, &TMDConsultas::ConfirmarModificacion);
    // The outcomes are tested in this order: a message to show, a refusal that needs no further
    // words, an error of the database, and a change that brought no rows.
    if (!e.mensaje.isEmpty()) {
        MensajeAviso(e.mensaje);
        return;
    }
    if (e.rechazada)
        return;
    if (!e.ejecutada) {
        MensajeAviso(QStringLiteral("¡No se ha podido ejecutar la sentencia SQL!") + kCRLF + e.lectura.resultado.error);
        return;
    }
    // A change has no rows to show. The grid and m_ultimaLectura keep the previous read, so
    // Refrescar repeats that query and not the change.
    if (e.cambio)
        return;
    // Stored before the rows are shown, since a row posted from now on is written by means of this
    // statement. The values are kept so that Refrescar need not ask for them again.
    m_ultimaLectura = {texto, valores};
    MostrarResultado(std::move(e.lectura.resultado), modificacion);
}

// Loads the rows and only then sets who may change them. HabilitarResultado comes last because it
// reads the read-only state to decide on the import button. The saved settings are applied to the
// grid again after each load.
void TfGENECSQL::MostrarResultado(TSqlResult&& Resultado, bool Modificacion)
{
    Datos->Cargar(std::move(Resultado));
    Datos->SetReadOnly(!Modificacion);
    Rejilla->SetReadOnly(!Modificacion);
    ConfigurarRejillaResultado(Rejilla, ListaInstrucciones);
    Datos->First();
    HabilitarResultado(true);
}

void TfGENECSQL::Refrescar()
{
    // The last query read again with the values it was given; a failure keeps the rows shown
    // and says nothing, and a statement that turned into a change is not run from here.
    if (m_ultimaLectura.sentencia.isEmpty() || !Datos->Active())
        return;
    // Taken from the rows on show, not from pbEditar: a refresh keeps the state of the last run
    // even if the button has been pressed since.
    const bool modificacion = !Datos->ReadOnly();
    TEsperaDatos cursor;
    auto e = m_consultas->Ejecutar(m_ultimaLectura.sentencia, m_ultimaLectura.valores, false, {});
    if (e.ejecutada && !e.cambio)
        MostrarResultado(std::move(e.lectura.resultado), modificacion);
}

// Sorts by rewriting the statement and running it again, so the database does the sorting and any
// variables are asked for anew. With the lines "SELECT A, B FROM T" and "ORDER BY A", a click on
// the title of B turns the second into "ORDER BY B"; with no such line, one is added at the end.
void TfGENECSQL::OrdenarPorColumna(int Columna)
{
    if (!Datos->Active() || Columna < 0 || Columna >= Datos->FieldCount())
        return;
    const QString orden = QStringLiteral("ORDER BY ") + Datos->Fields(Columna)->FieldName();
    QStringList lineas = Lineas(mmSentencia->toPlainText());
    bool hallada = false;
    for (QString& linea : lineas)
        if (linea.toUpper().contains(QLatin1String("ORDER BY"))) {
            linea = orden;
            hallada = true;
        }
    if (!hallada)
        lineas << orden;
    mmSentencia->setPlainText(lineas.join(QLatin1Char('\n')));
    EjecutarConsulta();
}

// Takes out the first line that holds an ORDER BY and runs the statement again, which it also does
// when there was none to take out.
void TfGENECSQL::CancelarOrdenadoPor()
{
    QStringList lineas = Lineas(mmSentencia->toPlainText());
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i].toUpper().contains(QLatin1String("ORDER BY"))) {
            lineas.removeAt(i);
            break;
        }
    mmSentencia->setPlainText(lineas.join(QLatin1Char('\n')));
    EjecutarConsulta();
}

void TfGENECSQL::BuscarValor(int Columna, const QString& Valor)
{
    if (!Datos->Active() || Columna < 0 || Columna >= Datos->FieldCount())
        return;
    // Locate moves to the row when it finds the value, so success needs no message. An exception
    // is reported as a field that cannot be searched, for example for its type.
    try {
        if (Datos->Locate(Datos->Fields(Columna)->FieldName(), Valor))
            return;
        MensajeInformacion(QStringLiteral("No se ha encontrado ninguna coincidencia"));
    } catch (const std::exception&) {
        MensajeInformacion(QStringLiteral("No se puede realizar una búsqueda por este campo"));
    }
}

// Stores the text and the settings together, so settings changed since the load go with it. With
// no description chosen there is no row to update, and the work passes to GuardarSentenciaComo.
void TfGENECSQL::GuardarSentencia()
{
    const QString descripcion = cbDescripcion->currentText();
    if (descripcion.isEmpty()) {
        GuardarSentenciaComo();
        return;
    }
    const TSqlResult r = SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("UPDATE FILTRO SET Filtro = ?, Instrucciones = ? WHERE NombreTabla = 'SQL' AND Descripcion = ?"),
        {mmSentencia->toPlainText(), ListaInstrucciones.join(kCRLF), descripcion});
    if (!r.ok)
        MensajeAviso(QStringLiteral("¡El registro está siendo utilizado por otro usuario!"));
}

void TfGENECSQL::GuardarSentenciaComo()
{
    QString descripcion;
    MensajePeticion(QStringLiteral("Introduzca la Descripción de la Sentencia SQL: "), descripcion);
    descripcion = descripcion.trimmed();
    if (descripcion.isEmpty())
        return;
    const TSqlResult r = SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro, Instrucciones) VALUES ('SQL', ?, ?, ?)"),
        {descripcion, mmSentencia->toPlainText(), ListaInstrucciones.join(kCRLF)});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡Imposible grabar el registro!"));
        return;
    }
    RellenarDescripciones();
    // The list was rebuilt, so the new statement has to be chosen again. This does not emit
    // activated, and the editor keeps its text and cursor.
    cbDescripcion->setCurrentText(descripcion);
}

void TfGENECSQL::EliminarSentencia()
{
    const QString descripcion = cbDescripcion->currentText();
    if (descripcion.isEmpty() || !Confirmado(QStringLiteral("¿Está seguro de querer eliminar la sentencia SQL?")))
        return;
    SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("DELETE FROM FILTRO WHERE NombreTabla = 'SQL' AND Descripcion = ?"), {descripcion});
    // After the refill the first remaining statement is current and is loaded. If none remains,
    // the editor keeps the deleted text, which can still be saved under a name.
    RellenarDescripciones();
    if (cbDescripcion->count() > 0)
        CargarSentencia();
}

// ---- Databases, tables and fields ----

void TfGENECSQL::CambiarBaseDatos()
{
    // The prompt starts with the present name, so accepting it unchanged does nothing.
    QString nombre = NombreBaseDatos;
    MensajePeticion(QStringLiteral("Introduzca el nombre de la nueva Base de Datos: "), nombre);
    nombre = nombre.trimmed();
    if (nombre.isEmpty() || nombre == NombreBaseDatos)
        return;
    // Only a database of a company the user may use (the general one for configurators): the
    // name typed never reaches the server otherwise.
    QString permitida;
    for (const QString& base : m_consultas->BasesDatosPermitidas(CodigoUsuarioActivo))
        if (base.compare(nombre, Qt::CaseInsensitive) == 0)
            permitida = base; // as the program spells it (SQLite's files tell case apart)
    if (permitida.isEmpty() || !m_consultas->ConectarBaseDatos(permitida)) {
        MensajeAviso(QStringLiteral("¡No tiene acceso a la base de datos indicada!"));
        return;
    }
    // The name is read back from m_consultas after the switch, and ConectarBaseDatos depends on
    // it. When the switch is refused, the window keeps the former name, rows and lists.
    NombreBaseDatos = m_consultas->NombreBaseDatos();
    ConectarBaseDatos();
}

// Brings the window in line with a database that m_consultas already uses: it drops the old rows,
// turns the result buttons off and reloads the tables and fields offered for insertion. The table
// names come from the configuration folder, under a different key for the general database;
// without a folder the list stays empty.
void TfGENECSQL::ConectarBaseDatos()
{
    if (NombreBaseDatos.isEmpty())
        return;
    Datos->Close();
    HabilitarResultado(false);
    const bool general = NombreBaseDatos.compare(TSesionDatos::NombreBaseDatosGeneral(), Qt::CaseInsensitive) == 0;
    const QString carpeta = ConfiguracionInicio().PathBaseDatosGeneral;
    lbTablas->clear();
    if (!carpeta.isEmpty())
        lbTablas->addItems(GetTablasFromArchivoCfg(
            carpeta, general ? QStringLiteral("IncluirSoloTablasBDGeneral") : QStringLiteral("ExcluirTablasBDGeneral")));
    if (lbTablas->count() > 0)
        lbTablas->setCurrentRow(0);
    // Choosing a row above already loads the fields through the signal, but with no tables there
    // is no row to choose, and the fields of the previous database would remain.
    CargaLBCampos();
}

// Also reached while the list of tables is being emptied, when there may be no current item; the
// fields are then just cleared.
void TfGENECSQL::CargaLBCampos()
{
    lbCampos->clear();
    if (QListWidgetItem* tabla = lbTablas->currentItem())
        lbCampos->addItems(m_consultas->CamposTabla(tabla->text()));
    if (lbCampos->count() > 0)
        lbCampos->setCurrentRow(0);
}

void TfGENECSQL::PosicionaPanelInserciones(QListWidget* Lista)
{
    // Centred in the window, but not beyond its top left corner. The panel is 560 wide: in a
    // window of 1000 it starts at 220, and in one of 400 the result would be -80, so 0 is used.
    PanelInserciones->move(qMax(0, (width() - PanelInserciones->width()) / 2),
                           qMax(0, (height() - PanelInserciones->height()) / 2));
    PanelInserciones->setVisible(true);
    // The panel shares its parent with the editor and the grid, so it has to be brought to the
    // front to be seen over them.
    PanelInserciones->raise();
    if (Lista)
        Lista->setFocus();
}

// Passes the whole text of the editor to the insertion routine of the list concerned and puts back
// what it returns. The position of the current table goes along with tables, fields and commands,
// -1 when there is none; commands also get the current field, or an empty text.
void TfGENECSQL::InsertarDesde(QListWidget* Lista)
{
    QListWidgetItem* elegido = Lista ? Lista->currentItem() : nullptr;
    if (!elegido)
        return;
    const int tabla = lbTablas->currentRow();
    const QString campo = lbCampos->currentItem() ? lbCampos->currentItem()->text() : QString();
    const QString texto = mmSentencia->toPlainText();
    QString nuevo;
    if (Lista == lbTablas)
        nuevo = InsercionesSQL::InsertarTabla(texto, elegido->text(), tabla);
    else if (Lista == lbCampos)
        nuevo = InsercionesSQL::InsertarCampo(texto, tabla, elegido->text());
    else if (Lista == lbOperadores)
        nuevo = InsercionesSQL::InsertarOperador(texto, elegido->text());
    else
        nuevo = InsercionesSQL::InsertarPalabra(texto, elegido->text(), tabla, campo);
    mmSentencia->setPlainText(nuevo);
    // Replacing the text sends the cursor to the start; moving it to the end lets the user go on
    // typing after the insertion.
    mmSentencia->moveCursor(QTextCursor::End);
}

// ---- Settings of the statement ----

void TfGENECSQL::ZoomRejilla()
{
    // The editor is hidden, not emptied, so running, sorting and saving still work on its text.
    PanelSentencia->setVisible(!pbGrid->isChecked());
}

void TfGENECSQL::ElegirFuente()
{
    if (!ElegirFuenteRejilla(Rejilla))
        return;
    const QColor c = Rejilla->palette().color(QPalette::Text);
    // The colour is packed with red in the low byte, then green, then blue. Red 255, green 128,
    // blue 0 gives 255 + 128 * 256 = 33023.
    const int color = c.red() | (c.green() << 8) | (c.blue() << 16);
    AsignarInstrucciones({QStringLiteral("Font=") + TextoFuenteGuardada(Rejilla->font(), color)});
}

// Joins the options into one text for the dialog and splits its answer at any run of line ends, so
// blank lines are dropped. Without a data module or a dialog attached to it, the answer is empty.
QStringList TfGENECSQL::Seleccionar(const QString& Parametros, const QStringList& Opciones)
{
    if (!ModuloDatos || !ModuloDatos->SeleccionOpciones)
        return {};
    return ModuloDatos->SeleccionOpciones(Parametros, Opciones.join(kCRLF))
        .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
}

// The settings were changed in memory only, so the user is offered to save at once. Saving also
// stores the editor's text as it stands, not the settings alone.
void TfGENECSQL::RecordarGuardar()
{
    MensajeInformacion(RecordatorioReinicio());
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("Para que los cambios realizados queden registrados debe guardar la "
                                           "Sentencia SQL actual. ¿Desea hacerlo a continuación?"),
                            QStringLiteral("NO"), respuesta) == QLatin1String("SI"))
        GuardarSentencia();
}

void TfGENECSQL::RestringirUsuarios()
{
    const QStringList actuales = Instruccion(QStringLiteral("UsuariosAutorizados")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString lista;
    // Keeps the first word of the line and removes the selection mark: "U01* Sales" adds "U01,".
    // The comma left at the end does no harm, because the list is split without its empty parts
    // when read.
    for (const QString& linea : Seleccionar(QStringLiteral("Titulo=Seleccion de Usuarios\r\nFormato=0,0,300,0\r\nModo=Multiple"),
                                            CandidatosUsuarios(actuales)))
        lista += linea.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('*')) + QLatin1Char(',');
    AsignarInstrucciones({QStringLiteral("UsuariosAutorizados=") + lista});
    RecordarGuardar();
}

void TfGENECSQL::PersonalizarMenu()
{
    const QStringList actuales =
        Instruccion(QStringLiteral("AplicacionesContenedoras")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString lista;
    // Here the whole line is kept, spaces included, and only the mark is removed. It is copied
    // first because linea is constant and remove changes the string.
    for (const QString& linea : Seleccionar(QStringLiteral("Titulo=Seleccion de Aplicaciones Contenedoras\r\nFormato=0,0,300,0\r\n"
                                                           "Modo=Multiple\r\nOpciones=Ordenada"),
                                            CandidatosAplicaciones(actuales)))
        lista += QString(linea).remove(QLatin1Char('*')) + QLatin1Char(',');
    AsignarInstrucciones({QStringLiteral("AplicacionesContenedoras=") + lista});
    RecordarGuardar();
}

// Gives the chosen statements the settings held in memory, saved or not, and leaves their SQL text
// alone. What they had is replaced as a whole, not merged as AsignarInstrucciones does.
void TfGENECSQL::CopiarConfiguracion()
{
    if (!ModuloDatos)
        return;
    const QStringList todas = ModuloDatos->GetFormatosPersonalizados(QString(), QString(), QStringLiteral("ConsultasSQL"))
                                  .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    const QStringList elegidas =
        Seleccionar(QStringLiteral("Titulo=Selección de Consultas SQL\r\nFormato=0,0,300,0\r\nModo=Multiple"), todas);
    if (elegidas.isEmpty() || !Confirmado(QStringLiteral("¿Está seguro de querer copiar la configuración a las consultas SQL indicadas?")))
        return;
    TEsperaDatos cursor;
    TXOQDatabase* db = SesionDatos()->Database;
    // The updates stand or fall together: at the first one that fails the loop is left without
    // confirming, so no part of the selection is left with the new settings.
    TTransaccion t(db);
    for (const QString& descripcion : elegidas)
        if (!db->Conexion()
                 .Execute(QStringLiteral("UPDATE FILTRO SET Instrucciones = ? WHERE NombreTabla = 'SQL' AND Descripcion = ?"),
                          {ListaInstrucciones.join(kCRLF), QString(descripcion).remove(QLatin1Char('*'))})
                 .ok) {
            t.Fallar();
            MensajeAviso(QStringLiteral("¡Imposible grabar el registro!"));
            return;
        }
    t.Confirmar();
    MensajeInformacion(RecordatorioReinicio());
}

void TfGENECSQL::CopiarAOtrasEmpresas()
{
    // The statements this user sees in the picker, no others. The copy reads its rows through
    // the table's filter texts, so the names go in as literals (their quotes doubled).
    const QString usuario = CodigoUsuarioActivo;
    const TSqlResult r = SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'SQL'"));
    QStringList nombres;
    for (const auto& fila : r.rows) {
        const QString descripcion = ValorATexto(fila.value(0));
        if (m_consultas->PuedeUsarConsulta(descripcion, usuario))
            nombres << EntreComillas(descripcion);
    }
    // An empty list would give "IN ()", which is not valid SQL.
    if (nombres.isEmpty())
        return;
    TXOQTable tabla;
    tabla.SetDatabaseName(QStringLiteral("Database"));
    tabla.SetTableName(QStringLiteral("FILTRO"));
    tabla.SetFiltroUsuario(QStringLiteral("NombreTabla = 'SQL' AND Descripcion IN (") + nombres.join(QStringLiteral(", ")) +
                           QLatin1Char(')'));
    tabla.SetFiltered(true);
    try {
        // The copy works on the rows of this table, so it is opened, with its filter on, before
        // being handed over. Errors in opening or copying end in the same message.
        tabla.Open();
        TfGENECOPI copia;
        copia.CopiarRegistrosAOtrasEmpresas(&tabla);
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
}

void TfGENECSQL::VerGrafico()
{
    if (!ModuloDatos || !Datos->Active())
        return;
    if (Datos->IsEmpty()) {
        MensajeInformacion(QStringLiteral("No es posible realizar una representación gráfica de los datos"));
        return;
    }
    QString valores = QStringLiteral("10");
    MensajePeticion(QStringLiteral("Introduzca el número de Valores a Representar"), valores);
    bool ok = false;
    // An empty answer or one such as "ten" is not a whole number and ends here; spaces around the
    // digits are accepted.
    const int n = valores.trimmed().toInt(&ok);
    if (!ok) {
        MensajeAviso(QStringLiteral("¡El valor de Valores a Representar es incorrecto! Repita por favor."));
        return;
    }
    const bool tarta = Confirmado(QStringLiteral("¿Desea que la representación sea en forma de tarta?"));
    TSqlResult filas;
    for (int c = 0; c < Datos->FieldCount(); ++c) {
        const TField* f = Datos->Fields(c);
        // The integer test comes first: an integer tested as merely numeric would be passed as
        // Double. Whatever is not a number goes as text.
        filas.columns.append({f->FieldName(), f->IsInteger() ? QMetaType::Int : f->IsNumeric() ? QMetaType::Double : QMetaType::QString});
    }
    // The rows are read by position, so the current row of the grid does not move while they are
    // copied.
    for (int r = 0; r < Datos->RecordCount(); ++r) {
        QVector<QVariant> fila;
        for (int c = 0; c < Datos->FieldCount(); ++c)
            fila << Datos->RowValue(r, c);
        filas.rows << fila;
    }
    QString parametros;
    // This call also fills parametros, so it has to come before the chart is shown with both
    // texts.
    const QString series = TMDConsultas::DescripcionGrafico(cbDescripcion->currentText(), filas, n, tarta, parametros);
    ModuloDatos->VisualizarGrafico(parametros, series);
}

// Asks for a statement and runs it. An answer that is not taken for a statement leaves the editor
// and the rows as they were.
void TfGENECSQL::PreguntarIA()
{
    QString respuesta;
    ConsultarIA(QString(), QStringLiteral("Origen:GetTransactSQL(FullAccess)"), respuesta);
    if (!TMDConsultas::EsSentenciaRespuesta(respuesta))
        return;
    mmSentencia->setPlainText(respuesta.trimmed());
    // Modification is turned off before the run, so the generated statement is executed without
    // it. Setting the button from code does not emit clicked, hence the direct call to
    // CambiarModificacion.
    pbEditar->setChecked(false);
    CambiarModificacion();
    EjecutarConsulta();
}

// Serves two objects: the grid, for the Enter key, and the insertion panel, for dragging.
// Returning true stops the event there; false lets it go on to the object.
bool TfGENECSQL::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == Rejilla && Evento->type() == QEvent::KeyPress) {
        // Enter in the grid moves on to the next column, as Tab does.
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        // While a cell is being edited, Enter is left to the grid so that the editing can end in
        // the usual way.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !Rejilla->EditandoCelda()) {
            Rejilla->IrASiguienteCelda();
            return true;
        }
        return TForm::eventFilter(Objeto, Evento);
    }
    if (Objeto != PanelInserciones)
        return TForm::eventFilter(Objeto, Evento);
    // The cast holds only for mouse events, so raton must not be used outside the three mouse
    // cases below.
    auto* raton = static_cast<QMouseEvent*>(Evento);
    switch (Evento->type()) {
    case QEvent::MouseButtonPress:
        EstaMoviendoPanelInserciones = raton->button() == Qt::LeftButton;
        // Positions are kept in screen coordinates because the panel moves under the pointer, and
        // coordinates relative to it would shift with each step.
        PosicionInicialMouse = raton->globalPosition().toPoint();
        PosicionInicialPanel = PanelInserciones->pos();
        return EstaMoviendoPanelInserciones;
    case QEvent::MouseMove:
        if (!EstaMoviendoPanelInserciones)
            return false;
        // The new place is worked out from the start of the drag, so no error adds up. Panel at
        // (100, 50), pressed at (500, 300), pointer now at (520, 290): the panel goes to (120,
        // 40).
        PanelInserciones->move(PosicionInicialPanel + raton->globalPosition().toPoint() - PosicionInicialMouse);
        return true;
    case QEvent::MouseButtonRelease:
        EstaMoviendoPanelInserciones = false;
        return false;
    default:
        return false;
    }
}

// Ctrl+Shift+C copies the current record to the module's buffer and Ctrl+Shift+V pastes it from
// there, provided a result is open. Qt brings a key here when the focused control has not accepted
// it. Once recognised, the combination goes no further, even if the operation fails; other keys
// pass to the base form.
void TfGENECSQL::keyPressEvent(QKeyEvent* event)
{
    const bool ctrlShift = (event->modifiers() & Qt::ControlModifier) && (event->modifiers() & Qt::ShiftModifier);
    if (ctrlShift && ModuloDatos && Datos->Active() && (event->key() == Qt::Key_C || event->key() == Qt::Key_V)) {
        try {
            if (event->key() == Qt::Key_C)
                ModuloDatos->CopiarRegistroAlBuffer(Datos);
            else
                ModuloDatos->PegarRegistroDelBuffer(Datos);
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
        }
        return;
    }
    TForm::keyPressEvent(event);
}
