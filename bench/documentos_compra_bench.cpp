// Purchase orders printed as documents: the rows of 500 orders of 20 lines (header with its
// supplier, address, payment, currency, carrier, responsibility and road-transport link; lines
// with their article and the supplier's code; totals by the purchase totals calculation) read
// by the order document's fill, against the bare selects of the same headers and lines joined
// to the same tables in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checked on both roads: the number of headers and lines and the sum of quantities;
// the fill's sum of TotalPedido against the expected one.
#include "FacturacionBench.h"
#include "purchasing/orders/DocumentoPedidoC.h"
#include "purchasing/orders/TotalesPedidoC.h"

#include <cmath>

namespace
{
using bench::Ejecutar;

// The load, the expected counts and the expected total are all worked out from this variable, so
// the checks follow its value.
int kPedidos = 500;
constexpr int kLineasPedido = 20;

struct TCuenta
{
    qint64 Cabeceras = 0, Lineas = 0;
    double Cantidad = 0, Total = 0;
};
// Entry 0 belongs to the document's fill and entry 1 to the bare selects. The roads return only
// their time, so this is how their counts reach the checks in MedirDocumentos.
TCuenta g_cuenta[2];

void PrepararDocumentos(TSqlConnection& c)
{
    // DIRRECEP, FPAGO, TRANSPRT, RESPDOC, OPERARIO, LDECA, DOCUTRON, OORDEN and ORDEN are created
    // but get no rows here. The queries still need them to exist, and their joins find no match.
    bench::CrearTablas(c, {"PARAGENE", "PARACCOM", "MONEDA", "PROVEEDR", "PEDIDOC", "LPEDIDOC", "DIRRECEP", "FPAGO",
                           "TRANSPRT", "RESPDOC", "OPERARIO", "LDECA", "DOCUTRON", "ARTICULO", "PROVARTI", "OORDEN",
                           "ORDEN"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre, Instrucciones) VALUES (30, 'Proveedor', 'PedidosValorados=SI')");
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida) VALUES ('A', 'Artículo', 'Ud')");
    Ejecutar(c, "INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (30, 'A', 'PA')");
    BenchCheck(c.BeginTransaction(), "carga");
    // Orders go in 50 at a time, with their 1,000 lines in a second statement. The extra limit in
    // the inner loop covers a last block that is not full: 120 orders would load as 1 to 50, 51 to
    // 100 and 101 to 120.
    constexpr int kBloque = 50;
    for (int desde = 1; desde <= kPedidos; desde += kBloque) {
        QStringList p, l;
        for (int n = desde; n < desde + kBloque && n <= kPedidos; ++n) {
            // Exchange rate 1 and zero discounts and surcharges leave the total as lines plus VAT:
            // 20 x 10 = 200, plus 42, the 242 expected per order. Changing any of these values
            // means changing that check.
            p << QStringLiteral("(%1, '2026-03-10 00:00:00', 30, 1, 1, 0, 0, 0, 0, 'Pendiente', 'Proveedor', "
                                "'Calle 1', '28001', 'Madrid')")
                     .arg(n);
            for (int i = 1; i <= kLineasPedido; ++i)
                l << QStringLiteral("(%1, %2, 30, 'A', 'Artículo', 2, 5, 10, 21, 0, 'Pendiente')").arg(n).arg(i);
        }
        Ejecutar(c, "INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, DtoComercial, "
                    "DtoEspecial, DtoPPago, RgoFinanciacion, Estado, Nombre, Direccion, CodigoPostal, Poblacion) "
                    "VALUES " + p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, "
                    "Cantidad, Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES " + l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

// Times the fill with a default selection, which has to return every loaded order for the header
// count to hold. Adding up the quantities and totals is part of the measured time.
double DocumentosPrograma(TXOQDatabase& db)
{
    return MejorMilisegundos([&] {
        TFilasDocumentoCompra filas;
        QString error;
        BenchCheck(TDocumentoPedidoC(db.Conexion()).Leer(TSeleccionDocumentoPedidoC(), filas, error),
                   qPrintable("documentos: " + error));
        TCuenta& c = g_cuenta[0];
        // Assigns the whole entry, sums back to zero, so running the body again does not
        // accumulate.
        c = {filas.Cabeceras.size(), filas.Lineas.size(), 0, 0};
        // as_const makes the loop use const iterators, which do not detach a Qt container.
        for (const QVariantMap& l : std::as_const(filas.Lineas))
            c.Cantidad += l.value(QStringLiteral("Cantidad")).toDouble();
        for (const QVariantMap& h : std::as_const(filas.Cabeceras))
            c.Total += h.value(QStringLiteral("TotalPedido")).toDouble();
    });
}

// The same headers and lines joined to the same tables, read as they come.
double DocumentosDesnudos(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        // The joins to the supplier, address, payment and the rest are LEFT because several of
        // those tables are empty, and inner joins would drop the headers. MIN yields a single
        // road-transport document per order, so several links could not multiply the rows. The
        // RESPDOC key is the order number followed by a bar: order 12 is looked up as 12|.
        const TSqlResult h = c.Execute(
            "SELECT P.*, PR.CIF, PR.Instrucciones, D.Nombre, F.Descripcion, M.Abreviatura, T.Nombre, RD.RealizadoPor, "
            "O1.Nombre, (SELECT MIN(LD.NumeroDocumento) FROM LDECA LD WHERE LD.TipoDocumentoAux = 'Compras' "
            "AND LD.NumeroDocumentoAux = P.NumeroPedido) FROM PEDIDOC P "
            "LEFT JOIN PROVEEDR PR ON PR.Codigo = P.CodigoProveedor "
            "LEFT JOIN DIRRECEP D ON D.Codigo = P.CodigoDireccionRecepcion LEFT JOIN FPAGO F ON F.Codigo = P.CodigoFPago "
            "LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda LEFT JOIN TRANSPRT T ON T.Codigo = P.CodigoTransporte "
            "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'PEDIDOC' "
            "AND RD.ClaveTabla = CAST(P.NumeroPedido AS VARCHAR(20)) || '|' "
            "LEFT JOIN OPERARIO O1 ON O1.Codigo = RD.RealizadoPor ORDER BY P.NumeroPedido");
        BenchCheck(h.ok, qPrintable("cabeceras: " + h.error));
        // PEDIDOC is joined only for its supplier, which together with the article selects the
        // supplier's code in PROVARTI.
        const TSqlResult l = c.Execute(
            "SELECT L.*, A.Codigo, A.CodigoGama, PA.CodigoAlternativo FROM LPEDIDOC L "
            "JOIN PEDIDOC P ON P.NumeroPedido = L.NumeroPedido LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
            "LEFT JOIN PROVARTI PA ON PA.CodigoProveedor = P.CodigoProveedor AND PA.CodigoArticulo = L.CodigoArticulo "
            "ORDER BY L.NumeroPedido, L.Linea");
        BenchCheck(l.ok, qPrintable("líneas: " + l.error));
        TCuenta& cuenta = g_cuenta[1];
        cuenta = {h.rows.size(), l.rows.size(), 0, 0};
        // The position is looked up by name because L.* does not fix it. Case is ignored since
        // PostgreSQL folds unquoted names to lower case.
        int cantidad = -1;
        for (int i = 0; i < l.columns.size(); ++i)
            if (l.columns[i].name.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0)
                cantidad = i;
        for (const auto& f : l.rows)
            cuenta.Cantidad += f[cantidad].toDouble();
    });
}

void MedirDocumentos(const TSqlConnectionParams& base, const char* motor)
{
    // The last function is a third road that measures nothing and returns 0; the report uses
    // entries 0 and 1 only.
    bench::TCaminos caminos{"bdocc", "los dos caminos no dan lo mismo", PrepararDocumentos, DocumentosPrograma,
                            DocumentosDesnudos, [](TSqlConnection&) { return 0.0; }, {}};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    // These checks must follow MedirCaminos, since it is the roads that fill g_cuenta. With 500
    // orders each road has to give 500 headers and 10,000 lines.
    BenchCheckCount(g_cuenta[0].Cabeceras, kPedidos, "cabeceras del documento");
    BenchCheckCount(g_cuenta[1].Cabeceras, kPedidos, "cabeceras de la lectura desnuda");
    BenchCheckCount(g_cuenta[0].Lineas, qint64(kPedidos) * kLineasPedido, "líneas del documento");
    BenchCheckCount(g_cuenta[1].Lineas, qint64(kPedidos) * kLineasPedido, "líneas de la lectura desnuda");
    // Compares the roads with each other, not with a constant: both should reach 20,000, from
    // 10,000 lines of 2 units.
    BenchCheck(std::abs(g_cuenta[0].Cantidad - g_cuenta[1].Cantidad) < 1e-6, "las cantidades no coinciden");
    // Each order: 20 lines of 10 at 21 %: 242.
    BenchCheck(std::abs(g_cuenta[0].Total - kPedidos * 242.0) < 0.01, "total esperado");
    // The ratio divides the fill by the bare selects, so 2.00x means the fill takes twice as long.
    // The statement counts beside the times tell extra queries from extra work per row.
    std::printf("%s: documento de %d pedidos de %d líneas: relleno %.1f ms (%lld sentencias), selects desnudos "
                "%.1f ms (%lld), %.2fx\n",
                motor, kPedidos, kLineasPedido, m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorCompras();
    return bench::EjecutarBenchFacturacion(argc, argv, kPedidos, MedirDocumentos);
}
