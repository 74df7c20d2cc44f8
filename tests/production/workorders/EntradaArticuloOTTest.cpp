// The finished article of a work order into stock over real databases: refused without an end
// date before anything is asked, the quantity asked and checked, one "EOF" movement per call
// valued at the order's real cost, and a failed movement told with nothing written.
#include "FabricacionFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"
#include "stock/ObjetosServidorAlmacen.h"

namespace
{

// Prepares order 7 so that its finished article can enter stock: quantity 3, article P, customer
// 44, an end date and a single material cost of 1000. Tests pass the header as a map, answer the
// quantity prompt through sink and compare the "EOF" rows as text.
class EntradaArticuloOTTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        // Stands ahead of the base SetUp and its skip check, so it runs for a skipped engine too.
        RegistrarObjetosServidorAlmacen();
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ALMACEN", "NALMACEN", "PARAALMA", "INVENT", "LINVENT", "TARIFA", "UBICCION", "CLIENTE"})
            Tabla(QString::fromLatin1(t));
        // The warehouse, lot, version and location controls are off, and FAB is the warehouse
        // expected in the movement.
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                 "ControlUbicaciones, AlmacenFabricacion) VALUES (1, 'NO', 'NO', 'NO', 'NO', 'FAB')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Bomba')");
        Orden(7);
        Ejecutar("UPDATE ORDENF SET Cantidad = 3, CodigoArticulo = 'P', CodigoCliente = 44, FechaFinal = ? "
                 "WHERE NumeroOrden = 7",
                 {Dia(20)});
        // The order's one cost, so its real cost is exactly 1000.
        Material(7, "", 1, 1000);
        decimales = TModuloDatos::DecimalesMonedaBase;
        // Two decimals are what make 1000 over 3 come out as 333.33.
        TModuloDatos::DecimalesMonedaBase = 2;
        servicio = std::make_unique<TServicioOrdenesTrabajo>(sesion->Database);
    }
    void TearDown() override
    {
        servicio.reset();
        TModuloDatos::DecimalesMonedaBase = decimales;
        FabricacionTest::TearDown();
    }
    // Reads order 7 into a map keyed by column name. Changing the map does not touch the row,
    // which lets a test take the end date away from the call alone.
    QVariantMap Cabecera()
    {
        const TSqlResult r = Empresa().Execute("SELECT NumeroOrden, CodigoArticulo, CodigoCliente, Cantidad, FechaFinal "
                                               "FROM ORDENF WHERE NumeroOrden = 7");
        EXPECT_TRUE(r.ok && !r.rows.isEmpty());
        QVariantMap m;
        for (int i = 0; i < r.columns.size(); ++i)
            m.insert(r.columns[i].name, r.rows[0][i]);
        return m;
    }
    // Looks for the exact prompt, trailing space included, among all that sink has shown since it
    // was last cleared.
    bool Preguntado() const
    {
        for (const auto& e : sink.Shown())
            if (e.kind == "P" && e.text == "Introduzca la Cantidad: ")
                return true;
        return false;
    }
    // One text per movement, fields joined by commas and movements by semicolons in order of
    // Numero; no movement gives an empty string. QString::number keeps six significant digits,
    // enough for 333.33 and 1000.
    QString Entradas()
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT CodigoArticulo, CodigoCuenta, CodigoAlmacen, Cantidad, Precio, Importe, NumeroDocumento, "
            "LineaDocumento, Fecha FROM MOVIMTO WHERE TipoMovimiento = 'EOF' ORDER BY Numero");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows)
            filas << QStringList({f[0].toString().trimmed(), f[1].toString(), f[2].toString().trimmed(),
                                  QString::number(f[3].toDouble()), QString::number(f[4].toDouble()),
                                  QString::number(f[5].toDouble()), f[6].toString(), f[7].toString(),
                                  ::fabricacion::FechaDeValor(f[8]).toString(Qt::ISODate)})
                         .join(',');
        return filas.join(';');
    }
    int decimales = 0;
    std::unique_ptr<TServicioOrdenesTrabajo> servicio;
};

TEST_P(EntradaArticuloOTTest, EntersTheArticleAtTheOrdersRealCostOncePerCall)
{
    // Article, customer, warehouse and quantity 3, then price 1000 / 3 = 333.33. The amount stays
    // 1000 and is not recalculated as 3 x 333.33 = 999.99. Document 7 is the order, its line is 0,
    // and the date is the order's end date.
    const QString entrada = "P,44,FAB,3,333.33,1000,7,0,2026-03-20";
    sink.Script({"3"});
    EXPECT_TRUE(servicio->GenerarMovimientoEntradaArticulo(Cabecera()));
    EXPECT_TRUE(Preguntado());
    EXPECT_EQ(Entradas(), entrada);
    // A second call is one more entry of the same order.
    sink.Script({"3"});
    EXPECT_TRUE(servicio->GenerarMovimientoEntradaArticulo(Cabecera()));
    EXPECT_EQ(Entradas(), entrada + ";" + entrada);
    // Both entries count towards the quantity made: 3 + 3 = 6.
    EXPECT_DOUBLE_EQ(fabricacion->CantidadFabricadaOT(7), 6);
}

