// Quotes and requests for quotation as UBL documents, on both engines: what our writers put in
// the documents (read back by the other end's reader), and the import of a supplier's quotation
// and of a customer's request, with their attachments, whole or not at all.
#include "RecepcionZoveNetFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "edi/exchange/TextosOfertaUBL.h"
#include "platform/base/MessageSink.h"
#include "platform/helperlib/TbcZNE.h"
#include "sales/quotes/TMDOfertas.h"

#include <QDir>
#include <QFile>

namespace
{
// Parts the pairs of a header, the lines of a document and the entries of the attachment list.
const QString kFin = QStringLiteral("\r\n");
// Parts the Name=value pairs inside one line, so that kFin stays free to part the lines
// themselves.
const QString kSep = QStringLiteral("\u00B7");
// Must match the question shown letter by letter, since Preguntado compares whole texts. With a
// different wording the checks that nothing was asked would pass for the wrong reason.
const QString kPreguntaOferta = QStringLiteral("¿Desea incluir los documentos adjuntos en la oferta?");

// A document read back and taken apart: header pairs by name, one set of pairs for each line, and
// the attachments still as "key;path" texts.
struct TLeido {
    QHash<QString, QString> Cabecera;
    QList<QHash<QString, QString>> Lineas;
    QStringList Adjuntos;
};
} // namespace

TEST(TextosOfertaUBL, ReferenceConventionBothWays)
{
    // A received line without our article: the code in front, cut at 40, the rest as "++".
    QString d, a;
    DescripcionConReferencia("C-77", "Tornillo", {}, d, a);
    EXPECT_EQ(d, "[Ref:C-77] Tornillo");
    EXPECT_EQ(a, "");
    // "[Ref:X1] " takes 9 of the 40 characters, so 31 of the description fit, up to and including
    // the blank after "galvanizado". The rest goes to the extended text behind "++", ahead of the
    // text that was already there.
    DescripcionConReferencia("X1", "Tornillo hexagonal galvanizado de métrica ocho", "Caja de 100", d, a);
    EXPECT_EQ(d, "[Ref:X1] Tornillo hexagonal galvanizado ");
    EXPECT_EQ(d.size(), 40);
    EXPECT_EQ(a, "++de métrica ocho\r\nCaja de 100");
    // Going out, the code and the description come back.
    QString codigo;
    // The pieces are joined with nothing between them. The blank kept at the end of the cut
    // description is what separates "galvanizado" from "de" again.
    SepararReferencia(codigo, d, a);
    EXPECT_EQ(codigo, "X1");
    EXPECT_EQ(d, "Tornillo hexagonal galvanizado de métrica ocho");
    EXPECT_EQ(a, "Caja de 100");
    // The last case shows that the "++" line need not come first: it is taken out from behind
    // "Primera" and joined without a blank, giving "Unodos".
    const struct {
        const char *Codigo, *Descripcion, *Ampliada, *Esperado, *Descripcion2, *Ampliada2;
    } casos[] = {
        // A line with its own code keeps it and still loses the prefix.
        {"A", "[Ref:C-77] Tornillo", "", "A", "Tornillo", ""},
        {"", "Arandela plana", "Otra\nlinea", "", "Arandela plana", "Otra\nlinea"},
        // "] " inside a description that does not begin with the prefix is text.
        {"", "Caja [A] grande", "", "", "Caja [A] grande", ""},
        {"", "[Ref:sin cierre", "", "", "[Ref:sin cierre", ""},
        {"", "Uno", "Primera\n++dos", "", "Unodos", "Primera"},
    };
    for (const auto& c : casos) {
        QString cod = c.Codigo, des = c.Descripcion, amp = c.Ampliada;
        SepararReferencia(cod, des, amp);
        EXPECT_EQ(cod, c.Esperado) << c.Descripcion;
        EXPECT_EQ(des, c.Descripcion2) << c.Descripcion;
        EXPECT_EQ(amp, c.Ampliada2) << c.Descripcion;
    }
    // A value never breaks the texts: line ends become "\n", the separator a blank.
    EXPECT_EQ(UnirParesOfertaUBL({{"A", "x\r\ny"}, {"B", "p" + kSep + "q"}}, kSep),
              "A=x\ny" + kSep + "B=p q");
}

