/*
 * Carries the flow the EDI export windows have in common. A derived constructor calls Iniciar to
 * build the controls; the first showing then closes an older twin and reads the caller's preset
 * properties. A change of customer code looks the customer up, lets the derived window choose the
 * template and proposes a file name. Generating passes the selection to the derived Ejecutar and
 * keeps the names of the files written in m_generados, which is what sending works from
 * afterwards.
 */
#include "edi/messages/windows/TfODETExportacionEDI.h"
#include "edi/messages/windows/VentanasEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Every export window alive, so that a new one can close an open one of its name.
QList<TfODETExportacionEDI*>& VentanasAbiertas()
{
    // Holds plain pointers without owning them: the constructor adds each window and the
    // destructor takes it out, so an entry does not outlive its window.
    static QList<TfODETExportacionEDI*> ventanas;
    return ventanas;
}
}

// Builds no controls, because CrearControlesPropios would not reach the derived class from here;
// that waits for Iniciar.
TfODETExportacionEDI::TfODETExportacionEDI(const TDisenoExportacionEDI& Diseno, QWidget* parent)
    : TForm(parent)
    , m_diseno(Diseno)
{
    SetName(QLatin1String(Diseno.Nombre));
    SetCaption(Diseno.Titulo);
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    VentanasAbiertas().append(this);
}

void TfODETExportacionEDI::CerrarInstanciaAnterior()
{
    // Guarded copies: closing a window may free it while the list is walked.
    QList<QPointer<TfODETExportacionEDI>> abiertas;
    for (TfODETExportacionEDI* v : VentanasAbiertas())
        abiertas.append(v);
    // A pointer turns null if its window was freed by an earlier Close. Both the name and the
    // exact class have to match, so an invoice window never closes an order response one.
    for (const QPointer<TfODETExportacionEDI>& otra : abiertas)
        if (otra && otra != this && otra->Name() == Name() &&
            otra->metaObject() == metaObject())
            otra->Close();
}

TfODETExportacionEDI::~TfODETExportacionEDI()
{
    // The derived part is already destroyed at this point. A late editingFinished would go through
    // DesdeExit to NombrePropuesto, which is pure virtual in this class, hence the blocking of
    // signals below.
    VentanasAbiertas().removeOne(this);
    // Closing moves the focus out of a box: its handlers must not run on a window going away.
    for (QWidget* w : findChildren<QWidget*>())
        w->blockSignals(true);
    DoDestroy();
}

TMDOdette& TfODETExportacionEDI::Odette()
{
    return ModuloOdetteVentana(this, m_propio);
}

