// The web basket management and detail windows driven as real widgets over both engines: the
// decision boxes, colours and the row-count question of the list; the acceptance of a chosen
// mix of baskets (orders and answers for the acceptable ones only, silence for the others) and
// its refusal to a read-only user; the detail's discount columns, currency titles, buttons by
// state, its quantities with units, extended descriptions, search and filter, and the deletion
// of a "No Validado" basket.
#include "sales/orders/PedidosFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/dialogs/CopiaBusqueda.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEBUSG.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDICWEB.h"
#include "sales/orders/windows/TfPEDIIPEW.h"
#include "stock/ObjetosServidorAlmacen.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QUuid>

// Drives the list and detail windows from button clicks down to the rows in PEDIDO, EVENTO and
// PEDIWEB, with the confirmation PDF and the e-mail sending replaced by lambdas that write a tiny
// file and fill envios. Cesta stores a basket with one line and Decision adds the event that
// overrides its stored state; Lista opens the list over them and Numeros reads back what it shows.
// The windows work through the orders module in the module registry, so SetUp registers it before
// a test creates a window and TearDown takes it out again before the base fixture cleans up.
class PedidosWebVentanas : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        PedidosTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this one by itself; without the
        // check the inserts below would run on a session that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIWEB", "LPEDIWEB", "EVENTO", "RESPCTA", "CONTACTO", "FPAGO", "TRANSPRT", "EMAILFMT",
                              "PARAALMA", "FILTRO", "GRANTAB", "GRANALIS", "PROMCION"})
            Tabla(QString::fromLatin1(t));
        // The registry gets a bare pointer while the fixture's smart pointer keeps the object, so
        // the entry must not outlive the fixture; TearDown removes it under the same name.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDPedidos")) = pedidos.get();
        // The rights are read: the user of the tests has full access.
        Usuarios({});
        // This abbreviation is what the detail window puts in its titles, as in "Precio (EUR)".
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, DirecCorreoElectronico) VALUES (7, 'Cliente', 'c@x.test')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Art A')");
        RegistrarVentanasPedidos();
        // The answers' sending and their order confirmations are recorded, not made.
        TMDPedidos::ListadoConfirmacionPDF() = [](qint32 pedido, qint32, const QString&, const QString&,
                                                  const QString&, const QString& ruta, QString&) {
            // For order 12 the file holds "PDF 12". A path that cannot be opened gives false
            // through the short circuit, and so counts as a failed listing.
            QFile f(ruta);
            return f.open(QIODevice::WriteOnly) && f.write("PDF " + QByteArray::number(pedido)) > 0;
        };
        // Grants any program title, so the refusal in the read-only test cannot come from here: it
        // comes from the user list set with Usuarios.
        facturacion->AccesoPrograma = [](const QString&) { return true; };
        modulo->EnviarEMailPreparado = [this](const QString&, const QString& direccion, const QString& asunto,
                                              const QString&, const QString&, QString&, const QString&,
                                              const QString&) {
            // One entry per message, address and subject joined by a bar, so envios.size() is the
            // number of e-mails. Returning true lets the caller go on as after a successful
            // sending.
            envios << direccion + "|" + asunto;
            return true;
        };
    }
    // On failure the messages the windows showed are added to the report, since an unexpected
    // warning often explains a wrong list. This has to come before the base fixture is torn down.
    void TearDown() override
    {
        if (HasFailure())
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << qPrintable(e.text);
        // The hook is reached through a static function and so outlasts the fixture; left set, a
        // later test in the same process would still find this lambda.
        TMDPedidos::ListadoConfirmacionPDF() = nullptr;
        TRegistroModulos::Instance().Eliminar(QStringLiteral("TMDPedidos"));
        PedidosTest::TearDown();
    }
    // The single line is 2 units at 5, so 10, with 21 % VAT. The baskets share one date, which
    // lies inside the range Lista sets, and the estado given here is only the stored one: a later
    // Decision can make the windows show another.
    void Cesta(int numero, const QString& estado)
    {
        Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, Origen, CodigoCliente, CodigoMoneda, Cambio, Estado, "
                 "SuPedido, CodigoFPago) VALUES (?, '2026-04-01', 'Cliente', 7, 1, 1, ?, 'S', 0)",
                 {numero, estado});
        Ejecutar("INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, PorcentajeIVA) "
                 "VALUES (?, 1, 'A', 2, 5, 10, 21)",
                 {numero});
    }
    // Leaves PEDIWEB.Estado untouched and records the decision as an event whose key is the basket
    // number as text. So Cesta(2, "Pagado") followed by Decision(2, "Aceptado") is shown as
    // Aceptado. Hora carries just a time, on the zero day 1899-12-30. Date and time are fixed, so
    // two decisions on one basket would tie; the random Codigo keeps their rows apart.
    void Decision(int numero, const QString& decision)
    {
        Ejecutar("INSERT INTO EVENTO (Codigo, Fecha, Hora, Accion, ParametrosAccion, ClaveParametrosAccion) "
                 "VALUES (?, '2026-04-02', '1899-12-30 10:00:00', 'CambiarEstadoPedidoWeb', ?, ?)",
                 {QUuid::createUuid().toString(QUuid::WithoutBraces), decision, QString::number(numero)});
    }
    // Returns with the list already loaded under the default boxes, which is why tests read rows
    // without pressing apply. The date range covers 2026, and with the order by number the highest
    // basket comes first. The caller owns the window.
    std::unique_ptr<TfPEDICWEB> Lista()
    {
        auto w = std::make_unique<TfPEDICWEB>();
        w->EditDesdeFPedido->setText("01/01/2026");
        w->EditHastaFPedido->setText("31/12/2026");
        w->PorNumeroRegistro->setChecked(true);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Gives "number:state" in display order, with the global state and not the stored one. No
    // visible rows gives an empty list.
    static QStringList Numeros(TfPEDICWEB& w)
    {
        QStringList v;
        for (int f = 0; f < w.FilasVisibles(); ++f)
            v << w.ValorVisible(f, "NumeroRegistro").toString() + ":" + w.ValorVisible(f, "EstadoGlobal").toString();
        return v;
    }
    // Takes row positions, not basket numbers: with baskets 1 to 4 listed, row 0 is basket 4. The
    // flags add to the current selection without clearing it, so a test that wants a fresh choice
    // has to call clearSelection first.
    static void Elegir(TfPEDICWEB& w, const QList<int>& filas)
    {
        for (int f : filas)
            w.DBGrid1->selectionModel()->select(w.ClientDataSet1->index(f, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList envios;
};

TEST_P(PedidosWebVentanas, DecisionBoxesWidenAndColourTheList)
{
    Cesta(1, "No Validado");
    Cesta(2, "Pagado");
    Decision(2, "Aceptado");
    Cesta(3, "Pagado");
    Decision(3, "Rechazado");
    Cesta(4, "Validado");
    auto w = Lista();
    // Baskets 2 and 3 are stored as Pagado, a state the list would take, but their events mark
    // them as decided and the default boxes leave decided baskets out.
    EXPECT_EQ(Numeros(*w), QStringList({"4:Validado", "1:No Validado"}));
    // The decision boxes alone select nothing.
    w->Aceptados->setChecked(true);
    // Aceptados is ticked before these five are cleared, so there is never a moment without a
    // ticked box. In the other order the warning tested below would appear.
    for (QCheckBox* c : {w->NoValidados, w->Validados, w->PendientePago, w->Pagado, w->ErrorPago})
        c->setChecked(false);
    EXPECT_EQ(Numeros(*w), QStringList());
    // An empty list is not a refusal: a ticked decision box counts as a chosen situation even
    // though it finds no rows alone.
    EXPECT_FALSE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    // With the stored states: the accepted basket beside the pending ones, the rejected hidden.
    for (QCheckBox* c : {w->NoValidados, w->Validados, w->PendientePago, w->Pagado, w->ErrorPago})
        c->setChecked(true);
    EXPECT_EQ(Numeros(*w), QStringList({"4:Validado", "2:Aceptado", "1:No Validado"}));
    // When the model gives no colour the empty variant converts to an invalid QColor, which is how
    // a row in the default colour is recognised.
    const auto color = [&](int fila) {
        return w->ClientDataSet1->data(w->ClientDataSet1->index(fila, 0), Qt::ForegroundRole).value<QColor>();
    };
    // Row 0 is the Validado basket 4 without a colour of its own, row 1 the accepted basket 2 in
    // green and row 2 the unvalidated basket 1 in grey.
    EXPECT_FALSE(color(0).isValid());
    EXPECT_EQ(color(1), QColor(0, 128, 0));
    EXPECT_EQ(color(2), QColor(128, 128, 128));
    // No box at all is refused.
    w->Aceptados->setChecked(false);
    for (QCheckBox* c : {w->NoValidados, w->Validados, w->PendientePago, w->Pagado, w->ErrorPago})
        c->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
}

TEST_P(PedidosWebVentanas, ThousandRowsLoadAThousandAndOneAsk)
{
    // Five inserts of 200 rows number the baskets without gaps: block 0 gives 1 to 200 and block 4
    // gives 801 to 1000.
    for (int bloque = 0; bloque < 5; ++bloque) {
        QStringList filas;
        for (int i = 1; i <= 200; ++i)
            filas << QString("(%1, '2026-04-01', 7, 1, 'Pagado')").arg(bloque * 200 + i);
        Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Estado) VALUES " +
                 filas.join(','));
    }
    auto w = Lista();
    w->pbAplicarClick();
    EXPECT_FALSE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // The limit is inclusive: exactly 1000 rows load with no question, and the row added next is
    // the first to cross it.
    EXPECT_EQ(w->FilasVisibles(), 1000);
    Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, Estado) VALUES (1001, '2026-04-01', 7, 'Pagado')");
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled.
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // Answering no leaves the list empty; the thousand rows of the previous load do not stay on
    // view.
    EXPECT_EQ(w->FilasVisibles(), 0);
}

