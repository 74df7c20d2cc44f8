/*
 * Turns the codes, names and references written in a received document into keys of the local
 * database, and fills receipt headers and lines from them. Single look-ups go through one helper
 * that answers the first value of a row as text, so a missing row and a null both come back empty
 * and become 0, a default or the next way of searching. For documents of many lines, small caches
 * held by the importer for one document replace a query per line. An article must be resolved
 * before its line is linked to a purchase order, because the link is searched by article code.
 */
#include "edi/exchange/ImportacionZoveNet.h"

#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/ReglasPendientes.h"

#include <QHash>

QString PrimerValorZoveNet(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const QVariantMap fila = FilaDocumentoVenta(c, Sql, Valores);
    // A QVariantMap is ordered by key, so first() is the column whose name sorts first, not the
    // first one selected. Statements passed here should therefore select a single column.
    return fila.isEmpty() ? QString() : fila.first().toString();
}

int TransportePorNombreZoveNet(TSqlConnection& c, const QString& Nombre)
{
    if (Nombre.isEmpty())
        return 0;
    // With no carrier of that name the text is empty and toInt() gives 0, the same answer as for
    // an empty name.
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
    // The default applies only when no code was found; a code that is found wins, whatever its
    // number.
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
    // A code of our own ends the search at once, without a query: whether it exists in ARTICULO is
    // not checked here.
    if (!Propio.isEmpty())
        return Propio;
    QString articulo;
    // MIN over no rows still answers one row, holding null. It reads as empty text, so an unknown
    // bar code falls through to the partner's code.
    if (!Ean.isEmpty())
        articulo = PrimerValorZoveNet(
            c, QStringLiteral("SELECT MIN(Codigo) FROM ARTICULO WHERE CodigoEAN = ?"), {Ean});
    if (articulo.isEmpty() && !DelPartner.isEmpty())
        articulo = Buscar(DelPartner);
    return articulo;
}

// The lowest Valor of the owner's rows of one code.
QString SqlValorDeCodigo(const char* Tabla, const char* Dueno, const char* Codigo, const char* Valor)
{
    // Only table and column names are put into the text; the owner and the code stay as
    // placeholders, to be bound in that order. The arguments go by number, not by position: %4,
    // the value column, comes first in the statement.
    return QStringLiteral("SELECT MIN(%4) FROM %1 WHERE %2 = ? AND %3 = ?")
        .arg(QLatin1String(Tabla), QLatin1String(Dueno), QLatin1String(Codigo), QLatin1String(Valor));
}

