// Traceability (the module's text and the database function on both engines), lot proposals
// and lists, the stock alert, lot rounding, EAN-13 check digits and warehouse locations.
#include "stock/AlmacenFixture.h"

#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/Field.h"
#include "print/PrintBarcode.h"

#include <QFile>
#include <QImage>
#include <QPainter>

// Seeds movements and their documents, asks the stock module about them and compares the exact
// answers, so separators, order and empty fields all count. Origins are also asked of the database
// function, which must agree with the module. The last two tests need no database: one rounds lot
// quantities, the other builds EAN-13 codes and reads some of them back from a drawn image. The
// macro has to come before the ZXing header, where it makes text() return a UTF-8 std::string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

class TrazabilidadLotes : public AlmacenTest
{
protected:
    // Sets the expiry on a movement already stored, found by the number Insertar returned. The
    // time is midnight, so only the day counts.
    void FijarCaducidad(int numero, const QDate& fecha)
    {
        Ejecutar("UPDATE MOVIMTO SET FechaCaducidad = ? WHERE Numero = ?", {QDateTime(fecha, QTime(0, 0)), numero});
    }

    // The documents behind movements: receipts, delivery notes, manufacturing and work orders.
    void TablasDocumentos()
    {
        // Kept out of SetUp so that a test can also run without these tables.
        for (const char* t : {"LENTRADA", "ENTRADA", "ORDEN", "ORDENF", "LALBARAN"})
            Tabla(QString::fromLatin1(t));
    }

    // The area words choose which order tables the function searches. The default names both
    // production and manufacturing.
    QString Funcion(int numero, const QString& areas = "ProduccionFabricacionSAT")
    {
        return Leer("SELECT dbo.fnTelvan_TrazabilidadMovimiento(?, ?)", {numero, areas}).toString();
    }
};

TEST_P(TrazabilidadLotes, OrigenDelMovimientoEnElModuloYEnLaFuncion)
{
    Articulo("A");
    TablasDocumentos();
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, NumeroAlbaran, CodigoProveedor)"
             " VALUES (10, 'ALB-77', 5), (11, 'ALB-78', 5)");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, Destino, NumeroPedido, LineaPedido)"
             " VALUES (10, 1, '', 0, 0), (11, 1, 'OF:40', 300, 2)");
    // A zero means no reference and is left out of the text: 20/1 gives only the invoice, 20/2
    // only the order line and 21/1 both.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, NumeroFactura, NumeroRegistro, LineaRegistro)"
             " VALUES (20, 1, 900, 0, 0), (20, 2, 0, 55, 3), (21, 1, 901, 56, 1)");
    // Order 40 is only in ORDEN and 41 only in ORDENF, so the answer shows which table was read.
    Ejecutar("INSERT INTO ORDEN (Numero, NumeroPedido) VALUES (40, '77')");
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, NumeroPedido) VALUES (41, '78')");
    // The empty results cover documents not on file, such as order 42, and also a kind that is not
    // traced this way: ET 10/1 stays empty although receipt 10 exists.
    struct Caso
    {
        const char* tipo;
        int documento, linea;
        const char* esperado;
    } casos[] = {
        {"EC", 10, 1, "N.Alb:ALB-77"},
        {"EC", 11, 1, "Destino:OF:40, N.Ped:300/2, N.Alb:ALB-78"},
        {"SDC", 12, 1, ""},
        {"SV", 20, 1, "Fra:900"},
        {"SV", 20, 2, "Reg.Ped:55/3"},
        {"EDV", 21, 1, "Fra:901, Reg.Ped:56/1"},
        {"EOF", 40, 0, "Reg.Ped:77"},
        {"SOF", 41, 0, "Reg.Ped:78"},
        {"EDE", 42, 0, ""},
        {"ET", 10, 1, ""},
    };
    for (const Caso& c : casos) {
        const int n = Insertar({.tipo = c.tipo, .cantidad = 1, .precio = 1, .documento = c.documento,
                                .linea = c.linea});
        EXPECT_EQ(almacen->TrazabilidadMovimiento(n), QString::fromUtf8(c.esperado)) << c.tipo << c.documento;
        EXPECT_EQ(Funcion(n), QString::fromUtf8(c.esperado)) << c.tipo << c.documento;
    }
    // An unknown movement number must read as empty text and not as an error.
    EXPECT_EQ(Funcion(9999), "");
    // The area words switch the manufacturing and work-order look-ups.
    const int eof = Insertar({.tipo = "EOF", .cantidad = 1, .documento = 41});
    // Order 41 is only in ORDENF, so the production word alone finds nothing and the manufacturing
    // word finds 78.
    EXPECT_EQ(Funcion(eof, "Produccion"), "");
    EXPECT_EQ(Funcion(eof, "Fabricacion"), "Reg.Ped:78");
}

