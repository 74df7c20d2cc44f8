// The commands of the delivery-note window on both engines: the refusals of invoicing a note
// now, the negative copy (amounts negated, no invoice or order link, its own movements), a
// fault while copying leaves no copy, and the lines of an article's components.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/base/Reloj.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFACTALBAComandos.h"

#include <QApplication>
#include <QPushButton>

// Exercises TComandosAlbaran on note 10, first directly and then through a TfFACTALBA window whose
// fixture builds on this one. The direct tests compare returned texts, note numbers and rows, and
// treat a copy as all or nothing: a failed one returns 0 and leaves the database state as it was.
// The window tests answer prompts from a queue, so the order of the queued answers must follow the
// order of the prompts.
class ComandosAlbaran : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("RUTA");
        Tabla("COMPONEN");
        // Dated today by the program's clock, because the invoicing checks compare the note's date
        // with the day passed to them.
        Albaran(10, 1, Reloj::Hoy().toString(Qt::ISODate));
        comandos = std::make_unique<TComandosAlbaran>(marco->Database, *facturacion, *almacen, *servicio);
    }

    std::unique_ptr<TComandosAlbaran> comandos;
};

TEST_P(ComandosAlbaran, FacturarAhoraSeNiegaConMotivo)
{
    // No series exists yet; the answer turns true only after series 4, 'Facturas Rectificativas',
    // is inserted.
    EXPECT_FALSE(comandos->HaySerieRectificativa());
    Ejecutar("INSERT INTO SERIE (Codigo, ModalidadIVA, Funcion) VALUES (1, '', 'Facturas'), "
             "(2, 'IVA Incluido', 'Facturas'), (3, '', 'Facturas Clave R.Especial 15'), "
             "(4, '', 'Facturas Rectificativas')");
    EXPECT_TRUE(comandos->HaySerieRectificativa());
    EXPECT_FALSE(comandos->EsRectificativo(10));
    // A filled NumeroFacturaRectificada is what makes the note a rectifying one.
    Ejecutar("UPDATE ALBARAN SET NumeroFacturaRectificada = '7' WHERE NumeroAlbaran = 10");
    EXPECT_TRUE(comandos->EsRectificativo(10));

    const QDate hoy = Reloj::Hoy();
    struct TCaso { int serie; QDate hoy; QString motivo; };
    // The hoy of each case is the day the command takes as current. With yesterday, the note dated
    // today lies one day ahead: series 1 refuses it, while series 3, of the special regime
    // function, accepts the same date.
    for (const TCaso& c : QList<TCaso>{
             {1, hoy, ""},
             {2, hoy, "¡No puede facturar un albarán \"IVA NO Incluido\" en una serie que sí lo es!"},
             {1, hoy.addDays(-1), "¡No puede facturar un albarán con fecha posterior a la actual!"},
             {3, hoy.addDays(-1), ""}}) {
        TFacturarAhora datos;
        EXPECT_EQ(comandos->ComprobarFacturarAhora(10, c.serie, datos, c.hoy), c.motivo) << c.serie;
        // The chosen series is filled in even when the command refuses.
        EXPECT_EQ(datos.CodigoSerie, c.serie);
    }
    // A note of a series "IVA Incluido" only goes to such a series.
    Ejecutar("INSERT INTO SERIE (Codigo, ModalidadIVA, Funcion) VALUES (5, 'IVA Incluido', 'Albaranes')");
    // Series must be switched on and the parameters reread before the next note is checked, since
    // its VAT mode comes from its series.
    Ejecutar("UPDATE PARAFACT SET Series = 'SI'");
    facturacion->RefrescarParametros();
    // The refusal expected below shows that this number is taken as a note of series 5, whose mode
    // is 'IVA Incluido'.
    Albaran(500000001, 1, hoy.toString(Qt::ISODate));
    TFacturarAhora datos;
    EXPECT_EQ(comandos->ComprobarFacturarAhora(500000001, 1, datos, hoy),
              "¡No puede facturar un albarán \"IVA Incluido\" en una serie que no lo es!")
        << qPrintable(datos.ModalidadIVA);
    // Series 2 is also 'IVA Incluido', so the modes match and the same note passes.
    EXPECT_EQ(comandos->ComprobarFacturarAhora(500000001, 2, datos, hoy), "");
}

