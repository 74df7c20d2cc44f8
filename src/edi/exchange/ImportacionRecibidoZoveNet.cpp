// The import of received Zove Net documents, the reading they share with the access command, and
// the owners' deletions a replacement goes through.
#include "edi/exchange/ImportacionRecibidoZoveNet.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/BandejaEntradaZoveNet.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/EliminacionOfertaP.h"
#include "purchasing/orders/LineasOfertaP.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "sales/orders/EliminacionPedido.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/quotes/CabeceraOferta.h"

#include "core/data/module/Numeracion.h"
#include "platform/base/MessageSink.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace
{
const QString kSinCIF = QStringLiteral("El archivo XML no tiene el CIF/NIF definido.");
const QString kTexto = QStringLiteral("Texto");

// An exact comparison: any other format text is handled as the platform's own XML or, for
// quotations and requests, refused.
bool EsUBL(const QString& Formato) { return Formato == QLatin1String("UBL20"); }

// The paths of a UBL quotation or request: its root, the party that sends it.
bool LeerOfertaUBL(const QString& Ruta, const QString& Raiz, const QString& Parte, TRecibidoZoveNet& Leido)
{
    // Fills the sender and the reference only; the caller has already set the file, and checks
    // afterwards that the sender is not blank.
    TDocumentoZoveNetXML d;
    QString error;
    if (!d.CargarArchivo(Ruta, error)) {
        MensajeAviso(error);
        return false;
    }
    // Element names are the parser's local names: a prefix, a namespace or a comment anywhere
    // in the text changes nothing of what is read.
    Leido.CIF = d.LeerValorXML(Raiz + QLatin1Char('.') + Parte + QStringLiteral(".Party.PartyLegalEntity.CompanyID"),
                               kTexto);
    Leido.Referencia = d.LeerValorXML(Raiz + QStringLiteral(".ID"), kTexto);
    return true;
}

// The receipt text the stylesheet makes of a UBL delivery note: sender, number and the order of
// each line, from the first until one names none.
bool LeerEntradaUBL(TIntercambioOdette& Intercambio, int Id, const QString& Ruta, TArchivoTemporalZoveNet& Temporal,
                    TRecibidoZoveNet& Leido)
{
    // The path is noted before the transformation runs, so the file is also removed if the
    // stylesheet leaves a partial result and then fails.
    Temporal.Ruta = Ruta + QStringLiteral("Temp");
    const QString r = Intercambio.TransformarDocumentoUBLAXmlPropietario(
        Ruta, TIntercambioOdette::ArchivoInstalacion(QStringLiteral("UBLInvoiceToXmlEntrada.xslt")), Temporal.Ruta);
    TDocumentoZoveNetXML d;
    QString error;
    // The transformation tells its failure by a text starting with "Error:". In that case the file
    // is not loaded, and the message takes that text instead of the empty load error.
    if (r.startsWith(QLatin1String("Error:")) || !d.CargarArchivo(Temporal.Ruta, error)) {
        MensajeAviso(QStringLiteral("Se ha producido un error transformando el documento ") + QString::number(Id) +
                     QStringLiteral(". ") + (r.startsWith(QLatin1String("Error:")) ? r : error));
        return false;
    }
    // From here on the import reads the transformed file, not the one received, so Temporal must
    // live until the import has finished.
    Leido.Fichero = Temporal.Ruta;
    Leido.CIF = d.LeerValorXML(QStringLiteral("Entrada.Emisor.CIF"), kTexto);
    Leido.Referencia = d.LeerValorXML(QStringLiteral("Entrada.NumeroAlbaran"), kTexto);
    // One entry per line, repeats included: three lines of the same order give that order three
    // times.
    for (int n = 1;; ++n) {
        const QString pedido = d.LeerValorXML(QStringLiteral("Entrada.Lineas"), kTexto,
                                              QStringLiteral("Linea.NumeroPedido"), {}, n);
        if (pedido.isEmpty())
            break;
        Leido.Pedidos << pedido;
    }
    return true;
}

// A document of the platform's own XML: the sender under the kind's general data, its number
// and, for a delivery note, the order it names.
bool LeerPropio(const QString& TipoDocumento, const QString& Ruta, TRecibidoZoveNet& Leido)
{
    TDocumentoZoveNetXML d;
    // The root element has the kind's own name, so "Albaran" reads under "Albaran.InfoGeneral.".
    const QString raiz = TipoDocumento + QStringLiteral(".InfoGeneral.");
    QString mensajes;
    if (!AbrirDocumentoRecibidoZoveNet(d, Ruta, raiz, Leido.CIF, mensajes)) {
        MensajeAviso(mensajes.trimmed());
        return false;
    }
    Leido.Fichero = Ruta;
    const bool pedido = TipoDocumento == QLatin1String("Pedido");
    const bool factura = TipoDocumento == QLatin1String("Factura");
    // This becomes the reference by which an earlier import of the same document is looked for, so
    // it must be the same value that the importer stores.
    Leido.Referencia = d.LeerValorXML(raiz + (pedido    ? QStringLiteral("Numeros.NumeroTramitador")
                                              : factura ? QStringLiteral("NumeroFactura")
                                                        : QStringLiteral("NumeroAlbaran")),
                                      kTexto);
    if (TipoDocumento == QLatin1String("Albaran")) {
        QString numero = d.LeerValorXML(raiz + QStringLiteral("NumerosPedidos.NumeroTramitador"), kTexto);
        // Without an order number of its own, the note may still name the order among its linked
        // documents, as the one of type PEDIDO.
        if (numero.isEmpty())
            numero = d.LeerValorXML(raiz + QStringLiteral("ListDocumentosVinculados"), kTexto,
                                    QStringLiteral("DocumentoVinculado.Identicador"), QStringLiteral("tipo=PEDIDO"));
        // Added even when both places are empty; the later check reads an empty text as order 0
        // and warns about it.
        Leido.Pedidos << numero;
    }
    return true;
}

// The text without a leading two-letter country prefix.
QString SinPrefijoPais(const QString& CIF)
{
    // Spaces and case are levelled first, because the pattern below knows capitals at the very
    // start only.
    const QString t = CIF.trimmed().toUpper();
    // The lookahead asks for something after the two letters, so "ES" alone stays whole.
    // "ESB12345678" becomes "B12345678", while "B12345678" is unchanged because its second
    // character is a digit.
    static const QRegularExpression prefijo(QStringLiteral("^[A-Z]{2}(?=.)"));
    return QString(t).remove(prefijo);
}
} // namespace

