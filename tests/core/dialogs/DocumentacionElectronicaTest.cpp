// The electronic documents of a record: both lists for a record, adding and deleting links,
// attachment identifiers, opening and saving attachments whose stored names are hostile, moving
// among the records with documents, and the window following the record being browsed.
#include "DocumentosTestSupport.h"

#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENEDOCE.h"
#include "core/dialogs/TfGENETEXT.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/ui/Controles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace
{

// Drives the documents window through its own buttons and checks three places after each step:
// what the window shows, the rows in DOCUTRON (links) and BLOBTAB (attachments), and the desktop
// openings recorded in abiertos. A test normally stores rows with Enlace or Adjunto, calls Ventana
// to open the window on a record key, and then clicks. Answers to prompts go into sink before the
// click that asks for them, and the file and folder choosers are replaced by static hooks on
// TfGENEDOCE. Those hooks outlive a test, so the fixture empties them on both sides of it.
class DocumentacionElectronica : public VentanaDocumentosTest
{
protected:
    void SetUp() override
    {
        VentanaDocumentosTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be checked again here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        TfGENEDOCE::DialogoAbrirArchivo = {};
        TfGENEDOCE::DialogoCarpeta = {};
    }

    void TearDown() override
    {
        // The base closes the documents windows first. The hooks are emptied afterwards because
        // the tests install lambdas that capture their local variables by reference, and those
        // variables are gone once the test body ends.
        VentanaDocumentosTest::TearDown();
        TfGENEDOCE::DialogoAbrirArchivo = {};
        TfGENEDOCE::DialogoCarpeta = {};
    }

    // Stores a link directly in the table, without the window. The description is derived from the
    // name ("Plano" gives "Descripción de Plano"), so a test can tell which link is being shown.
    // Values are bound, so a key such as 3|A'B needs no escaping.
    void Enlace(const QString& clave, const QString& nombre, const QString& ubicacion,
                const QString& tabla = "CLIENTE")
    {
        Sql("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion, Descripcion) "
            "VALUES (?, ?, ?, ?, ?)",
            {tabla, clave, nombre, ubicacion, "Descripción de " + nombre});
    }




    // Counts the rows that come back, so the statement must select the rows themselves and not a
    // COUNT(*), which would give 1 whatever the total.
    int Filas(const QString& sql, const QVariantList& valores = {})
    {
        return Sql(sql, valores).rows.size();
    }


    // Reads the texts from top to bottom, so comparing the result with a list checks the order of
    // the rows as well as their content.
    static QStringList Columna(QTreeWidget* lista, int columna)
    {
        QStringList textos;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            textos << lista->topLevelItem(i)->text(columna);
        return textos;
    }

};

TEST_P(DocumentacionElectronica, ListaEnlacesYAdjuntosDelRegistro)
{
    Enlace("3|A'B", "Plano", "/datos/plano.PDF");
    Enlace("3|A'B", "Web", "https://ejemplo.es");
    Enlace("9", "Otro", "/datos/otro.pdf");
    Adjunto("3|A'B", "Pdf0001", "Factura", "PDF", "%PDF");
    // The table arrives with its owner prefix while the rows were stored under CLIENTE. They are
    // found only because the window drops "dbo.", as NombreTabla shows below. The key has two
    // fields joined by "|", displayed as "3 / A'B", and its quote must survive the queries.
    TfGENEDOCE* w = Ventana("dbo.CLIENTE", "3|A'B");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "fGENEDOCE");
    EXPECT_EQ(w->NombreTabla, "CLIENTE");
    EXPECT_EQ(w->pnClave->Caption(), "CLIENTE - 3 / A'B");
    EXPECT_EQ(Columna(w->ListView1, 0), QStringList({"Plano", "Web"}));
    EXPECT_EQ(Columna(w->ListView2, 0), QStringList({"Pdf0001"}));
    // Adjunto stores the date and the time in two separate columns, 2024-05-06 and 10:11:12 on the
    // day 1899-12-30. The list shows the day first and only the time part of the second value.
    EXPECT_EQ(Columna(w->ListView2, 2), QStringList({"06/05/2024"}));
    EXPECT_EQ(Columna(w->ListView2, 3), QStringList({"10:11:12"}));
    // Three links are stored, but the one of record 9 must not be counted.
    EXPECT_EQ(w->PaginaDocumentacionElectronica->Caption(), "Documentación Electrónica (2)");
    EXPECT_EQ(w->PaginaDocumentacionAdjunta->Caption(), "Documentación Adjunta (1)");
    EXPECT_EQ(w->PageControl1->ActivePage(), w->PaginaDocumentacionElectronica);
    // The first link is a PDF (in any case): it is selected and shown.
    ASSERT_NE(w->ListView1->currentItem(), nullptr);
    EXPECT_EQ(w->ListView1->currentItem()->text(0), "Plano");
    EXPECT_EQ(w->MemoDescripcion->Text(), "Descripción de Plano");
    EXPECT_TRUE(w->pbWeb->isEnabled());
    EXPECT_FALSE(w->pbDownload->isEnabled());

    // Attachments only: the second page; nothing: both counts 0 and the first page.
    Adjunto("4", "Img0001", "Foto", "PNG", "png");
    EXPECT_EQ(Ventana("CLIENTE", "4"), w); // the same window follows
    EXPECT_EQ(w->PageControl1->ActivePage(), w->PaginaDocumentacionAdjunta);
    EXPECT_TRUE(w->pbDownload->isEnabled());
    Ventana("CLIENTE", "5");
    EXPECT_EQ(w->PaginaDocumentacionElectronica->Caption(), "Documentación Electrónica (0)");
    EXPECT_EQ(w->PaginaDocumentacionAdjunta->Caption(), "Documentación Adjunta (0)");
    EXPECT_EQ(w->PageControl1->ActivePage(), w->PaginaDocumentacionElectronica);
    EXPECT_TRUE(w->MemoDescripcion->Text().isEmpty());
    EXPECT_TRUE(w->MemoDescripcion2->Text().isEmpty());
}

