/*
 * Gives the framework's forms their shared window services, from printer metrics and control
 * placement to tree search, printing, file loading and program restart. Most functions stand alone
 * and return quietly when handed a null control. Tree search and tree printing share one walk that
 * lists the nodes in display order. The print dialog and the restart are held in replaceable
 * function objects that the printing and parameter-closing routines call, and the main window and
 * its MDI area come from EntornoVentanas.
 */
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasProceso.h"
#include "platform/base/AyudaSistema.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>

namespace
{

constexpr int kResolucionSinImpresora = 600;

// The default printer, or none.
bool ImpresoraPorDefecto(QPrinter& impresora)
{
    // Both checks are needed: there may be no default printer at all, or one whose name does not
    // give a valid QPrinter.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    impresora.setPrinterName(info.printerName());
    return impresora.isValid();
}

// QPrinter has a single resolution, so the X and Y functions both return this value.
int Resolucion()
{
    QPrinter impresora(QPrinter::HighResolution);
    if (!ImpresoraPorDefecto(impresora))
        return kResolucionSinImpresora;
    return impresora.resolution();
}

// The physical offset is the printer's minimum margin at the top-left corner.
QPoint MargenFisico()
{
    QPrinter impresora(QPrinter::HighResolution);
    if (!ImpresoraPorDefecto(impresora))
        return {};
    QPageLayout disposicion = impresora.pageLayout();
    // The margins are set to the smallest the printer accepts and then read back in pixels at its
    // resolution. A minimum left margin of 12 points at 600 pixels per inch gives 12 / 72 * 600 =
    // 100.
    disposicion.setMargins(disposicion.minimumMargins());
    const QMargins margenes = disposicion.marginsPixels(impresora.resolution());
    return QPoint(margenes.left(), margenes.top());
}

// The indexes of the first column of a model in display order (parents before children).
void RecorrerNodos(const QAbstractItemModel* modelo, const QModelIndex& padre,
                   QList<QModelIndex>& nodos)
{
    // A node is added before the call goes down into its children, which gives the top-to-bottom
    // order of a fully expanded tree. Collapsed branches are included too, because the walk asks
    // the model and not the view.
    for (int fila = 0; fila < modelo->rowCount(padre); ++fila) {
        const QModelIndex indice = modelo->index(fila, 0, padre);
        nodos << indice;
        RecorrerNodos(modelo, indice, nodos);
    }
}

// Counts the ancestors of a node: 0 for a top-level node, 1 for its child. The count runs up to
// the model's root, whatever root index the view has.
int Nivel(QModelIndex indice)
{
    int nivel = 0;
    while (indice.parent().isValid()) {
        indice = indice.parent();
        ++nivel;
    }
    return nivel;
}

// Application-wide filter that shows a widget's hint itself so that it can set how long the hint
// stays. Returning true ends the handling of the event; returning false leaves it to Qt's normal
// path.
class TFiltroHints : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The filter sees the events of every object in the application's main thread, so the type
        // test comes first; it also makes the cast to QWidget valid.
        if (evento->type() != QEvent::ToolTip || !objeto->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(objeto);
        const QString hint = widget->toolTip();
        // With no hint of its own the widget handles the event as usual, and Qt may then offer it
        // to the parent, where this filter looks again.
        if (hint.isEmpty())
            return false;
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        QToolTip::showText(ayuda->globalPos(), hint, widget, QRect(), DuracionHint(hint));
        return true;
    }
};

// Prints what the viewport shows at this moment on one page, scaled to fit with its proportions
// kept.
void ImprimirAreaVisible(QTreeView* arbol, QPrinter& impresora)
{
    const QPixmap imagen = arbol->viewport()->grab();
    QPainter pintor(&impresora);
    const QRect pagina = pintor.viewport();
    // The viewport is the target area on the page and the window is the image's own coordinates,
    // so drawing at 0,0 fills that area. An image of 400 x 200 on a page of 4000 x 6000 is printed
    // at 4000 x 2000.
    const QSize tamano = imagen.size().scaled(pagina.size(), Qt::KeepAspectRatio);
    pintor.setViewport(pagina.x(), pagina.y(), tamano.width(), tamano.height());
    pintor.setWindow(imagen.rect());
    pintor.drawPixmap(0, 0, imagen);
}

