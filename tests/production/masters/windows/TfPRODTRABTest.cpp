// The work-part window driven as a real widget on both engines: opened by class name on a fresh
// company, opened on an order as the order and follow-up windows open it, a part typed cell by
// cell and posted at once, the row cancelled without operator, key edits refused, a read-only
// user, the restrictions and the preselection with their answers, the rows read a window at a
// time, and the date change.
#include "production/masters/PartesTrabajoFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEFILT.h"
#include "platform/ui/Controles.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODTRAB.h"
#include "support/DefinicionesPrueba.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

namespace
{

// Kept apart from VentanaPartes so that its test gets none of the registry entries, module pointer
// or sample parts set up there. The window has to open with just what the base fixture gives.
class VentanaPartesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaPartesEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMaestrosProduccion();
    // Messages left by the setup are dropped here, so the loop further down reports just those
    // raised while the window is created, shown and read.
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODTRAB", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Introducción de Partes de Trabajo");
    EXPECT_EQ(w->Name(), "fPRODTRAB");
    auto* v = qobject_cast<TfPRODTRAB*>(w.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->DBGrid1->rowCount(), 0);
    EXPECT_TRUE(v->pbPreseleccionDatos->isVisible());
    // The tools open windows of their own, registered with the work-part window.
    EXPECT_TRUE(v->pbAccederA_BonoPrimas->isEnabled());
    EXPECT_TRUE(v->pbCalcular_RepartirTiempos->isEnabled());
    // Reads again with no order set. On a company without parts this has to end without a message,
    // as the loop below checks.
    v->AplicarRango();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    // The window reads from these tables, so they have to be in the company's catalogue once it
    // has opened.
    for (const char* t : {"PARTE", "TIPDEFCT", "OPERARIO", "INCIDENC"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(t)) << t;
}

// Holds one work-part window per test and wires the fixture's modules into the global pointer and
// the module registry. Those places hold plain pointers to objects owned elsewhere, so TearDown
// has to clear what SetUp stored.
class VentanaPartes : public PartesTrabajoTest
{
protected:
    void SetUp() override
    {
        PartesTrabajoTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone. Without
        // this check the code below would go on with modules that may not have been created.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        RegistrarMaestrosProduccion();
    }
    void TearDown() override
    {
        // The window goes first, while the modules it works with are still registered. Clearing
        // the registry before this would leave its destruction running against null entries.
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        // The module can be null when SetUp stopped early. The dialog hook is cleared because a
        // test may have set it to a lambda that refers to its own local variables, which are gone
        // by now.
        if (modulo)
            modulo->DialogoDesdeHasta = nullptr;
        ModuloDatos = nullptr;
        PartesTrabajoTest::TearDown();
    }
    // As the order window and the follow-up windows of orders and quotes open it.
    void AbrirEnOrden(int orden)
    {
        // The window is created on the first call and reused afterwards, so a second call in the
        // same test keeps the conditions already set in Filtro and changes the order.
        if (!w) {
            TForm* f = TRegistroClases::Instance().CrearVentana("TfPRODTRAB", nullptr);
            ASSERT_TRUE(f);
            // The unique_ptr owns the window. If closing it also deleted it, the pointer would be
            // left dangling and TearDown would delete it a second time.
            f->setAttribute(Qt::WA_DeleteOnClose, false);
            w.reset(qobject_cast<TfPRODTRAB*>(f));
            ASSERT_TRUE(w);
        }
        // The order travels as a dynamic property and the slot is called by name, so an opener
        // needs no knowledge of the window's class. The property has to be set before
        // AplicarRango, which reads the rows for it.
        w->setProperty("NumeroOrden", orden);
        QMetaObject::invokeMethod(w.get(), "AplicarRango");
        w->show();
        QApplication::processEvents();
    }
    int Col(const char* campo) { return w->ColumnaDe(campo); }
    // A cell without an item reads as an empty string, so a comparison with "" does not tell a
    // missing item from an empty text.
    QString Celda(int fila, const char* campo)
    {
        auto* i = w->DBGrid1->item(fila, Col(campo));
        return i ? i->text() : QString();
    }
    // Types into the current row's cell and moves to the next column, as the user does.
    void Teclear(const char* campo, const QString& texto)
    {
        const int fila = w->DBGrid1->currentRow();
        // The cell is made current before its text changes, so the edit falls on the column the
        // cursor is in. The cell must already have an item. Checks and lookups that depend on
        // leaving the column run at the next move, so the last value typed needs a Salir after it.
        w->DBGrid1->setCurrentCell(fila, Col(campo));
        w->DBGrid1->item(fila, Col(campo))->setText(texto);
    }
    // Moves along the current row without typing, which makes the window handle the column being
    // left.
    void Salir(int columna) { w->DBGrid1->setCurrentCell(w->DBGrid1->currentRow(), columna); }
    // The operators of the rows shown, "operator/order" each.
    QString Mostradas()
    {
        QStringList t;
        for (int i = 0; i < w->DBGrid1->rowCount(); ++i)
            t << Celda(i, "CodigoOperario") + "/" + Celda(i, "NumeroOrden");
        return t.join(' ');
    }
    // Four parts, inserted out of order so that sorting shows. By operator and time they read 1/1
    // (08:00), 1/5 (09:00), 2/5 (07:00). The part of operator 0 is missing from the lists the
    // tests expect but still counts in PARTE, hence the totals of 4. Order 1 is not created here
    // and has to come from the base fixture.
    void Partes()
    {
        Orden(5);
        Op({.orden = 5, .secuencia = 10});
        P({.operario = 2, .hora = Hora(7), .orden = 5});
        P({.operario = 1, .hora = Hora(9), .orden = 5});
        P({.operario = 0, .hora = Hora(6), .orden = 5});
        P({.operario = 1, .hora = Hora(8), .orden = 1});
    }
    std::unique_ptr<TfPRODTRAB> w;
};

