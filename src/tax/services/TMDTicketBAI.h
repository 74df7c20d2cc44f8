#pragma once
// The TicketBAI data module: builds, signs, validates, stores and chains the invoice record of
// every invoice of a chained series, the cancellation record of a cancelled invoice, and the
// identifier and QR texts printed on the invoice.
//
// The chain: an invoice's FACTURA.FirmaFactura holds the first 100 characters of the signature
// value of its stored record, and the next invoice's record quotes it. A stored record is kept
// exactly as the signer wrote it (BLOBTAB, object "TBAI" / "TBAIAnulada"): re-serialising it
// would break its signature.

#include "platform/db/SqlSeriesRange.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/FirmaXAdES.h"
#include "tax/services/ConfiguracionTBAI.h"
#include "tax/services/RegistroTicketBAI.h"
#include "tax/services/ReintentosEnvio.h"
#include "tax/services/TMDCFactura.h"
#include "tax/ticketbai-records/KontsultaTicketBAI.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TXOQDatabase;
class TModuloDatos;
class TMDEnvioBatuz;
class TEnvioTrasFacturar;

// The actions of a send to the tax authority or to the invoicing hub.
inline const QString kAccionEnviar = QStringLiteral("Enviar");
inline const QString kAccionAnular = QStringLiteral("Anular");
// Sends again a registration the authority rejected (Bizkaia: a chapter 1.2 registration;
// Araba and Gipuzkoa: a Zuzendu remedy).
inline const QString kAccionModificarAlta = QStringLiteral("Modificar/Alta");
// Asks the authority what it holds of an invoice it answered as a duplicate; posts nothing.
inline const QString kAccionVerificar = QStringLiteral("Verificar");

class TMDTicketBAI : public QObject
{
    Q_OBJECT
public:
    explicit TMDTicketBAI(QObject* Owner = nullptr, TXOQDatabase* Database = nullptr,
                          TModuloDatos* Modulo = nullptr);
    ~TMDTicketBAI() override;

    // The company connection the module works on.
    TXOQDatabase* Database() const { return m_db; }
    // The fiscal-invoice module the records are built with (the sales module fills its hooks).
    TMDCFactura& CFactura() { return *m_cfactura; }

    // Settings the module reads from the data module; replaceable (tests, other front ends).
    std::function<QString(const QString& Nombre)> ParametroGeneral;
    std::function<QString()> HuellaCertificadoFirma;
    // The memo PARAFACT.CfgOrganismoTributario (read on every call when not set).
    std::function<QString()> CfgOrganismoTributario;

    TConfiguracionTBAI Configuracion() const;
    // "Error: " and what the user must configure when the settings a record is made with are
    // missing (the policy's only when records are signed, not in demonstration mode); empty
    // otherwise.
    QString ComprobarAjustesRegistro() const;

    // Whether invoices of a series with that function enter the chain (TFuncionSerie::Encadenada).
    static bool EsSerieFacturaEncadenada(const QString& FuncionSerie);

    // The unsigned records; empty when the invoice does not exist. Raise std::runtime_error
    // when the invoice cannot be read.
    QByteArray GetXMLTicketBAI(int NumeroFactura);
    QByteArray GetXMLAnulaTicketBAI(int NumeroFactura);

    // Signs, validates and stores the invoice's record and writes its chain link and the state
    // "Pendiente", all in one transaction on the company connection (the caller's when it has
    // one open). Empty on success or when nothing is to be done; "Error: ..." otherwise, with
    // nothing written (inside the caller's transaction, that transaction is marked failed).
    QString FirmarTicketBAI(int NumeroFactura);
    // The same for the cancellation record; the failure text is also shown as a warning.
    QString FirmarTicketBAIAnulada(int NumeroFactura);

    // Identifier and QR text of a signed invoice; both empty for 0 or an unsigned invoice.
    void SetTicketBAIValues(int NumeroFactura, QString& IdTicketBAI, QString& QRTicketBAI);

    // The text between `Desde` and `Hasta` in the stored record of the invoice.
    QString LeerElementoArchivoTBAI(const QString& IdObjeto, const QString& ClaveTabla,
                                    const QString& Desde, const QString& Hasta);
    // The stored record of an invoice as stored (empty when none); PrefijoBaseDatos
    // ("<database>.dbo.") reads another company's.
    QByteArray RegistroGuardado(int NumeroFactura, const QString& IdObjeto = QStringLiteral("TBAI"),
                                const QString& PrefijoBaseDatos = {});