void ImprimirTexto(const QString& titulo, const QString& texto, QPrinter& impresora)
{
    QTextDocument documento;
    // Escaping prints characters such as "<" in a node's text as they are, and the pre block keeps
    // the blanks that show the tree's levels.
    QString html = QStringLiteral("<h3>") + titulo.toHtmlEscaped() + QStringLiteral("</h3><pre>") +
                   texto.toHtmlEscaped() + QStringLiteral("</pre>");
    documento.setHtml(html);
    documento.print(&impresora);
}

} // namespace

TForm* FormularioPropietario(QObject* componente)
{
    // The search starts at the parent, so a form passed in gets the form that owns it, or null.
    for (QObject* o = componente ? componente->parent() : nullptr; o; o = o->parent()) {
        if (auto* form = qobject_cast<TForm*>(o))
            return form;
    }
    return nullptr;
}

int ResolucionImpresoraX()
{
    return Resolucion();
}

int ResolucionImpresoraY()
{
    return Resolucion();
}

int MargenFisicoImpresoraX()
{
    return MargenFisico().x();
}

int MargenFisicoImpresoraY()
{
    return MargenFisico().y();
}

void OcultarCamposNoVisiblesUsuario(QWidget* formulario)
{
    // An empty list means that nothing is hidden for this user, and the search through the
    // children is skipped.
    if (!formulario || TModuloDatos::CamposNoVisiblesUsuarioActivo.isEmpty())
        return;
    for (QWidget* w : formulario->findChildren<QWidget*>()) {
        if (auto* grid = qobject_cast<TDBGrid*>(w)) {
            bool cambiado = false;
            for (int i = 0; i < grid->Columns.Count(); ++i) {
                TColumn* columna = grid->Columns.Items(i);
                // Columns already hidden are not counted as a change. This function only hides:
                // calling it again for another user does not bring a column or control back.
                if (columna->Visible && EsCampoNoVisibleUsuarioActual(columna->FieldName)) {
                    columna->Visible = false;
                    cambiado = true;
                }
            }
            // The grid lays itself out once after all its columns, and not at all when none
            // changed.
            if (cambiado)
                grid->LayoutChanged();
        } else if (EsControlDatos(w)) {
            const QString campo = DataFieldDe(w);
            if (!campo.isEmpty() && EsCampoNoVisibleUsuarioActual(campo))
                w->hide();
        }
    }
}

void AlinearControl(QWidget* control, const QString& posicion)
{
    if (!control)
        return;
    QWidget* padre = control->parentWidget();
    if (!padre)
        padre = EntornoVentanas().VentanaPrincipal;
    if (!padre)
        return;
    // Positions are worked out from the size of the parent's contents. With an area of 300 x 200
    // and a control of 100 x 50, "Centro" moves it to 100,75 and "Derecha" puts its left edge at
    // 196; with its left edge at 20, "Expandir-Derecha" makes it 276 wide. An unknown position
    // leaves the geometry as it was.
    const QSize area = padre->contentsRect().size();
    QRect g = control->geometry();
    if (posicion == QLatin1String("Centro")) {
        g.moveTo((area.width() - g.width()) / 2, (area.height() - g.height()) / 2);
    } else if (posicion == QLatin1String("Centro-Horizontal")) {
        g.moveLeft((area.width() - g.width()) / 2);
    } else if (posicion == QLatin1String("Centro-Vertical")) {
        g.moveTop((area.height() - g.height()) / 2);
    } else if (posicion == QLatin1String("Derecha")) {
        g.moveLeft(area.width() - g.width() - 4);
    } else if (posicion == QLatin1String("Expandir-Derecha")) {
        g.setWidth(area.width() - g.left() - 4);
    } else if (posicion == QLatin1String("Abajo")) {
        g.moveTop(area.height() - g.height());
    }
    control->setGeometry(g);
}

void CerrarVentanaPorTitulo(const QString& titulo)
{
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        if (ventana->windowTitle() == titulo) {
            // The queued call runs when control returns to the event loop, so a window can ask for
            // its own closing from one of its handlers. Only the first window with the title is
            // asked.
            QMetaObject::invokeMethod(ventana, &QWidget::close, Qt::QueuedConnection);
            return;
        }
    }
}

