#pragma once
// What a purchase document's text import (orders, receipts) must find before it writes
// anything, as the document's window finds it when the value is typed: the header's supplier and
// currency, and each line's article (the article's own code or the header supplier's code for
// it). Lines that name a destination instead of an article (an order, a unit) are left to the
// window's line checks.

#include <QString>

class TMDAlmacen;
class TSqlConnection;

class TReferenciasImportacionC
{
public:
    TReferenciasImportacionC(TSqlConnection& Conexion, TMDAlmacen& Almacen);

    // Why a value of the file is refused, empty when it is admitted. The values come in the
    // file's order: a line's article is looked up under the supplier of the header before it.
    QString Comprobar(bool EsLinea, const QString& Campo, const QString& Valor);

private:
    bool Existe(const QString& Sql, const QVariant& Valor);

    TSqlConnection& m_conexion;
    TMDAlmacen& m_almacen;
    int m_proveedor = 0;
};
