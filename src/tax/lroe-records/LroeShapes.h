/*
 * Supplies the building blocks of the LROE bindings: macros that expand to node and list view
 * types, and a template that fills the header of a chapter 1.1 request. Inside a macro the leaf
 * types come first and the types that hold them later, since a child or a list names its type as
 * already declared. Shapes whose type names differ between the models take those names as macro
 * arguments. EscribirCabecera ties itself to no binding: it needs only the setters that
 * TV_LROE_CABECERA lists, so the header type of either model fits.
 */
#pragma once
// Shapes that recur in the LROE messages. Each binding declares its own types from these, inside
// its own namespace, so a shape is written once while the types of two bindings never mix.

#include "tax/ticketbai-records/XmlBinding.h"

// The header and its taxpayer; the header's type name carries the model (240 or 140).
#define TV_LROE_CABECERA(CabeceraType)                                                             \
    TV_XML_NODE_VIEW(TXMLNIFPersonaType_tiposcomplejos)                                            \
    TV_XML_TEXT(NIF)                                                                               \
    TV_XML_TEXT(ApellidosNombreRazonSocial)                                                        \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(CabeceraType)                                                                 \
    TV_XML_TEXT(Modelo)                                                                            \
    TV_XML_TEXT(Capitulo)                                                                          \
    TV_XML_TEXT(Subcapitulo)                                                                       \
    TV_XML_TEXT(Operacion)                                                                         \
    TV_XML_TEXT(Version)                                                                           \
    TV_XML_INTEGER(Ejercicio)                                                                      \
    TV_XML_CHILD(ObligadoTributario, TXMLNIFPersonaType_tiposcomplejos)                            \
    TV_XML_END

// Kept as a macro of its own because TV_LROE_RESPUESTA_COMUN and TV_LROE_FACTURA_DETALLADA both
// expand it. A namespace that uses one of those two already has this type, so expanding it there
// again, or using both, would declare the type twice. In the detailed invoice it has to stand
// before the list of rectified or substituted invoices, whose items are of this type. When editing
// any of these macros, keep the backslash on every line but the last and put no // comment inside:
// lines are joined before comments are removed, so such a comment would swallow the rest of the
// macro.
#define TV_LROE_ID_FACTURA                                                                         \
    TV_XML_NODE_VIEW(TXMLIDFacturaType_tiposcomplejos)                                             \
    TV_XML_TEXT(SerieFactura)                                                                      \
    TV_XML_TEXT(NumFactura)                                                                        \
    TV_XML_TEXT(FechaExpedicionFactura)                                                            \
    TV_XML_END

// What every answer carries besides its records: filing data, invoice identifier, record state.
#define TV_LROE_RESPUESTA_COMUN                                                                    \
    TV_XML_NODE_VIEW(TXMLDatosPresentacionType_tiposcomplejos)                                     \
    TV_XML_TEXT(FechaPresentacion)                                                                 \
    TV_XML_TEXT(NIFPresentador)                                                                    \
    TV_XML_END                                                                                     \
    TV_LROE_ID_FACTURA                                                                             \
    TV_XML_NODE_VIEW(TXMLSituacionRegistroType_tiposcomplejos)                                     \
    TV_XML_TEXT(EstadoRegistro)                                                                    \
    TV_XML_TEXT(CodigoErrorRegistro)                                                               \
    TV_XML_TEXT(DescripcionErrorRegistroES)                                                        \
    TV_XML_TEXT(DescripcionErrorRegistroEU)                                                        \
    TV_XML_END

// Other tax-relevant information of an issued invoice (model 240).
#define TV_LROE_OTRA_INFORMACION                                                                   \
    TV_XML_NODE_VIEW(TXMLDetalleInmuebleType_tiposcomplejos)                                       \
    TV_XML_TEXT(SituacionInmueble)                                                                 \
    TV_XML_TEXT(ReferenciaCatastral)                                                               \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLInmueblesType_tiposcomplejos, TXMLDetalleInmuebleType_tiposcomplejos,     \
                     "DetalleInmueble")                                                            \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLEntidadSucedidaType_tiposcomplejos)                                       \
    TV_XML_TEXT(NombreRazon)                                                                       \
    TV_XML_TEXT(NIF)                                                                               \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLOtraInformacionTrascendenciaTributariaType_tiposcomplejos)                \
    TV_XML_TEXT(NIFRepresentanteDeclarado)                                                         \
    TV_XML_CHILD(Inmuebles, TXMLInmueblesType_tiposcomplejos)                                      \
    TV_XML_TEXT(ImporteTransmisionInmueblesSujetoAIVA)                                             \
    TV_XML_TEXT(NumRegistroAcuerdoFacturacion)                                                     \
    TV_XML_TEXT(ReferenciaExterna)                                                                 \
    TV_XML_TEXT(Cupon)                                                                             \
    TV_XML_CHILD(EntidadSucedida, TXMLEntidadSucedidaType_tiposcomplejos)                          \
    TV_XML_TEXT(FacturacionDispAdicionalSegundaYQuinta)                                            \
    TV_XML_END