// An empty path means that no transformation was started and there is nothing to remove.
TArchivoTemporalZoveNet::~TArchivoTemporalZoveNet()
{
    if (!Ruta.isEmpty())
        QFile::remove(Ruta);
}

// Returns false after telling the user when the check answers with a text starting with "Error:";
// any other answer lets the import go on.
bool FirmaRecibidoZoveNet(TIntercambioOdette& Intercambio, int Id, const QString& TipoDocumento,
                          const QString& Formato, const QString& Ruta)
{
    const QString firma =
        Intercambio.ComprobarDocumentoZoveNet(TIntercambioOdette::GetTipoDocumentoZoveNet(TipoDocumento), Formato, Ruta);
    if (!firma.startsWith(QLatin1String("Error:")))
        return true;
    MensajeAviso(QStringLiteral("Se ha producido un error comprobando la firma del documento ") + QString::number(Id) +
                 QStringLiteral(". ") + firma);
    return false;
}

// Chooses the reader by kind and format and fills Leido with sender, reference, orders and the
// file to import. False ends the import; Temporal belongs to the caller because the file may be
// needed after this returns.
bool LeerRecibidoZoveNet(TIntercambioOdette& Intercambio, int Id, const QString& TipoDocumento, const QString& Formato,
                         const QString& Ruta, TArchivoTemporalZoveNet& Temporal, TRecibidoZoveNet& Leido)
{
    // Cleared first, so that a second use of the same object does not keep the orders of an
    // earlier document.
    Leido = {};
    Leido.UBL = EsUBL(Formato);
    const bool oferta = TipoDocumento == QLatin1String("Oferta");
    bool leido = false;
    if (oferta || TipoDocumento == QLatin1String("SolcOferta")) {
        // Quotations and requests travel only as UBL.
        if (!EsUBL(Formato))
            return false;
        Leido.Fichero = Ruta;
        leido = oferta ? LeerOfertaUBL(Ruta, QStringLiteral("Quotation"), QStringLiteral("SellerSupplierParty"), Leido)
                       : LeerOfertaUBL(Ruta, QStringLiteral("RequestForQuotation"),
                                       QStringLiteral("OriginatorCustomerParty"), Leido);
    } else if (TipoDocumento == QLatin1String("Albaran") && EsUBL(Formato)) {
        leido = LeerEntradaUBL(Intercambio, Id, Ruta, Temporal, Leido);
    } else {
        // The own reader tells a missing tax id itself.
        return LeerPropio(TipoDocumento, Ruta, Leido);
    }
    // Reached by the UBL kinds alone, whose readers return true even when the sender's element is
    // missing.
    if (leido && Leido.CIF.trimmed().isEmpty()) {
        MensajeAviso(kSinCIF);
        return false;
    }
    return leido;
}

