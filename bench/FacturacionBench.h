#pragma once
// What the invoicing benchmarks share: the engines they run on (SQLite in a temporary folder,
// PostgreSQL when TARVELO_TEST_PG_HOST is set), a database opened or created on one of them,
// the program's tables, the delivery notes they invoice or print, loaded in bulk, and the driver
// of the benchmarks that compare the program's invoicing with plain statements.
#include "BenchCheck.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/base/ZonaHoraria.h"
#include "platform/db/SqlListas.h"
#include "sales/engine/ObjetosServidorVentas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace bench
{
inline void Ejecutar(TSqlConnection& c, const QString& sql, const QVariantList& p = {})
{
    const TSqlResult r = c.Execute(sql, p);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
}

// The first column of the first row.
inline double Numero(TSqlConnection& c, const QString& sql, const QVariantList& p = {})
{
    const TSqlResult r = c.Execute(sql, p);
    BenchCheck(r.ok && !r.rows.isEmpty(), qPrintable(sql + " -> " + r.error));
    return r.rows[0][0].toDouble();
}

// SQLite in `carpeta`, then PostgreSQL when the test server is configured.
inline std::vector<std::pair<TSqlConnectionParams, const char*>> Motores(const QString& carpeta)
{
    std::vector<std::pair<TSqlConnectionParams, const char*>> motores;
    TSqlConnectionParams sqlite;
    sqlite.dataFolder = carpeta;
    motores.emplace_back(sqlite, "SQLite");
    if (qEnvironmentVariableIsEmpty("TARVELO_TEST_PG_HOST"))
        return motores;
    TSqlConnectionParams pg;
    pg.engine = TSqlEngine::PostgreSQL;
    pg.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
    pg.port = qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432").toInt();
    pg.user = qEnvironmentVariable("TARVELO_TEST_PG_USER");
    pg.physicalDatabase = qEnvironmentVariable("TARVELO_TEST_PG_DB");
    motores.emplace_back(pg, "PostgreSQL");
    return motores;
}

// A database of this process on the engine of `base` ("<prefijo><pid>x<n>"), opened or created.
inline void AbrirBase(TSqlConnection& c, TSqlConnectionParams p, const char* prefijo, int n)
{
    p.database = QStringLiteral("%1%2x%3").arg(QLatin1String(prefijo)).arg(QCoreApplication::applicationPid()).arg(n);
    if (c.Open(p))
        return;
    BenchCheck(c.CreateDatabase(p.database), "crear la base");
    BenchCheck(c.ChangeDatabase(p.database), "abrir la base");
}

// A PostgreSQL database is a schema of the test server: it goes when the run ends.
inline void BorrarBase(TSqlConnection& c)
{
    if (c.Engine() == TSqlEngine::PostgreSQL)
        c.ExecuteNative("DROP SCHEMA " + c.PhysicalDatabase(c.DatabaseName()) + " CASCADE");
}

// Tables of the definition file, each on the database it belongs to (`general` for those of
// the general database; the company's otherwise).
inline void CrearTablas(TSqlConnection& empresa, std::initializer_list<const char*> tablas,
                        TSqlConnection* general = nullptr)
{
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    opciones.ConexionGeneral = general;
    for (const char* t : tablas) {
        QString tabla = QString::fromLatin1(t);
        TSqlConnection& c = general && EsTablaBaseDatosGeneral(tabla) ? *general : empresa;
        BenchCheck(CreacionTablaOK(tabla, c, {}, -1, opciones), t);
    }
}

// The journal entry's template of a goods receipt (supplier, purchases, exchange differences)
// and its concepts; CONCEPTO made by the caller.
inline void MascaraAsientoRecepciones(TSqlConnection& c)
{
    Ejecutar(c, "CREATE TABLE LMASCARA (NumeroMascara SMALLINT NOT NULL, Linea SMALLINT NOT NULL, "
                "CodigoConcepto SMALLINT, CodigoCuenta VARCHAR(10), PRIMARY KEY (NumeroMascara, Linea))");
    Ejecutar(c, "INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (10, 'P', 'Proveedores Varios'), "
                "(20, 'C', 'Compras'), (30, 'D', 'Diferencias Cambio')");
    Ejecutar(c, "INSERT INTO LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
                "(3, 1, 10, '4000000'), (3, 2, 20, '6000000'), (3, 3, 30, '6680000')");
}

// Delivery notes 1..Albaranes of `Lineas` lines each (article "A", VAT 21, quantity 1, price =
// amount), dated 10 March 2026, for customers 1..Clientes in turn, with payment terms 1 (one
// bill at 30 days), uninvoiced; also the invoicing parameters without series.
struct TCargaAlbaranes {
    int Albaranes = 0;
    int Lineas = 1;
    int Clientes = 1;
    QString Agrupacion = QStringLiteral("AF");
    std::function<double(int Albaran, int Linea)> Importe;
};

inline int ClienteAlbaran(const TCargaAlbaranes& carga, int albaran) { return 1 + albaran % carga.Clientes; }

inline void CargarAlbaranes(TSqlConnection& c, const TCargaAlbaranes& carga)
{
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                "SituacionEfecto, DomiciliacionFactura, TipoFechaBase) VALUES (1, 1, 30, 0, 'SI', 'SI', 'Remesable', "
                "'SI', 'Factura')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList clientes;
    for (int n = 1; n <= carga.Clientes; ++n)
        clientes << QStringLiteral("(%1, 'Cliente %1', 'B00000001', 'Nacional')").arg(n);
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CIF, Origen) VALUES " + clientes.join(','));
    constexpr int kBloque = 200;
    for (int desde = 1; desde <= carga.Albaranes; desde += kBloque) {
        QStringList a, l;
        for (int n = desde; n < desde + kBloque && n <= carga.Albaranes; ++n) {
            a << QStringLiteral("(%1, %2, '2026-03-10', 1, 1, 1, '%3')").arg(n).arg(ClienteAlbaran(carga, n)).arg(carga.Agrupacion);
            for (int i = 1; i <= carga.Lineas; ++i)
                l << QStringLiteral("(%1, %2, 'A', 'Pieza %1-%2', %3, 21, 0, 1, %3, 0, 0)")
                         .arg(n)
                         .arg(i)
                         .arg(carga.Importe(n, i), 0, 'f', 2);
        }
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio, CodigoFPago, "
                    "CodigoAgrupacion) VALUES " +
                        a.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Importe, PorcentajeIVA, "
                    "PorcentajeRgo, Cantidad, Precio, NumeroFactura, NumeroFacturaProvisional) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "confirmación de carga");
}

// The roads a benchmark compares on one engine: the program's (road 0, on the database object)
// and plain statements (road 1, on its connection), and optionally a second road of plain
// statements (road 2) that writes the very rows the program writes. Each road runs on a
// database of its own ("<Prefijo><pid>x<n>", n = 3 × round + road) prepared alike, its writing is checked
// (Comprobar answers the amount invoiced), and every road must invoice the same amount (else
// the run stops with `Iguales`); road 2 must leave the tables of `MismasTablas` row for row and
// value for value as the program left them.
struct TCaminos {
    const char* Prefijo = "";
    const char* Iguales = "";
    std::function<void(TSqlConnection&)> Preparar;
    std::function<double(TXOQDatabase&)> Programa;
    std::function<double(TSqlConnection&)> Sentencias;
    std::function<double(TSqlConnection&)> Comprobar;
    std::function<double(TSqlConnection&)> MismasFilas;
    // Each table with the columns that order its rows.
    std::vector<std::pair<QString, QString>> MismasTablas;
    // Rounds of all the roads in turn, each on a database prepared anew; each road's time is the
    // best of its rounds (a road of a few tens of milliseconds swings by half from one run to
    // the next on a shared machine).
    int Rondas = 1;
};

// Per road: its time in ms (the best of the rounds), the statements it sent, its exchanges with
// the engine (round trips on PostgreSQL, the layer's savepoints included) and the amount it
// invoiced; the round in which the program's road was fastest.
struct TMedidaCaminos {
    double Ms[3] = {1e18, 1e18, 1e18}; // each road's best round, taken from `Rondas`
    TRondas Rondas[3]; // every round's time (the first: a heap not yet grown, cold caches)
    int MejorRondaPrograma = 0;
    qint64 Sentencias[3] = {0, 0, 0};
    qint64 Idas[3] = {0, 0, 0};
    double Total[3] = {0, 0, 0};
    int Caminos = 2;
};

// A value as both engines give it back alike: numbers to the cent, dates and times as text.
inline QString TextoComparable(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (NumeroLista(v))
        return QString::number(v.toDouble(), 'f', 4);
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default: {
        // Decimal columns may come back as text: compare them as numbers.
        bool numero = false;
        const double d = v.toString().toDouble(&numero);
        return numero ? QString::number(d, 'f', 4) : v.toString().trimmed();
    }
    }
}

