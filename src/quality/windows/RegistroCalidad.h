#pragma once
// What the goods-receipt and delivery-note windows ask of quality, installed when the area
// registers.
void RegistrarCalidad();
