#include "sales/quotes/TMDOfertas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/engine/TotalesVenta.h"

namespace
{
// A new quote is written under another number at most this many times while other
// workstations take the ones it tried.
constexpr int kIntentosNumeroOferta = 10;
constexpr qint64 kMayorNumeroOferta = 999999999;

// The highest state present among the quote's lines decides, in this order.
const char* const kSqlEstadoGlobal =
    "UPDATE OFERTA SET EstadoGlobal = CASE"
    " WHEN EXISTS (SELECT 1 FROM LOFERTA L WHERE L.NumeroOferta = OFERTA.NumeroOferta AND L.Estado = 'Solicitada')"
    " THEN 'Solicitada'"
    " WHEN EXISTS (SELECT 1 FROM LOFERTA L WHERE L.NumeroOferta = OFERTA.NumeroOferta AND L.Estado = 'Ofertada')"
    " THEN 'Ofertada'"
    " WHEN EXISTS (SELECT 1 FROM LOFERTA L WHERE L.NumeroOferta = OFERTA.NumeroOferta AND L.Estado = 'Sustituida')"
    " THEN 'Sustituida'"
    " ELSE 'Resuelta' END WHERE NumeroOferta = ?";
} // namespace

TTotalesOferta LeerTotalesOferta(const QString& Texto)
{
    // The database's text carries TotalPesoNeto ninth; callers keep it last.
    TTotalesOferta t{};
    int destino = 0;
    for (int i = 0; i < 24; ++i) {
        const QString nombre = QLatin1String(kNombresTotalesOferta[i]);
        const double valor = TextoANumero(ValorClave(nombre, Texto), QStringLiteral("PuntoDecimal"));
        if (nombre == QLatin1String("TotalPesoNeto"))
            t[kPesoNetoOferta] = valor;
        else
            t[destino++] = valor;
    }
    return t;
}

TMDOfertas* MDOfertas()
{
    return qobject_cast<TMDOfertas*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDOfertas")));
}

TMDOfertas::TMDOfertas(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDOfertas"));
}

bool TMDOfertas::NumeracionPorSeries(bool* Fallo)
{
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT Series FROM PARAOCLI ORDER BY IdRegistro"));
    if (Fallo)
        *Fallo = !r.ok;
    return r.ok && !r.rows.isEmpty() && r.rows[0].value(0).toString().trimmed() == QLatin1String("SI");
}

TSeriesRange TMDOfertas::RangoOfertasWeb()
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT RangoOfertasWebDesde, RangoOfertasWebHasta FROM PARAGENE ORDER BY IdRegistro"));
    if (!r.ok || r.rows.isEmpty())
        return {};
    return {r.rows[0].value(0).toLongLong(), r.rows[0].value(1).toLongLong()};
}

qint64 TMDOfertas::NuevoNumeroOferta(qint64 CodigoSerie)
{
    TNumeracion numeracion(m_db->Conexion());
    bool fallo = false;
    const bool porSeries = NumeracionPorSeries(&fallo);
    if (fallo)
        return -1;
    if (porSeries) {
        const std::optional<TSerie> serie = numeracion.Serie(CodigoSerie);
        return serie ? numeracion.Siguiente(QStringLiteral("OFERTA"), QStringLiteral("NumeroOferta"), serie->Rango())
                     : -1;
    }
    const TSeriesRange web = RangoOfertasWeb();
    if (web.from == 0 && web.to == 0)
        return numeracion.Siguiente(QStringLiteral("OFERTA"), QStringLiteral("NumeroOferta"));
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT MAX(NumeroOferta) FROM OFERTA WHERE NumeroOferta < ? OR NumeroOferta > ?"),
        {web.from, web.to});
    if (!r.ok)
        return -1;
    const qint64 siguiente = (r.rows.isEmpty() ? 0 : r.rows[0].value(0).toLongLong()) + 1;
    return web.Holds(siguiente) ? web.to + 1 : siguiente;
}

QString TMDOfertas::ComprobarNumeroOferta(qint64 Numero, bool Nueva)
{
    if (Numero < 1 || Numero > kMayorNumeroOferta)
        return QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
    if (Nueva) {
        const TSeriesRange web = RangoOfertasWeb();
        if ((web.from != 0 || web.to != 0) && web.Holds(Numero))
            return QStringLiteral("No puede utilizar el número de oferta actual porque está reservado para Ofertas "
                                  "Web. Cambie el dato por favor.");
    }
    return {};
}

TNumeracion::TResultado TMDOfertas::InsertarOfertaNumerada(qint64 CodigoSerie,
                                                           const std::function<TSqlResult(qint64)>& Insertar)
{
    return TNumeracion::InsertarConReintento([&](int) { return NuevoNumeroOferta(CodigoSerie); }, Insertar,
                                             kIntentosNumeroOferta);
}

bool TMDOfertas::AsignaEstadoOferta(int NumeroOferta)
{
    return m_db->Conexion().Execute(QString::fromLatin1(kSqlEstadoGlobal), {NumeroOferta}).ok;
}

bool TMDOfertas::AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas)
{
    return AsignaEstadoLineas(Lineas, kOfertaOfertada);
}

bool TMDOfertas::AsignaEstadoLineas(const QList<QPair<int, int>>& Lineas, const QString& Estado)
{
    for (const auto& [oferta, linea] : Lineas)
        if (!m_db->Conexion()
                 .Execute(QStringLiteral("UPDATE LOFERTA SET Estado = ? WHERE NumeroOferta = ? AND Linea = ?"),
                          {Estado, oferta, linea})
                 .ok)
            return false;
    return true;
}

bool TMDOfertas::AsignaEstadoOfertas(const QList<int>& Ofertas)
{
    for (int oferta : Ofertas)
        if (!AsignaEstadoOferta(oferta))
            return false;
    return true;
}

QDateTime TMDOfertas::FechaValidez(const QDateTime& FechaOferta)
{
    return FechaOferta.addDays(FechaOferta.date().daysInMonth());
}

int TMDOfertas::OfertaOrigenRevisiones(int NumeroOferta)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT O.NumeroOfertaOrigen, (SELECT COUNT(*) FROM OFERTA R WHERE R.NumeroOfertaOrigen = "
                       "O.NumeroOferta) FROM OFERTA O WHERE O.NumeroOferta = ?"),
        {NumeroOferta});
    if (!r.ok || r.rows.isEmpty())
        return 0;
    const int origen = r.rows[0].value(0).toInt();
    if (origen != 0)
        return origen;
    return r.rows[0].value(1).toInt() > 0 ? NumeroOferta : 0;
}

bool TMDOfertas::CalculaTotalesOferta(int NumeroOferta, bool EnMonedaBase, TTotalesOferta& Totales)
{
    Totales = TTotalesOferta{};
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT dbo.fnTelvan_CalculaTotalesOferta(?, ?)"),
        {NumeroOferta, EnMonedaBase ? QStringLiteral("EnMonedaBase") : QString()});
    if (!r.ok)
        return false;
    Totales = LeerTotalesOferta(r.rows.isEmpty() ? QString() : r.rows[0].value(0).toString());
    return true;
}
