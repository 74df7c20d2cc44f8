// The clocking terminals: addresses, checks and frames as tables of bytes, and the module's
// operations on a real serial line, a pseudo-terminal pair whose other side is a fake terminal
// that records every byte and answers a poll as a terminal does.
#include "PresenciaFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "production/attendance/ProtocoloTerminales.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace ProtocoloTerminal;
constexpr auto kEnq = TDialectoTerminal::Enq;
constexpr auto kDorlet = TDialectoTerminal::Dorlet;

QByteArray Hex(const char* texto)
{
    return QByteArray::fromHex(QByteArray(texto).replace(' ', ""));
}

// ---- Bytes without a line ----

TEST(ProtocoloTerminales, Addresses)
{
    const struct
    {
        TDialectoTerminal dialecto;
        int numero;
        QByteArray bytes;
    } casos[] = {
        {kEnq, 0, Hex("05 30")},  {kEnq, 5, Hex("05 35")}, {kEnq, 9, Hex("05 39")}, {kEnq, 10, Hex("05 41")},
        {kEnq, 12, Hex("05 43")}, {kEnq, 31, Hex("05 56")}, {kEnq, 32, {}},         {kEnq, 40, {}},
        {kEnq, -1, {}},           {kDorlet, 5, "EXFC"},     {kDorlet, 40, "EXFC"},   {kDorlet, -1, "EXFC"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Direccion(c.dialecto, c.numero).toHex(' '), c.bytes.toHex(' ')) << c.numero;
}

TEST(ProtocoloTerminales, ChecksAndFrames)
{
    const QByteArray tarjeta = "21000012340000000000000000001003100313";
    const struct
    {
        TDialectoTerminal dialecto;
        QByteArray comando, comprobacion, trama;
    } casos[] = {
        {kEnq, "H0815", Hex("44"), Hex("1F 30 02 48 30 38 31 35 03 44")},
        {kDorlet, "H0815", "04", "01MH081504FC"},
        {kEnq, "J241213", Hex("4D"), Hex("1F 30 02 4A 32 34 31 32 31 33 03 4D")},
        {kDorlet, "1608151312244", "15", "01M160815131224415FC"},
        {kDorlet, tarjeta.left(36), "13", "01M" + tarjeta + "FC"},
        {kEnq, tarjeta.left(36), Hex("07"), "\x1f" "0\x02" + tarjeta.left(36) + "\x03\x07"},
        // Only digits count in the Dorlet check; an empty command checks to 0.
        {kDorlet, "", "00", "01M00FC"},
        {kDorlet, "ABC", "00", "01MABC00FC"},
        {kDorlet, "7777", "12", "01M777712FC"},
        {kEnq, "", Hex("00"), Hex("1F 30 02 03 00")},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Comprobacion(c.dialecto, c.comando).toHex(' '), c.comprobacion.toHex(' ')) << c.comando.data();
        EXPECT_EQ(Trama(c.dialecto, c.comando).toHex(' '), c.trama.toHex(' ')) << c.comando.data();
    }
}

TEST(ProtocoloTerminales, Commands)
{
    // Friday 13 December 2024 at 08:15.
    const QDateTime viernes(QDate(2024, 12, 13), QTime(8, 15, 40));
    EXPECT_EQ(ComandoHora(viernes.time()), "H0815");
    EXPECT_EQ(ComandoFecha(kEnq, viernes), "J241213");
    EXPECT_EQ(ComandoFecha(kDorlet, viernes), "1608151312244");
    // Monday is 0, Sunday 6.
    EXPECT_EQ(ComandoFecha(kDorlet, QDateTime(QDate(2024, 12, 9), QTime(0, 5))).right(1), "0");
    EXPECT_EQ(ComandoFecha(kDorlet, QDateTime(QDate(2024, 12, 15), QTime(23, 59))), "1623591512246");
    EXPECT_EQ(ComandoTarjeta(1234), "210000123400000000000000000010031003");
    EXPECT_EQ(ComandoTarjeta(1234).size(), 36);
    EXPECT_EQ(ComandoTarjeta(123456789), "2112345678900000000000000000010031003");

    EXPECT_EQ(OrdenHora(kDorlet, viernes.time()), "01MH081504FC");
    EXPECT_EQ(OrdenFecha(kDorlet, viernes), "?01M160815131224415FC");
    EXPECT_EQ(OrdenFecha(kEnq, viernes).toHex(' '), Hex("1F 30 02 4A 32 34 31 32 31 33 03 4D").toHex(' '));
    EXPECT_EQ(OrdenTarjeta(kDorlet, 1234), "?01M21000012340000000000000000001003100313FC");
    EXPECT_EQ(OrdenTarjeta(kEnq, 1234), "?" + Trama(kEnq, ComandoTarjeta(1234)));
    EXPECT_EQ(OrdenTarjeta(kEnq, 1234).right(1), Hex("07"));
    EXPECT_EQ(Sondeo(kDorlet, 7), "?EXFC");
    EXPECT_EQ(Sondeo(kEnq, 12), Hex("05 43"));
    EXPECT_EQ(Sondeo(kEnq, 40), QByteArray());
}

