// The order window's actions on a whole order, with their dialogue, on both engines with the real
// posting and purchasing modules: finishing every operation, closing, reopening, the launched
// quantity, purchase orders for an operation bought outside or a component, and making an
// alternative operation effective.
#include "OrdenesFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "production/core/AccionesOrdenFabricacion.h"
#include "production/core/EnlacesProduccionCompras.h"
#include "platform/db/SqlServerObjects.h"

#include <clocale>

namespace
{

// The fixture's sink behind one that keeps each question's and prompt's default, and answers a
// scripted "=" with it.
class TSinkDefectos : public TMessageSink
{
public:
    // Keeps a reference to Base and does not own it, so Base must outlive this object. In the
    // fixture below it wraps the inherited sink, which is built first and destroyed last.
    explicit TSinkDefectos(TMessageSink& Base)
        : m_base(Base)
    {
    }
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer, bool masked) override
    {
        // Stored before the base sink answers, so defectos holds the defaults in the order asked,
        // whatever the reply was. Other kinds, such as the "A" warnings and "I" notices, leave no
        // entry, so an index into the list counts only questions and prompts.
        if (kind == "C" || kind == "P")
            defectos << defaultAnswer;
        // The call still goes through the base sink, so its script is consumed and its record of
        // shown messages stays complete. The tests go on reading both from sink while this wrapper
        // is installed.
        const QString r = m_base.Show(kind, text, defaultAnswer, masked);
        return r == "=" ? defaultAnswer : r;
    }
    QStringList defectos;

private:
    TMessageSink& m_base;
};

// Builds the window's action object on the real modules and replaces its outside decisions, which
// are the two rights checks and the search for a purchase order, with callbacks that read fixture
// fields. A test changes autorizado or pedidoElegido between calls and the next call sees the new
// value.
class AccionesOrden : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        // A return or skip inside the base SetUp does not leave this one, so the state is checked
        // here. Without it, the statements below would run on a session and modules that may not
        // have been built.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARACCOM", "PROVEEDR", "DIRRECEP", "PROVARTI", "PROVARTR", "PROVOPE", "PROVOPER",
                              "OORDALT"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
        // Supplier 30 is the one the bought operations and components name; 40 exists to own an
        // order that does not match them. Any other code, such as the 77 used further down, has no
        // supplier row.
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (30, 'Taller', 1), (40, 'Otro', 1)");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (5, 'Ana')");
        // The registry is a global that holds a bare pointer to a module owned by the fixture.
        // TearDown sets it back to null so that it does not outlive that module.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        // Fixes today at 20 March 2026. The date defaults, the closing date of an order without
        // parts and the listing presets are all checked against this day.
        Reloj::FijarHoy(QDate(2026, 3, 20));
        compras = std::make_unique<TMDCompras>(sesion->Database);
        // The link gets a lambda instead of the pointer, so produccion is looked up at the moment
        // of each call and not when the link is made.
        compras->Produccion = std::make_shared<TProduccionComprasProduccion>([this] { return produccion.get(); });
        acciones = std::make_unique<TAccionesOrdenFabricacion>(*produccion, compras.get());
        // Each check records the name it was asked for before answering. The lists are not cleared
        // by Respuestas, so they grow for the whole test, and a test looks at the full list or at
        // its last entry.
        acciones->ProcesoAutorizado = [this](const QString& p) {
            procesos << p;
            return autorizado;
        };
        acciones->ProgramaAutorizado = [this](const QString& p) {
            programas << p;
            return autorizado;
        };
        acciones->BuscarPedidoCompras = [this] { return pedidoElegido; };
        // Installed last, so messages raised while the modules are being built go to the sink the
        // base fixture left in place.
        TMensajeria::Instance().SetSink(&defectos);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp returned early. Every step here therefore has
        // to work on empty pointers, which reset() and the assignments do.
        TMensajeria::Instance().SetSink(&sink);
        // PurchaseOfAComponent points this global at the fixture's module, so it is cleared here
        // before the base class tears down.
        ModuloDatos = nullptr;
        // The actions object was built with a raw pointer to compras, so it goes first, and both
        // go before the base fixture they lean on.
        acciones.reset();
        compras.reset();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        OrdenesTest::TearDown();
    }
    // Answers the questions and prompts in turn, and forgets what was shown.
    void Respuestas(const QStringList& r)
    {
        // Clearing comes before scripting, so the checks after a call see only what that call
        // showed. Answers left over from an earlier dialogue should not reach the next one either.
        sink.Clear();
        defectos.defectos.clear();
        sink.Script(r);
    }
    bool EnTransaccion() { return sesion->Database->InTransaction(); }
    // Gives the states of the order, its operations and its components in one string, separated by
    // "|", with the rows of each part joined by ";". Two open operations and no components read
    // "Abierta|Abierta;Abierta|", where the last part is empty.
    QString Situacion(int orden = 1)
    {
        return Filas("SELECT Situacion FROM ORDEN WHERE Numero = ?", {orden}) + "|" +
               Filas("SELECT SituacionOrden FROM OORDEN WHERE NumeroOrden = ? ORDER BY NumeroSecuencia", {orden}) + "|" +
               Filas("SELECT SituacionOrden FROM CORDEN WHERE NumeroOrden = ? ORDER BY NumeroSecuencia", {orden});
    }
    // Opens every row of the three tables, with no filter by order. FechaFinal, the operations'
    // parts and the quantities stay as they were, which matters when a test closes the same order
    // twice.
    void Abierta()
    {
        Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta'");
        Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Abierta'");
        Ejecutar("UPDATE CORDEN SET SituacionOrden = 'Abierta'");
    }
    // Returns the first row as a map keyed by column name, the shape in which the actions receive
    // the window's current row. No row or a failed statement marks the test as failed and gives an
    // empty map.
    QVariantMap Fila(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        // EXPECT is needed here because ASSERT only compiles in functions returning void.
        // Execution goes on after a failure, so the loop repeats the same conditions before
        // touching rows[0].
        EXPECT_TRUE(r.ok && !r.rows.isEmpty()) << qPrintable(sql);
        QVariantMap m;
        for (int i = 0; r.ok && !r.rows.isEmpty() && i < r.columns.size(); ++i)
            m.insert(r.columns[i].name, r.rows[0][i]);
        return m;
    }
    // The window's current operation and component rows, read by their own names.
    QVariantMap Operacion(int secuencia)
    {
        // The order number is fixed at 1, as in Componente below; secuencia picks the operation.
        return Fila("SELECT NumeroSecuencia, TipoOperacion, CodigoProceso, Cantidad, CantidadLote, "
                    "FactorConversionCompra, TextoAviso FROM OORDEN WHERE NumeroOrden = 1 AND NumeroSecuencia = ?",
                    {secuencia});
    }
    QVariantMap Componente(int linea)
    {
        return Fila("SELECT CodigoArticulo, CodigoComponente, NumeroOperacion, Cantidad, Version FROM CORDEN WHERE "
                    "NumeroOrden = 1 AND NumeroSecuencia = ?",
                    {linea});
    }
    QString Lineas()
    {
        return Filas("SELECT NumeroPedido, Linea, CodigoArticulo, Cantidad, Destino FROM LPEDIDOC ORDER BY "
                     "NumeroPedido, Linea");
    }

    std::unique_ptr<TMDCompras> compras;
    std::unique_ptr<TAccionesOrdenFabricacion> acciones;
    bool autorizado = true;
    QStringList procesos, programas;
    // An empty value stands for a search the user cancelled; a number is the order picked.
    std::optional<int> pedidoElegido;
    // Binds to the inherited sink, which is already constructed when the members of this class are
    // initialised.
    TSinkDefectos defectos{sink};
};

