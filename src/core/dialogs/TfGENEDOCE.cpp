/*
 * Manages the documentation attached to one record, identified by NombreTabla and ClaveTabla:
 * links to files, folders and web pages in DOCUTRON, and stored files in BLOBTAB.
 * MostrarListaDocumentos reads both tables for the current keys, so the keys must be set before it
 * runs; the navigation buttons change ClaveTabla and call it again. The list items are the working
 * state: the actions take title, location, identifier and kind from the columns of the current
 * item, and an item is added or deleted after its database statement has succeeded. The active
 * page decides which table the shared buttons work on. Statements go through ModuloDatos, and
 * without it the actions do nothing.
 */
#include "core/dialogs/TfGENEDOCE.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/dialogs/NavegadorIncrustado.h"
#include "core/dialogs/TfGENEMDIA.h"
#include "platform/base/AplicacionPorDefecto.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

const QString kPeticionNombre = QStringLiteral("Introduzca el Nombre del Documento:");
const QString kErrorRegistro = QStringLiteral("¡No ha sido posible registrar el Documento!");
// A location above this length is refused, because a shortened path would point elsewhere. A
// link's title above kMaxTitulo is merely cut.
constexpr int kMaxUbicacion = 255;
constexpr int kMaxTitulo = 30;

// Links are stored with their quotes as typed (the statement quotes each value).
const QString kOpcionesInsercion =
    QStringLiteral("Silenciosa,NoSustituirComillaSimple,NoSustituirComillaDoble");

// Tipo is the name callers ask for and, for the kinds listed in PrefijoTipo, also the beginning of
// an attachment's identifier. Extensiones must be in capitals, since EsTipoArchivo raises the name
// to capitals before comparing.
struct TTipoArchivo {
    const char* Tipo;
    QStringList Extensiones;
};

const QList<TTipoArchivo>& TiposArchivo()
{
    static const QList<TTipoArchivo> tipos = {
        {"Word", {"DOC", "DOCX"}},
        {"Excel", {"XLS", "XLSX"}},
        {"PowerPoint", {"PPT", "PPTX"}},
        {"Pdf", {"PDF"}},
        {"Img", {"JPG", "JPEG", "PNG", "BMP", "GIF", "TIFF"}},
        {"Audio", {"WAV"}},
    };
    return tipos;
}

// Builds a list that cannot be edited in place and selects one whole row, as the handlers work on
// a single current item. Anchos holds unscaled widths in column order.
QTreeWidget* CrearLista(QWidget* Padre, const QString& Nombre, const QStringList& Columnas,
                        const QList<int>& Anchos)
{
    auto* lista = new QTreeWidget(Padre);
    lista->setObjectName(Nombre);
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setHeaderLabels(Columnas);
    for (int i = 0; i < Anchos.size(); ++i)
        lista->setColumnWidth(i, ScaleValue(Anchos.at(i)));
    return lista;
}

