// The programmable listing: the layout arithmetic of its report, the condition texts the
// designer writes, its formats in FORMLIST, the query over the physical table with the
// analysis-group columns, and the table mode that filters the caller's own table and sorts it
// through a temporary table; on both engines.
#include "DialogosTestSupport.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/ModuloDatosFixture.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/CondicionesListado.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENECPRO.h"
#include "core/dialogs/TfGENELPRO.h"
#include "platform/ui/DialogosEstandar.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/report/DestinosInforme.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QDropEvent>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace CondicionesListado;

// ---- layout arithmetic -----------------------------------------------------------------------

TEST(ListadoProgramableInforme, AnchosDeColumnaYAnchoUtil)
{
    // The weights share the width in proportion and each result is cut to a whole number: 750 * 1
    // / 4 = 187.5 gives 187 and 750 * 3 / 4 = 562.5 gives 562. The widths may therefore add up to
    // slightly less than the page, here 749.
    EXPECT_EQ(TfGENELPRO::AnchosColumnas({1, 3}, 750), (std::vector<int>{187, 562}));
    EXPECT_EQ(TfGENELPRO::AnchoUtil(false, "A4"), 750);
    // An empty paper name counts as A4. The flag matters as much as the paper: with it set, the
    // same A4 goes from 750 to 1047.
    EXPECT_EQ(TfGENELPRO::AnchoUtil(false, ""), 750);
    EXPECT_EQ(TfGENELPRO::AnchoUtil(true, "A4"), 1047);
    EXPECT_EQ(TfGENELPRO::AnchoUtil(true, "A3"), 1511);
    // A leading "Numero" shrinks to "N."; a name without it, such as "Fecha Alta", comes back as
    // it was, its space included.
    EXPECT_EQ(TfGENELPRO::TituloColumna("NumeroAlbaran"), "N.Albaran");
    EXPECT_EQ(TfGENELPRO::TituloColumna("Fecha Alta"), "Fecha Alta");
}

// The card layout fills a column from top to bottom before it starts the next one, and each card
// column takes an equal share of the 750 units.
TEST(ListadoProgramableInforme, PosicionesDeFicha)
{
    // One entry of memo per field, true for a memo field. The four expected vectors run parallel
    // to it, so each must be as long as memo.
    struct Caso {
        std::vector<bool> memo;
        int columnas;
        std::vector<int> columna, izquierda, arriba, alto;
    };
    // Rows per column are rounded up: five fields in two columns need three rows, and the second
    // column starts at 750 / 2 = 375. With five columns the step is 750 / 5 = 150, and three
    // fields leave the last two columns empty. The field after the memo lies at 17 + 49 = 66.
    const Caso casos[] = {
        // Five fields in two card columns: three rows in the first, two in the second.
        {{false, false, false, false, false},
         2,
         {0, 0, 0, 1, 1},
         {0, 0, 0, 375, 375},
         {17, 34, 51, 17, 34},
         {17, 17, 17, 17, 17}},
        // Three fields in five columns: each at 17 in its own column.
        {{false, false, false}, 5, {0, 1, 2}, {0, 150, 300}, {17, 17, 17}, {17, 17, 17}},
        // A memo with three lines is 47 high and pushes the next field 49 down.
        {{true, false}, 1, {0, 0}, {0, 0}, {17, 66}, {47, 17}},
    };
    for (const Caso& caso : casos) {
        // The third argument is the number of lines a memo takes, three in each case here; it
        // matters only for the last one, which has a memo.
        const auto p = TfGENELPRO::PosicionesFicha(caso.memo, caso.columnas, 3, 750);
        // A fatal check, because the loop below indexes the expected vectors by the size of the
        // result.
        ASSERT_EQ(p.size(), caso.memo.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].Columna, caso.columna[i]) << i;
            EXPECT_EQ(p[i].Izquierda, caso.izquierda[i]) << i;
            EXPECT_EQ(p[i].Arriba, caso.arriba[i]) << i;
            EXPECT_EQ(p[i].Alto, caso.alto[i]) << i;
        }
    }
}

namespace
{

// The texts of a listing's pages that lie in the column starting at x (millimetres).
QStringList TextosEnColumna(TfGENELPRO& listado, double x)
{
    QStringList textos;
    // The report is laid out into pages of positioned elements, so a column can be recognised by
    // where its texts start. The 0.5 mm tolerance absorbs the rounding between the caller's
    // computed x and the drawn one. Texts come in page and drawing order: title first, then the
    // values.
    const TDocumentoVectorial doc = EjecutarInforme::Documento(listado.Informe());
    for (const TPaginaVectorial& pagina : doc.Paginas)
        for (const TElementoVectorial& e : pagina.Elementos)
            if (e.Tipo == TElementoVectorial::TTipo::Texto && std::abs(e.X1 - x) < 0.5)
                textos << e.Texto;
    return textos;
}

} // namespace

