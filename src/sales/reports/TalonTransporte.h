#pragma once
// The rows of the transport notes, without windows: the delivery notes of a selection read with
// one bound statement (the carrier and the forwarder joined in), grouped by carrier, customer,
// delivery address and carriage terms into one note each, in the columns of the print engine's
// run table. A group lists its delivery notes joined by ", " and sums their packages and
// weights; its other values are those of its first delivery note.

#include "sales/reports/SeleccionesListadosVentas.h"
#include "stock/TablasListado.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

class TSqlConnection;

// The columns of the transport notes' run table (the first four its key).
extern const TColumnaTablaListado kColumnasTalonTransporte[40];
inline constexpr const char* kIndiceTalonTransporte =
    "CodigoTransportista;CodigoCliente;CodigoDireccionEnvio;TipoPortes";

// The notes in key order; Hoy is the date each note carries. False with Error when the
// delivery notes could not be read.
bool FilasTalonTransporte(TSqlConnection& Conexion, const TSeleccionTalonTransporte& S,
                          const QDate& Hoy, QVector<QVariantList>& Filas, QString& Error);
