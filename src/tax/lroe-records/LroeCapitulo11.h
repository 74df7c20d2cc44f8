/*
 * Lays out the registration and cancellation messages as nested views, one namespace per schema,
 * each holding a root tag, a schema address, the views and a function that creates or loads the
 * root. Requests spell their views out; answers are stamped from the two macros below, which take
 * the root and header types. Data hangs from the root as a Cabecera plus a list, whose items carry
 * the coded file or, in an answer, an identifier and a state. Views are declared leaf first, so a
 * parent names types already declared above it. Shared shapes are expanded again in each
 * namespace, so equally named types from two namespaces are different C++ types.
 */
#pragma once
// Bindings of the Batuz LROE messages of chapter 1.1, in which each invoice travels as its coded
// TicketBAI file: registration and cancellation requests of models 240 (issued invoices) and 140
// (income with invoice), and the authority's answers to them. Requests are created with New,
// filled in schema order and sent as the root's XML text; answers are loaded from their file.

#include "tax/lroe-records/LroeNamespaces.h"
#include "tax/lroe-records/LroeShapes.h"

// The answer to a registration: one record per invoice, identified by invoice and TicketBAI file.
#define TV_LROE_RESPUESTA_ALTA_CONSG(RootType, CabeceraType)                                       \
    TV_LROE_CABECERA(CabeceraType)                                                                 \
    TV_LROE_RESPUESTA_COMUN                                                                        \
    TV_XML_NODE_VIEW(TXMLIdentificadorFacturaConSGType_tiposcomplejos)                             \
    TV_XML_CHILD(IDFactura, TXMLIDFacturaType_tiposcomplejos)                                      \
    TV_XML_TEXT(TicketBai)                                                                         \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLRegistroFacturaConSGType_tiposcomplejos)                                  \
    TV_XML_CHILD(Identificador, TXMLIdentificadorFacturaConSGType_tiposcomplejos)                  \
    TV_XML_CHILD(SituacionRegistro, TXMLSituacionRegistroType_tiposcomplejos)                      \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLRegistrosFacturaConSGType_tiposcomplejos,                                 \
                     TXMLRegistroFacturaConSGType_tiposcomplejos, "Registro")                      \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(RootType)                                                                     \
    TV_XML_CHILD(Cabecera, CabeceraType)                                                           \
    TV_XML_CHILD(DatosPresentacion, TXMLDatosPresentacionType_tiposcomplejos)                      \
    TV_XML_CHILD(Registros, TXMLRegistrosFacturaConSGType_tiposcomplejos)                          \
    TV_XML_END

// The answer to a cancellation: the same, with the cancellation file in the identifier.
#define TV_LROE_RESPUESTA_ANULACION_CONSG(RootType, CabeceraType)                                  \
    TV_LROE_CABECERA(CabeceraType)                                                                 \
    TV_LROE_RESPUESTA_COMUN                                                                        \
    TV_XML_NODE_VIEW(TXMLAnulacionIdentificadorFacturaConSGType_tiposanulacion)                    \
    TV_XML_CHILD(IDFactura, TXMLIDFacturaType_tiposcomplejos)                                      \
    TV_XML_TEXT(AnulacionTicketBai)                                                                \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLRegistroAnulacionFacturaConSGType_tiposanulacion)                         \
    TV_XML_CHILD(Identificador, TXMLAnulacionIdentificadorFacturaConSGType_tiposanulacion)         \
    TV_XML_CHILD(SituacionRegistro, TXMLSituacionRegistroType_tiposcomplejos)                      \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLRegistrosAnulacionFacturaConSGType_tiposanulacion,                        \
                     TXMLRegistroAnulacionFacturaConSGType_tiposanulacion, "Registro")             \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(RootType)                                                                     \
    TV_XML_CHILD(Cabecera, CabeceraType)                                                           \
    TV_XML_CHILD(DatosPresentacion, TXMLDatosPresentacionType_tiposcomplejos)                      \
    TV_XML_CHILD(Registros, TXMLRegistrosAnulacionFacturaConSGType_tiposanulacion)                 \
    TV_XML_END

