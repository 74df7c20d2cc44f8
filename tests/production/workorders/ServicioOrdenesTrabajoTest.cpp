// The work-order service behind the entry window: defaults, checks and fills, the save road
// (number taken meanwhile, customer-order links, rescale, reopening) and the deletion cascade,
// each all or nothing, on both engines.
#include "FabricacionFixture.h"

#include "platform/base/Reloj.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"

namespace
{

// Fixture for the service tests: builds a TServicioOrdenesTrabajo over the session of the base
// fixture for each test. Cabecera gives the before and after rows of a save, Volcado proves that a
// refused or failed operation changed nothing, and the small insert helpers prepare the rows.
// Messages and answers to questions go through sink, so a test scripts the answer before the call
// and clears old messages before looking for new ones.
class ServicioOrdenesTrabajoTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be tested here; going on would use a session that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIENTE", "OPERARIO", "LPEDIDO", "PROVEEDR", "PROVARTI", "GCNTROL", "CODIGOOP",
                              "PROCESO", "INSPECC", "LINSPECC", "AVISO", "PARAALMA"})
            Tabla(QString::fromLatin1(t));
        servicio = std::make_unique<TServicioOrdenesTrabajo>(sesion->Database);
    }
    void TearDown() override
    {
        // The service was built over the session's database, so it goes before the base fixture
        // takes the session down.
        servicio.reset();
        FabricacionTest::TearDown();
    }
    // Reads an order as a map from column name to value, the form GrabarCabecera takes. Tests use
    // one copy as the earlier row and edit another. A missing order or a failed query gives an
    // empty map, and only the nine columns listed here take part in a save made from it.
    QVariantMap Cabecera(int n)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT NumeroOrden, Descripcion, Cantidad, Situacion, NumeroPedido, FechaFinal, CodigoArticulo, "
            "OrdenPrincipal, OperarioDirectorProyecto FROM ORDENF WHERE NumeroOrden = ?",
            {n});
        QVariantMap m;
        if (r.ok && !r.rows.isEmpty())
            for (int i = 0; i < r.columns.size(); ++i)
                m.insert(r.columns[i].name, r.rows[0][i]);
        return m;
    }
    // A line of a customer order; orden is the work order that holds it, and 0 means that none
    // does. The unlinking tests look for that same 0.
    void LineaPedido(int registro, int linea, int orden = 0)
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden) VALUES (?, ?, ?)", {registro, linea, orden});
    }
    // An inspection report. The text in documento ties it to its owner: "UC:1/C1" is commercial
    // unit C1 of order 1, "UE:" and "UI:" stand for external and internal units, and "OT:2" is
    // order 2 itself.
    void Informe(int numero, const QString& documento, const QString& estado)
    {
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES (?, ?, ?)",
                 {numero, documento, estado});
    }
    // Every row the save and delete roads touch.
    QString Volcado()
    {
        // Each statement sorts by its key, so two dumps of the same data are equal as plain
        // strings whatever order the engine returns rows in.
        QString v;
        for (const char* sql :
             {"SELECT NumeroOrden, Cantidad, Situacion, NumeroPedido FROM ORDENF ORDER BY NumeroOrden",
              "SELECT NumeroOrden, Unidad, Cantidad, Importe FROM UDADCOM ORDER BY NumeroOrden, Unidad",
              "SELECT NumeroOrden, Unidad, Cantidad FROM UDADEXT ORDER BY NumeroOrden, Unidad",
              "SELECT NumeroOrden, Unidad, Tiempo FROM UDADINT ORDER BY NumeroOrden, Unidad",
              "SELECT NumeroRegistro, Linea, NumeroOrden FROM LPEDIDO ORDER BY NumeroRegistro, Linea",
              "SELECT NumeroInforme, NumeroDocumento FROM INSPECC ORDER BY NumeroInforme",
              "SELECT NumeroAviso, NumeroOrden FROM AVISO ORDER BY NumeroAviso"}) {
            const TSqlResult r = Empresa().Execute(QString::fromLatin1(sql));
            // A statement that fails gives no rows, and two dumps failing alike would compare
            // equal; the expectation keeps that from passing as "nothing changed".
            EXPECT_TRUE(r.ok) << sql << " " << qPrintable(r.error);
            for (const auto& fila : r.rows) {
                QStringList c;
                // Floating values are written through QString::number, so 2.0 reads "2" and the
                // text does not depend on how a driver formats a number.
                for (const QVariant& x : fila)
                    c << (x.typeId() == QMetaType::Double || x.typeId() == QMetaType::Float
                              ? QString::number(x.toDouble())
                              : x.toString());
                v += c.join(',') + '\n';
            }
            v += "--\n";
        }
        return v;
    }
    // An order with one of everything that a save or a deletion touches. The keys derive from n so
    // that several orders can live together: for n = 1 the order text is "5/1,", the linked line
    // is 5/1, the report is number 10 on "UC:1/C1" and the notice is number 1.
    void OrdenConTodo(int n)
    {
        Orden(n);
        Ejecutar("UPDATE ORDENF SET Cantidad = 2, NumeroPedido = ? WHERE NumeroOrden = ?",
                 {QStringLiteral("5/%1,").arg(n), n});
        // The link is held on both sides, as text in ORDENF.NumeroPedido and as the order's number
        // in LPEDIDO; the two must agree for the unlinking steps to have something to undo.
        LineaPedido(5, n, n);
        UdCom(n, "C1", 4, {}, 100);
        UdExt(n, "E1", 6);
        UdInt(n, "I1", "Interna", 10);
        Informe(10 * n, QStringLiteral("UC:%1/C1").arg(n), "Pendiente");
        Ejecutar("INSERT INTO AVISO (NumeroAviso, NumeroOrden) VALUES (?, ?)", {n, n});
    }
    std::unique_ptr<TServicioOrdenesTrabajo> servicio;
};

