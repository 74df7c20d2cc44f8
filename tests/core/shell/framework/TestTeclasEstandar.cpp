#include "core/shell/framework/TeclasEstandar.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// A data form as the areas write them: published operations the keys call by name.
class TfPRUEBTEC : public TForm
{
    Q_OBJECT
public:
    explicit TfPRUEBTEC(TTeclasEstandar& teclas)
    {
        setObjectName(QStringLiteral("fPRUEBTEC"));
        auto* layout = new QVBoxLayout(this);
        for (TEdit** e : {&Edit1, &Edit2}) {
            *e = new TEdit(this);
            layout->addWidget(*e);
        }
        Edit1->setObjectName(QStringLiteral("Edit1"));
        Edit2->setObjectName(QStringLiteral("Edit2"));
        Memo1 = new TMemo(this);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        layout->addWidget(Memo1);
        pbAceptar = new TButton(this, QStringLiteral("Aceptar"));
        pbAceptar->setObjectName(QStringLiteral("pbAceptar"));
        layout->addWidget(pbAceptar);
        teclas.Instalar(this);
        DoCreate();
    }
    TEdit* Edit1;
    TEdit* Edit2;
    TMemo* Memo1;
    TButton* pbAceptar;
    QStringList Llamadas;
    // Runs while pending events are processed, as long loops do.
    std::function<void()> DuranteAgregar;

    Q_INVOKABLE void AgregarClick(QObject*)
    {
        Llamadas << QStringLiteral("AgregarClick");
        ++Anidamiento;
        AnidamientoMaximo = std::max(AnidamientoMaximo, Anidamiento);
        if (DuranteAgregar)
            DuranteAgregar();
        --Anidamiento;
    }
    int Anidamiento = 0;
    int AnidamientoMaximo = 0;
    Q_INVOKABLE void Eliminar1Click(QObject*) { Llamadas << QStringLiteral("Eliminar1Click"); }
    Q_INVOKABLE void Buscar1Click(QObject*) { Llamadas << QStringLiteral("Buscar1Click"); }
    Q_INVOKABLE void FiltrarRegistros1Click(QObject*)
    {
        Llamadas << QStringLiteral("FiltrarRegistros1Click");
    }
    Q_INVOKABLE void pbCancelarClick(QObject*) { Llamadas << QStringLiteral("pbCancelarClick"); }
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender)
    {
        Llamadas << QStringLiteral("BuscarDatosDBEdit:") + Sender->objectName();
    }
};

// The same without any published operation.
class TfPRUEBVAC : public TForm
{
    Q_OBJECT
public:
    explicit TfPRUEBVAC(TTeclasEstandar& teclas)
    {
        Edit1 = new TEdit(this);
        new QVBoxLayout(this);
        layout()->addWidget(Edit1);
        teclas.Instalar(this);
    }
    TEdit* Edit1;
};

namespace
{

class TeclasEstandar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&m_mensajes);
        m_form = std::make_unique<TfPRUEBTEC>(m_teclas);
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        m_form->Edit1->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get(), 60000));
        EscapePulsado = false;
    }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    THeadlessMessageSink m_mensajes;
    TTeclasEstandar m_teclas;
    std::unique_ptr<TfPRUEBTEC> m_form;
};

struct TCasoCodigo {
    int key;
    Qt::KeyboardModifiers mods;
    int codigo;
};

TEST(RegistroTeclas, QtKeysBecomeTheirVirtualKeyCodes)
{
    const TCasoCodigo casos[] = {
        {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_7, Qt::NoModifier, 55},
        {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Comma, Qt::KeypadModifier, 110},
        {Qt::Key_Period, Qt::NoModifier, 190},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F11, Qt::NoModifier, 122},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Control, Qt::ControlModifier, 17},
        {Qt::Key_Down, Qt::NoModifier, 40},
    };
    for (const TCasoCodigo& c : casos)
        EXPECT_EQ(CodigoTeclaVirtual(c.key, c.mods), c.codigo) << c.key;
}