    // Stores a record of the invoice in BLOBTAB (table "FACTURA", object IdObjeto, name
    // IdObjeto + "_" + number), replacing the invoice's earlier object of that kind (a caller
    // that read, under the invoice's lock, that there is none passes Reemplazar false).
    static bool GuardarObjetoFactura(TXOQDatabase* Database, int NumeroFactura, const QString& IdObjeto,
                                     const QByteArray& registro, const QString& descripcion, QString& error,
                                     bool Reemplazar = true);
    // The same with the record's own text as its description (a signed record is stored so).
    static bool GuardarRegistroFactura(TXOQDatabase* Database, int NumeroFactura, const QString& IdObjeto,
                                       const QByteArray& registro, QString& error, bool Reemplazar = true);

    // The chain value of a signed record: the first 100 characters of its XML-DSig
    // SignatureValue, found as an element whatever its prefix and attributes; empty when the
    // record holds no signature or cannot be read.
    static QString FirmaEncadenamiento(const QByteArray& RegistroFirmado);

    // ---- Sending to the tax authority ----
    // Sends the stored record of the invoice (Accion "Enviar": the registration; "Anular": the
    // cancellation) to Araba or Gipuzkoa, or the LROE submission to Bizkaia (there also
    // "Modificar" and "Modificar/Alta"). Answers the text for the response report: empty when
    // nothing was sent, the service's description (and "|" + its validation messages), or a
    // text beginning "Error" when the sending failed. The answer's state, log row and link are
    // written together or not at all; a failure leaves the invoice's state as it was.
    // A registration ("Enviar", "Modificar/Alta") waits, answered "Error: " and why, while an
    // earlier record of its chain is not registered (EsperaEnCadena). For Araba and Gipuzkoa a
    // rejected registration ("Modificar/Alta") is remedied through Zuzendu (EnviarZUZENDU).
    QString EnviarTicketBAI(int NumeroFactura, const QString& Accion);
    // Whether the action sends a registration, which the chain orders.
    static bool EsAccionRegistro(const QString& Accion);
    // Settles an invoice in "Duplicado - pendiente de verificar" by asking the authority (Araba,
    // Gipuzkoa) what it holds, without posting anything: the text for the report, or "Error: "
    // and why when the query gave no answer (the state then stays).
    QString VerificarDuplicado(int NumeroFactura);
    // The earlier invoices of the invoice's chain that the authority does not hold (pending,
    // rejected, unverified or unsigned), the earliest first, found by walking back the chain
    // links (in whichever company of the group holds each) down to the first one registered.
    // The authority checks each record against the last one of the chain it registered, so
    // a registration is never sent before these. `error` tells when the chain cannot be read.
    // The walk also ends before an invoice `Hasta` answers true for, and after `MaxPasos`
    // links when that is not negative.
    QList<int> AnterioresSinRegistrar(int NumeroFactura, QString& error,
                                      const std::function<bool(int)>& Hasta = {}, int MaxPasos = -1);
    // Empty when the invoice's registration may be sent now; else why it waits, for the report
    // (without "Error: "). Only the previous invoice is read: a registered one had all its
    // own earlier ones registered before it.
    QString EsperaEnCadena(int NumeroFactura);
    // Queues the sending for the outside queue processor; the invoice stays "Pendiente".
    void EnviarTicketBAI_Async(int NumeroFactura, const QString& Accion);
    // The sending of the registrations invoicing has just made final, after the invoicing
    // returns and off its thread.
    TEnvioTrasFacturar& EnvioTrasFacturar();
    // Whether the signing certificate of that thumbprint can sign; its expiry date.
    bool EsCertificadoValido(const QString& Huella, QDateTime& FechaExpiracion, QString& Mensaje);
    // The client certificate the services of Araba and Gipuzkoa are reached with, checked before
    // an invoice is numbered (expiry, its private key, issued by an authority of CACliente or of
    // the [TBAI] key "CACertificadoCliente" when either is set): empty when it can connect (or
    // in demo mode, or when none is configured), else "Error: " and which certificate and why.
    QString ComprobarCertificadoCliente();
    // PEM file of the authorities the client certificate must be issued by; none when empty.
    QString CACliente;
    // The answer without the namespace prefix of its declaration ("ns2:TicketBaiResponse" ->
    // "TicketBaiResponse"); unchanged when it declares none.
    static QString RetirarPrefijoRespuesta(const QString& Respuesta);

