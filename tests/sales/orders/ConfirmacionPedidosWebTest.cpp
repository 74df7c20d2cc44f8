// The rows of the web basket confirmation on both engines: baskets in number order with their
// lines numbered from 1 in line order, the copies and CIF of the customer, the description
// rules, the letterhead's separator, the customer's conditions and totals when valued, and
// nothing of either when not.
#include "CestasYPromocionesFixture.h"

#include "platform/base/SaltoLinea.h"
#include "sales/orders/ConfirmacionPedidosWeb.h"

class ConfirmacionPedidosWebTest : public CestasYPromocionesTest
{
protected:
    void SetUp() override
    {
        CestasYPromocionesTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that method, so it is
        // checked again here before touching the tables.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPEDI", "RESPCTA", "FPAGO", "TRANSPRT", "RESPDOC", "OPERARIO", "TARIFA", "CLIEARTI",
                              "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC", "PARAALMA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, CopiasPedido, Tarifa) VALUES (7, 'Cliente', 'B7', 3, 1)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta, CodigoAlternativo) VALUES ('A', 'Art A', 1, 'ALT')");
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A', 1, 4)");
        // Basket 2 before basket 1 in the table, its lines 9 and 5 in that order.
        Cesta(2, 7, "", "Talleres#Compras");
        Linea(2, 9, "A", "Segunda", "");
        Linea(2, 5, "A", "Primera", "Ampliada");
        Cesta(1, 99, "", "Otro");
        Linea(1, 1, "NOEXISTE", "Suelta", "");
    }
    // The discount of 10 %, zero carriage and exchange rate of 1 are fixed here, and the expected
    // totals depend on them.
    void Cesta(int numero, int cliente, const QString& cif, const QString& nombre)
    {
        Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, CIF, Nombre, "
                 "Direccion, CodigoPostal, Poblacion, Provincia, Pais, DtoComercial, ImportePortes, TipoPortes) "
                 "VALUES (?, '2026-04-01', ?, 1, 1, ?, ?, 'Calle', '20000', 'Pueblo', 'Prov', 'País', 10, 0, 'Pagados')",
                 {numero, cliente, cif, nombre});
    }
    void Linea(int numero, int linea, const QString& articulo, const QString& descripcion, const QString& ampliada)
    {
        Ejecutar("INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, "
                 "Cantidad, Precio, Importe, PorcentajeIVA, PorcentajeRgo) VALUES (?, ?, ?, ?, ?, 2, 5, 10, 21, 0)",
                 {numero, linea, articulo, descripcion, ampliada});
    }
    // The date range takes in 2026-04-01, the date Cesta gives each basket. A failed read is
    // reported with EXPECT because gtest's ASSERT macros cannot be used in a function that returns
    // a value.
    TFilasConfirmacionWeb Leer(bool valorada = true)
    {
        TSeleccionConfirmacionWeb s;
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
        s.Valorada = valorada;
        TConfirmacionPedidosWeb c(Empresa(), *almacen);
        TFilasConfirmacionWeb f;
        QString error;
        EXPECT_TRUE(c.Leer(s, f, error)) << qPrintable(error);
        return f;
    }
    // A field missing from the map gives an empty text, just like an empty value, so four absent
    // fields read as "|||".
    static QStringList Valores(const QList<QVariantMap>& filas, const QStringList& campos)
    {
        QStringList r;
        for (const QVariantMap& f : filas) {
            QStringList v;
            for (const QString& c : campos)
                v << f.value(c).toString();
            r << v.join('|');
        }
        return r;
    }
};

TEST_P(ConfirmacionPedidosWebTest, BasketsAndLinesInNumberOrderWithCustomerData)
{
    // Must precede Leer: this separator is what splits "Talleres#Compras" into two lines.
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorCRLF = '#'");
    const TFilasConfirmacionWeb f = Leer();
    EXPECT_EQ(Valores(f.Cabeceras, {"NumeroRegistro", "NumeroCopias", "CIF"}), QStringList({"1|1|", "2|3|B7"}));
    EXPECT_EQ(Valores(f.Lineas, {"NumeroRegistro", "Linea", "LineaRegistro", "CodigoAlternativo", "CodigoAlternativo2"}),
              QStringList({"1|1|1||", "2|1|5|ALT|ALT", "2|2|9|ALT|ALT"}));
    // The separator in a name breaks the letterhead's line.
    EXPECT_TRUE(f.Cabeceras[1].value("Membrete").toString().startsWith("Talleres" + kCRLF + "Compras" + kCRLF))
        << qPrintable(f.Cabeceras[1].value("Membrete").toString());
    // Valued: the web prices, the customer's conditions and the basket totals (20 less 10 %).
    EXPECT_EQ(Valores(f.Lineas, {"Precio", "Importe", "PrecioTeorico", "ImporteTeorico"}),
              QStringList({"5|10||", "5|10|4|8", "5|10|4|8"}));
    // Basket 2 has two lines of 10, so 20 less 10 % is 18, and 21 % VAT adds 3.78 to give 21.78.
    EXPECT_EQ(Valores(f.Cabeceras, {"BaseImponible", "TotalPedido"}), QStringList({"0|0", "18|21.78"}));

    // Unvalued: no price, condition or total.
    const TFilasConfirmacionWeb n = Leer(false);
    EXPECT_EQ(Valores(n.Lineas, {"Precio", "Importe", "PrecioTeorico", "PorcentajeIVA"}),
              QStringList({"|||", "|||", "|||"}));
    EXPECT_EQ(Valores(n.Cabeceras, {"BaseImponible", "TotalPedido", "DtoComercial"}), QStringList({"||", "||"}));
}

TEST_P(ConfirmacionPedidosWebTest, DescriptionFollowsTheOrderParameter)
{
    struct Caso
    {
        QString cfg;
        QStringList esperado; // lines 5 (with extended text) and 9 (without)
    };
    // With no setting both texts are joined by a line break, which stays even when the extended
    // text is empty. With DescripcionAmpliada an empty extended text falls back to the plain one.
    const QList<Caso> casos = {
        {"", {"Primera" + kCRLF + "Ampliada", "Segunda" + kCRLF}},
        {"Descripcion", {"Primera", "Segunda"}},
        {"DescripcionAmpliada", {"Ampliada", "Segunda"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cfg.toStdString());
        Ejecutar("UPDATE PARAPEDI SET CfgDescripcionPedido = ?", {c.cfg});
        const TFilasConfirmacionWeb f = Leer(false);
        // Row 0 belongs to basket 1, so the lines under test are rows 1 and 2; the size is
        // asserted before indexing them.
        ASSERT_EQ(f.Lineas.size(), 3);
        EXPECT_EQ(f.Lineas[1].value("Descripcion").toString(), c.esperado[0]);
        EXPECT_EQ(f.Lineas[2].value("Descripcion").toString(), c.esperado[1]);
    }
}

TEST_P(ConfirmacionPedidosWebTest, CancelledBeforeABasketGivesNoRows)
{
    TSeleccionConfirmacionWeb s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    TConfirmacionPedidosWeb c(Empresa(), *almacen);
    TFilasConfirmacionWeb f;
    QString error;
    int preguntas = 0;
    // The callback lets the first question pass and cancels at the second. A cancelled read
    // returns false with an empty error, which tells it apart from a failed one.
    EXPECT_FALSE(c.Leer(s, f, error, [&] { return ++preguntas == 2; }));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(f.Cabeceras.isEmpty());
    EXPECT_TRUE(f.Lineas.isEmpty());
}

INSTANTIATE_FOR_ENGINES(ConfirmacionPedidosWebTest);
