// The quote-line and quote query windows driven as real widgets over both engines: the state
// boxes and denial reasons in the statement, what was ordered, colours and totals, the
// row-count question, the bulk state change and its access check; the quote query's revisions,
// revision history, situation filter in memory, currencies and totals, and both windows opened
// by class name as their callers do.
#include "platform/base/Reloj.h"
#include "sales/quotes/OfertasFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/shell/framework/RegistroClases.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLICOFE.h"
#include "sales/quotes/windows/TfOCLIDOFE.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace
{
// Common ground of the two window fixtures: it seeds currencies, customers and denial reasons, and
// its static readers take the windows' shared base type, so both suites read rows and colours the
// same way.
class ConsultasOfertas : public OfertasTest
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp ends only that function, so it is checked here
        // before tables and data are touched; the derived fixtures repeat the check for the same
        // reason.
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla(QStringLiteral("FILTRO"));
        // The registry gets a raw pointer while the fixture keeps ownership, so the entry has to
        // be removed in TearDown before the base class lets the module go.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOfertas")) = ofertas.get();
        // The base currency abbreviation is static and outlives the test; the old value is kept
        // here and put back in TearDown so other suites do not see EUR.
        m_abreviatura = TModuloDatos::AbreviaturaMonedaBase;
        TModuloDatos::AbreviaturaMonedaBase = QStringLiteral("EUR");
        // An update, not an insert: currency 1 has to exist already, otherwise this changes no row
        // and the EUR texts expected later are missing.
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) "
                 "VALUES (2, 'Dólar', 'USD', 0.5, 2)");
        // The names sort the opposite way to the codes (Dos before Uno), so a test that finds
        // customer 1 first shows that the order is by code and not by name.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        // Three reasons, so that choosing 2 and 5 leaves 7 out and a wrong filter shows up as an
        // extra line.
        Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (2, 'Precio'), (5, 'Plazo'), (7, 'Otro')");
        RegistrarVentanasOfertas();
    }
    void TearDown() override
    {
        // On a failure the messages the windows showed are added to the test output, since an
        // unexpected warning or question often explains why the rows are wrong.
        if (HasFailure())
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << qPrintable(e.text);
        TRegistroModulos::Instance().Eliminar(QStringLiteral("TMDOfertas"));
        TModuloDatos::AbreviaturaMonedaBase = m_abreviatura;
        OfertasTest::TearDown();
    }
    // A quote of this year (dated March) for the customer, in the currency.
    void Oferta(int numero, int cliente, const QString& estado, int moneda = 1, double cambio = 1)
    {
        // Dated in the current year because the windows start with a range from 1 January to 31
        // December of this year; a fixed year would drop out of that range.
        const QDateTime marzo(QDate(Reloj::Hoy().year(), 3, 1), QTime(0, 0));
        // Origin 0 marks a quote that belongs to no revision chain; tests that need revisions set
        // it afterwards with an update. Any customer other than 1 gets the name Dos.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, FechaSolicitud, CodigoCliente, Nombre, CodigoMoneda, "
                 "Cambio, EstadoGlobal, NumeroOfertaOrigen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
                 {numero, marzo, marzo, cliente, cliente == 1 ? "Uno" : "Dos", moneda, cambio, estado});
    }
    // The amount is quantity times price with both tax percentages at 0, so expected totals can be
    // worked out by hand: 7 units at 10 give 70. Reason 0 stands for a line without a denial
    // reason.
    void Linea(int numero, int linea, const QString& estado, double cantidad, double precio,
               const QString& articulo = "A", const QVariant& motivo = 0)
    {
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "PorcentajeIVA, PorcentajeRgo, Estado, CodigoMotivoDenegacion) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)",
                 {numero, linea, articulo, "Línea " + QString::number(linea), cantidad, precio, cantidad * precio,
                  estado, motivo});
    }
    // Reads what the window shows, in its row order and as text; a null value comes out as an
    // empty string, which is how the tests tell "nothing ordered" from 0.
    static QStringList Columna(TVentanaConsultaVentas& w, const QString& campo)
    {
        QStringList v;
        for (int f = 0; f < w.FilasVisibles(); ++f)
            v << w.ValorVisible(f, campo).toString();
        return v;
    }
    // Gives one "quote/line" key per visible row, such as "2/1", so a single comparison checks
    // both which rows are there and their order.
    static QStringList Claves(TVentanaConsultaVentas& w)
    {
        QStringList v;
        for (int f = 0; f < w.FilasVisibles(); ++f)
            v << w.ValorVisible(f, "NumeroOferta").toString() + "/" + w.ValorVisible(f, "Linea").toString();
        return v;
    }
    // Takes the text colour from the model's first column. A row without a colour of its own gives
    // an invalid QColor, which callers test with isValid().
    static QColor ColorFila(TVentanaConsultaVentas& w, int fila)
    {
        return w.ClientDataSet1->data(w.ClientDataSet1->index(fila, 0), Qt::ForegroundRole).value<QColor>();
    }
    // Reads the database and not the window, so it shows what was really written even when the
    // grid has not been refreshed.
    QString EstadoLinea(int numero, int linea)
    {
        return Leer("SELECT Estado FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?", {numero, linea}).toString();
    }
    QString m_abreviatura;
};

