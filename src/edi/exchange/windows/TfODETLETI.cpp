/*
 * Collects a range of label codes, a date and two quantities, and prints the labels through a
 * temporary table. The constructor sets the defaults and then takes over what the label master
 * left in the static texts; later changes arrive as dynamic properties through event. Listar has
 * TFilasEtiquetasOdette prepare the rows in memory, stores them in a table of the general database
 * and prints from it, giving up at the first step that fails.
 */
#include "edi/exchange/windows/TfODETLETI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "edi/exchange/FilasEtiquetasOdette.h"
#include "edi/exchange/windows/SimbolosOdette.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/VentanasEDI.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"

#include <QDynamicPropertyChangeEvent>
#include <QFormLayout>

const QString TfODETLETI::kTipoDocumento = QStringLiteral("Etiqueta ODETTE");
const QString TfODETLETI::kFechaEtiqueta = QStringLiteral("Fecha Etiqueta");

QString& TfODETLETI::CodigoListado()
{
    static QString v;
    return v;
}

QString& TfODETLETI::FechaListado()
{
    static QString v;
    return v;
}

TfODETLETI::TfODETLETI(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fODETLETI"), Titulo())
{
    SimboloVSP = SimboloOdette(QStringLiteral("VSP"));
    SimboloAQP = SimboloOdette(QStringLiteral("AQP"));
    SimboloDS = SimboloOdette(QStringLiteral("DS"));
    CrearFormatoImpreso();
    Rango()(DesdeCodigo, "DesdeCodigo", QStringLiteral("Desde Código"), QString(), 20);
    // With an empty start and twenty "z" as end, the untouched range takes in codes made of
    // ordinary letters and digits.
    Rango()(HastaCodigo, "HastaCodigo", QStringLiteral("Hasta"), QString(20, QLatin1Char('z')), 20);
    FechaEnvio = new TComboBox(this);
    FechaEnvio->SetName(QStringLiteral("FechaEnvio"));
    // An editable drop-down: the box holds either a typed date or the one listed text, "Fecha
    // Etiqueta".
    FechaEnvio->SetStyle(csDropDown);
    FechaEnvio->SetItems({kFechaEtiqueta});
    FechaEnvio->SetText(rutinas::FechaHoraATexto(QDateTime(Reloj::Hoy(), QTime(0, 0))));
    Campos()->addRow(QStringLiteral("Fecha Envío"), FechaEnvio);
    Rango()(NumeroEtiquetas, "NumeroEtiquetas", QStringLiteral("Número Etiquetas"), QStringLiteral("1"), 2);
    Rango()(NumeroCopias, "NumeroCopias", QStringLiteral("Número Copias"), QStringLiteral("1"), 2);
    CargarFormatos(fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr, kTipoDocumento);
    // Both ends get the same code, so just that label is listed. Without a date text the box keeps
    // today's date. The texts are emptied once used, so that the next window does not open on this
    // label.
    if (!CodigoListado().isEmpty()) {
        DesdeCodigo->SetText(CodigoListado());
        HastaCodigo->SetText(CodigoListado());
        if (!FechaListado().isEmpty())
            FechaEnvio->SetText(FechaListado());
        CodigoListado().clear();
        FechaListado().clear();
    }
    Completar(true);
}

// The packing-list window hands its labels over once the window is made.
bool TfODETLETI::event(QEvent* Evento)
{
    if (Evento->type() == QEvent::DynamicPropertyChange) {
        const QByteArray nombre = static_cast<QDynamicPropertyChangeEvent*>(Evento)->propertyName();
        // Qt sends this event after storing the property, so property() already gives the new
        // value. Removing one of these properties also sends it, and the box is then left blank.
        const QString valor = property(nombre.constData()).toString();
        if (nombre == "DesdeCodigoEtiqueta")
            DesdeCodigo->SetText(valor);
        else if (nombre == "HastaCodigoEtiqueta")
            HastaCodigo->SetText(valor);
        else if (nombre == "TextoFecha")
            FechaEnvio->SetText(valor);
    }
    return TfListadoSeleccion::event(Evento);
}

// A missing format is said and the other checks still run; then the first faulty box.
bool TfODETLETI::DatosCorrectos()
{
    // Kept in a variable instead of being chained with &&, which would skip the checks below when
    // the format is missing.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    const QString fecha = FechaEnvio->Text().trimmed();
    const bool ok = (fecha == kFechaEtiqueta || EsFechaValida(fecha, QStringLiteral("Fecha Envio"))) &&
                    EnterosValidos({{NumeroCopias, "Número Copias"}, {NumeroEtiquetas, "Número Etiquetas"}});
    return formato && ok;
}

void TfODETLETI::Listar()
{
    if (!fGENEINIC || !fGENEINIC->Database || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    TMDOdette* odette = &ModuloOdetteVentana(this, m_odette);
    TOpcionesEtiquetasOdette o;
    o.DesdeCodigo = DesdeCodigo->Text();
    o.HastaCodigo = HastaCodigo->Text();
    // Trimmed as in DatosCorrectos, so both read the box alike. With the label's own date, o.Fecha
    // is not filled in.
    o.FechaEtiqueta = FechaEnvio->Text().trimmed() == kFechaEtiqueta;
    if (!o.FechaEtiqueta)
        rutinas::LeerFecha(FechaEnvio->Text().trimmed(), o.Fecha);
    // The results of these readings are not looked at; they rely on DatosCorrectos having accepted
    // the same boxes.
    rutinas::LeerEntero(NumeroEtiquetas->Text(), o.EtiquetasPorFila);
    rutinas::LeerEntero(NumeroCopias->Text(), o.Copias);
    o.SimboloVSP = SimboloVSP;
    o.SimboloAQP = SimboloAQP;
    TFilasEtiquetasOdette filas(fGENEINIC->Database,
                                {odette->Parametro(QStringLiteral("TipoContadorEtiquetas")),
                                 odette->Parametro(QStringLiteral("DireccionRemitente"))});
    QList<QVariantMap> etiquetas;
    // Prepared before the table is created, so a failure here shows its message and leaves no
    // table behind.
    if (!filas.Preparar(o, etiquetas)) {
        MensajeAviso(filas.Error());
        return;
    }
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Stays in scope until the method ends, and so is still alive while ImprimirListado works on
    // the table; ConservarTemporal is how a check asks for the table to be kept.
    TTablasListado tablas(ConservarTemporal);
    m_tabla = tablas.Crear(general, Name(), QStringLiteral("Temporal"), TFilasEtiquetasOdette::Declaracion());
    if (m_tabla.isEmpty())
        return;
    QString error;
    if (!TFilasEtiquetasOdette::Grabar(general, m_tabla, etiquetas, error)) {
        MensajeAviso(error);
        return;
    }
    ImprimirListado(ImpresoraIncondicional, m_tabla);
}