// Works both ways through the exchange: documents we generate are read back with TbcZNE, and
// documents that come in are first written with it. Our own rows are then checked directly with
// SQL.
class OfertaUBLZoveNet : public RecepcionZoveNetTest
{
protected:
    // The rows inserted here are the counterparts of names and addresses in the test documents.
    // The import must find carrier 3 from "Rapido" and delivery address 1 from "Pol. Ind. 3".
    void SetUp() override
    {
        RecepcionZoveNetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OFERTA", "LOFERTA", "SOLICTD", "LSOLICTD", "OFERTAP", "LOFERTAP",
                              "BLOBTAB", "FPAGO", "MONEDA"})
            Tabla(QString::fromLatin1(t));
        // ModuloDatos is a global pointer, here lent the fixture's module. Storing attachments
        // depends on it, as the case "adjunto" of the bad documents shows by clearing it.
        ModuloDatos = modulo.get();
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, Poblacion) VALUES (3, 'Rapido', 'Irun')");
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, RazonSocial, "
                 "Direccion, Poblacion) VALUES (7, 'Envio', '1', 'Almacén Norte', 'Pol. Ind. 3', "
                 "'Eibar')");
        // A description that no document carries, so a stored line showing it can only have taken
        // it from the customer's specification.
        Ejecutar("UPDATE CLIEARTI SET Descripcion = 'Válvula del cliente'");
        // Source files for attachments live apart from the exchange folder. A test can then ask
        // whether the import left plano.pdf behind there without finding its own source.
        adjuntos = std::make_unique<TTempFolder>();
    }
    // Both the global pointer and the silence level outlive the test. Left set, the first would
    // dangle once the fixture is gone and the second would silence the questions of later tests.
    void TearDown() override
    {
        ModuloDatos = nullptr;
        TMensajeria::Instance().GradoSilencioProceso.clear();
        RecepcionZoveNetTest::TearDown();
    }
    QString Ruta(const QString& nombre) const { return QDir(carpeta.Path()).filePath(nombre); }
    // Quote 12 of customer 7: a line known by the customer's code only, one of our articles
    // the customer knows as "A", one without a code and one whose description went on a "++"
    // line.
    void Oferta12()
    {
        // The charges are chosen for easy checking: carriage of 100 at 21 % gives 21 and 121,
        // packaging of 10 gives 2,1 and 12,1.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, FechaValidez, CodigoCliente, "
                 "RazonSocial, CodigoTransporte, CodigoDireccionEnvio, CodigoMoneda, Cambio, "
                 "PlazoEntrega, ImportePortes, PorcentajeIVAPortes, ImporteEmbalaje, EstadoGlobal) "
                 "VALUES (12, '2026-03-02', '2026-04-01', 7, 'Comprador S.A.', 3, '1', 1, 1, "
                 "'Dos semanas', 100, 21, 10, 'Ofertada')");
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, "
                 "Descripcion, DescripcionAmpliada, Cantidad, Precio, Importe, PorcentajeIVA) VALUES "
                 "(12, 1, 7, NULL, '[Ref:C-77] Tornillo', NULL, 4, 2.5, 10, 21), "
                 "(12, 2, 7, 'VA', 'Uno', 'Detalle', 2, 37.5, 75, 21), "
                 "(12, 3, 7, NULL, 'Arandela plana', NULL, 1, 1, 1, 21), "
                 "(12, 4, 7, NULL, '[Ref:C-78] Tuerca hexagonal de seguridad', ?, 1, 1, 1, 21)",
                 {"++ con arandela\r\nGalvanizada"});
    }
    // Reads through the importing side of TbcZNE, so the codes appear as the customer receiving
    // the quote would see them, not as our tables hold them.
    TLeido LeerOferta(const QString& ruta)
    {
        TLeido l;
        QString c, li, a;
        EXPECT_EQ(TbcZNE().ImportarDocumentoOfertaUBL(ruta, c, li, a), "");
        l.Cabecera = ParesOfertaUBL(c, kFin);
        l.Lineas = LineasOfertaUBL(li);
        // Splitting an empty text would otherwise give one empty entry, and a document without
        // attachments would seem to have one.
        l.Adjuntos = a.split(kFin, Qt::SkipEmptyParts);
        return l;
    }
    void Adjunto(const char* tabla, const QString& clave, const char* id, const char* nombre)
    {
        const QString ruta = QDir(adjuntos->Path()).filePath("f.pdf");
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("%PDF ") + nombre);
        // Closed before the module reads the file by its path, as the bytes may still be in the
        // buffer until then.
        f.close();
        ASSERT_TRUE(modulo->SetArchivoEnBLOBTAB(tabla, clave, id, "PDF", ruta, nombre));
    }
    // A file written by the other end's writer from its texts.
    QString Recibido(const QString& nombre, bool oferta, const QStringList& cabecera,
                     const QStringList& lineas, const QStringList& adjuntosTexto = {})
    {
        const QString ruta = Ruta(nombre);
        TbcZNE zne;
        // The two writers differ by one argument: the quote's takes a further text before the
        // attachments, left empty here.
        const QString r =
            oferta ? zne.GenerarDocumentoOfertaUBL(ruta, cabecera.join(kFin), lineas.join(kFin), {},
                                                   adjuntosTexto.join(kFin))
                   : zne.GenerarDocumentoSolicitudOfertaUBL(ruta, cabecera.join(kFin),
                                                            lineas.join(kFin), adjuntosTexto.join(kFin));
        EXPECT_EQ(r, "");
        return ruta;
    }
    // The file object closes on return, so the content is complete on disk when the path is put
    // into a document.
    QString ArchivoAdjunto(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = QDir(adjuntos->Path()).filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    // The customer's request S-9: a line of a code we do not know with a long description, and
    // one of the article the customer knows as "A"; a header attachment and a line's.
    QString Solicitud(const QString& nombre = "solicitud.xml", const QString& limite = "31/03/2026")
    {
        return Recibido(
            nombre, false,
            {"NumeroSolicitud=S-9", "Fecha=05/03/2026", "FechaLimite=" + limite,
             "PlazoEntrega=Urgente", "PARAGENE_CIF=ESA28000001", "PARAGENE_RazonSocial=Comprador S.A.",
             "PARAGENE_PersonaContacto=Ane", "DIRRECEP_Direccion=Pol. Ind. 3", "TRANSPRT_Nombre=Rapido",
             "TipoPortes=Debidos", "Observaciones=Con prisa", "CantidadLineas=2"},
            {QStringList{"Linea=1", "PROVARTI_CodigoAlternativo=", "CodigoArticulo=X1",
                         "Descripcion=Tornillo hexagonal galvanizado de métrica ocho",
                         "DescripcionAmpliada=Caja de 100", "Cantidad=50", "FechaEntrega=20/03/2026"}
                 .join(kSep),
             QStringList{"Linea=2", "CodigoArticulo=A", "Descripcion=Su valvula", "Cantidad=2"}.join(kSep)},
            {"S-9;" + ArchivoAdjunto("plano.pdf", "%PDF plano"),
             "S-9|1;" + ArchivoAdjunto("foto.png", "PNG foto")});
    }
    // Rows become QVariantList so that a test can compare a whole row at once. A failed query is
    // reported and gives an empty list, so tests assert the size before they index.
    QList<QVariantList> Filas(const QString& sql)
    {
        QList<QVariantList> filas;
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        for (const auto& f : r.rows)
            filas << QVariantList(f.begin(), f.end());
        return filas;
    }
    // COUNT(*) gives one row even for an empty table, which is what allows first() to be taken
    // without a check.
    int Contar(const char* tabla) { return Filas(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).first().first().toInt(); }
    // Looks through all that was shown since the sink was last cleared, so a text from an earlier
    // step of the same test also counts.
    bool Preguntado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    std::unique_ptr<TTempFolder> adjuntos;
};

