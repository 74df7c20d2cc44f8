// The NexMart order import window offscreen over both engines, with its mailbox on a loopback
// pyftpdlib server: the download into the received folder, the list of files waiting, the
// preview that offers "&Importar" only for NexMart files, and an import that moves its file out.
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "edi/messages/windows/TfODETIMPN.h"
#include "support/ServidorFTP.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

// A file passes through three places here: the ORDERS folder of a local FTP server, the received
// folder that the window lists, and the processed folder it reaches once imported. SetUp starts
// the server, writes its port and credentials into the NEXMART section of PARAODET, and replaces
// the message readers with small functions that return fixed header data and store one message,
// NM-1. The tests then click the window's buttons and compare list, folders and tables. The reader
// table, the module registry and ModuloDatos are shared by the whole program, so TearDown has to
// empty them.
class VentanaImportacionNexMart : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // GTEST_SKIP leaves SetUp at once and the test body does not run, but TearDown still does,
        // so it must cope with a setup that stopped here.
        if (!TServidorFTP::Disponible())
            GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
        ModuloDatos = modulo.get();
        RegistrarMensajesEDI();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        QDir().mkpath(servidor.Ruta("ORDERS"));
        // The server is started before the configuration text is built, because that text carries
        // servidor's port, user and password.
        ASSERT_TRUE(servidor.Iniciar()) << servidor.Salida().constData();
        QDir().mkpath(Recibidos());
        QDir().mkpath(dir.filePath("procesados"));
        // Usuario and Clave go in through one arg call, which replaces both in a single pass, so a
        // percent sign in the first is not taken for a placeholder. N1 names the CFGEDI row below
        // that the window should pick for NexMart files.
        const QString cfg = QStringLiteral("[NEXMART]\r\nServidor=127.0.0.1\r\nPuerto=%1\r\nUsuario=%2\r\nClaveAcceso=%3\r\n"
                                           "CarpetaBajada=ORDERS\r\nCarpetaSubida=INVOIC\r\nCodigoConfigNexMartPedidos=N1\r\n"
                                           "TiempoConexion=10\r\nTiempoTransferencia=20\r\n")
                                .arg(servidor.Puerto)
                                .arg(servidor.Usuario, servidor.Clave);
        Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionDELINS, UbicacionDELINSProcesado, CfgEDI) VALUES (1, ?, ?, ?)",
                 {Recibidos(), dir.filePath("procesados"), cfg});
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje) VALUES "
                 "('N1', 'NexMart pedidos', 'ORDERS', 'NexMart'), ('E1', 'EDIFACT pedidos', 'ORDERS', 'EDIFACT')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente NexMart')");
        // The parameters are read again because the PARAODET row was inserted after odette was
        // created.
        odette->RefrescarParametros();
        // A reader that stores one message of the file through the store operations.
        const auto mostrar = [](const QString&, const QString&, TCabeceraMensajeEDI& c) {
            c.NumerosMensaje = "NM-1";
            c.FechasMensaje = "30/12/2026";
            c.FormatoMensaje = "ORDERS";
            c.CodigoCliente = "7";
            c.NombreCliente = "Cliente NexMart";
        };
        // An entry pairs an import function with one that fills the header preview. This lambda
        // captures the fixture, so it must not stay in the table after the test ends.
        LectoresMensajesEDI()["NexMart"] = {[this](const QString&, const QString&, const QString& cliente) {
                                                // An empty text reports that the header was not
                                                // stored; otherwise the number NM-1 is returned, and
                                                // the window gives it back as MensajeImportado.
                                                if (!odette->GrabarCabeceraDELINS("NM-1", cliente, "30/12/2026",
                                                                                  "Pedido Cerrado"))
                                                    return QString();
                                                // The three prices cover the cases of the grid
                                                // check: one above a thousand, one null and one
                                                // below 1.
                                                Ejecutar("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoArticulo, Cantidad,"
                                                         " Precio, Dto1) VALUES ('NM-1', 1, 'A1', 2, 1234.5, 10),"
                                                         " ('NM-1', 2, 'A2', 1, NULL, 0), ('NM-1', 3, 'A3', 1, 0.25, 0)");
                                                return QString("NM-1");
                                            },
                                            mostrar};
        // EDIFACT gets a header function but an empty import function, so such a file can be
        // previewed and nothing more.
        LectoresMensajesEDI()["EDIFACT"] = {{}, mostrar};
    }
    void TearDown() override
    {
        // Drops the lambda that holds this fixture before the fixture is destroyed.
        LectoresMensajesEDI().clear();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        ModuloDatos = nullptr;
        OdetteTest::TearDown();
    }
    QString Recibidos() const { return dir.filePath("recibidos"); }
    // The file is closed when f goes out of scope, so its data is on disk before the window looks
    // at the folder.
    void Escribir(const QString& ruta, const QByteArray& datos)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    static QStringList Lista(const TfODETIMPN& w)
    {
        QStringList r;
        for (int i = 0; i < w.ListBox1->count(); ++i)
            r << w.ListBox1->item(i)->text();
        // Sorted, so the comparisons do not depend on the order in which the window lists the
        // folder.
        r.sort();
        return r;
    }
    static void Elegir(TfODETIMPN& w, const QString& nombre)
    {
        const auto items = w.ListBox1->findItems(nombre, Qt::MatchExactly);
        // A name that is missing or listed twice stops here, before items[0] is used.
        ASSERT_EQ(items.size(), 1) << nombre.toStdString();
        w.ListBox1->setCurrentItem(items[0]);
    }
    // Nothing clears sink in these tests, so the list grows over the whole test.
    QStringList Avisos() const
    {
        QStringList r;
        for (const auto& e : sink.Shown())
            r << e.text;
        return r;
    }

    TServidorFTP servidor;
    QTemporaryDir dir;
};

