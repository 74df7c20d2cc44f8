// The binding conventions on the test descriptors: what each member kind and mark writes, how
// answers are read (unknown, missing and nil elements, literals), the value types, and the
// generator's refusals.
#include "SoapPrueba.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <regex>

using namespace PruebaLiteral;

namespace
{
// The bindings are registered before the writer runs, and the request element is opened by hand
// because EscribirContenido writes only what goes inside it. Attributes such as t:Id belong to
// that element too, so Abrir has to come first.
QByteArray SobrePeticion(const Peticion& p)
{
    RegistrarBindingsPrueba();
    return Sobre([&](soap::TEscritor& e) {
        e.Abrir(QString::fromLatin1(kNsLiteral), QStringLiteral("PeticionEnvio"));
        EscribirContenido(e, p);
        e.Cerrar();
    });
}

// Sets the number alone, which is written as an attribute, so the cases can tell lines apart and
// check their order by @Numero.
Linea NuevaLinea(int numero)
{
    Linea l;
    l.Numero = numero;
    return l;
}

// One row of the writing table: Preparar changes a fresh request, Ruta is evaluated on the whole
// envelope, and Esperado must equal the full list of results, in order. Absence is checked with
// count() and "0".
struct TCasoEscritura {
    const char* Nombre;
    std::function<void(Peticion&)> Preparar;
    const char* Ruta; // XPath under the request element "p" (//s:PeticionEnvio)
    QStringList Esperado;
};

// Absolute from the envelope down, so a member written at another depth or in another namespace
// does not match.
const char* const P = "/env:Envelope/env:Body/s:PeticionEnvio";

// The case's path with "p/" read as the request element.
std::string Bajo(const char* ruta)
{
    // "p/" is replaced only at the start or after a blank or an opening parenthesis, so a step
    // that merely ends in p is left alone. The captured character is put back by $1:
    // "count(p/s:Nota)" becomes "count(/env:Envelope/env:Body/s:PeticionEnvio/s:Nota)", and both
    // sides of a union with " | " are expanded.
    return std::regex_replace(ruta, std::regex("(^|[( ])p/"), std::string("$1") + P + "/");
}
} // namespace

