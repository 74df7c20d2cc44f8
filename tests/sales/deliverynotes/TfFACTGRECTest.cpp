// Delivery notes from recurring receipts, the window driven as a real widget over both
// engines: one note per customer of the range and grouping, only the ticked periodicities,
// a negative quantity leaving as a sales return, wrong entries refused before anything runs.
#include "AlbaranesFixture.h"

#include "sales/deliverynotes/TfFACTGREC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

class GeneracionRecibos : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("RECIBO");
        Ejecutar("INSERT INTO AGRPCION (Codigo, Descripcion) VALUES ('NA', 'Nacionales'), ('MS', 'Mensuales')");
        Ejecutar("UPDATE CLIENTE SET CodigoAgrupacion = 'NA' WHERE Codigo = 1");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, CodigoFPago, CodigoAgrupacion) VALUES "
                 "(2, 'Dos', 'Nacional', 1, 4, 'NA'), (3, 'Tres', 'Nacional', 1, 3, 'MS')");
        // Customer 1 has one line of each kind: monthly, yearly and with no periodicity. The last
        // must never be generated: with both boxes ticked, customer 1 still gets a single line of
        // article B.
        Recibo(1, 1, "A", 2, 10, "Mensual");
        Recibo(1, 2, "B", 1, 50, "Anual");
        Recibo(1, 3, "B", 1, 7, "");
        // The negative quantity stands for a return, used to check the stock movement.
        Recibo(2, 1, "A", -1, 10, "Anual");
        Recibo(3, 1, "A", 1, 10, "Mensual");
        w = std::make_unique<TfFACTGREC>(marco->Database, *facturacion, *almacen, *servicio);
        w->FechaAlbaran->setText("01/05/2026");
        // The window proposes "MS" by itself, the first grouping; the tests need "NA", which holds
        // customers 1 and 2.
        Elegir(w->EditTipoAgrupacion, "NA");
    }
    void TearDown() override
    {
        // The window was built on the fixture's database and services, so it must go before the
        // base class takes them down.
        w.reset();
        AlbaranesTest::TearDown();
    }
    // `Importe` is computed here as quantity by price, so 2 at 10 gives 20 and -1 at 10 gives -10.
    void Recibo(int cliente, int linea, const QString& articulo, double cantidad, double precio, const QString& periodo)
    {
        Ejecutar("INSERT INTO RECIBO (CodigoCliente, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "PorcentajeIVA, Periodicidad) VALUES (?, ?, ?, ?, ?, ?, ?, 21, ?)",
                 {cliente, linea, articulo, "Recibo " + articulo, cantidad, precio, cantidad * precio, periodo});
    }
    // Chooses the item of a look-up that keeps this code, as the user picks it from the list.
    static void Elegir(QComboBox* Busqueda, const QVariant& Codigo)
    {
        const int i = Busqueda->findData(Codigo);
        // `findData` gives -1 for a code that isn't in the list. The failed assertion leaves this
        // helper before that index could clear the selection, but the calling test goes on.
        ASSERT_GE(i, 0) << qPrintable(Codigo.toString());
        Busqueda->setCurrentIndex(i);
    }
    std::unique_ptr<TfFACTGREC> w;
};

