// LROE requests built through the bindings: root functions, element order, lists, large coded
// TicketBAI files, the transport's prefix step and validation against the authority's schemas.

#include "LroeTestSupport.h"
#include "support/SchemaCheck.h"

#include "tax/lroe-records/LroeCapitulo11.h"
#include "tax/lroe-records/LroeCapitulo12.h"
#include "tax/lroe-records/LroeFormato.h"

#include <gtest/gtest.h>

namespace Alta240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2;
namespace Alta140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2;
namespace Anula240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0;
namespace Anula140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0;
namespace SinSG240 = LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1;
namespace SinSG140 = LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3;

using namespace lroetest;
using Kind = xmlbind::EXMLBindingError::Kind;

namespace
{

// The "Ñ" sends a non-ASCII character through every request that FillCabecera heads, and so
// through the UTF-8 conversion and the schema checks.
const QString Razon = QString::fromUtf8("Talleres Ñoño Etxeberria eta Agirre, S.L.");

// A template, because the header comes from a different schema namespace in each request. The node
// is a handle: its setters are const and write into the document, so passing the temporary
// returned by root.Cabecera() still fills the tree. Elements appear in the order they are first
// reached, so these calls must stay in the schema's sequence.
template <class Cabecera>
void FillCabecera(const Cabecera& cabecera, const char* modelo, const char* subcapitulo,
                  const char* operacion)
{
    cabecera.SetModelo(modelo);
    cabecera.SetCapitulo("1");
    cabecera.SetSubcapitulo(subcapitulo);
    cabecera.SetOperacion(operacion);
    cabecera.SetVersion("1.0");
    cabecera.SetEjercicio(2024);
    // Reaching ObligadoTributario a second time finds the element already made, so both values end
    // up under one parent.
    cabecera.ObligadoTributario().SetNIF("B00000034");
    cabecera.ObligadoTributario().SetApellidosNombreRazonSocial(Razon);
}

// Fills the optional block completely so that the schema check covers its elements. The call order
// is the element order here too, with the list of properties between the representative and the
// amounts.
template <class Otra> void FillOtraInformacion(const Otra& otra)
{
    otra.SetNIFRepresentanteDeclarado("A48012363");
    auto inmueble = otra.Inmuebles().Add();
    inmueble.SetSituacionInmueble("1");
    inmueble.SetReferenciaCatastral("1234567AB1234C0001XY");
    otra.SetImporteTransmisionInmueblesSujetoAIVA("1500.00");
    otra.SetNumRegistroAcuerdoFacturacion("ACU-2024-1");
    otra.SetReferenciaExterna(QString::fromUtf8("Pedido nº 45 – Bilbo"));
    otra.SetCupon("N");
    otra.EntidadSucedida().SetNombreRazon("Sucedida Zaharra S.A.");
    otra.EntidadSucedida().SetNIF("A01234567");
    otra.SetFacturacionDispAdicionalSegundaYQuinta("N");
}

// Used for the whole-invoice breakdown and for both halves of the breakdown by operation, which
// offer the same members. It puts at least one entry in each list, so none is left as an empty
// element.
template <class Desglose> void FillDesglose(const Desglose& desglose)
{
    auto exenta = desglose.Sujeta().Exenta().Add();
    exenta.SetCausaExencion("E1");
    exenta.SetBaseImponible("100.00");
    auto noExenta = desglose.Sujeta().NoExenta().Add();
    noExenta.SetTipoNoExenta("S1");
    // The figures agree with their rates: 21.00 % of 1000.00 is 210.00, and 5.20 % of it is 52.00.
    auto iva = noExenta.DesgloseIVA().Add();
    iva.SetBaseImponible("1000.00");
    iva.SetTipoImpositivo("21.00");
    iva.SetCuotaImpuesto("210.00");
    iva.SetTipoRecargoEquivalencia("5.20");
    iva.SetCuotaRecargoEquivalencia("52.00");
    iva.SetOperacionEnRecargoDeEquivalenciaORegimenSimplificado("N");
    auto noSujeta = desglose.NoSujeta().Add();
    noSujeta.SetCausaNoSujecion("OT");
    noSujeta.SetImporte("10.00");
}

// An invoice declared field by field, alike in models 240 and 140; the second one of a request
// is broken down by kind of operation and rectifies the first.
template <class Factura> void FillFacturaDetallada(const Factura& factura, bool porOperacion)
{
    // Two recipients cover both ways of identifying one: a plain NIF, or an IDOtro group with
    // country, type and number. The flag set after them says there are several.
    auto nacional = factura.Destinatarios().Add();
    nacional.SetNIF("A48012363");
    nacional.SetApellidosNombreRazonSocial("Academia Eskola");
    nacional.SetCodigoPostal("48001");
    auto extranjero = factura.Destinatarios().Add();
    extranjero.IDOtro().SetCodigoPais("FR");
    extranjero.IDOtro().SetIDType("02");
    extranjero.IDOtro().SetID("FR12345678901");
    extranjero.SetApellidosNombreRazonSocial(QString::fromUtf8("Société d'Équipement Légère"));
    factura.SetVariosDestinatarios("S");
    factura.SetEmitidaPorTercerosODestinatario("N");
    auto cabecera = factura.CabeceraFactura();
    cabecera.SetSerieFactura("A2024");
    // The number depends on the same flag as the rectification: false gives 0401, true gives 0402.
    // The reference to 0401 below therefore names the first invoice of the same request, with the
    // same series and date.
    cabecera.SetNumFactura(porOperacion ? "0402" : "0401");
    cabecera.SetFechaExpedicionFactura("12-05-2024");
    cabecera.SetFacturaSimplificada("N");
    cabecera.SetFacturaEmitidaSustitucionSimplificada("N");
    cabecera.SetAsientoResumen("N");
    // This has to run before DatosFactura is first reached, although it would add to the header's
    // element at any time: within the header, these groups must follow the fields set above.
    if (porOperacion) {
        cabecera.FacturaRectificativa().SetCodigo("R1");
        cabecera.FacturaRectificativa().SetTipo("S");
        // Held in a variable only to shorten the three calls; the handle writes to the element
        // nested in FacturaRectificativa.
        auto importe = cabecera.FacturaRectificativa().ImporteRectificacionSustitutiva();
        importe.SetBaseRectificada("1000.00");
        importe.SetCuotaRectificada("210.00");
        importe.SetCuotaRecargoRectificada("0.00");
        auto rectificada = cabecera.FacturasRectificadasSustituidas().Add();
        rectificada.SetSerieFactura("A2024");
        rectificada.SetNumFactura("0401");
        rectificada.SetFechaExpedicionFactura("12-05-2024");
    }
    auto datos = factura.DatosFactura();
    datos.SetFechaOperacion("10-05-2024");
    datos.SetDescripcionFactura(QString::fromUtf8("Reparación de máquina – konponketa"));
    datos.SetImporteTotalFactura("1272.00");
    datos.SetRetencionSoportada("0.00");
    datos.SetBaseImponibleACoste("0.00");
    // Add returns the new entry's handle, so the key can be written without naming the entry. The
    // temporary may go; the element stays in the tree.
    datos.Claves().Add().SetClaveRegimenIvaOpTrascendencia("01");
    // Only one of the two breakdowns may be touched, since merely calling an accessor creates its
    // element. Reaching DesgloseFactura in the first branch would leave an empty sibling beside
    // DesgloseTipoOperacion.
    if (porOperacion) {
        FillDesglose(factura.TipoDesglose().DesgloseTipoOperacion().PrestacionServicios());
        FillDesglose(factura.TipoDesglose().DesgloseTipoOperacion().Entrega());
    } else {
        FillDesglose(factura.TipoDesglose().DesgloseFactura());
    }
}

// Takes the list itself and adds one entry to it, so a second call on the same list would append
// another rather than overwrite the first.
template <class Renta> void FillRenta(const Renta& renta)
{
    auto detalle = renta.Add();
    detalle.SetEpigrafe("197330");
    detalle.SetIngresoAComputarIRPFDiferenteBaseImpoIVA("N");
    detalle.SetImporteIngresoIRPF("1000.00");
    detalle.SetCriterioCobrosYPagos("N");
}

// Two entries on purpose: the first carries the file and the extra information, the second the
// file alone, which shows the block to be optional under the schema. The round-trip test reads
// entry 0.
QString Alta240Xml(const QString& ticketBai)
{
    auto root = Alta240::NewLROEPJ240FacturasEmitidasConSGAltaPeticion();
    FillCabecera(root.Cabecera(), "240", "1.1", "A00");
    auto factura = root.FacturasEmitidas().Add();
    factura.SetTicketBai(ticketBai);
    FillOtraInformacion(factura.OtraInformacionTrascendenciaTributaria());
    root.FacturasEmitidas().Add().SetTicketBai(ticketBai);
    return root.xml();
}

// Unlike model 240, an entry here pairs the file with its income lines. The file is written first
// because the order of the calls is the order in the XML.
QString Alta140Xml(const QString& ticketBai)
{
    auto root = Alta140::NewLROEPF140IngresosConFacturaConSGAltaPeticion();
    FillCabecera(root.Cabecera(), "140", "1.1", "A00");
    auto ingreso = root.Ingresos().Add();
    ingreso.SetTicketBai(ticketBai);
    FillRenta(ingreso.Renta());
    return root.xml();
}

// A cancellation carries nothing but the coded file, so header and entry are the whole request.
// The operation code differs from that of the registration requests.
QString Anula240Xml(const QString& anulacion)
{
    auto root = Anula240::NewLROEPJ240FacturasEmitidasConSGAnulacionPeticion();
    FillCabecera(root.Cabecera(), "240", "1.1", "AN0");
    root.FacturasEmitidas().Add().SetAnulacionTicketBai(anulacion);
    return root.xml();
}

// The model 140 twin of the function above, with the entries under Ingresos instead of
// FacturasEmitidas.
QString Anula140Xml(const QString& anulacion)
{
    auto root = Anula140::NewLROEPF140IngresosConFacturaConSGAnulacionPeticion();
    FillCabecera(root.Cabecera(), "140", "1.1", "AN0");
    root.Ingresos().Add().SetAnulacionTicketBai(anulacion);
    return root.xml();
}

QString SinSG240Xml()
{
    auto root = SinSG240::NewLROEPJ240FacturasEmitidasSinSGAltaModifPeticion();
    FillCabecera(root.Cabecera(), "240", "1.2", "A00");
    // The two passes yield invoice 0401 with the plain breakdown and then 0402 with the breakdown
    // by operation, so one request exercises both branches of FillFacturaDetallada.
    for (bool porOperacion : {false, true}) {
        auto factura = root.FacturasEmitidas().Add();
        FillFacturaDetallada(factura, porOperacion);
        FillOtraInformacion(factura.OtraInformacionTrascendenciaTributaria());
    }
    return root.xml();
}

QString SinSG140Xml()
{
    auto root = SinSG140::NewLROEPF140IngresosConFacturaSinSGAltaModifPeticion();
    FillCabecera(root.Cabecera(), "140", "1.2", "A00");
    for (bool porOperacion : {false, true}) {
        auto ingreso = root.Ingresos().Add();
        // Here the invoice sits in a Factura element below the entry, with the income lines beside
        // it. In model 240 the entry is itself the invoice, which is why the shared filler takes
        // the invoice node and not the entry.
        FillFacturaDetallada(ingreso.Factura(), porOperacion);
        FillRenta(ingreso.Renta());
    }
    return root.xml();
}

QString LroeXsd(const char* fileName)
{
    return schemacheck::ReferenceDir() + "/lroe/" + fileName;
}

} // namespace

