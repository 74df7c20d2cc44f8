// The maps of the assistant's answers: coordinates read and written, the map HTML, and the
// address look-ups against a loopback fake of the search service (TLS), off the window's thread.
#include "platform/net/HTTPClient.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "tools/assistant/MapasIA.h"
#include "tools/assistant/PaginaIA.h"
#include "tools/assistant/SentenciasIA.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

TEST(MapasAsistente, ParseCoordinate)
{
    struct Caso
    {
        const char* texto;
        double maximo;
        bool ok;
        const char* normalizado;
    } const casos[] = {
        {"43,2630", 90, true, "43.263"},   {"-2,935", 180, true, "-2.935"}, {" 90 ", 90, true, "90"},
        {"91", 90, false, ""},             {"-181", 180, false, ""},        {"1.23456789", 90, true, "1.234568"},
        {"-0.0000001", 90, true, "0"},     {"", 90, false, ""},             {"abc", 90, false, ""},
        {"1,2,3", 90, false, ""},
    };
    for (const Caso& c : casos) {
        QString n = "x";
        EXPECT_EQ(ParseCoordinate(c.texto, c.maximo, -c.maximo, n), c.ok) << c.texto;
        EXPECT_EQ(n, QString::fromUtf8(c.normalizado)) << c.texto;
    }
}

const QString kMapaBilbao = QStringLiteral(
    "<div class=\"ai-map\"><iframe title=\"Sede &lt;Bilbao&gt; &amp; Co\" loading=\"lazy\" "
    "src=\"https://www.openstreetmap.org/export/embed.html?bbox=-2.95%2C43.253%2C-2.92%2C43.273&amp;layer=mapnik"
    "&amp;marker=43.263%2C-2.935\"></iframe><a href=\"https://www.openstreetmap.org/?mlat=43.263&amp;mlon=-2.935"
    "#map=16/43.263/-2.935\" target=\"_blank\" rel=\"noopener\">Abrir en OpenStreetMap</a></div>");

TEST(MapasAsistente, RenderMapsEscribeElMapaExacto)
{
    const QString sitio = "https://www.openstreetmap.org";
    EXPECT_EQ(RenderMaps("<h3>A</h3><p>[[MAP|43,2630|-2,935| Sede <Bilbao> & Co ]]</p><p>fin</p>", sitio),
              "<h3>A</h3>" + kMapaBilbao + "<p>fin</p>");
    EXPECT_EQ(RenderMaps("a [[map|91|0|x]] b [[MAP|0|-181|y]] c", sitio), "a  b  c");
    EXPECT_TRUE(RenderMaps("[[MAP|1|2|]]", sitio).contains("title=\"Ubicación\""));
    EXPECT_EQ(RenderMaps("sin marcas", sitio), "sin marcas");
}

// Against Python's quote_plus with the same safe characters ("~", which Python always keeps,
// is encoded: it is not in the set).
TEST(MapasAsistente, LaCodificacionDeDireccionesEsLaDePython)
{
    EXPECT_EQ(CodificarURL("~"), "%7E");
    const QString texto = QStringLiteral("Calle Mayor 5, 2º izq. & \"Bilbao\" 48001 ñ/€ !$'()*-.@_|]\t+");
    const auto r = EjecutarHerramienta(kPython, {"-c",
                                                 "import sys, urllib.parse\n"
                                                 "print(urllib.parse.quote_plus(sys.argv[1], safe=\"!$'()*-.@_\"), end='')",
                                                 texto});
    ASSERT_EQ(r.Codigo, 0);
    EXPECT_EQ(CodificarURL(texto), QString::fromUtf8(r.Salida));
}

