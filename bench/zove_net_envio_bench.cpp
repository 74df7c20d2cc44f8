// The mass send of invoices to the Zove Net platform as the invoices' sending window runs it:
// 100 and then 500 invoices (one delivery note of two lines each), each written as our own XML
// invoice, announced by its manifest, sent to the loopback platform (tests/platform/net/
// servidor_zove_net.py over TLS) and recorded in ZOVEDOC by the dispatcher; against the same
// files with the same manifest sent bare through the platform client, one after the other, in
// the same run. On SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL, with the statements
// per invoice. Checked: every send answered without a message, one OPEN/NEW row per invoice with
// distinct identifiers, and the platform received one send per invoice on each road.
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/MessageSink.h"
#include "platform/helperlib/PlataformaZoveNet.h"
#include "platform/net/PlataformaZoveNetPrueba.h"
#include "platform/net/TClienteZoveNet.h"
#include "sales/engine/ObjetosServidorVentas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace
{
using bench::Ejecutar;
using bench::Numero;

// The larger of the two sizes that Medir runs. The smaller is a fifth of it by integer division,
// so 500 gives 100 and then 500.
int kFacturas = 500; // or the first argument
// Written both to the customer and to each of its invoices, so the two agree.
constexpr const char* kCIF = "A28000001";
// Messages are answered without a screen; any shown is a failure of the road.
THeadlessMessageSink g_mensajes;

// Loads what the program's road reads: the platform's settings first, then one customer, one
// article and invoices 1 to Facturas. EnvioPrograma and Medir count on that unbroken numbering.
void Preparar(TSqlConnection& c, const QString& carpeta, const TPlataformaZoveNetPrueba& plataforma, int Facturas)
{
    bench::CrearTablas(c, {"PARAGENE", "PARACONT", "PARAODET", "PARAALMA", "MONEDA", "FPAGO", "CLIENTE", "DIRCCION",
                           "ARTICULO", "CLIEARTI", "CFGEDI", "DELINS", "LDELINS", "PEDIDO", "ALBARAN", "LALBARAN",
                           "FACTURA", "COBRO", "ZOVEDOC"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CIF, RazonSocial, Direccion, CodigoPostal, Provincia, Poblacion, "
                "CodigoMonedaBase) VALUES (1, 'B20999888', 'Talleres', 'C/ Mayor 1', '20001', 'Gipuzkoa', 'Donostia', 1)");
    Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, MesInicioEjercicio) VALUES (1, 1)");
    // QTemporaryDir::path() has no closing slash, so it is added here. Medir looks for the written
    // invoices and the manifest in this same folder.
    Ejecutar(c, "INSERT INTO PARAODET (CarpetaDocumentosZOVENET, UrlZOVENET, CodigoUsuarioZOVENET) VALUES (?, ?, ?)",
             {carpeta + '/', plataforma.Url(), TPlataformaZoveNetPrueba::kUsuario});
    BenchCheck(GuardarSecretoColumna(c, "PARAODET", "ClaveAccesoZOVENET", TPlataformaZoveNetPrueba::kClave),
               "la clave de la plataforma");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO FPAGO (Codigo, Descripcion, SituacionEfectoPago) VALUES (2, 'Contado', '')");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, Direccion, CodigoPostal, Pais, Poblacion, Provincia, CIF) "
                "VALUES (7, 'Cliente', 'Av. 2', '28001', 'ES', 'Madrid', 'Madrid', ?)",
             {QString::fromLatin1(kCIF)});
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES ('ART-1', 'Uno', '8412345678905')");
    // One transaction holds the whole load, which spares a commit for each INSERT.
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 250;
    // Rows go in blocks of 250 to a statement: 500 invoices take two rounds, from 1 and from 251.
    // The inner loop also stops at Facturas, so a run of 100 makes one short block.
    for (int desde = 1; desde <= Facturas; desde += kBloque) {
        QStringList f, a, l;
        for (int n = desde; n < desde + kBloque && n <= Facturas; ++n) {
            f << QStringLiteral("(%1, '2027-03-10', 7, 2, '%2', 'Cliente', 'Av. 2', '28001', 'ES', 'Madrid', "
                                "'Madrid', 120, 100, 21, 21, 121, 0)")
                     .arg(n)
                     .arg(QLatin1String(kCIF));
            a << QStringLiteral("(%1, '2027-03-02', 7)").arg(n);
            // The single argument fills both %1 marks, note number and invoice number, which ties
            // invoice n to note n. The lines add up to the invoice's base: 2 x 30 + 1 x 40 = 100,
            // and 21% on it gives 21 and a total of 121.
            l << QStringLiteral("(%1, 1, 'ART-1', 'Uno', 2, 30, 60, 0, 0, 0, 0, 21, 0, %1)").arg(n)
              << QStringLiteral("(%1, 2, 'ART-1', 'Uno b', 1, 40, 40, 0, 0, 0, 0, 21, 0, %1)").arg(n);
        }
        Ejecutar(c, "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, CIF, Nombre, Direccion, "
                    "CodigoPostal, Pais, Poblacion, Provincia, ImporteBruto, BaseImponible1, PorcentajeIVA1, "
                    "ImporteIVA1, TotalFactura, EmpresaContable) VALUES " +
                        f.join(','));
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES " + a.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, "
                    "Importe, Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo, NumeroFactura) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    // Fresh bulk rows have no planner statistics yet, and PostgreSQL would otherwise plan on
    // default estimates.
    if (c.Engine() == TSqlEngine::PostgreSQL)
        Ejecutar(c, "ANALYZE");
}

// Counts the platform's logged requests by path, each comparison adding 0 or 1, so requests to
// other paths don't count as sends.
qint64 EnviosRecibidos(const TPlataformaZoveNetPrueba& plataforma)
{
    qint64 n = 0;
    for (const QJsonValue& p : plataforma.Registro())
        n += p.toObject()[QStringLiteral("path")].toString() == QLatin1String("/api/send");
    return n;
}

// The invoices' road: the dispatcher for each one, as the window's mass send calls it.
double EnvioPrograma(TSqlConnection& c, TIntercambioOdette& intercambio, int Facturas, qint64& Sentencias)
{
    // The counter is read as a difference, which leaves out the statements already spent on the
    // load.
    const qint64 antes = c.StatementCount();
    QElapsedTimer t;
    t.start();
    for (int n = 1; n <= Facturas; ++n) {
        const QString r = intercambio.EnviarDocumentoZoveNet(QStringLiteral("Factura"), n, 0);
        // An empty answer means success; any text is the reason of the failure and is shown with
        // the invoice number.
        BenchCheck(r.isEmpty(), qPrintable(QStringLiteral("factura %1: %2").arg(n).arg(r)));
    }
    // Time and statements are both taken before the checks below, whose own queries would
    // otherwise enter the figures.
    const double ms = t.nsecsElapsed() / 1e6;
    Sentencias = c.StatementCount() - antes;
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM ZOVEDOC WHERE TipoDocumento = 'Factura' AND "
                                     "SuperEstadoZNET = 'OPEN' AND EstadoZNET = 'NEW'")),
                    Facturas, "filas OPEN/NEW");
    // The row count alone could hide a repeat: with 100 invoices, one recorded twice and another
    // not at all still give 100 rows, but only 99 distinct numbers.
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(DISTINCT NumeroDocumento) FROM ZOVEDOC")), Facturas,
                    "facturas con su fila");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(DISTINCT IdDocumentoZNET) FROM ZOVEDOC")), Facturas,
                    "identificadores distintos");
    return ms;
}

