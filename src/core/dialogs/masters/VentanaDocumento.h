#pragma once
// The record window of a document: a header on the main table (number and series, customer,
// dates...) with its lines below and the document's totals in the footer. On top of the master
// window it keeps what every document repeats: the number field (a series code typed in a new
// document becomes the series' next number), the header's events as hooks, the lines grid whose
// rows are posted and deleted by the window (never by the grid itself; entering it saves the
// header, so that the lines always hang on a stored document), the line state driving the
// commands, Ctrl+Delete on a line, Escape (a line's edit only, a typed new header after a
// question), and the footer of totals. A document to a customer also
// takes from it the header's labelled edits, the shipping-address list (its window answers the
// addresses), the remark headings, the currency in the price titles and the grid zoom.
//
// A document's deletion service answers MotivoNoEliminar and EliminarDependientes (or, when it
// deletes the header itself, EliminarRegistroMultiple): the Eliminar command and the multiple
// deletion then both run it, one transaction per document.
//
// A document that only shows its lines (the invoice history) uses the header part alone; the
// lines and the footer exist once the window builds them.

#include "core/dialogs/masters/PaginaStocks.h"
#include "core/dialogs/masters/VentanaMaestro.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QGridLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QVBoxLayout;
class TComboBox;
class TDataSource;
class TDBEdit;
class TPageControl;
class TPopupMenu;
class TField;
class TXOQDatabase;
class TXOQDBGrid;

class TButton;

class TfDocumento : public TfMaestro
{
    Q_OBJECT
public:
    ~TfDocumento() override;

    // A document is copied to other companies with its lines.
    QList<TXOQTable*> TablasLineasCopia() const override;

