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
#include <QList>

#include <functional>
#include <memory>

class QLabel;
class TCabeceraPedidoC;
class TDuplicacionPedidoC;
class TImportacionPedidoC;
class TMDOfProveedor;
class TMenuItem;
class TPopupMenu;
struct TLineaOfertaElegidaC;
struct TLineaPedidoClienteC;
struct TResultadoImportacionC;
class TDBEdit;
class TEliminacionPedidoC;
class TLineasPedidoC;
class TMenuItem;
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

    // ---- imports, duplication, segregation, all-line changes and sending (their own file,
    // TfCCOMPEDIComandos.cpp) ----
    QPushButton* pbImportar2_Orden = nullptr;
    QPushButton* pbImportar3_Pedido = nullptr;
    QPushButton* pbImportar4_Oferta = nullptr;
    QPushButton* pbDuplicar = nullptr;
    QPushButton* pbMailing_EnviarEMail = nullptr;
    QPushButton* pbEnviar_ZOVENET = nullptr;
    QPushButton* pb_DuZU = nullptr;
    QPushButton* pbWord = nullptr;
    QPushButton* pbBorrar_DocumentoWord = nullptr;
    QPushButton* pbImprimir2_InformesInspeccion = nullptr;
    QPushButton* pbDocumentacionElectronica = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* SegregarPedidoNuevo = nullptr;
    TMenuItem* SegregarPedido = nullptr;
    TMenuItem* CambiarlaFechadeEntregadelasLneas1 = nullptr;
    TMenuItem* CambiarelDestinoaTodaslasLneas1 = nullptr;
    // The pick windows' choices (by default the customer-order pick TfCCOMIPEC and the quote
    // pick registered as "TfOPROIOFE"); tests answer them.
    std::function<QList<TLineaPedidoClienteC>()> ElegirLineasPedidoCliente;
    std::function<QList<TLineaOfertaElegidaC>(int CodigoProveedor)> ElegirLineasOferta;
    // The units chosen in the program's list dialog (parameters, rows as text).
    std::function<QString(const QString& Parametros, const QString& Datos)> ElegirUnidades;
    // The quantity chosen in the program's option list (parameters, lines).
    std::function<QString(const QString& Parametros, const QString& Datos)> ElegirOpcion;
    Q_INVOKABLE void pbImportar2_OrdenClick(QObject* Sender = nullptr);
    void IncorporarDatosOrden(const QString& Tipo);
    // The units offered for an import, as the list dialog returns the chosen ones.
    QString SeleccionarUnidadesOrden(const QString& Tipo, const QString& Proveedor, const QString& Orden);
    Q_INVOKABLE void pbImportar3_PedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportar4_OfertaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    void SegregarPedidoClick(QObject* Sender);
    void PopupMenu1Popup();
    void CambiarlaFechadeEntregadelasLneas1Click(QObject* Sender = nullptr);
    void CambiarelDestinoaTodaslasLneas1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbMailing_EnviarEMailClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviar_ZOVENETClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pb_DuZUClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbWordClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBorrar_DocumentoWordClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2_InformesInspeccionClick(QObject* Sender = nullptr);
    TImportacionPedidoC& Importacion() { return *m_importacion; }
    TDuplicacionPedidoC& Duplicacion() { return *m_duplicacion; }

    // ---- line aids (their own file, TfCCOMPEDIAyudas.cpp) ----
    // The grid's pop-up item with the receipts of the current line.
    TMenuItem* VerDetalleCantidadRecibida1 = nullptr;
    Q_INVOKABLE void VerDetalleCantidadRecibida1Click(QObject* Sender = nullptr);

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
    void CrearComandosPedido();
    void AplicarComandosRegistrados();
    // The checks every import starts with; Nuevo: whether the lines go into a new order.
    bool PrepararImportacion(bool ComprobarEdicion, const QString& Pregunta, bool& Nuevo);
    void MostrarResultadoImportacion(const TResultadoImportacionC& R);
    void MostrarPedido(int NumeroPedido);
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
    int PedidoActual() const;

    TMDCompras* m_compras = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TCabeceraPedidoC> m_cabecera;
    std::unique_ptr<TLineasPedidoC> m_lineas;
    std::unique_ptr<TEliminacionPedidoC> m_eliminacion;
    std::unique_ptr<TMDOfProveedor> m_ofertasPropio;
    std::unique_ptr<TImportacionPedidoC> m_importacion;
    std::unique_ptr<TDuplicacionPedidoC> m_duplicacion;
    QVariantMap m_anterior;      // the header as its edit began
    mutable QHash<int, double> m_pendientes;
    mutable int m_pendientesPedido = -1;
};
