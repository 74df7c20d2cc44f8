#pragma once
// A pseudo-terminal pair for serial-line tests: the component opens the slave side by its name,
// the test reads and writes the master side as the device at the other end of the cable.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class TPseudoTerminal
{
public:
    TPseudoTerminal()
    {
        char nombre[128] = {};
        if (openpty(&m_maestro, &m_esclavo, nombre, nullptr, nullptr) != 0)
            return;
        m_nombre = QString::fromLocal8Bit(nombre);
        termios t {};
        tcgetattr(m_esclavo, &t);
        cfmakeraw(&t);
        tcsetattr(m_esclavo, TCSANOW, &t);
    }
    ~TPseudoTerminal()
    {
        if (m_maestro >= 0)
            close(m_maestro);
        if (m_esclavo >= 0)
            close(m_esclavo);
    }
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    bool Abierto() const { return m_maestro >= 0; }
    QString Dispositivo() const { return m_nombre; }
    // The line's input flags as the component left them (a pair shares one terminal's settings).
    tcflag_t FlagsEntrada() const
    {
        termios t {};
        tcgetattr(m_esclavo, &t);
        return t.c_iflag;
    }

    void Escribir(const QByteArray& Bytes) { (void)!write(m_maestro, Bytes.constData(), size_t(Bytes.size())); }

    // What arrives within EsperaMs, returning as soon as Esperados bytes have come.
    QByteArray Leer(int Esperados, int EsperaMs = 1000)
    {
        QByteArray leido;
        QElapsedTimer reloj;
        reloj.start();
        while (leido.size() < Esperados && reloj.elapsed() < EsperaMs) {
            pollfd p {m_maestro, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char buf[512];
            const ssize_t n = read(m_maestro, buf, sizeof buf);
            if (n > 0)
                leido.append(buf, int(n));
        }
        return leido;
    }

private:
    int m_maestro = -1;
    int m_esclavo = -1;
    QString m_nombre;
};
