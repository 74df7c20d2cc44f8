// The control plan listing's rows without its window, on both engines: a plan with its
// responsibility, history and characteristics; the articles' plans grouped per article or one
// document per article and plan; the plans of selected operations, each printed once.
#include "quality/CalidadFixture.h"

#include "quality/ListadoGamas.h"

namespace
{

// Fills control plans and compares the header and line rows of ListadoGamas::Filas in its three
// ways of choosing: by plan range, by article range and by selected operations. Gama and
// Responsable write the plans and the people responsible. Claves reduces the rows to their
// Prefijo, the key that ties lines to their header, so that content and order are checked in one
// comparison.
class ListadoGamasDatos : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LGCNTROL", "HGCNTROL", "RESPDOC", "OPERARIO", "ARTICULO"})
            Tabla(QString::fromLatin1(t));
    }
    void Gama(const QString& codigo, int lineas)
    {
        Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, NivelModificacion) VALUES (?, ?, 'B')",
                 {codigo, "Gama " + codigo});
        // Lines are numbered 10, 20 and so on, which lets a test tell the plan's own line numbers
        // from a running count. With 0 the plan has a header only.
        for (int l = 1; l <= lineas; ++l)
            Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, DescripcionAmpliada, Especificacion) "
                     "VALUES (?, ?, ?, 'mas', ?)",
                     {codigo, l * 10, QString("%1-%2").arg(codigo).arg(l), QString("E%1").arg(l)});
    }
    // The key joins the parts of the record's key, each closed by a bar: 'G1|' for a plan, 'G1|3|'
    // for the third change in its history. Nobody is set as approver.
    void Responsable(const QString& tabla, const QString& clave, int operario, const QDate& fecha)
    {
        Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion, AprobadoPor) "
                 "VALUES (?, ?, ?, ?, 0)",
                 {tabla, clave, operario, QDateTime(fecha, QTime(0, 0))});
    }
    static QStringList Claves(const QList<QVariantMap>& filas, bool conLinea)
    {
        QStringList c;
        for (const QVariantMap& f : filas)
            c << f.value("Prefijo").toString() + (conLinea ? "#" + f.value("Linea").toString() : QString());
        return c;
    }
};

TEST_P(ListadoGamasDatos, PlanWithResponsibilityHistoryAndCharacteristics)
{
    Gama("G1", 2);
    Gama("G2", 0);
    Gama("G3", 1);
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana')");
    Responsable("GCNTROL", "G1|", 3, QDate(2027, 2, 3));
    for (int l = 1; l <= 3; ++l)
        Ejecutar("INSERT INTO HGCNTROL (Codigo, Linea, Nivel, Modificacion) VALUES ('G1', ?, ?, ?)",
                 {l, QString("N%1").arg(l), QString("Cambio %1").arg(l)});
    // Change 2 is left without a responsible person on purpose.
    Responsable("HGCNTROL", "G1|1|", 3, QDate(2027, 1, 5));
    Responsable("HGCNTROL", "G1|3|", 3, QDate(2027, 1, 7));
    TSeleccionGamas s;
    s.DesdeGama = "G1";
    s.HastaGama = "G2";
    const TFilasListadoGamas f = ListadoGamas::Filas(Empresa(), s);
    // Both bounds are included, and G3 lies beyond the upper one.
    ASSERT_EQ(Claves(f.Cabeceras, false), (QStringList{"G1", "G2"}));
    const QVariantMap& h = f.Cabeceras[0];
    EXPECT_EQ(h.value("CodigoGama").toString(), "G1");
    EXPECT_EQ(h.value("Descripcion").toString(), "Gama G1");
    EXPECT_EQ(h.value("RealizadoPor").toInt(), 3);
    EXPECT_EQ(h.value("NombreRealizadoPor").toString(), "Ana");
    EXPECT_EQ(h.value("DatosHistorico").toString(), "N1: Cambio 1\r\nN2: Cambio 2\r\nN3: Cambio 3\r\n");
    // Two dates against three changes: change 2 adds no blank line, so the position in this text
    // does not match the position in DatosHistorico.
    EXPECT_EQ(h.value("FechaRealizacionHistorico").toString(), "05/01/2027\r\n07/01/2027\r\n");
    EXPECT_EQ(h.value("NombreRealizadoHistorico").toString(), "Ana\r\nAna\r\n");
    EXPECT_EQ(h.value("NombreAprobadoHistorico").toString(), "");
    EXPECT_EQ(f.Cabeceras[1].value("DatosHistorico").toString(), "");
    // The plan without characteristics prints its header only.
    ASSERT_EQ(Claves(f.Lineas, true), (QStringList{"G1#10", "G1#20"}));
    // The extended description follows on a line of its own, and goes away when the option is
    // switched off below.
    EXPECT_EQ(f.Lineas[0].value("Descripcion").toString(), "G1-1\r\nmas");
    EXPECT_EQ(f.Lineas[1].value("Especificacion").toString(), "E2");
    s.DescripcionAmpliada = false;
    EXPECT_EQ(ListadoGamas::Filas(Empresa(), s).Lineas.value(0).value("Descripcion").toString(), "G1-1");
}

