// The batch sending: the action per state, the selection by key and after a send, the
// working-day deadline of the calendar, the list's statement on both engines and the send of a selection.
#include "ServidorTributario.h"
#include "TicketBAIFixture.h"
#include "tax/services/EnvioLoteTBAI.h"

using namespace enviolotetbai;

TEST(EnvioLote, ActionPerState)
{
    struct Caso {
        const char* situacion;
        const char* tbai;
        const char* accion;
    };
    const Caso casos[] = {
        {"", "Pendiente", "Enviar"},           {"", "Enviado-Incorrecto", "Modificar/Alta"},
        {"", "Modificado-Incorrecto", "Modificar/Alta"},
        {"", "", "Modificar"},                 {"", "Enviado-Correcto", "Modificar"},
        {"Anulada", "Anulado-Correcto", ""},   {"Anulada", "Anulado-Incorrecto", ""},
        {"Anulada", "Enviado-Correcto", "Anular"}, {"Anulada", "Pendiente", "Anular"},
        {"anulada", "Pendiente", "Enviar"},
        // A duplicate is asked about, never posted again, whether registration or cancellation.
        {"", "Duplicado - pendiente de verificar", "Verificar"},
        {"Anulada", "Duplicado - pendiente de verificar", "Verificar"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AccionPorSituacion(c.situacion, c.tbai), c.accion) << c.situacion << "/" << c.tbai;
}

TEST(EnvioLote, SelectionByKeyAndAfterASend)
{
    TSeleccion s;
    const QString a = Clave(7001, "", "Pendiente"), b = Clave(7002, "", "Pendiente"),
                  c = Clave(7003, "", "Enviado-Incorrecto");
    s.Alternar(a);
    s.Alternar(a);
    EXPECT_EQ(s.Valor(a), "NO");
    EXPECT_FALSE(s.Seleccionada(a));
    s.Invertir({a, b, c});
    EXPECT_EQ(s.Seleccionadas(), (QStringList{a, b, c}));
    // Inverting over fewer rows drops the keys no longer listed.
    s.Invertir({a, b});
    EXPECT_TRUE(s.Seleccionadas().isEmpty());
    EXPECT_EQ(s.Valor(c), "");
    s.Invertir({a, b, c});
    // 7001 was accepted (new key), 7002 unchanged, 7003 no longer listed.
    const QString a2 = Clave(7001, "", "Enviado-Correcto");
    s.ActualizarTrasEnvio({a2, b});
    EXPECT_EQ(s.Seleccionadas(), (QStringList{b}));
    EXPECT_EQ(s.Valor(a2), "NO");
    EXPECT_EQ(s.Valor(c), "");
}

class EnvioLoteBD : public TicketBAITest
{
protected:
    QList<int> Lista(const QString& filtro, const QString& orden, const QString& restriccion = {},
                     const QVariantList& valores = {})
    {
        QVariantList p = valores;
        const TSqlResult r = Empresa().Execute(SentenciaLista(filtro, orden, restriccion, p), p);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QList<int> l;
        for (const QVariantList& f : r.rows)
            l << f[0].toInt();
        return l;
    }
};

TEST_P(EnvioLoteBD, ListFiltersOrderingAndDeadline)
{
    Tabla("ALBARAN");
    const auto fecha = [](int d) { return QDateTime(QDate(2024, 10, d), QTime(0, 0)); };
    Factura(7001, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Pendiente"}, {"Fecha", fecha(3)}, {"TotalFactura", 50.0}});
    Factura(7002, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Enviado-Correcto"}, {"Fecha", fecha(1)}});
    Factura(7003, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Enviado-Correcto"}, {"Situacion", "Anulada"}, {"Fecha", fecha(2)}});
    Factura(7004, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", ""}, {"Fecha", fecha(4)}, {"TotalFactura", 10.0}});
    Factura(7005, 0, {{"FirmaFactura", ""}, {"SituacionTBAI", "Pendiente"}, {"Fecha", fecha(1)}});
    Factura(7006, 0, {{"FirmaFactura", "F"}, {"SituacionTBAI", "Pendiente"}, {"Origen", "Autofactura"}});
    const QString defecto = "Pendiente,Anulada-Pendiente,Enviado-Incorrecto,Anulado-Incorrecto,Enviado-Parcial";
    EXPECT_EQ(Lista(defecto, "Fecha ASC"), (QList<int>{7003, 7001, 7004}));
    EXPECT_EQ(Lista("", "Fecha DESC"), (QList<int>{7004, 7001, 7003, 7002}));
    EXPECT_EQ(Lista("", "TotalFactura ASC,Fecha ASC"), (QList<int>{7004, 7001, 7002, 7003}));
    // An unknown field is not put into the statement.
    EXPECT_EQ(Lista("Enviado-Correcto", "x; DROP TABLE FACTURA ASC"), (QList<int>{7002, 7003}));
    // The restriction's values come first, the states' after them.
    EXPECT_EQ(Lista(defecto, "Fecha ASC", "WHERE D.Fecha < ?", {QDateTime(QDate(2024, 10, 4), QTime(0, 0))}),
              (QList<int>{7003, 7001}));
    EXPECT_EQ(Lista("Pendiente", "Fecha ASC"), (QList<int>{7001, 7004}));
    // The columns the statement works out order the list too: the latest note's date (none for
    // 7002) and the always empty description.
    for (const auto& [factura, dia] : {std::pair{7001, 20}, std::pair{7003, 25}, std::pair{7004, 10}}) {
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha) VALUES (?, ?)", {factura, QDateTime(QDate(2024, 9, dia), QTime(0, 0))});
        Linea(factura, 1, "Tornillos", 1, 10, 10);
    }
    EXPECT_EQ(Lista(defecto, "FechaOperacion DESC"), (QList<int>{7003, 7001, 7004}));
    EXPECT_EQ(Lista(defecto, "DescripcionOperacion ASC,FechaOperacion ASC"), (QList<int>{7004, 7001, 7003}));
}

// The deadline counts the working days of the company's calendar: Monday to Friday, less the
// holidays of the general parameters.
TEST_P(EnvioLoteBD, DeadlineCountsTheWorkingDaysOfTheCalendar)
{
    // A Monday: the last four working days are Tuesday to Friday of the week before.
    EXPECT_EQ(FechaLimiteEnvio(Empresa(), QDate(2024, 10, 7), 4), QDate(2024, 10, 1));
    EXPECT_EQ(FechaLimiteEnvio(Empresa(), QDate(2024, 10, 11), 4), QDate(2024, 10, 7));
    Ejecutar("UPDATE PARAGENE SET CalendarioDiasFestivos = ?", {QString("03/10/2024 Fiesta local")});
    EXPECT_EQ(FechaLimiteEnvio(Empresa(), QDate(2024, 10, 7), 4), QDate(2024, 9, 30));
    // Before the calendar's first day there is none: the empty date.
    EXPECT_EQ(FechaLimiteEnvio(Empresa(), QDate(1980, 1, 7), 4), QDate(1899, 12, 30));
}

TEST_P(EnvioLoteBD, TheSelectionIsSentByTheStatesOfTheMoment)
{
    TServidorTributario servidor;
    ASSERT_TRUE(servidor.Preparar());
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    tbai->CAServidor = servidor.CA();
    tbai->TiempoEsperaConexionMs = kPlazoRespuestaMs;
    tbai->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
    tbai->HuellaCertificadoOrganismo = [] { return QStringLiteral("Demo"); };
    memo += "URLAlta=" + servidor.Url("alta") + "\r\nURLAnulacion=" + servidor.Url("anula") + "\r\n";
    for (int n : {7001, 7002, 7003}) {
        Factura(n, n == 7001 ? 0 : n - 1);
        Linea(n, 1, "Tornillos", 2, 50, 100);
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "");
    }
    ASSERT_EQ(tbai->FirmarTicketBAIAnulada(7003), "");
    Ejecutar("UPDATE FACTURA SET Situacion = 'Anulada' WHERE NumeroFactura = 7003");
    // 7002 was answered after the list was read: it is corrected, not registered again.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Correcto' WHERE NumeroFactura = 7002");
    QList<int> enviadas;
    const QString informe = EnviarSeleccion(
        *tbai, {Clave(7001, "", "Pendiente"), Clave(7002, "", "Pendiente"), Clave(7003, "", "Pendiente")},
        [&](int n) { enviadas << n; });
    EXPECT_EQ(enviadas, (QList<int>{7001, 7002, 7003}));
    const QStringList lineas = informe.split("\r\n");
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0], "7001|Recibido");
    EXPECT_TRUE(lineas[1].startsWith("7002|Error: ")) << qPrintable(lineas[1]);
    EXPECT_EQ(lineas[2], "7003|Recibido");
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(Situacion(7003), "Anulado-Correcto");
    // Answered cancellations are skipped without a line.
    EXPECT_EQ(EnviarSeleccion(*tbai, {Clave(7003, "Anulada", "Anulado-Correcto")}), "");
}

INSTANTIATE_FOR_ENGINES(EnvioLoteBD);
