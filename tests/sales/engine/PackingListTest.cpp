// Packing lists proposed from delivery notes on both engines: packages and containers, the
// grouping question, weights, volume, labels and the note's totals, all or nothing.
#include "AlbaranesFixture.h"

// Proposes packing lists for delivery note 70 and checks both the LPACKING rows and the totals
// written back to ALBARAN. SetUp defines a box, a pallet and two articles, of which only A has
// package data. A test adds lines with Linea, calls Generar with the scripted answer to the
// grouping question, and reads the result through Filas. The lines must exist before Generar,
// which works from the stored note.
class PackingList : public AlbaranesMotorTest
{
protected:
    void SetUp() override
    {
        AlbaranesMotorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPACKING", "ENVASE", "CLIEARTI"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, Medidas, Peso, NumeroEtiquetas) VALUES "
                 "('CAJA', 'Caja', '100x200x50', 0.5, 2), ('PALE', 'Palé', '1000x1000x1000', 20, 1)");
        Articulo("A");
        Articulo("B");
        // Ten units of A fill a box and two boxes fill a pallet. B keeps no such data, so its
        // lines are not divided.
        Ejecutar("UPDATE ARTICULO SET CantidadPorEnvase = 10, CantidadEnvasesContenedor = 2, CodigoEnvase = 'CAJA', "
                 "CodigoEnvaseContenedor = 'PALE', MasaNeta = 0.1, ConEtiquetaArticulo = 'SI' WHERE Codigo = 'A'");
        Albaran(70, 7);
    }

    void Linea(int linea, const QString& articulo, double cantidad, const QString& lote = {})
    {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroLote, CodigoCliente) "
                 "VALUES (70, ?, ?, ?, ?, 7)",
                 {linea, articulo, cantidad, lote});
    }

    bool Generar(const QString& respuesta)
    {
        // The question is asked during the call, so its answer has to be in place beforehand.
        sink.Script({respuesta});
        return facturacion->GenerarPackingList(70);
    }

    // "line:package:container:quantity" per packing row.
    QStringList Filas()
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT LineaAlbaran, NumeroEnvase, NumeroEnvaseContenedor, Cantidad FROM LPACKING WHERE NumeroAlbaran = 70 "
            "ORDER BY Linea");
        QStringList filas;
        for (const auto& f : r.rows)
            filas << QStringLiteral("%1:%2:%3:%4").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toInt()).arg(f[3].toDouble());
        return filas;
    }
};

TEST_P(PackingList, EnvasesYContenedores)
{
    Linea(1, "A", 25);
    Linea(2, "A", 12);
    Linea(3, "B", 4);  // no package capacity: whole
    Linea(4, "B", -3); // negative: whole
    ASSERT_TRUE(Generar("NO"));
    EXPECT_EQ(Filas(), (QStringList{"1:1:1:10", "1:2:1:10", "1:3:2:5", "2:4:2:10", "2:5:3:2", "3:6:0:4", "4:7:0:-3"}));
    EXPECT_TRUE(MensajeMostrado("¿Desea agrupar los datos de las líneas con el mismo Código de Artículo y Número de Lote?"));
    // Weights: package 1 holds 10 × 0.1 kg and weighs 0.5 kg itself; two labels per box and
    // one per unit of an article labelled unit by unit.
    const TSqlResult p = Empresa().Execute(
        "SELECT PesoNeto, PesoBrutoConEnvase, CantidadEtiqEnvase, CantidadEtiqArticulo, PesoBrutoConContenedor, "
        "CantidadEtiqContenedor FROM LPACKING WHERE NumeroAlbaran = 70 AND Linea = 1");
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_NEAR(p.rows[0][0].toDouble(), 1, 1e-9);
    EXPECT_NEAR(p.rows[0][1].toDouble(), 1.5, 1e-9);
    EXPECT_EQ(p.rows[0][2].toInt(), 2);
    EXPECT_EQ(p.rows[0][3].toInt(), 10);
    EXPECT_NEAR(p.rows[0][4].toDouble(), 23, 1e-9); // pallet 20 + two boxes of 1.5
    EXPECT_EQ(p.rows[0][5].toInt(), 1);
    const TSqlResult a = Empresa().Execute(
        "SELECT PesoNeto, PesoBruto, Volumen, NumeroBultos, TipoEmbalaje FROM ALBARAN WHERE NumeroAlbaran = 70");
    // 25 + 12 = 37 units of A at 0.1 kg; the lines of B add no weight.
    EXPECT_NEAR(a.rows[0][0].toDouble(), 3.7, 1e-9);
    EXPECT_NEAR(a.rows[0][1].toDouble(), 20 * 3 + 3.7 + 5 * 0.5, 1e-9); // the containers' gross weight
    EXPECT_NEAR(a.rows[0][2].toDouble(), 3, 1e-9);                   // three pallets of 1 m³
    // The two undivided lines of B count as packages too: five boxes plus two.
    EXPECT_EQ(a.rows[0][3].toInt(), 7);
    EXPECT_EQ(a.rows[0][4].toString(), "3 Contenedores, 7 Envases");
}

