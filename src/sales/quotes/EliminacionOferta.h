#pragma once
// What goes with a deleted quote: its lines, the auxiliary routing and margin rows of each line
// (document key the quote number, "/" and the line number, matched exactly) and the margin
// lines of the quote itself. It runs inside the transaction of the quote's deletion, so that a
// failure leaves the quote whole.

#include <QString>

class TSqlConnection;

// The tables holding a quote line's auxiliary data under its document key.
inline constexpr const char* kTablasAuxiliaresLineaOferta[] = {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX",
                                                                "MARGNAUX"};

// The document key of a quote line's auxiliary data: "1250/3", from the integers themselves.
inline QString ClaveDocumentoLineaOferta(int NumeroOferta, int Linea)
{
    return QString::number(NumeroOferta) + QLatin1Char('/') + QString::number(Linea);
}

// Deletes the quote's dependent rows (not its header); false with the statement's error when
// one fails.
bool EliminarDependientesOferta(TSqlConnection& Conexion, int NumeroOferta, QString& Error);
