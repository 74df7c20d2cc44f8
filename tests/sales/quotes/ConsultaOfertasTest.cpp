// What the quote-line and quote queries read and write, on both engines: the denial-reason codes
// of a selection, what was ordered of a quote line, the quotes' revision counts, the set-based
// totals against the database function on 200 lines, and the bulk state change one quote at a
// time.
#include "OfertasFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "sales/quotes/ConsultaOfertas.h"
#include "stock/ReglasPendientes.h"

class ConsultaOfertasTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno')");
    }
    // The quote-line query's rows over a condition, as "quote/line" -> values of the fields.
    TFilasOfertas Lineas(const QString& condicion, const QVariantList& valores = {})
    {
        const TSqlResult s =
            Empresa().Execute(SqlConsultaLineasOferta({}, condicion, "L.NumeroOferta, L.Linea"), valores);
        EXPECT_TRUE(s.ok) << qPrintable(s.error);
        return TFilasOfertas(s.rows.begin(), s.rows.end());
    }
    static QStringList Claves(const TFilasOfertas& filas)
    {
        QStringList c;
        for (const auto& f : filas)
            c << f[0].toString() + "/" + f[1].toString();
        return c;
    }
    void LineaPedidoDeOferta(int pedido, int linea, int oferta, int lineaOferta, double cantidad)
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, NumeroOferta, "
                 "LineaOferta) VALUES (?, ?, 'A', ?, 'Pendiente', ?, ?)",
                 {pedido, linea, cantidad, oferta, lineaOferta});
    }
    void Motivo(int oferta, int linea, const QVariant& motivo)
    {
        Ejecutar("UPDATE LOFERTA SET CodigoMotivoDenegacion = ? WHERE NumeroOferta = ? AND Linea = ?",
                 {motivo, oferta, linea});
    }
};

TEST_P(ConsultaOfertasTest, DenialReasonCodesOfASelection)
{
    struct Caso
    {
        QStringList estados;
        QList<int> elegidos, codigos;
    };
    const Caso casos[] = {
        {{"Denegada"}, {2, 5}, {2, 5}},                 // only denied lines: no 0
        {{"Solicitada", "Denegada"}, {2}, {2, 0}},      // the other states' lines have no reason
        {{"Denegada"}, {}, {}},                         // no reason chosen: no condition
        {{"Solicitada", "Ofertada"}, {2, 5}, {}},       // reasons only count with denied lines
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estados.join(",").toStdString());
        EXPECT_EQ(CodigosMotivoDenegacion(c.estados, c.elegidos), c.codigos);
    }
    // On the data: a line without reason (NULL or 0) stays with the other states.
    Oferta(1, {"Denegada", "Denegada", "Denegada", "Solicitada", "Solicitada"});
    Motivo(1, 1, 2);
    Motivo(1, 2, 5);
    Motivo(1, 3, 7);
    Motivo(1, 5, 0);
    for (const auto& [estados, claves] :
         {std::pair{QStringList{"Denegada"}, QStringList{"1/1", "1/2"}},
          std::pair{QStringList{"Denegada", "Solicitada"}, QStringList{"1/1", "1/2", "1/4", "1/5"}}}) {
        QVariantList valores;
        QStringList marcas;
        for (const QString& e : estados) {
            marcas << "?";
            valores << e;
        }
        const QString condicion = "L.Estado IN (" + marcas.join(',') + ") AND " +
                                  CondicionMotivosDenegacion(estados, {2, 5}, valores);
        EXPECT_EQ(Claves(Lineas(condicion, valores)), claves);
    }
}

