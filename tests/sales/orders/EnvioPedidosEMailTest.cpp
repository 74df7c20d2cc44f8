// The batch e-mailing of orders on both engines: the issue-kind rule as a table, the selection
// of orders by ranges (numbers as numbers) and by their customers' issue kind, and a failing
// sending named while the others are sent.
#include "PedidosFixture.h"

#include "sales/engine/EnvioDocumentosEMail.h"

TEST(EmisionDocumento, IssueKindByTheBoxes)
{
    struct Caso
    {
        QString tipo;
        bool normal, email; // taken by "Papel o Normal" alone, by "E-Mail" alone
    };
    // An empty kind behaves as the normal one, the two combined spellings answer to either box,
    // and an unknown text such as "Otra cosa" is taken by neither box, not even with both ticked.
    const QList<Caso> casos = {{"", true, false},           {"Normal", true, false}, {"Papel", true, false},
                               {"E-Mail", false, true},     {"Ambas", true, true},   {"Papel+E-Mail", true, true},
                               {"Otra cosa", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, true, false), c.normal);
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, false, true), c.email);
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, true, true), c.normal || c.email);
        // With no box ticked nothing is taken, whatever the kind.
        EXPECT_FALSE(EmisionDocumentoTomada(c.tipo, false, false));
    }
}

class EnvioPedidosEMailTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked again here before touching the tables.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The kind is read from a name=value line of Instrucciones. Customer 2 has no such line
        // and so counts as normal; customer 3 has it on the second line, after a CRLF.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES (1, 'Correo', 'TipoEmisionPedido=E-Mail'), "
                 "(2, 'Papel', ''), (3, 'Ambos', ?)",
                 {QString("Otra=1\r\nTipoEmisionPedido=Papel+E-Mail")});
        // Each pair is order number and customer. Number 11 is inserted after 100, so the
        // ascending lists expected below cannot come from insertion order, and sorting as text
        // would put 100 before 11.
        const int pedidos[][2] = {{9, 1}, {10, 2}, {100, 3}, {11, 1}};
        for (const auto& p : pedidos)
            Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, Estado) VALUES (?, '2026-03-01', ?, "
                     "'Pendiente')",
                     {p[0], p[1]});
    }
    // The selection is taken by value, so the year set here, which covers the date of every
    // inserted order, does not alter the caller's copy.
    QList<qint64> Pedidos(TSeleccionEnvioDocumentos s)
    {
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
        QList<qint64> r;
        QString error;
        EXPECT_TRUE(DocumentosAEnviar(Empresa(), kPedidosEnvioEMail, s, r, error)) << qPrintable(error);
        return r;
    }
};

TEST_P(EnvioPedidosEMailTest, OrdersByRangeAndIssueKind)
{
    TSeleccionEnvioDocumentos s;
    // The default selection takes e-mail kinds only: 10 is left out because customer 2 has no
    // e-mail kind.
    EXPECT_EQ(Pedidos(s), QList<qint64>({9, 11, 100}));
    s.Normal = true;
    EXPECT_EQ(Pedidos(s), QList<qint64>({9, 10, 11, 100}));
    s.EMail = false;
    EXPECT_EQ(Pedidos(s), QList<qint64>({10, 100}));
    // Numbers are ranged as numbers: 9 to 11 does not take 100.
    s = {};
    s.DesdeNumero = 9;
    // Order 10 is inside the range but is still dropped by its customer's kind, since the reset
    // brought back the default boxes.
    s.HastaNumero = 11;
    EXPECT_EQ(Pedidos(s), QList<qint64>({9, 11}));
}

TEST_P(EnvioPedidosEMailTest, AFailingSendingIsNamedAndTheOthersGo)
{
    QList<qint64> enviados;
    // The failure is placed in the middle, so 100 appearing in the list proves that the loop went
    // on after it.
    const TResultadoEnvioDocumentos r = EnviarDocumentos({9, 11, 100}, [&](qint64 p) {
        TMDFacturacion::TResultadoEMail e;
        e.Enviado = p != 11;
        if (!e.Enviado)
            e.Motivo = "sin dirección";
        enviados << p;
        return e;
    });
    EXPECT_EQ(enviados, QList<qint64>({9, 11, 100}));
    EXPECT_EQ(r.Enviados, 2);
    ASSERT_EQ(r.Fallidos.size(), 1);
    EXPECT_EQ(r.Fallidos[0].first, 11);
    EXPECT_EQ(r.Fallidos[0].second, "sin dirección");
}

INSTANTIATE_FOR_ENGINES(EnvioPedidosEMailTest);
