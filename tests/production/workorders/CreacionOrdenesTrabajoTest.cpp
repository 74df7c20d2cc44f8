// Work orders made otherwise than typed: from a pending customer-order line, as a copy, from a
// template or a whole tree of them, and a template from an order; each writing road all or
// nothing, on both engines.
#include "FabricacionFixture.h"

#include "production/workorders/CreacionOrdenesTrabajo.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"

namespace
{

// Puts a TCreacionOrdenesTrabajo and the TServicioOrdenesTrabajo it works with on one database. A
// test writes templates and orders with direct SQL, queues the answers to the prompts with
// sink.Script, calls a creation method and reads the tables back. The tests of a broken copy and
// of a stopped tree take Volcado beforehand and expect the same text after each failure.
class CreacionOrdenesTrabajoTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // A skip or fatal failure inside the base SetUp leaves just that function, so it has to be
        // checked again here before sesion is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIENTE", "OPERARIO", "LPEDIDO", "DOCUTRON", "PARACALI", "AVISO", "INSPECC"})
            Tabla(QString::fromLatin1(t));
        servicio = std::make_unique<TServicioOrdenesTrabajo>(sesion->Database);
        // Built second because it is handed the service by dereferencing the pointer, which must
        // not be null.
        creacion = std::make_unique<TCreacionOrdenesTrabajo>(sesion->Database, *servicio);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the creator goes before the service it was given, and both go
        // before the base TearDown because they were built on its database.
        creacion.reset();
        servicio.reset();
        FabricacionTest::TearDown();
    }
    // Writes the template header alone; units come from UnidadesPlantilla. An empty principal
    // gives a root, while the code of another template hangs this one under it. The description,
    // such as "Plantilla H2", is how the tree test finds the order made from a given template.
    void Plantilla(const QString& codigo, double cantidad, const QString& principal = {})
    {
        Ejecutar("INSERT INTO ORDENFP (CodigoPlantilla, Descripcion, Cantidad, PlantillaPrincipal, TipoOrden) "
                 "VALUES (?, ?, ?, ?, 'Montaje')",
                 {codigo, "Plantilla " + codigo, cantidad, principal});
    }
    // One unit of each kind, with figures chosen so that a scaled value can be traced to its
    // column: commercial 20 and amount 200, external 4, internal quantity 7 and time 30.
    void UnidadesPlantilla(const QString& codigo)
    {
        Ejecutar("INSERT INTO UDADCOMP (CodigoPlantilla, Unidad, Descripcion, Cantidad, Importe) "
                 "VALUES (?, 'C1', 'Com', 20, 200)",
                 {codigo});
        Ejecutar("INSERT INTO UDADEXTP (CodigoPlantilla, Unidad, Descripcion, Cantidad) VALUES (?, 'E1', 'Ext', 4)",
                 {codigo});
        // The tests expect the time of 30 to follow the order's quantity and the internal quantity
        // of 7 to stay as it is.
        Ejecutar("INSERT INTO UDADINTP (CodigoPlantilla, Unidad, Descripcion, TipoOperacion, Cantidad, Tiempo) "
                 "VALUES (?, 'I1', 'Int', 'Interna', 7, 30)",
                 {codigo});
    }
    // The name is joined into the SQL because a table cannot be a bound parameter, so pass a
    // literal table name.
    int Cuenta(const QString& tabla) { return Leer("SELECT COUNT(*) FROM " + tabla).toInt(); }
    // Every row the creation roads write.
    QString Volcado()
    {
        QString v;
        // The ORDER BY in each query makes equal contents give equal text, whatever order the
        // engine would return the rows in.
        for (const char* sql :
             {"SELECT NumeroOrden, Descripcion, Cantidad, Situacion, NumeroPedido, NumeroOferta, OrdenPrincipal "
              "FROM ORDENF ORDER BY NumeroOrden",
              "SELECT NumeroOrden, Unidad, Cantidad, Importe FROM UDADCOM ORDER BY NumeroOrden, Unidad",
              "SELECT NumeroOrden, Unidad, Cantidad FROM UDADEXT ORDER BY NumeroOrden, Unidad",
              "SELECT NumeroOrden, Unidad, Tiempo FROM UDADINT ORDER BY NumeroOrden, Unidad",
              "SELECT NombreTabla, ClaveTabla, Nombre FROM DOCUTRON ORDER BY NombreTabla, ClaveTabla, Nombre",
              "SELECT CodigoPlantilla FROM ORDENFP ORDER BY CodigoPlantilla"}) {
            const TSqlResult r = Empresa().Execute(QString::fromLatin1(sql));
            // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(r.ok) << sql << " " << qPrintable(r.error);
            for (const auto& fila : r.rows) {
                QStringList c;
                // Real numbers go through QString::number and other values are trimmed, so column
                // padding does not enter the comparison.
                for (const QVariant& x : fila)
                    c << (x.typeId() == QMetaType::Double || x.typeId() == QMetaType::Float
                              ? QString::number(x.toDouble())
                              : x.toString().trimmed());
                v += c.join(',') + '\n';
            }
            // Closes the block of one query, so the same row text under another table gives a
            // different dump.
            v += "--\n";
        }
        return v;
    }
    // Series 7 is inserted before series 3, so a proposal that followed insertion order would
    // differ from one that follows the code.
    void Series()
    {
        Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos) VALUES (7, 'Siete', 4)");
        Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos) VALUES (3, 'Tres', 4)");
        Parametro("Series", "SI");
    }

    // Declared before creacion, so implicit destruction would also release the creator first.
    std::unique_ptr<TServicioOrdenesTrabajo> servicio;
    std::unique_ptr<TCreacionOrdenesTrabajo> creacion;
};

