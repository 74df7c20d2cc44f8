// The monthly invoicing statistics on both engines: the six classifications with and without a
// comparison period (rows, groups, names and totals); cancelled invoices never counted, those
// without a state counted; the central range around central 0; calendar months, and months of
// the end of the invoiced period; the factor; the three orders with ties by code; the comparison
// period filtered, valued and cancelled as the current one (non-computable invoices left out of
// both, the original currency unrounded in both); the deviation texts; the titles.
#include "ListadosVentasFixture.h"

#include "sales/reports/FacturacionMensual.h"

class FacturacionMensual : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CENTRAL", "LCENTRAL", "GRANTAB", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres'), "
                 "(4, 'Cuatro')");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente Uno'), (2, 'Agente Dos')");
        Ejecutar("INSERT INTO RESPCTA (Codigo, Nombre) VALUES (1, 'Resp Uno')");
        Ejecutar("INSERT INTO CENTRAL (Codigo, Nombre) VALUES (5, 'Central Cinco')");
        Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (5, 1, 2)");
        Ejecutar("INSERT INTO GRANALIS (Codigo, CategoriaGrupo, Descripcion) VALUES "
                 "('N', 'ZonaVentas', 'Norte'), ('S', 'ZonaVentas', 'Sur'), ('X', 'Otra', 'Otra')");
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES "
                 "('CLIENTE', '1', 'N'), ('CLIENTE', '3', 'N'), ('CLIENTE', '3', 'S'), "
                 "('CLIENTE', '2', 'X')");
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
        s.DesdeFechaComparativa = QDate(2025, 1, 1);
        s.HastaFechaComparativa = QDate(2025, 12, 31);
    }

    // An invoice of a customer, agent and account manager (NULL when 0) with its gross amount,
    // which is also its first base.
    void Fra(int numero, const QString& fecha, int cliente, int agente, int responsable,
             double bruto, double cambio = 1)
    {
        const auto nulo = [](int v) { return v == 0 ? QVariant() : QVariant(v); };
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, FechaFinalPeriodo, CodigoCliente, "
                 "Nombre, CodigoAgente, CodigoResponsableCuenta, CodigoMoneda, Cambio, "
                 "ImporteBruto, BaseImponible1, Situacion) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, "
                 "?, '')",
                 {numero, fecha, fecha, cliente, QString("Fra %1").arg(cliente), nulo(agente),
                  nulo(responsable), cambio, bruto, bruto});
    }
    // The invoices of both periods: a cancelled one, one without state on the last evening,
    // one of a customer that has invoices only in the comparison period.
    void Facturas()
    {
        Fra(1, "2026-01-10", 1, 1, 1, 100);
        Fra(2, "2026-03-05", 1, 1, 1, 50);
        Fra(3, "2026-02-07", 2, 2, 0, 30);
        Fra(4, "2026-01-20", 3, 2, 1, 20);
        Ejecutar("UPDATE FACTURA SET Situacion = 'Anulada' WHERE NumeroFactura = 4");
        Fra(5, "2026-12-31 18:00:00", 3, 1, 1, 10);
        Ejecutar("UPDATE FACTURA SET Situacion = NULL WHERE NumeroFactura = 5");
        Fra(11, "2025-01-15", 1, 1, 1, 80);
        Fra(12, "2025-02-10", 2, 2, 0, 30);
        Fra(13, "2025-06-01", 4, 2, 0, 40);
    }

    QVector<TFilaFacturacionMensual> Leer(const std::function<bool()>& Cancelado = {})
    {
        QVector<TFilaFacturacionMensual> filas;
        QString error;
        EXPECT_TRUE(FilasFacturacionMensual(Empresa(), modulo.get(), s, filas, error, Cancelado))
            << qPrintable(error);
        return filas;
    }
    static QString Numero(const TImporte& v) { return QString::number(v.ADouble(), 'g', 12); }
    // "group|group description|code|name|total" and, with a comparison, "|comparison total".
    QStringList Totales()
    {
        QStringList r;
        for (const auto& f : Leer()) {
            QString t = QStringList{f.CodigoPrefijo, f.DescripcionPrefijo,
                                    QString::number(f.Codigo), f.Nombre, Numero(f.Saldos[12])}
                            .join('|');
            if (s.Comparativa)
                t += '|' + Numero(f.SaldosComparativa[12]);
            r << t;
        }
        return r;
    }
    // The months with an amount, "month:amount", of the current and the comparison period.
    static QString Meses(const TFilaFacturacionMensual& f)
    {
        QStringList a, c;
        for (int i = 0; i < 12; ++i) {
            if (!f.Saldos[i].EsCero())
                a << QString("%1:%2").arg(i + 1).arg(Numero(f.Saldos[i]));
            if (!f.SaldosComparativa[i].EsCero())
                c << QString("%1:%2").arg(i + 1).arg(Numero(f.SaldosComparativa[i]));
        }
        return a.join(' ') + " / " + c.join(' ');
    }
    TSeleccionFacturacionMensual s;
};

