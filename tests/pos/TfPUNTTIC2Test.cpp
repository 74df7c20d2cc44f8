// The touch ticket window on real databases, driven offscreen: the rows' colours, the lots offered, parked tickets (eight at most,
// one or two rows, a recall refused while a line is typed), the on-screen keys reaching the
// focused box, the quantity asked at one, a line's voucher offered in the record dialog, "Borrar Línea" without a question, Ctrl+F11 in
// another currency with the payment method checked, and the article buttons from the categories, the favourites and a failing
// statement.
#include "TicketsFixture.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEVLIS.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "pos/windows/RegistroPuntoVenta.h"
#include "pos/windows/TfPUNTTIC2.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace
{

// The texts of the key presses a box receives.
class TTeclasRecibidas : public QObject
{
public:
    // One entry for each key press other than Shift itself, in order of arrival.
    QStringList Textos;
    // The modifiers that came with the last entry of Textos.
    Qt::KeyboardModifiers UltimoModificador;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Shift pressed on the way to a capital is a key press of its own; leaving it out
            // keeps one entry for each character.
            if (k->key() != Qt::Key_Shift) {
                Textos << k->text();
                UltimoModificador = k->modifiers();
            }
        }
        // The event is watched and not consumed, so the box still receives the key and its text
        // changes as well.
        return QObject::eventFilter(o, e);
    }
};

// The window works on ticket 10. A test that changes parameters or rows behind its back calls
// Crear again to open a new window on them.
class VentanaTactil : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"GRANALIS", "GRANTAB", "VALETPV"})
            Tabla(QString::fromLatin1(t));
        // The two categories give the two article tabs seen later. A doubled quote is a single one
        // to SQL, so the favourites stored are A and O'K, the second there to try the quoting of
        // the window's own statements.
        Ejecutar("INSERT INTO PARAPUNT (IdRegistro, CodigoClienteHabitual1, TipoAgrupacionTickets, "
                 "SolicitarCantidadTicket, AgenteHabitual, GAnalisisPLU, ArticulosPLU, MaximoResultadosPLU) "
                 "VALUES (1, 1, 'TK', 'NO', 3, 'SECCION,FAMILIA', 'A,O''K', 20)");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (3, 'Agente Tres')");
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (3, 'Contado')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('O''K', 'AGUA MINERAL SIN GAS 1,5L GARRAFA')");
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('S1', 'BEBIDAS', 'SECCION'), "
                 "('S2', 'COMIDA', 'SECCION')");
        // Articles A and O'K belong to BEBIDAS and B to COMIDA: two groups and three articles
        // under SECCION.
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'A', 'S1'), "
                 "('ARTICULO', 'O''K', 'S1'), ('ARTICULO', 'B', 'S2')");
        PrecioCliente();
        Albaran(10);
        // The agent and the payment method are those inserted above. The parked ticket's caption
        // needs the agent's name, and saving the ticket checks the method.
        Ejecutar("UPDATE ALBARAN SET CodigoAgente = 3, CodigoFPago = 3 WHERE NumeroAlbaran = 10");
        // Last, so that the window opens with every row already in place.
        Crear();
    }
    void TearDown() override
    {
        w.reset();
        TicketsTest::TearDown();
    }
    void Crear()
    {
        // The old window is destroyed before the next one is built; assigning alone would have
        // both alive for a moment.
        w.reset();
        w = std::make_unique<TfPUNTTIC2>();
        // The window's delivery note service is given the links of the fixture's own.
        w->Albaranes().Enlaces = servicio->Enlaces;
        // Help requests are kept as topics instead of opening anything.
        w->AbrirAyuda = [this](const QString& t) { ayudas << t; };
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
    }
    int Aparcados() const
    {
        int n = 0;
        // isHidden tells whether the button itself was hidden, whatever the state of its parents,
        // so the count does not depend on the panel being on screen.
        for (TButton* b : w->pb_Espera)
            n += b->isHidden() ? 0 : 1;
        return n;
    }
    QString Lineas(int Numero)
    {
        // Each row reads line, article, quantity, price and amount, as in "1,A,1,4,3.6"; a ticket
        // without lines gives an empty text.
        return Texto(QString("SELECT Linea, CodigoArticulo, Cantidad, Precio, Importe FROM LALBARAN WHERE "
                             "NumeroAlbaran = %1 ORDER BY Linea")
                         .arg(Numero));
    }
    std::unique_ptr<TfPUNTTIC2> w;
    QStringList ayudas;
};

