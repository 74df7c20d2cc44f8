// Rectification from the invoice window, driven as a real widget over both engines with the
// real invoicing engine: credit notes and substituting invoices through FACTURA2 to FACTURA,
// their delivery notes and return movements, the option to remove the rectified invoice's
// bills, the refusals, and that an error leaves nothing behind.
#include "../engine/MotorFacturacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/BorradoFacturas.h"
#include "sales/invoices/TfFACTHFAC.h"

#include <QApplication>
#include <QPushButton>

// Drives the invoice window's rectification over one invoice, 1001, which the fixture bills
// through the real engine before each test. A test opens the window, queues the answers to its
// dialogs in the order they will be asked, and runs the handler by a click or by a direct call
// naming the sender. It then compares the messages shown and one line of text summing up FACTURA
// and FACTURA2 with what is expected. Bills, delivery notes and stock movements are counted as
// well, so that a refusal or an error can be shown to have changed nothing.
class RectificacionVentanaFacturas : public MotorFacturacion
{
protected:
    void SetUp() override
    {
        MotorFacturacion::SetUp();
        // A skip or fatal failure in the base SetUp merely returns from that function, so this one
        // has to check for it before using the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INTRSTAT", "ENTIDAD", "BLOBTAB", "RESPDOC", "DOCUTRON", "GRANTAB", "CONTACTO", "RELACION",
                              "EXTRADATA", "UBICCION", "EMPRESA"})
            Tabla(QString::fromLatin1(t));
        Articulo("P");
        // Series 4 is the rectifying series the window is given by default. The first number the
        // tests expect from it is 4001, just as series 1 gave 1001.
        Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (4, 4, 'Facturas Rectificativas')");
        generales["ValidarEntidadSucursal"] = "NO";
        // The registry is handed a plain pointer while the fixture goes on owning the module,
        // which is why TearDown clears the entry before the base class is torn down.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        Usuarios({TUsuario("TOTAL")});
        CodigoUsuarioActivo = "TOTAL";
        // Invoice 1001 of one note with two lines of article P (a stock movement each).
        const int nota = facturacion->GenerarAlbaran(
            "NumeroAlbaran=100\r\nFecha=10/03/2026\r\nCodigoCliente=1\r\nCodigoMoneda=1\r\nCambio=1\r\nCodigoFPago=1\r\n"
            "Nombre=Cliente Uno\r\nCIF=B12345674\r\nCodigoPais=ES\r\nDireccion=Calle Mayor 1\r\nCodigoPostal=20001",
            "Linea=1|CodigoArticulo=P|Descripcion=Pieza|Cantidad=2|Precio=5|Importe=10|PorcentajeIVA=21\r\n"
            "Linea=2|CodigoArticulo=P|Descripcion=Pieza|Cantidad=1|Precio=3|Importe=3|PorcentajeIVA=21",
            "Silenciosa");
        // A number above zero means the note was written; it is then the only note selected for
        // billing.
        ASSERT_GT(nota, 0);
        auto m = Motor();
        // Issued on the note's day: the date a rectification may not precede.
        m->FechaFacturacion = "10/03/2026";
        // The note is selected under invoice number 1001, then prepared, then updated. The mode
        // "Normal" takes the invoice through to FACTURA, which the count below confirms.
        Seleccion(*m, 1001, {nota});
        m->PrepararFacturas();
        QString r;
        m->ActualizarFacturas("Normal", r);
        ASSERT_EQ(Contar("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura = 1001"), 1) << qPrintable(r);
        // Read back from the database instead of computed, so the tests compare with the stored
        // total: a credit note must show exactly -total and a substituting invoice the same total.
        total = Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = 1001");

    }
    void TearDown() override
    {
        // The window goes first, while the registered module and the connection it works with
        // still exist.
        w.reset();
        // This mode is a global and would otherwise carry over into the next test.
        ModoHistoricoFacturas.clear();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        MotorFacturacion::TearDown();
    }
    void Abrir()
    {
        // The old window is destroyed before the new one is built. With the assignment alone,
        // make_unique would run first and both would exist for a moment.
        w.reset();
        w = std::make_unique<TfFACTHFAC>();
        w->show();
        QApplication::processEvents();
        // The lambda reads the member each time it is called, so a test can change `serie` after
        // the window is open.
        w->ElegirSerieRectificativa = [this] { return serie; };
        ASSERT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 1001);
    }
    // The invoices and provisional invoices there are, in one line.
    QString Facturas()
    {
        // Final invoices come first, then provisional ones, each group by number. Null or empty
        // columns leave their separators behind: an ordinary invoice with no rectified number,
        // type or key prints as "FACTURA 1001", four spaces and the total, which explains the gaps
        // in the expected strings.
        QStringList s;
        for (const char* tabla : {"FACTURA", "FACTURA2"}) {
            const TSqlResult r = Empresa().Execute(
                QString("SELECT NumeroFactura, NumeroFacturaRectificada, TipoFacturaRectificativa, ClaveTipoFactura, "
                        "TotalFactura FROM %1 ORDER BY NumeroFactura")
                    .arg(tabla));
            // The five texts are replaced in one pass and the total goes into the place left over.
            // The tests format their expected totals with the same arg(double), so both sides
            // round alike.
            for (const auto& f : r.rows)
                s << QString("%1 %2 %3 %4 %5 %6")
                         .arg(tabla, f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString())
                         .arg(f[4].toDouble());
        }
        return s.join(" | ");
    }

    std::unique_ptr<TfFACTHFAC> w;
    // An invalid QVariant stands for the user choosing no series.
    QVariant serie = 4;
    double total = 0;
};

