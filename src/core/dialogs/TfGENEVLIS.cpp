/*
 * Shows field names and values in a grid and, outside the read-only mode, lets them be edited,
 * looked up and checked. The mode string given at creation picks the caption, the buttons, the
 * kind of look-up and whether ValidarDatos checks anything. Mouse and keyboard both lead to
 * DobleClickFila, which runs the look-up and then the memo editor. The caller fills the grid, the
 * look-up rules and the memo list before showing, because showEvent sizes the window from the
 * rows. Raw names in column 0 are the keys into those lists; the delegate changes only how they
 * are painted.
 */
#include "core/dialogs/TfGENEVLIS.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "core/dialogs/TStringGrid.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TFormatoVentana TfGENEVLIS::Ubicacion;

namespace
{
const QString kFilaBloqueada = QStringLiteral("(*)");
constexpr int kAnchoPrimeraColumna = 150;
constexpr int kAltoFila = 16;

// Names and titles in dark blue, values in the window text colour; the value of a locked row
// greyed out; names shown as words unless the caller asks for them unchanged.
class TDelegadoVisor : public QStyledItemDelegate
{
public:
    explicit TDelegadoVisor(TfGENEVLIS* visor)
        : QStyledItemDelegate(visor)
        , m_visor(visor)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the cell first, and the changes below are laid over
        // it.
        QStyledItemDelegate::initStyleOption(option, index);
        const bool titulo = index.row() < m_visor->StringGrid->FixedRows();
        if (index.column() == 0 || index.row() == 0)
            option->palette.setColor(QPalette::Text, QColor(0, 0, 0x80));
        // Replaces the painted text alone. The cell keeps the raw field name, which the look-ups
        // and the memo list are matched against.
        if (index.column() == 0 && index.row() > 0)
            option->text = m_visor->NombreMostrado(index.row());
        if (index.column() == 1 && !titulo && m_visor->FilaBloqueada(index.row()))
            option->backgroundBrush = option->palette.button();
    }

private:
    TfGENEVLIS* m_visor;
};

// The pair goes first: "a\r\nb\nc" becomes three parts joined by two marks. Replacing the single
// "\n" first would leave a stray "\r" before the mark.
QString AMemo(QString Texto)
{
    return Texto.replace(QLatin1String("\r\n"), kSaltoMemo).replace(QLatin1Char('\n'), kSaltoMemo);
}

} // namespace

