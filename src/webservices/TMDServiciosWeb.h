#pragma once
// The carrier service module: books a delivery note's shipment with the carrier its settings
// name ("ProveedorServicio=" in "[Configuracion]" of TRANSPRT.CfgServicioWeb), stores its labels
// with the note and prints them, cancels the shipment and lists the carrier's service types.
// One instance for the program's life (MDServiciosWeb); it keeps no company connection and uses
// the active one at each call. Every failure is an "Error: " text: nothing throws out of it.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TSqlConnection;
class TMDAlmacen;
class TMDFacturacion;
namespace soap { class TClienteSoap; struct TVariante; }
namespace SerDHLExpressRateBook { struct ShipmentRequest; }
namespace SerXPO { struct RegistraExpedicionRequest; }
namespace SerMRW { struct TransmEnvio; struct BultoRequest; struct NotificacionRequest; }

// The neutral description of a shipment every carrier request is built from.
struct TMDServiciosWeb_DatosExpedicion
{
    QString Destinatario_Nombre, Destinatario_Direccion, Destinatario_CodigoPostal, Destinatario_Poblacion,
        Destinatario_Provincia, Destinatario_Telefono, Destinatario_CodigoPais, Destinatario_PersonaContacto,
        Destinatario_Email;
    int Destinatario_CodigoCliente = 0;
    QString Destinatario_CIF;
    QDateTime FechaTransporte, HoraTransporte;
    int Bultos = 0;
    double Peso = 0;
    QString TipoPortes, DescripcionMercancia, AbreviaturaMoneda, Incoterms;
    QDateTime FechaAlbaran;
    int NumeroAlbaran = 0;
    QString Emisor_Nombre, Emisor_Direccion, Emisor_CodigoPostal, Emisor_Poblacion, Emisor_Provincia,
        Emisor_PersonaContacto, Emisor_Telefono, Emisor_Email, Emisor_CIF;
};

// One line of a delivery note as the carriers that declare goods to customs want it.
struct TMDServiciosWeb_LineaDetalleExpedicion
{
    int Numero = 0;
    double Cantidad = 0;
    QString Medida;
    QString Descripcion;
    double Precio = 0;
    double PesoNeto = 0;
    double PesoBruto = 0;
    QString ISOCodigoPaisFabricacion;
};
using TMDServiciosWeb_ListaLineasDetalleExpedicion = QList<TMDServiciosWeb_LineaDetalleExpedicion>;

// A DHL Express package as its texts: weight, length, width, height, reference.
struct TMDServiciosWeb_BultoDHLExpress
{
    QString Peso, Largo, Ancho, Alto, Referencia;
};

// A package of a note's packing list: a package, or a container with its figures.
struct TMDServiciosWeb_BultoEmpaquetado
{
    QString Envase;
    double Peso = 0;
    QString Medidas;
};

// What an ASM answer document says of the shipment.
struct TMDServiciosWeb_RespuestaASM
{
    QString CodExp, Uid, CodBarras, ReferenciaN;
    std::vector<QByteArray> Etiquetas;
};

// The answer of a REST request: the HTTP status (-1 when the request failed, MsgError then
// says why), the body, and the body as JSON when it is an object or an array.
struct TMDServiciosWeb_RespuestaServicioWeb
{
    QString MsgError;
    QString StringContent;
    std::optional<nlohmann::ordered_json> JSONContent;
    std::optional<nlohmann::ordered_json> JSONContentArray;
    int StatusCode = -1;
};

// What a LOGISTICA answer gives: each expedition's id and label, and the document of all labels.
struct TMDServiciosWeb_RespuestaLOGISTICA
{
    struct TExpedicion
    {
        QString Id;
        bool ConEtiqueta = false;
        QByteArray Etiqueta;
    };
    std::vector<TExpedicion> Expediciones;
    bool ConTodas = false;
    QByteArray Todas;
};

// One field template of a record file: Name=Kind|Source|Type|Width|Format (a missing part empty).
struct TMDServiciosWeb_PlantillaRegistro
{
    QString Clase, Fuente, Tipo, Ancho, Formato;
};

