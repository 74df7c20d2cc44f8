/*
 * Lays out a query and its answer for each model, both stamped from the two macros below, with the
 * differing names passed as arguments. A request carries a Cabecera and a filter holding the
 * invoice's series and number and a page number. The answer carries a Cabecera, a
 * ResultadoConsulta that says whether records exist and whether more remain, and the list of
 * records. A caller creates the request with New, fills it in order, and reads the reply through
 * Load from a saved file, asking for a further page while more records are reported.
 */
#pragma once
// Bindings of the Batuz LROE queries of the chapter 1.1 books, models 240 (issued invoices) and
// 140 (income with invoice): the request names one invoice by series and number, and the answer
// lists the records the authority holds under them, each with the first 100 characters of its
// TicketBAI file's signature value and the state of its registration.

#include "tax/lroe-records/LroeNamespaces.h"
#include "tax/lroe-records/LroeShapes.h"

// The request's filter: the invoice by series and number, and the page.
#define TV_LROE_CONSULTA_PETICION(RootType, CabeceraType, FiltroName)                              \
    TV_LROE_CABECERA(CabeceraType)                                                                 \
    TV_XML_NODE_VIEW(TXMLCabeceraFacturaConsultaType_tiposconsulta)                                \
    TV_XML_TEXT(SerieFactura)                                                                      \
    TV_XML_TEXT(NumFactura)                                                                        \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLFiltroConsultaType_tiposconsulta)                                         \
    TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaConsultaType_tiposconsulta)                   \
    TV_XML_INTEGER(NumPaginaConsulta)                                                              \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(RootType)                                                                     \
    TV_XML_CHILD(Cabecera, CabeceraType)                                                           \
    TV_XML_CHILD(FiltroName, TXMLFiltroConsultaType_tiposconsulta)                                 \
    TV_XML_END

// The answer: the query's result and the records held, of which the invoice's identification,
// the signature value and the registration's state are read.
#define TV_LROE_CONSULTA_RESPUESTA(RootType, CabeceraType, ListaName, ItemTag)                     \
    TV_LROE_CABECERA(CabeceraType)                                                                 \
    TV_XML_NODE_VIEW(TXMLPaginacionRespuestaType_tiposconsulta)                                    \
    TV_XML_TEXT(ExistenMasRegistros)                                                               \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLResultadoConsultaType_tiposconsulta)                                      \
    TV_XML_TEXT(FechaConsulta)                                                                     \
    TV_XML_TEXT(ExistenRegistros)                                                                  \
    TV_XML_CHILD(Paginacion, TXMLPaginacionRespuestaType_tiposconsulta)                            \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLCabeceraFacturaConTBAIType_tiposconsulta)                                 \
    TV_XML_TEXT(SerieFactura)                                                                      \
    TV_XML_TEXT(NumFactura)                                                                        \
    TV_XML_TEXT(FechaExpedicionFactura)                                                            \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLFacturaTBAIType_tiposconsulta)                                            \
    TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaConTBAIType_tiposconsulta)                    \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLTicketBaiType_tiposconsulta)                                              \
    TV_XML_CHILD(Factura, TXMLFacturaTBAIType_tiposconsulta)                                       \
    TV_XML_TEXT(Signature)                                                                         \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLSituacionRegistroConsultaType_tiposconsulta)                              \
    TV_XML_TEXT(EstadoRegistro)                                                                    \
    TV_XML_TEXT(CodigoErrorRegistro)                                                               \
    TV_XML_TEXT(DescripcionErrorRegistroES)                                                        \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLRegistroConsultaType_tiposconsulta)                                       \
    TV_XML_CHILD(TicketBai, TXMLTicketBaiType_tiposconsulta)                                       \
    TV_XML_CHILD(SituacionRegistro, TXMLSituacionRegistroConsultaType_tiposconsulta)               \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLRegistrosConsultaType_tiposconsulta,                                      \
                     TXMLRegistroConsultaType_tiposconsulta, ItemTag)                              \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(RootType)                                                                     \
    TV_XML_CHILD(Cabecera, CabeceraType)                                                           \
    TV_XML_CHILD(ResultadoConsulta, TXMLResultadoConsultaType_tiposconsulta)                       \
    TV_XML_CHILD(ListaName, TXMLRegistrosConsultaType_tiposconsulta)                               \
    TV_XML_END