TEST_P(VentanaImportacionNexMart, DownloadFillsTheListAndKeepsWhatCouldNotBeTaken)
{
    // Already in the folder before the window opens, to collide with a file of the same name on
    // the server.
    Escribir(dir.filePath("recibidos/ORDERS_2.EDI"), "HDR anterior\r\n");
    TfODETIMPN w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Importación de Mensajes NexMart de Pedidos de Cliente");
    EXPECT_EQ(Lista(w), QStringList{"ORDERS_2.EDI"});
    EXPECT_EQ(w.pbDownload->text(), "&Descargar");

    // An empty mailbox: nothing downloaded, the list as the folder is.
    w.pbDownload->click();
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('|').toStdString();
    EXPECT_EQ(Lista(w), QStringList{"ORDERS_2.EDI"});

    servidor.Escribir("ORDERS/ORDERS_1.EDI", "HDR 1\n");
    servidor.Escribir("ORDERS/ORDERS_2.EDI", "HDR 2\n");
    servidor.Escribir("ORDERS/RECHAZADO.EDI", "HDR 3\n");
    // Adds a name with a parent folder in it to what the server lists. Joined to the received
    // folder it would point at x directly under dir, which is the path checked below.
    servidor.NombresExtra("../x\n");
    w.pbDownload->click();
    // The downloaded ORDERS_2.EDI is saved as ORDERS_2_1.EDI, so the file that was already there
    // keeps its name.
    EXPECT_EQ(Lista(w), QStringList({"ORDERS_1.EDI", "ORDERS_2.EDI", "ORDERS_2_1.EDI"}));
    // A file that could not be fetched stays on the server.
    EXPECT_TRUE(QFile::exists(servidor.Ruta("ORDERS/RECHAZADO.EDI")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    // Both notices belong to the second download, since the first left none. Only the one for
    // RECHAZADO.EDI is checked by its text.
    EXPECT_EQ(Avisos().size(), 2) << Avisos().join('|').toStdString();
    EXPECT_TRUE(Avisos().contains("No ha sido posible descargar el fichero RECHAZADO.EDI. Si el problema persiste "
                                  "consulte con su proveedor de NexMart."));
}

TEST_P(VentanaImportacionNexMart, OnlyANexMartFileIsImportedAndItLeavesTheList)
{
    Escribir(dir.filePath("recibidos/ORDERS_1.EDI"), "HDR+NEXMART\r\nPOS+1\r\n");
    Escribir(dir.filePath("recibidos/OTRO.EDI"), "UNA:+.? 'UNB+UNOA:3+X'\r\n");
    TfODETIMPN w;
    w.show();
    // Without a selection "&Abrir" does nothing.
    w.pbExaminar_CarpetaMensajesRecibidos->click();
    EXPECT_TRUE(w.EditNombreFicheroMensajeEDI->text() == Recibidos() || w.EditNombreFicheroMensajeEDI->text().isEmpty());

    Elegir(w, "OTRO.EDI");
    w.pbExaminar_CarpetaMensajesRecibidos->click();
    // The standard is told from the content, as both files end in .EDI: this one starts with UNA
    // and UNB, the other with HDR+NEXMART.
    EXPECT_EQ(w.NormaMensaje(), "EDIFACT");
    w.SeleccionarConfiguracion("E1");
    w.pbAplicar3_Traducir->click();
    EXPECT_FALSE(w.pbImportar->isEnabled());

    Elegir(w, "ORDERS_1.EDI");
    w.pbExaminar_CarpetaMensajesRecibidos->click();
    EXPECT_EQ(w.NormaMensaje(), "NexMart");
    // Nobody chose this code: N1 comes from CodigoConfigNexMartPedidos, whereas E1 was selected by
    // hand above.
    EXPECT_EQ(w.CodigoConfiguracion(), "N1");
    w.pbAplicar3_Traducir->click();
    // Clicking a disabled button does nothing in Qt, so the test stops here rather than fail in
    // every check after the import.
    ASSERT_TRUE(w.pbImportar->isEnabled());
    w.pbImportar->click();
    EXPECT_EQ(w.MensajeImportado(), "NM-1");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'NM-1'").toInt(), 1);
    EXPECT_EQ(Lista(w), QStringList{"OTRO.EDI"});
    EXPECT_TRUE(QFile::exists(dir.filePath("procesados/ORDERS_1.EDI")));
    EXPECT_TRUE(w.pbGenerar_Pedidos->isEnabled());

    // The lines: the price with three decimals and grouped thousands after the quantity, an
    // empty price empty, the discounts as stored.
    QStringList titulos;
    for (int j = 0; j < w.DBGrid1->columnCount(); ++j)
        titulos << w.DBGrid1->horizontalHeaderItem(j)->text();
    // The column is found by its title, so columns added further left do no harm. If it were
    // missing, indexOf would give -1 and the six titles compared next could not match.
    const qsizetype precio = titulos.indexOf("Precio");
    ASSERT_EQ(titulos.mid(precio - 2, 6), QStringList({"C.Artículo", "C.Pedida", "Precio", "Dto1", "Dto2", "Dto3"}));
    ASSERT_EQ(w.DBGrid1->rowCount(), 3);
    const auto celda = [&](int fila, qsizetype columna) { return w.DBGrid1->item(fila, int(columna))->text(); };
    // 1234.5 is shown as 1.234,500 and 0.25 as ,250, with no zero before the comma. The null price
    // leaves its cell empty instead of showing a zero.
    EXPECT_EQ(celda(0, precio), "1.234,500");
    EXPECT_EQ(celda(1, precio), "");
    EXPECT_EQ(celda(2, precio), ",250");
    EXPECT_EQ(celda(0, precio + 1), "10");
}

INSTANTIATE_FOR_ENGINES(VentanaImportacionNexMart);