TEST(ProtocoloTerminales, AcknowledgementsAndInactiveTerminals)
{
    EXPECT_EQ(Reconocimiento(kEnq, true), Hex("06"));
    EXPECT_EQ(Reconocimiento(kEnq, false), Hex("15"));
    EXPECT_EQ(Reconocimiento(kDorlet, true), "O");
    EXPECT_EQ(Reconocimiento(kDorlet, false), QByteArray());
    EXPECT_TRUE(EsReconocimiento(Hex("06")));
    for (const QByteArray& m : {Hex("06 78"), Hex("78 06"), Hex("15"), QByteArray(), QByteArray("O")})
        EXPECT_FALSE(EsReconocimiento(m)) << m.toHex().data();
    EXPECT_TRUE(TMDPresencia::EsReconocimiento(QString(QChar(6))));
    EXPECT_FALSE(TMDPresencia::EsReconocimiento(QString(QChar(6)) + QLatin1Char('x')));

    const struct
    {
        const char* lista;
        int numero;
        bool inactivo;
    } casos[] = {
        {" 3, 7 ,12", 3, true}, {" 3, 7 ,12", 7, true},  {" 3, 7 ,12", 12, true}, {" 3, 7 ,12", 1, false},
        {" 3, 7 ,12", 123, false}, {"1 2", 12, true},   {"", 0, false},          {"03", 3, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EsTerminalInactivo(QString::fromLatin1(c.lista), c.numero), c.inactivo) << c.lista << " " << c.numero;
    EXPECT_EQ(DialectoTerminal(QStringLiteral("DORLET")), kDorlet);
    for (const char* tipo : {"", "ENQ", "Dorlet", "OTRO"})
        EXPECT_EQ(DialectoTerminal(QString::fromLatin1(tipo)), kEnq) << tipo;
}

// ---- On a line ----

// The far end of a pseudo-terminal pair: it records what arrives and, once the bytes it waits
// for have come, answers with its chunks, a pause before each.
class TTerminalFalso
{
public:
    TTerminalFalso()
    {
        char nombre[128] = {};
        if (openpty(&m_maestro, &m_esclavo, nombre, nullptr, nullptr) != 0)
            return;
        m_nombre = QString::fromLocal8Bit(nombre);
        termios t {};
        tcgetattr(m_esclavo, &t);
        cfmakeraw(&t);
        tcsetattr(m_esclavo, TCSANOW, &t);
        m_hilo = std::thread([this] { Escuchar(); });
    }
    ~TTerminalFalso()
    {
        m_fin = true;
        if (m_hilo.joinable())
            m_hilo.join();
        if (m_maestro >= 0)
            close(m_maestro);
        if (m_esclavo >= 0)
            close(m_esclavo);
    }
    bool Abierto() const { return m_maestro >= 0; }
    QString Dispositivo() const { return m_nombre; }

    void Responder(const QByteArray& Espera, const QList<QByteArray>& Trozos, int PausaMs)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_espera = Espera;
        m_trozos = Trozos;
        m_pausa = PausaMs;
    }
    // What has arrived once at least Esperados bytes have (a pseudo-terminal hands the bytes to
    // the other side a moment after they are written) and then nothing more for a while.
    QByteArray Recibido(int Esperados = 0)
    {
        QElapsedTimer reloj;
        reloj.start();
        int tamano = -1;
        qint64 desde = 0;
        while (reloj.elapsed() < 2000) {
            int ahora = 0;
            {
                std::lock_guard<std::mutex> l(m_mutex);
                ahora = int(m_recibido.size());
            }
            if (ahora != tamano) {
                tamano = ahora;
                desde = reloj.elapsed();
            } else if (ahora >= Esperados && reloj.elapsed() - desde >= 25) {
                break;
            }
            QThread::msleep(5);
        }
        std::lock_guard<std::mutex> l(m_mutex);
        return m_recibido;
    }
    void Vaciar()
    {
        Recibido();
        std::lock_guard<std::mutex> l(m_mutex);
        m_recibido.clear();
    }
    // Bytes written to the line before anything asks for them.
    void Enviar(const QByteArray& Bytes) { (void)!write(m_maestro, Bytes.constData(), size_t(Bytes.size())); }
    // The line's settings as the device holds them.
    termios Ajustes() const
    {
        termios t {};
        tcgetattr(m_esclavo, &t);
        return t;
    }

private:
    void Escuchar()
    {
        while (!m_fin) {
            pollfd p {m_maestro, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
                continue;
            QList<QByteArray> trozos;
            int pausa = 0;
            {
                // Read and recorded under the lock, so that what has left the device is recorded.
                std::lock_guard<std::mutex> l(m_mutex);
                char b[256];
                const ssize_t n = read(m_maestro, b, sizeof b);
                if (n <= 0)
                    continue;
                m_recibido.append(b, int(n));
                if (!m_espera.isEmpty() && m_recibido.endsWith(m_espera)) {
                    trozos = m_trozos;
                    pausa = m_pausa;
                    m_espera.clear();
                }
            }
            for (const QByteArray& t : trozos) {
                QThread::msleep(pausa);
                Enviar(t);
            }
        }
    }

    int m_maestro = -1, m_esclavo = -1;
    QString m_nombre;
    std::thread m_hilo;
    std::atomic<bool> m_fin {false};
    std::mutex m_mutex;
    QByteArray m_recibido, m_espera;
    QList<QByteArray> m_trozos;
    int m_pausa = 0;
};

class TerminalesPresencia : public PresenciaTest
{
protected:
    void SetUp() override
    {
        PresenciaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(terminal.Abierto());
        // This workstation's COM1 is the pseudo-terminal.
        ConfiguracionInicio().Claves.insert(QStringLiteral("puertocom1"), terminal.Dispositivo());
        Rapido();
    }
    // Short waits: the poll's passes and the terminals' second after opening take no time, and
    // a byte that does not come is given up after 20 ms.
    void Rapido()
    {
        presencia->EsperaTerminales = [this](int ms) { esperas.append(ms); };
        presencia->Serial1.ReadByteWait = 20;
    }
    // A parameters row for a line of eight data bits and one stop bit (a new row holds 0 in
    // both, which asks for seven and two), with the column given.
    void ParametroLinea(const QString& columna, const QVariant& valor)
    {
        if (Leer("SELECT COUNT(*) FROM PARAPRES").toInt() == 0)
            Ejecutar("INSERT INTO PARAPRES (IdRegistro, BitsStop, BitsDatos) VALUES (1, 1, 8)");
        Parametro(columna, valor);
    }
    void Dialecto(const char* tipo) { ParametroLinea(QStringLiteral("TipoTerminal"), QString::fromLatin1(tipo)); }
    // What the module wrote, waiting for as many bytes as the test expects.
    QByteArray Escrito(const QByteArray& Esperado = {}) { return terminal.Recibido(int(Esperado.size())); }
    int Avisos(const QString& texto) const
    {
        int n = 0;
        for (const auto& e : sink.Shown())
            n += e.text.contains(texto) ? 1 : 0;
        return n;
    }
    static QString AvisoPuerto() { return QStringLiteral("¡Ha ocurrido un error en la comunicación por el puerto "); }
    static QString AvisoSerie() { return QStringLiteral("Ha ocurrido un error en la comunicación Serie. Código = "); }

    TTerminalFalso terminal;
    QList<int> esperas;
};

// What goes on the line does not depend on the database engine: these run on SQLite alone.
class LineaTerminales : public TerminalesPresencia
{
};

TEST_P(LineaTerminales, PollsWriteTheAddressAndReturnTheAnswerWhole)
{
    const struct
    {
        const char* tipo;
        int numero;
        QByteArray escrito;
    } casos[] = {
        {"", 5, Hex("05 35")}, {"", 12, Hex("05 43")}, {"", 40, {}}, {"DORLET", 3, "?EXFC"}, {"DORLET", 40, "?EXFC"},
    };
    for (const auto& c : casos) {
        Dialecto(c.tipo);
        terminal.Vaciar();
        EXPECT_EQ(presencia->LeerMarcaje(c.numero), QString()) << c.tipo << c.numero;
        EXPECT_EQ(Escrito(c.escrito).toHex(' '), c.escrito.toHex(' ')) << c.tipo << c.numero;
    }
    EXPECT_TRUE(presencia->ControlComunicacionesConfigurado);
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);

    // The answer arrives in chunks over several passes and comes back as it came, frame and
    // check included, neither checked nor acknowledged.
    Dialecto("");
    terminal.Vaciar();
    const QByteArray respuesta = Hex("1F 30 02") + "0012345678" + Hex("03 7F");
    terminal.Responder(Hex("05 35"), {respuesta.left(4), respuesta.mid(4, 5), respuesta.mid(9)}, 30);
    EXPECT_EQ(presencia->LeerMarcaje(5).toLatin1().toHex(' '), respuesta.toHex(' '));
    EXPECT_EQ(Escrito(Hex("05 35")).toHex(' '), Hex("05 35").toHex(' '));
}