TEST(LroeRequests, NewCreatesOnlyTheRootInItsSchemaNamespace)
{
    struct Case {
        const char* tag;
        const char* ns;
        // Returning the base node type lets six unrelated root types share one table. Each root is
        // made inside the loop, when its case runs.
        std::function<xmlbind::TXMLNode()> make;
    };
    const Case cases[] = {
        {Alta240::RootTag, Alta240::Namespace,
         [] { return Alta240::NewLROEPJ240FacturasEmitidasConSGAltaPeticion(); }},
        {Alta140::RootTag, Alta140::Namespace,
         [] { return Alta140::NewLROEPF140IngresosConFacturaConSGAltaPeticion(); }},
        {Anula240::RootTag, Anula240::Namespace,
         [] { return Anula240::NewLROEPJ240FacturasEmitidasConSGAnulacionPeticion(); }},
        {Anula140::RootTag, Anula140::Namespace,
         [] { return Anula140::NewLROEPF140IngresosConFacturaConSGAnulacionPeticion(); }},
        {SinSG240::RootTag, SinSG240::Namespace,
         [] { return SinSG240::NewLROEPJ240FacturasEmitidasSinSGAltaModifPeticion(); }},
        {SinSG140::RootTag, SinSG140::Namespace,
         [] { return SinSG140::NewLROEPF140IngresosConFacturaSinSGAltaModifPeticion(); }},
    };
    for (const Case& c : cases) {
        const xmlbind::TXMLNode root = c.make();
        // Comparing the whole text proves three things at once: no child was created, the
        // namespace is the default one, and xml() writes no XML declaration.
        EXPECT_EQ(root.xml(), QString("<%1 xmlns=\"%2\"/>").arg(c.tag, c.ns));
        EXPECT_TRUE(QString(c.ns).startsWith("https://www.batuz.eus/fitxategiak/batuz/LROE/"));
        EXPECT_TRUE(QString(c.ns).endsWith(".xsd"));
        // The raw libxml2 document belongs to the node's document object; root stays alive to the
        // end of the pass, so the pointer remains valid for both checks.
        const xmlDocPtr doc = root.document()->raw();
        EXPECT_STREQ(reinterpret_cast<const char*>(doc->version), "1.0");
        EXPECT_EQ(xmlDocGetRootElement(doc), root.element());
    }
    // The model 140 root writes "ConFactura", its schema file "Confactura".
    EXPECT_STREQ(Alta140::RootTag, "LROEPF140IngresosConFacturaConSGAltaPeticion");
    EXPECT_TRUE(
        QString(Alta140::Namespace).endsWith("Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2.xsd"));
}