// Follows a credit note from the dialogs to its bill, then checks when a second rectification is
// refused.
TEST_P(RectificacionVentanaFacturas, NegativaHastaFacturaDefinitiva)
{
    Abrir();
    ASSERT_TRUE(w->pbGenerar_FacturaRectificativa->isEnabled());
    // The answers are the date and time, SI to generate, and NO to editing the new invoice.
    sink.Script({"20/03/2026 12:00:00", "SI", "NO"});
    w->pbGenerar_FacturaRectificativa->click();
    EXPECT_TRUE(MensajeMostrado("Introduzca la Fecha y la Hora de la nueva Factura Rectificativa (Normal, Negativa)"));
    EXPECT_TRUE(MensajeMostrado("Se va a generar una Factura Rectificativa Negativa de la factura actual N.1001 con "
                                "fecha/hora 20/03/2026 12:00:00 en la serie de facturas rectificativas 4. ¿Está seguro "
                                "de querer continuar con el proceso?"));
    EXPECT_TRUE(MensajeMostrado("Se ha generado la Factura Rectificativa N.4001. ¿Desea editarla en este momento?"));
    EXPECT_EQ(Facturas(), QString("FACTURA 1001    %1 | FACTURA 4001 1001 Diferencias R1 %2").arg(total).arg(-total));
    // The goods come back and the credit note's bill is a payable.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO M JOIN LALBARAN L ON L.NumeroMovimiento = M.Numero "
                     "WHERE L.NumeroFactura = 4001 AND M.TipoMovimiento = 'EDV' AND L.Cantidad < 0"),
              2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PAGO WHERE NumeroEfecto = 4001"), 1);
    // The credit note leaves the original receivable in place and adds a payable of its own; the
    // substituting invoice tested below can remove it.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO WHERE NumeroEfecto = 1001"), 1);

    // Rectified once, alone or among others in the list, is refused before anything is asked.
    for (const char* lista : {"1001", "999,1001", "1001,7"}) {
        // The lists put 1001 alone, last and first, so the number has to be found at any position
        // between commas.
        SCOPED_TRACE(lista);
        Ejecutar("UPDATE FACTURA SET NumeroFacturaRectificada = ? WHERE NumeroFactura = 4001", {QString(lista)});
        sink.Clear();
        w->pbGenerar_FacturaRectificativa->click();
        EXPECT_TRUE(MensajeMostrado("La factura actual ya ha sido rectificada en la factura N.4001"));
        // No answers are queued for these attempts, and the count stays at 1001 and 4001.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2);
    }
    // A number that only contains the invoice's is another invoice.
    Ejecutar("UPDATE FACTURA SET NumeroFacturaRectificada = '10010' WHERE NumeroFactura = 4001");
    sink.Clear();
    // This time the process does get as far as its questions. The NO stops it at the confirmation,
    // so no third invoice is created.
    sink.Script({"20/03/2026 12:00:00", "NO"});
    w->pbGenerar_FacturaRectificativa->click();
    EXPECT_FALSE(MensajeMostrado("ya ha sido rectificada"));
    // The rectifying invoice itself cannot be rectified.
    w->Table1->Refresh();
    // The refresh makes the window see 4001, written since it was opened; in number order it is
    // the last record.
    w->pbUltimoClick();
    ASSERT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 4001);
    EXPECT_FALSE(w->pbGenerar_FacturaRectificativa->isEnabled());
}

