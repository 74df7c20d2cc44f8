/*
 * Fills a quote's header from its customer and deletes quotes with SQL run through TDatos, which
 * holds the database and the order-header rules the quote borrows. The two public deletions differ
 * only in the transaction state they demand, one none open and the other one already open, and
 * then share BorrarOferta. Its statements go through Ejecutar, which throws on failure, while
 * EliminarDocumentoWord runs its single statement directly and answers from the result.
 */
#include "sales/quotes/CabeceraOferta.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/CabeceraPedido.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/TMDPedidos.h"

#include <stdexcept>

namespace
{
// The tables whose rows belong to a quote's lines under the keys "<quote>/<line>".
const char* const kTablasLineasOferta[] = {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGNAUX"};
} // namespace

struct TCabeceraOferta::TDatos
{
    TDatos(TXOQDatabase* Database, TMDFacturacion& Facturacion)
        : db(Database), pedidos(Database, Facturacion), cabecera(Database, pedidos)
    {
    }
    TXOQDatabase* db;
    // Must stay declared before cabecera: members are built in declaration order and cabecera's
    // constructor receives this one.
    TMDPedidos pedidos;
    TCabeceraPedido cabecera;
    // Turns a failed result into an exception, so a failed statement keeps the ones after it from
    // running.
    void Ejecutar(const QString& Sql, const QVariantList& Valores)
    {
        const TSqlResult r = db->Conexion().Execute(Sql, Valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
    }
};

TCabeceraOferta::TCabeceraOferta(TXOQDatabase* Database, TMDFacturacion& Facturacion)
    : d(std::make_unique<TDatos>(Database, Facturacion))
{
}

// Defaulted here, where TDatos is complete, because unique_ptr needs the full type to destroy it.
TCabeceraOferta::~TCabeceraOferta() = default;

bool TCabeceraOferta::DatosCliente(int CodigoCliente, int FormaPagoSerie, const QString& ModalidadIVASerie,
                                   QVariantMap& Datos)
{
    if (!d->cabecera.DatosCliente(CodigoCliente, FormaPagoSerie, ModalidadIVASerie, Datos))
        return false;
    Datos.remove(QStringLiteral("CIF"));
    Datos.insert(QStringLiteral("PersonaContacto"),
                 ValorDocumentoVenta(d->db->Conexion(), QStringLiteral("SELECT PersonaContacto FROM CLIENTE WHERE Codigo = ?"),
                                     {CodigoCliente}));
    return true;
}

namespace
{
QString ErrorEliminacionOferta(int NumeroOferta)
{
    return QStringLiteral("¡Se ha producido un error eliminando la oferta Nº: %1! Motivo: ").arg(NumeroOferta);
}
} // namespace

bool TCabeceraOferta::EliminarOferta(int NumeroOferta, QString& Error)
{
    if (d->db->InTransaction()) {
        Error = ErrorEliminacionOferta(NumeroOferta) + QStringLiteral("hay otra transacción en curso.");
        return false;
    }
    return BorrarOferta(NumeroOferta, Error);
}

bool TCabeceraOferta::EliminarOfertaEnCurso(int NumeroOferta, QString& Error)
{
    if (!d->db->InTransaction()) {
        Error = ErrorEliminacionOferta(NumeroOferta) + QStringLiteral("no hay una transacción en curso.");
        return false;
    }
    // Joined, the deletion's own guard marks the caller's transaction failed when a step fails.
    return BorrarOferta(NumeroOferta, Error);
}

// The quote's rows in a transaction of their own, or as part of the one open.
bool TCabeceraOferta::BorrarOferta(int NumeroOferta, QString& Error)
{
    QString motivo;
    const bool ok = EnTransaccionDocumentoVenta(d->db, motivo, [&] {
        // The slash keeps the pattern to this quote: 12 gives "12/%", which matches "12/1" but
        // neither "120/1" nor a bare "12".
        const QString lineas = QString::number(NumeroOferta) + QStringLiteral("/%");
        for (const char* tabla : kTablasLineasOferta)
            d->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE NumeroDocumento LIKE ?").arg(QLatin1String(tabla)), {lineas});
        if (PuntoControl)
            PuntoControl(1);
        // The pattern above needs a slash, so MARGNAUX rows keyed by the bare quote number take
        // their own statement. The key is bound as text here, but as an integer for LOFERTA and
        // OFERTA.
        d->Ejecutar(QStringLiteral("DELETE FROM MARGNAUX WHERE NumeroDocumento = ?"), {QString::number(NumeroOferta)});
        d->Ejecutar(QStringLiteral("DELETE FROM LOFERTA WHERE NumeroOferta = ?"), {NumeroOferta});
        if (PuntoControl)
            PuntoControl(2);
        d->Ejecutar(QStringLiteral("DELETE FROM OFERTA WHERE NumeroOferta = ?"), {NumeroOferta});
        return true;
    });
    // Error is written only on failure; after a success it keeps whatever the caller had in it.
    if (!ok)
        Error = ErrorEliminacionOferta(NumeroOferta) + motivo;
    return ok;
}

bool TCabeceraOferta::EliminarDocumentoWord(int NumeroOferta, QString& Error)
{
    const TSqlResult r = d->db->Conexion().Execute(
        QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = ? AND ClaveTabla = ? AND IdObjeto = ?"),
        {QStringLiteral("OFERTA"), QString::number(NumeroOferta), QStringLiteral("DocumentoWord")});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}