TEST(LroeRequests, ChildrenFollowTheOrderOfFirstAccessWithoutPrefixOrDeclaration)
{
    auto root = Anula140::NewLROEPF140IngresosConFacturaConSGAnulacionPeticion();
    // Touching Ingresos is enough to create it, and it then stays ahead of Cabecera. This is the
    // reverse of the order the Fill functions take care to produce.
    root.Ingresos();
    root.Cabecera().SetModelo("140");
    // Writing the same field again must replace the value, not append a second Modelo; the
    // expected text has just one.
    root.Cabecera().SetModelo("140");
    EXPECT_EQ(root.xml(), QString("<%1 xmlns=\"%2\"><Ingresos/><Cabecera><Modelo>140</Modelo>"
                                  "</Cabecera></%1>")
                              .arg(Anula140::RootTag, Anula140::Namespace));
    // An entry whose file is never reached stays an empty element.
    root.Ingresos().Add();
    EXPECT_TRUE(root.xml().contains("<Ingresos><Ingreso/></Ingresos>"));
}

TEST(LroeRequests, EjercicioIsAnIntegerAndEmptyOrAbsentReadsZero)
{
    // The root is a temporary that dies with this statement, so the header's handle must keep the
    // document alive by itself.
    auto cabecera = SinSG240::NewLROEPJ240FacturasEmitidasSinSGAltaModifPeticion().Cabecera();
    // Reading is not free of effects: the absent field reads as 0, and the next check shows that
    // the read has left an empty Ejercicio element behind.
    EXPECT_EQ(cabecera.Ejercicio(), 0);
    EXPECT_EQ(cabecera.xml(), "<Cabecera><Ejercicio></Ejercicio></Cabecera>");
    cabecera.SetEjercicio(2024);
    EXPECT_EQ(cabecera.xml(), "<Cabecera><Ejercicio>2024</Ejercicio></Cabecera>");
    EXPECT_EQ(cabecera.Ejercicio(), 2024);
    cabecera.SetEjercicio(-7);
    EXPECT_EQ(cabecera.Ejercicio(), -7);
    // WriteText bypasses the integer setter, which is the way to plant text that SetEjercicio
    // could not produce. An empty value counts as 0 and not as an error.
    cabecera.WriteText("Ejercicio", "");
    EXPECT_EQ(cabecera.Ejercicio(), 0);
    cabecera.WriteText("Ejercicio", "año");
    EXPECT_EQ(ErrorOf([&] { cabecera.Ejercicio(); }), Kind::Conversion);
    // All digits, so the text is a number, but at eleven digits it is beyond the 2147483647 of a
    // 32-bit integer. It must be told apart from "año", which is no number at all.
    cabecera.WriteText("Ejercicio", "99999999999");
    EXPECT_EQ(ErrorOf([&] { cabecera.Ejercicio(); }), Kind::Overflow);
}

