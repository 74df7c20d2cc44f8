// The ticket's header rules over the delivery-note services on real databases: numbering with
// and without series, the customer copy, the header checks and their messages, the re-post of
// the lines on a change of date (all or nothing) and the refusals of invoiced tickets.
#include "TicketsFixture.h"

#include "pos/TMDPuntoVenta.h"
#include "pos/windows/ServicioTickets.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"

#include <functional>
#include <vector>


namespace
{

class ServicioTickets : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO PARAPUNT (IdRegistro, CodigoClienteHabitual1, TipoAgrupacionTickets) VALUES (1, 1, 'TK')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, CodigoFPago, TipoPortes, DtoComercial, "
                 "CodigoAgrupacion, CodigoEntidad, Poblacion) VALUES (2, 'Cliente Dos', 'Nacional', 1, 4, '', 5, 'GR', "
                 "'2100', '')");
        Albaran(10);
        Generales("TipoPortesVenta = 'Debidos', ValidarEntidadSucursal = 'NO'");
        tpv = std::make_unique<TMDPuntoVenta>(marco->Database);
        tpv->Almacen = almacen.get();
        tpv->ModuloDatosCreate();
        tpv->CodigoAgenteTickets = 3;
        tickets = std::make_unique<TServicioTickets>(*servicio, *facturacion, *tpv);
    }
    void TearDown() override
    {
        tickets.reset();
        tpv.reset();
        TicketsTest::TearDown();
    }
    void Generales(const QString& asignaciones)
    {
        Ejecutar("UPDATE PARAGENE SET " + asignaciones);
        modulo->ParamGeneralesAfterPost();
    }
    // What each of that many quick-entry lines of article "A" costs by a count of the connection's
    // (empty when a line is not saved).
    // The tables the customer's conditions are read from, all there as in a company's database.
    void TablasDeCondiciones()
    {
        for (const char* t : {"DESARTIC", "GACLIART", "GACLIARR", "GRANTAB", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
    }
    QList<qint64> CostesLineasRapidas(int Lineas, qint64 (TSqlConnection::*Cuenta)() const)
    {
        QList<qint64> costes;
        for (int i = 0; i < Lineas; ++i) {
            const qint64 antes = (Empresa().*Cuenta)();
            QVariantMap l;
            QString error;
            if (!tickets->AgregarLineaRapida(10, "A", l, error)) {
                ADD_FAILURE() << qPrintable(error);
                return {};
            }
            costes << (Empresa().*Cuenta)() - antes;
        }
        return costes;
    }
    std::unique_ptr<TMDPuntoVenta> tpv;
    std::unique_ptr<TServicioTickets> tickets;
};

TEST_P(ServicioTickets, ANewTicketIsNumberedInTheTerminalsSeries)
{
    QVariantMap c;
    QString error;
    // Without series: the highest number plus one (note 10 is there).
    ASSERT_TRUE(tickets->NuevoTicket({}, c, error)) << qPrintable(error);
    EXPECT_EQ(c.value("NumeroAlbaran").toInt(), 11);
    EXPECT_EQ(c.value("CodigoCliente").toInt(), 1);
    EXPECT_EQ(c.value("CodigoAgente").toInt(), 3);
    EXPECT_EQ(c.value("CodigoAgrupacion").toString(), "TK");
    EXPECT_EQ(c.value("Fecha").toDateTime().date(), Reloj::Hoy());
    EXPECT_EQ(c.value("TipoPortes").toString(), "Pagados");
    EXPECT_EQ(c.value("CodigoFPago").toInt(), 3);

    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (1, 6, 0, ''), "
             "(2, 4, 7, 'IVA Incluido')");
    Parametro("Series", "SI");
    tpv->SerieTickets = 1;
    const struct
    {
        const char* serie;
        int numero;
        const char* error;
        int formaPago;
    } casos[] = {{"", 100001, "", 3}, {"2", 2001, "", 7}, {"5", -1, "¡ No existe la Serie !", 0},
                 {"x", -1, "¡ No existe la Serie !", 0}};
    for (const auto& k : casos) {
        error.clear();
        EXPECT_EQ(tickets->NuevoTicket(QString::fromLatin1(k.serie), c, error), k.numero > 0) << k.serie;
        EXPECT_EQ(error, QString::fromUtf8(k.error)) << k.serie;
        if (k.numero > 0) {
            EXPECT_EQ(c.value("NumeroAlbaran").toInt(), k.numero) << k.serie;
            EXPECT_EQ(c.value("CodigoFPago").toInt(), k.formaPago) << k.serie;
        }
    }
    // Another terminal took 100001 after it was proposed: the ticket is saved as the next one
    // of its series.
    ASSERT_TRUE(tickets->NuevoTicket({}, c, error));
    Albaran(100001);
    ASSERT_TRUE(tickets->Grabar(c, {}, error)) << qPrintable(error);
    EXPECT_EQ(c.value("NumeroAlbaran").toInt(), 100002);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 100002").toInt(), 1);
    // A full series gives the numbering's message and writes nothing.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (3, 4)");
    Albaran(3999);
    const int antes = Leer("SELECT COUNT(*) FROM ALBARAN").toInt();
    error.clear();
    EXPECT_FALSE(tickets->NuevoTicket("3", c, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN").toInt(), antes);
}

TEST_P(ServicioTickets, TheCustomerIsCopiedAsItIs)
{
    QVariantMap c = {{"CodigoAgrupacion", "TK"}, {"Poblacion", "Vigo"}, {"CodigoEntidad", "0049"}};
    ASSERT_TRUE(tickets->AsignarDatosCliente(2, c));
    EXPECT_EQ(c.value("CodigoAgrupacion").toString(), "GR");
    EXPECT_EQ(c.value("Nombre").toString(), "Cliente Dos");
    EXPECT_EQ(c.value("DtoComercial").toDouble(), 5.0);
    EXPECT_EQ(c.value("CodigoEntidad").toString(), "2100");
    // An empty value of the customer empties the ticket's; no carriage type takes the general one.
    EXPECT_TRUE(c.value("Poblacion").toString().isEmpty());
    EXPECT_EQ(c.value("TipoPortes").toString(), "Debidos");
    EXPECT_EQ(c.value("CodigoFPago").toInt(), 4);
    EXPECT_EQ(c.value("Cambio").toDouble(), 1.0);
    EXPECT_FALSE(tickets->AsignarDatosCliente(99, c));
}

TEST_P(ServicioTickets, TheHeaderChecksGiveTheirMessages)
{
    QVariantMap c = servicio->LeerCabecera(10);
    c.insert("CodigoCliente", 99);
    EXPECT_FALSE(tickets->ValidarCabecera(c, TServicioTickets::TControl::Cliente));
    EXPECT_EQ(Mostrados().value(0), "El código de cliente introducido no es válido");
    c.insert("CodigoCliente", 1);
    // Account numbers (from python-stdnum's es.ccc): a bad one only warns.
    const struct
    {
        const char* entidad;
        const char* sucursal;
        const char* dc;
        const char* cuenta;
        bool aviso;
    } cuentas[] = {{"2077", "0024", "00", "3102575766", false},
                   {"1234", "1234", "16", "1234567890", false},
                   {"2077", "0024", "01", "3102575766", true},
                   {"1234", "1234", "61", "1234567890", true},
                   {"", "", "", "", false}};
    for (const auto& k : cuentas) {
        sink.Clear();
        c.insert("CodigoEntidad", k.entidad);
        c.insert("CodigoSucursal", k.sucursal);
        c.insert("DigitosControl", k.dc);
        c.insert("NumeroCuenta", k.cuenta);
        EXPECT_TRUE(tickets->ValidarCabecera(c)) << k.cuenta;
        EXPECT_EQ(Mostrados().contains("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"), k.aviso)
            << k.entidad << k.dc;
    }
    // An unknown entity asks to be created; "NO" fails the check.
    Generales("ValidarEntidadSucursal = 'SI'");
    respuesta = false;
    preguntas.clear();
    EXPECT_TRUE(tickets->ValidarCabecera(c, TServicioTickets::TControl::Sucursal));
    c.insert("CodigoEntidad", "2077");
    c.insert("CodigoSucursal", "0024");
    EXPECT_FALSE(tickets->ValidarCabecera(c, TServicioTickets::TControl::Sucursal));
    EXPECT_EQ(preguntas.value(0), "No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?");
    Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal) VALUES ('2077', '0024')");
    EXPECT_TRUE(tickets->ValidarCabecera(c, TServicioTickets::TControl::Sucursal));
    Generales("ValidarEntidadSucursal = 'NO'");
    c.insert("DigitosControl", "00");
    c.insert("NumeroCuenta", "3102575766");
    // Rectified invoices: collapsed, then checked, then their type and key required.
    servicio->Enlaces.ValidarNumeroFacturaRectificada = [](const QString& f, int, double, const QString&) {
        return f == "1,2";
    };
    c.insert("NumeroFacturaRectificada", "1,,,2,");
    sink.Clear();
    EXPECT_FALSE(tickets->ValidarCabecera(c));
    EXPECT_EQ(c.value("NumeroFacturaRectificada").toString(), "1,2");
    EXPECT_EQ(Mostrados().value(0), "¡Debe seleccionar el Tipo de Factura Rectificativa!");
    c.insert("TipoFacturaRectificativa", "Diferencias");
    sink.Clear();
    EXPECT_FALSE(tickets->ValidarCabecera(c));
    EXPECT_EQ(Mostrados().value(0), "¡Debe seleccionar la Clave del Tipo de Factura!");
    c.insert("ClaveTipoFactura", "R5");
    EXPECT_TRUE(tickets->ValidarCabecera(c));
    c.insert("NumeroFacturaRectificada", "");
    EXPECT_TRUE(tickets->ValidarCabecera(c));
    EXPECT_TRUE(c.value("ClaveTipoFactura").toString().isEmpty());
}

TEST_P(ServicioTickets, ADateChangeRepostsEveryLineOrNone)
{
    for (int l = 1; l <= 3; ++l)
        ASSERT_TRUE(Grabar(10, NuevaLinea(l, "A", l, 10)));
    textos.clear();
    // A change of the special discount alone saves at once and re-posts nothing.
    QVariantMap anterior = servicio->LeerCabecera(10);
    QVariantMap c = anterior;
    c.insert("DtoEspecial", 4.0);
    QString error;
    ASSERT_TRUE(tickets->Grabar(c, anterior, error)) << qPrintable(error);
    EXPECT_TRUE(textos.isEmpty());
    EXPECT_TRUE(preguntas.isEmpty());
    // A date change asks; "NO" changes nothing.
    anterior = servicio->LeerCabecera(10);
    c = anterior;
    c.insert("Fecha", QDateTime(QDate(2026, 4, 2), QTime()));
    const QString antes = Estado();
    respuesta = false;
    EXPECT_FALSE(tickets->Grabar(c, anterior, error));
    EXPECT_EQ(preguntas.value(0), TServicioTickets::PreguntaRegrabar);
    EXPECT_EQ(Estado(), antes);
    // "SI", and the third line's new movement fails: header, lines and stock as before.
    respuesta = true;
    int llamadas = 0;
    servicio->Enlaces.InsertarMovimientoAlbaran = [&](const QString& texto) {
        return ++llamadas == 3 ? QStringLiteral("Error: sin stock") : Movimiento(texto);
    };
    EXPECT_FALSE(tickets->Grabar(c, anterior, error));
    EXPECT_EQ(Estado(), antes);
    llamadas = 10;
    textos.clear();
    ASSERT_TRUE(tickets->Grabar(c, anterior, error)) << qPrintable(error);
    ASSERT_EQ(textos.size(), 3);
    for (const QString& t : textos)
        EXPECT_TRUE(t.contains("Fecha=02/04/2026")) << qPrintable(t);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 3);
}

