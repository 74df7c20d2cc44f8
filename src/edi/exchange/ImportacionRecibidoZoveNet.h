#pragma once
// The import of a document received on Zove Net: downloaded again, its signature checked by the
// platform, its sender (the one the platform listed) found by the tax id written in it, and the
// file handed to the importer of its kind. A document already imported from the same sender
// reference is replaced, when the user may delete it and says so, through its owner's own
// deletion in the same transaction as the new import: a refusal of the owner (a receipt already
// invoiced, an order already served) or any failure leaves the earlier document whole and
// nothing of the new one. Supplier invoices are checked and downloaded, never imported. Windows
// are not its business: it says which window shows the document made.

#include "edi/exchange/AccesoRecibidoZoveNet.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBandejaEntradaZoveNet;
class TIntercambioOdette;
class TMDOdette;
class TSqlConnection;
struct TDocumentoBandejaZoveNet;

// A file made on the way, removed on every way out.
struct TArchivoTemporalZoveNet {
    QString Ruta;
    TArchivoTemporalZoveNet() = default;
    TArchivoTemporalZoveNet(const TArchivoTemporalZoveNet&) = delete;
    TArchivoTemporalZoveNet& operator=(const TArchivoTemporalZoveNet&) = delete;
    ~TArchivoTemporalZoveNet();
};

// What a received document says of itself.
struct TRecibidoZoveNet {
    QString Fichero;     // the file its importer reads (the transformed one of a UBL delivery note)
    QString CIF;         // the sender's tax id written in it
    QString Referencia;  // the sender's number of the document
    QStringList Pedidos; // the purchase orders a delivery note names
    bool UBL = false;    // received as UBL
};

// The platform's check of the downloaded file's signature; false after the notice.
bool FirmaRecibidoZoveNet(TIntercambioOdette& Intercambio, int Id, const QString& TipoDocumento,
                          const QString& Formato, const QString& Ruta);

// Reads the downloaded document Ruta of the kind ("Pedido", "Albaran", "Factura", "Oferta",
// "SolcOferta"): a UBL delivery note through the installation's stylesheet into Temporal and
// then by the receipt text's paths; a UBL quotation or request by its elements' local names,
// whatever prefixes, namespaces or comments it carries. False after a notice when it cannot be
// read or names no sender's tax id; false without one for a quotation or request not in UBL.
bool LeerRecibidoZoveNet(TIntercambioOdette& Intercambio, int Id, const QString& TipoDocumento,
                         const QString& Formato, const QString& Ruta, TArchivoTemporalZoveNet& Temporal,
                         TRecibidoZoveNet& Leido);

// The lowest code of the customers ("CLIENTE") or suppliers ("PROVEEDR") with exactly that tax
// id, else, with SinPrefijo, with it from its third character on; 0, noticed, for none.
int RemitenteRecibidoZoveNet(TSqlConnection& c, const QString& Tabla, const QString& CIF, bool SinPrefijo);

// Whether the tax id written in a document is the sender the platform listed: compared without
// a two-letter country prefix on either, whatever the case.
bool MismoRemitenteZoveNet(const QString& EnDocumento, const QString& Listado);

class TImportacionRecibidoZoveNet
{
public:
    TImportacionRecibidoZoveNet(TBandejaEntradaZoveNet& Bandeja, TIntercambioOdette& Intercambio, TMDOdette& Odette);

    // Imports the document (of the kind TipoDocumento: "Pedido", "Albaran", "Factura", "Oferta",
    // "SolcOferta"), replacing the earlier import of its sender reference when the user agrees:
    // the number of the document made, with the window that shows it in Destino; 0 when none
    // was made, after the notices that tell why.
    int Importar(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
                 TDestinoRecibidoZoveNet& Destino);

    // Told the text of each step for the status line.
    std::function<void(const QString& Texto)> AlEstado;
    // Called inside the transaction with 1 once the earlier document is gone (or there was
    // none) and 2 after the new import; a test throws from it to prove that a failure leaves
    // the earlier document whole.
    std::function<void(int Paso)> PuntoControl;

    // A kind imported: its sender, earlier import, question and window.
    struct TTipo;

private:
    void Estado(const QString& Texto) const;
    void AvisarPedidosInexistentes(const TRecibidoZoveNet& Leido);
    // The earlier document's number, 0 for none; -1 after a notice when it cannot be read.
    int Existente(const TTipo& Tipo, int Remitente, const QString& Referencia);
    // The user's right to delete in the document's window, and the answer "SI" to the question.
    bool Sustituir(const TTipo& Tipo, int Numero, int Remitente, const QString& Referencia);
    // The replacement and the import in one transaction: the number made, or 0 after a notice.
    // Almacenes: a receipt's warehouses, chosen before. What the owners and importers tell meanwhile
    // is shown once the transaction has ended.
    int ImportarEnTransaccion(const TTipo& Tipo, const TRecibidoZoveNet& Leido, int Existente,
                              const QStringList& Almacenes);
    int Transaccion(const TTipo& Tipo, const TRecibidoZoveNet& Leido, int Existente, const QStringList& Almacenes);
    // The number a replacement is imported under: the earlier one's, or for a quote the next one of
    // its table read before the earlier quote goes, so that no number is given twice; 0 on failure.
    int NumeroSustituto(const TTipo& Tipo, int Existente);
    int LlamarImportador(const TTipo& Tipo, const TRecibidoZoveNet& Leido, int Numero, const QStringList& Almacenes);

    TBandejaEntradaZoveNet& m_bandeja;
    TIntercambioOdette& m_intercambio;
    TMDOdette& m_odette;
};
