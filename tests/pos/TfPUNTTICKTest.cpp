// The keyboard ticket window on real databases, driven offscreen: a new ticket's defaults, quick
// entry of a box code (saved at once with the customer's price and its movement, the next line
// waiting), the quantity asked when the terminal says so, an invoiced line that refuses changes,
// and the export's date check.
#include "TicketsFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "pos/windows/RegistroPuntoVenta.h"
#include "pos/windows/ServicioTickets.h"
#include "pos/windows/TfPUNTTICK.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

class VentanaTickets : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO PARAPUNT (IdRegistro, CodigoClienteHabitual1, TipoAgrupacionTickets, "
                 "SolicitarCantidadTicket, AgenteHabitual) VALUES (1, 1, 'TK', 'NO', 3)");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (3, 'Agente Tres')");
        CajaDeSeis();
        PrecioCliente();
        Albaran(10);
        Crear();
    }
    void TearDown() override
    {
        w.reset();
        TicketsTest::TearDown();
    }
    void Crear()
    {
        w.reset();
        w = std::make_unique<TfPUNTTICK>();
        w->Albaranes().Enlaces = servicio->Enlaces;
        w->show();
        QApplication::processEvents();
    }
    // A new ticket saved with its defaults.
    int NuevoTicket()
    {
        w->AgregarClick();
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
        const int numero = w->Table1->FieldByName("NumeroAlbaran")->AsInteger();
        w->pbConformeClick();
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta) << qPrintable(Mostrados().join('\n'));
        return numero;
    }
    std::unique_ptr<TfPUNTTICK> w;
};

TEST_P(VentanaTickets, ANewTicketTakesTheTerminalsDefaults)
{
    RegistrarPuntoVenta();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPUNTTICK"));
    EXPECT_EQ(w->Caption(), "Introducción de Tickets");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    const auto valor = [this](const char* campo) { return w->Table1->FieldByName(campo)->Value(); };
    EXPECT_EQ(valor("NumeroAlbaran").toInt(), 11);
    EXPECT_EQ(valor("CodigoCliente").toInt(), 1);
    EXPECT_EQ(valor("CodigoAgente").toInt(), 3);
    EXPECT_EQ(valor("CodigoAgrupacion").toString(), "TK");
    EXPECT_EQ(valor("CodigoFPago").toInt(), 3);
    EXPECT_EQ(valor("TipoPortes").toString(), "Pagados");
    EXPECT_EQ(valor("Fecha").toDateTime().date(), Reloj::Hoy());
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Leer("SELECT CodigoAgente FROM ALBARAN WHERE NumeroAlbaran = 11").toInt(), 3);
    // An agent the terminal asks for and AGENTE lacks abandons the new ticket.
    Ejecutar("UPDATE PARAPUNT SET SolicitarAgente = 'SI'");
    Crear();
    sink.Clear();
    sink.Script({"9"});
    w->AgregarClick();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_TRUE(Mostrados().contains("¡El Agente no está definido!")) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaTickets, ABoxCodeTypedIsSavedAtOnceWithTheCustomersPrice)
{
    const int numero = NuevoTicket();
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("CAJA6");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo")) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Texto(QString("SELECT Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, Importe FROM LALBARAN "
                            "WHERE NumeroAlbaran = %1")
                        .arg(numero)),
              "1,A,Caja de seis,6,4,10,21.6");
    EXPECT_EQ(Leer(QString("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = %1").arg(numero)).toInt(), 1);
    // The next line waits, and the totals follow the ticket.
    EXPECT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 2);
    std::array<double, 24> t{};
    ASSERT_TRUE(facturacion->CalculaTotalesAlbaran(numero, "Todo", t, false));
    EXPECT_EQ(w->LabelTotal->text(), QLocale(QLocale::Spanish).toString(t[7], 'f', 2));

    // With the quantity asked, the code alone saves nothing: the quantity is typed next.
    w->pbCancelarClick();
    Ejecutar("UPDATE PARAPUNT SET SolicitarCantidadTicket = 'SI'");
    Crear();
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("CAJA6");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 6.0);
    EXPECT_EQ(Leer(QString("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = %1").arg(numero)).toInt(), 1);
    // An unknown code keeps the cursor in the column.
    w->Table2->FieldByName("CodigoArticulo")->SetValue("NADA");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    EXPECT_FALSE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_EQ(Mostrados().last(), "No existe el Artículo");
}

