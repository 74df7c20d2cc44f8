/*
 * Describes the request as a tree of views under one root: header, parties, invoice, fingerprint
 * and a signature value kept as text. Only the header and the root are view types of their own;
 * the names ending in _TB are aliases, so they are the very same classes as in ticketBaiV12 and
 * code written for the invoice record accepts them unchanged. For the same reason a field added to
 * or removed from one of those views changes this request too. NewSubsanacionModificacionTicketBAI
 * returns the root view from which the rest is reached.
 */
#pragma once
// Binding of the Zuzendu request that corrects or modifies an invoice registration, schema
// version 1.0 (root "SubsanacionModificacionTicketBAI" in "urn:ticketbai:zuzendu-alta").
// Its parties, invoice and fingerprint types have exactly the content of the invoice record's,
// so the views of the invoice binding serve them under this schema's type names.

#include "tax/ticketbai-records/TicketBaiV12.h"

namespace zuzenduAlta
{

// XML compares namespace names character by character, so this text must match the schema exactly.
// The cancellation request has a constant of the same name in its own C++ namespace; code that
// uses both must qualify it.
inline constexpr char Namespace[] = "urn:ticketbai:zuzendu-alta";

// A separate type from the header of the cancellation request, which has the version but no
// Accion, so the two cannot be exchanged.
TV_XML_NODE_VIEW(TXMLCabecera)
TV_XML_TEXT(IDVersion)
TV_XML_TEXT(Accion)
TV_XML_END

using TXMLSujetos_TB = ticketBaiV12::TXMLSujetos;
using TXMLEmisor_TB = ticketBaiV12::TXMLEmisor;
using TXMLDestinatarios_TB = ticketBaiV12::TXMLDestinatarios;
using TXMLIDDestinatario_TB = ticketBaiV12::TXMLIDDestinatario;
using TXMLIDOtro_TB = ticketBaiV12::TXMLIDOtro;
using TXMLFactura_TB = ticketBaiV12::TXMLFactura;
using TXMLCabeceraFacturaType_TB = ticketBaiV12::TXMLCabeceraFacturaType;
using TXMLFacturaRectificativaType_TB = ticketBaiV12::TXMLFacturaRectificativaType;
using TXMLImporteRectificacionSustitutivaType_TB =
    ticketBaiV12::TXMLImporteRectificacionSustitutivaType;
using TXMLFacturasRectificadasSustituidasType_TB =
    ticketBaiV12::TXMLFacturasRectificadasSustituidasType;
using TXMLIDFacturaRectificadaSustituidaType_TB =
    ticketBaiV12::TXMLIDFacturaRectificadaSustituidaType;
using TXMLDatosFacturaType_TB = ticketBaiV12::TXMLDatosFacturaType;
using TXMLDetallesFacturaType_TB = ticketBaiV12::TXMLDetallesFacturaType;
using TXMLIDDetalleFacturaType_TB = ticketBaiV12::TXMLIDDetalleFacturaType;
using TXMLClavesType_TB = ticketBaiV12::TXMLClavesType;
using TXMLIDClaveType_TB = ticketBaiV12::TXMLIDClaveType;
using TXMLTipoDesgloseType_TB = ticketBaiV12::TXMLTipoDesgloseType;
using TXMLDesgloseFacturaType_TB = ticketBaiV12::TXMLDesgloseFacturaType;
using TXMLSujetaType_TB = ticketBaiV12::TXMLSujetaType;
using TXMLExentaType_TB = ticketBaiV12::TXMLExentaType;
using TXMLDetalleExentaType_TB = ticketBaiV12::TXMLDetalleExentaType;
using TXMLNoExentaType_TB = ticketBaiV12::TXMLNoExentaType;
using TXMLDetalleNoExentaType_TB = ticketBaiV12::TXMLDetalleNoExentaType;
using TXMLDesgloseIVAType_TB = ticketBaiV12::TXMLDesgloseIVAType;
using TXMLDetalleIVAType_TB = ticketBaiV12::TXMLDetalleIVAType;
using TXMLNoSujetaType_TB = ticketBaiV12::TXMLNoSujetaType;
using TXMLDetalleNoSujeta_TB = ticketBaiV12::TXMLDetalleNoSujeta;
using TXMLDesgloseTipoOperacionType_TB = ticketBaiV12::TXMLDesgloseTipoOperacionType;
using TXMLPrestacionServicios_TB = ticketBaiV12::TXMLPrestacionServicios;
using TXMLEntrega_TB = ticketBaiV12::TXMLEntrega;
using TXMLHuellaTBAI_TB = ticketBaiV12::TXMLHuellaTBAI;
using TXMLEncadenamientoFacturaAnteriorType_TB =
    ticketBaiV12::TXMLEncadenamientoFacturaAnteriorType;
using TXMLSoftwareFacturacionType_TB = ticketBaiV12::TXMLSoftwareFacturacionType;
using TXMLEntidadDesarrolladoraType_TB = ticketBaiV12::TXMLEntidadDesarrolladoraType;

// SignatureValueFirmaFactura is a plain text child, not one of the xmldsig views: the request
// carries a signature value as text and has no member for a whole Signature element.
TV_XML_NODE_VIEW(TXMLSubsanacionModificacionTicketBAI)
TV_XML_CHILD(Cabecera, TXMLCabecera)
TV_XML_CHILD(Sujetos, TXMLSujetos_TB)
TV_XML_CHILD(Factura, TXMLFactura_TB)
TV_XML_CHILD(HuellaTBAI, TXMLHuellaTBAI_TB)
TV_XML_TEXT(SignatureValueFirmaFactura)
TV_XML_END

TXMLSubsanacionModificacionTicketBAI NewSubsanacionModificacionTicketBAI();

} // namespace zuzenduAlta
