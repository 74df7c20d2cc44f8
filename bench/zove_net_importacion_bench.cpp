// A received Zove Net purchase order of 500, 1,000 and 2,000 lines (written by the program from
// a purchase order of as many lines) imported as a customer order, against the bare inserts of
// the same header and lines in one transaction; and a Zove Net delivery note of as many lines
// (written by the program from a sales delivery note whose lines come from that order) imported
// as a goods receipt with its stock movements, against the bare inserts of the receipt's header,
// its lines and their movements in one transaction. On SQLite and, when TARVELO_TEST_PG_HOST is
// set, PostgreSQL. Each round imports the file once and inserts the same rows once on the same
// database; the ratio is the median of the rounds'. Checked: every order of a round holds as
// many lines as the file, and the quantities add up alike; every receipt holds as many lines as
// the note, each with an entry movement of its article and quantity, and the stock they move
// adds up to the note's.
#include "FacturacionBench.h"
#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/MessageSink.h"
#include "purchasing/ContabilidadRecepcionesFalsa.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <QElapsedTimer>

#include <functional>

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kLineas = 2000;
constexpr int kRondas = 3;
constexpr int kPedidoCompra = 25;
constexpr int kCliente = 9;
// The seller of the delivery note as our supplier: a record with our own tax identifier.
constexpr int kProveedorPropio = 31;
constexpr int kAlbaran = 7;
constexpr int kPedidoCliente = 41;
// Messages are answered without a screen.
THeadlessMessageSink g_mensajes;

int CantidadLinea(int n) { return 1 + n % 7; }

QString Articulo(int n) { return QStringLiteral("ART%1").arg(n, 5, 10, QLatin1Char('0')); }

void Preparar(TSqlConnection& c, const QString& carpeta, int lineas)
{
    bench::CrearTablas(c, {"PARAGENE", "PARACONT", "PARAODET", "PARAPEDI", "PARAFACT", "PARACCOM", "PARAALMA",
                           "MONEDA", "FPAGO", "SERIE", "PROVEEDR", "CLIENTE", "ARTICULO", "CLIEARTI", "PROVARTI",
                           "PEDIDOC", "LPEDIDOC", "PEDIDO", "LPEDIDO", "DIRRECEP", "TRANSPRT", "DIRCCION",
                           "ALBARAN", "LALBARAN", "ENTRADA", "LENTRADA", "LENTRMOV", "MOVIMTO", "ALMACEN",
                           "NALMACEN", "INVENT", "LINVENT", "TARIFA", "CODIGOOP", "OORDEN", "FACTURAC",
                           "CONCEPTO", "APUNTE"});
    bench::MascaraAsientoRecepciones(c);
    Ejecutar(c, "INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CIF, RazonSocial, CodigoMonedaBase) VALUES (1, 'B20999888', "
                "'Talleres', 1)");
    Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, MesInicioEjercicio) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAODET (CarpetaDocumentosZOVENET) VALUES (?)", {carpeta});
    Ejecutar(c, "INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO FPAGO (Codigo, Descripcion, SituacionEfecto) VALUES (2, 'Recibo', 'Remesable')");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre, CIF, CodigoMoneda) VALUES (30, 'Proveedor', 'A48000002', 1)");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre, CIF, CodigoMoneda) VALUES (?, 'Talleres', 'B20999888', 1)",
             {kProveedorPropio});
    // The seller: this company's own tax identifier as a customer.
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CIF, CodigoFPago, CodigoMoneda, DiasTransito) "
                "VALUES (?, 'Talleres', 'B20999888', 2, 1, 2)",
             {kCliente});
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 500;
    for (int desde = 1; desde <= lineas; desde += kBloque) {
        QStringList a, l, p, v;
        for (int n = desde; n < desde + kBloque && n <= lineas; ++n) {
            a << QStringLiteral("('%1', 'Pieza %1', '')").arg(Articulo(n));
            // The supplier's code of each article is the seller's own: the file names it.
            p << QStringLiteral("(30, '%1', '%1')").arg(Articulo(n))
              << QStringLiteral("(%1, '%2', '%2')").arg(kProveedorPropio).arg(Articulo(n));
            // The delivery note's line: the customer order that is our purchase order.
            v << QStringLiteral("(%1, %2, '%3', 'Pieza %2', %4, 12.5, %5, 0, 0, 0, %6, 21, 0)")
                     .arg(kAlbaran)
                     .arg(n)
                     .arg(Articulo(n))
                     .arg(CantidadLinea(n))
                     .arg(CantidadLinea(n) * 12.5, 0, 'f', 2)
                     .arg(kPedidoCliente);
            l << QStringLiteral("(%1, %2, 30, '%3', 'Pieza %2', %4, 12.5, 10, 0, 0, %5, 21, 0, '2027-03-10', 'Pendiente')")
                     .arg(kPedidoCompra)
                     .arg(n)
                     .arg(Articulo(n))
                     .arg(CantidadLinea(n))
                     .arg(CantidadLinea(n) * 11.25, 0, 'f', 2);
        }
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES " + a.join(','));
        Ejecutar(c, "INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES " + p.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, "
                    "Importe, Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo) VALUES " +
                        v.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
                    "Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, FechaEntrega, Estado) VALUES " +
                        l.join(','));
    }
    Ejecutar(c, "INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, CodigoFPago, Nombre, "
                "TipoPedido, DtoComercial, Estado) VALUES (?, '2027-03-02', 30, 1, 1, 2, 'Proveedor', 'Normal', 5, "
                "'Pendiente')",
             {kPedidoCompra});
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, SuPedido, CodigoCliente) VALUES (?, '2027-03-02', ?, ?)",
             {kPedidoCliente, QString::number(kPedidoCompra), kCliente});
    Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoMoneda, Cambio, SuPedido) "
                "VALUES (?, '2027-03-09', ?, 1, 1, '')",
             {kAlbaran, kCliente});
    BenchCheck(c.Commit(), "carga");
    if (c.Engine() == TSqlEngine::PostgreSQL)
        Ejecutar(c, "ANALYZE");
}

