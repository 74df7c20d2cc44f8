// The order's number (with and without series, two workstations at once), the header data it
// takes from its customer, its totals and the transit days of its delivery address, on both
// engines.
#include "PedidosFixture.h"

#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/Field.h"
#include "support/DosPuestos.h"

class NumeracionTotalesPedidoTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'SI', 'Pendiente')");
        Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (12, 6), (7, 3), (8, 10), (5, 6)");
    }
    void Cabecera(int numero) { Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente) VALUES (?, 1)", {numero}); }

    // `Pedidos` orders of the series written by each of two workstations at once, each in its own
    // transaction as the order's roads write them; each workstation's first refusal.
    QStringList DosPuestos(qint64 Serie, int Pedidos)
    {
        return DosPuestosALaVez(Params(m_main), [&](int puesto, TXOQDatabase& db) {
            TMDPedidos suyos(&db, *facturacion);
            for (int i = 0; i < Pedidos; ++i) {
                if (!db.Conexion().BeginTransaction())
                    return db.Conexion().LastError();
                const TNumeracion::TResultado r = suyos.InsertarPedidoNumerado(Serie, [&](qint64 numero) {
                    return db.Conexion().Execute("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente) VALUES (?, ?)",
                                                 {numero, puesto + 1});
                });
                if (!r.Ok()) {
                    db.Conexion().Rollback();
                    return r.SinNumero ? suyos.MotivoSinNumero(Serie) : r.Motivo();
                }
                if (!db.Conexion().Commit())
                    return db.Conexion().LastError();
            }
            return QString();
        });
    }
};

// Two workstations at full speed: no refusal, no repeat, no gap; at the end of a series one
// takes the last number and the other is told the series is full.
TEST_P(NumeracionTotalesPedidoTest, DosPuestosAPlenaVelocidad)
{
    constexpr int kPedidos = 1500;
    EXPECT_EQ(DosPuestos(12, kPedidos), (QStringList{"", ""}));
    EXPECT_EQ(TiradaNumeros(Empresa(), "PEDIDO", "NumeroRegistro", 120000),
              QStringLiteral("%1 %1 120001 %2").arg(2 * kPedidos).arg(120000 + 2 * kPedidos));
    Cabecera(599998);
    const QStringList finales = DosPuestos(5, 1);
    EXPECT_EQ(QSet<QString>(finales.begin(), finales.end()),
              (QSet<QString>{"", "¡ La Serie 5 está completa: no quedan números libres entre el 500000 y el 599999 !"}));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro >= 599999").toInt(), 1);
}

TEST_P(NumeracionTotalesPedidoTest, NumeroPorSerie)
{
    Cabecera(599999); // series 5 is full
    Cabecera(250);
    struct Caso
    {
        qint64 serie;
        qint64 esperado;
    };
    for (const Caso& caso : QList<Caso>{{12, 120001}, {7, 700000001}, {8, 800000001}, {5, -1}, {99, -1}}) {
        SCOPED_TRACE(caso.serie);
        EXPECT_EQ(pedidos->NuevoNumeroRegistro(caso.serie), caso.esperado);
    }
    Cabecera(129998);
    EXPECT_EQ(pedidos->NuevoNumeroRegistro(12), 129999);
    Cabecera(129999);
    EXPECT_EQ(pedidos->NuevoNumeroRegistro(12), -1); // 130000 would belong to series 13
}

TEST_P(NumeracionTotalesPedidoTest, NumeroSinSeries)
{
    Ejecutar("UPDATE PARAPEDI SET Series = 'NO'");
    EXPECT_EQ(pedidos->NuevoNumeroRegistro(12), 1);
    Cabecera(250);
    Cabecera(17);
    for (qint64 serie : {0, 12, 99})
        EXPECT_EQ(pedidos->NuevoNumeroRegistro(serie), 251);
    // The setting is read at every call.
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    EXPECT_EQ(pedidos->NuevoNumeroRegistro(12), 120001);
}