TEST_P(VentanaTactil, EightTicketsParkAtMost)
{
    RegistrarPuntoVenta();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPUNTTIC2"));
    ASSERT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 10);
    // The same ticket is parked each time: every press takes another button, even for a ticket
    // already waiting.
    for (int i = 0; i < 8; ++i)
        w->pbHorario_MarcarEsperaClick();
    EXPECT_EQ(Aparcados(), 8);
    EXPECT_EQ(w->pb_Espera[0]->Caption(), "Ticket nº: 10\nAgente: Agente Tres");
    EXPECT_EQ(w->FilasEspera(), 2);
    sink.Clear();
    // The ninth press is refused and the eight buttons stay as they were.
    w->pbHorario_MarcarEsperaClick();
    EXPECT_EQ(Mostrados(), QStringList({"No se puede marcar más de 8 tickets en espera."}));
    EXPECT_EQ(Aparcados(), 8);
}

TEST_P(VentanaTactil, AParkedTicketIsRecalledOnceTheLineIsSaved)
{
    // Five buttons need two rows and four fit in one, so recalling the fifth closes the second
    // row.
    for (int i = 0; i < 5; ++i)
        w->pbHorario_MarcarEsperaClick();
    EXPECT_EQ(w->FilasEspera(), 2);
    // The buttons share one handler, which learns from its argument which of them was pressed.
    w->pb_Espera1Click(w->pb_Espera[4]);
    EXPECT_EQ(w->FilasEspera(), 1);
    EXPECT_EQ(Aparcados(), 4);
    // Another ticket with a line being typed: the recall waits for it.
    Albaran(11);
    w->Table1->Refresh();
    ASSERT_TRUE(w->Table1->Locate("NumeroAlbaran", 11));
    // A line left open in the current ticket is what makes the recall wait.
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    sink.Clear();
    w->pb_Espera1Click(w->pb_Espera[0]);
    EXPECT_EQ(Mostrados(),
              QStringList({"Antes de acceder al ticket en espera, guarde los cambios en el ticket actual."}));
    // The refusal moves nothing: ticket 11 is still the current one and the parked button is still
    // there to be pressed again.
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 11);
    EXPECT_FALSE(w->pb_Espera[0]->isHidden());
    // The article was set straight on the field and not typed in the grid, so the test names the
    // changed column itself before saving.
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->GrabarLinea()) << qPrintable(Mostrados().join('\n'));
    w->pb_Espera1Click(w->pb_Espera[0]);
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 10);
    EXPECT_TRUE(w->pb_Espera[0]->isHidden());
    EXPECT_EQ(Aparcados(), 3);
}

TEST_P(VentanaTactil, TheKeysTypeIntoTheFocusedBox)
{
    // A box outside the window, which shows that the keys go to whatever has the focus and not to
    // a fixed control.
    QLineEdit caja;
    TTeclasRecibidas teclas;
    caja.installEventFilter(&teclas);
    caja.show();
    QApplication::setActiveWindow(&caja);
    caja.setFocus();
    QApplication::processEvents();
    // Without the focus the keys would go elsewhere and the rest would prove nothing, so the test
    // stops here.
    ASSERT_EQ(QApplication::focusWidget(), &caja);
    for (const char* tecla : {"A", "Espacio", "Intro", "Supr", "7"}) {
        auto* b = w->findChild<TButton*>(QString("Tecla_") + tecla);
        ASSERT_NE(b, nullptr) << tecla;
        w->BotonTecladoclick(b);
    }
    // Lets key presses still waiting in the event queue arrive before they are counted.
    QApplication::processEvents();
    EXPECT_EQ(teclas.Textos, QStringList({"A", " ", "\r", QString(QChar(127)), "7"}));
    // Five keys arrived but only three left a character: Enter adds none, and Delete at the end of
    // the text has nothing to remove.
    EXPECT_EQ(caja.text(), "A 7");
    // F1 asks for the help of the ticket window instead of typing.
    w->BotonTecladoclick(w->findChild<TButton*>("Tecla_F1"));
    EXPECT_EQ(ayudas, QStringList({"Introducción de Tickets"}));
    // The letters come and go.
    w->pbVer_TecladoClick();
    EXPECT_TRUE(w->panelTecladoLetras->isVisibleTo(w.get()));
    w->pbVer_TecladoClick();
    EXPECT_FALSE(w->panelTecladoLetras->isVisibleTo(w.get()));
    // Hiding the letters leaves the panel one pixel high, not zero.
    EXPECT_EQ(w->panelTeclado->height(), 1);
}