TEST_P(RectificacionVentanaFacturas, PositivaEliminandoEfectosYSimplificada)
{
    // Series 1 is that of invoice 1001. As a simplified series it makes the rectification key R5,
    // where the ordinary series of the other tests gives R1.
    Ejecutar("UPDATE SERIE SET Funcion = 'Facturas Simplificadas' WHERE Codigo = 1");
    Abrir();
    // There is one SI more than for a credit note: it accepts removing the bills of the rectified
    // invoice.
    sink.Script({"21/03/2026 12:00:00", "SI", "SI", "NO"});
    // The handler tells the kind of rectification from the sender it receives: this menu option
    // asks for the positive one, the button for the negative one.
    w->pbGenerar_FacturaRectificativaClick(w->GenerarRectificativaPositiva1);
    EXPECT_TRUE(MensajeMostrado("(Normal, Positiva)"));
    // %1 appears twice and a single arg fills both, so the substituting invoice must carry the
    // same total and sign as the original.
    EXPECT_EQ(Facturas(), QString("FACTURA 1001    %1 | FACTURA 4001 1001 Sustitucion R5 %1").arg(total));
    // The receivable passes from one invoice to the other: none is left for 1001 and one exists
    // for 4001.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO WHERE NumeroEfecto = 1001"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO WHERE NumeroEfecto = 4001"), 1);
    // The two substituting lines carry no article code, unlike those of the credit note, which
    // return goods to stock.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 4001 AND COALESCE(CodigoArticulo, '') = ''"), 2);
}