TEST_P(VentanaPartes, OpenedOnAnOrderShowsItsPartsWithAnOperator)
{
    Partes();
    AbrirEnOrden(5);
    EXPECT_EQ(Mostradas(), "1/5 2/5");
    // The button is visible when the window opens without an order, as the test on the fresh
    // company checks, and hidden when it opens on one.
    EXPECT_FALSE(w->pbPreseleccionDatos->isVisible());
    EXPECT_EQ(w->TextoMostrado("NombreOperario"), "Ana");
    // Opened again on another order, the window's other conditions stay: a restriction to
    // operator 1 combines with the new order.
    sink.Script({"1"});
    // The answer "1" is consumed here. The restriction replaces the order the window was opened
    // on, which is why the part on order 1 appears next to the one on order 5.
    w->RestringirAUnOperarioClick();
    EXPECT_EQ(Mostradas(), "1/1 1/5");
    w->Filtro.Operario = 1;
    AbrirEnOrden(1);
    EXPECT_EQ(Mostradas(), "1/1");
}

TEST_P(VentanaPartes, APartTypedCellByCellIsPostedAtOnce)
{
    AbrirEnOrden(1);
    w->AgregarClick();
    ASSERT_TRUE(w->Editando());
    EXPECT_EQ(Celda(0, "GradoAvance"), "2");
    Teclear("CodigoOperario", "1");
    // Leaving the operator column brings in that operator's rate, so the move has to come before
    // the check.
    Salir(Col("Fecha"));
    EXPECT_EQ(Celda(0, "TarifaOperario"), "12,00");
    Teclear("NumeroOrden", "1");
    Teclear("NumeroSecuencia", "10");
    // Order and sequence together identify the operation. Leaving the sequence column fills in its
    // process, quantity and rate, and the quantity of 100 is a proposal that the 4 typed below
    // replaces.
    Salir(Col("CodigoProceso"));
    EXPECT_EQ(Celda(0, "CodigoProceso"), "C1");
    EXPECT_EQ(Celda(0, "CantidadTerminada"), "100,00");
    EXPECT_EQ(Celda(0, "Tarifa"), "30,00");
    Teclear("CantidadTerminada", "4");
    Salir(Col("GradoAvance"));
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE WHERE CodigoOperario = 1 AND CantidadTerminada = 4").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 1); // posted
    // The next part is ready to be typed; leaving it without an operator drops it.
    ASSERT_TRUE(w->Editando());
    // Two rows: the part just stored and the empty one opened after it. Once the cursor leaves the
    // operator column with no operator typed, the second disappears and one remains.
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    Salir(Col("Fecha"));
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanaPartes, ARefusedColumnKeepsTheCursorAndKeyEditsAreRefused)
{
    Partes();
    AbrirEnOrden(5);
    w->DBGrid1->setCurrentCell(0, Col("Observaciones"));
    // The text is changed without moving the cursor there, so the refusal has to come from the
    // change itself. The date belongs to the key of a stored part, and the cell goes back to its
    // stored value without an edit being opened.
    w->DBGrid1->item(0, Col("Fecha"))->setText("01/01/2026");
    EXPECT_EQ(sink.Shown().value(0).text, "¡ No se puede modificar la clave del registro !");
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(Celda(0, "Fecha"), "02/03/2026");
    sink.Clear();
    Teclear("CodigoTipoDefectuosas", "9");
    // The code 9 is accepted while typed and checked on leaving the column. The move to the next
    // column is undone, so the cursor is back on the cell to be corrected, and the row stays in
    // edit until it is cancelled.
    Salir(Col("CantidadRecuperable"));
    EXPECT_EQ(sink.Shown().value(0).text, "¡No existe el Tipo de Defectuosas!");
    EXPECT_EQ(w->DBGrid1->currentColumn(), Col("CodigoTipoDefectuosas"));
    w->pbCancelarClick();
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(Celda(0, "CodigoTipoDefectuosas"), "0");
}

