// The carrier service module on both engines: the dispatch by the carrier's settings, the local
// cancellations, the shipment data of a delivery note, and TOURLINE against a fake of its SOAP
// service on loopback (booking, text and PDF labels stored with the note, cancellation,
// service types, a label failure after the booking).
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "webservices/TMDServiciosWeb.h"
#include "webservices/soap/SoapPrueba.h"
#include "webservices/windows/RegistroServiciosWeb.h"
#include "webservices/windows/TServiciosWebTransportista.h"
#include "sales/deliverynotes/TfFACTEXPTExpedicion.h"
#include "sales/masters/ReglasTransportista.h"
#include "support/TempFolder.h"
#include "support/UsuarioSistemaFalso.h"
#include "webservices/soap/RegistroTraficoServicioWeb.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/ui/DialogoMensajes.h"
#include "print/TfGENELIMP.h"
#include "sales/deliverynotes/TfFACTEXPT.h"
#include "sales/deliverynotes/TfFACTLALB.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <QFile>

// TOURLINE's service as a fake: each operation (by its SOAP action) answers as told and every
// envelope is kept.
class TFalsoTourline
{
public:
    // The body of the answer for each operation, by name. An operation without an entry gets an
    // envelope with an empty body, since operator[] creates the missing text.
    std::map<std::string, std::string> Respuestas;
    // How long the fake holds back an answer. The envelope is recorded before the wait, so a call
    // that gives up early has still left its trace in Sobres.
    std::chrono::milliseconds Espera{0};
    TFalsoTourline()
    {
        m_servidor.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::string accion = req.get_header_value("SOAPAction");
            accion.erase(std::remove(accion.begin(), accion.end(), '"'), accion.end());
            const std::string op = accion.substr(accion.rfind('/') + 1);
            {
                // The lock covers just the recording. It is released before the wait below, so a
                // test can read Sobres while a slow answer is pending.
                std::lock_guard b(m_cerrojo);
                m_sobres.push_back({op, QByteArray::fromStdString(req.body)});
            }
            std::this_thread::sleep_for(Espera);
            res.set_content(SobreRespuesta(Respuestas[op]), "text/xml; charset=utf-8");
        });
        // The system picks a free port, which Url then puts into the carrier's address, so test
        // runs side by side do not clash.
        m_puerto = m_servidor.bind_to_any_port("127.0.0.1");
        m_hilo = std::thread([this] { m_servidor.listen_after_bind(); });
        // Waits until the server listens, so that neither the first call nor the destructor's stop
        // reaches a server that has not started.
        while (!m_servidor.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TFalsoTourline()
    {
        // Stopping makes listen_after_bind return, which lets the thread end. The join has to
        // follow, because destroying a std::thread that is still joinable ends the program.
        m_servidor.stop();
        m_hilo.join();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/Service1.svc/soap").arg(m_puerto); }
    // Sets the answer of one operation, replacing the earlier one. TOURLINE's namespace is the
    // default one here, so elements written in contenido without a prefix belong to it.
    void Responder(const std::string& op, const std::string& elemento, const std::string& contenido)
    {
        Respuestas[op] = "<" + elemento + " xmlns=\"" + kNsTourline +
                         "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + contenido + "</" + elemento + ">";
    }
    std::vector<std::pair<std::string, QByteArray>> Sobres()
    {
        // Hands out a copy made under the lock. A test can hold on to it while more requests
        // arrive, but has to ask again to see them.
        std::lock_guard b(m_cerrojo);
        return m_sobres;
    }

private:
    httplib::Server m_servidor;
    std::thread m_hilo;
    int m_puerto = 0;
    // Guards m_sobres, which the server's threads fill and the test's thread reads.
    std::mutex m_cerrojo;
    std::vector<std::pair<std::string, QByteArray>> m_sobres;
};

namespace
{
// The namespace in which a WCF service writes the items of its arrays. It binds the prefix "a"
// used in a:string and a:base64Binary, so it has to be declared on the Label element around them.
const char* const kArreglos = "xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"";

// A one-page PDF with a text, as a carrier's label would be.
QByteArray PdfDeEtiqueta(const QString& Texto)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    escritor.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter));
    QPainter pintor(&escritor);
    pintor.drawText(QPointF(100, 200), Texto);
    // Ending the painter completes the document in the buffer. It has to happen before the return,
    // or the bytes handed back could lack the end of the PDF.
    pintor.end();
    return pdf;
}

// What qpdf says of a PDF's bytes: 0 when its structure is sound.
int QpdfCheck(const QByteArray& Pdf)
{
    TTempFolder carpeta;
    QFile f(carpeta.File("e.pdf"));
    // A file that could not be written in full gives -1, so it is not mistaken for qpdf's 0.
    if (!f.open(QIODevice::WriteOnly) || f.write(Pdf) != Pdf.size())
        return -1;
    // Closing flushes the bytes to disk before qpdf, another process, opens the file.
    f.close();
    return EjecutarHerramienta("qpdf", {"--check", f.fileName()}).Codigo;
}

// The PDF labels the fake gives: one Base64 item per PDF.
std::string EtiquetasPdf(const QList<QByteArray>& Pdfs)
{
    std::string items;
    for (const QByteArray& p : Pdfs)
        items += "<a:base64Binary>" + p.toBase64().toStdString() + "</a:base64Binary>";
    return std::string("<HasError>false</HasError><Label ") + kArreglos + ">" + items + "</Label>";
}

// The program's module keeps its ties as they were, whatever way a test leaves.
struct TEnlacesProgramaGuardados
{
    // Copied when the guard is created, so it must be declared before a test changes the module's
    // ties. The destructor also runs when an ASSERT returns early; otherwise the program's module
    // would keep functions that refer to a fixture already destroyed.
    const TEnlacesServiciosWeb Enlaces = MDServiciosWeb->Enlaces;
    ~TEnlacesProgramaGuardados() { MDServiciosWeb->Enlaces = Enlaces; }
};

// A database statement that fails when its condition holds (a trigger on either engine).
void FallarEn(TSqlConnection& Conexion, const QString& Tabla, const QString& Suceso, const QString& Condicion)
{
    // The two engines need different SQL: SQLite raises the error inside the trigger's own body,
    // while a PostgreSQL trigger has to call a function, created first. The condition reads the
    // new row, for example NEW.IdObjeto = 'EtiquetaTOURLINE1', so other rows go through.
    const bool pg = Conexion.Engine() == TSqlEngine::PostgreSQL;
    const QStringList sentencias =
        pg ? QStringList{"CREATE OR REPLACE FUNCTION fallo_inyectado() RETURNS trigger AS $$ BEGIN "
                         "RAISE EXCEPTION 'fallo inyectado'; END $$ LANGUAGE plpgsql",
                         "CREATE TRIGGER fallo_inyectado BEFORE " + Suceso + " ON " + Tabla.toLower() +
                             " FOR EACH ROW WHEN (" + Condicion.toLower() + ") EXECUTE FUNCTION fallo_inyectado()"}
           : QStringList{"CREATE TRIGGER fallo_inyectado BEFORE " + Suceso + " ON " + Tabla + " WHEN " + Condicion +
                         " BEGIN SELECT RAISE(ABORT, 'fallo inyectado'); END"};
    for (const QString& sql : sentencias) {
        const TSqlResult r = Conexion.ExecuteNative(sql);
        // A fatal check leaves this helper and not the test that called it.
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
}

// Has to run before FallarEn is used again, as the trigger's name is fixed. On PostgreSQL the
// function stays behind, which is harmless to the next FallarEn because it uses CREATE OR REPLACE.
void QuitarFallo(TSqlConnection& Conexion, const QString& Tabla)
{
    const bool pg = Conexion.Engine() == TSqlEngine::PostgreSQL;
    const TSqlResult r = Conexion.ExecuteNative(pg ? "DROP TRIGGER fallo_inyectado ON " + Tabla.toLower()
                                                   : QStringLiteral("DROP TRIGGER fallo_inyectado"));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
}
} // namespace

