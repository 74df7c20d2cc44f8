#pragma once
// The serial-port component: one line of the workstation with its settings (port number, baud
// rate, parity, data and stop bits, flow control), opened for reading and writing with DTR and
// RTS raised, bounded writes and byte-by-byte reads, and events for what the line delivers.
//
// Events are raised on the thread that owns the component, from the port's own notifications
// (so only while that thread runs an event loop); no second thread touches the port, so closing
// waits for nothing. The blocking reads and writes work without an event loop: every wait is the
// port's own and bounded.
//
// A port is named by its number, as the program always did ("COM" + n). This platform has no
// such names: the owner says which device a number means (DispositivoPuerto), and a number it
// does not name is /dev/ttyS + (n - 1).

#include "platform/devices/TEnsambladorMensajes.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QElapsedTimer;
class QSerialPort;
class QTimer;

class TSerial
{
public:
    enum eParity { paNone, PaOdd, paEven, paMark, paSpace };
    enum eDataBits { d7bit, d8bit };
    enum eStopBits { st1bit, st2bit };
    enum eFlowControl { fcNone, fcRTS_CTS, fcDTR_DSR, fcXON_XOF };
    enum eOpModes { rxNormal, rxMessage };
    enum eNotifyErr { neDialog, neEvent, neNone };
    enum eModemInSignal { msCTS, msDSR, msRLSD };
    enum eModemOutSignal { msRTS, msDTR };

    TSerial();
    // An open port is closed.
    ~TSerial();
    TSerial(const TSerial&) = delete;
    TSerial& operator=(const TSerial&) = delete;

    // ---- Settings ----
    // A changed port number (or any queue size written) closes and reopens an open port; a
    // changed line setting is applied to it at once; an equal value does nothing.
    // Port number (default 1).
    void SetPort(int Numero);
    int Port() const { return m_port; }
    // Accepts 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200,
    // 128000 and 256000; any other rate shows "Baudrate is not valid" (whatever NotifyErrors
    // says) and the previous one stays.
    void SetBaudrate(int Baudios);
    int Baudrate() const { return m_baudrate; }
    void SetParity(int Paridad);
    int Parity() const { return m_parity; }
    // The default is seven bits.
    void SetDataBits(int Bits);
    int DataBits() const { return m_dataBits; }
    void SetStopBits(int Bits);
    int StopBits() const { return m_stopBits; }
    // fcDTR_DSR has no equivalent here: opening reports it and the line keeps no flow control.
    void SetFlowMode(eFlowControl Modo);
    eFlowControl FlowMode() const { return m_flowMode; }
    // Received bytes are checked against the parity (default): a byte that fails it is read as
    // 0. Off, bytes pass as they came. Applied to an open port at once.
    void SetCheckParity(bool Comprobar);
    bool CheckParity() const { return m_checkParity; }
    // Queue sizes: any value written reopens an open port. ReadString reads at most
    // RxQueueSize + 1 bytes; a write hands the line at most TxQueueSize bytes at a time, the
    // next ones once those have left.
    void SetRxQueueSize(int Bytes);
    int RxQueueSize() const { return m_rxQueueSize; }
    void SetTxQueueSize(int Bytes);
    int TxQueueSize() const { return m_txQueueSize; }

    // What arriving bytes do: rxNormal fires OnRxData; rxMessage feeds them to the message
    // assembler while OnMessage is set (otherwise they wait for ReadString).
    eOpModes RxEventMode = rxNormal;
    char MessageStartChar = 2;
    char MessageEndChar = 3;
    int MessageAppendCount = 0;
    eNotifyErr NotifyErrors = neDialog;

    // The device of a port number; an empty answer (or none set) means /dev/ttyS + (n - 1).
    std::function<QString(int)> DispositivoPuerto;
    QString DeviceName() const;

