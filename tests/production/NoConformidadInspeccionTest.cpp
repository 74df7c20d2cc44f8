// The non-conformity reports of an inspection on both engines: one per finding that is not 0,
// numbered one after the other, with the origin, article and account of the inspected
// document, and none at all when one cannot be written.
#include "production/ProduccionFixture.h"

namespace
{

class NoConformidadInspeccion : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before tables are created on an engine that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INSPECC", "NOCONFM", "ENTRADA", "LENTRADA", "LPEDIDOC", "PEDIDOC", "ORDENF"})
            Tabla(QString::fromLatin1(t));
    }
    // The three quantities are the findings. The inspection is later asked for as "II:" plus
    // numero, and that same text becomes the NumeroDocumento of its reports.
    void Inspeccion(int numero, const QString& documento, double defectuosas, double retenida, double recuperable)
    {
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, CantidadDefectuosas, CantidadRetenida, "
                 "CantidadRecuperable, Estado) VALUES (?, ?, ?, ?, ?, 'Terminado')",
                 {numero, documento, defectuosas, retenida, recuperable});
    }
    // Gives one line per report, fields separated by commas. The ORDER BY makes the text
    // comparable as a whole, so a surplus, missing or misnumbered report shows up in a single
    // comparison.
    QString NoConformidades()
    {
        const TSqlResult r = Empresa().Execute("SELECT NumeroInforme, NumeroDocumento, TipoNC, Cantidad, Origen, "
                                               "Situacion, CodigoArticulo, CodigoCuenta FROM NOCONFM ORDER BY "
                                               "NumeroInforme");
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

TEST_P(NoConformidadInspeccion, OneReportPerFindingNumberedInTurn)
{
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor) VALUES (500, 30)");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo) VALUES (500, 1, 'A'), (500, 2, 'B')");
    // An existing report numbered 7 makes the new ones start at 8, and it must come out unchanged.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento) VALUES (7, 'AL:1/1')");
    Inspeccion(1, "500/2", 2, 0, 1);
    Inspeccion(2, "500", 0, 3, 0);
    // With all findings at 0 the call still succeeds, but the list below shows no report for II:3.
    Inspeccion(3, "500/1", 0, 0, 0);
    EXPECT_TRUE(produccion->GenerarInformeNoConformidad("II:1"));
    EXPECT_TRUE(produccion->GenerarInformeNoConformidad("II:2"));
    EXPECT_TRUE(produccion->GenerarInformeNoConformidad("II:3"));
    // Text without the "II:" prefix and an inspection that does not exist both give false and
    // leave no row.
    EXPECT_FALSE(produccion->GenerarInformeNoConformidad("1"));
    EXPECT_FALSE(produccion->GenerarInformeNoConformidad("II:99"));
    EXPECT_EQ(NoConformidades(), "7,AL:1/1,,0,,,,0\n"
                                 "8,II:1,Inutilidad,2,Proveedor,No Resuelto,B,30\n"
                                 "9,II:1,Recuperable,1,Proveedor,No Resuelto,B,30\n"
                                 "10,II:2,Retenida,3,Proveedor,No Resuelto,A,30");
}

TEST_P(NoConformidadInspeccion, ArticleAndAccountByTheInspectedDocument)
{
    Orden(12, "P");
    Ejecutar("UPDATE ORDEN SET CodigoCliente = 44 WHERE Numero = 12");
    // The operation makes COMP while its order is for P, so the cases show that "OF:12/20"
    // resolves to the operation's component and not to the order's article.
    Operacion(12, 20, "COMP", 20);
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor) VALUES (600, 31)");
    // The receipt line names an operation instead of an article. It is followed to COMP, but the
    // account stays that of the supplier, 31, and not the order's customer, 44.
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo) VALUES (600, 1, 'OF:12/20')");
    // For "OT:57" the account is the order's CodigoCliente, 45, although the origin is still
    // "Proveedor".
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoArticulo, CodigoCliente) VALUES (57, 'W', 45)");
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor) VALUES (45, 32)");
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo) VALUES (45, 2, 'Q')");
    struct Caso {
        const char* documento;
        const char* esperado;
    };
    int n = 0;
    for (const Caso& c : {Caso{"OF:12/20", "Op.Interna,COMP,44"}, Caso{"600/1", "Proveedor,COMP,31"},
                          Caso{"OT:57", "Proveedor,W,45"}, Caso{"PP:45/2", "Proveedor,Q,32"}}) {
        SCOPED_TRACE(c.documento);
        // One finding per inspection means one report per case, so the search by "II:n" must find
        // exactly one row; the size is asserted before rows[0] is read.
        Inspeccion(++n, c.documento, 1, 0, 0);
        ASSERT_TRUE(produccion->GenerarInformeNoConformidad(QString("II:%1").arg(n)));
        const TSqlResult r = Empresa().Execute(
            "SELECT Origen, CodigoArticulo, CodigoCuenta FROM NOCONFM WHERE NumeroDocumento = ?", {QString("II:%1").arg(n)});
        ASSERT_TRUE(r.ok && r.rows.size() == 1);
        EXPECT_EQ(QString("%1,%2,%3").arg(r.rows[0][0].toString(), r.rows[0][1].toString(), r.rows[0][2].toString()),
                  c.esperado);
    }
}

TEST_P(NoConformidadInspeccion, AFailedReportLeavesNone)
{
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor) VALUES (500, 30)");
    // Two findings, 2 defective and 1 recoverable, are needed here: with a single one the unique
    // index would never be hit.
    Inspeccion(1, "500/1", 2, 0, 1);
    // The second report is refused (one report a document here), after the first was written.
    Ejecutar("CREATE UNIQUE INDEX NOCONFM_UnoPorDocumento ON NOCONFM (NumeroDocumento)");
    EXPECT_FALSE(produccion->GenerarInformeNoConformidad("II:1"));
    // A count of 0, not 1, shows that the first report was undone together with the refused one.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM").toInt(), 0);
    EXPECT_TRUE(MensajeMostrado("¡No ha sido posible grabar el Informe de No Conformidad!"));
}

INSTANTIATE_FOR_ENGINES(NoConformidadInspeccion);

} // namespace