// Blank for an invalid date and for the year 1899, where day zero of OLE dates falls (30/12/1899),
// the date part of a value that holds just a time. 5 March 2024 reads "05/03/2024".
QString TextoFecha(const QDateTime& Fecha)
{
    return Fecha.date().year() == 1899 || !Fecha.isValid()
               ? QString()
               : Fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

// The year is not tested here: a time stored on day zero is a valid time and must be shown.
QString TextoHora(const QDateTime& Hora)
{
    return Hora.isValid() ? Hora.time().toString(QStringLiteral("HH:mm:ss")) : QString();
}

// A web address goes to the browser; anything else is a path of this machine, never read as a
// URL (so a stored location cannot name another scheme).
bool EsDireccionWeb(const QString& Ubicacion)
{
    for (const char* prefijo : {"http://", "https://", "ftp://", "www."})
        if (Ubicacion.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// Separators and a leading dot cannot lead a stored name elsewhere or hide it.
QString NombreArchivoSeguro(const QString& Nombre)
{
    QString nombre = Nombre;
    // Both separators are replaced on all platforms, and control characters with them, so the
    // result is a single path component.
    for (QChar& c : nombre)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0) || c.unicode() < 32)
            c = QLatin1Char('_');
    // A replaced dot becomes an underscore, which ends the loop: "../a.pdf" arrives here as
    // ".._a.pdf" and leaves as "_._a.pdf".
    while (nombre.startsWith(QLatin1Char('.')))
        nombre.replace(0, 1, QLatin1Char('_'));
    // An empty name would make the joined path the folder itself.
    return nombre.isEmpty() ? QStringLiteral("_") : nombre;
}


TfGENEDOCE::TfGENEDOCE(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEDOCE"));
    SetCaption(QStringLiteral("Documentación Electrónica"));
    // The controls come first because the calls below use them: ActualizarTitulos counts the items
    // of both lists and ActivarBotonesPagina reads the active page.
    ConstruirControles();
    const bool ajustar = EsNombreEjecutable(QStringLiteral("BRENOWIN.EXE")) ||
                         EsNombreEjecutable(QStringLiteral("FOLVAWIN.EXE"));
    SetFormDimensionStd(this, ajustar ? QStringLiteral("Fit") : QString());
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    SetActiveTab(PageControl1, PaginaDocumentacionElectronica);
    ActualizarTitulos();
    ActivarBotonesPagina();
    // From here on, selecting a link loads its description and preview; EnlaceSeleccionado returns
    // at once while this is false.
    SelectItemON = true;
    // The translation hook is looked up at each show and not captured now, so one installed after
    // construction still applies.
    OnShow = [this](QObject*) {
        if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
            fGENEINIC->SetInternacionalizacion(this);
    };
    // Closing asks for the window to be freed, so a pointer obtained from Abrir must not be used
    // after that.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
}

TfGENEDOCE::~TfGENEDOCE() = default;

// Creates a button whose click calls the given member function with the button itself as Sender,
// which pbAgregarClick passes on to AgregarDocumento. The button starts as a child of the window;
// the layout it is added to later gives it its final parent.
TBitBtn* TfGENEDOCE::Boton(const QString& Nombre, const QString& Texto, const QString& Pista,
                           void (TfGENEDOCE::*Accion)(QObject*))
{
    auto* boton = new TBitBtn(this, Texto);
    boton->SetName(Nombre);
    boton->setToolTip(Pista);
    connect(boton, &QPushButton::clicked, this, [this, boton, Accion] { (this->*Accion)(boton); });
    return boton;
}

void TfGENEDOCE::ConstruirControles()
{
    pbAgregar =
        Boton(QStringLiteral("pbAgregar"), QStringLiteral("Agregar"),
              QStringLiteral("Agregar un documento a la lista"), &TfGENEDOCE::pbAgregarClick);
    pbEliminar =
        Boton(QStringLiteral("pbEliminar"), QStringLiteral("Eliminar"),
              QStringLiteral("Eliminar un documento de la lista"), &TfGENEDOCE::pbEliminarClick);
    pbAgregar2_Carpeta = Boton(QStringLiteral("pbAgregar2_Carpeta"), QStringLiteral("Carpeta"),
                               QStringLiteral("Agregar una carpeta o directorio a la lista"),
                               &TfGENEDOCE::pbAgregar2_CarpetaClick);
    pbWeb = Boton(QStringLiteral("pbWeb"), QStringLiteral("Web"),
                  QStringLiteral("Agregar una página web a la lista"), &TfGENEDOCE::pbWebClick);
    pbDownload = Boton(QStringLiteral("pbDownload"), QStringLiteral("Guardar"),
                       QStringLiteral("Guardar la documentación adjunta en disco"),
                       &TfGENEDOCE::pbDownloadClick);
    pbEjecutar = Boton(QStringLiteral("pbEjecutar"), QStringLiteral("Abrir"),
                       QStringLiteral("Abrir el documento con la aplicación por defecto"),
                       &TfGENEDOCE::pbEjecutarClick);
    pbMailing_EnviarEMail =
        Boton(QStringLiteral("pbMailing_EnviarEMail"), QStringLiteral("Correo"),
              QStringLiteral("Enviar los documentos seleccionados por correo electrónico"),
              &TfGENEDOCE::pbMailing_EnviarEMailClick);
    pbRecord_Audio = Boton(QStringLiteral("pbRecord_Audio"), QStringLiteral("Grabar"),
                           QStringLiteral("Realizar una grabación de audio y agregarla como "
                                          "Documentación Electrónica o Adjunta"),
                           &TfGENEDOCE::pbRecord_AudioClick);
    pbPrimero = Boton(QStringLiteral("pbPrimero"), QStringLiteral("|<"),
                      QStringLiteral("Ir al primer registro"), &TfGENEDOCE::pbPrimeroClick);
    pbAnterior = Boton(QStringLiteral("pbAnterior"), QStringLiteral("<"),
                       QStringLiteral("Ir al registro anterior"), &TfGENEDOCE::pbAnteriorClick);
    pbSiguiente = Boton(QStringLiteral("pbSiguiente"), QStringLiteral(">"),
                        QStringLiteral("Ir al registro siguiente"), &TfGENEDOCE::pbSiguienteClick);
    pbUltimo = Boton(QStringLiteral("pbUltimo"), QStringLiteral(">|"),
                     QStringLiteral("Ir al ultimo registro"), &TfGENEDOCE::pbUltimoClick);
    pnClave = new TPanel(this);
    pnClave->SetName(QStringLiteral("pnClave"));
    pnClave->setMinimumHeight(ScaleValue(24));

    auto* barra = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{pbAgregar, pbEliminar, pbAgregar2_Carpeta,
                                                      pbWeb, pbDownload, pbEjecutar,
                                                      pbMailing_EnviarEMail, pbRecord_Audio})
        barra->addWidget(w);
    barra->addWidget(pnClave, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{pbPrimero, pbAnterior, pbSiguiente, pbUltimo})
        barra->addWidget(w);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName(QStringLiteral("PageControl1"));
    PaginaDocumentacionElectronica =
        new TTabSheet(PageControl1, TituloPaginaDocumentacionElectronica);
    PaginaDocumentacionElectronica->SetName(QStringLiteral("PaginaDocumentacionElectronica"));
    PaginaDocumentacionAdjunta = new TTabSheet(PageControl1, TituloPaginaDocumentacionAdjunta);
    PaginaDocumentacionAdjunta->SetName(QStringLiteral("PaginaDocumentacionAdjunta"));
    // Connected once both pages exist: ActivarBotonesPagina compares the active page with
    // PaginaDocumentacionElectronica, which has no value until its sheet has been built.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ActivarBotonesPagina(); });

    ListView1 = CrearLista(PaginaDocumentacionElectronica, QStringLiteral("ListView1"),
                           {QStringLiteral("Título"), QStringLiteral("Ubicación")}, {300, 605});
    MemoDescripcion = new TMemo(PaginaDocumentacionElectronica);
    MemoDescripcion->SetName(QStringLiteral("MemoDescripcion"));
    MemoDescripcion->SetReadOnly(true);
    pbEditar_Descripcion =
        Boton(QStringLiteral("pbEditar_Descripcion"), QStringLiteral("Editar la Descripción"),
              QStringLiteral("Editar la Descripción"), &TfGENEDOCE::pbEditar_DescripcionClick);
    auto* enlaces = new QVBoxLayout;
    enlaces->addWidget(ListView1, 3);
    enlaces->addWidget(MemoDescripcion, 1);
    enlaces->addWidget(pbEditar_Descripcion, 0, Qt::AlignLeft);
    auto* pagina1 = new QHBoxLayout(PaginaDocumentacionElectronica);
    pagina1->addLayout(enlaces, 2);
    pagina1->addWidget(ConstruirVisor(), 3);

    ListView2 = CrearLista(PaginaDocumentacionAdjunta, QStringLiteral("ListView2"),
                           {QStringLiteral("Id Objeto"), QStringLiteral("Nombre"),
                            QStringLiteral("F. Creación"), QStringLiteral("H. Creación"),
                            QStringLiteral("Tipo Objeto")},
                           {80, 580, 80, 80, 90});
    MemoDescripcion2 = new TMemo(PaginaDocumentacionAdjunta);
    MemoDescripcion2->SetName(QStringLiteral("MemoDescripcion2"));
    MemoDescripcion2->SetReadOnly(true);
    pbEditar_Descripcion2 =
        Boton(QStringLiteral("pbEditar_Descripcion2"), QStringLiteral("Editar la Descripción"),
              QStringLiteral("Editar la Descripción"), &TfGENEDOCE::pbEditar_Descripcion2Click);
    auto* pagina2 = new QVBoxLayout(PaginaDocumentacionAdjunta);
    pagina2->addWidget(ListView2, 3);
    pagina2->addWidget(MemoDescripcion2, 1);
    pagina2->addWidget(pbEditar_Descripcion2, 0, Qt::AlignLeft);

    // The new current item can be null, for instance when the last one is deleted, so both
    // handlers test it.
    connect(ListView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { EnlaceSeleccionado(item); });
    connect(ListView2, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { AdjuntoSeleccionado(item); });
    // A double click has already made the item current, so it can share the action of the "Abrir"
    // button, which works on the current item of the active page.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { pbEjecutarClick(); });
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, [this] { pbEjecutarClick(); });

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ConstruirMenuSeleccion(PopupMenu1);
    PopupMenu1->Items()->Add(new TMenuItem(PopupMenu1, QStringLiteral("-")));
    TraspasarDocumento1 = new TMenuItem(
        PopupMenu1, QStringLiteral("Traspasar el documento seleccionado a Documentación Adjunta"));
    TraspasarDocumento1->SetName(QStringLiteral("TraspasarDocumento1"));
    TraspasarDocumento1->OnClick = [this](QObject* s) { TraspasarDocumento1Click(s); };
    PopupMenu1->Items()->Add(TraspasarDocumento1);
    // The transfer entry belongs to the links' menu alone: an attachment is already stored in the
    // database.
    PopupMenu1->AsignarA(ListView1);
    PopupMenu2 = new TPopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    ConstruirMenuSeleccion(PopupMenu2);
    PopupMenu2->AsignarA(ListView2);

    lbDocumento = new TLabel(this);
    lbDocumento->SetName(QStringLiteral("lbDocumento"));
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(barra);
    principal->addWidget(PageControl1, 1);
    principal->addWidget(lbDocumento);
}

