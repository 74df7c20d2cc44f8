#pragma once
// Published methods and properties by name, through Qt's meta-object system: the framework
// calls a window's operations ("AgregarClick", "FormActivate"...) and reads or sets
// properties ("DataField", "Caption") by name, skipping what an object does not have.

#include <QObject>
#include <QString>
#include <QVariant>

// Calls the method `nombre(QObject* Sender)` of `objeto` with `parametro` as the sender; false
// when there is no such method or the call fails.
bool EjecutarMetodo(QObject* objeto, const QString& nombre, QObject* parametro);
// Calls the parameterless method `nombre()` when it exists.
void EjecutarMetodoSinParametros(QObject* objeto, const QString& nombre);
// Whether `componente` has an invokable method (slot or Q_INVOKABLE) of that name.
bool ExisteMetodo(const QObject* componente, const QString& nombre);

// Whether the class has a declared property with exactly that name.
bool ExistePropiedad(const QObject* componente, const QString& nombre);
// The property's value, enumerations and flags as their key texts; an invalid value when there
// is no such property or it cannot be read.
QVariant LeerPropiedad(const QObject* componente, const QString& nombre);
// Sets the property when it exists; failures are ignored.
void AsignarPropiedad(QObject* componente, const QString& nombre, const QVariant& valor);
