// The search and filter windows driven as real widgets over real databases: what the entry
// routines answer, the grid's highlighting and sorting, the stored settings, the saved
// filters of FILTRO and the time limit of a search.
#include "BusquedaTestSupport.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/ConfiguracionBusqueda.h"
#include "core/dialogs/CopiaBusqueda.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TfGENEBUSG.h"
#include "core/dialogs/TfGENEBUSQ.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/AperturaTablas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/AyudaSistema.h"
#include "platform/ui/DialogosEstandar.h"
#include "platform/db/SqlTextFolding.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QHeaderView>
#include <QRadioButton>

namespace
{
// Builds the same shape the search routines answer, a variant holding a list of text variants, so
// that one EXPECT_EQ compares the number of values, their order and their text.
QVariant Lista(const QStringList& valores)
{
    QVariantList l;
    for (const QString& v : valores)
        l << v;
    return l;
}

// The index of the grid column showing a field.
int ColumnaDe(TDBGrid* grid, const QString& campo)
{
    for (int i = 0; i < grid->Columns.Count(); ++i)
        if (grid->Columns[i]->FieldName.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    // ADD_FAILURE marks the test as failed but lets it go on, so a valid index is still returned
    // for the caller's next grid access.
    ADD_FAILURE() << "no column " << qPrintable(campo);
    return 0;
}

// Searches a text in the general search window and chooses the row with that first value.
void BuscarYElegir(TfGENEBUSG* f, const QString& texto, const QString& primero)
{
    f->TextoABuscar->SetText(texto);
    f->pbBuscar->click();
    // Accepting answers the row the cursor is on, so the loop stops with the cursor on the wanted
    // row instead of only checking that it exists.
    for (f->ClientDataSet1->First(); !f->ClientDataSet1->Eof(); f->ClientDataSet1->Next())
        if (f->ClientDataSet1->Fields(0)->AsString() == primero)
            break;
    f->pbAceptar->click();
}
} // namespace

// The tests share one pattern: AlMostrar registers what to do when the next window of a class is
// shown, then an entry routine such as BuscarRegistro opens that window modally. The registered
// code has to close the window, since the entry routine answers only after that. Expectations
// about the window therefore go in the lambda and those about the answer after the call.
class BusquedaVentanasTest : public BusquedaTest
{
protected:
    void SetUp() override
    {
        BusquedaTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked again here before the data module is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Usuarios({TUsuario("PEPE")});
        CodigoUsuarioActivo = QStringLiteral("PEPE");
        // NO selects the general window, TfGENEBUSG; tests of the classic one, TfGENEBUSQ, change
        // it to SI. Setting it for every test keeps that choice from reaching the next one.
        ConfiguracionInicio().BusquedaClasicaActivada = "NO";
    }
    void TearDown() override
    {
        // The windows outlive a search, held by the registry under their class name. They are
        // deleted before the base TearDown clears the data module, and so each test starts with
        // new ones. Deleting a null pointer does nothing, so windows a test never opened need no
        // check.
        for (const char* clase : {"TfGENEBUSG", "TfGENEBUSQ", "TfGENEFILT"})
            delete TRegistroClases::Instance().Instancia(clase).data();
        BusquedaTest::TearDown();
    }
    QString DatosBusquedaG()
    {
        return modulo->LeerConfiguracionUsuario("PEPE", "DatosBusquedaG");
    }
};

TEST_P(BusquedaVentanasTest, GeneralSearchAnswersKeysRowsAndViews)
{
    // The text also matches C006, Maria Juana, so the row is chosen by its code and not just taken
    // as the only one.
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) { BuscarYElegir(f, "juan", "C001"); });
    EXPECT_EQ(BuscarRegistro("PRUCLIENTE", 0), Lista({"C001"}));

    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) { f->pbCancelar->click(); });
    EXPECT_TRUE(BuscarRegistro("PRUCLIENTE", 0).isNull());
    // No window action is registered for this call: an empty table name has to answer null without
    // opening one.
    EXPECT_TRUE(BuscarRegistro("", 0).isNull());

    // A caller's condition searches at once.
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        // Balances 12.5 and 112.5 pass the condition, so two rows are there before any button is
        // pressed. Accepting without moving the cursor then answers the first, C002.
        EXPECT_EQ(f->ClientDataSet1->RecordCount(), 2);
        f->pbAceptar->click();
    });
    EXPECT_EQ(BuscarRegistroConFiltro("PRUCLIENTE", 0, "Saldo > 12"), Lista({"C002"}));

    // Several rows of a two-field key.
    Crear("DOCUMENTO", {"Serie varchar(4)", "Numero varchar(10)"}, {"Serie", "Numero"});
    for (const auto& [serie, numero] : {std::pair{"0001", "A"}, std::pair{"0001", "B"}, std::pair{"0002", "A"}})
        Sql("INSERT INTO DOCUMENTO (Serie, Numero) VALUES (?, ?)", {serie, numero});
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->TextoABuscar->SetText("*");
        f->pbBuscar->click();
        f->DBGrid1->SelectAll();
        f->pbAceptar->click();
    });
    // With several rows chosen, each element is a whole key, its fields joined by a bar. Without
    // Multiseleccion the list holds the field values of a single key instead.
    EXPECT_EQ(BuscarRegistro("DOCUMENTO", 0, "Multiseleccion"), Lista({"0001|A", "0001|B", "0002|A"}));

    // A view answers its columns as Name=value, line breaks as "·".
    Sql("UPDATE PRUCLIENTE SET Notas = ? WHERE Codigo = 'C002'", {QStringLiteral("uno\r\ndos")});
    Sql("CREATE VIEW VCLIENTE AS SELECT Codigo, Notas FROM PRUCLIENTE");
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) { BuscarYElegir(f, "*C002", "C002"); });
    // The carriage return and line feed stored together above count as one break and give one dot,
    // not two.
    EXPECT_EQ(BuscarRegistro("VCLIENTE", 0), Lista({"Codigo=C002", QString::fromUtf8("Notas=uno·dos")}));
}

