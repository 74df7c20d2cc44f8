#pragma once
// The exchange of our own Zove Net XML documents for one company: the writers of the purchase
// order, the delivery note and the invoice, and the importers of received orders and delivery
// notes. It stands beside the EDI data module, reads its parameters (the documents' folder) and
// writes into the areas the documents belong to, which the message library must not know.

#include <QHash>
#include <QObject>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

struct TCabeceraEntrada;
struct TLineaEntrada;
class TServicioRecepciones;
class TDocumentoZoveNetXML;
class TEscritorZoveNetXML;
class TMDAlmacen;
class TMDCompras;
class TMDFacturacion;
class TMDOfertas;
class TMDPedidos;
class TMDOdette;
class TSqlConnection;
class TbcZNE;
class TArticulosDelPartnerZoveNet;
class TPedidosDelAlbaranZoveNet;

class TIntercambioOdette : public QObject
{
    Q_OBJECT
public:
    explicit TIntercambioOdette(TMDOdette* Odette, QObject* Owner = nullptr);

    // The sales invoice as the document "Factura": the full path of the file ("Fac" + number),
    // or "" when nothing was written (a missing tax identifier or a failed read, each noticed).
    QString GenerarFacturaZoveNet(int NumeroFactura);
    // The sales delivery note as the document "Albaran" ("Alb" + number), or "" as above.
    QString GenerarAlbaranZoveNet(int NumeroAlbaran);
    // The purchase order as the document "Pedido" ("Ppr" + number), or "" as above.
    QString GenerarPedidoComprasZoveNet(int NumeroPedido);
    // The sales delivery note as a UBL despatch advice ("AlbUBL" + number), made from our
    // delivery-note exchange text by the installation's stylesheet
    // "XmlAlbaranToUBLInvoice.xslt"; "" after a notice when nothing was written.
    QString GenerarAlbaranUBLZoveNet(int NumeroAlbaran);