TEST(LroeRequests, EveryListStartsEmptyAndInsertAtZeroPutsTheItemFirst)
{
    ExpectListInsertsFirst(
        Alta240::NewLROEPJ240FacturasEmitidasConSGAltaPeticion().FacturasEmitidas(),
        "FacturaEmitida");
    // Nested lists need a parent entry first, so the chain adds one invoice and then follows it
    // down to a list nobody has reached yet.
    ExpectListInsertsFirst(Alta240::NewLROEPJ240FacturasEmitidasConSGAltaPeticion()
                               .FacturasEmitidas()
                               .Add()
                               .OtraInformacionTrascendenciaTributaria()
                               .Inmuebles(),
                           "DetalleInmueble");
    ExpectListInsertsFirst(Alta140::NewLROEPF140IngresosConFacturaConSGAltaPeticion().Ingresos(),
                           "Ingreso");
    ExpectListInsertsFirst(
        Alta140::NewLROEPF140IngresosConFacturaConSGAltaPeticion().Ingresos().Add().Renta(),
        "DetalleRenta");
    ExpectListInsertsFirst(
        Anula240::NewLROEPJ240FacturasEmitidasConSGAnulacionPeticion().FacturasEmitidas(),
        "FacturaEmitida");
    ExpectListInsertsFirst(
        Anula140::NewLROEPF140IngresosConFacturaConSGAnulacionPeticion().Ingresos(), "Ingreso");

    // These roots are kept in variables because the checks build on each other:
    // ExpectListInsertsFirst leaves three entries in the list it is given, and the calls below use
    // entries 0 and 1 as fresh parents.
    auto sinSG240 = SinSG240::NewLROEPJ240FacturasEmitidasSinSGAltaModifPeticion();
    ExpectListInsertsFirst(sinSG240.FacturasEmitidas(), "FacturaEmitida");
    auto sinSG140 = SinSG140::NewLROEPF140IngresosConFacturaSinSGAltaModifPeticion();
    ExpectListInsertsFirst(sinSG140.Ingresos(), "Ingreso");
    ExpectListInsertsFirst(sinSG140.Ingresos().Items(0).Renta(), "DetalleRenta");
    ExpectListInsertsFirst(
        sinSG240.FacturasEmitidas().Items(0).OtraInformacionTrascendenciaTributaria().Inmuebles(),
        "DetalleInmueble");

    // A generic lambda, as the invoice types of models 240 and 140 are different classes with the
    // same member names. It must get an invoice whose lists are still untouched, since the helper
    // asserts a count of 0.
    const auto detailedLists = [](const auto& factura) {
        ExpectListInsertsFirst(factura.Destinatarios(), "IDDestinatario");
        ExpectListInsertsFirst(factura.CabeceraFactura().FacturasRectificadasSustituidas(),
                               "IDFacturaRectificadaSustituida");
        ExpectListInsertsFirst(factura.DatosFactura().Claves(), "IDClave");
        const auto desglose = factura.TipoDesglose().DesgloseFactura();
        ExpectListInsertsFirst(desglose.Sujeta().Exenta(), "DetalleExenta");
        ExpectListInsertsFirst(desglose.Sujeta().NoExenta(), "DetalleNoExenta");
        // Items(0) exists only because the line before has just put three entries in NoExenta;
        // swapping the two lines would raise a list index error.
        ExpectListInsertsFirst(desglose.Sujeta().NoExenta().Items(0).DesgloseIVA(), "DetalleIVA");
        ExpectListInsertsFirst(desglose.NoSujeta(), "DetalleNoSujeta");
    };
    // Entry 1 is used here and not entry 0, which already holds lists filled by the checks above.
    detailedLists(sinSG240.FacturasEmitidas().Items(1));
    detailedLists(sinSG140.Ingresos().Items(1).Factura());
}

