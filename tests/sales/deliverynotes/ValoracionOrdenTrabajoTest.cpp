// Work orders charged on delivery notes over both engines: the valuation proposal (rows and
// their numbers, margins at cost, the customer's price where there is no cost, an order with
// its own price, labour without time), its grid kept consistent when margin or price change,
// and the import of the accepted proposal with its work-order links and the closing of the
// order, all or nothing; the window's command driven as a real widget.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "sales/deliverynotes/ImportacionOrdenTrabajo.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFactpvot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

// Fixture with three work orders: 7 has no price and every kind of cost, 8 has its own price of
// 100, and 9 has labour with an amount but no time. TPropuestaValoracion turns an order into rows,
// TfFactpvot shows and edits them, TImportacionOrdenTrabajo writes them as lines of note 3, and
// TfFACTALBA joins these steps in one command.
class ValoracionOrdenTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAFABR", "PARTEF", "PARTMATF", "LENTRADA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("UPDATE PARAGENE SET MargenBeneficioMaterial = 25, MargenBeneficioManoObra = 20, "
                 "MargenBeneficioExternos = 10");
        // The margins were changed by plain SQL, so the handler is called for the module to take
        // them up before any proposal is calculated.
        modulo->ParamGeneralesAfterPost();
        // A has a cost and no price list; B below has a list price and no cost. Each takes a
        // different path to its sale price.
        Ejecutar("UPDATE ARTICULO SET PrecioStandard = 8 WHERE Codigo = 'A'");
        Ejecutar("UPDATE CLIENTE SET Tarifa = 1 WHERE Codigo = 1");
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('B', 1, 6)");
        Ejecutar("INSERT INTO PARAFABR (IdRegistro, PrecioHoraMO, TarifaPTrabajoEnAlbaran, IncluirGastosEnCostes) "
                 "VALUES (1, 30, 'Real', 'SI')");
        Ejecutar("INSERT INTO ORDENF (NumeroOrden, Descripcion, DescripcionAmpliada, Cantidad, PrecioVenta, "
                 "PrecioKilometro, Situacion) VALUES (7, 'Orden 7', 'Trabajo', 1, 0, 0.3, 'Abierta'), "
                 "(8, 'Orden 8', '', 1, 100, 0, 'Abierta'), (9, 'Orden 9', '', 1, 0, 0, 'Abierta')");
        // Two parts of order 7 use article A, so its row must add them: 1 + 2 = 3.
        Ejecutar("INSERT INTO PARTMATF (NumeroParte, NumeroOrden, CodigoArticulo, Descripcion, Cantidad) VALUES "
                 "(1, 7, 'A', 'Junta', 1), (2, 7, 'A', 'Junta', 2), (3, 7, 'B', 'Tubo', 1), (4, 8, 'A', 'Junta', 4)");
        // Order 7 gets two work parts with different rates, plus expenses and kilometres; order
        // 9's part has an amount of 5 for a time of 0.
        Ejecutar("INSERT INTO PARTEF (CodigoOperario, Fecha, Hora, NumeroOrden, Tiempo, Tarifa, Importe, ImporteGastos, "
                 "Kilometros) VALUES (1, '2026-03-02', '1899-12-30 08:00:00', 7, 2, 20, 40, 0, 0), "
                 "(2, '2026-03-02', '1899-12-30 08:00:00', 7, 2, 30, 60, 12, 20), "
                 "(1, '2026-03-05', '1899-12-30 08:00:00', 9, 0, 0, 5, 0, 0)");
        // "UE:71/E1" begins like the reference to order 7, so matching by bare prefix would
        // wrongly charge "Otra orden" to it.
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, Descripcion, Cantidad, Importe, Destino) VALUES "
                 "(50, 1, 'Pintura', 2, 50, 'UE:7/E1'), (50, 2, 'Otra orden', 1, 9, 'UE:71/E1')");
        Albaran(3);
        propuesta = std::make_unique<TPropuestaValoracion>(marco->Database, *almacen);
        propuesta->CodigoCliente = 1;
        propuesta->Fecha = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
        propuesta->CodigoMoneda = 1;
    }
    void TearDown() override
    {
        // Released first, as it was built on the database and store of the base fixture.
        propuesta.reset();
        AlbaranesTest::TearDown();
    }

    // Row number, text, quantity, cost, margin, sale price, amount of each row.
    static QString Filas(const QList<TFilaPropuesta>& filas)
    {
        // Numbers print in short form (10, 27.5), so the expected texts carry no trailing zeros.
        QStringList t;
        for (const TFilaPropuesta& f : filas)
            t << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(f.Linea)
                     .arg(f.Descripcion)
                     .arg(f.Cantidad)
                     .arg(f.PrecioCoste)
                     .arg(f.PorcentajeMargen)
                     .arg(f.PrecioVenta)
                     .arg(f.Importe);
        return t.join('\n');
    }
    QString EnlacesOrden(int orden)
    {
        // ORDENF keeps its links as text with one "note/line" per line; either line ending is
        // accepted.
        return Leer("SELECT NumeroAlbaran FROM ORDENF WHERE NumeroOrden = ?", {orden})
            .toString()
            .split(QRegularExpression("\r\n|\n"), Qt::SkipEmptyParts)
            .join(' ');
    }
    // With a quantity of 1, price and amount are equal, and an amount of 0 makes a row without
    // charge. The extended text is where a row can name its order, as "OT:7".
    static TFilaPropuesta Fila(const QString& descripcion, const QString& ampliada, double importe)
    {
        TFilaPropuesta f;
        f.Descripcion = descripcion;
        f.DescripcionAmpliada = ampliada;
        f.Cantidad = 1;
        f.PrecioVenta = importe;
        f.Importe = importe;
        return f;
    }

    std::unique_ptr<TPropuestaValoracion> propuesta;
};

