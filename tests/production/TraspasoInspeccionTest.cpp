// The inspected-material transfers on both engines: the accepted quantity moves from the
// quality warehouse to the exit warehouse by one "ST"/"ET" pair per report, replaced when the
// report is completed again, removed by 0, and never confused with an ordinary transfer.
#include "production/ProduccionFixture.h"

#include "platform/base/MessageSink.h"

namespace
{

class TraspasoInspeccion : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INSPECC", "LINSPECC", "ENTRADA", "LENTRADA", "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        Parametros({{"AlmacenCalidad", "CAL"}, {"AlmacenSalida", "SAL"}});
        Articulo("A");
        // The receipt's entries: line 1 into the quality warehouse, line 2 elsewhere.
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoAlmacen, Cantidad, "
                 "Precio, Importe, NumeroDocumento, LineaDocumento, NumeroLote) VALUES "
                 "(1, 'A', ?, ?, 'EC', 'CAL', 10, 2, 20, 800, 1, 'L1'), (2, 'A', ?, ?, 'EC', 'SAL', 4, 2, 8, 800, 2, ''), "
                 "(3, 'A', ?, ?, 'ST', 'SAL', 1, 2, 2, 5, 3, '')",
                 {Dia(1), Hora(9), Dia(1), Hora(9), Dia(1), Hora(9)});
        Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor) VALUES (800, 30)");
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Destino) VALUES "
                 "(800, 1, 'A', 10, ''), (800, 2, 'A', 4, '')");
    }
    QString Traspasos()
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT TipoMovimiento, CodigoAlmacen, Cantidad, NumeroDocumento, LineaDocumento, NumeroLote, Observaciones "
            "FROM MOVIMTO WHERE TipoMovimiento IN ('ST', 'ET') ORDER BY Numero");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const QVariantList& f : r.rows) {
            QStringList v;
            for (const QVariant& x : f)
                v << x.toString();
            filas << v.join(',');
        }
        return filas.join('\n');
    }
};

TEST_P(TraspasoInspeccion, OnePairOfTheLastQuantity)
{
    const QString ordinario = "ST,SAL,1,5,3,,";
    ASSERT_TRUE(produccion->TraspasaMaterialInspeccionado(5, "800/1", 10));
    ASSERT_TRUE(produccion->TraspasaMaterialInspeccionado(5, "800/1", 8));
    EXPECT_EQ(Traspasos(), ordinario + "\nST,CAL,8,5,0,L1,II:5\nET,SAL,8,5,0,L1,II:5");
    ASSERT_TRUE(produccion->TraspasaMaterialInspeccionado(5, "800/1", 0));
    EXPECT_EQ(Traspasos(), ordinario);
    // No line, or an entry outside the quality warehouse: nothing.
    ASSERT_TRUE(produccion->TraspasaMaterialInspeccionado(5, "800", 3));
    ASSERT_TRUE(produccion->TraspasaMaterialInspeccionado(5, "800/2", 3));
    EXPECT_EQ(Traspasos(), ordinario);
}

TEST_P(TraspasoInspeccion, ACountedReceiptReportTransfersWhenPosted)
{
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (7, 'Ana')");
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Cantidad, CodigoOperario, GradoAvance, "
             "PiezasContables, Estado) VALUES (6, '800/1', 9, 7, '3', 'SI', 'Terminado')");
    ASSERT_TRUE(produccion->ActualizaInspeccion(6));
    EXPECT_EQ(Traspasos(), "ST,SAL,1,5,3,,\nST,CAL,9,6,0,L1,II:6\nET,SAL,9,6,0,L1,II:6");
}

