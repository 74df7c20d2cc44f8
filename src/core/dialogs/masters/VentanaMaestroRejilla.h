#pragma once
// The grid layout of the master record window: the whole table in one grid `DBGrid1`, the key
// in its first column. Leaving a column runs the key and value-list checks (a refusal keeps
// the cell), the key column of a saved row takes no input, Ctrl+Delete deletes the row, and an
// inserted row that is saved is followed by a new one.

#include "core/grid/TXOQDBGrid.h"
#include "core/dialogs/masters/VentanaMaestro.h"

class TfMaestroRejilla;

class TRejillaMaestro : public TXOQDBGrid
{
    Q_OBJECT
public:
    explicit TRejillaMaestro(TfMaestroRejilla* Ventana, QWidget* parent);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool TeclaGrid(QKeyEvent* event) override;

private:
    TfMaestroRejilla* m_ventana;
    bool m_volviendo = false;
};

// One column of the grid: field, title, value list offered, and whether only its values are
// accepted.
struct TColumnaMaestro {
    QString Campo;
    QString Titulo;
    QStringList Lista = {};
    bool Forzada = false;
    bool SoloLectura = false;
};

class TfMaestroRejilla : public TfMaestro
{
    Q_OBJECT
public:
    TRejillaMaestro* DBGrid1 = nullptr;

    // The checks on leaving a grid column (by its position): true when the cell may be left.
    bool SalirColumna(int Columna);
    // Whether a column shows a key field.
    bool EsColumnaDeClave(int Columna) const;
    QString CampoColumna(int Columna) const;

protected:
    TfMaestroRejilla(const QString& Clase, const QString& NombreTabla, const QString& CampoClave,
                     TTipoClave TipoClave, const QList<TColumnaMaestro>& Columnas,
                     QWidget* parent);
    void EnfocarClave() override;
    // Whether a value a column's list refuses is told, naming the column by its title.
    bool AvisarListasForzadas = false;
    void ValorNoAceptado(const QString& Campo, const QString& Valor) const override;
    // The window's own check of a non-key column when it is left.
    virtual bool ComprobarColumna(const QString& Campo)
    {
        Q_UNUSED(Campo);
        return true;
    }
};
