// The purchase order as a Zove Net document and its import as a customer order, on both engines:
// the urgent flag, the discounts and taxes of the purchasing totals, the receiving address and
// the carrier, lines of articles outside the master left out, delivery dates only when there
// are some; then the file read back by the seller: the customer by its tax identifier, the
// articles by the seller's code, the bar code (lowest code) or the customer's code, the
// customer's VAT when the file has none, the transit days, and a failing line that leaves no
// order behind.
#include "IntercambioFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/windows/RegistroIntercambioEDI.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "sales/orders/windows/TfPEDIPEDI.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"

#include <QDir>
#include <QScopeGuard>

// Plays both sides of one exchange in a single database: SetUp stores purchase order 25 of
// supplier 30, GenerarPedidoComprasZoveNet writes it to the fixture's folder, and
// ImportarPedidoZoveNet reads that same file back as a customer order. The two sides meet because
// the company's tax identifier, written as the buyer, is also the one on customers 9 and 12. The
// tests share the path from Ruta() and the rows of SetUp, and some change either of them before
// going on. The last test also reaches the import through the order window's hook, which needs the
// area registered and the module instance set first.
class PedidoZoveNet : public IntercambioTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorCompras();
        IntercambioTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be checked here or the inserts below would run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The decimals are a static value shared by the whole program, so the old one is kept for
        // TearDown before two decimals are set for the amounts below.
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        TModuloDatos::DecimalesMonedaBase = 2;
        // A borrowed pointer: modulo keeps the ownership, and TearDown clears the global before
        // the base fixture is taken down.
        ModuloDatos = modulo.get();
        for (const char* t : {"PARACCOM", "PARAPEDI", "PARAFACT", "SERIE", "PROVEEDR", "PEDIDOC",
                              "LPEDIDOC", "DIRRECEP", "TRANSPRT", "PROVARTI", "LPEDIDO"})
            Tabla(QString::fromLatin1(t));
        // Supplier, order and customers all use currency 1, the base one, at a rate of 1, so no
        // expected amount depends on a conversion.
        Ejecutar("UPDATE PARAGENE SET CodigoMonedaBase = 1");
        Ejecutar(
            "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CIF, CodigoMoneda) VALUES (30, 'Proveedor "
                 "Sur', 'A48000002', 1)");
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, SituacionEfecto) VALUES (2, 'Recibo', "
                 "'Remesable')");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, Direccion) VALUES (3, 'Transportes "
                 "Rápidos', 'Pol. 4')");
        Ejecutar("INSERT INTO DIRRECEP (Codigo, Nombre, Direccion, CodigoPostal) VALUES "
                 "('R1', 'Almacén Norte', 'Pol. 7', '20100')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN, CodigoAlternativo) VALUES "
                 "('ART-1', 'Uno', '8412345678905', 'GEN-1'), ('ART-2', 'Dos', '', ''), "
                 "('ART-3', 'Tres', '8400000000017', ''), ('ART-0', 'Cero', '8400000000017', '')");
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(30, 'ART-1', 'PROV-1')");
        // The name differs from the supplier's record ('Proveedor Sur') to show that the document
        // takes the order's own, and its ampersand has to be escaped in the XML.
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, "
                 "CodigoFPago, "
                 "CodigoTransporte, CodigoDireccionRecepcion, Nombre, Direccion, Pais, TipoPedido, "
                 "DtoComercial, "
                 "DtoEspecial, Estado) VALUES (25, '2027-03-02', 30, 1, 1, 2, 3, 'R1', 'Proveedor "
                 "& Sur', 'C/ 9', 'ES', "
                 "'Urgente', 10, 5, 'Pendiente')");
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, "
                 "Descripcion, Cantidad, "
                 "Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, FechaEntrega, "
                 "Estado) VALUES "
                 "(25, 1, 30, 'ART-1', 'Uno', 2, 37.5, 10, 5, 2, 62.84, 21, 0, '2027-03-10', "
                 "'Pendiente'), "
                 "(25, 2, 30, 'SIN-FICHA', 'Libre', 1, 20, 0, 0, 0, 20, 21, 0, NULL, 'Pendiente'), "
                 "(25, 3, 30, 'ART-3', 'Tres', 4, 10, 0, 0, 0, 40, 0, 0, NULL, 'Pendiente'), "
                 "(25, 4, 30, 'ART-2', 'Dos', 1, 5, 0, 0, 0, 5, 10, 1.4, '2027-03-12 08:30:00', "
                 "'Pendiente')");
        // The seller: two customers of our tax identifier (the lowest code wins).
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, TipoPortes, CodigoFPago, CodigoMoneda, "
                 "DiasTransito) "
                 "VALUES (12, 'Otro', 'B20999888', '', 2, 1, 0), (9, 'Talleres', 'B20999888', "
                 "'Debidos', 2, 1, 2)");
        // Seen from the seller: CodigoArticulo is its own article and CodigoAlternativo the code
        // customer 9 uses, so ART-2 in the file becomes CLI-ART.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(9, 'CLI-ART', 'ART-2')");
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        TModuloDatos::DecimalesMonedaBase = m_decimales;
        IntercambioTest::TearDown();
    }
    // The order number fills eight digits of the name: 25 gives Ppr00000025.xml.
    QString Ruta() const { return QDir(carpeta.Path()).filePath("Ppr00000025.xml"); }
    // The table name is pasted into the statement, as a name cannot be a bound parameter, so pass
    // only literals. The parameter hides the fixture's Tabla() inside this method.
    int Contar(const char* Tabla)
    {
        return Leer(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Tabla)).toInt();
    }
    // TearDown runs even when SetUp returned early, and then writes back this initial value.
    int m_decimales = 2;
};

