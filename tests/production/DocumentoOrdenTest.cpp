// The rows of the manufacturing-order document: headers of one document per order or per
// order and component, and the lines of operations, alternatives, spacers and materials.
#include "ProduccionFixture.h"

#include "production/core/DocumentoOrdenFabricacion.h"

#include <cmath>

namespace
{

// Checks the header and line rows that TDocumentoOrdenFabricacion builds for printing
// manufacturing orders. SetUp loads the master data, each test adds orders, operations and
// materials, and Leer runs a selection and returns both row lists. Rows are maps keyed by field
// name, and many checks address lines by position, so the layout of headings and spacers is part
// of what they rely on. Tipos condenses that layout into one string. Leer also records how many
// statements the last read took, which the last test compares between a small and a larger order.
class DocumentoOrden : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ENVASE, PROVEEDR, GCNTROL and UTILLAJE receive rows further down, so this loop has to
        // run before those inserts.
        for (const char* t : {"OORDALT", "PROVEEDR", "GCNTROL", "UTILLAJE", "ENVASE", "DESARTIC", "GACLIART",
                              "GACLIARR", "CLIEARTI", "CLIEARTR", "GRANALIS", "GRANTAB"})
            Tabla(QString::fromLatin1(t));
        // P holds 50 pieces per container, the figure behind the number of label copies. S and M1
        // have 0 there.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, Ubicacion, UnidadMedida, "
                 "CantidadPorEnvaseInterno, CodigoEnvase, MasaNeta) VALUES "
                 "('P', 'Producto', 'ampl', 'U1', 'kg', 50, 'CAJA', 2), ('S', 'Sub', '', '', '', 0, '', 0), "
                 "('M1', 'Material', 'm', 'A3', 'ud', 0, '', 0)");
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion) VALUES ('CAJA', 'Caja grande')");
        // The process rate of 30 differs from the rate of 2 that Op stores in the operation.
        // Internal work is valued with the first by the hour, external work with the second by the
        // piece.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('C1', 'Torno', 30)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Taller externo')");
        Ejecutar("INSERT INTO GCNTROL (Codigo, Modalidad) VALUES ('G1', 'Documento'), ('G2', 'Normal')");
        Ejecutar("INSERT INTO UTILLAJE (Codigo, Ubicacion, Descripcion) VALUES ('U1', 'E4', 'Molde')");
        // With a standard of 100, the limits of 80 and 120 scale hourly output by 0.8 and 1.2: 50
        // pieces an hour become 40 and 60.
        ParametroProduccion("ActividadStandard", 100);
        ParametroProduccion("ActividadMinima", 80);
        ParametroProduccion("ActividadMaxima", 120);
    }
    // Defaults describe 200 pieces at 50 an hour, with 1.5 hours of preparation. The operation's
    // quantity is independent of the order's, so a test with an order of 10 pieces still has
    // operations of 200 unless it says otherwise.
    void Op(int orden, int secuencia, const QString& componente, int operacion, const QString& tipo = "Interna",
            const QString& proceso = "C1", double cantidad = 200, double tep = 50, const QString& unidad = "P/Hora")
    {
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Descripcion, "
                 "DescripcionAmpliada, TipoOperacion, CodigoProceso, Cantidad, TiempoPreparacionPrev, "
                 "TiempoEjecucionPrev, UnidadTiempo, Tarifa, CodigoGama, CodigoUtillaje) "
                 "VALUES (?, ?, ?, ?, 'Op', '', ?, ?, ?, 1.5, ?, ?, 2, '', '')",
                 {orden, secuencia, componente, operacion, tipo, proceso, cantidad, tep, unidad});
    }
    TFilasDocumentoOF Leer(const TSeleccionDocumentoOF& s)
    {
        TDocumentoOrdenFabricacion d(Empresa(), *almacen);
        TFilasDocumentoOF f;
        QString error;
        // A failed read is reported with its text but does not stop the test; the caller then gets
        // whatever rows were filled in.
        EXPECT_TRUE(d.Leer(s, f, error)) << error.toStdString();
        // Overwritten on every call, so a test that compares counts must copy the value before
        // reading again.
        sentencias = d.Sentencias;
        return f;
    }
    // The lines of a document as "kind:text" (heading, op, alt, blank, title, mat), joined by "|".
    static QString Tipos(const QList<QVariantMap>& lineas)
    {
        QStringList t;
        for (const QVariantMap& l : lineas) {
            const QString op = l.value("NumeroOperacion").toString();
            // The material code is tested first because it settles the kind whatever the operation
            // column holds. "Alt" must be caught before the general test for a filled operation
            // number, or alternatives would be listed as operations.
            if (!l.value("CodigoMaterial").toString().isEmpty())
                t << "mat:" + l.value("CodigoMaterial").toString();
            else if (op == "Alt")
                t << "alt:" + l.value("NumeroSecuencia").toString();
            else if (!op.isEmpty())
                t << "op:" + l.value("NumeroSecuencia").toString();
            else if (l.value("Descripcion").toString().startsWith("Art"))
                t << "h:" + l.value("Descripcion").toString().section(' ', 1, 1);
            else if (l.value("Descripcion").toString().startsWith("M A T"))
                t << "title";
            else
                t << "-";
        }
        return t.join('|');
    }
    int sentencias = 0;
};

