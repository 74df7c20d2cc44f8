/*
 * Edits one user's personal settings in a tabbed form and writes them back to the configuration
 * file. The constructor builds the pages, then Cargar fills the controls through Leer. From then
 * on the controls are the only working copy, so edits stay in memory until pbAplicarClick calls
 * Grabar, which stores them key by key through GrabarClave. The password change stands apart: it
 * checks and updates the general database at once, whatever is later applied or cancelled.
 * Settings belong to the operating-system user, the password to the program user in
 * CodigoUsuarioActivo.
 */
#include "core/dialogs/TfGENECUSR.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/ClaveAcceso.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TextosINI.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/NotificacionesUsuario.h"
#include "platform/base/MessageSink.h"
#include "platform/base/SistemaOperativo.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/ui/Controles.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{

// Each entry is the key stored in the configuration file and, with "Edit" in front, the name of
// its check box. The position links it to kTitulosDiagnostico and to EditDiagnostico, so an entry
// added or moved here needs the same change in the titles.
const QStringList kClavesDiagnostico = {
    QStringLiteral("DiagnosticoConfiguracionRegistro"), QStringLiteral("DiagnosticoComprobacionDLLs"),
    QStringLiteral("DiagnosticoRealizacionBackupBD"), QStringLiteral("DiagnosticoAgenteMSSQL"),
    QStringLiteral("DiagnosticoPswMSSQL")};
// Must hold at least as many titles as there are keys, because PaginaDiagnostico indexes it with
// the key's position.
const QStringList kTitulosDiagnostico = {
    QStringLiteral("Configuracion del Registro de Windows"),
    QStringLiteral("Comprobación de Librerías de Enlace Dinámico (DLLs)"),
    QStringLiteral("Realización Periódica de las Copias de Seguridad"),
    QStringLiteral("Activación del Agente de SQL Server"),
    QStringLiteral("Comprobación Contraseña de SQL Server")};
// Stands in the visible list where the stored text has "|". Cargar puts it in, pbAgregar_ItemClick
// joins new elements with it, and TextoDashboard looks for it to turn the text back.
const QString kSeparadorElemento = QStringLiteral(" - ");

// Theme names read as words; the newest theme is pointed out.
class TDelegadoTemas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Changes only the text the delegate draws. The item keeps the raw theme name, so
    // MostrarEnCombo can still find the stored value and Grabar still writes the name without
    // added blanks or the mark.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString nombre = QStyledItemDelegate::displayText(value, locale);
        // The comparison uses the name as it was before SepararPalabras, so splitting the words
        // cannot make it miss.
        return SepararPalabras(nombre) +
               (nombre == QLatin1String("Vizorera") ? QStringLiteral("  ¡Nuevo!") : QString());
    }
};

// Creates a combo owned by its parent widget. The editable flag also decides how MostrarEnCombo
// will fill it later: a list-only combo can show just its items, while an editable one accepts a
// stored or typed value outside the list.
TComboBox* Combo(QWidget* padre, const QString& nombre, const QStringList& items, bool editable)
{
    auto* combo = new TComboBox(padre);
    combo->SetName(nombre);
    combo->SetStyle(editable ? csDropDown : csDropDownList);
    combo->SetItems(items);
    return combo;
}

// Shows a value in a combo: list-only combos select the item (none when it is not offered),
// the others take the text.
void MostrarEnCombo(TComboBox* combo, const QString& valor)
{
    // Qt's findText compares the whole text and its case by default, so a stored value that
    // differs only in capitals is not found. The result is then -1, which leaves no item selected.
    if (combo->Style() == csDropDownList)
        combo->SetItemIndex(combo->findText(valor));
    else
        combo->SetText(valor);
}


// Cargar relies on these exact words: "SI" ticks a box and any other stored value leaves it clear.
QString SINO(bool valor)
{
    return valor ? QStringLiteral("SI") : QStringLiteral("NO");
}

// A masked prompt: the typed text is neither shown nor proposed.
QString PedirClave(const QString& texto)
{
    return TMensajeria::Instance().Mostrar(QStringLiteral("P"), texto, QString(), true);
}

} // namespace