// "Limitar Palabras" off: a long value goes on under itself, whole; on: it is cut at its width.
TEST(ListadoProgramableInforme, AjusteDeLineaDeLosValores)
{
    // Far longer than the narrow second column holds, so the two settings must give different
    // results.
    const QString nota = QStringLiteral("Entregar siempre por la puerta trasera del almacen "
                                        "de Vitoria antes de las nueve");
    TMemoryDataSet ds;
    ds.columns = {{"Codigo", ftInteger, 0}, {"Notas", ftString, 100}};
    ds.source.append({1, nota});
    ds.source.append({2, QStringLiteral("Sin notas")});
    ds.Open();
    for (const bool ajuste : {true, false}) {
        TfGENELPRO listado;
        listado.DataSet = &ds;
        // Three quarters for Codigo and one quarter for Notas, so Notas gets 187 of the 750 units
        // and the long value cannot fit on one line.
        listado.FormatoColumnas = "3|1";
        listado.TieneWordWrap = ajuste;
        listado.Construir();
        // The start of the second column in millimetres: the left margin plus the first column's
        // 562 units, scaled by the printable width of a 210 mm page over 750. It is computed from
        // the report's own margins, so a change of margins does not break the test.
        const double x = listado.Informe().MargenIzquierdo +
                         TfGENELPRO::AnchosColumnas({3, 1}, 750)[0] *
                             (210.0 - listado.Informe().MargenIzquierdo -
                              listado.Informe().MargenDerecho) / 750;
        const QStringList textos = TextosEnColumna(listado, x);
        // The title, at least one line of the long value and the second row's value. With fewer
        // texts, the first, last and middle parts taken below would overlap.
        ASSERT_GE(textos.size(), 3) << textos.join('|').toStdString();
        EXPECT_EQ(textos.first(), "Notas");
        // What lies between the title and the last row's text is the long value, one entry per
        // printed line.
        const QStringList valor = textos.mid(1, textos.size() - 2);
        if (ajuste) {
            EXPECT_GT(valor.size(), 1);
            // Each line break takes the place of one space, so joining the lines with spaces must
            // give back the whole text; a lost or split word would show here.
            EXPECT_EQ(valor.join(' '), nota);
        } else {
            ASSERT_EQ(valor.size(), 1);
            // The cut value has to be the beginning of the text and really shorter; checking the
            // prefix alone would also accept the uncut value.
            EXPECT_TRUE(nota.startsWith(valor.first()));
            EXPECT_LT(valor.first().size(), nota.size());
        }
        EXPECT_EQ(textos.last(), "Sin notas");
    }
}

// More columns than the page holds: every selected field is still a column, none dropped.
TEST(ListadoProgramableInforme, MasDeDoscientasUnaColumnas)
{
    TMemoryDataSet ds;
    QVariantList fila;
    // Each column holds its own index, so the last title "C249" and the last value 249 show that
    // the far end of the row arrived, and in the right place.
    for (int i = 0; i < 250; ++i) {
        ds.columns.push_back({QStringLiteral("C%1").arg(i), ftInteger, 0});
        fila << i;
    }
    ds.source.append(fila);
    ds.Open();
    TfGENELPRO listado;
    listado.DataSet = &ds;
    listado.Construir();
    // Fatal, since last() below needs a list that is not empty. No format or selection is given,
    // so the columns come straight from the dataset.
    ASSERT_EQ(listado.Columnas().size(), 250);
    EXPECT_EQ(listado.Columnas().last(), "C249");
    TTempFolder carpeta;
    const QString fichero = carpeta.File("anchas.csv");
    ASSERT_NO_THROW(EjecutarInforme::Csv(listado.Informe(), fichero));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte order mark is taken off, or it would stick to the first title; the empty piece
    // after the final line break is skipped. What remains is one row of titles and one of values.
    const QStringList filas =
        QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].split(';').size(), 250);
    EXPECT_EQ(filas[1].split(';').last(), "249");
}

// The restrictions the calling window's controls give, in tab order: enabled edits and combo
// boxes by name and text, ticked boxes by caption, then the analysis-group ranges.
TEST(ListadoProgramableInforme, RestriccionesDeLaVentanaQueLlama)
{
    QWidget ventana;
    ventana.setObjectName("fGENEPRUE");
    auto* codigo = new QLineEdit("C1", &ventana);
    codigo->setObjectName("EditCodigoCliente");
    // A disabled edit with a text of its own: "no" must not turn up in the result.
    auto* apagado = new QLineEdit("no", &ventana);
    apagado->setObjectName("EditApagado");
    apagado->setEnabled(false);
    auto* serie = new QComboBox(&ventana);
    serie->setObjectName("EditSerie");
    serie->setEditable(true);
    serie->setEditText("A");
    auto* pendientes = new QCheckBox("Solo &pendientes", &ventana);
    pendientes->setChecked(true);
    // Ticked like the box above, yet absent from the expected text, so being ticked is not enough
    // for this one to be listed.
    auto* previa = new QCheckBox("Visualización Previa", &ventana);
    previa->setObjectName("VisualizacionPrevia");
    previa->setChecked(true);
    new QRadioButton("Todos", &ventana);
    // The last analysis-group selection is reached through a reference and shared beyond this
    // test, so its value is kept here and put back at the end. The checks in between are
    // non-fatal, so the restoring line is reached even when one of them fails.
    const QString anterior = TModuloDatos::UltimaSeleccionGruposAnalisis();
    // One group per line, as category, lower bound and upper bound separated by bars.
    TModuloDatos::UltimaSeleccionGruposAnalisis() = "Zona|NORTE|SUR\r\nTipo|VIP|VIP";
    // Names are split at their capitals ("EditCodigoCliente" gives "Edit Codigo Cliente"), the
    // ampersand of the caption goes, and the closing ", " stays. The ranges are already set but do
    // not appear yet, because the window has no pbRangoGruposAnalisis button.
    EXPECT_EQ(TfGENELPRO::RestriccionesDeVentana(&ventana),
              "Edit Codigo Cliente: C1, Edit Serie: A, Solo pendientes, ");
    (new QPushButton("Rangos", &ventana))->setObjectName("pbRangoGruposAnalisis");
    // The tab order, not the order of creation, decides.
    QWidget::setTabOrder(pendientes, codigo);
    // Moving codigo behind pendientes leaves serie first. With the button present, each group adds
    // a Desde and a Hasta part, even when both bounds are equal, as for VIP.
    EXPECT_EQ(TfGENELPRO::RestriccionesDeVentana(&ventana),
              "Edit Serie: A, Solo pendientes, Edit Codigo Cliente: C1, Desde Zona: NORTE, "
              "Hasta Zona: SUR, Desde Tipo: VIP, Hasta Tipo: VIP, ");
    TModuloDatos::UltimaSeleccionGruposAnalisis() = anterior;
}

