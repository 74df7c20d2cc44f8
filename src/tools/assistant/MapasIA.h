#pragma once
// The maps of the assistant's answers. An answer names a place by coordinates
// ("[[MAP|lat|lon|label]]") or by address ("[[MAPADDRESS|address]]"); the page shows each as an
// embedded OpenStreetMap map with a link to the place. Addresses are geocoded through a
// Nominatim search service off the window's thread, at most one request a second from the
// whole program (the public service's rule of use), and the places found are remembered for
// the life of the window. A marker that cannot be resolved vanishes from the page.

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

// A coordinate as text ("," or "." as decimal separator) within Minimo..Maximo, written back
// with at most six decimals, no trailing zeros and "." (43,2630 -> 43.263). False, with an
// empty text, for anything else.
bool ParseCoordinate(const QString& Texto, double Maximo, double Minimo, QString& Normalizado);
// Every coordinate marker (with the paragraph the Markdown processor may put around it) as the
// map of that place on the site DireccionMapas; a marker with a coordinate out of range as
// nothing.
QString RenderMaps(const QString& Html, const QString& DireccionMapas);

class TGeocodificadorIA
{
public:
    TGeocodificadorIA();

    // Scheme and host of the search service and of the map site: the settings
    // "DireccionGeocodificacion" and "DireccionMapas" of the assistant (CfgIAG), the public
    // OpenStreetMap services when blank.
    QString DireccionGeocodificacion;
    QString DireccionMapas;
    // The authorities trusted for the search service (empty: the system's) and its time-outs.
    QString CAFile;
    int ConnectionTimeout = 5000;
    int ResponseTimeout = 10000;
    void AplicarAjustes(const QString& CfgIAG);

    // The place of an address: from what was found before, else asked of the service (this
    // blocks; the window only calls ResolverPendientes). False, and nothing remembered, when
    // the service does not give one.
    bool GeocodeAddress(const QString& Direccion, QString& Latitud, QString& Longitud);
    // Every address marker as the coordinate marker of the place found before, or as nothing.
    // Asks nothing of the service.
    QString ResolveMapAddresses(const QString& Html) const;
    // The addresses of Html not found yet and not being looked up.
    QStringList DireccionesPendientes(const QString& Html) const;
    // Looks the pending addresses of Html up on a worker thread, then calls Listo on
    // Contexto's thread (not when Contexto is gone). Without pending addresses Listo runs at
    // once. The worker keeps what it needs: the object may be destroyed meanwhile.
    void ResolverPendientes(const QString& Html, QObject* Contexto, std::function<void()> Listo);

    // The pause before a request that would follow the previous one within a second (tests:
    // recorded instead of slept; empty: a real sleep).
    static void SetEspera(std::function<void(int ms)> Espera);

private:
    struct TEstado;
    std::shared_ptr<TEstado> m_estado;
};