// Three quotes cover the four line states: requested, offered, accepted and denied, the last with
// a different reason on each line. The window is opened after the data is in place.
class ConsultaLineasOferta : public ConsultasOfertas
{
protected:
    void SetUp() override
    {
        ConsultasOfertas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Oferta(1, 2, "Solicitada");
        // The one line with article B; the test that opens the window by class name relies on it
        // being alone in the range B to B.
        Linea(1, 1, "Solicitada", 4, 10, "B");
        Linea(1, 2, "Denegada", 3, 10, "A", 2);
        Oferta(2, 1, "Ofertada");
        Linea(2, 1, "Ofertada", 7, 10, "A");
        Linea(2, 2, "Denegada", 1, 5, "C", 5);
        Linea(2, 3, "Denegada", 1, 5, "C", 7);
        // Its line is accepted, a state outside the boxes ticked by default, so it stays hidden
        // until a test ticks that box or changes the line.
        Oferta(3, 1, "Resuelta");
        Linea(3, 1, "Aceptada", 2, 3, "A");
        // Line 2/1 ordered as 3 + 4 units.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, NumeroOferta, "
                 "LineaOferta) VALUES (1, 1, 'A', 3, 'Pendiente', 2, 1), (2, 1, 'A', 4, 'Pendiente', 2, 1)");
        w = std::make_unique<TfOCLIDOFE>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the data module it works with is still registered and the
        // session is open.
        w.reset();
        ConsultasOfertas::TearDown();
    }
    // Selects exactly these denial reasons.
    void Motivos(const QList<int>& codigos)
    {
        // Sets each item to selected or not selected, so whatever an earlier call had chosen is
        // cleared too.
        for (int i = 0; i < w->MotivosDenegacion->count(); ++i) {
            QListWidgetItem* item = w->MotivosDenegacion->item(i);
            // The code is the part of the text before " - ": "5 - Plazo" gives 5, which is then
            // looked up in the list.
            item->setSelected(codigos.contains(item->text().section(" - ", 0, 0).toInt()));
        }
    }
    std::unique_ptr<TfOCLIDOFE> w;
};
} // namespace

