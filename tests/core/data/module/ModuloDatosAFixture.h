#pragma once
// The data-module fixture with the program's table definitions: a missing table is created
// from DATABASE.TXT and the areas' tables files (support/DefinicionesPrueba.h) on the database it
// belongs to, and USUARIO rows are written directly.
#include "ModuloDatosFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/DefinicionesPrueba.h"
#include "support/ReservaTablas.h"

class ModuloDatosATest : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        configuracionGuardada = ConfiguracionInicio();
        CodigoEmpresaActiva = 0;
        CodigoUsuarioActivo.clear();
        modulo->CreacionTabla = [this](const QString& tabla, const QString& database) {
            TSqlConnection& general = sesion->DatabaseGeneral->Conexion();
            TSqlConnection& conexion =
                database.mid(1).compare(general.DatabaseName(), Qt::CaseInsensitive) == 0
                    ? general
                    : sesion->Database->Conexion();
            TOpcionesCreacionTabla opciones;
            opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
            opciones.ConexionGeneral = &general;
            opciones.SinPrimeraEmpresa = true;
            QString nombre = tabla;
            return CrearTablaDefinida(nombre, conexion, opciones);
        };
    }

    void TearDown() override
    {
        if (sesion)
            ConfiguracionInicio() = configuracionGuardada;
        CodigoEmpresaActiva = 0;
        CodigoUsuarioActivo.clear();
        TModuloDatos::CamposNoVisiblesUsuarioActivo.clear();
        ModuloDatosTest::TearDown();
    }

    // Creates a table of the definition file on its database when it is missing.
    void Tabla(const QString& nombre)
    {
        TSqlConnection& conexion = EsTablaBaseDatosGeneral(nombre) ? General() : Empresa();
        if (!conexion.Catalogue().TableExists(nombre)) {
            ASSERT_TRUE(modulo->CreacionTabla(nombre, "?" + conexion.DatabaseName()))
                << qPrintable(nombre);
        }
    }

    // The same on another database (another company's, or the general one standing for it).
    void Tabla(const QString& nombre, TSqlConnection& conexion)
    {
        if (conexion.Catalogue().TableExists(nombre))
            return;
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
        opciones.SinPrimeraEmpresa = true;
        QString tabla = nombre;
        ASSERT_TRUE(CrearTablaDefinida(tabla, conexion, opciones)) << qPrintable(nombre);
    }

    // Company 2's database, named as the program names it over the model database Modelo, with
    // these tables of the definition file (dropped with the test's other schemas).
    QString BaseEmpresa2(const QStringList& Tablas, const QString& Modelo = QStringLiteral("XOQM"))
    {
        ConfiguracionInicio().AliasBaseDatosModelo = DatabaseName(Modelo);
        const QString nombre = TSesionDatos::DatabaseNameEmpresa(2);
        if (Pg())
            m_schemas << nombre;
        TSqlConnection otra;
        OpenOrCreate(otra, nombre);
        for (const QString& tabla : Tablas)
            Tabla(tabla, otra);
        otra.Close();
        return nombre;
    }

    // The database refuses the write `evento` ("INSERT", "UPDATE") on `tabla` of every row that
    // meets `condicion` (over NEW), from now on.
    void Averia(const QString& tabla, const QString& evento, const QString& condicion = "1 = 1")
    {
        const QString nombre = "averia_" + tabla.toLower() + "_" + evento.toLower();
        if (Empresa().Engine() == TSqlEngine::PostgreSQL) {
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE OR REPLACE FUNCTION " + nombre + "() RETURNS trigger AS $$ BEGIN IF " +
                                           condicion + " THEN RAISE EXCEPTION 'averia'; END IF; RETURN NEW; "
                                                       "END $$ LANGUAGE plpgsql")
                            .ok);
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE TRIGGER " + nombre + " BEFORE " + evento + " ON " +
                                           tabla.toLower() + " FOR EACH ROW EXECUTE FUNCTION " + nombre + "()")
                            .ok);
        } else {
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE TRIGGER " + nombre + " BEFORE " + evento + " ON " + tabla +
                                           " WHEN " + condicion + " BEGIN SELECT RAISE(ABORT, 'averia'); END")
                            .ok);
        }
    }

    void QuitarAveria(const QString& tabla, const QString& evento)
    {
        const QString nombre = "averia_" + tabla.toLower() + "_" + evento.toLower();
        ASSERT_TRUE(Empresa()
                        .ExecuteNative("DROP TRIGGER " + nombre +
                                       (Empresa().Engine() == TSqlEngine::PostgreSQL ? " ON " + tabla.toLower()
                                                                                      : QString()))
                        .ok);
    }

    TSqlConnection& General() { return sesion->DatabaseGeneral->Conexion(); }
    TSqlConnection& Empresa() { return sesion->Database->Conexion(); }

    struct TUsuario {
        TUsuario(QString codigo_, QString categoria_ = "Normal", QString perfil_ = {},
                 QString configuracion_ = {}, QString noAccesibles_ = {}, QString soloLectura_ = {},
                 QString activos_ = {}, QString empresas_ = {}, QString favoritos_ = {})
            : codigo(codigo_)
            , categoria(categoria_)
            , perfil(perfil_)
            , configuracion(configuracion_)
            , noAccesibles(noAccesibles_)
            , soloLectura(soloLectura_)
            , activos(activos_)
            , empresas(empresas_)
            , favoritos(favoritos_)
        {
        }
        QString codigo, categoria, perfil, configuracion, noAccesibles, soloLectura, activos,
            empresas, favoritos;
    };

    // Creates USUARIO (through the module's creation) and writes the rows.
    void Usuarios(const QList<TUsuario>& usuarios)
    {
        modulo->ModuloDatosCreate();
        for (const TUsuario& u : usuarios) {
            const TSqlResult r = General().Execute(
                "INSERT INTO USUARIO (Codigo, Nombre, Categoria, ClaveAcceso, CodigoUsuarioPerfil, "
                "Empresas, ProgramasNoAccesibles, ProgramasSoloLectura, ProgramasActivos, "
                "Favoritos, Configuracion) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)",
                {u.codigo, u.codigo, u.categoria, u.perfil, u.empresas, u.noAccesibles,
                 u.soloLectura, u.activos, u.favoritos, u.configuracion});
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
        }
    }

    // Company 2 (its database with these tables) reachable as the program reaches another
    // company, through the start-up configuration of this test's engine, for the active user
    // "ANA" of company 1, who may work with both: what a copy to other companies needs.
    QString EmpresaDestinoCopia(const QStringList& Tablas)
    {
        const QString otra = BaseEmpresa2(Tablas);
        const TSqlConnectionParams p = Params(otra);
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.CarpetaDatos = p.dataFolder + '/';
        cfg.MotorBaseDatos = Pg() ? "PostgreSQL" : "SQLite";
        if (Pg()) {
            cfg.NombreServidorSQL = p.host + ':' + QString::number(p.port);
            cfg.CodigoUsuarioSQL = p.user;
            cfg.Claves.insert("basedatospostgresql", p.physicalDatabase);
        }
        cfg.PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        Usuarios({TUsuario("ANA", "Normal", {}, {}, {}, {}, {}, "1\r\n2")});
        Tabla("EMPRESA");
        EXPECT_TRUE(General().Execute("DELETE FROM EMPRESA").ok);
        EXPECT_TRUE(General().Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (1, 'Una'), (2, 'Otra')").ok);
        CodigoEmpresaActiva = 1;
        CodigoUsuarioActivo = "ANA";
        return otra;
    }

    // The rows of a statement on the general database (where the print engine's work tables
    // live), each by its column names in lower case, as both engines name them alike.
    QList<QVariantMap> FilasGenerales(const QString& sql)
    {
        QList<QVariantMap> filas;
        const TSqlResult r = General().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QVariantMap m;
            for (int c = 0; c < r.columns.size(); ++c)
                m.insert(r.columns[c].name.toLower(), f[c]);
            filas << m;
        }
        return filas;
    }

    QVariant ValorGeneral(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = General().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    bool MensajeMostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }

    TConfiguracionInicio configuracionGuardada;
};
