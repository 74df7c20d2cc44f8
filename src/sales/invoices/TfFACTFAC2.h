#pragma once
// "Facturación de Albaranes": one batch-invoicing run over the selection the selection window
// wrote. It lists the candidate delivery-note lines (all marked), lets the user unmark them,
// computes the invoices they make, has the invoicing engine prepare and write them (as
// provisional invoices in provisional mode), and previews and prints them through the invoice
// listing. Closing it opens the selection window again.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class QLabel;
class QTableWidget;
class TEdit;
class TSpeedButton;
class TXOQDatabase;
class TMDFacturacion;
class TCalculoFacturacionLotes;

class TfFACTFAC2 : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTFAC2(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTFAC2() override;

    // Applied to every run's calculation before it reads the notes (tests give it their
    // parameters and services).
    static std::function<void(TCalculoFacturacionLotes&)>& ConfiguracionCalculo();

    QTableWidget* DBGrid1 = nullptr;
    TSpeedButton *pbExpandir_Detalle = nullptr, *pbCalcular = nullptr, *pbMarcar_Todo = nullptr,
                 *pbDesmarcar_Todo = nullptr, *pbPreparar = nullptr, *pbDeshacer = nullptr, *pbImprimir = nullptr,
                 *pbRefrescar = nullptr, *pbEditar_Factura = nullptr, *pbPrevisualizar = nullptr,
                 *pbActualizar = nullptr, *pbSalir = nullptr;
    TEdit* EditImporteMinimoAFacturar = nullptr;
    QLabel *EtiquetaFacturadoFacturable = nullptr, *EditTotalFacturable = nullptr;

    TCalculoFacturacionLotes* Calculo() const { return m_calculo.get(); }
    bool ExistenDatos() const;
    // The work-table rows the grid shows, in order (indexes into the engine's table).
    QList<int> FilasVisibles() const { return m_filas; }
    // Toggles the mark of the grid row (while marking is possible).
    void AlternarMarca(int FilaRejilla);
    // A double click, Enter or Tab on a grid row: opens the written invoice while "Editar" is
    // enabled, else toggles the row's mark.
    void AccionRejilla(int FilaRejilla);

    Q_INVOKABLE void pbExpandir_DetalleClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCalcularClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbMarcar_TodoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDesmarcar_TodoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbPrepararClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDeshacerClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbPrevisualizarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbActualizarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // The invoice record window on the written invoice of the current row; nullptr when none
    // opened.
    Q_INVOKABLE TForm* pbEditar_FacturaClick(QObject* Sender = nullptr);

private:
    void CrearControles();
    void InstalarTeclas();
    QString ParametroGeneral(const QString& Nombre) const;
    bool Lineas() const;
    void Mostrar();
    void MostrarImporte(bool Facturado);
    void EstadoClasificado();
    bool TransaccionAbierta();
    bool Validar();
    void PrepararFacturasCalculadas();

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
    std::unique_ptr<TCalculoFacturacionLotes> m_calculo;
    QString m_capa = QStringLiteral("#");
    QList<int> m_filas;
    bool m_calculado = false;
};
