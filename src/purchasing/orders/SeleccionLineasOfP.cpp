/*
 * Serves both kinds of pick with one body of code: m_tipo chooses a constant holding the table and
 * column names, and the SQL is built from it. Cargar empties the lists, reads documents and lines
 * under the same condition, and leaves the lines unmarked in their open state. The marking methods
 * then change those lines in memory only, addressed by index into m_lineas, and Elegidas returns
 * sorted copies of the marked ones. An index holds until the next Cargar or Vaciar, which replace
 * the list.
 */
#include "purchasing/orders/SeleccionLineasOfP.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <algorithm>

namespace
{
// The tables of one kind of pick: the documents, their lines, and the lines made from them
// with the two columns that point back.
struct TTablasSeleccion
{
    // The constants below fill these by position and all have the same type, so two swapped names
    // still compile and only show in the SQL.
    const char *Cabecera, *Lineas, *Numero, *Derivadas, *NumeroOrigen, *LineaOrigen, *Abierto;
};

const TTablasSeleccion kSolicitudes{"SOLICTD",         "LSOLICTD",       "NumeroSolicitud", "LOFERTAP",
                                    "NumeroSolicitud", "LineaSolicitud", "Pendiente"};
// LOFERTAP plays two parts: it holds the lines derived from requests above and the source lines
// here.
const TTablasSeleccion kOfertas{"OFERTAP", "LOFERTAP", "NumeroOferta", "LPEDIDOC", "NumeroOferta", "LineaOferta",
                                "Ofertada"};

const TTablasSeleccion& Tablas(TTipoSeleccionOfP Tipo)
{
    return Tipo == TTipoSeleccionOfP::Solicitudes ? kSolicitudes : kOfertas;
}

// The condition on the documents (alias D) for a supplier and a reference, with its values:
// a reference lists the documents with it (of the supplier when one is given); a supplier alone
// lists its open documents.
QString CondicionDocumentos(const TTablasSeleccion& t, int Proveedor, const QString& Referencia, QVariantList& Valores)
{
    QStringList partes;
    // Each condition is added together with its value, because the "?" are bound by position.
    // Supplier 12 without a reference gives "D.EstadoGlobal = ? AND D.CodigoProveedor = ?" with
    // the open state and 12, in that order.
    if (!Referencia.isEmpty()) {
        partes << QStringLiteral("D.NuestraReferencia = ?");
        Valores << Referencia;
    } else if (Proveedor != 0) {
        partes << QStringLiteral("D.EstadoGlobal = ?");
        Valores << QLatin1String(t.Abierto);
    }
    if (Proveedor != 0) {
        partes << QStringLiteral("D.CodigoProveedor = ?");
        Valores << Proveedor;
    }
    // With neither filter the WHERE still needs an expression, and this one lets every document
    // through.
    return partes.isEmpty() ? QStringLiteral("1 = 1") : partes.join(QLatin1String(" AND "));
}
} // namespace

TSeleccionLineasOfP::TSeleccionLineasOfP(TSqlConnection& Conexion, TTipoSeleccionOfP Tipo)
    : m_conexion(Conexion), m_tipo(Tipo)
{
}

QString TSeleccionLineasOfP::EstadoAbierto() const
{
    return QLatin1String(Tablas(m_tipo).Abierto);
}

QStringList TSeleccionLineasOfP::EstadosValidos() const
{
    return m_tipo == TTipoSeleccionOfP::Solicitudes ? QStringList{QStringLiteral("Pendiente"), QStringLiteral("Terminada")}
                                                    : QStringList{QStringLiteral("Ofertada"), QStringLiteral("Aceptada")};
}

QString TSeleccionLineasOfP::EstadoPropuesto(double Pendiente, double Cantidad) const
{
    // Requests compare exactly, quotes with a tolerance: with 10 pending and 9.999995 taken, a
    // request stays "Pendiente" while a quote becomes "Aceptada".
    if (m_tipo == TTipoSeleccionOfP::Solicitudes)
        return Cantidad >= Pendiente ? QStringLiteral("Terminada") : QStringLiteral("Pendiente");
    return Pendiente <= Cantidad + 0.00001 ? QStringLiteral("Aceptada") : QStringLiteral("Ofertada");
}

void TSeleccionLineasOfP::Vaciar()
{
    m_documentos.clear();
    m_lineas.clear();
    m_marcados.clear();
}