TEST_P(VentanaTactil, TheQuantityAskedStartsAtOneAndLeavingItSaves)
{
    Ejecutar("UPDATE PARAPUNT SET SolicitarCantidadTicket = 'SI'");
    // The parameter is changed in the database, so a new window is opened to work with it.
    Crear();
    w->pbNuevo_CrearLineaClick();
    ASSERT_EQ(w->Table2->State(), dsInsert);
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    // Leaving the article fills in quantity 1 and moves to its column, but the line is not written
    // yet: the table is still empty.
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo")) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 1.0);
    EXPECT_EQ(w->DBGrid1->Columns[w->DBGrid1->SelectedIndex()]->FieldName, "Cantidad");
    EXPECT_EQ(Lineas(10), "");
    // Leaving the quantity is what saves: one unit at 4, with an amount of 3.6.
    ASSERT_TRUE(w->ComprobarCelda("Cantidad")) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Lineas(10), "1,A,1,4,3.6");
}

TEST_P(VentanaTactil, DeletingALineAsksNothingAndTakesItsMovement)
{
    w->pbNuevo_CrearLineaClick();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo")) << qPrintable(Mostrados().join('\n'));
    // Without the quantity asked, leaving the article saved it with the customer's price.
    EXPECT_EQ(Lineas(10), "1,A,1,4,3.6");
    // The saved line brought one stock movement, which must go together with it below.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 10").toInt(), 1);
    // Whatever line is still being entered is dropped, so that Locate can move to the saved one.
    w->pbCancelarClick();
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    // The line's voucher, confirmed as offered.
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) { Pulsar(v->pbGrabar); });
    w->pbNuevo4_CrearValeClick();
    EXPECT_EQ(Texto("SELECT Numero, NumeroAlbaran, Importe FROM VALETPV"), "1,10,3.6");
    sink.Clear();
    w->pbEliminar_LineaClick();
    // Neither a question nor a notice: the line goes at the first press, although it has a
    // voucher.
    EXPECT_EQ(Mostrados(), QStringList());
    EXPECT_EQ(Lineas(10), "");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 10").toInt(), 0);
}

