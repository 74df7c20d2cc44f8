/*
 * Shows the operations in progress of one article as a grid with a row per figure and a column per
 * operation, and lets two kinds of row be corrected by double click. Applying validates the
 * article, fills the figures at the top and then reads the operations into m_datos, from which the
 * grid's table is loaded. m_datos stays the reference afterwards: cell texts and colours, spans
 * and adjustments all read it by row index, so the table and m_datos must be filled together. A
 * successful adjustment repeats the whole query and returns to the same cell. The grade buttons
 * change only what is painted, not what was read.
 */
#include "production/core/windows/TfPRODOFAR.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/windows/RejillaEdicion.h"
#include "production/masters/windows/RejillasConsulta.h"
#include "stock/TMDAlmacen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{

namespace M = MedidasOperacionesCurso;

// These two texts are the names of the process rights asked for as well as part of the refusal
// message, so rewording one changes which right is checked.
const QString kAjustarOperaciones = QStringLiteral("Ajustar Operaciones en Curso");
const QString kActualizarPrevista = QStringLiteral("Actualizar Cantidad Prevista de la Orden");
const QString kFormatoCifra = QStringLiteral("#,###.##");

// The grid's columns: the row's description, then a value per operation.
QVector<TFieldDef> DefinicionTemporal()
{
    // ValoresFila supplies its values by position in this same order: key, description, all
    // values, all grades, order number. A field added or moved here has to be added or moved there
    // too.
    QVector<TFieldDef> d{{QStringLiteral("Clave"), ftString, 40}, {QStringLiteral("Descripcion"), ftString, 200}};
    for (int i = 1; i <= kMaxOperacionesCurso; ++i)
        d.append({QStringLiteral("Valor%1").arg(i), ftFloat, 0});
    for (int i = 1; i <= kMaxOperacionesCurso; ++i)
        d.append({QStringLiteral("GradoAvance%1").arg(i), ftString, 1});
    d.append({QStringLiteral("NumeroOrden"), ftInteger, 0});
    return d;
}

// Builds one record as wide as the definition. Places past the article's operations get a null
// instead of zero: with 3 operations, Valor1 to Valor3 carry figures and Valor4 onwards stay null.
TRecordValues ValoresFila(const TFilaOperacionesCurso& f, int Operaciones)
{
    TRecordValues v{f.Clave, f.Descripcion};
    for (int i = 0; i < kMaxOperacionesCurso; ++i)
        v << (i < Operaciones ? QVariant(f.Valor[i]) : QVariant());
    for (int i = 0; i < kMaxOperacionesCurso; ++i)
        v << (i < Operaciones ? QVariant(f.GradoAvance[i]) : QVariant());
    v << f.NumeroOrden;
    return v;
}

// Delphi colour values (blue in the high byte) through the theme.
QColor ColorGrado(const QString& Grado)
{
    // Green is the starting value, so it covers grade 0, an empty grade and any other text not
    // matched below.
    TColor c = 0x008000; // green
    if (Grado == QLatin1String("1"))
        c = 0xFF0000; // blue
    else if (Grado == QLatin1String("2"))
        c = 0xFF00FF; // fuchsia
    else if (Grado == QLatin1String("3"))
        c = 0x0000FF; // red
    return QColorDeTColor(TemaAplicacion().GetBetterColor(c), TemaAplicacion().Paleta);
}

// The adjustments change quantities: each asks its own process right, not only the enquiry's.
bool ProcesoAutorizado(const QString& Proceso)
{
    if (!ModuloDatos || ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, Proceso))
        return true;
    // The refusal is announced here, so the callers just return when they get false.
    MensajeAviso(QStringLiteral("¡No está autorizado a realizar el proceso: ") + Proceso + QStringLiteral("!"));
    return false;
}

} // namespace