TEST_P(ConsultaLineasOferta, RegisteredWithItsDefaults)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIDOFE"));
    EXPECT_EQ(w->Caption(), "Consulta de Detalle de Ofertas a Cliente");
    const QString anio = QString::number(Reloj::Hoy().year());
    EXPECT_EQ(w->EditDesdeFOferta->text(), "1/1/" + anio);
    EXPECT_EQ(w->EditHastaFSolicitud->text(), "31/12/" + anio);
    // The upper article limit is thirty letters z, so the default range reaches past ordinary
    // codes.
    EXPECT_EQ(w->EditHastaArticulo->text(), QString(30, 'z'));
    EXPECT_TRUE(w->Solicitadas->isChecked());
    EXPECT_TRUE(w->Ofertadas->isChecked());
    EXPECT_FALSE(w->Denegadas->isChecked());
    EXPECT_EQ(w->MotivosDenegacion->count(), 3);
    EXPECT_EQ(w->MotivosDenegacion->item(0)->text(), "2 - Precio");
    // All the reasons start selected although the list is disabled, because it is of use only once
    // denied lines are ticked.
    EXPECT_EQ(w->MotivosDenegacion->selectedItems().size(), 3);
    EXPECT_FALSE(w->MotivosDenegacion->isEnabled());
    // Creating and showing the window runs no query; rows appear after an apply or a change of the
    // boxes.
    EXPECT_EQ(w->FilasVisibles(), 0);
}

// The boxes are part of the statement: a tick loads what the earlier run did not read; the
// reasons narrow the denied lines only.
TEST_P(ConsultaLineasOferta, StatesAndReasonsInTheStatement)
{
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w), QStringList({"2/1", "1/1"})); // by customer, then date and number
    EXPECT_EQ(Columna(*w, "CantidadAceptada"), QStringList({"7", ""}));
    // The order lines were inserted without a price, so the 70 is the 7 units ordered at the quote
    // line's price of 10.
    EXPECT_EQ(Columna(*w, "ImporteAceptado"), QStringList({"70", ""}));
    Ejecutar("UPDATE LOFERTA SET Estado = 'Ofertada' WHERE NumeroOferta = 3");
    w->Denegadas->setChecked(true);
    EXPECT_TRUE(w->MotivosDenegacion->isEnabled());
    // Customer 1 comes first with quotes 2 and 3, then customer 2 with quote 1. With all three
    // reasons selected, each denied line is in.
    EXPECT_EQ(Claves(*w), QStringList({"2/1", "2/2", "2/3", "3/1", "1/1", "1/2"}));
    // Only denied lines, reasons 2 and 5: no line without reason, none of reason 7.
    Motivos({2, 5});
    // Unticking a box runs the query again by itself, so the reasons chosen just before take
    // effect without an apply.
    w->Solicitadas->setChecked(false);
    w->Ofertadas->setChecked(false);
    EXPECT_EQ(Claves(*w), QStringList({"2/2", "1/2"}));
    // No reason chosen: every denied line.
    Motivos({});
    // No box changes after the reasons are cleared, so the query is applied by hand. An empty
    // choice means no narrowing, and 2/3 with reason 7 comes back.
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w), QStringList({"2/2", "2/3", "1/2"}));
    EXPECT_EQ(ColorFila(*w, 0), QColor(128, 128, 128));
    // No box: a warning, and nothing runs.
    w->Denegadas->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos un Estado!"));
    EXPECT_FALSE(w->MotivosDenegacion->isEnabled());
}

