#pragma once
// "Simulación de Costos por Pantalla": an article's structure costed on screen for a route, a
// quantity, an activity and the pricing options; one row per component, operation, alternative
// and description, with the totals by kind. A popup item chooses which operation (the main one
// or an alternative) counts, and re-totals without exploding again. The article master opens
// it with EditCodigoArticulo and pbAplicarClick.
#include "platform/ui/Form.h"
#include "production/masters/SimulacionCostos.h"

#include <QColor>
#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TDataSource;
class TMenuItem;
class TPopupMenu;
class TDatosConsulta;
class TXOQDBGrid;

class TfPRODVSUP : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODVSUP(QWidget* Padre = nullptr);
    ~TfPRODVSUP() override;

    static QString Titulo() { return QStringLiteral("Simulación de Costos por Pantalla"); }

    // The record search by table (the program's search dialog; tests replace it).
    std::function<QVariant(const QString& Tabla)> Buscar;
    QLineEdit* EditCodigoArticulo = nullptr;
    QLineEdit* EditDescripcion = nullptr;
    QLineEdit* EditCantidad = nullptr;
    QLineEdit* EditActividad = nullptr;
    QComboBox* CodigoRuta = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbSalir = nullptr;
    QRadioButton* ExplosionTodaEstructura = nullptr;
    QRadioButton* PiezaConjunto = nullptr;
    QRadioButton* TarifaCTS = nullptr;
    QRadioButton* TarifaCVS = nullptr;
    QRadioButton* PrecioMedio = nullptr;
    QRadioButton* UltimoPrecioCompra = nullptr;
    QRadioButton* PrecioStandard = nullptr;
    QCheckBox* IncluirDefectuosas = nullptr;
    QCheckBox* VerOperaciones = nullptr;
    QCheckBox* VerOpAlternativas = nullptr;
    TDatosConsulta* Temporal = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* PanelTiempoPreparacion = nullptr;
    QLabel* PanelTiempoEjecucion = nullptr;
    QLabel* PanelCostoExterior = nullptr;
    QLabel* PanelCostoTotal = nullptr;
    QLabel* PanelCostoPreparacion = nullptr;
    QLabel* PanelCostoEjecucion = nullptr;
    QLabel* PanelCostoMaterial = nullptr;
    QLabel* PanelCostoUnitario = nullptr;
    QLabel* StatusBar1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* CambiarOpAlternativa = nullptr;
    // A change of the route text runs the simulation once typing pauses.
    QTimer* TemporizadorRuta = nullptr;

    // The user's operation choices, newest first ("article|route|operation|line").
    QStringList ListaOpAlternativas;
    const TResultadoSimulacion& Resultado() const { return m_resultado; }
    // How many simulations ran (a debounced route change runs one).
    int Simulaciones() const { return m_simulaciones; }

    // The look of a grid row: weight and colour (invalid: the style's own).
    struct TAspectoFila
    {
        bool Negrita = false;
        QColor Color;
    };
    TAspectoFila AspectoFila(int FilaVista) const;
    // The result row a grid row shows; null when none.
    const TFilaSimulacion* FilaVista(int FilaVista) const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    Q_INVOKABLE void CodigoRutaDropDown(QObject* Sender = nullptr);
    Q_INVOKABLE void PopupMenu2Popup(QObject* Sender = nullptr);
    Q_INVOKABLE void CambiarOpAlternativaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void VerOperacionesClick(QObject* Sender = nullptr);
    // The control being left, or all fields (null).
    bool ValidarDatos(QWidget* Control = nullptr);
    void SimularCostos();
    void CalcularTotales();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearControles();
    void CargarTemporal();
    void MostrarTotales();
    TOpcionesSimulacion Opciones() const;

    QString m_codigoArticuloAnt;
    TResultadoSimulacion m_resultado;
    int m_simulaciones = 0;
};
