#include "platform/devices/TSerial.h"

#include "platform/base/MessageSink.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace
{

const int kBaudrates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                          19200, 38400, 56000, 57600, 115200, 128000, 256000};

} // namespace

TSerial::TSerial() : m_puerto(std::make_unique<QSerialPort>()), m_sondeo(std::make_unique<QTimer>())
{
    m_sondeo->setInterval(50);
    QObject::connect(m_sondeo.get(), &QTimer::timeout, [this] {
        if (OnSignalChange || OnRing || OnBreak)
            SondearSenales();
    });
    // The port reports its failures as they happen, right after the system call that failed:
    // errno still holds that call's code. A read that waits in vain is no failure.
    QObject::connect(m_puerto.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
            m_errnoPuerto = errno;
    });
    QObject::connect(m_puerto.get(), &QSerialPort::readyRead, [this] { AlLlegarDatos(); });
    QObject::connect(m_puerto.get(), &QSerialPort::bytesWritten, [this](qint64) {
        if (OnTxEmpty && m_puerto->bytesToWrite() == 0)
            OnTxEmpty(this);
    });
}

TSerial::~TSerial()
{
    if (Active())
        Cerrar();
}

bool TSerial::EsBaudrateValido(int Baudios)
{
    return std::find(std::begin(kBaudrates), std::end(kBaudrates), Baudios) != std::end(kBaudrates);
}

int TSerial::EsperaEscritura(int Longitud, int Baudios)
{
    return std::max(500, Longitud * (20000 / std::max(1, Baudios)));
}

QString TSerial::DeviceName() const
{
    const QString nombre = DispositivoPuerto ? DispositivoPuerto(m_port) : QString();
    return nombre.isEmpty() ? QStringLiteral("/dev/ttyS") + QString::number(m_port - 1) : nombre;
}

void TSerial::Reabrir()
{
    if (Active()) {
        Cerrar();
        Abrir();
    }
}

namespace
{

// Stores a changed setting and reopens an open port with it; an equal value does nothing.
template <typename T> bool Cambiar(T& ajuste, T valor)
{
    if (ajuste == valor)
        return false;
    ajuste = valor;
    return true;
}

} // namespace

void TSerial::SetPort(int Numero)
{
    if (Cambiar(m_port, Numero))
        Reabrir();
}

void TSerial::SetBaudrate(int Baudios)
{
    if (!EsBaudrateValido(Baudios)) {
        TMensajeria::Instance().Informar(QStringLiteral("A"), QStringLiteral("Baudrate is not valid"));
        return;
    }
    if (Cambiar(m_baudrate, Baudios) && Active())
        Comprobar(m_puerto->setBaudRate(m_baudrate));
}

void TSerial::SetParity(int Paridad)
{
    if (Cambiar(m_parity, Paridad) && Active()) {
        Comprobar(AplicarParidad());
        Comprobar(AplicarComprobacionParidad());
    }
}

void TSerial::SetDataBits(int Bits)
{
    if (Cambiar(m_dataBits, Bits) && Active())
        Comprobar(AplicarBitsDatos());
}

void TSerial::SetStopBits(int Bits)
{
    if (Cambiar(m_stopBits, Bits) && Active())
        Comprobar(AplicarBitsParada());
}

void TSerial::SetFlowMode(eFlowControl Modo)
{
    if (Cambiar(m_flowMode, Modo) && Active())
        AplicarFlujo();
}

void TSerial::SetCheckParity(bool Activa)
{
    if (Cambiar(m_checkParity, Activa) && Active())
        Comprobar(AplicarComprobacionParidad());
}

void TSerial::SetRxQueueSize(int Bytes)
{
    m_rxQueueSize = Bytes;
    Reabrir();
}

void TSerial::SetTxQueueSize(int Bytes)
{
    m_txQueueSize = Bytes;
    Reabrir();
}

bool TSerial::Active() const
{
    return m_puerto->isOpen();
}

void TSerial::SetActive(bool Activo)
{
    if (Active())
        Cerrar();
    if (Activo)
        Abrir();
}

void TSerial::Comprobar(bool Ok)
{
    if (!Ok)
        FallaPuerto();
}

bool TSerial::AplicarParidad()
{
    static const QSerialPort::Parity paridades[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                    QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                    QSerialPort::SpaceParity};
    return m_puerto->setParity(paridades[std::clamp(m_parity, 0, 4)]);
}

// The port's parity setting decides the line's checking by itself; this one follows CheckParity:
// checked, a byte that fails is read as 0 (no marks in the stream, nothing dropped); unchecked,
// bytes pass as they came.
bool TSerial::AplicarComprobacionParidad()
{
    const int fd = m_puerto->handle();
    termios t {};
    if (tcgetattr(fd, &t) != 0) {
        m_errnoPuerto = errno;
        return false;
    }
    t.c_iflag &= ~tcflag_t(PARMRK | IGNPAR | INPCK);
    if (m_checkParity)
        t.c_iflag |= INPCK;
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        m_errnoPuerto = errno;
        return false;
    }
    return true;
}