TfPRODOFAR::TfPRODOFAR(QWidget* Padre) : TForm(Padre)
{
    SetName(QStringLiteral("fPRODOFAR"));
    SetCaption(QStringLiteral("Consulta de Operaciones en Curso por Artículo"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGridLayout;
    m_panel = panel;
    layout->addLayout(panel);
    // The label goes into the column before the edit, so an edit with a label needs a column of at
    // least 1. The description passes no label because the search button already occupies that
    // place.
    auto edit = [&](const char* nombre, const char* etiqueta, int fila, int columna, bool soloLectura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(soloLectura);
        if (etiqueta)
            panel->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, columna - 1);
        panel->addWidget(e, fila, columna);
        return e;
    };
    auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new TButton(this, texto);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(ayuda);
        return b;
    };
    EditCodigoArticulo = edit("EditCodigoArticulo", "Artículo", 0, 1, false);
    EditCodigoArticulo->setMaxLength(30);
    // QLineEdit has no double click signal, so the article search is started from the event
    // filter.
    EditCodigoArticulo->installEventFilter(this);
    pbBuscar = boton("pbBuscar", QStringLiteral("..."), QStringLiteral("Buscar el artículo por cualquier código (Ctrl+B)"));
    pbBuscar->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    panel->addWidget(pbBuscar, 0, 2);
    EditDescripcionArticulo = edit("EditDescripcionArticulo", nullptr, 0, 3, true);
    pbAplicar = boton("pbAplicar", QStringLiteral("&Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    panel->addWidget(pbAplicar, 0, 4);
    // The description takes what the window grows, up to 4 pixels before "Aplicar".
    panel->setHorizontalSpacing(4);
    panel->setColumnStretch(3, 1);
    EditDisponible = edit("EditDisponible", "Disponible", 1, 1, true);
    EditCantidadPendienteEnviar = edit("EditCantidadPendienteEnviar", "Pte.Enviar", 1, 3, true);
    EditPendienteFabricacion = edit("EditPendienteFabricacion", "Pte.Fabricar", 1, 5, true);
    auto* grados = new QHBoxLayout;
    static const char* const kNombres[] = {"pbVerGradoAvanceCero", "pbVerGradoAvanceUno", "pbVerGradoAvanceDos",
                                           "pbVerGradoAvanceTres"};
    // The index of each button is the grade it shows or hides; AspectoCelda relies on that when it
    // looks up the button by the digit of the grade.
    for (int g = 0; g < 4; ++g) {
        pbVerGradoAvance[g] = boton(kNombres[g], QString::number(g),
                                    QStringLiteral("Ver/No Ver Operaciones en Grado Avance = %1").arg(g));
        pbVerGradoAvance[g]->setCheckable(true);
        // Checked before the signal is connected: the handler repaints DBGrid1, which has not been
        // created at this point.
        pbVerGradoAvance[g]->setChecked(true);
        connect(pbVerGradoAvance[g], &QPushButton::toggled, this, [this] { pbVerGradoAvanceTresClick(); });
        grados->addWidget(pbVerGradoAvance[g]);
    }
    pbSalir = boton("pbSalir", QStringLiteral("&Salir"), {});
    grados->addStretch();
    grados->addWidget(pbSalir);
    layout->addLayout(grados);
    connect(pbBuscar, &QPushButton::clicked, this, [this] { pbBuscarClick(); });
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });

    const TRejillaConsulta rejilla = CrearRejillaConsulta(this, DefinicionTemporal());
    Temporal = rejilla.Temporal;
    DataSource1 = rejilla.DataSource;
    DBGrid1 = rejilla.Rejilla;
    // The grid asks this function for the look of each cell, so text, colour and bold come from
    // m_datos and the state of the buttons, not from the text of the table.
    AsignarAspectoCeldas(DBGrid1, [this](const QModelIndex& Indice) {
        const TAspectoCelda a = AspectoCelda(Indice.row(), Indice.column());
        // A bold cell is an order heading: the grid is painted again once the rows settle.
        if (a.Negrita)
            HayQueRefrescar = true;
        return TAspectoCeldaRejilla{a.Texto, a.Color, a.Negrita};
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    layout->addWidget(DBGrid1, 1);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetSimplePanel(true);
    layout->addWidget(StatusBar1);
    // Without tracking, Qt sends mouse moves only while a button is held, and the delayed repaint
    // would wait for a drag.
    DBGrid1->viewport()->setMouseTracking(true);
    // The mouse events of a scroll area arrive at its viewport, so the filter goes there and not
    // on the grid itself.
    DBGrid1->viewport()->installEventFilter(this);
    StatusBar1->setMouseTracking(true);
    StatusBar1->installEventFilter(this);
    KeyPreview = true;
    OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { FormKeyDown(s, k, m); };
    OnKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
    // Closing destroys the form, so a caller must not use its pointer after the window has been
    // closed.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    EditCodigoArticulo->setFocus();
}

// The child objects are deleted later, by the base class destructors. Cutting grid from source and
// source from table first means none of them reaches a neighbour that has already gone.
TfPRODOFAR::~TfPRODOFAR()
{
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

QString TfPRODOFAR::CodigoArticulo() const { return EditCodigoArticulo->text().trimmed(); }

// Fills the box and nothing more; the query starts with pbAplicarClick.
void TfPRODOFAR::SetCodigoArticulo(const QString& Codigo) { EditCodigoArticulo->setText(Codigo); }

bool TfPRODOFAR::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditCodigoArticulo && Evento->type() == QEvent::MouseButtonDblClick)
        BuscarDatosDBEdit(EditCodigoArticulo);
    if (Evento->type() == QEvent::MouseMove) {
        if (Objeto == DBGrid1->viewport())
            DBGrid1MouseMove(DBGrid1);
        else if (Objeto == StatusBar1)
            StatusBar1MouseMove(StatusBar1);
    }
    // The handlers above only observe: the event still goes on to the base class and then to the
    // control, so a double click keeps its normal effect.
    return TForm::eventFilter(Objeto, Evento);
}

void TfPRODOFAR::DBGrid1MouseMove(QObject*)
{
    if (!HayQueRefrescar)
        return;
    // Lowered before the repaint is requested, because painting an order heading raises it again.
    // A move with no heading painted since the last one costs nothing.
    HayQueRefrescar = false;
    DBGrid1->viewport()->update();
}

void TfPRODOFAR::StatusBar1MouseMove(QObject* Sender) { DBGrid1MouseMove(Sender); }

void TfPRODOFAR::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->FormKeyDownStandard(Sender, Key, Shift);
}