// Returns the window already open, found by class and name, or builds a new one, so repeated calls
// reuse it. It neither sets the keys nor loads documents: the caller has to supply NombreTabla and
// ClaveTabla and call MostrarListaDocumentos.
TfGENEDOCE* TfGENEDOCE::Abrir()
{
    const QString nombre = QStringLiteral("fGENEDOCE");
    // An installed launcher takes over the whole job. The result is null when what it returns is
    // not a window of this class.
    if (Lanzador)
        return qobject_cast<TfGENEDOCE*>(Lanzador(QStringLiteral("TfGENEDOCE"), nombre));
    QMdiArea* area = EntornoVentanas().AreaMDI.data();
    for (TForm* hijo : FormulariosHijos(area)) {
        if (auto* ventana = qobject_cast<TfGENEDOCE*>(hijo); ventana && hijo->Name() == nombre) {
            hijo->Marco()->show();
            hijo->Marco()->raise();
            hijo->setFocus();
            return ventana;
        }
    }
    // Without an MDI area the window is a top-level one, so it has to be looked for among those of
    // the application.
    if (!area) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* ventana = qobject_cast<TfGENEDOCE*>(w);
                ventana && w->objectName() == nombre) {
                ventana->show();
                ventana->raise();
                return ventana;
            }
    }
    auto* ventana = new TfGENEDOCE;
    if (area) {
        ventana->SetFormStyle(fsMDIChild);
        area->setActiveSubWindow(MostrarComoHijoMDI(area, ventana));
    } else {
        ventana->show();
    }
    // Reached just for a window created here; bringing an open one to the front is not registered
    // again.
    if (ModuloDatos)
        ModuloDatos->RegistrarAccesoAPrograma(ventana, QStringLiteral("Create"));
    return ventana;
}

// ---- Kinds of files and identifiers ----

bool TfGENEDOCE::EsTipoArchivo(const QString& NombreArchivo, const QString& Tipo)
{
    // The ending is compared without its dot, so a full name and a bare extension both work:
    // "informe.docx" and "DOCX" are of the kind "Word". PrefijoTipo and pbEjecutarClick rely on
    // this, as they pass the extension alone. An unknown Tipo gives false.
    const QString nombre = NombreArchivo.toUpper();
    for (const TTipoArchivo& t : TiposArchivo()) {
        if (Tipo != QLatin1String(t.Tipo))
            continue;
        for (const QString& extension : t.Extensiones)
            if (nombre.endsWith(extension))
                return true;
    }
    return false;
}

// Chooses the beginning of the identifier: "PNG" gives "Img", and whatever is not in the list
// gives "Archivo". Audio is not in it, so a "WAV" is numbered under "Archivo".
QString TfGENEDOCE::PrefijoTipo(const QString& TipoObjeto)
{
    for (const char* tipo : {"Word", "Excel", "PowerPoint", "Pdf", "Img"})
        if (EsTipoArchivo(TipoObjeto, QLatin1String(tipo)))
            return QLatin1String(tipo);
    return QStringLiteral("Archivo");
}