TEST_P(LineaTerminales, ASilentTerminalEndsThePollAfterThreeEmptyPasses)
{
    // The real waits: 100 ms before each pass, up to 100 ms for a byte.
    presencia->EsperaTerminales = [](int ms) { QThread::msleep(ms); };
    presencia->Serial1.ReadByteWait = 100;
    presencia->ConfigurarControlComunicaciones();
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(presencia->LeerMarcaje(5), QString());
    EXPECT_GE(reloj.elapsed(), 550);
    EXPECT_LT(reloj.elapsed(), 1000);
}

TEST_P(LineaTerminales, StaleBytesAreDroppedBeforeAPoll)
{
    ASSERT_TRUE(presencia->PonerEnHora(QDateTime(QDate(2024, 12, 13), QTime(8, 15))));
    terminal.Enviar("viejo");
    terminal.Responder(Hex("05 35"), {"nuevo"}, 30);
    EXPECT_EQ(presencia->LeerMarcaje(5), QStringLiteral("nuevo"));
}

TEST_P(LineaTerminales, TimeDateAndCardCommandsInBothDialects)
{
    const QDateTime viernes(QDate(2024, 12, 13), QTime(8, 15, 22));
    const struct
    {
        const char* tipo;
        QByteArray hora, fecha, tarjeta, tarjetaLarga;
    } casos[] = {
        {"", Hex("1F 30 02 48 30 38 31 35 03 44"), Hex("1F 30 02 4A 32 34 31 32 31 33 03 4D"),
         "?" + Hex("1F 30 02") + "210000123400000000000000000010031003" + Hex("03 07"),
         "?" + Trama(kEnq, "2112345678900000000000000000010031003")},
        {"DORLET", "01MH081504FC", "?01M160815131224415FC", "?01M21000012340000000000000000001003100313FC",
         "?" + Trama(kDorlet, "2112345678900000000000000000010031003")},
    };
    for (const auto& c : casos) {
        Dialecto(c.tipo);
        EXPECT_TRUE(presencia->DesconectarPuerto());
        terminal.Vaciar();
        esperas.clear();
        // The first command opens the line and gives the terminals a second.
        EXPECT_TRUE(presencia->PonerEnHora(viernes));
        EXPECT_EQ(esperas, QList<int>({1000}));
        EXPECT_EQ(Escrito(c.hora).toHex(' '), c.hora.toHex(' ')) << c.tipo;
        terminal.Vaciar();
        EXPECT_TRUE(presencia->PonerEnFecha(viernes));
        EXPECT_EQ(Escrito(c.fecha).toHex(' '), c.fecha.toHex(' ')) << c.tipo;
        terminal.Vaciar();
        esperas.clear();
        presencia->AlmacenarTarjeta(1234);
        EXPECT_EQ(esperas, QList<int>({100}));
        EXPECT_EQ(Escrito(c.tarjeta).toHex(' '), c.tarjeta.toHex(' ')) << c.tipo;
        terminal.Vaciar();
        presencia->AlmacenarTarjeta(123456789);
        EXPECT_EQ(Escrito(c.tarjetaLarga), c.tarjetaLarga) << c.tipo;
    }
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);
}

