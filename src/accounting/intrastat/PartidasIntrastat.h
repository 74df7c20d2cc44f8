#pragma once
// What the two windows of Intrastat items share: the values a new item starts with, the six
// fields of its key, whether a key exists, and the description an item takes from its goods
// code.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class TSqlConnection;
class TXOQTable;

namespace PartidasIntrastat
{
// The key in its order: flow, exercise, month, period number, character and item number.
const QStringList& CamposClave();
// A new item: "Expedicion", the year and month of Hoy, period "1", "Normal", number 1.
QVariantMap ValoresNuevaPartida(const QDate& Hoy);
// Whether an item with the six key values (in key order) exists in Tabla.
bool ExistePartida(TSqlConnection& Conexion, const QString& Tabla, const QVariantList& Clave);
// The description of the goods code; false (Descripcion untouched) when the code is unknown.
bool DescripcionMercancia(TSqlConnection& Conexion, const QString& Codigo, QString& Descripcion);

// The same on a window's table of items: whether the key of its current row with the item
// number Numero exists, and the description of its goods code put into Descripcion.
bool ExisteClaveFila(TXOQTable& Tabla, const QVariant& Numero);
void DescripcionDeMercancia(TXOQTable& Tabla);
} // namespace PartidasIntrastat
