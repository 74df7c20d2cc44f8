// Analytic postings on both engines: a line distributed by its account's rules into a separate
// analytic entry with mirror lines and the "Asiento:N" link, the user's answer asked before the
// posting's transaction, the cost-centre split of a line within its entry, the document
// distribution scaled from an earlier analytic entry, and the deletion of a linked analytic
// entry that leaves everything as it was when a write fails. After each case SALDO is checked
// against the journal with one independent grouped query.
#include "accounting/AnaliticaFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/base/MessageSink.h"

class AnaliticaContable : public AnaliticaTest
{
protected:
    // The script that answers the distribution in place of the window.
    void Responder(std::function<void(TRepartoAnalitica&)> respuesta)
    {
        TMDContabilidad::PeticionRepartoAnalitica() = [this, respuesta](TRepartoAnalitica& r) {
            ++preguntas;
            if (respuesta)
                respuesta(r);
        };
    }
    TMDContabilidad::TApunte Linea(int asiento, const QString& cuenta, int debe, int haber,
                                   const QString& documento = "F-1")
    {
        TMDContabilidad::TApunte a;
        a.Ejercicio = 2026;
        a.NumeroAsiento = asiento;
        a.Fecha = InicioDia({2026, 3, 10});
        a.NumeroDiario = 1;
        a.CodigoCuenta = cuenta;
        a.ImporteDebe = debe;
        a.ImporteHaber = haber;
        a.NumeroDocumento = documento;
        a.Descripcion = "Compra";
        return a;
    }
    // Entry 2: the line on `cuenta` through the analytic posting, and its counterpart.
    int Asiento(const QString& cuenta, int debe, int haber, const QString& tipo)
    {
        conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal");
        const int n = conta->AgregarApunteYAnalitica(Linea(2, cuenta, debe, haber), tipo);
        EXPECT_GT(conta->AgregarApunte(Linea(2, "400000", haber, debe)), 0);
        return n;
    }
    QString Analitica(int numero = 90000001)
    {
        return Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber, CodigoContrapartida, Destino FROM APUNTE "
                     "WHERE NumeroAsiento = ? ORDER BY NumeroApunte",
                     {numero});
    }
    // Accounts whose year balance differs from the sum of their journal lines.
    QString Descuadres()
    {
        return Filas("SELECT c.Codigo FROM CUENTA c LEFT JOIN SALDO s ON s.CodigoCuenta = c.Codigo AND s.Ejercicio = 2026 "
                     "LEFT JOIN (SELECT CodigoCuenta, SUM(ImporteDebe) AS D, SUM(ImporteHaber) AS H FROM APUNTE "
                     "GROUP BY CodigoCuenta) a ON a.CodigoCuenta = c.Codigo "
                     "WHERE ABS(COALESCE(s.SaldoD13, 0) - COALESCE(a.D, 0)) > 0.001 "
                     "OR ABS(COALESCE(s.SaldoH13, 0) - COALESCE(a.H, 0)) > 0.001 ORDER BY c.Codigo");
    }

    int preguntas = 0;
};