// Returns the sender's code in the given table, or 0 once the user has been told why.
int RemitenteRecibidoZoveNet(TSqlConnection& c, const QString& Tabla, const QString& CIF, bool SinPrefijo)
{
    int codigo = 0;
    try {
        // Tabla is one of the two names the callers give; the tax id is bound.
        const QString sql = QStringLiteral("SELECT MIN(Codigo) FROM ") + Tabla + QStringLiteral(" WHERE CIF = ?");
        // MIN gives a null when no row matches, which converts to 0; among several records with
        // the same tax identifier the lowest code is taken.
        codigo = PrimerValorZoveNet(c, sql, {CIF}).toInt();
        // The full text is tried first. For "ESB12345678" the second try looks for "B12345678";
        // the length test keeps a text of one or two characters from being searched as an empty
        // one.
        if (codigo == 0 && SinPrefijo && CIF.size() > 2)
            codigo = PrimerValorZoveNet(c, sql, {CIF.mid(2)}).toInt();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromStdString(e.what()));
        // Returns at once, so a failed query is not reported a second time as a sender that does
        // not exist.
        return 0;
    }
    if (codigo == 0)
        MensajeAviso((Tabla == QLatin1String("CLIENTE") ? QStringLiteral("No existe un cliente con el CIF/NIF ")
                                                         : QStringLiteral("No existe un proveedor con el CIF/NIF ")) +
                     CIF);
    return codigo;
}

// Compares both identifiers without case, outer spaces or country prefix: "ESB12345678" and "
// b12345678" are the same sender.
bool MismoRemitenteZoveNet(const QString& EnDocumento, const QString& Listado)
{
    const QString a = SinPrefijoPais(EnDocumento);
    // Without the first test, a document with no identifier would match a listed entry with none.
    return !a.isEmpty() && a == SinPrefijoPais(Listado);
}

// ---------------------------------------------------------------------------------------------
// The owners' deletions

