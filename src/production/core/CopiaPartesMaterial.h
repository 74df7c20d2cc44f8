#pragma once
// The copy of material parts (an order's consumed materials) into the same table of another
// company. A part's stock issue stays in its own company: the movement number names a stock
// movement of this company, which in the other one is missing or is another document's (and a
// later edit or deletion of the copied part there would delete it). So a copied part arrives
// without a movement (NumeroMovimiento 0), and a part of the destination that holds a movement
// of its own is never replaced.

#include <QString>
#include <QStringList>

#include <functional>

class TXOQDatabase;

struct TTablaPartesMaterial
{
    QString Tabla;       // this company's table ("PARTMAT", "PARTMATF")
    QStringList Columnas; // every column copied, NumeroMovimiento among them
    QStringList Clave;    // the columns of its primary key
};

// The statements of one copy: Condicion picks the parts (a condition on the table's columns,
// empty: all); Destino is the other company's table. Metodo: "Agregar" (parts whose key the
// destination lacks), "Sustituir" (the destination's parts of the same key without a movement)
// or "Agregar/Sustituir" (both). Empty for an unknown method or no destination.
QStringList SentenciasCopiaPartesMaterial(const TTablaPartesMaterial& Tabla, const QString& Destino,
                                          const QString& Condicion, const QString& Metodo);

// Runs them in one transaction (joining the caller's); AntesDeSentencia runs before each (an
// exception it raises fails the copy there). False when a statement failed: nothing copied.
bool CopiarPartesMaterial(TXOQDatabase* Database, const TTablaPartesMaterial& Tabla, const QString& Destino,
                          const QString& Condicion, const QString& Metodo,
                          const std::function<void()>& AntesDeSentencia = {});
