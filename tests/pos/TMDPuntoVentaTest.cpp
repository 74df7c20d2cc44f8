// The point-of-sale data module: the user's till settings over the terminal parameters, the
// serial devices over pseudo-terminals, the look-ups of typed codes and the cash questions.
#include "PuntoVentaFixture.h"

#include "platform/base/ErrorTarvelo.h"

namespace
{

// Runs the point-of-sale module against a company database and compares its settings, its return
// values, the bytes that reach the far end of the serial lines and the messages gathered in sink.
// A case writes its rows and the user's own values first and calls Crear afterwards, because the
// settings are read then and stay as read until RefrescarParametros. The printer and display ends
// keep what is sent to them, so bytes left unread by one step would turn up in the next read.
// Cases that expect a message clear sink between steps or compare the whole list.
class PuntoVenta : public PuntoVentaTest
{
};

TEST_P(PuntoVenta, WithoutAParametersRowEverySettingIsEmptyOrItsFixedValue)
{
    TMDPuntoVenta& m = Crear();
    EXPECT_EQ(m.CodigoAgenteTickets, 0);
    EXPECT_EQ(m.SerieTickets, 0);
    EXPECT_EQ(m.CodigoClienteTickets, 0);
    EXPECT_EQ(m.CabeceraTicket, "");
    EXPECT_EQ(m.PuertoImpresoraTPV, "");
    EXPECT_EQ(m.VelocidadImpresoraTPV, 0);
    EXPECT_EQ(m.AlmacenSalidaTickets, "");
    EXPECT_EQ(m.ChrInicializacionImpresoraTickets, 17);
    EXPECT_EQ(m.ChrColorRojoImpresoraTickets, 19);
    EXPECT_EQ(m.ChrColorNegroImpresoraTickets, 19);
    EXPECT_EQ(m.ChrAnchuraSimpleImpresoraTickets, 15);
    EXPECT_EQ(m.ChrAnchuraDobleImpresoraTickets, 14);
    EXPECT_EQ(m.NumeroCaracteresVisor, 16);
    EXPECT_EQ(m.CodigoClienteHabitual(1), 0);
    EXPECT_EQ(m.PantallaModoPLU(), "");
    // A missing parameters row is an accepted state: the module is made without telling the user
    // anything.
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(PuntoVenta, TheParametersRowAndTheUsersOwnValues)
{
    Parametros("AgenteHabitual = 4, SerieHabitual = 7, CodigoClienteHabitual1 = 10, CodigoClienteHabitual2 = 11, "
               "CabeceraTicket = ?, CodigoCuentaCaja = '570', PuertoImpresora = 'COM1', VelocidadImpresora = 9600, "
               "PantallaModoPLU = 'SI'",
               {"Tienda|Calle Mayor"});
    // An UPDATE adds no row, so the one with IdRegistro 1 has to be there already; otherwise the
    // check for A1 below would fail.
    Ejecutar("UPDATE PARAALMA SET AlmacenSalida = 'A1' WHERE IdRegistro = 1");
    // A value kept for the user wins over the row: the speed is 9600 in the row and 19200 for ANA,
    // and 19200 is expected.
    modulo->GrabarConfiguracionUsuario("ANA", "CodigoClienteTickets", "99");
    modulo->GrabarConfiguracionUsuario("ANA", "VelocidadImpresoraTPV", "19200");
    // A user value that is not a number is read as 0 and does not fall back to the 16 given when
    // nothing is stored.
    modulo->GrabarConfiguracionUsuario("ANA", "NumeroCaracteresVisor", "veinte");
    TMDPuntoVenta& m = Crear();
    EXPECT_EQ(m.CodigoAgenteTickets, 4);
    EXPECT_EQ(m.SerieTickets, 7);
    EXPECT_EQ(m.CodigoClienteTickets, 99);
    EXPECT_EQ(m.CodigoClienteHabitual(1), 10);
    EXPECT_EQ(m.CodigoClienteHabitual(2), 11);
    // The bar in the stored heading marks a line break and comes out as CR LF.
    EXPECT_EQ(m.CabeceraTicket, "Tienda\r\nCalle Mayor");
    EXPECT_EQ(m.CuentaCajaTicket, "570");
    EXPECT_EQ(m.AlmacenSalidaTickets, "A1");
    EXPECT_EQ(m.PuertoImpresoraTPV, "COM1");
    EXPECT_EQ(m.VelocidadImpresoraTPV, 19200);
    EXPECT_EQ(m.NumeroCaracteresVisor, 0);
    // Read by name through Qt's property system. A name the object does not know would give an
    // invalid QVariant, whose text is empty.
    EXPECT_EQ(m.property("PantallaModoPLU").toString(), "SI");
    // Both numbers must throw, with the number in the message. A call that returns is recorded by
    // ADD_FAILURE, which lets the loop go on to the other number.
    for (int i : {0, 4}) {
        try {
            m.CodigoClienteHabitual(i);
            ADD_FAILURE() << i;
        } catch (const ETarveloError& e) {
            EXPECT_EQ(e.Message(), "Cliente habitual no válido, número " + QString::number(i));
        }
    }
    // The parameters window's changes reach the row when it is read again.
    Parametros("CodigoClienteHabitual1 = 12");
    // The row already holds 12, but the module still answers with the value it read earlier.
    EXPECT_EQ(m.CodigoClienteHabitual(1), 10);
    ASSERT_TRUE(m.RefrescarParametros());
    EXPECT_EQ(m.CodigoClienteHabitual(1), 12);
}

TEST_P(PuntoVenta, ConfigurarSerialReadsTheTextsOfTheParameters)
{
    TMDPuntoVenta& m = Crear();
    TSerial& s = m.SerialImpresora;
    const struct
    {
        // Each case gives the five texts and then what the component must hold. Empty parity, stop
        // and data texts mean none, two stop bits and eight data bits. The speed "x" becomes 4800,
        // "0" counts as one stop bit or seven data bits, and the unlisted parity "Otra" gives odd.
        const char *puerto, *velocidad, *paridad, *stop, *datos;
        int port, baudios, parity, stopBits, dataBits;
    } casos[] = {
        {"COM1", "9600", "", "", "", 1, 9600, TSerial::paNone, TSerial::st2bit, TSerial::d8bit},
        {"COM1", "x", "Ninguna", "2", "8", 1, 4800, TSerial::paNone, TSerial::st2bit, TSerial::d8bit},
        {"COM2", "19200", "Par", "0", "0", 2, 19200, TSerial::paEven, TSerial::st1bit, TSerial::d7bit},
        {"COM1", "2400", "Impar", "1", "7", 1, 2400, TSerial::PaOdd, TSerial::st1bit, TSerial::d7bit},
        {"COM3", "9600", "Otra", "2", "8", 3, 9600, TSerial::PaOdd, TSerial::st2bit, TSerial::d8bit},
    };
    for (const auto& c : casos) {
        // The line must be closed before each case, since ConfigurarSerial does not touch an open
        // one and the previous case's values would remain.
        s.SetActive(false);
        const bool abierto = m.ConfigurarSerial(s, c.puerto, c.velocidad, c.paridad, c.stop, c.datos);
        // COM3 is the one case that does not open. Its settings are still checked below, because
        // they stay in the component even when the opening fails.
        EXPECT_EQ(abierto, c.port != 3) << c.puerto << c.paridad;
        EXPECT_EQ(s.Port(), c.port) << c.puerto;
        EXPECT_EQ(s.Baudrate(), c.baudios) << c.velocidad;
        EXPECT_EQ(s.Parity(), c.parity) << c.paridad;
        EXPECT_EQ(s.StopBits(), c.stopBits) << c.stop;
        EXPECT_EQ(s.DataBits(), c.dataBits) << c.datos;
    }
    // An open line is left as it is.
    s.SetActive(false);
    ASSERT_TRUE(m.ConfigurarSerial(s, "COM1", "9600", "", "", ""));
    // The answer is true because the line is open, not because the new values were taken: port 1
    // and 9600 remain.
    EXPECT_TRUE(m.ConfigurarSerial(s, "COM2", "2400", "Par", "1", "7"));
    EXPECT_EQ(s.Port(), 1);
    EXPECT_EQ(s.Baudrate(), 9600);
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));

