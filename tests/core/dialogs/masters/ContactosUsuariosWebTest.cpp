// Contact persons and web users: owner range and caption, numbering under the workstation lock,
// whole-key duplicates, the photo of an abandoned contact, access keys and their masking.
#include "MaestrosGeneralesTest.h"

#include "core/dialogs/masters/TfGENECONT.h"
#include "core/dialogs/masters/TfGENELDWE.h"
#include "core/dialogs/masters/TfGENEWUSR.h"
#include "platform/db/dataset/DatabaseError.h"
#include "print/TfGENELIMP.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace
{
// Drives the contact and web-user windows against a test database, once for each engine the suites
// are instantiated for. Each fixture lets its base prepare first, stops if that skipped or failed,
// then adds rows and tables; the statics that tell a window which owner or account to open are set
// before the window and cleared in TearDown. Tests type through the window's public members, then
// check the tables with Cuenta and the messages with the sink. The key generator is tested alone,
// without a database.
class Contactos : public MaestrosGenerales
{
protected:
    void SetUp() override
    {
        MaestrosGenerales::SetUp();
        // A skip or fatal failure only returns from the base SetUp, not from this one; without
        // this check the insert would run on a database that was not prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (4711, 'Acme')");
        TfGENECONT::NombreTablaContactos = "CLIENTE";
        TfGENECONT::CodigoTablaContactos = "4711";
    }
    void TearDown() override
    {
        // These are statics and outlive the fixture: left set, they would hand this owner to the
        // next test that opens the window.
        TfGENECONT::NombreTablaContactos.clear();
        TfGENECONT::CodigoTablaContactos.clear();
        MaestrosGenerales::TearDown();
    }
    // Writes the row directly, so the number is the caller's choice and neither the lock nor the
    // duplicate check takes part.
    void Contacto(const QString& tabla, const QString& clave, const QString& codigo, int numero)
    {
        Sql("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, Nombre, Codigo) "
            "VALUES (?, ?, ?, 'x', ?)",
            {tabla, clave, codigo, numero});
    }
    // A new contact typed in the window, up to its save.
    static void Nuevo(TfGENECONT* w, const QString& codigo)
    {
        // The insertion must be started before the field is written. The code goes into both the
        // box and the field, so the exit check and the save see the same one whichever they read.
        w->AgregarClick();
        w->EditCodigo->setText(codigo);
        w->Table1->FieldByName("CodigoContacto")->SetValue(codigo);
    }
};

} // namespace

TEST_P(Contactos, OwnerRangeCaptionAndLanguages)
{
    // Each of the other two rows shares one half of the owner with ANA: LUIS the table, EVA the
    // code 4711. A range on only one column would show two rows.
    Contacto("CLIENTE", "4711", "ANA", 1);
    Contacto("CLIENTE", "9", "LUIS", 2);
    Contacto("AGENTE", "4711", "EVA", 3);
    auto w = Abrir<TfGENECONT>();
    EXPECT_EQ(w->Caption(), "Personas de Contacto del Cliente 4711-Acme");
    EXPECT_EQ(Filas(w.get()), 1);
    EXPECT_EQ(Valor(w.get(), "CodigoContacto").toString(), "ANA");
    // Table, owner code and contact code joined by bars; BLOBTAB.ClaveTabla holds this same string
    // for the contact's photo.
    EXPECT_EQ(w->ClaveContacto(), "CLIENTE|4711|ANA");
    // A table without a wording of its own appears under its raw name, and an empty owner name
    // still leaves the hyphen.
    EXPECT_EQ(TituloContactos("OBJTVPOT", "12", ""), "Personas de Contacto del OBJTVPOT 12-");
    EXPECT_EQ(TituloContactos("TRANSPRT", "3", "Rápidos"),
              "Personas de Contacto del Transportista 3-Rápidos");
}

