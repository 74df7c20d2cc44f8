// The auxiliary route sheets of quote lines: a quote's documents chosen by number, a document
// without a line, the operations costed for the line's quantity, the valuation rounded to the
// base currency or left out, and a failing statement told with nothing listed.
#include "production/masters/RutaProduccionFixture.h"

#include "production/masters/HojasRutaAuxiliar.h"

namespace
{

class HojasRutaAuxiliar : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"RESPDOC", "RUTAAUX", "OPERAUX", "OPALTAUX", "COMPOAUX", "OFERTA", "LOFERTA"})
            Tabla(QString::fromLatin1(t));
        Articulo("P");
        // The third decimal of the rate is there to make the rounding of the valuation visible.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('CNC', 'Torno CNC', 20.004)");
        // The quote numbers share their first digits, so choosing 123 by a mere text prefix would
        // also bring in 1234.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente) VALUES (123, 5), (1234, 6)");
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, Cantidad, PorcentajeBeneficio, Precio) VALUES "
                 "(123, 1, 10, 20, 50), (123, 2, 4, 0, 9), (1234, 1, 1, 0, 1)");
        for (const char* d : {"123/1", "123/2", "1234/1", "123"})
            Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion) VALUES (?, 'P', '', 'Aux')",
                     {QString::fromLatin1(d)});
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, CodigoOperacion, "
                 "TipoOperacion, CodigoProceso, Descripcion, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, "
                 "Precio) VALUES ('123/1', 'P', '', 10, 'TOR', 'Interna', 'CNC', 'Torneado', 0.5, 0.1, 'Horas', 30)");
        Ejecutar("INSERT INTO OPALTAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, "
                 "CodigoOperacion, TipoOperacion, CodigoProceso) VALUES ('123/1', 'P', '', 10, 1, 'FRE', 'Externa', '7')");
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
                 "Cantidad, Precio, Importe, NumeroOperacion) VALUES ('123/1', 'P', '', 1, 'P', 2, 3, 6, 10)");
    }
    TFilasHojasRutaAuxiliar Generar(const TSeleccionHojasRutaAuxiliar& s)
    {
        THojasRutaAuxiliar h(Empresa(), almacen.get(), modulo.get());
        TFilasHojasRutaAuxiliar f;
        QString error;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the caller still gets f as it was left.
        EXPECT_TRUE(h.Generar(s, f, error)) << qPrintable(error);
        return f;
    }
    static QString Documentos(const TFilasHojasRutaAuxiliar& f)
    {
        QStringList t;
        for (const auto& c : f.Cabeceras)
            t << c.NumeroDocumento;
        return t.join(' ');
    }
};

TEST_P(HojasRutaAuxiliar, QuoteDocumentsByNumber)
{
    struct Caso
    {
        std::optional<qint64> oferta;
        // 0 stands for all the lines of the quote. The document "123", which has no line, is not
        // among them.
        int linea;
        const char* desde;
        const char* hasta;
        const char* documentos;
    };
    // In the third case the bounds are text: "1234/1" falls outside because '4' sorts after '/',
    // and "123" because it is shorter than "123/0". The last case spans everything and shows the
    // order of the list.
    const Caso casos[] = {
        {123, 0, "", "", "123/1 123/2"},
        {123, 2, "", "", "123/2"},
        {std::nullopt, 0, "123/0", "123/9999", "123/1 123/2"},
        {std::nullopt, 0, "", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "123 123/1 123/2 1234/1"},
    };
    for (const Caso& c : casos) {
        TSeleccionHojasRutaAuxiliar s;
        s.NumeroOferta = c.oferta;
        s.LineaOferta = c.linea;
        s.DesdeDocumento = QString::fromUtf8(c.desde);
        // With a quote number the upper bound keeps the selection's own default, so the quote
        // alone decides.
        if (!c.oferta)
            s.HastaDocumento = QString::fromUtf8(c.hasta);
        EXPECT_EQ(Documentos(Generar(s)), c.documentos) << c.desde;
    }
}

TEST_P(HojasRutaAuxiliar, ADocumentWithoutLineHasNoQuantity)
{
    TSeleccionHojasRutaAuxiliar s;
    s.DesdeDocumento = s.HastaDocumento = "123";
    const TFilasHojasRutaAuxiliar f = Generar(s);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    const auto& c = f.Cabeceras[0];
    EXPECT_EQ(c.NumeroDocumentoOrg, 123);
    EXPECT_FALSE(c.LineaDocumentoOrg.has_value());
    EXPECT_FALSE(c.Cantidad.has_value());
    // The customer belongs to the quote and not to its line, so it is known even without one.
    EXPECT_EQ(c.CodigoCliente, 5);
    EXPECT_FALSE(c.PorcentajeBeneficio.has_value() || c.PrecioNeto.has_value());
}

