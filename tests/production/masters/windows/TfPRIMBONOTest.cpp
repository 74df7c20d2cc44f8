// The team distribution, overlap resolution, voucher and special-action windows driven as real
// widgets on both engines: each opened by class name on a fresh company without a warning, the
// distribution laid out and saved from its grid, the resolution run from the work-part window,
// a voucher typed and saved and the windows the voucher window opens.
#include "production/masters/PartesTrabajoFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRIMBONO.h"
#include "production/masters/windows/TfPRIMIPAR.h"
#include "production/masters/windows/TfPRODPART.h"
#include "production/masters/windows/TfPRODREPT.h"
#include "production/masters/windows/TfPRODTRAB.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/shell/framework/Temas.h"
#include "support/DefinicionesPrueba.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <utility>

namespace
{

// Adds nothing to its base. Unlike VentanasBonos it creates no tables for the windows, so the
// check at the end of its test looks at what is there after opening them.
class VentanasBonosEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanasBonosEmpresaNueva, OpenByClassNameWithoutAWarning)
{
    // Table definitions are found through this path, so it has to be set before the first window
    // opens.
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    // CrearVentana finds a window by its class name, so the classes must be registered first.
    RegistrarMaestrosProduccion();
    const struct {
        const char* clase;
        const char* nombre;
        const char* titulo;
    } ventanas[] = {{"TfPRODREPT", "fPRODREPT", "Reparto de Tiempos por Operario/Operación"},
                    {"TfPRODPART", "fPRODPART", "fPRODPART"},
                    {"TfPRIMBONO", "fPRIMBONO", "Introducción de Bonos"},
                    {"TfPRIMIPAR", "fPRIMIPAR", "Acciones Especiales en Bonos de Primas"}};
    for (const auto& v : ventanas) {
        // Cleared for each window, so that a message is blamed on the window that caused it.
        sink.Clear();
        std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana(v.clase, nullptr));
        ASSERT_TRUE(w) << v.clase;
        // The unique_ptr owns the window. If Qt also deleted it on closing, it would be destroyed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Lets the events queued by showing the window run, so that messages raised there are in
        // the sink before it is read.
        QApplication::processEvents();
        EXPECT_EQ(w->Name(), v.nombre);
        EXPECT_EQ(w->Caption(), v.titulo);
        // Reports every message with its text instead of stopping at the first.
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << v.clase << ": " << qPrintable(e.kind + ": " + e.text);
    }
    for (const char* t : {"BONO", "PARAPRIM", "MARCAJE", "PARAPRES", "INCIDENC"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(t)) << t;
}

// Fixture for the windows with data behind them. They reach their modules and the current user
// through globals and a registry, so SetUp points those at the fixture's own objects and TearDown
// takes them back. Tests open windows with Abrir and answer dialogs through the message sink or
// replaceable callbacks.
class VentanasBonos : public PartesTrabajoTest
{
protected:
    void SetUp() override
    {
        PartesTrabajoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MARCAJE", "PARAPRES", "USUARIO"})
            Tabla(QString::fromLatin1(t));
        // A user with every right: the windows check them before opening each other.
        ASSERT_TRUE(General().Execute("INSERT INTO USUARIO (Codigo, Categoria) VALUES ('JEFE', 'Normal')").ok);
        // Keeps the previous user for TearDown to restore, since the variable is shared by the
        // whole test program.
        usuario = std::exchange(CodigoUsuarioActivo, QStringLiteral("JEFE"));
        ModuloDatos = modulo.get();
        auto& registro = TRegistroModulos::Instance();
        // The registry receives plain pointers; the fixture remains the owner. Windows opened by
        // other windows therefore work on the same modules and data as the test.
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        RegistrarMaestrosProduccion();
    }
    void TearDown() override
    {
        // The range editor is static and a test's lambda may capture its local variables by
        // reference, so it must not outlive the test.
        TfPRODPART::EditorRango() = nullptr;
        CodigoUsuarioActivo = usuario;
        auto& registro = TRegistroModulos::Instance();
        // The pointers are cleared before the base TearDown, so nothing global still refers to the
        // fixture's modules while it dismantles itself.
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ModuloDatos = nullptr;
        PartesTrabajoTest::TearDown();
    }
    // Opens a window by its registered name and hands it over to the test. The result is null if
    // the window is not a T, so callers assert it before use.
    template <typename T> std::unique_ptr<T> Abrir(const char* clase)
    {
        TForm* f = TRegistroClases::Instance().CrearVentana(clase, nullptr);
        EXPECT_TRUE(f);
        // Closing must only hide the window, because the returned unique_ptr deletes it.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        QApplication::processEvents();
        return std::unique_ptr<T>(qobject_cast<T*>(f));
    }
    QString usuario;
};