bool TSerial::AplicarBitsDatos()
{
    return m_puerto->setDataBits(m_dataBits == d7bit ? QSerialPort::Data7 : QSerialPort::Data8);
}

bool TSerial::AplicarBitsParada()
{
    return m_puerto->setStopBits(m_stopBits == st1bit ? QSerialPort::OneStop : QSerialPort::TwoStop);
}

void TSerial::AplicarFlujo()
{
    QSerialPort& p = *m_puerto;
    switch (m_flowMode) {
    case fcNone: Comprobar(p.setFlowControl(QSerialPort::NoFlowControl)); break;
    case fcRTS_CTS: Comprobar(p.setFlowControl(QSerialPort::HardwareControl)); break;
    case fcXON_XOF: Comprobar(p.setFlowControl(QSerialPort::SoftwareControl)); break;
    case fcDTR_DSR:
        // The system's lines offer no DTR/DSR handshake: said, and no flow control at all rather
        // than a handshake the device does not expect.
        p.setFlowControl(QSerialPort::NoFlowControl);
        Falla(EINVAL);
        break;
    }
}

// A changed line setting is applied to the open port as it stands (one setting at a time): the
// device sees the same line as after closing and reopening, without the DTR drop, without what
// was waiting being lost and without the other settings' refusals told again.
void TSerial::Aplicar()
{
    // Each setting is applied whichever fails; each failure is reported.
    Comprobar(m_puerto->setBaudRate(m_baudrate));
    Comprobar(AplicarParidad());
    Comprobar(AplicarComprobacionParidad());
    Comprobar(AplicarBitsDatos());
    Comprobar(AplicarBitsParada());
    AplicarFlujo();
}

void TSerial::Abrir()
{
    QSerialPort& p = *m_puerto;
    p.setPortName(DeviceName());
    m_errnoPuerto = 0;
    m_ensamblador.Reiniciar();
    if (!p.open(QIODevice::ReadWrite)) {
        FallaPuerto();
        return;
    }
    Aplicar();
    // A line without modem-control lines (a USB adapter without them, a pseudo-terminal) cannot
    // raise DTR and RTS: that is no failure of the line.
    const auto levantar = [this, &p](bool ok) {
        if (!ok && p.error() != QSerialPort::UnsupportedOperationError)
            FallaPuerto();
        p.clearError();
    };
    levantar(p.setDataTerminalReady(true));
    levantar(p.setRequestToSend(true));
    m_breaks = -1;
    m_sondeo->start();
}

void TSerial::Cerrar()
{
    m_sondeo->stop();
    QSerialPort& p = *m_puerto;
    p.clear(QSerialPort::AllDirections);
    p.setDataTerminalReady(false);
    p.setRequestToSend(false);
    p.clearError();
    p.close();
}

void TSerial::AlLlegarDatos()
{
    if (RxEventMode == rxNormal) {
        if (OnRxData)
            OnRxData(this);
        return;
    }
    // Without a message handler the bytes wait for ReadString.
    if (!OnMessage)
        return;
    m_ensamblador.MessageStartChar = MessageStartChar;
    m_ensamblador.MessageEndChar = MessageEndChar;
    m_ensamblador.MessageAppendCount = MessageAppendCount;
    const QByteArray llegado = m_puerto->readAll();
    for (char c : llegado)
        if (m_ensamblador.Alimentar(c) && OnMessage)
            OnMessage(this, m_ensamblador.Mensaje());
}

void TSerial::SondearSenales()
{
    int senales = 0;
    if (LeerSenales) {
        senales = LeerSenales();
    } else {
        if (!Active())
            return;
        senales = int(m_puerto->pinoutSignals());
        // A line without modem lines (a pseudo-terminal) is no failure to report every 50 ms.
        m_puerto->clearError();
    }
    const auto cambio = [&](bool& estado, int bit, eModemInSignal senal) {
        const bool ahora = (senales & bit) != 0;
        if (ahora == estado)
            return;
        estado = ahora;
        if (OnSignalChange)
            OnSignalChange(this, senal, ahora);
    };
    cambio(CTSSignalState, QSerialPort::ClearToSendSignal, msCTS);
    cambio(DSRSignalState, QSerialPort::DataSetReadySignal, msDSR);
    cambio(RLSDSignalState, QSerialPort::DataCarrierDetectSignal, msRLSD);
    const bool ring = (senales & QSerialPort::RingIndicatorSignal) != 0;
    if (ring && !m_ring && OnRing)
        OnRing(this);
    m_ring = ring;
    // The count grows by one for each break the line received: any growth since the last poll
    // is told once.
    const int breaks = ContadorBreak();
    if (breaks >= 0 && m_breaks >= 0 && breaks > m_breaks && OnBreak)
        OnBreak(this);
    m_breaks = breaks;
}

int TSerial::ContadorBreak()
{
    if (LeerContadorBreak)
        return LeerContadorBreak();
    serial_icounter_struct cuentas {};
    if (!Active() || ioctl(m_puerto->handle(), TIOCGICOUNT, &cuentas) != 0)
        return -1;
    return cuentas.brk;
}

