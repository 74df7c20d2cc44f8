// The customer and agent labels on both engines: one row per customer of the three ranges (a
// customer without agent or manager inside ranges from 0), the copies typed, the analysis groups
// of customers and agents joined only when chosen; agents by their plain range.
#include "ListadosVentasFixture.h"

#include "sales/reports/EtiquetasListados.h"

// Seeds customers and agents before each test and checks the rows that the two label functions
// return for a given selection. Customer rows go through Clientes(), which flattens each one into
// a short slash-joined string so that whole lists can be compared. Agent rows are read cell by
// cell. The expected lists depend on the NULL agent, manager and fax values seeded in SetUp.
class EtiquetasListados : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"GRANTAB", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, Poblacion, CodigoAgente, "
                 "CodigoResponsableCuenta, FAX) VALUES (1, 'Uno', 'Uno S.L.', 'Irun', 1, 7, "
                 "'943000000'), (2, 'Dos', NULL, 'Eibar', 2, NULL, NULL), (3, 'Tres', '', "
                 "'Tolosa', NULL, 7, NULL)");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, Poblacion, Fax) VALUES (1, 'Agente Uno', "
                 "'Irun', '943111111'), (2, 'Agente Dos', 'Eibar', NULL), (5, 'Agente Cinco', "
                 "'Zarautz', NULL)");
    }
    QStringList Clientes(const TSeleccionEtiquetasClientes& s)
    {
        QVector<QVariantList> filas;
        QString error;
        EXPECT_TRUE(FilasEtiquetasClientes(Empresa(), modulo.get(), s, filas, error))
            << qPrintable(error);
        QStringList r;
        for (const QVariantList& f : filas) {
            EXPECT_EQ(f.size(), 13);
            // Code, copies, name, company name, town and fax. A NULL reads as empty text, so
            // customer 2 (NULL company name) and customer 3 ('') look alike here.
            r << f[0].toString() + "/" + f[1].toString() + "/" + f[2].toString() + "/" +
                     f[3].toString() + "/" + f[6].toString() + "/" + f[12].toString();
        }
        return r;
    }
};

TEST_P(EtiquetasListados, ClientesPorRangosYGrupos)
{
    TSeleccionEtiquetasClientes s;
    s.NumeroCopias = 2;
    EXPECT_EQ(Clientes(s), (QStringList{"1/2/Uno/Uno S.L./Irun/943000000", "2/2/Dos//Eibar/",
                                        "3/2/Tres//Tolosa/"}));
    const struct {
        std::function<void(TSeleccionEtiquetasClientes&)> ajustar;
        QStringList codigos;
    } casos[] = {
        {[](TSeleccionEtiquetasClientes& s) { s.DesdeAgente = s.HastaAgente = 2; }, {"2"}},
        {[](TSeleccionEtiquetasClientes& s) { s.DesdeAgente = 1; }, {"1", "2"}},
        {[](TSeleccionEtiquetasClientes& s) { s.DesdeResponsableCuenta = 7; }, {"1", "3"}},
        {[](TSeleccionEtiquetasClientes& s) {
             s.DesdeCliente = 2;
             s.HastaCliente = 3;
         },
         {"2", "3"}},
    };
    for (const auto& c : casos) {
        // A new selection for each case, so no range carries over to the next.
        TSeleccionEtiquetasClientes t;
        c.ajustar(t);
        QStringList codigos;
        for (const QString& f : Clientes(t))
            codigos << f.section('/', 0, 0);
        EXPECT_EQ(codigos, c.codigos);
    }
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Cliente=ZONA\r\nAgente=RED"); };
    Ejecutar("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('ZONA', 'Z1', "
             "'Norte'), ('RED', 'R1', 'Red')");
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('CLIENTE', '1', "
             "'Z1'), ('CLIENTE', '3', 'Z1'), ('AGENTE', '1', 'R1')");
    TSeleccionEtiquetasClientes g;
    g.RangosGruposAnalisis = "ZONA|Z1|Z1";
    EXPECT_EQ(Clientes(g).size(), 2);
    // Both categories must match: customers 1 and 3 are in Z1, but only customer 1 has an agent in
    // R1.
    g.RangosGruposAnalisis = "ZONA|Z1|Z1\r\nRED|R1|R1";
    EXPECT_EQ(Clientes(g), (QStringList{"1/1/Uno/Uno S.L./Irun/943000000"}));
}

TEST_P(EtiquetasListados, AgentesPorSuRango)
{
    TSeleccionEtiquetasAgentes s;
    // The upper bound keeps its default, so agents 2 and 5 are listed.
    s.DesdeAgente = 2;
    s.NumeroCopias = 3;
    QVector<QVariantList> filas;
    QString error;
    ASSERT_TRUE(FilasEtiquetasAgentes(Empresa(), s, filas, error)) << qPrintable(error);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].size(), 12);
    EXPECT_EQ(filas[0][0].toInt(), 2);
    EXPECT_EQ(filas[0][1].toInt(), 3);
    EXPECT_EQ(filas[1][2].toString(), "Agente Cinco");
    EXPECT_EQ(filas[1][5].toString(), "Zarautz");
    s.DesdeAgente = 0;
    s.HastaAgente = 1;
    // The vector still holds the two earlier rows; a size of 1 shows that the call replaces them.
    ASSERT_TRUE(FilasEtiquetasAgentes(Empresa(), s, filas, error));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][11].toString(), "943111111");
}

// Parameterised tests run only once instantiated.
INSTANTIATE_FOR_ENGINES(EtiquetasListados);