TEST_P(VentanasBonos, TheDistributionLaysOutItsGridAndSavesIt)
{
    auto w = Abrir<TfPRODREPT>("TfPRODREPT");
    ASSERT_TRUE(w);
    w->Fecha->setText("02/03/2026");
    w->Hora->setText("08:00:00");
    w->Cantidad->setText("10");
    w->Operarios->setText("1,2");
    w->Operaciones->setText("1/10,1/30");
    w->StringGrid1->setFocus();
    QApplication::processEvents();
    // Entering the grid is what lays it out. It is called directly here, while
    // TheDistributionsKeys first activates the window and relies on the focus alone.
    w->StringGrid1Enter();
    // The grid's columns come from this list, so it is locked until the distribution is saved.
    EXPECT_FALSE(w->Operarios->isEnabled());
    // One column for the operation, one for TM and one per operator: 4. Below the heading there is
    // one row per operation: 3.
    ASSERT_EQ(w->StringGrid1->columnCount(), 4);
    ASSERT_EQ(w->StringGrid1->rowCount(), 3);
    EXPECT_EQ(w->StringGrid1->item(0, 1)->text(), "TM");
    EXPECT_EQ(w->StringGrid1->item(0, 2)->text(), "1-Ana");
    EXPECT_EQ(w->StringGrid1->item(2, 0)->text(), "1/30-");
    // Cells take a decimal comma. The operation 1/10 gets 1,5 of TM and 1 for Ana; 1/30 gets 2 for
    // the second operator.
    w->StringGrid1->item(1, 1)->setText("1,5");
    w->StringGrid1->item(1, 2)->setText("1");
    w->StringGrid1->item(2, 3)->setText("2");
    w->pbGrabar->click();
    // Every pair of operator and operation gives a part, even without time. The 10 pieces are
    // shared between the two operations, 5 each, and stand on operator 1's parts alone, as does
    // the TM time of 1.5, so that sums over the parts do not count them twice. TiempoOperario is
    // what was typed in the operator's own cell.
    EXPECT_EQ(Filas("SELECT CodigoOperario, NumeroSecuencia, CantidadTerminada, TiempoEjecucion, TiempoOperario FROM "
                    "PARTE ORDER BY Hora, CodigoOperario"),
              "1,10,5,1.5,1;2,10,0,0,0;1,30,5,0,0;2,30,0,0,2");
    // Posted by the production module: a voucher for each part with time.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 2);
    EXPECT_TRUE(w->Operarios->isEnabled());
    // The start has moved on by one second, so saving another distribution for the same operators
    // does not repeat the same start.
    EXPECT_EQ(w->Hora->text(), "08:00:01");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanasBonos, TheDistributionsKeys)
{
    auto w = Abrir<TfPRODREPT>("TfPRODREPT");
    ASSERT_TRUE(w);
    w->activateWindow();
    // Qt gives keyboard focus only to widgets of the active window; without this the hasFocus
    // checks below would fail.
    QApplication::setActiveWindow(w.get());
    // Enter moves on to the next control and types nothing.
    w->Cantidad->setText("1");
    w->Cantidad->setFocus();
    ASSERT_TRUE(w->Cantidad->hasFocus());
    QTest::keyClick(w->Cantidad, Qt::Key_Return);
    EXPECT_EQ(w->Cantidad->text(), "1");
    EXPECT_FALSE(w->Cantidad->hasFocus());
    // The numeric pad's decimal key types a comma; the main keyboard's full stop stays.
    w->Cantidad->clear();
    w->Cantidad->setFocus();
    ASSERT_TRUE(w->Cantidad->hasFocus());
    QTest::keyClick(w->Cantidad, Qt::Key_1);
    // The keypad modifier is all that tells this key from the main keyboard's full stop typed two
    // lines later.
    QTest::keyClick(w->Cantidad, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(w->Cantidad, Qt::Key_5);
    QTest::keyClick(w->Cantidad, Qt::Key_Period);
    EXPECT_EQ(w->Cantidad->text(), "1,5.");
    // F3 goes to "&Grabar".
    QTest::keyClick(w->Cantidad, Qt::Key_F3);
    EXPECT_TRUE(w->pbGrabar->hasFocus());
    // In the grid Enter goes to the next cell.
    w->Operarios->setText("1,2");
    w->Operaciones->setText("1/10");
    w->StringGrid1->setFocus();
    // Here the focus event alone has to lay out the grid, whose columns are asserted next.
    QApplication::processEvents();
    ASSERT_EQ(w->StringGrid1->columnCount(), 4);
    // From the TM cell, Enter must reach column 2, the first operator's, in the same row.
    w->StringGrid1->setCurrentCell(1, 1);
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(w->StringGrid1->currentColumn(), 2);
    EXPECT_EQ(w->StringGrid1->item(0, 2)->foreground().color(), ColorLegible(0x800000));
}

TEST_P(VentanasBonos, TheWorkPartWindowRunsTheResolution)
{
    // Two parts on the same sequence, 8 to 10 and 9 to 11, which overlap between 9 and 10.
    P({.operario = 1, .hora = Hora(8), .secuencia = 30, .terminada = 7, .ejecucion = 2});
    P({.operario = 2, .hora = Hora(9), .secuencia = 30, .terminada = 9, .ejecucion = 2});
    QString titulo;
    // Stands in for the range dialog, which would otherwise wait for a user. It receives the
    // proposed limits as lines of name=value and returns them edited in the same form.
    TfPRODPART::EditorRango() = [&](const QString& Lineas, const QString& Titulo, const QString&, const QString&) {
        titulo = Titulo;
        EXPECT_TRUE(Lineas.contains("Hasta Proceso=zzz"));
        return QString("Desde Fecha=02/03/2026\nHasta Fecha=02/03/2026\nDesde Proceso=\nHasta Proceso=zzz\n"
                       "Centros de Proceso Excluidos=");
    };
    auto w = Abrir<TfPRODTRAB>("TfPRODTRAB");
    ASSERT_TRUE(w);
    // Clicking a disabled button does nothing, so its state is asserted first.
    ASSERT_TRUE(w->pbAplicar_ResolverSolapamientos->isEnabled());
    w->pbAplicar_ResolverSolapamientos->click();
    EXPECT_EQ(titulo, "Filtrar Partes de Trabajo");
    // The count fits a cut at the limits of the overlap: 8 to 9 and 9 to 10 for the first
    // operator, 9 to 10 and 10 to 11 for the second.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 4);
    // Cancelled, or a wrong date: nothing happens.
    for (const QString& respuesta : {QString("Cancelada"), QString("Desde Fecha=31/02/2026\nHasta Fecha=02/03/2026")}) {
        // Taken anew for each answer and compared after the click. The times would change if the
        // resolution ran, even if the number of parts did not.
        const QString antes = Filas("SELECT Hora, HoraFinal FROM PARTE ORDER BY Hora, CodigoOperario");
        TfPRODPART::EditorRango() = [&](const QString&, const QString&, const QString&, const QString&) {
            return respuesta;
        };
        sink.Clear();
        w->pbAplicar_ResolverSolapamientos->click();
        EXPECT_EQ(Filas("SELECT Hora, HoraFinal FROM PARTE ORDER BY Hora, CodigoOperario"), antes);
    }
    // The sink was cleared in each pass, so this counts the last one only: the date 31/02/2026
    // does not exist and gives one message.
    EXPECT_EQ(sink.Shown().size(), 1u);
}

TEST_P(VentanasBonos, AVoucherTypedAndTheWindowsItOpens)
{
    // The voucher typed below has this part's operator, day and start, which is how the two are
    // matched.
    P({.operario = 1, .hora = Hora(8), .ejecucion = 1});
    auto w = Abrir<TfPRIMBONO>("TfPRIMBONO");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    w->pbAgregarClick();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    // With no vouchers stored, the number proposed is 1.
    EXPECT_EQ(w->DBGrid1->item(0, TfPRIMBONO::Columna("NumeroBono"))->text(), "1");
    // Writes into a cell as the user would, moving to it first. Columna turns a field name into
    // its column, so the test does not depend on where the column stands.
    auto teclear = [&](const char* campo, const QString& texto) {
        w->DBGrid1->setCurrentCell(0, TfPRIMBONO::Columna(campo));
        w->DBGrid1->item(0, TfPRIMBONO::Columna(campo))->setText(texto);
    };
    teclear("CodigoOperario", "1");
    teclear("Fecha", "02/03/2026");
    teclear("Hora", "08:00:00");
    teclear("FechaFinal", "02/03/2026");
    teclear("HoraFinal", "10:30:00");
    // Worked out by the window once both ends are known: 08:00 to 10:30 is 2,5 hours.
    EXPECT_EQ(w->DBGrid1->item(0, TfPRIMBONO::Columna("Tiempo"))->text(), "2,5");
    teclear("TipoTrabajo", "Parada Imputable");
    // Choosing the type of work fills in the activity; nothing was typed in that column.
    EXPECT_EQ(w->DBGrid1->item(0, TfPRIMBONO::Columna("Actividad"))->text(), "70");
    w->pbConformeClick();
    // The row that is ready for the next voucher is not in the table yet, so one record is found
    // although the grid shows two lines.
    EXPECT_EQ(Filas("SELECT NumeroBono, Tiempo, Actividad, TipoTrabajo FROM BONO"), "1,2.5,70,Parada Imputable");
    // The next voucher is ready; cancelled, the saved one shows its part's columns.
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    w->pbCancelarClick();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    // Order and process are not columns typed here: they come from the work part with the same
    // operator and start.
    EXPECT_EQ(w->DBGrid1->item(0, TfPRIMBONO::Columna("NumeroOrden"))->text(), "1");
    EXPECT_EQ(w->DBGrid1->item(0, TfPRIMBONO::Columna("CodigoProceso"))->text(), "C1");
    // The start has to match exactly. The part begins at 8, so looking for 9 finds nothing.
    EXPECT_TRUE(w->LocalizarParte(1, Dia(2), Hora(8)));
    EXPECT_FALSE(w->LocalizarParte(1, Dia(2), Hora(9)));
    // The voucher's work part, and the special actions on its operator and day.
    w->DBGrid1->setCurrentCell(0, 0);
    w->pbAccederA_ParteTrabajo->click();
    QWidget* partes = nullptr;
    QWidget* acciones = nullptr;
    w->pbNuevo_InsertarParadas->click();
    // The opened windows are not handed back to the test, so they are looked for among the
    // application's top-level widgets. Hidden ones are passed over, as they are not the ones just
    // opened.
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (qobject_cast<TfPRODTRAB*>(t) && t->isVisible())
            partes = t;
        if (qobject_cast<TfPRIMIPAR*>(t) && t->isVisible())
            acciones = t;
    }
    ASSERT_TRUE(partes);
    auto* trab = qobject_cast<TfPRODTRAB*>(partes);
    ASSERT_EQ(trab->DBGrid1->rowCount(), 1);
    // The window stands on the voucher's own part.
    EXPECT_EQ(trab->DBGrid1->currentRow(), 0);
    ASSERT_TRUE(acciones);
    auto* ipar = qobject_cast<TfPRIMIPAR*>(acciones);
    // The operator and the day are carried over from the current voucher.
    EXPECT_EQ(ipar->DesdeOperario->text(), "1");
    EXPECT_EQ(ipar->HastaFecha->text(), "02/03/2026");
    // Without attendance the stops are off; grouping runs.
    EXPECT_FALSE(ipar->InsercionAutomaticaParadas->isEnabled());
    EXPECT_TRUE(ipar->AgrupacionBonosOperacion->isChecked());
    EXPECT_FALSE(ipar->CodigoParada->isEnabled());
    sink.Clear();
    // With a single voucher there is nothing to group: it stays, and no message appears.
    ipar->pbConformeClick();
    EXPECT_TRUE(sink.Shown().empty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 1);
    // Both are closed here, while the modules they use are still registered; TearDown clears those
    // pointers.
    partes->close();
    acciones->close();
    QApplication::processEvents();
}