TEST_P(ServicioTickets, AnInvoicedTicketIsNeitherEditedNorDeleted)
{
    LineaAlbaran(10, 1, 5, 21, "A", 900);
    LineaAlbaran(10, 2, 5, 21, "A", 0);
    EXPECT_EQ(tickets->MotivoNoEditar(10), "¡El ticket ya ha sido facturado!");
    QVariantMap anterior = servicio->LeerCabecera(10);
    QVariantMap c = anterior;
    c.insert("DtoEspecial", 4.0);
    QString error;
    EXPECT_FALSE(tickets->Grabar(c, anterior, error));
    EXPECT_EQ(error, "¡El ticket ya ha sido facturado!");
    EXPECT_FALSE(tickets->Eliminar(10, error));
    EXPECT_EQ(error, "No se puede eliminar el ticket Nº: 10 por estar ya facturado.");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 10").toInt(), 2);
    // A ticket not invoiced goes with its lines.
    Albaran(12);
    LineaAlbaran(12, 1, 5);
    EXPECT_EQ(tickets->MotivoNoEditar(12), "");
    ASSERT_TRUE(tickets->Eliminar(12, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 12").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 12").toInt(), 0);
}

// A line calculated for the quantity typed and saved with its movement: the kind by the sign, the
// absolute quantity, and the line's amount handed to the ledger (which values the goods itself).
TEST_P(ServicioTickets, ALineIsSavedWithItsStockMovement)
{
    servicio->Enlaces.InsertarMovimientoAlbaran = [this](const QString& t) {
        textos << t;
        return enlacesPrograma.InsertarMovimientoAlbaran(t);
    };
    // The customer's price of the article, which the quantity's calculation takes.
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta) VALUES (1, 'A', 10)");
    struct Caso {
        double cantidad;
        const char* movimiento; // kind, quantity
        const char* importe;    // the amount handed to the ledger
    };
    int linea = 0;
    for (const Caso& c : {Caso{-2, "EDV,2", "Importe=-20"}, Caso{0, "SV,0", "Importe=0"}, Caso{3, "SV,3", "Importe=30"}}) {
        SCOPED_TRACE(c.cantidad);
        textos.clear();
        QVariantMap l{{"NumeroAlbaran", 10}, {"Linea", ++linea}, {"CodigoArticulo", "A"}, {"Cantidad", c.cantidad}};
        QStringList cambiados{"Cantidad"};
        tickets->CalculoLineaTicket(servicio->LeerCabecera(10), l, cambiados, "Cantidad", 0);
        QString error;
        ASSERT_TRUE(tickets->GrabarLinea(10, l, {}, error)) << qPrintable(error);
        EXPECT_EQ(Texto(QString("SELECT TipoMovimiento, Cantidad FROM MOVIMTO WHERE NumeroDocumento = 10 "
                                "AND LineaDocumento = %1")
                            .arg(linea)),
                  c.movimiento);
        // The line handed back holds the movement numbers written on it.
        EXPECT_EQ(QString("%1,%2").arg(l.value("NumeroMovimiento").toInt()).arg(l.value("NumeroMovimientoEntrada").toInt()),
                  Texto(QString("SELECT NumeroMovimiento, NumeroMovimientoEntrada FROM LALBARAN WHERE NumeroAlbaran = 10 "
                                "AND Linea = %1")
                            .arg(linea)));
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos[0].split("\r\n").contains(c.importe)) << qPrintable(textos[0]);
        EXPECT_EQ(Leer(QString("SELECT CodigoCliente FROM LALBARAN WHERE NumeroAlbaran = 10 AND Linea = %1").arg(linea)).toInt(), 1);
    }
}

