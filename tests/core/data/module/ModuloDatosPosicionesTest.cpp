// Index and column lists from the catalogue, position texts and marks of keyed tables.
#include "ModuloDatosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/ADOQuery.h"

class ModuloDatosPosiciones : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that method, so without this check
        // the tables would be created on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Tables of the test's own shape, whose index and column lists the expectations spell:
        // PRUALBARAN(Numero key, Cliente, Fecha) with index PRUALBARAN_Cliente (Cliente, Numero).
        Crear("PRUALBARAN", {"Numero int", "Cliente int", "Fecha datetime"}, {"Numero"},
              {{"PRUALBARAN_Cliente", {"Cliente", "Numero"}}});
        Crear("PRULINEA", {"Numero int", "Linea int", "Articulo varchar(20)", "Notas text"},
              {"Numero", "Linea"});
        for (int numero = 5; numero <= 9; ++numero)
            Exec("INSERT INTO PRUALBARAN (Numero, Cliente, Fecha) VALUES (?, ?, ?)",
                 {numero, 100 - numero, QDateTime(QDate(2026, 1, numero), QTime(0, 0))});
        const QList<QPair<int, int>> lineas = {{9, 1},  {10, 1}, {10, 2}, {10, 3}, {10, 4},
                                               {10, 5}, {10, 6}, {10, 7}, {11, 1}, {11, 2}};
        for (const auto& [numero, linea] : lineas)
            Exec("INSERT INTO PRULINEA (Numero, Linea, Articulo) VALUES (?, ?, 'A')",
                 {numero, linea});
    }

    std::unique_ptr<TXOQTable> Tabla(const QString& nombre)
    {
        auto t = std::make_unique<TXOQTable>(sesion);
        t->SetDatabaseName(QString()); // the company connection
        t->SetTableName(nombre);
        return t;
    }
};