bool TSeleccionLineasOfP::Cargar(int CodigoProveedor, const QString& NuestraReferencia)
{
    Vaciar();
    const TTablasSeleccion& t = Tablas(m_tipo);
    QVariantList valores;
    const QString condicion = CondicionDocumentos(t, CodigoProveedor, NuestraReferencia, valores);
    const TSqlResult d = m_conexion.Execute(
        QStringLiteral("SELECT D.%1, D.Fecha, D.NuestraReferencia, D.EstadoGlobal FROM %2 D WHERE %3 ORDER BY D.%1")
            .arg(QLatin1String(t.Numero), QLatin1String(t.Cabecera), condicion),
        valores);
    // What the derived lines took comes summed in the same statement as the lines, each line
    // joined to its derived lines through their index.
    QVariantList valoresLineas = valores;
    // Appended after the values of the condition because both state tests follow %7 in the
    // statement: first the document's state, then the line's.
    valoresLineas << QLatin1String(t.Abierto) << QLatin1String(t.Abierto);
    // The LEFT JOIN keeps lines from which nothing was derived yet, and COALESCE turns their
    // missing sum into 0.
    const TSqlResult l = m_conexion.Execute(
        QStringLiteral("SELECT L.%1, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, L.FechaEntrega, "
                       "COALESCE(SUM(T.Cantidad), 0) FROM %2 D JOIN %3 L ON L.%1 = D.%1 LEFT JOIN %4 T ON T.%5 = "
                       "L.%1 AND T.%6 = L.Linea WHERE %7 AND D.EstadoGlobal = ? AND L.Estado = ? GROUP BY L.%1, "
                       "L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, L.FechaEntrega ORDER BY L.%1, L.Linea")
            .arg(QLatin1String(t.Numero), QLatin1String(t.Cabecera), QLatin1String(t.Lineas),
                 QLatin1String(t.Derivadas), QLatin1String(t.NumeroOrigen), QLatin1String(t.LineaOrigen), condicion),
        valoresLineas);
    // Both results are checked before either list is filled, so a failure of one leaves everything
    // empty after Vaciar.
    if (!d.ok || !l.ok)
        return false;
    for (const auto& f : d.rows)
        m_documentos << TDocumentoSeleccionOfP{f[0].toInt(), SqlDateTimeArgument(f[1]), TextoValorRecortado(f[2]),
                                               TextoValorRecortado(f[3])};
    m_lineas.reserve(l.rows.size());
    for (const auto& f : l.rows) {
        TLineaSeleccionOfP s;
        s.Numero = f[0].toInt();
        s.Linea = f[1].toInt();
        s.CodigoArticulo = TextoValorRecortado(f[2]);
        s.Descripcion = TextoValorRecortado(f[3]);
        s.CantidadRecibida = NumeroValor(f[6]);
        // Taking more than was asked counts as nothing pending: 10 asked and 12 taken give 0, not
        // -2. Such a line is still listed while its state is open.
        s.CantidadPendiente = std::max(0.0, NumeroValor(f[4]) - s.CantidadRecibida);
        s.Cantidad = s.CantidadPendiente;
        s.FechaEntrega = SqlDateTimeArgument(f[5]);
        s.Estado = EstadoAbierto();
        m_lineas << s;
    }
    return true;
}

QList<int> TSeleccionLineasOfP::LineasDe(int Numero) const
{
    QList<int> indices;
    for (int i = 0; i < m_lineas.size(); ++i)
        if (m_lineas[i].Numero == Numero)
            indices << i;
    return indices;
}

// Unmarking puts the open state back and so drops a state set by CambiarEstado, but it keeps the
// changed quantity.
void TSeleccionLineasOfP::Marcar(TLineaSeleccionOfP& Linea, bool Seleccionada) const
{
    Linea.Seleccionada = Seleccionada;
    Linea.Estado = Seleccionada ? EstadoPropuesto(Linea.CantidadPendiente, Linea.Cantidad) : EstadoAbierto();
}

void TSeleccionLineasOfP::MarcarDocumento(int Numero)
{
    const bool marcar = !m_marcados.contains(Numero);
    if (marcar)
        m_marcados << Numero;
    else
        m_marcados.removeAll(Numero);
    // Lines already in the wanted position are skipped, so a line marked earlier keeps the state
    // chosen for it instead of getting a new proposal.
    for (int i : LineasDe(Numero))
        if (m_lineas[i].Seleccionada != marcar)
            Marcar(m_lineas[i], marcar);
}

void TSeleccionLineasOfP::MarcarLinea(int Indice)
{
    if (Indice >= 0 && Indice < m_lineas.size())
        Marcar(m_lineas[Indice], !m_lineas[Indice].Seleccionada);
}

void TSeleccionLineasOfP::CambiarCantidad(int Indice, double Cantidad)
{
    if (Indice < 0 || Indice >= m_lineas.size())
        return;
    TLineaSeleccionOfP& l = m_lineas[Indice];
    l.Cantidad = Cantidad;
    // Replaces a state set earlier through CambiarEstado: with 10 pending, a quantity of 4
    // proposes the open state and 10 the closing one.
    l.Estado = EstadoPropuesto(l.CantidadPendiente, Cantidad);
}

bool TSeleccionLineasOfP::CambiarEstado(int Indice, const QString& Estado)
{
    // The comparison is exact, including case, and depends on the kind of pick: "Aceptada" is
    // refused for requests.
    if (Indice < 0 || Indice >= m_lineas.size() || !EstadosValidos().contains(Estado))
        return false;
    m_lineas[Indice].Estado = Estado;
    return true;
}

QList<TLineaSeleccionOfP> TSeleccionLineasOfP::Elegidas() const
{
    QList<TLineaSeleccionOfP> elegidas;
    for (const TLineaSeleccionOfP& l : m_lineas)
        if (l.Seleccionada)
            elegidas << l;
    std::sort(elegidas.begin(), elegidas.end(), [](const auto& a, const auto& b) {
        return a.Numero != b.Numero ? a.Numero < b.Numero : a.Linea < b.Linea;
    });
    return elegidas;
}

bool TSeleccionLineasOfP::ExisteProveedor(int CodigoProveedor, QString* Nombre)
{
    const TSqlResult r =
        m_conexion.Execute(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), {CodigoProveedor});
    // A failed read answers the same as a missing supplier, and Nombre is left untouched in both
    // cases.
    if (!r.ok || r.rows.isEmpty())
        return false;
    if (Nombre)
        *Nombre = TextoValorRecortado(r.rows[0][0]);
    return true;
}
