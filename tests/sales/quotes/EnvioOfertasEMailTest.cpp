// The quotes a bulk e-mailing chooses, on both engines: the issue kind of the customer's quote
// instruction against each combination of boxes (a quote taken by both once), numbers ranged as
// numbers, a customer range from 0 taking the quotes without customer, and the last day of the
// date range taken whole.
#include "OfertasFixture.h"

#include "sales/engine/EnvioDocumentosEMail.h"

class EnvioOfertasEMailTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customer 4 has only the orders' issue kind: for quotes it has none.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES (1, 'Correo', 'TipoEmisionOferta=E-Mail'), "
                 "(2, 'Papel', ''), (3, 'Ambos', ?), (4, 'Pedidos', 'TipoEmisionPedido=E-Mail')",
                 {QString("Otra=1\r\nTipoEmisionOferta=Papel+E-Mail")});
        const int filas[][2] = {{9, 1}, {10, 2}, {100, 3}, {11, 1}, {12, 4}};
        for (const auto& o : filas)
            OfertaDe(o[0], o[1], QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoMoneda, Cambio, EstadoGlobal) "
                 "VALUES (13, ?, 1, 1, 'Ofertada')",
                 {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    }
    void OfertaDe(int numero, int cliente, const QDateTime& fecha)
    {
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, CodigoMoneda, Cambio, "
                 "EstadoGlobal) VALUES (?, ?, ?, 2, 1, 1, 'Ofertada')",
                 {numero, fecha, cliente});
    }
    QList<qint64> Ofertas(TSeleccionEnvioDocumentos s)
    {
        if (!s.DesdeFecha.isValid())
            s.DesdeFecha = QDate(2026, 1, 1);
        if (!s.HastaFecha.isValid())
            s.HastaFecha = QDate(2026, 12, 31);
        QList<qint64> r;
        QString error;
        EXPECT_TRUE(DocumentosAEnviar(Empresa(), kOfertasEnvioEMail, s, r, error)) << qPrintable(error);
        return r;
    }
};

TEST_P(EnvioOfertasEMailTest, TipoDeEmisionPorCasillas)
{
    const struct
    {
        bool normal, email;
        QList<qint64> ofertas;
    } casos[] = {
        {false, true, {9, 11, 100}},
        {true, false, {10, 12, 13, 100}},
        {true, true, {9, 10, 11, 12, 13, 100}},
        {false, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("normal %1, e-mail %2").arg(c.normal).arg(c.email).toStdString());
        TSeleccionEnvioDocumentos s;
        s.Normal = c.normal;
        s.EMail = c.email;
        EXPECT_EQ(Ofertas(s), c.ofertas);
    }
}

TEST_P(EnvioOfertasEMailTest, RangosDeNumerosClientesYFechas)
{
    TSeleccionEnvioDocumentos s;
    s.Normal = true;
    // Numbers as numbers: 9 to 11 does not take 100.
    s.DesdeNumero = 9;
    s.HastaNumero = 11;
    EXPECT_EQ(Ofertas(s), QList<qint64>({9, 10, 11}));
    // A customer range from 0 takes the quote without customer; from 1 it does not.
    s = {};
    s.Normal = true;
    s.EMail = false;
    s.HastaCliente = 2;
    EXPECT_EQ(Ofertas(s), QList<qint64>({10, 13}));
    s.DesdeCliente = 1;
    EXPECT_EQ(Ofertas(s), QList<qint64>({10}));
    // The agent range: 2 alone, or from 3 (nobody).
    s = {};
    s.Normal = true;
    s.DesdeAgente = s.HastaAgente = 2;
    EXPECT_EQ(Ofertas(s), QList<qint64>({9, 10, 11, 12, 100}));
    s.DesdeAgente = 3;
    s.HastaAgente = 9999;
    EXPECT_TRUE(Ofertas(s).isEmpty());
    // The last day counts whole, the day after does not.
    OfertaDe(200, 2, QDateTime(QDate(2026, 3, 2), QTime(15, 30)));
    OfertaDe(201, 2, QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    s = {};
    s.Normal = true;
    s.DesdeNumero = 200;
    s.DesdeFecha = QDate(2026, 3, 2);
    s.HastaFecha = QDate(2026, 3, 2);
    EXPECT_EQ(Ofertas(s), QList<qint64>({200}));
}

INSTANTIATE_FOR_ENGINES(EnvioOfertasEMailTest);
