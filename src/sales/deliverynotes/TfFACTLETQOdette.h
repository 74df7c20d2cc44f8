#pragma once
// The Odette transport labels of a packing list, per level (container, package or article):
// numbered rows of ODETTE by the EDI label counter of PARAODET, the label numbers stamped
// back into the packing list. A run is one transaction that starts by locking the counter
// row, so that two workstations never hand out the same numbers and a failed label keeps
// nothing (no rows, no stamps, the counter as it was).

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TMDAlmacen;
class TSqlConnection;
class TXOQDatabase;

enum class TNivelEtiqueta { Contenedor, Envase, Articulo };

struct TResultadoOdette
{
    int Primera = 0; // the first and highest label number the listing is opened with
    int Ultima = 0;
    int Escritas = 0;
    QString Error; // why nothing was kept
};

class TEtiquetasOdette
{
public:
    TEtiquetasOdette(TXOQDatabase* Database, TMDAlmacen& Almacen);

    // The customer's kind of label for the level ("Odette" or another value).
    QString TipoEtiqueta(int NumeroAlbaran, TNivelEtiqueta Nivel);
    // Writes the labels of the packing rows whose delivery-note line lies between Desde and
    // Hasta (texts typed by the user: integers, else nothing is done).
    bool Generar(int NumeroAlbaran, TNivelEtiqueta Nivel, const QString& Desde, const QString& Hasta,
                 TResultadoOdette& Resultado);
    // The label number as the label code ("%8.8d").
    static QString Codigo(int Numero);
    // The lot option of a label from the customer's option and the article's agreed quality.
    static QString OpcionLote(const QString& OpcionCliente, const QString& Calidad);

private:
    struct TGrupo
    {
        QVariantMap Linea;    // the delivery-note line
        QVariantMap Articulo; // its article
        double Neto = 0, Bruto = 0, Cantidad = 0;
        QString Bultos;
    };
    bool Etiqueta(const TGrupo& g, TResultadoOdette& r);
    bool Grupo(const TGrupo& g, int Copias, const QString& Estampa, const QVariantList& Clave, TResultadoOdette& r);
    QString NumeroDocumento(const QVariantMap& Linea);
    QVariantMap Fila(const QString& Sql, const QVariantList& Valores);
    TSqlConnection& Conexion();

    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
    QVariantMap m_albaran, m_cliente;
    QString m_direccionProveedor;
    int m_contador = 0;
};