// The same files and manifest, sent bare through one platform client.
double EnvioDesnudo(const TPlataformaZoveNetPrueba& plataforma, const QStringList& Archivos, const QString& Manifiesto)
{
    // One client serves the whole loop, and its CA file is set before the first send because the
    // platform answers over TLS.
    TClienteZoveNet cliente(plataforma.Acceso());
    cliente.CAFile = plataforma.CA();
    QSet<int> ids;
    QElapsedTimer t;
    t.start();
    for (const QString& archivo : Archivos) {
        // Starts at 0 for each file, so sends that left it untouched would fall together in the
        // set: two of them among 500 give 499 identifiers and the count below fails.
        int id = 0;
        QString error;
        BenchCheck(cliente.EnviarDocumento(archivo, QString(), Manifiesto, id, error), qPrintable(error));
        ids.insert(id);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    BenchCheckCount(ids.size(), Archivos.size(), "identificadores distintos del envío desnudo");
    return ms;
}

// Runs both sizes on one engine against a single test platform, each with its own folder and
// database. The program's road has to go first: it writes the invoice files and the manifest that
// the bare road then sends.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TPlataformaZoveNetPrueba plataforma;
    BenchCheck(plataforma.Iniciar(), "la plataforma de prueba");
    plataforma.Instalar();
    int n = 0;
    // Milliseconds per invoice of the smaller run, kept for the larger one. It stays 0 until then,
    // and the comparison is printed only when it is above 0.
    double porFactura100 = 0;
    for (int facturas : {kFacturas / 5, kFacturas}) {
        QTemporaryDir carpeta;
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "bzenv", n++);
        Preparar(c, carpeta.path(), plataforma, facturas);
        TModuloDatos modulo;
        // The global pointer takes the address of a local, so it is set before the objects of the
        // inner block are created and cleared before the local goes out of scope.
        ModuloDatos = &modulo;
        double programa = 0, desnudo = 0;
        qint64 sentencias = 0;
        {
            // The inner block ends the life of these objects before the pointer is cleared and the
            // database dropped. The parameters are refreshed once Preparar has stored them.
            TMDOdette odette(&db);
            odette.ModuloDatosCreate();
            odette.RefrescarParametros();
            TIntercambioOdette intercambio(&odette);
            plataforma.Preparar({});
            programa = EnvioPrograma(c, intercambio, facturas, sentencias);
            BenchCheckCount(EnviosRecibidos(plataforma), facturas, "envíos recibidos del programa");
        }
        QStringList archivos;
        for (int f = 1; f <= facturas; ++f) {
            // The number is padded with zeros to eight digits: invoice 7 is Fac00000007.xml.
            archivos << QDir(carpeta.path()).filePath(QStringLiteral("Fac%1.xml").arg(f, 8, 10, QLatin1Char('0')));
            BenchCheck(QFile::exists(archivos.last()), qPrintable(archivos.last()));
        }
        // Read once, after the program's road has left it in the folder, so the bare road's time
        // includes no reading of it.
        QFile m(QDir(carpeta.path()).filePath(QStringLiteral("Manifest.xml")));
        BenchCheck(m.open(QIODevice::ReadOnly), "el manifiesto");
        const QString manifiesto = QString::fromUtf8(m.readAll());
        // Repeated before the second road because the count that follows expects this road's sends
        // alone, not the sum of both.
        plataforma.Preparar({});
        desnudo = EnvioDesnudo(plataforma, archivos, manifiesto);
        BenchCheckCount(EnviosRecibidos(plataforma), facturas, "envíos desnudos recibidos");
        const double porFactura = programa / facturas;
        if (facturas != kFacturas)
            porFactura100 = porFactura;
        std::printf("%s: %d facturas: envío masivo %.1f ms (%.2f ms por factura, %.1f sentencias por factura), "
                    "envíos desnudos %.1f ms, %.2fx",
                    motor, facturas, programa, porFactura, double(sentencias) / facturas, desnudo, programa / desnudo);
        // The line is still open here, so the larger run can add its growth: 3.0 ms per invoice at
        // 100 and 3.3 at 500 print 1.10x. A figure near 1 means the cost per invoice doesn't grow
        // with the number sent.
        if (facturas == kFacturas && porFactura100 > 0)
            std::printf(", por factura %.2fx el de %d", porFactura / porFactura100, kFacturas / 5);
        std::printf("\n");
        std::fflush(stdout);
        ModuloDatos = nullptr;
        bench::BorrarBase(c);
    }
    // Done while the local platform still exists, so the installed access doesn't outlast it.
    InstalarPlataformaZoveNet({});
}
} // namespace

int main(int argc, char** argv)
{
    // Registration, message sink, definitions path and table creation are all in place before the
    // bench opens its first database.
    RegistrarObjetosServidorVentas();
    TMensajeria::Instance().SetSink(&g_mensajes);
    ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    InstalarCreacionTablasAlAbrir();
    return bench::EjecutarBenchFacturacion(argc, argv, kFacturas, Medir);
}
