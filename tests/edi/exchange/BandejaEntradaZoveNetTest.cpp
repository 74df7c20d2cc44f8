// The company's inbox on the loopback Zove Net platform, on both engines: the requests of the
// state boxes, the range of days, the senders found in two statements (with and without the
// country prefix, customers first, a spliced tax id only a value), the downloads with their
// questions and safe names, the notifications as the platform answered them, and the union of
// Norma 43 statements (also of a real statement, read back by python3-csb43).
#include "AlbaranZoveNetFixture.h"
#include "RecibidosZoveNet.h"

#include "core/data/module/SecretosMemo.h"
#include "edi/exchange/AccesoRecibidoZoveNet.h"
#include "edi/exchange/BandejaEntradaZoveNet.h"
#include "edi/exchange/UnionNorma43.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/net/PlataformaZoveNetPrueba.h"
#include "support/HerramientasExternas.h"

#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "edi/exchange/windows/TfODETATRE.h"
#include "edi/messages/windows/TfODETIMPE.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QRadioButton>

namespace
{
// Ends in a slash, so a file name can be appended directly.
const QString kNorma43 = QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/exchange/reference/norma43/");

// Defaults to OPEN/NEW, a document nobody has downloaded yet; tests pass another pair only when
// the state matters.
QJsonObject Recibido(int id, const QString& tipo, const QString& formato, const QDateTime& fecha,
                     const QString& cif, const QString& super = "OPEN", const QString& estado = "NEW")
{
    return RecibidoZoveNet(id, tipo, formato, fecha, cif, super, estado);
}

// The platform hands over contents as base64 inside JSON, so the bytes of a statement arrive
// unchanged whatever their encoding.
QJsonObject Contenido(const QByteArray& bytes)
{
    return {{"content", QString::fromLatin1(bytes.toBase64())}};
}

// With false as second argument the signature check of the document must fail, as document 602
// shows further down.
QJsonObject Firmado(const QByteArray& bytes, bool Firmado = true) { return FirmadoZoveNet(bytes, Firmado); }

// A received document of our own XML: its kind, its sender's tax id and its reference at Ruta.
QByteArray Propio(const char* Tipo, const char* CIF, const char* Ruta, const char* Referencia)
{
    // Ruta is one element name, written both as opening and closing tag, so it cannot be a nested
    // path. With "NumeroFactura" and "15" the reference becomes <NumeroFactura>15</NumeroFactura>;
    // an empty reference leaves an empty element.
    return QByteArray("<") + Tipo + "><InfoGeneral><Entidades><Tramitador><ListIdentificadores>"
           "<Identificador tipo=\"NIF\">" + CIF + "</Identificador></ListIdentificadores></Tramitador></Entidades>" +
           "<" + Ruta + ">" + Referencia + "</" + Ruta + "></InfoGeneral></" + Tipo + ">";
}

// A statement of n account, movement and totals records between a "0" header and its end.
QByteArray Extracto(int n, char cuenta)
{
    // The n records are this account, n - 2 movements and one totals record. Extracto(10, 'A') has
    // 8 movements and 12 lines in all, counting header and end.
    QByteArray t = "00 cabecera\r\n11 cuenta " + QByteArray(1, cuenta) + "\r\n";
    for (int i = 0; i < n - 2; ++i)
        t += "22 movimiento " + QByteArray::number(i) + "\r\n";
    // The end record says 1 whatever n is, so a union that merely copied it would show a wrong
    // count.
    return t + "33 totales\r\n88999999999999999999000001\r\n";
}
} // namespace

// Joins the seeded company to the loopback platform. A test loads the platform with Preparar,
// scripts the answers to the questions in sink, calls bandeja, and then looks at the requests
// recorded, the messages shown and the files written.
class BandejaEntradaZoveNet : public TConPlataformaZoveNet<AlbaranZoveNet>
{
protected:
    void SetUp() override
    {
        TConPlataformaZoveNet<AlbaranZoveNet>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla(QStringLiteral("PROVEEDR"));
        Tabla(QStringLiteral("ENTRADA"));
        // Supplier 31 has the tax id of customer 7 on purpose: a search that looked at suppliers
        // first would return the wrong account. Supplier 30 is the only holder of B11111111.
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CIF) VALUES (30, 'Suministros', 'B11111111'), "
                 "(31, 'Duplicado', 'A28000001')");
        Ejecutar("UPDATE PARAODET SET UrlZOVENET = ?, CodigoUsuarioZOVENET = ?, UbicacionDELINS = ?",
                 {Plataforma().Url(), TPlataformaZoveNetPrueba::kUsuario, edi.Path()});
        ASSERT_TRUE(GuardarSecretoColumna(Empresa(), "PARAODET", "ClaveAccesoZOVENET", TPlataformaZoveNetPrueba::kClave));
        // Has to follow the update and the saved key, so that the parameters read again are the
        // ones of the loopback platform.
        odette->RefrescarParametros();
        Plataforma().Instalar();
        Plataforma().Preparar({});
        bandeja = std::make_unique<TBandejaEntradaZoveNet>(*intercambio, *odette);
        // Built on the program's clock, the same one the ranges of days use. At 10:30 it lies well
        // inside the day; the tests of the limits choose their own hours.
        hoy = QDateTime(Reloj::Hoy(), QTime(10, 30));
        // Drops whatever the preparation showed, so that a test can require that nothing was said.
        sink.Clear();
    }
    void TearDown() override
    {
        // The inbox was built on intercambio and odette, which belong to the base fixture, so it
        // goes before the base is torn down.
        bandeja.reset();
        InstalarPlataformaZoveNet({});
        AlbaranZoveNet::TearDown();
    }
    // Returns the JSON bodies of the requests to one operation, in the order they were recorded.
    // Preparar empties that record, so the counts start again from each call to it.
    QJsonArray Peticiones(const QString& operacion)
    {
        QJsonArray r;
        for (const QJsonValue& p : Plataforma().Registro())
            if (p.toObject()["path"].toString().endsWith("/" + operacion))
                r.append(p.toObject()["json"]);
        return r;
    }
    // Looks for a fragment in everything shown since the last Clear, questions included. Without a
    // Clear in between, a message from an earlier step would satisfy a later check.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }
    // Makes a row by hand, without listing first. The format is the visible one, "ZNE", and not
    // the platform's name for it, so a download also exercises the way back to "XMLTLR06a".
    TDocumentoBandejaZoveNet Documento(int id, const QString& cif, const QString& super = "OPEN",
                                       const QString& estado = "NEW", const QString& formato = "ZNE")
    {
        TDocumentoBandejaZoveNet d;
        d.Id = id;
        d.CIF = cif;
        d.SuperEstado = super;
        d.Estado = estado;
        d.Formato = formato;
        return d;
    }
    TTempFolder edi;
    std::unique_ptr<TBandejaEntradaZoveNet> bandeja;
    QDateTime hoy;
};