TEST_P(VentanaTactil, AVoucherIsOfferedForChangeAndWrittenOnlyWhenConfirmed)
{
    w->pbNuevo_CrearLineaClick();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo")) << qPrintable(Mostrados().join('\n'));
    w->pbCancelarClick();
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    // A voucher of another delivery note with number 4, so the next one offered must be 5.
    Ejecutar("INSERT INTO VALETPV (Numero, NumeroAlbaran, Importe) VALUES (4, 9, 1)");
    // Cancelled: nothing written.
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) { Pulsar(v->pbCancelar); });
    w->pbNuevo4_CrearValeClick();
    // Only the voucher inserted above: cancelling wrote none.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM VALETPV").toInt(), 1);
    // The next number, the ticket's number, date and name and the line's amount, a blank text;
    // the text changed by the user is what is written.
    QStringList celdas;
    AlMostrar<TfGENEVLIS>([&celdas](TfGENEVLIS* v) {
        // Row 0 is the heading, so the fields start at row 1, with the name in column 0 and the
        // value in column 1.
        for (int f = 1; f < v->StringGrid->RowCount(); ++f)
            celdas << v->StringGrid->Cells(0, f) + "=" + v->StringGrid->Cells(1, f);
        // Row 6 is Texto, the last of the six fields. The cells were read before this, so celdas
        // still holds what was offered.
        TeclearCelda(v->StringGrid, 6, 1, "Cambio de talla");
        Pulsar(v->pbGrabar);
    });
    w->pbNuevo4_CrearValeClick();
    ASSERT_EQ(celdas.size(), 6);
    EXPECT_EQ(celdas.mid(0, 3), QStringList({"Numero=5", "NumeroAlbaran=10", "Fecha=" + w->Table1->FieldByName("Fecha")->AsString()}));
    // The amount and the name are compared with the fields' own text, so the check does not depend
    // on how an amount is formatted.
    EXPECT_EQ(celdas.mid(3), QStringList({"Importe=" + w->Table2->FieldByName("Importe")->AsString(),
                                          "Nombre=" + w->Table1->FieldByName("Nombre")->AsString(), "Texto= "}));
    EXPECT_EQ(Texto("SELECT Numero, NumeroAlbaran, Importe, Texto FROM VALETPV WHERE Numero = 5"), "5,10,3.6,Cambio de talla");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM VALETPV WHERE Numero = 5 AND Fecha IS NOT NULL").toInt(), 1);
}

// A ticket name holding ";" is offered whole as the voucher's name: nothing of it spills into
// the text, which stays blank, and the name written is the ticket's.
TEST_P(VentanaTactil, AVouchersNameHoldingASemicolonStaysInItsField)
{
    Ejecutar("UPDATE ALBARAN SET Nombre = 'Bar; Cafetería' WHERE NumeroAlbaran = 10");
    // The open window still holds the old name, so another one is created to read the new one.
    Crear();
    ASSERT_EQ(w->Table1->FieldByName("Nombre")->AsString(), "Bar; Cafetería");
    QStringList celdas;
    AlMostrar<TfGENEVLIS>([&celdas](TfGENEVLIS* v) {
        for (int f = 1; f < v->StringGrid->RowCount(); ++f)
            celdas << v->StringGrid->Cells(0, f) + "=" + v->StringGrid->Cells(1, f);
        Pulsar(v->pbGrabar);
    });
    w->pbNuevo4_CrearValeClick();
    ASSERT_EQ(celdas.size(), 6);
    // With the name cut at the semicolon, " Cafetería" would have turned up in Texto.
    EXPECT_EQ(celdas.mid(4), QStringList({"Nombre=Bar; Cafetería", "Texto= "}));
    EXPECT_EQ(Leer("SELECT Nombre FROM VALETPV WHERE Numero = 1").toString(), "Bar; Cafetería");
    // The blank text is stored as one space, not as an empty value.
    EXPECT_EQ(Leer("SELECT Texto FROM VALETPV WHERE Numero = 1").toString(), " ");
}

// The lot choice lists every lot in stock, not only those that cover the line's quantity.
TEST_P(VentanaTactil, EveryLotInStockIsOffered)
{
    Ejecutar("UPDATE PARAALMA SET ControlNumeroLote = 'SI'");
    // The warehouse module keeps its parameters in memory, so the change just written has to be
    // read again.
    almacen->RefrescarParametros();
    const QDateTime dia(QDate(2026, 1, 5), QTime(0, 0));
    // Two receipts of article A: 5 units in lot L1 and 4 in L2, with the article's stock running
    // from 5 to 9.
    Ejecutar("INSERT INTO MOVIMTO (Numero, Fecha, CodigoArticulo, TipoMovimiento, Cantidad, NumeroLote, StockLote, "
             "StockArticulo) VALUES (1, ?, 'A', 'EC', 5, 'L1', 5, 5), (2, ?, 'A', 'EC', 4, 'L2', 4, 9)",
             {dia, dia});
    Crear();
    QString ofrecidos;
    // Stands in for the choice dialog: it keeps the list offered and answers with an empty text,
    // as if nothing had been chosen, and so the selection below returns false.
    almacen->Preguntas.MantenimientoLista = [&ofrecidos](const QString&, const QString& Valores) {
        ofrecidos = Valores;
        return QString();
    };
    w->pbNuevo_CrearLineaClick();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("Cantidad")->SetValue(3.0);
    EXPECT_FALSE(w->SeleccionarNumerosLote());
    // The function refers to a local text, so it is taken out before that text ends.
    almacen->Preguntas.MantenimientoLista = nullptr;
    // Each lot is written as number, bar, stock, bar. The line break separates the lots and does
    // not follow the last.
    EXPECT_EQ(ofrecidos, "L1|5|\r\nL2|4|");
}