TEST_P(TraspasoInspeccion, ARefusedTransferInLeavesNeitherMovement)
{
    ASSERT_TRUE(produccion->TraspasaMaterialInspeccionado(5, "800/1", 10));
    // The exit warehouse refuses entries: the new pair cannot be written, the old one stays.
    if (Pg()) {
        // Written as the server reads it: the program's SQL has no function bodies.
        for (const char* sql : {"CREATE FUNCTION rechazar_et() RETURNS trigger AS $$ BEGIN IF NEW.tipomovimiento = "
                                "'ET' THEN RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
                                "CREATE TRIGGER rechazar_et BEFORE INSERT ON movimto FOR EACH ROW EXECUTE FUNCTION "
                                "rechazar_et()"}) {
            const TSqlResult r = Empresa().ExecuteNative(QString::fromLatin1(sql));
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
        }
    } else {
        Ejecutar("CREATE TRIGGER rechazar_et BEFORE INSERT ON MOVIMTO WHEN NEW.TipoMovimiento = 'ET' "
                 "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    }
    EXPECT_FALSE(produccion->TraspasaMaterialInspeccionado(5, "800/1", 8));
    EXPECT_TRUE(MensajeMostrado("¡Ha sido imposible traspasar los artículos desde el almacén de calidad!"));
    EXPECT_EQ(Traspasos(), "ST,SAL,1,5,3,,\nST,CAL,10,5,0,L1,II:5\nET,SAL,10,5,0,L1,II:5");
}

// A subcontracted operation's receipt line inspected with fewer pieces: the line, its entry,
// the material part the line wrote and that part's movement take the inspected quantity, and
// the balances after them are rebuilt; the same quantity changes nothing.
TEST_P(TraspasoInspeccion, CountedSubcontractedReceiptCorrectedToTheInspectedQuantity)
{
    Tabla("PARTMAT");
    Tabla("PARTMATE");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (7, 'Ana')");
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoAlmacen, Cantidad, "
             "NumeroDocumento, LineaDocumento) VALUES (10, 'A', ?, ?, 'EC', 'SAL', 10, 801, 1), "
             "(11, 'A', ?, ?, 'SOF', 'SAL', 10, 1, 10), (12, 'A', ?, ?, 'EC', 'SAL', 1, 900, 1)",
             {Dia(2), Hora(9), Dia(2), Hora(10), Dia(3), Hora(9)});
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor, Fecha) VALUES (801, 30, ?)", {Dia(2)});
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Destino, NumeroMovimiento) VALUES "
             "(801, 1, 'A', 10, 'OF:1/10', 10)");
    Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, NumeroMovimiento, "
             "Fecha) VALUES (1, 'P', 1, 'A', 10, 11, ?), (1, 'P', 2, 'A', 10, 0, ?)",
             {Dia(2), Dia(2)});
    Ejecutar("INSERT INTO PARTMATE (NumeroRegistro, Linea, NumeroOrden, CodigoComponente, LineaParte) VALUES "
             "(801, 1, 1, 'P', 1)");
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Cantidad, CodigoOperario, GradoAvance, "
             "PiezasContables, Estado) VALUES (6, '801/1', 10, 7, '3', 'SI', 'Terminado'), "
             "(7, '801/1', 8, 7, '3', 'SI', 'Terminado')");
    const auto foto = [this] {
        return QString("%1 %2 %3 %4 %5")
            .arg(Leer("SELECT Cantidad FROM LENTRADA WHERE NumeroRegistro = 801").toDouble())
            .arg(Leer("SELECT Cantidad FROM MOVIMTO WHERE Numero = 10").toDouble())
            .arg(Leer("SELECT Cantidad FROM PARTMAT WHERE Linea = 1").toDouble())
            .arg(Leer("SELECT Cantidad FROM MOVIMTO WHERE Numero = 11").toDouble())
            .arg(Leer("SELECT Cantidad FROM PARTMAT WHERE Linea = 2").toDouble());
    };
    ASSERT_TRUE(produccion->ActualizaInspeccion(6));
    EXPECT_EQ(foto(), "10 10 10 10 10");
    ASSERT_TRUE(produccion->ActualizaInspeccion(7));
    EXPECT_EQ(foto(), "8 8 8 8 10");
    // The balances are rebuilt from the corrected entry on; the fixture's earlier rows were
    // written straight into the ledger without balances, so they start from 0: 8 - 8 + 1.
    EXPECT_EQ(Leer("SELECT StockArticulo FROM MOVIMTO WHERE Numero = 10").toDouble(), 8);
    EXPECT_EQ(Leer("SELECT StockArticulo FROM MOVIMTO WHERE Numero = 12").toDouble(), 1);
    EXPECT_EQ(Traspasos(), "ST,SAL,1,5,3,,");

    // A material part that cannot be corrected undoes the whole correction.
    Ejecutar("UPDATE INSPECC SET Cantidad = 5 WHERE NumeroInforme = 7");
    Ejecutar("ALTER TABLE PARTMAT RENAME COLUMN Cantidad TO CantidadAnterior");
    EXPECT_FALSE(produccion->ActualizaInspeccion(7));
    EXPECT_TRUE(MensajeMostrado("¡Ha sido imposible editar el Parte de Materiales 1/P/1!"));
    EXPECT_EQ(Leer("SELECT Cantidad FROM LENTRADA WHERE NumeroRegistro = 801").toDouble(), 8);
    EXPECT_EQ(Leer("SELECT Cantidad FROM MOVIMTO WHERE Numero = 10").toDouble(), 8);
}

INSTANTIATE_FOR_ENGINES(TraspasoInspeccion);

} // namespace
