// The article record's rules on real databases: checks before saving, the deletion cascade and
// its transaction, the copy under a new code, price-list numbering, the stock panels and the
// movement entered from the article.
#include "AlmacenFixture.h"
#include "core/data/routines/RutinasComunes.h"
#include "stock/ReglasArticulo.h"

// Runs the article rules against real tables and checks both what they return and what they leave
// in the database. Each test creates an article with Articulo, gives it detail rows with Detalles
// where needed, calls one rule and counts rows with Filas. Rechazar installs a trigger that makes
// a chosen statement fail, which shows whether a rule rolls back, carries on or reports the error.
// The trigger stays in place, so the tests call it after the steps that must succeed. The stock
// panel test at the end stands apart and uses plain figures with a conversion function.
class ReglasArticulo : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that method, so it must be
        // checked before more tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIENTE", "GRANTAB", "DESARTIC", "ECOARTIC", "EQVARTIC", "SPECTECD",
                              "PROVEEDR", "CUENTA", "GCNTROL"})
            Tabla(QString::fromLatin1(t));
    }

    void Detalles(const QString& a)
    {
        // Each of the seven tables gets one row, so later counts are simply 0 or 1. GRANTAB and
        // SPECTECD are shared between record types and key the article by table name plus
        // ClaveTabla. The ARTICULO row itself is not written here, so call Articulo first.
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', ?, 'G1')", {a});
        Ejecutar("INSERT INTO ALMACEN (CodigoArticulo, CodigoAlmacen) VALUES (?, 'W1')", {a});
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES (?, 1, 10)", {a});
        Ejecutar("INSERT INTO DESARTIC (CodigoArticulo, Idioma, Descripcion) VALUES (?, 'EN', 'x')", {a});
        Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco, Factor) VALUES (?, 'E', 1)", {a});
        Ejecutar("INSERT INTO EQVARTIC (CodigoArticulo, OrdenPreferencia, CodigoArticuloEq) VALUES (?, 1, 'Q')", {a});
        Ejecutar("INSERT INTO SPECTECD (NombreTabla, ClaveTabla, Linea, Valor) VALUES ('ARTICULO', ?, 1, 'v')", {a});
    }

    // Makes every insert, update or delete of a table fail (on both engines).
    void Rechazar(const QString& tabla, const QString& evento)
    {
        // PostgreSQL needs a function for the trigger to run, while SQLite takes the body inline
        // and fails the statement with RAISE(ABORT). Both triggers work per row, so a statement
        // that touches no row still succeeds. The trigger name is fixed, and on SQLite a second
        // call in the same database would clash with it.
        const TSqlResult r =
            Empresa().Engine() == TSqlEngine::PostgreSQL
                ? Empresa().ExecuteNative(
                      "CREATE OR REPLACE FUNCTION rechazar() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                      "'rechazado'; END; $$ LANGUAGE plpgsql; CREATE TRIGGER t_rechazar BEFORE " + evento +
                      " ON " + tabla + " FOR EACH ROW EXECUTE FUNCTION rechazar()")
                : Empresa().ExecuteNative("CREATE TRIGGER t_rechazar BEFORE " + evento + " ON " + tabla +
                                          " BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }

    int Filas(const QString& tabla, const QString& a)
    {
        // The key column depends on the table: ClaveTabla in the two shared tables, Codigo in
        // ARTICULO and CodigoArticulo in the rest. Table names are joined into the SQL, while the
        // article code is bound as a value.
        const QString columna = tabla == "GRANTAB" || tabla == "SPECTECD" ? "ClaveTabla"
                                : tabla == "ARTICULO"                     ? "Codigo"
                                                                          : "CodigoArticulo";
        return Leer("SELECT COUNT(*) FROM " + tabla + " WHERE " + columna + " = ?", {a}).toInt();
    }
};

TEST_P(ReglasArticulo, ListasDeVersionesCuentasGamasYEAN)
{
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo) VALUES ('700', 'Grupo'), ('7000001', 'Ventas')");
    Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1')");
    TEntornoValidacionArticulo e;
    // With this setting, '700' is refused below as a group and '7000001' is accepted as an
    // account.
    e.DigitosCuentas = 7;
    TDatosArticulo d;
    // Twenty characters are the longest version accepted. The next case puts 21 on the second
    // line, which shows that the limit applies per line and not just to the first.
    d.OtrasVersiones = QString(20, 'a');
    EXPECT_TRUE(ValidarDatosArticulo(Empresa(), d, "EditOtrasVersiones", e).isEmpty());
    d.OtrasVersiones = "v1\r\n" + QString(21, 'a');
    EXPECT_EQ(ValidarDatosArticulo(Empresa(), d, "EditOtrasVersiones", e),
              QStringList{"¡La versión supera el número de dígitos máximo (20)!"});

    // Version lists: a new version is added; an empty one asks, and "NO" adds an empty line.
    e.ControlVersion = true;
    int preguntas = 0;
    // Returning false means the blank version is not excluded, so it gets listed. The counter
    // shows how often the user would be asked.
    e.ExcluirVersionVacia = [&] { ++preguntas; return false; };
    d = {};
    d.OtrasVersiones = "v1";
    d.Version = "v2";
    EXPECT_TRUE(ValidarDatosArticulo(Empresa(), d, {}, e).isEmpty());
    // The missing line end after v1 is supplied before v2 is added, and the list then ends in a
    // line break.
    EXPECT_EQ(d.OtrasVersiones, "v1\r\nv2\r\n");
    // The same record is kept on purpose: validation edits d, and this step needs the list left by
    // the previous one. The blank version adds a bare line break.
    d.Version.clear();
    ValidarDatosArticulo(Empresa(), d, {}, e);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(d.OtrasVersiones, "v1\r\nv2\r\n\r\n");
    ValidarDatosArticulo(Empresa(), d, {}, e); // the blank version is now listed
    EXPECT_EQ(preguntas, 1);

    // Accounts: a group is refused, an unknown one too; customer and supplier 0 count as none.
    d = {};
    d.CuentaVentas = "700";
    d.CuentaCompras = "6000001";
    // Here the environment is a default one and not e, and the record with two bad accounts yields
    // a single message. The calls below name one field each and check its own message.
    EXPECT_EQ(ValidarDatosArticulo(Empresa(), d, {}, {}).size(), 1);
    EXPECT_EQ(ValidarDatosArticulo(Empresa(), d, "EditCuentaVentas", e),
              QStringList{"¡No puede asignarse un Grupo como Cuenta de Ventas!"});
    EXPECT_EQ(ValidarDatosArticulo(Empresa(), d, "EditCuentaCompras", e),
              QStringList{"¡No existe la Cuenta de Compras 6000001!"});
    d = {};
    d.CuentaVentas = "7000001";
    // The control ranges are a list with one code per line: G1 exists and G9 does not, so only G9
    // is reported. The supplier's message comes first, and the list comparison depends on that
    // order.
    d.CodigoGama = "G1\r\nG9";
    d.CodigoProveedor = 5;
    EXPECT_EQ(ValidarDatosArticulo(Empresa(), d, {}, e),
              (QStringList{"¡No existe el Proveedor 5!", "¡No existe la Gama de Control G9!"}));

    // EAN: completed and checked only with CalcularCodigoEAN "SI".
    d = {};
    d.CodigoEAN = "123";
    EXPECT_TRUE(ValidarDatosArticulo(Empresa(), d, {}, e).isEmpty());
    EXPECT_EQ(d.CodigoEAN, "123");
    e.CalcularCodigoEAN = true;
    // The same "123" that passed untouched a moment ago is refused once the switch is on.
    EXPECT_EQ(ValidarDatosArticulo(Empresa(), d, "EditCodigoEAN", e),
              QStringList{"El código EAN introducido no es válido"});
    // Twelve digits are completed with the check digit. The odd positions add up to 20 and the
    // even ones to 23, so 20 + 3 × 23 = 89, and 1 is needed to reach 90.
    d.CodigoEAN = "400638133393";
    EXPECT_TRUE(ValidarDatosArticulo(Empresa(), d, "EditCodigoEAN", e).isEmpty());
    EXPECT_EQ(d.CodigoEAN, "4006381333931");
    // Thirteen digits are checked, not corrected: the last one should be 1, so 2 is refused.
    d.CodigoEAN = "4006381333932";
    EXPECT_FALSE(ValidarDatosArticulo(Empresa(), d, "EditCodigoEAN", e).isEmpty());
}

