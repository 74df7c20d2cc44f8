#include "platform/ui/ControlesDatos.h"
#include "UiPrueba.h"
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{
// A form with a data source over CLIENTE of a real SQLite database and two edits.
class ControlesDatosDb : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        TDbEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateClientes();
        TMensajeria::Instance().SetSink(&mensajes);
        tabla = new TADOQuery(&form);
        tabla->SetName("Table1");
        tabla->SetConnection(c.get());
        tabla->SQL().SetText("SELECT * FROM CLIENTE ORDER BY Codigo");
        tabla->KeyFields = "Codigo";
        fuente = new TDataSource(&form);
        fuente->SetName("DataSource1");
        fuente->SetDataSet(tabla);
        auto* capa = new QVBoxLayout(&form);
        nombre = Edit("Nombre");
        importe = Edit("Importe");
        capa->addWidget(nombre);
        capa->addWidget(importe);
        tabla->Open();
        ASSERT_TRUE(MostrarActiva(&form));
    }
    void TearDown() override
    {
        TMensajeria::Instance().SetSink(nullptr);
        TDbEngineTest::TearDown();
    }
    TDBEdit* Edit(const QString& campo)
    {
        auto* e = new TDBEdit(&form);
        e->SetName("DBEdit" + campo);
        e->SetDataSource(fuente);
        e->SetDataField(campo);
        return e;
    }
    void Escribir(QWidget* w, const QString& texto)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_End);
        QTest::keyClicks(w, texto);
    }

    THeadlessMessageSink mensajes;
    TForm form;
    TADOQuery* tabla = nullptr;
    TDataSource* fuente = nullptr;
    TDBEdit* nombre = nullptr;
    TDBEdit* importe = nullptr;
};

TEST_P(ControlesDatosDb, ShowsTheRecordAndWritesTheTypedValueOnExit)
{
    EXPECT_EQ(nombre->Text(), "ABC");
    EXPECT_EQ(importe->Text(), "12,5");
    tabla->Next();
    EXPECT_EQ(nombre->Text(), "Bravo");

    Escribir(nombre, "X");
    EXPECT_EQ(tabla->State(), dsEdit); // AutoEdit on the first key
    EXPECT_EQ(tabla->FieldByName("Nombre")->AsString(), "Bravo");
    QTest::keyClick(nombre, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), importe);
    EXPECT_EQ(tabla->FieldByName("Nombre")->AsString(), "BravoX");
    tabla->Post();
    EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = 2").toString(), "BravoX");

    // A value typed and not yet written is written by the post itself.
    Escribir(importe, "5");
    tabla->Post();
    EXPECT_EQ(Value("SELECT Importe FROM CLIENTE WHERE Codigo = 2").toDouble(), 7.255);
}

// The first key typed into an editable combo box puts the record in edit and is kept.
TEST_P(ControlesDatosDb, AComboBoxKeepsTheFirstKeyThatPutsTheRecordInEdit)
{
    auto* combo = new TDBComboBox(&form);
    combo->SetItems({"Alfa", "Bravo"});
    combo->SetDataSource(fuente);
    combo->SetDataField("Nombre");
    form.layout()->addWidget(combo);
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "50");
    EXPECT_EQ(tabla->State(), dsEdit);
    EXPECT_EQ(combo->Text(), "50");
    combo->DoExit();
    EXPECT_EQ(tabla->FieldByName("Nombre")->AsString(), "50");
}

TEST_P(ControlesDatosDb, RefusesTypingWhenTheRecordCannotChange)
{
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
    };
    const Caso casos[] = {
        {"control de solo lectura", [this] { nombre->SetReadOnly(true); }},
        {"conjunto de solo lectura",
         [this] {
             tabla->Close();
             tabla->SetReadOnly(true);
             tabla->Open();
         }},
        {"sin AutoEdit", [this] { fuente->AutoEdit = false; }},
    };
    for (const Caso& caso : casos) {
        caso.preparar();
        Escribir(nombre, "Z");
        EXPECT_EQ(nombre->Text(), "ABC") << caso.nombre;
        EXPECT_EQ(tabla->State(), dsBrowse) << caso.nombre;
        QTest::keyClick(nombre, Qt::Key_Tab);
        EXPECT_EQ(tabla->FieldByName("Nombre")->AsString(), "ABC") << caso.nombre;
        nombre->SetReadOnly(false);
        tabla->Close();
        tabla->SetReadOnly(false);
        tabla->Open();
        fuente->AutoEdit = true;
    }
    // Without AutoEdit the dataset put in edit by code takes the typing.
    fuente->AutoEdit = false;
    tabla->Edit();
    Escribir(nombre, "Z");
    EXPECT_EQ(nombre->Text(), "ABCZ");
}