TEST(ConvencionesSoap, CadaMarcaEscribeLoQueDice)
{
    // Several rows prepare nothing on purpose: they fix what a default request writes. An unset
    // optional leaves no element, a required record leaves xsi:nil and a required wrapped array
    // leaves an empty element. Changing a default in the test descriptor therefore changes these
    // rows.
    const TCasoEscritura casos[] = {
        {"un opcional sin fijar no se escribe", [](Peticion&) {}, "count(p/s:Nota)", {"0"}},
        {"un texto vacío fijado se escribe", [](Peticion& p) { p.Nota = QString(); }, "count(p/s:Nota)", {"1"}},
        {"registro obligatorio vacío: nil", [](Peticion&) {}, "p/s:Importe/@xsi:nil", {"true"}},
        {"registro opcional vacío: nada", [](Peticion&) {}, "count(p/s:Extra)", {"0"}},
        {"registro con texto y atributo",
         [](Peticion& p) {
             // TImporte reads the comma as the decimal mark, while the envelope must carry a
             // point: "1,5" goes out as "1.5". The emplace() makes the optional record present,
             // which the next line relies on.
             p.Importe.emplace().Valor = soap::TDecimal(TImporte::DeTexto(QStringLiteral("1,5")));
             p.Importe->Moneda = QStringLiteral("EUR");
         },
         "p/s:Importe | p/s:Importe/@Moneda", {"1.5", "EUR"}},
        {"repetido sin elementos: nada", [](Peticion&) {}, "count(p/s:Lineas)", {"0"}},
        {"repetido con dos", [](Peticion& p) { p.Lineas = {NuevaLinea(1), NuevaLinea(2)}; },
         "p/s:Lineas/@Numero", {"1", "2"}},
        {"envuelto opcional sin fijar: nada", [](Peticion&) {}, "count(p/s:Bultos)", {"0"}},
        {"envuelto fijado sin elementos: vacío", [](Peticion& p) { p.Bultos.emplace(); },
         "count(p/s:Bultos[not(*)])", {"1"}},
        {"envuelto con dos, por su nombre de elemento",
         [](Peticion& p) { p.Bultos = ArrayOfLinea{NuevaLinea(7), NuevaLinea(8)}; },
         "p/s:Bultos/s:Bulto/@Numero", {"7", "8"}},
        {"envuelto obligatorio sin elementos: vacío", [](Peticion&) {}, "count(p/s:Etiquetas[not(*)])", {"1"}},
        {"envuelto de textos",
         [](Peticion& p) { p.Etiquetas = {QStringLiteral("a"), QStringLiteral("b")}; },
         "p/s:Etiquetas/s:string", {"a", "b"}},
        {"sin calificar: sin espacio de nombres", [](Peticion& p) { p.Libre = QStringLiteral("x"); },
         "p/Libre", {"x"}},
        {"ref: en el espacio de su tipo", [](Peticion& p) { p.Codigo = QStringLiteral("C1"); },
         "p/t:Codigo", {"C1"}},
        {"atributo calificado", [](Peticion& p) { p.Id = QStringLiteral("X1"); }, "p/@t:Id", {"X1"}},
        {"miembros de la base primero", [](Peticion&) {}, "local-name(p/*[1])", {"Referencia"}},
        {"primer identificador por defecto", [](Peticion&) {}, "p/s:Servicio", {"NORMAL"}},
        {"_2GM se escribe 2GM", [](Peticion& p) { p.Servicio = TipoServicio::_2GM; }, "p/s:Servicio", {"2GM"}},
        {"EXPORT_ se escribe EXPORT", [](Peticion& p) { p.Servicio = TipoServicio::EXPORT_; },
         "p/s:Servicio", {"EXPORT"}},
        {"espacio que fija el cliente", [](Peticion& p) { p.Socio = QStringLiteral("S"); }, "p/so:Socio", {"S"}},
        {"escalares",
         [](Peticion& p) {
             p.Activo = true;
             // 0.1 has no exact binary form; it must come out as the short "0.1" and not with the
             // digits of its approximation.
             p.Peso = 0.1;
             // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a
             // double on the way would write 9007199254740992.
             p.Total = 9007199254740993LL;
             // Bytes 01 FF give "Af8=" in base64; neither is printable text, so writing them as
             // characters would show.
             p.Datos = QByteArrayLiteral("\x01\xff");
         },
         "p/s:Activo | p/s:Peso | p/s:Total | p/s:Datos", {"true", "0.1", "9007199254740993", "Af8="}},
        {"fecha y fecha-hora con su desfase y fracción",
         [](Peticion& p) {
             p.Fecha = soap::TFecha(QDate(2026, 2, 28));
             // Offset and milliseconds must come out as they went in. Normalising to UTC would
             // write 22:59:59.125 instead.
             p.Momento = soap::TFechaHora::DeTexto(QStringLiteral("2026-02-28T23:59:59.125+01:00"));
         },
         "p/s:Fecha | p/s:Momento", {"2026-02-28", "2026-02-28T23:59:59.125+01:00"}},
    };
    for (const auto& caso : casos) {
        // A new request for each case keeps what one Preparar sets from reaching the next.
        Peticion p;
        caso.Preparar(p);
        EXPECT_EQ(XPath(SobrePeticion(p), Bajo(caso.Ruta).c_str()), caso.Esperado) << caso.Nombre;
    }
}

