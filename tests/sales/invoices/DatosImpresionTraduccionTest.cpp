// The heading rows of the invoice lines in the customer's language: the delivery-note and order
// headings are translated (whole texts and texts with variable parts), the lines themselves
// keep their own text, and a customer without a language gets the Spanish headings.
#include "DatosImpresionFacturaFixture.h"

#include "core/data/module/TModuloDatos.h"

class LineasTraducidas : public DatosImpresionFacturaTest
{
protected:
    void SetUp() override
    {
        DatosImpresionFacturaTest::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The cache is reached through the class and outlives a single test. It is emptied before
        // the rows go in, and again in TearDown(), so that no texts carry over between tests.
        TModuloDatos::CacheTraducciones().clear();
        // Only success matters here, not the count: a failed query is taken to mean that the table
        // has yet to be created.
        const TSqlResult existe = General().Execute("SELECT COUNT(*) FROM TXIDIOMA");
        if (!existe.ok) {
            TOpcionesCreacionTabla opciones;
            opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
            QString tabla = "TXIDIOMA";
            ASSERT_TRUE(CreacionTablaOK(tabla, General(), {}, -1, opciones));
        }
        // The key is the Spanish heading with its markers still in place. With 11 and 02/03/2026
        // for \X1 and \X2, the first pair gives "Delivery note 11 of 02/03/2026".
        for (const auto& [clave, texto] : {std::pair{"Albarán \\X1 del \\X2", "Delivery note \\X1 of \\X2"},
                                           std::pair{"Su Pedido: \\X1", "Your order: \\X1"}}) {
            const TSqlResult r = General().Execute("INSERT INTO TXIDIOMA (Idioma, ClaveTexto, Texto) VALUES ('EN', ?, ?)",
                                                   {QString::fromUtf8(clave), QString::fromUtf8(texto)});
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
        }
    }
    void TearDown() override
    {
        TModuloDatos::CacheTraducciones().clear();
        DatosImpresionFacturaTest::TearDown();
    }
};

TEST_P(LineasTraducidas, CabecerasEnElIdiomaDelCliente)
{
    Factura(100);
    Nota(11, Dia(2), {{"SuPedido", "PED-11"}});
    Linea(11, 1, 100, {{"Descripcion", "Línea del albarán"}});
    Parametro("LineasAlternativasFactura", "NumeroAlbaran+FechaAlbaran+SuPedido");
    // Must be the same day as the note's Dia(2), formatted as the headings print it: 02/03/2026.
    const QString fecha = QDate(2026, 3, 2).toString("dd/MM/yyyy");
    const struct
    {
        const char* idioma;
        QStringList textos;
    } casos[] = {
        {"EN", {"Delivery note 11 of " + fecha, "Your order: PED-11", "Línea del albarán\r\n"}},
        {"", {"Albarán 11 del " + fecha, "Su Pedido: PED-11", "Línea del albarán\r\n"}},
        // A language without entries keeps the Spanish text.
        {"FR", {"Albarán 11 del " + fecha, "Su Pedido: PED-11", "Línea del albarán\r\n"}},
    };
    // The loop does not clear the translation cache, so the cases after EN also check that its
    // texts are not reused for another language.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        Ejecutar("UPDATE CLIENTE SET Idioma = ? WHERE Codigo = 1", {QString::fromUtf8(c.idioma)});
        ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo);
        QStringList textos;
        for (const QString& fila : Lineas(100))
            textos << fila.section('|', 1);
        EXPECT_EQ(textos, c.textos);
        datos.reset();
    }
}

INSTANTIATE_FOR_ENGINES(LineasTraducidas);
