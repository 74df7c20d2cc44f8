// The order window's files: a received Zove Net order imported as a new order, and the text
// file of orders ("PEDIDOS.TXT"): the export of the orders shown with their lines, and the import, in which the record exchange reads the file and stores its rows
// while the window checks each line by the order line rules; each order's eco-tax lines,
// carriage, weight and state follow, and everything goes in one transaction, so that a file
// with a row refused leaves no order, line or figure behind.
#include "sales/orders/windows/TfPEDIPEDI.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "platform/db/dataset/Field.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/LineasPedido.h"

namespace
{
const QString kFicheroPedidos = QStringLiteral("PEDIDOS.TXT");
const QString kNumeroPedidoTexto = QStringLiteral("NumeroRegistro");
} // namespace

std::function<int(const QString& Fichero)>& TfPEDIPEDI::ImportarPedidoZoveNet()
{
    static std::function<int(const QString&)> importar;
    return importar;
}

void TfPEDIPEDI::pbImportar3_ZOVENETClick(QObject*)
{
    if (!ImportarPedidoZoveNet() || Estado() != TEstadoMaestro::Consulta || EditandoLinea() || !ModuloDatos)
        return;
    const QString carpeta = m_facturacion ? m_facturacion->CarpetaZoveNet() : QString();
    const QString fichero = ModuloDatos->ElegirArchivo(QString(), QStringLiteral("*.xml"), carpeta, false);
    if (fichero.isEmpty())
        return;
    const int numero = ImportarPedidoZoveNet()(fichero);
    if (numero == 0)
        return;
    m_pendientesPedido = -1;
    Table1->Refresh();
    Table1->Locate(kNumeroPedidoTexto, numero);
    ReabrirLineas(0);
}

void TfPEDIPEDI::pbExportarClick(QObject*)
{
    if (!PuedeIntercambiarTexto())
        return;
    const int actual = PedidoActual();
    ModuloDatos->ExportarRegistros(Table1->DataSet(), Table2->DataSet(), kFicheroPedidos);
    if (actual != 0)
        Table1->Locate(kNumeroPedidoTexto, actual);
}

void TfPEDIPEDI::pbImportarClick(QObject*)
{
    if (!PuedeIntercambiarTexto())
        return;
    const int actual = PedidoActual();
    TImportacionTextoDocumentos importacion(Table1->DataSet(), Table2->DataSet(), QStringLiteral("Pedido"),
                                            kNumeroPedidoTexto,
                                            QStringLiteral("la línea no sigue a la cabecera de un pedido grabado del fichero."));
    importacion.ComprobarLinea = [this, &importacion](TDataSet* ds) { ComprobarLineaImportada(importacion, ds); };
    bool guardado = false;
    QString error;
    {
        // The totals are not worked out for every row stored.
        const auto zoom = ZoomDuranteImportacion();
        // Each stored order's eco-tax lines, carriage, weight and state follow its lines.
        guardado = importacion.ImportarEnTransaccion(
            BaseDatosPrograma(), *ModuloDatos, kFicheroPedidos,
            [this](int Numero, QString& Error) { return m_lineas->FigurasCabecera(Numero, true, Error); }, error);
    }
    m_pendientesPedido = -1;
    MostrarTrasImportacion(guardado, importacion.Documentos(), actual, error,
                           QStringLiteral("¡No se ha importado ningún pedido! Motivo: "));
}

void TfPEDIPEDI::ComprobarLineaImportada(TImportacionTextoDocumentos& Importacion, TDataSet* DataSet)
{
    const int linea = DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger();
    if (linea < 1)
        Importacion.Rechazar(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada));
    // The eco-tax lines are the order's own and are made again with its figures.
    if (linea > kUltimaLineaEntrada)
        return;
    QVariantMap valores = ValoresRegistro(DataSet);
    const QVariantMap leidos = valores;
    TEstadoLineaPedido estado;
    estado.EsImportacion = true;
    const int numero = DataSet->FieldByName(kNumeroPedidoTexto)->AsInteger();
    const TComprobacionLineaPedido c = m_lineas->ComprobarLinea(m_lineas->LeerCabecera(numero), valores, {}, estado);
    if (!c.Errores.isEmpty())
        Importacion.Rechazar(c.Errores.join(QLatin1Char(' ')));
    // The checks resolve the customer's own article code and complete what the line rules set.
    TImportacionTextoDocumentos::EscribirCambios(DataSet, leidos, valores);
}
