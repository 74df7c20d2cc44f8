// The inspection labels' rows without their window, on both engines: the quantity of the kinds
// ticked, the copies fixed or by quantity (half to even), and what each kind of document gives
// (an order operation's earliest entry movement, a purchase-order line's delivery date, a
// receipt line with its supplier and date), with the report's responsibility.
#include "quality/CalidadFixture.h"

#include "quality/ListadoEtiquetas.h"

namespace
{

// Prepares reports on the three kinds of document and checks the label row ListadoEtiquetas::Filas
// returns for each. Informe creates the report, Cantidades fills its four quantities and
// Movimiento adds stock movements for order operations. Rows come back in the order the reports
// were created. Fields that a kind of document does not supply are either empty or missing from
// the map, and the tests tell the two apart.
class ListadoEtiquetasDatos : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"RESPDOC", "OPERARIO", "LPEDIDOC", "ORDEN", "ARTICULO"})
            Tabla(QString::fromLatin1(t));
    }
    // Overwrites the quantities of a report that must exist already; with an unknown number the
    // UPDATE changes nothing.
    void Cantidades(int informe, double buenas, double defectuosas, double recuperables, double retenidas)
    {
        Ejecutar("UPDATE INSPECC SET Cantidad = ?, CantidadDefectuosas = ?, CantidadRecuperable = ?, "
                 "CantidadRetenida = ? WHERE NumeroInforme = ?",
                 {buenas, defectuosas, recuperables, retenidas, informe});
    }
    void Movimiento(int numero, const char* tipo, int orden, int linea, const QDate& fecha, const char* lote)
    {
        // Hora is a time on the base date 30/12/1899, as a time-only field is stored. It is 8:00
        // for all movements, so only Fecha can order them. Article, account 77 and version 'V2'
        // are fixed, and the lot tells the movements apart.
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoCuenta, "
                 "NumeroDocumento, LineaDocumento, NumeroLote, Version) VALUES (?, 'PIEZA', ?, ?, ?, 77, ?, ?, ?, 'V2')",
                 {numero, QDateTime(fecha, QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(8, 0)),
                  QString::fromLatin1(tipo), orden, linea, QString::fromLatin1(lote)});
    }
    QList<QVariantMap> Filas(const TSeleccionEtiquetasCalidad& s = {}) { return ListadoEtiquetas::Filas(Empresa(), s); }
};

TEST(ListadoEtiquetas, CopiesByQuantityRoundHalfToEven)
{
    // As Python's round(): 2.5 -> 2, 3.5 -> 4.
    for (const auto& [cantidad, copias] : {std::pair{12.0, 12}, std::pair{2.5, 2}, std::pair{3.5, 4},
                                           std::pair{0.4, 0}, std::pair{7.6, 8}, std::pair{1e9, 1}})
        EXPECT_EQ(ListadoEtiquetas::CopiasPorCantidad(cantidad), copias) << cantidad;
}

TEST_P(ListadoEtiquetasDatos, QuantityOfTheKindsTickedAndCopies)
{
    Informe("PP:5/1");
    Cantidades(1, 12, 1, 2, 4);
    TSeleccionEtiquetasCalidad s;
    // All four kinds are ticked by default: 12 + 1 + 2 + 4 = 19.
    EXPECT_DOUBLE_EQ(Filas(s).value(0).value("Cantidad").toDouble(), 19);
    EXPECT_EQ(Filas(s).value(0).value("NumeroCopias").toInt(), 1);
    s.Buenas = s.Defectuosas = s.Recuperables = s.Retenidas = false;
    EXPECT_DOUBLE_EQ(Filas(s).value(0).value("Cantidad").toDouble(), 0);
    s.Retenidas = true;
    s.Defectuosas = true;
    // Held and defective only: 4 + 1 = 5.
    EXPECT_DOUBLE_EQ(Filas(s).value(0).value("Cantidad").toDouble(), 5);
    s.CopiasPorCantidad = true;
    // The copies follow the 12 good pieces even though that kind is not ticked and the printed
    // quantity is 5.
    EXPECT_EQ(Filas(s).value(0).value("NumeroCopias").toInt(), 12);
    s.CopiasPorCantidad = false;
    // The fixed number counts again only because the option by quantity was switched off just
    // before.
    s.Copias = 3;
    EXPECT_EQ(Filas(s).value(0).value("NumeroCopias").toInt(), 3);
}

