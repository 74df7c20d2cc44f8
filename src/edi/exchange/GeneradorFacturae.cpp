// The operation as a whole (checks, questions, the document up to the invoice's issue data,
// the schema check, saving and signing) and the number format of every amount.
#include "edi/exchange/GeneradorFacturae.h"

#include "FacturaeContexto.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/ModuloDeIntercambio.h"
#include "edi/exchange/ReglasZoveNetXML.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcFacturaE.h"
#include "stock/TMDAlmacen.h"
#include "tax/ticketbai-records/OfficialSchemas.h"

#include <QFile>
#include <cmath>
#include <QSaveFile>

namespace
{
// The joins are outer so that an invoice whose currency, payment method, customer or country is
// not found still gives its row, with nulls in those columns. The country is matched by name, not
// by code. CodigoCliente comes from the customer table, so it is null when the customer no longer
// exists.
const char kFacturaFacturae[] =
    "SELECT F.NumeroFactura, F.Fecha, F.CIF, F.Nombre, F.Direccion, F.CodigoPostal, F.Poblacion, F.Provincia, "
    "F.NumeroFacturaRectificada, F.TipoFacturaRectificativa, F.BaseImponible1, F.BaseImponible2, "
    "F.BaseImponible3, F.PorcentajeIVA1, F.PorcentajeIVA2, F.PorcentajeIVA3, F.ImporteIVA1, F.ImporteIVA2, "
    "F.ImporteIVA3, F.PorcentajeRgo1, F.PorcentajeRgo2, F.PorcentajeRgo3, F.ImporteRgo1, F.ImporteRgo2, "
    "F.ImporteRgo3, F.ImporteBruto, F.DtoComercial, F.DtoEspecial, F.DtoPPago, F.ImporteDtoComercial, "
    "F.ImporteDtoEspecial, F.ImporteDtoPPago, F.RgoFinanciacion, F.ImporteRgoFinanciacion, F.ImportePortes, "
    "F.ImporteEmbalaje, F.Seguros, F.Fletes, F.TotalFactura, F.ImporteAnticipo, F.ImporteRetencionIRPF, "
    "F.EmpresaContable, F.CodigoMoneda, M.Abreviatura AS DescripcionMoneda, FP.CodigoPagoFacturae, FP.DomiciliacionFactura, "
    "CL.Codigo AS CodigoCliente, CL.Origen AS OrigenCliente, CL.Instrucciones, PA.CodigoPaisISO "
    "FROM FACTURA F LEFT JOIN MONEDA M ON F.CodigoMoneda = M.Codigo "
    "LEFT JOIN FPAGO FP ON F.CodigoFPago = FP.Codigo LEFT JOIN CLIENTE CL ON F.CodigoCliente = CL.Codigo "
    "LEFT JOIN PAIS PA ON F.Pais = PA.Nombre WHERE F.NumeroFactura = ?";

// Has no condition: LeerPropios takes the first row as the company's own data.
const char kPropiosFacturae[] = "SELECT CIF, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, "
                        "DirecCorreoElectronico, ModoAplicHuellaDigital FROM PARAGENE";

// Bound in this order: the customer, then the centre's code. A centre code is looked up within its
// customer only.
const char kCentroFacturae[] = "SELECT C.TipoRol, C.Direccion, C.CodigoPostal, C.Poblacion, C.Provincia, PA.CodigoPaisISO "
                       "FROM CENTRO C LEFT JOIN PAIS PA ON C.Pais = PA.Nombre "
                       "WHERE C.CodigoCliente = ? AND C.CodigoCentro = ?";

// The published target namespace of each version.
QString EspacioNombresFacturae(const QString& Version)
{
    if (Version == QLatin1String("3.2"))
        return QStringLiteral("http://www.facturae.es/Facturae/2009/v3.2/Facturae");
    if (Version == QLatin1String("3.2.1"))
        return QStringLiteral("http://www.facturae.es/Facturae/2014/v3.2.1/Facturae");
    // Any other version is taken as 3.2.2, as EsquemaFacturae also does. The two must agree,
    // because a document in one version's namespace does not validate against another's schema.
    return QStringLiteral("http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml");
}

// A blank code, which is also what a country missing from PAIS gives, counts as Spain.
QString PaisOEspanaFacturae(const QString& Iso)
{
    return Iso.trimmed().isEmpty() ? QStringLiteral("ESP") : Iso.trimmed();
}

// The first message of the validator's answer, as the user is told it.
QString PrimerMensajeFacturae(const QString& Mensajes)
{
    return Mensajes.section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

// The module is used for its connection and database and is not owned, so it must not be null and
// must outlive this object.
TGeneradorFacturae::TGeneradorFacturae(TMDOdette* Odette, QObject* Owner) : QObject(Owner), m_odette(Odette) {}

TSqlConnection& TGeneradorFacturae::Conexion() const
{
    return m_odette->Conexion();
}

// ModuloDe is given MDAlmacen(), this object's own slot and a function that builds the module on
// the same database as m_odette. Facturacion does the same for the invoicing module.
TMDAlmacen& TGeneradorFacturae::Almacen()
{
    return ModuloDe(MDAlmacen(), m_almacen, m_odette->Database(),
                    [this] { return new TMDAlmacen(this, m_odette->Database()); });
}

TMDFacturacion& TGeneradorFacturae::Facturacion()
{
    return ModuloDe(MDFacturacion(), m_facturacion, m_odette->Database(),
                    [this] { return new TMDFacturacion(this, m_odette->Database()); });
}

QString TGeneradorFacturae::FormatoDecimalFacturae(int Decimales, double Valor)
{
    // Only 4, 6 and 8 are accepted besides 2; a request for 3 decimals, for instance, gives 2.
    const int d = (Decimales == 4 || Decimales == 6 || Decimales == 8) ? Decimales : 2;
    // Rounded as the decimal value it stands for (1.005 is 1.01, though its nearest double is
    // a hair below), and a zero without its sign.
    const double escala = std::pow(10.0, d);
    // With two decimals, 1.005 times 100 is held as a value just under 100.5. Writing it with 15
    // significant digits gives "100.5", which rounds to 101 and so to 1.01; rounding the product
    // directly would give 1.00.
    const double r = RedondearEntero(QString::number(Valor * escala, 'g', 15).toDouble()) / escala;
    return QString::number(r == 0 ? 0.0 : r, 'f', d);
}

QString TGeneradorFacturae::EsquemaFacturae(const QString& Version)
{
    if (Version == QLatin1String("3.2"))
        return QStringLiteral("facturae/Facturaev3_2.xsd");
    if (Version == QLatin1String("3.2.1"))
        return QStringLiteral("facturae/Facturaev3_2_1.xsd");
    return QStringLiteral("facturae/Facturaev3_2_2.xml");
}

// Compares whole texts by character code. "B12345678" lies between the two bounds and gives "J";
// "12345678Z" starts with a digit, which sorts before "A", and gives "F", as does an empty text.
QString TGeneradorFacturae::TipoPersona(const QString& Cif)
{
    return (Cif > QLatin1String("A") && Cif < QLatin1String("zzzz")) ? QStringLiteral("J") : QStringLiteral("F");
}

// A failed statement is shown to the user here, so callers only have to stop. Filas is then left
// as it was. A true result may still come with no rows, which each caller judges for itself.
bool TGeneradorFacturae::Rows(const QString& Sql, const QVariantList& Valores, QList<QVariantMap>& Filas)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    if (!r.ok) {
        MensajeAviso(r.error);
        return false;
    }
    Filas = FilasAMapas(r);
    return true;
}

// An empty table is not a failure: Propios becomes an empty map, and Comprobar is where the
// company's tax number is insisted on.
bool TGeneradorFacturae::LeerPropios(QVariantMap& Propios)
{
    QList<QVariantMap> filas;
    if (!Rows(QString::fromLatin1(kPropiosFacturae), {}, filas))
        return false;
    Propios = filas.value(0);
    return true;
}

// Runs before any question is put to the user and before anything is written. The first check that
// fails shows its message and ends the run.
bool TGeneradorFacturae::Comprobar(const QVariantMap& F, const QVariantMap& Propios)
{
    if (TxtF(Propios, "CIF").trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("Debe definir el CIF de su empresa en Parámetros Globales"));
        return false;
    }
    if (TxtF(F, "CIF").trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("El cliente no tiene el CIF definido"));
        return false;
    }
    const QString medio = MedioPagoFacturae(F);
    bool ok = false;
    const int n = medio.toInt(&ok);
    // The code must be two characters long and a number from 1 to 19: "04" passes, while "4",
    // "00", "20" and "AB" are refused.
    if (medio.size() != 2 || !ok || n < 1 || n > 19) {
        MensajeAviso(QStringLiteral("El código de Forma de Pago de Factura-e no es un valor válido. Revisa la tabla "
                                    "de Formas de Pago."));
        return false;
    }
    return true;
}