TEST(ConvencionesSoap, UnSecretoSoloSeOcultaEnElSobreEnmascarado)
{
    RegistrarBindingsPrueba();
    Peticion p;
    // The markup characters make the value need escaping, so the first check also proves that it
    // is read back whole.
    p.Clave = QStringLiteral("s3creta<&>");
    auto escribir = [&](soap::TEscritor& e) {
        e.Abrir(QString::fromLatin1(kNsLiteral), QStringLiteral("PeticionEnvio"));
        EscribirContenido(e, p);
        e.Cerrar();
    };
    EXPECT_EQ(XPath(Sobre(escribir), "//s:Clave"), QStringList{QStringLiteral("s3creta<&>")});
    // The same writer runs again with only the masking flag changed, so any difference comes from
    // the flag.
    const QByteArray oculto = Sobre(escribir, true);
    EXPECT_EQ(XPath(oculto, "//s:Clave"), QStringList{QStringLiteral("********")});
    // Searches the raw bytes as well, which would catch the secret outside its own element. The
    // text looked for stops before the markup characters, so escaping cannot hide a match.
    EXPECT_FALSE(oculto.contains("s3creta"));
}

TEST(ConvencionesSoap, UnEspacioSinValorNoSeEscribe)
{
    RegistrarBindingsPrueba();
    // A client with no value for the "socio" namespace. Socio is set below because the namespace
    // is needed only when that member is written.
    soap::TClienteSoap sinSocio;
    Peticion p;
    p.Socio = QStringLiteral("S");
    try {
        Sobre([&](soap::TEscritor& e) { EscribirContenido(e, p); }, false, sinSocio);
        FAIL() << "se escribió sin el espacio del socio";
    } catch (const soap::ESoapSerializacion& e) {
        // The message names the slot as module, point and name, the same key under which a client
        // is given its value.
        EXPECT_EQ(e.Mensaje(), QStringLiteral("Espacio de nombres no configurado: PruebaLiteral.socio"));
    }
}

TEST(ConvencionesSoap, UnaCabeceraDeUnValorVacioEsUnElementoVacio)
{
    RegistrarBindingsPrueba();
    UserId cabecera;
    // Only the SOAP mark is set, none of the header's own content. The element must still appear,
    // since it is what carries the mark.
    cabecera.MustUnderstand = true;
    const auto cliente = ClientePrueba();
    // The writer asks this function for namespaces while it works, and the function holds the
    // client by reference, so the client is declared first and outlives the writer.
    soap::TEscritor e([&](const QString& s) { return cliente->Espacio(s); }, false);
    e.AbrirCabecera();
    cabecera.EscribirCabecera(e);
    const QByteArray xml = e.Documento();
    // not(node()) rules out text as well as child elements; the mark is an attribute and does not
    // count as a node here.
    EXPECT_EQ(Cuenta(xml, "/env:Envelope/env:Header/s:UserId[not(node())]"), QStringLiteral("1"));
    EXPECT_EQ(XPath(xml, "//s:UserId/@env:mustUnderstand"), QStringList{QStringLiteral("1")});
}

namespace
{
Respuesta LeerRespuesta(const QByteArray& cuerpo)
{
    // Wraps the members in a root that declares the r and xsi prefixes, so each test writes only
    // the members it is about. Content is read from the root's children, and the document stays
    // alive until the reading ends.
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(
        "<r:RespuestaEnvio xmlns:r='http://prueba.tarvelo.test/literal' "
        "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>" + cuerpo + "</r:RespuestaEnvio>", 0);
    Respuesta r;
    LeerContenido(doc.Raiz(), r);
    return r;
}
} // namespace