TfGENEVLIS::TfGENEVLIS(const QString& ModoVisorCampos, QWidget* parent)
    : TForm(parent)
    , m_modo(ModoVisorCampos)
{
    SetName(QStringLiteral("fGENEVLIS"));
    SetCaption(QStringLiteral("Visor de Campos"));
    setWindowFlag(Qt::Dialog);
    KeyPreview = true;
    PanelGrid = new TPanel(this);
    PanelGrid->SetName(QStringLiteral("PanelGrid"));
    PanelGrid->SetBevelOuter(bvNone);
    StringGrid = new TStringGrid(PanelGrid);
    StringGrid->SetName(QStringLiteral("StringGrid"));
    FijarAlign(StringGrid, alClient);
    StringGrid->SetColWidths(0, ScaleValue(kAnchoPrimeraColumna));
    StringGrid->verticalHeader()->setDefaultSectionSize(ScaleValue(kAltoFila) + 1);
    StringGrid->setItemDelegate(new TDelegadoVisor(this));
    // Mouse events of a scrolling view arrive at its viewport, not at the view itself, so the
    // filter is installed there.
    StringGrid->viewport()->installEventFilter(this);
    // The button lies over the title cell as a child of the viewport; showEvent pads that cell's
    // text to clear it.
    pbAjustar_Auto = new TSpeedButton(StringGrid->viewport());
    pbAjustar_Auto->SetName(QStringLiteral("pbAjustar_Auto"));
    pbAjustar_Auto->setToolTip(QStringLiteral("Autoajustar la primera columna al contenido"));
    pbAjustar_Auto->setFocusPolicy(Qt::NoFocus);
    pbAjustar_Auto->setGeometry(ScaleValue(5), ScaleValue(4), ScaleValue(15), ScaleValue(14));
    pbAjustar_Auto->OnClick = [this](QObject*) { AjustarPrimeraColumna(); };

    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    PanelControl->SetBevelOuter(bvNone);
    pbGrabar = new TBitBtn(PanelControl, QStringLiteral("&Grabar"));
    pbGrabar->SetName(QStringLiteral("pbGrabar"));
    pbGrabar->setToolTip(QStringLiteral("Grabar los datos"));
    // Closes with OK only when the values pass the checks.
    pbGrabar->OnClick = [this](QObject*) {
        // Takes the value still being typed before the checks, since ValidarDatos reads the cells.
        StringGrid->TomarEdicion();
        if (ValidarDatos())
            ModalResult = mrOk;
    };
    pbCancelar = new TBitBtn(PanelControl, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin grabar los datos"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    // The panel arranges aligned children only: the buttons go in a row of their own, a
    // centred pair 2 pixels apart.
    auto* fila = new QWidget(PanelControl);
    FijarAlign(fila, alClient);
    auto* botones = new QHBoxLayout(fila);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(2);
    botones->addStretch();
    botones->addWidget(pbGrabar);
    botones->addWidget(pbCancelar);
    botones->addStretch();
    PanelControl->setFixedHeight(ScaleValue(33));

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    principal->addWidget(PanelGrid, 1);
    principal->addWidget(PanelControl);
    // A locked row cannot be selected: the cursor goes back where it was.
    connect(StringGrid, &QTableWidget::currentCellChanged, this,
            [this](int fila, int columna, int filaAntes, int columnaAntes) {
                // Going back raises this signal again, this time for the earlier row, which is not
                // locked, so it stops there. With no earlier row (-1) the grid is left without a
                // current cell.
                if (fila >= 0 && FilaBloqueada(fila) && filaAntes != fila)
                    StringGrid->setCurrentCell(filaAntes, qMax(0, columnaAntes));
                Q_UNUSED(columna);
            });
    // Key goes by reference, so Tecla can set it to 0 once it has handled it.
    OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) { Tecla(Key, Shift); };
    OnKeyPress = [this](QObject* Sender, QChar& Key) {
        if (fGENEINIC && fGENEINIC->TeclasEstandar)
            fGENEINIC->TeclasEstandar->FormKeyPressStandard(Sender ? Sender : this, Key);
    };
    resize(ScaleValue(420), ScaleValue(380));
    // Kept before any saved place is applied: hideEvent stores this width, so a width the user
    // dragged is not carried over.
    OldWidth = width();
    BordersHeight = 6;
    // Left and Top both 0 count as no saved place, and the window is then centred on the primary
    // screen.
    if (Ubicacion.Left != 0 || Ubicacion.Top != 0) {
        move(Ubicacion.Left, Ubicacion.Top);
        if (Ubicacion.Height > 0)
            resize(OldWidth, Ubicacion.Height);
    } else if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        move(pantalla->availableGeometry().center() - rect().center());
    }
    ConfigurarDialogo(this);
    DoCreate();
}

// Title rows and row numbers outside the grid, -1 included, are not locked. The mark may stand
// anywhere in the name.
bool TfGENEVLIS::FilaBloqueada(int Fila) const
{
    return Fila >= StringGrid->FixedRows() && Fila < StringGrid->RowCount() &&
           StringGrid->Cells(0, Fila).contains(kFilaBloqueada);
}

// Row 0 holds the title and is returned as it is. AjustarPrimeraColumna measures this text too, so
// the width fits what is painted.
QString TfGENEVLIS::NombreMostrado(int Fila) const
{
    const QString nombre = StringGrid->Cells(0, Fila);
    if (Fila < 1 || Opciones.contains(QLatin1String("RespetarNombresCampos")))
        return nombre;
    return SepararPalabras(nombre);
}

// Works out the height that shows every row. With unscaled sizes the section is 17, so 10 rows
// give 10 * 18 + 6 = 186, and 219 with the 33 of the button panel.
void TfGENEVLIS::CalcularMaxHeight()
{
    const int altoFila = StringGrid->verticalHeader()->defaultSectionSize();
    const bool conBotones = m_modo != QLatin1String("VisorCampos");
    MaxHeight = StringGrid->RowCount() * (altoFila + 1) + BordersHeight +
                (conBotones ? PanelControl->height() : 0);
    QWidget* principal = EntornoVentanas().VentanaPrincipal;
    const int altoPrincipal = principal ? principal->height()
                              : QGuiApplication::primaryScreen()
                                  ? QGuiApplication::primaryScreen()->availableGeometry().height()
                                  : 0;
    // A list that would come within 100 pixels of the main window's height falls back to the
    // height of 20 rows: 6 + 20 * 18 = 366 with unscaled sizes. The rest is reached by scrolling.
    if (altoPrincipal > 0 && MaxHeight > altoPrincipal - 100)
        MaxHeight = BordersHeight + 20 * (altoFila + 1);
}

