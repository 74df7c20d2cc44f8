// Analysis groups: profiles and categories, the SQL that applies a range selection (run on both
// engines), the test of one record, and the assignment of groups (all or nothing).
#include "ModuloDatosFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/TablasDefinidas.h"

namespace
{

// Checks how analysis groups are listed, turned into SQL, tested against a record, chosen and
// assigned. A profile such as Articulo owns categories (FAM, TAM), a category owns groups (F1,
// F2), GRANALIS holds the groups, and GRANTAB ties a record, by table name and key, to a group.
// Selections travel as text, one "category|from|to" per line. The dialogs are replaced by
// functions set on the module, which record what they were offered and return a prepared answer.
class ModuloDatosGruposAnalisis : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Taken after the base SetUp and put back before the base TearDown, which then restores
        // its own earlier copy.
        m_cfg = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        // FAM belongs to two profiles, the space before TAM is deliberate input for the list
        // functions, and DEP has no groups.
        modulo->PerfilesCategoriasGA = [] {
            return QStringLiteral("Articulo=FAM, TAM\r\nCliente=ZONA,FAM\r\nProceso=SEC\r\n"
                                  "Personal=DEP");
        };
        // Running a statement through the module creates a missing table from its definition. Both
        // counts therefore come after the folder is set and before the plain inserts, which need
        // the tables.
        modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM GRANTAB");
        modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM GRANALIS");
        const char* const grupos[][2] = {{"FAM", "F1"}, {"FAM", "F2"},  {"FAM", "F3"},
                                         {"TAM", "T1"}, {"ZONA", "Z1"}, {"SEC", "S1"},
                                         {"SEC", "S2"}};
        for (const auto& g : grupos)
            Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
                 {g[0], g[1], QString("Grupo ") + g[1]});
    }
    void TearDown() override
    {
        ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }
    void Asignar(const QString& tabla, const QString& clave, const QString& grupo)
    {
        // The row names no category: F3 is known as a FAM group only through its GRANALIS row.
        Exec("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, ?)",
             {tabla, clave, grupo});
    }
    TConfiguracionInicio m_cfg;
};

TEST_P(ModuloDatosGruposAnalisis, ProfilesAndCategories)
{
    // The space after the comma in the profile text survives in the list, but the filter further
    // down removes it.
    EXPECT_EQ(modulo->ListaCategoriasGAPerfil("Articulo"), "FAM\r\n TAM");
    // A profile asked for twice counts once, and the result follows the order of the profile text,
    // not of the request. Categories are not merged, so FAM appears under both profiles.
    EXPECT_EQ(modulo->ListaCategoriasGAPerfil("Cliente,Articulo,Cliente"),
              "FAM\r\n TAM\r\nZONA\r\nFAM");
    EXPECT_EQ(modulo->FiltroGrupoAnalisis("Articulo"),
              "(CategoriaGrupo = 'FAM') OR (CategoriaGrupo = 'TAM')");
    EXPECT_EQ(modulo->CategoriaGrupoPorDefecto("Cliente"), "ZONA");
    EXPECT_EQ(modulo->PerfilDeCategoria("FAM"), "Articulo,Cliente,");
    // A category matches by its whole name; FA is not found inside FAM.
    EXPECT_EQ(modulo->PerfilDeCategoria("FA"), "");
    EXPECT_EQ(modulo->TablaDeCategoria("FAM"), "ARTICULO,CLIENTE,");
    EXPECT_EQ(modulo->CampoClaveDeCategoria("DEP"), "CodigoOperario");
    EXPECT_EQ(modulo->CampoClaveDeCategoria("FAM"), "Codigo");
    // The owner prefix is ignored when a table is looked up.
    EXPECT_EQ(TModuloDatos::PerfilDeTabla("dbo.PROVEEDR"), "Proveedor");
    EXPECT_EQ(TModuloDatos::PerfilDeTabla("CANDIDAT"), "Candidato");
    EXPECT_EQ(TModuloDatos::TablaDePerfil("Equipo"), "EQUIPO");
}

