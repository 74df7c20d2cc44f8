#pragma once
// Binding of the TicketBAI service's answer to a submission (root "TicketBaiResponse" in
// "urn:ticketbai:emision"; the services answer a cancellation with the same structure in
// "urn:ticketbai:anulacion" as well). Read only: the caller parses the answer and binds it with
// Get.

#include "tax/ticketbai-records/XmlBinding.h"

namespace ticketBaiResponse
{

inline constexpr char Namespace[] = "urn:ticketbai:emision";
inline constexpr char NamespaceAnulacion[] = "urn:ticketbai:anulacion";

TV_XML_NODE_VIEW(TXMLResultadosValidacion)
TV_XML_TEXT(Codigo)
TV_XML_TEXT(Descripcion)
TV_XML_TEXT(Azalpena)
TV_XML_END

// "ResultadosValidacion" repeats among the other children of "Salida", with no wrapper.
using TXMLResultadosValidacionList = xmlbind::TXMLList<TXMLResultadosValidacion>;

TV_XML_NODE_VIEW(TXMLSalida)
TV_XML_TEXT(IdentificadorTBAI)
TV_XML_TEXT(FechaRecepcion)
TV_XML_TEXT(Estado)
TV_XML_TEXT(Descripcion)
TV_XML_TEXT(Azalpena)
TV_XML_MEMBER_LIST(ResultadosValidacion, TXMLResultadosValidacionList)
TV_XML_TEXT(CSV)
TV_XML_END

TV_XML_NODE_VIEW(TXMLTicketBaiResponse)
TV_XML_CHILD(Salida, TXMLSalida)
TV_XML_END

// Binds the root "TicketBaiResponse" in either namespace; any other root fails with
// "Interface not supported".
TXMLTicketBaiResponse GetTicketBaiResponse(const xmlbind::DocumentPtr& doc);

} // namespace ticketBaiResponse
