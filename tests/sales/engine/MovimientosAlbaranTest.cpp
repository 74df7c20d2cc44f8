// The stock movements of delivery-note lines on both engines: kinds, quantities and prices,
// transfers, and what a failure at any write leaves behind (nothing).
#include "AlbaranesFixture.h"

#include <cmath>

// Runs note lines through the stock movement code and checks the rows left in MOVIMTO and
// LALBARAN. SetUp creates note 50 and articles with different stock behaviour. Linea inserts a
// line of that note and returns the same line as text; Mover hands the text to
// InsertarMovimientoAlbaran inside a caller's transaction; Movimiento and NumerosLinea read back
// what was written. Linea has to come before Mover, since the movement numbers are noted on an
// existing row. The last test compares this text form with the form that takes header and line
// fields.
class MovimientosAlbaran : public AlbaranesMotorTest
{
protected:
    void SetUp() override
    {
        AlbaranesMotorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(50, 7);
        for (const char* a : {"A", "ALT"})
            Articulo(a);
        // The second argument makes this the article without stock movements, for which the answer
        // is "0".
        Articulo("NADA", "Sin Movimientos");
        Ejecutar("UPDATE PARAGENE SET CantidadUdAltVenta = 'SI'");
        Ejecutar("UPDATE ARTICULO SET UnidadAlternativaVenta = 'Caj' WHERE Codigo = 'ALT'");
        // The parameter was changed by plain SQL, so the step that follows a post is run by hand,
        // once the new value is in the table.
        modulo->ParamGeneralesAfterPost();
    }

    // A line of note 50 already posted (movement numbers 77/78 from before), and its text.
    QString Linea(int linea, const QString& articulo, const QString& cantidad, const QString& importe,
                  const QString& extra = {})
    {
        // 77 and 78 are marks: finding them later means the line was not touched, while a
        // successful call replaces both.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, NumeroMovimiento, "
                 "NumeroMovimientoEntrada) VALUES (50, ?, ?, 77, 78)",
                 {linea, articulo});
        // One Name=value pair per line. The text already ends in a line break, so extra can be
        // appended directly. Amounts are passed as text to allow a decimal comma, as in "1,5".
        return QStringLiteral("NumeroAlbaran=50\r\nLinea=%1\r\nCodigoArticulo=%2\r\nCantidad=%3\r\nImporte=%4\r\n"
                              "Fecha=10/03/2026 0:00:00\r\nHora=30/12/1899 10:30:00\r\nCodigoCliente=7\r\n"
                              "CodigoAlmacenSalida=AL1\r\n")
                   .arg(linea)
                   .arg(articulo, cantidad, importe) +
               extra;
    }

    QString Mover(const QString& datos, const QString& opciones = {})
    {
        return EnTransaccionDelLlamador([&] { return facturacion->InsertarMovimientoAlbaran(datos, opciones); });
    }

    struct TMovimiento
    {
        QString tipo, almacen;
        double cantidad, precio, importe;
        int cuenta, documento, linea;
    };
    TMovimiento Movimiento(int numero)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT TipoMovimiento, CodigoAlmacen, Cantidad, Precio, Importe, CodigoCuenta, NumeroDocumento, "
            "LineaDocumento FROM MOVIMTO WHERE Numero = ?",
            {numero});
        // A fatal assertion cannot be used in a function that returns a value, so a missing row is
        // reported here and a zeroed record is returned.
        EXPECT_EQ(r.rows.size(), 1) << numero;
        if (r.rows.isEmpty())
            return {};
        const auto& f = r.rows[0];
        return {f[0].toString(), f[1].toString(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
                f[5].toInt(), f[6].toInt(), f[7].toInt()};
    }

    QPair<int, int> NumerosLinea(int linea)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT NumeroMovimiento, NumeroMovimientoEntrada FROM LALBARAN WHERE NumeroAlbaran = 50 AND Linea = ?",
            {linea});
        // -1 stands for a missing line, to keep it apart from the 0 that a line without movements
        // holds.
        return r.rows.isEmpty() ? QPair<int, int>{-1, -1} : QPair<int, int>{r.rows[0][0].toInt(), r.rows[0][1].toInt()};
    }
};

