// The checks of a delivery-note line on both engines, column by column and on the post: what
// fails, what only warns, the credit test with both totals in the base currency, and the
// lists the window offers (versions, shipping addresses, traceability references).
#include "AlbaranesFixture.h"

#include "stock/ObjetosServidorPendientes.h"

// Sets up a note, stock, a customer outside the EU and a work order, then asks the service to
// check single lines and compares the errors and warnings it returns. Comprobar builds the header
// and names the column being left; an empty column name stands for the post, which runs the checks
// together. Errors make a line invalid, while warnings leave it valid. The parameters in generales
// are read through a callback at the time of each check, so a test can change them between two
// calls. The last two tests leave the line checks and query the service for versions, addresses
// and traceability references.
class ComprobacionesAlbaran : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorPendientes();
        AlbaranesTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be tested here before anything uses the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"COBRO"})
            Tabla(QString::fromLatin1(t));
        // Note 10 is the one Comprobar names in its header and the one the risk test later adds a
        // pending line to.
        Albaran(10);
        Ejecutar("UPDATE PARAALMA SET ControlVersion = 'SI', ControlNumeroLote = 'SI'");
        // Has to follow the UPDATE, so that the stock module works with version and lot control
        // switched on.
        almacen->RefrescarParametros();
        // U1 here and work order 5 below are the known values of the case table; U9 and OT:99 are
        // left out on purpose to give the unknown ones.
        Ejecutar("INSERT INTO UBICCION (Ubicacion, Descripcion) VALUES ('U1', 'Pasillo 1')");
        Ejecutar("INSERT INTO ORDENF (NumeroOrden, Descripcion) VALUES (5, 'Reparación')");
        // The article knows its versions from its own list.
        Ejecutar("UPDATE ARTICULO SET CantidadMinimaEnvio = 5, OtrasVersiones = 'V1' WHERE Codigo = 'A'");
        // Customer 2 exists for the VAT cases: its origin is what makes a VAT or surcharge
        // percentage an error.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, CuentaContable) "
                 "VALUES (2, 'Fuera UE', 'Extracomunitario', 1, '4300002')");
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, TipoMovimiento, Cantidad, NumeroLote, Version, "
                 "NumeroDocumento, LineaDocumento) VALUES (1, 'A', '2026-03-01', 'EC', 10, 'L1', 'V1', 500, 2)");
        // The lambda looks the name up on each call, so assigning generales takes effect at once;
        // a name that is not in the map gives an empty text.
        facturacion->ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
    }

    // Takes the line by value, so whatever the service writes into it is lost to the caller. A
    // test that needs the values filled in calls ComprobarLinea itself. An empty anterior means
    // there is no earlier state of the line to subtract.
    TComprobacionLinea Comprobar(QVariantMap linea, const QString& columna, int cliente = 1,
                                 const QVariantMap& anterior = {}, double cambio = 1)
    {
        const QVariantMap cabecera{{"NumeroAlbaran", 10}, {"CodigoCliente", cliente}, {"Cambio", cambio}};
        return servicio->ComprobarLinea(cabecera, linea, anterior, columna);
    }

    QHash<QString, QString> generales;
};

