// The serial-port component over pseudo-terminal pairs (no hardware) and its message assembler
// as a table of byte streams.
#include "PseudoTerminal.h"
#include "support/HerramientasExternas.h"

#include "platform/base/MessageSink.h"
#include "platform/devices/TEnsambladorMensajes.h"
#include "platform/devices/TSerial.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSerialPort>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace
{

// The framing bytes the tables are written with. DefaultsAndWriteWaits also expects TSerial to
// start out with this same pair.
constexpr char STX = 2;
constexpr char ETX = 3;

// ---- Message assembler ----

struct CasoEnsamblador {
    const char* nombre;
    QByteArray entrada;
    // Goes into MessageAppendCount: how many bytes still belong to the message after its end byte.
    int anexos;
    // The messages expected, in order of completion; an empty list means no byte may complete one.
    QList<QByteArray> mensajes;
};

// Each row feeds one stream a byte at a time. In the first, x falls outside a message and is
// dropped, STX opens one, ETX ends its body and one more byte is taken, so the message completes
// on the sixth byte. The row with s and e as trailing bytes fixes the order: while trailing bytes
// are due they are counted before being looked at as start or end bytes.
TEST(EnsambladorMensajes, AssemblesFramedMessagesByTheOrderOfItsTests)
{
    const QByteArray s(1, STX), e(1, ETX);
    const CasoEnsamblador casos[] = {
        {"one trailing byte", "x" + s + "AB" + e + e, 1, {s + "AB" + e + e}},
        {"no trailing bytes: done at the end byte", s + "A" + e + "B", 0, {s + "A" + e}},
        {"a start byte restarts the message", s + "AB" + s + "C" + e, 0, {s + "C" + e}},
        {"end byte outside a message dropped", e + "x" + s + "A" + e, 0, {s + "A" + e}},
        {"trailing bytes equal to STX or ETX kept", s + "A" + e + s + e, 2, {s + "A" + e + s + e}},
        {"bytes after a message dropped", s + "A" + e + "zz" + s + "B" + e, 0, {s + "A" + e, s + "B" + e}},
        {"an unfinished message gives nothing", s + "AB", 0, {}},
    };
    for (const auto& c : casos) {
        // A new assembler for each row, so an unfinished message cannot run into the next one.
        TEnsambladorMensajes ens;
        ens.MessageStartChar = STX;
        ens.MessageEndChar = ETX;
        ens.MessageAppendCount = c.anexos;
        QList<QByteArray> mensajes;
        // Alimentar answers true on the byte that completes a message, and Mensaje is read at that
        // moment because a later start byte begins another.
        for (char b : c.entrada)
            if (ens.Alimentar(b))
                mensajes << ens.Mensaje();
        EXPECT_EQ(mensajes, c.mensajes) << c.nombre;
    }
}

TEST(EnsambladorMensajes, KeepsTheLastMessageUntilTheNextStart)
{
    // Nothing is configured here: the test leans on the default start and end bytes and on no
    // trailing bytes being due.
    TEnsambladorMensajes ens;
    // The literal is split because a hex escape takes every hex digit that follows: "\x02A" would
    // be the single byte 0x2A.
    for (char b : QByteArray("\x02" "A\x03" "zz"))
        ens.Alimentar(b);
    EXPECT_EQ(ens.Estado(), TEnsambladorMensajes::msDone);
    EXPECT_EQ(ens.Mensaje(), QByteArray("\x02" "A\x03"));
}

// ---- Component ----

TEST(Serial, DefaultsAndWriteWaits)
{
    TSerial s;
    EXPECT_EQ(s.Port(), 1);
    EXPECT_EQ(s.Baudrate(), 9600);
    EXPECT_EQ(s.DataBits(), TSerial::d7bit);
    EXPECT_EQ(s.StopBits(), TSerial::st1bit);
    EXPECT_EQ(s.Parity(), TSerial::paNone);
    EXPECT_EQ(s.FlowMode(), TSerial::fcNone);
    EXPECT_EQ(s.RxQueueSize(), 1024);
    EXPECT_EQ(s.MessageStartChar, STX);
    EXPECT_EQ(s.MessageEndChar, ETX);
    EXPECT_EQ(s.NotifyErrors, TSerial::neDialog);
    // Port numbers count from 1 and device names from 0, so port 1 is ttyS0.
    EXPECT_EQ(s.DeviceName(), "/dev/ttyS0");
    // The four results fit bytes * 19200 / baud with a floor of 500: 300 bytes at 4800 give 1200
    // and at 9600 give 600, while 300 at 38400 (150) and 10 at 4800 (40) are raised to 500.
    EXPECT_EQ(TSerial::EsperaEscritura(10, 4800), 500);
    EXPECT_EQ(TSerial::EsperaEscritura(300, 4800), 1200);
    EXPECT_EQ(TSerial::EsperaEscritura(300, 9600), 600);
    EXPECT_EQ(TSerial::EsperaEscritura(300, 38400), 500);
}

// Joins a TSerial to two pseudo-terminals, counts its errors and catches its warnings. The port is
// left closed, so a test can change settings before SetActive(true).
class SerialPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Abierto());
        ASSERT_TRUE(otro.Abierto());
        TMensajeria::Instance().SetSink(&sink);
        // The default is neDialog; with neEvent a failure runs OnError and shows up in errores.
        serie.NotifyErrors = TSerial::neEvent;
        // The default is seven data bits, while the tests also send bytes above 0x7f.
        serie.SetDataBits(TSerial::d8bit);
        serie.ReadByteWait = 20;
        serie.OnError = [this](TSerial*) { ++errores; };
        // Port 1 leads to pty and port 2 to otro; any other number gets a path with no device
        // behind it, which is how the tests make opening fail.
        serie.DispositivoPuerto = [this](int n) {
            return n == 1 ? pty.Dispositivo() : n == 2 ? otro.Dispositivo() : QStringLiteral("/dev/tarvelo-none");
        };
    }
    // The sink is a member of the fixture and goes away with it, so the shared instance must let
    // go of it first.
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    TPseudoTerminal pty;
    TPseudoTerminal otro;
    THeadlessMessageSink sink;
    // Declared after the pairs and the sink, so it is destroyed before them, while its device and
    // sink still exist.
    TSerial serie;
    int errores = 0;
};

