// Derived values of print formats on both engines: the analysis groups of the current record
// and the fields of tables linked to it through the format's "Conexion" keys.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/ADOQuery.h"
#include "print/EtiquetasFormato.h"
#include "print/FormatoImpreso.h"
#include "print/MotorImpreso.h"
#include "print/TablasEnlazadas.h"
#include "support/HerramientasExternas.h"

namespace
{

class ValoresDerivados : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_cfg = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        // Linked tables of the test's own shape: a link reaches any table by its key, and a
        // text key is what lets a key with a quote in it be tried (a customer's key is a number).
        Crear("PRUCLIENTE", {"Codigo varchar(10)", "Nombre varchar(40)", "Ciudad varchar(20)"},
              {"Codigo"});
        Crear("CABECERA",
              {"Numero int", "CodigoCliente varchar(20)", "CodigoEnvio varchar(10)",
               "Destino varchar(30)"},
              {"Numero"});
        Crear("LINEAOF", {"Orden varchar(10)", "Secuencia varchar(10)", "Texto varchar(20)"},
              {"Orden", "Secuencia"});
        const char* const clientes[][3] = {
            {"C1", "Alfa", "Bilbao"}, {"C2", "Beta", "Getxo"}, {"O'BRIEN", "Oscar", "Irun"}};
        for (const auto& f : clientes)
            Exec("INSERT INTO PRUCLIENTE (Codigo, Nombre, Ciudad) VALUES (?, ?, ?)",
                 {f[0], f[1], f[2]});
        const QVariantList cabeceras[] = {{1, "C1", "C2", "OF:1234/20"},
                                          {2, "O'BRIEN", "NOEXISTE", "OF:1234/30"},
                                          {3, "ZZ", "C1", "RE:88"}};
        for (const auto& f : cabeceras)
            Exec("INSERT INTO CABECERA (Numero, CodigoCliente, CodigoEnvio, Destino) "
                 "VALUES (?, ?, ?, ?)",
                 f);
        Exec("INSERT INTO LINEAOF (Orden, Secuencia, Texto) VALUES ('1234', '20', 'Corte')");
        Exec("INSERT INTO LINEAOF (Orden, Secuencia, Texto) VALUES ('1234', '30', 'Pintura')");

        m_cabecera.SetName("TablaCabecera");
        m_cabecera.SetConnection(&marco->Database->Conexion());
        m_cabecera.SQL().SetText("SELECT * FROM CABECERA ORDER BY Numero");
        m_cabecera.Open();
    }
    void TearDown() override
    {
        m_tablas.reset();
        m_cabecera.Close();
        ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }

    // Moves the header to the row of `numero`.
    void IrA(int numero) { ASSERT_TRUE(m_cabecera.Locate("Numero", numero)); }

    TTablasEnlazadas& Tablas(const QString& sistema)
    {
        m_formato.Parse("[SISTEMA]\n" + sistema + "\n[CABECERA]\nText=0;0;0;x");
        m_tablas = std::make_unique<TTablasEnlazadas>();
        m_tablas->Conexiones = &m_formato.Conexiones;
        m_tablas->ValorGrupoAnalisis = [this](const QString& nombre, const TDataSet* actual) {
            return ValorGrupoAnalisis(nombre, actual, m_formato.ListaGruposAnalisis, *modulo);
        };
        return *m_tablas;
    }

    TConfiguracionInicio m_cfg;
    TADOQuery m_cabecera;
    TFormatoImpreso m_formato;
    std::unique_ptr<TTablasEnlazadas> m_tablas;
};