TEST_P(ServicioOrdenesTrabajoTest, UnaOrdenNuevaYSusUnidadesTomanSusValoresPorDefecto)
{
    Parametro("PrecioKilometro", 0.35);
    const QVariantMap c = servicio->NuevaCabecera();
    EXPECT_EQ(c.value("Situacion").toString(), "Abierta");
    EXPECT_EQ(c.value("Cantidad").toInt(), 1);
    EXPECT_EQ(c.value("OrdenPrincipal").toInt(), 0);
    EXPECT_DOUBLE_EQ(c.value("PrecioKilometro").toDouble(), 0.35);
    EXPECT_EQ(c.value("FechaInicio").toDateTime().date(), Reloj::Hoy());
    QVariantMap cab = c;
    cab.insert("NumeroOrden", 7);
    // 5 differs from the header's default of 1, so the internal unit below can only have taken its
    // quantity from the header it is given. A commercial unit gets no Cantidad key at all, and its
    // final date is 31 December of the current year.
    cab.insert("Cantidad", 5);
    const QVariantMap com = TServicioOrdenesTrabajo::NuevaUnidad(TTipoUnidad::COM, cab);
    EXPECT_EQ(com.value("FechaFinal").toDateTime().date(), QDate(Reloj::Hoy().year(), 12, 31));
    EXPECT_FALSE(com.contains("Cantidad"));
    EXPECT_EQ(TServicioOrdenesTrabajo::NuevaUnidad(TTipoUnidad::INT, cab).value("Cantidad").toInt(), 5);
}

TEST_P(ServicioOrdenesTrabajoTest, UnNumeroTomadoMientrasTantoPasaAlSiguienteYSeAvisa)
{
    QVariantMap nueva = servicio->NuevaCabecera();
    nueva.insert("NumeroOrden", 4);
    // Copied before the first save, so both rows ask for number 4. The second save finds it taken,
    // stores the order as 5, writes 5 back into the caller's row and reports the change in
    // NumeroCambiado.
    QVariantMap otra = nueva;
    ASSERT_TRUE(servicio->GrabarCabecera(nueva, {}, true).Ok);
    // Drops what the first save may have shown, so the "5" found below belongs to the second one.
    sink.Clear();
    const TResultadoOrdenTrabajo r = servicio->GrabarCabecera(otra, {}, true);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(r.Numero, 5);
    EXPECT_TRUE(r.NumeroCambiado);
    EXPECT_EQ(otra.value("NumeroOrden").toInt(), 5);
    EXPECT_TRUE(MensajeMostrado("5"));
}

TEST_P(ServicioOrdenesTrabajoTest, ReabrirUnaOrdenCerradaPideElDerecho)
{
    Orden(1);
    Ejecutar("UPDATE ORDENF SET Situacion = 'Cerrada', FechaFinal = ? WHERE NumeroOrden = 1", {Dia(9)});
    const QVariantMap antes = Cabecera(1);
    QVariantMap fila = antes;
    fila.insert("Situacion", "Abierta");
    // The last argument says whether the user may reopen closed orders. Going from "Cerrada" in
    // antes to "Abierta" in fila without that right is refused through r.Error and the stored row
    // stays closed; the same two rows pass once the argument is true.
    const TResultadoOrdenTrabajo r = servicio->GrabarCabecera(fila, antes, false);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "No tiene autorización para Reabrir OF Cerradas");
    EXPECT_EQ(Cabecera(1).value("Situacion").toString(), "Cerrada");
    EXPECT_TRUE(servicio->GrabarCabecera(fila, antes, true).Ok);
    EXPECT_EQ(Cabecera(1).value("Situacion").toString(), "Abierta");
}

