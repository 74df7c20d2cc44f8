// The invoice query window driven as a real widget over both engines: ranges that admit NULL,
// the situation filters, colours, sort indexes and title clicks, totals in the base currency,
// the row-count question, and the opening from the customer window.
#include "TfFACTCFACFixture.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/TfFACTCFAC.h"
#include "sales/masters/TfFACTCLIE.h"

#include <QComboBox>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

// Drives the invoice query window through its boxes, radio buttons and grid header, and reads the
// result back from the grid. SetUp inserts the same six invoices for every test, then shows a
// window limited to the dates of 2026. The grid stays empty until a query runs, so tests apply one
// first and then compare the visible invoice numbers in order. Answers to the window's questions
// are queued in the sink before the action that asks them, and messages are checked there
// afterwards.
class ConsultaFacturas : public ConsultaVentasTest
{
protected:
    void SetUp() override
    {
        ConsultaVentasTest::SetUp();
        // A return inside the base SetUp leaves only the base method, so the skipped or failed
        // state has to be tested again here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // 1 posted, 2 cancelled and posted, 3 pending, 4 without agent nor account manager,
        // 5 of last year, 6 in dollars.
        Factura(1, 1, "2026-02-01", 5, "SI", "Normal", 100);
        Factura(2, 2, "2026-03-01", 5, "SI", "Anulada", 200);
        Factura(3, 1, "2026-04-01", 5, "NO", "", 300);
        // Written out instead of using Factura, which would fill in the agent and the account
        // manager. Situacion is left out as well, so this row covers the filters' handling of
        // missing values.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, Contabilizada, ImporteBruto, "
                 "BaseImponible1, ImporteIVA1, TotalFactura, CodigoMoneda, Cambio) "
                 "VALUES (4, 2, '2026-05-01', 'NO', 10, 10, 2.1, 12.1, 1, 1)");
        Factura(5, 1, "2025-05-01", 5, "NO", "", 50);
        Factura(6, 2, "2026-06-01", 5, "NO", "", 40, 2, 0.5);
        w = std::make_unique<TfFACTCFAC>();
        // These two dates keep invoice 5, of 2025, out of the lists that the tests expect.
        w->EditDesdeFFactura->setText("01/01/2026");
        w->EditHastaFFactura->setText("31/12/2026");
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the base class takes down the fixture it works on. The pointer
        // may be empty here, after a skipped SetUp or a test that released it, and reset accepts
        // that.
        w.reset();
        ConsultaVentasTest::TearDown();
    }
    // Derives the amounts from base so that each total can be worked out by hand. With base 100
    // the two taxable bases are 100 and 99, the tax is 21, the surcharge is a fixed 1 and the
    // total is 221. The account manager is 1 in every row, and the bank account comes in four
    // pieces with an empty IBAN.
    void Factura(int n, int cliente, const QString& fecha, int agente, const QString& contabilizada,
                 const QString& situacion, double base, int moneda = 1, double cambio = 1)
    {
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, CodigoAgente, CodigoResponsableCuenta, "
                 "Contabilizada, Situacion, ImporteBruto, BaseImponible1, BaseImponible2, ImporteIVA1, ImporteRgo1, "
                 "TotalFactura, CodigoMoneda, Cambio, CodigoIBAN, CodigoEntidad, CodigoSucursal, DigitosControl, "
                 "NumeroCuenta) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, '', '2100', '0418', '45', "
                 "'0200051332')",
                 {n, cliente, fecha, agente, contabilizada, situacion, base, base, base - 1, base * 0.21,
                  base * 2.21, moneda, cambio});
    }
    // Owned by the test. One that lets the window destroy itself on closing must release it first,
    // or it would be deleted twice.
    std::unique_ptr<TfFACTCFAC> w;
};

TEST_P(ConsultaFacturas, RegisteredAndEmptyUntilApplied)
{
    RegistrarFacturas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTCFAC"));
    EXPECT_EQ(w->Caption(), "Consulta de Facturas");
    // The date boxes are filled and the window is visible, yet nothing is loaded without an
    // explicit query.
    EXPECT_EQ(w->FilasVisibles(), 0);
    EXPECT_TRUE(w->PorCliente->isChecked());
    EXPECT_EQ(w->EditHastaCliente->text(), "999999999");
}

