#pragma once
// "Introducción de Movimientos": stock movements entered, changed and deleted by hand, one at
// a time, under a grid of the whole ledger. The grid is a read-only view of MOVIMTO; the edit
// panel holds the typed values until the stock module has saved them, so a refused save loses
// nothing. Every save and deletion goes through the stock module (TEntradaMovimientos).

#include "core/dialogs/masters/MenuFicha.h"
#include "platform/ui/Form.h"
#include "stock/EntradaMovimientos.h"

#include <QColor>
#include <QHash>
#include <QModelIndex>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TXOQDBGrid;
class TMDAlmacen;
class TMainMenu;
class TMenuItem;
class TPanel;
class TXOQDataSource;
class TXOQTable;

class TfALMAMOVI : public TForm
{
    Q_OBJECT
public:
    // On the application's stock module unless another is given.
    explicit TfALMAMOVI(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfALMAMOVI() override;

    static QString Titulo() { return QStringLiteral("Introducción de Movimientos"); }

    // ---- components ----
    TXOQTable* Table1 = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TPanel* PanelControl = nullptr;
    TPanel* PanelRejilla = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QPushButton *pbPrimero = nullptr, *pbAnterior = nullptr, *pbSiguiente = nullptr, *pbUltimo = nullptr;
    QPushButton *pbAgregar = nullptr, *pbEliminar = nullptr, *pbConforme = nullptr, *pbCancelar = nullptr;
    QPushButton *pbRefrescar = nullptr, *pbGrid_Zoom = nullptr, *pbImprimir = nullptr, *pbSalir = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuFicha Ficha; // the record window's "&Ficha" entries
    TMenuItem* EliminacionMultiple1 = nullptr;
    TMenuItem* RestaurarConfiguracionRejilla1 = nullptr; // in the grid's pop-up menu
    QLineEdit* EditNumero = nullptr;
    QComboBox* EditTipoMovimiento = nullptr;
    QLineEdit *EditFecha = nullptr, *EditHora = nullptr, *EditCodigoArticulo = nullptr;
    QLineEdit* EditCodigoCuenta = nullptr;
    QComboBox* EditCodigoAlmacen = nullptr;
    QLineEdit *EditCantidad = nullptr, *EditPrecio = nullptr, *EditImporte = nullptr;
    QLineEdit *EditNumeroDocumento = nullptr, *EditLineaDocumento = nullptr;
    QPlainTextEdit* EditObservaciones = nullptr;
    QLineEdit *EditNumeroLote = nullptr, *EditFechaCaducidad = nullptr, *EditVersion = nullptr;
    QLineEdit* EditUbicacion = nullptr;
    QLabel *LabelDescripcionArticulo = nullptr, *LabelNombreCuenta = nullptr, *LabelDescripcionUbicacion = nullptr;

    enum class TEstado { Consulta, Edicion, Insercion };
    TEstado Estado() const { return m_estado; }
    TEntradaMovimientos& Reglas() { return m_reglas; }
    // The movement the panel shows or edits, as typed.
    TMovimientoManual ValoresPanel() const;
    // Positions the window on a movement (the history opens it so).
    bool IrAMovimiento(int Numero);

    // ---- commands ----
    Q_INVOKABLE void pbPrimeroClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAnteriorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSiguienteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbUltimoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminacionMultiple1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGrid_ZoomClick(QObject* Sender = nullptr);
    // Opens the movement document listing on the current movement; nullptr when not allowed.
    Q_INVOKABLE QWidget* pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void IrPanelControl1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void Buscar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CopiarRegistrosaOtrasEmpresas1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void DocumentacionElectronica1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click(QObject* Sender = nullptr);
    // The colour of a grid cell's text (invalid: the grid's own): the kind by its class.
    QColor ColorTexto(const QModelIndex& Celda) const;
    // Whether the next "&Agregar" copies the current movement ("&Agregar con Duplicación").
    bool AgregarConDuplicacionActivo() const;
    // Saves what is being edited or added; false when nothing was saved (the edit stays).
    Q_INVOKABLE bool GrabarDatos();
    // The exit of an edit: its check and the values it brings along; false keeps the focus there.
    bool SalirCampo(QWidget* Control);
    // The entry into an edit: the price and the amount are typed only where they count.
    void EntrarCampo(QWidget* Control);
    // A double click on an edit: the search of its table.
    void BuscarCampo(QWidget* Control);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearPanelControl();
    void CrearRejilla();
    void CrearPanelEdicion(QWidget* Padre);
    void AplicarParametros();
    void AplicarEstado();
    void MostrarActual();
    void MostrarMovimiento(const TMovimientoManual& m);
    void MostrarDescripciones();
    void Modificado();
    bool Navegar(void (TfALMAMOVI::*Paso)());
    void PasoPrimero();
    void PasoAnterior();
    void PasoSiguiente();
    void PasoUltimo();
    void RefrescarEn(int Numero);
    TCampoMovimiento CampoDe(const QWidget* Control) const;

    TMDAlmacen* m_almacen = nullptr;
    TEntradaMovimientos m_reglas;
    TEstado m_estado = TEstado::Consulta;
    TMovimientoManual m_actual; // the values before the edit (number and mark of the row)
    bool m_mostrando = false;
    int m_alturaRejilla = 0;
};
