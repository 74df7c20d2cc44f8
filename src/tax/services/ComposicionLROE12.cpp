// The LROE requests of chapter 1.2 (models 240 and 140): registration or modification, each
// invoice declared field by field from its fiscal model instead of its TicketBAI file.

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "tax/lroe-records/LroeCapitulo12.h"
#include "tax/services/EscrituraDesglose.h"
#include "tax/services/FormatoFiscal.h"
#include "tax/services/TMDCFactura.h"

#include <stdexcept>

namespace Alta240SinSG = LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1;
namespace Alta140SinSG = LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3;

using namespace formatofiscal;

namespace
{

// Fills the header that both books share. A third party's invoice goes out with its number alone,
// even when the model holds a series; for the rest, an empty series leaves its field unset. The
// corrective part comes last and is reached just by invoices that carry a Rectificada.
template <class Vista> void EscribirCabeceraFactura(const Vista& c, const TFacturaFiscal& f, bool m240)
{
    if (f.EsEmitidaPorTerceros) {
        c.SetNumFactura(f.Cabecera.NumFactura);
    } else {
        if (!f.Cabecera.NumSerie.isEmpty())
            c.SetSerieFactura(f.Cabecera.NumSerie);
        c.SetNumFactura(f.Cabecera.NumFactura);
    }
    c.SetFechaExpedicionFactura(FormatearFecha(f.Cabecera.FechaExpedicion));
    if (f.Cabecera.EsFacturaSimplificada)
        c.SetFacturaSimplificada(QStringLiteral("S"));
    if (!f.Rectificada)
        return;
    const TRectificada& r = *f.Rectificada;
    const auto fr = c.FacturaRectificativa();
    fr.SetCodigo(r.Codigo);
    fr.SetTipo(r.Tipo);
    // The corrected amounts go out just for a correction of type S in model 240. Base 100.00 and
    // quota 21.00 with a zero surcharge give two fields; the same invoice in model 140, or with
    // type I, gives none.
    if (m240 && r.Tipo == QLatin1String("S")) {
        const auto imp = fr.ImporteRectificacionSustitutiva();
        imp.SetBaseRectificada(FormatearImporte(r.BaseRectificada));
        imp.SetCuotaRectificada(FormatearImporte(r.CuotaRectificada));
        if (!r.RecargoRectificada.EsCero())
            imp.SetCuotaRecargoRectificada(FormatearImporte(r.RecargoRectificada));
    }
    const auto lista = c.FacturasRectificadasSustituidas();
    for (const TDetalleRectificada& d : r.Detalle) {
        const auto item = lista.Add();
        if (!d.Cabecera.NumSerie.isEmpty())
            item.SetSerieFactura(d.Cabecera.NumSerie);
        item.SetNumFactura(d.Cabecera.NumFactura);
        item.SetFechaExpedicionFactura(FormatearFecha(d.Cabecera.FechaExpedicion));
    }
}

// The invoice of either book: recipients, header, data and breakdown. Model 140 leaves out the
// withholding, the cost base and the substitution amounts, which its schema does not know.
template <class Vista>
void EscribirFactura(const Vista& x, const TFacturaFiscal& f, bool servicios, bool m240, const TImporte& retencion)
{
    // A simplified invoice goes out without a recipient, even if the model holds one. Otherwise
    // exactly one is added, and its name is written whichever identification is used.
    if (!f.Cabecera.EsFacturaSimplificada) {
        const auto dest = x.Destinatarios().Add();
        // The NIF has priority and IdOtro is read just when there is none. With neither, value_or
        // supplies a default TIdOtro, so the three fields are still set and nothing throws.
        if (!f.Destinatario.NIF.isEmpty()) {
            dest.SetNIF(f.Destinatario.NIF);
        } else {
            const TIdOtro otro = f.Destinatario.IdOtro.value_or(TIdOtro{});
            dest.IDOtro().SetCodigoPais(otro.CodPais);
            dest.IDOtro().SetIDType(otro.IdType);
            dest.IDOtro().SetID(otro.Id);
        }
        // The binding escapes the text once: the name arrives as the customer wrote it.
        dest.SetApellidosNombreRazonSocial(f.Destinatario.Nombre);
    }
    x.SetEmitidaPorTercerosODestinatario(f.EsEmitidaPorTerceros ? QStringLiteral("T")
                                                                 : QStringLiteral("N"));
    EscribirCabeceraFactura(x.CabeceraFactura(), f, m240);

    const auto datos = x.DatosFactura();
    if (f.Datos.FechaOperacion.isValid())
        datos.SetFechaOperacion(FormatearFecha(f.Datos.FechaOperacion));
    datos.SetDescripcionFactura(f.Datos.Descripcion.left(250));
    datos.SetImporteTotalFactura(FormatearImporte(f.Datos.ImporteTotal));
    // The withholding comes in as a parameter instead of from f.Datos, because for an accounting
    // document RecorrerFacturasLROE12 works it out from the entry. A zero amount leaves the field
    // out.
    if (m240 && !retencion.EsCero())
        datos.SetRetencionSoportada(FormatearImporte(retencion));
    if (m240 && !f.Datos.BaseImponibleACoste.EsCero())
        datos.SetBaseImponibleACoste(FormatearImporte(f.Datos.BaseImponibleACoste));
    datos.Claves().Add().SetClaveRegimenIvaOpTrascendencia(f.Datos.Clave);

    EscribirTipoDesglose(x.TipoDesglose(), f.Datos, servicios, std::nullopt);
}

// Any accion other than the exact text Modificacion is sent as A00. The declared year is the one
// the caller hands in, not that of the single documents, and text that is not a number becomes 0.
template <class Cabecera>
void EscribirCabecera12(const Cabecera& c, const char* modelo, const QString& accion,
                        const QString& ejercicio, const QString& nif, const QString& nombre)
{
    c.SetModelo(QString::fromLatin1(modelo));
    c.SetCapitulo(QStringLiteral("1"));
    c.SetSubcapitulo(QStringLiteral("1.2"));
    c.SetOperacion(accion == QLatin1String("Modificacion") ? QStringLiteral("M00")
                                                          : QStringLiteral("A00"));
    c.SetVersion(QStringLiteral("1.0"));
    c.SetEjercicio(ejercicio.trimmed().toInt());
    c.ObligadoTributario().SetNIF(nif);
    c.ObligadoTributario().SetApellidosNombreRazonSocial(nombre);
}

} // namespace