// The lowest article carrying one alternative code in one partner's specifications.
QString SqlArticuloDelPartner(const char* Tabla, const char* Columna)
{
    return SqlValorDeCodigo(Tabla, Columna, "CodigoAlternativo", "CodigoArticulo");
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

// Prepares both statements without running either. The grouped one leaves out null codes, which
// would otherwise be stored under the empty text and answer for an empty code.
TValoresPorCodigoZoveNet::TValoresPorCodigoZoveNet(TSqlConnection& c, const char* Tabla, const char* Dueno,
                                                   const char* Codigo, const char* Valor,
                                                   const QVariant& ValorDueno)
    : m_conexion(c),
      m_unoSolo(SqlValorDeCodigo(Tabla, Dueno, Codigo, Valor)),
      m_sql(QStringLiteral("SELECT %3, MIN(%4) FROM %1 WHERE %2 = ? AND %3 IS NOT NULL GROUP BY %3")
                .arg(QLatin1String(Tabla), QLatin1String(Dueno), QLatin1String(Codigo), QLatin1String(Valor))),
      m_dueno(ValorDueno)
{
}

QString TValoresPorCodigoZoveNet::Valor(const QString& Codigo)
{
    // The optional tells "not read yet" from "read and empty": an owner without rows is still read
    // only once.
    if (!m_valores) {
        // Straight from the engine: a partner's codes or an order's lines, thousands of rows.
        const TSqlResult r = ExecuteRead(m_conexion, m_sql, {m_dueno});
        // Thrown before m_valores is set, so a failed read is not remembered as an empty table and
        // a later call reads again.
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        QHash<QString, QString> valores;
        valores.reserve(r.rows.size());
        for (const auto& fila : r.rows)
            valores.insert(fila[0].toString(), fila[1].toString());
        m_valores = std::move(valores);
    }
    const auto valor = m_valores->constFind(Codigo);
    if (valor != m_valores->cend())
        return *valor;
    // The hash compares exactly while the database may not: if the group came back as "ab1", a
    // search for "AB1" misses the hash but can still be answered here. A miss is not stored, so an
    // unknown code costs one query each time it is asked.
    return PrimerValorZoveNet(m_conexion, m_unoSolo, {m_dueno, Codigo});
}

TArticulosDelPartnerZoveNet::TArticulosDelPartnerZoveNet(TSqlConnection& c, const char* Tabla,
                                                         const char* Columna, int Partner)
    : TValoresPorCodigoZoveNet(c, Tabla, Columna, "CodigoAlternativo", "CodigoArticulo", Partner)
{
}

int TPedidosDelAlbaranZoveNet::Pedido(const QString& Referencia)
{
    bool entero = false;
    const int numero = Referencia.trimmed().toInt(&entero);
    if (!entero || numero <= 0)
        return 0;
    auto p = m_pedidos.constFind(numero);
    // An order that does not exist is stored too, as 0, so it is not searched again. The key is
    // the parsed number: "12" and " 0012 " share one entry.
    if (p == m_pedidos.cend())
        p = m_pedidos.insert(numero, PedidoComprasExistenteZoveNet(m_conexion, Referencia));
    return *p;
}

// Needs l.CodigoArticulo already filled in. With Pedido 0 the line is left exactly as it came.
void TPedidosDelAlbaranZoveNet::Vincular(int Pedido, TLineaEntrada& l)
{
    if (Pedido == 0)
        return;
    auto lineas = m_lineas.find(Pedido);
    // emplace is used because the cached type holds a reference and has no default constructor, so
    // operator[] would not compile.
    if (lineas == m_lineas.end())
        lineas = m_lineas
                     .emplace(Pedido, TValoresPorCodigoZoveNet(m_conexion, "LPEDIDOC", "NumeroPedido",
                                                               "CodigoArticulo", "Linea", Pedido))
                     .first;
    l.LineaPedido = lineas->second.Valor(l.CodigoArticulo).toInt();
    // If order 57 has no line with the article, Valor answers "", LineaPedido becomes 0 and
    // NumeroPedido is set to 0 as well, not 57.
    l.NumeroPedido = l.LineaPedido != 0 ? Pedido : 0;
}

bool AbrirDocumentoRecibidoZoveNet(TDocumentoZoveNetXML& d, const QString& Fichero,
                                   const QString& Raiz, QString& Cif, QString& Mensajes)
{
    QString error;
    if (!d.CargarArchivo(Fichero, error)) {
        Mensajes += error + kFinLineaZoveNet;
        return false;
    }
    // Raiz is joined directly to the path, so it must end with its dot.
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
    // A text that is no whole number, or one too large for an int, leaves entero false and answers
    // 0 without a query.
    bool entero = false;
    const int numero = Referencia.trimmed().toInt(&entero);
    if (!entero || numero <= 0)
        return 0;
    return PrimerValorZoveNet(
               c, QStringLiteral("SELECT NumeroPedido FROM PEDIDOC WHERE NumeroPedido = ?"),
               {numero})
        .toInt();
}

void ImportesLineasZoveNet(QList<TLineaEntrada>& Lineas, int CodigoMoneda)
{
    if (Lineas.isEmpty())
        return;
    // Without the data module the amounts are worked out with 0 decimals.
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(CodigoMoneda) : 0;
    for (TLineaEntrada& l : Lineas)
        l.Importe = TImporte::DeDouble(ImporteLineaDecimales(l.Cantidad, l.Precio.ADouble(), l.Dto1.ADouble(),
                                                             l.Dto2.ADouble(), l.Dto3.ADouble(), decimales));
}

void CabeceraEntradaDelProveedorZoveNet(TSqlConnection& c, const QString& Cif, int NumeroRegistro,
                                        TCabeceraEntrada& e)
{
    const QVariantMap proveedor = FilaDocumentoVenta(
        c,
        QStringLiteral("SELECT Codigo, TipoPortes, CodigoFPago, CodigoMoneda FROM PROVEEDR WHERE "
                       "CIF = ? ORDER BY Codigo LIMIT 1"),
        {Cif});
    // This call does not return, so the fields below are read only from a supplier that was found,
    // and e is still untouched when the import ends here.
    if (proveedor.isEmpty())
        FallarImportacionZoveNet(QStringLiteral("No existe un proveedor con el CIF/NIF ") + Cif);
    e.NumeroRegistro = NumeroRegistro;
    e.CodigoProveedor = CampoDocumentoVenta(proveedor, QStringLiteral("Codigo")).toInt();
    e.CodigoMoneda = CampoDocumentoVenta(proveedor, QStringLiteral("CodigoMoneda")).toInt();
    e.CodigoFPago = CampoDocumentoVenta(proveedor, QStringLiteral("CodigoFPago")).toInt();
    // Carriage terms longer than 10 characters are cut to the first 10.
    e.TipoPortes = TextoDocumentoVenta(proveedor, QStringLiteral("TipoPortes")).left(10);
    e.Cambio = 1;
}