// What the MES made of one row: accepted (its answer "OK" in any case, or nothing), refused with
// its answer, or the call failed (unreachable, refused connection, time-out, SOAP fault) with
// the reason.
struct TResultadoMES
{
    enum TEstado { Aceptado, Rechazado, Fallo };
    TEstado Estado = Aceptado;
    QString Texto; // the MES's answer when refused; "Error: " and the reason when it failed
};
using TColumnasFilaMES = QVector<std::pair<QString, QString>>;

// What the module needs of the program around it; the program's registration fills them.
struct TEnlacesServiciosWeb
{
    // The active company's connection (null: no company).
    std::function<TSqlConnection*()> Conexion;
    // The sales module of the active company (packing lists, VAT mode of a series).
    std::function<TMDFacturacion*()> Facturacion;
    // The stock module of the active company (alternative sale units); null: none.
    std::function<TMDAlmacen*()> Almacen;
    // A "[Configuracion]" setting in clear, secrets included.
    std::function<QString(const QString& Memo, const QString& Clave)> ValorServicioWeb;
    // The label printer of a carrier for this user (else the memo's "Impresora").
    std::function<QString(int CodigoTransportista, const QString& Memo)> ImpresoraEtiquetas;
    // Printing a label: empty on success, else the reason.
    std::function<QString(const QString& Archivo, const QString& Impresora)> ImprimirEtiquetaPDF;
    std::function<QString(const QString& Texto, const QString& Impresora)> ImprimirEtiquetaTexto;
    std::function<QString(const QString& Archivo, const QString& Impresora)> ImprimirEtiquetaImagen;
    // The fixed waits (after each printed label), while the program keeps answering.
    std::function<void(int Milisegundos)> Esperar;
    // A SOAP client made for each carrier call (tests point its time-outs).
    std::function<std::shared_ptr<soap::TClienteSoap>()> NuevoClienteSoap;
};

class TMDServiciosWeb
{
public:
    TMDServiciosWeb();
    TEnlacesServiciosWeb Enlaces;