TEST_P(EntradaArticuloOTTest, RefusalsWriteNothing)
{
    // pregunta says whether the quantity prompt should have appeared. An empty aviso means that no
    // message is checked, as in the zero case.
    struct TCaso
    {
        const char* caso;
        QVariant fechaFinal;
        QString respuesta, aviso;
        bool pregunta;
    };
    for (const TCaso& c :
         {TCaso{"no end date", QVariant(), "3", "¡Debe introducir la Fecha de Finalización previamente!", false},
          TCaso{"not a number", Dia(20), "tres", "¡El valor de Cantidad es incorrecto! Repita por favor.", true},
          TCaso{"zero", Dia(20), "0", "", true}}) {
        // Without this, a prompt or message from the previous case would satisfy the checks of
        // this one.
        sink.Clear();
        sink.Script({c.respuesta});
        QVariantMap cabecera = Cabecera();
        cabecera.insert("FechaFinal", c.fechaFinal);
        EXPECT_FALSE(servicio->GenerarMovimientoEntradaArticulo(cabecera)) << c.caso;
        EXPECT_EQ(Preguntado(), c.pregunta) << c.caso;
        if (!c.aviso.isEmpty()) {
            EXPECT_TRUE(MensajeMostrado(c.aviso)) << c.caso;
        }
        EXPECT_EQ(Entradas(), "") << c.caso;
    }
    // The stock module unable to write the movement: told, and the order as it was.
    sink.Clear();
    sink.Script({"3"});
    // The header is read before the table goes. Entradas reads MOVIMTO and cannot be used after
    // the drop, so the order itself is compared.
    const QVariantMap antes = Cabecera();
    Ejecutar("DROP TABLE MOVIMTO");
    EXPECT_FALSE(servicio->GenerarMovimientoEntradaArticulo(antes));
    EXPECT_TRUE(MensajeMostrado("¡No ha sido posible generar el movimiento!"));
    EXPECT_EQ(Cabecera(), antes);
}

// The decision is a static function of the new header, the previous one and the name of the edited
// field. It holds when the state has just gone to Cerrada with an article and an end date present,
// and each refusal below breaks one of those conditions.
TEST_P(EntradaArticuloOTTest, ClosingWithEndDateAndArticleOffersTheEntry)
{
    const QVariantMap abierta = Cabecera();
    // Cabecera does not read Situacion, so both states are put in by hand.
    QVariantMap cerrada = abierta;
    cerrada.insert("Situacion", "Cerrada");
    QVariantMap anterior = abierta;
    anterior.insert("Situacion", "Abierta");
    EXPECT_TRUE(TServicioOrdenesTrabajo::CierreConEntradaArticulo(cerrada, anterior, "EditSituacion"));
    // An empty field name does not rule the entry out, whereas the name of a field other than the
    // state does.
    EXPECT_TRUE(TServicioOrdenesTrabajo::CierreConEntradaArticulo(cerrada, anterior, {}));
    EXPECT_FALSE(TServicioOrdenesTrabajo::CierreConEntradaArticulo(cerrada, anterior, "EditCantidad"));
    // Already closed before the change, so nothing has just been closed.
    EXPECT_FALSE(TServicioOrdenesTrabajo::CierreConEntradaArticulo(cerrada, cerrada, {}));
    QVariantMap sinArticulo = cerrada;
    sinArticulo.insert("CodigoArticulo", "");
    EXPECT_FALSE(TServicioOrdenesTrabajo::CierreConEntradaArticulo(sinArticulo, anterior, {}));
    QVariantMap sinFecha = cerrada;
    sinFecha.insert("FechaFinal", QVariant());
    EXPECT_FALSE(TServicioOrdenesTrabajo::CierreConEntradaArticulo(sinFecha, anterior, {}));
}

// A plain TEST, because the valuation needs no database. The number of decimals is static and
// shared by the whole process, so it is put back at the end; the EXPECT checks do not leave the
// function early.
TEST(EntradaArticuloOT, PriceIsTheRoundedAmountOverTheQuantity)
{
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    TModuloDatos::DecimalesMonedaBase = 2;
    TImporte importe, precio;
    TServicioOrdenesTrabajo::ValorarEntradaArticulo(TImporte::DeDouble(1000), 3, importe, precio);
    EXPECT_EQ(importe, TImporte::DeDouble(1000));
    EXPECT_EQ(precio, TImporte::DeDouble(333.33));
    // Shows that the price comes from the rounded amount: 100.005 rounds to 100.01, and half of
    // that is 50.005, which rounds to 50.01. Half of the unrounded amount, 50.0025, would have
    // given 50.00.
    TServicioOrdenesTrabajo::ValorarEntradaArticulo(TImporte::DeDouble(100.005), 2, importe, precio);
    EXPECT_EQ(importe, TImporte::DeDouble(100.01));
    EXPECT_EQ(precio, TImporte::DeDouble(50.01));
    TModuloDatos::DecimalesMonedaBase = decimales;
}

} // namespace

// Applies to the TEST_P cases above; the plain TEST belongs to another suite and is not repeated
// by engine.
INSTANTIATE_FOR_ENGINES(EntradaArticuloOTTest);