TEST(LroeRequests, InsertedItemIsTheOneWrittenThrough)
{
    auto claves = SinSG240::NewLROEPJ240FacturasEmitidasSinSGAltaModifPeticion()
                      .FacturasEmitidas()
                      .Add()
                      .DatosFactura()
                      .Claves();
    claves.Add().SetClaveRegimenIvaOpTrascendencia("01");
    claves.Add().SetClaveRegimenIvaOpTrascendencia("02");
    // Inserting at 0 shifts the other two back: 01, 02 becomes 51, 01, 02. Writing through the
    // returned handle shows that it points to the new entry and not to the one it displaced.
    claves.Insert(0).SetClaveRegimenIvaOpTrascendencia("51");
    EXPECT_EQ(claves.xml(), "<Claves><IDClave><ClaveRegimenIvaOpTrascendencia>51"
                            "</ClaveRegimenIvaOpTrascendencia></IDClave><IDClave>"
                            "<ClaveRegimenIvaOpTrascendencia>01</ClaveRegimenIvaOpTrascendencia>"
                            "</IDClave><IDClave><ClaveRegimenIvaOpTrascendencia>02"
                            "</ClaveRegimenIvaOpTrascendencia></IDClave></Claves>");
    // With three entries the valid indexes are 0 to 2, so 3 is the first one out of range. Reading
    // and inserting out of range raise different kinds of error, and callers can tell them apart.
    EXPECT_EQ(ErrorOf([&] { claves.Items(3); }), Kind::ListIndex);
    EXPECT_EQ(ErrorOf([&] { claves.Insert(5); }), Kind::ArgumentRange);
}

