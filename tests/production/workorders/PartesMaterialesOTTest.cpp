// The material parts of work orders over real databases: numbering, the unit's and article's
// defaults, the order check, the "SOF" movement each save replaces and each deletion removes
// (all or nothing), and the automatic parts of an order's commercial units.
#include "FabricacionFixture.h"

#include "platform/base/Reloj.h"
#include "production/workorders/PartesMaterialesOT.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{

class PartesMaterialesOTTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ALMACEN", "NALMACEN", "PARAALMA", "INVENT", "LINVENT", "TARIFA", "UBICCION", "PROVEEDR"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                 "ControlUbicaciones, AlmacenFabricacion) VALUES (1, 'NO', 'NO', 'NO', 'NO', 'FAB')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN, CodigoProveedor, PrecioCompra) VALUES "
                 "('A', 'Tornillo', '8412345678905', 30, 2.5), ('B', 'Tuerca', NULL, 0, 1)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (30, 'Prov')");
        Reloj::FijarHoy(QDate(2026, 3, 10));
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        partes = std::make_unique<TPartesMaterialesOT>(*fabricacion, almacen.get());
        Orden(7);
        Ejecutar("UPDATE ORDENF SET Cantidad = 10 WHERE NumeroOrden = 7");
    }
    void TearDown() override
    {
        partes.reset();
        almacen.reset();
        Reloj::FijarHoy({});
        FabricacionTest::TearDown();
    }
    QString Filas(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList v;
            for (const QVariant& x : f)
                v << (x.typeId() == QMetaType::Double || x.typeId() == QMetaType::Float ? QString::number(x.toDouble())
                                                                                        : x.toString().trimmed());
            filas << v.join(',');
        }
        return filas.join(';');
    }
    // The parts and the "SOF" movements as they stand.
    QString Estado()
    {
        return Filas("SELECT NumeroParte, Unidad, CodigoArticulo, Cantidad, Importe, NumeroMovimiento FROM PARTMATF "
                     "ORDER BY NumeroParte") +
               "|" +
               Filas("SELECT Numero, CodigoArticulo, CodigoAlmacen, Cantidad, NumeroDocumento FROM MOVIMTO WHERE "
                     "TipoMovimiento = 'SOF' ORDER BY Numero");
    }
    TParteMaterialOT Parte(const QString& articulo, double cantidad, double precio = 2)
    {
        TParteMaterialOT p = partes->NuevaParte(7);
        p.CodigoArticulo = articulo;
        p.Cantidad = cantidad;
        p.Precio = precio;
        TPartesMaterialesOT::CalcularImporte(p);
        return p;
    }
    void UdComPrecio(const QString& u, double cantidad, const QString& articulo, double precio)
    {
        UdCom(7, u, cantidad, articulo, cantidad * precio);
        Ejecutar("UPDATE UDADCOM SET Precio = ?, CodigoProveedor = 30 WHERE NumeroOrden = 7 AND Unidad = ?",
                 {precio, u});
    }
    std::unique_ptr<TMDAlmacen> almacen;
    std::unique_ptr<TPartesMaterialesOT> partes;
};