TEST_P(VentanaPartes, ADoubleClickSearchesTheColumnsCode)
{
    Partes();
    AbrirEnOrden(5);
    QString tabla;
    // Stands in for the search window. An order search answers with order and sequence together,
    // so one double click fills both cells. An invalid QVariant, returned for other tables, means
    // the search was cancelled.
    w->Buscar = [&](const QString& t) {
        tabla = t;
        return t == "OORDEN" ? QVariant(QVariantList{1, 30}) : QVariant();
    };
    w->DobleClickCelda(0, Col("NumeroSecuencia"));
    EXPECT_EQ(tabla, "OORDEN");
    EXPECT_TRUE(w->Editando());
    EXPECT_EQ(Celda(0, "NumeroOrden"), "1");
    EXPECT_EQ(Celda(0, "NumeroSecuencia"), "30");
    // A cancelled search changes nothing.
    w->DobleClickCelda(0, Col("CodigoIncidencia"));
    EXPECT_EQ(tabla, "INCIDENC");
    EXPECT_EQ(Celda(0, "CodigoIncidencia"), "0");
    // A stored row's key takes no search.
    w->pbCancelarClick();
    tabla.clear();
    w->DobleClickCelda(0, Col("CodigoOperario"));
    EXPECT_TRUE(tabla.isEmpty());
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(Celda(0, "NumeroSecuencia"), "10");
}

TEST_P(VentanaPartes, AReadOnlyUserSeesThePartsAndCannotEditThem)
{
    Partes();
    Tabla("USUARIO");
    // The read-only programs of a user are listed by window caption, so this text has to match the
    // caption exactly.
    ASSERT_TRUE(General()
                    .Execute("INSERT INTO USUARIO (Codigo, Categoria, ProgramasSoloLectura) VALUES ('LECTOR', 'Normal', ?)",
                             {QStringLiteral("Introducción de Partes de Trabajo")})
                    .ok);
    // The reader is the active user just while the window opens. The checks run after the former
    // user is back, so they also show that the window settles its read-only state on opening and
    // keeps it.
    const QString usuario = std::exchange(CodigoUsuarioActivo, QStringLiteral("LECTOR"));
    AbrirEnOrden(5);
    CodigoUsuarioActivo = usuario;
    EXPECT_TRUE(w->SoloLectura());
    EXPECT_EQ(Mostradas(), "1/5 2/5");
    EXPECT_EQ(w->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (QPushButton* b : {w->pbAgregar, w->pbEliminar, w->pbConforme})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_FALSE(w->ModificarFecha1->isEnabled());
    EXPECT_FALSE(w->EliminacionMultiple1->isEnabled());
    // The handlers are called directly, past the disabled buttons, so they have to refuse by
    // themselves. The "SI" scripted below makes sure that an unanswered question is not what stops
    // the deletion.
    w->AgregarClick();
    EXPECT_FALSE(w->Editando());
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 4);
}

