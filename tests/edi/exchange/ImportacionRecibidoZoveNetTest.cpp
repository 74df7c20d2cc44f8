// The import of documents received on the loopback Zove Net platform, on both engines: a
// customer order and a goods receipt received again replace the earlier import under its
// number (the receipt's stock and order-line states as one receipt leaves them), a quotation or
// request received again is a new quote and takes only the earlier quote's own attachments, and
// a failure, an owner's refusal, a bad signature, another sender or a user without full access
// leave everything as it was. Then the reception window's command.
#include "RecepcionZoveNetFixture.h"
#include "PlataformaZoveNetEmpresa.h"
#include "RecibidosZoveNet.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "edi/exchange/BandejaEntradaZoveNet.h"
#include "edi/exchange/ImportacionRecibidoZoveNet.h"
#include "edi/exchange/TextosOfertaUBL.h"
#include "edi/exchange/windows/TfODETATRE.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/helperlib/TbcZNE.h"
#include "platform/net/PlataformaZoveNetPrueba.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>

namespace
{
// The quotation test joins the Name=value fields of one line with this middle dot; kFinImportacion
// (CR LF) joins the header entries and the lines with each other before TbcZNE turns them into
// UBL.
const QString kSepImportacion = QStringLiteral("\u00B7");
const QString kFinImportacion = QStringLiteral("\r\n");

// A customer order of our own XML from customer 7 (tax id A28000001) with one line.
QByteArray PedidoRecibido(const QByteArray& Referencia, const QByteArray& Descripcion)
{
    // Referencia becomes the customer's own order number, which the import stores as SuPedido and
    // recognises an earlier order by. Two calls with the same Referencia and another Descripcion
    // give the same order with other content, so the stored line tells which document was kept.
    return "<Pedido><InfoGeneral><Numeros><NumeroTramitador>" + Referencia +
           "</NumeroTramitador></Numeros><Entidades><Tramitador><ListIdentificadores>"
           "<Identificador tipo=\"NIF\">A28000001</Identificador></ListIdentificadores></Tramitador>"
           "</Entidades><Fecha>2026-03-01</Fecha></InfoGeneral><ListLineas><Linea><Nombre><Texto>" +
           Descripcion + "</Texto></Nombre><Cantidad>3</Cantidad><PrecioBruto><Importe>2</Importe></PrecioBruto>"
                         "</Linea></ListLineas></Pedido>";
}

// While it lives, every record search answers `Respuesta` and every message goes to it, and
// each notes whether the database's transaction was open at that moment.
class TTransaccionAnotada : public THeadlessMessageSink
{
public:
    // Neither pointer is owned: the database and the earlier sink must outlive this object.
    TTransaccionAnotada(TXOQDatabase* Db, TMessageSink* Anterior, const QVariant& Respuesta)
        : m_db(Db)
        , m_anterior(Anterior)
    {
        // From here the messages reach this object and no longer the fixture's sink, so Mostrado
        // sees none of them and a test has to read Shown() of this object.
        TMensajeria::Instance().SetSink(this);
        // The handler captures this, so it must not stay installed after the object is gone; the
        // destructor removes it.
        InteraccionDatos().BuscarRegistro = [this, Respuesta](const QString&, const QString&) {
            Abiertas << m_db->InTransaction();
            return Respuesta;
        };
    }
    ~TTransaccionAnotada() override
    {
        // The earlier sink comes back, whereas the search handler is emptied and not restored to
        // one set before.
        TMensajeria::Instance().SetSink(m_anterior);
        InteraccionDatos().BuscarRegistro = nullptr;
    }
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override
    {
        // The state is noted before the base class picks the scripted answer, so a message counts
        // even when its script has run out.
        Abiertas << m_db->InTransaction();
        return THeadlessMessageSink::Show(kind, text, defaultAnswer, masked);
    }
    // One entry for each search or message, in the order they came; true means the transaction was
    // open. Clear() of the sink does not empty this list, so it adds up over several imports
    // unless a test clears it.
    QList<bool> Abiertas;

private:
    TXOQDatabase* m_db;
    TMessageSink* m_anterior;
};
} // namespace

