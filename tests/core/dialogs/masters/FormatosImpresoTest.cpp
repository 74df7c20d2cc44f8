// The print-format window: defaults of a new format, the mode and print-control rules, the
// test print through the engine's format-test mode, instructions exported and imported as they
// stand, the history of the current format.
#include "MaestrosGeneralesTest.h"

#include "core/dialogs/masters/TfGENEIMPR.h"
#include "platform/ui/ControlesDatos.h"
#include "print/TfGENELIMP.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTableWidget>

namespace
{

// Drives the print-format window over IMPRESO without a user: the print dialog is switched off,
// prints go to a PDF and DialogoArchivo answers with a path in place of the file dialog. The
// fixture creates the rows and the company's print-control setting directly; the tests then type,
// save, print, export and import through the window and read the result back from the table or the
// file. Windows are opened after the setting they depend on has changed. The globals and the file
// hook are undone in TearDown, before the base's.
class FormatosImpreso : public MaestrosGenerales
{
protected:
    void SetUp() override
    {
        MaestrosGenerales::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "PARAGENE"})
            Tabla(QString::fromLatin1(t));
        ImpresionSinDialogo = true;
        // A user whose rights can be read (unreadable rights make the window read-only).
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        // The module can be null when the base SetUp skipped or failed. The hook is emptied
        // because the tests' lambdas hold references to their own local paths, which are gone by
        // now.
        if (modulo)
            modulo->DialogoArchivo = {};
        MaestrosGenerales::TearDown();
    }
    void Formato(const QString& codigo, const QString& instrucciones = {})
    {
        Sql("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, "
            "Instrucciones) VALUES (?, 'Prueba', 'Factura', 'Grafico', 'A4', ?)",
            {codigo, instrucciones});
    }
    // Leaves exactly one parameter row. The SQL goes past the module, so its after-post handler is
    // called by hand to let it take up the new value.
    void ControlGeneral(const QString& valor)
    {
        Sql("DELETE FROM PARAGENE");
        Sql("INSERT INTO PARAGENE (IdRegistro, ControlImpresionGeneral) VALUES (1, ?)", {valor});
        modulo->ParamGeneralesAfterPost();
    }
};

TEST_P(FormatosImpreso, NewFormatsTakeTheDefaultsAndASCIIHasNoPaper)
{
    auto w = Abrir<TfGENEIMPR>();
    EXPECT_EQ(w->Caption(), "Configuración de Impresos");
    // IMPRESO is still empty, so these 105 types come with the window and not from saved formats.
    EXPECT_EQ(w->EditTipoDocumento->Items().size(), 105);
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor(w.get(), "TipoDocumento").toString(), "Otro");
    EXPECT_EQ(Valor(w.get(), "Modo").toString(), "Grafico");
    EXPECT_EQ(Valor(w.get(), "Formato").toString(), "A4");
    EXPECT_EQ(Valor(w.get(), "ImpresoraPorDefecto").toString(), "Predeterminada");
    EXPECT_TRUE(Valor(w.get(), "ControlImpresion").toString().isEmpty());
    // An empty code is never saved.
    w->pbConformeClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM IMPRESO"), 0);
    // Either outcome of the refused save is accepted: the window may still be inserting or may
    // have left it, and a new insertion is started only in the second case.
    if (w->Estado() != TEstadoMaestro::Insercion)
        w->AgregarClick();
    Poner(w.get(), "Codigo", "TXT");
    // The new format had A4 by default; choosing ASCII has to replace it with "Sin Formato" by the
    // time the row is saved.
    Poner(w.get(), "Modo", "ASCII");
    w->pbConformeClick();
    EXPECT_EQ(Sql("SELECT Formato, TipoDocumento FROM IMPRESO WHERE Codigo = 'TXT'").rows.value(0),
              QVariantList({"Sin Formato", "Otro"}));
    // The type saved is offered from then on.
    EXPECT_TRUE(w->EditTipoDocumento->Items().contains("Otro"));
}

