// The copy of records to other companies over real company databases (both engines): a header
// with two line tables and a date in the key, in every method, one transaction per company.
#include "core/dialogs/TfGENECOPI.h"

#include "DialogosTestSupport.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/MarcoTestSupport.h"
#include "platform/db/SqlCatalogue.h"
#include "support/DefinicionesPrueba.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

namespace
{

// Midnight, used as both ends of the range, so a header falls inside only if its date and time are
// exactly these.
const QDateTime kDia(QDate(2026, 3, 1), QTime(0, 0));

// Four companies with different roles: 1 is the source, 2 a working destination, 3 a destination
// that refuses the rows of its second line table, and 4 one that the user may not reach.
class CopiaEmpresas : public TMarcoPrueba
{
protected:
    void SetUp() override
    {
        TMarcoPrueba::SetUp();
        if (IsSkipped())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        Iniciar();
        ASSERT_TRUE(m_marco->InicioCorrecto);
        m_modulo = std::make_unique<TModuloDatos>();
        ModuloDatos = m_modulo.get();
        m_modulo->ModuloDatosCreate();
        // CrearTablas works on whichever company database is active, so each one has to be
        // activated before its tables are created.
        for (int e = 1; e <= 4; ++e) {
            CrearBaseDatosEmpresa(e);
            m_marco->ActivarBaseDatosEmpresa(e);
            // Company 3's second line table cannot take the rows: its copy must fail there.
            CrearTablas(e == 3);
        }
        // The loop ends with company 4 active. The source has to be active again before its tables
        // are opened below.
        m_marco->ActivarBaseDatosEmpresa(1);
        CodigoEmpresaActiva = 1;
        CodigoUsuarioActivo = QStringLiteral("ANA");
        if (!m_marco->DatabaseGeneral->Conexion().Catalogue().TableExists("EMPRESA")) {
            TOpcionesCreacionTabla opciones;
            opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
            opciones.SinPrimeraEmpresa = true;
            QString tabla = QStringLiteral("EMPRESA");
            ASSERT_TRUE(CreacionTablaOK(tabla, m_marco->DatabaseGeneral->Conexion(), {}, -1, opciones));
        }
        // Leaves exactly the four companies inserted next, whatever the table held before. Their
        // names reappear in the dialog's list and in the report.
        General("DELETE FROM EMPRESA");
        for (int e = 1; e <= 4; ++e)
            General("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (?, ?)",
                    {e, QStringLiteral("Empresa %1").arg(e)});
        // Ana's profile lists companies 1 to 3; company 4 is not hers.
        General("INSERT INTO USUARIO (Codigo, Nombre, Categoria, ClaveAcceso, CodigoUsuarioPerfil, "
                "Empresas) VALUES ('PERFIL', 'Perfil', 'Normal', '', '', ?)",
                {QStringLiteral("1\r\n2\r\n3")});
        // Ana's own record lists only company 4, against 1 to 3 in her profile. The two lists have
        // no company in common, so the tests can tell which one is applied: the profile's.
        General("INSERT INTO USUARIO (Codigo, Nombre, Categoria, ClaveAcceso, CodigoUsuarioPerfil, "
                "Empresas) VALUES ('ANA', 'Ana', 'Normal', '', 'PERFIL', '4')");
        // The source: two headers of the first of March (the copied range) and one of the
        // second, each with lines in both line tables.
        for (int n : {1, 2})
            Fila(1, kDia, n, "NUEVO");
        // Repeats number 1 on another day, so the date alone keeps this header out of the copy.
        Fila(1, kDia.addDays(1), 1, "OTRO DIA");
        // Opened while company 1 is active. The line tables are tied to the header by date and
        // number, which are the first two fields of their key.
        m_cabecera = Tabla("CABPRU", {});
        m_lineas1 = Tabla("LINPRU", "Fecha;Numero");
        m_lineas2 = Tabla("LINPRU2", "Fecha;Numero");
        m_cabecera->SetRange({kDia}, {kDia});
    }