TEST(LroeRequests, ServicesAndDeliveriesAreDistinctBreakdowns)
{
    auto operacion = SinSG140::NewLROEPF140IngresosConFacturaSinSGAltaModifPeticion()
                         .Ingresos()
                         .Add()
                         .Factura()
                         .TipoDesglose()
                         .DesgloseTipoOperacion();
    // The two branches have the same inner structure, so different amounts, 5.00 and 7.00, are
    // needed to show which one a value landed in.
    operacion.PrestacionServicios().NoSujeta().Add().SetImporte("5.00");
    operacion.Entrega().NoSujeta().Add().SetImporte("7.00");
    // The accessors are called again here: they must return the elements made above, not new ones,
    // or the text compared next would hold extra branches.
    EXPECT_NE(operacion.PrestacionServicios().element(), operacion.Entrega().element());
    EXPECT_EQ(operacion.xml(),
              "<DesgloseTipoOperacion><PrestacionServicios><NoSujeta><DetalleNoSujeta>"
              "<Importe>5.00</Importe></DetalleNoSujeta></NoSujeta></PrestacionServicios>"
              "<Entrega><NoSujeta><DetalleNoSujeta><Importe>7.00</Importe></DetalleNoSujeta>"
              "</NoSujeta></Entrega></DesgloseTipoOperacion>");
}

TEST(LroeRequests, RentaBelongsToItsOwnIngreso)
{
    auto ingresos = Alta140::NewLROEPF140IngresosConFacturaConSGAltaPeticion().Ingresos();
    auto first = ingresos.Add();
    // Creates the first entry's list while leaving it empty. If the lists were looked up in the
    // whole document and not under their own entry, the line added next would show up in this
    // count.
    first.Renta();
    ingresos.Add().Renta().Add().SetEpigrafe("1");
    EXPECT_EQ(first.Renta().Count(), 0);
    EXPECT_EQ(ingresos.Items(1).Renta().Count(), 1);
}