void TfPRODOFAR::FormKeyPress(QObject*, QChar& Key)
{
    if (Key != QLatin1Char('\r'))
        return;
    // Enter is consumed here, so the focused control does not act on it as well as the focus
    // moving on.
    Key = QChar();
    if (!DBGrid1->hasFocus()) {
        focusNextChild();
        return;
    }
    // In the grid Enter goes on to the next visible cell of the row, then to the next row.
    DBGrid1->IrASiguienteCelda();
}

void TfPRODOFAR::BuscarDatosDBEdit(QObject*)
{
    // The first part of the found key is the article code; a search without a result gives an
    // empty text and the box keeps what it had.
    const QString codigo = ClaveBuscada(Buscar(QStringLiteral("ARTICULO"))).value(0).toString().trimmed();
    if (!codigo.isEmpty())
        EditCodigoArticulo->setText(codigo);
}

void TfPRODOFAR::pbBuscarClick(QObject*)
{
    QString respuesta;
    MensajePeticion(QStringLiteral("Introduzca el Código a buscar: "), respuesta);
    TMDProduccion* produccion = MDProduccion();
    QString codigo;
    // The tests run from left to right, so the lookup is made only with an answer and an active
    // warehouse. A code that is not found leaves the box as it was, and a found one still has to
    // be applied by the user.
    if (!respuesta.isEmpty() && produccion && produccion->AlmacenActivo() &&
        produccion->AlmacenActivo()->ExisteCodigoClienteArticulo(0, respuesta, codigo)) {
        EditCodigoArticulo->setText(codigo);
        EditCodigoArticulo->setFocus();
    }
}

