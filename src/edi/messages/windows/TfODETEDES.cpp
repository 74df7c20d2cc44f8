/*
 * Fills in the shared export window for despatch advices: it supplies names and captions, adds the
 * arrival, message type and content controls, and turns what the user chose into a selection that
 * the TMDOdette module writes to files. Finding a customer stores its standard in m_norma, which
 * checks the matching radio button, which in turn narrows the list of configurations. The standard
 * of the customer and the type chosen by radio button are separate values, and both travel in the
 * selection. After a run the window can open the last file generated.
 */
#include "edi/messages/windows/TfODETEDES.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/VentanaMaestro.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "platform/base/Reloj.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>

namespace
{
// The values fill TDisenoExportacionEDI by position, so their order must follow the order of its
// fields; two neighbouring texts swapped would still compile.
TDisenoExportacionEDI DisenoDespachos()
{
    return {"fODETEDES",
            QStringLiteral("Exportación de Mensajes EDI de Expediciones"),
            "DesdeAlbaran",
            "HastaAlbaran",
            "DesdeAlbaran",
            "HastaAlbaran",
            QStringLiteral("Albarán"),
            "DesdeFechaAlbaran",
            "HastaFechaAlbaran",
            QStringLiteral("Fecha Albarán"),
            QStringLiteral("Desde Fecha Albaran"),
            QStringLiteral("Hasta Fecha Albaran"),
            "pbGenerar",
            QStringLiteral("Nombre del Fichero de Mensaje EDI de Expediciones a Generar"),
            QStringLiteral("Archivos de Datos (*.TXT);;Archivos EDI (*.SND);;Todos los Archivos (*.*)"),
            QStringLiteral("Albaran"),
            QString()};
}
} // namespace