class ServiciosWeb : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // When the base set-up skipped the test or failed, there may be no company database to
        // fill, so nothing more is done.
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(10);
        // Note 10 as the tests expect it: carrier 4, two packages, 7.5 of weight, and label
        // settings of its own. Calls that pass no settings still find values there, such as the
        // client code C123 sent when asking for the service types.
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4, FechaTransporte = ?, HoraTransporte = ?, PesoBruto = 7.5, "
                 "NumeroBultos = 2, CfgEtiquetaServicioWeb = ? WHERE NumeroAlbaran = 10",
                 {QDateTime(QDate(2026, 12, 30), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(17, 30)),
                  QStringLiteral("AgencyClientCode=0001\r\nCodigoCliente=C123\r\nTipoServicio=24\r\n"
                                 "TipoEtiqueta=ZPL\r\nShippingType=E\r\n")});
        // The module reaches the database, the printers and the clock through these functions.
        // Replacing them lets a test record what would be printed or waited for. An empty text
        // from a print function means success; any other text is taken as the error.
        modulo.Enlaces.Conexion = [this] { return &Empresa(); };
        modulo.Enlaces.Facturacion = [this] { return facturacion.get(); };
        modulo.Enlaces.ImprimirEtiquetaTexto = [this](const QString& t, const QString& i) {
            impresos << "TXT:" + i + ":" + t;
            return QString();
        };
        modulo.Enlaces.ImprimirEtiquetaPDF = [this](const QString& a, const QString& i) {
            // The contents are read during the call because the module removes the label's file
            // once it has been printed.
            QFile f(a);
            f.open(QIODevice::ReadOnly);
            impresos << "PDF:" + i + ":" + QString::fromLatin1(f.readAll());
            return QString();
        };
        // Notes the pause instead of making it, so the tests stay fast and can check its length.
        modulo.Enlaces.Esperar = [this](int ms) { esperas << ms; };
    }
    void Transportista(int codigo, const QString& cfg)
    {
        // Removing the row first lets a test call this again to change the carrier's settings half
        // way through.
        Ejecutar("DELETE FROM TRANSPRT WHERE Codigo = ?", {codigo});
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (?, 'T', ?)", {codigo, cfg});
    }
    void Tourline(const QString& extra = {})
    {
        // The text in extra is followed directly by "[Plantilla]", so it must end with a line
        // break, or the section's name would be glued to the last value. PermitirHttp=SI goes with
        // the fake's plain http address.
        Transportista(4, "[Configuracion]\r\nProveedorServicio=TOURLINE\r\nURL=" + falso.Url() +
                             "\r\nPermitirHttp=SI\r\nSerTOURLINE.servicio=" + QString::fromLatin1(kNsTourline) +
                             "\r\nUsuario=tarvelo\r\nClaveAcceso=secreta\r\n" + extra + "[Plantilla]\r\n");
    }
    void Etiqueta(const QString& id, const QString& nombre)
    {
        // A label row without contents, tied to note 10 by table and key. It is enough for the
        // tests that look at which labels a cancellation takes away.
        Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre) "
                 "VALUES ('ALBARAN', '10', ?, 'PDF', ?)",
                 {id, nombre});
    }
    // Both columns joined by a comma: "S-77,Correcta" for a booked note and a lone "," for one
    // without shipment.
    QString Nota() { return Texto("SELECT IdEnvio, SituacionEnvio FROM ALBARAN WHERE NumeroAlbaran = 10"); }
    // One entry per stored label, joined by ";" and sorted by IdObjeto, so that the order of
    // storing does not matter to the comparison.
    QString Etiquetas() { return Texto("SELECT IdObjeto, Nombre, TipoObjeto FROM BLOBTAB ORDER BY IdObjeto"); }

    TMDServiciosWeb modulo;
    TFalsoTourline falso;
    QStringList impresos;
    QList<int> esperas;
};

TEST_P(ServiciosWeb, DespachoPorLaMarcaDelTransportista)
{
    // "SEUR" is the beginning of "SEUR_REST" and "DACHSER" lies within "DACHSER_SOAP", so the
    // longer names must not be cut short. The marker may stand on a later line, but its upper and
    // lower case count: "proveedorservicio" gives no carrier.
    const std::pair<const char*, const char*> casos[] = {
        {"ProveedorServicio=SEUR_REST", "SEUR_REST"}, {"ProveedorServicio=SEUR", "SEUR"},
        {"ProveedorServicio=DACHSER_SOAP", "DACHSER_SOAP"}, {"ProveedorServicio=DACHSER", "DACHSER"},
        {"x\r\nProveedorServicio=TOURLINE\r\n", "TOURLINE"}, {"proveedorservicio=TOURLINE", ""}, {"", ""}};
    for (const auto& [cfg, esperado] : casos)
        EXPECT_EQ(TMDServiciosWeb::ProveedorServicio(cfg), esperado) << cfg;

    // No marker, no carrier, number 0: nothing happens.
    Transportista(4, "[Configuracion]\r\nURL=x\r\n");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 0, 1, {}), "");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(0, 4, 1, {}), "");
    Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 9 WHERE NumeroAlbaran = 10");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 0, 1, {}), "");
    EXPECT_EQ(Nota(), ",");

    // Service types: a SEUR_REST carrier asks SEUR's catalogue (here without an address); the
    // carriers without a query say so.
    Transportista(5, "[Configuracion]\r\nProveedorServicio=XPO\r\n");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 5, 1, {}), "No hay servicio");
    Transportista(6, "[Configuracion]\r\nProveedorServicio=SEUR_REST\r\n");
    EXPECT_TRUE(modulo.ObtenerServiciosTransportista(10, 6, 1, {}).startsWith("Error: Dirección del servicio no configurada"));
}

TEST_P(ServiciosWeb, CancelacionesSoloLocales)
{
    // Quedan lists the labels left after the cancellation. For XPO, and for SEUR with a fixed
    // pick-up, the label of E1 goes and that of E0 stays; for DACHSER both stay.
    struct Caso {
        const char* Cfg;
        const char* Texto;
        const char* Quedan;
    } casos[] = {
        {"ProveedorServicio=XPO", "Recuerde llamar por teléfono a XPO Logistics para confirmar la eliminación.",
         "EtiquetaVieja,1Etiqueta-E0,PDF"},
        {"ProveedorServicio=DACHSER", "Elimine la expedición desde el programa de DACHSER.",
         "Etiqueta1,1Etiqueta-E1,PDF;EtiquetaVieja,1Etiqueta-E0,PDF"},
        {"ProveedorServicio=SEUR\r\nTipoRecogida=Fija",
         "Recuerde en llamar por teléfono a SEUR para confirmar la eliminación.", "EtiquetaVieja,1Etiqueta-E0,PDF"},
    };
    for (const Caso& c : casos) {
        Ejecutar("DELETE FROM BLOBTAB");
        // The end of the name ties a label to its shipment: "1Etiqueta-E1" belongs to E1. Deleting
        // all the labels of the note would also take the one of E0.
        Etiqueta("Etiqueta1", "1Etiqueta-E1");
        Etiqueta("EtiquetaVieja", "1Etiqueta-E0"); // an earlier shipment's label
        Ejecutar("UPDATE ALBARAN SET IdEnvio = 'E1', SituacionEnvio = 'Correcta' WHERE NumeroAlbaran = 10");
        Transportista(4, QStringLiteral("[Configuracion]\r\n") + c.Cfg);
        EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "E1"),
                  QStringLiteral("Advertencia:Expedición eliminada correctamente de la Base de Datos. ") + c.Texto);
        EXPECT_EQ(Nota(), ",");
        EXPECT_EQ(Etiquetas(), c.Quedan) << c.Cfg;
    }
}

TEST_P(ServiciosWeb, DatosDeLaExpedicion)
{
    Tabla("LPACKING");
    Ejecutar("INSERT INTO PAIS (Codigo, CodigoPaisISO) VALUES ('FR', 'FR')");
    Ejecutar("UPDATE CLIENTE SET RazonSocial = 'Cliente SA', DirecCorreoElectronico = 'a@x;b@y', CodigoPais = 'FR' "
             "WHERE Codigo = 1");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, RazonSocial, Direccion) "
             "VALUES (1, 'Envio', 'D1', 'Dir Nombre', 'Dir Razon', 'Calle <Mayor> & 1')");
    // Names are now present on the note and on the delivery address, which shows the order of
    // preference. The note's own name wins, and further down, with it emptied, the address
    // supplies one.
    Ejecutar("UPDATE ALBARAN SET CodigoDireccionEnvio = 'D1', Nombre = 'Alb Nombre', RazonSocial = '', "
             "Incoterms = 'FCA (Bilbao)' WHERE NumeroAlbaran = 10");
    TMDServiciosWeb_DatosExpedicion d;
    modulo.ObtenerDatosExpedicionAlbaran(10, d, {});
    EXPECT_EQ(d.Destinatario_Nombre, "Alb Nombre");
    // The characters "<", ">" and "&" are taken out of the address, not escaped. The blanks on
    // both sides of "&" remain, hence the two spaces before the 1.
    EXPECT_EQ(d.Destinatario_Direccion, "Calle Mayor  1");
    EXPECT_EQ(d.Destinatario_CodigoPais, "FR");
    // Of several addresses the first is used, whether they are parted by ";" as here or by "," as
    // below.
    EXPECT_EQ(d.Destinatario_Email, "a@x");
    EXPECT_EQ(d.Incoterms, "FCA");
    EXPECT_EQ(d.Bultos, 2);
    EXPECT_DOUBLE_EQ(d.Peso, 7.5);
    // Fields can be read by name without regard to case; an unknown name gives an empty value and
    // no error.
    EXPECT_EQ(TMDServiciosWeb::ValorPropiedadExpedicion(d, "destinatario_email").toString(), "a@x");
    EXPECT_EQ(TMDServiciosWeb::ValorPropiedadExpedicion(d, "NoExiste").toString(), "");

    Ejecutar("UPDATE ALBARAN SET Nombre = '', RazonSocial = '', CodigoPais = 'ZZ' WHERE NumeroAlbaran = 10");
    Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = 'a@x,b@y' WHERE Codigo = 1");
    modulo.ObtenerDatosExpedicionAlbaran(10, d, {});
    EXPECT_EQ(d.Destinatario_Nombre, "Dir Razon");
    // The note's code ZZ has no row in PAIS, and the country falls back to ES.
    EXPECT_EQ(d.Destinatario_CodigoPais, "ES");
    EXPECT_EQ(d.Destinatario_Email, "a@x");
    // With no name on the note, the address gives its company name by default. The setting
    // NombreORazonSocial=Nombre makes it give the other one, "Dir Nombre".
    modulo.ObtenerDatosExpedicionAlbaran(10, d, "NombreORazonSocial=Nombre");
    EXPECT_EQ(d.Destinatario_Nombre, "Dir Nombre");

    // Weight 0 with packages: nothing recalculated.
    Ejecutar("UPDATE ALBARAN SET PesoBruto = 0, NumeroBultos = 3 WHERE NumeroAlbaran = 10");
    modulo.ObtenerDatosExpedicionAlbaran(10, d, {});
    EXPECT_EQ(d.Bultos, 3);
    EXPECT_DOUBLE_EQ(d.Peso, 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 0);

    // Weight and packages 0: the packing list is made and gives both.
    Tabla("ENVASE");
    Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, Medidas, Peso, NumeroEtiquetas) VALUES "
             "('CAJA', 'Caja', '100x200x50', 0.5, 1)");
    Ejecutar("UPDATE ARTICULO SET CantidadPorEnvase = 10, CodigoEnvase = 'CAJA', MasaNeta = 0.1 WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, CodigoCliente, Descripcion, Importe) "
             "VALUES (10, 1, 'A', 25, 1, 'Tornillos <M6>', 5)");
    Ejecutar("UPDATE ALBARAN SET PesoBruto = 0, NumeroBultos = 0 WHERE NumeroAlbaran = 10");
    modulo.ObtenerDatosExpedicionAlbaran(10, d, {});
    // 25 pieces at 10 to a box make two full boxes and one with 5, so 3 packages.
    EXPECT_EQ(d.Bultos, 3);
    EXPECT_GT(d.Peso, 0);
    EXPECT_EQ(d.DescripcionMercancia, "Tornillos M6");
    EXPECT_GT(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 0);

    // The incoterm's code is found whatever follows it in brackets and whatever blanks surround
    // it.
    EXPECT_EQ(TMDServiciosWeb::CodigoIncoterms("FCA (Bilbao)"), 13);
    EXPECT_EQ(TMDServiciosWeb::CodigoIncoterms("DDU"), 5);
    EXPECT_EQ(TMDServiciosWeb::CodigoIncoterms(" EXW "), 11);
    // The country code may be in lower case. ES itself answers false, like a country outside the
    // Community.
    EXPECT_TRUE(TMDServiciosWeb::EsDestinoComunitario("gb", "SW1"));
    EXPECT_TRUE(TMDServiciosWeb::EsDestinoComunitario("FR", ""));
    EXPECT_FALSE(TMDServiciosWeb::EsDestinoComunitario("ES", ""));
    EXPECT_FALSE(TMDServiciosWeb::EsDestinoComunitario("US", ""));
}

