/*
 * Lets the user search one table by words, by column values or by a single column, and returns the
 * chosen row or rows as text. EjecutarBusquedaGeneral prepares the table, its columns and the
 * stored settings, then runs the dialog modally; pbBuscarClick builds the statement, runs it in
 * Query1 and copies the rows to ClientDataSet1, which feeds the grid. The kind of search lives in
 * the prefix of the search text, and the button, label and cell colours are worked out from it.
 * HayResultado guards whatever needs loaded rows, and hiding the dialog saves the settings.
 */
#include "core/dialogs/TfGENEBUSG.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/CopiaBusqueda.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/DialogosListas.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/SentenciaBusqueda.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlTextFolding.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace ConfiguracionBusqueda;

namespace
{
const QColor kFucsia(Qt::magenta);
const QColor kRojo(Qt::red);

// Draws each cell in the colour the form gives it (why the row matched).
class TDelegadoBusqueda : public QStyledItemDelegate
{
public:
    // The grid is the parent and deletes the delegate; the grid is itself a child of the form, so
    // m_form stays valid while cells are painted.
    TDelegadoBusqueda(TfGENEBUSG* form) : QStyledItemDelegate(form->DBGrid1), m_form(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model first; run later, it would overwrite the
        // text, alignment and colour set here.
        QStyledItemDelegate::initStyleOption(option, index);
        const TfGENEBUSG::TCelda celda = m_form->PresentacionCelda(index.row(), index.column());
        option->text = celda.Texto;
        option->displayAlignment = celda.Alineacion;
        if (celda.Color.isValid())
            option->palette.setColor(QPalette::Text, celda.Color);
    }

private:
    TfGENEBUSG* m_form;
};

} // namespace

TfGENEBUSG::TfGENEBUSG(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEBUSG"));
    SetCaption(QStringLiteral("Búsqueda General"));
    setWindowFlag(Qt::Dialog);
    BarraHerramientas = new QWidget(this);
    pbConfigurar = NuevoBoton(BarraHerramientas, QStringLiteral("pbConfigurar"),
                         QStringLiteral("Configurar"), QStringLiteral("Configurar la búsqueda"));
    pbImprimir = NuevoBoton(BarraHerramientas, QStringLiteral("pbImprimir"), QStringLiteral("Imprimir"),
                       QStringLiteral("Listado Programable del resultado de la búsqueda"));
    pbLimpiar = NuevoBoton(BarraHerramientas, QStringLiteral("pbLimpiar"), QStringLiteral("Limpiar"),
                      QStringLiteral("Limpiar el Texto a Buscar y los Filtros por Campos"));
    pbAyuda_BusquedaGeneral = NuevoBoton(BarraHerramientas, QStringLiteral("pbAyuda_BusquedaGeneral"),
                                    QStringLiteral("Ayuda"),
                                    QStringLiteral("Ver el vídeo de ayuda (Búsqueda General)"));
    auto* herramientas = new QHBoxLayout(BarraHerramientas);
    herramientas->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {pbConfigurar, pbImprimir, pbLimpiar})
        herramientas->addWidget(w);
    herramientas->addStretch();
    herramientas->addWidget(pbAyuda_BusquedaGeneral);

    BarraBusqueda = new QWidget(this);
    auto* etiqueta = new TLabel(BarraBusqueda);
    etiqueta->SetCaption(QStringLiteral("Texto a buscar"));
    TextoABuscar = new TEdit(BarraBusqueda);
    TextoABuscar->SetName(QStringLiteral("TextoABuscar"));
    TextoABuscar->setToolTip(QStringLiteral("Introduzca las palabras que desee separadas por coma"));
    pb_ConmutarBusqueda =
        NuevoBoton(BarraBusqueda, QStringLiteral("pb_ConmutarBusqueda"), QStringLiteral("C"),
              QStringLiteral("Conmutar entre búsqueda Directa/Comprehensiva/Restrictiva/Limitada"));
    lbTipoBusqueda = new TLabel(BarraBusqueda);
    lbTipoBusqueda->SetName(QStringLiteral("lbTipoBusqueda"));
    lbTipoBusqueda->SetCaption(QStringLiteral("Búsqueda Comprehensiva"));
    pbBuscar = NuevoBoton(BarraBusqueda, QStringLiteral("pbBuscar"), QStringLiteral("Buscar"),
                     QStringLiteral("Hacer efectiva la búsqueda"));
    pbFiltrar = NuevoBoton(BarraBusqueda, QStringLiteral("pbFiltrar"), QStringLiteral("Filtrar"),
                      QStringLiteral("Filtrado por campos"));
    auto* busqueda = new QHBoxLayout(BarraBusqueda);
    busqueda->setContentsMargins(0, 0, 0, 0);
    busqueda->addWidget(etiqueta);
    busqueda->addWidget(TextoABuscar, 1);
    for (QWidget* w : {static_cast<QWidget*>(pb_ConmutarBusqueda), static_cast<QWidget*>(lbTipoBusqueda),
                       static_cast<QWidget*>(pbBuscar), static_cast<QWidget*>(pbFiltrar)})
        busqueda->addWidget(w);

    Query1 = new TXOQQuery(this);
    Query1->SetName(QStringLiteral("Query1"));
    ClientDataSet1 = new TCopiaBusqueda(this);
    ClientDataSet1->SetName(QStringLiteral("ClientDataSet1"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetName(QStringLiteral("DataSource1"));
    DataSource1->SetDataSet(ClientDataSet1);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->setItemDelegate(new TDelegadoBusqueda(this));
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c->FieldName); };
    // Only noted here; hideEvent asks whether to keep the new order.
    DBGrid1->OnColumnMoved = [this](QObject*, int, int) { DBGrid1Modificado = true; };
    DBGrid1->OnDblClick = [this](QObject*) {
        if (HayResultado)
            ModalResult = mrOk;
    };

    pbAceptar = NuevoBoton(this, QStringLiteral("pbAceptar"), QStringLiteral("&Seleccionar"), {});
    pbCancelar = NuevoBoton(this, QStringLiteral("pbCancelar"), QStringLiteral("C&ancelar"), {});
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbAceptar);
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(BarraHerramientas);
    principal->addWidget(BarraBusqueda);
    principal->addWidget(DBGrid1, 1);
    principal->addLayout(botones);

    pbBuscar->OnClick = [this](QObject*) { pbBuscarClick(); };
    pbFiltrar->OnClick = [this](QObject*) { pbFiltrarClick(); };
    pbConfigurar->OnClick = [this](QObject*) { pbConfigurarClick(); };
    pbLimpiar->OnClick = [this](QObject*) { pbLimpiarClick(); };
    pbImprimir->OnClick = [this](QObject*) { pbImprimirClick(); };
    pbAyuda_BusquedaGeneral->OnClick = [this](QObject*) { MostrarVideoAyuda(pbAyuda_BusquedaGeneral); };
    pb_ConmutarBusqueda->OnClick = [this](QObject*) { pb_ConmutarBusquedaClick(); };
    pbAceptar->OnClick = [this](QObject*) { pbAceptarClick(); };
    connect(TextoABuscar, &QLineEdit::returnPressed, this, [this] { pbBuscarClick(); });
    TextoABuscar->OnDblClick = [this](QObject*) { pbBuscarClick(); };
    // The kind follows what the user types.
    connect(TextoABuscar, &QLineEdit::textEdited, this, [this](const QString&) { SincronizarTipo(); });
    // F2 starts a limited search; Enter in the grid chooses its row.
    KeyPreview = true;
    // Enter is taken only while the grid has the focus and holds a result. In the search box it
    // goes on to returnPressed, which starts the search.
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F2) {
            key = 0;
            BusquedaLimitadaF2();
        } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && DBGrid1->hasFocus() &&
                   HayResultado) {
            key = 0;
            ModalResult = mrOk;
        }
    };
    // Memo columns open the text viewer on the chosen cell.
    DBGrid1->OnEditButtonClick = [this](QObject*) {
        const TField* f = DBGrid1->SelectedField();
        if (f && HayResultado)
            TfGENEVMEM::Instancia()->VisualizarCampoTexto(
                ClientDataSet1, QStringLiteral("Búsqueda General; Campo ") + f->FieldName(),
                f->FieldName());
    };
    resize(ScaleValue(760), ScaleValue(480));
    DoCreate();
}