void TfGENEVLIS::showEvent(QShowEvent* event)
{
    const bool soloLectura = m_modo == QLatin1String("VisorCampos");
    // Room for the adjust button in the title cell.
    if (StringGrid->RowCount() > 0)
        StringGrid->SetCells(0, 0,
                             QString(6, QLatin1Char(' ')) + StringGrid->Cells(0, 0).trimmed());
    // Each showing starts from the designed width, whatever a drag or the adjust button left
    // before.
    StringGrid->SetColWidths(0, ScaleValue(kAnchoPrimeraColumna));
    PanelControl->setVisible(!soloLectura);
    // -1 names no column, so nothing can be edited in the read-only mode; otherwise just the
    // values in column 1 can.
    StringGrid->ColumnaEditable = soloLectura ? -1 : 1;
    StringGrid->SetFixedRows(StringGrid->FixedRows());
    if (soloLectura)
        SetCaption(QStringLiteral("Visor de Campos"));
    else if (m_modo == QLatin1String("VisorCamposUsuario"))
        SetCaption(QStringLiteral("Introducción de Campos de Usuario"));
    // Must follow the change of the panel and come before the resize, which uses its result. From
    // here on resizeEvent enforces the limit as well.
    CalcularMaxHeight();
    resize(width(), MaxHeight);
    TForm::showEvent(event);
    StringGrid->setFocus();
    // Comes after the captions are chosen, so that the translation meets the final text.
    TraducirDialogo(this);
}

void TfGENEVLIS::resizeEvent(QResizeEvent* event)
{
    // Never taller than the rows need, never narrower than the first column.
    if (MaxHeight > 0 && height() > MaxHeight)
        resize(width(), MaxHeight);
    // Each resize here enters this method again; it settles because a size equal to the limit no
    // longer meets the condition. MaxHeight is 0 until the first showing, so the constructor's
    // sizes are not cut.
    if (width() < StringGrid->ColWidths(0))
        resize(StringGrid->ColWidths(0), height());
    TForm::resizeEvent(event);
}

// Works with the constructor through the shared Ubicacion: the position is saved on every hide and
// read when the next viewer is created.
void TfGENEVLIS::hideEvent(QHideEvent* event)
{
    // The next viewer opens where this one was closed, with its height and the designed width.
    Ubicacion.Left = x();
    Ubicacion.Top = y();
    Ubicacion.Height = height();
    Ubicacion.Width = OldWidth;
    TForm::hideEvent(event);
}

bool TfGENEVLIS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid->viewport()) {
        // Dragging in the grid widens the first column by the distance dragged.
        // A double click opens the row's look-up, not the cell's editor.
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QPoint punto = static_cast<QMouseEvent*>(event)->position().toPoint();
            const int fila = StringGrid->rowAt(punto.y());
            // A double click below the last row gives -1 and goes on as an ordinary event; on a
            // row it is consumed here.
            if (fila >= 0) {
                DobleClickFila(fila);
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonPress)
            PosXInicio = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        else if (event->type() == QEvent::MouseButtonRelease) {
            // Pressing at 100 and releasing at 140 turns a column of 150 into 190. A plain click,
            // released at the same x, changes nothing, and the width does not drop below 1.
            const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            if (x != PosXInicio)
                StringGrid->SetColWidths(0, qMax(1, StringGrid->ColWidths(0) + x - PosXInicio));
        }
    }
    return TForm::eventFilter(watched, event);
}

// The first matching branch takes the key and sets it to 0; whatever matches none goes to the
// standard keys. F2 with Shift, Ctrl or Alt, and Ctrl+Z in an editing mode, therefore end up
// there.
void TfGENEVLIS::Tecla(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift & Qt::ControlModifier;
    const bool soloLectura = m_modo == QLatin1String("VisorCampos");
    if (Key == Qt::Key_Escape) {
        Key = 0;
        ModalResult = mrCancel;
        Close();
    } else if (Key == Qt::Key_F2 &&
               !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        Key = 0;
        // currentRow is -1 without a current cell; DobleClickFila discards it.
        DobleClickFila(StringGrid->currentRow());
    } else if (ctrl && Key == Qt::Key_Z && soloLectura) {
        Key = 0;
        Close();
    } else if (ctrl && Key == Qt::Key_Plus && (Shift & Qt::KeypadModifier) && !soloLectura) {
        Key = 0;
        Close();
    } else if (fGENEINIC && fGENEINIC->TeclasEstandar) {
        fGENEINIC->TeclasEstandar->FormKeyDownStandard(this, Key, Shift);
    }
}