TEST_P(ValoresDerivados, AnalysisGroupOfTheCurrentRecord)
{
    modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM GRANTAB");
    modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM GRANALIS");
    const char* const grupos[][2] = {{"ZONA", "Z1"}, {"ZONA", "Z2"}, {"FAM", "F1"}};
    for (const auto& g : grupos)
        Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
             {g[0], g[1], g[1]});
    const char* const asignados[][2] = {{"C1", "Z1"}, {"C1", "F1"}, {"O'BRIEN", "Z2"}};
    for (const auto& a : asignados)
        Exec(
            "INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('CLIENTE', ?, ?)",
            {a[0], a[1]});
    const QStringList lista{"GrupoAnalisis01;CLIENTE,ZONA,CodigoCliente",
                            "GrupoAnalisis02;dbo.CLIENTE,Todas,CodigoCliente",
                            "GrupoAnalisis03;CLIENTE,ZONA,NoExiste",
                            "GrupoAnalisis01;CLIENTE,FAM,CodigoCliente", "GrupoAnalisis04;CLIENTE"};
    struct Caso {
        int numero;
        const char* nombre;
        const char* esperado;
    };
    const Caso casos[] = {
        {1, "GrupoAnalisis01", "Z1"},    // the first declaration of the name counts
        {1, "GrupoAnalisis02", "F1,Z1"}, // every category
        {2, "GrupoAnalisis01", "Z2"},    // a key with a quote in it
        {3, "GrupoAnalisis01", ""},      // a record without groups
        {1, "GrupoAnalisis03", ""},      // a key field the dataset has not
        {1, "GrupoAnalisis04", ""},      // a declaration without category and key
        {1, "GrupoAnalisis05", ""},      // not declared
    };
    for (const Caso& c : casos) {
        IrA(c.numero);
        EXPECT_EQ(ValorGrupoAnalisis(c.nombre, &m_cabecera, lista, *modulo), c.esperado)
            << c.numero << " " << c.nombre;
    }
    EXPECT_EQ(ValorGrupoAnalisis("GrupoAnalisis01", nullptr, lista, *modulo), "");
}

TEST_P(ValoresDerivados, FieldOfALinkedTable)
{
    TTablasEnlazadas& tablas = Tablas("Conexion=PRUCLIENTE>CodigoCliente\n"
                                      "Conexion=PRUCLIENTE.Envio>CodigoEnvio\n"
                                      "Conexion=PRUCLIENTE.Fijo>\"C2\"\n"
                                      "Conexion=LINEAOF>Destino");
    struct Caso {
        int numero;
        const char* referencia;
        const char* esperado;
    };
    const Caso casos[] = {
        {1, "PRUCLIENTE.Nombre", "Alfa"},
        {1, "PRUCLIENTE.Envio.Ciudad", "Getxo"},
        {1, "PRUCLIENTE.Fijo.Nombre", "Beta"},  // a literal key
        {2, "PRUCLIENTE.Nombre", "Oscar"},      // a key with a quote in it
        {2, "PRUCLIENTE.Envio.Nombre", ""},     // no linked record
        {3, "PRUCLIENTE.Nombre", ""},           // no linked record
        {3, "PRUCLIENTE.Envio.Nombre", "Alfa"}, // the pooled table moves on
        {1, "PRUCLIENTE.Otro.Nombre", ""},      // a link the format does not declare
        {1, "PRUCLIENTE.NoExiste", ""},         // an unknown field
        {1, "PRUCLIENTE", ""},                  // no field
        {1, "PRUCLIENTE.Envio.Nombre.X", ""},   // too many parts
        {1, "LINEAOF.Texto", "Corte"},          // a production order link: order and sequence
        {2, "LINEAOF.Texto", "Pintura"},
        {3, "LINEAOF.Texto", ""}, // a link of another kind is a plain key
    };
    for (const Caso& c : casos) {
        IrA(c.numero);
        EXPECT_EQ(ValorTablaEnlazada(c.referencia, &m_cabecera, tablas), c.esperado)
            << c.numero << " " << c.referencia;
    }
    EXPECT_EQ(ValorTablaEnlazada("PRUCLIENTE.Nombre", nullptr, tablas), "");
    // One table per physical name, kept open across references.
    EXPECT_EQ(tablas.Tabla("dbo.PRUCLIENTE"), tablas.Tabla("dbo.PRUCLIENTE"));
}

