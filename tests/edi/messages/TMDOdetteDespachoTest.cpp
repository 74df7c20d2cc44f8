// The import dispatch over both engines: a file's standard (reference files and signatures),
// the customer's configuration for each kind of message, the customer of a message in its four
// steps, the reader chosen by the configuration, the Zove Net state.
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/SecretosMemo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
QString ReferenciaEDI(const char* nombre)
{
    return QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/messages/reference/") + QString::fromLatin1(nombre);
}
} // namespace

class DespachoEDI : public OdetteTest
{
protected:
    QString Fichero(const QString& nombre, const QByteArray& contenido, const QString& carpeta = {})
    {
        const QString ruta = carpeta.isEmpty() ? dir.path() : dir.filePath(carpeta);
        QDir().mkpath(ruta);
        QFile f(ruta + "/" + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_P(DespachoEDI, StandardOfAFile)
{
    struct Caso {
        const char* fichero;
        const char* norma;
    };
    for (const Caso& c : {Caso{"underware_orders_d93a_wrapped998.edi", "EDIFACT"},
                          Caso{"edinet_ordrsp_d10a_BAD_counts.edi", "EDIFACT"},
                          Caso{"nodex12_850_4010vics.edi", "X12"}, Caso{"stupidedi_830_4010.edi", "X12"},
                          Caso{"vscodeedi_vda4905.txt", "VDA"}, Caso{"UBL-DespatchAdvice-2.0-Example.xml", "XML"}})
        EXPECT_EQ(odette->GetNormaEDIConfigClientePedidos(ReferenciaEDI(c.fichero)), c.norma) << c.fichero;
    struct Firma {
        const char* texto;
        const char* norma;
    };
    for (const Firma& f : {Firma{"UNB+UNOA:3'", "EDIFACT"}, Firma{"  UNH+1+ORDERS'", "EDIFACT"},
                           Firma{"HDR;1;2", "NexMart"}, Firma{"unb+unoa:3'", "DESCONOCIDO"},
                           Firma{"isa*00", "DESCONOCIDO"}, Firma{"hdr;1", "DESCONOCIDO"}, Firma{"", "DESCONOCIDO"},
                           Firma{"'''", "DESCONOCIDO"}})
        EXPECT_EQ(odette->GetNormaEDIConfigClientePedidos(Fichero("f.txt", f.texto)), f.norma) << f.texto;
    EXPECT_EQ(odette->GetNormaEDIConfigClientePedidos(dir.filePath("no-existe.edi")), "DESCONOCIDO");
}

TEST_P(DespachoEDI, ConfigurationCodeByCustomerTaxNumberAndFileName)
{
    const QString ajustes = "CodigoConfigEDIPedidosAbiertos=ABIERTOS\r\nCodigoConfigEDIPedidosCerrados=CERRADOS\r\n"
                            "CodigoConfigEDIExpediciones=DESADV1\r\nCodigoConfigEDIFacturas=INVOIC1\r\n"
                            "CodigoConfigEDIRespuestaPedidos=ORDRSP1";
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, CadenaConexionEDI) VALUES (7, 'Siete', 'B12345678', ?), "
             "(8, 'Ocho', 'A87654321', 'CodigoConfigEDIPedidosAbiertos=SOLOABIERTOS')",
             {ajustes});
    const QString orders = Fichero("ORDERS_0001_B12345678.EDI", "UNB+UNOA:3+X+Y'UNH+1+ORDERS:D:96A:UN'", "en_carpeta");
    const QString deljit = Fichero("d.edi", "UNB+UNOA:3+X+Y'UNH+1+DELJIT:D:96A:UN'");
    const QString delfor = Fichero("e.edi", "UNB+UNOA:3+X+Y'UNH+1+DELFOR:D:96A:UN'");
    const QString x12 = Fichero("x.edi", "ISA*00*          *00*          *ZZ*A              *ZZ*B              "
                                         "*240101*1200*U*00401*000000001*0*P*>~GS*PO*A*B~ST*860*0001~");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Pedidos", "EDIFACT", "", ""), "CERRADOS");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(deljit, "Pedidos", "EDIFACT", "7", ""), "CERRADOS");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(delfor, "Pedidos", "EDIFACT", "", "B12345678"), "ABIERTOS");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(x12, "Pedidos", "X12", "7", ""), "ABIERTOS");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Expediciones", "EDIFACT", "7", ""), "DESADV1");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Facturas", "EDIFACT", "7", ""), "INVOIC1");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "RespuestaPedidos", "EDIFACT", "7", ""), "ORDRSP1");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Otra", "EDIFACT", "7", ""), "");
    // Without the closed-order key, an ORDERS file has no configuration.
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Pedidos", "EDIFACT", "8", ""), "");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Pedidos", "EDIFACT", "", "X0000000"), "");

    // NexMart files by the parameters' section.
    Ejecutar("INSERT INTO PARAODET (IdRegistro, CfgEDI) VALUES (1, ?)",
             {"[EDICOM]\r\nUrl=x\r\n[NEXMART]\r\nCodigoConfigNexMartPedidos=NXP\r\nCodigoConfigNexMartFacturas=NXF\r\n"});
    odette->RefrescarParametros();
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Pedidos", "NexMart", "", ""), "NXP");
    EXPECT_EQ(odette->GetCodigoConfiguracionEDI(orders, "Facturas", "NexMart", "", ""), "NXF");

    // The export windows' columns.
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje) VALUES ('DESADV1', 'DESADV', 'EDIFACT'), "
             "('INVOIC1', 'INVOIC', 'EDIFACT'), ('ORDRSP1', 'ORDRSP', 'X12')");
    EXPECT_EQ(odette->GetNormaEDIConfigClienteExpediciones(7), "DESADV");
    EXPECT_EQ(odette->GetNormaEDIConfigClienteFacturas(7), "EDIFACT");
    EXPECT_EQ(odette->GetNormaEDIConfigClienteRespuestaPedidos(7), "X12");
    EXPECT_EQ(odette->GetNormaEDIConfigClienteExpediciones(8), "");
}

