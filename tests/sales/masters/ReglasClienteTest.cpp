// The customer, prospect and invoicing-parameter rules without a screen or a database.
#include "sales/masters/ReglasCliente.h"
#include "core/data/module/SecretosMemo.h"
#include "core/dialogs/masters/ReglasMaestro.h"
#include "sales/masters/ReglasParametrosFacturacion.h"

#include <gtest/gtest.h>

namespace
{

// Checks plain functions that take values and return values, so each test is a set of inputs with
// its expected results and no fixture. The largest one runs a table of customers through
// ValidarDatosCliente, where Base gives a valid customer and Con changes just what a case is
// about. The other tests cover code numbering, ledger accounts, memos with a hidden password,
// warning headings, CRM addresses and the sections of the invoicing parameters. Many expectations
// compare whole strings, line breaks included, because the functions rewrite stored text that must
// otherwise stay as it was.
TEST(ReglasCliente, NumberingSkipsTheWebRange)
{
    // The candidate is the last code plus one. 5000 falls on the first reserved code and jumps to
    // 6000, just past the end, while 6501 is already beyond the range and is kept.
    EXPECT_EQ(CodigoFueraDeRango(4999 + 1, 5000, 5999), 6000);
    EXPECT_EQ(CodigoFueraDeRango(6500 + 1, 5000, 5999), 6501);
    EXPECT_TRUE(EnRangoReservado(5500, 5000, 5999));
    EXPECT_FALSE(EnRangoReservado(6000, 5000, 5999));
    // No range configured: every code is free.
    EXPECT_EQ(CodigoFueraDeRango(1, 0, 0), 1);
    // A prospect conversion with the web range 9000..9999 after customer 8999.
    EXPECT_EQ(CodigoFueraDeRango(8999 + 1, 9000, 9999), 10000);
}

// One row of the table: a customer, the control being left, and the outcome. Ninguno as control
// asks for the full check, and a named control limits it to that control's own rules.
struct TCasoValidacion {
    const char* nombre;
    TDatosValidacionCliente datos;
    TControlCliente control;
    // Independent of the notices: a case can be correct and still warn, as with GB and a national
    // origin or a wrong CCC.
    bool correcto;
    // Exact texts in the order they are shown; an empty list means silence.
    QStringList avisos;
};

// A customer that passes the full check: code 10 lies outside the web range 5000 to 5999, and the
// country is left unset.
TDatosValidacionCliente Base()
{
    TDatosValidacionCliente d;
    d.Codigo = 10;
    d.RangoWebDesde = 5000;
    d.RangoWebHasta = 5999;
    d.Origen = QStringLiteral("Nacional");
    return d;
}

// Works on a fresh copy each time, so no case can affect another; the lambda names just the fields
// that differ.
template <class F> TDatosValidacionCliente Con(F cambio)
{
    TDatosValidacionCliente d = Base();
    cambio(d);
    return d;
}

const QString kIsoFuera =
    "El Código de País ISO no está dentro de la lista oficial de países NIF-IVA";
const QString kNifPais = "El NIF no se corresponde con el Código de País ISO";
const QString kLongitud = "La longitud del NIF es incorrecta";
const QString kEspana = "¡En España, el Id en el País de Residencia solo puede ser 1 ó 3!";

// A customer without a country code is treated as Spanish, which is why key 2 fails on the plain
// base customer and passes for FR. Origin is compared with its case, so "extracomunitario" does
// not excuse key 6, yet the ISO code "es" in lower case still counts as Spain.
TEST(ReglasCliente, ValidarDatosClienteCases)
{
    using C = TControlCliente;
    // Payment days have two rules, a range of 0 to 31 and ascending order, with 0 meaning not set:
    // 20 before 15 fails, but 10 with an unset second day does not. Day 32 goes unnoticed when the
    // control is DiaPago3, because the value sits in day 1. The two CCC cases differ in the last
    // digit alone.
    const TCasoValidacion casos[] = {
        {"plain national", Base(), C::Ninguno, true, {}},
        {"new code in web range", Con([](auto& d) { d.Nuevo = true; d.Codigo = 5500; }), C::Codigo,
         false,
         {"No puede utilizar el número de cliente actual porque está reservado para Clientes "
          "Web. Cambie el dato por favor."}},
        {"existing code in web range", Con([](auto& d) { d.Codigo = 5500; }), C::Ninguno, true, {}},
        {"unknown country", Con([](auto& d) { d.CodigoPais = "ZZ"; d.PaisExiste = false; }),
         C::CodigoPais, false, {"¡ No existe el Código de País !"}},
        {"GB national only warns",
         Con([](auto& d) { d.CodigoPais = "GB"; d.CodigoPaisISO = "GB"; }), C::CodigoPais, true,
         {"¡Si el Código País es GB (Gran Bretaña) el Origen debe ser Extracomunitario o "
          "Extracomunitario SP !"}},
        {"Spain key 6 extra SP",
         Con([](auto& d) { d.ClaveIdPaisResidencia = "6"; d.Origen = "Extracomunitario SP"; }),
         C::ClaveIdPaisResidencia, true, {}},
        {"Spain key 6 national", Con([](auto& d) { d.ClaveIdPaisResidencia = "6"; }),
         C::ClaveIdPaisResidencia, false, {kEspana}},
        {"Spain key 2", Con([](auto& d) { d.ClaveIdPaisResidencia = "2"; }), C::Ninguno, false,
         {kEspana}},
        {"extra compared with case",
         Con([](auto& d) { d.ClaveIdPaisResidencia = "6"; d.Origen = "extracomunitario"; }),
         C::Ninguno, false, {kEspana}},
        {"France any key",
         Con([](auto& d) { d.CodigoPais = "FR"; d.CodigoPaisISO = "FR"; d.ClaveIdPaisResidencia = "2"; }),
         C::Ninguno, true, {}},
        {"country code with ISO ES",
         Con([](auto& d) { d.CodigoPais = "ESP"; d.CodigoPaisISO = "es"; d.ClaveIdPaisResidencia = "4"; }),
         C::Ninguno, false, {kEspana}},
        {"day 0 not compared", Con([](auto& d) { d.DiaPago1 = 10; d.DiaPago3 = 5; }), C::Ninguno,
         true, {}},
        {"day 1 after day 2", Con([](auto& d) { d.DiaPago1 = 20; d.DiaPago2 = 15; }), C::DiaPago2,
         false, {"¡ El dia de pago 1 no puede ser mayor que el 2 !"}},
        {"day out of range", Con([](auto& d) { d.DiaPago1 = 32; }), C::DiaPago, false,
         {"¡ El dia de pago debe estar entre 0 y 31 !"}},
        {"other control skips days", Con([](auto& d) { d.DiaPago1 = 32; }), C::DiaPago3, true, {}},
        {"empty CCC", Base(), C::NumeroCuenta, true, {}},
        {"wrong CCC only warns", Con([](auto& d) { d.CCC = "21000418450200051333"; }),
         C::NumeroCuenta, true, {"¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"}},
        {"right CCC", Con([](auto& d) { d.CCC = "21000418450200051332"; }), C::NumeroCuenta, true,
         {}},
        {"intra without country",
         Con([](auto& d) { d.Origen = "Intracomunitario"; d.CIF = "FR40303265045"; }), C::Ninguno,
         false, {kIsoFuera, kNifPais}},
        {"intra O is intra",
         Con([](auto& d) {
             // The variant with O goes through the same intra-community rules, and French key 2 is
             // no obstacle because the key rule is for Spain.
             d.Origen = "Intracomunitario O"; d.CodigoPais = "FR"; d.CodigoPaisISO = "FR";
             d.ClaveIdPaisResidencia = "2"; d.CIF = "FR40303265045";
         }),
         C::Ninguno, true, {}},
        {"intra only on full check",
         Con([](auto& d) { d.Origen = "Intracomunitario"; d.CIF = "X"; }), C::CodigoPais, true, {}},
        {"Greece needs EL",
         Con([](auto& d) {
             // Greek VAT numbers start with EL although the ISO code is GR, so a number starting
             // with GR fails on both the prefix and the length.
             d.Origen = "Intracomunitario"; d.CodigoPais = "GR"; d.CodigoPaisISO = "GR";
             d.CIF = "GR094259216";
         }),
         C::Ninguno, false, {kNifPais, kLongitud}},
        {"Greece with EL",
         Con([](auto& d) {
             // The same nine digits with the EL prefix pass.
             d.Origen = "Intracomunitario"; d.CodigoPais = "GR"; d.CodigoPaisISO = "GR";
             d.CIF = "EL094259216";
         }),
         C::Ninguno, true, {}},
        {"dots refused",
         Con([](auto& d) {
             // The dots bring just their own notice; the length of 13 characters is not reported
             // on top.
             d.Origen = "Intracomunitario SP"; d.CodigoPais = "DE"; d.CodigoPaisISO = "DE";
             d.CIF = "DE136.695.976";
         }),
         C::Ninguno, false, {"El NIF no puede tener guiones o puntos"}},
        {"wrong length",
         Con([](auto& d) {
             // The prefix is right, but seven digits follow it where a German number has nine, so
             // the length is the one complaint.
             d.Origen = "Intracomunitario"; d.CodigoPais = "DE"; d.CodigoPaisISO = "DE";
             d.CIF = "DE1366959";
         }),
         C::Ninguno, false, {kLongitud}},
    };
    for (const TCasoValidacion& c : casos) {
        const TResultadoValidacion r = ValidarDatosCliente(c.datos, c.control);
        EXPECT_EQ(r.Correcto, c.correcto) << c.nombre;
        // Whole lists are compared, so a missing, extra or reordered notice fails the case, and
        // the notices received are printed beside its name.
        EXPECT_EQ(r.Avisos, c.avisos) << c.nombre << ": " << r.Avisos.join(" | ").toStdString();
    }
}

// Two unrelated faults in one customer, a key not allowed for Spain and day 40, show that checking
// goes on after the first failure.
TEST(ReglasCliente, FailedCheckNamesTheControlForTheFocus)
{
    TDatosValidacionCliente d = Base();
    d.ClaveIdPaisResidencia = "2";
    d.DiaPago1 = 40;
    const TResultadoValidacion r = ValidarDatosCliente(d, TControlCliente::Ninguno);
    EXPECT_FALSE(r.Correcto);
    // The focus is given as the name of a widget, which lets the rule stay free of any window.
    EXPECT_EQ(r.Foco, "EditClaveIdPaisResidencia"); // the first failure keeps the focus
    EXPECT_EQ(r.Avisos.size(), 2); // and the others are still shown
}

// The account is 43 followed by the code, padded with zeros to the configured digits: 123 with 10
// digits gives 4300000123, and 1234 with 6 fits exactly as 431234. A code that already has the
// full length is used as the account itself, so 123456 stays 123456.
TEST(ReglasCliente, AutomaticAccountNeverCutsTheCode)
{
    struct {
        const char* codigo;
        int digitos;
        const char* cuenta;
        bool rechazada;
    } casos[] = {
        {"123", 10, "4300000123", false}, {"123456", 6, "123456", false},
        {"1234", 6, "431234", false},     {"12345", 6, "", true},
        {"22345", 6, "", true},           {"1234567", 6, "", true},
    };
    for (const auto& c : casos) {
        const TCuentaAutomatica r = CuentaContableAutomatica(c.codigo, c.digitos);
        EXPECT_EQ(r.Cuenta, c.cuenta) << c.codigo;
        // A refusal is an empty account together with a notice; an accepted code brings no notice.
        EXPECT_EQ(!r.Aviso.isEmpty(), c.rechazada) << c.codigo;
    }
}

// Just the password value changes in the memo. It is stored behind a mark, and that mark is how
// the reading functions tell a scrambled value from a plain one.
TEST(ReglasCliente, FtpPasswordIsScrambledAtRestAndReadBack)
{
    // The dot in the middle of the password is not ASCII, so the round trip also proves that the
    // encoding survives.
    const QString memo = "DireccionFTP=ftp.example.com\r\nClaveAccesoFTP=s3cr3t·x\r\nBuzonZNE=7";
    QString protegido;
    ASSERT_TRUE(ProtegerConexionEDI(memo, protegido));
    EXPECT_FALSE(protegido.contains("s3cr3t"));
    EXPECT_TRUE(protegido.contains("ClaveAccesoFTP=" + kMarcaSecretoMemo));
    EXPECT_TRUE(protegido.contains("DireccionFTP=ftp.example.com\r\n"));
    EXPECT_EQ(ClaveAccesoFTPCliente(protegido), "s3cr3t·x");
    // Equality with the original memo covers the order of the lines and their breaks, not just the
    // password.
    EXPECT_EQ(ConexionEDIEnClaro(protegido), memo);
    // Protecting twice changes nothing; an old plain value still reads.
    QString otraVez;
    // A value that already carries the mark is left as it is; scrambling it again would make the
    // password unreadable after one pass back.
    ASSERT_TRUE(ProtegerConexionEDI(protegido, otraVez));
    EXPECT_EQ(otraVez, protegido);
    EXPECT_EQ(ClaveAccesoFTPCliente(memo), "s3cr3t·x");
    // A duplication leaves the key out.
    EXPECT_FALSE(QuitarClavesMemo(protegido, {kClaveAccesoFTP}).contains("ClaveAccesoFTP"));
}

// The key is recognised in any case and with spaces before the equals sign, so "claveaccesoftp =
// plano" loses its value. A key with a space inside it, or the same word on the right of another
// key, is not a match and stays. Line endings are kept as found, CRLF or LF.
TEST(ReglasCliente, ListingsShowTheFtpPasswordBlank)
{
    const struct {
        const char* memo;
        const char* listado;
    } casos[] = {
        {"DireccionFTP=a\r\nClaveAccesoFTP={XOQ}zz\r\nBuzonZNE=7",
         "DireccionFTP=a\r\nClaveAccesoFTP=\r\nBuzonZNE=7"},
        {"clavea ccesoftp=x\nclaveaccesoftp = plano\nOtra=ClaveAccesoFTP=y",
         "clavea ccesoftp=x\nclaveaccesoftp =\nOtra=ClaveAccesoFTP=y"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConexionEDIParaListado(QString::fromUtf8(c.memo)), QString::fromUtf8(c.listado))
            << c.memo;
}

TEST(ReglasCliente, SettingsTemplates)
{
    EXPECT_TRUE(LineasInstruccionesPorDefecto().startsWith("AlbaranesValorados=SI\r\n"));
    EXPECT_TRUE(LineasInstruccionesPorDefecto().endsWith("ReferenciaCatastral="));
    // The text has no break after its last line, so the number of lines is the number of breaks
    // plus one.
    EXPECT_EQ(LineasInstruccionesPorDefecto().count("\r\n") + 1, 49);
    EXPECT_TRUE(OpcionesInstrucciones().contains("SituacionInmueble=1,2,3,4"));
    EXPECT_EQ(LineasConexionEDIPorDefecto().count("\r\n") + 1, 21);
    EXPECT_EQ(OpcionesConexionEDI(), "PlataformaEDI=EDICOM,EDIVERSA,NEXMART");
}

// A heading is followed by a line break, ready for the text to be typed. Existing text is
// separated from it by one blank line, and text that already ends in a blank line does not get a
// second one.
TEST(ReglasCliente, WarningHeadings)
{
    EXPECT_EQ(InsertarEncabezadoAviso("", "Aviso de Pedido:"), "Aviso de Pedido:\r\n");
    EXPECT_EQ(InsertarEncabezadoAviso("Aviso de Pedido:\r\nUrgente", "Aviso de SAT:"),
              "Aviso de Pedido:\r\nUrgente\r\n\r\nAviso de SAT:\r\n");
    EXPECT_EQ(InsertarEncabezadoAviso("x\r\n\r\n", "Aviso de Oferta:"),
              "x\r\n\r\nAviso de Oferta:\r\n");
}

TEST(ReglasCliente, SevenCrmAddressesAndDashboard)
{
    const QString base = "https://crm.example.com/app/";
    const QStringList elementos = ElementosCRMCliente();
    // The loop below indexes seven elements, so a shorter list must stop the test here.
    ASSERT_EQ(elementos.size(), 7);
    // The code and page expected for each element, in the order ElementosCRMCliente returns them.
    // They differ in the first row alone, so mixing up the two would show there.
    const char* const paginas[][2] = {
        {"CM_Cliente", "SeguimientoClienteCRM"},
        {"ConsultaAsuntosEntidadCRM", "ConsultaAsuntosEntidadCRM"},
        {"ConsultaVisitasEntidadVinculadasCRM", "ConsultaVisitasEntidadVinculadasCRM"},
        {"ConsultaInteraccionesEntidadCRM", "ConsultaInteraccionesEntidadCRM"},
        {"ConsultaProyectosCRM", "ConsultaProyectosCRM"},
        {"ConsultaContratosSLAClienteCRM", "ConsultaContratosSLAClienteCRM"},
        {"ConsultaSolicitudesSoporteEntidadCRM", "ConsultaSolicitudesSoporteEntidadCRM"}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DireccionCRMCliente(base, elementos[i]),
                  QString("https://crm.example.com/app/es-ES/Users/Clientes/Index#Dashboard?codigo=") +
                      paginas[i][0] + "&pagina=" + paginas[i][1]);
    // This base has no final slash and the one above has; both must give an address with exactly
    // one slash before es-ES.
    EXPECT_EQ(DireccionCRMClientePotencial("https://crm.example.com", "Consulta de Ofertas (CRM)"),
              "https://crm.example.com/es-ES/Users/ClientesPotenciales/Index#Dashboard?codigo="
              "Consultas_ClientesPotenciales&pagina=ConsultaOfertasClienteCRM");
    // Without a configured base there is no address at all, rather than a relative one.
    EXPECT_TRUE(DireccionCRMCliente("", elementos[0]).isEmpty());
    EXPECT_EQ(ConfiguracionDashboardCliente(42, "4300000042"),
              "Var?CodigoCliente=42\r\nVar?CodigoCuenta=4300000042");
}

TEST(ReglasParametrosFacturacion, DefaultRow)
{
    const QVariantMap v = ValoresParametrosFacturacionPorDefecto();
    EXPECT_EQ(v.value("IdRegistro").toInt(), 1);
    EXPECT_EQ(v.value("Series"), "SI");
    EXPECT_EQ(v.value("ModalidadFacturacion"), "Normal");
    EXPECT_EQ(v.value("CfgDescripcionFactura"), "Descripcion+DescripcionAmpliada");
    // Asks for the key and not the value, because an absent key and an empty default look the same
    // through value().
    EXPECT_FALSE(v.contains("SerieFacturacionAuto"));
}

// A section runs from its heading to the next heading or to the end of the memo. Both sections
// hold a Modo key, so a replacement that searched by key instead of by span would damage the other
// one.
TEST(ReglasParametrosFacturacion, SectionEditorReplacesOnlyItsOwnSpan)
{
    const QString memo = "[TBAI]\r\nModo=Real\r\n[SDH]\r\nModo=Real\r\nURL=x\r\n";
    const QString r = ReemplazarSeccion(memo, "TBAI", "Modo=Pruebas\r\nVersion=1.2");
    // The new lines take the place of the old ones, a blank line is put before the next heading,
    // and SDH keeps its own Modo=Real.
    EXPECT_EQ(r, "[TBAI]\r\nModo=Pruebas\r\nVersion=1.2\r\n\r\n[SDH]\r\nModo=Real\r\nURL=x\r\n");
    // The last section runs to the end; a missing one is added.
    EXPECT_EQ(ReemplazarSeccion(memo, "SDH", "URL=y"),
              "[TBAI]\r\nModo=Real\r\n\r\n[SDH]\r\nURL=y\r\n");
    // On an empty memo the new section comes first, with no blank line before it and no break
    // after it.
    EXPECT_EQ(ReemplazarSeccion("", "DuZU", "URL=z"), "[DuZU]\r\nURL=z");
    EXPECT_EQ(SeccionesMemo(memo), QStringList({"TBAI", "SDH"}));
    // Sections already in the memo come first, and TBAI is added after them when the flag is set;
    // without the flag just the existing ones are offered.
    EXPECT_EQ(SeccionesOfrecidas("[SDH]\r\nURL=x", true), QStringList({"SDH", "TBAI"}));
    EXPECT_EQ(SeccionesOfrecidas("[DuZU]\r\nURL=x", false), QStringList({"DuZU"}));
    // For lines with no heading the flags decide the section: the same call gives TBAI or SDH
    // depending on the second flag, and nothing when the first and third are off.
    EXPECT_EQ(SeccionSinEncabezados(true, false, true), "TBAI");
    EXPECT_EQ(SeccionSinEncabezados(true, true, true), "SDH");
    EXPECT_EQ(SeccionSinEncabezados(false, true, false), "");
    EXPECT_EQ(ConEncabezado("Modo=Real", "TBAI"), "[TBAI]\r\nModo=Real");
    EXPECT_TRUE(PlantillaSeccion("BATUZ").Lineas.contains("SoftwareGarante=Telvan"));
    // An unknown section name gives a template that reports itself as not valid, which a caller
    // can test before using its lines.
    EXPECT_FALSE(PlantillaSeccion("OTRA").Valida());
}

} // namespace

// The stored value and the text shown differ in spacing and wording, so the stored one must never
// be replaced by the label. An unknown SCRAP mode gives an empty text instead of showing the raw
// value.
TEST(ReglasParametrosFacturacion, ListsShowTheirValuesByName)
{
    EXPECT_EQ(TextoModoValidacionFacturas("DesbloquearValidacion(CIF)"), "Desbloquear Validacion (CIF)");
    EXPECT_EQ(TextoModoValidacionFacturas("Normal"), "Normal");
    EXPECT_EQ(TextoModalidadSCRAP("ListaEmpaque"), "Por Lista de Empaque");
    EXPECT_EQ(TextoModalidadSCRAP("Envase"), "Por Envase en Albarán");
    EXPECT_EQ(TextoModalidadSCRAP("Otra"), "");
}
