// The master windows driven as real widgets over real databases: state, messages, key checks,
// continuous entry, duplication and each table's own decisions.
#include "MaestrosTestSupport.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "sales/masters/RegistroMaestrosVentas.h"
#include "sales/masters/TfFACTAGRU.h"
#include "sales/masters/TfFACTBARE.h"
#include "sales/masters/TfFACTENVA.h"
#include "sales/masters/TfFACTMONE.h"
#include "sales/masters/TfFACTPAGO.h"
#include "sales/masters/TfFACTSERI.h"
#include "sales/masters/TfNOMIPAIS.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace
{

// Compared as a whole with the last message shown, so the inverted mark, the spaces and the
// accents have to match exactly.
const QString kYaExiste = "¡ Ya existe el registro !";

// A window whose table holds a credential that must never be copied.
class TfPruebaSecretos : public TfMaestroRejilla
{
public:
    // The window sits on the SECRETO table, so a test has to create that table before it opens the
    // window. Token and Config are ordinary columns here; what sets them apart is the list
    // returned by Secretos().
    explicit TfPruebaSecretos(QWidget* parent = nullptr)
        : TfMaestroRejilla("TfPRUESECR", "SECRETO", "Codigo", TTipoClave::Entero16,
                           {{"Codigo", "Código"}, {"Nombre", "Nombre"}, {"Token", "Token"},
                            {"Config", "Config"}},
                           parent)
    {
        // Called from this constructor and not left to the base one: virtual calls made while the
        // base is being built would not reach the overrides of Secretos() and ClaveNumerada()
        // below.
        Iniciar();
    }
    // Names two kinds of secret. A field in Campos is left blank in the copy, while a memo in
    // ClavesMemo loses just the entries listed for it: "Usuario=u" plus "Password=p" is copied as
    // "Usuario=u".
    TSecretosDuplicacion Secretos() const override
    {
        TSecretosDuplicacion s;
        s.Campos = {"Token"};
        s.ClavesMemo.insert("Config", {"Password"});
        return s;
    }

protected:
    // With a numbered key the duplicate gets the next code: copying record 1 gives record 2.
    bool ClaveNumerada() const override { return true; }
};

// Value-parameterised fixture: every TEST_P below runs once for each engine supplied by
// INSTANTIATE_FOR_ENGINES at the end.
class VentanasMaestro : public MaestrosVentasTest
{
protected:
    void SetUp() override
    {
        MaestrosVentasTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before any table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        // FACTURA and EMPRESA are left out of this list. The tests that need them create them, and
        // the series deletion test depends on FACTURA being absent at first.
        for (const char* t : {"MONEDA", "FPAGO", "SERIE", "PAIS", "AGRPCION", "BCOMIS", "ENVASE",
                              "BLOBTAB"})
            Tabla(QString::fromLatin1(t));
    }

    // Gives the first column of the first row as a number, or -1 when no row comes back, so a
    // missing row can't pass for a count or a stored value of 0.
    qint64 Cuenta(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = Sql(sql, valores);
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toLongLong();
    }
    // Looks through all the messages held by the sink, comparing the full text. An earlier
    // identical message would also match, so clear the sink before expecting the same text a
    // second time.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    // Writes straight into the field of the current record without going through a grid editor.
    // The tests then call SalirColumna or GrabarDatos themselves to run the checks.
    static void Poner(TfMaestro* w, const QString& campo, const QVariant& valor)
    {
        w->Table1->FieldByName(campo)->SetValue(valor);
    }
    // Reads from the record Table1 stands on, so the answer changes with navigation, and during
    // insertion it is the row being entered.
    static QVariant Valor(TfMaestro* w, const QString& campo)
    {
        return w->Table1->FieldByName(campo)->Value();
    }
};

TEST_P(VentanasMaestro, CommandsFollowTheStateAndEntryIsContinuous)
{
    auto w = Abrir<TfFACTMONE>();
    EXPECT_EQ(w->Caption(), "Maestro de Monedas");
    // The menu shows the keys the window answers beside the commands.
    EXPECT_EQ(w->Agregar->Caption(), "&Agregar");
    // Qt menus show what follows the tab as the key column. Cerrar1 has no key, so its text has no
    // tab.
    for (auto [item, texto] : {std::pair{w->Agregar, "&Agregar\tF5"},
                               {w->Eliminar1, "&Eliminar\tF6"},
                               {w->Buscar, "&Buscar Registro...\tF11"},
                               {w->FiltrarRegistros1, "&Filtrar Registros...\tF12"},
                               {w->IrPanelControl1, "&Ir al Panel de Control\tF3"},
                               {w->CancelarEdicion1, "&Cancelar Edición\tEsc"},
                               {w->Cerrar1, "C&errar"}})
        EXPECT_EQ(item->Action()->text(), QString::fromUtf8(texto));
    // The key is only text in the menu. The item itself has no shortcut set, although its action
    // shows F5.
    EXPECT_TRUE(w->Agregar->ShortCut().isEmpty());
    EXPECT_TRUE(w->pbAgregar->isEnabled());
    EXPECT_FALSE(w->pbConforme->isEnabled());
    EXPECT_FALSE(w->CopiarRegistrosaOtrasEmpresas1->Enabled()); // its window is not built
    // Deleting in an empty table asks nothing.
    w->Eliminar1Click();
    // An empty sink proves that the check for an empty table comes before the confirmation
    // question.
    EXPECT_TRUE(sink.Shown().isEmpty());

    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // Insertion swaps the commands: adding and closing are off, confirming and cancelling are on.
    // Cancelling further down has to bring adding back.
    EXPECT_FALSE(w->pbAgregar->isEnabled());
    EXPECT_FALSE(w->Cerrar1->Enabled());
    EXPECT_TRUE(w->pbConforme->isEnabled());
    EXPECT_TRUE(w->CancelarEdicion1->Enabled());
    EXPECT_EQ(Valor(w.get(), "Codigo").toInt(), 1);
    EXPECT_EQ(Valor(w.get(), "Redondeo").toString(), "SI");
    // Deleting while a record is entered asks nothing either.
    w->Eliminar1Click();
    EXPECT_TRUE(sink.Shown().isEmpty());

    Poner(w.get(), "Descripcion", "Euro");
    w->pbConformeClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM MONEDA WHERE Codigo = 1 AND Descripcion = 'Euro'"), 1);
    // The next currency is ready at once, with the next code.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor(w.get(), "Codigo").toInt(), 2);
    // Since each confirmation opens another row, cancelling is the way out of entry. The untouched
    // row with code 2 is dropped.
    w->pbCancelarClick();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_TRUE(w->pbAgregar->isEnabled());

    // Going to the first record and then one back must show the notice and leave the cursor on
    // code 1.
    w->pbPrimeroClick();
    w->pbAnteriorClick();
    EXPECT_TRUE(Mostrado("Está Vd. en el primer registro"));
    EXPECT_EQ(Valor(w.get(), "Codigo").toInt(), 1);
}

TEST_P(VentanasMaestro, KeyChecksOnLeavingTheKey)
{
    // This row makes code 1 the taken key in the cases below.
    Sql("INSERT INTO MONEDA (Codigo, Descripcion, Redondeo) VALUES (1, 'Euro', 'SI')");
    auto w = Abrir<TfFACTMONE>();
    w->AgregarClick();
    // Each case gives the key typed, whether the column may be left, the last message expected and
    // the resulting state. The order matters: the case with 5 comes last and stays in insertion,
    // and the steps after the loop finish that row.
    struct {
        QVariant clave;
        bool sale;
        QString mensaje;
        TEstadoMaestro estado;
    } casos[] = {{10000, false, "¡ El valor debe estar entre 1 y 9999 !", TEstadoMaestro::Insercion},
                 {0, false, "¡ El valor debe estar entre 1 y 9999 !", TEstadoMaestro::Insercion},
                 // A taken code drops the new row before the rest of it is typed.
                 {1, false, kYaExiste, TEstadoMaestro::Consulta},
                 {5, true, "", TEstadoMaestro::Insercion}};
    for (const auto& c : casos) {
        sink.Clear();
        // Out-of-range keys keep the row in entry, but the taken key ends it, so a new row is
        // opened only when the case before dropped it.
        if (w->Estado() != TEstadoMaestro::Insercion)
            w->AgregarClick();
        Poner(w.get(), "Codigo", c.clave);
        EXPECT_EQ(w->SalirColumna(0), c.sale) << qPrintable(c.clave.toString());
        // No message at all reads as an empty string, which is what the accepted key 5 expects.
        EXPECT_EQ(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text, c.mensaje);
        EXPECT_EQ(w->Estado(), c.estado) << qPrintable(c.clave.toString());
    }
    // Leaving the key column stores nothing, even for an accepted key: only the row inserted at
    // the start is there.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM MONEDA"), 1);
    // A value outside Redondeo's list keeps the cell, silently.
    sink.Clear();
    // Redondeo is grid column 4. "S" is refused both on leaving the cell and on saving, so the row
    // with code 5 can't reach the table yet.
    Poner(w.get(), "Redondeo", "S");
    EXPECT_FALSE(w->SalirColumna(4));
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(sink.Shown().isEmpty());
    Poner(w.get(), "Redondeo", "NO");
    Poner(w.get(), "Decimales", 7); // offered list only
    EXPECT_TRUE(w->GrabarDatos());
    // Code 5 comes from the last case of the loop, still in entry until this save.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM MONEDA WHERE Codigo = 5 AND Decimales = 7"), 1);
    // An empty key cancels the new record.
    Poner(w.get(), "Codigo", QVariant());
    // Saving opened another new row. With its key emptied, the call returns false and the entry is
    // over as well, unlike an out-of-range key, which returns false but keeps the row.
    EXPECT_FALSE(w->SalirColumna(0));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
}

TEST_P(VentanasMaestro, KeyColumnRefusesEditsAndCtrlDeleteAsks)
{
    Sql("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('ES', 'España', 'ESP')");
    Sql("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('FR', 'Francia', 'FRA')");
    auto w = Abrir<TfNOMIPAIS>();
    w->DBGrid1->setFocus();
    // Column 0 is the key, so the typed letter below lands on a cell that refuses editing.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    QTest::keyClicks(w->DBGrid1, "X");
    EXPECT_TRUE(Mostrado("¡ No se puede modificar la clave del registro !"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PAIS WHERE Codigo = 'ES'"), 1);
    sink.Clear();
    // Script queues the answers to the questions to come. The result of EliminarLinea tells
    // whether the row went: false after NO, true after SI.
    sink.Script({"NO"});
    EXPECT_FALSE(w->EliminarLinea(Qt::ControlModifier));
    EXPECT_TRUE(Mostrado("¿ Está seguro de querer eliminar la linea ?"));
    sink.Script({"SI"});
    EXPECT_TRUE(w->EliminarLinea(Qt::ControlModifier));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PAIS"), 1);
    // Deleting a country that others name is allowed: nothing else is looked at.
    sink.Script({"SI"});
    // The menu command words its question with "registro" and the Ctrl+Delete path with "linea",
    // so each text shows which path asked. The first deletion left one country, and this one
    // empties the table.
    w->Eliminar1Click();
    EXPECT_TRUE(Mostrado("¿ Está seguro de querer eliminar el registro ?"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PAIS"), 0);
}

TEST_P(VentanasMaestro, AddWithDuplicationCopiesAllButKeyAndSecrets)
{
    // The second list names the key columns of the new table.
    Crear("SECRETO", {"Codigo smallint", "Nombre varchar(40)", "Token varchar(40)", "Config text"},
          {"Codigo"});
    // Config holds two lines, one harmless and one secret, to show that a memo is filtered by
    // entry and not blanked whole.
    Sql("INSERT INTO SECRETO (Codigo, Nombre, Token, Config) VALUES (1, 'Uno', 'abc', "
        "'Usuario=u\r\nPassword=p')");
    auto w = Abrir<TfPruebaSecretos>();
    // The checked state of the item turns a plain addition into a duplication. The record copied
    // is the current one, here code 1.
    w->Agregar->SetChecked(true);
    w->Agregar->SetCaption("&Agregar con Duplicación");
    // Changing the caption must keep the key: the action text is the new caption with F5 still
    // after the tab.
    EXPECT_EQ(w->Agregar->Action()->text(), QString::fromUtf8("&Agregar con Duplicación\tF5"));
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor(w.get(), "Codigo").toInt(), 2);
    EXPECT_EQ(Valor(w.get(), "Nombre").toString(), "Uno");
    EXPECT_TRUE(Valor(w.get(), "Token").toString().isEmpty());
    EXPECT_EQ(Valor(w.get(), "Config").toString(), "Usuario=u");
}

TEST_P(VentanasMaestro, PaymentTermsNumberAndDefault)
{
    auto w = Abrir<TfFACTPAGO>();
    // The code box is closed while browsing and opens only for a new record.
    EXPECT_FALSE(w->EditCodigo->isEnabled());
    w->AgregarClick();
    EXPECT_TRUE(w->EditCodigo->isEnabled());
    EXPECT_EQ(Valor(w.get(), "Codigo").toInt(), 1);
    EXPECT_EQ(Valor(w.get(), "DiasNaturales").toString(), "NO");
    EXPECT_EQ(Valor(w.get(), "SituacionEfectoPago").toString(), "Iniciativa Propia");
    w->pbCancelarClick();
    // The gap after 2 is deliberate. The next code is one above the highest, 7 + 1 = 8, and not
    // the free 3.
    for (int codigo : {1, 2, 7})
        Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (?, 'x')", {codigo});
    // The rows were inserted by SQL while the window was open, so it has to read the table again.
    w->pbRefrescarClick();
    w->AgregarClick();
    EXPECT_EQ(Valor(w.get(), "Codigo").toInt(), 8);
    // csDropDownList allows only a choice from the list, while csDropDown also accepts typed text.
    EXPECT_EQ(w->Combo("DomiciliacionFactura")->Style(), csDropDownList);
    EXPECT_EQ(w->Combo("CodigoPagoFacturae")->Style(), csDropDown);
    EXPECT_TRUE(w->GrabarDatos());
    // The test never sets EmitirRecibos, so the stored "SI" has to come from the defaults of a new
    // record.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM FPAGO WHERE Codigo = 8 AND EmitirRecibos = 'SI'"), 1);
}

TEST_P(VentanasMaestro, SeriesOverlapDigitsAndVatMode)
{
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (1, 6, 'Normal')");
    auto w = Abrir<TfFACTSERI>();
    w->AgregarClick();
    EXPECT_EQ(Valor(w.get(), "ModalidadIVA").toString(), "Normal");
    // With six digits, series 12 would run from 120000 to 129999, inside the 100000 to 199999 of
    // series 1, hence the overlap.
    Poner(w.get(), "Codigo", 12);
    Poner(w.get(), "NumeroDigitos", 6);
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡La serie 1 y la actual se solapan!"));
    sink.Clear();
    Poner(w.get(), "NumeroDigitos", 3);
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡ El número de dígitos debe estar entre 4 y 9 !"));
    Poner(w.get(), "Codigo", 2);
    // Four is the lowest number of digits accepted, and series 2 doesn't meet series 1.
    Poner(w.get(), "NumeroDigitos", 4);
    Poner(w.get(), "ModalidadIVA", "normal"); // the VAT list is enforced, case counting
    // Cleared so that the empty sink afterwards proves this refusal is silent, unlike the two
    // before it.
    sink.Clear();
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(sink.Shown().isEmpty());
    Poner(w.get(), "ModalidadIVA", "Sin IVA");
    Poner(w.get(), "Funcion", "Facturas de Otro Tipo"); // Función takes any text
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM SERIE WHERE Codigo = 2"), 1);
}

// The payment term and the accounting company show by name on every row and are chosen from
// their tables' names; the pick lists edit in combos; F2 puts the row into edit.
TEST_P(VentanasMaestro, SeriesChooseTermAndCompanyByName)
{
    Tabla("EMPRESA");
    Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado')");
    Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (2, 'Treinta días')");
    // The company is written through General(), not through Sql() like the terms and series, and
    // the grid still has to find its name.
    ASSERT_TRUE(General().Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (3, 'Matriz')").ok);
    // Series 1 uses term 2 and series 2 uses term 1. The crossed order shows that names are found
    // by code and not by row position.
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA, FormaPago, EmpresaContable) "
        "VALUES (1, 6, 'Normal', 2, 3)");
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA, FormaPago) VALUES (2, 6, 'Normal', 1)");
    auto w = Abrir<TfFACTSERI>();
    QAbstractItemModel* m = w->DBGrid1->model();
    // Positions in the grid, not in the table. They have to follow the order in which the window
    // lays out its columns.
    const int pago = 2, iva = 3, empresa = 7;
    EXPECT_EQ(m->headerData(pago, Qt::Horizontal).toString(), "Forma Pago");
    EXPECT_EQ(m->headerData(empresa, Qt::Horizontal).toString(), "Empresa Contable");
    EXPECT_EQ(m->columnCount(), 8); // the codes themselves are not shown
    EXPECT_EQ(m->index(0, pago).data().toString(), "Treinta días");
    EXPECT_EQ(m->index(1, pago).data().toString(), "Contado");
    EXPECT_EQ(m->index(0, empresa).data().toString(), "Matriz");
    EXPECT_EQ(m->index(1, empresa).data().toString(), "");

    QStyleOptionViewItem opcion;
    // The delegate is called directly, so the test owns the editor. Deleting it also takes it out
    // of the viewport, which therefore won't delete it again.
    std::unique_ptr<QWidget> editor(w->DBGrid1->itemDelegate()->createEditor(
        w->DBGrid1->viewport(), opcion, m->index(0, pago)));
    auto* lista = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(lista, nullptr);
    EXPECT_FALSE(lista->isEditable());
    EXPECT_EQ(lista->count(), 3); // an empty choice, then the terms
    // The new editor is created before the old one is deleted. After this line lista points to a
    // destroyed combo and must not be used.
    editor.reset(w->DBGrid1->itemDelegate()->createEditor(w->DBGrid1->viewport(), opcion,
                                                           m->index(0, iva)));
    auto* modos = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(modos, nullptr);
    // The VAT combo accepts typed text even though its list is enforced, so a wrong value is
    // caught on saving and not in the editor.
    EXPECT_TRUE(modos->isEditable());
    EXPECT_EQ(modos->count(), 7);
    editor.reset();

    w->Table1->First();
    // Setting a name stores its code: "Contado" becomes 1 in FormaPago. A name not in the table,
    // such as "Otra" below, is refused, while an empty one clears the company.
    EXPECT_TRUE(m->setData(m->index(0, pago), "Contado"));
    EXPECT_EQ(Valor(w.get(), "FormaPago").toInt(), 1);
    EXPECT_FALSE(m->setData(m->index(0, empresa), "Otra"));
    EXPECT_TRUE(m->setData(m->index(0, empresa), ""));
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Texto("SELECT FormaPago, COALESCE(EmpresaContable, 0) FROM SERIE WHERE Codigo = 1"),
              "1,0"); // no company: empty or 0

    // Key events need an active window with focus, and processEvents lets the activation take
    // effect before F2 is sent.
    w->activateWindow();
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(m->index(1, 1));
    QApplication::processEvents();
    // Without this check, a window already in edit would make the F2 expectation pass for nothing.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    QTest::keyClick(w->DBGrid1, Qt::Key_F2);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
}

TEST_P(VentanasMaestro, SeriesDeletionLooksAtInvoicesInItsRange)
{
    // Inserted by SQL, so the checks the window makes on saving don't apply to these three series.
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (0, 6, 'Normal')");
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (1, 6, 'Normal')");
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (2, 6, 'Normal')");
    auto w = Abrir<TfFACTSERI>();
    // Invoices that cannot be read do not allow the deletion.
    ASSERT_TRUE(w->Table1->FindKey({1}));
    sink.Script({"SI"});
    w->Eliminar1Click();
    // FACTURA doesn't exist yet, so the invoices can't be looked up. The user said yes, but the
    // series stays.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM SERIE WHERE Codigo = 1"), 1);
    EXPECT_TRUE(sink.Shown().last().text.startsWith(
        "No es posible eliminar la serie porque no se han podido comprobar sus facturas"));
    Tabla("FACTURA");
    // One invoice blocks two series: 100005 has six digits and starts with 1, so it belongs to
    // series 1, and it counts for series 0 too. Series 2 is left free.
    Sql("INSERT INTO FACTURA (NumeroFactura) VALUES (100005)");
    for (int codigo : {1, 0}) {
        // Both passes expect the same message, so one left from the first would hide a failure in
        // the second.
        sink.Clear();
        ASSERT_TRUE(w->Table1->FindKey({codigo}));
        sink.Script({"SI"});
        w->Eliminar1Click();
        EXPECT_TRUE(Mostrado("No es posible eliminar la serie porque tiene facturas relacionadas"))
            << codigo;
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM SERIE WHERE Codigo = ?", {codigo}), 1);
    }
    ASSERT_TRUE(w->Table1->FindKey({2}));
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM SERIE WHERE Codigo = 2"), 0);
    // The multiple deletion keeps the same rule: the series with invoices stay and are named
    // in the incidents shown at the end.
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (3, 6, 'Normal')");
    // Series 3 was added behind the open window, which must read it before the multiple deletion
    // can reach it.
    w->pbRefrescarClick();
    QString detalle;
    // Collects the incident text instead of showing it. The lambda holds detalle by reference, so
    // the string must stay alive while the viewer may be called.
    modulo->VisorDetalle = [&detalle](const QString&, const QString& d) { detalle += d; };
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM SERIE WHERE Codigo IN (0, 1)"), 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM SERIE WHERE Codigo = 3"), 0);
    // Two matches, one for each series kept: 0 and 1.
    EXPECT_EQ(detalle.count("No es posible eliminar la serie porque tiene facturas relacionadas"), 2)
        << qPrintable(detalle);
}