// Two categories give their own aliases, and the statement runs on the engine.
TEST_P(ModuloDatosGruposAnalisis, SqlConditionsAliasesAndRun)
{
    QString join, where;
    // TAM has no limits and takes no alias number, so FAM gets 0 and ZONA 1. FAM belongs to both
    // profiles, so both tables appear as TAB0, while ZONA concerns customers alone and gives only
    // a customer TAB1.
    modulo->AsignaCondicionesSQLGA("TAM||\r\nFAM|F2|F3\r\nZONA|Z1|Z1",
                                   "ARTICULO=L.Articulo,"
                                   "dbo.CLIENTE=L.Cliente",
                                   join, where);
    for (const char* alias :
         {"ARTICULO TAB0", "GRANTAB GRT0", "GRANALIS GRA0", "ARTICULO TAB0", "dbo.CLIENTE TAB0",
          "dbo.CLIENTE TAB1", "GRA1.CategoriaGrupo = 'ZONA'", "GRT0.NombreTabla = 'CLIENTE'"})
        EXPECT_TRUE(join.contains(alias)) << alias << "\n" << qPrintable(join);
    EXPECT_FALSE(join.contains("TAB2"));
    EXPECT_TRUE(where.startsWith(" (") && where.endsWith(") ")) << qPrintable(where);
    EXPECT_TRUE(where.contains("GRA1.Codigo")) << qPrintable(where);

    // Articles, customers and delivery-note lines as the program defines them (a customer's key
    // is a number, the group assignment's key a text).
    CrearTablasDefinidas(sesion->Database->Conexion(), {"ARTICULO", "CLIENTE", "LALBARAN"});
    Exec("INSERT INTO ARTICULO (Codigo) VALUES ('A1'), ('A2')");
    Exec("INSERT INTO CLIENTE (Codigo) VALUES (1), (2)");
    Exec("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, CodigoCliente) "
         "VALUES (1, 1, 'A1', 1), (1, 2, 'A2', 1), (1, 3, 'A1', 2)");
    Asignar("ARTICULO", "A1", "F2");
    Asignar("ARTICULO", "A2", "F1");
    Asignar("CLIENTE", "1", "Z1");
    Asignar("CLIENTE", "2", "F3");
    modulo->AsignaCondicionesSQLGA("FAM|F2|F3\r\nZONA|Z1|Z1", "ARTICULO=L.CodigoArticulo", join,
                                   where);
    const QString r = modulo->EjecutarSentenciaSQL("SELECT L.Linea FROM LALBARAN L " + join +
                                                   " WHERE " + where + " ORDER BY L.Linea");
    EXPECT_EQ(r, "1\r\n3");
    // The numeric key of a customer meets the text key of its groups.
    modulo->AsignaCondicionesSQLGA("ZONA|Z1|Z1", "CLIENTE=L.CodigoCliente", join, where);
    EXPECT_EQ(modulo->EjecutarSentenciaSQL("SELECT L.Linea FROM LALBARAN L " + join + " WHERE " +
                                           where + " ORDER BY L.Linea"),
              "1\r\n2");

    // Both texts still hold the previous conditions, so this also shows that they are emptied. A
    // caller must then leave out its WHERE.
    modulo->AsignaCondicionesSQLGA("FAM||\r\n", "ARTICULO=L.CodigoArticulo", join, where);
    EXPECT_EQ(join, "");
    EXPECT_EQ(where, "");
}

