/*
 * Declares typed views for both sides of the invoice query, each in its own C++ namespace because
 * the two messages have different roots and XML namespaces. A request starts at
 * NewKontsultaTicketBAI and carries a header and a filter, with the wanted page among the filter's
 * fields. The answer, once parsed, is bound by GetKontsultaTicketBAIResponse and leads to the
 * paging figures and to a list of "Factura" items. Each item joins the invoice's data, its
 * presentation and its registration status.
 */
#pragma once
// Bindings of the TicketBAI invoice query (Kontsulta), schema version 1.0: the request (root
// "KontsultaTicketBAI" in "urn:ticketbai:kontsulta") and its answer (root
// "KontsultaTicketBAIResponse" in "urn:ticketbai:contsultaRespuesta", spelt with a c).

#include "tax/ticketbai-records/TicketBaiV12.h"

namespace kontsulta
{

// Separate from ticketBaiV12::Namespace, which the included header also declares;
// NewKontsultaTicketBAI puts this one on the request's root.
inline constexpr char Namespace[] = "urn:ticketbai:kontsulta";

// Ejercicio is an integer but Periodo stays text, so a value such as "01" keeps its leading zero.
TV_XML_NODE_VIEW(TXMLCabeceraConsultaType)
TV_XML_TEXT(IDVersion)
TV_XML_INTEGER(Ejercicio)
TV_XML_TEXT(Periodo)
TV_XML_TEXT(NifEmisor)
TV_XML_END

TV_XML_NODE_VIEW(TXMLFechaHoraDesdeHastaType)
TV_XML_TEXT(DesdeFechaHora)
TV_XML_TEXT(HastaFechaHora)
TV_XML_END

TV_XML_NODE_VIEW(TXMLFechaDesdeHastaType)
TV_XML_TEXT(DesdeFecha)
TV_XML_TEXT(HastaFecha)
TV_XML_END

TV_XML_NODE_VIEW(TXMLCabeceraConsultaFacturaType)
TV_XML_TEXT(SerieFactura)
TV_XML_TEXT(NumFactura)
TV_XML_CHILD(FechaHoraExpedicionFactura, TXMLFechaHoraDesdeHastaType)
TV_XML_CHILD(FechaOperacionFactura, TXMLFechaDesdeHastaType)
TV_XML_CHILD(FechaHoraPresentacionFactura, TXMLFechaHoraDesdeHastaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLFiltroConsultaType)
TV_XML_CHILD(CabeceraFactura, TXMLCabeceraConsultaFacturaType)
TV_XML_TEXT(EstadoEnvio)
TV_XML_TEXT(EstadoRegistro)
TV_XML_TEXT(MostrarErrores)
TV_XML_INTEGER(NumPaginaConsulta)
TV_XML_END

TV_XML_NODE_VIEW(TXMLKontsultaTicketBAI)
TV_XML_CHILD(Cabecera, TXMLCabeceraConsultaType)
TV_XML_CHILD(FiltroConsulta, TXMLFiltroConsultaType)
TV_XML_END

TXMLKontsultaTicketBAI NewKontsultaTicketBAI();

} // namespace kontsulta