    // The entry operations of the shipment window: empty on success, "Error: ..." on failure,
    // "Advertencia:..." when a cancellation only cleared the local data.
    QString EnviarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte, double ImporteAlbaran,
                                          const QString& CfgEtiquetaServicioWeb);
    QString EliminarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte, const QString& IdEnvio);
    QString ObtenerServiciosTransportista(int NumeroAlbaran, int CodigoTransporte, double ImporteAlbaran,
                                          const QString& CfgEtiquetaServicioWeb);

    // The carrier a settings memo names (the first marker found, in the dispatch order).
    static QString ProveedorServicio(const QString& CfgServicioWeb);

    // Shipment data of a delivery note; Opciones: the note's label settings.
    void ObtenerDatosExpedicionAlbaran(int NumeroAlbaran, TMDServiciosWeb_DatosExpedicion& Datos,
                                       const QString& CfgEtiquetaServicioWeb);
    // The same with the label settings' "NombreORazonSocial" option, when they give one.
    void DatosExpedicionEtiqueta(int NumeroAlbaran, const QString& CfgEtiquetaServicioWeb,
                                 TMDServiciosWeb_DatosExpedicion& Datos);
    // The note's lines with their net price in the note's currency converted by its rate and the
    // article's net mass; a query that fails gives no lines.
    void ObtenerLineasDetalleExpedicionAlbaran(int NumeroAlbaran, TMDServiciosWeb_ListaLineasDetalleExpedicion& Lineas);
    // The note printed as PDF by the delivery-note listing, in Base64 without line breaks; empty
    // when the user may not run "Listado de Albaranes". Throws when no PDF was written.
    QString ObtenerPDFAlbaranBase64(int NumeroAlbaran);
    static int CodigoIncoterms(const QString& Incoterms);
    static bool EsDestinoComunitario(const QString& CodigoPais, const QString& CodigoPostal);
    static QString QuitarCaracteresXML(const QString& Texto);
    static QVariant ValorPropiedadExpedicion(const TMDServiciosWeb_DatosExpedicion& Datos,
                                             const QString& NombrePropiedad);

    // The label printer of a delivery note's carrier.
    QString ImpresoraEtiquetasTransportista(const QString& CfgServicioWeb, int NumeroAlbaran);
    // One label: written to a private file, stored with the note (BLOBTAB), printed "Copias"
    // times, its file removed after the wait. Empty on success, else the reason.
    QString GuardarEImprimirEtiqueta(int NumeroAlbaran, const QString& CfgServicioWeb, const QByteArray& Contenido,
                                     const QString& Nombre, const QString& Extension, const QString& TipoObjeto,
                                     const QString& IdObjeto, const QString& Impresora);
    // Copies of each label: empty or not a number 1; 0 or less stores only.
    static int Copias(const QString& Valor);

    // TOURLINE.
    QString GenerarExpedicionTOURLINE(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                      int NumeroAlbaran, double ImporteAlbaran);
    QString EliminarExpedicionTOURLINE(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    QString ObtenerServiciosTOURLINE(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb);

    // NACEX: the shipment as one array of 83 texts (ObtenerDatosEnvioNACEX fills the caller's).
    QString GenerarExpedicionNACEX(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                   int NumeroAlbaran, double ImporteAlbaran);
    void ObtenerDatosEnvioNACEX(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran,
                                std::vector<QString>& Datos, double ImporteAlbaran);
    QString EliminarExpedicionNACEX(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    // A putExpedicion answer: "Error: ..." for a refusal or an empty answer, else empty with the
    // expedition code, its number and the note's IdEtiquetasEnvio lines.
    static QString LeerAltaNACEX(const std::vector<QString>& Alta, QString& Codigo, QString& Expedicion,
                                 QString& IdEtiquetasEnvio);
    // A configured weight: "," or "." is the decimal mark; not a number is 0.
    static double PesoConfigurado(const QString& Texto);
    // At least five integer digits, three decimals, "." as the mark ("00012.500").
    static QString NumeroNACEX(double Valor);

    // DHL Express: shipments (paperless trade when the customer's "ServicioEspecialTransporte"
    // holds "WY"), courier pick-ups cancelled, and the services offered for a note.
    QString GenerarExpedicionDHLExpress(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                        int NumeroAlbaran, double ImporteAlbaran);
    void ObtenerDatosEnvioDHLExpress(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran,
                                     SerDHLExpressRateBook::ShipmentRequest& Request, double ImporteAlbaran,
                                     const QString& CfgServicioWeb);
    QString EliminarExpedicionDHLExpress(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    QString ObtenerServiciosDHLExpress(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                       int NumeroAlbaran, double ImporteAlbaran);
    // The note's packing list (made first when it has none): one package per line, or one per
    // container when it has containers, in the order of their lines.
    std::vector<TMDServiciosWeb_BultoEmpaquetado> BultosListaEmpaquetado(int NumeroAlbaran);
    // The packages: the single one the label settings describe, else one per packing-list
    // package (or container), the list made first when the note has none.
    std::vector<TMDServiciosWeb_BultoDHLExpress> BultosDHLExpress(const QString& CfgEtiquetaServicioWeb,
                                                                  int NumeroAlbaran, double Peso);
    // "#.000" with "." and no leading zero: 0.5 is ".500".
    static QString ImporteDHLExpress(double Valor);
    // The shipping moment with the offset of the company's time zone at that moment
    // ("ZonaHoraria" of the carrier's settings, default Europe/Madrid): "2024-07-15T17:30:00GMT+02:00".
    static QString MarcaTiempoDHLExpress(const QDateTime& Fecha, const QDateTime& Hora, const QString& Zona);

    // SEUR: with "TipoRecogida=Puntual" a pick-up is booked first and cancelled with the shipment.
    QString GenerarExpedicionSEUR(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                  int NumeroAlbaran);
    QString EliminarExpedicionSEUR(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    QString ObtenerServiciosSEUR(const QString& CfgServicioWeb);
    // The pick-up request and the shipment request, each a document wrapped in CDATA.
    QString ObtenerDatosEnvioSEUR(const QString& CfgEtiquetaServicioWeb, const QString& Usuario, int NumeroAlbaran,
                                  const QString& ClaveAcceso);
    static QString ObtenerDatosEtiquetaSEUR(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran,
                                            const TMDServiciosWeb_DatosExpedicion& Datos);
    // A pick-up answer: "Error: CODIGO - DESCRIPCION" for a root "ERROR", else empty with the
    // pick-up number and one line per locator. Throws for a text that is no XML.
    static QString LeerRecogidaSEUR(const QString& Respuesta, QString& NumeroRecogida, QString& Lineas);
    // The catalogue's rows as "code-description" lines, each ended by CR LF.
    static QString LineasServiciosSEUR(const soap::TVariante& Filas);

    // SENDING: the shipment as an XML file in one text; a ZPL label, or a PDF downloaded from
    // the address the label call gives.
    QString GenerarExpedicionSENDING(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                     int NumeroAlbaran);
    QString EliminarExpedicionSENDING(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    // The shipment file wrapped in CDATA, or "Error: ...".
    QString ObtenerDatosEnvioSENDING(const QString& CfgEtiquetaServicioWeb, const QString& Usuario, int NumeroAlbaran);
    // The shipment number of a booking answer: "Error: " + the answer for a schema refusal, for
    // an answer without "OK", or one whose second blank-separated element is empty.
    static QString LeerAltaSENDING(const QString& Respuesta, QString& NumeroEnvio);

    // ASM: one document in and one out per call; labels numbered from 0.
    QString GenerarExpedicionASM(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                 int NumeroAlbaran);
    QString EliminarExpedicionASM(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    // The shipment document (its root in the service's namespace), or "Error: ...". Throws for
    // a "TipoServicio" that is no whole number.
    QString ObtenerDatosEnvioASM(const QString& CfgEtiquetaServicioWeb, const QString& Usuario, int NumeroAlbaran,
                                 const QString& EspacioServicio);
    // An answer document: "Error: " + its error lines when its result is not 0, else empty with
    // the shipment's fields. Throws for a document that is no XML or whose root has no child.
    static QString LeerRespuestaASM(const QByteArray& Documento, TMDServiciosWeb_RespuestaASM& Respuesta);

    // LANGARRI: 58 positional texts; PDF labels fetched by a second call.
    QString GenerarExpedicionLANGARRI(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                      int NumeroAlbaran, double ImporteAlbaran);
    QString EliminarExpedicionLANGARRI(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    void ObtenerDatosEnvioLANGARRI(const QString& CfgEtiquetaServicioWeb, const QString& Usuario,
                                   std::vector<QString>& Argumentos, double ImporteAlbaran, int NumeroAlbaran,
                                   const QString& ClaveAcceso);
    // A booking answer: "Error: " + its error lines, or the carrier's note number missing; else
    // empty with that number and the barcode. Throws for a document that is no XML.
    static QString LeerAltaLANGARRI(const QByteArray& Documento, QString& Albaran, QString& CodigoBarras);
    // The labels of a label answer: each Imagen64 child decoded, with its position among the
    // root's children.
    static std::vector<std::pair<int, QByteArray>> EtiquetasLANGARRI(const QByteArray& Documento);

    // MRW: the AuthInfo header on every call; a PDF or ZPL label.
    QString GenerarExpedicionMRW(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                 int NumeroAlbaran);
    QString EliminarExpedicionMRW(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    void ObtenerDatosEnvioMRW(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran, SerMRW::TransmEnvio& Request);
    std::vector<SerMRW::BultoRequest> ObtenerListaBultosMRW(int NumeroAlbaran);
    // None or one notification: an e-mail (its first address) for channel "1", a telephone for "2".
    static std::vector<SerMRW::NotificacionRequest> ObtenerNotificacionesMRW(const QString& CanalNotificacion,
                                                                             const QString& TipoNotificacion,
                                                                             const QString& Telefono,
                                                                             const QString& Email);

    // XPO: one booking call; the label downloaded from the address its answer begins with.
    // Cancellation is local only.
    QString GenerarExpedicionXPO(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                 int NumeroAlbaran);
    void ObtenerDatosEnvioXPO(const QString& CfgEtiquetaServicioWeb, const QString& Usuario, int NumeroAlbaran,
                              const QString& ClaveAcceso, SerXPO::RegistraExpedicionRequest& Request);
    // "0000.00": at least four integer digits, two decimals, "." as the mark.
    static QString PesoXPO(double Valor);

    // SEUR over REST: a password-grant token asked for each operation, JSON bodies; the labels
    // of an answer numbered from 0.
    QString GenerarExpedicionSEUR_REST(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                       int NumeroAlbaran);
    QString EliminarExpedicionSEUR_REST(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    void ObtenerDatosEnvioSEUR_REST(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran,
                                    nlohmann::ordered_json& Documento);

    // UPS: a client-credentials token for each operation; the label recovered after the
    // shipment is recorded; void by DELETE.
    QString GenerarExpedicionUPS(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                 int NumeroAlbaran);
    QString EliminarExpedicionUPS(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    void ObtenerDatosEnvio_UPS_REST(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran,
                                    nlohmann::ordered_json& Documento);
    void ObtenerDatosEtiqueta_UPS_REST(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran,
                                       nlohmann::ordered_json& Documento);
    static QString DescripcionServicioUPS(const QString& Codigo);
    static QString DescripcionEmbalajeUPS(const QString& Codigo);
    // Up to three lines of an address: 1-35, 36-70 and 28 from 71; empty pieces left out.
    static QStringList LineasDireccionUPS(const QString& Direccion);

    // DHL Parcel: a token for user and password before each request, one create that answers
    // the tracking and the label, cancellation by GET; 5 s before each request.
    QString GenerarExpedicionDHLParcel(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                       int NumeroAlbaran);
    QString EliminarExpedicionDHLParcel(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    void ObtenerDatosEnvioDHLParcel(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran,
                                    nlohmann::ordered_json& Documento);

    // LOGISTICA: requests signed by a SHA-1 checksum; several expeditions, each with its label,
    // and one document of all labels. Every expedition's id is kept, one a line, to cancel them all.
    QString GenerarExpedicionLOGISTICA(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                       int NumeroAlbaran);
    QString EliminarExpedicionLOGISTICA(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    void ObtenerDatosEnvioLOGISTICA(const QString& CfgEtiquetaServicioWeb, const QString& ProviderCode,
                                    int NumeroAlbaran, const QString& ClaveAcceso, nlohmann::ordered_json& Documento);

    // The readers of the REST carriers' answers: empty with what the answer gives, else the
    // "Error: " text; an answer without what is read is an error, never a silent success.
    // "Error: " + status + " - " + the first 200 characters of the body (or the member missing).
    static QString ErrorRespuestaREST(const TMDServiciosWeb_RespuestaServicioWeb& R, const QString& Falta = {});
    // A member's text: a string as it is, true/false, a number as JSON writes it; else empty.
    static QString TextoJSON(const nlohmann::ordered_json& Objeto, const char* Miembro);
    static QString LeerAltaSEUR_REST(const TMDServiciosWeb_RespuestaServicioWeb& R, QString& Codigo, QString& Ecbs);
    // The labels of a SEUR label answer ("pdf" or "label" of each element, decoded).
    static QString LeerEtiquetasSEUR_REST(const TMDServiciosWeb_RespuestaServicioWeb& R, bool Pdf,
                                          std::vector<QByteArray>& Etiquetas);
    // A SEUR answer other than the expected Esperado: the last "errors" detail, else the body.
    static QString ErrorSEUR_REST(const TMDServiciosWeb_RespuestaServicioWeb& R);
    static QString LeerAltaUPS(const TMDServiciosWeb_RespuestaServicioWeb& R, QString& Tracking);
    static QString LeerEtiquetaUPS(const TMDServiciosWeb_RespuestaServicioWeb& R, QByteArray& Imagen);
    // A UPS answer other than 200: "code: C message: M" of the last error, else the body.
    static QString ErrorUPS(const TMDServiciosWeb_RespuestaServicioWeb& R);
    static QString LeerAltaDHLParcel(const TMDServiciosWeb_RespuestaServicioWeb& R, QString& Tracking,
                                     QByteArray& Etiqueta);
    // A DHL Parcel answer other than 200: its "Message", else the status and the reason.
    static QString ErrorDHLParcel(const TMDServiciosWeb_RespuestaServicioWeb& R);
    static QString LeerRespuestaLOGISTICA(const TMDServiciosWeb_RespuestaServicioWeb& R,
                                          TMDServiciosWeb_RespuestaLOGISTICA& Respuesta);

    // DACHSER and ARGITRANS/RDA: the shipment as one record line built from the note's field
    // templates (Name=Kind|Source|Type|Width|Format), dropped as a file into the carrier's
    // folder. Throws with the reason: a missing folder, a bad template.
    QString GenerarExpedicionDACHSER(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                     int NumeroAlbaran);
    QString GenerarExpedicionARGITRANSRDA(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                          int NumeroAlbaran);
    QString ObtenerDatosEnvioDACHSER(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran);
    QString ObtenerDatosEnvioARGITRANSRDA(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran);
    // A field's text by its type: "ftString" cut, "ftInteger" zero-padded (or cut) to Width,
    // "ftFloat" through the number pattern, "ftDateTime" through the date pattern; another
    // type unchanged. Throws for a Width that is no number or a value of the wrong kind.
    static QString FormatearCampoDACHSER(const QString& Valor, const QString& Tipo, const QString& Formato,
                                         const QString& Ancho);
    // DACHSER's web service: the record file uploaded, the integration result and its label
    // asked for after a second, the shipment cancelled there (its labels kept; empty on
    // success, the dispatcher adds the warning that DACHSER's own program must remove it too).
    QString GenerarExpedicionDACHSER_SOAP(const QString& CfgEtiquetaServicioWeb, const QString& CfgServicioWeb,
                                          int NumeroAlbaran);
    QString EliminarExpedicionDACHSER_SOAP(const QString& IdEnvio, const QString& CfgServicioWeb, int NumeroAlbaran);
    // The templates of a label-settings memo, in their order: every line with "=".
    static std::vector<TMDServiciosWeb_PlantillaRegistro> PlantillasRegistro(const QString& CfgEtiquetaServicioWeb);
    // A field appended to a record line: an empty one adds nothing, not even the separator;
    // the separator inside it becomes ",".
    static void AnadirCampoRegistro(QString& Linea, QString Campo, QChar Separador);
    // The record file's name: "<note>_<yyyymmddhhnnsszzz>" + Extension.
    static QString NombreArchivoRegistro(int NumeroAlbaran, const QDateTime& Momento, const QString& Extension);

    // A number in general format (up to 15 significant digits) with the given decimal mark.
    static QString NumeroGeneral(double Valor, QChar Decimal);
    // A label downloaded from an http or https address (certificate and host verified, TLS 1.2
    // or newer, size bounded, time-outs); throws with the reason. Blocks: called inside an
    // exchange (Intercambiar).
    QByteArray DescargarEtiqueta(const QString& URL, int TiempoLectura);
    // The authorities trusted for label downloads (a PEM file; empty: the system's).
    QString AutoridadesDescargas;

    // The MES row service: one row of the MES table NombreTabla, the columns Name=Value lines
    // in their order (a name given twice sends its first value twice). ConfiguracionMES is the
    // production parameters' CfgMES, its names read in any case: "Url" (empty: the service's
    // path on "HostPorDefecto"), "Usuario", "Company", "LogActivado" ("SI": LogMESActivo while
    // the call runs and the request and answer in the traffic log, tag "MES", operation the
    // table), "SerCAPTOR.servicio" (the service namespace) and "PermitirHttp" (the plant's
    // network). Resultado is empty when the MES accepted the row, else its answer or the
    // failure's text. Nothing throws; the call runs on a worker thread.
    TResultadoMES GrabarDatosMES(const QString& ConfiguracionMES, const QString& NombreTabla, QString& Resultado,
                                 const QString& Columnas);
    // The same from columns already split; Cliente carries transport settings (time-outs, CA
    // file), none: the module's.
    TResultadoMES GrabarFilaMES(const QString& ConfiguracionMES, const QString& NombreTabla,
                                const TColumnasFilaMES& Columnas, std::shared_ptr<soap::TClienteSoap> Cliente = {});
    // The columns of a Name=Value text as the row service sends them.
    static TColumnasFilaMES ColumnasMES(const QString& Columnas);

    // Traffic logs: while LogActivo, each request and answer to its own file (see
    // RegistrarTraficoServicioWeb), every secret of the carrier's settings masked; a log that
    // cannot be written never fails the call.
    QString TransportistaLog, OperacionLog;
    bool LogActivo = false;
    bool LogMESActivo = false;
    void RegistrarEnvioServicioWeb(const QString& Texto);
    void RegistrarRespuestaServicioWeb(const QString& Texto);
    void ReiniciarLogServicioWeb();
    // Sets the log state for a call when the carrier's settings ask for it ("LogActivado=SI");
    // the values to mask are the settings' secrets.
    void PrepararLog(const QString& CfgServicioWeb, const QString& Transportista, const QString& Operacion);

    // A REST request on the HTTP client: "PUT", "POST", "GET" or "DEL" (DELETE); a GET sends
    // no body; the body is JSON with every character outside 32..127 escaped. Never throws.
    TMDServiciosWeb_RespuestaServicioWeb PeticionREST(const QString& URL, const QString& TokenBearer,
                                                      const QString& Metodo,
                                                      const nlohmann::ordered_json* Cuerpo,
                                                      const QString& Token);
    TMDServiciosWeb_RespuestaServicioWeb PeticionRESTGet(const QString& URL, const QString& TokenBearer);
    TMDServiciosWeb_RespuestaServicioWeb PeticionRESTPost(const QString& URL, const QString& TokenBearer,
                                                          const QString& Token, const nlohmann::ordered_json& Cuerpo);
    TMDServiciosWeb_RespuestaServicioWeb PeticionRESTDelete(const QString& URL, const QString& TokenBearer);
    // The answer's fields from a status and a body (also what the fuzz target feeds).
    static void LeerRespuestaREST(int Estado, const QByteArray& Cuerpo, TMDServiciosWeb_RespuestaServicioWeb& R);
    // A request body as sent: the members in their order, every character outside 32..127 as "\u".
    static QByteArray CuerpoREST(const nlohmann::ordered_json& Cuerpo);
    // A file in Base64, CR LF after every 76 characters.
    static QString ArchivoABase64(const QString& RutaArchivo);
    // SHA-1 of the text's Windows-1252 bytes, 40 lower-case hexadecimal digits.
    static QString HashSHA1Texto(const QString& Texto);
    // Time-outs of the REST requests (ms).
    int TiempoConexionREST = 30000;
    int TiempoRespuestaREST = 120000;

    // Runs a network exchange on a worker thread while the caller's events keep running;
    // what it throws is thrown here.
    static void EnHilo(const std::function<void()>& Intercambio);
    // A network exchange of a carrier operation: on a worker thread, the progress window open
    // with Texto while the caller waits.
    static void Intercambiar(const QString& Texto, const std::function<void()>& Intercambio);

private:
    TSqlConnection& Conexion();
    QString Valor(const QString& CfgServicioWeb, const QString& Clave);
    QString LeerTexto(const QString& Sql, const QVariantList& Valores);
    // The shipment recorded as booked (IdEnvio, request date and time, "Correcta").
    void MarcarRegistrada(int NumeroAlbaran, const QString& IdEnvio, const QString& IdEtiquetasEnvio = {});
    // The shipment columns cleared, and optionally its labels.
    // The label rows removed are the note's whose name is LIKE Patron (empty: ending "Etiqueta-" + IdEnvio).
    void LimpiarExpedicion(int NumeroAlbaran, const QString& IdEnvio, bool BorrarEtiquetas,
                           const QString& Patron = {});
    // A failure after the carrier accepted the shipment: the user can still cancel it there.
    static QString ErrorTrasRegistro(const QString& Error, const QString& IdEnvio);
    // An exception of a create: "Error: " + its message, after the booking when IdEnvio is known.
    static QString ErrorDeAlta(const std::exception& Excepcion, const QString& IdEnvio);
    // The refusal of a shipment without packages.
    static inline const QString kSinBultos = QStringLiteral("Error: No se ha especificado la cantidad de Bultos.");
    // The SOAP client of a carrier call: address host, plain HTTP allowed, traffic log.
    std::shared_ptr<soap::TClienteSoap> ClienteSoapTransportista(const QString& CfgServicioWeb,
                                                                 const QString& Transportista,
                                                                 const QString& Operacion);
    // The DHL Express client with its security header for one call.
    std::shared_ptr<soap::TClienteSoap> ClienteDHLExpress(const QString& CfgServicioWeb, const QString& Operacion);
    std::shared_ptr<soap::TClienteSoap> ClienteSEUR(const QString& CfgServicioWeb, const QString& Operacion);
    std::shared_ptr<soap::TClienteSoap> ClienteTOURLINE(const QString& CfgServicioWeb, const QString& Operacion);
    // A cancellation at the carrier: Llamada makes the call on a worker thread and answers the
    // carrier's refusal ("Error: ...") or empty; only then are the note's shipment and labels
    // cleared. Exceptions become "Error: " + their message.
    QString AnularEnTransportista(const QString& Transportista, int NumeroAlbaran, const QString& IdEnvio,
                                  const std::function<QString()>& Llamada);
    // The MRW client with its AuthInfo header for one call.
    std::shared_ptr<soap::TClienteSoap> ClienteMRW(const QString& CfgServicioWeb, const QString& Operacion);
    // A carrier client whose namespace slot takes the setting of the same name when given.
    std::shared_ptr<soap::TClienteSoap> ClienteConEspacio(const QString& CfgServicioWeb, const QString& Transportista,
                                                          const QString& Operacion, const QString& Espacio);
    // An HTTP exchange of a REST carrier: the answer, status -1 with the reason when it failed.
    // Without ComoJSON the body is only kept as text (an answer that is a bare JSON string).
    TMDServiciosWeb_RespuestaServicioWeb PeticionHTTP(const QByteArray& Metodo, const QString& URL,
                                                      const QByteArray& TipoContenido, const QByteArray& Cuerpo,
                                                      const QList<QPair<QByteArray, QByteArray>>& Cabeceras,
                                                      bool ComoJSON = true);
    // An OAuth token asked at "URLAutenticacion" with a form body (and Basic credentials when
    // given); empty, with Fallo the reason, when it is refused. The token is masked in the logs.
    QString TokenOAuth(const QString& CfgServicioWeb, const QByteArray& Formulario, const QByteArray& Basico,
                       QString& Fallo);
    // DHL Parcel's token, 5 s before it is asked for and 5 s more before the request it is for.
    QString TokenDHLParcel(const QString& CfgServicioWeb, QString& Fallo);
    // The line of the record files: every template's field followed by Separador.
    QString LineaRegistro(const QString& CfgEtiquetaServicioWeb, int NumeroAlbaran, QChar Separador);
    // The values of ALBARAN columns ("A" or "A,B") for the note, joined by "|".
    QString ColumnasAlbaran(const QString& Fuente, int NumeroAlbaran);
    // The record line written into Carpeta under a temporary name, then renamed: its path.
    QString EscribirRegistro(const QString& Carpeta, int NumeroAlbaran, const QString& Linea, const QString& Extension);
    // The record file dropped and the note marked sent (no id); nothing is left when a step fails.
    void EntregarRegistro(const QString& Carpeta, int NumeroAlbaran, const QString& Linea, const QString& Extension);
    // A DACHSER service client: its namespace slots from the carrier's settings.
    std::shared_ptr<soap::TClienteSoap> ClienteDACHSER(const QString& CfgServicioWeb, const QString& Operacion);
    void Registrar(bool Respuesta, const QString& Texto);
    // The frame of the entry operations: number 0 does nothing, one operation at a time, the
    // carrier's memo (and the label settings when asked), no marker answers empty, and no
    // exception leaves.
    QString Operar(int NumeroAlbaran, int CodigoTransporte, const QString* CfgEtiqueta,
                   const std::function<QString(const QString& Cfg, const QString& Etiqueta, const QString& Proveedor)>& Paso);
    bool m_ocupado = false;
    QStringList m_secretosLog;
};

// The program's one module (null until the registration makes it).
extern TMDServiciosWeb* MDServiciosWeb;