TEST_P(PackingList, AgrupadoYEspecificacionDelCliente)
{
    Ejecutar("UPDATE ARTICULO SET CantidadEnvasesContenedor = 0 WHERE Codigo = 'A'");
    // Note 70 belongs to client 7, so this capacity of 12 takes the place of the article's 10.
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CantidadPorEnvase) VALUES (7, 'A', 12)");
    Linea(1, "A", 8, "L1");
    Linea(2, "A", 8, "L1");
    Linea(3, "A", 5, "L2");
    ASSERT_TRUE(Generar("SI"));
    EXPECT_EQ(Filas(), (QStringList{"1:1:0:12", "1:2:0:4", "3:3:0:5"}));
    const TSqlResult a = Empresa().Execute(
        "SELECT PesoBruto, Volumen, NumeroBultos, TipoEmbalaje FROM ALBARAN WHERE NumeroAlbaran = 70");
    // 21 units at 0.1 kg make 2.1, plus three boxes of 0.5 kg. With no containers, the packages
    // supply the totals.
    EXPECT_NEAR(a.rows[0][0].toDouble(), 2.1 + 3 * 0.5, 1e-9); // packages' gross weight
    EXPECT_NEAR(a.rows[0][1].toDouble(), 3 * 0.001, 1e-12);    // 100×200×50 mm = 0.001 m³
    EXPECT_EQ(a.rows[0][3].toString(), "3 Envases");
    // Without packing rows.
    Ejecutar("DELETE FROM LPACKING");
    // The totals come from the stored packing rows, so with none left both counts drop to zero.
    // The text then names containers as well, unlike the "3 Envases" above.
    ASSERT_TRUE(facturacion->CalcularPesosPackingList(70));
    EXPECT_EQ(Leer("SELECT TipoEmbalaje FROM ALBARAN WHERE NumeroAlbaran = 70").toString(), "0 Contenedores, 0 Envases");
}

TEST_P(PackingList, CapacidadFraccionariaDelArticulo)
{
    // 2.5 units per box read as a number: 5 units fill two boxes, not one.
    Ejecutar("UPDATE ARTICULO SET CantidadPorEnvase = 2.5, CantidadEnvasesContenedor = 0 WHERE Codigo = 'A'");
    Linea(1, "A", 5);
    ASSERT_TRUE(Generar("NO"));
    EXPECT_EQ(Filas(), (QStringList{"1:1:0:2.5", "1:2:0:2.5"}));
}

TEST_P(PackingList, UnFalloNoDejaNada)
{
    Linea(1, "A", 25);
    struct TCaso
    {
        QString tabla, evento, condicion;
    };
    // The 25 units give three rows, so the first case fails with two already inserted. The others
    // fail while rows are being updated and when the totals reach the note.
    const TCaso casos[] = {
        {"LPACKING", "INSERT", "NEW.Linea = 3"},
        {"LPACKING", "UPDATE", "NEW.NumeroEnvase = 2"},
        {"ALBARAN", "UPDATE", "1 = 1"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE((c.tabla + " " + c.evento).toStdString());
        Averia(c.tabla, c.evento, c.condicion);
        EXPECT_FALSE(Generar("NO"));
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LPACKING"), 0);
        // The note must not keep totals of a list that was undone.
        EXPECT_EQ(Leer("SELECT TipoEmbalaje FROM ALBARAN WHERE NumeroAlbaran = 70").toString(), "");
        // Lifted so that the next case meets only its own fault.
        QuitarAveria(c.tabla, c.evento);
    }
    EXPECT_TRUE(MensajeMostrado("No se ha podido generar la lista de empaque del albarán 70"));
}

INSTANTIATE_FOR_ENGINES(PackingList);
