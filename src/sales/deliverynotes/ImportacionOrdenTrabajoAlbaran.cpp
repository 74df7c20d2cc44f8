// "&Importar una Orden de Trabajo" of the delivery-note window's line menu: the work order
// chosen, its valuation proposal accepted, and its lines appended to the note on screen (the
// work order closed on the date typed when the user asks). Also the toolbar buttons of the
// imports into a note, and the grid zoom they press while they write.
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/ui/Controles.h"
#include "sales/deliverynotes/ImportacionOrdenTrabajo.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFactpvot.h"
#include "stock/TMDAlmacen.h"

#include <QLineEdit>

// Builds one button for each entry of a local table, so a further import needs just another entry
// with its object name, title, hint and action.
void TfFACTALBA::CrearComandosImportacion()
{
    struct TBoton
    {
        const char* nombre;
        const char* titulo;
        const char* ayuda;
        std::function<void()> accion;
    };
    const QList<TBoton> botones{
        {"pbImportar2_Pedido", "Pedidos", "Importar pedidos desde la Cartera de Pedidos", [this] { pbImportar2_PedidoClick(); }},
        {"pbImportar3_AvisosSAT", "Avisos SAT", "Importar avisos de SAT", [this] { pbImportar3_AvisosSATClick(); }},
    };
    for (const TBoton& b : botones) {
        // Title and hint go through fromUtf8 because they may carry accents; the object name is
        // plain Latin-1.
        auto* boton = new TButton(PanelNavegador, QString::fromUtf8(b.titulo));
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setToolTip(QString::fromUtf8(b.ayuda));
        FijarAlign(boton, alLeft);
        connect(boton, &QPushButton::clicked, this, b.accion);
    }
    CrearBotonZoom();
}

void TfFACTALBA::AgregarImportacionOrdenTrabajo(TPopupMenu* Menu)
{
    auto* item = new TMenuItem(this, QStringLiteral("&Importar una Orden de Trabajo"));
    item->SetName(QStringLiteral("ImportarunaOrdendeTrabajo1"));
    item->OnClick = [this](QObject*) { ImportarunaOrdendeTrabajo1Click(); };
    Menu->Items()->Add(item);
}

// The closing date, asked again until it is a valid date; null when the user cancels.
QVariant TfFACTALBA::FechaTerminacionOrden(int NumeroOrden, const QString& Defecto)
{
    for (;;) {
        QVariant respuesta;
        // With no PedirTextoComando set the answer stays null and counts as a cancel, so the loop
        // cannot run on without a prompt.
        if (PedirTextoComando)
            respuesta = PedirTextoComando(QStringLiteral("Fecha de terminación de la Orden %1.").arg(NumeroOrden), Defecto);
        if (respuesta.isNull())
            return {};
        if (EsFechaValida(respuesta.toString(), QStringLiteral("final de Orden")))
            return TextoAFechaHora(respuesta.toString());
    }
}

// Goes from choosing the order to the proposal and the closing question, and writes nothing until
// Importar is called; every return on the way leaves note and work order untouched.
void TfFACTALBA::ImportarunaOrdendeTrabajo1Click(QObject*)
{
    const int albaran = AlbaranActual();
    if (albaran == 0)
        return;
    // ElegirOrdenTrabajo, when set, replaces the record search. A null answer, a text that is not
    // a number and 0 all end the command silently.
    const QVariant elegida = ElegirOrdenTrabajo ? ElegirOrdenTrabajo() : BuscarRegistro(QStringLiteral("ORDENF"), 0);
    bool ok = false;
    const int orden = elegida.toString().trimmed().toInt(&ok);
    if (elegida.isNull() || !ok || orden == 0)
        return;
    TImportacionOrdenTrabajo importacion(Table1->Database(), *m_almacen, Servicio());
    // A closed work order can still be imported, but the user has to confirm it.
    if (importacion.Cerrada(orden) &&
        !Confirmado(QStringLiteral("La orden está cerrada. ¿Está seguro de que desea continuar?")))
        return;
    TfFactpvot propuesta(Table1->Database(), *m_almacen, this);
    propuesta.EditNumeroOrden->setText(QString::number(orden));
    // The proposal is valued with the note's own customer, date, currency and exchange rate, so
    // these must be set before CalcularPropuesta runs.
    propuesta.CodigoCliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    propuesta.Fecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime();
    propuesta.CodigoMoneda = Table1->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger();
    propuesta.CambioMoneda = Table1->FieldByName(QStringLiteral("Cambio"))->AsFloat();
    propuesta.CalcularPropuesta();
    const bool aceptada = MostrarPropuesta ? MostrarPropuesta(propuesta) : propuesta.exec() == QDialog::Accepted;
    if (!aceptada)
        return;
    TDatosImportacionOrdenTrabajo datos;
    datos.NumeroAlbaran = albaran;
    datos.NumeroOrden = orden;
    datos.ModalidadIVASerie = ModalidadIVASerie;
    // Taken after the dialog has been accepted, so the rows are the ones it held at that moment.
    datos.Filas = propuesta.Temporal;
    // Answering no still imports the lines and leaves the work order's state alone. Answering yes
    // and then cancelling the date gives up the whole import, not just the closing.
    if (Confirmado(QStringLiteral("¿Desea terminar la Orden %1?").arg(orden))) {
        const QVariant fecha = FechaTerminacionOrden(orden, ValorATexto(propuesta.Fecha));
        if (fecha.isNull())
            return;
        datos.Terminar = true;
        datos.FechaFinal = fecha.toDateTime();
    }
    QList<int> lineas;
    QString error;
    // There is no return after a failure: the lines are reopened and the totals shown again in
    // both cases, so that the window matches what is stored.
    if (!importacion.Importar(datos, lineas, error))
        MensajeAviso(error);
    ReabrirLineas(0);
    MostrarTotales();
}