TEST_P(VentanaPartes, RestrictionsAndTheirAnswers)
{
    Partes();
    AbrirEnOrden(5);
    // The cases run in order on one window, each starting from the selection the previous one
    // left. The day is added to operator 2 and still gives 2/5, while order 1 replaces both:
    // operator 2 has no part there, yet 1/1 is shown. Zero or a text that is no number lifts the
    // operator restriction. Moving a case changes what the later ones should expect.
    const struct {
        const char* accion;
        QStringList respuestas;
        const char* mostradas;
    } casos[] = {
        {"operator 0", {"0"}, "1/1 1/5 2/5"},
        {"operator abc", {"abc"}, "1/1 1/5 2/5"},
        {"operator 2", {"2"}, "2/5"},
        {"a day of the row's operator", {"02/03/2026"}, "2/5"},
        {"order 1", {"1"}, "1/1"},
        {"order with a quote", {"1' OR '1'='1"}, "1/1"}, // refused: the last selection stays
        {"order cleared", {""}, "1/1 1/5 2/5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion);
        sink.Script(c.respuestas);
        const QString a = QString::fromLatin1(c.accion);
        // The handler is picked by how the label begins, so the labels are more than descriptions.
        // One that starts with neither "operator" nor "a day" goes to the order restriction.
        if (a.startsWith("operator"))
            w->RestringirAUnOperarioClick();
        else if (a.startsWith("a day"))
            w->RestringirAUnaFechaClick();
        else
            w->RestringirAUnaOrdenClick();
        EXPECT_EQ(Mostradas(), c.mostradas);
    }
    // Entry by order drops the restrictions and sorts by order.
    w->Filtro.Operario = 2;
    w->pbConmutar_Clave->setChecked(true);
    w->pbConmutar_ClaveClick();
    // Within order 5 the 07:00 part of operator 2 comes before the 09:00 part of operator 1, so
    // the operator does not decide the order there.
    EXPECT_EQ(Mostradas(), "1/1 2/5 1/5");
    EXPECT_TRUE(w->RestringirAUnaOrden1->isEnabled());
    EXPECT_FALSE(w->RestringirAUnOperario1->isEnabled());
}

TEST_P(VentanaPartes, Preselection)
{
    Partes();
    AbrirEnOrden(5);
    QString respuesta;
    // The hook returns whatever respuesta holds at the time of the call, so assigning the variable
    // before a click is enough to change the dialog's answer.
    modulo->DialogoDesdeHasta = [&](const QString&, const QString&) { return respuesta; };
    // Each field's range on a line, in PARTE's order: operator 2 to 2.
    respuesta = "2|2";
    // The order given on opening is removed, so that lifting the preselection further down can
    // bring back the part on order 1.
    w->Filtro.Orden.reset();
    w->pbPreseleccionDatosClick();
    EXPECT_EQ(Mostradas(), "2/5");
    respuesta = "Cancelar";
    w->pbPreseleccionDatosClick();
    EXPECT_EQ(Mostradas(), "2/5"); // the last one kept
    respuesta = "";
    // This answer leads to a question. "NO" keeps the former selection of 2/5, and "SI" in the
    // next step lifts it and shows the three parts.
    sink.Script({"NO"});
    w->pbPreseleccionDatosClick();
    EXPECT_EQ(Mostradas(), "2/5");
    sink.Script({"SI"});
    w->pbPreseleccionDatosClick();
    EXPECT_EQ(Mostradas(), "1/1 1/5 2/5");
    // A quote and ";" in a value stay a value.
    respuesta = "\r\n\r\n\r\n\r\n\r\n\r\nx'; DELETE FROM PARTE; --|";
    w->pbPreseleccionDatosClick();
    EXPECT_EQ(Mostradas(), "");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 4);
}

TEST_P(VentanaPartes, RowsAreReadAWindowAtATime)
{
    // The time differs for each part, from 06:00:00 up to 06:04:09 for i = 249, which keeps the
    // keys distinct. Operators 1 and 2 alternate, 125 parts each.
    for (int i = 0; i < 250; ++i)
        P({.operario = 1 + i % 2, .hora = Hora(6, i / 60, i % 60), .orden = 1});
    AbrirEnOrden(1);
    const qint64 antes = Empresa().StatementCount();
    w->AplicarRango();
    // Counting statements guards against a query per row, for names or other lookups. With 250
    // parts, such a query would go far over the limit of two.
    EXPECT_LE(Empresa().StatementCount() - antes, 2);
    EXPECT_EQ(w->DBGrid1->rowCount(), TfPRODTRAB::kVentanaFilas);
    const qint64 despues = Empresa().StatementCount();
    // Reaching the end of the grid is what asks for the remaining rows. They too have to arrive
    // within two statements.
    w->DBGrid1->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(w->DBGrid1->rowCount(), 250);
    EXPECT_LE(Empresa().StatementCount() - despues, 2);
}