// ---- condition texts -------------------------------------------------------------------------

TEST(ListadoProgramableCondiciones, LineasDeFiltroPorTipo)
{
    // The value is both input and output: LineaFiltro returns the SQL line and may rewrite the
    // text the user typed, so valor is what goes in and valorFinal what must be left in it.
    struct Caso {
        TCampoListado campo;
        QString operador, valor, formato, linea, valorFinal;
    };
    // A float gets six decimals and a point for SQL, while the typed text turns to a decimal
    // comma: "12.5" gives '12.500000' and "12,5". A date is read as day/month/year and written in
    // the given format. An unreadable date or an empty value gives no line, and a quote inside a
    // text is doubled so that it does not end the literal.
    const Caso casos[] = {
        {{"Importe", "ftFloat"}, "=", "12.5", "yyyy-mm-dd", "(Importe = '12.500000')", "12,5"},
        {{"Fecha", "ftDateTime"}, ">=", "25/01/2024", "yyyy-mm-dd", "(Fecha >= '2024-01-25')", "25/01/2024"},
        {{"Fecha", "ftDate"}, "<", "25/01/2024", "dd/mm/yyyy", "(Fecha < '25/01/2024')", "25/01/2024"},
        {{"Fecha", "ftDate"}, "<", "no es fecha", "dd/mm/yyyy", "", "no es fecha"},
        {{"Nombre", "ftString"}, "=", "O'Brien", "", "(Nombre = 'O''Brien')", "O'Brien"},
        {{"Codigo", "ftInteger"}, "<>", "7", "", "(Codigo <> '7')", "7"},
        {{"Codigo", "ftInteger"}, "=", "", "", "", ""},
    };
    for (const Caso& caso : casos) {
        // A copy, since the case is const and LineaFiltro changes its argument.
        QString valor = caso.valor;
        EXPECT_EQ(LineaFiltro(caso.campo, caso.operador, valor, caso.formato), caso.linea);
        EXPECT_EQ(valor, caso.valorFinal);
    }
    // The first line goes in alone. Each later one puts AND at the end of the line before it, so
    // the memo never ends in a dangling AND.
    QString memo = AgregarLinea({}, "(A = '1')");
    memo = AgregarLinea(memo, "(B = '2')");
    EXPECT_EQ(memo, "(A = '1') AND\r\n(B = '2')");
    EXPECT_EQ(AgregarLinea(memo, {}), memo); // a date that is no date adds nothing
}

// Ranges become part of the SQL condition, except those of calculated fields, which the database
// cannot evaluate and which come out as a text of their own.
TEST(ListadoProgramableCondiciones, RangosYCondicion)
{
    // Codigo has both bounds and Fecha only the lower one. Alta's lower bound is no date, and its
    // valid upper bound disappears along with it. Saldo is flagged as calculated, so it is missing
    // from the main range and shows up only in RangoCalculado.
    const QList<TRangoListado> rangos = {
        {{"Codigo", "ftInteger"}, "2", "5"},
        {{"Fecha", "ftDateTime"}, "13/02/2024", ""},
        {{"Alta", "ftDate"}, "no", "31/12/2024"},
        {{"Saldo", "ftFloat", true}, "1", ""},
    };
    const QString principal = RangoPrincipal(rangos, "yyyy-mm-dd");
    EXPECT_EQ(principal, "((Codigo >= '2') AND (Codigo <= '5') AND (Fecha >= '2024-02-13'))");
    EXPECT_EQ(RangoCalculado(rangos, "dd/mm/yyyy"), "Saldo >= '1'");
    // The blank line and the final line break are dropped, and the user's lines get parentheses of
    // their own. Without these, an OR typed there would bind more loosely than the AND that adds
    // the ranges and let rows outside the range through.
    EXPECT_EQ(Condicion("(A = '1') AND\r\n\r\n(B = '2')\r\n", principal),
              "((A = '1') AND\r\n(B = '2')) AND " + principal);
    // No filter and no range give an empty text rather than an empty pair of parentheses.
    EXPECT_EQ(Condicion({}, {}), "");
}