// ---- A pending customer-order line ----

TEST_P(CreacionOrdenesTrabajoTest, UnaLineaPendienteLlenaLaCabecera)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A1', 'Art')");
    // Three lines that differ in what matters: 5/2 is pending without delivery date or offer, 5/3
    // is pending with both, and 6/1 is already served.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, CodigoCliente, Cantidad, FechaEntrega, "
             "Precio, Descripcion, DescripcionAmpliada, NumeroOferta, Estado) VALUES "
             "(5, 2, 'A1', 4, 3, NULL, 9.5, 'Linea', 'Larga', 0, 'Pendiente'), "
             "(5, 3, 'A1', 4, 3, ?, 9.5, 'Linea', 'Larga', 12, 'Pendiente'), "
             "(6, 1, 'A1', 4, 3, NULL, 9.5, 'Linea', 'Larga', 0, 'Servida')",
             {Dia(20)});
    struct
    {
        int registro, linea;
        bool importada;
        const char* plazo;
        const char* oferta;
    } casos[] = {{5, 2, true, "", "OF-1"}, {5, 3, true, "20/03/2026", "12"}, {6, 1, false, "7", "OF-1"}};
    for (const auto& c : casos) {
        // The header starts with values in it, so that a field overwritten, emptied or left alone
        // can be told apart.
        QVariantMap cab{{"NumeroPedido", "1/1,"}, {"NumeroOferta", "OF-1"}, {"PlazoEntrega", "7"}};
        EXPECT_EQ(creacion->ImportarLineaPedido(c.registro, c.linea, cab), c.importada) << c.linea;
        EXPECT_EQ(cab.value("PlazoEntrega").toString(), c.plazo) << c.linea;
        EXPECT_EQ(cab.value("NumeroOferta").toString(), c.oferta) << c.linea;
        if (c.importada) {
            EXPECT_EQ(cab.value("NumeroPedido").toString(), QString("%1/%2,").arg(c.registro).arg(c.linea));
            EXPECT_EQ(cab.value("CodigoArticulo").toString().trimmed(), "A1");
            EXPECT_DOUBLE_EQ(cab.value("PrecioVenta").toDouble(), 9.5);
            EXPECT_DOUBLE_EQ(cab.value("Cantidad").toDouble(), 3);
        }
    }
}