TEST_P(OfertaUBLZoveNet, QuoteGoesOutWithTheCustomersCodes)
{
    Oferta12();
    // The name carries the quote's number padded to eight digits: 12 gives 00000012.
    const QString ruta = intercambio->GenerarOfertaUBLZoveNet(12);
    ASSERT_EQ(ruta, Ruta("Oferta00000012.xml"));
    // No attachments: no question.
    EXPECT_FALSE(Preguntado(kPreguntaOferta));
    const TLeido l = LeerOferta(ruta);
    // The seller is this company, the customer's identifier and the quote's own columns under
    // their names as the table spells them (also on PostgreSQL).
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "CIF"), "B20999888");
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "CIFCliente"), "A28000001");
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "NumeroOferta"), "12");
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "FechaValidez"), "01/04/2026");
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "DIRRECEP_Direccion"), "Pol. Ind. 3");
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "CantidadLineas"), "4");
    // Read a second time to keep the raw header text. The loop below looks for whole "Name=value"
    // entries, so the spelling of each name counts as well as its value.
    QString cabecera, lineas, adj;
    ASSERT_EQ(TbcZNE().ImportarDocumentoOfertaUBL(ruta, cabecera, lineas, adj), "");
    for (const char* par : {"PlazoEntrega=Dos semanas", "TRANSPRT_Nombre=Rapido", "TRANSPRT_Poblacion=Irun",
                            "EstadoGlobal=Ofertada", "UnidadMedidaPeso=KG", "CodigoRecargo=RE",
                            "ImporteIVAPortes_Portes=21", "ImportePortes_ConIVA=121",
                            "ImporteIVAPortes_Embalajes=2,1", "ImporteEmbalajes_ConIVA=12,1",
                            })
        EXPECT_TRUE(cabecera.split(kFin).contains(QLatin1String(par))) << par << "\n" << cabecera.toStdString();
    // The totals are worked out again by the sales module rather than written as figures, so the
    // document must agree with what the program itself calculates. The check against 0 rules out a
    // match between two empty totals.
    TTotalesOferta totales{};
    ASSERT_TRUE(TMDOfertas(sesion->Database).CalculaTotalesOferta(12, false, totales));
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "TotalOferta"), ValorATexto(totales[kTotalOferta]));
    EXPECT_EQ(ValorOfertaUBL(l.Cabecera, "SubTotal"), ValorATexto(totales[kSubtotalOferta]));
    EXPECT_NE(totales[kTotalOferta], 0);
    ASSERT_EQ(l.Lineas.size(), 4);
    // The buyer's code comes back as the receiver's article code.
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[0], "CodigoArticulo"), "C-77");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[0], "Descripcion"), "Tornillo");
    // Our article VA leaves under the customer's code A, with VA beside it as the supplier's code.
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[1], "CodigoArticulo"), "A");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[1], "PROVARTI_CodigoAlternativo"), "VA");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[2], "CodigoArticulo"), "");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[2], "Descripcion"), "Arandela plana");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[3], "CodigoArticulo"), "C-78");
    // The "++" line is joined to the description, and only the line after it is left as extended
    // text.
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[3], "Descripcion"), "Tuerca hexagonal de seguridad con arandela");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[3], "DescripcionAmpliada"), "Galvanizada");
    EXPECT_TRUE(l.Adjuntos.isEmpty());
}

