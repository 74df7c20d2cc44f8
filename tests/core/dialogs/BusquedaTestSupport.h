#pragma once
// The record search over real databases: the data-module fixture with a test table of customers whose
// names carry accents, quotes and LIKE wildcards, and helpers that run a general search
// statement and answer the keys it found.
#include "DialogosTestSupport.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/dialogs/SentenciaBusqueda.h"
#include "platform/db/dataset/ADOQuery.h"

class BusquedaTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        CodigoUsuarioActivo = QStringLiteral("PEPE");
        // The searches run on a table of the test's own shape: text codes, names with accents,
        // quotes and wildcard characters, an amount, a date and a memo.
        Crear("PRUCLIENTE",
              {"Codigo varchar(10)", "Nombre varchar(60)", "Saldo decimal(12,2)",
               "FechaAlta datetime", "Notas text"},
              {"Codigo"});
        const struct {
            const char* codigo;
            const char* nombre;
            double saldo;
            QDate alta;
        } filas[] = {
            {"C001", "Juan López García", 10.5, QDate(2025, 12, 25)},
            {"C002", "José Pérez", 12.5, QDate(2024, 1, 5)},
            {"C003", "JOSÉ GARCÍA", 112.5, QDate(2024, 5, 1)},
            {"C004", "100% algodón", 0, QDate(2023, 1, 1)},
            {"C005", "a_b O'Brien", 0, QDate(2023, 1, 1)},
            {"C006", "Maria Juana", 0, QDate(2023, 1, 1)},
            {"C007", "1000 unidades", 0, QDate(2023, 1, 1)},
            {"C008", "axb", 0, QDate(2023, 1, 1)},
        };
        for (const auto& f : filas)
            Sql("INSERT INTO PRUCLIENTE (Codigo, Nombre, Saldo, FechaAlta, Notas) VALUES (?, ?, ?, ?, ?)",
                {QString::fromUtf8(f.codigo), QString::fromUtf8(f.nombre), f.saldo,
                 QDateTime(f.alta, QTime(0, 0)), QStringLiteral("nota")});
    }

    void TearDown() override
    {
        ModuloDatos = nullptr;
        CodigoUsuarioActivo.clear();
        ModuloDatosATest::TearDown();
    }

    TSqlResult Sql(const QString& sql, const QVariantList& valores = {})
    {
        TSqlResult r = Empresa().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }

    TPeticionBusqueda Peticion(const QString& tabla = QStringLiteral("PRUCLIENTE"))
    {
        TPeticionBusqueda p;
        p.NombreTabla = tabla;
        const QString campos = modulo->NombreCamposTabla(tabla, QStringLiteral("CfgExtendida"));
        p.Campos = TCampoBusqueda::DeLineas(campos.split(';', Qt::SkipEmptyParts));
        for (const TCampoBusqueda& c : p.Campos)
            p.TodosLosCampos << c.Nombre;
        p.CamposIndice = modulo->NombreCamposIndice(tabla, QString()).split(';', Qt::SkipEmptyParts);
        return p;
    }

    // The first column of the rows a statement finds, in order.
    QStringList Filas(const TSentenciaBusqueda& s)
    {
        EXPECT_TRUE(s.Valida) << qPrintable(s.Mensajes.join(" | "));
        const TSqlResult r = Sql(TADOQuery::ParseParameters(s.Sql, nullptr), s.Parametros);
        QStringList claves;
        for (const auto& fila : r.rows)
            claves << fila.value(0).toString();
        return claves;
    }

    QStringList Buscar(const QString& texto, const QStringList& filtros = {})
    {
        TPeticionBusqueda p = Peticion();
        p.TextoABuscar = texto;
        p.FiltroCampos = filtros;
        p.CamposVisibles = QStringLiteral("Codigo");
        return Filas(ConstruirBusquedaGeneral(p));
    }
};