// Checks the order by article, the row colours, the totals before and after they are switched on,
// and the sort by clicking a column title.
TEST_P(ConsultaLineasOferta, ColoursTotalsAndTitleClicks)
{
    w->Aceptadas->setChecked(true);
    w->PorArticulo->setChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(w->CamposIndice, "CodigoArticulo;NumeroOferta;Linea");
    EXPECT_EQ(Claves(*w), QStringList({"2/1", "3/1", "1/1"}));
    // Accepted lines are red and requested ones green; an offered line has no colour of its own.
    EXPECT_EQ(ColorFila(*w, 1), QColor(255, 0, 0));
    EXPECT_EQ(ColorFila(*w, 2), QColor(0, 128, 0));
    EXPECT_FALSE(ColorFila(*w, 0).isValid());
    // Totals up: zeros, but the rows are counted.
    EXPECT_EQ(w->TextosTotales(), QStringList({FormatoNumerico(1, 0) + " ", FormatoNumerico(3, 0) + " ",
                                               FormatoNumerico(1, 0) + " ", FormatoNumerico(3, 0) + " ", "3"}));
    w->pbTotales->click();
    EXPECT_EQ(w->TextosTotales(), QStringList({FormatoNumerico(1, 13) + " ", FormatoNumerico(3, 116) + " ",
                                               FormatoNumerico(1, 7) + " ", FormatoNumerico(3, 70) + " ", "3"}));
    // This is the position of the column in the grid, so it has to be changed here if columns are
    // added or moved before it.
    const int cantidad = 5; // "C.Ofertada"
    w->DBGrid1TitleClick(cantidad);
    // The first click sorts descending, so 7 leads; the second click on the same title reverses it
    // and 2 leads. Quote number and line stay in the index to break ties.
    EXPECT_EQ(w->NombreIndice, "CantidadDescendente");
    EXPECT_EQ(w->CamposIndice, "Cantidad;NumeroOferta;Linea");
    EXPECT_EQ(Columna(*w, "Cantidad").first(), "7");
    w->DBGrid1TitleClick(cantidad);
    EXPECT_EQ(Columna(*w, "Cantidad").first(), "2");
}

// Pins the limit from both sides: exactly 1000 rows load without a question, and row 1001 brings
// it up.
TEST_P(ConsultaLineasOferta, ThousandRowsLoadAThousandAndOneAsk)
{
    // The fixture's own lines would count too, so they are removed to make the total exact.
    Ejecutar("DELETE FROM LOFERTA");
    // Five statements of 200 rows each. The line number is 1 + block * 200 + i, so the last block
    // ends at 1 + 800 + 199 = 1000 without repeats.
    for (int bloque = 0; bloque < 5; ++bloque) {
        QStringList filas;
        for (int i = 0; i < 200; ++i)
            filas << QString("(1, %1, 'A', 1, 'Ofertada')").arg(1 + bloque * 200 + i);
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Cantidad, Estado) VALUES " +
                 filas.join(','));
    }
    w->pbAplicarClick();
    EXPECT_FALSE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    EXPECT_EQ(w->FilasVisibles(), 1000);
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Cantidad, Estado) "
             "VALUES (1, 1001, 'A', 1, 'Ofertada')");
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // Answering NO leaves the grid empty; the 1000 rows of the earlier run do not stay.
    EXPECT_EQ(w->FilasVisibles(), 0);
}

// Every line of the query changes, also one a filter hides; each quote's global state follows.
TEST_P(ConsultaLineasOferta, BulkAcceptanceOfTheQuery)
{
    w->pbAplicarClick();
    ASSERT_EQ(Claves(*w), QStringList({"2/1", "1/1"}));
    w->ClientDataSet1->AgregarFiltroValor({"NumeroOferta", TFiltroValor::Igual, 1});
    w->pbAplicarClick();
    ASSERT_EQ(Claves(*w), QStringList({"1/1"}));

    // A read-only user is refused before anything is asked or written.
    Usuarios({TUsuario("LECTOR", "Normal", {}, {}, {}, TfOCLIDOFE::Titulo())});
    // The active user is a global, so it is kept and put back. The checks in between are EXPECT,
    // not ASSERT, so the restore is reached even if one of them fails.
    const QString usuario = CodigoUsuarioActivo;
    CodigoUsuarioActivo = "LECTOR";
    w->pbPasarAAceptadasClick();
    EXPECT_TRUE(MensajeMostrado("¡Vd. no tiene acceso total al programa"));
    EXPECT_EQ(EstadoLinea(1, 1), "Solicitada");
    CodigoUsuarioActivo = usuario;

    sink.Script({"NO"});
    w->pbPasarAAceptadasClick();
    // The question counts 2 lines although the grid shows one: this is where the user learns that
    // hidden lines are included.
    EXPECT_TRUE(MensajeMostrado("pasarán al estado de Aceptada a continuación. (2 líneas"));
    EXPECT_EQ(EstadoLinea(1, 1), "Solicitada");

    sink.Script({"SI"});
    w->pbPasarAAceptadasClick();
    EXPECT_EQ(EstadoLinea(1, 1), "Aceptada");
    EXPECT_EQ(EstadoLinea(2, 1), "Aceptada");
    EXPECT_EQ(EstadoLinea(1, 2), "Denegada"); // not in the query
    // Quote 1 now has one accepted and one denied line, quote 2 one accepted and two denied; with
    // nothing left open, both become Resuelta.
    EXPECT_EQ(EstadoGlobal(1), "Resuelta");
    EXPECT_EQ(EstadoGlobal(2), "Resuelta");
    // The query ran again: no requested or offered line is left.
    EXPECT_EQ(w->FilasVisibles(), 0);
}