TEST(ListadoProgramableCondiciones, OrdenDeLaConsulta)
{
    // The fields are chosen so that the order has to skip some and stop early: a memo, a field
    // flagged like the calculated one above, a group column that is not among Campos, and more
    // selected fields than the order takes.
    TConsultaListado consulta;
    consulta.TablaFisica = "dbo.ARTICULO";
    for (int i = 1; i <= 11; ++i)
        consulta.Campos << TCampoListado{QStringLiteral("C%1").arg(i), "ftInteger"};
    consulta.Campos << TCampoListado{"Notas", "ftMemo", false, false}
                    << TCampoListado{"Familia", "ftString", true, false};
    consulta.Seleccionados = {"Notas", "C1", "Familia", "GA_Zona", "C2", "C3", "C4",
                              "C5",    "C6", "C7",      "C8",      "C9"};
    // Of the first ten selected, Notas and Familia cannot sort, which leaves eight. C8 and C9,
    // eleventh and twelfth, do not move up into the free places.
    EXPECT_EQ(OrdenConsulta(consulta), (QStringList{"C1", "GA_Zona", "C2", "C3", "C4", "C5", "C6", "C7"}));
    consulta.CategoriasGA = {"Zona"};
    consulta.NombreTablaGA = "ARTICULO";
    consulta.Condicion = "(C1 > '1')";
    // The group columns are built in an inner SELECT and the condition is applied outside it. That
    // order matters: SQL does not let a WHERE name a column alias of its own SELECT, so only from
    // outside can a filter use GA_Zona.
    const QStringList lineas = SentenciaConsulta(consulta).split("\r\n");
    EXPECT_EQ(lineas.value(0), "SELECT Notas,C1,Familia,GA_Zona,C2,C3,C4,C5,C6,C7,C8,C9 FROM (SELECT *");
    // The key is cast to text because ClaveTabla holds the keys of any table as text.
    EXPECT_TRUE(lineas.value(1).contains("GT.ClaveTabla = CAST(ARTICULO.Codigo AS VARCHAR(255))) AS GA_Zona"));
    EXPECT_EQ(lineas.value(2), "FROM dbo.ARTICULO) Tabla");
    EXPECT_EQ(lineas.value(3), "WHERE (C1 > '1')");
    consulta.Clasificado = false;
    // Four lines remain, up to the WHERE; the ORDER BY would be the fifth.
    EXPECT_EQ(SentenciaConsulta(consulta).split("\r\n").size(), 4);
}

// The temporary table sorts rows through its primary key, so the declaration decides the order of
// the listing. The counter at the end of the key keeps rows with equal values from clashing.
TEST(ListadoProgramableCondiciones, DeclaracionTemporalConContador)
{
    QList<TCampoListado> campos;
    for (int i = 1; i <= 12; ++i)
        campos << TCampoListado{QStringLiteral("C%1").arg(i), "ftInteger", false, true, 0};
    // Placed second on purpose: a memo cannot be part of the key, so it has to move behind the
    // sortable fields and ends up as column 14.
    campos.insert(1, TCampoListado{"Notas", "ftMemo", false, false, 0});
    const QStringList lineas = DeclaracionTemporal(campos).split("\r\n");
    EXPECT_EQ(lineas.value(0), "Tabla Temporal");
    // The asterisk marks a key column. C1 to C10 carry it, the counter follows as column 11, and
    // C11 comes after it without the mark.
    EXPECT_EQ(lineas.value(10), "/C/10/C10/ftInteger/0/*/");
    EXPECT_EQ(lineas.value(11), "/C/11/ContadorAutoLP/ftInteger/0/*/");
    EXPECT_EQ(lineas.value(12), "/C/12/C11/ftInteger/0/");
    EXPECT_EQ(lineas.value(14), "/C/14/Notas/ftMemo/0/");
    EXPECT_EQ(lineas.last(), "/I/1/<Primary>/C1;C2;C3;C4;C5;C6;C7;C8;C9;C10;ContadorAutoLP");
    // With fewer than ten sortable fields the counter comes right after the last of them, here as
    // column 2.
    const QStringList pocos =
        DeclaracionTemporal({{"A", "ftString", false, true, 10}}).split("\r\n");
    EXPECT_EQ(pocos.value(2), "/C/2/ContadorAutoLP/ftInteger/0/*/");
}

// ---- the designer on real databases ------------------------------------------------------------

namespace
{

// Gives each test the four-row CLIENTE table open as Table1, analysis groups for two of its
// clients and a designer not yet prepared. Each test calls Preparar itself, because the arguments
// decide the mode and the starting format.
class ListadoProgramable : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before its connections are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Expected texts such as '2024-01-13' in the tests below depend on this format.
        ConfiguracionInicio().FormatoFechaSQL = QStringLiteral("yyyy-mm-dd");
        // Two databases are involved: this table goes to the general one, where the statements of
        // the temporary table are counted later, and the rest to the one that holds CLIENTE.
        for (const char* tabla : {"NOMBTTEM"})
            Definicion(tabla, &marco->DatabaseGeneral->Conexion());
        for (const char* tabla : {"FORMLIST", "GRANALIS", "GRANTAB"})
            Definicion(tabla, &marco->Database->Conexion());
        CreateClientes(&marco->Database->Conexion());
        ModuloDatos = modulo.get();
        // The two categories offered for clients become the columns GA_Zona and GA_TipoCliente;
        // the space in the category's name is dropped.
        modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Cliente=Zona,Tipo Cliente"); };
        Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
             {"Zona", "NORTE", "Norte"});
        Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
             {"Tipo Cliente", "VIP", "Vip"});
        // Client 1 has only a Zona and client 2 only a Tipo Cliente, so each of the two group
        // columns has both a filled and an empty value to check.
        Exec("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, ?)",
             {"CLIENTE", "1", "NORTE"});
        Exec("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, ?)",
             {"CLIENTE", "2", "VIP"});
        tabla = std::make_unique<TXOQTable>();
        tabla->SetName("Table1");
        tabla->SetDatabaseName(marco->Database->DatabaseName());
        tabla->SetTableName("CLIENTE");
        tabla->Open();
        disenador = std::make_unique<TfGENECPRO>();
    }

    void TearDown() override
    {
        // The reverse of the creation order: the designer works on the table's dataset, so it goes
        // first. The global pointer is cleared before the base class takes down its part.
        disenador.reset();
        tabla.reset();
        ModuloDatos = nullptr;
        ModuloDatosTest::TearDown();
    }

    void Definicion(const QString& nombre, TSqlConnection* conexion)
    {
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        QString t = nombre;
        ASSERT_TRUE(CreacionTablaOK(t, *conexion, {}, -1, opciones));
    }

    void Exec(const QString& sql, const QVariantList& valores = {})
    {
        // The fatal check leaves only this helper; the failure is recorded with the database's
        // message and the calling test goes on.
        const TSqlResult r = marco->Database->Conexion().Execute(sql, valores);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }

    static QStringList Lista(QListWidget* lista)
    {
        QStringList l;
        for (int i = 0; i < lista->count(); ++i)
            l << lista->item(i)->text();
        return l;
    }

    static QStringList Columna(TDataSet* datos, const QString& campo)
    {
        // Starts from the first row each time, so several columns can be read one after another,
        // and leaves the dataset at its end.
        QStringList valores;
        for (datos->First(); !datos->Eof(); datos->Next())
            valores << datos->FieldByName(campo)->AsString();
        return valores;
    }

    bool HayAviso(const QString& texto) const
    {
        // Looks through everything shown since the last sink.Clear(), so a test clears the sink
        // before the action whose warning it expects.
        for (const auto& e : sink.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }

    std::unique_ptr<TXOQTable> tabla;
    std::unique_ptr<TfGENECPRO> disenador;
};

} // namespace