TEST_P(VentanasBonos, TheWorkPartWindowOpensAPartsVoucher)
{
    P({.operario = 1, .hora = Hora(8), .ejecucion = 1});
    // The voucher holds no reference to the part. Equal operator, date and hour are what link
    // them.
    Ejecutar("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora) VALUES (3, 1, ?, ?)", {Dia(2), Hora(8)});
    auto w = Abrir<TfPRODTRAB>("TfPRODTRAB");
    ASSERT_TRUE(w);
    // The filter is set first and takes effect with AplicarRango, which leaves the single part of
    // operator 1.
    w->Filtro.Operario = 1;
    w->AplicarRango();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    w->DBGrid1->setCurrentCell(0, 0);
    ASSERT_TRUE(w->pbAccederA_BonoPrimas->isEnabled());
    w->pbAccederA_BonoPrimas->click();
    TfPRIMBONO* bono = nullptr;
    // The voucher window is opened by the work-part window itself, so it has to be looked up among
    // the visible top-level widgets.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<TfPRIMBONO*>(t) && t->isVisible())
            bono = qobject_cast<TfPRIMBONO*>(t);
    ASSERT_TRUE(bono);
    // A current row shows that the window was opened on a voucher and not merely opened.
    EXPECT_EQ(bono->DBGrid1->currentRow(), 0);
    bono->close();
    QApplication::processEvents();
}

