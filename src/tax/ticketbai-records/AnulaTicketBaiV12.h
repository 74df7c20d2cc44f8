#pragma once
// Binding of the TicketBAI cancellation record, schema version 1.2 (root "AnulaTicketBai" in
// "urn:ticketbai:anulacion"). The classes equal to invoice classes are shared with the invoice
// binding; "CabeceraFactura" and "HuellaTBAI" have the cancellation's shorter shapes.

#include "tax/ticketbai-records/TicketBaiV12.h"

namespace AnulaTicketBaiV12
{

inline constexpr char Namespace[] = "urn:ticketbai:anulacion";

using ticketBaiV12::TXMLCabecera;
using ticketBaiV12::TXMLEmisor;
using ticketBaiV12::TXMLEntidadDesarrolladoraType;
using ticketBaiV12::TXMLIDOtro;
using ticketBaiV12::TXMLSoftwareFacturacionType;
using xmldsig::TXMLSignatureType_ds;

TV_XML_NODE_VIEW(TXMLCabeceraFacturaType)
TV_XML_TEXT(SerieFactura)
TV_XML_TEXT(NumFactura)
TV_XML_TEXT(FechaExpedicionFactura)
TV_XML_END

TV_XML_NODE_VIEW(TXMLIDFactura)
TV_XML_CHILD(Emisor, TXMLEmisor)
TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLHuellaTBAI)
TV_XML_CHILD(Software, TXMLSoftwareFacturacionType)
TV_XML_TEXT(NumSerieDispositivo)
TV_XML_END

TV_XML_NODE_VIEW(TXMLAnulaTicketBai)
TV_XML_CHILD(Cabecera, TXMLCabecera)
TV_XML_CHILD(IDFactura, TXMLIDFactura)
TV_XML_CHILD(HuellaTBAI, TXMLHuellaTBAI)
TV_XML_CHILD(Signature, TXMLSignatureType_ds)
TV_XML_END

TXMLAnulaTicketBai NewAnulaTicketBai();

} // namespace AnulaTicketBaiV12