class MapasGeocodificacion : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_servicio = std::make_unique<TServicioOpenAIPrueba>(); }
    static void TearDownTestSuite() { s_servicio.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_servicio->Listo()) << "the fake service did not start";
        geo.DireccionGeocodificacion = s_servicio->Base();
        geo.CAFile = s_servicio->Autoridad();
        TGeocodificadorIA::SetEspera([this](int ms) { esperas << ms; });
    }
    void TearDown() override { TGeocodificadorIA::SetEspera({}); }
    static QString Ruta(const QString& direccion)
    {
        return "GET /search?format=jsonv2&limit=1&q=" + CodificarURL(direccion);
    }
    static QJsonObject Lugar(const char* lat, const char* lon, double demora = 0)
    {
        return {{"status", 200}, {"body", QJsonArray{QJsonObject{{"lat", lat}, {"lon", lon}}}}, {"delay", demora}};
    }
    static void Guion(const QJsonObject& g) { s_servicio->Guion(g); }
    static QJsonArray Peticiones() { return s_servicio->Peticiones(); }
    static QString Peticion(const QJsonArray& p, int i)
    {
        const QJsonObject o = p[i].toObject();
        return o.value("method").toString() + " " + o.value("path").toString();
    }
    // Looks the addresses of Html up and waits (at most 20 s) for the window's call.
    bool Resolver(const QString& Html)
    {
        QObject ventana;
        QEventLoop bucle;
        bool llamado = false;
        geo.ResolverPendientes(Html, &ventana, [&] {
            llamado = true;
            bucle.quit();
        });
        if (!llamado) {
            QTimer::singleShot(20000, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        return llamado;
    }

    static inline std::unique_ptr<TServicioOpenAIPrueba> s_servicio;
    TGeocodificadorIA geo;
    QList<int> esperas;
};

// Two answers name the same address: one request, with the service's headers; the place found
// serves every later page; an address without result vanishes and is asked again next time;
// between two requests the pause keeps them a second apart.
TEST_F(MapasGeocodificacion, LasDireccionesSeBuscanUnaVezYLasFallidasSeRepiten)
{
    const QString sede = QStringLiteral("Gran Vía 1, Bilbao");
    const QString nada = QStringLiteral("Ningún sitio");
    Guion({{Ruta(sede), QJsonArray{Lugar("43,2630", "-2.935")}},
           {Ruta(nada), QJsonArray{QJsonObject{{"status", 200}, {"body", QJsonArray{}}}}}});
    const QString html = "<p>[[MAPADDRESS| " + sede + " ]]</p><p>[[MAPADDRESS|" + nada + "]]</p>";
    ASSERT_TRUE(Resolver(html + "<p>[[mapaddress|" + sede + "]]</p>"));
    QJsonArray p = Peticiones();
    ASSERT_EQ(p.size(), 2);
    for (const QJsonValue& v : p) {
        EXPECT_EQ(v.toObject().value("user_agent").toString(), "TelvanERP/27");
        EXPECT_EQ(v.toObject().value("accept_language").toString(), "es");
    }
    EXPECT_EQ(Peticion(p, 0), Ruta(sede));
    ASSERT_EQ(esperas.size(), 1);
    const double separacion = p[1].toObject().value("t").toDouble() - p[0].toObject().value("t").toDouble();
    EXPECT_GT(esperas[0], 0);
    EXPECT_LE(esperas[0], 1000);
    // The client's wait and the server's clock measure from different moments of the first
    // request, so their sum is a second give or take each request's delivery time, which a
    // loaded machine stretches; a wait that ignored the time already gone would leave it far
    // below.
    EXPECT_GE(esperas[0] + separacion * 1000, 900);

    EXPECT_EQ(geo.ResolveMapAddresses(html), "[[MAP|43.263|-2.935|" + sede + "]]");
    EXPECT_EQ(AplicarMapas("<p>[[MAP|43,2630|-2,935|Sede <Bilbao> & Co]]</p>" + html, geo),
              kMapaBilbao + RenderMaps("[[MAP|43.263|-2.935|" + sede + "]]", geo.DireccionMapas));
    EXPECT_EQ(geo.DireccionesPendientes(html), QStringList(nada));

    ASSERT_TRUE(Resolver(html));
    p = Peticiones();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(Peticion(p, 2), Ruta(nada));
    QString lat, lon;
    EXPECT_TRUE(geo.GeocodeAddress(sede, lat, lon));
    EXPECT_EQ(lat + "|" + lon, "43.263|-2.935");
    EXPECT_EQ(Peticiones().size(), 3);
}

// Only a 200 with a place in range counts; nothing else is remembered.
TEST_F(MapasGeocodificacion, LasRespuestasMalasNoDanLugar)
{
    const QJsonObject casos[] = {
        {{"status", 500}, {"body", QJsonArray{QJsonObject{{"lat", "1"}, {"lon", "1"}}}}},
        Lugar("91", "0"),
        Lugar("0", "-181"),
        {{"status", 200}, {"raw", "no es JSON"}},
        {{"status", 200}, {"body", QJsonObject{{"lat", "1"}, {"lon", "1"}}}},
    };
    for (const QJsonObject& c : casos) {
        Guion({{Ruta("x"), QJsonArray{c}}});
        QString lat, lon;
        EXPECT_FALSE(geo.GeocodeAddress("x", lat, lon)) << QJsonDocument(c).toJson().toStdString();
    }
    QString lat, lon;
    EXPECT_FALSE(geo.GeocodeAddress("   ", lat, lon));
    EXPECT_EQ(geo.DireccionesPendientes("[[MAPADDRESS|x]]"), QStringList("x"));
}

// A service that never answers: the page is drawn after the time-out, without the map, and the
// window's timers run meanwhile.
TEST_F(MapasGeocodificacion, UnServicioMudoNoCongelaLaVentana)
{
    geo.ResponseTimeout = 400;
    Guion({{Ruta("lejos"), QJsonArray{Lugar("1", "1", 5)}}});
    int ticks = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++ticks; });
    reloj.start(20);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(Resolver("<p>[[MAPADDRESS|lejos]]</p>"));
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(geo.ResolveMapAddresses("a<p>[[MAPADDRESS|lejos]]</p>b"), "ab");
}

} // namespace
