#pragma once
// "Introducción de documentos DuZU": the road-transport documents, the shipper, carrier,
// vehicle and notification above, the carried documents (delivery notes, consignment notes,
// purchase orders) in a grid below. The document rules, the hub operations and the PDF download
// are those of TDocumentosDuZU; this window asks, shows and keeps its tables in step.

#include "core/dialogs/masters/VentanaMaestro.h"

#include <functional>
#include <memory>

class QModelIndex;
class TDBEdit;
class TServiciosTributariosVentas;
class TDocumentosDuZU;
class TXOQDBGrid;

class TfFACTFDCA : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfFACTFDCA(QWidget* parent = nullptr);
    ~TfFACTFDCA() override;

    static QString Titulo() { return QStringLiteral("Introducción de documentos DuZU"); }

    // ---- components ----
    TDBEdit* EditNumeroDocumento = nullptr;
    TDBEdit* EditNombreTransportista = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QPushButton* pbDuplicar = nullptr;
    QPushButton* pbDocumentacionElectronica = nullptr;
    QPushButton* pbImportar_DocumentoAux = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbEnviar_SDH = nullptr;
    QPushButton* pbValidacion_Previa = nullptr;
    QPushButton* pbEnviar_Notificacion = nullptr;

    TDocumentosDuZU& Documentos() { return *m_documentos; }
    // The hub (the program's tax services unless a test sets them); set before use.
    void EstablecerHub(std::shared_ptr<TServiciosTributariosVentas> Hub);

    // A record search over a table (the search dialog unless a test sets it): the chosen
    // row's key values, null when nothing was chosen. Defecto: the value proposed.
    std::function<QVariant(const QString& Tabla, const QString& Defecto)> BuscarDocumento;
    // The folder that holds the company logo (the data folder unless a test sets it).
    QString CarpetaLogo;

    // ---- commands ----
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDocumentacionElectronicaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportar_DocumentoAuxClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviar_SDHClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbValidacion_PreviaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviar_NotificacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);

    // Adds a delivery note, consignment note or purchase order (Modo "NuevoDuZU,Albaran",
    // "AgregarDocumentoAux,Compras"...) as a line; with number 0 the user picks it. The window
    // ends on the document that received it.
    Q_INVOKABLE void AgregarDocumentoAux(int NumeroDocumentoAux, const QString& Modo);
    // The validation report of the current document (shown when it has lines); true when valid.
    bool ValidarDocumentoDuZU();
    // The checks of the line being edited for a grid column (empty: all, as on the post).
    bool ValidacionLinea(const QString& Columna);
    // Posts the pending header and line; false when one was refused.
    bool GrabarDatos();
    // Ctrl+Delete in the grid: asks and deletes the current line.
    bool EliminarLineaActual();
    // Double click on the carrier's name: the chosen carrier's data fill the document.
    void BuscarTransportista();
    int DocumentoActual() const;

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return true; }
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    bool EnRejilla() const override { return false; }
    bool ContinuarTrasGrabar() const override { return false; }
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;

private:
    void CrearCabecera();
    void CrearLineas();
    void CrearComandos();
    void NuevaLinea(class TDataSet* DataSet);
    void AntesDeGrabarLinea(class TDataSet* DataSet);
    void ColumnaCambiada(const QModelIndex& Actual, const QModelIndex& Anterior);
    QString CampoColumna(int Columna) const;
    bool LineaEnEdicion() const;
    void MostrarDocumentacion();
    void Refrescar(int NumeroDocumento);

    std::unique_ptr<TDocumentosDuZU> m_documentos;
    bool m_validandoLinea = false;
};
