#pragma once
// The commission forecast of a selection of sales invoices posted as one journal entry in the
// accounting company: a credit per invoice to its agent's account and a debit of their sum to
// the commissions account of the commission mask; the invoices are marked
// "ContabilizadaComisiones". The whole run is one transaction on the company connection, and the
// entry's header is written only with its first line, so a selection that earns nothing leaves
// no empty entry behind. Questions (a manual analytic distribution) are asked before it opens.

#include "accounting/module/OpcionesEnlaceContable.h"
#include "platform/base/Importe.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class TMDContabilidad;
class TMDFacturacion;
class TXOQDatabase;

struct TOpcionesEnlaceComisiones : TOpcionesEnlaceContable
{
    QDate FechaAsiento;
    bool AplicarDtos = false;
    enum TControl { SinControl, FacturasCobradas, EfectosCobrados } Control = SinControl;
    int DesdeAgente = 0, HastaAgente = 9999;
};

class TContabilizacionComisiones
{
public:
    TContabilizacionComisiones(TXOQDatabase* Database, TMDContabilidad& Conta, TMDFacturacion& Facturacion);

    // Reads the commission mask's two slots; false (reason shown) when it cannot be used.
    bool PrepararMascara(int NumeroMascara);
    QString CuentasMascara[2];
    int ConceptosMascara[2] = {0, 0};

    // The run: the entry, its lines and the marks, committed together; Listado (when given) is
    // called inside the transaction once the entry is written. The number of invoices marked,
    // -1 when the run failed or could not start (nothing then stands).
    int Contabilizar(const TOpcionesEnlaceComisiones& Opciones, const std::function<void()>& Listado = {});

    // The entry of the last run (0: none was written).
    int DesdeNumeroAsiento = 0, HastaNumeroAsiento = 0;

    // One invoice's share of the entry.
    struct TComision
    {
        int NumeroFactura = 0;
        QString Cuenta;
        TImporte Importe;
    };
    // The selected invoices and their commissions, in invoice order (read, nothing written).
    QList<TComision> Comisiones(const TOpcionesEnlaceComisiones& Opciones);

private:
    bool Cobrada(int NumeroFactura, const QDateTime& Fecha, int EmpresaFactura,
                 TOpcionesEnlaceComisiones::TControl Control);

    TXOQDatabase* m_db;
    TMDContabilidad& m_conta;
    TMDFacturacion& m_facturacion;
};
