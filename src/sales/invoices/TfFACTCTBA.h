#pragma once
// "Verificación de Facturas TBAI / Veri*factu": the issued invoices of a date and number range
// with their state at the tax authority (TicketBAI) or at the invoicing hub (SDH), compared on
// request with what the authority or the hub holds; the stored tax file of one invoice is shown
// as text and the files of the listed invoices are exported into a folder. The window writes
// nothing into the database.

#include "platform/ui/Form.h"
#include "sales/engine/ServiciosTributariosVentas.h"

#include <QColor>
#include <QHash>
#include <QModelIndex>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataSource;
class TDatosConsulta;
class TMenuItem;
class TXOQDBGrid;

class TfFACTCTBA : public TForm
{
    Q_OBJECT
public:
    using TRegistroKontsulta = TServiciosTributariosVentas::TRegistroKontsulta;

    explicit TfFACTCTBA(QWidget* parent = nullptr);
    ~TfFACTCTBA() override;

    static QString Titulo() { return QStringLiteral("Verificación de Facturas TBAI / Veri*factu"); }

    QLineEdit* EditDesdeFFactura = nullptr;
    QLineEdit* EditHastaFFactura = nullptr;
    QLineEdit* EditDesdeFactura = nullptr;
    QLineEdit* EditHastaFactura = nullptr;
    QRadioButton* PorFechaFactura = nullptr;
    QRadioButton* PorNumeroFactura = nullptr;
    QCheckBox* TBAIKontsulta = nullptr;
    QCheckBox* MostrarMsgSDH = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbConsultar_XML = nullptr;
    QPushButton* pbExportar = nullptr;
    QPushButton* pbAccederA_HistoricoFactura = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbSalir = nullptr;
    // The invoices of the last query as the grid, the filters and the listing see them.
    TDatosConsulta* Factura = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;

    // The authority's records read when the comparison was switched on.
    QList<TRegistroKontsulta> RKontsulta;
    // The hub's error answers of the rows read, as HTML lines (hub mode).
    QStringList InformeSDH;
    // The tax services asked (the program's by default; tests install their own).
    std::shared_ptr<TServiciosTributariosVentas> Servicios;

    // Hub mode (TieneSDH "SI"), fixed when the window is created.
    bool ModoSDH() const { return m_sdh; }

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void OrdenadoPorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void TBAIKontsultaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConsultar_XMLClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    // Opens the invoice window on the current invoice (or on its previous one when that column
    // is selected); nullptr when that is not possible.
    Q_INVOKABLE TForm* pbAccederA_HistoricoFacturaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void VerDetalledeAlbaranClick(QObject* Sender = nullptr);
    Q_INVOKABLE void RestaurarConfiguracinOriginalRejilla1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

    bool ValidacionDatosOK();
    void EjecutarConsulta();
    // The authority's record of an invoice, matched by the series and number its record
    // carries; nullptr when the authority does not know it.
    const TRegistroKontsulta* BuscarResultadoKontsulta(int NumeroFactura, const QString& EsFacturaTerceros = {},
                                                       const QString& NumeroFacturaAuxiliar = {}) const;

    // The grid column of a field (-1 when none), wherever a saved layout put it.
    int ColumnaCampo(const QString& Campo) const;
    bool ColumnaVisible(const QString& Campo) const;
    // The colour of a grid cell's text (invalid: the grid's own).
    QColor ColorTexto(const QModelIndex& Celda) const;
    // How many times the hub was asked in this window (each invoice once per comparison).
    int ConsultasSDH() const { return m_consultasSDH; }

private:
    void CrearControles();
    void CrearRejilla();
    void CrearMenuRejilla();
    void MostrarColumnasModo();
    void MostrarColumnasComparacion(bool Mostrar);
    QString Sentencia() const;
    void CompletarFila(QVector<QVariant>& Fila, const QStringList& Campos);
    QString RespuestaSDH(int NumeroFactura);
    void MostrarInformeSDH();
    QString IdObjeto() const;
    void Exportar(const QString& Carpeta);

    bool m_sdh = false;
    QHash<int, QString> m_respuestasSDH; // the hub's answers of the current comparison
    int m_consultasSDH = 0;
};
