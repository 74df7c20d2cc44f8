/*
 * Turns quote lines into a proposal of supplier prices by quantity, and writes its ranges when it
 * is for an article. Proponer reads the supplier and the lines, picks the current line, decides
 * whether it names an article or an operation, checks that the marked lines agree with it and
 * passes them to Rangos. Everything travels in TPropuestaEspecificacionOfP, whose Tipo must be
 * looked at first: with Ninguna, other fields may already be partly filled. Existe and
 * EscribirRangos take that same proposal back and work on the article tables.
 */
#include "purchasing/orders/EspecificacionesOfertaP.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <algorithm>

const double TEspecificacionesOfertaP::kHastaCantidad = 9999999;

QDateTime TEspecificacionesOfertaP::DesdeFecha()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

QDateTime TEspecificacionesOfertaP::HastaFecha()
{
    return QDateTime(QDate(9940, 12, 31), QTime(0, 0));
}

// One function shared by the whole program, returned by reference so that it can be installed. It
// starts empty, so test it before calling it.
std::function<void(const TPropuestaEspecificacionOfP&)>& TEspecificacionesOfertaP::EspecificacionOperacion()
{
    static std::function<void(const TPropuestaEspecificacionOfP&)> generar;
    return generar;
}

// False covers both a failed query and a line that does not exist; the output is then left
// untouched.
bool TEspecificacionesOfertaP::LeerLinea(int NumeroOferta, int Linea, TLineaEspecificacionOfP& d)
{
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT CodigoArticulo, Destino, Cantidad, Precio, Dto1, Dto2, Dto3 FROM LOFERTAP WHERE "
                       "NumeroOferta = ? AND Linea = ?"),
        {NumeroOferta, Linea});
    if (!r.ok || r.rows.isEmpty())
        return false;
    const auto& f = r.rows[0];
    // Filled by position: the order of the SELECT columns and of the struct's fields must change
    // together.
    d = {Linea,           TextoValorRecortado(f[0]), TextoValorRecortado(f[1]), NumeroValor(f[2]),
         NumeroValor(f[3]), NumeroValor(f[4]),       NumeroValor(f[5]),         NumeroValor(f[6])};
    return true;
}

