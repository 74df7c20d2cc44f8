/*
 * Answers the order window's questions about a header by reading the database and handing back
 * values, texts or field maps; it does not write the header itself. NumeroNuevo gives the number
 * together with the payment terms and VAT mode of the series, and the window passes those two on
 * to DatosCliente. DatosCliente starts from the order module's defaults and lays the customer's,
 * the series' and the shipping address's fields over them, so later steps win over earlier ones.
 */
#include "sales/orders/CabeceraPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/TMDAlmacen.h"

namespace
{
// The address fields a shipping address gives the header, by the same names in both tables.
const char* const kCamposDireccionPedido[] = {"Nombre",    "RazonSocial", "Direccion", "CodigoPostal",
                                              "Poblacion", "Provincia",   "Pais"};

// The first row of a statement, its values in the order selected; empty when there is none.
QVariantList FilaPedido(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    // A failed statement and one without rows look the same to the callers, and both give an empty
    // list. Reading a position of that list with value() then yields an invalid QVariant instead
    // of failing.
    const TSqlResult r = c.Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? QVariantList(r.rows[0].cbegin(), r.rows[0].cend()) : QVariantList();
}
} // namespace

TCabeceraPedido::TCabeceraPedido(TXOQDatabase* Database, TMDPedidos& Pedidos)
    : m_db(Database)
    , m_pedidos(Pedidos)
{
}

TSqlConnection& TCabeceraPedido::Conexion()
{
    return m_db->Conexion();
}

bool TCabeceraPedido::SeriesActivas()
{
    // Only the row with the lowest IdRegistro counts. No row, or a failed read, means that series
    // are off.
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Series FROM PARAPEDI ORDER BY IdRegistro"));
    return r.ok && !r.rows.isEmpty() && r.rows[0].value(0).toString().trimmed() == QLatin1String("SI");
}

// The outputs are cleared first and Numero starts at -1, so any path that finds no number falls
// through to the error part. There the series data is cleared again, since a series may exist and
// still give no number.
bool TCabeceraPedido::NumeroNuevo(const QString& TextoSerie, qint64& Numero, int& FormaPagoSerie,
                                  QString& ModalidadIVASerie, QString& Error)
{
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    Numero = -1;
    if (!SeriesActivas()) {
        Numero = m_pedidos.NuevoNumeroRegistro(0);
    } else {
        bool ok = false;
        // Text that is not a whole number, the empty one included, leaves ok false and the SERIE
        // table is not asked.
        const qint64 serie = TextoSerie.trimmed().toLongLong(&ok);
        const QVariantList fila =
            ok ? FilaPedido(Conexion(), QStringLiteral("SELECT FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"),
                            {serie})
               : QVariantList();
        if (!fila.isEmpty()) {
            Numero = m_pedidos.NuevoNumeroRegistro(serie);
            FormaPagoSerie = fila.value(0).toInt();
            ModalidadIVASerie = fila.value(1).toString().trimmed();
        }
    }
    if (Numero > 0)
        return true;
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    bool ok = false;
    const qint64 serie = TextoSerie.trimmed().toLongLong(&ok);
    // With series on and a numeric code the order module words the reason, as it can tell why that
    // series gave no number.
    Error = SeriesActivas() && ok ? m_pedidos.MotivoSinNumero(serie) : QStringLiteral("¡ No existe la Serie !");
    return false;
}

QString TCabeceraPedido::ComprobarNumero(qint64 Numero)
{
    if (Numero >= 1 && Numero <= kNumeroMaximo)
        return {};
    return QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
}

TCabeceraPedido::TComprobacion TCabeceraPedido::ComprobarCabecera(const QVariantMap& Cabecera, bool Nueva)
{
    TComprobacion c;
    const int cliente = Cabecera.value(QStringLiteral("CodigoCliente")).toInt();
    // Only a new order is stopped here, and the return leaves out the duplicate check, which means
    // nothing without a customer.
    if (Nueva && cliente == 0) {
        c.Errores << QStringLiteral("¡Debe asignar el Código del Cliente!");
        return c;
    }
    const QString suPedido = Cabecera.value(QStringLiteral("SuPedido")).toString();
    if (suPedido.trimmed().isEmpty())
        return c;
    // The order's own number is left out, or saving an existing order again would warn about
    // itself. A failed count gives no warning, since Avisos does not stop the save anyway.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE CodigoCliente = ? AND SuPedido = ? AND "
                       "NumeroRegistro <> ?"),
        {cliente, suPedido, Cabecera.value(QStringLiteral("NumeroRegistro")).toLongLong()});
    if (r.ok && r.rows.value(0).value(0).toInt() != 0)
        c.Avisos << QStringLiteral("Ya existen pedidos de este cliente con el mismo nº de Su Pedido!");
    return c;
}

