#pragma once
// The analysis-group specifications edited in bulk: for one group of one side (customer or
// article groups, each of its profile's default category) one working row per group of the
// other side with the pair's values, filled by one INSERT ... SELECT across the two databases;
// a row written back creates, changes or (when it holds nothing and has no ranges) deletes the
// pair's specification.

#include "sales/masters/EspecificacionesClienteArticulo.h"

#include <QSet>

class TEspecificacionesGrupos : public TRejillaEspecificaciones
{
public:
    TEspecificacionesGrupos(TSqlConnection& Empresa, TSqlConnection& General, const QString& Tabla,
                            const QString& CategoriaCliente, const QString& CategoriaArticulo);

    // Empties the working table and fills it for a master group of the customer side
    // (ModoArticulo false) or of the article side. A master that is not a group of its side's
    // category leaves it empty. Answers the rows loaded, -1 on failure.
    int Cargar(bool ModoArticulo, const QString& Maestro);
    // (customer group, article group) of a working row.
    QPair<QString, QString> Par(const QString& CodigoFila) const;
    // Writes working rows back: each pair's row is created, changed or (when it holds nothing
    // and has no ranges) deleted, and its working row updated; a pair of a code that is no group
    // of its side's category updates its working row only. All or nothing; false with Error.
    bool GrabarFilas(const QVector<TFilaTrabajo>& Filas) override;
    const QStringList& CamposEditables() const override;
    // A new range line of the pair (creating the pair's empty row first); its number, 0 on failure.
    int NuevaLineaRango(const QString& CodigoFila);

    bool ModoArticulo = false;
    QString Maestro;

private:
    bool EsGrupo(const QString& Grupo, const QString& Categoria) const;
    // The codes of the rows that are groups of the row side's category, read by window of rows.
    bool GruposDeFilas(const QVector<TFilaTrabajo>& Filas, QSet<QString>& Grupos);
    // The pair's columns: the row side's and the master's.
    QString ColumnaFila() const;
    QString ColumnaMaestro() const;
    QString m_categoriaCliente;
    QString m_categoriaArticulo;
};
