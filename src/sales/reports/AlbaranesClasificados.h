#pragma once
// The rows of the classified delivery-note listing, without windows: the delivery-note lines of
// a selection read with one bound statement (the note's data and the names of its customer,
// agent, account manager and grouping joined in), valued as the selection asks and captioned
// for the classification's two group levels and its detail.

#include "sales/reports/SeleccionesListadosVentas.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class TSqlConnection;

struct TLineaAlbaranClasificado {
    qint64 NumeroAlbaran = 0;
    int Linea = 0;
    QString CodigoAlmacenSalida, CodigoArticulo, Descripcion;
    double Cantidad = 0;
    // 0 without valuation (they print blank).
    double PrecioLinea = 0, Dto1Linea = 0, ImporteLinea = 0;
    QVariant NumeroFactura;
    // The keys of the outer group (empty when the classification has none) and the inner one,
    // with their captions; the detail's code and description columns.
    QString ClaveGrupoPrefijo, DescripcionGrupoPrefijo, ClaveGrupo, DescripcionGrupo;
    QString Codigo, DescripcionDetalle;
};

// The lines in the order of the classification; Error tells why they could not be read.
QVector<TLineaAlbaranClasificado>
LineasAlbaranesClasificados(TSqlConnection& Conexion, const TSeleccionAlbaranesClasificados& S,
                            QString& Error);

// The report's title for a selection.
QString TituloAlbaranesClasificados(const TSeleccionAlbaranesClasificados& S);
// Whether the classification has an outer group (customer, agent or account manager).
bool ConGrupoPrefijoAlbaranes(const QString& TipoClasificacion);
// The outer group's caption and its footer's subtotal text.
QString EtiquetaGrupoPrefijoAlbaranes(const QString& TipoClasificacion);
QString SubtotalGrupoPrefijoAlbaranes(const QString& TipoClasificacion);