TEST_P(ReglasArticulo, EliminarEnUnaTransaccionYFalloQueLoDejaTodo)
{
    Articulo("A");
    Detalles("A");
    QString error;
    EXPECT_TRUE(EliminarArticulo(sesion->Database, modulo.get(), "A", error)) << qPrintable(error);
    for (const char* t : {"ARTICULO", "GRANTAB", "ALMACEN", "TARIFA", "DESARTIC"})
        EXPECT_EQ(Filas(t, "A"), 0) << t;
    // These three tables are outside the cascade, and their rows outlive the article.
    for (const char* t : {"ECOARTIC", "EQVARTIC", "SPECTECD"})
        EXPECT_EQ(Filas(t, "A"), 1) << t;

    // The article's own deletion fails: the details are all still there.
    Articulo("B");
    Detalles("B");
    // Installed only after A has been deleted, since from now on no ARTICULO row can be removed.
    Rechazar("ARTICULO", "DELETE");
    EXPECT_FALSE(EliminarArticulo(sesion->Database, modulo.get(), "B", error));
    // Finding the details in place proves that their deletion was undone together with the
    // article's.
    for (const char* t : {"ARTICULO", "GRANTAB", "ALMACEN", "TARIFA", "DESARTIC"})
        EXPECT_EQ(Filas(t, "B"), 1) << t;
}

