#pragma once
// The Facturae e-invoice (versions 3.2, 3.2.1 and 3.2.2) of one issued sales invoice, for
// invoicing public bodies: written from the invoice as stored, checked against the official
// schema of its version before it is saved, saved where the caller says and signed with the
// company's certificate into the "_signed.xml" copy beside it.

#include "sales/engine/TMDFacturacion.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class TEscritorZoveNetXML;
class TMDAlmacen;
class TMDOdette;
class TSqlConnection;

class TGeneradorFacturae : public QObject
{
    Q_OBJECT
public:
    explicit TGeneradorFacturae(TMDOdette* Odette, QObject* Owner = nullptr);

    // The full path of the saved file (also when its signing failed), or "" when nothing was
    // saved; every reason is noticed (silent-aware).
    QString GenerarFacturae(int NumeroFactura, const TMDFacturacion::TDatosFacturae& Datos);

    // An amount with 4, 6 or 8 decimals (2 for any other request), "." always, no thousands
    // separator, half away from zero.
    static QString FormatoDecimalFacturae(int Decimales, double Valor);
    // The official schema of a version under the schemas' folder ("facturae/...").
    static QString EsquemaFacturae(const QString& Version);
    // "J" for a tax number that begins with a letter, "F" otherwise.
    static QString TipoPersona(const QString& Cif);

    // The invoice's TicketBAI identifier, "" when TicketBAI is off or the invoice carries no
    // signature. Unset: the tax area's module answers when TicketBAI is active.
    std::function<QString(int NumeroFactura)> IdTicketBAI;

private:
    struct TContexto;

    TSqlConnection& Conexion() const;
    TMDAlmacen& Almacen();
    TMDFacturacion& Facturacion();
    // False (noticed) when a check ends the operation.
    bool Comprobar(const QVariantMap& F, const QVariantMap& Propios);
    bool LeerPropios(QVariantMap& Propios);
    bool Rows(const QString& Sql, const QVariantList& Valores, QList<QVariantMap>& Filas);

    // The header and the parties.
    void EscribirCabecera(TEscritorZoveNetXML& W, const TContexto& c);
    void EscribirVendedor(TEscritorZoveNetXML& W, const TContexto& c);
    void EscribirComprador(TEscritorZoveNetXML& W, const TContexto& c);
    void EscribirCentros(TEscritorZoveNetXML& W, const TContexto& c);
    // False (noticed) when the corrected invoice cannot be found.
    bool EscribirRectificativa(TEscritorZoveNetXML& W, const TContexto& c);

    // The body: taxes, totals, lines, payment, literals and additional data.
    void EscribirImpuestos(TEscritorZoveNetXML& W, const TContexto& c);
    void EscribirTotales(TEscritorZoveNetXML& W, const TContexto& c);
    // False when the line queries fail.
    bool EscribirLineas(TEscritorZoveNetXML& W, const TContexto& c);
    void EscribirLinea(TEscritorZoveNetXML& W, const TContexto& c, const QVariantMap& L);
    void EscribirDescuentosLinea(TEscritorZoveNetXML& W, const QVariantMap& L, int Decimales);
    void EscribirPagos(TEscritorZoveNetXML& W, const TContexto& c);
    void EscribirDatosAdicionales(TEscritorZoveNetXML& W, const TContexto& c);

    // Saves, signs and names the version; the result of GenerarFacturae.
    QString GuardarYFirmar(const QByteArray& Documento, const TContexto& c);

    TMDOdette* m_odette;
    TMDAlmacen* m_almacen = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
};
