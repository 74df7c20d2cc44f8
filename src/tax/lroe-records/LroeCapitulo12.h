/*
 * Lays out chapter 1.2 as one request and one answer namespace per model, each with its root tag,
 * schema address, views and New or Load function. Both requests build on the same detailed-invoice
 * shapes and stamp their invoice data under type names of their own through TV_LROE_DATOS_FACTURA.
 * They differ in depth: model 240 puts the invoice's fields directly in the list item, while model
 * 140 wraps them in a Factura beside a Renta. Answers come back as Registros, each pairing an
 * invoice's identification with its SituacionRegistro.
 */
#pragma once
// Bindings of the Batuz LROE messages of chapter 1.2, which declare each invoice field by field
// (no TicketBAI file): the registration/modification requests of models 240 and 140 and the
// authority's answers to them.

#include "tax/lroe-records/LroeNamespaces.h"
#include "tax/lroe-records/LroeShapes.h"

// Model 240, registration/modification request, version 1.0.1
namespace LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1
{
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasSinSGAltaModifPeticion";
// The tail of this address repeats the enclosing namespace's name, version included, so moving to
// another schema version means changing both, along with any code that qualifies names with the
// namespace.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1.xsd";

// The shapes come before the detail view because it names their types. TV_LROE_DATOS_FACTURA is
// given three names, for the invoice data, its keys and a single key, so that each model gets its
// own set. In the detail, members stand in the order in which they have to be filled, from
// Destinatarios to OtraInformacionTrascendenciaTributaria; VariosDestinatarios and
// EmitidaPorTercerosODestinatario are declared as text, not as a boolean kind.
TV_LROE_CABECERA(TXMLCabecera240Type_tiposcomplejos)
TV_LROE_FACTURA_DETALLADA
TV_LROE_DATOS_FACTURA(TXMLDatosFacturaEmitidaType_tiposcomplejos,
                      TXMLClavesFacturaEmitidaType_tiposcomplejos,
                      TXMLIDClaveFacturaEmitidaType_tiposcomplejos)
TV_LROE_OTRA_INFORMACION

TV_XML_NODE_VIEW(TXMLDetalleEmitidaSinSGType_tiposcomplejos)
TV_XML_CHILD(Destinatarios, TXMLDestinatariosType_tiposcomplejos)
TV_XML_TEXT(VariosDestinatarios)
TV_XML_TEXT(EmitidaPorTercerosODestinatario)
TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaType_tiposcomplejos)
TV_XML_CHILD(DatosFactura, TXMLDatosFacturaEmitidaType_tiposcomplejos)
TV_XML_CHILD(TipoDesglose, TXMLTipoDesgloseType_tiposcomplejos)
TV_XML_CHILD(OtraInformacionTrascendenciaTributaria,
             TXMLOtraInformacionTrascendenciaTributariaType_tiposcomplejos)
TV_XML_END

TV_XML_LIST_VIEW(TXMLFacturasEmitidasSinSGType_tiposcomplejos,
                 TXMLDetalleEmitidaSinSGType_tiposcomplejos, "FacturaEmitida")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPJ240FacturasEmitidasSinSGAltaModifPeticion)
TV_XML_CHILD(Cabecera, TXMLCabecera240Type_tiposcomplejos)
TV_XML_CHILD(FacturasEmitidas, TXMLFacturasEmitidasSinSGType_tiposcomplejos)
TV_XML_END

TXMLLROEPJ240FacturasEmitidasSinSGAltaModifPeticion
NewLROEPJ240FacturasEmitidasSinSGAltaModifPeticion();
} // namespace LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1

// Model 240, answer to a registration/modification, version 1.0.1
namespace LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1
{
inline constexpr char RootTag[] = "LROEPJ240FacturasEmitidasSinSGAltaModifRespuesta";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1.xsd";

// The chapter 1.1 answer macro is not used here because its records wrap the invoice in an
// Identificador together with a TicketBai, and these have no such file to name.
TV_LROE_CABECERA(TXMLCabecera240Type_tiposcomplejos)
TV_LROE_RESPUESTA_COMUN

// Each record names its invoice directly, without an Identificador around it.
TV_XML_NODE_VIEW(TXMLRegistroFacturaSinSGType_tiposcomplejos)
TV_XML_CHILD(IDFactura, TXMLIDFacturaType_tiposcomplejos)
TV_XML_CHILD(SituacionRegistro, TXMLSituacionRegistroType_tiposcomplejos)
TV_XML_END

TV_XML_LIST_VIEW(TXMLRegistrosFacturaSinSGType_tiposcomplejos,
                 TXMLRegistroFacturaSinSGType_tiposcomplejos, "Registro")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPJ240FacturasEmitidasSinSGAltaModifRespuesta)
TV_XML_CHILD(Cabecera, TXMLCabecera240Type_tiposcomplejos)
TV_XML_CHILD(DatosPresentacion, TXMLDatosPresentacionType_tiposcomplejos)
TV_XML_CHILD(Registros, TXMLRegistrosFacturaSinSGType_tiposcomplejos)
TV_XML_END

