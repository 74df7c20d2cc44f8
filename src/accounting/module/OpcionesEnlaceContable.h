#pragma once
// What every posting of sales invoices into the accounting company is asked: the company, the
// entry's exercise, first number and journal, the transfer options, and the invoices chosen
// by number, date and customer.

#include <QDate>

struct TOpcionesEnlaceContable
{
    int EmpresaContable = 0; // 0: the active company
    int Ejercicio = 0;
    int NumeroAsientoInicial = 1;
    int NumeroDiario = 0;
    bool Reenlace = false, SoloEmpresaContableCoincidente = true, SolicitarRepartoAnalitica = false;
    QDate DesdeFecha, HastaFecha;
    int DesdeFactura = 0, HastaFactura = 999999999, DesdeCliente = 0, HastaCliente = 999999999;
};