TEST(ConvencionesSoap, LaLecturaIgnoraLoDesconocidoYDejaLoQueFaltaAusente)
{
    // The unknown element holds a Numero of 9 ahead of the real 42: a reader that searched all
    // descendants instead of direct children would return 9. The attribute Otro is unknown too and
    // must not disturb its record.
    const Respuesta r = LeerRespuesta(
        "<r:Desconocido><r:Numero>9</r:Numero></r:Desconocido><r:Numero>42</r:Numero>"
        "<r:Texto xsi:nil='true'/><r:Estado>2GM</r:Estado>"
        "<r:Importe Moneda='EUR' Otro='x'>1.50</r:Importe>"
        "<r:Lineas Numero='1'/><r:Lineas Numero='2'><r:Descripcion>dos</r:Descripcion></r:Lineas>"
        "<r:Bultos><r:Bulto Numero='5'/><r:Bulto Numero='6'/></r:Bultos>"
        "<r:Momento>2026-01-31T10:00:00.5-03:30</r:Momento><r:Datos>AQID</r:Datos>");
    EXPECT_EQ(r.Numero, 42);
    EXPECT_FALSE(r.Texto.has_value()); // nil reads as absent
    EXPECT_EQ(r.Estado, TipoServicio::_2GM);
    ASSERT_TRUE(r.Importe.has_value());
    EXPECT_EQ(r.Importe->Valor.Texto(), QStringLiteral("1.50")); // the lexical form is kept
    EXPECT_EQ(r.Importe->Moneda, QStringLiteral("EUR"));
    // Repeated members are siblings with the same name, here two Lineas, whereas Bultos is one
    // wrapper whose children are the elements.
    ASSERT_EQ(r.Lineas.size(), 2u);
    EXPECT_FALSE(r.Lineas[0].Descripcion.has_value());
    EXPECT_EQ(r.Lineas[1].Descripcion, QStringLiteral("dos"));
    ASSERT_TRUE(r.Bultos.has_value());
    EXPECT_EQ(r.Bultos->size(), 2u);
    EXPECT_EQ(r.Momento->Texto(), QStringLiteral("2026-01-31T10:00:00.5-03:30"));
    // 10:00:00.5 at three and a half hours behind UTC is 13:30:00.500 UTC. The fraction ".5" means
    // 500 milliseconds, not 5, though the text above keeps its single digit.
    EXPECT_EQ(r.Momento->AQDateTime().toUTC(), QDateTime(QDate(2026, 1, 31), QTime(13, 30, 0, 500), QTimeZone::utc()));
    EXPECT_EQ(r.Datos, QByteArrayLiteral("\x01\x02\x03"));

    const Respuesta vacia = LeerRespuesta("<r:Estado>3GM</r:Estado>");
    EXPECT_FALSE(vacia.Estado.has_value()); // an unknown literal reads as absent
    // Numero is no optional, so a missing one reads as 0 and cannot be told from a 0 that was
    // sent. Lineas likewise is just empty, while Bultos tells a missing wrapper from an empty one.
    EXPECT_EQ(vacia.Numero, 0);
    EXPECT_FALSE(vacia.Importe.has_value());
    EXPECT_FALSE(vacia.Bultos.has_value());
    EXPECT_TRUE(vacia.Lineas.empty());
}

TEST(ConvencionesSoap, UnValorQueSuTipoNoLeeEsUnaRespuestaMala)
{
    // Unlike an unknown enumeration literal, which reads as absent, text that a number, a decimal
    // or binary data cannot take makes the whole answer fail. "1,5" is refused here although
    // TImporte accepts it, because answers must use the point.
    EXPECT_THROW(LeerRespuesta("<r:Numero>doce</r:Numero>"), soap::ESoapRespuesta);
    EXPECT_THROW(LeerRespuesta("<r:Importe>1,5</r:Importe>"), soap::ESoapRespuesta);
    EXPECT_THROW(LeerRespuesta("<r:Datos>***</r:Datos>"), soap::ESoapRespuesta);
}

TEST(ConvencionesSoap, DecimalesConPuntoSiempre)
{
    // Keeps the default locale, which is global to the process, to restore it at the end. The
    // Spanish one writes decimals with a comma, so a conversion that used the default locale would
    // fail these checks.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(soap::TDecimal(TImporte::DeTexto(QStringLiteral("1,5"))).Texto(), QStringLiteral("1.5"));
    // The point groups thousands and is dropped; the comma becomes the decimal point. All six
    // decimals survive.
    EXPECT_EQ(soap::TDecimal(TImporte::DeTexto(QStringLiteral("-1.234,000001"))).Texto(),
              QStringLiteral("-1234.000001"));
    EXPECT_EQ(soap::TDecimal::DeNumero(1.5).Texto(), QStringLiteral("1.5"));
    // Written out in full, since an XML Schema decimal admits no exponent; "1e3" is refused below
    // for the same reason.
    EXPECT_EQ(soap::TDecimal::DeNumero(1e-7).Texto(), QStringLiteral("0.0000001"));
    EXPECT_EQ(soap::TDecimal::DeNumero(qint64(-3)).Texto(), QStringLiteral("-3"));
    for (const char* malo : {"1,5", "", "1e3", "1.2.3", " 1", "+"})
        EXPECT_THROW(soap::TDecimal::DeTexto(QString::fromLatin1(malo)), std::invalid_argument) << malo;
    // Accepted text is kept exactly: "+7" keeps its sign and "-0.50" its last zero.
    for (const char* bueno : {"1.5", "-0.50", "+7", ".5", "3."})
        EXPECT_EQ(soap::TDecimal::DeTexto(QString::fromLatin1(bueno)).Texto(), QString::fromLatin1(bueno));
    QLocale::setDefault(antes);
}