// The article's own template is proposed; accepted, its units join the saved order scaled by the
// order's quantity.
TEST_P(CreacionOrdenesTrabajoTest, LaPlantillaDelArticuloAnadeSusUnidadesALaOrden)
{
    // The quote in the code would end a string literal early if the code were pasted into SQL
    // unescaped.
    Plantilla("A'1", 1);
    UnidadesPlantilla("A'1");
    // With no answer queued the prompt gives back its proposed value, here the article's own code.
    sink.Script({});
    EXPECT_EQ(creacion->PlantillaAImportar("A'1"), "A'1");
    EXPECT_EQ(sink.Shown().last().text, "Introduzca la Plantilla a importar:");
    // No template "OTRA" exists, so the typed code is turned into an empty result.
    sink.Script({"OTRA"});
    EXPECT_EQ(creacion->PlantillaAImportar("A'1"), "");
    sink.Script({});
    // Article "B" has no template of its own, so accepting the prompt as it stands yields nothing.
    EXPECT_EQ(creacion->PlantillaAImportar("B"), "");

    Orden(1);
    // Orden writes a quantity of 1, which would hide the scaling. With 3 over the template's 1 the
    // factor is 3: 20 becomes 60, 200 becomes 600, 4 becomes 12 and the time of 30 becomes 90,
    // while the internal quantity stays 7.
    Ejecutar("UPDATE ORDENF SET Cantidad = 3 WHERE NumeroOrden = 1");
    ASSERT_TRUE(creacion->GenerarOrdenesDesdePlantilla("A'1", false, false, 1).Ok);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOM WHERE NumeroOrden = 1").toDouble(), 60);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOM WHERE NumeroOrden = 1").toDouble(), 600);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXT WHERE NumeroOrden = 1").toDouble(), 12);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT WHERE NumeroOrden = 1").toDouble(), 90);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADINT WHERE NumeroOrden = 1").toDouble(), 7);
    // The units went onto order 1 and no second header was created.
    EXPECT_EQ(Cuenta("ORDENF"), 1);
}

// ---- Copy ----