TEST_P(LineaTerminales, AcknowledgementsAndTheModulesOwnTexts)
{
    const struct
    {
        const char* tipo;
        QByteArray bueno, malo, direccion12, trama;
    } casos[] = {
        {"", Hex("06"), Hex("15"), Hex("05 43"), Hex("1F 30 02 48 30 38 31 35 03 44")},
        {"DORLET", "O", {}, "EXFC", "01MH081504FC"},
    };
    presencia->ConfigurarControlComunicaciones();
    ASSERT_TRUE(presencia->ControlComunicacionesConfigurado);
    for (const auto& c : casos) {
        Dialecto(c.tipo);
        terminal.Vaciar();
        presencia->EnviarReconocimiento(true);
        EXPECT_EQ(Escrito(c.bueno).toHex(' '), c.bueno.toHex(' ')) << c.tipo;
        terminal.Vaciar();
        presencia->EnviarReconocimiento(false);
        EXPECT_EQ(Escrito(c.malo).toHex(' '), c.malo.toHex(' ')) << c.tipo;
        EXPECT_EQ(presencia->DireccionTerminal(12).toLatin1(), c.direccion12) << c.tipo;
        EXPECT_EQ(presencia->ComponerTrama(QStringLiteral("H0815")).toLatin1(), c.trama) << c.tipo;
        EXPECT_EQ(presencia->CalcularLCR(QStringLiteral("H0815")).toLatin1(),
                  Comprobacion(DialectoTerminal(QString::fromLatin1(c.tipo)), "H0815"));
    }
    ParametroLinea(QStringLiteral("TerminalesInactivos"), QStringLiteral(" 3, 7 ,12"));
    for (int n : {3, 7, 12})
        EXPECT_TRUE(presencia->EsTerminalInactivo(n)) << n;
    for (int n : {1, 123})
        EXPECT_FALSE(presencia->EsTerminalInactivo(n)) << n;
}