TEST_P(ServicioTickets, ATransferTicketMovesEachLineAndItsDeletionTakesBoth)
{
    servicio->Enlaces.InsertarMovimientoAlbaran = enlacesPrograma.InsertarMovimientoAlbaran;
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('T1', 'Tienda'), ('T2', 'Central')");
    Ejecutar("UPDATE ALBARAN SET CodigoAlmacenEntrada = 'T2' WHERE NumeroAlbaran = 10");
    QVariantMap l{{"Linea", 1}, {"CodigoArticulo", "A"}, {"CodigoAlmacenSalida", "T1"}, {"Cantidad", 4.0},
                  {"Precio", 2.5}, {"Importe", 10.0}};
    QString error;
    ASSERT_TRUE(tickets->GrabarLinea(10, l, {}, error)) << qPrintable(error);
    EXPECT_EQ(Texto("SELECT TipoMovimiento, CodigoAlmacen, Cantidad FROM MOVIMTO ORDER BY Numero"), "ST,T1,4;ET,T2,4");
    EXPECT_EQ(Texto("SELECT NumeroMovimiento, NumeroMovimientoEntrada FROM LALBARAN"),
              Texto("SELECT S.Numero, E.Numero FROM MOVIMTO S, MOVIMTO E WHERE S.TipoMovimiento = 'ST' AND "
                    "E.TipoMovimiento = 'ET'"));
    EXPECT_EQ(QString("%1,%2").arg(l.value("NumeroMovimiento").toInt()).arg(l.value("NumeroMovimientoEntrada").toInt()),
              Texto("SELECT NumeroMovimiento, NumeroMovimientoEntrada FROM LALBARAN"));
    ASSERT_TRUE(tickets->EliminarLinea(10, 1, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 0);
}

// Each step rounded to the currency's decimals, as a hand calculation gives it.
TEST_P(ServicioTickets, TheAmountRoundsEachStepToTheTicketsCurrency)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (3, 'Dinar', 1, 3)");
    struct Caso {
        double cantidad, precio, dto1, dto2, dto3;
        int moneda;
        double importe;
    };
    for (const Caso& c : {Caso{1, 100, 10, 5, 0, 1, 85.5}, Caso{3, 3.333, 0, 0, 0, 1, 10.0},
                          Caso{3, 3.333, 0, 0, 0, 3, 9.999}, Caso{7, 1.15, 3, 0, 0, 1, 7.81}}) {
        SCOPED_TRACE(c.importe);
        QVariantMap cabecera = servicio->LeerCabecera(10);
        cabecera.insert("CodigoMoneda", c.moneda);
        QVariantMap l{{"CodigoArticulo", "A"}, {"Cantidad", c.cantidad}, {"Precio", c.precio},
                      {"Dto1", c.dto1}, {"Dto2", c.dto2}, {"Dto3", c.dto3}};
        QStringList cambiados{"Precio"};
        tickets->CalculoLineaTicket(cabecera, l, cambiados, "Precio", 0);
        EXPECT_DOUBLE_EQ(l.value("Importe").toDouble(), c.importe);
    }
}

