// Work-order templates: a new template's defaults, the checks of header and units, and the save,
// delete, cancel and duplicate roads, each all or nothing, on both engines.
#include "FabricacionFixture.h"

#include "production/workorders/ServicioPlantillasOT.h"

namespace
{

// The tests seed rows by plain SQL, call the service and read the tables back by SQL, so a result
// is judged by what is stored and not by what the service reports. Many codes hold an apostrophe
// (A'1, Q'1), which would break a statement that pasted the code into its text instead of binding
// it.
class ServicioPlantillasOTTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // A skip or a fatal failure inside the base SetUp ends that function alone, and control
        // comes back here. Without this check the lines below would go on to use a session that
        // may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIENTE", "OPERARIO", "PROVEEDR", "PROVARTI", "GCNTROL", "CODIGOOP", "PROCESO",
                              "PARAALMA"})
            Tabla(QString::fromLatin1(t));
        // ordenes comes first because the templates service is built from *ordenes.
        ordenes = std::make_unique<TServicioOrdenesTrabajo>(sesion->Database);
        plantillas = std::make_unique<TServicioPlantillasOT>(sesion->Database, *ordenes);
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, and before the base TearDown, since both were
        // built on the session's database. After an early return from SetUp the pointers are null
        // and reset does nothing.
        plantillas.reset();
        ordenes.reset();
        FabricacionTest::TearDown();
    }
    // A template of quantity Q with one unit of each kind: commercial 20 / 200, external 4,
    // internal quantity 7 and time 30.
    void Plantilla(const QString& codigo, double cantidad, const QString& principal = {}, int director = 0)
    {
        // Written directly and not through the service, so the starting figures depend on nothing
        // under test. The amount 200 agrees with 20 at price 10, and the rate 12 is there to show
        // that a rescale leaves it alone.
        Ejecutar("INSERT INTO ORDENFP (CodigoPlantilla, Descripcion, Cantidad, PlantillaPrincipal, "
                 "OperarioDirectorProyecto) VALUES (?, ?, ?, ?, ?)",
                 {codigo, "Plantilla " + codigo, cantidad, principal, director});
        Ejecutar("INSERT INTO UDADCOMP (CodigoPlantilla, Unidad, Cantidad, Precio, Importe) VALUES (?, 'C1', 20, 10, 200)",
                 {codigo});
        Ejecutar("INSERT INTO UDADEXTP (CodigoPlantilla, Unidad, Cantidad) VALUES (?, 'E1', 4)", {codigo});
        Ejecutar("INSERT INTO UDADINTP (CodigoPlantilla, Unidad, TipoOperacion, Cantidad, Tiempo, Tarifa) "
                 "VALUES (?, 'I1', 'Interna', 7, 30, 12)",
                 {codigo});
    }
    // Reads the stored header as a map that can be handed to Grabar as the previous row. It comes
    // back empty when the statement fails or the code has no row.
    QVariantMap Cabecera(const QString& codigo)
    {
        const TSqlResult r = Empresa().Execute("SELECT * FROM ORDENFP WHERE CodigoPlantilla = ?", {codigo});
        QVariantMap m;
        if (r.ok && !r.rows.isEmpty())
            for (int i = 0; i < r.columns.size(); ++i)
                m.insert(r.columns[i].name, r.rows[0][i]);
        // the catalogue's names in the tables file's case
        QVariantMap f;
        // QVariantMap keys are case sensitive, so a column returned as CANTIDAD would not be found
        // by value("Cantidad"). Each column is matched without regard to case and stored under the
        // spelling used here; a column outside this list is dropped, so a test that needs another
        // one has to add it.
        for (const char* c : {"CodigoPlantilla", "Descripcion", "CodigoCliente", "Cantidad", "PrecioVenta",
                              "PlazoEntrega", "DescripcionAmpliada", "CodigoArticulo", "TipoOrden", "PrecioKilometro",
                              "OperarioDirectorProyecto", "PlantillaPrincipal"})
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                if (it.key().compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                    f.insert(QLatin1String(c), it.value());
        return f;
    }
    // Packs the figures of the units into one text for a single comparison: commercial
    // quantity/amount, external quantity, internal quantity/time/rate. A template fresh from
    // Plantilla gives "20/200 4 7/30/12". It reads a single value from each table, so it suits a
    // template with one unit of each kind.
    QString Unidades(const QString& codigo)
    {
        return QStringLiteral("%1/%2 %3 %4/%5/%6")
            .arg(Leer("SELECT Cantidad FROM UDADCOMP WHERE CodigoPlantilla = ?", {codigo}).toDouble())
            .arg(Leer("SELECT Importe FROM UDADCOMP WHERE CodigoPlantilla = ?", {codigo}).toDouble())
            .arg(Leer("SELECT Cantidad FROM UDADEXTP WHERE CodigoPlantilla = ?", {codigo}).toDouble())
            .arg(Leer("SELECT Cantidad FROM UDADINTP WHERE CodigoPlantilla = ?", {codigo}).toDouble())
            .arg(Leer("SELECT Tiempo FROM UDADINTP WHERE CodigoPlantilla = ?", {codigo}).toDouble())
            .arg(Leer("SELECT Tarifa FROM UDADINTP WHERE CodigoPlantilla = ?", {codigo}).toDouble());
    }
    int Filas(const char* tabla, const QString& codigo)
    {
        // A table name cannot be bound as a value, so it goes into the text; the callers pass
        // literals. The code is bound.
        return Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodigoPlantilla = ?").arg(QLatin1String(tabla)), {codigo})
            .toInt();
    }
    // A template as Plantilla writes it counts 4, its header and three units; 0 means that nothing
    // is left in the four tables.
    int TodasLasFilas(const QString& codigo)
    {
        return Filas("ORDENFP", codigo) + Filas("UDADCOMP", codigo) + Filas("UDADEXTP", codigo) +
               Filas("UDADINTP", codigo);
    }

    // Declared before plantillas, so that plain member destruction also releases it after the
    // service built on it.
    std::unique_ptr<TServicioOrdenesTrabajo> ordenes;
    std::unique_ptr<TServicioPlantillasOT> plantillas;
};

