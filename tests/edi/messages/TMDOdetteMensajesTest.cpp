// The message store over both engines: number clashes (a new number, a replaced message, a
// message with orders never replaced), the order kind by format, the stored texts of the
// reader's codes, the article and address look-ups, the further data, and a failure at the
// header or a line leaving no trace of the message.
#include "edi/messages/OdetteFixture.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"

// Stores customer messages line by line through odette and reads the resulting rows back with SQL,
// once per engine. SetUp seeds customer 7 with two articles, their alternative codes and two
// delivery addresses. Nearly every line then goes through Linea, whose defaults resolve
// completely, so a test overrides just the argument it is about. Lines that share a message number
// pile up under one DELINS header as LDELINS rows numbered from 1. The last two tests rename a
// table or a column to force a write to fail, and must rename it back before the fixture is used
// further.
class MensajesEDI : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        // A skip or fatal assertion in the base set-up returns from that function alone, so it has
        // to be tested here before the inserts run.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente EDI')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('ART-1', 'Uno'), ('ART-2', 'Dos')");
        // ART-1 is known to the customer by an EAN and ART-2 by a reference, so the article found
        // tells which of the two codes was used.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(7, 'ART-1', '8412345678905'), (7, 'ART-2', 'SU-REF-2')");
        // D1 has an operational point and D2 has an empty one, so D2 can be reached only by its
        // code.
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, PuntoOperacional) VALUES "
                 "(7, 'Envio', 'D1', 'MUELLE-9'), (7, 'Envio', 'D2', '')");
    }
    bool Linea(const QString& numero, const QString& formato = "DELFOR", const QString& ean = "8412345678905",
               const QString& alternativo = {}, const QString& punto = "D1", const QString& tipoEntrega = {},
               const QString& total = "0")
    {
        // The date is text in day/month/year order, the fixed "1" is the programme status code,
        // and the full path is passed although only its file name ends up in the line.
        return odette->GrabarLineaDELINS("C:\\EDI\\recibidos\\mensaje.edi", numero, "7", "15/03/2027", formato, punto,
                                         "SU-PED", alternativo, ean, tipoEntrega, "1", total, 0, 10.0, 0.0, 0.0,
                                         QDateTime(QDate(2027, 4, 1), QTime(0, 0)), QDateTime());
    }
    // A NULL converts to 0, so MAX over no rows also reads as 0.
    int Cuenta(const QString& sql) { return Leer(sql).toInt(); }
};

TEST_P(MensajesEDI, RepeatedNumberWithSiTakesTheNextFreeCounter)
{
    ASSERT_TRUE(Linea("12345"));
    sink.Script({"SI"});
    // The check only returns a number and stores nothing under it. The line written next is what
    // makes 12345/01 taken.
    EXPECT_EQ(odette->ComprobarNumeroMensajeOcupado("12345"), "12345/01");
    ASSERT_TRUE(Linea("12345/01"));
    sink.Clear();
    // Two answers are needed now, because 12345 and 12345/01 are both taken and each clash asks
    // its own question. Clearing the sink first keeps the earlier question out of the count of 2.
    sink.Script({"SI", "SI"});
    EXPECT_EQ(odette->ComprobarNumeroMensajeOcupado("12345"), "12345/02");
    EXPECT_EQ(Mensajes("C"), 2);
    EXPECT_EQ(odette->ComprobarNumeroMensajeOcupado("99999"), "99999");
}

TEST_P(MensajesEDI, SilentClashReplacesAMessageWithoutOrdersButNeverOneWithOrders)
{
    ASSERT_TRUE(Linea("500"));
    // Storing a second line under the same number is no clash. Only ComprobarNumeroMensajeOcupado
    // looks for one.
    ASSERT_TRUE(Linea("500"));
    // No answer is scripted here. The number comes back unchanged, and the check itself has
    // already deleted the old header and both lines before anything new is stored.
    EXPECT_EQ(odette->ComprobarNumeroMensajeOcupado("500"), "500");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = '500'"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = '500'"), 0);

    ASSERT_TRUE(Linea("600"));
    // Order number 41 in the line marks the message as having orders. That alone turns the outcome
    // from replacing 600 into moving on to 600/01.
    Ejecutar("UPDATE LDELINS SET NumeroRegistro = 41, LineaRegistro = 1 WHERE NumeroMensaje = '600'");
    EXPECT_EQ(odette->ComprobarNumeroMensajeOcupado("600"), "600/01");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = '600' AND NumeroRegistro = 41"), 1);
}