TfGENECUSR::TfGENECUSR(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENECUSR"));
    SetCaption(QStringLiteral("Configuración Personal"));
    // The default writer uses the same section that Leer reads. Replacing this function redirects
    // the writes only; Leer keeps reading from the configuration file.
    GrabarClave = [](const QString& Clave, const QString& Valor) {
        GrabarValorArchivoINI({}, SeccionUsuario(), Clave, Valor);
    };
    // The controls have to exist before Cargar, which uses them without checking for null.
    ConstruirControles();
    // The start form may be absent or have no such function set; the form then keeps the look it
    // was built with.
    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    Cargar();
    // Closing asks for the form to be freed, so whoever opened it must not use the pointer after
    // the close.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    PageControl1->SetActivePageIndex(0);
    pbAplicar->setFocus();
    DoCreate();
}

// The section is worked out on each call from the operating-system user's name, so two program
// users who share one system account share these settings too.
QString TfGENECUSR::SeccionUsuario()
{
    return SeccionConfiguracionUsuario(TSistemaOperativo::Actual().NombreUsuario());
}

// Apart from "FullScreen", each entry is a name, one blank and width x height, which is the shape
// DimensionCritica takes apart. The chosen text itself is stored, not its position, so entries can
// be reordered without changing the meaning of saved values.
QStringList TfGENECUSR::DimensionesVentana()
{
    return {QStringLiteral("FullScreen"),     QStringLiteral("VGA 640x480"),
            QStringLiteral("SVGA 800x600"),   QStringLiteral("XGA 1024x768"),
            QStringLiteral("HD 1280x720"),    QStringLiteral("WXGA 1280x768"),
            QStringLiteral("WXGA 1360x768"),  QStringLiteral("SXGA 1280x1024"),
            QStringLiteral("WXGA+ 1440x900"), QStringLiteral("WSXGA 1600x1024"),
            QStringLiteral("UXGA 1600x1200"), QStringLiteral("FHD 1920x1080"),
            QStringLiteral("QHD 2560x1440"),  QStringLiteral("4KUHD 3840x2160")};
}

// Splits the text at the first blank and then at the "x". "SVGA 800x600" gives 800 and 600, so it
// is critical; "HD 1280x720" sits exactly on the limit and is not. One short side is enough: "WXGA
// 1280x768" passes, but a width of 1024 fails whatever its height.
bool TfGENECUSR::DimensionCritica(const QString& Dimensiones)
{
    // This entry carries no numbers and would otherwise be read as 0 x 0, which is below the
    // limit.
    if (Dimensiones == QLatin1String("FullScreen"))
        return false;
    const QString medida = Dimensiones.section(QLatin1Char(' '), 1);
    // toInt gives 0 for text that is not a number, so a typed value that cannot be read in this
    // form counts as critical.
    const int ancho = medida.section(QLatin1Char('x'), 0, 0).toInt();
    const int alto = medida.section(QLatin1Char('x'), 1).toInt();
    return ancho < 1280 || alto < 720;
}

// Builds the pages, the two bottom buttons and the layout that holds them. The order of the list
// is the order of the tabs, and the constructor opens the one at index 0.
void TfGENECUSR::ConstruirControles()
{
    PageControl1 = new TPageControl(this);
    PageControl1->SetName(QStringLiteral("PageControl1"));
    // The page functions run while this list is being filled, and each one sets the member
    // pointers of its own controls. The pages start as children of the form and pass to their tab
    // sheet when the layout takes them in.
    const QList<QPair<QString, QWidget*>> paginas = {
        {QStringLiteral("General"), PaginaGeneral()},
        {QStringLiteral("Dashboard"), PaginaDashboard()},
        {QStringLiteral("Diagnóstico"), PaginaDiagnostico()},
        {QStringLiteral("Certificados"), PaginaCertificados()},
        {QStringLiteral("Adicional"), PaginaAdicional()}};
    for (const auto& [titulo, contenido] : paginas) {
        auto* hoja = new TTabSheet(PageControl1, titulo);
        auto* marco = new QVBoxLayout(hoja);
        marco->addWidget(contenido);
        marco->addStretch();
    }
    pbAplicar = NuevoBoton(this, QStringLiteral("pbAplicar"), QStringLiteral("&Aplicar"),
                      QStringLiteral("Grabar los datos en el registro"));
    pbCancelar = NuevoBoton(this, QStringLiteral("pbCancelar"), QStringLiteral("&Cancelar"),
                       QStringLiteral("Abandonar sin grabar los datos en el registro"));
    pbCancelar->Cancel = true;
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(pbAplicar); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(pbCancelar); });
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbAplicar);
    botones->addWidget(pbCancelar);
    botones->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControl1, 1);
    principal->addLayout(botones);
    resize(472, 320);
}

