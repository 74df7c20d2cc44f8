#pragma once
// The client of the MES's row service: one row of a MES table sent as its column names and
// values, and the MES's verdict on it.
#include "platform/net/soap/ClienteSoap.h"

#include <QString>
#include <QVector>

#include <memory>
#include <utility>

// Where the rows go and on whose behalf (the production parameters' MES settings).
struct TDestinoMES
{
    QString Url; // empty: the service's path on the client's HostPorDefecto
    QString Usuario, Company;
    // "LogActivado=SI": the request and answer of every row are written to the traffic log
    // ("MES_Envio_<table>_..." and "MES_Respuesta_<table>_...").
    bool RegistrarTrafico = false;
};

// Sends one row to the MES table `NombreTabla`, the columns in their order. Answers empty when
// the MES accepted it (its answer "OK" in any case, or nothing), and the MES's answer as received
// otherwise. A call that fails (unreachable service, TLS refused, time-out, SOAP fault) throws
// soap::ESoap: the caller decides what to record. `Cliente` carries the transport settings (CA
// file, time-outs, proxy); an empty one takes the defaults.
QString GrabarDatosMES(const TDestinoMES& Destino, const QString& NombreTabla,
                       const QVector<std::pair<QString, QString>>& Columnas,
                       std::shared_ptr<soap::TClienteSoap> Cliente = {});
