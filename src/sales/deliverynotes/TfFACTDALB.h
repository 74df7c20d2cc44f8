#pragma once
// "Consulta de Detalle de Albaranes": delivery-note lines with their headers within ranges of
// date, customer, note and article, optionally limited to analysis groups of articles and
// customers, of one kind (normal or consignment), shown read-only with totals, filtered by
// situation (pending, invoiced) and by value, sorted, listed through the programmable listing,
// and opened in the delivery-note window. Prices and amounts can be shown in the base
// currency. The grid keeps the user's saved layout.

#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <QHash>
#include <QModelIndex>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TButton;
class TCheckBox;
class TComboBox;
class TDataSource;
class TDatosConsulta;
class TEdit;
class TLabel;
class TMDAlmacen;
class TMenuItem;
class TRadioGroup;
class TXOQDBGrid;

class TfFACTDALB : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTDALB(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfFACTDALB() override;

    static QString Titulo() { return QStringLiteral("Consulta de Detalle de Albaranes"); }
    static const QStringList kColumnas; // result fields; the first ones are the grid's columns
    static constexpr int kMaximoSinConfirmar = 1000;

    TEdit *EditDesdeFAlbaran = nullptr, *EditHastaFAlbaran = nullptr;
    TEdit *EditDesdeCliente = nullptr, *EditHastaCliente = nullptr;
    TEdit *EditDesdeAlbaran = nullptr, *EditHastaAlbaran = nullptr;
    TEdit *EditDesdeArticulo = nullptr, *EditHastaArticulo = nullptr;
    TComboBox* TipoAlbaranes = nullptr; // "Normales", "Consignacion", "Todos"
    TRadioGroup* Ordenacion = nullptr;  // PorFechaAlbaran, PorCliente, PorNumeroAlbaran, PorArticulo
    TCheckBox *Pendientes = nullptr, *Facturados = nullptr, *ValoracionEnMonedaBase = nullptr;
    TButton *pbTotales = nullptr, *pbAplicar = nullptr, *pbSalir = nullptr;
    TButton *pbRangoGruposAnalisis = nullptr, *pbAccederA_IntroduccionAlbaranes = nullptr, *pbImprimir = nullptr;
    // The loaded result in the order shown; the situation filter and the value filters hide rows.
    TDatosConsulta* ClientDataSet1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TMenuItem* RestaurarConfiguracionRejilla1 = nullptr; // in the grid's pop-up menu
    TLabel *EditTotalCantidad = nullptr, *EditTotalPrecio = nullptr, *EditTotalImporte = nullptr;
    // The current row's customer name, its order reference and its exit warehouse.
    TLabel *LabelNombre = nullptr, *LabelSuPedido = nullptr, *LabelAlmacen = nullptr;
    // Analysis-group ranges of articles and customers (category|from|to lines).
    QString GruposAnalisisSeleccionados;
    QString ProximaOrdenacion = QStringLiteral("Ascendente");

    // The loaded result (all rows) and the rows shown, in the order shown.
    bool ResultadoAbierto() const { return m_abierto; }
    int FilasCargadas() const { return m_filas.size(); }
    QList<QVector<QVariant>> FilasVisibles() const;
    double TotalCantidad = 0, TotalPrecio = 0, TotalImporte = 0;
    // The grid column of a field (-1 when none), wherever a saved layout put it.
    int ColumnaCampo(const QString& Campo) const;
    // How a grid cell is drawn: invoiced lines in red, eco-tax lines on money green, and the
    // quantities with the article's unit (the alternative quantity only for articles that sell
    // in an alternative unit). Invalid colour / empty text: the grid's own.
    QColor ColorTexto(const QModelIndex& Celda) const;
    QColor ColorFondo(const QModelIndex& Celda) const;
    QString TextoCelda(const QModelIndex& Celda);

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void OrdenacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void SituacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DBGrid1TitleClick(int Columna);
    Q_INVOKABLE void EditDesdeClienteExit(QObject* Sender = nullptr);
    Q_INVOKABLE void EditDesdeArticuloExit(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    // Opens the delivery-note window on the current row's note; nullptr when not possible.
    Q_INVOKABLE TForm* pbAccederA_IntroduccionAlbaranesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DBGrid1EditButtonClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The filter by value of the grid's current column (Sender: the menu entry); the query runs
    // again when a condition was added.
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    // Deletes the saved layout: the designed one comes back the next time the window opens.
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click(QObject* Sender = nullptr);
    // The record search of a range edit (double click): "CLIENTE" or "ARTICULO".
    void BuscarEnEdit(TEdit* Edit, const QString& Tabla);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The grid title of a field (null for the fields not in the grid) and the result's fields.
    static QString TituloColumna(const QString& Campo);
    static QVector<TFieldDef> DefinicionCampos();
    void CrearRejilla(class QBoxLayout* Layout);
    void CrearMenuRejilla();
    bool DatosConsultaCorrectos();
    void CargarConsulta();
    void Ordenar(const QStringList& Campos, bool Descendente);
    void Mostrar();
    void MostrarTotales();
    void MostrarFilaActual();
    bool Visible(const QVector<QVariant>& Fila) const;
    QVariant ValorCelda(const QModelIndex& Celda, const QString& Campo) const;

    TMDAlmacen* m_almacen = nullptr;
    QList<QVector<QVariant>> m_filas;
    QList<int> m_orden;
    bool m_abierto = false;
    bool m_hayIndice = false;
    // Quantity texts and alternative-unit answers already asked of the stock module.
    QHash<QString, QString> m_textosCantidad;
    QHash<QString, bool> m_unidadAlternativa;
};
