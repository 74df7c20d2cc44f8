// The bulk e-mailing of invoices and delivery notes on both engines: the customer issue kinds
// against the four boxes as a table, the invoices chosen by ranges (numbers as numbers),
// cancelled, already e-mailed and NULL flags, payment terms, the delivery notes of every state
// chosen by their own instruction, and an invoice marked e-mailed only when its message left.
#include "sales/reports/ListadosVentasFixture.h"

#include "sales/engine/EnvioDocumentosEMail.h"

TEST(EmisionFactura, IssueKindsAgainstTheFourBoxes)
{
    struct Caso
    {
        QString tipo;
        bool normal, email, zne, facturae; // taken by each box alone
    };
    const QList<Caso> casos = {
        {"", true, false, false, false},
        {"Normal", true, false, false, false},
        {"Ambas", true, true, false, false},
        {"Papel", true, false, false, false},
        {"Papel+E-Mail", true, true, false, false},
        {"E-Mail", false, true, false, false},
        {"E-Mail ZNE", false, false, true, false},
        {"E-Mail Factura-e", false, false, false, true},
        // Containment, case-sensitive.
        {"Por E-Mail ZNE y papel", false, false, true, false},
        {"e-mail", false, false, false, false},
        {"E-mail zne", false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, true, false, false, false), c.normal);
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, false, true, false, false), c.email);
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, false, false, true, false), c.zne);
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, false, false, false, true), c.facturae);
        EXPECT_EQ(EmisionDocumentoTomada(c.tipo, true, true, true, true), c.normal || c.email || c.zne || c.facturae);
        EXPECT_FALSE(EmisionDocumentoTomada(c.tipo, false, false, false, false));
    }
}

class EnvioFacturasAlbaranesEMail : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES "
                 "(1, 'Correo', ?), (2, 'Papel', ''), (3, 'ZNE', 'TipoEmisionFactura=E-Mail ZNE'), "
                 "(4, 'Facturae', 'TipoEmisionFactura=E-Mail Factura-e')",
                 {QString("TipoEmisionFactura=E-Mail\r\nTipoEmisionAlbaran=Papel")});
        // number, customer, payment terms, e-mailed, state.
        const QList<QVariantList> facturas = {
            {100, 1, 1, "NO", ""},          {150, 1, 2, QVariant(), QVariant()}, {200, 1, 1, "SI", "Cobrada"},
            {1000, 1, 1, "", ""},           {300, 1, 1, "NO", "Anulada"},        {400, 2, 1, "NO", ""},
            {500, 3, 1, "NO", ""},          {600, 4, 1, "NO", ""}};
        for (const auto& f : facturas)
            Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, EnviadaEMail, Situacion) "
                     "VALUES (?, '2026-03-15', ?, ?, ?, ?)",
                     f);
    }
    QList<qint64> Elegidos(const TDocumentoEnvioEMail& d, TSeleccionEnvioDocumentos s)
    {
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
        QList<qint64> r;
        QString error;
        EXPECT_TRUE(DocumentosAEnviar(Empresa(), d, s, r, error)) << qPrintable(error);
        return r;
    }
};

TEST_P(EnvioFacturasAlbaranesEMail, InvoicesByRangeKindAndSentMark)
{
    TSeleccionEnvioDocumentos s;
    // The defaults: kind "E-Mail"; the NULL flags taken, cancelled and e-mailed ones not.
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({100, 150, 1000}));
    s.Reenviar = true;
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({100, 150, 200, 1000}));
    // Numbers as numbers: 100..200 does not take 1000.
    s.DesdeNumero = 100;
    s.HastaNumero = 200;
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({100, 150, 200}));
    s.DesdeFPago = s.HastaFPago = 2;
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({150}));
    s = {};
    s.EMail = false;
    s.Normal = true;
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({400}));
    s.Normal = false;
    s.EMailZNE = true;
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({500}));
    s.EMailFacturae = true;
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({500, 600}));
}

TEST_P(EnvioFacturasAlbaranesEMail, DeliveryNotesOfEveryStateByTheirOwnInstruction)
{
    Nota(7, 1);
    Nota(8, 2);
    Nota(9, 3);
    Ejecutar("UPDATE ALBARAN SET SituacionEnvio = 'Entregado' WHERE NumeroAlbaran = 7");
    TSeleccionEnvioDocumentos s;
    s.DesdeFecha = QDate(2026, 1, 1);
    // Customer 1 e-mails invoices but wants delivery notes on paper: the invoice kind plays no part.
    EXPECT_EQ(Elegidos(kAlbaranesEnvioEMail, s), QList<qint64>());
    s.Normal = true;
    EXPECT_EQ(Elegidos(kAlbaranesEnvioEMail, s), QList<qint64>({7, 8, 9}));
    // Nothing is marked: the same selection gives the same notes again.
    EXPECT_EQ(Elegidos(kAlbaranesEnvioEMail, s), QList<qint64>({7, 8, 9}));
}

TEST_P(EnvioFacturasAlbaranesEMail, MarkedOnlyWhenTheMessageLeft)
{
    QStringList llamadas;
    const auto enviar = [&](qint64 n) {
        return EnviarFacturaMarcada(Empresa(), n, [&] {
            llamadas << QString::number(n);
            TMDFacturacion::TResultadoEMail e;
            e.Enviado = n != 150;
            e.Motivo = e.Enviado ? QString() : QStringLiteral("sin dirección");
            return e;
        });
    };
    const TResultadoEnvioDocumentos r = EnviarDocumentos({100, 150, 1000}, enviar);
    EXPECT_EQ(llamadas, QStringList({"100", "150", "1000"}));
    EXPECT_EQ(r.Enviados, 2);
    ASSERT_EQ(r.Fallidos.size(), 1);
    EXPECT_EQ(r.Fallidos[0].first, 150);
    EXPECT_EQ(Filas("SELECT NumeroFactura, COALESCE(EnviadaEMail, '-') FROM FACTURA WHERE NumeroFactura IN "
                    "(100, 150, 1000) ORDER BY NumeroFactura"),
              "100,SI\n150,-\n1000,SI");
    // The failing one is taken by the next run; the others only when resent.
    TSeleccionEnvioDocumentos s;
    EXPECT_EQ(Elegidos(kFacturasEnvioEMail, s), QList<qint64>({150}));
}

INSTANTIATE_FOR_ENGINES(EnvioFacturasAlbaranesEMail);
