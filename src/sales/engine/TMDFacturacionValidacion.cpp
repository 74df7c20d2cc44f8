// The checks run before invoices are issued, above all when they go to a tax authority: the
// company's data and certificates, each delivery note of a run and each invoice about to
// become final. Findings are report lines ("$Error$ - ..." stops the process, "$Warning$ - ..."
// lets the user decide), each once; the framework's report renders them (escaping the data).
//
// A check whose query fails is a finding of its own: a database that cannot answer never lets
// an invoice through unchecked.
#include "sales/engine/TMDFacturacion.h"
#include "core/data/module/Numeracion.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/ComprobacionIdentidad.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/ComprobacionNIF.h"
#include "core/data/routines/TextosHTML.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/ServiciosTributariosVentas.h"

#include <QLocale>

#include <set>

namespace
{
// Invoices reported to a tax authority hold this many lines at most.
constexpr int kMaxLineasFacturaTributaria = 975;

// A finding is one text line closed by kCRLF, so the checks simply append to a QString, and an
// empty result means that nothing was found.
QString Error(const QString& Texto) { return QStringLiteral("$Error$ - ") + Texto + kCRLF; }
QString Aviso(const QString& Texto) { return QStringLiteral("$Warning$ - ") + Texto + kCRLF; }
QString CampoHTML(const QString& Nombre) { return FmtTextoHTML(QStringLiteral("Color=Azul"), Nombre); }
// Bold label, bold red value, then a full stop and a space: Etiqueta("N.Albarán: ", 12) reads
// "N.Albarán: 12. ", ready to be followed by the sentence of the finding.
QString Etiqueta(const QString& Rotulo, const QVariant& Valor)
{
    return FmtTextoHTML(QStringLiteral("Negrita"), Rotulo) +
           FmtTextoHTML(QStringLiteral("Negrita,Color=Rojo"), Valor.toString()) + QStringLiteral(". ");
}
// Null, an empty text and one of blanks all count as missing; a numeric 0 does not, since its text
// is "0".
bool Vacio(const QVariant& v) { return v.toString().trimmed().isEmpty(); }

} // namespace

// What the delivery-note and invoice checks share, read once per document.
struct TMDFacturacion::TDocumentoValidacion
{
    QString Etiqueta; // label and number of the document
    QString EsFacturaTerceros, NumeroFacturaRectificada, ClaveId, Origen, NumeroFacturaAuxiliar, ClaveTipoFactura;
    // Nombre, RazonSocial and Direccion are filled untrimmed, because ValidarNombres looks for a
    // leading blank in RazonSocial. The other texts are trimmed when they are filled, so the
    // checks can compare them directly.
    QString Nombre, RazonSocial, Direccion, CIF, CodigoPostal, CodigoPais, CodigoPaisISO;
    int CodigoCliente = 0;
    // Both hold the Funcion text of a series, compared with TFuncionSerie::NombreDe. FR stays
    // empty when the document rectifies nothing.
    QString FS, FR; // functions of the series invoiced in and of the rectified invoice's
    bool Simplificada() const
    {
        // An invoice rectifying a simplified one counts as simplified too. The answer depends on
        // FS and FR, so ask only after both are filled; it lifts the checks of CIF, identifier and
        // address.
        return FS == TFuncionSerie::NombreDe(TFuncionSerie::FacturasSimplificadas) || FR == TFuncionSerie::NombreDe(TFuncionSerie::FacturasSimplificadas);
    }
    // Matches part of the origin: "Intracomunitario" is also found in "Intracomunitario SP". Where
    // a rule must leave the SP origins out, the checks compare Origen with == instead.
    bool Origen_(const char* t) const { return Origen.contains(QLatin1String(t)); }
};

// ---- Reading ----

