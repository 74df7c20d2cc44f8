#pragma once
// The non-conformity report query without its window: the statement of a selection (numbers,
// documents, dates, situations, types, all bound) that reads each report's stored columns but its
// notes with the names of its operators, account and article; the document each "II:" report
// came from and the quantity of the document each report names, read for all the rows by one
// statement per kind of link; and the related-document range the rows are shown by.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TSqlConnection;

struct TSeleccionNoConformidades {
    qint64 DesdeInforme = 0, HastaInforme = 999999999;
    // An empty lower bound also admits reports without a document; an upper bound of only "z"
    // sets none.
    QString DesdeDocumento, HastaDocumento;
    QDateTime DesdeFecha, HastaFecha;
    bool Resueltos = false, NoResueltos = true;
    // The ticked types ("Inutilidad", "Recuperable", "Retenida", "Normal", "Improcedente").
    QStringList Tipos;
};

namespace ConsultaNoConformidades
{
// The fields of a row: the stored columns the statement reads, then the names it reads with
// them, then the related document and the document's quantity CompletarFilas adds.
QStringList Campos();
// The statement's values go to Valores; its rows are in date and document order.
QString Sentencia(const TSeleccionNoConformidades& Seleccion, QVariantList& Valores);
// Adds DocumentoRelacionado and CantidadDocumento to the statement's rows; a value that cannot
// be read stays empty.
void CompletarFilas(TSqlConnection& Conexion, QVector<QVector<QVariant>>& Filas);
// Whether a row shows under the related-document range: an inspection's report while its
// inspection's document is in the range (as the engines compare texts), or when that document
// could not be read; every other report.
bool EnRangoRelacionado(const QString& NumeroDocumento, const QVariant& DocumentoRelacionado,
                        const QString& Desde, const QString& Hasta);
} // namespace ConsultaNoConformidades