    // The tables go first, while the connections they were opened on still exist; the module and
    // the framework follow. The three table pointers own nothing.
    void TearDown() override
    {
        m_tablas.clear();
        ModuloDatos = nullptr;
        m_modulo.reset();
        CodigoUsuarioActivo.clear();
        CodigoEmpresaActiva = 0;
        TMarcoPrueba::TearDown();
    }

    void CrearTablas(bool LineasIncompatibles)
    {
        TSqlConnection& c = m_marco->Database->Conexion();
        const auto crear = [&](const QString& nombre, const QStringList& columnas,
                               const QStringList& clave) {
            TSqlTableDefinition t;
            t.name = nombre;
            // Splits at the first space: "Cliente varchar(20)" gives the name Cliente and the type
            // varchar(20).
            for (const QString& col : columnas)
                t.columns << TSqlColumnInfo::FromText(col.section(' ', 0, 0), col.section(' ', 1));
            t.primaryKey = clave;
            QString error;
            ASSERT_TRUE(c.Catalogue().CreateTable(t, &error)) << qPrintable(error);
        };
        crear("CABPRU", {"Fecha datetime", "Numero int", "Cliente varchar(20)"},
              {"Fecha", "Numero"});
        crear("LINPRU", {"Fecha datetime", "Numero int", "Linea int", "Articulo varchar(20)"},
              {"Fecha", "Numero", "Linea"});
        QStringList segunda = {"Fecha datetime", "Numero int", "Linea int", "Nota varchar(20)"};
        // The source has no such column, so the two tables no longer match.
        if (LineasIncompatibles)
            segunda << "Otra varchar(5)";
        crear("LINPRU2", segunda, {"Fecha", "Numero", "Linea"});
        // PostgreSQL fills a missing column with null: a check refuses the rows instead.
        if (LineasIncompatibles && GetParam() == TMotorPrueba::PostgreSQL) {
            // The rows in the copied range carry "NUEVO" in Nota, so the check refuses each of
            // them.
            ASSERT_TRUE(c.ExecuteNative("ALTER TABLE linpru2 ADD CONSTRAINT linpru2_nota CHECK "
                                        "(nota <> 'NUEVO')")
                            .ok);
        }
    }