// Four attachments are stored and only two may leave; the other two test the limits of the
// selection.
TEST_P(OfertaUBLZoveNet, AttachmentsGoOnlyWhenAgreed)
{
    Oferta12();
    Adjunto("OFERTA", "12", "Plano", "plano.pdf");
    // A name with a path and without an extension: it must go out as foto.PDF, without the "../"
    // and with its stored type as the extension.
    Adjunto("LOFERTA", "12|1", "Foto", "../foto");
    // Imported attachments are stored under an identifier beginning with "Entrada-Documento",
    // which is what keeps them from being sent back.
    Adjunto("OFERTA", "12", "Entrada-Documento000", "recibido.pdf");
    // Key 120 begins with 12, so a selection by a plain prefix of the quote's number would wrongly
    // take it.
    Adjunto("OFERTA", "120", "Otro", "otro.pdf");
    // Silent: the answer is "NO", nothing goes.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    EXPECT_TRUE(LeerOferta(intercambio->GenerarOfertaUBLZoveNet(12)).Adjuntos.isEmpty());
    // Speech is restored before the scripted answers, since a silent process takes "NO" by itself.
    TMensajeria::Instance().GradoSilencioProceso.clear();
    sink.Script({"NO"});
    EXPECT_TRUE(LeerOferta(intercambio->GenerarOfertaUBLZoveNet(12)).Adjuntos.isEmpty());
    EXPECT_TRUE(Preguntado(kPreguntaOferta));
    sink.Script({"SI"});
    const QString ruta = intercambio->GenerarOfertaUBLZoveNet(12);
    // The header's and the line's, never a received one nor another quote's.
    const TLeido l = LeerOferta(ruta);
    // Fatal, because the checks below index both entries. The header's attachment comes before the
    // line's.
    ASSERT_EQ(l.Adjuntos.size(), 2) << l.Adjuntos.join(" ").toStdString();
    EXPECT_TRUE(l.Adjuntos[0].startsWith("12;")) << l.Adjuntos[0].toStdString();
    EXPECT_TRUE(l.Adjuntos[0].endsWith("/plano.pdf")) << l.Adjuntos[0].toStdString();
    EXPECT_TRUE(l.Adjuntos[1].startsWith("12|1;")) << l.Adjuntos[1].toStdString();
    EXPECT_TRUE(l.Adjuntos[1].endsWith("/foto.PDF")) << l.Adjuntos[1].toStdString();
    // The files written to be sent are gone.
    EXPECT_TRUE(QDir(TModuloDatos::CarpetaPrivadaAdjuntos())
                    .entryList({"ubl-*"}, QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_P(OfertaUBLZoveNet, RequestGoesOutWithTheSuppliersCodes)
{
    // Our reception address is the other end's delivery address, so it is stored in DIRRECEP but
    // read back as DIRCCION_Direccion.
    Ejecutar("INSERT INTO DIRRECEP (Codigo, Nombre, Direccion) VALUES ('R1', 'Central', 'Calle 1')");
    Ejecutar("INSERT INTO SOLICTD (NumeroSolicitud, Fecha, CodigoProveedor, FechaLimite, "
             "CodigoDireccionRecepcion, CodigoTransporte, EstadoGlobal) VALUES (5, '2026-03-01', 30, "
             "'2026-03-20', 'R1', 3, 'Pendiente')");
    // The line holds only our article B. VB, the supplier's code expected below, is not in this
    // row and has to be looked up for supplier 30.
    Ejecutar("INSERT INTO LSOLICTD (NumeroSolicitud, Linea, CodigoProveedor, CodigoArticulo, "
             "Descripcion, Cantidad) VALUES (5, 1, 30, 'B', 'Bomba', 3)");
    const QString ruta = intercambio->GenerarSolicitudOfertaUBLZoveNet(5);
    ASSERT_EQ(ruta, Ruta("SolcOferta00000005.xml"));
    QString c, li, a;
    ASSERT_EQ(TbcZNE().ImportarDocumentoSolicitudOfertaUBL(ruta, c, li, a), "");
    const auto h = ParesOfertaUBL(c, kFin);
    EXPECT_EQ(ValorOfertaUBL(h, "NumeroSolicitud"), "5");
    EXPECT_EQ(ValorOfertaUBL(h, "CIF"), "B20999888");
    EXPECT_EQ(ValorOfertaUBL(h, "FechaLimite"), "20/03/2026");
    EXPECT_EQ(ValorOfertaUBL(h, "DIRCCION_Direccion"), "Calle 1");
    EXPECT_EQ(ValorOfertaUBL(h, "TRANSPRT_Nombre"), "Rapido");
    // The inserted request gives no time, so only the presence of one is checked.
    EXPECT_FALSE(ValorOfertaUBL(h, "Hora").isEmpty());
    const auto lineas = LineasOfertaUBL(li);
    ASSERT_EQ(lineas.size(), 1);
    // Our code goes as the buyer's, the supplier's as the seller's.
    EXPECT_EQ(ValorOfertaUBL(lineas[0], "CLIEARTI_CodigoAlternativo"), "B");
    EXPECT_EQ(ValorOfertaUBL(lineas[0], "CodigoArticulo"), "VB");
    // A request that does not exist writes nothing.
    EXPECT_TRUE(intercambio->GenerarSolicitudOfertaUBLZoveNet(6).startsWith("Error:"));
    // The error text alone would not show that no file was begun, so the folder is checked too.
    EXPECT_FALSE(QFile::exists(Ruta("SolcOferta00000006.xml")));
}

// Follows one request through the whole circle, in as a quote and out again, so that what the
// import changes in the texts and codes is shown to be undone by the export.
TEST_P(OfertaUBLZoveNet, RequestComesInAsAQuoteAndGoesBack)
{
    const QString ruta = Solicitud();
    // With 0 as the number and no quotes in the table, the new quote gets number 1, which the
    // attachment keys below rely on.
    ASSERT_EQ(intercambio->ImportarSolicitudOfertaUBLZoveNet(ruta, 0), 1);
    const auto cab = Filas("SELECT CodigoCliente, EstadoGlobal, SuReferencia, FechaSolicitud, "
                           "FechaValidez, CodigoDireccionEnvio, CodigoTransporte, PlazoEntrega, Nombre, "
                           "PersonaContacto, Cambio FROM OFERTA");
    ASSERT_EQ(cab.size(), 1);
    // The customer is found although the document gives the identifier with the country prefix,
    // ESA28000001.
    EXPECT_EQ(cab[0][0].toInt(), 7);
    EXPECT_EQ(cab[0][1].toString(), "Solicitada");
    EXPECT_EQ(cab[0][2].toString(), "S-9");
    EXPECT_EQ(cab[0][3].toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(cab[0][4].toDateTime().date(), QDate(2026, 3, 31));
    // The document brings no codes for address and carrier. These come from matching "Pol. Ind. 3"
    // and "Rapido" with the rows inserted in SetUp.
    EXPECT_EQ(cab[0][5].toString().trimmed(), "1");
    EXPECT_EQ(cab[0][6].toInt(), 3);
    EXPECT_EQ(cab[0][7].toString(), "Urgente");
    // The document says "Comprador S.A.", so this shorter name does not come from it.
    EXPECT_EQ(cab[0][8].toString(), "Comprador");
    EXPECT_EQ(cab[0][9].toString(), "Ane");
    // The request names no exchange rate; the quote still needs one and gets 1.
    EXPECT_EQ(cab[0][10].toDouble(), 1);
    const auto lin = Filas("SELECT Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad, "
                           "Estado, FechaEntrega FROM LOFERTA ORDER BY Linea");
    ASSERT_EQ(lin.size(), 2);
    // An unknown code: in front of the description, cut at 40 with its "++" line.
    EXPECT_TRUE(lin[0][1].toString().isEmpty());
    EXPECT_EQ(lin[0][2].toString(), "[Ref:X1] Tornillo hexagonal galvanizado ");
    EXPECT_EQ(lin[0][3].toString(), "++de métrica ocho\r\nCaja de 100");
    EXPECT_EQ(lin[0][4].toDouble(), 50);
    EXPECT_EQ(lin[0][5].toString(), "Solicitada");
    EXPECT_EQ(lin[0][6].toDateTime().date(), QDate(2026, 3, 20));
    // A code the customer's specification knows: our article with its description there.
    EXPECT_EQ(lin[1][1].toString(), "VA");
    EXPECT_EQ(lin[1][2].toString(), "Válvula del cliente");
    // The attachments by their place in the received list; the files written are gone.
    const auto blob = Filas("SELECT NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre FROM BLOBTAB "
                            "ORDER BY IdObjeto");
    ASSERT_EQ(blob.size(), 2);
    // The sender's keys S-9 and S-9|1 have become those of our quote, 1 and 1|1. The identifiers
    // count through the whole document, not anew for each line.
    EXPECT_EQ(blob[0], (QVariantList{"OFERTA", "1", "Entrada-Documento000", "PDF", "plano.pdf"}));
    EXPECT_EQ(blob[1], (QVariantList{"LOFERTA", "1|1", "Entrada-Documento001", "PNG", "foto.png"}));
    EXPECT_FALSE(QFile::exists(Ruta("plano.pdf")));
    EXPECT_FALSE(QFile::exists(Ruta("foto.png")));

    // Sent back: the code restored, the received attachments not asked about nor sent.
    sink.Script({"SI"});
    // "SI" stands ready as the answer, so the absence of attachments cannot come from a refusal:
    // the received ones are left out before any question arises.
    const TLeido l = LeerOferta(intercambio->GenerarOfertaUBLZoveNet(1));
    ASSERT_EQ(l.Lineas.size(), 2);
    // The stored line has no article and carries X1 only in its description, so this code can come
    // back only from the "[Ref:X1]" prefix.
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[0], "CodigoArticulo"), "X1");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[0], "Descripcion"), "Tornillo hexagonal galvanizado de métrica ocho");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[0], "DescripcionAmpliada"), "Caja de 100");
    EXPECT_EQ(ValorOfertaUBL(l.Lineas[1], "CodigoArticulo"), "A");
    EXPECT_TRUE(l.Adjuntos.isEmpty());
    EXPECT_FALSE(Preguntado(kPreguntaOferta));
}

