#pragma once
// The program document made from a document received on Zove Net: the document is downloaded
// again, its signature checked by the platform, its sender found by the exact tax id written in
// it and the customer order or goods receipt of the sender's reference looked up; a supplier
// invoice is the one entered in purchasing with that supplier and number. Windows are not its
// business: it says which window to open on which key.

#include <QString>
#include <QVariantList>

class TBandejaEntradaZoveNet;
class TIntercambioOdette;
class TMDOdette;
struct TDocumentoBandejaZoveNet;

// Where the document made from a received one is shown.
struct TDestinoRecibidoZoveNet {
    QString Clase;           // the window's class
    QString Programa;        // the right that opens it
    QVariantList Clave;      // its Table1 key
    QString SiNoSeEncuentra; // told when the window does not find the key ("" for nothing)
};

class TAccesoRecibidoZoveNet
{
public:
    TAccesoRecibidoZoveNet(TBandejaEntradaZoveNet& Bandeja, TIntercambioOdette& Intercambio, TMDOdette& Odette);

    // The destination of the document (of the kind TipoDocumento: "Pedido", "Albaran",
    // "Factura"); false, after a notice when there is a reason to give, when there is nothing
    // to open. A receipt made from a UBL delivery note is found through the paths of the
    // transformed file, which is removed however the search ends.
    bool Buscar(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
                TDestinoRecibidoZoveNet& Destino);

private:
    int Numero(const QString& Sql, const QVariantList& Valores);

    TBandejaEntradaZoveNet& m_bandeja;
    TIntercambioOdette& m_intercambio;
    TMDOdette& m_odette;
};