TEST(RegistroTeclas, LettersDigitsAndPadKeysAreRecordedOtherKeysAsOneBar)
{
    QString buffer;
    auto pulsar = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        RegistrarTecla(buffer, CodigoTeclaVirtual(key, mods), mods);
    };
    pulsar(Qt::Key_A);
    pulsar(Qt::Key_B);
    pulsar(Qt::Key_Control, Qt::ControlModifier);
    pulsar(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(buffer, QStringLiteral("AB|"));
    EXPECT_EQ(UltimaPalabraRegistrada(buffer), QStringLiteral("AB"));
    pulsar(Qt::Key_1, Qt::KeypadModifier);
    pulsar(Qt::Key_2);
    pulsar(Qt::Key_Return);
    pulsar(Qt::Key_Escape);
    EXPECT_EQ(buffer, QStringLiteral("AB|a2|"));
    EXPECT_EQ(UltimaPalabraRegistrada(buffer), QStringLiteral("a2"));
    EXPECT_EQ(UltimaPalabraRegistrada(QStringLiteral("|")), QString());
    EXPECT_EQ(UltimaPalabraRegistrada(QStringLiteral("XY")), QString());
}

TEST(RegistroTeclas, ALongRecordStartsAfreshWithTheNextKey)
{
    QString buffer(10000, QLatin1Char('A'));
    RegistrarTecla(buffer, 66, Qt::NoModifier);
    EXPECT_EQ(buffer.size(), 10001);
    RegistrarTecla(buffer, 67, Qt::NoModifier);
    EXPECT_EQ(buffer, QStringLiteral("C"));
}

struct TCasoDecimal {
    char tecla;
    quint16 ultima;
    bool desactivar;
    bool hora;
    char resultado;
};

TEST(RegistroTeclas, PadDecimalKeyTypesCommaOrColonInTimeFields)
{
    const TCasoDecimal casos[] = {
        {'.', 110, false, false, ','}, {'.', 110, false, true, ':'},  {'.', 110, true, true, ':'},
        {'.', 110, true, false, '.'},  {'.', 190, false, false, '.'}, {'.', 190, false, true, '.'},
        {'5', 110, false, false, '5'},
    };
    for (const TCasoDecimal& c : casos)
        EXPECT_EQ(CaracterDecimal(QLatin1Char(c.tecla), c.ultima, c.desactivar, c.hora),
                  QLatin1Char(c.resultado))
            << c.tecla << c.ultima << c.desactivar << c.hora;
}

struct TCasoFuncion {
    Qt::Key key;
    const char* operacion;
};

TEST_F(TeclasEstandar, FunctionKeysCallTheFormsPublishedOperations)
{
    const TCasoFuncion casos[] = {
        {Qt::Key_F5, "AgregarClick"},        {Qt::Key_F6, "Eliminar1Click"},
        {Qt::Key_F11, "Buscar1Click"},       {Qt::Key_F12, "FiltrarRegistros1Click"},
        {Qt::Key_Escape, "pbCancelarClick"}, {Qt::Key_F2, "BuscarDatosDBEdit:Edit1"}};
    for (const TCasoFuncion& c : casos) {
        m_form->Llamadas.clear();
        QTest::keyClick(m_form->Edit1, c.key);
        EXPECT_EQ(m_form->Llamadas, QStringList{QString::fromLatin1(c.operacion)});
    }
}