TEST_P(DespachoEDI, CustomerOfAMessageInFourSteps)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoProveedor, CadenaConexionEDI) VALUES "
             "(1, 'Uno', 'PROV-A', ''), (2, 'Dos', 'PROV-A', ''), (3, 'Tres', 'PROV-B', ''), "
             "(4, 'Cuatro', '', 'NumeroBuzonPVA=123'), (5, 'Cinco', '', 'Otra=1\r\nNumeroBuzonPVA=12')");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, PuntoOperacional) VALUES "
             "(2, 'Envio', 'M1', 'P-9'), (3, 'Envio', 'M2', '')");
    EXPECT_EQ(odette->GetCodigoClienteEDI("PROV-A", "P-9"), "2"); // supplier and address
    EXPECT_EQ(odette->GetCodigoClienteEDI("PROV-X", "M2"), "3");  // address alone
    EXPECT_EQ(odette->GetCodigoClienteEDI("PROV-A", "NADA"), "1"); // supplier alone
    EXPECT_EQ(odette->GetCodigoClienteEDI("", "123"), "4");        // mailbox, exactly
    EXPECT_EQ(odette->GetCodigoClienteEDI("", "12"), "5");
    EXPECT_EQ(odette->GetCodigoClienteEDI("", "1"), "");
    EXPECT_EQ(odette->GetCodigoClienteEDI("", "%"), "");
    EXPECT_EQ(odette->GetCodigoClienteEDI("", ""), "");

    TCabeceraMensajeEDI cabecera;
    cabecera.SuProveedorMensaje = "PROV-B";
    odette->LocalizarClienteMensaje("M2", cabecera);
    EXPECT_EQ(cabecera.CodigoCliente, "3");
    EXPECT_EQ(cabecera.NombreCliente, "Tres");
    cabecera = {};
    cabecera.SuProveedorMensaje = "NADIE";
    odette->LocalizarClienteMensaje("NINGUNO", cabecera);
    EXPECT_TRUE(cabecera.CodigoCliente.isEmpty());
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text,
              "Imposible localizar el cliente con el codigo de proveedor NADIE y con el punto de descarga NINGUNO");
}

