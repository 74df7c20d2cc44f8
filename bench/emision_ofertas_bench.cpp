// The bulk e-mailing of quotes as the program sends them: 200 quotes of two lines (20 customers
// who take their quotes by e-mail) sent by the bulk e-mailing window, each printed to a PDF by
// the quote listing and mailed through the quote e-mail to a loopback SMTP server over STARTTLS,
// against the same 200 PDFs written by the same listing and 200 prepared messages sent to the
// same server in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL.
// One PDF and one message go first, unmeasured. Checked: the summary names 200 quotes sent, the
// server received 200 messages on each road, no PDF was left in the temporary folder and each
// PDF the plain road wrote exists.
#include "FacturacionBench.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLIEOFE.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
using bench::Ejecutar;

int kOfertas = 200; // or the first argument
constexpr int kClientes = 20;

// The form both roads print: three fields of the quote in the heading and two for each of its
// lines. Preparar stores it under the code OFM.
const char* const kFormato = "[CABECERA]\nFont=Arial;12\nText=10;10;0;OFERTA\nCamp=50;10;0;NumeroOferta\n"
                             "Camp=10;20;0;Nombre\nCamp=10;30;0;TotalOferta\n"
                             "[LINEAS]\nCamp=10;0;0;CodigoArticulo\nCamp=60;0;0;Cantidad\n";

// Used both to load the customers and to address the plain road's messages, so both write to the
// same mailboxes. The test domain is reserved and belongs to nobody.
QString Direccion(int cliente) { return QStringLiteral("cliente%1@cliente.test").arg(cliente); }
// Shares the quotes out in turn, ten a customer when there are 200: quote 1 goes to customer 2,
// quote 19 to 20 and quote 20 to 1.
int ClienteOferta(int oferta) { return 1 + oferta % kClientes; }