// Reads the kind from the start of the text: * is direct, & restrictive, kBuscarEn limited, and
// the rest comprehensive. The button caption doubles as the stored state, so the labels change
// only when the letter does. Unlike ConmutarATipoBusqueda, it touches neither the text nor the
// remembered mode, which is why it can run at each keystroke.
void TfGENEBUSG::SincronizarTipo()
{
    const QString t = TextoABuscar->Text();
    {
        const QString actual = pb_ConmutarBusqueda->text();
        const QString tipo = t.startsWith(QLatin1Char('*'))   ? QStringLiteral("D")
                             : t.startsWith(QLatin1Char('&')) ? QStringLiteral("R")
                             : t.startsWith(kBuscarEn)        ? QStringLiteral("L")
                                                              : QStringLiteral("C");
        if (tipo == actual)
            return;
        pb_ConmutarBusqueda->SetCaption(tipo);
        lbTipoBusqueda->SetCaption(tipo == QLatin1String("D")   ? QStringLiteral("Búsqueda Directa")
                                   : tipo == QLatin1String("R") ? QStringLiteral("Búsqueda Restrictiva")
                                   : tipo == QLatin1String("L") ? QStringLiteral("Búsqueda Limitada")
                                                                : QStringLiteral("Búsqueda Comprehensiva"));
    }
}

void TfGENEBUSG::BusquedaLimitadaF2()
{
    QString columna;
    // The first F2 goes straight to the column of the Clave2 index and leaves columna empty, since
    // ConmutarATipoBusqueda looks that column up itself. If the text is already a limited search,
    // or there is no such column, the user picks one from the list; so a second F2 is the way to
    // change column.
    const QString segundo =
        ModuloDatos ? ModuloDatos->NombreCamposIndice(NombreTabla, QStringLiteral("Clave2")) : QString();
    if (TextoABuscar->Text().startsWith(kBuscarEn) || segundo.isEmpty()) {
        QStringList columnas;
        for (const QString& l : FiltroCamposInicial)
            columnas << NombreLinea(l);
        columna = SeleccionOpciones(
            QStringLiteral("Titulo=Seleccione el campo para el filtro\r\nFormato=0,0,300,0"),
            columnas.join(QStringLiteral("\r\n")));
        if (columna.isEmpty() || columna == QLatin1String("Cancelar"))
            return;
    }
    TextoABuscar->clear();
    // A limited search starts without the values typed earlier in the field filter.
    FiltroCampos = FiltroCamposInicial;
    ConmutarATipoBusqueda(QStringLiteral("L>>") + columna);
}

TfGENEBUSG::~TfGENEBUSG() = default;

bool TfGENEBUSG::EsGeneral() const
{
    return EsTablaBaseDatosGeneral(NombreTabla);
}

