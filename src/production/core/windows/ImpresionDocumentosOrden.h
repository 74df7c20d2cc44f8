#pragma once
// The printing of the documents linked to a range of manufacturing orders (DOCUTRON rows of
// table ORDEN). Whoever attaches a file to an order, or to a route the launch copies from,
// chooses what is sent here, so nothing is handed to the operating system to open: only
// existing regular local files are printed, PDFs page by page through the helper library's
// printing (its own argument vector, never a command text), images and plain text through
// Qt's printer; any other file is refused with a warning naming it, and a file that fails is
// warned about and the next one tried.

#include <QString>
#include <QStringList>

#include <functional>

class TSqlConnection;

class TImpresionDocumentosOrden
{
public:
    // Tabla: whose documents (DOCUTRON.NombreTabla): the manufacturing orders', or another
    // kind of order keyed by its number.
    explicit TImpresionDocumentosOrden(TSqlConnection& Empresa, const QString& Tabla = QStringLiteral("ORDEN"))
        : m_empresa(Empresa), m_tabla(Tabla)
    {
    }

    // The locations of the documents of the orders Desde to Hasta, in key order; the key of
    // such a document is the order number as text, compared as a number.
    QStringList Ubicaciones(qint64 Desde, qint64 Hasta, QString& Error) const;
    // Prints every document of the range; answers the files printed.
    QStringList Imprimir(qint64 Desde, qint64 Hasta);
    // Prints one file (false with the warning shown).
    bool ImprimirArchivo(const QString& Ubicacion);

    // Image and text printing through Qt's printer (tests replace it); false with Error.
    std::function<bool(const QString& Archivo, bool Imagen, QString& Error)> ImprimirConQt;

private:
    TSqlConnection& m_empresa;
    QString m_tabla;
};