// Model 240, query request, version 1.0.0
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaPeticion_V1_0_0
{
// This name is repeated in the root view's type and in the New function, neither of which is
// derived from it, so the three have to be kept alike.
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasConSGConsultaPeticion";
// Request and answer have different versions, V1_0_0 here and V1_0_1 for the answer, so each
// address is written out in full in its own namespace.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaPeticion_V1_0_0.xsd";

// The third argument is a bare identifier, not a string: the macro hands it to TV_XML_CHILD as the
// name of the root's filter member. Inside it, CabeceraFactura comes before NumPaginaConsulta, the
// one integer among text fields. The filter has no issue date, although the answer returns
// FechaExpedicionFactura for each record.
TV_LROE_CONSULTA_PETICION(TXMLLROEPJ240FacturasEmitidasConSGConsultaPeticion,
                          TXMLCabecera240Type_tiposcomplejos, FiltroConsultaFacturasEmitidasConSG)

TXMLLROEPJ240FacturasEmitidasConSGConsultaPeticion
NewLROEPJ240FacturasEmitidasConSGConsultaPeticion();
} // namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaPeticion_V1_0_0

// Model 140, query request, version 1.0.0
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaPeticion_V1_0_0
{
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaConSGConsultaPeticion";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaPeticion_V1_0_0.xsd";

// The filter's views are the same as for model 240, but the member is called
// FiltroConsultaIngresosConSG, so code that fills it needs the model's own name. The header type
// changes as well; series, number and page are then set in the same way.
TV_LROE_CONSULTA_PETICION(TXMLLROEPF140IngresosConFacturaConSGConsultaPeticion,
                          TXMLCabecera140Type_tiposcomplejos, FiltroConsultaIngresosConSG)

TXMLLROEPF140IngresosConFacturaConSGConsultaPeticion
NewLROEPF140IngresosConFacturaConSGConsultaPeticion();
} // namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaPeticion_V1_0_0

// Model 240, query answer, version 1.0.1
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaRespuesta_V1_0_1
{
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasConSGConsultaRespuesta";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaRespuesta_V1_0_1.xsd";

// ListaName is an identifier that becomes the root's member, while ItemTag is a string literal
// giving the tag of each list item, hence the quotes around just the last argument. TicketBai is a
// node here, with Factura and Signature beneath it, not the coded text it is in the registration
// messages. Since Signature holds at most the first 100 characters, it has to be compared with the
// same length of the local value: a longer signature compared whole would never match.
TV_LROE_CONSULTA_RESPUESTA(TXMLLROEPJ240FacturasEmitidasConSGConsultaRespuesta,
                           TXMLCabecera240Type_tiposcomplejos, FacturasEmitidas, "FacturaEmitida")

TXMLLROEPJ240FacturasEmitidasConSGConsultaRespuesta
LoadLROEPJ240FacturasEmitidasConSGConsultaRespuesta(const QString& fileName);
} // namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaRespuesta_V1_0_1

// Model 140, query answer, version 1.0.1
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaRespuesta_V1_0_1
{
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaConSGConsultaRespuesta";
// The lower-case f follows the schema file's spelling, as in the request, while the root tag above
// keeps ConFactura.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaRespuesta_V1_0_1.xsd";

// An invoice's number is reached through Ingresos, an Ingreso item, TicketBai, Factura,
// CabeceraFactura and then NumFactura, and its state through the item's SituacionRegistro. The
// list can be empty, so ExistenRegistros is the field that says whether anything was found, and
// ExistenMasRegistros, inside Paginacion, whether to ask again. For example, after a reply to page
// 1 that reports more, the next request differs in NumPaginaConsulta, set to 2, with series and
// number unchanged.
TV_LROE_CONSULTA_RESPUESTA(TXMLLROEPF140IngresosConFacturaConSGConsultaRespuesta,
                           TXMLCabecera140Type_tiposcomplejos, Ingresos, "Ingreso")

TXMLLROEPF140IngresosConFacturaConSGConsultaRespuesta
LoadLROEPF140IngresosConFacturaConSGConsultaRespuesta(const QString& fileName);
} // namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaRespuesta_V1_0_1