void TfODETExportacionEDI::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    m_filas = new QFormLayout;
    layout->addLayout(m_filas);
    // A length of 0 leaves the box at Qt's own limit. Read-only boxes are disabled as well, so the
    // focus skips them.
    const auto linea = [&](QLineEdit*& e, const char* nombre, const QString& etiqueta, bool soloLectura, int largo) {
        FilaTextoEDI(this, m_filas, e, nombre, etiqueta, soloLectura);
        if (largo > 0)
            e->setMaxLength(largo);
        e->setEnabled(!soloLectura);
    };
    linea(EditCodigoCliente, "EditCodigoCliente", QStringLiteral("Cliente"), false, 0);
    linea(EditNombreCliente, "EditNombreCliente", QStringLiteral("Nombre"), true, 0);
    linea(EditCIFCliente, "EditCIFCliente", QStringLiteral("CIF"), true, 0);
    // Nine digits keep the number within an int: the largest entry, 999999999, is below
    // 2147483647, so Numero cannot overflow. The dates below get ten characters, the length of
    // dd/MM/yyyy.
    linea(Desde, m_diseno.Desde, QStringLiteral("Desde ") + m_diseno.EtiquetaNumeros, false, 9);
    linea(Hasta, m_diseno.Hasta, QStringLiteral("Hasta ") + m_diseno.EtiquetaNumeros, false, 9);
    Desde->setText(QStringLiteral("0"));
    Hasta->setText(QStringLiteral("999999999"));
    linea(DesdeFecha, m_diseno.DesdeFecha, QStringLiteral("Desde ") + m_diseno.EtiquetaFechas, false, 10);
    linea(HastaFecha, m_diseno.HastaFecha, QStringLiteral("Hasta ") + m_diseno.EtiquetaFechas, false, 10);
    // The template list is created just after this call, so an override may connect handlers that
    // use it but must not call LimitarConfiguraciones directly.
    CrearControlesPropios();
    EditCodigoConfiguracionMensaje = new QComboBox(this);
    EditCodigoConfiguracionMensaje->setObjectName(QStringLiteral("EditCodigoConfiguracionMensaje"));
    m_filas->addRow(QStringLiteral("Configuración del Traductor del Mensaje"), EditCodigoConfiguracionMensaje);
    auto* fichero = new QHBoxLayout;
    EditNombreFicheroMensajeEDI = new QLineEdit(this);
    EditNombreFicheroMensajeEDI->setObjectName(QStringLiteral("EditNombreFicheroMensajeEDI"));
    pbExaminar = new QPushButton(QStringLiteral("Examinar"), this);
    pbExaminar->setObjectName(QStringLiteral("pbExaminar"));
    fichero->addWidget(EditNombreFicheroMensajeEDI);
    fichero->addWidget(pbExaminar);
    m_filas->addRow(m_diseno.EtiquetaFichero, fichero);
    auto* botones = new QHBoxLayout;
    pbGenerar = BotonEDI(this, botones, m_diseno.Generar, QStringLiteral("&Generar"));
    pbEnviar_ZoveNet = BotonEDI(this, botones, "pbEnviar_ZoveNet", QStringLiteral("&Enviar"),
                                QStringLiteral("Enviar el Mensaje por Varo Zud Ididuzuv"));
    pbSalir = BotonEDI(this, botones, "pbSalir", QStringLiteral("&Salir"));
    layout->addLayout(botones);
    StatusBar1 = BarraEstadoEDI(this, layout);

    connect(EditCodigoCliente, &QLineEdit::textChanged, this, [this] { EditCodigoClienteChange(); });
    EnlazarClienteEDI(EditCodigoCliente, [] {});
    connect(Desde, &QLineEdit::editingFinished, this, [this] { DesdeExit(); });
    connect(pbExaminar, &QPushButton::clicked, this, [this] { pbExaminarClick(); });
    connect(pbGenerar, &QPushButton::clicked, this, [this] { pbGenerarClick(); });
    connect(pbEnviar_ZoveNet, &QPushButton::clicked, this, [this] { pbEnviar_ZoveNetClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });

    InstalarTeclasClienteEDI(this, {EditCodigoCliente});
}

// In 2024 the dates start as 1/1/2024 and 31/12/2024. A preset date replaces them later, when the
// window is shown.
void TfODETExportacionEDI::Iniciar()
{
    CrearControles();
    const int anio = Reloj::Hoy().year();
    DesdeFecha->setText(QStringLiteral("1/1/") + QString::number(anio));
    HastaFecha->setText(QStringLiteral("31/12/") + QString::number(anio));
}

void TfODETExportacionEDI::showEvent(QShowEvent* Evento)
{
    // AplicarPreset sets this flag, so the test has to come before it. A window hidden and shown
    // again closes nothing.
    if (!m_presetLeido)
        CerrarInstanciaAnterior();
    AplicarPreset();
    TForm::showEvent(Evento);
}