// ---------------------------------------------------------------------------------------------
// Finishing and closing

TEST_P(AccionesOrden, FinishingEndsAtEachPromptBeforeAnyTransaction)
{
    // One operation is enough: a run that got past the prompts would leave one part, so the zero
    // count below shows that each dialogue ended earlier.
    Op({});
    ParametroProduccion("OperarioPorDefecto", 5);
    struct Caso {
        QStringList respuestas;
        const char* aviso; // the last warning shown, "" none
    };
    // The table follows the dialogue: confirmation, operator, date. An empty answer ends it
    // silently, while an unusable one ends it with a warning. 31/02/2026 is no calendar date;
    // 01/01/1890 is a real one and is refused all the same.
    const Caso casos[] = {
        {{"NO"}, ""},
        {{"SI", ""}, ""},
        {{"SI", "99"}, "¡No existe el operario!"},
        {{"SI", "abc"}, "¡No existe el operario!"},
        {{"SI", "5", ""}, ""},
        {{"SI", "5", "31/02/2026"}, "¡La fecha de Fecha Partes es incorrecta! Repita por favor."},
        {{"SI", "5", "01/01/1890"}, "¡La fecha de Fecha Partes es incorrecta! Repita por favor."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.respuestas.join(',')));
        Respuestas(c.respuestas);
        EXPECT_FALSE(acciones->FinalizarOperaciones(1));
        EXPECT_EQ(Mostrados("A"), QString::fromUtf8(c.aviso));
        EXPECT_FALSE(EnTransaccion());
        EXPECT_EQ(Cuenta("PARTE"), 0);
    }
    // The operator's prompt proposes the default operator; the date prompt today.
    Respuestas({"SI"});
    // Only the confirmation is scripted, so the two prompts fall back on their defaults. The part
    // written below proves them: operator 5 from the parameter and 20 March 2026 from the fixed
    // clock.
    acciones->FinalizarOperaciones(1);
    // ASSERT, because the next lines index the list and would read past its end if a prompt were
    // missing.
    ASSERT_GE(sink.Shown().size(), 3);
    EXPECT_EQ(sink.Shown()[1].text, "Introduzca el Código de Operario al que desea asignar los partes: ");
    EXPECT_EQ(sink.Shown()[2].text, "Introduzca la Fecha de los Partes: ");
    EXPECT_EQ(Cuenta("PARTE"), 1);
    EXPECT_EQ(Filas("SELECT CodigoOperario, GradoAvance FROM PARTE"), "5,3");
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT Fecha FROM PARTE")).date(), QDate(2026, 3, 20));
}