bool TIntercambioOdette::EliminarImportadoZoveNet(const QString& TipoDocumento, int Numero, QString& Error)
{
    TXOQDatabase* db = m_odette->Database();
    if (TipoDocumento == QLatin1String("Pedido"))
        return TEliminacionPedido(db, EstadosOfertaPedidoPrograma()).BorrarEnCurso(Numero, Error);
    if (TipoDocumento == QLatin1String("Albaran"))
        return TServicioRecepciones(db, &Compras(), &Almacen()).EliminarEntrada(Numero, Error);
    if (TipoDocumento == QLatin1String("Oferta")) {
        // Built on the same database object as the surrounding transaction, so that these
        // deletions are part of it.
        TMDOfProveedor ofertas(db);
        TLineasOfertaP lineas(db, ofertas, Compras(), Almacen());
        QStringList avisos;
        const bool borrada = TEliminacionOfertaP(db, lineas).Borrar(Numero, avisos, Error);
        // Shown whether or not the deletion succeeded. During a replacement they are collected and
        // appear after the transaction has ended.
        for (const QString& aviso : avisos)
            MensajeAviso(aviso);
        return borrada;
    }
    // The attachments go first because their keys are made from the quotation's lines, which must
    // still exist to be read. If they cannot be removed, the quotation is not touched.
    if (TipoDocumento == QLatin1String("SolcOferta"))
        return EliminarAdjuntosOferta(Numero, Error) &&
               TCabeceraOferta(db, Facturacion()).EliminarOfertaEnCurso(Numero, Error);
    // Kinds without a deletion of their own, invoices among them, end here with an error text for
    // the caller.
    Error = QStringLiteral("No se puede sustituir un documento de tipo ") + TipoDocumento;
    return false;
}