void RefrescarVentanaActiva()
{
    if (TForm* activo = FormularioActivo(EntornoVentanas().AreaMDI))
        activo->update();
}

TForm* GetFormByName(const QString& NombreForm)
{
    for (TForm* form : FormulariosHijos(EntornoVentanas().AreaMDI)) {
        if (form->objectName() == NombreForm)
            return form;
    }
    return nullptr;
}

void ConfigurarDialogoArchivo(QFileDialog& dialogo, const QString& Titulo,
                              const QString& CarpetaRaiz, const QString& Opciones)
{
    dialogo.setWindowTitle(Titulo);
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Seleccionar"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // Options are searched as words inside the text, so "Carpetas" and "Ocultos" can be given
    // together.
    if (Opciones.contains(QLatin1String("Carpetas"))) {
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialogo.setFileMode(QFileDialog::ExistingFile);
    }
    // Hidden items are added to the dialog's present filter, so that its other settings remain.
    QDir::Filters filtro = dialogo.filter();
    if (Opciones.contains(QLatin1String("Ocultos")))
        filtro |= QDir::Hidden;
    dialogo.setFilter(filtro);
    // An existing folder is opened directly. Anything else that is not empty is taken as a file
    // path, whether or not the file exists: "/datos/lista.txt" opens "/datos" with "lista.txt"
    // proposed. An empty value leaves the dialog's own starting folder.
    const QFileInfo raiz(CarpetaRaiz);
    if (raiz.isDir()) {
        dialogo.setDirectory(raiz.absoluteFilePath());
    } else if (!CarpetaRaiz.isEmpty()) {
        dialogo.setDirectory(raiz.absolutePath());
        dialogo.selectFile(raiz.fileName());
    }
}

bool DlgAbrirArchivo(const QString& Titulo, QString& CarpetaRaiz, const QString& Opciones, const QString& Filtro)
{
    QFileDialog dialogo(QApplication::activeWindow());
    ConfigurarDialogoArchivo(dialogo, Titulo, CarpetaRaiz, Opciones);
    if (!Filtro.isEmpty())
        dialogo.setNameFilter(Filtro);
    // On cancel CarpetaRaiz keeps the value it came with.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return false;
    CarpetaRaiz = QDir::toNativeSeparators(dialogo.selectedFiles().constFirst());
    return true;
}

void SetActiveTab(TPageControl* PageControl, TTabSheet* Pagina)
{
    if (!PageControl)
        return;
    // A null sheet takes the same way as a hidden one, to the first visible tab. When no tab is
    // visible the active page does not change.
    if (Pagina && Pagina->TabVisible()) {
        PageControl->SetActivePage(Pagina);
        return;
    }
    for (int i = 0; i < PageControl->PageCount(); ++i) {
        if (TTabSheet* hoja = PageControl->Pages(i); hoja && hoja->TabVisible()) {
            PageControl->SetActivePage(hoja);
            return;
        }
    }
}

void SetStandardMargins(QMargins& Margins)
{
    const int m = ScaleValue(3);
    Margins = QMargins(m, m, m, m);
}

int DuracionHint(const QString& hint)
{
    // A hint of 50 characters stays for 3000 ms.
    return 60 * int(hint.size());
}

void HintAppEventShowHint()
{
    // The static pointer keeps the filter from being installed twice. A call made before the
    // application object exists does nothing and can be repeated later. The application owns the
    // filter.
    static TFiltroHints* filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new TFiltroHints(qApp);
    qApp->installEventFilter(filtro);
}

void LockControl(QWidget* C, bool Lock)
{
    if (!C)
        return;
    // Locks are not counted: one call with false resumes painting, however many calls with true
    // came before it. The repaint is immediate and shows the changes made meanwhile.
    C->setUpdatesEnabled(!Lock);
    if (!Lock)
        C->repaint();
}

void ShowPopUpMenu(TPopupMenu* PopUpMenu, QWidget* Control, const QString& Opciones)
{
    Q_UNUSED(Opciones);
    if (!PopUpMenu || !Control)
        return;
    // The point is the lower-left corner in the control's own coordinates, turned into the screen
    // coordinates that a popup needs.
    PopUpMenu->Popup(Control->mapToGlobal(QPoint(0, Control->height())));
}

