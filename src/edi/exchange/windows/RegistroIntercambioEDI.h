#pragma once
// The exchange's hooks in the windows of the areas its documents belong to: the goods-receipt
// window's import of a received delivery note.
void RegistrarIntercambioEDI();