TEST_P(CreacionOrdenesTrabajoTest, LaCopiaLlevaLasUnidadesYNoLosEnlaces)
{
    Orden(4);
    // Fills the fields a copy must drop (customer order, offer, delivery note, closed state, end
    // date) next to two it must keep, the order type and the parent order.
    Ejecutar("UPDATE ORDENF SET NumeroPedido = '5/2,', NumeroOferta = '12', NumeroAlbaran = '1/1', "
             "Situacion = 'Cerrada', FechaFinal = ?, TipoOrden = 'Montaje', OrdenPrincipal = 2 WHERE NumeroOrden = 4",
             {Dia(9)});
    UdCom(4, "C1", 2, "", 20);
    UdExt(4, "E1", 3);
    UdInt(4, "I1", "Interna", 5);
    sink.Script({});
    // A target number of 0 makes the method ask for one. The empty script accepts the proposal, 5,
    // one above the existing order 4.
    const TResultadoCreacion r = creacion->DuplicarOF(4, 0);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(sink.Shown().first().text, "Introduzca el nuevo NumeroOrden:");
    ASSERT_EQ(r.Numeros, QList<qint64>{5});
    EXPECT_EQ(Leer("SELECT Situacion FROM ORDENF WHERE NumeroOrden = 5").toString().trimmed(), "Abierta");
    // COALESCE lets null and empty text both count as cleared. Without it, one null column would
    // make the whole concatenation null and hide a link left in another column.
    EXPECT_EQ(Leer("SELECT COALESCE(NumeroPedido, '') || COALESCE(NumeroOferta, '') || COALESCE(NumeroAlbaran, '') "
                   "FROM ORDENF WHERE NumeroOrden = 5")
                  .toString(),
              "");
    EXPECT_TRUE(Leer("SELECT FechaFinal FROM ORDENF WHERE NumeroOrden = 5").isNull());
    EXPECT_EQ(Leer("SELECT TipoOrden FROM ORDENF WHERE NumeroOrden = 5").toString().trimmed(), "Montaje");
    EXPECT_EQ(Leer("SELECT OrdenPrincipal FROM ORDENF WHERE NumeroOrden = 5").toInt(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = 5 AND Importe = 20").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADEXT WHERE NumeroOrden = 5").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADINT WHERE NumeroOrden = 5 AND Tiempo = 5").toInt(), 1);
    // The source order must keep the link that its copy lost.
    EXPECT_EQ(Leer("SELECT NumeroPedido FROM ORDENF WHERE NumeroOrden = 4").toString(), "5/2,");
}

// A cancelled number, an unknown series, a number in use or a fault at any insert copy nothing.
TEST_P(CreacionOrdenesTrabajoTest, UnaCopiaQueNoSeTerminaNoDejaNada)
{
    Orden(4);
    Ejecutar("UPDATE ORDENF SET NumeroPedido = '5/2,' WHERE NumeroOrden = 4");
    UdCom(4, "C1", 2);
    UdExt(4, "E1", 3);
    UdInt(4, "I1");
    // Occupies number 9 for the copy onto a number in use further down.
    Orden(9);
    const QString antes = Volcado();
    // Empty text, text that is not a number and zero are all read as a cancelled prompt.
    for (const char* respuesta : {"", "abc", "0"}) {
        sink.Script({respuesta});
        EXPECT_EQ(creacion->DuplicarOF(4, 0).Error, "Cancelada") << respuesta;
    }
    // Just the prefix is compared, so the test does not depend on the wording that follows it.
    EXPECT_EQ(creacion->DuplicarOF(4, 9).Error.left(7), "Error: ");
    // Number 20 is free, so the broken insert is what makes the copy fail. Whichever table breaks,
    // rows already written to the others must be gone. The fault is removed before the next pass,
    // so that each pass tests its own table.
    for (const char* tabla : {"ORDENF", "UDADCOM", "UDADEXT", "UDADINT"}) {
        Averia(tabla, "INSERT");
        EXPECT_FALSE(creacion->DuplicarOF(4, 20).Ok) << tabla;
        QuitarAveria(tabla, "INSERT");
        EXPECT_EQ(Volcado(), antes) << tabla;
    }
    // Switched on after the copies, because with series in use the number prompt asks for a
    // series: 3 and 7 exist, 8 does not, and the result is 0.
    Series();
    sink.Script({"8"});
    EXPECT_EQ(creacion->NumeroNuevaOrden(), 0);
    EXPECT_TRUE(MensajeMostrado("¡ No existe la Serie !"));
    EXPECT_EQ(Volcado(), antes);
    EXPECT_FALSE(sesion->Database->InTransaction());
}

// The number matches what the data module gives for series 3 when asked afterwards, so proposing a
// number does not use it up. The check above zero is needed because two failed calls could also
// agree on 0.
TEST_P(CreacionOrdenesTrabajoTest, LaSerieProponeLaPrimeraPorCodigo)
{
    Series();
    sink.Script({});
    const qint64 n = creacion->NumeroNuevaOrden();
    EXPECT_EQ(n, fabricacion->NuevoNumeroOrden(3));
    EXPECT_GT(n, 0);
}

// ---- Templates ----

// Quantity 10, unit 20 / 200, created with 5 -> 10 / 100; 2 -> 3 scales by 1.5.
TEST_P(CreacionOrdenesTrabajoTest, LasUnidadesSeEscalanALaCantidadPedida)
{
    // The factor is the requested quantity over the template's. 5 over 10 halves the external 4 to
    // 2 and the time 30 to 15; 3 over 2 turns them into 6 and 45. A template quantity of 0 allows
    // no division, so its units are copied unscaled while the order still gets the requested 4.
    struct
    {
        double plantilla;
        const char* pedida;
        double cantidad, importe, externa, tiempo;
    } casos[] = {{10, "5", 10, 100, 2, 15}, {2, "3", 30, 300, 6, 45}, {0, "4", 20, 200, 4, 30}};
    int n = 0;
    for (const auto& c : casos) {
        // The passes share one database, so each needs a template code of its own: P1, P2 and P3.
        const QString codigo = QString("P%1").arg(++n);
        Plantilla(codigo, c.plantilla);
        UnidadesPlantilla(codigo);
        sink.Script({c.pedida});
        const TResultadoCreacion r = creacion->GenerarOrdenesDesdePlantilla(codigo, false, true);
        ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
        ASSERT_EQ(r.Numeros.size(), 1);
        // Orders from earlier passes are still there, so the queries below are tied to the number
        // just returned.
        const QVariant o = r.Numeros[0];
        EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM ORDENF WHERE NumeroOrden = ?", {o}).toDouble(),
                         QString(c.pedida).toDouble());
        EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOM WHERE NumeroOrden = ?", {o}).toDouble(), c.cantidad);
        EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOM WHERE NumeroOrden = ?", {o}).toDouble(), c.importe);
        EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXT WHERE NumeroOrden = ?", {o}).toDouble(), c.externa);
        EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT WHERE NumeroOrden = ?", {o}).toDouble(), c.tiempo);
        EXPECT_EQ(Leer("SELECT TipoOrden FROM ORDENF WHERE NumeroOrden = ?", {o}).toString().trimmed(), "Montaje");
        EXPECT_EQ(Leer("SELECT Situacion FROM ORDENF WHERE NumeroOrden = ?", {o}).toString().trimmed(), "Abierta");
    }
}

