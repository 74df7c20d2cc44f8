#pragma once
// The point-of-sale data module: the terminal parameters (PARAPUNT's one row), the settings the
// logged-in user's till works with (the user's own configuration over those parameters), the
// till's serial devices (receipt printer and cash drawer on one line, the customer display on
// another), the look-up of a typed code as an article or a box of one, and small questions the
// ticket windows ask. It opens no window: notices go through the message sink.

#include "platform/devices/TSerial.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class TXOQDatabase;
class TSqlConnection;
class TMDAlmacen;
class TMDFacturacion;
struct TAjustesImpresoraTicket;

class TMDPuntoVenta : public QObject
{
    Q_OBJECT
    // Read by the main menu: "SI" opens the touch ticket window.
    Q_PROPERTY(QString PantallaModoPLU READ PantallaModoPLU)
public:
    explicit TMDPuntoVenta(TXOQDatabase* Database, QObject* Owner = nullptr);
    // The printer's line is closed, whatever it answers.
    ~TMDPuntoVenta() override;

    TSqlConnection& Conexion() const;

    // Reads the parameters and, when they could be read, works out the active user's settings.
    void ModuloDatosCreate();
    // Reads PARAPUNT's row again (the parameters window does so when it closes); false when the
    // table cannot be read. With no row every column is empty.
    bool RefrescarParametros();
    // A column of the current parameters row (an empty value when there is no row).
    QVariant Parametro(const QString& Columna) const { return m_parametros.value(Columna); }
    QString PantallaModoPLU() const;
    // The row a company starts with (written by the parameters window on an empty table).
    static QVariantMap ValoresParametrosPorDefecto();

    // The effective settings of the user: each setting's default (the parameters' column, the
    // stock parameters' exit warehouse, or a fixed value), replaced by the user's value of the
    // key of its own name; in the ticket header every "|" becomes CR LF. Numbers that are not
    // numbers are 0.
    void InicializaDatosUsuario(const QString& CodigoUsuario);

    int CodigoAgenteTickets = 0;
    int SerieTickets = 0;
    int CodigoClienteTickets = 0;
    QString AlmacenSalidaTickets;
    QString CabeceraTicket;
    QString CuentaCajaTicket;
    QString TieneCajonTPV, PuertoCajonTPV, SecuenciaActivacionCajonTPV;
    QString TieneImpresoraTPV, PuertoImpresoraTPV;
    double VelocidadImpresoraTPV = 0;
    QString ParidadImpresoraTPV;
    int BitsStopImpresoraTPV = 0, BitsDatosImpresoraTPV = 0;
    QString TieneDisplayTPV, PuertoDisplayTPV;
    double VelocidadDisplayTPV = 0;
    QString ParidadDisplayTPV;
    int BitsStopDisplayTPV = 0, BitsDatosDisplayTPV = 0;
    QString SecuenciaActDisplayTPV, SecuenciaDesDisplayTPV;
    int ChrInicializacionImpresoraTickets = 17;
    int ChrColorRojoImpresoraTickets = 19;
    int ChrColorNegroImpresoraTickets = 19;
    int ChrAnchuraSimpleImpresoraTickets = 15;
    int ChrAnchuraDobleImpresoraTickets = 14;
    int NumeroCaracteresVisor = 16;

    // The parameters' habitual customer I (1 to 3), not the user's; another I raises
    // "Cliente habitual no válido, número " + I.
    int CodigoClienteHabitual(int I) const;

    // ---- Devices ----
    TSerial SerialImpresora;
    TSerial SerialDisplay;
    // Opens the line with settings given as the parameters keep them: the port "COM" + digit
    // (anything else, "Impresora Paralelo" among them, names no serial line: nothing opens and
    // the answer is false), the speed (4800 when not a whole number; a speed the line refuses
    // is told once per module and leaves the line closed), parity "" or "Ninguna" none, "Par"
    // even, else odd; stop bits "" or "2" two, else one; data bits "" or "8" eight, else seven.
    // An open line is left as it is. True when the line is open.
    bool ConfigurarSerial(TSerial& Serial, const QString& Puerto, const QString& Velocidad, const QString& Paridad,
                          const QString& BitsStop, const QString& BitsDatos);
    // "27,80,00" as the bytes 27, 80, 0, up to the first empty element; an element that is not a
    // number from 0 to 255 is warned about and ends the bytes.
    static QByteArray DecodificarSecuenciaASCII(const QString& Secuencia);
    // Sends the drawer's bytes on the printer's line when the till has a drawer.
    void AbrirCajon();
    // The text, fitted to the display's width, between the display's two byte sequences.
    void EscribirDisplay(const QString& Mensaje);
    // Texto "=" and Cantidad right-aligned in 16 characters (the label dropped when both do not
    // fit).
    void MensajeDisplay(const QString& Texto, const QString& Cantidad);
    void BorrarDisplay() { EscribirDisplay(QString()); }
    static QString TextoDisplay(const QString& Texto, const QString& Cantidad);