bool TIntercambioOdette::EliminarAdjuntosOferta(int Numero, QString& Error)
{
    const TSqlResult lineas =
        Conexion().Execute(QStringLiteral("SELECT Linea FROM LOFERTA WHERE NumeroOferta = ?"), {Numero});
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    // The associated records are handled by the data module; without one this step counts as done
    // and the quotation's deletion goes on.
    if (!ModuloDatos)
        return true;
    for (const auto& fila : lineas.rows) {
        const QString clave = QString::number(Numero) + QLatin1Char('|') + QString::number(fila.value(0).toInt());
        if (!ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("LOFERTA"), clave)) {
            Error = QStringLiteral("Los registros asociados a la línea ") + clave + QStringLiteral(" no han sido eliminados.");
            return false;
        }
    }
    // Comes after the lines; the first failure leaves at once with its text, and the caller must
    // then roll back what was already removed.
    if (!ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("OFERTA"), QString::number(Numero))) {
        Error = QStringLiteral("Los registros asociados a la oferta no han sido eliminados.");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The import

struct TImportacionRecibidoZoveNet::TTipo {
    // Compared with the document's kind to find the row, and again when the importer and the
    // deletion are chosen.
    const char* Tipo;
    const char* Remitente;  // its table
    bool SinPrefijo;        // the sender also found without a country prefix
    const char* Existente;  // the earlier import of the sender and reference; none for invoices
    const char* Documento;  // the question's words: "un pedido", "un reg. de entrada" ...
    const char* Referencia; // "Su/Pedido N." ...
    bool ConservaNumero;    // the new import takes the earlier one's number
    // Needed only to draw a new number, so it matters for the kinds that do not keep the earlier
    // one; invoices have none.
    const char* Tabla;      // the document's table
    // Goes into the destination together with Programa, and tells the caller which window holds
    // the imported document.
    const char* Clase;
    const char* Programa; // UTF-8, as every text of the table
};

namespace
{
// The kinds imported, with their senders, earlier imports, questions and windows.
const TImportacionRecibidoZoveNet::TTipo* TipoRecibido(const QString& Tipo)
{
    // Static, so the pointer returned stays valid for the whole run and the caller can keep it
    // through the import.
    static const TImportacionRecibidoZoveNet::TTipo tipos[] = {
        {"Pedido", "CLIENTE", false,
         "SELECT MAX(NumeroRegistro) FROM PEDIDO WHERE CodigoCliente = ? AND SuPedido = ?", "un pedido",
         "Su/Pedido N.", true, "PEDIDO", "TfPEDIPEDI", "Introducción de Pedidos de Cliente"},
        {"Albaran", "PROVEEDR", false,
         "SELECT MAX(NumeroRegistro) FROM ENTRADA WHERE CodigoProveedor = ? AND NumeroAlbaran = ?",
         "un reg. de entrada", "Su/Albaran N.", true, "ENTRADA", "TfCCOMRECE", "Introducción de Registros de Entrada (Recepciones)"},
        {"Factura", "PROVEEDR", false, nullptr, "", "", false, nullptr, "TfCCOMHFAC", "Histórico de Facturas de Compras"},
        {"Oferta", "PROVEEDR", true,
         "SELECT MAX(NumeroOferta) FROM OFERTAP WHERE CodigoProveedor = ? AND SuOferta = ?", "un reg. de oferta",
         "Su/Oferta N.", false, "OFERTAP", "TfOPROOFER", "Introducción de Ofertas de Proveedor"},
        {"SolcOferta", "CLIENTE", true,
         "SELECT MAX(NumeroOferta) FROM OFERTA WHERE CodigoCliente = ? AND SuReferencia = ?", "un reg. de oferta",
         "Su/Referencia N.", false, "OFERTA", "TfOCLIOFER", "Introducción de Ofertas de Cliente"},
    };
    // The match is exact and case-sensitive; an unknown kind gives a null pointer, which ends the
    // import before anything is downloaded.
    for (const auto& t : tipos)
        if (Tipo == QLatin1String(t.Tipo))
            return &t;
    return nullptr;
}
} // namespace

TImportacionRecibidoZoveNet::TImportacionRecibidoZoveNet(TBandejaEntradaZoveNet& Bandeja, TIntercambioOdette& Intercambio,
                                                         TMDOdette& Odette)
    : m_bandeja(Bandeja), m_intercambio(Intercambio), m_odette(Odette)
{
}

// The callback is optional: without one, the progress texts are dropped.
void TImportacionRecibidoZoveNet::Estado(const QString& Texto) const
{
    if (AlEstado)
        AlEstado(Texto);
}

// Warns once for each order text the delivery note gives and returns nothing: a missing order does
// not stop the receipt.
void TImportacionRecibidoZoveNet::AvisarPedidosInexistentes(const TRecibidoZoveNet& Leido)
{
    for (const QString& texto : Leido.Pedidos) {
        bool entero = false;
        int numero = texto.trimmed().toInt(&entero);
        // A text that is no whole number is looked up as order 0, and the warning then names 0 and
        // not the text itself.
        if (!entero)
            numero = 0;
        QString existe;
        try {
            existe = PrimerValorZoveNet(m_odette.Conexion(),
                                        QStringLiteral("SELECT NumeroPedido FROM PEDIDOC WHERE NumeroPedido = ?"), {numero});
        } catch (const std::exception&) {
            // A look-up that fails warns as a missing order does; the import goes on.
        }
        if (existe.isEmpty())
            MensajeAviso(QStringLiteral("El Pedido N. ") + QString::number(numero) +
                         QStringLiteral(" correspondiente al Albarán N. ") + Leido.Referencia + QStringLiteral(" no existe."));
    }
}

// Returns the number of the earlier import, 0 when there is none and -1 when the query failed. The
// last two must stay apart: 0 lets the import go on as new, -1 stops it.
int TImportacionRecibidoZoveNet::Existente(const TTipo& Tipo, int Remitente, const QString& Referencia)
{
    try {
        // Needs a kind that has a query; the caller leaves before this point for invoices. With
        // several earlier imports, MAX picks the highest number.
        return PrimerValorZoveNet(m_odette.Conexion(), QLatin1String(Tipo.Existente), {Remitente, Referencia}).toInt();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromStdString(e.what()));
        return -1;
    }
}