void TfPRODOFAR::pbSalirClick(QObject*) { close(); }

// Serves all four grade buttons. Repainting is enough because AspectoCelda reads their state for
// each cell.
void TfPRODOFAR::pbVerGradoAvanceTresClick(QObject*) { DBGrid1->viewport()->update(); }

void TfPRODOFAR::VaciarCifras()
{
    // The article code is not among these boxes, so a mistyped code stays there to be corrected.
    for (QLineEdit* e : {EditDescripcionArticulo, EditDisponible, EditCantidadPendienteEnviar, EditPendienteFabricacion})
        e->clear();
}

// Checks the article and, as part of the same read, fills the description and the three figures.
// On failure they are emptied, so the figures of the previous article do not stand beside a code
// that was refused.
bool TfPRODOFAR::ValidacionArticuloOK()
{
    TMDProduccion* produccion = MDProduccion();
    const auto articulo = produccion ? ArticuloOperacionesCurso(*produccion, CodigoArticulo())
                                     : std::optional<TArticuloOperacionesCurso>();
    if (!articulo) {
        VaciarCifras();
        MensajeAviso(QStringLiteral("¡El Artículo no existe!"));
        return false;
    }
    EditDescripcionArticulo->setText(articulo->Descripcion);
    EditDisponible->setText(FieldText::FormatFloat(kFormatoCifra, articulo->Disponible));
    EditCantidadPendienteEnviar->setText(FieldText::FormatFloat(kFormatoCifra, articulo->PendienteEnviar));
    EditPendienteFabricacion->setText(FieldText::FormatFloat(kFormatoCifra, articulo->PendienteFabricar));
    return true;
}

void TfPRODOFAR::pbAplicarClick(QObject*)
{
    if (ValidacionArticuloOK())
        ConsultarOperaciones();
    else
        EditCodigoArticulo->setFocus();
}

void TfPRODOFAR::ConsultarOperaciones()
{
    TCursorEspera espera;
    TMDProduccion* produccion = MDProduccion();
    if (!produccion)
        return;
    // A failed read shows its message but does not stop here: the grid is still rebuilt from
    // whatever rows the result holds, keeping table and m_datos in step.
    m_datos = OperacionesCursoArticulo(*produccion, CodigoArticulo());
    if (!m_datos.Ok)
        MensajeAviso(m_datos.Error);
    QVector<TRecordValues> filas;
    for (const auto& f : m_datos.Filas)
        filas << ValoresFila(f, m_datos.NumOperacionesTotales);
    // The grid's columns and titles, the values shown with the general numeric template; the
    // layout is kept across the table's refill, then the description and value columns fixed.
    Temporal->Cargar(DefinicionTemporal(), {});
    // Loading the definition without rows, just above, gives the table its fields, which FindField
    // needs below to set the number format before the real rows arrive.
    DBGrid1->Columns.Clear();
    TColumn* descripcion = DBGrid1->Columns.Add();
    descripcion->FieldName = QStringLiteral("Descripcion");
    // Every possible operation gets a column, used or not, so that the value of operation n stays
    // at position n, after the description at 0. DisponerColumnas hides the spare ones.
    for (int n = 1; n <= kMaxOperacionesCurso; ++n) {
        TColumn* c = DBGrid1->Columns.Add();
        c->FieldName = QStringLiteral("Valor%1").arg(n);
        // value() gives an empty text past the end of the list, so the direct index is reached
        // only for a title that exists; the others get a blank.
        c->Title.Caption = m_datos.Titulos.value(n - 1).isEmpty() ? QStringLiteral(" ") : m_datos.Titulos[n - 1];
        if (TField* f = Temporal->FindField(c->FieldName))
            f->DisplayFormat = TModuloDatos::PlantillaNumericaStd;
    }
    DBGrid1->LayoutChanged();
    const QString disposicion = ModuloDatos ? ModuloDatos->GetConfiguracionGrid(DBGrid1) : QString();
    Temporal->Cargar(DefinicionTemporal(), filas);
    if (ModuloDatos)
        ModuloDatos->SetConfiguracionGrid(DBGrid1, disposicion);
    // Runs after the saved layout is put back, so the fixed widths and the number of visible
    // operations override what that layout holds.
    DisponerColumnas();
    // The heading of an order reads across the whole row.
    DBGrid1->clearSpans();
    // Spans are tied to row numbers and not to the data, which is why the old ones are dropped
    // first. The width is the description plus all the value columns, hidden ones included.
    for (int i = 0; i < m_datos.Filas.size(); ++i)
        if (m_datos.Filas[i].Descripcion.contains(QLatin1String("OF:")))
            DBGrid1->setSpan(i, 0, 1, kMaxOperacionesCurso + 1);
}