// Runs the import against a prepared platform and compares the tables before and after as text.
// Importar is the usual way in: it clears the messages, scripts the answers and runs one import,
// after which Mostrado and Filas look at what that import told and left.
class ImportacionRecibidoZoveNet : public TConPlataformaZoveNet<RecepcionZoveNetTest>
{
protected:
    void SetUp() override
    {
        TConPlataformaZoveNet<RecepcionZoveNetTest>::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPEDIDO", "OFERTA", "LOFERTA", "OFERTAP", "LOFERTAP", "SOLICTD", "LSOLICTD", "BLOBTAB",
                              "DOCUTRON", "PARAOPRO", "PARAPEDI", "USUARIO", "RUTAAUX", "OPERAUX", "COMPOAUX",
                              "OPALTAUX", "MARGNAUX"})
            Tabla(QString::fromLatin1(t));
        // A user with every right, and one who may only read the receipts.
        ASSERT_TRUE(General().Execute("INSERT INTO USUARIO (Codigo, Categoria) VALUES ('TODO', 'Normal')").ok);
        ASSERT_TRUE(General()
                        .Execute("INSERT INTO USUARIO (Codigo, Categoria, ProgramasSoloLectura) VALUES ('LECTOR', "
                                 "'Normal', ?)",
                                 {QStringLiteral("Introducción de Registros de Entrada (Recepciones)")})
                        .ok);
        ASSERT_TRUE(General()
                        .Execute("INSERT INTO USUARIO (Codigo, Categoria, ProgramasNoAccesibles) VALUES ('NADIE', "
                                 "'Normal', ?)",
                                 {QStringLiteral("Introducción de Registros de Entrada (Recepciones)")})
                        .ok);
        // The active user is a global shared with other tests; the earlier value is kept for
        // TearDown to put back.
        m_usuario = std::exchange(CodigoUsuarioActivo, QStringLiteral("TODO"));
        // Supplier 31 gets the tax id that the quotation document carries as ESB11111111, so its
        // sender can be found.
        Ejecutar("UPDATE PROVEEDR SET CIF = 'B11111111' WHERE Codigo = 31");
        ASSERT_TRUE(ApuntarPlataformaZoveNet(Empresa(), *odette));
        bandeja = std::make_unique<TBandejaEntradaZoveNet>(*intercambio, *odette);
        // Messages told while setting up are dropped, so that a test only sees those of its own
        // imports.
        sink.Clear();
    }
    void TearDown() override
    {
        // The inbox was built over the exchange and the module, so it is destroyed before the base
        // class tears down.
        bandeja.reset();
        InstalarPlataformaZoveNet({});
        CodigoUsuarioActivo = m_usuario;
        RecepcionZoveNetTest::TearDown();
    }
    // The platform holds each document under its id, signed unless said otherwise.
    void Documentos(const QList<std::tuple<int, QByteArray, bool>>& Documentos)
    {
        // The ids are the keys of a JSON object, so they are written as text, and an id given
        // twice keeps only its last document.
        QJsonObject d;
        for (const auto& [id, bytes, firmado] : Documentos)
            d.insert(QString::number(id), FirmadoZoveNet(bytes, firmado));
        Plataforma().Preparar({{"documents", d}});
    }
    static TDocumentoBandejaZoveNet Fila(int Id, const QString& CIF, const QString& Formato = "ZNE",
                                         const QString& Estado = "NEW")
    {
        // The defaults describe a document not yet downloaded in our own XML. Passing DOWNLOADED
        // as the state makes the import ask first whether to repeat the download.
        TDocumentoBandejaZoveNet d;
        d.Id = Id;
        d.CIF = CIF;
        d.SuperEstado = "OPEN";
        d.Estado = Estado;
        d.Formato = Formato;
        return d;
    }
    int Importar(const TDocumentoBandejaZoveNet& d, const QString& tipo, const QStringList& respuestas = {},
                 const std::function<void(int)>& punto = {})
    {
        // The messages and answers of the previous import are dropped, so Mostrado speaks of the
        // last import only. A new importer is made each time and no state passes from one call to
        // the next except through the database and the inbox.
        sink.Clear();
        sink.Script(respuestas);
        TImportacionRecibidoZoveNet importacion(*bandeja, *intercambio, *odette);
        // The importer calls this hook with a step number. The tests throw at step 2, when the
        // earlier document is deleted and the new one written but not yet kept, to check that
        // everything is undone.
        importacion.PuntoControl = punto;
        TDestinoRecibidoZoveNet destino;
        const int numero = importacion.Importar(d, tipo, destino);
        // 0 means that nothing was imported, whether declined, refused or failed. Any other value
        // is the document's number, and the destination must hold that number alone as its key.
        if (numero != 0) {
            EXPECT_EQ(destino.Clave, QVariantList{numero});
        }
        return numero;
    }
    // The fixture's delivery note received (document 821) and imported once: its receipt's number.
    int AlbaranImportado()
    {
        QFile f(Archivo());
        // A missing file and a failed import both give 0, so callers assert on the number before
        // going on.
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        Documentos({{821, f.readAll(), true}});
        return Importar(Fila(821, "B20999888"), "Albaran");
    }
    bool Mostrado(const QString& texto) const
    {
        // A part of the text is enough, because many messages end in details that the tests do not
        // fix.
        for (const auto& e : sink.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }
    QString Filas(const QString& sql)
    {
        // Columns are joined with commas and rows with spaces: orders 41 and 42 read as "41,70
        // 42,PO-9". A null or empty column leaves nothing before its comma, as in ",AL7". A query
        // that fails marks the test as failed and gives an empty text.
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList v;
            for (const QVariant& x : f)
                v << x.toString();
            filas << v.join(',');
        }
        return filas.join(' ');
    }
    // The receipts with their lines, movements, movement records and the order lines' states.
    QString Recepciones()
    {
        return Filas("SELECT NumeroRegistro, NumeroAlbaran, CodigoProveedor FROM ENTRADA ORDER BY NumeroRegistro") +
               "|" + Filas("SELECT NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroPedido, LineaPedido FROM "
                           "LENTRADA ORDER BY NumeroRegistro, Linea") +
               "|" + Filas("SELECT COUNT(*), SUM(Cantidad) FROM MOVIMTO") + "|" +
               Filas("SELECT COUNT(*) FROM LENTRMOV") + "|" + EstadoLineaPedido(70, 1) + "," + EstadoLineaPedido(70, 2);
    }
    QString Adjunto(const char* tabla, const QString& clave)
    {
        // Each call overwrites the same file, so it is closed before the module reads it. The key
        // is the document's number for a header, such as "12", and number and line for a line,
        // such as "12|1".
        const QString ruta = carpeta.Path() + "/adjunto.pdf";
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF " + clave.toUtf8());
        f.close();
        EXPECT_TRUE(modulo->SetArchivoEnBLOBTAB(tabla, clave, "Doc", "PDF", ruta, "adjunto.pdf"));
        return ruta;
    }
    // A UBL quotation (Oferta) or request as the other end's writer makes it.
    QByteArray Ubl(bool oferta, const QStringList& cabecera, const QStringList& lineas)
    {
        // The writer only produces files, so the document goes through the temporary folder and is
        // removed once read; the next call then cannot pick up an earlier one. An empty result
        // from the writer means success.
        const QString ruta = carpeta.Path() + "/ubl.xml";
        TbcZNE zne;
        const QString r = oferta ? zne.GenerarDocumentoOfertaUBL(ruta, cabecera.join(kFinImportacion), lineas.join(kFinImportacion), {}, {})
                                 : zne.GenerarDocumentoSolicitudOfertaUBL(ruta, cabecera.join(kFinImportacion), lineas.join(kFinImportacion), {});
        EXPECT_EQ(r, "");
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QFile::remove(ruta);
        return bytes;
    }
    std::unique_ptr<TBandejaEntradaZoveNet> bandeja;
    QString m_usuario;
};