TEST_P(FacturacionMensual, SeisClasificacionesConYSinComparativa)
{
    Facturas();
    s.CategoriaGrupo = "ZonaVentas";
    const struct {
        const char* tipo;
        QStringList sin, con;
    } casos[] = {
        {"Cliente",
         {"||1|Fra 1|150", "||2|Fra 2|30", "||3|Fra 3|10"},
         {"||1|Fra 1|150|80", "||2|Fra 2|30|30", "||3|Fra 3|10|0", "||4|Fra 4|0|40"}},
        // Customer 2's only group is of another category; customer 3 has two of this one.
        {"GrupoAnalisis",
         {"||2|Fra 2|30", "N|Norte|1|Fra 1|150", "N,S||3|Fra 3|10"},
         {"||2|Fra 2|30|30", "||4|Fra 4|0|40", "N|Norte|1|Fra 1|150|80", "N,S||3|Fra 3|10|0"}},
        {"Agente",
         {"||1|Agente Uno|160", "||2|Agente Dos|30"},
         {"||1|Agente Uno|160|80", "||2|Agente Dos|30|70"}},
        {"Agente/Cliente",
         {"1|Agente Uno|1|Fra 1|150", "1|Agente Uno|3|Fra 3|10", "2|Agente Dos|2|Fra 2|30"},
         {"1|Agente Uno|1|Fra 1|150|80", "1|Agente Uno|3|Fra 3|10|0", "2|Agente Dos|2|Fra 2|30|30",
          "2|Agente Dos|4|Fra 4|0|40"}},
        {"Central",
         {"0||1|Fra 1|150", "0||3|Fra 3|10", "5|Central Cinco|2|Fra 2|30"},
         {"0||1|Fra 1|150|80", "0||3|Fra 3|10|0", "0||4|Fra 4|0|40",
          "5|Central Cinco|2|Fra 2|30|30"}},
        {"ResponsableCuenta",
         {"||1|Resp Uno|160", "||0||30"},
         {"||1|Resp Uno|160|80", "||0||30|70"}},
    };
    for (const auto& c : casos) {
        s.TipoClasificacion = c.tipo;
        s.Comparativa = false;
        EXPECT_EQ(Totales(), c.sin) << c.tipo;
        s.Comparativa = true;
        EXPECT_EQ(Totales(), c.con) << c.tipo;
    }
}

TEST_P(FacturacionMensual, CentralCeroMesesFactorYFechaDePeriodo)
{
    Facturas();
    s.Comparativa = true;
    const auto filas = Leer();
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(Meses(filas[0]), "1:100 3:50 / 1:80");
    EXPECT_EQ(Meses(filas[2]), "12:10 / ");
    EXPECT_EQ(Meses(filas[3]), " / 6:40");
    // Customers without central are central 0: in the default range, out from 1.
    s.Comparativa = false;
    s.DesdeCentralCompra = 1;
    EXPECT_EQ(Totales(), QStringList({"||2|Fra 2|30"}));
    s.DesdeCentralCompra = 0;
    s.HastaCentralCompra = 4;
    EXPECT_EQ(Totales(), QStringList({"||1|Fra 1|150", "||3|Fra 3|10"}));
    s.HastaCentralCompra = 9999;
    // Two years: both Januaries into January.
    s.DesdeFecha = QDate(2025, 1, 1);
    s.DesdeCliente = s.HastaCliente = 1;
    EXPECT_EQ(Meses(Leer().value(0)), "1:180 3:50 / ");
    // The factor divides each invoice before it is added, rounded to the base currency.
    Fra(6, "2026-04-01", 1, 1, 1, 1234.4);
    s.Factor = 1000;
    EXPECT_EQ(Meses(Leer().value(0)), "1:0.18 3:0.05 4:1.23 / ");
    EXPECT_TRUE(TituloFacturacionMensual(s).contains("Importes x 1000. "));
    // The end of the invoiced period gives the month and the period.
    s.Factor = 1;
    s.DesdeFecha = QDate(2026, 1, 1);
    Ejecutar("UPDATE FACTURA SET FechaFinalPeriodo = '2025-12-31' WHERE NumeroFactura = 1");
    Ejecutar("UPDATE FACTURA SET FechaFinalPeriodo = '2026-05-31' WHERE NumeroFactura = 11");
    s.ConsiderarFechaPeriodoFacturacion = true;
    EXPECT_EQ(Meses(Leer().value(0)), "3:50 4:1234.4 5:80 / ");
    s.ConsiderarFechaPeriodoFacturacion = false;
    EXPECT_EQ(Meses(Leer().value(0)), "1:100 3:50 4:1234.4 / ");
}

