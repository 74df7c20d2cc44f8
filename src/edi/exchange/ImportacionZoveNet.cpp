#include "edi/exchange/ImportacionZoveNet.h"

#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "sales/orders/FilasDocumentoVenta.h"

QString PrimerValorZoveNet(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const QVariantMap fila = FilaDocumentoVenta(c, Sql, Valores);
    return fila.isEmpty() ? QString() : fila.first().toString();
}

int TransportePorNombreZoveNet(TSqlConnection& c, const QString& Nombre)
{
    if (Nombre.isEmpty())
        return 0;
    return PrimerValorZoveNet(
               c,
               QStringLiteral(
                   "SELECT Codigo FROM TRANSPRT WHERE Nombre = ? ORDER BY Codigo LIMIT 1"),
               {Nombre})
        .toInt();
}

int FormaPagoPorDescripcionZoveNet(TSqlConnection& c, const QString& Descripcion, int PorDefecto)
{
    const QString codigo =
        Descripcion.isEmpty()
            ? QString()
            : PrimerValorZoveNet(
                  c,
                  QStringLiteral(
                      "SELECT Codigo FROM FPAGO WHERE Descripcion = ? ORDER BY Codigo LIMIT 1"),
                  {Descripcion});
    return codigo.isEmpty() ? PorDefecto : codigo.toInt();
}

QString ArticuloImportadoZoveNet(TSqlConnection& c, const QString& Propio, const QString& Ean,
                                 const QString& DelPartner, const char* Tabla, const char* Columna,
                                 int Partner)
{
    if (!Propio.isEmpty())
        return Propio;
    QString articulo;
    if (!Ean.isEmpty())
        articulo = PrimerValorZoveNet(
            c, QStringLiteral("SELECT MIN(Codigo) FROM ARTICULO WHERE CodigoEAN = ?"), {Ean});
    if (articulo.isEmpty() && !DelPartner.isEmpty())
        articulo =
            PrimerValorZoveNet(c,
                               QStringLiteral("SELECT MIN(CodigoArticulo) FROM %1 WHERE %2 = ? "
                                              "AND CodigoAlternativo = ?")
                                   .arg(QLatin1String(Tabla), QLatin1String(Columna)),
                               {Partner, DelPartner});
    return articulo;
}

bool AbrirDocumentoRecibidoZoveNet(TDocumentoZoveNetXML& d, const QString& Fichero,
                                   const QString& Raiz, QString& Cif, QString& Mensajes)
{
    QString error;
    if (!d.CargarArchivo(Fichero, error)) {
        Mensajes += error + kFinLineaZoveNet;
        return false;
    }
    Cif = d.LeerValorXML(Raiz + QStringLiteral("Entidades.Tramitador.ListIdentificadores"),
                         QStringLiteral("Texto"), QStringLiteral("Identificador"),
                         QStringLiteral("tipo=NIF"));
    if (Cif.isEmpty()) {
        Mensajes +=
            QStringLiteral("El archivo XML no tiene el CIF/NIF definido.") + kFinLineaZoveNet;
        return false;
    }
    return true;
}

int PedidoComprasExistenteZoveNet(TSqlConnection& c, const QString& Referencia)
{
    bool entero = false;
    const int numero = Referencia.trimmed().toInt(&entero);
    if (!entero || numero <= 0)
        return 0;
    return PrimerValorZoveNet(
               c, QStringLiteral("SELECT NumeroPedido FROM PEDIDOC WHERE NumeroPedido = ?"),
               {numero})
        .toInt();
}

void VincularLineaPedidoZoveNet(TSqlConnection& c, int Pedido, TLineaEntrada& l)
{
    if (Pedido == 0)
        return;
    l.LineaPedido = PrimerValorZoveNet(c,
                                       QStringLiteral("SELECT Linea FROM LPEDIDOC WHERE "
                                                      "NumeroPedido = ? AND CodigoArticulo = ? "
                                                      "ORDER BY Linea LIMIT 1"),
                                       {Pedido, l.CodigoArticulo})
                        .toInt();
    l.NumeroPedido = l.LineaPedido != 0 ? Pedido : 0;
}

void CabeceraEntradaDelProveedorZoveNet(TSqlConnection& c, const QString& Cif, int NumeroRegistro,
                                        TCabeceraEntrada& e)
{
    const QVariantMap proveedor = FilaDocumentoVenta(
        c,
        QStringLiteral("SELECT Codigo, TipoPortes, CodigoFPago, CodigoMoneda FROM PROVEEDR WHERE "
                       "CIF = ? ORDER BY Codigo LIMIT 1"),
        {Cif});
    if (proveedor.isEmpty())
        FallarImportacionZoveNet(QStringLiteral("No existe un proveedor con el CIF/NIF ") + Cif);
    e.NumeroRegistro = NumeroRegistro;
    e.CodigoProveedor = CampoDocumentoVenta(proveedor, QStringLiteral("Codigo")).toInt();
    e.CodigoMoneda = CampoDocumentoVenta(proveedor, QStringLiteral("CodigoMoneda")).toInt();
    e.CodigoFPago = CampoDocumentoVenta(proveedor, QStringLiteral("CodigoFPago")).toInt();
    e.TipoPortes = TextoDocumentoVenta(proveedor, QStringLiteral("TipoPortes")).left(10);
    e.Cambio = 1;
}