TEST_P(HojasRutaAuxiliar, OperationsCostedForTheLineQuantity)
{
    TSeleccionHojasRutaAuxiliar s;
    s.NumeroOferta = 123;
    s.LineaOferta = 1;
    const TFilasHojasRutaAuxiliar f = Generar(s);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    const auto& c = f.Cabeceras[0];
    EXPECT_EQ(c.Cantidad, 10.0);
    EXPECT_EQ(c.PorcentajeBeneficio, 20.0);
    EXPECT_EQ(c.PrecioNeto, 50.0);
    // Stops the test here, as the next line dereferences the optional.
    ASSERT_TRUE(c.PrecioCosto.has_value());
    EXPECT_DOUBLE_EQ(*c.ImporteBeneficio, *c.PrecioCosto * 0.2);
    // Operation, alternative, separator, separator, title, component.
    ASSERT_EQ(f.Lineas.size(), 6);
    const auto& op = f.Lineas[0];
    // Preparation once and execution per piece: 0.5 + 0.1 x 10 = 1.5 hours. At 30 an hour that is
    // 45, or 4.5 for each of the 10 pieces.
    EXPECT_DOUBLE_EQ(*op.TiempoTotal, 1.5);
    EXPECT_DOUBLE_EQ(*op.PrecioUnitario, 4.5);
    EXPECT_EQ(op.Precio, 30.0);
    EXPECT_FALSE(op.Linea.Cantidad.has_value());
    // 20.004 x 0.6 = 12.0024, rounded to the cent.
    EXPECT_EQ(op.Linea.Valoracion, 12.0);
    const auto& alt = f.Lineas[1];
    EXPECT_EQ(alt.Linea.NumeroOperacion, "Alt");
    EXPECT_EQ(alt.Linea.CodigoOperacion, "FRE");
    // An alternative is listed for information only and carries neither time nor price.
    EXPECT_FALSE(alt.TiempoTotal.has_value() || alt.PrecioUnitario.has_value() || alt.Precio.has_value());
    const auto& comp = f.Lineas[5];
    EXPECT_EQ(comp.Linea.Valoracion, 6.0);
    EXPECT_EQ(comp.PrecioUnitario, 6.0);
    // The component's operation number, 10, takes four places, right-aligned.
    EXPECT_EQ(comp.Linea.Observaciones, "  10" + QString(11, ' ') + "2");
    EXPECT_EQ(comp.NumeroDocumento, "123/1");
}

TEST_P(HojasRutaAuxiliar, UnvaluedLeavesEveryValueEmpty)
{
    TSeleccionHojasRutaAuxiliar s;
    s.NumeroOferta = 123;
    s.LineaOferta = 1;
    // The same line has all these values in the test above, so their absence comes from this flag
    // alone.
    s.Valorado = false;
    const TFilasHojasRutaAuxiliar f = Generar(s);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    const auto& c = f.Cabeceras[0];
    for (const auto* v : {&c.PrecioCosto, &c.PrecioOperaciones, &c.PrecioComponentes, &c.PorcentajeBeneficio,
                          &c.ImporteBeneficio, &c.PrecioNeto})
        EXPECT_FALSE(v->has_value());
    for (const auto& l : f.Lineas)
        EXPECT_FALSE(l.Linea.Valoracion.has_value()) << l.Linea.Linea;
}

TEST_P(HojasRutaAuxiliar, FailingStatementIsToldAndNothingListed)
{
    Ejecutar("DROP TABLE COMPOAUX");
    // Built here and not through the helper, which would report the expected failure as an error
    // of the test.
    THojasRutaAuxiliar h(Empresa(), almacen.get(), modulo.get());
    TFilasHojasRutaAuxiliar f;
    QString error;
    EXPECT_FALSE(h.Generar({}, f, error));
    EXPECT_FALSE(error.isEmpty());
    // Neither list may hold a partial result, such as headers without their lines.
    EXPECT_TRUE(f.Cabeceras.isEmpty() && f.Lineas.isEmpty());
}

} // namespace

// Stands outside the unnamed namespace, whose names remain visible in the rest of the file.
INSTANTIATE_FOR_ENGINES(HojasRutaAuxiliar);