TEST_P(PedidosWebVentanas, AcceptingAChosenMixMakesOrdersOfTheAcceptableOnly)
{
    // One basket for each case: 1 is not validated, 2 is already accepted, 3 and 4 are paid and
    // undecided, hence acceptable.
    Cesta(1, "No Validado");
    Cesta(2, "Pagado");
    Decision(2, "Aceptado");
    Cesta(3, "Pagado");
    Cesta(4, "Pagado");
    auto w = Lista();
    // Brings the decided basket 2 into the list. Without it there would be three rows and the
    // selection of row 3 below would point at nothing.
    w->Aceptados->setChecked(true);
    ASSERT_EQ(Numeros(*w), QStringList({"4:Pagado", "3:Pagado", "2:Aceptado", "1:No Validado"}));
    Elegir(*w, {0, 1, 2, 3});

    // A read-only user is refused before anything is asked or written.
    Usuarios({TUsuario("LECTOR", "Normal", {}, {}, {}, TfPEDICWEB::Titulo())});
    // The checks up to the restoring line are EXPECTs, which carry on after a failure, so the real
    // user is put back in either case and the second click runs with full rights.
    const QString usuario = CodigoUsuarioActivo;
    CodigoUsuarioActivo = "LECTOR";
    w->pbAceptar_PedidoClick();
    EXPECT_TRUE(MensajeMostrado("¡Vd. no tiene acceso total al programa"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 0);
    CodigoUsuarioActivo = usuario;

    // Drops the refusal just shown; otherwise the count of one message further down would come out
    // as two.
    sink.Clear();
    sink.Script({"SI"});
    w->pbAceptar_PedidoClick();
    // Basket 2 was accepted through its event alone and had no order, and it gets none now: being
    // decided is enough for it to be skipped.
    EXPECT_EQ(Filas("SELECT NumeroRegistroWeb, TipoPedido FROM PEDIDO ORDER BY NumeroRegistroWeb"), "3,Web\n4,Web");
    EXPECT_EQ(envios.size(), 2);
    // Only the question was shown: the skipped baskets are silent.
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_TRUE(sink.Shown()[0].text.contains("¿Está seguro de Aceptar los Pedidos Web (Cestas) seleccionados?"));
    // The list was read again: the decided baskets show under their new state.
    EXPECT_EQ(Numeros(*w), QStringList({"4:Aceptado", "3:Aceptado", "2:Aceptado", "1:No Validado"}));

    // Nothing chosen: accepting warns; rejecting asks and then does nothing.
    w->DBGrid1->clearSelection();
    w->pbAceptar_PedidoClick();
    EXPECT_TRUE(MensajeMostrado("¡No hay pedidos seleccionados!"));
    sink.Script({"SI"});
    w->pbRechazar_PedidoClick();
    EXPECT_TRUE(MensajeMostrado("¿Está seguro de Rechazar los Pedidos Web (Cestas) seleccionados?"));
    // The yes was given with an empty selection, so the absence of a rejection event shows that
    // nothing was written for any basket.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM EVENTO WHERE ParametrosAccion = 'Rechazado'").toInt(), 0);
}

TEST_P(PedidosWebVentanas, DetailColumnsTitlesButtonsAndDeletion)
{
    Ejecutar("UPDATE PARAGENE SET NumeroDtosLineaVenta = 1");
    // The changed discount setting takes effect when ModuloDatosCreate runs with company 1 active,
    // so the UPDATE comes first and the previous company is put back straight after the call.
    const int empresa = CodigoEmpresaActiva;
    CodigoEmpresaActiva = 1;
    modulo->ModuloDatosCreate();
    CodigoEmpresaActiva = empresa;
    Cesta(1, "No Validado");
    Cesta(2, "Pagado");
    Decision(2, "Aceptado");
    // A Pendiente event leaves the basket undecided: it can still be deleted below.
    Decision(1, "Pendiente");
    // Shares the key '1' with basket 1 but has another action, so the deletion must leave it in
    // place.
    Ejecutar("INSERT INTO EVENTO (Codigo, Accion, ClaveParametrosAccion) VALUES ('x', 'OtraAccion', '1')");

    TfPEDIIPEW d;
    d.ClaveTabla = 2;
    ASSERT_TRUE(d.Cargar());
    // Columns are looked up by field name, so the checks hold if the grid's order changes.
    const auto visible = [&](const QString& campo) { return !d.DBGrid1->isColumnHidden(d.ColumnaLinea(campo)); };
    for (const char* c : {"Dto1", "Dto1Teorico"})
        EXPECT_TRUE(visible(c)) << c;
    // With one discount per line the second and third are hidden, both the applied and the
    // theoretical ones.
    for (const char* c : {"Dto2", "Dto3", "Dto2Teorico", "Dto3Teorico", "Cantidad2"})
        EXPECT_FALSE(visible(c)) << c;
    const auto titulo = [&](const QString& campo) {
        return d.Lineas->headerData(d.ColumnaLinea(campo), Qt::Horizontal).toString();
    };
    EXPECT_EQ(titulo("Precio"), "Precio (EUR)");
    EXPECT_EQ(titulo("PrecioTeorico"), "Precio (EUR)");
    EXPECT_EQ(titulo("Importe"), "Importe (EUR)");
    // A decided basket: no action from here.
    EXPECT_EQ(d.Campos.value("EstadoGlobal")->text(), "Aceptado");
    EXPECT_FALSE(d.pbAceptar_Pedido->isEnabled());
    EXPECT_FALSE(d.pbRechazar_Pedido->isEnabled());
    EXPECT_FALSE(d.pbEliminar->isEnabled());
    // Calling the handler directly goes past the disabled button and tests the check inside the
    // handler itself.
    d.pbEliminarClick();
    EXPECT_TRUE(MensajeMostrado("Solo puede eliminar pedidos no validados."));

    TfPEDIIPEW n;
    n.ClaveTabla = 1;
    ASSERT_TRUE(n.Cargar());
    EXPECT_TRUE(n.pbEliminar->isEnabled());
    EXPECT_FALSE(n.pbAceptar_Pedido->isEnabled());
    sink.Script({"SI"});
    n.pbEliminarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIWEB WHERE NumeroRegistro = 1").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIWEB WHERE NumeroRegistro = 1").toInt(), 0);
    // The basket's own state event went with its header and lines; the event of the other action
    // is the one left.
    EXPECT_EQ(Filas("SELECT Codigo FROM EVENTO WHERE ClaveParametrosAccion = '1'"), "x");
    // A basket that is gone cannot be shown.
    EXPECT_FALSE(n.Cargar());
}