TEST_P(DocumentacionElectronica, AgregarYEliminarEnlaces)
{
    const QString archivo = Archivo("informe.v2.txt", "hola");
    // Stands in for the file chooser and returns the path the user would have picked.
    TfGENEDOCE::DialogoAbrirArchivo = [&](const QString&) { return archivo; };
    TfGENEDOCE* w = Ventana("CLIENTE", "1");
    ASSERT_NE(w, nullptr);
    sink.Script({"Un título de más de treinta caracteres de largo"});
    w->pbAgregar->click();
    const TSqlResult r = Sql("SELECT Nombre, Ubicacion FROM DOCUTRON WHERE ClaveTabla = '1'");
    ASSERT_EQ(r.rows.size(), 1);
    // The title is cut to its first 30 characters, which end at "ca" of "caracteres".
    EXPECT_EQ(r.rows[0][0].toString(), "Un título de más de treinta ca");
    EXPECT_EQ(r.rows[0][1].toString(), archivo);
    EXPECT_TRUE(Mostrado("P", "Introduzca el Nombre del Documento:"));

    // A web page: 255 characters accepted, 256 refused; a quote is kept as typed.
    const QString larga = "https://e.es/" + QString(242, 'a');
    sink.Script({larga + "a", ""});
    w->pbWeb->click();
    EXPECT_TRUE(Mostrado("A", "¡La url de la página web supera los 255 caracteres!"));
    sink.Script({larga, "Larga"});
    w->pbWeb->click();
    sink.Script({"https://ejemplo.es/o'neil", "O'Neil"});
    w->pbWeb->click();
    EXPECT_EQ(Filas("SELECT Nombre FROM DOCUTRON WHERE Ubicacion = ?", {larga}), 1);
    // The doubled quotes belong to the SQL literal. The row matches only if the stored texts hold
    // a single quote each, that is, if nothing was escaped twice on the way in.
    EXPECT_EQ(Filas("SELECT Nombre FROM DOCUTRON WHERE Nombre = 'O''Neil' AND "
                    "Ubicacion = 'https://ejemplo.es/o''neil'"),
              1);
    // The file, the long address and O'Neil make three; the refused 256-character address added
    // nothing.
    EXPECT_EQ(w->PaginaDocumentacionElectronica->Caption(), "Documentación Electrónica (3)");

    // The same title twice: refused by the key.
    sink.Script({"https://otra.es", "Larga"});
    w->pbWeb->click();
    EXPECT_TRUE(Mostrado("A", "¡No ha sido posible registrar el Documento!"));

    // Deleting the selected link removes its row only.
    ASSERT_EQ(w->ListView1->currentItem()->text(0), "O'Neil");
    w->pbEjecutar->click();
    EXPECT_EQ(abiertos, QStringList({"https://ejemplo.es/o'neil"}));
    w->pbEliminar->click();
    EXPECT_EQ(Filas("SELECT Nombre FROM DOCUTRON WHERE ClaveTabla = '1'"), 2);
    EXPECT_EQ(w->PaginaDocumentacionElectronica->Caption(), "Documentación Electrónica (2)");
    // The first link of this record points to this file, and removing links must not touch the
    // disk.
    EXPECT_TRUE(QFile::exists(archivo));
}

