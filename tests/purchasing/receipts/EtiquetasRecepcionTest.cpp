// Labels of received goods on both engines: rows by ranges and by list entries, two entries over
// one line giving two rows, the copies settings, the supplier's code before the article's own
// alternative code, the sales tariff's price, the receipt's responsibility and the order of the
// keys with and without classing by article.
#include "purchasing/RecepcionesFixture.h"

#include "purchasing/receipts/EtiquetasRecepcion.h"

class EtiquetasRecepcion : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PROVARTI", "TARIFA", "RESPDOC", "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        Proveedor(30);
        Articulo("B");
        Articulo("A");
        Articulo("C");
        Ejecutar("UPDATE ARTICULO SET CodigoEAN = '8412345678905', CodigoAlternativo = 'ALT-A' WHERE Codigo = 'A'");
        Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT-B' WHERE Codigo = 'B'");
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (30, 'B', 'PROV-B')");
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A', 2, 12.5)");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (7, 'Marta')");
        Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, AprobadoPor) VALUES ('ENTRADA', '55|', 7, 0)");
        Entrada(55);
        Entrada(56);
        // 55/1: B 3.6 (unit 0); 55/2: A 2 (unit 5); 55/3: C 1; 56/1: A 4.
        for (const auto& [n, l, art, cant, cant2] : {std::tuple{55, 1, "B", 3.6, 0.0}, {55, 2, "A", 2.0, 5.0},
                                                     {55, 3, "C", 1.0, 0.0}, {56, 1, "A", 4.0, 0.0}})
            Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Cantidad2, CodigoProveedor, "
                     "NumeroLote) VALUES (?, ?, ?, ?, ?, 30, 'LT')",
                     {n, l, QString::fromLatin1(art), cant, cant2});
    }

    // "receipt/line/article/copies" per row.
    static QString Resumen(const QList<QVariantMap>& filas)
    {
        QStringList r;
        for (const QVariantMap& f : filas)
            r << QStringLiteral("%1/%2/%3/%4")
                     .arg(f["NumeroRegistro"].toInt())
                     .arg(f["Linea"].toInt())
                     .arg(f["CodigoArticulo"].toString())
                     .arg(f["NumeroCopias"].toInt());
        return r.join(' ');
    }

    QList<QVariantMap> Filas(const QList<TSeleccionEtiquetas>& s)
    {
        TEtiquetasRecepcion e(Empresa());
        return e.Filas(s);
    }
};

TEST_P(EtiquetasRecepcion, PorRangosYCopias)
{
    const auto rango = [](const QString& copias) {
        return TSeleccionEtiquetas{"55", "55", "0", "9999", "", QString(30, 'z'), copias};
    };
    EXPECT_EQ(Resumen(Filas({rango("2")})), "55/1/B/2 55/2/A/2 55/3/C/2");
    EXPECT_EQ(Resumen(Filas({rango("Por Cantidad")})), "55/1/B/4 55/2/A/2 55/3/C/1");
    // A line without a unit quantity takes its quantity.
    EXPECT_EQ(Resumen(Filas({rango("Por Cantidad Unitaria")})), "55/1/B/4 55/2/A/5 55/3/C/1");
    // Article bounds compare as texts; an all-"z" upper bound is open.
    EXPECT_EQ(Resumen(Filas({{"0", "999", "0", "9999", "B", "C", "1"}})), "55/1/B/1 55/3/C/1");
    EXPECT_EQ(Resumen(Filas({{"56", "56", "", "", "", "zz", "1"}})), "56/1/A/1");
}

TEST_P(EtiquetasRecepcion, PorEntradasDeLaLista)
{
    // The entry's copies win; empty copies take the window's setting.
    QList<TSeleccionEtiquetas> lista{TSeleccionEtiquetas::DeEntrada("55|55|2|2||zzzz|3", "1"),
                                     TSeleccionEtiquetas::DeEntrada("55|56|1|2|A|A|", "Por Cantidad")};
    const QList<QVariantMap> filas = Filas(lista);
    EXPECT_EQ(Resumen(filas), "55/2/A/3 55/2/A/2 56/1/A/4");
    // Each entry is a request: line 55/2 twice, told apart by the key's last column.
    EXPECT_NE(filas[0]["Orden"], filas[1]["Orden"]);
}

TEST_P(EtiquetasRecepcion, CodigosPrecioYResponsabilidad)
{
    TEtiquetasRecepcion e(Empresa());
    e.NumeroTarifa = "2";
    const QList<QVariantMap> f = e.Filas({{"55", "56", "0", "9999", "", "zzzz", "1"}});
    ASSERT_EQ(f.size(), 4);
    // The supplier's code first, else the article's own, else none.
    EXPECT_EQ(f[0]["CodigoAlternativo"].toString(), "PROV-B");
    EXPECT_EQ(f[1]["CodigoAlternativo"].toString(), "ALT-A");
    EXPECT_EQ(f[2]["CodigoAlternativo"].toString(), "");
    EXPECT_EQ(f[1]["CodigoEAN"].toString(), "8412345678905");
    EXPECT_DOUBLE_EQ(f[1]["PrecioVenta"].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(f[0]["PrecioVenta"].toDouble(), 0);
    EXPECT_EQ(f[0]["NombreRealizadoPor"].toString(), "Marta");
    EXPECT_FALSE(f[3].contains("NombreRealizadoPor"));
    EXPECT_EQ(f[0]["NumeroLote"].toString(), "LT");
    EXPECT_EQ(f[0]["Prefijo"].toString(), "Prefijo");
    e.ClasificadoPorArticulo = true;
    EXPECT_EQ(e.Filas({{"55", "55", "1", "1", "", "zzzz", "1"}})[0]["Prefijo"].toString(), "B");
    // A cancelled walk keeps nothing more.
    e.Cancelado = [] { return true; };
    EXPECT_TRUE(e.Filas({{"55", "56", "0", "9999", "", "zzzz", "1"}}).isEmpty());
}

TEST(EtiquetasRecepcionCopias, Ajustes)
{
    struct TCaso { const char* ajuste; double cantidad, cantidad2; int copias; };
    for (const TCaso& c : {TCaso{"Por Cantidad", 2.6, 0, 3}, {"Por Cantidad Unitaria", 2, 0, 2},
                           {"Por Cantidad Unitaria", 2, 7, 7}, {"4", 9, 9, 4}, {"Por Cantidad", 1e9, 0, 1}})
        EXPECT_EQ(TEtiquetasRecepcion::Copias(c.ajuste, c.cantidad, c.cantidad2), c.copias) << c.ajuste;
}

INSTANTIATE_FOR_ENGINES(EtiquetasRecepcion);