QString TfGENEBUSG::EjecutarBusquedaGeneral(const QString& Tabla, const QString& Filtro,
                                            const QString& OpcionesBusqueda)
{
    ModalResult = mrNone;
    // Keeps what follows the last dot: "dbo.Clientes" gives "Clientes".
    NombreTabla = Tabla.section(QLatin1Char('.'), -1).trimmed();
    Opciones = OpcionesBusqueda;
    FiltroRestrictivo = Filtro;
    // The same form serves many searches, so the rows and the flag of the previous one must go
    // before the new table is set up; otherwise the grid handlers would accept a row of another
    // table.
    HayResultado = false;
    ClientDataSet1->Close();
    Query1->Close();
    // An empty name is set for tables outside the general database, which also undoes the name
    // left by an earlier search.
    Query1->SetDatabaseName(EsGeneral() ? QStringLiteral("DatabaseGeneral") : QString());
    TipoObjeto = ModuloDatos ? ModuloDatos->TipoObjetoSQLServer(
                                   NombreTabla, EsGeneral() ? QStringLiteral("DatabaseGeneral")
                                                            : QStringLiteral("Database"))
                             : QStringLiteral("Table");
    const bool simplificada = Opciones.contains(QLatin1String("Simplificada"));
    BarraHerramientas->setVisible(!simplificada);
    BarraBusqueda->setVisible(!simplificada);
    const bool multiple = Opciones.contains(QLatin1String("Multiseleccion"));
    DBGrid1->SetOptions(multiple ? (DBGrid1->Options() | dgRowSelect | dgMultiSelect)
                                 : (DBGrid1->Options() & ~(dgRowSelect | dgMultiSelect)));
    // The added commas close the last option as well: "Titulo=Clientes" becomes
    // ",Titulo=Clientes," and the title is found between "Titulo=" and the next comma. For the
    // same reason a title or search text given in the options cannot contain a comma.
    const QString marco = QLatin1Char(',') + Opciones + QLatin1Char(',');
    SetCaption(marco.contains(QLatin1String("Titulo="))
                   ? ExtraerEntre(marco, QStringLiteral("Titulo="), QStringLiteral(","))
                   : QStringLiteral("Búsqueda General en la tabla ") + NombreTabla);
    ListaCampos.clear();
    FiltroCamposInicial.clear();
    const QString campos =
        ModuloDatos ? ModuloDatos->NombreCamposTabla(NombreTabla, QStringLiteral("CfgExtendida"))
                    : QString();
    // Each entry starts with the column name and its type, separated by commas. "Nombre,ftString"
    // adds "Nombre=" to FiltroCamposInicial, the template of empty filters, and the whole entry to
    // ListaCampos. Columns the current user may not see enter only the template.
    for (const QString& linea : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString nombre = linea.section(QLatin1Char(','), 0, 0);
        FiltroCamposInicial << nombre + QLatin1Char('=');
        if (!TModuloDatos::EsCampoNoVisibleUsuarioActual(nombre))
            ListaCampos << linea;
    }
    CamposIndice = ModuloDatos ? ModuloDatos->NombreCamposIndice(NombreTabla, QString())
                                     .split(QLatin1Char(';'), Qt::SkipEmptyParts)
                               : QStringList();
    TextoABuscar->clear();
    if (marco.contains(QLatin1String(",DatoABuscar=")) || marco.contains(QLatin1String("DatoABuscar=")))
        TextoABuscar->SetText(ExtraerEntre(marco, QStringLiteral("DatoABuscar="), QStringLiteral(",")));
    // Setting the text from code does not emit textEdited, so the kind has to be brought up to
    // date by hand.
    SincronizarTipo();
    FiltroCampos = FiltroCamposInicial;
    // Needs NombreTabla and TipoObjeto already set, because the key of the settings is made from
    // both.
    CargarConfiguracion();
    DBGrid1Modificado = false;
    // The search itself happens inside ShowModal, from showEvent or the buttons. Resultado then
    // reads the grid and ClientDataSet1 after the dialog has closed, so hiding it must not close
    // the rows.
    if (ShowModal() != mrOk)
        return {};
    return Resultado();
}

void TfGENEBUSG::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    // With "Auto" the mode is the last one used, which ConmutarATipoBusqueda keeps in
    // Configuracion.Modalidad; other values are fixed modes.
    const QString modalidad = Configuracion.Valor(kModalidad) == QLatin1String("Auto")
                                  ? Configuracion.Modalidad
                                  : Configuracion.Valor(kModalidad);
    // The caller's text (DatoABuscar) keeps its own kind.
    if (TextoABuscar->Text().isEmpty())
        AplicarModalidad(modalidad);
    if (!FiltroRestrictivo.isEmpty() || Configuracion.Valor(kMostrarSiempre) == QLatin1String("SI")) {
        pbBuscarClick();
        // Presentar leaves the focus in the grid, so it is decided again here: with up to 10 rows
        // the user can choose at once with Enter, and with 11 or more, or with no rows loaded, the
        // cursor goes to the text to narrow the search.
        if (ClientDataSet1->Active() && ClientDataSet1->RecordCount() <= 10)
            DBGrid1->setFocus();
        else
            TextoABuscar->setFocus();
        return;
    }
    // Queued so that the modal filter editor opens once this event has finished, not in the middle
    // of showing the dialog. The call goes by name, so pbFiltrarClick must remain invokable and
    // keep that name.
    if (modalidad == QLatin1String("Filtrado"))
        QMetaObject::invokeMethod(this, "pbFiltrarClick", Qt::QueuedConnection);
    TextoABuscar->setFocus();
    TextoABuscar->setCursorPosition(TextoABuscar->Text().size());
}