    // ---- commands: a line being edited takes them first ----
    // Adding a document: the number field asks for the series while series are active.
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    // Saves the line being edited, otherwise the header (a new document then shows its totals).
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    // Drops the line being edited (the document stays as stored), otherwise the header's edit.
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    // Escape: as Cancelar, except that a new document whose header holds data the user typed
    // is dropped only once the user answers "SI" to kDescartarCabecera.
    Q_INVOKABLE void TeclaEscape(QObject* Sender = nullptr);
    static inline const QString kDescartarCabecera =
        QStringLiteral("El documento no ha sido grabado. ¿Desea descartar los datos introducidos?");
    // The focus entering the lines grid: the header is saved first (a header its checks refuse
    // keeps the focus, with their message), the cursor goes to the first column the user may
    // type in, and a document without lines starts its first one.
    void DBGrid1Enter();
    // The programmable listing of the headers or, when the user asks for them, of the lines.
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);

    // Leaving the number field of a new document: a series code becomes the series' next
    // number, then the key checks. True when the focus may move on.
    bool SalirNumero();
    // Posts the line being edited; false (after the message) when it was not saved.
    virtual bool GrabarLinea() { return false; }
    // Ctrl+Delete in the lines grid: asks and deletes the current line.
    virtual bool EliminarLineaActual() { return false; }
    // Whether the current line may be deleted now: a line shown and none being edited, and the
    // user answered "SI" to "¿ Está seguro de querer eliminar la linea ?".
    bool ConfirmarEliminarLinea();
    // The article code of the current line (the one being typed included); empty without one.
    QString ArticuloLineaActual() const;
    // The checks and calculation of the line being edited as a grid cell is left (Campo: the
    // cell's field); false (after the message) keeps the cursor in the cell.
    virtual bool ComprobarCelda(const QString& Campo)
    {
        Q_UNUSED(Campo);
        return true;
    }
    // The line fields changed by the user since the line was last posted or cancelled, among
    // those the window follows (SeguirCeldasLineas).
    QStringList CamposModificados;
    // Adds one of the remark headings ("Observaciones de Pedido=" ...) as a new line of the
    // header's remarks, putting the header into edit (nothing when it cannot be edited).
    void InsertarObservacion(const QString& Encabezado);
    // Leaving the header's box of one of Campos (the edit "Edit" + field under Padre) saves a
    // header being edited, so that the totals follow it at once.
    void GrabarCabeceraAlSalir(QWidget* Padre, std::initializer_list<const char*> Campos);
    // Saves the header when it is being edited (not inserted) and no line is.
    void GrabarCabeceraEditada();
    // The attached Word document of the document shown: created from its template or opened,
    // with its lines.
    void RevisarDocumentoWord();
    // Asks "¿Desea eliminar el documento adjunto definitivamente?" and on "SI" runs the
    // document's own deletion of it (false with the reason, which is shown). True when deleted.
    bool EliminarDocumentoWord(const std::function<bool(QString& Error)>& Eliminar);
    // The viewer of a line's extended description (title, text): the text kept, null when the
    // user drops it. By default the program's text-field viewer on the line's field.
    std::function<QVariant(const QString& Titulo, const QString& Texto)> EditarTexto;
    // The ellipsis of a line's extended description: the line into edit (nothing when it cannot
    // be), its text in the viewer under "Artículo <code> - Descripción Ampliada", the text kept
    // written into the line.
    void EditarDescripcionAmpliada();
    // The current line's figures on the "Stocks" page, while it is in sight.
    void MostrarStocksLinea();
    TPaginaStocks* PaginaStocks() const { return m_paginaStocks; }
    // The totals of the current document into the footer (zero while none is shown).
    void MostrarTotales();
    // A value of the line a grid row shows (the row being inserted: its pending value).
    QVariant ValorLinea(int FilaVista, const QString& Campo) const;

    // ---- header of a document to a customer ----
    // The customer's shipping addresses (made by CrearDireccionEnvio); choosing one copies it
    // into the header.
    TComboBox* EditCodigoDireccion = nullptr;
    // The customer's shipping addresses into the combo, the header's one selected.
    void CargarDirecciones();
    // Copies a shipping address of the header's customer into the header (put in edit); false
    // when there is no such address or the header cannot be edited.
    bool AsignarDireccionEnvio(const QString& CodigoDireccion);
    // The price and amount titles of the lines name the document's currency.
    void TitulosMoneda();
    // The searches of the header's boxes (double click): the customer, whose defaults then
    // follow as when its box is left; one of the customer's shipping addresses, copied into the
    // header; one of the customer's contacts, whose name becomes the header's contact person.
    // The header is put into edit first; nothing changes when it cannot be or nothing is chosen.
    void BuscarClienteCabecera(TDBEdit* Edit);
    void BuscarDireccionCabecera();
    void BuscarContactoCabecera();

    // ---- grid zoom: the footer hidden while it is down, so that the totals are not
    // recomputed; releasing it refreshes header and lines. Imports press it while they write
    // and leave it as they found it. The button exists once CrearBotonZoom made it. ----
    QPushButton* pbGrid_Zoom = nullptr;
    Q_INVOKABLE void pbGrid_ZoomClick(QObject* Sender = nullptr);
    bool ZoomRejilla() const;
    // Presses the zoom until the answer is destroyed, then puts back its former state.
    [[nodiscard]] std::shared_ptr<void> ZoomDuranteImportacion();