// The account's rules, without asking: each analytic line on its side with its mirror
// counterpart, balanced without a balancing line; the source line links to the entry.
TEST_P(AnaliticaContable, ReglasDeLaCuenta)
{
    struct Caso {
        const char* nombre;
        double p1, f1, p2, f2;
        const char* tipo;
        int debe, haber;
        QString esperado;
    };
    const QList<Caso> casos{
        {"Directo 60/40", 60, 0, 40, 0, "Directo", 1000, 0,
         "900001,600,0,990000,600000\n990000,0,600,900001,600000\n900002,400,0,990000,600000\n"
         "990000,0,400,900002,600000"},
        {"Inverso", 60, 0, 40, 0, "Inverso", 1000, 0,
         "900001,0,600,990000,600000\n990000,600,0,900001,600000\n900002,0,400,990000,600000\n"
         "990000,400,0,900002,600000"},
        {"Directo sobre un abono", 60, 0, 40, 0, "Directo", 0, 1000,
         "900001,0,600,990000,600000\n990000,600,0,900001,600000\n900002,0,400,990000,600000\n"
         "990000,400,0,900002,600000"},
        {"Importe fijo", 0, 150, 50, 0, "Directo", 1000, 0,
         "900001,150,0,990000,600000\n990000,0,150,900001,600000\n900002,500,0,990000,600000\n"
         "990000,0,500,900002,600000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM ANALITIC");
        Ejecutar("DELETE FROM APUNTE");
        Ejecutar("DELETE FROM ASIENTO");
        Ejecutar("DELETE FROM SALDO");
        TipoCuenta("600000", "Reglas");
        Regla("600000", "900001", c.p1, c.f1, c.tipo, "990000");
        Regla("600000", "900002", c.p2, c.f2, c.tipo, "990000");
        Responder(nullptr);
        EXPECT_EQ(Asiento("600000", c.debe, c.haber, "Auto"), 1);
        EXPECT_EQ(preguntas, 0);
        EXPECT_EQ(Analitica(), c.esperado);
        EXPECT_EQ(Filas("SELECT NumeroDiario FROM ASIENTO WHERE Numero = 90000001"), "2");
        EXPECT_TRUE(conta->CuadreAsientoOK(2026, 90000001));
        EXPECT_EQ(Filas("SELECT Destino FROM APUNTE WHERE NumeroAsiento = 2 AND NumeroApunte = 1"),
                  "Asiento:90000001");
        EXPECT_EQ(Descuadres(), "");
    }
}

// Without a mirror on the rule the parameters' account mirrors the line; "Procedencia" keeps
// the source line's destination and leaves the line unmarked.
TEST_P(AnaliticaContable, ReflejaPorDefectoYDestinoDeProcedencia)
{
    ParametroConta("CodigoCuentaRefleja", "990000");
    ParametroConta("TipoDestinoAnalitica", "Procedencia");
    TipoCuenta("600000", "Reglas");
    Regla("600000", "900001", 100, 0, "Directo", "");
    conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal");
    auto l = Linea(2, "600000", 80, 0);
    l.Destino = "PRJ1,OBRA";
    EXPECT_EQ(conta->AgregarApunteYAnalitica(l, "Auto"), 1);
    EXPECT_EQ(Analitica(), "900001,80,0,990000,PRJ1\n990000,0,80,900001,PRJ1");
    EXPECT_EQ(Filas("SELECT Destino2 FROM APUNTE WHERE NumeroAsiento = 90000001 AND NumeroApunte = 1"), "OBRA");
    EXPECT_EQ(Filas("SELECT Destino FROM APUNTE WHERE NumeroAsiento = 2"), "PRJ1");
}

