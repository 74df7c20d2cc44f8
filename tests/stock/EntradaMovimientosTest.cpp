// Hand-made movements: defaults, checks, price proposal, transfers, the hand-made mark, kits,
// read-only users and a failed save, through the rules the movement window uses.
#include "DocumentosFixture.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "stock/EntradaMovimientos.h"

// Tests build a movement with Movimiento, pass it to `entrada`, and look at the ledger with Filas
// or Leer. Questions are answered by texts queued in `sink` before the call that asks them.
class EntradaMovimientos : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The document fixture's list does not include the locations table, which the checks and
        // the transfer need.
        Tabla("UBICCION");
        Articulo("A");
        // It is built over the stock module that the base SetUp prepares, so it cannot come
        // earlier. IniciarDuplicados sets the kind that the first new movement will take.
        entrada = std::make_unique<TEntradaMovimientos>(*almacen);
        entrada->IniciarDuplicados();
    }
    void TearDown() override
    {
        // Released before the base TearDown, since it was built over the base's stock module. The
        // silence grade belongs to a singleton and would otherwise pass to the next test; clearing
        // it here works even when a test stops at an ASSERT.
        entrada.reset();
        TMensajeria::Instance().SetGradoSilencioProceso({});
        DocumentosTest::TearDown();
    }

    TMovimientoManual Movimiento(const QString& tipo, double cantidad, double precio = 1)
    {
        // Date and time come from NuevoMovimiento, so they depend on what the test saved before.
        // The amount is worked out once, 7 at 2.5 giving 17.5, and a test that changes the
        // quantity later has to set it again.
        TMovimientoManual m = entrada->NuevoMovimiento({});
        m.TipoMovimiento = tipo;
        m.CodigoArticulo = "A";
        m.Cantidad = cantidad;
        m.Precio = TImporte::DeDouble(precio);
        m.Importe = TImporte::DeDouble(precio * cantidad);
        return m;
    }
    int Filas(const QString& condicion = "1 = 1")
    {
        // The condition is pasted into the statement as SQL text; the default counts the whole
        // ledger.
        return Leer("SELECT COUNT(*) FROM MOVIMTO WHERE " + condicion).toInt();
    }

    std::unique_ptr<TEntradaMovimientos> entrada;
};

TEST_P(EntradaMovimientos, ValoresDeUnMovimientoNuevo)
{
    // With an empty ledger the starting kind is a purchase.
    EXPECT_EQ(entrada->DupTipoMovimiento, "EC");
    TMovimientoManual m = entrada->NuevoMovimiento({});
    EXPECT_EQ(m.TipoMovimiento, "EC");
    EXPECT_EQ(m.Fecha, Reloj::Hoy());
    // Two seconds are allowed because the clock is read twice, once by the module and once here.
    EXPECT_LE(std::abs(m.Hora.secsTo(QTime::currentTime())), 2);
    // A movement dated another day repeats its time; one dated today takes the time of now.
    m = Movimiento("SV", 1);
    m.Fecha = QDate(2026, 3, 1);
    m.Hora = QTime(10, 30, 15);
    int numero = 0;
    ASSERT_TRUE(entrada->Grabar(m, numero));
    TMovimientoManual siguiente = entrada->NuevoMovimiento({});
    EXPECT_EQ(siguiente.TipoMovimiento, "SV");
    EXPECT_EQ(siguiente.Fecha, QDate(2026, 3, 1));
    EXPECT_EQ(siguiente.Hora, QTime(10, 30, 15));
    m = Movimiento("SV", 1);
    m.Fecha = Reloj::Hoy();
    m.Hora = QTime(1, 0);
    ASSERT_TRUE(entrada->Grabar(m, numero));
    EXPECT_LE(std::abs(entrada->NuevoMovimiento({}).Hora.secsTo(QTime::currentTime())), 2);
    // The ledger's last kind starts the next session.
    TEntradaMovimientos otra(*almacen);
    // A second object shares only the ledger with the first, so SV can only come from the stored
    // movements.
    otra.IniciarDuplicados();
    EXPECT_EQ(otra.DupTipoMovimiento, "SV");
}