// The fourth answer decides the quantity of the part that finishes operation 10: "SI" gives 10
// finished, "NO" gives 0. Operation 20 already has a part of degree 3, so it gets no new one in
// either round.
TEST_P(AccionesOrden, FinishingHandsTheStandardDataModeOver)
{
    Op({.secuencia = 10, .cantidad = 10});
    Op({.secuencia = 20, .operacion = 20, .cantidad = 10});
    P({.secuencia = 20, .terminada = 10, .grado = "3"});
    Abierta();
    for (const char* estandar : {"NO", "SI"}) {
        SCOPED_TRACE(estandar);
        // Removes the part made by the previous round. Otherwise operation 10 would already be
        // finished in the second round and nothing would be posted. The part of operation 20 has
        // another operator and survives.
        Ejecutar("DELETE FROM PARTE WHERE CodigoOperario = 5");
        Respuestas({"SI", "5", "05/03/2026", estandar});
        EXPECT_TRUE(acciones->FinalizarOperaciones(1));
        EXPECT_FALSE(EnTransaccion());
        // The finished operation gets nothing; the other a part of the day typed.
        EXPECT_EQ(Filas("SELECT NumeroSecuencia, CantidadTerminada FROM PARTE WHERE CodigoOperario = 5"),
                  QString(estandar) == "SI" ? "10,10" : "10,0");
        EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT Fecha FROM PARTE WHERE CodigoOperario = 5")).date(),
                  QDate(2026, 3, 5));
    }
    // Finishing posts parts only; the order and both operations are still open after two rounds.
    EXPECT_EQ(Situacion(), "Abierta|Abierta;Abierta|");
}

// The fault strikes the second operation only, after the first one's part may have gone in. Zero
// parts afterwards therefore means that the whole batch was undone, not just the failing insert.
TEST_P(AccionesOrden, AFaultInThePostingRollsBackEveryPartAndTheState)
{
    Op({.secuencia = 10});
    Op({.secuencia = 20, .operacion = 20});
    Comp(1, "P", 1, "M", 1);
    Abierta();
    Averia("PARTE", "INSERT", "NEW.NumeroSecuencia = 20");
    Respuestas({"SI", "5", "05/03/2026", "NO"});
    // The result tells that the dialogue was completed, not that the posting succeeded. It is true
    // here although nothing was kept, and CerrarOrden behaves the same way below.
    EXPECT_TRUE(acciones->FinalizarOperaciones(1));
    EXPECT_EQ(Cuenta("PARTE"), 0);
    EXPECT_FALSE(EnTransaccion());
    // Closing: "SI" to the last part's date, no direct costs, "SI" to the unfinished operation.
    Respuestas({"SI", "5", "SI", "NO", "SI"});
    EXPECT_TRUE(acciones->CerrarOrden(1));
    EXPECT_EQ(Cuenta("PARTE"), 0);
    // The component is there so that all three levels are checked: none may stay closed after the
    // rollback.
    EXPECT_EQ(Situacion(), "Abierta|Abierta;Abierta|Abierta");
    EXPECT_FALSE(EnTransaccion());
    QuitarAveria("PARTE", "INSERT");
}

// The answers run in this order: confirmation, operator, whether to use the last part's date, a
// typed date if that was refused, direct costs, and the module's question about an unfinished last
// operation. Ending at the operator gives false; a refusal inside the module still gives true.
TEST_P(AccionesOrden, ClosingDialogue)
{
    Op({});
    Comp(1, "P", 1, "M", 1);
    Abierta();
    // An empty operator: ended before any transaction, nothing asked after it.
    Respuestas({"SI", ""});
    EXPECT_FALSE(acciones->CerrarOrden(1));
    EXPECT_EQ(Mostrados("C"), "¿Está seguro de querer cerrar la orden?");
    EXPECT_FALSE(EnTransaccion());
    // The module's own question answered "NO": open, and no transaction left open.
    Respuestas({"SI", "5", "SI", "NO", "NO"});
    EXPECT_TRUE(acciones->CerrarOrden(1));
    EXPECT_TRUE(Mostrados("C").endsWith(
        "¡La última operación no está terminada!. ¿Desea cerrar la Orden en cualquier caso?"));
    EXPECT_EQ(Situacion(), "Abierta|Abierta|Abierta");
    EXPECT_FALSE(EnTransaccion());
    // "SI" to the last part's date on an order without parts: today.
    Respuestas({"SI", "5", "SI", "NO", "SI"});
    EXPECT_TRUE(acciones->CerrarOrden(1));
    EXPECT_EQ(Situacion(), "Cerrada|Cerrada|Cerrada");
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaFinal FROM ORDEN WHERE Numero = 1")).date(), QDate(2026, 3, 20));
    // Closing with the operation unfinished posts the part that finishes it, with the operator
    // typed in the dialogue and degree 3.
    EXPECT_EQ(Filas("SELECT CodigoOperario, GradoAvance FROM PARTE"), "5,3");
    // A closed order: success, nothing done.
    Respuestas({"SI", "5", "NO", "10/03/2026", "NO"});
    EXPECT_TRUE(acciones->CerrarOrden(1));
    EXPECT_EQ(Cuenta("PARTE"), 1);
    // The date typed for the second close, 10 March, is not written: FechaFinal stays at the 20
    // March of the first close.
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaFinal FROM ORDEN WHERE Numero = 1")).date(), QDate(2026, 3, 20));
    // A typed final date, asked again until valid.
    Abierta();
    // Here a wrong date is asked for again, whereas in FinalizarOperaciones it ends the dialogue.
    // The script has no fifth "SI" because the earlier close left the operation with its finishing
    // part.
    Respuestas({"SI", "5", "NO", "31/02/2026", "12/03/2026", "NO"});
    EXPECT_TRUE(acciones->CerrarOrden(1));
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaFinal FROM ORDEN WHERE Numero = 1")).date(), QDate(2026, 3, 12));
    // Silent: the first question's default ends it.
    Abierta();
    // The setting lives in a singleton, so it is cleared right after the call. The check between
    // them is an EXPECT, which does not leave the test, so the clearing line is always reached.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    EXPECT_FALSE(acciones->CerrarOrden(1));
    TMensajeria::Instance().GradoSilencioProceso.clear();
    EXPECT_EQ(Situacion(), "Abierta|Abierta|Abierta");
}