TEST_P(TerminalesPresencia, LineSettingsComeFromTheParameters)
{
    // No parameters row: port 1 at 9600, no parity, one stop bit, eight data bits.
    presencia->ConfigurarControlComunicaciones();
    ASSERT_TRUE(presencia->ControlComunicacionesConfigurado);
    termios t = terminal.Ajustes();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(presencia->Serial1.Port(), 1);
    EXPECT_EQ(presencia->Serial1.RxEventMode, TSerial::rxMessage);
    EXPECT_EQ(presencia->Serial1.MessageEndChar, 3);
    EXPECT_EQ(presencia->Serial1.MessageAppendCount, 1);

    // Each setting goes to the open line at once. A pseudo-terminal keeps the rate and the stop
    // bits; it holds every character as eight bits without parity, so the line refuses parity
    // and seven bits with the system's "invalid argument" (a serial device takes them).
    const struct
    {
        const char* paridad;
        int stop, datos, velocidad;
        int paridadSerie, datosSerie, stopSerie;
        bool dosStop;
        speed_t baudios;
    } casos[] = {
        {"Par", 2, 8, 19200, 2, 1, 1, true, B19200},
        {"Impar", 1, 8, 2400, 1, 1, 0, false, B2400},
        {"Ninguna", 2, 7, 115200, 0, 0, 1, true, B115200},
        {"Ninguna", 1, 8, 9600, 0, 1, 0, false, B9600},
    };
    const QString invalido = AvisoSerie() + "22; Texto = Invalid argument";
    for (const auto& c : casos) {
        sink.Clear();
        ParametroLinea(QStringLiteral("Paridad"), QString::fromLatin1(c.paridad));
        Parametro(QStringLiteral("BitsStop"), c.stop);
        Parametro(QStringLiteral("BitsDatos"), c.datos);
        Parametro(QStringLiteral("Velocidad"), c.velocidad);
        presencia->ConfigurarControlComunicaciones();
        EXPECT_EQ(presencia->Serial1.Parity(), c.paridadSerie) << c.paridad;
        EXPECT_EQ(presencia->Serial1.DataBits(), c.datosSerie) << c.paridad;
        EXPECT_EQ(presencia->Serial1.StopBits(), c.stopSerie) << c.paridad;
        EXPECT_EQ(presencia->Serial1.Baudrate(), c.velocidad) << c.paridad;
        t = terminal.Ajustes();
        EXPECT_EQ(bool(t.c_cflag & CSTOPB), c.dosStop) << c.paridad;
        EXPECT_EQ(cfgetospeed(&t), c.baudios) << c.paridad;
        for (const auto& e : sink.Shown())
            EXPECT_EQ(e.text, invalido) << c.paridad;
        if (c.paridadSerie == 0 && c.datosSerie == 1) {
            EXPECT_TRUE(sink.Shown().isEmpty()) << c.paridad;
        }
    }
    EXPECT_TRUE(presencia->ControlComunicacionesConfigurado);

    // A rate the line does not know is refused and the previous one stays.
    sink.Clear();
    Parametro(QStringLiteral("Velocidad"), 12345);
    presencia->ConfigurarControlComunicaciones();
    EXPECT_EQ(Avisos(QStringLiteral("Baudrate is not valid")), 1);
    EXPECT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(presencia->Serial1.Baudrate(), 9600);
    t = terminal.Ajustes();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_TRUE(presencia->ControlComunicacionesConfigurado);
}