TEST_P(MensajesEDI, HeaderKindAndStoredCodesFollowTheFormat)
{
    struct Caso {
        const char* numero;
        const char* formato;
        const char* tipo;
    };
    // An empty format counts as an open order, like DELFOR. The X12 case shows that the format can
    // be a longer text than a bare message name.
    for (const Caso& c : {Caso{"A1", "DELJIT", "Pedido Cerrado"}, Caso{"A2", "DELFOR", "Pedido Abierto"},
                          Caso{"A3", "", "Pedido Abierto"}, Caso{"A4", "ORDERS", "Pedido Cerrado"},
                          Caso{"A5", "X12 850 PEDIDOS", "Pedido Cerrado"}}) {
        ASSERT_TRUE(Linea(c.numero, c.formato));
        EXPECT_EQ(Leer("SELECT Tipo FROM DELINS WHERE NumeroMensaje = ?", {c.numero}).toString().trimmed(), c.tipo);
    }
    EXPECT_EQ(Leer("SELECT FechaMensaje FROM DELINS WHERE NumeroMensaje = 'A1'").toDateTime().date(),
              QDate(2027, 3, 15));
    ASSERT_TRUE(Linea("B1", "DELFOR", "8412345678905", {}, "D1", "4"));
    ASSERT_TRUE(Linea("B1", "DELFOR", "8412345678905", {}, "D1", "7"));
    EXPECT_EQ(Leer("SELECT TipoEntrega FROM LDELINS WHERE NumeroMensaje = 'B1' AND Linea = 1").toString().trimmed(),
              "4 - Entrega Urgente");
    EXPECT_TRUE(Leer("SELECT TipoEntrega FROM LDELINS WHERE NumeroMensaje = 'B1' AND Linea = 2")
                    .toString()
                    .trimmed()
                    .isEmpty());
    EXPECT_EQ(Leer("SELECT SituacionPrograma FROM LDELINS WHERE NumeroMensaje = 'B1' AND Linea = 1")
                  .toString()
                  .trimmed(),
              "1 - En Firme");
    EXPECT_EQ(Leer("SELECT Observaciones FROM LDELINS WHERE NumeroMensaje = 'B1' AND Linea = 1").toString().trimmed(),
              "mensaje.edi");
}

TEST_P(MensajesEDI, ArticleByEanThenCustomerCodeThenWarning)
{
    ASSERT_TRUE(Linea("C1", "DELFOR", "8412345678905", "SU-REF-2"));
    ASSERT_TRUE(Linea("C1", "DELFOR", "0000000000000", "SU-REF-2"));
    EXPECT_EQ(Mensajes("A"), 0);
    // An article that neither code finds does not stop the line. It is stored with an empty
    // article and one warning, and it still takes number 3.
    ASSERT_TRUE(Linea("C1", "DELFOR", "0000000000000", "NADA"));
    EXPECT_EQ(Mensajes("A"), 1);
    bool aviso = false;
    for (const auto& e : sink.Shown())
        aviso |= e.text == "No existe el código EAN 0000000000000 ó el código alternativo NADA en el cliente 7";
    EXPECT_TRUE(aviso);
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM LDELINS WHERE NumeroMensaje = 'C1' AND Linea = 1").toString().trimmed(),
              "ART-1");
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM LDELINS WHERE NumeroMensaje = 'C1' AND Linea = 2").toString().trimmed(),
              "ART-2");
    EXPECT_TRUE(Leer("SELECT CodigoArticulo FROM LDELINS WHERE NumeroMensaje = 'C1' AND Linea = 3")
                    .toString()
                    .trimmed()
                    .isEmpty());
    EXPECT_EQ(Cuenta("SELECT MAX(Linea) FROM LDELINS WHERE NumeroMensaje = 'C1'"), 3);
}

TEST_P(MensajesEDI, AddressByCodeOrOperationalPoint)
{
    ASSERT_TRUE(Linea("D1", "DELFOR", "8412345678905", {}, "D2"));
    ASSERT_TRUE(Linea("D1", "DELFOR", "8412345678905", {}, "MUELLE-9"));
    ASSERT_TRUE(Linea("D1", "DELFOR", "8412345678905", {}, "NINGUNO"));
    // In order: D2 matches as a code, MUELLE-9 matches the operational point of D1, and NINGUNO
    // matches neither and leaves the address empty.
    const QStringList esperadas{"D2", "D1", ""};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Leer("SELECT CodigoDireccionEnvio FROM LDELINS WHERE NumeroMensaje = 'D1' AND Linea = ?", {i + 1})
                      .toString()
                      .trimmed(),
                  esperadas[i]);
}

