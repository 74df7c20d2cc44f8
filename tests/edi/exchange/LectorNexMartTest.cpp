// NexMart order files read by their template into the message store on both engines: position
// groups, messages, code look-ups, number and date forms, the preview and the all-or-nothing
// storing of each message.
#include "edi/messages/OdetteFixture.h"

#include "edi/exchange/LectorNexMart.h"
#include "edi/exchange/LecturaNexMart.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace
{

// Each entry reads Field=RECORD.position, counted from 1 with the record's name as position 1, so
// in "HDR;N1;2026-01-05" HDR.2 is N1 and HDR.3 the date. Cantidad stands in both [LINEAS] and
// [PIE]: the footer's 99 in the file below must not replace the 12.5 of the last position.
const char* kPlantilla = "[SISTEMA]\r\nNorma=NexMart\r\n"
                         "[CABECERA]\r\nNumeroMensaje=HDR.2\r\nFechaMensaje=HDR.3\r\nFormatoMensaje=HDR.4\r\n"
                         "SuProveedor=HDR.5\r\nPuntoDescarga=DP.2\r\nPuntoDescargaCentral=DP.3\r\nSuPedido=ORD.2\r\n"
                         "[LINEAS]\r\nCodigoEAN=POS.3\r\nCodigoAlternativo=POS.4\r\nCodigoArticulo=POS.5\r\n"
                         "Cantidad=POS.6\r\nPrecio=POS.7\r\nDescuento1=POS.8\r\nFechaEntrega=DEL.2\r\n"
                         "DescripcionAmpliada=TXT.2\r\n"
                         "[PIE]\r\nCantidad=FOT.2\r\n";

// Two messages: the first with a position and its continuation line (two records), and a
// position whose only line carries its keys; the second with one position.
const char* kFichero = "HDR;N1;2026-01-05;ORDERS;SP1\r\n"
                       "  DP;;PT1\r\n"
                       "ORD;PED-77\r\n"
                       "POS;1;8412345678905;;;12.5;3,25;10\r\n"
                       "DEL;20260110'TXT;Tornillo de cabeza hexagonal con arandela y tuerca incluidas\r\n"
                       "POS;2;;SU-REF-2;;12,5\r\n"
                       "DEL;2026/01/12\r\n"
                       "FOT;99\r\n"
                       "HDR;N2;20260201;ORDERS;SP1\r\n"
                       "POS;1;;;ART-9;4\r\n"
                       "DEL;20260215\r\n";

} // namespace

// Adds to the Odette fixture one customer with articles reachable by different codes, and a reader
// built anew for each test, so a Paso hook set in one test does not reach the next.
class LectorNexMart : public OdetteTest
{
protected:
    // The base SetUp runs as an ordinary call, so a skip or fatal failure in it returns only from
    // there. Without the check the inserts would still run on an engine that was not prepared.
    void SetUp() override
    {
        OdetteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente NexMart')");
        // Each article is reached by another road: ART-1 by the EAN of the file's first position,
        // ART-9 by its own code. ART-2 has neither an EAN nor an alternative code here and is
        // found through the customer's SU-REF-2 below.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo, CodigoEAN) VALUES "
                 "('ART-1', 'Uno', '', '8412345678905'), ('ART-2', 'Dos', '', ''), ('ART-9', 'Nueve', 'ALT-9', '')");
        // ART-1 also has a customer code the file never mentions. C-ART1 in the stored line
        // therefore proves that the look-up went on from the article to the customer's
        // specification.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(7, 'ART-1', 'C-ART1'), (7, 'ART-2', 'SU-REF-2')");
        // PT1 is the delivery point of the file's DP record; D1 is what the stored lines must show
        // for it.
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, CodigoDireccion, Tipo, PuntoOperacional) VALUES "
                 "(7, 'D1', 'Envio', 'PT1')");
        Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje, Instrucciones) VALUES "
                 "('NXM', 'ORDERS', 'NexMart', ?), ('VACIA', 'ORDERS', 'NexMart', '')",
                 {QString::fromLatin1(kPlantilla)});
        lector = std::make_unique<TLectorNexMart>(odette.get());
    }
    void TearDown() override
    {
        // The reader was built on the bare pointer odette.get(), so it goes before the base
        // fixture takes its objects down.
        lector.reset();
        OdetteTest::TearDown();
    }
    // Every call writes the same pedido.txt, so a second call in a test replaces the first file.
    // The QFile closes at the end of the function, which flushes the text before the caller hands
    // the path to the reader.
    QString Fichero(const QString& texto)
    {
        const QString f = dir.filePath("pedido.txt");
        QFile out(f);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(texto.toUtf8());
        return f;
    }
    // "line|address|order|alternative|article|dd/MM/yyyy|quantity|price|dto1|notes".
    QStringList Lineas(const QString& numero)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT Linea, CodigoDireccionEnvio, SuPedido, CodigoAlternativo, CodigoArticulo, FechaEntrega, Cantidad, "
            "Precio, Dto1, Observaciones FROM LDELINS WHERE NumeroMensaje = ? ORDER BY Linea",
            {numero});
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList lineas;
        // An absent date gives an empty part and an absent number a 0, which is why a sparse line
        // reads "1|||ALT-X|||2|0|0|".
        for (const auto& f : r.rows)
            lineas << QStringList{f[0].toString(), TextoValorRecortado(f[1]), TextoValorRecortado(f[2]),
                                  TextoValorRecortado(f[3]), TextoValorRecortado(f[4]),
                                  f[5].toDateTime().date().toString("dd/MM/yyyy"), QString::number(f[6].toDouble()),
                                  QString::number(f[7].toDouble()), QString::number(f[8].toDouble()),
                                  TextoValorRecortado(f[9])}
                          .join('|');
        return lineas;
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    QTemporaryDir dir;
    std::unique_ptr<TLectorNexMart> lector;
};