    QString Empresa(int e) const { return m_marco->DatabaseNameEmpresa(e); }

    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // statement.
    void General(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = m_marco->DatabaseGeneral->Conexion().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    // Uses EXPECT because ASSERT can't be used in a function that returns a value; after a failure
    // the caller still gets the result.
    TSqlResult Sql(const QString& sql, const QVariantList& p = {})
    {
        TSqlResult r = m_marco->Database->Conexion().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }
    // A header of company e with line 1 in both line tables (line 2 as well in the source).
    void Fila(int e, const QDateTime& fecha, int numero, const QString& texto, bool conLinea2 = true)
    {
        // Writes through the alternative connection, so the active company and the tables opened
        // on it stay as they are.
        m_marco->ActivarBaseDatosAltEmpresa(e);
        TSqlConnection& c = m_marco->DatabaseAlt->Conexion();
        const auto ejecutar = [&](const QString& sql, const QVariantList& p) {
            const TSqlResult r = c.Execute(sql, p);
            ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        };
        ejecutar("INSERT INTO CABPRU (Fecha, Numero, Cliente) VALUES (?, ?, ?)",
                 {fecha, numero, texto});
        for (int linea = 1; linea <= (conLinea2 ? 2 : 1); ++linea) {
            ejecutar("INSERT INTO LINPRU (Fecha, Numero, Linea, Articulo) VALUES (?, ?, ?, ?)",
                     {fecha, numero, linea, texto});
            ejecutar("INSERT INTO LINPRU2 (Fecha, Numero, Linea, Nota) VALUES (?, ?, ?, ?)",
                     {fecha, numero, linea, texto});
        }
    }
    // Every row of company e, as "table:number/line=text" in key order.
    QString Contenido(int e)
    {
        // The database name goes into the query, so any company can be read through the main
        // connection without activating it.
        const QString db = Empresa(e) + ".dbo.";
        QStringList filas;
        for (const auto& f :
             Sql("SELECT Fecha, Numero, Cliente FROM " + db + "CABPRU ORDER BY Fecha, Numero").rows)
            filas << QStringLiteral("C:%1/%2=%3")
                         .arg(f[0].toDateTime().date().day())
                         .arg(f[1].toInt())
                         .arg(f[2].toString());
        for (const QString t : {"LINPRU", "LINPRU2"})
            for (const auto& f : Sql("SELECT Fecha, Numero, Linea, " +
                                     QString(t == QLatin1String("LINPRU") ? "Articulo" : "Nota") +
                                     " FROM " + db + t + " ORDER BY Fecha, Numero, Linea")
                                     .rows)
                filas << QStringLiteral("%1:%2/%3/%4=%5")
                             .arg(t == QLatin1String("LINPRU") ? "L" : "M")
                             .arg(f[0].toDateTime().date().day())
                             .arg(f[1].toInt())
                             .arg(f[2].toInt())
                             .arg(f[3].toString());
        return filas.join(' ');
    }
    // The fixture owns the table and the caller gets a plain pointer. It stays valid when the
    // vector grows, because only the owning pointers move, not the tables.
    TXOQTable* Tabla(const QString& nombre, const QString& maestros)
    {
        auto t = std::make_unique<TXOQTable>();
        t->SetTableName(nombre);
        t->SetMasterFields(maestros);
        m_marco->AperturaTablaOK(t.get());
        EXPECT_TRUE(t->Active()) << qPrintable(nombre);
        m_tablas.push_back(std::move(t));
        return m_tablas.back().get();
    }

    std::unique_ptr<TModuloDatos> m_modulo;
    std::vector<std::unique_ptr<TXOQTable>> m_tablas;
    TXOQTable* m_cabecera = nullptr;
    TXOQTable* m_lineas1 = nullptr;
    TXOQTable* m_lineas2 = nullptr;
};

TEST_P(CopiaEmpresas, EveryMethodCopiesTheHeadersOfTheRangeWithTheirLines)
{
    struct Caso {
        const char* metodo;
        bool consistencia;
        const char* resultado;
    };
    // Company 2 already holds header 1 of the first of March with one line of its own in each
    // line table; the second of March is outside the range and never travels.
    const Caso casos[] = {
        {"Agregar/Sustituir", false,
         "C:1/1=NUEVO C:1/2=NUEVO L:1/1/1=NUEVO L:1/1/2=NUEVO L:1/2/1=NUEVO L:1/2/2=NUEVO "
         "M:1/1/1=NUEVO M:1/1/2=NUEVO M:1/2/1=NUEVO M:1/2/2=NUEVO"},
        {"Agregar", false,
         "C:1/1=VIEJO C:1/2=NUEVO L:1/1/1=VIEJO L:1/1/2=NUEVO L:1/2/1=NUEVO L:1/2/2=NUEVO "
         "M:1/1/1=VIEJO M:1/1/2=NUEVO M:1/2/1=NUEVO M:1/2/2=NUEVO"},
        // With consistency an existing header keeps its own lines.
        {"Agregar", true,
         "C:1/1=VIEJO C:1/2=NUEVO L:1/1/1=VIEJO L:1/2/1=NUEVO L:1/2/2=NUEVO M:1/1/1=VIEJO "
         "M:1/2/1=NUEVO M:1/2/2=NUEVO"},
        {"Sustituir", false, "C:1/1=NUEVO L:1/1/1=NUEVO M:1/1/1=NUEVO"},
        {"Sustituir", true, "C:1/1=NUEVO L:1/1/1=NUEVO M:1/1/1=NUEVO"},
    };
    TfGENECOPI copia;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.metodo) + (caso.consistencia ? " + consistencia" : ""));
        // Each case starts from the same single old header with one line in each line table;
        // otherwise it would start from the result of the previous method.
        for (const QString t : {"CABPRU", "LINPRU", "LINPRU2"})
            Sql("DELETE FROM " + Empresa(2) + ".dbo." + t);
        Fila(2, kDia, 1, "VIEJO", false);
        EXPECT_TRUE(copia.CopiarAEmpresas(m_cabecera, {m_lineas1, m_lineas2}, {2},
                                          caso.metodo, caso.consistencia));
        EXPECT_EQ(Contenido(2), QString::fromUtf8(caso.resultado));
    }
}

