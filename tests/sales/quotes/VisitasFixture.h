#pragma once
// The quote fixture with customer visits: VISITA, agent 3, and customers and visits written
// directly.
#include "sales/quotes/OfertasFixture.h"

#include "platform/db/SqlServerObjects.h"

class VisitasTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("VISITA");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (3, 'Agente Tres')");
    }
    // A customer with its visit planning: planned date, days between visits and visit days.
    void Cliente(int codigo, const QVariant& prevista, const QString& frecuencia = "7", const QString& dias = "L")
    {
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, FechaProximaVisita, FrecuenciaVisita, DiasVisita) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {codigo, QString("Cliente %1").arg(codigo), prevista, frecuencia, dias});
    }
    void Visita(int numero, const QVariant& cliente, const QVariant& agente, const QDateTime& fecha)
    {
        Ejecutar("INSERT INTO VISITA (NumeroVisita, CodigoCliente, CodigoAgente, Fecha, Motivo) VALUES (?, ?, ?, ?, ?)",
                 {numero, cliente, agente, fecha, QString("Motivo %1").arg(numero)});
    }
    QDate Prevista(int cliente)
    {
        const QVariant v = Leer("SELECT FechaProximaVisita FROM CLIENTE WHERE Codigo = ?", {cliente});
        return v.isNull() ? QDate() : SqlDateTimeArgument(v).date();
    }
    static QVariant Nulo() { return QVariant(QMetaType::fromType<int>()); }
};