TEST_P(LectorNexMart, EachPositionGroupIsOneLineOfItsMessage)
{
    // The result lists the numbers of the stored messages, parted by CRLF.
    EXPECT_EQ(lector->ImportarMensajeNexMart("NXM", Fichero(kFichero), "7"), "N1\r\nN2");
    EXPECT_EQ(Lineas("N1"),
              QStringList({"1|D1|PED-77|C-ART1|ART-1|10/01/2026|12.5|3.25|10|Tornillo de cabeza hexagonal con arandel",
                           "2|D1|PED-77|SU-REF-2|ART-2|12/01/2026|12.5|0|0|"}));
    EXPECT_EQ(Lineas("N2").size(), 1);
    // The second message has no DP or ORD record, yet its line carries D1 and PED-77: header
    // values stay in force until a later record replaces them.
    EXPECT_TRUE(Lineas("N2").value(0).startsWith("1|D1|PED-77|"));
    EXPECT_TRUE(Lineas("N2").value(0).contains("|ART-9|15/02/2026|4|"));
    const TSqlResult r = Empresa().Execute("SELECT NumeroMensaje, CodigoCliente, Tipo, FechaMensaje FROM DELINS "
                                           "ORDER BY NumeroMensaje");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(TextoValorRecortado(r.rows[0][2]), "Pedido Cerrado");
    EXPECT_EQ(r.rows[0][3].toDateTime().date(), QDate(2026, 1, 5));
    // The second message's date follows its own number.
    EXPECT_EQ(r.rows[1][3].toDateTime().date(), QDate(2026, 2, 1));
}

TEST_P(LectorNexMart, AnArticleNoCodeResolvesIsWarnedAndTheLineKept)
{
    // The three codes are unknown. The line is still stored, with the alternative code as received
    // and no article; without a DP record its address stays empty too.
    EXPECT_EQ(lector->ImportarMensajeNexMart("NXM", Fichero("HDR;N3;20260105\r\nPOS;1;999;ALT-X;OTRO;2\r\n"), "7"),
              "N3");
    EXPECT_TRUE(Mostrado("No existe el código artículo OTRO ó el código EAN 999 ó el código alternativo ALT-X en el "
                         "cliente 7"));
    EXPECT_EQ(Lineas("N3"), QStringList({"1|||ALT-X|||2|0|0|"}));
}

TEST_P(LectorNexMart, AFailingLineLeavesNothingOfItsMessageAndTheNextFollows)
{
    int lineas = 0;
    // The second call of Paso throws while N1 is being stored, after the hook has already passed
    // once. The counter runs on, so nothing throws again and N2 can be stored.
    lector->Paso = [&](const char*) {
        if (++lineas == 2)
            throw std::runtime_error("fallo de prueba");
    };
    EXPECT_EQ(lector->ImportarMensajeNexMart("NXM", Fichero(kFichero), "7"), "N2");
    EXPECT_TRUE(Lineas("N1").isEmpty());
    // The header must go together with the lines: a DELINS row left alone would look like an empty
    // message.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'N1'").toInt(), 0);
    EXPECT_EQ(Lineas("N2").size(), 1);
    EXPECT_TRUE(Mostrado("El mensaje N1 no se ha importado"));
}