TEST_P(CopiaEmpresas, AFailureInTheSecondLineTableLeavesThatCompanyAsItWas)
{
    TfGENECOPI copia;
    // The failing company goes first, which shows that the copy continues with company 2 after the
    // error, even though the overall result is false.
    EXPECT_FALSE(copia.CopiarAEmpresas(m_cabecera, {m_lineas1, m_lineas2}, {3, 2},
                                       "Agregar/Sustituir", false));
    // The header table and the first line table could have taken the rows, so finding them empty
    // shows that no partial copy remains.
    EXPECT_EQ(Contenido(3), "");
    EXPECT_EQ(Contenido(2),
              "C:1/1=NUEVO C:1/2=NUEVO L:1/1/1=NUEVO L:1/1/2=NUEVO L:1/2/1=NUEVO L:1/2/2=NUEVO "
              "M:1/1/1=NUEVO M:1/1/2=NUEVO M:1/2/1=NUEVO M:1/2/2=NUEVO");
    EXPECT_TRUE(copia.Informe.contains("Empresa 3 (Empresa 3): No se han podido copiar"))
        << qPrintable(copia.Informe);
    EXPECT_TRUE(copia.Informe.contains("Empresa 2 (Empresa 2): registros copiados."));
    EXPECT_TRUE(Mostrado("A", "Empresa 2 (Empresa 2): registros copiados."));
}

TEST_P(CopiaEmpresas, OnlyTheUsersOtherCompaniesAreOfferedAndAccepted)
{
    TfGENECOPI copia;
    // Company 4 is not in the profile's list; the active company is never a destination.
    EXPECT_FALSE(copia.CopiarAEmpresas(m_cabecera, {}, {4, 1}, "Agregar/Sustituir", false));
    // Checks the data as well as the result: a refused company must not receive even the headers.
    EXPECT_EQ(Contenido(4), "");
    EXPECT_TRUE(copia.Informe.contains("Empresa 4: no es una de sus empresas"));

    // Through the dialog: both questions answered, "Todas" offered with companies 2 and 3, the
    // method panel without the consistency box for a table alone.
    m_mensajes.Script({"SI", "SI"});
    QStringList ofrecidas;
    // Starts as true so that the false expected later can come only from the callback having run.
    bool consistenciaVisible = true;
    AlMostrar<TfGENECOPI>([&](TfGENECOPI* d) {
        for (int i = 0; i < d->ListaEmpresas->count(); ++i)
            ofrecidas << d->ListaEmpresas->item(i)->text();
        // Read while the dialog is on screen, since isVisible() is false for any widget of a
        // closed dialog.
        consistenciaVisible = d->MantenerConsistencia->isVisible();
        d->Agregar->setChecked(true);
        // Row 0 is "Todas", so row 1 is company 2.
        d->ListaEmpresas->item(1)->setSelected(true);
        d->pbConforme->click();
    });
    EXPECT_TRUE(copia.CopiarRegistrosAOtrasEmpresas(m_cabecera));
    EXPECT_EQ(ofrecidas, QStringList({"Todas", "Empresa 2", "Empresa 3"}));
    EXPECT_FALSE(consistenciaVisible);
    // Company 2 was empty and no line tables were passed, so the two headers arrive without any L
    // or M entry.
    EXPECT_EQ(Contenido(2), "C:1/1=NUEVO C:1/2=NUEVO");
    EXPECT_EQ(Contenido(3), "");

    // A "NO" to the first question ends it without the dialog.
    m_mensajes.Script({"NO"});
    EXPECT_FALSE(copia.CopiarRegistrosAOtrasEmpresas(m_cabecera));
    EXPECT_FALSE(copia.isVisible());
}

// The parameterised tests run only through this instantiation, once per engine. CrearTablas looks
// at the same parameter to decide how company 3 refuses its rows.
INSTANTIATE_TEST_SUITE_P(Motores, CopiaEmpresas,
                         ::testing::Values(TMotorPrueba::SQLite, TMotorPrueba::PostgreSQL),
                         NombreMotor);

} // namespace
