// Delivery notes written from record texts on both engines: numbering of notes and lines, the
// values as given, refused names, a failure anywhere leaving nothing, and the follow-up steps.
#include "AlbaranesFixture.h"
#include "platform/base/Reloj.h"

// The tests hand over header and line texts, take the returned note number (0 on failure) and then
// compare what ALBARAN, LALBARAN and MOVIMTO hold.
class GenerarAlbaran : public AlbaranesMotorTest
{
protected:
    void SetUp() override
    {
        AlbaranesMotorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPACKING"})
            Tabla(QString::fromLatin1(t));
        Articulo("A");
        // These terms explain the freight expected below: from 100 upwards it is paid, under that
        // 12 is charged on the invoice.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, TipoPortes, PortesPagadosDesde, ImportePortesPorDefecto) "
                 "VALUES (7, 'Siete', 'En Factura', 100, 12)");
    }

    static QString Cabecera(const QString& extra = {}, const QString& cliente = "7")
    {
        // The extra pairs come last, so they need no line break of their own at the end.
        return "Fecha=10/03/2026\r\nHora=30/12/1899 10:30:00\r\nCodigoCliente=" + cliente +
               "\r\nCodigoMoneda=1\r\n" + extra;
    }

    QString Mensajes() const
    {
        // Printed when an assertion fails, to show why no note came out.
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos.join(" / ");
    }

    // Silent by default; tests that look for a shown message pass empty options instead.
    int Generar(const QString& cabecera, const QString& lineas, const QString& opciones = "Silenciosa")
    {
        return facturacion->GenerarAlbaran(cabecera, lineas, opciones);
    }

    QStringList Lineas(int albaran)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT L.Linea, M.LineaDocumento, M.TipoMovimiento, M.Cantidad FROM LALBARAN L LEFT JOIN MOVIMTO M ON "
            "M.Numero = L.NumeroMovimiento WHERE L.NumeroAlbaran = ? ORDER BY L.Linea",
            {albaran});
        QStringList lineas;
        for (const auto& f : r.rows)
            lineas << QStringLiteral("%1:%2:%3:%4").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toString()).arg(f[3].toDouble());
        return lineas;
    }

    void Vacio()
    {
        // Counts whole tables, so it fits only tests that have planted no notes of their own.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ALBARAN"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    }
};

TEST_P(GenerarAlbaran, CabeceraLineasYMovimientos)
{
    Albaran(100, 7); // taken: the note moves on to 101
    // The header mixes what must be converted with what must be passed over: "·" becomes a line
    // break and "1,5" a number, while rowguid and the piece without "=" don't stop the note.
    // Quotes in the name must arrive unchanged.
    const int n = Generar(Cabecera("NumeroAlbaran=100\r\nNombre=O'Neill 12\"\r\nObservaciones=uno·dos\r\nrowguid=x\r\n"
                                   "SinIgual\r\nCambio=1,5"),
                          "Linea=1|CodigoArticulo=A|Cantidad=2|Descripcion=1,5 m|Precio=1,5|CodigoCliente=99|"
                          "DescripcionAmpliada=a·b\r\nLinea=2|CodigoArticulo=A|Cantidad=-1\r\n");
    ASSERT_EQ(n, 101) << qPrintable(Mensajes());
    const TSqlResult a = Empresa().Execute(
        "SELECT Nombre, Observaciones, Cambio, CodigoCliente, Fecha FROM ALBARAN WHERE NumeroAlbaran = 101");
    ASSERT_EQ(a.rows.size(), 1);
    EXPECT_EQ(a.rows[0][0].toString(), "O'Neill 12\"");
    EXPECT_EQ(a.rows[0][1].toString(), "uno\r\ndos");
    EXPECT_DOUBLE_EQ(a.rows[0][2].toDouble(), 1.5);
    EXPECT_EQ(a.rows[0][3].toInt(), 7);
    EXPECT_EQ(a.rows[0][4].toDateTime().date(), QDate(2026, 3, 10));
    const TSqlResult l = Empresa().Execute(
        "SELECT Descripcion, Precio, CodigoCliente, DescripcionAmpliada FROM LALBARAN WHERE NumeroAlbaran = 101 "
        "AND Linea = 1");
    ASSERT_EQ(l.rows.size(), 1);
    EXPECT_EQ(l.rows[0][0].toString(), "1,5 m"); // a text column keeps its comma
    EXPECT_DOUBLE_EQ(l.rows[0][1].toDouble(), 1.5);
    EXPECT_EQ(l.rows[0][2].toInt(), 7);         // the header's customer
    EXPECT_EQ(l.rows[0][3].toString(), "a\r\nb");
    // A quantity of -1 becomes a movement of another type, EDV, with the positive quantity 1.
    EXPECT_EQ(Lineas(101), (QStringList{"1:1:SV:2", "2:2:EDV:1"}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE Precio <> 0 OR Fecha <> ?",
                     {QDateTime(QDate(2026, 3, 10), QTime(0, 0))}),
              0);
    // Without a number: the next one.
    EXPECT_EQ(Generar(Cabecera(), {}), 102);
}