QString TMDFacturacion::ParametroGeneralValidacion(const QString& Nombre) const
{
    // A reader set in ParametroGeneralTexto takes precedence over the data module. With neither,
    // the answer is an empty text: the "SI" switches read as off and required data reads as
    // missing.
    if (ParametroGeneralTexto)
        return ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

// Cual is "FirmaElectronica" or "OrganismoTributario" for a thumbprint; any other name, such as
// "TipoUbicacion", falls through to the type of location of the signing certificate.
QString TMDFacturacion::Certificado(const QString& Cual) const
{
    if (DatoCertificado)
        return DatoCertificado(Cual);
    if (!ModuloDatos)
        return {};
    if (Cual == QLatin1String("FirmaElectronica"))
        return ModuloDatos->GetHuellaDigitalCertificadoFirmaElectronica();
    if (Cual == QLatin1String("OrganismoTributario"))
        return ModuloDatos->GetHuellaDigitalCertificadoOrganismoTributario();
    return ModuloDatos->GetTipoUbicacionCertificadoFirmaElectronica();
}

std::shared_ptr<TServiciosTributariosVentas> TMDFacturacion::Tributarios() const
{
    // An assigned service object wins over the program's own. Callers use the pointer at once
    // without testing it, so one of the two has to exist.
    return ServiciosTributarios ? ServiciosTributarios : ServiciosTributariosVentasPrograma();
}

// A count of a check, or -1 (with the finding added) when the database cannot answer.
int TMDFacturacion::ContarValidacion(const QString& Sql, const QVariantList& Valores, QString& Lineas) const
{
    const TSqlResult r = Ejecutar(Sql, Valores);
    if (!r.ok) {
        // The failure goes in as a stopping finding here, so the caller has nothing more to
        // report.
        Lineas += Error(QStringLiteral("No se ha podido realizar una comprobación: ") + r.error);
        // Callers test for a count above 0, so -1 does not also raise the finding of the rule that
        // could not be checked.
        return -1;
    }
    return r.rows.isEmpty() ? 0 : r.rows[0][0].toInt();
}

QString TMDFacturacion::FuncionSerieDocumento(const QVariant& Numero) const
{
    // The number may arrive as text, as a rectified invoice's does, so it is trimmed and converted
    // first. A text that is not a whole number goes to the query as 0.
    return Valor(QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = dbo.fnTelvan_GetSerie(?, 'Facturas')"),
                 {Numero.toString().trimmed().toLongLong()})
        .toString();
}

// ---- Company ----

QString TMDFacturacion::ValidacionPreviaFacturacionGeneral(const QString& Opciones)
{
    const bool tbai = ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const bool sdh = ParametroGeneralValidacion(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    // Without TicketBAI and without SDH nothing is required of the company, and the empty answer
    // lets the caller go on.
    if (!tbai && !sdh)
        return {};
    QString l;
    const QString empresa = QStringLiteral("Debe rellenar los parámetros globales de empresa con ");
    const QString certificados = QStringLiteral("Debe rellenar los parámetros globales de certificados con ");
    if (Vacio(ParametroGeneralValidacion(QStringLiteral("RazonSocial"))))
        l += Error(empresa + QStringLiteral("su Razón Social."));
    const QString cif = ParametroGeneralValidacion(QStringLiteral("CIF")).trimmed();
    // A missing CIF and a wrong one are exclusive findings, so an empty CIF is not also reported
    // as invalid.
    if (cif.isEmpty())
        l += Error(empresa + QStringLiteral("su CIF."));
    else if (!EsDocumentoNacionalValido(cif))
        l += Error(QStringLiteral("El CIF de los parámetros globales de empresa no es válido."));
    const QString organismo = ParametroGeneralValidacion(QStringLiteral("OrganismoTributario"));
    if (!Opciones.contains(QLatin1String("DesactivarValidacionCertificados"))) {
        // Which certificates are required depends on the regime: with SDH active the signature
        // thumbprint is not asked for, and with an organismo containing "Bizkaia" the authority's
        // is not. The type of location is required in both cases.
        if (!sdh && Vacio(Certificado(QStringLiteral("FirmaElectronica"))))
            l += Error(certificados + QStringLiteral("la Huella para la Firma Electrónica."));
        if (!organismo.contains(QLatin1String("Bizkaia")) && Vacio(Certificado(QStringLiteral("OrganismoTributario"))))
            l += Error(certificados + QStringLiteral("la Huella para el Organismo Tributario."));
        if (Vacio(Certificado(QStringLiteral("TipoUbicacion"))))
            l += Error(certificados + QStringLiteral("el Tipo de Ubicación del Certificado."));
    }
    // This stands outside the certificate block, so DesactivarValidacionCertificados does not lift
    // it. "Bizkaia-140" also contains "Bizkaia", so such a company needs the epigraph but not the
    // authority's thumbprint.
    if (organismo.contains(QLatin1String("Bizkaia-140")) && Vacio(ParametroGeneralValidacion(QStringLiteral("CodigoEpigrafe"))))
        l += Error(empresa + QStringLiteral("el Código de Epígrafe."));
    return l;
}

QString TMDFacturacion::ValidarCertificados()
{
    QString l;
    // Each finding names the certificate it is about.
    const auto comprobar = [&](const QString& huella, const QString& cual) {
        QDateTime caduca;
        QString mensaje;
        // A rejected certificate stops the process, and one that is valid but expires in less than
        // a month only warns. On 10 March the limit is 10 April: an expiry on 5 April warns, one
        // on 20 April does not. Without a valid expiry date there is no warning.
        if (!Tributarios()->EsCertificadoValido(huella, caduca, mensaje))
            l += Error(cual + QStringLiteral(": ") + mensaje + QStringLiteral(" (Fecha de expiración: ") +
                       QLocale().toString(caduca, QLocale::ShortFormat) + QLatin1Char(')'));
        else if (caduca.isValid() && QDateTime::currentDateTime().addMonths(1) > caduca)
            l += Aviso(cual + QStringLiteral(": revise su certificado. La fecha de caducidad está próxima a su expiración."));
    };
    const bool tbai = ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const QString firma = Certificado(QStringLiteral("FirmaElectronica"));
    // An empty thumbprint is passed over here, as asking for one is the task of
    // ValidacionPreviaFacturacionGeneral. The signature is examined under TicketBAI and the
    // authority's certificate under SDH; with both active, both are.
    if (tbai && !Vacio(firma))
        comprobar(firma, QStringLiteral("Certificado de firma electrónica"));
    const QString organismo = Certificado(QStringLiteral("OrganismoTributario"));
    if (ParametroGeneralValidacion(QStringLiteral("TieneSDH")) == QLatin1String("SI") && !Vacio(organismo))
        comprobar(organismo, QStringLiteral("Certificado del organismo tributario"));
    // The records go out with the client certificate right after they are signed and chained.
    if (tbai) {
        const QString cliente = Tributarios()->ComprobarCertificadoCliente();
        // An empty answer means no objection. A leading "Error: " (7 characters) is cut off,
        // because Error() puts its own mark in front.
        if (!cliente.isEmpty())
            l += Error(cliente.startsWith(QLatin1String("Error: ")) ? cliente.mid(7) : cliente);
    }
    return l;
}

// ---- A run of invoices being prepared ----

QString TMDFacturacion::ValidacionPreviaFacturacionProvisional(const QList<TFilaSeleccion>& Seleccion,
                                                               const QString& Opciones)
{
    QString l;
    if (!Opciones.contains(QLatin1String("DesactivarValidacionCertificados")))
        l += ValidarCertificados();
    const bool tributaria = ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") ||
                            ParametroGeneralValidacion(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    // The invoices of the run are put together in memory from the selected rows, since the checks
    // below need each one's line count and its list of note lines.
    struct TFacturaRun
    {
        int cliente = 0, lineas = 0;
        QStringList lineasAlbaran; // "note/line"
    };
    // The map keeps the invoices in order of number, on which the choice of the last one below
    // relies. The set next to it has each note checked once, however many of its lines were
    // selected.
    std::map<int, TFacturaRun> facturas;
    std::set<int> albaranes;
    for (const TFilaSeleccion& f : Seleccion) {
        // A row with no invoice number takes no part in the run: neither its line nor its note is
        // checked on its account.
        if (f.NumeroFactura == 0)
            continue;
        // The note is recorded before the test on Linea, so a row for a note as a whole (Linea 0)
        // has its note checked without adding to the invoice's line count.
        if (f.NumeroAlbaran != 0)
            albaranes.insert(f.NumeroAlbaran);
        if (f.Linea == 0)
            continue;
        TFacturaRun& factura = facturas[f.NumeroFactura];
        // The customer is overwritten row by row, so the invoice keeps that of its last row; the
        // rows of one invoice are expected to share it.
        factura.cliente = f.CodigoCliente;
        ++factura.lineas;
        // Lines without a delivery note count towards the maximum, but they stay out of this list,
        // which ValidarBienesYServicios uses to look lines up in LALBARAN.
        if (f.NumeroAlbaran != 0)
            factura.lineasAlbaran << QStringLiteral("%1/%2").arg(f.NumeroAlbaran).arg(f.Linea);
    }
    // Ends as the highest invoice number of the run: with invoices 101, 205 and 150 it is 205. It
    // stays 0 when no row had both an invoice and a line.
    int ultima = 0;
    for (const auto& [numero, datos] : facturas) {
        ultima = numero;
        // The maximum itself is accepted: 975 lines pass and 976 do not. Companies outside both
        // tax regimes have no such limit.
        if (tributaria && datos.lineas > kMaxLineasFacturaTributaria)
            l += Error(Etiqueta(QStringLiteral("N.Factura: "), numero) + QStringLiteral("Líneas: %1. ").arg(datos.lineas) +
                       QStringLiteral("La factura tiene un número excesivo de líneas (Máx: %1).").arg(kMaxLineasFacturaTributaria));
        l += ValidarBienesYServicios(numero, datos.cliente, datos.lineasAlbaran);
    }
    // One series serves for the whole run, that of its highest invoice. The notes have no final
    // invoice yet, so ValidacionPreviaAlbaran has to be told the series they will be invoiced in.
    const int serie = Valor(QStringLiteral("SELECT dbo.fnTelvan_GetSerie(?, 'Facturas')"), {ultima}).toInt();
    for (int albaran : albaranes)
        l += ValidacionPreviaAlbaran(albaran, serie);
    return l;
}

// Goods and services are not delivered on one invoice abroad, and services only from origins
// that reverse the charge.
QString TMDFacturacion::ValidarBienesYServicios(int NumeroFactura, int CodigoCliente, const QStringList& Lineas)
{
    QString l;
    const TSqlResult c = Ejecutar(QStringLiteral("SELECT Origen, ClaveIdPaisResidencia, CIF FROM CLIENTE WHERE Codigo = ?"),
                                  {CodigoCliente});
    if (!c.ok)
        return Error(QStringLiteral("No se ha podido realizar una comprobación: ") + c.error);
    // With no lines there would be no condition to put after WHERE below, so this return must stay
    // ahead of building the statement.
    if (c.rows.isEmpty() || Lineas.isEmpty())
        return {};
    const QString origen = c.rows[0][0].toString();
    // A blank residence key is read as "1", which exempts an Extracomunitario customer from the
    // check below.
    const QString clave = Vacio(c.rows[0][1]) ? QStringLiteral("1") : c.rows[0][1].toString().trimmed();
    // Three kinds of customer are checked: any Intracomunitario origin, an Extracomunitario one
    // whose key is not "1", and one whose CIF begins with N whatever the origin. The last is how a
    // customer with origin Nacional can get past this point.
    const bool comprobar = origen.contains(QLatin1String("Intracomunitario")) ||
                           (origen.contains(QLatin1String("Extracomunitario")) && clave != QLatin1String("1")) ||
                           c.rows[0][2].toString().trimmed().startsWith(QLatin1Char('N'));
    if (!comprobar)
        return {};
    QStringList condiciones;
    QVariantList valores;
    for (const QString& d : Lineas) {
        condiciones << QStringLiteral("(L.NumeroAlbaran = ? AND L.Linea = ?)");
        valores << d.section(QLatin1Char('/'), 0, 0).toInt() << d.section(QLatin1Char('/'), 1, 1).toInt();
    }
    // DISTINCT leaves one row per accounting function found. A line whose article is unknown or
    // has no function yields '', which counts as a kind of its own: next to a 'Servicios' line it
    // makes two rows and so a mixed invoice.
    const TSqlResult tipos = Ejecutar(QStringLiteral("SELECT DISTINCT COALESCE(A.TipoFuncionContable, '') FROM LALBARAN L "
                                                     "LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo WHERE ") +
                                          condiciones.join(QStringLiteral(" OR ")),
                                      valores);
    if (!tipos.ok)
        return Error(QStringLiteral("No se ha podido realizar una comprobación: ") + tipos.error);
    const QString etiqueta = Etiqueta(QStringLiteral("N.Factura: "), NumeroFactura);
    // More than one kind is already an error. With a single kind, 'Servicios' needs an origin
    // containing " SP" or "Nacional": services for "Intracomunitario" are refused, for
    // "Intracomunitario SP" they pass.
    if (tipos.rows.size() > 1)
        l += Error(etiqueta + QStringLiteral("No es posible entregar bienes y servicios en la misma factura."));
    else if (tipos.rows.size() == 1 && tipos.rows[0][0].toString() == QLatin1String("Servicios") &&
             !origen.contains(QLatin1String(" SP")) && !origen.contains(QLatin1String("Nacional")))
        l += Error(etiqueta + QStringLiteral("El Origen es incorrecto para la entrega de servicios."));
    return l;
}

// ---- Invoices about to become final ----

QString TMDFacturacion::ValidacionPreviaFacturacionReal(const QList<int>& FacturasProvisionales,
                                                        const QList<TFacturaAValidar>& Preparadas)
{
    const QString general = ValidacionPreviaFacturacionGeneral();
    // Faults in the company's data end the validation here, so the user sees them alone and not
    // mixed with findings of every invoice. No options are passed, so the certificate data is
    // always required on this path.
    if (!general.isEmpty())
        return general;
    QString l = ValidarCertificados();
    const bool sdh = ParametroGeneralValidacion(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    const QString modo = ModalidadFacturacion().contains(QLatin1String("Provisional")) ? QStringLiteral("FacturacionProvisional")
                                                                                      : QString();
    for (int numero : FacturasProvisionales) {
        if (sdh) {
            const QString respuesta = Tributarios()->EnviarSDH(numero, QStringLiteral("Validar"), modo);
            // The SDH service is asked to validate, and only an answer containing "Error:" becomes
            // a finding; other answers are dropped. The local checks below run either way, so one
            // invoice can bring findings from both.
            if (respuesta.contains(QLatin1String("Error:")))
                l += Error(respuesta);
        }
        l += ValidacionPreviaFactura(numero);
    }
    // Prepared invoices are checked from the fields they carry, not from FACTURA2. The pointer
    // refers to the element of the list and is used only during the call.
    for (const TFacturaAValidar& f : Preparadas)
        l += ValidacionPreviaFactura(Campo(f.Campos, QStringLiteral("NumeroFactura")).toInt(), &f);
    return l;
}

// ---- One delivery note ----

QString TMDFacturacion::ValidacionPreviaAlbaran(int NumeroAlbaran, int CodigoSerie)
{
    QString l;
    // When the customer has an address of type 'Factura', the six name and address fields all come
    // from it, even those left blank there. Testing D.CodigoCliente rather than each field is what
    // prevents a mixture of a name from the note and a CIF from the address.
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT A.EsFacturaTerceros, A.NumeroFacturaRectificada, A.CodigoCliente, C.ClaveIdPaisResidencia, "
                       "C.Origen, A.NumeroFacturaAuxiliar, A.ClaveTipoFactura, A.CodigoMoneda, "
                       "CASE WHEN D.CodigoCliente IS NULL THEN A.Nombre ELSE D.Nombre END, "
                       "CASE WHEN D.CodigoCliente IS NULL THEN A.Direccion ELSE D.Direccion END, "
                       "CASE WHEN D.CodigoCliente IS NULL THEN A.RazonSocial ELSE D.RazonSocial END, "
                       "CASE WHEN D.CodigoCliente IS NULL THEN A.CIF ELSE D.CIF END, "
                       "CASE WHEN D.CodigoCliente IS NULL THEN A.CodigoPostal ELSE D.CodigoPostal END, "
                       "CASE WHEN D.CodigoCliente IS NULL THEN A.CodigoPais ELSE D.CodigoPais END "
                       "FROM ALBARAN A LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                       "LEFT JOIN DIRCCION D ON D.CodigoCliente = A.CodigoCliente AND D.Tipo = 'Factura' "
                       "WHERE A.NumeroAlbaran = ?"),
        {NumeroAlbaran});
    if (!r.ok)
        return Error(QStringLiteral("No se ha podido realizar una comprobación: ") + r.error);
    if (r.rows.isEmpty())
        return Error(Etiqueta(QStringLiteral("N.Albarán: "), NumeroAlbaran) + QStringLiteral("El albarán no existe."));
    // The positions follow the SELECT list, so a column added in the middle shifts them: 7 is the
    // currency, tested at the end, and 8 to 13 are the name and address fields.
    const auto& v = r.rows[0];
    TDocumentoValidacion d;
    d.Etiqueta = Etiqueta(QStringLiteral("N.Albarán: "), NumeroAlbaran);
    d.EsFacturaTerceros = v[0].toString().trimmed();
    d.NumeroFacturaRectificada = v[1].toString().trimmed();
    d.CodigoCliente = v[2].toInt();
    d.ClaveId = v[3].toString().trimmed();
    d.Origen = v[4].toString().trimmed();
    d.NumeroFacturaAuxiliar = v[5].toString().trimmed();
    d.ClaveTipoFactura = v[6].toString().trimmed();
    d.Nombre = v[8].toString();
    d.Direccion = v[9].toString();
    d.RazonSocial = v[10].toString();
    d.CIF = v[11].toString().trimmed();
    d.CodigoPostal = v[12].toString().trimmed();
    d.CodigoPais = v[13].toString().trimmed();
    // The function comes from the series the caller intends to invoice in, as the note has no
    // invoice number to derive it from.
    d.FS = Valor(QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = ?"), {CodigoSerie}).toString();
    // Needs the customer, key, country and rectified number already in place, and must run before
    // the checks, because Simplificada() also reads the FR it fills.
    LeerDatosComunes(d, l);
    const bool provisional = ModalidadFacturacion().contains(QLatin1String("Provisional"));
    const bool tbai = ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const bool tributaria = tbai || ParametroGeneralValidacion(QStringLiteral("TieneSDH")) == QLatin1String("SI");

    l += ValidarSeriesYClave(d);
    // The CIF is required for Nacional, for Intracomunitario with key "2" and for Extracomunitario
    // with key "1". The origins are compared whole, so "Intracomunitario SP" with key "2" and no
    // CIF is not reported here.
    if (d.Simplificada() == false && d.CIF.isEmpty() &&
        (d.Origen == QLatin1String("Nacional") || (d.Origen == QLatin1String("Intracomunitario") && d.ClaveId == QLatin1String("2")) ||
         (d.Origen == QLatin1String("Extracomunitario") && d.ClaveId == QLatin1String("1"))))
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir el campo ") + CampoHTML(QStringLiteral("CIF")) + QLatin1Char('.'));
    l += ValidarIdentificador(d);
    if (d.Origen_("Intracomunitario") || d.Origen_("Extracomunitario")) {
        if (d.CodigoPais.isEmpty())
            l += Error(d.Etiqueta + QStringLiteral("Debe introducir el ") + CampoHTML(QStringLiteral("Código de País")) + QLatin1Char('.'));
        else if (d.CodigoPaisISO.isEmpty())
            l += Error(Etiqueta(QStringLiteral("C.País: "), d.CodigoPais) + QStringLiteral("Debe introducir el ") +
                       CampoHTML(QStringLiteral("Código de País ISO")) + QLatin1Char('.'));
    }
    l += ValidarPrefijoIntracomunitario(d);
    l += ValidarDireccion(d, tbai);
    if (d.EsFacturaTerceros == QLatin1String("SI") && d.NumeroFacturaAuxiliar.isEmpty()) {
        const QString texto = d.Etiqueta + QStringLiteral("En un albarán de factura de terceros debe introducir el ") +
                              CampoHTML(QStringLiteral("Número de Factura Auxiliar")) + QLatin1Char('.');
        // With provisional invoicing the auxiliary number may still be missing at this stage, so
        // it is only a warning; ValidacionPreviaFactura makes it an error.
        l += provisional ? Aviso(texto) : Error(texto);
    }
    l += ValidarNombres(d, QStringLiteral("Razón Social o Nombre o ambas"));
    if (d.Origen == QLatin1String("Inversion SP") || d.Origen_("Extracomunitario")) {
        // A line counts by its rates, even with a zero amount. ContarValidacion adds its own
        // finding to l if the query fails, and its -1 does not pass the test below.
        const int conIVA = ContarValidacion(QStringLiteral("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = ? AND "
                                                           "(COALESCE(PorcentajeIVA, 0) <> 0 OR COALESCE(PorcentajeRgo, 0) <> 0)"),
                                            {NumeroAlbaran}, l);
        if (conIVA > 0)
            l += Error(d.Etiqueta + QStringLiteral("Un cliente de origen Inversión SP o Extracomunitario no puede llevar IVA "
                                                   "(ni Recargo de Equivalencia)."));
    }
    if (tributaria)
        l += ValidarLineasAlbaran(NumeroAlbaran, d.Etiqueta, provisional);
    l += ValidarSimplificada(d);
    // A null currency and a 0 both convert to 0 and are reported alike.
    if (v[7].toInt() == 0)
        l += Error(d.Etiqueta + QStringLiteral("Debe asignar moneda al albarán."));
    return l;
}

// The lines a tax authority would refuse: without description, without quantity or price,
// at zero with a price, or at a VAT or surcharge rate the company does not have.
QString TMDFacturacion::ValidarLineasAlbaran(int NumeroAlbaran, const QString& EtiquetaAlbaran, bool Provisional)
{
    QString l;
    // Conditions are appended after the final AND, so one that contains an OR at its top level
    // needs its own parentheses; otherwise it would count lines of other notes.
    const QString base = QStringLiteral("SELECT COUNT(*) FROM LALBARAN L WHERE L.NumeroAlbaran = ? AND ");
    // False also when the query fails, but then l already holds the stopping finding from
    // ContarValidacion.
    const auto hay = [&](const QString& condicion) {
        return ContarValidacion(base + condicion, {NumeroAlbaran}, l) > 0;
    };
    // A blank line with neither quantity nor amount is accepted, as it may serve as a separator;
    // either of the two being nonzero makes the description compulsory.
    if (hay(QStringLiteral("TRIM(COALESCE(L.Descripcion, '')) = '' AND (COALESCE(L.Cantidad, 0) <> 0 OR COALESCE(L.Importe, 0) <> 0)")))
        l += Error(EtiquetaAlbaran + QStringLiteral("Tiene líneas con el campo ") + CampoHTML(QStringLiteral("Descripción")) +
                   QStringLiteral(" en blanco."));
    // The reverse of the zero-amount check below: here there is an amount that no quantity times
    // price explains. Quantity 0, price 10 and amount 50 is refused.
    if (hay(QStringLiteral("COALESCE(L.Importe, 0) <> 0 AND (COALESCE(L.Cantidad, 0) = 0 OR COALESCE(L.Precio, 0) = 0)")))
        l += Error(EtiquetaAlbaran + QStringLiteral("Tiene líneas con ") + CampoHTML(QStringLiteral("Cantidad/Precio")) +
                   QStringLiteral(" en blanco."));
    // A line of 2 units at 10 with amount 0 and VAT 0 is refused, while the same line with a VAT
    // rate passes. With provisional invoicing the query is not even run, as the && stops first.
    if (!Provisional && hay(QStringLiteral("COALESCE(L.Importe, 0) = 0 AND COALESCE(L.PorcentajeIVA, 0) = 0 AND "
                                           "COALESCE(L.Cantidad, 0) <> 0 AND COALESCE(L.Precio, 0) <> 0")))
        l += Error(EtiquetaAlbaran + QStringLiteral("Tiene líneas con ") +
                   CampoHTML(QStringLiteral("Importe cero y Cantidad y Precio distintos de cero")) +
                   QStringLiteral(". Para estos casos debe activar la ") + CampoHTML(QStringLiteral("Facturación Provisional")) +
                   QLatin1Char('.'));
    // A zero rate is not looked up, so lines without VAT pass here whether or not the company has
    // a 0 rate.
    if (hay(QStringLiteral("COALESCE(L.PorcentajeIVA, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM dbo.fnTelvan_TiposIVA() T "
                           "WHERE T.PorcentajeIVA = L.PorcentajeIVA)")))
        l += Error(EtiquetaAlbaran + QStringLiteral("Tiene líneas con ") + CampoHTML(QStringLiteral("Porcentaje de IVA")) +
                   QStringLiteral(" no admitido."));
    // The surcharge must exist together with the line's own VAT rate. If the function returns 21
    // with 5.2 and 10 with 1.4, a line with VAT 10 and surcharge 5.2 is refused although both
    // figures exist.
    if (hay(QStringLiteral("COALESCE(L.PorcentajeRgo, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM dbo.fnTelvan_TiposIVA() T "
                           "WHERE T.PorcentajeIVA = L.PorcentajeIVA AND T.PorcentajeRgo = L.PorcentajeRgo)")))
        l += Error(EtiquetaAlbaran + QStringLiteral("Tiene líneas con ") + CampoHTML(QStringLiteral("Porcentaje de Recargo")) +
                   QStringLiteral(" no admitido."));
    return l;
}

// ---- One invoice (provisional, or prepared by the engine) ----

QString TMDFacturacion::ValidacionPreviaFactura(int NumeroFactura, const TFacturaAValidar* Preparada)
{
    QString l;
    QVariantMap f;
    if (Preparada) {
        // From here on both kinds of invoice are read through the same map of fields, so the
        // checks need not know the source. Only the date of the last operation still depends on
        // Preparada.
        f = Preparada->Campos;
    } else {
        const TSqlResult r = Ejecutar(QStringLiteral("SELECT * FROM FACTURA2 WHERE NumeroFactura = ?"), {NumeroFactura});
        if (!r.ok)
            return Error(QStringLiteral("No se ha podido realizar una comprobación: ") + r.error);
        if (r.rows.isEmpty())
            return Error(Etiqueta(QStringLiteral("N.Factura Provisional: "), NumeroFactura) +
                         QStringLiteral("La factura no existe."));
        f = FilasAMapas(r).first();
    }
    // Both lambdas hold f by reference, so f must outlive them and stay unchanged; importe is
    // handed on to ValidarImpuestosFactura, which runs within this call.
    const auto texto = [&f](const char* n) { return Campo(f, QLatin1String(n)).toString().trimmed(); };
    const auto importe = [&f](const QString& n) { return TImporte::DeVariant(Campo(f, n)); };
    TDocumentoValidacion d;
    d.Etiqueta = Etiqueta(QStringLiteral("N.Factura Provisional: "), NumeroFactura);
    d.EsFacturaTerceros = texto("EsFacturaTerceros");
    d.NumeroFacturaRectificada = texto("NumeroFacturaRectificada");
    d.CodigoCliente = texto("CodigoCliente").toInt();
    d.Origen = texto("Origen");
    d.NumeroFacturaAuxiliar = texto("NumeroFacturaAuxiliar");
    d.ClaveTipoFactura = texto("ClaveTipoFactura");
    d.Nombre = Campo(f, QStringLiteral("Nombre")).toString();
    d.RazonSocial = Campo(f, QStringLiteral("RazonSocial")).toString();
    d.Direccion = Campo(f, QStringLiteral("Direccion")).toString();
    d.CIF = texto("CIF");
    d.CodigoPostal = texto("CodigoPostal");
    d.CodigoPais = texto("CodigoPais");
    // Unlike a note, an invoice has a number, and its series is derived from that.
    d.FS = FuncionSerieDocumento(NumeroFactura);
    // ClaveId has not been set from the invoice, so it is read from the customer's record here.
    // The ISO code found here comes from the invoice's own country and is replaced just below,
    // though a failed query still leaves its finding.
    LeerDatosComunes(d, l);
    // The customer's country gives the ISO code of an invoice.
    d.CodigoPaisISO = IsoPais(Valor(QStringLiteral("SELECT CodigoPais FROM CLIENTE WHERE Codigo = ?"), {d.CodigoCliente}), l);

    l += ValidarSeriesYClave(d);
    // For a Spanish customer, or an invoice with no country, the key may be blank, "1", "3", or
    // "6" with an Extracomunitario origin. Key "2" with country ES is reported, for instance.
    // Either the invoice's country or the customer's ISO code is enough to count as Spanish.
    if ((d.CodigoPais.isEmpty() || d.CodigoPais == QLatin1String("ES") || d.CodigoPaisISO == QLatin1String("ES")) &&
        !(d.ClaveId.isEmpty() || d.ClaveId == QLatin1String("1") || d.ClaveId == QLatin1String("3") ||
          (d.ClaveId == QLatin1String("6") && d.Origen_("Extracomunitario"))))
        l += Error(Etiqueta(QStringLiteral("C.Cliente: "), d.CodigoCliente) + QStringLiteral("El campo de ") +
                   CampoHTML(QStringLiteral("Clave de Id en País de Residencia")) + QStringLiteral(" es incorrecto."));
    if (!d.Simplificada() && d.CIF.isEmpty() &&
        (d.Origen == QLatin1String("Nacional") || (d.Origen == QLatin1String("Intracomunitario") && d.ClaveId == QLatin1String("2")) ||
         (d.Origen == QLatin1String("Extracomunitario") && d.ClaveId == QLatin1String("1"))))
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir el campo ") + CampoHTML(QStringLiteral("CIF")) + QLatin1Char('.'));
    l += ValidarIdentificador(d);
    if (d.Origen_("Intracomunitario") || d.Origen_("Extracomunitario")) {
        if (!d.CodigoPais.isEmpty() && d.CodigoPaisISO.isEmpty())
            l += Error(Etiqueta(QStringLiteral("C.País: "), d.CodigoPais) + QStringLiteral("Debe introducir el ") +
                       CampoHTML(QStringLiteral("Código de País ISO")) + QLatin1Char('.'));
        if (d.CodigoPais.isEmpty())
            l += Error(d.Etiqueta + QStringLiteral("Debe introducir el ") + CampoHTML(QStringLiteral("Código de País")) + QLatin1Char('.'));
    }
    l += ValidarPrefijoIntracomunitario(d);
    l += ValidarDireccion(d, ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI"));
    // An error whatever the invoicing mode, since the invoice is about to become final; the same
    // gap on a note can be just a warning.
    if (d.EsFacturaTerceros == QLatin1String("SI") && d.NumeroFacturaAuxiliar.isEmpty())
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir el ") + CampoHTML(QStringLiteral("Número de Factura Auxiliar")) +
                   QLatin1Char('.'));
    l += ValidarNombres(d, QStringLiteral("Razón Social, Nombre o ambos"));
    // Needs d complete, above all Origen and FS, which decide the VAT rules and the date compared
    // with the operation date.
    l += ValidarImpuestosFactura(d, f, importe, Preparada);
    l += ValidarSimplificada(d);
    return l;
}

// The VAT keys of an invoice: exemption and non-subject causes, and no VAT where the customer's
// origin reverses the charge.
QString TMDFacturacion::ValidarImpuestosFactura(const TDocumentoValidacion& d, const QVariantMap& f,
                                                const std::function<TImporte(const QString&)>& Importe,
                                                const TFacturaAValidar* Preparada)
{
    QString l;
    const QString causaExencion = Campo(f, QStringLiteral("CausaExencion")).toString().trimmed();
    const QString causaNoSujeta = Campo(f, QStringLiteral("CausaBaseNoSujeta")).toString().trimmed();
    // Tells which of the three tax bases, 1 to 3, is the one not subject to VAT; 0 means none.
    const int nNoSujeta = Campo(f, QStringLiteral("NBaseNoSujeta")).toInt();
    const int numero = Campo(f, QStringLiteral("NumeroFactura")).toInt();
    const QDateTime operacion = FechaOperacionValidacion(numero, f, Preparada);
    static const QStringList sinIVA = {QStringLiteral("Intracomunitario SP"), QStringLiteral("Extracomunitario SP"),
                                       QStringLiteral("Inversion SP"), QStringLiteral("REGE")};
    bool baseSinIVA = false;
    // True when some base has an amount but no VAT and is not the one marked as not subject. With
    // BaseImponible1 = 100, ImporteIVA1 = 0 and the other bases zero, it is true if NBaseNoSujeta
    // is 0 and false if it is 1.
    for (int k = 1; k <= 3; ++k)
        baseSinIVA = baseSinIVA || (Importe(QStringLiteral("BaseImponible%1").arg(k)) != TImporte() &&
                                    Importe(QStringLiteral("ImporteIVA%1").arg(k)) == TImporte() && nNoSujeta != k);
    // Concerns invoices with origin Nacional only. A given exemption cause or type key "R2" also
    // lifts the demand.
    if (!sinIVA.contains(d.Origen) && d.ClaveTipoFactura != QLatin1String("R2") && causaExencion.isEmpty() && baseSinIVA &&
        d.Origen == QLatin1String("Nacional")) {
        // The date of the operation decides, not that of the invoice: from InicioExencionE1() on,
        // zero VAT without a cause is only pointed out, before it the cause is compulsory. An
        // invalid operation date sorts before any valid one in Qt, so it takes the error branch.
        if (operacion.date() >= InicioExencionE1())
            l += Aviso(d.Etiqueta + QStringLiteral("Está emitiendo ") + CampoHTML(QStringLiteral("Factura Nacional con 0% IVA")) +
                       QStringLiteral(" (SUJETA/NO EXENTA)."));
        else
            l += Error(d.Etiqueta + QStringLiteral("Debe introducir la ") + CampoHTML(QStringLiteral("Causa de Exención")) +
                       QLatin1Char('.'));
    }
    const QString causa = CampoHTML(QStringLiteral("Causa de la Base No Sujeta"));
    if (nNoSujeta > 0 && causaNoSujeta.isEmpty())
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir la ") + causa + QLatin1Char('.'));
    // A total of zero is accepted only with a cause of non-subjection. If a base is marked as
    // well, this finding appears together with the previous one.
    if (causaNoSujeta.isEmpty() && Importe(QStringLiteral("TotalFactura")) == TImporte())
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir la ") + causa +
                   QStringLiteral(" (o evitar que el Total de Factura sea cero)."));
    if (!causaNoSujeta.isEmpty() && nNoSujeta == 0)
        l += Error(d.Etiqueta + QStringLiteral("Debe seleccionar la ") + CampoHTML(QStringLiteral("Base No Sujeta")) + QLatin1Char('.'));
    // This origin needs both the base and its cause. The findings add up: with a cause but no
    // base, the check above reports it and so does this one.
    if (d.Origen == QLatin1String("Intracomunitario SP") && (causaNoSujeta.isEmpty() || nNoSujeta == 0))
        l += Error(d.Etiqueta + QStringLiteral("Debe seleccionar la ") + CampoHTML(QStringLiteral("Base No Sujeta")) +
                   QStringLiteral(" e introducir la ") + causa + QStringLiteral(" en facturas con ") +
                   CampoHTML(QStringLiteral("Origen Intracomunitario SP")) + QLatin1Char('.'));
    // Cause "RL" on an invoice with origin Nacional is admitted only when the invoice has
    // VentanillaUnicaIVA set to "SI".
    if (d.Origen == QLatin1String("Nacional") && nNoSujeta > 0 && causaNoSujeta == QLatin1String("RL") &&
        Campo(f, QStringLiteral("VentanillaUnicaIVA")).toString().trimmed() != QLatin1String("SI"))
        l += Error(d.Etiqueta + QStringLiteral("La ") + causa + QStringLiteral(" en facturas con ") +
                   CampoHTML(QStringLiteral("Origen Nacional")) + QStringLiteral(" no debe ser ") + CampoHTML(QStringLiteral("RL")) +
                   QLatin1Char('.'));
    if (d.Origen == QLatin1String("Inversion SP") || d.Origen == QLatin1String("Intracomunitario SP") ||
        d.Origen.contains(QLatin1String("Extracomunitario"))) {
        bool conIVA = false;
        // Looks at the amounts of VAT and surcharge in the three slots, where the check on notes
        // looks at the rates of the lines. The flag gathers them so that there is one finding,
        // however many slots have tax.
        for (int k = 1; k <= 3; ++k)
            conIVA = conIVA || Importe(QStringLiteral("ImporteIVA%1").arg(k)) != TImporte() ||
                     Importe(QStringLiteral("ImporteRgo%1").arg(k)) != TImporte();
        if (conIVA)
            l += Error(d.Etiqueta + QStringLiteral("Una factura de origen Inversión SP o Extracomunitario no puede llevar IVA "
                                                   "(ni Recargo de Equivalencia)."));
    }
    // A chained invoice carries the server's date when it is written: its operations may not
    // come after it.
    QDate fechaFactura = Campo(f, QStringLiteral("Fecha")).toDate();
    // If the field does not convert directly to a date, it is read again as an SQL date. If that
    // fails too, the date stays invalid and the comparison below is skipped.
    if (!fechaFactura.isValid())
        fechaFactura = SqlDateTimeArgument(Campo(f, QStringLiteral("Fecha"))).date();
    // The server's date replaces the invoice's own only under TicketBAI, for a chained series, and
    // neither for third parties' invoices nor for the FacturasArt17TBAI series. In the other cases
    // the written date is compared.
    if (ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") &&
        Tributarios()->EsSerieFacturaEncadenada(d.FS) && d.EsFacturaTerceros != QLatin1String("SI") &&
        d.FS != TFuncionSerie::NombreDe(TFuncionSerie::FacturasArt17TBAI))
        fechaFactura = SqlDateTimeArgument(Valor(QStringLiteral("SELECT GETDATE()"))).date();
    // Only the days are compared, so an operation on 15 March at 18:00 fits an invoice dated 15
    // March but not one of the 14th. Series of function FacturasClaveREspecial15 are exempt, and a
    // missing date on either side skips the check.
    if (d.FS != TFuncionSerie::NombreDe(TFuncionSerie::FacturasClaveREspecial15) && operacion.isValid() && fechaFactura.isValid() &&
        fechaFactura < operacion.date())
        l += Error(d.Etiqueta + QStringLiteral("La ") + CampoHTML(QStringLiteral("Fecha de Operación")) +
                   QStringLiteral(" no puede ser posterior a la Fecha de Factura."));
    return l;
}

// The date of the invoice's last operation: the end of its period when the period is one
// calendar month, else its latest delivery note's date.
QDateTime TMDFacturacion::FechaOperacionValidacion(int NumeroFactura, const QVariantMap& f,
                                                   const TFacturaAValidar* Preparada)
{
    // A provisional invoice already stored has its date worked out by FechaUltimaOperacion from
    // the database; the rest of this method is for a prepared one, whose period and notes come
    // with it.
    if (!Preparada)
        return FechaUltimaOperacion(NumeroFactura, QStringLiteral("TablaLAlbaran=Memo"));
    const QDateTime fin = FinPeriodoMensual(SqlDateTimeArgument(Campo(f, QStringLiteral("FechaInicioPeriodo"))),
                                            SqlDateTimeArgument(Campo(f, QStringLiteral("FechaFinalPeriodo"))));
    // With neither a monthly period nor notes, the date returned is invalid, which the caller
    // takes as no date to compare. The return also guarantees at least one note for the IN list
    // below.
    if (fin.isValid() || Preparada->Albaranes.isEmpty())
        return fin;
    QVariantList valores;
    for (int a : Preparada->Albaranes)
        valores << a;
    // One placeholder per note: three notes give "IN (?,?,?)", bound in the order of valores.
    return SqlDateTimeArgument(Valor(QStringLiteral("SELECT MAX(Fecha) FROM ALBARAN WHERE NumeroAlbaran IN (") +
                                         QStringList(valores.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                                         QLatin1Char(')'),
                                     valores));
}

// ---- Checks shared by notes and invoices ----

QString TMDFacturacion::IsoPais(const QVariant& CodigoPais, QString& Lineas) const
{
    // A missing country gives an empty code without a finding, and so does a country not in PAIS.
    // Whether that matters depends on the origin, so the callers report it.
    if (Vacio(CodigoPais))
        return {};
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT CodigoPaisISO FROM PAIS WHERE Codigo = ?"), {CodigoPais.toString().trimmed()});
    if (!r.ok) {
        Lineas += Error(QStringLiteral("No se ha podido realizar una comprobación: ") + r.error);
        return {};
    }
    // Upper case, so that a code stored as "gr" is also recognised below.
    const QString iso = r.rows.isEmpty() ? QString() : r.rows[0][0].toString().trimmed().toUpper();
    // Greece's VAT numbers begin with EL, not with its ISO code.
    return iso == QLatin1String("GR") ? QStringLiteral("EL") : iso;
}

void TMDFacturacion::LeerDatosComunes(TDocumentoValidacion& d, QString& Lineas)
{
    // Fills only what is still empty: the key a note brought from its customer is kept, and an
    // invoice, which brings none, gets it here.
    if (d.ClaveId.isEmpty())
        d.ClaveId = Valor(QStringLiteral("SELECT ClaveIdPaisResidencia FROM CLIENTE WHERE Codigo = ?"), {d.CodigoCliente})
                        .toString()
                        .trimmed();
    if (d.CodigoPaisISO.isEmpty())
        d.CodigoPaisISO = IsoPais(d.CodigoPais, Lineas);
    // The field may hold several numbers separated by commas, and the first decides the function:
    // "1234,1235" looks up 1234. FR is left empty if there is no number.
    if (!d.NumeroFacturaRectificada.isEmpty())
        d.FR = FuncionSerieDocumento(d.NumeroFacturaRectificada.section(QLatin1Char(','), 0, 0));
}

QString TMDFacturacion::ValidarSeriesYClave(const TDocumentoValidacion& d)
{
    QString l;
    // The two findings based on this lack the document's label because they concern the company's
    // list of series, not the document.
    const auto sinSerie = [this](const QString& funcion) {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM SERIE WHERE Funcion = ?"), {funcion}).toInt() == 0;
    };
    if (d.EsFacturaTerceros == QLatin1String("SI") && sinSerie(TFuncionSerie::NombreDe(TFuncionSerie::FacturasTerceros)))
        l += Error(QStringLiteral("Debe existir al menos una serie con la Función de Facturas de Terceros."));
    if (!d.NumeroFacturaRectificada.isEmpty() && sinSerie(TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas)))
        l += Error(QStringLiteral("Debe existir al menos una serie con la Función de Facturas Rectificativas."));
    // The opposite case to the previous check: the series is for rectifying invoices but the
    // document does not say which invoice it rectifies.
    if (d.FS == TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas) && d.NumeroFacturaRectificada.isEmpty())
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir el ") + CampoHTML(QStringLiteral("Número de Factura Rectificada")) +
                   QLatin1Char('.'));
    if (d.ClaveId.isEmpty() && (d.Origen_("Intracomunitario") || d.Origen_("Extracomunitario")))
        l += Error(Etiqueta(QStringLiteral("C.Cliente: "), d.CodigoCliente) + QStringLiteral("Debe introducir el campo de ") +
                   CampoHTML(QStringLiteral("Clave de Id en País de Residencia")) + QLatin1Char('.'));
    return l;
}

