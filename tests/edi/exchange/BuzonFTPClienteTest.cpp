// A customer's FTP mailbox against pyftpdlib on loopback, on both engines: the download path
// walked, every file downloaded and deleted only once it is safe locally (a refused one stays on
// the server, a hostile name is refused), the column rule of plain listings, the list of
// message files with what the engine read kept between rebuilds, and the uploads with their
// archive copy named by the UNH reference.
#include "BuzonFTPFixture.h"

#include "platform/net/FTPClient.h"

class BuzonFTPCliente : public BuzonFTPTest
{
};

TEST_P(BuzonFTPCliente, TheDownloadPathIsWalkedFromItsSecondElement)
{
    struct Caso {
        const char* Carpeta;
        QStringList Entradas;
    };
    const Caso casos[] = {{"/OUT/ORDERS", {"OUT", "ORDERS"}},
                          {"OUT", {}},
                          {"/OUT//ORDERS", {"OUT"}},
                          {"raiz/OUT", {"OUT"}},
                          {"", {}}};
    for (const Caso& c : casos)
        EXPECT_EQ(TBuzonFTPCliente::CarpetasBajada(c.Carpeta), c.Entradas) << c.Carpeta;
}

TEST_P(BuzonFTPCliente, PlainListingsAreReadByColumns)
{
    // Two lines: 30 characters from column 40; five lines: from the fourth on, 22 from column 69.
    const QString relleno39 = QString(39, QLatin1Char('x'));
    const QStringList dos = {relleno39 + "PEDIDO 1.EDI", relleno39 + "P2.EDI" + QString(40, QLatin1Char('z'))};
    EXPECT_EQ(TBuzonFTPCliente::NombresPorColumnas(dos), (QStringList{"PEDIDO1.EDI", "P2.EDIzzzzzzzzzzzzzzzzzzzzzzzz"}));
    const QString relleno68 = QString(68, QLatin1Char('y'));
    const QStringList cinco = {relleno68 + "CABECERA1", relleno68 + "CABECERA2", relleno68 + "CABECERA3",
                               relleno68 + "DELFOR 4.EDI", relleno68 + "   "};
    EXPECT_EQ(TBuzonFTPCliente::NombresPorColumnas(cinco), QStringList{"DELFOR4.EDI"});
    EXPECT_TRUE(TBuzonFTPCliente::NombresPorColumnas({}).isEmpty());
}

TEST_P(BuzonFTPCliente, DownloadsDeleteOnlyWhatIsSafeLocally)
{
    if (!IniciarServidor())
        GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
    for (const char* n : {"P1.EDI", "P2.EDI", "P3.EDI"})
        servidor.Escribir(QString("OUT/ORDERS/") + n, Orden(n, "20270301"));
    servidor.Escribir("OUT/ORDERS/RECHAZADO.EDI", Orden("R", "20270301"));
    servidor.Escribir("OUT/OTRO.EDI", Orden("O", "20270301"));
    // A local file of the same name still waiting is kept.
    Escribir(local.File("recibidos/P1.EDI"), "ESPERANDO");
    ajustes.CarpetaBajadaFTP = "/OUT/ORDERS";
    const TResultadoBuzonFTP r = buzon->Descargar(ajustes);
    ASSERT_TRUE(r.Error.isEmpty()) << qPrintable(r.Error);
    QStringList hechos = r.Hechos; // in the server's listing order
    hechos.sort();
    EXPECT_EQ(hechos, (QStringList{"P1.EDI", "P2.EDI", "P3.EDI"}));
    EXPECT_FALSE(r.Listado.isEmpty());
    EXPECT_EQ(Locales("recibidos"), (QStringList{"P1.EDI", "P1_1.EDI", "P2.EDI", "P3.EDI"}));
    EXPECT_EQ(Bytes(local.File("recibidos/P1.EDI")), "ESPERANDO");
    EXPECT_EQ(Bytes(local.File("recibidos/P1_1.EDI")), Orden("P1.EDI", "20270301"));
    for (const char* n : {"P1.EDI", "P2.EDI", "P3.EDI"})
        EXPECT_FALSE(QFileInfo::exists(servidor.Ruta(QString("OUT/ORDERS/") + n))) << n;
    // The file the server would not send stays there; nothing of the folder above was taken.
    EXPECT_TRUE(QFileInfo::exists(servidor.Ruta("OUT/ORDERS/RECHAZADO.EDI")));
    EXPECT_TRUE(QFileInfo::exists(servidor.Ruta("OUT/OTRO.EDI")));
    const QStringList comandos = servidor.Comandos();
    EXPECT_LT(comandos.indexOf("CWD OUT"), comandos.indexOf("CWD ORDERS")) << qPrintable(comandos.join('\n'));
    EXPECT_FALSE(comandos.contains("DELE RECHAZADO.EDI"));
    EXPECT_TRUE(comandos.contains("QUIT"));
}