TEST_P(GenerarAlbaran, LineasAnadidas)
{
    Albaran(60, 7);
    for (int i = 1; i <= 5; ++i)
        LineaAlbaran(60, i, 10);
    LineaAlbaran(60, 9000, 1); // a generated eco-tax line does not count
    Albaran(61, 7);
    Albaran(62, 7);
    LineaAlbaran(62, 2, 10);
    // With no header text, the lines name the existing note they join. One arg() call fills both
    // %1 marks.
    const QString dos = "NumeroAlbaran=%1|Linea=1|CodigoArticulo=A|Cantidad=1\r\n"
                        "NumeroAlbaran=%1|Linea=2|CodigoArticulo=A|Cantidad=1\r\n";
    EXPECT_EQ(Generar({}, dos.arg(60)), 60);
    // mid(5) skips the five planted lines; 9000 has no movement because it was inserted directly.
    EXPECT_EQ(Lineas(60).mid(5), (QStringList{"6:6:SV:1", "7:7:SV:1", "9000:0::0"}));
    EXPECT_EQ(Generar({}, dos.arg(61)), 61);
    EXPECT_EQ(Lineas(61), (QStringList{"1:1:SV:1", "2:2:SV:1"}));
    // Line 1 is free, line 2 is taken: it moves to 3, and its movement with it.
    EXPECT_EQ(Generar({}, dos.arg(62)), 62);
    EXPECT_EQ(Lineas(62), (QStringList{"1:1:SV:1", "2:0::0", "3:3:SV:1"}));
    // Lines without a number take the next free user number, never 0.
    EXPECT_EQ(Generar({}, "NumeroAlbaran=61|CodigoArticulo=A|Cantidad=1\r\nCodigoArticulo=A|Cantidad=1"), 61);
    EXPECT_EQ(Lineas(61), (QStringList{"1:1:SV:1", "2:2:SV:1", "3:3:SV:1", "4:4:SV:1"}));
    // A note that does not exist.
    EXPECT_EQ(Generar({}, "NumeroAlbaran=999|Linea=1|CodigoArticulo=A|Cantidad=1", {}), 0);
    // The empty options of the call let the message be shown.
    EXPECT_TRUE(MensajeMostrado("¡ El albarán 999 no existe !"));
}

TEST_P(GenerarAlbaran, TextosRechazados)
{
    struct TCaso
    {
        QString cabecera, lineas, mensaje;
    };
    const TCaso casos[] = {
        {Cabecera("Inventado=1"), "Linea=1|CodigoArticulo=A|Cantidad=1", "El campo Inventado no existe"},
        {Cabecera(), "Linea=1|CodigoArticulo=A|Cantidad=1\r\nLinea=2|Cantidad=1|X'; DROP TABLE MOVIMTO; --=1",
         "no existe en la tabla LALBARAN"},
        {Cabecera(), "Linea=1|CodigoArticulo=A|Cantidad=uno", "El valor 'uno' no es válido para Cantidad"},
        {Cabecera({}, "siete"), "", "no es válido para CodigoCliente"},
        {Cabecera(), "Linea=9000|CodigoArticulo=A|Cantidad=1", "El número de línea 9000 no es válido"},
    };
    for (const TCaso& c : casos) {
        EXPECT_EQ(Generar(c.cabecera, c.lineas, {}), 0) << qPrintable(c.mensaje);
        EXPECT_TRUE(MensajeMostrado(c.mensaje)) << qPrintable(c.mensaje);
        // Checked inside the loop, so leftovers are blamed on the case that made them.
        Vacio();
    }
}

