// The supplier-quote module on both engines: request and quote states from their lines (and
// nothing written when the lines cannot be read), pending and taken quantities, quote numbers by
// series and by the highest, quote totals by the purchase totals calculation, and the quote's
// e-mail with the print suffix of its outcome for that run only.
#include "purchasing/ComprasFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "sales/engine/TotalesVenta.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

// Drives the quote module against real tables: rows go in by SQL, one method of the module is
// called, and its answer or the stored state is checked. The fixture adds the request and quote
// tables and supplier 30 to the purchasing fixture, and the helpers hang their rows on that
// supplier. Helper headers carry the state 'X', so any other state read back was written by the
// module. Line states and header states are separate steps: a test changes a line first and then
// asks for the header to be worked out again.
class OfertasProveedor : public ComprasTest
{
protected:
    void SetUp() override
    {
        ComprasTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // asked here before the session is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAOPRO", "SOLICTD", "LSOLICTD", "OFERTAP", "LOFERTAP"})
            Tabla(QString::fromLatin1(t));
        Proveedor(30);
        ofertas = std::make_unique<TMDOfProveedor>(sesion->Database);
    }
    void TearDown() override
    {
        // The module was built on the session's database, so it is released before the base
        // fixture's own teardown.
        ofertas.reset();
        ComprasTest::TearDown();
    }
    // Writes a request with its lines numbered by their place in the list, the first being 1. An
    // empty list gives a header alone.
    void Solicitud(int numero, const QList<std::pair<double, const char*>>& lineas)
    {
        Ejecutar("INSERT INTO SOLICTD (NumeroSolicitud, CodigoProveedor, EstadoGlobal) VALUES (?, 30, 'X')", {numero});
        int n = 0;
        for (const auto& [cantidad, estado] : lineas)
            Ejecutar("INSERT INTO LSOLICTD (NumeroSolicitud, Linea, CodigoProveedor, Cantidad, Estado) "
                     "VALUES (?, ?, 30, ?, ?)",
                     {numero, ++n, cantidad, QLatin1String(estado)});
    }
    void Oferta(int numero, const QList<std::pair<double, const char*>>& lineas, int solicitud = 0)
    {
        Ejecutar("INSERT INTO OFERTAP (NumeroOferta, CodigoProveedor, CodigoMoneda, Cambio, EstadoGlobal) "
                 "VALUES (?, 30, 1, 1, 'X')",
                 {numero});
        int n = 0;
        for (const auto& [cantidad, estado] : lineas) {
            ++n;
            Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoProveedor, Cantidad, Estado, NumeroSolicitud, "
                     "LineaSolicitud) VALUES (?, ?, 30, ?, ?, ?, 1)",
                     {numero, n, cantidad, QLatin1String(estado), solicitud});
        }
    }
    // Table and key column are put into the text because a placeholder can stand only for a value;
    // the number is bound.
    QString Estado(const char* tabla, const char* clave, int numero)
    {
        return Leer(QStringLiteral("SELECT EstadoGlobal FROM %1 WHERE %2 = ?").arg(QLatin1String(tabla), QLatin1String(clave)),
                    {numero})
            .toString();
    }
    std::unique_ptr<TMDOfProveedor> ofertas;
};

