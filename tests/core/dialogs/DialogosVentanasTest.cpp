// The dialogs that need no database, driven as a user would: open, type, click, read.
#include "DialogosTestSupport.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/TfGENERINI.h"
#include "core/dialogs/TfGENESELE.h"
#include "core/dialogs/TfGENETEXT.h"
#include "core/dialogs/TfGENEVLIS.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Controles.h"

#include <QComboBox>
#include <QListWidget>
#include <QToolButton>

namespace
{

class DialogosVentanas : public ::testing::Test
{
protected:
    void SetUp() override { TMensajeria::Instance().SetSink(&sink); }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    THeadlessMessageSink sink;
};

} // namespace

TEST_F(DialogosVentanas, EditorINIMuestraLaFusionYDevuelveLoEditado)
{
    QStringList vistas;
    AlMostrar<TfGENERINI>([&](TfGENERINI* v) {
        vistas = v->LineasEditadas();
        EXPECT_EQ(v->StringGrid->Cells(0, 0), "Clave");
        EXPECT_EQ(v->StringGrid->Cells(1, 0), "Dato");
        EXPECT_EQ(v->Caption(), "Editor de Registro INI");
        TeclearCelda(v->StringGrid, 2, 1, "nuevo");
        Pulsar(v->pbAceptar);
    });
    const QString r = EditarRegistroINI("A=1\r\nB=2\r\n", "B=\r\nC=9\r\n", {}, "Clave;Dato");
    // The caller's own key C is neither lost nor moved before the known ones.
    EXPECT_EQ(vistas, QStringList({"A=1", "B=", "C=9"}));
    EXPECT_EQ(r, "A=1\r\nB=nuevo\r\nC=9\r\n");
}

TEST_F(DialogosVentanas, EditorINICanceladoDevuelveElTextoSinCambiosOCancelada)
{
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        TeclearCelda(v->StringGrid, 1, 1, "perdido");
        Pulsar(v->pbCancelar);
    });
    // Written back by a caller, the answer changes nothing: not the values, not the keys.
    EXPECT_EQ(EditarRegistroINI("A=1\r\nB=2", "A=5\r\nX=1"), "A=5\r\nX=1");
    AlMostrar<TfGENERINI>([](TfGENERINI* v) { Pulsar(v->pbCancelar); });
    EXPECT_EQ(EditarRegistroINI("A=1", "A=5", "T", "a;b", {}, "Accion=CancelacionEfectiva"),
              "Cancelada");
}

TEST_F(DialogosVentanas, EditorINIOpcionesDeClave)
{
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        EXPECT_TRUE(v->OpcionesLineas.contains("Colores=ELLIPSIS_VALORES:X,Y*,Z*"));
        EXPECT_EQ(v->Descripcion->Caption(), "Texto de ayuda");
        EXPECT_EQ(v->Caption(), "Mi título");
        // A "," list gives a drop-down list of the choices.
        auto* combo = qobject_cast<QComboBox*>(v->StringGrid->cellWidget(2, 1));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 2);
        combo->setCurrentIndex(1);
        // The ellipsis of a value list opens the multiple choice with the current marks.
        auto* elipsis = v->StringGrid->findChild<QToolButton*>("ElipsisFila1");
        ASSERT_NE(elipsis, nullptr);
        AlMostrar<TfGENESELE>([](TfGENESELE* s) {
            EXPECT_EQ(s->Caption(), "Seleccione los valores");
            EXPECT_EQ(s->Seleccionadas(), QStringList({"Y", "Z"}));
            s->ListBox1->item(0)->setSelected(true);
            s->ListBox1->item(2)->setSelected(false);
            Pulsar(s->pbAceptar);
        });
        Pulsar(elipsis);
        EXPECT_EQ(v->StringGrid->Cells(1, 1), "X,Y");
        Pulsar(v->pbAceptar);
    });
    const QString r = EditarRegistroINI(
        "Colores=\r\nActivo=NO", "Colores=Y,Z\r\nActivo=NO", "Mi título", "Clave;Valor",
        "Colores=ELLIPSIS_VALORES:X,Y,Z\r\nActivo=SI,NO", "Descripcion=Texto de ayuda");
    EXPECT_EQ(r, "Colores=X,Y\r\nActivo=NO\r\n");
}