TEST_P(ComandosAlbaran, CopiaNegativaYCopiaQueFallaNoDejaNada)
{
    Ejecutar("UPDATE ALBARAN SET ImportePortes = 10, Seguros = 2, CodigoFPago = 3 WHERE NumeroAlbaran = 10");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
             "PorcentajeIVA, NumeroFactura, NumeroRegistro, LineaRegistro, NumeroMovimiento) "
             "VALUES (10, 1, 'A', 'Desc A', 2, 25, 50, 21, 7, 3, 1, 99)");
    const QDateTime cuando(QDate(2026, 5, 4), QTime(9, 30));
    QString error;
    // Zero as number asks for the next free one, here 11 after 10, and zero as payment term keeps
    // that of the note.
    const int copia = comandos->Duplicar(10, cuando, 0, 0, {}, true, error);
    ASSERT_EQ(copia, 11) << qPrintable(error);
    // Charges change sign, 10 to -10 and 2 to -2, but the payment term 3 is a code and must not be
    // negated.
    EXPECT_EQ(Texto("SELECT ImportePortes, Seguros, CodigoFPago FROM ALBARAN WHERE NumeroAlbaran = 11"), "-10,-2,3");
    EXPECT_EQ(Leer("SELECT Fecha FROM ALBARAN WHERE NumeroAlbaran = 11").toDate(), QDate(2026, 5, 4));
    EXPECT_EQ(Texto("SELECT Cantidad, Importe, NumeroFactura, NumeroRegistro, LineaRegistro FROM LALBARAN "
                    "WHERE NumeroAlbaran = 11"),
              "-2,-50,0,0,0");
    // Its own movement: a return of 2 units.
    EXPECT_EQ(Texto("SELECT M.Cantidad FROM MOVIMTO M INNER JOIN LALBARAN L ON L.NumeroMovimiento = M.Numero "
                    "WHERE L.NumeroAlbaran = 11"),
              "2");
    // The original is untouched.
    EXPECT_EQ(Texto("SELECT Cantidad, NumeroFactura, NumeroMovimiento FROM LALBARAN WHERE NumeroAlbaran = 10"), "2,7,99");

    // A plain copy keeps the signs, under the preset number and the series' payment term.
    ASSERT_EQ(comandos->Duplicar(10, cuando, 20, 5, {}, false, error), 20) << qPrintable(error);
    // The payment term 5 passed in replaces the note's 3, and the charges keep their sign because
    // the negative flag is false.
    EXPECT_EQ(Texto("SELECT ImportePortes, CodigoFPago FROM ALBARAN WHERE NumeroAlbaran = 20"), "10,5");

    // A movement that cannot be written: no copy at all.
    const QString antes = Estado();
    // Makes the stock movement of the next copy fail, which happens after the copy has begun; the
    // snapshot taken before shows whether anything stayed behind.
    movimientoError = "Error: sin stock";
    error.clear();
    EXPECT_EQ(comandos->Duplicar(10, cuando, 0, 0, {}, true, error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Estado(), antes);
    // A number already taken: refused, nothing written.
    movimientoError.clear();
    // Number 11 belongs to the first copy. The movement error was cleared above, so the refusal
    // can only come from the number.
    EXPECT_EQ(comandos->Duplicar(10, cuando, 11, 0, {}, false, error), 0);
    EXPECT_EQ(Estado(), antes);
}