TEST_F(SerialPty, WrittenBytesArriveExactlyAndWaitingBytesComeBack)
{
    serie.SetActive(true);
    ASSERT_TRUE(serie.Active());
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // six bytes.
    const QByteArray bytes("\x1b\x40" "Caja\x00\xff\x80", 9);
    EXPECT_TRUE(serie.WriteString(bytes));
    EXPECT_EQ(pty.Leer(int(bytes.size())), bytes);
    EXPECT_TRUE(serie.WriteChar('Z'));
    EXPECT_EQ(pty.Leer(1), "Z");

    pty.Escribir("hola");
    QByteArray leido;
    QElapsedTimer reloj;
    reloj.start();
    // One ReadString may return only part of the text, so the pieces are joined until all four
    // bytes are in or a second has passed.
    while (leido.size() < 4 && reloj.elapsed() < 1000) {
        QByteArray trozo;
        serie.ReadString(trozo);
        leido += trozo;
    }
    EXPECT_EQ(leido, "hola");
    EXPECT_EQ(errores, 0);
}

TEST_F(SerialPty, AnEmptyBufferAnswersZeroAfterOneRead)
{
    serie.SetActive(true);
    // Starts non-empty to show that a read with nothing waiting clears the caller's buffer.
    QByteArray leido("x");
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(serie.ReadString(leido), 0);
    EXPECT_TRUE(leido.isEmpty());
    // With ReadByteWait at 20 the bound is 110 ms: room for one wait and some delay, but not for a
    // string of waits.
    EXPECT_LT(reloj.elapsed(), 3 * serie.ReadByteWait + 50);
    char c = 0;
    EXPECT_EQ(serie.ReadChar(c), 0);
    EXPECT_EQ(serie.RxWaiting(), 0);
}

TEST_F(SerialPty, ReadStringStopsAtTheQueueSizePlusOne)
{
    serie.SetRxQueueSize(4);
    serie.SetActive(true);
    pty.Escribir("abcdefgh");
    QByteArray leido;
    QElapsedTimer reloj;
    reloj.start();
    // All eight bytes must be waiting before the read; otherwise a short result could come from
    // slow arrival instead of the queue size.
    while (serie.RxWaiting() < 8 && reloj.elapsed() < 1000)
        QCoreApplication::processEvents();
    // A queue size of 4 lets five bytes through, and the read stops there although three more are
    // waiting.
    EXPECT_EQ(serie.ReadString(leido), 5);
    EXPECT_EQ(leido, "abcde");
}