// All the rows go into the company database; the general one is only passed on when the tables are
// created.
void Preparar(TSqlConnection& empresa, TSqlConnection& general)
{
    bench::CrearTablas(empresa,
                       {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "ARTICULO", "CLIENTE", "AGENTE", "OFERTA", "LOFERTA",
                        "PARAOCLI", "RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "IMPRESO", "CTRLIMPR", "NOMBTTEM",
                        "FPAGO", "RESPCTA", "TRANSPRT", "RESPDOC", "OPERARIO", "CLIEARTI", "GACLIART", "DESARTIC",
                        "GRANTAB", "PARAALMA", "TARIFA", "RUTA", "USUARIO", "EMAILFMT"},
                       &general);
    Ejecutar(empresa, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, CfgCorreoElectronico) "
                      "VALUES (1, 1, 'ClienteSMTP=Indy')");
    Ejecutar(empresa, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(empresa, "INSERT INTO PARAOCLI (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(empresa, "INSERT INTO PARAALMA (IdRegistro, ControlNumeroLote) VALUES (1, 'NO')");
    Ejecutar(empresa, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(empresa, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('ART-1', 'Tornillo')");
    // OFM and Oferta E-Mail are also the code and document type that the plain road names when it
    // prints, so a change here has to be made there too.
    Ejecutar(empresa, "INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                      "Instrucciones) VALUES ('OFM', 'Oferta correo', 'Oferta E-Mail', 'Grafico', 'A4', 'Ninguno', ?)",
             {QString::fromLatin1(kFormato)});
    BenchCheck(empresa.BeginTransaction(), "carga");
    // The instruction TipoEmisionOferta=E-Mail marks the customer as one who takes quotes by
    // e-mail. All 20 carry it, so no quote should be missing from the summary.
    for (int k = 1; k <= kClientes; ++k)
        Ejecutar(empresa, "INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, DirecCorreoElectronico, Instrucciones) "
                          "VALUES (?, ?, 1, ?, 'TipoEmisionOferta=E-Mail')",
                 {k, QStringLiteral("Cliente %1").arg(k), Direccion(k)});
    QStringList q, l;
    for (int n = 1; n <= kOfertas; ++n) {
        // The date must fall inside the range that EnvioPrograma types into the window, the whole
        // of 2026. Quote 21 becomes number 21 of customer 2, named Oferta 21.
        q << QStringLiteral("(%1, '2026-03-10 00:00:00', %2, 0, 0, 1, 1, 'Oferta %1', 'Ofertada')").arg(n).arg(ClienteOferta(n));
        // Two lines a quote, each 2 x 50 = 100, repeating the customer of the heading.
        for (int i = 1; i <= 2; ++i)
            l << QStringLiteral("(%1, %2, %3, 'ART-1', 'Tornillo', 2, 50, 100, 21, 0, 'Ofertada')")
                     .arg(n)
                     .arg(i)
                     .arg(ClienteOferta(n));
    }
    // One statement holds all the quotes, and the next all their lines, 200 and 400 rows by
    // default. With no quotes the VALUES list would be empty.
    Ejecutar(empresa, "INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, "
                      "CodigoResponsableCuenta, CodigoMoneda, Cambio, Nombre, EstadoGlobal) VALUES " + q.join(','));
    Ejecutar(empresa, "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                      "Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES " + l.join(','));
    BenchCheck(empresa.Commit(), "carga");
}

// The program's road: the window sends every quote of 2026.
double EnvioPrograma(TXOQDatabase& db, TMDOfertas& ofertas, TMDFacturacion& facturacion,
                     THeadlessMessageSink& mensajes)
{
    // The window is built before the clock starts, and its button handler is called directly, with
    // no click or event loop.
    TfOCLIEOFE w(nullptr, &db, &ofertas, &facturacion);
    w.DesdeFecha->SetText(QStringLiteral("01/01/2026"));
    w.HastaFecha->SetText(QStringLiteral("31/12/2026"));
    // Forgets earlier messages, so that the summary found below can only come from this run.
    mensajes.Clear();
    const double ms = Milisegundos([&] { w.pbListarClick(); });
    bool resumen = false;
    // Looks through all the messages, as the summary need not be the last. The text must match in
    // full, so a single quote left unsent changes the number and fails the check.
    for (const auto& m : mensajes.Shown())
        resumen = resumen || m.text == QStringLiteral("Ofertas enviadas: %1").arg(kOfertas);
    // On failure the last message shown is reported; the test for an empty list keeps last() from
    // being called with nothing in it.
    BenchCheck(resumen, qPrintable("resumen del envío: " +
                                   (mensajes.Shown().isEmpty() ? QString() : mensajes.Shown().last().text)));
    return ms;
}

// The plain road: the same PDFs by the same listing, then the prepared messages.
double EnvioDesnudo(const QString& carpeta, const std::function<bool(const QString&, const QString&, const QString&,
                                                                      const QString&, QString&)>& Enviar)
{
    // All the PDFs are written first and then all the messages sent, under one clock, so the
    // figure covers both halves of the work.
    return Milisegundos([&] {
        QStringList pdfs;
        for (int n = 1; n <= kOfertas; ++n) {
            const QString pdf = carpeta + QStringLiteral("/Oferta_%1.pdf").arg(n);
            QString error;
            // The number, the customer and the form are those the rows were loaded with, and
            // ClienteOferta gives the same customer as in Preparar.
            BenchCheck(TfOCLILDOF::ImprimirOfertaPDF(n, ClienteOferta(n), 0, 0, QStringLiteral("OFM"),
                                                     QStringLiteral("Oferta E-Mail"), pdf, error),
                       qPrintable("PDF: " + error));
            pdfs << pdf;
        }
        for (int n = 1; n <= kOfertas; ++n) {
            // The size is 0 for a missing file as well as for an empty one, so one test covers
            // both. Quotes count from 1 and the list from 0, hence n - 1.
            BenchCheck(QFileInfo(pdfs[n - 1]).size() > 0, "PDF escrito");
            QString error;
            BenchCheck(Enviar(Direccion(ClienteOferta(n)), QStringLiteral("Oferta %1").arg(n),
                              QStringLiteral("Adjuntamos la oferta %1.").arg(n), pdfs[n - 1], error),
                       qPrintable("envío: " + error));
        }
    });
}

void Medir(const TSqlConnectionParams& base, const char* motor, const QString& carpeta)
{
    // Declared first and so destroyed last: the modules below work on the databases this frame
    // holds.
    TfGENEINIC marco;
    TSqlConnection& empresa = marco.Database->Conexion();
    TSqlConnection& general = marco.DatabaseGeneral->Conexion();
    bench::AbrirBase(empresa, base, "emofbench", 1);
    bench::AbrirBase(general, base, "emofbench", 0);
    marco.Database->SetDatabaseName(empresa.DatabaseName());
    marco.DatabaseGeneral->SetDatabaseName(general.DatabaseName());
    // The tables and their rows must be there before the modules and the window start to read
    // them.
    Preparar(empresa, general);
    TModuloDatos modulo;
    // The program reaches its data module through this global pointer, here aimed at a local
    // object. It has to be cleared before the function returns.
    ModuloDatos = &modulo;
    modulo.ParamGeneralesAfterPost();
    TMDFacturacion facturacion(nullptr, marco.Database);
    // Answers yes to any access question, since no user or permission rows are loaded.
    facturacion.AccesoPrograma = [](const QString&) { return true; };
    TMDOfertas ofertas(marco.Database);
    TMDAlmacen almacen(nullptr, marco.Database);
    // Registered by name with the address of a local object, so the entry is emptied again at the
    // end.
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
    RegistrarVentanasOfertas();

    // The folder for the program's temporary files is separate from the plain road's, whose PDFs
    // stay on disk and would spoil the check that the first one ends empty.
    QTemporaryDir certificados, buzon, temporal, pdfs;
    // Writes the certificate and key files that the server is started with just below, so it has
    // to come first.
    BenchCheck(CrearCertificado(certificados.path(), QStringLiteral("servidor")), "certificado");
    TServidorSMTP servidor;
    BenchCheck(servidor.Iniciar(buzon.path(), certificados.path() + QStringLiteral("/servidor.pem"),
                                certificados.path() + QStringLiteral("/servidor.key"), QStringLiteral("starttls"),
                                QStringLiteral("envios@tarvelo.test"), QStringLiteral("p")),
               servidor.Salida().constData());
    const QString ca = certificados.path() + QStringLiteral("/servidor.pem");
    // Both roads send through this one function, so the cost of the mail itself is the same and
    // the ratio shows what the program adds.
    const auto enviar = [&](const QString& direccion, const QString& asunto, const QString& cuerpo,
                            const QString& adjuntos, QString& error) {
        return servidor.Enviar(ca, direccion, asunto, cuerpo, adjuntos, error);
    };
    // Takes the place of the program's own sending. The unnamed arguments are ignored, and the
    // result and the error text go back to the quote e-mail as they came.
    modulo.EnviarEMailPreparado = [&](const QString&, const QString& direccion, const QString& asunto,
                                      const QString& cuerpo, const QString& adjuntos, QString& error, const QString&,
                                      const QString&) { return enviar(direccion, asunto, cuerpo, adjuntos, error); };
    // Kept to be put back at the end, like the message sink below; both settings outlive this
    // function.
    const QString carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = temporal.path();
    THeadlessMessageSink mensajes;
    TMessageSink* sinkAnterior = TMensajeria::Instance().Sink();
    // Messages are collected instead of shown, so no dialog waits for an answer and EnvioPrograma
    // can read the summary.
    TMensajeria::Instance().SetSink(&mensajes);

    // One PDF and one message unmeasured, so that neither road pays the first print's fonts
    // and the first connection's set-up.
    {
        const QString pdf = pdfs.path() + QStringLiteral("/previo.pdf");
        QString error;
        // The && means nothing is mailed if the print fails. The one message sent here is the
        // extra 1 in both counts below.
        BenchCheck(TfOCLILDOF::ImprimirOfertaPDF(1, ClienteOferta(1), 0, 0, QStringLiteral("OFM"),
                                                 QStringLiteral("Oferta E-Mail"), pdf, error) &&
                       enviar(Direccion(1), QStringLiteral("Previo"), QStringLiteral("Previo"), pdf, error),
                   qPrintable("previo: " + error));
    }
    const double msPrograma = EnvioPrograma(*marco.Database, ofertas, facturacion, mensajes);
    // The count is cumulative: 1 + 200 = 201 after the program and 1 + 400 = 401 after the plain
    // road. It has to be read between the two, or a message missing from one road could not be
    // told from the other's.
    BenchCheckCount(servidor.Mensajes().size(), 1 + kOfertas, "mensajes recibidos del programa");
    BenchCheck(QDir(temporal.path()).entryList(QDir::Files).isEmpty(), "PDF temporales sin borrar");
    const double msDesnudo = EnvioDesnudo(pdfs.path(), enviar);
    BenchCheckCount(servidor.Mensajes().size(), 1 + 2 * kOfertas, "mensajes recibidos del camino desnudo");

    std::printf("%s: envío de %d ofertas por correo: programa %.0f ms (%.1f ms por oferta), PDF y envío desnudos "
                "%.0f ms, %.2fx\n",
                motor, kOfertas, msPrograma, msPrograma / kOfertas, msDesnudo, msPrograma / msDesnudo);
    std::fflush(stdout);

    // From here on, all that the program holds of this function's local objects is taken back.
    // Left in place, the pointers and the captured references would dangle when the next engine is
    // measured.
    TMensajeria::Instance().SetSink(sinkAnterior);
    ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    TMDOfertas::ListadoOfertaPDF() = nullptr;
    modulo.EnviarEMailPreparado = nullptr;
    ModuloDatos = nullptr;
    bench::BorrarBase(empresa);
    bench::BorrarBase(general);
}
} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being built, so this has to be set
    // before; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FijarLocaleEspanol();
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    // Agrees with the two decimals of the euro row that Preparar loads.
    TModuloDatos::DecimalesMonedaBase = 2;
    // Without a preview or a print dialog the listing writes its PDFs with nobody at the screen.
    PrevisualizarImpreso = false;
    ImpresionSinDialogo = true;
    // The argument must be a whole number of 1 or more: toInt turns other text into 0, and the
    // unmeasured print needs quote 1 to exist.
    if (argc > 1)
        kOfertas = QString::fromLocal8Bit(argv[1]).toInt();
    // Outlives the loop, because the engines' parameters are built from its path.
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        Medir(parametros, motor, carpeta.path());
    return 0;
}