TEST_P(MovimientosAlbaran, VentasYDevoluciones)
{
    struct TCaso
    {
        QString articulo, cantidad, cantidad2, importe, tipo;
        double movida, precio, importeMovido;
    };
    // The price is the amount divided by the line's quantity. The return of -3 for -30 becomes an
    // entry of 3 at 10, with positive figures. Quantity 0 keeps its amount of 5 with price 0, so
    // nothing is divided by zero. For ALT, 2 alternative units move, but the price is 20 / 4 = 5,
    // so quantity times price does not give the amount.
    const TCaso casos[] = {
        {"A", "-3", "", "-30", "EDV", 3, 10, 30},
        {"A", "0", "", "5", "SV", 0, 0, 5},
        {"A", "3", "", "10", "SV", 3, 3.333333, 10},         // six decimals
        {"A", "1,5", "", "4,5", "SV", 1.5, 3, 4.5},          // Spanish numbers
        {"ALT", "4", "2", "20", "SV", 2, 5, 20},            // the alternative unit moves; the price stays per unit
    };
    int linea = 0;
    for (const TCaso& c : casos) {
        ++linea;
        // Without the recomputation of the balances, which values sales at the average cost.
        const QString respuesta =
            Mover(Linea(linea, c.articulo, c.cantidad, c.importe, "Cantidad2=" + c.cantidad2), "SinRegeneracion");
        bool numero = false;
        const int n = respuesta.toInt(&numero);
        // Success is answered with the movement number as text, so an error message fails the
        // conversion and shows up in the output.
        ASSERT_TRUE(numero && n > 0) << qPrintable(respuesta);
        const TMovimiento m = Movimiento(n);
        EXPECT_EQ(m.tipo, c.tipo) << linea;
        EXPECT_DOUBLE_EQ(m.cantidad, c.movida) << linea;
        // The tolerance is small enough to tell 3.333333 from an unrounded 10 / 3, which differs
        // by about 3e-7.
        EXPECT_NEAR(m.precio, c.precio, 1e-9) << linea;
        EXPECT_DOUBLE_EQ(m.importe, c.importeMovido) << linea;
        EXPECT_EQ(m.almacen, "AL1");
        EXPECT_EQ(m.cuenta, 7);
        EXPECT_EQ(m.documento, 50);
        EXPECT_EQ(m.linea, linea);
        // The old 77 becomes the new movement, and the old 78 becomes 0 because a single movement
        // has no matching entry.
        EXPECT_EQ(NumerosLinea(linea), (QPair<int, int>{n, 0})) << linea;
    }
    // An article that moves no stock: number 0 on the line, no row.
    const int antes = Contar("SELECT COUNT(*) FROM MOVIMTO");
    EXPECT_EQ(Mover(Linea(9, "NADA", "2", "8")), "0");
    // The line is still updated, so the former numbers do not stay on an article that moves
    // nothing.
    EXPECT_EQ(NumerosLinea(9), (QPair<int, int>{0, 0}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), antes);
}

TEST_P(MovimientosAlbaran, TraspasoEntreAlmacenes)
{
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre, UbicacionEntrada, UbicacionSalida) VALUES "
             "('AL1', 'Uno', 'E1', 'S1'), ('AL2', 'Dos', 'E2', 'S2')");
    ParametroAlmacen("ControlUbicaciones", "SI");
    ParametroAlmacen("ControlAlmacenes", "SI");
    // The line asks for location X9, yet the movements below take the warehouses' own locations:
    // the exit one of AL1 (S1) and the entry one of AL2 (E2).
    const QString respuesta = Mover(Linea(1, "A", "4", "40", "CodigoAlmacenEntrada=AL2\r\nUbicacion=X9"));
    const TSqlResult r = Empresa().Execute(
        "SELECT Numero, TipoMovimiento, CodigoAlmacen, Ubicacion, Cantidad FROM MOVIMTO ORDER BY Numero");
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0][1].toString(), "ST");
    EXPECT_EQ(r.rows[0][2].toString(), "AL1");
    EXPECT_EQ(r.rows[0][3].toString(), "S1");
    EXPECT_EQ(r.rows[1][1].toString(), "ET");
    EXPECT_EQ(r.rows[1][2].toString(), "AL2");
    EXPECT_EQ(r.rows[1][3].toString(), "E2");
    EXPECT_DOUBLE_EQ(r.rows[1][4].toDouble(), 4);
    // For a transfer the answer is the number of the entry, the second movement, while the line
    // keeps both numbers.
    EXPECT_EQ(respuesta, r.rows[1][0].toString());
    EXPECT_EQ(NumerosLinea(1), (QPair<int, int>{r.rows[0][0].toInt(), r.rows[1][0].toInt()}));
}