TEST_P(NumeracionTotalesPedidoTest, DosPuestosAlaVezNoRepitenNumero)
{
    TSqlConnection otra;
    ASSERT_TRUE(otra.Open(Params(m_main))) << qPrintable(otra.LastError());
    QList<qint64> intentados;
    const auto resultado = pedidos->InsertarPedidoNumerado(12, [&](qint64 numero) {
        intentados << numero;
        // Another workstation writes the number this one has just taken.
        if (intentados.size() == 1) {
            EXPECT_TRUE(otra.Execute("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente) VALUES (?, 2)", {numero}).ok);
        }
        return Empresa().Execute("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente) VALUES (?, 1)", {numero});
    });
    otra.Close();
    ASSERT_TRUE(resultado.Ok()) << qPrintable(resultado.Fallo.error);
    EXPECT_EQ(intentados, (QList<qint64>{120001, 120002}));
    EXPECT_EQ(resultado.Numero, 120002);
    EXPECT_EQ(Leer("SELECT CodigoCliente FROM PEDIDO WHERE NumeroRegistro = 120001").toInt(), 2);
    EXPECT_EQ(Leer("SELECT CodigoCliente FROM PEDIDO WHERE NumeroRegistro = 120002").toInt(), 1);
    // A full series writes nothing.
    Cabecera(599999);
    const auto lleno = pedidos->InsertarPedidoNumerado(5, [&](qint64) { return TSqlResult(); });
    EXPECT_FALSE(lleno.Ok());
    EXPECT_TRUE(lleno.SinNumero);
}

TEST_P(NumeracionTotalesPedidoTest, DatosDelCliente)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', 1.1, 2)");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, CIF, Pais, DtoComercial, DtoPPago, TipoPortes, "
             "Incoterms, CodigoMoneda) VALUES (1, 'Uno', 'Uno SA', 'B1', 'España', 5, 2, 'Debidos', 'EXW', 2), "
             "(2, 'Dos', '', '', '', 0, 0, '', '', 99)");
    const QDate hoy(2026, 4, 10);
    const QVariantMap uno = pedidos->DatosPedidoPorDefecto(1, hoy);
    EXPECT_EQ(uno.value("Fecha").toDateTime(), QDateTime(hoy, QTime(0, 0)));
    EXPECT_EQ(uno.value("CodigoCliente").toInt(), 1);
    EXPECT_EQ(uno.value("RazonSocial").toString(), "Uno SA");
    EXPECT_EQ(uno.value("Pais").toString(), "España");
    EXPECT_DOUBLE_EQ(uno.value("DtoComercial").toDouble(), 5);
    EXPECT_DOUBLE_EQ(uno.value("DtoPPago").toDouble(), 2);
    EXPECT_EQ(uno.value("TipoPortes").toString(), "Debidos");
    EXPECT_EQ(uno.value("Incoterms").toString(), "EXW");
    EXPECT_EQ(uno.value("CodigoMoneda").toInt(), 2);
    EXPECT_DOUBLE_EQ(uno.value("Cambio").toDouble(), 1.1);
    EXPECT_TRUE(uno.contains("PorcentajeIVAPortes"));
    // A currency without a rate counts 1, freight without a type the general one; a customer
    // that is not there gives nothing.
    Ejecutar("UPDATE PARAGENE SET TipoPortesVenta = 'Pagados'");
    modulo->ParamGeneralesAfterPost();
    const QVariantMap dos = pedidos->DatosPedidoPorDefecto(2, hoy);
    EXPECT_DOUBLE_EQ(dos.value("Cambio").toDouble(), 1);
    EXPECT_EQ(dos.value("TipoPortes").toString(), "Pagados");
    EXPECT_TRUE(pedidos->DatosPedidoPorDefecto(77, hoy).isEmpty());

    // Into the caller's order row, left for the caller to post.
    TADOQuery q;
    q.SetConnection(&Empresa());
    q.SQL().Add("SELECT * FROM PEDIDO");
    q.KeyFields = "NumeroRegistro";
    q.Open();
    q.Append();
    q.FieldByName("NumeroRegistro")->SetValue(3);
    pedidos->AsignaDatosPedidoPorDefecto(q, 1);
    EXPECT_EQ(q.FieldByName("Nombre")->AsString(), "Uno");
    q.Post();
    EXPECT_EQ(Leer("SELECT Incoterms FROM PEDIDO WHERE NumeroRegistro = 3").toString(), "EXW");
    q.Edit();
    q.FieldByName("Nombre")->SetValue("Propio");
    pedidos->AsignaDatosPedidoPorDefecto(q, 77);
    EXPECT_EQ(q.FieldByName("Nombre")->AsString(), "Propio");
    q.Cancel();
}