bool TCabeceraPedido::DatosCliente(int CodigoCliente, int FormaPagoSerie,
                                   const QString& ModalidadIVASerie, QVariantMap& Datos)
{
    Datos = m_pedidos.DatosPedidoPorDefecto(CodigoCliente);
    if (Datos.isEmpty())
        return false;
    // What the order data module's defaults leave to the window: today stays the order's own
    // date, and the customer's fields an order takes beyond the module's.
    Datos.remove(QStringLiteral("Fecha"));
    const QVariantList cliente = FilaPedido(
        Conexion(),
        QStringLiteral("SELECT CodigoReexpedidor, CodigoResponsableCuenta, Reexpedidor, TipoPortes, "
                       "ImportePortesPorDefecto FROM CLIENTE WHERE Codigo = ?"),
        {CodigoCliente});
    Datos.insert(QStringLiteral("CodigoReexpedidor"), cliente.value(0));
    Datos.insert(QStringLiteral("CodigoResponsableCuenta"), cliente.value(1));
    Datos.insert(QStringLiteral("Reexpedidor"), cliente.value(2));
    // Runs after the module's defaults so that the series' terms replace the customer's; 0 leaves
    // the customer's in place.
    if (FormaPagoSerie != 0)
        Datos.insert(QStringLiteral("CodigoFPago"), FormaPagoSerie);
    if (cliente.value(3).toString().trimmed() == QLatin1String("En Factura"))
        Datos.insert(QStringLiteral("ImportePortes"), cliente.value(4));
    // Without a VAT mode from the series, the carriage tax percentages stay as the defaults gave
    // them.
    if (!ModalidadIVASerie.isEmpty()) {
        TMDAlmacen almacen(nullptr, m_db);
        Datos.insert(QStringLiteral("PorcentajeIVAPortes"), almacen.PorcentajeIVAPortes(CodigoCliente, ModalidadIVASerie));
        Datos.insert(QStringLiteral("PorcentajeRgoPortes"), almacen.PorcentajeRgoPortes(CodigoCliente, ModalidadIVASerie));
    }
    // MIN gives one row even without addresses, holding null, which leads to the emptied code
    // below. Code "1" replaces the name and address fields with those of that address. If the
    // lowest code is "2", neither branch runs and Datos keeps what the defaults put there.
    const TSqlResult primera = Conexion().Execute(
        QStringLiteral("SELECT MIN(CodigoDireccion) FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = 'Envio'"),
        {CodigoCliente});
    const QVariant codigo = primera.ok ? primera.rows.value(0).value(0) : QVariant();
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        Datos.insert(QStringLiteral("CodigoDireccionEnvio"), QVariant());
    else if (codigo.toString().trimmed() == QLatin1String("1"))
        Datos.insert(DatosDireccionEnvio(CodigoCliente, codigo.toString().trimmed()));
    return true;
}

QVariantMap TCabeceraPedido::DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion)
{
    // The same names build the SELECT and serve as keys of the result, so a field added to the
    // array must exist in DIRCCION and in the order's header.
    QStringList campos;
    for (const char* campo : kCamposDireccionPedido)
        campos << QLatin1String(campo);
    const QVariantList fila = FilaPedido(
        Conexion(),
        QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = 'Envio' AND CodigoDireccion = ?"),
        {CodigoCliente, CodigoDireccion});
    if (fila.isEmpty())
        return {};
    QVariantMap datos{{QStringLiteral("CodigoDireccionEnvio"), CodigoDireccion}};
    // Position i of the row belongs to name i because the columns were selected in this order.
    for (int i = 0; i < campos.size(); ++i)
        datos.insert(campos[i], fila.value(i));
    return datos;
}

QList<QPair<QString, QString>> TCabeceraPedido::DireccionesEnvio(int CodigoCliente)
{
    QList<QPair<QString, QString>> direcciones;
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT CodigoDireccion, Direccion FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = 'Envio' "
                       "ORDER BY CodigoDireccion"),
        {CodigoCliente});
    // The code is trimmed, as in DatosCliente, while the address text is handed over as stored.
    for (const auto& f : r.rows)
        direcciones.append({f.value(0).toString().trimmed(), f.value(1).toString()});
    return direcciones;
}
