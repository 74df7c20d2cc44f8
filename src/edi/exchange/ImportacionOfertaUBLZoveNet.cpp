// A supplier's UBL quotation imported as a supplier quote and a customer's UBL request for
// quotation as a customer quote. The helper library reads the document into Name=Value texts
// and writes its attachments beside it; the partner is found by its tax identifier (also
// without its country prefix), the address and carrier by name, each line's article by our
// code or the partner's. Header, lines and attachments are one transaction, and the number is
// taken through the numbering service's bounded insert.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"
#include "edi/exchange/TextosOfertaUBL.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcZNE.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace
{
// Splits the header text into its Name=Value pairs and the attachment list into its entries; the
// text of the lines goes to LineasOfertaUBL without it.
const QString kFinRecibido = QStringLiteral("\r\n");
// Tries of a header number before the import gives up: each refused one was taken meanwhile.
constexpr int kIntentosOfertaRecibida = 20;

using TFilaRecibida = QList<QPair<QString, QVariant>>;
using TParesRecibidos = QHash<QString, QString>;

// The blanks go before the cut, so they take no room in the column: "  ABCDEF " with Largo 4 gives
// "ABCD". With Largo 0, the default, the text comes back whole.
QString TextoRecibido(const TParesRecibidos& p, const char* Clave, int Largo = 0)
{
    const QString v = ValorOfertaUBL(p, QLatin1String(Clave)).trimmed();
    return Largo > 0 ? v.left(Largo) : v;
}

// A number of the document (decimal comma); none when empty, the import ends on a non-number.
QVariant NumeroRecibido(const TParesRecibidos& p, const char* Clave, const QString& Donde)
{
    // The key serves twice, to find the value and to name the field in the message, with Donde
    // telling the header or line it belongs to.
    const auto v = NumeroImportadoZoveNet(TextoRecibido(p, Clave), QLatin1String(Clave), Donde);
    // An absent number stays an invalid QVariant, which InsertarRecibido leaves out of the insert,
    // while a 0 given by the document is written as 0.
    return v ? QVariant(*v) : QVariant();
}

// A date of the document in the program's fixed form; none when empty, the import ends on one
// that does not read.
QVariant FechaRecibida(const TParesRecibidos& p, const char* Clave)
{
    const QString t = TextoRecibido(p, Clave);
    // Tested before the date is read: an absent date is allowed, and without this return it would
    // reach the validity check and end the import.
    if (t.isEmpty())
        return {};
    const QDateTime f = LeerFechaZoveNet(t);
    if (!f.isValid())
        FallarImportacionZoveNet(QStringLiteral("La fecha \"%1\" no es válida.").arg(t));
    // Only the day is kept, at midnight, whatever time the text carried.
    return QDateTime(f.date(), QTime(0, 0));
}

// A code looked up: none when it was not found (empty or 0), else the value as read.
QVariant CodigoHallado(const QVariant& Valor)
{
    const QString t = Valor.toString().trimmed();
    // The test runs on the trimmed text but the value goes back untouched. Null, "", "  " and "0"
    // count as not found; a code such as "00" is a real one and passes.
    return Valor.isNull() || t.isEmpty() || t == QLatin1String("0") ? QVariant() : Valor;
}

// A record inserted with the values it has: empty ones are not written.
TSqlResult InsertarRecibido(TSqlConnection& c, const QString& Tabla, const TFilaRecibida& Fila)
{
    // The three lists grow together, one entry per column written, so the marks and the bound
    // values stay in step when a column is skipped.
    QStringList columnas, marcas;
    QVariantList valores;
    for (const auto& [columna, valor] : Fila) {
        // A skipped column is left to the database's default. Zero numbers are not empty and are
        // written; a text is dropped only at length zero, so callers trim theirs first where
        // blanks should not count.
        if (!valor.isValid() || valor.isNull() ||
            (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()))
            continue;
        columnas << columna;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    // Table and column names are joined into the statement as text, so they must come from
    // constants in the code, never from the document; the values are bound. The result goes back
    // unjudged because the header insert needs a refusal as a result, to try another number, and
    // not as an exception.
    return c.Execute(QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") +
                         columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                         marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                     valores);
}

// The first partner (lowest code) of a tax identifier, else of it without its first two
// characters (a country prefix the partner's record lacks); empty when none.
QVariantMap PartnerPorCIF(TSqlConnection& c, const QString& Tabla, const QString& Columnas,
                          const QString& Cif)
{
    // The identifier as given wins over the shortened one: "ESX123" is looked up whole and only
    // then as "X123". An identifier of one or two characters leaves nothing for the second try,
    // which is skipped.
    for (const QString& cif : {Cif, Cif.mid(2)}) {
        if (cif.isEmpty())
            continue;
        const TSqlResult r = c.Execute(QStringLiteral("SELECT ") + Columnas + QStringLiteral(" FROM ") +
                                           Tabla + QStringLiteral(" WHERE CIF = ? ORDER BY Codigo LIMIT 1"),
                                       {cif});
        // A query that fails ends the import; taken as "no rows" it would store the quote without
        // its partner.
        if (!r.ok)
            FallarImportacionZoveNet(r.error);
        if (!r.rows.isEmpty())
            return FilasAMapas(r).first();
    }
    // No partner is not an error here: the callers carry on and store the quote without a partner
    // code.
    return {};
}

// The article of a line: our code when it is an article (with its descriptions), else the
// lowest article of the partner's specifications with the partner's code (with theirs).
struct TArticuloLinea {
    // An empty Codigo is the sign that no article was found; both callers and ArticuloDeLinea
    // itself rely on it.
    QString Codigo, Descripcion, Ampliada;
};

TArticuloLinea ArticuloDeLinea(TSqlConnection& c, const QString& Propio, const QString& DelPartner,
                               const char* Tabla, const char* Columna, int Partner)
{
    // Reads the row by position (code, description, extended description), so both statements
    // below must keep their columns in that order.
    const auto buscar = [&](const QString& Sql, const QVariantList& v) {
        const TSqlResult r = c.Execute(Sql, v);
        if (!r.ok)
            FallarImportacionZoveNet(r.error);
        return r.rows.isEmpty() ? TArticuloLinea{}
                                : TArticuloLinea{r.rows[0].value(0).toString(),
                                                 TextoValor(r.rows[0].value(1)),
                                                 TextoValor(r.rows[0].value(2))};
    };
    // Our code is accepted only if ARTICULO has it. A code the partner filled in wrongly falls
    // through to the search by the partner's own code instead of being stored as it came.
    if (!Propio.isEmpty()) {
        const TArticuloLinea a = buscar(
            QStringLiteral("SELECT Codigo, Descripcion, DescripcionAmpliada FROM ARTICULO WHERE Codigo = ?"),
            {Propio});
        if (!a.Codigo.isEmpty())
            return a;
    }
    // With neither code usable the line stays without an article and keeps the document's
    // description.
    if (DelPartner.isEmpty())
        return {};
    // The table and column are our constants; the code is bound.
    return buscar(QStringLiteral("SELECT CodigoArticulo, Descripcion, DescripcionAmpliada FROM ") +
                      QLatin1String(Tabla) + QStringLiteral(" WHERE ") + QLatin1String(Columna) +
                      QStringLiteral(" = ? AND CodigoAlternativo = ? ORDER BY CodigoArticulo LIMIT 1"),
                  {Partner, DelPartner});
}

// What both received quotes take alike: the partner's name, payment terms and currency (rate
// 1), the sender's name and address as the document gives them, the state, the carrier by its
// name, the carriage and the remarks.
TFilaRecibida DatosDelRemitente(TSqlConnection& c, const TParesRecibidos& h, const QVariantMap& Partner,
                        const QString& Estado)
{
    // Only the name, payment terms and currency come from the partner's record. Callers append
    // their own columns to this list, so a column named here must not be repeated there: the
    // insert would name it twice and be refused.
    return {{"Nombre", Campo(Partner, "Nombre").toString().left(40)},
            {"RazonSocial", TextoRecibido(h, "RazonSocial", 100)},
            {"Direccion", TextoRecibido(h, "Direccion", 100)},
            {"CodigoPostal", TextoRecibido(h, "CodigoPostal", 20)},
            {"Poblacion", TextoRecibido(h, "Poblacion", 40)},
            {"Provincia", TextoRecibido(h, "Provincia", 40)},
            {"Pais", TextoRecibido(h, "Pais", 40)},
            {"CodigoFPago", CodigoHallado(Campo(Partner, "CodigoFPago"))},
            {"CodigoMoneda", CodigoHallado(Campo(Partner, "CodigoMoneda"))},
            {"Cambio", 1.0},
            {"EstadoGlobal", Estado},
            {"CodigoTransporte", CodigoHallado(TransportePorNombreZoveNet(c, TextoRecibido(h, "TRANSPRT_Nombre")))},
            {"TipoPortes", TextoRecibido(h, "TipoPortes", 10)},
            {"Observaciones", TextoRecibido(h, "Observaciones")}};
}

// The article's descriptions; the line's own when the article has none.
void DescripcionDeLinea(const TArticuloLinea& a, const TParesRecibidos& l, QString& Descripcion,
                        QString& Ampliada)
{
    // The two descriptions are taken as a pair, never mixed. An article with a short description
    // and no extended one leaves the extended one empty, even if the document's line brings its
    // own.
    const bool delArticulo = !a.Descripcion.isEmpty() || !a.Ampliada.isEmpty();
    // Only the short description is cut to the column; the extended one is passed on whole, and
    // the document's is not trimmed either, so its layout survives.
    Descripcion = (delArticulo ? a.Descripcion : TextoRecibido(l, "Descripcion")).left(kLargoDescripcionOferta);
    Ampliada = delArticulo ? a.Ampliada : ValorOfertaUBL(l, QStringLiteral("DescripcionAmpliada"));
}

// The attachments the library wrote beside the document are ours to remove, whatever the
// outcome: stored, they live in BLOBTAB.
void BorrarAdjuntosRecibidos(const QStringList& Adjuntos)
{
    // An entry is "key;path". Everything after the first semicolon is taken, so a path with
    // semicolons of its own stays whole: "7|1;/tmp/a;b.pdf" gives "/tmp/a;b.pdf". A file that
    // cannot be removed is passed over and does not change the import's result.
    for (const QString& a : Adjuntos)
        QFile::remove(a.section(QLatin1Char(';'), 1));
}

QString DondeLinea(int Linea)
{
    return QStringLiteral("la línea ") + QString::number(Linea);
}
} // namespace

// Reads either kind of document, chosen by Oferta, into header pairs, line pairs and attachment
// entries. On false the user has already been told why, so the caller just returns 0.
bool TIntercambioOdette::LeerRecibidoUBL(bool Oferta, const QString& Fichero, TParesRecibidos& Cabecera,
                                         QList<TParesRecibidos>& Lineas, QStringList& Adjuntos)
{
    QString cabecera, lineas, adjuntos;
    TbcZNE zne;
    const QString respuesta =
        Oferta ? zne.ImportarDocumentoOfertaUBL(Fichero, cabecera, lineas, adjuntos)
               : zne.ImportarDocumentoSolicitudOfertaUBL(Fichero, cabecera, lineas, adjuntos);
    // Filled before any check can return: the caller's cleanup works from this list, and files
    // already written must go even when the document is refused.
    Adjuntos = adjuntos.split(kFinRecibido, Qt::SkipEmptyParts);
    // The library reports failure in the text it returns, by this prefix; any other answer counts
    // as success.
    if (respuesta.startsWith(QLatin1String("Error:"))) {
        MensajeAviso(respuesta);
        return false;
    }
    Cabecera = ParesOfertaUBL(cabecera, kFinRecibido);
    // Both imports look the partner up by this identifier, so a document without one stops here,
    // before the database is touched.
    if (TextoRecibido(Cabecera, "CIF").isEmpty()) {
        MensajeAviso(QStringLiteral("El archivo XML no tiene el CIF/NIF definido."));
        return false;
    }
    Lineas = LineasOfertaUBL(lineas);
    // The lines the document counts, when it counts fewer than it holds.
    bool ok = false;
    // A missing or non-numeric count leaves ok false and the lines as they are. With 5 lines held,
    // a count of 2 keeps the first 2, 7 keeps the 5, and 0 keeps none.
    const int cantidad = ValorOfertaUBL(Cabecera, QStringLiteral("CantidadLineas")).trimmed().toInt(&ok);
    if (ok && cantidad >= 0 && cantidad < Lineas.size())
        Lineas = Lineas.mid(0, cantidad);
    return true;
}

// Inserts the header under the number given, or the next free one when Numero is 0 or less, and
// returns the number it really got. Callers must use that one, as it may differ from the one they
// asked for.
int TIntercambioOdette::InsertarCabeceraRecibida(const QString& Tabla, int Numero, const TFilaRecibida& Fila)
{
    TSqlConnection& c = Conexion();
    const auto insertar = [&](qint64 n) {
        // Each try works on a fresh copy; prepending to the shared row would pile up one
        // NumeroOferta per refused try.
        TFilaRecibida fila = Fila;
        fila.prepend(qMakePair(QStringLiteral("NumeroOferta"), QVariant(n)));
        return InsertarRecibido(c, Tabla, fila);
    };
    // A number given and taken meanwhile gives the next one, as the next free one does.
    const TNumeracion::TResultado r =
        Numero > 0 ? TNumeracion::InsertarConReintento([&](int i) { return qint64(Numero) + i; },
                                                       insertar, kIntentosOfertaRecibida)
                   : TNumeracion(c).InsertarSiguiente(Tabla, QStringLiteral("NumeroOferta"),
                                                      insertar, kIntentosOfertaRecibida);
    // Running out of numbers has its own message; for any other failure the service's reason is
    // shown.
    if (!r.Ok())
        FallarImportacionZoveNet(r.SinNumero ? QStringLiteral("No hay número libre para la oferta")
                                             : r.Motivo());
    return int(r.Numero);
}

// Stores the attachments whose key in the document is Clave under our record's key ClaveNueva. It
// is called once for the header and once per line over the same list, picking its own entries each
// time.
void TIntercambioOdette::GuardarAdjuntosRecibidos(const QStringList& Adjuntos, const QString& Clave,
                                                  const QString& Tabla, const QString& ClaveNueva)
{
    for (int i = 0; i < Adjuntos.size(); ++i) {
        const QString& linea = Adjuntos.at(i);
        const qsizetype puntoycoma = linea.indexOf(QLatin1Char(';'));
        // The whole key must match, so the header's "A7" does not also take "A7|1", which belongs
        // to a line. Entries without a semicolon have no path and are skipped.
        if (puntoycoma < 0 || linea.left(puntoycoma) != Clave)
            continue;
        const QFileInfo archivo(linea.mid(puntoycoma + 1));
        // The name carries the position in the full list, not a count per record: entries 0 and 3
        // of one header become Entrada-Documento000 and Entrada-Documento003. The data module is
        // needed only once an attachment matches; a failure ends the import before the transaction
        // is confirmed.
        if (!ModuloDatos ||
            !ModuloDatos->SetArchivoEnBLOBTAB(
                Tabla, ClaveNueva, QStringLiteral("Entrada-Documento%1").arg(i, 3, 10, QLatin1Char('0')),
                archivo.suffix().toUpper(), archivo.filePath(), archivo.fileName()))
            FallarImportacionZoveNet(QStringLiteral("No ha sido posible guardar el documento adjunto ") +
                                     archivo.fileName());
    }
}

// Writes what the callers have already read and checked. Lineas and ClavesLineas must run in
// parallel, one key per line in the same order. Failures leave as exceptions, which the callers
// turn into a message.
int TIntercambioOdette::GrabarOfertaRecibida(const QString& Tabla, const QString& TablaLineas,
                                             int Numero, const TFilaRecibida& Cabecera,
                                             const QList<TFilaRecibida>& Lineas, const QString& Suya,
                                             const QStringList& ClavesLineas,
                                             const QStringList& Adjuntos)
{
    // Opened before the header is inserted, so that the number taken, the attachments and the
    // lines are confirmed together at the end.
    TTransaccion t(m_odette->Database());
    const int numero = InsertarCabeceraRecibida(Tabla, Numero, Cabecera);
    GuardarAdjuntosRecibidos(Adjuntos, Suya, Tabla, QString::number(numero));
    for (int i = 0; i < Lineas.size(); ++i) {
        TFilaRecibida f = Lineas.at(i);
        // The number goes in only now, because the header's insert may have ended on another than
        // the one asked for.
        f.prepend(qMakePair(QStringLiteral("NumeroOferta"), QVariant(numero)));
        const TSqlResult r = InsertarRecibido(Conexion(), TablaLineas, f);
        if (!r.ok)
            FallarImportacionZoveNet(
                QStringLiteral("No ha sido posible insertar la línea %1: %2").arg(i + 1).arg(r.error));
        // Translates the document's key into ours: for quotation "A7" stored as 2048, its second
        // line, called "20" there, is looked up as "A7|20" and stored as "2048|2". The i + 1 must
        // agree with the Linea the callers wrote in the row.
        GuardarAdjuntosRecibidos(Adjuntos, Suya + QLatin1Char('|') + ClavesLineas.at(i), TablaLineas,
                                 QString::number(numero) + QLatin1Char('|') + QString::number(i + 1));
    }
    if (!t.Confirmar())
        FallarImportacionZoveNet(QStringLiteral("No ha sido posible grabar la oferta"));
    return numero;
}

// Stores a supplier's quotation in OFERTAP and LOFERTAP, with prices, discounts and amounts as the
// document gives them. Returns the quote's number, or 0 once the reason has been shown.
int TIntercambioOdette::ImportarOfertaUBLZoveNet(const QString& FicheroZoveNetXML, int NumeroOferta)
{
    TParesRecibidos h;
    QList<TParesRecibidos> lineas;
    QStringList adjuntos;
    // Set before the document is read, since the files may exist even if reading fails. It holds
    // the list by reference, so it sees the entries added later, and it runs after the attachments
    // have been stored.
    const auto limpiar = qScopeGuard([&] { BorrarAdjuntosRecibidos(adjuntos); });
    if (!LeerRecibidoUBL(true, FicheroZoveNetXML, h, lineas, adjuntos))
        return 0;
    const QString cif = TextoRecibido(h, "CIF");
    TSqlConnection& c = Conexion();
    try {
        const QVariantMap p = PartnerPorCIF(c, QStringLiteral("PROVEEDR"),
                                            QStringLiteral("Codigo, Nombre, CodigoFPago, CodigoMoneda"), cif);
        // Used for the article search alone; the rows take the code through CodigoHallado, so an
        // unknown supplier leaves the column out instead of writing 0.
        const int proveedor = Campo(p, "Codigo").toInt();
        const QString cabecera = QStringLiteral("la cabecera");
        const QVariant fecha = FechaRecibida(h, "FechaOferta"), validez = FechaRecibida(h, "FechaValidez");
        const QString recepcion = TextoRecibido(h, "DIRRECEP_Direccion");
        // The address must equal the stored one exactly; when several do, the lowest code is
        // taken. An empty text is not searched, as it could match a record with no address.
        const QString direccion =
            recepcion.isEmpty()
                ? QString()
                : PrimerValorZoveNet(c, QStringLiteral("SELECT Codigo FROM DIRRECEP WHERE Direccion = ? "
                                                       "ORDER BY Codigo LIMIT 1"),
                                     {recepcion});
        TFilaRecibida fila = DatosDelRemitente(c, h, p, kOfertaOfertada);
        fila << TFilaRecibida{
            {"Fecha", fecha},
            {"FechaValidez", validez},
            {"CodigoProveedor", CodigoHallado(Campo(p, "Codigo"))},
            {"CodigoDireccionRecepcion", direccion.left(10)},
            {"DtoPPago", NumeroRecibido(h, "DtoPPago", cabecera)},
            {"RgoFinanciacion", NumeroRecibido(h, "RgoFinanciacion", cabecera)},
            {"DtoComercial", NumeroRecibido(h, "DtoComercial", cabecera)},
            {"DtoEspecial", NumeroRecibido(h, "DtoEspecial", cabecera)},
            {"SuOferta", TextoRecibido(h, "NumeroOferta", 20)}};
        // Every value is read before anything is written.
        QList<TFilaRecibida> filas;
        // The document's own line identifiers, kept beside the rows because ours are numbered by
        // position: lines "10" and "20" are stored as 1 and 2, yet their attachments still name
        // "10" and "20".
        QStringList clavesLineas;
        for (int i = 0; i < lineas.size(); ++i) {
            const TParesRecibidos& l = lineas.at(i);
            const int n = i + 1;
            const TArticuloLinea a = ArticuloDeLinea(c, TextoRecibido(l, "CodigoArticulo"),
                                                     TextoRecibido(l, "PROVARTI_CodigoAlternativo"), "PROVARTI",
                                                     "CodigoProveedor", proveedor);
            QString descripcion, ampliada;
            DescripcionDeLinea(a, l, descripcion, ampliada);
            // A line whose article was not found is stored all the same, without CodigoArticulo.
            // The quote's dates and supplier are repeated on each line.
            filas << TFilaRecibida{{"Linea", n},
                           {"CodigoArticulo", a.Codigo.left(30)},
                           {"Descripcion", descripcion},
                           {"DescripcionAmpliada", ampliada},
                           {"Cantidad", NumeroRecibido(l, "Cantidad", DondeLinea(n))},
                           {"Cantidad2", NumeroRecibido(l, "Cantidad2", DondeLinea(n))},
                           {"Precio", NumeroRecibido(l, "Precio", DondeLinea(n))},
                           {"Dto1", NumeroRecibido(l, "Dto1", DondeLinea(n))},
                           {"Dto2", NumeroRecibido(l, "Dto2", DondeLinea(n))},
                           {"Dto3", NumeroRecibido(l, "Dto3", DondeLinea(n))},
                           {"Importe", NumeroRecibido(l, "Importe", DondeLinea(n))},
                           {"PorcentajeIVA", NumeroRecibido(l, "PorcentajeIVA", DondeLinea(n))},
                           {"PorcentajeRgo", NumeroRecibido(l, "PorcentajeRgo", DondeLinea(n))},
                           {"Version", TextoRecibido(l, "Version", 20)},
                           {"FechaEntrega", FechaRecibida(l, "FechaEntrega")},
                           {"UnidadMedida", TextoRecibido(l, "UnidadMedida", 5)},
                           {"CodigoProveedor", CodigoHallado(Campo(p, "Codigo"))},
                           {"Estado", kOfertaOfertada},
                           {"FechaOferta", fecha},
                           {"FechaValidez", validez}};
            clavesLineas << TextoRecibido(l, "Linea");
        }
        // The supplier's number goes whole, since attachment keys are compared in full; the copy
        // stored in SuOferta is cut to 20 characters.
        return GrabarOfertaRecibida(QStringLiteral("OFERTAP"), QStringLiteral("LOFERTAP"), NumeroOferta,
                                    fila, filas, TextoRecibido(h, "NumeroOferta"), clavesLineas, adjuntos);
    } catch (const std::exception& x) {
        // The helpers above report by exception, so a bad number, an unreadable date or a refused
        // insert ends here with its message and no number.
        MensajeAviso(QString::fromStdString(x.what()));
        return 0;
    }
}

// Stores a customer's request in OFERTA and LOFERTA. Unlike the supplier's quotation, prices,
// discounts, taxes and amounts are ours: they come from the stock module, and nothing is read from
// the document for them.
int TIntercambioOdette::ImportarSolicitudOfertaUBLZoveNet(const QString& FicheroZoveNetXML,
                                                          int NumeroOferta)
{
    TParesRecibidos h;
    QList<TParesRecibidos> lineas;
    QStringList adjuntos;
    const auto limpiar = qScopeGuard([&] { BorrarAdjuntosRecibidos(adjuntos); });
    if (!LeerRecibidoUBL(false, FicheroZoveNetXML, h, lineas, adjuntos))
        return 0;
    const QString cif = TextoRecibido(h, "CIF");
    TSqlConnection& c = Conexion();
    try {
        const QVariantMap p = PartnerPorCIF(
            c, QStringLiteral("CLIENTE"),
            QStringLiteral("Codigo, Nombre, CodigoFPago, CodigoAgente, CodigoMoneda, CodigoResponsableCuenta"),
            cif);
        const int cliente = Campo(p, "Codigo").toInt();
        const int moneda = Campo(p, "CodigoMoneda").toInt();
        const QVariant solicitud = FechaRecibida(h, "Fecha"), limite = FechaRecibida(h, "FechaLimite");
        const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
        const QString entrega = TextoRecibido(h, "DIRCCION_Direccion");
        // Searched only among this customer's own shipping addresses, so both the text and a known
        // customer are needed; another customer's record with the same text must not be picked.
        const QString direccion =
            entrega.isEmpty() || cliente == 0
                ? QString()
                : PrimerValorZoveNet(c, QStringLiteral("SELECT CodigoDireccion FROM DIRCCION WHERE "
                                                       "CodigoCliente = ? AND Tipo = 'Envio' AND "
                                                       "Direccion = ? ORDER BY CodigoDireccion LIMIT 1"),
                                     {cliente, entrega});
        TFilaRecibida fila = DatosDelRemitente(c, h, p, kOfertaSolicitada);
        fila << TFilaRecibida{
            {"FechaSolicitud", solicitud},
            {"FechaOferta", hoy},
            {"FechaValidez", limite},
            {"PlazoEntrega", TextoRecibido(h, "PlazoEntrega", 30)},
            {"CodigoCliente", CodigoHallado(Campo(p, "Codigo"))},
            {"CodigoDireccionEnvio", direccion.left(10)},
            {"PersonaContacto", TextoRecibido(h, "PersonaContacto", 40)},
            {"SuReferencia", TextoRecibido(h, "NumeroSolicitud", 40)},
            {"CodigoAgente", CodigoHallado(Campo(p, "CodigoAgente"))},
            {"CodigoResponsableCuenta", CodigoHallado(Campo(p, "CodigoResponsableCuenta"))}};
        QList<TFilaRecibida> filas;
        QStringList clavesLineas;
        // The day whose prices apply: the request's date, or today when the document has none.
        const QDateTime diaSolicitud = solicitud.isValid() ? solicitud.toDateTime() : hoy;
        for (int i = 0; i < lineas.size(); ++i) {
            const TParesRecibidos& l = lineas.at(i);
            const int n = i + 1;
            const QString suCodigo = TextoRecibido(l, "CLIEARTI_CodigoAlternativo");
            const TArticuloLinea a = ArticuloDeLinea(c, TextoRecibido(l, "CodigoArticulo"), suCodigo, "CLIEARTI",
                                                     "CodigoCliente", cliente);
            // An absent quantity becomes 0 here and is written as 0, because the price search and
            // the amount need a number; the supplier's import leaves the column out instead.
            const double cantidad = NumeroRecibido(l, "Cantidad", DondeLinea(n)).toDouble();
            QString descripcion, ampliada;
            DescripcionDeLinea(a, l, descripcion, ampliada);
            // These stay invalid until a specification gives them, so a line without one is stored
            // with no price or discount columns rather than with zeros.
            QVariant precio, dtos[3];
            double iva = 0, rgo = 0;
            // Without an article there is nothing to price or tax: the descriptions are made again
            // from the document's, with the customer's code, and both tax percentages are written
            // as 0.
            if (a.Codigo.isEmpty()) {
                DescripcionConReferencia(suCodigo, TextoRecibido(l, "Descripcion"),
                                         ValorOfertaUBL(l, QStringLiteral("DescripcionAmpliada")),
                                         descripcion, ampliada);
            } else {
                // The customer's terms for this article, day and quantity: the price first, then
                // the three discounts. An empty list means there are none and the line stays
                // unpriced.
                const QVariantList e =
                    Almacen().MirarEspecificacionRangoCliente(cliente, a.Codigo, diaSolicitud, cantidad, 0).toList();
                if (!e.isEmpty()) {
                    precio = e.value(0);
                    for (int d = 0; d < 3; ++d)
                        dtos[d] = e.value(d + 1);
                }
                iva = Almacen().PorcentajeIVAVenta(cliente, a.Codigo, QString());
                rgo = Almacen().PorcentajeRgoVenta(cliente, a.Codigo, QString());
            }
            // Computed for priced and unpriced lines alike; an invalid price or discount converts
            // to 0 in the call.
            const double importe = Almacen()
                                       .CalculaImporteLinea(cantidad, precio.toDouble(), dtos[0].toDouble(),
                                                            dtos[1].toDouble(), dtos[2].toDouble(), moneda)
                                       .ADouble();
            filas << TFilaRecibida{{"Linea", n},
                           {"FechaOferta", hoy},
                           {"CodigoCliente", CodigoHallado(Campo(p, "Codigo"))},
                           {"FechaSolicitud", solicitud},
                           {"CodigoArticulo", a.Codigo.left(30)},
                           {"Descripcion", descripcion},
                           {"DescripcionAmpliada", ampliada},
                           {"Cantidad", cantidad},
                           {"Precio", precio},
                           {"Dto1", dtos[0]},
                           {"Dto2", dtos[1]},
                           {"Dto3", dtos[2]},
                           {"Importe", importe},
                           {"PorcentajeIVA", iva},
                           {"PorcentajeRgo", rgo},
                           {"FechaEntrega", FechaRecibida(l, "FechaEntrega")},
                           {"Estado", kOfertaSolicitada},
                           {"Version", TextoRecibido(l, "Version", 20)}};
            clavesLineas << TextoRecibido(l, "Linea");
        }
        // NumeroSolicitud plays the part the quotation number has in the other import: it is the
        // first half of the attachments' keys, again uncut, while SuReferencia keeps 40
        // characters.
        return GrabarOfertaRecibida(QStringLiteral("OFERTA"), QStringLiteral("LOFERTA"), NumeroOferta,
                                    fila, filas, TextoRecibido(h, "NumeroSolicitud"), clavesLineas, adjuntos);
    } catch (const std::exception& x) {
        MensajeAviso(QString::fromStdString(x.what()));
        return 0;
    }
}