TEST_P(ServicioTickets, ABoxCodeGivesItsArticleAndIsPricedForTheCustomer)
{
    CajaDeSeis();
    PrecioCliente();
    Generales("IncorporarDAmpliadaVenta = 'SI'");
    QVariantMap l;
    QString error;
    ASSERT_TRUE(tickets->AgregarLineaRapida(10, "CAJA6", l, error)) << qPrintable(error);
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad, Precio, Dto1, Importe "
                    "FROM LALBARAN WHERE NumeroAlbaran = 10"),
              "1,A,Caja de seis,Seis unidades,6,4,10,21.6");
    EXPECT_EQ(textos.size(), 1);
    // A code that is neither an article nor a box is refused, nothing written.
    l.clear();
    EXPECT_FALSE(tickets->AgregarLineaRapida(10, "NADA", l, error));
    EXPECT_EQ(Mostrados().value(Mostrados().size() - 1), "No existe el Artículo");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 1);
}

// Each quick-entry line looks its code up afresh, whatever kind it is: the article's own code
// (with spaces around it too), its EAN code, its alternative code (before another article's
// drawing number), its drawing number, a box's, and a code no article has until one is created with it.
// The article the code names by any of them is read with the ticket's header: every article
// code's line costs the same statements, a box's one more (its own look-up).
TEST_P(ServicioTickets, EachQuickEntryLineLooksItsCodeUpAfresh)
{
    CajaDeSeis();
    Ejecutar("UPDATE ARTICULO SET CodigoEAN = '8400', NumeroPlano = 'X1' WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'X1', NumeroPlano = 'P9' WHERE Codigo = 'B'");
    struct Caso {
        const char* codigo;
        const char* articulo; // nullptr: refused
        double cantidad;
        const char* antes;    // run before the line
    };
    QMap<QString, qint64> sentencias;
    for (const Caso& c : {Caso{"A", "A", 1, nullptr}, Caso{" A ", "A", 1, nullptr}, Caso{"8400", "A", 1, nullptr},
                          Caso{"CAJA6", "A", 6, nullptr}, Caso{"B", "B", 1, nullptr}, Caso{"N", nullptr, 0, nullptr},
                          Caso{"N", "N", 1, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('N', 'Nuevo')"},
                          Caso{"8400", "A", 1, nullptr}, Caso{"X1", "B", 1, nullptr}, Caso{"P9", "B", 1, nullptr}}) {
        SCOPED_TRACE(c.codigo);
        if (c.antes)
            Ejecutar(c.antes);
        const int lineas = Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 10").toInt();
        const qint64 antes = Empresa().StatementCount();
        QVariantMap l;
        QString error;
        const bool grabada = tickets->AgregarLineaRapida(10, c.codigo, l, error);
        sentencias.insert(QString::fromLatin1(c.codigo), Empresa().StatementCount() - antes);
        ASSERT_EQ(grabada, c.articulo != nullptr) << qPrintable(error);
        if (!grabada) {
            EXPECT_EQ(Mostrados().value(Mostrados().size() - 1), "No existe el Artículo");
            EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 10").toInt(), lineas);
            continue;
        }
        EXPECT_EQ(Texto(QString("SELECT CodigoArticulo, Cantidad FROM LALBARAN WHERE NumeroAlbaran = 10 AND Linea = %1")
                            .arg(l.value("Linea").toInt())),
                  QString("%1,%2").arg(QString::fromLatin1(c.articulo)).arg(c.cantidad));
    }
    for (const char* codigo : {"8400", "X1", "P9"})
        EXPECT_EQ(sentencias.value(QString::fromLatin1(codigo)), sentencias.value(" A ")) << codigo;
    EXPECT_EQ(sentencias.value("CAJA6"), sentencias.value(" A ") + 1);
}

// The customer's conditions are read afresh for each quick-entry line: a condition changed
// between two lines of one ticket, of the same article, prices the next line by what it says.
TEST_P(ServicioTickets, EachQuickEntryLineIsPricedByTheConditionsAsTheyAreThen)
{
    TablasDeCondiciones();
    PrecioCliente();
    const QVariant desde = QDateTime(QDate(2000, 1, 1), QTime(0, 0)), hasta = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
    struct Caso {
        const char* cambio; // run before the line
        const char* precio; // the line's price and first discount
    };
    for (const Caso& c : {Caso{nullptr, "4,10"}, Caso{"UPDATE CLIEARTR SET PrecioVenta = 5", "5,10"},
                          Caso{"INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, "
                               "DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1) VALUES (1, 'A', 2, ?, ?, 1, 100, 6, 2)",
                               "6,2"},
                          Caso{"DELETE FROM CLIEARTR", "9,0"}, Caso{"UPDATE CLIEARTI SET PrecioVenta = 7", "7,0"}}) {
        SCOPED_TRACE(c.cambio ? c.cambio : "");
        if (c.cambio)
            Ejecutar(c.cambio, QString::fromLatin1(c.cambio).contains('?') ? QVariantList{desde, hasta} : QVariantList{});
        QVariantMap l;
        QString error;
        ASSERT_TRUE(tickets->AgregarLineaRapida(10, "A", l, error)) << qPrintable(error);
        EXPECT_EQ(Texto(QString("SELECT Precio, Dto1 FROM LALBARAN WHERE NumeroAlbaran = 10 AND Linea = %1")
                            .arg(l.value("Linea").toInt())),
                  QString::fromLatin1(c.precio));
    }
}

// The customer's own description of the article wins in a quick-entry line, whatever code the
// article was typed by; an article the customer has no description of keeps its own.
TEST_P(ServicioTickets, AQuickEntryLineTakesTheCustomersDescription)
{
    Ejecutar("UPDATE ARTICULO SET CodigoEAN = '8400', DescripcionAmpliada = 'Larga de A' WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, DescripcionAmpliada) "
             "VALUES (1, 'A', 'La A del cliente', 'Larga del cliente')");
    Generales("IncorporarDAmpliadaVenta = 'SI'");
    struct Caso {
        const char* codigo;
        const char* linea;
    };
    for (const Caso& c : {Caso{"8400", "A,La A del cliente,Larga del cliente"}, Caso{"A", "A,La A del cliente,Larga del cliente"},
                          Caso{"B", "B,Artículo B,"}}) {
        SCOPED_TRACE(c.codigo);
        QVariantMap l;
        QString error;
        ASSERT_TRUE(tickets->AgregarLineaRapida(10, c.codigo, l, error)) << qPrintable(error);
        EXPECT_EQ(Texto(QString("SELECT CodigoArticulo, Descripcion, DescripcionAmpliada FROM LALBARAN "
                                "WHERE NumeroAlbaran = 10 AND Linea = %1")
                            .arg(l.value("Linea").toInt())),
                  QString::fromUtf8(c.linea));
    }
}

// A line rung up by its code reads the ticket's header once, with its line number, and posts with
// it; it reads the customer's conditions of its article once, for its description, its check,
// taxes, commission and price; the series' VAT mode, the currency's decimals and the agent's
// commission are read once per ticket: every such line costs the same few statements, however
// long the ticket (54, 39, 22, 20, 10, 9, then 8 before).
TEST_P(ServicioTickets, AQuickEntryLineTakesTheSameStatementsEachTime)
{
    TablasDeCondiciones();
    PrecioCliente();
    const QList<qint64> sentencias = CostesLineasRapidas(3, &TSqlConnection::StatementCount);
    ASSERT_EQ(sentencias.size(), 3);
    EXPECT_EQ(sentencias[1], sentencias[2]);
    EXPECT_LE(sentencias[1], 7) << sentencias[1];
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 10").toInt(), 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 10").toInt(), 3);
}

