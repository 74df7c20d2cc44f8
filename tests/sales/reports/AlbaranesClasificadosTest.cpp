// The classified delivery-note listing's rows on both engines: the situations, the open ranges
// that admit notes without customer, agent, manager or grouping, the equality of equal bounds,
// the article bounds cut to 20 characters, the three valuations (price and amount through the
// same conversion), the captions of the five classifications, the non-computable lines left
// out one by one, and a line whose note is missing.
#include "ListadosVentasFixture.h"

#include "sales/reports/AlbaranesClasificados.h"

class AlbaranesClasificados : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente Uno')");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (2, 'Agente Dos')");
        Ejecutar("INSERT INTO RESPCTA (Codigo, Nombre) VALUES (3, 'Resp Tres')");
        Ejecutar("INSERT INTO AGRPCION (Codigo, Descripcion) VALUES ('G1', 'Grupo Uno')");
        Nota(10, 1);
        Ejecutar(
            "UPDATE ALBARAN SET CodigoAgente = 2, CodigoResponsableCuenta = 3, CodigoFPago = 1, "
            "CodigoAgrupacion = 'G1' WHERE NumeroAlbaran = 10");
        LineaNota(10, 1, "A", 2, 10);
        LineaNota(10, 2, "B", 1, 5);
        Nota(11, 0); // no customer, agent, manager, payment method or grouping
        LineaNota(11, 1, "A", 3, 10, 900);
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
    }

    QStringList Lineas(const TSeleccionAlbaranesClasificados& sel)
    {
        QString error;
        const auto l = LineasAlbaranesClasificados(Empresa(), sel, error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        QStringList r;
        for (const auto& x : l)
            r << QString("%1/%2").arg(x.NumeroAlbaran).arg(x.Linea);
        return r;
    }

    TSeleccionAlbaranesClasificados s;
};

TEST_P(AlbaranesClasificados, SituacionesYRangosAbiertos)
{
    EXPECT_EQ(Lineas(s), QStringList({"10/1", "10/2"}));
    s.ListarFacturados = true;
    // The note without customer, agent, manager, payment method or grouping is in the open ranges.
    EXPECT_EQ(Lineas(s), QStringList({"10/1", "10/2", "11/1"}));
    s.ListarPendientes = false;
    EXPECT_EQ(Lineas(s), QStringList({"11/1"}));
    s.ListarPendientes = true;
    const struct {
        std::function<void(TSeleccionAlbaranesClasificados&)> cambio;
        QStringList esperadas;
    } casos[] = {
        {[](auto& x) { x.DesdeCodigoCliente = x.HastaCodigoCliente = 5; }, {}},
        {[](auto& x) { x.DesdeCodigoCliente = x.HastaCodigoCliente = 1; }, {"10/1", "10/2"}},
        {[](auto& x) { x.DesdeCodigoAgente = 1; }, {"10/1", "10/2"}},
        {[](auto& x) { x.DesdeCodigoResponsableCuenta = x.HastaCodigoResponsableCuenta = 3; },
         {"10/1", "10/2"}},
        {[](auto& x) { x.DesdeCodigoFPago = 1; }, {"10/1", "10/2"}},
        {[](auto& x) { x.DesdeCodigoAgrupacion = "G"; }, {"10/1", "10/2"}},
        {[](auto& x) { x.DesdeCodigoArticulo = x.HastaCodigoArticulo = "B"; }, {"10/2"}},
        {[](auto& x) { x.DesdeNumeroAlbaran = x.HastaNumeroAlbaran = 11; }, {"11/1"}},
        {[](auto& x) { x.HastaFecha = QDate(2026, 3, 9); }, {}},
        // The upper date takes its whole day.
        {[](auto& x) { x.HastaFecha = QDate(2026, 3, 10); }, {"10/1", "10/2", "11/1"}},
    };
    for (const auto& c : casos) {
        TSeleccionAlbaranesClasificados x = s;
        x.ListarFacturados = true;
        c.cambio(x);
        EXPECT_EQ(Lineas(x), c.esperadas);
    }
}

TEST_P(AlbaranesClasificados, ArticuloCortadoA20YNotaInexistente)
{
    const QString codigo = "ABCDEFGHIJKLMNOPQRST";
    LineaNota(10, 3, codigo, 1, 1);
    s.DesdeCodigoArticulo = s.HastaCodigoArticulo = codigo + "UVWXY";
    EXPECT_EQ(Lineas(s), QStringList({"10/3"}));
    // A line whose note is not in ALBARAN has no header to list it under.
    LineaNota(99, 1, "A", 1, 1);
    s = {};
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    EXPECT_FALSE(Lineas(s).contains("99/1"));
}

