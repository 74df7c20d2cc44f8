#include "edi/exchange/ImportacionZoveNet.h"

#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "platform/db/SqlConnection.h"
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
