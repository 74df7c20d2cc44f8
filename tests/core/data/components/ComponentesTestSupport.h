#pragma once
// A SQLite data folder per suite for the connection components: the engine settings point at
// it while the suite runs and are put back afterwards.
#include "core/data/components/TXOQDatabase.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

class TCarpetaDatosSQLite
{
public:
    TCarpetaDatosSQLite()
        : m_anterior(ConfiguracionInicio())
    {
        ConfiguracionInicio().MotorBaseDatos = QStringLiteral("SQLite");
        ConfiguracionInicio().CarpetaDatos = m_carpeta.Path() + QLatin1Char('/');
    }
    ~TCarpetaDatosSQLite() { ConfiguracionInicio() = m_anterior; }
    QString Path() const { return m_carpeta.Path(); }

    // A connection on the logical database `nombre`, created when it does not exist.
    static void Conectar(TXOQDatabase& db, const QString& nombre)
    {
        db.SetDatabaseName(nombre);
        try {
            db.Open();
        } catch (const std::exception&) {
            ASSERT_TRUE(db.CrearBaseDatos());
            db.Open();
        }
    }

private:
    TTempFolder m_carpeta;
    TConfiguracionInicio m_anterior;
};
