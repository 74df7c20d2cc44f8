// The CAPTOR MES binding: its registration and actions, the columns of a row (empty values
// written), the argument orders of the three odd operations, the wrapped table lists, the XML
// fragments in and out and the password of CheckUser hidden.
#include "CadaOperacionPrueba.h"
#include "SoapPrueba.h"
#include "webservices/soap/SerCAPTOR.h"

#include <gtest/gtest.h>

namespace
{
namespace cp = SerCAPTOR;

std::shared_ptr<soap::TClienteSoap> ClienteCaptor(const TServidorSoap& servidor)
{
    return ClienteFalso(servidor);
}

// The result is inserted unescaped, so the same helper serves plain texts, lists of <string> items
// and XML fragments.
std::string RespuestaCaptor(const std::string& operacion, const std::string& resultado)
{
    return SobreRespuesta("<" + operacion + "Response xmlns=\"http://tempuri.org/\"><" + operacion + "Result>" +
                          resultado + "</" + operacion + "Result></" + operacion + "Response>");
}

// The local names and texts of the operation element's children.
QStringList ArgumentosCaptor(const TServidorSoap& servidor)
{
    const QByteArray c = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    QStringList r;
    // Counts the children of any namespace, while the loop picks only those in xs. A child in
    // another namespace therefore leaves the last position without a node, which adds a bare "="
    // and makes the comparison fail.
    const int n = Cuenta(c, "/env:Envelope/env:Body/xs:*/*").toInt();
    for (int i = 1; i <= n; ++i) {
        const std::string x = "/env:Envelope/env:Body/xs:*/xs:*[" + std::to_string(i) + "]";
        // string() gives an empty text for an empty element, so an argument without a value still
        // appears, as "name=".
        r << XPath(c, ("local-name(" + x + ")").c_str()).value(0) + QLatin1Char('=') +
                 XPath(c, ("string(" + x + ")").c_str()).value(0);
    }
    return r;
}
} // namespace

