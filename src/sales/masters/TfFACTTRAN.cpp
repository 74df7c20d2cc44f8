/*
 * Builds the record window over TRANSPRT and runs its three editors: the label format in
 * Instrucciones, the web service memo CfgServicioWeb, and the label printer of the current Windows
 * user. The three pass text lines to the replaceable EditorINI and take back the edited lines. The
 * first two write to the current row, so they put it into edit first; the printer goes to an INI
 * file and leaves the row alone.
 */
#include "sales/masters/TfFACTTRAN.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/TextosINI.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/masters/ReglasTransportista.h"

#include <QFormLayout>
#include <QPrinterInfo>
#include <QStylePainter>
#include <QTabWidget>

namespace
{
const QString kFormato = QStringLiteral("Formato=0,0,550,0");

// The notification channel is stored as "0", "1" or "2" and drawn by its name.
class TComboCanal : public TDBComboBox
{
public:
    using TDBComboBox::TDBComboBox;

protected:
    // Changes only what the closed box shows; the text behind it stays a digit. The text "1" is
    // drawn as SMS, while an empty text, a word or a number such as 3 fails the test and is drawn
    // blank.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opcion;
        initStyleOption(&opcion);
        static const QStringList nombres = {QStringLiteral("Email"), QStringLiteral("SMS"),
                                            QStringLiteral("WhatsApp")};
        bool ok = false;
        const int i = currentText().toInt(&ok);
        opcion.currentText = ok && i >= 0 && i < nombres.size() ? nombres[i] : QString();
        painter.drawComplexControl(QStyle::CC_ComboBox, opcion);
        painter.drawControl(QStyle::CE_ComboBoxLabel, opcion);
    }
};

// The module's own function, when one is set, takes the place of Qt's list of installed printers.
QStringList Impresoras()
{
    return ModuloDatos && ModuloDatos->ImpresorasInstaladas ? ModuloDatos->ImpresorasInstaladas()
                                                            : QPrinterInfo::availablePrinterNames();
}
} // namespace

// Static, so replacing it changes the editor for all windows of the class at once.
std::function<QString(const QString&, const QString&, const QString&, const QString&,
                      const QString&, const QString&)>
    TfFACTTRAN::EditorINI = [](const QString& Plantilla, const QString& Lineas,
                               const QString& Titulo, const QString& Columnas,
                               const QString& Opciones, const QString& Parametros) {
        return EditarRegistroINI(Plantilla, Lineas, Titulo, Columnas, Opciones, Parametros);
    };

TfFACTTRAN::TfFACTTRAN(QWidget* parent)
    : TfMaestroFicha(QStringLiteral("TfFACTTRAN"), QStringLiteral("TRANSPRT"), TTipoClave::Entero16,
                     parent)
{
    QFormLayout* general = NuevaPagina(QStringLiteral("pagGeneral"), QStringLiteral("General"));
    CrearDatosGenerales(general, QString(), false);
    CrearContactos(general, true);
    QFormLayout* instrucciones =
        NuevaPagina(QStringLiteral("TabSheet1"), QStringLiteral("Instrucciones"));
    CrearInstrucciones(instrucciones);
    QFormLayout* servicio =
        NuevaPagina(QStringLiteral("pagServicioWeb"), QStringLiteral("Servicio Web"));
    EditCfgServicioWeb = NuevoMemo(servicio, QStringLiteral("CfgServicioWeb"),
                                   QStringLiteral("Configuración"));
    // Typing is blocked because the stored text is partly scrambled and divided into sections; a
    // double-click opens the editor, which works on the clear text.
    EditCfgServicioWeb->setReadOnly(true);
    EditCfgServicioWeb->OnDblClick = [this](QObject* s) { EditCfgServicioWebDblClick(s); };
    QFormLayout* duzu = NuevaPagina(QStringLiteral("pagDuZU"), QStringLiteral("DuZU"));
    NuevosEdits(duzu, {{"MatriculaVehiculo", "Matrícula Vehículo"},
                       {"PermisoCirculacionEspecial", "Permiso Circulación Especial"}});
    // Created by hand between the two NuevosEdits calls, because it needs its own class and its
    // own place in the row order of the page. The drop-down style allows no free typing, so the
    // user can choose only one of the three stored digits.
    EditCanalNotificacion = new TComboCanal(Cuerpo());
    EditCanalNotificacion->SetName(QStringLiteral("EditCanalNotificacion"));
    EditCanalNotificacion->SetItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    EditCanalNotificacion->SetStyle(csDropDownList);
    EditCanalNotificacion->SetDataSource(DataSource1);
    EditCanalNotificacion->SetDataField(QStringLiteral("CanalNotificacion"));
    duzu->addRow(QStringLiteral("Canal Notificación"), EditCanalNotificacion);
    NuevosEdits(duzu, {{"DireccionNotificacion", "Dirección Notificación"},
                       {"NombreNotificacion", "Nombre Notificación"}});

    AsignarImpresoraLocal1 = new TMenuItem(this, QStringLiteral("Asignar Impresora Local"));
    AsignarImpresoraLocal1->SetName(QStringLiteral("AsignarImpresoraLocal1"));
    AsignarImpresoraLocal1->OnClick = [this](QObject* s) { AsignarImpresoraLocal1Click(s); };
    Ficha->Add(AsignarImpresoraLocal1);
    Iniciar();
    PageControl1->setCurrentIndex(0);
}