TEST_P(ComprobacionesAlbaran, CadaColumnaFallaOAvisaSegunSuRegla)
{
    // One changed line and the whole text expected from it; an empty error or aviso means that
    // none may appear.
    struct TCaso
    {
        const char* nombre;
        QVariantMap cambios;
        QString columna;
        int cliente;
        QString error;
        QString aviso;
    };
    // Most rules come in pairs, one value that breaks the rule and one that keeps it. The quantity
    // pair sits on the border: with a minimum of 5, 2 warns and exactly 5 does not. The row that
    // puts 21 % VAT on customer 2 but leaves the Descripcion column shows that a column runs its
    // own check and not the VAT one.
    const QList<TCaso> casos = {
        {"ubicación desconocida", {{"Ubicacion", "U9"}}, "Ubicacion", 1, "¡No existe la Ubicacion!", ""},
        {"ubicación conocida", {{"Ubicacion", "U1"}}, "Ubicacion", 1, "", ""},
        {"almacén desconocido", {{"CodigoAlmacenSalida", "Z"}}, "CodigoAlmacenSalida", 1, "No existe el Almacén", ""},
        {"versión que el artículo no tiene", {{"Version", "V7"}}, "Version", 1, "", "No hay existencias del Artículo/Versión A/V7"},
        {"versión del artículo", {{"Version", "V1"}}, "Version", 1, "", ""},
        {"lote sin existencias", {{"NumeroLote", "L9"}}, "NumeroLote", 1, "", "No hay existencias del Artículo/Lote A/L9"},
        {"lote con existencias", {{"NumeroLote", "L1"}}, "NumeroLote", 1, "", ""},
        {"bajo la cantidad mínima", {{"Cantidad", 2.0}}, "Cantidad", 1, "",
         "La Cantidad introducida es inferior a la Cantidad Mínima de Envio del Artículo A"},
        {"en la cantidad mínima", {{"Cantidad", 5.0}}, "Cantidad", 1, "", ""},
        {"IVA fuera de la UE", {{"PorcentajeIVA", 21.0}}, "PorcentajeIVA", 2,
         "¡Una operación Extracomunitaria no puede llevar IVA (ni Recargo de Equivalencia)!", ""},
        {"recargo fuera de la UE", {{"PorcentajeIVA", 0.0}, {"PorcentajeRgo", 5.2}}, "PorcentajeRgo", 2,
         "¡Una operación Extracomunitaria no puede llevar IVA (ni Recargo de Equivalencia)!", ""},
        {"IVA fuera de la UE, otra columna", {{"PorcentajeIVA", 21.0}}, "Descripcion", 2, "", ""},
        {"sin IVA fuera de la UE", {{"PorcentajeIVA", 0.0}}, "PorcentajeIVA", 2, "", ""},
        {"orden de trabajo inexistente", {{"CodigoArticulo", "OT:99"}}, "CodigoArticulo", 1,
         "¡No existe la Orden de Trabajo!", ""},
        {"orden de trabajo existente", {{"CodigoArticulo", "OT:5"}}, "CodigoArticulo", 1, "", ""},
        {"tipo de comisión fuera de la lista", {{"TipoComision", "Otra"}}, "TipoComision", 1,
         "¡ El valor \"Otra\" de la columna \"Tipo Comisión\" no es correcto !", ""},
        {"tipo de comisión de la lista", {{"TipoComision", "Importe Fijo"}}, "TipoComision", 1, "", ""},
    };
    for (const TCaso& c : casos) {
        // Each case starts from a fresh line with quantity 6, above the minimum of 5, so nothing
        // but the changed values can cause a message.
        QVariantMap linea = NuevaLinea(1, "A", 6, 10);
        for (auto it = c.cambios.cbegin(); it != c.cambios.cend(); ++it)
            linea.insert(it.key(), it.value());
        const TComprobacionLinea r = Comprobar(linea, c.columna, c.cliente);
        // Joining the list compares it whole: a second, unexpected message would add a bar and its
        // text and fail the case.
        EXPECT_EQ(r.Errores.join('|'), c.error) << c.nombre;
        EXPECT_EQ(r.Avisos.join('|'), c.aviso) << c.nombre;
    }
    // The post runs every check: a bad location and a version without stock together.
    QVariantMap linea = NuevaLinea(1, "A", 6, 10);
    linea.insert("Ubicacion", "U9");
    linea.insert("Version", "V7");
    // With no column named, both faults must come back from one call: the error about the location
    // does not stop the later warning about the version. Quantity 6 is over the minimum, so that
    // check stays silent.
    const TComprobacionLinea r = Comprobar(linea, QString());
    EXPECT_EQ(r.Errores, QStringList{"¡No existe la Ubicacion!"});
    EXPECT_EQ(r.Avisos, QStringList{"No hay existencias del Artículo/Versión A/V7"});
}

TEST_P(ComprobacionesAlbaran, ElArticuloDelClienteSeResuelveYTraeSuVersionYAviso)
{
    Ejecutar("UPDATE ARTICULO SET Version = 'V3', TextoAviso = 'Frágil' WHERE Codigo = 'B'");
    QVariantMap linea = NuevaLinea(1, "B", 6, 10);
    // Called directly and not through Comprobar, because the service writes the article's version
    // into the line and the test has to read it back.
    TComprobacionLinea r = servicio->ComprobarLinea({{"CodigoCliente", 1}}, linea, {}, "CodigoArticulo");
    EXPECT_TRUE(r.Valida());
    EXPECT_EQ(linea.value("Version").toString(), "V3");
    EXPECT_EQ(r.TextoAviso, "Frágil");
    // An unknown article the user does not create stops the line.
    linea.insert("CodigoArticulo", "NOEXISTE");
    // Queues the answer to the question about creating the article, which the next check asks.
    sink.Script({"NO"});
    r = servicio->ComprobarLinea({{"CodigoCliente", 1}}, linea, {}, "CodigoArticulo");
    EXPECT_FALSE(r.Valida());
    EXPECT_TRUE(MensajeMostrado("No existe el Artículo. ¿Desea crearlo ahora?"));
}

