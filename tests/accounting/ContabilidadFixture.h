#pragma once
// The accounting module over real databases (SQLite and PostgreSQL): the sales fixture
// (general parameters, base currency of 2 decimals, the exercise function) with the accounting
// tables of the definitions (the posting masks' lines among them), and a TMDContabilidad of the
// company's own books whose "today" the tests pin.
#include "sales/engine/FacturacionFixture.h"

#include "accounting/module/ObjetosServidorContabilidad.h"
#include "accounting/module/TMDContabilidad.h"

#include <memory>

class ContabilidadTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorContabilidad();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "PRESPUES", "PRESCOST", "CONCEPTO",
                              "EMITIDA", "RECIBIDA", "LMASCARA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio, ContabilidadAnalitica, "
                 "ContadorAnalitica, ContabilAutoRecepciones, ContadorRecepciones, NumeroDiarioGeneral, "
                 "NumeroDiarioAnalitica, NumeroDiarioRecepciones) VALUES (1, 6, 1, 'NO', 90000000, 'NO', 500000, "
                 "1, 2, 3)");
        Crear();
    }
    void TearDown() override
    {
        conta.reset();
        FacturacionTest::TearDown();
    }
    // A new module over the parameters as they now stand.
    void Crear()
    {
        conta = std::make_unique<TMDContabilidad>(sesion->Database);
        conta->Hoy = [this] { return hoy; };
    }
    void ParametroConta(const QString& columna, const QVariant& valor)
    {
        Ejecutar("UPDATE PARACONT SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        Crear();
    }
    void Cuentas(const QStringList& codigos)
    {
        for (const QString& c : codigos)
            Ejecutar("INSERT INTO CUENTA (Codigo, Titulo) VALUES (?, ?)", {c, "Cuenta " + c});
    }
    // "SaldoD<m>,SaldoH<m>,SaldoD13,SaldoH13" of an account's row, empty without a row.
    QString Saldo(const QString& cuenta, int ejercicio, int mes)
    {
        const QString m = QString::number(mes);
        return Filas("SELECT SaldoD" + m + ", SaldoH" + m + ", SaldoD13, SaldoH13 FROM SALDO "
                     "WHERE CodigoCuenta = ? AND Ejercicio = ?",
                     {cuenta, ejercicio});
    }

    std::unique_ptr<TMDContabilidad> conta;
    QDate hoy{2026, 3, 10};
};