TEST_P(EntradaMovimientos, ComprobacionesDeLosValoresTecleados)
{
    Parametros({{"ControlAlmacenes", "SI"}, {"ControlUbicaciones", "SI"}});
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('W1', 'Uno')");
    Ejecutar("INSERT INTO UBICCION (Ubicacion, Descripcion) VALUES ('U1', 'Pasillo 1')");
    Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT-A' WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (5, 'Cinco')");
    using C = TCampoMovimiento;
    // One row is one call of Comprobar over all the fields, with `foco` as the field that has the
    // focus. An empty `aviso` means that messages are not looked at.
    struct Caso
    {
        const char* tipo;
        const char* almacen;
        const char* ubicacion;
        int cuenta;
        C foco;
        bool correcto;
        const char* aviso;
    } casos[] = {
        {"EC", "W1", "U1", 0, C::Otro, true, ""},
        {"EC", "W9", "", 0, C::Otro, false, "No existe el AlmacenW9"},
        {"SV", "W9", "", 0, C::Otro, true, ""},          // exits are not checked here
        {"EC", "W1", "U9", 0, C::Otro, false, "No existe la UbicacionU9"},
        {"SV", "W1", "", 5, C::Otro, true, ""},
        {"SV", "W1", "", 6, C::Otro, false, "No existe el Cliente"},
        {"EC", "W1", "", 6, C::Otro, false, "No existe el Proveedor"},
        {"ET", "W1", "", 6, C::Otro, true, ""},          // transfers name no account to check
        {"EC", "W9", "U9", 6, C::Fecha, true, ""},       // no checks with the focus on the date
        {"EC", "W9", "U9", 6, C::Hora, true, ""},
        {"EC", "W9", "U9", 6, C::Tipo, true, ""},
    };
    // Created and left empty, so account 6 is unknown as a supplier just as it is among the
    // customers, where only 5 exists.
    Tabla("PROVEEDR");
    for (const Caso& c : casos) {
        TMovimientoManual m = Movimiento(c.tipo, 1);
        m.CodigoArticulo = "ALT-A";
        m.CodigoAlmacen = c.almacen;
        m.Ubicacion = c.ubicacion;
        m.CodigoCuenta = c.cuenta;
        // Cleared for each row, so that a message left by an earlier row cannot satisfy this one.
        sink.Clear();
        EXPECT_EQ(entrada->Comprobar(m, C::Todos, c.foco), c.correcto) << c.tipo << c.almacen << c.cuenta;
        if (*c.aviso) {
            EXPECT_TRUE(MensajeMostrado(QString::fromUtf8(c.aviso))) << c.aviso;
        }
        // The code is replaced even in rows that fail: a purchase into W9 is refused, yet its
        // article already reads A.
        if (c.foco == C::Otro) {
            EXPECT_EQ(m.CodigoArticulo, "A"); // the alternative code became the article's code
        }
    }
    // Account 0 is never looked up, even without customer or supplier tables.
    Ejecutar("DROP TABLE PROVEEDR");
    TMovimientoManual m = Movimiento("EC", 1);
    m.CodigoAlmacen = "W1";
    EXPECT_TRUE(entrada->Comprobar(m, C::Todos, C::Otro));
    m.CodigoArticulo = "NOEXISTE";
    // Starts at another value than the expected one, so the comparison proves that Comprobar wrote
    // the failing field.
    C fallido = C::Todos;
    EXPECT_FALSE(entrada->Comprobar(m, C::Articulo, C::Otro, &fallido));
    EXPECT_EQ(fallido, C::Articulo);
    EXPECT_TRUE(MensajeMostrado("No existe el Artículo"));
}

TEST_P(EntradaMovimientos, PrecioPropuestoSegunElTipo)
{
    // Two purchases of 10, at 4 on day 1 and at 6 on day 2, make the last price and the average
    // differ: (40 + 60) / 20 = 5. On day 1 only the first counts, which gives 4. The movement
    // asking for the price is never saved.
    int n = 0;
    TMovimientoManual m = Movimiento("EC", 10, 4);
    m.Fecha = QDate(2026, 3, 1);
    ASSERT_TRUE(entrada->Grabar(m, n));
    m = Movimiento("EC", 10, 6);
    m.Fecha = QDate(2026, 3, 2);
    ASSERT_TRUE(entrada->Grabar(m, n));
    TMovimientoManual nuevo = Movimiento("EC", 1);
    nuevo.Fecha = QDate(2026, 3, 5);
    EXPECT_EQ(entrada->PrecioPropuesto(nuevo).ADouble(), 6); // last purchase
    nuevo.TipoMovimiento = "SV";
    EXPECT_EQ(entrada->PrecioPropuesto(nuevo).ADouble(), 5); // average at the date
    nuevo.Fecha = QDate(2026, 3, 1);
    EXPECT_EQ(entrada->PrecioPropuesto(nuevo).ADouble(), 4);
}