TEST_P(DocumentacionElectronica, AdjuntosNumeradosPorTipo)
{
    TfGENEDOCE* w = Ventana("CLIENTE", "1");
    ASSERT_NE(w, nullptr);
    const QString pdf = Archivo("a.pdf", "%PDF-1");
    const QString wav = Archivo("b.wav", "RIFF");
    EXPECT_TRUE(w->GuardarDocumentoAdjunto("PDF", "Uno", pdf));
    EXPECT_TRUE(w->GuardarDocumentoAdjunto("PDF", "Dos", pdf));
    // Each prefix has its own numbering: this one starts at Archivo0001 although two Pdf
    // identifiers already exist.
    EXPECT_TRUE(w->GuardarDocumentoAdjunto("WAV", "Tres", wav));
    // Written behind the window's back to push the numbering past four digits. The next PDF must
    // be Pdf10000 and the one after it Pdf10001. Compared as text, "Pdf9999" sorts above
    // "Pdf10000", so taking the greatest text would produce Pdf10000 a second time.
    Adjunto("1", "Pdf9999", "Viejo", "PDF", "x");
    EXPECT_TRUE(w->GuardarDocumentoAdjunto("PDF", "Cuatro", pdf));
    EXPECT_TRUE(w->GuardarDocumentoAdjunto("PDF", "Cinco", pdf));
    const TSqlResult r =
        Sql("SELECT IdObjeto, Nombre FROM BLOBTAB WHERE ClaveTabla = '1' ORDER BY Nombre");
    QStringList filas;
    for (const auto& f : r.rows)
        filas << f[0].toString() + "=" + f[1].toString();
    EXPECT_EQ(filas, QStringList({"Pdf10001=Cinco", "Pdf10000=Cuatro", "Pdf0002=Dos",
                                  "Archivo0001=Tres", "Pdf0001=Uno", "Pdf9999=Viejo"}));
    // Six rows are stored, but the caption is expected to count the five saves made through the
    // window and not the row inserted directly.
    EXPECT_EQ(w->PaginaDocumentacionAdjunta->Caption(), "Documentación Adjunta (5)");

    // Deleting the selected attachment.
    w->MostrarListaDocumentos();
    // pbEliminar serves both pages and acts on the active one, so the attachments page has to be
    // in front before the click.
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionAdjunta);
    // The identifier is copied first because the item disappears with the deletion.
    const QString id = w->ListView2->currentItem()->text(0);
    w->pbEliminar->click();
    EXPECT_EQ(Filas("SELECT IdObjeto FROM BLOBTAB WHERE IdObjeto = ?", {id}), 0);
    // Six items after the reload, minus the deleted one.
    EXPECT_EQ(w->ListView2->topLevelItemCount(), 5);
}