// A key field is read-only while browsing and opened when a record is added, after the
// dataset went into insert: the typing must reach it.
TEST_P(ControlesDatosDb, AControlMadeWritableDuringAnInsertTakesTheTyping)
{
    nombre->SetReadOnly(true);
    tabla->Insert();
    nombre->SetReadOnly(false);
    Escribir(nombre, "Nuevo");
    EXPECT_EQ(nombre->Text(), "Nuevo");
    QTest::keyClick(nombre, Qt::Key_Tab);
    EXPECT_EQ(tabla->State(), dsInsert);
    EXPECT_EQ(tabla->FieldByName("Nombre")->AsString(), "Nuevo");
}

TEST_P(ControlesDatosDb, AValueTheFieldRefusesKeepsTheFocusAndIsReported)
{
    importe->setFocus();
    importe->selectAll();
    QTest::keyClicks(importe, "abc");
    QTest::keyClick(importe, Qt::Key_Tab);
    // The focus comes back in a posted call once the message has been shown.
    (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == importe; }, 60000);
    EXPECT_EQ(QApplication::focusWidget(), importe);
    ASSERT_EQ(mensajes.Shown().size(), 1);
    EXPECT_EQ(mensajes.Shown().at(0).kind, "A");
    EXPECT_DOUBLE_EQ(tabla->FieldByName("Importe")->AsFloat(), 12.5);
}

INSTANTIATE_TEST_SUITE_P(Engines, ControlesDatosDb, ::testing::Values(TSqlEngine::SQLite),
                         EngineName);

// Controls with values of their own, over a dataset in memory.
class ControlesDatosMemoria : public ::testing::Test
{
protected:
    void SetUp() override
    {
        datos.columns = {{"CODIGO", ftInteger, 0},
                         {"ACTIVO", ftString, 1},
                         {"TIPO", ftString, 1},
                         {"FECHA", ftDateTime, 0},
                         {"CLIENTE", ftInteger, 0}};
        datos.source = {{1, "S", "B", FieldText::EmptyDate(), 20},
                        {2, "N", "C", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), 10}};
        lista.columns = {{"CODIGO", ftInteger, 0}, {"NOMBRE", ftString, 30}};
        lista.source = {{10, "Diez"}, {20, "Veinte"}, {30, "Treinta"}};
        fuente.SetDataSet(&datos);
        fuenteLista.SetDataSet(&lista);
        lista.Open();
        datos.Open();
    }
    TMemoryDataSet datos;
    TMemoryDataSet lista;
    TDataSource fuente;
    TDataSource fuenteLista;
};

TEST_F(ControlesDatosMemoria, CheckBoxRadioGroupDateAndLookupFollowTheRecord)
{
    TForm form;
    auto* activo = new TDBCheckBox(&form, "Activo");
    activo->ValueChecked = "S;SI";
    activo->ValueUnchecked = "N";
    activo->SetDataSource(&fuente);
    activo->SetDataField("ACTIVO");
    auto* tipo = new TDBRadioGroup(&form, "Tipo");
    tipo->SetItems({"Albarán", "Factura", "Cobro"});
    tipo->Values = {"A", "B"}; // the third item's value is its text
    tipo->SetDataSource(&fuente);
    tipo->SetDataField("TIPO");
    auto* fecha = new TDBDateEdit(&form);
    fecha->SetDataSource(&fuente);
    fecha->SetDataField("FECHA");
    auto* cliente = new TDBLookupComboBox(&form);
    cliente->KeyField = "CODIGO";
    cliente->ListField = "NOMBRE";
    cliente->SetListSource(&fuenteLista);
    cliente->SetDataSource(&fuente);
    cliente->SetDataField("CLIENTE");

    EXPECT_TRUE(activo->Checked());
    EXPECT_EQ(tipo->ItemIndex(), 1);
    EXPECT_EQ(fecha->Text(), ""); // the empty date shows blank
    EXPECT_EQ(cliente->currentText(), "Veinte");
    datos.Next();
    EXPECT_FALSE(activo->Checked());
    EXPECT_EQ(tipo->ItemIndex(), -1); // "C" is no value of the group
    EXPECT_EQ(fecha->Text(), "29/02/2024");
    EXPECT_EQ(cliente->currentText(), "Diez");

    // User changes put the record in edit and reach the fields.
    activo->click();
    EXPECT_EQ(datos.State(), dsEdit);
    tipo->Boton(2)->click();
    fecha->SetText("");
    fecha->DataLink().Modified();
    cliente->setCurrentIndex(2);
    emit cliente->activated(2);
    EXPECT_EQ(datos.FieldByName("CLIENTE")->AsInteger(), 30); // the lookup writes at once
    datos.UpdateRecord();
    EXPECT_EQ(datos.FieldByName("ACTIVO")->AsString(), "S");
    EXPECT_EQ(datos.FieldByName("TIPO")->AsString(), "Cobro");
    EXPECT_EQ(datos.FieldByName("FECHA")->AsDateTime(), FieldText::EmptyDate());
}