// A line's commission is the ticket's agent's for the customer's commission number: read for the
// ticket's first line, and again when the ticket's agent changes and for another ticket.
TEST_P(ServicioTickets, ALinesCommissionIsTheTicketsAgentsForTheCustomer)
{
    Tabla("COMISION");
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (3, 'Tres'), (4, 'Cuatro')");
    Ejecutar("UPDATE CLIENTE SET Tarifa = 2 WHERE Codigo = 1");
    Ejecutar("INSERT INTO COMISION (CodigoAgente, NumeroComision, Comision) VALUES (3, 2, 7), (4, 2, 5), (4, 1, 9)");
    Albaran(11);
    struct Caso {
        int ticket;
        int agente;
        double comision;
    };
    for (const Caso& c : {Caso{10, 3, 7}, Caso{10, 3, 7}, Caso{10, 4, 5}, Caso{11, 3, 7}, Caso{10, 0, 0}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.ticket).arg(c.agente).toStdString());
        Ejecutar("UPDATE ALBARAN SET CodigoAgente = ? WHERE NumeroAlbaran = ?", {c.agente, c.ticket});
        QVariantMap l;
        QString error;
        ASSERT_TRUE(tickets->AgregarLineaRapida(c.ticket, "A", l, error)) << qPrintable(error);
        EXPECT_DOUBLE_EQ(Leer("SELECT Comision FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?",
                              {c.ticket, l.value("Linea")})
                             .toDouble(),
                         c.comision);
    }
}

