/*
 * Keeps one customer's open quotes and quote lines in memory and works out which lines go into an
 * order, with what quantity and state. Cargar has to run first; the marking methods and
 * CambiarCantidad then change the loaded lines in place, and Seleccionadas and EsOfertaParcial
 * read the outcome. No statement here writes to the database, so the choices live only in m_lineas
 * until the next Cargar or Vaciar. Lines are addressed by their index in m_lineas, so an index
 * kept from before a reload may point to another line.
 */
#include "sales/orders/SeleccionOfertas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>

namespace
{
const QString kOfertada = QStringLiteral("Ofertada");
const QString kAceptada = QStringLiteral("Aceptada");
// What the quantity taken may fall short of the quantity still to accept and still accept it.
const TImporte kToleranciaAceptacion = TImporte::DeMillonesimas(10);
} // namespace

// Both arguments are kept by address and not owned, so they must outlive this object.
TSeleccionOfertas::TSeleccionOfertas(TXOQDatabase* Database, TMDAlmacen& Almacen)
    : m_db(Database)
    , m_almacen(Almacen)
{
}

const QStringList& TSeleccionOfertas::Estados()
{
    static const QStringList e{QStringLiteral("Solicitada"), kOfertada, kAceptada, QStringLiteral("Denegada")};
    return e;
}

TSqlConnection& TSeleccionOfertas::Conexion() { return m_db->Conexion(); }

void TSeleccionOfertas::Vaciar()
{
    m_ofertas.clear();
    m_lineas.clear();
    m_marcadas.clear();
}

bool TSeleccionOfertas::Cargar(int CodigoCliente)
{
    Vaciar();
    const TSqlResult cabeceras = Conexion().Execute(
        QStringLiteral("SELECT NumeroOferta, FechaOferta, SuReferencia, EstadoGlobal, CodigoCliente FROM OFERTA"
                       " WHERE EstadoGlobal = 'Ofertada' AND CodigoCliente = ? ORDER BY NumeroOferta, FechaOferta"),
        {CodigoCliente});
    // The quantity in orders is the sum of the order lines that came from the quote line, as
    // the stock module's CantidadAceptadaOferta answers it for one line: here grouped once for
    // the customer's quotes and joined, never a sub-select per line.
    const TSqlResult lineas = Conexion().Execute(
        QStringLiteral("SELECT L.NumeroOferta, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, L.FechaEntrega,"
                       " L.Estado, P.Aceptada"
                       " FROM LOFERTA L JOIN OFERTA O ON O.NumeroOferta = L.NumeroOferta"
                       " LEFT JOIN (SELECT LP.NumeroOferta, LP.LineaOferta, SUM(LP.Cantidad) AS Aceptada"
                       " FROM LPEDIDO LP JOIN OFERTA OP ON OP.NumeroOferta = LP.NumeroOferta"
                       " WHERE OP.EstadoGlobal = 'Ofertada' AND OP.CodigoCliente = ?"
                       " GROUP BY LP.NumeroOferta, LP.LineaOferta) P"
                       " ON P.NumeroOferta = L.NumeroOferta AND P.LineaOferta = L.Linea"
                       " WHERE O.EstadoGlobal = 'Ofertada' AND O.CodigoCliente = ? AND L.Estado = 'Ofertada'"
                       " ORDER BY L.NumeroOferta, L.Linea"),
        {CodigoCliente, CodigoCliente});
    // Rows are copied only once both statements have succeeded, so quotes are never held without
    // their lines.
    if (!cabeceras.ok || !lineas.ok)
        return false;
    for (const auto& f : cabeceras.rows)
        m_ofertas.append({f[0].toInt(), f[1].toDateTime(), TextoValor(f[2]), TextoValor(f[3]), f[4].toInt()});
    for (const auto& f : lineas.rows)
        m_lineas.append({f[0].toInt(), f[1].toInt(), false, TextoValor(f[2]), TextoValor(f[3]), f[4].toDouble(),
                         f[5].toDateTime(), TextoValor(f[6]), f[7].toDouble()});
    return true;
}

QVector<int> TSeleccionOfertas::LineasDe(int NumeroOferta) const
{
    QVector<int> indices;
    for (int i = 0; i < m_lineas.size(); ++i)
        if (m_lineas[i].NumeroOferta == NumeroOferta)
            indices << i;
    return indices;
}