TEST_P(ReglasArticulo, DuplicarCopiaSieteTablasYInformaDeUnFallo)
{
    Articulo("A");
    Detalles("A");
    Ejecutar("UPDATE ARTICULO SET Descripcion = 'Tornillo' WHERE Codigo = 'A'");
    // The result is a list of failures, so an empty list means that each step worked.
    EXPECT_TRUE(DuplicarArticulo(Empresa(), "A", "A2").isEmpty());
    EXPECT_EQ(Leer("SELECT Descripcion FROM ARTICULO WHERE Codigo = 'A2'").toString(), "Tornillo");
    for (const char* t : {"ARTICULO", "GRANTAB", "ALMACEN", "TARIFA", "DESARTIC", "ECOARTIC", "EQVARTIC"})
        EXPECT_EQ(Filas(t, "A2"), 1) << t;
    // SPECTECD is the one table filled by Detalles that the copy leaves out.
    EXPECT_EQ(Filas("SPECTECD", "A2"), 0);
    EXPECT_EQ(Filas("TARIFA", "A"), 1);

    // A code that quotes itself is only a value.
    EXPECT_TRUE(DuplicarArticulo(Empresa(), "A", "X'); DROP TABLE TARIFA; --").isEmpty());
    EXPECT_EQ(Filas("TARIFA", "X'); DROP TABLE TARIFA; --"), 1);

    // The copy exists already in one table: that step is reported, the others go on.
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A3', 1, 1)");
    const QStringList fallos = DuplicarArticulo(Empresa(), "A", "A3");
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(fallos.size(), 1);
    EXPECT_TRUE(fallos[0].startsWith("TARIFA: ")) << qPrintable(fallos[0]);
    // Unlike deletion, copying is not all or nothing: the tables that did not collide keep their
    // new rows.
    EXPECT_EQ(Filas("ALMACEN", "A3"), 1);
    EXPECT_EQ(Filas("GRANTAB", "A3"), 1);
}