void TfGENEBUSG::AplicarModalidad(const QString& Modalidad)
{
    // "Filtrado", "Comprehensiva" and an empty mode all reach the last branch and give a
    // comprehensive search.
    if (Modalidad == QLatin1String("Directa"))
        ConmutarATipoBusqueda(QStringLiteral("D"));
    else if (Modalidad == QLatin1String("Restrictiva"))
        ConmutarATipoBusqueda(QStringLiteral("R"));
    else if (Modalidad == QLatin1String("Limitada"))
        ConmutarATipoBusqueda(QStringLiteral("L>>") + Configuracion.Limitada);
    else
        ConmutarATipoBusqueda(QStringLiteral("C"));
}

void TfGENEBUSG::hideEvent(QHideEvent* event)
{
    // Brings back the bars that the "Simplificada" option hides.
    BarraHerramientas->setVisible(true);
    BarraBusqueda->setVisible(true);
    // A layout already marked "Personalizado" needs no question, since the user has agreed to keep
    // it before.
    if (Configuracion.Valor(kFormatoRejilla) != QLatin1String("Personalizado") && DBGrid1Modificado) {
        QString respuesta;
        MensajeConfirmacion(
            QStringLiteral("Ha cambiado el orden de las columnas de la rejilla. ¿Desea que las "
                           "búsquedas en la tabla actual mantengan estos cambios?"),
            QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("SI")) {
            Configuracion.SetValor(kFormatoRejilla, QStringLiteral("Personalizado"));
            MensajeInformacion(QStringLiteral("Si desea volver al formato original, cambie el "
                                              "Formato de Rejilla al modo Auto en la configuración "
                                              "de la búsqueda"));
        }
        DBGrid1Modificado = false;
    }
    // Runs after the question so that a "SI" is saved along with the rest.
    GuardarConfiguracionBusqueda();
    TForm::hideEvent(event);
}

// Rewrites the text so that its prefix matches Tipo, and sets the button, the label and, in
// "Auto", the remembered mode. Tipo is "C", "D", "R" or "L"; the last may carry its column, as in
// "L>>Nombre".
void TfGENEBUSG::ConmutarATipoBusqueda(const QString& Tipo)
{
    QString texto = TextoABuscar->Text();
    // Drops the old mark before a new one is added: going to "D", "&casa" becomes "*casa" and not
    // "*&casa".
    if (texto.startsWith(QLatin1Char('*')) || texto.startsWith(QLatin1Char('&')))
        texto.remove(0, 1);
    pb_ConmutarBusqueda->SetCaption(Tipo.left(1));
    QString etiqueta = QStringLiteral("Búsqueda Comprehensiva");
    if (Tipo == QLatin1String("D") || Tipo == QLatin1String("R")) {
        const QString marca = Tipo == QLatin1String("D") ? QStringLiteral("*") : QStringLiteral("&");
        // The text of a limited search names a column and means nothing to the other kinds, so
        // only the mark remains.
        texto = texto.startsWith(kBuscarEn) ? marca : marca + texto;
        etiqueta = Tipo == QLatin1String("D") ? QStringLiteral("Búsqueda Directa")
                                              : QStringLiteral("Búsqueda Restrictiva");
    } else if (Tipo.startsWith(QLatin1Char('L'))) {
        // "L>>Nombre" gives "Nombre". A plain "L", or "L>>" with nothing behind it, gives an empty
        // string and the column of the Clave2 index is taken instead.
        Configuracion.Limitada = Tipo.section(QStringLiteral(">>"), 1);
        if (Configuracion.Limitada.isEmpty() && ModuloDatos)
            Configuracion.Limitada = ModuloDatos->NombreCamposIndice(NombreTabla, QStringLiteral("Clave2"));
        // Without a column there can be no limited search: the button goes back to "C" and the
        // label keeps its comprehensive text.
        if (!Configuracion.Limitada.isEmpty()) {
            texto = kBuscarEn + Configuracion.Limitada + QStringLiteral(">> ");
            etiqueta = QStringLiteral("Búsqueda Limitada");
        } else {
            pb_ConmutarBusqueda->SetCaption(QStringLiteral("C"));
        }
    }
    lbTipoBusqueda->SetCaption(etiqueta);
    // The second word of the label is stored as the mode: "Búsqueda Directa" gives "Directa".
    // AplicarModalidad compares these same words, so changing the wording of a label here would
    // break the return to the last mode.
    if (Configuracion.Valor(kModalidad) == QLatin1String("Auto"))
        Configuracion.Modalidad = etiqueta.section(QLatin1Char(' '), 1, 1);
    TextoABuscar->SetText(texto);
    TextoABuscar->setCursorPosition(texto.size());
}

void TfGENEBUSG::pb_ConmutarBusquedaClick()
{
    const QString c = pb_ConmutarBusqueda->text();
    // The button goes round in the order C, R, L, D and back to C.
    ConmutarATipoBusqueda(c == QLatin1String("D")   ? QStringLiteral("C")
                          : c == QLatin1String("C") ? QStringLiteral("R")
                          : c == QLatin1String("R") ? QStringLiteral("L")
                                                    : QStringLiteral("D"));
}

void TfGENEBUSG::pbLimpiarClick()
{
    FiltroCampos = FiltroCamposInicial;
    // Cleared before the switch because changing to "C" removes only the * and & marks and would
    // leave the prefix of a limited search in place.
    TextoABuscar->clear();
    ConmutarATipoBusqueda(QStringLiteral("C"));
}