TEST_P(ImportacionRecibidoZoveNet, OrderReceivedAgainReplacesTheEarlierUnderItsNumber)
{
    // Same customer and same PO-9 in both documents; only the line's description differs, which
    // shows whose content is stored.
    Documentos({{701, PedidoRecibido("PO-9", "Primera"), true}, {702, PedidoRecibido("PO-9", "Segunda"), true}});
    const int numero = Importar(Fila(701, "ESA28000001"), "Pedido");
    // The fixture already holds order 41, so the first import takes the next number.
    ASSERT_EQ(numero, 42) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    EXPECT_EQ(Filas("SELECT Descripcion FROM LPEDIDO WHERE NumeroRegistro = 42"), "Primera");

    // Declined, the earlier order stays as it is.
    EXPECT_EQ(Importar(Fila(702, "ESA28000001", "ZNE", "DOWNLOADED"), "Pedido", {"SI", "NO"}), 0);
    EXPECT_TRUE(Mostrado("El documento indicado ya ha sido descargado e integrado en Telvan. ¿Desea volver a repetir"));
    EXPECT_TRUE(Mostrado("Ya existe un pedido con el número 42 para el cliente 7 y Su/Pedido N.PO-9. ¿Desea "
                         "sustituirlo con esta nueva descarga?"));
    EXPECT_EQ(Filas("SELECT Descripcion FROM LPEDIDO WHERE NumeroRegistro = 42"), "Primera");

    // A failure after the earlier order was deleted and the new one written leaves the earlier.
    EXPECT_EQ(Importar(Fila(702, "ESA28000001"), "Pedido", {"SI"},
                       [](int paso) {
                           if (paso == 2)
                               throw std::runtime_error("averia");
                       }),
              0);
    EXPECT_TRUE(Mostrado("averia"));
    // The whole table is listed, so a third order, or harm to the unrelated order 41, would show
    // as well.
    EXPECT_EQ(Filas("SELECT NumeroRegistro, SuPedido FROM PEDIDO ORDER BY NumeroRegistro"), "41,70 42,PO-9");
    EXPECT_EQ(Filas("SELECT Descripcion FROM LPEDIDO WHERE NumeroRegistro = 42"), "Primera");

    // The same document without the failure: the order keeps number 42 and only its content
    // changes.
    EXPECT_EQ(Importar(Fila(702, "ESA28000001"), "Pedido", {"SI"}), 42);
    EXPECT_EQ(Filas("SELECT NumeroRegistro, SuPedido FROM PEDIDO ORDER BY NumeroRegistro"), "41,70 42,PO-9");
    EXPECT_EQ(Filas("SELECT Descripcion FROM LPEDIDO WHERE NumeroRegistro = 42"), "Segunda");
}

