// The LROE requests of chapter 1.1 (models 240 and 140): registration and cancellation, each
// invoice given by its stored, signed TicketBAI file in Base64.

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "tax/lroe-records/LroeCapitulo11.h"
#include "tax/services/FormatoFiscal.h"
#include "tax/services/TMDCFactura.h"

#include <QRegularExpression>

#include <stdexcept>

namespace Alta240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2;
namespace Alta140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2;
namespace Anula240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0;
namespace Anula140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0;

// One line of the invoice list, as RecorrerDocumentosLROE hands it to the callback that writes the
// record. Numero and Fichero together locate the stored file in BLOBTAB. The three rental fields
// are filled only when the walk reads the document's row, and stay empty for cancellations.
struct TMDCFactura::TDocumentoLROE {
    QString Numero;      // the invoice number, or the VAT book's "year|number"
    QString Fichero;     // BLOBTAB's table of its stored records
    // The rental data of the customer (its instructions) or of the ledger account.
    QString TipoFuncion, SituacionInmueble, ReferenciaCatastral;
};

// Looks up a general parameter through a callback that may not be set; in that case the result is
// an empty string and not an error.
QString TMDCFactura::Parametro(const QString& nombre) const
{
    return ParametroGeneral ? ParametroGeneral(nombre) : QString();
}

// Fetches one stored file of a document, chosen by idObjeto: "TBAI" for a registration,
// "TBAIAnulada" for a cancellation. The key is the whole Numero, so a VAT book entry is searched
// as "2024|15" and not as "15". A missing file throws, which ends the composition of the whole
// request instead of leaving one invoice out of it.
QByteArray TMDCFactura::ArchivoTicketBAI(const TDocumentoLROE& d, const QString& idObjeto) const
{
    const QString& numero = d.Numero;
    const TSqlResult r = Consultar(
        QStringLiteral("SELECT Objeto FROM BLOBTAB WHERE NombreTabla = ? AND ClaveTabla = ? AND IdObjeto = ?"),
        {d.Fichero, numero, idObjeto});
    // No row, a NULL object and an object of zero bytes all end up as an empty array, so the
    // single test below covers the three cases.
    const QByteArray archivo = r.rows.isEmpty() ? QByteArray() : r.rows[0][0].toByteArray();
    if (archivo.isEmpty())
        throw std::runtime_error(
            QStringLiteral("La factura %1 no tiene guardado su registro TicketBAI firmado")
                .arg(numero)
                .toStdString());
    return archivo;
}