// Strips the prefix from the existing identifiers and adds one to the highest number left. For
// "Pdf" with Pdf0001 and Pdf0012 the result is Pdf0013; with no identifiers it is Pdf0001.
QString TfGENEDOCE::SiguienteIdObjeto(const QString& Prefijo, const QStringList& Existentes)
{
    // The highest number of all: text order would put Pdf9999 after Pdf10000 and the next
    // attachment would replace an existing one.
    int maximo = 0;
    for (const QString& id : Existentes) {
        QString resto = id;
        const int posicion = resto.indexOf(Prefijo);
        if (posicion >= 0)
            resto.remove(posicion, Prefijo.size());
        // A remainder that is not a number converts to 0 and cannot raise the maximum.
        maximo = qMax(maximo, resto.toInt());
    }
    // Four digits is a minimum width, not a limit: after Pdf9999 comes Pdf10000.
    return Prefijo + QStringLiteral("%1").arg(maximo + 1, 4, 10, QLatin1Char('0'));
}

// ---- Lists ----

QString TfGENEDOCE::Condicion() const
{
    // Selects the current record in either table; callers append their own AND for one document.
    // The leading blanks are needed because the text is joined directly to a table name: "FROM
    // DOCUTRON" followed by this reads "FROM DOCUTRON   WHERE ...".
    return QStringLiteral("   WHERE NombreTabla = ") + EntreComillas(NombreTabla) +
           QStringLiteral("    AND ClaveTabla = ") + EntreComillas(ClaveTabla);
}

// The counts come from the lists and not from the database, so this must be called after items are
// added or removed. Three links put " (3)" after the first page's title.
void TfGENEDOCE::ActualizarTitulos()
{
    PaginaDocumentacionElectronica->SetCaption(
        TituloPaginaDocumentacionElectronica + QStringLiteral(" (") +
        QString::number(ListView1->topLevelItemCount()) + QLatin1Char(')'));
    PaginaDocumentacionAdjunta->SetCaption(TituloPaginaDocumentacionAdjunta + QStringLiteral(" (") +
                                           QString::number(ListView2->topLevelItemCount()) +
                                           QLatin1Char(')'));
}

bool TfGENEDOCE::EnPrimeraPagina() const
{
    return PageControl1->ActivePage() == PaginaDocumentacionElectronica;
}

void TfGENEDOCE::MostrarListaDocumentos()
{
    // The stored key joins its parts with "|"; the replacement works on a copy for display, so
    // "A|12" reads "A / 12" and ClaveTabla itself stays as stored.
    pnClave->SetCaption(NombreTabla + QStringLiteral(" - ") +
                        QString(ClaveTabla).replace(QLatin1Char('|'), QStringLiteral(" / ")));
    // The loaders append to the lists, so without this the previous record's documents would
    // remain.
    ListView1->clear();
    ListView2->clear();
    CargarEnlaces();
    CargarAdjuntos();
    ActualizarTitulos();
    const bool enlaces = ListView1->topLevelItemCount() > 0;
    const bool adjuntos = ListView2->topLevelItemCount() > 0;
    // The attachments page opens first just when there are attachments and no links. The choice
    // comes after both loads because selecting a link while loading brings the links page to the
    // front.
    SetActiveTab(PageControl1, enlaces || !adjuntos ? PaginaDocumentacionElectronica
                                                    : PaginaDocumentacionAdjunta);
    // Called directly because no page change is signalled when the chosen page was already active.
    ActivarBotonesPagina();
    // What was gathered for the previous key must not be applied to this one.
    ListaDocumentosSeleccionados.clear();
    ListaDocumentosAdjuntosSeleccionados.clear();
}

void TfGENEDOCE::CargarEnlaces()
{
    if (!ModuloDatos)
        return;
    TXOQQuery consulta;
    consulta.SQL().SetText(QStringLiteral("SELECT Nombre, Ubicacion, Descripcion FROM DOCUTRON") +
                           Condicion());
    if (!ModuloDatos->EjecutarQuery(&consulta, QStringLiteral("Open")))
        return;
    // An item built with the list as parent is appended to it and owned by it. Column 0 is the
    // title and column 1 the location; the other methods read them by these positions.
    for (consulta.First(); !consulta.Eof(); consulta.Next())
        new QTreeWidgetItem(ListView1,
                            {consulta.FieldByName(QStringLiteral("Nombre"))->AsString(),
                             consulta.FieldByName(QStringLiteral("Ubicacion"))->AsString()});
    consulta.Close();
    if (QTreeWidgetItem* primero = ListView1->topLevelItem(0)) {
        // Making the item current runs EnlaceSeleccionado, which loads the description and the
        // preview. That happens here just for a first link ending in "pdf", in capitals or not.
        if (QFileInfo(primero->text(1)).suffix().toUpper() == QLatin1String("PDF"))
            ListView1->setCurrentItem(primero);
    } else {
        // With no links, the description, caption and preview of the previous record have to be
        // removed by hand, since no selection will replace them.
        MemoDescripcion->clear();
        lbDocumento->clear();
        LimpiarVisor();
    }
}