TEST_F(SerialPty, AnUnmappedDeviceRunsOnErrorAndStaysClosed)
{
    // Port 3 has no device, so opening fails: one OnError, an error code, and nothing in the sink
    // since the mode is neEvent.
    serie.SetPort(3);
    serie.SetActive(true);
    EXPECT_FALSE(serie.Active());
    EXPECT_EQ(errores, 1);
    EXPECT_NE(serie.ErrorCode(), 0);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(SerialPty, AClosedPortWaitsNothingAndReportsNothing)
{
    EXPECT_EQ(serie.RxWaiting(), 0);
    EXPECT_EQ(serie.TxWaiting(), 0);
    EXPECT_EQ(errores, 0);
}

TEST_F(SerialPty, DialogModeWarnsThroughTheMessageSink)
{
    serie.NotifyErrors = TSerial::neDialog;
    serie.SetPort(3);
    serie.SetActive(true);
    // OnError is still assigned, yet in dialog mode the failure goes to the sink alone.
    EXPECT_EQ(errores, 0);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, serie.ErrorText());

    sink.Clear();
    serie.NotifyErrors = TSerial::neNone;
    // The failed attempt left the port closed, so this tries to open it again and fails again,
    // this time without telling anyone.
    serie.SetActive(true);
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(errores, 0);
}

TEST_F(SerialPty, AChangedPortReopensOnItsDevice)
{
    serie.SetActive(true);
    // Changing the port while it is open closes pty and opens otro without another SetActive.
    serie.SetPort(2);
    ASSERT_TRUE(serie.Active());
    serie.WriteString("B");
    EXPECT_EQ(otro.Leer(1), "B");
    // Nothing should come, so Leer runs to its time limit; 50 ms keeps that short.
    EXPECT_EQ(pty.Leer(1, 50), "");
    serie.SetPort(2);
    EXPECT_TRUE(serie.Active());
    EXPECT_EQ(errores, 0);
}

TEST_F(SerialPty, AnUnacceptedSpeedIsRefusedWhateverTheNotifyMode)
{
    serie.NotifyErrors = TSerial::neNone;
    serie.SetActive(true);
    serie.SetBaudrate(14400);
    EXPECT_EQ(serie.Baudrate(), 14400);
    EXPECT_TRUE(serie.Active());
    // A refused speed leaves the earlier 14400 in place and the port open. The warning reaches the
    // sink even under neNone, and it is the only one, so 14400 itself raised none.
    serie.SetBaudrate(9601);
    EXPECT_EQ(serie.Baudrate(), 14400);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "Baudrate is not valid");
    EXPECT_TRUE(serie.Active());
}

TEST_F(SerialPty, DtrDsrFlowIsRefusedAndTheLineKeepsNoFlowControl)
{
    serie.SetFlowMode(TSerial::fcDTR_DSR);
    serie.SetActive(true);
    EXPECT_TRUE(serie.Active());
    // The refusal counts as one error but does not stop the port from opening or carrying data.
    EXPECT_EQ(errores, 1);
    EXPECT_TRUE(serie.WriteString("ok"));
    EXPECT_EQ(pty.Leer(2), "ok");
}

TEST_F(SerialPty, MessageModeDeliversFramedMessagesFromTheEventLoop)
{
    QList<QByteArray> mensajes;
    serie.RxEventMode = TSerial::rxMessage;
    serie.MessageAppendCount = 1;
    serie.OnMessage = [&](TSerial*, const QByteArray& m) { mensajes << m; };
    serie.SetActive(true);
    pty.Escribir(QByteArray("x\x02" "AB\x03\x03"));
    QElapsedTimer reloj;
    reloj.start();
    // OnMessage is called from the event loop, so the test has to run it until the message comes.
    while (mensajes.isEmpty() && reloj.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0], QByteArray("\x02" "AB\x03\x03"));
}

TEST_F(SerialPty, MessageModeWithoutAHandlerLeavesTheBytesForReadString)
{
    serie.RxEventMode = TSerial::rxMessage;
    int datos = 0;
    serie.OnRxData = [&](TSerial*) { ++datos; };
    serie.SetActive(true);
    pty.Escribir(QByteArray("\x02" "A\x03"));
    QByteArray leido;
    QElapsedTimer reloj;
    reloj.start();
    while (leido.size() < 3 && reloj.elapsed() < 1000) {
        // Events run before each read, giving the component its chance to take the bytes;
        // ReadString must still find them, and OnRxData stays silent in this mode.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QByteArray trozo;
        serie.ReadString(trozo);
        leido += trozo;
    }
    EXPECT_EQ(leido, QByteArray("\x02" "A\x03"));
    EXPECT_EQ(datos, 0);
}