TEST_P(ServicioOrdenesTrabajoTest, UnCambioDeCantidadReescalaLasUnidades)
{
    struct Caso { double q0, q1; double com, importe, ext, tiempo; };
    // From 2 to 3 the factor is 1.5: quantity 4 becomes 6, amount 100 becomes 150, the external
    // quantity 6 becomes 9 and the time 10 becomes 15. From 0 there is no factor to apply, so the
    // units keep their figures.
    for (const Caso& c : {Caso{2, 3, 6, 150, 9, 15}, Caso{0, 3, 4, 100, 6, 10}}) {
        SCOPED_TRACE(c.q0);
        // Both cases reuse order 1 and the same unit codes, so the rows of the previous case have
        // to go first.
        Ejecutar("DELETE FROM ORDENF");
        Ejecutar("DELETE FROM UDADCOM");
        Ejecutar("DELETE FROM UDADEXT");
        Ejecutar("DELETE FROM UDADINT");
        Orden(1);
        Ejecutar("UPDATE ORDENF SET Cantidad = ?", {c.q0});
        UdCom(1, "C1", 4, {}, 100);
        UdExt(1, "E1", 6);
        UdInt(1, "I1", "Interna", 10);
        // Read after the old quantity is stored: the rescale compares the quantity in antes with
        // the one in fila.
        const QVariantMap antes = Cabecera(1);
        QVariantMap fila = antes;
        fila.insert("Cantidad", c.q1);
        ASSERT_TRUE(servicio->GrabarCabecera(fila, antes, true).Ok);
        EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOM").toDouble(), c.com);
        EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOM").toDouble(), c.importe);
        EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXT").toDouble(), c.ext);
        EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT").toDouble(), c.tiempo);
    }
}

TEST_P(ServicioOrdenesTrabajoTest, LosNumerosDePedidoSeCompruebanYEnlazan)
{
    LineaPedido(5, 1);
    LineaPedido(5, 2);
    LineaPedido(6, 1, 99);
    struct Caso { const char* texto; bool ok; const char* aviso; };
    // Every entry is NumeroRegistro/Linea followed by a comma, the last one included, so "5/1,5/2"
    // is refused for its format alone. Well-formed entries are then looked up, and a missing one
    // is named in the message.
    for (const Caso& c : {Caso{"5/1,5/2,", true, ""},
                          Caso{"5/1,5/2", false, "El formato del Número de Pedido debe ser NumeroRegistro/Linea,"},
                          Caso{"5/1,8/3,", false, "¡No existe el pedido 8/3!"},
                          Caso{"9/1,8/3,", false, "¡No existe el pedido 9/1!"},
                          Caso{"5/1;1=1,", false, "El formato"}}) {
        SCOPED_TRACE(c.texto);
        sink.Clear();
        QVariantMap fila{{"NumeroPedido", c.texto}, {"Situacion", "Abierta"}};
        EXPECT_EQ(servicio->ValidarCabecera(fila, {}, "EditNumeroPedido"), c.ok);
        if (!c.ok)
            EXPECT_TRUE(MensajeMostrado(QString::fromUtf8(c.aviso)));
    }
    // Both missing entries are named.
    sink.Clear();
    QVariantMap dos{{"NumeroPedido", "9/1,8/3,"}, {"Situacion", "Abierta"}};
    servicio->ValidarCabecera(dos, {}, {});
    EXPECT_TRUE(MensajeMostrado("¡No existe el pedido 8/3!"));

    Orden(1);
    QVariantMap antes = Cabecera(1);
    QVariantMap fila = antes;
    fila.insert("NumeroPedido", "5/1,5/2,");
    ASSERT_TRUE(servicio->GrabarCabecera(fila, antes, true).Ok);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroOrden = 1").toInt(), 2);
    // Line 5/2 was taken over by order 99 meanwhile: dropping it from this order leaves it there.
    Ejecutar("UPDATE LPEDIDO SET NumeroOrden = 99 WHERE NumeroRegistro = 5 AND Linea = 2");
    // The header is read again so that antes holds the saved text "5/1,5/2,"; against the empty
    // text in fila, both entries count as dropped.
    antes = Cabecera(1);
    fila = antes;
    fila.insert("NumeroPedido", "");
    ASSERT_TRUE(servicio->GrabarCabecera(fila, antes, true).Ok);
    // Unlinking sets a line to 0 only while it still names this order: 5/1 does and is released,
    // 5/2 now names 99 and is left alone.
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 5 AND Linea = 1").toInt(), 0);
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 5 AND Linea = 2").toInt(), 99);
}