// A word search finds the same rows on both engines; on PostgreSQL the window's first search
// leaves an index over the folded text of the columns (dates among them), and the search's own
// statement reads it for every word, any or all of them asked: with plain scans forbidden its
// plan is the index's, each word's pattern a condition of the index, not a scan of the rows.
TEST_P(BusquedaVentanasTest, WordSearchReadsTheFoldedTextIndex)
{
    // Case and accents do not matter: garcía finds both García and GARCÍA. A comma list asks for
    // any word, so jose,lópez,maria joins C002 and C003, C001, and C006. A leading ampersand asks
    // for all of them, and the words may lie in different columns: only C003 has jose and garcia
    // in the name and c00 in the code.
    const struct {
        const char* texto;
        QStringList claves;
    } casos[] = {
        {"garcía", {"C001", "C003"}},
        {"jose", {"C002", "C003"}},
        {"2025-12-25", {"C001"}},
        {"jose,lópez,maria", {"C001", "C002", "C003", "C006"}},
        {"&jose,garcia,c00", {"C003"}},
    };
    for (const auto& caso : casos) {
        QStringList vistas;
        // The rows are collected inside the callback, while the window is open, since cancelling
        // answers nothing. Capturing the loop's locals by reference works because BuscarRegistro
        // runs the callback before this round ends.
        AlMostrar<TfGENEBUSG>([&](TfGENEBUSG* f) {
            f->TextoABuscar->SetText(QString::fromUtf8(caso.texto));
            f->pbBuscar->click();
            for (f->ClientDataSet1->First(); !f->ClientDataSet1->Eof(); f->ClientDataSet1->Next())
                vistas << f->ClientDataSet1->FieldByName("Codigo")->AsString();
            f->pbCancelar->click();
        });
        BuscarRegistro("PRUCLIENTE", 0);
        EXPECT_EQ(vistas, caso.claves) << caso.texto;
    }
    // What follows reads PostgreSQL's own planner output and settings, so the other engine stops
    // here, after its rows have been compared.
    if (Empresa().Engine() != TSqlEngine::PostgreSQL)
        return;
    for (const char* texto : {"garcía", "jose,lópez,maria", "&jose,garcia,c00"}) {
        TPeticionBusqueda p = Peticion();
        p.TextoABuscar = QString::fromUtf8(texto);
        // Builds the window's statement again from the same kind of request. It does not create
        // the index: that was left by the searches above, so this loop depends on the first one.
        const TSentenciaBusqueda s = ConstruirBusquedaGeneral(p);
        ASSERT_FALSE(s.ExpresionPlegada.isEmpty());
        QString nativa = Empresa().Translator().Translate(TADOQuery::ParseParameters(s.Sql, nullptr)).sql;
        // Each value replaces the first question mark left, so the values have to go in parameter
        // order. This holds while the search texts contain neither question marks nor quotes.
        // Written as literals, the patterns can be recognised in the plan.
        for (const QVariant& v : s.Parametros)
            nativa.replace(nativa.indexOf(QLatin1Char('?')), 1,
                           QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
        // With eight rows the planner would prefer to read the whole table. Turning off sequential
        // and plain index scans steers it to a bitmap scan, the node whose name is looked for
        // below.
        Empresa().ExecuteNative("SET enable_seqscan = off");
        Empresa().ExecuteNative("SET enable_indexscan = off");
        const TSqlResult plan = Empresa().ExecuteNative("EXPLAIN " + nativa);
        // The settings last for the whole session, so they are reset before the ASSERT, which
        // would leave the test at once if EXPLAIN failed.
        Empresa().ExecuteNative("RESET enable_seqscan");
        Empresa().ExecuteNative("RESET enable_indexscan");
        ASSERT_TRUE(plan.ok) << qPrintable(plan.error);
        QStringList lineas, condicionesIndice;
        for (const auto& fila : plan.rows) {
            lineas << fila.value(0).toString();
            if (lineas.last().contains("Index Cond:"))
                condicionesIndice << lineas.last();
        }
        const QString todo = lineas.join('\n');
        // The index name is derived from the table and the folded expression, so the expected name
        // follows any change in the searched columns.
        const QString indice = FoldedSearchIndexName("PRUCLIENTE", s.ExpresionPlegada);
        EXPECT_TRUE(todo.contains("Bitmap Index Scan on " + indice))
            << texto << "\n" << qPrintable(todo);
        // A pattern counts only if it is in an Index Cond line. Found elsewhere in the plan, it
        // could be a filter applied to rows already read.
        for (const QVariant& patron : s.Parametros)
            EXPECT_TRUE(condicionesIndice.join('\n').contains("'" + patron.toString() + "'"))
                << texto << ": " << qPrintable(patron.toString()) << "\n" << qPrintable(todo);
    }
}

TEST_P(BusquedaVentanasTest, RefusedCallerConditionRunsNothing)
{
    AlMostrar<TfGENEBUSG>([this](TfGENEBUSG* f) {
        // A valid caller's condition would have left the data set open by now, so an inactive one
        // together with the message shows the refusal came before any statement ran.
        EXPECT_FALSE(f->ClientDataSet1->Active());
        EXPECT_TRUE(MensajeMostrado("La condición de la búsqueda no es válida."));
        f->pbCancelar->click();
    });
    EXPECT_TRUE(BuscarRegistroConFiltro("PRUCLIENTE", 0, "1=1; DELETE FROM PRUCLIENTE").isNull());
    // All eight customers are still there, so the DELETE after the semicolon was not executed.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM PRUCLIENTE").rows[0][0].toInt(), 8);
}

TEST_P(BusquedaVentanasTest, GridHighlightsMatchesAndSortsByTitle)
{
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->TextoABuscar->SetText("jose");
        f->pbBuscar->click();
        // The mark follows the same folding as the search: jose matches JOSÉ. An invalid colour
        // means the cell is not highlighted, as for the code C003, which does not contain the
        // word.
        EXPECT_EQ(f->ColorCelda("Nombre", QString::fromUtf8("JOSÉ GARCÍA")), QColor(Qt::red));
        EXPECT_FALSE(f->ColorCelda("Codigo", "C003").isValid());
        EXPECT_EQ(f->ClientDataSet1->Fields(0)->AsString(), "C002");
        // The search found just C002 and C003, so the current row is enough to tell the order
        // after each click.
        f->DBGrid1TitleClick("Nombre");
        EXPECT_EQ(f->ClientDataSet1->FieldByName("Codigo")->AsString(), "C002"); // "José P" > "JOSÉ G"
        f->DBGrid1TitleClick("Codigo");
        EXPECT_EQ(f->ClientDataSet1->FieldByName("Codigo")->AsString(), "C002");
        // A second click on the same title reverses the order: the first one on Codigo left C002
        // in front, this one brings C003.
        f->DBGrid1TitleClick("Codigo");
        EXPECT_EQ(f->ClientDataSet1->FieldByName("Codigo")->AsString(), "C003");
        // In a number column a word marks only cells of that very value.
        f->TextoABuscar->SetText("12");
        // The text 12,50 contains 12 but its value is not 12, so it stays unmarked, while the name
        // Calle 12 is marked. The colour follows the text in the box at once; no new search is
        // run.
        EXPECT_FALSE(f->ColorCelda("Saldo", "12,50").isValid());
        EXPECT_EQ(f->ColorCelda("Nombre", "Calle 12"), QColor(Qt::red));
        // A field filter is written as the field, an equals sign and the condition, here Saldo and
        // >1. As 12.5 is greater than 1 the cell takes the filter's magenta instead of the red of
        // a word.
        f->FiltroCampos = QStringList{"Saldo=>1"};
        EXPECT_EQ(f->ColorCelda("Saldo", "12,50"), QColor(Qt::magenta));
        f->pbCancelar->click();
    });
    BuscarRegistro("PRUCLIENTE", 0);
}