// Decides only, and deletes nothing: true means the user has full access to the window and has
// agreed to the replacement.
bool TImportacionRecibidoZoveNet::Sustituir(const TTipo& Tipo, int Numero, int Remitente, const QString& Referencia)
{
    // Replacing deletes a document: only for a user who may delete in its window.
    const QString programa = QString::fromUtf8(Tipo.Programa);
    // A missing data module refuses as well, since the access cannot then be established.
    if (!ModuloDatos || ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, programa, QStringLiteral("Silenciosa")) != QLatin1String("Total")) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso total al programa %1!").arg(programa));
        return false;
    }
    const bool cliente = QLatin1String(Tipo.Remitente) == QLatin1String("CLIENTE");
    // For an order the question reads, for example, "Ya existe un pedido con el número 1250 para
    // el cliente 40 y Su/Pedido N.A-77", followed by the offer to replace it.
    return Confirmado(QStringLiteral("Ya existe ") + QString::fromUtf8(Tipo.Documento) + QStringLiteral(" con el número ") +
                      QString::number(Numero) + (cliente ? QStringLiteral(" para el cliente ") : QStringLiteral(" para el proveedor ")) +
                      QString::number(Remitente) + QStringLiteral(" y ") + QString::fromUtf8(Tipo.Referencia) + Referencia +
                      QStringLiteral(". ") + QStringLiteral("¿Desea sustituirlo con esta nueva descarga?"));
}

// Returns the number of the document written, or 0 on failure. A Numero of 0 means that nothing is
// replaced.
int TImportacionRecibidoZoveNet::LlamarImportador(const TTipo& Tipo, const TRecibidoZoveNet& Leido, int Numero,
                                                  const QStringList& Almacenes)
{
    const QString tipo = QLatin1String(Tipo.Tipo);
    // The quote importers tell their own failures.
    if (tipo == QLatin1String("Oferta"))
        return m_intercambio.ImportarOfertaUBLZoveNet(Leido.Fichero, Numero);
    if (tipo == QLatin1String("SolcOferta"))
        return m_intercambio.ImportarSolicitudOfertaUBLZoveNet(Leido.Fichero, Numero);
    QString mensajes;
    // What is neither an order nor a quotation is a delivery note here, because invoices do not
    // get this far; UBL picks the importer for its transformed file.
    const int numero = tipo == QLatin1String("Pedido")
                           ? m_intercambio.ImportarPedidoZoveNet(Leido.Fichero, Numero, mensajes)
                       : Leido.UBL ? m_intercambio.ImportarAlbaranUBLZoveNet(Leido.Fichero, Numero, mensajes, &Almacenes)
                                   : m_intercambio.ImportarAlbaranZoveNet(Leido.Fichero, Numero, mensajes, &Almacenes);
    // Shown whatever the number, since an importer may have something to tell about a document it
    // did write.
    if (!mensajes.trimmed().isEmpty())
        MensajeAviso(mensajes.trimmed());
    return numero;
}

// The number for the new document: 0 when nothing is replaced, the earlier number for orders and
// receipts, a fresh one for quotations and requests.
int TImportacionRecibidoZoveNet::NumeroSustituto(const TTipo& Tipo, int Existente)
{
    if (Existente == 0 || Tipo.ConservaNumero)
        return Existente;
    bool fallo = false;
    // The column name can be fixed because the kinds that reach this line, Oferta and SolcOferta,
    // both number their table by NumeroOferta.
    const qint64 n = TNumeracion(m_odette.Conexion())
                         .Siguiente(QLatin1String(Tipo.Tabla), QStringLiteral("NumeroOferta"), &fallo);
    // A failed query and a number that is not positive end alike, in 0, which the caller tells
    // apart from "nothing to replace" by looking at Existente.
    if (fallo || n <= 0) {
        MensajeAviso(QStringLiteral("No hay número libre para la oferta"));
        return 0;
    }
    return int(n);
}