TfODETEDES::TfODETEDES(QWidget* parent) : TfODETExportacionEDI(DisenoDespachos(), parent)
{
    // Called here because a virtual call made from the base constructor would not reach
    // CrearControlesPropios of this class. The lines below need those controls to exist already.
    Iniciar();
    // These four are second names for boxes the base class holds, not new widgets: a text set
    // through either pointer shows in both.
    DesdeAlbaran = Desde;
    HastaAlbaran = Hasta;
    DesdeFechaAlbaran = DesdeFecha;
    HastaFechaAlbaran = HastaFecha;
    // rbDESADV was checked before its toggled signal was connected, so the list of configurations
    // has to be limited by hand this first time.
    rbDESADVClick();
    EditFechaLlegada->setText(Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")));
    EditHoraLlegada->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    EditMatricula->setText(QStringLiteral("0000-XXX"));
}

void TfODETEDES::CrearControlesPropios()
{
    // Ten characters are just enough for a date such as 31/12/2024; the time and the registration
    // set in the constructor take eight.
    const auto linea = [&](QLineEdit*& e, const char* nombre, const QString& etiqueta) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(10);
        Filas()->addRow(etiqueta, e);
    };
    linea(EditFechaLlegada, "EditFechaLlegada", QStringLiteral("Fecha de Llegada"));
    linea(EditHoraLlegada, "EditHoraLlegada", QStringLiteral("Hora de Llegada"));
    linea(EditMatricula, "EditMatricula", QStringLiteral("Matrícula"));
    const auto opcion = [&](QRadioButton*& rb, const char* nombre, const QString& texto, QHBoxLayout* fila) {
        rb = new QRadioButton(texto, this);
        rb->setObjectName(QLatin1String(nombre));
        fila->addWidget(rb);
    };
    auto* tipos = new QHBoxLayout;
    opcion(rbAVIEXP, "rbAVIEXP", QStringLiteral("AVIEXP (ODETTE)"), tipos);
    opcion(rbDESADV, "rbDESADV", QStringLiteral("DESADV (EDIFACT)"), tipos);
    opcion(rbVDA, "rbVDA", QStringLiteral("VDA 4913"), tipos);
    rbDESADV->setChecked(true);
    Filas()->addRow(QStringLiteral("Mensaje"), tipos);
    // Changing the choice makes two buttons emit toggled, the one going off and the one coming on.
    // Only the second counts, so the list is limited once per change.
    for (QRadioButton* rb : {rbAVIEXP, rbDESADV, rbVDA})
        connect(rb, &QRadioButton::toggled, this, [this](bool Marcado) {
            if (Marcado)
                rbDESADVClick();
        });
    // The two choices of content are a group of their own.
    auto* contenido = new QWidget(this);
    // The layout belongs to contenido, so adding the two buttons makes them its children. Radio
    // buttons exclude each other only among siblings, and without this step choosing a content
    // would uncheck the message type.
    auto* filaContenido = new QHBoxLayout(contenido);
    filaContenido->setContentsMargins(0, 0, 0, 0);
    opcion(rbConListaEmpaque, "rbConListaEmpaque", QStringLiteral("Albarán + Lista Empaque"), filaContenido);
    opcion(rbSinListaEmpaque, "rbSinListaEmpaque", QStringLiteral("Solo Albarán"), filaContenido);
    rbConListaEmpaque->setChecked(true);
    Filas()->addRow(QStringLiteral("Contenido"), contenido);
    RetornoDeCarro = new QCheckBox(QStringLiteral("Incluir Retorno de Carro"), this);
    RetornoDeCarro->setObjectName(QStringLiteral("RetornoDeCarro"));
    VisualizarFichero = new QCheckBox(QStringLiteral("Visualizar Fichero Generado"), this);
    VisualizarFichero->setObjectName(QStringLiteral("VisualizarFichero"));
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(RetornoDeCarro);
    marcas->addWidget(VisualizarFichero);
    Filas()->addRow(QString(), marcas);
    pbAccederA_ConfMensaje = new QPushButton(QStringLiteral("..."), this);
    pbAccederA_ConfMensaje->setObjectName(QStringLiteral("pbAccederA_ConfMensaje"));
    pbAccederA_ConfMensaje->setToolTip(QStringLiteral("Acceso al Maestro de Configuración del Mensaje EDI"));
    Filas()->addRow(QString(), pbAccederA_ConfMensaje);
    connect(pbAccederA_ConfMensaje, &QPushButton::clicked, this, [this] { pbAccederA_ConfMensajeClick(); });
}

// Gives the short name "VDA", while the standard and the configurations use "VDA 4913"; the two
// spellings are not interchangeable. DESADV is the answer whenever neither of the other two is
// checked.
QString TfODETEDES::TipoMensaje() const
{
    return rbAVIEXP->isChecked() ? QStringLiteral("AVIEXP") : rbVDA->isChecked() ? QStringLiteral("VDA")
                                                                                 : QStringLiteral("DESADV");
}

void TfODETEDES::rbDESADVClick()
{
    LimitarConfiguraciones(rbVDA->isChecked() ? QStringLiteral("VDA 4913") : TipoMensaje());
}

// The button is checked first because its signal limits the list in which the configuration is
// then selected. With "VDA 4913", rbVDA comes on, the list is limited to that standard, and the
// customer's configuration is looked for. A standard that is none of the three leaves the buttons
// as they were.
void TfODETEDES::ClienteEncontrado(int Codigo)
{
    m_norma = Odette().GetNormaEDIConfigClienteExpediciones(Codigo);
    if (m_norma == QLatin1String("AVIEXP"))
        rbAVIEXP->setChecked(true);
    else if (m_norma == QLatin1String("DESADV"))
        rbDESADV->setChecked(true);
    else if (m_norma == QLatin1String("VDA 4913"))
        rbVDA->setChecked(true);
    SeleccionarConfiguracion(
        Odette().GetCodigoConfiguracionEDI({}, QStringLiteral("Expediciones"), m_norma, QString::number(Codigo), {}),
        true);
}

