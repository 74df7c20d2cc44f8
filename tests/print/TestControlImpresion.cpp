// Print control records on both engines: what each rule lets through and what it records.
#include "core/data/module/ModuloDatosFixture.h"

#include "print/ControlImpresion.h"
#include "support/TablasDefinidas.h"

namespace
{

class ControlImpresion : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTablasDefinidas(*c, {QStringLiteral("CTRLIMPR")});
    }
    // Counts the records of one document key. An empty result reads as 0, because value(0) returns
    // a default instead of failing on a missing row.
    int Filas(const QString& clave)
    {
        const TSqlResult r =
            c->Execute(QStringLiteral("SELECT COUNT(*) FROM CTRLIMPR WHERE ClaveRegistro = ?"), {clave});
        return r.rows.value(0).value(0).toInt();
    }
};

TEST_P(ControlImpresion, RulesDecideAndRecord)
{
    // One print attempt: the rule and answer that go in, then the permission and the row count
    // expected after it.
    struct Paso {
        QString regla;
        bool registrar;
        QString respuesta; // scripted answer of a question ("" = default)
        bool permitido;
        int filas;         // rows of the key after the step
    };
    struct Caso {
        QString nombre;
        std::vector<Paso> pasos;
    };
    // The steps of a case build on each other. Under "Bloqueo" the first print passes and leaves 1
    // row; the second is refused but still recorded, giving 2. Under "Advertencia" the default
    // answer refuses and "SI" allows, and both attempts add a row. In the last case a look at the
    // screen is allowed while there are 0 rows, but refused once a print has left 1, and the count
    // stays at 1.
    const std::vector<Caso> casos = {
        {"Ninguno", {{"Ninguno", true, "", true, 0}, {"Ninguno", true, "", true, 0}}},
        {"Bloqueo", {{"Bloqueo", true, "", true, 1}, {"Bloqueo", true, "", false, 2}}},
        {"Advertencia", {{"Advertencia", true, "", true, 1}, {"Advertencia", true, "", false, 2},
                         {"Advertencia", true, "SI", true, 3}}},
        {"SoloEliminar", {{"Bloqueo solo para Eliminar", true, "", true, 1},
                          {"Bloqueo solo para Eliminar", true, "", true, 2}}},
        // Looking at a document on screen neither records nor blocks its first print.
        {"Vista", {{"Bloqueo", false, "", true, 0}, {"Bloqueo", true, "", true, 1},
                   {"Bloqueo", false, "", false, 1}}},
    };
    TControlImpresion control(*c);
    // A fixed clock makes the message text and the stored date and time below predictable.
    control.Ahora = QDateTime(QDate(2026, 3, 4), QTime(9, 30, 15));
    for (const Caso& caso : casos) {
        // Each case has its own key, so its counts start at 0 although all cases share one table.
        const QString clave = caso.nombre + QStringLiteral("|7");
        for (size_t i = 0; i < caso.pasos.size(); ++i) {
            const Paso& p = caso.pasos[i];
            sink.Clear();
            // The answers are set again for each step, so "SI" applies to its own step only; an
            // empty list leaves the question to its default answer.
            sink.Script(p.respuesta.isEmpty() ? QStringList() : QStringList{p.respuesta});
            TControlImpresion::TDocumento d{p.regla, "FACTURA", "CABEFACT", clave, "ADMIN", p.registrar, false};
            EXPECT_EQ(control.ControlImpresionDocumento(d), p.permitido) << qPrintable(caso.nombre) << " " << i;
            EXPECT_EQ(Filas(clave), p.filas) << qPrintable(caso.nombre) << " " << i;
        }
    }
    // The message names the earlier print.
    sink.Clear();
    // The loop already left records under this key, so this attempt is refused and shows the
    // message.
    TControlImpresion::TDocumento d{"Bloqueo", "FACTURA", "CABEFACT", "Bloqueo|7", "ADMIN", true, false};
    control.ControlImpresionDocumento(d);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text,
              QStringLiteral("El documento actual N.Bloqueo|7 ya ha sido impreso el 04/03/2026 a las 09:30 por el "
                             "usuario ADMIN y ha sido bloqueado. Para desbloquearlo póngase en contacto con el "
                             "Administrador."));
    // The format editor's test print neither checks nor records.
    TControlImpresion::TDocumento prueba = d;
    // The same key was refused just above, so only PruebaFormato can make this call return true.
    prueba.PruebaFormato = true;
    EXPECT_TRUE(control.ControlImpresionDocumento(prueba));
    // Typed date and time: the date alone, the time on the empty date.
    const TSqlResult r = c->Execute(QStringLiteral("SELECT Fecha, Hora FROM CTRLIMPR WHERE Id = 1"));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.rows.at(0).at(0).toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    // The seconds are stored too, although the message shows only hours and minutes.
    EXPECT_EQ(r.rows.at(0).at(1).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(9, 30, 15)));
}

TEST_P(ControlImpresion, TwoConnectionsGetDistinctIds)
{
    TSqlConnection otra;
    // The second connection opens the same database, so both objects add records to one table and
    // must not pick the same Id.
    OpenOrCreate(otra, m_main);
    TControlImpresion a(*c), b(otra);
    for (int i = 0; i < 10; ++i) {
        // Both connections print the same key in each round. This rule lets a repeated print
        // through, where "Bloqueo" would refuse the second one.
        TControlImpresion::TDocumento d{"Bloqueo solo para Eliminar", "F", "T", QString::number(i), "U", true, false};
        ASSERT_TRUE(a.ControlImpresionDocumento(d));
        ASSERT_TRUE(b.ControlImpresionDocumento(d));
    }
    const TSqlResult r = c->Execute(QStringLiteral("SELECT COUNT(DISTINCT Id), COUNT(*) FROM CTRLIMPR"));
    // Ten rounds of two prints make 20 rows; 20 distinct Ids among them means that none was
    // repeated.
    EXPECT_EQ(r.rows.at(0).at(0).toInt(), 20);
    EXPECT_EQ(r.rows.at(0).at(1).toInt(), 20);
    otra.Close();
}

INSTANTIATE_FOR_ENGINES(ControlImpresion);

} // namespace
