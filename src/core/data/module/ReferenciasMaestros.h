#pragma once
// The masters that documents name, and the codes of deleted masters.
//
// A customer, article, agent, payment term, currency, carrier or warehouse that a delivery
// note, invoice, order, production order or stock movement names must not be deleted: the
// document would then belong to nobody, and to whoever is given the code next. The program
// keeps no foreign keys between its tables (a table is created when first needed, on either
// engine), so the deletion road asks here which documents name the record.
//
// A numbered master whose record was deleted never gives that code again unless the user
// types it: the highest code deleted of each table of each company is remembered in the
// application settings (CONFAPLI of the general database), and the next proposed code lies
// above it.

#include <QString>
#include <QVariant>

class TSqlConnection;

// The documents of `Empresa` that name record `Clave` of master table `Tabla` (a logical name:
// "CLIENTE", "ARTICULO"...), as "2 albaranes, 1 factura"; empty when none does, or when `Tabla`
// is no master that documents name. A document table that does not exist yet names nothing.
QString DocumentosQueNombranMaestro(TSqlConnection& Empresa, const QString& Tabla,
                                    const QVariant& Clave);

// The refusal of deleting that record ("" when it may be deleted).
QString MotivoNoEliminarMaestro(TSqlConnection& Empresa, const QString& Tabla,
                                const QVariant& Clave);

// The highest code deleted of master `Tabla` in the company database `BaseDatos` (0 when none,
// and for any table that is not one of the masters above: document numbers follow their
// series).
qint64 UltimoCodigoEliminado(TSqlConnection& General, const QString& BaseDatos,
                             const QString& Tabla);

// Remembers that code `Clave` of `Tabla` was deleted, when it is a whole number above the one
// remembered. False when it cannot be written (the settings table is missing).
bool RecordarCodigoEliminado(TSqlConnection& General, const QString& BaseDatos,
                             const QString& Tabla, const QVariant& Clave);

// The same through the session's connections (the active company and the general database);
// they do nothing (and answer "" / 0) without a session. A missing settings table is created
// as the data module creates any missing table.
QString MotivoNoEliminarMaestro(const QString& Tabla, const QVariant& Clave);
qint64 UltimoCodigoEliminado(const QString& Tabla);
void RecordarCodigoEliminado(const QString& Tabla, const QVariant& Clave);
