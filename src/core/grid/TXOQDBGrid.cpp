/*
 * Gives the data grid its row heights, record-wise keyboard and scroll movement, a popup menu, and
 * export to CSV or Excel. When the data set belongs to a `TXOQTable`, movement and reading go
 * through that table; otherwise they fall back to the base grid or the plain data set. An export
 * settles the name and format first, reads the table again whole if it was only partly loaded,
 * writes row by row, and then restores the position. The question to the AI reuses the silent
 * export and hands the file to `HookIA`. Menu clicks from every grid arrive at one shared handler,
 * which finds the grid through a property of the menu.
 */
#include "core/grid/TXOQDBGrid.h"

#include "core/data/components/TXOQDataSource.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/helperlib/TbcExcel.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QUrl>

// While this hook is empty, `PreguntarIAGrid` returns without exporting anything.
std::function<void(const QString&, const QString&, QString&)> TXOQDBGrid::HookIA;

// The filter index counts from 1, both on entry and on return; a filter that is not in the list
// comes back as 0. A cancelled dialog returns an empty name. The dialog's own overwrite question
// is switched off because `ExportarAExcel` asks it later, once the extension has been completed
// and the final name is known.
std::function<QString(const QString&, const QString&, const QStringList&, int&)>
    TXOQDBGrid::DialogoGuardar = [](const QString& titulo, const QString& propuesto,
                                    const QStringList& filtros, int& filtro) {
        QString elegido = filtros.value(filtro - 1);
        const QString nombre = QFileDialog::getSaveFileName(
            QApplication::activeWindow(), titulo, propuesto, filtros.join(";;"), &elegido,
            QFileDialog::DontConfirmOverwrite);
        filtro = int(filtros.indexOf(elegido)) + 1;
        return nombre;
    };

std::function<void(const QString&)> TXOQDBGrid::AbrirArchivo = [](const QString& archivo) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(archivo));
};