// The same order by hand: its header and every line, bound, in one transaction.
double InsercionesDesnudas(TSqlConnection& c, int numero, const QList<QVariantList>& lineas)
{
    QElapsedTimer t;
    t.start();
    BenchCheck(c.BeginTransaction(), "transacción");
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CodigoMoneda, Cambio, CodigoFPago, "
                "DtoComercial, Estado) VALUES (?, '2027-03-02', ?, '25', 1, 1, 2, 5, 'Pendiente')",
             {numero, kCliente});
    for (const QVariantList& l : lineas)
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                    "Precio, Dto1, Importe, PorcentajeIVA, PorcentajeRgo, FechaEntrega, FechaEntregaJIT, Estado) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 21, 0, ?, ?, 'Pendiente')",
                 QVariantList{numero} + l);
    BenchCheck(c.Commit(), "confirmación");
    return t.nsecsElapsed() / 1e6;
}

// The same receipt by hand: its header, then each line's movement and the line, bound, in one
// transaction.
double RecepcionDesnuda(TSqlConnection& c, int numero, int primerMovimiento, int lineas)
{
    const QDateTime fecha(QDate(2027, 3, 9), QTime(0, 0));
    QElapsedTimer t;
    t.start();
    BenchCheck(c.BeginTransaction(), "transacción");
    Ejecutar(c, "INSERT INTO ENTRADA (NumeroRegistro, Fecha, CodigoProveedor, NumeroAlbaran, Cambio) "
                "VALUES (?, ?, ?, '7', 1)",
             {numero, fecha, kProveedorPropio});
    for (int l = 1; l <= lineas; ++l) {
        const int movimiento = primerMovimiento + l;
        const QVariantList valores{Articulo(l), CantidadLinea(l), 12.5, CantidadLinea(l) * 12.5};
        Ejecutar(c, "INSERT INTO MOVIMTO (Numero, Fecha, CodigoCuenta, NumeroDocumento, LineaDocumento, "
                    "CodigoArticulo, Cantidad, Precio, Importe, TipoMovimiento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'EC')",
                 QVariantList{movimiento, fecha, kProveedorPropio, numero, l} + valores);
        Ejecutar(c, "INSERT INTO LENTRADA (NumeroRegistro, Linea, NumeroPedido, LineaPedido, NumeroMovimiento, "
                    "CodigoArticulo, Cantidad, Precio, Importe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 QVariantList{numero, l, kPedidoCompra, l, movimiento} + valores);
    }
    BenchCheck(c.Commit(), "confirmación");
    return t.nsecsElapsed() / 1e6;
}

// A receipt's lines with the entry movement of their article and quantity, and the stock those
// movements add.
void ComprobarRecepcion(TSqlConnection& c, int numero, int lineas)
{
    const QString union_ = QStringLiteral(
        "FROM LENTRADA l JOIN MOVIMTO m ON m.Numero = l.NumeroMovimiento AND m.TipoMovimiento = 'EC' AND "
        "m.CodigoArticulo = l.CodigoArticulo AND m.Cantidad = l.Cantidad WHERE l.NumeroRegistro = ?");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LENTRADA WHERE NumeroRegistro = ?", {numero})), lineas,
                    "líneas de la recepción");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) " + union_, {numero})), lineas,
                    "líneas con su movimiento de entrada");
    BenchCheck(std::abs(Numero(c, "SELECT SUM(m.Cantidad) " + union_, {numero}) -
                        Numero(c, "SELECT SUM(Cantidad) FROM LALBARAN WHERE NumeroAlbaran = ?", {kAlbaran})) < 0.001,
               "el stock recibido no es el del albarán");
}