TEST_P(ServicioOrdenesTrabajoTest, LaCabeceraResuelveArticulosYCompruebaElCierre)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo) VALUES ('A1', 'Uno', 'ALT1')");
    // An alternative code is accepted and replaced in the row itself by the article's main code,
    // so what gets saved is "A1" and not "ALT1".
    QVariantMap fila{{"CodigoArticulo", "ALT1"}, {"Situacion", "Abierta"}};
    EXPECT_TRUE(servicio->ValidarCabecera(fila, {}, "EditCodigoArticulo"));
    EXPECT_EQ(fila.value("CodigoArticulo").toString(), "A1");
    sink.Clear();
    fila.insert("CodigoArticulo", "NADA");
    // With no control name the article is checked as well, although no box is being left.
    EXPECT_FALSE(servicio->ValidarCabecera(fila, {}, {}));
    EXPECT_TRUE(MensajeMostrado("¡No existe el Artículo!"));
    const QVariantMap antes{{"Situacion", "Abierta"}};
    QVariantMap cierre{{"Situacion", "Cerrada"}};
    sink.Clear();
    // Closing needs a final date already in the row; the same change passes once FechaFinal is
    // filled in.
    EXPECT_FALSE(servicio->ValidarCabecera(cierre, antes, "EditSituacion"));
    EXPECT_TRUE(MensajeMostrado("¡Debe introducir la Fecha de Finalización previamente!"));
    cierre.insert("FechaFinal", Dia(9));
    EXPECT_TRUE(servicio->ValidarCabecera(cierre, antes, "EditSituacion"));
    QVariantMap plazo{{"PlazoEntrega", "mañana"}, {"Situacion", "Abierta"}};
    EXPECT_FALSE(servicio->ValidarCabecera(plazo, {}, {}));
    plazo.insert("PlazoEntrega", "15");
    EXPECT_TRUE(servicio->ValidarCabecera(plazo, {}, {}));
}

TEST_P(ServicioOrdenesTrabajoTest, LasUnidadesSeRellenanYCalculan)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, NumeroPlano, FactorConversionCompra) VALUES ('A1', 'Uno', 'P-1', 10)");
    // Leaving the article column fills the description and the drawing number from the article.
    QVariantMap com{{"CodigoArticulo", "A1"}};
    EXPECT_TRUE(servicio->ValidarUnidadCOM(com, {}, "CodigoArticulo", {}));
    EXPECT_EQ(com.value("Descripcion").toString(), "Uno");
    EXPECT_EQ(com.value("NumeroPlano").toString(), "P-1");
    // 4 x 25 with 10 % off.
    QVariantMap linea{{"Cantidad", 4}, {"Precio", 25}, {"Descuento", 10}};
    // The row has no Importe beforehand, so the 90 can only come from the calculation made on
    // leaving the discount.
    EXPECT_TRUE(servicio->ValidarUnidadCOM(linea, {{"Cantidad", 4}, {"Precio", 25}, {"Descuento", 0}}, "Descuento", {}));
    EXPECT_DOUBLE_EQ(linea.value("Importe").toDouble(), 90);
    Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion, CodigoProceso, Tiempo, Tipo) VALUES ('CT', 'Control', 'P1', 2, 'Control')");
    // An operation of type "Control" carries no quantity: the 5 typed here becomes 0, the type is
    // copied from the operation, and the row gets no Tarifa.
    QVariantMap interna{{"CodigoOperacion", "CT"}, {"Cantidad", 5}};
    EXPECT_TRUE(servicio->ValidarUnidadINT(interna, "CodigoOperacion"));
    EXPECT_EQ(interna.value("Cantidad").toInt(), 0);
    EXPECT_EQ(interna.value("TipoOperacion").toString(), "Control");
    EXPECT_FALSE(interna.contains("Tarifa"));
    // The control range is checked in its own column only, for the three kinds.
    Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1')");
    for (const char* gama : {"G1", "G9"}) {
        SCOPED_TRACE(gama);
        // Each validator may write into the row it receives, so each kind works on its own copy.
        // The commercial one gets the same row as before and after, which shows that the check
        // does not wait for the code to change.
        QVariantMap c{{"CodigoGama", gama}}, e = c, i = c;
        const bool existe = QByteArray(gama) == "G1";
        EXPECT_EQ(servicio->ValidarUnidadCOM(c, c, "CodigoGama", {}), existe);
        EXPECT_EQ(servicio->ValidarUnidadEXT(e, "CodigoGama"), existe);
        EXPECT_EQ(servicio->ValidarUnidadINT(i, "CodigoGama"), existe);
        EXPECT_TRUE(servicio->ValidarUnidadEXT(e, "Descripcion"));
    }
    EXPECT_TRUE(MensajeMostrado("¡No existe el código de gama!"));
    sink.Clear();
    EXPECT_FALSE(servicio->ValidarObservacion({{"UnidadInterna", "I1"}}, 1, "CodigoOperario"));
    EXPECT_TRUE(MensajeMostrado("¡El operario no existe!"));
}