bool BuscarNodoTreeView(QTreeView* TW, const QString& Texto)
{
    if (!TW || !TW->model())
        return false;
    QList<QModelIndex> nodos;
    RecorrerNodos(TW->model(), TW->rootIndex(), nodos);
    using Regla = std::function<bool(const QString&)>;
    // The rules go from strictest to loosest, and each one runs over all the nodes before the next
    // is tried. Searching "ventas" in a tree with "Ventas 2" followed by "Ventas" therefore
    // selects the second node, although the first one also begins with the text. An empty text
    // matches the first node at the latest under the second rule.
    const Regla reglas[] = {
        [&Texto](const QString& t) { return t.compare(Texto, Qt::CaseInsensitive) == 0; },
        [&Texto](const QString& t) { return t.startsWith(Texto, Qt::CaseInsensitive); },
        [&Texto](const QString& t) { return t.contains(Texto, Qt::CaseInsensitive); },
    };
    for (const Regla& regla : reglas) {
        for (const QModelIndex& nodo : nodos) {
            if (!regla(nodo.data().toString()))
                continue;
            TW->setCurrentIndex(nodo);
            TW->scrollTo(nodo);
            TW->setFocus();
            return true;
        }
    }
    return false;
}

QString TextoTreeView(const QTreeView* TreeView)
{
    // A top-level "Ventas" with a child "Norte|Sur" gives an empty line, " - Ventas", and then
    // five blanks followed by " - Norte, Sur".
    QString texto;
    if (!TreeView || !TreeView->model())
        return texto;
    QList<QModelIndex> nodos;
    RecorrerNodos(TreeView->model(), TreeView->rootIndex(), nodos);
    for (const QModelIndex& nodo : nodos) {
        const int nivel = Nivel(nodo);
        if (nivel == 0)
            texto += kCRLF;
        texto += QString(5 * nivel, QLatin1Char(' ')) + QStringLiteral(" - ") +
                 nodo.data().toString().replace(QLatin1Char('|'), QStringLiteral(", ")) + kCRLF;
    }
    return texto;
}

std::function<bool(QPrinter&)>& DialogoImpresion()
{
    // The function lives in a static variable and is returned by reference, so assigning to the
    // result changes the dialog for later calls in the whole process.
    static std::function<bool(QPrinter&)> dialogo = [](QPrinter& impresora) {
        QPrintDialog dialogo(&impresora, QApplication::activeWindow());
        return dialogo.exec() == QDialog::Accepted;
    };
    return dialogo;
}

void ImprimirTreeView(QTreeView* TreeView, const QString& Parametros)
{
    if (!TreeView)
        return;
    QString respuesta;
    // The area is asked for before the print dialog, and cancelling that dialog prints nothing.
    // Any answer but "SI" prints the whole tree as text.
    MensajeConfirmacion(QStringLiteral("¿Desea imprimir solo el área visible?"),
                        QStringLiteral("NO"), respuesta);
    QPrinter impresora(QPrinter::HighResolution);
    if (!DialogoImpresion()(impresora))
        return;
    if (respuesta == QLatin1String("SI")) {
        ImprimirAreaVisible(TreeView, impresora);
        return;
    }
    QString titulo = ValorClave(QStringLiteral("Titulo"), Parametros);
    // Without a "Titulo" value the caption of the tree's form serves as the title; a tree outside
    // any form prints with an empty one.
    if (titulo.isEmpty()) {
        const TForm* form = FormularioDe(TreeView);
        titulo = form ? form->Caption() : QString();
    }
    ImprimirTexto(titulo, TextoTreeView(TreeView), impresora);
}

std::function<void()>& ReinicioAplicacion()
{
    static std::function<void()> reinicio = [] {
        const TConfiguracionInicio& cfg = ConfiguracionInicio();
        // The current folder is changed before the new run is started, and only when the
        // configuration names a program folder.
        if (!cfg.CarpetaPrograma.isEmpty())
            QDir::setCurrent(cfg.CarpetaPrograma);
        // The running executable itself: on this platform file names are case-sensitive. The
        // password never goes on a command line (others can read it there): the main program
        // installs the restart that hands it over in a private session file; this one lets
        // the new run ask for it.
        if (ExecuteWindowsProgram(QCoreApplication::applicationFilePath(),
                                  ArgumentosEntrada(CodigoUsuarioActivo, cfg)))
            QCoreApplication::exit(0);
    };
    return reinicio;
}

