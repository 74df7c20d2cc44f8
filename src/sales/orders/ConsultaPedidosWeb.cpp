#include "sales/orders/ConsultaPedidosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <QHash>

#include <algorithm>

#include <iterator>

namespace
{
const QString kAccionDecisionCesta = QStringLiteral("CambiarEstadoPedidoWeb");

// The basket columns of a list row, before Gestionado and the computed fields.
const char* const kColumnasListaCestas[] = {
    "NumeroRegistro", "Fecha", "Hora", "CodigoCliente", "Nombre", "CodigoMoneda", "SuPedido", "PesoNeto",
    "CodigoAgente", "Origen", "Estado", "Observaciones", "ServirCompleto", "Poblacion", "Provincia",
    "CodigoResponsableCuenta"};
constexpr int kNumeroCesta = 0;
constexpr int kEstadoCesta = 10;
constexpr int kColumnasListaN = int(std::size(kColumnasListaCestas));
// After them: the currency's abbreviation, then the totals' header columns.
constexpr int kAbreviaturaCesta = kColumnasListaN;
constexpr int kTotalesCesta = kColumnasListaN + 1;

// Each basket's latest decision event: the latest date, the latest time on it, and of the
// events at that moment one decision (the greatest text, so that the answer does not depend
// on the engine). EVENTO keys the basket by its number as text. The events of the action are
// grouped by their moment in one statement with no join, and the latest is picked here: joined
// to the baskets as grouped sub-queries, tables without the engine's figures yet (the first day
// after a bulk load) had PostgreSQL estimate each side at one row and run the grouping again
// for every basket (a minute for 5,000 baskets instead of a tenth of a second).
QString SqlDecisionesCestas(QVariantList& Valores)
{
    Valores << kAccionDecisionCesta;
    return QStringLiteral("SELECT ClaveParametrosAccion, Fecha, Hora, MAX(ParametrosAccion) FROM EVENTO "
                          "WHERE Accion = ? AND Fecha IS NOT NULL GROUP BY ClaveParametrosAccion, Fecha, Hora");
}

// The decision of each basket key that has one (it may be null): of the key's latest date, the
// events of the latest time on it (a latest date whose events have no time gives none).
QHash<QString, QVariant> DecisionesCestas(const TSqlResult& Momentos)
{
    struct TUltimo {
        QDateTime Fecha, Hora;
        QVariant Decision;
    };
    QHash<QString, TUltimo> ultimos;
    for (const auto& m : Momentos.rows) {
        const QDateTime fecha = m.value(1).toDateTime(), hora = m.value(2).toDateTime();
        TUltimo& u = ultimos[m.value(0).toString()];
        if (u.Fecha.isValid() && fecha < u.Fecha)
            continue;
        if (!u.Fecha.isValid() || fecha > u.Fecha)
            u = {fecha, QDateTime(), QVariant()};
        if (!m.value(2).isNull() && (!u.Hora.isValid() || hora > u.Hora))
            u = {fecha, hora, m.value(3)};
    }
    QHash<QString, QVariant> decisiones;
    for (auto it = ultimos.cbegin(); it != ultimos.cend(); ++it)
        if (it->Hora.isValid())
            decisiones.insert(it.key(), it->Decision);
    return decisiones;
}

// A text as the server's TRIM leaves it: without the spaces at either end.
QString SinEspacios(const QString& Texto)
{
    qsizetype desde = 0, hasta = Texto.size();
    while (desde < hasta && Texto[desde] == QLatin1Char(' '))
        ++desde;
    while (hasta > desde && Texto[hasta - 1] == QLatin1Char(' '))
        --hasta;
    return Texto.mid(desde, hasta - desde);
}

// The state condition: a "No Validado" basket by its stored state; the other ticked stored
// states when undecided, or decided as a ticked decision box says. A stored state compares as
// its column does (without regard to case), a decision as the trimmed text it is.
bool CumpleEstadosCestas(const TSeleccionPedidosWeb& s, const QString& Estado, const QVariant& Decision)
{
    const auto es = [&Estado](const char* e) { return Estado.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; };
    if (s.NoValidado && es("No Validado"))
        return true;
    const std::pair<bool, const char*> almacenados[] = {
        {s.Validado, "Validado"}, {s.PendientePago, "Pendiente Pago"}, {s.Pagado, "Pagado"}, {s.ErrorPago, "Error Pago"}};
    if (std::none_of(std::begin(almacenados), std::end(almacenados),
                     [&es](const auto& a) { return a.first && es(a.second); }))
        return false;
    if (Decision.isNull())
        return true;
    const QString decision = SinEspacios(Decision.toString());
    if (decision == QLatin1String("Aceptado"))
        return s.Aceptado;
    if (decision == QLatin1String("Rechazado"))
        return s.Rechazado;
    return true;
}

QString RangoCestas(const QString& Campo, const QVariant& Desde, const QVariant& Hasta, bool AdmiteNulos,
                    QVariantList& Valores)
{
    Valores << Desde << Hasta;
    const QString c = QStringLiteral("(") + Campo + QStringLiteral(" >= ? AND ") + Campo + QStringLiteral(" <= ?)");
    return AdmiteNulos ? QStringLiteral("(") + c + QStringLiteral(" OR ") + Campo + QStringLiteral(" IS NULL)") : c;
}

// The ranges of the selection (the states are kept of the baskets read, with their decisions).
QString CondicionCestas(const TSeleccionPedidosWeb& s, QVariantList& Valores)
{
    QStringList c;
    c << RangoCestas(QStringLiteral("W.NumeroRegistro"), s.DesdeRegistro, s.HastaRegistro, false, Valores)
      << RangoCestas(QStringLiteral("W.CodigoCliente"), s.DesdeCliente, s.HastaCliente, s.DesdeCliente == 0, Valores)
      << RangoCestas(QStringLiteral("W.CodigoAgente"), s.DesdeAgente, s.HastaAgente, s.DesdeAgente == 0, Valores)
      << RangoCestas(QStringLiteral("W.CodigoResponsableCuenta"), s.DesdeResponsable, s.HastaResponsable,
                     s.DesdeResponsable == 0, Valores)
      << RangoCestas(QStringLiteral("W.Fecha"), s.DesdeFecha, s.HastaFecha, false, Valores);
    return c.join(QStringLiteral(" AND "));
}

QString OrdenCestas(TSeleccionPedidosWeb::TOrden o)
{
    switch (o) {
    case TSeleccionPedidosWeb::PorCliente:
        return QStringLiteral("W.CodigoCliente, W.Fecha DESC, W.NumeroRegistro DESC");
    case TSeleccionPedidosWeb::PorFecha:
        return QStringLiteral("W.Fecha DESC, W.NumeroRegistro DESC");
    case TSeleccionPedidosWeb::PorAgente:
        return QStringLiteral("W.CodigoAgente, W.Fecha DESC, W.NumeroRegistro DESC");
    case TSeleccionPedidosWeb::PorResponsable:
        return QStringLiteral("W.CodigoResponsableCuenta, W.Fecha DESC, W.NumeroRegistro DESC");
    case TSeleccionPedidosWeb::PorNumeroRegistro:
        break;
    }
    return QStringLiteral("W.NumeroRegistro DESC");
}
} // namespace