TEST_F(TeclasEstandar, ModifiedFunctionKeysDoNotCallThePlainOperations)
{
    QTest::keyClick(m_form->Edit1, Qt::Key_F6, Qt::ShiftModifier);
    QTest::keyClick(m_form->Edit1, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(m_form->Llamadas.isEmpty());
}

TEST_F(TeclasEstandar, EscapeWithAnyModifierSetsTheFlagLongLoopsWatch)
{
    QTest::keyClick(m_form->Edit1, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(EscapePulsado);
    EXPECT_TRUE(m_form->Llamadas.isEmpty());
}

TEST_F(TeclasEstandar, KeysOnAFormWithoutOperationsDoNothing)
{
    TfPRUEBVAC vacio(m_teclas);
    vacio.show();
    QApplication::setActiveWindow(&vacio);
    vacio.Edit1->setFocus();
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F11, Qt::Key_F12, Qt::Key_F2, Qt::Key_F3})
        QTest::keyClick(vacio.Edit1, key);
    EXPECT_TRUE(vacio.Edit1->hasFocus());
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

TEST_F(TeclasEstandar, ASecondKeyDuringARunningOperationDoesNotStartItAgain)
{
    m_form->DuranteAgregar = [this] {
        QTest::keyClick(m_form->Edit1, Qt::Key_F5);
        QCoreApplication::processEvents();
    };
    QTest::keyClick(m_form->Edit1, Qt::Key_F5);
    EXPECT_EQ(m_form->AnidamientoMaximo, 1);
    // Once it has ended the key starts it again.
    m_form->DuranteAgregar = nullptr;
    const auto antes = m_form->Llamadas.size();
    QTest::keyClick(m_form->Edit1, Qt::Key_F5);
    EXPECT_EQ(m_form->Llamadas.size(), antes + 1);
}

TEST_F(TeclasEstandar, EnterMovesOnLikeTabButAMemoTakesALineBreak)
{
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    EXPECT_TRUE(m_form->Edit2->hasFocus());
    QTest::keyClick(m_form->Edit2, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(m_form->Memo1->hasFocus());
    QTest::keyClicks(m_form->Memo1, QStringLiteral("uno"));
    QTest::keyClick(m_form->Memo1, Qt::Key_Return);
    QTest::keyClicks(m_form->Memo1, QStringLiteral("dos"));
    EXPECT_TRUE(m_form->Memo1->hasFocus());
    EXPECT_EQ(m_form->Memo1->toPlainText(), QStringLiteral("uno\ndos"));
}

TEST_F(TeclasEstandar, PadDecimalKeyTypesACommaAndTheMainFullStopAFullStop)
{
    QTest::keyClick(m_form->Edit1, Qt::Key_1);
    QTest::keyClick(m_form->Edit1, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(m_form->Edit1, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(m_form->Edit1, Qt::Key_Period);
    EXPECT_EQ(m_form->Edit1->text(), QStringLiteral("1,5."));
    m_teclas.DesactivarPuntoPorComaDecimal = QStringLiteral("SI");
    QTest::keyClick(m_form->Edit1, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(m_form->Edit1->text(), QStringLiteral("1,5.."));
}

TEST_F(TeclasEstandar, F3MovesTheFocusToTheAcceptButton)
{
    QTest::keyClick(m_form->Edit1, Qt::Key_F3);
    EXPECT_TRUE(m_form->pbAceptar->hasFocus());
}

TEST_F(TeclasEstandar, CtrlF5TogglesAddingWithDuplicationOnTheAddMenuItem)
{
    auto* agregar = new TMenuItem(m_form.get(), QStringLiteral("&Agregar"));
    agregar->SetName(QStringLiteral("Agregar"));
    QTest::keyClick(m_form->Edit1, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(agregar->Checked());
    EXPECT_EQ(agregar->Caption(), QStringLiteral("&Agregar con Duplicación"));
    QTest::keyClick(m_form->Edit1, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_FALSE(agregar->Checked());
    EXPECT_EQ(agregar->Caption(), QStringLiteral("&Agregar"));
    EXPECT_TRUE(m_form->Llamadas.isEmpty());
}

TEST_F(TeclasEstandar, F10RunsTheFirstEnabledVisibleMenuEntryWithThatShortcut)
{
    auto* menu = new TMainMenu(m_form.get());
    auto* archivo = new TMenuItem(menu, QStringLiteral("Archivo"));
    auto* apagado = new TMenuItem(menu, QStringLiteral("Apagado"));
    auto* oculto = new TMenuItem(menu, QStringLiteral("Oculto"));
    auto* bueno = new TMenuItem(menu, QStringLiteral("Bueno"));
    menu->Items()->Add(archivo);
    for (TMenuItem* i : {apagado, oculto, bueno}) {
        archivo->Add(i);
        i->SetShortCut(QKeySequence(Qt::Key_F10));
    }
    apagado->SetEnabled(false);
    oculto->SetVisible(false);
    QStringList ejecutados;
    for (TMenuItem* i : {apagado, oculto, bueno})
        i->OnClick = [&ejecutados, i](QObject*) { ejecutados << i->Caption(); };
    QTest::keyClick(m_form->Edit1, Qt::Key_F10);
    EXPECT_EQ(ejecutados, QStringList{QStringLiteral("Bueno")});
    EXPECT_FALSE(EjecutarShortCutMenu(menu->Items(), QKeySequence(Qt::Key_F9)));
}

TEST_F(TeclasEstandar, CtrlTAppendsTheStoredTextOfTheControlsContent)
{
    QStringList codigos;
    m_teclas.Servicios.GetTextoFromTEXTO = [&codigos](const QString& codigo) {
        codigos << codigo;
        return codigo == QLatin1String("SAL") ? QStringLiteral("Buenos días \r\n") : QString();
    };
    m_form->Edit1->setText(QStringLiteral("SAL"));
    QTest::keyClick(m_form->Edit1, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(m_form->Edit1->text(), QStringLiteral("SAL\r\nBuenos días"));
    m_form->Edit2->setFocus();
    m_form->Edit2->setText(QStringLiteral("OTRO"));
    QTest::keyClick(m_form->Edit2, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(m_form->Edit2->text(), QStringLiteral("OTRO"));
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("SAL"), QStringLiteral("OTRO")}));
}

TEST_F(TeclasEstandar, CtrlMStartsTheMessagingProgramOnlyWhenEnabled)
{
    QStringList llamadas;
    m_teclas.Servicios.EjecutarPrograma = [&llamadas](const QString& p, const QStringList& a) {
        llamadas << p.section(QLatin1Char('/'), -1) + QLatin1Char(' ') + a.join(QLatin1Char(' '));
        return true;
    };
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    const TConfiguracionInicio anterior = cfg;
    QTest::keyClick(m_form->Edit1, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(llamadas.isEmpty());
    cfg.MensajeriaInternaActivada = QStringLiteral("SI");
    // Not even a password at hand goes on the messaging program's command line.
    const QString clave = TModuloDatos::ClaveAccesoUsuarioActivo;
    TModuloDatos::ClaveAccesoUsuarioActivo = QStringLiteral("pw-visible");
    QTest::keyClick(m_form->Edit1, Qt::Key_M, Qt::ControlModifier);
    TModuloDatos::ClaveAccesoUsuarioActivo = clave;
    cfg = anterior;
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_TRUE(llamadas[0].startsWith(QStringLiteral("QUIBOWIN.EXE ")));
    EXPECT_TRUE(llamadas[0].endsWith(QStringLiteral(" Indefinida")));
    EXPECT_FALSE(llamadas[0].contains(QStringLiteral("pw-visible")));
}

// A form with a grid over rows in memory: code, name, amount and a time of day.
class TeclasRejilla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&m_mensajes);
        m_datos.columns = {{"CODIGO", ftInteger, 0},
                           {"NOMBRE", ftString, 60},
                           {"IMPORTE", ftFloat, 0},
                           {"HoraEntrada", ftDateTime, 0}};
        m_datos.source.append(
            {1, QStringLiteral("Uno"), 1.5, QDateTime(QDate(1899, 12, 30), QTime(8, 0))});
        m_datos.Open();
        m_fuente.SetDataSet(&m_datos);
        m_fuente.SetName(QStringLiteral("DataSource1"));
        m_form.setObjectName(QStringLiteral("fPRUEBREJ"));
        m_grid = new TDBGrid(&m_form);
        m_grid->setObjectName(QStringLiteral("DBGrid1"));
        m_grid->SetDataSource(&m_fuente);
        new QVBoxLayout(&m_form);
        m_form.layout()->addWidget(m_grid);
        m_teclas.Instalar(&m_form);
        m_form.show();
        QApplication::setActiveWindow(&m_form);
        m_grid->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form, 60000));
    }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    void Columna(const char* campo)
    {
        for (int i = 0; i < m_grid->Columns.Count(); ++i)
            if (m_grid->Columns[i]->FieldName == QLatin1String(campo)) {
                m_grid->setCurrentIndex(m_grid->model()->index(0, i));
                m_grid->SetSelectedIndex(i);
            }
        ASSERT_NE(m_grid->SelectedField(), nullptr) << campo;
        ASSERT_EQ(m_grid->SelectedField()->FieldName(), QLatin1String(campo));
    }
    void Tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        m_teclas.FormKeyDownStandard(&m_form, key, mods);
    }
    QChar Caracter(QChar c)
    {
        m_teclas.FormKeyPressStandard(&m_form, c);
        return c;
    }

    THeadlessMessageSink m_mensajes;
    TTeclasEstandar m_teclas;
    TMemoryDataSet m_datos;
    TDataSource m_fuente;
    TForm m_form;
    TDBGrid* m_grid = nullptr;
};

TEST_F(TeclasRejilla, PadDecimalKeyTypesAColonInATimeColumnAndACommaElsewhere)
{
    struct {
        const char* campo;
        const char* desactivar;
        char esperado;
    } casos[] = {{"IMPORTE", "NO", ','},
                 {"HoraEntrada", "NO", ':'},
                 {"IMPORTE", "SI", '.'},
                 {"HoraEntrada", "SI", ':'}};
    for (const auto& c : casos) {
        Columna(c.campo);
        m_teclas.DesactivarPuntoPorComaDecimal = QString::fromLatin1(c.desactivar);
        Tecla(Qt::Key_Period, Qt::KeypadModifier);
        EXPECT_EQ(Caracter(QLatin1Char('.')), QLatin1Char(c.esperado)) << c.campo << c.desactivar;
        Tecla(Qt::Key_Period);
        EXPECT_EQ(Caracter(QLatin1Char('.')), QLatin1Char('.')) << c.campo;
    }
}

TEST_F(TeclasRejilla, EnterInAGridBecomesTab)
{
    EXPECT_EQ(Caracter(QLatin1Char('\r')), QLatin1Char('\t'));
    int key = Qt::Key_Return;
    m_teclas.FormKeyDownStandard(&m_form, key, Qt::NoModifier);
    EXPECT_EQ(key, int(Qt::Key_Tab));
}

TEST_F(TeclasRejilla, F2OpensTheCalculatorOnAnAmountAndTheEditButtonElsewhere)
{
    m_teclas.Servicios.Calculadora = [](double& valor) {
        valor = valor * 2;
        return true;
    };
    int botones = 0;
    m_grid->OnEditButtonClick = [&botones](QObject*) { ++botones; };
    Columna("IMPORTE");
    Tecla(Qt::Key_F2);
    EXPECT_EQ(m_datos.State(), dsEdit);
    EXPECT_DOUBLE_EQ(m_datos.FieldByName(QStringLiteral("IMPORTE"))->AsFloat(), 3.0);
    EXPECT_EQ(botones, 0);
    Columna("NOMBRE");
    Tecla(Qt::Key_F2);
    EXPECT_EQ(botones, 1);
}

TEST_F(TeclasRejilla, CtrlTTakesTheLastWordTypedInTheGridAsTheCode)
{
    QStringList codigos;
    m_teclas.Servicios.GetTextoFromTEXTO = [&codigos](const QString& codigo) {
        codigos << codigo;
        return QStringLiteral("Texto guardado");
    };
    Columna("NOMBRE");
    m_datos.Edit();
    Tecla(Qt::Key_A);
    Tecla(Qt::Key_B);
    Tecla(Qt::Key_Control, Qt::ControlModifier);
    Tecla(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(codigos, QStringList{QStringLiteral("AB")});
    EXPECT_EQ(m_datos.FieldByName(QStringLiteral("NOMBRE"))->AsString(),
              QStringLiteral("Uno\r\nTexto guardado"));
}

TEST_F(TeclasRejilla, CtrlQOnAFieldMappedToNilRefusesTheJump)
{
    int creados = 0;
    m_teclas.Servicios.CrearFormulario = [&creados](const QString&) -> TForm* {
        ++creados;
        return nullptr;
    };
    m_teclas.Servicios.ClavesForaneas = [] {
        return QStringList{QStringLiteral("*.CODIGO=NIL"), QStringLiteral("*.NOMBRE=TfNOEXISTE")};
    };
    for (const char* campo : {"CODIGO", "NOMBRE", "IMPORTE"}) {
        m_mensajes.Clear();
        Columna(campo);
        Tecla(Qt::Key_Q, Qt::ControlModifier);
        ASSERT_EQ(m_mensajes.Shown().size(), 1) << campo;
        EXPECT_EQ(m_mensajes.Shown()[0].text,
                  QStringLiteral("No hay acceso al registro solicitado desde este contexto"));
    }
    EXPECT_EQ(creados, 1); // only the class the map names is asked for
}

TEST_F(TeclasRejilla, GridShortcutsReachTheGridAndTheRecordViews)
{
    QList<TDataSet*> vistos;
    m_teclas.Servicios.VisualizarCamposRegistro = [&vistos](TDataSet* ds) { vistos << ds; };
    m_teclas.Servicios.VisualizarHistorialRegistroAccesos = [&vistos](TDataSet* ds) {
        vistos << ds;
    };
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    Tecla(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(vistos, (QList<TDataSet*>{&m_datos, &m_datos}));
    EXPECT_FALSE(m_grid->Options() & dgMultiSelect);
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_grid->Options() & dgMultiSelect);
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_grid->Options() & dgMultiSelect);
}

} // namespace

#include "TestTeclasEstandar.moc"
