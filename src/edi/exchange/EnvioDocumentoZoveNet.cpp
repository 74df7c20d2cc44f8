// The send of one document to the platform: its state in ZOVEDOC (asking before a resend), the
// recipient's tax id, the partner's format, the document's file, its manifest, the send, and
// the document's new row with the replaced row closed, both in one transaction.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TMDCompras.h"
#include "sales/engine/TMDFacturacion.h"

namespace
{

// What the dispatcher knows of a document word: where the partner and the tax id are, whether
// the partner is a supplier, and its format instruction.
struct TClaseDocumentoZNE {
    // The word is compared exactly, case included, and is also what ZOVEDOC stores in
    // TipoDocumento. A new word needs an entry here, a writer in EscribirDocumentoZoveNet or its
    // register, and a pair in kTipos, without which its manifest carries the role "*".
    const char* Tipo;
    // Columns are read by position, tax id first and partner code second, and the single
    // placeholder takes the document number.
    const char* Consulta; // the tax id and the partner's code of the document given
    // Decides who is asked for the format instruction: Compras() when true, Facturacion() when
    // false.
    bool Proveedor;
    const char* Instruccion;
};

// An invoice gives the tax id kept on its own row; the other documents take it from the partner's
// record. The LEFT JOIN keeps the document's row when the partner is missing, so the tax id
// arrives null and reads as empty text.
const TClaseDocumentoZNE kClases[] = {
    {"Pedido", "SELECT P.CIF, D.CodigoProveedor FROM PEDIDOC D LEFT JOIN PROVEEDR P ON P.Codigo = D.CodigoProveedor "
               "WHERE D.NumeroPedido = ?",
     true, "FormatoZNEPedido"},
    {"Albaran", "SELECT C.CIF, D.CodigoCliente FROM ALBARAN D LEFT JOIN CLIENTE C ON C.Codigo = D.CodigoCliente "
                "WHERE D.NumeroAlbaran = ?",
     false, "FormatoZNEAlbaran"},
    {"Factura", "SELECT CIF, CodigoCliente FROM FACTURA WHERE NumeroFactura = ?", false, "FormatoZNEFactura"},
    {"Oferta", "SELECT C.CIF, D.CodigoCliente FROM OFERTA D LEFT JOIN CLIENTE C ON C.Codigo = D.CodigoCliente "
               "WHERE D.NumeroOferta = ?",
     false, "FormatoZNEOferta"},
    {"SolcOferta", "SELECT P.CIF, D.CodigoProveedor FROM SOLICTD D LEFT JOIN PROVEEDR P ON P.Codigo = D.CodigoProveedor "
                   "WHERE D.NumeroSolicitud = ?",
     true, "FormatoZNESolicitudOferta"},
};

// The pointer leads into the static table, so the caller neither frees it nor needs to copy the
// entry; null means the word is unknown.
const TClaseDocumentoZNE* Clase(const QString& tipo)
{
    for (const auto& c : kClases)
        if (tipo == QLatin1String(c.Tipo))
            return &c;
    return nullptr;
}

} // namespace

// Writers added here are shared by all instances. The static lives inside the function, so it is
// built on first use and can be filled from another file's static initialiser, whatever the order
// in which they run.
QHash<QString, std::function<QString(TIntercambioOdette&, int)>>& TIntercambioOdette::EscritoresZoveNet()
{
    static QHash<QString, std::function<QString(TIntercambioOdette&, int)>> escritores;
    return escritores;
}

// The result joins both state columns, as in "OPEN-NEW". Empty text with an empty Error means
// there is no row, that is, no send on record; empty text with Error set means the query failed.
QString TIntercambioOdette::EstadoZoveNet(const QString& TipoDocumento, int NumeroDocumento, int IdDocumento,
                                          int& IdActual, QString& Error) const
{
    // With an id that exact row is read. Without one the document may have several rows, a resend
    // adding one more, and the descending order puts the highest id in row 0, the only row read.
    const TSqlResult r =
        IdDocumento != 0
            ? Conexion().Execute(QStringLiteral("SELECT SuperEstadoZNET, EstadoZNET, IdDocumentoZNET FROM ZOVEDOC "
                                                "WHERE IdDocumentoZNET = ?"),
                                 {IdDocumento})
            : Conexion().Execute(QStringLiteral("SELECT SuperEstadoZNET, EstadoZNET, IdDocumentoZNET FROM ZOVEDOC "
                                                "WHERE TipoDocumento = ? AND NumeroDocumento = ? "
                                                "ORDER BY IdDocumentoZNET DESC"),
                                 {TipoDocumento, NumeroDocumento});
    // Cleared before the early returns, so a failure or a missing row cannot leave an old id with
    // the caller.
    IdActual = 0;
    if (!r.ok) {
        Error = r.error;
        return {};
    }
    if (r.rows.isEmpty())
        return {};
    IdActual = r.rows[0][2].toInt();
    // Two null columns give "-", which is not empty: the sender then takes the document as sent in
    // a state that allows no resend.
    return r.rows[0][0].toString().trimmed() + QLatin1Char('-') + r.rows[0][1].toString().trimmed();
}