TEST_P(ServicioOrdenesTrabajoTest, LaEliminacionSeNiegaConPartesOInspeccionesTerminadas)
{
    struct Caso { const char* nombre; std::function<void()> preparar; const char* aviso; };
    // Each case adds one obstacle to an order that could otherwise be deleted. A receipt line
    // counts as a part when its CodigoArticulo holds a link such as "UE:1/E1", and a report blocks
    // only once it is finished; the pending report from OrdenConTodo does not.
    const std::vector<Caso> casos = {
        {"parte", [&] { Parte({.orden = 1, .unidad = "I1"}); }, "por tener partes asociados"},
        {"material", [&] { Material(1, "I1", 1); }, "por tener partes asociados"},
        {"recepcion", [&] { Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo) VALUES (1, 1, 'UE:1/E1')"); },
         "por tener partes asociados"},
        {"informe", [&] { Informe(2, "UI:1/I1", "Terminado"); }, "Inspecciones cumplimentadas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share order 1, so an obstacle left from the previous case would cause the
        // refusal and hide whether the current one works.
        for (const char* t : {"ORDENF", "UDADCOM", "UDADEXT", "UDADINT", "LPEDIDO", "INSPECC", "AVISO", "PARTEF",
                              "PARTMATF", "LENTRADA"})
            Ejecutar(QStringLiteral("DELETE FROM %1").arg(t));
        OrdenConTodo(1);
        c.preparar();
        const QString antes = Volcado();
        sink.Clear();
        const TResultadoOrdenTrabajo r = servicio->EliminarOrden(1);
        EXPECT_FALSE(r.Ok);
        // The refusal shows two messages: the particular reason and the general notice that the
        // record cannot be deleted.
        EXPECT_TRUE(MensajeMostrado(QString::fromUtf8(c.aviso)));
        EXPECT_TRUE(MensajeMostrado("¡ Este registro no puede eliminarse !"));
        EXPECT_EQ(Volcado(), antes);
    }
}

TEST_P(ServicioOrdenesTrabajoTest, LaEliminacionBorraLaOrdenSusUnidadesYSusEnlaces)
{
    OrdenConTodo(1);
    OrdenConTodo(2);
    LineaPedido(6, 1, 1);
    Ejecutar("UPDATE ORDENF SET NumeroPedido = '5/1,6/1,' WHERE NumeroOrden = 1");
    // Line 6/1 was taken over by order 2 meanwhile: it stays there.
    Ejecutar("UPDATE LPEDIDO SET NumeroOrden = 2 WHERE NumeroRegistro = 6");
    // "NO" to the reports still deletes the order and its units.
    sink.Script({"NO"});
    // The answer "NO" spares only the reports: 10 and 20 both remain. The notice of order 1 is
    // kept too, with its order number set to 0.
    ASSERT_TRUE(servicio->EliminarOrden(1).Ok);
    EXPECT_TRUE(MensajeMostrado("¿ Desea eliminar las Inspecciones asociadas a la Orden y todas las Unidades ?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENF WHERE NumeroOrden = 1").toInt(), 0);
    for (const char* t : {"UDADCOM", "UDADEXT", "UDADINT"})
        EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NumeroOrden = 1").arg(t)).toInt(), 0) << t;
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = 2").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 2);
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 5 AND Linea = 1").toInt(), 0);
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 6 AND Linea = 1").toInt(), 2);
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM AVISO WHERE NumeroAviso = 1").toInt(), 0);
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM AVISO WHERE NumeroAviso = 2").toInt(), 2);
    // A multiple deletion removes the reports without asking.
    Informe(3, "UI:2/I1", "Pendiente");
    // Besides those of its units, an order has reports of its own under "OT:"; the deletion takes
    // both kinds.
    Informe(4, "OT:2", "Pendiente");
    // Order 21 begins with the digits of order 2. Its report must survive, so the match on the
    // document has to include the "/" that ends the number.
    Informe(5, "UI:21/I1", "Pendiente");
    sink.Clear();
    ASSERT_TRUE(servicio->EliminarOrden(2, true).Ok);
    EXPECT_FALSE(MensajeMostrado("¿ Desea eliminar"));
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 5 AND Linea = 2").toInt(), 0);
    // Of reports 10, 20, 3, 4 and 5, those of order 2 (20, 3 and 4) are gone. The highest one left
    // is 10, kept by the earlier "NO", and with 5 of order 21 that makes the two counted below.
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM INSPECC ORDER BY NumeroInforme DESC").toString(), "UC:1/C1");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 2);
}

TEST_P(ServicioOrdenesTrabajoTest, UnFalloEnCualquierEscrituraNoDejaNada)
{
    OrdenConTodo(1);
    // A free line for the order to move to. Changing "5/1," to "5/2," makes the save both unlink
    // and link, and the quantity going from 2 to 3 makes it rescale, so all four named steps are
    // reached.
    LineaPedido(5, 2);
    const QString antes = Volcado();
    for (const char* paso : {"cabecera", "desenlace", "enlace", "reescala"}) {
        SCOPED_TRACE(paso);
        // The service calls PuntoControl with the name of each step; throwing there breaks the
        // operation after the earlier steps have written. The exception must come back as Ok =
        // false, with the data as before and no transaction left open.
        servicio->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        const QVariantMap anterior = Cabecera(1);
        QVariantMap fila = anterior;
        fila.insert("Cantidad", 3);
        fila.insert("NumeroPedido", "5/2,");
        EXPECT_FALSE(servicio->GrabarCabecera(fila, anterior, true).Ok);
        EXPECT_EQ(Volcado(), antes);
        EXPECT_FALSE(sesion->Database->InTransaction());
    }
    for (const char* paso : {"desenlace", "unidades", "informes", "aviso", "orden"}) {
        SCOPED_TRACE(paso);
        servicio->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        // The deletion runs in its multiple form, which asks nothing about the reports, so the
        // "informes" step is reached without a scripted answer.
        EXPECT_FALSE(servicio->EliminarOrden(1, true).Ok);
        EXPECT_EQ(Volcado(), antes);
        EXPECT_FALSE(sesion->Database->InTransaction());
    }
    // The engine refusing the last write of a deletion leaves everything too.
    servicio->PuntoControl = nullptr;
    Averia("ORDENF", "DELETE");
    EXPECT_FALSE(servicio->EliminarOrden(1, true).Ok);
    EXPECT_EQ(Volcado(), antes);
    QuitarAveria("ORDENF", "DELETE");
    // With the fault lifted the same deletion goes through, so the failed attempts left nothing
    // behind that blocks it.
    EXPECT_TRUE(servicio->EliminarOrden(1, true).Ok);
}

TEST_P(ServicioOrdenesTrabajoTest, UnaUnidadConInspeccionTerminadaNoSeElimina)
{
    Orden(1);
    UdCom(1, "C1", 1);
    UdCom(1, "C2", 1);
    Informe(1, "UC:1/C1", "Terminado");
    sink.Clear();
    EXPECT_FALSE(servicio->EliminarUnidad(TTipoUnidad::COM, 1, "C1").Ok);
    EXPECT_TRUE(MensajeMostrado(
        "No se puede eliminar la orden: 1 porque la Unidad Comercial C1 tiene Inspecciones cumplimentadas."));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM").toInt(), 2);
    sink.Clear();
    // The finished report of C1 does not hold back C2. As C2 has no reports, there is nothing to
    // ask and no message appears.
    EXPECT_TRUE(servicio->EliminarUnidad(TTipoUnidad::COM, 1, "C2").Ok);
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM").toInt(), 1);
}

TEST_P(ServicioOrdenesTrabajoTest, ElPrecioDelProveedorSeDivideEntreElFactorDeCompra)
{
    Tabla("DESARTIC");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (3, 'Prov')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, FactorConversionCompra) VALUES ('A1', 'Uno', 10)");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, FactorConversionCompra) VALUES ('A0', 'Cero', 0)");
    for (const char* a : {"A1", "A0"})
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, Descripcion, PrecioCompra, DtoLinea1) "
                 "VALUES (3, ?, 'De proveedor', 50, 0)",
                 {a});
    struct Caso { const char* articulo; double precio; };
    // The supplier's price of 50 is divided by the article's purchase factor: 50 / 10 = 5. A
    // factor of 0 cannot divide, so the price stays at 50.
    for (const Caso& c : {Caso{"A1", 5}, Caso{"A0", 50}}) {
        SCOPED_TRACE(c.articulo);
        QVariantMap com{{"CodigoArticulo", c.articulo}, {"CodigoProveedor", 3}};
        EXPECT_TRUE(servicio->ValidarUnidadCOM(com, {}, "CodigoProveedor", {}));
        EXPECT_DOUBLE_EQ(com.value("Precio").toDouble(), c.precio);
    }
    sink.Clear();
    QVariantMap sinProveedor{{"CodigoArticulo", "A1"}, {"CodigoProveedor", 4}};
    EXPECT_FALSE(servicio->ValidarUnidadCOM(sinProveedor, {}, "CodigoProveedor", {}));
    EXPECT_TRUE(MensajeMostrado("¡No existe el proveedor!"));
}