protected:
    TfDocumento(const QString& Clase, const QString& NombreTabla, const QString& CampoClaveTabla,
                TTipoClave TipoClave, QWidget* parent);

    // A data module of the program, or the window's own on the program's database when none is
    // registered (a window opened by a test or on its own).
    template <class TModulo>
    static TModulo* ModuloDocumento(TModulo* Registrado, std::unique_ptr<TModulo>& Propio)
    {
        if (Registrado)
            return Registrado;
        Propio = std::make_unique<TModulo>(nullptr, BaseDatosPrograma());
        return Propio.get();
    }
    static TXOQDatabase* BaseDatosPrograma();
    // The window's texts, named Nombre and titled Titulo, with the messages every document
    // gives.
    void TextosDocumento(const QString& Titulo, const QString& Nombre);
    // The body's layout, without margins, for the window's parts top to bottom.
    QVBoxLayout* PrepararCuerpo();
    // Once the window is built: its tables and look-ups opened, Columnas (the line columns the
    // company uses, the user's grid layout where the window keeps it) applied, on the last
    // document with its totals.
    void AbrirDocumento(const std::function<void()>& Columnas);
    // The data fields of a row by name.
    static QVariantMap ValoresRegistro(TDataSet* DataSet);
    // Puts the header in edit for a command that changes it; false when it cannot be edited.
    bool EditarCabecera();
    // Puts the current line in edit (one being edited stays so); false when it cannot be.
    bool EditarLineaActual();

    // ---- header ----
    // A data-aware edit of a header field, named "Edit" + field.
    TDBEdit* EditCabecera(QWidget* Padre, const QString& Campo);
    // The number field. With its label, the document takes its number there: the label says
    // "Serie" while a new document waits for its series, TextoNumeroSerie once the series has
    // given the number (TextoNumero when empty), TextoNumero otherwise.
    void FijarNumero(TDBEdit* Edit, QLabel* Etiqueta = nullptr, const QString& TextoNumero = {},
                     const QString& TextoNumeroSerie = {});
    // Whether new documents are numbered by series (the number field then asks for one).
    virtual bool SeriesActivas() const { return false; }
    // The next number of the series typed; false with the message to show. By default the
    // numbering service's next number of the header table's key within the series' range; a
    // window whose numbering does more (a series' payment terms) answers it itself.
    virtual bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error);
    // The refusal of a new document's number (typed or given by its series) outside the range
    // the document's numbers keep; empty when it may stand. By default any number stands.
    virtual QString ComprobarNumeroDocumento(qint64 Numero) const
    {
        Q_UNUSED(Numero);
        return {};
    }
    // Whether the documents may go to or come from a text file now: walking or writing them
    // would post or drop a pending edit (false after the warning).
    bool PuedeIntercambiarTexto();
    // After a text import: the headers read again, the window on the last document stored (on
    // Anterior when none was), its lines; when nothing was stored, Ninguno with the reason.
    void MostrarTrasImportacion(bool Guardado, const QList<int>& Documentos, int Anterior, const QString& Error,
                                const QString& Ninguno);
    // Entering or leaving the date box of a header being written: an empty date becomes today.
    void EditFechaEnter();
    // Makes Edit (the header's "Fecha") the date box EditFechaEnter follows, before what its exit
    // already does.
    void FijarFechaDocumento(TDBEdit* Edit);
    // The number of the document shown (0 while none is, or while it is being edited).
    int NumeroMostrado() const;
    // The header's events: before an edit (Abort() refuses it), inside the save's transaction
    // after the post (an exception undoes the save; once the save is over the lines and totals
    // are read again), once a record is shown (after its totals), and a field changed by the
    // user.
    virtual void AntesDeEditarCabecera(TDataSet* DataSet) { Q_UNUSED(DataSet); }
    virtual void DespuesDeGrabarCabecera(TDataSet* DataSet) { Q_UNUSED(DataSet); }
    virtual void CabeceraMostrada() {}
    virtual void CampoCabeceraCambiado(TField* Campo) { Q_UNUSED(Campo); }
    void EnfocarClave() override;
    // The number takes input only while a new document is typed.
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    // A header field's edit with its label at a place of a grid of label and edit pairs.
    std::pair<QLabel*, TDBEdit*> EditEtiquetado(QGridLayout* Rejilla, const QString& Campo, const QString& Etiqueta,
                                                int Fila, int Columna);
    // The shipping-address combo ("Dirección Envío") at a place of that grid.
    void CrearDireccionEnvio(QGridLayout* Rejilla, int Fila, int Columna);
    // The shipping addresses of a customer (code, address), and the header fields one of them
    // fills (empty: no such address); documents to a customer answer them.
    virtual QList<QPair<QString, QString>> DireccionesEnvio(int CodigoCliente)
    {
        Q_UNUSED(CodigoCliente);
        return {};
    }
    virtual QVariantMap DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion)
    {
        Q_UNUSED(CodigoCliente);
        Q_UNUSED(CodigoDireccion);
        return {};
    }
    // The record search of the header's searches: the key values of the chosen row (null when
    // nothing was chosen). By default the program's search; a window answers it through its
    // data module where that module's search is the one to ask.
    virtual QVariant BuscarRegistroCabecera(const QString& Tabla, const QString& Filtro);
    // The customer's defaults once its search has written its code into the header.
    virtual void ClienteBuscado() {}
    // The list of a look-up's table, one per table however many look-ups show it. Indice (the
    // suffix of one of the table's indexes, "Clave2") orders it and Filtro (a fixed condition)
    // limits it; both are given by the first call for a table, before the look-ups ask for it.
    TDataSource* ListaConsulta(const QString& Tabla, const QString& Indice = {}, const QString& Filtro = {});
    // Opens the look-ups' tables on the document's database; one that cannot open (a master the
    // company lacks) leaves its codes unnamed, it does not close the window as the window's own
    // tables would. An index the table lacks leaves the list in key order.
    void AbrirListasConsulta();
    TXOQTable* TablaConsulta(const QString& Tabla) const;
    // The zoom button ("Activar/Desactivar el zoom de rejilla") on the navigator panel.
    QPushButton* CrearBotonZoom();
    // A command button on the navigator panel, named Nombre, its text also its tooltip.
    TButton* BotonNavegador(const QString& Nombre, const QString& Texto);
    // The remarks pop-up: an item (title, heading) inserting each heading.
    TPopupMenu* CrearMenuObservaciones(std::initializer_list<std::pair<const char*, const char*>> Encabezados);
    bool ContinuarTrasGrabar() const override { return false; }

    // ---- lines ----
    // The lines: a table under the header through its key, its data source and grid (named
    // Table2, DataSource2 and DBGrid1) laid in Padre's layout, with these columns (field,
    // title).
    void CrearRejillaLineas(QWidget* Padre, const QString& Tabla,
                            std::initializer_list<std::pair<const char*, const char*>> Columnas);
    // The lines' columns the company does not use hidden: the version without version control,
    // the discounts beyond the general parameter NumeroDtosLineaVenta (unset: all shown), and
    // each of Otras (field, shown) as given.
    void AplicarColumnasLineas(bool ControlVersion, const QList<QPair<QString, bool>>& Otras = {});
    TXOQTable* TablaLineas() const { return m_tablaLineas; }
    TXOQDataSource* FuenteLineas() const { return m_fuenteLineas; }
    TXOQDBGrid* RejillaLineas() const { return m_rejillaLineas; }
    // The user's own layout of the lines grid: applied now and kept as the window closes.
    void ConservarConfiguracionRejillaLineas();
    // "Restaurar Configuración ... Rejilla": the user's saved layout of the lines given up.
    void RestaurarConfiguracionRejillaLineas();
    bool EditandoLinea() const;
    // Whether a new document's header holds values the user typed: a field other than the
    // number that differs from what the new document started with.
    bool CabeceraNuevaConDatos() const;
    // Whether the window itself is moving the lines' cursor (no cell check then), and such a
    // move.
    bool CursorLineasPropio() const { return m_cursorPropio; }
    void SituarCursorLineas(const QModelIndex& Celda);
    // Entering the lines' grid: a header being written is saved first (false when it cannot
    // be); then a document without lines starts its first one (when that fails the user adds it
    // by hand).
    bool EntrarRejillaLineas();
    // Drops the line's edit without posting it.
    void CancelarLinea();
    // Reads the lines again positioned on Linea, with the totals.
    void ReabrirLineas(int Linea);
    // Leaving a cell of a line being edited runs ComprobarCelda, a refused value keeping the
    // cursor there; a change of one of Campos by the user is added to CamposModificados.
    void SeguirCeldasLineas(std::initializer_list<const char*> Campos);
    // Writes what a line rule set into the line being edited, without counting it as the
    // user's change.
    void EscribirLinea(const QVariantMap& Linea);
    // The line's events: a new line's defaults, before editing one (Abort() refuses it), before
    // inserting one, and a line's edit dropped or saved.
    virtual void NuevaLinea(TDataSet* DataSet) { Q_UNUSED(DataSet); }
    virtual void AntesDeEditarLinea(TDataSet* DataSet) { Q_UNUSED(DataSet); }
    virtual void AntesDeInsertarLinea(TDataSet* DataSet) { Q_UNUSED(DataSet); }
    virtual void LineaTerminada() {}

    // ---- footer ----
    // The "Stocks" page among the footer's pages, its boxes filled by CifrasStocksLinea.
    // Switching to it posts the line being edited or reads the browsed lines again.
    TPaginaStocks* CrearPaginaStocks(TPageControl* Paginas, std::initializer_list<TPaginaStocks::TCaja> Cajas);
    // The figures of the current line's article by box name (empty: no line or article).
    virtual QHash<QString, QString> CifrasStocksLinea() { return {}; }
    struct TTotalesDocumento {
        double Subtotal = 0, BaseImponible = 0, Impuestos = 0, Total = 0;
    };
    // The footer: Izquierda (the header's tabs) beside the totals; the total's label is
    // NombreTotal titled TituloTotal. Answers the footer panel ("PanelPie").
    QWidget* CrearPieTotales(QWidget* Izquierda, const QString& NombreTotal,
                             const QString& TituloTotal);
    QLabel* EtiquetaSubtotal() const { return m_subtotal; }
    QLabel* EtiquetaBaseImponible() const { return m_baseImponible; }
    QLabel* EtiquetaImpuestos() const { return m_impuestos; }
    QLabel* EtiquetaTotal() const { return m_total; }
    // The totals of a stored document, from the one totals calculation of its area.
    virtual TTotalesDocumento TotalesDocumento(int Numero)
    {
        Q_UNUSED(Numero);
        return {};
    }
    // Whether the footer is out of sight (its totals are then not computed): under the zoom.
    virtual bool PieOculto() const { return ZoomRejilla(); }
    // Rows of the line's own detail (a panel beside the lines) being typed: while they are, the
    // buttons are those of an edit, Conforme posts them (GrabarDetalle, false when a row stays)
    // and Cancelar drops them.
    virtual bool EditandoDetalle() const { return false; }
    virtual bool GrabarDetalle() { return true; }
    // Sets the buttons for the edit under way (a line or the line's detail) or for browsing.
    void EstadoLineas();