// Runs each refusal against the same open window and data, so every case has to undo its own
// preparation before the next one starts.
TEST_P(RectificacionVentanaFacturas, RechazosYErroresNoDejanNada)
{
    const int notas = Contar("SELECT COUNT(*) FROM ALBARAN"), movimientos = Contar("SELECT COUNT(*) FROM MOVIMTO");
    const QString antes = Facturas();
    struct Caso
    {
        const char* nombre;
        const char* preparar;  // SQL run before, undone by `deshacer`
        const char* deshacer;
        QStringList respuestas;
        bool positiva;
        const char* mensaje;   // nullptr: stops silently
    };
    // A negative line is refused before any question, hence the empty answers. Invoice 1001 is
    // dated 10/03/2026, so 09/03/2026 23:59:59 is one second too early, and 31/02/2026 is not a
    // date at all. The managed bill is tried with the positive kind because that is the one that
    // removes bills; its two SI lead up to the removal, which is then refused.
    const Caso casos[] = {
        {"linea negativa", "UPDATE LALBARAN SET Importe = -3 WHERE Linea = 2", "UPDATE LALBARAN SET Importe = 3 WHERE Linea = 2",
         {}, false, "¡Esta factura tiene líneas negativas! Debe procesarla manualmente."},
        {"fecha anterior", "", "", {"09/03/2026 23:59:59"}, false,
         "La fecha de la factura rectificativa no puede ser anterior a la de la factura rectificada"},
        {"fecha incorrecta", "", "", {"31/02/2026 10:00:00"}, false, "es incorrecta"},
        {"sin serie rectificativa", "UPDATE SERIE SET Funcion = 'Facturas' WHERE Codigo = 4",
         "UPDATE SERIE SET Funcion = 'Facturas Rectificativas' WHERE Codigo = 4", {"20/03/2026 12:00:00"}, false,
         "¡Debe existir al menos una serie con la Función de Facturas Rectificativas!"},
        {"respuesta NO", "", "", {"20/03/2026 12:00:00", "NO"}, false, nullptr},
        {"efecto gestionado", "UPDATE COBRO SET Situacion = 'Remesado'", "UPDATE COBRO SET Situacion = 'Remesable'",
         {"20/03/2026 12:00:00", "SI", "SI"}, true, "porque hay efectos ya gestionados."},
    };
    Abrir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // An empty string means there is no SQL to run; the first character is enough to tell.
        if (*c.preparar)
            Ejecutar(c.preparar);
        // Forgets the messages of the previous case, which could otherwise satisfy this one's
        // check.
        sink.Clear();
        sink.Script(c.respuestas);
        w->pbGenerar_FacturaRectificativaClick(c.positiva ? static_cast<QObject*>(w->GenerarRectificativaPositiva1)
                                                          : static_cast<QObject*>(w->pbGenerar_FacturaRectificativa));
        if (c.mensaje) {
            EXPECT_TRUE(MensajeMostrado(c.mensaje));
        }
        EXPECT_EQ(Facturas(), antes);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO WHERE NumeroEfecto = 1001"), 1);
        if (*c.deshacer)
            Ejecutar(c.deshacer);
    }
    // No series chosen stops silently.
    serie = QVariant();
    w->ElegirSerieRectificativa = [this] { return serie; };
    // The date is the one answer needed, since without a series the process ends before asking for
    // confirmation.
    sink.Script({"20/03/2026 12:00:00"});
    w->pbGenerar_FacturaRectificativa->click();
    EXPECT_EQ(Facturas(), antes);

    // The engine fails after the bills were removed: the bills, notes and movements stay.
    serie = 4;
    // Makes inserts into FACTURA2 fail, which is after the second SI has had the bills removed.
    // The single COBRO row found afterwards therefore proves that the removal was rolled back.
    Averia("FACTURA2", "INSERT");
    sink.Clear();
    sink.Script({"20/03/2026 12:00:00", "SI", "SI"});
    w->pbGenerar_FacturaRectificativaClick(w->GenerarRectificativaPositiva1);
    EXPECT_TRUE(MensajeMostrado("Se ha producido un error al generar la factura provisional. Error"));
    EXPECT_EQ(Facturas(), antes);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO WHERE NumeroEfecto = 1001"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ALBARAN"), notas);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), movimientos);
    // The failure must also close the transaction, or later work on this connection would run
    // inside it.
    EXPECT_FALSE(marco->Database->InTransaction());
}

// Compares the two invoicing modes with TicketBAI on: final numbering calls for an extra warning,
// provisional numbering does not.
TEST_P(RectificacionVentanaFacturas, ProvisionalQuedaEnFactura2YConTicketBAIPreguntaIrreversible)
{
    generales["TieneTicketBAI"] = "SI";
    Abrir();
    // The same three answers serve both runs but mean different things. Here the NO declines the
    // irreversible step, and FACTURA still holds just 1001 at the end; in the provisional run it
    // declines editing the invoice.
    sink.Script({"20/03/2026 12:00:00", "SI", "NO"});
    w->pbGenerar_FacturaRectificativa->click();
    EXPECT_TRUE(MensajeMostrado("Este proceso es irreversible. La numeración de las facturas será definitiva."));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 0);

    Parametro("ModalidadFacturacion", "Provisional");
    // Without this, the warning shown by the first run would still be found by the check that it
    // is absent.
    sink.Clear();
    sink.Script({"20/03/2026 12:00:00", "SI", "NO"});
    w->pbGenerar_FacturaRectificativa->click();
    EXPECT_FALSE(MensajeMostrado("irreversible"));
    EXPECT_TRUE(MensajeMostrado("Se ha generado la Factura Provisional Rectificativa N.4001. ¿Desea editarla en este momento?"));
    EXPECT_EQ(Facturas(), QString("FACTURA 1001    %1 | FACTURA2 4001 1001 Diferencias R1 %2").arg(total).arg(-total));
    // Until the invoice is final, its lines are tied to it through NumeroFacturaProvisional.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional = 4001"), 2);
}