TEST_P(ListadoProgramable, SinFormatoTodosLosCamposYTituloPorDefecto)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    EXPECT_FALSE(disenador->ModoTabla());
    // Fields are sorted by name, with the group columns behind them. The range grid has one row
    // per field in this same order, which is why row 1 is Fecha in later tests.
    EXPECT_EQ(Lista(disenador->LBSeleccionado),
              (QStringList{"Codigo", "Fecha", "Importe", "Nombre", "Notas", "GA_Zona", "GA_TipoCliente"}));
    EXPECT_EQ(disenador->Titulo->text(), "Listado programable de la tabla CLIENTE");
    EXPECT_TRUE(disenador->MemoFiltros->toPlainText().isEmpty());
    EXPECT_EQ(disenador->StringGrid->rowCount(), 7);
    // With CamposOrdenadosOFF the available list is no longer alphabetical: Nombre follows Codigo,
    // where Fecha stood before. A title passed in replaces the default one.
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), "OTRA", "CamposOrdenadosOFF", "Mis clientes"));
    EXPECT_EQ(disenador->Titulo->text(), "Mis clientes");
    EXPECT_EQ(Lista(disenador->LBDisponible).mid(0, 2), (QStringList{"Codigo", "Nombre"}));
}

TEST_P(ListadoProgramable, GuardarGuardarComoYEliminarFormatos)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    // Asked for as Nombre, Codigo but stored as Codigo, Nombre, as the reload below shows:
    // SeleccionarCampos follows the order of the available list, not that of its argument.
    disenador->SeleccionarCampos({"Nombre", "Codigo"});
    disenador->Titulo->setText("Corto");
    ASSERT_TRUE(disenador->GuardarFormatoComo("Uno"));
    EXPECT_EQ(disenador->NombreFormato->currentText(), "Uno");
    sink.Clear();
    // Saving under a name in use is refused with a warning; GuardarFormato, below, is the way to
    // overwrite the current format.
    EXPECT_FALSE(disenador->GuardarFormatoComo("Uno"));
    EXPECT_TRUE(HayAviso("¡Ya existe el formato!"));
    disenador->Titulo->setText("Corto 2");
    ASSERT_TRUE(disenador->GuardarFormato());
    // A stored format naming a dropped field and a field the user may not see loads without
    // them.
    Exec("INSERT INTO FORMLIST (Prefijo, Nombre, Titulo, ListaSeleccionado, ListaFiltrosSQL) "
         "VALUES (?, ?, ?, ?, ?)",
         {"CLIENTE", "Dos", "Viejo", "Importe\r\nYaNoExiste\r\nNotas\r\nNombre", "(Codigo > '1')"});
    // The visibility hook has to be in place for both Preparar and ElegirFormato, and it is taken
    // away right after, since it would otherwise go on hiding Notas in whatever runs next.
    EstablecerCampoNoVisibleUsuarioActual([](const QString& c) { return c == "Notas"; });
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->ElegirFormato("Dos");
    EstablecerCampoNoVisibleUsuarioActual({});
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Importe", "Nombre"}));
    EXPECT_EQ(disenador->MemoFiltros->toPlainText(), "(Codigo > '1')");
    disenador->ElegirFormato("Uno");
    EXPECT_EQ(disenador->Titulo->text(), "Corto 2");
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Codigo", "Nombre"}));
    // Answers the confirmation question. Once "Uno" is gone the remaining format is loaded, as its
    // title "Viejo" shows.
    sink.Script({"SI"});
    disenador->EliminarFormato();
    EXPECT_EQ(disenador->NombresFormatos(), QStringList{"Dos"});
    EXPECT_EQ(disenador->Titulo->text(), "Viejo");
}