TEST_P(ModuloDatosGruposAnalisis, GroupsOfARecordAndRangeTest)
{
    Asignar("ARTICULO", "A1", "F3");
    Asignar("ARTICULO", "A1", "F1");
    Asignar("ARTICULO", "A1", "T1");
    // With several groups in the category the lowest code is returned, not the first one assigned
    // (F3).
    EXPECT_EQ(modulo->GrupoAnalisisDelDato("dbo.ARTICULO", "FAM", "A1"), "F1");
    EXPECT_EQ(modulo->GrupoAnalisisDelDato("ARTICULO", "Todas", "A1"), "F1,F3,T1");
    EXPECT_EQ(modulo->GrupoAnalisisDelDato("ARTICULO", "TAM", "A1", "Verbose"), "TAM|T1|Grupo T1");

    // A1 holds F1, F3 and T1; A2 holds nothing. One group within the range is enough: F2 to F9 is
    // met by F3 although F1 lies outside, while F2 to F2 falls between the two and fails. An empty
    // lower limit lets a record without groups through: TAM||T9 accepts A2, TAM|T1|T9 does not.
    struct TCaso {
        const char* seleccion;
        const char* clave;
        const char* origen;
        bool cumple;
    } casos[] = {
        {"", "A1", "", true},
        {"FAM|F1|F1", "A1", "", true},
        {"FAM|F2|F2", "A1", "", false},
        {"FAM|F2|F9\r\nTAM|T1|T1", "A1", "", true},
        {"TAM|T2|T9", "A1", "", false},
        {"ZONA|Z9|Z9", "A1", "", true}, // not a category of articles
        {"TAM||T9", "A2", "", true},    // no group of the category, no from value
        {"TAM|T1|T9", "A2", "", false},
        {"FAM|F9|", "A1", "Filtro", true}, // only a from value: not checked
        {"FAM||F1", "A2", "Filtro", true}, // no groups at all
        {"FAM|F1|F2", "A2", "Filtro", false},
        {"FAM|F3|F3", "A1", "Filtro", true},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(
            modulo->CumpleCondicionesRangoGA("ARTICULO", caso.clave, caso.seleccion, caso.origen),
            caso.cumple)
            << caso.seleccion << " " << caso.clave << " " << caso.origen;
}

TEST_P(ModuloDatosGruposAnalisis, SelectionOfRangesAsksAgainOnAWrongRange)
{
    QStringList vistos;
    // The first answer has a lower limit above its empty upper one and is refused with one "A"
    // message. There are just two answers, so a third question would find the list empty.
    QStringList respuestas = {"FAM|F3|\r\nTAM||", "FAM|F1|F3\r\nTAM||"};
    modulo->MantenimientoLista = [&](const QString& parametros, const QString& valores) {
        EXPECT_TRUE(parametros.startsWith("Titulo=Selección de Rangos de Grupos de Análisis"));
        vistos << valores;
        return respuestas.takeFirst();
    };
    // The TAM line has no limits in the accepted answer and is left out of the result.
    EXPECT_EQ(modulo->SeleccionGruposAnalisis("Articulo", "TAM|T1|T2"), "FAM|F1|F3");
    // The first question lists the categories of the profile with the given range filled in; the
    // second shows the refused text again for correction.
    EXPECT_EQ(vistos, (QStringList{"FAM\r\nTAM|T1|T2", "FAM|F3|\r\nTAM||"}));
    EXPECT_EQ(Mensajes("A"), 1);
    EXPECT_EQ(TModuloDatos::UltimaSeleccionGruposAnalisis(), "FAM|F1|F3");
}

TEST_P(ModuloDatosGruposAnalisis, AssignmentIsAllOrNothing)
{
    Asignar("PROCESO", "P1", "S1");
    QString ofrecidas;
    QString respuesta = "SEC - S2 - Grupo S2";
    // The answer is captured by reference, so each step below changes it without setting the
    // function again.
    modulo->SeleccionOpciones = [&](const QString&, const QString& opciones) {
        ofrecidas = opciones;
        return respuesta;
    };
    EXPECT_EQ(modulo->SeleccionarYAsignarGruposAnalisis("PROCESO", "P1"), "S2");
    // Only the categories of the table's profile are offered, and an asterisk marks a group the
    // record already has.
    EXPECT_EQ(ofrecidas, "*SEC - S1 - Grupo S1\r\nSEC - S2 - Grupo S2");
    EXPECT_EQ(modulo->GrupoAnalisisDelDato("PROCESO", "Todas", "P1"), "S2");

    // The same group twice cannot be stored: the record keeps the groups it had.
    respuesta = "SEC - S1 - Grupo S1\r\nSEC - S1 - Grupo S1";
    EXPECT_EQ(modulo->SeleccionarYAsignarGruposAnalisis("PROCESO", "P1"), "");
    // S2 is still there, so the failed assignment also undid the removal of the old groups.
    EXPECT_EQ(modulo->GrupoAnalisisDelDato("PROCESO", "Todas", "P1"), "S2");
    // A transaction left open by the failure would take in the statements that follow.
    EXPECT_FALSE(sesion->Database->InTransaction());

    respuesta = "Cancelar";
    EXPECT_EQ(modulo->SeleccionarYAsignarGruposAnalisis("PROCESO", "P1"), "");
    EXPECT_EQ(modulo->GrupoAnalisisDelDato("PROCESO", "Todas", "P1"), "S2");
}

TEST_P(ModuloDatosGruposAnalisis, RangeListFile)
{
    TTempFolder carpeta;
    // The list files are written to this folder, so the test must leave the source data folder set
    // in SetUp.
    ConfiguracionInicio().PathBaseDatosGeneral = carpeta.Path();
    EXPECT_EQ(modulo->GestionSeleccionRangos("Etiqueta Recepcion", "Agregar", "A|1|2"), "A|1|2");
    EXPECT_EQ(modulo->GestionSeleccionRangos("Etiqueta Recepcion", "Agregar", "B||"),
              "A|1|2\r\nB||");
    // The file name is built from the list's name, here from the first four letters of each word.
    EXPECT_TRUE(QFile::exists(carpeta.File("ETIQRECE.TXT")));
    EXPECT_EQ(modulo->GestionSeleccionRangos("Otra", "", ""), "");
    QString visto;
    modulo->MantenimientoLista = [&](const QString&, const QString& valores) {
        visto = valores;
        return QStringLiteral("C|3|4");
    };
    // The answer replaces the whole stored list instead of being added to it, as the next reading
    // shows.
    EXPECT_EQ(modulo->MantenimientoSeleccionRangos("Etiqueta Recepcion", "Titulo=R", ""), "C|3|4");
    EXPECT_EQ(visto, "A|1|2\r\nB||");
    EXPECT_EQ(modulo->GestionSeleccionRangos("Etiqueta Recepcion", "", ""), "C|3|4");
    EXPECT_EQ(modulo->GestionSeleccionRangos("Etiqueta Recepcion", "Inicializar", ""), "");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosGruposAnalisis);

} // namespace