TEST_P(ListadoEtiquetasDatos, OrderOperationFromItsEarliestEntryMovement)
{
    Ejecutar("INSERT INTO ORDEN (Numero, FechaEntrega) VALUES (500, ?)", {QDateTime(QDate(2027, 6, 1), QTime(0, 0))});
    // Of the four movements only 3 and 4 qualify. Number 4 wins by its earlier date despite its
    // higher number, which rules out an order by number. Movement 1 is older but an exit, and
    // movement 2 belongs to operation 20.
    Movimiento(3, "EOF", 500, 10, QDate(2027, 2, 2), "TARDE");
    Movimiento(4, "EC", 500, 10, QDate(2027, 2, 1), "PRIMERO");
    Movimiento(1, "SOF", 500, 10, QDate(2027, 1, 1), "SALIDA");
    Movimiento(2, "EOF", 500, 20, QDate(2027, 1, 1), "OTRA");
    Ejecutar("INSERT INTO ARTICULO (Codigo, DescripcionAmpliada) VALUES ('PIEZA', 'Pieza torneada')");
    Informe("OF:500/10");
    // Operation 30 has no movement, so its label must come out with empty data instead of being
    // dropped or borrowing from operation 10.
    Informe("OF:500/30");
    const QList<QVariantMap> f = Filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].value("NumeroLote").toString(), "PRIMERO");
    EXPECT_EQ(f[0].value("CodigoArticulo").toString(), "PIEZA");
    EXPECT_EQ(f[0].value("CodigoCuenta").toInt(), 77);
    EXPECT_EQ(f[0].value("Version").toString(), "V2");
    EXPECT_EQ(f[0].value("DescripcionAmpliada").toString(), "Pieza torneada");
    // The delivery date comes from the order itself, not from the movement.
    EXPECT_EQ(f[0].value("FechaEntrega").toDateTime().date(), QDate(2027, 6, 1));
    EXPECT_EQ(f[1].value("NumeroLote").toString(), "");
    EXPECT_EQ(f[1].value("CodigoArticulo").toString(), "");
    EXPECT_EQ(f[1].value("CodigoCuenta").toInt(), 0);
    // Without an article there is nothing to look up, so the key is missing altogether and not
    // just empty.
    EXPECT_FALSE(f[1].contains("DescripcionAmpliada"));
}

// The purchase line names article 'COMPRADO', yet the label leaves the article empty: only the
// date is taken from it. NumeroEntrada belongs to receipts and must not appear as a key.
TEST_P(ListadoEtiquetasDatos, PurchaseLineGivesItsDeliveryDateOnly)
{
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, FechaEntrega) VALUES (5, 1, 'COMPRADO', ?)",
             {QDateTime(QDate(2027, 4, 9), QTime(0, 0))});
    Informe("PP:5/1");
    const QVariantMap h = Filas().value(0);
    EXPECT_EQ(h.value("FechaEntrega").toDateTime().date(), QDate(2027, 4, 9));
    EXPECT_EQ(h.value("CodigoArticulo").toString(), "");
    EXPECT_EQ(h.value("NumeroLote").toString(), "");
    EXPECT_EQ(h.value("CodigoCuenta").toInt(), 0);
    EXPECT_FALSE(h.contains("NumeroEntrada"));
}

TEST_P(ListadoEtiquetasDatos, ReceiptLineWithItsSupplierAndDate)
{
    Entrada(1234, {5, 6, 7}, 30, QDate(2027, 3, 10));
    Ejecutar("UPDATE LENTRADA SET CodigoArticulo = 'ART' || CAST(Linea AS VARCHAR(5)), NumeroLote = 'L3', "
             "Version = 'A' WHERE Linea = 3");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana')");
    // The key is the report number followed by a bar. '1|' therefore belongs to the first report
    // only, and the second one must show no responsible person.
    Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion, AprobadoPor) "
             "VALUES ('INSPECC', '1|', 3, ?, 0)",
             {QDateTime(QDate(2027, 2, 3), QTime(0, 0))});
    Informe("1234/3");
    // A receipt without a line number still gives a label, with the article left empty.
    Informe("1234");
    const QList<QVariantMap> f = Filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].value("NumeroEntrada").toInt(), 1234);
    EXPECT_EQ(f[0].value("FechaEntrega").toDateTime().date(), QDate(2027, 3, 10));
    EXPECT_EQ(f[0].value("CodigoCuenta").toInt(), 30);
    EXPECT_EQ(f[0].value("CodigoArticulo").toString(), "ART3");
    EXPECT_EQ(f[0].value("NumeroLote").toString(), "L3");
    EXPECT_EQ(f[0].value("RealizadoPor").toInt(), 3);
    EXPECT_EQ(f[0].value("NombreRealizadoPor").toString(), "Ana");
    // Already a formatted text, day first, unlike FechaEntrega, which stays a date.
    EXPECT_EQ(f[0].value("FechaRealizacion").toString(), "03/02/2027");
    EXPECT_EQ(f[1].value("CodigoArticulo").toString(), "");
    EXPECT_EQ(f[1].value("RealizadoPor").toInt(), 0);
    EXPECT_EQ(f[1].value("NombreRealizadoPor").toString(), "");
}

} // namespace

INSTANTIATE_FOR_ENGINES(ListadoEtiquetasDatos);
