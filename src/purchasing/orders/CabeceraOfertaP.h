#pragma once
// The rules of a supplier quote's header as the supplier-quote window applies them, each a
// question answered from the database so that it is tested without the window: the number of a
// new quote (by series or the highest plus one), the supplier's defaults, whether a change of
// the header rewrites the lines, and the lines following the header (every line completed and
// recalculated again after a change of date, supplier or rate, and all of them taking the
// header's supplier and reference) inside the header save's transaction, so that a line that
// fails takes the header's change back with it.

#include <QString>
#include <QVariantMap>

class TLineasOfertaP;
class TMDCompras;
class TMDOfProveedor;
class TSqlConnection;
class TXOQDatabase;

class TCabeceraOfertaP
{
public:
    TCabeceraOfertaP(TXOQDatabase* Database, TMDOfProveedor& Ofertas, TMDCompras& Compras);

    // PARAOPRO.Series is "SI" (read afresh).
    bool SeriesActivas();
    // The number of a new quote: with series that of the series typed, with its payment terms
    // (0: none) and VAT mode; without series the highest quote plus one. False with "¡ No existe
    // la Serie !" for an empty or unknown series or a full one.
    bool NumeroNuevo(const QString& TextoSerie, qint64& Numero, int& FormaPagoSerie, QString& ModalidadIVASerie,
                     QString& Error);

    // The header fields the supplier gives a quote, by field name (the series' payment terms
    // before the supplier's; PARACCOM.TipoPortes when the supplier has none; rate 1 for a
    // currency not in MONEDA). False for a supplier that does not exist.
    bool DatosProveedor(int CodigoProveedor, int FormaPagoSerie, QVariantMap& Datos);

    // Whether the change from Anterior to Cabecera (an edited header) rewrites the lines: its
    // date, supplier or exchange rate changed.
    static bool CambiaLineas(const QVariantMap& Anterior, const QVariantMap& Cabecera);

    // The quote's lines follow the header, in the caller's transaction: with Recalcular every
    // line is checked, completed and recalculated in full; then all take the header's supplier
    // and reference. False with Error naming the line that failed.
    bool ReasignarLineas(const QVariantMap& Cabecera, bool Recalcular, TLineasOfertaP& Lineas,
                         const QString& ModalidadIVASerie, QString& Error);

private:
    TSqlConnection& Conexion();
    TXOQDatabase* m_db;
    TMDOfProveedor& m_ofertas;
    TMDCompras& m_compras;
};