// Model 240, registration request, version 1.0.2
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2
{
// The root element's name, which is also the root view's type name without its TXML prefix and the
// tail of the New function's name. The three are written separately, so a change to one has to be
// carried to the others by hand. Being inline, the array is one object however many sources
// include the header.
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasConSGAltaPeticion";
// The two adjacent literals are joined at compile time, so TV_LROE_SCHEMA_ADDRESS must stay a
// macro that yields a string literal; a variable would not compile here. The joined text ends in
// this C++ namespace's own name plus ".xsd". XML compares namespace names character by character,
// so V1_0_2 is part of the message's identity and not a mere label.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2.xsd";

// The header and extra-information shapes are expanded first because the detail and root views
// name their types. A request for two invoices is one FacturasEmitidas with two FacturaEmitida
// items, each with its own TicketBai text followed by its OtraInformacionTrascendenciaTributaria.
TV_LROE_CABECERA(TXMLCabecera240Type_tiposcomplejos)
TV_LROE_OTRA_INFORMACION

TV_XML_NODE_VIEW(TXMLDetalleEmitidaConSGCodificadoType_tiposcomplejos)
TV_XML_TEXT(TicketBai)
TV_XML_CHILD(OtraInformacionTrascendenciaTributaria,
             TXMLOtraInformacionTrascendenciaTributariaType_tiposcomplejos)
TV_XML_END

TV_XML_LIST_VIEW(TXMLFacturasEmitidasConSGCodificadoType_tiposcomplejos,
                 TXMLDetalleEmitidaConSGCodificadoType_tiposcomplejos, "FacturaEmitida")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPJ240FacturasEmitidasConSGAltaPeticion)
TV_XML_CHILD(Cabecera, TXMLCabecera240Type_tiposcomplejos)
TV_XML_CHILD(FacturasEmitidas, TXMLFacturasEmitidasConSGCodificadoType_tiposcomplejos)
TV_XML_END

TXMLLROEPJ240FacturasEmitidasConSGAltaPeticion NewLROEPJ240FacturasEmitidasConSGAltaPeticion();
} // namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2

// Model 140, registration request, version 1.0.2
// The root writes "ConFactura", the schema file "Confactura": both as the authority spells them.
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2
{
// The root type and the New function follow this spelling with a capital F, while the enclosing
// namespace follows the schema file's lower-case one. A case-sensitive search for either spelling
// therefore finds just part of this message's code.
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaConSGAltaPeticion";
// Keep the lower-case f of "Confactura" here even though the root tag has a capital: harmonising
// the two would yield a different namespace name and the message would no longer match its schema.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2.xsd";

// Income carries a Renta where model 240 carries OtraInformacionTrascendenciaTributaria, hence
// TV_LROE_RENTA in place of TV_LROE_OTRA_INFORMACION. The list is Ingresos with Ingreso items, so
// code that fills the 240 request does not compile against this one by a change of namespace
// alone.
TV_LROE_CABECERA(TXMLCabecera140Type_tiposcomplejos)
TV_LROE_RENTA

TV_XML_NODE_VIEW(TXMLIngresoConSGCodificadoType_tiposcomplejos)
TV_XML_TEXT(TicketBai)
TV_XML_CHILD(Renta, TXMLRentaIngresosType_tiposcomplejos)
TV_XML_END

TV_XML_LIST_VIEW(TXMLIngresosConSGCodificadoType_tiposcomplejos,
                 TXMLIngresoConSGCodificadoType_tiposcomplejos, "Ingreso")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPF140IngresosConFacturaConSGAltaPeticion)
TV_XML_CHILD(Cabecera, TXMLCabecera140Type_tiposcomplejos)
TV_XML_CHILD(Ingresos, TXMLIngresosConSGCodificadoType_tiposcomplejos)
TV_XML_END

TXMLLROEPF140IngresosConFacturaConSGAltaPeticion NewLROEPF140IngresosConFacturaConSGAltaPeticion();
} // namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2

// Model 240, cancellation request, version 1.0.0
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0
{
// Under the root, this request has the same two children as the 240 registration, Cabecera and
// FacturasEmitidas. The root's name and namespace are what set a cancellation apart at the top
// level, so both constants must come from the same C++ namespace as the view being written.
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasConSGAnulacionPeticion";
// Schema versions are numbered per message: this one is V1_0_0 while the registration of the same
// model is V1_0_2. Raising one does not imply raising the other.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0.xsd";

// An item holds just the cancellation file, as AnulacionTicketBai and not TicketBai, so the header
// is the one shared shape needed. The item tag remains FacturaEmitida, as in the registration.
TV_LROE_CABECERA(TXMLCabecera240Type_tiposcomplejos)

TV_XML_NODE_VIEW(TXMLAnulacionFacturaConSGType_tiposanulacion)
TV_XML_TEXT(AnulacionTicketBai)
TV_XML_END

TV_XML_LIST_VIEW(TXMLAnulacionesFacturasEmitidasConSGType_tiposanulacion,
                 TXMLAnulacionFacturaConSGType_tiposanulacion, "FacturaEmitida")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPJ240FacturasEmitidasConSGAnulacionPeticion)
TV_XML_CHILD(Cabecera, TXMLCabecera240Type_tiposcomplejos)
TV_XML_CHILD(FacturasEmitidas, TXMLAnulacionesFacturasEmitidasConSGType_tiposanulacion)
TV_XML_END