TEST_P(GenerarAlbaran, UnFalloNoDejaNada)
{
    struct TCaso
    {
        QString tabla, evento, condicion, opciones;
    };
    // The failures come later and later: at the header, at the second line, at the second line's
    // movement, and at the header update of the follow-up step. In the last case the note and both
    // its lines have already been inserted, and they must still disappear.
    const TCaso casos[] = {
        {"ALBARAN", "INSERT", "1 = 1", "Silenciosa"},
        {"LALBARAN", "INSERT", "NEW.Linea = 2", "Silenciosa"},
        {"MOVIMTO", "INSERT", "NEW.LineaDocumento = 2", "Silenciosa"},
        {"ALBARAN", "UPDATE", "1 = 1", "Silenciosa,AsignarEmbalajeYTransporte"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE((c.tabla + " " + c.evento).toStdString());
        Averia(c.tabla, c.evento, c.condicion);
        EXPECT_EQ(Generar(Cabecera(), "Linea=1|CodigoArticulo=A|Cantidad=1\r\nLinea=2|CodigoArticulo=A|Cantidad=3",
                          c.opciones),
                  0);
        Vacio();
        // Removed before the next case; a header insert that still failed would hide the later
        // failure points.
        QuitarAveria(c.tabla, c.evento);
    }
    // Inside a caller's transaction the failure is the caller's too.
    Averia("MOVIMTO", "INSERT");
    // The note is now generated inside this outer transaction, so its failure must also make
    // Confirmar answer false.
    TTransaccion t(sesion->Database);
    EXPECT_EQ(Generar(Cabecera(), "Linea=1|CodigoArticulo=A|Cantidad=1"), 0);
    EXPECT_FALSE(t.Confirmar());
    Vacio();
}

TEST_P(GenerarAlbaran, PortesPesoYBultos)
{
    // With a net mass of 2, quantities 3 and 1 weigh 8; the lines' packages 2 and 1 make 3.
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 2 WHERE Codigo = 'A'");
    // The freight given in the header, Debidos and 5, is there to be replaced by the customer's
    // terms.
    const int n = Generar(Cabecera("TipoPortes=Debidos\r\nImportePortes=5"),
                          "Linea=1|CodigoArticulo=A|Cantidad=3|Importe=150|NumeroBultos=2\r\n"
                          "Linea=2|CodigoArticulo=A|Cantidad=1|Importe=0|NumeroBultos=1",
                          "Silenciosa,AsignarEmbalajeYTransporte");
    ASSERT_GT(n, 0);
    // Reads the row again at each call, so every expectation sees the latest recalculation.
    const auto nota = [&] {
        const TSqlResult r = Empresa().Execute(
            "SELECT TipoPortes, ImportePortes, PesoNeto, NumeroBultos FROM ALBARAN WHERE NumeroAlbaran = ?", {n});
        return QStringLiteral("%1|%2|%3|%4")
            .arg(r.rows[0][0].toString())
            .arg(r.rows[0][1].toDouble())
            .arg(r.rows[0][2].toDouble())
            .arg(r.rows[0][3].toDouble());
    };
    EXPECT_EQ(nota(), "Pagados|0|8|3"); // 150 reaches the customer's 100
    Ejecutar("UPDATE LALBARAN SET Importe = 50 WHERE NumeroAlbaran = ? AND Linea = 1", {n});
    EXPECT_EQ(facturacion->AsignarEmbalajeYTransporte(n), "");
    EXPECT_EQ(nota(), "En Factura|12|8|3"); // below it again: the customer's freight
    // A line without packages, of a code no article has, adds neither packages nor weight.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroBultos) "
             "VALUES (?, 3, 'NOESTA', 4, NULL)", {n});
    EXPECT_EQ(facturacion->AsignarEmbalajeYTransporte(n), "");
    EXPECT_EQ(nota(), "En Factura|12|8|3");
    // A packing list owns the package count.
    Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, NumeroEnvase) VALUES (?, 1, 1)", {n});
    // The lines still add up to 3 packages; the 1 written here must survive, while weight and
    // freight stay as they were.
    Ejecutar("UPDATE ALBARAN SET NumeroBultos = 1 WHERE NumeroAlbaran = ?", {n});
    EXPECT_EQ(facturacion->AsignarEmbalajeYTransporte(n), "");
    EXPECT_EQ(nota(), "En Factura|12|8|1");
    // Orders charged on the invoice mixed with others.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, TipoPortes) VALUES (1, 'En Factura'), (2, 'Debidos')");
    Ejecutar("UPDATE LALBARAN SET NumeroRegistro = Linea WHERE NumeroAlbaran = ?", {n});
    EXPECT_EQ(facturacion->AsignarEmbalajeYTransporte(n), "Portes incompatibles");
    // The same conflict is not reported when silent.
    EXPECT_EQ(facturacion->AsignarEmbalajeYTransporte(n, "Silenciosa"), "");
    // This method returns its error text, where GenerarAlbaran returns 0.
    EXPECT_EQ(facturacion->AsignarEmbalajeYTransporte(999), "¡ El albarán 999 no existe !");
}