// The article master opens it by class name, fills its named edits and applies.
TEST_P(ConsultaLineasOferta, OpenedByClassNameForOneArticle)
{
    // Created without a parent, so the test owns the form and has to delete it.
    std::unique_ptr<TForm> consulta(TRegistroClases::Instance().CrearVentana("TfOCLIDOFE", nullptr));
    ASSERT_TRUE(consulta);
    // The edits are found by object name, as the caller does it; renaming one would still compile
    // but break this way of opening the window.
    for (const char* nombre : {"EditDesdeArticulo", "EditHastaArticulo"})
        consulta->findChild<QLineEdit*>(nombre)->setText("B");
    // Called by name through the meta-object, which returns false if the method is not invokable
    // or its QObject* parameter changes.
    ASSERT_TRUE(QMetaObject::invokeMethod(consulta.get(), "pbAplicarClick", Q_ARG(QObject*, nullptr)));
    EXPECT_EQ(Claves(*static_cast<TVentanaConsultaVentas*>(consulta.get())), QStringList({"1/1"}));
}

namespace
{
// Four quotes in the four situations. 121 and 122 are revisions of 120, while 119 stands alone,
// and between them they use three currency codes.
class ConsultaOfertasVentana : public ConsultasOfertas
{
protected:
    void SetUp() override
    {
        ConsultasOfertas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Oferta(119, 1, "Ofertada");
        Linea(119, 1, "Ofertada", 2, 50);
        Oferta(120, 1, "Sustituida");
        Linea(120, 1, "Sustituida", 1, 10);
        // In currency 2 at rate 0.5: its line of 4 at 25 makes 100 USD, or 50 in the base
        // currency.
        Oferta(121, 2, "Resuelta", 2, 0.5);
        Linea(121, 1, "Aceptada", 4, 25);
        Oferta(122, 2, "Solicitada", 7, 2); // a currency MONEDA does not have
        Linea(122, 1, "Solicitada", 1, 30);
        Ejecutar("UPDATE OFERTA SET NumeroOfertaOrigen = 120 WHERE NumeroOferta IN (121, 122)");
        // A revision of another year and customer still belongs to the history.
        Ejecutar("UPDATE OFERTA SET FechaOferta = '2001-05-05', CodigoCliente = 9 WHERE NumeroOferta = 121");
        w = std::make_unique<TfOCLICOFE>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        ConsultasOfertas::TearDown();
    }
    std::unique_ptr<TfOCLICOFE> w;
};
} // namespace