TEST_P(ValoracionOrdenTest, PropuestaDeUnaOrdenSinPrecio)
{
    const QList<TFilaPropuesta> filas = propuesta->Calcular(7, {});
    // Junta: 8 plus 25% is 10, x 3 = 30. Tubo has no cost and takes the list price of 6. Labour:
    // (40 + 60) / 4 hours = 25, plus 20% is 30, x 4 = 120. Expenses: 12 + 20 km x 0.3 = 18, plus
    // 20% is 21.6. Pintura: 50 / 2 = 25, plus 10% is 27.5, x 2 = 55. Row number 1 is never given.
    EXPECT_EQ(Filas(filas), "0|Orden 7|1|0|0|0|0\n"
                            "2|-Lista de Materiales de la Orden Nº 7: |0|0|0|0|0\n"
                            "3|Junta|3|8|25|10|30\n"
                            "4|Tubo|1|0|0|6|6\n"
                            "5|-Mano de Obra de la Orden Nº 7|4|25|20|30|120\n"
                            "6|-Gastos de la Orden Nº 7|1|18|20|21.6|21.6\n"
                            "7|-Lista de Trabajos de la Orden Nº 7: |0|0|0|0|0\n"
                            "8|Pintura|2|25|10|27.5|55");
    EXPECT_EQ(filas[0].DescripcionAmpliada, "OT:7\r\nTrabajo");
    EXPECT_EQ(filas[2].DescripcionAmpliada, "C.Artículo: A");
    // The article is named in the extended text alone; its code field stays empty.
    EXPECT_EQ(filas[2].CodigoArticulo, "");
}