// A plain TEST without the fixture: these functions only turn text into settings and back, so no
// database or window is needed.
TEST(ConfiguracionBusqueda, StoredTextsRoundTrip)
{
    const QString ejemplo = QString::fromUtf8(
        "PRUCLIENTE:(NMRMostrar:100)(TEMáximo:5)(MBDefecto:Auto>>Comprehensiva)(MRSiempre:NO)(FRejilla:Auto)");
    const TConfiguracionBusqueda cfg = LeerConfiguracionBusqueda(ejemplo, "PRUCLIENTE");
    // The example spells out the initial values, so reading it has to give the same lines as the
    // initial configuration.
    EXPECT_EQ(cfg.Lineas, LineasTexto(ConfiguracionBusqueda::Inicial()));
    // The writer returns only the parenthesised settings; the table name and colon are added by
    // the caller.
    EXPECT_EQ("PRUCLIENTE:" + TextoConfiguracionBusqueda(cfg, {}, {}), ejemplo);
    const QString limitada = QString::fromUtf8(
        "ARTICULO:(NMRMostrar:Todos)(TEMáximo:Ilimitado)(MBDefecto:Auto>>Limitada>>Nombre)"
        "(MRSiempre:SI)(FRejilla:Codigo 80;Nombre 200)");
    // The entries of several tables are joined by commas, and the one asked for is second here, so
    // the reader has to pass over the first.
    const TConfiguracionBusqueda l = LeerConfiguracionBusqueda(ejemplo + "," + limitada, "ARTICULO");
    EXPECT_EQ(l.Limitada, "Nombre");
    EXPECT_EQ(l.Modalidad, "Limitada");
    // The stored text has no word for this: a list of columns with widths, in place of Auto, is
    // what makes the grid format Personalizado.
    EXPECT_EQ(l.Valor(ConfiguracionBusqueda::kFormatoRejilla), "Personalizado");
    EXPECT_EQ(l.Columnas, QStringList({"Codigo 80", "Nombre 200"}));
    EXPECT_EQ("ARTICULO:" + TextoConfiguracionBusqueda(l, {}, l.Columnas), limitada);
    // Only the named table's entry is replaced. The comma and the entry of ARTICULO stay as they
    // were.
    EXPECT_EQ(SustituirConfiguracionBusqueda(ejemplo + "," + limitada, "PRUCLIENTE", "(X:1)"),
              "PRUCLIENTE:(X:1)," + limitada);
    // The arguments are dropped from the key, so calls of the same function with other values
    // share one configuration.
    EXPECT_EQ(ClaveConfiguracionBusqueda("fnTelvan_Lista(1, 2)", true), "fnTelvan_Lista");
}