TEST_P(PedidoZoveNet, HeaderTotalsAndLines)
{
    ASSERT_EQ(intercambio->GenerarPedidoComprasZoveNet(25), Ruta());
    TDocumentoZoveNetXML d;
    QString error;
    ASSERT_TRUE(d.CargarArchivo(Ruta(), error)) << error.toStdString();
    // Reads the text of an element: e is the path, c the path below it from the repeated element,
    // m an attribute to match and n which repetition, from 1. With "Linea.PrecioBruto.Importe" and
    // n = 1 it gives the first line's price, 37.5. What is not there reads as an empty string.
    const auto V = [&](const QString& e, const QString& c = {}, const QString& m = {}, int n = 0) {
        return d.LeerValorXML(e, "Texto", c, m, n);
    };
    EXPECT_EQ(d.LeerValorXML("Pedido.InfoGeneral", "urgente"), "true");
    // The order's 'Urgente' goes only to the flag; the type stays NORMAL.
    EXPECT_EQ(d.LeerValorXML("Pedido.InfoGeneral", "tipo"), "NORMAL");
    EXPECT_EQ(V("Pedido.InfoGeneral.Numeros.NumeroTramitador"), "25");
    EXPECT_EQ(V("Pedido.InfoGeneral.Fecha"), "2027-03-02");
    EXPECT_EQ(V("Pedido.InfoGeneral.Entidades.Comprador.ListIdentificadores.Identificador"),
              "B20999888");
    EXPECT_EQ(V("Pedido.InfoGeneral.Entidades.Vendedor.ListIdentificadores.Identificador"),
              "A48000002");
    EXPECT_EQ(V("Pedido.InfoGeneral.Entidades.Vendedor.Direccion.NombreEntidad"),
              "Proveedor & Sur");
    // The place of delivery joins two sources: the company's own tax identifier and the name of
    // receiving address R1.
    EXPECT_EQ(V("Pedido.InfoGeneral.Movimiento.Entidad.ListIdentificadores.Identificador"),
              "B20999888");
    EXPECT_EQ(V("Pedido.InfoGeneral.Movimiento.Entidad.Direccion.NombreEntidad"), "Almacén Norte");
    EXPECT_EQ(V("Pedido.InfoGeneral.Movimiento.Transporte.Agencia.Direccion.NombreEntidad"),
              "Transportes Rápidos");
    // Commercial then special discount, both over the subtotal (2 * 37.5 less 17% ... plus 40 + 5).
    EXPECT_EQ(
        d.LeerValorXML("Pedido.InfoGeneral.ListDescuentosCargos", "tipo", "DescuentoCargo", {}, 1),
        "TD");
    EXPECT_EQ(V("Pedido.InfoGeneral.ListDescuentosCargos", "DescuentoCargo.Porcentaje", {}, 1),
              "10");
    EXPECT_EQ(V("Pedido.InfoGeneral.ListDescuentosCargos", "DescuentoCargo.Porcentaje", {}, 2),
              "5");
    // An empty third entry shows that the list ends after the two discounts.
    EXPECT_EQ(V("Pedido.InfoGeneral.ListDescuentosCargos", "DescuentoCargo.Porcentaje", {}, 3), "");
    EXPECT_EQ(d.LeerValorXML("Pedido.InfoGeneral.ListImpuestos", "tipo", "Impuesto", {}, 1), "VAT");
    EXPECT_EQ(V("Pedido.InfoGeneral.Pago.Forma"), "PAYMENT_TO_BANK_ACCOUNT");
    EXPECT_EQ(d.LeerValorXML("Pedido.InfoGeneral.Totales.ImportePagar", "codeMoneda"), "");
    EXPECT_NE(V("Pedido.InfoGeneral.Totales.ImportePagar"), "");

    // The line of an article outside the master is left out.
    EXPECT_EQ(d.LeerValorXML("Pedido.ListLineas", "numeroLinea", "Linea", {}, 2), "3");
    EXPECT_EQ(V("Pedido.ListLineas", "Linea.ListArticulos.ArticuloID", "tipo=CODIGO_COMPRADOR", 1),
              "ART-1");
    EXPECT_EQ(V("Pedido.ListLineas", "Linea.ListArticulos.ArticuloID", "tipo=CODIGO_VENDEDOR", 1),
              "PROV-1");
    EXPECT_EQ(V("Pedido.ListLineas", "Linea.ListArticulos.ArticuloID", "tipo=EAN", 1),
              "8412345678905");
    EXPECT_EQ(V("Pedido.ListLineas", "Linea.PrecioBruto.Importe", {}, 1), "37.5");
    // Dates inside the lines are day first, unlike the header's 2027-03-02, and the time is
    // written only when it is not midnight, as the third line shows.
    EXPECT_EQ(
        V("Pedido.ListLineas", "Linea.ListMovimientos.Movimiento.Fechas.FechaRequerida", {}, 1),
        "10/03/2027");
    EXPECT_EQ(
        V("Pedido.ListLineas", "Linea.ListMovimientos.Movimiento.Fechas.FechaRequerida", {}, 2),
        "");
    // A rate of 0 writes no percentage, which is what later makes the import look up the
    // customer's rate for this line.
    EXPECT_EQ(V("Pedido.ListLineas", "Linea.ListImpuestos.Impuesto.Porcentaje", {}, 2), "");
    EXPECT_EQ(
        V("Pedido.ListLineas", "Linea.ListMovimientos.Movimiento.Fechas.FechaRequerida", {}, 3),
        "12/03/2027 08:30:00");
    EXPECT_EQ(V("Pedido.ListLineas", "Linea.ListImpuestos.Impuesto.Porcentaje", "tipo=RE", 3),
              "1.4");

    TV_REQUIERE_PROGRAMAS("xmllint", "python3");
    // With --noout xmllint prints no document, so the exit code alone says whether the file is
    // well formed.
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", Ruta()}).Codigo, 0);
    // The bytes and values read by another parser: the byte-order mark, one line ended by CR LF,
    // the lines' numbers, the supplier's name unescaped, the buyer's codes and the first price.
    const char* guion =
        "import sys, xml.dom.minidom as m\n"
        "b = open(sys.argv[1], 'rb').read()\n"
        "assert b.startswith(b'\\xef\\xbb\\xbf') and b.endswith(b'\\r\\n') and b.count(b'\\n') == 1\n"
        "d = m.parseString(b[3:])\n"
        "g = d.getElementsByTagName('InfoGeneral')[0]\n"
        "ls = d.getElementsByTagName('Linea')\n"
        "t = lambda e, n: e.getElementsByTagName(n)[0].firstChild.data\n"
        "ids = [a.firstChild.data for a in d.getElementsByTagName('ArticuloID') if a.getAttribute('tipo') == 'CODIGO_COMPRADOR']\n"
        "print(g.getAttribute('urgente'), [l.getAttribute('numeroLinea') for l in ls],\n"
        "      t(d.getElementsByTagName('Vendedor')[0], 'NombreEntidad'), ids[0], t(ls[0], 'Importe'))\n";
    // After -c, sys.argv[0] is "-c" itself, so the path arrives as sys.argv[1]. A failed assert in
    // the script ends it with a code other than 0.
    const TResultadoHerramienta r = EjecutarHerramienta("python3", {"-c", guion, Ruta()});
    ASSERT_EQ(r.Codigo, 0) << r.Salida.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.Salida).trimmed(), "true ['1', '3', '4'] Proveedor & Sur ART-1 37.5");
}