// Only widens. With a column of 150 and a widest name of 200, the column becomes 208 and the
// window grows by the same 58, so the value column keeps its room.
void TfGENEVLIS::AjustarPrimeraColumna()
{
    const QFontMetrics medidas(StringGrid->font());
    int mayor = 0;
    for (int fila = 1; fila < StringGrid->RowCount(); ++fila)
        mayor = qMax(mayor, medidas.horizontalAdvance(NombreMostrado(fila)));
    const int ancho = StringGrid->ColWidths(0);
    if (mayor > ancho) {
        const int aumento = mayor + 8 - ancho;
        StringGrid->SetColWidths(0, mayor + 8);
        resize(width() + aumento, height());
    }
    StringGrid->setFocus();
}

// Compares the whole field name, case included, and returns the first line that matches.
QString TfGENEVLIS::ConexionDe(const QString& Campo) const
{
    for (const QString& linea : ListaTablasConexion) {
        if (!linea.isEmpty() && ExtraerElemento(1, linea, QStringLiteral(">")) == Campo)
            return linea;
    }
    return {};
}

void TfGENEVLIS::DobleClickFila(int Fila)
{
    // Covers calls from the mouse and from F2 alike: title rows, rows out of range and locked rows
    // do nothing.
    if (Fila < StringGrid->FixedRows() || Fila >= StringGrid->RowCount() || FilaBloqueada(Fila))
        return;
    if (m_modo == QLatin1String("VisorCamposUsuario"))
        BusquedaCampoUsuario(Fila);
    else if (m_modo == QLatin1String("VisorAgregarDatos"))
        BusquedaConexion(Fila);
    // Reached in every mode, so a memo can be opened in the read-only view too. Null means no memo
    // field; a memo that is merely empty is not null and still opens.
    if (!TextoMemo(StringGrid->Cells(0, Fila)).isNull())
        EditarMemo(Fila);
}

void TfGENEVLIS::BusquedaCampoUsuario(int Fila)
{
    if (!fGENEINIC)
        return;
    // The user field's own look-up table, as CAMPOUSR defines it.
    TXOQTable camposUsr;
    camposUsr.SetTableName(QStringLiteral("dbo.CAMPOUSR"));
    if (!fGENEINIC->AperturaTablaOK(&camposUsr))
        return;
    const QString campo = StringGrid->Cells(0, Fila);
    QString tabla;
    // Stops at the first row that names this field and gives a table; a row with an empty table
    // name lets the search go on.
    for (camposUsr.First(); !camposUsr.Eof() && tabla.isEmpty(); camposUsr.Next()) {
        if (camposUsr.FieldByName(QStringLiteral("NombreCampo"))->AsString() == campo)
            tabla = camposUsr.FieldByName(QStringLiteral("NombreTablaConexion"))->AsString();
    }
    const QString valor = BuscarRegistroTabla(tabla);
    if (!valor.isEmpty())
        StringGrid->SetCells(1, Fila, valor);
}

void TfGENEVLIS::BusquedaConexion(int Fila)
{
    const QString campo = StringGrid->Cells(0, Fila);
    const QString conexion = ConexionDe(campo);
    if (conexion.isEmpty())
        return;
    const QString origen = ExtraerElemento(0, conexion, QStringLiteral(">"));
    // With the rule "?>Estado>Alta/Baja" the user picks from Alta and Baja, given as two lines,
    // and no table is searched.
    if (origen.contains(QLatin1Char('?'))) {
        const QString valores =
            ExtraerElemento(2, conexion, QStringLiteral(">")).replace(QLatin1Char('/'), "\r\n");
        const QString respuesta =
            SeleccionOpciones(QStringLiteral("Titulo=Selección de ") + SepararPalabras(campo) +
                                  QStringLiteral("\r\nModo=Normal"),
                              valores);
        if (!respuesta.isEmpty())
            StringGrid->SetCells(1, Fila, respuesta);
        return;
    }
    const QString valor = BuscarRegistroTabla(origen);
    if (valor.isEmpty())
        return; // a cancelled search changes nothing
    // A multiple selection adds to the cell: "A1" followed by picking "B2" gives "A1,B2".
    // ValidarDatos splits the value at the same commas.
    if (ExtraerElemento(3, conexion, QStringLiteral(">")).contains(QLatin1String("Multiseleccion")))
        StringGrid->SetCells(1, Fila, StringGrid->Cells(1, Fila) + QLatin1Char(',') + valor);
    else
        StringGrid->SetCells(1, Fila, valor);
}