    // A received "Pedido" file as a new customer order, written whole or not at all: its number
    // (NumeroRegistro when given, else the next free one), or 0 with the reason added to
    // Mensajes (one line each, CR LF ended) for the caller to show.
    int ImportarPedidoZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro,
                              QString& Mensajes);
    // A received "Albaran" file as a new goods receipt of its supplier, stored as a typed one
    // (so that it can be undone exactly) and whole or not at all: its number, or 0 with the
    // reason added to Mensajes. With warehouse control on, the warehouse of every line is asked
    // first (a cancelled choice keeps the previous line's).
    // Almacenes, when given, are the lines' warehouses chosen beforehand (AlmacenesAlbaranRecibido):
    // then nothing is asked.
    int ImportarAlbaranZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro,
                               QString& Mensajes, const QStringList* Almacenes);
    int ImportarAlbaranZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro, QString& Mensajes)
    {
        return ImportarAlbaranZoveNet(FicheroZoveNetXML, NumeroRegistro, Mensajes, nullptr);
    }

    // A receipt text (root "Entrada", what the installation's stylesheet
    // "UBLInvoiceToXmlEntrada.xslt" makes of a supplier's UBL despatch advice) as a new goods
    // receipt, whole or not at all: its number (NumeroRegistro when given, else the next free
    // one), or 0 with the reason added to Mensajes.
    int ImportarAlbaranUBLZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro,
                                  QString& Mensajes, const QStringList* Almacenes);
    int ImportarAlbaranUBLZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro, QString& Mensajes)
    {
        return ImportarAlbaranUBLZoveNet(FicheroZoveNetXML, NumeroRegistro, Mensajes, nullptr);
    }
    // The warehouses of a received note's lines (the receipt text when UBL), asked as its import
    // would ask them, so that an import run later inside a transaction asks nothing: empty with
    // warehouse control off; none, with the reason added to Mensajes, when the file cannot be read.
    std::optional<QStringList> AlmacenesAlbaranRecibido(const QString& FicheroZoveNetXML, bool UBL,
                                                        QString& Mensajes);

    // The customer quote as a UBL quotation ("Oferta" + number) and the request for quotation as
    // a UBL request ("SolcOferta" + number), written by the helper library: the file's path, or
    // a text beginning "Error:" when nothing was written. The attachments go only when the user
    // says so (never while silent), never those received with a document.
    QString GenerarOfertaUBLZoveNet(int NumeroOferta);
    QString GenerarSolicitudOfertaUBLZoveNet(int NumeroSolicitud);
    // A supplier's UBL quotation as a new supplier quote, and a customer's UBL request for
    // quotation as a new customer quote, each with its attachments and written whole or not at
    // all: the number used (NumeroOferta when given, the next one when that is taken meanwhile;
    // the next free one for 0), or 0 after a notice with the reason.
    int ImportarOfertaUBLZoveNet(const QString& FicheroZoveNetXML, int NumeroOferta);
    int ImportarSolicitudOfertaUBLZoveNet(const QString& FicheroZoveNetXML, int NumeroOferta);
    // Deletes a document imported from a received one ("Pedido": the customer order, "Albaran":
    // the goods receipt, "Oferta": the supplier quote, "SolcOferta": the customer quote with its
    // attachments) through its owner's deletion, as one step of the transaction the caller
    // holds. False with the owner's refusal (an order served, a receipt invoiced) or the failure
    // in Error; the caller can then only roll back.
    bool EliminarImportadoZoveNet(const QString& TipoDocumento, int Numero, QString& Error);
    // ---- The Zove Net platform (docs/zove-net-protocol.md) ----
    // Sends a document ("Pedido", "Albaran", "Factura", "Oferta", "SolcOferta"; any other word
    // does nothing) and records it in ZOVEDOC: "" when sent or when the user declines a resend,
    // else "Error: " and the reason. IdDocumentoZoveNet names the row to replace (0: the
    // document's current row, asking first); an empty Formato takes the partner's instruction.
    QString EnviarDocumentoZoveNet(const QString& TipoDocumento, int NumeroDocumento,
                                   int IdDocumentoZoveNet = 0, const QString& Formato = {});
    // Sends a file with its manifest: the platform's identifier, or 0 after a notice.
    int EnviarArchivoZoveNet(const QString& PathArchivo, const QString& Manifest);
    // Sends a file as it stands (an EDI message) to the mailbox CIFDestinatario: its manifest of
    // protocol TipoFormato ("EDI_EDIVERSA") is written and both go to the platform. "" when the
    // platform took it, else the reason (nothing shown).
    QString EnviarArchivoZoveNet(const QString& PathArchivo, const QString& CIFDestinatario,
                                 const QString& TipoDocumentoZoveNet, const QString& TipoFormato);
    // The list without the notice: "" with "Error: ..." in Error when the platform refused.
    QString Lista(bool Enviados, const QString& Formato, const QString& Tipo,
                  const QString& SuperEstado, const QString& Estado, QString& Error) const;
    // The send of a file without the notice: 0 with the reason in Error.
    int EnviarArchivo(const QString& PathArchivo, const QString& Manifest, QString& Error) const;
    // The manifest of a file, also saved as "Manifest-" + time stamp + ".xml" and
    // "Manifest.xml" in the documents' folder; "Error: ..." (and nothing saved) without one.
    QString GetManifestZoveNet(const QString& Protocolo, const QString& PathArchivo,
                               const QString& CIFDestinatario, const QString& TipoDocumento,
                               const QString& NumeroDocumento, const QString& FechaDocumento,
                               const QString& Cultura);
    // The documents received or sent by the company, one "|" line each; "" after a notice when
    // the platform refused. The type "EDI" is asked as "EDI_EDIVERSA".
    QString GetListaDocumentosZoveNet(const QString& FormatoDocumentoZoveNet,
                                      const QString& TipoDocumentoZoveNet,
                                      const QString& SuperEstadoZoveNet,
                                      const QString& EstadoZoveNet);
    QString GetListaDocumentosEnviadosZoveNet(const QString& FormatoDocumentoZoveNet,
                                              const QString& TipoDocumentoZoveNet,
                                              const QString& SuperEstadoZoveNet,
                                              const QString& EstadoZoveNet);
    // "" on success, else "Error: " and the platform's text.
    QString DescargarDocumentoZoveNet(int IdDocumentoZoveNet, const QString& Formato,
                                      const QString& FullPathArchivo);
    // Checks the file against FullPathArchivo + ".firma"; Tipo and Formato are not used.
    QString ComprobarDocumentoZoveNet(const QString& Tipo, const QString& Formato,
                                      const QString& FullPathArchivo);
    QString EnviarReplicaZoveNet(int IdDocumentoZoveNet, const QString& EstadoZoveNet);
    QString TransformarDocumentoUBLAXmlPropietario(const QString& FicheroUBL,
                                                   const QString& FicheroXSLT,
                                                   const QString& FicheroPropietario);
    // The word maps between the program and the platform; "*" for any other word.
    static QString GetTipoDocumentoZoveNet(const QString& TipoDocumentoTelvan);
    static QString GetTipoDocumentoTelvan(const QString& TipoDocumentoZoveNet);
    static QString GetFormatoDocumentoZoveNet(const QString& FormatoDocumentoTelvan);
    // Writers put in place of the program's own for a document word (tests: a writer that
    // fails or stands for another): the file's path, "" or "Error: ...", as the writers above.
    static QHash<QString, std::function<QString(TIntercambioOdette&, int)>>& EscritoresZoveNet();

    // The full path of an installation file: the program's "data" folder unless a folder was
    // chosen (CarpetaInstalacion, for a test or an installation that moves it).
    static QString ArchivoInstalacion(const QString& Nombre);
    static QString& CarpetaInstalacion();

    // The totals the sending windows show, in the document's own currency (0 when they cannot
    // be read): a delivery note's by the sales engine, a purchase order's by purchasing.
    double TotalAlbaran(int NumeroAlbaran);
    double TotalPedidoCompras(int NumeroPedido);

