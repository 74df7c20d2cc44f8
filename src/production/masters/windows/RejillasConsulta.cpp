/*
 * Gives the enquiry windows their database reads and their grid. Statements go through the
 * production module's connection, and a missing module yields no rows in both row functions; they
 * differ only in what a failed statement does. CrearRejillaConsulta chains an in-memory dataset, a
 * data source and a read-only grid, which the window then fills with rows. AsignarAspectoCeldas
 * puts a delegate on a grid that asks a callback how to draw each cell.
 */
#include "production/masters/windows/RejillasConsulta.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "production/core/TMDProduccion.h"

#include <QLineEdit>

#include <stdexcept>

TSqlConnection* ConexionProduccion()
{
    TMDProduccion* produccion = MDProduccion();
    // The pointer leads into the module's own database object, so callers must not delete it.
    return produccion ? &produccion->Database()->Conexion() : nullptr;
}

QVector<QVariantList> FilasProduccion(const QString& Sql, const QVariantList& Valores)
{
    TSqlConnection* c = ConexionProduccion();
    if (!c)
        return {};
    const TSqlResult r = c->Execute(Sql, Valores);
    // A failure looks the same as no rows here; callers that must tell them apart use
    // FilasProduccionOError.
    return r.ok ? r.rows : QVector<QVariantList>();
}

QVector<QVariantList> FilasProduccionOError(const QString& Sql, const QVariantList& Valores)
{
    TSqlConnection* c = ConexionProduccion();
    if (!c)
        return {};
    const TSqlResult r = c->Execute(Sql, Valores);
    // Only a failed statement throws; without the module the result is still an empty list.
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r.rows;
}

QString PrimerArticulo()
{
    const auto primero = FilasProduccion(QStringLiteral("SELECT Codigo FROM ARTICULO ORDER BY Codigo LIMIT 1"));
    return primero.isEmpty() ? QString() : primero[0].value(0).toString();
}

bool ArticuloConsulta(const QString& Codigo, QLineEdit* Descripcion)
{
    const auto a = FilasProduccion(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {Codigo});
    if (a.isEmpty()) {
        Descripcion->clear();
        MensajeAviso(QStringLiteral("¡El Artículo no existe!"));
        return false;
    }
    Descripcion->setText(a[0].value(0).toString());
    return true;
}

TRejillaConsulta CrearRejillaConsulta(QWidget* Ventana, const QVector<TFieldDef>& Columnas,
                                      const QList<QPair<QString, QString>>& Titulos)
{
    TRejillaConsulta r;
    r.Temporal = new TDatosConsulta(Ventana);
    r.Temporal->setObjectName(QStringLiteral("Temporal"));
    // Loaded with the columns and no rows before the grid is bound, so the fields are already
    // defined when it looks at the dataset.
    r.Temporal->Cargar(Columnas, {});
    r.DataSource = new TDataSource(Ventana);
    r.DataSource->SetDataSet(r.Temporal);
    r.Rejilla = new TXOQDBGrid(Ventana);
    r.Rejilla->setObjectName(QStringLiteral("DBGrid1"));
    r.Rejilla->SetReadOnly(true);
    r.Rejilla->SetDataSource(r.DataSource);
    // Returning before Columns is touched leaves the grid to the dataset's own fields.
    if (Titulos.isEmpty())
        return r;
    for (const auto& t : Titulos) {
        TColumn* col = r.Rejilla->Columns.Add();
        col->FieldName = t.first;
        col->Title.Caption = t.second;
    }
    r.Rejilla->LayoutChanged();
    return r;
}

namespace
{
class TDelegadoAspecto : public TDelegadoRejilla
{
public:
    TDelegadoAspecto(TDBGrid* Rejilla, std::function<TAspectoCeldaRejilla(const QModelIndex&)> Aspecto)
        : TDelegadoRejilla(Rejilla), m_aspecto(std::move(Aspecto))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const override
    {
        TDelegadoRejilla::initStyleOption(Opcion, Indice);
        // Asked after the base class has filled the option, so that the answer overrides it; the
        // callback must not be empty, as calling an empty std::function throws.
        const TAspectoCeldaRejilla a = m_aspecto(Indice);
        // An empty string that is set blanks the cell, while an unset one keeps the grid's text.
        if (a.Texto)
            Opcion->text = *a.Texto;
        if (a.Negrita)
            Opcion->font.setBold(*a.Negrita);
        if (a.Color.isValid())
            Opcion->palette.setColor(QPalette::Text, a.Color);
    }

private:
    std::function<TAspectoCeldaRejilla(const QModelIndex&)> m_aspecto;
};
} // namespace

void AsignarAspectoCeldas(TDBGrid* Rejilla, std::function<TAspectoCeldaRejilla(const QModelIndex&)> Aspecto)
{
    // Takes the place of the delegate the grid had, so a later call overrides an earlier one.
    Rejilla->setItemDelegate(new TDelegadoAspecto(Rejilla, std::move(Aspecto)));
}