// One half of the bench: each round imports the file (its number, 0 with the messages) and
// then runs the bare road under the number 900000 + round, which checks and clears its own rows;
// prints the best times, the import's statements and the median ratio.
void MedirRondas(TSqlConnection& c, const char* motor, const char* documento, int lineas,
                 const std::function<int(QString&)>& Importar,
                 const std::function<double(int numero, int propio)>& Desnuda)
{
    TRondas programa, desnudas;
    qint64 sentencias = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        QString mensajes;
        const qint64 antes = c.StatementCount();
        QElapsedTimer t;
        t.start();
        const int numero = Importar(mensajes);
        programa.Anotar(t.nsecsElapsed() / 1e6);
        sentencias = c.StatementCount() - antes;
        BenchCheck(numero > 0, qPrintable(mensajes));
        desnudas.Anotar(Desnuda(numero, 900000 + ronda));
    }
    std::printf("%s: %s de %d líneas: importación %.1f ms (%lld sentencias), inserciones desnudas %.1f ms, "
                "%.2fx (mediana de %d rondas)\n",
                motor, documento, lineas, programa.Mejor(), static_cast<long long>(sentencias), desnudas.Mejor(),
                MedianaProporcion(programa, desnudas), kRondas);
    std::fflush(stdout);
}

void MedirPedido(TSqlConnection& c, TIntercambioOdette& intercambio, int lineas, const char* motor)
{
    const QString fichero = intercambio.GenerarPedidoComprasZoveNet(kPedidoCompra);
    BenchCheck(!fichero.isEmpty(), "el pedido de compra escrito");
    QList<QVariantList> filas;
    for (int l = 1; l <= lineas; ++l)
        filas << QVariantList{l, kCliente, Articulo(l), QStringLiteral("Pieza %1").arg(l), CantidadLinea(l), 12.5, 10,
                              CantidadLinea(l) * 11.25, QDateTime(QDate(2027, 3, 8), QTime(0, 0)),
                              QDateTime(QDate(2027, 3, 10), QTime(0, 0))};
    MedirRondas(
        c, motor, "pedido", lineas,
        [&](QString& mensajes) { return intercambio.ImportarPedidoZoveNet(fichero, 0, mensajes); },
        [&](int numero, int propio) {
            const double ms = InsercionesDesnudas(c, propio, filas);
            for (int pedido : {numero, propio}) {
                BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ? AND "
                                                 "CodigoArticulo LIKE 'ART%'",
                                              {pedido})),
                                lineas, "líneas del pedido con su artículo");
                BenchCheck(std::abs(Numero(c, "SELECT SUM(Cantidad) FROM LPEDIDO WHERE NumeroRegistro = ?", {pedido}) -
                                    Numero(c, "SELECT SUM(Cantidad) FROM LPEDIDOC")) < 0.001,
                           "las cantidades no son las del pedido de compra");
            }
            // Out of the way of the next import's number (the next free one).
            Ejecutar(c, "DELETE FROM LPEDIDO WHERE NumeroRegistro = ?", {propio});
            Ejecutar(c, "DELETE FROM PEDIDO WHERE NumeroRegistro = ?", {propio});
            return ms;
        });
}

void MedirAlbaran(TSqlConnection& c, TIntercambioOdette& intercambio, int lineas, const char* motor)
{
    const QString fichero = intercambio.GenerarAlbaranZoveNet(kAlbaran);
    BenchCheck(!fichero.isEmpty(), "el albarán escrito");
    MedirRondas(
        c, motor, "albarán como recepción", lineas,
        [&](QString& mensajes) { return intercambio.ImportarAlbaranZoveNet(fichero, 0, mensajes); },
        [&](int numero, int propio) {
            ComprobarRecepcion(c, numero, lineas);
            const int primerMovimiento = int(Numero(c, "SELECT COALESCE(MAX(Numero), 0) FROM MOVIMTO"));
            const double ms = RecepcionDesnuda(c, propio, primerMovimiento, lineas);
            ComprobarRecepcion(c, propio, lineas);
            // Out of the way of the next import's numbers (the next free ones).
            Ejecutar(c, "DELETE FROM MOVIMTO WHERE Numero > ?", {primerMovimiento});
            Ejecutar(c, "DELETE FROM LENTRADA WHERE NumeroRegistro = ?", {propio});
            Ejecutar(c, "DELETE FROM ENTRADA WHERE NumeroRegistro = ?", {propio});
            return ms;
        });
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    int n = 0;
    for (int lineas : {kLineas / 4, kLineas / 2, kLineas}) {
        QTemporaryDir carpeta;
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "bzove", n++);
        Preparar(c, carpeta.path(), lineas);
        // The stock and purchasing modules as the program installs them; the receipt's journal
        // entry through the accounting services written into this same database.
        TModuloDatos modulo;
        ModuloDatos = &modulo;
        TMDAlmacen almacen(nullptr, &db);
        TMDCompras compras(&db);
        compras.ContabilidadRecepciones = std::make_shared<TContabilidadFalsa>(c, QString());
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = &compras;
        {
            TMDOdette odette(&db);
            odette.ModuloDatosCreate();
            TIntercambioOdette intercambio(&odette);
            MedirPedido(c, intercambio, lineas, motor);
            MedirAlbaran(c, intercambio, lineas, motor);
        }
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = nullptr;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ModuloDatos = nullptr;
        bench::BorrarBase(c);
    }
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorCompras();
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    TMensajeria::Instance().SetSink(&g_mensajes);
    ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    InstalarCreacionTablasAlAbrir();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
}