private:
    TSqlConnection& Conexion() const;
    TMDAlmacen& Almacen();
    TMDFacturacion& Facturacion();
    TMDCompras& Compras();
    TMDPedidos& Pedidos();
    TMDOfertas& Ofertas();
    // The company's own data (PARAGENE); false, noticed, when its tax identifier is empty or it
    // cannot be read. Read before any file is written.
    bool LeerDatosPropios(QVariantMap& Propios);
    // The rows of a query, each as a map by column name (read with Campo); false, noticed, when
    // it fails.
    bool Filas(const QString& Sql, const QVariantList& Valores, QList<QVariantMap>& Resultado);
    // The header row of a document (empty when there is none); false, noticed, when the query
    // fails.
    bool FilaCabecera(const QString& Sql, int Numero, QVariantMap& Fila);
    // The customer's alternative codes of many pairs in one request: "" for none.
    QHash<QPair<int, QString>, QString>
    CodigosAlternativosCliente(const QList<QPair<int, QString>>& Pares);
    // The lines of a received order under its header (read back from Cabecera), from line 1
    // until one carries nothing; Linea tells the line being written. A line that cannot be
    // written raises, so that the caller's transaction leaves no order.
    void ImportarLineasPedido(const TDocumentoZoveNetXML& d, int Numero,
                              const QVariantMap& Cabecera, int& Linea);
    // Line n of a received delivery note (false past its last line); PedidoCabecera: the
    // purchase order its header names (0 for none); Articulos: the supplier's codes, Pedidos:
    // the orders the lines name with their lines, each read once for the whole note.
    bool LeerLineaAlbaran(const TDocumentoZoveNetXML& d, int n, int Proveedor, int PedidoCabecera,
                          TArticulosDelPartnerZoveNet& Articulos, TPedidosDelAlbaranZoveNet& Pedidos,
                          TLineaEntrada& l);
    // Reads a received note into a receipt and its lines, nothing written; false with the reason
    // added to Mensajes.
    bool LeerAlbaranZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro, TCabeceraEntrada& e,
                            QList<TLineaEntrada>& lineas, QString& Mensajes);
    bool LeerAlbaranUBLZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro, TCabeceraEntrada& e,
                               QList<TLineaEntrada>& lineas, QString& Mensajes);
    // The read note stored with its warehouses (Almacenes: chosen beforehand); its number, or 0
    // with the reason added to Mensajes.
    int GrabarAlbaranRecibido(TCabeceraEntrada& e, QList<TLineaEntrada>& Lineas, const QStringList* Almacenes,
                              QString& Mensajes);
    bool ControlAlmacenesEntrada();
    // The warehouse of every line: Elegidos when given, else asked with warehouse control on.
    void ElegirAlmacenesEntrada(QList<TLineaEntrada>& Lineas, const QStringList* Elegidos);
    // The delivery-note exchange text of a note; false, noticed, when it cannot be made.
    bool EscribirAlbaranUBL(int NumeroAlbaran, TEscritorZoveNetXML& W);
    void EscribirLineaAlbaranUBL(TEscritorZoveNetXML& W, const QVariantMap& Linea,
                                 const QString& CodigoAlternativo);
    // Line n of a receipt text (false past its last line).
    bool LeerLineaEntradaUBL(const TDocumentoZoveNetXML& d, int n, int Proveedor,
                             const QDateTime& Fecha, TLineaEntrada& l);
    // Stores the receipt and its lines in one transaction; raises with the reason when a step
    // fails.
    int GrabarEntradaImportada(TCabeceraEntrada& Cabecera, QList<TLineaEntrada>& Lineas);
    // The lines of a new receipt stored together; false, with nothing of them written, when they
    // must or could not be (the caller then stores them one by one).
    bool GrabarLineasJuntas(TServicioRecepciones& Servicio, int CodigoProveedor, QList<TLineaEntrada>& Lineas);
    // The rows of a document's query (its number bound) as key and value pairs under Claves;
    // false with Error when it fails.
    bool LeerDocumentoUBL(const QString& Sql, const QStringList& Claves, int Numero,
                          QList<QList<QPair<QString, QString>>>& Filas, QString& Error);
    // The "key;path" text of the attachments of a document (Tabla, key its number) and of its
    // lines (TablaLineas, keys "number|line") that may go out, written into Carpeta once the
    // user answers Pregunta with "SI"; "" for none. Error is set when one cannot be written.
    QString AdjuntosParaEnviar(const QString& Tabla, const QString& TablaLineas, int Numero,
                               const QString& Pregunta, const QString& Carpeta, QString& Error);
    // Writes the quotation (Oferta) or request into the documents' folder as Prefijo + number.
    QString EscribirDocumentoUBL(bool Oferta, const QString& Prefijo, int Numero,
                                 const QList<QPair<QString, QString>>& Cabecera,
                                 const QString& Lineas, const QString& DtosCascadaVenta,
                                 const QString& Tabla, const QString& TablaLineas,
                                 const QString& Pregunta);
    // A received quotation (Oferta) or request read by the helper library into Cabecera, Lineas
    // and Adjuntos; false after a notice when it cannot be read.
    bool LeerRecibidoUBL(bool Oferta, const QString& Fichero, QHash<QString, QString>& Cabecera,
                         QList<QHash<QString, QString>>& Lineas, QStringList& Adjuntos);
    // Writes a received document's header under Numero (0: the next free one), raising when no
    // number can be had; the number used.
    int InsertarCabeceraRecibida(const QString& Tabla, int Numero,
                                 const QList<QPair<QString, QVariant>>& Fila);
    // Writes a received quote (Tabla, its lines TablaLineas) whole or not at all: the header
    // under Numero or the next free one, each line with the document's number, and the
    // attachments the document gives them (Suya: the document's own number, ClavesLineas its
    // lines' numbers). The number used; raises with the reason.
    int GrabarOfertaRecibida(const QString& Tabla, const QString& TablaLineas, int Numero,
                             const QList<QPair<QString, QVariant>>& Cabecera,
                             const QList<QList<QPair<QString, QVariant>>>& Lineas,
                             const QString& Suya, const QStringList& ClavesLineas,
                             const QStringList& Adjuntos);
    // The rows hung on a customer quote and on its lines ("number|line"), exactly theirs, by the
    // rule every owner's deletion uses.
    bool EliminarAdjuntosOferta(int Numero, QString& Error);
    // Stores the received attachments keyed Clave (their key in the document) for the record
    // Tabla / ClaveNueva, each under "Entrada-Documento" + its place in the list; raises when
    // one cannot be stored.
    void GuardarAdjuntosRecibidos(const QStringList& Adjuntos, const QString& Clave,
                                  const QString& Tabla, const QString& ClaveNueva);
    // Saves the document into the documents' folder; the path, or "" (noticed) when it cannot.
    QString Guardar(const TEscritorZoveNetXML& Documento, const QString& Prefijo, qint64 Numero);

    // The Zove Net helpers of the calls above.
    QString CarpetaZoveNet() const;
    QString CIFPropio() const;
    bool GuardarManifiesto(const QString& Manifiesto) const;
    // A platform object at the company's address, with its user and key in clear.
    TbcZNE* Plataforma(QString& Usuario, QString& Clave) const;
    // Runs one platform operation: "" or "Error: " and its text.
    QString Llamada(const std::function<bool(TbcZNE&, const QString& Usuario, const QString& Clave,
                                             QString& Error)>& Operacion) const;
    QString ListaAvisada(bool Enviados, const QString& Formato, const QString& Tipo,
                         const QString& SuperEstado, const QString& Estado);
    // The pair "SUPER-STATE" of the row given or the document's current row ("" for none).
    QString EstadoZoveNet(const QString& TipoDocumento, int NumeroDocumento, int IdDocumento,
                          int& IdActual, QString& Error) const;
    QString EscribirDocumentoZoveNet(const QString& TipoDocumento, int NumeroDocumento,
                                     const QString& Formato);
    QString RegistrarEnvioZoveNet(const QString& TipoDocumento, int NumeroDocumento,
                                  int IdDocumento, int IdReemplazado);

    TMDOdette* m_odette;
    TMDAlmacen* m_almacen = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
    TMDCompras* m_compras = nullptr;
    TMDPedidos* m_pedidos = nullptr;
    TMDOfertas* m_ofertas = nullptr;
};
