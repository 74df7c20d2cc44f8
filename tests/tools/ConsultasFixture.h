#pragma once
// The query tools over real databases (SQLite and PostgreSQL): the company database with the
// saved statements' table, and the tools' data module on it.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENECOPI.h"

#include <QListWidget>
#include <QRadioButton>

#include "tools/query/TMDConsultas.h"

#include <memory>

class ConsultasTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla(QStringLiteral("FILTRO"));
        consultas = std::make_unique<TMDConsultas>(modulo.get(), sesion->Database, sesion->DatabaseGeneral);
    }
    void TearDown() override
    {
        consultas.reset();
        ModuloDatosATest::TearDown();
    }
    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    // A saved statement of kind "SQL".
    void Guardar(const QString& descripcion, const QString& sentencia, const QString& instrucciones = {})
    {
        Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro, Instrucciones) VALUES ('SQL', ?, ?, ?)",
                 {descripcion, sentencia, instrucciones});
    }
    // So many rows of another kind, to read and count.
    void Filas(int n)
    {
        for (int i = 0; i < n; ++i)
            Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion) VALUES ('Prueba', ?)",
                     {QStringLiteral("Fila %1").arg(i, 4, 10, QLatin1Char('0'))});
    }
    std::unique_ptr<TMDConsultas> consultas;
};

// The same with the windows' globals set: the data module and the active user "TOTAL" (full
// rights), and a user "LECTOR" with read-only access to the console.
class ConsultasVentanasTest : public ConsultasTest
{
protected:
    void SetUp() override
    {
        ConsultasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Consultas SQL")});
        CodigoUsuarioActivo = "TOTAL";
    }
    // Runs Copiar (a click that copies to other companies) answering "SI" to its questions and
    // choosing company 2, added to, in the companies dialog.
    void CopiarAEmpresa2(const std::function<void()>& Copiar)
    {
        sink.Script({"SI", "SI", "SI"});
        AlMostrar<TfGENECOPI>([](TfGENECOPI* d) {
            ASSERT_EQ(d->ListaEmpresas->count(), 2); // "Todas" and the other company
            d->ListaEmpresas->item(1)->setSelected(true);
            d->Agregar->setChecked(true);
            d->pbConforme->click();
        });
        Copiar();
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        CodigoUsuarioActivo.clear();
        ConsultasTest::TearDown();
    }
};