TEST_P(VentanasMaestro, GroupingsScalesAndContainersDecideTheirRows)
{
    {
        // Each window lives in its own block, so it is destroyed before the next one opens.
        auto w = Abrir<TfFACTAGRU>();
        w->AgregarClick();
        QStringList valores;
        for (const char* c : {"AgruparAlbaranes", "AgruparDirecciones", "AgruparAgentes",
                              "AgruparFormasPago", "AgruparSuPedido"})
            valores << Valor(w.get(), c).toString();
        // The expected values follow the order of the field names in the loop above.
        EXPECT_EQ(valores, QStringList({"SI", "NO", "NO", "NO", "SI"}));
        w->pbCancelarClick();
    }
    {
        auto w = Abrir<TfFACTBARE>();
        w->AgregarClick();
        EXPECT_EQ(Valor(w.get(), "NumeroBaremo").toInt(), 1);
        // A bracket from 1000 to 500 is refused. Equal limits, 1000 to 1000, are accepted below,
        // so only a start above the end is an error.
        Poner(w.get(), "DesdeImporte", 1000);
        Poner(w.get(), "HastaImporte", 500);
        EXPECT_FALSE(w->GrabarDatos());
        EXPECT_TRUE(Mostrado("¡ El Desde Importe no puede ser superior al Hasta Importe !"));
        Poner(w.get(), "HastaImporte", 1000);
        EXPECT_TRUE(w->GrabarDatos());
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion); // an empty new bracket is ready
        EXPECT_EQ(Valor(w.get(), "NumeroBaremo").toInt(), 2);
        w->pbCancelarClick();
    }
    {
        auto w = Abrir<TfFACTENVA>();
        EXPECT_FALSE(w->pbImprimir_Etiquetas->isEnabled()); // the label listing is not built
        w->AgregarClick();
        EXPECT_EQ(Valor(w.get(), "ContadorEtiquetas").toInt(), 0);
        Poner(w.get(), "Codigo", "CAJA");
        EXPECT_TRUE(w->GrabarDatos());
        // Saving leaves another empty row in entry, and cancelling drops it so that just CAJA
        // remains.
        w->pbCancelarClick();
        // Here Cuenta returns the counter itself, not a number of rows. Zero also proves the row
        // was stored, since a missing one would give -1.
        EXPECT_EQ(Cuenta("SELECT ContadorEtiquetas FROM ENVASE WHERE Codigo = 'CAJA'"), 0);
    }
}