TEST_P(EntradaMovimientos, TraspasoEntreAlmacenesYMarcaManual)
{
    Parametros({{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}, {"ControlUbicaciones", "SI"}});
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('W1', 'Uno'), ('W2', 'Dos')");
    Ejecutar("INSERT INTO UBICCION (Ubicacion, Descripcion) VALUES ('U1', 'Pasillo 1')");
    // Written through the module and not through `entrada`, so it keeps the mark SI that is
    // checked further down.
    Insertar({.tipo = "EC", .cantidad = 10, .precio = 3, .almacen = "W1", .lote = "L1", .ubicacion = "U1"});
    // The destination warehouse is asked for through this hook. The answer is a list whose first
    // value is the code, and a look-up in any other table gets an empty answer.
    almacen->Preguntas.BuscarRegistro = [](const QString& tabla, const QString&) {
        return tabla == "NALMACEN" ? QVariant(QVariantList{"W2"}) : QVariant();
    };
    TMovimientoManual st = Movimiento("ST", 4, 3);
    st.CodigoAlmacen = "W1";
    st.NumeroLote = "L1";
    st.Ubicacion = "U1";
    // The SI accepts the matching entry in the other warehouse; it must be queued before Grabar
    // asks.
    sink.Script({"SI"});
    int numero = 0;
    ASSERT_TRUE(entrada->Grabar(st, numero));
    // Ordering by kind puts the entry ET in row 0 and the exit ST in row 1, which the warehouse
    // checks rely on.
    const TSqlResult r = Empresa().Execute("SELECT TipoMovimiento, CodigoAlmacen, NumeroLote, Ubicacion, Precio, Auto,"
                                           " Cantidad FROM MOVIMTO WHERE TipoMovimiento IN ('ST', 'ET')"
                                           " ORDER BY TipoMovimiento");
    ASSERT_EQ(r.rows.size(), 2);
    for (const auto& f : r.rows) {
        EXPECT_EQ(f[2].toString(), "L1");
        EXPECT_EQ(f[3].toString(), "U1");
        EXPECT_DOUBLE_EQ(f[4].toDouble(), 3);
        EXPECT_EQ(f[5].toString(), "NO");
        EXPECT_DOUBLE_EQ(f[6].toDouble(), 4);
    }
    EXPECT_EQ(r.rows[0][1].toString(), "W2"); // ET
    EXPECT_EQ(r.rows[1][1].toString(), "W1"); // ST
    // The movement a document wrote keeps its mark.
    EXPECT_EQ(Leer("SELECT Auto FROM MOVIMTO WHERE TipoMovimiento = 'EC'").toString(), "SI");
    // Answered "NO": the exit alone.
    TMovimientoManual otra = st;
    // Grabar left the saved number in `st`, and the copy carries it; without the 0 this would
    // change the first exit instead of adding a second.
    otra.Numero = 0;
    sink.Script({"NO"});
    ASSERT_TRUE(entrada->Grabar(otra, numero));
    EXPECT_EQ(Filas("TipoMovimiento = 'ET'"), 1);
    EXPECT_EQ(Filas("TipoMovimiento = 'ST'"), 2);
}

TEST_P(EntradaMovimientos, UnaGrabacionFallidaConservaLoTecleado)
{
    Parametros({{"ControlAlmacenes", "SI"}});
    // The module refuses an exit without warehouse when it may not ask for one.
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    TMovimientoManual m = Movimiento("SV", 7, 2.5);
    m.Observaciones = "tecleado";
    m.NumeroLote = "L9";
    const TMovimientoManual antes = m;
    // Starts at -1 so that the 0 expected below shows that a failed save writes it.
    int numero = -1;
    EXPECT_FALSE(entrada->Grabar(m, numero));
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(m.Observaciones, antes.Observaciones);
    EXPECT_EQ(m.NumeroLote, antes.NumeroLote);
    EXPECT_EQ(m.Cantidad, antes.Cantidad);
    // The number stays 0, so saving again after a correction would still add a new movement.
    EXPECT_EQ(m.Numero, 0);
    // Under the silent grade the notice is collected in MensajeProceso.
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.contains("¡ Movimiento no registrado !"));
}

