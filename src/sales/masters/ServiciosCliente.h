#pragma once
// The database work of the customer and potential-customer windows, without widgets: numbering,
// look-ups with bound values, the ledger account's company, the pending documents of the
// indicators, the rows that go with a deleted customer, and the conversion of a prospect into
// a customer. Every write runs in one transaction.

#include "platform/base/Importe.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>

class TModuloDatos;
class TSqlConnection;
class TXOQDatabase;

// The delivery terms a customer or a sales document may name, separated by "|".
extern const char* const kIncoterms;

// What the customer and parameters windows ask of the invoicing area: the risk in progress and
// its breakdown, the viewers of pending documents, and reading the saved sales parameters
// again. The area installs its implementation; while none is installed the risk is not shown
// and the breakdown buttons stay hidden.
class IServiciosFacturacionCliente
{
public:
    virtual ~IServiciosFacturacionCliente() = default;
    // False when the risk cannot be computed (the reason has been shown): it is then unknown,
    // never taken as 0.
    virtual bool RiesgoEnCurso(qint64 CodigoCliente, TImporte& Riesgo) = 0;
    virtual void VerDetalleRiesgoEnCurso(qint64 CodigoCliente) = 0;
    // Tipo: "Ofertas", "Pedidos", "Albaranes" or "Facturas".
    virtual void VerDetallePendientes(const QString& Tipo, qint64 CodigoCliente) = 0;
    // The running sales module keeps its own copy of PARAFACT: the parameters window asks it to
    // read the row again when it closes, so that the saved series, alternative lines, number
    // forcing and validation mode govern the next notes and invoices without a restart.
    virtual void RefrescarParametrosFacturacion() = 0;
};
IServiciosFacturacionCliente*& ServiciosFacturacionCliente();

// The values of a new customer's columns besides its code (from the general parameters and
// the first grouping).
QVariantMap ValoresNuevoCliente(TSqlConnection& Conexion);

// The highest code of CLIENTE or OBJTVPOT (or the highest deleted customer code) plus one,
// moved past the reserved range.
qint64 SiguienteCodigo(TSqlConnection& Conexion, const QString& Tabla, qint64 RangoDesde,
                       qint64 RangoHasta);

// Countries.
// Whether FPAGO has the payment term (false also when FPAGO cannot be read).
bool ExisteFormaPago(TSqlConnection& Conexion, qint64 Codigo);
bool ExistePais(TSqlConnection& Conexion, const QString& Codigo);
QString NombrePais(TSqlConnection& Conexion, const QString& Codigo);
QString CodigoPaisISO(TSqlConnection& Conexion, const QString& Codigo);
// Another customer holds the tax number.
bool ExisteOtroClienteConCIF(TSqlConnection& Conexion, const QString& CIF, qint64 Codigo);
// The code of the first grouping in key order ("" when none).
QString PrimeraAgrupacion(TSqlConnection& Conexion);

// ---- bank entities ----
// The names of the entity and branch of the pair; false when the pair does not exist.
bool LeerEntidadSucursal(TSqlConnection& Conexion, const QString& Entidad, const QString& Sucursal,
                         QString& NombreEntidad, QString& NombreSucursal);

// ---- computed fields of the row ----
// The date of the customer's last visit; invalid when it has none (or visits are not kept).
QDateTime FechaUltimaVisitaCliente(TSqlConnection& Conexion, qint64 Codigo);
// The first analysis group of the customer ("" when none).
QString PrimerGrupoAnalisisCliente(TSqlConnection& Conexion, qint64 Codigo);

// ---- ledger account ----
// Whether the general database has the company.
bool ExisteEmpresa(TSqlConnection& General, int CodigoEmpresa);
// The number of digits of the company's ledger accounts (PARACONT.DigitosCuentas); -1 when
// the company has no accounting parameters or the value is not a whole number above 0.
// EmpresaContable names another company whose database this connection reaches (0: its own).
int DigitosCuentasEmpresa(TSqlConnection& Empresa, int EmpresaContable = 0);
bool ExisteCuenta(TSqlConnection& Empresa, const QString& Cuenta, int EmpresaContable = 0);
// The accounting company the invoicing parameters name (PARAFACT.EmpresaContable; 0: none).
int EmpresaContableParametros(TSqlConnection& Empresa);
// The database of an accounting company, "" for the active company or none; and a table of it
// by its qualified name. The company is a code read from the parameters, never typed text.
QString BaseDatosEmpresaContable(int EmpresaContable);
QString TablaEmpresaContable(int EmpresaContable, const QString& Tabla);

