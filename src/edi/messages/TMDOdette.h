#pragma once
// The EDI data module: the company's EDI parameters (PARAODET, read when the module is created
// and again when the parameters window closes), the state query of documents on Zove Net, and
// the companion that no installation fills. The message store, the import dispatch and the
// readers and writers are operations of this module as well; it works on the company database
// it is given and asks the user only through the data layer's hooks, so it runs without windows.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

#include "edi/messages/FilaSalidaEDI.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "edi/messages/SegmentosEDI.h"

class TMDAlmacen;
class TMDPedidos;
class TProgresoDatos;
struct TLecturaEDI;
struct TMensajeLeidoEDI;
struct TLineaLeidaEDI;
struct TDocumentoXMLEDI;
class TMDOdetteExt;
class TSqlConnection;
class TXOQDatabase;

// Zove Net's document-state call, as the platform's client answers it: true with the state
// text, or false with the platform's error text. Unset in this system until a client is
// installed (tests set a fake one).
using TEstadoDocumentoZNE = std::function<bool(const QString& Usuario, const QString& Clave, int IdDocumento,
                                               QString& Estado, QString& Error)>;
TEstadoDocumentoZNE& ClienteEstadoDocumentoZNE();

// What a preview of a message file collects.
struct TCabeceraMensajeEDI {
    QString NumerosMensaje, FechasMensaje, FormatoMensaje, SuProveedorMensaje, CodigoCliente, NombreCliente;
};

// The reader of one standard ("EDIFACT", "XML", "VDA", "NexMart", "X12"): its import (message
// numbers that received lines, one a line) and its preview. Installed by the reader's area;
// a standard without one is refused with "El lector de mensajes <standard> no está disponible."
struct TLectorMensajesEDI {
    std::function<QString(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                          const QString& CodigoCliente)>
        Importar;
    std::function<void(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                       TCabeceraMensajeEDI& Cabecera)>
        Mostrar;
};
QHash<QString, TLectorMensajesEDI>& LectoresMensajesEDI();

// A date value and the picture it is written through, as a run keeps its text: a date-time by
// its instant and time spec, any other value by its text.
struct TClaveFechaSalidaEDI {
    QString Plantilla, Texto;
    qint64 Instante = 0;
    int Zona = -1;
    bool operator==(const TClaveFechaSalidaEDI&) const = default;
};
inline size_t qHash(const TClaveFechaSalidaEDI& Clave, size_t Semilla = 0)
{
    return qHashMulti(Semilla, Clave.Plantilla, Clave.Texto, Clave.Instante, Clave.Zona);
}

// A look-up of a run: its statement and the texts of its values.
struct TClaveConsultaSalidaEDI {
    QString Sql;
    QStringList Valores;
    bool operator==(const TClaveConsultaSalidaEDI&) const = default;
};
inline size_t qHash(const TClaveConsultaSalidaEDI& Clave, size_t Semilla = 0)
{
    return qHashMulti(Semilla, Clave.Sql, Clave.Valores);
}

// The rows and counters one outgoing message is written from, and the look-ups of its run
// (each statement with its values read once; a failing one ends the run with its reason).
struct TDatosSalidaEDI {
    TFilaSalidaEDI Documento, Cliente, Albaran, Linea, Empresa;
    bool LineasAbiertas = false; // the line fields are known once the lines are being read
    int NumeroLineas = 0;
    int NumeroSegmentos = 0;
    QDateTime Ahora;
    QHash<TClaveConsultaSalidaEDI, TFilaSalidaEDI> Consultas;
    // What a run works out once and keeps (an article's net mass, which bulk reads were made);
    // dates through their pictures, and the customer's specifications of the articles by
    // customer and fields asked, then by article.
    QHash<QString, QVariant> Recordados;
    QHash<TClaveFechaSalidaEDI, QString> Fechas;
    struct TEspecificaciones {
        bool Juntas = false; // those of all the run's articles were read together
        QHash<QString, QVariant> PorArticulo; // as the look-up answers
    };
    QHash<QPair<int, QString>, TEspecificaciones> Especificaciones;
    // The run's articles, each once: the first of them a template asks about has the rows and
    // the customer's specifications of all of them read in a few statements.
    QStringList Articulos;
    // The article a line's fields asked about last, with its row (a line asks several times).
    QString ArticuloVisto;
    TFilaSalidaEDI FilaArticuloVista;
    bool HayArticuloVisto = false;
};

// A field of the order-response and invoice vocabularies, resolved from its name: its value by
// the placeholder's format for the run's data. Raises std::runtime_error when the value cannot
// be given.
using TCampoSalidaEDI = std::function<QString(const QString& Plantilla, TDatosSalidaEDI& Datos)>;