// Income-tax details of an income (model 140).
#define TV_LROE_RENTA                                                                              \
    TV_XML_NODE_VIEW(TXMLDetalleRentaIngresosType_tiposcomplejos)                                  \
    TV_XML_TEXT(Epigrafe)                                                                          \
    TV_XML_TEXT(IngresoAComputarIRPFDiferenteBaseImpoIVA)                                          \
    TV_XML_TEXT(ImporteIngresoIRPF)                                                                \
    TV_XML_TEXT(CriterioCobrosYPagos)                                                              \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLRentaIngresosType_tiposcomplejos,                                         \
                     TXMLDetalleRentaIngresosType_tiposcomplejos, "DetalleRenta")                  \
    TV_XML_END

// An invoice declared field by field (chapter 1.2): recipients, invoice header, and the tax
// breakdown, whose one type serves DesgloseFactura, PrestacionServicios and Entrega.
#define TV_LROE_FACTURA_DETALLADA                                                                  \
    TV_XML_NODE_VIEW(TXMLIDOtroType_tiposcomplejos)                                                \
    TV_XML_TEXT(CodigoPais)                                                                        \
    TV_XML_TEXT(IDType)                                                                            \
    TV_XML_TEXT(ID)                                                                                \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLDocumentoPersonaCodigoPostalType_tiposcomplejos)                          \
    TV_XML_TEXT(NIF)                                                                               \
    TV_XML_CHILD(IDOtro, TXMLIDOtroType_tiposcomplejos)                                            \
    TV_XML_TEXT(ApellidosNombreRazonSocial)                                                        \
    TV_XML_TEXT(CodigoPostal)                                                                      \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLDestinatariosType_tiposcomplejos,                                         \
                     TXMLDocumentoPersonaCodigoPostalType_tiposcomplejos, "IDDestinatario")        \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLImporteRectificacionSustitutivaType_tiposcomplejos)                       \
    TV_XML_TEXT(BaseRectificada)                                                                   \
    TV_XML_TEXT(CuotaRectificada)                                                                  \
    TV_XML_TEXT(CuotaRecargoRectificada)                                                           \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLFacturaRectificativaImporteType_tiposcomplejos)                           \
    TV_XML_TEXT(Codigo)                                                                            \
    TV_XML_TEXT(Tipo)                                                                              \
    TV_XML_CHILD(ImporteRectificacionSustitutiva,                                                  \
                 TXMLImporteRectificacionSustitutivaType_tiposcomplejos)                           \
    TV_XML_END                                                                                     \
    TV_LROE_ID_FACTURA                                                                             \
    TV_XML_LIST_VIEW(TXMLFacturasRectificadasSustituidasType_tiposcomplejos,                       \
                     TXMLIDFacturaType_tiposcomplejos, "IDFacturaRectificadaSustituida")           \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLCabeceraFacturaType_tiposcomplejos)                                       \
    TV_XML_TEXT(SerieFactura)                                                                      \
    TV_XML_TEXT(NumFactura)                                                                        \
    TV_XML_TEXT(FechaExpedicionFactura)                                                            \
    TV_XML_TEXT(FacturaSimplificada)                                                               \
    TV_XML_TEXT(FacturaEmitidaSustitucionSimplificada)                                             \
    TV_XML_TEXT(AsientoResumen)                                                                    \
    TV_XML_TEXT(NumFacturaFin)                                                                     \
    TV_XML_CHILD(FacturaRectificativa, TXMLFacturaRectificativaImporteType_tiposcomplejos)         \
    TV_XML_CHILD(FacturasRectificadasSustituidas,                                                  \
                 TXMLFacturasRectificadasSustituidasType_tiposcomplejos)                           \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLDetalleExentaType_tiposcomplejos)                                         \
    TV_XML_TEXT(CausaExencion)                                                                     \
    TV_XML_TEXT(BaseImponible)                                                                     \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLExentaType_tiposcomplejos, TXMLDetalleExentaType_tiposcomplejos,          \
                     "DetalleExenta")                                                              \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLImportesDetalleIVAType_tiposcomplejos)                                    \
    TV_XML_TEXT(BaseImponible)                                                                     \
    TV_XML_TEXT(TipoImpositivo)                                                                    \
    TV_XML_TEXT(CuotaImpuesto)                                                                     \
    TV_XML_TEXT(TipoRecargoEquivalencia)                                                           \
    TV_XML_TEXT(CuotaRecargoEquivalencia)                                                          \
    TV_XML_TEXT(OperacionEnRecargoDeEquivalenciaORegimenSimplificado)                              \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLDesgloseIVAType_tiposcomplejos,                                           \
                     TXMLImportesDetalleIVAType_tiposcomplejos, "DetalleIVA")                      \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLDetalleNoExentaType_tiposcomplejos)                                       \
    TV_XML_TEXT(TipoNoExenta)                                                                      \
    TV_XML_CHILD(DesgloseIVA, TXMLDesgloseIVAType_tiposcomplejos)                                  \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLNoExentaType_tiposcomplejos, TXMLDetalleNoExentaType_tiposcomplejos,      \
                     "DetalleNoExenta")                                                            \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLSujetaType_tiposcomplejos)                                                \
    TV_XML_CHILD(Exenta, TXMLExentaType_tiposcomplejos)                                            \
    TV_XML_CHILD(NoExenta, TXMLNoExentaType_tiposcomplejos)                                        \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLDetalleNoSujetaType_tiposcomplejos)                                       \
    TV_XML_TEXT(CausaNoSujecion)                                                                   \
    TV_XML_TEXT(Importe)                                                                           \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(TXMLNoSujetaType_tiposcomplejos, TXMLDetalleNoSujetaType_tiposcomplejos,      \
                     "DetalleNoSujeta")                                                            \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLDesgloseFacturaType_tiposcomplejos)                                       \
    TV_XML_CHILD(Sujeta, TXMLSujetaType_tiposcomplejos)                                            \
    TV_XML_CHILD(NoSujeta, TXMLNoSujetaType_tiposcomplejos)                                        \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLDesgloseOperacionType_tiposcomplejos)                                     \
    TV_XML_CHILD(PrestacionServicios, TXMLDesgloseFacturaType_tiposcomplejos)                      \
    TV_XML_CHILD(Entrega, TXMLDesgloseFacturaType_tiposcomplejos)                                  \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(TXMLTipoDesgloseType_tiposcomplejos)                                          \
    TV_XML_CHILD(DesgloseFactura, TXMLDesgloseFacturaType_tiposcomplejos)                          \
    TV_XML_CHILD(DesgloseTipoOperacion, TXMLDesgloseOperacionType_tiposcomplejos)                  \
    TV_XML_END