TEST_P(GeneracionRecibos, UnAlbaranPorClienteConLasPeriodicidadesMarcadas)
{
    ASSERT_TRUE(w->pbConformeClick());
    EXPECT_TRUE(w->Resultado.Errores.isEmpty()) << qPrintable(w->Resultado.Errores.join('\n'));
    // Only "Mensual": customer 1's monthly line; customer 2 has only a yearly one, 3 another grouping.
    EXPECT_EQ(Texto("SELECT A.CodigoCliente, A.CodigoFPago, L.Linea, L.CodigoArticulo, L.Cantidad, L.Importe FROM ALBARAN A "
                    "INNER JOIN LALBARAN L ON L.NumeroAlbaran = A.NumeroAlbaran ORDER BY A.NumeroAlbaran, L.Linea"),
              "1,3,1,A,2,20");
    // `value(0)` yields a default value when no note was generated, so the comparison fails
    // without reading past the end of the list.
    EXPECT_EQ(w->UltimoAlbaranGenerado, w->Resultado.Albaranes.value(0));
    EXPECT_EQ(Leer("SELECT Fecha FROM ALBARAN").toDate(), QDate(2026, 5, 1));

    // Clears the notes, lines and stock movements of the first run. The receipts are still there,
    // so the second run generates the monthly line again beside the yearly ones.
    Ejecutar("DELETE FROM LALBARAN");
    Ejecutar("DELETE FROM ALBARAN");
    Ejecutar("DELETE FROM MOVIMTO");
    w->GenerarAnual->setChecked(true);
    // Puts the program's own stock link in place, because this run also checks what is written to
    // `MOVIMTO`.
    servicio->Enlaces.InsertarMovimientoAlbaran = enlacesPrograma.InsertarMovimientoAlbaran;
    ASSERT_TRUE(w->pbConformeClick());
    EXPECT_TRUE(w->Resultado.Errores.isEmpty()) << qPrintable(w->Resultado.Errores.join('\n'));
    // Rows are separated by ";". Customer 1 has two lines in one note, and customer 2's note
    // carries its own payment method, 4.
    EXPECT_EQ(Texto("SELECT A.CodigoCliente, A.CodigoFPago, L.CodigoArticulo, L.Cantidad FROM ALBARAN A "
                    "INNER JOIN LALBARAN L ON L.NumeroAlbaran = A.NumeroAlbaran ORDER BY A.NumeroAlbaran, L.Linea"),
              "1,3,A,2;1,3,B,1;2,4,A,-1");
    // The return of customer 2 enters the stock again.
    EXPECT_EQ(Texto("SELECT TipoMovimiento, Cantidad FROM MOVIMTO WHERE CodigoCuenta = '2'"), "EDV,1");
}

TEST_P(GeneracionRecibos, RangoDeClientesYDeGruposDeAnalisis)
{
    Tabla("GRANALIS");
    Tabla("GRANTAB");
    // Says which table each category classifies: FAM the articles and ZONA the customers. The same
    // filter therefore selects lines in one case and customers in the other.
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Articulo=FAM\r\nCliente=ZONA"); };
    Ejecutar("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('ZONA', 'Z1', 'Z1'), ('ZONA', 'Z2', 'Z2'), "
             "('FAM', 'F1', 'F1'), ('FAM', 'F2', 'F2')");
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('CLIENTE', '1', 'Z1'), "
             "('CLIENTE', '2', 'Z2'), ('ARTICULO', 'A', 'F1'), ('ARTICULO', 'B', 'F2')");
    w->GenerarAnual->setChecked(true);
    struct Caso
    {
        // `grupos` is "category|from|to"; `esperado` lists customer and article for each line
        // generated.
        QString desde, hasta, grupos, esperado;
    };
    // "FAM|F2|F2" keeps just article B, which only customer 1 has within this grouping. In the
    // last case the range stops at customer 1 while Z2 holds customer 2, so nothing is left; the
    // click still returns true, since an empty result isn't an error.
    const QList<Caso> casos = {
        {"2", "2", "", "2,A"},
        {"0", "999999999", "ZONA|Z1|Z1", "1,A;1,B"},
        {"0", "999999999", "FAM|F2|F2", "1,B"},
        {"0", "1", "ZONA|Z2|Z2", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.desde + " " + c.hasta + " " + c.grupos).toStdString());
        w->DesdeCliente->setText(c.desde);
        w->HastaCliente->setText(c.hasta);
        w->GruposAnalisisSeleccionados = c.grupos;
        ASSERT_TRUE(w->pbConformeClick());
        EXPECT_EQ(Texto("SELECT A.CodigoCliente, L.CodigoArticulo FROM ALBARAN A INNER JOIN LALBARAN L "
                        "ON L.NumeroAlbaran = A.NumeroAlbaran ORDER BY A.NumeroAlbaran, L.Linea"),
                  c.esperado);
        // Generating doesn't use up the receipts, so removing the notes is enough to start the
        // next case afresh.
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
    }
}

