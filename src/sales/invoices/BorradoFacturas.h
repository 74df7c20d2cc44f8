#pragma once
// Deletion of an issued or provisional invoice with everything that hangs on it, in one
// transaction on the company connection (the accounting company's due dates included, by
// qualified names): its due dates, its Intrastat items, its delivery-note lines given back to
// invoicing (or, for a rectifying invoice when asked, the delivery notes the rectification
// created, with their stock movements), its satellite rows and the invoice row itself.

#include <QString>
#include <QVariantMap>
#include <functional>

class TXOQDatabase;
class TMDFacturacion;
class TMDAlmacen;
class TModuloDatos;
class TVencimientosFactura;

// Whether the tax setting lets the invoice be deleted: always in provisional mode and without
// TicketBAI and the hub; with either, only an invoice outside the chained numbering (issued by
// a third party, or of a proforma or unchained series) that is not linked to a previous one.
bool FacturaEliminable(bool Provisional, const QString& TieneTicketBAI, const QString& TieneSDH,
                       const QString& EsFacturaTerceros, const QString& FuncionSerie, int NumeroFacturaAnterior);

class TBorradoFacturas
{
public:
    TBorradoFacturas(TXOQDatabase* Database, TMDFacturacion* Facturacion, TMDAlmacen* Almacen,
                     TModuloDatos* Modulo, TVencimientosFactura* Vencimientos);

    // The refusal (with its message) before anything is touched: managed or grouped due dates,
    // or a transaction left open. Empty when the deletion may go on.
    QString MotivoNoEliminar(const QVariantMap& Factura, bool Provisional);
    // Deletes the invoice row (NumeroFactura, Fecha, TotalFactura, EmpresaContable,
    // NumeroFacturaRectificada) and its dependants, all or nothing. EliminarAlbaranes: a
    // rectifying invoice takes its delivery notes and their movements with it. False with the
    // reason when nothing was deleted.
    bool Eliminar(const QVariantMap& Factura, bool Provisional, bool EliminarAlbaranes, QString& Error);

    // Test seam: called before each step inside the transaction; it may raise.
    std::function<void(const char* Paso)> PuntoControl;

private:
    void Paso(const char* Nombre);
    bool Cascada(const QVariantMap& Factura, bool Provisional, bool EliminarAlbaranes, QString& Error);
    bool EliminarAlbaranesRectificativa(int Numero, bool Provisional, QString& Error);
    bool LiberarLineas(int Numero, bool Provisional, QString& Error);

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
    TMDAlmacen* m_almacen;
    TModuloDatos* m_modulo;
    TVencimientosFactura* m_vencimientos;
};