// Posted with its real stock movement, a quick-entry line is written whole or not at all: a
// statement of its post that fails takes the line and its movement with it, and the next line
// posts as usual. Each line costs the same exchanges with the server, however long the ticket.
TEST_P(ServicioTickets, AQuickEntryLineAndItsStockMovementAreOneWhole)
{
    TablasDeCondiciones();
    PrecioCliente();
    // After the movement, the post also writes this warehouse (empty: nothing); its key taken, it fails.
    QString almacenInyectado;
    servicio->Enlaces.InsertarMovimientoAlbaran = [this, &almacenInyectado](const QString& texto) {
        const QString r = facturacion->InsertarMovimientoAlbaran(texto);
        if (almacenInyectado.isEmpty() || r.startsWith("Error:"))
            return r;
        const TSqlResult e =
            Empresa().Execute("INSERT INTO NALMACEN (Codigo, Nombre) VALUES (?, 'Inyectado')", {almacenInyectado});
        return e.ok ? r : QStringLiteral("Error: ") + e.error;
    };
    // The first two lines run some of their statements' texts for the first time (prepared, under
    // a savepoint of their own).
    const QList<qint64> idas = CostesLineasRapidas(4, &TSqlConnection::Exchanges);
    ASSERT_EQ(idas.size(), 4);
    EXPECT_EQ(idas[2], idas[3]);
    EXPECT_LE(idas[3], Empresa().Engine() == TSqlEngine::PostgreSQL ? 12 : 8) << idas[3];

    QVariantMap l;
    QString error;
    almacenInyectado = "Z1";
    ASSERT_TRUE(tickets->AgregarLineaRapida(10, "A", l, error)) << qPrintable(error);
    const QString antes = Estado();
    l.clear();
    EXPECT_FALSE(tickets->AgregarLineaRapida(10, "A", l, error));
    EXPECT_EQ(Estado(), antes);
    almacenInyectado.clear();
    l.clear();
    ASSERT_TRUE(tickets->AgregarLineaRapida(10, "A", l, error)) << qPrintable(error);
    EXPECT_EQ(l.value("Linea").toInt(), 6);
    EXPECT_EQ(Texto("SELECT Codigo FROM NALMACEN"), "Z1");
    // Six lines of one unit, each with its sale movement, the ledger's stock carried along.
    EXPECT_EQ(Texto("SELECT L.Linea, M.TipoMovimiento, M.Cantidad, M.StockArticulo FROM LALBARAN L "
                    "JOIN MOVIMTO M ON M.Numero = L.NumeroMovimiento WHERE L.NumeroAlbaran = 10 ORDER BY L.Linea"),
              "1,SV,1,-1;2,SV,1,-2;3,SV,1,-3;4,SV,1,-4;5,SV,1,-5;6,SV,1,-6");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 6);
}

