#pragma once
// The analysis-group specifications edited in bulk: for one group of one side (customer or
// article groups, each of its profile's default category) one working row per group of the
// other side with the pair's values, filled by one INSERT ... SELECT across the two databases;
// a row written back creates, changes or (when it holds nothing and has no ranges) deletes the
// pair's specification.

#include "sales/masters/EspecificacionesClienteArticulo.h"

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
    bool GrabarFila(const QString& CodigoFila, QVariantMap Valores) override;
    const QStringList& CamposEditables() const override;
    // A new range line of the pair (creating the pair's empty row first); its number, 0 on failure.
    int NuevaLineaRango(const QString& CodigoFila);

    bool ModoArticulo = false;
    QString Maestro;

private:
    bool EsGrupo(const QString& Grupo, const QString& Categoria) const;
    QString m_categoriaCliente;
    QString m_categoriaArticulo;
};