TEST_P(BandejaEntradaZoveNet, StateBoxesAskTheirPairs)
{
    struct Caso {
        bool nuevo, descargado, aceptado, rechazado, otros;
        // The expected requests as "super state/state", in the order they must be sent.
        QStringList pares;
    };
    // All five boxes collapse into one wildcard request, while four need a request per pair. The
    // fifth box adds two pairs, CLOSED/ERROR and CLOSED/DEPRECATED, and with no box marked the
    // platform is not asked at all.
    const Caso casos[] = {
        {true, true, true, true, true, {"*/*"}},
        {true, true, true, true, false, {"OPEN/NEW", "CLOSED/ACCEPTED", "CLOSED/REJECTED", "OPEN/DOWNLOADED"}},
        {true, false, true, true, true,
         {"OPEN/NEW", "CLOSED/ACCEPTED", "CLOSED/REJECTED", "CLOSED/ERROR", "CLOSED/DEPRECATED"}},
        {false, false, false, false, false, {}},
    };
    for (const Caso& c : casos) {
        // Also clears the requests of the previous case, which would otherwise be counted again.
        Plataforma().Preparar({});
        const auto pares = TBandejaEntradaZoveNet::ParesEstados(c.nuevo, c.descargado, c.aceptado, c.rechazado, c.otros);
        bandeja->Listar("Pedido", pares, Reloj::Hoy().addDays(-30), Reloj::Hoy());
        QStringList pedidos;
        for (const QJsonValue& p : Peticiones("received")) {
            const QJsonObject j = p.toObject();
            pedidos << j["super_state"].toString() + "/" + j["state"].toString();
            EXPECT_EQ(j["type"].toString(), "ORDER");
            EXPECT_EQ(j["format"].toString(), "*");
        }
        EXPECT_EQ(pedidos, c.pares);
    }
    // The kinds ask the platform for their own kind and format.
    Plataforma().Preparar({});
    // These three differ in what they narrow: "EDI" and "Q43" are told apart by their format, and
    // "Oferta" by both its type and its format.
    bandeja->Listar("EDI", {{"*", "*"}}, Reloj::Hoy(), Reloj::Hoy());
    bandeja->Listar("Q43", {{"*", "*"}}, Reloj::Hoy(), Reloj::Hoy());
    bandeja->Listar("Oferta", {{"*", "*"}}, Reloj::Hoy(), Reloj::Hoy());
    const QJsonArray p = Peticiones("received");
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].toObject()["format"].toString(), "EDI_EDIVERSA");
    EXPECT_EQ(p[1].toObject()["format"].toString(), "Q43");
    EXPECT_EQ(p[2].toObject()["type"].toString(), "QUOTATION");
    EXPECT_EQ(p[2].toObject()["format"].toString(), "UBL20");
}