TEST_P(DocumentacionElectronica, AdjuntoConNombreHostilSoloSeExtraeEnLaCarpetaPrivada)
{
    Adjunto("1", "Pdf0001", "../../../fuera", "PDF", "%PDF-secreto");
    Adjunto("1", "Archivo0001", "../../lanzar", "desktop", "[Desktop Entry]");
    TfGENEDOCE* w = Ventana("CLIENTE", "1");
    ASSERT_NE(w, nullptr);
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionAdjunta);
    const QString privada = TModuloDatos::CarpetaPrivadaAdjuntos();
    ASSERT_FALSE(privada.isEmpty());

    Seleccionar(w->ListView2, "Pdf0001");
    w->pbEjecutar->click();
    ASSERT_EQ(abiertos.size(), 1);
    const QFileInfo abierto(abiertos.first());
    // The stored name climbs three folders, yet the extracted file must lie directly in the
    // private folder.
    EXPECT_EQ(abierto.absolutePath(), QDir(privada).absolutePath());
    // The extension comes from the stored kind, PDF, in lower case, since the stored name has
    // none.
    EXPECT_EQ(abierto.suffix(), "pdf");
    QFile f(abierto.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-secreto");

    // A kind the desktop would run is not handed to it unless the user confirms.
    Seleccionar(w->ListView2, "Archivo0001");
    w->pbEjecutar->click();
    // Still the single opening of the PDF: the second click ended in a question of kind "C" and
    // opened nothing.
    EXPECT_EQ(abiertos.size(), 1);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().kind, "C");

    // Saved to a chosen folder: inside it, whatever the stored name says.
    TTempFolder base;
    // Three levels deep, so that a name that climbs would still land inside the temporary folder,
    // where the checks below can see it.
    const QString destino = QDir(base.Path()).filePath("a/b/c");
    ASSERT_TRUE(QDir().mkpath(destino));
    TfGENEDOCE::DialogoCarpeta = [&](const QString&, QString& carpeta) {
        carpeta = destino;
        return true;
    };
    w->pbDownload->click();
    EXPECT_TRUE(Mostrado("I", "Documento adjunto guardado correctamente"));
    // Both slashes of "../../lanzar" become "_", giving ".._.._lanzar", and the leading dot
    // becomes "_" too. Hidden files are listed as well, so a result that kept its leading dot
    // would not go unnoticed.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden),
              QStringList({"_._.._lanzar.desktop"}));
    EXPECT_FALSE(QFile::exists(QDir(base.Path()).filePath("lanzar.desktop")));
    // This is where "../../lanzar" would end up if it were joined unchanged to a/b/c.
    EXPECT_FALSE(QFile::exists(QDir(base.Path()).filePath("a/lanzar.desktop")));
}

TEST_P(DocumentacionElectronica, MoverseEntreRegistrosConDocumentacion)
{
    // The records to visit come from both tables: 1 and 3|A have only a link, 2 has only an
    // attachment. Key 0 belongs to ARTICULO and would come before 1 if the table name were
    // ignored, so it must never be reached.
    Enlace("1", "A", "/a.txt");
    Adjunto("2", "Pdf0001", "B", "PDF", "x");
    Enlace("3|A", "C", "/c.txt");
    Enlace("0", "Otra tabla", "/d.txt", "ARTICULO");
    TfGENEDOCE* w = Ventana("CLIENTE", "1");
    ASSERT_NE(w, nullptr);
    w->pbSiguiente->click();
    EXPECT_EQ(w->ClaveTabla, "2");
    EXPECT_EQ(w->PageControl1->ActivePage(), w->PaginaDocumentacionAdjunta);
    w->pbSiguiente->click();
    EXPECT_EQ(w->ClaveTabla, "3|A");
    // Moving past the end keeps the current record and only shows a message; the same holds before
    // the first one.
    w->pbSiguiente->click();
    EXPECT_EQ(w->ClaveTabla, "3|A");
    EXPECT_TRUE(Mostrado("I", "Está Vd. en el último registro"));
    w->pbPrimero->click();
    EXPECT_EQ(w->ClaveTabla, "1");
    w->pbAnterior->click();
    EXPECT_EQ(w->ClaveTabla, "1");
    EXPECT_TRUE(Mostrado("I", "Esta Vd. en el primer registro"));
    w->pbUltimo->click();
    EXPECT_EQ(w->ClaveTabla, "3|A");
    EXPECT_EQ(Columna(w->ListView1, 0), QStringList({"C"}));
}