TEST_P(OfertasProveedor, EstadosDeSolicitudesYOfertas)
{
    struct TCaso
    {
        QList<std::pair<double, const char*>> lineas;
        const char* esperado;
    };
    // An accepted and a denied line are both settled, so the quote is resolved; one line still
    // "Ofertada" keeps it open. A quote without lines counts as resolved.
    const TCaso casos[] = {{{{1, "Aceptada"}, {1, "Denegada"}}, "Resuelta"},
                           {{}, "Resuelta"},
                           {{{1, "Aceptada"}, {1, "Ofertada"}}, "Ofertada"}};
    int numero = 0;
    for (const TCaso& k : casos) {
        // The cases become quotes 1, 2 and 3. Quote 1, with its accepted and its denied line, is
        // used again further down.
        Oferta(++numero, k.lineas);
        EXPECT_TRUE(ofertas->AsignaEstadoOferta(numero));
        EXPECT_EQ(Estado("OFERTAP", "NumeroOferta", numero), QLatin1String(k.esperado)) << numero;
    }
    Solicitud(1, {{10, "Terminada"}, {5, "Terminada"}});
    EXPECT_TRUE(ofertas->AsignaEstadoSolicitud(1));
    EXPECT_EQ(Estado("SOLICTD", "NumeroSolicitud", 1), "Terminada");
    // A quote line made from it deleted: its request line and the request are pending again.
    EXPECT_TRUE(ofertas->AsignaEstadoPendienteLSolicitud(1, 2));
    // The call before changed only the line; the header follows when it is worked out again. One
    // pending line of the two is enough, though the other is still "Terminada".
    EXPECT_TRUE(ofertas->AsignaEstadoSolicitud(1));
    EXPECT_EQ(Estado("SOLICTD", "NumeroSolicitud", 1), "Pendiente");
    EXPECT_TRUE(ofertas->AsignaEstadoOfertadaLOferta(1, 1));
    EXPECT_TRUE(ofertas->AsignaEstadoOferta(1));
    EXPECT_EQ(Estado("OFERTAP", "NumeroOferta", 1), "Ofertada");

    // Number 0: nothing to do; a missing header: false.
    EXPECT_TRUE(ofertas->AsignaEstadoOferta(0));
    EXPECT_TRUE(ofertas->AsignaEstadoSolicitud(0));
    EXPECT_TRUE(ofertas->AsignaEstadoPendienteLSolicitud(0, 1));
    // Unlike 0, which means no document, 99 is a number that should have a header and has none.
    EXPECT_FALSE(ofertas->AsignaEstadoOferta(99));
    EXPECT_FALSE(ofertas->AsignaEstadoSolicitud(99));
    // Lines that cannot be read write nothing and answer false (never "Resuelta" by default).
    Ejecutar("DROP TABLE LOFERTAP");
    EXPECT_FALSE(ofertas->AsignaEstadoOferta(1));
    // Still the state written before the table was dropped. A quote with no lines resolves, so an
    // unreadable table must not be taken for an empty one.
    EXPECT_EQ(Estado("OFERTAP", "NumeroOferta", 1), "Ofertada");
    EXPECT_FALSE(ofertas->AsignaEstadoOfertadaLOferta(1, 1));
    Tabla(QStringLiteral("LOFERTAP"));
}

TEST_P(OfertasProveedor, CantidadesPendientes)
{
    // Three request lines of 100 each: the first partly taken, the second taken beyond its
    // quantity, the third finished.
    Solicitud(1, {{100, "Pendiente"}});
    Solicitud(2, {{100, "Pendiente"}});
    Solicitud(3, {{100, "Terminada"}});
    Oferta(11, {{30, "Ofertada"}, {50, "Ofertada"}}, 1);
    Oferta(12, {{60, "Ofertada"}, {50, "Ofertada"}}, 2);
    Oferta(13, {{10, "Ofertada"}}, 3);
    // 100 requested less 30 + 50 quoted leaves 20 pending and 80 taken.
    EXPECT_EQ(ofertas->CantidadPendienteLSolicitud(1, 1), 20);
    EXPECT_EQ(ofertas->CantidadOfertadaLSolicitud(1, 1), 80);
    // 60 + 50 = 110 exceeds the 100 requested; the answer stops at 0 instead of giving -10.
    EXPECT_EQ(ofertas->CantidadPendienteLSolicitud(2, 1), 0) << "never negative";
    // Only 10 of 100 were quoted, but a request line in "Terminada" has nothing pending whatever
    // the difference.
    EXPECT_EQ(ofertas->CantidadPendienteLSolicitud(3, 1), 0);
    // A line that does not exist, and request 0 below, answer 0.
    EXPECT_EQ(ofertas->CantidadPendienteLSolicitud(1, 9), 0);
    EXPECT_EQ(ofertas->CantidadPendienteLSolicitud(0, 1), 0);

    Oferta(20, {{100, "Aceptada"}, {100, "Ofertada"}});
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Cantidad, NumeroOferta, LineaOferta) VALUES (1, 1, 40, 20, 2)");
    EXPECT_EQ(ofertas->CantidadPendienteLOferta(20, 1), 0) << "accepted: nothing left to order";
    EXPECT_EQ(ofertas->CantidadPendienteLOferta(20, 2), 60);
    EXPECT_EQ(ofertas->CantidadPedidaLOferta(20, 2), 40);
    EXPECT_EQ(ofertas->CantidadPedidaLOferta(20, 9), 0);
}

