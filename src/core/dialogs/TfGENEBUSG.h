#pragma once
// "Búsqueda General": the default record search of the program. It searches a table, view or
// table-valued function of the company or general database by free words in all columns
// (Comprehensiva, "C"), every word ("&", Restrictiva, "R"), positional values of the leading
// columns ("*", Directa, "D") or words in one column ("Buscar en Col>> ", Limitada, "L"),
// plus per-column filters and the caller's restricting condition; shows the rows in a grid
// over a client-side copy (sorted by a title click) and returns the key of the chosen row or
// rows. Its settings per user and object are in ConfiguracionBusqueda.h; the statement in
// SentenciaBusqueda.h.

#include "core/dialogs/ConfiguracionBusqueda.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <QStringList>

class TBitBtn;
class TCopiaBusqueda;
class TDBGrid;
class TDataSource;
class TEdit;
class TLabel;
class TXOQQuery;
class QWidget;

class TfGENEBUSG : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEBUSG(QWidget* parent = nullptr);
    ~TfGENEBUSG() override;

    // Shows the search modally; the lines of the chosen row (see BusquedaRegistros.h), or ""
    // when cancelled (ModalResult tells which).
    QString EjecutarBusquedaGeneral(const QString& NombreTabla, const QString& FiltroRestrictivo,
                                    const QString& Opciones);
    // "D", "C", "R", "L" or "L>>" + column.
    Q_INVOKABLE void ConmutarATipoBusqueda(const QString& Tipo);

    Q_INVOKABLE void pbBuscarClick();
    Q_INVOKABLE void pbFiltrarClick();
    Q_INVOKABLE void pbConfigurarClick();
    Q_INVOKABLE void pbLimpiarClick();
    Q_INVOKABLE void pb_ConmutarBusquedaClick();
    Q_INVOKABLE void pbImprimirClick();
    Q_INVOKABLE void pbAceptarClick();
    // Sorts the rows by the column's field, alternating the direction.
    void DBGrid1TitleClick(const QString& Campo);
    // How a cell is drawn: fuchsia for a filtered column, red for a matching cell, invalid
    // (the grid's own colour) otherwise.
    QColor ColorCelda(const QString& Campo, const QString& Texto) const;
    // What the grid draws in a cell (view row, column): the text, its alignment and colour.
    // Numbers right-aligned in their column's number template, memos cut to 99 characters
    // and "..." from 100 on, date-times of "Hora" columns as hh:mm:ss.
    struct TCelda {
        QString Texto;
        Qt::Alignment Alineacion = Qt::AlignLeft | Qt::AlignVCenter;
        QColor Color;
    };
    TCelda PresentacionCelda(int FilaVista, int Columna) const;

    TEdit* TextoABuscar = nullptr;
    TLabel* lbTipoBusqueda = nullptr;
    TBitBtn* pb_ConmutarBusqueda = nullptr;
    TBitBtn* pbBuscar = nullptr;
    TBitBtn* pbFiltrar = nullptr;
    TBitBtn* pbConfigurar = nullptr;
    TBitBtn* pbImprimir = nullptr;
    TBitBtn* pbLimpiar = nullptr;
    TBitBtn* pbAyuda_BusquedaGeneral = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;
    QWidget* BarraHerramientas = nullptr;
    QWidget* BarraBusqueda = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TCopiaBusqueda* ClientDataSet1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQQuery* Query1 = nullptr;

    // The state of one search call.
    QString NombreTabla, Opciones, FiltroRestrictivo, CamposVisibles, TipoObjeto;
    QStringList ListaCampos;         // "Name,ftType,size" of the searchable columns
    QStringList FiltroCamposInicial; // "Name=" per column of the object
    QStringList FiltroCampos;
    QStringList CamposIndice;
    TConfiguracionBusqueda Configuracion;
    bool DBGrid1Modificado = false;
    bool HayResultado = false;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The kind button and label follow the text typed ("*", "&", "Buscar en ").
    void SincronizarTipo();
    // F2: a limited search on the second index, or on a column the user picks.
    void BusquedaLimitadaF2();
    void CargarConfiguracion();
    void GuardarConfiguracionBusqueda();
    void AplicarModalidad(const QString& Modalidad);
    void Presentar();
    QString Resultado() const;
    QStringList ColumnasRejilla() const;
    bool EsGeneral() const;
};
