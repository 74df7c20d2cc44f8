#pragma once
// The rows of supplier quotes printed as documents: one header row per quote of the ranges
// (supplier, payment, currency, carrier, responsibility, totals and the supplier's own print
// format) and one row per line with its composed description, its quantity with the purchase
// unit and the supplier's code for the article. Quotes with every name they print in one
// statement, their lines with their articles in another, the control ranges of "OF:" lines in
// one more; quotes and lines in number order.

#include "purchasing/orders/DocumentoCompra.h"

#include <QDate>
#include <QString>

#include <functional>

class TMDAlmacen;
class TSqlConnection;

struct TSeleccionOfertaP
{
    qint64 DesdeOferta = 0, HastaOferta = 999999999;
    qint64 DesdeProveedor = 0, HastaProveedor = 999999999;
    // Whole days.
    QDate DesdeFecha{1900, 1, 1}, HastaFecha{2999, 12, 31};
    // The listing prints to a PDF file (an e-mail): the supplier's e-mail format is used.
    bool SalidaPDF = false;
    // Appended to the supplier's format keys ("Aceptada", "Denegada"); empty: the plain keys.
    QString SufijoImpreso;
};

class TDocumentoOfertaP
{
public:
    TDocumentoOfertaP(TSqlConnection& Empresa, TMDAlmacen& Almacen);

    static const QString kTipoDocumento;

    // The engine's tables the rows are printed from.
    static const TTablasDocumentoCompra& Tablas();

    // Whether the company keeps any supplier quote at all.
    bool HayOfertas();
    // The rows of the quotes selected; Cancelado, asked before each quote, stops the run with no
    // rows (false without Error). False with Error when a statement fails.
    bool Leer(const TSeleccionOfertaP& Seleccion, TFilasDocumentoCompra& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});


private:
    QVariantMap Cabecera(const QVariantMap& q, const TSeleccionOfertaP& s, const QString& Separador) const;

    TSqlConnection& m_empresa;
    TMDAlmacen& m_almacen;
};