// ---------------------------------------------------------------------------------------------
// Reopening

TEST_P(AccionesOrden, ReopeningNeedsTheProcessAndIsWhole)
{
    Op({});
    Comp(1, "P", 1, "M", 1);
    // The order is closed on day 9 and not today, so the last check can tell a kept FechaFinal
    // from one written by the reopening.
    Ejecutar("UPDATE ORDEN SET Situacion = 'Cerrada', FechaFinal = ?", {Dia(9)});
    Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Cerrada'");
    Ejecutar("UPDATE CORDEN SET SituacionOrden = 'Cerrada'");
    // Without the right the dialogue stops at a notice, before the confirmation: the scripted "SI"
    // goes unused and no question is shown.
    autorizado = false;
    Respuestas({"SI"});
    EXPECT_FALSE(acciones->ReabrirOrden(1));
    EXPECT_EQ(procesos, QStringList{"Reabrir OF Cerradas"});
    EXPECT_EQ(Mostrados("I"), "No tiene autorización para Reabrir OF Cerradas");
    EXPECT_EQ(Mostrados("C"), "");
    autorizado = true;
    Respuestas({"NO"});
    EXPECT_FALSE(acciones->ReabrirOrden(1));
    EXPECT_EQ(Situacion(), "Cerrada|Cerrada|Cerrada");
    // A fault at each statement keeps the order closed with its rows.
    for (const char* tabla : {"OORDEN", "CORDEN", "ORDEN"}) {
        SCOPED_TRACE(tabla);
        // Each round breaks the update of one table, so each of the three is tried as the failing
        // one. If they were not in one transaction, some round would leave a mix of open and
        // closed rows.
        Averia(tabla, "UPDATE");
        Respuestas({"SI"});
        // True again means only that the user confirmed; the unchanged states show that nothing
        // was reopened.
        EXPECT_TRUE(acciones->ReabrirOrden(1));
        EXPECT_EQ(Situacion(), "Cerrada|Cerrada|Cerrada");
        EXPECT_FALSE(EnTransaccion());
        // The fault has to be removed before the next round, or that round would fail at the
        // earlier table and not at its own. The final successful reopening also needs all three
        // gone.
        QuitarAveria(tabla, "UPDATE");
    }
    Respuestas({"SI"});
    EXPECT_TRUE(acciones->ReabrirOrden(1));
    EXPECT_EQ(Situacion(), "Abierta|Abierta|Abierta");
    // Reopening changes the states and leaves the old closing date in place.
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaFinal FROM ORDEN WHERE Numero = 1")).date(), QDate(2026, 3, 9));
}

// ---------------------------------------------------------------------------------------------
// The launched quantity

