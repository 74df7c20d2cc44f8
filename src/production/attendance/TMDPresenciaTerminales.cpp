// The clocking terminals on the workstation's serial line: configuration from the parameters,
// poll, acknowledgements, time, date and cards, in the dialect the parameters choose.
#include "production/attendance/TMDPresencia.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"

#include <QThread>

namespace
{

// A poll ends after this many passes in a row that read nothing.
constexpr int kPasesVaciosFinSondeo = 3;
// The pause before each pass of a poll, and the terminals' time after the line opens.
constexpr int kEsperaPase = 100;
constexpr int kEsperaApertura = 1000;

QString Texto(const QByteArray& Bytes)
{
    // Latin-1 maps each byte 0 to 255 to the character with the same code, so Texto and Bytes undo
    // each other exactly; UTF-8 would alter control frames holding bytes above 127.
    return QString::fromLatin1(Bytes);
}

QByteArray Bytes(const QString& Texto)
{
    return Texto.toLatin1();
}

// The line is one operation's while it lives.
class TLineaTomada
{
public:
    // The constructor raises the flag and the destructor lowers it on every way out, early returns
    // and exceptions included. It does not test the flag, so TomarLinea must have answered true
    // just before.
    explicit TLineaTomada(bool& Ocupada) : m_ocupada(Ocupada) { m_ocupada = true; }
    ~TLineaTomada() { m_ocupada = false; }
    // A copy would lower the flag when it died, while the first holder was still working on the
    // line.
    TLineaTomada(const TLineaTomada&) = delete;
    TLineaTomada& operator=(const TLineaTomada&) = delete;

private:
    bool& m_ocupada;
};

} // namespace

void TMDPresencia::ConfigurarSerial()
{
    Serial1.RxEventMode = TSerial::rxMessage;
    Serial1.MessageStartChar = 0;
    Serial1.MessageEndChar = ProtocoloTerminal::ETX;
    Serial1.MessageAppendCount = 1;
    Serial1.NotifyErrors = TSerial::neEvent;
    Serial1.OnError = [this](TSerial* Sender) { Serial1Error(Sender); };
    Serial1.DispositivoPuerto = [](int Puerto) { return DispositivoPuertoSerie(Puerto); };
    // The waits of this file go through this function, and msleep blocks the calling thread: a
    // poll that reads nothing holds it for about 3 x 100 ms.
    EsperaTerminales = [](int Milisegundos) { QThread::msleep(Milisegundos); };
}

// Only asks whether the line is free, and warns if it is not; it does not take it. The caller must
// create a TLineaTomada straight after a true answer.
bool TMDPresencia::TomarLinea()
{
    if (!m_lineaOcupada)
        return true;
    MensajeAviso(QStringLiteral("La línea de los terminales está ocupada por otra operación."));
    return false;
}

void TMDPresencia::ConfigurarControlComunicaciones()
{
    if (!TomarLinea())
        return;
    TLineaTomada linea(m_lineaOcupada);
    Configurar();
}

// Expects the line to be held already, which is why it does not call TomarLinea: the flag its
// caller has raised would make it refuse.
void TMDPresencia::Configurar()
{
    LeerParametros();
    const TParametrosPresencia& p = m_parametros;
    Serial1.SetPort(p.NumeroPuerto());
    Serial1.SetBaudrate(p.Baudios());
    switch (p.ParidadLinea()) {
    case TParametrosPresencia::TParidad::Ninguna: Serial1.SetParity(0); break;
    case TParametrosPresencia::TParidad::Impar: Serial1.SetParity(1); break;
    case TParametrosPresencia::TParidad::Par: Serial1.SetParity(2); break;
    }
    // The setters take codes, not bit counts: 8 data bits, no parity and 1 stop bit become
    // SetDataBits(1), SetParity(0) and SetStopBits(0). Any stop value other than 1 gives code 1,
    // and any data value other than 8 gives code 0.
    Serial1.SetStopBits(p.BitsParada() == 1 ? 0 : 1);
    Serial1.SetDataBits(p.BitsDeDatos() == 8 ? 1 : 0);
    if (!Serial1.Active())
        Serial1.SetActive(true);
    // Taken from the port's real state, so a failed opening leaves it false and the next operation
    // tries again.
    ControlComunicacionesConfigurado = Serial1.Active();
    if (!ControlComunicacionesConfigurado)
        MensajeAviso(QStringLiteral("¡Ha ocurrido un error en la comunicación por el puerto ") +
                     (p.Puerto == 0 ? QString() : QString::number(p.Puerto)));
}

// Called with the line held. The one-second pause is paid only by the call that opens the port;
// later calls return at once.
bool TMDPresencia::PrepararLinea()
{
    if (ControlComunicacionesConfigurado)
        return true;
    Configurar();
    if (ControlComunicacionesConfigurado)
        EsperaTerminales(kEsperaApertura);
    return ControlComunicacionesConfigurado;
}

