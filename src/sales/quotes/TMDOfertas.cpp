/*
 * Numbers quotes, derives their states, validity and totals, and works out customers' visits,
 * mostly with one SQL statement per question on the connection of the given database. A new number
 * is proposed from the numbers in use and becomes taken only when the caller's insert succeeds, so
 * proposal and insert are retried as a pair. Line states are written first and the header's state
 * is then derived from them, in a separate call. For visits, the reading of the database values is
 * kept apart from the date rule, which needs no connection.
 */
#include "sales/quotes/TMDOfertas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlServerObjects.h"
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

// The names are walked in the order of the database's text, and destino advances only for names
// other than TotalPesoNeto. So TotalOferta, eighth in the text, lands in slot 7, the weight that
// follows goes to slot 23, and the name after it takes slot 8. The name table and
// TIndiceTotalOferta must change together.
TTotalesOferta LeerTotalesOferta(const QString& Texto)
{
    // The database's text carries TotalPesoNeto ninth; callers keep it last.
    TTotalesOferta t{};
    const QHash<QString, QString> valores = ValoresClave(Texto);
    int destino = 0;
    for (int i = 0; i < 24; ++i) {
        const QString nombre = QLatin1String(kNombresTotalesOferta[i]);
        // The name is case-folded for the look-up, so it matches only while ValoresClave folds its
        // keys too. The decimal mark is fixed to the point, whatever the workstation uses.
        const double valor = TextoANumero(valores.value(nombre.toCaseFolded()), QStringLiteral("PuntoDecimal"));
        if (nombre == QLatin1String("TotalPesoNeto"))
            t[kPesoNetoOferta] = valor;
        else
            t[destino++] = valor;
    }
    return t;
}

// The cast also gives null when the registered instance is of another class, so callers test the
// pointer before use.
TMDOfertas* MDOfertas()
{
    return qobject_cast<TMDOfertas*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDOfertas")));
}

TMDOfertas::TMDOfertas(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDOfertas"));
}

// Only the first parameter row counts. An empty table means no series and is not reported through
// Fallo, which tells a failed read apart from a plain "no".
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

// Web quotes are left out of the maximum, so they never push the ordinary count upwards. With a
// web range of 5000..5999 and 4999 as the highest number outside it, 5000 falls inside and 6000 is
// returned; once 6000 is stored, the next call gives 6001.
qint64 TMDOfertas::NuevoNumeroOferta(qint64 CodigoSerie)
{
    TNumeracion numeracion(m_db->Conexion());
    bool fallo = false;
    const bool porSeries = NumeracionPorSeries(&fallo);
    // Without this exit a failed read would look like numbering without series, and the quote
    // would get a number outside its series.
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
    // MAX over no matching quotes still returns one row holding NULL, which reads as 0 and makes
    // the first number 1.
    const qint64 siguiente = (r.rows.isEmpty() ? 0 : r.rows[0].value(0).toLongLong()) + 1;
    return web.Holds(siguiente) ? web.to + 1 : siguiente;
}

// The web range is checked just for new quotes, so a quote already stored with a number in that
// range can still be edited and saved.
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

// The attempt index is ignored on purpose: each try reads the numbers in use again, so it sees the
// one another workstation has just taken. Insertar must write the quote under exactly the number
// it is handed.
TNumeracion::TResultado TMDOfertas::InsertarOfertaNumerada(qint64 CodigoSerie,
                                                           const std::function<TSqlResult(qint64)>& Insertar)
{
    return TNumeracion::InsertarConReintento([&](int) { return NuevoNumeroOferta(CodigoSerie); }, Insertar,
                                             kIntentosNumeroOferta);
}

// Call it after the line states are written, since the statement reads them from LOFERTA. A quote
// with one "Aceptada" and one "Sustituida" line becomes "Sustituida"; with just accepted and
// denied lines it becomes "Resuelta".
bool TMDOfertas::AsignaEstadoOferta(int NumeroOferta)
{
    return m_db->Conexion().Execute(QString::fromLatin1(kSqlEstadoGlobal), {NumeroOferta}).ok;
}

bool TMDOfertas::AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas)
{
    return AsignaEstadoLineas(Lineas, kOfertaOfertada);
}

// Stops at the first statement that fails, with the earlier lines already updated, so the caller
// has to roll back its transaction on false. The headers are not touched here: AsignaEstadoOfertas
// must follow for the quotes concerned.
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

// The length of the starting month is added as days, which is not the same as adding a month: 10
// April gives 10 May, but 31 January 2023 gives 3 March.
QDateTime TMDOfertas::FechaValidez(const QDateTime& FechaOferta)
{
    return FechaOferta.addDays(FechaOferta.date().daysInMonth());
}

// One step is enough because revisions hold the number of the first quote, not of the previous
// one. If 120 has origin 100, both 120 and 100 give 100. A failed read or an unknown quote gives 0
// as well.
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

// Totales is cleared before the statement runs, so a failure never leaves the figures of an
// earlier quote in it. A NULL result is no failure: it yields zero totals and true.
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

TDatosVisita DatosVisita(const QVariant& Prevista, const QVariant& Frecuencia, const QVariant& Dias,
                         const QVariant& Ultima)
{
    // Only the day counts: SQLite's text is read by its leading ISO date, which is far cheaper
    // than the full date-time formats for a listing over every customer.
    const auto fecha = [](const QVariant& v) {
        if (v.isNull())
            return QDate();
        // Text that does not begin with an ISO date falls through to the general conversion below,
        // so other formats are still read.
        if (v.typeId() == QMetaType::QString) {
            const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
            if (d.isValid())
                return d;
        }
        return SqlDateTimeArgument(v).date();
    };
    TDatosVisita d;
    d.Prevista = fecha(Prevista);
    // NULL or text that is no whole number gives a frequency of 0, which makes the rule start from
    // the last visit's own day.
    d.Frecuencia = Frecuencia.toString().trimmed().toInt();
    d.Dias = Dias.toString();
    d.Ultima = fecha(Ultima);
    return d;
}