TEST_P(TrazabilidadLotes, FuncionSinTablasDeDocumentos)
{
    Articulo("A");
    const int n = Insertar({.tipo = "EC", .cantidad = 1, .documento = 3, .linea = 1});
    const int s = Insertar({.tipo = "EOF", .cantidad = 1, .documento = 3});
    // TablasDocumentos was not called, so there are no document rows to look up. Both routes must
    // answer with empty text instead of failing.
    EXPECT_EQ(Funcion(n), "");
    EXPECT_EQ(Funcion(s), "");
    EXPECT_EQ(almacen->TrazabilidadMovimiento(n), "");
}

TEST_P(TrazabilidadLotes, DondeFueElLoteYLotesDeUnaOrden)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Articulo("A");
    Insertar({.tipo = "EOF", .cantidad = 10, .lote = "L1", .documento = 40});
    Insertar({.tipo = "EC", .cantidad = 5, .lote = "L1", .documento = 12, .linea = 2});
    Insertar({.tipo = "SV", .cantidad = 3, .lote = "L1", .documento = 30, .linea = 1});
    Insertar({.tipo = "SV", .cantidad = 1, .lote = "L1", .documento = 30, .linea = 1});
    Insertar({.tipo = "SI", .cantidad = 1, .lote = "L1", .documento = 31});
    Insertar({.tipo = "EOF", .cantidad = 2, .lote = "L2", .documento = 40, .linea = 1});
    // The two sales on 30/1 become one entry, the SI movement adds none and L2 is left out.
    // Receipts come first although the order was inserted before them, and the order has no line
    // because its line is zero.
    EXPECT_EQ(almacen->TrazabilidadArticulo("A", {}, "L1"), "RE:12/2\r\nOF:40\r\nAL:30/1\r\n");
    // The quote must reach the database as part of the lot's name. No lot has that name, so the
    // answer is empty and not an SQL error.
    EXPECT_EQ(almacen->TrazabilidadArticulo("A", {}, "L'1"), "");
    // This list has no line break at the end, unlike the one above.
    EXPECT_EQ(almacen->ListaNumerosLoteOF(40), "L1\r\nL2");
    EXPECT_EQ(almacen->ListaNumerosLoteOF(0), "");
}

TEST_P(TrazabilidadLotes, PropuestaDeLotesPorCaducidad)
{
    Parametros({{"ControlNumeroLote", "SI"}, {"ControlAlmacenes", "SI"}});
    Articulo("A");
    Insertar({.tipo = "EC", .cantidad = 10, .almacen = "W", .lote = "A"});
    FijarCaducidad(Insertar({.tipo = "EC", .cantidad = 15, .almacen = "W", .lote = "B"}), QDate(2027, 3, 1));
    FijarCaducidad(Insertar({.tipo = "EC", .cantidad = 15, .almacen = "W", .lote = "C"}), QDate(2027, 1, 1));
    // The lot without expiry comes first, then the earliest date, whatever the order of entry. For
    // 30 units A gives 10, C gives 15 and B only the remaining 5 of its 15.
    EXPECT_EQ(almacen->ListaNumerosLote("W", "A", "A", 30, {}),
              "A;10;;W;\r\nC;15;01/01/2027;W;\r\nB;5;01/03/2027;W;");
    // Every lot with stock without a quantity; the uncovered rest of a quantity asked.
    EXPECT_EQ(almacen->ListaNumerosLote("W", "A", {}, 0, {}),
              "A;10;;W;\r\nC;15;01/01/2027;W;\r\nB;15;01/03/2027;W;");
    // The lots hold 10 + 15 + 15 = 40, so the missing 10 of the 50 come in a last entry with no
    // lot name.
    EXPECT_EQ(almacen->ListaNumerosLote("W", "A", "A", 50, {}),
              "A;10;;W;\r\nC;15;01/01/2027;W;\r\nB;15;01/03/2027;W;\r\n;10;;W");
    // An unknown article gives empty text, without even an entry for the uncovered 5.
    EXPECT_EQ(almacen->ListaNumerosLote("W", "NOEXISTE", {}, 5, {}), "");
}

