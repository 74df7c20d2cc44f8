#pragma once
// "Introducción de Pedidos a Proveedor": the purchase order's header in edits and tabs above,
// its lines in a grid below, the discounts, currency, carriage, remarks and stock figures in
// the footer beside the totals. The header's rules (number or series, checks, the supplier's
// defaults, the lines following the header) are those of TCabeceraPedidoC; the lines are
// checked, completed and written by TLineasPedidoC, each write one transaction with what it
// causes; the whole order goes by TEliminacionPedidoC.

#include "core/dialogs/masters/VentanaDocumento.h"

#include <QColor>
#include <QHash>
#include <functional>
#include <memory>

class QLabel;
class TCabeceraPedidoC;
class TDBEdit;
class TEliminacionPedidoC;
class TLineasPedidoC;
class TMenuItem;
class TMDAlmacen;
class TMDCompras;
class TPageControl;
class TXOQDBGrid;
struct TComprobacionLineaPedidoC;
struct TEstadoLineaPedidoC;

class TfCCOMPEDI : public TfDocumento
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
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;
    bool EsImportacionDatos = false;
    bool EsImportacionOfertas = false;
    bool ImportacionEnCurso = false;
    bool EsSegregacionPedido = false;

    TCabeceraPedidoC& Cabecera() { return *m_cabecera; }
    TLineasPedidoC& Lineas() { return *m_lineas; }
    TEliminacionPedidoC& Eliminacion() { return *m_eliminacion; }

    // ---- commands ----
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    // Deletes the order shown with its lines, after its questions (a received order asks
    // again), in one transaction.
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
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
    // Leaving the supplier's box: its defaults into the header. True when the supplier exists.
    bool SalirProveedor();
    // The searches of the header's supplier and accounting destinations (double click).
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender);

    // ---- lines ----
    bool ComprobarCelda(const QString& Campo) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    // How a grid row is drawn: by its line's state, or "Parcial" for a partly received line.
    QString ClaseLinea(int FilaVista) const;
    static QColor ColorTexto(const QString& Clase);
    // What the row's line still awaits (read once per order shown).
    double PendienteRecibirLinea(int FilaVista) const;
    // The quantity of a row with its unit (read once per article and quantity).
    QString TextoCantidadLinea(int FilaVista, const QString& Campo) const;
    // The search of a line's cell (double click) by its column and code: an article, an
    // external operation, a work-order unit, a planned order line or an accounting
    // destination; the value to write ("OF:120/30"), empty when there is no search or nothing
    // was chosen.
    QString BuscarCeldaLinea(const QString& Campo);
    void DBGrid1DblClick();
    // The versions of the current line's article, the version column's pick list.
    void CargarVersionesArticulo();

    // ---- line aids ----
    // Whether the order shown has attached documents, on its picture.
    QPushButton* pbDocumentacionElectronica = nullptr;
    // The grid's pop-up item with the receipts of the current line.
    TMenuItem* VerDetalleCantidadRecibida1 = nullptr;
    // The text viewer of a line's extended description: the text kept, null when cancelled.
    std::function<QVariant(const QString& Titulo, const QString& Texto)> EditarTexto;
    // The "..." of the extended description: the line into edit (nothing when it cannot be),
    // its text in the viewer under "Artículo <code> - Descripción Ampliada".
    void DBGrid1EditButtonClick();
    // Entering the grid: the header saved, an order without lines starts its first one.
    void DBGrid1Enter();
    Q_INVOKABLE void VerDetalleCantidadRecibida1Click(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override;
    bool ComprobarFila() override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    bool SeriesActivas() const override;
    bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error) override;
    QString ComprobarNumeroDocumento(qint64 Numero) const override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void CabeceraMostrada() override;
    bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override;
    QHash<QString, QString> CifrasStocksLinea() override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    bool PieOculto() const override;

private:
    void CrearAyudasLineas();
    // After a new line saved with "Conforme", the next one starts in the grid.
    void SeguirConLineaNueva();
    bool m_lineaNuevaGrabada = false;
    void CrearCabecera();
    void CrearLineas();
    void CrearPie();
    void AplicarParametros();
    QVariantMap ValoresCabecera() const;
    TEstadoLineaPedidoC EstadoLinea(const QString& Campo) const;
    bool MostrarComprobacion(const TComprobacionLineaPedidoC& c);
    int PedidoActual() const;
    int LineaActual() const;

    std::unique_ptr<TMDCompras> m_comprasPropio;
    TMDCompras* m_compras = nullptr;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TCabeceraPedidoC> m_cabecera;
    std::unique_ptr<TLineasPedidoC> m_lineas;
    std::unique_ptr<TEliminacionPedidoC> m_eliminacion;
    QVariantMap m_anterior;      // the header as its edit began
    QVariantMap m_lineaAnterior; // the line as stored when its edit began
    mutable QHash<int, double> m_pendientes;
    mutable int m_pendientesPedido = -1;
    mutable QHash<QString, QString> m_textosCantidad;
};