// A "Manual" account without rules asks in a manual posting and does nothing in an automatic
// one; an answer asked before the transaction serves the line posted inside it, and leaving
// the window posts nothing.
TEST_P(AnaliticaContable, ManualPreguntaYAutoNo)
{
    TipoCuenta("600000", "Manual");
    Responder([](TRepartoAnalitica& r) {
        EXPECT_TRUE(r.Filas.isEmpty());
        EXPECT_EQ(r.ImporteOrigen, TImporte(250));
        r.Filas = {{"900003", 250, "Directo", "990000"}};
    });
    Asiento("600000", 250, 0, "Auto");
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(Analitica(), "");

    Ejecutar("DELETE FROM APUNTE");
    Ejecutar("DELETE FROM ASIENTO");
    Asiento("600000", 250, 0, "");
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(Analitica(), "900003,250,0,990000,600000\n990000,0,250,900003,600000");

    // Inside a transaction the window is never shown: the answer comes first.
    Ejecutar("DELETE FROM APUNTE");
    Ejecutar("DELETE FROM ASIENTO");
    Ejecutar("DELETE FROM SALDO");
    EXPECT_TRUE(conta->SolicitarRepartoAnalitica(Linea(2, "600000", 250, 0)));
    EXPECT_EQ(preguntas, 2);
    {
        TTransaccion t(sesion->Database);
        EXPECT_FALSE(conta->SolicitarRepartoAnalitica(Linea(2, "600000", 250, 0)));
        Asiento("600000", 250, 0, "");
        EXPECT_EQ(preguntas, 2);
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Analitica(), "900003,250,0,990000,600000\n990000,0,250,900003,600000");
    EXPECT_EQ(Descuadres(), "");

    // Answers asked for a posting that never came are dropped: the rules (none) stand.
    Ejecutar("DELETE FROM APUNTE");
    Ejecutar("DELETE FROM ASIENTO");
    EXPECT_TRUE(conta->SolicitarRepartoAnalitica(Linea(2, "600000", 250, 0)));
    EXPECT_EQ(preguntas, 3);
    conta->OlvidarRepartosSolicitados();
    {
        TTransaccion t(sesion->Database);
        Asiento("600000", 250, 0, "");
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "1");

    // A silent run asks nobody: the rules alone, and this account has none.
    Ejecutar("DELETE FROM APUNTE");
    Ejecutar("DELETE FROM ASIENTO");
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    Asiento("600000", 250, 0, "");
    TMensajeria::Instance().SetGradoSilencioProceso("");
    EXPECT_EQ(preguntas, 3);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "1");

    // "&Salir": no rows, no analytic entry.
    Ejecutar("DELETE FROM APUNTE");
    Ejecutar("DELETE FROM ASIENTO");
    Responder([](TRepartoAnalitica& r) { r.Filas.clear(); });
    Asiento("600000", 250, 0, "");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "1");

    // Two lines alike take their answers in the order asked.
    Ejecutar("DELETE FROM APUNTE");
    Ejecutar("DELETE FROM ASIENTO");
    QStringList cuentas{"900001", "900002"};
    Responder([&](TRepartoAnalitica& r) { r.Filas = {{cuentas.takeFirst(), 250, "Directo", ""}}; });
    EXPECT_TRUE(conta->SolicitarRepartoAnalitica(Linea(2, "600000", 250, 0)));
    EXPECT_TRUE(conta->SolicitarRepartoAnalitica(Linea(2, "600000", 250, 0)));
    {
        TTransaccion t(sesion->Database);
        conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal");
        EXPECT_EQ(conta->AgregarApunteYAnalitica(Linea(2, "600000", 250, 0), ""), 1);
        EXPECT_EQ(conta->AgregarApunteYAnalitica(Linea(2, "600000", 250, 0), ""), 2);
    }
    EXPECT_EQ(Filas("SELECT NumeroAsiento, CodigoCuenta FROM APUNTE WHERE NumeroAsiento > 2 ORDER BY NumeroAsiento"),
              "90000001,900001\n90000002,900002");
}

// A document's line distributed as an earlier line of the same document was: the earlier
// analytic entry's shares scaled to the new amount, the residue on the largest row.
TEST_P(AnaliticaContable, RepartoPorDocumento)
{
    TipoCuenta("600000", "Documento");
    Regla("600000", "900001", 50, 0, "Directo", "990000");
    Regla("600000", "900002", 25, 0, "Directo", "990000");
    Regla("600000", "900003", 25, 0, "Inverso", "");
    Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, NumeroAsiento, CodigoCuenta) VALUES (2026, 5, 3, '600000')");
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, CodigoCuenta, ImporteDebe, ImporteHaber, "
             "Destino) VALUES (2026, 3, 1, ?, '600000', 90, 0, 'Asiento:90000007')",
             {InicioDia({2026, 3, 1})});
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, CodigoCuenta, ImporteDebe, ImporteHaber) "
             "VALUES (2026, 90000007, 1, ?, '900001', 30, 0), (2026, 90000007, 2, ?, '900002', 30, 0), "
             "(2026, 90000007, 3, ?, '900003', 30, 0)",
             {InicioDia({2026, 3, 1}), InicioDia({2026, 3, 1}), InicioDia({2026, 3, 1})});
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, Tipo) VALUES (2026, 3, ?, 'Normal'), "
             "(2026, 90000007, ?, 'Normal')",
             {InicioDia({2026, 3, 1}), InicioDia({2026, 3, 1})});
    QList<TFilaReparto> propuesta;
    Responder([&](TRepartoAnalitica& r) { propuesta = r.Filas; });
    TRepartoAnalitica r(*conta, false);
    r.CodigoCuenta = "600000";
    r.NumeroDocumento = "2026/5";
    r.TipoRepartoAnalitica = "Documento";
    r.ImporteOrigen = 100;
    r.InicializaDatos();
    ASSERT_EQ(r.Filas.size(), 3);
    EXPECT_EQ(r.Filas[0].Importe.Texto(2) + " " + r.Filas[1].Importe.Texto(2) + " " + r.Filas[2].Importe.Texto(2),
              "33,34 33,33 33,33");
    EXPECT_EQ(r.Filas[2].Tipo, "Inverso");
    EXPECT_EQ(r.Suma(), TImporte(100));
    // Without "/" the document gives no distribution: the rules.
    r.NumeroDocumento = "5";
    r.InicializaDatos();
    EXPECT_EQ(r.Filas[0].Importe.Texto(2) + " " + r.Filas[1].Importe.Texto(2), "50,00 25,00");

    conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal");
    EXPECT_EQ(conta->AgregarApunteYAnalitica(Linea(2, "600000", 100, 0, "2026/5"), ""), 1);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(propuesta.size(), 3);
    EXPECT_EQ(Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM APUNTE WHERE NumeroAsiento = 90000008 "
                    "ORDER BY NumeroApunte"),
              "900001,33.34,0\n990000,0,33.34\n900002,33.33,0\n990000,0,33.33\n900003,0,33.33");
}

