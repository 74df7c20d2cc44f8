// The HTTP client's proxy (the program's setting by default; empty means none, whatever the
// environment says) and its cancel, which libcurl's own progress check obeys.
#include "platform/net/HTTPClient.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// A proxy on loopback that records the first request line it is sent and answers "ok", or,
// when `Calla`, keeps the connection open without answering until it is destroyed.
class TProxyPrueba
{
public:
    // Port 0 lets the kernel pick a free port, which getsockname reads back for Direccion. The
    // socket is listening before the thread starts, so a client that connects early waits in the
    // backlog instead of being refused.
    explicit TProxyPrueba(bool calla = false)
        : m_calla(calla)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        listen(m_socket, 4);
        socklen_t largo = sizeof dir;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&dir), &largo);
        m_puerto = ntohs(dir.sin_port);
        m_hilo = std::thread([this] { Atender(); });
    }
    // The flag goes up before the join, since the thread leaves its loops only on a request or on
    // m_fin. The listening socket is closed last because the thread polls it until then.
    ~TProxyPrueba()
    {
        m_fin = true;
        m_hilo.join();
        close(m_socket);
    }
    QString Direccion() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_puerto); }
    int Puerto() const { return m_puerto; }
    // The line is stored before the answer is written, so it is there once the client's request
    // has returned; it stays empty if nobody connected.
    std::string PrimeraLinea() const { return m_linea; }

private:
    void Atender()
    {
        pollfd p{m_socket, POLLIN, 0};
        // poll returns 0 on a time-out, so the wait runs in 20 ms slices and m_fin is noticed
        // between them.
        while (!m_fin && poll(&p, 1, 20) == 0) {
        }
        if (m_fin)
            return;
        const int c = accept(m_socket, nullptr, nullptr);
        std::string leido;
        char buf[4096];
        pollfd pc{c, POLLIN, 0};
        // The request may arrive in several pieces; the blank line marks the end of its headers.
        while (!m_fin && leido.find("\r\n\r\n") == std::string::npos) {
            if (poll(&pc, 1, 20) <= 0)
                continue;
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0)
                break;
            leido.append(buf, size_t(n));
        }
        m_linea = leido.substr(0, leido.find("\r\n"));
        if (!m_calla) {
            const std::string r = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)!write(c, r.data(), r.size());
        }
        while (m_calla && !m_fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        close(c);
    }

    bool m_calla;
    int m_socket = -1;
    int m_puerto = 0;
    std::atomic<bool> m_fin{false};
    std::string m_linea;
    std::thread m_hilo;
};
} // namespace

TEST(ProxyHTTP, ElProxyConfiguradoLlevaLaPeticion)
{
    TProxyPrueba proxy;
    // The client takes its proxy when it is constructed, so the source, which refers to a local
    // object, can be removed at once and the client still keeps the address.
    InstalarFuenteProxyServiciosWeb([&] { return proxy.Direccion(); });
    THTTPClient cliente;
    InstalarFuenteProxyServiciosWeb({});
    EXPECT_EQ(cliente.Proxy, proxy.Direccion());
    cliente.ConnectionTimeout = 2000;
    cliente.ResponseTimeout = 5000;
    // The .invalid domain never resolves, so "ok" can only have come through the proxy, which is
    // sent the whole URL in the request line.
    const THTTPResponse r = cliente.Get(QStringLiteral("http://servicio.invalid/ruta"));
    EXPECT_EQ(r.Content, QByteArrayLiteral("ok"));
    EXPECT_EQ(proxy.PrimeraLinea(), "GET http://servicio.invalid/ruta HTTP/1.1");
    EXPECT_TRUE(THTTPClient().Proxy.isEmpty());
}

TEST(ProxyHTTP, SinProxyNoSeUsaElDelEntorno)
{
    TProxyPrueba proxy;
    qputenv("http_proxy", proxy.Direccion().toLatin1());
    qputenv("HTTPS_PROXY", proxy.Direccion().toLatin1());
    THTTPClient cliente;
    cliente.ConnectionTimeout = 2000;
    // The request goes straight to the server; the environment's proxy sees nothing.
    TProxyPrueba otro;
    // An exception caught here still lets the variables be unset below; they belong to the whole
    // process and would reach later tests.
    EXPECT_NO_THROW(cliente.Get(otro.Direccion() + QStringLiteral("/directo")));
    qunsetenv("http_proxy");
    qunsetenv("HTTPS_PROXY");
    EXPECT_EQ(otro.PrimeraLinea(), "GET /directo HTTP/1.1");
    EXPECT_TRUE(proxy.PrimeraLinea().empty());
}

TEST(ProxyHTTP, CancelarTerminaLaTransferenciaEnCurso)
{
    TProxyPrueba mudo(true);
    THTTPClient cliente;
    cliente.ResponseTimeout = 30000;
    QElapsedTimer reloj;
    reloj.start();
    cliente.Cancelado = [&] { return reloj.elapsed() > 200; };
    try {
        cliente.Get(mudo.Direccion() + QStringLiteral("/lento"));
        FAIL() << "la transferencia no se canceló";
    } catch (const ENetHTTPClientException& e) {
        EXPECT_TRUE(e.Cancelada());
    }
    // While nothing arrives, libcurl may run its progress check only about once a second, so a
    // cancel due at 200 ms can take until about 1200 ms, still far from the 30 s time-out.
    EXPECT_LT(reloj.elapsed(), 1200);
}