TEST_P(BuzonFTPCliente, APathWithoutSlashTakesTheLoginFolderAndHostileNamesAreRefused)
{
    if (!IniciarServidor({"sin-mlsd"}))
        GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
    servidor.Escribir("RAIZ.EDI", Orden("RZ", "20270301"));
    servidor.Escribir("OUT/DENTRO.EDI", Orden("D", "20270301"));
    ajustes.CarpetaBajadaFTP = "OUT";
    const TResultadoBuzonFTP r = buzon->Descargar(ajustes);
    ASSERT_TRUE(r.Error.isEmpty()) << qPrintable(r.Error);
    EXPECT_FALSE(servidor.Comandos().contains("CWD OUT"));
    EXPECT_TRUE(QFileInfo::exists(servidor.Ruta("OUT/DENTRO.EDI")));
    // A name a server gives that is no plain name is refused and reported, nothing fetched.
    TFTPClient cliente;
    cliente.Host = ajustes.Host;
    cliente.Port = ajustes.Puerto;
    cliente.Username = ajustes.Usuario;
    cliente.Password = ajustes.Clave;
    cliente.Connect();
    TResultadoBuzonFTP otro;
    sink.Clear();
    buzon->DescargarArchivos(cliente, {"../x", "RAIZ.EDI"}, otro);
    cliente.Disconnect();
    EXPECT_TRUE(MensajeMostrado("El fichero ../x del buzón FTP no tiene un nombre de fichero válido"));
    EXPECT_FALSE(servidor.Comandos().join('\n').contains("../x"));
    EXPECT_FALSE(QFileInfo::exists(local.File("x")));
    EXPECT_TRUE(otro.Hechos.isEmpty() || otro.Hechos == QStringList{"RAIZ.EDI"});
}