TEST_P(ServiciosWeb, TourlineRegistraEtiquetasDeTextoYCancela)
{
    Tourline("Copias=2\r\nImpresora=ZEBRA\r\n");
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-77</ShipmentCode>");
    falso.Responder("GetEtiquetaTxt", "GetEtiquetaResponse",
                    std::string("<HasError>false</HasError><Label ") + kArreglos +
                        "><a:string>^XA uno</a:string><a:string>^XA dos</a:string></Label>");
    // Values that do not parse fall back: NumeroBultos=x leaves the note's 2 packages. The weight
    // 2,5 is accepted with its comma and sent as 2.5, replacing the note's 7.5. Retorno=si, in
    // lower case, does not ask for a return.
    const QString cfg = "AgencyClientCode=0001\r\nClientCode=C9\r\nTipoServicio=24\r\nTipoEtiqueta=ZPL\r\n"
                        "NumeroBultos=x\r\nPeso=2,5\r\nRetorno=si\r\n";
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1234.5, cfg), "");
    EXPECT_EQ(Nota(), "S-77,Correcta");
    // Text labels are numbered from 0, in the object's id as well as in the name. The PDF labels
    // of the next test start at 1.
    EXPECT_EQ(Etiquetas(), "EtiquetaTOURLINE0,0Etiqueta-S-77,TXT;EtiquetaTOURLINE1,1Etiqueta-S-77,TXT");
    // Copias=2 prints a label twice in a row before the next one is taken.
    EXPECT_EQ(impresos, QStringList({"TXT:ZEBRA:^XA uno", "TXT:ZEBRA:^XA uno", "TXT:ZEBRA:^XA dos", "TXT:ZEBRA:^XA dos"}));
    // One pause per label and not per copy: four prints, two waits.
    EXPECT_EQ(esperas, QList<int>({1000, 1000}));

    const auto sobres = falso.Sobres();
    // The booking and the labels are two calls, in that order, because the label request needs the
    // ShipmentCode of the first answer.
    ASSERT_EQ(sobres.size(), 2u);
    EXPECT_EQ(sobres[0].first, "PutExpedition");
    const QByteArray& alta = sobres[0].second;
    const char* const r = "/env:Envelope/env:Body/tl:PutExpeditionRequest/";
    // Reads one field of the booking by its full path, so that a field under the wrong parent is
    // not found. A missing field reads as an empty text.
    auto campo = [&](const char* nombre) { return XPath(alta, (std::string(r) + "tl:" + nombre).c_str()).value(0); };
    EXPECT_EQ(campo("ClientCode"), "C9");
    EXPECT_EQ(campo("ClientReference"), "10");
    EXPECT_EQ(campo("ItemsNum"), "2");
    EXPECT_EQ(campo("Weight"), "2.5");
    EXPECT_EQ(campo("ShippingValue"), "1234.5");
    EXPECT_EQ(campo("ReturnRequired"), "false");
    EXPECT_EQ(campo("SenderCountry"), "ES");
    EXPECT_EQ(campo("ShippingType"), "24");
    // Counted and not read, since reading could not tell a missing element from an empty one. Here
    // the element must not be sent at all.
    EXPECT_EQ(Cuenta(alta, std::string(r) + "tl:FreightTypeCode"), "0");
    EXPECT_EQ(XPath(alta, "/env:Envelope/env:Header/tl:UserId").value(0), "tarvelo");
    EXPECT_EQ(XPath(alta, "/env:Envelope/env:Header/tl:Password").value(0), "secreta");
    EXPECT_EQ(XPath(sobres[1].second, "//tl:GetEtiquetaTxtRequest/tl:ShipmentLabelType").value(0), "ZPL");
    EXPECT_EQ(XPath(sobres[1].second, "//tl:GetEtiquetaTxtRequest/tl:ShipmentCode").value(0), "S-77");

    // Cancelled: the columns cleared and the labels removed.
    falso.Responder("AnulExpedition", "AnulExpeditionResponse", "<HasError>false</HasError>");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "S-77"), "");
    EXPECT_EQ(XPath(falso.Sobres().back().second, "//tl:AnulExpeditionRequest/tl:ShipmentType").value(0), "E");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");

    // A refused cancellation changes nothing.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'S-78' WHERE NumeroAlbaran = 10");
    falso.Responder("AnulExpedition", "AnulExpeditionResponse",
                    "<ErrorCode>E9</ErrorCode><ErrorMessage>No existe</ErrorMessage><HasError>true</HasError>");
    // The carrier's code and message are joined by a blank after "Error: ". The note keeps S-78,
    // since the shipment still exists at the carrier.
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "S-78"), "Error: E9 No existe");
    EXPECT_EQ(Nota(), "S-78,");
}