namespace {

// Name of the menu property that holds the grid; `PrepararMenu` writes it and `RejillaDe` reads
// it, so both must use the same name.
const char* const kPropiedadRejilla = "PopupComponent";

// The grid's CSV rule: doubled quotes, and quotes around a value that holds a quote, the
// separator or a line break.
QString ValorCsv(const QString& valor)
{
    QString v = valor;
    // Quotes are doubled before the outer ones are added, or the outer ones would be doubled as
    // well: a"b becomes a""b and then "a""b".
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (v.contains(QLatin1Char('"')) || v.contains(QLatin1Char(';')) ||
        v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r')))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    return v;
}

bool EsFechaVacia(const QDateTime& fecha)
{
    // 30/12/1899 is day zero of the TDateTime format, so a value with that date carries no real
    // day.
    return !fecha.isValid() || fecha.date() == QDate(1899, 12, 30);
}

bool EsCampoHora(const TField* f)
{
    // A date-time field counts as a time only by its name: a field called "HoraEntrada" is
    // exported as hours, one called "Fecha" as a date.
    return f->DataType() == ftTime ||
           (f->DataType() == ftDateTime && f->FieldName().contains("Hora", Qt::CaseInsensitive));
}

QString TextoMemo(const TField* f)
{
    QString t = f->AsString();
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.remove(QLatin1String("<ULTIMALINEA>"));
    return t;
}

// Memo columns of a query come back as plain text fields, so every text field gets the memo
// rule (its line breaks and end marks only ever come from memos).
bool EsMemo(const TField* f)
{
    return f->IsText();
}

// The text a cell shows in the CSV file (and the value handed to Excel's text cells).
QString TextoExportado(const TField* f)
{
    // The time test comes before the date test, because a date-time field holding an hour would
    // otherwise be written as a day. Midnight is a valid hour and gives 00:00:00; only null gives
    // an empty text.
    if (EsCampoHora(f))
        return f->IsNull() ? QString() : f->AsDateTime().toString("hh:mm:ss");
    if (f->IsDateTime())
        return EsFechaVacia(f->AsDateTime()) ? QString()
                                             : f->AsDateTime().toString("dd/MM/yyyy");
    if (EsMemo(f))
        return TextoMemo(f);
    return f->DisplayText();
}

} // namespace

TXOQDBGrid::TXOQDBGrid(QWidget* parent) : TDBGrid(parent)
{
    AplicarAlturaFilas();
}

TXOQDBGrid::~TXOQDBGrid()
{
    // The source is released only if it still points here, since another grid may have taken its
    // place in `MyGrid`.
    if (auto* fuente = qobject_cast<TXOQDataSource*>(DataSource()))
        if (fuente->MyGrid == this)
            fuente->MyGrid = nullptr;
}

TXOQTable* TXOQDBGrid::Tabla() const
{
    // Null when the grid shows a data set that does not come from a `TXOQTable`; callers must be
    // ready for that.
    auto* ds = qobject_cast<TXOQTableDataSet*>(DataSet());
    return ds ? ds->Tabla() : nullptr;
}

void TXOQDBGrid::SetDataSource(TDataSource* dataSource)
{
    // The old source has to be released before the base call, after which `DataSource()` answers
    // with the new one.
    if (auto* anterior = qobject_cast<TXOQDataSource*>(DataSource()))
        if (anterior->MyGrid == this)
            anterior->MyGrid = nullptr;
    TDBGrid::SetDataSource(dataSource);
    if (auto* nueva = qobject_cast<TXOQDataSource*>(dataSource))
        nueva->MyGrid = this;
}

void TXOQDBGrid::SetOptions(TDBGridOptions options)
{
    // Only the change from single to multiple selection needs the re-read; setting the same option
    // again, or removing it, goes straight to the base class.
    const bool activaMultiple = (options & dgMultiSelect) && !(Options() & dgMultiSelect);
    TXOQTable* tabla = Tabla();
    if (!activaMultiple || !tabla || !tabla->Active()) {
        TDBGrid::SetOptions(options);
        return;
    }
    // A multiple selection needs every row of the result at hand: the table is read again
    // whole, keeping its row and the columns the user hid.
    const QString marca = tabla->BookMark();
    // Visibility is kept by column position, so the restoring loop below stops at the shorter of
    // the two lists in case the number of columns changed on reopening.
    QStringList visibles;
    for (int i = 0; i < Columns.Count(); ++i)
        visibles << (Columns.Items(i)->Visible ? "True" : "False");
    TDBGrid::SetOptions(options);
    tabla->Close();
    tabla->Open();
    for (int i = 0; i < Columns.Count() && i < visibles.size(); ++i)
        Columns.Items(i)->Visible = visibles.at(i) == "True";
    LayoutChanged();
    tabla->SetBookMark(marca);
}

void TXOQDBGrid::SetCustomRowHeight(int altura)
{
    // Heights under 9 are ignored and the previous one stays. A valid height is stored even while
    // custom heights are off, and takes effect when `SetUseCustomRowHeight` turns them on.
    if (altura < 9 || altura == m_customRowHeight)
        return;
    m_customRowHeight = altura;
    if (m_useCustomRowHeight)
        AplicarAlturaFilas();
}

void TXOQDBGrid::SetUseCustomRowHeight(bool usar)
{
    if (usar == m_useCustomRowHeight)
        return;
    m_useCustomRowHeight = usar;
    AplicarAlturaFilas();
}

void TXOQDBGrid::AplicarAlturaFilas()
{
    // Without a custom height the row follows the font: the box around "Wg", which has a tall
    // letter and a descender, plus 4 pixels.
    const int altura = m_useCustomRowHeight ? m_customRowHeight
                                            : fontMetrics().boundingRect("Wg").height() + 4;
    // The header does not let a section go below its minimum size, so the minimum is lowered
    // before the heights are set.
    verticalHeader()->setMinimumSectionSize(qMin(altura, 9));
    SetDefaultRowHeight(altura);
    if (m_useCustomRowHeight)
        for (int fila = 0; fila < model()->rowCount(); ++fila)
            SetRowHeight(fila, altura);
    viewport()->update();
}

void TXOQDBGrid::DatosCambiados()
{
    TDBGrid::DatosCambiados();
    // The custom height is set row by row, so rows that arrive with new data need it applied
    // again.
    if (m_useCustomRowHeight)
        AplicarAlturaFilas();
}

void TXOQDBGrid::Loaded()
{
    // A second call must do nothing, or `PrepararMenu` would insert its entries in the menu again.
    if (m_cargado)
        return;
    m_cargado = true;
    // The form's key handler is taken from the window itself or, when the window is not a `TForm`,
    // from the nearest `TForm` among the parents. `LlamarTeclaFormulario` uses it for keys that
    // the grid handles itself.
    if (auto* form = qobject_cast<TForm*>(window()))
        FOldKeyDownEvent = form->OnKeyDown;
    else
        for (QObject* p = parent(); p; p = p->parent())
            if (auto* f = qobject_cast<TForm*>(p)) {
                FOldKeyDownEvent = f->OnKeyDown;
                break;
            }
    if (m_useCustomRowHeight)
        AplicarAlturaFilas();
    PrepararMenu();
}

void TXOQDBGrid::PrepararMenu()
{
    // A menu already assigned to the grid is kept and the two entries go in front of its own;
    // otherwise a new one is created.
    TPopupMenu* menu = PopupMenu();
    const bool propio = menu != nullptr;
    if (!menu) {
        QObject* propietario = parent() ? parent() : static_cast<QObject*>(this);
        menu = new TPopupMenu(propietario);
        SetPopupMenu(menu);
    }
    // The click handler is shared by all grids, so the menu has to carry the grid it belongs to.
    menu->setProperty(kPropiedadRejilla, QVariant::fromValue<QObject*>(this));
    TXOQDBGridPopupHandler* manejador = TXOQDBGridPopupHandler::Instancia();
    auto* exportar = new TMenuItem(menu, "Exportar a Excel");
    exportar->OnClick = [manejador](QObject* s) { manejador->ExportarAExcelMenuClick(s); };
    auto* preguntar = new TMenuItem(menu, "Preguntar a la IA");
    preguntar->OnClick = [manejador](QObject* s) { manejador->PreguntarIAMenuClick(s); };
    menu->Items()->Insert(0, exportar);
    menu->Items()->Insert(1, preguntar);
    // The separator is added only if the existing menu had entries of its own: after the two
    // insertions a count of 2 means it was empty.
    if (propio && menu->Items()->Count() > 2)
        menu->Items()->Insert(2, new TMenuItem(menu, "-"));
}

int TXOQDBGrid::FilasVisibles() const
{
    // Both limits are at least 1: the height to avoid dividing by zero, the result so that a tiny
    // grid still counts one row. A viewport of 200 pixels with rows of 20 gives 10.
    const int altura = qMax(1, DefaultRowHeight());
    return qMax(1, viewport()->height() / altura);
}

void TXOQDBGrid::SetScrollPosicion()
{
    TXOQTable* tabla = Tabla();
    if (!tabla || !tabla->Active())
        return;
    // The bar shows just three places: the start at Bof, the end at Eof and the middle for any
    // other record. It does not tell how far into the table the record is.
    QScrollBar* barra = verticalScrollBar();
    if (tabla->Bof())
        barra->setValue(barra->minimum());
    else if (tabla->Eof())
        barra->setValue(barra->maximum());
    else
        barra->setValue(barra->maximum() / 2);
}

void TXOQDBGrid::LlamarTeclaFormulario(int key, Qt::KeyboardModifiers shift)
{
    if (FOldKeyDownEvent)
        FOldKeyDownEvent(this, key, shift);
}

bool TXOQDBGrid::TeclaGrid(QKeyEvent* event)
{
    // True means the key is used up here, false leaves it to the standard handling. While a cell
    // editor is open, or without an active table, the base grid decides.
    TXOQTable* tabla = Tabla();
    if (!tabla || !tabla->Active() || state() == QAbstractItemView::EditingState)
        return TDBGrid::TeclaGrid(event);
    TDataSet* ds = DataSet();
    // The keypad flag is removed because the modifiers are compared for equality: Ctrl+End on the
    // numeric keypad must match, while Ctrl+Shift+End must not.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_End:
        if (mods != Qt::ControlModifier)
            return false;
        tabla->Last();
        LlamarTeclaFormulario(event->key(), event->modifiers());
        return true;
    case Qt::Key_Home:
        if (mods != Qt::ControlModifier)
            return false;
        tabla->First();
        LlamarTeclaFormulario(event->key(), event->modifiers());
        return true;
    case Qt::Key_PageUp:
        // The data set moves first; the table is asked to move only when the data set reports its
        // beginning. Page down mirrors this with Eof.
        ds->Prior();
        if (ds->Bof())
            tabla->Prior();
        return false; // then the standard page movement
    case Qt::Key_PageDown:
        ds->Next();
        if (ds->Eof())
            tabla->Next();
        return false;
    case Qt::Key_Up: {
        // The state is read before the move, since `Prior` may end the insertion. Leaving an
        // inserted row upwards is then followed by one `Next`, which takes back the step. At the
        // first record the key goes to the base grid instead.
        const bool insertando = tabla->State() == dsInsert;
        tabla->Prior();
        if (tabla->Bof())
            return TDBGrid::TeclaGrid(event);
        if (insertando)
            tabla->Next();
        return true;
    }
    case Qt::Key_Down:
        // Only at the end of the table does the base grid receive the key; otherwise the table has
        // already moved and the key is used up.
        tabla->Next();
        if (tabla->Eof())
            return TDBGrid::TeclaGrid(event);
        return true;
    default:
        return TDBGrid::TeclaGrid(event);
    }
}