void TfGENEDOCE::CargarAdjuntos()
{
    TXOQQuery consulta;
    consulta.SQL().SetText(QStringLiteral("SELECT IdObjeto, Nombre, Descripcion, FechaCreacion, "
                                          "HoraCreacion, TipoObjeto FROM BLOBTAB") +
                           Condicion());
    if (ModuloDatos && ModuloDatos->EjecutarQuery(&consulta, QStringLiteral("Open"))) {
        // The column order is relied on elsewhere: 0 identifier, 1 name, 2 date, 3 time, 4 kind.
        // GuardarDocumentoAdjunto builds its new item in the same order, and the open, save and
        // delete actions read columns by number.
        for (consulta.First(); !consulta.Eof(); consulta.Next())
            new QTreeWidgetItem(
                ListView2,
                {consulta.FieldByName(QStringLiteral("IdObjeto"))->AsString(),
                 consulta.FieldByName(QStringLiteral("Nombre"))->AsString(),
                 TextoFecha(consulta.FieldByName(QStringLiteral("FechaCreacion"))->AsDateTime()),
                 TextoHora(consulta.FieldByName(QStringLiteral("HoraCreacion"))->AsDateTime()),
                 consulta.FieldByName(QStringLiteral("TipoObjeto"))->AsString()});
        consulta.Close();
    }
    // The first attachment is selected whatever its kind, which costs one query for its
    // description; no file content is read here.
    if (QTreeWidgetItem* primero = ListView2->topLevelItem(0))
        ListView2->setCurrentItem(primero);
    else
        MemoDescripcion2->clear();
}

void TfGENEDOCE::EnlaceSeleccionado(QTreeWidgetItem* Item)
{
    if (!Item || !SelectItemON || !ModuloDatos)
        return;
    // A selection made by the program also brings the links page to the front, so the caption,
    // description and preview belong to the visible page.
    SetActiveTab(PageControl1, PaginaDocumentacionElectronica);
    lbDocumento->SetCaption(Item->text(0) + QStringLiteral(" - ") + Item->text(1));
    // The description is read again on each selection instead of being kept in the item, so an
    // edited one shows up when the user comes back to it.
    const QString descripcion = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("SELECT Descripcion FROM DOCUTRON") + Condicion() +
            QStringLiteral("    AND Nombre = ") + EntreComillas(Item->text(0)),
        QStringLiteral("Database"));
    // Result and failure arrive as the same kind of text: one that begins with "Error" is shown as
    // a blank description, otherwise the final line break is dropped.
    MemoDescripcion->SetText(
        descripcion.startsWith(QLatin1String("Error")) ? QString() : QuitarCRLFFinal(descripcion));
    // A document that cannot be shown leaves the viewer as far as it got.
    try {
        VisualizarDocumento();
    } catch (const std::exception&) {
    }
}

void TfGENEDOCE::AdjuntoSeleccionado(QTreeWidgetItem* Item)
{
    if (!Item || !ModuloDatos)
        return;
    lbDocumento->SetCaption(Item->text(1) + QStringLiteral(" (") + Item->text(4) +
                            QLatin1Char(')'));
    const QString descripcion = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("SELECT Descripcion FROM BLOBTAB") + Condicion() +
            QStringLiteral("    AND IdObjeto = ") + EntreComillas(Item->text(0)) +
            QStringLiteral("  ORDER BY NombreTabla, ClaveTabla DESC"),
        QStringLiteral("Database"));
    MemoDescripcion2->SetText(
        descripcion.startsWith(QLatin1String("Error")) ? QString() : QuitarCRLFFinal(descripcion));
}

// Folders and web pages can exist just as links, and saving to disk applies just to attachments,
// so the three buttons follow the active page.
void TfGENEDOCE::ActivarBotonesPagina()
{
    const bool primera = EnPrimeraPagina();
    pbWeb->setEnabled(primera);
    pbAgregar2_Carpeta->setEnabled(primera);
    pbDownload->setEnabled(!primera);
}

// ---- Adding ----

bool TfGENEDOCE::RegistrarEnlace(const QString& Titulo, const QString& Ubicacion,
                                 const QString& Descripcion, const QString& Opciones)
{
    if (!ModuloDatos)
        return false;
    // The record travels as text: the table's name on the first line, then one Field=Value line
    // for each column. A line break inside a value would start a new field, which is why a note
    // arrives here with its breaks already replaced.
    const QString registro = QStringLiteral("DOCUTRON\r\nNombreTabla=") + NombreTabla +
                             QStringLiteral("\r\nClaveTabla=") + ClaveTabla +
                             QStringLiteral("\r\nNombre=") + Titulo +
                             QStringLiteral("\r\nUbicacion=") + Ubicacion +
                             QStringLiteral("\r\nDescripcion=") + Descripcion;
    const QString opciones =
        Opciones.isEmpty() ? kOpcionesInsercion : kOpcionesInsercion + QLatin1Char(',') + Opciones;
    // On failure the list is left as it was, so it shows no link that the database does not hold.
    if (!ModuloDatos->InsertSQL(registro, QStringLiteral("Database"), opciones)) {
        MensajeAviso(kErrorRegistro);
        return false;
    }
    auto* item = new QTreeWidgetItem(ListView1, {Titulo, Ubicacion});
    // Runs EnlaceSeleccionado for the new link unless the caller has switched SelectItemON off.
    ListView1->setCurrentItem(item);
    ActualizarTitulos();
    return true;
}

void TfGENEDOCE::AgregarDocumento(QObject* Sender, const QString& Parametros)
{
    const QString archivo = ArchivoAAgregar(Sender, Parametros);
    if (archivo.isEmpty())
        return;
    const QString ubicacion = GetUNCName(archivo);
    const QFileInfo info(archivo);
    // The name is split at its last dot: "informe.v2.pdf" gives the extension "PDF" and the
    // proposed title "informe.v2".
    const QString extension = info.suffix().toUpper();
    QString titulo = info.completeBaseName();
    // The request edits the title in place; an empty one ends the action before anything is
    // stored.
    MensajePeticion(kPeticionNombre, titulo);
    if (titulo.isEmpty())
        return;
    // On the attachments page the file's content is stored, so the length limit for locations
    // below does not apply to it.
    if (!EnPrimeraPagina()) {
        GuardarDocumentoAdjunto(extension, titulo, ubicacion);
        return;
    }
    if (ubicacion.size() > kMaxUbicacion) {
        MensajeAviso(QStringLiteral("¡La ubicación del documento supera los 255 caracteres!"));
        return;
    }
    // The title is cut to 30 characters here, after the user has edited it.
    RegistrarEnlace(titulo.left(kMaxTitulo), ubicacion);
}

