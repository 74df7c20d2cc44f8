#pragma once
// The work-part entry over real databases: the posting fixture with the operators, kinds of
// defect and incidences the entry reads (written here, as they come from outside), an order 1
// with an internal and an external operation, and a recording fake of the posting.
#include "production/PosteoFixture.h"

#include "production/masters/PartesTrabajo.h"

#include <memory>

// Records the calls of the entry in order ("D" unpost, "A" post, "R" re-valuation, with the
// operator and the time of day) and answers as told.
class TPosteoGrabado : public IPosteoPartes
{
public:
    QStringList Llamadas;
    bool FallarActualizar = false, FallarDesactualizar = false;
    bool Actualizar(const TClaveParte& c) override
    {
        Llamadas << "A" + Texto(c);
        if (FallarActualizar)
            throw EAbortParte(QStringLiteral("rechazado"));
        return true;
    }
    bool Desactualizar(const TClaveParte& c) override
    {
        Llamadas << "D" + Texto(c);
        return !FallarDesactualizar;
    }
    bool RecalculaEntradas(int Orden, const QString& Componente) override
    {
        Llamadas << QString("R%1/%2").arg(Orden).arg(Componente);
        return true;
    }
    bool RecalculaEntradasPosteriores(int Orden, const QDateTime&, const QDateTime& Hora) override
    {
        Llamadas << QString("RP%1@%2").arg(Orden).arg(Hora.time().toString("hh:mm:ss"));
        return true;
    }
    static QString Texto(const TClaveParte& c)
    {
        return QString("%1@%2").arg(c.CodigoOperario).arg(c.Hora.time().toString("hh:mm:ss"));
    }
};

class PartesTrabajoTest : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OPERARIO", "TIPDEFCT"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (1, 'Ana', 12), (2, 'Luis', 15)");
        Ejecutar("INSERT INTO TIPDEFCT (Codigo, Descripcion) VALUES (4, 'Rebaba')");
        Ejecutar("INSERT INTO INCIDENC (Codigo, Descripcion) VALUES (3, 'Averia')");
        Ejecutar("UPDATE PROCESO SET TarifaCTS = 30 WHERE Codigo = 'C1'");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('C2', 'Pulido', 20)");
        Orden(1);
        Op({.secuencia = 10, .cantidad = 100, .preparacion = 2, .ejecucion = 0.5});
        Op({.secuencia = 20, .operacion = 20, .tipo = "Externa", .proceso = "7"});
        Op({.secuencia = 30, .operacion = 30, .cantidad = 100, .proceso = "C2"});
    }
    void TearDown() override
    {
        partes.reset();
        PosteoTest::TearDown();
    }
    // The service with the fake posting (Real: the production module's).
    TPartesTrabajo& S(bool Real = false)
    {
        if (!partes || real != Real)
            partes = std::make_unique<TPartesTrabajo>(sesion->Database, *produccion, Real ? nullptr : &fake);
        real = Real;
        return *partes;
    }
    // A row as the window types it.
    static QVariantMap Fila(int operario, int hora, int orden = 0, int secuencia = 0)
    {
        return {{"CodigoOperario", operario},   {"Fecha", Dia(2)},           {"Hora", Hora(hora)},
                {"NumeroOrden", orden},         {"NumeroSecuencia", secuencia}, {"GradoAvance", "2"},
                {"CodigoProceso", orden ? "C1" : ""}};
    }
    bool Avisado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    QStringList Avisos() const
    {
        QStringList t;
        for (const auto& e : sink.Shown())
            t << e.text;
        return t;
    }
    TPosteoGrabado fake;
    std::unique_ptr<TPartesTrabajo> partes;
    bool real = false;
};