TEST_P(DocumentoOrden, ConversionesDeTiemposSemanasYCopias)
{
    EXPECT_EQ(TDocumentoOrdenFabricacion::HorasSexagesimales(1.5), "01:30");
    // Minutes are cut, not rounded: 0.345 x 60 = 20.7 gives 20. In the same way 99.99 below gives
    // 59 and does not roll over to 100:00.
    EXPECT_EQ(TDocumentoOrdenFabricacion::HorasSexagesimales(12.345), "12:20");
    EXPECT_EQ(TDocumentoOrdenFabricacion::HorasSexagesimales(0), "00:00");
    // Long times keep every digit of their hours, never a time of day nor a cut text.
    const std::tuple<double, const char*> largas[] = {
        {99.99, "99:59"}, {100, "100:00"}, {123.5, "123:30"}, {-1.5, "-01:30"}, {1234567.25, "1234567:15"},
        {std::nan(""), ""}, {HUGE_VAL, ""}};
    for (const auto& [horas, texto] : largas)
        EXPECT_EQ(TDocumentoOrdenFabricacion::HorasSexagesimales(horas), texto) << horas;
    // Weeks and their years as `date +%G/%V` gives them.
    const std::tuple<QDate, int> semanas[] = {{QDate(2020, 12, 31), 2020},
                                              {QDate(2021, 1, 3), 2020},
                                              {QDate(2024, 12, 30), 2025},
                                              {QDate(2027, 1, 1), 2026}};
    for (const auto& [fecha, anio] : semanas)
        EXPECT_EQ(TDocumentoOrdenFabricacion::EjercicioSemana(fecha), anio) << fecha.toString().toStdString();
    // A part-filled container needs its own label: 120 / 50 = 2.4 gives 3. A container size of 0
    // gives one copy and no division.
    EXPECT_EQ(TDocumentoOrdenFabricacion::CopiasEtiqueta(120, 50), 3);
    EXPECT_EQ(TDocumentoOrdenFabricacion::CopiasEtiqueta(50, 50), 1);
    EXPECT_EQ(TDocumentoOrdenFabricacion::CopiasEtiqueta(120, 0), 1);
}

