#pragma once
// The goods-receipt windows and the receipts' totals, entered into the program.
void RegistrarRecepciones();
