#pragma once
// "Buscar": the classic record search, used for every search when BusquedaClasicaActivada is
// "SI". The user picks the columns to search by (the table's indexes first, then single
// columns), types one value per column separated by ";" (a "," counts as ";"), and a match
// mode: approximate (all values but the last equal, the last a lower bound), partial (each
// value a prefix) or phonetic (each value anywhere). The chosen columns and options are
// remembered per user and table ("DatosBusqueda": "TABLE:item(F|P|A)(O)(M)"). Values are
// bound parameters; dates typed in the user's format are bound as dates. The grid's menu
// narrows the rows found by the value of the selected column (equal to, from, to), on the rows
// already fetched; keys: Ctrl+1..9 pick a search item, F2 the second item phonetically, F3
// cycles the mode, F4 shows the options, Ctrl+L chooses the grid's font.

#include "platform/ui/Form.h"

#include <QStringList>
#include <QVariantList>

class QRadioButton;
class QWidget;
class TBitBtn;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
class TStatusBar;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TDataSource;
class TEdit;
class TXOQQuery;

// The statement of a classic search (also used by the tests): columns and values paired from
// the first while both are present; Modo "A", "P" or "F".
struct TSentenciaClasica {
    QString Sql;
    QVariantList Parametros; // values of :C1, :C2...
};
TSentenciaClasica ConstruirBusquedaClasica(const QString& Tabla, const QString& Columnas,
                                           const QString& Item, const QString& Datos,
                                           const QString& Modo, const QString& Filtro,
                                           bool Ordenados, const QString& Limite);

class TfGENEBUSQ : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEBUSQ(QWidget* parent = nullptr);

    QString NombreTabla, Filtro, CamposVisibles, Resultado;
    int IndiceBusqueda = 0;
    void SetDatoABuscar(const QString& texto);

    Q_INVOKABLE void pbBuscarClick();
    Q_INVOKABLE void pbConformeClick();
    // "A", "P" or "F".
    QString Modo() const;
    void SetModo(const QString& modo);

    // The grid's menu commands.
    Q_INVOKABLE void LetraPequenaClick();
    Q_INVOKABLE void FiltrarRegistrosporValorClick(TMenuItem* Entrada);
    Q_INVOKABLE void FiltrarRegistrosporValoresDesdeHasta1Click();
    Q_INVOKABLE void CancelarFiltros1Click();
    Q_INVOKABLE void ListadoProgramable1Click();
    // The conditions the grid's menu added (" AND "-joined), "" when none.
    QString FiltroManual() const;
    // The text a grid cell shows: a memo on one line (line breaks as blanks) unless it reads
    // "(MEMO)"; any other cell as the grid gives it.
    QString TextoCelda(int FilaVista, int Columna) const;
    bool EsColumnaMemo(int Columna) const;

    TEdit* DatoABuscar = nullptr;
    TComboBox* ListaCamposBusqueda = nullptr;
    TComboBox* NumeroMaximoRegistros = nullptr;
    TCheckBox* ResultadosOrdenados = nullptr;
    TCheckBox* MostrarCamposMemo = nullptr;
    QRadioButton* BusquedaAproximada = nullptr;
    QRadioButton* BusquedaFonetica = nullptr;
    QRadioButton* BusquedaParcial = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQQuery* Query1 = nullptr;
    TBitBtn* pbConforme = nullptr;
    TBitBtn* pbCancelar = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TSpeedButton* pbConfigurar_PersonalizarBusqueda = nullptr;
    QWidget* PanelPersonalizarBusqueda = nullptr;
    TPopupMenu* MenuRejilla = nullptr;
    TMenuItem* LetraPequena = nullptr;
    TMenuItem* FiltrarRegistrosporValorIgualA = nullptr;
    TMenuItem* FiltrarRegistrosporValorDesde = nullptr;
    TMenuItem* FiltrarRegistrosporValorHasta = nullptr;
    TMenuItem* FiltrarRegistrosporValoresDesdeHasta1 = nullptr;
    TMenuItem* CancelarFiltros1 = nullptr;
    TMenuItem* ListadoProgramable1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CrearMenuRejilla();
    void CrearPanelPersonalizar();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void FormKeyPress(QChar& Key);
    // The status line: the mode and the columns searched.
    void MostrarModoBusqueda();
    void TitulosColumnas();
    // Ctrl+L: the data module's font dialog on the grid's font.
    void ElegirFuenteRejilla();
    void LlenarListaBusqueda();
    void GuardarPreferenciaBusqueda();
    bool EsGeneral() const;
    // The memo columns of the table searched, as its column list types them.
    QStringList ColumnasMemoTabla() const;
    bool m_inicializando = false;
    QStringList m_columnasMemo;
    // The key being typed is the numeric pad's decimal key (its "." becomes ",").
    bool m_teclaDecimal = false;
};