void TfGENEBUSG::pbBuscarClick()
{
    TPeticionBusqueda p;
    p.NombreTabla = NombreTabla;
    p.Campos = TCampoBusqueda::DeLineas(ListaCampos);
    // All the column names go in, including those hidden from the user, whereas p.Campos holds
    // just the visible ones.
    for (const QString& l : FiltroCamposInicial)
        p.TodosLosCampos << NombreLinea(l);
    p.TextoABuscar = TextoABuscar->Text();
    p.FiltroCampos = FiltroCampos;
    p.FiltroRestrictivo = FiltroRestrictivo;
    p.CamposVisibles = CamposVisibles;
    p.CamposIndice = CamposIndice;
    p.NumeroMaximo = Configuracion.Valor(kNumeroMaximo);
    const TSentenciaBusqueda s = ConstruirBusquedaGeneral(p);
    // Leaving before the grid is touched keeps the previous result on screen.
    if (!s.Valida) {
        for (const QString& m : s.Mensajes)
            MensajeAviso(m);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid is detached while its rows are replaced, so it does not follow the closing and
    // loading; Presentar attaches it again, also when the search fails.
    DBGrid1->SetDataSource(nullptr);
    ClientDataSet1->Close();
    HayResultado = false;
    Query1->SQL().SetText(s.Sql);
    // The first search of a table makes the index that lets the next ones read the words from
    // it (PostgreSQL); the statement is the same with or without it.
    if (TSqlConnection* conexion = Query1->Connection(); conexion && !s.ExpresionPlegada.isEmpty())
        EnsureFoldedSearchIndex(*conexion, NombreTabla, s.ExpresionPlegada);
    // The parameters of the statement are numbered from 1: s.Parametros[0] goes to B1,
    // s.Parametros[1] to B2.
    for (int i = 0; i < s.Parametros.size(); ++i)
        Query1->Parameters().ParamByName(QStringLiteral("B") + QString::number(i + 1)).Value =
            s.Parametros[i];
    bool ok = false;
    // A setting that is empty or not a number is passed on as TimeOut=0.
    const int segundos = Configuracion.Valor(kTiempoEspera).toInt(&ok);
    const QString modo = QStringLiteral("Open,TimeOut=") + QString::number(ok ? segundos : 0);
    if (ModuloDatos && ModuloDatos->EjecutarQuery(Query1, modo)) {
        try {
            // HayResultado is set only once the copy is complete; if loading throws, it stays
            // false and the grid handlers do nothing.
            ClientDataSet1->CargarDe(Query1);
            HayResultado = true;
        } catch (const std::exception& e) {
            MensajeAviso(QStringLiteral("¡Error! Motivo: ") + QString::fromUtf8(e.what()));
        }
    } else {
        MensajeAviso(QStringLiteral("No ha sido posible realizar la búsqueda"));
    }
    // The rows are already in ClientDataSet1, so the query need not stay open while the user looks
    // at them.
    Query1->Close();
    Presentar();
    // A direct search carries its column values in the text, so the values of the field filter are
    // dropped and do not come back in the next search.
    if (TextoABuscar->Text().startsWith(QLatin1Char('*')))
        FiltroCampos = FiltroCamposInicial;
    QApplication::restoreOverrideCursor();
}

void TfGENEBUSG::Presentar()
{
    DBGrid1->SetDataSource(DataSource1);
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* c = DBGrid1->Columns[i];
        // These columns are hidden, not removed, so they still count as places in the loops over
        // Columns.
        if (TModuloDatos::EsCampoNoVisibleUsuarioActual(c->FieldName))
            c->Visible = false;
        c->Title.Caption = AbreviarTexto(c->FieldName, 1);
        const TField* f = c->Field();
        if (f && f->DataType() == ftMemo)
            c->Width = ScaleValue(250);
    }
    // The stored layout: each named column to its place and width.
    for (int i = 0; i < Configuracion.Columnas.size(); ++i) {
        // An entry is a name and a width, as ColumnasRejilla writes them: "Ciudad 90" is the
        // column Ciudad, 90 wide. Names no longer in the grid match nothing and are passed over.
        const QString campo = Configuracion.Columnas[i].section(QLatin1Char(' '), 0, 0);
        for (int j = 0; j < DBGrid1->Columns.Count(); ++j) {
            if (DBGrid1->Columns[j]->FieldName.compare(campo, Qt::CaseInsensitive) != 0)
                continue;
            DBGrid1->Columns[j]->Width = Configuracion.Columnas[i].section(QLatin1Char(' '), 1).toInt();
            // Entry i belongs at place i. If "Ciudad 90" is entry 0 and the column stands at place
            // 3, it moves from 3 to 0. The loop must end after the move, since the indexes of the
            // columns have changed.
            if (j != i && i < DBGrid1->Columns.Count())
                DBGrid1->Columns.Move(j, i);
            break;
        }
    }
    DBGrid1->LayoutChanged();
    // The second argument asks for descending order, so this sorts ascending by the first column.
    // A result with a single column keeps the order in which it was loaded.
    if (HayResultado && ClientDataSet1->FieldCount() > 1)
        ClientDataSet1->Ordenar(ClientDataSet1->Fields(0)->FieldName(), false);
    // With several rows to choose, the current one starts chosen.
    if (HayResultado && !ClientDataSet1->IsEmpty() && Opciones.contains(QLatin1String("Multiseleccion")))
        DBGrid1->selectRow(0);
    DBGrid1->setFocus();
}