// Order 8's price of 100 stands on its first row, and charging its materials as well would count
// them twice. Order 9 has an amount but no hours to divide it by.
TEST_P(ValoracionOrdenTest, OrdenConPrecioSinGastosYManoObraSinTiempo)
{
    Ejecutar("UPDATE PARAFABR SET IncluirGastosEnCostes = 'NO'");
    // Priced order: quantities and texts only (the labour margin is kept, nothing derives).
    EXPECT_EQ(Filas(propuesta->Calcular(8, {})), "0|Orden 8|1|0|0|100|100\n"
                                                 "2|-Lista de Materiales de la Orden Nº 8: |0|0|0|0|0\n"
                                                 "3|Junta|4|0|0|0|0\n"
                                                 "4|-Mano de Obra de la Orden Nº 8|0|0|20|0|0");
    // Work parts without time: an average rate of 0, never a division by zero.
    EXPECT_EQ(Filas(propuesta->Calcular(9, {})), "0|Orden 9|1|0|0|0|0\n"
                                                 "2|-Mano de Obra de la Orden Nº 9|0|0|20|0|0");
    TOpcionesPropuesta soloMateriales;
    soloMateriales.IncluirManoObra = false;
    soloMateriales.IncluirTrabajosExternos = false;
    soloMateriales.UtilizarPrecioVenta = true;
    const QList<TFilaPropuesta> filas = propuesta->Calcular(7, soloMateriales);
    // The order's row, the materials heading, Junta and Tubo.
    ASSERT_EQ(filas.size(), 4);
    // With sale prices the customer's price (0: A has no price list) sets the margin over the cost.
    EXPECT_EQ(filas[2].PrecioVenta, 0);
    // A price of 0 over a cost of 8 is a margin of (0 / 8 - 1) x 100 = -100.
    EXPECT_EQ(filas[2].PorcentajeMargen, -100);
}

TEST_P(ValoracionOrdenTest, VentanaMargenYPrecioCoherentesYOpcionesRecalculan)
{
    TfFactpvot w(marco->Database, *almacen);
    w.EditNumeroOrden->setText("7");
    w.CodigoCliente = 1;
    w.CodigoMoneda = 1;
    w.Fecha = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    // Order number, customer, currency and date are filled in before this call, which builds the
    // rows from them.
    w.CalcularPropuesta();
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.DBGrid1->rowCount(), 8);
    // 30 + 6 + 120 + 21.6 + 55, shown with a decimal comma.
    EXPECT_EQ(w.panSubtotal->text(), "232,60");
    // Margin 25 on a cost of 8 gives 10; a price of 12 then gives a margin of 50.
    w.DBGrid1->item(2, TfFactpvot::Columna("PorcentajeMargen"))->setText("25");
    EXPECT_EQ(w.Temporal[2].PrecioVenta, 10);
    // Changing the cell's text stands in for typing: 12 / 8 gives a margin of 50, the amount
    // becomes 3 x 12 = 36, and the subtotal rises by 6.
    w.DBGrid1->item(2, TfFactpvot::Columna("PrecioVenta"))->setText("12");
    EXPECT_EQ(w.Temporal[2].PorcentajeMargen, 50);
    EXPECT_EQ(w.Temporal[2].Importe, 36);
    // The derived margin has to reach the visible cell as well as Temporal, or grid and data would
    // disagree.
    EXPECT_EQ(w.DBGrid1->item(2, TfFactpvot::Columna("PorcentajeMargen"))->text(), "50");
    EXPECT_EQ(w.panSubtotal->text(), "238,60");
    // A discount alone keeps the amount.
    w.DBGrid1->item(2, TfFactpvot::Columna("Dto1"))->setText("10");
    EXPECT_EQ(w.Temporal[2].Importe, 36);
    // The amount is derived from other columns, so its cell is read-only.
    EXPECT_FALSE(w.DBGrid1->item(2, TfFactpvot::Columna("Importe"))->flags() & Qt::ItemIsEditable);
    // Any option rebuilds the proposal and drops the edits.
    w.IncluirTrabajosExternos->click();
    // Without external work its heading and Pintura go, 8 - 2 = 6 rows, and the price is back at
    // 10 instead of the typed 12.
    ASSERT_EQ(w.DBGrid1->rowCount(), 6);
    EXPECT_EQ(w.Temporal[2].PrecioVenta, 10);
    QString titulo;
    // Replaces the text window, so the test can catch its title without anything opening.
    w.MostrarTexto = [&](const QString& t, const QString&) { titulo = t; };
    w.DBGrid1EditButtonClick(0);
    // The two blanks surround an empty article code.
    EXPECT_EQ(titulo, "Artículo  - Descripción Ampliada");
}