TEST_P(TrazabilidadLotes, RejillaDeLotesDesde1900)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Articulo("A");
    Insertar({.fecha = Dia(1, 6, 1950), .tipo = "EC", .cantidad = 4, .lote = "VIEJO"});
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 2, .lote = "NUEVO"});
    // This lot comes in and goes out again, so its stock is zero and it must not appear in any of
    // the lists below.
    const int vacio = Insertar({.fecha = Dia(2), .tipo = "EC", .cantidad = 1, .lote = "AGOTADO"});
    Insertar({.fecha = Dia(3), .tipo = "SV", .cantidad = 1, .lote = "AGOTADO"});
    // Each call uses a new query and keeps the order of the rows, so the comparisons check the
    // sorting too.
    auto lotes = [&](const QString& parametros) {
        TADOQuery q;
        almacen->CargarDatosMovLote(&q, "A", parametros);
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("NumeroLote")->AsString();
        return r;
    };
    // A start before 1900 keeps the 1950 lot; only lots with stock without stock bounds.
    EXPECT_EQ(lotes("DesdeFecha=01/01/1800\r\nHastaFecha=31/12/2100"), QStringList({"NUEVO", "VIEJO"}));
    EXPECT_EQ(lotes("HastaFecha=31/12/2100"), QStringList({"NUEVO", "VIEJO"}));
    EXPECT_EQ(lotes("DesdeFecha=01/01/2000\r\nHastaFecha=31/12/2100"), QStringList({"NUEVO"}));
    // The stock bounds 3 to 10 keep VIEJO with 4 and drop NUEVO with 2.
    EXPECT_EQ(lotes("DesdeFecha=01/01/1800\r\nHastaFecha=31/12/2100\r\nDesdeStock=3\r\nHastaStock=10"),
              QStringList({"VIEJO"}));
    EXPECT_NE(vacio, 0);
    // The last movement of each lot with stock.
    const TSqlResult r = Empresa().Execute(TMDAlmacen::SentenciaSQLMovLote({}), TMDAlmacen::ParametrosMovLote("A", {}));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    QStringList conStock;
    // The lot is read by position, as the third column, so reordering the columns of the SELECT
    // would break this.
    for (const auto& f : r.rows)
        conStock << f[2].toString();
    EXPECT_EQ(conStock, QStringList({"NUEVO", "VIEJO"}));
}

TEST_P(TrazabilidadLotes, AlertaDeStock)
{
    Articulo("A");
    // The stock of 5 entered next is below both the minimum of 8 and the reorder point of 12.
    Ejecutar("UPDATE ARTICULO SET StockMinimo = 8, PuntoPedido = 12 WHERE Codigo = 'A'");
    Insertar({.tipo = "EC", .cantidad = 5});
    // Taking 5 of 5 leaves zero and is still allowed, while 6 raises the alert. The other two
    // levels warn even for a quantity of 0, as the stock is already too low. Ninguna stays silent
    // even for 99.
    struct Caso
    {
        const char* alerta;
        double cantidad;
        const char* aviso; // "" none
    } casos[] = {
        {"Sin Stock", 5, ""},
        {"Sin Stock", 6, "Alerta: Artículo A sin stock"},
        {"Bajo Minimo", 0, "Alerta: Artículo A bajo stock mínimo"},
        {"Punto Pedido", 0, "Alerta: Artículo A bajo punto de pedido"},
        {"Ninguna", 99, ""},
    };
    for (const Caso& c : casos) {
        Parametros({{"AlertaStockArticulo", QString::fromUtf8(c.alerta)}});
        // Clears the previous case's notice, so that the count of one belongs to this case.
        sink.Clear();
        almacen->ComprobacionAlertaStockArticulo("A", {}, {}, {}, {}, c.cantidad);
        if (*c.aviso) {
            // This is an assertion because the next line reads the first message, which must
            // exist.
            ASSERT_EQ(sink.Shown().size(), 1) << c.alerta;
            EXPECT_EQ(sink.Shown()[0].text, QString::fromUtf8(c.aviso));
        } else {
            EXPECT_TRUE(sink.Shown().isEmpty()) << c.alerta;
        }
    }
}

