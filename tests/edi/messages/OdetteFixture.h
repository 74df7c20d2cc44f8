#pragma once
// The EDI data module over real databases (SQLite and PostgreSQL): the company database with
// the EDI tables of the area's tables file and the parameters, and a TMDOdette on it.
#include "core/data/module/ModuloDatosAFixture.h"

#include "edi/messages/TMDOdette.h"

#include <memory>

class OdetteTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAODET", "DELINS", "LDELINS", "CFGEDI", "CLIENTE", "DIRCCION", "ARTICULO", "CLIEARTI", "PARAALMA"})
            Tabla(QString::fromLatin1(t));
        odette = std::make_unique<TMDOdette>(sesion->Database);
        odette->ModuloDatosCreate();
    }
    void TearDown() override
    {
        odette.reset();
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
    std::unique_ptr<TMDOdette> odette;
};
