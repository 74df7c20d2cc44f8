#pragma once
// "Consulta de Detalle de Albaranes": delivery-note lines with their headers within ranges of
// date, customer, note and article, of one kind (normal or consignment), shown read-only with
// totals, filtered by situation (pending, invoiced) and sorted. Prices and amounts can be
// shown in the base currency.

#include "platform/ui/Form.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

class QTableWidget;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMDAlmacen;
class TRadioGroup;

class TfFACTDALB : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTDALB(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfFACTDALB() override;

    static QString Titulo() { return QStringLiteral("Consulta de Detalle de Albaranes"); }
    static const QStringList kColumnas; // result columns in grid order
    static constexpr int kMaximoSinConfirmar = 1000;

    TEdit *EditDesdeFAlbaran = nullptr, *EditHastaFAlbaran = nullptr;
    TEdit *EditDesdeCliente = nullptr, *EditHastaCliente = nullptr;
    TEdit *EditDesdeAlbaran = nullptr, *EditHastaAlbaran = nullptr;
    TEdit *EditDesdeArticulo = nullptr, *EditHastaArticulo = nullptr;
    TComboBox* TipoAlbaranes = nullptr; // "Normales", "Consignacion", "Todos"
    TRadioGroup* Ordenacion = nullptr;  // PorFechaAlbaran, PorCliente, PorNumeroAlbaran, PorArticulo
    TCheckBox *Pendientes = nullptr, *Facturados = nullptr, *ValoracionEnMonedaBase = nullptr;
    TButton *pbTotales = nullptr, *pbAplicar = nullptr, *pbSalir = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    TLabel *EditTotalCantidad = nullptr, *EditTotalPrecio = nullptr, *EditTotalImporte = nullptr;
    // Analysis-group ranges of articles and customers (category|from|to lines).
    QString GruposAnalisisSeleccionados;
    QString ProximaOrdenacion = QStringLiteral("Ascendente");

    // The loaded result (all rows) and the rows shown, in the order shown.
    bool ResultadoAbierto() const { return m_abierto; }
    int FilasCargadas() const { return m_filas.size(); }
    QList<QVector<QVariant>> FilasVisibles() const;
    double TotalCantidad = 0, TotalPrecio = 0, TotalImporte = 0;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void OrdenacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void SituacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DBGrid1TitleClick(int Columna);
    Q_INVOKABLE void EditDesdeClienteExit(QObject* Sender = nullptr);
    Q_INVOKABLE void EditDesdeArticuloExit(QObject* Sender = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool DatosConsultaCorrectos();
    void CargarConsulta();
    void Ordenar(const QStringList& Campos, bool Descendente);
    void Mostrar();
    void MostrarTotales();
    bool Visible(const QVector<QVariant>& Fila) const;

    TMDAlmacen* m_almacen = nullptr;
    QList<QVector<QVariant>> m_filas;
    QList<int> m_orden;
    bool m_abierto = false;
    bool m_hayIndice = false;
};
