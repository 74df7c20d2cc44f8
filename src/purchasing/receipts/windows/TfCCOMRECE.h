#pragma once
// "Introducción de Registros de Entrada (Recepciones)": the goods receipt's header in edits and
// tabs above, its lines in a grid below, the totals in the footer. Storing and deleting lines
// and receipts, with their movements, order states, parts and journal entry, is the receipts
// service's; the window checks what the user types, asks and calls it. The order import fills
// a receipt from the purchase-order picker in one transaction per round.

#include "core/dialogs/masters/VentanaDocumento.h"
#include "purchasing/receipts/ServicioRecepciones.h"

#include <QHash>
#include <QVariantMap>
#include <functional>
#include <memory>

class QLabel;
struct TSqlResult;
class TDBEdit;
class TMDAlmacen;
class TMDCompras;
class TPageControl;
class TfCCOMIPED;
class TMenuItem;
class TPopupMenu;

class TfCCOMRECE : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfCCOMRECE(QWidget* parent = nullptr);
    ~TfCCOMRECE() override;

    // ---- components ----
    TDBEdit* EditNumeroRegistro = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditHora = nullptr;
    TDBEdit* EditCodigoProveedor = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelSubtotal = nullptr;
    QLabel* LabelBaseImponible = nullptr;
    QLabel* LabelImpuestos = nullptr;
    QLabel* LabelTotalRegistro = nullptr;
    QPushButton* pbImportar2_Pedido = nullptr;
    QPushButton* pbImportar = nullptr;
    QPushButton* pbExportar = nullptr;
    QPushButton* pbImportar3_ZOVENET = nullptr;
    QPushButton* pbImprimir3_Etiquetas = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbImprimir4_Facturar = nullptr;
    // The lines grid's pop-up menu: the reception label list and the lot copies of a line.
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* InicializarListaEtiquetas1 = nullptr;
    TMenuItem* AgregarLineaListaEtiquetas1 = nullptr;
    TMenuItem* AgregarTodasLineasListaEtiquetas1 = nullptr;
    TMenuItem* DuplicarLineaNumerosLote1 = nullptr;
    // The reception label list as read when the window opened or last changed here.
    QString ListaEtiquetasRecepcion;
    // Commands of areas the program does not have yet (inspections, invoicing, labels,
    // printing): shown, disabled.
    QList<QPushButton*> ComandosPendientes;

    // The picker's mode between two order imports of this window ("" before the first).
    QString ModalidadPorDefectoImportacionPedidos;
    // The picker the order import shows; a test replaces how it is run (true: it was
    // accepted, its chosen lines in the picker).
    std::function<bool(TfCCOMIPED& Selector)> EjecutarSelector;

    TServicioRecepciones& Servicio() { return *m_servicio; }
    int RegistroActual() const;
    int LineaActual() const;

    // The supplier platform's receipt documents (XML), read into a new receipt by the EDI
    // exchange: the number of the receipt made, 0 when none. Installed by the EDI area; while
    // it is not, the command stays disabled.
    static std::function<int(const QString& Fichero)>& ImportarAlbaranZoveNet();
    // Whether receipts are inspected (the quality area's parameter); installed by that area,
    // until then they are not. Inspected receipts send each line with no work or manufacturing
    // destination to the inspection warehouse.
    static std::function<bool()>& RecepcionesInspeccionadas();

    // ---- commands ----
    // The receipts shown, with their lines, to the text file "ENTRADA.TXT", and receipts from
    // such a file, all or nothing: every line is stored as a typed one is (movement, order
    // state, parts, journal entry) keeping the file's prices.
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportar3_ZOVENETClick(QObject* Sender = nullptr);
    // "Importar pedidos a proveedor".
    Q_INVOKABLE void pbImportar2_PedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    // "Actualizar e Imprimir la entrada actual como Factura": the receipt's lines not yet
    // invoiced become a supplier invoice, whose dues are shown; then the invoice listing.
    Q_INVOKABLE void pbImprimir4_FacturarClick(QObject* Sender = nullptr);
    // Copies of the current line, each a line of its own with an automatic lot, stored as a
    // typed line is (movement, order state, entry).
    Q_INVOKABLE void DuplicarLineaNumerosLote1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void InicializarListaEtiquetas1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void AgregarLineaListaEtiquetas1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void AgregarTodasLineasListaEtiquetas1Click(QObject* Sender = nullptr);
    void PopupMenu1Popup();
    // Leaving the supplier box: the supplier's defaults. False when there is no such supplier.
    bool SalirProveedor();
    bool ComprobarCelda(const QString& Campo) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    // The header's defaults of a supplier (terms, discounts, carriage, currency and its rate:
    // 1 when the currency is missing); empty when there is no such supplier.
    QVariantMap DatosProveedor(int CodigoProveedor);
    // The quantity (Cantidad, or Cantidad2 of an article with an alternative purchase unit) of a
    // grid row as the article's units write it; "" when there is none to write.
    QString TextoCantidadLinea(int FilaVista, const QString& Campo) const;
    // The Version column's pick list: the current line's article version, then its other ones.
    void CargarListaVersiones();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return true; }
    bool ComprobarFila() override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void CabeceraMostrada() override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    QHash<QString, QString> CifrasStocksLinea() override;

