#pragma once
// The record window of a document to a supplier (purchase orders, supplier quotes): on top of the
// document window it keeps what they repeat. The number of a new document by series (with the
// series' payment terms and VAT mode) or the highest plus one, within 1..999999999; the
// supplier's address pages; the footer's discounts saved as their boxes are left and the
// currency as it is chosen; the line columns the company uses; a line's checks shown, its cell
// checks and save through the document's line service; a line or the whole document deleted
// through its services, one transaction each, with their messages.

#include "core/dialogs/masters/VentanaDocumento.h"

#include <functional>
#include <memory>

class TConstructorFicha;
class TDBEdit;
class TMDAlmacen;
class TMDCompras;
class TPageControl;
struct TComprobacionLineaPedidoC;
struct TResultadoLineaPedidoC;

class TfDocumentoCompra : public TfDocumento
{
    Q_OBJECT
public:
    ~TfDocumentoCompra() override;

    // The series' payment terms (0: none) and VAT mode of the document being added.
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;

    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    // Deletes the document shown with its lines, after its questions, in one transaction.
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);

    bool ComprobarCelda(const QString& Campo) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    // Leaving the supplier's box: its defaults into the header. True when the supplier exists.
    virtual bool SalirProveedor() = 0;
    // The versions of the current line's article, the version column's pick list (with version
    // control only).
    void CargarVersionesArticulo();
    // The search of a line's cell (double click) by its column and code: an article, an
    // external operation, a work-order unit, a planned order line or an accounting
    // destination; the value to write ("OF:120/30"), empty when there is no search or nothing
    // was chosen.
    QString BuscarCeldaLinea(const QString& Campo);
    // A double click on a line: the window's own use of the column first, else the line put
    // into edit and the cell's search written into it.
    void DBGrid1DblClick();
    // The quantity of a row with its unit: Cantidad in the purchase unit (the stock unit for an
    // article without an alternative one), Cantidad2 in the stock unit; read once per article
    // and quantity until TextosCantidad is emptied (a document shown).
    QString TextoCantidadLinea(int FilaVista, const QString& Campo) const;
    // The "..." of the extended description: the line into edit (nothing when it cannot be),
    // its text in the viewer under "Artículo <code> - Descripción Ampliada".
    void DBGrid1EditButtonClick();

protected:
    TfDocumentoCompra(const QString& Clase, const QString& NombreTabla, const QString& CampoClaveTabla,
                      QWidget* parent);

    // Once the window is built: the document window's opening, with the user's grid layout
    // applied before Columnas (the columns the company uses) are hidden or shown.
    void AbrirDocumentoCompra(const std::function<void()>& Columnas);
    // Leaving the supplier's box of a header being written (not towards Cancelar) takes the
    // supplier's defaults.
    void SeguirProveedor(TDBEdit* Edit);
    // The lines' extended-description column opens its text with "..." (once the grid is built).
    void ActivarDescripcionAmpliada();

    TMDAlmacen& Almacen() const { return *m_almacen; }
    TMDCompras& Compras() const { return *m_compras; }
    // The number shown (0 while none is, or while a new one is typed) and the current line's.
    int DocumentoActual() const;
    int LineaActual() const;

    // ---- numbering ----
    // The number of a new document: by the series typed while series are active, else the
    // highest plus one. False with the message.
    virtual bool NumeroNuevo(const QString& Serie, qint64& Numero, QString& Error) = 0;
    bool ClaveNumerada() const override;
    bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error) override;
    QString ComprobarNumeroDocumento(qint64 Numero) const override;

    // ---- header and footer ----
    // "PageControl1" with the supplier's address and the receiving address (Recepcion: its label).
    TPageControl* CrearPaginasProveedor(const QString& Recepcion);
    // The footer's page control "PageControl3"; once its pages are built, ConectarPie saves a
    // header being edited as a discount's box is left or a currency is chosen (Cambio: the rate
    // follows the currency chosen).
    TPageControl* CrearPaginasPie();
    void ConectarPie(TPageControl* Pie, const TConstructorFicha& Ficha, bool Cambio);
    // The builder of a page control's pages on the header, its look-ups listed by the window.
    TConstructorFicha Ficha(TPageControl* Paginas);
    // The footer under the body: Pie (its pages, connected as ConectarPie says) beside the
    // totals, the total named NombreTotal and titled TituloTotal.
    void ColocarPie(TPageControl* Pie, const TConstructorFicha& Ficha, bool Cambio, const QString& NombreTotal,
                    const QString& TituloTotal);
    // The supplier's defaults (by field name) into the header, the prices titled by its currency.
    void PonerDatosProveedor(const QVariantMap& Datos);
    // The line columns the company uses: the version, the discounts beyond the general parameter
    // NumeroDtosLineaCompra, the alternative quantity unless CantidadUdAltCompra is "SI", and
    // Otras as given.
    void AplicarColumnasCompra(const QList<QPair<QString, bool>>& Otras = {});

    // ---- lines ----
    // The line's checks and completion for the field left (empty: the whole line before its
    // save), writing into Linea what they complete and into Modificados the fields still to
    // follow.
    virtual TComprobacionLineaPedidoC ComprobarLineaDocumento(QVariantMap& Linea, const QString& Campo,
                                                              QStringList& Modificados) = 0;
    // The followed fields whose cells are checked before a save when typed without leaving them.
    virtual QStringList CamposPendientes() const = 0;
    // The field of the grid's selected column (empty: none).
    QString CampoRejillaActual() const;
    // A double click on a line's cell the window handles itself (true: handled).
    virtual bool DobleClicLinea(const QString& Campo)
    {
        Q_UNUSED(Campo);
        return false;
    }
    // A cell whose checks passed (the window may show what follows from it).
    virtual void CeldaComprobada(const QString& Campo) { Q_UNUSED(Campo); }
    // Before a line's save: false (after its message) stops it.
    virtual bool AntesDeGrabarLineaDocumento() { return true; }
    // Writes the checked line (Anterior: the stored one, empty for a new line) in one
    // transaction; false with Resultado.Error.
    virtual bool EscribirLineaDocumento(const QVariantMap& Linea, TResultadoLineaPedidoC& Resultado) = 0;
    // Deletes the line in one transaction; false with Resultado.Error.
    virtual bool BorrarLineaDocumento(int Linea, TResultadoLineaPedidoC& Resultado) = 0;
    // A question the document adds before a line's or its own deletion (true: go on).
    virtual bool ConfirmarEliminarLineaDocumento() { return true; }
    virtual bool ConfirmarEliminarDocumento() { return true; }
    // Deletes the whole document in one transaction; false with Error.
    virtual bool BorrarDocumento(int Numero, QStringList& Avisos, QString& Error) = 0;
    // After a line was written or deleted.
    virtual void LineasCambiadas() {}
    // The notice shown above an article's notice ("Aviso de Pedido a Proveedor:").
    virtual QString TituloAvisoArticulo() const = 0;
    bool MostrarComprobacion(const TComprobacionLineaPedidoC& c);
    mutable QHash<QString, QString> TextosCantidad;
    // The line as stored when its edit began (empty for a new line).
    QVariantMap LineaAnterior;
    // A new line's values from the document's line service into the row.
    void PonerNuevaLinea(TDataSet* DataSet, const QVariantMap& Valores);
    void LineaTerminada() override;
    bool EliminarRegistroMultiple() override;

private:
    std::unique_ptr<TMDCompras> m_comprasPropio;
    TMDCompras* m_compras = nullptr;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    TMDAlmacen* m_almacen = nullptr;
};
