#pragma once
// "Introducción de Ordenes de Trabajo": the work order's header (number or series, customer,
// article, quantity, dates, situation, customer-order lines...) above, its units below
// (TVentanaUnidadesOT), each kind with its own columns, defaults and checks. The checks and fills, the save's dependent writes (customer-order links, the
// rescale of the units) and the deletions are TServicioOrdenesTrabajo's; the window shows their
// notices and keeps the rows being typed.

#include "production/workorders/CreacionOrdenesTrabajo.h"
#include "production/workorders/windows/VentanaUnidadesOT.h"

#include <QHash>
#include <QStyleOptionViewItem>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class TMenuItem;
class TPopupMenu;
class TDBComboBox;
class TDBEdit;
class TPageControl;
class TRejillaPartesOrden;
class TRejillaObservacionesOT;
class TTabSheet;
struct TVistaDetalleOF;

class TfFABRORDE : public TVentanaUnidadesOT
{
    Q_OBJECT
public:
    explicit TfFABRORDE(QWidget* parent = nullptr);
    ~TfFABRORDE() override;

    static inline const QString kReabrir = QStringLiteral("Reabrir OF Cerradas");

    // ---- components ----
    QLabel* LabelNumeroOrden = nullptr;
    TDBEdit* EditNumeroOrden = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBEdit* EditFechaInicio = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    // TabUnidades: "Comerciales", "Externas", "Internas"
    // Down: the units' text takes the colour of their progress grade.
    QPushButton* pbVerGradosAvance = nullptr;
    // The units grid's detail views, each of the unit or of the whole order.
    TPopupMenu* PopupUnidades = nullptr;
    TMenuItem* VerDetallePedidos1 = nullptr;
    TMenuItem* VerDetallePartesMateriales1 = nullptr;
    TMenuItem* VerDetallePartes1 = nullptr;

    // The toggle pressed or released: the grades read again (or dropped) and the grid redrawn.
    Q_INVOKABLE void pbVerGradosAvanceClick(QObject* Sender = nullptr);
    // What a row of the units grid shows: its grade ("0" to "3", empty with the toggle up or
    // for a unit not yet stored), and whether it is drawn bold (an internal "Control" unit).
    QString GradoFila(int FilaVista) const;
    // How the grid draws a cell of a row: the long description as " ...", an internal
    // "Control" unit bold on the button face (the highlight when selected) and, with the toggle
    // down, the text in the colour of the unit's grade. It reads what the window read with the
    // rows, never the database.
    void EstiloCelda(QStyleOptionViewItem& Opcion, int FilaVista, int Columna) const;
    bool FilaNegrita(int FilaVista) const;
    // The colour of a grade's text: "0" green, "1" blue, "2" fuchsia, "3" red as the theme
    // draws them; invalid (the grid's own) for anything else.
    static QColor ColorGrado(const QString& Grado);
    // After the question of a unit's inspection reports: the reports' listing on the unit's
    // document, when the program has it and the user may open it (the window opened, or null).
    TForm* AbrirListadoInformes(const QString& Unidad);
    // The same on any document ("OT:7", "UC:7/A"); the kind is the document's first two letters.
    TForm* AbrirListadoInformesDocumento(const QString& Documento);
    // The inspection report of the whole order, then (on "SI") its listing.
    TButton* pbAccederA_InformeInspeccion = nullptr;
    Q_INVOKABLE void pbAccederA_InformeInspeccionClick(QObject* Sender = nullptr);
    // The order's queries: the one entry "Centro de Control", the outside dashboard program on
    // its work-order definition ("Dashboards/OrdenesTrabajo" under the program's folder).
    QComboBox* cbAccesoConsultas = nullptr;
    TButton* pbIrAConsulta = nullptr;
    Q_INVOKABLE void pbIrAConsultaClick(QObject* Sender = nullptr);

    TServicioOrdenesTrabajo& Servicio() { return *m_servicio; }