TEST_P(AccionesOrden, LaunchedQuantity)
{
    // The two operations have different quantities, so scaling can be told apart from simply
    // copying the new quantity: from 100 to 50, the first goes from 100 to 50 and the second from
    // 80 to 40.
    Op({.secuencia = 10, .cantidad = 100});
    Op({.secuencia = 20, .operacion = 20, .cantidad = 80});
    Comp(1, "P", 1, "M", 3);
    Ejecutar("UPDATE ORDEN SET Cantidad = 100");
    // No order lines: 0 proposed, and 0 refused.
    Respuestas({"SI", "=", "SI"});
    EXPECT_TRUE(acciones->ModificarCantidadLanzada(1, ""));
    // The three defaults are those of the confirmation, the quantity and the question about a
    // smaller quantity. The last one appears because 0 is below 100, and it comes before the
    // refusal of 0.
    EXPECT_EQ(defectos.defectos, QStringList({"NO", "0", "NO"}));
    EXPECT_EQ(Mostrados("A"), "La cantidad no ha sido modificada");
    EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 1").toDouble(), 100);
    // "NO" to the question, an empty answer, "NO" to a smaller quantity: nothing.
    for (const QStringList& r : {QStringList{"NO"}, QStringList{"SI", ""}, QStringList{"SI", "50", "NO"}}) {
        Respuestas(r);
        EXPECT_FALSE(acciones->ModificarCantidadLanzada(1, ""));
        EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 1").toDouble(), 100);
    }
    // Halving: operations halved, components unchanged.
    Respuestas({"SI", "50", "SI"});
    EXPECT_TRUE(acciones->ModificarCantidadLanzada(1, ""));
    EXPECT_EQ(Filas("SELECT Cantidad FROM ORDEN"), "50");
    EXPECT_EQ(Filas("SELECT Cantidad FROM OORDEN ORDER BY NumeroSecuencia"), "50;40");
    // A component's quantity is per unit of product, so it does not depend on how many units are
    // launched.
    EXPECT_EQ(Filas("SELECT Cantidad FROM CORDEN"), "3");
    // A larger quantity asks nothing more.
    Respuestas({"SI", "60"});
    EXPECT_TRUE(acciones->ModificarCantidadLanzada(1, ""));
    EXPECT_EQ(Mostrados("C"), "¿Está seguro de querer modificar la cantidad lanzada de la orden indicada?");
    // The factor is taken from the current quantity, 50, and not from the first one: 40 x 60 / 50
    // = 48.
    EXPECT_EQ(Filas("SELECT Cantidad FROM OORDEN ORDER BY NumeroSecuencia"), "60;48");
}

// The text names lines as order/line pairs separated by commas. 7/1 gives 1000, 7/2 gives 234.5,
// and the absent 7/9 and the malformed x add nothing, so the proposal is 1234.5, written "1234,5"
// under both locales.
TEST_P(AccionesOrden, TheProposalIsTheSumOfTheOrderLinesOnAnyLocale)
{
    LineaPedido(7, 1, "P", 1000);
    LineaPedido(7, 2, "P", 234.5);
    Op({.cantidad = 10});
    for (const char* local : {"C.UTF-8", "es_ES.UTF-8"}) {
        SCOPED_TRACE(local);
        const QLocale anterior;
        // Qt keeps its own default locale apart from the C library's, so both are switched. The
        // section call cuts off the encoding: "es_ES.UTF-8" becomes "es_ES".
        QLocale::setDefault(QLocale(QString::fromLatin1(local).section('.', 0, 0)));
        std::setlocale(LC_NUMERIC, local);
        // Both quantities go back to 10 so that the second round scales from the same start as the
        // first.
        Ejecutar("UPDATE ORDEN SET Cantidad = 10");
        Ejecutar("UPDATE OORDEN SET Cantidad = 10");
        // A line that does not exist counts 0; an accepted proposal is read back in the same format.
        Respuestas({"SI", "="});
        EXPECT_TRUE(acciones->ModificarCantidadLanzada(1, "7/1,7/2,7/9,x"));
        // Both locales are restored before the ASSERT below, which would leave the test at once
        // and pass the changed locale on to later tests.
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(anterior);
        ASSERT_GE(sink.Shown().size(), 2);
        EXPECT_EQ(sink.Shown()[1].text, "Introduzca la nueva cantidad: ");
        // Index 0 is the default of the confirmation and 1 that of the quantity. value() gives an
        // empty string when the entry is missing, so a lost prompt fails the comparison and does
        // not crash.
        EXPECT_EQ(defectos.defectos.value(1), "1234,5");
        EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 1").toDouble(), 1234.5);
        EXPECT_EQ(Leer("SELECT Cantidad FROM OORDEN").toDouble(), 1234.5);
    }
}

// ---------------------------------------------------------------------------------------------
// Purchase orders