// Returns the path of the file written, a text starting with "Error:", or empty when the word has
// no writer. The caller tells the three apart by that prefix.
QString TIntercambioOdette::EscribirDocumentoZoveNet(const QString& TipoDocumento, int NumeroDocumento,
                                                     const QString& Formato)
{
    // A registered writer is tried first and so replaces the built-in one for its word; it is not
    // given Formato. For a word not registered, value() returns an empty function, which tests
    // false.
    if (const auto escritor = EscritoresZoveNet().value(TipoDocumento))
        return escritor(*this, NumeroDocumento);
    if (TipoDocumento == QLatin1String("Pedido"))
        return GenerarPedidoComprasZoveNet(NumeroDocumento);
    if (TipoDocumento == QLatin1String("Factura"))
        return GenerarFacturaZoveNet(NumeroDocumento);
    // The delivery note is the one built-in document with two writers; the calls for the others do
    // not look at Formato.
    if (TipoDocumento == QLatin1String("Albaran"))
        return Formato == QLatin1String("UBL") ? GenerarAlbaranUBLZoveNet(NumeroDocumento)
                                                : GenerarAlbaranZoveNet(NumeroDocumento);
    if (TipoDocumento == QLatin1String("Oferta"))
        return GenerarOfertaUBLZoveNet(NumeroDocumento);
    if (TipoDocumento == QLatin1String("SolcOferta"))
        return GenerarSolicitudOfertaUBLZoveNet(NumeroDocumento);
    return {};
}

