// The personal configuration as a user drives it: what an empty user section shows, what is
// written and in which order, when the dashboard's positions are reset, the warning on small
// main windows, the restart question; and the password change on both engines (refused with a
// wrong password, stored as a hash, empty only after the second confirmation).
#include "DialogosTestSupport.h"

#include "core/data/module/ClaveAcceso.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/TfGENECUSR.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Controles.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QListWidget>

namespace
{

// Records whether each prompt hid what was typed.
class TSinkEnmascarado : public THeadlessMessageSink
{
public:
    // Only calls of kind "P" are recorded. The base class still produces the answer, so a script
    // works here exactly as it does with the plain headless sink. Both lists grow together, one
    // entry per prompt.
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override
    {
        if (kind == QLatin1String("P")) {
            enmascarados << masked;
            propuestas << defaultAnswer;
        }
        return THeadlessMessageSink::Show(kind, text, defaultAnswer, masked);
    }
    // Nothing in this class empties the two lists, so a test clears them before the exchange whose
    // prompts it wants to compare exactly.
    QList<bool> enmascarados;
    QStringList propuestas;
};

// A configuration file of its own, the restart observed instead of done.
class TEntornoPersonal
{
public:
    TEntornoPersonal()
    {
        // The copy has to be taken before the path changes, otherwise the destructor would put
        // back a path into this object's temporary folder.
        guardada = ConfiguracionInicio();
        ConfiguracionInicio().ArchivoConfiguracion = carpeta.File("XOQWIN.INI");
        // Only a general section is written. The user's section gets no keys here, so each test
        // stores the ones it needs.
        Escribir("[Configuración]\r\nAspectoAplicacion=Basic\r\n");
        reinicioAnterior = ReinicioAplicacion();
        // The global callback keeps a pointer to this object. The destructor puts the previous
        // callback back first, because a later restart request would otherwise count into a
        // destroyed object.
        ReinicioAplicacion() = [this] { ++reinicios; };
    }
    ~TEntornoPersonal()
    {
        ReinicioAplicacion() = reinicioAnterior;
        ConfiguracionInicio() = guardada;
    }
    // Truncates the file, so keys stored earlier are lost. The text goes out as UTF-8 because the
    // section name has an accent.
    void Escribir(const QString& texto)
    {
        QFile f(carpeta.File("XOQWIN.INI"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.toUtf8());
    }
    // "(nada)" is a marker that no test stores, so reading it back means that the key yields no
    // value of its own.
    static QString Leer(const QString& clave, const QString& defecto = QStringLiteral("(nada)"))
    {
        return LeerValorArchivoINI({}, TfGENECUSR::SeccionUsuario(), clave, defecto);
    }
    static void Grabar(const QString& clave, const QString& valor)
    {
        GrabarValorArchivoINI({}, TfGENECUSR::SeccionUsuario(), clave, valor);
    }

    // Declared first, so the folder exists before the constructor body asks it for a path and is
    // the last member to be destroyed.
    TTempFolder carpeta;
    TConfiguracionInicio guardada;
    std::function<void()> reinicioAnterior;
    int reinicios = 0;
};

class ConfiguracionPersonal : public ::testing::Test
{
protected:
    // The sink is registered in a process-wide object but lives in the fixture. TearDown has to
    // unregister it before the fixture, and the sink with it, is destroyed.
    void SetUp() override { TMensajeria::Instance().SetSink(&sink); }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    // Looks for the exact text among all the messages held by the sink, since the one wanted need
    // not be the last: the restart question may follow it.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    THeadlessMessageSink sink;
    TEntornoPersonal entorno;
};

// The order counts twice: it is the expected writing order, and it matches the positions in
// EditDiagnostico. Index 2, for example, is DiagnosticoRealizacionBackupBD.
const QStringList kDiagnosticos = {"DiagnosticoConfiguracionRegistro", "DiagnosticoComprobacionDLLs",
                                   "DiagnosticoRealizacionBackupBD", "DiagnosticoAgenteMSSQL",
                                   "DiagnosticoPswMSSQL"};
// Compared as a whole with the message shown, so a change of wording in the dialog needs the same
// change here.
const QString kAvisoDimensiones =
    QStringLiteral("Tenga en cuenta que, en dimensiones críticas de la Ventana Principal, la "
                   "visualización de ciertos elementos puede verse afectada");
const QString kPreguntaReinicio =
    QStringLiteral("Para hacer efectivos los cambios realizados es necesario reiniciar la "
                   "aplicación. ¿Desea hacerlo ahora?");

TEST_F(ConfiguracionPersonal, UnaSeccionVaciaMuestraLosValoresPorDefecto)
{
    TfGENECUSR v;
    EXPECT_EQ(v.Caption(), "Configuración Personal");
    EXPECT_EQ(v.PageControl1->PageCount(), 5);
    EXPECT_EQ(v.PageControl1->ActivePageIndex(), 0);
    EXPECT_FALSE(v.EditAnularModalidadCoat->Checked());
    // "Jativa" is selected only when such a theme is installed; none is here.
    EXPECT_EQ(v.EditAspectoAplicacion->ItemIndex(), v.EditAspectoAplicacion->findText("Jativa"));
    // Only the first two entries are fixed; the rest of the list is not compared, because it can
    // depend on the installed themes.
    EXPECT_EQ(v.EditAspectoAplicacion->Items().mid(0, 2), QStringList({"Windows", "Basic"}));
    EXPECT_EQ(v.EditMagnificacionAplicacion->Text(), "Auto");
    EXPECT_EQ(v.EditDimensionesVentanaPrincipal->Text(), "FullScreen");
    EXPECT_EQ(v.EditDimensionesVentanaPrincipal->count(), 14);
    EXPECT_EQ(v.EditModalidadInterfazOperativa->Text(), "Tabulada");
    EXPECT_EQ(v.EditSituacionInicialMiDashboard->Text(), "Desactivado");
    EXPECT_EQ(v.EditCfgMiDashboardDefault->count(), 0);
    ASSERT_EQ(v.EditDiagnostico.size(), 5);
    // With no key stored each diagnostic counts as switched on; a user has to turn one off
    // explicitly.
    for (TCheckBox* c : v.EditDiagnostico)
        EXPECT_TRUE(c->Checked()) << c->Name().toStdString();
    EXPECT_EQ(v.EditCertificadoFirmaElectronica->Text(), "");
    EXPECT_EQ(v.EditCertificadoOrganismoTributario->Text(), "");
    EXPECT_EQ(v.EditTipoUbicacionCertificado->Text(), "");
    // The traditional look locks theme, magnification and size, not the interface mode.
    EXPECT_TRUE(v.EditAspectoAplicacion->isEnabled());
    // Uses click() so that the change arrives as a user's would: the box goes from unchecked to
    // checked and the dependent controls react.
    v.EditAnularModalidadCoat->click();
    EXPECT_FALSE(v.EditAspectoAplicacion->isEnabled());
    EXPECT_FALSE(v.EditMagnificacionAplicacion->isEnabled());
    EXPECT_FALSE(v.EditDimensionesVentanaPrincipal->isEnabled());
    EXPECT_TRUE(v.EditModalidadInterfazOperativa->isEnabled());
}

TEST_F(ConfiguracionPersonal, GrabaEnSuOrdenYPreguntaPorElReinicio)
{
    struct TCaso {
        bool reinicializar;
        QStringList claves;
    };
    // These eight keys close the sequence in both cases. A normal save writes 8 + 8 = 16 keys, a
    // reset 3 + 8 = 11, leaving out size, interface mode and dashboard.
    const QStringList finales = kDiagnosticos + QStringList{"CertificadoFirmaElectronica",
                                                            "CertificadoOrganismoTributario",
                                                            "TipoUbicacionCertificado"};
    const TCaso casos[] = {
        {false, QStringList{"AnularModalidadCoat", "AspectoAplicacion", "MagnificacionAplicacion",
                            "DimensionesVentanaPrincipal", "ModalidadInterfazOperativa",
                            "SituacionInicialMiDashboard", "CfgMiDashboardDefault", "CfgMiDashboard"} +
                    finales},
        {true, QStringList{"AnularModalidadCoat", "AspectoAplicacion", "MagnificacionAplicacion"} +
                   finales},
    };
    for (const TCaso& c : casos) {
        // Both keys are seeded again in each round, before the dialog is built. "Windows" must
        // disappear in a reset, which proves that it was cleared and not merely absent, while "XGA
        // 1024x768" must survive it.
        entorno.Grabar("DimensionesVentanaPrincipal", "XGA 1024x768");
        entorno.Grabar("AspectoAplicacion", "Windows");
        sink.Clear();
        TfGENECUSR v;
        QStringList escritas;
        // The wrapper calls this copy of the original function. Calling v.GrabarClave from inside
        // it would call the wrapper again without end.
        const auto grabar = v.GrabarClave;
        v.GrabarClave = [&](const QString& clave, const QString& valor) {
            escritas << clave;
            grabar(clave, valor);
        };
        v.ReinicializarValores->SetChecked(c.reinicializar);
        // Edited in the reset case as well, where the new size must be ignored: the stored value
        // is still expected to be "XGA 1024x768".
        v.EditDimensionesVentanaPrincipal->SetText("FHD 1920x1080");
        v.EditDiagnostico.at(2)->SetChecked(false);
        v.EditCertificadoFirmaElectronica->SetText("AB:CD");
        v.pbAplicar->click();
        EXPECT_EQ(escritas, c.claves) << c.reinicializar;
        // The question comes after everything is written; "NO" (the default) restarts nothing.
        ASSERT_FALSE(sink.Shown().isEmpty());
        EXPECT_EQ(sink.Shown().last().text, kPreguntaReinicio);
        EXPECT_EQ(entorno.reinicios, 0);
        EXPECT_EQ(entorno.Leer("DiagnosticoRealizacionBackupBD"), "NO");
        EXPECT_EQ(entorno.Leer("CertificadoFirmaElectronica"), "AB:CD");
        if (c.reinicializar) {
            // Empty values: the system's section applies; the rest of the look stays.
            EXPECT_EQ(entorno.Leer("AspectoAplicacion"), "(nada)");
            EXPECT_EQ(entorno.Leer("DimensionesVentanaPrincipal"), "XGA 1024x768");
        } else {
            EXPECT_EQ(entorno.Leer("DimensionesVentanaPrincipal"), "FHD 1920x1080");
            EXPECT_EQ(entorno.Leer("ModalidadInterfazOperativa"), "Tabulada");
        }
    }
    // The loop left the counter at 0, so the 1 expected below comes from this click alone. A
    // dialog without edits asks the question too.
    sink.Script({"SI"});
    TfGENECUSR v;
    v.pbAplicar->click();
    EXPECT_EQ(entorno.reinicios, 1);
}

TEST_F(ConfiguracionPersonal, LasPosicionesDelDashboardSeReinicianSoloSiCambia)
{
    struct TCaso {
        const char* nombre;
        bool forzar;
        bool agregar;
        bool reiniciada;
    };
    // Positions survive only when the list is unchanged and nobody forces the reset; either
    // condition alone is enough to drop them.
    const TCaso casos[] = {{"sin cambios", false, false, false},
                           {"forzado", true, false, true},
                           {"un elemento más", false, true, true}};
    for (const TCaso& c : casos) {
        // Each item is stored as title|address followed by a middle dot, the last one included, so
        // this text gives one entry. Both keys are stored again per case because the previous case
        // may have changed them.
        entorno.Grabar("CfgMiDashboardDefault", "Ventas|http://intranet/ventas·");
        entorno.Grabar("CfgMiDashboard", "posiciones");
        TfGENECUSR v;
        ASSERT_EQ(v.EditCfgMiDashboardDefault->count(), 1);
        EXPECT_EQ(v.EditCfgMiDashboardDefault->item(0)->text(), "Ventas - http://intranet/ventas");
        v.ForzarReinicioCfgMiDashboard->SetChecked(c.forzar);
        if (c.agregar) {
            // Adding an item takes two answers, the title and then the address.
            sink.Script({"Stock", "http://intranet/stock"});
            v.pbAgregar_Item->click();
        }
        v.pbAplicar->click();
        EXPECT_EQ(entorno.Leer("CfgMiDashboard"), c.reiniciada ? "(nada)" : "posiciones") << c.nombre;
        // The list is checked apart from the positions: a forced reset clears the positions but
        // leaves the list as it was.
        EXPECT_EQ(entorno.Leer("CfgMiDashboardDefault"),
                  c.agregar ? "Ventas|http://intranet/ventas·Stock|http://intranet/stock·"
                            : "Ventas|http://intranet/ventas·")
            << c.nombre;
    }
}

TEST_F(ConfiguracionPersonal, ListaDelDashboardYRestablecer)
{
    entorno.Grabar("CfgMiDashboardDefault", "A|a·B|b·C|c·");
    TfGENECUSR v;
    QListWidget* lista = v.EditCfgMiDashboardDefault;
    // Reduces each entry to the first letter of its title, so "A - a", "B - b", "C - c" reads as
    // "ABC" and an order can be compared as one word.
    const auto textos = [lista] {
        QStringList t;
        for (int i = 0; i < lista->count(); ++i)
            t << lista->item(i)->text().left(1);
        return t.join("");
    };
    // C moves up from row 2 past B, and the selection follows it to row 1, so repeated clicks
    // would keep moving the same item.
    lista->setCurrentRow(2);
    v.pbSubir_Item->click();
    EXPECT_EQ(textos(), "ACB");
    EXPECT_EQ(lista->currentRow(), 1);
    // A, now first in "ACB", moves down past C and gives "CAB".
    lista->setCurrentRow(0);
    v.pbBajar_Item->click();
    EXPECT_EQ(textos(), "CAB");
    // Selects C for removal. The current row stays 0 afterwards, which is now A.
    lista->setCurrentRow(0);
    v.pbEliminar_Item->click();
    EXPECT_EQ(textos(), "AB");
    EXPECT_EQ(lista->currentRow(), 0);
    // A title without an address adds nothing.
    sink.Script({"D", ""});
    v.pbAgregar_Item->click();
    EXPECT_EQ(textos(), "AB");
    // Nothing has been applied, so the stored list is still A, B, C; the button brings back that
    // order and the removed item.
    v.pbRestablecer_CfgMiDashboardDefault->click();
    EXPECT_EQ(textos(), "ABC");
}

TEST_F(ConfiguracionPersonal, DimensionesCriticasAvisanYSeGrabanIgual)
{
    struct TCaso {
        const char* dimensiones;
        bool critica;
    };
    // 800x600 and 640x480 are critical while 1280x720 is not. "FullScreen" is accepted although it
    // has no numbers, but an unknown text such as "rara" counts as critical.
    const TCaso casos[] = {{"SVGA 800x600", true},  {"FHD 1920x1080", false},
                           {"HD 1280x720", false},  {"WXGA 1280x768", false},
                           {"VGA 640x480", true},   {"FullScreen", false},
                           {"rara", true}};
    for (const TCaso& c : casos) {
        EXPECT_EQ(TfGENECUSR::DimensionCritica(c.dimensiones), c.critica) << c.dimensiones;
        // Mostrado searches every message held, so the warning of the 800x600 case would otherwise
        // make the 1920x1080 case fail.
        sink.Clear();
        TfGENECUSR v;
        v.EditDimensionesVentanaPrincipal->SetText(c.dimensiones);
        v.pbAplicar->click();
        EXPECT_EQ(Mostrado(kAvisoDimensiones), c.critica) << c.dimensiones;
        // The warning does not block: even "rara" is stored as typed.
        EXPECT_EQ(entorno.Leer("DimensionesVentanaPrincipal"), c.dimensiones);
    }
}

// ---- The password, on both engines ---------------------------------------------------------

class ClaveAccesoPersonal : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // Returning here keeps the rest from using a module that the base set-up may not have
        // created.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The user's row has to exist before a password can be assigned to it. The global module
        // and active user set next tell the dialog whose password it changes.
        Usuarios({TUsuario("PEPE")});
        ModuloDatos = modulo.get();
        CodigoUsuarioActivo = QStringLiteral("PEPE");
        ASSERT_TRUE(modulo->AsignarClaveAccesoUsuario("PEPE", "Vieja#1"));
        TMensajeria::Instance().SetSink(&enmascarado);
    }
    void TearDown() override
    {
        // The global pointer does not own the module, so it is cleared before the base class tears
        // its objects down.
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    QString Almacenada() { return ValorGeneral("SELECT ClaveAcceso FROM USUARIO WHERE Codigo = 'PEPE'").toString(); }
    // The answers are loaded before the click because the questions are asked during it. They run
    // in order: consent, current password, new password, confirmations. A new dialog each time
    // carries nothing over.
    void Cambiar(const QStringList& respuestas)
    {
        enmascarado.Script(respuestas);
        TfGENECUSR v;
        v.pbCambiarEstado2_ClaveAcceso->click();
    }
    TSinkEnmascarado enmascarado;
    TEntornoPersonal entorno;
};

// The steps depend on each other: the password left by one is the current password of the next,
// going from Vieja#1 to Nueva#2, then empty, then Otra#3.
TEST_P(ClaveAccesoPersonal, CambioDeClave)
{
    const QString inicial = Almacenada();
    // Stopped at the first question: nothing asked, nothing written.
    Cambiar({"NO"});
    EXPECT_TRUE(enmascarado.enmascarados.isEmpty());
    EXPECT_EQ(Almacenada(), inicial);

    // A wrong current password is refused.
    Cambiar({"SI", "Mala#4"});
    EXPECT_EQ(enmascarado.Shown().last().text,
              "La clave intruducida no coincide con su Clave de Acceso actual");
    EXPECT_EQ(Almacenada(), inicial);

    // The new one is stored as a hash that the log-in accepts; the prompts hide what is typed
    // and the new one proposes nothing.
    enmascarado.enmascarados.clear();
    enmascarado.propuestas.clear();
    // Of the four answers only the two passwords come through prompts, hence the two entries
    // expected in each recorded list.
    Cambiar({"SI", "Vieja#1", "Nueva#2", "SI"});
    const QString nueva = Almacenada();
    EXPECT_TRUE(EsHashClaveAcceso(nueva));
    EXPECT_TRUE(VerificarClaveAcceso("Nueva#2", nueva));
    EXPECT_FALSE(VerificarClaveAcceso("Vieja#1", nueva));
    EXPECT_EQ(enmascarado.enmascarados, QList<bool>({true, true}));
    EXPECT_EQ(enmascarado.propuestas, QStringList({"", ""}));

    // An empty password only after the second confirmation.
    Cambiar({"SI", "Nueva#2", "", "NO"});
    // Refusing the first confirmation, or accepting it and refusing the second, leaves the stored
    // hash identical.
    EXPECT_EQ(Almacenada(), nueva);
    Cambiar({"SI", "Nueva#2", "", "SI", "NO"});
    EXPECT_EQ(Almacenada(), nueva);
    Cambiar({"SI", "Nueva#2", "", "SI", "SI"});
    // An empty password is stored as empty text, not as the hash of an empty text.
    EXPECT_EQ(Almacenada(), "");
    // A user without password gives the empty one as the current one.
    Cambiar({"SI", "", "Otra#3", "SI"});
    EXPECT_TRUE(VerificarClaveAcceso("Otra#3", Almacenada()));

    for (const auto& e : enmascarado.Shown())
        for (const char* clave : {"Vieja#1", "Nueva#2", "Otra#3", "Mala#4"})
            EXPECT_FALSE(e.text.contains(clave)) << e.text.toStdString();
}

INSTANTIATE_FOR_ENGINES(ClaveAccesoPersonal);

} // namespace