TEST_P(ListadoProgramable, ConsultaConGruposDeAnalisisYOrden)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    disenador->SeleccionarCampos({"Codigo", "Notas", "GA_Zona", "GA_TipoCliente", "Fecha"});
    const QString sentencia = disenador->SentenciaActual();
    // Only the start and the end of the order are checked, which leaves open what happens to Notas
    // in between.
    EXPECT_TRUE(sentencia.contains("\r\nORDER BY Codigo,Fecha,")) << qPrintable(sentencia);
    EXPECT_TRUE(sentencia.endsWith(",GA_Zona,GA_TipoCliente")) << qPrintable(sentencia);
    EXPECT_FALSE(sentencia.contains("\r\nWHERE")) << qPrintable(sentencia);
    // A date with a day above 12 in the configured SQL format, and a filter line.
    disenador->StringGrid->item(1, 1)->setText("13/01/2024"); // Fecha
    disenador->ListaCamposFiltros->setCurrentText("Importe");
    disenador->Operador->setCurrentText(">");
    disenador->Valor->setText("1.5");
    disenador->Agregar();
    EXPECT_EQ(disenador->Valor->text(), "1,5");
    ASSERT_TRUE(disenador->PrepararDatos()) << qPrintable(disenador->SentenciaActual());
    TDataSet* datos = disenador->DatosListado();
    // Both conditions are needed for this result: client 4, with an Importe of 100, passes the
    // filter line and is removed by the date, while client 3 does not exceed 1.5.
    EXPECT_EQ(Columna(datos, "Codigo"), (QStringList{"1", "2"}));
    EXPECT_EQ(Columna(datos, "GA_Zona"), (QStringList{"NORTE", ""}));
    EXPECT_EQ(Columna(datos, "GA_TipoCliente"), (QStringList{"", "VIP"}));
    disenador->cbClasificado->setChecked(false);
    EXPECT_FALSE(disenador->SentenciaActual().contains("ORDER BY"));
}

namespace
{

// Drags the selected lines of one list and drops them on the other, as the mouse would.
void Arrastrar(QListWidget* origen, const QStringList& lineas, QListWidget* destino)
{
    // Every line asked for must exist in the source list: findItems gives nothing for an unknown
    // one, and value(0) is then a null pointer.
    origen->clearSelection();
    for (const QString& l : lineas)
        origen->findItems(l, Qt::MatchExactly).value(0)->setSelected(true);
    // The model hands over a new object that the caller owns; the events below only borrow it, so
    // it has to outlive both.
    std::unique_ptr<QMimeData> datos(
        origen->model()->mimeData(origen->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(datos);
    // Events go to the viewport, the widget in which an item view receives its drags, and the
    // enter event comes before the drop as in a real drag.
    const QPoint punto = destino->viewport()->rect().center();
    QDragEnterEvent entrada(punto, Qt::CopyAction | Qt::MoveAction, datos.get(), Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(destino->viewport(), &entrada);
    QDropEvent soltar(QPointF(punto), Qt::CopyAction | Qt::MoveAction, datos.get(),
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino->viewport(), &soltar);
}

} // namespace

// Dragging available fields onto the selection appends them in the available order (once);
// dragging selected fields back removes them; a list does not take its own lines.
TEST_P(ListadoProgramable, CamposArrastradosEntreLasListas)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->QuitarCampos(disenador->Seleccionados());
    Arrastrar(disenador->LBDisponible, {"Nombre", "Codigo"}, disenador->LBSeleccionado);
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Codigo", "Nombre"}));
    // Codigo is already selected and is not added twice; Fecha goes to the end although it comes
    // before Nombre in the available list.
    Arrastrar(disenador->LBDisponible, {"Fecha", "Codigo"}, disenador->LBSeleccionado);
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Codigo", "Nombre", "Fecha"}));
    Arrastrar(disenador->LBSeleccionado, {"Codigo"}, disenador->LBSeleccionado);
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Codigo", "Nombre", "Fecha"}));
    Arrastrar(disenador->LBSeleccionado, {"Codigo", "Fecha"}, disenador->LBDisponible);
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Nombre"}));
    // Selecting copies a field rather than moving it, so the available list keeps its seven
    // entries throughout.
    EXPECT_EQ(disenador->LBDisponible->count(), 7);
}

// The navigator walks the table's formats by name and loads each; it cannot go past the ends.
TEST_P(ListadoProgramable, NavegadorDeFormatos)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    // Saved out of alphabetical order, so that the walk below can only come out right if the
    // formats are sorted by name.
    for (const char* nombre : {"Beta", "Alfa", "Gamma"}) {
        disenador->Titulo->setText(QStringLiteral("Titulo ") + nombre);
        ASSERT_TRUE(disenador->GuardarFormatoComo(nombre));
    }
    disenador->ElegirFormato("Alfa");
    EXPECT_FALSE(disenador->nbFirst->isEnabled());
    EXPECT_FALSE(disenador->nbPrior->isEnabled());
    struct Paso {
        QToolButton* boton;
        const char* formato;
    };
    // Each step starts from where the last one ended: Alfa, Beta, Gamma, Beta, Alfa. Checking the
    // title as well shows that the format was loaded and not merely named.
    const Paso pasos[] = {{disenador->nbNext, "Beta"},
                          {disenador->nbLast, "Gamma"},
                          {disenador->nbPrior, "Beta"},
                          {disenador->nbFirst, "Alfa"}};
    for (const Paso& p : pasos) {
        QTest::mouseClick(p.boton, Qt::LeftButton);
        EXPECT_EQ(disenador->NombreFormato->currentText(), p.formato);
        EXPECT_EQ(disenador->Titulo->text(), QStringLiteral("Titulo ") + p.formato);
    }
    disenador->ElegirFormato("Gamma");
    EXPECT_FALSE(disenador->nbNext->isEnabled());
    EXPECT_FALSE(disenador->nbLast->isEnabled());
    EXPECT_TRUE(disenador->nbFirst->isEnabled());
    EXPECT_EQ(disenador->DBNavigator1->toolTip(), "Navegador de Formatos");
}

// The font chosen becomes the grid's font and its titles', and so the listing's.
TEST_P(ListadoProgramable, TipoDeLetraDeLaRejillaYDelListado)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    QFont elegida("DejaVu Sans", 13);
    QFont mostrada;
    // Answers the font dialog in place of the user and notes the font it was opened with, which
    // must be the grid's current one.
    TCommonDialog::Respondedor = [&](TCommonDialog& d) {
        auto& dialogo = static_cast<TFontDialog&>(d);
        mostrada = dialogo.Font;
        dialogo.Font = elegida;
        return true;
    };
    const QFont anterior = disenador->DBGrid1->font();
    QTest::mouseClick(disenador->pbFont, Qt::LeftButton);
    // The hook is static and captures locals of this test by reference, so it must not outlive
    // them.
    TCommonDialog::Respondedor = nullptr;
    EXPECT_EQ(mostrada, anterior);
    EXPECT_EQ(disenador->DBGrid1->font().pointSize(), 13);
    EXPECT_EQ(disenador->DBGrid1->horizontalHeader()->font().pointSize(), 13);
    // Cancelling changes nothing.
    TCommonDialog::Respondedor = [](TCommonDialog&) { return false; };
    QTest::mouseClick(disenador->pbFont, Qt::LeftButton);
    TCommonDialog::Respondedor = nullptr;
    EXPECT_EQ(disenador->DBGrid1->font().pointSize(), 13);
}