    // No serial line behind these: nothing opens; a refused speed is told once.
    s.SetActive(false);
    // Names without a usable COM number are turned down before the component is changed, so the
    // port is still 1 afterwards.
    EXPECT_FALSE(m.ConfigurarSerial(s, "Impresora Paralelo", "9600", "", "", ""));
    EXPECT_FALSE(m.ConfigurarSerial(s, "COM0", "9600", "", "", ""));
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(s.Port(), 1);
    // Unlike "x", which becomes 4800, "0" is a number and reaches the component, which refuses it.
    EXPECT_FALSE(m.ConfigurarSerial(s, "COM1", "0", "", "", ""));
    // The second refusal comes from the other component, and the list below still holds a single
    // message.
    EXPECT_FALSE(m.ConfigurarSerial(m.SerialDisplay, "COM2", "0", "", "", ""));
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(Mostrados(), QStringList{"Baudrate is not valid"});
}

TEST_P(PuntoVenta, ByteSequencesOfDecimalCodes)
{
    const QString aviso = " no es una secuencia de códigos ASCII válida.";
    const struct
    {
        const char* secuencia;
        // The length is given where the bytes end in zero; without it the array would stop at the
        // first zero byte.
        QByteArray bytes;
        bool avisa;
    } casos[] = {
        {"27,80,00", QByteArray("\x1b\x50\x00", 3), false},
        {"27,,80", "\x1b", false},
        {"", "", false},
        {"27,x,80", "\x1b", true},
        {"300", "", true},
        {"27,-1", "\x1b", true},
        {"255", "\xff", false},
    };
    for (const auto& c : casos) {
        sink.Clear();
        // Decoding keeps the bytes before the first piece it cannot use. In "27,x,80" the 27 gives
        // 1b, x stops it and 80 is never reached. An empty piece stops it too, but silently, while
        // 300 and -1 lie outside 0 to 255 and give the warning.
        EXPECT_EQ(TMDPuntoVenta::DecodificarSecuenciaASCII(c.secuencia), c.bytes) << c.secuencia;
        // The warning quotes the whole sequence, not only the piece that failed.
        EXPECT_EQ(Mostrados(), c.avisa ? QStringList{"La Secuencia " + QString(c.secuencia) + aviso} : QStringList{})
            << c.secuencia;
    }
}