TEST_P(DocumentoOrden, CabecerasPorOrdenYPorComponente)
{
    Orden(123, "P", 120);
    Ejecutar("UPDATE ORDEN SET NumeroPedido = '35/1,35/2', FechaEntrega = ?, Descripcion = 'Pedido', "
             "CodigoCliente = 1 WHERE Numero = 123",
             {QDateTime(QDate(2024, 12, 30), QTime(0, 0))});
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente Uno')");
    // P has operations at both ends of the sequence, with S and T in between. Separated by
    // component it must still give one header for P, and T gets one too although ARTICULO has no
    // row for it.
    Op(123, 10, "P", 10);
    Op(123, 20, "S", 10);
    Op(123, 30, "T", 10);
    Op(123, 40, "P", 20);
    // The last entry of order 123 is the 40, later by hour on the same day as the 30. The entry of
    // 5 has a later date but belongs to document 12, so it must not be taken even though 123
    // begins with those digits.
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, NumeroDocumento) "
             "VALUES (1, 'P', ?, ?, 'EOF', 30, 123), (2, 'P', ?, ?, 'EOF', 40, 123), (3, 'P', ?, ?, 'EOF', 5, 12)",
             {Dia(2), Hora(9), Dia(2), Hora(10), Dia(5), Hora(8)});
    TSeleccionDocumentoOF s;
    s.SepararPorComponentes = false;
    s.Etiquetas = true;
    TFilasDocumentoOF f = Leer(s);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    const QVariantMap& c = f.Cabeceras[0];
    EXPECT_EQ(c.value("CodigoComponente").toString(), "");
    // 120 pieces ordered at 50 per container need 3 labels.
    EXPECT_EQ(c.value("NumeroCopias").toInt(), 3);
    EXPECT_EQ(c.value("DescripcionArticulo").toString(), "Producto");
    EXPECT_EQ(c.value("DescripcionEnvase").toString(), "Caja grande");
    EXPECT_EQ(c.value("NombreCliente").toString(), "Cliente Uno");
    EXPECT_EQ(c.value("NumeroPedido1").toString(), "35");
    EXPECT_EQ(c.value("LineaPedido1").toString(), "1");
    EXPECT_EQ(c.value("SemanaEntrega").toInt(), 1);
    EXPECT_EQ(c.value("Ejercicio").toInt(), 2025);
    EXPECT_DOUBLE_EQ(c.value("CantidadUltimaEntrada").toDouble(), 40);

    s.SepararPorComponentes = true;
    f = Leer(s);
    ASSERT_EQ(f.Cabeceras.size(), 3);
    QStringList comps;
    for (const QVariantMap& h : f.Cabeceras)
        comps << h.value("CodigoComponente").toString();
    EXPECT_EQ(comps.join(','), "P,S,T");
    for (const QVariantMap& l : f.Lineas)
        EXPECT_EQ(l.value("CodigoComponente").toString().isEmpty(), false);

    // A range without orders is not an error: Leer still expects success, with both lists empty.
    s.DesdeOrden = 500;
    s.HastaOrden = 600;
    f = Leer(s);
    EXPECT_TRUE(f.Cabeceras.isEmpty());
    EXPECT_TRUE(f.Lineas.isEmpty());
}