TEST_P(DespachoEDI, TheConfigurationChoosesTheReader)
{
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje) VALUES ('E1', 'DELJIT', 'EDIFACT'), "
             "('X1', 'DELINS', 'XML'), ('N1', 'ORDERS', 'NexMart'), ('V1', 'VDA 4905', 'VDA')");
    QStringList llamadas;
    LectoresMensajesEDI()["EDIFACT"] = {[&](const QString& c, const QString& f, const QString& cl) {
                                            llamadas << c + "|" + f + "|" + cl;
                                            return QString("M1\r\nM2");
                                        },
                                        [&](const QString&, const QString&, TCabeceraMensajeEDI& cab) {
                                            EXPECT_TRUE(cab.NumerosMensaje.isEmpty());
                                            cab.NumerosMensaje = "M1";
                                        }};
    EXPECT_EQ(odette->ImportarMensaje("E1", "f.edi", "7"), "M1\r\nM2");
    EXPECT_EQ(llamadas, QStringList{"E1|f.edi|7"});
    TCabeceraMensajeEDI cabecera;
    cabecera.NumerosMensaje = "viejo";
    odette->MostrarMensaje("E1", "f.edi", cabecera);
    EXPECT_EQ(cabecera.NumerosMensaje, "M1");

    // Only DELFOR is read as XML; NexMart and VDA have no reader installed here.
    EXPECT_EQ(odette->ImportarMensaje("X1", "f.xml", "7"), "");
    EXPECT_EQ(odette->ImportarMensaje("N1", "f.txt", "7"), "");
    EXPECT_EQ(odette->ImportarMensaje("NO", "f.txt", "7"), "");
    ASSERT_EQ(sink.Shown().size(), 3);
    EXPECT_EQ(sink.Shown()[0].text, "Configuración de mensaje con formato desconocido");
    EXPECT_EQ(sink.Shown()[1].text, "El lector de mensajes NexMart no está disponible.");
    EXPECT_EQ(sink.Shown()[2].text, "Configuración de mensaje con formato desconocido");
    LectoresMensajesEDI().clear();
}

TEST_P(DespachoEDI, ZoveNetStateOrItsError)
{
    EXPECT_EQ(odette->GetEstadoDocumentoZoveNet(5), "Error: El cliente de Zove Net no está disponible.");
    Ejecutar("INSERT INTO PARAODET (IdRegistro, CodigoUsuarioZOVENET) VALUES (1, 'usuario-zne')");
    ASSERT_TRUE(GuardarSecretoColumna(Empresa(), "PARAODET", "ClaveAccesoZOVENET", "clave-zne"));
    odette->RefrescarParametros();
    EXPECT_TRUE(odette->Parametro("ClaveAccesoZOVENET").isEmpty());
    ClienteEstadoDocumentoZNE() = [](const QString& u, const QString& c, int id, QString& estado, QString& error) {
        if (id == 5) {
            estado = u + "/" + c + "/Entregado";
            return true;
        }
        error = "Documento desconocido";
        return false;
    };
    EXPECT_EQ(odette->GetEstadoDocumentoZoveNet(5), "usuario-zne/clave-zne/Entregado");
    EXPECT_EQ(odette->GetEstadoDocumentoZoveNet(6), "Error: Documento desconocido");
    ClienteEstadoDocumentoZNE() = {};
}

TEST_P(DespachoEDI, GeneratedFilesAreFoundByKindAndNumberBelowTheFolder)
{
    Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionINVOIC, UbicacionAVIEXP) VALUES (1, ?, ?)",
             {dir.filePath("facturas") + "\\", dir.filePath("INVOIC_123_carpeta")});
    odette->RefrescarParametros();
    Fichero("INVOIC_1234_20240101.EDI", "x", "facturas/2024");
    Fichero("otro.edi", "x", "INVOIC_123_carpeta");
    EXPECT_FALSE(odette->FicheroEDIPreviamenteGenerado("INVOIC", 123));
    EXPECT_FALSE(odette->FicheroEDIPreviamenteGenerado("DESADV", 123)); // a folder's name is no file
    EXPECT_EQ(Mensajes("A"), 0);
    Fichero("invoic_123_20240101.edi", "x", "facturas/2024/enero");
    EXPECT_FALSE(odette->FicheroEDIPreviamenteGenerado("INVOIC", 123)); // walked once per run
    odette->OlvidarFicherosGenerados();
    EXPECT_TRUE(odette->FicheroEDIPreviamenteGenerado("INVOIC", 123));
    EXPECT_TRUE(odette->FicheroEDIPreviamenteGenerado("INVOIC", 1234));
    EXPECT_FALSE(odette->FicheroEDIPreviamenteGenerado("ORDERS", 123));
    EXPECT_EQ(Mensajes("A"), 2);
    EXPECT_EQ(sink.Shown()[0].text, "¡No se genera mensaje EDI ya que ha sido generado anteriormente!");
}

