/*
 * Base fixture for tests that run the framework form once per database engine. SetUp points the
 * program-wide configuration, message sink and termination hook at objects of the test and builds
 * the form; a test then calls Iniciar to start it, and TearDown puts the global state back.
 * Database names are collected in m_esquemas as they come up, because PostgreSQL schemas live on a
 * server and have to be dropped explicitly.
 */
#pragma once
// The framework form on a fresh data folder (SQLite) or fresh schemas (PostgreSQL), with the
// messages answered by a scripted sink and the program's termination observed.
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "support/PostgresTestServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

enum class TMotorPrueba { SQLite, PostgreSQL };

class TMarcoPrueba : public ::testing::TestWithParam<TMotorPrueba>
{
protected:
    void SetUp() override
    {
        // Copied before the first change, since TearDown restores the whole configuration from it.
        m_anterior = ConfiguracionInicio();
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.CarpetaDatos = m_carpeta.Path() + QLatin1Char('/');
        cfg.CarpetaPrograma = cfg.CarpetaDatos;
        cfg.CarpetaTemporal = m_carpeta.Path();
        cfg.ArchivoConfiguracion = m_carpeta.File("XOQWIN.INI");
        cfg.AliasBaseDatosGeneral.clear();
        cfg.AliasBaseDatosModelo.clear();
        cfg.ClaveUsuarioSQL.clear();
        if (GetParam() == TMotorPrueba::PostgreSQL) {
            REQUIRE_POSTGRES(m_servidor);
            cfg.MotorBaseDatos = "PostgreSQL";
            cfg.NombreServidorSQL = m_servidor.host + ':' + QString::number(m_servidor.port);
            cfg.CodigoUsuarioSQL = m_servidor.user;
            cfg.Claves.insert("basedatospostgresql", m_servidor.database);
            // Unique names keep tests that share one server out of each other's schemas.
            cfg.AliasBaseDatosGeneral = TPostgresTestServer::UniqueSchemaName("tvgen");
            cfg.AliasBaseDatosModelo = TPostgresTestServer::UniqueSchemaName("tvmod");
        } else {
            cfg.MotorBaseDatos = "SQLite";
        }
        // Sink, hook and global flags are set before the form is built, so that its construction
        // already runs under them.
        TMensajeria::Instance().SetSink(&m_mensajes);
        TMensajeria::Instance().SetTerminationHook([this] { ++m_terminaciones; });
        TransaccionEnCurso = TransaccionConError = false;
        CodigoEmpresaActiva = 0;
        m_marco = std::make_unique<TfGENEINIC>();
    }

    void TearDown() override
    {
        // The form may be missing if SetUp ended early, hence the null check. Raising the level to
        // warning keeps the server's notices about dropped objects quiet.
        if (m_marco && GetParam() == TMotorPrueba::PostgreSQL &&
            m_marco->DatabaseGeneral->Connected())
            m_marco->DatabaseGeneral->Conexion().ExecuteNative(
                "SET client_min_messages TO warning");
        // The drop goes through the form's own connection, so it has to come before the form is
        // destroyed.
        if (m_marco && GetParam() == TMotorPrueba::PostgreSQL && !m_esquemas.isEmpty() &&
            m_marco->DatabaseGeneral->Connected())
            m_marco->DatabaseGeneral->Conexion().ExecuteNative(
                m_servidor.DropSchemasStatement(m_esquemas));
        // The form goes while the test's sink is still attached; then sink and hook are detached,
        // because both refer to this fixture.
        m_marco.reset();
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().SetTerminationHook({});
        TMensajeria::Instance().GradoSilencioProceso.clear();
        ConfiguracionInicio() = m_anterior;
    }

    // Starts the form and remembers the databases to drop afterwards.
    void Iniciar()
    {
        // Names are noted before the start, so that a start failing halfway still has its schemas
        // dropped.
        m_esquemas << TfGENEINIC::NombreBaseDatosGeneral() << TfGENEINIC::NombreBaseDatosModelo();
        m_marco->FormCreate();
    }

    // Creates a company's database (as the company creation would).
    void CrearBaseDatosEmpresa(int codigo)
    {
        const QString nombre = m_marco->DatabaseNameEmpresa(codigo);
        m_esquemas << nombre;
        ASSERT_TRUE(m_marco->DatabaseGeneral->Conexion().CreateDatabase(nombre))
            << m_marco->DatabaseGeneral->Conexion().LastError().toStdString();
    }

    // The kind must match exactly, whereas the text need only occur somewhere in the message.
    bool Mostrado(const QString& kind, const QString& texto) const
    {
        for (const auto& e : m_mensajes.Shown())
            if (e.kind == kind && e.text.contains(texto))
                return true;
        return false;
    }

    TTempFolder m_carpeta;
    TPostgresTestServer m_servidor;
    TConfiguracionInicio m_anterior;
    THeadlessMessageSink m_mensajes;
    // Counts the calls to the termination hook, so a test can see that the program asked to end.
    int m_terminaciones = 0;
    QStringList m_esquemas;
    std::unique_ptr<TfGENEINIC> m_marco;
};

// GoogleTest accepts only letters, digits and underscores in these names.
inline std::string NombreMotor(const ::testing::TestParamInfo<TMotorPrueba>& info)
{
    return info.param == TMotorPrueba::SQLite ? "SQLite" : "PostgreSQL";
}