TEST_F(ControlesDatosMemoria, TheFirstChoiceOfTheUserSurvivesTheSwitchToEdit)
{
    TDBRadioGroup tipo(nullptr, "Tipo");
    tipo.SetItems({"A", "B", "C"});
    tipo.SetDataSource(&fuente);
    tipo.SetDataField("TIPO");
    TDBLookupComboBox cliente;
    cliente.KeyField = "CODIGO";
    cliente.ListField = "NOMBRE";
    cliente.SetListSource(&fuenteLista);
    cliente.SetDataSource(&fuente);
    cliente.SetDataField("CLIENTE");
    tipo.Boton(0)->click();
    EXPECT_EQ(datos.State(), dsEdit);
    EXPECT_EQ(tipo.ItemIndex(), 0);
    EXPECT_EQ(tipo.Value(), "A");
    datos.Cancel();
    EXPECT_EQ(tipo.ItemIndex(), 1);
    cliente.setCurrentIndex(0);
    emit cliente.activated(0);
    EXPECT_EQ(datos.FieldByName("CLIENTE")->AsInteger(), 10);
    EXPECT_EQ(cliente.currentText(), "Diez");
    datos.Cancel();
    EXPECT_EQ(cliente.currentText(), "Veinte");
    // A read-only control keeps the field's value.
    tipo.SetReadOnly(true);
    tipo.Boton(2)->click();
    EXPECT_EQ(tipo.ItemIndex(), 1);
    EXPECT_EQ(datos.State(), dsBrowse);
}

// Over no field the look-up is a choice of its own: the user's pick stands, and a key set that
// the list does not hold is kept (shown blank) across a reload of the list.
TEST_F(ControlesDatosMemoria, LookupOverNoFieldKeepsItsChoice)
{
    TDBLookupComboBox cliente;
    cliente.KeyField = "CODIGO";
    cliente.ListField = "NOMBRE";
    cliente.SetListSource(&fuenteLista);
    cliente.SetKeyValue(20);
    EXPECT_EQ(cliente.currentText(), "Veinte");
    cliente.setCurrentIndex(2);
    emit cliente.activated(2);
    EXPECT_EQ(cliente.KeyValue().toInt(), 30);
    lista.Close();
    lista.Open();
    EXPECT_EQ(cliente.currentText(), "Treinta");
    cliente.SetKeyValue(40);
    EXPECT_EQ(cliente.currentIndex(), -1);
    EXPECT_EQ(cliente.KeyValue().toInt(), 40);
}

TEST_F(ControlesDatosMemoria, DateEditReadsTheUsualSpanishForms)
{
    struct Caso {
        const char* texto;
        QDate fecha;
    };
    const Caso casos[] = {
        {"5/3/2024", QDate(2024, 3, 5)}, {"05-03-2024", QDate(2024, 3, 5)},
        {"05.03.24", QDate(2024, 3, 5)}, {"05032024", QDate(2024, 3, 5)},
        {"31/02/2024", QDate()},         {"hoy", QDate()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeerFechaUsuario(c.texto), c.fecha) << c.texto;

    TDBDateEdit fecha;
    fecha.SetDataSource(&fuente);
    fecha.SetDataField("FECHA");
    datos.Edit();
    fecha.SetText("7/1/2025");
    fecha.DataLink().Modified();
    EXPECT_TRUE(fecha.EscribirCampo());
    EXPECT_EQ(datos.FieldByName("FECHA")->AsDateTime(), QDateTime(QDate(2025, 1, 7), QTime(0, 0)));
    fecha.SetText("40/40/2025");
    fecha.DataLink().Modified();
    THeadlessMessageSink mensajes;
    TMensajeria::Instance().SetSink(&mensajes);
    EXPECT_FALSE(fecha.EscribirCampo());
    TMensajeria::Instance().SetSink(nullptr);
    EXPECT_EQ(mensajes.Shown().size(), 1);
}

TEST_F(ControlesDatosMemoria, HelpersFindTheSourceAndFieldOfAControl)
{
    TDBText texto;
    texto.SetDataSource(&fuente);
    texto.SetDataField("TIPO");
    EXPECT_EQ(texto.text(), "B");
    EXPECT_TRUE(EsControlDatos(&texto));
    EXPECT_EQ(DataSourceDe(&texto), &fuente);
    EXPECT_EQ(DataFieldDe(&texto), "TIPO");
    QLabel plano;
    EXPECT_FALSE(EsControlDatos(&plano));
    EXPECT_EQ(DataSourceDe(&plano), nullptr);
}
} // namespace