TEST_P(ComprobacionesAlbaran, SinDescripcionNoHayRegistroTributario)
{
    QVariantMap linea = NuevaLinea(1, "A", 6, 10);
    // Three spaces and not an empty text: a description of blanks counts as none.
    linea.insert("Descripcion", "   ");
    EXPECT_TRUE(Comprobar(linea, QString()).Valida());
    for (const char* parametro : {"TieneTicketBAI", "TieneSDH"}) {
        // Replaces the whole map, so each turn has just one of the two parameters on and proves
        // that either is enough.
        generales = {{QString::fromLatin1(parametro), "SI"}};
        EXPECT_EQ(Comprobar(linea, QString()).Errores, QStringList{"¡Debe introducir la descripción de la línea!"})
            << parametro;
        // Only the post asks for it, and a line of nothing needs none.
        EXPECT_TRUE(Comprobar(linea, "Descripcion").Valida());
        // The copy keeps the blank description and sets both quantity and amount to 0, which is
        // what frees a line from the rule.
        QVariantMap vacia = linea;
        vacia.insert("Cantidad", 0.0);
        vacia.insert("Importe", 0.0);
        EXPECT_TRUE(Comprobar(vacia, QString()).Valida());
    }
}

TEST_P(ComprobacionesAlbaran, RiesgoConAmbosTotalesAlCambioEImpagados)
{
    const QString riesgo = "¡El riesgo supera el límite establecido para el cliente!";
    QVariantMap linea = NuevaLinea(1, "A", 1, 45); // 45 + 21 % = 54,45
    // Without risk control nothing is said.
    Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = 100, CuentaContable = '4300001' WHERE Codigo = 1");
    EXPECT_TRUE(Comprobar(linea, "Importe").Avisos.isEmpty());
    Parametro("ControlRiesgosCliente", "SI");
    struct TCaso
    {
        // A limiteCliente of 0 hands over to limiteDefecto; an anterior of 0 means the line is
        // new.
        double limiteCliente, limiteDefecto, cambio, anterior;
        bool avisa;
    };
    // The line is worth 54,45 with VAT. At a rate of 1 it stays under 100, at 2 it reaches 108,90
    // and warns. With an earlier amount of 40, 48,40 with VAT and 96,80 at that rate, the increase
    // is 12,10 and passes. In the last row even 163,35 raises nothing.
    for (const TCaso& c : QList<TCaso>{{100, 0, 1, 0, false},
                                       {100, 0, 2, 0, true},    // 108,90 in the base currency
                                       {100, 0, 2, 40, false},  // only the increase counts: 108,90 - 96,80
                                       {0, 50, 1, 0, true},     // no own limit: the default one
                                       {0, -1, 3, 0, false}}) { // a limit below 0: no test
        Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = ? WHERE Codigo = 1", {c.limiteCliente});
        Parametro("LimiteRiesgoPorDefecto", c.limiteDefecto);
        const QVariantMap anterior = c.anterior == 0 ? QVariantMap() : NuevaLinea(1, "A", 1, c.anterior);
        const TComprobacionLinea r = Comprobar(linea, "Importe", 1, anterior, c.cambio);
        // Going over the limit is a warning, so the line must stay valid in every row.
        EXPECT_TRUE(r.Valida());
        EXPECT_EQ(r.Avisos.contains(riesgo), c.avisa) << c.limiteCliente << " " << c.cambio << " " << c.anterior;
    }
    // The risk already run up counts: a pending note of 50 leaves no room for the line.
    Parametro("LimiteRiesgoPorDefecto", 0.0);
    Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = 100 WHERE Codigo = 1");
    // The 50 of the pending note and the 54,45 of the line together pass the limit of 100, though
    // neither does alone.
    LineaAlbaran(10, 1, 50, 0);
    EXPECT_TRUE(Comprobar(linea, "Importe").Avisos.contains(riesgo));
    // Another column, or an amount of 0, does not run the test.
    EXPECT_TRUE(Comprobar(linea, "Precio").Avisos.isEmpty());
    linea.insert("Importe", 0.0);
    EXPECT_TRUE(Comprobar(linea, "Importe").Avisos.isEmpty());
    // Unpaid bills are reported beside the risk.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Cambio, Situacion, CodigoCuenta, "
             "FechaFactura, FechaVencimiento) VALUES (2026, 1, 1, 10, 1, 'Impagado', '4300001', '2026-03-01', "
             "'2026-04-01')");
    // The amount must be other than 0 again, or the test would not run and the unpaid bill would
    // go unreported.
    linea.insert("Importe", 1.0);
    // A limit far above the amounts keeps the risk warning away, so the list holds the unpaid
    // bills and nothing else. The bill is tied to the customer by the account 4300001 set at the
    // start.
    Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = 100000 WHERE Codigo = 1");
    EXPECT_EQ(Comprobar(linea, "Importe").Avisos, QStringList{"¡El cliente tiene efectos impagados!"});
}