TEST_P(AccionesOrden, PurchaseOfAnOperation)
{
    // For an external operation CodigoProceso holds the supplier's code, here 30. Factor 0 means
    // no conversion, so 30 are ordered as they stand, and the lot size of 5 does not change that.
    Op({.secuencia = 10, .tipo = "Externa", .cantidad = 30, .factor = 0, .lote = 5, .proceso = "30"});
    Op({.secuencia = 20, .operacion = 20, .tipo = "Externa", .cantidad = 30, .factor = 2, .proceso = "30"});
    Op({.secuencia = 30, .operacion = 30, .cantidad = 30});
    // Another tab.
    Respuestas({});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Otra, 1, {}).NumeroPedido, 0);
    EXPECT_EQ(Mostrados("I"), "Para realizar esta operación debe seleccionar una operación o un componente.");
    // An internal operation: the questions and the date, then the warning, nothing generated.
    Respuestas({"SI", "NO", ""});
    // The kind of operation is checked only after the dialogue. An empty delivery date is a valid
    // answer here and means none, unlike the date of the parts, where it ends the action.
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(30)).NumeroPedido, 0);
    EXPECT_EQ(Mostrados("A"), "¡La operación indicada no es Externa!");
    EXPECT_EQ(Mostrados("P"), "Introduzca la Fecha Prevista de Entrega: ");
    EXPECT_EQ(Cuenta("PEDIDOC"), 0);
    // Factor 0: its own quantity, a new order of its supplier, the work part that starts it.
    Respuestas({"SI", "NO", "", "NO"});
    const auto a = acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10));
    EXPECT_EQ(a.NumeroPedido, 1);
    EXPECT_FALSE(a.Imprimir);
    EXPECT_EQ(Mostrados("C"), "¿Está seguro de generar un Pedido de Compras de la línea indicada?|¿Desea realizar el "
                              "pedido como parte de otro ya existente?|¿Desea imprimir ahora el documento de pedido "
                              "correspondiente?");
    EXPECT_EQ(Filas("SELECT CodigoProveedor FROM PEDIDOC"), "30");
    // The line's article code and its destination are both "OF:1/10", built from the order and the
    // operation's sequence. That text is how a purchase line is tied back to its operation.
    EXPECT_EQ(Lineas(), "1,1,OF:1/10,30,OF:1/10");
    // Buying the operation also posts a part with operator 0 and degree 1, which starts the
    // operation without finishing it.
    EXPECT_EQ(Filas("SELECT CodigoOperario, NumeroSecuencia, GradoAvance FROM PARTE"), "0,10,1");
    // Factor 2: twice, with a delivery date, into the existing order, print asked for.
    pedidoElegido = 1;
    Respuestas({"SI", "SI", "25/03/2026", "SI"});
    const auto b = acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(20));
    EXPECT_EQ(b.NumeroPedido, 1);
    EXPECT_TRUE(b.Imprimir);
    EXPECT_EQ(Filas("SELECT Cantidad FROM LPEDIDOC WHERE Linea = 2"), "60");
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaEntrega FROM LPEDIDOC WHERE Linea = 2")).date(), QDate(2026, 3, 25));
    // An existing line asks; "NO" ends, "SI" makes a second one.
    Respuestas({"NO"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 0);
    // The duplicate question comes before the usual confirmation, so "NO" to it leaves it as the
    // only question shown. That is why the next script has one more "SI" at the start.
    EXPECT_EQ(Mostrados("C"), "¡Ya existe un pedido para esta línea (1/1)!.  ¿Desea continuar en cualquier caso?");
    Respuestas({"SI", "SI", "NO", "", "NO"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 2);
    EXPECT_EQ(Cuenta("LPEDIDOC", "CodigoArticulo = 'OF:1/10'"), 2);
}

// Walks through the ways a purchase can end without an order. Each one answers number 0 and leaves
// the order lines and parts empty, which is checked at several points along the way.
TEST_P(AccionesOrden, PurchaseDatesSuppliersSilenceAndRights)
{
    Op({.secuencia = 10, .tipo = "Externa", .cantidad = 30, .proceso = "30"});
    // Order 7 belongs to supplier 40 while the operation names 30, which raises the mismatch
    // question when it is chosen. It also stays as the only order, so a count of 1 below means
    // that none was added.
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Fecha) VALUES (7, 40, ?)", {Dia(1)});
    // 31/02 ends with the date warning.
    Respuestas({"SI", "NO", "31/02/2026"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 0);
    EXPECT_EQ(Mostrados("A"), "¡La fecha de Fecha Prevista de Entrega es incorrecta! Repita por favor.");
    // Another supplier's order: asked, "NO" ends; a cancelled search ends.
    pedidoElegido = 7;
    Respuestas({"SI", "SI", "NO"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 0);
    EXPECT_TRUE(Mostrados("C").endsWith("El Proveedor del Pedido 7 seleccionado no coincide con el de la operación "
                                        "seleccionada.\r\n ¿Desea Continuar?"));
    pedidoElegido.reset();
    Respuestas({"SI", "SI"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 0);
    EXPECT_EQ(Cuenta("LPEDIDOC"), 0);
    // Silent: the first question's default ends it.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 0);
    TMensajeria::Instance().GradoSilencioProceso.clear();
    // No purchasing right: nothing asked, nothing written.
    autorizado = false;
    Respuestas({"SI", "NO", "", "NO"});
    // The right is checked before anything is asked: the script is ready, yet the list of shown
    // messages stays empty.
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 0);
    EXPECT_EQ(programas.last(), "Introducción de Pedidos a Proveedor");
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Cuenta("PEDIDOC"), 1);
    EXPECT_EQ(Cuenta("PARTE"), 0);
    // The purchasing module's own failure answers 0: no print question.
    autorizado = true;
    // Process 77 matches no supplier, so the failure comes from the purchasing module after a
    // complete dialogue. The last "SI" is there for the print question, which must not appear
    // without an order number.
    Ejecutar("UPDATE OORDEN SET CodigoProceso = '77'");
    Respuestas({"SI", "NO", "", "SI"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Operacion, 1, Operacion(10)).NumeroPedido, 0);
    EXPECT_FALSE(Mostrados("C").contains("imprimir"));
    EXPECT_EQ(Cuenta("LPEDIDOC"), 0);
    EXPECT_EQ(Cuenta("PARTE"), 0);
    // The listing's presets for the order made.
    const QVariantMap preset = TAccionesOrdenFabricacion::PresetListadoPedido(12);
    // Order 12 is never created here, so the presets come from the number and today's date alone.
    // Both order limits are the same, which narrows the listing to one order, while the supplier
    // range is left wide.
    EXPECT_EQ(preset.value("DesdePedido").toInt(), 12);
    EXPECT_EQ(preset.value("HastaPedido").toInt(), 12);
    EXPECT_EQ(preset.value("DesdeProveedor").toInt(), 0);
    EXPECT_EQ(preset.value("HastaProveedor").toInt(), 999999999);
    EXPECT_EQ(preset.value("DesdeFecha").toDateTime().date(), QDate(2026, 3, 20));
    EXPECT_EQ(preset.value("HastaFecha").toDateTime().date(), QDate(2026, 3, 20));
}

// The line's quantity is the component's quantity per unit times the operation's quantity, turned
// into purchase units when the article has them. M gives 2 x 15 = 30 and N, with factor 4, gives
// 15 / 4 x 2 = 7.5.
TEST_P(AccionesOrden, PurchaseOfAComponent)
{
    Op({.secuencia = 10, .cantidad = 15});
    Comp(1, "P", 1, "M", 2);
    Comp(1, "P", 2, "N", 2);
    Articulo("M");
    Articulo("N");
    Ejecutar("UPDATE ARTICULO SET CodigoProveedor = 30 WHERE Codigo IN ('M', 'N')");
    // Only N gets an alternative purchase unit, so with the same general parameter M is still
    // ordered in its stock unit.
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaCompra = 'CJ', FactorConversionCompra = 4 WHERE Codigo = 'N'");
    Ejecutar("UPDATE PARAGENE SET CantidadUdAltCompra = 'SI'");
    ModuloDatos = modulo.get();
    // The UPDATE above goes straight to the table and not through the module, so the module's
    // after-post step is called by hand.
    modulo->ParamGeneralesAfterPost();
    // Another supplier's order: no supplier question for a component.
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Fecha) VALUES (7, 40, ?)", {Dia(1)});
    pedidoElegido = 7;
    Respuestas({"SI", "SI", "", "NO"});
    // Order 7 is of supplier 40 and the article's supplier is 30. The mismatch question asked for
    // an operation is not asked here, and the line goes into the order.
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Componente, 1, Componente(1)).NumeroPedido, 7);
    EXPECT_FALSE(Mostrados("C").contains("Proveedor"));
    // In its stock unit: 2 a unit x 15.
    EXPECT_EQ(Lineas(), "7,1,M,30,OF:1/10");
    // In its purchase unit: 15 / 4 x 2.
    pedidoElegido.reset();
    Respuestas({"SI", "NO", "", "NO"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Componente, 1, Componente(2)).NumeroPedido, 8);
    EXPECT_EQ(Filas("SELECT CodigoArticulo, Cantidad, Destino FROM LPEDIDOC WHERE NumeroPedido = 8"), "N,7.5,OF:1/10");
    // The existing line of the component for that operation asks.
    Respuestas({"NO"});
    EXPECT_EQ(acciones->GenerarPedidoCompras(TLineaCompraOrden::Componente, 1, Componente(1)).NumeroPedido, 0);
    EXPECT_EQ(Mostrados("C"), "¡Ya existe un pedido para esta línea (7/1)!.  ¿Desea continuar en cualquier caso?");
    // Unlike buying an operation, buying a component starts no work, so no part is posted.
    EXPECT_EQ(Cuenta("PARTE"), 0);
}

