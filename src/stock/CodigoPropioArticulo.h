#pragma once
// The two steps of an article's look-up by any of its codes (TMDAlmacen::ExisteCodigoArticulo):
// the article whose own code is the one given, else the one whose other codes have it.

#include <QString>
#include <QVariantList>

class TSqlConnection;

// The read of the article whose own code is the value bound: one row with the code as the
// article has it, none when no article has it. A caller may read it as a column of a read of its
// own, in parentheses, and go on with the second step only when it answered nothing.
QString LecturaCodigoPropioArticulo();
// The second step: the article whose alternative code, EAN bar code or drawing number is the
// one given, in that order, then the lowest code; empty when none.
QString CodigoArticuloPorOtroCodigo(TSqlConnection& Conexion, const QString& CualquierCodigo);
// Both steps as one value, for a caller's read of its own (in parentheses): the article's own
// code when the code given is one, else the one its other codes give; NULL when neither. The
// second step is read only when the first answered nothing. The code is bound at each of its
// marks: ValoresLecturaCodigoArticulo gives them in order.
QString LecturaCodigoArticulo();
QVariantList ValoresLecturaCodigoArticulo(const QString& CualquierCodigo);
