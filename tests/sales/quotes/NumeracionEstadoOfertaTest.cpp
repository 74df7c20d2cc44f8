// The quote's number (by series, around the web range, typed by hand), its global state, its
// validity date and its totals, on both engines.
#include "OfertasFixture.h"

#include "sales/engine/TotalesVenta.h"

class NumeracionEstadoOfertaTest : public OfertasTest
{
protected:
    void RangoWeb(int desde, int hasta)
    {
        Ejecutar("UPDATE PARAGENE SET RangoOfertasWebDesde = ?, RangoOfertasWebHasta = ?", {desde, hasta});
    }
    void Cabeceras(int desde, int hasta)
    {
        // Only the ends and a few numbers between: the rule reads the highest number.
        for (int n : {desde, (desde + hasta) / 2, hasta})
            Cabecera(n);
    }
};

TEST_P(NumeracionEstadoOfertaTest, NumeroSinSeriesSaltaElRangoWeb)
{
    EXPECT_EQ(ofertas->NuevoNumeroOferta(0), 1);
    RangoWeb(5000, 5999);
    EXPECT_EQ(ofertas->NuevoNumeroOferta(0), 1);
    Cabeceras(1, 4999);
    EXPECT_EQ(ofertas->NuevoNumeroOferta(0), 6000); // 5000 falls inside the range
    Cabeceras(6000, 6010);
    Cabecera(5500); // a web quote does not move the numbering
    EXPECT_EQ(ofertas->NuevoNumeroOferta(0), 6011);
    RangoWeb(0, 0);
    EXPECT_EQ(ofertas->NuevoNumeroOferta(0), 6011);
}

TEST_P(NumeracionEstadoOfertaTest, NumeroPorSerie)
{
    Ejecutar("UPDATE PARAOCLI SET Series = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (12, 6), (7, 2)");
    RangoWeb(5000, 5999); // the web range is no concern of series
    Cabecera(250);
    struct Caso
    {
        qint64 serie;
        qint64 esperado;
    };
    // Series 7 with 2 digits (out of 4..9) numbers with 9: 700000000..799999999.
    for (const Caso& caso : QList<Caso>{{12, 120001}, {7, 700000001}, {99, -1}}) {
        SCOPED_TRACE(caso.serie);
        EXPECT_EQ(ofertas->NuevoNumeroOferta(caso.serie), caso.esperado);
    }
    Cabecera(700000041);
    Cabecera(800000000);
    EXPECT_EQ(ofertas->NuevoNumeroOferta(7), 700000042);
    Cabecera(799999999);
    EXPECT_EQ(ofertas->NuevoNumeroOferta(7), -1); // full
}

TEST_P(NumeracionEstadoOfertaTest, NumeroTecleado)
{
    RangoWeb(100, 199);
    const QString reservado = QStringLiteral(
        "No puede utilizar el número de oferta actual porque está reservado para Ofertas Web. Cambie el dato por "
        "favor.");
    const QString fuera = QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
    struct Caso
    {
        qint64 numero;
        bool nueva;
        QString mensaje;
    };
    for (const Caso& caso : QList<Caso>{{150, true, reservado},
                                        {100, true, reservado},
                                        {199, true, reservado},
                                        {150, false, {}},
                                        {99, true, {}},
                                        {200, true, {}},
                                        {0, true, fuera},
                                        {1000000000, false, fuera},
                                        {999999999, true, {}}}) {
        SCOPED_TRACE(caso.numero);
        EXPECT_EQ(ofertas->ComprobarNumeroOferta(caso.numero, caso.nueva), caso.mensaje);
    }
}

TEST_P(NumeracionEstadoOfertaTest, DosPuestosAlaVezNoRepitenNumero)
{
    TSqlConnection otra;
    ASSERT_TRUE(otra.Open(Params(m_main))) << qPrintable(otra.LastError());
    QList<qint64> intentados;
    const auto resultado = ofertas->InsertarOfertaNumerada(0, [&](qint64 numero) {
        intentados << numero;
        if (intentados.size() == 1) {
            EXPECT_TRUE(otra.Execute("INSERT INTO OFERTA (NumeroOferta, CodigoCliente) VALUES (?, 2)", {numero}).ok);
        }
        return Empresa().Execute("INSERT INTO OFERTA (NumeroOferta, CodigoCliente) VALUES (?, 1)", {numero});
    });
    otra.Close();
    ASSERT_TRUE(resultado.Ok()) << qPrintable(resultado.Fallo.error);
    EXPECT_EQ(intentados, (QList<qint64>{1, 2}));
    EXPECT_EQ(Leer("SELECT CodigoCliente FROM OFERTA WHERE NumeroOferta = 2").toInt(), 1);
}