// Walks the list, one document per line, and calls cuerpo for each document that is to go into the
// request. The two output strings record what was included. For the book entry "2024|15",
// procesadas gains "15=2024|15" plus CR LF and documentos gains "2024|15,"; for the sales invoice
// "15" they gain "15=15" plus CR LF and "15,".
void TMDCFactura::RecorrerDocumentosLROE(const QString& lista, bool esFacturaContable,
                                         bool leeFila, QString& procesadas, QString& documentos,
                                         const TCuerpoLROE& cuerpo) const
{
    // Cleared before anything can throw, so results of an earlier call do not survive. If a later
    // document throws, the strings still hold the documents handled before it, although no request
    // is returned.
    procesadas.clear();
    documentos.clear();
    QString contable;
    // The prefix is resolved once, before the first document, and also when leeFila is false and
    // no row will be read. An empty prefix with a true result is valid and means the active
    // company's own tables.
    if (esFacturaContable && !PrefijoContable(contable))
        throw std::runtime_error("La empresa contable no tiene un nombre de base de datos válido");
    // Splitting at the line feed and trimming each piece accepts both LF and CR LF lists. The
    // piece after a final line end is empty and is skipped, as are blank lines.
    for (QString linea : lista.split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        if (linea.isEmpty())
            continue;
        // The values are given in the order of the struct's fields, so a new field placed before
        // the rental ones would shift them. "FACTURA" is the default for sales invoices and is
        // replaced below for book entries.
        TDocumentoLROE d{linea, QStringLiteral("FACTURA"), {}, {}, {}};
        // An entry of the VAT book is "year|number" and is known by its number.
        QString nombre = linea;
        // Only the shown name is shortened: "2024|15" gives "15". d.Numero keeps both parts,
        // because the stored file is found under the full key and the 140 request takes the year
        // from it.
        if (esFacturaContable) {
            d.Fichero = QStringLiteral("EMITIDA");
            nombre = linea.section(QLatin1Char('|'), 1, 1);
        }
        if (leeFila) {
            // The prefix is joined into the text because a database name cannot be a bound
            // parameter; year and number are bound. The outer joins keep a document whose account
            // or customer is not found: its rental columns are then NULL and read as empty
            // strings, and the document still goes into the request.
            const TSqlResult r =
                esFacturaContable
                    ? Consultar(QStringLiteral("SELECT CUENTA.TipoFuncion, CUENTA.SituacionInmueble, "
                                               "CUENTA.ReferenciaCatastral FROM ") +
                                    contable + QStringLiteral("EMITIDA LEFT OUTER JOIN ") + contable +
                                    QStringLiteral("CUENTA ON EMITIDA.CodigoCuenta = CUENTA.Codigo "
                                                   "WHERE EMITIDA.Ejercicio = ? AND EMITIDA.NumeroDocumento = ?"),
                                {linea.section(QLatin1Char('|'), 0, 0).toInt(), nombre.toLongLong()})
                    : Consultar(QStringLiteral("SELECT CLIENTE.Instrucciones FROM FACTURA "
                                               "LEFT OUTER JOIN CLIENTE ON FACTURA.CodigoCliente = CLIENTE.Codigo "
                                               "WHERE FACTURA.NumeroFactura = ?"),
                                {linea.toLongLong()});
            // A document without a row is skipped quietly: no record is written, and it appears in
            // neither output string, which is how the caller can tell. With leeFila false this
            // test does not run, so a cancellation needs no row in FACTURA or EMITIDA.
            if (r.rows.isEmpty())
                continue;
            const QVariantList& f = r.rows[0];
            // The indexes follow the column order of the SELECT above; change both together.
            if (esFacturaContable) {
                d.TipoFuncion = f[0].toString();
                d.SituacionInmueble = f[1].toString();
                d.ReferenciaCatastral = f[2].toString();
            } else {
                // For sales invoices the same three values come out of the customer's instruction
                // text, read key by key. The first key is "TipoFuncionContable", not the name of
                // the field it fills.
                const QString instrucciones = f[0].toString();
                d.TipoFuncion = ValorClave(QStringLiteral("TipoFuncionContable"), instrucciones);
                d.SituacionInmueble = ValorClave(QStringLiteral("SituacionInmueble"), instrucciones);
                d.ReferenciaCatastral = ValorClave(QStringLiteral("ReferenciaCatastral"), instrucciones);
            }
        }
        // The record is written before the document is noted as processed. If the callback throws,
        // for instance for a missing TicketBAI file, that document is not listed.
        cuerpo(d);
        procesadas += nombre + QLatin1Char('=') + linea + QStringLiteral("\r\n");
        // The comma follows each document, so the finished string ends with one: "15,16,".
        documentos += linea + QLatin1Char(',');
    }
}

// Composes the model 240 registration: the header first, then one FacturasEmitidas record for each
// listed document whose row exists. When no document qualifies, a request with only its header is
// still returned, so the caller should look at ListaFacturasProcesadas before sending.
QString TMDCFactura::GetXML_CSG_240(const QString& EjFactura, const QString& ListaFacturas,
                                    bool EsFacturaContable, QString& ListaFacturasProcesadas,
                                    QString& ListaDocumentos)
{
    // The root is a handle, so a const one can still be filled, and the callback below captures it
    // by reference and adds records to the same document.
    const auto raiz = Alta240::NewLROEPJ240FacturasEmitidasConSGAltaPeticion();
    lroe::EscribirCabecera(raiz.Cabecera(), "240", "A00", EjFactura, Parametro(QStringLiteral("CIF")),
                     Parametro(QStringLiteral("RazonSocial")));
    RecorrerDocumentosLROE(
        ListaFacturas, EsFacturaContable, true, ListaFacturasProcesadas, ListaDocumentos,
        [&](const TDocumentoLROE& d) {
            const auto f = raiz.FacturasEmitidas().Add();
            // Base64 text is pure ASCII, so the conversion from Latin-1 keeps every character.
            f.SetTicketBai(QString::fromLatin1(ArchivoTicketBAI(d, QStringLiteral("TBAI")).toBase64()));
            // The property block is written only for a rental with a known property situation. The
            // function text must match "Arrendamiento" exactly, including case. The cadastral
            // reference is not part of the test and is set even when it is empty.
            if (d.TipoFuncion == QLatin1String("Arrendamiento") && !d.SituacionInmueble.isEmpty()) {
                const auto i = f.OtraInformacionTrascendenciaTributaria().Inmuebles().Add();
                i.SetSituacionInmueble(d.SituacionInmueble);
                i.SetReferenciaCatastral(d.ReferenciaCatastral);
            }
        });
    return raiz.xml();
}