bool TfGENEDOCE::GuardarDocumentoAdjunto(const QString& TipoObjeto, const QString& Nombre,
                                         const QString& PathArchivo)
{
    if (!ModuloDatos)
        return false;
    const QString prefijo = PrefijoTipo(TipoObjeto);
    // Asks just for identifiers with the same prefix, as the numbering is separate for each one
    // within a record: Pdf0001 and Img0001 can exist side by side.
    const QString existentes = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("SELECT IdObjeto FROM BLOBTAB   WHERE NombreTabla = ") +
            EntreComillas(NombreTabla) + QStringLiteral("  AND ClaveTabla = ") +
            EntreComillas(ClaveTabla) + QStringLiteral("  AND IdObjeto LIKE ") +
            EntreComillas(prefijo + QLatin1Char('%')),
        QStringLiteral("Database"));
    // An error text must not reach the numbering: it holds no number, so the next identifier would
    // come out as 0001 even if that one is already taken.
    if (existentes.startsWith(QLatin1String("Error")))
        return false;
    const QString id =
        SiguienteIdObjeto(prefijo, existentes.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    const QString nombre = Nombre.left(255);
    if (!ModuloDatos->SetArchivoEnBLOBTAB(NombreTabla, ClaveTabla, id, TipoObjeto, PathArchivo,
                                          nombre, QString()))
        return false;
    // The list shows this computer's current date and time for the new attachment; the stored
    // values are read when the record is loaded again.
    const QDateTime ahora = QDateTime::currentDateTime();
    auto* item = new QTreeWidgetItem(ListView2,
                                     {id, nombre, TextoFecha(ahora), TextoHora(ahora), TipoObjeto});
    ListView2->setCurrentItem(item);
    ActualizarTitulos();
    return true;
}

void TfGENEDOCE::pbAgregarClick(QObject* Sender)
{
    // A call without a sender counts as a press of pbAgregar, so AgregarDocumento gets a control
    // in either case.
    AgregarDocumento(Sender ? Sender : pbAgregar);
}

void TfGENEDOCE::pbAgregar2_CarpetaClick(QObject*)
{
    QString carpeta;
    const QString titulo = QStringLiteral("Seleccione la carpeta que desea incorporar");
    // An installed DialogoCarpeta answers in place of the real dialog; either one returns false
    // when no folder was chosen.
    if (!(DialogoCarpeta ? DialogoCarpeta(titulo, carpeta)
                         : DlgAbrirArchivo(titulo, carpeta, QStringLiteral("Carpetas"))))
        return;
    const QString ubicacion = GetUNCName(carpeta);
    if (ubicacion.size() > kMaxUbicacion) {
        MensajeAviso(QStringLiteral("¡La ubicación de la carpeta supera los 255 caracteres!"));
        return;
    }
    // The folder's last component is the proposed title: "/datos/ventas" gives "ventas".
    QString nombre = QDir(carpeta).dirName();
    MensajePeticion(kPeticionNombre, nombre);
    // Cut before the empty test, and then stored through the same path as a file's link.
    nombre = nombre.left(kMaxTitulo);
    if (!nombre.isEmpty())
        RegistrarEnlace(nombre, ubicacion);
}

void TfGENEDOCE::pbWebClick(QObject*)
{
    QString direccion;
    MensajePeticion(QStringLiteral("Introduzca la dirección de la página Web:"), direccion);
    if (direccion.isEmpty())
        return;
    if (direccion.size() > kMaxUbicacion) {
        MensajeAviso(QStringLiteral("¡La url de la página web supera los 255 caracteres!"));
        return;
    }
    // The address itself is proposed as the title. If the user accepts a long one, the title keeps
    // its first 30 characters while the location keeps the full address.
    QString nombre = direccion;
    MensajePeticion(kPeticionNombre, nombre);
    nombre = nombre.left(kMaxTitulo);
    if (!nombre.isEmpty())
        RegistrarEnlace(nombre, direccion);
}

// ---- Descriptions ----

void TfGENEDOCE::pbEditar_DescripcionClick(QObject*)
{
    if (!ModuloDatos)
        return;
    // With a current link this edits its description; without one it creates a note from a title
    // and a text.
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) {
        // A note: a title and a text, without location.
        QString titulo;
        MensajePeticion(QStringLiteral("Introduzca el Título:"), titulo);
        titulo = titulo.left(kMaxTitulo);
        if (titulo.isEmpty())
            return;
        const QString texto =
            EditarTexto(QStringLiteral("Titulo=Descripción"), MemoDescripcion->Text());
        // RegistrarEnlace makes the new item current, which would read its description back and
        // try to preview an empty location. The selection handler is therefore off during the
        // call, and its former value is restored afterwards.
        const bool antes = SelectItemON;
        SelectItemON = false;
        // The text's line breaks become middle dots because the record is sent as lines;
        // "SustituirCRLF" goes with it as an extra option. "Uno", line break, "Dos" is sent as
        // "Uno·Dos".
        const bool ok = RegistrarEnlace(
            titulo, {}, QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("·")),
            QStringLiteral("SustituirCRLF"));
        SelectItemON = antes;
        // The selection handler did not run, so the memo is filled here, with the original line
        // breaks.
        if (ok)
            MemoDescripcion->SetText(texto);
        return;
    }
    const QString texto =
        EditarTexto(QStringLiteral("Titulo=Descripción del Documento"), MemoDescripcion->Text());
    // The link is found by record and title. The mid(2) call drops two of the three blanks that
    // begin the condition and leaves WHERE intact.
    ModuloDatos->EjecutarSentenciaSQL(QStringLiteral("UPDATE DOCUTRON   SET Descripcion = ") +
                                          EntreComillas(texto) + QStringLiteral("  ") +
                                          Condicion().mid(2) + QStringLiteral("    AND Nombre = ") +
                                          EntreComillas(item->text(0)),
                                      QStringLiteral("Database"));
    MemoDescripcion->SetText(texto);
}