TEST_P(LectorNexMart, NoMessageIsNoticed)
{
    // One configuration exists without instructions and the other has no row in CFGEDI; both end
    // in an empty result and the same notice.
    for (const char* configuracion : {"VACIA", "NO-EXISTE"}) {
        EXPECT_EQ(lector->ImportarMensajeNexMart(configuracion, Fichero(kFichero), "7"), "") << configuracion;
        EXPECT_TRUE(Mostrado(kSinMensajeNexMart));
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS").toInt(), 0);
}

TEST_P(LectorNexMart, ThePreviewGivesEveryNumberAndDate)
{
    TCabeceraMensajeEDI c;
    // No customer is passed here, unlike in the import: the preview finds customer 7 from what the
    // file says, supplier code SP1 and delivery point PT1.
    lector->MostrarMensajeNexMart("NXM", Fichero(kFichero), c);
    EXPECT_EQ(c.NumerosMensaje, "N1\r\nN2");
    EXPECT_EQ(c.FechasMensaje, "05/01/2026\r\n01/02/2026");
    EXPECT_EQ(c.FormatoMensaje, "ORDERS");
    EXPECT_EQ(c.SuProveedorMensaje, "SP1");
    EXPECT_EQ(c.CodigoCliente, "7");
    EXPECT_EQ(c.NombreCliente, "Cliente NexMart");
    TCabeceraMensajeEDI otra;
    lector->MostrarMensajeNexMart("NXM", Fichero("HDR;N5;20260105;ORDERS;SP9\r\nDP;PX\r\n"), otra);
    // An unknown pair leaves the customer empty and names both codes in the notice. The count
    // below covers both previews, neither of which may store anything.
    EXPECT_TRUE(otra.CodigoCliente.isEmpty());
    EXPECT_TRUE(Mostrado("Imposible localizar el cliente con el codigo de proveedor SP9 y con el punto de descarga PX"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(LectorNexMart);

TEST(LecturaNexMart, RecordsDropWhatComesBeforeTheirFirstLetterOrDigit)
{
    // Apostrophes and carriage returns both end a record. The blanks before POS and DEL go, and
    // the pieces without a letter or digit, such as " ;;", vanish instead of becoming empty
    // records.
    EXPECT_EQ(RegistrosNexMart("  POS;1'\r DEL;2'' ;;'"), QStringList({"POS;1", "DEL;2"}));
    EXPECT_EQ(RegistrosNexMart("HDR;A"), QStringList({"HDR;A"}));
    EXPECT_TRUE(RegistrosNexMart("'';-").isEmpty());
}

TEST(LecturaNexMart, ValuesAreReadByKindAndPosition)
{
    const QList<TLineaPlantillaEDI> plantilla = LeerPlantillaNexMart(
        "[CABECERA]\r\nNumeroMensaje=H.2\r\n[LINEAS]\r\nCantidad=POS.3\r\nPrecio=POS.x\r\nCodigoEAN=Q.0\r\n"
        "[PIE]\r\nCodigoArticulo=POS.2\r\n");
    // Five entries are given and two of them have odd positions, POS.x and Q.0. The count fixes
    // that exactly one entry is dropped, but not which.
    ASSERT_EQ(plantilla.size(), 4);
    // Of the four POS records two count: the first comes before H gives a message number, and the
    // last has an empty quantity. A and B remain, with 12.5 and 12,5 read as the same number.
    const TLecturaNexMart l = RecorrerNexMart({"POS;A;1", "H;M1", "POS;A;12.5", "POS;B;12,5", "POS;C;"}, plantilla);
    ASSERT_EQ(l.Mensajes.size(), 1);
    // The position before any message number has no message; the empty value is ignored.
    ASSERT_EQ(l.Mensajes[0].Posiciones.size(), 2);
    EXPECT_EQ(l.Mensajes[0].Posiciones[0].Cantidad, 12.5);
    EXPECT_EQ(l.Mensajes[0].Posiciones[1].Cantidad, 12.5);
    // CodigoArticulo is mapped to POS.2 in [PIE] only, so the "B" of that record must not reach
    // the position's article.
    EXPECT_TRUE(l.Mensajes[0].Posiciones[1].CodigoArticulo.isEmpty());
}