TXMLLROEPJ240FacturasEmitidasConSGAnulacionPeticion
NewLROEPJ240FacturasEmitidasConSGAnulacionPeticion();
} // namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0

// Model 140, cancellation request, version 1.0.0
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0
{
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaConSGAnulacionPeticion";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0.xsd";

// TXMLAnulacionFacturaConSGType_tiposanulacion has the same name and the same single field as in
// the 240 cancellation, yet it is a separate type here. A helper meant for both models has to be a
// template or an overload; what differs in the list is its type and the item tag, Ingreso.
TV_LROE_CABECERA(TXMLCabecera140Type_tiposcomplejos)

TV_XML_NODE_VIEW(TXMLAnulacionFacturaConSGType_tiposanulacion)
TV_XML_TEXT(AnulacionTicketBai)
TV_XML_END

TV_XML_LIST_VIEW(TXMLAnulacionesIngresosConSGType_tiposanulacion,
                 TXMLAnulacionFacturaConSGType_tiposanulacion, "Ingreso")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPF140IngresosConFacturaConSGAnulacionPeticion)
TV_XML_CHILD(Cabecera, TXMLCabecera140Type_tiposcomplejos)
TV_XML_CHILD(Ingresos, TXMLAnulacionesIngresosConSGType_tiposanulacion)
TV_XML_END

TXMLLROEPF140IngresosConFacturaConSGAnulacionPeticion
NewLROEPF140IngresosConFacturaConSGAnulacionPeticion();
} // namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0

// Model 240, answer to a registration, version 1.0.1
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1
{
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasConSGAltaRespuesta";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1.xsd";

// The macro declares the views from the header up to the root, inside the namespace where it is
// expanded, but not the Load function, which follows by hand. A reader goes from Registros to each
// Registro, takes IDFactura and TicketBai from its Identificador to know which invoice it speaks
// of, and then SituacionRegistro for the outcome.
TV_LROE_RESPUESTA_ALTA_CONSG(TXMLLROEPJ240FacturasEmitidasConSGAltaRespuesta,
                             TXMLCabecera240Type_tiposcomplejos)

TXMLLROEPJ240FacturasEmitidasConSGAltaRespuesta
LoadLROEPJ240FacturasEmitidasConSGAltaRespuesta(const QString& fileName);
} // namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1

// Model 140, answer to a registration, version 1.0.2 (not 1.0.1 as for model 240)
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2
{
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaConSGAltaRespuesta";
// The answer's version is independent of the request's, even where both happen to read V1_0_2 as
// they do for this registration.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2.xsd";

// The list is called Registros here as well, not Ingresos as in the request, because the macro
// fixes that name for both models. Apart from the root, the models' answers differ in the header
// type passed in.
TV_LROE_RESPUESTA_ALTA_CONSG(TXMLLROEPF140IngresosConFacturaConSGAltaRespuesta,
                             TXMLCabecera140Type_tiposcomplejos)

TXMLLROEPF140IngresosConFacturaConSGAltaRespuesta
LoadLROEPF140IngresosConFacturaConSGAltaRespuesta(const QString& fileName);
} // namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2

// Model 240, answer to a cancellation, version 1.0.0
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0
{
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasConSGAnulacionRespuesta";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0.xsd";

// The identifier's text is AnulacionTicketBai, so code that reads TicketBai from a registration's
// answer cannot be pointed at this one unchanged. IDFactura and SituacionRegistro keep their names
// and types' names, and are read the same way.
TV_LROE_RESPUESTA_ANULACION_CONSG(TXMLLROEPJ240FacturasEmitidasConSGAnulacionRespuesta,
                                  TXMLCabecera240Type_tiposcomplejos)

TXMLLROEPJ240FacturasEmitidasConSGAnulacionRespuesta
LoadLROEPJ240FacturasEmitidasConSGAnulacionRespuesta(const QString& fileName);
} // namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0

// Model 140, answer to a cancellation, version 1.0.0
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0
{
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaConSGAnulacionRespuesta";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0.xsd";

// The first argument names the type the macro creates, and the Load function below returns that
// type, so both must be spelt alike. The second must be a header type that TV_LROE_CABECERA can
// declare, since the macro passes it straight on.
TV_LROE_RESPUESTA_ANULACION_CONSG(TXMLLROEPF140IngresosConFacturaConSGAnulacionRespuesta,
                                  TXMLCabecera140Type_tiposcomplejos)

TXMLLROEPF140IngresosConFacturaConSGAnulacionRespuesta
LoadLROEPF140IngresosConFacturaConSGAnulacionRespuesta(const QString& fileName);
} // namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0