TEST_P(MensajesEDI, FurtherDataIgnoresZeroAndKeepsRepeatedNames)
{
    // The line's own total of 150 becomes the first entry of the further data, under the plain
    // name without a reference.
    ASSERT_TRUE(Linea("E1", "DELFOR", "8412345678905", {}, "D1", {}, "150"));
    // A zero amount reports success yet adds nothing, so callers cannot take true to mean that an
    // entry was written.
    EXPECT_TRUE(odette->AgregaOtrosDatosDELINS("E1", "CantidadTotalSuministrada SU-REF-2", "0"));
    EXPECT_TRUE(odette->AgregaOtrosDatosDELINS("E1", "CantidadTotalSuministrada SU-REF-2", "20"));
    EXPECT_TRUE(odette->AgregaOtrosDatosDELINS("E1", "CantidadTotalSuministrada SU-REF-2", "30"));
    // Entries are joined by CRLF with none after the last. The 20 and the 30 both stay because a
    // repeated name is appended, not overwritten.
    EXPECT_EQ(Leer("SELECT OtrosDatos FROM DELINS WHERE NumeroMensaje = 'E1'").toString(),
              "CantidadTotalSuministrada=150\r\nCantidadTotalSuministrada SU-REF-2=20\r\n"
              "CantidadTotalSuministrada SU-REF-2=30");
}

TEST_P(MensajesEDI, AFailureAtTheHeaderOrALineLeavesNoTraceOfTheMessage)
{
    // A date that is none: the header is refused and so is the line.
    EXPECT_FALSE(odette->GrabarLineaDELINS("f.edi", "F1", "7", "no es fecha", "DELFOR", "D1", "", "", "8412345678905",
                                           "", "", "10", 0, 1.0, 0.0, 0.0, QDateTime(), QDateTime()));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'F1'"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'F1'"), 0);

    // A message read as one transaction: a line that cannot be written takes the header and
    // the earlier lines with it.
    ASSERT_TRUE(Linea("F2"));
    // Only the line table is taken away, so the header can still be written and nothing but the
    // rollback can remove it.
    Ejecutar("ALTER TABLE LDELINS RENAME TO LDELINS_FUERA");
    bool grabado = true;
    // The failure may arrive as a false result or as an exception. An exception skips the
    // assignment and would leave grabado true, hence the catch sets it.
    try {
        TTransaccion t(sesion->Database);
        grabado = Linea("F3") && Linea("F3");
        if (!grabado)
            t.Fallar();
    } catch (const std::exception&) {
        grabado = false;
    }
    // The rename back stands outside the try so that it runs after either kind of failure.
    Ejecutar("ALTER TABLE LDELINS_FUERA RENAME TO LDELINS");
    EXPECT_FALSE(grabado);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'F3'"), 0);
    // F2 was stored before the transaction began, so it must survive the rollback.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'F2'"), 1);
}

TEST_P(MensajesEDI, AFailingFurtherDataWriteRollsBackTheMessageAndItsLines)
{
    ASSERT_TRUE(Linea("G0"));
    // The further data is the only write that finds its column gone.
    Ejecutar("ALTER TABLE DELINS RENAME COLUMN OtrosDatos TO OtrosDatosFuera");
    bool grabado = true;
    try {
        TTransaccion t(sesion->Database);
        // The order matters: && reaches the further data only after both lines were written, so
        // the rollback has a header and two lines to undo.
        grabado = Linea("G1") && Linea("G1") &&
                  odette->AgregaOtrosDatosDELINS("G1", "CantidadTotalSuministrada SU-REF-2", "20");
        if (!grabado)
            t.Fallar();
    } catch (const std::exception&) {
        grabado = false;
    }
    Ejecutar("ALTER TABLE DELINS RENAME COLUMN OtrosDatosFuera TO OtrosDatos");
    EXPECT_FALSE(grabado);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'G1'"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'G1'"), 0);
    // G0 was stored outside the transaction and shows that the rollback takes no other message
    // with it.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'G0'"), 1);
}

// TEST_P bodies run only for a suite that is instantiated, so a new suite needs its own line like
// this one.
INSTANTIATE_FOR_ENGINES(MensajesEDI);