    // One record of an LROE answer.
    struct TRegistroLROE;
    // Records the answer of an LROE submission (the file EnviarXML returned) on the invoices
    // of `ListaFacturas` (the composition's processed list): each record's state, one log row
    // and the links, all in one transaction. Answers the report: the state of each accepted
    // record and a line "CR LF invoice|code|description" for each other one; "Error: ..." with
    // nothing written when the answer cannot be read or stored. In accounting mode
    // (EsFacturaContable) the list's values are "year|number" entries of the VAT book EMITIDA
    // (in the accounting company's database): their SituacionBATUZ, their link and the
    // invoice of that number are written, and the report has a "CR LF year/number|code|
    // description" line for each record not accepted in full.
    QString ProcesarRespuesta_CSG_240(const QString& PathXML, const QString& ListaFacturas,
                                      const QString& Accion, const QString& XMLEnvio,
                                      const QString& ListaDocumentos, bool EsFacturaContable);
    QString ProcesarRespuesta_CSG_240_Anulada(const QString& PathXML, const QString& ListaFacturas,
                                              const QString& Accion, const QString& XMLEnvio,
                                              const QString& ListaDocumentos, bool EsFacturaContable);
    QString ProcesarRespuesta_CSG_140(const QString& PathXML, const QString& ListaFacturas,
                                      const QString& Accion, const QString& XMLEnvio,
                                      const QString& ListaDocumentos, bool EsFacturaContable);
    QString ProcesarRespuesta_CSG_140_Anulada(const QString& PathXML, const QString& ListaFacturas,
                                              const QString& Accion, const QString& XMLEnvio,
                                              const QString& ListaDocumentos, bool EsFacturaContable);
    // Chapter 1.2: Accion "Alta" gives the states "Enviado-...", any other "Modificado-...".
    QString ProcesarRespuesta_SSG_240(const QString& PathXML, const QString& ListaFacturas,
                                      const QString& Accion, const QString& XMLEnvio,
                                      const QString& ListaDocumentos, bool EsFacturaContable);
    QString ProcesarRespuesta_SSG_140(const QString& PathXML, const QString& ListaFacturas,
                                      const QString& Accion, const QString& XMLEnvio,
                                      const QString& ListaDocumentos, bool EsFacturaContable);

    // ---- Zuzendu corrections ----
    // The correction of the invoice's registration (Accion "Modificar" or "Subsanar") and of its
    // cancellation, checked against the published Zuzendu schema: the record text, empty when
    // the invoice does not exist, or "Error: " + the validator's text (a copy of the record then
    // goes to the private temporary folder as "TBAI_ZUZENDU_<n>.xml").
    QString GetXMLZuzenduAlta(int NumeroFactura, const QString& Accion);
    QString GetXMLZuzenduAnula(int NumeroFactura);
    // Corrects what the authority holds of the invoice: a cancelled invoice (Situacion
    // "Anulada") through the cancellation correction; otherwise, unless still "Pendiente", the
    // registration's, "Subsanar" after a rejection and "Modificar" else. Answers empty when
    // nothing was done (also in demo mode), the answer's description (and "|" + its validation
    // messages), or "Error: ..." when the correction could not be built, sent or read; then
    // the state and the log are as they were. The answer's state, log row and link are
    // written together.
    QString EnviarZUZENDU(int NumeroFactura, const QString& Situacion, const QString& SituacionTBAI);