// One article of a despatch advice as its writer gathers it, and one container type; the
// caller keeps both keyed tables (by article, by container type, in key order) for as long
// as it wants: the writer adds to them and never empties them.
struct TArticuloDespachoEDI {
    QString CodigoArticulo, CodigoEnvase, TipoEnvase, UnidadMedida, CodigoAlternativo, SuPedido, NumeroMensaje,
        DescripcionEnvase, Version, CodigoEAN, DescripcionArticulo;
    qint64 Cantidad = 0;
    qint64 NumeroEnvases = 0;
    double CantidadTotal = 0;
    double CantidadPorEnvase = 0;
    double PesoNetoArticulo = 0;
    int NumeroAlbaran = 0;
    int LineaAlbaran = 0;
    int RegistroPedido = 0;
    int LineaRegistroPedido = 0;
    QDateTime FechaMensajePedido, FechaRegistroPedido;
};
struct TContenedorDespachoEDI {
    QString CodigoContenedor, TipoContenedor, DescripcionContenedor;
    int NumeroContenedores = 0;
};
struct TTemporalesDespachoEDI {
    QMap<QString, TArticuloDespachoEDI> Temporal;
    QMap<QString, TContenedorDespachoEDI> TemporalContenedores;
};
struct TDespachoEDI;

// One document of an export run: its number, the file written for it and the writer's answer
// ("" when written), or why it was left out.
struct TDocumentoExportadoEDI {
    int Numero = 0;
    QString Fichero;
    QString Resultado;
    bool YaGenerado = false;
};

// What an order-response export asks: the customer, the order numbers and dates (both
// included), the template and the file. Without a typed name each order's file is the proposed
// one with its own number; a typed name serves one order as it is and several with "_" and each
// number before its extension.
struct TSeleccionRespuestasEDI {
    int CodigoCliente = 0;
    int DesdeRegistro = 0;
    int HastaRegistro = 999999999;
    QDate DesdeFecha, HastaFecha;
    QString CodigoCfgEDI;
    QString NombreFichero; // "" for the proposed names
};

// What a despatch-advice export asks besides the customer, the numbers and dates of its delivery
// notes: the customer's standard (it names the files and finds those already written), the kind
// the writer is given ("AVIEXP", "DESADV" or "VDA"), the arrival data and the options.
struct TSeleccionDespachosEDI {
    int CodigoCliente = 0;
    int DesdeAlbaran = 0;
    int HastaAlbaran = 999999999;
    QDate DesdeFecha, HastaFecha;
    QString NormaMensaje, TipoMensaje;
    QString CodigoCfgEDI;
    QString Matricula, HoraLlegada, FechaLlegada;
    bool ConListaEmpaque = true;
    bool IncluirCRLF = false;
    QString NombreFichero; // "" for the proposed names
};

// What an invoice-message export asks: as the order responses, over the customer's invoices.
struct TSeleccionFacturasEDI {
    int CodigoCliente = 0;
    int DesdeFactura = 0;
    int HastaFactura = 999999999;
    QDate DesdeFecha, HastaFecha;
    QString CodigoCfgEDI;
    QString NombreFichero; // "" for the proposed names
};

// What a NexMart invoice export asks: the customers, invoice numbers and dates (all bounds
// included), the template, and whether invoices already generated are written again.
struct TSeleccionFacturasNexMart {
    qint64 DesdeCliente = 0;
    qint64 HastaCliente = 999999999;
    qint64 DesdeFactura = 0;
    qint64 HastaFactura = 999999999;
    QDate DesdeFecha, HastaFecha;
    QString CodigoCfgEDI;
    bool Regenerar = false;
};
struct TFacturaNexMart;