TEST_P(ServiciosWeb, TourlineEtiquetasPdfBultosYFallos)
{
    Tourline();
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-8</ShipmentCode>");
    falso.Responder("GetEtiquetaImg", "GetEtiquetaImgResponse",
                    std::string("<HasError>false</HasError><Label ") + kArreglos + "><a:base64Binary>" +
                        QByteArray("%PDF-uno").toBase64().toStdString() + "</a:base64Binary><a:base64Binary>" +
                        QByteArray("%PDF-dos").toBase64().toStdString() + "</a:base64Binary></Label>");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 10, "TipoEtiqueta=PDF\r\nNumeroBultos=5\r\n"), "");
    EXPECT_EQ(Etiquetas(), "EtiquetaTOURLINE1,1Etiqueta-S-8,PDF;EtiquetaTOURLINE2,2Etiqueta-S-8,PDF");
    // Without Impresora in the settings the printer's name is empty, which leaves nothing between
    // the two colons. Without Copias one copy is printed.
    EXPECT_EQ(impresos, QStringList({"PDF::%PDF-uno", "PDF::%PDF-dos"}));
    const auto sobres = falso.Sobres();
    // The number of packages given with the call wins over the note's 2, while the weight, not
    // given, is the note's 7.5.
    EXPECT_EQ(XPath(sobres[0].second, "//tl:PutExpeditionRequest/tl:ItemsNum").value(0), "5");
    EXPECT_EQ(XPath(sobres[0].second, "//tl:PutExpeditionRequest/tl:Weight").value(0), "7.5");
    EXPECT_EQ(XPath(sobres[1].second, "//tl:GetEtiquetaImgRequest/tl:ImageFormat").value(0), "PDF");

    // No packages: refused before any call.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '', NumeroBultos = 0, PesoBruto = 3 "
             "WHERE NumeroAlbaran = 10");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 10, "NumeroBultos=0\r\n"),
              "Error: No se ha especificado la cantidad de Bultos.");
    // Still the two envelopes of the first booking: the refusal happened before anything was sent.
    EXPECT_EQ(falso.Sobres().size(), 2u);

    // The carrier refuses the booking: the note is untouched.
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<ErrorCode>E-17</ErrorCode><ErrorMessage>CP no valido</ErrorMessage><HasError>true</HasError>");
    // NumeroBultos=1 in the settings is enough to get past the check, although the note itself
    // still has 0 packages.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 10, "NumeroBultos=1\r\n"), "Error: E-17 CP no valido");
    EXPECT_EQ(Nota(), ",");

    // Booked, then the labels fail: the shipment stays recorded with its id.
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-9</ShipmentCode>");
    falso.Responder("GetEtiquetaTxt", "GetEtiquetaResponse",
                    "<ErrorCode>L1</ErrorCode><ErrorMessage>Sin etiqueta</ErrorMessage><HasError>true</HasError>");
    // EPL, like ZPL, takes the text-label call. The suffix names the shipment that already exists
    // at the carrier, so that the user can cancel it or ask for its labels.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 10, "NumeroBultos=1\r\nTipoEtiqueta=EPL\r\n"),
              "Error: L1 Sin etiqueta (expedición S-9 registrada en el transportista)");
    EXPECT_EQ(Nota(), "S-9,Correcta");

    // The second label fails to print: the first stays stored, the shipment recorded.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
    Ejecutar("DELETE FROM BLOBTAB");
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-10</ShipmentCode>");
    falso.Responder("GetEtiquetaTxt", "GetEtiquetaResponse",
                    std::string("<HasError>false</HasError><Label ") + kArreglos +
                        "><a:string>uno</a:string><a:string>dos</a:string></Label>");
    // The first label prints and the second reports an error, which the module passes on with the
    // shipment's code.
    modulo.Enlaces.ImprimirEtiquetaTexto = [](const QString& t, const QString&) {
        return t == "dos" ? QStringLiteral("Impresora apagada") : QString();
    };
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 10, "NumeroBultos=1\r\nTipoEtiqueta=EPL\r\n"),
              "Error: Impresora apagada (expedición S-10 registrada en el transportista)");
    EXPECT_EQ(Nota(), "S-10,Correcta");
    // Both labels are in the table though "dos" was not printed: a label is stored before it goes
    // to the printer, so it can be printed later.
    EXPECT_EQ(Etiquetas(), "EtiquetaTOURLINE0,0Etiqueta-S-10,TXT;EtiquetaTOURLINE1,1Etiqueta-S-10,TXT");
}

TEST_P(ServiciosWeb, TourlineTiposDeServicioYUnServicioLento)
{
    Tourline();
    // Three services, of which the middle one has ShipmentType R and no description. It must not
    // appear in the list.
    falso.Responder("GetServices", "GetServicesResponse",
                    "<HasError>false</HasError><Services xmlns:b=\"http://schemas.datacontract.org/2004/07/"
                    "TourlineWCFModels\"><b:Service><b:ShipmentType>E</b:ShipmentType><b:ShippingTypeCode>24"
                    "</b:ShippingTypeCode><b:ShippingTypeDescription>24 horas</b:ShippingTypeDescription></b:Service>"
                    "<b:Service><b:ShipmentType>R</b:ShipmentType><b:ShippingTypeCode>R1</b:ShippingTypeCode>"
                    "</b:Service><b:Service><b:ShipmentType>E</b:ShipmentType><b:ShippingTypeCode>48"
                    "</b:ShippingTypeCode><b:ShippingTypeDescription>48 horas</b:ShippingTypeDescription>"
                    "</b:Service></Services>");
    // While the carrier is slow the caller's timers keep firing.
    falso.Espera = std::chrono::milliseconds(300);
    // The fake waits 300 ms and the timer fires every 50 ms. A call that blocked the event loop
    // would give no ticks at all; asking for just 2 leaves room for a slow machine.
    int disparos = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++disparos; });
    reloj.start(50);
    // The entries are joined by line breaks with none after the last, unlike SEUR's list, which
    // ends in one.
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "24-24 horas\r\n48-48 horas");
    EXPECT_GE(disparos, 2);
    EXPECT_EQ(XPath(falso.Sobres().back().second, "//tl:GetServicesRequest/tl:ClientCode").value(0), "C123");
    falso.Espera = std::chrono::milliseconds(0);

    falso.Responder("GetServices", "GetServicesResponse", "<HasError>false</HasError>");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "");

    // A carrier that does not answer ends at the call's time-out.
    modulo.Enlaces.NuevoClienteSoap = [] {
        auto c = std::make_shared<soap::TClienteSoap>();
        c->TiempoLlamada = 150;
        return c;
    };
    falso.Espera = std::chrono::milliseconds(600);
    EXPECT_TRUE(modulo.ObtenerServiciosTransportista(10, 4, 1, {}).startsWith("Error: "));
    falso.Espera = std::chrono::milliseconds(0);
}

TEST_P(ServiciosWeb, EtiquetaDeTextoCrudaByteAByte)
{
    TTempFolder carpeta;
    const QString ruta = carpeta.File("etiqueta.prn");
    // The byte F1 alone is not valid UTF-8. Any conversion to text and back would change it, and
    // the line breaks must not be translated either. The escape ends at the "o", which is not a
    // hexadecimal digit.
    const QByteArray texto("^XA\r\n^FO10,10^FDA\xf1o^FS\r\n^XZ");
    // A printer name that starts with "archivo:" sends the bytes to that file.
    EXPECT_EQ(TServiciosWebTransportista::ImprimirTextoCrudo(texto, "archivo:" + ruta), "");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), texto);
    // An empty or unreadable number of copies means one, while an explicit 0 is kept as 0 and
    // later means that the label is stored without printing.
    EXPECT_EQ(TMDServiciosWeb::Copias(""), 1);
    EXPECT_EQ(TMDServiciosWeb::Copias("x"), 1);
    EXPECT_EQ(TMDServiciosWeb::Copias("3"), 3);
    EXPECT_EQ(TMDServiciosWeb::Copias("0"), 0);
}

TEST_P(ServiciosWeb, RegistrosDeTraficoSinSecretos)
{
    TTempFolder carpeta;
    const QString dir = carpeta.File("logs");
    // This folder applies to the whole program, so it is set back to empty at the end of the test.
    FijarCarpetaRegistroTrafico(dir);
    falso.Responder("GetServices", "GetServicesResponse", "<HasError>false</HasError>");
    Tourline("LogActivado=si\r\n");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "");
    // LogActivado needs SI in upper case. With "si" not even the folder is created.
    EXPECT_FALSE(QDir(dir).exists());

    Tourline("LogActivado=SI\r\n");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "");
    const QStringList archivos = QDir(dir).entryList(QDir::Files, QDir::Name);
    // One call leaves two files, the request and the answer. Sorted by name, "Envio" comes before
    // "Respuesta", so archivos[0] is the request.
    ASSERT_EQ(archivos.size(), 2);
    EXPECT_TRUE(archivos[0].startsWith("TOURLINE_Envio_ConsultaTipoServicio_")) << qPrintable(archivos[0]);
    EXPECT_TRUE(archivos[0].endsWith(".xml"));
    for (const QString& a : archivos) {
        QFile f(dir + "/" + a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray t = f.readAll();
        // The files start with the UTF-8 byte order mark.
        EXPECT_TRUE(t.startsWith("\xEF\xBB\xBF")) << qPrintable(a);
        EXPECT_FALSE(t.contains("secreta")) << qPrintable(a);
        EXPECT_FALSE(t.contains("tarvelo")) << qPrintable(a);
    }
    // Logging is switched on for one call and off again afterwards, so a later carrier does not
    // inherit it.
    EXPECT_FALSE(modulo.LogActivo);

    // The module's writers: ".json" for an object, ".xml" for an array; a folder that cannot
    // be written fails nothing.
    QDir(dir).removeRecursively();
    // Sets the carrier, the operation and the settings that the two writers below rely on, so it
    // has to come first.
    modulo.PrepararLog("LogActivado=SI\r\nClaveAcceso=k1\r\n", "SEUR_REST", "GenerarExpedicion_10");
    modulo.RegistrarEnvioServicioWeb("{\"clave\":\"k1\"}");
    modulo.RegistrarRespuestaServicioWeb("[1]");
    QStringList hechos = QDir(dir).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(hechos.size(), 2);
    EXPECT_TRUE(hechos[0].endsWith(".json"));
    EXPECT_TRUE(hechos[1].startsWith("SEUR_REST_Respuesta_GenerarExpedicion_10_") && hechos[1].endsWith(".xml"));
    QFile envio(dir + "/" + hechos[0]);
    ASSERT_TRUE(envio.open(QIODevice::ReadOnly));
    // The access key k1 from the settings comes out as eight asterisks and the rest of the text is
    // kept as sent.
    EXPECT_EQ(envio.readAll(), "\xEF\xBB\xBF{\"clave\":\"********\"}");
    // From here on the folder's path is taken by an ordinary file, so no log can be written. The
    // booking side must not notice: the call still returns its normal, empty result.
    FijarCarpetaRegistroTrafico(carpeta.File("archivo"));
    QFile(carpeta.File("archivo")).open(QIODevice::WriteOnly); // a file where the folder should be
    modulo.RegistrarEnvioServicioWeb("{}");
    Tourline("LogActivado=SI\r\n");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "");
    FijarCarpetaRegistroTrafico({});
}