void ParametrosFormClose(QWidget* AForm)
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("Para hacer efectivos los cambios realizados puede ser "
                                       "necesario reiniciar la aplicación. ¿Desea hacerlo ahora?"),
                        QStringLiteral("NO"), respuesta);
    // A TForm is closed through its own Close and any other widget through the Qt one.
    if (respuesta != QLatin1String("SI")) {
        if (auto* form = qobject_cast<TForm*>(AForm))
            form->Close();
        else if (AForm)
            AForm->close();
        return;
    }
    // The first pair of parentheses fetches the current restart function and the second runs it.
    // The parameter window is not closed on this path.
    ReinicioAplicacion()();
}

bool ExecuteWindowsProgram(const QString& Programa, const QStringList& Argumentos,
                           const QString& Modo)
{
    return EjecutarPrograma(Programa, Argumentos, Modo);
}

bool LoadFromFile(QStringList& Lista, const QString& Archivo)
{
    // An empty name or a missing file leaves the list as it was, whereas a file that exists but
    // cannot be opened empties it.
    if (Archivo.isEmpty() || !QFileInfo::exists(Archivo))
        return false;
    QFile f(Archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Lista.clear();
        return false;
    }
    QString texto = QString::fromUtf8(f.readAll());
    // Both kinds of line ending are brought to a plain LF before the split.
    texto.replace(kCRLF, QStringLiteral("\n"));
    Lista = texto.split(QLatin1Char('\n'));
    // A final line break would leave an extra empty item: "a", "b" and a closing CR LF give two
    // items, not three. An empty file gives an empty list and still returns true.
    if (!Lista.isEmpty() && Lista.constLast().isEmpty())
        Lista.removeLast();
    return true;
}

bool LoadFromFile(QObject* Objeto, const QString& Archivo)
{
    // The kind of object decides how the file is read: as text for a memo, as a picture for an
    // image or label.
    if (!Objeto || Archivo.isEmpty() || !QFileInfo::exists(Archivo))
        return false;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Objeto)) {
        QStringList lineas;
        const bool ok = LoadFromFile(lineas, Archivo);
        // A memo is emptied when its file cannot be read, and the final line break of the file is
        // not carried over.
        memo->setPlainText(ok ? lineas.join(QLatin1Char('\n')) : QString());
        return ok;
    }
    if (auto* imagen = qobject_cast<TImage*>(Objeto))
        return imagen->LoadFromFile(Archivo);
    if (auto* etiqueta = qobject_cast<QLabel*>(Objeto)) {
        // The picture is loaded into a local pixmap first, so that a failed load leaves the
        // label's present picture in place.
        QPixmap pixmap;
        if (!pixmap.load(Archivo))
            return false;
        etiqueta->setPixmap(pixmap);
        return true;
    }
    return false;
}

bool MostrarVideoAyuda(const QWidget* Boton)
{
    if (!Boton)
        return false;
    // A hint "Alta (Nuevo cliente)" gives the name "Nuevo_cliente".
    const QString nombre =
        ExtraerEntre(Boton->toolTip(), QStringLiteral("("), QStringLiteral(")")).replace(QLatin1Char(' '), QLatin1Char('_'));
    QString direccion;
    if (fGENEINIC && !nombre.isEmpty())
        for (const QString& linea : fGENEINIC->ListaVideosAyuda)
            if (linea.section(QLatin1Char('='), 0, 0).trimmed().compare(nombre, Qt::CaseInsensitive) == 0) {
                // Everything after the first "=" belongs to the address, so one that contains "="
                // itself, as in "ver?v=7", is kept whole. The first line with the name is used.
                direccion = linea.section(QLatin1Char('='), 1).trimmed();
                break;
            }
    // This covers an unknown name, a hint without a name, a listed name with no address and a
    // framework form that does not exist yet; all end in the same warning.
    if (direccion.isEmpty()) {
        MensajeAviso(QStringLiteral("¡La URL no es correcta!"));
        return false;
    }
    // The list is the installation's; an address without a scheme goes over TLS.
    if (!direccion.contains(QLatin1String("://")))
        direccion.prepend(QStringLiteral("https://"));
    return AbrirDireccionEscritorio(direccion);
}
