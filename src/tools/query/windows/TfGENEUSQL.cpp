/*
 * Runs a stored SQL statement by its description and shows its rows in a grid, where they can be
 * exported, printed or, in modification mode, edited and saved. Loading checks the user's access
 * and the variable names; a statement with variables then shows prompt boxes and waits, while one
 * without runs at once. Both ways meet in EjecutarConsulta, which binds the values by position,
 * asks for confirmation of statements that are no query, and loads the grid. Edits stay pending in
 * the data set until they are saved. An empty statement text means there is nothing to run, and
 * refused statements are cleared to reach that state.
 */
#include "tools/query/windows/TfGENEUSQL.h"

#include "tools/query/ResultadoSQL.h"
#include "tools/query/windows/RejillaResultado.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/ui/DialogoMensajes.h"

#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Goes by the first word, ignoring leading blanks, line breaks and case: " select a" counts as a
// query and "UPDATE t" does not. The answer steers texts, layout and closing; whether data was
// changed is reported by Ejecutar.
bool EsConsulta(const QString& Sentencia)
{
    const QString texto = Sentencia.simplified().toUpper();
    return texto.startsWith(QLatin1String("SELECT")) || texto.startsWith(QLatin1String("WITH"));
}
} // namespace

TfGENEUSQL::TfGENEUSQL(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEUSQL"));
    // The rows and their grid first: the result's buttons work on them.
    Datos = new TResultadoSQL(this);
    Rejilla = CrearRejillaResultado(this, Datos);
    auto* layout = new QVBoxLayout(this);
    auto* barra = new TPanel(this);
    barra->SetName(QStringLiteral("PanelBotones"));
    barra->setFixedHeight(32);
    layout->addWidget(barra);
    pbEditar = ConmutadorBarra(barra, "pbEditar", QStringLiteral("Modificar"), QStringLiteral("Activar/Desactivar Modificación de Datos"));
    pbEjecutar = BotonBarra(barra, "pbEjecutar", QStringLiteral("Ejecutar"), QStringLiteral("Ejecutar la sentencia SQL (F9)"));
    pbGuardar_Cambios = BotonBarra(barra, "pbGuardar_Cambios", QStringLiteral("Guardar"),
                                      QStringLiteral("Guardar los cambios realizados en la consulta"));
    pbFont = BotonBarra(barra, "pbFont", QStringLiteral("Letra"), QStringLiteral("Cambio de Tipo de Letra (Pantalla e Impresora)"));
    // Imported rows wait, as edits do, for "Guardar los cambios realizados en la consulta".
    pbImportar = BotonBarra(barra, "pbImportar", QStringLiteral("Importar"),
                            QStringLiteral("Importar los datos desde un fichero de texto (ASCII)"));
    // Rows can be added only to an open, writable result, so the state is checked again at the
    // click and not just through the enabled button.
    connect(pbImportar, &QPushButton::clicked, this, [this] {
        if (Datos->Active() && !Datos->ReadOnly())
            ImportarResultadoTexto(Datos);
    });
    // The caption is fetched through a function because the window gets its final one later, in
    // EjecutarConsultaSQL.
    m_botones = CrearBotonesResultado(barra, "pbExcel_Exportar", Rejilla, Datos, [this] { return Caption(); });
    pbExportar = m_botones.Exportar;
    pbExcel_Exportar = m_botones.Excel;
    pbImprimir = m_botones.Imprimir;
    pbImprimir2_Apaisado = m_botones.Apaisado;
    pbSalir = BotonBarra(barra, "pbSalir", QStringLiteral("&Salir"), QString());
    // Has to follow the creation of the result buttons and pbImportar, since it touches all of
    // them.
    HabilitarResultado(false);
    pbGuardar_Cambios->setEnabled(false);

    PanelParametros = new TPanel(this);
    PanelParametros->SetName(QStringLiteral("PanelParametros"));
    PanelParametros->setVisible(false);
    layout->addWidget(PanelParametros);
    lbTitulo = new TLabel(PanelParametros);
    lbTitulo->SetCaption(QStringLiteral("Introduzca los valores para la consulta"));
    lbTitulo->setGeometry(8, 2, 400, 16);
    PanelInterior = new TPanel(PanelParametros);
    PanelInterior->SetName(QStringLiteral("PanelInterior"));
    pbAplicar = new TButton(PanelInterior, QStringLiteral("Aplicar"));
    pbAplicar->SetName(QStringLiteral("pbAplicar"));
    layout->addWidget(Rejilla, 1);
    CrearMenuResultado(this, Rejilla);
    // The memo opens for editing only while the grid itself is writable.
    Rejilla->OnEditButtonClick = [this](QObject*) { VerCampoMemo(Rejilla, !Rejilla->ReadOnly()); };
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetSimplePanel(true);
    layout->addWidget(StatusBar1);

    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(pbAplicar, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    connect(pbEjecutar, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    connect(pbEditar, &QToolButton::clicked, this, [this] { ActivarModificacion(); });
    connect(pbGuardar_Cambios, &QPushButton::clicked, this, [this] { GuardarCambios(); });
    connect(pbFont, &QPushButton::clicked, this, [this] { ElegirFuenteRejilla(Rejilla); });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    TSesionDatos* s = SesionDatos();
    m_consultas = std::make_unique<TMDConsultas>(ModuloDatos, s ? s->Database : nullptr,
                                                 s ? s->DatabaseGeneral : nullptr);
}

// The grid works on the rows, so it is deleted first. Both are children of the form, and leaving
// them to its cleanup would not express that order.
TfGENEUSQL::~TfGENEUSQL()
{
    delete Rejilla;
    delete Datos;
}

// Import needs a writable data set as well as a result, so SetReadOnly must be called before this
// for the button to come out right.
void TfGENEUSQL::HabilitarResultado(bool Exportar)
{
    m_botones.Habilitar(Exportar);
    pbImportar->setEnabled(Exportar && !Datos->ReadOnly());
}

void TfGENEUSQL::EjecutarConsultaSQL(const QString& Descripcion)
{
    SetCaption(Descripcion);
    TSesionDatos* s = SesionDatos();
    if (!ModuloDatos || !s || !s->Database)
        return;
    const QString clave = m_consultas->GetClaveConsultaSQL(Descripcion, ConfiguracionInicio().IdiomaInicio);
    if (!m_consultas->LeerConsulta(clave, SentenciaSQL, Instrucciones))
        return;
    // The same rule as the menu and the console, checked when it runs.
    if (!m_consultas->PuedeUsarConsulta(clave, CodigoUsuarioActivo)) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso a la consulta!"));
        // With the text cleared, a later click on the run button returns from EjecutarConsulta at
        // once, although the window stays open.
        SentenciaSQL.clear();
        return;
    }
    m_variables = m_consultas->Variables(SentenciaSQL);
    // Every variable names its box: a name that cannot is refused before anything is shown.
    QStringList reservados;
    // Boxes take the bare variable name as object name, without a prefix, so the names already
    // used in the form, such as pbEjecutar, are passed on as reserved. This must happen before the
    // boxes exist, or they would reserve their own names.
    for (const QObject* o : findChildren<QObject*>())
        if (!o->objectName().isEmpty())
            reservados << o->objectName();
    const QString error = TMDConsultas::ErrorNombresVariables(m_variables, reservados);
    if (!error.isEmpty()) {
        MensajeAviso(error);
        SentenciaSQL.clear();
        // Deferred to the event loop because closing frees the form while this method is still
        // running.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    EsConsultaInteractiva = !m_variables.isEmpty();
    if (EsConsultaInteractiva) {
        EjecutarConsultaInteractiva();
        return;
    }
    // A query stays open to show its rows, or after a case that returns an empty text. A reported
    // failure closes the window, and so does a process without variables, even when the user
    // declines it, as it has no grid to show.
    if (!EjecutarConsulta().isEmpty() || !EsConsulta(SentenciaSQL))
        QTimer::singleShot(0, this, [this] { close(); });
}

// Builds one label and box per occurrence, in the order of m_variables, since validation and
// binding both pair them by index. Nothing is run here; the apply or run button does that.
void TfGENEUSQL::EjecutarConsultaInteractiva()
{
    int visibles = 0;
    for (int q = 0; q < m_variables.size(); ++q) {
        const auto& v = m_variables[q];
        auto* etiqueta = new TLabel(PanelInterior);
        etiqueta->SetCaption(SepararPalabras(v.base.isEmpty() ? v.nombre : v.base));
        auto* edit = new TEdit(PanelInterior);
        edit->SetName(v.nombre);
        const QString defecto = v.defecto == QLatin1String("DiaActual")
                                    ? Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"))
                                    : v.defecto;
        edit->setText(defecto);
        lbParametros << etiqueta;
        edParametros << edit;
        // Repeats keep their place in the lists but stay hidden and take no cell in the layout;
        // their text comes from the base box on validation.
        if (!v.base.isEmpty()) {
            etiqueta->setVisible(false);
            edit->setVisible(false);
            edit->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        // Two columns, filled row by row: the fourth visible box (visibles = 3) gets left 249 and
        // top 1 + 24 + 4 = 29, with its edit at 353, 25.
        const int izquierda = visibles % 2 == 0 ? 1 : 249;
        const int arriba = 1 + 24 * (visibles / 2) + 4;
        etiqueta->setGeometry(izquierda, arriba, 100, 13);
        edit->setGeometry(izquierda + 104, arriba - 4, 140, 21);
        // Moved along with each visible box, so the button ends up to the right of the last one.
        pbAplicar->setGeometry(izquierda + 104 + 140 + 4, arriba - 4, 60, 21);
        ++visibles;
    }
    const auto panel = TMDConsultas::PanelPeticiones(visibles);
    PanelInterior->setGeometry(8, 24, panel.ancho, panel.alto);
    PanelParametros->setFixedHeight(panel.alto + 30);
    PanelParametros->setVisible(true);
    // A process returns no rows, so the grid is hidden and the font and modification buttons are
    // disabled.
    if (!EsConsulta(SentenciaSQL)) {
        lbTitulo->SetCaption(QStringLiteral("Introduzca los datos para realizar el proceso"));
        pbFont->setEnabled(false);
        pbEditar->setEnabled(false);
        Rejilla->setVisible(false);
    }
    // Before the window is shown Qt reports its children as not visible, so the second test lets
    // the first box through; once it is shown, hidden repeats are skipped.
    for (TEdit* e : edParametros)
        if (e->isVisible() || !isVisible()) {
            e->setFocus();
            break;
        }
}

// Copies the base box's text into each repeat before checking it, so EjecutarConsulta can read
// every box by index afterwards. The loop goes on after a wrong value, which lets the user see all
// the warnings in one pass.
bool TfGENEUSQL::ValidarParametros()
{
    bool bien = true;
    for (int i = 0; i < m_variables.size(); ++i) {
        const auto& v = m_variables[i];
        if (!v.base.isEmpty())
            if (auto* original = findChild<TEdit*>(v.base))
                edParametros[i]->setText(original->text());
        const QString error = TMDConsultas::ErrorValor(v.tipo, edParametros[i]->text(), lbParametros[i]->Caption());
        if (!error.isEmpty()) {
            MensajeAviso(error);
            bien = false;
        }
    }
    return bien;
}

// Switching off acts at once; switching on only informs, because EjecutarConsulta reads the button
// when it loads the rows. An open edit is ended before the data set turns read-only.
void TfGENEUSQL::ActivarModificacion()
{
    if (!pbEditar->isChecked()) {
        Datos->CheckBrowseMode();
        Rejilla->SetReadOnly(true);
        Datos->SetReadOnly(true);
        pbImportar->setEnabled(false);
        return;
    }
    MensajeInformacion(QStringLiteral("Para hacer efectiva la activación de la Modificación de Datos debe volver a "
                                      "ejecutar la consulta."));
}

bool TfGENEUSQL::GuardarCambios()
{
    try {
        // Ends the edit in progress so that its row is among the pending changes; a failure here
        // is shown and nothing is sent.
        Datos->CheckBrowseMode();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return false;
    }
    QString error;
    if (!m_consultas->GuardarCambios(SentenciaSQL, Datos->Columnas(), Datos->Pendientes(), error)) {
        MensajeAviso(error);
        return false;
    }
    // Pending changes are dropped only after a successful save, so a failed one can be tried again
    // with the same edits.
    Datos->OlvidarPendientes();
    return true;
}

// Only the first result sizes the window; later ones leave the user's width alone. Visible columns
// totalling 500 in a window of 900 ask for 540, which is raised to the minimum of 640, and being
// still narrower they are then stretched. Columns totalling 1000 leave it at 900.
void TfGENEUSQL::AjustarVentana(bool Primera)
{
    int columnas = 0;
    for (int c = 0; c < Rejilla->Columns.Count(); ++c)
        if (Rejilla->Columns[c]->Visible)
            columnas += Rejilla->Columns[c]->Width;
    if (Primera) {
        int ancho = columnas < width() ? columnas + 40 : width();
        ancho = qMax(ancho, 640);
        if (EsConsultaInteractiva)
            ancho = qMax(ancho, PanelInterior->width() + 40);
        resize(ancho, height());
    }
    // Narrower than the window, the columns are stretched to fill the grid.
    if (columnas < width() && ModuloDatos)
        ModuloDatos->RedimensionarDBGrid(Rejilla);
    if (isMinimized())
        showNormal();
}

// The returned text is not empty only when the statement could not be executed and no other
// message was given. Rejected values, a declined confirmation and a message from Ejecutar all
// return empty, having been dealt with here.
QString TfGENEUSQL::EjecutarConsulta()
{
    // Result buttons go off first and come back on only at the end of a successful query, so every
    // early return leaves them disabled.
    HabilitarResultado(false);
    pbGuardar_Cambios->setEnabled(false);
    if (SentenciaSQL.isEmpty())
        return {};
    if (EsConsultaInteractiva && !ValidarParametros())
        return {};
    QVariantList valores;
    // One value per occurrence, in statement order: a variable used twice contributes two values,
    // the second taken from its hidden box.
    for (int i = 0; i < m_variables.size(); ++i)
        valores << TMDConsultas::ValorTipado(m_variables[i].tipo, edParametros[i]->text());
    const bool consulta = EsConsulta(SentenciaSQL);
    const QString estado = consulta ? QStringLiteral("Ejecutando la consulta...") : QStringLiteral("Procesando datos...");
    TEsperaDatos cursor;
    if (EsConsultaInteractiva)
        MensajeStatusBar(StatusBar1, estado);
    else if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Consulta SQL"), estado);
    // Undoes whichever progress display was started above, so both must choose by the same
    // EsConsultaInteractiva test.
    auto terminar = [this] {
        if (EsConsultaInteractiva)
            MensajeStatusBar(StatusBar1, QString());
        else if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    };
    // A statement that is no query is a process: it runs only once the user confirms it.
    auto e = m_consultas->Ejecutar(SentenciaSQL, valores, true, &TMDConsultas::ConfirmarModificacion);
    // Ends the progress display before the messages below appear. For a query it stays on until
    // the rows are loaded.
    if (!e.ejecutada || e.cambio)
        terminar();
    if (!e.mensaje.isEmpty()) {
        MensajeAviso(e.mensaje);
        return {};
    }
    if (e.rechazada)
        return {};
    if (!e.ejecutada) {
        MensajeAviso(e.lectura.resultado.error);
        return QStringLiteral("Error: No ha sido posible realizar la consulta SQL");
    }
    // The flag is kept in a local and cleared only once a statement has run, so a failed attempt
    // does not use up the first sizing of the window.
    const bool primera = EsPrimeraConsulta;
    EsPrimeraConsulta = false;
    if (e.cambio) {
        Datos->Close();
        MensajeInformacion(QStringLiteral("El proceso ha finalizado correctamente"));
        // Deferred, as the close frees the form. A process without variables is closed by
        // EjecutarConsultaSQL instead.
        if (EsConsultaInteractiva)
            QTimer::singleShot(0, this, [this] { close(); });
        return {};
    }
    const bool modificacion = pbEditar->isChecked();
    // The rows are moved into the data set, so e.lectura.resultado must not be read after this.
    Datos->Cargar(std::move(e.lectura.resultado));
    terminar();
    // Modification mode takes effect here, for data set and grid together, and before
    // HabilitarResultado reads it to decide on import.
    Datos->SetReadOnly(!modificacion);
    Rejilla->SetReadOnly(!modificacion);
    // Sets up the columns from the instructions, one per line, before AjustarVentana adds up their
    // widths.
    ConfigurarRejillaResultado(Rejilla, Instrucciones.split(QStringLiteral("\r\n")));
    Datos->First();
    AjustarVentana(primera);
    HabilitarResultado(true);
    pbGuardar_Cambios->setEnabled(modificacion);
    return {};
}