TEST_P(FormatosImpreso, PrintControlNeedsTypeAndTableOnlyWhenTheCompanyControlsPrints)
{
    // Company setting, the control and table typed, and the message expected. With "Advertencia"
    // the control is asked for first: both empty gives the message about the control, and
    // "Bloqueo" without a table the one about the table.
    struct Caso {
        const char* general;
        const char* control;
        const char* tabla;
        const char* mensaje; // nullptr: saved
    } casos[] = {
        {"", "", "", nullptr},
        {"Ninguno", "", "", nullptr},
        {"Advertencia", "", "", "¡Debe indicar una modalidad para el Control de Impresión!"},
        {"Advertencia", "Bloqueo", "", "¡Debe indicar una tabla para el Control de Impresión!"},
        {"Advertencia", "Bloqueo", "FACTURA", nullptr},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.general);
        ControlGeneral(QString::fromUtf8(c.general));
        auto w = Abrir<TfGENEIMPR>();
        w->AgregarClick();
        // Codes F1 to F5, one for each case, so a row saved by an earlier case neither clashes
        // with this one nor is counted for it.
        const QString codigo = QStringLiteral("F%1").arg(++n);
        Poner(w.get(), "Codigo", codigo);
        Poner(w.get(), "ControlImpresion", QString::fromUtf8(c.control));
        Poner(w.get(), "TablaControlImpresion", QString::fromUtf8(c.tabla));
        sink.Clear();
        w->pbConformeClick();
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM IMPRESO WHERE Codigo = ?", {codigo}),
                  c.mensaje ? 0 : 1);
        if (c.mensaje) {
            EXPECT_TRUE(Mostrado(QString::fromUtf8(c.mensaje)));
        }
        // Drops what a refused save left typed before the window is destroyed.
        w->pbCancelarClick();
    }
}

TEST_P(FormatosImpreso, TestPrintShowsReferencesAndExportImportKeepsTheText)
{
    // Windows line ends and an ñ are there on purpose: a change of line ends or encoding on the
    // way out or in would break the comparisons below.
    const QString instrucciones =
        QStringLiteral("[CABECERA]\r\nFont=Arial;12\r\nText=10;10;0;Prueba ñ\r\n"
                       "Camp=40;10;0;CodigoTemporal\r\n");
    Formato("PRU", instrucciones);
    // The later row goes in first and the third belongs to another format, so the history has to
    // sort and filter to give A|1, B|2. Date and time are separate columns; the time carries 30
    // December 1899, the zero day of OLE dates.
    Sql("INSERT INTO CTRLIMPR (Id, CodigoImpreso, NombreTabla, ClaveRegistro, Fecha, Hora, "
        "CodigoUsuario) VALUES (2, 'PRU', 'FACTURA', 'B|2', ?, ?, 'ANA'), (1, 'PRU', 'FACTURA', "
        "'A|1', ?, ?, 'ANA'), (3, 'OTRO', 'FACTURA', 'C|3', ?, ?, 'ANA')",
        {QDateTime(QDate(2026, 2, 1), QTime()), QDateTime(QDate(1899, 12, 30), QTime(9, 0)),
         QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(1899, 12, 30), QTime(8, 0)),
         QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(1899, 12, 30), QTime(8, 0))});
    auto w = Abrir<TfGENEIMPR>();
    ASSERT_TRUE(w->Posicionar("PRU"));
    // The history: this format's rows, oldest first.
    ASSERT_EQ(w->DBGridHistorial->rowCount(), 2);
    EXPECT_EQ(w->DBGridHistorial->item(0, 3)->text(), "A|1");
    EXPECT_EQ(w->DBGridHistorial->item(1, 3)->text(), "B|2");

    TTempFolder carpeta;
    const QString pdf = carpeta.File("prueba.pdf");
    w->ImpresoraPrueba = "PDF:" + pdf;
    EXPECT_TRUE(w->pbPrevisualizar_SimularClick());
    // The global that names the form behind a print must be empty again once the test print ends.
    EXPECT_TRUE(FormularioOrigenImpreso.isEmpty());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto =
        QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Prueba")) << qPrintable(texto);
    // No print control is recorded by a test print.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM CTRLIMPR"), 3);

    const QString archivo = carpeta.File("formato.txt");
    // Stands in for the file dialog and ignores its arguments. It captures the path by reference,
    // so it must not be called after this test ends.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) {
        return archivo;
    };
    w->pbExportarClick();
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opened without text mode, so the line ends are compared as they are in the file.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), instrucciones);
    f.close();
    // The stored text is changed behind the window, and the refresh makes the window load it.
    // Otherwise the import could pass just because the old text was still there.
    Sql("UPDATE IMPRESO SET Instrucciones = 'otra cosa' WHERE Codigo = 'PRU'");
    w->pbRefrescarClick();
    w->pbImportarClick();
    // The import only fills the format in the window; this click writes it to the table.
    w->pbConformeClick();
    EXPECT_EQ(Sql("SELECT Instrucciones FROM IMPRESO WHERE Codigo = 'PRU'").rows.value(0).value(0),
              instrucciones);
    const QString copia = carpeta.File("copia.txt");
    // A second file, so that what the first export left cannot pass for the result of this one.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) {
        return copia;
    };
    w->pbExportarClick();
    QFile g(copia);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(g.readAll()), instrucciones);
}

