// A kit's assembly following the changes of its sale, the price of a manufacturing entry, and
// the lock of an article's row.
#include "DocumentosFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"

class CambioMontajePrecio : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* a : {"KIT", "TORN"})
            Articulo(a);
        Ejecutar("UPDATE ARTICULO SET MontajeAutomatico = 'SI' WHERE Codigo = 'KIT'");
        Componente("KIT", "", 10, "TORN", 3);
        Parametros({{"MontajeAutomatico", "AUTO"}});
        almacen->Unidades.PrecioCosteMontaje = [](const QString&, const QString&) { return TImporte(12); };
    }

    bool Actualizar(int numero, const QString& tipo, double cantidad, double precio, int& nuevo)
    {
        QString error;
        return almacen->ActualizarMovimiento(numero, "KIT", Dia(4), Hora(10), tipo, 0, {}, cantidad,
                                             TImporte::DeDouble(precio),
                                             TImporte::DeDouble(precio * cantidad), 55, 3, {}, {}, {},
                                             {}, {}, nuevo, error);
    }

    // The screws the assembly consumed and the numbers of the assembly rows.
    double Tornillos()
    {
        return Leer("SELECT SUM(Cantidad) FROM MOVIMTO WHERE CodigoArticulo = 'TORN' AND TipoMovimiento = 'SOF'")
            .toDouble();
    }
    QString Montaje()
    {
        QStringList numeros;
        for (const auto& f : Empresa().Execute("SELECT Numero FROM MOVIMTO WHERE TipoMovimiento IN ('SOF', 'EOF')"
                                               " ORDER BY Numero").rows)
            numeros << f[0].toString();
        return numeros.join(',');
    }
};

TEST_P(CambioMontajePrecio, ElMontajeSigueALaVenta)
{
    int venta = 0;
    ASSERT_TRUE(Actualizar(0, "SV", 2, 20, venta)); // a new line
    ASSERT_NE(venta, 0);
    EXPECT_DOUBLE_EQ(Tornillos(), 6);
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("KIT"), 0); // made and sold
    const QString montaje = Montaje();
    // A later movement keeps the numbers of rewritten movements from coming back.
    Insertar({.articulo = "TORN", .fecha = Dia(9), .tipo = "EC", .cantidad = 1});

    // Another price only: the movement stays where it is and so does its assembly.
    int mismo = 0;
    ASSERT_TRUE(Actualizar(venta, "SV", 2, 25, mismo));
    EXPECT_EQ(mismo, venta);
    EXPECT_EQ(Montaje(), montaje);

    // Another quantity: written again, with the assembly of the new quantity only.
    int nuevo = 0;
    ASSERT_TRUE(Actualizar(venta, "SV", 3, 25, nuevo));
    EXPECT_NE(nuevo, venta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE Numero = ?", {venta}).toInt(), 0);
    EXPECT_DOUBLE_EQ(Tornillos(), 9);
    EXPECT_DOUBLE_EQ(Leer("SELECT SUM(Cantidad) FROM MOVIMTO WHERE CodigoArticulo = 'KIT'"
                          " AND TipoMovimiento = 'EOF'").toDouble(), 3);
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("KIT"), 0);

    // A sale turned into a manufacturing entry: its components are consumed, not the kit made.
    int entrada = 0;
    ASSERT_TRUE(Actualizar(nuevo, "EOF", 3, 25, entrada));
    EXPECT_EQ(Leer("SELECT TipoMovimiento FROM MOVIMTO WHERE Numero = ?", {entrada}).toString(), "EOF");
    EXPECT_DOUBLE_EQ(Tornillos(), 9);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE CodigoArticulo = 'KIT'").toInt(), 1);
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("KIT"), 3);
}

TEST_P(CambioMontajePrecio, PrecioDeUnaEntradaDeFabricacion)
{
    Tabla("PARAPROD");
    Ejecutar("INSERT INTO PARAPROD (IdRegistro, TipoCalculoCostes) VALUES (1, 'A Precio Standard')");
    Ejecutar("UPDATE ARTICULO SET PrecioStandard = 7 WHERE Codigo = 'TORN'");
    almacen->CosteUnitarioOrden = [](int orden, int secuencia) {
        return orden == 70 && secuencia == 2 ? TImporte(4) : TImporte();
    };
    const int eof = Insertar({.articulo = "TORN", .tipo = "EOF", .cantidad = 5, .precio = 1,
                              .documento = 70, .linea = 2});
    const int otra = Insertar({.articulo = "TORN", .tipo = "EOF", .cantidad = 5, .precio = 1,
                               .documento = 71, .linea = 1});
    const int venta = Insertar({.articulo = "TORN", .tipo = "SV", .cantidad = 1, .precio = 99});
    struct Caso { const char* calculo; int numero; double precio; };
    const Caso casos[] = {{"A Precio Standard", eof, 7}, {"Por Orden", eof, 4},
                          {"Por Orden", otra, 12}}; // no cost of its own: the assembly cost
    for (const Caso& c : casos) {
        Ejecutar("UPDATE PARAPROD SET TipoCalculoCostes = ?", {c.calculo});
        ASSERT_TRUE(almacen->AsignarPrecioMovimiento(c.numero));
        EXPECT_DOUBLE_EQ(Columna(c.numero, "Precio"), c.precio) << c.calculo;
        EXPECT_DOUBLE_EQ(Columna(c.numero, "Importe"), c.precio * 5) << c.calculo;
    }
    // A sale keeps its price; a missing movement changes nothing.
    const double antes = Columna(venta, "Precio");
    EXPECT_TRUE(almacen->AsignarPrecioMovimiento(venta));
    EXPECT_DOUBLE_EQ(Columna(venta, "Precio"), antes);
    EXPECT_TRUE(almacen->AsignarPrecioMovimiento(99999));
}

TEST_P(CambioMontajePrecio, BloqueoDelArticulo)
{
    EXPECT_TRUE(almacen->HaBloqueadoArticulo(""));
    EXPECT_FALSE(almacen->HaBloqueadoArticulo("NOEXISTE"));
    EXPECT_TRUE(MensajeMostrado("No existe el artículo NOEXISTE"));
    bool bloqueado = false;
    EXPECT_TRUE(EnTransaccion(sesion->Database, [&] { return bloqueado = almacen->HaBloqueadoArticulo("KIT"); }));
    EXPECT_TRUE(bloqueado);
    if (!Pg())
        return; // SQLite: the transaction holds the whole database
    // Another workstation holds the row: the user declines to retry.
    TXOQDatabase otro;
    ASSERT_TRUE(otro.Conexion().Open(Params(Empresa().DatabaseName())));
    ASSERT_TRUE(otro.Conexion().BeginTransaction());
    ASSERT_TRUE(otro.Conexion().ExecuteNative("SELECT Codigo FROM ARTICULO WHERE Codigo = 'KIT' FOR UPDATE").ok);
    sink.Script({"NO"});
    EnTransaccion(sesion->Database, [&] { return bloqueado = almacen->HaBloqueadoArticulo("KIT"); });
    EXPECT_FALSE(bloqueado);
    EXPECT_TRUE(MensajeMostrado("bloqueado por otro usuario"));
    // Asked again once it is free, a retry gets it.
    sink.Script({"SI"});
    ASSERT_TRUE(otro.Conexion().Commit());
    EXPECT_TRUE(EnTransaccion(sesion->Database, [&] { return bloqueado = almacen->HaBloqueadoArticulo("KIT"); }));
    EXPECT_TRUE(bloqueado);
    otro.Conexion().Close();
}

INSTANTIATE_FOR_ENGINES(CambioMontajePrecio);