void TXOQDBGrid::AccionScroll(int accion)
{
    TXOQTable* tabla = Tabla();
    if (!tabla || !tabla->Active())
        return;
    // A page step moves a single record, the same as a line step. Dragging is left out here;
    // `ThumbSoltado` deals with the position where the thumb is released.
    switch (accion) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        tabla->Prior();
        break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        tabla->Next();
        break;
    default:
        break;
    }
}

void TXOQDBGrid::ThumbSoltado(int p, int minimo, int maximo)
{
    TXOQTable* tabla = Tabla();
    if (!tabla || !tabla->Active())
        return;
    // Short ranges reach the end sooner. With a maximum of 100, a release above 70 goes to the
    // last record; with 15, above 9; with 8, above 4. At the other end, with a maximum of 100 and
    // a minimum of 0, 10 or less goes to the first record. Between the two limits nothing moves.
    const double max = maximo;
    if (p > 0.7 * max || (max < 20 && p > 0.6 * max) || (max < 10 && p > 0.5 * max))
        tabla->Last();
    else if (p <= qMax(double(minimo), 0.1 * max))
        tabla->First();
}

// ---------------------------------------------------------------- export

QList<TColumn*> TXOQDBGrid::ColumnasExportables() const
{
    QList<TColumn*> columnas;
    for (int i = 0; i < Columns.Count(); ++i) {
        TColumn* c = Columns.Items(i);
        TField* f = c->Field();
        // Hidden columns, columns without a field and binary fields have no text to export and are
        // left out.
        if (c->Visible && f && f->DataType() != ftBlob && f->DataType() != ftGraphic)
            columnas << c;
    }
    return columnas;
}

