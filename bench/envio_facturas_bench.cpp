// The bulk e-mailing of invoices as the program sends them: 100 and then 1,000 invoices (20
// customers who take their invoices by e-mail) sent by the bulk e-mailing window, each printed to
// a PDF by a stand-in of the invoice listing (a one-page PDF), handed to the invoice e-mail
// service and mailed to a loopback SMTP server over STARTTLS, then marked e-mailed; against the
// same messages with the same PDF sent bare to the same server in the same run, on SQLite and,
// when TARVELO_TEST_PG_HOST is set, PostgreSQL (with the statements per invoice the server ran).
// Checked: the summary names every invoice sent, the server received one message per invoice on
// each road, every invoice is marked, and no temporary file is left.
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "sales/engine/EnvioDocumentosEMail.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/TfFACTLFAE.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace
{
using bench::Ejecutar;

int kFacturas = 1000; // or the first argument
constexpr int kClientes = 20;

QString Direccion(int cliente) { return QStringLiteral("cliente%1@cliente.test").arg(cliente); }
int ClienteFactura(int factura) { return 1 + factura % kClientes; }

bool EscribirPDF(const QString& Ruta, int Factura)
{
    QPdfWriter w(Ruta);
    QPainter p(&w);
    p.drawText(200, 400, QStringLiteral("Factura %1").arg(Factura));
    return p.end();
}

// The files left in a folder and its sub-folders.
qint64 ArchivosEn(const QString& Carpeta)
{
    qint64 n = QDir(Carpeta).entryList(QDir::Files).size();
    for (const QFileInfo& d : QDir(Carpeta).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        n += ArchivosEn(d.filePath());
    return n;
}

void Preparar(TSqlConnection& empresa, TSqlConnection& general, int Facturas)
{
    bench::CrearTablas(empresa, {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "CLIENTE", "AGENTE", "FACTURA", "IMPRESO",
                                 "FPAGO", "RESPCTA", "USUARIO", "BLOBTAB"},
                       &general);
    Ejecutar(empresa, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(empresa, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(empresa, "INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento) VALUES ('FEM', 'Factura correo', "
                      "'Factura E-Mail')");
    BenchCheck(empresa.BeginTransaction(), "carga");
    for (int k = 1; k <= kClientes; ++k)
        Ejecutar(empresa, "INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES (?, ?, 'TipoEmisionFactura=E-Mail')",
                 {k, QStringLiteral("Cliente %1").arg(k)});
    QStringList f;
    for (int n = 1; n <= Facturas; ++n)
        f << QStringLiteral("(%1, '2026-03-10 00:00:00', %2, 'NO')").arg(n).arg(ClienteFactura(n));
    Ejecutar(empresa, "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, EnviadaEMail) VALUES " + f.join(','));
    BenchCheck(empresa.Commit(), "carga");
}

void Medir(const TSqlConnectionParams& base, const char* motor, int Facturas, int Ronda)
{
    TfGENEINIC marco;
    TSqlConnection& empresa = marco.Database->Conexion();
    TSqlConnection& general = marco.DatabaseGeneral->Conexion();
    // A database pair of its own per round.
    bench::AbrirBase(empresa, base, "envfabench", 2 * Ronda + 1);
    bench::AbrirBase(general, base, "envfabench", 2 * Ronda);
    marco.Database->SetDatabaseName(empresa.DatabaseName());
    marco.DatabaseGeneral->SetDatabaseName(general.DatabaseName());
    Preparar(empresa, general, Facturas);
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    modulo.ParamGeneralesAfterPost();
    TMDFacturacion facturacion(nullptr, marco.Database);
    facturacion.AccesoPrograma = [](const QString&) { return true; };

    QTemporaryDir certificados, buzon, temporal, pdfs;
    BenchCheck(CrearCertificado(certificados.path(), QStringLiteral("servidor")), "certificado");
    TServidorSMTP servidor;
    BenchCheck(servidor.Iniciar(buzon.path(), certificados.path() + QStringLiteral("/servidor.pem"),
                                certificados.path() + QStringLiteral("/servidor.key"), QStringLiteral("starttls"),
                                QStringLiteral("envios@tarvelo.test"), QStringLiteral("p")),
               servidor.Salida().constData());
    const QString ca = certificados.path() + QStringLiteral("/servidor.pem");
    TMDFacturacion::ListadoFacturaPDF() = [](qint32 n, qint32, const QString&, const QString&, const QString&,
                                             const QString& ruta, QString&) { return EscribirPDF(ruta, n); };
    facturacion.EnviarEMail = [&](const QString& datos, const QString&, QString& error) {
        const int cliente = ValorClave(QStringLiteral("CodigoDestinatario"), datos).toInt();
        const QString n = ValorClave(QStringLiteral("NumeroDocumento"), datos);
        return servidor.Enviar(ca, Direccion(cliente), QStringLiteral("Factura ") + n, QStringLiteral("Adjunta"),
                               ValorClave(QStringLiteral("ArchivoTemporal"), datos), error);
    };
    const QString carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = temporal.path();
    THeadlessMessageSink mensajes;
    TMessageSink* sinkAnterior = TMensajeria::Instance().Sink();
    TMensajeria::Instance().SetSink(&mensajes);

    // One PDF and one message unmeasured: neither road pays the first connection's set-up.
    const QString pdf = pdfs.path() + QStringLiteral("/factura.pdf");
    QString error;
    BenchCheck(EscribirPDF(pdf, 0) && servidor.Enviar(ca, Direccion(1), "Previo", "Previo", pdf, error),
               qPrintable("previo: " + error));

    TfFACTLFAE w(nullptr, marco.Database, &facturacion);
    w.DesdeFecha->SetText(QStringLiteral("01/01/2026"));
    w.HastaFecha->SetText(QStringLiteral("31/12/2026"));
    ReiniciarSentenciasBench(marco.Database);
    const qint64 enviadasAntes = empresa.StatementCount();
    const double msPrograma = Milisegundos([&] { w.pbListarClick(); });
    // What the company's connection sent (both engines) and what the server ran (PostgreSQL).
    const qint64 enviadas = empresa.StatementCount() - enviadasAntes;
    const qint64 sentencias = SentenciasBench(marco.Database);
    bool resumen = false;
    for (const auto& m : mensajes.Shown())
        resumen = resumen || m.text == QStringLiteral("Facturas enviadas: %1").arg(Facturas);
    BenchCheck(resumen, "resumen del envío");
    BenchCheckCount(servidor.Mensajes().size(), 1 + Facturas, "mensajes recibidos del programa");
    BenchCheckCount(qint64(bench::Numero(empresa, "SELECT COUNT(*) FROM FACTURA WHERE EnviadaEMail = 'SI'")), Facturas,
                    "facturas marcadas");
    BenchCheckCount(ArchivosEn(temporal.path()), 0, "archivos temporales sin borrar");

    // The bare road: the same messages with the same kind of PDF, written and sent, to a server
    // of its own started alike.
    QTemporaryDir buzonDesnudo;
    TServidorSMTP desnudo;
    BenchCheck(desnudo.Iniciar(buzonDesnudo.path(), certificados.path() + QStringLiteral("/servidor.pem"),
                               certificados.path() + QStringLiteral("/servidor.key"), QStringLiteral("starttls"),
                               QStringLiteral("envios@tarvelo.test"), QStringLiteral("p")),
               desnudo.Salida().constData());
    BenchCheck(desnudo.Enviar(ca, Direccion(1), "Previo", "Previo", pdf, error), qPrintable("previo: " + error));
    const double msDesnudo = Milisegundos([&] {
        for (int n = 1; n <= Facturas; ++n) {
            QString e;
            BenchCheck(EscribirPDF(pdf, n), qPrintable(QStringLiteral("PDF %1").arg(n)));
            BenchCheck(desnudo.Enviar(ca, Direccion(ClienteFactura(n)),
                                                              QStringLiteral("Factura %1").arg(n), "Adjunta", pdf, e),
                       qPrintable(QStringLiteral("envío %1: ").arg(n) + e));
            // The connections' objects are freed by the event loop, as the window's status line
            // lets them be on the program's road.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
    BenchCheckCount(desnudo.Mensajes().size(), 1 + Facturas, "mensajes recibidos del camino desnudo");

    std::printf("%s: envío de %d facturas por correo: programa %.0f ms (%.1f ms por factura), desnudo %.0f ms, "
                "%.2fx; sentencias por factura %.1f (servidor %s)\n",
                motor, Facturas, msPrograma, msPrograma / Facturas, msDesnudo, msPrograma / msDesnudo,
                double(enviadas) / Facturas,
                sentencias < 0 ? "-" : qPrintable(QString::number(double(sentencias) / Facturas, 'f', 1)));
    std::fflush(stdout);

    TMensajeria::Instance().SetSink(sinkAnterior);
    ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
    TMDFacturacion::ListadoFacturaPDF() = nullptr;
    ModuloDatos = nullptr;
    bench::BorrarBase(empresa);
    bench::BorrarBase(general);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FijarLocaleEspanol();
    RegistrarObjetosServidorVentas();
    TModuloDatos::DecimalesMonedaBase = 2;
    if (argc > 1)
        kFacturas = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
    {
        int ronda = 0;
        for (int n : {100, kFacturas})
            Medir(parametros, motor, n, ronda++);
    }
    return 0;
}