// Builds the page for the look and the window. The three controls that
// EditAnularModalidadCoatClick switches on and off are here, so that slot can run only once this
// page exists.
QWidget* TfGENECUSR::PaginaGeneral()
{
    auto* pagina = new QWidget(this);
    auto* rejilla = new QFormLayout(pagina);
    EditAnularModalidadCoat = new TCheckBox(
        pagina, QStringLiteral("Mantener el aspecto, magnificación y dimensiones tradicionales"));
    EditAnularModalidadCoat->SetName(QStringLiteral("EditAnularModalidadCoat"));
    connect(EditAnularModalidadCoat, &QCheckBox::clicked, this,
            [this] { EditAnularModalidadCoatClick(EditAnularModalidadCoat); });
    // Two fixed names come first, followed by the styles the theme object reports, so the rest of
    // the list depends on what that object offers at this moment.
    QStringList temas = {QStringLiteral("Windows"), QStringLiteral("Basic")};
    temas << TemaAplicacion().GetListaEstilos();
    EditAspectoAplicacion = Combo(pagina, QStringLiteral("EditAspectoAplicacion"), temas, false);
    // The combo is the delegate's parent and therefore frees it; setItemDelegate does not take
    // ownership.
    EditAspectoAplicacion->setItemDelegate(new TDelegadoTemas(EditAspectoAplicacion));
    // The editable combos on this page let a value outside the offered list, such as another
    // percentage, be typed, stored and shown again.
    EditMagnificacionAplicacion =
        Combo(pagina, QStringLiteral("EditMagnificacionAplicacion"),
              QStringLiteral("Auto,100%,112%,125%,137%,150%,162%,175%,187%,200%").split(','), true);
    EditDimensionesVentanaPrincipal = Combo(pagina, QStringLiteral("EditDimensionesVentanaPrincipal"),
                                            DimensionesVentana(), true);
    EditModalidadInterfazOperativa =
        Combo(pagina, QStringLiteral("EditModalidadInterfazOperativa"),
              {QStringLiteral("Auto"), QStringLiteral("Tabulada"), QStringLiteral("Lateral"),
               QStringLiteral("Clasica")},
              true);
    // This box is an order for the next Grabar and not a setting: it is never stored, and Cargar
    // clears it.
    ReinicializarValores = new TCheckBox(
        pagina, QStringLiteral("Reinicializar valores (asumir los de la Configuración del Sistema)"));
    ReinicializarValores->SetName(QStringLiteral("ReinicializarValores"));
    rejilla->addRow(EditAnularModalidadCoat);
    rejilla->addRow(QStringLiteral("Aspecto de la Aplicación (Tema)"), EditAspectoAplicacion);
    rejilla->addRow(QStringLiteral("Magnificación de la Aplicación"), EditMagnificacionAplicacion);
    rejilla->addRow(QStringLiteral("Dimensiones de la Ventana Principal"),
                    EditDimensionesVentanaPrincipal);
    rejilla->addRow(QStringLiteral("Modalidad de Interfaz Operativa"),
                    EditModalidadInterfazOperativa);
    rejilla->addRow(ReinicializarValores);
    return pagina;
}