// A quote line ordered as 3 + 4 units at 10: 7 and 70; a line never ordered shows nothing.
TEST_P(ConsultaOfertasTest, WhatWasOrderedOfALine)
{
    Cabecera(1);
    LineaOferta(1, 1, "Aceptada", "A", 7, 10);
    LineaOferta(1, 2, "Ofertada", "A", 2, 10);
    Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (3, 'Precio')");
    Motivo(1, 2, 3);
    Cabecera(11);
    LineaOferta(11, 1, "Ofertada", "A", 5, 10);
    LineaPedidoDeOferta(1, 1, 1, 1, 3);
    LineaPedidoDeOferta(2, 1, 1, 1, 4);
    LineaPedidoDeOferta(2, 2, 11, 2, 9); // another line of another quote
    const TFilasOfertas filas = Lineas("1 = 1");
    ASSERT_EQ(Claves(filas), QStringList({"1/1", "1/2", "11/1"}));
    const QStringList campos = CamposLineasOferta();
    const auto valor = [&](int fila, const char* campo) { return filas[fila][campos.indexOf(campo)]; };
    EXPECT_DOUBLE_EQ(valor(0, "CantidadAceptada").toDouble(), 7);
    EXPECT_DOUBLE_EQ(valor(0, "ImporteAceptado").toDouble(), 70);
    EXPECT_TRUE(valor(1, "CantidadAceptada").isNull());
    EXPECT_TRUE(valor(1, "ImporteAceptado").isNull());
    EXPECT_EQ(valor(1, "DescripcionDen").toString(), "Precio");
    EXPECT_TRUE(valor(2, "CantidadAceptada").isNull());
}

// Quote 120 revised as 121 and 122: 120 counts two revisions, all three belong to a chain; in
// the revision history none is marked.
TEST_P(ConsultaOfertasTest, RevisionCountsAndMarks)
{
    for (int n : {119, 120, 121, 122})
        Cabecera(n);
    Ejecutar("UPDATE OFERTA SET NumeroOfertaOrigen = 120 WHERE NumeroOferta IN (121, 122)");
    Ejecutar("UPDATE OFERTA SET NumeroOfertaOrigen = 0 WHERE NumeroOfertaOrigen IS NULL");
    const TSqlResult s = Empresa().Execute(SqlConsultaOfertas({}, "1 = 1"));
    ASSERT_TRUE(s.ok) << qPrintable(s.error);
    QStringList campos;
    TFilasOfertas filas(s.rows.begin(), s.rows.end());
    ASSERT_EQ(CompletarOfertas(Empresa(), {{}, "1 = 1", {}}, true, "EUR", campos, filas), "");
    ASSERT_EQ(filas.size(), 4);
    const int revisiones = int(campos.indexOf("Revisiones")), origen = int(campos.indexOf("NumeroOfertaOrigen"));
    QStringList cuentas, marcas, historial;
    for (const auto& f : filas) {
        cuentas << f[revisiones].toString();
        marcas << MarcaRevisiones(f[origen], f[revisiones], false);
        historial << MarcaRevisiones(f[origen], f[revisiones], true);
    }
    EXPECT_EQ(cuentas, QStringList({"0", "2", "0", "0"}));
    EXPECT_EQ(marcas, QStringList({"", "*", "*", "*"}));
    EXPECT_EQ(historial, QStringList({"", "", "", ""}));
}

