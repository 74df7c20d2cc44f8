#pragma once
// What the three EDI export windows share: the customer with its name and tax id, the ranges of
// document numbers and dates, the template list limited to a message kind, the output file,
// "&Generar" (a run of the data module, whose results are shown at its end), "&Enviar" (every
// file of the last run, or the box's file when there was none, through Zove Net) and the status
// bar. Each window says what differs: its names, its message kinds and its run.

#include "edi/messages/TMDOdette.h"
#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QShowEvent;
class TStatusBar;

struct TDisenoExportacionEDI {
    const char* Nombre;    // the instance name
    QString Titulo;        // the caption
    const char* Desde;     // the number boxes, their preset properties, and their label
    const char* Hasta;
    const char* PresetDesde;
    const char* PresetHasta;
    QString EtiquetaNumeros;
    const char* DesdeFecha; // the date boxes, their label and their names in the date messages
    const char* HastaFecha;
    QString EtiquetaFechas;
    QString NombreDesdeFecha, NombreHastaFecha;
    const char* Generar; // "pbExportar" or "pbGenerar"
    QString EtiquetaFichero;
    QString Filtro;
    QString Documento;   // "Pedido", "Albaran", "Factura" in "Procesando <Documento> <n>"
    QString SinDocumentos; // shown when a run selects nothing ("" for nothing)
};

class TfODETExportacionEDI : public TForm
{
    Q_OBJECT
public:
    TfODETExportacionEDI(const TDisenoExportacionEDI& Diseno, QWidget* parent);
    ~TfODETExportacionEDI() override;

    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QLineEdit* EditCIFCliente = nullptr;
    QLineEdit* Desde = nullptr; // DesdeNumeroRegistro, DesdeAlbaran or DesdeFactura
    QLineEdit* Hasta = nullptr;
    QLineEdit* DesdeFecha = nullptr;
    QLineEdit* HastaFecha = nullptr;
    QComboBox* EditCodigoConfiguracionMensaje = nullptr;
    QLineEdit* EditNombreFicheroMensajeEDI = nullptr;
    QPushButton* pbExaminar = nullptr;
    QPushButton* pbGenerar = nullptr;
    QPushButton* pbEnviar_ZoveNet = nullptr;
    QPushButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // The file dialog (title, path in and out, filter); the framework's unless replaced (tests).
    std::function<bool(const QString&, QString&, const QString&)> DialogoArchivo;
    // Whether to go on with the next file of a send (the number sent so far, the total); the
    // default offers a cancel between files.
    std::function<bool(int Enviados, int Total)> SeguirEnvio;

    // The template code the list stands on ("" when none), and choosing one by its code.
    Q_INVOKABLE QString CodigoConfiguracion() const;
    // With Conservar, a code the list does not show is still the one a run is given.
    bool SeleccionarConfiguracion(const QString& Codigo, bool Conservar = false);
    // The files written by the last run, and what the last run and send showed at their end.
    QStringList FicherosGenerados() const { return m_generados; }
    QString UltimoResumen() const { return m_resumen; }
    QString TextoEstado() const;
    // Reads the caller's preset properties (once: later calls do nothing). Showing the window
    // does it as well.
    Q_INVOKABLE void AplicarPreset();

public slots:
    void EditCodigoClienteChange();
    void DesdeExit();
    void pbExaminarClick();
    Q_INVOKABLE void pbGenerarClick();
    Q_INVOKABLE void pbEnviar_ZoveNetClick();

protected:
    // Builds the controls (with the window's own rows) and the year's dates; the window's
    // constructor calls it.
    void Iniciar();
    void showEvent(QShowEvent* Evento) override;
    TMDOdette& Odette();
    QFormLayout* Filas() const { return m_filas; }
    // Rows a window adds after the dates, before the template list.
    virtual void CrearControlesPropios() {}
    // The message kinds the list shows (the CFGEDI TipoMensaje); fills the list again and
    // chooses its first row.
    void LimitarConfiguraciones(const QString& TipoMensaje);
    // The customer was found: the window chooses its kind and template.
    virtual void ClienteEncontrado(int Codigo) = 0;
    // The name proposed for the from-number (with the tax id after a customer change).
    virtual QString NombrePropuesto(bool ConCIF) = 0;
    // The checks before a run, with their messages.
    virtual bool ValidarDatos();
    // The run over the selection (Fichero: "" for the proposed names).
    virtual QList<TDocumentoExportadoEDI> Ejecutar(const QString& Fichero) = 0;
    // What a window does after its run (the despatch window may show the file).
    virtual void DespuesDeGenerar() {}
    // Preset properties of the window's own (after the customer).
    virtual void AplicarPresetPropio() {}
    void MostrarEstado(const QString& Texto);
    void ProponerNombre(bool ConCIF);
    int Numero(QLineEdit* Edit) const;
    QDate Fecha(QLineEdit* Edit) const;
    static QString TextoFecha(const QVariant& Valor);

    TDisenoExportacionEDI m_diseno;

private:
    void CrearControles();
    // At most one window of a name is open: a new one, when first shown, closes the one
    // already open under its name (the menu brings an open one forward instead).
    void CerrarInstanciaAnterior();
    QFormLayout* m_filas = nullptr;
    QString m_propuesto; // the name the window last proposed
    QString m_claveFuera; // a template code kept while the list shows none
    QStringList m_generados;
    QString m_resumen;
    bool m_presetLeido = false;
    TMDOdette* m_propio = nullptr;
};