void TfGENEDOCE::pbEditar_Descripcion2Click(QObject*)
{
    QTreeWidgetItem* item = ListView2->currentItem();
    // With nothing to describe, the memo is emptied so that it does not show the text of an
    // attachment no longer selected.
    if (!item || !ModuloDatos) {
        MemoDescripcion2->clear();
        return;
    }
    const QString texto = EditarTexto(QStringLiteral("Titulo=Descripción del Documento adjunto"),
                                      MemoDescripcion2->Text());
    // Unlike links, attachments are found by their identifier, so two with the same name keep
    // separate descriptions.
    ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("UPDATE BLOBTAB   SET Descripcion = ") + EntreComillas(texto) +
            QStringLiteral("  ") + Condicion().mid(2) + QStringLiteral("    AND IdObjeto = ") +
            EntreComillas(item->text(0)),
        {}, QStringLiteral("XML"));
    MemoDescripcion2->SetText(texto);
}

// ---- Deleting and transferring ----

bool TfGENEDOCE::EliminarEnlace(QTreeWidgetItem* Item, bool Silencioso)
{
    // Item and ModuloDatos must not be null. pbEliminarClick tests both, and
    // TraspasarDocumento1Click gets here after a successful GuardarDocumentoAdjunto, which
    // requires the module.
    const QString resultado = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("DELETE FROM DOCUTRON") + Condicion() + QStringLiteral("    AND Nombre = ") +
            EntreComillas(Item->text(0)),
        QStringLiteral("Database"), Silencioso ? QStringLiteral("Silenciosa") : QString());
    // A DELETE that works returns an empty text, so any content means failure and the item stays
    // in the list. Silencioso suppresses the message but not the false result.
    if (!resultado.isEmpty()) {
        if (!Silencioso)
            MensajeAviso(QStringLiteral("¡No ha sido posible eliminar el registro del Documento!"));
        return false;
    }
    // Deleting the item also takes it out of its list, so the caller's pointer is invalid from
    // here on and the count below is already the new one.
    delete Item;
    ActualizarTitulos();
    return true;
}

void TfGENEDOCE::pbEliminarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    if (EnPrimeraPagina()) {
        // Removes the row in DOCUTRON; the file, folder or page that the link points to is not
        // touched.
        if (QTreeWidgetItem* item = ListView1->currentItem())
            EliminarEnlace(item, false);
        return;
    }
    QTreeWidgetItem* item = ListView2->currentItem();
    if (!item)
        return;
    const QString resultado = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("DELETE FROM BLOBTAB") + Condicion() +
            QStringLiteral("    AND IdObjeto = ") + EntreComillas(item->text(0)),
        QStringLiteral("Database"));
    // As with links, the item is deleted after the database has confirmed with an empty answer, so
    // a failed deletion stays visible in the list.
    if (!resultado.isEmpty()) {
        MensajeAviso(QStringLiteral(
            "¡No ha sido posible eliminar el registro de la Documentación Adjunta!"));
        return;
    }
    delete item;
    ActualizarTitulos();
}

void TfGENEDOCE::TraspasarDocumento1Click(QObject*)
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) {
        MensajeAviso(
            QStringLiteral("¡Debe seleccionar algún documento electrónico para traspasar!"));
        return;
    }
    // Just an existing regular file can be stored. A note has no location, and a folder or a web
    // address is not a file, so these are refused before anything changes.
    const QFileInfo archivo(item->text(1));
    if (item->text(1).isEmpty() || !archivo.isFile()) {
        MensajeAviso(QStringLiteral("¡No se puede traspasar este tipo de documento electrónico!"));
        return;
    }
    // The order protects the document: the link is deleted once the copy is in the database, and a
    // failed copy leaves the link in place. The title offered is the file's own name, not the
    // link's title.
    if (GuardarDocumentoAdjunto(archivo.suffix().toUpper(), archivo.completeBaseName(),
                                archivo.filePath()))
        EliminarEnlace(item, true);
}

// ---- Saving and opening ----

void TfGENEDOCE::pbDownloadClick(QObject*)
{
    QTreeWidgetItem* item = ListView2->currentItem();
    if (!item || !ModuloDatos)
        return;
    QString carpeta;
    const QString titulo =
        QStringLiteral("Seleccione la carpeta donde guardar el documento adjunto");
    if (!(DialogoCarpeta ? DialogoCarpeta(titulo, carpeta)
                         : DlgAbrirArchivo(titulo, carpeta, QStringLiteral("Carpetas"))))
        return;
    const QDir destino(GetUNCName(carpeta));
    // The name is rebuilt from its name and kind columns: "Contrato" and "PDF" give
    // "Contrato.pdf". It passes through NombreArchivoSeguro because a stored name may contain
    // separators.
    const QString archivo = destino.filePath(
        NombreArchivoSeguro(item->text(1) + QLatin1Char('.') + item->text(4).toLower()));
    // The target must lie directly in the chosen folder. When it does not, the && below stops
    // before GetArchivoEnBLOBTAB is called, so nothing is written and the failure message appears.
    const bool dentro = QFileInfo(archivo).absolutePath() == destino.absolutePath();
    if (dentro && !ModuloDatos->GetArchivoEnBLOBTAB(NombreTabla, ClaveTabla, item->text(0), archivo)
                       .isEmpty())
        MensajeInformacion(QStringLiteral("Documento adjunto guardado correctamente"));
    else
        MensajeAviso(QStringLiteral("No se ha podido guardar el documento adjunto"));
}