TEST_P(BusquedaVentanasTest, LimitedSearchIsRememberedForTheNextOpening)
{
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->ConmutarATipoBusqueda("L>>Nombre");
        // The word is appended because the box already holds the prefix of the limited search,
        // Buscar en Nombre>>, which plain SetText would remove.
        f->TextoABuscar->SetText(f->TextoABuscar->Text() + "garcia");
        f->pbBuscar->click();
        EXPECT_EQ(f->ClientDataSet1->RecordCount(), 2);
        f->pbCancelar->click();
    });
    BuscarRegistro("PRUCLIENTE", 0);
    // The choice is stored although the window was cancelled. Only the start of the settings is
    // compared, so the grid part may vary.
    EXPECT_TRUE(DatosBusquedaG().contains(QString::fromUtf8("PRUCLIENTE:(NMRMostrar:100)(TEMáximo:5)"
                                                            "(MBDefecto:Auto>>Limitada>>Nombre)")))
        << qPrintable(DatosBusquedaG());
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        EXPECT_EQ(f->TextoABuscar->Text(), "Buscar en Nombre>> ");
        EXPECT_EQ(f->pb_ConmutarBusqueda->text(), "L");
        f->pbCancelar->click();
    });
    BuscarRegistro("PRUCLIENTE", 0);
}

TEST_P(BusquedaVentanasTest, ClassicSearchAnswersTheKeyAndRemembersTheChoice)
{
    ConfiguracionInicio().BusquedaClasicaActivada = "SI";
    AlMostrar<TfGENEBUSQ>([](TfGENEBUSQ* f) {
        f->ListaCamposBusqueda->setCurrentIndex(f->ListaCamposBusqueda->findText("Nombre"));
        f->SetModo("F");
        f->DatoABuscar->SetText(QString::fromUtf8("garcía"));
        f->pbBuscarClick();
        ASSERT_EQ(f->Query1->RecordCount(), 2);
        f->pbConformeClick();
    });
    const QVariant r = BuscarRegistro("PRUCLIENTE", 0, "Multiseleccion");
    ASSERT_FALSE(r.isNull());
    // Several rows are allowed but none was selected in the grid, so the answer is a list with
    // just the current row.
    EXPECT_EQ(r.toList().size(), 1);
    // The classic window keeps its own setting, apart from DatosBusquedaG, as table, field and
    // mode: the field Nombre and the mode F chosen above.
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("PEPE", "DatosBusqueda"), "PRUCLIENTE:Nombre(F)");
    AlMostrar<TfGENEBUSQ>([](TfGENEBUSQ* f) {
        EXPECT_EQ(f->ListaCamposBusqueda->currentText(), "Nombre");
        EXPECT_EQ(f->Modo(), "F");
        f->pbCancelar->click();
    });
    EXPECT_TRUE(BuscarRegistro("PRUCLIENTE", 0).isNull());
}

// A double click in the text-field viewer searches the table of its look-up settings on the
// index they name (0 when it is no number) and adds the chosen record's field, or its key, as
// a line of the text.
TEST_P(BusquedaVentanasTest, TextViewerLooksUpOnTheIndexOfItsSettings)
{
    ConfiguracionInicio().BusquedaClasicaActivada = "SI";
    // With the notes emptied, the text the viewer returns is just the line added by the look-up.
    Sql("UPDATE PRUCLIENTE SET Notas = ''");
    TXOQTable tabla;
    tabla.SetName("Table1");
    tabla.SetTableName("PRUCLIENTE");
    ASSERT_TRUE(AperturaTablaOK(*marco, &tabla));
    const struct {
        const char* datos;
        int indice;
        const char* texto;
    } casos[] = {
        {"PRUCLIENTE;1;Nombre", 1, "José Pérez"},
        {"PRUCLIENTE;2", 2, "C002"},
        {"PRUCLIENTE;x", 0, "C002"},
    };
    for (const auto& c : casos) {
        // Each round starts again from C001 in edit state. The Cancel at its end drops the edit,
        // so no text passes from one case to the next.
        ASSERT_TRUE(tabla.FindKey({"C001"}));
        tabla.Edit();
        QList<int> indices;
        AlMostrar<TfGENEVMEM>([&indices](TfGENEVMEM* v) {
            // The action for the search window is registered inside the viewer's, before the
            // double click, because that click opens the search and comes back only once it has
            // been accepted. Escape can then close the viewer.
            AlMostrar<TfGENEBUSQ>([&indices](TfGENEBUSQ* f) {
                indices << f->IndiceBusqueda;
                f->ListaCamposBusqueda->setCurrentIndex(0);
                f->SetModo("A");
                f->DatoABuscar->SetText("C002");
                f->pbBuscarClick();
                f->pbConformeClick();
            });
            QTest::mouseDClick(v->DBMemo->viewport(), Qt::LeftButton);
            QTest::keyClick(v, Qt::Key_Escape);
        });
        // The look-up settings serve a single call: they are set just before it and have to be
        // empty afterwards, so the next field shown does not inherit them.
        TfGENEVMEM::Instancia()->DatosBusquedas = QString::fromUtf8(c.datos);
        const QString texto = TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(
            tabla.DataSet(), "Notas", "Notas", {});
        tabla.Cancel();
        EXPECT_EQ(indices, QList<int>{c.indice}) << c.datos;
        EXPECT_EQ(texto, QString::fromUtf8(c.texto)) << c.datos;
        EXPECT_TRUE(TfGENEVMEM::Instancia()->DatosBusquedas.isEmpty());
    }
}