TEST_P(ServicioOrdenesTrabajoTest, LosInformesPendientesDeUnaUnidadSeBorranTrasLaPregunta)
{
    Orden(1);
    UdInt(1, "I1");
    UdInt(1, "I2");
    Informe(1, "UI:1/I1", "Pendiente");
    Informe(2, "UI:1/I2", "Pendiente");
    // The answer decides only about the reports; the unit is deleted either way. After "NO" the
    // report of I1 stays, after "SI" that of I2 goes.
    sink.Script({"NO"});
    ASSERT_TRUE(servicio->EliminarUnidad(TTipoUnidad::INT, 1, "I1").Ok);
    EXPECT_TRUE(MensajeMostrado("¿ Desea eliminar las Inspecciones asociadas a la Unidad Interna ?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC WHERE NumeroDocumento = 'UI:1/I1'").toInt(), 1);
    sink.Script({"SI"});
    ASSERT_TRUE(servicio->EliminarUnidad(TTipoUnidad::INT, 1, "I2").Ok);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC WHERE NumeroDocumento = 'UI:1/I2'").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADINT").toInt(), 0);
}

TEST_P(ServicioOrdenesTrabajoTest, UnaUnidadSeGrabaEnteraONada)
{
    Orden(1);
    QVariantMap cab = Cabecera(1);
    QVariantMap u = TServicioOrdenesTrabajo::NuevaUnidad(TTipoUnidad::INT, cab);
    u.insert("Unidad", "I1");
    u.insert("TipoOperacion", "Interna");
    u.insert("Tiempo", 3);
    ASSERT_TRUE(servicio->GrabarUnidad(TTipoUnidad::INT, u, true).Ok);
    // The test never sets Cantidad on the unit: the 1 comes from the header, through NuevaUnidad.
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADINT WHERE Unidad = 'I1'").toDouble(), 1);
    u.insert("Tiempo", 4);
    ASSERT_TRUE(servicio->GrabarUnidad(TTipoUnidad::INT, u, false).Ok);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT WHERE Unidad = 'I1'").toDouble(), 4);
    Averia("UDADINT", "UPDATE");
    u.insert("Tiempo", 9);
    // The last argument is false for a unit that already exists, so this save is an UPDATE and
    // meets the fault. The stored time stays at 4 and the transaction is closed.
    EXPECT_FALSE(servicio->GrabarUnidad(TTipoUnidad::INT, u, false).Ok);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT WHERE Unidad = 'I1'").toDouble(), 4);
    EXPECT_FALSE(sesion->Database->InTransaction());
}