private:
    void CrearComandos();
    void CrearMenuLineas();
    // The header or a line is being edited (the tools that act on the stored receipt wait).
    bool EnEdicion() const;
    // Adds an entry to the reception label list.
    void AgregarEtiquetas(const QString& Entrada);
    // Opens the supplier-invoice listing on one invoice of the current receipt's supplier.
    void ListarFactura(const QString& NumeroFactura);
    void CrearCabecera();
    void CrearLineas();
    void CrearPie();
    TLineaEntrada LineaDeRejilla() const;
    // The field of the lines grid's current column ("" without one).
    QString ColumnaActualLineas() const;
    // The notice of a closed manufacturing ("OF:") or work order ("OT:", "UC:", "UE:").
    void AvisarOrdenCerrada(const QString& Enlace);
    // The work-order unit a "UC:"/"UE:" link names (article, quantity); no row, with the
    // message shown, when there is none.
    TSqlResult LeerUnidadOrdenTrabajo(const QString& Enlace);
    // The order, operation or unit a destination link names exists (a plain text always passes).
    bool ComprobarDestino(const QString& Destino);
    // The supplier's conditions of the article: description, extended description, price and
    // first discount, each only where the specification has it.
    void CondicionesProveedor(QVariantMap& Linea, const QString& Articulo);
    // The quantity's alternative-unit figure and the supplier's price and discounts for it.
    void PrecioPorCantidad(QVariantMap& Linea);
    // The price of an external operation ("OF:" link) for the quantity, from the supplier's
    // ranges for that operation.
    void PrecioOperacionPorCantidad(QVariantMap& Linea, const QString& Enlace, double Cantidad);
    // The warehouse where an inspected receipt's line enters: the quality warehouse for an
    // article whose control plans count pieces, else the outgoing warehouse.
    void AlmacenInspeccion(QVariantMap& Linea);
    // The accounting destinations (DestinoContable, DestinoContable2) of a header or line that
    // entries ask for are in their tables, or the user chose to go on without.
    bool DestinosContablesDefinidos(const QVariantMap& Valores);
    TCabeceraEntrada CabeceraDeValores(const QVariantMap& Valores) const;
    // One round of the order import; false when the rounds end.
    bool RondaImportacion(bool NuevoRegistro);

    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    std::unique_ptr<TMDCompras> m_comprasPropio;
    TMDAlmacen* m_almacen = nullptr;
    TMDCompras* m_compras = nullptr;
    std::unique_ptr<TServicioRecepciones> m_servicio;
    QVariantMap m_anterior;
    // A text import is storing lines through the grid: they keep the file's figures.
    bool m_importandoTexto = false;
    mutable QHash<QString, QString> m_textosCantidad;
};
