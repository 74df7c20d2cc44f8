/*
 * Runs each keyed-table test on a data session of its own, on SQLite or PostgreSQL according to
 * the test parameter. SetUp saves the global start configuration, points it at the chosen engine
 * and connects Database; TearDown undoes this in reverse. In between, tests create tables with
 * CrearTabla, fill them with Ejecutar and get bound TXOQTable objects from NuevaTabla. A suite
 * derives from the fixture and ends its file with INSTANCIAR_MOTORES.
 */
#pragma once
// A data session whose company connection "Database" is on SQLite or on a fresh PostgreSQL
// schema, and helpers to create and fill the tables of the keyed-table tests.
#include "ComponentesTestSupport.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/TXOQQuery.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlCatalogue.h"
#include "support/PostgresTestServer.h"


enum class TMotorTabla { SQLite, PostgreSQL };

class TTablaPrueba : public ::testing::TestWithParam<TMotorTabla>
{
protected:
    void SetUp() override
    {
        // Copied before anything can skip or fail, because TearDown writes it back in every case.
        m_anterior = ConfiguracionInicio();
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.CarpetaDatos = m_carpeta.Path() + QLatin1Char('/');
        m_nombreBD = QStringLiteral("EMP01");
        if (GetParam() == TMotorTabla::PostgreSQL) {
            // May skip the test and leave SetUp here, with Database still null. Derived SetUp
            // methods therefore check IsSkipped(), and TearDown checks the pointer.
            REQUIRE_POSTGRES(m_servidor);
            cfg.MotorBaseDatos = "PostgreSQL";
            cfg.Claves.insert("basedatospostgresql", m_servidor.database);
            // On PostgreSQL the company database is a schema inside the server's database. A
            // unique name keeps runs from meeting each other's tables.
            m_nombreBD = TPostgresTestServer::UniqueSchemaName("tvtabla");
        } else {
            cfg.MotorBaseDatos = "SQLite";
        }
        // The global sink points to a member of this fixture, so TearDown must clear it before the
        // fixture is destroyed.
        TMensajeria::Instance().SetSink(&m_mensajes);
        m_marco = std::make_unique<QObject>();
        Database = (new TSesionDatos(m_marco.get()))->Database;
        Conectar(*Database, m_nombreBD);
    }

    void TearDown() override
    {
        // The schema can only be dropped while the connection is open, so this comes before
        // m_marco is reset, which destroys the session. Raising the message level keeps the
        // server's notices about the drop quiet.
        if (GetParam() == TMotorTabla::PostgreSQL && Database && Database->Connected()) {
            Database->Conexion().ExecuteNative("SET client_min_messages TO warning");
            Database->Conexion().ExecuteNative(m_servidor.DropSchemasStatement({m_nombreBD}));
        }
        m_marco.reset();
        TMensajeria::Instance().SetSink(nullptr);
        ConfiguracionInicio() = m_anterior;
    }

    // Also used by tests for a second connection to the same database, by passing m_nombreBD
    // again.
    void Conectar(TXOQDatabase& db, const QString& nombre)
    {
        if (GetParam() == TMotorTabla::PostgreSQL) {
            db.SetServerName(m_servidor.host + ':' + QString::number(m_servidor.port));
            db.SetUserName(m_servidor.user);
        }
        TCarpetaDatosSQLite::Conectar(db, nombre);
    }

    TSqlConnection& Sql() { return Database->Conexion(); }

    void Ejecutar(const QString& sql)
    {
        TSqlResult r = Sql().Execute(sql);
        // A failed assertion here leaves only this helper; the calling test is marked as failed
        // but goes on running.
        ASSERT_TRUE(r.ok) << r.error.toStdString() << " :: " << sql.toStdString();
    }

    // columns: "Name type" texts; key: the primary key; indexes: further index field lists.
    void CrearTabla(const QString& nombre, const QStringList& columnas, const QStringList& clave,
                    const QList<QStringList>& indices = {})
    {
        TSqlTableDefinition def;
        def.name = nombre;
        for (const QString& c : columnas) {
            // Splits at the first blank only: "Importe decimal(12,2)" gives the name Importe and
            // the type decimal(12,2).
            const int blanco = c.indexOf(' ');
            def.columns << TSqlColumnInfo::FromText(c.left(blanco), c.mid(blanco + 1));
        }
        def.primaryKey = clave;
        for (const QStringList& campos : indices) {
            // Only the fields are given. The tests then refer to the first further index of X as
            // "2" or "X_2".
            TSqlIndexInfo i;
            i.fields = campos;
            def.indexes << i;
        }
        QString error;
        ASSERT_TRUE(Sql().Catalogue().CreateTable(def, &error)) << error.toStdString();
    }

    // A keyed table bound to "Database" on `tabla`, owned by `propietario`.
    TXOQTable* NuevaTabla(const QString& tabla, QObject* propietario = nullptr)
    {
        // The owner deletes the table, by default when TearDown resets m_marco. Callers can read
        // the index fields at once, before Open.
        auto* t = new TXOQTable(propietario ? propietario : m_marco.get());
        t->SetDatabaseName(m_nombreBD);
        t->SetTableName(tabla);
        return t;
    }

    TTempFolder m_carpeta;
    TPostgresTestServer m_servidor;
    TConfiguracionInicio m_anterior;
    THeadlessMessageSink m_mensajes;
    std::unique_ptr<QObject> m_marco;
    TXOQDatabase* Database = nullptr;
    QString m_nombreBD;
};

// Becomes the suffix of the test name. GoogleTest accepts only letters, digits and underscores
// there.
inline std::string NombreMotorTabla(const ::testing::TestParamInfo<TMotorTabla>& info)
{
    return info.param == TMotorTabla::SQLite ? "SQLite" : "PostgreSQL";
}

// Parameterised tests do not run until their suite is instantiated, so each suite needs this once,
// at namespace scope.
#define INSTANCIAR_MOTORES(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite,                                                   \
                             ::testing::Values(TMotorTabla::SQLite, TMotorTabla::PostgreSQL),  \
                             NombreMotorTabla)
