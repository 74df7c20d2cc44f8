#pragma once
// Default parts, closing, work in progress: the posting fixture with the operators, the link of
// purchase lines to parts, and a message sink of the test's own (its answers scripted, what was
// shown kept).
#include "PosteoFixture.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"

class OrdenesTest : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OPERARIO", "PARTELPC"})
            Tabla(QString::fromLatin1(t));
        m_sinkAnterior = TMensajeria::Instance().Sink();
        TMensajeria::Instance().SetSink(&sink);
        Orden(1);
    }
    void TearDown() override
    {
        if (m_sinkAnterior)
            TMensajeria::Instance().SetSink(m_sinkAnterior);
        Reloj::FijarHoy({});
        PosteoTest::TearDown();
    }
    // The texts shown of a kind ("A" warnings, "C" questions), joined by "|".
    QString Mostrados(const QString& tipo = "A")
    {
        QStringList t;
        for (const auto& e : sink.Shown())
            if (e.kind == tipo)
                t << e.text;
        return t.join('|');
    }
    int Cuenta(const QString& tabla, const QString& donde = "1 = 1")
    {
        return Leer("SELECT COUNT(*) FROM " + tabla + " WHERE " + donde).toInt();
    }
    // A BEFORE INSERT trigger that writes a part with the key the insert tries while it tries
    // number `numero`: another workstation took it, and the insert is refused as a duplicate.
    void NumeroTomado(int numero)
    {
        if (Empresa().Engine() == TSqlEngine::PostgreSQL) {
            ASSERT_TRUE(Empresa()
                            .ExecuteNative(QString("CREATE FUNCTION tomar_parte() RETURNS trigger AS $$ BEGIN IF "
                                                   "NEW.numeroparte = %1 AND COALESCE(NEW.observaciones, '') <> 'otro' THEN INSERT INTO "
                                                   "parte (codigooperario, fecha, hora, numeroparte, observaciones) VALUES "
                                                   "(NEW.codigooperario, NEW.fecha, NEW.hora, NEW.numeroparte, 'otro'); "
                                                   "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                                               .arg(numero))
                            .ok);
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE TRIGGER tomar_parte BEFORE INSERT ON parte FOR EACH ROW EXECUTE "
                                           "FUNCTION tomar_parte()")
                            .ok);
        } else {
            ASSERT_TRUE(Empresa()
                            .ExecuteNative(QString("CREATE TRIGGER tomar_parte BEFORE INSERT ON PARTE WHEN "
                                                   "NEW.NumeroParte = %1 AND COALESCE(NEW.Observaciones, '') <> 'otro' BEGIN INSERT INTO "
                                                   "PARTE (CodigoOperario, Fecha, Hora, NumeroParte, Observaciones) "
                                                   "VALUES (NEW.CodigoOperario, NEW.Fecha, NEW.Hora, NEW.NumeroParte, "
                                                   "'otro'); END")
                                               .arg(numero))
                            .ok);
        }
    }
    THeadlessMessageSink sink;

private:
    TMessageSink* m_sinkAnterior = nullptr;
};
