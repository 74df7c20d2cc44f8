/*
 * Describes the cancellation correction as a tree of views: header, identification of the invoice,
 * fingerprint and a signature value as text. The identification types are declared here because
 * they hold just the issuer and the invoice's series, number and date, while the fingerprint types
 * are aliases of those in ticketBaiV12 and change with them.
 */
#pragma once
// Binding of the Zuzendu request that corrects a cancellation record, schema version 1.0 (root
// "SubsanacionAnulacionTicketBAI" in "urn:ticketbai:zuzendu-baja").

#include "tax/ticketbai-records/TicketBaiV12.h"

namespace zuzenduAnula
{

inline constexpr char Namespace[] = "urn:ticketbai:zuzendu-baja";

TV_XML_NODE_VIEW(TXMLCabecera)
TV_XML_TEXT(IDVersion)
TV_XML_END

TV_XML_NODE_VIEW(TXMLEmisor_TBA)
TV_XML_TEXT(NIF)
TV_XML_TEXT(ApellidosNombreRazonSocial)
TV_XML_END

TV_XML_NODE_VIEW(TXMLCabeceraFacturaType_TBA)
TV_XML_TEXT(SerieFactura)
TV_XML_TEXT(NumFactura)
TV_XML_TEXT(FechaExpedicionFactura)
TV_XML_END

TV_XML_NODE_VIEW(TXMLIDFactura_TBA)
TV_XML_CHILD(Emisor, TXMLEmisor_TBA)
TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaType_TBA)
TV_XML_END

// Same content as the invoice record's fingerprint types.
using TXMLHuellaTBAI_TB = ticketBaiV12::TXMLHuellaTBAI;
using TXMLEncadenamientoFacturaAnteriorType_TB =
    ticketBaiV12::TXMLEncadenamientoFacturaAnteriorType;
using TXMLSoftwareFacturacionType_TB = ticketBaiV12::TXMLSoftwareFacturacionType;
using TXMLEntidadDesarrolladoraType_TB = ticketBaiV12::TXMLEntidadDesarrolladoraType;
using TXMLIDOtro_TB = ticketBaiV12::TXMLIDOtro;

// Unlike the registration request, this root has no Sujetos or Factura; the issuer is reached
// through IDFactura.
TV_XML_NODE_VIEW(TXMLSubsanacionAnulacionTicketBAI)
TV_XML_CHILD(Cabecera, TXMLCabecera)
TV_XML_CHILD(IDFactura, TXMLIDFactura_TBA)
TV_XML_CHILD(HuellaTBAI, TXMLHuellaTBAI_TB)
TV_XML_TEXT(SignatureValueFirmaAnulacion)
TV_XML_END

TXMLSubsanacionAnulacionTicketBAI NewSubsanacionAnulacionTicketBAI();

} // namespace zuzenduAnula