TEST_P(PartesMaterialesOTTest, NumbersDefaultsAndChecks)
{
    TParteMaterialOT p = partes->NuevaParte(7);
    EXPECT_EQ(p.NumeroParte, 1);
    EXPECT_EQ(p.Fecha.date(), QDate(2026, 3, 10));
    // Two workstations proposing the same number: each part is saved under a number of its own.
    TParteMaterialOT a = Parte("B", 1), b = Parte("B", 1);
    ASSERT_TRUE(partes->Grabar(a, true));
    ASSERT_TRUE(partes->Grabar(b, true));
    EXPECT_EQ(a.NumeroParte, 1);
    EXPECT_EQ(b.NumeroParte, 2);
    EXPECT_EQ(partes->NumeroPropuesto(), 3);
    // A typed number is kept when it is free.
    TParteMaterialOT t = Parte("B", 1);
    t.NumeroParte = 40;
    ASSERT_TRUE(partes->Grabar(t, true));
    EXPECT_EQ(t.NumeroParte, 40);

    // A unit's values copied.
    UdComPrecio("C1", 4, "A", 3);
    TParteMaterialOT u = partes->NuevaParte(7);
    u.Unidad = "C1";
    ASSERT_TRUE(partes->TomarUnidad(u));
    EXPECT_EQ(QStringList({u.CodigoArticulo, u.Descripcion, QString::number(u.CodigoProveedor),
                           QString::number(u.Cantidad), QString::number(u.Precio), QString::number(u.Importe)})
                  .join(','),
              "A,Com C1,30,4,3,12");

    // An EAN code: the article and its last price on leaving the column, not at the post.
    TParteMaterialOT e = Parte("8412345678905", 3, 9);
    ASSERT_TRUE(partes->TomarArticulo(e, true));
    EXPECT_EQ(e.CodigoArticulo, "A");
    EXPECT_EQ(e.Descripcion, "Tornillo");
    EXPECT_EQ(e.CodigoProveedor, 30);
    EXPECT_DOUBLE_EQ(e.Precio, 2.5);
    TParteMaterialOT e2 = Parte("8412345678905", 3, 9);
    ASSERT_TRUE(partes->Comprobar(e2));
    EXPECT_EQ(e2.CodigoArticulo, "A");
    EXPECT_DOUBLE_EQ(e2.Precio, 9);

    // Importe keeps every decimal.
    TParteMaterialOT d = Parte("B", 1.005, 1.333);
    EXPECT_DOUBLE_EQ(d.Importe, 1.005 * 1.333);

    struct TCaso
    {
        int orden;
        QString unidad, articulo;
        int proveedor;
        QString mensaje;
    };
    for (const TCaso& c : {TCaso{0, "", "B", 0, "¡No existe el número de orden!"},
                           TCaso{99, "", "B", 0, "¡No existe el número de orden!"},
                           TCaso{7, "NO", "B", 0, "¡No existe la unidad!"},
                           TCaso{7, "", "ZZ", 0, "¡No existe el artículo!"},
                           TCaso{7, "", "B", 55, "¡No existe el proveedor!"}}) {
        sink.Clear();
        TParteMaterialOT x = Parte(c.articulo, 1);
        x.NumeroOrden = c.orden;
        x.Unidad = c.unidad;
        x.CodigoProveedor = c.proveedor;
        EXPECT_FALSE(partes->Grabar(x, true)) << qPrintable(c.mensaje);
        EXPECT_TRUE(MensajeMostrado(c.mensaje)) << qPrintable(c.mensaje);
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF").toInt(), 3);
    // A closed order: the notice, and the part is saved.
    Ejecutar("UPDATE ORDENF SET Situacion = 'Cerrada'");
    sink.Clear();
    TParteMaterialOT cerrada = Parte("", 1);
    EXPECT_TRUE(partes->Grabar(cerrada, true));
    EXPECT_TRUE(MensajeMostrado("¡La orden está Cerrada!"));
}

TEST_P(PartesMaterialesOTTest, EachSaveKeepsItsMovementInStep)
{
    TParteMaterialOT p = Parte("A", 3);
    ASSERT_TRUE(partes->Grabar(p, true));
    const int primero = p.NumeroMovimiento;
    ASSERT_GT(primero, 0);
    EXPECT_EQ(Estado(), QString("1,,A,3,6,%1|%1,A,,3,7").arg(primero));
    // A quantity edit: a new movement under a new number, the old one gone.
    p.Cantidad = 5;
    TPartesMaterialesOT::CalcularImporte(p);
    ASSERT_TRUE(partes->Grabar(p, false));
    EXPECT_NE(p.NumeroMovimiento, primero);
    EXPECT_EQ(Estado(), QString("1,,A,5,10,%1|%1,A,,5,7").arg(p.NumeroMovimiento));
    // A fault after the old movement's deletion, or at the new one: part and movement as before.
    const QString antes = Estado();
    for (const char* paso : {"Movimiento", "MovimientoAnterior", "Parte"}) {
        partes->AntesDePaso = [paso](const QString& s) {
            if (s == QLatin1String(paso))
                throw std::runtime_error("averia");
        };
        TParteMaterialOT q = p;
        q.Cantidad = 8;
        EXPECT_FALSE(partes->Grabar(q, false)) << paso;
        EXPECT_EQ(Estado(), antes) << paso;
    }
    partes->AntesDePaso = {};
    // An edit that empties the article: the movement goes and the part holds none.
    p.CodigoArticulo.clear();
    ASSERT_TRUE(partes->Grabar(p, false));
    EXPECT_EQ(Estado(), "1,,,5,10,0|");
    // The warehouses: with ControlAlmacenes "SI" the box's, AlmacenFabricacion when it is empty.
    Ejecutar("UPDATE PARAALMA SET ControlAlmacenes = 'SI'");
    almacen->RefrescarParametros();
    TParteMaterialOT f = Parte("A", 1), o = Parte("A", 1);
    ASSERT_TRUE(partes->Grabar(f, true));
    ASSERT_TRUE(partes->Grabar(o, true, "OTRO"));
    EXPECT_EQ(Filas("SELECT CodigoAlmacen FROM MOVIMTO WHERE TipoMovimiento = 'SOF' ORDER BY Numero"), "FAB;OTRO");
}

TEST_P(PartesMaterialesOTTest, DeletionsAndPartsWithoutMovements)
{
    TParteMaterialOT p = Parte("A", 3);
    ASSERT_TRUE(partes->Grabar(p, true));
    ASSERT_TRUE(partes->Eliminar(p.NumeroParte));
    EXPECT_EQ(Estado(), "|");
    // A part whose NumeroMovimiento is 0 deletes no movement (another document's stays).
    TParteMaterialOT q = Parte("A", 2);
    ASSERT_TRUE(partes->Grabar(q, true));
    Ejecutar("UPDATE PARTMATF SET NumeroMovimiento = 0");
    ASSERT_TRUE(partes->Eliminar(q.NumeroParte));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 1);
    // A movement that cannot be deleted refuses the deletion; a fault at the part's keeps both.
    TParteMaterialOT r = Parte("A", 1);
    ASSERT_TRUE(partes->Grabar(r, true));
    const QString antes = Estado();
    partes->AntesDePaso = [](const QString& s) {
        if (s == QLatin1String("Parte"))
            throw std::runtime_error("averia");
    };
    EXPECT_FALSE(partes->Eliminar(r.NumeroParte));
    EXPECT_EQ(Estado(), antes);
    partes->AntesDePaso = {};
    Averia("MOVIMTO", "DELETE");
    sink.Clear();
    EXPECT_FALSE(partes->Eliminar(r.NumeroParte));
    EXPECT_TRUE(MensajeMostrado("¡ Movimiento no Eliminado !"));
    EXPECT_EQ(Estado(), antes);
    QuitarAveria("MOVIMTO", "DELETE");
    // "NO": no movement written, replaced or deleted.
    Parametro("GenerarMovimientoMaterial", "NO");
    const int movimientos = Leer("SELECT COUNT(*) FROM MOVIMTO").toInt();
    TParteMaterialOT s = Parte("A", 4);
    ASSERT_TRUE(partes->Grabar(s, true));
    EXPECT_EQ(s.NumeroMovimiento, 0);
    r.Cantidad = 6;
    ASSERT_TRUE(partes->Grabar(r, false));
    EXPECT_EQ(r.NumeroMovimiento, Leer("SELECT NumeroMovimiento FROM PARTMATF WHERE NumeroParte = ?", {r.NumeroParte}).toInt());
    ASSERT_TRUE(partes->Eliminar(r.NumeroParte));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), movimientos);
}

