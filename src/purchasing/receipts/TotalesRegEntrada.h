#pragma once
// The totals of a goods receipt by the one purchase totals calculation (the purchase orders'
// arithmetic over ENTRADA and its entered lines), answered as the Name=Value lines the
// purchasing module reads ("." decimal point): ImporteDtoComercial, ImporteDtoEspecial,
// ImporteDtoPPago, ImporteRgoFinanciacion, Subtotal, BaseImponible, Impuestos, TotalRegEntrada.

#include <QString>

class TSqlConnection;
class TMDCompras;

// False when the receipt does not exist or its totals cannot be worked out.
bool TextoTotalesRegEntrada(TSqlConnection& Conexion, int NumeroRegistro, QString& Respuesta);
// Makes the purchasing module answer receipts' totals by it, unless another source is set.
void InstalarTotalesRegEntrada(TMDCompras& Compras);