TEST_P(BandejaEntradaZoveNet, ListsTheRangeOfDaysWithTheirSenders)
{
    // Midnight of the first day is the lower limit. Document 103 falls exactly on it and is
    // listed; 105 is one second earlier and is not. At the other end, 104 at 23:59:59 is still
    // inside, so both days count whole.
    const QDateTime inicio(Reloj::Hoy().addDays(-30), QTime(0, 0));
    Plataforma().Preparar({{"received", QJsonArray{
        Recibido(101, "ORDER", "XMLTLR06a", hoy, "ESA28000001"),
        Recibido(102, "ORDER", "XMLTLR06a", hoy.addDays(-31), "A28000001"),
        Recibido(103, "ORDER", "UBL20", inicio, "B11111111", "CLOSED", "DECLINED"),
        Recibido(104, "ORDER", "XMLTLR06a", QDateTime(Reloj::Hoy(), QTime(23, 59, 59)), "A28000001' OR '1'='1"),
        Recibido(105, "ORDER", "PDF_EMAIL", inicio.addSecs(-1), "A28000001"),
    }}});
    const auto lista = bandeja->Listar("Pedido", {{"*", "*"}}, inicio.date(), Reloj::Hoy());
    QStringList filas;
    // A sender that is not found keeps an empty name and code 0, which is why the row of 104 has
    // two spaces before the 0.
    for (const auto& d : lista)
        filas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(d.Id).arg(d.Tipo, d.Formato, d.CIF, d.Nombre).arg(d.CodigoCuentaERP)
                     .arg(TBandejaEntradaZoveNet::EstadoGlobalZoveNet(d.SuperEstado, d.Estado));
    // Taken from the last line to the first; the same tax id is a customer before a supplier.
    EXPECT_EQ(filas, (QStringList{"104 Pedido ZNE A28000001' OR '1'='1  0 Nuevo",
                                  "103 Pedido UBL20 B11111111 Suministros 30 Rechazado",
                                  "101 Pedido ZNE ESA28000001 Cliente Maestro 7 Nuevo"}));
    // Index 2 is document 101, because the list runs backwards; its date must keep the hour and
    // not only the day.
    EXPECT_EQ(lista[2].Fecha, hoy);
    EXPECT_TRUE(sink.Shown().isEmpty());
    // The senders of a whole list: one statement for the customers and one for the suppliers.
    auto otra = lista;
    // Only the difference matters, since preparing the fixture has already run statements. Three
    // documents with three different tax ids must still cost two, so the number does not grow with
    // the list.
    const qint64 antes = Empresa().StatementCount();
    bandeja->BuscarRemitentes(otra);
    EXPECT_EQ(Empresa().StatementCount() - antes, 2);
}

TEST_P(BandejaEntradaZoveNet, PlatformStatesInWords)
{
    // Each row is super state, state and expected word. The super state decides too: ERROR is
    // "Otros" when closed but "Otro" when open, and an empty pair also falls to "Otro".
    const QStringList casos[] = {{"OPEN", "NEW", "Nuevo"},           {"OPEN", "DOWNLOADED", "Descargado"},
                                 {"CLOSED", "ACCEPTED", "Aceptado"}, {"CLOSED", "REJECTED", "Rechazado"},
                                 {"CLOSED", "DECLINED", "Rechazado"}, {"CLOSED", "ERROR", "Otros"},
                                 {"OPEN", "ERROR", "Otro"},          {"", "", "Otro"}};
    for (const QStringList& c : casos)
        EXPECT_EQ(TBandejaEntradaZoveNet::EstadoGlobalZoveNet(c[0], c[1]), c[2]) << qPrintable(c.join('/'));
    // Only the platform's name for the own format is translated here; UBL20 passes through as it
    // is.
    EXPECT_EQ(TBandejaEntradaZoveNet::FormatoVisibleZoveNet("XMLTLR06a"), "ZNE");
    EXPECT_EQ(TBandejaEntradaZoveNet::FormatoVisibleZoveNet("UBL20"), "UBL20");
}

TEST_P(BandejaEntradaZoveNet, DownloadsOnlyWhatMayBeDownloadedUnderASafeName)
{
    // Just 201 and 202 have contents. Any other id, such as 299, makes the platform answer with an
    // error.
    Plataforma().Preparar({{"documents", QJsonObject{{"201", Contenido("<Pedido/>")}, {"202", Contenido("dos")}}}});
    const QString carpeta = bandeja->CarpetaDocumentos();
    QString ruta;
    // A closed document is refused outright, with no question. The open but downloaded one below
    // gets a question, answered with "NO", and neither of them reaches the platform.
    EXPECT_FALSE(bandeja->Descargar(Documento(201, "ES1", "CLOSED", "ACCEPTED"), "Pedido", carpeta, ".xml", false, ruta));
    EXPECT_TRUE(Mostrado("El documento indicado ya ha sido cerrado y no se puede repetir la descarga"));
    sink.Script({"NO"});
    EXPECT_FALSE(bandeja->Descargar(Documento(201, "ES1", "OPEN", "DOWNLOADED"), "Pedido", carpeta, ".xml", false, ruta));
    EXPECT_TRUE(Peticiones("download").isEmpty());

    ASSERT_TRUE(bandeja->Descargar(Documento(201, "ESA28000001"), "Pedido", carpeta, ".xml", false, ruta));
    // The name is kind, id and tax id joined by underscores, plus the extension given.
    EXPECT_EQ(ruta, carpeta + "/Pedido_201_ESA28000001.xml");
    EXPECT_EQ(Bytes(ruta), "<Pedido/>");
    EXPECT_EQ(Peticiones("download")[0].toObject()["format"].toString(), "XMLTLR06a");
    // A tax id from outside cannot lead the file out of the folder.
    ASSERT_TRUE(bandeja->Descargar(Documento(202, "../../et\\c/x-1"), "Pedido", carpeta, ".xml", false, ruta));
    // Dots, slashes and the backslash are dropped, while letters, digits and the hyphen stay:
    // "../../et\c/x-1" becomes "etcx-1".
    EXPECT_EQ(ruta, carpeta + "/Pedido_202_etcx-1.xml");
    EXPECT_EQ(Bytes(ruta), "dos");

    sink.Clear();
    EXPECT_FALSE(bandeja->Descargar(Documento(299, "A1"), "Pedido", carpeta, ".xml", false, ruta));
    EXPECT_TRUE(Mostrado("Se ha producido un error descargando el documento 299. Error: "));
    // Before this download ruta held the path of document 202, a file that exists. The check
    // therefore also proves that a failure does not leave the earlier path in ruta.
    EXPECT_FALSE(QFile::exists(ruta));
    sink.Clear();
    // An empty folder means that the parameter is not set, so the download stops with its own
    // message instead of writing to the current directory.
    EXPECT_FALSE(bandeja->Descargar(Documento(201, "A1"), "Pedido", QString(), ".xml", false, ruta));
    EXPECT_TRUE(Mostrado("¡Debe especificar la carpeta de documentos ZOVE NET en los parámetros de EDI!"));
    // The EDI order asks again only when it was downloaded.
    sink.Clear();
    // With true as fifth argument, OPEN/ERROR goes through without a question, although it is not
    // a new document.
    EXPECT_TRUE(bandeja->Descargar(Documento(202, "B2", "OPEN", "ERROR"), "EDI", edi.Path(), ".EDI", true, ruta));
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(ruta, edi.Path() + "/EDI_202_B2.EDI");
}