TEST_P(TerminalesPresencia, APortThatDoesNotOpen)
{
    ParametroLinea(QStringLiteral("Puerto"), 7);
    // A name of this process alone: the port's lock of a device name is shared between processes.
    ConfiguracionInicio().Claves.insert(QStringLiteral("puertocom7"),
                                        QStringLiteral("/dev/no-existe-tarvelo-") + QString::number(getpid()));
    EXPECT_EQ(presencia->LeerMarcaje(5), QString());
    EXPECT_FALSE(presencia->ControlComunicacionesConfigurado);
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown()[0].text, AvisoSerie() + "2; Texto = No such file or directory");
    EXPECT_EQ(sink.Shown()[1].text, AvisoPuerto() + "7");
    EXPECT_EQ(sink.Shown()[1].kind, QStringLiteral("A"));

    // The time is still written, on a line that is not open: the write's failure is the port's
    // notice too. No second is waited for a line that did not open.
    sink.Clear();
    esperas.clear();
    EXPECT_FALSE(presencia->PonerEnHora(QDateTime(QDate(2024, 12, 13), QTime(8, 15))));
    EXPECT_TRUE(esperas.isEmpty());
    ASSERT_EQ(sink.Shown().size(), 3);
    EXPECT_EQ(sink.Shown()[0].text.left(AvisoSerie().size()), AvisoSerie());
    EXPECT_EQ(sink.Shown()[1].text, AvisoPuerto() + "7");
    EXPECT_EQ(sink.Shown()[2].text, AvisoSerie() + "9; Texto = Bad file descriptor");
    EXPECT_FALSE(presencia->PonerEnFecha(QDateTime(QDate(2024, 12, 13), QTime(8, 15))));

    // Silent, the notices go to the process messages.
    sink.Clear();
    auto& mensajeria = TMensajeria::Instance();
    mensajeria.SetGradoSilencioProceso(QStringLiteral("Silenciosa"));
    EXPECT_EQ(presencia->LeerMarcaje(5), QString());
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(mensajeria.MensajeProceso, "\r\n" + AvisoSerie() + "2; Texto = No such file or directory\r\n" +
                                             AvisoPuerto() + "7");
    mensajeria.SetGradoSilencioProceso(QString());

    // Without a device named for it, port 7 is /dev/ttyS6.
    ConfiguracionInicio().Claves.remove(QStringLiteral("puertocom7"));
    EXPECT_EQ(presencia->Serial1.DeviceName(), QStringLiteral("/dev/ttyS6"));
}