TEST_P(VentanaTickets, AnInvoicedLineRefusesChanges)
{
    LineaAlbaran(10, 1, 5, 21, "A", 900);
    Crear();
    ASSERT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 10);
    ASSERT_EQ(w->Table2->RecordCount(), 1);
    try {
        w->Table2->Edit();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_TRUE(Mostrados().contains("¡Esta línea está asociada a la Factura Número 900!. Debe eliminar la factura "
                                     "para poder modificar la línea del albarán."))
        << qPrintable(Mostrados().join('\n'));
    // Nor is the ticket's header changed or the ticket deleted.
    sink.Clear();
    try {
        w->Table1->Edit();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_TRUE(Mostrados().contains("¡El ticket ya ha sido facturado!")) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaTickets, AnImpossibleExportDateExportsNothing)
{
    QTemporaryDir dir;
    w->FicheroTickets = dir.filePath("TICKET.TXT");
    sink.Script({"31/02/2026"});
    w->ExportarTickets1Click();
    EXPECT_TRUE(Mostrados().contains("¡La fecha de Desde Fecha es incorrecta! Repita por favor."))
        << qPrintable(Mostrados().join('\n'));
    EXPECT_FALSE(QFile::exists(w->FicheroTickets));
    sink.Clear();
    sink.Script({"01/03/2026", "32/01/2026"});
    w->ExportarTickets1Click();
    EXPECT_TRUE(Mostrados().contains("¡La fecha de Hasta Fecha es incorrecta! Repita por favor."))
        << qPrintable(Mostrados().join('\n'));
    EXPECT_FALSE(QFile::exists(w->FicheroTickets));
    EXPECT_FALSE(w->Table1->Filtered());
}

// Exported for a range of dates and imported back: a new ticket whose lines get movements of
// their own; a file with a line the checks refuse stores nothing.
TEST_P(VentanaTickets, TicketsGoToTheFileAndComeBackWhole)
{
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
             "PorcentajeIVA, NumeroMovimiento, CodigoCliente) VALUES (10, 1, 'A', 'Tornillos', 2, 25, 50, 21, 77, 1)");
    Albaran(12, 1, "2026-05-01");
    Crear();
    TTempFolder carpeta;
    const QString fichero = carpeta.File("TICKET.TXT");
    QStringList propuestos;
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString& propuesto, bool) {
        propuestos << propuesto;
        return fichero;
    };
    w->FicheroTickets = "TICKET.TXT";
    // The range holds ticket 10 only; the user's own filter is put back afterwards.
    sink.Script({"01/03/2026", "31/03/2026", "NO"});
    w->ExportarTickets1Click();
    EXPECT_EQ(propuestos, QStringList{"TICKET.TXT"});
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList filas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    f.close();
    ASSERT_EQ(filas.size(), 2) << qPrintable(filas.join('\n'));
    EXPECT_FALSE(w->Table1->Filtered());
    EXPECT_EQ(w->Table1->RecordCount(), 2);

    sink.Clear();
    sink.Script({"SI"});
    w->ImportarTickets1Click();
    EXPECT_FALSE(Mostrados().join('\n').contains("¡No se ha importado")) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Cantidad, Importe FROM LALBARAN WHERE NumeroAlbaran = 11"), "1,A,2,50");
    EXPECT_EQ(Texto("SELECT M.Cantidad FROM LALBARAN L INNER JOIN MOVIMTO M ON M.Numero = L.NumeroMovimiento "
                    "WHERE L.NumeroAlbaran = 11"),
              "-2");
    EXPECT_EQ(Leer("SELECT NumeroMovimiento FROM LALBARAN WHERE NumeroAlbaran = 10").toInt(), 77);

    // A line beyond the user's lines: the whole file is refused.
    const QString antes = Estado();
    QFile g(fichero);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
    g.write((filas[0] + "\r\n" + QString("10@9999@") + filas[1].mid(5) + "\r\n").toUtf8());
    g.close();
    sink.Clear();
    sink.Script({"SI"});
    w->ImportarTickets1Click();
    EXPECT_TRUE(Mostrados().join('\n').contains("¡No se ha importado ningún ticket! Motivo: ")) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Estado(), antes);
    modulo->DialogoArchivo = nullptr;
}

