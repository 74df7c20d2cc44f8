#pragma once
// Supplier invoices after the invoicing run: where an invoice's dues are kept (PAGO, or COBRO
// for a credit invoice whose negative dues are not kept as payables), the checks and defaults
// of a due typed by the user, and the deletion of an invoice, which undoes in one transaction
// everything the run wrote in the company and in its accounting company.

#include "platform/base/Importe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TXOQDatabase;
class TSqlConnection;
class TMDCompras;

class TFacturasCompra
{
public:
    TFacturasCompra(TXOQDatabase* Database, TMDCompras* Compras);

    // What identifies an invoice and its dues.
    struct TFactura
    {
        int CodigoProveedor = 0;
        QString NumeroFactura;
        int Ejercicio = 0, NumeroDocumento = 0, EmpresaContable = 0;
        TImporte TotalFactura;
        QString Contabilizada;
    };
    // False when the invoice does not exist or cannot be read.
    bool LeerFactura(int CodigoProveedor, const QString& NumeroFactura, TFactura& Factura);

    // "PAGO" or "COBRO" (dues numbered from 100); empty when the bills parameter cannot be read.
    QString TablaEfectos(const TFactura& Factura);
    // The table with the accounting company's prefix.
    static QString TablaEfectosEmpresa(const TFactura& Factura, const QString& Tabla);
    // The states of a due not yet managed in that table, in the order the grid offers them.
    static QStringList SituacionesAbiertas(const QString& Tabla);
    // The condition of the invoice's dues in that table (Ejercicio, NumeroEfecto, order range),
    // its two values bound.
    static QString CondicionEfectos(const QString& Tabla);

    // The defaults of a due the user adds: the effect's key, the next order number (plus 100 in
    // COBRO while below 100), "Iniciativa Propia" (PAGO) or "Pendiente Aceptar" (COBRO), the
    // supplier's account, the invoice's date, payment form, bank data, currency and rate. An
    // empty map, with Error, when the supplier has no account in the accounting company.
    QVariantMap NuevoVencimiento(const TFactura& Factura, const QString& Tabla, QString& Error);
    // A due the user adds in the invoice window: a copy of the invoice's last due in that table
    // (all but its grouping reference), with the next order number, the open state of a new due
    // and, in PAGO, the invoice's currency and rate; NuevoVencimiento when the invoice has none.
    QVariantMap NuevoVencimientoCopiado(const TFactura& Factura, const QString& Tabla, QString& Error);
    // The next order number of the invoice's dues in that table, moved past 100 in COBRO.
    static int OrdenCobro(int Siguiente) { return Siguiente < 100 ? Siguiente + 100 : Siguiente; }
    // The warning for a payable due put in edit while it belongs to a grouping bill of the
    // invoice's accounting company (its Referencia names one): the grouping must be adjusted
    // by hand. Empty for a receivable, a due in no grouping, or without the accounting services.
    QString AvisoEfectoAgrupado(const TFactura& Factura, const QString& Tabla, const QVariant& Ejercicio,
                                const QVariant& NumeroEfecto, const QString& Referencia) const;
    // Why a due cannot be saved ("" when it can): no due date, no amount, a state outside the
    // table's open states.
    static QString ValidarVencimiento(const QString& Tabla, const QDateTime& FechaVencimiento,
                                      const TImporte& Importe, const QString& Situacion);

    // Deletes the invoice with what the run wrote: its Intrastat items (found through its
    // receipt lines), the invoice number on its receipt lines, its VAT-book row, its dues and the
    // receipts' journal entries when receipts are posted automatically. Refused, with nothing
    // changed, when a due was already managed. False, with Error, when nothing was deleted.
    bool EliminarFactura(int CodigoProveedor, const QString& NumeroFactura, QString& Error);
    // Why the invoice must not be deleted ("" when it may): a due already managed.
    QString MotivoNoEliminar(const TFactura& Factura);
    // Everything the deletion undoes but the invoice row itself, in the caller's transaction.
    bool DeshacerFactura(const TFactura& Factura, QString& Error);
    // Deletes the dues and computes them again from the invoice's payment form, in one
    // transaction.
    bool RecalcularVencimientos(const TFactura& Factura, QString& Error);

    // The invoice's bank account (entity, branch, control digits, account number) copied to
    // every due of it in that table; false, with Error, when a due cannot be changed.
    bool ActualizarBancoEfectos(const TFactura& Factura, const QString& Tabla, const QStringList& Banco,
                                QString& Error);

    // A rectified-invoice list as it is kept: no empty elements, no trailing separator.
    static QString LimpiarFacturasRectificadas(const QString& Lista);

private:
    TSqlConnection& Conexion() const;
    // The state and next order number of a new due, and in PAGO the invoice's currency and rate.
    bool EstadoYOrdenNuevos(const TFactura& Factura, const QString& Tabla, const QVariant& Moneda,
                            const QVariant& Cambio, QVariantMap& Valores, QString& Error);
    bool EliminarEfectos(const TFactura& Factura, QString& Error);

    TXOQDatabase* m_db;
    TMDCompras* m_compras;
};