TEST_P(OfertasProveedor, NumerosDeOferta)
{
    EXPECT_EQ(ofertas->NuevoNumeroOferta(12), 1) << "no series: the highest plus one";
    // The read comes before the UPDATE because an UPDATE on a table without its row would change
    // nothing and the series would stay off.
    ASSERT_TRUE(ofertas->Parametro(QStringLiteral("IdRegistro")).isValid()) << "row 1 written on first read";
    Ejecutar("UPDATE PARAOPRO SET Series = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (12, 6), (4, 3)");
    // Series 12 with 6 digits covers 120000 to 129999, and its first number is 120001.
    EXPECT_EQ(ofertas->NuevoNumeroOferta(12), 120001);
    // 120007 lies inside the range of series 12 and 130001 above it, so the next number is 120008
    // and not 130002.
    Oferta(120007, {});
    Oferta(130001, {});
    EXPECT_EQ(ofertas->NuevoNumeroOferta(12), 120008);
    EXPECT_EQ(ofertas->NuevoNumeroOferta(4), 400000001) << "3 digits count as 9";
    // Starts as true so that the false checked below must come from the call: a series that does
    // not exist answers -1 without being a failure.
    bool error = true;
    EXPECT_EQ(ofertas->NuevoNumeroOferta(99, &error), -1);
    EXPECT_FALSE(error);
}

// The quote's totals are the purchase calculation's over OFERTAP and LOFERTAP: what the same
// order would total.
TEST_P(OfertasProveedor, TotalesComoLosDeUnPedido)
{
    // Quote 5 and order 5 share only the number. They get the same header percentages and the same
    // lines, so any difference in the totals would come from the calculation.
    Oferta(5, {});
    PedidoC(5);
    for (const char* tabla : {"OFERTAP", "PEDIDOC"})
        Ejecutar(QStringLiteral("UPDATE %1 SET DtoComercial = 10, DtoPPago = 2, RgoFinanciacion = 1.5").arg(QLatin1String(tabla)));
    // Amount, VAT rate and surcharge rate. The first and third lines share a rate pair, so a
    // negative amount is netted inside one base: 33.33 - 4.99 = 28.34 before discounts.
    const double lineas[][3] = {{33.33, 21, 5.2}, {12.5, 10, 0}, {-4.99, 21, 5.2}};
    int n = 0;
    for (const auto& l : lineas) {
        ++n;
        Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, Importe, PorcentajeIVA, PorcentajeRgo, Estado) "
                 "VALUES (5, ?, ?, ?, ?, 'Ofertada')",
                 {n, l[0], l[1], l[2]});
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Importe, PorcentajeIVA, PorcentajeRgo, Estado) "
                 "VALUES (5, ?, ?, ?, ?, 'Pendiente')",
                 {n, l[0], l[1], l[2]});
    }
    TTotalesOfertaP t;
    ASSERT_TRUE(ofertas->CalculaTotalesOferta(5, t));
    TTotalesPedidoC p;
    ASSERT_TRUE(compras->CalculaTotalesPedido(5, QString(), p));
    // Guards the comparisons that follow: two totals of zero would also be equal and prove
    // nothing.
    EXPECT_FALSE(p.TotalPedido.EsCero());
    EXPECT_EQ(t.TotalOferta, p.TotalPedido);
    EXPECT_EQ(t.BaseImponible, p.BaseImponible);
    EXPECT_EQ(t.Impuestos, p.Impuestos);
    EXPECT_EQ(t.ImporteDtoComercial, p.ImporteDtoComercial);
    EXPECT_EQ(t.ImporteRgoFinanciacion, p.ImporteRgoFinanciacion);
    // 33.33 + 12.50 - 4.99 = 40.84, the sum of the lines before the header's discounts.
    EXPECT_EQ(t.Subtotal.Texto(2), "40,84");
    // The variable still holds quote 5's figures, so the zero total shows that number 0 clears
    // what it was given.
    EXPECT_TRUE(ofertas->CalculaTotalesOferta(0, t));
    EXPECT_TRUE(t.TotalOferta.EsCero());
    EXPECT_FALSE(ofertas->CalculaTotalesOferta(99, t));
}