TEST_P(AlbaranesClasificados, TresValoraciones)
{
    Nota(12, 1, "2026-03-11", 1.2);
    LineaNota(12, 1, "A", 1, 100);
    Nota(13, 1, "2026-03-12", 0);
    LineaNota(13, 1, "A", 2, 7);
    s.DesdeNumeroAlbaran = 12;
    s.HastaNumeroAlbaran = 13;
    QString error;
    const auto valores = [&](const QString& valoracion) {
        s.TipoValoracion = valoracion;
        QStringList r;
        for (const auto& l : LineasAlbaranesClasificados(Empresa(), s, error))
            r << QString::number(l.PrecioLinea, 'f', 4) + " " +
                     QString::number(l.ImporteLinea, 'f', 2);
        return r;
    };
    EXPECT_EQ(valores("Sin Valorar"), QStringList({"0.0000 0.00", "0.0000 0.00"}));
    EXPECT_EQ(valores("En Moneda Original"), QStringList({"100.0000 100.00", "7.0000 14.00"}));
    // The rate through the program's conversion for both: inverted it divides (83.33), otherwise
    // it multiplies (120.00); a rate of 0 counts as 1 for the price as for the amount.
    ParametroGeneral("TipoCambioInvertido", "SI");
    EXPECT_EQ(valores("En Moneda Base"), QStringList({"83.3333 83.33", "7.0000 14.00"}));
    ParametroGeneral("TipoCambioInvertido", "NO");
    EXPECT_EQ(valores("En Moneda Base"), QStringList({"120.0000 120.00", "7.0000 14.00"}));
}

TEST_P(AlbaranesClasificados, RotulosDeLasCincoClasificaciones)
{
    s.ListarFacturados = true;
    const struct {
        const char* clasificacion;
        QString prefijo, grupo, codigo, descripcion; // of the first line
        QStringList orden;
    } casos[] = {
        {"Albaran",
         "",
         "10, Fecha: 10/03/2026,  Cliente: 1 - Nombre Albaran 10,  Su Pedido: SP10,  T.Agrupación: "
         "Grupo Uno",
         "A",
         "Desc A",
         {"10/1", "10/2", "11/1"}},
        {"Cliente",
         "0 - Nombre Albaran 11",
         "11, Fecha: 10/03/2026,  Su Pedido: SP11",
         "A",
         "Desc A",
         {"11/1", "10/1", "10/2"}},
        {"Articulo",
         "",
         "A - Desc A",
         "10/1",
         "Cliente: 1-Nombre Albaran 10, Su Pedido: SP10",
         {"10/1", "11/1", "10/2"}},
        {"Agente",
         "0",
         "11, Fecha: 10/03/2026, Cliente: 0 - Nombre Albaran 11,  Su Pedido: SP11",
         "A",
         "Desc A",
         {"11/1", "10/1", "10/2"}},
        {"ResponsableCuenta",
         "0",
         "11, Fecha: 10/03/2026, Cliente: 0 - Nombre Albaran 11,  Su Pedido: SP11",
         "A",
         "Desc A",
         {"11/1", "10/1", "10/2"}},
    };
    QString error;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clasificacion);
        s.TipoClasificacion = c.clasificacion;
        const auto l = LineasAlbaranesClasificados(Empresa(), s, error);
        // Rows without customer, agent or manager sort first on one engine and last on the other.
        const auto primera = std::find_if(l.begin(), l.end(), [&](const auto& x) {
            return QString("%1/%2").arg(x.NumeroAlbaran).arg(x.Linea) == c.orden[0];
        });
        ASSERT_NE(primera, l.end());
        EXPECT_EQ(primera->DescripcionGrupoPrefijo, c.prefijo);
        EXPECT_EQ(primera->DescripcionGrupo, c.grupo);
        EXPECT_EQ(primera->Codigo, c.codigo);
        EXPECT_EQ(primera->DescripcionDetalle, c.descripcion);
        EXPECT_EQ(ConGrupoPrefijoAlbaranes(c.clasificacion), !c.prefijo.isEmpty());
    }
    EXPECT_EQ(TituloAlbaranesClasificados(s),
              "Listado de Albaranes por ResponsableCuenta (01/01/2026 - 31/12/2026)");
    // Under the customer, the master's name; the agent and manager with theirs.
    const auto prefijoDe10 = [&](const char* clasificacion) {
        s.TipoClasificacion = clasificacion;
        for (const auto& x : LineasAlbaranesClasificados(Empresa(), s, error))
            if (x.NumeroAlbaran == 10)
                return x.DescripcionGrupoPrefijo;
        return QString();
    };
    EXPECT_EQ(prefijoDe10("Cliente"), "1 - Cliente Uno");
    EXPECT_EQ(prefijoDe10("Agente"), "2 - Agente Dos");
    EXPECT_EQ(prefijoDe10("ResponsableCuenta"), "3 - Resp Tres");
}

TEST_P(AlbaranesClasificados, NoComputablesFueraLineaALinea)
{
    s.ListarFacturados = true;
    // None in the view: nothing is left out.
    EXPECT_EQ(Lineas(s).size(), 3);
    Ejecutar("UPDATE ALBARAN SET TipoFacturaRectificativa = 'Sustitucion', "
             "NumeroFacturaRectificada = '900' "
             "WHERE NumeroAlbaran = 10");
    EXPECT_EQ(Lineas(s), QStringList({"11/1"}));
    s.ExcluirNoComputables = false;
    EXPECT_EQ(Lineas(s).size(), 3);
}

INSTANTIATE_FOR_ENGINES(AlbaranesClasificados);