TEST_P(NumeracionEstadoOfertaTest, EstadoGlobalDeLasLineas)
{
    struct Caso
    {
        QStringList lineas;
        QString esperado;
    };
    const QList<Caso> casos = {
        {{"Aceptada", "Denegada"}, "Resuelta"},
        {{"Aceptada", "Denegada", "Ofertada"}, "Ofertada"},
        {{}, "Resuelta"},
        {{"Sustituida", "Ofertada", "Solicitada"}, "Solicitada"},
        {{"Sustituida", "Aceptada"}, "Sustituida"},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lineas.join(',').toStdString());
        Oferta(++numero, caso.lineas);
        ASSERT_TRUE(ofertas->AsignaEstadoOferta(numero));
        EXPECT_EQ(EstadoGlobal(numero), caso.esperado);
    }
    // The orders' call: lines back to "Ofertada", then the states of their quotes.
    ASSERT_TRUE(ofertas->AsignaEstadoOfertadaLineas({{1, 1}}));
    ASSERT_TRUE(ofertas->AsignaEstadoOfertas({1, 5}));
    EXPECT_EQ(EstadoGlobal(1), "Ofertada");
    EXPECT_EQ(EstadoGlobal(5), "Sustituida");
    // The import's call: the lines take the chosen state, then their quote is recomputed.
    ASSERT_TRUE(ofertas->AsignaEstadoLineas({{1, 1}}, "Aceptada"));
    ASSERT_TRUE(ofertas->AsignaEstadoOfertas({1}));
    EXPECT_EQ(EstadoGlobal(1), "Resuelta");
}

TEST_P(NumeracionEstadoOfertaTest, EstadoQueNoSePuedeEscribirDevuelveFalsoYNoEscribeNada)
{
    Oferta(1, {"Solicitada"});
    Oferta(2, {"Aceptada"});
    Averia("OFERTA", "UPDATE", "NEW.NumeroOferta = 2");
    EXPECT_FALSE(ofertas->AsignaEstadoOferta(2));
    EXPECT_EQ(EstadoGlobal(2), "Ofertada");
    // A batch holding it reports the failure to its caller, who rolls back.
    EXPECT_FALSE(ofertas->AsignaEstadoOfertas({1, 2}));
    QuitarAveria("OFERTA", "UPDATE");
    EXPECT_TRUE(ofertas->AsignaEstadoOferta(2));
    EXPECT_EQ(EstadoGlobal(2), "Resuelta");
}

TEST(FechaValidezOferta, SumaLosDiasDelMes)
{
    // Expected dates worked out with Python's calendar.monthrange:
    // date + timedelta(days=monthrange(year, month)[1]).
    struct Caso
    {
        QDate fecha;
        QDate esperada;
    };
    for (const Caso& caso : QList<Caso>{{{2025, 2, 10}, {2025, 3, 10}},
                                        {{2025, 1, 31}, {2025, 3, 3}},
                                        {{2024, 2, 29}, {2024, 3, 29}},
                                        {{2025, 12, 31}, {2026, 1, 31}}}) {
        SCOPED_TRACE(caso.fecha.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TMDOfertas::FechaValidez(QDateTime(caso.fecha, QTime(0, 0))).date(), caso.esperada);
    }
}