// A rectifying invoice still provisional (provisional invoicing, or making it final failed)
// counts as much as a final one: a second rectification is refused before anything is asked
// or written, until the provisional one is deleted.
TEST_P(RectificacionVentanaFacturas, RectificativaProvisionalImpideOtraHastaBorrarla)
{
    // Taken before any rectification; deleting the provisional invoice must bring both counts back
    // to these values.
    const int notas = Contar("SELECT COUNT(*) FROM ALBARAN"), movimientos = Contar("SELECT COUNT(*) FROM MOVIMTO");
    const struct
    {
        const char* nombre;
        const char* modalidad;
        // When true, inserts into FACTURA fail, so the invoice is generated but stays in FACTURA2.
        // No edit question follows, and that case has one answer fewer.
        bool falloDefinitiva;
        QStringList respuestas;
    } casos[] = {{"modo provisional", "Provisional", false, {"20/03/2026 12:00:00", "SI", "NO"}},
                 {"definitiva fallida", "Normal", true, {"20/03/2026 12:00:00", "SI"}}};
    Abrir();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Parametro("ModalidadFacturacion", caso.modalidad);
        if (caso.falloDefinitiva)
            Averia("FACTURA", "INSERT");
        sink.Clear();
        sink.Script(caso.respuestas);
        w->pbGenerar_FacturaRectificativa->click();
        if (caso.falloDefinitiva) {
            EXPECT_TRUE(MensajeMostrado("queda pendiente de validar"));
            QuitarAveria("FACTURA", "INSERT");
        }
        // Both routes must end in the same state, because the refusals below are checked against
        // it. An ASSERT stops the test here if they do not.
        ASSERT_EQ(Facturas(), QString("FACTURA 1001    %1 | FACTURA2 4001 1001 Diferencias R1 %2").arg(total).arg(-total));
        const int notasRectificativa = Contar("SELECT COUNT(*) FROM ALBARAN");
        const int movimientosRectificativa = Contar("SELECT COUNT(*) FROM MOVIMTO");
        for (QObject* origen : {static_cast<QObject*>(w->pbGenerar_FacturaRectificativa),
                                static_cast<QObject*>(w->GenerarRectificativaPositiva1)}) {
            sink.Clear();
            // These answers would carry a rectification through if it were not refused, so the
            // counts that follow would reveal anything written.
            sink.Script({"20/03/2026 12:00:00", "SI", "NO", "NO"});
            w->pbGenerar_FacturaRectificativaClick(origen);
            EXPECT_TRUE(MensajeMostrado("La factura actual ya ha sido rectificada en la factura N.4001 (provisional)"));
            EXPECT_FALSE(MensajeMostrado("Introduzca la Fecha y la Hora"));
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 1);
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM ALBARAN"), notasRectificativa);
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), movimientosRectificativa);
        }
        // Deleted with the notes and return movements it made, it no longer stands in the way.
        QString error;
        // The two true flags have the notes and the movements deleted along with the invoice, as
        // the counts below confirm.
        ASSERT_TRUE(w->Borrado().Eliminar({{"NumeroFactura", 4001}, {"NumeroFacturaRectificada", "1001"}}, true, true,
                                          error))
            << qPrintable(error);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ALBARAN"), notas);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), movimientos);
    }
    // With the provisional invoice gone, the same invoice can be rectified again, and number 4001
    // is free to be used once more.
    Parametro("ModalidadFacturacion", "Normal");
    sink.Clear();
    sink.Script({"20/03/2026 12:00:00", "SI", "NO"});
    w->pbGenerar_FacturaRectificativa->click();
    EXPECT_FALSE(MensajeMostrado("ya ha sido rectificada"));
    EXPECT_TRUE(MensajeMostrado("Se ha generado la Factura Rectificativa N.4001."));
}

// TEST_P only defines the tests; this line makes them run, once for each engine.
INSTANTIATE_FOR_ENGINES(RectificacionVentanaFacturas);