    // ---- Kontsulta query ----
    // One invoice as the authority holds it, a node of the answer (its document kept alive).
    using TItemKontsulta = kontsultaResponse::TXMLDetalleFacturasEmitidasResponseType;
    using ResultadoKontsulta = QList<TItemKontsulta>;
    // The invoices the authority holds for the company in the year: by issue dates (the
    // "dd/mm/yyyy" texts are sent with "-") when NumeroFactura is below 1, else that invoice.
    // Every page in order. MsgError is "Error: ..." when a request failed, an answer could not
    // be read or the pages did not end within MaxPaginasKontsulta; the items read until then
    // are still returned. Paging also ends at a page without items or without pagination
    // data. Demo mode answers nothing and sends nothing.
    ResultadoKontsulta ConsultarTicketBAI(int Ejercicio, int NumeroFactura, const QString& DesdeFecha,
                                          const QString& HastaFecha, QString& MsgError);
    int MaxPaginasKontsulta = 500;
    // One record the Bizkaia authority's LROE query answered: its invoice, date ("dd-mm-yyyy"),
    // the first 100 characters of its signature value and the state of its registration.
    struct TRegistroLROEConsultado {
        QString Serie, Numero, Fecha, Firma, Estado;
    };

    // Signed invoices still to be sent: signed (a chain link), not self-billed, and pending,
    // refused, partly accepted, never answered, or cancelled while still registered. Empty
    // without a query when the company has no TicketBAI.
    QList<int> FacturasTBAIPendientes();
    // Whether invoices wait for the tax authority, after telling the user and opening the batch
    // sending window. Called by name by the main window (at its first activation) and the
    // invoicing commands, which know the module only through the class registry. The telling
    // and the opening belong to the window layer, which installs them as AvisoPendientes;
    // without it the answer is only whether any invoice waits.
    Q_INVOKABLE bool CheckFacturasTBAIPendientes();
    static std::function<bool(TMDTicketBAI&)>& AvisoPendientes();

    // The thumbprint of the tax-authority client certificate (the data module's by default).
    std::function<QString()> HuellaCertificadoOrganismo;
    // The queue instance of the queued sending (PARAFACT.IdInstanciaQMAsync by default).
    std::function<QString()> IdInstanciaQMAsync;
    // PEM file of the authorities trusted for the services; the system's when empty.
    QString CAServidor;
    int TiempoEsperaConexionMs = 60000;
    int TiempoEsperaRespuestaMs = 60000;
    TReintentosEnvio Reintentos;
    // Runs one request to the authority's services, its repetitions included, and answers its
    // response or raises what it raised. Not set: on the calling thread. A sending with a
    // progress (the batch window's, EnvioTrasFacturar) sets it for its run, to run the request
    // off the caller's thread while it keeps serving its events; the database work stays on the
    // caller's thread, which owns the connection.
    std::function<THTTPResponse(const std::function<THTTPResponse()>& Peticion)> Transporte;
    // The LROE transport of the Bizkaia road.
    TMDEnvioBatuz& EnvioBatuz();