TEST_P(TrazabilidadLotes, NombreDeLaCuentaYOrigenDeOrden)
{
    Articulo("A");
    TablasDocumentos();
    Tabla("CLIENTE");
    Tabla("PROVEEDR");
    // Customer and supplier share code 5, so the name returned tells which table was used.
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (5, 'Cliente cinco')");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (5, 'Proveedor cinco')");
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, NumeroAlbaran, CodigoProveedor) VALUES (10, 'X', 5)");
    Ejecutar("INSERT INTO ORDEN (Numero) VALUES (40)");
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, NumeroPedido) VALUES (41, '0')");
    // Stores a movement of the given kind and document, gives it account 5 and returns the name
    // the module finds for it.
    auto movimiento = [&](const char* tipo, int documento) {
        const int n = Insertar({.tipo = tipo, .cantidad = 1, .documento = documento});
        Ejecutar("UPDATE MOVIMTO SET CodigoCuenta = 5 WHERE Numero = ?", {n});
        return almacen->NombreCuentaMovimiento(n);
    };
    EXPECT_EQ(movimiento("SV", 1), "Cliente cinco");
    EXPECT_EQ(movimiento("EC", 1), "Proveedor cinco");
    // Receipt 10 is on file and 11 is not: the ET movement on 10 gives the supplier and the ST
    // movement on 11 the customer.
    EXPECT_EQ(movimiento("ET", 10), "Proveedor cinco");
    EXPECT_EQ(movimiento("ST", 11), "Cliente cinco");
    EXPECT_EQ(movimiento("R", 1), "");
    EXPECT_EQ(almacen->NombreCuentaMovimiento(9999), "");
    EXPECT_EQ(almacen->OrigenOF(40), "Produccion");
    EXPECT_EQ(almacen->OrigenOF(41), "Fabricacion");
    // Order 42 is in neither table, so it has no origin.
    EXPECT_EQ(almacen->OrigenOF(42), "");
}

TEST_P(TrazabilidadLotes, UbicacionesDeLosMovimientosDeDocumentos)
{
    Tabla("UBICCION");
    Tabla("PROCESO");
    Tabla("ORDEN");
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre, UbicacionEntrada, UbicacionSalida)"
             " VALUES ('W1', 'Uno', 'UE1', 'US1'), ('W2', 'Dos', 'UE2', 'US2')");
    Ejecutar("INSERT INTO PROCESO (Codigo, UbicacionEntrada, UbicacionSalida)"
             " VALUES ('P1', 'PE1', 'PS1'), ('P2', '', '')");
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoAlmacen) VALUES (7, 'W2'), (8, '')");
    Parametros({{"UbicacionEntrada", "PUE"}, {"UbicacionSalida", "PUS"}, {"AlmacenProduccion", "W1"},
                {"AlmacenFabricacion", "W2"}});
    // With location control off, warehouses and orders give nothing, but processes still get the
    // default. With it on, P1 uses its own PE1 and the empty P2 falls back, to PUE or, under
    // warehouse control, to W1's UE1. Order 7 names W2 and gives US2, while order 8 names none and
    // takes US1 from the production warehouse.
    struct Caso
    {
        const char* ubicaciones;
        const char* almacenes;
        QStringList esperado; // EntAlm W2, SalAlm W2, EntProc P1, EntProc P2, SalProc P2, SalOF 7, SalOF 8, SalOT
    } casos[] = {
        {"NO", "NO", {"", "", "PUE", "PUE", "PUS", "", "", ""}},
        {"NO", "SI", {"", "", "UE1", "UE1", "US1", "", "", ""}},
        {"SI", "NO", {"PUE", "PUS", "PE1", "PUE", "PUS", "PUS", "PUS", "PUS"}},
        {"SI", "SI", {"UE2", "US2", "PE1", "UE1", "US1", "US2", "US1", "US2"}},
    };
    for (const Caso& c : casos) {
        // The settings change on every round with the same module object, so it has to follow
        // them.
        Parametros({{"ControlUbicaciones", c.ubicaciones}, {"ControlAlmacenes", c.almacenes}});
        const QStringList obtenido{almacen->UbicacionEntradaAlmacen("W2"), almacen->UbicacionSalidaAlmacen("W2"),
                                   almacen->UbicacionEntradaProceso("P1"), almacen->UbicacionEntradaProceso("P2"),
                                   almacen->UbicacionSalidaProceso("P2"), almacen->UbicacionSalidaOF(7),
                                   almacen->UbicacionSalidaOF(8), almacen->UbicacionSalidaOT(7)};
        EXPECT_EQ(obtenido, c.esperado) << c.ubicaciones << c.almacenes;
    }
    // The last case left both controls on, and the checks from here on rely on that.
    EXPECT_EQ(almacen->UbicacionEntrada("W1"), "UE1");
    EXPECT_EQ(almacen->UbicacionSalida(7), "");
    // A failing look-up answers no location and tells the user why.
    Ejecutar("DROP TABLE PROCESO");
    sink.Clear();
    // Without the table P1's own PE1 cannot be read, so the answer is the one an empty process
    // gets: UE1, from production warehouse W1.
    EXPECT_EQ(almacen->UbicacionEntradaProceso("P1"), "UE1");
    EXPECT_EQ(sink.Shown().size(), 1);
}