// The program creates one at each company start (registered as "TMDOdette"); callers reach it
// with MDOdette().
class TMDOdette : public QObject
{
    Q_OBJECT
public:
    explicit TMDOdette(TXOQDatabase* Database, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;

    // Reads the parameters and creates the companion.
    void ModuloDatosCreate();

    // ---- Parameters (PARAODET) ----
    // Reads the row again (the parameters window calls it when it closes).
    void RefrescarParametros();
    // A column of the row as it was read; "" for a column without a value or without a row.
    // The Zove Net access key is not kept here: it is read in clear only when it is used.
    QString Parametro(const QString& Columna) const;

    // ---- Companion ----
    // Whether an operation is handed to the companion: never, the list being empty.
    bool MetodoExtImplementado(const QString& NombreMetodo) const;
    TMDOdetteExt* Ext() const { return m_ext; }

    // ---- Message store (DELINS, LDELINS) ----
    // Each operation joins the caller's transaction (a reader makes each message one): a
    // failure warns with its message and marks the transaction failed, so a message is stored
    // whole or not at all.
    //
    // The number a message is to be stored under. A stored message of that number is named
    // and the user asked: "SI" tries the number followed by "/01", "/02" ... asking again for
    // each one taken; any other answer (also the default while silent) deletes the stored
    // message, lines first, and keeps the number. A stored message whose lines have made
    // orders is never deleted that way: the message takes the next free "/NN" instead.
    QString ComprobarNumeroMensajeOcupado(const QString& NumeroMensaje);
    // The same with another question (none: a stored message is replaced unless it has orders).
    QString NumeroMensajeLibre(const QString& NumeroMensaje, const std::function<QString(const QString&)>& Pregunta);
    // The message's row: the customer code as text, the date as text ("dd/mm/yyyy"), the
    // order kind ("Pedido Abierto" or "Pedido Cerrado"). False after "Error grabando cabecera
    // de mensaje <n>" when it cannot be written (a customer code or date that is none).
    bool GrabarCabeceraDELINS(const QString& NumeroMensaje, const QString& CodigoCliente,
                              const QString& FechaMensaje, const QString& TipoMensaje);
    // One line of a message, its header first when the message has none (kind by the message
    // format, and the cumulative quantity received as further data); the article by the EAN
    // code, else by the customer's article code, else a warning and none; the delivery address
    // whose code or operational point is the unloading point. False after "Error grabando la
    // linea <l> del mensaje <n>" when it cannot be written.
    bool GrabarLineaDELINS(const QString& NombreFicheroMensaje, const QString& NumeroMensaje,
                           const QString& CodigoCliente, const QString& FechaMensaje,
                           const QString& FormatoMensaje, const QString& PuntoDescarga, const QString& SuPedido,
                           const QString& CodigoAlternativo, const QString& CodigoEAN,
                           const QString& TipoEntrega, const QString& SituacionPrograma,
                           const QString& CantidadTotalSuministrada, int UltimoAlbaran, double Cantidad,
                           double CantidadUltimoAlbaran, double Precio, const QDateTime& FechaEntrega,
                           const QDateTime& FechaUltimoAlbaran);
    // Adds the line Name=Value to the message's further data (nothing for "" or "0"; a name
    // may repeat). False when it cannot be written.
    bool AgregaOtrosDatosDELINS(const QString& NumeroMensaje, const QString& NombreCampo, const QString& Valor);
    // The kind of order a message of that format makes.
    static QString TipoPedidoDeFormato(const QString& FormatoMensaje);
    // The stored texts of a reader's delivery kind and schedule status codes ("" for others).
    static QString TextoTipoEntrega(const QString& Codigo);
    static QString TextoSituacionPrograma(const QString& Codigo);

    // ---- Message files ----
    // Moves a processed file that lies below the received-messages folder into the processed
    // folder: copied, the copy checked, then the original removed. A file elsewhere is left
    // alone; one that cannot be copied stays where it was, after a warning. True when moved.
    bool AsignarEstadoMensajeDELINSDELFOR(const QString& NombreFicheroTexto);
    // Whether a file of that message kind ("ORDRSP", "AVIEXP", "DESADV", "VDA 4913", "INVOIC")
    // for the document already lies anywhere below its folder (its name holding
    // "<kind>_<number>_"); warns when it does. The folder is walked once until
    // OlvidarFicherosGenerados (an export run calls it when it starts).
    bool FicheroEDIPreviamenteGenerado(const QString& NormaMensaje, int NumeroDocumento);
    void OlvidarFicherosGenerados()
    {
        m_ficherosGenerados.clear();
        m_documentosGenerados.clear();
    }
    // The header data of an EDIFACT DELINS or DELFOR file, for display (nothing is written).
    void DatosCabeceraDELINSDELFOR(const QString& NombreFicheroTexto, TCabeceraMensajeEDI& Cabecera,
                                   QString& ClienteMensaje, QString& NumeroBuzonOrigen);

    // ---- Import dispatch and customer EDI settings ----
    // The standard of a received file from its first characters: "EDIFACT" (UNA, UNB, UNH),
    // "VDA" (511), "XML" (an XML declaration), "NexMart" (HDR), "X12" (ISA), else "DESCONOCIDO"
    // (also lower-case signatures, an empty or unreadable file).
    QString GetNormaEDIConfigClientePedidos(const QString& NombreFicheroMensaje) const;
    // The message type of the file's first EDIFACT message header ("ORDERS"), the transaction
    // set of its first X12 header ("850"); "" when none.
    QString GetFormatoMensajePedidosEDIFACT(const QString& FullPathFicheroMensaje) const;
    QString GetFormatoMensajePedidosX12(const QString& FullPathFicheroMensaje) const;
    // The EDI configuration code of a kind of message ("Pedidos", "RespuestaPedidos",
    // "Expediciones", "Facturas") for the customer: by its code, else by its tax number, else by
    // the tax number the file's name carries (ORDERS_0001_B12345678.EDI); NexMart files by the
    // "[NEXMART]" section of the parameters. "" when a step finds nothing.
    QString GetCodigoConfiguracionEDI(const QString& FullPathFicheroMensaje, const QString& TipoMensaje,
                                      const QString& NormaMensaje, const QString& CodigoCliente,
                                      const QString& CIFCliente) const;
    // For the export windows: the message type of the customer's despatch-advice configuration,
    // the format of its invoice and order-response configurations; "" when none.
    QString GetNormaEDIConfigClienteExpediciones(int CodigoCliente) const;
    QString GetNormaEDIConfigClienteFacturas(int CodigoCliente) const;
    QString GetNormaEDIConfigClienteRespuestaPedidos(int CodigoCliente) const;
    // The customer of a message from the code it gives this company as its supplier and the
    // unloading point: supplier and delivery address, delivery address alone, supplier alone,
    // then the customer whose EDI settings give the point as NumeroBuzonPVA (exactly). "" when
    // none or both are empty.
    QString GetCodigoClienteEDI(const QString& SuProveedor, const QString& PuntoDescarga) const;
    // The reader chosen by the configuration's message type and format reads the file (the
    // message numbers, one a line) or previews it; an unknown pair warns "Configuración de
    // mensaje con formato desconocido" and reads nothing.
    QString ImportarMensaje(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                            const QString& CodigoCliente);
    void MostrarMensaje(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                        TCabeceraMensajeEDI& Cabecera);
    // The common end of the previews: the customer of the supplier code and unloading point
    // and its name, or the warning that it cannot be found.
    void LocalizarClienteMensaje(const QString& PuntoDescarga, TCabeceraMensajeEDI& Cabecera) const;

    // ---- Template-driven readers ----
    // Each reads the file against the reading template of the configuration (its
    // Instrucciones) and stores every message as one transaction (joining the caller's): a
    // message that cannot be read or stored leaves nothing and is reported by its number. The
    // result: the numbers the messages were stored under (one a line), up to the last one
    // that received lines; "" when none did (after the warning that nothing was generated).
    QString ImportarMensajeEDIFACT(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                   const QString& CodigoCliente);
    void MostrarMensajeEDIFACT(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                               TCabeceraMensajeEDI& Cabecera);
    QString ImportarMensajeX12(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                               const QString& CodigoCliente);
    void MostrarMensajeX12(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                           TCabeceraMensajeEDI& Cabecera);
    QString ImportarMensajeXML(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                               const QString& CodigoCliente);
    void MostrarMensajeXML(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                           TCabeceraMensajeEDI& Cabecera);
    QString ImportarMensajeVDA(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                               const QString& CodigoCliente);
    void MostrarMensajeVDA(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                           TCabeceraMensajeEDI& Cabecera);
    // The fixed Odette DELINS or EDIFACT DELFOR layout (FormatoMensaje "DELINS" or "DELFOR",
    // as DatosCabeceraDELINSDELFOR tells it), the messages stored for CodigoCliente; an Odette
    // message replaces a stored one of its number without asking (never one with orders), a
    // DELFOR one asks whether to import it as a new one. The file then goes to the processed
    // folder unless a message was left out. Estado, when given, is told each message's step
    // ("Borrando Mensaje n Anterior...", "Grabando Mensaje n") for the window's status bar.
    QString ImportarSegmentosDELINSDELFOR(const QString& NombreFicheroTexto, const QString& FormatoMensaje,
                                          const QString& CodigoCliente, TProgresoDatos& Progreso,
                                          const std::function<void(const QString&)>& Estado = {});
    // Whether the last import left a message out (the import window then keeps the file).
    bool UltimaImportacionIncompleta() const { return m_importacionIncompleta; }
    // Stores what a reader read: the numbers, as the readers' result.
    QString GrabarLecturaEDI(const TLecturaEDI& Lectura, const QString& NombreFicheroMensaje,
                             const QString& CodigoCliente, TProgresoDatos& Progreso, const QString& AvisoSinLineas,
                             const std::function<void(const QString&)>& Estado = {});

    // The name of the customer whose code is typed; "" for a code that is no whole number or
    // no customer (what is typed never becomes part of a statement).
    QString NombreClienteDeCodigo(const QString& CodigoTecleado) const;
    // Whether an order-import window offers a configuration for a file of that standard when
    // the customer's own is not found: EDIFACT order and schedule kinds, VDA 4905, XML
    // schedules, X12 850; any kind for another standard; always of that standard's format.
    static bool ConfiguracionPedidosAceptada(const QString& NormaMensaje, const QString& FormatoMensaje,
                                             const QString& TipoMensaje);

    // ---- Customer orders from a stored message ----
    // Turns the message's lines into customer orders by its kind: "Pedido Cerrado" adds every
    // line to the order of the same customer, delivery address and order reference (or a new
    // one); "Pedido Abierto" (also an empty kind) replaces, per article and address, the
    // pending part of earlier orders and reduces the new lines by what was delivered after the
    // last delivery note the customer reports as received. Each message line is linked to its
    // order line. The whole run is one transaction (joining the caller's): any failure leaves
    // orders, lines, marks and links as they were and answers false, the reason in
    // MotivoGeneracion(). With numbering by series the series is asked once, before it starts.
    bool GenerarPedidosDeCliente(const QString& NumeroMensaje);
    QString MotivoGeneracion() const { return m_motivoGeneracion; }
    // The order module the generation numbers and settles orders with (the company's unless set).
    void AsignarModuloPedidos(TMDPedidos* Pedidos) { m_pedidos = Pedidos; }
    // The steps, on the current message row (a map of its columns); each raises
    // std::runtime_error with the reason when a statement fails, so that the run rolls back.
    void TratarLineaPedidoAbierto(const QVariantMap& Fila);
    void TratarLineaPedidoCerrado(const QVariantMap& Fila);
    void BuscarRegistroYLinea(const QString& TipoPedido, const QString& CodigoArticulo, int CodigoCliente,
                              const QString& SuPedido, const QString& CodigoDireccionEnvio, int& NumeroRegistro,
                              int& LineaRegistro);
    int AltaCabeceraRegistro(const QVariantMap& Fila);
    void AltaLineaRegistro(const QVariantMap& Fila, int NumeroRegistro, int LineaRegistro);
    void EliminaPedidosPendientesAnteriores(const QString& CodigoArticulo, int CodigoCliente,
                                            const QString& CodigoDireccionEnvio);
    void ReajustaPedido(const QString& CodigoArticulo, int CodigoCliente, const QString& CodigoDireccionEnvio);
    int GetUltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente,
                                      const QString& CodigoDireccionEnvio);
    void MarcarUltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente,
                                          const QString& CodigoDireccionEnvio, int NumeroAlbaran);

    // ---- Outgoing messages from the CFGEDI templates ----
    // Each writes one document's message with the template CodigoCfgEDI to PathArchivo and
    // logs it in LOGEDI (IncluirCRLF false: the message as one line), all or nothing: "" on
    // success, else "Error: " and the reason (no such document or template, a look-up that
    // failed, a format that does not fit its value, or the file or row not saved), with no file
    // and no row. TipoMensaje is the caller's ("ORDRSP") and changes nothing.
    QString GenerarRespuestaPedidoEDI(int NumeroRegistro, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                      const QString& TipoMensaje, bool IncluirCRLF);
    QString GenerarFacturaEDI(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                              const QString& TipoMensaje, bool IncluirCRLF);
    // The field vocabularies of the two writers: the value of a placeholder; a name they do not
    // know is answered as itself. Raise std::runtime_error when the value cannot be given.
    QString ValorCampoRespuestaPedidoEDI(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos);
    QString ValorCampoFacturaEDI(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos);
    // The despatch advice of a delivery note ("AVIEXP", "DESADV", "VDA" or "X12 ..." by
    // TipoMensaje): its articles and containers gathered into Temporales from the packing list
    // (ConListaEmpaque) or the delivery-note lines, then the template run over them, flat or
    // (the template's "[SISTEMA]" saying "Jerarquico") by container. As the writers above.
    QString GenerarAlbaranEDI(int NumeroAlbaran, const QString& PathArchivo, const QString& CodigoCfgEDI,
                              const QString& TipoMensaje, const QString& Matricula, const QString& HoraLlegada,
                              const QString& FechaLlegada, bool ConListaEmpaque, bool IncluirCRLF,
                              TTemporalesDespachoEDI& Temporales);
    QString ValorCampoAlbaranEDI(const QString& NombreCampo, const QString& Plantilla, TDespachoEDI& Despacho);
    // The last "[SISTEMA]" line of the last despatch advice written.
    QString Metodo;
    // ---- Export runs ----
    // The name proposed for a message: the folder (either separator, with or without a final
    // one), "<Norma>_<Numero>_", the CIF and "_" when given, the date and time as
    // yyyymmddhhnn and ".EDI".
    static QString NombreFicheroEDIPropuesto(const QString& Carpeta, const QString& Norma, const QString& Numero,
                                            const QString& CIF, const QDateTime& Ahora);
    // The file of one document of a run over several: a typed name takes "_" and the number
    // before its extension.
    static QString FicheroDeDocumentoEDI(const QString& Nombre, int Numero, bool Varios);
    // The despatch advice's: the folder, "<Norma>_<Numero>_", the date as yyyymmdd, the hours
    // and minutes of the typed arrival time as typed ("9:07:00" gives "907") and ".EDI".
    static QString NombreFicheroDespachoEDI(const QString& Carpeta, const QString& Norma, const QString& Numero,
                                            const QDate& Hoy, const QString& HoraLlegada);
    // Writes the order response of each selected order (the customer's, by date), one file each,
    // the orders whose response lies in the ORDRSP folder left out (the folder walked once).
    QList<TDocumentoExportadoEDI> ExportarRespuestasPedidoEDI(const TSeleccionRespuestasEDI& Seleccion);
    // The despatch advice of each selected delivery note (the customer's, by date then number),
    // one file each, with the writer's tables emptied before each note. With the packing list,
    // a note whose first packing row carries no label is left out with the label message; one
    // whose message lies in the despatch folder is left out too.
    QList<TDocumentoExportadoEDI> ExportarDespachosEDI(const TSeleccionDespachosEDI& Seleccion,
                                                       TTemporalesDespachoEDI& Temporales);
    // The invoice message of each selected invoice (by date then number), one file each and no
    // LOGEDI row, written by GenerarMensajeFacturaEDI; those in the INVOIC folder left out.
    QList<TDocumentoExportadoEDI> ExportarFacturasEDI(const TSeleccionFacturasEDI& Seleccion);
    // The invoice message as the invoice export writes it: the sections "[SISTEMA]" (not
    // written nor counted), "[CABECERA]", "[LINEA]" and "[PIE]", UNA/UNT/UNZ not counted, no
    // LOGEDI row, and its own vocabulary CampoFactura (the line discount, net price and
    // VAT, a supplier code that does not fit its pattern as stored, and no due date an error:
    // "Error: la factura <n> no tiene vencimientos").
    QString GenerarMensajeFacturaEDI(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                     bool IncluirCRLF);
    // ---- NexMart invoice files ----
    // The NexMart file of each selected invoice (by date then number) of a customer whose
    // invoice template is NexMart and, unless Regenerar, whose file lies in none of the
    // outgoing folder (its "Sent" subfolder included) and the sent folder: one file each in
    // UbicacionINVOIC, named "INVOIC_<n>_<yyyymmddhhnn>.EDI". The invoices left out are not in
    // the result (Seleccionadas, when given, counts every invoice selected). A selection that
    // cannot be read gives one result with its error.
    QList<TDocumentoExportadoEDI> ExportarFacturasNexMart(const TSeleccionFacturasNexMart& Seleccion,
                                                          int* Seleccionadas = nullptr);
    // The NexMart file of one invoice, written whole or not at all: "" or "Error: " + why (an
    // invoice whose first delivery note is missing has no parties and is not written).
    QString GenerarFacturaNexMart(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI);
    // Whether the customer's invoice template is in the NexMart format (never for code 0).
    bool EsClienteNexMart(int CodigoCliente) const;
    // The invoice numbers whose NexMart file lies in the outgoing or the sent folder.
    QSet<QString> FacturasNexMartGeneradas() const;
    // Told the number of each document an export run comes to (a window shows its progress).
    std::function<void(int Numero)> AvisoDocumentoEDI;
    // Told what a writer does with its file: "Generando Fichero <name>" before it is saved and
    // "Fichero <name> Generado" once it is (a window shows them as its status).
    std::function<void(const QString& Texto)> AvisoFicheroEDI;

    // The template text of a CFGEDI row; raises std::runtime_error
    // ("No existe la configuración EDI <code>") when there is none.
    QString InstruccionesCfgEDI(const QString& CodigoCfgEDI) const;
    // The clock of the messages' dates and of the LOGEDI rows (tests pin it).
    std::function<QDateTime()> RelojEDI = [] { return QDateTime::currentDateTime(); };
    // The TicketBAI identifier of an invoice (the tax module's, when the program has one).
    std::function<QString(int NumeroFactura)> IdTicketBAI;

    // ---- Zove Net ----
    // The state of a document on Zove Net, or "Error: " followed by the platform's text.
    QString GetEstadoDocumentoZoveNet(int IdDocumentoZoveNet) const;
    // Sends a message file through the sales engine's Zove Net hooks: the manifest (protocol
    // "EDI_EDIVERSA", the file, the customer's "BuzonZNE" or else its CIF), then the file. ""
    // when the platform took it, else why (kZoveNetNoDisponible while no client is installed).
    QString EnviarFicheroEDIZoveNet(const QString& Archivo, int CodigoCliente, const QString& CIFCliente) const;

