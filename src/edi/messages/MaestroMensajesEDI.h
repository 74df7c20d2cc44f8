#pragma once
// What the master window of stored customer messages reads and writes, without a window: the
// names its rows show (the customers of the headers, the articles of a message's lines, each
// read for all the rows at once), the checks of a header's customer and a line's article codes,
// and the writes of the lines. A line is written or deleted in a transaction of its own; the
// lines of a deleted message go in the caller's, so that a message and its lines leave
// together or not at all. Every value is bound.

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>

class TMDAlmacen;
class TSqlConnection;
class TXOQDatabase;

class TMaestroMensajesEDI
{
public:
    // On the company's database; the article look-ups are the company's stock module's (one of
    // its own on another database).
    explicit TMaestroMensajesEDI(TXOQDatabase* Database);
    ~TMaestroMensajesEDI();

    // The name of every customer the stored headers name, by code.
    QHash<int, QString> NombresClientes() const;
    // The description of every article the message's lines name, by code.
    QHash<QString, QString> DescripcionesArticulos(const QString& NumeroMensaje) const;
    // One customer's name, one article's description ("" when there is none).
    QString NombreCliente(int CodigoCliente) const;
    QString DescripcionArticulo(const QString& CodigoArticulo) const;

    bool ExisteCliente(int CodigoCliente) const;
    // The article of the customer's own code for it; false (Articulo untouched) when the
    // customer has no such code. A message without customer has none.
    bool ArticuloDeCodigoCliente(int CodigoCliente, const QString& CodigoAlternativo, QString& Articulo);
    // The article a code names (its code, alternative code, EAN or drawing number); false when
    // none does.
    bool ArticuloConocido(const QString& Codigo, QString& Articulo);

    // The next free line number of the message.
    int SiguienteLinea(const QString& NumeroMensaje) const;
    // Writes a line of the message from its column values (NumeroMensaje taken from the
    // argument). A new line takes the next free number inside the write's transaction, given
    // back in Linea; an edited one keeps its number. False with the database's reason.
    bool GrabarLinea(const QString& NumeroMensaje, const QVariantMap& Valores, bool Nueva, int& Linea,
                     QString& Error);
    bool EliminarLinea(const QString& NumeroMensaje, int Linea, QString& Error);
    // The message's lines, in the caller's transaction (joined) so that a header deleted after
    // them leaves with them or keeps them.
    bool EliminarLineas(const QString& NumeroMensaje, QString& Error);

private:
    TSqlConnection& Conexion() const;
    TMDAlmacen& Almacen();
    TXOQDatabase* m_db;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
};