// Escape first drops the text typed into a data control; only the next one reaches the form,
// whose Escape cancels the whole record.
TEST_F(ControlesDatosMemoria, EscapeFirstDropsTheTypedTextThenReachesTheForm)
{
    TForm form;
    form.KeyPreview = true;
    int escapes = 0;
    form.OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape)
            ++escapes;
    };
    auto* tipo = new TDBEdit(&form);
    tipo->SetDataSource(&fuente);
    tipo->SetDataField("TIPO");
    ASSERT_TRUE(MostrarActiva(&form));
    datos.Edit();
    tipo->setFocus();
    tipo->selectAll();
    QTest::keyClicks(tipo, "C");
    ASSERT_EQ(tipo->text(), "C");
    QTest::keyClick(tipo, Qt::Key_Escape);
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(tipo->text(), "B");
    QTest::keyClick(tipo, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
}

// Clicks land on a data memo's text area: a double click there runs the memo's double-click
// event once, as on a plain memo.
TEST_F(ControlesDatosMemoria, ADoubleClickOnAMemosTextRunsItsEvent)
{
    TForm form;
    auto* capa = new QVBoxLayout(&form);
    auto* datosMemo = new TDBMemo(&form);
    datosMemo->SetDataSource(&fuente);
    datosMemo->SetDataField("TIPO");
    auto* memo = new TMemo(&form);
    capa->addWidget(datosMemo);
    capa->addWidget(memo);
    ASSERT_TRUE(MostrarActiva(&form));
    for (QPlainTextEdit* control : {static_cast<QPlainTextEdit*>(datosMemo), static_cast<QPlainTextEdit*>(memo)}) {
        int dobles = 0;
        dynamic_cast<TControlEvents*>(control)->OnDblClick = [&dobles](QObject*) { ++dobles; };
        QTest::mouseDClick(control->viewport(), Qt::LeftButton);
        EXPECT_EQ(dobles, 1) << control->metaObject()->className();
    }
}

// The empty date shows blank in an edit too, and a time of day kept on it as the time alone.
TEST_F(ControlesDatosMemoria, AnEditShowsTheEmptyDateBlankAndATimeOnItAlone)
{
    TDBEdit fecha;
    fecha.SetDataSource(&fuente);
    fecha.SetDataField("FECHA");
    EXPECT_EQ(fecha.text(), "");
    datos.Edit();
    datos.FieldByName("FECHA")->SetValue(QDateTime(QDate(1899, 12, 30), QTime(5, 2, 28)));
    EXPECT_EQ(fecha.text(), "05:02:28");
    datos.FieldByName("FECHA")->SetValue(QVariant());
    EXPECT_EQ(fecha.text(), "");
    datos.Next();
    EXPECT_EQ(fecha.text(), "29/02/2024");
}

// The field masks' notation read as Qt's: required and optional digits swapped, '!' left to the
// reading, the blank character after the second ";" ("_" unless given), a Qt mask character
// kept as a literal.
TEST(MascaraEdicion, TheFieldMaskNotationBecomesQtsInputMask)
{
    struct Caso {
        const char* mascara;
        const char* qt;
    };
    const Caso casos[] = {
        {"!90:00:00;1; ", "09:99:99"}, // a blank of " " is Qt's own and not repeated
        {"00/00/0000;1;_", "99/99/9999;_"},
        {">LL-000;1;*", ">AA-999;*"},
        {"#99;0", "#00;_"},
        {"H\\0-9", "\\H\\0-0;_"},
        {"", ""},
    };
    for (const Caso& k : casos) {
        TDBEdit e;
        e.SetEditMask(QString::fromLatin1(k.mascara));
        EXPECT_EQ(e.EditMask(), QString::fromLatin1(k.mascara));
        EXPECT_EQ(e.inputMask(), QString::fromLatin1(k.qt)) << k.mascara;
    }
}