TEST(Serial, ModemLineChangesAreToldInTheirOrder)
{
    TSerial s;
    int lineas = 0;
    // Replaces reading the real lines, so SondearSenales can be driven without opening a port.
    s.LeerSenales = [&] { return lineas; };
    QStringList sucesos;
    s.OnSignalChange = [&](TSerial*, TSerial::eModemInSignal senal, bool estado) {
        sucesos << QStringLiteral("%1=%2").arg(senal).arg(estado);
    };
    s.OnRing = [&](TSerial*) { sucesos << QStringLiteral("ring"); };
    const int todas = QSerialPort::ClearToSendSignal | QSerialPort::DataSetReadySignal |
                      QSerialPort::DataCarrierDetectSignal;
    // Each step is compared with the one before, so the order matters. Going from all three lines
    // to DSR and ring reports 0 and 2 falling, then the ring; 1 is DSR and has not changed. Ring
    // is told only when it rises: holding it or dropping it gives no event.
    const struct
    {
        int lineas;
        QStringList sucesos;
    } pasos[] = {
        {0, {}},
        {todas, {"0=1", "1=1", "2=1"}},
        {todas, {}},
        {QSerialPort::DataSetReadySignal | QSerialPort::RingIndicatorSignal, {"0=0", "2=0", "ring"}},
        {QSerialPort::DataSetReadySignal | QSerialPort::RingIndicatorSignal, {}},
        {0, {"1=0"}},
    };
    for (const auto& p : pasos) {
        sucesos.clear();
        lineas = p.lineas;
        s.SondearSenales();
        EXPECT_EQ(sucesos, p.sucesos) << p.lineas;
    }
    EXPECT_FALSE(s.CTSSignalState);
}

// A pseudo-terminal can neither send nor count a break (the system keeps no count for it), so
// the count is faked here; on the pair the poll must stay quiet.
TEST(Serial, ABreakIsToldOnceForEachGrowthOfTheLinesCount)
{
    TSerial s;
    int cuenta = -1;
    s.LeerSenales = [] { return 0; };
    s.LeerContadorBreak = [&] { return cuenta; };
    int breaks = 0;
    s.OnBreak = [&](TSerial*) { ++breaks; };
    const struct
    {
        int cuenta;
        int breaks;
    } pasos[] = {{-1, 0}, {5, 0}, {5, 0}, {6, 1}, {8, 1}, {8, 0}, {-1, 0}, {9, 0}, {10, 1}};
    for (const auto& p : pasos) {
        breaks = 0;
        cuenta = p.cuenta;
        s.SondearSenales();
        EXPECT_EQ(breaks, p.breaks) << p.cuenta;
    }
}

TEST_F(SerialPty, ALineWithoutABreakCountTellsNoBreakAndReportsNothing)
{
    int breaks = 0;
    serie.OnBreak = [&](TSerial*) { ++breaks; };
    serie.SetActive(true);
    ASSERT_TRUE(serie.Active());
    for (int i = 0; i < 3; ++i)
        serie.SondearSenales();
    EXPECT_EQ(breaks, 0);
    EXPECT_EQ(errores, 0);
}

// A pseudo-terminal keeps no parity of its own (the system drops it), only the input checking.
TEST_F(SerialPty, ParityCheckingFollowsCheckParity)
{
    serie.SetActive(true);
    ASSERT_TRUE(serie.Active());
    // Read through the test's own descriptor, so it shows what the component really set on the
    // terminal.
    const auto comprobada = [this] { return (pty.FlagsEntrada() & INPCK) != 0; };
    // PARMRK would insert marker bytes into the data and IGNPAR would drop bad bytes, so both must
    // stay off even while checking is on.
    const auto marcas = [this] { return (pty.FlagsEntrada() & (PARMRK | IGNPAR)) != 0; };
    EXPECT_TRUE(comprobada());
    EXPECT_FALSE(marcas());
    serie.SetCheckParity(false);
    EXPECT_FALSE(comprobada());
    // Reopening applies the port's own settings again, and the choice with them.
    serie.SetActive(true);
    EXPECT_FALSE(comprobada());
    serie.SetCheckParity(true);
    EXPECT_TRUE(comprobada());
    EXPECT_FALSE(marcas());
    EXPECT_EQ(errores, 0);
}