// 50 quotes of 4 lines in three currencies, with discounts, charges and lines of several VAT
// rates: the totals of the one pass equal the database function's for every quote, in the
// quote's currency and the base currency, with rates kept plain and inverted.
TEST_P(ConsultaOfertasTest, SetBasedTotalsEqualTheFunction)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES "
             "(2, 'M2', 'M2', 1.1, 2), (3, 'M3', 'M3', 0.75, 0)");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES ('ART1', 'Uno', 0.5)");
    for (int o = 1; o <= 50; ++o) {
        const int moneda = 1 + o % 3;
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, EstadoGlobal, DtoComercial, "
                 "DtoPPago, ImportePortes, TipoPortes, PorcentajeIVAPortes) VALUES (?, 1, ?, ?, 'Ofertada', ?, ?, ?, "
                 "'En Factura', 21)",
                 {o, moneda, moneda == 1 ? 1 : 0.5 + o * 0.037, o % 5, o % 3 * 1.5, o % 2 * 7.25});
        for (int l = 1; l <= 4; ++l) {
            const double cantidad = 1 + (o * l) % 9, precio = 0.99 * l + o * 0.13;
            const double importe = ImporteLineaDecimales(cantidad, precio, l % 3 * 5, o % 2 * 2.5, 0, 2);
            Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                     "Dto1, Dto2, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?)",
                     {o, l, l == 1 ? "ART1" : "ART2", cantidad, precio, l % 3 * 5, o % 2 * 2.5, importe,
                      l % 2 ? 21 : 10, l == 4 ? 5.2 : 0, l == 3 ? "Denegada" : "Ofertada"});
        }
    }
    for (const bool invertido : {false, true}) {
        Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = ?", {invertido ? "SI" : "NO"});
        for (const bool enBase : {false, true}) {
            SCOPED_TRACE(std::string(invertido ? "inverted" : "plain") + (enBase ? " in base" : " own"));
            const TSqlResult s = Empresa().Execute(SqlConsultaOfertas({}, "1 = 1"));
            ASSERT_TRUE(s.ok) << qPrintable(s.error);
            QStringList campos;
            TFilasOfertas filas(s.rows.begin(), s.rows.end());
            ASSERT_EQ(CompletarOfertas(Empresa(), {{}, "1 = 1", {}}, enBase, "EUR", campos, filas), "");
            ASSERT_EQ(filas.size(), 50);
            for (const auto& f : filas) {
                const int o = f[campos.indexOf("NumeroOferta")].toInt();
                SCOPED_TRACE(o);
                const TTotalesOferta t = LeerTotalesOferta(
                    Leer("SELECT dbo.fnTelvan_CalculaTotalesOferta(?, ?)", {o, enBase ? "EnMonedaBase" : ""})
                        .toString());
                EXPECT_NEAR(f[campos.indexOf("BaseImponible")].toDouble(), Redondear(2, t[kBaseImponibleOferta]), 1e-9);
                EXPECT_NEAR(f[campos.indexOf("TotalOferta")].toDouble(), Redondear(2, t[kTotalOferta]), 1e-9);
                if (enBase) {
                    EXPECT_NEAR(f[campos.indexOf("TotalOfertaBase")].toDouble(), t[kTotalOferta], 1e-9);
                    EXPECT_EQ(f[campos.indexOf("AbreviaturaMoneda")].toString(), "EUR");
                }
            }
        }
    }
}

TEST_P(ConsultaOfertasTest, BulkStateChangeOneQuoteAtATime)
{
    Oferta(1, {"Solicitada", "Ofertada"});
    Oferta(2, {"Ofertada"});
    Oferta(3, {"Solicitada", "Solicitada"});
    const QVector<TLineaOferta> lineas = {{1, 1}, {2, 1}, {1, 2}, {3, 1}};
    QList<int> recalculadas;
    const TResultadoCambioEstado r =
        CambiarEstadoLineasOferta(sesion->Database, lineas, "Aceptada", [&](int oferta, QString& error) {
            recalculadas << oferta;
            if (oferta == 2) {
                error = "fallo simulado";
                return false;
            }
            return ofertas->AsignaEstadoOferta(oferta);
        });
    EXPECT_EQ(recalculadas, QList<int>({1, 2, 3})); // once per quote
    EXPECT_EQ(r.Cambiadas, 3);
    EXPECT_EQ(r.Fallos, QStringList{"Oferta 2: fallo simulado"});
    const auto estado = [&](int o, int l) {
        return Leer("SELECT Estado FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?", {o, l}).toString();
    };
    EXPECT_EQ(estado(1, 1), "Aceptada");
    EXPECT_EQ(estado(1, 2), "Aceptada");
    EXPECT_EQ(EstadoGlobal(1), "Resuelta");
    // The failed quote is left as it was; the one after it still changed its chosen line only.
    EXPECT_EQ(estado(2, 1), "Ofertada");
    EXPECT_EQ(estado(3, 1), "Aceptada");
    EXPECT_EQ(estado(3, 2), "Solicitada");
    EXPECT_EQ(EstadoGlobal(3), "Solicitada");
}

INSTANTIATE_FOR_ENGINES(ConsultaOfertasTest);