void TfPRODOFAR::DisponerColumnas()
{
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* c = DBGrid1->Columns.Items(i);
        if (c->FieldName == QLatin1String("Descripcion")) {
            c->Title.Caption = QStringLiteral("Descripción");
            c->Width = 135;
            c->Visible = true;
            continue;
        }
        // The number is read from the field name: "Valor12" gives 12. A column with another name
        // gives 0 and is hidden below.
        const int n = c->FieldName.startsWith(QLatin1String("Valor")) ? c->FieldName.mid(5).toInt() : 0;
        // A format already present is respected; the standard one goes only to fields that have
        // none.
        if (TField* f = Temporal->FindField(c->FieldName); f && f->DisplayFormat.isEmpty())
            f->DisplayFormat = TModuloDatos::PlantillaNumericaStd;
        c->Width = 75;
        // With 3 operations, columns 1 to 3 are visible and 4 onwards hidden, although they still
        // exist.
        c->Visible = n >= 1 && n <= m_datos.NumOperacionesTotales;
        c->Alignment = Qt::AlignRight;
    }
    DBGrid1->LayoutChanged();
}

// Decides how one cell looks, given its position in the view. An order heading has text in column
// 0 alone, in bold; other rows show their label there and a coloured figure per operation. A
// position outside the data returns the default look.
TfPRODOFAR::TAspectoCelda TfPRODOFAR::AspectoCelda(int FilaVista, int Columna) const
{
    TAspectoCelda a;
    // The view row is translated into a row of the table, which is also the index into m_datos;
    // the range test covers a paint that comes while the two differ in size.
    const int fila = DBGrid1->FilaDataSet(FilaVista);
    if (fila < 0 || fila >= m_datos.Filas.size())
        return a;
    const TFilaOperacionesCurso& f = m_datos.Filas[fila];
    if (f.Descripcion.contains(QLatin1String("OF:"))) {
        a.Negrita = true;
        a.Texto = Columna == 0 ? f.Descripcion : QString();
        return a;
    }
    if (Columna == 0) {
        // The label shown starts after the first hyphen, so "10-Cantidad Real" reads "Cantidad
        // Real"; a description without a hyphen is shown whole.
        const int guion = f.Descripcion.indexOf(QLatin1Char('-'));
        a.Texto = guion < 0 ? f.Descripcion : f.Descripcion.mid(guion + 1);
        return a;
    }
    const int n = ColumnaOperacion(Columna);
    if (n < 1 || n > kMaxOperacionesCurso)
        return a;
    const QString grado = f.GradoAvance[n - 1];
    a.Color = ColorGrado(grado);
    // Grade "2" gives 2, while an empty or longer text gives -1. Only 0 to 3 have a button, so the
    // range test below protects the array index and any other grade is never hidden.
    const int g = grado.size() == 1 ? grado.at(0).digitValue() : -1;
    const bool oculto = g >= 0 && g <= 3 && !pbVerGradoAvance[g]->isChecked();
    // A zero is left blank, just like a hidden grade, so an empty cell does not tell the two
    // apart.
    if (!oculto && f.Valor[n - 1] != 0)
        a.Texto = FormatoNumerico(0, f.Valor[n - 1]);
    return a;
}