TEST_P(ComprobacionesAlbaran, VersionesYDireccionesDelCliente)
{
    // The list repeats the article's own version V1 and has a blank line. The result puts the own
    // version first, then V2 and V3, without the repeat or the blank.
    Ejecutar("UPDATE ARTICULO SET Version = 'V1', OtrasVersiones = ? WHERE Codigo = 'A'", {"V2\r\nV1\r\n\r\nV3"});
    EXPECT_EQ(servicio->VersionesArticulo("A"), (QStringList{"V1", "V2", "V3"}));
    EXPECT_TRUE(servicio->VersionesArticulo("").isEmpty());

    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion, Poblacion) VALUES "
             "(1, 'Envio', '2', 'Almacén Norte', 'C/ Norte 2', 'Bilbao'), "
             "(1, 'Envio', '1', 'Central', 'C/ Mayor 1', 'Vitoria'), "
             "(1, 'Factura', '3', 'Administración', 'C/ Sur 3', 'Getxo')");
    // Address 2 was inserted before address 1, so the order checked below is by code and not by
    // insertion; the invoice address is left out.
    const auto direcciones = servicio->DireccionesEnvio(1);
    // Fatal, because the next lines index the list.
    ASSERT_EQ(direcciones.size(), 2);
    EXPECT_EQ(direcciones[0].first, "1");
    EXPECT_EQ(direcciones[1].second, "C/ Norte 2");
    QVariantMap cabecera;
    // Copies by customer and code into a header that starts empty, so the values read below can
    // come from nowhere else.
    ASSERT_TRUE(servicio->CopiarDireccionEnvio(1, "2", cabecera));
    EXPECT_EQ(cabecera.value("CodigoDireccionEnvio").toString(), "2");
    EXPECT_EQ(cabecera.value("Poblacion").toString(), "Bilbao");
    EXPECT_FALSE(servicio->CopiarDireccionEnvio(1, "3", cabecera)); // not a shipping address
}

TEST_P(ComprobacionesAlbaran, ReferenciasDeTrazabilidadDeUnLote)
{
    Ejecutar("UPDATE ARTICULO SET EmitirCertificadoCalidad = 'SI' WHERE Codigo = 'A'");
    // Lot L1 of A comes from receipt 500 and from manufacturing order 77, and part of it was sold.
    // The receipt of lot L2 must stay out of a search by lot. Movement 5 is the order consuming
    // lot LC of component C, the link the second half follows.
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, TipoMovimiento, Cantidad, NumeroLote, "
             "NumeroDocumento, LineaDocumento) VALUES "
             "(2, 'A', '2026-03-02', 'EOF', 5, 'L1', 77, 0), (3, 'A', '2026-03-03', 'SV', -1, 'L1', 10, 1), "
             "(4, 'A', '2026-03-04', 'EC', 3, 'L2', 501, 1), (5, 'C', '2026-03-02', 'SOF', -2, 'LC', 77, 1)");
    // Without the manufacturing tables the order covers all its operations and nothing more.
    EXPECT_EQ(servicio->ReferenciasTrazabilidad(1, "A", "L1"), "500\r\n500/2\r\nOF:77/0,OF:77/9999");
    // With them, the goods receipts of the lots its components consumed.
    Tabla("CORDEN");
    Tabla("LENTRADA");
    // Only C is a component of type Pieza; X is an operation.
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Tipo) VALUES "
             "(77, 'A', 1, 'C', 'Pieza'), (77, 'A', 2, 'X', 'Operacion')");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, NumeroLote) VALUES "
             "(600, 3, 'C', 'LC'), (601, 1, 'C', 'OTRO')");
    EXPECT_EQ(servicio->ReferenciasTrazabilidad(1, "A", "L1"), "500\r\n500/2\r\n600/3\r\nOF:77/0,OF:77/9999");
    // The last-inspection mode traces the article whatever the lot.
    servicio->Enlaces.ModoBusquedaCertificados = [] { return QStringLiteral("Ultima Inspeccion"); };
    // 501/1 belongs to lot L2, so finding it while asking for L1 shows that the lot no longer
    // filters.
    EXPECT_TRUE(servicio->ReferenciasTrazabilidad(1, "A", "L1").contains("501/1"));
    // Removing the callback goes back to the search by lot for the checks that follow.
    servicio->Enlaces.ModoBusquedaCertificados = nullptr;
    // No lot, or an article that carries no certificate: nothing.
    EXPECT_TRUE(servicio->ReferenciasTrazabilidad(1, "A", "").isEmpty());
    // Lot L1 gave references a moment ago, so the empty result can only come from the article's
    // certificate flag.
    Ejecutar("UPDATE ARTICULO SET EmitirCertificadoCalidad = 'NO' WHERE Codigo = 'A'");
    EXPECT_TRUE(servicio->ReferenciasTrazabilidad(1, "A", "L1").isEmpty());
}

INSTANTIATE_FOR_ENGINES(ComprobacionesAlbaran);
