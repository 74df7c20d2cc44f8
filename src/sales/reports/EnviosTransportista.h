#pragma once
// The rows of the shipments by carrier listing, without windows: the delivery-note headers of a
// selection read with one bound statement (the carrier's name joined in), one row per note in
// carrier and note order, with the carriage terms, freight, packing, packages, weights and
// volume, and the customer's name or whole address block.

#include "sales/reports/SeleccionesListadosVentas.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class TSqlConnection;

struct TEnvioTransportista {
    int CodigoTransporte = 0;
    qint64 NumeroAlbaran = 0;
    QDateTime FechaAlbaran;
    qint64 CodigoCliente = 0;
    QString NombreCliente, TipoPortes, TipoEmbalaje;
    // Null unless the freight is valued.
    QVariant ImportePortes;
    double ImporteEmbalaje = 0, PesoNeto = 0, PesoBruto = 0, NumeroBultos = 0, Volumen = 0;
    // The carrier's group header: "code name", empty when the carrier has no record.
    QString Transportista;
};

// The rows of the selection; Cancelado is asked before each note (true stops and answers false).
// False with Error when the notes could not be read.
bool EnviosPorTransportista(TSqlConnection& Conexion, const TSeleccionEnviosTransportista& S,
                            QVector<TEnvioTransportista>& Filas, QString& Error,
                            const std::function<bool()>& Cancelado = {});

QString TituloEnviosTransportista(const TSeleccionEnviosTransportista& S);