QDate ProximaVisita(const TDatosVisita& Datos, const QDate& Hoy)
{
    // The strict comparison with the last visit matters on the planned day itself: once that visit
    // is recorded both dates are equal, and the date is worked out anew.
    if (Datos.Prevista.isValid() && Datos.Prevista >= Hoy &&
        (!Datos.Ultima.isValid() || Datos.Prevista > Datos.Ultima))
        return Datos.Prevista;
    // Last visit Wednesday 6 March 2024 and frequency 7 give Wednesday the 13th, so w is 3. Days
    // "L,V" become 1 and 5, and the result is Friday the 15th. Days "L,M" have nothing from
    // Wednesday on, so 1 - 3 + 7 moves it to Monday the 18th.
    const QDate f = (Datos.Ultima.isValid() ? Datos.Ultima : Hoy).addDays(Datos.Frecuencia);
    const int w = f.dayOfWeek();
    // Day letters become their weekday numbers, Monday 1 to Sunday 7.
    QString dias = Datos.Dias;
    const char* const letras = "LMXJVSD";
    for (int i = 0; i < 7; ++i)
        dias.replace(QLatin1Char(letras[i]), QString::number(i + 1));
    int primero = 0;
    bool esPrimero = true;
    for (const QString& item : dias.split(QLatin1Char(','))) {
        bool ok = false;
        const int d = item.trimmed().toInt(&ok);
        // An unreadable item ends the list, so the days after it are ignored. If it is the first
        // one, primero stays 0 and the formula at the end lands on the Sunday.
        if (!ok)
            break;
        if (esPrimero)
            primero = d;
        esPrimero = false;
        // The written order decides, not the nearest day: from a Monday, "V,L" gives Friday. A
        // listed day equal to w leaves the date where it is.
        if (d >= w)
            return f.addDays(d - w);
    }
    return f.addDays(primero - w + 7);
}

QDate TMDOfertas::FechaUltimaVisita(int CodigoCliente)
{
    if (CodigoCliente == 0)
        return {};
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT MAX(Fecha) FROM VISITA WHERE CodigoCliente = ?"), {CodigoCliente});
    return !r.ok || r.rows.isEmpty() || r.rows[0].value(0).isNull() ? QDate()
                                                                    : SqlDateTimeArgument(r.rows[0].value(0)).date();
}

QDate TMDOfertas::FechaProximaVisita(int CodigoCliente, const QDate& Hoy)
{
    if (CodigoCliente == 0)
        return {};
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT C.FechaProximaVisita, C.FrecuenciaVisita, C.DiasVisita,"
                       " (SELECT MAX(V.Fecha) FROM VISITA V WHERE V.CodigoCliente = C.Codigo)"
                       " FROM CLIENTE C WHERE C.Codigo = ?"),
        {CodigoCliente});
    if (!r.ok || r.rows.isEmpty())
        return {};
    const auto& f = r.rows[0];
    const TDatosVisita d = DatosVisita(f.value(0), f.value(1), f.value(2), f.value(3));
    return ProximaVisita(d, Hoy);
}

// A single slot for the whole process, returned by reference so that the listing can assign its
// function to it. It is empty until then, so test it before calling.
TMDOfertas::TListadoOfertaPDF& TMDOfertas::ListadoOfertaPDF()
{
    static TListadoOfertaPDF listado;
    return listado;
}

TMDFacturacion::TResultadoEMail TMDOfertas::EnviarOfertaPorEMail(int NumeroOferta, const QString& Opciones,
                                                                 TMDFacturacion& Facturacion)
{
    const TSqlResult o = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente, CodigoAgente, FechaOferta, CodigoResponsableCuenta FROM OFERTA "
                       "WHERE NumeroOferta = ?"),
        {NumeroOferta});
    if (!o.ok || o.rows.isEmpty())
        return {false, QStringLiteral("No existe la Oferta N.") + QString::number(NumeroOferta)};
    const qint32 agente = o.rows[0].value(1).toInt();
    const qint32 responsable = o.rows[0].value(3).toInt();
    // The quote listing also ranges the agent and the account manager: the document's own.
    const TMDFacturacion::TListadoPDF listado =
        [agente, responsable](qint32 Oferta, qint32 Cliente, const QString& CodigoImpreso,
                              const QString& TipoDocumento, const QString&, const QString& RutaPDF, QString& Error) {
            // Tested when the mail code asks for the PDF, because calling an empty std::function
            // throws; this way the user gets a message instead.
            if (!ListadoOfertaPDF()) {
                Error = QStringLiteral("El listado de ofertas no está disponible");
                return false;
            }
            return ListadoOfertaPDF()(Oferta, Cliente, agente, responsable, CodigoImpreso, TipoDocumento, RutaPDF,
                                      Error);
        };
    // A quote without a date passes an invalid QDateTime on, rather than a converted NULL.
    const QVariant fecha = o.rows[0].value(2);
    return Facturacion.EnviarDocumentoPorEMail(
        listado, TituloListadoOferta(),
        {QStringLiteral("Oferta"), QStringLiteral("Oferta"), NumeroOferta, o.rows[0].value(0).toInt(),
         fecha.isNull() ? QDateTime() : SqlDateTimeArgument(fecha), QStringLiteral("Listado de Ofertas")},
        Opciones);
}