TEST_P(VentanaTactil, FinishingATicketInAnotherCurrencyLeavesTheFocus)
{
    w->Table1->Edit();
    ASSERT_EQ(w->Table1->State(), dsEdit);
    w->Table1->FieldByName("SuPedido")->SetValue("P-1");
    QApplication::setActiveWindow(w.get());
    w->EditSuPedido->setFocus();
    // A payment method FPAGO lacks stops the save.
    w->Table1->FieldByName("CodigoFPago")->SetValue(99);
    // A variable and not a constant, because TeclaTPV takes the key by reference and sets it to 0
    // once the ticket is finished; it is loaded again before each press.
    int tecla = Qt::Key_F11;
    EXPECT_TRUE(w->TeclaTPV(tecla, Qt::ControlModifier));
    // The key counts as handled even though the save was refused; the ticket stays in edit with
    // what was typed.
    EXPECT_EQ(w->Table1->State(), dsEdit);
    EXPECT_TRUE(Mostrados().contains("El código de forma de pago introducido no es válido"))
        << qPrintable(Mostrados().join('\n'));
    w->Table1->FieldByName("CodigoFPago")->SetValue(3);
    tecla = Qt::Key_F11;
    EXPECT_TRUE(w->TeclaTPV(tecla, Qt::ControlModifier));
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(w->Table1->State(), dsBrowse) << qPrintable(Mostrados().join('\n'));
    // The order reference typed before the refusal was kept and is written by the second press.
    EXPECT_EQ(Leer("SELECT SuPedido FROM ALBARAN WHERE NumeroAlbaran = 10").toString(), "P-1");
    EXPECT_NE(QApplication::focusWidget(), w->EditEfectivo2);
    // Ctrl+F8 is no key here; the finishing and payment-method buttons are not shown.
    tecla = Qt::Key_F8;
    // The combination is reported as handled, like the others.
    EXPECT_TRUE(w->TeclaTPV(tecla, Qt::ControlModifier));
    EXPECT_TRUE(w->pbValidar_FinTicket->isHidden());
    EXPECT_TRUE(w->pbAccederA2_FPago->isHidden());
    EXPECT_EQ(w->pbDinero4_Pagos->objectName(), "pbDinero4_Pagos");
    // Alt+F12: the delivery note in the listing's preview.
    const auto anterior = TfPUNTTICK::ListadoAlbaranTicket();
    QStringList albaranes;
    // The listing function is shared beyond this test and the one set here refers to a local list,
    // so the earlier one is put back right after the key.
    TfPUNTTICK::ListadoAlbaranTicket() = [&](int n, int, const QDate&, bool directo) {
        albaranes << QString("%1:%2").arg(n).arg(directo);
    };
    tecla = Qt::Key_F12;
    EXPECT_TRUE(w->TeclaTPV(tecla, Qt::AltModifier));
    TfPUNTTICK::ListadoAlbaranTicket() = anterior;
    // Delivery note 10, with the direct flag false, which shows as 0.
    EXPECT_EQ(albaranes, QStringList({"10:0"}));
}

