#pragma once
// The multiple selection of a record window's analysis-group grid (customers, articles): a
// check item of the grid's pop-up menu switches the grid between editing its rows and
// selecting several groups, which are then copied into, or removed from, every record that
// the master table's filter lets through (the data module's copy and removal, with their
// confirmations).

#include <QObject>
#include <QString>

class TDBGrid;
class TMenuItem;
class TPopupMenu;
class TXOQTable;

class TSeleccionMultipleGA : public QObject
{
    Q_OBJECT
public:
    // Registros: the plural the copy and removal items name ("Clientes", "Artículos").
    TSeleccionMultipleGA(TXOQTable* Maestro, TDBGrid* Grid, const QString& Registros);

    TMenuItem* SeleccionMultiple = nullptr;
    TMenuItem* CopiarGAs = nullptr;
    TMenuItem* EliminarGAs = nullptr;

    bool Activada() const;
    void Conmutar();

private:
    void Aplicar(bool Activada);

    TXOQTable* m_maestro;
    TDBGrid* m_grid;
};