// Spanish tax ids (key "1" or none) by their check character; EU VAT numbers by their length.
QString TMDFacturacion::ValidarIdentificador(const TDocumentoValidacion& d)
{
    // Goes on for a blank key, with or without a CIF, and for key "1" with a CIF. Key "1" without
    // a CIF returns here, and other keys belong to identifiers that are not checked as Spanish
    // ones.
    if (d.Simplificada() || !(d.ClaveId.isEmpty() || (d.ClaveId == QLatin1String("1") && !d.CIF.isEmpty())))
        return {};
    QString l;
    const QString campo = CampoHTML(QStringLiteral("CIF (") + d.CIF + QLatin1Char(')'));
    // This does not replace the national check below: an intra-community customer with a blank key
    // goes through both and can get two findings.
    if (d.Origen_("Intracomunitario") && !ValidaNIFComunitarioPorLongitud(d.CIF))
        l += Error(d.Etiqueta + QStringLiteral("El valor del campo ") + campo + QStringLiteral(" es incorrecto (longitud)."));
    const QString mensaje = d.Etiqueta + QStringLiteral("El valor del campo ") + campo + QStringLiteral(" es incorrecto.");
    // Two degrees of failure: a CIF that fails the general test is always an error, while one that
    // passes it but is neither a valid CIF, NIF nor DNI can be lowered to a warning by the
    // parameter. The leading :: calls the free function, not a class member.
    if (EsDocumentoNacionalValido(d.CIF)) {
        if (!::EsCIFValido(d.CIF) && !EsNIFValido(d.CIF) && !EsDNIValido(d.CIF))
            l += ParametroTexto(QStringLiteral("ModoValidacionFacturas")).contains(QLatin1String("DesbloquearValidacion(CIF)"))
                     ? Aviso(mensaje)
                     : Error(mensaje);
    } else {
        l += Error(mensaje);
    }
    return l;
}