// Several lots chosen: one line per lot, each with its movement, or none of them.
TEST_P(VentanaTickets, SeveralLotsBecomeOneLinePerLotOrNone)
{
    const int numero = NuevoTicket();
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("Cantidad")->SetValue(6.0);
    w->Table2->FieldByName("Precio")->SetValue(4.0);
    almacen->Preguntas.MantenimientoLista = [](const QString&, const QString&) {
        return QStringLiteral("L1|2|\r\nL2|4|31/12/2027");
    };
    // The second lot's movement fails: no line, no movement.
    int llamadas = 0;
    w->Albaranes().Enlaces.InsertarMovimientoAlbaran = [&](const QString& t) {
        return ++llamadas == 2 ? QStringLiteral("Error: sin stock") : Movimiento(t);
    };
    EXPECT_FALSE(w->SeleccionarNumerosLote());
    EXPECT_EQ(Leer(QString("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = %1").arg(numero)).toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
    llamadas = 10;
    ASSERT_TRUE(w->SeleccionarNumerosLote()) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Texto(QString("SELECT Linea, NumeroLote, Cantidad, Importe FROM LALBARAN WHERE NumeroAlbaran = %1 "
                            "ORDER BY Linea")
                        .arg(numero)),
              "1,L1,2,8;2,L2,4,16");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 2);
    almacen->Preguntas.MantenimientoLista = nullptr;
}

// "&Agregar con Duplicación": the new ticket repeats what was typed on the one shown but is a
// new sale of its own (habitual customer, terminal's agent, today, its number); each new line
// repeats the line before it without that line's movement, and is saved with a movement of its
// own.
TEST_P(VentanaTickets, AddingWithDuplicationRepeatsTheTicketAndItsLines)
{
    Ejecutar("UPDATE ALBARAN SET SuPedido = 'P-7', Observaciones = 'Entregar por la tarde', CodigoAgente = 9, "
             "DtoEspecial = 5 WHERE NumeroAlbaran = 10");
    Ejecutar("UPDATE CLIENTE SET TextoAviso = ? WHERE Codigo = 1", {QString("Aviso de Albarán:\r\nCobrar al contado")});
    Crear();
    w->Agregar->SetChecked(true);
    w->Agregar->SetCaption("&Agregar con Duplicación");
    sink.Clear();
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // The customer's warning is shown once for the new ticket.
    EXPECT_EQ(Mostrados().filter("Cobrar al contado").size(), 1) << qPrintable(Mostrados().join('\n'));
    const auto valor = [this](const char* campo) { return w->Table1->FieldByName(campo)->Value(); };
    EXPECT_EQ(valor("NumeroAlbaran").toInt(), 11);
    EXPECT_EQ(valor("SuPedido").toString(), "P-7");
    EXPECT_EQ(valor("Observaciones").toString(), "Entregar por la tarde");
    EXPECT_EQ(valor("DtoEspecial").toDouble(), 5.0);
    EXPECT_EQ(valor("CodigoAgente").toInt(), 3);
    EXPECT_EQ(valor("CodigoCliente").toInt(), 1);
    EXPECT_EQ(valor("CodigoAgrupacion").toString(), "TK");
    EXPECT_EQ(valor("Fecha").toDateTime().date(), Reloj::Hoy());
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta) << qPrintable(Mostrados().join('\n'));

    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("CAJA6");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo")) << qPrintable(Mostrados().join('\n'));
    // The line waiting is the saved one again, without its movement.
    ASSERT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 2);
    EXPECT_EQ(w->Table2->FieldByName("CodigoArticulo")->AsString(), "A");
    EXPECT_EQ(w->Table2->FieldByName("Descripcion")->AsString(), "Caja de seis");
    EXPECT_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 6.0);
    EXPECT_EQ(w->Table2->FieldByName("NumeroMovimiento")->AsInteger(), 0);
    ASSERT_TRUE(w->GrabarLinea()) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Cantidad, Importe FROM LALBARAN WHERE NumeroAlbaran = 11 ORDER BY Linea"),
              "1,A,6,21.6;2,A,6,21.6");
    EXPECT_EQ(Leer("SELECT COUNT(DISTINCT NumeroMovimiento) FROM LALBARAN WHERE NumeroAlbaran = 11 "
                   "AND NumeroMovimiento <> 0").toInt(),
              2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 11").toInt(), 2);

    // Without duplication a new ticket and a new line start empty.
    w->pbCancelarClick();
    w->Agregar->SetChecked(false);
    w->Agregar->SetCaption("&Agregar");
    w->AgregarClick();
    EXPECT_TRUE(valor("SuPedido").toString().isEmpty());
    w->pbCancelarClick();
}