    // ---- Look-ups ----
    // A typed code as an article (any of its codes; the customer's description, quantity 1) or
    // as a box (CAJAARTI: its article, descriptions and quantity). False when it is neither.
    // ArticuloEncontrado, when given, is told the article's own code before the customer's
    // description of it is read (a caller about to price the line may remember the customer's
    // conditions of the article then, and the description is read from them). CodigoPropio, when
    // given, is the article the caller has just read for the code typed by any of its codes
    // (LecturaCodigoArticulo; empty: no article has it), so that look-up is not read again.
    bool BuscaArticulo(const QString& CualquierCodigo, int CodigoCliente, QString& CodigoArticulo,
                       QString& Descripcion, QString& DescripcionAmpliada, double& Cantidad,
                       const std::function<void(const QString&)>& ArticuloEncontrado = {},
                       const std::optional<QString>& CodigoPropio = std::nullopt);
    // Whether the payment method's description says "contado", in any case.
    bool EsFormaPagoContado(int CodigoFormaPago);
    // The amount of a cash movement, in the base currency unless EnMonedaOriginal.
    double ImporteEfectivo(int Contador, bool EnMonedaOriginal);
    // The same from a movement's own Importe and Cambio (a rate 0 leaves the amount as stored),
    // for the listings that read many movements at once.
    static double ImporteEfectivoDe(double Importe, double Cambio, bool EnMonedaOriginal);

    // ---- Printing on the receipt printer ----
    // The ticket (NumeroAlbaran) with the "Venta" layout; OtrosDatos holds "Efectivo" and
    // "Cambio" as Name=Value lines. Nothing without a printer, ticket or readable tables; a
    // printer line that does not open is told.
    void ListarTicket(int Numero, const QString& OtrosDatos);
    // The receipt of a cash movement (Contador) with the layout of its kind.
    void ListarCobroOPago(int Numero);
    // The printer's settings as the printouts use them.
    TAjustesImpresoraTicket AjustesImpresora() const;

    // ---- Cash and the bills ----
    // NombreTabla "COBRO" (sales invoices) or "PAGO" (supplier invoices): Contabilizado, what
    // the till took or paid in cash for the invoice NumeroDocumento; Pendiente, its bills less
    // that, both in the base currency. The bills are those of the invoice's own exercise.
    void CalcularPendienteYContabilizado(const QString& NombreTabla, const QString& NumeroDocumento,
                                         double& Pendiente, double& Contabilizado);

    // Posts a cash collection ("Cobro", "Cobro Metalico": NumeroDocumento "year/bill/instalment"
    // of a receivable bill), a cash payment ("Pago", of a payable bill) or an advance
    // ("Anticipo": NumeroDocumento the movement's Contador) as one entry of two lines in the
    // books of the company they belong to: the bill's (customer's) account against the cash
    // account. Nothing without account, row or amount; refused inside another transaction; a
    // failure leaves nothing and is told.
    void ContabilizarEfecto(const QString& Origen, const QString& NumeroDocumento, const QDateTime& Fecha,
                            const QString& CodigoCuentaCaja, const QString& Descripcion);
    // The same inside the caller's transaction (its own when none is open): false when the
    // posting failed (the caller's transaction marked failed).
    bool ContabilizarEfectoEnTransaccion(const QString& Origen, const QString& NumeroDocumento, const QDateTime& Fecha,
                                         const QString& CodigoCuentaCaja, const QString& Descripcion);

    // The stock data module the article look-up asks (the program's own when none is set).
    TMDAlmacen* Almacen = nullptr;
    // The sales engine the ticket totals come from (the program's own when none is set).
    TMDFacturacion* Facturacion = nullptr;

private:
    void PrepararSerial(TSerial& Serial);
    // The printer's line opened for a printout; false (told) when it does not open.
    bool AbrirImpresora();
    bool ConfigurarImpresora(const QString& Puerto);
    double AlCambio(double Importe, double Cambio) const;
    struct TEfectoAContabilizar {
        int Empresa = 0;
        QString Cuenta;
        double Importe = 0;
        double Cambio = 1;
        bool Haber = true;
        bool Metalico = false;
    };
    // The account, amount and company of what Origen posts; false when there is nothing.
    bool BuscarEfectoAContabilizar(const QString& Origen, const QString& NumeroDocumento,
                                   TEfectoAContabilizar& Efecto);
    bool EmpresaAutorizada(int Empresa);
    TMDAlmacen* AlmacenEnUso() const;

    TXOQDatabase* m_db;
    QVariantMap m_parametros;
    bool m_velocidadAvisada = false;
};
