#pragma once
// The working rules of customers and potential customers kept apart from the windows, so that
// they are checked without a screen or a database: numbering around the reserved web ranges,
// the checks of a customer row with their messages, the automatic ledger account, the
// settings memos (templates, value lists, the protected EDI password) and the addresses of the
// CRM pages and the dashboard.

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The delete question of customers and prospects (their lines go with them).
QString PreguntaEliminarConLineas();

// ---- numbering ----
// Whether Codigo lies in the reserved range Desde..Hasta (both inclusive).
bool EnRangoReservado(qint64 Codigo, qint64 Desde, qint64 Hasta);
// The proposed code: Siguiente, or Hasta + 1 when Siguiente falls in the reserved range.
qint64 CodigoFueraDeRango(qint64 Siguiente, qint64 Desde, qint64 Hasta);

// ---- checks of a customer row ----
// The control being left; Ninguno is the full check before a post.
enum class TControlCliente {
    Ninguno,
    Codigo,
    CodigoPais,
    ClaveIdPaisResidencia,
    DiaPago,
    DiaPago2,
    DiaPago3,
    NumeroCuenta,
    CodigoFPago,
    Otro
};

// What the checks read of the row and of the countries table.
struct TDatosValidacionCliente {
    bool Nuevo = false;
    qint64 Codigo = 0;
    qint64 RangoWebDesde = 0;
    qint64 RangoWebHasta = 0;
    QString CodigoPais;
    bool PaisExiste = true;   // PAIS has CodigoPais
    QString CodigoPaisISO;    // PAIS.CodigoPaisISO of CodigoPais ("" when none)
    QString ClaveIdPaisResidencia;
    QString Origen;
    int DiaPago1 = 0;
    int DiaPago2 = 0;
    int DiaPago3 = 0;
    QString CCC; // entity, branch, control digits and account number joined
    QString CIF;
    qint64 CodigoFPago = 0;  // 0: none
    bool FPagoExiste = true; // FPAGO has CodigoFPago
};

struct TResultadoValidacion {
    bool Correcto = true;
    QStringList Avisos;  // every warning shown, in order
    QString Foco;        // the control that takes the focus after the first failure
};

// Every check that applies to the control, in order; a failed one does not stop the others.
// Besides the checks of every customer window: a tax id given as a Spanish NIF (customers of
// Spain with no identification key or key "1", not intra-community) must be a NIF, NIE or CIF
// with the right check character, and a payment term must exist.
// The ledger account is checked apart (it asks the user and reads another company).
TResultadoValidacion ValidarDatosCliente(const TDatosValidacionCliente& Datos,
                                         TControlCliente Control);

// The countries whose VAT numbers are intra-community (Spain excluded; "XI" Northern Ireland).
bool EsPaisIntracomunitario(const QString& CodigoISO);

// ---- ledger account ----
// The account of a customer code for accounts of Digitos digits: the code itself when it is
// as long as the account, "43" and the code padded with zeros when it fits in Digitos - 2
// digits; otherwise no account and the reason (a code is never cut short, so that two
// customers never share an account).
struct TCuentaAutomatica {
    QString Cuenta;
    QString Aviso;
};
TCuentaAutomatica CuentaContableAutomatica(const QString& CodigoCliente, int Digitos);

// ---- settings memos ----
// Default Key=Value lines (CR LF) and Key=values lists of the customer's instructions.
QString LineasInstruccionesPorDefecto();
QString OpcionesInstrucciones();
// The same for the EDI connection settings.
QString LineasConexionEDIPorDefecto();
QString OpcionesConexionEDI();
// The EDI key holding the partner's FTP password.
extern const QString kClaveAccesoFTP;
// The memo with the FTP password encrypted behind a marker (a value already protected, or
// empty, stays as it is). False (the reason shown) when it cannot be encrypted; the memo is
// then left as it was.
bool ProtegerConexionEDI(const QString& Memo, QString& Resultado);
// The memo with the FTP password in clear, for the masked editor.
QString ConexionEDIEnClaro(const QString& Memo);
// The FTP password of a customer's EDI settings: a protected value unscrambled, an old plain
// value as it stands. The one place that reads it.
QString ClaveAccesoFTPCliente(const QString& CadenaConexionEDI);
// The memo as listings show it: the FTP password's value blank, every other line as stored.
QString ConexionEDIParaListado(const QString& Memo);

// ---- warnings memo ----
// The memo after inserting a heading ("Aviso de Pedido:"...): an empty line before it when the
// memo has lines, an empty line after it, runs of three line breaks reduced to two.
QString InsertarEncabezadoAviso(const QString& Memo, const QString& Encabezado);

// ---- CRM pages and dashboard ----
// The CRM items of the customer "Consultas" list, in order, and the page address of one
// (empty for an item that is not a CRM page). Base: the CRM application's address.
QStringList ElementosCRMCliente();
QString DireccionCRMCliente(const QString& Base, const QString& Elemento);
QStringList ElementosCRMClientePotencial();
QString DireccionCRMClientePotencial(const QString& Base, const QString& Elemento);
// The configuration lines the customer dashboard receives.
QString ConfiguracionDashboardCliente(qint64 Codigo, const QString& CuentaContable);

// ---- potential customers ----
// The CLIENTE columns a converted prospect fills from its own columns of the same name.
const QStringList& ColumnasConversionClientePotencial();
