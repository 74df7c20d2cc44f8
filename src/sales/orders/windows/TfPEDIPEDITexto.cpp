// The order window's text file of orders ("PEDIDOS.TXT"): the export of the orders shown with
// their lines, and the import, in which the record exchange reads the file and stores its rows
// while the window checks each line by the order line rules; each order's eco-tax lines,
// carriage, weight and state follow, and everything goes in one transaction, so that a file
// with a row refused leaves no order, line or figure behind.
#include "sales/orders/windows/TfPEDIPEDI.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/LineasPedido.h"

namespace
{
const QString kFicheroPedidos = QStringLiteral("PEDIDOS.TXT");
const QString kNumeroPedidoTexto = QStringLiteral("NumeroRegistro");
const QString kGrabarOCancelarPedido =
    QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!");
} // namespace

void TfPEDIPEDI::pbExportarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    // Walking the orders would post or drop a pending edit.
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(kGrabarOCancelarPedido);
        return;
    }
    const int actual = PedidoActual();
    ModuloDatos->ExportarRegistros(Table1->DataSet(), Table2->DataSet(), kFicheroPedidos);
    if (actual != 0)
        Table1->Locate(kNumeroPedidoTexto, actual);
}

void TfPEDIPEDI::pbImportarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(kGrabarOCancelarPedido);
        return;
    }
    const int actual = PedidoActual();
    bool guardado = false;
    QString error;
    {
        // The totals are not worked out for every row stored.
        const auto zoom = ZoomDuranteImportacion();
        try {
            guardado = EnTransaccion(BaseDatosPrograma(), [&] { return ImportarTexto(error); });
        } catch (const std::exception& e) {
            guardado = false;
            error = QString::fromUtf8(e.what());
        }
    }
    const QList<int> pedidos = m_pedidosImportados;
    m_pedidosImportados.clear();
    m_pedidoImportado = 0;
    m_pendientesPedido = -1;
    Table1->Refresh();
    // On the last order imported, or back where the window was.
    const int mostrar = guardado && !pedidos.isEmpty() ? pedidos.last() : actual;
    if (mostrar != 0)
        Table1->Locate(kNumeroPedidoTexto, mostrar);
    ReabrirLineas(0);
    if (!guardado && !error.isEmpty())
        MensajeAviso(QStringLiteral("¡No se ha importado ningún pedido! Motivo: ") + error);
}

bool TfPEDIPEDI::ImportarTexto(QString& Error)
{
    m_pedidoImportado = 0;
    m_pedidosImportados.clear();
    m_filasImportadas = 0;
    m_falloImportacion.clear();
    // A header row opens the order its following line rows belong to; a refused one leaves
    // them without order, so that they are refused too instead of joining another order.
    TEventosImportacion cabeceras(
        Table1->DataSet(), [this](TDataSet*) { m_pedidoImportado = 0; },
        [this](TDataSet* ds) {
            m_pedidoImportado = ds->FieldByName(kNumeroPedidoTexto)->AsInteger();
            m_pedidosImportados << m_pedidoImportado;
            ++m_filasImportadas;
        },
        true);
    // A line row passes the line checks and is then stored as the checks left it by the
    // dataset itself; the window's own line save is out of the way meanwhile.
    TEventosImportacion lineas(
        Table2->DataSet(), [this](TDataSet* ds) { AntesDeGrabarLineaImportada(ds); },
        [this](TDataSet*) { ++m_filasImportadas; }, false);
    const QString fichero = ModuloDatos->ImportarRegistros(Table1->DataSet(), Table2->DataSet(), kFicheroPedidos);
    // Cancelled, unreadable or empty: the record exchange said why, when there is a why.
    const int filas = fichero.isEmpty() ? 0 : FilasDatosImportacion(fichero);
    if (filas <= 0)
        return false;
    if (m_filasImportadas != filas) {
        Error = !m_falloImportacion.isEmpty() ? m_falloImportacion
                                              : QStringLiteral("%1 de los %2 registros del fichero no han podido grabarse.")
                                                    .arg(filas - m_filasImportadas)
                                                    .arg(filas);
        return false;
    }
    // Each stored order's eco-tax lines, carriage, weight and state follow its lines, inside
    // this same transaction.
    for (int numero : m_pedidosImportados)
        if (!m_lineas->FigurasCabecera(numero, true, Error)) {
            Error = QStringLiteral("Pedido %1: ").arg(numero) + Error;
            return false;
        }
    return true;
}

void TfPEDIPEDI::AntesDeGrabarLineaImportada(TDataSet* DataSet)
{
    const int linea = DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger();
    const QString fila =
        QStringLiteral("Pedido %1, línea %2: ").arg(DataSet->FieldByName(kNumeroPedidoTexto)->AsInteger()).arg(linea);
    const auto rechazar = [&](const QString& Motivo) {
        if (m_falloImportacion.isEmpty())
            m_falloImportacion = fila + Motivo;
        throw EDatabaseError(fila + Motivo);
    };
    if (m_pedidoImportado == 0)
        rechazar(QStringLiteral("la línea no sigue a la cabecera de un pedido grabado del fichero."));
    DataSet->FieldByName(kNumeroPedidoTexto)->SetValue(m_pedidoImportado);
    if (linea < 1)
        rechazar(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada));
    // The eco-tax lines are the order's own and are made again with its figures.
    if (linea > kUltimaLineaEntrada)
        return;
    QVariantMap valores = ValoresRegistro(DataSet);
    const QVariantMap leidos = valores;
    TEstadoLineaPedido estado;
    estado.EsImportacion = true;
    const TComprobacionLineaPedido c =
        m_lineas->ComprobarLinea(m_lineas->LeerCabecera(m_pedidoImportado), valores, {}, estado);
    if (!c.Errores.isEmpty())
        rechazar(c.Errores.join(QLatin1Char(' ')));
    // The checks resolve the customer's own article code and complete what the line rules set.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (leidos.value(it.key()) != it.value())
            if (TField* f = DataSet->FindField(it.key()); f && f->FieldKind() == fkData)
                f->SetValue(it.value());
}