// F1 opens the help at the designer's topic.
TEST_P(ListadoProgramable, F1AbreLaAyudaDelDisenador)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    marco->ListaAyuda = {"Listado Programable=4140"};
    VisorAyudaPrueba visor;
    // The key is sent to a child control, not to the window, since that is where the focus is when
    // a user asks for help.
    QTest::keyClick(disenador->Titulo, Qt::Key_F1);
    EXPECT_EQ(visor.Recibidos(), (QStringList{"-c", "4140", visor.Chm()}));
}

TEST_P(ListadoProgramable, ColumnaArrastradaAlPrincipioEncabezaLaSeleccion)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    // Filled directly, because SeleccionarCampos would put the fields in the available order.
    disenador->LBSeleccionado->addItems({"Codigo", "Nombre", "Fecha"});
    disenador->Paginas->setCurrentWidget(disenador->PagAjustar);
    ASSERT_EQ(disenador->Paginas->currentWidget(), disenador->PagAjustar);
    // Moves the third column to the front on screen only. Going back to the selection page is what
    // carries the visual order over to the list, so the page change below is part of the test.
    disenador->DBGrid1->horizontalHeader()->moveSection(2, 0);
    disenador->Paginas->setCurrentWidget(disenador->PagSeleccionCampos);
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Fecha", "Codigo", "Nombre"}));
}

TEST_P(ListadoProgramable, UnFiltroConPuntoYComaSeRechaza)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->MemoFiltros->setPlainText("Codigo = 1; DELETE FROM CLIENTE");
    sink.Clear();
    EXPECT_FALSE(disenador->PrepararDatos());
    EXPECT_TRUE(HayAviso("Imposible ejecutar la sentencia SQL. Motivo: "));
    // A comment mark is refused like the semicolon, since it would cut off whatever the statement
    // has after the filter.
    disenador->MemoFiltros->setPlainText("Codigo = 1 -- comentario");
    EXPECT_FALSE(disenador->PrepararDatos());
    // All four clients are still there, so the DELETE never ran.
    EXPECT_EQ(marco->Database->Conexion().Execute("SELECT COUNT(*) FROM CLIENTE").rows[0][0].toInt(), 4);
}

TEST_P(ListadoProgramable, ModoTablaFiltraClasificaYDevuelveLosFiltros)
{
    // The caller's own filter, which the designer replaces while it works and must give back on
    // Salir.
    tabla->SetFilter("Codigo < 4");
    tabla->SetFiltered(true);
    // Two equal names, so that the order of the rows also depends on the second field.
    Exec("UPDATE CLIENTE SET Nombre = 'Igual' WHERE Codigo IN (1, 3)");
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, "TablaLogica", {}));
    EXPECT_TRUE(disenador->ModoTabla());
    disenador->LBSeleccionado->clear();
    disenador->LBSeleccionado->addItems({"Nombre", "Codigo"}); // as dragged, in this order
    // A date above day 12 as the table's SQL filter reads it.
    disenador->StringGrid->item(1, 1)->setText("13/01/2024");
    ASSERT_TRUE(disenador->PrepararDatos());
    // The range alone, without "Codigo < 4": the caller's filter is replaced, not extended. That
    // is also why client 4 appears in the sorted rows below.
    EXPECT_EQ(tabla->Filter(), "((Fecha >= '2024-01-13'))");
    // Rows sorted by the selected fields in their order; equal names keep their reading order.
    // The table's SQL condition gives its rows: the server sorts them in the statement that
    // reads them, with no temporary table; a row filter judged in C++ needs the temporary table.
    disenador->StringGrid->item(1, 1)->setText("");
    const struct {
        bool filtroDeFilas;
        bool temporal;
    } casos[] = {{false, false}, {true, true}};
    for (const auto& caso : casos) {
        // The handler accepts every row, so both rounds must give the same data; its mere presence
        // is what calls for the temporary table.
        tabla->SetOnFilterRecord(caso.filtroDeFilas ? TXOQTable::TFilterRecordEvent([](TDataSet*, bool& aceptar) {
            aceptar = true;
        })
                                                    : TXOQTable::TFilterRecordEvent());
        ASSERT_TRUE(disenador->PrepararDatos());
        // Counted after PrepararDatos, so that only what Clasificar itself runs on the general
        // database makes a difference.
        const qint64 antes = marco->DatabaseGeneral->Conexion().StatementCount();
        ASSERT_TRUE(disenador->Clasificar());
        EXPECT_EQ(marco->DatabaseGeneral->Conexion().StatementCount() > antes, caso.temporal);
        EXPECT_EQ(disenador->Temporal->Active(), caso.temporal);
        TDataSet* ordenados = disenador->DatosClasificados();
        ASSERT_TRUE(ordenados);
        EXPECT_EQ(Columna(ordenados, "Nombre"), (QStringList{"Bravo", "Delta", "Igual", "Igual"}));
        EXPECT_EQ(Columna(ordenados, "Codigo"), (QStringList{"2", "4", "1", "3"}));
    }
    tabla->SetOnFilterRecord({});
    // Gives the table back as it was: the filter text, its active state and no calculated filter
    // left behind.
    disenador->Salir();
    EXPECT_EQ(tabla->Filter(), "Codigo < 4");
    EXPECT_TRUE(tabla->Filtered());
    EXPECT_TRUE(tabla->FiltroCalculado().isEmpty());
}