TEST_P(ModuloDatosPosiciones, CamposDeUnIndicePorSuNombre)
{
    struct Caso {
        const char* tabla;
        const char* indice;
        const char* campos;
    };
    // An empty index name asks for the key; an index answers to its full name or to the part after
    // the table's prefix. An unknown index or table gives an empty text.
    const Caso casos[] = {
        {"PRUALBARAN", "", "Numero"},
        {"PRUALBARAN", "Cliente", "Cliente;Numero"},
        {"PRUALBARAN", "PRUALBARAN_Cliente", "Cliente;Numero"},
        {"dbo.PRUALBARAN", "Cliente", "Cliente;Numero"},
        {"PRULINEA", "", "Numero;Linea"},
        {"PRUALBARAN", "NoExiste", ""},
        {"NOEXISTE", "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(modulo->NombreCamposIndice(QString(c.tabla), c.indice), c.campos)
            << c.tabla << " " << c.indice;
        // Asked twice: the second answer comes from the module's cache.
        EXPECT_EQ(modulo->NombreCamposIndice(QString(c.tabla), c.indice), c.campos);
    }
    // The name given is no index of PRULINEA, yet the count is that of its key, Numero and Linea;
    // NombreCamposIndice gives an empty text for an unknown index.
    EXPECT_EQ(modulo->NumeroCamposIndice(QString("PRULINEA"), "Cualquiera"), 2);
    EXPECT_EQ(modulo->NumeroCamposIndice(QString("NOEXISTE")), 0);
}

TEST_P(ModuloDatosPosiciones, ColumnasDeUnaTablaODeLasComunesAVarias)
{
    EXPECT_EQ(modulo->NombreCamposTabla("PRUALBARAN"), "Numero;Cliente;Fecha");
    EXPECT_EQ(modulo->NombreCamposTabla("PRULINEA", "SinMemos"), "Numero;Linea;Articulo");
    EXPECT_EQ(modulo->NombreCamposTabla("PRULINEA", "CfgExtendida"),
              "Numero,ftInteger,4;Linea,ftInteger,4;Articulo,ftString,20;Notas,ftMemo,16");
    // Only Numero is in both tables. This list ends in a semicolon, unlike that of a single table.
    EXPECT_EQ(modulo->NombreCamposTabla("PRULINEA,PRUALBARAN"), "Numero;");
    EXPECT_EQ(modulo->NombreCamposTabla("NOEXISTE"), "");
}

TEST_P(ModuloDatosPosiciones, PosicionActualDeUnaConsultaYConCampoHora)
{
    Crear("PRUFICHAJE", {"Operario int", "HoraEntrada datetime", "Puesto varchar(10)"},
          {"Operario", "HoraEntrada"});
    // 30 December 1899 is day zero of Delphi date-times, so the value is a bare time and the
    // position shows 08:30:00 with no date.
    Exec("INSERT INTO PRUFICHAJE (Operario, HoraEntrada, Puesto) VALUES (5, ?, 'P1')",
         {QDateTime(QDate(1899, 12, 30), QTime(8, 30, 0))});

    TADOQuery linea;
    linea.SetConnection(&sesion->Database->Conexion());
    linea.SQL().SetText("SELECT * FROM PRULINEA WHERE Numero = 10 ORDER BY Linea");
    linea.Open();
    linea.MoveBy(2);
    EXPECT_EQ(modulo->PosicionActual(&linea), "10;3;");
    EXPECT_EQ(modulo->IndiceCampo(&linea, "articulo"), 2);
    // A missing column gives 0, which is also the zero-based index of the first one, so 0 does not
    // prove that the column exists.
    EXPECT_EQ(modulo->IndiceCampo(&linea, "NoExiste"), 0);

    TADOQuery fichaje;
    fichaje.SetConnection(&sesion->Database->Conexion());
    fichaje.SQL().SetText("SELECT * FROM PRUFICHAJE");
    fichaje.Open();
    EXPECT_EQ(modulo->PosicionActual(&fichaje), "5;08:30:00;");
}

TEST_P(ModuloDatosPosiciones, PosicionUltimaDelDocumentoDeLaFilaActual)
{
    auto lineas = Tabla("PRULINEA");
    lineas->Open();
    ASSERT_TRUE(lineas->Locate("Numero;Linea", QVariantList{10, 3}));
    // Numero stays that of the current row and Linea becomes its highest: from 10, 3 the answer is
    // 10, 7 and not the table's last row 11, 2.
    EXPECT_EQ(modulo->PosicionUltima(lineas.get()), "10;7;");
    ASSERT_TRUE(lineas->Locate("Numero;Linea", QVariantList{9, 1}));
    EXPECT_EQ(modulo->PosicionUltima(lineas.get()), "9;1;");
}

TEST_P(ModuloDatosPosiciones, GetPosicionYGotoPosicion)
{
    auto lineas = Tabla("PRULINEA");
    lineas->Open();
    ASSERT_TRUE(lineas->Locate("Numero;Linea", QVariantList{11, 2}));
    const QVariant posicion = modulo->GetPosicion(lineas.get());
    EXPECT_EQ(posicion.toList(), QVariantList({11, 2}));
    lineas->First();
    EXPECT_TRUE(modulo->GotoPosicion(lineas.get(), posicion));
    EXPECT_EQ(lineas->FieldByName("Numero")->AsInteger(), 11);
    EXPECT_EQ(lineas->FieldByName("Linea")->AsInteger(), 2);
    EXPECT_FALSE(modulo->GotoPosicion(lineas.get(), QVariant()));
    EXPECT_FALSE(modulo->GotoPosicion(lineas.get(), QVariantList()));
}

TEST_P(ModuloDatosPosiciones, IrAPosicionVuelveALasMismasFilasYLaMismaFila)
{
    auto albaranes = Tabla("PRUALBARAN");
    albaranes->Open();
    ASSERT_TRUE(albaranes->Locate("Numero", 7));
    const QVariant marca = modulo->MarcarPosicion(albaranes.get());
    const QVariantList m = marca.toList();
    // Items 1 and 2 of the mark hold the first and last positions of the open rows, and item 3 the
    // current key value, 7. This is an assertion because the indexes below need four items.
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0].toString(), "");
    EXPECT_EQ(m[1].toString(), "5;");
    EXPECT_EQ(m[2].toString(), "9;");
    EXPECT_EQ(m[3].toInt(), 7);
    EXPECT_EQ(albaranes->FieldByName("Numero")->AsInteger(), 7);
    albaranes->Close();

    // Rows added before the first and after the last marked rows stay outside.
    Exec("INSERT INTO PRUALBARAN (Numero, Cliente, Fecha) VALUES (3, 1, ?)",
         {QDateTime(QDate(2026, 2, 1), QTime(0, 0))});
    Exec("INSERT INTO PRUALBARAN (Numero, Cliente, Fecha) VALUES (12, 1, ?)",
         {QDateTime(QDate(2026, 2, 1), QTime(0, 0))});
    auto otra = Tabla("PRUALBARAN");
    // The mark is used on another table object, which the test itself never opens. It limits the
    // rows to 5..9, so First gives 5 although 3 now exists.
    ASSERT_TRUE(modulo->IrAPosicion(otra.get(), marca));
    EXPECT_EQ(otra->FieldByName("Numero")->AsInteger(), 7);
    otra->First();
    EXPECT_EQ(otra->FieldByName("Numero")->AsInteger(), 5);
    otra->Last();
    EXPECT_EQ(otra->FieldByName("Numero")->AsInteger(), 9);
    EXPECT_FALSE(modulo->IrAPosicion(otra.get(), QVariant()));
}

INSTANTIATE_FOR_ENGINES(ModuloDatosPosiciones);