TEST(ConvencionesSoap, FechasYHorasGuardanSuFormaYRechazanLoQueNoLoEs)
{
    EXPECT_EQ(soap::TFechaHora(QDateTime(QDate(2026, 3, 1), QTime(8, 5, 7), QTimeZone::utc())).Texto(),
              QStringLiteral("2026-03-01T08:05:07Z"));
    // Milliseconds appear only when there are some, always with three digits: 20 gives ".020". The
    // zone is built from seconds, so 7200 is "+02:00", while UTC above is written "Z".
    EXPECT_EQ(soap::TFechaHora(QDateTime(QDate(2026, 3, 1), QTime(8, 5, 7, 20), QTimeZone(7200))).Texto(),
              QStringLiteral("2026-03-01T08:05:07.020+02:00"));
    // The offset is accepted but does not move the day.
    EXPECT_EQ(soap::TFecha::DeTexto(QStringLiteral("2026-03-01+01:00")).AQDate(), QDate(2026, 3, 1));
    // In turn: a month that does not exist, a blank in place of the T, missing seconds, and no
    // date at all.
    for (const char* malo : {"2026-13-01T00:00:00", "2026-03-01 08:00:00", "2026-03-01T08:00", "hoy"})
        EXPECT_THROW(soap::TFechaHora::DeTexto(QString::fromLatin1(malo)), std::invalid_argument) << malo;
    EXPECT_THROW(soap::TFecha::DeTexto(QStringLiteral("01/03/2026")), std::invalid_argument);
}

TEST(ConvencionesSoap, CualquierTipoYFragmentos)
{
    RegistrarBindingsPrueba();
    // A text, an empty value and a nested list, so one tree covers the three forms and the
    // recursion.
    const soap::TVariante lista = soap::TVariante::DeLista(
        {soap::TVariante::DeTexto(QStringLiteral("a")), soap::TVariante{},
         soap::TVariante::DeLista({soap::TVariante::DeTexto(QStringLiteral("b"))})});
    const soap::TFragmentoXml doc =
        soap::TFragmentoXml::DeTexto("<docIn xmlns='urn:doc'><a x='1'>t&amp;</a></docIn>");
    const QByteArray xml = Sobre([&](soap::TEscritor& e) {
        soap::EscribirVariante(e, QString(), QStringLiteral("v"), lista);
        soap::EscribirFragmento(e, QString(), QStringLiteral("f"), doc);
    });
    EXPECT_EQ(XPath(xml, "//v/@xsi:type"), QStringList{QStringLiteral("xsd:anyType")});
    // The union comes back in document order, one result per item. So the empty value carries nil
    // and no type, and the others a type and no nil.
    EXPECT_EQ(XPath(xml, "//v/item/@xsi:type | //v/item/@xsi:nil"),
              (QStringList{QStringLiteral("xsd:string"), QStringLiteral("true"), QStringLiteral("xsd:anyType")}));
    EXPECT_EQ(XPath(xml, "//v/item/item"), QStringList{QStringLiteral("b")});
    EXPECT_EQ(XPath(xml, "//f/*[local-name()='docIn' and namespace-uri()='urn:doc']/*/@x"),
              QStringList{QStringLiteral("1")});

    const soap::TDocumentoXml leido = soap::TDocumentoXml::Leer(xml, 0);
    const soap::TNodo cuerpo = leido.Raiz().Hijo("Body");
    // Variants compare by value here, nested lists included, which makes this a full round trip.
    EXPECT_EQ(soap::LeerVariante(cuerpo.Hijo("v")).Lista, lista.Lista);
    const soap::TFragmentoXml vuelta = cuerpo.Hijo("f").Fragmento();
    EXPECT_EQ(XPath(vuelta.Xml(), "/*[namespace-uri()='urn:doc']/*"), QStringList{QStringLiteral("t&")});
    // Read as the single element: empty when none or several.
    const soap::TDocumentoXml varios = soap::TDocumentoXml::Leer("<f><a/><b/></f>", 0);
    EXPECT_TRUE(varios.Raiz().Fragmento().EsVacio());
    EXPECT_TRUE(soap::TDocumentoXml::Leer("<f>texto</f>", 0).Raiz().Fragmento().EsVacio());
    // Building from text is stricter than Fragmento(): several roots or plain text throw instead
    // of giving an empty fragment.
    EXPECT_THROW(soap::TFragmentoXml::DeTexto("<a/><b/>"), std::invalid_argument);
    EXPECT_THROW(soap::TFragmentoXml::DeTexto("texto"), std::invalid_argument);
}