TEST_P(BusquedaVentanasTest, BuscarEnTablaPositionsWithoutTheTrailingTimeField)
{
    // A test table whose key ends in a time field.
    Crear("PRUPARTE", {"Numero int", "Hora datetime", "Texto varchar(20)"}, {"Numero", "Hora"});
    // The times 8:01, 8:02 and 8:03 are stored on 30/12/1899, day zero of Delphi dates, which is
    // how a value with only a time is kept.
    for (int n : {1, 2, 3})
        Sql("INSERT INTO PRUPARTE (Numero, Hora, Texto) VALUES (?, ?, 'x')",
            {n, QDateTime(QDate(1899, 12, 30), QTime(8, n))});
    TXOQTable tabla;
    tabla.SetName("Table1");
    tabla.SetTableName("PRUPARTE");
    ASSERT_TRUE(AperturaTablaOK(*marco, &tabla));
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) { BuscarYElegir(f, "*2", "2"); });
    // The answer still carries both key fields, but the table is positioned by Numero alone. Each
    // number is used once, so 2 identifies its row.
    const QVariantList r = BuscarEnTabla(&tabla, 0).toList();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].toString(), "2");
    EXPECT_EQ(tabla.DataSet()->FieldByName("Numero")->AsString(), "2");
}

TEST_P(BusquedaVentanasTest, SavedFiltersAreSharedAppliedAndRefused)
{
    Tabla("FILTRO");
    TXOQTable tabla;
    tabla.SetName("Table1");
    tabla.SetTableName("PRUCLIENTE");
    ASSERT_TRUE(AperturaTablaOK(*marco, &tabla));
    // Answers the name that GuardarComoClick asks for. It is queued first because the question
    // comes up while FiltrarRegistros is still running.
    sink.Script({"Solo O'Brien"});
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        EXPECT_EQ(f->EditDescripcionFiltro->count(), 0);
        EXPECT_TRUE(f->MemoFiltros->Text().isEmpty());
        f->ListaCampos->setCurrentIndex(f->ListaCampos->findText("Nombre"));
        f->Valor->SetText("a_b O'Brien");
        f->pb_Agregar->click();
        // The quote inside the value is doubled, so O'Brien stays within its literal, and each
        // condition gets its own parentheses.
        EXPECT_EQ(f->MemoFiltros->Text(), "(Nombre = 'a_b O''Brien')");
        f->GuardarComoClick();
        f->pbAplicar->click();
    });
    FiltrarRegistros(&tabla);
    EXPECT_EQ(tabla.DataSet()->RecordCount(), 1);
    EXPECT_EQ(tabla.DataSet()->FieldByName("Codigo")->AsString(), "C005");

    // Reset: all rows again; the saved filter is offered.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        EXPECT_EQ(f->EditDescripcionFiltro->currentText(), "Solo O'Brien");
        f->pbRestablecer->click();
    });
    FiltrarRegistros(&tabla);
    EXPECT_EQ(tabla.DataSet()->RecordCount(), 8);

    // A memo that could end the statement is refused and filtering stays off.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("Codigo = 'C001'; DELETE FROM PRUCLIENTE");
        f->pbAplicar->click();
    });
    FiltrarRegistros(&tabla);
    EXPECT_TRUE(MensajeMostrado(QString::fromUtf8("¡La lista de filtros es incorrecta! Inténtelo de nuevo.")));
    EXPECT_FALSE(tabla.Filtered());
    EXPECT_EQ(tabla.DataSet()->RecordCount(), 8);
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        // A comment is refused as well, even though the condition before it would be valid alone.
        f->MemoFiltros->SetText("(Nombre = 'x') /* comentario */");
        f->pbAplicar->click();
    });
    FiltrarRegistros(&tabla);
    EXPECT_FALSE(tabla.Filtered());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM PRUCLIENTE").rows[0][0].toInt(), 8);

    // Filters of another kind of data set go by its component name, shared by every window.
    TXOQQuery consulta;
    consulta.SetName("Query1");
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("Codigo = 'C001'");
        f->GuardarComoClick();
        f->pbCancelar->click();
    });
    // Queued after the window action is registered but before FiltrarRegistros opens the window,
    // which is when the name is asked for.
    sink.Script({"Por codigo"});
    // The cast selects the overload for general data sets, which has no table name to go by and
    // uses the component's name.
    FiltrarRegistros(static_cast<TDataSet*>(&consulta));
    TXOQQuery otra;
    otra.SetName("query1");
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        // The name is compared in upper case: the filter saved from Query1 is found from another
        // query named query1.
        EXPECT_EQ(f->NombreTabla, "QUERY1");
        EXPECT_EQ(f->EditDescripcionFiltro->currentText(), "Por codigo");
        EXPECT_EQ(f->MemoFiltros->Text(), "Codigo = 'C001'");
        f->EliminarClick();
        EXPECT_EQ(f->EditDescripcionFiltro->count(), 0);
        f->pbCancelar->click();
    });
    FiltrarRegistros(static_cast<TDataSet*>(&otra));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'QUERY1'").rows[0][0].toInt(), 0);
    // Deleting the query's filter leaves the one saved for the customer table, since the rows of
    // FILTRO are kept apart by NombreTabla.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'PRUCLIENTE'").rows[0][0].toInt(), 1);
}

TEST_P(BusquedaVentanasTest, DateConditionsAreWrittenInTheSqlDateFormat)
{
    Tabla("FILTRO");
    TXOQTable tabla;
    tabla.SetName("Table1");
    tabla.SetTableName("PRUCLIENTE");
    ASSERT_TRUE(AperturaTablaOK(*marco, &tabla));
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->ListaCampos->setCurrentIndex(f->ListaCampos->findText("FechaAlta"));
        f->Valor->SetText("25/12/2025");
        f->pb_Agregar->click();
        f->ListaCampos->setCurrentIndex(f->ListaCampos->findText("Saldo"));
        f->Operador->setCurrentIndex(f->Operador->findText(">"));
        f->Valor->SetText("10,25");
        f->pb_Agregar->click();
        // What the user types in Spanish form is rewritten for SQL: 25/12/2025 becomes 2025-12-25
        // and 10,25 becomes 10.25. The second condition is joined to the first with AND on a new
        // line.
        EXPECT_EQ(f->MemoFiltros->Text(), "(FechaAlta = '2025-12-25') AND\n(Saldo > '10.25')");
        f->pbAplicar->click();
    });
    FiltrarRegistros(&tabla);
    EXPECT_TRUE(tabla.Filtered());
    // C001 alone meets both conditions: it was added on that date and its balance of 10.5 is just
    // above 10.25.
    ASSERT_EQ(tabla.DataSet()->RecordCount(), 1);
    EXPECT_EQ(tabla.DataSet()->FieldByName("Codigo")->AsString(), "C001");
}