TEST_P(PedidoZoveNet, OrdinaryOrderWithoutDiscountsAndMissingIdentifiers)
{
    Ejecutar("UPDATE PEDIDOC SET TipoPedido = 'Normal', DtoComercial = 0, DtoEspecial = 0, "
             "CodigoFPago = NULL");
    TDocumentoZoveNetXML d;
    QString error;
    ASSERT_TRUE(d.CargarArchivo(intercambio->GenerarPedidoComprasZoveNet(25), error))
        << error.toStdString();
    EXPECT_EQ(d.LeerValorXML("Pedido.InfoGeneral", "urgente"), "false");
    EXPECT_EQ(d.LeerValorXML("Pedido.InfoGeneral.ListDescuentosCargos.DescuentoCargo", "tipo"), "");
    // Searched in the raw bytes because LeerValorXML answers an empty string both for an empty
    // element and for an absent one.
    EXPECT_TRUE(QString::fromUtf8(Bytes(Ruta())).contains("<ListImpuestos>"));
    EXPECT_EQ(d.LeerValorXML("Pedido.InfoGeneral.Pago.Forma", "Texto"), "");

    // The changes add up: in the second round the supplier's identifier is still empty, so the
    // notice about the company's must appear with both missing.
    for (const char* sql : {"UPDATE PROVEEDR SET CIF = ''", "UPDATE PARAGENE SET CIF = ''"}) {
        // The file generated above is still there and would make the check that none was written
        // fail.
        QFile::remove(Ruta());
        Ejecutar(QString::fromLatin1(sql));
        EXPECT_EQ(intercambio->GenerarPedidoComprasZoveNet(25), "") << sql;
        EXPECT_FALSE(QFile::exists(Ruta())) << sql;
    }
    EXPECT_TRUE(Avisado("El proveedor no tiene el CIF definido"));
    EXPECT_TRUE(Avisado("Debe definir el CIF de su empresa en Parámetros Globales"));
}