TEST_P(ConsultaFacturas, RangesAdmitNullOnlyFromZero)
{
    struct Caso {
        QString desdeAgente, hastaAgente;
        QStringList esperadas;
    };
    // Invoice 2 also has agent 5 but is missing from every list because cancelled invoices are
    // hidden by default. With a lower bound of 5 or 6 the NULL agent of invoice 4 drops out, even
    // when the upper bound is the maximum.
    const Caso casos[] = {
        {"0", "999999999", {"1", "3", "4", "6"}}, // NULL agent taken with a lower bound of 0
        {"5", "5", {"1", "3", "6"}},
        {"6", "999999999", {}},
    };
    w->PorNumeroFactura->setChecked(true);
    for (const Caso& c : casos) {
        w->EditDesdeAgente->setText(c.desdeAgente);
        w->EditHastaAgente->setText(c.hastaAgente);
        w->pbAplicarClick();
        EXPECT_EQ(Columna(*w, "NumeroFactura"), c.esperadas) << qPrintable(c.desdeAgente);
    }
}

// Text that is no whole number in a range box is refused with a message naming the box; the
// list loaded before stays as it was instead of being read with 0 in its place.
TEST_P(ConsultaFacturas, RangeBoxesRefuseJunk)
{
    struct Caso {
        // A pointer to member, because the table names a box of the class while the window itself
        // is only known when the loop runs.
        QLineEdit* TfFACTCFAC::*caja;
        const char* texto;
        const char* nombre;
    };
    const Caso casos[] = {
        {&TfFACTCFAC::EditDesdeAgente, "abc", "Desde Agente"},
        {&TfFACTCFAC::EditHastaAgente, "5x", "Hasta Agente"},
        {&TfFACTCFAC::EditDesdeResponsableCuenta, "uno", "Desde Responsable"},
        {&TfFACTCFAC::EditHastaResponsableCuenta, "9 9", "Hasta Responsable"},
    };
    w->PorNumeroFactura->setChecked(true);
    // Loads a valid list first, so that a refused query can be told apart from one that empties
    // the grid.
    w->pbAplicarClick();
    const QStringList antes = {"1", "3", "4", "6"};
    ASSERT_EQ(Columna(*w, "NumeroFactura"), antes);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QLineEdit* caja = (*w).*c.caja;
        const QString valido = caja->text();
        // Drops the messages of the previous case, so that the check below sees only what this box
        // caused.
        sink.Clear();
        caja->setText(c.texto);
        w->pbAplicarClick();
        EXPECT_TRUE(MensajeMostrado(QString("¡El valor de %1 es incorrecto! Repita por favor.").arg(c.nombre)));
        EXPECT_EQ(Columna(*w, "NumeroFactura"), antes);
        // Puts the valid text back; otherwise the next case would fail on this box as well as on
        // its own.
        caja->setText(valido);
    }
}

TEST_P(ConsultaFacturas, SituationFiltersAndPurpleBeatsRed)
{
    w->pbAplicarClick();
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3", "4", "6"}));
    // Ticking the box changes the list without another call to pbAplicarClick. Invoice 2 lands
    // between 3 and 4 because the default order is by customer, and it is the earliest of customer
    // 2.
    w->Anuladas->setChecked(true);
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3", "2", "4", "6"}));
    // Invoice 2 is both cancelled and posted, so both colours could apply and purple wins. Invoice
    // 1 is only posted and is red; invoice 3 is neither and gets no colour of its own.
    EXPECT_EQ(ColorDe(*w, "NumeroFactura", 2), QColor(128, 0, 128));
    EXPECT_EQ(ColorDe(*w, "NumeroFactura", 1), QColor(255, 0, 0));
    EXPECT_FALSE(ColorDe(*w, "NumeroFactura", 3).isValid());
    // Leaves the posted invoices alone: 1 and the cancelled 2, which is still admitted by the box
    // ticked above.
    w->SinContabilizar->setChecked(false);
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "2"}));
    // Neither accounting situation: a warning, and the loaded list shows nothing.
    w->Contabilizadas->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    EXPECT_EQ(w->FilasVisibles(), 0);
}

