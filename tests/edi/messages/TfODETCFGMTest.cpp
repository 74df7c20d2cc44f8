// The EDI template master window driven as a real widget over both engines: a new template's
// defaults, importing only while editing, exporting in any state (Windows-1252), a repeated
// code refused on leaving the key and on saving, and read-only without the right.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "edi/messages/windows/TfODETCFGM.h"
#include "platform/base/TextoArchivo.h"
#include "platform/ui/ControlesDatos.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>

// Opens the template window on a company that holds one stored template, RP, and calls its button
// and key handlers directly. Results are checked both in the window's Table1 and in CFGEDI by SQL.
// The tests depend on shared state set before a window is opened: the global ModuloDatos, the
// active user, and the file dialog hook that stands in for the user's choice of file. TearDown
// resets the hook and the global pointer.
class VentanaPlantillasEDI : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        RegistrarMensajesEDI();
        for (const char* t : {"CFGEDI", "BLOBTAB", "LOCKTAB"})
            Tabla(QString::fromLatin1(t));
        // BEA differs from ANA by the process listed as not authorised, which is what makes the
        // window read-only for her.
        Usuarios({TUsuario("ANA"), TUsuario("BEA", "Normal", {}, "ProcesosNoAutorizados=Modificar Impresos")});
        CodigoUsuarioActivo = "ANA";
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje, Instrucciones) "
                 "VALUES ('RP', 'Respuesta', 'ORDRSP', 'EDIFACT', 'antes')");
    }
    void TearDown() override
    {
        // The module may be missing when the base set-up was skipped, and TearDown still runs
        // then.
        if (modulo)
            modulo->DialogoArchivo = {};
        // The global does not own the module, so it must not go on pointing at it once the fixture
        // is gone.
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    void Ejecutar(const QString& sql)
    {
        // A failed assertion here ends this helper only, and the calling test carries on.
        const TSqlResult r = Empresa().Execute(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    QVariant Leer(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        // No row gives an invalid QVariant, which reads as an empty text or as 0.
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    std::unique_ptr<TfODETCFGM> Abrir()
    {
        auto w = std::make_unique<TfODETCFGM>();
        w->show();
        // Handles the events queued by show before a test touches the controls.
        QApplication::processEvents();
        return w;
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    void Archivo(const QString& ruta)
    {
        // The lambda ignores its arguments and returns the same path for opening and for saving,
        // until it is replaced. It captures the path by value because it outlives this call.
        modulo->DialogoArchivo = [ruta](const QString&, const QString&, const QString&, bool) { return ruta; };
    }
};

TEST_P(VentanaPlantillasEDI, NewTemplateDefaultsImportOnlyWhileEditingAndExportInAnyState)
{
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETCFGM"));
    auto w = Abrir();
    EXPECT_EQ(w->Caption(), "Maestro de Configuración de Mensajes EDI");
    EXPECT_TRUE(w->EditFormatoMensaje->Items().contains("NexMart"));
    EXPECT_FALSE(w->Table1->ReadOnly());

    TTempFolder carpeta;
    const QString entrada = carpeta.File("plantilla.txt");
    {
        // The inner block closes the file, so its contents are flushed before the import reads
        // them.
        QFile f(entrada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The input is UTF-8 and holds characters whose bytes differ in Windows-1252: ñ is C3 B1
        // here but F1 there, and € is E2 82 AC but 80.
        f.write(QStringLiteral("[CABECERA]\r\nNAD+BY+{NombreCliente}+Año 5 €'").toUtf8());
    }
    Archivo(entrada);
    // Browsing: nothing is imported.
    w->pbImportarClick();
    EXPECT_EQ(w->Table1->FieldByName("Instrucciones")->AsString(), "antes");

    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("TipoMensaje")->AsString(), "DESADV");
    EXPECT_EQ(w->Table1->FieldByName("FormatoMensaje")->AsString(), "EDIFACT");
    w->Table1->FieldByName("Codigo")->SetValue("DES");
    // Leaving the key succeeds because DES is not stored yet. The import that follows is the same
    // call that did nothing while browsing.
    EXPECT_TRUE(w->SalirCodigo());
    w->pbImportarClick();
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT Instrucciones FROM CFGEDI WHERE Codigo = 'DES'").toString(),
              "[CABECERA]\r\nNAD+BY+{NombreCliente}+Año 5 €'");
    EXPECT_EQ(Leer("SELECT FormatoMensaje FROM CFGEDI WHERE Codigo = 'DES'").toString().trimmed(), "EDIFACT");
    w->pbCancelarClick();

    // Exporting writes the text on show, in Windows-1252, while browsing.
    const QString salida = carpeta.File("salida.txt");
    Archivo(salida);
    w->pbExportarClick();
    QFile g(salida);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The expected bytes come from whichever template is on show, so the test does not rely on
    // where the window rests after cancelling. Requiring some text keeps two empty results from
    // matching.
    const QString mostrado = w->Table1->FieldByName("Instrucciones")->AsString();
    EXPECT_FALSE(mostrado.isEmpty());
    EXPECT_EQ(g.readAll(), CodificarWindows1252(mostrado));
}

TEST_P(VentanaPlantillasEDI, RepeatedCodeIsRefusedAndTheRightIsNeededToChange)
{
    {
        auto w = Abrir();
        w->AgregarClick();
        w->Table1->FieldByName("Codigo")->SetValue("RP");
        // This check refuses the repeated code before anything is posted. The second half of the
        // test skips it, so that saving has to refuse the code by itself.
        EXPECT_FALSE(w->SalirCodigo());
        EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
        w->pbCancelarClick();
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM CFGEDI").toInt(), 1);
        // "Conforme" while adding posts at once: refused, the stored template untouched.
        w->AgregarClick();
        w->Table1->FieldByName("Codigo")->SetValue("RP");
        w->Table1->FieldByName("Instrucciones")->SetValue("otra");
        w->pbConformeClick();
        QStringList mostrados;
        for (const auto& e : sink.Shown())
            mostrados << e.text;
        EXPECT_TRUE(Mostrado("¡ El registro no ha sido grabado !")) << qPrintable(mostrados.join('|'));
        w->pbCancelarClick();
        // With RP as the sole row, the next query needs no WHERE to read the stored template.
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM CFGEDI").toInt(), 1);
        EXPECT_EQ(Leer("SELECT Instrucciones FROM CFGEDI").toString(), "antes");
    }
    // The user is changed before a new window is created, and the first window is already
    // destroyed by then.
    CodigoUsuarioActivo = "BEA";
    auto w = Abrir();
    EXPECT_TRUE(w->Table1->ReadOnly());
}

INSTANTIATE_FOR_ENGINES(VentanaPlantillasEDI);