TEST(CAPTOR, RegistroYAcciones)
{
    RegistrarBindingsSoap();
    const soap::TInterfazSoap& i = soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerCAPTOR.SaveDataSoap"));
    // Fatal, because the positions 2 and 16 read next have a meaning only when all 17 operations
    // are there. Positions count from 0, so 16 is the last one.
    ASSERT_EQ(i.Operaciones.size(), 17);
    EXPECT_EQ(i.Operaciones.value(2), QStringLiteral("SaveTableRow"));
    EXPECT_EQ(i.Operaciones.value(16), QStringLiteral("GetDBUserCode"));
    EXPECT_EQ(i.Codificacion, QStringLiteral("utf-8"));
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // Without an address or a default host the URL stays empty. Once a host is set, the same call
    // on the same client appends the service's path to it.
    cp::GetSaveDataSoap(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    cliente->HostPorDefecto = QStringLiteral("http://mes.planta.local");
    cp::GetSaveDataSoap(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("http://mes.planta.local/captor/webservices/public/savedata.asmx"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("SaveData"));
}

TEST(CAPTOR, FilasArgumentosYFragmentos)
{
    TServidorSoap servidor;
    auto cliente = ClienteCaptor(servidor);
    QByteArray visto;
    // The hook runs for every request, and two more operations follow CheckUser in the table
    // below. Keeping only the requests that mention it stops them from overwriting the one
    // examined after the loop.
    cliente->AlEnviar = [&](const QByteArray& s) {
        if (s.contains("CheckUser"))
            visto = s;
    };
    auto ifc = cp::GetSaveDataSoap(false, servidor.Url(), cliente);

    // Two columns, the second with an empty value: both written, name and value.
    servidor.Respuesta = RespuestaCaptor("DeleteTableRow", "OK");
    std::vector<cp::Column> columnas(2);
    columnas[0].name_ = QStringLiteral("OF");
    columnas[0].value = QStringLiteral("2026/0001");
    columnas[1].name_ = QStringLiteral("Lote");
    // A null text, the case most easily taken for "no value" and left out. The service must still
    // receive the column's value element.
    columnas[1].value = QString();
    EXPECT_EQ(ifc.DeleteTableRow(QStringLiteral("u"), QStringLiteral("01"), QStringLiteral("ORDENES"), columnas),
              QStringLiteral("OK"));
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"http://tempuri.org/DeleteTableRow\"");
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    // The columns must sit inside the single columnValues element, each in its own Column, and not
    // be repeated directly under the operation.
    EXPECT_EQ(Cuenta(cuerpo, "//xs:DeleteTableRow/xs:columnValues/xs:Column"), QStringLiteral("2"));
    EXPECT_EQ(XPath(cuerpo, "//xs:columnValues/xs:Column/xs:name"), (QStringList{QStringLiteral("OF"), QStringLiteral("Lote")}));
    // The second item is the empty text of an element that is present; had the element been
    // omitted, the list would hold one item and the comparison would fail.
    EXPECT_EQ(XPath(cuerpo, "//xs:columnValues/xs:Column/xs:value"), (QStringList{QStringLiteral("2026/0001"), QString()}));

    // The argument orders.
    const struct {
        // The calls capture the interface by reference and run only inside the loop, after the
        // fake has been given the answer for that operation. The texts EMP and USR differ, so
        // swapping company and user shows: the two GetDB operations send the company first, the
        // others the user.
        std::function<QString()> llamada;
        const char* operacion;
        QStringList argumentos;
    } casos[] = {
        {[&] { return ifc.GetDBCompanyCode(QStringLiteral("EMP"), QStringLiteral("USR")); }, "GetDBCompanyCode",
         {QStringLiteral("company=EMP"), QStringLiteral("user=USR")}},
        {[&] { return ifc.GetDBUserCode(QStringLiteral("EMP"), QStringLiteral("USR")); }, "GetDBUserCode",
         {QStringLiteral("company=EMP"), QStringLiteral("user=USR")}},
        {[&] { return ifc.CheckUser(QStringLiteral("USR"), QStringLiteral("Cl4veMes"), QStringLiteral("EMP")); },
         "CheckUser", {QStringLiteral("user=USR"), QStringLiteral("password=Cl4veMes"), QStringLiteral("company=EMP")}},
        {[&] { return ifc.GetUserDecimalSeparator(QStringLiteral("USR"), QStringLiteral("EMP")); },
         "GetUserDecimalSeparator", {QStringLiteral("user=USR"), QStringLiteral("company=EMP")}},
        {[&] { return ifc.GetSisteplantApplicationVersion(); }, "GetSisteplantApplicationVersion", {}},
    };
    for (const auto& c : casos) {
        // The answer carries the operation's own name, "R-CheckUser" for instance, so a returned
        // text can only come from the answer prepared for that call.
        servidor.Respuesta = RespuestaCaptor(c.operacion, "R-" + std::string(c.operacion));
        EXPECT_EQ(c.llamada(), QStringLiteral("R-") + QLatin1String(c.operacion));
        // For the version query the expected list is empty: the operation element is sent without
        // children.
        EXPECT_EQ(ArgumentosCaptor(servidor), c.argumentos) << c.operacion;
    }
    // The loop has just shown the real password reaching the fake, so the asterisks belong only to
    // the copy the hook sees.
    EXPECT_EQ(XPath(visto, "//xs:CheckUser/xs:password"), QStringList{QStringLiteral("********")});
    EXPECT_FALSE(visto.contains("Cl4veMes"));

    // Lists come wrapped, items "string".
    servidor.Respuesta = RespuestaCaptor("GetTableFields", "<string>OF</string><string>Lote</string>");
    EXPECT_EQ(ifc.GetTableFields(QStringLiteral("u"), QStringLiteral("01"), QStringLiteral("ORDENES")),
              (std::vector<QString>{QStringLiteral("OF"), QStringLiteral("Lote")}));
    servidor.Respuesta = RespuestaCaptor("GetAppTables", "");
    // An empty result element is read as an empty list, not as a list with one empty text.
    EXPECT_TRUE(ifc.GetAppTables({}, {}).empty());

    // A table as an XML fragment, written as it is.
    servidor.Respuesta = RespuestaCaptor("SaveTableData", "OK");
    // The xmlns="" is part of the data: it keeps the table outside the service's namespace once it
    // is nested in the request.
    const auto tabla = soap::TFragmentoXml::DeTexto("<ORDENES xmlns=\"\"><Fila OF=\"1\">a &amp; b</Fila></ORDENES>");
    EXPECT_EQ(ifc.SaveTableData(QStringLiteral("u"), QStringLiteral("01"), tabla), QStringLiteral("OK"));
    const QByteArray datos = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    // The steps without a prefix match only elements in no namespace, so this query finds nothing
    // if the table has taken on the namespace around it.
    EXPECT_EQ(XPath(datos, "//xs:SaveTableData/xs:tableDataNode/ORDENES/Fila/@OF"), QStringList{QStringLiteral("1")});
    // Parsing gives back "a & b", which shows that &amp; was escaped once: a second escape would
    // read as "a &amp; b".
    EXPECT_EQ(XPath(datos, "//xs:SaveTableData/xs:tableDataNode/ORDENES/Fila"), QStringList{QStringLiteral("a & b")});

    servidor.Respuesta = RespuestaCaptor("GetCompaniesAppUsersAndRoles", "<schema><Empresas><E>01</E></Empresas></schema>");
    const auto roles = ifc.GetCompaniesAppUsersAndRoles({}, {});
    // The result is a record whose schema member holds the XML. Only an inner element is looked
    // for, because the outer one may carry the namespace declaration inherited from the answer.
    EXPECT_TRUE(roles.schema.Xml().contains("<E>01</E>")) << roles.schema.Xml().constData();
}

namespace cada_operacion
{
// A row's column at place k: name "n<k>", value "v<k>" (the element's text "n<k>v<k>").
template <> struct TValor<SerCAPTOR::Column> {
    // TValor is only declared in general, so without this specialisation the row operations would
    // not compile in the table below. It must also stand before that table, its first use. For
    // place 3 it gives name "n3" and value "v3", which joined as the element's text read "n3v3".
    static SerCAPTOR::Column De(int k)
    {
        SerCAPTOR::Column c;
        c.name_ = QStringLiteral("n%1").arg(k);
        c.value = QStringLiteral("v%1").arg(k);
        return c;
    }
};
} // namespace cada_operacion

TEST(CAPTOR, CadaOperacionSeLlama)
{
    using S = cp::SaveDataSoap;
    using cada_operacion::Llamada;
    TServidorSoap servidor;
    auto cliente = ClienteCaptor(servidor);
    QByteArray visto;
    // Here the hook keeps every request, without the filter of the previous test, because
    // LlamarCadaOperacion checks the shown copy after each call.
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    S ifc = cp::GetSaveDataSoap(false, servidor.Url(), cliente);
    const QString ns = QStringLiteral("http://tempuri.org/");
    // The record has no Texto overload, so this function is passed to Llamada to turn the result
    // into a text.
    const auto esquema = [](const cp::GetCompaniesAppUsersAndRolesResult& r) { return QString::fromUtf8(r.schema.Xml()); };
    // Shared by the four row operations, which take the same parameters. The columns are at place
    // 3, hence n3v3.
    const QString fila = QStringLiteral("user=v0 company=v1 tableName=v2 columnValues=n3v3");
    // The answers differ on purpose: an error text is returned as it came and raises nothing, an
    // empty result gives an empty text or list, and lists are written joined by "|". The record's
    // expected text is the inside of the schema element, without the element itself.
    const std::vector<cada_operacion::TCaso<S>> casos = {
        {"SaveTableData", Llamada(&S::SaveTableData), QStringLiteral("user=v0 company=v1 tableDataNode=v2"), "OK", QStringLiteral("OK")},
        {"SaveTableDataString", Llamada(&S::SaveTableDataString), QStringLiteral("user=v0 company=v1 tableDataNode=v2"), "ok",
         QStringLiteral("ok")},
        {"SaveTableRow", Llamada(&S::SaveTableRow), fila, "OK", QStringLiteral("OK")},
        {"SaveTableRowFromExcel", Llamada(&S::SaveTableRowFromExcel), fila, "Error: tabla", QStringLiteral("Error: tabla")},
        {"DeleteTableRow", Llamada(&S::DeleteTableRow), fila, "OK", QStringLiteral("OK")},
        {"DeleteTableRowFromExcel", Llamada(&S::DeleteTableRowFromExcel), fila, "", QString()},
        {"GetAppTables", Llamada(&S::GetAppTables), QStringLiteral("user=v0 company=v1"),
         "<string>ORDENES</string><string>LOTES</string>", QStringLiteral("ORDENES|LOTES")},
        {"GetAppTablesForExcel", Llamada(&S::GetAppTablesForExcel), QStringLiteral("user=v0 company=v1"), "<string>X</string>",
         QStringLiteral("X")},
        {"GetTableFields", Llamada(&S::GetTableFields), QStringLiteral("user=v0 company=v1 tableName=v2"), "", QString()},
        {"GetCompaniesAppUsersAndRoles", Llamada(&S::GetCompaniesAppUsersAndRoles, esquema), QStringLiteral("user=v0 company=v1"),
         "<schema><E xmlns=\"\">01</E></schema>", QStringLiteral("<E xmlns=\"\">01</E>")},
        {"SaveEntity", Llamada(&S::SaveEntity), QStringLiteral("user=v0 company=v1 entityData=v2"), "OK", QStringLiteral("OK")},
        {"SaveEntityString", Llamada(&S::SaveEntityString), QStringLiteral("user=v0 company=v1 entityData=v2"), "OK",
         QStringLiteral("OK")},
        {"CheckUser", Llamada(&S::CheckUser), QStringLiteral("user=v0 password=v1 company=v2"), "True", QStringLiteral("True")},
        {"GetUserDecimalSeparator", Llamada(&S::GetUserDecimalSeparator), QStringLiteral("user=v0 company=v1"), ",",
         QStringLiteral(",")},
        {"GetSisteplantApplicationVersion", Llamada(&S::GetSisteplantApplicationVersion), QString(), "7.2", QStringLiteral("7.2")},
        {"GetDBCompanyCode", Llamada(&S::GetDBCompanyCode), QStringLiteral("company=v0 user=v1"), "3", QStringLiteral("3")},
        {"GetDBUserCode", Llamada(&S::GetDBUserCode), QStringLiteral("company=v0 user=v1"), "12", QStringLiteral("12")},
    };
    // The namespace is given twice, once for the operation element and once for its fields, since
    // the helper checks them apart. CheckUser is the one case with a password field, so there the
    // hook must show asterisks where the fake receives v1, and in the other cases exactly what was
    // sent. The final comparison with the registry makes the table cover all 17 operations.
    cada_operacion::LlamarCadaOperacion(
        servidor, ifc,
        {"SerCAPTOR.SaveDataSoap", ns, ns, cada_operacion::AccionEspacio(ns),
         [](const std::string& op, const std::string& r) { return RespuestaCaptor(op, r); }, &visto,
         [](const std::string&, const QString& campo) { return campo == QLatin1String("password"); }},
        casos);
}
