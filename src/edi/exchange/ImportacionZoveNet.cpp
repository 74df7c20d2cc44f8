#include "edi/exchange/ImportacionZoveNet.h"

#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <QHash>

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

namespace
{
// Our own code as sent, else the lowest article of the bar code, else the partner's code through
// DelPartner.
template <typename PorCodigoDelPartner>
QString ArticuloImportado(TSqlConnection& c, const QString& Propio, const QString& Ean,
                          const QString& DelPartner, PorCodigoDelPartner&& Buscar)
{
    if (!Propio.isEmpty())
        return Propio;
    QString articulo;
    if (!Ean.isEmpty())
        articulo = PrimerValorZoveNet(
            c, QStringLiteral("SELECT MIN(Codigo) FROM ARTICULO WHERE CodigoEAN = ?"), {Ean});
    if (articulo.isEmpty() && !DelPartner.isEmpty())
        articulo = Buscar(DelPartner);
    return articulo;
}

// The lowest article carrying one alternative code in one partner's specifications.
QString SqlArticuloDelPartner(const char* Tabla, const char* Columna)
{
    return QStringLiteral("SELECT MIN(CodigoArticulo) FROM %1 WHERE %2 = ? AND CodigoAlternativo = ?")
        .arg(QLatin1String(Tabla), QLatin1String(Columna));
}
} // namespace

QString ArticuloImportadoZoveNet(TSqlConnection& c, const QString& Propio, const QString& Ean,
                                 const QString& DelPartner, const char* Tabla, const char* Columna,
                                 int Partner)
{
    return ArticuloImportado(c, Propio, Ean, DelPartner, [&](const QString& Codigo) {
        return PrimerValorZoveNet(c, SqlArticuloDelPartner(Tabla, Columna), {Partner, Codigo});
    });
}

QString ArticuloImportadoZoveNet(TSqlConnection& c, const QString& Propio, const QString& Ean,
                                 const QString& DelPartner, TArticulosDelPartnerZoveNet& Partner)
{
    return ArticuloImportado(c, Propio, Ean, DelPartner,
                             [&](const QString& Codigo) { return Partner.Articulo(Codigo); });
}

TArticulosDelPartnerZoveNet::TArticulosDelPartnerZoveNet(TSqlConnection& c, const char* Tabla,
                                                         const char* Columna, int Partner)
    : m_conexion(c),
      m_unoSolo(SqlArticuloDelPartner(Tabla, Columna)),
      m_sql(QStringLiteral("SELECT CodigoAlternativo, MIN(CodigoArticulo) FROM %1 WHERE %2 = ? "
                           "AND CodigoAlternativo IS NOT NULL GROUP BY CodigoAlternativo")
                .arg(QLatin1String(Tabla), QLatin1String(Columna))),
      m_partner(Partner)
{
}

QString TArticulosDelPartnerZoveNet::Articulo(const QString& Alternativo)
{
    if (!m_articulos) {
        const TSqlResult r = m_conexion.Execute(m_sql, {m_partner});
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        QHash<QString, QString> articulos;
        articulos.reserve(r.rows.size());
        for (const auto& fila : r.rows)
            articulos.insert(fila[0].toString(), fila[1].toString());
        m_articulos = std::move(articulos);
    }
    // Each row stands for all the codes the database takes as equal to its own (whatever the
    // case), so a code spelt as the row's gets that row's lowest article; one spelt otherwise is
    // asked alone.
    const auto articulo = m_articulos->constFind(Alternativo);
    if (articulo != m_articulos->cend())
        return *articulo;
    return PrimerValorZoveNet(m_conexion, m_unoSolo, {m_partner, Alternativo});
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