TEST_P(PedidoZoveNet, ImportedAsCustomerOrder)
{
    ASSERT_EQ(intercambio->GenerarPedidoComprasZoveNet(25), Ruta());
    QString mensajes;
    // A number of 0 asks the import to choose: the first order in an empty table gets 1. A result
    // of 0 means that nothing was imported.
    const int numero = intercambio->ImportarPedidoZoveNet(Ruta(), 0, mensajes);
    ASSERT_EQ(numero, 1) << mensajes.toStdString();
    EXPECT_EQ(mensajes, "");
    const auto cabecera = [&](const char* c) {
        return Leer(QStringLiteral("SELECT %1 FROM PEDIDO WHERE NumeroRegistro = 1").arg(c));
    };
    EXPECT_EQ(cabecera("CodigoCliente").toInt(), 9);
    EXPECT_EQ(cabecera("SuPedido").toString(), "25");
    EXPECT_EQ(cabecera("Estado").toString(), "Pendiente");
    EXPECT_EQ(cabecera("Fecha").toDate(), QDate(2027, 3, 2));
    // Customer 9 is recorded as 'Talleres', so this name is the buyer's from the file, with its
    // special characters intact after escaping and reading.
    EXPECT_EQ(cabecera("Nombre").toString(), "Talleres & Hijos <S.L.>");
    // Of the file's two discounts only the commercial one reaches the order; the special one may
    // be stored as null or as zero.
    EXPECT_EQ(cabecera("DtoComercial").toDouble(), 10);
    EXPECT_TRUE(cabecera("DtoEspecial").isNull() || cabecera("DtoEspecial").toDouble() == 0);
    EXPECT_EQ(cabecera("CodigoTransporte").toInt(), 3);
    EXPECT_EQ(cabecera("CodigoFPago").toInt(), 2);
    EXPECT_EQ(cabecera("TipoPortes").toString(), "Debidos");

    // The checks below use positions in this list: 1 is the article, 3 the price, 7 the amount, 9
    // the date the customer wants and 10 the delivery date.
    const TSqlResult l = Empresa().Execute(
        "SELECT Linea, CodigoArticulo, Cantidad, Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, "
        "FechaEntregaJIT, "
        "FechaEntrega, Estado FROM LPEDIDO WHERE NumeroRegistro = 1 ORDER BY Linea");
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(l.rows.size(), 3);
    // The seller's code as sent, the lowest article of the bar code, the customer's own code.
    EXPECT_EQ(l.rows[0][1].toString(), "PROV-1");
    EXPECT_EQ(l.rows[1][1].toString(), "ART-0");
    EXPECT_EQ(l.rows[2][1].toString(), "CLI-ART");
    EXPECT_EQ(l.rows[0][3].toDouble(), 37.5);
    EXPECT_EQ(l.rows[0][4].toDouble(), 10);
    EXPECT_EQ(l.rows[0][5].toDouble(), 5);
    EXPECT_EQ(l.rows[0][6].toDouble(), 2);
    // The program's line amount, rounded at each discount: 67.5, 64.13, 62.85.
    EXPECT_NEAR(l.rows[0][7].toDouble(), 62.85, 0.001);
    EXPECT_EQ(l.rows[0][8].toDouble(), 21);
    // Two transit days of the customer before the date it wants the goods.
    EXPECT_EQ(l.rows[0][9].toDateTime(), QDateTime(QDate(2027, 3, 10), QTime(0, 0)));
    EXPECT_EQ(l.rows[0][10].toDateTime(), QDateTime(QDate(2027, 3, 8), QTime(0, 0)));
    // No date (the engines answer the empty date).
    EXPECT_LT(l.rows[1][9].toDate(), QDate(1900, 1, 1)) << l.rows[1][9].toString().toStdString();
    EXPECT_EQ(l.rows[2][9].toDateTime(), QDateTime(QDate(2027, 3, 12), QTime(8, 30)));
    // A line without VAT in the file takes the customer's rate of its article.
    TMDAlmacen almacen(nullptr, sesion->Database);
    // The rate is asked for ART-0, the article found by the bar code, and not for the ART-3 of the
    // purchase order.
    EXPECT_EQ(l.rows[1][8].toDouble(), almacen.PorcentajeIVAVenta(9, "ART-0", QString()));
    EXPECT_EQ(l.rows[2][11].toString(), "Pendiente");

    // Each import is a new order, under the number given when there is one.
    EXPECT_EQ(intercambio->ImportarPedidoZoveNet(Ruta(), 0, mensajes), 2);
    EXPECT_EQ(intercambio->ImportarPedidoZoveNet(Ruta(), 40, mensajes), 40);
    // Three imports of three lines each.
    EXPECT_EQ(Contar("LPEDIDO"), 9);
}