TEST(LroeRequests, CodedTicketBaiFilesOf64KiBAndMoreRoundTripUnchanged)
{
    // 96 * 1024 asks for 98304 characters. The helper stops at 73728 raw bytes, which encode to
    // exactly that number, well over the 65536 asserted next.
    const QString coded = LargeBase64(96 * 1024);
    ASSERT_GE(coded.size(), 64 * 1024);
    struct Case {
        const char* tag;
        const char* ns;
        QString xml;
        // Each root has its own type and its own path to the file, so every case brings the
        // function that walks it.
        std::function<QString(const xmlbind::DocumentPtr&)> read;
    };
    const Case cases[] = {
        {Alta240::RootTag, Alta240::Namespace, Alta240Xml(coded),
         [](const xmlbind::DocumentPtr& doc) {
             return xmlbind::GetRoot<Alta240::TXMLLROEPJ240FacturasEmitidasConSGAltaPeticion>(
                        doc, Alta240::RootTag, Alta240::Namespace)
                 .FacturasEmitidas()
                 .Items(0)
                 .TicketBai();
         }},
        {Alta140::RootTag, Alta140::Namespace, Alta140Xml(coded),
         [](const xmlbind::DocumentPtr& doc) {
             return xmlbind::GetRoot<Alta140::TXMLLROEPF140IngresosConFacturaConSGAltaPeticion>(
                        doc, Alta140::RootTag, Alta140::Namespace)
                 .Ingresos()
                 .Items(0)
                 .TicketBai();
         }},
        {Anula240::RootTag, Anula240::Namespace, Anula240Xml(coded),
         [](const xmlbind::DocumentPtr& doc) {
             return xmlbind::GetRoot<Anula240::TXMLLROEPJ240FacturasEmitidasConSGAnulacionPeticion>(
                        doc, Anula240::RootTag, Anula240::Namespace)
                 .FacturasEmitidas()
                 .Items(0)
                 .AnulacionTicketBai();
         }},
        {Anula140::RootTag, Anula140::Namespace, Anula140Xml(coded),
         [](const xmlbind::DocumentPtr& doc) {
             return xmlbind::GetRoot<
                        Anula140::TXMLLROEPF140IngresosConFacturaConSGAnulacionPeticion>(
                        doc, Anula140::RootTag, Anula140::Namespace)
                 .Ingresos()
                 .Items(0)
                 .AnulacionTicketBai();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Base64 uses no character that XML must escape, so the file has to appear in the text as
        // one unbroken run.
        EXPECT_TRUE(c.xml.contains(coded));
        // What the authority receives, parsed back: the prefixed root, children in no namespace.
        const QByteArray sent = lroe::FormatearXML(c.xml).toUtf8();
        // The same reader must cope with both forms: children in no namespace after FormatearXML,
        // and children that inherit the root's default namespace before it.
        EXPECT_EQ(c.read(xmlbind::ParseXml(sent)), coded);
        EXPECT_EQ(c.read(xmlbind::ParseXml(c.xml.toUtf8())), coded);
    }
    auto factura =
        Alta240::NewLROEPJ240FacturasEmitidasConSGAltaPeticion().FacturasEmitidas().Add();
    factura.SetTicketBai(coded);
    EXPECT_EQ(factura.TicketBai(), coded);
    // Nothing else was added beside the file.
    EXPECT_EQ(factura.ChildElementCount(), 1);
}

TEST(LroeRequests, FormatearXMLPrefixesTheRootAndLeavesChildrenAndValuesAlone)
{
    auto root = Anula240::NewLROEPJ240FacturasEmitidasConSGAnulacionPeticion();
    // The value imitates both things the prefix step rewrites, the namespace declaration and the
    // start of the root tag. A plain replacement over the whole text would damage it.
    const QString lookalike = QString("xmlns=\"%1\" <LROE").arg(Anula240::Namespace);
    root.Cabecera().ObligadoTributario().SetApellidosNombreRazonSocial(lookalike);
    const QString sent = lroe::FormatearXML(root.xml());
    // The quotes stay as they are in element text, while "<" is written as &lt;. The declaration
    // ends in CR LF, and the prefix appears in the root's two tags and its namespace attribute,
    // nowhere else.
    EXPECT_EQ(sent, QString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                            "<L:%1 xmlns:L=\"%2\"><Cabecera><ObligadoTributario>"
                            "<ApellidosNombreRazonSocial>xmlns=\"%2\" &lt;LROE"
                            "</ApellidosNombreRazonSocial></ObligadoTributario></Cabecera></L:%1>")
                        .arg(Anula240::RootTag, Anula240::Namespace));
    const auto parsed = xmlbind::ParseXml(sent.toUtf8());
    auto back = xmlbind::GetRoot<Anula240::TXMLLROEPJ240FacturasEmitidasConSGAnulacionPeticion>(
        parsed, Anula240::RootTag, Anula240::Namespace);
    EXPECT_EQ(back.Cabecera().ObligadoTributario().ApellidosNombreRazonSocial(), lookalike);
    // With the namespace bound to a prefix there is no default left to inherit, so an unprefixed
    // child has no namespace at all.
    EXPECT_EQ(xmlFirstElementChild(back.element())->ns, nullptr);
}

TEST(LroeRequests, AccentedSpanishAndBasqueTextsReadBackExactly)
{
    // The third text holds the five characters XML treats specially, and "]]>", which may not
    // stand unescaped in element content.
    const QString texts[] = {
        QString::fromUtf8("Señora Muñoz Ibáñez – «Ñandú» ü"),
        QString::fromUtf8("Gure etxea Donostian dago; ez dago akatsik · Aña"),
        QString::fromUtf8("A & B <C> \"D\" 'E' ]]>"),
    };
    for (const QString& text : texts) {
        auto root = Alta140::NewLROEPF140IngresosConFacturaConSGAltaPeticion();
        root.Cabecera().ObligadoTributario().SetApellidosNombreRazonSocial(text);
        // Checked once in memory and again after formatting and parsing, so a failure shows
        // whether the binding or the trip through text changed the value.
        EXPECT_EQ(root.Cabecera().ObligadoTributario().ApellidosNombreRazonSocial(), text);
        auto back = xmlbind::GetRoot<Alta140::TXMLLROEPF140IngresosConFacturaConSGAltaPeticion>(
            xmlbind::ParseXml(lroe::FormatearXML(root.xml()).toUtf8()), Alta140::RootTag,
            Alta140::Namespace);
        EXPECT_EQ(back.Cabecera().ObligadoTributario().ApellidosNombreRazonSocial(), text);
    }
}

TEST(LroeRequests, CompleteRequestsValidateAgainstTheOfficialSchemasAfterThePrefixStep)
{
    // 70 * 1024 is 71680 characters, again past 64 KiB, so the validators meet a long text node
    // too. The bytes behind it are generated filler: the schemas judge the request around the
    // file, not an invoice inside it.
    const QString coded = LargeBase64(70 * 1024);
    struct Case {
        QString xml;
        const char* xsd;
    };
    const Case cases[] = {
        {Alta240Xml(coded), "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2.xsd"},
        {Alta140Xml(coded), "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2.xsd"},
        {Anula240Xml(coded), "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0.xsd"},
        {Anula140Xml(coded),
         "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0.xsd"},
        {SinSG240Xml(), "LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1.xsd"},
        {SinSG140Xml(), "LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3.xsd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xsd);
        const QByteArray sent = lroe::FormatearXML(c.xml).toUtf8();
        const QString xsd = LroeXsd(c.xsd);
        // Both validators return an empty string when the document is valid and a message
        // otherwise. The output on failure is cut to 3000 bytes, as the coded file alone would
        // fill tens of thousands.
        EXPECT_EQ(schemacheck::ValidateWithLibxml(sent, xsd), QString())
            << sent.left(3000).constData();
        EXPECT_EQ(schemacheck::ValidateWithXmllint(sent, xsd), QString());
        // Before the step the children lie in the target namespace, which the schema refuses.
        EXPECT_NE(schemacheck::ValidateWithLibxml(c.xml.toUtf8(), xsd), QString());
    }
}
