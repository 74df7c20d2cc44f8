// The goods receipts' road into work orders with the real work-order module: a line to a work
// order or one of its commercial units writes a material part with its "SOF" movement, a change
// or a deletion of the line undoes exactly that, and a failure leaves the line unposted.
#include "purchasing/receipts/EntradasFixture.h"

#include "production/core/RecepcionesProduccion.h"
#include "purchasing/receipts/EnlaceRecepcion.h"
#include "production/workorders/MaterialesRecepcionOT.h"
#include "production/workorders/TMDFabricacion.h"

namespace
{

class RecepcionesOrdenTrabajo : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAFABR", "ORDENF", "UDADCOM", "PARTMATF", "PARTMLEN"})
            Tabla(QString::fromLatin1(t));
        fabricacion = std::make_unique<TMDFabricacion>(sesion->Database);
        TServicioRecepciones::Produccion() = std::make_shared<TRecepcionesProduccion>();
        InstalarMaterialesRecepcionOT([this] { return fabricacion.get(); }, [this] { return almacen.get(); });
        Ejecutar("INSERT INTO ORDENF (NumeroOrden, Descripcion, Situacion) VALUES (7, 'OT', 'Abierta')");
        Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, Cantidad) VALUES (7, 'C1', 2)");
    }
    void TearDown() override
    {
        TRecepcionesProduccion::MaterialesOrdenTrabajo() = {};
        fabricacion.reset();
        EntradasTest::TearDown();
    }
    QString Partes()
    {
        return Filas("SELECT NumeroOrden, Unidad, CodigoArticulo, Cantidad, Precio, Importe, CodigoProveedor, "
                     "NumeroMovimiento FROM PARTMATF ORDER BY NumeroParte");
    }
    QString Consumos()
    {
        return Filas("SELECT Numero, CodigoArticulo, Cantidad, NumeroDocumento, LineaDocumento FROM MOVIMTO WHERE "
                     "TipoMovimiento = 'SOF' ORDER BY Numero");
    }
    std::unique_ptr<TMDFabricacion> fabricacion;
};

TEST_P(RecepcionesOrdenTrabajo, MaterialPartsOfTheLinesDestinations)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 2, 5);
    a.Destino = "UC:7/C1";
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    const QString sof = Leer("SELECT Numero FROM MOVIMTO WHERE TipoMovimiento = 'SOF'").toString();
    EXPECT_EQ(Partes(), "7,C1,A,2,5,10,30," + sof);
    EXPECT_EQ(Consumos(), sof + ",A,2,7,0");
    // A unit the order does not have: a part of the order; an order that does not exist: none.
    TLineaEntrada b = Linea(n, "B", 1, 4);
    b.Destino = "UC:7/NO";
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    TLineaEntrada c = Linea(n, "B", 1, 4);
    c.Destino = "OT:99";
    ASSERT_GT(Grabar(c), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF").toInt(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF WHERE NumeroOrden = 7 AND Unidad = ''").toInt(), 1);
    // Another quantity: the old part and its movement go, the new ones come.
    a.Cantidad = 3;
    a.Importe = TImporte(15);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF WHERE Unidad = 'C1'").toInt(), 1);
    EXPECT_EQ(Leer("SELECT Cantidad FROM PARTMATF WHERE Unidad = 'C1'").toDouble(), 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'").toInt(), 2);
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(n, a.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF WHERE Unidad = 'C1'").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'").toInt(), 1);
    // The module's grade sees what the receipts consumed.
    EXPECT_EQ(fabricacion->GradoAvanceUnidadCOM(7, "C1"), "0");
}

TEST_P(RecepcionesOrdenTrabajo, WithoutMovementsAndAFailedPart)
{
    fabricacion->Parametro("IdRegistro");
    Ejecutar("UPDATE PARAFABR SET GenerarMovimientoMaterial = 'NO'");
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 2, 5);
    a.Destino = "UC:7/C1";
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Partes(), "7,C1,A,2,5,10,30,0");
    EXPECT_EQ(Consumos(), "");
    EXPECT_EQ(fabricacion->GradoAvanceUnidadCOM(7, "C1"), "3");
    // A material part that cannot be written: the line is not posted.
    Averia("PARTMATF", "INSERT");
    const QString antes = Estado() + Partes();
    TLineaEntrada b = Linea(n, "B", 1, 4);
    b.Destino = "OT:7";
    EXPECT_EQ(Grabar(b), 0);
    EXPECT_TRUE(ultimoError.contains("Parte de Materiales")) << qPrintable(ultimoError);
    EXPECT_EQ(Estado() + Partes(), antes);
}

TEST_P(RecepcionesOrdenTrabajo, TheUndoDeletesTheLinesOwnPart)
{
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, Cantidad) VALUES (7, '3', 2)");
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 2, 5);
    a.Destino = "UC:7/3";
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF WHERE Unidad = '3' AND NumeroMovimiento > 0").toInt(), 1);
    // A part of the same unit, date, quantity and description typed elsewhere, written first.
    const int propia = Leer("SELECT NumeroParte FROM PARTMATF").toInt();
    Ejecutar("UPDATE PARTMATF SET NumeroParte = 50 WHERE NumeroParte = ?", {propia});
    Ejecutar("UPDATE PARTMLEN SET NumeroParte = 50");
    Ejecutar("INSERT INTO PARTMATF (NumeroParte, NumeroOrden, Unidad, CodigoArticulo, Descripcion, Fecha, Cantidad, "
             "NumeroMovimiento) SELECT 1, NumeroOrden, Unidad, CodigoArticulo, Descripcion, Fecha, Cantidad, 0 FROM "
             "PARTMATF WHERE NumeroParte = 50");
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(n, a.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT NumeroParte FROM PARTMATF"), "1");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMLEN").toInt(), 0);
    // "OT:7": a part of the order without a unit.
    TLineaEntrada b = Linea(n, "B", 1, 4);
    b.Destino = "OT:7";
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF WHERE NumeroOrden = 7 AND Unidad = ''").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(RecepcionesOrdenTrabajo);

// Unit codes are free text: a link to a unit reads whatever its code is.
TEST(EnlaceUnidadOrdenTrabajo, UnitCodesAreText)
{
    struct TCaso
    {
        const char* codigo;
        bool valido;
        int orden;
        const char* unidad;
    };
    for (const TCaso& c : {TCaso{"UC:7/C1", true, 7, "C1"}, TCaso{"UE:12/030", true, 12, "030"},
                           TCaso{"UC:7/", false, 7, ""}, TCaso{"UC:x/C1", false, 0, ""}, TCaso{"OF:7/C1", false, 7, ""}}) {
        const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(QString::fromUtf8(c.codigo));
        EXPECT_EQ(e.Valido, c.valido) << c.codigo;
        EXPECT_EQ(e.Orden, c.orden) << c.codigo;
        EXPECT_EQ(e.Unidad, QString::fromUtf8(c.unidad)) << c.codigo;
    }
    EXPECT_EQ(TEnlaceRecepcion::Leer("UE:12/030").Secuencia, 30);
}

} // namespace