TEST_P(ServicioPlantillasOTTest, UnaPlantillaNuevaTomaCantidadUnoYElPrecioKilometro)
{
    Parametro("PrecioKilometro", 0.35);
    const QVariantMap p = plantillas->NuevaPlantilla();
    EXPECT_DOUBLE_EQ(p.value("Cantidad").toDouble(), 1);
    EXPECT_DOUBLE_EQ(p.value("PrecioKilometro").toDouble(), 0.35);
    EXPECT_EQ(TServicioPlantillasOT::DescripcionNueva("A1"), "Plantilla A1");
    // A new unit starts from its header: the code A1 and the quantity 4 pass on to it.
    const QVariantMap u = TServicioPlantillasOT::NuevaUnidad(TTipoUnidad::INT, {{"CodigoPlantilla", "A1"}, {"Cantidad", 4}});
    EXPECT_EQ(u.value("CodigoPlantilla").toString(), "A1");
    EXPECT_DOUBLE_EQ(u.value("Cantidad").toDouble(), 4);
}

// The units follow a changed quantity by new / old, with every quantity bound as a number.
TEST_P(ServicioPlantillasOTTest, CambiarLaCantidadReescalaLasUnidades)
{
    struct
    {
        double antes, despues;
        // From 10 to 5 the factor is 0.5: commercial 20/200 becomes 10/100, external 4 becomes 2
        // and internal time 30 becomes 15, while internal quantity 7 and rate 12 stay. An old
        // quantity of 0 gives no ratio, so the units keep their figures. From 2 to 2.5 the factor
        // is 1.25, and the time of 37.5 shows that decimals survive.
        const char* unidades;
    } casos[] = {{10, 5, "10/100 2 7/15/12"}, {2, 3, "30/300 6 7/45/12"}, {0, 3, "20/200 4 7/30/12"},
                 {2, 2.5, "25/250 5 7/37.5/12"}};
    int n = 0;
    for (const auto& c : casos) {
        const QString codigo = QStringLiteral("Q'%1").arg(++n);
        Plantilla(codigo, c.antes);
        // Grabar needs the old row beside the new one, because the factor comes from the two
        // quantities. The new row starts as a copy, so the quantity is the one difference between
        // them.
        const QVariantMap anterior = Cabecera(codigo);
        QVariantMap fila = anterior;
        fila.insert("Cantidad", c.despues);
        const TResultadoOrdenTrabajo r = plantillas->Grabar(fila, anterior);
        ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
        EXPECT_EQ(Unidades(codigo), c.unidades) << c.antes << " -> " << c.despues;
        // The header has to take the new quantity as well, also in the case from 0 where the units
        // do not move.
        EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM ORDENFP WHERE CodigoPlantilla = ?", {codigo}).toDouble(), c.despues);
    }
}