TEST_P(Contactos, NumberingSerialisedByTheLockAndWholeKeyDuplicates)
{
    auto w = Abrir<TfGENECONT>();
    Nuevo(w.get(), "ANA");
    EXPECT_TRUE(w->SalirCodigo());
    ASSERT_TRUE(w->GrabarDatos());
    // CONTACTO was empty, so numbering starts at 1.
    EXPECT_EQ(Cuenta("SELECT Codigo FROM CONTACTO WHERE CodigoContacto = 'ANA'"), 1);
    // The save also copies the owner into the two FKey columns, which nothing here typed.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM CONTACTO WHERE FKeyNombreTabla = 'CLIENTE' AND "
                     "FKeyClaveRegistro = '4711'"),
              1);
    EXPECT_FALSE(modulo->LockTableActivo());
    // Saving leaves the window on the next new contact.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);

    // The same code under another owner is no duplicate; under this owner it is.
    Contacto("AGENTE", "4711", "LUIS", 7);
    w->EditCodigo->setText("LUIS");
    w->Table1->FieldByName("CodigoContacto")->SetValue("LUIS");
    EXPECT_TRUE(w->SalirCodigo());
    w->EditCodigo->setText("ANA");
    // Cleared so that the message found below can only come from this exit check.
    sink.Clear();
    EXPECT_FALSE(w->SalirCodigo());
    EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));

    // Another workstation numbering a contact holds the lock: this save fails, the contact
    // stays to be saved again and this workstation holds no lock afterwards.
    w->EditCodigo->setText("LUIS");
    w->Table1->FieldByName("CodigoContacto")->SetValue("LUIS");
    // A second data module plays the other workstation and holds the lock; its row is written
    // through a separate connection.
    TModuloDatos otroPuesto;
    otroPuesto.LockTableON("Nuevo Contacto");
    TSqlConnection otraConexion;
    ASSERT_TRUE(otraConexion.Open(Empresa().Params())) << qPrintable(otraConexion.LastError());
    // Numbers run across all owners: the highest is 7, from LUIS under AGENTE, so the next is 8.
    // It is only read here; the row that uses it is inserted after the refused save, with the lock
    // still held.
    const int numeroOtro = SiguienteCodigoContacto(otraConexion);
    EXPECT_EQ(numeroOtro, 8);
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_FALSE(modulo->LockTableActivo());
    ASSERT_TRUE(otraConexion
                    .Execute("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, "
                             "Codigo) VALUES ('AGENTE', '1', 'X', ?)",
                             {numeroOtro})
                    .ok);
    otroPuesto.LockTableOFF();
    // Nothing is typed again: the contact kept from the refused save goes in now, with its number
    // worked out anew. As 8 is taken by then, it gets 9.
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_FALSE(modulo->LockTableActivo());
    EXPECT_EQ(Cuenta("SELECT Codigo FROM CONTACTO WHERE NombreTabla = 'CLIENTE' AND "
                     "CodigoContacto = 'LUIS'"),
              9);
    // The four contacts now hold 1, 7, 8 and 9; equal counts mean that no number was given twice.
    EXPECT_EQ(Cuenta("SELECT COUNT(DISTINCT Codigo) FROM CONTACTO"),
              Cuenta("SELECT COUNT(*) FROM CONTACTO"));
    // And the other workstation can take the lock again.
    otroPuesto.LockTableON("Nuevo Contacto");
    otroPuesto.LockTableOFF();
    w->pbCancelarClick();
}

TEST_P(Contactos, PhotoOfAnAbandonedContactGoesWithIt)
{
    TTempFolder carpeta;
    const QString png = carpeta.File("foto.png");
    QImage imagen(4, 3, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(png, "PNG"));
    Contacto("CLIENTE", "4711", "ANA", 1);
    // Only the row matters here, so it carries no picture; its key is ANA's whole contact key.
    Sql("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto) VALUES "
        "('CONTACTO', 'CLIENTE|4711|ANA', 'Foto', 'Imagen')");
    auto w = Abrir<TfGENECONT>();
    Nuevo(w.get(), "NUEVO");
    ASSERT_TRUE(w->SalirCodigo());
    // The photo is written to BLOBTAB at once, while the contact is still only typed. That is why
    // cancelling has to remove it.
    ASSERT_TRUE(w->PanelFoto->GuardarFoto(png));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = 'CLIENTE|4711|NUEVO'"), 1);
    w->pbCancelarClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = 'CLIENTE|4711|NUEVO'"), 0);
    // Cancelling a new contact typed with the code of a saved one leaves that one's photo.
    Nuevo(w.get(), "ANA");
    // SalirCodigo was not called, so nothing has refused the duplicate code yet. A cancel that
    // deleted photos by key alone would take the saved ANA's photo here.
    w->pbCancelarClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = 'CLIENTE|4711|ANA'"), 1);
    // Deleting a contact deletes its photo with it.
    w->Table1->First();
    // Answers the question that the deletion asks; ANA is the only contact left, since NUEVO was
    // never saved.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM CONTACTO"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM BLOBTAB"), 0);
}