// A window of parts with their names is one statement, narrowed by a saved filter on the table's
// own columns; the copy to another company is all or nothing.
TEST_P(PartesMaterialesOTTest, AWindowOfPartsAndTheCopyToAnotherCompany)
{
    const QString otra = EmpresaDestinoCopia({"PARTMATF"});
    for (double cantidad : {1.0, 3.0, 5.0}) {
        TParteMaterialOT p = Parte("A", cantidad);
        p.Descripcion = "Tornillo";
        ASSERT_TRUE(partes->Grabar(p, true));
    }
    QList<TParteMaterialOT> l;
    EXPECT_EQ(Sentencias([&] { l = partes->Partes(7, 0, 200); }), 1);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[2].DescripcionOrden, "Orden 7");
    // Descripcion is the part's own, though the order and the unit joined have one too.
    EXPECT_EQ(partes->Partes(7, 0, 200, nullptr, {}, "Descripcion = 'Tornillo' AND Cantidad > 2").size(), 2);

    Ejecutar("INSERT INTO " + otra + ".dbo.PARTMATF (NumeroParte, NumeroOrden, Cantidad, NumeroMovimiento) "
             "VALUES (1, 7, 9, 0)");
    const auto destino = [&] {
        return Filas("SELECT NumeroParte, Cantidad, NumeroMovimiento FROM " + otra +
                     ".dbo.PARTMATF ORDER BY NumeroParte");
    };
    // A fault at the second statement: the other company as it was.
    int pasos = 0;
    partes->AntesDePaso = [&](const QString& s) {
        if (s == QLatin1String("Copia") && ++pasos == 2)
            throw std::runtime_error("averia");
    };
    EXPECT_FALSE(partes->CopiarAOtraEmpresa(otra + ".dbo.PARTMATF", "NumeroOrden = 7", "Agregar/Sustituir"));
    EXPECT_EQ(destino(), "1,9,0");
    partes->AntesDePaso = {};
    EXPECT_FALSE(partes->CopiarAOtraEmpresa(otra + ".dbo.PARTMATF", "NumeroOrden = 7", "Borrar"));
    EXPECT_TRUE(partes->CopiarAOtraEmpresa(otra + ".dbo.PARTMATF", "NumeroOrden = 7", "Agregar/Sustituir"));
    EXPECT_EQ(destino(), "1,1,0;2,3,0;3,5,0");
}