// Finds article, routing and operation number from a destination, either written out in it ("RU:")
// or looked up through a work order and its sequence. On false, p may already hold some of them.
bool TEspecificacionesOfertaP::OperacionDeDestino(const QString& Destino, TPropuestaEspecificacionOfP& p)
{
    if (EsDestinoRU(Destino)) {
        // "RU:" article "/" routing "/" operation.
        const QStringList partes = Destino.mid(Destino.indexOf(QLatin1String("RU:")) + 3).split(QLatin1Char('/'));
        // "RU:A1/R2/30" gives article A1, routing R2 and operation 30; with fewer than three parts
        // there is no operation to name.
        if (partes.size() < 3)
            return false;
        p.CodigoArticulo = partes[0].trimmed();
        p.CodigoRuta = partes[1].trimmed();
        bool ok = false;
        p.NumeroOperacion = partes[2].trimmed().toInt(&ok);
        return ok;
    }
    bool okOrden = false, okSecuencia = false;
    const int orden = DatoDestino(QStringLiteral("OF"), Destino).trimmed().toInt(&okOrden);
    const int secuencia = DatoDestino(QStringLiteral("SEC"), Destino).trimmed().toInt(&okSecuencia);
    if (!okOrden || !okSecuencia)
        return false;
    // The order gives the article and the routing, and the order's sequence gives the operation
    // number; both rows must exist.
    const TSqlResult o =
        m_conexion.Execute(QStringLiteral("SELECT CodigoArticulo, CodigoRuta FROM ORDEN WHERE Numero = ?"), {orden});
    const TSqlResult s = m_conexion.Execute(
        QStringLiteral("SELECT NumeroOperacion FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
        {orden, secuencia});
    if (!o.ok || o.rows.isEmpty() || !s.ok || s.rows.isEmpty())
        return false;
    p.CodigoArticulo = TextoValorRecortado(o.rows[0][0]);
    p.CodigoRuta = TextoValorRecortado(o.rows[0][1]);
    p.NumeroOperacion = s.rows[0][0].toInt();
    return true;
}

QList<TRangoEspecificacionOfP> TEspecificacionesOfertaP::Rangos(QList<TLineaEspecificacionOfP> m, QString& Error)
{
    // By quantity: a range must end above where it starts, whatever order the lines were typed.
    std::stable_sort(m.begin(), m.end(), [](const auto& a, const auto& b) { return a.Cantidad < b.Cantidad; });
    QList<TRangoEspecificacionOfP> rangos;
    for (int i = 0; i < m.size(); ++i) {
        const bool ultima = i + 1 == m.size();
        // Quantities 100, 1 and 50 are sorted to 1, 50 and 100 and give the ranges 1 to 49, 50 to
        // 99 and 100 to 9999999.
        const double hasta = ultima ? kHastaCantidad : m[i + 1].Cantidad - 1;
        // Quantities 10 and 11 still give the range 10 to 10, but 10 and 10.5 would end the first
        // at 9.5, below its start. Equal quantities fail the same way and get their own message.
        if (hasta < m[i].Cantidad) {
            Error = m[i + 1].Cantidad == m[i].Cantidad
                        ? QStringLiteral("¡Ha seleccionado líneas con la misma cantidad!")
                        : QStringLiteral("¡Las cantidades de las líneas seleccionadas deben diferir al menos en una "
                                         "unidad!");
            // The ranges already built are dropped too, so a caller never gets half a list.
            return {};
        }
        // Linea is the position of the range counted from 1 in quantity order, not the line number
        // in the quote.
        rangos << TRangoEspecificacionOfP{i + 1, m[i].Cantidad, hasta, m[i].Precio, m[i].Dto1, m[i].Dto2, m[i].Dto3};
    }
    return rangos;
}

TPropuestaEspecificacionOfP TEspecificacionesOfertaP::Proponer(int NumeroOferta, int LineaActual,
                                                               const QList<int>& Marcadas)
{
    TPropuestaEspecificacionOfP p;
    const TSqlResult o =
        m_conexion.Execute(QStringLiteral("SELECT CodigoProveedor FROM OFERTAP WHERE NumeroOferta = ?"), {NumeroOferta});
    if (!o.ok || o.rows.isEmpty()) {
        p.Error = QStringLiteral("¡No existe la Oferta %1!").arg(NumeroOferta);
        return p;
    }
    p.CodigoProveedor = o.rows[0][0].toInt();
    // Marks 3, 1, 3 become 1, 3. A line marked twice would otherwise meet itself in Rangos and be
    // refused as a repeated quantity.
    QList<int> numeros = Marcadas;
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    QList<TLineaEspecificacionOfP> marcadas;
    for (int n : numeros) {
        TLineaEspecificacionOfP l;
        // A marked line that cannot be read is left out without an error.
        if (LeerLinea(NumeroOferta, n, l))
            marcadas << l;
    }
    // LineaActual counts only when no marked line could be read. If that one cannot be read
    // either, the proposal goes back as Ninguna with no Error.
    TLineaEspecificacionOfP actual;
    if (!marcadas.isEmpty())
        actual = marcadas.last();
    else if (!LeerLinea(NumeroOferta, LineaActual, actual))
        return p;
    if (EsDestinoLibre(actual.CodigoArticulo)) {
        p.Tipo = TPropuestaEspecificacionOfP::Articulo;
        p.CodigoArticulo = actual.CodigoArticulo;
    } else if ((EsDestinoRU(actual.Destino) || EsDestinoOF(actual.Destino)) && OperacionDeDestino(actual.Destino, p)) {
        p.Tipo = TPropuestaEspecificacionOfP::Operacion;
    } else {
        return p;
    }
    // An operation is named by its destination (its article code is empty or the order's).
    const bool articulo = p.Tipo == TPropuestaEspecificacionOfP::Articulo;
    for (const TLineaEspecificacionOfP& l : marcadas)
        if (articulo ? l.CodigoArticulo != actual.CodigoArticulo : l.Destino != actual.Destino) {
            p.Tipo = TPropuestaEspecificacionOfP::Ninguna;
            p.Error = articulo ? QStringLiteral("Ha seleccionado artículos distintos!")
                               : QStringLiteral("Ha seleccionado operaciones distintas!");
            return p;
        }
    // The general price and discounts come from the current line, the last in line order, which
    // need not be the one with the largest quantity.
    p.Precio = actual.Precio;
    p.Dto1 = actual.Dto1;
    p.Dto2 = actual.Dto2;
    p.Dto3 = actual.Dto3;
    // With no marked lines this gives no ranges and no error: the proposal then carries just the
    // general price and discounts.
    p.Rangos = Rangos(marcadas, p.Error);
    if (!p.Error.isEmpty())
        p.Tipo = TPropuestaEspecificacionOfP::Ninguna;
    return p;
}

// A failed query also answers false.
bool TEspecificacionesOfertaP::Existe(const TPropuestaEspecificacionOfP& p)
{
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT COUNT(*) FROM PROVARTI WHERE CodigoProveedor = ? AND CodigoArticulo = ?"),
        {p.CodigoProveedor, p.CodigoArticulo});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
}

// Stops at the first range that fails; the ones inserted before it stay in the caller's
// transaction, which has to be rolled back to remove them.
bool TEspecificacionesOfertaP::EscribirRangos(const TPropuestaEspecificacionOfP& p, QString& Error)
{
    for (const TRangoEspecificacionOfP& r : p.Rangos) {
        const TSqlResult e = m_conexion.Execute(
            QStringLiteral("INSERT INTO PROVARTR (CodigoProveedor, CodigoArticulo, Linea, DesdeFecha, HastaFecha, "
                           "DesdeCantidad, HastaCantidad, PrecioCompra, DtoLinea1, DtoLinea2, DtoLinea3) VALUES (?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.CodigoProveedor, p.CodigoArticulo, r.Linea, DesdeFecha(), HastaFecha(), r.DesdeCantidad, r.HastaCantidad,
             r.Precio, r.Dto1, r.Dto2, r.Dto3});
        if (!e.ok) {
            Error = e.error;
            return false;
        }
    }
    return true;
}