TEST_P(PedidosWebVentanas, DetailAcceptsAndShowsTheNewState)
{
    Cesta(5, "Pagado");
    TfPEDIIPEW d;
    d.ClaveTabla = 5;
    ASSERT_TRUE(d.Cargar());
    EXPECT_TRUE(d.pbAceptar_Pedido->isEnabled());
    sink.Script({"SI"});
    // The window reloads itself after accepting: the state and the buttons are read below without
    // another call to Cargar.
    d.pbAceptar_PedidoClick();
    EXPECT_EQ(Filas("SELECT NumeroRegistroWeb FROM PEDIDO"), "5");
    EXPECT_EQ(envios.size(), 1);
    EXPECT_EQ(d.Campos.value("EstadoGlobal")->text(), "Aceptado");
    EXPECT_FALSE(d.pbAceptar_Pedido->isEnabled());
    // Once accepted: the information, nothing more.
    d.pbAceptar_PedidoClick();
    EXPECT_TRUE(MensajeMostrado("El pedido actual ya había sido procesado previamente"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 1);
}

// The basket's lines read as the data grids show them: prices and discounts with the decimal
// comma, no delivery date blank.
TEST_P(PedidosWebVentanas, DetailFiguresAndEmptyDateInSpanish)
{
    Cesta(3, "Pagado");
    // The day 1899-12-30 stands for no date in the stored data, and the cell must come out empty,
    // not as a date of 1899.
    Ejecutar("UPDATE LPEDIWEB SET Precio = 12.5, Dto1 = 7.5, FechaEntrega = '1899-12-30' WHERE NumeroRegistro = 3");
    TfPEDIIPEW d;
    d.ClaveTabla = 3;
    ASSERT_TRUE(d.Cargar());
    const auto texto = [&](const char* campo) {
        return d.Lineas->data(d.Lineas->index(0, d.ColumnaLinea(campo))).toString();
    };
    EXPECT_EQ(texto("Precio"), "12,5");
    EXPECT_EQ(texto("Dto1"), "7,5");
    EXPECT_EQ(texto("FechaEntrega"), "");
}

// The quantities carry the article's unit (the measuring unit when orders keep it, else the
// sales unit), the "..." cell shows the extended description, and the search moves to the
// chosen basket only when it passes the header filter.
TEST_P(PedidosWebVentanas, DetailQuantitiesDescriptionSearchAndFilter)
{
    // Two different units, so the ending of the quantity text tells which one the window took.
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Ud', UnidadAlternativaVenta = 'Caj' WHERE Codigo = 'A'");
    Cesta(3, "Pagado");
    Cesta(4, "Pendiente Pago");
    Cesta(6, "Pagado");
    // The markup in the text must reach the viewer unchanged, as the comparison after the click
    // shows.
    Ejecutar("UPDATE LPEDIWEB SET DescripcionAmpliada = 'Rosca <b>fina</b>' WHERE NumeroRegistro = 3");
    Ejecutar("UPDATE PEDIWEB SET SuPedido = 'CESTA-6' WHERE NumeroRegistro = 6");
    // Changes the setting, has the module read it again and opens a new window, then returns the
    // quantity as displayed. It also checks that the cell keeps the plain number 2 under UserRole,
    // apart from the text with its unit.
    const auto textos = [&](const char* enPedido) {
        Ejecutar(QStringLiteral("UPDATE PARAGENE SET CantidadUdAltVenta = 'SI', UdAltVentaEnPedido = '%1'")
                     .arg(QLatin1String(enPedido)));
        const int empresa = CodigoEmpresaActiva;
        CodigoEmpresaActiva = 1;
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = empresa;
        TfPEDIIPEW d;
        d.ClaveTabla = 3;
        EXPECT_TRUE(d.Cargar());
        const QModelIndex i = d.Lineas->index(0, d.ColumnaLinea("Cantidad"));
        EXPECT_EQ(d.Lineas->data(i, Qt::UserRole).toDouble(), 2.0);
        // Tested as a bit, because the alignment may also carry a vertical flag.
        EXPECT_TRUE(d.Lineas->data(i, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        return d.Lineas->data(i).toString();
    };
    EXPECT_TRUE(textos("NO").endsWith(" Ud")) << qPrintable(textos("NO"));
    EXPECT_TRUE(textos("SI").endsWith(" Caj")) << qPrintable(textos("SI"));

    // The search handler below waits for TfGENEBUSG, so the classic search is switched off before
    // the window is used.
    ConfiguracionInicio().BusquedaClasicaActivada = "NO";
    TfPEDIIPEW d;
    d.ClaveTabla = 3;
    // The grid must be laid out for visualRect to give a usable place to click.
    d.show();
    ASSERT_TRUE(d.Cargar());
    QStringList vistos;
    // Catches title and text in a list, so the click opens no window that would have to be closed.
    d.MostrarTexto = [&](const QString& titulo, const QString& texto) { vistos << titulo + "|" + texto; };
    const QModelIndex puntos = d.Lineas->index(0, d.ColumnaLinea("DescripcionAmpliada"));
    // The click goes to the viewport because item views take their mouse events there, and
    // visualRect is given in viewport coordinates.
    QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, d.DBGrid1->visualRect(puntos).center());
    EXPECT_EQ(vistos, QStringList({"Artículo A - Descripción Ampliada|Rosca <b>fina</b>"}));

    // F12: the filter dialog on the header; F11: the search then moves only to a basket it passes.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        EXPECT_EQ(f->NombreTabla, "PEDIWEB");
        f->MemoFiltros->SetText("(Estado = 'Pagado')");
        f->pbAplicar->click();
    });
    // The handler above has to be in place before this call, which opens the dialog; the filter is
    // read right after it.
    d.FiltrarRegistros1Click();
    EXPECT_EQ(d.FiltroCabecera, "(Estado = 'Pagado')");
    // Runs a whole search and returns the basket the window ends on. The loop moves the result
    // cursor to the wanted number before accepting; if no row matched it would stop at Eof and
    // accept from there.
    const auto buscar = [&](const QString& texto, const QString& numero) {
        AlMostrar<TfGENEBUSG>([texto, numero](TfGENEBUSG* f) {
            f->TextoABuscar->SetText(texto);
            f->pbBuscar->click();
            for (f->ClientDataSet1->First(); !f->ClientDataSet1->Eof(); f->ClientDataSet1->Next())
                if (f->ClientDataSet1->FieldByName("NumeroRegistro")->AsString() == numero)
                    break;
            f->pbAceptar->click();
        });
        d.Buscar1Click();
        return d.ClaveTabla;
    };
    // Basket 4 is found but is Pendiente Pago, so it fails the filter and the window stays on 3.
    // Basket 6 is Pagado and is taken.
    EXPECT_EQ(buscar("4", "4"), 3);
    EXPECT_EQ(buscar("CESTA-6", "6"), 6);
    EXPECT_EQ(d.Campos.value("SuPedido")->text(), "CESTA-6");
    // The dialogs stay registered by class name after use, so they are deleted here to keep them
    // from the next test. A name that was never opened gives null, which delete accepts.
    for (const char* clase : {"TfGENEBUSG", "TfGENEBUSQ", "TfGENEFILT"})
        delete TRegistroClases::Instance().Instancia(clase).data();
}

INSTANTIATE_FOR_ENGINES(PedidosWebVentanas);
