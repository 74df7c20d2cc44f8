// The ticket's header rules over the delivery-note services on real databases: numbering with
// and without series, the customer copy, the header checks and their messages, the re-post of
// the lines on a change of date (all or nothing) and the refusals of invoiced tickets.
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "pos/TMDPuntoVenta.h"
#include "pos/windows/ServicioTickets.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"


namespace
{

class ServicioTickets : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPUNT", "CAJAARTI", "EFECTIVO", "FPAGO", "ENTIDAD"})
            Tabla(QString::fromLatin1(t));
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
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
        CodigoUsuarioActivo.clear();
        AlbaranesTest::TearDown();
    }
    void Generales(const QString& asignaciones)
    {
        Ejecutar("UPDATE PARAGENE SET " + asignaciones);
        modulo->ParamGeneralesAfterPost();
    }
    QStringList Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos;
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

INSTANTIATE_FOR_ENGINES(ServicioTickets);

} // namespace