TEST_P(DocumentacionElectronica, LaVentanaSigueAlRegistroRecorrido)
{
    CreateClientes(&marco->Database->Conexion());
    Enlace("1", "Del uno", "/uno.txt");
    Enlace("2", "Del dos", "/dos.txt");
    TfPruebaFicha ficha("dbo.CLIENTE");
    // Connects scrolling to the framework's standard handler. From here on the test only moves the
    // table, and the handler decides whether the documents window has to follow.
    ficha.Table1->DataSet()->AfterScroll = [](TDataSet* ds) { TablaAfterScroll(ds); };
    ASSERT_TRUE(marco->AperturaTablaOK(ficha.Table1));
    ficha.Table1->First();
    EXPECT_EQ(ficha.Llamadas, 0); // no documents window open yet
    ficha.DocumentacionElectronica1Click();
    // Asks again for the same record, which reuses the open window and gives the test a pointer to
    // it.
    TfGENEDOCE* w = Ventana("CLIENTE", "1");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(Columna(w->ListView1, 0), QStringList({"Del uno"}));
    // Nothing but the scroll tells the window to change record.
    ficha.Table1->Next();
    EXPECT_EQ(w->ClaveTabla, "2");
    EXPECT_EQ(Columna(w->ListView1, 0), QStringList({"Del dos"}));
    int ventanas = 0;
    // Following the record must reuse the window, so exactly one may exist among the top-level
    // widgets.
    for (QWidget* v : QApplication::topLevelWidgets())
        ventanas += qobject_cast<TfGENEDOCE*>(v) != nullptr;
    EXPECT_EQ(ventanas, 1);
}

TEST_P(DocumentacionElectronica, SinDerechoNoSeAbre)
{
    Sql("SELECT 1"); // the company connection is up
    // The fixture registers only PEPE, so this user has no rights to the window.
    CodigoUsuarioActivo = "NADIE";
    EXPECT_EQ(Ventana("CLIENTE", "1"), nullptr);
}

TEST_P(DocumentacionElectronica, TraspasarUnEnlaceAAdjunto)
{
    const QString archivo = Archivo("plano.pdf", "%PDF-plano");
    Enlace("1", "Plano", archivo);
    // The location of this link is an existing folder, not a file.
    Enlace("1", "Carpeta", temporal.Path());
    TfGENEDOCE* w = Ventana("CLIENTE", "1");
    ASSERT_NE(w, nullptr);
    // A folder cannot be transferred: the link stays.
    Seleccionar(w->ListView1, "Carpeta");
    w->TraspasarDocumento1->Click();
    EXPECT_TRUE(Mostrado("A", "¡No se puede traspasar este tipo de documento electrónico!"));
    EXPECT_EQ(Filas("SELECT Nombre FROM DOCUTRON WHERE ClaveTabla = '1'"), 2);
    Seleccionar(w->ListView1, "Plano");
    w->TraspasarDocumento1->Click();
    const TSqlResult r =
        Sql("SELECT IdObjeto, Nombre, TipoObjeto, Objeto FROM BLOBTAB WHERE ClaveTabla = '1'");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "Pdf0001");
    // The name matches the file's base name, "plano", and not the link's title, "Plano".
    EXPECT_EQ(r.rows[0][1].toString(), "plano");
    EXPECT_EQ(r.rows[0][2].toString(), "PDF");
    EXPECT_EQ(r.rows[0][3].toByteArray(), "%PDF-plano");
    // The transfer moves the entry: once the attachment is stored, the link is gone.
    EXPECT_EQ(Columna(w->ListView1, 0), QStringList({"Carpeta"}));
    EXPECT_TRUE(QFile::exists(archivo)); // the file on disk stays
}

