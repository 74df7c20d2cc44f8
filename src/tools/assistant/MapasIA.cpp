/*
 * Replaces the place markers in an answer's HTML with embedded maps. ResolverPendientes sends
 * unknown addresses to a worker thread, GeocodeAddress asks the search service and stores each
 * place, ResolveMapAddresses rewrites address markers as coordinate markers, and RenderMaps draws
 * those. Rendering never waits for the network, so an address shows only on a page built after its
 * lookup. The places found are shared by copies of the geocoder under their own mutex; the pause
 * between requests is program-wide under another.
 */
#include "tools/assistant/MapasIA.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/net/HTTPClient.h"
#include "tools/assistant/SentenciasIA.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QRegularExpression>
#include <QThread>

namespace
{

const QString kGeocodificacionPublica = QStringLiteral("https://nominatim.openstreetmap.org");
const QString kMapasPublicos = QStringLiteral("https://www.openstreetmap.org");
// The public search service allows one request a second from an application.
constexpr int kIntervaloPeticiones = 1000;

// Six decimals are always written first, so the zeros removed are decimals: 43.263000 becomes
// "43.263", and 10.000000 stops at "10." before losing its point. A tiny negative value rounds to
// "-0", which is written as "0".
QString Formato6(double v)
{
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// Meant for texts ParseCoordinate has accepted, so the conversion is not checked again.
double Leido(const QString& Normalizado)
{
    return QLocale::c().toDouble(Normalizado);
}

// Every occurrence of each match of Patron as what Sustituto makes of it (matches taken from
// the text as it came).
QString SustituirMarcas(const QString& Html, const QRegularExpression& Patron,
                        const std::function<QString(const QRegularExpressionMatch&)>& Sustituto)
{
    // The search runs over Html while the changes go to resultado, so replacements cannot disturb
    // the matching. Identical matches are all replaced at the first one; the later ones then find
    // nothing to replace.
    QString resultado = Html;
    for (auto it = Patron.globalMatch(Html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resultado.replace(m.captured(0), Sustituto(m));
    }
    return resultado;
}

// Used both to list the pending addresses and to resolve them, so the two agree on what an address
// marker is. Both trim the capture before using it as a key.
const QRegularExpression& PatronDireccion()
{
    static const QRegularExpression p(QStringLiteral("(?:<p>)?\\[\\[MAPADDRESS\\|([^\\]]+)\\]\\](?:</p>)?"),
                                      QRegularExpression::CaseInsensitiveOption);
    return p;
}

// The pause between two requests to the service, shared by every window and thread.
QMutex g_cerrojoPeticiones;
// Not valid until the first request, which therefore goes out without waiting. Read and written
// under the mutex above, as is the hook below.
QElapsedTimer g_ultimaPeticion;
std::function<void(int)> g_espera;

// The mutex stays locked during the wait, so threads queue up and leave one interval apart. With
// 300 ms gone since the last turn, the wait is 700 ms. The hook runs under this lock too, so it
// must not call SetEspera or look up an address.
void EsperarTurno()
{
    QMutexLocker l(&g_cerrojoPeticiones);
    if (g_ultimaPeticion.isValid()) {
        const qint64 faltan = kIntervaloPeticiones - g_ultimaPeticion.elapsed();
        if (faltan > 0) {
            if (g_espera)
                g_espera(int(faltan));
            else
                QThread::msleep(quint64(faltan));
        }
    }
    // Started as the turn is granted, before the request itself, so the interval runs from start
    // to start and not from the end of an answer.
    g_ultimaPeticion.start();
}

} // namespace

// Mind the order of the limits: the maximum comes before the minimum.
bool ParseCoordinate(const QString& Texto, double Maximo, double Minimo, QString& Normalizado)
{
    Normalizado.clear();
    QString t = Texto.trimmed();
    // Every comma becomes a point, so "1,234.5" ends up with two points and is refused instead of
    // being read as a thousand.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!ok || !(v >= Minimo && v <= Maximo))
        return false;
    Normalizado = Formato6(v);
    return true;
}

QString RenderMaps(const QString& Html, const QString& DireccionMapas)
{
    // The two coordinates may not hold "|", but the label may, and may also be empty.
    static const QRegularExpression patron(
        QStringLiteral("(?:<p>)?\\[\\[MAP\\|([^|\\]]+)\\|([^|\\]]+)\\|([^\\]]*)\\]\\](?:</p>)?"),
        QRegularExpression::CaseInsensitiveOption);
    return SustituirMarcas(Html, patron, [&](const QRegularExpressionMatch& m) {
        QString lat, lon;
        if (!ParseCoordinate(m.captured(1), 90, -90, lat) || !ParseCoordinate(m.captured(2), 180, -180, lon))
            return QString();
        QString etiqueta = m.captured(3).trimmed();
        if (etiqueta.isEmpty())
            etiqueta = QStringLiteral("Ubicación");
        const double la = Leido(lat);
        const double lo = Leido(lon);
        // The box is given as west, south, east, north, longitude before latitude. For 43.263,
        // -2.935 it is "-2.95,43.253,-2.92,43.273".
        const QString caja = QStringList{Formato6(lo - 0.015), Formato6(la - 0.01), Formato6(lo + 0.015),
                                         Formato6(la + 0.01)}
                                 .join(QLatin1Char(','));
        // Here latitude goes first, the opposite of the box.
        const QString marcador = lat + QLatin1Char(',') + lon;
        // Built with plain "&" because the whole link passes through HtmlEscape below. The frame's
        // address is put together from parts already escaped, so it carries "&amp;" itself and
        // must not be escaped again.
        const QString enlace = DireccionMapas + QStringLiteral("/?mlat=") + lat + QStringLiteral("&mlon=") + lon +
                               QStringLiteral("#map=16/") + lat + QLatin1Char('/') + lon;
        const QString mapa = HtmlEscape(DireccionMapas) + QStringLiteral("/export/embed.html?bbox=") +
                             CodificarURL(caja) + QStringLiteral("&amp;layer=mapnik&amp;marker=") +
                             CodificarURL(marcador);
        return QStringLiteral("<div class=\"ai-map\"><iframe title=\"") + HtmlEscape(etiqueta) +
               QStringLiteral("\" loading=\"lazy\" src=\"") + mapa + QStringLiteral("\"></iframe><a href=\"") +
               HtmlEscape(enlace) +
               QStringLiteral("\" target=\"_blank\" rel=\"noopener\">Abrir en OpenStreetMap</a></div>");
    });
}

// What the window and its workers share: the places found (trimmed address -> "lat|lon") and
// the addresses being looked up.
struct TGeocodificadorIA::TEstado
{
    // Held around work on the two containers and never during a request, so building a page does
    // not wait for the service.
    QMutex Cerrojo;
    QHash<QString, QString> Encontradas;
    QSet<QString> EnCurso;
};

TGeocodificadorIA::TGeocodificadorIA()
    : DireccionGeocodificacion(kGeocodificacionPublica)
    , DireccionMapas(kMapasPublicos)
    , m_estado(std::make_shared<TEstado>())
{
}

void TGeocodificadorIA::AplicarAjustes(const QString& CfgIAG)
{
    // A blank setting brings the public address back, so each call sets both addresses whatever
    // they held. Paths beginning with "/" are appended to them, so they are written without a
    // final slash.
    const auto direccion = [&](const char* clave, const QString& defecto) {
        const QString v = ValorClave(QString::fromLatin1(clave), CfgIAG).trimmed();
        return v.isEmpty() ? defecto : v;
    };
    DireccionGeocodificacion = direccion("DireccionGeocodificacion", kGeocodificacionPublica);
    DireccionMapas = direccion("DireccionMapas", kMapasPublicos);
}

void TGeocodificadorIA::SetEspera(std::function<void(int)> Espera)
{
    // Takes the same mutex as EsperarTurno, so it waits for a pause in progress. Forgetting the
    // last request lets the next one go at once.
    QMutexLocker l(&g_cerrojoPeticiones);
    g_espera = std::move(Espera);
    g_ultimaPeticion.invalidate();
}

bool TGeocodificadorIA::GeocodeAddress(const QString& Direccion, QString& Latitud, QString& Longitud)
{
    const QString direccion = Direccion.trimmed();
    if (direccion.isEmpty())
        return false;
    {
        // Scoped so that the lock is released before the request. A remembered address returns
        // here and uses up no turn.
        QMutexLocker l(&m_estado->Cerrojo);
        const auto it = m_estado->Encontradas.constFind(direccion);
        if (it != m_estado->Encontradas.constEnd()) {
            const qsizetype barra = it->indexOf(QLatin1Char('|'));
            if (barra < 0)
                return false;
            // "43.263|-2.935" has its bar at 6, so the latitude is the first six characters and
            // the longitude starts at 7.
            Latitud = it->left(barra);
            Longitud = it->mid(barra + 1);
            return true;
        }
    }
    THTTPClient cliente;
    cliente.CAFile = CAFile;
    cliente.ConnectionTimeout = ConnectionTimeout;
    cliente.ResponseTimeout = ResponseTimeout;
    // 1 << 20 is 1048576 bytes, the most accepted of an answer.
    cliente.MaxResponseSize = 1 << 20;
    cliente.UserAgent = QByteArrayLiteral("TelvanERP/27");
    cliente.CustomHeaders << qMakePair(QByteArrayLiteral("Accept-Language"), QByteArrayLiteral("es"));
    THTTPResponse r;
    try {
        // The turn is taken just before the request, once it is known that one is needed.
        EsperarTurno();
        r = cliente.Get(DireccionGeocodificacion + QStringLiteral("/search?format=jsonv2&limit=1&q=") +
                        CodificarURL(direccion));
    } catch (const std::exception&) {
        return false;
    }
    if (r.StatusCode != 200)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Content);
    // An empty array means the service knows no such place; like a failure, it gives false.
    if (!doc.isArray() || doc.array().isEmpty())
        return false;
    // Both coordinates are read as JSON strings. A missing one or one of another type reads as an
    // empty text, which ParseCoordinate refuses.
    const QJsonObject lugar = doc.array().first().toObject();
    QString lat, lon;
    if (!ParseCoordinate(lugar.value(QStringLiteral("lat")).toString(), 90, -90, lat) ||
        !ParseCoordinate(lugar.value(QStringLiteral("lon")).toString(), 180, -180, lon))
        return false;
    // The caller's coordinates are written only from here on, so a failure above leaves them
    // untouched.
    QMutexLocker l(&m_estado->Cerrojo);
    m_estado->Encontradas.insert(direccion, lat + QLatin1Char('|') + lon);
    Latitud = lat;
    Longitud = lon;
    return true;
}

QString TGeocodificadorIA::ResolveMapAddresses(const QString& Html) const
{
    QMutexLocker l(&m_estado->Cerrojo);
    return SustituirMarcas(Html, PatronDireccion(), [&](const QRegularExpressionMatch& m) {
        const QString direccion = m.captured(1).trimmed();
        const QString lugar = m_estado->Encontradas.value(direccion);
        if (direccion.isEmpty() || !lugar.contains(QLatin1Char('|')))
            return QString();
        // "[[MAPADDRESS|Gran Vía 1]]" found at 43.263, -2.935 becomes "[[MAP|43.263|-2.935|Gran
        // Vía 1]]". The address goes last because the label is the one part of that marker that
        // may hold a "|".
        return QStringLiteral("[[MAP|") + lugar + QLatin1Char('|') + direccion + QStringLiteral("]]");
    });
}

QStringList TGeocodificadorIA::DireccionesPendientes(const QString& Html) const
{
    QStringList pendientes;
    QMutexLocker l(&m_estado->Cerrojo);
    for (auto it = PatronDireccion().globalMatch(Html); it.hasNext();) {
        const QString direccion = it.next().captured(1).trimmed();
        // Each address is listed once, in order of appearance. A failed lookup leaves no entry, so
        // its address counts as pending again once the worker has taken it out of EnCurso.
        if (!direccion.isEmpty() && !m_estado->Encontradas.contains(direccion) &&
            !m_estado->EnCurso.contains(direccion) && !pendientes.contains(direccion))
            pendientes << direccion;
    }
    return pendientes;
}

void TGeocodificadorIA::ResolverPendientes(const QString& Html, QObject* Contexto, std::function<void()> Listo)
{
    const QStringList pendientes = DireccionesPendientes(Html);
    if (pendientes.isEmpty()) {
        if (Listo)
            Listo();
        return;
    }
    {
        // Marked before the thread starts, so that a later call for the same page does not look
        // the same addresses up again.
        QMutexLocker l(&m_estado->Cerrojo);
        for (const QString& d : pendientes)
            m_estado->EnCurso.insert(d);
    }
    // The worker looks up on a copy that shares the places found, so the window may go.
    TGeocodificadorIA copia = *this;
    // The copy is captured by value: later changes to the window's settings do not reach this run,
    // while the places found do reach the window through the shared state.
    QThread* hilo = QThread::create([copia, pendientes]() mutable {
        for (const QString& d : pendientes) {
            QString lat, lon;
            copia.GeocodeAddress(d, lat, lon);
            QMutexLocker l(&copia.m_estado->Cerrojo);
            // Taken off whether or not a place was found; otherwise a failed address could never
            // be tried again.
            copia.m_estado->EnCurso.remove(d);
        }
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    // With Contexto as receiver, Listo runs on its thread and the connection ends with it. Without
    // a Contexto the lookups still run and fill the shared places, but nothing is called.
    if (Contexto && Listo)
        QObject::connect(hilo, &QThread::finished, Contexto, [Listo] { Listo(); });
    // Started after the connections are made, so that even a very short run cannot finish
    // unnoticed.
    hilo->start();
}
