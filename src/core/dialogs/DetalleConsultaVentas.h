#pragma once
// What the sales lists give beyond their grid: the lines behind one document in the detail
// viewer, and the rows the grid shows as a programmable listing.

#include <QString>
#include <QVariant>

#include <functional>

class QObject;
class TfGENEVDET;
class TFiltroConsulta;
class TSqlConnection;

// The detail viewer over a statement (its ":Numero" gets the number) with the columns given as
// "Title,Field,Width" lines; Mostrar shows it (modally in the program). A failing statement
// warns "¡Imposible ejecutar la sentencia SQL!. Motivo: ..." and shows nothing; false then, or
// when there is nothing to show.
bool VerDetalleDocumento(TSqlConnection* Conexion, const QString& Titulo, const QString& Columnas,
                         const QString& Sql, const QVariant& Numero,
                         const std::function<void(TfGENEVDET*)>& Mostrar);

// The rows the list shows (its filters and order applied), every field of them, as a
// programmable listing with that name and title.
void ListadoProgramableConsulta(TFiltroConsulta* Vista, const QString& Nombre, const QString& Titulo,
                                QObject* Propietario);
