#pragma once
// "Introducción de Pedidos a Proveedor": the purchase order's header in edits and tabs above,
// its lines in a grid below, the discounts, currency, carriage, remarks and stock figures in
// the footer beside the totals. The header's rules (number or series, checks, the supplier's
// defaults, the lines following the header) are those of TCabeceraPedidoC; the lines are
// checked, completed and written by TLineasPedidoC, each write one transaction with what it
// causes; the whole order goes by TEliminacionPedidoC.

#include "purchasing/orders/windows/VentanaDocumentoCompra.h"

#include <QColor>
#include <QHash>
#include <memory>

class QLabel;
class TCabeceraPedidoC;
class TDBEdit;
class TEliminacionPedidoC;
class TLineasPedidoC;
class TMDAlmacen;
class TMDCompras;
class TPageControl;
class TXOQDBGrid;
struct TComprobacionLineaPedidoC;
struct TResultadoLineaPedidoC;
struct TEstadoLineaPedidoC;

class TfCCOMPEDI : public TfDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfCCOMPEDI(QWidget* parent = nullptr);
    ~TfCCOMPEDI() override;

    // ---- components ----
    QLabel* LabelNumeroPedido = nullptr;
    TDBEdit* EditNumeroPedido = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditCodigoProveedor = nullptr;
    TDBEdit* EditEstado = nullptr;
    TDBEdit* EditTipoPedido = nullptr;
    TDBEdit* EditDestino = nullptr;
    TDBEdit* EditDestino2 = nullptr;
    QLabel* LBDestino = nullptr;
    QLabel* LBDestino2 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TPageControl* PageControl3 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelSubtotal = nullptr;
    QLabel* LabelBaseImponible = nullptr;
    QLabel* LabelImpuestos = nullptr;
    QLabel* LabelTotalPedido = nullptr;
    QPushButton* pbImprimir = nullptr;

    // ---- state ----
    bool EsImportacionDatos = false;
    bool EsImportacionOfertas = false;
    bool ImportacionEnCurso = false;
    bool EsSegregacionPedido = false;

    TCabeceraPedidoC& Cabecera() { return *m_cabecera; }
    TLineasPedidoC& Lineas() { return *m_lineas; }
    TEliminacionPedidoC& Eliminacion() { return *m_eliminacion; }

    // ---- commands ----
    // The order's print preset: its number, supplier and date as ranges and the lines chosen
    // in the grid ("2,5,"), or "Todas".
    QVariantMap PresetImpresion() const;
    static QString TextoLineasImprimir(const QList<int>& Lineas);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // The orders shown with their lines to a text file ("PEDIDOSC.TXT"), and back.
    QPushButton* pbImportar = nullptr;
    QPushButton* pbExportar = nullptr;
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportarClick(QObject* Sender = nullptr);
    // Why the orders shown cannot go to a text file: the first value holding the file's
    // separator, named by its order, line and field; empty when they can.
    QString ValorConSeparador();
    bool SalirProveedor() override;
    // The searches of the header's supplier and accounting destinations (double click).
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender);

    // ---- lines ----
    // How a grid row is drawn: by its line's state, or "Parcial" for a partly received line.
    QString ClaseLinea(int FilaVista) const;
    static QColor ColorTexto(const QString& Clase);
    // What the row's line still awaits (read once per order shown).
    double PendienteRecibirLinea(int FilaVista) const;
    // The quantity of a row with its unit (read once per article and quantity).

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    QString PreguntaEliminacionMultiple() const override;
    bool SeriesActivas() const override;
    bool NumeroNuevo(const QString& Serie, qint64& Numero, QString& Error) override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void CabeceraMostrada() override;
    bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    TComprobacionLineaPedidoC ComprobarLineaDocumento(QVariantMap& Linea, const QString& Campo,
                                                      QStringList& Modificados) override;
    QStringList CamposPendientes() const override;
    void CeldaComprobada(const QString& Campo) override;
    bool EscribirLineaDocumento(const QVariantMap& Linea, TResultadoLineaPedidoC& Resultado) override;
    bool BorrarLineaDocumento(int Linea, TResultadoLineaPedidoC& Resultado) override;
    // A received line or order asks again before it goes.
    bool ConfirmarEliminarLineaDocumento() override;
    bool ConfirmarEliminarDocumento() override;
    bool BorrarDocumento(int Numero, QStringList& Avisos, QString& Error) override;
    void LineasCambiadas() override;
    QString TituloAvisoArticulo() const override;
    QHash<QString, QString> CifrasStocksLinea() override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    bool PieOculto() const override;

private:
    void CrearCabecera();
    void CrearLineas();
    void CrearPie();
    void AplicarParametros();
    QVariantMap ValoresCabecera() const;
    TEstadoLineaPedidoC EstadoLinea(const QString& Campo) const;
    int PedidoActual() const;

    TMDCompras* m_compras = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TCabeceraPedidoC> m_cabecera;
    std::unique_ptr<TLineasPedidoC> m_lineas;
    std::unique_ptr<TEliminacionPedidoC> m_eliminacion;
    QVariantMap m_anterior;      // the header as its edit began
    mutable QHash<int, double> m_pendientes;
    mutable int m_pendientesPedido = -1;
};