TEST_P(EntradaMovimientos, UsuarioDeSoloLecturaNoEscribeNada)
{
    int n = 0;
    TMovimientoManual m = Movimiento("EC", 5);
    ASSERT_TRUE(entrada->Grabar(m, n));
    // Switched on only after a first save, so there is a stored movement to try to change and
    // delete.
    entrada->SoloLectura = true;
    sink.Clear();
    // Every question would be answered yes, so the refusals below cannot come from a missing
    // answer.
    sink.Script({"SI", "SI", "SI"});
    TMovimientoManual otra = Movimiento("EC", 1);
    EXPECT_FALSE(entrada->Grabar(otra, n));
    m.Cantidad = 99;
    EXPECT_FALSE(entrada->Grabar(m, n));
    EXPECT_FALSE(entrada->PuedeModificar(m));
    EXPECT_FALSE(entrada->Eliminar(m.Numero));
    EXPECT_EQ(entrada->EliminarVarios({m.Numero}), 0);
    EXPECT_EQ(Filas(), 1);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM MOVIMTO").toDouble(), 5);
    // Five refused calls give five notices, one each: two saves, PuedeModificar, Eliminar and
    // EliminarVarios.
    ASSERT_EQ(sink.Shown().size(), 5);
    for (const auto& e : sink.Shown())
        EXPECT_EQ(e.text, TEntradaMovimientos::AvisoSoloLectura());
}

TEST_P(EntradaMovimientos, CambioYBorradoDeUnMovimiento)
{
    int n = 0;
    TMovimientoManual m = Movimiento("EC", 5, 2);
    ASSERT_TRUE(entrada->Grabar(m, n));
    // After the first save `m` carries its number, so this Grabar changes the same row: one
    // movement remains and its balance is regenerated from 5 to 8.
    m.Cantidad = 8;
    m.Importe = TImporte::DeDouble(16);
    ASSERT_TRUE(entrada->Grabar(m, n));
    EXPECT_EQ(Filas(), 1);
    EXPECT_DOUBLE_EQ(Leer("SELECT StockArticulo FROM MOVIMTO").toDouble(), 8);
    // A generated movement asks before it is touched.
    const int generado = Insertar({.tipo = "EC", .cantidad = 1});
    TMovimientoManual g;
    g.Numero = generado;
    g.Auto = "SI";
    sink.Script({"NO"});
    EXPECT_FALSE(entrada->PuedeModificar(g));
    sink.Script({"NO"});
    EXPECT_FALSE(entrada->Eliminar(generado));
    // Two answers are queued for a generated movement; the kit test below deletes a hand-made sale
    // with one.
    sink.Script({"SI", "SI"});
    EXPECT_TRUE(entrada->Eliminar(generado));
    sink.Script({"NO"});
    EXPECT_FALSE(entrada->Eliminar(m.Numero));
    EXPECT_EQ(Filas(), 1);
    // The number 9999 does not exist: it is not counted and does not stop the other deletion.
    EXPECT_EQ(entrada->EliminarVarios({m.Numero, 9999}), 1);
    EXPECT_EQ(Filas(), 0);
}

INSTANTIATE_FOR_ENGINES(EntradaMovimientos);

// A kit sold by hand moves its components; deleting the sale, one by one or with others,
// removes them first.
class EntradaMovimientosKit : public EntradaMovimientos
{
protected:
    void SetUp() override
    {
        EntradaMovimientos::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* a : {"KIT", "TORN"})
            Articulo(a);
        // Assembly is set up in three places: the article's mark, its component line of 3 TORN for
        // each KIT, and the general parameter.
        Ejecutar("UPDATE ARTICULO SET MontajeAutomatico = 'SI' WHERE Codigo = 'KIT'");
        Componente("KIT", "", 10, "TORN", 3);
        Parametros({{"MontajeAutomatico", "AUTO"}});
    }
};

TEST_P(EntradaMovimientosKit, BorrarUnaVentaQuitaElMontaje)
{
    // Both rounds use the same ledger, so the second one's count of 3 also depends on the first
    // having removed everything.
    for (bool varios : {false, true}) {
        TMovimientoManual sv = Movimiento("SV", 2);
        sv.CodigoArticulo = "KIT";
        int numero = 0;
        ASSERT_TRUE(entrada->Grabar(sv, numero));
        EXPECT_EQ(Filas("CodigoArticulo = 'TORN'"), 1);
        EXPECT_EQ(Filas(), 3); // the sale, the kit's entry and the screws' exit
        if (varios) {
            // The result counts the movements asked for, not the rows removed: 1, although three
            // rows go.
            EXPECT_EQ(entrada->EliminarVarios({numero}), 1);
        } else {
            sink.Script({"SI"});
            ASSERT_TRUE(entrada->Eliminar(numero));
        }
        EXPECT_EQ(Filas(), 0) << varios;
    }
}

// A derived fixture needs its own instantiation; the tests of the base fixture are not repeated
// with the kit data.
INSTANTIATE_FOR_ENGINES(EntradaMovimientosKit);