TEST_P(CreacionOrdenesTrabajoTest, UnArbolExplosionadoDaUnaOrdenPorPlantilla)
{
    Plantilla("R", 2);
    Plantilla("H1", 1, "R");
    Plantilla("H2", 1, "R");
    UnidadesPlantilla("H2");
    // Documents hang from a record by table name and key. The one on template H2 must reappear
    // under table ORDENF with the number of the order made from H2.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('ORDENFP', 'H2', 'Plano', 'x')");
    // The one answer accepts exploding the tree; the prompts that follow take their proposed
    // values.
    sink.Script({"SI"});
    EXPECT_EQ(creacion->NuevaDesdePlantilla("R"), "R");
    EXPECT_TRUE(MensajeMostrado("¿Desea explosionar toda la estructura?"));
    EXPECT_TRUE(MensajeMostrado("Proceso finalizado"));
    ASSERT_EQ(Cuenta("ORDENF"), 3);
    // The root is the order whose parent is 0, and the two orders from H1 and H2 must carry its
    // number.
    const int raiz = Leer("SELECT NumeroOrden FROM ORDENF WHERE OrdenPrincipal = 0").toInt();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENF WHERE OrdenPrincipal = ?", {raiz}).toInt(), 2);
    const int h2 = Leer("SELECT NumeroOrden FROM ORDENF WHERE Descripcion = 'Plantilla H2'").toInt();
    EXPECT_EQ(Leer("SELECT ClaveTabla FROM DOCUTRON WHERE NombreTabla = 'ORDENF'").toString(), QString::number(h2));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = ?", {h2}).toInt(), 1);
}

TEST_P(CreacionOrdenesTrabajoTest, LasPreguntasDeLaPlantillaDecidenLoQueSeCrea)
{
    Plantilla("R", 2);
    Plantilla("H1", 1, "R");
    // H1 hangs from R, so the method warns about the larger structure first, and a NO there ends
    // the call with no order.
    sink.Script({"NO"});
    EXPECT_EQ(creacion->NuevaDesdePlantilla("H1"), "");
    EXPECT_TRUE(MensajeMostrado("pertenece a una estructura jerárquica mayor"));
    EXPECT_EQ(Cuenta("ORDENF"), 0);
    // NO declines the explosion and 2 is the quantity, so R alone becomes an order and its child
    // H1 is left out.
    sink.Script({"NO", "2"});
    EXPECT_EQ(creacion->NuevaDesdePlantilla("R"), "R");
    EXPECT_EQ(Cuenta("ORDENF"), 1);
    // Clears what was shown so far, so that the message checked next comes from this call.
    sink.Clear();
    EXPECT_EQ(creacion->NuevaDesdePlantilla("X"), "");
    EXPECT_TRUE(MensajeMostrado("¡No existe la Plantilla!"));
}

