// The NexMart invoice export window offscreen over both engines, with the mailbox on a loopback
// pyftpdlib server: the generation of the NexMart customers' files (those already generated left
// out), the list of files waiting, the upload of the chosen ones with their move to the sent
// folder, and "&Abrir" in the text viewer.
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "edi/messages/windows/TfODETEINN.h"
#include "support/ServidorFTP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>

#include <stdexcept>

// Drives the invoice export window against a real loopback FTP server, so generation, upload and
// the move to the sent folder are checked on actual files. SetUp starts the server, writes its
// port and login into the EDI parameters and loads two customers of which just 430 uses a NexMart
// template. The tests then fill the window's fields, click its buttons and read back the list, the
// status text, the messages shown and the folders. The module is reached through global pointers,
// which are set before a window is built and cleared in TearDown.
class VentanaExportacionNexMart : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before its modules are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!TServidorFTP::Disponible())
            GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
        for (const char* t : {"PARAGENE", "MONEDA", "FACTURA", "ALBARAN", "LALBARAN", "COBRO"})
            Tabla(QString::fromLatin1(t));
        ModuloDatos = modulo.get();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        // The fixed clock makes file names predictable: 31 January 2025 at 09:14 becomes the stamp
        // 202501310914, with the seconds left out.
        odette->RelojEDI = [] { return QDateTime(QDate(2025, 1, 31), QTime(9, 14, 5)); };
        // The remote folder has to match CarpetaSubida in the settings below, since the uploads
        // are looked for there.
        QDir().mkpath(servidor.Ruta("INVOIC"));
        ASSERT_TRUE(servidor.Iniciar()) << servidor.Salida().constData();
        QDir().mkpath(Salida());
        QDir().mkpath(Enviados());
        // The port fills %1 first; user and password then go in together in one pass, so a percent
        // sign in the user cannot be taken for a placeholder.
        const QString cfg = QStringLiteral("[NEXMART]\r\nServidor=127.0.0.1\r\nPuerto=%1\r\nUsuario=%2\r\nClaveAcceso=%3\r\n"
                                           "CarpetaBajada=ORDERS\r\nCarpetaSubida=INVOIC\r\nTiempoConexion=10\r\n"
                                           "TiempoTransferencia=20\r\n")
                                .arg(servidor.Puerto)
                                .arg(servidor.Usuario, servidor.Clave);
        Ejecutar("DELETE FROM PARAODET");
        Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionINVOIC, UbicacionINVOICEnviados, CfgEDI) VALUES (1, ?, ?, ?)",
                 {Salida(), Enviados(), cfg});
        // The parameter row was changed directly in the database, so the module has to reload it
        // before a window depends on it.
        odette->RefrescarParametros();
        // The two templates share the INVOIC type and differ in format, which is what separates
        // the customers below. The mask in the MOA line turns a total of 12.5 into 12.50.
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje, Instrucciones) VALUES "
                 "('NX', 'NexMart', 'INVOIC', 'NexMart', ?), ('FA', 'Edifact', 'INVOIC', 'EDIFACT', '')",
                 {"[CABECERA]\r\nBGM+{TipoFactura}+{NumeroFactura}'\r\n[PIE]\r\nMOA+{TotalFactura;0.00}'"});
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CadenaConexionEDI) VALUES (430, 'NexMart', "
                 "'CodigoConfigEDIFacturas=NX'), (431, 'Otro', 'CodigoConfigEDIFacturas=FA')");
        // Invoice 904 belongs to customer 431, whose template is EDIFACT. It falls inside the
        // tests' date range, so only its format can keep it from being written.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, TotalFactura) VALUES (900, ?, 430, 12.5), "
                 "(904, ?, 431, 5)",
                 {QDateTime(QDate(2025, 2, 10), QTime(0, 0)), QDateTime(QDate(2025, 2, 11), QTime(0, 0))});
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (50, ?, 430), (53, ?, 431)",
                 {QDateTime(QDate(2025, 2, 1), QTime(0, 0)), QDateTime(QDate(2025, 2, 1), QTime(0, 0))});
        // The invoice number on each delivery note line is what ties the note to its invoice.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe, NumeroFactura) VALUES "
                 "(50, 1, 'A', 1, 12.5, 900), (53, 1, 'A', 1, 5, 904)");
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp too. Both globals are cleared before the base teardown so
        // that no pointer to this test's modules stays behind for the next one.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        ModuloDatos = nullptr;
        OdetteTest::TearDown();
    }
    QString Salida() const { return dir.filePath("INVOIC"); }
    QString Enviados() const { return dir.filePath("enviados"); }
    // A failed ASSERT here leaves only this helper; the calling test carries on with the file
    // missing.
    static void Escribir(const QString& ruta, const QByteArray& datos)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    // A missing file reads as empty, so comparing with non-empty bytes also proves that the file
    // exists.
    static QByteArray Bytes(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Sorted, so the comparisons do not depend on the order in which the window lists its files.
    static QStringList Lista(const TfODETEINN& w)
    {
        QStringList r;
        for (int i = 0; i < w.ListBox1->count(); ++i)
            r << w.ListBox1->item(i)->text();
        r.sort();
        return r;
    }
    // Empties the sink as it reads, so each call returns just the messages shown since the
    // previous one.
    QStringList Avisos()
    {
        QStringList r;
        for (const auto& e : sink.Shown())
            r << e.text;
        sink.Clear();
        return r;
    }
    // The year covers all the February invoices of the fixture. The template is picked by its
    // code, held as item data, and not by its visible text.
    static void Año2025(TfODETEINN& w)
    {
        w.DesdeFechaFactura->setText("1/1/2025");
        w.HastaFechaFactura->setText("31/12/2025");
        w.EditCodigoConfiguracionMensaje->setCurrentIndex(w.EditCodigoConfiguracionMensaje->findData("NX"));
    }

    TServidorFTP servidor;
    QTemporaryDir dir;
};

