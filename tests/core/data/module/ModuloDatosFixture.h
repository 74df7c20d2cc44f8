#pragma once
// The central data module over real databases, once per engine: a data session whose
// connections Database (company "XOQ1") and DatabaseGeneral ("XOQGENERAL") are open on a fresh
// SQLite data folder or fresh PostgreSQL schemas, a headless message sink whose "E" messages
// do not end the test program, and a data module. No window: the module's own tests run under
// a core application. The tests of its window members (TARVELO_MODULO_CON_MARCO) take the
// session of a framework form instead, which installs the windows' hooks.
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#ifdef TARVELO_MODULO_CON_MARCO
#include "core/shell/framework/TfGENEINIC.h"
#endif
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"
#include "support/HerramientasExternas.h" // texts in failure messages as text

#include <ostream>
#include "support/ReservaTablas.h"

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
        // Tests set folders of the start-up configuration (the table definitions among them):
        // none reaches the next test.
        m_configuracion = ConfiguracionInicio();
        m_interaccion = InteraccionDatos();
#ifdef TARVELO_MODULO_CON_MARCO
        marco = std::make_unique<TfGENEINIC>();
        ASSERT_EQ(fGENEINIC, marco.get());
        sesion = marco->Sesion;
#else
        m_sesionPropia = std::make_unique<TSesionDatos>();
        sesion = m_sesionPropia.get();
        // What the framework form would install for the data layer: tables created from the
        // program's definitions, a keyed table opened where the caller bound it.
        InteraccionDatos().CreacionTablaOK = [](QString& Tabla, TSqlConnection& Conexion, int) {
            return CrearTablaDefinida(Tabla, Conexion, {});
        };
        InteraccionDatos().AperturaTablaOK = [](TXOQTable* Tabla) {
            Tabla->Open();
            return Tabla->Active();
        };
#endif
        ASSERT_EQ(SesionDatos(), sesion);
        m_general = DatabaseName("XOQGENERAL");
        OpenOrCreate(sesion->Database->Conexion(), m_main);
        OpenOrCreate(sesion->DatabaseGeneral->Conexion(), m_general);
        sesion->Database->SetDatabaseName(m_main);
        sesion->DatabaseGeneral->SetDatabaseName(m_general);
        modulo = std::make_unique<TModuloDatos>();
    }

    void TearDown() override
    {
        modulo.reset();
        if (sesion) {
            sesion->DatabaseGeneral->Conexion().Close();
            // The company connection drops the test's schemas when the test never opened its
            // own: no connection is opened for the drop. A session of the test still holding a
            // lock on them leaves the drop to the fixture's own, once everything is closed.
            TSqlConnection& empresa = sesion->Database->Conexion();
            if (Pg() && !m_schemas.isEmpty() && !c.IfOpened() && empresa.IsOpen())
                DropSchemasThrough(empresa, kEsperaBloqueoMs);
            empresa.Close();
            sesion = nullptr;
        }
#ifdef TARVELO_MODULO_CON_MARCO
        marco.reset();
#endif
        m_sesionPropia.reset();
        InteraccionDatos() = m_interaccion;
        ConfiguracionInicio() = m_configuracion;
        auto& m = TMensajeria::Instance();
        m.SetSink(nullptr);
        m.SetTerminationHook({});
        m.GradoSilencioProceso.clear();
        m.MensajeProceso.clear();
        RestaurarPlantillas();
        TDbEngineTest::TearDown();
    }

    // The company and general databases are opened or made before every test.
    bool SchemaFromReserve(const QString& base) const override
    {
        return base == QLatin1String("XOQ1") || base == QLatin1String("XOQGENERAL");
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
        TSqlConnection& destino = conexion ? *conexion : sesion->Database->Conexion();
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

    // The session opens (and on PostgreSQL creates) the company database itself.
    bool OwnConnectionWhenUsed() const override { return true; }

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
#ifdef TARVELO_MODULO_CON_MARCO
    std::unique_ptr<TfGENEINIC> marco;
#endif
    TSesionDatos* sesion = nullptr;
    std::unique_ptr<TModuloDatos> modulo;

private:
    static constexpr int kEsperaBloqueoMs = 2000;
    std::unique_ptr<TSesionDatos> m_sesionPropia;
    TInteraccionDatos m_interaccion;
    TConfiguracionInicio m_configuracion;
    bool m_plantillasGuardadas = false;
    QString m_plantillaStd;
    QString m_plantillas[6];
    QStringList m_camposPlantilla[6];
};