// Deletes the earlier document and writes the new one as a single step. Any way out before the
// commit returns 0 and leaves the earlier document in place.
int TImportacionRecibidoZoveNet::Transaccion(const TTipo& Tipo, const TRecibidoZoveNet& Leido, int Existente,
                                             const QStringList& Almacenes)
{
    try {
        TTransaccion t(m_odette.Database());
        // Drawn while the earlier document still exists, so its number is still in the table when
        // the next one is worked out.
        const int nuevo = NumeroSustituto(Tipo, Existente);
        // A 0 is a failure only when there is something to replace; for a new document it is the
        // normal value. The user has already been told.
        if (Existente != 0 && nuevo == 0)
            return t.Fallar();
        QString error;
        // The deletion comes before the import because orders and receipts reuse the number, which
        // would otherwise still be taken.
        if (Existente != 0 && !m_intercambio.EliminarImportadoZoveNet(QLatin1String(Tipo.Tipo), Existente, error)) {
            t.Fallar();
            MensajeAviso(error);
            return 0;
        }
        // An optional hook, called with 1 between deletion and import and with 2 between import
        // and commit; an exception thrown from it rolls back like any other.
        if (PuntoControl)
            PuntoControl(1);
        const int numero = LlamarImportador(Tipo, Leido, nuevo, Almacenes);
        // The importer has given its reasons; ending the transaction here also brings back the
        // document deleted above.
        if (numero == 0)
            return t.Fallar();
        if (PuntoControl)
            PuntoControl(2);
        // A commit that fails must not return the number, or the caller would open a document that
        // was not stored.
        if (!t.Confirmar()) {
            MensajeAviso(kTransaccionIncompleta);
            return 0;
        }
        return numero;
    } catch (const std::exception& e) {
        // Rolled back as the guard left the scope: the earlier document stands.
        MensajeAviso(QString::fromStdString(e.what()) + QStringLiteral("\r\n") + kTransaccionIncompleta);
        return 0;
    }
}

// Runs the transaction with messages gathered in a list, and shows them in one piece once it has
// ended.
int TImportacionRecibidoZoveNet::ImportarEnTransaccion(const TTipo& Tipo, const TRecibidoZoveNet& Leido, int Existente,
                                                       const QStringList& Almacenes)
{
    // No message waits on the user while the transaction holds the earlier document's locks.
    auto& mensajeria = TMensajeria::Instance();
    // If someone further out is already collecting, the list is theirs: it is neither restarted
    // nor switched off here, and the messages stay in it.
    const bool recopilaba = mensajeria.Recopilando();
    QString avisos;
    int numero = 0;
    {
        if (!recopilaba)
            mensajeria.InicializarListaMensajes(QStringLiteral("ON"));
        // A guard, so that collecting is also switched off if an exception passes through; left
        // on, later messages would go on being gathered unseen.
        const auto fin = qScopeGuard([&] {
            if (recopilaba)
                return;
            // Copied before collecting is switched off, so the texts do not depend on what the
            // switch does to the list.
            avisos = mensajeria.ListaMensajes;
            mensajeria.InicializarListaMensajes(QStringLiteral("OFF"));
        });
        numero = Transaccion(Tipo, Leido, Existente, Almacenes);
    }
    // Outside the block on purpose: collecting is off by now, so this message reaches the user
    // instead of the list.
    if (!avisos.trimmed().isEmpty())
        MensajeAviso(avisos.trimmed());
    return numero;
}