template <typename F> void TXOQDBGrid::RecorrerFilas(F porFila)
{
    // The table is walked instead of its data set when there is one. `porFila` receives no record:
    // it reads the fields at the current position, so the cursor really moves and the caller has
    // to restore it. Without a table, `DataSet()` must not be null.
    if (TXOQTable* tabla = Tabla()) {
        for (tabla->First(); !tabla->Eof(); tabla->Next())
            porFila();
        return;
    }
    TDataSet* ds = DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        porFila();
}

bool TXOQDBGrid::EscribirCsv(const QString& archivo, const QList<TColumn*>& columnas)
{
    // All lines are gathered in memory before the file is opened, so an exception while reading
    // rows leaves an existing file as it was.
    QStringList lineas;
    QStringList titulos;
    for (TColumn* c : columnas)
        titulos << ValorCsv(c->Title.Caption.isEmpty() ? c->Field()->DisplayLabel()
                                                       : c->Title.Caption);
    lineas << titulos.join(';');
    RecorrerFilas([&] {
        QStringList valores;
        for (TColumn* c : columnas)
            valores << ValorCsv(TextoExportado(c->Field()));
        lineas << valores.join(';');
    });
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The UTF-8 byte order mark lets Excel recognise the encoding; without it accented letters may
    // be shown wrongly.
    f.write("\xEF\xBB\xBF");
    f.write(lineas.join("\r\n").toUtf8());
    f.write("\r\n");
    return f.error() == QFileDevice::NoError;
}