// Formats kept by older Windows programs are in the ANSI code page: a file that is not UTF-8
// whole is read so when the user says it is, told where it stops being UTF-8; "NO" leaves the
// format as it was.
TEST_P(FormatosImpreso, ImportReadsAnsiAndUtf8Files)
{
    Formato("PRU", "antes");
    auto w = Abrir<TfGENEIMPR>();
    ASSERT_TRUE(w->Posicionar("PRU"));
    TTempFolder carpeta;
    const QString archivo = carpeta.File("formato.txt");
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) {
        return archivo;
    };
    // The same text twice: here as Unicode, below in the Windows ANSI code page, where ñ, € and
    // the curly quotes take one byte each.
    const QString esperado = QStringLiteral("[CABECERA]\r\nText=10;10;0;Año 5 € “x”\r\n");
    const QByteArray ansi("[CABECERA]\r\nText=10;10;0;A\xF1o 5 \x80 \x93x\x94\r\n");
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QStringList respuestas;
        bool preguntado;
    };
    // The first two cases differ only in the answer. The last one starts with the UTF-8 byte order
    // mark, which must be recognised and kept out of the stored text.
    for (const Caso& c : {Caso{"ANSI, NO", ansi, {"NO"}, true}, Caso{"ANSI, SI", ansi, {"SI"}, true},
                          Caso{"UTF-8", esperado.toUtf8(), {}, false},
                          Caso{"UTF-8 con marca", "\xEF\xBB\xBF" + esperado.toUtf8(), {}, false}}) {
        SCOPED_TRACE(c.nombre);
        // Each pass starts again from 'antes', reloaded into the window, so a text imported by the
        // previous case cannot satisfy this one.
        Sql("UPDATE IMPRESO SET Instrucciones = 'antes' WHERE Codigo = 'PRU'");
        w->pbRefrescarClick();
        ASSERT_TRUE(w->Posicionar("PRU"));
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing flushes the bytes to disk before the import opens the file.
        f.close();
        sink.Clear();
        sink.Script(c.respuestas);
        w->pbImportarClick();
        bool preguntado = false;
        // The place follows from the ANSI bytes: the second line has 14 bytes in "Text=10;10;0;A",
        // so 0xF1 is byte 15 and the first that is not valid UTF-8.
        for (const auto& e : sink.Shown())
            preguntado = preguntado || e.text.contains("no está en UTF-8 (línea 2, byte 15 (0xF1))");
        EXPECT_EQ(preguntado, c.preguntado);
        w->pbConformeClick();
        // The UTF-8 cases have no answers: value(0) of an empty list is an empty string, not "NO",
        // so they expect the imported text.
        EXPECT_EQ(Sql("SELECT Instrucciones FROM IMPRESO WHERE Codigo = 'PRU'").rows.value(0).value(0).toString(),
                  c.respuestas.value(0) == "NO" ? QStringLiteral("antes") : esperado);
    }
}

INSTANTIATE_FOR_ENGINES(FormatosImpreso);

} // namespace