void TfGENEDOCE::AbrirEnEscritorio(const QString& Archivo)
{
    // The module's own opener is used when one is installed; with no module or no opener the
    // platform's default application is asked. Either way false leads to the same message.
    const bool abierto = ModuloDatos && ModuloDatos->AbrirArchivoEscritorio
                             ? ModuloDatos->AbrirArchivoEscritorio(Archivo)
                             : AbrirConAplicacionPorDefecto(Archivo);
    if (!abierto)
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la aplicación!"));
}

void TfGENEDOCE::pbEjecutarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    if (EnPrimeraPagina()) {
        QTreeWidgetItem* item = ListView1->currentItem();
        const QString ubicacion = item ? item->text(1) : QString();
        // Covers both no selection and a note, which has no location to open.
        if (ubicacion.isEmpty())
            return;
        Imagen->clear();
        if (EsDireccionWeb(ubicacion))
            ModuloDatos->AbrirPaginaWeb(ubicacion);
        else
            AbrirEnEscritorio(ubicacion);
        return;
    }
    QTreeWidgetItem* item = ListView2->currentItem();
    if (!item)
        return;
    const QString tipo = item->text(4);
    // Written into the user's private folder under its own name, never elsewhere.
    const QString archivo =
        ExtraerAdjunto(item->text(0), item->text(1) + QLatin1Char('.') + tipo.toLower());
    // An empty path is how the extraction reports failure; the steps below need a real file.
    if (archivo.isEmpty()) {
        MensajeAviso(QStringLiteral("No se ha podido guardar el documento adjunto"));
        return;
    }
    // Pictures and recordings are shown here and their copy removed afterwards; the desktop's
    // application keeps its copy (it may still be reading it).
    if (EsTipoArchivo(tipo, QStringLiteral("Img")) || EsTipoArchivo(tipo, QStringLiteral("Audio"))) {
        if (EsTipoArchivo(tipo, QStringLiteral("Img")))
            ShowWebBrowser(archivo);
        else
            GrabarAudio(QStringLiteral("Opciones=PlayOnly"), archivo);
        // The copy is removed as soon as the viewer or player returns, so whatever is called above
        // must have finished with the file by then.
        QFile::remove(archivo);
        return;
    }
    // The test looks at the suffix of the extracted file, the name the desktop will act on, and
    // not at the list's kind column.
    if (EsTipoEjecutable(QFileInfo(archivo).suffix())) {
        // The desktop would run it: only when the user says so.
        QString respuesta = QStringLiteral("NO");
        MensajeConfirmacion(QStringLiteral("El documento adjunto \"") +
                                QFileInfo(archivo).fileName() +
                                QStringLiteral("\" es un programa o un archivo de órdenes que se "
                                               "ejecutará al abrirlo. ¿Desea abrirlo?"),
                            QStringLiteral("NO"), respuesta);
        // The answer starts as "NO" and just an exact "SI" continues; otherwise the extracted copy
        // is deleted, so a refused program does not stay on disk.
        if (respuesta != QLatin1String("SI")) {
            QFile::remove(archivo);
            return;
        }
    }
    AbrirEnEscritorio(archivo);
}

// ---- Moving among the records that have documentation ----

void TfGENEDOCE::Navegar(const QString& Condicion, const QString& Orden,
                         const QString& MensajeFinal)
{
    if (!ModuloDatos)
        return;
    // Looks for one neighbouring key among the records of the same table that have links or
    // attachments. UNION merges the two tables and drops repeated keys; the condition limits the
    // range and the order decides which key TOP 1 returns.
    const QString resultado = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("WITH Documentos(NombreTabla, ClaveTabla) AS (   SELECT NombreTabla, "
                       "ClaveTabla FROM DOCUTRON   UNION   SELECT NombreTabla, ClaveTabla FROM "
                       "BLOBTAB ) SELECT TOP 1 ClaveTabla FROM Documentos   WHERE NombreTabla = ") +
            EntreComillas(NombreTabla) + Condicion + Orden,
        QStringLiteral("Database"));
    // On a failed statement the window stays on the current record, as the error text must not
    // become a key.
    if (resultado.startsWith(QLatin1String("Error")))
        return;
    const QString clave = QuitarCRLFFinal(resultado);
    // Next and previous pass a final message, so at either end the user is told and the current
    // key is kept.
    if (clave.isEmpty() && !MensajeFinal.isEmpty()) {
        MensajeInformacion(MensajeFinal);
        return;
    }
    // The key is assigned before the reload because the conditions and the heading are built from
    // it.
    ClaveTabla = clave;
    MostrarListaDocumentos();
}

void TfGENEDOCE::pbPrimeroClick(QObject*)
{
    // With no condition, ascending order makes TOP 1 return the lowest key of the table.
    Navegar({}, QStringLiteral("  ORDER BY NombreTabla, ClaveTabla"), {});
}

void TfGENEDOCE::pbUltimoClick(QObject*)
{
    // The same query in descending order, so TOP 1 returns the highest key.
    Navegar({}, QStringLiteral("  ORDER BY NombreTabla, ClaveTabla DESC"), {});
}

void TfGENEDOCE::pbSiguienteClick(QObject*)
{
    // Of the keys above the current one, ascending order yields the nearest: among A, B, C and D,
    // from B it gives C.
    Navegar(QStringLiteral("    AND ClaveTabla > ") + EntreComillas(ClaveTabla),
            QStringLiteral("  ORDER BY NombreTabla, ClaveTabla"),
            QStringLiteral("Está Vd. en el último registro"));
}

void TfGENEDOCE::pbAnteriorClick(QObject*)
{
    // The order must be descending to reach the nearest lower key: among A, B, C and D, from D it
    // gives C, while ascending order would jump to A.
    Navegar(QStringLiteral("    AND ClaveTabla < ") + EntreComillas(ClaveTabla),
            QStringLiteral("  ORDER BY NombreTabla, ClaveTabla DESC"),
            QStringLiteral("Esta Vd. en el primer registro"));
}
