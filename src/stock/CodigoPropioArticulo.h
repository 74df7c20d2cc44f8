#pragma once
// The two steps of an article's look-up by any of its codes (TMDAlmacen::ExisteCodigoArticulo):
// the article whose own code is the one given, else the one whose other codes have it.

#include <QString>

class TSqlConnection;

// The read of the article whose own code is the value bound: one row with the code as the
// article has it, none when no article has it. A caller may read it as a column of a read of its
// own, in parentheses, and go on with the second step only when it answered nothing.
QString LecturaCodigoPropioArticulo();
// The second step: the article whose alternative code, EAN bar code or drawing number is the
// one given, in that order, then the lowest code; empty when none.
QString CodigoArticuloPorOtroCodigo(TSqlConnection& Conexion, const QString& CualquierCodigo);
