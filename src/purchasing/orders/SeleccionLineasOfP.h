#pragma once
// The choice of document lines that the supplier-quote pick forms offer: the open lines of
// requests for quotation (to be quoted) or of supplier quotes (to be ordered), with the
// quantity each still has pending, read for a whole load in one grouped statement; the marks,
// the quantity to take and the state the source line is to take. Nothing is written: the
// imports write what the caller takes from Elegidas.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TSqlConnection;

enum class TTipoSeleccionOfP
{
    Solicitudes, // SOLICTD / LSOLICTD, quoted by LOFERTAP
    Ofertas      // OFERTAP / LOFERTAP, ordered by LPEDIDOC
};

struct TDocumentoSeleccionOfP
{
    int Numero = 0;
    QDateTime Fecha;
    QString NuestraReferencia, EstadoGlobal;
};

struct TLineaSeleccionOfP
{
    int Numero = 0, Linea = 0; // the request or quote and its line
    bool Seleccionada = false;
    QString CodigoArticulo, Descripcion;
    double Cantidad = 0;          // quantity to take; on loading, what is pending
    double CantidadPendiente = 0; // what the source line still has pending
    double CantidadRecibida = 0;  // what was already quoted (requests) or ordered (quotes)
    QDateTime FechaEntrega;
    QString Estado; // the state the source line is to take
};

class TSeleccionLineasOfP
{
public:
    TSeleccionLineasOfP(TSqlConnection& Conexion, TTipoSeleccionOfP Tipo);

    TTipoSeleccionOfP Tipo() const { return m_tipo; }
    // The open state of the documents and lines loaded ("Pendiente" / "Ofertada").
    QString EstadoAbierto() const;
    // The values the state of a line may take.
    QStringList EstadosValidos() const;
    // The state a marked line proposes for its source line: requests are "Terminada" once the
    // quantity covers what is pending; quotes "Aceptada" once it does within 0.00001.
    QString EstadoPropuesto(double Pendiente, double Cantidad) const;

    // The documents of the supplier (0: any) with the reference (empty: any); without a
    // reference only the supplier's open documents. Lines are loaded for the open documents
    // only, unmarked, each with its pending quantity. Marks are dropped. False when the
    // database could not be read (then nothing is listed).
    bool Cargar(int CodigoProveedor, const QString& NuestraReferencia = {});
    void Vaciar();

    const QList<TDocumentoSeleccionOfP>& Documentos() const { return m_documentos; }
    const QList<TLineaSeleccionOfP>& Lineas() const { return m_lineas; }
    TLineaSeleccionOfP& Linea(int Indice) { return m_lineas[Indice]; }
    // Indexes into Lineas of the lines of one document, in line order.
    QList<int> LineasDe(int Numero) const;

    // Marks or unmarks a whole document (its lines follow unless they already are as it).
    void MarcarDocumento(int Numero);
    bool DocumentoMarcado(int Numero) const { return m_marcados.contains(Numero); }
    // Marks or unmarks one line; the document's own mark stays.
    void MarcarLinea(int Indice);
    // A new quantity to take: the state of a marked line is proposed again.
    void CambiarCantidad(int Indice, double Cantidad);
    // A state typed by the user; false when it is not one of EstadosValidos.
    bool CambiarEstado(int Indice, const QString& Estado);
    // The marked lines of every document, by document and line.
    QList<TLineaSeleccionOfP> Elegidas() const;

    bool ExisteProveedor(int CodigoProveedor, QString* Nombre = nullptr);

private:
    void Marcar(TLineaSeleccionOfP& Linea, bool Seleccionada) const;
    TSqlConnection& m_conexion;
    TTipoSeleccionOfP m_tipo;
    QList<TDocumentoSeleccionOfP> m_documentos;
    QList<TLineaSeleccionOfP> m_lineas;
    QList<int> m_marcados;
};