// Cost centres: the line itself carries the first centre, new lines the others; a first row of
// 0 deletes it; rows that do not carry the whole line are refused and the line stays whole.
TEST_P(AnaliticaContable, CentrosDeCoste)
{
    ParametroConta("ContabilidadAnalitica", "CC");
    Ejecutar("INSERT INTO CCOSTE (CodigoCentro, Descripcion) VALUES ('A', 'Taller'), ('B', 'Oficina')");
    TipoCuenta("700000", "Manual");
    Regla("700000", "A", 0, 100, "", "");
    Regla("700000", "B", 0, 150, "", "");
    struct Caso {
        const char* nombre;
        std::function<void(TRepartoAnalitica&)> respuesta;
        QString lineas;
    };
    const QList<Caso> casos{
        {"Reglas con la diferencia en la primera fila", nullptr, "1,0,150,A\n2,0,150,B\n3,300,0,"},
        {"A 100 / B 200", [](TRepartoAnalitica& r) { r.Filas[0].Importe = 100; r.Filas[1].Importe = 200; },
         "1,0,100,A\n2,0,200,B\n3,300,0,"},
        {"Primera fila a 0", [](TRepartoAnalitica& r) { r.Filas[0].Importe = 0; r.Filas[1].Importe = 300; },
         "1,0,300,B\n2,300,0,"},
        {"Selección parcial", [](TRepartoAnalitica& r) { r.Seleccion = {1}; }, "1,0,300,\n2,300,0,"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM APUNTE");
        Ejecutar("DELETE FROM ASIENTO");
        Ejecutar("DELETE FROM SALDO");
        Responder(c.respuesta);
        Asiento("700000", 0, 300, "");
        EXPECT_EQ(preguntas > 0, true);
        EXPECT_EQ(Filas("SELECT NumeroApunte, ImporteDebe, ImporteHaber, Destino FROM APUNTE WHERE NumeroAsiento = 2 "
                        "ORDER BY NumeroApunte"),
                  c.lineas);
        EXPECT_EQ(Descuadres(), "");
    }
    EXPECT_TRUE(MensajeMostrado("¡La suma de importes no coincide con el importe a repartir!"));
}

// Deleting a source line's analytic entry takes back its balances; a write that fails at any
// step leaves the journal and the balances as they were.
TEST_P(AnaliticaContable, BorradoDelAsientoEnlazado)
{
    TipoCuenta("600000", "Reglas");
    Regla("600000", "900001", 60, 0, "Directo", "990000");
    Regla("600000", "900002", 40, 0, "Directo", "990000");
    Asiento("600000", 1000, 0, "Auto");
    // Another exercise's entry under the same number stays.
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, Tipo) VALUES (2025, 90000001, ?, 'Normal')",
             {InicioDia({2025, 3, 1})});
    const QString diario = Filas("SELECT Ejercicio, NumeroAsiento, NumeroApunte, CodigoCuenta, ImporteDebe FROM APUNTE "
                                 "ORDER BY Ejercicio, NumeroAsiento, NumeroApunte");
    const QString saldos = Filas("SELECT * FROM SALDO ORDER BY CodigoCuenta");
    const QList<std::pair<QString, QString>> averias{{"APUNTE", "DELETE"}, {"SALDO", "UPDATE"}, {"ASIENTO", "DELETE"}};
    for (const auto& [tabla, evento] : averias) {
        SCOPED_TRACE(qPrintable(tabla + " " + evento));
        Averia(tabla, evento);
        {
            TTransaccion t(sesion->Database);
            EXPECT_FALSE(conta->EliminarAsientoAnaliticaAsociado(2026, 2, 1));
            EXPECT_FALSE(t.Confirmar());
        }
        QuitarAveria(tabla, evento);
        EXPECT_EQ(Filas("SELECT Ejercicio, NumeroAsiento, NumeroApunte, CodigoCuenta, ImporteDebe FROM APUNTE "
                        "ORDER BY Ejercicio, NumeroAsiento, NumeroApunte"),
                  diario);
        EXPECT_EQ(Filas("SELECT * FROM SALDO ORDER BY CodigoCuenta"), saldos);
    }
    EXPECT_TRUE(conta->EliminarAsientoAnaliticaAsociado(2026, 2, 1));
    EXPECT_EQ(Filas("SELECT Ejercicio, Numero FROM ASIENTO ORDER BY Ejercicio, Numero"), "2025,90000001\n2026,2");
    EXPECT_EQ(Saldo("900001", 2026, 3), "0,0,0,0");
    EXPECT_EQ(Descuadres(), "");
    // Nothing linked, nothing to do.
    EXPECT_TRUE(conta->EliminarAsientoAnaliticaAsociado(2026, 2, 1));
    EXPECT_TRUE(conta->EliminarAsientoAnaliticaAsociado(2026, 2, 2));
}