TEST_F(DialogosVentanas, EditorINIUnaOpcionEntreComillasConservaSuComa)
{
    QStringList elementos;
    AlMostrar<TfGENERINI>([&](TfGENERINI* v) {
        auto* combo = qobject_cast<QComboBox*>(v->StringGrid->cellWidget(1, 1));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            elementos << combo->itemText(i);
        Pulsar(v->pbAceptar);
    });
    const QStringList terminos{"EXW (Ex works)", "CIF (Cost, insurance and freight) Puerto", "DAP"};
    EditarRegistroINI("Incoterms=", "", {}, {}, "Incoterms=" + ListaOpciones(terminos));
    EXPECT_EQ(elementos, terminos);
}

TEST_F(DialogosVentanas, EditorINIRangoPideDesdeYHasta)
{
    sink.Script({"A1", "B9"});
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        Pulsar(v->StringGrid->findChild<QToolButton*>("ElipsisFila1"));
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(EditarRegistroINI("Rango=", "", {}, {}, "Rango=ELLIPSIS_RANGO"), "Rango=A1..B9\r\n");
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown().at(0).text, "Introduzca el valor Desde para Rango");
    EXPECT_EQ(sink.Shown().at(1).text, "Introduzca el valor Hasta para Rango");
    // Unanswered prompts keep what they proposed: the bounds of the current value.
    struct TCaso {
        const char* actual;
        const char* resultado;
    };
    for (const TCaso& c : {TCaso{"100..200", "Rango=100..200\r\n"}, TCaso{"5", "Rango=5..\r\n"}}) {
        AlMostrar<TfGENERINI>([](TfGENERINI* v) {
            Pulsar(v->StringGrid->findChild<QToolButton*>("ElipsisFila1"));
            Pulsar(v->pbAceptar);
        });
        EXPECT_EQ(EditarRegistroINI("Rango=", QStringLiteral("Rango=") + c.actual, {}, {},
                                    "Rango=ELLIPSIS_RANGO"),
                  c.resultado);
    }
}