// The last argument of ValidarUnidad names the column being checked. The call returns whether the
// unit is accepted and writes the values that follow from that column into the same map, which is
// why the maps below are not const.
TEST_P(ServicioPlantillasOTTest, ComprobacionesDeLasUnidades)
{
    Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('P1', 'Proceso', 20)");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (3, 'Ana', 15)");
    // CT brings the type Control. EX and EN differ in their process: P1 is not a number, while 8
    // is one and is also the code of the supplier inserted next.
    Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion, CodigoProceso, Tiempo, Tipo) VALUES "
             "('CT', 'Control', 'P1', 2, 'Control'), ('EX', 'Externa', 'P1', 1, 'Externa'), "
             "('EN', 'Externa num', '8', 1, 'Externa')");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (8, 'Prov')");
    // 10 at 4 with 25 % off
    QVariantMap com{{"CodigoPlantilla", "A1"}, {"Unidad", "C1"}, {"Cantidad", 10}, {"Precio", 4}, {"Descuento", 25}};
    EXPECT_TRUE(plantillas->ValidarUnidad(TTipoUnidad::COM, com, {}, "Descuento"));
    // 10 x 4 = 40, less 25 % = 30.
    EXPECT_DOUBLE_EQ(com.value("Importe").toDouble(), 30);
    // a "Control" operation: quantity 0 and no rate
    QVariantMap ctl{{"Unidad", "I1"}, {"CodigoOperacion", "CT"}, {"Cantidad", 5}, {"CodigoOperario", 3}};
    EXPECT_TRUE(plantillas->ValidarUnidad(TTipoUnidad::INT, ctl, {}, "CodigoOperacion"));
    // The order matters: the first call brings the type Control from the operation, and this one
    // then checks the process with that type in place. Operator 3 has a rate of 15, yet none is
    // set.
    EXPECT_TRUE(plantillas->ValidarUnidad(TTipoUnidad::INT, ctl, {}, "CodigoProceso"));
    EXPECT_EQ(ctl.value("TipoOperacion").toString().trimmed(), "Control");
    EXPECT_DOUBLE_EQ(ctl.value("Cantidad").toDouble(), 0);
    // The key itself must be missing. Reading the value would not tell, since an absent key also
    // converts to 0.
    EXPECT_FALSE(ctl.contains("Tarifa"));
    // process 20 + operator 15, from either column
    for (const char* columna : {"CodigoProceso", "CodigoOperario"}) {
        // A new map for each column, so that the rate found by the first round cannot satisfy the
        // second.
        QVariantMap inte{{"Unidad", "I2"}, {"CodigoProceso", "P1"}, {"CodigoOperario", 3}, {"TipoOperacion", "Interna"}};
        EXPECT_TRUE(plantillas->ValidarUnidad(TTipoUnidad::INT, inte, {}, columna)) << columna;
        EXPECT_DOUBLE_EQ(inte.value("Tarifa").toDouble(), 35) << columna;
    }
    // an external unit without supplier is refused
    sink.Clear();
    // Supplier 0 stands for none and is refused like an unknown one. The sink was emptied just
    // before, so the message checked below comes from this call.
    QVariantMap ext{{"Unidad", "E1"}, {"CodigoProveedor", 0}};
    EXPECT_FALSE(plantillas->ValidarUnidad(TTipoUnidad::EXT, ext, {}, "CodigoProveedor"));
    EXPECT_TRUE(MensajeMostrado("¡No existe el proveedor!"));
    // the operation's process is the supplier only when it is a number
    struct
    {
        const char* operacion;
        int proveedor;
    } casos[] = {{"EX", 5}, {"EN", 8}};
    for (const auto& c : casos) {
        // Both cases start with supplier 5, which has no row in PROVEEDR. Checking the operation
        // does not refuse it: EX leaves the 5 in place and EN replaces it by 8.
        QVariantMap e{{"Unidad", "E1"}, {"CodigoOperacion", c.operacion}, {"CodigoProveedor", 5}};
        EXPECT_TRUE(plantillas->ValidarUnidad(TTipoUnidad::EXT, e, {}, "CodigoOperacion"));
        EXPECT_EQ(e.value("CodigoProveedor").toInt(), c.proveedor) << c.operacion;
    }
}