TEST_P(ServicioOrdenesTrabajoTest, UnaUnidadConGamaGeneraSusInformesSiLosParametrosLoPiden)
{
    Tabla("PARACALI");
    Ejecutar("INSERT INTO PARACALI (IdRegistro, GenerarInfInspOF) VALUES (1, 'NO')");
    QStringList generados;
    // Stands in for the real report generator and records its calls, so the test sees which
    // document and mode are requested.
    servicio->GenerarInforme = [&](const QString& documento, const QString& modo) {
        generados << documento + "|" + modo;
        return 1;
    };
    // Two conditions must hold: the parameter at "SI" and a control range on the unit. First the
    // parameter is missing, then the range; in neither case is the generator called.
    EXPECT_FALSE(servicio->GenerarInformesUnidad(TTipoUnidad::EXT, 7, "E1", "G1"));
    Ejecutar("UPDATE PARACALI SET GenerarInfInspOF = 'SI'");
    EXPECT_FALSE(servicio->GenerarInformesUnidad(TTipoUnidad::EXT, 7, "E1", ""));
    EXPECT_TRUE(generados.isEmpty());
    EXPECT_TRUE(servicio->GenerarInformesUnidad(TTipoUnidad::EXT, 7, "E1", "G1"));
    EXPECT_EQ(generados, QStringList{"UE:7/E1|Generar"});
    EXPECT_EQ(TServicioOrdenesTrabajo::PreguntaInformesUnidad(TTipoUnidad::EXT),
              "¿Desea emitir los Informes de Inspección de la Unidad Externa ahora?");
}

// The supplier's prices are read in its currency: a supplier whose currency is at 2 gets its
// article's last price halved, one without a currency as it stands.
TEST_P(ServicioOrdenesTrabajoTest, ElPrecioDelProveedorSeLeeConElCambioDeSuMoneda)
{
    for (const char* t : {"DESARTIC", "MONEDA", "MOVIMTO"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (2, 'Dólar', 'USD', 2, 2)");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (3, 'En dólares', 2), (4, 'Sin moneda', 0)");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, PrecioCompra) VALUES ('A2', 'Dos', 100)");
    struct Caso { int proveedor; double precio; };
    for (const Caso& c : {Caso{3, 50}, Caso{4, 100}}) {
        SCOPED_TRACE(c.proveedor);
        // The supplier's own price is 0, so the article's PrecioCompra of 100 is used: 100 / 2 =
        // 50 for supplier 3, while supplier 4, with currency 0, keeps 100.
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea1) VALUES (?, 'A2', 0, 0)",
                 {c.proveedor});
        QVariantMap com{{"CodigoArticulo", "A2"}, {"CodigoProveedor", c.proveedor}};
        EXPECT_TRUE(servicio->ValidarUnidadCOM(com, {}, "CodigoProveedor", {}));
        EXPECT_DOUBLE_EQ(com.value("Precio").toDouble(), c.precio);
    }
}