TEST(ConvencionesSoap, ElLectorNoCargaDTDNiEntidadesNiPasaDelLimite)
{
    // Even a DTD that is wholly internal is refused, so the entity is never expanded.
    EXPECT_THROW(soap::TDocumentoXml::Leer("<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", 0),
                 soap::ESoapRespuesta);
    EXPECT_THROW(soap::TDocumentoXml::Leer("<!DOCTYPE a SYSTEM 'http://127.0.0.1:1/x.dtd'><a/>", 0),
                 soap::ESoapRespuesta);
    // 107 bytes against a limit of 50. The document is well formed, so only its size can make it
    // fail.
    EXPECT_THROW(soap::TDocumentoXml::Leer("<a>" + QByteArray(100, 'x') + "</a>", 50), soap::ESoapRespuesta);
    EXPECT_THROW(soap::TDocumentoXml::Leer("<a><b></a>", 0), soap::ESoapRespuesta);
}

namespace
{
// Runs the generator on a descriptor text in a scratch folder: its exit code and error text.
std::pair<int, QString> Generar(const QString& texto)
{
    TTempFolder carpeta;
    const QString ruta = carpeta.File(QStringLiteral("Malo.soap"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(texto.toUtf8());
    // Closing flushes the text to disk before the other process opens the file.
    f.close();
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(TARVELO_SOURCE_DIR "/scripts/soapgen.py"), ruta});
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

TEST(ConvencionesSoap, ElGeneradorRechazaTiposYMarcasDesconocidos)
{
    // A valid descriptor up to its record, so the one member line added by each case is all that
    // can be refused.
    const QString cabeza = QStringLiteral("modulo Malo\nespacio a urn:a\nregistro R ns=a\n");
    const struct {
        const char* Linea;
        const char* Error;
    } casos[] = {
        {"  miembro M Entero\n", "unknown type Entero"},
        {"  miembro M QString opcional\n", "unknown mark opcional"},
        {"  miembro M QString ns=b\n", "unknown espacio b"},
        {"  miembro M QString attribute item=x\n", "item= on a member that is no array"},
    };
    for (const auto& caso : casos) {
        const auto [codigo, error] = Generar(cabeza + QString::fromLatin1(caso.Linea));
        EXPECT_EQ(codigo, 1) << caso.Linea;
        EXPECT_TRUE(error.contains(QString::fromLatin1(caso.Error))) << error.toStdString();
    }
    // The control: the same heading with a valid member passes, which shows that the refusals
    // above come from their lines.
    EXPECT_EQ(Generar(cabeza + QStringLiteral("  miembro M QString optional\n")).first, 0);
}
