#pragma once
// What a goods receipt writes into a work order: a receipt line whose destination is a work
// order ("OT:" n) or one of its commercial units ("UC:" n "/" unit) becomes a material part of
// that order (PARTMATF), with its "SOF" consumption movement unless the work-order parameters
// turn movements off; changing or deleting the line undoes that part first. The receipt's
// transaction holds every write: a failure leaves the line unposted.

#include <functional>

class TMDFabricacion;
class TMDAlmacen;

// Fills the receipts' work-order hook with the modules asked at each call (the open company's
// by default).
void InstalarMaterialesRecepcionOT(std::function<TMDFabricacion*()> Modulo = {},
                                   std::function<TMDAlmacen*()> Almacen = {});