bool TSerial::WriteString(const QByteArray& Bytes)
{
    return EscribirConEspera(Bytes, EsperaEscritura(int(Bytes.size()), m_baudrate));
}

bool TSerial::WriteChar(char Byte)
{
    return EscribirConEspera(QByteArray(1, Byte), 1000);
}

bool TSerial::EscribirConEspera(const QByteArray& Bytes, int Limite)
{
    if (Bytes.isEmpty())
        return true;
    if (!Active()) {
        // What the system answers for a write on a line that is not open.
        Falla(EBADF);
        return false;
    }
    QElapsedTimer reloj;
    reloj.start();
    // The line is handed at most TxQueueSize bytes at a time, all within the one wait.
    const qsizetype trozo = std::max(1, m_txQueueSize);
    for (qsizetype desde = 0; desde < Bytes.size(); desde += trozo)
        if (!EscribirTrozo(Bytes.mid(desde, trozo), Limite, reloj))
            return false;
    return true;
}

bool TSerial::EscribirTrozo(const QByteArray& Bytes, int Limite, const QElapsedTimer& Reloj)
{
    QSerialPort& p = *m_puerto;
    m_errnoPuerto = 0;
    if (p.write(Bytes) != Bytes.size()) {
        FallaPuerto();
        return false;
    }
    while (p.bytesToWrite() > 0) {
        const qint64 resto = Limite - Reloj.elapsed();
        if (resto <= 0 || !p.waitForBytesWritten(int(resto))) {
            if (p.error() == QSerialPort::TimeoutError || p.error() == QSerialPort::NoError || resto <= 0) {
                p.clearError();
                Falla(ETIMEDOUT);
            } else {
                FallaPuerto();
            }
            return false;
        }
    }
    return true;
}

int TSerial::ReadChar(char& Byte)
{
    if (!Active())
        return 0;
    QSerialPort& p = *m_puerto;
    if (p.bytesAvailable() == 0 && !p.waitForReadyRead(ReadByteWait)) {
        if (p.error() != QSerialPort::TimeoutError && p.error() != QSerialPort::NoError)
            FallaPuerto();
        p.clearError();
        return 0;
    }
    return p.getChar(&Byte) ? 1 : 0;
}

int TSerial::ReadString(QByteArray& Bytes)
{
    Bytes.clear();
    char c = 0;
    while (Bytes.size() < m_rxQueueSize + 1 && ReadChar(c) == 1)
        Bytes.append(c);
    return int(Bytes.size());
}

int TSerial::RxWaiting()
{
    if (!Active())
        return 0;
    // What the port has taken in plus what the driver still holds.
    int enDriver = 0;
    if (ioctl(m_puerto->handle(), FIONREAD, &enDriver) != 0) {
        Falla(errno);
        enDriver = 0;
    }
    return int(m_puerto->bytesAvailable()) + enDriver;
}

int TSerial::TxWaiting()
{
    if (!Active())
        return 0;
    int enDriver = 0;
    if (ioctl(m_puerto->handle(), TIOCOUTQ, &enDriver) != 0) {
        Falla(errno);
        enDriver = 0;
    }
    return int(m_puerto->bytesToWrite()) + enDriver;
}

void TSerial::ZapTxQueue()
{
    if (!m_puerto->clear(QSerialPort::Output))
        FallaPuerto();
}

void TSerial::ZapRxQueue()
{
    if (!m_puerto->clear(QSerialPort::Input))
        FallaPuerto();
}

void TSerial::Break(int Milisegundos)
{
    if (!m_puerto->setBreakEnabled(true)) {
        FallaPuerto();
        return;
    }
    QThread::msleep(static_cast<unsigned long>(std::max(0, Milisegundos)));
    if (!m_puerto->setBreakEnabled(false))
        FallaPuerto();
}

void TSerial::SetSignal(eModemOutSignal Senal, bool Estado)
{
    const bool ok = Senal == msDTR ? m_puerto->setDataTerminalReady(Estado) : m_puerto->setRequestToSend(Estado);
    if (!ok)
        FallaPuerto();
}

void TSerial::FallaPuerto()
{
    // The system's code and its text when the port's failure came from a system call; the
    // port's own account otherwise.
    QSerialPort& p = *m_puerto;
    const int sistema = m_errnoPuerto;
    const QString texto = sistema > 0 ? QString() : p.errorString();
    const int codigo = sistema > 0 ? sistema : int(p.error());
    m_errnoPuerto = 0;
    p.clearError();
    Falla(codigo, texto);
}

void TSerial::Falla(int Codigo, const QString& Texto)
{
    m_errorCode = Codigo;
    m_errorText = Texto.isEmpty() ? QString::fromLocal8Bit(std::strerror(Codigo)) : Texto;
    // The platform opens no dialog of its own: a warning through the message sink stands for it.
    if (NotifyErrors == neDialog)
        TMensajeria::Instance().Informar(QStringLiteral("A"), m_errorText);
    else if (NotifyErrors == neEvent && OnError)
        OnError(this);
}