// A text starting with "Error:" is for the caller to show. Empty text covers a completed send, but
// also an unknown word, a refused resend and failures already shown with MensajeAviso, so it does
// not prove that the document went out.
QString TIntercambioOdette::EnviarDocumentoZoveNet(const QString& TipoDocumento, int NumeroDocumento,
                                                   int IdDocumentoZoveNet, const QString& Formato)
{
    const TClaseDocumentoZNE* clase = Clase(TipoDocumento);
    if (!clase)
        return {};
    const QString documento = TipoDocumento + QStringLiteral(" N.") + QString::number(NumeroDocumento);
    QString error;
    int idActual = 0;
    const QString estado = EstadoZoveNet(TipoDocumento, NumeroDocumento, IdDocumentoZoveNet, idActual, error);
    if (!error.isEmpty())
        return QStringLiteral("Error: ") + error;
    // Only a document still in OPEN-NEW can be replaced. A row closed by an earlier replacement
    // reads "CLOSED-MODIFIED" and is refused, while no row at all passes as a first send.
    const bool abierto = estado == QLatin1String("OPEN-NEW");
    if (!estado.isEmpty() && !abierto)
        return QStringLiteral("Error: El documento de ") + documento +
               QStringLiteral(" ya ha sido enviado y no es posible su reenvío debido a su estado actual en la "
                              "plataforma Zove Net.");
    int reemplazado = abierto ? idActual : 0;
    // The question is put only when the caller gave no id; naming the row to replace counts as the
    // decision already taken. An answer other than "SI" ends here, before a file is written.
    if (abierto && IdDocumentoZoveNet == 0) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral("El documento de ") + documento +
                                    QStringLiteral(" ya ha sido enviado anteriormente. ¿Desea reenviarlo y sustituirlo "
                                                   "por el envío anterior?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return {};
        // RegistrarEnvioZoveNet takes 0 as "nothing to replace", so going on without an id would
        // leave the old row open beside the new one.
        if (reemplazado == 0)
            return QStringLiteral("Error: No ha sido posible reenviar el documento de ") + documento +
                   QStringLiteral(" porque no tiene identificador Zove Net.");
    }

    const TSqlResult socio = Conexion().Execute(QString::fromLatin1(clase->Consulta), {NumeroDocumento});
    // A failed query, a missing document and a null tax id all end as empty text. The read of row
    // 0 further down relies on EsCIFValido refusing it.
    const QString cif = socio.ok && !socio.rows.isEmpty() ? socio.rows[0][0].toString().trimmed() : QString();
    if (!TMDFacturacion::EsCIFValido(cif))
        return QStringLiteral("Error: El destinatario del documento de ") + documento +
               QStringLiteral(" no tiene el CIF definido o es incorrecto.");
    QString formato = Formato;
    const int codigo = socio.rows[0][1].toInt();
    // The caller's format wins over the partner's instruction. A null partner code reads as 0 and
    // skips the lookup, leaving the format empty, which is sent as XMLTLR.
    if (formato.isEmpty() && codigo != 0)
        formato = clase->Proveedor
                      ? Compras().GetValorInstruccionProveedor(codigo, QString::fromLatin1(clase->Instruccion))
                      : Facturacion().GetValorInstruccionCliente(codigo, QString::fromLatin1(clase->Instruccion));
    formato = formato.trimmed();

    // The file must be complete before the manifest is made, because the manifest carries its MD5.
    const QString archivo = EscribirDocumentoZoveNet(TipoDocumento, NumeroDocumento, formato);
    if (archivo.startsWith(QLatin1String("Error:"))) {
        MensajeAviso(archivo);
        return {};
    }
    if (archivo.isEmpty())
        return QStringLiteral("Error: No ha sido posible generar el documento de ") + documento +
               QStringLiteral(" en formato xml.");
    const bool ubl = formato == QLatin1String("UBL");
    const QString manifiesto = GetManifestZoveNet(ubl ? QStringLiteral("UBL") : QStringLiteral("XMLTLR"), archivo, cif,
                                                  TipoDocumento, QString::number(NumeroDocumento), {}, {});
    if (manifiesto.startsWith(QLatin1String("Error:"))) {
        MensajeAviso(manifiesto);
        return {};
    }
    // On 0 the reason has already been shown to the user, and ZOVEDOC stays as it was, with the
    // previous row still open.
    const int id = EnviarArchivoZoveNet(archivo, manifiesto);
    if (id == 0)
        return {};
    // By now the platform has accepted the document, so an error returned from here concerns only
    // the rows in ZOVEDOC.
    return RegistrarEnvioZoveNet(TipoDocumento, NumeroDocumento, id, reemplazado);
}

QString TIntercambioOdette::RegistrarEnvioZoveNet(const QString& TipoDocumento, int NumeroDocumento, int IdDocumento,
                                                  int IdReemplazado)
{
    const QString documento = TipoDocumento + QStringLiteral(" N.") + QString::number(NumeroDocumento);
    // Replacing 850 with 900 inserts 900 as OPEN-NEW and turns 850 into CLOSED-MODIFIED. If only
    // the insert held, both would read as open; if only the update held, the document would seem
    // closed with no successor.
    TTransaccion t(m_odette->Database());
    const TSqlResult i = Conexion().Execute(QStringLiteral("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, "
                                                           "NumeroDocumento, SuperEstadoZNET, EstadoZNET) "
                                                           "VALUES (?, ?, ?, 'OPEN', 'NEW')"),
                                            {IdDocumento, TipoDocumento, NumeroDocumento});
    if (!i.ok) {
        t.Fallar();
        return QStringLiteral("Error: Se ha producido un error al insertar el documento de ") + documento;
    }
    // 0 marks a first send, with no earlier row to close.
    if (IdReemplazado != 0) {
        const TSqlResult u = Conexion().Execute(QStringLiteral("UPDATE ZOVEDOC SET SuperEstadoZNET = 'CLOSED', "
                                                               "EstadoZNET = 'MODIFIED' WHERE IdDocumentoZNET = ?"),
                                                {IdReemplazado});
        if (!u.ok) {
            t.Fallar();
            return QStringLiteral("Error: Se ha producido un error en la actualización del estado del documento de ") +
                   documento + QStringLiteral("\r\n") + u.error;
        }
    }
    // The commit can fail too, and is reported with the same text as a failed insert.
    if (!t.Confirmar())
        return QStringLiteral("Error: Se ha producido un error al insertar el documento de ") + documento;
    return {};
}