// The folder parameter is the same for the three message types. The rest of the name depends on
// the customer's standard, the first delivery note, the module's date and the arrival time typed,
// so it has to be asked for again when one of them changes.
QString TfODETEDES::NombrePropuesto(bool)
{
    TMDOdette& o = Odette();
    return TMDOdette::NombreFicheroDespachoEDI(o.Parametro(QStringLiteral("UbicacionAVIEXP")), m_norma,
                                               Desde->text().trimmed(), o.RelojEDI().date(), EditHoraLlegada->text());
}

// The opener may leave an arrival date in a property of the window; without one, today's date from
// the constructor stays.
void TfODETEDES::AplicarPresetPropio()
{
    const QString llegada = TextoFecha(property("FechaLlegada"));
    if (!llegada.isEmpty())
        EditFechaLlegada->setText(llegada);
}

bool TfODETEDES::ValidarDatos()
{
    // The base checks come first and the chain stops at the first failure, so the arrival time is
    // not looked at while the date is wrong.
    const bool fechas = TfODETExportacionEDI::ValidarDatos() && EsFechaValida(EditFechaLlegada->text(), QStringLiteral("Llegada")) &&
                        EsHoraValida(EditHoraLlegada->text(), QStringLiteral("Llegada"));
    if (!fechas)
        return false;
    // VDA 4913 carries no registration.
    if (EditMatricula->text().trimmed().isEmpty() && !rbVDA->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe rellenar el Número de Matrícula!"));
        return false;
    }
    return true;
}

QList<TDocumentoExportadoEDI> TfODETEDES::Ejecutar(const QString& Fichero)
{
    TSeleccionDespachosEDI s;
    // toInt gives 0 for an empty or non-numeric code, without any error.
    s.CodigoCliente = EditCodigoCliente->text().trimmed().toInt();
    s.DesdeAlbaran = Numero(Desde);
    s.HastaAlbaran = Numero(Hasta);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.NormaMensaje = m_norma;
    s.TipoMensaje = TipoMensaje();
    s.CodigoCfgEDI = CodigoConfiguracion();
    s.Matricula = EditMatricula->text();
    s.HoraLlegada = EditHoraLlegada->text();
    s.FechaLlegada = EditFechaLlegada->text();
    s.ConListaEmpaque = rbConListaEmpaque->isChecked();
    s.IncluirCRLF = RetornoDeCarro->isChecked();
    s.NombreFichero = Fichero;
    // m_temporales is a member and not a local so that Temporales() can still show its content
    // after the run.
    return Odette().ExportarDespachosEDI(s, m_temporales);
}

void TfODETEDES::DespuesDeGenerar()
{
    if (!VisualizarFichero->isChecked())
        return;
    const QStringList generados = FicherosGenerados();
    // When several files were made only the last is opened; when none is reported, the name in the
    // box is tried. A file that does not exist ends the method without a message.
    const QString fichero = generados.isEmpty() ? EditNombreFicheroMensajeEDI->text().trimmed() : generados.last();
    if (fichero.isEmpty() || !QFileInfo::exists(fichero))
        return;
    // The action is tested before it is called, and having none is reported like one that failed.
    if (!AccionAbrirDocumento() || !AccionAbrirDocumento()(fichero))
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la aplicación!"));
}

TForm* TfODETEDES::pbAccederA_ConfMensajeClick()
{
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                              QStringLiteral("Maestro de Configuración de Mensajes EDI")))
        return nullptr;
    auto* maestro = qobject_cast<TfMaestro*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfODETCFGM"), nullptr));
    if (!maestro)
        return nullptr;
    maestro->show();
    const QString codigo = EditCodigoConfiguracionMensaje->currentData().toString();
    // The tests go from the code to the table to the row, so Locate runs only on an open table. If
    // one fails, the window already shown is closed, and a caller that gets a pointer can rely on
    // its standing on the chosen configuration.
    if (codigo.isEmpty() || !maestro->Table1 || !maestro->Table1->Active() ||
        !maestro->Table1->Locate(QStringLiteral("Codigo"), codigo)) {
        maestro->Close();
        return nullptr;
    }
    return maestro;
}
