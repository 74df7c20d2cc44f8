// ASM's and LANGARRI's bindings: documents passed through unchanged, the label formats by name,
// 16-bit numbers, the 58 parameters of a LANGARRI shipment in their order, the HTTP forms
// registered without a getter, the actions and the passwords hidden.
#include "CadaOperacionPrueba.h"
#include "SoapPrueba.h"
#include "webservices/soap/SerASM.h"
#include "webservices/soap/SerLANGARRI.h"

#include <gtest/gtest.h>

namespace
{
const char* const kNsAsm = "http://asm.prueba.test/";
const char* const kNsLangarri = "http://moviles.langarri.prueba.test/WSIntegracionesLangarri/";

// Fills both namespace slots in one client, so the same helper serves either service. A client
// without them throws when the slot is asked for, as the first test checks.
std::shared_ptr<soap::TClienteSoap> ClienteAsmLangarri(const TServidorSoap& servidor)
{
    return ClienteFalso(servidor, {{"SerASM.servicio", kNsAsm}, {"SerLANGARRI.servicio", kNsLangarri}});
}

// The operation's name builds both wrapper elements, so it must match the call about to be made.
// The result is inserted as raw XML, which lets a test pass several elements, plain text or
// nothing.
std::string RespuestaResult(const char* ns, const std::string& operacion, const std::string& resultado)
{
    return SobreRespuesta("<" + operacion + "Response xmlns=\"" + ns + "\"><" + operacion + "Result>" + resultado +
                          "</" + operacion + "Result></" + operacion + "Response>");
}

QStringList NombresArgumentos(const TServidorSoap& servidor)
{
    const QByteArray c = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    QStringList r;
    const int n = Cuenta(c, "/env:Envelope/env:Body/*/*").toInt();
    // In XPath 1.0 local-name() names only the first node of a set, so the children are asked for
    // one by one. Positions start at 1, and the list keeps the order in which the arguments
    // travelled.
    for (int i = 1; i <= n; ++i)
        r << XPath(c, ("local-name(/env:Envelope/env:Body/*/*[" + std::to_string(i) + "])").c_str()).value(0);
    return r;
}

const soap::TInterfazSoap& InterfazAsmLangarri(const char* nombre)
{
    // Registering on each lookup lets any test run alone, whatever ran before it.
    RegistrarBindingsSoap();
    return soap::TRegistroSoap::Instancia().Interfaz(QLatin1String(nombre));
}
} // namespace