TEST_P(DespachoEDI, ProcessedFilesMoveOnlyFromTheReceivedFolder)
{
    Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionDELINS, UbicacionDELINSProcesado) VALUES (1, ?, ?)",
             {dir.filePath("recibidos") + "/", dir.filePath("procesados")});
    odette->RefrescarParametros();
    const QString recibido = Fichero("DELFOR_1.EDI", "UNB+UNOA:3'", "recibidos/buzon");
    const QString fuera = Fichero("DELFOR_2.EDI", "UNB+UNOA:3'", "recibidos-otros");
    // The processed folder is missing: the copy fails and the original stays.
    EXPECT_FALSE(odette->AsignarEstadoMensajeDELINSDELFOR(recibido));
    EXPECT_TRUE(QFile::exists(recibido));
    EXPECT_EQ(Mensajes("A"), 1);
    QDir().mkpath(dir.filePath("procesados"));
    EXPECT_FALSE(odette->AsignarEstadoMensajeDELINSDELFOR(fuera));
    EXPECT_TRUE(QFile::exists(fuera));
    EXPECT_TRUE(odette->AsignarEstadoMensajeDELINSDELFOR(recibido));
    EXPECT_FALSE(QFile::exists(recibido));
    QFile movido(dir.filePath("procesados/DELFOR_1.EDI"));
    ASSERT_TRUE(movido.open(QIODevice::ReadOnly));
    EXPECT_EQ(movido.readAll(), QByteArray("UNB+UNOA:3'"));
}

TEST_P(DespachoEDI, HeaderDataOfADelforFile)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoProveedor) VALUES (31, 'Cliente DELFOR', 'XXXX')");
    TCabeceraMensajeEDI cabecera;
    QString cliente, buzon;
    odette->DatosCabeceraDELINSDELFOR(ReferenciaEDI("edinet_delfor_d96a_fragment_BAD_count.edi"), cabecera, cliente,
                                      buzon);
    EXPECT_EQ(cabecera.FormatoMensaje, "DELFOR");
    EXPECT_EQ(cabecera.NumerosMensaje, "001");
    EXPECT_EQ(cabecera.FechasMensaje, "19/06/2006");
    EXPECT_EQ(buzon, "0941B715566328");
    EXPECT_EQ(cabecera.SuProveedorMensaje, "XXXX");
    EXPECT_EQ(cabecera.CodigoCliente, "31");
    EXPECT_EQ(cabecera.NombreCliente, "Cliente DELFOR");
    // The consignee carries no "157" code: the identified customer keeps no buyer code.
    EXPECT_EQ(cliente, "");
    EXPECT_EQ(Mensajes("A"), 0);

    // A supplier code no customer has: the buyer's code is taken, the seller's code tried.
    Ejecutar("UPDATE CLIENTE SET CodigoProveedor = 'OTRO'");
    odette->DatosCabeceraDELINSDELFOR(ReferenciaEDI("edinet_delfor_d96a_fragment_BAD_count.edi"), cabecera, cliente,
                                      buzon);
    EXPECT_EQ(cliente, "XXXXXXXXXXXXX1");
    EXPECT_EQ(cabecera.SuProveedorMensaje, "XXXXXXXXXXXXX3");
    EXPECT_TRUE(cabecera.CodigoCliente.isEmpty());
    EXPECT_EQ(Mensajes("A"), 2); // "No existe el Cliente" for each code tried
    sink.Clear();

    odette->DatosCabeceraDELINSDELFOR(dir.filePath("no-existe.edi"), cabecera, cliente, buzon);
    EXPECT_TRUE(cabecera.FormatoMensaje.isEmpty());
    EXPECT_EQ(Mensajes("A"), 1);
}

INSTANTIATE_FOR_ENGINES(DespachoEDI);