TEST_P(DocumentoOrden, TiemposDeUnaOperacionPorUnidad)
{
    Orden(1, "P", 200);
    Op(1, 10, "P", 10);
    Op(1, 20, "P", 20, "Interna", "C1", 200, 0.02, "Horas");
    TSeleccionDocumentoOF s;
    s.SepararPorComponentes = false;
    const TFilasDocumentoOF f = Leer(s);
    const QVariantMap& a = f.Lineas[1];
    // At 50 pieces an hour, 200 pieces take 200 / 50 = 4 hours and one piece takes 1 / 50 = 0.02.
    EXPECT_DOUBLE_EQ(a.value("TiempoEjecucionPrev").toDouble(), 4);
    EXPECT_DOUBLE_EQ(a.value("TiempoEjecucionUnitario").toDouble(), 0.02);
    EXPECT_DOUBLE_EQ(a.value("ProduccionHora").toDouble(), 50);
    EXPECT_DOUBLE_EQ(a.value("ProduccionMinima").toDouble(), 40);
    EXPECT_DOUBLE_EQ(a.value("ProduccionMaxima").toDouble(), 60);
    EXPECT_EQ(a.value("TiempoPreparacionPrevSexa").toString(), "01:30");
    EXPECT_EQ(a.value("NumeroOrdenSecuenciaBar").toString(), "*1/10*");
    EXPECT_EQ(a.value("NumeroSecuenciaBar").toString(), "*10*");
    // (1.5 + 200 / 50) x 30 per hour.
    EXPECT_DOUBLE_EQ(a.value("Valoracion").toDouble(), 165);
    EXPECT_EQ(a.value("Descripcion").toString(), "Torno\r\nOp\r\n");
    const QVariantMap& b = f.Lineas[3];
    // The same work stated in hours per piece: 200 x 0.02 = 4 hours, and 1 / 0.02 = 50 pieces an
    // hour.
    EXPECT_DOUBLE_EQ(b.value("TiempoEjecucionPrev").toDouble(), 4);
    EXPECT_DOUBLE_EQ(b.value("TiempoEjecucionUnitario").toDouble(), 0.02);
    EXPECT_DOUBLE_EQ(b.value("ProduccionHora").toDouble(), 50);
    // For this unit the limits are hours per piece, not pieces per hour, so they move the other
    // way: 0.02 x 100 / 80 = 0.025 at the minimum activity and 0.02 x 100 / 120 = 0.0167 at the
    // maximum.
    EXPECT_DOUBLE_EQ(b.value("ProduccionMinima").toDouble(), 0.025);
    EXPECT_NEAR(b.value("ProduccionMaxima").toDouble(), 0.0167, 1e-4);

    ParametroProduccion("ActividadMinima", 0);
    const TFilasDocumentoOF g = Leer(s);
    // One activity of 0 leaves both limits without a value, although the maximum is still 120.
    EXPECT_FALSE(g.Lineas[1].value("ProduccionMinima").isValid());
    EXPECT_FALSE(g.Lineas[1].value("ProduccionMaxima").isValid());
}

TEST_P(DocumentoOrden, TiemposDeCienHorasOMasEnteros)
{
    Orden(1, "P", 300);
    // 300 pieces at 2 an hour: 150 hours of execution, 123.5 of preparation.
    Op(1, 10, "P", 10, "Interna", "C1", 300, 2);
    // Op always stores 1.5 hours of preparation, so a longer time has to be set afterwards.
    Ejecutar("UPDATE OORDEN SET TiempoPreparacionPrev = 123.5 WHERE NumeroOrden = 1");
    TSeleccionDocumentoOF s;
    s.SepararPorComponentes = false;
    const TFilasDocumentoOF f = Leer(s);
    ASSERT_GE(f.Lineas.size(), 2);
    const QVariantMap& op = f.Lineas[1];
    EXPECT_EQ(op.value("TiempoEjecucionPrevSexa").toString(), "150:00");
    EXPECT_EQ(op.value("TiempoPreparacionPrevSexa").toString(), "123:30");
    EXPECT_EQ(op.value("TiempoEjecucionUnitarioSexa").toString(), "00:30");
    // The line table takes the whole text.
    EXPECT_TRUE(TDocumentoOrdenFabricacion::DeclaracionLineas().contains(
        QStringLiteral("/TiempoEjecucionPrevSexa/ftString/%1/").arg(TDocumentoOrdenFabricacion::kAnchoHoras)));
}