// A date and time loses its time; an unset or unreadable value gives an empty text, which
// AplicarPreset takes as "leave the box alone". 5 March 2024 becomes 05/03/2024.
QString TfODETExportacionEDI::TextoFecha(const QVariant& Valor)
{
    const QDate fecha = Valor.typeId() == QMetaType::QDateTime ? Valor.toDateTime().date() : Valor.toDate();
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void TfODETExportacionEDI::AplicarPreset()
{
    if (m_presetLeido)
        return;
    m_presetLeido = true;
    const int cliente = property("CodigoCliente").toInt();
    // Without a customer the other preset properties are ignored and the window keeps its
    // defaults.
    if (cliente == 0)
        return;
    // The numbers go in before the customer, because setting the customer code fires
    // EditCodigoClienteChange, which proposes a file name from Desde. In the other order the name
    // would be built from 0. setText does not emit editingFinished, so DesdeExit does not
    // overwrite Hasta.
    Desde->setText(QString::number(property(m_diseno.PresetDesde).toInt()));
    Hasta->setText(QString::number(property(m_diseno.PresetHasta).toInt()));
    EditCodigoCliente->setText(QString::number(cliente));
    for (const auto& [edit, nombre] : {std::pair{DesdeFecha, "DesdeFecha"}, std::pair{HastaFecha, "HastaFecha"}}) {
        const QString texto = TextoFecha(property(nombre));
        if (!texto.isEmpty())
            edit->setText(texto);
    }
    AplicarPresetPropio();
}

// Empty or non-numeric text gives 0.
int TfODETExportacionEDI::Numero(QLineEdit* Edit) const
{
    return Edit->text().trimmed().toInt();
}

QDate TfODETExportacionEDI::Fecha(QLineEdit* Edit) const
{
    return TextoAFechaHora(Edit->text().trimmed()).date();
}

void TfODETExportacionEDI::LimitarConfiguraciones(const QString& TipoMensaje)
{
    const TSqlResult r = Odette().Conexion().Execute(
        QStringLiteral("SELECT Codigo, Descripcion FROM CFGEDI WHERE TipoMensaje = ? ORDER BY TipoMensaje, Codigo"),
        {TipoMensaje});
    EditCodigoConfiguracionMensaje->clear();
    // A code kept from the previous list must go: with no rows the index is -1 and
    // CodigoConfiguracion would still return it. Each row shows the description and carries the
    // code as its data, which is what findData searches.
    m_claveFuera.clear();
    for (const QVariantList& f : r.rows)
        EditCodigoConfiguracionMensaje->addItem(f.value(1).toString().trimmed(), f.value(0).toString().trimmed());
    EditCodigoConfiguracionMensaje->setCurrentIndex(EditCodigoConfiguracionMensaje->count() > 0 ? 0 : -1);
}

QString TfODETExportacionEDI::CodigoConfiguracion() const
{
    return EditCodigoConfiguracionMensaje->currentIndex() < 0 ? m_claveFuera
                                                             : EditCodigoConfiguracionMensaje->currentData().toString();
}

// Returns whether the list has the code. If it does not, the current row stays, unless Conservar
// is set: then the list is left with no row, which makes CodigoConfiguracion answer with the kept
// code.
bool TfODETExportacionEDI::SeleccionarConfiguracion(const QString& Codigo, bool Conservar)
{
    const int i = Codigo.isEmpty() ? -1 : EditCodigoConfiguracionMensaje->findData(Codigo.trimmed());
    m_claveFuera.clear();
    if (i >= 0) {
        EditCodigoConfiguracionMensaje->setCurrentIndex(i);
    } else if (Conservar) {
        EditCodigoConfiguracionMensaje->setCurrentIndex(-1);
        m_claveFuera = Codigo.trimmed();
    }
    return i >= 0;
}

// Runs on every change of the text, so typing 123 tries 1, 12 and 123. While no customer is found,
// the template and file name stay as they are.
void TfODETExportacionEDI::EditCodigoClienteChange()
{
    int codigo = 0;
    if (!MostrarClienteEDI(Odette(), EditCodigoCliente, EditNombreCliente, EditCIFCliente, &codigo))
        return;
    ClienteEncontrado(codigo);
    ProponerNombre(true);
}

void TfODETExportacionEDI::DesdeExit()
{
    const QString desde = Desde->text().trimmed();
    // A from-number narrows the range to that one document: 250 sets Hasta to 250, and a wider
    // range is typed into Hasta afterwards. 0 means from the beginning and leaves Hasta alone.
    if (desde != QLatin1String("0"))
        Hasta->setText(desde);
    ProponerNombre(false);
}

void TfODETExportacionEDI::ProponerNombre(bool ConCIF)
{
    // The box and m_propuesto have to change together, since pbGenerarClick compares them to tell
    // whether the user chose a name. Whatever the box held is replaced.
    m_propuesto = NombrePropuesto(ConCIF);
    EditNombreFicheroMensajeEDI->setText(m_propuesto);
}

void TfODETExportacionEDI::pbExaminarClick()
{
    const QString titulo = QStringLiteral("Exportar a un Archivo EDI");
    QString fichero = EditNombreFicheroMensajeEDI->text();
    const bool elegido = DialogoArchivo ? DialogoArchivo(titulo, fichero, m_diseno.Filtro)
                                        : DlgAbrirArchivo(titulo, fichero, QStringLiteral("Archivos"), m_diseno.Filtro);
    if (elegido)
        EditNombreFicheroMensajeEDI->setText(fichero);
}

bool TfODETExportacionEDI::ValidarDatos()
{
    // The second date is not checked when the first one fails.
    return EsFechaValida(DesdeFecha->text(), m_diseno.NombreDesdeFecha) &&
           EsFechaValida(HastaFecha->text(), m_diseno.NombreHastaFecha);
}

void TfODETExportacionEDI::MostrarEstado(const QString& Texto)
{
    MostrarEstadoEDI(StatusBar1, Texto);
}

QString TfODETExportacionEDI::TextoEstado() const
{
    return StatusBar1->SimpleText();
}

void TfODETExportacionEDI::pbGenerarClick()
{
    if (!ValidarDatos())
        return;
    MostrarEstado(QStringLiteral("Inicio de Proceso de Generación"));
    // A name the user typed or chose is kept; the proposed one is proposed again per document.
    const QString escrito = EditNombreFicheroMensajeEDI->text().trimmed();
    // An empty name makes the run propose one per document; a typed name is passed on as it is.
    const QString fichero = escrito == m_propuesto ? QString() : escrito;
    QList<TDocumentoExportadoEDI> hechos;
    {
        // The inner block ends the wait cursor before a message box can open.
        TCursorEspera espera;
        // The callback captures this window, so it is taken down as soon as the run returns.
        Odette().AvisoDocumentoEDI = [this](int n) {
            MostrarEstado(QStringLiteral("Procesando ") + m_diseno.Documento + QLatin1Char(' ') + QString::number(n));
        };
        hechos = Ejecutar(fichero);
        Odette().AvisoDocumentoEDI = nullptr;
    }
    m_generados.clear();
    QStringList avisos;
    // A document without a result text counts as written, unless it was already generated, in
    // which case it goes into neither list. A result text becomes a warning, prefixed when the
    // number is not 0, as in "Factura 120: " and the text.
    for (const TDocumentoExportadoEDI& d : hechos) {
        if (d.Resultado.isEmpty() && !d.YaGenerado)
            m_generados << d.Fichero;
        else if (!d.Resultado.isEmpty())
            avisos << (d.Numero ? m_diseno.Documento + QLatin1Char(' ') + QString::number(d.Numero) +
                                      QStringLiteral(": ") + d.Resultado
                                : d.Resultado);
    }
    m_resumen = avisos.join(QLatin1Char('\n'));
    if (hechos.isEmpty() && !m_diseno.SinDocumentos.isEmpty())
        MensajeInformacion(m_diseno.SinDocumentos);
    else if (!avisos.isEmpty())
        MensajeAviso(m_resumen);
    DespuesDeGenerar();
    MostrarEstado(QStringLiteral("Proceso Generación Terminado"));
}

void TfODETExportacionEDI::pbEnviar_ZoveNetClick()
{
    MostrarEstado(QStringLiteral("Inicio de Proceso de Envío"));
    // The files of the last run come first; the box counts only when that run wrote none and its
    // file exists on disk. The list is not emptied by sending.
    QStringList ficheros = m_generados;
    const QString caja = EditNombreFicheroMensajeEDI->text().trimmed();
    if (ficheros.isEmpty() && !caja.isEmpty() && QFileInfo::exists(caja))
        ficheros << caja;
    if (!ficheros.isEmpty()) {
        QProgressDialog progreso(QStringLiteral("Enviando a Zove Net"), QStringLiteral("Cancelar"), 0,
                                 int(ficheros.size()), this);
        // With a modal dialog, setValue also processes pending events, which is how a click on
        // "Cancelar" gets through during the loop.
        progreso.setWindowModality(Qt::WindowModal);
        QStringList resultados;
        for (int i = 0; i < ficheros.size(); ++i) {
            // The first file goes without asking. With three files the question comes before the
            // second and the third, so stopping after the first leaves two unsent.
            if (i > 0 && (SeguirEnvio ? !SeguirEnvio(i, int(ficheros.size())) : progreso.wasCanceled()))
                break;
            const QString nombre = QFileInfo(ficheros[i]).fileName();
            MostrarEstado(QStringLiteral("Enviando ") + nombre);
            const QString r = Odette().EnviarFicheroEDIZoveNet(ficheros[i], EditCodigoCliente->text().trimmed().toInt(),
                                                               EditCIFCliente->text());
            // An unavailable service would fail for the remaining files too, so the loop stops and
            // this single message replaces the lines gathered so far.
            if (r == kZoveNetNoDisponible) {
                resultados = QStringList{r};
                break;
            }
            resultados << nombre + QStringLiteral(": ") + (r.isEmpty() ? QStringLiteral("enviado") : r);
            progreso.setValue(i + 1);
        }
        m_resumen = resultados.join(QLatin1Char('\n'));
        MensajeInformacion(m_resumen);
    }
    MostrarEstado(QStringLiteral("Proceso de Envío Terminado"));
}