// Goes through all the rows instead of stopping at the first bad one, so a single attempt to save
// warns about each field that fails. Modes other than "VisorAgregarDatos" pass unchecked.
bool TfGENEVLIS::ValidarDatos()
{
    if (m_modo != QLatin1String("VisorAgregarDatos"))
        return true;
    bool correcto = true;
    for (int fila = 1; fila < StringGrid->RowCount(); ++fila) {
        const QString campo = StringGrid->Cells(0, fila);
        const QString conexion = ConexionDe(campo);
        if (conexion.isEmpty())
            continue;
        const QString origen = ExtraerElemento(0, conexion, QStringLiteral(">"));
        const QString opciones = ExtraerElemento(3, conexion, QStringLiteral(">"));
        QString valor = StringGrid->Cells(1, fila);
        if (origen.contains(QLatin1Char('?'))) {
            const QStringList fijos =
                ExtraerElemento(2, conexion, QStringLiteral(">")).split(QLatin1Char('/'));
            // The whole value must equal one entry, letter case aside: with "Alta/Baja", "alta"
            // passes and an empty value does not.
            if (!fijos.contains(valor, Qt::CaseInsensitive)) {
                MensajeAviso(QStringLiteral("¡El valor para el campo ") + SepararPalabras(campo) +
                             QStringLiteral(" es incorrecto!"));
                correcto = false;
            }
            continue;
        }
        // A comma left at the end would make an empty last part that names no record. It is cut
        // and the cell rewritten, so "A1,B2," is checked and kept as "A1,B2".
        if (opciones.contains(QLatin1String("Multiseleccion")) &&
            valor.endsWith(QLatin1Char(','))) {
            valor.chop(1);
            StringGrid->SetCells(1, fila, valor);
        }
        // An empty value names no record: an optional look-up may stay empty.
        if (opciones.contains(QLatin1String("NoValidar")) || !ModuloDatos || valor.isEmpty())
            continue;
        // Each part is looked up by itself. The first missing one ends the row, which gives one
        // warning per field however many parts are wrong.
        for (const QString& parte : valor.split(QLatin1Char(','))) {
            if (!ModuloDatos->ExisteRegistroSinTabla(origen, parte)) {
                MensajeAviso(QStringLiteral("¡No existe el valor para el campo ") +
                             SepararPalabras(campo + QLatin1Char('!')));
                correcto = false;
                break;
            }
        }
    }
    return correcto;
}

// Splits at the first separator, so a later one belongs to the text. A first matching line wins;
// the marks in its value turn back into CR LF.
QString TfGENEVLIS::TextoMemo(const QString& Campo) const
{
    for (const QString& linea : LineasTexto(ListaCamposMemo)) {
        const int separador = linea.indexOf(kSeparadorMemo);
        if (separador >= 0 && linea.left(separador) == Campo) {
            QString texto = linea.mid(separador + 1);
            return texto.replace(kSaltoMemo, QLatin1String("\r\n"));
        }
    }
    return {};
}

// Rewrites the entry in place; a field without a line in the list is not added. The text goes
// through AMemo because the list holds one entry per line, and a real line break would cut the
// entry in two.
void TfGENEVLIS::AsignarTextoMemo(const QString& Campo, const QString& Texto)
{
    QStringList lineas = LineasTexto(ListaCamposMemo);
    for (QString& linea : lineas) {
        if (linea.section(kSeparadorMemo, 0, 0) == Campo)
            linea = Campo + kSeparadorMemo + AMemo(Texto);
    }
    ListaCamposMemo = TextoLineas(lineas);
}

void TfGENEVLIS::EditarMemo(int Fila)
{
    const QString campo = StringGrid->Cells(0, Fila);
    const QString texto =
        EditarTexto(QStringLiteral("Titulo=Contenido del Campo: ") + AbreviarTexto(campo, 1) +
                        QStringLiteral("\r\nFormato=0,0,400,500"),
                    TextoMemo(campo));
    // A second edit starts from what the first one left.
    AsignarTextoMemo(campo, texto);
    // The cell gets the text with marks instead of line breaks, the same form the list holds, so
    // it stays on one line.
    StringGrid->SetCells(1, Fila, AMemo(texto));
}