TEST_P(NumeracionTotalesPedidoTest, TotalesDelPedido)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda) VALUES (1, 'Uno', 1)");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoMoneda, Cambio, DtoComercial) "
             "VALUES (1, 1, 1, 1, 10)");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, PorcentajeIVA, Estado) "
             "VALUES (1, 1, 'A', 1, 100, 21, 'Pendiente'), (1, 2, 'A', 1, 50, 21, 'Anulado')");
    TTotalesPedido t;
    t.ImporteIVA[5] = TImporte(9);
    ASSERT_TRUE(pedidos->CalculaTotalesPedido(1, QString(), t)) << qPrintable(pedidos->Comun().MsgCallBack);
    EXPECT_EQ(t.Subtotal, TImporte(150));
    EXPECT_EQ(t.ImporteDtoComercial, TImporte(15));
    EXPECT_EQ(t.BaseImponible, TImporte(135));
    EXPECT_EQ(t.BaseImponibleIVA[0], TImporte(135));
    EXPECT_EQ(t.PorcentajeIVA[0], TImporte(21));
    EXPECT_EQ(t.ImporteIVA[5], TImporte()); // every field starts at 0
    ASSERT_TRUE(pedidos->CalculaTotalesPedido(1, QStringLiteral("ExcluirAnulados"), t));
    EXPECT_EQ(t.Subtotal, TImporte(100));
    // The Boolean form: the amounts only; the arrays keep what they held.
    TTotalesPedido b;
    b.PorcentajeIVA[0] = TImporte(7);
    ASSERT_TRUE(pedidos->CalculaTotalesPedido(1, true, b));
    EXPECT_EQ(b.Subtotal, TImporte(150));
    EXPECT_EQ(b.PorcentajeIVA[0], TImporte(7));
    EXPECT_EQ(b.BaseImponibleIVA[0], TImporte());
    // Order 0: all 0.
    ASSERT_TRUE(pedidos->CalculaTotalesPedido(0, QString(), t));
    EXPECT_EQ(t.TotalPedido, TImporte());
    // A calculation that fails is a failure, not zero totals.
    Ejecutar("DROP TABLE LPEDIDO");
    EXPECT_FALSE(pedidos->CalculaTotalesPedido(1, QString(), t));
    EXPECT_FALSE(pedidos->Comun().MsgCallBack.isEmpty());
}

TEST(LeerTotalesPedido, ClavesDelTexto)
{
    TTotalesPedido t;
    t.Subtotal = TImporte(3);
    LeerTotalesPedido("BaseImponible1=1,234.5\r\nPorcentajeIVA1=21\r\nTotalPesoNeto=2.5\r\nImporteRgo3=0.52", t);
    EXPECT_EQ(t.BaseImponible, TImporte()); // only its own key fills it
    EXPECT_EQ(t.BaseImponibleIVA[0], TImporte::DeDouble(1234.5));
    EXPECT_EQ(t.PorcentajeIVA[0], TImporte(21));
    EXPECT_EQ(t.PesoNeto, TImporte::DeDouble(2.5));
    EXPECT_EQ(t.ImporteRgo[2], TImporte::DeDouble(0.52));
    EXPECT_EQ(t.Subtotal, TImporte());
    LeerTotalesPedido("BaseImponible=10\r\nBaseImponible1=4", t);
    EXPECT_EQ(t.BaseImponible, TImporte(10));
}

TEST_P(NumeracionTotalesPedidoTest, DiasDeTransito)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, DiasTransito) VALUES (1, 'Uno', 2), (2, 'Dos', 0)");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, CodigoDireccion, DiasTransito) VALUES "
             "(1, 'D3', 3), (1, 'D0', 0), (1, 'NEG', -1), (1, '', 6)");
    struct Caso
    {
        int cliente;
        QString direccion;
        int dias;
    };
    for (const Caso& c : QList<Caso>{{1, "D3", 3}, {1, "D0", 2}, {1, "NEG", -1}, {1, "X", 2}, {1, "", 6},
                                     {2, "X", 0}, {77, "D3", 0}, {1, "' OR '1'='1", 2}}) {
        SCOPED_TRACE(c.direccion.toStdString());
        EXPECT_EQ(pedidos->CalculaDiasTransito(c.cliente, c.direccion), c.dias);
    }
    // The line's departure: the wanted date less the transit days.
    const QDate jit(2026, 4, 10);
    EXPECT_EQ(jit.addDays(-pedidos->CalculaDiasTransito(1, "D3")), QDate(2026, 4, 7));
}

INSTANTIATE_FOR_ENGINES(NumeracionTotalesPedidoTest);