// Builds the page for the dashboard. The rows of the list are the data itself, each one reading
// title, separator, address; the buttons rearrange those rows and TextoDashboard later reads them
// back in order.
QWidget* TfGENECUSR::PaginaDashboard()
{
    auto* pagina = new QWidget(this);
    auto* columna = new QVBoxLayout(pagina);
    EditSituacionInicialMiDashboard =
        Combo(pagina, QStringLiteral("EditSituacionInicialMiDashboard"),
              {QStringLiteral("Activado"), QStringLiteral("Desactivado"), QStringLiteral("Oculto"),
               QStringLiteral("Minimizado")},
              false);
    auto* situacion = new QFormLayout;
    situacion->addRow(QStringLiteral("Situación Inicial de Mi Dashboard"),
                      EditSituacionInicialMiDashboard);
    columna->addLayout(situacion);
    columna->addWidget(
        new TLabel(pagina, QStringLiteral("Configuración de Mi Dashboard (Predeterminada)")));
    EditCfgMiDashboardDefault = new QListWidget(pagina);
    EditCfgMiDashboardDefault->setObjectName(QStringLiteral("EditCfgMiDashboardDefault"));
    pbSubir_Item = NuevoBoton(pagina, QStringLiteral("pbSubir_Item"), QStringLiteral("Subir"),
                         QStringLiteral("Subir el elemento de la lista seleccionado"));
    pbBajar_Item = NuevoBoton(pagina, QStringLiteral("pbBajar_Item"), QStringLiteral("Bajar"),
                         QStringLiteral("Bajar el elemento de la lista seleccionado"));
    pbEliminar_Item = NuevoBoton(pagina, QStringLiteral("pbEliminar_Item"), QStringLiteral("Eliminar"),
                            QStringLiteral("Eliminar elementos de la lista"));
    pbAgregar_Item = NuevoBoton(pagina, QStringLiteral("pbAgregar_Item"), QStringLiteral("Agregar"),
                           QStringLiteral("Agregar elementos a la lista"));
    pbRestablecer_CfgMiDashboardDefault =
        NuevoBoton(pagina, QStringLiteral("pbRestablecer_CfgMiDashboardDefault"),
              QStringLiteral("Restablecer"),
              QStringLiteral("Restablecer la configuración previa de Mi Dashboard"));
    connect(pbSubir_Item, &QPushButton::clicked, this, [this] { pbSubir_ItemClick(); });
    connect(pbBajar_Item, &QPushButton::clicked, this, [this] { pbBajar_ItemClick(); });
    connect(pbEliminar_Item, &QPushButton::clicked, this, [this] { pbEliminar_ItemClick(); });
    connect(pbAgregar_Item, &QPushButton::clicked, this, [this] { pbAgregar_ItemClick(); });
    connect(pbRestablecer_CfgMiDashboardDefault, &QPushButton::clicked, this,
            [this] { pbRestablecer_CfgMiDashboardDefaultClick(); });
    auto* lista = new QHBoxLayout;
    lista->addWidget(EditCfgMiDashboardDefault, 1);
    auto* botones = new QVBoxLayout;
    for (TBitBtn* b : {pbSubir_Item, pbBajar_Item, pbEliminar_Item, pbAgregar_Item,
                       pbRestablecer_CfgMiDashboardDefault})
        botones->addWidget(b);
    botones->addStretch();
    lista->addLayout(botones);
    columna->addLayout(lista);
    ForzarReinicioCfgMiDashboard = new TCheckBox(
        pagina, QStringLiteral("Forzar el reinicio de la ubicación de los elementos de Mi Dashboard"));
    ForzarReinicioCfgMiDashboard->SetName(QStringLiteral("ForzarReinicioCfgMiDashboard"));
    columna->addWidget(ForzarReinicioCfgMiDashboard);
    return pagina;
}

// Creates one check box per diagnostic key and appends it to EditDiagnostico. The list is filled
// in key order and only here, so Cargar and Grabar can reach each box by the index of its key.
QWidget* TfGENECUSR::PaginaDiagnostico()
{
    auto* pagina = new QWidget(this);
    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(new TLabel(
        pagina,
        QStringLiteral("Al iniciar la aplicación efectuar un diagnóstico de los siguientes puntos:")));
    for (int i = 0; i < kClavesDiagnostico.size(); ++i) {
        auto* check = new TCheckBox(pagina, kTitulosDiagnostico.at(i));
        check->SetName(QStringLiteral("Edit") + kClavesDiagnostico.at(i));
        connect(check, &QCheckBox::clicked, this, [this] { EditAnularModalidadCoatClick(); });
        EditDiagnostico << check;
        columna->addWidget(check);
    }
    return pagina;
}