TEST_P(ServiciosWeb, PeticionesRestEnLoopback)
{
    httplib::Server servidor;
    std::mutex cerrojo;
    std::vector<std::string> vistos;
    // Runs on the server's threads, hence the lock. It writes the headers that matter and the body
    // on one line, and answers a GET with an array and the other methods with an object, to cover
    // both kinds of result.
    auto anotar = [&](const httplib::Request& q, httplib::Response& res) {
        std::lock_guard b(cerrojo);
        vistos.push_back(q.method + " " + q.get_header_value("Authorization") + " " + q.get_header_value("Token") +
                         " " + q.get_header_value("Content-Type") + " " + q.get_header_value("Cache-Control") +
                         " [" + q.body + "]");
        res.set_content(q.method == "GET" ? "[{\"a\":1}]" : "{\"ok\":true}", "application/json");
    };
    servidor.Get(".*", anotar);
    servidor.Post(".*", anotar);
    servidor.Put(".*", anotar);
    servidor.Delete(".*", anotar);
    const int puerto = servidor.bind_to_any_port("127.0.0.1");
    std::thread hilo([&] { servidor.listen_after_bind(); });
    while (!servidor.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const QString url = QStringLiteral("http://127.0.0.1:%1/envios").arg(puerto);

    // An ordered_json keeps the order of insertion, so "z" is sent before "a". A plain nlohmann
    // json would sort the keys.
    nlohmann::ordered_json cuerpo;
    cuerpo["z"] = "Año";
    cuerpo["a"] = 1;
    auto r = modulo.PeticionRESTPost(url, "tk", "t2", cuerpo);
    EXPECT_EQ(r.StatusCode, 200);
    ASSERT_TRUE(r.JSONContent);
    EXPECT_EQ((*r.JSONContent)["ok"], true);
    r = modulo.PeticionREST(url, "", "GET", &cuerpo, "");
    // An array answer fills JSONContentArray and leaves JSONContent empty; an object does the
    // reverse. A caller has to test the one it expects before using it.
    ASSERT_TRUE(r.JSONContentArray);
    EXPECT_EQ(r.JSONContentArray->size(), 1u);
    EXPECT_FALSE(r.JSONContent);
    modulo.PeticionRESTDelete(url, "");
    modulo.PeticionREST(url, "", "PUT", &cuerpo, "");
    // The server's thread has ended after the join, so vistos can be read below without the lock,
    // and the port is closed for the last request.
    servidor.stop();
    hilo.join();
    ASSERT_EQ(vistos.size(), 4u);
    EXPECT_EQ(vistos[0], "POST Bearer tk t2 application/json no-cache [{\"z\":\"A\\u00f1o\",\"a\":1}]");
    // With an empty token no Authorization header is sent, which leaves three blanks in a row. The
    // body passed with the GET is not sent either.
    EXPECT_EQ(vistos[1], "GET   application/json no-cache []");
    EXPECT_EQ(vistos[2], "DELETE   application/json no-cache []");
    EXPECT_EQ(vistos[3].substr(0, 4), "PUT ");

    // Nobody listening: -1 and the reason.
    r = modulo.PeticionRESTGet(url, "");
    EXPECT_EQ(r.StatusCode, -1);
    EXPECT_FALSE(r.MsgError.isEmpty());
    // A JSON answer that is neither object nor array counts as a failure.
    TMDServiciosWeb_RespuestaServicioWeb x;
    // "42" is valid JSON, so the failure comes from its kind and not from parsing.
    EXPECT_THROW(TMDServiciosWeb::LeerRespuestaREST(200, "42", x), std::runtime_error);
    // An answer that is not JSON does not throw; its text is kept so that the caller can show the
    // reason of an error such as a 500.
    TMDServiciosWeb::LeerRespuestaREST(500, "no es json", x);
    EXPECT_EQ(x.StringContent, "no es json");
}

TEST_P(ServiciosWeb, Sha1YBase64)
{
    EXPECT_EQ(TMDServiciosWeb::HashSHA1Texto("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Characters outside ASCII pin down the encoding that is hashed: the same text in another
    // encoding would give another digest.
    EXPECT_EQ(TMDServiciosWeb::HashSHA1Texto(QString::fromUtf8("ñ€")), "5533dad65c1a8ba3f9fdd09be8019c5a2f2b9943");
    TTempFolder carpeta;
    QFile f(carpeta.File("x.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200, 'x'));
    f.close();
    const QString b = TMDServiciosWeb::ArchivoABase64(carpeta.File("x.bin"));
    // 57 bytes make 76 Base64 characters, which is one line. 200 bytes are three lines of 57 and
    // one of 29, so four lines with no break after the last.
    EXPECT_EQ(b.section("\r\n", 0, 0), QString::fromLatin1(QByteArray(57, 'x').toBase64()));
    EXPECT_EQ(b.split("\r\n").size(), 4);
    EXPECT_EQ(QString(b).remove("\r\n"), QString::fromLatin1(QByteArray(200, 'x').toBase64()));
}

// The shipment window's services as the program installs them: the carrier's memo with its
// secrets protected, the note booked, then cancelled, through the module at the fake.
TEST_P(ServiciosWeb, LaExpedicionDelProgramaPasaPorElModulo)
{
    RegistrarServiciosWeb();
    ASSERT_TRUE(MDServiciosWeb);
    // Declared before the ties below are replaced, as it has to copy the program's own.
    const TEnlacesProgramaGuardados guardados;
    MDServiciosWeb->Enlaces.Conexion = [this] { return &Empresa(); };
    MDServiciosWeb->Enlaces.Esperar = [](int) {};
    MDServiciosWeb->Enlaces.ImprimirEtiquetaTexto = [](const QString&, const QString&) { return QString(); };
    QString memo;
    // The memo is built as the carrier's window would store it, with the key protected. The check
    // on the Password header further down proves that the module turns it back into the real key
    // before sending. Copias=0 has the label stored and not printed.
    ASSERT_TRUE(ReglasTransportista::ComponerMemo(
        "ProveedorServicio=TOURLINE\r\nURL=" + falso.Url() + "\r\nPermitirHttp=SI\r\nSerTOURLINE.servicio=" +
            QString::fromLatin1(kNsTourline) + "\r\nUsuario=tarvelo\r\nClaveAcceso=secreta-2\r\nCopias=0",
        {}, memo));
    EXPECT_FALSE(memo.contains("secreta-2"));
    Transportista(4, memo);
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-100</ShipmentCode>");
    falso.Responder("GetEtiquetaTxt", "GetEtiquetaResponse",
                    std::string("<HasError>false</HasError><Label ") + kArreglos + "><a:string>^XA</a:string></Label>");
    // No services are passed, so the shipment code uses those that RegistrarServiciosWeb
    // installed, and through them the program's module.
    TExpedicionTransporte expedicion(marco->Database, *facturacion);
    QString mensaje;
    EXPECT_EQ(expedicion.Enviar(10, "24", mensaje), TResultadoExpedicion::Correcta) << qPrintable(mensaje);
    EXPECT_EQ(Nota(), "S-100,Correcta");
    EXPECT_EQ(XPath(falso.Sobres().front().second, "/env:Envelope/env:Header/tl:Password").value(0), "secreta-2");
    EXPECT_EQ(Etiquetas(), "EtiquetaTOURLINE0,0Etiqueta-S-100,TXT");

    falso.Responder("AnulExpedition", "AnulExpeditionResponse", "<HasError>false</HasError>");
    EXPECT_EQ(expedicion.Eliminar(10, mensaje), TResultadoExpedicion::Eliminada) << qPrintable(mensaje);
    EXPECT_EQ(Nota(), ",");
}

TEST_P(ServiciosWeb, EtiquetasDeImagen)
{
    TTempFolder carpeta;
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::black);
    {
        // The smallest GIF (1 x 1), as Qt writes none.
        QFile gif(carpeta.File("e.gif"));
        // The block closes the file at its end, so the image is complete on disk before it is
        // loaded.
        ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
        gif.write(QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b"));
    }
    ASSERT_TRUE(imagen.save(carpeta.File("e.PNG"), "PNG"));
    ASSERT_TRUE(imagen.save(carpeta.File("png.BMP"), "PNG")); // a PNG under a bitmap's name
    ASSERT_TRUE(imagen.save(carpeta.File("e.bmp"), "BMP"));
    QStringList salidas;
    int dialogos = 0;
    // The first time the dialog counts as cancelled, since 1 > 1 is false; after that it counts as
    // accepted. The first print must therefore leave no output.
    TServiciosWebTransportista::DialogoImpresora = [&](QPrinter&) { return ++dialogos > 1; };
    // Called just before printing, it turns the printer into a PDF file with a number of its own,
    // so that the test needs no real printer and can count the jobs.
    TServiciosWebTransportista::PrepararImpresora = [&](QPrinter& p) {
        salidas << carpeta.File(QString("salida%1.pdf").arg(salidas.size()));
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(salidas.back());
    };
    // Without a printer: the dialog; cancelled, nothing printed.
    EXPECT_EQ(TServiciosWebTransportista::ImprimirEtiquetaImagen(carpeta.File("e.PNG"), ""), "");
    EXPECT_TRUE(salidas.isEmpty());
    EXPECT_EQ(TServiciosWebTransportista::ImprimirEtiquetaImagen(carpeta.File("e.PNG"), ""), "");
    EXPECT_EQ(TServiciosWebTransportista::ImprimirEtiquetaImagen(carpeta.File("e.bmp"), "NoExiste"), "");
    EXPECT_EQ(TServiciosWebTransportista::ImprimirEtiquetaImagen(carpeta.File("e.gif"), "NoExiste"), "");
    // Three outputs for four calls that were given a readable image: the cancelled one is missing.
    ASSERT_EQ(salidas.size(), 3);
    for (const QString& s : salidas) {
        QFile f(s);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF")) << qPrintable(s);
    }
    // The format follows the file's name and not its contents: PNG data under a bitmap's name is
    // reported as an image that cannot be loaded.
    EXPECT_TRUE(TServiciosWebTransportista::ImprimirEtiquetaImagen(carpeta.File("png.BMP"), "x")
                    .startsWith("No se puede cargar la imagen"));
    TServiciosWebTransportista::PrepararImpresora = {};
}

// PDF labels as the carrier sends them are stored byte for byte and are sound PDFs; the file
// each is printed from sits in a folder only this user can read and is gone afterwards.
TEST_P(ServiciosWeb, EtiquetasPdfGuardadasSonPdfValidos)
{
    TV_REQUIERE(ProgramasQueFaltan({"qpdf"}).isEmpty(), "qpdf is not installed");
    Tourline();
    const QList<QByteArray> pdfs = {PdfDeEtiqueta("Etiqueta 1 de 2"), PdfDeEtiqueta("Etiqueta 2 de 2")};
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-20</ShipmentCode>");
    falso.Responder("GetEtiquetaImg", "GetEtiquetaImgResponse", EtiquetasPdf(pdfs));
    QStringList archivos;
    // The checks are made inside the print function because the label's file exists just while it
    // runs.
    modulo.Enlaces.ImprimirEtiquetaPDF = [&](const QString& a, const QString&) {
        archivos << a;
        QFile f(a);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Checked again as a file, since it is written separately from the copy stored in the
        // database.
        EXPECT_EQ(QpdfCheck(f.readAll()), 0) << qPrintable(a);
        const QFileInfo carpeta(QFileInfo(a).absolutePath());
        EXPECT_FALSE(carpeta.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther));
        return QString();
    };
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 10, "TipoEtiqueta=PDF\r\n"), "");
    ASSERT_EQ(archivos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The file takes the label's name and its extension, with PDF labels counted from 1:
        // "1Etiqueta-S-20.PDF".
        EXPECT_TRUE(archivos[i].endsWith(QString("/%1Etiqueta-S-20.PDF").arg(i + 1))) << qPrintable(archivos[i]);
        EXPECT_FALSE(QFileInfo::exists(archivos[i]));
        const QByteArray guardada =
            Leer("SELECT Objeto FROM BLOBTAB WHERE IdObjeto = ?", {QString("EtiquetaTOURLINE%1").arg(i + 1)})
                .toByteArray();
        EXPECT_EQ(guardada, pdfs[i]);
        EXPECT_EQ(QpdfCheck(guardada), 0);
    }
}

// A failure where the booking is recorded or where a label is stored: the note says what the
// carrier holds or nothing at all, no label is stored without its shipment, the answer names
// the shipment booked at the carrier.
TEST_P(ServiciosWeb, FallosAlRegistrarYAlGuardarEtiquetas)
{
    Tourline();
    falso.Responder("GetEtiquetaTxt", "GetEtiquetaResponse",
                    std::string("<HasError>false</HasError><Label ") + kArreglos +
                        "><a:string>uno</a:string><a:string>dos</a:string></Label>");
    // The mark fails: the shipment window records the failed attempt, no label is fetched.
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-30</ShipmentCode>");
    // Just the update that marks the note as Correcta fails. The later one that writes Incorrecta
    // does not meet the condition, so the failed attempt can be recorded.
    FallarEn(Empresa(), "ALBARAN", "UPDATE", "NEW.SituacionEnvio = 'Correcta'");
    // The services are built on the test's own module, whose ties point at this fixture and its
    // fake.
    TExpedicionTransporte expedicion(marco->Database, *facturacion,
                                     std::make_shared<TServiciosWebTransportista>(modulo));
    QString mensaje;
    EXPECT_EQ(expedicion.Enviar(10, "24", mensaje), TResultadoExpedicion::Incorrecta);
    EXPECT_TRUE(mensaje.startsWith("Error: ")) << qPrintable(mensaje);
    EXPECT_TRUE(mensaje.endsWith(" (expedición S-30 registrada en el transportista)")) << qPrintable(mensaje);
    // The code S-30 is not on the note, because the update that carried it failed. The message is
    // the one place that names it, hence the check on its ending.
    EXPECT_EQ(Nota(), ",Incorrecta");
    EXPECT_EQ(Etiquetas(), "");
    // A single envelope: the booking was made and the labels were not asked for.
    EXPECT_EQ(falso.Sobres().size(), 1u);
    // Must come before the loop, which creates a trigger of the same name.
    QuitarFallo(Empresa(), "ALBARAN");

    // A label row fails: the labels before it stay, with the shipment recorded.
    struct Caso {
        const char* Falla;
        const char* Quedan;
    } casos[] = {{"EtiquetaTOURLINE0", ""}, {"EtiquetaTOURLINE1", "EtiquetaTOURLINE0,0Etiqueta-S-31,TXT"}};
    // With the first label failing nothing is stored. With the second failing, label 0 stays, as
    // labels are saved one by one and not all together.
    for (const Caso& c : casos) {
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        Ejecutar("DELETE FROM BLOBTAB");
        falso.Responder("PutExpedition", "PutExpedicionResponse",
                        "<HasError>false</HasError><ShipmentCode>S-31</ShipmentCode>");
        FallarEn(Empresa(), "BLOBTAB", "INSERT", QString("NEW.IdObjeto = '%1'").arg(c.Falla));
        const QString r = modulo.EnviarExpedicionTransportista(10, 4, 10, {});
        EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
        EXPECT_TRUE(r.endsWith(" (expedición S-31 registrada en el transportista)")) << qPrintable(r);
        EXPECT_EQ(Nota(), "S-31,Correcta") << c.Falla;
        EXPECT_EQ(Etiquetas(), c.Quedan) << c.Falla;
        QuitarFallo(Empresa(), "BLOBTAB");
    }
}

// Each exchange with the carrier runs behind the progress window, closed when it ends, also
// when the carrier fails.
TEST_P(ServiciosWeb, VentanaDeProgresoDuranteElIntercambio)
{
    Tourline();
    QStringList progreso;
    bool abierta = false;
    int vistaAbierta = 0;
    // Takes the place of the progress window. Calls come as "ON" with a text and "OFF" without
    // one; any other value leaves the state as it was.
    InteraccionDatos().MensajeProgreso = [&](const QString& f, const QString& t, const QString& x) {
        progreso << f + "|" + t + "|" + x;
        abierta = f == "ON" ? true : f == "OFF" ? false : abierta;
    };
    QTimer reloj;
    // Adds 1 for each tick that finds the window open. With 150 ms of waiting and a tick every 20
    // ms there is ample room for the 2 required below.
    QObject::connect(&reloj, &QTimer::timeout, [&] { vistaAbierta += abierta; });
    reloj.start(20);
    falso.Espera = std::chrono::milliseconds(150);
    falso.Responder("GetServices", "GetServicesResponse", "<HasError>false</HasError>");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "");
    EXPECT_GE(vistaAbierta, 2);
    EXPECT_FALSE(abierta);
    // The middle of each entry: the separator, the window's title and the separator before the
    // text. An "OFF" entry ends there, as its text is empty.
    const QString t = "|Servicio Web del Transportista|";
    EXPECT_EQ(progreso, QStringList({"ON" + t + "Consultando los tipos de servicio de TOURLINE...", "OFF" + t}));

    falso.Espera = std::chrono::milliseconds(0);
    progreso.clear();
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-40</ShipmentCode>");
    falso.Responder("GetEtiquetaTxt", "GetEtiquetaResponse",
                    "<ErrorCode>L1</ErrorCode><ErrorMessage>Sin etiqueta</ErrorMessage><HasError>true</HasError>");
    EXPECT_TRUE(modulo.EnviarExpedicionTransportista(10, 4, 10, {}).startsWith("Error: L1"));
    // The booking and the labels each open and close a window of their own. The second "OFF" comes
    // although the label call ended in an error, so no window stays on the screen.
    EXPECT_EQ(progreso, QStringList({"ON" + t + "Registrando la expedición en TOURLINE...", "OFF" + t,
                                     "ON" + t + "Obteniendo las etiquetas de TOURLINE...", "OFF" + t}));
    progreso.clear();
    // Nobody listens on this port, which shows that a REST request closes its window too when the
    // connection fails.
    modulo.PeticionRESTGet(QStringLiteral("http://127.0.0.1:%1/").arg(PuertoLibre()), {});
    EXPECT_EQ(progreso, QStringList({"ON" + t + "Comunicando con el transportista...", "OFF" + t}));
    EXPECT_FALSE(abierta);
}

// The lines a customs-minded carrier declares: the quantity in the alternative sale unit when
// the article has no prices of its own in it, the net price of a VAT-included series, the
// price at the note's rate, the article's net mass.
TEST_P(ServiciosWeb, LineasDeDetalleDeLaExpedicion)
{
    Tabla("SERIE");
    // Turns on the alternative sale unit for the whole company. It takes effect for article B,
    // which has such a unit and no prices of its own in it.
    Ejecutar("UPDATE PARAGENE SET CantidadUdAltVenta = 'SI'");
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.5 WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 2, UnidadAlternativaVenta = 'Caj', TarifasUdAltVenta = 'NO' "
             "WHERE Codigo = 'B'");
    ModuloDatos->ParamGeneralesAfterPost();
    modulo.Enlaces.Almacen = [this] { return almacen.get(); };
    Ejecutar("UPDATE ALBARAN SET Cambio = 2 WHERE NumeroAlbaran = 10");
    const char* const linea = "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, "
                              "Cantidad2, Precio, PorcentajeIVA, Importe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)";
    Ejecutar(linea, {10, 2, "B", "Cajas", 12, 2, 5, 10});
    Ejecutar(linea, {10, 1, "A", "Tornillos", 5, 0, 12.1, 21});
    Ejecutar(linea, {10, 3, "NOESTA", "Sin artículo", 1, 0, 1, 21});
    TMDServiciosWeb_ListaLineasDetalleExpedicion lineas;
    modulo.ObtenerLineasDetalleExpedicionAlbaran(10, lineas);
    auto texto = [](const TMDServiciosWeb_ListaLineasDetalleExpedicion& l) {
        QStringList t;
        for (const auto& x : l)
            t << QString("%1,%2,%3,%4,%5,%6,%7,%8")
                     .arg(x.Numero)
                     .arg(x.Cantidad)
                     .arg(x.Medida, x.Descripcion)
                     .arg(x.Precio)
                     .arg(x.PesoNeto)
                     .arg(x.PesoBruto)
                     .arg(x.ISOCodigoPaisFabricacion);
        return t.join(';');
    };
    EXPECT_EQ(texto(lineas), "1,5,PCS,Tornillos,24.2,0.5,0.5,ES;2,2,PCS,Cajas,10,2,2,ES");

    // A note of a series whose prices include VAT declares them without it.
    Ejecutar("INSERT INTO SERIE (Codigo, ModalidadIVA, Funcion) VALUES (5, 'IVA Incluido', 'Albaranes')");
    Ejecutar("UPDATE PARAFACT SET Series = 'SI'");
    facturacion->RefrescarParametros();
    // The number carries the series in front, so this note belongs to series 5, the one whose
    // prices include VAT.
    Albaran(500000001);
    Ejecutar(linea, {500000001, 1, "A", "Tornillos", 5, 0, 12.1, 21});
    modulo.ObtenerLineasDetalleExpedicionAlbaran(500000001, lineas);
    // 12.1 with 21 % VAT included is 10 without it.
    EXPECT_EQ(texto(lineas), "1,5,PCS,Tornillos,10,0.5,0.5,ES");

    // A note without lines, or no company, gives none.
    modulo.ObtenerLineasDetalleExpedicionAlbaran(99, lineas);
    // The list still held the line of the previous note, so the method empties it before it looks
    // for lines.
    EXPECT_TRUE(lineas.isEmpty());
    modulo.Enlaces.Conexion = [] { return nullptr; };
    // Without a connection the result is an empty list and not an exception.
    modulo.ObtenerLineasDetalleExpedicionAlbaran(10, lineas);
    EXPECT_TRUE(lineas.isEmpty());
}