// A template's supplier price is the supplier's as it stands: unlike an order's, it is not divided by
// the article's purchase conversion factor.
TEST_P(ServicioPlantillasOTTest, ElPrecioDelProveedorNoSeDivideEntreElFactorDeCompra)
{
    Tabla("DESARTIC");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (3, 'Prov')");
    // The factor of 10 is there to be ignored. Dividing by it would give a price of 5 and an
    // amount of 9.5.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, FactorConversionCompra) VALUES ('A1', 'Uno', 10)");
    // The description differs from the article's "Uno", so the test can tell which of the two rows
    // the unit took it from.
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, Descripcion, PrecioCompra, DtoLinea1) "
             "VALUES (3, 'A1', 'De proveedor', 50, 5)");
    QVariantMap com{{"Unidad", "C1"}, {"CodigoArticulo", "A1"}, {"CodigoProveedor", 3}, {"Cantidad", 2}};
    EXPECT_TRUE(plantillas->ValidarUnidad(TTipoUnidad::COM, com, {}, "CodigoProveedor"));
    EXPECT_DOUBLE_EQ(com.value("Precio").toDouble(), 50);
    EXPECT_DOUBLE_EQ(com.value("Descuento").toDouble(), 5);
    // 2 x 50 = 100, less the supplier's 5 % = 95.
    EXPECT_DOUBLE_EQ(com.value("Importe").toDouble(), 95);
    EXPECT_EQ(com.value("Descripcion").toString().trimmed(), "De proveedor");
}

TEST_P(ServicioPlantillasOTTest, LaCabeceraPideUnaPlantillaPrincipalQueExista)
{
    Plantilla("P'1", 1);
    sink.Clear();
    QVariantMap fila{{"CodigoPlantilla", "S1"}, {"Cantidad", 1}, {"PlantillaPrincipal", "NO"}};
    // No column is named here, and the main template is looked up all the same.
    EXPECT_FALSE(plantillas->ValidarCabecera(fila, {}, {}));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Plantilla!"));
    fila.insert("PlantillaPrincipal", "P'1");
    EXPECT_TRUE(plantillas->ValidarCabecera(fila, {}, {}));
    // The main template is valid by now, so the refusal can come from the delivery term alone. The
    // column is passed here with an Edit prefix.
    fila.insert("PlazoEntrega", "xx");
    EXPECT_FALSE(plantillas->ValidarCabecera(fila, {}, "EditPlazoEntrega"));
}

// A sub-template without director takes its main template's; an existing code is refused.
TEST_P(ServicioPlantillasOTTest, UnaSubplantillaTomaElDirectorDeLaPrincipal)
{
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (9, 'Dir')");
    Plantilla("P'1", 1, {}, 9);
    QVariantMap fila = plantillas->NuevaPlantilla();
    fila.insert("CodigoPlantilla", "S1");
    fila.insert("PlantillaPrincipal", "P'1");
    // An empty previous row marks the template as new. The unit travels in the same call and must
    // be stored along with the header.
    TResultadoOrdenTrabajo r = plantillas->Grabar(fila, {},
                                                  {{TTipoUnidad::COM, {{"CodigoPlantilla", "S1"}, {"Unidad", "C9"}}, true}});
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    // The row from NuevaPlantilla was given no director, so the 9 can come from P'1 alone.
    EXPECT_EQ(Leer("SELECT OperarioDirectorProyecto FROM ORDENFP WHERE CodigoPlantilla = 'S1'").toInt(), 9);
    EXPECT_EQ(Filas("UDADCOMP", "S1"), 1);
    QVariantMap otra{{"CodigoPlantilla", "S1"}, {"Cantidad", 1}};
    // S1 exists since the first save. With an empty previous row its code counts as a duplicate
    // and not as a change to the stored template.
    r = plantillas->Grabar(otra, {});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "¡ Ya existe el registro !");
}

TEST_P(ServicioPlantillasOTTest, EliminarYCancelarQuitanLasUnidades)
{
    Plantilla("A'1", 1);
    // The second template shows that a deletion stays with its own code.
    Plantilla("B1", 1);
    ASSERT_TRUE(plantillas->Eliminar("A'1").Ok);
    EXPECT_EQ(TodasLasFilas("A'1"), 0);
    EXPECT_EQ(TodasLasFilas("B1"), 4);
    // a new template given up: the units it wrote meanwhile go
    ASSERT_TRUE(plantillas->GrabarUnidad({TTipoUnidad::EXT, {{"CodigoPlantilla", "N1"}, {"Unidad", "E1"}}, true}).Ok);
    ASSERT_TRUE(plantillas->EliminarUnidades("N1").Ok);
    EXPECT_EQ(TodasLasFilas("N1"), 0);
    ASSERT_TRUE(plantillas->EliminarUnidad(TTipoUnidad::INT, "B1", "I1").Ok);
    EXPECT_EQ(Filas("UDADINTP", "B1"), 0);
}

