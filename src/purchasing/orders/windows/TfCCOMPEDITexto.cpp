// The purchase-order window's text file of orders ("PEDIDOSC.TXT"): the export of the orders
// shown with their lines, refused whole when a value holds the file's separator (the format has
// no escape: such a value would shift the fields after it), and the import, in which the record
// exchange reads the file and stores its rows while the window checks each line by the line
// rules (the file's figures kept), each order's state following its lines, all in one
// transaction: a file with a row refused leaves nothing behind and names the row.
#include "purchasing/orders/windows/TfCCOMPEDI.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/orders/ReferenciasImportacionC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"

namespace
{
const QString kFicheroPedidosC = QStringLiteral("PEDIDOSC.TXT");
const QString kNumeroPedidoTexto = QStringLiteral("NumeroPedido");
} // namespace

QString TfCCOMPEDI::ValorConSeparador()
{
    QString separador = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorASCII")) : QString();
    if (separador.isEmpty())
        separador = QStringLiteral("@");
    const auto contiene = [&](const QVariant& v) {
        return (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) &&
               v.toString().contains(separador);
    };
    const QString prefijo = QStringLiteral("¡No se ha exportado ningún pedido! El pedido ");
    for (Table1->First(); !Table1->Eof(); Table1->Next()) {
        const QVariantMap cabecera = ValoresRegistro(Table1->DataSet());
        const QString numero = cabecera.value(kNumeroPedidoTexto).toString();
        for (auto it = cabecera.cbegin(); it != cabecera.cend(); ++it)
            if (contiene(it.value()))
                return prefijo + numero + QStringLiteral(" contiene el separador \"") + separador +
                       QStringLiteral("\" en el campo ") + it.key() + QLatin1Char('.');
        const TSqlResult r = Table1->Conexion()->Execute(
            QStringLiteral("SELECT %1 FROM LPEDIDOC WHERE NumeroPedido = ? ORDER BY Linea")
                .arg(TLineasPedidoC::ColumnasLinea().join(QStringLiteral(", "))),
            {cabecera.value(kNumeroPedidoTexto)});
        for (const auto& fila : r.rows)
            for (int i = 0; i < fila.size(); ++i)
                if (contiene(fila[i]))
                    return prefijo + numero + QStringLiteral(", línea ") + fila.value(1).toString() +
                           QStringLiteral(" contiene el separador \"") + separador + QStringLiteral("\" en el campo ") +
                           TLineasPedidoC::ColumnasLinea().value(i) + QLatin1Char('.');
    }
    return {};
}

void TfCCOMPEDI::pbExportarClick(QObject*)
{
    if (!PuedeIntercambiarTexto())
        return;
    const int actual = PedidoActual();
    const QString separador = ValorConSeparador();
    if (separador.isEmpty())
        ModuloDatos->ExportarRegistros(Table1->DataSet(), Table2->DataSet(), kFicheroPedidosC);
    if (actual != 0)
        Table1->Locate(kNumeroPedidoTexto, actual);
    if (!separador.isEmpty())
        MensajeAviso(separador);
}

void TfCCOMPEDI::pbImportarClick(QObject*)
{
    if (!PuedeIntercambiarTexto())
        return;
    const int actual = PedidoActual();
    TImportacionTextoDocumentos importacion(Table1->DataSet(), Table2->DataSet(), QStringLiteral("Pedido"),
                                            kNumeroPedidoTexto,
                                            QStringLiteral("la línea no sigue a la cabecera de un pedido grabado del fichero."));
    TReferenciasImportacionC referencias(BaseDatosPrograma()->Conexion(), *m_almacen);
    importacion.ComprobarValor = [&referencias](bool EsLinea, const QString& Campo, const QString& Valor) {
        return referencias.Comprobar(EsLinea, Campo, Valor);
    };
    importacion.ComprobarLinea = [this, &importacion](TDataSet* ds) {
        QVariantMap valores = ValoresRegistro(ds);
        const QVariantMap leidos = valores;
        TEstadoLineaPedidoC estado = EstadoLinea(QString());
        estado.EsImportacionDatos = true;
        estado.Insertando = true;
        const TComprobacionLineaPedidoC c = m_lineas->ComprobarLinea(ValoresCabecera(), valores, estado);
        if (!c.Errores.isEmpty())
            importacion.Rechazar(c.Errores.join(QLatin1Char(' ')));
        if (!c.Valida())
            importacion.Rechazar(QStringLiteral("¡ La línea no es válida !"));
        // The checks resolve the supplier's own article code and close a text line.
        TImportacionTextoDocumentos::EscribirCambios(ds, leidos, valores);
    };
    bool guardado = false;
    QString error;
    EsImportacionDatos = true;
    {
        const auto zoom = ZoomDuranteImportacion();
        guardado = importacion.ImportarEnTransaccion(
            BaseDatosPrograma(), *ModuloDatos, kFicheroPedidosC,
            [this](int Numero, QString& Error) {
                if (m_compras->AsignaEstadoPedido(Numero))
                    return true;
                Error = QStringLiteral("¡ El estado del pedido no ha sido asignado !");
                return false;
            },
            error);
    }
    EsImportacionDatos = false;
    m_pendientesPedido = -1;
    MostrarTrasImportacion(guardado, importacion.Documentos(), actual, error,
                           QStringLiteral("¡No se ha importado ningún pedido! Motivo: "));
}