TEST_P(VentanasMaestro, PhotoIsStoredOnlyWhenItIsAPicture)
{
    TTempFolder carpeta;
    const QString png = carpeta.File("foto.png");
    // Sides of different length, so that swapped width and height would show when the picture is
    // read back.
    QImage imagen(4, 3, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(png, "PNG"));
    const QString texto = carpeta.File("nota.png");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text under a .png name: the file has to be judged by its content and not by its
    // extension.
    f.write("no soy una imagen");
    f.close();

    TPanelFoto panel;
    // A photo belongs to a table name and a key, so this call has to come before saving or
    // deleting one.
    panel.MostrarRegistro("AGENTE", "7");
    EXPECT_FALSE(panel.GuardarFoto(texto));
    EXPECT_TRUE(Mostrado("El archivo " + texto + " no es una imagen válida"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM BLOBTAB"), 0);
    EXPECT_TRUE(panel.GuardarFoto(png));
    // Record 8 has no photo, so the panel must go blank and not keep the picture of record 7.
    // Moving away also means that the return to 7 has to load the stored picture.
    panel.MostrarRegistro("AGENTE", "8");
    EXPECT_TRUE(panel.Foto->Picture().isNull());
    panel.MostrarRegistro("AGENTE", "7");
    EXPECT_EQ(panel.Foto->Picture().size(), QSize(4, 3));
    // The same file that was saved above is turned down with a message when the second argument is
    // 10.
    EXPECT_TRUE(ComprobarArchivoFoto(png, 10).startsWith("La imagen"));
    // Deletes the photo of the record on show, number 7. The empty table also proves that visiting
    // record 8 stored nothing.
    EXPECT_TRUE(panel.BorrarFoto());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM BLOBTAB"), 0);
}

INSTANTIATE_FOR_ENGINES(VentanasMaestro);

// A plain TEST without the fixture: registration needs no database, so it runs once and not per
// engine.
TEST(RegistroMaestrosVentas, TheSevenWindowsAreRegistered)
{
    // Has to run before the lookups, which ask the shared registry for each window by its class
    // name.
    RegistrarMaestrosVentas();
    for (const char* clase : {"TfFACTMONE", "TfFACTPAGO", "TfFACTSERI", "TfNOMIPAIS",
                              "TfFACTAGRU", "TfFACTBARE", "TfFACTENVA"})
        EXPECT_TRUE(TRegistroClases::Instance().TieneVentana(clase)) << clase;
}

} // namespace