QString TMDFacturacion::ValidarPrefijoIntracomunitario(const TDocumentoValidacion& d)
{
    // An empty ISO code is a prefix of any text, so no warning comes from a country without one;
    // that gap is reported apart. With ISO code DE, "DE123456789" passes and "123456789" warns;
    // for Greece the prefix expected is EL, as IsoPais returns it.
    if (!d.Origen_("Intracomunitario") || d.CIF.isEmpty() || d.CIF.startsWith(d.CodigoPaisISO, Qt::CaseInsensitive))
        return {};
    return Aviso(Etiqueta(QStringLiteral("C.Cliente: "), d.CodigoCliente) + QStringLiteral("El valor del campo ") +
                 CampoHTML(QStringLiteral("CIF Intracomunitario")) + QStringLiteral(" es incorrecto."));
}

QString TMDFacturacion::ValidarDireccion(const TDocumentoValidacion& d, bool TicketBAI)
{
    const QString organismo = ParametroGeneralValidacion(QStringLiteral("OrganismoTributario"));
    // Postal code and address are required only under TicketBAI, with an organismo containing
    // "Gipuzkoa" or "Araba", and not for simplified invoices.
    if (!TicketBAI || d.Simplificada() ||
        !(organismo.contains(QLatin1String("Gipuzkoa")) || organismo.contains(QLatin1String("Araba"))))
        return {};
    QString l;
    if (d.CodigoPostal.isEmpty())
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir el ") + CampoHTML(QStringLiteral("Código Postal")) + QLatin1Char('.'));
    if (d.Direccion.trimmed().isEmpty())
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir la ") + CampoHTML(QStringLiteral("Dirección")) + QLatin1Char('.'));
    return l;
}