// The invoice data with its regime keys; the three type names carry the book (issued invoices of
// model 240, income of model 140).
#define TV_LROE_DATOS_FACTURA(DatosType, ClavesType, ClaveType)                                    \
    TV_XML_NODE_VIEW(ClaveType)                                                                    \
    TV_XML_TEXT(ClaveRegimenIvaOpTrascendencia)                                                    \
    TV_XML_END                                                                                     \
    TV_XML_LIST_VIEW(ClavesType, ClaveType, "IDClave")                                             \
    TV_XML_END                                                                                     \
    TV_XML_NODE_VIEW(DatosType)                                                                    \
    TV_XML_TEXT(FechaOperacion)                                                                    \
    TV_XML_TEXT(DescripcionFactura)                                                                \
    TV_XML_TEXT(ImporteTotalFactura)                                                               \
    TV_XML_TEXT(RetencionSoportada)                                                                \
    TV_XML_TEXT(BaseImponibleACoste)                                                               \
    TV_XML_CHILD(Claves, ClavesType)                                                               \
    TV_XML_END

namespace lroe
{

// The header of a chapter 1.1 message (model "240" or "140"; operation "A00" registration,
// "AN0" cancellation, "C00" query) for the company of that tax id and name.
template <class Cabecera>
void EscribirCabecera(const Cabecera& c, const char* modelo, const char* operacion, const QString& ejercicio,
                      const QString& nif, const QString& nombre)
{
    // The header arrives as a const reference, often to the temporary that raiz.Cabecera()
    // returns, and is still written to: it is a view, so its setters are const and change the
    // caller's document, not a copy. The model is a run-time char pointer, hence fromLatin1 and
    // not QStringLiteral, which accepts only literals. Nothing checks the model against the header
    // type, so the caller has to pair them, "240" with an Alta240 or Anula240 root and "140" with
    // an Alta140 or Anula140 root.
    c.SetModelo(QString::fromLatin1(modelo));
    // Chapter and subchapter are constants and belong together: "1.1" is a part of chapter "1".
    // They tie this function to chapter 1.1, so a chapter 1.2 message cannot take its header from
    // here unless both become parameters or the subchapter is set again afterwards.
    c.SetCapitulo(QStringLiteral("1"));
    c.SetSubcapitulo(QStringLiteral("1.1"));
    // The operation has to fit the kind of root the header belongs to. The registration composers
    // pass "A00" and the cancellation composers "AN0"; another text would be written just as it
    // is, because no list of codes is consulted here.
    c.SetOperacion(QString::fromLatin1(operacion));
    // This is the header's own version field, and it is the same for each caller. It does not
    // follow the version in the binding's namespace: "1.0" goes into a root of V1_0_2 as well as
    // into one of V1_0_0.
    c.SetVersion(QStringLiteral("1.0"));
    // The year comes as text and is stored as an integer, so " 2024 " becomes 2024. Empty or
    // non-numeric text converts to 0, which is written without an error, so the caller must pass a
    // real year.
    c.SetEjercicio(ejercicio.trimmed().toInt());
    // ObligadoTributario() is called once for each field. Both calls have to reach the same child
    // element, so that the tax id and the name end up in one taxpayer.
    c.ObligadoTributario().SetNIF(nif);
    // Tax id and name are written as received, with no trimming or check. The composers take them
    // from Parametro, which gives an empty string when no parameter source is set, so empty values
    // can arrive here.
    c.ObligadoTributario().SetApellidosNombreRazonSocial(nombre);
}

} // namespace lroe