TEST_P(ListadoGamasDatos, ArticlesGroupedOrOneDocumentPerPlan)
{
    Gama("G1", 2);
    Gama("G2", 1);
    Gama("Z9", 1);
    // A1 lists its plans one per line, with G1 twice. Z9 and NOEXISTE both sort after the upper
    // plan bound 'H', and B1 lies after the last article 'A9'.
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoGama) VALUES ('A1', ?), ('A2', ?), ('B1', 'G1')",
             {QStringLiteral("G1\r\nZ9\r\nG2\r\nG1\r\nNOEXISTE"), QStringLiteral("G2")});
    TSeleccionGamas s;
    s.DesdeArticulo = "A";
    s.HastaArticulo = "A9";
    s.HastaGama = "H";
    TFilasListadoGamas f = ListadoGamas::Filas(Empresa(), s);
    EXPECT_EQ(Claves(f.Cabeceras, false), (QStringList{"A1", "A2"}));
    // A grouped header can cover several plans, so the plan code is found on the lines instead.
    EXPECT_FALSE(f.Cabeceras[0].contains("CodigoGama"));
    // The count runs on across articles: A1 takes 1 and 2 from G1 and 3 from G2, and A2 goes on
    // with 4. The repeated G1 adds nothing.
    EXPECT_EQ(Claves(f.Lineas, true), (QStringList{"A1#1", "A1#2", "A1#3", "A2#4"}));
    EXPECT_EQ(f.Lineas[2].value("CodigoGama").toString(), "G2");
    // The number the line has inside its plan is kept next to the running one.
    EXPECT_EQ(f.Lineas[2].value("LineaGama").toInt(), 10);

    s.AgruparPorArticulo = false;
    f = ListadoGamas::Filas(Empresa(), s);
    // Article and plan form one key, with 28 spaces before the two characters of 'A1'. Lines and
    // headers must build it alike, or the lines would lose their document.
    const QString a1g1 = QString(28, ' ') + "A1G1";
    EXPECT_EQ(ListadoGamas::PrefijoArticuloGama("A1", "G1"), a1g1);
    EXPECT_EQ(Claves(f.Cabeceras, false), (QStringList{a1g1, QString(28, ' ') + "A1G2", QString(28, ' ') + "A2G2"}));
    EXPECT_EQ(f.Cabeceras[0].value("CodigoGama").toString(), "G1");
    EXPECT_EQ(f.Lineas.size(), 4);
    EXPECT_EQ(f.Lineas[0].value("Prefijo").toString(), a1g1);

    // Only the lower article bound: the empty upper one lets no article through.
    s.HastaArticulo.clear();
    f = ListadoGamas::Filas(Empresa(), s);
    EXPECT_TRUE(f.Cabeceras.isEmpty());
    EXPECT_TRUE(f.Lineas.isEmpty());
}

TEST_P(ListadoGamasDatos, PlansOfTheSelectedOperationsEachOnce)
{
    Gama("G1", 1);
    Gama("G2", 2);
    // G1 is named by two operations and must be printed once. FALTA and OTRA have no plan behind
    // them, and they share a single empty header.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoGama) VALUES (900, 10, ?), (900, 20, ?), "
             "(901, 10, ?)",
             {QStringLiteral("G1\r\nG2"), QStringLiteral("G1\r\nFALTA"), QStringLiteral("OTRA")});
    TSeleccionGamas s;
    s.PorOperaciones = true;
    // The empty entry and '902/1', an operation without a row, add no header of their own.
    s.Operaciones = {"900/10", "", "900/20", "901/10", "902/1"};
    const TFilasListadoGamas f = ListadoGamas::Filas(Empresa(), s);
    // A plan that does not exist: a header with empty values and key, once.
    EXPECT_EQ(Claves(f.Cabeceras, false), (QStringList{"G1", "G2", ""}));
    EXPECT_EQ(f.Cabeceras[2].value("Descripcion").toString(), "");
    EXPECT_EQ(Claves(f.Lineas, true), (QStringList{"G1#10", "G2#10", "G2#20"}));
}

} // namespace

// Creates the runs of this suite for the engines; parameterized tests do not run without it.
INSTANTIATE_FOR_ENGINES(ListadoGamasDatos);