TEST_P(ServicioTickets, TheLineChecksGiveTheirMessages)
{
    const QVariantMap cabecera = servicio->LeerCabecera(10);
    struct Caso {
        const char* columna;
        QVariantMap linea;
        const char* mensaje;
    };
    const QList<Caso> casos = {
        {"CodigoAlmacenSalida", {{"CodigoAlmacenSalida", "XX"}}, "No existe el Almacén"},
        {"CodigoArticulo", {{"CodigoArticulo", "ZZZ"}}, "No existe el Artículo"},
        {"TipoComision", {{"CodigoArticulo", "A"}, {"TipoComision", ""}},
         "¡ El valor \"\" de la columna \"Tipo Comisión\" no es correcto !"},
        {"TipoComision", {{"CodigoArticulo", "A"}, {"TipoComision", "Otra"}},
         "¡ El valor \"Otra\" de la columna \"Tipo Comisión\" no es correcto !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        sink.Clear();
        QVariantMap l = c.linea;
        QStringList cambiados{QString::fromLatin1(c.columna)};
        EXPECT_FALSE(tickets->ValidarLinea(cabecera, l, cambiados, c.columna, 0));
        EXPECT_EQ(Mostrados(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    // A kind of its list passes.
    QVariantMap l{{"CodigoArticulo", "A"}, {"TipoComision", "Importe Fijo"}};
    QStringList cambiados;
    EXPECT_TRUE(tickets->ValidarLinea(cabecera, l, cambiados, "TipoComision", 0));
}

// The touch counter resolves other codes before the check: the check itself takes the own code
// only, leaves the code as typed, and lets any commission kind through.
TEST_P(ServicioTickets, TheTouchCountersLineChecksTakeTheOwnCodeOnly)
{
    Ejecutar("UPDATE ARTICULO SET CodigoEAN = '8400' WHERE Codigo = 'A'");
    const QVariantMap cabecera = servicio->LeerCabecera(10);
    struct Caso {
        bool tactil;
        const char* codigo;
        bool valida;
        const char* queda;
        QStringList mensajes;
    };
    const QList<Caso> casos = {
        {false, "8400", true, "A", {}},
        {true, "8400", false, "8400", {"No existe el Artículo"}},
        {true, "A", true, "A", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.tactil).arg(c.codigo).toStdString());
        sink.Clear();
        tickets->Tactil = c.tactil;
        QVariantMap l{{"CodigoArticulo", c.codigo}};
        QStringList cambiados{"CodigoArticulo"};
        EXPECT_EQ(tickets->ValidarLinea(cabecera, l, cambiados, QString(), 0), c.valida);
        EXPECT_EQ(l.value("CodigoArticulo").toString(), c.queda);
        EXPECT_EQ(Mostrados(), c.mensajes);
    }
    for (bool tactil : {true, false}) {
        tickets->Tactil = tactil;
        QVariantMap l{{"CodigoArticulo", "A"}, {"TipoComision", "Otra"}};
        QStringList cambiados;
        EXPECT_EQ(tickets->ValidarLinea(cabecera, l, cambiados, "TipoComision", 0), tactil);
    }
    // The rectified invoices are checked without the customer.
    QList<int> clientes;
    servicio->Enlaces.ValidarNumeroFacturaRectificada = [&clientes](const QString&, int Cliente, double, const QString&) {
        clientes << Cliente;
        return false;
    };
    QVariantMap c = cabecera;
    c.insert("NumeroFacturaRectificada", "1");
    for (bool tactil : {true, false}) {
        tickets->Tactil = tactil;
        EXPECT_FALSE(tickets->ValidarCabecera(c));
    }
    EXPECT_EQ(clientes, QList<int>({0, cabecera.value("CodigoCliente").toInt()}));
    // The program's check: without a customer any invoice of that number will do.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (5, 2)");
    const auto& programa = enlacesPrograma.ValidarNumeroFacturaRectificada;
    ASSERT_TRUE(programa);
    EXPECT_TRUE(programa("5", 0, 0, {}));
    EXPECT_TRUE(programa("5", 2, 0, {}));
    sink.Clear();
    EXPECT_FALSE(programa("5", 1, 0, {}));
    EXPECT_FALSE(programa("6", 0, 0, {}));
    EXPECT_EQ(Mostrados(), QStringList({"¡El Número de Factura Rectificada 5 es incorrecto!",
                                        "¡El Número de Factura Rectificada 6 es incorrecto!"}));
}

TEST_P(ServicioTickets, AChangedLineWhoseNewMovementFailsKeepsItsOldOne)
{
    QVariantMap l{{"Linea", 1}, {"CodigoArticulo", "A"}, {"Cantidad", 3.0}, {"Precio", 2.0}, {"Importe", 6.0}};
    QString error;
    ASSERT_TRUE(tickets->GrabarLinea(10, l, {}, error)) << qPrintable(error);
    const QVariantMap anterior = servicio->LeerLinea(10, 1);
    const QString antes = Estado();
    QVariantMap cambiada = anterior;
    cambiada.insert("Cantidad", 5.0);
    cambiada.insert("Importe", 10.0);
    movimientoError = "Error: sin stock";
    EXPECT_FALSE(tickets->GrabarLinea(10, cambiada, anterior, error));
    EXPECT_TRUE(error.startsWith("¡ Movimiento no registrado !")) << qPrintable(error);
    EXPECT_EQ(Estado(), antes);
    // An invoiced line is neither changed nor deleted.
    Ejecutar("UPDATE LALBARAN SET NumeroFactura = 77");
    movimientoError.clear();
    const QVariantMap facturada = servicio->LeerLinea(10, 1);
    EXPECT_FALSE(tickets->GrabarLinea(10, cambiada, facturada, error));
    EXPECT_EQ(error, "¡Esta línea está asociada a la Factura Número 77!. Debe eliminar la factura para poder "
                     "modificar la línea del albarán.");
    EXPECT_FALSE(tickets->EliminarLinea(10, 1, error));
    EXPECT_EQ(error, "¡No se puede eliminar la línea: 10/1 por estar asociada a la factura Nº: 77!");
    EXPECT_EQ(Estado(), antes);
}

// A ticket never sets its note's carriage, weights or packages: whatever its lines do (a new
// line, the quick entry's box, a line changed, a line deleted, a header change that re-posts
// every line), the header keeps the carriage type it was made with and the figures it held, even
// with the sales module's reassignment wired into the delivery-note service, as the delivery-note
// window has it, and a customer whose paid-carriage threshold the ticket passes.
TEST_P(ServicioTickets, ATicketLeavesItsCarriageWeightAndPackagesAsTheyWere)
{
    servicio->Enlaces.AsignarEmbalajeYTransporte = enlacesPrograma.AsignarEmbalajeYTransporte;
    tickets = std::make_unique<TServicioTickets>(*servicio, *facturacion, *tpv);
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.125 WHERE Codigo = 'A'");
    Ejecutar("UPDATE CLIENTE SET TipoPortes = 'En Factura', PortesPagadosDesde = 1, ImportePortesPorDefecto = 12 "
             "WHERE Codigo = 1");
    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Debidos', ImportePortes = 0, PesoNeto = 7, NumeroBultos = 2 "
             "WHERE NumeroAlbaran = 10");
    CajaDeSeis();
    const QString antes = Texto("SELECT TipoPortes, ImportePortes, PesoNeto, NumeroBultos FROM ALBARAN "
                                "WHERE NumeroAlbaran = 10");
    QString error;
    const auto grabar = [&](int linea, double cantidad) {
        QVariantMap l{{"Linea", linea}, {"CodigoArticulo", "A"},    {"Cantidad", cantidad},
                      {"Precio", 20.0}, {"Importe", 20 * cantidad}, {"NumeroBultos", 1.0}};
        return tickets->GrabarLinea(10, l, {}, error);
    };
    struct Paso {
        const char* que;
        std::function<bool()> hacer;
    };
    const std::vector<Paso> pasos = {
        {"a new line", [&] { return grabar(1, 2); }},
        {"the box in quick entry", [&] {
             QVariantMap l;
             return tickets->AgregarLineaRapida(10, "CAJA6", l, error);
         }},
        {"a line changed", [&] {
             const QVariantMap anterior = servicio->LeerLinea(10, 1);
             QVariantMap l = anterior;
             l.insert("Cantidad", 5.0);
             l.insert("Importe", 100.0);
             return tickets->GrabarLinea(10, l, anterior, error);
         }},
        {"the header's date changed", [&] {
             const QVariantMap anterior = servicio->LeerCabecera(10);
             QVariantMap c = anterior;
             c.insert("Fecha", anterior.value("Fecha").toDateTime().addDays(-1));
             respuesta = true;
             return tickets->Grabar(c, anterior, error);
         }},
        {"a line deleted", [&] { return tickets->EliminarLinea(10, 1, error); }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        ASSERT_TRUE(p.hacer()) << qPrintable(error);
        EXPECT_EQ(Texto("SELECT TipoPortes, ImportePortes, PesoNeto, NumeroBultos FROM ALBARAN WHERE NumeroAlbaran = 10"),
                  antes);
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 10").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(ServicioTickets);

} // namespace