TEST_P(TrazabilidadLotes, DondeEstaElStockDelArticulo)
{
    Parametros({{"ControlUbicaciones", "SI"}, {"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}});
    Articulo("A");
    // The places are entered as c, b, A, so the expected A, b, c order has to come from sorting.
    Insertar({.fecha = Dia(1, 6, 1950), .tipo = "EC", .cantidad = 4, .almacen = "W1", .lote = "L1", .ubicacion = "c-loc"});
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .almacen = "W1", .lote = "L1", .ubicacion = "b-loc"});
    Insertar({.fecha = Dia(2), .tipo = "EC", .cantidad = 5, .almacen = "W1", .lote = "L2", .ubicacion = "A-loc"});
    Insertar({.fecha = Dia(3), .tipo = "EC", .cantidad = 3, .almacen = "W2", .lote = "L1", .ubicacion = "b-loc"});
    // Takes out the 3 units just received in W2, so that place has no stock and is missing from
    // the answer.
    Insertar({.fecha = Dia(4), .tipo = "SV", .cantidad = 3, .almacen = "W2", .lote = "L1", .ubicacion = "b-loc"});
    const QString todo = "A-loc|W1|L2||5|\r\nb-loc|W1|L1||10|\r\nc-loc|W1|L1||4|\r\n";
    EXPECT_EQ(almacen->CalculaUbicacionesArticulo("A", "DesdeFecha=01/01/1800\r\nHastaFecha=31/12/2100"), todo);
    // Leaving out the dates means no limit, so the 1950 stock is still counted.
    EXPECT_EQ(almacen->CalculaUbicacionesArticulo("A", {}), todo);
    EXPECT_EQ(almacen->CalculaUbicacionesArticulo("A", "DesdeFecha=01/01/2000\r\nHastaFecha=31/12/2100"),
              "A-loc|W1|L2||5|\r\nb-loc|W1|L1||10|\r\n");
    // The grouped balances agree with the stock question of each place.
    for (const QString& linea : todo.split("\r\n", Qt::SkipEmptyParts)) {
        // The fields are location, warehouse, lot, one that is empty here, and stock.
        // StockArticulo takes them in a different order, hence the indexes 1, 3, 2, 0.
        const QStringList c = linea.split('|');
        EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", c[1], c[3], c[2], c[0]), c[4].toDouble()) << qPrintable(linea);
    }
    EXPECT_EQ(almacen->CalculaUbicacionesArticulo("SIN", {}), "");
}

INSTANTIATE_FOR_ENGINES(TrazabilidadLotes);

// ---- Without a database ----

TEST(LoteOptimo, RedondeoAMinimoYOptimo)
{
    // 120 goes up to 150 in steps of 50, 80 is raised to the minimum of 100, and exact multiples
    // stay as they are. A zero switches that rule off, so with no step 55 stays 55. The last case
    // allows for rounding noise: 10.0000005 must give 10 and not the next step, 20.
    struct Caso
    {
        double minimo, optimo, cantidad, esperado;
    } casos[] = {
        {100, 50, 120, 150}, {100, 50, 150, 150}, {100, 50, 80, 100}, {0, 25, 60, 75},
        {0, 25, 50, 50},     {0, 0, 33, 33},      {40, 0, 30, 40},    {40, 0, 55, 55},
        {0, 10, 10.0000005, 10},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(TMDAlmacen::CalcularLoteOptimo(c.minimo, c.optimo, c.cantidad), c.esperado)
            << c.minimo << ' ' << c.optimo << ' ' << c.cantidad;
}

namespace
{
// Draws the code as EAN-13 bars and returns what ZXing reads from the picture, so the digits are
// checked by a separate decoder.
QString LeerConZXing(const QString& codigo)
{
    TPrintBarcode barras;
    barras.SetBarCodeType(TBarCodeType::EAN13);
    barras.SetText(codigo);
    barras.Width = 600;
    barras.Height = 250;
    QImage imagen(800, 350, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted, so the drawing is
        // finished by then.
        QPainter painter(&imagen);
        // The offset leaves a white margin around the bars, which a reader needs to find where
        // they begin.
        painter.translate(100, 50);
        barras.DrawBarCode(painter, 300);
    }
    // One byte per pixel is what the Lum format expects. Rows may be padded, so the real row
    // length is passed along. ImageView only points at these pixels, and gris must stay alive
    // until the decoding is done.
    const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN13);
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(gris.constBits(), gris.width(), gris.height(), ZXing::ImageFormat::Lum,
                         int(gris.bytesPerLine())),
        hints);
    // The fallback text cannot equal a numeric code, so a failed reading shows up in the caller's
    // comparison.
    return r.isValid() ? QString::fromStdString(r.text()) : QStringLiteral("<sin lectura>");
}
} // namespace

