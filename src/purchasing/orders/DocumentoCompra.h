#pragma once
// What the printed purchasing documents (orders, material requests, supplier quotes) share: the
// rows they hand the print engine, an answer's rows read by column name in any case, the line
// description composed from the document's layout, the supplier's own print format and the
// writing of the rows into the engine's two tables.

#include "platform/db/SqlListas.h"
#include "stock/TablasListado.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>
#include <QString>
#include <QVariantMap>

class TSqlConnection;
struct TSqlResult;
struct TTotalesPedidoC;

// The engine's header rows (one per document) and line rows, by column name.
struct TFilasDocumentoCompra
{
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

// The rows of an answer by upper-cased column name: the engines answer names in different cases.
QList<QVariantMap> FilasDocumentoCompra(const TSqlResult& Resultado);
// A column of such a row.
QVariant ValorDocumentoCompra(const QVariantMap& Fila, const char* Columna);

// A document's totals into its printed header row; the total column is named per document
// ("TotalPedido", "TotalOferta").
void PonerTotalesDocumentoCompra(QVariantMap& Cabecera, const TTotalesPedidoC& Totales, const char* ColumnaTotal);

// An answer of many rows read in place by column name in any case, each name found once per
// answer: a print reads tens of columns of thousands of rows.
class TRespuestaCompra
{
public:
    explicit TRespuestaCompra(const TSqlResult& Resultado);
    int Filas() const { return int(m_filas.size()); }
    QVariant Valor(int Fila, const char* Columna) const;

private:
    QVector<QVector<QVariant>> m_filas;
    QStringList m_nombres;
    mutable QHash<QByteArray, int> m_indices;
};
// A row of such an answer.
struct TFilaCompra
{
    const TRespuestaCompra* Respuesta = nullptr;
    int Fila = 0;
};
inline QVariant ValorDocumentoCompra(const TFilaCompra& Fila, const char* Columna)
{
    return Fila.Respuesta->Valor(Fila.Fila, Columna);
}

// The column as a number, as text (empty when null), as it stands (null when null or missing),
// as a whole number or as a date-time; null when null.
template <class TFila> QVariant CopiaDocumentoCompra(const TFila& Fila, const char* Columna)
{
    const QVariant v = ValorDocumentoCompra(Fila, Columna);
    return v.isValid() && !v.isNull() ? v : QVariant();
}
template <class TFila> QVariant NumeroDocumentoCompra(const TFila& Fila, const char* Columna)
{
    const QVariant v = CopiaDocumentoCompra(Fila, Columna);
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}
template <class TFila> QString TextoDocumentoCompra(const TFila& Fila, const char* Columna)
{
    return ValorDocumentoCompra(Fila, Columna).toString();
}
template <class TFila> QVariant EnteroDocumentoCompra(const TFila& Fila, const char* Columna)
{
    const QVariant v = CopiaDocumentoCompra(Fila, Columna);
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}
template <class TFila> QVariant FechaDocumentoCompra(const TFila& Fila, const char* Columna)
{
    const QVariant v = CopiaDocumentoCompra(Fila, Columna);
    return v.isNull() ? QVariant() : QVariant(v.toDateTime());
}

// A line's printed description by the layout Composicion (entries "Descripcion",
// "DescripcionAmpliada" and "GamaControl" joined by "+"; empty: the first two), one CR LF after
// each entry but the last. The extended text is the line's own, else its short description when
// the layout does not print that. The control range prints as TituloGama followed by the code
// when the code sorts after a single blank.
QString DescripcionDocumentoCompra(const QString& Composicion, const QString& Descripcion, const QString& Ampliada,
                                   const QString& Gama, const QString& TituloGama);

// The print format a supplier's instructions ask for a document (Clave: "ImpresoPedidoProveedor",
// "ImpresoOfertaProveedor"), each step replacing the previous one even when empty: Clave; with a
// suffix, Clave + suffix; to a PDF file, Clave + "EMail" and, with a suffix, Clave + "EMail" +
// suffix. Empty: the format chosen in the window prints it.
QString ImpresoProveedorDocumento(const QString& Instrucciones, const QString& Clave, const QString& Sufijo,
                                  bool SalidaPDF);

// The engine's two tables of a printed purchasing document, described once per document type:
// the header table keyed by the document's key columns (Clave, ";"-separated), the line table
// keyed by them and "Linea;LineaMemo", each under the title line its formats name.
class TTablasDocumentoCompra
{
public:
    template <size_t NC, size_t NL>
    TTablasDocumentoCompra(const char* Clave, const TColumnaTablaListado (&Cabecera)[NC],
                           const TColumnaTablaListado (&Lineas)[NL], const char* TituloCabecera = "Tabla Temporal",
                           const char* TituloLineas = "Tabla Temporal 1")
        : m_clave(QString::fromLatin1(Clave)),
          m_declaracionCabecera(DeclaracionTablaListado(TituloCabecera, Cabecera, Claves(), Clave)),
          m_declaracionLineas(
              DeclaracionTablaListado(TituloLineas, Lineas, Claves() + 2, IndiceLineas().constData())),
          m_columnasCabecera(ColumnasListaTabla(Cabecera)), m_columnasLineas(ColumnasListaTabla(Lineas))
    {
    }

    const QString& Clave() const { return m_clave; }
    const QString& DeclaracionCabecera() const { return m_declaracionCabecera; }
    const QString& DeclaracionLineas() const { return m_declaracionLineas; }
    // The lines' order in the print: the document's key, then "Linea;LineaMemo".
    QByteArray IndiceLineas() const;
    // Writes the rows into the two tables; false with Error.
    bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                const TFilasDocumentoCompra& Filas, QString& Error) const;

private:
    int Claves() const { return int(m_clave.count(QLatin1Char(';'))) + 1; }

    QString m_clave, m_declaracionCabecera, m_declaracionLineas;
    QList<TColumnaLista> m_columnasCabecera, m_columnasLineas;
};

// A whole number written as text or stored as a number; false for anything else.
bool LeerEnteroDocumento(const QVariant& Valor, qint64& Numero);
// The order and sequence of an "OF:" code ("OF:120/30"); false for a code that is none or whose
// parts are no whole numbers.
bool LeerCodigoOF(const QString& Codigo, qint64& Orden, qint64& Secuencia);

// The manufacturing operations that "OF:" codes name, by (order, sequence): the operation
// (CodigoGama, CodigoComponente, NumeroOperacion), its order's CodigoRuta and its component's
// article (X_Componente, X_UnidadMedida, X_Envase, X_PorEnvase), read in one statement per
// slice of the orders named; malformed codes are left out.
using TOperacionesOF = QHash<QPair<qint64, qint64>, QVariantMap>;
bool LeerOperacionesOF(TSqlConnection& Empresa, const QStringList& Codigos, TOperacionesOF& Operaciones,
                       QString& Error);