// The numbers of the vouchers the grid shows, in its order.
QString Numeros(const TfPRIMBONO& w)
{
    // Filas holds the rows after filtering, so a filter and the order can be checked together in
    // one short string such as "1 2 3".
    QStringList n;
    for (const QVariantMap& f : w.Filas())
        n << f.value("NumeroBono").toString();
    return n.join(' ');
}

TEST_P(VentanasBonos, TheVoucherFiltersSearchAndMultipleDeletion)
{
    // Voucher 1 has its work part (order 1, sequence 10); 2 and 3 have none. Shown by operator
    // and start.
    P({.operario = 1, .hora = Hora(8), .ejecucion = 1});
    // Hours 8, 11 and 9 are chosen so that the order matters: by operator and start the grid shows
    // 1 2 3, by start alone it would show 1 3 2.
    for (auto [numero, operario, hora] : {std::tuple{1, 1, 8}, std::tuple{2, 1, 11}, std::tuple{3, 2, 9}})
        Ejecutar("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, Tiempo) VALUES (?, ?, ?, ?, 1)",
                 {numero, operario, Dia(2), Hora(hora)});
    auto w = Abrir<TfPRIMBONO>("TfPRIMBONO");
    ASSERT_TRUE(w);
    ASSERT_EQ(Numeros(*w), "1 2 3");
    // The shared filter dialog sees the rows as "BONO" with the part's columns (0 without a
    // part); what it applies filters the grid.
    const struct {
        const char* texto;
        const char* mostrados;
    } textos[] = {{"CodigoOperario = 1", "1 2"}, {"NumeroOrden = 1", "1"}, {"NumeroSecuencia = 0", "2 3"},
                  {"CodigoProceso = ''", "2 3"}, {"", "1 2 3"}};
    for (const auto& t : textos) {
        QString nombre, antes;
        // Replaces the filter dialog. It gets the same data set the dialog would and leaves its
        // filter there for the window to read back.
        w->Filtrar = [&](TDataSet* d) {
            nombre = d->Name();
            antes = d->Filtered() ? d->Filter() : QString();
            EXPECT_TRUE(d->FindField("DescripcionOrden")) << t.texto;
            // Switched off while the text changes, so the new filter takes effect in one step.
            d->SetFiltered(false);
            d->SetFilter(QString::fromLatin1(t.texto));
            // Tests the first character: an empty text leaves the filter off, and the three
            // vouchers are shown.
            d->SetFiltered(*t.texto != 0);
        };
        // Each case starts from an unfiltered grid; otherwise the rows offered would depend on the
        // case before.
        w->CancelarFiltros1Click();
        w->FiltrarRegistros1->trigger();
        EXPECT_EQ(nombre, "BONO");
        EXPECT_EQ(Numeros(*w), t.mostrados) << t.texto;
    }
    // A text the rows' fields no longer compile lets every row pass.
    w->FiltroTexto = "Inexistente = 1";
    w->pbRefrescarClick();
    EXPECT_EQ(Numeros(*w), "1 2 3");
    // The dialog opens on the filter in force.
    w->FiltroTexto = "CodigoOperario = 2";
    QString antes;
    // This dialog only looks and changes nothing, so the filter in force also has to survive it.
    w->Filtrar = [&](TDataSet* d) { antes = d->Filtered() ? d->Filter() : QString(); };
    w->FiltrarRegistros1Click();
    EXPECT_EQ(antes, "CodigoOperario = 2");
    EXPECT_EQ(Numeros(*w), "3");
    // By the current cell's value: equal, from, up to; they add up until cancelled.
    const struct {
        QAction* entrada;
        // True keeps the filters already in force and adds the new one to them.
        bool sobreAnterior;
        int fila;
        const char* campo;
        const char* mostrados;
    } valores[] = {{w->FiltrarRegistrosporValorIgualA, false, 0, "CodigoOperario", "1 2"},
                   {w->FiltrarRegistrosporValorDesde, true, 1, "NumeroBono", "2"},
                   {w->FiltrarRegistrosporValorHasta, false, 2, "Hora", "1 3"},
                   {w->FiltrarRegistrosporValorDesde, false, 2, "Hora", "2 3"}};
    // Operator 1 in row 0 leaves 1 2. On top of that, number 2 and above leaves 2. After
    // cancelling, row 2 is voucher 3, at 9: up to that hour there are 1 and 3, from it on 2 and 3.
    // Both limits include the value itself.
    for (const auto& v : valores) {
        if (!v.sobreAnterior)
            w->CancelarFiltros1Click();
        // The row is counted in the grid as filtered at that moment, so in the second case row 1
        // is the second of operator 1's vouchers.
        w->DBGrid1->setCurrentCell(v.fila, TfPRIMBONO::Columna(v.campo));
        v.entrada->trigger();
        EXPECT_EQ(Numeros(*w), v.mostrados) << v.campo;
    }
    w->CancelarFiltros1Click();
    EXPECT_EQ(Numeros(*w), "1 2 3");
    // The record search goes to the voucher chosen; cancelled it stays.
    for (auto [elegido, fila] : {std::pair{QVariant(3), 2}, std::pair{QVariant(), 2}, std::pair{QVariant(2), 1}}) {
        // The choice is copied by name in the capture list, because C++17 does not let a lambda
        // capture a structured binding directly. An invalid QVariant stands for a cancelled
        // search, which must leave the row where the previous search put it.
        w->Buscar = [&, elegido = elegido](const QString& Tabla) {
            EXPECT_EQ(Tabla, "BONO");
            return elegido;
        };
        w->BuscarRegistro1->trigger();
        EXPECT_EQ(w->DBGrid1->currentRow(), fila);
    }
    // While a voucher is typed the record items are off and "Cancelar Edición" on.
    w->pbAgregarClick();
    for (QAction* a : {w->FiltrarRegistros1, w->BuscarRegistro1, w->EliminacionMultiple1, w->Eliminar1, w->Agregar1})
        EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());
    EXPECT_TRUE(w->CancelarEdicion1->isEnabled());
    // The line being typed is dropped and the record items come back, which the rest of the test
    // needs.
    w->CancelarEdicion1->trigger();
    EXPECT_TRUE(w->FiltrarRegistros1->isEnabled());
    // Multiple deletion removes the vouchers shown, after both confirmations; declined, none.
    w->DBGrid1->setCurrentCell(0, TfPRIMBONO::Columna("CodigoOperario"));
    w->FiltrarRegistrosporValorIgualA->trigger();
    sink.Clear();
    // Scripted answers are used up in the order the questions appear: yes to the first, no to the
    // second, and nothing is deleted.
    sink.Script({"SI", "NO"});
    w->EliminacionMultiple1->trigger();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 3);
    sink.Script({"SI", "SI"});
    w->EliminacionMultiple1->trigger();
    // Voucher 3 belongs to operator 2 and was not shown, so it is kept.
    EXPECT_EQ(Filas("SELECT NumeroBono FROM BONO"), "3");
    // The filter on operator 1 is still in force, so the grid is empty although a voucher remains.
    EXPECT_EQ(Numeros(*w), "");
    w->CancelarFiltros1Click();
    EXPECT_EQ(Numeros(*w), "3");
    // Ctrl+Del in the grid deletes the line after its question.
    w->activateWindow();
    // The shortcut depends on the focus, and Qt gives focus only inside the active window.
    QApplication::setActiveWindow(w.get());
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentCell(0, 0);
    sink.Clear();
    // The answer is set before the key is sent, since the question comes up while the key is
    // handled.
    sink.Script({"SI"});
    // The keys go where the user types: the editor the grid opens on its current cell.
    ASSERT_TRUE(w->DBGrid1->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_EQ(sink.Shown()[0].text, "¿ Está seguro de querer eliminar la linea ?");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 0);
}