TEST_P(BusquedaVentanasTest, QueryTimeOutAsksAndCanRunToTheEnd)
{
    // Long enough to outlast the one-second limit on a fast machine: 8,000,000 rows took from
    // 0.85 to 2.5 s on one host as its speed varied, and the fast end let the statement finish
    // inside the limit.
    const QString larga = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 20000000) SELECT COUNT(*) AS Filas FROM n";
    TXOQQuery q;
    q.SQL().SetText(larga);
    // Answering NO to the time-out question gives the query up, and EjecutarQuery returns false.
    sink.Script({"NO"});
    // Only a statement the limit interrupted asks (the same one run to its end below gives all
    // its rows): the question shows it was cut at the limit, however loaded the machine.
    EXPECT_FALSE(modulo->EjecutarQuery(&q, "Open,TimeOut=1"));
    EXPECT_TRUE(MensajeMostrado("El tiempo de espera para la consulta se ha agotado"));
    sink.Script({"SI"});
    ASSERT_TRUE(modulo->EjecutarQuery(&q, "Open,TimeOut=1"));
    // The query counts the numbers from 1 to 20,000,000, so this exact total shows that answering
    // SI let it finish despite the same one-second limit.
    EXPECT_EQ(q.FieldByName("Filas")->AsInteger(), 20000000);
}

TEST_P(BusquedaVentanasTest, ClassicGridMenuNarrowsTheRowsFound)
{
    ConfiguracionInicio().BusquedaClasicaActivada = "SI";
    AlMostrar<TfGENEBUSQ>([this](TfGENEBUSQ* f) {
        f->pbBuscarClick(); // an empty value: every row
        ASSERT_EQ(f->Query1->RecordCount(), 8);
        // The bounds are inclusive: from 10 to 12,5 keeps the balances 10.5 and 12.5 but not
        // 112.5, and up to C002 keeps C002. From 01/01/2024 drops the customers added in 2023.
        const struct {
            const char* campo;
            TMenuItem* entrada;
            QStringList respuestas;
            QStringList codigos;
        } casos[] = {
            {"Nombre", f->FiltrarRegistrosporValorIgualA, {"a_b O'Brien"}, {"C005"}},
            {"Saldo", f->FiltrarRegistrosporValoresDesdeHasta1, {"10", "12,5"}, {"C001", "C002"}},
            {"FechaAlta", f->FiltrarRegistrosporValorDesde, {"01/01/2024"}, {"C001", "C002", "C003"}},
            {"Codigo", f->FiltrarRegistrosporValorHasta, {"C002"}, {"C001", "C002"}},
            // What would close the literal stays part of the value.
            {"Nombre", f->FiltrarRegistrosporValorIgualA, {"x') OR (Codigo <> '"}, {}},
        };
        for (const auto& c : casos) {
            // The menu entries act on the selected column, so it is chosen first. The answers are
            // queued before the click because the entry asks for its values at once, two of them
            // for a range.
            f->DBGrid1->SetSelectedIndex(ColumnaDe(f->DBGrid1, c.campo));
            sink.Script(c.respuestas);
            c.entrada->Click();
            QStringList codigos;
            for (f->Query1->First(); !f->Query1->Eof(); f->Query1->Next())
                codigos << f->Query1->FieldByName("Codigo")->AsString();
            EXPECT_EQ(codigos, c.codigos) << c.campo << " " << qPrintable(f->FiltroManual());
            // Cancelling brings back the eight rows, so every case starts from the full result and
            // not from the one before.
            f->CancelarFiltros1->Click();
            EXPECT_EQ(f->Query1->RecordCount(), 8);
        }
        // Conditions add up until cancelled.
        f->DBGrid1->SetSelectedIndex(ColumnaDe(f->DBGrid1, "Saldo"));
        sink.Script({"10"});
        f->FiltrarRegistrosporValorDesde->Click();
        f->DBGrid1->SetSelectedIndex(ColumnaDe(f->DBGrid1, "Nombre"));
        sink.Script({QString::fromUtf8("José Pérez")});
        f->FiltrarRegistrosporValorIgualA->Click();
        // From 10 upwards leaves C001, C002 and C003; the name then narrows them to C002.
        EXPECT_EQ(f->Query1->RecordCount(), 1);
        EXPECT_TRUE(f->FiltroManual().contains(" AND ")) << qPrintable(f->FiltroManual());
        f->pbCancelar->click();
    });
    EXPECT_TRUE(BuscarRegistro("PRUCLIENTE", 0).isNull());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM PRUCLIENTE").rows[0][0].toInt(), 8);
}

