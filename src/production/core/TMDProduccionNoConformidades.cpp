// The non-conformity reports an inspection's findings raise: one per kind of finding (defective,
// retained, recoverable pieces), linked to the inspection, its article and the customer or
// supplier concerned.
#include "production/core/InformesInspeccion.h"
#include "production/core/TMDProduccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"

namespace
{
// A number another workstation takes meanwhile is tried again, a few times.
constexpr int kIntentosNumeroNoConformidad = 5;

// Reads one row by position. A failed statement and one that finds nothing both give an empty
// list, so callers check isEmpty before indexing and cannot tell the two apart.
QVariantList FilaNoConformidad(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? r.rows.first() : QVariantList();
}
} // namespace

// Returns the article and the account that a non-conformity report is charged to. The link's kind
// decides which tables are read and whether the account is a customer or a supplier. A row that is
// not found leaves an empty article or account 0 instead of stopping the caller.
std::pair<QString, int> TMDProduccion::ArticuloYCuentaInspeccion(const TEnlaceInspeccion& Enlace)
{
    TSqlConnection& c = Conexion();
    // Takes the link as a parameter because it serves twice: for the inspected operation itself,
    // and for an operation named in a receipt line's article.
    const auto componente = [&c](const TEnlaceInspeccion& Op) {
        const QVariantList f = FilaNoConformidad(
            c, QStringLiteral("SELECT CodigoComponente FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
            {Op.Documento.toLongLong(), Op.Linea.toLongLong()});
        return f.isEmpty() ? QString() : f[0].toString();
    };
    switch (Enlace.Tipo) {
    case TEnlaceInspeccion::TTipo::OF: {
        // Customer and component come from separate reads, so one can be missing while the other
        // is still returned.
        const QVariantList o = FilaNoConformidad(c, QStringLiteral("SELECT CodigoCliente FROM ORDEN WHERE Numero = ?"),
                                                 {Enlace.Documento.toLongLong()});
        return {componente(Enlace), o.isEmpty() ? 0 : o[0].toInt()};
    }
    case TEnlaceInspeccion::TTipo::OT:
    case TEnlaceInspeccion::TTipo::UI:
    case TEnlaceInspeccion::TTipo::UE:
    case TEnlaceInspeccion::TTipo::UC: {
        // The work order's article and customer; a unit's own article and supplier where it has them.
        const QVariantList o = FilaNoConformidad(
            c, QStringLiteral("SELECT CodigoArticulo, CodigoCliente FROM ORDENF WHERE NumeroOrden = ?"),
            {Enlace.Documento.toLongLong()});
        // The work order's values are the starting point and stand for OT and UI. For UE and UC
        // they also remain when the unit has no row.
        std::pair<QString, int> r{o.isEmpty() ? QString() : o[0].toString(), o.isEmpty() ? 0 : o[1].toInt()};
        if (Enlace.Tipo == TEnlaceInspeccion::TTipo::UE || Enlace.Tipo == TEnlaceInspeccion::TTipo::UC) {
            // Only UC selects an article column, so u[1] exists only then; the test of conArticulo
            // must stay ahead of the access to u[1] below.
            const bool conArticulo = Enlace.Tipo == TEnlaceInspeccion::TTipo::UC;
            const QVariantList u = FilaNoConformidad(
                c,
                QStringLiteral("SELECT CodigoProveedor") +
                    (conArticulo ? QStringLiteral(", CodigoArticulo") : QString()) + QStringLiteral(" FROM ") +
                    Enlace.TablaUnidad() + QStringLiteral(" WHERE NumeroOrden = ? AND Unidad = ?"),
                {Enlace.Documento.toLongLong(), Enlace.Linea.toLongLong()});
            if (!u.isEmpty()) {
                // The supplier replaces the customer as soon as the unit's row exists, with NULL
                // becoming 0, whereas a blank unit article keeps the work order's.
                r.second = u[0].toInt();
                if (conArticulo && !u[1].toString().trimmed().isEmpty())
                    r.first = u[1].toString();
            }
        }
        return r;
    }
    case TEnlaceInspeccion::TTipo::PP: {
        // The LEFT JOIN keeps the line's article even if the order header is not found; the
        // supplier is then NULL and becomes 0.
        const QVariantList l = FilaNoConformidad(
            c,
            QStringLiteral("SELECT L.CodigoArticulo, P.CodigoProveedor FROM LPEDIDOC L LEFT JOIN PEDIDOC P ON "
                           "P.NumeroPedido = L.NumeroPedido WHERE L.NumeroPedido = ? AND L.Linea = ?"),
            {Enlace.Documento.toLongLong(), Enlace.Linea.toLongLong()});
        return {l.isEmpty() ? QString() : l[0].toString(), l.isEmpty() ? 0 : l[1].toInt()};
    }
    case TEnlaceInspeccion::TTipo::Recepcion:
        // Receipts are the one kind that leaves the switch; their lookup follows it.
        break;
    }
    const QString linea = Enlace.Linea.isEmpty() ? QStringLiteral("1") : Enlace.Linea;
    const QVariantList e = FilaNoConformidad(
        c, QStringLiteral("SELECT CodigoProveedor FROM ENTRADA WHERE NumeroRegistro = ?"), {Enlace.Documento.toLongLong()});
    const QVariantList l = FilaNoConformidad(
        c, QStringLiteral("SELECT CodigoArticulo FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = ?"),
        {Enlace.Documento.toLongLong(), linea.toLongLong()});
    QString articulo = l.isEmpty() ? QString() : l[0].toString();
    // The article column of a receipt line can itself hold a link to an order operation. In that
    // case the operation's component becomes the article, or an empty text if the operation is not
    // found.
    const TEnlaceInspeccion destino = TEnlaceInspeccion::Leer(articulo);
    if (destino.Tipo == TEnlaceInspeccion::TTipo::OF)
        articulo = componente(destino);
    return {articulo, e.isEmpty() ? 0 : e[0].toInt()};
}

// Returns false for a document that is not an inspection link, a number that does not parse, an
// inspection not found or a failed insert. When all three quantities are zero nothing is inserted
// and the result is still that of Confirmar.
bool TMDProduccion::GenerarInformeNoConformidad(const QString& NumeroDocumento)
{
    if (!EsDestinoII(NumeroDocumento))
        return false;
    bool numero = false;
    // The flag keeps a non-numeric link from being looked up as inspection 0; it ends in the same
    // empty-row exit as an unknown inspection.
    const int inspeccion = DatoDestino(QStringLiteral("II"), NumeroDocumento).trimmed().toInt(&numero);
    TSqlConnection& c = Conexion();
    const QVariantList informe = numero ? FilaNoConformidad(c,
                                                            QStringLiteral("SELECT NumeroDocumento, CantidadDefectuosas, "
                                                                           "CantidadRetenida, CantidadRecuperable FROM "
                                                                           "INSPECC WHERE NumeroInforme = ?"),
                                                            {inspeccion})
                                        : QVariantList();
    if (informe.isEmpty())
        return false;
    // Column 0 is the document that was inspected, which gives article, account and origin. The
    // reports themselves store NumeroDocumento, the link to the inspection.
    const TEnlaceInspeccion enlace = TEnlaceInspeccion::Leer(informe[0].toString());
    const auto [articulo, cuenta] = ArticuloYCuentaInspeccion(enlace);
    const QString origen =
        enlace.Tipo == TEnlaceInspeccion::TTipo::OF ? QStringLiteral("Op.Interna") : QStringLiteral("Proveedor");
    const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
    // The findings of one inspection are recorded together or not at all.
    TTransaccion t(m_db);
    // columna is the position in the INSPECC SELECT above, so the two must change together.
    // Quantities 0, 3 and 2 give two reports: Retenida with 3 and Recuperable with 2.
    const struct {
        const char* tipo;
        int columna;
    } hallazgos[] = {{"Inutilidad", 1}, {"Retenida", 2}, {"Recuperable", 3}};
    for (const auto& h : hallazgos) {
        const double cantidad = informe[h.columna].toDouble();
        if (cantidad == 0)
            continue;
        const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
            [&c](int) {
                // The maximum is read again for each report, on the connection that inserts, so it
                // counts the reports already written here: after 41 the first gets 42 and the next
                // 43. An empty table still returns one row with NULL, which makes the first number
                // 1; 0 comes only from a failed read.
                const QVariantList f = FilaNoConformidad(c, QStringLiteral("SELECT MAX(NumeroInforme) FROM NOCONFM"), {});
                return f.isEmpty() ? qint64(0) : f[0].toLongLong() + 1;
            },
            [&](qint64 Numero) {
                return c.Execute(QStringLiteral("INSERT INTO NOCONFM (NumeroInforme, Fecha, Cantidad, Origen, "
                                                "NumeroDocumento, TipoNC, Situacion, CodigoArticulo, CodigoCuenta) "
                                                "VALUES (?, ?, ?, ?, ?, ?, 'No Resuelto', ?, ?)"),
                                 {Numero, hoy, cantidad, origen, NumeroDocumento, QString::fromLatin1(h.tipo), articulo,
                                  cuenta});
            },
            kIntentosNumeroNoConformidad);
        if (!r.Ok()) {
            MensajeAviso(QStringLiteral("¡No ha sido posible grabar el Informe de No Conformidad!"));
            return t.Fallar();
        }
    }
    return t.Confirmar();
}