// ---------------------------------------------------------------------------------------------
// Alternative operations

TEST_P(AccionesOrden, AnAlternativeAndItsOperationChangePlaces)
{
    Op({.secuencia = 10, .cantidad = 12});
    // Mixes quotes and two kinds of line break, so a memo that was cut, escaped or normalised on
    // its way between the tables would not compare equal.
    const QString memo = "Línea 'uno'\r\nLínea \"dos\"\nfin";
    Ejecutar("UPDATE OORDEN SET CodigoOperacion = 'OP1', Descripcion = 'Torno', DescripcionAmpliada = ?, "
             "CodigoOperario = 5, TiempoEjecucionPrev = 1.5, FactorConversionCompra = 2, TextoAviso = 'a', "
             "Observaciones = 'obs op', CantidadReservada = 3, SituacionOrden = 'Abierta', FechaInicioPrevista = ?",
             {memo, Dia(4)});
    Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoOperacion, CodigoProceso, Descripcion, "
             "DescripcionAmpliada, TiempoEjecucionPrev, TipoOperacion, CodigoGama, TextoAviso, CantidadLote, "
             "Observaciones) VALUES (1, 10, 1, 'ALT', '30', 'Fuera', 'dentro ''x''', 0.25, 'Externa', 'G\r\nH', "
             "'Aviso por Defecto: b', 4, 'obs alt')");
    P({.terminada = 2, .grado = "2"});
    // These are columns that are exchanged. The snapshots below use the same list for both tables,
    // so one row's text can be compared directly with the other's.
    const QString columnas = "CodigoOperacion, Descripcion, DescripcionAmpliada, TipoOperacion, CodigoProceso, "
                             "TiempoEjecucionPrev, FactorConversionCompra, CodigoGama, CodigoOperario, TextoAviso, "
                             "CantidadLote";
    // Both lambdas query the table on each call, so the copies taken at different moments can be
    // compared with the current state.
    const auto op = [&] { return Filas("SELECT " + columnas + " FROM OORDEN"); };
    const auto alt = [&] { return Filas("SELECT " + columnas + " FROM OORDALT"); };
    const QString antesOp = op(), antesAlt = alt();
    const auto filaOp = [&] { return Fila("SELECT * FROM OORDEN WHERE NumeroOrden = 1"); };
    const auto filaAlt = [&] { return Fila("SELECT * FROM OORDALT WHERE NumeroOrden = 1"); };
    // "NO": nothing.
    Respuestas({"NO"});
    EXPECT_FALSE(acciones->HacerEfectivaOperacionAlternativa(1, filaOp(), filaAlt()));
    EXPECT_EQ(op(), antesOp);
    // These two maps are kept as they are after the exchange, to stand for a window that has not
    // refreshed its rows.
    QVariantMap o = filaOp(), a = filaAlt();
    Respuestas({"SI"});
    EXPECT_TRUE(acciones->HacerEfectivaOperacionAlternativa(1, o, a));
    EXPECT_EQ(Mostrados("C"), "La operación alternativa actual será asignada como operación efectiva. ¿Desea "
                              "continuar en cualquier caso?");
    // The empty operator of the alternative is 0 in the operation; memos whole.
    EXPECT_EQ(op(), QString(antesAlt).replace(",-,", ",0,").replace(",-,", ",0,"));
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM OORDALT").toString(), memo);
    EXPECT_EQ(Leer("SELECT CodigoGama FROM OORDEN").toString(), "G\r\nH");
    EXPECT_EQ(Leer("SELECT CodigoOperario FROM OORDEN").toInt(), 0);
    EXPECT_EQ(Leer("SELECT CodigoOperario FROM OORDALT").toInt(), 5);
    // What is not exchanged stays.
    EXPECT_EQ(Filas("SELECT NumeroSecuencia, CodigoComponente, NumeroOperacion, Cantidad, CantidadReservada, "
                    "SituacionOrden, Observaciones FROM OORDEN"),
              "10,P,10,12,3,Abierta,obs op");
    EXPECT_EQ(Filas("SELECT Linea, Observaciones FROM OORDALT"), "1,obs alt");
    // The planned start date is exchanged too, although it is not in the compared columns: the
    // alternative now has the operation's day 4.
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaInicioPrevista FROM OORDALT")).date(), QDate(2026, 3, 4));
    // The part posted on the operation stays and none is added.
    EXPECT_EQ(Cuenta("PARTE"), 1);
    // A second click on the rows still held writes the same values.
    const QString despuesOp = op(), despuesAlt = alt();
    Respuestas({"SI"});
    // The values written come from the rows passed in, not from a fresh read of the tables. That
    // makes a repeated call with old rows harmless: it does not swap the operations back.
    EXPECT_TRUE(acciones->HacerEfectivaOperacionAlternativa(1, o, a));
    EXPECT_EQ(op(), despuesOp);
    EXPECT_EQ(alt(), despuesAlt);
    // Read again: back as they were.
    Respuestas({"SI"});
    // With rows read after the exchange, the same action undoes it, since each side now holds the
    // other's values.
    EXPECT_TRUE(acciones->HacerEfectivaOperacionAlternativa(1, filaOp(), filaAlt()));
    // The round trip is exact except for empty values that became 0 when they passed through the
    // operation, so those are allowed for in the comparison.
    EXPECT_EQ(alt(), antesAlt.contains(",-,") ? QString(antesAlt).replace(",-,", ",0,") : antesAlt);
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM OORDEN").toString(), memo);
    // A fault on the second statement leaves both rows as before.
    const QString fotoOp = op(), fotoAlt = alt();
    // The operation's row is updated first, so a fault on the alternative's row checks that the
    // earlier update is undone as well.
    Averia("OORDALT", "UPDATE");
    Respuestas({"SI"});
    // Here a database fault gives false and a warning, unlike closing and reopening, which answer
    // true once the dialogue is complete.
    EXPECT_FALSE(acciones->HacerEfectivaOperacionAlternativa(1, filaOp(), filaAlt()));
    EXPECT_TRUE(Mostrados("A").startsWith("¡No ha sido posible hacer efectiva la operación alternativa!"));
    EXPECT_EQ(op(), fotoOp);
    EXPECT_EQ(alt(), fotoAlt);
    EXPECT_FALSE(EnTransaccion());
}

} // namespace

// A TEST_P suite runs only when it is instantiated; this line repeats every test above on each
// engine.
INSTANTIATE_FOR_ENGINES(AccionesOrden);