TEST_P(ComandosAlbaran, LineasDeLosComponentes)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('K', 'Kit')");
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Version) VALUES ('K', 'R1', '')");
    // The first two components are known articles, while 'NOEXISTE' has none and is there to
    // provoke a failure on the last one.
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad) "
             "VALUES ('K', 'R1', 1, 'A', 2), ('K', 'R1', 2, 'B', 3), ('K', 'R1', 3, 'NOEXISTE', 1)");
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "K", 5, 10))) << qPrintable(ultimoError);
    QStringList avisos;
    const QList<int> lineas = comandos->AgregarComponentes(10, 1, avisos);
    EXPECT_EQ(lineas, QList<int>({2, 3}));
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Cantidad FROM LALBARAN WHERE NumeroAlbaran = 10 AND Linea > 1 "
                    "ORDER BY Linea"),
              "2,A,10;3,B,15");
    // The component that fails leaves one notice and does not undo the lines already added.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith("Imposible grabar el registro. Motivo: ")) << qPrintable(avisos[0]);
}

// Covers this suite only; the derived window fixture forms a suite of its own and needs the
// instantiation at the end.
INSTANTIATE_FOR_ENGINES(ComandosAlbaran);

// The same commands from the window's toolbar.
class ComandosVentanaAlbaran : public ComandosAlbaran
{
protected:
    void SetUp() override
    {
        ComandosAlbaran::SetUp();
        // The parent SetUp may have returned early, leaving servicio and the tables unusable for
        // the window.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Written before the window is created, so its line table has a row to edit.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "PorcentajeIVA) VALUES (10, 1, 'A', 'Desc A', 2, 25, 50, 21)");
        // A user with every right.
        Usuarios({TUsuario("U1")});
        CodigoUsuarioActivo = "U1";
        w = std::make_unique<TfFACTALBA>();
        w->Servicio().Enlaces = servicio->Enlaces;
        // Logs each prompt with its default and answers from the queue. Once the queue is empty it
        // returns an invalid QVariant, which the window takes as a cancelled prompt.
        w->PedirTextoComando = [this](const QString& texto, const QString& defecto) -> QVariant {
            preguntas << texto + "|" + defecto;
            return respuestas.isEmpty() ? QVariant() : QVariant(respuestas.takeFirst());
        };
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the database and services it works on still exist.
        w.reset();
        ComandosAlbaran::TearDown();
    }
    std::unique_ptr<TfFACTALBA> w;
    QStringList respuestas;
};

TEST_P(ComandosVentanaAlbaran, FacturarConLineaEnEdicionSeNiegaSinPreguntar)
{
    ASSERT_NE(w->findChild<QPushButton*>("pbImprimir3_Facturar"), nullptr);
    // Without an open, non-empty line table the Edit below would not test the refusal.
    ASSERT_TRUE(w->Table2->Active() && !w->Table2->IsEmpty());
    w->Table2->Edit();
    w->pbImprimir3_FacturarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
    // The question must not appear, which proves that the edit state is checked before anything is
    // asked.
    EXPECT_FALSE(MensajeMostrado("¿Está seguro de actualizar el Albarán como una Factura ahora?"));
    w->Table2->Cancel();
    // A rectifying note without a rectifying series is refused after the question (silent
    // mode answers its default "NO": nothing is asked further and nothing invoiced).
    w->pbImprimir3_FacturarClick();
    EXPECT_EQ(w->UltimaFacturaAhora, 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FACTURA").toInt(), 0);
}

TEST_P(ComandosVentanaAlbaran, CopiaNegativaDesdeLaBarra)
{
    // Answers in prompt order: first the date and time of the copy, then its number.
    respuestas = QStringList{"04/05/2026 09:30:00", "30"};
    w->DuplicarAlbaran(true);
    EXPECT_EQ(Texto("SELECT Cantidad, Importe FROM LALBARAN WHERE NumeroAlbaran = 30"), "-2,-50");
    // After copying, the window stands on the new note and no longer on 10.
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 30);
    // A cancelled prompt copies nothing.
    respuestas.clear();
    w->DuplicarAlbaran(false);
    // Two notes, the original 10 and copy 30: the cancelled prompt added none.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN").toInt(), 2);
}

INSTANTIATE_FOR_ENGINES(ComandosVentanaAlbaran);