// Composes the model 140 registration. Besides the signed file, each income gets one Renta detail
// per epigraph found for the document; under two VAT regimes the details also carry the invoice
// total as income.
QString TMDCFactura::GetXML_CSG_140(const QString& EjFactura, const QString& ListaFacturas,
                                    bool EsFacturaContable, QString& ListaFacturasProcesadas,
                                    QString& ListaDocumentos)
{
    const auto raiz = Alta140::NewLROEPF140IngresosConFacturaConSGAltaPeticion();
    lroe::EscribirCabecera(raiz.Cabecera(), "140", "A00", EjFactura, Parametro(QStringLiteral("CIF")),
                     Parametro(QStringLiteral("RazonSocial")));
    // Without a callback the regime is empty, which matches neither name below, so the details
    // then hold only the epigraph. The regime is read once, as it applies to the whole request.
    const QString regimen = RegimenIva ? RegimenIva() : QString();
    const bool ingresoAparte = regimen == QLatin1String("Recargo de Equivalencia") ||
                               regimen == QLatin1String("Simplificado");
    RecorrerDocumentosLROE(
        ListaFacturas, EsFacturaContable, true, ListaFacturasProcesadas, ListaDocumentos,
        [&](const TDocumentoLROE& d) {
            const auto ingreso = raiz.Ingresos().Add();
            // The file is read before the epigraph queries, so a document without its signed file
            // stops the composition here.
            ingreso.SetTicketBai(QString::fromLatin1(ArchivoTicketBAI(d, QStringLiteral("TBAI")).toBase64()));
            // A sales invoice is its number; a book entry "year|number".
            const int ejercicio = EsFacturaContable ? d.Numero.section(QLatin1Char('|'), 0, 0).toInt() : 0;
            // "2024|15" gives year 2024 and number 15; the sales invoice "15" gives year 0 and
            // number 15. Epigrafes does not use the year for sales invoices.
            const int numero = (EsFacturaContable ? d.Numero.section(QLatin1Char('|'), 1, 1) : d.Numero).toInt();
            // Grouping is asked for so that several lines under one epigraph code give one detail
            // and not one per line.
            const TSqlResult epigrafes = Epigrafes(EsFacturaContable, ejercicio, numero, true);
            QString total;
            // The total is worked out only when it will be written: the regime must call for it,
            // and there must be at least one detail to hold it.
            if (ingresoAparte && !epigrafes.rows.isEmpty()) {
                TImporte importe;
                if (EsFacturaContable) {
                    // A book entry's total is calculated from year and number, while a sales
                    // invoice has its total stored in its row.
                    importe = CalculaTotalFacturaEmitida(ejercicio, numero);
                } else {
                    const TSqlResult t = Consultar(
                        QStringLiteral("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = ?"), {numero});
                    // With no row the amount is a default TImporte, and the composition goes on.
                    importe = t.rows.isEmpty() ? TImporte() : TImporte::DeVariant(t.rows[0][0]);
                }
                total = formatofiscal::FormatearImporte(importe);
            }
            // No epigraph rows means no Renta detail. The general epigraph is a substitute for a
            // row with an empty code, not for the absence of rows.
            for (const QVariantList& fila : epigrafes.rows) {
                const auto renta = ingreso.Renta().Add();
                const QString epigrafe = fila[0].toString();
                // A NULL code reads as an empty string, so it also takes the general parameter.
                renta.SetEpigrafe(epigrafe.isEmpty() ? Parametro(QStringLiteral("CodigoEpigrafe"))
                                                     : epigrafe);
                // Inside the loop there is at least one row, so under this same condition the
                // total above has been filled.
                if (ingresoAparte) {
                    renta.SetIngresoAComputarIRPFDiferenteBaseImpoIVA(QStringLiteral("S"));
                    renta.SetImporteIngresoIRPF(total);
                }
            }
        });
    return raiz.xml();
}

// Composes the model 240 cancellation. The list comes first and the year second, the reverse of
// GetXML_CSG_240; both are strings, so the compiler does not notice swapped arguments.
QString TMDCFactura::GetXML_CSG_240_Anulada(const QString& ListaFacturas, const QString& EjFactura,
                                            bool EsFacturaContable,
                                            QString& ListaFacturasProcesadas,
                                            QString& ListaDocumentos)
{
    const auto raiz = Anula240::NewLROEPJ240FacturasEmitidasConSGAnulacionPeticion();
    lroe::EscribirCabecera(raiz.Cabecera(), "240", "AN0", EjFactura, Parametro(QStringLiteral("CIF")),
                     Parametro(QStringLiteral("RazonSocial")));
    // The false argument turns off row reading: the record needs only the stored cancellation
    // file, and documents whose row cannot be found are included too.
    RecorrerDocumentosLROE(ListaFacturas, EsFacturaContable, false, ListaFacturasProcesadas,
                           ListaDocumentos, [&](const TDocumentoLROE& d) {
                               raiz.FacturasEmitidas().Add().SetAnulacionTicketBai(QString::fromLatin1(
                                   ArchivoTicketBAI(d, QStringLiteral("TBAIAnulada")).toBase64()));
                           });
    return raiz.xml();
}

