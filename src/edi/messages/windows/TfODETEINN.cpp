/*
 * Exports a range of invoices as NexMart files, lists the files still waiting in the output
 * folder, and sends or shows the ones picked there. The form only checks and gathers the limits:
 * TMDOdette writes the files and TBuzonNexMart lists and sends them. The list keeps no state of
 * its own, being rebuilt from the folder when the window opens, after an export and after a
 * sending. Both folders and the mailbox settings come from the module's parameters.
 */
#include "edi/messages/windows/TfODETEINN.h"
#include "edi/messages/windows/VentanasEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/shell/framework/CursorEspera.h"
#include "edi/messages/BuzonNexMart.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/Reloj.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfODETEINN::TfODETEINN(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fODETEINN"));
    SetCaption(QStringLiteral("Exportación de Mensajes NexMart de Facturas"));
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    // The viewer is held in a function member so that it can be replaced; note that
    // VisualizarDetalle takes the text first and the title second.
    MostrarTexto = [](const QString& Titulo, const QString& Texto) { VisualizarDetalle(Texto, Titulo); };
    CrearControles();
    // The dates start as the whole current year: in 2024 they read 1/1/2024 and 31/12/2024.
    const int anio = Reloj::Hoy().year();
    DesdeFechaFactura->setText(QStringLiteral("1/1/") + QString::number(anio));
    HastaFechaFactura->setText(QStringLiteral("31/12/") + QString::number(anio));
    const TSqlResult r = Odette().Conexion().Execute(
        QStringLiteral("SELECT Codigo, Descripcion FROM CFGEDI WHERE TipoMensaje = 'INVOIC' ORDER BY TipoMensaje, Codigo"));
    // The user sees the description, while the code goes along as the item's data, which is what
    // pbGenerarClick reads.
    for (const QVariantList& f : r.rows)
        EditCodigoConfiguracionMensaje->addItem(f.value(1).toString().trimmed(), f.value(0).toString().trimmed());
    // With no INVOIC configuration the index is -1, and the code passed to the export is then an
    // empty string.
    EditCodigoConfiguracionMensaje->setCurrentIndex(EditCodigoConfiguracionMensaje->count() > 0 ? 0 : -1);
    ListarFicherosPendientes();
}

TfODETEINN::~TfODETEINN()
{
    // Closing moves the focus out of a box: its handlers must not run on a window going away.
    for (QWidget* w : findChildren<QWidget*>())
        w->blockSignals(true);
    DoDestroy();
}