TEST_P(DocumentoOrden, ExistenciasYPreciosDeLasOrdenesDelRango)
{
    Orden(1, "P", 10);
    Orden(2, "P", 20);
    Orden(3, "S", 5);
    for (int o : {1, 2, 3}) {
        // The operations make P in all three orders, also in order 3, whose article is S. The
        // stock expected in its header is that of S, the order's article.
        Op(o, 10, "P", 10);
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
                 "NumeroOperacion) VALUES (?, 'P', 1, 'M1', 2, 10)",
                 {o});
    }
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, StockArticulo, "
             "PrecioMedio) VALUES (1, 'P', ?, ?, 'EOF', 7, 7, 1), (2, 'M1', ?, ?, 'EC', 12, 12, 2.5), "
             "(3, 'S', ?, ?, 'EC', 4, 4, 3)",
             {Dia(1), Hora(8), Dia(1), Hora(8), Dia(1), Hora(9)});
    TSeleccionDocumentoOF s;
    const TFilasDocumentoOF f = Leer(s);
    ASSERT_EQ(f.Cabeceras.size(), 3);
    const double esperadas[] = {almacen->StockArticulo("P"), almacen->StockArticulo("P"), almacen->StockArticulo("S")};
    // Fixes the warehouse's own answers first, so that the comparison in the loop cannot pass with
    // zeros on both sides.
    EXPECT_DOUBLE_EQ(esperadas[0], 7);
    EXPECT_DOUBLE_EQ(esperadas[2], 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(f.Cabeceras[i].value("StockArticulo").toDouble(), esperadas[i]) << i;
    QList<double> valores;
    for (const QVariantMap& l : f.Lineas)
        if (l.value("CodigoMaterial") == "M1") {
            EXPECT_DOUBLE_EQ(l.value("StockMaterial").toDouble(), 12);
            // On a material line this field holds the material's average price, not a time.
            EXPECT_DOUBLE_EQ(l.value("TiempoEjecucionPrev").toDouble(), 2.5);
            valores << l.value("Valoracion").toDouble();
        }
    // 2 of M1 at 2.5 for each piece of orders of 10, 20 and 5.
    EXPECT_EQ(valores, QList<double>({50, 100, 25}));
}

TEST_P(DocumentoOrden, PlanesUtillajesYPedidosDeCompra)
{
    Orden(12, "P", 10);
    Orden(123, "P", 10);
    // For an external operation the process code is a supplier code, so 7 is looked up in PROVEEDR
    // and gives the process description.
    Op(12, 10, "P", 10, "Externa", "7");
    // Both fields hold several codes, one per line. G9 and U9 have no master row and add nothing
    // to the joined texts.
    Ejecutar("UPDATE OORDEN SET CodigoGama = ?, CodigoUtillaje = ? WHERE NumeroOrden = 12",
             {"G1\r\n\r\nG2\r\nG9", "U1\r\nU9"});
    Op(12, 20, "P", 20);
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
             "NumeroOperacion) VALUES (12, 'P', 1, 'M1', 2, 10)");
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Destino, CodigoArticulo) VALUES "
             "(46, 2, 'OF:12/10', 'X'), (45, 1, 'OF:12/10', 'X'), (40, 1, 'OF:123/10', 'M1'), (47, 3, 'OF:12/10', 'M1')");
    TSeleccionDocumentoOF s;
    s.SepararPorComponentes = false;
    s.DesdeOrden = s.HastaOrden = 12;
    TFilasDocumentoOF f = Leer(s);
    const QVariantMap& op = f.Lineas[1];
    EXPECT_EQ(op.value("ModalidadGama").toString(), "\r\nNormal\r\n");
    EXPECT_EQ(op.value("UbicacionUtillaje").toString(), "E4\r\n");
    EXPECT_EQ(op.value("DescripcionUtillaje").toString(), "Molde\r\n");
    // The operation lists every purchase line bound for it, including 47/3, which buys its
    // material.
    EXPECT_EQ(op.value("PedidosCompra").toString(), "45/1,46/2,47/3");
    EXPECT_EQ(op.value("DescripcionProceso").toString(), "Taller externo");
    EXPECT_DOUBLE_EQ(op.value("Valoracion").toDouble(), 400); // 200 x 2
    // Order 12's material takes its own purchase line, never order 123's.
    QVariantMap mat;
    for (const QVariantMap& l : f.Lineas)
        if (l.value("CodigoMaterial") == "M1")
            mat = l;
    EXPECT_EQ(mat.value("NumeroPedidoProveedor").toInt(), 47);
    EXPECT_EQ(mat.value("NumeroLineaProveedor").toInt(), 3);
    // 2 per piece for the operation's 200 pieces, although the order itself is for 10.
    EXPECT_DOUBLE_EQ(mat.value("Cantidad").toDouble(), 400);
    EXPECT_EQ(mat.value("Observaciones").toString(), "  10           2ud");
    EXPECT_EQ(mat.value("Descripcion").toString(), "M1  Material\r\nm");

    s.OperacionesExternas = false;
    f = Leer(s);
    // Leaving out external work drops operation 10 but not the material it uses.
    EXPECT_EQ(Tipos(f.Lineas), "h:P|op:20|-|-|title|mat:M1");
}