bool TSeleccionPedidosWeb::EstadoMarcado(const QString& EstadoGlobal) const
{
    const std::pair<bool, const char*> cajas[] = {{NoValidado, "No Validado"}, {Validado, "Validado"},
                                                  {Aceptado, "Aceptado"},      {Rechazado, "Rechazado"},
                                                  {PendientePago, "Pendiente Pago"}, {Pagado, "Pagado"},
                                                  {ErrorPago, "Error Pago"}};
    for (const auto& [marcado, estado] : cajas)
        if (EstadoGlobal == QLatin1String(estado))
            return marcado;
    return false;
}

QString SqlConsultaPedidosWeb(const TSeleccionPedidosWeb& Seleccion, QVariantList& Valores)
{
    QStringList columnas;
    for (const char* c : kColumnasListaCestas)
        columnas << QStringLiteral("W.") + QLatin1String(c);
    columnas << QStringLiteral("M.Abreviatura");
    for (const QString& c : ColumnasTotalesCesta())
        columnas << QStringLiteral("W.") + c;
    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM PEDIWEB W") +
                  QStringLiteral(" LEFT JOIN MONEDA M ON M.Codigo = W.CodigoMoneda");
    return sql + QStringLiteral(" WHERE ") + CondicionCestas(Seleccion, Valores) + QStringLiteral(" ORDER BY ") +
           OrdenCestas(Seleccion.Orden);
}