TEST_P(PuntoVenta, TheDrawerOpensWithItsBytesOnThePrintersLine)
{
    Parametros("TieneCajon = 'SI', PuertoCajon = 'COM1', SecuenciaActivacionCajon = '27,80,00', "
               "VelocidadImpresora = 9600, ParidadImpresora = 'Ninguna', BitsStopImpresora = 1, BitsDatosImpresora = 8");
    TMDPuntoVenta& m = Crear();
    m.AbrirCajon();
    // 27, 80 and 00 arrive as 1b 50 00; the closing zero is a byte to send, not the end of a text.
    EXPECT_EQ(impresora.Leer(3), QByteArray("\x1b\x50\x00", 3));
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));

    // Without a drawer nothing is sent.
    m.TieneCajonTPV = "NO";
    m.AbrirCajon();
    EXPECT_EQ(impresora.Leer(1, 50), "");

    // A line that does not open, or no serial line at all, says so.
    m.SerialImpresora.SetActive(false);
    // The line was closed just above because an open one is left as it is, and then COM5 would not
    // be tried.
    for (const char* puerto : {"COM5", "Impresora Paralelo"}) {
        sink.Clear();
        // Set again because the step before had turned the drawer off, and without a drawer no
        // port is tried and no message appears.
        m.TieneCajonTPV = "SI";
        m.PuertoCajonTPV = puerto;
        m.AbrirCajon();
        EXPECT_EQ(Mostrados(), QStringList{"No se ha podido abrir el puerto de comunicaciones con el cajón"})
            << puerto;
    }
    EXPECT_EQ(impresora.Leer(1, 50), "");
}

TEST_P(PuntoVenta, TheDisplayShowsItsWidthBetweenItsSequences)
{
    Parametros("TieneDisplay = 'SI', PuertoDisplay = 'COM2', SecuenciaActDisplay = '27,64', SecuenciaDesDisplay = '27,35'");
    modulo->GrabarConfiguracionUsuario("ANA", "VelocidadDisplayTPV", "9600");
    modulo->GrabarConfiguracionUsuario("ANA", "NumeroCaracteresVisor", "20");
    TMDPuntoVenta& m = Crear();
    m.EscribirDisplay("1234567890123456789012345");
    // The 25 characters are cut to 20, so 2 + 20 + 2 = 24 bytes arrive. The literal is split after
    // \x40 because a hexadecimal escape would swallow the digits that follow.
    EXPECT_EQ(display.Leer(24), "\x1b\x40" "12345678901234567890\x1b\x23");
    m.BorrarDisplay();
    // Erasing is writing a full width of blanks between the same two sequences.
    EXPECT_EQ(display.Leer(24), "\x1b\x40" + QByteArray(20, ' ') + "\x1b\x23");
    // The text leaves in the Windows code page the displays were set up for.
    m.EscribirDisplay("Año €");
    // Five characters give five bytes, ñ as f1 and € as 80, and 15 blanks complete the 20. In
    // UTF-8 those two would take five bytes by themselves and the width would no longer match.
    EXPECT_EQ(display.Leer(24).toHex(), "1b40" "41f16f2080" + QByteArray(15, ' ').toHex() + "1b23");
    // The label and value are laid out in 16 characters, so with this width exactly 2 + 16 + 2 =
    // 20 bytes arrive, without further blanks.
    m.NumeroCaracteresVisor = 16;
    m.MensajeDisplay("Total", "12,50");
    EXPECT_EQ(display.Leer(20), "\x1b\x40" "Total=     12,50\x1b\x23");
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));

    // The display's unset speed refuses the line once, with the component's message.
    m.SerialDisplay.SetActive(false);
    m.VelocidadDisplayTPV = 0;
    m.EscribirDisplay("x");
    // The second try repeats the display's own message but not the component's.
    m.EscribirDisplay("x");
    EXPECT_EQ(Mostrados(), (QStringList{"Baudrate is not valid", "No se ha podido inicializar el puerto del Display",
                                        "No se ha podido inicializar el puerto del Display"}));
}