TEST_P(TerminalesPresencia, OneOperationAtATimeAndClosing)
{
    // Something that runs in the middle of a poll (here the poll's own wait) and calls the line
    // again is refused: nothing is written in the middle of the poll.
    QString anidado = QStringLiteral("sin llamar");
    bool horaAnidada = true;
    presencia->EsperaTerminales = [&](int) {
        if (anidado == QLatin1String("sin llamar")) {
            anidado = presencia->LeerMarcaje(12);
            horaAnidada = presencia->PonerEnHora(QDateTime(QDate(2024, 12, 13), QTime(8, 15)));
            presencia->EnviarReconocimiento(true);
        }
    };
    EXPECT_EQ(presencia->LeerMarcaje(5), QString());
    EXPECT_EQ(anidado, QString());
    EXPECT_FALSE(horaAnidada);
    EXPECT_EQ(Escrito(Hex("05 35")).toHex(' '), Hex("05 35").toHex(' '));
    EXPECT_EQ(Avisos(QStringLiteral("La línea de los terminales está ocupada por otra operación.")), 3);

    // Afterwards the line is free again.
    Rapido();
    terminal.Vaciar();
    EXPECT_TRUE(presencia->PonerEnHora(QDateTime(QDate(2024, 12, 13), QTime(8, 15))));
    EXPECT_EQ(Escrito(Hex("1F 30 02 48 30 38 31 35 03 44")).toHex(' '), Hex("1F 30 02 48 30 38 31 35 03 44").toHex(' '));

    // Closing the line clears the flag; the next operation opens it again.
    ASSERT_TRUE(presencia->Serial1.Active());
    EXPECT_TRUE(presencia->DesconectarPuerto());
    EXPECT_FALSE(presencia->Serial1.Active());
    EXPECT_FALSE(presencia->ControlComunicacionesConfigurado);
    EXPECT_TRUE(presencia->DesconectarPuerto());
    // An acknowledgement does not open the line.
    presencia->EnviarReconocimiento(true);
    EXPECT_FALSE(presencia->Serial1.Active());
    EXPECT_EQ(Avisos(AvisoSerie() + "9"), 1);
    terminal.Vaciar();
    EXPECT_EQ(presencia->LeerMarcaje(5), QString());
    EXPECT_TRUE(presencia->ControlComunicacionesConfigurado);
    EXPECT_EQ(Escrito(Hex("05 35")).toHex(' '), Hex("05 35").toHex(' '));

    // The module closes its line when it goes; a new company's module reads its own
    // parameters at its first operation.
    presencia.reset();
    Ejecutar("INSERT INTO PARAPRES (IdRegistro, BitsStop, BitsDatos, TipoTerminal) VALUES (1, 1, 8, 'DORLET')");
    presencia = std::make_unique<TMDPresencia>(sesion->Database);
    presencia->ModuloDatosCreate();
    Rapido();
    EXPECT_FALSE(presencia->ControlComunicacionesConfigurado);
    terminal.Vaciar();
    EXPECT_EQ(presencia->LeerMarcaje(5), QString());
    EXPECT_EQ(Escrito("?EXFC"), "?EXFC");
}

INSTANTIATE_FOR_ENGINES(TerminalesPresencia);
INSTANTIATE_TEST_SUITE_P(SQLite, LineaTerminales, ::testing::Values(TSqlEngine::SQLite), EngineName);

} // namespace