QString LineasPedidosWeb(TSqlConnection& Conexion, const QList<int>& Numeros, TLineasPedidosWeb& PorCesta)
{
    // Without VAT in the prices the totals add the amounts of each rate pair: the lines are
    // added up on the server per basket, rate pair and kind (user lines, and generated lines
    // from 9000 up), each group as one line of quantity 1 whose net mass is the group's weight.
    // Lines whose article is not in the master do not count.
    // The baskets go by their numbers as a bound list joined to the lines, so that the planner
    // knows how many they are. Chosen by the ranges in a sub-query, on tables without figures yet
    // (the first list after the web import filled them) and under the plan PostgreSQL keeps for
    // the statement from its sixth run (made without the values, so the ranges are guessed at a
    // row or two), the lines were read basket by basket, each line's article looked up one at a
    // time by its case-folded code and every line sorted on disk: two to four times the time of
    // the same statement planned with its values on tables with figures.
    const QString tramo = QStringLiteral("CASE WHEN L.Linea >= 9000 THEN 9000 ELSE 0 END");
    const QString sql = QStringLiteral("SELECT L.NumeroRegistro, ") + tramo +
                        QStringLiteral(", SUM(L.Importe), L.PorcentajeIVA, L.PorcentajeRgo, 1, SUM(L.Cantidad * "
                                       "A.MasaNeta) FROM LPEDIWEB L INNER JOIN ARTICULO A ON A.Codigo = "
                                       "L.CodigoArticulo%1 GROUP BY L.NumeroRegistro, ") +
                        tramo + QStringLiteral(", L.PorcentajeIVA, L.PorcentajeRgo ORDER BY L.NumeroRegistro");
    QVariantList numeros;
    numeros.reserve(Numeros.size());
    for (int n : Numeros)
        numeros << n;
    for (const QVariantList& trozo : TrozosListaPorClave(Conexion, numeros)) {
        const TListaLigada lista =
            ListaUnidaPorClave(Conexion, QStringLiteral("L.NumeroRegistro"), trozo, QStringLiteral("integer"));
        const TSqlResult lineas = Conexion.Execute(sql.arg(lista.Condicion), lista.Valores);
        if (!lineas.ok)
            return lineas.error;
        for (const auto& l : lineas.rows)
            PorCesta[l.value(0).toInt()] << l.mid(1);
    }
    return {};
}

namespace
{
// A basket row the list keeps, with its latest decision.
struct TCestaListada
{
    const QVector<QVariant>* Fila;
    QVariant Decision;
};

// The rows whose stored state and latest decision take the selection's state boxes.
QList<TCestaListada> CestasListadas(const TSeleccionPedidosWeb& Seleccion, const TFilasPedidosWeb& Filas,
                                    const QHash<QString, QVariant>& Decisiones)
{
    QList<TCestaListada> cestas;
    for (const QVector<QVariant>& h : Filas) {
        const QVariant decision = Decisiones.value(QString::number(h.value(kNumeroCesta).toLongLong()));
        if (CumpleEstadosCestas(Seleccion, TextoValor(h.value(kEstadoCesta)), decision))
            cestas << TCestaListada{&h, decision};
    }
    return cestas;
}
} // namespace