bool TXOQDBGrid::EscribirExcel(const QString& archivo, const QList<TColumn*>& columnas,
                               bool silencio)
{
    TbcExcel excel;
    QString error;
    if (!excel.CrearDocumentoMasivo(archivo, error)) {
        if (!silencio)
            TMensajeria::Instance().Mostrar("A", "No ha sido posible crear el archivo. " + error);
        return false;
    }
    // The calls follow the order of the sheet's contents: column widths are opened and closed
    // before the sheet data begins, and each row is closed before the next one starts.
    excel.IniciarDatosColumnas();
    // Widths go from pixels to characters at about 7 pixels each, kept between 8 and 255: 140
    // pixels give 20, and 30 pixels give 4, raised to 8. Columns count from 1 in the document and
    // from 0 in the list.
    for (int i = 0; i < columnas.size(); ++i)
        excel.AsignarAnchoColumnaMasivo(i + 1, qBound(8, columnas.at(i)->Width / 7, 255));
    excel.CerrarDatosColumnas();
    excel.IniciarDatosHoja();
    excel.IniciarFilaMasivo(1);
    for (int i = 0; i < columnas.size(); ++i) {
        TColumn* c = columnas.at(i);
        excel.AsignarValorCeldaStringMasivo(
            1, i + 1, c->Title.Caption.isEmpty() ? c->Field()->DisplayLabel() : c->Title.Caption);
    }
    excel.CerrarFilaMasivo();
    const QChar decimal = QLatin1Char(','); // the program's fixed Spanish number texts
    // Row 1 holds the titles; the counter is raised before each record, so the data starts at row
    // 2.
    int fila = 1;
    RecorrerFilas([&] {
        ++fila;
        excel.IniciarFilaMasivo(fila);
        for (int i = 0; i < columnas.size(); ++i) {
            TField* f = columnas.at(i)->Field();
            const int col = i + 1;
            // The first matching type wins, so hours must be tested before dates. An empty date
            // writes no cell at all. A decimal passes with a point instead of the comma: "12,5" is
            // handed over as "12.5".
            if (EsCampoHora(f))
                excel.AsignarValorCeldaHoraMasivo(fila, col, TextoExportado(f));
            else if (f->IsDateTime()) {
                if (!EsFechaVacia(f->AsDateTime()))
                    excel.AsignarValorCeldaFechaMasivo(fila, col, TextoExportado(f));
            } else if (EsMemo(f))
                excel.AsignarValorCeldaStringMasivo(fila, col, TextoMemo(f));
            else if (f->IsDecimal())
                excel.AsignarValorCeldaDecimalMasivo(
                    fila, col, f->DisplayText().replace(decimal, QLatin1Char('.')));
            else if (f->IsInteger())
                excel.AsignarValorCeldaIntegerMasivo(fila, col, f->DisplayText());
            else
                excel.AsignarValorCeldaStringMasivo(fila, col, f->DisplayText());
        }
        excel.CerrarFilaMasivo();
    });
    excel.CerrarDatosHoja();
    if (!excel.CerrarDocumentoMasivo(error)) {
        if (!silencio)
            TMensajeria::Instance().Mostrar("A", "No ha sido posible grabar el archivo. " + error);
        return false;
    }
    return true;
}

bool TXOQDBGrid::ExportarAExcel(const QString& nombreArchivo, const QString& opciones)
{
    TMensajeria& mensajes = TMensajeria::Instance();
    // Options are found anywhere in the text and in either case, so "SinDialogo" from
    // `PreguntarIAGrid` works. Silent mode shows no dialog, question or message: the result is the
    // only sign of failure.
    const bool silencio = opciones.contains("SINDIALOGO", Qt::CaseInsensitive);
    bool csv = opciones.contains("FORMATOCSV", Qt::CaseInsensitive);
    TDataSet* ds = DataSet();
    if (!DataSource() || !ds)
        return false;
    if (!ds->Active()) {
        if (!silencio)
            mensajes.Mostrar("A", "La tabla o consulta debe estar activada previamente.");
        return false;
    }
    const QList<TColumn*> columnas = ColumnasExportables();
    if (columnas.isEmpty()) {
        if (!silencio)
            mensajes.Mostrar("A", "No hay columnas visibles para exportar.");
        return false;
    }
    QString archivo = nombreArchivo;
    if (!silencio) {
        const QStringList filtros = {"Archivos Excel (*.xlsx)", "Archivos CSV (*.csv)",
                                     "Todos los Archivos (*.*)"};
        int filtro = csv ? 2 : 1;
        const QString base = archivo.isEmpty() ? objectName() : archivo;
        // The extension is added when the name has none, and also whenever the object name is the
        // base, even if that name contains a dot.
        const QString propuesto = QFileInfo(base).completeSuffix().isEmpty() || base == objectName()
                                      ? base + (csv ? ".csv" : ".xlsx")
                                      : base;
        archivo = DialogoGuardar("Introducir el Nombre del Fichero de exportación", propuesto,
                                 filtros, filtro);
        if (archivo.isEmpty())
            return false;
        // Filter 2 is CSV; the Excel and all-files filters both leave Excel as the format until
        // the extension is looked at.
        csv = filtro == 2;
    }
    const QFileInfo info(archivo);
    if (info.fileName().isEmpty())
        return false;
    // A known extension outweighs the filter: "lista.csv" is written as CSV even under the Excel
    // filter. A name without extension gets the one of the format, and any other extension stays
    // with the format already chosen.
    const QString extension = info.suffix().toLower();
    if (extension == "csv")
        csv = true;
    else if (extension == "xlsx")
        csv = false;
    else if (extension.isEmpty())
        archivo += csv ? ".csv" : ".xlsx";
    // This comes after the extension is completed, so the question is about the file that will
    // really be written. In silent mode an existing file is replaced without asking.
    if (QFile::exists(archivo) && !silencio &&
        mensajes.Mostrar("C", "El archivo ya existe. Desea reemplazarlo?", "NO") != "SI")
        return false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    TXOQTable* tabla = Tabla();
    // A table that does not show all its rows is read again in full for the export; one already
    // loaded whole is not reopened. Its own bookmark is taken before closing, as the position is
    // needed again after the final reopening.
    const bool leerEntera = tabla && !tabla->Mostrar100Percent;
    QString marcaTabla;
    if (leerEntera) {
        marcaTabla = tabla->BookMark();
        tabla->Mostrar100Percent = true;
        tabla->Close();
        tabla->Open();
    }
    ds = DataSet();
    const QList<TColumn*> columnasLeidas = ColumnasExportables(); // after the re-read
    // Linked controls stay disconnected while the cursor runs through the rows, until the position
    // has been restored.
    ds->DisableControls();
    const TBookmark marca = ds->GetBookmark();
    bool correcto = false;
    // Exceptions become a false result here, so that the position, the table's reading mode and
    // the cursor shape are still restored below.
    try {
        correcto = csv ? EscribirCsv(archivo, columnasLeidas)
                       : EscribirExcel(archivo, columnasLeidas, silencio);
    } catch (...) {
        correcto = false;
    }
    if (ds->BookmarkValid(marca))
        ds->GotoBookmark(marca);
    if (leerEntera) {
        // The flag goes back before reopening, so the table returns to its partial reading. The
        // reopening loses the position set just above, hence the separate table bookmark.
        tabla->Mostrar100Percent = false;
        tabla->Close();
        tabla->Open();
        tabla->SetBookMark(marcaTabla);
    }
    DataSet()->EnableControls();
    QApplication::restoreOverrideCursor();
    if (correcto && !silencio &&
        mensajes.Mostrar("C",
                         "El resultado ha sido guardado en " + archivo +
                             ". Desea abrir el archivo y visualizar su contenido?",
                         "NO") == "SI")
        AbrirArchivo(archivo);
    return correcto;
}