TXMLLROEPJ240FacturasEmitidasSinSGAltaModifRespuesta
LoadLROEPJ240FacturasEmitidasSinSGAltaModifRespuesta(const QString& fileName);
} // namespace LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1

// Model 140, registration/modification request, version 1.0.3
namespace LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3
{
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaSinSGAltaModifPeticion";
// The request is at V1_0_3 while its answer below is at V1_0_1, so the answer's address cannot be
// derived from this one by swapping Peticion for Respuesta.
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3.xsd";

// An item has two levels: Ingreso holds Factura and then Renta, and Factura holds the recipients,
// header, data and breakdown. Where model 240 reaches CabeceraFactura straight from the item, here
// the path is Ingreso, Factura, CabeceraFactura. The tax information sits in Renta, outside the
// invoice, so Factura ends at TipoDesglose.
TV_LROE_CABECERA(TXMLCabecera140Type_tiposcomplejos)
TV_LROE_FACTURA_DETALLADA
TV_LROE_DATOS_FACTURA(TXMLDatosFacturaIngresoType_tiposcomplejos,
                      TXMLClavesIngresoType_tiposcomplejos, TXMLIDClaveIngresoType_tiposcomplejos)
TV_LROE_RENTA

TV_XML_NODE_VIEW(TXMLFacturaSinSGType_tiposcomplejos)
TV_XML_CHILD(Destinatarios, TXMLDestinatariosType_tiposcomplejos)
TV_XML_TEXT(VariosDestinatarios)
TV_XML_TEXT(EmitidaPorTercerosODestinatario)
TV_XML_CHILD(CabeceraFactura, TXMLCabeceraFacturaType_tiposcomplejos)
TV_XML_CHILD(DatosFactura, TXMLDatosFacturaIngresoType_tiposcomplejos)
TV_XML_CHILD(TipoDesglose, TXMLTipoDesgloseType_tiposcomplejos)
TV_XML_END

TV_XML_NODE_VIEW(TXMLIngresoSinSGType_tiposcomplejos)
TV_XML_CHILD(Factura, TXMLFacturaSinSGType_tiposcomplejos)
TV_XML_CHILD(Renta, TXMLRentaIngresosType_tiposcomplejos)
TV_XML_END

TV_XML_LIST_VIEW(TXMLIngresosSinSGType_tiposcomplejos, TXMLIngresoSinSGType_tiposcomplejos,
                 "Ingreso")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPF140IngresosConFacturaSinSGAltaModifPeticion)
TV_XML_CHILD(Cabecera, TXMLCabecera140Type_tiposcomplejos)
TV_XML_CHILD(Ingresos, TXMLIngresosSinSGType_tiposcomplejos)
TV_XML_END

TXMLLROEPF140IngresosConFacturaSinSGAltaModifPeticion
NewLROEPF140IngresosConFacturaSinSGAltaModifPeticion();
} // namespace LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3

// Model 140, answer to a registration/modification, version 1.0.1
namespace LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1
{
inline constexpr char RootTag[] = "LROEPF140IngresosConFacturaSinSGAltaModifRespuesta";
inline constexpr char Namespace[] =
    TV_LROE_SCHEMA_ADDRESS "LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1.xsd";

// A record's identification is called IDIngreso, not IDFactura as in model 240, although its type
// is the same invoice identification shape. Code shared between the two answers must allow for
// that name and for the different record and list type names.
TV_LROE_CABECERA(TXMLCabecera140Type_tiposcomplejos)
TV_LROE_RESPUESTA_COMUN

TV_XML_NODE_VIEW(TXMLRegistroIngresoSinSGType_tiposcomplejos)
TV_XML_CHILD(IDIngreso, TXMLIDFacturaType_tiposcomplejos)
TV_XML_CHILD(SituacionRegistro, TXMLSituacionRegistroType_tiposcomplejos)
TV_XML_END

TV_XML_LIST_VIEW(TXMLRegistrosIngresoSinSGType_tiposcomplejos,
                 TXMLRegistroIngresoSinSGType_tiposcomplejos, "Registro")
TV_XML_END

TV_XML_NODE_VIEW(TXMLLROEPF140IngresosConFacturaSinSGAltaModifRespuesta)
TV_XML_CHILD(Cabecera, TXMLCabecera140Type_tiposcomplejos)
TV_XML_CHILD(DatosPresentacion, TXMLDatosPresentacionType_tiposcomplejos)
TV_XML_CHILD(Registros, TXMLRegistrosIngresoSinSGType_tiposcomplejos)
TV_XML_END

TXMLLROEPF140IngresosConFacturaSinSGAltaModifRespuesta
LoadLROEPF140IngresosConFacturaSinSGAltaModifRespuesta(const QString& fileName);
} // namespace LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1