TEST_P(VentanasBonos, TheVoucherGridKeepsItsLayout)
{
    // FILTRO, where layouts are kept, is created from the definitions when first opened.
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    const QHeaderView* cabecera = nullptr;
    {
        // Each window lives in its own block and is destroyed before the next is opened, so the
        // layout can only come from where it was stored.
        auto w = Abrir<TfPRIMBONO>("TfPRIMBONO");
        ASSERT_TRUE(w);
        QHeaderView* h = w->DBGrid1->horizontalHeader();
        EXPECT_EQ(h->visualIndex(TfPRIMBONO::Columna("TipoTrabajo")), TfPRIMBONO::Columna("TipoTrabajo"));
        // Moving a section changes its visual position only. Columna still gives the logical
        // index, which is why position and column are compared through visualIndex.
        h->moveSection(h->visualIndex(TfPRIMBONO::Columna("TipoTrabajo")), 0);
        sink.Clear();
        // The question comes while the window closes, so its answer has to be waiting.
        sink.Script({"SI"});
        w->close();
        ASSERT_EQ(sink.Shown().size(), 1u);
        EXPECT_EQ(sink.Shown()[0].text, "La Configuración de la Rejilla ha Cambiado. ¿Desea guardarla?");
    }
    {
        auto w = Abrir<TfPRIMBONO>("TfPRIMBONO");
        ASSERT_TRUE(w);
        cabecera = w->DBGrid1->horizontalHeader();
        EXPECT_EQ(cabecera->visualIndex(TfPRIMBONO::Columna("TipoTrabajo")), 0);
        // Restored: the next opening shows the designed order.
        sink.Clear();
        // Restoring gives a message of its own, the one counted next.
        w->RestaurarConfiguracionRejilla1->trigger();
        ASSERT_EQ(sink.Shown().size(), 1u);
        w->close();
    }
    auto w = Abrir<TfPRIMBONO>("TfPRIMBONO");
    ASSERT_TRUE(w);
    // Logical and visual position agree again, as they did before the column was moved.
    EXPECT_EQ(w->DBGrid1->horizontalHeader()->visualIndex(TfPRIMBONO::Columna("TipoTrabajo")),
              TfPRIMBONO::Columna("TipoTrabajo"));
}