void TSeleccionOfertas::AplicarReglaAceptacion(TLineaSeleccionOferta& Linea)
{
    Linea.Estado = kOfertada;
    // Asked of the stock module on each call, not derived from CantidadAceptada. With 10 still to
    // accept, taking 10 or 12 gives "Aceptada", while taking 9 leaves the "Ofertada" set above.
    const TImporte pendiente =
        TImporte::DeDouble(m_almacen.CantidadPteAceptarOferta(Linea.NumeroOferta, Linea.Linea));
    if (pendiente <= TImporte::DeDouble(Linea.Cantidad) + kToleranciaAceptacion)
        Linea.Estado = kAceptada;
}

void TSeleccionOfertas::MarcarOferta(int NumeroOferta)
{
    // The toggle looks only at m_marcadas, which MarcarLinea does not touch: after every line was
    // chosen one by one, the first call here still marks the quote.
    const bool marcar = !m_marcadas.contains(NumeroOferta);
    if (marcar)
        m_marcadas.insert(NumeroOferta);
    else
        m_marcadas.remove(NumeroOferta);
    for (int i : LineasDe(NumeroOferta)) {
        TLineaSeleccionOferta& l = m_lineas[i];
        // Lines already chosen are skipped, so their current state is not recomputed.
        if (marcar && !l.Seleccionado) {
            l.Seleccionado = true;
            AplicarReglaAceptacion(l);
        } else if (!marcar && l.Seleccionado) {
            // Unmarking a whole quote leaves its lines "Aceptada", unlike clearing one line.
            l.Seleccionado = false;
            l.Estado = kAceptada;
        }
    }
}

// Indice must be a valid position in Lineas(); it is not checked here.
void TSeleccionOfertas::MarcarLinea(int Indice)
{
    TLineaSeleccionOferta& l = m_lineas[Indice];
    l.Seleccionado = !l.Seleccionado;
    if (l.Seleccionado)
        AplicarReglaAceptacion(l);
    else
        l.Estado = kOfertada;
}

void TSeleccionOfertas::CambiarCantidad(int Indice, double Cantidad)
{
    // The quantity is stored first because the rule reads it from the line.
    m_lineas[Indice].Cantidad = Cantidad;
    AplicarReglaAceptacion(m_lineas[Indice]);
}

QVector<TLineaSeleccionOferta> TSeleccionOfertas::Seleccionadas() const
{
    QVector<TLineaSeleccionOferta> s;
    for (const TLineaSeleccionOferta& l : m_lineas)
        if (l.Seleccionado)
            s << l;
    // The pair compares the quote first and the line second: 7/2 comes before 7/10, and both
    // before 8/1.
    std::sort(s.begin(), s.end(), [](const TLineaSeleccionOferta& a, const TLineaSeleccionOferta& b) {
        return std::pair(a.NumeroOferta, a.Linea) < std::pair(b.NumeroOferta, b.Linea);
    });
    return s;
}

bool TSeleccionOfertas::EsOfertaParcial()
{
    const QVector<TLineaSeleccionOferta> elegidas = Seleccionadas();
    if (elegidas.isEmpty())
        return false;
    const int oferta = elegidas.first().NumeroOferta;
    TImporte suma;
    for (const TLineaSeleccionOferta& l : elegidas) {
        if (l.NumeroOferta != oferta)
            return true;
        suma += TImporte::DeDouble(l.Cantidad);
    }
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COUNT(*), SUM(Cantidad) FROM LOFERTA WHERE NumeroOferta = ?"), {oferta});
    // A failed read answers true, so the choice is not taken for a whole quote without proof.
    if (!r.ok || r.rows.isEmpty())
        return true;
    // The count covers lines in every state, while Cargar loads only the "Ofertada" ones, so a
    // quote with one "Denegada" line is always partial.
    if (r.rows[0][0].toInt() != elegidas.size())
        return true;
    // Only the totals are compared: taking 6 and 2 from lines quoted at 5 and 3 gives 8 on both
    // sides and answers false.
    return TImporte::DeVariant(r.rows[0][1]) != suma;
}