// The header's sale price follows the customer's conditions when the article, the customer or
// the quantity changes in its own box, never on the checks of a save.
TEST_P(ServicioOrdenesTrabajoTest, ElPrecioDeVentaSePoneDesdeLasCondicionesDelCliente)
{
    PrecioNetoCliente(1);
    const QVariantMap anterior{{"CodigoCliente", 1}, {"CodigoArticulo", "A"}, {"Cantidad", 1},
                               {"Situacion", "Abierta"}, {"PrecioVenta", 3}};
    struct Caso { const char* control; double cantidad; double precio; };
    // The old price is 3 and the customer's conditions give 12. The second case leaves the article
    // box with the article unchanged, yet the new quantity still brings 12. In the third nothing
    // differs from the earlier row, so a price typed by hand survives.
    for (const Caso& c : {Caso{"EditCantidad", 2, 12}, Caso{"EditCodigoArticulo", 2, 12}, Caso{"EditCantidad", 1, 3},
                          Caso{"", 2, 3}, Caso{"EditPlazoEntrega", 2, 3}}) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.cantidad));
        QVariantMap fila = anterior;
        fila.insert("Cantidad", c.cantidad);
        fila.insert("FechaInicio", Dia(1));
        sink.Clear();
        EXPECT_TRUE(servicio->ValidarCabecera(fila, anterior, c.control));
        EXPECT_TRUE(sink.Shown().isEmpty());
        EXPECT_DOUBLE_EQ(fila.value("PrecioVenta").toDouble(), c.precio);
    }
}

// The names beside each unit's codes and its grade, one statement a kind for the names
// whatever the number of units; a code not found gives an empty name.
TEST_P(ServicioOrdenesTrabajoTest, NombresYGradosDeLasUnidadesDeUnaOrden)
{
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (3, 'Prov tres')");
    Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Operación')");
    Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('P1', 'Proceso uno')");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Ana')");
    Orden(1);
    UdCom(1, "C1", 1);
    UdCom(1, "C2", 1);
    Ejecutar("UPDATE UDADCOM SET CodigoProveedor = 3 WHERE Unidad = 'C1'");
    UdInt(1, "I1");
    UdInt(1, "I2");
    Ejecutar("UPDATE UDADINT SET CodigoProceso = 'P1', CodigoOperario = 1 WHERE Unidad = 'I1'");
    Parte({.unidad = "I1", .grado = "3"});
    // The last argument asks for the grades. With false, GradoAvance stays empty, which differs
    // from the "0" of a unit that has no parts.
    const auto com = servicio->CifrasUnidades(TTipoUnidad::COM, 1, false);
    EXPECT_EQ(com.value("C1").NombreProveedor, "Prov tres");
    EXPECT_EQ(com.value("C2").NombreProveedor, "");
    EXPECT_EQ(com.value("C1").GradoAvance, "");
    QHash<QString, TCifrasUnidad> ints;
    // Two units with operation, centre and operator names still take a single statement, so the
    // names must come from joins and not from a lookup for each unit.
    EXPECT_EQ(Sentencias([&] { ints = servicio->CifrasUnidades(TTipoUnidad::INT, 1, false); }), 1);
    EXPECT_EQ(ints.value("I1").DescripcionOperacion, "Operación");
    EXPECT_EQ(ints.value("I1").DescripcionProceso, "Proceso uno");
    EXPECT_EQ(ints.value("I1").NombreOperario, "Ana");
    EXPECT_EQ(ints.value("I2").NombreOperario, "");
    ints = servicio->CifrasUnidades(TTipoUnidad::INT, 1, true);
    // I1 takes the grade of its part; I2 has none and reads "0".
    EXPECT_EQ(ints.value("I1").GradoAvance, "3");
    EXPECT_EQ(ints.value("I2").GradoAvance, "0");
    // A unit being typed: its codes named as they stand.
    const TCifrasUnidad tecleada = servicio->NombresUnidad(
        TTipoUnidad::EXT, {{"CodigoProveedor", 3}, {"CodigoOperacion", "OP"}});
    EXPECT_EQ(tecleada.NombreProveedor, "Prov tres");
    EXPECT_EQ(tecleada.DescripcionOperacion, "Operación");
    // Operator 0 means that none is assigned, and gives an empty name.
    EXPECT_EQ(servicio->NombresUnidad(TTipoUnidad::INT, {{"CodigoOperario", 0}}).NombreOperario, "");
    // An unknown article leaves its own name empty and does not stop the director's name from
    // being found.
    const QVariantMap cabecera = servicio->NombresCabecera({{"CodigoArticulo", "ZZ"}, {"OperarioDirectorProyecto", 1}});
    EXPECT_EQ(cabecera.value("NombreDirectorProyecto").toString(), "Ana");
    EXPECT_EQ(cabecera.value("DescripcionArticulo").toString(), "");
}

// Parameterised tests run only once the suite is instantiated; this line runs each of them on the
// engines.
INSTANTIATE_FOR_ENGINES(ServicioOrdenesTrabajoTest);

} // namespace
