#pragma once
// Numbers in fixed notation without building a string: a long listing writes hundreds of
// thousands of them (its values and the positions in its PDF).

namespace FieldText
{
// The value in fixed notation with `decimals` places and "." as the point, written into `out`
// (64 characters at least) exactly as QString::number(value, 'f', decimals) writes it (halves
// away from zero); answers the length.
int FixedNotation(double value, int decimals, char* out);
} // namespace FieldText