TEST_P(ConsultaFacturas, IndexesAndTitleClicksFirstDescending)
{
    w->pbAplicarClick();
    EXPECT_EQ(w->NombreIndice, "PorCliente");
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3", "4", "6"}));
    w->PorAgente->setChecked(true);
    EXPECT_EQ(w->CamposIndice, "CodigoAgente;Fecha;NumeroFactura");
    // The NULL agent of invoice 4 sorts first on both engines. The other three share agent 5 and
    // fall back to the date.
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"4", "1", "3", "6"}));
    const int fecha = 1;
    // Guards the column number used for the clicks: if the columns were reordered, the test would
    // stop here instead of sorting by another field.
    ASSERT_EQ(w->Modelo->Columnas()[fecha].Campo, "Fecha");
    // Emitting the header's signal also proves that it is connected to the handler; the second
    // click below calls the handler directly.
    w->DBGrid1->horizontalHeader()->sectionClicked(fecha);
    EXPECT_EQ(w->NombreIndice, "FechaDescendente");
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"6", "4", "3", "1"}));
    w->DBGrid1TitleClick(fecha);
    EXPECT_EQ(w->NombreIndice, "FechaAscendente");
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3", "4", "6"}));
    // A new query starts again with a descending click.
    w->pbAplicarClick();
    w->DBGrid1TitleClick(fecha);
    EXPECT_EQ(Columna(*w, "NumeroFactura").first(), "6");
}

TEST_P(ConsultaFacturas, TotalsAndBaseCurrency)
{
    // Invoice 5 lies inside this number range but its date excludes it, which leaves 3, 4 and 6.
    w->EditDesdeFactura->setText("3");
    w->EditHastaFactura->setText("6");
    w->PorNumeroFactura->setChecked(true);
    w->pbTotales->click(); // the toggle reloads
    // 3: 300 + 299 base; 4: 10; 6: (40 + 39) x 0.5 in the base currency.
    EXPECT_EQ(Columna(*w, "BaseImponible"), QStringList({"599", "10", "39.5"}));
    EXPECT_EQ(Columna(*w, "AbreviaturaMoneda"), QStringList({"EUR", "EUR", "EUR"}));
    // 300 x 0.21 = 63 of tax plus the surcharge of 1. The comparison has a tolerance because the
    // product is a binary fraction.
    EXPECT_NEAR(w->ValorVisible(0, "ImporteIVA").toDouble(), 64.0, 1e-9);
    // The four account pieces joined in order, 2100, 0418, 45 and 0200051332, with nothing in
    // front for the empty IBAN.
    EXPECT_EQ(w->ValorVisible(0, "CuentaBancaria").toString(), "21000418450200051332");
    // 599 + 10 + 39.5 = 648.5, the sum of the converted bases above.
    EXPECT_EQ(w->TextosTotales().value(1), FormatoNumerico(3, 648.5) + " ");
    // Switching the valuation off brings invoice 6 back to its own currency: 40 + 39 = 79 dollars.
    w->ValoracionEnMonedaBase->click();
    EXPECT_EQ(Columna(*w, "BaseImponible"), QStringList({"599", "10", "79"}));
    EXPECT_EQ(Columna(*w, "AbreviaturaMoneda"), QStringList({"EUR", "EUR", "USD"}));
    w->pbTotales->click();
    EXPECT_EQ(w->TextosTotales().value(1), FormatoNumerico(3, 0) + " ");
}

