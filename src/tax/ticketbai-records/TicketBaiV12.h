/*
 * Declares the typed views through which an invoice record is built, from the single values up to
 * the root TXMLTicketBai. The nesting of the types mirrors that of the XML, so the route to an
 * element is a chain of child calls from the root. Amounts, dates and yes/no marks are declared as
 * text, which leaves their format to the code that fills them and their check to the schema
 * validation. Several views are shared: the cancellation binding takes the header, issuer and
 * software types, and the query's answer takes the parties, so a change to those reaches other
 * messages.
 */
#pragma once
// Binding of the TicketBAI invoice record, schema version 1.2 (root "TicketBai" in
// "urn:ticketbai:emision"). The record builder creates it with NewTicketBai, fills it in schema
// order and takes the root's XML text, whose root tags it then replaces by prefixed ones.

#include "tax/ticketbai-records/XmlBinding.h"
#include "tax/ticketbai-records/XmlSignature.h"

namespace ticketBaiV12
{

// NewTicketBai gives this to the root. The cancellation header, which includes this one, has a
// constant of the same name in its own C++ namespace; it imports only chosen types from here, so
// the two do not collide. The text must match the schema's target namespace exactly, or validation
// refuses the root.
inline constexpr char Namespace[] = "urn:ticketbai:emision";

// The declarations go from the inside out, since a type has to be declared before a parent names
// it as a child. TV_XML_TEXT names a simple value, and TV_XML_CHILD an element together with its
// view type. TV_XML_LIST_VIEW gives the container, the item type and the name of the repeated
// element: TXMLDestinatarios holds "IDDestinatario" items seen as TXMLIDDestinatario. The member
// names are the XML element names, so renaming one changes the record and not just the C++ code.
TV_XML_NODE_VIEW(TXMLCabecera)
TV_XML_TEXT(IDVersionTBAI)
TV_XML_END

TV_XML_NODE_VIEW(TXMLEmisor)
TV_XML_TEXT(NIF)
TV_XML_TEXT(ApellidosNombreRazonSocial)
TV_XML_END

TV_XML_NODE_VIEW(TXMLIDOtro)
TV_XML_TEXT(CodigoPais)
TV_XML_TEXT(IDType)
TV_XML_TEXT(ID)
TV_XML_END

TV_XML_NODE_VIEW(TXMLIDDestinatario)
TV_XML_TEXT(NIF)
TV_XML_CHILD(IDOtro, TXMLIDOtro)
TV_XML_TEXT(ApellidosNombreRazonSocial)
TV_XML_TEXT(CodigoPostal)
TV_XML_TEXT(Direccion)
TV_XML_END

TV_XML_LIST_VIEW(TXMLDestinatarios, TXMLIDDestinatario, "IDDestinatario")
TV_XML_END

TV_XML_NODE_VIEW(TXMLSujetos)
TV_XML_CHILD(Emisor, TXMLEmisor)
TV_XML_CHILD(Destinatarios, TXMLDestinatarios)
TV_XML_TEXT(VariosDestinatarios)
TV_XML_TEXT(EmitidaPorTercerosODestinatario)
TV_XML_END

TV_XML_NODE_VIEW(TXMLImporteRectificacionSustitutivaType)
TV_XML_TEXT(BaseRectificada)
TV_XML_TEXT(CuotaRectificada)
TV_XML_TEXT(CuotaRecargoRectificada)
TV_XML_END

TV_XML_NODE_VIEW(TXMLFacturaRectificativaType)
TV_XML_TEXT(Codigo)
TV_XML_TEXT(Tipo)
TV_XML_CHILD(ImporteRectificacionSustitutiva, TXMLImporteRectificacionSustitutivaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLIDFacturaRectificadaSustituidaType)
TV_XML_TEXT(SerieFactura)
TV_XML_TEXT(NumFactura)
TV_XML_TEXT(FechaExpedicionFactura)
TV_XML_END

TV_XML_LIST_VIEW(TXMLFacturasRectificadasSustituidasType, TXMLIDFacturaRectificadaSustituidaType,
                 "IDFacturaRectificadaSustituida")
TV_XML_END

TV_XML_NODE_VIEW(TXMLCabeceraFacturaType)
TV_XML_TEXT(SerieFactura)
TV_XML_TEXT(NumFactura)
TV_XML_TEXT(FechaExpedicionFactura)
TV_XML_TEXT(HoraExpedicionFactura)
TV_XML_TEXT(FacturaSimplificada)
TV_XML_TEXT(FacturaEmitidaSustitucionSimplificada)
TV_XML_CHILD(FacturaRectificativa, TXMLFacturaRectificativaType)
TV_XML_CHILD(FacturasRectificadasSustituidas, TXMLFacturasRectificadasSustituidasType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLIDDetalleFacturaType)
TV_XML_TEXT(DescripcionDetalle)
TV_XML_TEXT(Cantidad)
TV_XML_TEXT(ImporteUnitario)
TV_XML_TEXT(Descuento)
TV_XML_TEXT(ImporteTotal)
TV_XML_END

TV_XML_LIST_VIEW(TXMLDetallesFacturaType, TXMLIDDetalleFacturaType, "IDDetalleFactura")
TV_XML_END

TV_XML_NODE_VIEW(TXMLIDClaveType)
TV_XML_TEXT(ClaveRegimenIvaOpTrascendencia)
TV_XML_END

TV_XML_LIST_VIEW(TXMLClavesType, TXMLIDClaveType, "IDClave")
TV_XML_END

TV_XML_NODE_VIEW(TXMLDatosFacturaType)
TV_XML_TEXT(FechaOperacion)
TV_XML_TEXT(DescripcionFactura)
TV_XML_CHILD(DetallesFactura, TXMLDetallesFacturaType)
TV_XML_TEXT(ImporteTotalFactura)
TV_XML_TEXT(RetencionSoportada)
TV_XML_TEXT(BaseImponibleACoste)
TV_XML_CHILD(Claves, TXMLClavesType)
TV_XML_END

// Tax breakdown.
TV_XML_NODE_VIEW(TXMLDetalleExentaType)
TV_XML_TEXT(CausaExencion)
TV_XML_TEXT(BaseImponible)
TV_XML_END

TV_XML_LIST_VIEW(TXMLExentaType, TXMLDetalleExentaType, "DetalleExenta")
TV_XML_END

TV_XML_NODE_VIEW(TXMLDetalleIVAType)
TV_XML_TEXT(BaseImponible)
TV_XML_TEXT(TipoImpositivo)
TV_XML_TEXT(CuotaImpuesto)
TV_XML_TEXT(TipoRecargoEquivalencia)
TV_XML_TEXT(CuotaRecargoEquivalencia)
TV_XML_TEXT(OperacionEnRecargoDeEquivalenciaORegimenSimplificado)
TV_XML_END

TV_XML_LIST_VIEW(TXMLDesgloseIVAType, TXMLDetalleIVAType, "DetalleIVA")
TV_XML_END

TV_XML_NODE_VIEW(TXMLDetalleNoExentaType)
TV_XML_TEXT(TipoNoExenta)
TV_XML_CHILD(DesgloseIVA, TXMLDesgloseIVAType)
TV_XML_END

TV_XML_LIST_VIEW(TXMLNoExentaType, TXMLDetalleNoExentaType, "DetalleNoExenta")
TV_XML_END

TV_XML_NODE_VIEW(TXMLSujetaType)
TV_XML_CHILD(Exenta, TXMLExentaType)
TV_XML_CHILD(NoExenta, TXMLNoExentaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLDetalleNoSujeta)
TV_XML_TEXT(Causa)
TV_XML_TEXT(Importe)
TV_XML_END

TV_XML_LIST_VIEW(TXMLNoSujetaType, TXMLDetalleNoSujeta, "DetalleNoSujeta")
TV_XML_END

TV_XML_NODE_VIEW(TXMLDesgloseFacturaType)
TV_XML_CHILD(Sujeta, TXMLSujetaType)
TV_XML_CHILD(NoSujeta, TXMLNoSujetaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLPrestacionServicios)
TV_XML_CHILD(Sujeta, TXMLSujetaType)
TV_XML_CHILD(NoSujeta, TXMLNoSujetaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLEntrega)
TV_XML_CHILD(Sujeta, TXMLSujetaType)
TV_XML_CHILD(NoSujeta, TXMLNoSujetaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLDesgloseTipoOperacionType)
TV_XML_CHILD(PrestacionServicios, TXMLPrestacionServicios)
TV_XML_CHILD(Entrega, TXMLEntrega)
TV_XML_END

TV_XML_NODE_VIEW(TXMLTipoDesgloseType)
TV_XML_CHILD(DesgloseFactura, TXMLDesgloseFacturaType)
TV_XML_CHILD(DesgloseTipoOperacion, TXMLDesgloseTipoOperacionType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLFactura)
TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaType)
TV_XML_CHILD(DatosFactura, TXMLDatosFacturaType)
TV_XML_CHILD(TipoDesglose, TXMLTipoDesgloseType)
TV_XML_END