// TextoDisplay is static and needs neither database nor serial line, so this is a plain TEST that
// runs once and not once per engine.
TEST(PuntoVentaDisplay, TheLabelAndTheValueInSixteenCharacters)
{
    EXPECT_EQ(TMDPuntoVenta::TextoDisplay("Total", "12,50"), "Total=     12,50");
    // The value has priority: "5" leaves 15 places, the 17 characters of the label do not fit, and
    // blanks take their place.
    EXPECT_EQ(TMDPuntoVenta::TextoDisplay("12345678901234567", "5"), QString(15, ' ') + "5");
    // A value of 16 characters leaves no room for the equals sign and the result is empty. With
    // 15, as in the next check, sign and value fill the width exactly.
    EXPECT_EQ(TMDPuntoVenta::TextoDisplay("A", "1234567890123456"), "");
    EXPECT_EQ(TMDPuntoVenta::TextoDisplay("", "123456789012345"), "=123456789012345");
}

TEST_P(PuntoVenta, ATypedCodeIsAnArticleOrABox)
{
    Cliente(5);
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, CodigoEAN) VALUES "
             "('A1', 'Tornillo', 'Tornillo largo', '8412345678905')");
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion) VALUES (5, 'A1', 'Tornillo cliente')");
    Ejecutar("INSERT INTO CAJAARTI (Codigo, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad) VALUES "
             "('CAJA12', 'A1', 'Caja de 12', 'Doce tornillos', 12)");
    TMDPuntoVenta& m = Crear();
    QString articulo, descripcion, ampliada;
    double cantidad = 0;
    ASSERT_TRUE(m.BuscaArticulo("8412345678905", 5, articulo, descripcion, ampliada, cantidad));
    EXPECT_EQ(articulo, "A1");
    // Found by its EAN, the article takes the description kept for customer 5 instead of its own
    // "Tornillo".
    EXPECT_EQ(descripcion, "Tornillo cliente");
    EXPECT_EQ(cantidad, 1);
    ASSERT_TRUE(m.BuscaArticulo("CAJA12", 5, articulo, descripcion, ampliada, cantidad));
    EXPECT_EQ(articulo, "A1");
    // A box keeps its own descriptions even though customer 5 has one for the article inside it.
    EXPECT_EQ(descripcion, "Caja de 12");
    EXPECT_EQ(ampliada, "Doce tornillos");
    EXPECT_EQ(cantidad, 12);
    // An unknown code is told only by the return value; no message is shown.
    EXPECT_FALSE(m.BuscaArticulo("NADA", 5, articulo, descripcion, ampliada, cantidad));
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

TEST_P(PuntoVenta, CashPaymentMethodsAndCashMovementAmounts)
{
    Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Pago al contado'), (2, 'Recibo 30 días'), "
             "(3, 'CONTADO tarjeta')");
    Ejecutar("INSERT INTO EFECTIVO (Contador, Importe, Cambio) VALUES (1, 100, 0), (2, 50, 2)");
    TMDPuntoVenta& m = Crear();
    // What counts is the word in the description, wherever it stands and in either case: "Pago al
    // contado" and "CONTADO tarjeta" are cash. Code 9 has no row and is not.
    EXPECT_TRUE(m.EsFormaPagoContado(1));
    EXPECT_FALSE(m.EsFormaPagoContado(2));
    EXPECT_TRUE(m.EsFormaPagoContado(3));
    EXPECT_FALSE(m.EsFormaPagoContado(9));
    // A rate of 0 leaves the amount as stored.
    EXPECT_EQ(m.ImporteEfectivo(1, false), 100);
    // With true the stored 50 comes back untouched; with false the same movement is converted at
    // its rate of 2.
    EXPECT_EQ(m.ImporteEfectivo(2, true), 50);
    EXPECT_EQ(m.ImporteEfectivo(2, false), modulo->ValorAlCambio(50, 2));
    // A movement that does not exist amounts to 0, without a message.
    EXPECT_EQ(m.ImporteEfectivo(9, false), 0);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

INSTANTIATE_FOR_ENGINES(PuntoVenta);

} // namespace