TEST_P(DocumentoOrden, ComponentesAlternativasYMateriales)
{
    Orden(1, "P", 10);
    Op(1, 10, "A", 10);
    // A quantity of 0 for B: the expected layout shows its operation but neither a materials title
    // nor a material, although CORDEN has one for it below.
    Op(1, 20, "B", 10, "Interna", "C1", 0);
    Op(1, 30, "A", 20);
    Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoProceso, TipoOperacion, "
             "TiempoEjecucionPrev, UnidadTiempo) VALUES (1, 10, 1, 'C1', 'Interna', 25, 'P/Hora'), "
             "(1, 10, 2, '7', 'Externa', 1, 'Horas')");
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
             "NumeroOperacion) VALUES (1, 'A', 1, 'M1', 1, 10), (1, 'B', 1, 'M1', 1, 10)");
    TSeleccionDocumentoOF s;
    s.SepararPorComponentes = false;
    TFilasDocumentoOF f = Leer(s);
    // Lines follow the sequence, and a change of component opens a new block. A therefore appears
    // twice, before and after B, and its material is repeated in both blocks.
    EXPECT_EQ(Tipos(f.Lineas), "h:A|op:10|alt:10|alt:10|-|-|title|mat:M1|-|h:B|op:20|-|-|-|h:A|op:30|-|-|title|mat:M1");
    const int leidas = sentencias;
    // Line numbers run on through the whole document, across blocks, from 1.
    for (int i = 0; i < f.Lineas.size(); ++i)
        EXPECT_EQ(f.Lineas[i].value("Linea").toInt(), i + 1);
    const QVariantMap& alt = f.Lineas[2];
    // An alternative has no sequence of its own and carries the bar code of the operation it
    // replaces. Its time uses that operation's quantity, 200 / 25 = 8 hours, while its own
    // quantity stays empty.
    EXPECT_EQ(alt.value("NumeroOrdenSecuenciaBar").toString(), "*1/10*");
    EXPECT_DOUBLE_EQ(alt.value("TiempoEjecucionPrev").toDouble(), 8);
    EXPECT_FALSE(alt.value("Cantidad").isValid());

    s.OperacionesExternas = false;
    f = Leer(s);
    // The filter applies to alternatives as well: the external one goes and the internal one
    // stays.
    EXPECT_EQ(Tipos(f.Lineas), "h:A|op:10|alt:10|-|-|title|mat:M1|-|h:B|op:20|-|-|-|h:A|op:30|-|-|title|mat:M1");

    s.SepararPorComponentes = true;
    s.OperacionesExternas = true;
    f = Leer(s);
    ASSERT_EQ(f.Cabeceras.size(), 2);
    QStringList porComponente;
    for (const QVariantMap& l : f.Lineas)
        if (l.value("CodigoComponente") == "A")
            porComponente << l.value("Linea").toString();
    // A's two blocks, 9 and 6 lines above, become a single one of 10, with its heading and
    // material no longer repeated.
    EXPECT_EQ(porComponente.size(), 10);
    // More operations cost no more statements.
    for (int i = 0; i < 20; ++i)
        Op(1, 100 + i, "A", 100 + i);
    // The selection must match that of the first read, or the two statement counts could not be
    // compared.
    s.SepararPorComponentes = false;
    Leer(s);
    EXPECT_EQ(sentencias, leidas);
}

INSTANTIATE_FOR_ENGINES(DocumentoOrden);

} // namespace