// ---- indicators ----
struct TDocumentosPendientes {
    qint64 Ofertas = 0;
    TImporte TotalOfertas;
    qint64 Pedidos = 0;
    TImporte TotalPedidos;
    qint64 Albaranes = 0;
    TImporte TotalAlbaranes;
    qint64 Facturas = 0;
    TImporte TotalFacturas;
};
// Quotes waiting for acceptance, orders waiting to be shipped (the undelivered part of each
// line valued with its discounts and the order's rate, rounded to cents), delivery notes
// waiting for invoicing and invoices made; every amount at its document's rate. False and the
// statement's error when one fails.
bool CalcularDocumentosPendientes(TSqlConnection& Conexion, qint64 Codigo,
                                  TDocumentosPendientes& Resultado, QString& Error);
// The customer's credit limit: its own, or the parameters' default when its own is 0.
TImporte LimiteRiesgoCliente(TSqlConnection& Conexion, qint64 Codigo);

// ---- deletion ----
// Removes the customer's receipt lines, addresses, forced due dates, administrative centres and
// associated records, all or nothing: joined to the caller's transaction when one is open.
// False (nothing removed) when a statement failed.
bool EliminarDatosAsociadosCliente(TXOQDatabase* Database, TModuloDatos* Modulo, qint64 Codigo);

// ---- potential customers ----
struct TResultadoConversion {
    qint64 Codigo = 0; // the new customer's code (0 when nothing was created)
    QString Error;
};
// Creates the customer of a prospect in one transaction: the prospect's own columns, the
// new-customer defaults for the others (Defectos, without Codigo), its analysis groups and its
// contact persons. Nothing is written when any step fails.
TResultadoConversion ConvertirClientePotencial(TXOQDatabase* Database, qint64 Prospecto,
                                               qint64 RangoWebDesde, qint64 RangoWebHasta,
                                               const QVariantMap& Defectos);

// ---- receipt lines ----
// What a receipt line asks of the stock area's article and price services. The area installs
// its implementation; while none is installed, article codes are not checked and nothing is
// recomputed.
class IServiciosArticuloCliente
{
public:
    virtual ~IServiciosArticuloCliente() = default;
    virtual bool ExisteCodigoArticulo(const QString& Codigo) = 0;
    // Descripcion and DescripcionAmpliada of the customer's specification of the article;
    // empty when it gives none.
    virtual QStringList EspecificacionCliente(qint64 Cliente, const QString& Articulo) = 0;
    virtual double PorcentajeIVAVenta(qint64 Cliente, const QString& Articulo) = 0;
    virtual double PorcentajeRgoVenta(qint64 Cliente, const QString& Articulo) = 0;
    virtual TImporte CalculaImporteLinea(int Moneda, double Cantidad, double Precio, double Dto1,
                                         double Dto2, double Dto3) = 0;
};
IServiciosArticuloCliente*& ServiciosArticuloCliente();

// What the recalculation of a receipt line reads and sets.
struct TLineaRecibo {
    qint64 Cliente = 0;
    int Moneda = 0;
    QVariantMap Valores; // the line's fields by name
};
// Recomputes the line from the column the user left (Campo) and the fields changed since its
// last post (Cambiados, which may grow by "Precio"): the description from the specification
// after a new article (the extended one too when CopiarAmpliada), the VAT and surcharge rates
// after a new article or quantity, and the amount when quantity and price are both set and any
// of them or a discount changed.
void CalculoLineaRecibo(IServiciosArticuloCliente& Servicios, const QString& Campo,
                        QStringList& Cambiados, bool CopiarAmpliada, TLineaRecibo& Linea);