private:
    TLectorMensajesEDI LectorPropio(const QString& Norma);
    QString LectorDeConfiguracion(const QString& CodigoConfiguracionEDI) const;
    QString ValorSql(const QString& Sql, const QVariantList& Valores) const;
    int ClienteDeProveedor(const QString& SuProveedor, TCabeceraMensajeEDI& Cabecera) const;
    QString NormaEDIConfigCliente(int CodigoCliente, const QString& Clave, const QString& Columna) const;
    bool ExisteMensaje(const QString& NumeroMensaje) const;
    bool MensajeConPedidos(const QString& NumeroMensaje) const;
    bool BorrarMensaje(const QString& NumeroMensaje);
    QString ArticuloDeLinea(int CodigoCliente, const QString& CodigoEAN, const QString& CodigoAlternativo);
    TMDAlmacen& Almacen();
    QString PlantillaLectura(const QString& CodigoConfiguracionEDI) const;
    bool LeerSegmentos(const QString& NombreFicheroMensaje, bool X12, QList<TSegmentoEDI>& Segmentos, QChar& Componentes) const;
    bool GrabarMensajeLeido(const TMensajeLeidoEDI& Mensaje, const QString& NumeroMensaje,
                            const QString& NombreFicheroMensaje, const QString& CodigoCliente,
                            TProgresoDatos& Progreso);
    void ActualizarUltimoAlbaran(const QString& CodigoCliente, const TLineaLeidaEDI& Datos);
    bool LeerXML(const QString& NombreFicheroMensaje, TDocumentoXMLEDI& Documento) const;
    bool LeerRegistrosVDA(const QString& NombreFicheroMensaje, QStringList& Registros) const;
    QString NumeroLeido(const TLecturaEDI& Lectura, const QString& Numero);
    void MostrarLectura(const TLecturaEDI& Lectura, TCabeceraMensajeEDI& Cabecera) const;
    QString CodigoAlternativoDeArticulo(const QString& CodigoCliente, const QString& CodigoArticulo) const;

    // A customer's documents of one table by number and date (both included), named by the
    // proposal with the customer's CIF.
    struct TRangoExportacionEDI {
        QString Tabla, ColumnaNumero, Norma, ColumnaCarpeta;
        int CodigoCliente, Desde, Hasta;
        QDate DesdeFecha, HastaFecha;
    };
    QList<TDocumentoExportadoEDI> ExportarDocumentosClienteEDI(
        const TRangoExportacionEDI& Rango, const QString& NombreFichero,
        const std::function<QString(const TDocumentoExportadoEDI&)>& Generar);
    // A vocabulary's field of a name, for the header (lines not open) or the lines; the common
    // one gives none for a name it does not know, the others the name itself.
    using TCampoVocabularioSalida = TCampoSalidaEDI (TMDOdette::*)(const QString& NombreCampo, bool LineasAbiertas);
    TCampoSalidaEDI CampoComunSalida(const QString& NombreCampo, bool LineasAbiertas);
    TCampoSalidaEDI CampoRespuestaPedidoEDI(const QString& NombreCampo, bool LineasAbiertas);
    TCampoSalidaEDI CampoFacturaEDI(const QString& NombreCampo, bool LineasAbiertas);
    TCampoSalidaEDI CampoFactura(const QString& NombreCampo, bool LineasAbiertas);
    TResolucionCamposEDI ResolucionSalida(TCampoVocabularioSalida Vocabulario, TDatosSalidaEDI& Datos,
                                          TPlantillaSalidaEDI*& Plantilla);
    QVariant VencimientoFacturaSalida(TDatosSalidaEDI& Datos);
    QString EscribirFacturaSalida(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                  bool IncluirCRLF, const TOpcionesPlantillaEDI& Opciones,
                                  TCampoVocabularioSalida Vocabulario);
    // A run over the documents a selection statement gives (their numbers): the file of each
    // (typed or proposed), the reason to leave one out (Omitir, "" to go on), the "already
    // generated" test of Norma (the folder walked once) and the writer.
    QList<TDocumentoExportadoEDI> ExportarDocumentosEDI(const QString& Sql, const QVariantList& Valores,
                                                        const QString& Norma, const QString& NombreFichero,
                                                        const std::function<QString(int)>& NombrePropuesto,
                                                        const std::function<QString(int)>& Omitir,
                                                        const std::function<QString(const TDocumentoExportadoEDI&)>& Generar);
    QString EscribirMensajeSalida(TPlantillaSalidaEDI& Plantilla, TDatosSalidaEDI& Datos,
                                  const std::function<void()>& Secciones, const QString& PathArchivo,
                                  bool IncluirCRLF, const QString& TipoDocumento, int NumeroDocumento);
    TFilaSalidaEDI FilaSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores) const;
    QString TextoSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores) const;
    QString UnidadSalida(TDatosSalidaEDI& Datos, const QString& CodigoArticulo, bool Alternativa);
    TFilaSalidaEDI ArticuloSalida(TDatosSalidaEDI& Datos, const QString& CodigoArticulo);
    QVariantList EspecificacionSalida(TDatosSalidaEDI& Datos, int CodigoCliente, const QString& CodigoArticulo,
                                      const QString& Campos);
    void RecordarFilaSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores,
                            const TFilaSalidaEDI& Fila) const;
    // Columnas: those read of each row ("*" all), the key column among them.
    void RecordarFilasJuntasSalida(TDatosSalidaEDI& Datos, const QString& Tabla, const QString& Columna,
                                   const QVariantList& Claves, const QString& Columnas = QStringLiteral("*")) const;
    void RecordarAlbaranesSalida(TDatosSalidaEDI& Datos, const QList<TFilaSalidaEDI>& Lineas) const;
    void ProcesarLineaNexMart(TPlantillaSalidaEDI& Plantilla, const QString& Linea, TDatosSalidaEDI& Datos,
                              TFacturaNexMart& Factura, bool Escribir);
    // Comun: the invoice export's field of the name, resolved (none for a name the file does not
    // take from it).
    QString ValorCampoFacturaNexMart(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos,
                                     TFacturaNexMart& Factura, const TCampoPlantillaEDI& Comun);
    bool ValorPropioNexMart(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos,
                            TFacturaNexMart& Factura, QString& Valor);
    bool ParteNexMart(const QString& NombreCampo, TDatosSalidaEDI& Datos, TFacturaNexMart& Factura, QString& Valor);
    void ReunirListaEmpaque(TDespachoEDI& d);
    void LineasListaEmpaque(TDespachoEDI& d);
    void ReunirLineasAlbaran(TDespachoEDI& d);
    void DatosPedidoDespacho(TDespachoEDI& d, TArticuloDespachoEDI& a, const TFilaSalidaEDI& Linea);
    void EscribirJerarquico(TDespachoEDI& d);
    void EscribirPlano(TDespachoEDI& d);
    QString BuzonDireccionSalida(TDatosSalidaEDI& Datos, const QString& Columna, const TFilaSalidaEDI& Fila,
                                 bool Reintentar);

    TMDPedidos& Pedidos();
    void TratarLineaPedido(const QString& TipoPedido, const QVariantMap& Fila);
    QList<QVariantMap> LineasPendientes(const QString& CodigoArticulo, int CodigoCliente,
                                        const QString& CodigoDireccionEnvio);
    void EscribirGeneracion(const QString& Sql, const QVariantList& Valores);

    TXOQDatabase* m_db;
    TMDAlmacen* m_almacen = nullptr;
    TMDPedidos* m_pedidos = nullptr;
    QString m_motivoGeneracion;
    // While a generation runs: the series of its new headers and the orders it touched (their
    // state is set once, at its end).
    qint64 m_serieGeneracion = 0;
    QSet<int> m_pedidosTocados;
    // What the lines of one generation share, read once for the run (nothing the run writes
    // changes it): the two settings, each address's transit days, each order's tax mode and
    // currency, the order and last line each order search found, and the note last marked as
    // accepted per article and address. Emptied when a run starts and ends.
    struct TGeneracionEnCurso {
        std::optional<bool> ControlVersion, IncorporarDAmpliada;
        QHash<QString, int> DiasTransito;
        struct TDatosPedido {
            QString Modalidad;
            int CodigoMoneda = 1;
            double Cambio = 0;
            int Decimales = 0; // of its currency
        };
        QHash<int, TDatosPedido> Pedidos;
        QHash<QString, QPair<int, int>> Busquedas;
        // The orders of a reference (customer, address, the customer's order number, lower
        // case), read once and kept as the run adds and deletes orders.
        QHash<QString, QList<int>> Referencias;
        // The lines of the orders the run created (line -> article, lower case): nothing else
        // writes them while it runs, so their part of a search is answered from here.
        QHash<int, QMap<int, QString>> LineasCreadas;
        QHash<QString, int> Marcas;
        // The message's articles (each once, and as a set for the lines' look-ups), and their
        // sales VAT and surcharge rates by tax mode.
        QStringList Articulos;
        QSet<QString> ArticulosMensaje;
        QHash<QString, QHash<QString, QPair<double, double>>> Tasas;
        // What a new header takes from its customer and address, and the customer's carriage
        // rates by tax mode: the same for every order of the run.
        QHash<int, QVariantMap> Cabeceras;
        QHash<QString, QVariantMap> Direcciones;
        QHash<QString, QPair<double, double>> Portes;
        // The customer's pending lines at an address, by article (lower case), read once; an
        // article's are taken from there the first time it is asked, before the run changed them.
        QHash<QString, QHash<QString, QList<QVariantMap>>> Pendientes;
        QSet<QString> PendientesTomadas;
    };
    TGeneracionEnCurso m_generacion;
    // The connection (database and session) whose order tables were last given the indexes a
    // generation reads by, so that it is asked once per company opened.
    struct TIndicesGeneracion {
        const TSqlConnection* Conexion = nullptr;
        QString Base;
        int Sesion = 0;
    };
    std::optional<TIndicesGeneracion> m_indicesGeneracion;
    void PrepararIndicesGeneracion(TSqlConnection& c);
    bool ParametroGeneracion(std::optional<bool>& Valor, const QString& Sql);
    int DiasTransitoGeneracion(int CodigoCliente, const QString& CodigoDireccionEnvio);
    const TGeneracionEnCurso::TDatosPedido& DatosPedidoGeneracion(int NumeroRegistro);
    void MonedaPedidoGeneracion(TGeneracionEnCurso::TDatosPedido& Datos, const QVariant& CodigoMoneda,
                                const QVariant& Cambio) const;
    QVariantMap CabeceraPorDefectoGeneracion(int CodigoCliente);
    QVariantMap DireccionGeneracion(int CodigoCliente, const QString& CodigoDireccionEnvio);
    QPair<double, double> PortesGeneracion(int CodigoCliente, const QString& Modalidad);
    QList<int> PedidosReferenciaGeneracion(int CodigoCliente, const QString& CodigoDireccionEnvio,
                                           const QString& SuPedido);
    int PedidoCreadoConArticulo(QList<int>& PedidosReferencia, const QString& CodigoArticulo) const;
    void PedidoReferenciaCreado(int NumeroRegistro, int CodigoCliente, const QString& CodigoDireccionEnvio,
                                const QString& SuPedido);
    QList<QVariantMap> LineasPendientesAlEmpezar(const QString& CodigoArticulo, int CodigoCliente,
                                                 const QString& CodigoDireccionEnvio);
    QVariantMap DatosArticuloGeneracion(const QString& CodigoArticulo);
    QPair<double, double> TasasGeneracion(int CodigoCliente, const QString& CodigoArticulo, const QString& Modalidad);
    QHash<QString, QStringList> m_ficherosGenerados; // folder -> upper-cased names below it
    QHash<QString, QSet<QString>> m_documentosGenerados; // folder and kind -> numbers named
    TMDOdetteExt* m_ext = nullptr;
    QHash<QString, QVariant> m_parametros;
    bool m_importacionIncompleta = false;
    // While a reader stores one message (one transaction, its number free): its last line
    // number and the articles and addresses already found, so that a line costs its insert.
    struct TMensajeEnCurso {
        QString Numero;
        int Linea = 0; // 0: not known yet
        QHash<QString, QString> Articulos, Direcciones;
    };
    std::optional<TMensajeEnCurso> m_mensajeEnCurso;
};

inline const QString kZoveNetNoDisponible =
    QStringLiteral("No es posible enviar a Zove Net: el servicio no está disponible.");

// The module of the running company; null before it is created.
TMDOdette* MDOdette();