TEST_P(BusquedaVentanasTest, ClassicSearchKeys)
{
    ConfiguracionInicio().BusquedaClasicaActivada = "SI";
    AlMostrar<TfGENEBUSQ>([](TfGENEBUSQ* f) {
        // The search list: the key, then every other column.
        ASSERT_EQ(f->ListaCamposBusqueda->itemText(1), "Nombre");
        // Keys go to the focused control of the active window, as a user types them.
        f->activateWindow();
        // The keys need a window that really has the focus, and activation is asynchronous, so the
        // test waits for it, up to a minute on a slow machine.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f, 60000));
        f->DatoABuscar->setFocus();
        QTest::keyClick(f->DatoABuscar, Qt::Key_3, Qt::ControlModifier);
        // Ctrl with a digit chooses by position counted from one, so Ctrl+3 selects index 2.
        EXPECT_EQ(f->ListaCamposBusqueda->currentIndex(), 2);
        QTest::keyClick(f->DatoABuscar, Qt::Key_9, Qt::ControlModifier); // no ninth item
        EXPECT_EQ(f->ListaCamposBusqueda->currentIndex(), 2);
        // F2 is a shortcut to a phonetic search by name: it changes the field and the mode
        // together and clears the sorted results box.
        QTest::keyClick(f->DatoABuscar, Qt::Key_F2);
        EXPECT_EQ(f->ListaCamposBusqueda->currentText(), "Nombre");
        EXPECT_EQ(f->Modo(), "F");
        EXPECT_FALSE(f->ResultadosOrdenados->isChecked());
        EXPECT_TRUE(f->StatusBar1->Panels()[0]->Text().startsWith(QString::fromUtf8("Búsqueda Fonética por")))
            << qPrintable(f->StatusBar1->Panels()[0]->Text());
        // F3 goes round the three modes. Starting from the F left by F2, three presses give P, A
        // and F again.
        for (const char* modo : {"P", "A", "F"}) {
            QTest::keyClick(f->DatoABuscar, Qt::Key_F3);
            EXPECT_EQ(f->Modo(), modo);
        }
        EXPECT_FALSE(f->PanelPersonalizarBusqueda->isVisible());
        QTest::keyClick(f->DatoABuscar, Qt::Key_F4);
        EXPECT_TRUE(f->PanelPersonalizarBusqueda->isVisible());
        QTest::keyClick(f->DatoABuscar, Qt::Key_F4);
        EXPECT_FALSE(f->PanelPersonalizarBusqueda->isVisible());

        // The numeric pad's decimal key types the decimal comma, unless the user turned it off;
        // the main keyboard's full stop stays.
        ASSERT_TRUE(fGENEINIC && fGENEINIC->TeclasEstandar);
        const struct {
            const char* desactivada;
            Qt::KeyboardModifiers teclado;
            const char* texto;
        } decimales[] = {{"NO", Qt::KeypadModifier, "1,5"},
                         {"NO", Qt::NoModifier, "1.5"},
                         {"SI", Qt::KeypadModifier, "1.5"}};
        for (const auto& c : decimales) {
            // The property turns the conversion off, so NO means the comma is typed.
            fGENEINIC->TeclasEstandar->DesactivarPuntoPorComaDecimal = c.desactivada;
            f->DatoABuscar->SetText("1");
            QTest::keyClick(f->DatoABuscar, Qt::Key_Period, c.teclado);
            QTest::keyClick(f->DatoABuscar, Qt::Key_5);
            EXPECT_EQ(f->DatoABuscar->Text(), c.texto) << c.desactivada;
        }
        // The key settings belong to the main window, which this search does not own, so the usual
        // value is put back.
        fGENEINIC->TeclasEstandar->DesactivarPuntoPorComaDecimal = "NO";

        // Ctrl+L: the chosen font for the grid and its titles.
        {
            // Answers the font dialog in place of the user. The surrounding braces end its life
            // right after Ctrl+L, so no later dialog is answered by it.
            TRespuestaDialogos respuesta([](TCommonDialog& d) {
                static_cast<TFontDialog&>(d).Font = QFont("Serif", 21);
                return true;
            });
            QTest::keyClick(f->DatoABuscar, Qt::Key_L, Qt::ControlModifier);
        }
        EXPECT_EQ(f->DBGrid1->font().pointSize(), 21);
        EXPECT_EQ(f->DBGrid1->horizontalHeader()->font().pointSize(), 21);

        // Small letters: a smaller font and columns half as wide, and back.
        f->ListaCamposBusqueda->setCurrentIndex(0);
        f->SetModo("A");
        // Sorted results put C001 first, and that is the row Enter chooses at the end of this
        // test.
        f->ResultadosOrdenados->setChecked(true);
        f->DatoABuscar->SetText("C00");
        f->pbBuscarClick();
        const int ancho = f->Query1->FieldByName("Nombre")->DisplayWidth();
        f->LetraPequena->Click();
        EXPECT_EQ(f->Query1->FieldByName("Nombre")->DisplayWidth(), ancho / 2);
        EXPECT_LT(f->DBGrid1->font().pointSize(), QApplication::font().pointSize());
        f->LetraPequena->Click();
        // Halving is an integer division, so an odd width loses one: 61 would become 30 and come
        // back as 60.
        EXPECT_EQ(f->Query1->FieldByName("Nombre")->DisplayWidth(), ancho / 2 * 2);
        // Enter in the grid chooses its row.
        f->DBGrid1->setFocus();
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(BuscarRegistro("PRUCLIENTE", 0), Lista({"C001"}));
}

TEST_P(BusquedaVentanasTest, ClassicGridShowsMemosOnOneLine)
{
    ConfiguracionInicio().BusquedaClasicaActivada = "SI";
    Sql("UPDATE PRUCLIENTE SET Notas = ? WHERE Codigo = 'C001'", {QStringLiteral("primera\r\nsegunda\nfin")});
    // This memo really contains the text that Delphi grids show in place of a memo, so it has to
    // come through as ordinary content.
    Sql("UPDATE PRUCLIENTE SET Notas = '(MEMO)' WHERE Codigo = 'C002'");
    AlMostrar<TfGENEBUSQ>([](TfGENEBUSQ* f) {
        f->MostrarCamposMemo->setChecked(true);
        f->ListaCamposBusqueda->setCurrentIndex(0);
        f->SetModo("A");
        f->ResultadosOrdenados->setChecked(true);
        f->DatoABuscar->SetText("C001");
        f->pbBuscarClick();
        const int notas = ColumnaDe(f->DBGrid1, "Notas");
        ASSERT_GE(notas, 0);
        EXPECT_TRUE(f->EsColumnaMemo(notas));
        EXPECT_FALSE(f->EsColumnaMemo(ColumnaDe(f->DBGrid1, "Nombre")));
        // Row 0 is C001. Its CR LF pair and its lone line feed each become one space.
        EXPECT_EQ(f->TextoCelda(0, notas), "primera segunda fin");
        // Row 1 is C002: a search for C001 in this mode also brings the rows that follow it.
        EXPECT_EQ(f->TextoCelda(1, notas), "(MEMO)");
        f->DBGrid1->grab(); // draws every visible cell through the grid's delegate
        // Closes the window through its modal result instead of a button; the search then answers
        // null, as after a cancel.
        f->ModalResult = mrCancel;
    });
    EXPECT_TRUE(BuscarRegistro("PRUCLIENTE", 0).isNull());
}

TEST_P(BusquedaVentanasTest, GeneralGridDrawsNumbersMemosAndTimes)
{
    // A test table with one column of each kind the grid draws.
    Crear("PRUVISITA", {"Codigo varchar(10)", "Importe decimal(12,2)", "HoraLlegada datetime", "Notas text"},
          {"Codigo"});
    Sql("INSERT INTO PRUVISITA (Codigo, Importe, HoraLlegada, Notas) VALUES (?, ?, ?, ?)",
        {"V1", 1234.5, QDateTime(QDate(1899, 12, 30), QTime(8, 5, 9)), QString(100, 'a')});
    Sql("INSERT INTO PRUVISITA (Codigo, Importe, HoraLlegada, Notas) VALUES (?, ?, ?, ?)",
        {"V2", 7, QDateTime(QDate(1899, 12, 30), QTime(17, 0, 0)), QString(99, 'b')});
    // The numeric templates are static and shared by every data module, so the old one is kept and
    // put back at the end.
    const QString plantilla = TModuloDatos::PlantillasNumericas[3];
    TModuloDatos::PlantillasNumericas[3] = "#,##0.00";
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->TextoABuscar->SetText("*");
        f->pbBuscar->click();
        ASSERT_EQ(f->ClientDataSet1->RecordCount(), 2);
        const int importe = ColumnaDe(f->DBGrid1, "Importe");
        const int hora = ColumnaDe(f->DBGrid1, "HoraLlegada");
        const int notas = ColumnaDe(f->DBGrid1, "Notas");
        const TfGENEBUSG::TCelda numero = f->PresentacionCelda(0, importe);
        // The template is written with a comma for thousands and a point for decimals, but the
        // cell shows them the Spanish way round: 1234.5 becomes 1.234,50.
        EXPECT_EQ(numero.Texto, "1.234,50");
        EXPECT_TRUE(numero.Alineacion & Qt::AlignRight);
        EXPECT_EQ(f->PresentacionCelda(1, importe).Texto, "7,00");
        EXPECT_EQ(f->PresentacionCelda(0, hora).Texto, "08:05:09");
        EXPECT_EQ(f->PresentacionCelda(1, hora).Texto, "17:00:00");
        // The two memos sit on either side of the limit: 100 characters are cut to 99 plus three
        // dots, while exactly 99 are shown whole.
        EXPECT_EQ(f->PresentacionCelda(0, notas).Texto, QString(99, 'a') + "...");
        EXPECT_EQ(f->PresentacionCelda(1, notas).Texto, QString(99, 'b'));
        EXPECT_TRUE(f->PresentacionCelda(0, notas).Alineacion & Qt::AlignLeft);
        f->pbCancelar->click();
    });
    BuscarRegistro("PRUVISITA", 0);
    TModuloDatos::PlantillasNumericas[3] = plantilla;
}

