#pragma once
// What the transfers of readings and clockings share: the unit of work that stands or falls
// alone, the key instants as the tables hold them, and the defect lines of an end clocking.

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class TXOQDatabase;

// Runs Trabajo under a savepoint of the open transaction (or of its own when none is open):
// kept when it answers true, undone when it answers false or raises. Its failure never marks a
// caller's transaction failed, so that a run goes on with the next unit.
bool EnUnidadTraspaso(TXOQDatabase* Database, const std::function<bool()>& Trabajo);

// A time of day as the key columns hold it: on the empty date, to the second.
QDateTime HoraMarcaje(const QTime& Hora);

// One line of the defect report of an end clocking ("Def:2/5;1/7"): a quantity and a type.
struct TLineaDefecto {
    double Cantidad = 0;
    int Tipo = 0;
};
// The defect lines of an observation text: the text after its first "Def:" up to a further
// "Def:", split at ";"; a quantity or type that is not a number counts 0, empty lines none.
// Whether the text holds "Def:" at all goes to HayDefectos.
QList<TLineaDefecto> LineasDefecto(const QString& Observaciones, bool* HayDefectos = nullptr);

// A number of a Name=Value parameter text in the program's notation (decimal comma); Defecto
// when absent or not a number.
double NumeroParametro(const QString& Parametros, const QString& Nombre, double Defecto);