    // The checks of the header (Control: the edit left, empty for all) or, while a unit is
    // typed, of its selected column; false after the notices.
    bool ValidarDatos(const QString& Control = {});
    // The header edit left: its checks, the focus back on it when they fail.
    void ValidacionWinControl(QWidget* Control);
    // Deletes the work order shown with its units after the question.
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);

    // ---- Orders made otherwise than typed (TCreacionOrdenesTrabajo) ----
    TButton* pbImportar_Pedido = nullptr;       // only while the header is edited
    TButton* pbDuplicar = nullptr;
    TButton* pbNuevo2_DesdePlantilla = nullptr;
    TButton* pbNuevo_Plantilla = nullptr;
    // A pending customer-order line into the header being edited and, when a template is
    // accepted, the order saved with the template's units.
    Q_INVOKABLE void pbImportar_PedidoClick(QObject* Sender = nullptr);
    // The order shown copied under a new number (asked, or the series asked); the window on the copy.
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbNuevo2_DesdePlantillaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbNuevo_PlantillaClick(QObject* Sender = nullptr);
    // The order's work parts, material parts and automatic material parts, each in its window.
    TButton* pbAccederA_PartesTrabajo = nullptr;
    TButton* pbAccederA_PartesMateriales = nullptr;
    TButton* pbGenerar_PartesMateriales = nullptr;
    Q_INVOKABLE void pbAccederA_PartesTrabajoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_PartesMaterialesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar_PartesMaterialesClick(QObject* Sender = nullptr);
    // The order's article into stock (only in browse state) and the view of its stock entries.
    TButton* pbGenerar_MovimientoArticulo = nullptr;
    TButton* pbVer_DetalleMovimientosDocumento = nullptr;
    Q_INVOKABLE void pbGenerar_MovimientoArticuloClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbVer_DetalleMovimientosDocumentoClick(QObject* Sender = nullptr);
    // The order's work parts and material parts, read-only, each on its tab; the entry button
    // opens the parts window of the tab shown (enabled on those two tabs only).
    TTabSheet* TabPartesTrabajo = nullptr;
    TTabSheet* TabPartesMateriales = nullptr;
    TRejillaPartesOrden* DBGridPartesTrabajo = nullptr;
    TRejillaPartesOrden* DBGridPartesMateriales = nullptr;
    TButton* pbAccederA_IntroduccionPartes = nullptr;
    // The operators' observations on the order's internal units, typed in place.
    TTabSheet* TabObservaciones = nullptr;
    TRejillaObservacionesOT* GridObservaciones = nullptr;
    Q_INVOKABLE void pbAccederA_IntroduccionPartesClick(QObject* Sender = nullptr);
    // The delivery-note lines of the order's NumeroAlbaran, its listing and its valuation (these
    // two behind their program rights, each window on the order).
    TButton* pbVer_DetalleAlbaranes = nullptr;
    TButton* pbImprimir = nullptr;
    TButton* pbValorar_OT = nullptr;
    Q_INVOKABLE void pbVer_DetalleAlbaranesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbValorar_OTClick(QObject* Sender = nullptr);
    // NuevoNumeroOrden 0: asked. True when the copy was written.
    bool DuplicarOF(qint64 NuevoNumeroOrden);
    // CodigoPlantilla empty: chosen in the search. The template used, or empty.
    QString NuevaDesdePlantilla(const QString& CodigoPlantilla);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool SeriesActivas() const override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    QString TablaUnidad(TTipoUnidad Tipo) const override;
    const std::vector<unidadesot::TColumnaUnidad>& ColumnasUnidad(TTipoUnidad Tipo) const override;
    bool ValidarUnidad(QVariantMap& Linea, const QString& Columna) override;
    QVariantMap NuevaUnidad() override;
    bool EscribirUnidad(const QVariantMap& Linea, bool Nueva) override;
    bool BorrarUnidad(const QString& Unidad) override;
    void UnidadGrabada(const QVariantMap& Linea, const QString& Unidad) override;
    void UnidadesLeidas() override { LeerCifrasUnidades(); }
    TCifrasUnidad NombresUnidadActual() const override;
    QString TablaBusquedaCabecera(const QString& Campo) const override;
    void CabeceraMostrada() override;

private:
    void CrearCabecera();
    bool PuedeReabrir() const;

    void CrearMenuUnidades();
    // The names and (toggle down) grades of the order's units of the kind shown, read again.
    void LeerCifrasUnidades();
    using TVistaUnidades = std::function<TVistaDetalleOF(int Orden, const QString& Unidad, const QString& Tipo)>;
    void VerDetalle(TVistaUnidades Vista, bool DeLaUnidad);
    void CrearBotonesVistas();
    // Puts the current unit in edit for a command that changes it; false when it cannot be.
    bool EditarUnidad();

    void CrearPestanasPartes();
    void CrearBotonesConsultas();
    // The parts of the order shown on the tab shown, read when the tab or the order changes.
    void LeerPartesPestana();
    int m_ordenPartesTrabajo = -1, m_ordenPartesMateriales = -1, m_ordenObservaciones = -1;
    void CrearBotonesAlmacen();
    // After the header's checks passed: closing the order with an end date and an article
    // offers its entry into stock, once per edit.
    void OfrecerEntradaArticulo(const QVariantMap& Fila, const QString& Control);
    mutable bool m_entradaOfrecida = false; // reset as an edit or a new order begins
    void CrearBotonesCreacion();
    void CrearBotonesPartes();
    // Opens a window of the order by class name with the order set (each of Propiedades), or
    // nothing when the user may not use the program (none asked when Programa is empty).
    TForm* AbrirPartes(const QString& Clase, const QString& Programa, std::initializer_list<const char*> Propiedades);
    void ActivarBotonesCreacion();
    // The headers read again and the window on Numero, its units shown.
    void MostrarOrden(qint64 Numero);

    std::unique_ptr<TCreacionOrdenesTrabajo> m_creacion;
    QHash<QString, TCifrasUnidad> m_cifras; // by unit, of the order and kind shown
    QVariantMap m_anterior;        // the header as its edit began (empty for a new order)
};