TEST_P(NumeracionEstadoOfertaTest, TotalesIgualesAlCalculoDelPrograma)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, MasaNeta) VALUES ('A', 2.5), ('ECO', 1)");
    Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, DtoComercial, DtoPPago, "
             "TipoPortes, ImportePortes, PorcentajeIVAPortes) VALUES (1, 1, 1, 1, 10, 2, 'En Factura', 15, 21)");
    // Every line counts whatever its state; the eco-tax line only when eco-tax is on; the weight
    // comes from entered lines only.
    struct Linea
    {
        int linea;
        QString articulo;
        double cantidad, importe, iva, rgo;
        QString estado;
    };
    const QList<Linea> lineas = {{1, "A", 3, 100.10, 21, 5.2, "Ofertada"},
                                 {2, "A", 2, 33.33, 10, 0, "Denegada"},
                                 {3, "X", 1, 7.77, 21, 5.2, "Aceptada"},
                                 {9000, "ECO", 5, 1.5, 21, 0, ""}};
    for (const Linea& l : lineas)
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Cantidad, Importe, PorcentajeIVA, "
                 "PorcentajeRgo, Estado) VALUES (1, ?, ?, ?, ?, ?, ?, ?)",
                 {l.linea, l.articulo, l.cantidad, l.importe, l.iva, l.rgo, l.estado});
    Ejecutar("UPDATE PARAFACT SET TieneImpuestoEcologico = 'SI'");

    TDocumentoTotalesVenta d;
    for (const Linea& l : lineas)
        d.Lineas << TLineaTotalesVenta{l.linea,
                                       TImporte::DeDouble(l.importe),
                                       TImporte::DeDouble(l.iva),
                                       TImporte::DeDouble(l.rgo),
                                       TImporte::DeDouble(l.cantidad),
                                       TImporte::DeDouble(l.articulo == "A" ? 2.5 : l.linea >= 9000 ? 1 : 0)};
    d.Cargos << TCargosTotalesVenta{TImporte(), TImporte(15), "En Factura", TImporte(), TImporte(), TImporte(21),
                                    TImporte()};
    d.DtoComercial = TImporte(10);
    d.DtoPPago = TImporte(2);
    TParametrosTotalesVenta p;
    p.ImpuestoEcologico = true;
    p.TodosLosPares = true;
    const QString esperado = TextoTotalesOferta(CalcularTotalesVenta(d, p));

    EXPECT_EQ(Leer("SELECT dbo.fnTelvan_CalculaTotalesOferta(1, '')").toString(), esperado);
    TTotalesOferta t;
    ASSERT_TRUE(ofertas->CalculaTotalesOferta(1, false, t));
    EXPECT_EQ(t, LeerTotalesOferta(esperado));
    EXPECT_DOUBLE_EQ(t[kPesoNetoOferta], 12.5); // 3 × 2.5 + 2 × 2.5, not the eco-tax line
    EXPECT_DOUBLE_EQ(t[kSubtotalOferta], 141.2);
    EXPECT_GT(t[kTotalOferta], t[kBaseImponibleOferta]);
    // An unknown quote has no totals: all 0.
    ASSERT_TRUE(ofertas->CalculaTotalesOferta(99, true, t));
    EXPECT_EQ(t, TTotalesOferta{});
}

TEST_P(NumeracionEstadoOfertaTest, TotalesSumanLasLineasDeCadaParDeTipos)
{
    // Series 8 holds quotes 8000-8999 with VAT included in the amounts.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (8, 4, 'IVA Incluido')");
    // Pairs met out of order and again later, a pair whose lines cancel out (it keeps its place in
    // the breakdown), a line of no amount (it opens no pair) and more pairs than the breakdown's
    // three; amounts whose VAT share rounds differently line by line than summed.
    struct Linea
    {
        int linea;
        double importe, iva, rgo;
    };
    const QList<Linea> lineas = {{1, 10.01, 21, 5.2}, {2, 0.07, 10, 0}, {3, 33.33, 21, 5.2}, {4, 5, 4, 0},
                                 {5, 0, 7, 0}, {6, 0.05, 10, 0}, {7, -5, 4, 0}, {8, 12.34, 0, 0},
                                 {9, 99.99, 21, 5.2}, {10, 0.03, 10, 0}};
    for (const int numero : {1, 8001}) {
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, DtoComercial, DtoEspecial, "
                 "DtoPPago, RgoFinanciacion) VALUES (?, 1, 1, 1, 10, 2.5, 3, 1.5)",
                 {numero});
        TDocumentoTotalesVenta d;
        for (const Linea& l : lineas) {
            Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Cantidad, Importe, PorcentajeIVA, "
                     "PorcentajeRgo, Estado) VALUES (?, ?, 'X', 1, ?, ?, ?, 'Ofertada')",
                     {numero, l.linea, l.importe, l.iva, l.rgo});
            d.Lineas << TLineaTotalesVenta{l.linea, TImporte::DeDouble(l.importe), TImporte::DeDouble(l.iva),
                                           TImporte::DeDouble(l.rgo), TImporte(1), TImporte()};
        }
        d.Cargos << TCargosTotalesVenta{};
        d.DtoComercial = TImporte(10);
        d.DtoEspecial = TImporte::DeDouble(2.5);
        d.DtoPPago = TImporte(3);
        d.RgoFinanciacion = TImporte::DeDouble(1.5);
        TParametrosTotalesVenta p;
        p.IVAIncluido = numero == 8001;
        p.TodosLosPares = true;
        EXPECT_EQ(Leer("SELECT dbo.fnTelvan_CalculaTotalesOferta(?, '')", {numero}).toString(),
                  TextoTotalesOferta(CalcularTotalesVenta(d, p)))
            << numero;
    }
}

INSTANTIATE_FOR_ENGINES(NumeracionEstadoOfertaTest);