// The filter dialog's text is judged on the rows read: a window fills from as many reads as it
// takes, and what the user types never reaches a statement.
TEST_P(VentanaPartes, TheFilterDialogJudgesTheRowsRead)
{
    for (int i = 0; i < 250; ++i)
        P({.operario = 1 + i % 2, .hora = Hora(6, i / 60, i % 60), .orden = 1});
    AbrirEnOrden(1);
    const auto aplicar = [this](const QString& Texto) {
        // The callback has to be in place before the click, because it acts when the dialog is
        // shown: it checks the table, writes the text and presses the button.
        AlMostrar<TfGENEFILT>([Texto](TfGENEFILT* f) {
            EXPECT_EQ(f->NombreTabla, "PARTE");
            f->MemoFiltros->SetText(Texto);
            f->pbAplicar->click();
        });
        w->FiltrarRegistros1Click();
    };
    aplicar("(CodigoOperario = 2) AND (NumeroOrden >= 1)");
    // Half of the 250 parts belong to operator 2. Matching rows alternate with others, so filling
    // the grid takes reading past the ones that are turned down.
    ASSERT_EQ(w->DBGrid1->rowCount(), 125);
    for (const QVariantMap& f : w->Filas())
        EXPECT_EQ(f.value("CodigoOperario").toInt(), 2);
    // A shown name counts as a field too; a quote and ";" in the value stay a value.
    aplicar("(NombreOperario = 'x''; DELETE FROM PARTE; --')");
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 250);
    // "Restablecer" clears the text: every part again, a window at a time.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) { f->pbRestablecer->click(); });
    w->FiltrarRegistros1Click();
    EXPECT_EQ(w->DBGrid1->rowCount(), TfPRODTRAB::kVentanaFilas);
    // The dialog is still registered after use, so it is deleted here and not left for the next
    // test. Deleting a null pointer would do no harm.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

TEST_P(VentanaPartes, DateChangeThroughItsQuestions)
{
    Partes();
    AbrirEnOrden(5);
    w->DBGrid1->setCurrentCell(1, 0); // operator 2 at 07:00
    // The answers are taken in the order of the questions: confirmation, new date, new time.
    sink.Script({"SI", "03/03/2026", "10:30:00"});
    w->ModificarFecha1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE WHERE CodigoOperario = 2 AND Fecha = ? AND Hora = ?",
                   {Dia(3), Hora(10, 30)})
                  .toInt(),
              1);
    EXPECT_EQ(Mostradas(), "1/5 2/5");
    // An invalid time stops the change.
    sink.Script({"SI", "04/03/2026", "25:00"});
    w->DBGrid1->setCurrentCell(1, 0);
    w->ModificarFecha1Click();
    // The date of the 4th was valid by itself. No part has it because nothing is written until the
    // time has been accepted too.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE WHERE Fecha = ?", {Dia(4)}).toInt(), 0);
}

