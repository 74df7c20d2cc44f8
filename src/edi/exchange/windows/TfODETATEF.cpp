/*
 * Adapts the general send window to sales invoices and adds a batch send to it. EnvioMasivo asks
 * for a range, offers its invoices in a list, drops the chosen ones that already have a row in
 * ZOVEDOC and sends the rest one by one under a progress window. The single send stays with the
 * base class.
 */
#include "edi/exchange/windows/TfODETATEF.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/windows/ProgresoEnvioZoveNet.h"
#include "edi/messages/TMDOdette.h"

#include <QRegularExpression>
#include <QSet>

TfODETATEF::TfODETATEF(QWidget* parent, TMDOdette* Odette) : TVentanaEnvioZoveNet(ClaseFacturas(), parent, Odette)
{
    SetName(QStringLiteral("fODETATEF"));
    SetCaption(Titulo());
    DoCreate();
}

TClaseEnvioZoveNet TfODETATEF::ClaseFacturas()
{
    TClaseEnvioZoveNet c;
    c.TipoDocumento = QStringLiteral("Factura");
    c.Tabla = QStringLiteral("FACTURA");
    c.Alias = QStringLiteral("FACTURA");
    c.ColumnaNumero = QStringLiteral("NumeroFactura");
    c.TablaSocio = QStringLiteral("CLIENTE");
    c.ColumnaSocio = QStringLiteral("CodigoCliente");
    // The invoice row stores its own total, so a column is named and no function to work it out.
    c.ColumnaTotal = QStringLiteral("TotalFactura");
    c.TituloNumero = QStringLiteral("N.Factura");
    c.TituloSocio = QStringLiteral("Cliente");
    c.OpcionesPreseleccion = QStringLiteral("CamposCualificados");
    c.AyudaEnvio = QStringLiteral("Enviar una factura a través de la plataforma ZOVENET");
    c.EstadoEnvio = QStringLiteral("Enviando Factura...");
    c.TextoAcceso = QStringLiteral("Acceso a la Factura indicada");
    c.Programa = QStringLiteral("Histórico de Facturas");
    c.ClaseDocumento = QStringLiteral("TfFACTHFAC");
    return c;
}

void TfODETATEF::pbEnviar_ZOVENETClick(QObject* Sender)
{
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Desea realizar un envío masivo de facturas?"), QStringLiteral("NO"),
                            respuesta) == QLatin1String("SI"))
        EnvioMasivo();
    else
        TVentanaEnvioZoveNet::pbEnviar_ZOVENETClick(Sender);
}

void TfODETATEF::EnvioMasivo()
{
    TXOQDatabase* db = Odette() ? Odette()->Database() : nullptr;
    if (!ModuloDatos || !db)
        return;
    // A copy is handed over, so ValoresPreseleccion stays as it was for the next batch.
    QString valores = ValoresPreseleccion;
    QVariantList parametros;
    const QString clausula = Preseleccionar(valores, {}, parametros);
    if (clausula == QLatin1String("Cancelar"))
        return;
    // Without a clause the query would take in the whole FACTURA table, so an empty one is
    // refused. The cancelled case was told apart above by its text.
    if (clausula.isEmpty()) {
        MensajeAviso(QStringLiteral("No ha realizado ninguna restricción de valores. "));
        return;
    }
    // The invoices of the range with a send, found once for the whole batch.
    const TSqlResult lista = db->Conexion().Execute(
        QStringLiteral("SELECT NumeroFactura, Fecha, CodigoCliente, Nombre, (SELECT COUNT(*) FROM ZOVEDOC Z WHERE "
                       "Z.TipoDocumento = 'Factura' AND Z.NumeroDocumento = FACTURA.NumeroFactura) FROM FACTURA ") +
            clausula + QStringLiteral(" ORDER BY NumeroFactura"),
        parametros);
    if (!lista.ok) {
        MensajeAviso(lista.error);
        return;
    }
    // Each line reads number|date|customer|name. The number goes first so that it can be read back
    // from a chosen line, and the free text goes last, where a bar inside it does no harm.
    QStringList lineas;
    QSet<int> enviadas;
    for (const auto& f : lista.rows) {
        lineas << QStringList{f.value(0).toString(), f.value(1).toDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                              f.value(2).toString(), f.value(3).toString().trimmed()}
                      .join(QLatin1Char('|'));
        if (f.value(4).toInt() > 0)
            enviadas.insert(f.value(0).toInt());
    }
    // Without the SeleccionOpciones hook nothing counts as chosen, and the method ends by
    // refreshing the list.
    const QString elegidas =
        ModuloDatos->SeleccionOpciones
            ? ModuloDatos->SeleccionOpciones(QStringLiteral("Titulo=Selección de la Ordenación\r\nFormato=0,0,500,0\r\n"
                                                            "Modo=Multiple\r\nOpciones=Ordenada"),
                                             lineas.join(QStringLiteral("\r\n")))
            : QString();
    QList<int> pendientes;
    for (const QString& linea : elegidas.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts)) {
        // A line "1520|...|77|..." gives 1520. Invoices already sent are offered in the list too,
        // and are dropped here.
        const int numero = ExtraerElemento(0, linea, QStringLiteral("|")).trimmed().toInt();
        if (!enviadas.contains(numero))
            pendientes << numero;
    }
    if (pendientes.isEmpty()) {
        ListarDocumentos(false);
        return;
    }
    {
        // The inner block destroys progreso before the list is refreshed; its destructor is what
        // enables this window again.
        TProgresoEnvioZoveNet progreso(this, QStringLiteral("Envío de facturas a Varo Zud Ididuzuv"),
                                       int(pendientes.size()));
        for (const int numero : std::as_const(pendientes)) {
            const QString texto = QStringLiteral("Enviando Factura... Nº ") + QString::number(numero);
            // A cancel leaves only the loop, so the list is still refreshed with what was sent.
            if (!progreso.Siguiente(texto))
                break;
            MostrarEstado(texto);
            const QString r = EnviarDocumento(numero);
            MostrarEstado(QString());
            // Any text in the answer is a refusal: the remaining invoices are not tried, and
            // leaving the block enables the window on this path too.
            if (!r.isEmpty())
                return;
        }
    }
    ListarDocumentos(false);
}
