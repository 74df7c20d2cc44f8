#pragma once
// The due dates of one invoice as the invoice window shows and keeps them: the receivable bills
// (COBRO, orders 1 to 99) or, for a negative invoice whose negative bills are payments, the
// payable ones (PAGO, orders from 100), both in the invoice's accounting company's database
// reached by qualified table names on the company connection. Widget-free: the window shows the
// rows, this class reads and writes them, every multi-row write in one transaction.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TXOQDatabase;
class TMDFacturacion;
class TSqlConnection;

// The table and range of an invoice's due dates. Tabla empty: none shown (provisional mode).
struct TEfectosFactura
{
    QString Tabla;            // "COBRO" or "PAGO"
    QString TablaCualificada; // in the accounting company's database
    int EmpresaContable = 0;
    int Ejercicio = 0;
    int NumeroEfecto = 0;
    int OrdenDesde = 0, OrdenHasta = 0;
    QStringList Situaciones; // the states of bills not yet managed (the grid's pick list)
    bool Pago() const { return Tabla == QLatin1String("PAGO"); }
};

class TVencimientosFactura
{
public:
    TVencimientosFactura(TXOQDatabase* Database, TMDFacturacion* Facturacion);

    // The accounting link's grouping test of a bill ("Cobro"/"Pago", its reference). While no
    // accounting program is linked no bill belongs to a grouping.
    std::function<bool(const QString& Tipo, const QString& Referencia)> EsEfectoAgrupacion;

    // The due dates of the invoice row (NumeroFactura, Fecha, TotalFactura, EmpresaContable).
    // False (Error set) when the exercise or the bills parameter cannot be read.
    bool Elegir(const QVariantMap& Factura, bool Provisional, TEfectosFactura& Efectos, QString& Error);
    // The rows in order, every column by name.
    QList<QVariantMap> Leer(const TEfectosFactura& Efectos, QString* Error = nullptr);

    // The values of a new due date: the last row's when there is one, else from the invoice and
    // its customer; then state and next order (PAGO from 100 up). False with the warning to show
    // (empty: refused silently, no customer) when it cannot be added.
    bool ValoresNuevoEfecto(const TEfectosFactura& Efectos, const QVariantMap& Factura, QVariantMap& Nuevo,
                            QString& Aviso);
    // The warning of one column of a due date ("" all columns, as before a post), empty when
    // it passes.
    static QString ComprobarEfecto(const QVariantMap& Efecto, const QString& Columna,
                                   const QStringList& Situaciones);
    // Writes one due date (new or changed), one row.
    bool GrabarEfecto(const TEfectosFactura& Efectos, const QVariantMap& Efecto, bool Nuevo, QString& Error);
    bool EliminarEfecto(const TEfectosFactura& Efectos, int NumeroOrden, QString& Error);

    // "HayEfectosGestionados," and/or "HayEfectosAgrupados," for the due dates; empty without
    // a table. False when they cannot be read.
    bool ComprobarEfectosFactura(const TEfectosFactura& Efectos, QString& Resultado);
    // The warning for editing or deleting a grouped bill ("" when not grouped).
    QString AvisoAgrupacion(const TEfectosFactura& Efectos, const QVariantMap& Efecto) const;

    // The invoice's six bank fields onto every due date of the range, joining the caller's
    // transaction (the invoice's post). False, with the bills that could not take them, on error.
    bool CopiarDatosBancarios(const TEfectosFactura& Efectos, const QVariantMap& Factura, QString& Error);
    static bool CambioBancario(const QVariantMap& Antes, const QVariantMap& Ahora);
    // Whether a saved change touches the due dates (company, terms or bank fields).
    static bool CambianVencimientos(const QVariantMap& Antes, const QVariantMap& Ahora);
    // Deletes the invoice's due dates in the previous accounting company and computes them
    // again from the invoice, in one transaction: a failure keeps the old ones.
    bool Recalcular(int NumeroFactura, bool Pago, int EmpresaAnterior);

private:
    TSqlConnection& Conexion() const;
    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
};
