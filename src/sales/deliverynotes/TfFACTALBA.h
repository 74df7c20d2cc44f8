#pragma once
// "Introducción de Albaranes": the delivery note's header in edits and tabs above, its lines in
// a grid below, the totals in the footer. The header is saved through the record window's
// transaction (a change that affects the lines re-posts them inside it); every line is posted
// or deleted by the delivery-note services in a transaction of its own, with its movements.
// Invoiced notes are closed except for their remarks, transport data and the extended
// description of a line, each changed through its own command.

#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "core/dialogs/masters/VentanaMaestro.h"

#include <QHash>
#include <functional>
#include <memory>

class QLabel;
class TDBEdit;
class TDBMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TXOQDBGrid;

class TfFACTALBA : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfFACTALBA(QWidget* parent = nullptr);
    ~TfFACTALBA() override;

    // ---- components ----
    QLabel* LabelNumeroAlbaran = nullptr;
    TDBEdit* EditNumeroAlbaran = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    TDBEdit* EditSuPedido = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelSubtotal = nullptr;
    QLabel* LabelBaseImponible = nullptr;
    QLabel* LabelImpuestos = nullptr;
    QLabel* LabelTotalAlbaran = nullptr;
    TPopupMenu* MenuObservaciones = nullptr;
    TMenuItem* ModificarObservaciones = nullptr;
    TMenuItem* ModificarDatosdeTransporte = nullptr;
    TMenuItem* ModificarDescripcionAmpliada = nullptr;
    // "Activar/Desactivar la comprobación dinámica de Inspecciones Pendientes".
    QPushButton* pbInspeccionesPendientes = nullptr;

    // ---- state ----
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;
    // The user's answer on whether a header change recalculates the lines ("SI", "NO", "").
    QString ForzadoRecalculoLineasAlbaran;
    bool ModificandoObservaciones = false;
    TServicioAlbaranes& Servicio() { return *m_servicio; }

    // Edits a memo text under a title (the text viewer unless a test sets it); null: cancelled.
    std::function<QVariant(const QString& Titulo, const QString& Texto)> EditarTexto;
    // Edits Name=Value lines (the record editor unless a test sets it); null: cancelled.
    std::function<QVariant(const QString& Plantilla, const QString& Lineas, const QString& Opciones,
                           const QString& Titulo)>
        EditarLineas;

    // ---- commands ----
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ModificarObservacionesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ModificarDatosdeTransporteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ModificarDescripcionAmpliadaClick(QObject* Sender = nullptr);
    // Adds one of the remark headings ("Observaciones de Albarán=" ...) to the remarks.
    void InsertarObservacion(const QString& Encabezado);
    // Leaving the number field: a series code becomes the series' next number. True when the
    // focus may move on.
    bool SalirNumero();
    // Leaving the customer field: the customer's defaults. True when the customer exists.
    bool SalirCliente();
    // Posts the line being edited through the services; false (after the message) when it
    // was not saved.
    bool GrabarLinea();
    // Ctrl+Delete in the grid: asks and deletes the current line.
    bool EliminarLineaActual();
    // The totals of the current note into the footer.
    void MostrarTotales();
    // The quantity of a line as shown: with the article's sales unit (read once per article).
    QString TextoCantidad(const QString& CodigoArticulo, double Cantidad);
    // Whether the remark and transport commands of invoiced notes apply now.
    bool AlbaranFacturado();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override;
    bool ComprobarFila() override;
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    bool EnRejilla() const override { return false; }
    bool ContinuarTrasGrabar() const override { return false; }
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearLineas();
    void CrearPie();
    void CrearMenus();
    void AntesDeEditar(TDataSet* DataSet);
    void DespuesDeGrabar(TDataSet* DataSet);
    void DatosCambiados(TField* Campo);
    void NuevaLinea(TDataSet* DataSet);
    void AntesDeEditarLinea(TDataSet* DataSet);
    void AntesDeGrabarLinea(TDataSet* DataSet);
    void EstadoLineas();
    QVariantMap ValoresLinea() const;
    QVariantMap ValoresCabecera() const;
    bool SeriesActivas() const;
    void CalcularLinea(QVariantMap& Linea, const QVariantMap& Cabecera);
    void ReabrirLineas(int Linea);

    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    std::unique_ptr<TServicioAlbaranes> m_servicio;
    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    QVariantMap m_anterior;
    QVariantMap m_lineaAnterior;
    QHash<QString, QString> m_unidades;
    bool m_grabandoLinea = false;
    bool m_congelando = false;
};