class UsuariosWeb : public MaestrosGenerales
{
protected:
    void SetUp() override
    {
        MaestrosGenerales::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("WEBUSER");
    }
    void TearDown() override
    {
        // Static like the contact owner, and set by the tests themselves rather than in SetUp.
        TfGENEWUSR::CodigoUsuarioWebSeleccionado.clear();
        MaestrosGenerales::TearDown();
    }
};

TEST_P(UsuariosWeb, NewAccountForTheOwnerMaskedKeyAndAlternativeCode)
{
    Usuarios({TUsuario("PEPE")});
    CodigoUsuarioActivo = "PEPE";
    TfGENEWUSR::CodigoUsuarioWebSeleccionado = CodigoUsuarioWebDe("CLIENTE", "4711");
    // The code is the first two letters of the owner's table followed by the owner's code: CLIENTE
    // and 4711 give CL4711.
    EXPECT_EQ(TfGENEWUSR::CodigoUsuarioWebSeleccionado, "CL4711");
    EXPECT_EQ(CodigoUsuarioWebDe("AGENTE", "7"), "AG7");
    EXPECT_EQ(CodigoUsuarioWebDe("RESPCTA", "3"), "RE3");
    auto w = Abrir<TfGENEWUSR>();
    EXPECT_EQ(w->Caption(), "Maestro de Usuarios Web");
    EXPECT_TRUE(Mostrado("¡Es necesario ser un usuario con categoría de Configurador para "
                         "realizar este proceso!"));
    EXPECT_EQ(w->EditClaveAcceso->echoMode(), QLineEdit::Password);
    // WEBUSER has no CL4711 yet, so the window opens straight on a new account with the code
    // already filled in.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor(w.get(), "CodigoUsuarioWeb").toString(), "CL4711");
    EXPECT_EQ(Valor(w.get(), "Categoria").toString(), "Normal");
    w->pbGenerarClaveAccesoClick();
    const QString clave = Valor(w.get(), "ClaveAccesoWeb").toString();
    EXPECT_TRUE(QRegularExpression("^[0-9]{10}$").match(clave).hasMatch()) << qPrintable(clave);
    ASSERT_TRUE(w->GrabarDatos());
    w->pbCancelarClick();
    // The alternative code was never typed: the save gives it the account's own code. The key is
    // compared as plain text.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM WEBUSER WHERE CodigoUsuarioWeb = 'CL4711' AND "
                     "CodigoUsuarioWebAlt = 'CL4711' AND Categoria = 'Normal' AND "
                     "ClaveAccesoWeb = ?",
                     {clave}),
              1);
    // The key stays readable in the table: the portal reads it. A configurator sees it.
    w.reset();
    Sql("UPDATE WEBUSER SET Categoria = 'Administrador'");
    // USUARIO is reached through General(), unlike WEBUSER, which Sql() reaches.
    General().Execute("UPDATE USUARIO SET Categoria = 'Configurador' WHERE Codigo = 'PEPE'");
    sink.Clear();
    auto w2 = Abrir<TfGENEWUSR>();
    EXPECT_EQ(w2->EditClaveAcceso->echoMode(), QLineEdit::Normal);
    // The account exists now, so the same selection opens it for consultation instead of starting
    // a new one.
    EXPECT_EQ(w2->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(w2->EditClaveAcceso->text(), clave);
    // Generating a new key puts the account in edit.
    w2->pbGenerarClaveAccesoClick();
    EXPECT_EQ(w2->Estado(), TEstadoMaestro::Edicion);
    EXPECT_NE(Valor(w2.get(), "ClaveAccesoWeb").toString(), clave);
    w2->pbCancelarClick();
}

TEST(ClaveAccesoWeb, TenUniformDigitsThatDifferBetweenCalls)
{
    QSet<QString> claves;
    int cuentas[10] = {};
    for (int i = 0; i < 2000; ++i) {
        const QString c = GenerarClaveAccesoWeb();
        ASSERT_EQ(c.size(), 10);
        claves.insert(c);
        for (QChar d : c) {
            // Must stay an ASSERT: digitValue() is -1 for a character that is not a digit, and
            // would index before the array.
            ASSERT_TRUE(d.isDigit());
            ++cuentas[d.digitValue()];
        }
    }
    // With ten digits there are 10^10 keys, so a repeat among 2,000 uniform ones has a chance of
    // about 1 in 5,000.
    EXPECT_EQ(claves.size(), 2000);
    // 20,000 digits: each near 2,000 (a bias of the modulo would show far beyond this margin).
    for (int n : cuentas)
        EXPECT_NEAR(n, 2000, 250);
}

