#pragma once
// "Parámetros de Contabilidad": the one row of PARACONT on eight pages. The journals, masks,
// concepts and result groups are picked from their tables, each account code shows its title,
// the analytic and destination settings enable what they govern, the mark colours are chosen in
// the colour dialog and the tax-authority services memo is edited section by section. Saving
// checks the accounts and the number ranges first; closing has the accounting module read the
// row again.

#include "core/shell/framework/VentanaParametros.h"

#include <QHash>
#include <QVariant>
#include <functional>

class QLabel;
class TDataControl;
class TDBMemo;
class TDBRadioGroup;
class TField;
class TXOQQuery;

class TfCONTPARA : public TVentanaParametros
{
    Q_OBJECT
public:
    explicit TfCONTPARA(QWidget* parent = nullptr);
    ~TfCONTPARA() override;

    TXOQTable* Diarios = nullptr;
    TXOQDataSource* DataSourceDiarios = nullptr;
    TXOQTable* Mascaras = nullptr;
    TXOQDataSource* DataSourceMascaras = nullptr;
    TXOQTable* Conceptos = nullptr;
    TXOQDataSource* DataSourceConceptos = nullptr;
    // The groups of the chart of accounts (codes shorter than an account).
    TXOQQuery* Grupos = nullptr;
    TXOQDataSource* DataSourceGrupos = nullptr;
    TDBRadioGroup* EditContabilidadAnalitica = nullptr;
    TDBRadioGroup* EditAgruparApuntesBanco = nullptr;
    TDBMemo* EditConfiguracionSII = nullptr;
    // The "Valor Máximo" beside each counter.
    QLabel* PanelMaximoAnalitica = nullptr;
    QLabel* PanelMaximoRecepciones = nullptr;

    // Any data control of the window by its column ("Edit" + column), the pages' own included.
    QWidget* Campo(const QString& Columna) const;
    // The title shown beside an account code column.
    QString TituloMostrado(const QString& Columna) const;

    // The choice among lines (parameters, lines; the chosen line or ""), the record editor
    // (defaults, lines, title, column titles, value lists, parameters) and the account search
    // (the chosen code or a null value): the framework's dialogs unless replaced (tests).
    std::function<QString(const QString& Parametros, const QString& Lineas)> ElegirOpcion;
    std::function<QString(const QString&, const QString&, const QString&, const QString&,
                          const QString&, const QString&)>
        EditorINI;
    std::function<QVariant()> BuscarCuenta;

    // Lines "from-to|label": the overlapping pairs in words, or "" when none overlap.
    static QString RangosSolapados(const QString& Rangos);
    // Every check before saving, each failure warned; true when all passed.
    bool ValidarParametros();

public slots:
    void BuscarDatosDBEdit(QObject* Sender);
    void EditColorMarcaDblClick(QObject* Sender);
    void EditContabilidadAnaliticaClick(QObject* Sender = nullptr);
    void EditContabilidadAnaliticaChange(QObject* Sender = nullptr);
    void EditContadorAnaliticaChange(QObject* Sender = nullptr);
    void EditContadorRecepcionesChange(QObject* Sender = nullptr);
    void EditSolicitarDestinoApunteClick(QObject* Sender = nullptr);
    void DataSource1DataChange(QObject* Sender = nullptr, TField* Field = nullptr);
    void Table1CalcFields(QObject* Sender = nullptr);

protected:
    void ConfigurarBusqueda(const QString& Columna, TDBLookupComboBox* Control) override;
    void PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas) override;
    void CrearRegistroPorDefecto(TSqlConnection& Conexion) override;
    bool ValidarAntesDeGrabar() override;
    void ReleerParametros() override;

private:
    void LeerGrupos();
    void AgregarControlesPropios(const QString& Pagina, QWidget* Contenido, QFormLayout* Filas);
    void AgregarTituloCuenta(const QString& Columna, QFormLayout* Filas);
    void ConectarDobleClic();
    void AplicarColores();
    void AplicarDestinos();
    void EditarConfiguracionServicios();
    void ElegirTablaDestino(const QString& Columna);
    void MostrarMaximo(const QString& Columna, QLabel* Panel);
    QString TextoCampo(const QString& Columna) const;
    bool CuentaEsGrupo(const QString& Codigo) const;
    bool ExisteCuenta(const QString& Codigo) const;
    QString RangosParametrosEfectos(const char* Columna) const;

    QHash<QString, TDataControl*> m_propios;
    QHash<QString, QLabel*> m_titulos;
    bool m_actualizando = false;
};