    // ---- Line ----
    // Writing True opens the port (closing it first when open), applies the settings and raises
    // DTR and RTS; False drops what is pending, lowers them and closes. A failure is reported;
    // Active tells whether the port is open.
    void SetActive(bool Activo);
    bool Active() const;
    // Writes the bytes, waiting for them to leave at most the larger of 500 ms and
    // length x (20000 div baud rate) ms. False (after the report) on failure or time-out.
    bool WriteString(const QByteArray& Bytes);
    // One byte (the low 8 bits of the code), waited for at most 1000 ms.
    bool WriteChar(char Byte);
    static int EsperaEscritura(int Longitud, int Baudios);
    // Reads at most one byte, waited for at most ReadByteWait ms; the count read (0 or 1).
    int ReadChar(char& Byte);
    // Reads byte by byte until a read brings nothing or RxQueueSize + 1 bytes have come.
    int ReadString(QByteArray& Bytes);
    int ReadByteWait = 100;
    // Bytes waiting to be read, to be sent; 0 on a closed port.
    int RxWaiting();
    int TxWaiting();
    // Drop what is waiting to be written (Tx), or what has arrived and was not read (Rx).
    void ZapTxQueue();
    void ZapRxQueue();
    // Holds the line in the break state for the given milliseconds.
    void Break(int Milisegundos);
    void SetSignal(eModemOutSignal Senal, bool Estado);

    // ---- Errors ----
    // The system's error code of the last failure and its text.
    int ErrorCode() const { return m_errorCode; }
    QString ErrorText() const { return m_errorText; }

    // ---- Events, with this component as sender ----
    std::function<void(TSerial* Sender)> OnError;
    std::function<void(TSerial* Sender)> OnRxData;
    std::function<void(TSerial* Sender)> OnTxEmpty;
    std::function<void(TSerial* Sender, const QByteArray& RxMessage)> OnMessage;
    // A modem input line changed (CTS, DSR, RLSD, told in that order), the ring line rose, a
    // break came in: the lines and the line's break count are asked every 50 ms while the port
    // is open and one of these is set. A line that keeps no break count (a pseudo-terminal, some
    // USB adapters) never tells a break.
    std::function<void(TSerial* Sender, eModemInSignal Signal, bool SignalState)> OnSignalChange;
    std::function<void(TSerial* Sender)> OnRing;
    std::function<void(TSerial* Sender)> OnBreak;
    bool CTSSignalState = false;
    bool DSRSignalState = false;
    bool RLSDSignalState = false;
    // Asks the modem lines once and tells what changed (the poll's step).
    void SondearSenales();
    // The modem input lines as QSerialPort::PinoutSignals bits; the port's own unless replaced
    // (tests: a pseudo-terminal has no modem lines).
    std::function<int()> LeerSenales;
    // Breaks the line has received since it was set up, or -1 when it keeps no such count; the
    // line's own unless replaced (tests: a pseudo-terminal can neither send nor count a break).
    std::function<int()> LeerContadorBreak;

    static bool EsBaudrateValido(int Baudios);

private:
    void Reabrir();
    void Aplicar();
    void Comprobar(bool Ok);
    bool AplicarParidad();
    bool AplicarBitsDatos();
    bool AplicarBitsParada();
    bool AplicarComprobacionParidad();
    int ContadorBreak();
    void AplicarFlujo();
    void Abrir();
    void Cerrar();
    void AlLlegarDatos();
    // Records a failure of the port (its system code when it gave one) and reports it.
    void FallaPuerto();
    void Falla(int Codigo, const QString& Texto = {});
    bool EscribirConEspera(const QByteArray& Bytes, int Limite);
    bool EscribirTrozo(const QByteArray& Bytes, int Limite, const QElapsedTimer& Reloj);

    std::unique_ptr<QSerialPort> m_puerto;
    int m_port = 1;
    int m_baudrate = 9600;
    int m_parity = paNone;
    int m_dataBits = d7bit;
    int m_stopBits = st1bit;
    eFlowControl m_flowMode = fcNone;
    bool m_checkParity = true;
    int m_rxQueueSize = 1024;
    int m_txQueueSize = 1024;
    int m_errorCode = 0;
    QString m_errorText;
    // errno as the port's last failing system call left it.
    int m_errnoPuerto = 0;
    TEnsambladorMensajes m_ensamblador;
    std::unique_ptr<QTimer> m_sondeo;
    bool m_ring = false;
    // The break count at the last poll; -1 until the first one after opening.
    int m_breaks = -1;
};