TEST_P(BandejaEntradaZoveNet, NotificationsTellWhatThePlatformDid)
{
    Plataforma().Preparar({{"documents", QJsonObject{{"301", Contenido("x")}}}});
    // Answering "NO" must stop before the platform is called, hence the check that no reply was
    // sent.
    sink.Script({"NO"});
    EXPECT_FALSE(bandeja->Notificar(301, "ACCEPTED"));
    EXPECT_TRUE(Peticiones("reply").isEmpty());
    sink.Script({"SI"});
    EXPECT_TRUE(bandeja->Notificar(301, "ACCEPTED"));
    ASSERT_EQ(Peticiones("reply").size(), 1);
    EXPECT_EQ(Peticiones("reply")[0].toObject()["state"].toString(), "ACCEPTED");
    sink.Clear();
    sink.Script({"SI"});
    // Document 399 is unknown to the platform. The user has confirmed, so the failure comes from
    // the platform, and its own text must appear after "Error: ".
    EXPECT_FALSE(bandeja->Notificar(399, "REJECTED"));
    EXPECT_TRUE(Mostrado("¿Está seguro de que desea Notificar el RECHAZO del documento?"));
    EXPECT_TRUE(Mostrado("No se ha podido notificar el documento 399. Error: El documento 399 no existe"));
}

TEST_P(BandejaEntradaZoveNet, StatementsMergeWithTheirRecordCount)
{
    Plataforma().Preparar({{"documents", QJsonObject{{"401", Contenido(Extracto(10, 'A'))},
                                                     {"402", Contenido(Extracto(12, 'B'))}}}});
    const auto a = Documento(401, "ES9", "OPEN", "NEW", "Q43");
    const auto b = Documento(402, "ES9", "OPEN", "NEW", "Q43");
    // One statement is not a union: it is refused with a message and an empty path comes back.
    EXPECT_TRUE(bandeja->UnirExtractos({a}, "Q43").isEmpty());
    EXPECT_TRUE(Mostrado("¡Debe seleccionar más de un documento!"));

    // The answer is the name for the merged file. Its folder part is discarded and the extension
    // added, so "../otra/Unido" still ends up in the documents folder as Unido.Q43.
    sink.Script({"../otra/Unido"});
    const QString ruta = bandeja->UnirExtractos({a, b}, "Q43");
    ASSERT_EQ(ruta, bandeja->CarpetaDocumentos() + "/Unido.Q43");
    const QStringList lineas = LineasNorma43(Bytes(ruta));
    // One header, the 10 and 12 records of the two statements and one end record: 24 lines.
    ASSERT_EQ(lineas.size(), 1 + 10 + 12 + 1);
    EXPECT_EQ(lineas.filter(QRegularExpression("^0")), QStringList{"00 cabecera"});
    EXPECT_EQ(lineas[1], "11 cuenta A");
    EXPECT_EQ(lineas[11], "11 cuenta B");
    // The count is 10 + 12 = 22; neither the header nor the end record is included, and the 1 that
    // each source file declared is ignored.
    EXPECT_EQ(lineas.last(), "88999999999999999999000022");
    EXPECT_TRUE(Bytes(ruta).endsWith("000022\r\n"));

    // A statement that cannot be had stops the union: nothing is saved.
    sink.Clear();
    sink.Script({"Otro"});
    // Statement 401 can be downloaded and 499 cannot. A partial union would look complete to
    // whoever imports it, so the result must be an empty path and no Otro.Q43.
    EXPECT_TRUE(bandeja->UnirExtractos({a, Documento(499, "ES9", "OPEN", "NEW", "Q43")}, "Q43").isEmpty());
    EXPECT_TRUE(Mostrado("No se puede leer el archivo "));
    EXPECT_FALSE(QFile::exists(bandeja->CarpetaDocumentos() + "/Otro.Q43"));
}