TEST_P(ListadoProgramable, ExcelDelListadoSinImprimir)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    disenador->SeleccionarCampos({"Nombre", "Importe"});
    disenador->pbExcel_Exportar->setChecked(true);
    QString propuesto;
    // The process number keeps test runs going on at the same time out of each other's folder.
    const QString carpeta = QDir::tempPath() + "/lp_" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(carpeta);
    // Stands in for the file dialog: it records the proposed name and accepts it inside the test's
    // folder.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString& p, bool) {
        propuesto = p;
        return carpeta + "/" + p;
    };
    sink.Script({"SI"}); // with the titles
    disenador->Conforme();
    EXPECT_EQ(propuesto, "LISTPRG.xlsx");
    ASSERT_TRUE(QFile::exists(carpeta + "/LISTPRG.xlsx"));
    // The workbook is read back with another library, so the check does not rely on the code that
    // wrote it. The script prints the first row and then the number of rows.
    const auto r = EjecutarHerramienta(
        "/usr/bin/python3",
        {"-c",
         "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
         "print(';'.join(str(c.value) for c in ws[1]))\nprint(ws.max_row)",
         carpeta + "/LISTPRG.xlsx"});
    EXPECT_EQ(r.Codigo, 0);
    const QStringList salida = QString::fromUtf8(r.Salida).trimmed().split('\n');
    EXPECT_EQ(salida.value(0), "Importe;Nombre") << qPrintable(salida.join('|'));
    // One row of titles and the four clients.
    EXPECT_EQ(salida.value(1).trimmed(), "5");
    QDir(carpeta).removeRecursively();
}

TEST_P(ListadoProgramable, ElMenuFichaAbreElDisenador)
{
    InstalarDialogosMarco(*modulo);
    // Has to be registered before the call below, because the window is shown, checked and closed
    // from within it.
    AlMostrar<TfGENECPRO>([](TfGENECPRO* v) {
        EXPECT_EQ(v->Caption(), "Listado Programable");
        EXPECT_GT(v->LBSeleccionado->count(), 0);
        v->close();
    });
    modulo->ListadoProgramableTabla(tabla->DataSet());
    delete fGENECPRO.data();
}

TEST_P(ListadoProgramable, InformeDeColumnasConGruposYTotales)
{
    Exec("UPDATE CLIENTE SET Nombre = 'A' WHERE Codigo < 3");
    Exec("UPDATE CLIENTE SET Nombre = 'B' WHERE Codigo = 3");
    Exec("UPDATE CLIENTE SET Nombre = 'C' WHERE Codigo = 4");
    TXOQQuery consulta;
    consulta.SetDatabaseName(marco->Database->DatabaseName());
    // Sorted by the group's field: a group ends where the value changes, so scattered rows would
    // split one name into several groups.
    consulta.SQL().SetText("SELECT Nombre, Codigo, Importe FROM CLIENTE ORDER BY Nombre, Codigo");
    ASSERT_TRUE(modulo->EjecutarQuery(&consulta));
    consulta.FieldByName("Nombre")->Tag = 999; // the group's field is not a column
    TfGENELPRO listado;
    listado.DataSet = &consulta;
    listado.ReportTitle = "Clientes";
    listado.GroupExpression = "Nombre";
    // "Todas" still gives no sum for Codigo. The sums of Importe are 12,5 + 7,25 = 19,75 for A, 0
    // for B and 100 for C, together 119,75.
    listado.ColumnasConTotales = "Todas";
    listado.FormatoColumnas = "1|3";
    // Builds the report from the properties set above, so they all have to be in place before it.
    listado.Construir();
    EXPECT_EQ(listado.Columnas(), (QStringList{"Codigo", "Importe"}));
    const QString fichero = QDir::tempPath() + "/lp_totales_" +
                            QString::number(QCoreApplication::applicationPid()) + ".csv";
    ASSERT_NO_THROW(EjecutarInforme::Csv(listado.Informe(), fichero));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList filas = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    f.close();
    QFile::remove(fichero);
    // Titles once, then per group its header, rows and sum; the grand total last.
    const QStringList esperado = {"Codigo;Importe",
                                  "Nombre:;A",
                                  "1;12,5",
                                  "2;7,25",
                                  "19,75",
                                  "Nombre:;B",
                                  "3;0",
                                  "0",
                                  "Nombre:;C",
                                  "4;100",
                                  "100",
                                  "119,75"};
    EXPECT_EQ(filas, esperado) << qPrintable(filas.join(" | "));
}

// The TEST_P cases run through this line, once for each engine; the plain TEST cases at the top
// need no database and run once.
INSTANTIATE_FOR_ENGINES(ListadoProgramable);