TEST(ASMLangarri, RegistroAccionesYDirecciones)
{
    // The last column says whether the SOAPAction is built from a pattern, which holds for the
    // Soap forms and not for the HTTP ones. The ASM HTTP forms register 8 operations against 14
    // for SOAP, so the counts cannot be shared between the forms.
    const struct {
        const char* interfaz;
        int operaciones;
        bool accion;
    } casos[] = {
        {"SerASM.b2bSoap", 14, true},
        {"SerASM.b2bHttpGet", 8, false},
        {"SerASM.b2bHttpPost", 8, false},
        {"SerLANGARRI.WSIntegracionesLangarriSoap", 5, true},
        {"SerLANGARRI.WSIntegracionesLangarriHttpGet", 5, false},
        {"SerLANGARRI.WSIntegracionesLangarriHttpPost", 5, false},
    };
    for (const auto& c : casos) {
        const soap::TInterfazSoap& i = InterfazAsmLangarri(c.interfaz);
        EXPECT_EQ(i.Operaciones.size(), c.operaciones) << c.interfaz;
        EXPECT_EQ(i.Codificacion, QStringLiteral("utf-8")) << c.interfaz;
        EXPECT_EQ(i.FormaAccion == soap::TFormaAccion::Patron, c.accion) << c.interfaz;
    }
    // Checks a position, which the table above does not: the counts would still agree if the
    // operations were registered in another order.
    EXPECT_EQ(InterfazAsmLangarri("SerASM.b2bHttpGet").Operaciones.value(0), QStringLiteral("GrabaSolucion"));

    // A bare client, not the one from ClienteAsmLangarri, because here the namespace slots must be
    // unset for Espacio to throw.
    auto cliente = std::make_shared<soap::TClienteSoap>();
    for (const char* slot : {"SerASM.servicio", "SerLANGARRI.servicio"})
        EXPECT_THROW(cliente->Espacio(QLatin1String(slot)), soap::ESoapSerializacion) << slot;
    // With neither an address argument nor a default host the getter has nothing to build from and
    // must leave the URL empty.
    SerASM::Getb2bSoap(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    cliente->HostPorDefecto = QStringLiteral("https://b2b.asm.prueba.test");
    SerASM::Getb2bSoap(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://b2b.asm.prueba.test/b2b.asmx"));
    // The client still holds the ASM address from the previous getter. The LANGARRI getter must
    // replace both the URL and the service name, keeping the port 8089 of the new host in front of
    // its own path.
    cliente->HostPorDefecto = QStringLiteral("https://langarri.prueba.test:8089");
    SerLANGARRI::GetWSIntegracionesLangarriSoap(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://langarri.prueba.test:8089/Wsintegracioneslangarri.asmx"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("WSIntegracionesLangarri"));

    // 16 bits: the texts outside the range are no xsd:short.
    qint16 v = 0;
    // -32768 is the lowest value of 16 bits and must be read. 32768 is one above the highest,
    // 32767, and must be refused rather than wrap round to -32768.
    EXPECT_TRUE(soap::LeerTextoSoap(QStringLiteral("-32768"), v));
    EXPECT_EQ(v, -32768);
    EXPECT_FALSE(soap::LeerTextoSoap(QStringLiteral("32768"), v));
    EXPECT_EQ(soap::TextoSoap(qint16(724)), QStringLiteral("724"));
    // A value-initialised enumeration takes the enumerator whose value is 0. The table test
    // depends on this being EPL, since it sends T{} and expects "tipoEtiqueta=EPL".
    EXPECT_EQ(SerASM::TiposEtiqueta{}, SerASM::TiposEtiqueta::EPL);
}

TEST(ASMLangarri, LosDocumentosDeASMPasanSinCambios)
{
    TServidorSoap servidor;
    auto ifc = SerASM::Getb2bSoap(false, servidor.Url(), ClienteAsmLangarri(servidor));
    // The document has its own namespace, an attribute, a numeric character reference and an
    // escaped ampersand, the details that a careless copy into the envelope would change.
    const QByteArray documento =
        "<Servicios uidcliente=\"U-1\" xmlns=\"http://www.asmred.com/\"><Envio codigo=\"ASM77\">"
        "<Fecha>02/03/2026</Fecha><Obs>Fr&#225;gil &amp; urgente</Obs></Envio></Servicios>";
    const std::string respuesta =
        "<Servicios xmlns=\"http://www.asmred.com/\"><Envio codigo=\"ASM77\"><Resultado return=\"0\"/>"
        "<Errores/></Envio></Servicios>";
    servidor.Respuesta = RespuestaResult(kNsAsm, "Anula", respuesta);
    const soap::TFragmentoXml r = ifc.Anula(soap::TFragmentoXml::DeTexto(documento));
    // Both sides are built as fragments, so the comparison is between parsed documents and not
    // between the raw texts of the answer and the literal.
    EXPECT_EQ(r, soap::TFragmentoXml::DeTexto(QByteArray::fromStdString(respuesta)));
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), std::string("\"") + kNsAsm + "Anula\"");

    // What travelled inside docIn is the same document.
    const auto enviado = soap::TDocumentoXml::Leer(QByteArray::fromStdString(servidor.Ultima().Cuerpo), 0);
    // Walks the envelope that the fake received, not the client's own copy. The assert below stops
    // the test if any step of the path did not lead to a node.
    const soap::TNodo docIn = enviado.Raiz().Hijo("Body").Hijo("Anula").Hijo("docIn");
    ASSERT_TRUE(docIn);
    // The parameter element belongs to the service's namespace while the document inside it keeps
    // the asmred one, so neither may take over the other's.
    EXPECT_EQ(docIn.EspacioUri(), QLatin1String(kNsAsm));
    EXPECT_EQ(docIn.Fragmento(), soap::TFragmentoXml::DeTexto(documento));
    // The reference &#225; arrives as the two UTF-8 bytes C3 A1, while the ampersand must stay
    // escaped. The C++ escape \xa1 ends where it should because "g" is not a hexadecimal digit.
    EXPECT_TRUE(docIn.Fragmento().Xml().contains("Fr\xc3\xa1gil &amp; urgente"));

    // Two roots in the result are no document: empty.
    servidor.Respuesta = RespuestaResult(kNsAsm, "GrabaServicios", "<a/><b/>");
    // The call does not throw for such a result; a caller has to test EsVacio before using the
    // document.
    EXPECT_TRUE(ifc.GrabaServicios(soap::TFragmentoXml::DeTexto(documento)).EsVacio());
}

TEST(ASMLangarri, EtiquetasYNumerosDe16Bits)
{
    TServidorSoap servidor;
    auto ifc = SerASM::Getb2bSoap(false, servidor.Url(), ClienteAsmLangarri(servidor));
    // The two items decode from base64 to "%PDF-" and "ABC". Having two shows that the list keeps
    // them apart and in order.
    servidor.Respuesta = RespuestaResult(kNsAsm, "EtiquetaEnvio", "<base64Binary>JVBERi0=</base64Binary><base64Binary>QUJD</base64Binary>");
    const auto etiquetas = ifc.EtiquetaEnvio(QStringLiteral("ASM77"), SerASM::TiposEtiqueta::PDF);
    // Fatal on purpose: the next lines index both items.
    ASSERT_EQ(etiquetas.size(), 2u);
    EXPECT_EQ(etiquetas[0], QByteArray("%PDF-"));
    EXPECT_EQ(etiquetas[1], QByteArray("ABC"));
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    // The format travels as the enumerator's name, not as its number.
    EXPECT_EQ(XPath(cuerpo, "//*[local-name()='tipoEtiqueta']"), QStringList{QStringLiteral("PDF")});

    servidor.Respuesta = RespuestaResult(kNsAsm, "PrevisionEnvios", "<Prevision/>");
    // The lowest 16-bit value goes out with its sign, which a conversion to an unsigned number
    // would turn into 32768.
    ifc.PrevisionEnvios(QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("Cl4veAsm"), QStringLiteral("T"), qint16(-32768),
                        QStringLiteral("X"));
    const QByteArray prevision = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    EXPECT_EQ(XPath(prevision, "//*[local-name()='numEnvios']"), QStringList{QStringLiteral("-32768")});
    servidor.Respuesta = RespuestaResult(kNsAsm, "GetPlazaXCP", "<Plaza/>");
    EXPECT_FALSE(ifc.GetPlazaXCP(qint16(34), QStringLiteral("28001")).EsVacio());
    // Names and value are checked apart: the names give the order, country before postcode, and
    // the query below shows that the number 34 went into the country.
    EXPECT_EQ(NombresArgumentos(servidor), (QStringList{QStringLiteral("codPais"), QStringLiteral("cp")}));
    EXPECT_EQ(XPath(QByteArray::fromStdString(servidor.Ultima().Cuerpo), "//*[local-name()='codPais']"),
              QStringList{QStringLiteral("34")});
}

TEST(ASMLangarri, GrabarEnvioDeLangarriLleva58ParametrosEnOrden)
{
    TServidorSoap servidor;
    auto cliente = ClienteAsmLangarri(servidor);
    QByteArray visto;
    // The hook receives the text the client shows of a request, with the password hidden, while
    // the fake keeps what really travelled. The checks below compare the two.
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerLANGARRI::GetWSIntegracionesLangarriSoap(false, servidor.Url(), cliente);
    servidor.Respuesta = RespuestaResult(kNsLangarri, "GrabarEnvio",
                                         "<Resultado><DatosAlbaran><Albaran>L-1</Albaran></DatosAlbaran></Resultado>");
    QStringList v;
    // Each argument gets a different text, v[0] being "v1" and v[57] first "v58", so two swapped
    // parameters cannot go unnoticed. They all have the same type, and the compiler would accept
    // any order.
    for (int i = 1; i <= 58; ++i)
        v << QStringLiteral("v%1").arg(i);
    // The last argument is the password. A recognisable text lets the test search for it in what
    // the hook was shown.
    v[57] = QStringLiteral("Cl4veLangarri");
    const auto r = ifc.GrabarEnvio(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                                   v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26],
                                   v[27], v[28], v[29], v[30], v[31], v[32], v[33], v[34], v[35], v[36], v[37], v[38], v[39],
                                   v[40], v[41], v[42], v[43], v[44], v[45], v[46], v[47], v[48], v[49], v[50], v[51], v[52],
                                   v[53], v[54], v[55], v[56], v[57]);
    EXPECT_TRUE(r.Xml().contains("<Albaran>L-1</Albaran>"));
    const QStringList nombres = NombresArgumentos(servidor);
    // Fatal because positions up to 57 are read next. Positions count from 0, so nombres[33] is
    // the 34th parameter and carries "v34".
    ASSERT_EQ(nombres.size(), 58);
    EXPECT_EQ(nombres.front(), QStringLiteral("wCODCliente"));
    EXPECT_EQ(nombres[33], QStringLiteral("wBUL"));
    EXPECT_EQ(nombres[34], QStringLiteral("wKIL"));
    EXPECT_EQ(nombres[56], QStringLiteral("wUsuario"));
    EXPECT_EQ(nombres[57], QStringLiteral("wClave"));
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    // The fake must have received all 58 texts in order, the real password included: hiding it is
    // for the hook only and must not alter the request.
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/*/*"), v);
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), std::string("\"") + kNsLangarri + "GrabarEnvio\"");
    EXPECT_EQ(XPath(visto, "//*[local-name()='wClave']"), QStringList{QStringLiteral("********")});
    // Besides the masked field, the password must not turn up anywhere else in the text handed to
    // the hook.
    EXPECT_FALSE(visto.contains("Cl4veLangarri"));

    servidor.Respuesta = RespuestaResult(kNsLangarri, "BorrarEnvio", "OK");
    EXPECT_EQ(ifc.BorrarEnvio(QStringLiteral("L-1"), QStringLiteral("A-1"), QStringLiteral("u"), QStringLiteral("c")),
              QStringLiteral("OK"));
    servidor.Respuesta = RespuestaResult(kNsLangarri, "ObtenerFechaHora", "2026-03-02T10:15:00+01:00");
    // The date and time is compared as text, so the offset +01:00 must survive without being
    // converted to another zone.
    EXPECT_EQ(ifc.ObtenerFechaHora().Texto(), QStringLiteral("2026-03-02T10:15:00+01:00"));
    servidor.Respuesta = RespuestaResult(kNsLangarri, "EtiquetaEnvio", "<Etiqueta><Imagen64>QUJD</Imagen64></Etiqueta>");
    // Null texts as arguments are enough here, since only the reading of the answer is checked.
    EXPECT_TRUE(ifc.EtiquetaEnvio({}, {}, {}, {}).Xml().contains("Imagen64"));
    servidor.Respuesta = RespuestaResult(kNsLangarri, "EtiquetasEnviosMasivas", "<Etiquetas/>");
    EXPECT_FALSE(ifc.EtiquetasEnviosMasivas({}, {}, {}, {}).EsVacio());
}

TEST(ASMLangarri, CadaOperacionDeASMSeLlama)
{
    using B = SerASM::b2bSoap;
    using cada_operacion::Llamada;
    TServidorSoap servidor;
    auto cliente = ClienteAsmLangarri(servidor);
    // LlamarCadaOperacion receives the address of this buffer and reads it after each call, so it
    // must outlive the whole run and the hook must refill it on every request.
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    B ifc = SerASM::Getb2bSoap(false, servidor.Url(), cliente);
    const QString ns = QLatin1String(kNsAsm);
    // A document answer: its root's name, or "(vacío)".
    const auto raiz = [](const soap::TFragmentoXml& f) {
        return f.EsVacio() ? QStringLiteral("(vacío)") : QString::fromUtf8(f.Xml()).section(QLatin1Char('>'), 0, 0);
    };
    const std::string doc = "<Servicios xmlns=\"http://www.asmred.com/\"><Envio/></Servicios>";
    const QString leido = QStringLiteral("<Servicios xmlns=\"http://www.asmred.com/\"");
    // The expected fields show position and type together: in GrabaSolucion the third parameter,
    // at place 2, is a number and travels as "2", while its neighbours are the texts v1 and v3. A
    // parameter added or moved in the binding changes this line.
    const std::vector<cada_operacion::TCaso<B>> casos = {
        {"GrabaServicios", Llamada(&B::GrabaServicios, raiz), QStringLiteral("docIn=v0"), doc, leido},
        {"Tracking", Llamada(&B::Tracking, raiz), QStringLiteral("docIn=v0"), doc, leido},
        {"Estado", Llamada(&B::Estado, raiz), QStringLiteral("docIn=v0"), doc, leido},
        {"Anula", Llamada(&B::Anula, raiz), QStringLiteral("docIn=v0"), doc, leido},
        {"GrabaSolucion", Llamada(&B::GrabaSolucion), QStringLiteral("uid=v0 codigo=v1 codSolucion=2 observaciones=v3"), "0",
         QStringLiteral("0")},
        {"GetManifiesto", Llamada(&B::GetManifiesto, raiz), QStringLiteral("docIn=v0"), doc, leido},
        {"GetEnvios", Llamada(&B::GetEnvios, raiz), QStringLiteral("docIn=v0"), "", QStringLiteral("(vacío)")},
        {"GetPlazaXCP", Llamada(&B::GetPlazaXCP, raiz), QStringLiteral("codPais=0 cp=v1"), doc, leido},
        {"AsociaMatricula", Llamada(&B::AsociaMatricula, raiz),
         QStringLiteral("cuenta=v0 usuario=v1 password=v2 codBarras=v3 matricula=v4"), doc, leido},
        {"PrevisionEnvios", Llamada(&B::PrevisionEnvios, raiz),
         QStringLiteral("cuenta=v0 usuario=v1 password=v2 codTienda=v3 numEnvios=4 tipo=v5"), doc, leido},
        {"TestGrabaServicios", Llamada(&B::TestGrabaServicios, raiz), QStringLiteral("f=v0"), doc, leido},
        {"EtiquetaEnvio", Llamada(&B::EtiquetaEnvio), QStringLiteral("codigo=v0 tipoEtiqueta=EPL"),
         "<base64Binary>QUJD</base64Binary><base64Binary>REVG</base64Binary>", QStringLiteral("ABC|DEF")},
        {"GetExp", Llamada(&B::GetExp, raiz), QStringLiteral("uid=v0"), doc, leido},
        {"GetExpCli", Llamada(&B::GetExpCli, raiz), QStringLiteral("codigo=v0 uid=v1"), doc, leido},
    };
    // The run ends by comparing the called names, sorted, with the registered ones, so an
    // operation added to the binding needs a case here. For the fields named "password" the hook
    // must show asterisks in place of v2, though the fake receives v2.
    cada_operacion::LlamarCadaOperacion(
        servidor, ifc,
        {"SerASM.b2bSoap", ns, ns, cada_operacion::AccionEspacio(ns),
         [](const std::string& op, const std::string& r) { return RespuestaResult(kNsAsm, op, r); }, &visto,
         [](const std::string&, const QString& campo) { return campo == QLatin1String("password"); }},
        casos);
}