// A linked field prints as a field of the document would: numbers with the item's format (or
// the standard one), dates in the regional form.
TEST_P(ValoresDerivados, LinkedFieldPrintsWithItsFormat)
{
    FijarLocaleEspanol();
    // A test table with a number and a date to print (an article has no date of its own).
    Crear("PRUARTICULO", {"Codigo varchar(10)", "Precio float", "Alta datetime"}, {"Codigo"});
    Exec("INSERT INTO PRUARTICULO (Codigo, Precio, Alta) VALUES (?, ?, ?)",
         {"C1", 1234.5, QDateTime(QDate(2026, 3, 14), QTime(0, 0))});
    TFormatoImpreso formato;
    formato.Formato = QStringLiteral("A4");
    formato.Pagina = TFormatoImpreso::TamanoPagina(formato.Formato);
    formato.IniciarEjecucion();
    formato.Parse("[SISTEMA]\nConexion=PRUARTICULO>CodigoCliente\n[CABECERA]\n"
                  "Camp=10;10;40;PRUARTICULO.Precio;D;#,##0.00\nCamp=10;20;0;PRUARTICULO.Alta\n"
                  "Camp=10;30;0;PRUARTICULO.Precio;;0.0;;-\n");
    TTablasEnlazadas tablas;
    tablas.Conexiones = &formato.Conexiones;
    struct TPaginas : TSalidaImpreso {
        QStringList textos;
        bool Pagina(TPaginaVectorial&& p, const QString&) override
        {
            for (const auto& e : p.Elementos)
                if (e.Tipo == TElementoVectorial::TTipo::Texto)
                    textos << e.Texto.trimmed();
            return true;
        }
    } salida;
    TMotorImpreso motor;
    motor.Formato = &formato;
    motor.Salida = &salida;
    motor.Cabecera = &m_cabecera;
    motor.Enlaces = &tablas;
    motor.IniciarEjecucion();
    motor.FormatoCargado();
    IrA(1);
    motor.ImprimirDocumento("1");
    motor.Terminar();
    EXPECT_EQ(salida.textos, QStringList({"1.234,50", "14/03/2026", "1234,5"}));
}

// Every link of the table is applied in turn; the last one decides.
TEST_P(ValoresDerivados, TheLastLinkDecides)
{
    TTablasEnlazadas& tablas = Tablas("Conexion=PRUCLIENTE>CodigoCliente\n"
                                      "Conexion=PRUCLIENTE>CodigoEnvio");
    IrA(1);
    EXPECT_EQ(ValorTablaEnlazada("PRUCLIENTE.Nombre", &m_cabecera, tablas), "Beta");
    IrA(2);
    EXPECT_EQ(ValorTablaEnlazada("PRUCLIENTE.Nombre", &m_cabecera, tablas), "");
}

// A key value is a value, never part of the statement.
TEST_P(ValoresDerivados, KeyValuesNeverChangeTheStatement)
{
    Exec("UPDATE CABECERA SET CodigoCliente = ? WHERE Numero = 3", {"ZZ' OR '1'='1"});
    m_cabecera.Close();
    m_cabecera.Open();
    TTablasEnlazadas& tablas = Tablas("Conexion=PRUCLIENTE>CodigoCliente");
    IrA(3);
    EXPECT_EQ(ValorTablaEnlazada("PRUCLIENTE.Nombre", &m_cabecera, tablas), "");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRUCLIENTE").toInt(), 3);
}

// The key texts of one link: literals, fields, analysis groups, document keys and links.
TEST_P(ValoresDerivados, KeyValuesOfALink)
{
    TTablasEnlazadas& tablas = Tablas(QString());
    tablas.ValorGrupoAnalisis = [](const QString& nombre, const TDataSet*) {
        return "grupo de " + nombre;
    };
    IrA(1);
    struct Caso {
        const char* entrada;
        const char* tabla;
        int camposIndice;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"dbo.X>CodigoCliente", "dbo.X", 1, {"C1"}},
        {"dbo.X>CodigoCliente", "dbo.X", 2, {"C1", ""}},
        {"dbo.X>\"lit\";Numero;CodigoEnvio;\"4\";\"5\"", "dbo.X", 6, {"lit", "1", "C2", "4"}},
        {"dbo.X>GrupoAnalisis01", "dbo.X", 1, {"grupo de GrupoAnalisis01"}},
        {"dbo.DOCUTRON>\"FV\";CodigoCliente+\"|\"+Numero", "dbo.DOCUTRON", 2, {"FV", "C1|1"}},
        {"dbo.X>Destino", "dbo.X", 2, {"1234", "20"}},
        {"dbo.X>Destino", "dbo.X", 1, {"1234"}},
        {"dbo.X>Destino;Numero", "dbo.X", 2, {"OF:1234/20", "1"}}, // two keys: no link reading
    };
    for (const Caso& c : casos) {
        try {
            EXPECT_EQ(tablas.ValoresClave(c.entrada, c.tabla, &m_cabecera, c.camposIndice),
                      c.esperado)
                << c.entrada;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.entrada << ": " << e.what();
        }
    }
    // Only DOCUTRON joins fields: elsewhere the text is a field name the row has not.
    EXPECT_ANY_THROW(
        tablas.ValoresClave("dbo.X>\"FV\";CodigoCliente+\"|\"+Numero", "dbo.X", &m_cabecera, 2));
}

INSTANTIATE_FOR_ENGINES(ValoresDerivados);

} // namespace
