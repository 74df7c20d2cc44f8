#pragma once
// "Generación de Etiquetas de Expedición": the carrier shipment of one delivery note. The
// caller sets NumeroAlbaran, calls InizializaDatos and shows the dialog modally. What a state
// allows, the label configuration and the carrier operations are TExpedicionTransporte's; the
// dialog shows the note, keeps the type edits and the configuration memo in step, and asks.

#include "sales/deliverynotes/TfFACTEXPTExpedicion.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TfFACTEXPT : public QDialog
{
    Q_OBJECT
public:
    TfFACTEXPT(TXOQDatabase* Database, TMDFacturacion& Facturacion, QWidget* parent = nullptr,
               std::shared_ptr<TServiciosTransportista> Servicios = {});
    ~TfFACTEXPT() override;

    static QString Titulo() { return QStringLiteral("Generación de Etiquetas de Expedición"); }

    // ---- fields ----
    int NumeroAlbaran = 0;
    QString ProveedorServicio;
    QString ValidarTipoServicio;
    double TotalAlbaran = 0;
    QString DescripcionFPago;

    // ---- components ----
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabGeneral = nullptr;
    QWidget* TabDatosAuxiliares = nullptr;
    QWidget* TabMensajes = nullptr;
    QLineEdit* EditFechaTransporte = nullptr;
    QLineEdit* EditHoraTransporte = nullptr;
    QLineEdit* EditIdEnvio = nullptr;
    QLineEdit* EditSituacionEnvio = nullptr;
    QLineEdit* EditTipoServicio = nullptr;
    QLineEdit* EditTipoEnvio = nullptr;
    QLineEdit* EditTipoEtiqueta = nullptr;
    QPlainTextEdit* EditCfgEtiquetaServicioWeb = nullptr;
    QPlainTextEdit* MemoMensajes = nullptr;
    QPushButton* pbEnviar = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbSalir = nullptr;
    QPushButton* pbConsultarTiposServicio = nullptr;
    QPushButton* pbGuardarTipoServicioCliente = nullptr;

    // Prints the note's shipping labels through the label listing at once (the listing unless
    // a test sets it).
    std::function<void(int NumeroAlbaran)> ImprimirEtiquetasListado;

    TEstadoExpedicion Estado() const { return m_estado; }
    bool MensajesVisibles() const;
    // The value of a field of the note as shown.
    QString Mostrado(const QString& Campo) const;

    void InizializaDatos();
    Q_INVOKABLE void pbEnviarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEliminarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConsultarTiposServicioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGuardarTipoServicioClienteClick(QObject* Sender = nullptr);
    // Leaving a type edit writes it into its key of the configuration; leaving the memo writes
    // the memo and shows its three types.
    void SalirTipo(QLineEdit* Edit);
    void SalirConfiguracion();

private:
    void MostrarMensajes(const QString& Texto);
    void OcultarMensajes();
    bool GrabarPendiente();
    void MostrarTipos(const QString& Cfg);

    TXOQDatabase* m_db;
    TExpedicionTransporte m_expedicion;
    TEstadoExpedicion m_estado;
    QHash<QString, QLineEdit*> m_campos;
};