TEST_P(BandejaEntradaZoveNet, RealStatementsMergedReadByTheBankLibrary)
{
    // The merge works on files alone, so one engine is enough and the external reader is started
    // only once.
    if (GetParam() != TSqlEngine::SQLite)
        GTEST_SKIP() << "the union does not depend on the engine";
    Plataforma().Preparar({{"documents", QJsonObject{{"501", Contenido(Bytes(kNorma43 + "sergief_movements.n43"))},
                                                     {"502", Contenido(Bytes(kNorma43 + "segunda_cuenta.n43"))}}}});
    sink.Script({"Union"});
    const QString ruta = bandeja->UnirExtractos(
        {Documento(501, "A1", "OPEN", "NEW", "Q43"), Documento(502, "A1", "OPEN", "NEW", "Q43")}, "Q43");
    ASSERT_FALSE(ruta.isEmpty());
    // 34 records of the first account and 5 of the second, counted by hand.
    EXPECT_EQ(LineasNorma43(Bytes(ruta)).last(), "88999999999999999999000039");
    // Prints a single line so that the result can be compared as text: accounts, movements of
    // each, records declared in the end record, balances, and the sum of all the movements.
    // Warnings are silenced and the reader is not strict, so that only figures are compared.
    const QString script = QStringLiteral(
        "import sys, warnings\nwarnings.simplefilter('ignore')\nfrom csb43.csb43 import File\n"
        "f = File(open(sys.argv[1], 'rb'), strict=False)\n"
        "print(len(f.accounts), [len(a.transactions) for a in f.accounts], f.abstract.totalRecords,\n"
        "      [str(a.abstract.balance) for a in f.accounts], sum(t.amount for a in f.accounts for t in a.transactions))\n");
    const auto r = EjecutarHerramienta(QStringLiteral("/usr/bin/python3"), {"-c", script, ruta});
    // Stops here if the interpreter or the library fails, and shows what the tool printed instead
    // of a confusing difference in figures.
    ASSERT_EQ(r.Codigo, 0) << r.Salida.constData();
    // The 39 is read from the merged end record, 34 + 5. Two separate balances show that the
    // second account was not absorbed by the first.
    EXPECT_EQ(r.Salida.trimmed(), "2 [16, 3] 39 ['2301.59', '875'] -286.84");
}

