#pragma once
// "Enlace Contable de Facturas de Ventas": posts the sales invoices of a selection into the
// books of the accounting company (TContabilizacionVentas): each invoice in its own transaction
// with its mark, or, with "Listar", the whole selection in one transaction that is listed and
// rolled back (the first entry number typed is put back). "Listar y Actualizar" posts and then
// prints the journal of the run's entries.

#include "accounting/windows/TfEnlaceContable.h"

class TMDAlmacen;
class TMDFacturacion;

class TfFACTENCO : public TfEnlaceContable
{
    Q_OBJECT
public:
    explicit TfFACTENCO(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr, TMDAlmacen* Almacen = nullptr);

    TCheckBox *ForzarCuentaCliente = nullptr, *ForzarCuentaVentas = nullptr;
    // Invoices posted (or listed) by the last run; -1: none ran.
    int Contabilizadas = -1;
    QStringList Avisos;

protected:
    int MascaraPorDefecto() override;
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion;
    TMDAlmacen* m_almacen;
    QStringList m_cuentas;
    QList<int> m_conceptos;
};