void TXOQDBGrid::PreguntarIAGrid()
{
    if (!HookIA || !DataSet() || !DataSet()->Active())
        return;
    // A private file of this user (the shared temporary folder is readable by others).
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(carpeta);
    const QString nombre = objectName().isEmpty() ? QStringLiteral("TXOQDBGrid") : objectName();
    const QString archivo = QDir(carpeta).filePath(nombre + "_IA.xlsx");
    if (!ExportarAExcel(archivo, "SinDialogo"))
        return;
    QString respuesta;
    try {
        // The export exists only during this call and is deleted afterwards, also when the hook
        // throws. A hook that works on after returning must therefore have read the file already.
        HookIA(archivo, "Origen:TXOQDBGrid", respuesta);
    } catch (...) {
        QFile::remove(archivo);
        throw;
    }
    QFile::remove(archivo);
}

// ---------------------------------------------------------------- popup handler

TXOQDBGridPopupHandler* TXOQDBGridPopupHandler::Instancia()
{
    // Created on first use and never deleted, so the pointer kept by the menu actions stays valid
    // until the program ends.
    static TXOQDBGridPopupHandler* instancia = new TXOQDBGridPopupHandler;
    return instancia;
}

TXOQDBGrid* TXOQDBGridPopupHandler::RejillaDe(QObject* Sender)
{
    // The sender is a menu item whose parent chain leads to its popup menu. Null comes back when
    // no menu is found or it carries no grid, and the click then does nothing.
    for (QObject* o = Sender; o; o = o->parent())
        if (auto* menu = qobject_cast<TPopupMenu*>(o))
            return qobject_cast<TXOQDBGrid*>(menu->property(kPropiedadRejilla).value<QObject*>());
    return nullptr;
}

void TXOQDBGridPopupHandler::ExportarAExcelMenuClick(QObject* Sender)
{
    if (TXOQDBGrid* rejilla = RejillaDe(Sender))
        rejilla->ExportarAExcel();
}

void TXOQDBGridPopupHandler::PreguntarIAMenuClick(QObject* Sender)
{
    if (TXOQDBGrid* rejilla = RejillaDe(Sender))
        rejilla->PreguntarIAGrid();
}