// A stop at the second node (an unknown series) or a fault at any write leaves no order at all.
TEST_P(CreacionOrdenesTrabajoTest, UnArbolDetenidoNoCreaNada)
{
    Plantilla("R", 2);
    Plantilla("H1", 1, "R");
    UnidadesPlantilla("R");
    UnidadesPlantilla("H1");
    // Without a document on a template, the DOCUTRON insert would not be reached and its fault
    // below could not stop the tree.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre) VALUES ('ORDENFP', 'H1', 'Plano')");
    const QString antes = Volcado();
    Series();
    // SI explodes the tree, 7 is a valid series for the root and 8 an unknown one for the child,
    // so the stop comes after the first node has been accepted.
    sink.Script({"SI", "7", "8"});
    EXPECT_EQ(creacion->NuevaDesdePlantilla("R"), "");
    EXPECT_TRUE(MensajeMostrado("¡ No existe la Serie !"));
    EXPECT_TRUE(MensajeMostrado("No se ha podido generar la OF"));
    EXPECT_EQ(Volcado(), antes);
    // With series off again, the single SI is enough to reach the writes, and the broken insert is
    // what stops the run.
    Parametro("Series", "NO");
    for (const char* tabla : {"ORDENF", "DOCUTRON", "UDADCOM", "UDADEXT", "UDADINT"}) {
        Averia(tabla, "INSERT");
        sink.Script({"SI"});
        EXPECT_EQ(creacion->NuevaDesdePlantilla("R"), "") << tabla;
        QuitarAveria(tabla, "INSERT");
        EXPECT_EQ(Volcado(), antes) << tabla;
        EXPECT_FALSE(sesion->Database->InTransaction());
    }
    // Declining the explosion and answering a quantity of 0 also creates nothing.
    sink.Script({"NO", "0"});
    EXPECT_EQ(creacion->NuevaDesdePlantilla("R"), "");
    EXPECT_EQ(Volcado(), antes);
}

// ---- A template from an order ----

TEST_P(CreacionOrdenesTrabajoTest, LaPlantillaDesdeLaOrdenPideElModoConsultaYNoDejaNadaSiFalla)
{
    Orden(1);
    UdCom(1, "C1", 2);
    // The second argument says that the order is being edited, and the call is then refused with a
    // message.
    EXPECT_FALSE(creacion->PlantillaDesdeOT(1, true));
    EXPECT_TRUE(MensajeMostrado("¡Debe finalizar la edición previamente!"));
    sink.Script({"NO"});
    EXPECT_FALSE(creacion->PlantillaDesdeOT(1, false));
    EXPECT_EQ(Cuenta("ORDENFP"), 0);
    // Takes the code "T" beforehand, so the new template collides with it. Plantilla writes no
    // units, so any row in UDADCOMP afterwards would be left over from the failed attempt.
    Plantilla("T", 1);
    sink.Script({"SI", "T"});
    EXPECT_FALSE(creacion->PlantillaDesdeOT(1, false));
    EXPECT_TRUE(MensajeMostrado("¡No ha sido posible crear la plantilla!. Motivo: "));
    EXPECT_EQ(Cuenta("ORDENFP"), 1);
    EXPECT_EQ(Cuenta("UDADCOMP"), 0);
    // The same order with a free code succeeds, so the refusal above came from the code and not
    // from the order.
    sink.Script({"SI", "T2"});
    EXPECT_TRUE(creacion->PlantillaDesdeOT(1, false));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOMP WHERE CodigoPlantilla = 'T2'").toInt(), 1);
}

} // namespace

// A TEST_P suite runs no test until it is instantiated; this line gives the suite its engines.
INSTANTIATE_FOR_ENGINES(CreacionOrdenesTrabajoTest);
