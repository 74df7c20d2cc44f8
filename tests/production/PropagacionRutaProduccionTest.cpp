// The quotes' routing propagation with the real production module behind the program's hooks:
// a component changed on a launched quote line re-posts the order's work parts, whose
// consumption follows the new quantity without leaving the old one behind; and the stock
// module prices a manufacturing entry at the order's unit cost through the program's default.
#include "sales/quotes/OfertasFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "production/core/RegistroModuloProduccion.h"
#include "production/core/TMDProduccion.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/PropagacionRutaAuxiliar.h"
#include "sales/quotes/RutaAuxiliar.h"
#include "stock/TMDAlmacen.h"

namespace
{

// Joins the quote fixture with a real TMDAlmacen and TMDProduccion, reached through the
// program-wide registry and hooks instead of direct calls. Those hooks are shared state that
// outlives a single test, so whatever SetUp installs TearDown has to clear.
class PropagacionRutaProduccion : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        // Skipping or a fatal failure in the base SetUp only returns from that function, so
        // without this check the code below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPROD", "PROCESO", "OPERALT", "ORDEN", "OORDEN", "CORDEN", "OPERCION", "COMPONEN",
                              "PARTE", "MOVIMTO", "BONO", "PARAPRIM", "INCIDENC", "PARTMAT", "PARTESIG", "LPEDIDOC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Mesa'), ('C', 'Tornillo')");
        Ejecutar("INSERT INTO PARAPROD (IdRegistro, UnidadTiempo, IntervaloSecuencia, DescuentoManual) "
                 "VALUES (1, 'Horas', 10, 'NO')");
        Cabecera(120);
        LineaOferta(120, 1);
        ruta = std::make_unique<TRutaAuxiliar>(sesion->Database);
        prop = std::make_unique<TPropagacionRutaAuxiliar>(sesion->Database);
        // Answers yes to whatever the propagation asks, so no test waits for a user.
        prop->Confirmar = [](const QString&) { return true; };
        prop->AccesoMaestroArticulos = [] { return QStringLiteral("Total"); };
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('TORNO', 'Torno', 40)");
        Grabar(TTablaRuta::Cabecera, ruta->FilaNueva(TTablaRuta::Cabecera, Clave()));
        QVariantMap op = ruta->FilaNueva(TTablaRuta::Operaciones, Clave());
        op.insert("CodigoProceso", "TORNO");
        Grabar(TTablaRuta::Operaciones, op);
        QVariantMap co = ruta->FilaNueva(TTablaRuta::Componentes, Clave());
        co.insert("CodigoComponente", "C");
        co.insert("Descripcion", "Tornillo");
        co.insert("Cantidad", 2.0);
        Grabar(TTablaRuta::Componentes, co);
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, NumeroOferta, LineaOferta) VALUES "
                 "(5, 1, 'A', 120, 1)");
        Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, NumeroPedido, Situacion) VALUES (1, 'A', '5/1', 'Abierta')");
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion) VALUES ('A', '', 10)");
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad) "
                 "VALUES ('A', '', 10, 'C', 2)");
        // Sequence 10 carries component C and serves the consumption test; the cost test moves the
        // part to sequence 20.
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion) VALUES "
                 "(1, 10, 'A', 10), (1, 20, 'A', 20)");
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
                 "NumeroOperacion, SituacionOrden) VALUES (1, 'A', 10, 'C', 2, 10, 'Abierta')");
        // Operator, date, hour and part number are the four values Postear passes, so a change
        // here must be repeated there. The 5 finished pieces at 2 of C each give the first
        // consumption of 10.
        Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "CantidadTerminada, GradoAvance, PiezasContables) VALUES (1, ?, ?, 0, 1, 10, 5, '2', 'SI')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(8, 30))});
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        produccion = std::make_unique<TMDProduccion>(sesion->Database);
        // A plain pointer, as is the registry entry below: the fixture keeps ownership, so both
        // modules must outlive their use through the hooks.
        produccion->Almacen = almacen.get();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        InstalarServiciosProduccion();
    }
    void TearDown() override
    {
        // Hooks and registry entry are emptied before the modules they lead to are destroyed. The
        // production module goes before the stock module it points to, and all of them before the
        // base closes down. This also runs after a skipped SetUp, when the pointers are still null
        // and reset does nothing.
        ServicioProduccion().ActualizarParte = nullptr;
        TServicioRecepciones::Produccion().reset();
        TMDAlmacen::CosteUnitarioOrdenPrograma() = nullptr;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        prop.reset();
        ruta.reset();
        produccion.reset();
        almacen.reset();
        OfertasTest::TearDown();
    }
    static QVariantMap Clave()
    {
        return {{"NumeroDocumento", "120/1"}, {"CodigoArticulo", "A"}, {"CodigoRuta", ""}};
    }
    // A failed assertion leaves only this helper; the caller carries on, though the test is
    // already marked as failed.
    void Grabar(TTablaRuta t, QVariantMap f, const QVariantMap& anterior = {})
    {
        QString error;
        ASSERT_TRUE(ruta->Grabar(t, f, anterior, error)) << qPrintable(error);
    }
    // Saves the component with a new quantity, then hands the propagation the row as it is and as
    // it was. The earlier row is copied before the change, since the difference between the two is
    // what has to reach the order.
    QStringList Cantidad(double cantidad)
    {
        const QVariantMap antes = ruta->Filas(TTablaRuta::Componentes, TRutaAuxiliar::ClaveDeFila(Clave())).value(0);
        QVariantMap fila = antes;
        fila.insert("Cantidad", cantidad);
        Grabar(TTablaRuta::Componentes, fila, antes);
        return prop->ComponenteGrabado(fila, antes);
    }
    // Lists every stock movement by number, so a leftover one cannot hide: an old consumption
    // beside the new would read "SOF,10;SOF,15".
    QString Consumos()
    {
        const TSqlResult r = Empresa().Execute("SELECT TipoMovimiento, Cantidad FROM MOVIMTO ORDER BY Numero");
        QStringList t;
        for (const auto& f : r.rows)
            t << f[0].toString() + "," + QString::number(f[1].toDouble());
        return t.join(';');
    }
    // Posts through the installed hook, not through the module directly, so the wiring is tested
    // too.
    bool Postear()
    {
        return ServicioProduccion().ActualizarParte(1, 0, QDateTime(QDate(1899, 12, 30), QTime(8, 30)),
                                                    QDate(2026, 3, 10));
    }
    std::unique_ptr<TRutaAuxiliar> ruta;
    std::unique_ptr<TPropagacionRutaAuxiliar> prop;
    std::unique_ptr<TMDAlmacen> almacen;
    std::unique_ptr<TMDProduccion> produccion;
};