TEST_P(VentanasBonos, TheVouchersShownAreCopiedListedAndDocumented)
{
    for (auto [numero, operario, hora] : {std::tuple{1, 1, 8}, std::tuple{2, 1, 11}, std::tuple{3, 2, 9}})
        Ejecutar("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, Tiempo) VALUES (?, ?, ?, ?, 1)",
                 {numero, operario, Dia(2), Hora(hora)});
    // Company 2 has both operators and a voucher of its own numbered 1.
    const QString otra = EmpresaDestinoCopia({"BONO", "OPERARIO"});
    TXOQDatabase destino;
    OpenOrCreate(destino.Conexion(), otra);
    destino.SetDatabaseName(otra);
    // Closes the connection even when an ASSERT leaves the test early. The guard is declared after
    // destino, so it runs while the connection still exists.
    const auto fin = qScopeGuard([&] { destino.Conexion().Close(); });
    ASSERT_TRUE(destino.Conexion().Execute("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Ana'), (2, 'Luis')").ok);
    ASSERT_TRUE(destino.Conexion()
                    .Execute("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora) VALUES (1, 2, ?, ?)",
                             {Dia(3), Hora(7)})
                    .ok);
    // The copy dialog is one of these classes, so they have to be registered before it is asked
    // for.
    RegistrarDialogos();
    auto w = Abrir<TfPRIMBONO>("TfPRIMBONO");
    ASSERT_TRUE(w);
    int empresa = 0;
    // Replaces the opening of another company's database: it notes which company was asked for and
    // lends the connection opened above, which the test goes on owning.
    w->BaseDatosEmpresa = [&](int Empresa) {
        empresa = Empresa;
        return &destino;
    };
    // Operator 1's vouchers shown: those go, numbered there after its own.
    w->DBGrid1->setCurrentCell(0, TfPRIMBONO::Columna("CodigoOperario"));
    // Leaves vouchers 1 and 2; the copy takes the rows shown, not the whole table.
    w->FiltrarRegistrosporValorIgualA->trigger();
    ASSERT_EQ(w->Filas().size(), 2);
    ASSERT_TRUE(w->CopiarRegistrosaOtrasEmpresas1->isEnabled());
    sink.Clear();
    // Two questions are expected along the copy, and both are answered yes.
    sink.Script({"SI", "SI"});
    // Has to be prepared before the action is triggered: the dialog is modal, so the trigger does
    // not return until this callback has filled it in and pressed its button.
    AlMostrar<TfGENECOPI>([](TfGENECOPI* d) {
        EXPECT_EQ(d->ListaEmpresas->count(), 2); // "Todas" and the other company
        // Item 0 stands for every company, so item 1 is the single destination.
        d->ListaEmpresas->item(1)->setSelected(true);
        d->Agregar->setChecked(true);
        d->pbConforme->click();
    });
    w->CopiarRegistrosaOtrasEmpresas1->trigger();
    EXPECT_EQ(empresa, 2);
    // The destination keeps its own voucher 1, and the copied 1 and 2 become 2 and 3 in their
    // order. The hours 8 and 11 tell which is which, as the numbers no longer do.
    const TSqlResult r = destino.Conexion().Execute("SELECT NumeroBono, CodigoOperario, Hora FROM BONO ORDER BY NumeroBono");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[1][1].toInt(), 1);
    EXPECT_EQ(r.rows[1][2].toDateTime().time(), QTime(8, 0));
    EXPECT_EQ(r.rows[2][0].toInt(), 3);
    EXPECT_EQ(r.rows[2][2].toDateTime().time(), QTime(11, 0));
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().last().text.contains("Empresa 2 (Otra): registros copiados."))
        << qPrintable(sink.Shown().last().text);
    // The programmable listing gets the rows shown; the documents, the current voucher's number.
    QString nombre, tabla, clave;
    // Starts at -1, so a listing that is never called cannot be taken for one without rows.
    int filas = -1;
    // Both callbacks write to local variables of this test while the module belongs to the
    // fixture, so they have to be removed before the test ends.
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) {
        nombre = ds->Name();
        filas = ds->RecordCount();
    };
    modulo->TratamientoDocumentacionElectronica = [&](const QString& t, const QString& c) {
        tabla = t;
        clave = c;
    };
    w->ListadoProgramable1->trigger();
    EXPECT_EQ(nombre, "BONO");
    // The filter on operator 1 is still in force: two rows, not three.
    EXPECT_EQ(filas, 2);
    // Row 1 is voucher 2, whose number is the key expected by the documents.
    w->DBGrid1->setCurrentCell(1, 0);
    w->DocumentacionElectronica1->trigger();
    // Only the ending is compared, so a prefix before the table's name is allowed.
    EXPECT_TRUE(tabla.endsWith("BONO")) << qPrintable(tabla);
    EXPECT_EQ(clave, "2");
    // While a voucher is typed neither the copy nor the documents are offered.
    w->pbAgregarClick();
    EXPECT_FALSE(w->CopiarRegistrosaOtrasEmpresas1->isEnabled());
    EXPECT_FALSE(w->DocumentacionElectronica1->isEnabled());
    // Ends the edit begun above, so the window is not destroyed with a voucher half typed.
    w->pbCancelarClick();
    modulo->ListadoProgramable = nullptr;
    modulo->TratamientoDocumentacionElectronica = nullptr;
}

// Each suite needs its own instantiation, even though they share this file.
INSTANTIATE_FOR_ENGINES(VentanasBonosEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanasBonos);

} // namespace