TEST_P(ReglasArticulo, TarifasNumeradas)
{
    Articulo("A");
    EXPECT_EQ(SiguienteNumeroTarifa(Empresa(), "A"), 1);
    for (int n : {1, 2, 5})
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A', ?, 1)", {n});
    // The next number is the highest plus one: 1, 2 and 5 give 6. The gap at 3 is not filled, and
    // counting the rows would give 4.
    EXPECT_EQ(SiguienteNumeroTarifa(Empresa(), "A"), 6);
}

TEST_P(ReglasArticulo, MovimientoDesdeElArticulo)
{
    Articulo("A");
    Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Introducción de Movimientos")});
    Parametros({{"ControlNumeroLote", "SI"}});
    // Only the second control flag is on, and the lot is the only controlled field that appears in
    // the definitions below.
    const TDialogoMovimiento dialogo =
        DialogoMovimientoArticulo("EC", {false, true, false, false}, "2,5", 7);
    EXPECT_EQ(dialogo.Titulo, "Cumplimentar Entrada de Compras");
    EXPECT_EQ(dialogo.Definiciones,
              "Cantidad,ftFloat,0;Precio,ftFloat,0;CodigoProveedor,ftInteger,0,,PROVEEDR;"
              "NumeroDocumento,ftInteger,0;LineaDocumento,ftSmallInt,0;NumeroLote,ftString,30;"
              "FechaCaducidad,ftDateTime,0;Observaciones,ftString,30");
    // Type "I" asks for neither a supplier nor a document, and with no control flags there is no
    // lot either.
    EXPECT_EQ(DialogoMovimientoArticulo("I", {}, "1", 7).Definiciones,
              "Cantidad,ftFloat,0;Precio,ftFloat,0;Observaciones,ftString,30");

    const TMovimientoArticulo m = LeerMovimientoArticulo(
        "Cantidad=1.250,5\r\nPrecio=2\r\nCodigoProveedor=7\r\nNumeroLote=L1\r\n"
        "FechaCaducidad=31/12/2027",
        2);
    // Numbers are read in Spanish form, with a point for thousands and a comma for decimals:
    // "1.250,5" is 1250.5. At a price of 2 the amount is 2501.
    EXPECT_DOUBLE_EQ(m.Cantidad, 1250.5);
    EXPECT_EQ(m.Importe, TImporte::DeDouble(2501));
    EXPECT_EQ(m.FechaCaducidad.date(), QDate(2027, 12, 31));
    // The supplier code typed in the dialog ends up as the movement's account code.
    EXPECT_EQ(m.CodigoCuenta, 7);

    int numero = 0;
    QString error;
    const QDateTime ahora(QDate(2026, 3, 2), QTime(9, 30));
    EXPECT_FALSE(GrabarMovimientoArticulo(*almacen, modulo.get(), "LECTOR", "A", "EC", m, ahora,
                                          numero, error));
    // The refused user must leave no row behind, so the empty table is checked before the
    // permitted write.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
    ASSERT_TRUE(GrabarMovimientoArticulo(*almacen, modulo.get(), "TOTAL", "A", "EC", m, ahora,
                                         numero, error)) << qPrintable(error);
    // numero comes back with the number of the new row, and the checks that follow use it to read
    // that row.
    EXPECT_DOUBLE_EQ(Columna(numero, "Cantidad"), 1250.5);
    EXPECT_EQ(Leer("SELECT FechaCaducidad FROM MOVIMTO WHERE Numero = ?", {numero}).toDate(),
              QDate(2027, 12, 31));
    EXPECT_EQ(Leer("SELECT CodigoCuenta FROM MOVIMTO WHERE Numero = ?", {numero}).toInt(), 7);
    // The lot's location changes through the stock module.
    Parametros({{"ControlUbicaciones", "SI"}});
    EXPECT_TRUE(CambiarUbicacionLote(*almacen, "A", "L1", "P-3", error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT Ubicacion FROM MOVIMTO WHERE NumeroLote = 'L1'").toString(), "P-3");
    // Stock is found under the new location with the full 1250.5, so the balance moved along with
    // the row.
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "", "", "L1", "P-3"), 1250.5);
    EXPECT_FALSE(CambiarUbicacionLote(*almacen, "A", "L9", "P-3", error));
    EXPECT_EQ(error, "¡El Número de Lote/Serie no tiene movimiento de entrada!");

    // A movement the database refuses is reported, not taken for written.
    Rechazar("MOVIMTO", "INSERT");
    // The failed location change left its text in error; clearing it ensures that the message
    // checked below comes from this call.
    error.clear();
    EXPECT_FALSE(GrabarMovimientoArticulo(*almacen, modulo.get(), "TOTAL", "A", "EC", m, ahora,
                                          numero, error));
    EXPECT_TRUE(error.startsWith("¡No ha sido posible grabar el movimiento!")) << qPrintable(error);
}