TEST_P(BusquedaVentanasTest, HelpVideoButtonOpensItsAddress)
{
    QStringList abiertas;
    auto anterior = AccionAbrirDireccion();
    AccionAbrirDireccion() = [&abiertas](const QString& d) {
        abiertas << d;
        return true;
    };
    fGENEINIC->ListaVideosAyuda = QStringList{QString::fromUtf8("búsqueda_general=videos.example/busqueda")};
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->pbAyuda_BusquedaGeneral->click();
        f->pbCancelar->click();
    });
    BuscarRegistro("PRUCLIENTE", 0);
    EXPECT_EQ(abiertas, QStringList{"https://videos.example/busqueda"});
    fGENEINIC->ListaVideosAyuda.clear();
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->pbAyuda_BusquedaGeneral->click();
        f->pbCancelar->click();
    });
    BuscarRegistro("PRUCLIENTE", 0);
    EXPECT_TRUE(MensajeMostrado(QString::fromUtf8("¡La URL no es correcta!")));
    // Still the single address from the first click: with the list empty, the button shows the
    // message and opens nothing.
    EXPECT_EQ(abiertas.size(), 1);
    // The replacement refers to the local list abiertas, so it must not stay installed after this
    // test returns.
    AccionAbrirDireccion() = anterior;
}

// The TEST_P bodies above run only through this instantiation, which supplies the engine each run
// works on; ConfiguracionBusqueda is a plain TEST and runs once.
INSTANTIATE_FOR_ENGINES(BusquedaVentanasTest);