TEST_P(VentanaPartes, FiltersByValueAreBoundAndRefreshDropsThem)
{
    // Own data in place of Partes(), since the cases need different quantities (30, 10, 20) and
    // one part with another grade.
    Orden(5);
    Op({.orden = 5, .secuencia = 10});
    P({.operario = 2, .hora = Hora(7), .orden = 5, .terminada = 30});
    P({.operario = 1, .hora = Hora(9), .orden = 5, .terminada = 10});
    P({.operario = 1, .hora = Hora(8), .orden = 1, .terminada = 20, .grado = "3"});
    AbrirEnOrden(5);
    w->EliminarRestricciones1Click();
    ASSERT_EQ(Mostradas(), "1/1 1/5 2/5");
    // Filters add up until the refresh. "Order from 3" works on what operator 1 left, hence 1/5
    // without 2/5. For 10,05 the quantity 10 is 0,05 away and passes, while 20 does not. "Up to
    // 20" includes 20 itself. The last case narrows the two rows left by the one before it. A null
    // action stands for the refresh.
    const struct {
        const char* caso;
        QAction* TfPRODTRAB::*accion;
        const char* campo;
        const char* valor;
        const char* mostradas;
    } casos[] = {
        {"operator equal to 1", &TfPRODTRAB::FiltrarRegistrosporValorIgualA, "CodigoOperario", "1", "1/1 1/5"},
        {"order from 3", &TfPRODTRAB::FiltrarRegistrosporValorDesde, "NumeroOrden", "3", "1/5"},
        {"quantity within 0.1 of 10", &TfPRODTRAB::FiltrarRegistrosporValorIgualA, "CantidadTerminada", "10,05",
         "1/5"},
        {"refresh drops them", nullptr, "", "", "1/1 1/5 2/5"},
        {"quantity up to 20", &TfPRODTRAB::FiltrarRegistrosporValorHasta, "CantidadTerminada", "20", "1/1 1/5"},
        {"grade with a quote stays a value", &TfPRODTRAB::FiltrarRegistrosporValorIgualA, "GradoAvance",
         "3' OR '1'='1", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.accion) {
            w->pbRefrescarClick();
        } else {
            // The current column decides which field is filtered, so the cursor has to be placed
            // before the handler runs.
            w->DBGrid1->setCurrentCell(0, Col(c.campo));
            sink.Script({c.valor});
            // One handler serves the three comparisons and tells them apart by the action passed.
            // The raw pointer is needed because unique_ptr has no operator for pointers to
            // members.
            w->FiltrarRegistrosporValorClick(w.get()->*c.accion);
        }
        EXPECT_EQ(Mostradas(), c.mostradas);
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 3);
    // A figure that is not one is refused with the reason; the rows stay.
    w->pbRefrescarClick();
    sink.Clear();
    w->DBGrid1->setCurrentCell(0, Col("NumeroOrden"));
    sink.Script({"abc"});
    w->FiltrarRegistrosporValorClick(w->FiltrarRegistrosporValorIgualA);
    EXPECT_EQ(Mostradas(), "1/1 1/5 2/5");
    // The last message is the one compared, and just its beginning, so the rest of the reason may
    // vary.
    EXPECT_TRUE(sink.Shown().value(sink.Shown().size() - 1).text.startsWith(
        "¡No ha sido posible filtrar registros! Motivo: 'abc'"));
}

TEST_P(VentanaPartes, TheRecordSearchGoesToTheNearestPartShown)
{
    Partes();
    AbrirEnOrden(5);
    w->EliminarRestricciones1Click();
    ASSERT_EQ(Mostradas(), "1/1 1/5 2/5");
    QVariantList clave;
    // Returns the key of the case being run, since clave is captured by reference and assigned
    // before each search.
    w->Buscar = [&](const QString& t) { return t == "PARTE" ? QVariant(clave) : QVariant(); };
    const struct {
        QVariantList clave;
        int fila;
    } casos[] = {
        {{2, Dia(2), Hora(7), 0}, 2},
        {{1, Dia(2), Hora(8, 30), 0}, 1}, // the operator's next part
        {{1, Dia(9), Hora(8), 0}, 1},     // past its last: its last
        {{}, 1},                          // cancelled: the cursor stays
    };
    for (const auto& c : casos) {
        clave = c.clave;
        w->BuscarClick();
        EXPECT_EQ(w->DBGrid1->currentRow(), c.fila);
    }
}

TEST_P(VentanaPartes, AddingWithDuplicationCopiesTheCurrentPart)
{
    Partes();
    AbrirEnOrden(5);
    EXPECT_EQ(w->Agregar->text(), "&Agregar");
    w->ConmutarAgregarConDuplicacion();
    EXPECT_EQ(w->Agregar->text(), "&Agregar con Duplicación");
    w->DBGrid1->setCurrentCell(1, 0);
    w->AgregarClick();
    ASSERT_TRUE(w->Editando());
    // The new row is added at the end. It takes order 5 and sequence 10 from the part of operator
    // 2 but leaves the operator empty, so that one has to be typed.
    const int nueva = w->DBGrid1->rowCount() - 1;
    EXPECT_EQ(Celda(nueva, "CodigoOperario"), "");
    EXPECT_EQ(Celda(nueva, "NumeroOrden"), "5");
    EXPECT_EQ(Celda(nueva, "NumeroSecuencia"), "10");
    w->pbCancelarClick();
    // Switched back, a new row starts empty.
    w->ConmutarAgregarConDuplicacion();
    w->AgregarClick();
    EXPECT_EQ(Celda(w->DBGrid1->rowCount() - 1, "NumeroOrden"), "");
    w->pbCancelarClick();
    // Parts are not copied to other companies.
    sink.Clear();
    w->CopiarRegistrosaOtrasEmpresas1Click();
    EXPECT_EQ(sink.Shown().value(0).text, "Esta opción no está disponible actualmente");
}