void TfODETEINN::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* filas = new QFormLayout;
    layout->addLayout(filas);
    // The length is set before the text because QLineEdit cuts a text longer than its limit; the
    // upper bounds 999999999 fill their nine places exactly.
    const auto linea = [&](QLineEdit*& e, const char* nombre, const QString& etiqueta, const QString& texto, int largo) {
        FilaTextoEDI(this, filas, e, nombre, etiqueta, false);
        e->setMaxLength(largo);
        e->setText(texto);
    };
    linea(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 32767);
    linea(HastaCliente, "HastaCliente", QStringLiteral("Hasta Cliente"), QStringLiteral("999999999"), 9);
    linea(DesdeFactura, "DesdeFactura", QStringLiteral("Desde Factura"), QStringLiteral("0"), 9);
    linea(HastaFactura, "HastaFactura", QStringLiteral("Hasta Factura"), QStringLiteral("999999999"), 9);
    linea(DesdeFechaFactura, "DesdeFechaFactura", QStringLiteral("Desde Fecha Factura"), {}, 10);
    linea(HastaFechaFactura, "HastaFechaFactura", QStringLiteral("Hasta Fecha Factura"), {}, 10);
    EditCodigoConfiguracionMensaje = new QComboBox(this);
    EditCodigoConfiguracionMensaje->setObjectName(QStringLiteral("EditCodigoConfiguracionMensaje"));
    filas->addRow(QStringLiteral("Configuración del Traductor del Mensaje"), EditCodigoConfiguracionMensaje);
    RegenerarFicheros = new QCheckBox(QStringLiteral("Regenerar ficheros "), this);
    RegenerarFicheros->setObjectName(QStringLiteral("RegenerarFicheros"));
    filas->addRow(QString(), RegenerarFicheros);
    layout->addWidget(new QLabel(QStringLiteral("Ficheros No Procesados"), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Several files may be marked for sending at once, whereas opening works on the current one
    // alone.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setToolTip(QStringLiteral("Pulse doble-click para abrir el fichero"));
    layout->addWidget(ListBox1);
    auto* botones = new QHBoxLayout;
    pbExportar = BotonEDI(this, botones, "pbExportar", QStringLiteral("&Exportar"),
                          QStringLiteral("Generar el fichero INVOICE de NexMart"));
    pbEnviar_NexMart = BotonEDI(this, botones, "pbEnviar_NexMart", QStringLiteral("&Enviar"),
                                QStringLiteral("Enviar fichero INVOICE seleccionado al buzón FTP de NexMart"));
    pbEjecutar_Abrir = BotonEDI(this, botones, "pbEjecutar_Abrir", QStringLiteral("&Abrir"),
                                QStringLiteral("Abrir el fichero seleccionado"));
    pbSalir = BotonEDI(this, botones, "pbSalir", QStringLiteral("&Salir"));
    layout->addLayout(botones);
    StatusBar1 = BarraEstadoEDI(this, layout);

    EnlazarClienteEDI(DesdeCliente, [] {});
    // editingFinished comes with Enter or on losing the focus, not at each key, so the upper limit
    // is copied once the number is complete.
    connect(DesdeFactura, &QLineEdit::editingFinished, this, [this] { DesdeFacturaExit(); });
    connect(pbExportar, &QPushButton::clicked, this, [this] { pbGenerarClick(); });
    connect(pbEnviar_NexMart, &QPushButton::clicked, this, [this] { pbEnviar_NexMartClick(); });
    connect(pbEjecutar_Abrir, &QPushButton::clicked, this, [this] { pbEjecutar_AbrirClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });

    InstalarTeclasClienteEDI(this, {DesdeCliente, HastaCliente});
}

TMDOdette& TfODETEINN::Odette()
{
    return ModuloOdetteVentana(this, m_propio);
}

void TfODETEINN::MostrarEstado(const QString& Texto)
{
    MostrarEstadoEDI(StatusBar1, Texto);
}

QString TfODETEINN::TextoEstado() const
{
    return StatusBar1->SimpleText();
}

// The folder is worked out at each use and not stored, and listing, sending and opening all go
// through here so that they look in the same place.
QString TfODETEINN::CarpetaSalida()
{
    return CarpetaEDI(Odette().Parametro(QStringLiteral("UbicacionINVOIC")));
}

// The list is emptied first, so a refresh never duplicates names, but it also drops the user's
// selection.
void TfODETEINN::ListarFicherosPendientes()
{
    ListBox1->clear();
    ListBox1->addItems(TBuzonNexMart::FicherosPendientes(CarpetaSalida()));
}

// Typing 1500 as the first invoice makes 1500 the last one too, which selects that single invoice.
// For a range, the upper limit must be typed after the lower one, since leaving this box
// overwrites it. Blank or 0 leaves it alone.
void TfODETEINN::DesdeFacturaExit()
{
    const QString desde = DesdeFactura->text().trimmed();
    if (!desde.isEmpty() && desde != QLatin1String("0"))
        HastaFactura->setText(desde);
}

// The customers and the invoice numbers are whole numbers (they bound the selection as
// numbers), the dates dates; the first that is not is named.
bool TfODETEINN::ValidarFechasFactura()
{
    // The order is that of the boxes on screen, and the chain stops at the first bad value, so
    // later boxes are not checked until it is corrected.
    return EsEnteroValido(DesdeCliente->text().trimmed(), QStringLiteral("Desde Cliente")) &&
           EsEnteroValido(HastaCliente->text().trimmed(), QStringLiteral("Hasta Cliente")) &&
           EsEnteroValido(DesdeFactura->text().trimmed(), QStringLiteral("Desde Factura")) &&
           EsEnteroValido(HastaFactura->text().trimmed(), QStringLiteral("Hasta Factura")) &&
           EsFechaValida(DesdeFechaFactura->text(), QStringLiteral("Desde Fecha Factura")) &&
           EsFechaValida(HastaFechaFactura->text(), QStringLiteral("Hasta Fecha Factura"));
}

void TfODETEINN::pbGenerarClick()
{
    if (!ValidarFechasFactura())
        return;
    MostrarEstado(QStringLiteral("Inicio de Proceso de Generación"));
    TSeleccionFacturasNexMart s;
    // The conversions have no error check of their own: toLongLong would turn a bad text into 0,
    // so they depend on the validation above having passed.
    s.DesdeCliente = DesdeCliente->text().trimmed().toLongLong();
    s.HastaCliente = HastaCliente->text().trimmed().toLongLong();
    s.DesdeFactura = DesdeFactura->text().trimmed().toLongLong();
    s.HastaFactura = HastaFactura->text().trimmed().toLongLong();
    s.DesdeFecha = TextoAFechaHora(DesdeFechaFactura->text().trimmed()).date();
    s.HastaFecha = TextoAFechaHora(HastaFechaFactura->text().trimmed()).date();
    s.CodigoCfgEDI = EditCodigoConfiguracionMensaje->currentData().toString();
    s.Regenerar = RegenerarFicheros->isChecked();
    QList<TDocumentoExportadoEDI> hechos;
    int seleccionadas = 0;
    {
        // The inner block ends the life of the wait cursor before a message box can appear.
        TCursorEspera espera;
        // Both notices capture this window, so they are set just for the export and cleared after
        // it; left in place, the module could call them once the window is gone.
        Odette().AvisoDocumentoEDI = [this](int n) { MostrarEstado(QStringLiteral("Procesando Factura ") + QString::number(n)); };
        Odette().AvisoFicheroEDI = [this](const QString& Texto) { MostrarEstado(Texto); };
        // The count of invoices selected comes back through the pointer, apart from the list of
        // results, because the two answer different questions below.
        hechos = Odette().ExportarFacturasNexMart(s, &seleccionadas);
        Odette().AvisoDocumentoEDI = nullptr;
        Odette().AvisoFicheroEDI = nullptr;
    }
    // Both conditions are needed: a run that selected nothing may still bring back a result with a
    // reason, and that has to reach the notices below instead of being reported as no invoices.
    if (seleccionadas == 0 && hechos.isEmpty()) {
        MensajeInformacion(QStringLiteral("No existen facturas para exportar"));
        return;
    }
    // Only results with a text give a line. A result numbered 125 is shown as "Factura 125: " and
    // its text; one numbered 0 belongs to no invoice and shows the text alone. All the lines go
    // into a single message.
    QStringList avisos;
    for (const TDocumentoExportadoEDI& d : hechos)
        if (!d.Resultado.isEmpty())
            avisos << (d.Numero ? QStringLiteral("Factura ") + QString::number(d.Numero) + QStringLiteral(": ") + d.Resultado
                                : d.Resultado);
    if (!avisos.isEmpty())
        MensajeAviso(avisos.join(QLatin1Char('\n')));
    MostrarEstado(QStringLiteral("Proceso Generación Terminado"));
    ListarFicherosPendientes();
}

void TfODETEINN::pbEnviar_NexMartClick()
{
    // The names are bare file names in the order of the list; the folder they are in is passed to
    // the mailbox separately.
    QStringList nombres;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            nombres << ListBox1->item(i)->text();
    if (nombres.isEmpty()) {
        MensajeAviso(QStringLiteral("Debe seleccionar alguna línea de fichero para enviar"));
        return;
    }
    TAjustesBuzonNexMart ajustes;
    QString error;
    // Settings that cannot be read and a sending that fails both leave their reason in error, so
    // one message after the block serves for the two. Nothing is sent without settings.
    if (TAjustesBuzonNexMart::Leer(Odette().Parametro(QStringLiteral("CfgEDI")), ajustes, error)) {
        TCursorEspera espera;
        error = TBuzonNexMart(ajustes)
                    .EnviarFacturas(nombres, CarpetaSalida(),
                                    CarpetaEDI(Odette().Parametro(QStringLiteral("UbicacionINVOICEnviados"))))
                    .Error;
    }
    if (!error.isEmpty())
        MensajeAviso(error);
    // The list is read again after a failure as well, so that it shows what the folder really
    // holds.
    ListarFicherosPendientes();
}

void TfODETEINN::pbEjecutar_AbrirClick()
{
    const QListWidgetItem* actual = ListBox1->currentItem();
    // Both tests are needed: with this selection mode an item can stay current after it has been
    // deselected, and then nothing counts as chosen.
    if (ListBox1->selectedItems().isEmpty() || !actual) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar un archivo de la lista para abrir!"));
        return;
    }
    // The list holds only names, so the folder is put in front again. The file may have gone since
    // the list was read, which is why opening it is checked.
    QFile f(CarpetaSalida() + QLatin1Char('/') + actual->text());
    if (!f.open(QIODevice::ReadOnly)) {
        MensajeAviso(QStringLiteral("No se puede abrir el fichero ") + actual->text());
        return;
    }
    // The bytes are decoded as Windows-1252 and not as UTF-8, so that accented letters show
    // correctly. With no viewer set, nothing is shown.
    if (MostrarTexto)
        MostrarTexto(actual->text(), DecodificarWindows1252(f.readAll()));
}