TEST_F(SerialPty, AWriteLongerThanTheOutputQueueArrivesWhole)
{
    serie.SetTxQueueSize(16);
    serie.SetActive(true);
    ASSERT_TRUE(serie.Active());
    QByteArray bytes;
    // The values wrap at 256 (i = 37 gives 3) but the hundred bytes all differ, so a lost or
    // swapped one shows.
    for (int i = 0; i < 100; ++i)
        bytes.append(char(i * 7));
    EXPECT_TRUE(serie.WriteString(bytes));
    // WriteString returns only after the whole text has left, though it is far longer than the
    // queue of 16.
    EXPECT_EQ(serie.TxWaiting(), 0);
    EXPECT_EQ(pty.Leer(int(bytes.size())), bytes);
    EXPECT_EQ(errores, 0);
}

// The far end is Debian's python3-serial, on a second pseudo-terminal joined to the component's.
class ExtremoPySerial
{
public:
    ExtremoPySerial()
    {
        // The far end prints its device name as its first line. If it does not start or stays
        // silent, the name remains empty, and the test checks that before opening the port.
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(TARVELO_SOURCE_DIR "/tests/platform/devices/extremo_serie.py")});
        if (m_proceso.waitForStarted(5000) && EsperarLinea())
            m_dispositivo = QString::fromLocal8Bit(m_proceso.readLine()).trimmed();
    }
    ~ExtremoPySerial()
    {
        m_proceso.write("quit\n");
        // Asks first and kills only after two seconds; the last wait lets a killed process end
        // before the QProcess is destroyed.
        if (!m_proceso.waitForFinished(2000))
            m_proceso.kill();
        m_proceso.waitForFinished(1000);
    }
    QString Dispositivo() const { return m_dispositivo; }
    QByteArray Leer(int Bytes)
    {
        // Commands and answers are single lines with the data in hex, so zero and newline bytes
        // cannot break them. Without an answer in time the result is empty and the caller's
        // comparison fails.
        m_proceso.write("read " + QByteArray::number(Bytes) + "\n");
        EsperarLinea();
        return QByteArray::fromHex(m_proceso.readLine().trimmed());
    }
    void Escribir(const QByteArray& Bytes)
    {
        m_proceso.write("write " + Bytes.toHex() + "\n");
        // QProcess buffers what is written; this pushes the command out without waiting for an
        // event loop.
        m_proceso.waitForBytesWritten(1000);
    }

private:
    // A whole line of the far end's answer (a pipe may hand it over a few bytes at a time).
    bool EsperarLinea()
    {
        QElapsedTimer reloj;
        reloj.start();
        while (!m_proceso.canReadLine() && reloj.elapsed() < 5000)
            m_proceso.waitForReadyRead(100);
        return m_proceso.canReadLine();
    }
    QProcess m_proceso;
    QString m_dispositivo;
};

bool HayPySerial()
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import serial")});
    // The exit code means something only after a normal exit, so a crash counts as not installed.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(SerialPySerial, BytesReachPySerialExactlyAndItsBytesComeBack)
{
    TV_REQUIERE(HayPySerial(), "python3-serial is not installed");
    ExtremoPySerial extremo;
    ASSERT_FALSE(extremo.Dispositivo().isEmpty());
    TSerial s;
    // This test has neither the fixture's sink nor its error counter, so failures show only in the
    // assertions.
    s.NotifyErrors = TSerial::neNone;
    s.SetDataBits(TSerial::d8bit);
    s.ReadByteWait = 50;
    s.DispositivoPuerto = [&](int) { return extremo.Dispositivo(); };
    s.SetActive(true);
    ASSERT_TRUE(s.Active());
    // Written by hand: ESC @, "Año €" in Windows-1252 (as iconv gives it), ESC #, a zero byte.
    const QByteArray bytes = QByteArray::fromHex("1b4041f16f20801b2300");
    ASSERT_TRUE(s.WriteString(bytes));
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(extremo.Leer(int(bytes.size())).toHex(), bytes.toHex());

    QList<QByteArray> mensajes;
    // Message mode is switched on with the port already open, unlike in the pseudo-terminal tests.
    s.RxEventMode = TSerial::rxMessage;
    s.MessageAppendCount = 1;
    s.OnMessage = [&](TSerial*, const QByteArray& m) { mensajes << m; };
    // 78 comes before the start byte and is dropped; the second 03 is the one trailing byte asked
    // for.
    extremo.Escribir(QByteArray::fromHex("780241420303"));
    QElapsedTimer reloj;
    reloj.start();
    while (mensajes.isEmpty() && reloj.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].toHex(), "0241420303");
}

} // namespace