// The quote e-mailed to its supplier: a resolved quote with a denied line prints "Denegada", an
// all-accepted one "Aceptada", an open one no suffix, and a later run carries none of it.
TEST_P(OfertasProveedor, OfertaPorEMail)
{
    QTemporaryDir carpeta;
    // The temporary folder is a setting outside the fixture, so its value is kept and put back at
    // the end.
    const QString anterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = carpeta.path();
    Oferta(7, {{1, "Aceptada"}, {1, "Denegada"}});
    Oferta(8, {{1, "Aceptada"}});
    Oferta(9, {{1, "Ofertada"}});
    // The headers start as 'X'; the suffix depends on the outcome, so the states are worked out
    // before anything is sent.
    for (int n : {7, 8, 9})
        ofertas->AsignaEstadoOferta(n);
    QStringList impresos, peticiones;
    facturacion->AccesoPrograma = [](const QString&) { return true; };
    // Stands in for the mail program: it keeps the request text and reports success.
    facturacion->EnviarEMail = [&](const QString& datos, const QString&, QString&) {
        peticiones << datos;
        return true;
    };
    ofertas->Facturacion = facturacion.get();
    // The hook is static and this lambda refers to a local list, so it is unset before the test
    // ends.
    TMDOfProveedor::ListadoOfertaPPDF() = [&](qint32 oferta, qint32 proveedor, const QString&, const QString&,
                                              const QString& opciones, const QString& ruta, QString&) {
        impresos << QStringLiteral("%1/%2:%3").arg(oferta).arg(proveedor).arg(opciones);
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    };
    // Quote 9 runs straight after 7, and 7 again after 8: a suffix left behind by one run would
    // show in the next entry of the list.
    for (int n : {7, 9, 8, 7})
        EXPECT_TRUE(ofertas->EnviarOfertaPorEMail(n).Enviado) << n;
    EXPECT_EQ(impresos, QStringList({"7/30:SufijoImpresoOferta=Denegada", "9/30:", "8/30:SufijoImpresoOferta=Aceptada",
                                     "7/30:SufijoImpresoOferta=Denegada"}));
    // Asserted because the loop below reads the first element.
    ASSERT_EQ(peticiones.size(), 4);
    // The request is a text of Key=Value lines. Whole lines are compared, so "NumeroDocumento=7"
    // would not be satisfied by a number such as 70.
    for (const char* linea : {"Destinatario=Proveedor", "CodigoDestinatario=30", "Documento=Oferta", "NumeroDocumento=7"})
        EXPECT_TRUE(peticiones[0].split("\r\n").contains(QLatin1String(linea))) << linea;
    // Four PDFs were written in the folder, and none may remain, not even in a subfolder.
    EXPECT_FALSE(QDirIterator(carpeta.path(), QDir::Files, QDirIterator::Subdirectories).hasNext());
    EXPECT_FALSE(ofertas->EnviarOfertaPorEMail(99).Enviado);
    TMDOfProveedor::ListadoOfertaPPDF() = nullptr;
    // Quote 7 was sent twice above; without a listing to print it the same call is refused.
    EXPECT_FALSE(ofertas->EnviarOfertaPorEMail(7).Enviado);
    ConfiguracionInicio().CarpetaTemporal = anterior;
}

INSTANTIATE_FOR_ENGINES(OfertasProveedor);
