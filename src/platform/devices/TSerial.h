#pragma once
// The serial-port component: one line of the workstation with its settings (port number, baud
// rate, parity, data and stop bits), opened for reading and writing with DTR and RTS raised,
// bounded writes and byte-by-byte reads, and an error event that carries the system's error
// code and text of the last failure. It works without an event loop: every wait is the port's
// own, bounded, and nothing else runs during it.
//
// A port is named by its number, as the program always did ("COM" + n). This platform has no
// such names: the owner says which device a number means (DispositivoPuerto), and a number it
// does not name is /dev/ttyS + (n - 1).

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

class TSerial
{
public:
    TSerial();
    // An open port is closed.
    ~TSerial();
    TSerial(const TSerial&) = delete;
    TSerial& operator=(const TSerial&) = delete;

    // ---- Settings ----
    // Port number (default 1). Another number on an open port reopens it on its device.
    void SetPort(int Numero);
    int Port() const { return m_port; }
    // Accepts 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200,
    // 128000 and 256000; any other rate shows "Baudrate is not valid" and the previous one stays.
    void SetBaudrate(int Baudios);
    int Baudrate() const { return m_baudrate; }
    // 0 none, 1 odd, 2 even.
    void SetParity(int Paridad);
    int Parity() const { return m_parity; }
    // 0 seven bits, 1 eight bits.
    void SetDataBits(int Bits);
    int DataBits() const { return m_dataBits; }
    // 0 one stop bit, 1 two.
    void SetStopBits(int Bits);
    int StopBits() const { return m_stopBits; }
    // Each setting is applied at once to an open port.

    // Receiving framed messages: kept for the owner's sake; no message event is delivered, the
    // owner reads with ReadString.
    enum TRxMode { rmChars, rmFramedMessages };
    TRxMode RxMode = rmChars;
    char StartChar = 0;
    char EndChar = 3;
    int AppendedChars = 0;
    // Size of the input and output queues.
    int QueueSize = 1024;

    // The device of a port number; an empty answer (or none set) means /dev/ttyS + (n - 1).
    std::function<QString(int)> DispositivoPuerto;
    QString DeviceName() const;

    // ---- Line ----
    // Opening applies the settings and raises DTR and RTS; closing drops what is pending, lowers
    // them and closes the port. A failure fires OnError; Active tells whether the port is open.
    void SetActive(bool Activo);
    bool Active() const;
    // Writes the bytes, waiting for them to leave at most the larger of 500 ms and
    // length x 20000 / baud rate ms. False (after OnError) on failure or time-out.
    bool WriteString(const QByteArray& Bytes);
    // Reads what the port delivers, one byte at a time, each waited for at most ReadByteWait ms,
    // until a byte does not come or QueueSize + 1 bytes have come. Returns how many were read.
    int ReadString(QByteArray& Bytes);
    int ReadByteWait = 100;
    // Drop what is waiting to be written (Tx), or what has arrived and was not read (Rx).
    void ZapTxQueue();
    void ZapRxQueue();

    // ---- Errors ----
    // The system's error code of the last failure and its text.
    int ErrorCode() const { return m_errorCode; }
    QString ErrorText() const { return m_errorText; }
    // Fired after every failure, with this component as sender.
    std::function<void(TSerial* Sender)> OnError;

    static bool EsBaudrateValido(int Baudios);

private:
    void Aplicar();
    bool AplicarParidad();
    bool AplicarBitsDatos();
    bool AplicarBitsParada();
    void Abrir();
    void Cerrar();
    // Records a failure of the port (its system code when it gave one) and fires OnError.
    void FallaPuerto();
    void Falla(int Codigo, const QString& Texto = {});

    std::unique_ptr<QSerialPort> m_puerto;
    int m_port = 1;
    int m_baudrate = 9600;
    int m_parity = 0;
    int m_dataBits = 1;
    int m_stopBits = 0;
    int m_errorCode = 0;
    QString m_errorText;
    // errno as the port's last failing system call left it.
    int m_errnoPuerto = 0;
};