// Walks the list, one document per line, and hands each one it can load and convert to cuerpo,
// which writes it into the caller's request; both models share the loop this way. Lines that are
// blank, find no row or yield no fiscal model are skipped in silence and appear in neither output,
// so procesadas and documentos tell the caller what the request holds. The d given to cuerpo lives
// for one iteration.
void TMDCFactura::RecorrerFacturasLROE12(const QString& lista, bool esFacturaContable,
                                         QString& procesadas, QString& documentos,
                                         const TCuerpoLROE12& cuerpo) const
{
    // The loop just appends to both outputs, so text left from an earlier call has to go first.
    procesadas.clear();
    documentos.clear();
    for (QString linea : lista.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return that stays behind when CRLF text is split at
        // the line feed.
        linea = linea.trimmed();
        if (linea.isEmpty())
            continue;
        // A sales invoice is its number; an entry of the book "year|number", known by its number.
        TDocumentoLROE12 d;
        TFilaDatos fila;
        QString nombre = linea;
        if (esFacturaContable) {
            // "2024|15" gives year 2024 and number 15. A missing part comes back empty from
            // section() and toInt() makes it 0, so a line without a bar is looked up as document
            // 0.
            d.Ejercicio = linea.section(QLatin1Char('|'), 0, 0).toInt();
            nombre = linea.section(QLatin1Char('|'), 1, 1);
            d.Numero = nombre.toInt();
            fila = LeerDocumentoContable(d.Ejercicio, d.Numero);
            if (fila.Vacia())
                continue;
            // The services check and the withholding are keyed by year and entry number, not by
            // document number, so the row has to be read before them.
            const int asiento = int(fila.Entero(QStringLiteral("NumeroAsiento")));
            d.Servicios = EsDocumentoContableServicios(d.Ejercicio, asiento);
            d.TipoFuncion = fila.Texto(QStringLiteral("TipoFuncionCuenta"));
            d.SituacionInmueble = fila.Texto(QStringLiteral("SituacionInmuebleCuenta"));
            d.ReferenciaCatastral = fila.Texto(QStringLiteral("ReferenciaCatastralCuenta"));
            d.Retencion = RetencionAsiento(d.Ejercicio, asiento);
        } else {
            d.Numero = linea.toInt();
            // The outer join keeps an invoice whose customer has no record; the customer columns
            // are then null and the row is still found.
            fila = TFilaDatos(Consultar(
                QStringLiteral("SELECT FACTURA.*, CLIENTE.ClaveIdPaisResidencia, "
                               "CLIENTE.Instrucciones AS InstruccionesCliente FROM FACTURA "
                               "LEFT OUTER JOIN CLIENTE ON FACTURA.CodigoCliente = CLIENTE.Codigo "
                               "WHERE FACTURA.NumeroFactura = ?"),
                {d.Numero}));
            if (fila.Vacia())
                continue;
            d.Servicios = EsFacturaServicios(d.Numero);
            // The customer's rental data are keys of its instructions memo.
            const QString instrucciones = fila.Texto(QStringLiteral("InstruccionesCliente"));
            d.TipoFuncion = ValorClave(QStringLiteral("TipoFuncionContable"), instrucciones);
            d.SituacionInmueble = ValorClave(QStringLiteral("SituacionInmueble"), instrucciones);
            d.ReferenciaCatastral = ValorClave(QStringLiteral("ReferenciaCatastral"), instrucciones);
        }
        const std::optional<TFacturaFiscal> modelo = GetFacturaFiscal(fila, d.Servicios, d.Numero, esFacturaContable);
        if (!modelo)
            continue;
        d.Modelo = *modelo;
        if (!esFacturaContable)
            d.Retencion = modelo->Datos.RetencionSoportada;
        // The body runs before the document is noted as processed: if it throws, the document
        // being written is in neither list.
        cuerpo(d);
        // A third party's invoice is known to the authority by its own number.
        if (modelo->EsEmitidaPorTerceros)
            nombre = modelo->Cabecera.NumFactura;
        // Sales invoice 1203 gives "1203=1203" and entry "2024|15" gives "15=2024|15". The right
        // side is the input line as trimmed, so it leads back to the document whatever name the
        // left side shows.
        procesadas += nombre + QLatin1Char('=') + linea + QStringLiteral("\r\n");
        documentos += linea + QLatin1Char(',');
    }
}

