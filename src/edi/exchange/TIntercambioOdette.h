#pragma once
// The exchange of our own Zove Net XML documents for one company: the writers of the purchase
// order, the delivery note and the invoice, and the importers of received orders and delivery
// notes. It stands beside the EDI data module, reads its parameters (the documents' folder) and
// writes into the areas the documents belong to, which the message library must not know.

#include <QObject>
#include <QString>
#include <QVariantMap>

class TEscritorZoveNetXML;
class TMDAlmacen;
class TMDFacturacion;
class TMDOdette;
class TSqlConnection;

class TIntercambioOdette : public QObject
{
    Q_OBJECT
public:
    explicit TIntercambioOdette(TMDOdette* Odette, QObject* Owner = nullptr);

    // The sales invoice as the document "Factura": the full path of the file ("Fac" + number),
    // or "" when nothing was written (a missing tax identifier or a failed read, each noticed).
    QString GenerarFacturaZoveNet(int NumeroFactura);
    // The sales delivery note as the document "Albaran" ("Alb" + number), or "" as above.
    QString GenerarAlbaranZoveNet(int NumeroAlbaran);

private:
    TSqlConnection& Conexion() const;
    TMDAlmacen& Almacen();
    TMDFacturacion& Facturacion();
    // The company's own data (PARAGENE); false, noticed, when its tax identifier is empty or it
    // cannot be read. Read before any file is written.
    bool LeerDatosPropios(QVariantMap& Propios);
    // The rows of a query, each as a map by column name (read with Campo); false, noticed, when
    // it fails.
    bool Filas(const QString& Sql, const QVariantList& Valores, QList<QVariantMap>& Resultado);
    // The customer's alternative codes of many pairs in one request: "" for none.
    QHash<QPair<int, QString>, QString> CodigosAlternativosCliente(const QList<QPair<int, QString>>& Pares);
    // Saves the document into the documents' folder; the path, or "" (noticed) when it cannot.
    QString Guardar(const TEscritorZoveNetXML& Documento, const QString& Prefijo, qint64 Numero);

    TMDOdette* m_odette;
    TMDAlmacen* m_almacen = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
};