namespace kontsultaResponse
{

// The spelling is part of the identifier: GetKontsultaTicketBAIResponse looks for the root in
// exactly this namespace, so writing it like the request's would stop answers from binding.
inline constexpr char Namespace[] = "urn:ticketbai:contsultaRespuesta";

// Similar in content to the record's TXMLEmisor but a type of its own; the parties of each
// returned invoice use the shared record types through the aliases below.
TV_XML_NODE_VIEW(TXMLEmisorCabecera)
TV_XML_TEXT(NIF)
TV_XML_TEXT(ApellidosNombreRazonSocial)
TV_XML_END

TV_XML_NODE_VIEW(TXMLCabeceraConsultaResponseType)
TV_XML_INTEGER(Ejercicio)
TV_XML_TEXT(Periodo)
TV_XML_CHILD(Emisor, TXMLEmisorCabecera)
TV_XML_END

TV_XML_NODE_VIEW(TXMLPaginacionRespuestaType)
TV_XML_INTEGER(NumPaginasTotales)
TV_XML_TEXT(ExistenMasRegistros)
TV_XML_INTEGER(NumRegistrosTotales)
TV_XML_END

TV_XML_NODE_VIEW(TXMLErrorKontsultaType)
TV_XML_TEXT(Descripcion)
TV_XML_TEXT(Azalpena)
TV_XML_END

TV_XML_NODE_VIEW(TXMLResultadoConsultaType)
TV_XML_TEXT(FechaHoraConsulta)
TV_XML_INTEGER(NumPaginaConsulta)
TV_XML_TEXT(ExistenRegistros)
TV_XML_CHILD(Paginacion, TXMLPaginacionRespuestaType)
TV_XML_CHILD(Error, TXMLErrorKontsultaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLCabeceraFacturaConsultaType)
TV_XML_TEXT(SerieFactura)
TV_XML_TEXT(NumFactura)
TV_XML_TEXT(FechaHoraExpedicionFactura)
TV_XML_TEXT(FechaOperacionFactura)
TV_XML_END

// Same content as the invoice record's parties.
using TXMLSujetos_TB = ticketBaiV12::TXMLSujetos;
using TXMLEmisor_TB = ticketBaiV12::TXMLEmisor;
using TXMLDestinatarios_TB = ticketBaiV12::TXMLDestinatarios;
using TXMLIDDestinatario_TB = ticketBaiV12::TXMLIDDestinatario;
using TXMLIDOtro_TB = ticketBaiV12::TXMLIDOtro;

// Differs from the invoice record although element names coincide: the header joins issue date and
// time in one field, and the signature comes as the text of SignatureValue, not as a Signature
// structure. The total is text too, so a caller that calculates with it has to convert it.
TV_XML_NODE_VIEW(TXMLFacturaConsultaType)
TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaConsultaType)
TV_XML_CHILD(Sujetos, TXMLSujetos_TB)
TV_XML_TEXT(ImporteTotalFactura)
TV_XML_TEXT(IdentificadorTBAI)
TV_XML_TEXT(SignatureValue)
TV_XML_END

TV_XML_NODE_VIEW(TXMLDatosPresentacionConsultaType)
TV_XML_TEXT(FechaHoraPresentacionAlta)
TV_XML_TEXT(NIFPresentadorUltModificacion)
TV_XML_TEXT(FechaHoraPresentacionUltModificacion)
TV_XML_TEXT(ModoPresentacionUltModificacion)
TV_XML_END

TV_XML_TEXT_LIST_VIEW(TXMLResultadosValidacionTBAIRespuestaType, "CodigoError", false)
TV_XML_END

TV_XML_TEXT_LIST_VIEW(TXMLResultadosValidacionSIIRespuestaType, "CodigoError", false)
TV_XML_END

TV_XML_NODE_VIEW(TXMLResultadosValidacionRespuestaType)
TV_XML_CHILD(CodigosErrorTicketBAI, TXMLResultadosValidacionTBAIRespuestaType)
TV_XML_CHILD(CodigosErrorSII, TXMLResultadosValidacionSIIRespuestaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLSituacionRegistroConsultaType)
TV_XML_TEXT(Estado)
TV_XML_CHILD(ResultadosValidacion, TXMLResultadosValidacionRespuestaType)
TV_XML_END

TV_XML_NODE_VIEW(TXMLDetalleFacturasEmitidasResponseType)
TV_XML_CHILD(DatosFactura, TXMLFacturaConsultaType)
TV_XML_CHILD(DatosPresentacion, TXMLDatosPresentacionConsultaType)
TV_XML_CHILD(SituacionRegistro, TXMLSituacionRegistroConsultaType)
TV_XML_END

TV_XML_LIST_VIEW(TXMLFacturasEmitidasResponseType, TXMLDetalleFacturasEmitidasResponseType,
                 "Factura")
TV_XML_END

TV_XML_NODE_VIEW(TXMLKontsultaTicketBAIResponse)
TV_XML_CHILD(Cabecera, TXMLCabeceraConsultaResponseType)
TV_XML_CHILD(ResultadoConsulta, TXMLResultadoConsultaType)
TV_XML_CHILD(FacturasEmitidas, TXMLFacturasEmitidasResponseType)
TV_XML_END

TXMLKontsultaTicketBAIResponse GetKontsultaTicketBAIResponse(const xmlbind::DocumentPtr& doc);

} // namespace kontsultaResponse