TEST_P(ServicioPlantillasOTTest, DuplicarCopiaCabeceraYUnidades)
{
    Plantilla("A'1", 2);
    // A code of blanks counts as empty; the count below shows that no header was written for it.
    EXPECT_FALSE(plantillas->Duplicar("A'1", "  ").Ok);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP").toInt(), 1);
    ASSERT_TRUE(plantillas->Duplicar("A'1", "B'2").Ok);
    EXPECT_EQ(TodasLasFilas("B'2"), 4);
    EXPECT_EQ(Unidades("B'2"), Unidades("A'1"));
    // The description is copied as it stands and still names A'1; it is not built anew from the
    // new code.
    EXPECT_EQ(Leer("SELECT Descripcion FROM ORDENFP WHERE CodigoPlantilla = ?", {"B'2"}).toString().trimmed(),
              "Plantilla A'1");
    // onto an existing code: nothing more
    EXPECT_FALSE(plantillas->Duplicar("A'1", "B'2").Ok);
    // Still the header and three units: the refused copy added no second set of units to B'2.
    EXPECT_EQ(TodasLasFilas("B'2"), 4);
}

// A fault at any write of the save, the deletion or the copy leaves the template as it was.
TEST_P(ServicioPlantillasOTTest, UnFalloEnCualquierPasoDejaLaPlantillaComoEstaba)
{
    Plantilla("A1", 2);
    const QString antes = Unidades("A1");
    const char* pasos[] = {"unidad", "cabecera", "reescala"};
    for (const char* paso : pasos) {
        // PuntoControl is called with the name of the step reached, and the throw stands for a
        // fault there. Grabar must turn the exception into a result that is not Ok. A name that
        // the service did not report would let the save succeed and fail the test, so no step
        // passes unnoticed.
        plantillas->PuntoControl = [paso](const char* p) {
            if (qstrcmp(p, paso) == 0)
                throw std::runtime_error("averia");
        };
        const QVariantMap anterior = Cabecera("A1");
        QVariantMap fila = anterior;
        // The save is given something to undo in each place: quantity 2 to 3 would scale the units
        // by 1.5, the description would change, and C2 would be a second commercial unit. The
        // checks below look for these traces one by one.
        fila.insert("Cantidad", 3);
        fila.insert("Descripcion", "Cambiada");
        EXPECT_FALSE(plantillas->Grabar(fila, anterior,
                                        {{TTipoUnidad::COM, {{"CodigoPlantilla", "A1"}, {"Unidad", "C2"}}, true}})
                         .Ok)
            << paso;
        EXPECT_EQ(Unidades("A1"), antes) << paso;
        EXPECT_EQ(Filas("UDADCOMP", "A1"), 1) << paso;
        EXPECT_EQ(Leer("SELECT Descripcion FROM ORDENFP WHERE CodigoPlantilla = 'A1'").toString().trimmed(),
                  "Plantilla A1")
            << paso;
    }
    // the rescale's own statements failing
    plantillas->PuntoControl = nullptr;
    for (const char* tabla : {"UDADCOMP", "UDADEXTP", "UDADINTP"}) {
        // The fault hits one table at a time, so the updates of the other two must be undone with
        // it. It is lifted at the end of the round; left in place, it would make the next table's
        // save fail for the wrong reason.
        Averia(tabla, "UPDATE");
        const QVariantMap anterior = Cabecera("A1");
        QVariantMap fila = anterior;
        fila.insert("Cantidad", 3);
        EXPECT_FALSE(plantillas->Grabar(fila, anterior).Ok) << tabla;
        EXPECT_EQ(Unidades("A1"), antes) << tabla;
        // The header must go back to 2 together with the units. If 3 stayed stored, the next
        // change would take its factor from a quantity that the units do not follow.
        EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM ORDENFP WHERE CodigoPlantilla = 'A1'").toDouble(), 2) << tabla;
        QuitarAveria(tabla, "UPDATE");
    }
    for (const char* tabla : {"ORDENFP", "UDADCOMP", "UDADEXTP", "UDADINTP"}) {
        Averia(tabla, "DELETE");
        EXPECT_FALSE(plantillas->Eliminar("A1").Ok) << tabla;
        // A1 must stay whole for the rest of the loop as well: the copy below needs a source, or
        // it would fail for a reason other than the fault.
        EXPECT_EQ(TodasLasFilas("A1"), 4) << tabla;
        QuitarAveria(tabla, "DELETE");
        Averia(tabla, "INSERT");
        EXPECT_FALSE(plantillas->Duplicar("A1", "B1").Ok) << tabla;
        EXPECT_EQ(TodasLasFilas("B1"), 0) << tabla;
        QuitarAveria(tabla, "INSERT");
    }
}

// TEST_P only defines the tests; they run once they are instantiated with parameters.
INSTANTIATE_FOR_ENGINES(ServicioPlantillasOTTest);

} // namespace