// The description's ellipsis edits the line's extended description under the article's title;
// the text kept is saved with the line, a dropped edit changes nothing.
TEST_P(VentanaTickets, TheDescriptionsEllipsisEditsTheExtendedDescription)
{
    LineaAlbaran(10, 1, 5);
    Crear();
    ASSERT_EQ(w->Table2->RecordCount(), 1);
    bool conBoton = false;
    for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
        if (w->DBGrid1->Columns[i]->FieldName == "Descripcion")
            conBoton = w->DBGrid1->Columns[i]->ButtonStyle == cbsEllipsis;
    EXPECT_TRUE(conBoton);
    QString titulo;
    w->EditarTexto = [&](const QString& t, const QString&) -> QVariant {
        titulo = t;
        return QStringLiteral("Tornillos de acero\r\ncabeza plana");
    };
    w->DBGrid1EditButtonClick();
    EXPECT_EQ(titulo, "Artículo A - Descripción Ampliada");
    ASSERT_EQ(w->Table2->State(), dsEdit);
    w->pbConformeClick();
    EXPECT_EQ(w->Table2->State(), dsBrowse) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM LALBARAN WHERE NumeroAlbaran = 10 AND Linea = 1").toString(),
              "Tornillos de acero\r\ncabeza plana");
    w->EditarTexto = [](const QString&, const QString&) { return QVariant(); };
    w->DBGrid1EditButtonClick();
    w->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM LALBARAN WHERE NumeroAlbaran = 10 AND Linea = 1").toString(),
              "Tornillos de acero\r\ncabeza plana");
}

// The pop-up's "Barra de Stocks Activada" hides the stock figures (nothing is shown or worked
// out while hidden) and brings them back for the current line, reading the lines again.
TEST_P(VentanaTickets, TheStockBarItemHidesAndShowsTheFigures)
{
    LineaAlbaran(10, 1, 5);
    Crear();
    ASSERT_TRUE(w->BarraStocksActivada);
    EXPECT_EQ(w->BarraStocksActivada->Caption(), "Barra de Stocks Activada");
    EXPECT_TRUE(w->BarraStocksActivada->Checked());
    auto* barra = w->PageControl1->findChild<TTabSheet*>("TabStocks");
    ASSERT_TRUE(barra);
    auto* disponible = barra->findChild<QLabel*>("EditDisponible");
    ASSERT_TRUE(disponible);
    w->BarraStocksActivadaClick();
    EXPECT_FALSE(w->BarraStocksActivada->Checked());
    EXPECT_FALSE(barra->TabVisible());
    EXPECT_TRUE(disponible->text().isEmpty());
    // A line added meanwhile by another till is there once the bar is back.
    LineaAlbaran(10, 2, 7);
    w->BarraStocksActivadaClick();
    EXPECT_TRUE(w->BarraStocksActivada->Checked());
    EXPECT_TRUE(barra->TabVisible());
    EXPECT_EQ(w->PageControl1->ActivePage(), barra);
    EXPECT_EQ(w->Table2->RecordCount(), 2);
    EXPECT_FALSE(disponible->text().isEmpty());
}

// The time is typed through its mask "!90:00:00;1; ": a full time is stored, one that leaves a
// place blank is refused with the field as it was.
TEST_P(VentanaTickets, TheTimeIsTypedThroughItsMask)
{
    NuevoTicket();
    EXPECT_EQ(w->EditHora->EditMask(), "!90:00:00;1; ");
    w->Table1->Edit();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    w->EditHora->setFocus();
    w->EditHora->selectAll();
    QTest::keyClicks(w->EditHora, "093015");
    EXPECT_EQ(w->EditHora->displayText(), "09:30:15");
    w->EditHora->DoExit();
    EXPECT_EQ(w->Table1->FieldByName("Hora")->AsDateTime().time(), QTime(9, 30, 15)) << qPrintable(Mostrados().join('\n'));
    sink.Clear();
    w->EditHora->selectAll();
    QTest::keyClicks(w->EditHora, "12");
    w->EditHora->DoExit();
    EXPECT_EQ(Mostrados(), QStringList{"'12:  :' no es un valor válido"});
    EXPECT_EQ(w->Table1->FieldByName("Hora")->AsDateTime().time(), QTime(9, 30, 15));
    w->pbCancelarClick();
}

INSTANTIATE_FOR_ENGINES(VentanaTickets);

} // namespace