TEST_P(ConsultaFacturas, MoreThanAThousandRowsAnsweredNoLeavesTheGridEmpty)
{
    // Five statements of 200 rows give numbers 100 to 1099, clear of the six fixed invoices; the
    // last one is 100 + 4 x 200 + 199.
    for (int bloque = 0; bloque < 5; ++bloque) {
        QStringList filas;
        for (int i = 0; i < 200; ++i)
            filas << QString("(%1, 1, '2026-07-01', 'NO')").arg(100 + bloque * 200 + i);
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, Contabilizada) VALUES " +
                 filas.join(','));
    }
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // Refusing the question leaves the query closed, not merely with its rows hidden.
    EXPECT_FALSE(w->Modelo->Abierto());
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
    sink.Script({"SI"});
    w->pbAplicarClick();
    // The 1000 new rows plus invoices 1, 3, 4 and 6.
    EXPECT_EQ(w->FilasVisibles(), 1004);
}

TEST_P(ConsultaFacturas, OpenedFromTheCustomerWindow)
{
    for (const char* t : {"DIRCCION", "VENCIMTO", "CENTRO", "RECIBO", "OBJTVPOT", "GRANTAB", "CONTACTO", "RESPDOC",
                          "DOCUTRON", "BLOBTAB", "RELACION", "EXTRADATA", "PAIS"})
        Tabla(QString::fromLatin1(t));
    // Dates are set relative to the program's clock because the range under test ends today.
    // Invoice 2 is moved too, but it belongs to customer 2 and must not appear.
    Ejecutar("UPDATE FACTURA SET Fecha = ? WHERE NumeroFactura IN (1, 2)", {QDateTime(Reloj::Hoy(), QTime())});
    Ejecutar("UPDATE FACTURA SET Fecha = ? WHERE NumeroFactura = 3",
             {QDateTime(Reloj::Hoy().addDays(-300), QTime())});
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    RegistrarFacturas();
    auto cliente = std::make_unique<TfFACTCLIE>();
    cliente->show();
    QApplication::processEvents();
    // The customer the window stands on is the one handed to the query, hence the check of the box
    // below.
    ASSERT_TRUE(cliente->Table1->FindKey({1}));
    const int indice = cliente->cbAccesoConsultas->findText("Consulta de Facturas");
    ASSERT_GE(indice, 0);
    cliente->cbAccesoConsultas->setCurrentIndex(indice);
    cliente->pbIrAConsulta->click();
    TfFACTCFAC* consulta = nullptr;
    // The button returns no pointer to what it opened, so the new window is looked up among the
    // top-level ones, skipping the fixture's own window of the same class.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TfFACTCFAC*>(v); c && c != w.get())
            consulta = c;
    ASSERT_TRUE(consulta);
    EXPECT_EQ(consulta->EditDesdeCliente->text(), "1");
    EXPECT_EQ(consulta->NombreIndice, "PorFechaFactura");
    // Customer 1's invoices of the last year, by date.
    EXPECT_EQ(Columna(*consulta, "NumeroFactura"), QStringList({"3", "1"}));
    delete consulta;
    // A global value, cleared so that later tests don't run as this user.
    CodigoUsuarioActivo.clear();
}