// Returns the number imported, or 0 when the user declines, a check fails or the document is an
// invoice. Each step relies on the one before: download, signature, reading, sender, earlier
// import, warehouses, and the transaction last.
int TImportacionRecibidoZoveNet::Importar(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
                                          TDestinoRecibidoZoveNet& Destino)
{
    const TTipo* tipo = TipoRecibido(TipoDocumento);
    if (!tipo)
        return 0;
    // A document that is no longer new needs the user's consent before it is fetched again; this
    // comes first, so a refusal costs no download.
    if (TBandejaEntradaZoveNet::EstadoGlobalZoveNet(Documento.SuperEstado, Documento.Estado) != QLatin1String("Nuevo") &&
        !Confirmado(QStringLiteral("El documento indicado ya ha sido descargado e integrado en Telvan. ¿Desea volver a "
                                   "repetir la descarga y la integración?")))
        return 0;
    Estado(QStringLiteral("Descargando archivo..."));
    QString ruta;
    if (!m_bandeja.Traer(Documento, TipoDocumento, m_bandeja.CarpetaDocumentos(),
                         TBandejaEntradaZoveNet::Extension(TipoDocumento, Documento.Formato), ruta))
        return 0;
    // The file's sender is trusted only once the platform vouches for the file.
    Estado(QStringLiteral("Comprobando la firma..."));
    if (!FirmaRecibidoZoveNet(m_intercambio, Documento.Id, TipoDocumento, Documento.Formato, ruta))
        return 0;
    // Declared at this level because leido may point at the temporary file; in a narrower scope it
    // would be deleted before the importer opens it.
    TArchivoTemporalZoveNet temporal;
    TRecibidoZoveNet leido;
    if (!LeerRecibidoZoveNet(m_intercambio, Documento.Id, TipoDocumento, Documento.Formato, ruta, temporal, leido))
        return 0;
    // The identifier inside the file must agree with the one the tray lists for the document,
    // country prefix aside.
    if (!MismoRemitenteZoveNet(leido.CIF, Documento.CIF)) {
        MensajeAviso(QStringLiteral("El remitente del documento no coincide con el CIF/NIF ") + Documento.CIF);
        return 0;
    }
    // Searched with the file's own identifier; for quotations and requests also without its first
    // two characters.
    const int remitente =
        RemitenteRecibidoZoveNet(m_odette.Conexion(), QLatin1String(tipo->Remitente), leido.CIF, tipo->SinPrefijo);
    if (remitente == 0)
        return 0;
    if (TipoDocumento == QLatin1String("Albaran"))
        AvisarPedidosInexistentes(leido);
    const QString importando = QStringLiteral("Importando el documento ") + TipoDocumento + QStringLiteral("...");
    // Invoices are entered in purchasing; the file stays in the folder.
    if (!tipo->Existente) {
        // The kind without a query for earlier imports stops here: the file was fetched and
        // checked, but no number is returned and Destino stays as it was.
        Estado(importando);
        return 0;
    }
    const int existente = Existente(*tipo, remitente, leido.Referencia);
    // A failed look-up stops as a refusal does. The question is put only when an earlier import
    // exists, and before any transaction is open.
    if (existente < 0 || (existente > 0 && !Sustituir(*tipo, existente, remitente, leido.Referencia)))
        return 0;
    Estado(importando);
    // A receipt's warehouses are asked before its transaction opens.
    QStringList almacenes;
    if (TipoDocumento == QLatin1String("Albaran")) {
        QString mensajes;
        const std::optional<QStringList> elegidos =
            m_intercambio.AlmacenesAlbaranRecibido(leido.Fichero, leido.UBL, mensajes);
        // No value means that the warehouses could not be settled and ends the import with the
        // reason; an empty list is a valid answer and goes on.
        if (!elegidos) {
            MensajeAviso(mensajes.trimmed());
            return 0;
        }
        almacenes = *elegidos;
    }
    const int numero = ImportarEnTransaccion(*tipo, leido, existente, almacenes);
    // Filled on success alone, so a caller can rely on it only when the number returned is not 0.
    if (numero != 0)
        Destino = {QString::fromUtf8(tipo->Clase), QString::fromUtf8(tipo->Programa), {numero}, {}};
    return numero;
}