// Every row of the tables, each value as comparable text ("TABLA|columna=valor|...").
inline QStringList Filas(TSqlConnection& c, const std::vector<std::pair<QString, QString>>& Tablas)
{
    QStringList filas;
    for (const auto& [tabla, orden] : Tablas) {
        const TSqlResult r = c.Execute("SELECT * FROM " + tabla + " ORDER BY " + orden);
        BenchCheck(r.ok, qPrintable(tabla + " -> " + r.error));
        for (const auto& fila : r.rows) {
            QString texto = tabla;
            for (int i = 0; i < fila.size(); ++i)
                texto += '|' + r.columns[i].name.toUpper() + '=' + TextoComparable(fila[i]);
            filas << texto;
        }
    }
    return filas;
}

// Stops the run at the first value the two roads wrote differently.
inline void CompararFilas(const QStringList& Programa, const QStringList& Sentencias)
{
    for (int i = 0; i < std::min(Programa.size(), Sentencias.size()); ++i) {
        if (Programa[i] == Sentencias[i])
            continue;
        const QStringList p = Programa[i].split('|'), s = Sentencias[i].split('|');
        for (int j = 0; j < std::min(p.size(), s.size()); ++j)
            if (p[j] != s[j])
                std::fprintf(stderr, "fila %d: programa %s, sentencias %s\n", i, qPrintable(p[j]), qPrintable(s[j]));
        BenchCheck(false, "las sentencias no escriben las mismas filas que el programa");
    }
    BenchCheckCount(Sentencias.size(), Programa.size(), "filas escritas por las sentencias");
}