TEST_P(ImportacionRecibidoZoveNet, ReceiptReplacedLeavesTheStockOfOneReceipt)
{
    QFile f(Archivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Documentos({{801, f.readAll(), true}});
    const int numero = Importar(Fila(801, "B20999888"), "Albaran");
    ASSERT_NE(numero, 0) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    // The header names no order of ours ("Ninguno" reads as 0): warned, and imported all the same.
    EXPECT_TRUE(Mostrado("El Pedido N. 0 correspondiente al Albarán N. 7 no existe."));
    // The state after a single import is the measure for everything below: a replacement that did
    // not undo the earlier stock would double the movements and their quantity.
    const QString una = Recepciones();
    EXPECT_TRUE(una.endsWith("|2|Terminado,Pendiente")) << qPrintable(una);

    // The same document again, accepted: the receipt must come back under its own number.
    EXPECT_EQ(Importar(Fila(801, "B20999888"), "Albaran", {"SI"}), numero);
    EXPECT_TRUE(Mostrado("Ya existe un reg. de entrada con el número " + QString::number(numero) +
                         " para el proveedor 30 y Su/Albaran N.7. "));
    EXPECT_EQ(Recepciones(), una);

    // A failure injected after the new import leaves the earlier receipt whole.
    const QString movimientos = Filas("SELECT NumeroMovimiento FROM LENTRADA ORDER BY Linea");
    EXPECT_EQ(Importar(Fila(801, "B20999888"), "Albaran", {"SI"},
                       [](int paso) {
                           if (paso == 2)
                               throw std::runtime_error("averia");
                       }),
              0);
    EXPECT_EQ(Recepciones(), una);
    EXPECT_EQ(Filas("SELECT NumeroMovimiento FROM LENTRADA ORDER BY Linea"), movimientos);

    // An invoiced receipt is not replaced: the owner says why.
    Ejecutar("UPDATE LENTRADA SET NumeroFactura = 'F1' WHERE Linea = 1");
    const QString facturada = Recepciones();
    EXPECT_EQ(Importar(Fila(801, "B20999888"), "Albaran", {"SI"}), 0);
    EXPECT_TRUE(Mostrado("No se puede eliminar el registro: " + QString::number(numero) + " por estar ya facturado."));
    EXPECT_EQ(Recepciones(), facturada);
}

TEST_P(ImportacionRecibidoZoveNet, NothingWrittenWithoutSignatureSenderOrRight)
{
    QFile f(Archivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray albaran = f.readAll();
    // Both documents hold the same bytes, so the signature is the only difference between them.
    Documentos({{811, albaran, true}, {812, albaran, false}});
    const int numero = Importar(Fila(811, "B20999888"), "Albaran");
    ASSERT_NE(numero, 0);
    const QString antes = Recepciones();
    // Each case breaks one condition and keeps the others. The last gives the sender with its ES
    // prefix, which the import accepts for B20999888, so it is the read-only right that stops it.
    const struct {
        int Id;
        const char* CIF;
        const char* Usuario;
        const char* Mensaje;
    } casos[] = {
        {812, "B20999888", "TODO", "Se ha producido un error comprobando la firma del documento 812. Error: "},
        {811, "B99999999", "TODO", "El remitente del documento no coincide con el CIF/NIF B99999999"},
        {811, "ESB20999888", "LECTOR",
         "¡Vd. no tiene acceso total al programa Introducción de Registros de Entrada (Recepciones)!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Mensaje);
        // The user is changed before the import runs, since the rights looked at are those of the
        // active user.
        CodigoUsuarioActivo = c.Usuario;
        EXPECT_EQ(Importar(Fila(c.Id, c.CIF), "Albaran", {"SI"}), 0);
        EXPECT_TRUE(Mostrado(c.Mensaje));
        // SI was ready in the script, yet the question must not appear: signature, sender and
        // rights are checked before the user is asked about replacing.
        EXPECT_FALSE(Mostrado("Ya existe un reg. de entrada"));
        EXPECT_EQ(Recepciones(), antes);
    }
    // A user the window is closed to is told once.
    CodigoUsuarioActivo = "NADIE";
    EXPECT_EQ(Importar(Fila(811, "B20999888"), "Albaran", {"SI"}), 0);
    // Counting the messages that speak of access, and not just finding one, catches a notice
    // repeated by two separate checks.
    int acceso = 0;
    for (const auto& e : sink.Shown())
        acceso += e.text.contains("acceso") ? 1 : 0;
    EXPECT_EQ(acceso, 1);
    EXPECT_EQ(Recepciones(), antes);
    // With full rights again, the 0 of the invoice below comes from its kind and not from the
    // user.
    CodigoUsuarioActivo = "TODO";
    // A supplier invoice is checked and downloaded, never imported.
    Documentos({{813, "<Factura><InfoGeneral><Entidades><Tramitador><ListIdentificadores><Identificador tipo=\"NIF\">"
                      "B20999888</Identificador></ListIdentificadores></Tramitador></Entidades><NumeroFactura>15"
                      "</NumeroFactura></InfoGeneral></Factura>",
                 true}});
    EXPECT_EQ(Importar(Fila(813, "B20999888"), "Factura"), 0);
    EXPECT_TRUE(sink.Shown().isEmpty());
    // The downloaded file is named after kind, id and the row's tax id.
    EXPECT_TRUE(QFile::exists(bandeja->CarpetaDocumentos() + "/Factura_813_B20999888.xml"));
    EXPECT_EQ(Recepciones(), antes);
}

TEST_P(ImportacionRecibidoZoveNet, QuotesReceivedAgainAreNewAndTakeOnlyTheirOwnAttachments)
{
    // Socio is the end of an INSERT: %1 takes the quote's number and %2 its reference, so the
    // first case at 12 gives "VALUES (12, 31, 'Q-5')". Listado is the sender as the inbox row
    // names it.
    const struct {
        const char* Tipo;
        const char* Tabla;
        const char* Lineas;
        const char* Socio;
        const char* Referencia;
        const char* Listado;
        QByteArray Documento;
        const char* Pregunta;
        const char* Linea; // the new line as its importer writes it
    } casos[] = {
        {"Oferta", "OFERTAP", "LOFERTAP", "CodigoProveedor, SuOferta) VALUES (%1, 31, '%2')", "Q-5", "ESB11111111",
         Ubl(true, {"NumeroOferta=Q-5", "FechaOferta=01/03/2026", "PARAGENE_CIF=ESB11111111", "CantidadLineas=1"},
             {QStringList{"Linea=1", "CodigoArticulo=VA", "Descripcion=Nueva", "Cantidad=3"}.join(kSepImportacion)}),
         "Ya existe un reg. de oferta con el número 12 para el proveedor 31 y Su/Oferta N.Q-5. ", "Nueva"},
        {"SolcOferta", "OFERTA", "LOFERTA", "CodigoCliente, SuReferencia) VALUES (%1, 7, '%2')", "S-9", "ESA28000001",
         Ubl(false, {"NumeroSolicitud=S-9", "Fecha=05/03/2026", "PARAGENE_CIF=ESA28000001", "CantidadLineas=1"},
             {QStringList{"Linea=1", "CodigoArticulo=VA", "Descripcion=Nueva", "Cantidad=3"}.join(kSepImportacion)}),
         "Ya existe un reg. de oferta con el número 12 para el cliente 7 y Su/Referencia N.S-9. ",
         "[Ref:VA] Nueva"},
    };
    // Raised before each use, so the two cases receive documents 901 and 902.
    int id = 900;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Tipo);
        const QString tabla = c.Tabla, lineas = c.Lineas;
        // 12 carries the reference of the incoming document and 123 another. The text "12" also
        // begins "123" and "123|1", so deleting attachments by a loose prefix would take those of
        // the other quote, and the checks below would show it.
        for (int n : {12, 123}) {
            Ejecutar("INSERT INTO " + tabla + " (NumeroOferta, " + QString(c.Socio).arg(n).arg(n == 12 ? c.Referencia : "OTRA"));
            Ejecutar("INSERT INTO " + lineas + " (NumeroOferta, Linea, Descripcion) VALUES (?, 1, 'Vieja')", {n});
            Adjunto(c.Tabla, QString::number(n));
            Adjunto(c.Lineas, QString::number(n) + "|1");
        }
        // The document carries its namespaces and prefixes, and a comment over several lines.
        QByteArray documento = c.Documento;
        // Skips the XML declaration, then finds the end of the root's opening tag, so the comment
        // lands just inside the root element.
        const qsizetype raiz = documento.indexOf('>', documento.indexOf("?>") + 2) + 1;
        documento.insert(raiz, "<!-- recibido\r\n de Zove Net -->");
        Documentos({{++id, documento, true}});
        // The highest number is 123, so the new quote is 124; unlike an order or a receipt, it
        // does not take over number 12.
        EXPECT_EQ(Importar(Fila(id, c.Listado, "UBL20"), c.Tipo, {"SI"}), 124)
            << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
        EXPECT_TRUE(Mostrado(c.Pregunta));
        EXPECT_EQ(Filas("SELECT NumeroOferta FROM " + tabla + " ORDER BY NumeroOferta"), "123 124");
        EXPECT_EQ(Filas("SELECT NumeroOferta, Descripcion FROM " + lineas + " ORDER BY NumeroOferta"),
                  QString("123,Vieja 124,") + c.Linea);
        // Reads the table anew at each call, so the same list can be compared before and after an
        // import.
        const auto adjuntos = [&] {
            return Filas("SELECT NombreTabla, ClaveTabla FROM BLOBTAB WHERE NombreTabla IN ('" + tabla + "', '" +
                         lineas + "') ORDER BY NombreTabla, ClaveTabla");
        };
        // The line table sorts before the header table. Only the attachments of 123 remain: those
        // of 12 went with it and the new quote has none.
        EXPECT_EQ(adjuntos(), lineas + ",123|1 " + tabla + ",123");

        // Received once more, the replaced quote is now the highest: a failure after the new
        // import leaves it whole with its attachments, and then it does not lend its number.
        Adjunto(c.Tabla, "124");
        Adjunto(c.Lineas, "124|1");
        const QString todo = adjuntos();
        EXPECT_EQ(Importar(Fila(id, c.Listado, "UBL20"), c.Tipo, {"SI"},
                           [](int paso) {
                               if (paso == 2)
                                   throw std::runtime_error("averia");
                           }),
                  0);
        EXPECT_TRUE(Mostrado("averia"));
        EXPECT_EQ(Filas("SELECT NumeroOferta FROM " + tabla + " ORDER BY NumeroOferta"), "123 124");
        EXPECT_EQ(Filas("SELECT NumeroOferta, Descripcion FROM " + lineas + " ORDER BY NumeroOferta"),
                  QString("123,Vieja 124,") + c.Linea);
        EXPECT_EQ(adjuntos(), todo);
        // With 124 deleted the highest number left would be 123, and counting from there would
        // give 124 again. Getting 125 shows that the replaced quote still counts when the number
        // is chosen.
        EXPECT_EQ(Importar(Fila(id, c.Listado, "UBL20"), c.Tipo, {"SI"}), 125)
            << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
        EXPECT_EQ(Filas("SELECT NumeroOferta FROM " + tabla + " ORDER BY NumeroOferta"), "123 125");
        EXPECT_EQ(adjuntos(), lineas + ",123|1 " + tabla + ",123");
    }
}

// With warehouse control on, a replaced receipt's warehouses are chosen before its transaction
// opens, and whatever the owner and the importer tell is shown after it has ended.
TEST_P(ImportacionRecibidoZoveNet, NothingAskedOrShownWhileTheReplacementIsOpen)
{
    // This first import runs before warehouse control is switched on, so the searches noted later
    // belong to the replacements.
    const int numero = AlbaranImportado();
    ASSERT_NE(numero, 0);

    ParametroAlmacen("ControlAlmacenes", "SI");
    TTransaccionAnotada anotado(odette->Database(), &sink, QVariantList{"AL2"});
    // Whether the transaction was open at each search or message.
    const QList<bool>& abiertas = anotado.Abiertas;
    // The fixture's Importar scripts its own sink, which receives nothing while anotado is
    // installed, so the import is run here with the answers given to anotado.
    const auto importar = [&](const std::function<void(int)>& punto) {
        anotado.Clear();
        anotado.Script({"SI"});
        TImportacionRecibidoZoveNet importacion(*bandeja, *intercambio, *odette);
        importacion.PuntoControl = punto;
        TDestinoRecibidoZoveNet destino;
        return importacion.Importar(Fila(821, "B20999888"), "Albaran", destino);
    };
    EXPECT_EQ(importar([](int paso) {
                  if (paso == 2)
                      throw std::runtime_error("averia");
              }),
              0);
    // Checked before last(), which must not be called on an empty list.
    ASSERT_FALSE(anotado.Shown().isEmpty());
    EXPECT_TRUE(anotado.Shown().last().text.contains("averia"));
    EXPECT_EQ(importar({}), numero);
    // Keeps the next check from passing on an empty list: two searches and a message make at least
    // 3 entries for each import, and both imports add to the same list.
    EXPECT_GE(abiertas.size(), 6); // two lines searched and at least one message, twice
    EXPECT_FALSE(abiertas.contains(true));
    // Both lines carry the warehouse that the searches answered.
    EXPECT_EQ(Filas("SELECT CodigoAlmacenEntrada FROM LENTRADA ORDER BY Linea"), "AL2 AL2");
}

// Every warehouse search cancelled: the lines go into the default entry warehouse, as a receipt
// line without one does; with no default the import stops before the replacement opens, and the
// earlier receipt stays. Nothing is asked or shown while the transaction is open.
TEST_P(ImportacionRecibidoZoveNet, AllWarehouseSearchesCancelled)
{
    const int numero = AlbaranImportado();
    ASSERT_NE(numero, 0);
    // Reads the warehouse both on the line and on its movement; the left join keeps a line in the
    // text even when it has no movement.
    const auto recepcion = [this] {
        return Filas("SELECT E.NumeroRegistro, L.Linea, L.CodigoAlmacenEntrada, M.CodigoAlmacen "
                     "FROM ENTRADA E "
                     "JOIN LENTRADA L ON L.NumeroRegistro = E.NumeroRegistro "
                     "LEFT JOIN MOVIMTO M ON M.Numero = L.NumeroMovimiento ORDER BY "
                     "E.NumeroRegistro, L.Linea");
    };
    const QString antes = recepcion();

    ParametroAlmacen("ControlAlmacenes", "SI");
    // An empty answer is what a cancelled search returns.
    TTransaccionAnotada anotado(odette->Database(), &sink, QVariant()); // every search cancelled
    QList<bool>& abiertas = anotado.Abiertas;
    // The refused case has to run first: it compares with the earlier receipt, which the second
    // case replaces.
    const struct {
        const char* PorDefecto;
        bool Importada;
        const char* Mensaje;
    } casos[] = {
        {"", false, "¡La línea 1 (artículo "},
        {"AL7", true, "¿Desea"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.PorDefecto);
        ParametroAlmacen("AlmacenEntrada", c.PorDefecto);
        // The notes are emptied together with the messages, because the count below is for one
        // import.
        abiertas.clear();
        anotado.Clear();
        // The replacement's question, then an answer to any warehouse asked for while writing.
        anotado.Script({"SI", "AL9", "AL9"});
        TImportacionRecibidoZoveNet importacion(*bandeja, *intercambio, *odette);
        TDestinoRecibidoZoveNet destino;
        const int importada = importacion.Importar(Fila(821, "B20999888"), "Albaran", destino);
        EXPECT_EQ(importada != 0, c.Importada);
        bool mostrado = false;
        for (const auto& m : anotado.Shown())
            mostrado = mostrado || m.text.contains(QString::fromUtf8(c.Mensaje));
        EXPECT_TRUE(mostrado);
        // One search for each of the two lines plus every message shown, all with the transaction
        // closed. With three messages, for example, that makes 5; a search repeated for a line
        // would break the sum.
        EXPECT_EQ(abiertas.count(false), 2 + anotado.Shown().size()) << abiertas.size();
        EXPECT_FALSE(abiertas.contains(true));
        if (!c.Importada) {
            EXPECT_EQ(recepcion(), antes);
            continue;
        }
        EXPECT_EQ(importada, numero);
        // The default goes to the stock movement and the line's own warehouse stays empty, so each
        // row reads ",AL7".
        EXPECT_EQ(Filas("SELECT CodigoAlmacenEntrada, M.CodigoAlmacen FROM LENTRADA L "
                        "JOIN MOVIMTO M ON M.Numero = L.NumeroMovimiento ORDER BY L.Linea"),
                  ",AL7 ,AL7");
    }
}

// The window's command over the same company and platform.
TEST_P(ImportacionRecibidoZoveNet, WindowImportsTheCurrentRowAndOffersItsDocument)
{
    Plataforma().Preparar(
        {{"received", QJsonArray{RecibidoZoveNet(721, "ORDER", "XMLTLR06a", QDateTime(Reloj::Hoy(), QTime(9, 0)),
                                                 "ESA28000001")}},
         {"documents", QJsonObject{{"721", FirmadoZoveNet(PedidoRecibido("PO-21", "Del buzón"))}}}});
    // The window is given the same module as the fixture, so what it imports can be read from the
    // same company tables.
    TfODETATRE w(nullptr, odette.get());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.DescargarelArchivoeImportarloenTelvan1->Caption(), "Descargar el Archivo e Importarlo en Telvan");
    // The command stays disabled until a kind of document is chosen; the click on customer orders
    // enables it.
    EXPECT_FALSE(w.DescargarelArchivoeImportarloenTelvan1->Enabled());
    w.rbPedidoClienteZNE->click();
    EXPECT_TRUE(w.DescargarelArchivoeImportarloenTelvan1->Enabled());
    w.pbConectar->click();
    // The command works on the current row of this dataset, so going on with another row would
    // make the checks below meaningless.
    ASSERT_EQ(w.Temporal->FieldByName("IdDocumentoZNET")->AsInteger(), 721);
    sink.Clear();
    // PO-21 is new, so no replacement is asked about and the one answer goes to the offer to open
    // the order. NO opens no window, hence the null result.
    sink.Script({"NO"});
    EXPECT_EQ(w.DescargarelArchivoeImportarloenTelvan1Click(), nullptr);
    EXPECT_TRUE(Mostrado("¿Desea acceder al documento importado en este momento?"));
    EXPECT_EQ(Filas("SELECT NumeroRegistro, SuPedido FROM PEDIDO WHERE SuPedido = 'PO-21'"), "42,PO-21");
    EXPECT_EQ(Filas("SELECT Descripcion FROM LPEDIDO WHERE NumeroRegistro = 42"), "Del buzón");
    // No progress text may be left in the status bar once the command ends.
    EXPECT_EQ(w.StatusBar1->text(), "");
}

// The tests above are parameterised and run only through this line, once for each engine.
INSTANTIATE_FOR_ENGINES(ImportacionRecibidoZoveNet);
