#pragma once
// The rows of the quality certificates without their window: the inspection reports of the
// documents a delivery note hands over whose inspected lot is one of its lots, one certificate
// per inspection document (its reports' quantities summed, the lowest minimum and highest
// maximum of each characteristic) or one per report, each with the article, lot, version and
// account its document gives, the manufacturing order's materials, and the delivery-note line
// and delivered quantity of that article and lot.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

struct TSeleccionCertificados {
    // One document a line, "first,last" a range of documents; "Todos" anywhere: every report.
    QStringList Documentos{QStringLiteral("Todos")};
    // The lots a report's must be one of; "Todos" anywhere: any lot.
    QStringList Lotes{QStringLiteral("Todos")};
    bool AgruparPorDocumento = true;
    // The delivery-note lines concerned, "note/line" joined by ",".
    QString LineasAlbaran;
};

struct TFilasCertificados {
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

namespace ListadoCertificados
{
// A list joined by "," in at most Tope characters: cut after the last whole element that fits,
// ending in "...".
QString ListaRecortada(const QString& Lista, int Tope = 100);
// Seguir is asked before each report; false stops the fill.
TFilasCertificados Filas(TSqlConnection& Conexion, const TSeleccionCertificados& Seleccion,
                         const std::function<bool()>& Seguir = {});
} // namespace ListadoCertificados