TEST_P(VentanaTactil, TheCurrentRowIsBlueAndAnInvoicedOneStaysRed)
{
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroFactura) VALUES "
             "(10, 1, 'A', 1, 0), (10, 2, 'A', 1, 7), (10, 3, 'A', 1, 0)");
    Crear();
    // Moves the table to a line, lets the grid follow and returns the row it stands on, so the
    // test does not assume which row shows which line.
    const auto fila = [this](int Linea) {
        EXPECT_TRUE(w->Table2->Locate("Linea", Linea));
        QApplication::processEvents();
        return w->DBGrid1->currentIndex().row();
    };
    const int primera = fila(1);
    ASSERT_GE(primera, 0);
    EXPECT_EQ(w->ColorLinea(primera), QColor(Qt::blue));
    const int facturada = fila(2);
    ASSERT_NE(facturada, primera);
    // Being invoiced wins over being current: the row is selected and still red.
    EXPECT_EQ(w->ColorLinea(facturada), QColor(Qt::red));
    // Once the selection has left it, the first row has no colour of its own, which an invalid
    // colour tells.
    EXPECT_FALSE(w->ColorLinea(primera).isValid());
    const int tercera = fila(3);
    EXPECT_EQ(w->ColorLinea(tercera), QColor(Qt::blue));
    EXPECT_EQ(w->ColorLinea(facturada), QColor(Qt::red));
}

TEST_P(VentanaTactil, TheArticleButtonsFollowTheTabs)
{
    EXPECT_EQ(w->PLUGA1->Caption(), "SECCION");
    EXPECT_FALSE(w->PLUGA1->isHidden());
    EXPECT_FALSE(w->PLUGA2->isHidden());
    // Only two categories are set, so the third tab stays hidden.
    EXPECT_TRUE(w->PLUGA3->isHidden());
    w->PLUSeccionesClick(w->PLUGA1);
    ASSERT_EQ(w->listaBotonesElementosPLU.size(), 2);
    EXPECT_EQ(w->listaBotonesElementosPLU[0]->toolTip(), "BEBIDAS");
    // The whole category is shown, with the articles of both groups: A and O'K from one, B from
    // the other.
    ASSERT_EQ(w->listaBotonesProductosPLU.size(), 3);
    // No picture: the caption is the description's words.
    TSpeedButton* agua = w->listaBotonesProductosPLU[2].second;
    EXPECT_EQ(w->listaBotonesProductosPLU[2].first, "O'K");
    // The first four words take a line each and what is left shares the fifth.
    EXPECT_EQ(agua->text(), "AGUA\nMINERAL\nSIN\nGAS\n1,5L GARRAFA");
    EXPECT_TRUE(agua->icon().isNull());
    // A failing statement keeps the buttons and says why.
    Ejecutar("DROP TABLE GRANTAB");
    sink.Clear();
    w->PLUSeccionesClick(w->PLUGA1);
    QApplication::processEvents();
    // The buttons are those of the press before: a failed reading does not empty the panel.
    EXPECT_EQ(w->listaBotonesElementosPLU.size(), 2);
    EXPECT_EQ(w->listaBotonesProductosPLU.size(), 3);
    // One message for the press, not one for each list it could not fill.
    EXPECT_EQ(Mostrados().size(), 1);
    // The favourites, a code with a quote among them; a button adds and saves its line.
    w->PLUSeccionesClick(w->pb_PLUProducto);
    QApplication::processEvents();
    // The favourites have no groups, so the upper buttons go.
    EXPECT_TRUE(w->listaBotonesElementosPLU.isEmpty());
    ASSERT_EQ(w->listaBotonesProductosPLU.size(), 2);
    EXPECT_EQ(w->listaBotonesProductosPLU[1].first, "O'K");
    w->ProductoPLUClick(w->listaBotonesProductosPLU[0].second);
    EXPECT_EQ(Lineas(10), "1,A,1,4,3.6") << qPrintable(Mostrados().join('\n'));
    // With its line saved, the window already has the next one open for another article.
    EXPECT_EQ(w->Table2->State(), dsInsert);
}

} // namespace

// Repeats the whole suite on each engine.
INSTANTIATE_FOR_ENGINES(VentanaTactil);
