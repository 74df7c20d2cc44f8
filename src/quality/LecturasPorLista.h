#pragma once
// What the quality listings read of many records at once: the rows a statement finds for every
// value of a list, one statement per slice of values rather than one per record, and the
// responsibility rows of a table's records with the operators' names.

#include "platform/db/SqlConnection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <vector>

// A row of an answer read where it stands (by column name, as a row of names is), for reads
// too long to copy into rows of names; the answer must outlive it.
struct TFilaRespuesta {
    const TSqlResult* Respuesta = nullptr;
    int Fila = -1;
    bool isEmpty() const { return !Respuesta; }
};
QVariant ValorFila(const TFilaRespuesta& f, const char* Nombre);

// Rows by column name made from values by place, for long fills: the names are sorted once and
// each row is a copy of the empty row with its values written in key order, so that no name is
// looked up or compared per value.
class TFormaFila
{
public:
    explicit TFormaFila(const QStringList& Nombres);
    // Valores by the place of their names (moved from).
    QVariantMap Fila(QVector<QVariant>& Valores) const;
    int Columnas() const { return int(m_orden.size()); }

private:
    QVariantMap m_vacia;
    QVector<int> m_orden;
};

namespace LecturasPorLista
{
// The rows of Sql for all the values, a statement per slice of kValoresPorLista: "%1" in Sql
// stands where the column's bound-list condition goes ("WHERE Numero%1"); Antes are bound ahead
// of the list. Repeated values are read once. A failing statement adds nothing.
QList<QVariantMap> Filas(TSqlConnection& Conexion, const QString& Sql, const QList<QVariant>& Valores,
                         const QString& TipoPostgres, const QVariantList& Antes = {});

// As Filas, the answers kept as they came (one per slice).
std::vector<TSqlResult> Respuestas(TSqlConnection& Conexion, const QString& Sql, const QList<QVariant>& Valores,
                                   const QString& TipoPostgres, const QVariantList& Antes = {});

// The responsibility row of each record of Tabla by its key as given (the row kept under the key
// or under the key followed by "|", the first when both exist): RealizadoPor, FechaRealizacion,
// AprobadoPor, FechaAprobacion and the operators' names as NombreR and NombreA.
QHash<QString, QVariantMap> Responsabilidades(TSqlConnection& Conexion, const QString& Tabla,
                                              const QStringList& Claves);

// The key of a row by two whole-number columns ("a/b"), as PorClave makes it.
QString Clave(const QVariant& A, const QVariant& B);
// The rows by their key: column A as text, or with B the two as whole numbers (Clave); the
// first row of a key kept.
QHash<QString, QVariantMap> PorClave(const QList<QVariantMap>& Filas, const char* A, const char* B = nullptr);
// The line part of a document link as a whole number, Defecto when it is missing or none.
int LineaEnlace(const QString& Resto, int Defecto);

// The receipts' lines by "receipt/line" (lot, article, version) and the receipts by number
// (supplier, date): what a report on a receipt line gives a label or a certificate.
struct TRecepciones {
    QHash<QString, QVariantMap> Lineas, Entradas;
};
TRecepciones Recepciones(TSqlConnection& Conexion, const QList<QVariant>& Numeros);

// An upper text bound made only of "z" (the listings' default of twenty, or shorter) is open.
bool TopeAbierto(const QString& Hasta);

// The six responsibility columns of a listing row from such a row (none: codes 0, texts
// empty), their names after Prefijo; the dates as "dd/MM/yyyy" texts.
void Responsabilidad(const QVariantMap& Fila, QVariantMap& Destino, const QString& Prefijo = {});
// The same six values by place into Destino: RealizadoPor, AprobadoPor, NombreRealizadoPor,
// NombreAprobadoPor, FechaRealizacion, FechaAprobacion.
void Responsabilidad(const QVariantMap& Fila, QVariant* Destino);
} // namespace LecturasPorLista