INSTANTIATE_FOR_ENGINES(Contactos);
INSTANTIATE_FOR_ENGINES(UsuariosWeb);

namespace
{
// Adds to the web-user fixture the tables that printing needs and two accounts with different
// keys, so a listing of one can be checked for not showing the other.
class DocumentoUsuarioWeb : public UsuariosWeb
{
protected:
    void SetUp() override
    {
        UsuariosWeb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("IMPRESO");
        Tabla("CTRLIMPR");
        Tabla("NOMBTTEM");
        // Both are globals: no preview and no print dialog, so a listing runs through without a
        // user. TearDown puts them back to false.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Sql("INSERT INTO WEBUSER (CodigoUsuarioWeb, ClaveAccesoWeb, Categoria) VALUES "
            "('CL4711', '8605312947', 'Normal')");
        Sql("INSERT INTO WEBUSER (CodigoUsuarioWeb, ClaveAccesoWeb, Categoria) VALUES "
            "('CL4712', '1111111111', 'Normal')");
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        UsuariosWeb::TearDown();
    }
};
} // namespace

TEST_P(DocumentoUsuarioWeb, PrintsCodeAndKeyOfTheRangeThroughItsFormat)
{
    {
        // With IMPRESO empty there is no format to offer, and listing ends in a message. The block
        // destroys this window before the formats are added, and a new one is opened to find them.
        TfGENELDWE w;
        EXPECT_TRUE(w.CodigosFormato().isEmpty());
        w.pbListarClick();
        EXPECT_TRUE(Mostrado("¡Debe definir el Formato del Impreso"));
    }
    // A format of another document type, there to be left out: CodigosFormato must answer WEB
    // alone.
    Sql("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, "
        "ControlImpresion, Instrucciones) VALUES ('FACTURA', 'Factura', 'Factura', 'Grafico', "
        "'A4', 'Ninguno', '')");
    // Text lines print a fixed word and Camp lines the value of the named field, so
    // Camp=40;10;0;CodigoUsuarioWeb puts CL4711 on the page.
    Sql("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, "
        "ControlImpresion, Instrucciones) VALUES ('WEB', 'Acceso web', 'Doc.Usuario Web', "
        "'Grafico', 'A4', 'Ninguno', ?)",
        {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Usuario\nCamp=40;10;0;"
                        "CodigoUsuarioWeb\nText=10;20;0;Clave\nCamp=40;20;0;ClaveAccesoWeb\n")});
    TTempFolder carpeta;
    const QString pdf = carpeta.File("acceso.pdf");
    TfGENELDWE w;
    EXPECT_EQ(w.CodigosFormato(), QStringList({"WEB"}));
    EXPECT_TRUE(w.VisualizacionPrevia->isChecked());
    // Preview starts checked in the window whatever the global says, so it is turned off here to
    // print to the file.
    w.VisualizacionPrevia->setChecked(false);
    w.DesdeUsuarioWeb->SetText("CL4711");
    // Both ends are included: the same code in each lists exactly that account.
    w.HastaUsuarioWeb->SetText("CL4711");
    EXPECT_EQ(w.DesdeUsuarioWeb->Text(), "CL4711");
    // The prefix sends the print to the file named after it instead of to a printer.
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    EXPECT_EQ(w.UsuariosListados(), 1);
    EXPECT_FALSE(w.Listando);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto =
        QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("CL4711")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("8605312947")) << qPrintable(texto);
    EXPECT_FALSE(texto.contains("CL4712")) << qPrintable(texto);
    // The listing's table is gone with the run.
    const TSqlResult temporales =
        General().Execute("SELECT NombreTablaTemporal FROM NOMBTTEM");
    // The name stays registered in NOMBTTEM although its table is dropped. The ASSERT also guards
    // the rows[0] read below.
    ASSERT_EQ(temporales.rows.size(), 1);
    EXPECT_FALSE(General().Catalogue().TableExists(temporales.rows[0][0].toString()));
    // While a listing runs a second one does nothing and the window does not close.
    w.Listando = true;
    w.pbListarClick();
    // Still the count of the first run, so the second call neither listed nor reset anything.
    EXPECT_EQ(w.UsuariosListados(), 1);
    EXPECT_FALSE(w.CloseQuery());
    w.Listando = false;
    EXPECT_TRUE(w.CloseQuery());
}

// A derived fixture does not inherit the instantiation of UsuariosWeb; without this line its
// TEST_P would not run.
INSTANTIATE_FOR_ENGINES(DocumentoUsuarioWeb);
