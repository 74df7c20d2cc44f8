#pragma once
// The views of the accounting database that the VAT books read:
//  - vwTelvan_EmitidasNoComputables: the issued invoices not to be counted in the VAT returns,
//    those that a rectification by substitution of the same book names in its rectified list
//    (the substitution restates their sale, which must count once): Ejercicio,
//    NumeroDocumento, Fecha. A reference without exercise takes the rectification's.
//  - vwTelvan_RecibidasNoComputables: the same for received invoices, whose rectified lists
//    name the supplier's invoice numbers: the rows of the same supplier account with that
//    invoice number.
// SQLite runs the C++ rule; PostgreSQL gets bodies that follow it, checked on the same cases.

// Adds them once per program (the accounting module's registration does it).
void RegistrarObjetosServidorContabilidad();
