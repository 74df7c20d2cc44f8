// The Zove Net inbox as the reception window fills it: 500 and then 5,000 received documents
// listed by the loopback platform, kept within the range of days and their senders found among
// 1,000 customers and 1,000 suppliers (half of the tax ids with the "ES" prefix the accounts are
// stored without), against the bare list call of the same documents through the same client in
// the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Recorded: the
// statements per list, which must not grow with the documents. Checked: every document listed,
// each with the sender it was given.
#include "FacturacionBench.h"
#include "core/data/module/SecretosMemo.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "edi/exchange/BandejaEntradaZoveNet.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/net/PlataformaZoveNetPrueba.h"

#include <QApplication>
#include <QJsonArray>
#include <QTemporaryDir>

namespace
{
using bench::Ejecutar;

constexpr int kCuentas = 1000;

QString CIF(int n) { return QStringLiteral("B%1").arg(10000000 + n); }

void Preparar(TSqlConnection& c, TPlataformaZoveNetPrueba& plataforma)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAODET", "CLIENTE", "PROVEEDR", "DELINS", "LDELINS", "CFGEDI", "DIRCCION",
                           "ARTICULO", "CLIEARTI", "PARAALMA"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CIF) VALUES (1, 'B95000001')");
    Ejecutar(c, "INSERT INTO PARAODET (UrlZOVENET, CodigoUsuarioZOVENET) VALUES (?, ?)",
             {plataforma.Url(), TPlataformaZoveNetPrueba::kUsuario});
    BenchCheck(GuardarSecretoColumna(c, "PARAODET", "ClaveAccesoZOVENET", TPlataformaZoveNetPrueba::kClave), "clave");
    QStringList clientes, proveedores;
    for (int n = 0; n < kCuentas; ++n) {
        clientes << QStringLiteral("(%1, 'Cliente %1', '%2')").arg(n + 1).arg(CIF(n));
        proveedores << QStringLiteral("(%1, 'Proveedor %1', '%2')").arg(n + 1).arg(CIF(kCuentas + n));
    }
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CIF) VALUES " + clientes.join(','));
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre, CIF) VALUES " + proveedores.join(','));
}

// Document d comes from account d % 2,000 (customers first), with the prefix on odd ones.
QJsonArray Documentos(int N)
{
    QJsonArray a;
    const QDateTime fecha(Reloj::Hoy(), QTime(9, 0));
    for (int d = 1; d <= N; ++d) {
        const QString cif = (d % 2 ? QStringLiteral("ES") : QString()) + CIF(d % (2 * kCuentas));
        a.append(QJsonObject{{"id", d}, {"type", "ORDER"}, {"super_state", "OPEN"}, {"state", "NEW"},
                             {"format", "XMLTLR06a"}, {"date", fecha.addSecs(-d).toString("yyyy-MM-ddTHH:mm:ss")},
                             {"sender", cif}});
    }
    return a;
}

void Medir(const TSqlConnectionParams& base, const char* motor, TPlataformaZoveNetPrueba& plataforma, int N, int Ronda)
{
    TfGENEINIC marco;
    TSqlConnection& empresa = marco.Database->Conexion();
    bench::AbrirBase(empresa, base, "recznebench", Ronda);
    marco.Database->SetDatabaseName(empresa.DatabaseName());
    Preparar(empresa, plataforma);
    plataforma.Preparar({{"received", Documentos(N)}});
    TMDOdette odette(marco.Database);
    odette.ModuloDatosCreate();
    TIntercambioOdette intercambio(&odette);
    TBandejaEntradaZoveNet bandeja(intercambio, odette);
    const QDate hoy = Reloj::Hoy();

    // One list unmeasured on each road: neither pays the first connection's set-up.
    QString error;
    BenchCheck(!intercambio.Lista(false, "*", "ORDER", "*", "*", error).isEmpty(), qPrintable("previa: " + error));
    QList<TDocumentoBandejaZoveNet> lista;
    const qint64 antes = empresa.StatementCount();
    const double msPrograma = MejorMilisegundos([&] { lista = bandeja.Listar("Pedido", {{"*", "*"}}, hoy.addDays(-30), hoy); });
    const qint64 sentencias = (empresa.StatementCount() - antes) / 3;
    BenchCheckCount(lista.size(), N, "documentos listados");
    for (const auto& d : lista) {
        const int cuenta = d.Id % (2 * kCuentas);
        const bool cliente = cuenta < kCuentas;
        BenchCheck(d.CodigoCuentaERP == (cliente ? cuenta : cuenta - kCuentas) + 1 &&
                       d.Nombre == (cliente ? QStringLiteral("Cliente %1") : QStringLiteral("Proveedor %1"))
                                       .arg(d.CodigoCuentaERP),
                   qPrintable(QStringLiteral("remitente del documento %1").arg(d.Id)));
    }
    qsizetype lineas = 0;
    const double msDesnudo = MejorMilisegundos([&] {
        lineas = intercambio.Lista(false, "*", "ORDER", "*", "*", error).split("\r\n", Qt::SkipEmptyParts).size();
    });
    BenchCheckCount(lineas, N, "líneas de la lista desnuda");
    std::printf("%s: recepción de %d documentos con sus remitentes: programa %.0f ms, lista desnuda %.0f ms, %.2fx; "
                "sentencias por lista %lld\n",
                motor, N, msPrograma, msDesnudo, msPrograma / msDesnudo, sentencias);
    std::fflush(stdout);
    bench::BorrarBase(empresa);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    THeadlessMessageSink mensajes;
    TMensajeria::Instance().SetSink(&mensajes);
    TPlataformaZoveNetPrueba plataforma;
    BenchCheck(plataforma.Iniciar(), "plataforma de prueba");
    plataforma.Instalar(120000);
    QTemporaryDir carpeta;
    int ronda = 0;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        for (int n : {500, 5000})
            Medir(parametros, motor, plataforma, n, ronda++);
    return 0;
}