TEST_P(MovimientosAlbaran, UnFalloNoDejaNada)
{
    // Each case moves a kit, because only an article with assembly can reach the last failure, the
    // one on the EOF insert.
    Kit(12);
    struct TCaso
    {
        QString descripcion, tabla, evento, condicion, extra, error;
    };
    // Each case refuses one write, picked by table, event and condition. When the ET insert fails,
    // the ST row that came before it must disappear too.
    const TCaso casos[] = {
        {"salida del traspaso", "MOVIMTO", "INSERT", "NEW.TipoMovimiento = 'ST'", "CodigoAlmacenEntrada=AL2",
         "Error: Movimiento no registrado. Motivo: "},
        {"entrada del traspaso", "MOVIMTO", "INSERT", "NEW.TipoMovimiento = 'ET'", "CodigoAlmacenEntrada=AL2",
         "Error: Movimiento no registrado. Motivo: "},
        {"movimiento de venta", "MOVIMTO", "INSERT", "NEW.TipoMovimiento = 'SV'", "", "Error: Movimiento no registrado"},
        {"números de la línea", "LALBARAN", "UPDATE", "1 = 1", "", "Error: No se ha podido anotar el movimiento"},
        {"movimientos de montaje", "MOVIMTO", "INSERT", "NEW.TipoMovimiento = 'EOF'", "",
         "Error: No se han podido registrar los movimientos de montaje"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.descripcion.toStdString());
        Ejecutar("DELETE FROM LALBARAN");
        const QString datos = Linea(1, "KIT", "2", "20", c.extra);
        Averia(c.tabla, c.evento, c.condicion);
        const QString respuesta = Mover(datos);
        EXPECT_TRUE(respuesta.startsWith(c.error)) << qPrintable(respuesta);
        // The whole table is counted, which works because no case may leave a movement behind for
        // the next.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
        // The marks set by Linea must survive, so the line does not point at a movement that was
        // undone.
        EXPECT_EQ(NumerosLinea(1), (QPair<int, int>{77, 78}));
        // Otherwise this fault would also strike the next case and hide the one under test.
        QuitarAveria(c.tabla, c.evento);
    }
    // A line that is not there: its movement is not left without a line.
    Ejecutar("DELETE FROM LALBARAN");
    // Linea is called only for its text; the row it inserts is deleted again. The update then
    // matches no row, and that must count as an error, not as success.
    const QString sinLinea = Linea(1, "A", "1", "1");
    Ejecutar("DELETE FROM LALBARAN");
    const QString respuesta = Mover(sinLinea);
    EXPECT_TRUE(respuesta.startsWith("Error: No se ha podido anotar el movimiento")) << qPrintable(respuesta);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    // Without a transaction of the caller's the line's work is still whole.
    Averia("LALBARAN", "UPDATE");
    // Called directly instead of through Mover, so the method itself has to undo the movement when
    // the update of the line is refused.
    EXPECT_TRUE(facturacion->InsertarMovimientoAlbaran(Linea(3, "A", "1", "1")).startsWith("Error"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
}

TEST_P(MovimientosAlbaran, MontajeYSusOpciones)
{
    Kit(12);
    // An error text converts to 0, so the check below also catches a failed call.
    const int venta = Mover(Linea(1, "KIT", "2", "50")).toInt();
    ASSERT_GT(venta, 0);
    // Kit(12) gives the assembly a cost of 12, which is the price expected on the kit's entry. The
    // component's exit is the SOF row.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EOF' AND Precio = 12"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'"), 1);
    // The irregularity search's options: no assembly movements.
    ASSERT_GT(Mover(Linea(2, "KIT", "1", "25"), "SinRegeneracion,ExcluirMovimientosMontaje").toInt(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE LineaDocumento = 2"), 1);

    // Re-pricing takes the new assembly cost, only for the note's own assembly entries: a
    // manufacturing entry of another article under the same document number keeps its price.
    almacen->Unidades.PrecioCosteMontaje = [](const QString&, const QString&) { return TImporte(15); };
    int ajeno = 0;
    QString error;
    // Same type, document number and line as the kit's own entry, so only the article tells them
    // apart. Its number comes back in ajeno.
    ASSERT_TRUE(almacen->InsertarMovimiento("TORN", QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                            QDateTime(QDate(1899, 12, 30), QTime(9, 0)), "EOF", 0, "", 5,
                                            TImporte(1), TImporte(5), 50, 1, {}, {}, {}, {}, {}, {}, ajeno, error));
    // An empty answer means success.
    EXPECT_EQ(EnTransaccionDelLlamador([&] { return facturacion->RegenerarMovimientosMontaje(50); }), "");
    const TSqlResult r = Empresa().Execute("SELECT Precio, Importe FROM MOVIMTO WHERE TipoMovimiento = 'EOF' "
                                           "AND CodigoArticulo = 'KIT'");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 15);
    // The amount follows the new price: 2 kits at 15 make 30.
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 30);
    EXPECT_DOUBLE_EQ(Leer("SELECT Precio FROM MOVIMTO WHERE Numero = ?", {ajeno}).toDouble(), 1);
    // A refused re-pricing is reported and leaves the price.
    Averia("MOVIMTO", "UPDATE");
    EXPECT_TRUE(EnTransaccionDelLlamador([&] { return facturacion->RegenerarMovimientosMontaje(50); })
                    .startsWith("Error"));
    EXPECT_DOUBLE_EQ(Leer("SELECT Precio FROM MOVIMTO WHERE TipoMovimiento = 'EOF' AND CodigoArticulo = 'KIT'")
                         .toDouble(),
                     15);
}

// A line handed as its header's and its own fields writes what its text writes, for every kind
// of value the rows and the windows give: each case is run both ways and rolled back, and the
// answer, the movements and the line must be the same.
TEST_P(MovimientosAlbaran, LaLineaComoCamposEscribeLoMismoQueSuTexto)
{
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre, UbicacionEntrada, UbicacionSalida) VALUES "
             "('AL1', 'Uno', 'E1', 'S1'), ('AL2', 'Dos', 'E2', 'S2')");
    // The base values that each case starts from. The time is carried on 30/12/1899, day zero of
    // Delphi dates, and both times have milliseconds, which the text form must treat as the field
    // form does.
    const QVariantMap cabecera{{"NumeroAlbaran", 50},
                               {"Fecha", QDateTime(QDate(2026, 3, 10), QTime(14, 25, 36, 789))},
                               {"Hora", QDateTime(QDate(1899, 12, 30), QTime(10, 30, 15, 500))},
                               {"CodigoCliente", 7},
                               {"CodigoAlmacenEntrada", QString()}};
    const QVariantMap linea{{"Linea", 1},          {"CodigoArticulo", "A"},       {"Cantidad", 3.0},
                            {"Cantidad2", QVariant()}, {"Importe", 10.0},         {"CodigoAlmacenSalida", "AL1"},
                            {"NumeroLote", "L1"},  {"Version", QString()},       {"Ubicacion", "U1"}};
    struct TCaso
    {
        const char* nombre;
        QVariantMap cabecera, linea;  // what each case changes
    };
    // Each case names only the fields it changes. Some aim at rounding: with six decimals
    // 0.0000015 goes up to 0.000002, while a float just below it goes down to 0.000001. Others aim
    // at parsing, such as a lot number whose line break makes "Cantidad=9" look like a field of
    // its own in the text.
    const TCaso casos[] = {
        {"as the rows give them", {}, {}},
        {"figures beyond fifteen digits", {}, {{"Cantidad", 0.1 + 0.2}, {"Importe", 10.0 / 3}}},
        // Its fifteen digits round up to the half millionth, the float itself does not.
        {"an amount a hair below a half millionth", {}, {{"Cantidad", 1}, {"Importe", std::nextafter(1.5e-6, 0.0)}}},
        {"whole figures and texts", {{"NumeroAlbaran", qlonglong(50)}, {"CodigoCliente", "7"}},
         {{"Linea", " 1 "}, {"Cantidad", 4}, {"Importe", "4,5"}}},
        {"a return", {}, {{"Cantidad", -2.0}, {"Importe", -20.0}}},
        {"the alternative unit", {}, {{"CodigoArticulo", "ALT"}, {"Cantidad", 4.0}, {"Cantidad2", 2.5}}},
        {"a day without time and a time on its day", {{"Fecha", QDate(2026, 3, 11)},
                                                      {"Hora", QDateTime(QDate(2026, 3, 11), QTime(9, 5))}},
         {}},
        {"midnight on the empty day", {{"Fecha", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
                                       {"Hora", QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 400))}},
         {}},
        {"the empty day with a time as the date", {{"Fecha", QDateTime(QDate(1899, 12, 30), QTime(8, 0, 1))}}, {}},
        {"dates as text and a time alone", {{"Fecha", "10/03/2026 9:00:00"}, {"Hora", QTime(11, 12, 13)}}, {}},
        {"a year of three figures", {{"Fecha", QDateTime(QDate(999, 1, 2), QTime(3, 4))}}, {}},
        {"no date", {{"Fecha", QVariant()}, {"Hora", QDateTime()}}, {}},
        {"a transfer", {{"CodigoAlmacenEntrada", "AL2"}}, {}},
        {"a line break inside a value", {}, {{"NumeroLote", "L1\r\nCantidad=9"}, {"Version", "V\n2"}}},
        {"an article that moves no stock", {}, {{"CodigoArticulo", "NADA"}}},
        {"no note number", {{"NumeroAlbaran", QVariant()}}, {}},
    };
    // The base map is taken by value, so the changes of one case do not reach the next. Inserting
    // an existing key replaces its value.
    const auto con = [](QVariantMap base, const QVariantMap& cambios) {
        for (auto i = cambios.begin(); i != cambios.end(); ++i)
            base.insert(i.key(), i.value());
        return base;
    };
    for (const TCaso& c : casos) {
        const QVariantMap cab = con(cabecera, c.cabecera), lin = con(linea, c.linea);
        QStringList escrito[2];
        for (int forma = 0; forma < 2; ++forma) {
            // Each form gets its own transaction and starts from the same tables. The rows are
            // compared with their movement numbers, so the second form must not find the first
            // one's movements.
            TTransaccion t(sesion->Database);
            Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo) VALUES (50, 1, ?)",
                     {lin.value("CodigoArticulo")});
            // Without the recomputation of the balances, so that the price and amount stay as given.
            const QString sinSaldos = QStringLiteral("SinRegeneracion");
            escrito[forma] << (forma == 0 ? facturacion->InsertarMovimientoAlbaran(
                                                TMDFacturacion::TextoMovimientoLinea(cab, lin), sinSaldos)
                                          : facturacion->InsertarMovimientoLineaAlbaran(cab, lin, sinSaldos));
            for (const char* consulta : {"SELECT * FROM MOVIMTO ORDER BY Numero",
                                         "SELECT * FROM LALBARAN WHERE NumeroAlbaran = 50 ORDER BY Linea"})
                for (const QVector<QVariant>& fila : Empresa().Execute(consulta).rows) {
                    QStringList valores;
                    // Keeps a null apart from an empty text, which would otherwise look the same
                    // in the joined row.
                    for (const QVariant& v : fila)
                        valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
                    escrito[forma] << valores.join('|');
                }
            // Has the work of this form undone; without it the second form would meet the line and
            // movements of the first.
            t.Fallar();
        }
        // The answer alone is one entry, so more than one proves that rows were read and that the
        // comparison below is not between two bare answers.
        EXPECT_GT(escrito[0].size(), 1) << c.nombre;
        EXPECT_EQ(escrito[1], escrito[0]) << c.nombre;
    }
}

// The TEST_P bodies above run only through this, once for each engine it supplies.
INSTANTIATE_FOR_ENGINES(MovimientosAlbaran);