TEST_P(VentanaExportacionNexMart, GeneratesOnlyTheNexMartInvoicesNotYetGenerated)
{
    // Written before the window is built, to show that files already waiting are listed on
    // opening.
    Escribir(Salida() + "/PENDIENTE.EDI", "x\r\n");
    TfODETEINN w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Exportación de Mensajes NexMart de Facturas");
    EXPECT_EQ(Lista(w), QStringList{"PENDIENTE.EDI"});
    Año2025(w);

    w.DesdeCliente->setText("x");
    w.pbExportar->click();
    EXPECT_EQ(Avisos(), QStringList{"¡El valor de Desde Cliente es incorrecto! Repita por favor."});
    EXPECT_EQ(Lista(w), QStringList{"PENDIENTE.EDI"});

    // Zero passes the number check and still lets customer 430 through.
    w.DesdeCliente->setText("0");
    w.pbExportar->click();
    EXPECT_TRUE(Avisos().isEmpty());
    EXPECT_EQ(Lista(w), QStringList({"INVOIC_900_202501310914.EDI", "PENDIENTE.EDI"}));
    EXPECT_EQ(Bytes(Salida() + "/INVOIC_900_202501310914.EDI"), QByteArray("BGM+INVOIC+900'\r\nMOA+12.50'\r\n"));
    EXPECT_EQ(w.TextoEstado(), "Proceso Generación Terminado");

    // Sent earlier: not written again unless asked; the other customer's invoice never.
    QDir().mkpath(Salida() + "/Sent");
    // The copy in the Sent subfolder carries another stamp, 202501010800, so the invoice has to be
    // recognised as generated without comparing whole file names.
    ASSERT_TRUE(QFile::rename(Salida() + "/INVOIC_900_202501310914.EDI", Salida() + "/Sent/INVOIC_900_202501010800.EDI"));
    w.pbExportar->click();
    EXPECT_EQ(Lista(w), QStringList{"PENDIENTE.EDI"});
    w.RegenerarFicheros->setChecked(true);
    w.pbExportar->click();
    EXPECT_EQ(Lista(w), QStringList({"INVOIC_900_202501310914.EDI", "PENDIENTE.EDI"}));

    w.DesdeFactura->setText("5000");
    // Setting the text does not run the exit handler, so it is called by hand; it copies the
    // from-number into the to-number.
    w.DesdeFacturaExit();
    EXPECT_EQ(w.HastaFactura->text(), "5000");
    w.pbExportar->click();
    EXPECT_EQ(Avisos(), QStringList{"No existen facturas para exportar"});
}