void TfGENEBUSG::DBGrid1TitleClick(const QString& Campo)
{
    // Sorting is offered only for a table with known index columns, and not on memo columns.
    if (!HayResultado || CamposIndice.isEmpty())
        return;
    const TField* f = ClientDataSet1->FindField(Campo);
    if (!f || f->DataType() == ftMemo)
        return;
    // After each search the rows come ascending by the first column: the first click sorts
    // descending, the next ones alternate whatever column is clicked.
    ClientDataSet1->Ordenar(Campo, !ClientDataSet1->OrdenDescendente());
}

// Tells the user why a row was found: fuchsia for a column searched by its own value, red for a
// cell that contains a searched word. An invalid colour means the cell keeps its normal one. The
// text box is read at each painting, so the colours follow what it holds now and not what it held
// when the search ran.
QColor TfGENEBUSG::ColorCelda(const QString& Campo, const QString& Texto) const
{
    const QString texto = TextoABuscar->Text();
    // In a limited search only the column named between kBuscarEn and ">>" is coloured, whatever
    // its cells contain.
    if (texto.startsWith(kBuscarEn)) {
        return ExtraerEntre(texto, kBuscarEn, QStringLiteral(">>")).trimmed().compare(Campo, Qt::CaseInsensitive) == 0
                   ? kFucsia
                   : QColor();
    }
    if (texto.startsWith(QLatin1Char('*'))) {
        QStringList iniciales;
        for (const QString& l : FiltroCamposInicial)
            iniciales << l;
        // Shares the values of the text out among the columns again; those that receive one are
        // coloured.
        const QStringList directos = AsignarValoresBusquedaDirecta(texto, iniciales);
        for (const QString& l : directos)
            if (NombreLinea(l).compare(Campo, Qt::CaseInsensitive) == 0 && !ValorLinea(l).isEmpty())
                return kFucsia;
        return {};
    }
    // Comes before the words, so a filtered column is fuchsia even where its cell also contains a
    // searched word.
    for (const QString& l : FiltroCampos)
        if (NombreLinea(l).compare(Campo, Qt::CaseInsensitive) == 0 && !ValorLinea(l).isEmpty())
            return kFucsia;
    const TField* f = ClientDataSet1->FindField(Campo);
    const bool numero = f && (f->DataType() == ftFloat || f->DataType() == ftBCD ||
                              f->DataType() == ftCurrency);
    QString palabras = texto;
    if (palabras.startsWith(QLatin1Char('&')))
        palabras.remove(0, 1);
    // The cell and the words are folded by the same function, so both sides are compared in the
    // same form.
    const QString celda = FoldSearchText(Texto);
    for (const QString& palabra : PalabrasBusqueda(palabras)) {
        // Words that begin with the sign ¬ colour nothing.
        if (palabra.startsWith(QChar(0x00AC)))
            continue;
        bool todas = true;
        // The parts joined by ** must all be in the same cell: "ana**ruiz" colours "Ana Ruiz" but
        // not "Ana López".
        for (const QString& parte : palabra.split(QLatin1String("**"), Qt::SkipEmptyParts)) {
            todas = todas && celda.contains(FoldSearchText(parte));
            // In a number column the value must match as well: searching 12, the cell 120 contains
            // the digits but differs by 108, so it stays uncoloured. The small margin absorbs
            // floating point rounding.
            if (numero)
                todas = todas && qAbs(TextoANumero(parte) - TextoANumero(Texto)) < 1e-9;
        }
        if (todas)
            return kRojo;
    }
    return {};
}

// Gives the delegate the text, alignment and colour of one cell. It starts from the grid's own
// text and replaces it for numbers, memos and times; without a column, a field or a loaded row it
// returns what it has so far.
TfGENEBUSG::TCelda TfGENEBUSG::PresentacionCelda(int FilaVista, int Columna) const
{
    TCelda celda;
    const TColumn* columna = Columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[Columna] : nullptr;
    if (!columna)
        return celda;
    celda.Texto = DBGrid1->TextoCelda(FilaVista, columna);
    // Taken from the grid's text before the formatting below, so thousands separators or the cut
    // of a long memo do not affect the match.
    celda.Color = ColorCelda(columna->FieldName, celda.Texto);
    const TField* f = columna->Field();
    // The row on screen is translated to its row in the data, where a negative number means there
    // is none.
    const int fila = DBGrid1->FilaDataSet(FilaVista);
    if (!f || fila < 0 || !HayResultado)
        return celda;
    const QVariant v = ClientDataSet1->RowValue(fila, f->Index());
    // The catalogue's type of the column tells memos and numbers apart where the engine's
    // column type does not (SQLite).
    QString tipo;
    for (const QString& l : ListaCampos)
        if (l.section(QLatin1Char(','), 0, 0).compare(f->FieldName(), Qt::CaseInsensitive) == 0)
            tipo = l.section(QLatin1Char(','), 1, 1);
    const TFieldType t = f->DataType();
    // Either source is enough to treat the column as a number: the type of the field or the type
    // in the catalogue.
    if (t == ftFloat || t == ftBCD || t == ftFMTBcd || t == ftCurrency || tipo == QLatin1String("ftFloat") ||
        tipo == QLatin1String("ftBCD")) {
        celda.Alineacion = Qt::AlignRight | Qt::AlignVCenter;
        if (!v.isNull())
            celda.Texto = FieldText::FormatFloat(ReasignaPlantilla(f->FieldName()), v.toDouble());
    } else if (f->IsMemo() || tipo == QLatin1String("ftMemo")) {
        celda.Texto = v.isNull() ? QString() : v.toString();
        // A memo of 99 characters is shown whole; one of 100 or more is cut to its first 99 plus
        // the dots.
        if (celda.Texto.size() >= 100)
            celda.Texto = celda.Texto.left(99) + QStringLiteral("...");
    } else if (f->IsDateTime() && f->FieldName().contains(QLatin1String("Hora"))) {
        // A date and time column whose name contains "Hora", with that capital, shows only the
        // time.
        celda.Texto = v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("hh:mm:ss"));
    }
    return celda;
}