TEST_P(VentanaPartes, APrintedPartIsNotDeletedUnderTheBlockingPrintControl)
{
    Partes();
    Tabla("PARAGENE");
    Ejecutar("DELETE FROM PARAGENE");
    Ejecutar("INSERT INTO PARAGENE (IdRegistro, ControlImpresionGeneral) VALUES (1, 'Bloqueo')");
    // The record was inserted by plain SQL, which the module does not notice. This call makes it
    // take up the new setting as if the record had been posted through it.
    modulo->ParamGeneralesAfterPost();
    Tabla("CTRLIMPR");
    // The stored key names operator 1 on 02/03/2026 at 09:00:00, which is row 0 once the window is
    // open on order 5. Operator 2's part has no such record and can be deleted.
    Ejecutar("INSERT INTO CTRLIMPR (Id, CodigoImpreso, NombreTabla, ClaveRegistro, Fecha, Hora) VALUES (1, 'F1', "
             "'PARTE', '1|02/03/2026|09:00:00|0', '2026-03-02 00:00:00', '1899-12-30 10:00:00')");
    AbrirEnOrden(5);
    ASSERT_EQ(Mostradas(), "1/5 2/5");
    sink.Clear();
    // The question is answered with yes, so what keeps the part is the print control and not the
    // user's answer.
    sink.Script({"SI"});
    w->DBGrid1->setCurrentCell(0, 0);
    w->Eliminar1Click();
    EXPECT_TRUE(Avisado("¡El documento actual no puede ser eliminado porque ha sido impreso previamente!"));
    EXPECT_EQ(Mostradas(), "1/5 2/5");
    // A part never printed goes.
    sink.Script({"SI"});
    w->DBGrid1->setCurrentCell(1, 0);
    w->Eliminar1Click();
    EXPECT_EQ(Mostradas(), "1/5");
}

TEST_P(VentanaPartes, ListsThePartsShownAndOpensTheDocumentsOfTheCurrentOne)
{
    Partes();
    AbrirEnOrden(5);
    ASSERT_EQ(Mostradas(), "1/5 2/5");
    QString nombre, operarios;
    // Starts at -1 so that a hook that was not called differs from one that received an empty
    // dataset, which would leave 0.
    int filas = -1;
    modulo->ListadoProgramable = [&](TDataSet* Tabla, const QString& Nombre, const QString&, const QString&) {
        nombre = Nombre;
        filas = 0;
        for (Tabla->First(); !Tabla->Eof(); Tabla->Next(), ++filas)
            operarios += Tabla->FieldByName("CodigoOperario")->AsString() + "/" +
                         Tabla->FieldByName("NombreOperario")->AsString().trimmed() + " ";
    };
    w->ListadoProgramable1->trigger();
    EXPECT_EQ(nombre, "P.TRABAJO");
    EXPECT_EQ(filas, 2);
    EXPECT_TRUE(operarios.startsWith("1/")) << qPrintable(operarios);

    QString tabla, clave;
    modulo->TratamientoDocumentacionElectronica = [&](const QString& t, const QString& k) {
        tabla = t;
        clave = k;
    };
    w->DBGrid1->setCurrentCell(0, 0);
    w->DocumentacionElectronica1->trigger();
    EXPECT_EQ(tabla, "PARTE");
    // The key is joined with "|" from operator, date and time. It is shorter than the key kept in
    // CTRLIMPR, which ends in a further "|0".
    EXPECT_EQ(clave, "1|02/03/2026|09:00:00");
    // Both are off while a part is typed.
    w->AgregarClick();
    EXPECT_FALSE(w->ListadoProgramable1->isEnabled());
    EXPECT_FALSE(w->DocumentacionElectronica1->isEnabled());
    w->pbCancelarClick();
    EXPECT_TRUE(w->DocumentacionElectronica1->isEnabled());
}

// Parameterised tests do not run until their suite is instantiated, so a new fixture in this file
// needs its own line here.
INSTANTIATE_FOR_ENGINES(VentanaPartesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaPartes);

} // namespace
