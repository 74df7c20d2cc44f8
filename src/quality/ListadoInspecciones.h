#pragma once
// The rows of the inspection report listing without its window: each report of the selection
// with who did and approved it and its control plan, the document it belongs to (a receipt
// line, a purchase-order line, an order operation, a work order or one of its units), that
// document's customer or supplier and article with the article's stock, and, per report line,
// the control-plan characteristic it measured. Every bound is bound; a document bound of only
// "z" is open.

#include <QList>
#include <functional>
#include <QString>
#include <QVariantMap>

class TSqlConnection;
class TMDAlmacen;

struct TSeleccionInspecciones {
    qint64 DesdeInforme = 0, HastaInforme = 999999999;
    QString DesdeDocumento, HastaDocumento = QString(20, QLatin1Char('z'));
    // Rows by document number instead of report number (a document range other than the
    // default was asked).
    bool PorDocumento() const;
};

struct TFilasListadoInspecciones {
    // By column name of the engine's tables, in print order.
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

namespace ListadoInspecciones
{
// The parts of a document link: "OF:900/20" -> prefix "OF", number 900, rest "20"; a receipt's
// "1234/2" has no prefix.
struct TEnlace {
    QString Prefijo;
    qint64 Numero = 0;
    QString Resto;
};
TEnlace Partes(const QString& Documento);

// The responsibility row of a record (table name, key, the key followed by "|"): RealizadoPor,
// FechaRealizacion, AprobadoPor, FechaAprobacion and the two operators' names as NombreR and
// NombreA.
QString SqlResponsabilidad();

// The statement of the selection's reports in print order (report number, or document for a
// document range), its values into Valores.
QString SqlInformes(const TSeleccionInspecciones& Seleccion, QVariantList& Valores);

// The rows of the selection; Almacen answers the stock (none: 0). Seguir is asked before each
// report; false stops the fill (the rows read so far are kept).
TFilasListadoInspecciones Filas(TSqlConnection& Conexion, TMDAlmacen* Almacen, const TSeleccionInspecciones& Seleccion,
                                const std::function<bool()>& Seguir = {});
} // namespace ListadoInspecciones