INSTANTIATE_FOR_ENGINES(ReglasArticulo);

// The stock panels in three units (no database).
TEST(PanelesStockArticulo, TresUnidadesYPedidosEnUnidadDeVenta)
{
    // Sales unit = 10 units of measure, purchase unit = 2.
    const TConversorCantidad conv = [](double q, const QString& modo) {
        // Conversions into the unit of measure multiply and those out of it divide, so sales to
        // purchase goes through the unit of measure.
        if (modo == "VentaAMedida") return q * 10;
        if (modo == "MedidaAVenta") return q / 10;
        if (modo == "CompraAMedida") return q * 2;
        return q / 2; // MedidaACompra
    };
    const TCifrasStock k{3, 4, 20, 40, 100};
    const TPanelesStock si = CalcularPanelesStock(k, true, true, "SI", conv);
    // With "SI", the 3 to send are sales units: 3 × 10 = 30 of measure, and 30 / 2 = 15 purchase
    // units.
    EXPECT_DOUBLE_EQ(si.PendienteEnviar.Venta, 3);
    EXPECT_DOUBLE_EQ(si.PendienteEnviar.Medida, 30);
    EXPECT_DOUBLE_EQ(si.PendienteEnviar.Compra, 15);
    // The 4 to receive are purchase units: 4 × 2 = 8 of measure, and 8 / 10 = 0.8 sales units.
    EXPECT_DOUBLE_EQ(si.PendienteRecibir.Compra, 4);
    EXPECT_DOUBLE_EQ(si.PendienteRecibir.Medida, 8);
    EXPECT_DOUBLE_EQ(si.PendienteRecibir.Venta, 0.8);
    // Available stock is 100 in units of measure: 100 / 10 = 10 for sales and 100 / 2 = 50 for
    // purchases.
    EXPECT_DOUBLE_EQ(si.Disponible.Venta, 10);
    EXPECT_DOUBLE_EQ(si.Disponible.Compra, 50);
    const TPanelesStock no = CalcularPanelesStock(k, true, true, "NO", conv);
    // With "NO", the same 3 already counts as units of measure, so sales shows 3 / 10 = 0.3.
    EXPECT_DOUBLE_EQ(no.PendienteEnviar.Medida, 3);
    EXPECT_DOUBLE_EQ(no.PendienteEnviar.Venta, 0.3);
    // Without alternative units, "SI" has no effect: pending figures stay as given and the
    // converted panels show 0.
    const TPanelesStock sin = CalcularPanelesStock(k, false, false, "SI", conv);
    EXPECT_DOUBLE_EQ(sin.PendienteEnviar.Medida, 3);
    EXPECT_DOUBLE_EQ(sin.PendienteRecibir.Medida, 4);
    EXPECT_DOUBLE_EQ(sin.Disponible.Compra, 0);
    EXPECT_DOUBLE_EQ(sin.Disponible.Venta, 0);
}
