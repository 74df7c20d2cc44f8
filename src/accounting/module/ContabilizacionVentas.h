#pragma once
// The posting of sales invoices into the accounts of their accounting company: per invoice one
// journal entry built from the sales posting mask, one row of the issued-invoice VAT book
// (EMITIDA), the copy of the invoice's TicketBAI attachment to that row, counter-entries for the
// invoices a substituting invoice replaces, and the invoice's mark "Contabilizada". Everything
// of one invoice runs in one transaction on the company connection: the accounting company's
// tables are named through its prefix (an attached SQLite file, a PostgreSQL schema), so the
// entry in company B and the mark in company A commit or roll back together.
// A dry run posts the whole selection in one transaction, lets the caller list it and rolls it
// back. Nothing here opens a window: questions go through the data layer's hooks and are all
// asked before a transaction opens.

#include "accounting/module/OpcionesEnlaceContable.h"
#include "platform/base/Importe.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TMDAlmacen;
class TMDContabilidad;
class TMDFacturacion;
class TXOQDatabase;

// One journal line of an invoice as the line table builds it.
struct TLineaFactura
{
    QString Cuenta, Contrapartida;
    int Concepto = 0;
    TImporte Debe, Haber, Origen;
    bool Observaciones = true;
};

// The invoice row as read, columns by their lower-case names.
using TFilaFactura = QHash<QString, QVariant>;

struct TOpcionesEnlaceVentas : TOpcionesEnlaceContable
{
    // "Fecha Factura", "Fecha Operacion" or a typed date.
    QString FechaDelAsiento = QStringLiteral("Fecha Factura");
    bool ForzarCuentaCliente = false, ForzarCuentaVentas = false;
    // A dry run: nothing is kept or marked.
    bool SoloListar = false;
};

// Whether the active user may post into accounting company Empresa (the active company always);
// tells the user when not.
bool AccesoEmpresaContableOK(int Empresa);

class TContabilizacionVentas
{
public:
    // Conta: the module of the accounting company, on the company connection Database.
    TContabilizacionVentas(TXOQDatabase* Database, TMDContabilidad& Conta, TMDFacturacion& Facturacion,
                           TMDAlmacen* Almacen);

    // Reads the sales mask into its 21 slots; false (reason shown) when it cannot be used.
    bool PrepararMascara(int NumeroMascara);
    QStringList CuentasMascara;
    QList<int> ConceptosMascara;
    // Whether the invoices carry TicketBAI (or SDH) records to copy to the VAT book (the
    // general parameters, read at creation).
    bool CopiarTicketBAIActivo = false;

    // The run over the selection of Opciones: per invoice the date test, then the posting and
    // the mark in one transaction. A dry run keeps one transaction for the whole selection and
    // calls Listado inside it before rolling back. The number of invoices posted (kept or, in a
    // dry run, listed); -1 when the run could not start.
    int ProcesarFacturas(const TOpcionesEnlaceVentas& Opciones, const std::function<void()>& Listado = {});

    // The sales breakdown of one invoice (its lines' net amounts per sales account).
    void CalcularDesgloseVentas(const TFilaFactura& Factura);
    // Posts one invoice in the open transaction; a failed step marks it failed.
    void ContabilizarFactura(const TFilaFactura& Factura);

    // The journal lines of an invoice before they are written (no entry number yet), in the
    // order they are posted; the balancing line comes later, from the lines written.
    QList<TLineaFactura> LineasFactura(const TFilaFactura& Factura, const QString& CuentaCliente,
                                              const TImporte& RetencionObra, const TImporte& Intereses);

    QStringList ListaCuentasDesglose;
    QList<TImporte> ListaImportesDesglose;
    QString PrimeraCuentaDesglose;
    QString DescripcionOperacion;

    int DesdeNumeroAsiento = 0, HastaNumeroAsiento = 0;
    bool EsPrimerAsiento = true;
    // What the run noted for the user (a VAT rate that matches no general rate...).
    QStringList Avisos;
    // The progress text ("" clears it) and the user's Esc, asked between invoices.
    std::function<void(const QString&)> Estado;
    std::function<bool()> Cancelado;

private:
    struct TDatosCliente
    {
        QString CuentaPropia;  // its account, when the accounting company has it
        QString Contrapartida; // the default sales account of its account
        bool Tickets = false;  // its account gathers tickets
    };
    // Read once per customer and run.
    const TDatosCliente& DatosCliente(int Codigo);
    QString CuentaCliente(const TFilaFactura& Factura);
    QDateTime FechaAsiento(const TFilaFactura& Factura);
    QDateTime FechaOperacion(const TFilaFactura& Factura);
    bool TestFecha(const TFilaFactura& Factura);
    void Contraasientos(const TFilaFactura& Factura, const QDateTime& Fecha);
    // Counter-entries, entry, VAT book row, attachment and lines of one invoice.
    void EscribirFactura(const TFilaFactura& Factura, const QDateTime& Fecha, const TImporte& RetencionObra);
    bool GrabarEmitida(const TFilaFactura& Factura, const QString& Cuenta, int Asiento);
    bool CopiarTicketBAI(int NumeroFactura);
    void AnotarAsiento(int Numero);
    bool MarcarFactura(int NumeroFactura);
    TImporte AlCambio(const TFilaFactura& Factura, const TImporte& Importe) const;
    int RanuraIVA(double Porcentaje);
    TImporte InteresesFactura(int NumeroFactura);

    TXOQDatabase* m_db;
    TMDContabilidad& m_conta;
    TMDFacturacion& m_facturacion;
    TMDAlmacen* m_almacen;
    QHash<QPair<int, QString>, QVariant> Especificaciones(int Cliente, const QVector<QVector<QVariant>>& Lineas);
    void Precargar(const QList<TFilaFactura>& Facturas, const QString& Condicion, const QVariantList& Valores);
    void PrecargarSeries(const QString& Condicion, const QVariantList& Valores);

    TOpcionesEnlaceVentas m_op;
    int m_siguienteAsiento = 1;
    // Read once for a run: the selection's lines by invoice, their articles' sales accounts,
    // the VAT mode of each delivery note's series and the decimals of each currency.
    bool m_precargado = false;
    QHash<int, QVector<QVector<QVariant>>> m_lineasRun;
    QHash<QPair<int, QString>, QVariant> m_especificacionesRun;
    QHash<int, QString> m_modalidades;
    // The function of each selected invoice's series, read with the run's selection.
    QHash<int, QString> m_funcionesSerie;
    // The latest date of each selected invoice's delivery notes, read with the run's selection
    // (an invoice without notes has none); the date of an invoice without any operation.
    bool m_ultimasNotasLeidas = false;
    QHash<int, QDateTime> m_ultimasNotas;
    QDateTime m_sinOperacion;
    QHash<int, int> m_decimales;
    QHash<int, TDatosCliente> m_clientes;
};