QString CompletarPedidosWeb(TSqlConnection& Conexion, const TSeleccionPedidosWeb& Seleccion, bool EnMonedaBase,
                            const QString& AbreviaturaMonedaBase,
                            const std::function<std::pair<double, double>(int CodigoCliente)>& TasasPortes,
                            QStringList& Campos, TFilasPedidosWeb& Filas)
{
    const TSqlResult general = Conexion.Execute(TEntornoTotalesCesta::SqlGeneral());
    if (!general.ok)
        return general.error;
    const TSqlResult monedas = Conexion.Execute(QStringLiteral("SELECT Codigo, Decimales FROM MONEDA"));
    if (!monedas.ok)
        return monedas.error;
    QVariantList valoresDecisiones;
    const TSqlResult momentos = Conexion.Execute(SqlDecisionesCestas(valoresDecisiones), valoresDecisiones);
    if (!momentos.ok)
        return momentos.error;
    const QList<TCestaListada> cestas = CestasListadas(Seleccion, Filas, DecisionesCestas(momentos));
    QList<int> numeros;
    numeros.reserve(cestas.size());
    for (const TCestaListada& c : cestas)
        numeros << c.Fila->value(kNumeroCesta).toInt();
    TLineasPedidosWeb porCesta;
    if (const QString error = LineasPedidosWeb(Conexion, numeros, porCesta); !error.isEmpty())
        return error;

    QHash<int, int> decimales;
    for (const auto& m : monedas.rows)
        decimales.insert(m.value(0).toInt(), m.value(1).toInt());
    QHash<int, std::pair<double, double>> tasas;
    TEntornoTotalesCesta entorno;
    entorno.General = general.rows.isEmpty() ? QVector<QVariant>(5) : general.rows[0];
    entorno.Decimales = [&decimales](int moneda) { return decimales.value(moneda, 0); };
    entorno.TasasPortes = [&tasas, &TasasPortes](int cliente) {
        if (!tasas.contains(cliente))
            tasas.insert(cliente, TasasPortes ? TasasPortes(cliente) : std::make_pair(0.0, 0.0));
        return tasas.value(cliente);
    };

    Campos.clear();
    for (const char* c : kColumnasListaCestas)
        Campos << QLatin1String(c);
    Campos << QStringLiteral("Gestionado") << QStringLiteral("BaseImponible") << QStringLiteral("TotalPedido")
           << QStringLiteral("EstadoGlobal") << QStringLiteral("AbreviaturaMoneda") << QStringLiteral("BaseImponibleBase")
           << QStringLiteral("TotalPedidoBase");
    const int totalesN = int(ColumnasTotalesCesta().size());
    TFilasPedidosWeb filas;
    filas.reserve(cestas.size());
    for (const TCestaListada& c : cestas) {
        const QVector<QVariant>& h = *c.Fila;
        const QVector<QVariant> cabecera = h.mid(kTotalesCesta, totalesN);
        const QVector<QVector<QVariant>> suyas = porCesta.value(h.value(kNumeroCesta).toInt());
        const TTotalesVenta propio = TotalesCesta(cabecera, suyas, entorno, false);
        const TTotalesVenta base = TotalesCestaEnMonedaBase(propio, cabecera, entorno);
        const TTotalesVenta& mostrado = EnMonedaBase ? base : propio;
        const QString decision = TextoValor(c.Decision);
        QVector<QVariant> fila = h.mid(0, kColumnasListaN);
        fila << (decision.isEmpty() ? QVariant() : QVariant(decision)) << mostrado.BaseImponible().ADouble()
             << mostrado.Total.ADouble() << EstadoPedidoWeb(TextoValor(h.value(kEstadoCesta)), decision).Global
             << (EnMonedaBase ? AbreviaturaMonedaBase : TextoValor(h.value(kAbreviaturaCesta)))
             << base.BaseImponible().ADouble() << base.Total.ADouble();
        filas << std::move(fila);
    }
    Filas = std::move(filas);
    return {};
}

TResultadoPedidosWeb DecidirPedidosWeb(TPedidosWeb& Cestas, const QList<int>& Numeros, const QString& Estado,
                                       int CodigoSerie, const std::function<void(int Numero)>& Contestar)
{
    TResultadoPedidosWeb r;
    const bool aceptar = Estado == QLatin1String("Aceptado");
    for (int numero : Numeros) {
        const bool ok = aceptar ? Cestas.AceptarPedidoWeb(CodigoSerie, numero) : Cestas.RechazarPedidoWeb(numero);
        if (ok) {
            r.Hechos << numero;
            if (Contestar)
                Contestar(numero);
        } else if (Cestas.Omitido)
            r.Omitidos << numero;
        else
            r.Fallidos << qMakePair(numero, Cestas.Error);
    }
    return r;
}