// The status bar's texts as they are painted, each once in a row.
class TEstadosPintados : public QObject
{
public:
    explicit TEstadosPintados(TfODETEINN& w)
        : m_w(w)
    {
        // The filter sees each paint event before the status bar handles it. The recorder is
        // declared after the window in the test, so it is destroyed first and its reference stays
        // valid.
        w.StatusBar1->installEventFilter(this);
    }
    QStringList Textos;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only a change from the last recorded text is added; the same text may appear again later
        // if another came in between.
        if (e->type() == QEvent::Paint && (Textos.isEmpty() || Textos.last() != m_w.TextoEstado()))
            Textos << m_w.TextoEstado();
        // Returning false lets the bar go on to paint itself.
        return false;
    }

private:
    TfODETEINN& m_w;
};

// The status names each file while it is saved and once it is; a file that cannot be saved is
// never told as generated.
TEST_P(VentanaExportacionNexMart, TheStatusNamesEachFileWhileItIsWritten)
{
    // Dated 12 February, after invoice 904 of the 11th, so the expected order 900, 904, 902
    // follows the dates and not the numbers.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, TotalFactura) VALUES (902, ?, 430, 7)",
             {QDateTime(QDate(2025, 2, 12), QTime(0, 0))});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe, NumeroFactura) VALUES "
             "(50, 2, 'A', 1, 7, 902)");
    TfODETEINN w;
    w.show();
    Año2025(w);
    const QString f900 = "INVOIC_900_202501310914.EDI";
    const QString f902 = "INVOIC_902_202501310914.EDI";
    QStringList alGuardar;
    // The hook is called at named steps of a save. At the "archivo" step it notes the status and
    // throws for 902, which stands for a full disk; the text is noted before the throw, so both
    // files appear in the list.
    PasoGuardadoEDI() = [&](const char* paso) {
        if (QByteArray(paso) != "archivo")
            return;
        alGuardar << w.TextoEstado();
        if (w.TextoEstado().contains("902"))
            throw std::runtime_error("disco lleno");
    };
    // The hook is global and captures locals by reference, so it must be emptied however the test
    // ends.
    const auto restaurar = qScopeGuard([] { PasoGuardadoEDI() = {}; });
    TEstadosPintados estados(w);
    w.pbExportar->click();

    EXPECT_EQ(alGuardar, QStringList({"Generando Fichero " + f900, "Generando Fichero " + f902}));
    // Invoice 904 is processed but gets no file. Invoice 902 reaches "Generando" and never
    // "Generado", and the run still finishes normally.
    EXPECT_EQ(estados.Textos, QStringList({"Inicio de Proceso de Generación", "Procesando Factura 900",
                                           "Generando Fichero " + f900, "Fichero " + f900 + " Generado",
                                           "Procesando Factura 904", "Procesando Factura 902",
                                           "Generando Fichero " + f902, "Proceso Generación Terminado"}));
    EXPECT_EQ(Avisos(), QStringList{"Factura 902: Error: ¡No ha sido posible grabar el fichero " + f902 + "!"});
    EXPECT_EQ(Lista(w), QStringList{f900});
}