QString TMDFacturacion::ValidarNombres(const TDocumentoValidacion& d, const QString& CampoNombres)
{
    QString l;
    // Joining the two texts makes the finding appear only when both are blank; either one is
    // enough.
    if ((d.Nombre + d.RazonSocial).trimmed().isEmpty())
        l += Error(d.Etiqueta + QStringLiteral("Debe introducir ") + CampoHTML(CampoNombres) + QLatin1Char('.'));
    // Only a leading blank in RazonSocial is reported; blanks inside it, after it or in Nombre are
    // not.
    if (d.RazonSocial.startsWith(QLatin1Char(' ')))
        l += Error(d.Etiqueta + QStringLiteral("La ") + CampoHTML(QStringLiteral("Razón Social")) +
                   QStringLiteral(" tiene uno o varios espacios en blanco."));
    return l;
}

QString TMDFacturacion::ValidarSimplificada(const TDocumentoValidacion& d)
{
    QString l;
    // Tests FS itself instead of Simplificada(), which would also take in the invoices that
    // rectify a simplified one. startsWith covers the SP variants of both origins.
    if (d.FS == TFuncionSerie::NombreDe(TFuncionSerie::FacturasSimplificadas) &&
        (d.Origen.startsWith(QLatin1String("Intracomunitario")) || d.Origen.startsWith(QLatin1String("Extracomunitario"))))
        l += Error(d.Etiqueta + QStringLiteral("Las facturas simplificadas solo pueden ser nacionales."));
    // Needs both functions: FS says that this invoice rectifies and FR that the first one
    // rectified was simplified. Only that pair demands R5, and a rectification of an ordinary
    // invoice is not examined here.
    if (d.FS == TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas) && d.FR == TFuncionSerie::NombreDe(TFuncionSerie::FacturasSimplificadas) &&
        d.ClaveTipoFactura != QLatin1String("R5"))
        l += Error(d.Etiqueta + QStringLiteral("La ") + CampoHTML(QStringLiteral("Clave de Tipo Factura")) +
                   QStringLiteral(" es incorrecto, tiene que ser R5."));
    return l;
}