TEST_P(OfertaUBLZoveNet, SupplierQuoteComesIn)
{
    // The supplier's record lacks the country prefix the document carries.
    Ejecutar("UPDATE PROVEEDR SET CIF = 'B11111111', CodigoFPago = 2, Nombre = 'Suministros' "
             "WHERE Codigo = 31");
    // The document gives just "Calle 1" as the delivery address, which must lead to reception
    // address R2.
    Ejecutar("INSERT INTO DIRRECEP (Codigo, Nombre, Direccion) VALUES ('R2', 'Central', 'Calle 1')");
    // Quote 5 is taken: the number given is followed by the next.
    Ejecutar("INSERT INTO OFERTAP (NumeroOferta, CodigoProveedor) VALUES (5, 30)");
    QString ruta = Recibido(
        "recibida.xml", true,
        {"NumeroOferta=Q-1", "FechaOferta=01/03/2026", "FechaValidez=31/03/2026",
         "PARAGENE_CIF=ESB11111111", "PARAGENE_RazonSocial=Suministros S.L.",
         "DIRCCION_Direccion=Calle 1", "DtoPPago=2,5", "TipoPortes=Pagados", "CantidadLineas=2"},
        {QStringList{"Linea=1", "CLIEARTI_CodigoAlternativo=A", "CodigoArticulo=P-1", "Descripcion=Pieza",
                     "Cantidad=3", "Precio=2,5", "Dto1=10", "Importe=6,75", "PorcentajeIVA=21"}
             .join(kSep),
         QStringList{"Linea=2", "CLIEARTI_CodigoAlternativo=", "CodigoArticulo=NUEVA",
                     "Descripcion=Pieza nueva de un proveedor con un nombre largo", "Cantidad=1"}
             .join(kSep)},
        {"Q-1|2;" + ArchivoAdjunto("x", "secreto")});
    // The sender names its attachment so as to climb out of the folder.
    QFile f(ruta);
    // The name is changed in the finished XML, because the writer gets a path and puts only "x"
    // into the document.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    f.close();
    // Makes sure that there is something to replace. Otherwise the document would stay as it was
    // and the test would pass without trying the path.
    ASSERT_TRUE(texto.contains("filename=\"x\""));
    texto.replace("filename=\"x\"", "filename=\"../../x\"");
    // Closed after reading and opened again with Truncate, so nothing of the old text can remain
    // behind the new.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    f.close();
    // Number 5 is asked for but already in use, so the import answers with the number it really
    // used, 6. The queries below depend on it.
    ASSERT_EQ(intercambio->ImportarOfertaUBLZoveNet(ruta, 5), 6);
    const auto cab = Filas("SELECT CodigoProveedor, Nombre, RazonSocial, SuOferta, EstadoGlobal, Fecha, "
                           "FechaValidez, DtoPPago, CodigoFPago, CodigoDireccionRecepcion, TipoPortes "
                           "FROM OFERTAP WHERE NumeroOferta = 6");
    ASSERT_EQ(cab.size(), 1);
    EXPECT_EQ(cab[0][0].toInt(), 31);
    // The short name is that of the supplier's record, while the legal name beside it is the one
    // in the document.
    EXPECT_EQ(cab[0][1].toString(), "Suministros");
    EXPECT_EQ(cab[0][2].toString(), "Suministros S.L.");
    EXPECT_EQ(cab[0][3].toString(), "Q-1");
    EXPECT_EQ(cab[0][4].toString(), "Ofertada");
    EXPECT_EQ(cab[0][5].toDateTime().date(), QDate(2026, 3, 1));
    EXPECT_EQ(cab[0][6].toDateTime().date(), QDate(2026, 3, 31));
    EXPECT_EQ(cab[0][7].toDouble(), 2.5);
    // The document says nothing of the payment form; 2 was set on supplier 31 at the start of the
    // test.
    EXPECT_EQ(cab[0][8].toInt(), 2);
    // Trimmed because a column of fixed width can come back padded with blanks.
    EXPECT_EQ(cab[0][9].toString().trimmed(), "R2");
    EXPECT_EQ(cab[0][10].toString(), "Pagados");
    const auto lin = Filas("SELECT Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, Importe, "
                           "PorcentajeIVA, Estado, CodigoProveedor FROM LOFERTAP WHERE NumeroOferta = 6 "
                           "ORDER BY Linea");
    ASSERT_EQ(lin.size(), 2);
    EXPECT_EQ(lin[0][1].toString(), "A");
    // For a known article the description is not the "Pieza" of the document, unlike in the next
    // line, where no article was found.
    EXPECT_EQ(lin[0][2].toString(), "A");
    EXPECT_EQ(lin[0][3].toDouble(), 3);
    EXPECT_EQ(lin[0][4].toDouble(), 2.5);
    EXPECT_EQ(lin[0][5].toDouble(), 10);
    // The amount agrees with the other figures of the line: 3 × 2,5 = 7,5, less 10 % gives 6,75.
    EXPECT_EQ(lin[0][6].toDouble(), 6.75);
    EXPECT_EQ(lin[0][7].toDouble(), 21);
    EXPECT_EQ(lin[0][8].toString(), "Ofertada");
    EXPECT_EQ(lin[0][9].toInt(), 31);
    // No article: the line's own description, its first 40 characters.
    EXPECT_TRUE(lin[1][1].toString().isEmpty());
    // Here the unknown code NUEVA is not put in front as "[Ref:...]", as it is when a customer's
    // request comes in, so all 40 characters belong to the description.
    EXPECT_EQ(lin[1][2].toString(), "Pieza nueva de un proveedor con un nombr");
    // The attachment of line 2, its name reduced to a safe base name.
    const auto blob = Filas("SELECT NombreTabla, ClaveTabla, IdObjeto, Nombre FROM BLOBTAB");
    ASSERT_EQ(blob.size(), 1);
    // The sender's key Q-1|2 becomes 6|2, with the number the quote really got and not the 5 that
    // was asked for.
    EXPECT_EQ(blob[0], (QVariantList{"LOFERTAP", "6|2", "Entrada-Documento000", "x"}));
    EXPECT_FALSE(QFile::exists(QDir(carpeta.Path()).filePath("x")));
}