TEST_P(VentanaExportacionNexMart, SendsTheChosenFilesAndKeepsARefusedOne)
{
    // The byte F1 is not valid UTF-8 at this point, so the comparison after the move would reveal
    // any re-encoding.
    Escribir(Salida() + "/INVOIC_1_202501310914.EDI", "UNH+1'\r\nBGM+A\xF1o'\r\n");
    for (int i = 2; i <= 12; ++i)
        Escribir(Salida() + QStringLiteral("/INVOIC_%1_202501310914.EDI").arg(i), "UNH+2'\r\n");
    Escribir(Salida() + "/RECHAZADO.EDI", "UNH+3'\r\n");
    TfODETEINN w;
    w.show();
    ASSERT_EQ(w.ListBox1->count(), 13);
    w.pbEnviar_NexMart->click();
    EXPECT_EQ(Avisos(), QStringList{"Debe seleccionar alguna línea de fichero para enviar"});
    // With nothing selected the window stops before logging in: the server has received no USER
    // command.
    EXPECT_FALSE(servidor.Comandos().join(' ').contains("USER"));

    w.ListBox1->selectAll();
    w.pbEnviar_NexMart->click();
    EXPECT_EQ(Avisos(), QStringList{"No ha sido posible enviar el fichero RECHAZADO.EDI al buzón de NexMart. "
                                    "Consulte con su proveedor de NexMart."});
    EXPECT_EQ(Lista(w), QStringList{"RECHAZADO.EDI"});
    EXPECT_EQ(Bytes(Enviados() + "/INVOIC_1_202501310914.EDI"), QByteArray("UNH+1'\r\nBGM+A\xF1o'\r\n"));
    for (int i = 2; i <= 12; ++i)
        EXPECT_EQ(Bytes(Enviados() + QStringLiteral("/INVOIC_%1_202501310914.EDI").arg(i)), QByteArray("UNH+2'\r\n"));
    EXPECT_EQ(QDir(servidor.Ruta("INVOIC")).entryList(QDir::Files).size(), 12);
    // The server received 11 STOR commands for the refused file, so a single refusal does not end
    // the attempts, yet the user gets one message.
    EXPECT_EQ(servidor.Comandos().filter("STOR RECHAZADO.EDI").size(), 11);
    // A sent file is moved, not copied: it is gone from the output folder.
    EXPECT_FALSE(QFile::exists(Salida() + "/INVOIC_1_202501310914.EDI"));

    // A server that never answers: the configured time-out, a message, the file still listed.
    QTcpServer mudo;
    // Port 0 lets the system choose a free one. The listening socket accepts connections at TCP
    // level, but no FTP greeting ever follows.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    Ejecutar("UPDATE PARAODET SET CfgEDI = ?",
             {QStringLiteral("[NEXMART]\r\nServidor=127.0.0.1\r\nPuerto=%1\r\nUsuario=u\r\nClaveAcceso=c\r\n"
                             "CarpetaSubida=INVOIC\r\nTiempoConexion=1\r\nTiempoTransferencia=2\r\n")
                  .arg(mudo.serverPort())});
    odette->RefrescarParametros();
    w.ListBox1->selectAll();
    QElapsedTimer reloj;
    reloj.start();
    w.pbEnviar_NexMart->click();
    // Ten seconds leave slack over the configured limits of 1 and 2 seconds while still catching a
    // wait that ignores them.
    EXPECT_LT(reloj.elapsed(), 10000);
    EXPECT_EQ(Avisos().size(), 1);
    EXPECT_EQ(Lista(w), QStringList{"RECHAZADO.EDI"});
}

TEST_P(VentanaExportacionNexMart, OpenShowsTheChosenFileReadOnly)
{
    // The literal is split after F1 because the next letter, a, is also a hexadecimal digit and
    // would be read as part of the escape.
    Escribir(Salida() + "/INVOIC_7_202501310914.EDI", "NAD+Ca\xF1""as'\r\n");
    TfODETEINN w;
    QString titulo, texto;
    // Takes the place of the text viewer and keeps the title and text it would have been given.
    w.MostrarTexto = [&](const QString& t, const QString& x) {
        titulo = t;
        texto = x;
    };
    w.show();
    w.pbEjecutar_Abrir->click();
    EXPECT_EQ(Avisos(), QStringList{"¡Debe seleccionar un archivo de la lista para abrir!"});
    EXPECT_TRUE(titulo.isEmpty());
    w.ListBox1->setCurrentRow(0);
    w.pbEjecutar_Abrir->click();
    EXPECT_EQ(titulo, "INVOIC_7_202501310914.EDI");
    // The single byte F1 has to arrive as ñ, so the file is decoded as a one-byte character set
    // and not as UTF-8.
    EXPECT_EQ(texto, QString::fromUtf8("NAD+Cañas'\r\n"));
}

// Supplies the engine parameter; without it the TEST_P bodies above would have no values to run
// with.
INSTANTIATE_FOR_ENGINES(VentanaExportacionNexMart);