// Fingerprint, chaining and software.
TV_XML_NODE_VIEW(TXMLEncadenamientoFacturaAnteriorType)
TV_XML_TEXT(SerieFacturaAnterior)
TV_XML_TEXT(NumFacturaAnterior)
TV_XML_TEXT(FechaExpedicionFacturaAnterior)
TV_XML_TEXT(SignatureValueFirmaFacturaAnterior)
TV_XML_END

TV_XML_NODE_VIEW(TXMLEntidadDesarrolladoraType)
TV_XML_TEXT(NIF)
TV_XML_CHILD(IDOtro, TXMLIDOtro)
TV_XML_END

TV_XML_NODE_VIEW(TXMLSoftwareFacturacionType)
TV_XML_TEXT(LicenciaTBAI)
TV_XML_CHILD(EntidadDesarrolladora, TXMLEntidadDesarrolladoraType)
TV_XML_TEXT(Nombre)
TV_XML_TEXT(Version)
TV_XML_END

TV_XML_NODE_VIEW(TXMLHuellaTBAI)
TV_XML_CHILD(EncadenamientoFacturaAnterior, TXMLEncadenamientoFacturaAnteriorType)
TV_XML_CHILD(Software, TXMLSoftwareFacturacionType)
TV_XML_TEXT(NumSerieDispositivo)
TV_XML_END

using TXMLSignatureType_ds = xmldsig::TXMLSignatureType_ds;

// The root ties the branches together. A VAT line of a plain breakdown, for example, is reached
// through Factura, TipoDesglose, DesgloseFactura, Sujeta, NoExenta, a "DetalleNoExenta" item,
// DesgloseIVA and a "DetalleIVA" item. When the breakdown is by type of operation,
// DesgloseTipoOperacion and then PrestacionServicios or Entrega take the place of DesgloseFactura,
// and from Sujeta on the types are the same. Signature is the only child whose type comes from the
// XML signature binding.
TV_XML_NODE_VIEW(TXMLTicketBai)
TV_XML_CHILD(Cabecera, TXMLCabecera)
TV_XML_CHILD(Sujetos, TXMLSujetos)
TV_XML_CHILD(Factura, TXMLFactura)
TV_XML_CHILD(HuellaTBAI, TXMLHuellaTBAI)
TV_XML_CHILD(Signature, TXMLSignatureType_ds)
TV_XML_END

// A new record: document of XML version 1.0 with the root "TicketBai" and nothing else.
TXMLTicketBai NewTicketBai();

} // namespace ticketBaiV12