// Each case fails at a different stage, from a file that is not whole XML to an attachment that
// cannot be stored after the rows are written. Whatever the stage, the result is 0, something is
// shown and the five tables stay empty.
TEST_P(OfertaUBLZoveNet, BadDocumentsWriteNothing)
{
    const struct {
        const char* Caso;
        bool Oferta;
        QString Ruta;
        bool SinModulo;
        QString Aviso;
    } casos[] = {
        {"fecha", false, Solicitud("fecha.xml", "31/02/2026"), false,
         "La fecha \"31/02/2026\" no es válida."},
        // The attachments cannot be stored: the quote written before them goes too.
        {"adjunto", false, Solicitud("adjunto.xml"), true,
         "No ha sido posible guardar el documento adjunto plano.pdf"},
        {"roto", false, ArchivoAdjunto("roto.xml", "<RequestForQuotation"), false, {}},
        {"sin CIF", false,
         Recibido("sincif.xml", false, {"NumeroSolicitud=1", "Fecha=01/03/2026"}, {"Linea=1" + kSep + "Cantidad=1"}),
         false, "El archivo XML no tiene el CIF/NIF definido."},
        {"descuento", true,
         Recibido("dto.xml", true, {"PARAGENE_CIF=B20999888"},
                  {"Linea=1" + kSep + "Cantidad=1", "Linea=2" + kSep + "Dto1=diez"}),
         false, "El valor \"diez\" de Dto1 (la línea 2) no es un número."},
    };
    for (const auto& c : casos) {
        // Cleared for each case, so that the last text shown belongs to this import and not to the
        // one before.
        sink.Clear();
        // Set in each round, so the case without a module does not affect those after it.
        ModuloDatos = c.SinModulo ? nullptr : modulo.get();
        EXPECT_EQ(c.Oferta ? intercambio->ImportarOfertaUBLZoveNet(c.Ruta, 0)
                           : intercambio->ImportarSolicitudOfertaUBLZoveNet(c.Ruta, 0),
                  0)
            << c.Caso;
        ASSERT_FALSE(sink.Shown().isEmpty()) << c.Caso;
        if (!c.Aviso.isEmpty()) {
            EXPECT_EQ(sink.Shown().last().text, c.Aviso) << c.Caso;
        }
        // The cases share one database, so a row left by one would also make the later ones fail;
        // the first case named in the output is the one to look at.
        for (const char* t : {"OFERTA", "LOFERTA", "OFERTAP", "LOFERTAP", "BLOBTAB"})
            EXPECT_EQ(Contar(t), 0) << c.Caso << " " << t;
    }
    ModuloDatos = modulo.get();
}

// The tests on texts alone need no database and are plain TESTs; those of this fixture run once
// for each engine.
INSTANTIATE_FOR_ENGINES(OfertaUBLZoveNet);