// Builds the certificate page. Both thumbprint combos share one list, read from the store when the
// form is built, so a certificate added while the form is open does not appear in it.
QWidget* TfGENECUSR::PaginaCertificados()
{
    auto* pagina = new QWidget(this);
    auto* rejilla = new QFormLayout(pagina);
    // The certificates of the program's store are offered; a thumbprint may still be typed.
    const QStringList huellas = QStringList{QString()} + TAlmacenCertificados::Huellas();
    EditCertificadoFirmaElectronica =
        Combo(pagina, QStringLiteral("EditCertificadoFirmaElectronica"), huellas, true);
    EditCertificadoOrganismoTributario =
        Combo(pagina, QStringLiteral("EditCertificadoOrganismoTributario"), huellas, true);
    // The blank first item lets the user choose no location. It is also what Cargar selects when
    // the key has no value, since this combo accepts only its own items.
    EditTipoUbicacionCertificado =
        Combo(pagina, QStringLiteral("EditTipoUbicacionCertificado"),
              {QString(), QStringLiteral("Interna"), QStringLiteral("Externa")}, false);
    rejilla->addRow(QStringLiteral("Huella Digital del Certificado de Firma Electrónica"),
                    EditCertificadoFirmaElectronica);
    rejilla->addRow(QStringLiteral("Huella Digital del Certificado para Organismo Tributario"),
                    EditCertificadoOrganismoTributario);
    rejilla->addRow(QStringLiteral("Tipo de Ubicación del Certificado"),
                    EditTipoUbicacionCertificado);
    return pagina;
}

// The button on this page acts at once, without waiting for pbAplicar.
QWidget* TfGENECUSR::PaginaAdicional()
{
    auto* pagina = new QWidget(this);
    auto* columna = new QVBoxLayout(pagina);
    pbCambiarEstado2_ClaveAcceso =
        NuevoBoton(pagina, QStringLiteral("pbCambiarEstado2_ClaveAcceso"),
              QStringLiteral("Cambiar la Clave de Acceso"), QString());
    connect(pbCambiarEstado2_ClaveAcceso, &QPushButton::clicked, this,
            [this] { pbCambiarEstado2_ClaveAccesoClick(); });
    columna->addWidget(pbCambiarEstado2_ClaveAcceso);
    return pagina;
}

// Reads one key from the current user's section. The default comes back when the key has no stored
// value, so each caller's default decides what a new user sees.
QString TfGENECUSR::Leer(const QString& Clave, const QString& Defecto) const
{
    return LeerValorArchivoINI({}, SeccionUsuario(), Clave, Defecto);
}

