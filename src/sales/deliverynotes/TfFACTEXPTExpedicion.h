#pragma once
// The carrier shipment of one delivery note without its dialog: the label configuration built
// from the carrier's template, the shipment state table (empty, "Incorrecta", "Correcta",
// "Indefinida") with what each state allows, and sending, cancelling and the service types
// through the carrier web services. Those services belong to their own area: the program
// installs them by name (EstablecerServiciosTransportistaPrograma); until then every operation
// answers "Error:" and a send records "Incorrecta".

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class TMDFacturacion;
class TXOQDatabase;

// The carrier operations a shipment needs; texts beginning with "Error:" are failures.
class TServiciosTransportista
{
public:
    virtual ~TServiciosTransportista() = default;
    virtual QString EnviarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                  const QString& CfgEtiqueta, double TotalAlbaran);
    virtual QString EliminarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte, const QString& IdEnvio);
    virtual QString ObtenerServiciosTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                  const QString& CfgEtiqueta, double TotalAlbaran);
    virtual QString ImprimirEtiquetaPDF(const QString& Archivo, const QString& Impresora);
    virtual QString ImprimirEtiquetaTexto(const QString& Texto, const QString& Impresora);

    static QString Falta();
};

void EstablecerServiciosTransportistaPrograma(std::shared_ptr<TServiciosTransportista> Servicios);
std::shared_ptr<TServiciosTransportista> ServiciosTransportistaPrograma();

// What the dialog shows and allows for the note's state.
struct TEstadoExpedicion
{
    QString Situacion;
    QString IdEnvio;
    QString Cfg; // CfgEtiquetaServicioWeb
    QString ProveedorServicio;
    QString ValidarTipoServicio; // "SI" unless the carrier says otherwise
    QString TipoServicio, TipoEnvio, TipoEtiqueta;
    bool Existe = false;       // a shipment exists: only printing and cancelling
    bool PuedeEnviar = false;
    bool PuedeEliminar = false;
    bool PuedeImprimir = false;
    bool Editable = false;     // date, time, types and configuration
};

// What a send or a cancellation did.
enum class TResultadoExpedicion { Rechazado, Correcta, Incorrecta, Indefinida, Eliminada, Aviso };

class TExpedicionTransporte
{
public:
    // Facturacion totals the note for the carrier; Servicios: the program's when null.
    TExpedicionTransporte(TXOQDatabase* Database, TMDFacturacion& Facturacion,
                          std::shared_ptr<TServiciosTransportista> Servicios = {});

    // The label configuration of a template ("[Plantilla]" lines): a value list takes its
    // first option (up to its "("), two names joined by "+" take the value's two parts.
    static QString ExpandirPlantilla(const QString& Plantilla);
    // The lines of a section ("[Nombre]") of an INI-like memo.
    static QString Seccion(const QString& Nombre, const QString& Texto);

    // Reads the note and, while no shipment exists, gives it today's transport date and the
    // configured (or current) time and, when it has none, the configuration of its carrier's
    // template; the customer's "TipoServicioTransporte" proposes service and shipment type.
    TEstadoExpedicion Inicializar(int NumeroAlbaran, const QDateTime& Ahora = QDateTime::currentDateTime());

    // Writes a type into its key of the configuration (TipoServicio, TipoEnvio, TipoEtiqueta).
    bool AsignarTipo(int NumeroAlbaran, const QString& Clave, const QString& Valor, QString& Error);

    // Sends the shipment: refused (Mensaje) without date or time, without a service type the
    // carrier requires, or when a shipment id exists. With a configuration the carrier decides
    // ("Incorrecta" with its text on "Error:"); without one the note is recorded "Indefinida"
    // and its labels come from the label listing.
    TResultadoExpedicion Enviar(int NumeroAlbaran, const QString& TipoServicio, QString& Mensaje,
                                const QDateTime& Ahora = QDateTime::currentDateTime());
    // Cancels: "Indefinida" locally; otherwise at the carrier (also without id for the
    // export-file carriers). Mensaje: the carrier's text or the notice.
    TResultadoExpedicion Eliminar(int NumeroAlbaran, QString& Mensaje);
    // The carrier's service types: its error text, "No hay servicio", or one per line.
    QString TiposServicio(int NumeroAlbaran);
    // The customer's instruction "TipoServicioTransporte" as "service,shipment".
    bool GuardarTipoServicioCliente(int NumeroAlbaran, const QString& TipoServicio, const QString& TipoEnvio,
                                    QString& Error);
    // The note's total as passed to the carrier.
    double TotalAlbaran(int NumeroAlbaran);

    // Whether a cancellation at the carrier has nothing to cancel: no shipment id, and not one
    // of the export-file carriers (which keep none).
    static bool SinDatosExpedicion(const QString& IdEnvio, const QString& ProveedorServicio);
    // The transport date and time the user gave (while no shipment exists).
    bool AsignarFechaHoraTransporte(int NumeroAlbaran, const QDate& Fecha, const QTime& Hora, QString& Error);
    // The label configuration as the user edited it.
    bool AsignarConfiguracion(int NumeroAlbaran, const QString& Cfg, QString& Error);
    // Prints the carrier's stored labels ("Etiqueta-" attachments of the note) on the carrier's
    // label printer (ReglasTransportista::ImpresoraEtiquetas): PDF labels as PDF, the others as printer-language text. Answers the
    // problems met (empty: all printed).
    QStringList ImprimirEtiquetas(int NumeroAlbaran);

private:
    // The "[Configuracion]" section of the note's carrier.
    QString Configuracion(int NumeroAlbaran);
    bool Actualizar(int NumeroAlbaran, const QString& Situacion, const QDateTime& Momento, QString& Error);
    TServiciosTransportista& Servicios();

    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    std::shared_ptr<TServiciosTransportista> m_servicios;
};
