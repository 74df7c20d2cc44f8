#pragma once
// The detail viewer grid: a read-only grid that shows the rows behind a figure (the receipts of
// an order line, the movements behind a stock quantity...). The caller sets the caption, the
// grid's columns and the data (the SQL of QueryDetalle or the table and range of TablaDetalle,
// opened and bound to DataSource1), optionally the fields to total, and shows it modally; the
// window frees itself when closed. Value filters narrow the rows and the totals follow them.

#include "platform/ui/Form.h"

#include <QVariantMap>
#include <functional>

class TBitBtn;
class TDataSet;
class TPanel;
class TPopupMenu;
class TSqlConnection;
class TXOQDBGrid;
class TXOQDataSource;
class TXOQQuery;
class TXOQTable;

class TfGENEVDET : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEVDET(QWidget* parent = nullptr);

    TPanel* Panel1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TPanel* PanelTotales = nullptr;
    TPanel* PanelControl = nullptr;
    TBitBtn* pbSalir = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TXOQTable* TablaDetalle = nullptr;
    TXOQQuery* QueryDetalle = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    // A viewer over a statement whose parameters are bound by name, with its columns given as
    // "Title,Field,Width" lines and the fields to total; Mostrar shows it (modally in the
    // program) and the viewer is freed after. A statement that cannot be opened shows nothing:
    // false, with the engine's reason in Error.
    static bool VerConsulta(TSqlConnection* Conexion, const QString& Titulo, const QString& Columnas,
                            const QString& Totalizadores, const QString& Sql, const QVariantMap& Parametros,
                            const std::function<void(TfGENEVDET*)>& Mostrar, QString* Error = nullptr);

    // Numeric fields to total, separated by ";".
    QString CamposTotalizadores;

    // The dataset the grid shows.
    TDataSet* Datos() const;
    // Shows "Total <field>: <sum>" for each field to total over the rows that pass the
    // filters (the panel stays hidden without fields to total).
    void CalcularTotales();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CrearMenu();
    // As wide as the columns and as tall as the grid's room and the panels under it.
    void Dimensionar();
    // Across the main window (Vertical: also in the middle of the screen's height).
    void Centrar(bool Vertical);
};
