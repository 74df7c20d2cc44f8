// The goods receipts' roads into production with the real production module: the part of an
// external operation posted and undone, and the material part of a line for an order with its
// "SOF" movement, removed by exactly the line that wrote it; work-order destinations refused
// while the work-order area has not filled its hook.
#include "purchasing/receipts/EntradasFixture.h"

#include "production/core/RecepcionesProduccion.h"
#include "production/core/TMDProduccion.h"

namespace
{

class RecepcionesProduccion : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPROD", "ORDEN", "CORDEN", "PROCESO", "BONO", "PARAPRIM", "INCIDENC", "PARTMAT",
                              "PARTESIG", "PARTMATE"})
            Tabla(QString::fromLatin1(t));
        modulo_ = std::make_unique<TMDProduccion>(sesion->Database);
        modulo_->Almacen = almacen.get();
        TServicioRecepciones::Produccion() =
            std::make_shared<TRecepcionesProduccion>([this] { return modulo_.get(); });
        Articulo("P1");
        Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad) VALUES (55, 'P1', 3), (8, 'P', 10)");
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CantidadLote, "
                 "TipoOperacion) VALUES (55, 2, 'P1', 20, 0, 'Externa'), (8, 1, 'P', 10, 0, 'Interna')");
    }
    void TearDown() override
    {
        TServicioRecepciones::Produccion().reset();
        modulo_.reset();
        EntradasTest::TearDown();
    }
    std::unique_ptr<TMDProduccion> modulo_;
};

TEST_P(RecepcionesProduccion, ExternalOperationPostedAndUndone)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "OF:55/2", 3, 5);
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    // The supplier's 15 for 3 pieces of the order's last operation: the entry at 5 a piece.
    EXPECT_EQ(Filas("SELECT TipoMovimiento, CodigoArticulo, Cantidad, Precio FROM MOVIMTO"), "EOF,P1,3,5");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PARTE WHERE NumeroOrden = 55 AND NumeroMovimientoEntrada > 0"), 1);
    // Another quantity: undone and posted again.
    l.Cantidad = 4;
    l.Importe = TImporte(20);
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad, Precio FROM MOVIMTO"), "EOF,4,5");
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(n, l.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PARTE"), 0);
}

TEST_P(RecepcionesProduccion, MaterialPartOfTheLineAndNoOther)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 2, 5);
    a.Destino = "OF:8/1";
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    // A second line alike: same date, article, description and quantity.
    TLineaEntrada b = Linea(n, "A", 2, 5);
    b.Destino = "OF:8/1";
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Filas("SELECT NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, Precio, Importe, "
                    "NumeroOperacion FROM PARTMAT ORDER BY Linea"),
              "8,P,1,A,2,5,10,10\n8,P,2,A,2,5,10,10");
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad, NumeroDocumento, LineaDocumento FROM MOVIMTO WHERE "
                    "TipoMovimiento = 'SOF' ORDER BY Numero"),
              "SOF,2,8,0\nSOF,2,8,0");
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(n, b.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Linea FROM PARTMAT"), "1");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PARTMATE"), 1);

    // Components kept in stock: the receipt only fills stock.
    Ejecutar("UPDATE PARAPROD SET MantenerStockEntradasComp = 'SI'");
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PARTMAT"), 1);
}

TEST_P(RecepcionesProduccion, WorkOrderDestinationsWaitForTheirArea)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 2, 5);
    l.Destino = "OT:7";
    const QString antes = Estado();
    EXPECT_EQ(Grabar(l), 0);
    EXPECT_TRUE(ultimoError.contains("órdenes de trabajo")) << qPrintable(ultimoError);
    EXPECT_EQ(Estado(), antes);
    QStringList pedidos;
    TRecepcionesProduccion::MaterialesOrdenTrabajo().Generar = [&](const TCabeceraEntrada&,
                                                                   const TLineaEntrada& Linea, QString&) {
        pedidos << Linea.Destino;
        return true;
    };
    EXPECT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    TRecepcionesProduccion::MaterialesOrdenTrabajo() = {};
    EXPECT_EQ(pedidos, QStringList{"OT:7"});
}

INSTANTIATE_FOR_ENGINES(RecepcionesProduccion);

} // namespace
