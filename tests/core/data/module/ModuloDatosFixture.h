#pragma once
// The central data module over real databases, once per engine: a framework form whose
// connections Database (company "XOQ1") and DatabaseGeneral ("XOQGENERAL") are open on a fresh
// SQLite data folder or fresh PostgreSQL schemas, a headless message sink whose "E" messages
// do not end the test program, and a data module.
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"
#include "support/HerramientasExternas.h" // texts in failure messages as text

#include <ostream>

class ModuloDatosTest : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        TDbEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& m = TMensajeria::Instance();
        m.SetSink(&sink);
        m.SetTerminationHook([this] { ++terminaciones; });
        m.GradoSilencioProceso.clear();
        m.MensajeProceso.clear();

        GuardarPlantillas();
        marco = std::make_unique<TfGENEINIC>();
        ASSERT_EQ(fGENEINIC, marco.get());
        m_general = DatabaseName("XOQGENERAL");
        OpenOrCreate(marco->Database->Conexion(), m_main);
        OpenOrCreate(marco->DatabaseGeneral->Conexion(), m_general);
        marco->Database->SetDatabaseName(m_main);
        marco->DatabaseGeneral->SetDatabaseName(m_general);
        modulo = std::make_unique<TModuloDatos>();
    }

    void TearDown() override
    {
        modulo.reset();
        if (marco) {
            marco->Database->Conexion().Close();
            marco->DatabaseGeneral->Conexion().Close();
            marco.reset();
        }
        auto& m = TMensajeria::Instance();
        m.SetSink(nullptr);
        m.SetTerminationHook({});
        m.GradoSilencioProceso.clear();
        m.MensajeProceso.clear();
        RestaurarPlantillas();
        TDbEngineTest::TearDown();
    }

    // The number templates are program-wide: a test that loads a company's parameters must not
    // hand its templates to the next test.
    void GuardarPlantillas()
    {
        m_plantillaStd = TModuloDatos::PlantillaNumericaStd;
        for (int n = 0; n < 6; ++n) {
            m_plantillas[n] = TModuloDatos::PlantillasNumericas[n];
            m_camposPlantilla[n] = TModuloDatos::CamposPlantillaNumerica[n];
        }
        m_plantillasGuardadas = true;
    }

    void RestaurarPlantillas()
    {
        if (!m_plantillasGuardadas)
            return;
        TModuloDatos::PlantillaNumericaStd = m_plantillaStd;
        for (int n = 0; n < 6; ++n) {
            TModuloDatos::PlantillasNumericas[n] = m_plantillas[n];
            TModuloDatos::CamposPlantillaNumerica[n] = m_camposPlantilla[n];
        }
    }

    // Creates `nombre` from "Name type" column texts, its key and further indexes, on the
    // company connection unless another is given.
    void Crear(const QString& nombre, const QStringList& columnas, const QStringList& clave,
               const QList<QPair<QString, QStringList>>& indices = {},
               TSqlConnection* conexion = nullptr)
    {
        TSqlTableDefinition t;
        t.name = nombre;
        for (const QString& col : columnas)
            t.columns << TSqlColumnInfo::FromText(col.section(' ', 0, 0), col.section(' ', 1));
        t.primaryKey = clave;
        for (const auto& [indice, campos] : indices) {
            TSqlIndexInfo i;
            i.name = indice;
            i.fields = campos;
            t.indexes << i;
        }
        QString error;
        TSqlConnection& destino = conexion ? *conexion : marco->Database->Conexion();
        ASSERT_TRUE(destino.Catalogue().CreateTable(t, &error)) << qPrintable(error);
    }

    // Plain table T(Id int key, Nombre varchar(40), Notas text, Importe decimal(12,2)).
    void CrearTabla(const QString& nombre, TSqlConnection* conexion = nullptr)
    {
        TSqlTableDefinition t;
        t.name = nombre;
        t.columns = {TSqlColumnInfo::FromText("Id", "int"),
                     TSqlColumnInfo::FromText("Nombre", "varchar(40)"),
                     TSqlColumnInfo::FromText("Notas", "text"),
                     TSqlColumnInfo::FromText("Importe", "float")};
        t.primaryKey = {"Id"};
        QString error;
        ASSERT_TRUE((conexion ? *conexion : *c).Catalogue().CreateTable(t, &error))
            << qPrintable(error);
    }

    int Mensajes(const QString& kind) const
    {
        int n = 0;
        for (const auto& e : sink.Shown())
            n += e.kind == kind;
        return n;
    }

    THeadlessMessageSink sink;
    int terminaciones = 0;
    QString m_general;
    std::unique_ptr<TfGENEINIC> marco;
    std::unique_ptr<TModuloDatos> modulo;

private:
    bool m_plantillasGuardadas = false;
    QString m_plantillaStd;
    QString m_plantillas[6];
    QStringList m_camposPlantilla[6];
};