private:
    void AntesDeGrabarLinea();
    // After a header the lines grid could not save: the focus back on the header's box it came
    // from, unless the header's own checks already put it elsewhere.
    void VolverACabecera();

    TDBEdit* m_editNumero = nullptr;
    QLabel* m_etiquetaNumero = nullptr;
    QString m_textoNumero;
    QString m_textoNumeroSerie;
    TXOQTable* m_tablaLineas = nullptr;
    TXOQDataSource* m_fuenteLineas = nullptr;
    TXOQDBGrid* m_rejillaLineas = nullptr;
    bool m_grabandoLinea = false;
    QStringList m_camposSeguidos;
    bool m_escribiendoLinea = false; // the window itself writes the line's results
    bool m_cursorPropio = false;     // the window itself moves the grid cursor
    QVariantMap m_cabeceraInicial;   // a new header as it started, before the user typed
    QPointer<QWidget> m_focoCabecera; // the header's box the focus entered the lines from
    QLabel* m_subtotal = nullptr;
    QLabel* m_baseImponible = nullptr;
    QLabel* m_impuestos = nullptr;
    QLabel* m_total = nullptr;
    TPaginaStocks* m_paginaStocks = nullptr;
    struct TListaConsulta {
        TXOQDataSource* Fuente = nullptr;
        QString Indice, Filtro;
    };
    QHash<QString, TListaConsulta> m_listasConsulta;
};