// Returns the path of the saved document, or an empty text when the run stopped, in which case the
// user has already been told why. The sections are written in the order the schema fixes for them,
// so moving one makes the document invalid. Nothing reaches the disk until GuardarYFirmar, so each
// early return before it leaves existing files alone.
QString TGeneradorFacturae::GenerarFacturae(int NumeroFactura, const TMDFacturacion::TDatosFacturae& Datos)
{
    TContexto c;
    c.Numero = NumeroFactura;
    c.Datos = Datos;
    c.Version = Datos.Version();
    QList<QVariantMap> facturas;
    if (!Rows(QString::fromLatin1(kFacturaFacturae), {NumeroFactura}, facturas))
        return {};
    if (facturas.isEmpty()) {
        MensajeAviso(QStringLiteral("No existe la Factura N.") + QString::number(NumeroFactura));
        return {};
    }
    c.F = facturas.first();
    if (!LeerPropios(c.Propios) || !Comprobar(c.F, c.Propios))
        return {};
    QString respuesta;
    // Only the answer "SI" brings the extended descriptions in; any other answer counts as no.
    c.Ampliadas = MensajeConfirmacion(QStringLiteral("¿Desea incorporar las descripciones ampliadas?"),
                                      QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    // The currency decides the decimals; without the data module two are used.
    c.Decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(Campo(c.F, "CodigoMoneda").toInt()) : 2;

    TEscritorZoveNetXML w;
    w.Abrir(QStringLiteral("namespace:Facturae"),
            {{QStringLiteral("xmlns:namespace2"), QStringLiteral("http://uri.etsi.org/01903/v1.2.2#")},
             {QStringLiteral("xmlns:namespace3"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#")},
             {QStringLiteral("xmlns:namespace"), EspacioNombresFacturae(c.Version)}});
    EscribirCabecera(w, c);
    w.Abrir(QStringLiteral("Parties"));
    EscribirVendedor(w, c);
    EscribirComprador(w, c);
    w.Cerrar();
    w.Abrir(QStringLiteral("Invoices"));
    w.Abrir(QStringLiteral("Invoice"));
    w.Abrir(QStringLiteral("InvoiceHeader"));
    w.Elemento(QStringLiteral("InvoiceNumber"), TxtF(c.F, "NumeroFactura"));
    w.Elemento(QStringLiteral("InvoiceDocumentType"), QStringLiteral("FC"));
    // An invoice that names a corrected one is marked "OR" and needs the block with the
    // correction's details; any other is "OO" and has none.
    const bool rectificativa = !TxtF(c.F, "NumeroFacturaRectificada").trimmed().isEmpty();
    w.Elemento(QStringLiteral("InvoiceClass"), rectificativa ? QStringLiteral("OR") : QStringLiteral("OO"));
    // Must come before the header is closed, as the corrective block goes inside InvoiceHeader.
    // When the corrected invoice is not found the whole document is given up.
    if (rectificativa && !EscribirRectificativa(w, c))
        return {};
    // Closes InvoiceHeader only; Invoices and Invoice stay open for the sections that follow.
    w.Cerrar();
    w.Abrir(QStringLiteral("InvoiceIssueData"));
    w.Elemento(QStringLiteral("IssueDate"), FechaFacturae(Campo(c.F, "Fecha")));
    w.Elemento(QStringLiteral("InvoiceCurrencyCode"), MonedaFacturae(c.F));
    w.Elemento(QStringLiteral("TaxCurrencyCode"), QStringLiteral("EUR"));
    w.Elemento(QStringLiteral("LanguageName"), QStringLiteral("es"));
    w.Cerrar();
    EscribirImpuestos(w, c);
    EscribirTotales(w, c);
    if (!EscribirLineas(w, c))
        return {};
    EscribirPagos(w, c);
    if (TxtF(c.F, "OrigenCliente") == QLatin1String("Inversion SP")) {
        w.Abrir(QStringLiteral("LegalLiterals"));
        w.Elemento(QStringLiteral("LegalReference"),
                   QStringLiteral("Se invierte el sujeto pasivo según el artículo 19.12 de la Ley 20/1991"));
        w.Cerrar();
    }
    EscribirDatosAdicionales(w, c);
    // The replacement looks for the declaration exactly as written there. Should the writer ever
    // put it differently, nothing is replaced and the standalone mark is silently missing.
    QByteArray documento = w.Contenido();
    // The writer's declaration, with the standalone mark the format's documents carry.
    documento.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>");
    return GuardarYFirmar(documento, c);
}

void TGeneradorFacturae::EscribirCabecera(TEscritorZoveNetXML& W, const TContexto& c)
{
    // Taken from the invoice's own bases and VAT amounts. The batch holds a single invoice, so
    // this one figure serves for the total, the outstanding and the executable amount below.
    const QString lote = FormatoDecimalFacturae(2, SumaF(c.F, "BaseImponible") + SumaF(c.F, "ImporteIVA"));
    W.Abrir(QStringLiteral("FileHeader"));
    W.Elemento(QStringLiteral("SchemaVersion"), c.Version);
    W.Elemento(QStringLiteral("Modality"), QStringLiteral("I"));
    W.Elemento(QStringLiteral("InvoiceIssuerType"), QStringLiteral("EM"));
    W.Abrir(QStringLiteral("Batch"));
    W.Elemento(QStringLiteral("BatchIdentifier"), TxtF(c.F, "CIF") + TxtF(c.F, "NumeroFactura"));
    W.Elemento(QStringLiteral("InvoicesCount"), QStringLiteral("1"));
    // The three blocks have the same shape and must keep this order.
    for (const char* total : {"TotalInvoicesAmount", "TotalOutstandingAmount", "TotalExecutableAmount"}) {
        W.Abrir(QString::fromLatin1(total));
        W.Elemento(QStringLiteral("TotalAmount"), lote);
        W.Cerrar();
    }
    W.Elemento(QStringLiteral("InvoiceCurrencyCode"), MonedaFacturae(c.F));
    W.Cerrar();
    W.Cerrar();
}

namespace
{
struct TDireccionFacturae {
    QString Direccion, CodigoPostal, Poblacion, Provincia, Pais;
};

// Used for the seller, the buyer and each administrative centre, so a change here shows in all of
// them. The elements follow the schema's order.
void DireccionFacturae(TEscritorZoveNetXML& W, const TDireccionFacturae& D)
{
    W.Abrir(QStringLiteral("AddressInSpain"));
    W.Elemento(QStringLiteral("Address"), D.Direccion);
    W.Elemento(QStringLiteral("PostCode"), D.CodigoPostal);
    W.Elemento(QStringLiteral("Town"), D.Poblacion);
    W.Elemento(QStringLiteral("Province"), D.Provincia);
    W.Elemento(QStringLiteral("CountryCode"), D.Pais);
    W.Cerrar();
}

// A legal entity or an individual (both names the same), its address and, when given, its
// e-mail.
void EntidadFacturae(TEscritorZoveNetXML& W, const QString& Tipo, const QString& Nombre, const TDireccionFacturae& D,
                     const QString& Correo = {})
{
    // The element opened here, whichever it is, stays open for the address and contact details and
    // is closed once at the end, so both branches must open exactly one.
    if (Tipo == QLatin1String("J")) {
        W.Abrir(QStringLiteral("LegalEntity"));
        W.Elemento(QStringLiteral("CorporateName"), Nombre);
    } else {
        W.Abrir(QStringLiteral("Individual"));
        W.Elemento(QStringLiteral("Name"), Nombre);
        W.Elemento(QStringLiteral("FirstSurname"), Nombre);
    }
    DireccionFacturae(W, D);
    // Left out altogether when there is no address to give, since an empty block would carry no
    // information. The buyer's call passes none.
    if (!Correo.isEmpty()) {
        W.Abrir(QStringLiteral("ContactDetails"));
        W.Elemento(QStringLiteral("ElectronicMail"), Correo);
        W.Cerrar();
    }
    W.Cerrar();
}

// Has to be the first block inside a party; the centres and the entity come after it. Tipo must be
// the value later given to EntidadFacturae, or the declared person type and the element used would
// disagree.
void IdentificacionFacturae(TEscritorZoveNetXML& W, const QString& Tipo, const QString& Residencia,
                            const QString& Cif)
{
    W.Abrir(QStringLiteral("TaxIdentification"));
    W.Elemento(QStringLiteral("PersonTypeCode"), Tipo);
    W.Elemento(QStringLiteral("ResidenceTypeCode"), Residencia);
    W.Elemento(QStringLiteral("TaxIdentificationNumber"), Cif);
    W.Cerrar();
}
} // namespace

// The company itself, always declared as resident and in Spain. The person type is worked out once
// and used for both blocks.
void TGeneradorFacturae::EscribirVendedor(TEscritorZoveNetXML& W, const TContexto& c)
{
    const QVariantMap& p = c.Propios;
    const QString tipo = TipoPersona(TxtF(p, "CIF"));
    W.Abrir(QStringLiteral("SellerParty"));
    IdentificacionFacturae(W, tipo, QStringLiteral("R"), TxtF(p, "CIF"));
    EntidadFacturae(W, tipo, TxtF(p, "RazonSocial"),
                    {TxtF(p, "Direccion"), TxtF(p, "CodigoPostal"), TxtF(p, "Poblacion"), TxtF(p, "Provincia"),
                     QStringLiteral("ESP")},
                    TxtF(p, "DirecCorreoElectronico").trimmed());
    W.Cerrar();
}

void TGeneradorFacturae::EscribirComprador(TEscritorZoveNetXML& W, const TContexto& c)
{
    const QVariantMap& f = c.F;
    const QString tipo = TipoPersona(TxtF(f, "CIF"));
    const QString origen = TxtF(f, "OrigenCliente");
    // The customer's origin gives the residence: "U" within the Union, "E" outside it. Every other
    // origin, an empty one or "Inversion SP" included, counts as resident.
    const QString residencia = origen == QLatin1String("Intracomunitario")   ? QStringLiteral("U")
                               : origen == QLatin1String("Extracomunitario") ? QStringLiteral("E")
                                                                             : QStringLiteral("R");
    W.Abrir(QStringLiteral("BuyerParty"));
    IdentificacionFacturae(W, tipo, residencia, TxtF(f, "CIF"));
    // Placed between the identification and the entity because the schema expects the centres
    // there.
    EscribirCentros(W, c);
    EntidadFacturae(W, tipo, TxtF(f, "Nombre"),
                    {TxtF(f, "Direccion"), TxtF(f, "CodigoPostal"), TxtF(f, "Poblacion"), TxtF(f, "Provincia"),
                     PaisOEspanaFacturae(TxtF(f, "CodigoPaisISO"))});
    W.Cerrar();
}

void TGeneradorFacturae::EscribirCentros(TEscritorZoveNetXML& W, const TContexto& c)
{
    // The position in this array is the role: the first is written as "01" and the fourth as "04".
    // Reordering the entries would give the centres each other's roles.
    const QString codigos[] = {c.Datos.OficinaContable, c.Datos.OrganoGestor, c.Datos.UnidadTramitadora,
                               c.Datos.OrganoProponente};
    bool abierto = false;
    for (int rol = 0; rol < 4; ++rol) {
        const QString& codigo = codigos[rol];
        // A role without a code is skipped but keeps its number, so an invoice that has only the
        // third is written with "03".
        if (codigo.isEmpty())
            continue;
        // The enclosing element is opened at the first code found, and closed after the loop only
        // if it was opened, so an invoice without centres gets no empty block.
        if (!abierto)
            W.Abrir(QStringLiteral("AdministrativeCentres"));
        abierto = true;
        // The code is a bound value: whatever it holds cannot change the statement.
        QList<QVariantMap> filas;
        // A failed lookup has already been shown by Rows and does not stop the document. As with a
        // centre that is not found, the code and role are still written, with the address fields
        // taken from an empty row and the country as Spain.
        if (!Rows(QString::fromLatin1(kCentroFacturae), {Campo(c.F, "CodigoCliente"), codigo}, filas))
            filas.clear();
        const QVariantMap centro = filas.value(0);
        W.Abrir(QStringLiteral("AdministrativeCentre"));
        W.Elemento(QStringLiteral("CentreCode"), codigo);
        W.Elemento(QStringLiteral("RoleTypeCode"), QStringLiteral("0") + QString::number(rol + 1));
        DireccionFacturae(W, {TxtF(centro, "Direccion"), TxtF(centro, "CodigoPostal"), TxtF(centro, "Poblacion"),
                              TxtF(centro, "Provincia"), PaisOEspanaFacturae(TxtF(centro, "CodigoPaisISO"))});
        W.Cerrar();
    }
    if (abierto)
        W.Cerrar();
}

bool TGeneradorFacturae::EscribirRectificativa(TEscritorZoveNetXML& W, const TContexto& c)
{
    const QString rectificadas = TxtF(c.F, "NumeroFacturaRectificada");
    // The field may name several invoices, with something in brackets after a number: "120(A),121"
    // gives "120". Only this first one is looked up, though the whole text is written as the
    // invoice number.
    const QString primera = rectificadas.section(QLatin1Char(','), 0, 0).section(QLatin1Char('('), 0, 0).trimmed();
    bool ok = false;
    const qint64 numero = primera.toLongLong(&ok);
    QList<QVariantMap> filas;
    // The tests run from left to right: a text that is no number never reaches the statement, and
    // the date is read only when a row came back. All failures end in the same message.
    if (!ok || !Rows(QStringLiteral("SELECT Fecha FROM FACTURA WHERE NumeroFactura = ?"), {numero}, filas) ||
        filas.isEmpty() || !Campo(filas.first(), "Fecha").toDateTime().isValid()) {
        MensajeAviso(QStringLiteral("¡No se encuentra la factura rectificada ") + primera + QStringLiteral("!"));
        return false;
    }
    const QDate fecha = Campo(c.F, "Fecha").toDate();
    // A statement that fails or finds no row gives an empty text here, which leads to the
    // quarterly period.
    const QString regimen = Conexion()
                                .Execute(QStringLiteral("SELECT RegimenIVA FROM PARACONT"))
                                .rows.value(0)
                                .value(0)
                                .toString()
                                .trimmed();
    // Monthly filers declare the month; every other regime the calendar quarter.
    const bool mensual = regimen == QLatin1String("IVA Normal Mensual");
    // Whole-number division finds the quarter's first month: for August, (8 - 1) / 3 is 2, times 3
    // plus 1 is 7, so the period starts on 1 July. The date used is that of the invoice being
    // generated, not of the corrected one.
    const int mesInicio = mensual ? fecha.month() : (fecha.month() - 1) / 3 * 3 + 1;
    const QDate inicio(fecha.year(), mesInicio, 1);
    // One day before the next period begins, so month lengths and leap years need no care: from 1
    // July it is 30 September, and for a monthly filer from 1 February the 28th or 29th.
    const QDate fin = inicio.addMonths(mensual ? 1 : 3).addDays(-1);
    W.Abrir(QStringLiteral("Corrective"));
    W.Elemento(QStringLiteral("InvoiceNumber"), rectificadas);
    W.Elemento(QStringLiteral("ReasonCode"), QStringLiteral("80"));
    W.Elemento(QStringLiteral("ReasonDescription"), QStringLiteral("Cálculo de cuotas repercutidas"));
    W.Abrir(QStringLiteral("TaxPeriod"));
    W.Elemento(QStringLiteral("StartDate"), FechaFacturae(inicio));
    W.Elemento(QStringLiteral("EndDate"), FechaFacturae(fin));
    W.Cerrar();
    const QString tipo = TxtF(c.F, "TipoFacturaRectificativa");
    if (tipo == QLatin1String("Sustitucion")) {
        W.Elemento(QStringLiteral("CorrectionMethod"), QStringLiteral("01"));
        W.Elemento(QStringLiteral("CorrectionMethodDescription"), QStringLiteral("Rectificación íntegra"));
    } else if (tipo == QLatin1String("Diferencias")) {
        W.Elemento(QStringLiteral("CorrectionMethod"), QStringLiteral("02"));
        W.Elemento(QStringLiteral("CorrectionMethodDescription"), QStringLiteral("Rectificación por diferencias"));
    }
    // Only the 3.2.2 schema knows the corrected invoice's date.
    if (c.Datos.Esquemav322 && c.Version == QLatin1String("3.2.2"))
        W.Elemento(QStringLiteral("InvoiceIssueDate"), FechaFacturae(Campo(filas.first(), "Fecha")));
    W.Cerrar();
    return true;
}

QString TGeneradorFacturae::GuardarYFirmar(const QByteArray& Documento, const TContexto& c)
{
    const QString esquema = EsquemaFacturae(c.Version);
    // The document is checked in memory before the disk is touched, so an invalid one leaves the
    // files of an earlier run as they were.
    const QString invalido = officialschemas::Validate(Documento, esquema);
    if (!invalido.isEmpty()) {
        MensajeAviso(QStringLiteral("La Factura-e no es válida según el esquema oficial: ") + PrimerMensajeFacturae(invalido));
        MensajeAviso(c.Datos.AvisoVersion());
        return {};
    }
    // The path chosen by the user wins; without one the proposed path for this invoice number is
    // used.
    const QString ruta =
        c.Datos.Archivo.isEmpty() ? TMDFacturacion::ArchivoPropuestoFacturae(c.Numero) : c.Datos.Archivo;
    // QSaveFile writes to a temporary file and puts it in place only on commit. A short write or a
    // failed commit therefore leaves any earlier document whole.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(Documento) != Documento.size() || !archivo.commit()) {
        MensajeAviso(
            QStringLiteral("¡El directorio indicado no existe, o no tiene permisos para guardar en esta ubicación!"));
        MensajeAviso(c.Datos.AvisoVersion());
        return {};
    }
    // A signed copy of an earlier run must not pass for this document's.
    QFile::remove(TbcFacturaE::RutaFirmado(ruta));
    const QString huella = ModuloDatos ? ModuloDatos->GetHuellaDigitalCertificadoFirmaElectronica() : QString();
    const QString modo = TxtF(c.Propios, "ModoAplicHuellaDigital");
    // Signing needs a certificate fingerprint and a mode that allows it. An empty mode allows
    // everything. Otherwise the list is wrapped in commas so that only a whole entry matches:
    // "Otro,Factura-E" becomes ",Otro,Factura-E," and is accepted, while "Factura-E2" is not.
    if (!huella.isEmpty() &&
        (modo.isEmpty() || (QLatin1Char(',') + modo + QLatin1Char(',')).contains(QLatin1String(",Factura-E,")))) {
        QString error;
        // The function passed in checks the tree it is given against the same schema as before,
        // and answers with an empty text when it is valid or the first message when it is not.
        const bool firmado = TbcFacturaE().FirmarFacturaE(ruta, huella, error, [esquema](_xmlDoc* d) {
            const QString r = officialschemas::Validate(d, esquema);
            return r.isEmpty() ? QString() : PrimerMensajeFacturae(r);
        });
        // A failed signature is reported but does not undo the run: the unsigned document stays on
        // disk and its path is still returned, as it is when no signature was asked for.
        if (!firmado)
            MensajeAviso(QStringLiteral("Error: ") + error);
    } else {
        MensajeAviso(QStringLiteral("¡Ud. está enviando un Factura-e sin firma!"));
    }
    MensajeAviso(c.Datos.AvisoVersion());
    return ruta;
}