// Fills every control from the configuration file and drops whatever was being edited. It runs
// once at construction and again from pbRestablecer_CfgMiDashboardDefaultClick.
void TfGENECUSR::Cargar()
{
    EditAnularModalidadCoat->SetChecked(Leer(QStringLiteral("AnularModalidadCoat"), "NO") == "SI");
    MostrarEnCombo(EditAspectoAplicacion, Leer(QStringLiteral("AspectoAplicacion"), "Jativa"));
    MostrarEnCombo(EditMagnificacionAplicacion, Leer(QStringLiteral("MagnificacionAplicacion"), "Auto"));
    MostrarEnCombo(EditDimensionesVentanaPrincipal,
                   Leer(QStringLiteral("DimensionesVentanaPrincipal"), "FullScreen"));
    MostrarEnCombo(EditModalidadInterfazOperativa,
                   Leer(QStringLiteral("ModalidadInterfazOperativa"), "Tabulada"));
    // Starts clear on each load, so a reset has to be asked for again every time.
    ReinicializarValores->SetChecked(false);
    MostrarEnCombo(EditSituacionInicialMiDashboard,
                   Leer(QStringLiteral("SituacionInicialMiDashboard"), "Desactivado"));
    // The stored text is a run of elements, each ended by "·", with "|" between title and address.
    // "A|x·B|y·" becomes the rows "A - x" and "B - y"; the piece after the last "·" is empty and
    // is skipped.
    QString dashboard = Leer(QStringLiteral("CfgMiDashboardDefault"), {});
    dashboard.replace(QStringLiteral("·"), QStringLiteral("\n"));
    dashboard.replace(QLatin1Char('|'), kSeparadorElemento);
    EditCfgMiDashboardDefault->clear();
    for (const QString& elemento : dashboard.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EditCfgMiDashboardDefault->addItem(elemento);
    ForzarReinicioCfgMiDashboard->SetChecked(false);
    // A check with no stored value counts as "SI", so a new user starts with all the diagnostics
    // ticked.
    for (int i = 0; i < kClavesDiagnostico.size(); ++i)
        EditDiagnostico.at(i)->SetChecked(Leer(kClavesDiagnostico.at(i), "SI") == "SI");
    MostrarEnCombo(EditCertificadoFirmaElectronica,
                   Leer(QStringLiteral("CertificadoFirmaElectronica"), {}));
    MostrarEnCombo(EditCertificadoOrganismoTributario,
                   Leer(QStringLiteral("CertificadoOrganismoTributario"), {}));
    MostrarEnCombo(EditTipoUbicacionCertificado, Leer(QStringLiteral("TipoUbicacionCertificado"), {}));
    // Qt does not emit clicked when code changes a box, so the enabled state of the dependent
    // controls has to be brought up to date by hand here.
    EditAnularModalidadCoatClick();
}

// The traditional look fixes theme, magnification and window size, so their controls are disabled
// while it is ticked. Their values are kept, not cleared: unticking brings them back, and Grabar
// still stores them while they are disabled.
void TfGENECUSR::EditAnularModalidadCoatClick(QObject*)
{
    const bool tradicional = EditAnularModalidadCoat->Checked();
    EditAspectoAplicacion->setEnabled(!tradicional);
    EditMagnificacionAplicacion->setEnabled(!tradicional);
    EditDimensionesVentanaPrincipal->setEnabled(!tradicional);
}

// Turns the visible rows back into the stored form, the reverse of what Cargar does. An empty list
// gives an empty text; otherwise the result ends with "·".
QString TfGENECUSR::TextoDashboard() const
{
    QString texto;
    for (int i = 0; i < EditCfgMiDashboardDefault->count(); ++i) {
        const QString elemento = EditCfgMiDashboardDefault->item(i)->text();
        // The last separator is the one that counts, so a title may contain " - " itself: "Ventas
        // - Norte - x" becomes "Ventas - Norte|x". A row with no separator is stored whole,
        // without "|".
        const qsizetype corte = elemento.lastIndexOf(kSeparadorElemento);
        texto += corte < 0 ? elemento
                           : elemento.left(corte) + QLatin1Char('|') +
                                 elemento.mid(corte + kSeparadorElemento.size());
        texto += QStringLiteral("·");
    }
    return texto;
}

// Moves the selected row one place up. With no selection the row is -1, and the first row is 0, so
// both leave the list alone.
void TfGENECUSR::pbSubir_ItemClick(QObject*)
{
    const int fila = EditCfgMiDashboardDefault->currentRow();
    if (fila <= 0)
        return;
    // takeItem runs before insertItem because it is an argument of it, so the row is already out
    // of the list when it goes back in one place higher.
    EditCfgMiDashboardDefault->insertItem(fila - 1, EditCfgMiDashboardDefault->takeItem(fila));
    // Taking the row out moved the selection to another one; restoring it lets repeated clicks
    // keep lifting the same element.
    EditCfgMiDashboardDefault->setCurrentRow(fila - 1);
}

// Moves the selected row one place down. No selection and the last row are left alone.
void TfGENECUSR::pbBajar_ItemClick(QObject*)
{
    const int fila = EditCfgMiDashboardDefault->currentRow();
    if (fila < 0 || fila >= EditCfgMiDashboardDefault->count() - 1)
        return;
    // The row below is lifted over the selected one instead of moving the selected row itself.
    // That row never leaves the list, so it stays selected without being set again: with B
    // selected in A, B, C, taking C and inserting it at 1 gives A, C, B.
    EditCfgMiDashboardDefault->insertItem(fila, EditCfgMiDashboardDefault->takeItem(fila + 1));
}

void TfGENECUSR::pbEliminar_ItemClick(QObject*)
{
    const int fila = EditCfgMiDashboardDefault->currentRow();
    if (fila < 0)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete EditCfgMiDashboardDefault->takeItem(fila);
    // The row above becomes the selected one, or the new first row when the first was removed, so
    // several elements can be deleted in succession. An emptied list has nothing to select.
    if (EditCfgMiDashboardDefault->count() > 0)
        EditCfgMiDashboardDefault->setCurrentRow(qMax(0, fila - 1));
}

// Asks for the title and then the address, and adds the element at the end. An empty answer to
// either question abandons the addition and leaves the list unchanged.
void TfGENECUSR::pbAgregar_ItemClick(QObject*)
{
    QString titulo, direccion;
    if (MensajePeticion(QStringLiteral("Introduzca el título del nuevo elemento:"), titulo).isEmpty())
        return;
    if (MensajePeticion(QStringLiteral("Introduzca la dirección Web del nuevo elemento (url):"),
                        direccion)
            .isEmpty())
        return;
    // The answers are read from the variables passed to the prompts; the returned texts serve only
    // to detect an empty one. The row is written as Cargar would show it, so TextoDashboard can
    // split it again.
    EditCfgMiDashboardDefault->addItem(titulo + kSeparadorElemento + direccion);
}

void TfGENECUSR::pbRestablecer_CfgMiDashboardDefaultClick(QObject*)
{
    // The whole form is read again, so unsaved changes on the other pages also return to their
    // stored values.
    Cargar();
}

// Warns about a small window, saves, offers a restart and closes. The warning is only information:
// the saving goes on after it.
void TfGENECUSR::pbAplicarClick(QObject*)
{
    if (DimensionCritica(EditDimensionesVentanaPrincipal->Text()))
        MensajeInformacion(QStringLiteral("Tenga en cuenta que, en dimensiones críticas de la "
                                          "Ventana Principal, la visualización de ciertos "
                                          "elementos puede verse afectada"));
    try {
        Grabar();
    } catch (const std::exception& e) {
        // Nothing else is asked when the file refuses the values.
        MensajeAviso(QString::fromUtf8(e.what()));
        // The form stays open with its values, so the user can try again or cancel.
        return;
    }
    // The question comes first, and the restart function is called only after a yes and if one has
    // been set. The form closes in either case.
    if (Confirmado(QStringLiteral("Para hacer efectivos los cambios realizados es necesario "
                                  "reiniciar la aplicación. ¿Desea hacerlo ahora?")) &&
        ReinicioAplicacion())
        ReinicioAplicacion()();
    Close();
}

// Writes the controls to the user's section one key at a time. The look, window and dashboard
// values depend on the reset box; the diagnostics and certificates are written in both cases.
void TfGENECUSR::Grabar()
{
    const QString dashboard = TextoDashboard();
    // Has to be worked out before the list is stored, since afterwards the file would match the
    // form and no change would be seen. The default "NO" can never equal TextoDashboard, whose
    // result is empty or ends with "·", so a key with no stored value counts as changed.
    const bool reiniciarDashboard = ForzarReinicioCfgMiDashboard->Checked() ||
                                    dashboard != Leer(QStringLiteral("CfgMiDashboardDefault"), "NO");
    if (ReinicializarValores->Checked()) {
        // Empty values: the system's section applies at the next start.
        for (const char* clave : {"AnularModalidadCoat", "AspectoAplicacion", "MagnificacionAplicacion"})
            GrabarClave(QString::fromLatin1(clave), QString());
    } else {
        GrabarClave(QStringLiteral("AnularModalidadCoat"), SINO(EditAnularModalidadCoat->Checked()));
        GrabarClave(QStringLiteral("AspectoAplicacion"), EditAspectoAplicacion->Text());
        GrabarClave(QStringLiteral("MagnificacionAplicacion"), EditMagnificacionAplicacion->Text());
        GrabarClave(QStringLiteral("DimensionesVentanaPrincipal"),
                    EditDimensionesVentanaPrincipal->Text());
        GrabarClave(QStringLiteral("ModalidadInterfazOperativa"),
                    EditModalidadInterfazOperativa->Text());
        GrabarClave(QStringLiteral("SituacionInicialMiDashboard"),
                    EditSituacionInicialMiDashboard->Text());
        GrabarClave(QStringLiteral("CfgMiDashboardDefault"), dashboard);
        // The arrangement in CfgMiDashboard is emptied when the user asks for it or when the
        // default content has changed; otherwise it is left as it was.
        if (reiniciarDashboard)
            GrabarClave(QStringLiteral("CfgMiDashboard"), QString());
    }
    for (int i = 0; i < kClavesDiagnostico.size(); ++i)
        GrabarClave(kClavesDiagnostico.at(i), SINO(EditDiagnostico.at(i)->Checked()));
    // Blanks around a typed or pasted thumbprint are removed; blanks inside it stay.
    GrabarClave(QStringLiteral("CertificadoFirmaElectronica"),
                EditCertificadoFirmaElectronica->Text().trimmed());
    GrabarClave(QStringLiteral("CertificadoOrganismoTributario"),
                EditCertificadoOrganismoTributario->Text().trimmed());
    GrabarClave(QStringLiteral("TipoUbicacionCertificado"), EditTipoUbicacionCertificado->Text());
}

// Nothing has to be undone, because edits live only in the controls. A password already changed
// from the last page stays changed.
void TfGENECUSR::pbCancelarClick(QObject*)
{
    Close();
}

// Compares the typed password with the one stored for the active program user. A missing database,
// a failed query and an unknown user all give false, so the caller reports them just like a wrong
// password.
bool TfGENECUSR::ClaveActualCorrecta(const QString& Clave) const
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return false;
    const TSqlResult r = fGENEINIC->DatabaseGeneral->Conexion().Execute(
        QStringLiteral("SELECT ClaveAcceso FROM USUARIO WHERE Codigo = ?"), {CodigoUsuarioActivo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    const QString almacenada = r.rows[0][0].toString();
    // A user without a password has the empty one.
    if (almacenada.isEmpty())
        return Clave.isEmpty();
    return VerificarClaveAcceso(Clave, almacenada);
}

// Runs the change as a chain of questions in which any refusal ends it before something is
// written. The current password is checked before the new one is asked for.
void TfGENECUSR::pbCambiarEstado2_ClaveAccesoClick(QObject*)
{
    if (!Confirmado(QStringLiteral("Este proceso cambiará su Clave de Acceso actual. ¿Desea continuar?")))
        return;
    if (!ClaveActualCorrecta(PedirClave(QStringLiteral("Introduzca su Clave de Acceso actual: ")))) {
        MensajeAviso(QStringLiteral("La clave intruducida no coincide con su Clave de Acceso actual"));
        return;
    }
    const QString nueva = PedirClave(QStringLiteral("Introduzca su nueva Clave de Acceso: "));
    // A blank new password is allowed but needs this extra confirmation; the general one below is
    // then asked as well.
    if (nueva.isEmpty() &&
        !Confirmado(QStringLiteral("Su Clave de Acceso actual quedará en blanco. ¿Desea continuar?")))
        return;
    if (!Confirmado(QStringLiteral("Su Clave de Acceso actual será sustituida por la nueva. ¿Desea "
                                   "continuar?")))
        return;
    // A missing data module and a refused update end in the same message. Success shows none.
    if (!ModuloDatos || !ModuloDatos->AsignarClaveAccesoUsuario(CodigoUsuarioActivo, nueva))
        MensajeAviso(QStringLiteral("¡No ha sido posible cambiar la Clave de Acceso!"));
}