TEST_P(GenerarAlbaran, Postproceso)
{
    const int n = Generar(Cabecera(), "Linea=1|CodigoArticulo=A|Cantidad=3|Importe=30");
    ASSERT_GT(n, 0);
    EXPECT_EQ(facturacion->PostprocesarAlbaran(n, "CalcularComisiones,RegenerarMovimientosMontaje"), "");
    EXPECT_EQ(Leer("SELECT TipoComision FROM LALBARAN WHERE NumeroAlbaran = ?", {n}).toString(), "Porcentaje");
    // From here updates of the lines fail, which stops the commission step, the first in the list.
    Averia("LALBARAN", "UPDATE");
    const QString error = facturacion->PostprocesarAlbaran(n, "CalcularComisiones,AsignarEmbalajeYTransporte");
    // Only the start is compared, leaving room for further detail after it.
    EXPECT_TRUE(error.startsWith("Error: No se ha podido grabar la comisión de la línea 1")) << qPrintable(error);
    // Freight was next in the list. Had it been applied, 30 is below 100 and the type would read
    // "En Factura"; empty shows that nothing of it was kept.
    EXPECT_EQ(Leer("SELECT TipoPortes FROM ALBARAN WHERE NumeroAlbaran = ?", {n}).toString(), "");
}

TEST_P(GenerarAlbaran, DesdeClienteYArticulos)
{
    Tabla("CLIEARTI");
    // The series pays by 4 and the customer by 2, so the result tells which one wins.
    Ejecutar("INSERT INTO SERIE (Codigo, FormaPago, ModalidadIVA) VALUES (3, 4, 'Normal')");
    Ejecutar("UPDATE CLIENTE SET RazonSocial = 'Siete | S.A.', CodigoFPago = 2, CodigoMoneda = 1 WHERE Codigo = 7");
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, Version) VALUES (7, 'A', 'Tornillo', 'V2')");
    EXPECT_EQ(facturacion->GenerarAlbaran(7, 9, "P-1", "A|x|2"), 0); // no such series
    // This overload takes customer, series, the customer's order reference and the articles as
    // code|description|quantity, separated by "·".
    const int n = facturacion->GenerarAlbaran(7, 3, "P-1", "A|Pieza A|2·NOESTA|Otra|1,5");
    ASSERT_GT(n, 0) << qPrintable(Mensajes());
    const TSqlResult a = Empresa().Execute(
        "SELECT SuPedido, Nombre, RazonSocial, CodigoFPago, TipoPortes, ImportePortes, Fecha FROM ALBARAN WHERE "
        "NumeroAlbaran = ?",
        {n});
    ASSERT_EQ(a.rows.size(), 1);
    EXPECT_EQ(a.rows[0][0].toString(), "P-1");
    EXPECT_EQ(a.rows[0][1].toString(), "Siete");
    EXPECT_EQ(a.rows[0][2].toString(), "Siete ¦ S.A."); // a bar would have ended the pair
    EXPECT_EQ(a.rows[0][3].toInt(), 4);                 // the series' payment
    EXPECT_EQ(a.rows[0][4].toString(), "En Factura");
    EXPECT_DOUBLE_EQ(a.rows[0][5].toDouble(), 12);
    // No date is passed in, so the note takes the one from Reloj.
    EXPECT_EQ(a.rows[0][6].toDateTime().date(), Reloj::Hoy());
    const TSqlResult l = Empresa().Execute(
        "SELECT Linea, Descripcion, Version, Cantidad, TipoComision FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea",
        {n});
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[0][1].toString(), "Tornillo"); // the customer's own description
    // The version wasn't in the text either; it comes from the customer's CLIEARTI row.
    EXPECT_EQ(l.rows[0][2].toString(), "V2");
    EXPECT_EQ(l.rows[1][1].toString(), "Otra");    // an article not on file keeps the given one
    EXPECT_DOUBLE_EQ(l.rows[1][3].toDouble(), 1.5);
    EXPECT_EQ(l.rows[0][4].toString(), "Porcentaje");
    // The article not on file gets its movement too, with the fraction kept.
    EXPECT_EQ(Lineas(n), (QStringList{"1:1:SV:2", "2:2:SV:1.5"}));
}

// GoogleTest runs a TEST_P only for the parameters a suite is instantiated with, so without this
// line none of the tests above would run.
INSTANTIATE_FOR_ENGINES(GenerarAlbaran);