void TfGENEBUSG::pbAceptarClick()
{
    // Accepting before any search has loaded rows counts as cancelling, so the caller gets an
    // empty string.
    ModalResult = HayResultado ? mrOk : mrCancel;
}

void TfGENEBUSG::pbImprimirClick()
{
    if (!HayResultado) {
        MensajeInformacion(QStringLiteral("Debe hacer efectiva la búsqueda previamente"));
        return;
    }
    if (ModuloDatos)
        ModuloDatos->ListadoProgramableDataSet(ClientDataSet1, QStringLiteral("L.Tabla"),
                                               QStringLiteral("Listado de la tabla ") + NombreTabla);
}

// Lets the user type a value per column and then searches. Direct and limited searches are turned
// away because their text already says which columns to look at.
void TfGENEBUSG::pbFiltrarClick()
{
    const QString texto = TextoABuscar->Text();
    if (texto.startsWith(QLatin1Char('*'))) {
        MensajeInformacion(QStringLiteral("No es posible filtrar registros en una búsqueda directa"));
        return;
    }
    if (texto.startsWith(kBuscarEn)) {
        MensajeInformacion(
            QStringLiteral("No es posible filtrar registros en una búsqueda limitada por campo"));
        return;
    }
    GuardarConfiguracionBusqueda();
    QStringList ofrecidas;
    // The columns offered follow what the user sees: those of the grid in their present order if
    // there is a result, otherwise those of the stored layout, and failing both, all the columns
    // of the table.
    if (HayResultado) {
        for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
            for (const QString& l : FiltroCamposInicial)
                if (NombreLinea(l).compare(DBGrid1->Columns[i]->FieldName, Qt::CaseInsensitive) == 0)
                    ofrecidas << l;
    } else if (Configuracion.Valor(kFormatoRejilla) == QLatin1String("Personalizado") &&
               !Configuracion.Columnas.isEmpty()) {
        // Turns a layout entry into an empty filter line: "Ciudad 90" becomes "Ciudad=".
        for (const QString& c : Configuracion.Columnas)
            ofrecidas << c.section(QLatin1Char(' '), 0, 0) + QLatin1Char('=');
    } else {
        ofrecidas = FiltroCamposInicial;
    }
    // Kept because FiltroCampos is overwritten at each attempt; cancelling after a rejected one
    // must bring back the filter from before the editor opened.
    const QStringList anteriores = FiltroCampos;
    QString actual = UnirLineas(FiltroCampos);
    // Repeats until the values give a valid statement or the user cancels.
    for (;;) {
        const QString r = EditarRegistroINI(UnirLineas(ofrecidas), actual,
                                            QStringLiteral("Filtrado por campos"),
                                            QStringLiteral("Campo;Valor"), {},
                                            QStringLiteral("Accion=CancelacionEfectiva"));
        if (r.startsWith(QLatin1String("Cancelada"))) {
            FiltroCampos = anteriores;
            return;
        }
        // Columns offered but not filtered keep their empty line.
        QStringList nuevos = FiltroCamposInicial;
        // Only the value is taken from the editor; the name keeps the table's spelling, so
        // "ciudad=León" fills "Ciudad=" as "Ciudad=León". As the list starts from the empty
        // template, a column that was not offered loses any earlier value.
        for (const QString& l : LineasTexto(r))
            for (QString& n : nuevos)
                if (NombreLinea(n).compare(NombreLinea(l), Qt::CaseInsensitive) == 0)
                    n = NombreLinea(n) + QLatin1Char('=') + ValorLinea(l);
        FiltroCampos = nuevos;
        // A trial statement with the filter alone, built just to check the values and never run.
        // pbBuscarClick builds the complete one, with the table and the search text.
        TPeticionBusqueda p;
        p.Campos = TCampoBusqueda::DeLineas(ListaCampos);
        p.FiltroCampos = FiltroCampos;
        const TSentenciaBusqueda s = ConstruirBusquedaGeneral(p);
        if (s.Valida) {
            pbBuscarClick();
            return;
        }
        for (const QString& m : s.Mensajes)
            MensajeAviso(m);
        // The editor opens again with what was typed, so the user can correct it without starting
        // over.
        actual = r;
    }
}

void TfGENEBUSG::CargarConfiguracion()
{
    const QString datos = ModuloDatos ? ModuloDatos->LeerConfiguracionUsuario(
                                            CodigoUsuarioActivo, QStringLiteral("DatosBusquedaG"))
                                      : QString();
    // Table functions get a key of their own, apart from a table with the same name.
    Configuracion = LeerConfiguracionBusqueda(
        datos, ClaveConfiguracionBusqueda(NombreTabla, TipoObjeto == QLatin1String("Function")));
}

QStringList TfGENEBUSG::ColumnasRejilla() const
{
    QStringList columnas;
    // Writes the columns in their order on screen as name, blank and width, the format Presentar
    // reads back.
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        columnas << DBGrid1->Columns[i]->FieldName + QLatin1Char(' ') +
                        QString::number(DBGrid1->columnWidth(i));
    return columnas;
}