TEST_P(FacturacionMensual, OrdenesConEmpatesPorCodigo)
{
    Fra(1, "2026-01-10", 3, 1, 1, 50);
    Fra(2, "2026-01-10", 1, 1, 1, 50);
    Fra(3, "2026-01-10", 2, 1, 1, 70);
    Fra(4, "2026-01-10", 4, 1, 1, 10);
    const struct {
        const char* orden;
        QList<qint64> codigos;
    } casos[] = {{"Descendente", {2, 1, 3, 4}}, {"Ascendente", {4, 1, 3, 2}}, {"Codigo", {1, 2, 3, 4}}};
    for (const auto& c : casos) {
        s.Ordenacion = c.orden;
        QList<qint64> codigos;
        for (const auto& f : Leer())
            codigos << f.Codigo;
        EXPECT_EQ(codigos, c.codigos) << c.orden;
    }
}

TEST_P(FacturacionMensual, ComparativaFiltradaValoradaYCanceladaComoElPeriodo)
{
    Facturas();
    s.Comparativa = true;
    s.DesdeCliente = s.HastaCliente = 1;
    // A note of each period replaces that period's invoice of customer 1 in January: both are
    // non-computable and left out of their period.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, TipoFacturaRectificativa, "
             "NumeroFacturaRectificada) VALUES (50, '2026-02-01', 1, 'Sustitucion', '1'), "
             "(51, '2025-02-01', 1, 'Sustitucion', '11')");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea) VALUES (50, 1), (51, 1)");
    EXPECT_EQ(Totales(), QStringList({"||1|Fra 1|50|0"}));
    s.ExcluirNoComputables = false;
    EXPECT_EQ(Totales(), QStringList({"||1|Fra 1|150|80"}));
    // In the original currency the base is taken as it stands in both periods.
    Fra(7, "2026-07-01", 1, 1, 1, 10.005, 2);
    Fra(17, "2025-07-01", 1, 1, 1, 10.005, 2);
    s.EnMonedaOriginal = s.EnBaseImponible = true;
    s.DesdeFactura = 7;
    auto filas = Leer();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(Numero(filas[0].Saldos[6]), "10.005");
    EXPECT_EQ(Numero(filas[0].SaldosComparativa[6]), "10.005");
    // Converted, both are rounded to the base currency alike.
    s.EnMonedaOriginal = false;
    filas = Leer();
    EXPECT_EQ(Numero(filas.value(0).Saldos[6]), "20.01");
    EXPECT_EQ(Numero(filas.value(0).SaldosComparativa[6]), "20.01");
    // Esc is heard in the comparison period too: asked for each invoice of both.
    s.DesdeFactura = s.DesdeCliente = 0;
    s.HastaCliente = 999999999;
    int preguntas = 0;
    QVector<TFilaFacturacionMensual> vacias;
    QString error;
    EXPECT_FALSE(FilasFacturacionMensual(Empresa(), modulo.get(), s, vacias, error,
                                         [&] { return ++preguntas == 8; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(preguntas, 8);
    preguntas = 0;
    Leer([&] { return ++preguntas > 100; });
    EXPECT_EQ(preguntas, 9); // 5 of this year (the cancelled one left out), 4 of the last
}

TEST_P(FacturacionMensual, DesviacionesYTitulos)
{
    EXPECT_EQ(DesviacionFacturacionMensual(TImporte::DeDouble(110), TImporte::DeDouble(100)), "10%");
    EXPECT_EQ(DesviacionFacturacionMensual(TImporte(), TImporte::DeDouble(40)), "-100%");
    EXPECT_EQ(DesviacionFacturacionMensual(TImporte::DeDouble(110), TImporte()), "");
    s.TipoClasificacion = "GrupoAnalisis";
    for (const char* categoria : {"Zona Ventas", "ZonaVentas"}) {
        s.CategoriaGrupo = categoria;
        EXPECT_EQ(TituloClasificacionFacturacionMensual(s), "Z.Ventas") << categoria;
    }
    s.CategoriaGrupo = "Zona";
    EXPECT_EQ(TituloClasificacionFacturacionMensual(s), "Zona");
    s.TipoClasificacion = "Agente";
    EXPECT_EQ(TituloFacturacionMensual(s),
              "Estadística de Facturación Mensual por Agente (01/01/2026 - 31/12/2026). "
              "Importes x 1. ");
    s.Comparativa = true;
    EXPECT_EQ(TituloFacturacionMensual(s),
              "Estadística de Facturación Mensual por Agente (01/01/2026 - 31/12/2026). "
              "Importes x 1. Comparativa (01/01/2025 - 31/12/2025)");
}

TEST_P(FacturacionMensual, UnErrorSeDice)
{
    Ejecutar("DROP TABLE LCENTRAL");
    QVector<TFilaFacturacionMensual> filas;
    QString error;
    EXPECT_FALSE(FilasFacturacionMensual(Empresa(), modulo.get(), s, filas, error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_FOR_ENGINES(FacturacionMensual);