TEST_F(DialogosVentanas, EditorINIOcultaLosSecretosYLosDevuelveSinCambios)
{
    struct TCaso {
        const char* clave;
        bool secreta;
    };
    const TCaso casos[] = {{"ClaveAccesoSMTP", true},      {"ClaveAccesoSMTP(Masivo)", true},
                           {"ChatGPTAPIKey", true},        {"PasswordCertificado", true},
                           {"passwordFTP", true},          {"CodigoUsuarioSMTP", false},
                           {"LangModel", false},           {"NivelClaveAcceso", false}};
    for (const TCaso& c : casos)
        EXPECT_EQ(EsClaveSecreta(c.clave), c.secreta) << c.clave;

    QString visible;
    AlMostrar<TfGENERINI>([&](TfGENERINI* v) {
        // The key's text is nowhere on screen: the cell holds no text, its editor is masked.
        auto* edit = v->StringGrid->findChild<QLineEdit*>("SecretoFila2");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_NE(edit->displayText(), "s3creta");
        visible = v->StringGrid->item(2, 1) ? v->StringGrid->item(2, 1)->text() : QString();
        auto* api = v->StringGrid->findChild<QLineEdit*>("SecretoFila3");
        ASSERT_NE(api, nullptr);
        api->setText("nueva");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(EditarRegistroINI("ServidorSMTP=\r\nClaveAccesoSMTP=\r\nChatGPTAPIKey=",
                                "ServidorSMTP=smtp.x\r\nClaveAccesoSMTP=s3creta\r\nChatGPTAPIKey=k"),
              "ServidorSMTP=smtp.x\r\nClaveAccesoSMTP=s3creta\r\nChatGPTAPIKey=nueva\r\n");
    EXPECT_TRUE(visible.isEmpty());
    for (const auto& e : sink.Shown())
        EXPECT_FALSE(e.text.contains("s3creta"));
}

TEST_F(DialogosVentanas, EditorINIOpcionSecretoEnmascaraCualquierClave)
{
    // A user name at an outside service is as hidden as a password when marked "SECRETO".
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        auto* edit = v->StringGrid->findChild<QLineEdit*>("SecretoFila1");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(v->StringGrid->item(1, 1) == nullptr || v->StringGrid->item(1, 1)->text().isEmpty());
        EXPECT_EQ(v->StringGrid->findChild<QLineEdit*>("SecretoFila2"), nullptr);
        edit->setText("pedro");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(EditarRegistroINI("Usuario=\r\nURL=", "Usuario=juan\r\nURL=u", {}, {},
                                "Usuario=SECRETO"),
              "Usuario=pedro\r\nURL=u\r\n");
}

TEST_F(DialogosVentanas, EditorINIFilaMarcadaNoSeEditaYElipsisSimpleNoAbreNada)
{
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        // "(*)" locks its row: it can be neither selected nor edited.
        EXPECT_FALSE(v->StringGrid->item(1, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(v->StringGrid->item(1, 1)->flags() & Qt::ItemIsSelectable);
        // A plain ellipsis keeps what is typed and opens nothing.
        Pulsar(v->StringGrid->findChild<QToolButton*>("ElipsisFila2"));
        v->StringGrid->findChild<QLineEdit*>("ValorFila2")->setText("libre");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(EditarRegistroINI("Fijo(*)=1\r\nNotas=", "", {}, {}, "Notas=ELLIPSIS"),
              "Fijo(*)=1\r\nNotas=libre\r\n");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(DialogosVentanas, EditorINIRecuerdaSuFormato)
{
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        EXPECT_EQ(v->width(), 500);
        EXPECT_EQ(v->height(), 300);
        v->resize(510, 310);
        Pulsar(v->pbCancelar);
    });
    EditarRegistroINI("A=1", "", {}, {}, {}, "Formato=0,0,500,300");
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        EXPECT_EQ(v->width(), 510);
        Pulsar(v->pbCancelar);
    });
    EditarRegistroINI("A=1", "", {}, {}, {}, "Formato=0,0,0,0");
}

TEST_F(DialogosVentanas, InstruccionesUsanSusTitulos)
{
    AlMostrar<TfGENERINI>([](TfGENERINI* v) {
        EXPECT_EQ(v->Caption(), "Mantenimiento de Instrucciones");
        EXPECT_EQ(v->StringGrid->Cells(0, 0), "Instrucción");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(MantenerRegistroInstrucciones("Portes=Debidos\r\n"), "Portes=Debidos\r\n");
}

TEST_F(DialogosVentanas, EditarTexto)
{
    AlMostrar<TfGENETEXT>([](TfGENETEXT* v) {
        EXPECT_EQ(v->Caption(), "Notas");
        EXPECT_EQ(v->width(), 333);
        v->Memo1->selectAll();
        QTest::keyClicks(v->Memo1, "otro");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(EditarTexto("Titulo=Notas\r\nFormato=10,10,333,222", "uno"), "otro");
    AlMostrar<TfGENETEXT>([](TfGENETEXT* v) {
        QTest::keyClicks(v->Memo1, "xyz");
        Pulsar(v->pbCancelar);
    });
    EXPECT_EQ(EditarTexto("Titulo=Notas", "uno"), "uno");
}

TEST_F(DialogosVentanas, SeleccionOpcionesMarcadaConAsterisco)
{
    AlMostrar<TfGENESELE>([](TfGENESELE* v) {
        EXPECT_EQ(v->ListBox1->item(1)->text(), "Rojo");
        EXPECT_TRUE(v->ListBox1->font().bold());
        EXPECT_FALSE(v->Descripcion->isVisibleTo(v));
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(SeleccionOpciones("Titulo=Color", "Azul\r\n*Rojo\r\nVerde"), "Rojo");
}

TEST_F(DialogosVentanas, SeleccionOpcionesMultipleOrdenadaYCancelada)
{
    AlMostrar<TfGENESELE>([](TfGENESELE* v) {
        EXPECT_EQ(v->MainMenu1, nullptr);
        EXPECT_FALSE(v->ListBox1->font().bold());
        EXPECT_EQ(v->Descripcion->Caption(), "Elija");
        EXPECT_EQ(v->ListBox1->item(0)->text(), "a");
        v->ListBox1->item(0)->setSelected(true);
        v->ListBox1->item(2)->setSelected(true);
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(SeleccionOpciones("Modo=Multiple\r\nOpciones=Ordenada,MenuOFF\r\nFont=Normal\r\n"
                                "Descripcion=Elija",
                                "c\r\na\r\nb\r\n"),
              "a\r\nc");
    AlMostrar<TfGENESELE>([](TfGENESELE* v) { Pulsar(v->pbCancelar); });
    EXPECT_EQ(SeleccionOpciones("Opciones=AccionCancelarON", "a"), "Cancelar");
    AlMostrar<TfGENESELE>([](TfGENESELE* v) { Pulsar(v->pbCancelar); });
    EXPECT_EQ(SeleccionOpciones("", "a"), "");
}

TEST_F(DialogosVentanas, MantenimientoRegistro)
{
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) {
        EXPECT_EQ(v->Caption(), "Datos");
        EXPECT_EQ(v->Modo(), "VisorAgregarDatos");
        EXPECT_EQ(v->StringGrid->Cells(0, 0), "      Campo"); // room for the adjust button
        EXPECT_EQ(v->StringGrid->Cells(1, 1), "ABC");
        EXPECT_EQ(v->StringGrid->Cells(1, 2), "08:30:00");
        EXPECT_EQ(v->StringGrid->Cells(1, 3), "");
        EXPECT_EQ(v->ListaTablasConexion.value(0), "CLIENTE>Codigo>>");
        EXPECT_EQ(v->Opciones, "RespetarNombresCampos");
        TeclearCelda(v->StringGrid, 3, 1, "texto");
        Pulsar(v->pbGrabar);
    });
    const QString r = MantenimientoRegistro(
        "Titulo=Datos\r\nOpciones=RespetarNombresCampos\r\n"
        "DefinicionCampos=Codigo,ftString,10,,CLIENTE;HoraInicio,ftDateTime;Notas,ftMemo",
        "ABC\r\n30/12/1899 08:30:00");
    EXPECT_EQ(r, "Codigo=ABC\r\nHoraInicio=08:30:00\r\nNotas=texto\r\n");
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) { Pulsar(v->pbCancelar); });
    EXPECT_EQ(MantenimientoRegistro("DefinicionCampos=A,ftString", "x"), "");
}

namespace
{

// A viewer of the given mode over one row per name (values "v" + row).
void LlenarVisor(TfGENEVLIS& v, const QStringList& nombres)
{
    v.StringGrid->SetRowCount(nombres.size() + 1);
    v.StringGrid->SetCells(0, 0, "Campo");
    v.StringGrid->SetCells(1, 0, "Valor");
    for (int i = 0; i < nombres.size(); ++i) {
        v.StringGrid->SetCells(0, i + 1, nombres.at(i));
        v.StringGrid->SetCells(1, i + 1, QString("v%1").arg(i + 1));
    }
}

} // namespace

TEST_F(DialogosVentanas, VisorTeclasDeCierrePorModo)
{
    const struct {
        const char* modo;
        int tecla;
        Qt::KeyboardModifiers mods;
        bool cierra;
    } casos[] = {
        {"VisorCampos", Qt::Key_Z, Qt::ControlModifier, true},
        {"VisorCampos", Qt::Key_Escape, Qt::NoModifier, true},
        {"VisorAgregarDatos", Qt::Key_Escape, Qt::NoModifier, true},
        {"VisorAgregarDatos", Qt::Key_Z, Qt::ControlModifier, false},
        {"VisorAgregarDatos", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true},
        {"VisorCamposUsuario", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true},
        {"VisorCampos", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, false},
    };
    for (const auto& c : casos) {
        TfGENEVLIS visor(c.modo);
        LlenarVisor(visor, {"Codigo", "Nombre"});
        bool abierta = true;
        AlMostrar<TfGENEVLIS>([&](TfGENEVLIS* v) {
            EXPECT_EQ(v->PanelControl->isVisible(), QString(c.modo) != "VisorCampos") << c.modo;
            // Shortcuts reach only the active window: on a loaded machine activation can lag.
            v->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(v, 60000)) << c.modo;
            QTest::keyClick(v->StringGrid, Qt::Key(c.tecla), c.mods);
            // The window hides once its modal loop ends; the result says it is ending.
            abierta = int(v->ModalResult) == mrNone;
            if (abierta)
                v->ModalResult = mrCancel;
        });
        visor.ShowModal();
        EXPECT_EQ(!abierta, c.cierra) << c.modo << " " << c.tecla;
    }
}

TEST_F(DialogosVentanas, VisorEligeDeValoresFijosYLosValida)
{
    const QString parametros = "Titulo=Datos\r\nDefinicionCampos=ColorFondo,ftString,,,,Rojo/Verde";
    AlMostrar<TfGENEVLIS>([this](TfGENEVLIS* v) {
        EXPECT_EQ(v->NombreMostrado(1), "Color Fondo");
        // F2 on the row offers the fixed values.
        AlMostrar<TfGENESELE>([](TfGENESELE* s) {
            EXPECT_EQ(s->Caption(), "Selección de Color Fondo");
            ASSERT_EQ(s->ListBox1->count(), 2);
            s->ListBox1->setCurrentRow(1);
            Pulsar(s->pbAceptar);
        });
        v->StringGrid->setCurrentCell(1, 1);
        QTest::keyClick(v->StringGrid, Qt::Key_F2);
        EXPECT_EQ(v->StringGrid->Cells(1, 1), "Verde");
        // A value that is not listed is refused and the window stays.
        TeclearCelda(v->StringGrid, 1, 1, "Azul");
        Pulsar(v->pbGrabar);
        EXPECT_EQ(int(v->ModalResult), mrNone);
        ASSERT_FALSE(sink.Shown().isEmpty());
        EXPECT_EQ(sink.Shown().back().text, "¡El valor para el campo Color Fondo es incorrecto!");
        // Upper and lower case do not matter.
        TeclearCelda(v->StringGrid, 1, 1, "rOJO");
        Pulsar(v->pbGrabar);
    });
    EXPECT_EQ(MantenimientoRegistro(parametros, "Rojo"), "ColorFondo=rOJO\r\n");
}

TEST_F(DialogosVentanas, VisorEditaCadaMemoEnSuEditor)
{
    TfGENEVLIS visor("VisorAgregarDatos");
    LlenarVisor(visor, {"Notas", "Observaciones", "Codigo"});
    const QChar y(0xFF);
    visor.ListaCamposMemo = QString("Notas") + y + "uno·dos\r\nObservaciones" + y + "tres\r\n";
    QStringList titulos, textos;
    AlMostrar<TfGENEVLIS>([&](TfGENEVLIS* v) {
        for (int fila : {1, 2, 1}) {
            AlMostrar<TfGENETEXT>([&](TfGENETEXT* t) {
                titulos << t->Caption();
                textos << t->Memo1->toPlainText();
                t->Memo1->selectAll();
                QTest::keyClicks(t->Memo1, QString("a%1").arg(fila));
                QTest::keyClick(t->Memo1, Qt::Key_Return);
                QTest::keyClicks(t->Memo1, "b");
                Pulsar(t->pbAceptar);
            });
            QTest::mouseDClick(
                v->StringGrid->viewport(), Qt::LeftButton, {},
                v->StringGrid->visualItemRect(v->StringGrid->item(fila, 1)).center());
        }
        EXPECT_EQ(v->StringGrid->Cells(1, 1), "a1·b");
        EXPECT_EQ(v->StringGrid->Cells(1, 2), "a2·b");
        v->ModalResult = mrCancel;
    });
    visor.ShowModal();
    ASSERT_EQ(titulos.size(), 3);
    EXPECT_EQ(titulos.at(0), "Contenido del Campo: " + AbreviarTexto("Notas", 1));
    EXPECT_EQ(textos.at(0), "uno\ndos");
    EXPECT_EQ(textos.at(1), "tres");
    EXPECT_EQ(textos.at(2), "a1\nb"); // the second edit starts from the first one's text
}

TEST_F(DialogosVentanas, VisorFilaBloqueadaYPosicionRecordada)
{
    TfGENEVLIS::Ubicacion.Limpiar();
    int anchoDiseno = 0;
    {
        TfGENEVLIS visor("VisorAgregarDatos");
        LlenarVisor(visor, {"Codigo(*)", "Nombre"});
        anchoDiseno = visor.width();
        AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) {
            EXPECT_FALSE(v->StringGrid->item(1, 1)->flags() & Qt::ItemIsEditable);
            EXPECT_TRUE(v->StringGrid->item(2, 1)->flags() & Qt::ItemIsEditable);
            v->StringGrid->setCurrentCell(2, 1);
            v->StringGrid->setCurrentCell(1, 1); // refused: stays on the unlocked row
            EXPECT_EQ(v->StringGrid->currentRow(), 2);
            v->move(40, 50);
            v->resize(v->width() + 100, v->height() - 10);
            v->ModalResult = mrCancel;
        });
        visor.ShowModal();
    }
    TfGENEVLIS segundo("VisorCampos");
    EXPECT_EQ(segundo.pos(), QPoint(40, 50));
    EXPECT_EQ(segundo.width(), anchoDiseno);
    EXPECT_EQ(segundo.height(), TfGENEVLIS::Ubicacion.Height);
    TfGENEVLIS::Ubicacion.Limpiar();
}
