/*
 * Opens master windows over a test database and lets a test compare what the window's table holds
 * with what SQL finds in the company database. SetUp publishes the module in the global
 * ModuloDatos and prepares the tables before a test calls Abrir. TearDown clears that global
 * before the base fixture is torn down, so it is not left pointing at a finished module.
 */
#pragma once
// The general masters driven as real widgets over real databases (both engines).
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/VentanaMaestro.h"

#include <QApplication>
#include <memory>

class MaestrosGenerales : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be checked again here before the module is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        for (const char* t : {"GRANALIS", "GRANTAB", "CONTACTO", "TEXTO", "BLOBTAB", "LOCKTAB", "CLIENTE"})
            Tabla(QString::fromLatin1(t));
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
    qint64 Cuenta(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = Sql(sql, valores);
        // -1 means that no row came back, which keeps a failed query apart from a real count of 0.
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toLongLong();
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    static void Poner(TfMaestro* w, const QString& campo, const QVariant& valor)
    {
        w->Table1->FieldByName(campo)->SetValue(valor);
    }
    static QVariant Valor(TfMaestro* w, const QString& campo)
    {
        return w->Table1->FieldByName(campo)->Value();
    }
    // The rows the window's table shows.
    static int Filas(TfMaestro* w)
    {
        // Counting moves the table's cursor and leaves it at the end, so a test that needs a
        // certain row must position the table again afterwards.
        int n = 0;
        for (w->Table1->First(); !w->Table1->Eof(); w->Table1->Next())
            ++n;
        return n;
    }
};