// The lambda adds one issued invoice per document delivered, so an empty or fully skipped list
// still gives a request with its header. The XML is taken after the walk, once the last invoice is
// in place.
QString TMDCFactura::GetXML_SSG_240(const QString& EjFactura, const QString& ListaFacturas,
                                    const QString& Accion, bool EsFacturaContable,
                                    QString& ListaFacturasProcesadas, QString& ListaDocumentos)
{
    const auto raiz = Alta240SinSG::NewLROEPJ240FacturasEmitidasSinSGAltaModifPeticion();
    EscribirCabecera12(raiz.Cabecera(), "240", Accion, EjFactura, Parametro(QStringLiteral("CIF")),
                       Parametro(QStringLiteral("RazonSocial")));
    RecorrerFacturasLROE12(ListaFacturas, EsFacturaContable, ListaFacturasProcesadas,
                           ListaDocumentos, [&](const TDocumentoLROE12& d) {
                               const auto f = raiz.FacturasEmitidas().Add();
                               EscribirFactura(f, d.Modelo, d.Servicios, true, d.Retencion);
                               // Always present; it holds the property of a rental.
                               const auto otra = f.OtraInformacionTrascendenciaTributaria();
                               // Both conditions are needed for a property to be added. The
                               // cadastral reference is not tested and is set even when empty.
                               if (d.TipoFuncion == QLatin1String("Arrendamiento") &&
                                   !d.SituacionInmueble.isEmpty()) {
                                   const auto i = otra.Inmuebles().Add();
                                   i.SetSituacionInmueble(d.SituacionInmueble);
                                   i.SetReferenciaCatastral(d.ReferenciaCatastral);
                               }
                           });
    return raiz.xml();
}

// Same flow as model 240, but the invoice sits inside an income record that also holds the
// activity lines. The false flag and the empty withholding passed to EscribirFactura keep the 240
// fields out.
QString TMDCFactura::GetXML_SSG_140(const QString& EjFactura, const QString& ListaFacturas,
                                    const QString& Accion, bool EsFacturaContable,
                                    QString& ListaFacturasProcesadas, QString& ListaDocumentos)
{
    const auto raiz = Alta140SinSG::NewLROEPF140IngresosConFacturaSinSGAltaModifPeticion();
    EscribirCabecera12(raiz.Cabecera(), "140", Accion, EjFactura, Parametro(QStringLiteral("CIF")),
                       Parametro(QStringLiteral("RazonSocial")));
    RecorrerFacturasLROE12(
        ListaFacturas, EsFacturaContable, ListaFacturasProcesadas, ListaDocumentos,
        [&](const TDocumentoLROE12& d) {
            const auto ingreso = raiz.Ingresos().Add();
            EscribirFactura(ingreso.Factura(), d.Modelo, d.Servicios, false, {});
            // One income line per invoice line (or revenue line of the entry), each under its
            // activity epigraph.
            const TSqlResult epigrafes = Epigrafes(EsFacturaContable, d.Ejercicio, d.Numero, false);
            // Rows are not merged here: two with the same epigraph give two Renta items, and no
            // rows give none. An empty or null epigraph takes the CodigoEpigrafe parameter
            // instead.
            for (const QVariantList& fila : epigrafes.rows) {
                const QString epigrafe = fila[0].toString();
                ingreso.Renta().Add().SetEpigrafe(
                    epigrafe.isEmpty() ? Parametro(QStringLiteral("CodigoEpigrafe")) : epigrafe);
            }
        });
    return raiz.xml();
}