// An empty result can mean a busy line, a port that did not open or a terminal that sent nothing;
// the caller cannot tell them apart from the text.
QString TMDPresencia::LeerMarcaje(int NumeroTerminal)
{
    if (!TomarLinea())
        return {};
    TLineaTomada linea(m_lineaOcupada);
    if (!ControlComunicacionesConfigurado)
        Configurar();
    if (!ControlComunicacionesConfigurado)
        return {};
    // Bytes left from an earlier exchange would otherwise be read as the answer to this poll.
    Serial1.ZapTxQueue();
    Serial1.ZapRxQueue();
    Serial1.WriteString(ProtocoloTerminal::Sondeo(Dialecto(), NumeroTerminal));
    QByteArray respuesta;
    for (int vacios = 0; vacios < kPasesVaciosFinSondeo;) {
        EsperaTerminales(kEsperaPase);
        QByteArray leido;
        if (Serial1.ReadString(leido) > 0) {
            respuesta += leido;
            // Only consecutive empty passes count: data on passes 1 and 3 restarts the count, so
            // the poll ends after pass 6, about 600 ms in. A reply arriving in pieces is joined
            // whole.
            vacios = 0;
        } else {
            ++vacios;
        }
    }
    return Texto(respuesta);
}

void TMDPresencia::EnviarReconocimiento(bool Bueno)
{
    if (!TomarLinea())
        return;
    TLineaTomada linea(m_lineaOcupada);
    Serial1.WriteString(ProtocoloTerminal::Reconocimiento(Dialecto(), Bueno));
}

bool TMDPresencia::EsReconocimiento(const QString& Mensaje)
{
    return Mensaje.size() == 1 && ProtocoloTerminal::EsReconocimiento(Bytes(Mensaje));
}

// The result says whether the line was open, not that a terminal accepted the time: no reply is
// read here. PonerEnFecha works the same way.
bool TMDPresencia::PonerEnHora(const QDateTime& HoraOrigen)
{
    if (!TomarLinea())
        return false;
    TLineaTomada linea(m_lineaOcupada);
    const bool abierta = PrepararLinea();
    Serial1.WriteString(ProtocoloTerminal::OrdenHora(Dialecto(), HoraOrigen.time()));
    return abierta;
}

bool TMDPresencia::PonerEnFecha(const QDateTime& FechaOrigen)
{
    if (!TomarLinea())
        return false;
    TLineaTomada linea(m_lineaOcupada);
    const bool abierta = PrepararLinea();
    Serial1.WriteString(ProtocoloTerminal::OrdenFecha(Dialecto(), FechaOrigen));
    return abierta;
}

void TMDPresencia::AlmacenarTarjeta(qint64 NumeroTarjeta)
{
    if (!TomarLinea())
        return;
    TLineaTomada linea(m_lineaOcupada);
    PrepararLinea();
    Serial1.WriteString(ProtocoloTerminal::OrdenTarjeta(Dialecto(), NumeroTarjeta));
    // Spaces out cards sent in a row, with the line still held: 50 cards take at least 5 seconds.
    EsperaTerminales(kEsperaPase);
}

QString TMDPresencia::CalcularLCR(const QString& Mensaje) const
{
    return Texto(ProtocoloTerminal::Comprobacion(Dialecto(), Bytes(Mensaje)));
}

bool TMDPresencia::EsTerminalInactivo(int NumeroTerminal) const
{
    return ProtocoloTerminal::EsTerminalInactivo(m_parametros.TerminalesInactivos, NumeroTerminal);
}

bool TMDPresencia::DesconectarPuerto()
{
    if (!TomarLinea())
        return false;
    TLineaTomada linea(m_lineaOcupada);
    if (Serial1.Active())
        Serial1.SetActive(false);
    // Clearing the flag makes the next operation configure the port again, with the parameters
    // read afresh. Closing an already closed port also returns true.
    ControlComunicacionesConfigurado = Serial1.Active();
    return !Serial1.Active();
}

void TMDPresencia::Serial1Error(TSerial* Sender)
{
    // Does not ask for the line, since an error can arise while an operation holds it.
    TSerial* serie = Sender ? Sender : &Serial1;
    MensajeAviso(QStringLiteral("Ha ocurrido un error en la comunicación Serie. Código = ") +
                 QString::number(serie->ErrorCode()) + QStringLiteral("; Texto = ") + serie->ErrorText());
}

QString TMDPresencia::DireccionTerminal(int Numero) const
{
    return Texto(ProtocoloTerminal::Direccion(Dialecto(), Numero));
}

QString TMDPresencia::ComponerTrama(const QString& Comando) const
{
    return Texto(ProtocoloTerminal::Trama(Dialecto(), Bytes(Comando)));
}