TEST_P(ValoracionOrdenTest, ImportacionEnlazaLasLineasYCierraLaOrden)
{
    TImportacionOrdenTrabajo importacion(marco->Database, *almacen, *servicio);
    TDatosImportacionOrdenTrabajo d;
    d.NumeroAlbaran = 3;
    d.NumeroOrden = 7;
    // Closing is part of the same import: the order gets this final date together with the new
    // lines.
    d.Terminar = true;
    d.FechaFinal = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    d.Filas = propuesta->Calcular(7, {});
    QList<int> lineas;
    QString error;
    ASSERT_TRUE(importacion.Importar(d, lineas, error)) << qPrintable(error);
    // Headings and rows without amount become lines too.
    EXPECT_EQ(lineas.size(), 8);
    // The order's row (no amount) names the order: every later line with an amount joins it.
    EXPECT_EQ(EnlacesOrden(7), "3/1 3/3 3/4 3/5 3/6 3/8");
    EXPECT_EQ(Texto("SELECT Linea, Descripcion, Precio, Importe FROM LALBARAN WHERE Linea IN (1, 3) ORDER BY Linea"),
              "1,Orden 7,0,0;3,Junta,10,30");
    EXPECT_EQ(Texto("SELECT Situacion FROM ORDENF WHERE NumeroOrden = 7"), "Cerrada");
    EXPECT_EQ(Leer("SELECT FechaFinal FROM ORDENF WHERE NumeroOrden = 7").toDateTime().date(), QDate(2026, 3, 20));
    // The import marks are cleared again, so lines entered later through the same service are not
    // taken for part of this order.
    EXPECT_FALSE(servicio->EsImportacionOT);
    EXPECT_EQ(servicio->NumeroOrdenSinValorar, 0);
}

TEST_P(ValoracionOrdenTest, PrimeraFilaConImporteOReferenciaIlegible)
{
    TImportacionOrdenTrabajo importacion(marco->Database, *almacen, *servicio);
    QList<int> lineas;
    QString error;
    TDatosImportacionOrdenTrabajo d;
    d.NumeroAlbaran = 3;
    d.NumeroOrden = 7;
    // An unreadable reference: that row is skipped and the next one is tested as the first.
    d.Filas = {Fila("Mala", "OT:x", 0), Fila("Orden", "OT:7", 0), Fila("Con importe", "", 10), Fila("Sin importe", "", 0)};
    ASSERT_TRUE(importacion.Importar(d, lineas, error)) << qPrintable(error);
    // Four rows give three lines: "Mala" is dropped and uses up no number.
    EXPECT_EQ(lineas, QList<int>({1, 2, 3}));
    EXPECT_EQ(EnlacesOrden(7), "3/1 3/2");
    // A first row with an amount links only the lines that name the order themselves.
    Ejecutar("UPDATE ORDENF SET NumeroAlbaran = '' WHERE NumeroOrden = 7");
    d.Filas = {Fila("Con OT", "OT:7", 10), Fila("Otra", "", 5)};
    ASSERT_TRUE(importacion.Importar(d, lineas, error)) << qPrintable(error);
    // Numbering goes on after the three existing lines, and the list holds just the lines of this
    // call.
    EXPECT_EQ(lineas, QList<int>({4, 5}));
    EXPECT_EQ(EnlacesOrden(7), "3/4");
}