void TfPRODOFAR::IrAClave(const QString& Clave, int Columna)
{
    // Looks the row up by key because a fresh query can change the number and position of the
    // rows. If the key is no longer there, the current cell is left alone.
    for (int i = 0; i < m_datos.Filas.size(); ++i)
        if (m_datos.Filas[i].Clave == Clave) {
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(i, Columna));
            return;
        }
}

void TfPRODOFAR::DBGrid1DblClick(QObject*)
{
    const QModelIndex actual = DBGrid1->currentIndex();
    const int fila = actual.isValid() ? DBGrid1->FilaDataSet(actual.row()) : -1;
    if (fila < 0 || fila >= m_datos.Filas.size())
        return;
    // A copy and not a reference: the adjustments read the data again, which replaces m_datos, and
    // afterwards still use the key of this row.
    const TFilaOperacionesCurso f = m_datos.Filas[fila];
    const int n = ColumnaOperacion(actual.column());
    // Leaves out the description column and the columns beyond the article's operations.
    if (n < 1 || n > m_datos.NumOperacionesTotales)
        return;
    // The wording of the row selects the adjustment, and rows with neither text ignore the double
    // click. Both tests use the full description, not the shortened label on screen.
    if (f.Descripcion.contains(QLatin1String("Inventario")))
        AjustarInventario(f, n);
    else if (f.Descripcion.contains(QLatin1String("Cantidad Real")))
        AjustarCantidadReal(f, n);
}

void TfPRODOFAR::AjustarInventario(const TFilaOperacionesCurso& Fila, int n)
{
    if (!ProcesoAutorizado(kAjustarOperaciones))
        return;
    TMDProduccion* produccion = MDProduccion();
    // The operation's sequence heads its column's title.
    const int secuencia = m_datos.Titulos.value(n - 1).section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    // A title such as "20-Corte" gives sequence 20. A heading that is not a number converts to 0,
    // and without a sequence there is no operation to adjust.
    if (!produccion || secuencia == 0)
        return;
    const double actual = Fila.Valor[n - 1];
    QString respuesta = FormatoNumerico(0, actual);
    MensajePeticion(QStringLiteral("Introduzca la Cantidad"), respuesta);
    // An empty or non-numeric answer leaves the operation untouched and gives no message.
    if (respuesta.trimmed().isEmpty() || !EsNumeroValido(respuesta.trimmed()))
        return;
    QString error;
    if (!AjustarOperacionCurso(*produccion, Fila.NumeroOrden, secuencia, Fila.GradoAvance[n - 1], actual,
                               TextoANumero(respuesta.trimmed()), error)) {
        MensajeAviso(error);
        return;
    }
    // The values on screen are stale after the change, so everything is read again. The operation
    // number n also serves as the grid column, since column 0 is the description.
    ConsultarOperaciones();
    IrAClave(Fila.Clave, n);
}

void TfPRODOFAR::AjustarCantidadReal(const TFilaOperacionesCurso& Fila, int n)
{
    if (!ProcesoAutorizado(kActualizarPrevista))
        return;
    TMDProduccion* produccion = MDProduccion();
    const double valor = Fila.Valor[n - 1];
    // The figure of the clicked operation becomes the quantity of the entire order, so the
    // question shows it before anything changes. Without the production module the question is not
    // even asked.
    if (!produccion ||
        !Confirmado(QStringLiteral("Desea actualizar la cantidad prevista de la orden con el dato: ") +
                    FormatoNumerico(0, valor)))
        return;
    // Every operation is scaled with the order, as a change of the launched quantity.
    if (!produccion->ModificarCantidadLanzada(Fila.NumeroOrden, valor)) {
        // The order is not read again after a failure; the grid keeps the rows it had.
        MensajeAviso(QStringLiteral("¡No se ha podido actualizar la cantidad prevista de la orden!"));
        return;
    }
    ConsultarOperaciones();
    IrAClave(Fila.Clave, n);
}