TEST_P(DocumentacionElectronica, EditarDescripcionYAgregarNota)
{
    Enlace("1", "Plano", "/plano.txt");
    TfGENEDOCE* w = Ventana("CLIENTE", "1");
    ASSERT_NE(w, nullptr);
    Seleccionar(w->ListView1, "Plano");
    // Arranges for the text dialog to be filled in and accepted when it appears, so it must be
    // called before the click that opens it. The inner lambda copies the text because it runs
    // after escribir has returned.
    auto escribir = [](const QString& texto) {
        return AlMostrar<TfGENETEXT>([texto](TfGENETEXT* t) {
            t->Memo1->SetText(texto);
            t->pbAceptar->click();
        });
    };
    escribir("Línea 'uno'\nLínea dos");
    w->pbEditar_Descripcion->click();
    // The memo's line feed is stored as a carriage return plus line feed, and the quotes are kept
    // as typed.
    EXPECT_EQ(Sql("SELECT Descripcion FROM DOCUTRON WHERE Nombre = 'Plano'").rows[0][0].toString(),
              "Línea 'uno'\r\nLínea dos");
    // No link selected: a note with a title and no location.
    w->ListView1->setCurrentItem(nullptr);
    // Answers the request for a title, which a new note needs because there is no link to take it
    // from.
    sink.Script({"Nota"});
    escribir("Primera\nSegunda");
    w->pbEditar_Descripcion->click();
    const TSqlResult r = Sql("SELECT Ubicacion, Descripcion FROM DOCUTRON WHERE Nombre = 'Nota'");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_TRUE(r.rows[0][0].toString().isEmpty());
    EXPECT_EQ(r.rows[0][1].toString(), "Primera\r\nSegunda");
    EXPECT_TRUE(w->MemoDescripcion->Text().contains("Segunda"));
}

TEST(DocumentacionElectronicaTipos, PrefijosEIdentificadores)
{
    struct Caso {
        const char* tipo;
        const char* prefijo;
    };
    // Upper and lower case are treated alike, and kinds without a prefix of their own, such as WAV
    // and TXT, fall back to Archivo.
    const Caso casos[] = {{"DOC", "Word"},   {"docx", "Word"},      {"XDOC", "Word"},
                          {"XLSX", "Excel"}, {"PPT", "PowerPoint"}, {"PDF", "Pdf"},
                          {"JPEG", "Img"},   {"TIFF", "Img"},       {"WAV", "Archivo"},
                          {"TXT", "Archivo"}};
    for (const Caso& c : casos)
        EXPECT_EQ(TfGENEDOCE::PrefijoTipo(c.tipo), c.prefijo) << c.tipo;
    EXPECT_TRUE(TfGENEDOCE::EsTipoArchivo("grabacion.wav", "Audio"));
    EXPECT_FALSE(TfGENEDOCE::EsTipoArchivo("a.pdf", "Otro"));
    EXPECT_EQ(TfGENEDOCE::SiguienteIdObjeto("Pdf", {}), "Pdf0001");
    EXPECT_EQ(TfGENEDOCE::SiguienteIdObjeto("Pdf", {"Pdf0009"}), "Pdf0010");
    EXPECT_EQ(TfGENEDOCE::SiguienteIdObjeto("Pdf", {"Pdf9999"}), "Pdf10000");
    // The highest number wins, not the last in the list nor the greatest as text: 10000 + 1.
    EXPECT_EQ(TfGENEDOCE::SiguienteIdObjeto("Pdf", {"Pdf10000", "Pdf9999"}), "Pdf10001");
    // What follows the prefix is not a number, so the entry is ignored and numbering starts at 1.
    EXPECT_EQ(TfGENEDOCE::SiguienteIdObjeto("Pdf", {"PdfFoto"}), "Pdf0001");
}

INSTANTIATE_FOR_ENGINES(DocumentacionElectronica);

} // namespace