inline TMedidaCaminos MedirCaminos(const TSqlConnectionParams& base, const TCaminos& caminos)
{
    TMedidaCaminos m;
    m.Caminos = caminos.MismasFilas ? 3 : 2;
    QStringList filasPrograma;
    for (int ronda = 0; ronda < std::max(1, caminos.Rondas); ++ronda) {
        for (int i = 0; i < m.Caminos; ++i) {
            TXOQDatabase db;
            TSqlConnection& c = db.Conexion();
            // A database of its own each round: SQLite's files stay until the run ends.
            AbrirBase(c, base, caminos.Prefijo, ronda * 3 + i);
            caminos.Preparar(c);
            const qint64 antes = c.StatementCount();
            const qint64 idas = c.Exchanges();
            const double ms = i == 0 ? caminos.Programa(db) : i == 1 ? caminos.Sentencias(c) : caminos.MismasFilas(c);
            m.Rondas[i].Anotar(ms);
            m.Sentencias[i] = c.StatementCount() - antes;
            m.Idas[i] = c.Exchanges() - idas;
            m.Total[i] = caminos.Comprobar(c);
            // Every round writes the same rows: the first one's are compared.
            if (ronda == 0 && i == 0 && m.Caminos == 3)
                filasPrograma = Filas(c, caminos.MismasTablas);
            if (ronda == 0 && i == 2)
                CompararFilas(filasPrograma, Filas(c, caminos.MismasTablas));
            BorrarBase(c);
            BenchCheck(std::abs(m.Total[i] - m.Total[0]) < 0.005, caminos.Iguales);
        }
    }
    for (int i = 0; i < m.Caminos; ++i)
        m.Ms[i] = m.Rondas[i].Mejor();
    const std::vector<double>& programa = m.Rondas[0].Ms;
    m.MejorRondaPrograma = int(std::min_element(programa.begin(), programa.end()) - programa.begin());
    return m;
}

// The program of an invoicing benchmark: the sales server objects, euros as the base currency,
// the count of delivery notes from the first argument (else `Albaranes` as it is), and `Medir`
// on each engine.
inline int EjecutarBenchFacturacion(int argc, char** argv, int& Albaranes,
                                    const std::function<void(const TSqlConnectionParams&, const char*)>& Medir)
{
    // As the program starts: local times read the zone file once, not at every conversion.
    FijarZonaHorariaDelProceso();
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    TModuloDatos::DecimalesMonedaBase = 2;
    if (argc > 1)
        Albaranes = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : Motores(carpeta.path()))
        Medir(parametros, motor);
    return 0;
}
} // namespace bench
