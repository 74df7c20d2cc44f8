/*
 * Writes the TicketBAI invoice and cancellation records and their Zuzendu corrections as XML. Each
 * public writer creates a binding root, sets its version and fills it through the shared block
 * writers, so a correction identifies and describes an invoice just as the original record does.
 * PrefijarRaiz then moves the namespace to a prefix on the root and gives the bytes;
 * DocumentoRegistroFactura makes the same change on the tree instead of the text.
 */
#include "tax/services/RegistroTicketBAI.h"

#include "tax/services/EscrituraDesglose.h"
#include "tax/services/FormatoFiscal.h"
#include "tax/ticketbai-records/AnulaTicketBaiV12.h"
#include "tax/ticketbai-records/TicketBaiV12.h"
#include "tax/ticketbai-records/ZuzenduAlta.h"
#include "tax/ticketbai-records/ZuzenduAnula.h"

using namespace formatofiscal;

namespace registrotbai
{

namespace
{

// A line counts as soon as it has a description, quantity, price, discount or total; only wholly
// blank lines are left out of the record.
bool EsLineaConDatos(const TDetalleFactura& l)
{
    return !l.Descripcion.trimmed().isEmpty() || l.Cantidad != 0 || !l.PrecioSinIVA.EsCero() ||
           !l.ImporteDtosSinIVA.EsCero() || !l.ImporteTotalConIVA.EsCero();
}

void EscribirSoftware(const ticketBaiV12::TXMLSoftwareFacturacionType& s, const TSoftwareTBAI& d)
{
    // The licence element is written only when there is one; the developer's tax id, name and
    // version always go.
    if (d.ConLicencia)
        s.SetLicenciaTBAI(d.Licencia);
    s.EntidadDesarrolladora().SetNIF(d.NIFDesarrollador);
    s.SetNombre(d.Nombre);
    s.SetVersion(d.Version);
}

void EscribirSujetos(const ticketBaiV12::TXMLSujetos& sujetos, const TFacturaFiscal& f)
{
    sujetos.Emisor().SetNIF(f.Emisor.NIF);
    sujetos.Emisor().SetApellidosNombreRazonSocial(f.Emisor.Nombre);
    // A simplified invoice carries no recipient block at all.
    if (!f.Cabecera.EsFacturaSimplificada) {
        const auto d = sujetos.Destinatarios().Add();
        // The recipient is identified in one way only: by tax id, or failing that by country, type
        // and number of another document. If that is missing too, its fields are written empty.
        if (!f.Destinatario.NIF.isEmpty()) {
            d.SetNIF(f.Destinatario.NIF);
        } else {
            const TIdOtro otro = f.Destinatario.IdOtro.value_or(TIdOtro{});
            d.IDOtro().SetCodigoPais(otro.CodPais);
            d.IDOtro().SetIDType(otro.IdType);
            d.IDOtro().SetID(otro.Id);
        }
        d.SetApellidosNombreRazonSocial(f.Destinatario.Nombre);
        d.SetCodigoPostal(f.Destinatario.CodPostal);
        d.SetDireccion(f.Destinatario.Direccion);
    }
    sujetos.SetEmitidaPorTercerosODestinatario(f.EsEmitidaPorTerceros ? QStringLiteral("D")
                                                                       : QStringLiteral("N"));
}

// Writes series, number, date and time, plus the correction data if the invoice rectifies others.
// The series is left out when it is empty or when the invoice is issued by third parties.
void EscribirCabecera(const ticketBaiV12::TXMLCabeceraFacturaType& c, const TFacturaFiscal& f)
{
    if (!f.EsEmitidaPorTerceros && !f.Cabecera.NumSerie.isEmpty())
        c.SetSerieFactura(f.Cabecera.NumSerie);
    c.SetNumFactura(f.Cabecera.NumFactura);
    c.SetFechaExpedicionFactura(FormatearFecha(f.Cabecera.FechaExpedicion));
    c.SetHoraExpedicionFactura(FormatearHora(f.Cabecera.HoraExpedicion));
    if (f.Cabecera.EsFacturaSimplificada)
        c.SetFacturaSimplificada(QStringLiteral("S"));
    if (!f.Rectificada)
        return;
    const TRectificada& r = *f.Rectificada;
    const auto fr = c.FacturaRectificativa();
    fr.SetCodigo(r.Codigo);
    fr.SetTipo(r.Tipo);
    // The rectified amounts go only with type "S", and the surcharge among them only when it is
    // not zero. The list of rectified invoices below is written for the other types as well.
    if (r.Tipo == QLatin1String("S")) {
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

void EscribirDatos(const ticketBaiV12::TXMLDatosFacturaType& x, const TDatosFactura& d,
                   const QString& version)
{
    x.SetFechaOperacion(FormatearFecha(d.FechaOperacion));
    // Longer descriptions are cut to 250 characters rather than refused.
    x.SetDescripcionFactura(d.Descripcion.left(250));
    const auto lineas = x.DetallesFactura();
    // With "1.2", discount and total must not go through FormatearImporteUnitario, which scales by
    // the quantity's decimals: for 0.125 units at 8, the total of 1.00 would come out as a tenth
    // of itself. Only the unit amount takes that scaling, to balance the scaled quantity.
    const bool v12 = version == QLatin1String("1.2");
    for (const TDetalleFactura& l : d.Detalle) {
        if (!EsLineaConDatos(l))
            continue;
        const auto i = lineas.Add();
        i.SetDescripcionDetalle(l.Descripcion);
        i.SetCantidad(FormatearCantidad(version, l.Cantidad));
        i.SetImporteUnitario(
            FormatearImporteUnitario(version, l.Cantidad, l.PrecioSinIVA.ADouble()));
        if (!l.ImporteDtosSinIVA.EsCero())
            i.SetDescuento(v12 ? FormatearImporte(l.ImporteDtosSinIVA)
                               : FormatearImporteUnitario(version, l.Cantidad,
                                                          l.ImporteDtosSinIVA.ADouble()));
        i.SetImporteTotal(v12 ? FormatearImporte(l.ImporteTotalConIVA)
                              : FormatearImporteUnitario(version, l.Cantidad,
                                                         l.ImporteTotalConIVA.ADouble()));
    }
    x.SetImporteTotalFactura(FormatearImporte(d.ImporteTotal));
    x.SetRetencionSoportada(FormatearImporte(d.RetencionSoportada));
    // Written only when it is not zero, unlike the withholding above, which is always present.
    if (!d.BaseImponibleACoste.EsCero())
        x.SetBaseImponibleACoste(FormatearImporte(d.BaseImponibleACoste));
    x.Claves().Add().SetClaveRegimenIvaOpTrascendencia(d.Clave);
}

// Parties, invoice and fingerprint of the invoice record; the Zuzendu correction of a
// registration carries the same three blocks.
template <class Raiz> void EscribirRegistro(const Raiz& raiz, const TFacturaFiscal& f, const TDatosRegistroTBAI& datos)
{
    // A template because the two roots are different binding types that offer the same accessors;
    // an element used here must exist in both.
    EscribirSujetos(raiz.Sujetos(), f);
    const auto factura = raiz.Factura();
    EscribirCabecera(factura.CabeceraFactura(), f);
    EscribirDatos(factura.DatosFactura(), f.Datos, datos.Version);
    EscribirTipoDesglose(factura.TipoDesglose(), f.Datos, datos.EsFacturaServicios,
                         datos.RegimenRecargoOSimplificado);
    const auto huella = raiz.HuellaTBAI();
    // The link to the previous invoice needs that invoice's signature; without one the record goes
    // out unchained.
    if (datos.Anterior && !datos.Anterior->Firma.isEmpty()) {
        const TFacturaAnterior& a = *datos.Anterior;
        const auto enc = huella.EncadenamientoFacturaAnterior();
        bool esEntero = false;
        // The previous series is written only if it is a positive whole number, so "0" or "A" is
        // left out. The conversion sets esEntero before the right side of && reads it, so the two
        // operands must keep this order.
        if (a.Serie.toLongLong(&esEntero) > 0 && esEntero)
            enc.SetSerieFacturaAnterior(a.Serie);
        enc.SetNumFacturaAnterior(a.Numero);
        enc.SetFechaExpedicionFacturaAnterior(FormatearFecha(a.Fecha));
        enc.SetSignatureValueFirmaFacturaAnterior(a.Firma);
    }
    EscribirSoftware(huella.Software(), datos.Software);
}

// Emitter and invoice header of the cancellation record; the Zuzendu correction of a
// cancellation identifies the invoice the same way.
template <class IdFactura> void EscribirIdAnulacion(const IdFactura& id, const TDatosAnulacionTBAI& d)
{
    // Date, number and optional series must name the invoice as its registration did, since the
    // cancellation carries no other invoice data.
    id.Emisor().SetNIF(d.NIF);
    id.Emisor().SetApellidosNombreRazonSocial(d.RazonSocial);
    const auto c = id.CabeceraFactura();
    if (!d.Serie.isEmpty())
        c.SetSerieFactura(d.Serie);
    c.SetNumFactura(d.Numero);
    c.SetFechaExpedicionFactura(FormatearFecha(d.Fecha));
}

} // namespace

// Serialises the record with the namespace on a prefix of the root alone. With prefix T, a root
// TicketBai that declares urn:x as its default namespace becomes T:TicketBai declaring xmlns:T,
// and the elements inside, which inherited the default, end up in no namespace.
QByteArray PrefijarRaiz(const xmlbind::TXMLNode& raiz, const QString& prefijo)
{
    QString texto = raiz.xml();
    const QString tag = raiz.localName();
    // Matches only when the namespace declaration directly follows the root's name, as the
    // bindings serialise it.
    texto.replace(QStringLiteral("<%1 xmlns=\"%2\"").arg(tag, raiz.namespaceURI()),
                  QStringLiteral("<%3:%1 xmlns:%3=\"%2\"").arg(tag, raiz.namespaceURI(), prefijo));
    // Replaces all closing tags of that name, so no inner element may be called like the root.
    texto.replace(QStringLiteral("</%1>").arg(tag), QStringLiteral("</%2:%1>").arg(tag, prefijo));
    return texto.toUtf8();
}

// Takes the series digits off the front of an invoice number: 1200345 with series 12 gives
// "00345", keeping the zeros. A series of 0 or less, or one the number does not start with, leaves
// the number whole.
QString NumeroSinSerie(qint64 numero, int serie)
{
    QString texto = QString::number(numero);
    const QString s = QString::number(serie);
    if (serie > 0 && texto.startsWith(s))
        texto.remove(0, s.size());
    return texto;
}

namespace
{

// Shared by the text and the tree form, so both describe the same record.
ticketBaiV12::TXMLTicketBai RaizRegistroFactura(const TFacturaFiscal& f, const TDatosRegistroTBAI& datos)
{
    const auto raiz = ticketBaiV12::NewTicketBai();
    raiz.Cabecera().SetIDVersionTBAI(QStringLiteral("1.2"));
    EscribirRegistro(raiz, f, datos);
    return raiz;
}

// Every element below `nodo` in the namespace `ns` taken out of it.
void SinEspacioDeNombres(xmlNodePtr nodo, xmlNsPtr ns)
{
    for (xmlNodePtr n = nodo->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        // Compares the namespace object itself, not its address text: only elements bound to the
        // root's own declaration are released, and others keep theirs.
        if (n->ns == ns)
            n->ns = nullptr;
        SinEspacioDeNombres(n, ns);
    }
}

} // namespace

// The invoice record as UTF-8 bytes, under the default prefix of PrefijarRaiz.
QByteArray RegistroFactura(const TFacturaFiscal& f, const TDatosRegistroTBAI& datos)
{
    return PrefijarRaiz(RaizRegistroFactura(f, datos));
}

xmlbind::DocumentPtr DocumentoRegistroFactura(const TFacturaFiscal& f, const TDatosRegistroTBAI& datos)
{
    // The tree RegistroFactura's text reads as: the namespace on the root's prefix "T" only.
    const auto raiz = RaizRegistroFactura(f, datos);
    xmlNodePtr r = raiz.element();
    xmlNsPtr ns = r->ns;
    // Starts at the root's children, so the root itself stays in the namespace that gets the
    // prefix below.
    SinEspacioDeNombres(r, ns);
    // The libxml2 tree owns the prefix and will free it with xmlFree, so the new one has to come
    // from xmlStrdup; a literal assigned directly would be freed as if it were heap memory. The
    // old prefix may be null, which the usual xmlFree accepts.
    xmlFree(const_cast<xmlChar*>(ns->prefix));
    ns->prefix = xmlStrdup(reinterpret_cast<const xmlChar*>("T"));
    return raiz.document();
}

// The Zuzendu correction of a registration: the same blocks as the invoice record, with the action
// in capitals ahead of them and, after them, the signature of the invoice being corrected, which
// ties the two together.
QByteArray CorreccionRegistro(const TFacturaFiscal& f, const TDatosRegistroTBAI& datos,
                              const QString& accion, const QString& firmaFactura)
{
    const auto raiz = zuzenduAlta::NewSubsanacionModificacionTicketBAI();
    raiz.Cabecera().SetIDVersion(QStringLiteral("1.0"));
    raiz.Cabecera().SetAccion(accion.toUpper());
    EscribirRegistro(raiz, f, datos);
    raiz.SetSignatureValueFirmaFactura(firmaFactura);
    return PrefijarRaiz(raiz, QStringLiteral("ns2"));
}

// The correction of a cancellation: it names the invoice as RegistroAnulacion does and adds the
// signature of the cancellation it corrects, not that of the invoice.
QByteArray CorreccionAnulacion(const TDatosAnulacionTBAI& d, const QString& firmaAnulacion)
{
    const auto raiz = zuzenduAnula::NewSubsanacionAnulacionTicketBAI();
    raiz.Cabecera().SetIDVersion(QStringLiteral("1.0"));
    EscribirIdAnulacion(raiz.IDFactura(), d);
    EscribirSoftware(raiz.HuellaTBAI().Software(), d.Software);
    raiz.SetSignatureValueFirmaAnulacion(firmaAnulacion);
    return PrefijarRaiz(raiz);
}

// The cancellation record. Its fingerprint holds only the software data: unlike a registration, it
// has no link to a previous invoice.
QByteArray RegistroAnulacion(const TDatosAnulacionTBAI& d)
{
    const auto raiz = AnulaTicketBaiV12::NewAnulaTicketBai();
    raiz.Cabecera().SetIDVersionTBAI(QStringLiteral("1.2"));
    EscribirIdAnulacion(raiz.IDFactura(), d);
    EscribirSoftware(raiz.HuellaTBAI().Software(), d.Software);
    return PrefijarRaiz(raiz);
}

} // namespace registrotbai
