/*
 * Runs the dialog components by copying their settings into a Qt dialog and, once accepted,
 * copying the choices back. Control always starts in TCommonDialog::Execute, which gets its answer
 * either from the process-wide answerer or from the subclass's EjecutarVentana. Both routes then
 * meet in Aceptado, where file names get their extension and a print job settles on a printer or a
 * PDF file. File filters go through one parser, so the position of a pair means the same in the Qt
 * filter list and in FilterIndex. The printer dialogs work directly on a QPrinter that outlives
 * the run, by default the shared one from Printer().
 */
#include "platform/ui/DialogosEstandar.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace
{

// One "Description|pattern" pair of a filter text.
struct TParFiltro {
    QString descripcion;
    // Holds at least "*" once Patrones has filled it, so a reader can take the first entry as the
    // pair's main pattern.
    QStringList patrones;
};

// The patterns of a pair: ";", "," or blanks between them, surrounding parentheses dropped;
// "*.*" meant every file (with or without a dot) where these filters were written.
QStringList Patrones(QString texto)
{
    texto = texto.trimmed();
    if (texto.startsWith(QLatin1Char('(')) && texto.endsWith(QLatin1Char(')')))
        texto = texto.mid(1, texto.size() - 2);
    static const QRegularExpression separadores(QStringLiteral("[;,\\s]+"));
    QStringList patrones = texto.split(separadores, Qt::SkipEmptyParts);
    for (QString& p : patrones)
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
    // Two "*.*" entries have both become "*" by now, so duplicates are removed only after the
    // replacement.
    patrones.removeDuplicates();
    if (patrones.isEmpty())
        patrones << QStringLiteral("*");
    return patrones;
}

// Splits at each bar and takes the parts two by two. "Excel (*.xlsx)|*.xlsx|CSV (*.csv)" has three
// parts: the first pair is Excel with *.xlsx, and the second has no pattern part, so CSV takes
// *.csv from its own parentheses. The order of the pairs is kept, because FilterIndex counts on
// it.
QList<TParFiltro> ParesFiltro(const QString& Filter)
{
    QList<TParFiltro> pares;
    // Splitting an empty text would still give one empty part, and so a catch-all pair; a blank
    // filter must give no pairs.
    if (Filter.trimmed().isEmpty())
        return pares;
    // Patterns in parentheses at the end of a description repeat the pair's own.
    static const QRegularExpression finalPatrones(
        QStringLiteral("\\s*\\(([^()]*[*?][^()]*)\\)\\s*$"));
    const QStringList partes = Filter.split(QLatin1Char('|'));
    for (int i = 0; i < partes.size(); i += 2) {
        QString descripcion = partes[i].trimmed();
        QString patron = i + 1 < partes.size() ? partes[i + 1] : QString();
        const QRegularExpressionMatch m = finalPatrones.match(descripcion);
        // Only parentheses that contain "*" or "?" count as patterns, so "Informe (antiguo)" keeps
        // its full description.
        if (m.hasMatch()) {
            if (patron.trimmed().isEmpty())
                patron = m.captured(1);
            // FiltrosQt appends the patterns again, so leaving them here would show them twice.
            descripcion = descripcion.left(m.capturedStart()).trimmed();
        }
        pares.append({descripcion, Patrones(patron)});
    }
    return pares;
}

QString SinPunto(const QString& extension)
{
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

} // namespace

// ---- TCommonDialog ----

TCommonDialog::TCommonDialog(QObject* owner)
    : QObject(owner)
{
}

// OnShow runs before the answerer is looked up, so a handler can still change the settings or the
// answerer for this very run. Aceptado runs before OnClose, so that handler sees the completed
// choices; after a cancel Aceptado is skipped but OnClose still runs.
bool TCommonDialog::Execute()
{
    if (OnShow)
        OnShow(this);
    // A copy: the answerer may replace itself while it answers.
    const TRespondedor respondedor = Respondedor;
    const bool aceptado =
        respondedor ? respondedor(*this) : EjecutarVentana(QApplication::activeWindow());
    if (aceptado)
        Aceptado();
    if (OnClose)
        OnClose(this);
    return aceptado;
}

// The initializer takes the previous answerer out before the body installs the new one; the other
// order would lose it. Nested scopes must end in reverse order of creation, or an older answerer
// is put back too early.
TRespuestaDialogos::TRespuestaDialogos(TCommonDialog::TRespondedor respondedor)
    : m_anterior(std::move(TCommonDialog::Respondedor))
{
    TCommonDialog::Respondedor = std::move(respondedor);
}

TRespuestaDialogos::~TRespuestaDialogos()
{
    TCommonDialog::Respondedor = std::move(m_anterior);
}

// ---- TOpenDialog / TSaveDialog ----

TOpenDialog::TOpenDialog(QObject* owner)
    : TCommonDialog(owner)
{
}

TSaveDialog::TSaveDialog(QObject* owner)
    : TOpenDialog(owner)
{
}

// Entry n of the list belongs to FilterIndex n + 1. Qt wants blanks between patterns, so
// "Excel|*.xls;*.xlsx" becomes "Excel (*.xls *.xlsx)".
QStringList TOpenDialog::FiltrosQt(const QString& Filter)
{
    QStringList filtros;
    for (const TParFiltro& par : ParesFiltro(Filter)) {
        const QString patrones = par.patrones.join(QLatin1Char(' '));
        filtros << (par.descripcion.isEmpty()
                        ? patrones
                        : par.descripcion + QStringLiteral(" (") + patrones + QLatin1Char(')'));
    }
    return filtros;
}

QString TOpenDialog::ExtensionFiltro(const QString& Filter, int Indice)
{
    const QList<TParFiltro> pares = ParesFiltro(Filter);
    if (Indice < 1 || Indice > pares.size())
        return {};
    // Only the first pattern decides: "*.xls;*.xlsx" gives "xls". The expression accepts "*."
    // followed by text without wildcards, so "*", "*.x?" and "datos*.csv" give an empty result.
    const QString patron = pares[Indice - 1].patrones.value(0);
    static const QRegularExpression concreta(QStringLiteral("^\\*\\.([^*?\\[\\]]+)$"));
    const QRegularExpressionMatch m = concreta.match(patron);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString TOpenDialog::CompletarExtension(const QString& Nombre) const
{
    // An empty DefaultExt turns completion off even when the filter names an extension. Whatever
    // follows the last dot counts as an extension: "informe.v2" stays as it is, while "informe"
    // with DefaultExt "xls" and "*.xlsx" selected becomes "informe.xlsx".
    if (Nombre.isEmpty() || DefaultExt.isEmpty() || !QFileInfo(Nombre).suffix().isEmpty())
        return Nombre;
    QString extension = ExtensionFiltro(Filter, FilterIndex);
    if (extension.isEmpty())
        extension = SinPunto(DefaultExt);
    return Nombre + QLatin1Char('.') + extension;
}

bool TOpenDialog::EjecutarVentana(QWidget* padre)
{
    QFileDialog dialogo(padre, Title);
    dialogo.setObjectName(objectName().isEmpty() ? QStringLiteral("TOpenDialog") : objectName());
    if (Guardar()) {
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
    } else {
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        // ofAllowMultiSelect is tested first, and its mode accepts existing files only, with or
        // without ofFileMustExist.
        dialogo.setFileMode(Options & ofAllowMultiSelect ? QFileDialog::ExistingFiles
                            : Options & ofFileMustExist  ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    }
    if (Options & ofForceShowHidden)
        dialogo.setFilter(dialogo.filter() | QDir::Hidden);
    const QStringList filtros = FiltrosQt(Filter);
    // Besides having nothing to show, an empty list would give std::clamp an upper bound of 0
    // below its lower bound of 1, which is undefined. With two filters, a FilterIndex of 0 selects
    // the first and 9 the second.
    if (!filtros.isEmpty()) {
        dialogo.setNameFilters(filtros);
        dialogo.selectNameFilter(
            filtros.value(std::clamp(FilterIndex, 1, int(filtros.size())) - 1));
    }
    // A proposed name with its own folder opens there; a bare name opens in InitialDir.
    const QFileInfo propuesto(FileName);
    const QString carpeta =
        FileName.contains(QLatin1Char('/')) ? propuesto.absolutePath() : InitialDir;
    if (!carpeta.isEmpty())
        dialogo.setDirectory(carpeta);
    if (!FileName.isEmpty())
        dialogo.selectFile(propuesto.fileName());
    // Nothing has been written to the component yet, so a cancel leaves FileName, Files and
    // FilterIndex as they were.
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    Files = dialogo.selectedFiles();
    FileName = Files.value(0);
    // Gives -1 when there are no filters or the dialog reports one not in the list; FilterIndex
    // then keeps its value.
    const int indice = int(filtros.indexOf(dialogo.selectedNameFilter()));
    if (indice >= 0)
        FilterIndex = indice + 1;
    return true;
}

// FilterIndex must already hold the user's choice, because CompletarExtension reads it. With one
// file or none in Files, FileName is the one that counts and Files is rebuilt from it, so an
// answerer need only write FileName.
void TOpenDialog::Aceptado()
{
    FileName = CompletarExtension(FileName);
    if (Files.size() <= 1)
        Files = QStringList{FileName};
    else
        for (QString& archivo : Files)
            archivo = CompletarExtension(archivo);
}

// ---- Printers ----

QPrinter& Printer()
{
    // Kept to the end of the process, as the component library's printer object was; never
    // destroyed, so no print plug-in is torn down after the application object.
    static QPrinter* impresora = new QPrinter;
    return *impresora;
}

bool HayImpresorasInstaladas()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

TPrintDialog::TPrintDialog(QObject* owner)
    : TCommonDialog(owner)
{
}

// The printer given to SetImpresora is only borrowed: it must outlive its use here.
QPrinter& TPrintDialog::Impresora() const
{
    return m_impresora ? *m_impresora : Printer();
}

QString TPrintDialog::Destino() const
{
    return PrintToFile ? QStringLiteral("Archivo PDF ") + FileName
                       : QStringLiteral("Impresora ") + PrinterName;
}

QString TPrintDialog::ArchivoPorDefecto() const
{
    QString nombre = Impresora().docName().trimmed();
    // A slash in the document name would be read as a folder: "Ventas A/B" becomes "Ventas
    // A-B.pdf" in the home folder.
    nombre.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (nombre.isEmpty())
        nombre = QStringLiteral("Documento");
    return QDir::homePath() + QLatin1Char('/') + nombre + QStringLiteral(".pdf");
}

void TPrintDialog::PasarAImpresora(QPrinter& impresora) const
{
    impresora.setCopyCount(std::max(1, Copies));
    impresora.setCollateCopies(Collate);
    // An incomplete or reversed range, such as 3 to 0 or 5 to 3, is passed as 0, 0, which tells
    // QPrinter that no range is set.
    if (FromPage > 0 && ToPage >= FromPage)
        impresora.setFromTo(FromPage, ToPage);
    else
        impresora.setFromTo(0, 0);
    impresora.setPrintRange(PrintRange == prSelection  ? QPrinter::Selection
                            : PrintRange == prPageNums ? QPrinter::PageRange
                                                       : QPrinter::AllPages);
    if (PrintToFile || !HayImpresorasInstaladas()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(FileName.isEmpty() ? ArchivoPorDefecto() : FileName);
    } else {
        // The printer object is kept between runs, so a file name from an earlier PDF run must be
        // cleared; LeerDeImpresora would otherwise take it as printing to a file.
        impresora.setOutputFileName({});
        impresora.setOutputFormat(QPrinter::NativeFormat);
        if (!PrinterName.isEmpty())
            impresora.setPrinterName(PrinterName);
    }
}

void TPrintDialog::LeerDeImpresora(const QPrinter& impresora)
{
    FileName = impresora.outputFileName();
    // The file field may be left on a folder: the document's name goes into that folder.
    if (!FileName.isEmpty() && (FileName.endsWith(QLatin1Char('/')) || QFileInfo(FileName).isDir()))
        FileName = QDir(FileName).filePath(QFileInfo(ArchivoPorDefecto()).fileName());
    // Either sign is enough, a PDF format or a file name. FileName therefore has to be read first,
    // and PrinterName depends on the result.
    PrintToFile = impresora.outputFormat() == QPrinter::PdfFormat || !FileName.isEmpty();
    PrinterName = PrintToFile ? QString() : impresora.printerName();
    Copies = impresora.copyCount();
    Collate = impresora.collateCopies();
    FromPage = impresora.fromPage();
    ToPage = impresora.toPage();
    PrintRange = impresora.printRange() == QPrinter::Selection  ? prSelection
                 : impresora.printRange() == QPrinter::AllPages ? prAllPages
                                                                : prPageNums;
}

bool TPrintDialog::EjecutarVentana(QWidget* padre)
{
    QPrinter& impresora = Impresora();
    // The dialog takes its initial values from the printer, so the component's settings go there
    // first. They stay in the printer after a cancel; only the component is left unchanged.
    PasarAImpresora(impresora);
    QPrintDialog dialogo(&impresora, padre);
    dialogo.setObjectName(objectName().isEmpty() ? QStringLiteral("TPrintDialog") : objectName());
    QAbstractPrintDialog::PrintDialogOptions opciones =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    // Without printers a file is the only place to print to.
    if (!HayImpresorasInstaladas() ||
        ((Options & poPrintToFile) && !(Options & poDisablePrintToFile)))
        opciones |= QAbstractPrintDialog::PrintToFile;
    if (Options & poPageNums)
        opciones |= QAbstractPrintDialog::PrintPageRange;
    if (Options & poSelection)
        opciones |= QAbstractPrintDialog::PrintSelection;
    dialogo.setOptions(opciones);
    // The upper limit is never below the lower one: MinPage 5 with MaxPage 0 gives 5 to 5.
    if (MinPage > 0 || MaxPage > 0)
        dialogo.setMinMax(MinPage, std::max(MinPage, MaxPage));
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    LeerDeImpresora(impresora);
    return true;
}

void TPrintDialog::Aceptado()
{
    // A printer that is not installed (or none at all) cannot be printed on: the print goes
    // to a PDF file, and PrinterName / FileName say so.
    if (!PrintToFile &&
        (PrinterName.isEmpty() ? !HayImpresorasInstaladas()
                               : !QPrinterInfo::availablePrinterNames().contains(PrinterName))) {
        PrintToFile = true;
        PrinterName.clear();
    }
    if (PrintToFile && FileName.isEmpty())
        FileName = ArchivoPorDefecto();
    // The answerer writes only to the component, and the fields may just have been corrected
    // above, so the printer is filled again here. Only then can it tell which printer an empty
    // PrinterName stands for.
    PasarAImpresora(Impresora());
    if (!PrintToFile && PrinterName.isEmpty())
        PrinterName = Impresora().printerName();
}

TPrinterSetupDialog::TPrinterSetupDialog(QObject* owner)
    : TCommonDialog(owner)
{
}

QPrinter& TPrinterSetupDialog::Impresora() const
{
    return m_impresora ? *m_impresora : Printer();
}

// The Qt dialog changes the printer itself, so there are no choices to copy back to the component.
bool TPrinterSetupDialog::EjecutarVentana(QWidget* padre)
{
    QPageSetupDialog dialogo(&Impresora(), padre);
    dialogo.setObjectName(objectName().isEmpty() ? QStringLiteral("TPrinterSetupDialog")
                                                 : objectName());
    return dialogo.exec() == QDialog::Accepted;
}

// ---- Font and colour ----

TFontDialog::TFontDialog(QObject* owner)
    : TCommonDialog(owner)
{
}

bool TFontDialog::EjecutarVentana(QWidget* padre)
{
    QFontDialog dialogo(Font, padre);
    dialogo.setObjectName(objectName().isEmpty() ? QStringLiteral("TFontDialog") : objectName());
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // Read only after acceptance, so a cancel keeps the font the dialog opened with.
    Font = dialogo.selectedFont();
    return true;
}

TColorDialog::TColorDialog(QObject* owner)
    : TCommonDialog(owner)
{
}

bool TColorDialog::EjecutarVentana(QWidget* padre)
{
    QColorDialog dialogo(Color, padre);
    dialogo.setObjectName(objectName().isEmpty() ? QStringLiteral("TColorDialog") : objectName());
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    Color = dialogo.selectedColor();
    return true;
}