TEST_P(ValoracionOrdenTest, FalloEnUnaLineaNoEscribeNadaNiCierraLaOrden)
{
    // Fails at the fifth line and handles the others normally, so four lines are already done when
    // the import has to undo them.
    servicio->Enlaces.InsertarMovimientoAlbaran = [this](const QString& texto) {
        return ValorClave("Linea", texto) == "5" ? QStringLiteral("Error: averia") : Movimiento(texto);
    };
    TImportacionOrdenTrabajo importacion(marco->Database, *almacen, *servicio);
    TDatosImportacionOrdenTrabajo d;
    d.NumeroAlbaran = 3;
    d.NumeroOrden = 7;
    d.Terminar = true;
    d.FechaFinal = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    d.Filas = propuesta->Calcular(7, {});
    // Taken right before the import, so any difference afterwards is the import's doing.
    const QString antes = Estado();
    QList<int> lineas;
    QString error;
    EXPECT_FALSE(importacion.Importar(d, lineas, error));
    EXPECT_FALSE(error.isEmpty());
    // A failed import reports no line numbers, not even those of the lines written before the
    // failure.
    EXPECT_TRUE(lineas.isEmpty());
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Texto("SELECT Situacion FROM ORDENF WHERE NumeroOrden = 7"), "Abierta");
}

TEST_P(ValoracionOrdenTest, ComandoDeLaVentana)
{
    Usuarios({TUsuario("ANA")});
    CodigoUsuarioActivo = "ANA";
    auto w = std::make_unique<TfFACTALBA>();
    // The window has a service of its own; it borrows the fixture's links so that its stock
    // movements go the same way.
    w->Servicio().Enlaces = servicio->Enlaces;
    w->show();
    QApplication::processEvents();
    // Stands in for the order picker; the hooks below replace the proposal window and the date
    // question in the same way.
    w->ElegirOrdenTrabajo = [] { return QVariant(7); };
    // Rejected: nothing written, the order stays open.
    w->MostrarPropuesta = [](TfFactpvot& p) {
        EXPECT_EQ(p.EditNumeroOrden->text(), "7");
        // The command passes on the customer of the current note.
        EXPECT_EQ(p.CodigoCliente, 1);
        return false;
    };
    w->ImportarunaOrdendeTrabajo1Click();
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM LALBARAN"), "0");
    EXPECT_EQ(Texto("SELECT Situacion FROM ORDENF WHERE NumeroOrden = 7"), "Abierta");
    // Accepted and closed: a wrong date is asked again.
    w->MostrarPropuesta = [](TfFactpvot& p) {
        // The click switches materials off and rebuilds the proposal before it is accepted: the
        // heading, Junta and Tubo go, which leaves 8 - 3 = 5 rows to import.
        p.IncluirMateriales->click();
        return true;
    };
    QStringList preguntas;
    // Month 13 does not exist, so the first answer is refused and the second is used; takeFirst
    // hands out one answer per question.
    QStringList respuestas = {"31/13/2026", "20/03/2026"};
    w->PedirTextoComando = [&](const QString& texto, const QString& defecto) {
        preguntas << texto + "|" + defecto;
        return QVariant(respuestas.takeFirst());
    };
    // Prepared before the command runs: "SI" answers the question on closing the order.
    sink.Script({"SI"});
    w->ImportarunaOrdendeTrabajo1Click();
    // Exactly two questions: one refused, one accepted.
    EXPECT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas.value(0), "Fecha de terminación de la Orden 7.|10/03/2026");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 3"), "5");
    EXPECT_EQ(Texto("SELECT Situacion FROM ORDENF WHERE NumeroOrden = 7"), "Cerrada");
    EXPECT_EQ(Leer("SELECT FechaFinal FROM ORDENF WHERE NumeroOrden = 7").toDateTime().date(), QDate(2026, 3, 20));
    // The window was declared before the lists its hook refers to and would otherwise outlive
    // them, so it is destroyed here.
    w.reset();
}

INSTANTIATE_FOR_ENGINES(ValoracionOrdenTest);