TEST_P(BandejaEntradaZoveNet, AccessFindsTheDocumentMadeFromASignedReceivedOne)
{
    // PO-77 is the customer's reference on order 41 of the fixture, and the tax id is that of
    // customer 7; together they lead the search to that order.
    const QByteArray pedido = QByteArray("<Pedido><InfoGeneral><Numeros><NumeroTramitador>PO-77</NumeroTramitador>"
                                         "</Numeros><Entidades><Tramitador><ListIdentificadores><Identificador tipo=\"NIF\">"
                                         "A28000001</Identificador></ListIdentificadores></Tramitador></Entidades>"
                                         "</InfoGeneral></Pedido>");
    // Each document takes a different way out: 601 is found, 602 has no valid signature, 603 has
    // the sender with a country prefix, 604 is a supplier invoice, 605 has an unknown reference
    // and 606 is a quotation.
    Plataforma().Preparar({{"documents", QJsonObject{
        {"601", Firmado(pedido)},
        {"602", Firmado(pedido, false)},
        {"603", Firmado(Propio("Pedido", "ESA28000001", "Numeros", ""))},
        {"604", Firmado(Propio("Factura", "B11111111", "NumeroFactura", "15"))},
        {"605", Firmado(Propio("Albaran", "B11111111", "NumeroAlbaran", "SIN-ENTRADA"))},
        {"606", Firmado("<Quotation/>")}}}});
    TAccesoRecibidoZoveNet acceso(*bandeja, *intercambio, *odette);
    TDestinoRecibidoZoveNet destino;
    // The search only goes on for documents already downloaded, so the cases after the first need
    // this state.
    const auto descargado = [this](int id) { return Documento(id, "ESA28000001", "OPEN", "DOWNLOADED"); };

    EXPECT_FALSE(acceso.Buscar(Documento(601, "ESA28000001"), "Pedido", destino));
    EXPECT_TRUE(Mostrado("El documento indicado aún no ha sido descargado e integrado en Telvan"));
    // The refusal comes from the state in the row alone, before any request.
    EXPECT_TRUE(Peticiones("download").isEmpty());

    ASSERT_TRUE(acceso.Buscar(descargado(601), "Pedido", destino));
    EXPECT_EQ(destino.Clase, "TfPEDIPEDI");
    EXPECT_EQ(destino.Programa, "Introducción de Pedidos de Cliente");
    // The key is the program's own order number, 41, and not the reference PO-77 carried by the
    // document.
    EXPECT_EQ(destino.Clave, QVariantList{41});
    EXPECT_TRUE(QFile::exists(bandeja->CarpetaDocumentos() + "/Pedido_601_ESA28000001.xml"));

    sink.Clear();
    EXPECT_FALSE(acceso.Buscar(descargado(602), "Pedido", destino));
    EXPECT_TRUE(Mostrado("Se ha producido un error comprobando la firma del documento 602. Error: "));
    // An order's sender is only its exact tax id.
    EXPECT_FALSE(acceso.Buscar(descargado(603), "Pedido", destino));
    EXPECT_TRUE(Mostrado("No existe un cliente con el CIF/NIF ESA28000001"));
    // A supplier invoice: the one entered in purchasing, told when there is none.
    ASSERT_TRUE(acceso.Buscar(descargado(604), "Factura", destino));
    EXPECT_EQ(destino.Clase, "TfCCOMHFAC");
    // The key is supplier 30 and the invoice number as text. No invoice is entered in this test,
    // so the search succeeds without checking that it exists and leaves the message to show in
    // SiNoSeEncuentra.
    EXPECT_EQ(destino.Clave, (QVariantList{30, "15"}));
    EXPECT_TRUE(destino.SiNoSeEncuentra.startsWith("No se encuentra la Factura N. 15. Recuerde que la descarga"));
    // No receipt of that reference, and quotations: nothing to open, nothing said.
    sink.Clear();
    EXPECT_FALSE(acceso.Buscar(descargado(605), "Albaran", destino));
    EXPECT_FALSE(acceso.Buscar(descargado(606), "Oferta", destino));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST(UnionNorma43, LinesAndRecordsOfAnyFile)
{
    // The pair \r\n counts as one line end, and so do \n and \r alone.
    EXPECT_EQ(LineasNorma43("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    // The last line end closes its line and does not open an empty one, but a blank line inside
    // the file is kept.
    EXPECT_EQ(LineasNorma43("a\r\n\r\n"), (QStringList{"a", ""}));
    EXPECT_TRUE(UnirExtractosNorma43({}).isEmpty());
    // The end records of the files before the last are not taken; each of the last gets one.
    EXPECT_EQ(UnirExtractosNorma43({{"01", "11x", "88a", "9z"}, {"02", "", "22y", "88b", "88c"}}),
              (QStringList{"01", "11x", "22y", "88999999999999999999000002", "88999999999999999999000002"}));
}

INSTANTIATE_FOR_ENGINES(BandejaEntradaZoveNet);

// The reception window over the fixture's company and the loopback platform; the EDI import
// window stands in as a form that keeps the file it was handed.
class BandejaEntradaZoveNetVentana : public BandejaEntradaZoveNet
{
protected:
    void SetUp() override
    {
        BandejaEntradaZoveNet::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Has to be registered before the user action that opens the import window. The function
        // keeps a pointer to this fixture, so TearDown removes it again.
        TRegistroClases::Instance().RegistrarVentana("TfODETIMPE", [this](QWidget*) {
            // The path is held in a static that is empty again once the import has been opened, so
            // it has to be copied at this moment.
            importados << TfODETIMPE::FicheroMensajeRecibido();
            auto* f = new TForm(nullptr);
            f->setAttribute(Qt::WA_DeleteOnClose);
            return f;
        });
        w = std::make_unique<TfODETATRE>(nullptr, odette.get());
        w->show();
        // Lets the events pending after show() run, so that the tests find the window already
        // settled.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window works with odette, so it is destroyed before the base fixtures release their
        // objects.
        w.reset();
        TRegistroClases::Instance().Eliminar("TfODETIMPE");
        for (QWidget* v : QApplication::topLevelWidgets())
            if (qobject_cast<TForm*>(v) && v->testAttribute(Qt::WA_DeleteOnClose))
                delete v;
        BandejaEntradaZoveNet::TearDown();
    }
    // The listed rows as "id Estado", top to bottom.
    QStringList Lista()
    {
        // Moves the cursor of the window's own data and leaves it on the first row. A test that
        // needs another current row has to call Ir again after this.
        QStringList v;
        TDatosConsulta* d = w->Temporal;
        for (d->First(); !d->Eof(); d->Next())
            v << d->FieldByName("IdDocumentoZNET")->AsString() + ' ' + d->FieldByName("EstadoGlobalZNET")->AsString();
        d->First();
        return v;
    }
    // Uses a click and not setChecked, so that the window reacts as it does to the user; the
    // comparison avoids undoing a box that is already right.
    void Marcar(TCheckBox* c, bool marcada)
    {
        if (c->isChecked() != marcada)
            c->click();
    }
    // A fatal failure here leaves only this helper; the test itself goes on, with the failure
    // recorded.
    void Ir(int id) { ASSERT_TRUE(w->Temporal->Locate("IdDocumentoZNET", id)); }
    QStringList importados;
    std::unique_ptr<TfODETATRE> w;
};

TEST_P(BandejaEntradaZoveNetVentana, OpensOnEdiOrdersOfTheLastThirtyDays)
{
    EXPECT_EQ(w->windowTitle(), "Recepción de Documentos desde Varo Zud Ididuzuv");
    EXPECT_TRUE(w->rbPedidoClienteEDI->isChecked());
    EXPECT_EQ(w->TipoDocumento, "EDI");
    EXPECT_EQ(w->DesdeFecha->text(), Reloj::Hoy().addDays(-30).toString("dd/MM/yyyy"));
    EXPECT_EQ(w->HastaFecha->text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    EXPECT_TRUE(w->VerNuevo->isChecked() && w->VerDescargado->isChecked());
    EXPECT_FALSE(w->VerAceptado->isChecked() || w->VerRechazado->isChecked() || w->VerOtrosEstados->isChecked());
    EXPECT_TRUE(w->DescargarelArchivoEDI1->Enabled());
    EXPECT_FALSE(w->DescargarlosArchivosyUnirlos->Enabled());
    EXPECT_FALSE(w->DesdeCliente->isReadOnly());
    // Statements: the merge and multiple selection; the customer range is not theirs.
    w->rbExtractoBanco->click();
    EXPECT_EQ(w->TipoDocumento, "Q43");
    EXPECT_TRUE(w->DescargarlosArchivosyUnirlos->Enabled());
    EXPECT_FALSE(w->DescargarelArchivoEDI1->Enabled());
    EXPECT_EQ(w->SeleccionMultipleRegistros->Caption(), "Selección Múltiple de Registros (Activada)");
    EXPECT_TRUE(w->DesdeCliente->isReadOnly());
    // A supplier's PDF invoice can be rejected from the window, although the plain download is not
    // offered for it.
    w->rbFacturaProveedorPDF->click();
    EXPECT_EQ(w->TipoDocumento, "Factura PDF");
    EXPECT_FALSE(w->DescargarelArchivo1->Enabled());
    EXPECT_TRUE(w->EnviarnotificacindeRechazodeldocumento1->Enabled());
}

TEST_P(BandejaEntradaZoveNetVentana, ConnectsFiltersCustomersOfEdiOrdersAndColoursTheStates)
{
    // 13 has a sender found nowhere and 14 is one day older than the default range; each is left
    // out for its own reason.
    Plataforma().Preparar({{"received", QJsonArray{
        Recibido(11, "EDI_EDIVERSA", "EDI_EDIVERSA", hoy, "ESA28000001"),
        Recibido(12, "EDI_EDIVERSA", "EDI_EDIVERSA", hoy, "B11111111", "OPEN", "DOWNLOADED"),
        Recibido(13, "EDI_EDIVERSA", "EDI_EDIVERSA", hoy, "X999", "CLOSED", "ACCEPTED"),
        Recibido(14, "EDI_EDIVERSA", "EDI_EDIVERSA", hoy.addDays(-31), "A28000001"),
    }}});
    // With the two boxes marked at the start this makes five, so a single request with wildcards
    // is expected.
    for (TCheckBox* c : {w->VerAceptado, w->VerRechazado, w->VerOtrosEstados})
        Marcar(c, true);
    w->pbConectar->click();
    ASSERT_EQ(Peticiones("received").size(), 1);
    EXPECT_EQ(Peticiones("received")[0].toObject()["state"].toString(), "*");
    // The customer range keeps customers 0 to 999999999: a sender found among the suppliers has
    // code 30 and stays, one not found goes.
    EXPECT_EQ(Lista(), (QStringList{"11 Nuevo", "12 Descargado"}));
    EXPECT_EQ(w->StatusBar1->text(), "");
    const auto tema = [](unsigned c) { return QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(c)), TemaAplicacion().Paleta); };
    const QAbstractItemModel* modelo = w->DBGrid1->model();
    EXPECT_EQ(w->ColorCelda(modelo->index(0, 0)),
              QColorDeTColor(TemaAplicacion().GetStyleFontColor("sfGridItemNormal", TColor(0)), TemaAplicacion().Paleta));
    EXPECT_EQ(w->ColorCelda(modelo->index(1, 0)), tema(0xFF0000));
    // Starting at 8 leaves out customer 7 but not code 30, even though that one is a supplier's.
    w->DesdeCliente->setText("8");
    w->pbConectar->click();
    EXPECT_EQ(Lista(), (QStringList{"12 Descargado"}));
    // Four boxes with the other states: five requests; the range is not for other kinds.
    Plataforma().Preparar({{"received", QJsonArray{Recibido(21, "ORDER", "XMLTLR06a", hoy, "ESA28000001"),
                                                   Recibido(22, "ORDER", "XMLTLR06a", hoy, "Z1", "CLOSED", "ERROR")}}});
    // Leaves four boxes marked: three pairs of their own and two from the other states. The five
    // answers together must still list each document once.
    Marcar(w->VerDescargado, false);
    w->rbPedidoClienteZNE->click();
    w->pbConectar->click();
    EXPECT_EQ(Peticiones("received").size(), 5);
    // Z1 belongs to nobody and the range still starts at 8, yet both rows stay, which shows that
    // the range is not applied to this kind.
    EXPECT_EQ(Lista(), (QStringList{"21 Nuevo", "22 Otros"}));
    EXPECT_EQ(w->Temporal->FieldByName("NombreZNET")->AsString(), "Cliente Maestro");
    EXPECT_EQ(w->Temporal->FieldByName("FormatoZNET")->AsString(), "ZNE");
    EXPECT_EQ(w->ColorCelda(modelo->index(1, 0)), tema(0x808080));
    // A date that is not one stops the connection.
    sink.Clear();
    // The text has the right shape but February has no day 31, so the calendar is checked and not
    // just the format.
    w->HastaFecha->setText("31/02/2026");
    w->pbConectar->click();
    EXPECT_TRUE(Mostrado("'31/02/2026' no es una fecha válida"));
}

TEST_P(BandejaEntradaZoveNetVentana, NotificationsChangeTheRowOnlyWhenThePlatformTookThem)
{
    // Both are listed, but only 31 exists for the platform as a document, so the notification of
    // 32 is the one that fails.
    Plataforma().Preparar({{"received", QJsonArray{Recibido(31, "ORDER", "XMLTLR06a", hoy, "A1"),
                                                   Recibido(32, "ORDER", "XMLTLR06a", hoy, "A1")}},
                           {"documents", QJsonObject{{"31", Contenido("x")}}}});
    w->rbPedidoClienteZNE->click();
    w->pbConectar->click();
    ASSERT_EQ(Lista(), (QStringList{"31 Nuevo", "32 Nuevo"}));
    Ir(31);
    sink.Script({"SI"});
    w->EnviarnotificacindeAceptacindeldocumento1->Click();
    Ir(32);
    sink.Script({"SI"});
    w->EnviarnotificacindeRechazodeldocumento1->Click();
    EXPECT_TRUE(Mostrado("No se ha podido notificar el documento 32. Error: "));
    // Row 31 takes the state ACCEPTED but keeps the super state OPEN. That pair has no word of its
    // own, so it reads "Otro"; row 32 is untouched.
    EXPECT_EQ(Lista(), (QStringList{"31 Otro", "32 Nuevo"}));
    Ir(31);
    EXPECT_EQ(w->Temporal->FieldByName("EstadoZNET")->AsString(), "ACCEPTED");
    EXPECT_EQ(w->Temporal->FieldByName("SuperEstadoZNET")->AsString(), "OPEN");
}

TEST_P(BandejaEntradaZoveNetVentana, EdiOrderHandedToTheImportOnlyAfterADownload)
{
    // 42 is listed without contents, so its download fails. It goes first to prove that a failure
    // opens no import window.
    Plataforma().Preparar({{"received", QJsonArray{Recibido(41, "EDI_EDIVERSA", "EDI_EDIVERSA", hoy, "ESA28000001"),
                                                   Recibido(42, "EDI_EDIVERSA", "EDI_EDIVERSA", hoy, "ESA28000001")}},
                           {"documents", QJsonObject{{"41", Contenido("UNA:+.? 'UNB+UNOC:3'")}}}});
    w->pbConectar->click();
    ASSERT_EQ(Lista(), (QStringList{"41 Nuevo", "42 Nuevo"}));
    Ir(42);
    w->DescargarelArchivoEDI1->Click();
    EXPECT_TRUE(Mostrado("Se ha producido un error descargando el documento 42. "));
    EXPECT_TRUE(importados.isEmpty());
    Ir(41);
    w->DescargarelArchivoEDI1->Click();
    const QString fichero = edi.Path() + "/EDI_41_ESA28000001.EDI";
    EXPECT_EQ(importados, QStringList{fichero});
    EXPECT_EQ(Bytes(fichero), "UNA:+.? 'UNB+UNOC:3'");
    EXPECT_EQ(Lista(), (QStringList{"41 Descargado", "42 Nuevo"}));
    // The path must not outlive the handover, or an import window opened later by hand would find
    // an old file waiting.
    EXPECT_TRUE(TfODETIMPE::FicheroMensajeRecibido().isEmpty());
    // Downloaded again only when the user says so.
    Ir(41);
    sink.Script({"NO"});
    w->DescargarelArchivoEDI1->Click();
    // The count stays at the one import made before, so refusing the second download also refuses
    // the import.
    EXPECT_EQ(importados.size(), 1);
}

TEST_P(BandejaEntradaZoveNetVentana, SelectedStatementsMerged)
{
    // The type "X" is deliberately meaningless: statements are asked for by their format.
    Plataforma().Preparar({{"received", QJsonArray{Recibido(51, "X", "Q43", hoy, "A1"), Recibido(52, "X", "Q43", hoy, "A1")}},
                           {"documents", QJsonObject{{"51", Contenido(Extracto(10, 'A'))},
                                                     {"52", Contenido(Extracto(12, 'B'))}}}});
    w->rbExtractoBanco->click();
    w->pbConectar->click();
    ASSERT_EQ(Lista().size(), 2);
    w->DBGrid1->selectRow(0);
    w->DescargarlosArchivosyUnirlos->Click();
    EXPECT_TRUE(Mostrado("¡Debe seleccionar más de un documento!"));
    w->DBGrid1->selectAll();
    sink.Script({"Extractos"});
    w->DescargarlosArchivosyUnirlos->Click();
    // The fixture's inbox and the window share the same parameters, so bandeja can tell where the
    // window saved the union.
    const QStringList lineas = LineasNorma43(Bytes(bandeja->CarpetaDocumentos() + "/Extractos.Q43"));
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_EQ(lineas.last(), "88999999999999999999000022");
    // An empty status bar shows that no progress text is left behind when the union ends.
    EXPECT_EQ(w->StatusBar1->text(), "");
    // The last statement downloaded is the current row.
    EXPECT_EQ(w->Temporal->FieldByName("IdDocumentoZNET")->AsInteger(), 52);
}

INSTANTIATE_FOR_ENGINES(BandejaEntradaZoveNetVentana);