TEST_P(PropagacionRutaProduccion, AChangedComponentIsConsumedAnewByTheOrdersParts)
{
    ASSERT_TRUE(Postear());
    EXPECT_EQ(Consumos(), "SOF,10");
    // No Postear follows this change: the propagation itself must re-post the part, taking 5 × 3 =
    // 15.
    EXPECT_TRUE(Cantidad(3).isEmpty());
    EXPECT_EQ(Consumos(), "SOF,15");
    // Still one material part and one BONO row, so the second posting replaced the first instead
    // of adding to it.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMAT").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 1);
    // A part the module cannot post leaves the order as it was.
    Ejecutar("UPDATE PARTE SET Fecha = ?", {QDateTime(QDate(2026, 3, 11), QTime(0, 0))});
    // The part now lies on 11 March while Postear still asks for 10 March, so nothing matches.
    EXPECT_FALSE(Postear());
}

TEST_P(PropagacionRutaProduccion, AManufacturingEntryTakesTheOrdersUnitCost)
{
    // Moves the only part to sequence 20, the one the entry below names, at rate 12 for a time of
    // 1.
    Ejecutar("UPDATE PARTE SET NumeroSecuencia = 20, CodigoComponente = 'A', NumeroOperacion = 20, Tarifa = 12, "
             "TiempoEjecucion = 1");
    int numero = 0;
    QString error;
    // The entry starts with other amounts (1 and 5), so the 2.4 checked at the end can only come
    // from the pricing call.
    ASSERT_TRUE(almacen->InsertarMovimiento("A", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), {}, "EOF", 0, {}, 5,
                                            TImporte(1), TImporte(5), 1, 20, {}, {}, {}, {}, {}, {}, numero, error))
        << qPrintable(error);
    ASSERT_TRUE(almacen->AsignarPrecioMovimiento(numero));
    // 12 × 1 for the 5 pieces the part reported, though the part itself is not posted.
    EXPECT_DOUBLE_EQ(Leer("SELECT Precio FROM MOVIMTO WHERE Numero = ?", {numero}).toDouble(), 2.4);
}

INSTANTIATE_FOR_ENGINES(PropagacionRutaProduccion);

} // namespace