    // Test and measuring seam: called at the steps "construir", "firmar", "validar", "guardar"
    // and "confirmar" of a signing, and "enviar", "respuesta" and "registrado" of a sending.
    // No setting reaches it.
    std::function<void(const char* Paso)> PuntoControl;

private:
    // A record's row; its description as given, or none: the record's own text.
    static bool GuardarObjeto(TXOQDatabase* Database, int NumeroFactura, const QString& IdObjeto,
                              const QByteArray& registro, const QString* descripcion, QString& error,
                              bool Reemplazar);
    // What an invoice record is written from.
    struct TDatosRegistro {
        TFacturaFiscal Modelo;
        TDatosRegistroTBAI Datos;
        QString FirmaFactura; // the invoice's chain link
    };
    // Empty when the invoice does not exist; raise std::runtime_error when it cannot be read.
    std::optional<TDatosRegistro> DatosRegistro(int NumeroFactura);
    // The same from the invoice's row (LeerFactura) and its previous invoice, already read.
    std::optional<TDatosRegistro> DatosRegistro(int NumeroFactura, const TFilaDatos& Fila,
                                                const std::optional<TFacturaAnterior>& Anterior,
                                                const TConfiguracionTBAI& cfg);
    static QString ComprobarAjustesRegistro(const TConfiguracionTBAI& cfg);
    std::optional<TDatosAnulacionTBAI> DatosAnulacion(int NumeroFactura);
    // A copy of a record the authority did not take, for whoever looks into it; in the user's
    // private temporary folder.
    static void GuardarCopiaDiagnostico(const QString& Nombre, const QByteArray& Registro);
    // The correction checked against its schema: the text, or "Error: ..." with a copy kept.
    QString ValidarCorreccion(int NumeroFactura, const QByteArray& registro, const QString& raizEsquema);
    QString PeticionKontsulta(int Ejercicio, int NumeroFactura, const QString& Desde,
                              const QString& Hasta, int Pagina);
    // Runs the work of a chained series' invoice in one transaction (joining the caller's).
    // `SerieLeidaPorTrabajo`: the work itself does nothing for an invoice outside the chain,
    // so that inside the caller's transaction the series is not read apart.
    QString EnTransaccionDeFirma(int NumeroFactura, const std::function<QString(int)>& Trabajo,
                                 bool SerieLeidaPorTrabajo = false);
    // `EnLote`: inside the caller's transaction (a batch signing many invoices in it).
    QString Firmar(int NumeroFactura, bool EnLote);
    // The series of invoice n as the database's series function chooses it, over the series
    // read once per transaction of the signing connection (a batch's transaction reads them
    // once for all its invoices); none when they cannot be read.
    std::optional<qint64> SerieEnTransaccion(int n);
    mutable std::optional<std::pair<qint64, QList<TSeriesRow>>> m_seriesLeidas;
    QString FuncionSerie(int NumeroFactura) const;
    QString FirmarAnulada(int NumeroFactura);
    // What the record quotes of the previous invoice p, wherever the group keeps it; none for
    // 0 or when no company has it (or the search failed: error set).
    std::optional<TFacturaAnterior> Anterior(int p, QString& error);
    // The quoted data of p from its row (Fecha, FirmaFactura, NumeroFacturaAuxiliar,
    // EsFacturaTerceros, each name followed by `sufijo`) in the company of that table prefix.
    TFacturaAnterior FacturaAnterior(int p, const QString& prefijo, const TFilaDatos& fila,
                                     const QString& sufijo = {});
    // The table prefixes of the companies of the active company's group, in their order ("" for
    // the active company's own database); just "" without a group.
    QStringList PrefijosGrupo(QString& error) const;
    QStringList LeerPrefijosGrupo(TXOQDatabase& general, QString& error) const;
    // The group as read in a transaction of the signing connection, kept while it lasts.
    struct TGrupoLeido {
        qint64 Transaccion = 0;
        int Empresa = 0;
        QStringList Prefijos;
    };
    mutable std::optional<TGrupoLeido> m_grupo;
    // The settings memo as read in a transaction of the signing connection (its number first).
    mutable std::optional<std::pair<qint64, QString>> m_memoLeido;
    // The settings of that memo, read into their keys.
    TConfiguracionTBAI Configurada(const QString& memo) const;
    mutable std::optional<TConfiguracionTBAI> m_configuracion;
    // The table prefix of the first company of the group that holds invoice p ("" for this
    // company); none when no company has it or the search failed (error set).
    std::optional<QString> EmpresaConFactura(int p, QString& error) const;
    std::optional<QString> EmpresaConFactura(int p, const QStringList& prefijos, QString& error) const;
    // The previous invoice p of invoice n, wherever the group keeps it, with its row locked,
    // checked signed and quoted by no other invoice of the group: what the record quotes of
    // it; none when no company has it. `error` tells why the chain may not go on.
    std::optional<TFacturaAnterior> AnteriorLibre(int p, int n, const QStringList& prefijos, QString& error);
    // Why the chain may not go on from the previous invoice p.
    static QString PreviaEncadenada(int p, const QString& citadaPor);
    static QString PreviaSinFirmar(int p);
    // The record (its text, or `documento` when given, signed in place) signed, and checked
    // against the schema `esquema` as signed; empty with the reason in `error`.
    QByteArray Firmado(const QByteArray& registro, xmlDocPtr documento, const TConfiguracionTBAI& cfg,
                       const QString& esquema, QString& error, QString* valorFirma = nullptr);
    QString Parametro(const QString& nombre) const;
    void Paso(const char* paso) const;
    QString EsquemaVersion(const QString& prefijo, const TConfiguracionTBAI& cfg) const;
    QString EnviarAraba(int n, const QString& accion, const QString& url);
    QString EnviarLROE(int n, const QString& accion, const QString& url,
                       const TConfiguracionTBAI& cfg);
    THTTPClient ClienteServicio();
    THTTPResponse Transportar(const std::function<THTTPResponse()>& Peticion)
    {
        return Transporte ? Transporte(Peticion) : Peticion();
    }
    // What distinguishes the answers of the six LROE requests.
    struct TLibroLROE {
        enum TClase { Alta, Baja, Detallada };
        QString Tipo;    // the log's Tipo (and the VAT book's state prefix but for Baja)
        QString Prefijo; // of the invoice's state in invoice mode
        QString Libro;   // the log's book code
        TClase Clase;
    };
    QString ProcesarRespuestaLROE(const QList<TRegistroLROE>& registros, const QString& xmlRespuesta,
                                  const QString& ListaFacturas, const TLibroLROE& libro,
                                  const QString& XMLEnvio, const QString& ListaDocumentos,
                                  bool contable);
    QString Registrar(int n, const QString& accion, const QByteArray& registro,
                      const QString& respuesta, const QString& situacion);
    // What the authority holds of an invoice it answered as a duplicate (code "005"; for
    // Bizkaia "B4_2000003"), by a query of its series and number (Kontsulta; for Bizkaia the
    // LROE query of the invoice's model, chapter 1.1, at URLKontsulta): the state
    // ("Enviado-Correcto" or
    // "Anulado-Correcto" when it holds this very record, "Enviado-Incorrecto" /
    // "Anulado-Incorrecto" when another record under that number, else "Duplicado - pendiente
    // de verificar"), the reason for the user and the query sent.
    struct TConciliacion {
        QString Situacion;
        QString Motivo;
        QString Consulta;
    };
    TConciliacion ConciliarDuplicado(int n, const QString& accion);
    static TConciliacion SegunRegistroPropio(bool anulacion, const QString& estado, const QString& identificador);
    // Invoice n as its records name it at the authority: date, chain link, series and number
    // texts, TicketBAI identifier; none when it cannot be read.
    struct TRegistroPropio {
        QDate Fecha;
        QString Nif, Firma, Serie, Numero, Identificador;
        // Whether a record held (its signature value, or its identifier) is this one.
        bool Misma(const QString& valorFirma, const QString& identificador) const;
    };
    std::optional<TRegistroPropio> RegistroPropio(int n);
    // Another record held under the invoice's series and number.
    static TConciliacion OtroRegistro(bool anulacion, const TRegistroPropio& propio, const QString& identificadorOtro);
    // The reason of a duplicate left to verify: the query did not show the invoice, or could not
    // be made (`error`).
    static QString MotivoSinVerificar(const QString& error);
    TConciliacion SegunKontsulta(int n, const TRegistroPropio& propio, bool anulacion);
    TConciliacion SegunConsultaLROE(const TRegistroPropio& propio, bool anulacion, const TConfiguracionTBAI& cfg);
    // The records the LROE query answered under the invoice's series and number; MsgError
    // "Error: ..." when it could not be asked or read. `Peticion`: the request as sent.
    QList<TRegistroLROEConsultado> ConsultarLROE(bool m240, const TRegistroPropio& propio, const QString& url,
                                                 QString& Peticion, QString& MsgError);
    // The Batuz transport with this module's certificate, deadlines, repetitions and transport.
    TMDEnvioBatuz& BatuzPreparado();

    TXOQDatabase* m_db;
    TModuloDatos* m_modulo;
    std::unique_ptr<TMDCFactura> m_cfactura;
    std::unique_ptr<TMDEnvioBatuz> m_batuz;
    std::optional<TFirmaXAdES::TFirmante> m_firmante;
    QString m_huellaCertificado;
    // EsquemaVersion's answers, by folder and name.
    mutable QHash<QString, QString> m_esquemas;
    QDateTime m_caducidadFirmante;
    // The invoice this module signed last and what its record says of its number: the next
    // invoice of the chain quotes them.
    struct TUltimoFirmado {
        int Numero = 0;
        QString Firma; // its chain link
        QString Serie, NumeroRegistro;
    };
    std::optional<TUltimoFirmado> m_ultimoFirmado;
    // Last: its timers end before anything it sends with.
    std::unique_ptr<TEnvioTrasFacturar> m_envioTrasFacturar;
};