// The model 140 counterpart of the cancellation, with the same argument order, list before year.
// Its records go under Ingresos and, unlike the registration's, carry no Renta details, so neither
// epigraphs nor the VAT regime are consulted.
QString TMDCFactura::GetXML_CSG_140_Anulada(const QString& ListaFacturas, const QString& EjFactura,
                                            bool EsFacturaContable,
                                            QString& ListaFacturasProcesadas,
                                            QString& ListaDocumentos)
{
    const auto raiz = Anula140::NewLROEPF140IngresosConFacturaConSGAnulacionPeticion();
    lroe::EscribirCabecera(raiz.Cabecera(), "140", "AN0", EjFactura, Parametro(QStringLiteral("CIF")),
                     Parametro(QStringLiteral("RazonSocial")));
    RecorrerDocumentosLROE(ListaFacturas, EsFacturaContable, false, ListaFacturasProcesadas,
                           ListaDocumentos, [&](const TDocumentoLROE& d) {
                               // The file stored as "TBAIAnulada" is a separate object from the
                               // registration's "TBAI". A document that has only the latter makes
                               // ArchivoTicketBAI throw.
                               raiz.Ingresos().Add().SetAnulacionTicketBai(QString::fromLatin1(
                                   ArchivoTicketBAI(d, QStringLiteral("TBAIAnulada")).toBase64()));
                           });
    return raiz.xml();
}

// Returns the epigraph codes of a document in a single column, from the articles of a sales
// invoice or from the accounts of a book entry. With agrupados false there is one row per line, so
// codes can repeat.
TSqlResult TMDCFactura::Epigrafes(bool contable, int ejercicio, int numero, bool agrupados) const
{
    // The inner join drops invoice lines whose article code is not in ARTICULO, so an invoice with
    // no such article yields no rows.
    if (!contable)
        return Consultar(QStringLiteral("SELECT A.CodigoEpigrafe FROM LALBARAN L JOIN ARTICULO A ON "
                                        "L.CodigoArticulo = A.Codigo WHERE L.NumeroFactura = ?") +
                             (agrupados ? QStringLiteral(" GROUP BY A.CodigoEpigrafe") : QString()),
                         {numero});
    // The revenue lines (accounts of group 7) of the entry's journal entry, under their
    // accounts' sales epigraph.
    const QString c = Contable();
    // The entry's journal lines are matched by entry number and year, so an equal number in
    // another year is not mixed in. LIKE '7%' compares the start of the account code: 70000001
    // passes and 43000001 does not. SUBSTRING counts from 1, so the first seven characters of the
    // code are returned.
    return Consultar(QStringLiteral("SELECT SUBSTRING(C.CodigoEpigrafeVenta, 1, 7) FROM ") + c +
                         QStringLiteral("APUNTE A JOIN ") + c +
                         QStringLiteral("EMITIDA E ON E.NumeroAsiento = A.NumeroAsiento AND E.Ejercicio = A.Ejercicio "
                                        "JOIN ") +
                         c +
                         QStringLiteral("CUENTA C ON C.Codigo = A.CodigoCuenta WHERE A.CodigoCuenta LIKE '7%' "
                                        "AND E.Ejercicio = ? AND E.NumeroDocumento = ?") +
                         (agrupados ? QStringLiteral(" GROUP BY C.CodigoEpigrafeVenta") : QString()),
                     {ejercicio, numero});
}

// Finds the text to put before the accounting tables. True with an empty prefix means that
// unqualified names are right; false means that there is no connection or that the database name
// is not acceptable, and then the prefix is empty as well.
bool TMDCFactura::PrefijoContable(QString& Prefijo) const
{
    // The VAT book lives in the accounting company's database (the sales parameter); the
    // active company's own when none is named.
    Prefijo.clear();
    if (!m_db)
        return false;
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT EmpresaContable FROM PARAFACT"), {});
    // A failed query, a missing row and a NULL value all count as 0, which is treated like no
    // company being named.
    const int empresa = r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0;
    if (empresa == 0 || empresa == CodigoEmpresaActiva)
        return true;
    const QString base = TSesionDatos::DatabaseNameEmpresa(empresa);
    // The name becomes part of SQL text, where it cannot be bound, so only letters, digits and
    // underscores are accepted, with no digit first. "Conta5" passes; "5Conta" and "Mi Conta" do
    // not. Being static, the pattern is built once.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nombre.match(base).hasMatch())
        return false;
    // The final dot belongs to the prefix, because callers append the table name directly:
    // "Conta5.dbo." and "EMITIDA" give "Conta5.dbo.EMITIDA".
    Prefijo = base + QStringLiteral(".dbo.");
    return true;
}