TEST_P(PartesMaterialesOTTest, AutomaticPartsOfTheOrdersUnits)
{
    UdComPrecio("C1", 10, "A", 2);
    UdComPrecio("C2", 5, "B", 1);
    UdComPrecio("C3", 8, "", 3);
    Material(7, "C1", 3);
    Material(7, "C2", 5);
    Compra(1, 1, "UC:7/C1", "Pendiente");
    Ejecutar("UPDATE LPEDIDOC SET Cantidad = 4");
    Compra(1, 2, "UC:7/C1", "Servido");
    Compra(1, 3, "UC:7/C10", "Pendiente");
    QList<TPropuestaMaterialOT> l;
    EXPECT_EQ(Sentencias([&] { l = partes->Propuestas(7); }), 2);
    ASSERT_EQ(l.size(), 3);
    // 10 planned − 3 consumed − 4 pending = 3, selected; fully consumed → 0, not selected.
    EXPECT_DOUBLE_EQ(l[0].Cantidad, 3);
    EXPECT_DOUBLE_EQ(l[0].Importe, 6);
    EXPECT_TRUE(l[0].Seleccionada);
    EXPECT_DOUBLE_EQ(l[1].Cantidad, 0);
    EXPECT_FALSE(l[1].Seleccionada);
    EXPECT_DOUBLE_EQ(l[2].Cantidad, 8);
    // 5 of an order of 10: the unit of 8 becomes 4, valued 4 × its price.
    TPartesMaterialesOT::Recalcular(l, 5, 10);
    EXPECT_DOUBLE_EQ(l[2].Cantidad, 4);
    EXPECT_DOUBLE_EQ(l[2].Importe, 12);
    EXPECT_DOUBLE_EQ(l[0].Cantidad, 5);
    // None selected: nothing written.
    QList<TPropuestaMaterialOT> ninguna = l;
    for (auto& p : ninguna)
        p.Seleccionada = false;
    EXPECT_EQ(partes->GenerarPartes(ninguna), 0);
    // A movement failure at the second part: the first kept with its movement, nothing of the second.
    l[1].Seleccionada = true;
    l[1].CodigoArticulo = "NOEXISTE";
    Averia("MOVIMTO", "INSERT", "NEW.CodigoArticulo = 'NOEXISTE'");
    sink.Clear();
    EXPECT_EQ(partes->GenerarPartes(l), 1);
    EXPECT_TRUE(MensajeMostrado("¡ Movimiento no registrado !"));
    EXPECT_EQ(Estado(), QString("1,C1,,3,0,0;2,C2,,5,0,0;3,C1,A,5,10,%1|%1,A,FAB,5,7")
                            .arg(Leer("SELECT Numero FROM MOVIMTO").toInt()));
    // No article: a part and no movement.
    QList<TPropuestaMaterialOT> sinArticulo{l[2]};
    EXPECT_EQ(partes->GenerarPartes(sinArticulo), 1);
    EXPECT_EQ(Filas("SELECT Unidad, CodigoArticulo, Cantidad, Importe, NumeroMovimiento FROM PARTMATF WHERE "
                    "NumeroParte = 4"),
              "C3,,4,12,0");
    // An order of quantity 0: every proposal 0, skipped even when selected.
    TPartesMaterialesOT::Recalcular(l, 5, 0);
    for (auto& p : l) {
        EXPECT_DOUBLE_EQ(p.Cantidad, 0);
        p.Seleccionada = true;
    }
    EXPECT_EQ(partes->GenerarPartes(l), 0);
}

INSTANTIATE_FOR_ENGINES(PartesMaterialesOTTest);

} // namespace
