#pragma once
// Analytic accounting over real databases: the accounting fixture with the rules and cost-centre
// tables, analytic accounting on with the "Asiento:N" link, the accounts the cases post on, and
// no answer installed for the distribution after each test.
#include "accounting/ContabilidadFixture.h"

class AnaliticaTest : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ANALITIC", "CCOSTE"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("UPDATE PARACONT SET ContabilidadAnalitica = 'SI', TipoDestinoAnalitica = 'Por Defecto'");
        Crear();
        Cuentas({"400000", "600000", "700000", "900001", "900002", "900003", "990000"});
    }
    void TearDown() override
    {
        TMDContabilidad::PeticionRepartoAnalitica() = nullptr;
        ContabilidadTest::TearDown();
    }
    void TipoCuenta(const QString& cuenta, const QString& tipo)
    {
        Ejecutar("UPDATE CUENTA SET TipoRepartoAnalitica = ? WHERE Codigo = ?", {tipo, cuenta});
    }
    void Regla(const QString& cuenta, const QString& analitica, double porcentaje, double fijo = 0,
               const QString& tipo = "Directo", const QString& refleja = "")
    {
        Ejecutar("INSERT INTO ANALITIC (CodigoCuenta, CuentaAnalitica, Porcentaje, ImporteFijo, Tipo, CuentaRefleja) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {cuenta, analitica, porcentaje, fijo, tipo, refleja});
    }
};