void TfGENEBUSG::GuardarConfiguracionBusqueda()
{
    // Nothing is stored for tables of the general database, nor when the startup settings switch
    // off per-user search settings. The test for an empty name covers a dialog hidden before any
    // table was set.
    if (!ModuloDatos || NombreTabla.isEmpty() || EsGeneral() ||
        ConfiguracionInicio().DesactivarIndicesPorUsuarioEnBusquedas == QLatin1String("SI"))
        return;
    const QString clave =
        ClaveConfiguracionBusqueda(NombreTabla, TipoObjeto == QLatin1String("Function"));
    const QString texto =
        TextoConfiguracionBusqueda(Configuracion, TextoABuscar->Text(), ColumnasRejilla());
    // The settings of all the user's searches share this one text, so it is read again just before
    // writing and only the part under clave is replaced.
    const QString datos =
        ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusquedaG"));
    const QString nuevos = SustituirConfiguracionBusqueda(datos, clave, texto);
    // Hiding the dialog always comes through here; the comparison avoids a write when nothing has
    // changed.
    if (nuevos != datos)
        ModuloDatos->GrabarConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusquedaG"),
                                                nuevos);
}

void TfGENEBUSG::pbConfigurarClick()
{
    const QStringList anterior = Configuracion.Lineas;
    const QString r = EditarRegistroINI(
        Inicial(), UnirLineas(Configuracion.Lineas), QStringLiteral("Configuración de la búsqueda"),
        QStringLiteral("Parámetro;Valor"), ValoresPosibles(),
        QStringLiteral("Accion=CancelacionEfectiva\r\nFormato=0,0,350,0"));
    if (r.startsWith(QLatin1String("Cancelada"))) {
        Configuracion.Lineas = anterior;
        return;
    }
    // Goes line by line through SetValor, so parameters missing from the editor's answer keep
    // their value.
    for (const QString& l : LineasTexto(r))
        Configuracion.SetValor(NombreLinea(l), ValorLinea(l));
    GuardarConfiguracionBusqueda();
    QString modalidad = Configuracion.Valor(kModalidad);
    if (modalidad == QLatin1String("Auto"))
        modalidad = Configuracion.Modalidad;
    // AplicarModalidad rebuilds the text from Configuracion.Limitada, so the column in use is
    // copied there first; otherwise the text would jump to the column remembered from before.
    if (modalidad == QLatin1String("Limitada") && TextoABuscar->Text().startsWith(kBuscarEn))
        Configuracion.Limitada = ExtraerEntre(TextoABuscar->Text(), kBuscarEn, QStringLiteral(">>"));
    // "Filtrado" is no kind of text: it only makes the next showing open the filter editor, so the
    // present text is left alone.
    if (modalidad != QLatin1String("Filtrado"))
        AplicarModalidad(modalidad);
    // Without stored columns, Presentar leaves places and widths as the grid creates them.
    if (Configuracion.Valor(kFormatoRejilla) == QLatin1String("Auto"))
        Configuracion.Columnas.clear();
}

// Builds the text the caller receives, in one of three forms: keys of several rows, key of the
// current row, or the whole current row when the object is not a table.
QString TfGENEBUSG::Resultado() const
{
    QStringList lineas;
    // A missing column, a null and an empty text all come out as NULL, so a key always has the
    // same number of parts.
    auto valores = [this](int fila, const QString& campo) {
        const TField* f = ClientDataSet1->FindField(campo);
        if (!f)
            return QStringLiteral("NULL");
        const QVariant v = ClientDataSet1->RowValue(fila, f->Index());
        QString t = v.isNull() ? QString() : ValorATexto(v);
        return t.isEmpty() ? QStringLiteral("NULL") : t;
    };
    if (Opciones.contains(QLatin1String("Multiseleccion"))) {
        for (const QByteArray& marca : DBGrid1->SelectedRows()) {
            // The bookmark has to be made current to learn its row number. RecNo counts from 1 and
            // RowValue from 0, hence the subtraction.
            ClientDataSet1->GotoBookmark(marca);
            const int fila = ClientDataSet1->RecNo() - 1;
            QStringList clave;
            for (const QString& c : CamposIndice)
                clave << valores(fila, c);
            // One line per row, with the key parts joined by a bar: two rows with a two-column key
            // give "12|A" and "15|B".
            lineas << clave.join(QLatin1Char('|'));
        }
        return lineas.join(QStringLiteral("\r\n"));
    }
    const int fila = ClientDataSet1->IsEmpty() ? -1 : ClientDataSet1->RecNo() - 1;
    // For a table only the key values are returned, one per line and without names, in the order
    // of CamposIndice; the caller must know that order. With no row each of them is NULL.
    if (TipoObjeto == QLatin1String("Table") || TipoObjeto.isEmpty()) {
        QStringList campos = CamposIndice;
        // With no index columns known, the first column stands in for the key.
        if (campos.isEmpty() && ClientDataSet1->FieldCount() > 0)
            campos << ClientDataSet1->Fields(0)->FieldName();
        for (const QString& c : campos)
            lineas << (fila < 0 ? QStringLiteral("NULL") : valores(fila, c));
    } else if (fila >= 0) {
        // Other objects return each field as "Campo=valor". With no row the result is empty, the
        // same as after cancelling.
        for (int i = 0; i < ClientDataSet1->FieldCount(); ++i) {
            QString v = valores(fila, ClientDataSet1->Fields(i)->FieldName());
            // Line breaks inside a value become a middle dot, since a line break separates the
            // fields here.
            v.replace(QLatin1String("\r\n"), QString(QChar(0x00B7)));
            lineas << ClientDataSet1->Fields(i)->FieldName() + QLatin1Char('=') + v;
        }
    }
    return lineas.join(QStringLiteral("\r\n"));
}
