#pragma once
// The fixture of the sales masters' window tests: the data module over real databases with
// the program's table definitions, the running module set, and small SQL and message helpers.
#include "core/data/module/ModuloDatosAFixture.h"

#include <QApplication>

class MaestrosVentasTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    template <class T> std::unique_ptr<T> Abrir()
    {
        auto w = std::make_unique<T>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    TSqlResult Sql(const QString& sql, const QVariantList& valores = {})
    {
        TSqlResult r = Empresa().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }
    // The rows as text: columns joined by ",", rows by ";".
    QString Texto(const QString& sql, const QVariantList& valores = {})
    {
        QStringList filas;
        for (const auto& f : Sql(sql, valores).rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join(',');
        }
        return filas.join(';');
    }
};