TEST_P(BuzonFTPCliente, TheListHoldsOneRowPerKeyAndRereadsOnlyChangedFiles)
{
    Escribir(local.File("recibidos/A.EDI"), Orden("M-1", "20270301"));
    // Same first date, mailbox and numbers: one row.
    Escribir(local.File("recibidos/sub/B.EDI"), Orden("M-1", "20270301"));
    Escribir(local.File("recibidos/C.EDI"), Orden("M-2", "20270302", "PROV2"));
    Escribir(local.File("procesados/D.EDI"), Orden("M-0", "20270228"));
    Escribir(local.File("recibidos/E.TXT"), "esto no es un pedido");
    sink.Clear();
    const QStringList filas = Filas();
    EXPECT_EQ(filas, (QStringList{"NO 2027-03-01 PROV1 M-1 A.EDI", "NO 2027-03-02 PROV2 M-2 C.EDI",
                                  "SI 2027-02-28 PROV1 M-0 D.EDI"}));
    EXPECT_TRUE(MensajeMostrado(TBuzonFTPCliente::kFormatoDesconocido));
    EXPECT_EQ(lecturas, 4);
    // Rebuilt: nothing read again; a changed file is.
    EXPECT_EQ(Filas(), filas);
    EXPECT_EQ(lecturas, 4);
    // The change written later, as it would be: two writes within one tick of the file system's
    // clock keep the same time, and this one keeps the size too.
    const QDateTime escrito = QFileInfo(local.File("recibidos/C.EDI")).lastModified();
    Escribir(local.File("recibidos/C.EDI"), Orden("M-3", "20270303", "PROV2"));
    {
        QFile c(local.File("recibidos/C.EDI"));
        ASSERT_TRUE(c.open(QIODevice::ReadWrite));
        ASSERT_TRUE(c.setFileTime(escrito.addSecs(1), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Filas()[1], "NO 2027-03-03 PROV2 M-3 C.EDI");
    EXPECT_EQ(lecturas, 5);
}

TEST_P(BuzonFTPCliente, ASecondRebuildOverManyProcessedFilesReadsNoneAgain)
{
    for (int i = 0; i < 500; ++i)
        Escribir(local.File(QString("procesados/P%1.EDI").arg(i, 3, 10, QLatin1Char('0'))),
                 Orden(qPrintable(QString("N-%1").arg(i)), "20270301"));
    EXPECT_EQ(buzon->ListarMensajes("7").size(), 500);
    EXPECT_EQ(lecturas, 500);
    EXPECT_EQ(buzon->ListarMensajes("7").size(), 500);
    EXPECT_EQ(lecturas, 500);
}

TEST_P(BuzonFTPCliente, UnhReferencesAreReadByTheTokenizer)
{
    const QString ref = QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/exchange/reference/edifact/");
    EXPECT_EQ(TBuzonFTPCliente::ReferenciaMensaje(ref + "pydifact_invoic_d97a.edi"), "1");
    EXPECT_EQ(TBuzonFTPCliente::ReferenciaMensaje(ref + "vscodeedi_orders_d97a_release_bang.edi"), "1");
    Escribir(local.File("liberado.EDI"), "UNB+UNOA:3+A+B+270301:1000+1'\nUNH+REF?+77?'A+INVOIC:D:97A:UN'UNT+2+1'");
    EXPECT_EQ(TBuzonFTPCliente::ReferenciaMensaje(local.File("liberado.EDI")), "REF+77'A");
    Escribir(local.File("sin.EDI"), "ISA*00*\nNADA");
    EXPECT_EQ(TBuzonFTPCliente::ReferenciaMensaje(local.File("sin.EDI")), "");
    EXPECT_EQ(TBuzonFTPCliente::NombreBaseSeguro("../x"), "___x");
    EXPECT_EQ(TBuzonFTPCliente::NombreBaseSeguro("A/B:C. "), "A_B_C");
    EXPECT_EQ(TBuzonFTPCliente::NombreBaseSeguro(".."), "__");
    EXPECT_EQ(TBuzonFTPCliente::ParteCarpeta("C:\\EDI\\Enviados\\"), "C:/EDI/Enviados");
    EXPECT_EQ(TBuzonFTPCliente::ParteCarpeta("C:\\EDI\\Enviados"), "C:/EDI");
}

TEST_P(BuzonFTPCliente, UploadsArchiveByReferenceAndKeepTheFileOnAnyFailure)
{
    if (!IniciarServidor())
        GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
    QDir().mkpath(servidor.Ruta("FACTURAS"));
    QDir().mkpath(servidor.Ruta("SUBIDAS"));
    ajustes.CarpetaSubidaFTP = "SUBIDAS";
    ajustes.CarpetaSubidaFTPFacturas = "FACTURAS";
    const QString ref = QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/exchange/reference/edifact/");
    const QByteArray factura = Bytes(ref + "pydifact_invoic_d97a.edi");
    Escribir(local.File("invoic/F1.EDI"), factura);
    TResultadoBuzonFTP r = buzon->Subir(ajustes, TSubidaBuzonFTP::Facturas, local.File("invoic/F1.EDI"));
    ASSERT_TRUE(r.Error.isEmpty()) << qPrintable(r.Error);
    EXPECT_EQ(Bytes(servidor.Ruta("FACTURAS/F1.EDI")), factura);
    EXPECT_EQ(Bytes(local.File("invoic/Enviados/1")), factura);
    EXPECT_FALSE(QFileInfo::exists(local.File("invoic/F1.EDI")));
    EXPECT_FALSE(r.Listado.isEmpty());

    // No kind folder: the upload folder. No UNH: uploaded and deleted without an archive copy.
    Escribir(local.File("aviexp/A1.TXT"), "SIN CABECERA DE MENSAJE");
    r = buzon->Subir(ajustes, TSubidaBuzonFTP::Albaranes, local.File("aviexp/A1.TXT"));
    ASSERT_TRUE(r.Error.isEmpty()) << qPrintable(r.Error);
    EXPECT_EQ(Bytes(servidor.Ruta("SUBIDAS/A1.TXT")), "SIN CABECERA DE MENSAJE");
    EXPECT_TRUE(r.Archivo.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(local.File("aviexp/A1.TXT")));

    // An archive folder that cannot be written: uploaded, the local file kept.
    Escribir(local.File("no-existe"), "un fichero donde debería ir una carpeta");
    Escribir(local.File("ordrsp/R1.EDI"), "UNH+RSP-9+ORDRSP:D:96A:UN'");
    r = buzon->Subir(ajustes, TSubidaBuzonFTP::RespuestaPedidos, local.File("ordrsp/R1.EDI"));
    EXPECT_TRUE(r.Error.contains("se conserva")) << qPrintable(r.Error);
    EXPECT_TRUE(QFileInfo::exists(servidor.Ruta("SUBIDAS/R1.EDI")));
    EXPECT_TRUE(QFileInfo::exists(local.File("ordrsp/R1.EDI")));

    // A refused upload: the message, the file kept.
    Escribir(local.File("invoic/RECHAZADA.EDI"), factura);
    r = buzon->Subir(ajustes, TSubidaBuzonFTP::Facturas, local.File("invoic/RECHAZADA.EDI"));
    EXPECT_EQ(r.Error, TBuzonFTPCliente::kCargaFallida);
    EXPECT_TRUE(QFileInfo::exists(local.File("invoic/RECHAZADA.EDI")));
    // A folder the server does not have is a failed upload too.
    ajustes.CarpetaSubidaFTPFacturas = "NO-HAY";
    Escribir(local.File("invoic/F2.EDI"), factura);
    EXPECT_EQ(buzon->Subir(ajustes, TSubidaBuzonFTP::Facturas, local.File("invoic/F2.EDI")).Error,
              TBuzonFTPCliente::kCargaFallida);
    EXPECT_TRUE(QFileInfo::exists(local.File("invoic/F2.EDI")));
}

INSTANTIATE_FOR_ENGINES(BuzonFTPCliente);