TEST_P(ConsultaOfertasVentana, RevisionsMarkedAndSituationsInMemory)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLICOFE"));
    EXPECT_EQ(w->FilasVisibles(), 0); // nothing runs on creation
    for (QCheckBox* c : {w->Sustituidas, w->Resueltas})
        c->setChecked(true);
    w->PorNumeroOferta->setChecked(true);
    // Quote 121 is missing because its date in 2001 lies outside the default range of this year.
    EXPECT_EQ(Columna(*w, "NumeroOferta"), QStringList({"119", "120", "122"}));
    // Quote 120 counts 2 revisions although 121 is not in the grid, so the count does not depend
    // on the ranges of the query.
    EXPECT_EQ(Columna(*w, "Revisiones"), QStringList({"0", "2", "0"}));
    // The mark goes to the origin and to its revisions alike: 122 has no revisions of its own but
    // comes from 120.
    EXPECT_EQ(Columna(*w, "OfertaConRevisiones"), QStringList({"", "*", "*"}));
    EXPECT_EQ(ColorFila(*w, 1), QColor(128, 0, 128));
    EXPECT_EQ(ColorFila(*w, 2), QColor(0, 128, 0));
    // The boxes filter the rows loaded: a quote changed since is not read again.
    Ejecutar("UPDATE OFERTA SET EstadoGlobal = 'Resuelta' WHERE NumeroOferta = 119");
    // Quote 119 disappears because its loaded row still says Ofertada. Had it been read again it
    // would now be Resuelta, whose box is ticked, and would have stayed.
    w->Ofertadas->setChecked(false);
    EXPECT_EQ(Columna(*w, "NumeroOferta"), QStringList({"120", "122"}));
    for (QCheckBox* c : {w->Solicitadas, w->Sustituidas, w->Resueltas})
        c->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    EXPECT_EQ(w->FilasVisibles(), 0);
}

// The history of 120: the origin when it meets the ranges, and every revision whatever its
// dates and customer; none marked.
TEST_P(ConsultaOfertasVentana, RevisionHistory)
{
    for (QCheckBox* c : {w->Sustituidas, w->Resueltas})
        c->setChecked(true);
    w->EditDesdeNumeroOferta->setText("120");
    w->EditHastaNumeroOferta->setText("120");
    w->pbAplicarClick();
    ASSERT_EQ(Columna(*w, "NumeroOferta"), QStringList({"120"}));
    // The history is opened for the grid's current row, so one has to be made current first.
    w->DBGrid1->setCurrentIndex(w->ClientDataSet1->index(0, 0));
    // The method returns a new window which the caller owns, or null when there is nothing to
    // show.
    std::unique_ptr<TForm> historial(w->VerHistorialRevisionesOfertaClick());
    ASSERT_TRUE(historial);
    auto* h = static_cast<TfOCLICOFE*>(historial.get());
    EXPECT_TRUE(h->VerSoloRevisionesOferta());
    for (QCheckBox* c : {h->Sustituidas, h->Resueltas})
        c->setChecked(true);
    h->PorNumeroOferta->setChecked(true);
    // 121 and 122 appear although the first window was limited to number 120, and 121 also has
    // another year and customer.
    EXPECT_EQ(Columna(*h, "NumeroOferta"), QStringList({"120", "121", "122"}));
    EXPECT_EQ(Columna(*h, "OfertaConRevisiones"), QStringList({"", "", ""}));
    // A quote of no chain has no history.
    Ejecutar("UPDATE OFERTA SET NumeroOfertaOrigen = 0");
    // The first window has not been reloaded since the update, so the refusal comes from the table
    // and not from the revision count in the grid.
    EXPECT_EQ(w->VerHistorialRevisionesOfertaClick(), nullptr);
    EXPECT_TRUE(MensajeMostrado("La oferta N.120 no tiene revisiones"));
}