TSecretosDuplicacion TfFACTTRAN::Secretos() const
{
    // Names, by memo column, the keys that must not travel to a duplicated carrier. The list comes
    // from ReglasTransportista, so a new secret key has to be added there.
    TSecretosDuplicacion s;
    s.ClavesMemo.insert(QStringLiteral("CfgServicioWeb"), ReglasTransportista::ClavesSecretas());
    return s;
}

void TfFACTTRAN::EditInstruccionesDblClick(QObject*)
{
    // An empty table in browse state has no row to change. While a first carrier is being entered
    // the state is no longer Consulta, so the editor opens even if the table still counts as
    // empty.
    if (Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta)
        return;
    if (Estado() == TEstadoMaestro::Consulta)
        Table1->Edit();
    // The choices are the IMPRESO rows of type Envio, separated by commas; without the data module
    // the default is the only choice.
    const QString formatos =
        ModuloDatos ? ModuloDatos->ListaParaComboBox(
                          QStringLiteral("IMPRESO"), QStringLiteral("Codigo"),
                          QStringLiteral("Por Defecto"),
                          QStringLiteral("TipoDocumento = ") + EntreComillas(QStringLiteral("Envio")),
                          QStringLiteral("Separador=,"))
                    : QStringLiteral("Por Defecto");
    TField* campo = Table1->FieldByName(QStringLiteral("Instrucciones"));
    campo->SetValue(EditorINI(QStringLiteral("ImpresoEtiquetaEnvio=Por Defecto"), campo->AsString(),
                              QStringLiteral("Instrucciones"), QStringLiteral("Campo;Valor"),
                              QStringLiteral("ImpresoEtiquetaEnvio=") + formatos, QString()));
}

void TfFACTTRAN::EditCfgServicioWebDblClick(QObject*)
{
    if (Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta)
        return;
    // Edit can throw, or return with the state still Consulta. In both cases the method ends
    // before the user types settings that could not be stored.
    try {
        if (Estado() == TEstadoMaestro::Consulta)
            Table1->Edit();
    } catch (const std::exception&) {
        return;
    }
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    using namespace ReglasTransportista;
    TField* campo = Table1->FieldByName(QStringLiteral("CfgServicioWeb"));
    // Only the [Configuracion] lines go to the editor. Those of [Plantilla] are set aside and
    // handed to ComponerMemo with the result, since the memo is written back as one text and they
    // would otherwise be lost.
    const QString memo = MemoEnClaro(campo->AsString());
    const QStringList configuracion = LineasSeccion(memo, QStringLiteral("[Configuracion]"));
    const QStringList plantilla = LineasSeccion(memo, QStringLiteral("[Plantilla]"));
    const QString resultado =
        EditorINI(PlantillaConClavesActuales(PlantillaConfiguracion(), configuracion).join(kCRLF),
                  configuracion.join(kCRLF), QStringLiteral("Configuración del servicio web"),
                  QStringLiteral("Campo;Valor"), OpcionesConfiguracion(Impresoras()).join(kCRLF),
                  kFormato);
    // When ComponerMemo returns false the field keeps its former text.
    QString compuesto;
    if (ComponerMemo(resultado, plantilla, compuesto))
        campo->SetValue(compuesto);
}

void TfFACTTRAN::AsignarImpresoraLocal1Click(QObject*)
{
    if (Table1->IsEmpty())
        return;
    // A local printer is accepted only for a carrier whose web service is configured; a memo of
    // blanks counts as none.
    if (Table1->FieldByName(QStringLiteral("CfgServicioWeb"))->AsString().trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("No hay datos del Servicio Web en este registro."));
        return;
    }
    // The section depends on the Windows user and the key on the carrier's code, so two users can
    // keep different printers for one carrier.
    const QString seccion = ReglasTransportista::SeccionImpresora(NombreUsuarioWindows());
    const QString clave = ReglasTransportista::ClaveImpresora(
        Table1->FieldByName(CampoClave)->AsInteger());
    const QString actual = LeerValorArchivoINI(QString(), seccion, clave, QString());
    const QString resultado = EditorINI(
        QStringLiteral("Impresora="), QStringLiteral("Impresora=") + actual,
        QStringLiteral("Configuración de la impresora local"), QStringLiteral("Campo;Valor"),
        QStringLiteral("Impresora=") + Impresoras().join(QLatin1Char(',')), kFormato);
    // A failed write arrives as an exception and ends here as a message, so it does not leave the
    // click handler.
    try {
        GrabarValorArchivoINI(QString(), seccion, clave,
                              ValorClave(QStringLiteral("Impresora"), resultado));
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡No se ha podido guardar la impresora local! ") +
                     QString::fromUtf8(e.what()));
    }
}