// The grid keeps the user's layout: a moved column is saved when the window closes (after the
// question) and applied when it opens again; "Restaurar" deletes it for the next opening.
TEST_P(ConsultaFacturas, GridLayoutSavedOnClosingAndDeletedOnRequest)
{
    QHeaderView* h = w->DBGrid1->horizontalHeader();
    EXPECT_EQ(h->sectionSize(0), 58);
    // Moves the invoice number from the first place to the third. resizeSection takes the logical
    // index, so 0 still means that same column after the move.
    h->moveSection(0, 2);
    h->resizeSection(0, 120);
    sink.Script({"SI"});
    // Ownership is given up because the closed window deletes itself later. No event loop runs
    // here, so the pending deletion is delivered by hand on the next line.
    w.release()->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MensajeMostrado("La Configuración de la Rejilla ha Cambiado. ¿Desea guardarla?"));
    const QString texto =
        Leer("SELECT Filtro FROM FILTRO WHERE NombreTabla = 'fFACTCFAC.DBGrid1' AND Descripcion = ''").toString();
    // Fields are saved in visual order as name, width and title, so the moved column comes third
    // with its new width of 120.
    EXPECT_TRUE(texto.contains("\r\nCampos=Fecha,63,Fecha|CodigoCliente,56,Cliente|NumeroFactura,120,Nº Factura|Nombre,203,"))
        << qPrintable(texto);

    w = std::make_unique<TfFACTCFAC>();
    // The earlier header died with its window, so the pointer has to be taken again.
    h = w->DBGrid1->horizontalHeader();
    EXPECT_EQ(h->visualIndex(0), 2);
    EXPECT_EQ(h->sectionSize(0), 120);
    // The rows still follow their fields, wherever their columns stand.
    w->pbAplicarClick();
    // Moving a header section changes only the view: column 0 of the data is still the invoice
    // number.
    EXPECT_EQ(w->ClientDataSet1->headerData(0, Qt::Horizontal).toString(), "Nº Factura");

    sink.Clear();
    w->RestaurarConfiguracinOriginalRejilla1Click();
    EXPECT_TRUE(MensajeMostrado("La Configuración de la Rejilla estará disponible la próxima vez que ejecute la consulta"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
    w = std::make_unique<TfFACTCFAC>();
    EXPECT_EQ(w->DBGrid1->horizontalHeader()->visualIndex(0), 0);
    // Closing an unmoved grid asks nothing.
    sink.Clear();
    w.release()->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// "&Filtrar Registros...": the filter dialog over the rows shown (its field list from the
// query's fields), kept for later queries; a refused text warns and filters nothing;
// "Cancelar Filtros" ends it.
TEST_P(ConsultaFacturas, FilterDialogOnTheRowsShown)
{
    w->pbAplicarClick();
    ASSERT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3", "4", "6"}));
    QString tabla;
    QStringList campos;
    // The action for the dialog is prepared before the call that opens it, and fills the two
    // variables read afterwards.
    AlMostrar<TfGENEFILT>([&](TfGENEFILT* f) {
        tabla = f->NombreTabla;
        for (int i = 0; i < f->ListaCampos->count(); ++i)
            campos << f->ListaCampos->itemText(i);
        // Totals are 2.21 times the base, so 1 (221) and 3 (663) pass, while 4 (12.1) and 6 (88.4)
        // don't.
        f->MemoFiltros->SetText("(TotalFactura > '100') AND (Contabilizada <> 'X')");
        f->pbAplicar->click();
    });
    w->FiltrarRegistros1Click();
    EXPECT_EQ(tabla, "FFACTCFAC");
    EXPECT_TRUE(campos.contains("TotalFactura") && campos.contains("Contabilizada")) << qPrintable(campos.join(','));
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3"}));
    // setChecked emits no clicked signal, so the totals are computed by an explicit call.
    w->pbTotales->setChecked(true);
    w->CalcularTotales();
    // The totals add up the rows the filter leaves.
    EXPECT_EQ(w->TextosTotales().value(3), FormatoNumerico(3, 884) + " ");
    w->pbAplicarClick();
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3"}));

    // The dialog opens on the text in force; a text naming no field is refused.
    QString actual;
    AlMostrar<TfGENEFILT>([&](TfGENEFILT* f) {
        actual = f->MemoFiltros->Text();
        f->MemoFiltros->SetText("(NoExiste = '1')");
        f->pbAplicar->click();
    });
    w->FiltrarRegistros1Click();
    EXPECT_EQ(actual, "(TotalFactura > '100') AND (Contabilizada <> 'X')");
    EXPECT_TRUE(MensajeMostrado("¡La lista de filtros es incorrecta! Inténtelo de nuevo."));
    // Refusing the new text also ends the filter that was in force: all four rows are back, not
    // just 1 and 3.
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3", "4", "6"}));

    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("(CodigoCliente = '2')");
        f->pbAplicar->click();
    });
    w->FiltrarRegistros1Click();
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"4", "6"}));
    w->CancelarFiltros1Click();
    EXPECT_EQ(Columna(*w, "NumeroFactura"), QStringList({"1", "3", "4", "6"}));
    // The dialog's instance stays in the class registry between openings, so it is deleted here
    // and doesn't outlive the test.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

INSTANTIATE_FOR_ENGINES(ConsultaFacturas);