// The golden table was written by python-stdnum; zxing-cpp reads each code back from the bars.
TEST(CodigoEAN, DigitoDeControlComoStdnumYLeidoPorZXing)
{
    QFile tabla(QStringLiteral(TARVELO_SOURCE_DIR "/tests/stock/ean13_stdnum.tsv"));
    ASSERT_TRUE(tabla.open(QIODevice::ReadOnly | QIODevice::Text));
    int casos = 0;
    for (const QString& linea : QString::fromUtf8(tabla.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (linea.startsWith('#'))
            continue;
        const QStringList c = linea.split('\t');
        QString nuevo;
        // The first column is the code without its check digit and the second is the complete
        // code.
        ASSERT_TRUE(TMDAlmacen::CodigoEAN(c[0], nuevo)) << qPrintable(c[0]);
        EXPECT_EQ(nuevo, c[1]);
        // A 13th character is ignored and recomputed.
        QString otra;
        // Adds one to the right digit, with 9 turning into 0, so the 13th character is wrong in
        // every case. The result must still be the correct code.
        ASSERT_TRUE(TMDAlmacen::CodigoEAN(c[0] + QString::number((c[1].right(1).toInt() + 1) % 10), otra));
        EXPECT_EQ(otra, c[1]);
        // Only the first 12 codes are drawn and decoded. The rest are compared as text.
        if (casos < 12) {
            EXPECT_EQ(LeerConZXing(nuevo), nuevo);
        }
        ++casos;
    }
    // Guards against a cut or empty table, which would otherwise pass without checking anything.
    EXPECT_EQ(casos, 40);
    QString sinCambio = QStringLiteral("previo");
    // Covers 11 and 14 characters, a letter, empty text and a space inside. A rejected code must
    // also leave the output string as it was.
    for (const char* malo : {"12345678901", "12345678901234", "12345678901A", "", "1234 6789012"})
        EXPECT_FALSE(TMDAlmacen::CodigoEAN(QString::fromLatin1(malo), sinCambio)) << malo;
    EXPECT_EQ(sinCambio, "previo");
}
