#include "platform/devices/TSerial.h"

#include "platform/base/MessageSink.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{

const int kBaudrates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                          19200, 38400, 56000, 57600, 115200, 128000, 256000};

} // namespace

TSerial::TSerial() : m_puerto(std::make_unique<QSerialPort>())
{
    // The port reports its failures as they happen, right after the system call that failed:
    // errno still holds that call's code. A read that waits in vain is no failure.
    QObject::connect(m_puerto.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
            m_errnoPuerto = errno;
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

QString TSerial::DeviceName() const
{
    const QString nombre = DispositivoPuerto ? DispositivoPuerto(m_port) : QString();
    return nombre.isEmpty() ? QStringLiteral("/dev/ttyS") + QString::number(m_port - 1) : nombre;
}

void TSerial::SetPort(int Numero)
{
    if (Numero == m_port)
        return;
    m_port = Numero;
    if (Active()) {
        Cerrar();
        Abrir();
    }
}

void TSerial::SetBaudrate(int Baudios)
{
    if (!EsBaudrateValido(Baudios)) {
        TMensajeria::Instance().Informar(QStringLiteral("A"), QStringLiteral("Baudrate is not valid"));
        return;
    }
    m_baudrate = Baudios;
    if (Active() && !m_puerto->setBaudRate(m_baudrate))
        FallaPuerto();
}

void TSerial::SetParity(int Paridad)
{
    m_parity = Paridad;
    if (Active() && !AplicarParidad())
        FallaPuerto();
}

void TSerial::SetDataBits(int Bits)
{
    m_dataBits = Bits;
    if (Active() && !AplicarBitsDatos())
        FallaPuerto();
}

void TSerial::SetStopBits(int Bits)
{
    m_stopBits = Bits;
    if (Active() && !AplicarBitsParada())
        FallaPuerto();
}

bool TSerial::Active() const
{
    return m_puerto->isOpen();
}

void TSerial::SetActive(bool Activo)
{
    if (Activo == Active())
        return;
    if (Activo)
        Abrir();
    else
        Cerrar();
}

bool TSerial::AplicarParidad()
{
    return m_puerto->setParity(m_parity == 1   ? QSerialPort::OddParity
                               : m_parity == 2 ? QSerialPort::EvenParity
                                               : QSerialPort::NoParity);
}

bool TSerial::AplicarBitsDatos()
{
    return m_puerto->setDataBits(m_dataBits == 0 ? QSerialPort::Data7 : QSerialPort::Data8);
}

bool TSerial::AplicarBitsParada()
{
    return m_puerto->setStopBits(m_stopBits == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop);
}

void TSerial::Aplicar()
{
    // Each setting is applied whichever fails; each failure is reported.
    QSerialPort& p = *m_puerto;
    const auto comprobar = [this](bool ok) {
        if (!ok)
            FallaPuerto();
    };
    comprobar(p.setBaudRate(m_baudrate));
    comprobar(AplicarParidad());
    comprobar(AplicarBitsDatos());
    comprobar(AplicarBitsParada());
    comprobar(p.setFlowControl(QSerialPort::NoFlowControl));
}

void TSerial::Abrir()
{
    QSerialPort& p = *m_puerto;
    p.setPortName(DeviceName());
    m_errnoPuerto = 0;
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
}

void TSerial::Cerrar()
{
    QSerialPort& p = *m_puerto;
    p.clear(QSerialPort::AllDirections);
    p.setDataTerminalReady(false);
    p.setRequestToSend(false);
    p.clearError();
    p.close();
}

bool TSerial::WriteString(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return true;
    if (!Active()) {
        // What the system answers for a write on a line that is not open.
        Falla(EBADF);
        return false;
    }
    QSerialPort& p = *m_puerto;
    m_errnoPuerto = 0;
    if (p.write(Bytes) != Bytes.size()) {
        FallaPuerto();
        return false;
    }
    const qint64 limite = std::max<qint64>(500, qint64(Bytes.size()) * 20000 / std::max(1, m_baudrate));
    QElapsedTimer reloj;
    reloj.start();
    while (p.bytesToWrite() > 0) {
        const qint64 resto = limite - reloj.elapsed();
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

int TSerial::ReadString(QByteArray& Bytes)
{
    Bytes.clear();
    if (!Active())
        return 0;
    QSerialPort& p = *m_puerto;
    while (Bytes.size() < QueueSize + 1) {
        if (p.bytesAvailable() == 0 && !p.waitForReadyRead(ReadByteWait)) {
            if (p.error() != QSerialPort::TimeoutError && p.error() != QSerialPort::NoError)
                FallaPuerto();
            p.clearError();
            break;
        }
        Bytes.append(p.read(1));
    }
    return int(Bytes.size());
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
    if (OnError)
        OnError(this);
}