TEST_P(ConsultaOfertasVentana, CurrenciesAndTotals)
{
    // Brings 121 back into the default ranges, since this test needs its amount in USD.
    Ejecutar("UPDATE OFERTA SET FechaOferta = FechaSolicitud, CodigoCliente = 2 WHERE NumeroOferta = 121");
    for (QCheckBox* c : {w->Sustituidas, w->Resueltas})
        c->setChecked(true);
    w->PorNumeroOferta->setChecked(true);
    w->pbTotales->setChecked(true);
    w->ValoracionEnMonedaBase->setChecked(false);
    w->pbAplicarClick();
    // Quote 122 uses currency 7, which has no row in MONEDA: the quote is still listed, with an
    // empty abbreviation.
    EXPECT_EQ(Columna(*w, "AbreviaturaMoneda"), QStringList({"EUR", "EUR", "USD", ""}));
    // Each total is in the quote's own currency. For the overall total the rate stored in the
    // quote is used, so 122 counts 30 * 2 = 60 even without a currency row.
    EXPECT_EQ(Columna(*w, "TotalOferta"), QStringList({"100", "10", "100", "30"}));
    // Several currencies: the totals are the base-currency amounts (100 + 10 + 50 + 60), named.
    EXPECT_EQ(w->TextosTotales().last(), FormatoNumerico(3, 220) + " EUR");
    // With one quote left there is a single currency, so the total stays in it and is named USD.
    w->EditDesdeNumeroOferta->setText("121");
    w->EditHastaNumeroOferta->setText("121");
    w->pbAplicarClick();
    EXPECT_EQ(w->TextosTotales().last(), FormatoNumerico(3, 100) + " USD");
    w->ValoracionEnMonedaBase->setChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(Columna(*w, "AbreviaturaMoneda"), QStringList({"EUR"}));
    // Valued in the base currency, 100 * 0.5 = 50. The text then ends in a blank without an
    // abbreviation, as the amounts are already in that currency.
    EXPECT_EQ(w->TextosTotales().last(), FormatoNumerico(3, 50) + " ");
}

// The customer master and the quote window open it by class name as they do.
TEST_P(ConsultaOfertasVentana, OpenedByClassName)
{
    std::unique_ptr<TForm> consulta(TRegistroClases::Instance().CrearVentana("TfOCLICOFE", nullptr));
    ASSERT_TRUE(consulta);
    for (const char* nombre : {"EditDesdeCliente", "EditHastaCliente"})
        consulta->findChild<QLineEdit*>(nombre)->setText("1");
    // All four situations are ticked, so what is left out below is due to the customer range: 121
    // belongs to customer 9 and 122 to customer 2.
    for (const char* nombre : {"Solicitadas", "Ofertadas", "Resueltas", "Sustituidas"})
        consulta->findChild<QCheckBox*>(nombre)->setChecked(true);
    ASSERT_TRUE(QMetaObject::invokeMethod(consulta.get(), "pbAplicarClick", Q_ARG(QObject*, nullptr)));
    consulta->findChild<QRadioButton*>("PorFechaOferta")->setChecked(true);
    auto* v = static_cast<TVentanaConsultaVentas*>(consulta.get());
    EXPECT_EQ(Columna(*v, "NumeroOferta"), QStringList({"119", "120"}));

    std::unique_ptr<TForm> historial(TRegistroClases::Instance().CrearVentana("TfOCLICOFE", nullptr));
    // The caller knows just the base form, so the quote number and the history mode are passed as
    // properties by name; the number also ends up in the range edits.
    historial->setProperty("NumeroOferta", 120);
    historial->setProperty("VerSoloRevisionesOferta", true);
    auto* h = static_cast<TfOCLICOFE*>(historial.get());
    EXPECT_EQ(h->EditHastaNumeroOferta->text(), "120");
    // Applied as the quote window opens it: 122 is requested; 120 and 121 are left to the boxes.
    EXPECT_EQ(Columna(*h, "NumeroOferta"), QStringList({"122"}));
}

// A parameterised suite runs no test until it is instantiated, so a new fixture in this file needs
// its own line here.
INSTANTIATE_FOR_ENGINES(ConsultaLineasOferta);
INSTANTIATE_FOR_ENGINES(ConsultaOfertasVentana);