// The note as the delivery-note listing prints it, in Base64: a sound PDF holding the note;
// nothing for a user who may not run the listing.
TEST_P(ServiciosWeb, PdfDelAlbaranEnBase64)
{
    TV_REQUIERE(ProgramasQueFaltan({"qpdf", "pdftotext"}).isEmpty(), "qpdf or pdftotext is not installed");
    for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA", "LCENTRAL", "CENTRAL", "DOCUTRON"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
             "Instrucciones) VALUES ('ALB', 'Albaran', 'Albaran', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;ALBARAN\nCamp=50;10;0;NumeroAlbaran\n"
                             "Camp=10;20;0;Nombre\n")});
    Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno' WHERE NumeroAlbaran = 10");
    PrevisualizarImpreso = false;
    ImpresionSinDialogo = true;
    // The module does not call the listing directly but through this slot, so the test has to
    // install the real one.
    TMDFacturacion::ListadoAlbaranPDF() = &TfFACTLALB::ImprimirAlbaranPDF;
    QStringList pedidos;
    bool permitido = true;
    // Notes which permission was asked for. It reads permitido each time it is called, so changing
    // the variable later changes the answer.
    facturacion->AccesoPrograma = [&](const QString& t) {
        pedidos << t;
        return permitido;
    };
    const QString b64 = modulo.ObtenerPDFAlbaranBase64(10);
    // The PDF is encoded in one piece, unlike ArchivoABase64, which breaks its text into lines.
    EXPECT_FALSE(b64.contains('\n'));
    const QByteArray pdf = QByteArray::fromBase64(b64.toLatin1());
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).constData();
    EXPECT_EQ(QpdfCheck(pdf), 0);
    TTempFolder carpeta;
    QFile f(carpeta.File("a.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    // The file must be closed before pdftotext opens it, or part of it could still be in the
    // buffer.
    f.close();
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", f.fileName(), "-"}).Salida);
    EXPECT_TRUE(texto.contains("ALBARAN")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Cliente Uno")) << qPrintable(texto);
    EXPECT_EQ(pedidos, QStringList({"Listado de Albaranes"}));

    permitido = false;
    // A user without the permission gets an empty text, so the caller can go on without the
    // document.
    EXPECT_EQ(modulo.ObtenerPDFAlbaranBase64(10), "");
    // No listing: a PDF that was not written is an error for the caller.
    TMDFacturacion::ListadoAlbaranPDF() = [](qint32, qint32, const QString&, const QString&, const QString&,
                                             const QString&, QString& e) {
        e = "sin impresora";
        return false;
    };
    permitido = true;
    EXPECT_THROW(modulo.ObtenerPDFAlbaranBase64(10), std::runtime_error);
    TMDFacturacion::ListadoAlbaranPDF() = nullptr;
    PrevisualizarImpreso = true;
    ImpresionSinDialogo = false;
}

// An image label printed to PDF and rasterised: the image at its own size (pixels of the
// printer) at the top-left corner of the page's printable area, on one page.
TEST_P(ServiciosWeb, EtiquetaDeImagenSinEscalarArribaALaIzquierda)
{
    TV_REQUIERE(ProgramasQueFaltan({"pdftoppm", "qpdf"}).isEmpty(), "pdftoppm or qpdf is not installed");
    TTempFolder carpeta;
    QImage imagen(600, 300, QImage::Format_RGB32);
    imagen.fill(Qt::black);
    ASSERT_TRUE(imagen.save(carpeta.File("e.png"), "PNG"));
    QRectF area;
    int resolucion = 0;
    // Reads the page after the output has been set to PDF, because changing the format can alter
    // the printable area and the resolution that the checks below are based on.
    TServiciosWebTransportista::PrepararImpresora = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(carpeta.File("salida.pdf"));
        area = p.pageRect(QPrinter::DevicePixel);
        resolucion = p.resolution();
    };
    EXPECT_EQ(TServiciosWebTransportista::ImprimirEtiquetaImagen(carpeta.File("e.png"), "NoExiste"), "");
    // The hook belongs to the class and refers to local variables of this test, so it is emptied
    // as soon as the print is done.
    TServiciosWebTransportista::PrepararImpresora = {};
    ASSERT_GT(resolucion, 0);
    EXPECT_EQ(QString::fromLatin1(EjecutarHerramienta("qpdf", {"--show-npages", carpeta.File("salida.pdf")}).Salida)
                  .trimmed(),
              "1");
    // The top-left corner at 300 dpi, as grey levels.
    const int dpi = 300;
    const auto r = EjecutarHerramienta(
        "pdftoppm", {"-r", QString::number(dpi), "-gray", "-x", "0", "-y", "0", "-W", "600", "-H", "600",
                     carpeta.File("salida.pdf"), carpeta.File("raster")});
    ASSERT_EQ(r.Codigo, 0);
    // pdftoppm adds the page number and an extension to the name it is given, so the file is
    // looked up by its beginning.
    const QStringList hechos = QDir(carpeta.Path()).entryList({"raster*"});
    ASSERT_EQ(hechos.size(), 1);
    QImage raster(carpeta.File(hechos[0]));
    ASSERT_FALSE(raster.isNull());
    // The smallest rectangle around all dark pixels. It starts out null, and uniting a null
    // rectangle with another gives the other, so the first dark pixel sets it.
    QRect negro;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if (qGray(raster.pixel(x, y)) < 128)
                negro |= QRect(x, y, 1, 1);
    // Turns printer pixels into raster pixels. On a printer of 1200 dpi the factor would be 0.25,
    // and the 600 by 300 image would cover 150 by 75. The tolerance of 2 allows for rounding at
    // the edges.
    const double escala = double(dpi) / resolucion;
    EXPECT_NEAR(negro.left(), area.left() * escala, 2);
    EXPECT_NEAR(negro.top(), area.top() * escala, 2);
    EXPECT_NEAR(negro.width(), imagen.width() * escala, 2);
    EXPECT_NEAR(negro.height(), imagen.height() * escala, 2);
}

// The shipment window of the program, driven by its buttons: the note booked at the carrier
// (TOURLINE's fake) behind the progress window, its label stored and printed byte for byte on
// the user's label printer for the carrier, printed again from the window, then cancelled at
// the carrier.
TEST_P(ServiciosWeb, LaVentanaDeExpedicionReservaImprimeYCancela)
{
    RegistrarServiciosWeb();
    ASSERT_TRUE(MDServiciosWeb);
    const TEnlacesProgramaGuardados guardados;
    MDServiciosWeb->Enlaces.Conexion = [this] { return &Empresa(); };
    MDServiciosWeb->Enlaces.Facturacion = [this] { return facturacion.get(); };
    MDServiciosWeb->Enlaces.Esperar = [](int) {};
    // Passes the label on to the program's real printing, so that the choice of printer is tested
    // as well and not only the text.
    MDServiciosWeb->Enlaces.ImprimirEtiquetaTexto = [](const QString& t, const QString& i) {
        return ServiciosTransportistaPrograma()->ImprimirEtiquetaTexto(t, i);
    };
    Tabla("FPAGO");
    TTempFolder carpeta;
    // The user's own label printer for this carrier goes before the carrier's.
    const QString salida = carpeta.File("zebra-ana.prn");
    QFile ini(carpeta.File("XOQWIN.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section carries the user's name and the key ends in the carrier's code, 4. Both must
    // match, the name through the fake system user below.
    ini.write(QString("[Configuración ana]\r\nImpresoraEtiquetasTransportista_4=archivo:" + salida + "\r\n").toUtf8());
    ini.close();
    ConfiguracionInicio().ArchivoConfiguracion = ini.fileName(); // the fixture puts it back
    TUsuarioSistemaFalso so;
    so.usuario = "ana";
    QString memo;
    // The second list holds the carrier's default label settings. As the note's own are emptied
    // below, the window has to show these: 24 and ZPL.
    ASSERT_TRUE(ReglasTransportista::ComponerMemo(
        "ProveedorServicio=TOURLINE\r\nURL=" + falso.Url() + "\r\nPermitirHttp=SI\r\nSerTOURLINE.servicio=" +
            QString::fromLatin1(kNsTourline) + "\r\nUsuario=tarvelo\r\nClaveAcceso=secreta-3\r\nImpresora=archivo:" +
            carpeta.File("zebra.prn"),
        {"AgencyClientCode=0001", "CodigoCliente=C7", "TipoServicio=24", "TipoEtiqueta=ZPL"}, memo));
    Transportista(4, memo);
    Ejecutar("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = '' WHERE NumeroAlbaran = 10");
    const std::string zpl = "^XA^FO20,20^FDS-500^FS^XZ";
    falso.Responder("PutExpedition", "PutExpedicionResponse",
                    "<HasError>false</HasError><ShipmentCode>S-500</ShipmentCode>");
    falso.Responder("GetEtiquetaTxt", "GetEtiquetaResponse",
                    std::string("<HasError>false</HasError><Label ") + kArreglos + "><a:string>" + zpl +
                        "</a:string></Label>");
    falso.Responder("AnulExpedition", "AnulExpeditionResponse", "<HasError>false</HasError>");
    // Slows down each answer so that the 20 ms timer finds the progress window open several times.
    falso.Espera = std::chrono::milliseconds(100);

    TfFACTEXPT ventana(marco->Database, *facturacion);
    // The note's number has to be set before the data are loaded.
    ventana.NumeroAlbaran = 10;
    ventana.InizializaDatos();
    ventana.show();
    EXPECT_EQ(ventana.EditTipoServicio->text(), "24");
    EXPECT_EQ(ventana.EditTipoEtiqueta->text(), "ZPL");
    // While the carrier answers, the progress window is up and the user's clicks go nowhere
    // (a second send would find the first one still running).
    int conProgreso = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // Counts the ticks that see the progress window. At the first one the test tries to click
        // the send button again, as an impatient user would.
        conProgreso += TProgreso::Instance().Ventana() != nullptr;
        if (conProgreso == 1)
            QTest::mouseClick(ventana.pbEnviar, Qt::LeftButton);
    });
    reloj.start(20);
    // Returns once the booking, the label and the print are done, although the event loop runs in
    // between for the timer.
    ventana.pbEnviar->click();
    reloj.stop();
    EXPECT_GE(conProgreso, 2);
    EXPECT_EQ(TProgreso::Instance().Ventana(), nullptr);
    EXPECT_FALSE(ventana.MensajesVisibles()) << qPrintable(ventana.MemoMensajes->toPlainText());
    EXPECT_EQ(Nota(), "S-500,Correcta");
    EXPECT_EQ(ventana.EditIdEnvio->text(), "S-500");
    EXPECT_EQ(ventana.EditSituacionEnvio->text(), "Correcta");
    EXPECT_EQ(Etiquetas(), "EtiquetaTOURLINE0,0Etiqueta-S-500,TXT");
    const auto sobres = falso.Sobres();
    // Two envelopes, one booking and one label request: the extra click did not start a second
    // shipment.
    ASSERT_EQ(sobres.size(), 2u);
    EXPECT_EQ(XPath(sobres[0].second, "//tl:PutExpeditionRequest/tl:ClientCode").value(0), "C7");
    EXPECT_EQ(XPath(sobres[0].second, "/env:Envelope/env:Header/tl:Password").value(0), "secreta-3");
    auto impreso = [&] {
        QFile f(salida);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(impreso(), QByteArray::fromStdString(zpl));
    // The file of the carrier's own printer was not created, so the user's printer replaced it and
    // was not just added.
    EXPECT_FALSE(QFileInfo::exists(carpeta.File("zebra.prn")));

    // Printed again from the window: the stored label, as it stands.
    ASSERT_TRUE(ventana.pbImprimir->isEnabled());
    ventana.pbImprimir->click();
    // Printing to a file appends, so the second print leaves the label there twice, unchanged.
    EXPECT_EQ(impreso(), QByteArray::fromStdString(zpl + zpl));

    // Cancelled at the carrier after the question: the note and its labels cleared.
    sink.Script({"SI"});
    // The answer to the confirmation is put in line before the click, since the click does not
    // return until the question has been answered.
    ASSERT_TRUE(ventana.pbEliminar->isEnabled());
    ventana.pbEliminar->click();
    EXPECT_EQ(XPath(falso.Sobres().back().second, "//tl:AnulExpeditionRequest/tl:ShipmentCode").value(0), "S-500");
    EXPECT_TRUE(MensajeMostrado("Expedición eliminada correctamente."));
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
    EXPECT_TRUE(ventana.pbEnviar->isEnabled());
}

// Each label is printed "Copias" times and waited for once printed; 0 or less stores it only;
// the same IdObjeto stored again replaces the earlier label of the note.
TEST_P(ServiciosWeb, CopiasDeCadaEtiquetaYEtiquetaReemplazada)
{
    struct Caso {
        const char* Copias;
        int Impresas;
    } casos[] = {{"3", 3}, {"0", 0}, {"-1", 0}, {"x", 1}, {"", 1}};
    // The same label goes through five times with different values of Copias. The contents end in
    // that value, so the row found at the end tells which call wrote it.
    for (const Caso& c : casos) {
        impresos.clear();
        esperas.clear();
        const QString cfg = QString("[Configuracion]\r\nCopias=%1\r\n").arg(c.Copias);
        EXPECT_EQ(modulo.GuardarEImprimirEtiqueta(10, cfg, QByteArray("^XA ") + c.Copias, "0Etiqueta-S-1", ".TXT",
                                                  "TXT", "EtiquetaTOURLINE0", "ZEBRA"),
                  "");
        EXPECT_EQ(impresos.size(), c.Impresas) << c.Copias;
        // One pause of 1000 however many copies were printed, and none when nothing was printed.
        EXPECT_EQ(esperas, c.Impresas > 0 ? QList<int>({1000}) : QList<int>()) << c.Copias;
    }
    // One row after five calls, because they share the note and the IdObjeto. Its contents are
    // those of the last case, whose empty Copias leaves just "^XA ".
    EXPECT_EQ(Etiquetas(), "EtiquetaTOURLINE0,0Etiqueta-S-1,TXT");
    EXPECT_EQ(Leer("SELECT Objeto FROM BLOBTAB").toByteArray(), "^XA ");
    // A name that is no file name is written under a safe one, in the label's own folder, and
    // stored as given.
    QString ruta;
    modulo.Enlaces.ImprimirEtiquetaPDF = [&](const QString& a, const QString&) {
        ruta = a;
        return QString();
    };
    EXPECT_EQ(modulo.GuardarEImprimirEtiqueta(10, {}, "%PDF", "1Etiqueta-../../a b", ".PDF", "PDF",
                                              "EtiquetaTOURLINE1", {}),
              "");
    // The slashes and the blank become "_" while the dots stay, so "../../a b" cannot lead out of
    // the label's folder.
    EXPECT_EQ(QFileInfo(ruta).fileName(), "1Etiqueta-.._.._a_b.PDF");
    EXPECT_EQ(Leer("SELECT Nombre FROM BLOBTAB WHERE IdObjeto = 'EtiquetaTOURLINE1'").toString(),
              "1Etiqueta-../../a b");
}

// Runs the tests above once for each database engine; without it they would be compiled but not
// run.
INSTANTIATE_FOR_ENGINES(ServiciosWeb);