TEST_P(GeneracionRecibos, LaAgrupacionSeComparaComoTexto)
{
    // The look-ups show the descriptions; the first row of each is proposed.
    w.reset();
    // `SetUp` had already chosen a grouping, so a new window is needed to see what is proposed at
    // the start.
    w = std::make_unique<TfFACTGREC>(marco->Database, *facturacion, *almacen, *servicio);
    w->FechaAlbaran->setText("01/05/2026");
    EXPECT_EQ(w->EditTipoAgrupacion->currentText(), "Mensuales");
    // The look-up shows the description and keeps the code as item data; the trim allows for codes
    // padded with blanks.
    EXPECT_EQ(w->EditTipoAgrupacion->currentData().toString().trimmed(), "MS");
    EXPECT_EQ(w->EditSerie->currentData().toInt(), Leer("SELECT MIN(Codigo) FROM SERIE").toInt());
    EXPECT_EQ(w->EditSerie->currentText(), Leer("SELECT Descripcion FROM SERIE ORDER BY Codigo").toString().trimmed());
    // One customer with an empty grouping and one with NULL. Both get monthly receipts below, so
    // they would show up if the comparison let them through.
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, CodigoFPago, CodigoAgrupacion) VALUES "
             "(4, 'Cuatro', 'Nacional', 1, 3, ''), (5, 'Cinco', 'Nacional', 1, 3, NULL)");
    Recibo(4, 1, "A", 1, 10, "Mensual");
    Recibo(5, 1, "A", 1, 10, "Mensual");
    w->GenerarAnual->setChecked(true);
    struct Caso
    {
        QString agrupacion, clientes;
    };
    // A grouping takes its own customers only, never those of another grouping or of none.
    for (const Caso& c : {Caso{"NA", "1;1;2"}, Caso{"MS", "3"}}) {
        SCOPED_TRACE(c.agrupacion.toStdString());
        Elegir(w->EditTipoAgrupacion, c.agrupacion);
        ASSERT_TRUE(w->pbConformeClick());
        EXPECT_EQ(Texto("SELECT A.CodigoCliente FROM ALBARAN A INNER JOIN LALBARAN L ON L.NumeroAlbaran = "
                        "A.NumeroAlbaran ORDER BY A.NumeroAlbaran, L.Linea"),
                  c.clientes);
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
    }
}

TEST_P(GeneracionRecibos, EntradasIncorrectasNoGeneranNada)
{
    struct Caso
    {
        QString desde, fecha, mensaje;
    };
    // The first case fails on text that isn't a number, the second on a day that doesn't exist.
    // The second also sets the customer back to "0", so only the date is wrong.
    for (const Caso& c : {Caso{"abc", "01/05/2026", "¡El valor de Desde Cliente es incorrecto! Repita por favor."},
                          Caso{"0", "31/02/2026", "¡La fecha de Fecha Albarán es incorrecta! Repita por favor."}}) {
        // Without this the last message could be the one left by the previous case.
        sink.Clear();
        w->DesdeCliente->setText(c.desde);
        w->FechaAlbaran->setText(c.fecha);
        EXPECT_FALSE(w->pbConformeClick());
        ASSERT_FALSE(sink.Shown().isEmpty());
        EXPECT_EQ(sink.Shown().last().text, c.mensaje);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN").toInt(), 0);
    }
}

TEST_P(GeneracionRecibos, UnaLineaFallidaNoDejaElAlbaran)
{
    // Makes the stock step fail for each line, after the generation has started.
    servicio->Enlaces.InsertarMovimientoAlbaran = [](const QString&) { return QString("Error: sin stock"); };
    // The click returns true because the entries were valid and the process ran; failures of
    // single notes are reported in `Resultado.Errores`. Just one line qualifies, the monthly one
    // of customer 1, hence the single error.
    ASSERT_TRUE(w->pbConformeClick());
    EXPECT_EQ(w->Resultado.Errores.size(), 1);
    // The header must go together with its failed line, so no empty note is left behind.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(GeneracionRecibos);