// Within a posting run an account without distribution ("Ninguno", none or missing from the
// chart) costs the line no read of its own once its balance has been gathered, while an account
// with rules in the same run is still distributed; balances equal the journal after the run.
TEST_P(AnaliticaContable, LoteSinLecturaParaCuentasSinReparto)
{
    TipoCuenta("600000", "Reglas");
    TipoCuenta("400000", "Ninguno");
    Regla("600000", "900001", 100, 0, "Directo", "990000");
    TTransaccion t(sesion->Database);
    TMDContabilidad::TLotePosteo lote(*conta);
    conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal");
    ASSERT_EQ(conta->AgregarApunteYAnalitica(Linea(2, "600000", 100, 0), "Auto"), 1);
    int apunte = 1;
    for (const char* cuenta : {"400000", "700000", "555555"}) {
        SCOPED_TRACE(cuenta);
        // The account's first line reads its groups; the next ones cost what a plain line costs.
        ASSERT_EQ(conta->AgregarApunteYAnalitica(Linea(2, cuenta, 0, 25), "Auto"), ++apunte);
        qint64 antes = Empresa().StatementCount();
        ASSERT_EQ(conta->AgregarApunte(Linea(2, cuenta, 0, 25)), ++apunte);
        const qint64 sencillo = Empresa().StatementCount() - antes;
        antes = Empresa().StatementCount();
        ASSERT_EQ(conta->AgregarApunteYAnalitica(Linea(2, cuenta, 0, 25), "Auto"), ++apunte);
        EXPECT_EQ(Empresa().StatementCount() - antes, sencillo);
    }
    ASSERT_EQ(conta->AgregarApunteYAnalitica(Linea(2, "600000", 0, 50), "Auto"), ++apunte);
    EXPECT_TRUE(lote.Grabar());
    EXPECT_TRUE(t.Confirmar());
    EXPECT_EQ(Filas("SELECT NumeroAsiento, CodigoCuenta, ImporteDebe, ImporteHaber FROM APUNTE WHERE "
                    "NumeroAsiento > 2 ORDER BY NumeroAsiento, NumeroApunte"),
              "90000001,900001,100,0\n90000001,990000,0,100\n90000002,900001,0,50\n90000002,990000,50,0");
    EXPECT_EQ(Descuadres(), "");
}

INSTANTIATE_FOR_ENGINES(AnaliticaContable);
