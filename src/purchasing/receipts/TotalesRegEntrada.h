#pragma once
// The totals of a goods receipt by the one purchase totals calculation (the purchase orders'
// arithmetic over ENTRADA and its entered lines), answered as the Name=Value lines the
// purchasing module reads ("." decimal point): ImporteDtoComercial, ImporteDtoEspecial,
// ImporteDtoPPago, ImporteRgoFinanciacion, Subtotal, BaseImponible, Impuestos, TotalRegEntrada.
//
// The database function fnTelvan_CalculaTotalesRegEntrada(receipt, options) answers them (NULL
// for a missing receipt; options as the order function takes them, "EnMonedaBase" converting
// the amounts by the receipt's rate). SQLite runs the C++ rule, PostgreSQL the order function's
// body over the receipt's tables.

#include <QString>

class TSqlConnection;
class TMDCompras;

// The same totals worked out in C++ from the rows read on the connection, on either engine.
// False when the receipt does not exist or its totals cannot be worked out.
bool TextoTotalesRegEntrada(TSqlConnection& Conexion, int NumeroRegistro, QString& Respuesta,
                            const QString& Opciones = {});
// Adds fnTelvan_CalculaTotalesRegEntrada once per program.
void RegistrarObjetosServidorRecepciones();
// Makes the purchasing module answer receipts' totals by the database function, unless another
// source is set.
void InstalarTotalesRegEntrada(TMDCompras& Compras);