TEST_P(PedidoZoveNet, FailuresLeaveNoOrder)
{
    ASSERT_EQ(intercambio->GenerarPedidoComprasZoveNet(25), Ruta());
    // A line the database refuses undoes the order and the lines before it.
    Averia("LPEDIDO", "INSERT", "NEW.Linea = 2");
    QString mensajes;
    EXPECT_EQ(intercambio->ImportarPedidoZoveNet(Ruta(), 50, mensajes), 0);
    // Removed before the good file is imported at the end, which has to store its own second line.
    QuitarAveria("LPEDIDO", "INSERT");
    // Only the start is compared, since the database's own error text follows it.
    EXPECT_TRUE(mensajes.startsWith("No ha sido posible insertar el Pedido/Línea 50/2\r\n"))
        << mensajes.toStdString();
    EXPECT_TRUE(mensajes.contains("averia")) << mensajes.toStdString();
    EXPECT_EQ(Contar("PEDIDO"), 0);
    EXPECT_EQ(Contar("LPEDIDO"), 0);

    // One way to spoil the good file: the text to find, what replaces it and the exact message
    // expected.
    struct TCaso {
        const char* antes;
        const char* despues;
        const char* mensaje;
    };
    // Keep the unreadable quantity last: the window's import further down reads the file this case
    // leaves on disk and looks for casos[2].mensaje.
    const TCaso casos[] = {
        {"<Identificador tipo=\"NIF\">B20999888</Identificador>",
         "<Identificador tipo=\"NIF\"></Identificador>",
         "El archivo XML no tiene el CIF/NIF definido.\r\n"},
        {"B20999888", "X0000000X", "No existe un cliente con el CIF/NIF X0000000X\r\n"},
        {"<Cantidad>2</Cantidad>", "<Cantidad>dos</Cantidad>",
         "No ha sido posible insertar el Pedido/Línea 1/1\r\nEl valor \"dos\" de Cantidad (la "
         "línea 1) no es un "
         "número.\r\n"},
    };
    // Read once before the loop, so that each case spoils the good file and not the previous
    // case's.
    const QByteArray original = Bytes(Ruta());
    for (const TCaso& caso : casos) {
        QFile f(Ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(original).replace(caso.antes, caso.despues));
        // Closed before the import so that the whole text is on disk when it is read.
        f.close();
        mensajes.clear();
        EXPECT_EQ(intercambio->ImportarPedidoZoveNet(Ruta(), 0, mensajes), 0) << caso.despues;
        EXPECT_EQ(mensajes, QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(Contar("PEDIDO"), 0);
        EXPECT_EQ(Contar("LPEDIDO"), 0);
    }

    // The order window's import shows what the import says and answers the order made.
    RegistrarIntercambioEDI();
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
    // The hooks and the module registry outlive the test, and odette does not. The guard clears
    // them even when an ASSERT returns early, including the receipts' hook.
    const auto olvidar = qScopeGuard([] {
        TfPEDIPEDI::ImportarPedidoZoveNet() = nullptr;
        TfCCOMRECE::ImportarAlbaranZoveNet() = nullptr;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
    });
    // Forgets the earlier notices, so the search below finds only what the window's import shows.
    sink.Clear();
    // The first call gives the installed hook and the second runs it on the file.
    EXPECT_EQ(TfPEDIPEDI::ImportarPedidoZoveNet()(Ruta()), 0);
    bool avisado = false;
    for (const auto& e : sink.Shown())
        avisado = avisado || e.text == QString::fromUtf8(casos[2].mensaje).trimmed();
    EXPECT_TRUE(avisado);
    QFile f(Ruta());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
    f.close();
    // The failed imports used up no number, so the first good one is still order 1.
    EXPECT_EQ(TfPEDIPEDI::ImportarPedidoZoveNet()(Ruta()), 1);
    EXPECT_EQ(Contar("PEDIDO"), 1);
}

INSTANTIATE_FOR_ENGINES(PedidoZoveNet);
