#pragma once
// The rows of the delivery-note consumption statistics, without windows: the lines of the
// delivery notes of a selection (warehouse transfers left out, invoiced or pending lines as
// asked) read with one bound statement, the customers' names and purchasing centrals, the
// articles' descriptions and the analysis groups joined in, added up per customer and article
// (or article and customer), and, as asked, per name written on the note, per delivery note
// and per sale price, amounts converted to the base currency at each note's rate.

#include "platform/base/Importe.h"
#include "sales/reports/SeleccionesListadosVentas.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

class TModuloDatos;
class TSqlConnection;

struct TFilaConsumoAlbaranes {
    qint64 CodigoCliente = 0;
    // The customer's name, or the name written on the note with DetallarMinoristas.
    QString Nombre;
    QString CodigoArticulo;
    // 0 and no date below the maximum detail.
    qint64 NumeroAlbaran = 0;
    QDateTime Fecha;
    // The price as text ("." for decimals): "0" when prices are not shown.
    QString TextoPrecio;
    double Precio = 0;
    // The line's description per customer; the note's customer data per article.
    QString Descripcion;
    double Cantidad = 0;
    // In the base currency.
    TImporte Importe;
    // What the group's header shows when this row heads it: the article's description per
    // article; per customer the note's name, tax number and address, or the row's name when it
    // holds no delivery note.
    QString Cabecera;
};

// The rows in the order of the classification's key. Modulo converts the amounts and builds
// the analysis-group conditions (none without it); Cancelado is asked before each line (true
// stops and answers false, with no Error), then Progreso is told the line being taken
// ("Procesando Albaranes 12 - A"). False with Error when the lines could not be read.
bool FilasConsumoAlbaranes(TSqlConnection& Conexion, TModuloDatos* Modulo,
                           const TSeleccionConsumoAlbaranes& S,
                           QVector<TFilaConsumoAlbaranes>& Filas, QString& Error,
                           const std::function<bool()>& Cancelado = {},
                           const std::function<void(const QString&)>& Progreso = {});

QString TituloConsumoAlbaranes(const TSeleccionConsumoAlbaranes& S);
