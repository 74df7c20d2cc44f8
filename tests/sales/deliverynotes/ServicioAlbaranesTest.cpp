// The delivery-note services on both engines: numbering, customer defaults, line posts with
// their movements, order states, eco-tax lines and work-order links, all-or-nothing under an
// injected fault, header re-posting, whole-note deletion and the changes of invoiced notes.
#include "AlbaranesFixture.h"

#include "core/data/routines/RutinasComunes.h"

class ServicioAlbaranes : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(10);
    }
};

TEST_P(ServicioAlbaranes, NumeroNuevoConYSinSerieYNumeracionSinColisiones)
{
    int numero = 0, fpago = 0;
    QString modalidad, error;
    ASSERT_TRUE(servicio->NumeroNuevo({}, numero, fpago, modalidad, error));
    EXPECT_EQ(numero, 11);
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (7, 4, 5, 'Exento')");
    Parametro("Series", "SI");
    struct TCaso { QString texto; int numero; };
    for (const TCaso& c : QList<TCaso>{{"7", 7001}, {"", -1}, {"9", -1}, {"7' OR '1'='1", -1}, {" 7 ", 7001}}) {
        error.clear();
        EXPECT_EQ(servicio->NumeroNuevo(c.texto, numero, fpago, modalidad, error), c.numero > 0) << qPrintable(c.texto);
        EXPECT_EQ(numero, c.numero) << qPrintable(c.texto);
        EXPECT_EQ(error.isEmpty(), c.numero > 0);
    }
    ASSERT_TRUE(servicio->NumeroNuevo("7", numero, fpago, modalidad, error));
    EXPECT_EQ(fpago, 5);
    EXPECT_EQ(modalidad, "Exento");

    // Another workstation took 7001 and 7002 meanwhile: the header moves on and says so.
    Albaran(7001);
    Albaran(7002);
    QVariantMap cabecera = {{"NumeroAlbaran", 7001}, {"CodigoCliente", 1},
                            {"Fecha", QDateTime(QDate(2026, 3, 1), QTime())}, {"CodigoMoneda", 1}, {"Cambio", 1.0}};
    bool reasignado = false;
    ASSERT_TRUE(servicio->GrabarCabecera(cabecera, {}, {}, error, &reasignado)) << qPrintable(error);
    EXPECT_TRUE(reasignado);
    EXPECT_EQ(cabecera.value("NumeroAlbaran").toInt(), 7003);
    EXPECT_TRUE(MensajeMostrado("reasignado con el número 7003"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 7003").toInt(), 1);
}

// A number taken at the end of a series never moves the note into the next series: the
// series' range is the limit, and a full series is refused, by the service and by the window's
// number proposal alike.
TEST_P(ServicioAlbaranes, LaNumeracionNoSaleDeSuSerie)
{
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (1, 4), (2, 4)");
    Parametro("Series", "SI");
    Albaran(1998);
    const auto cabecera = [](int numero) {
        return QVariantMap{{"NumeroAlbaran", numero}, {"CodigoCliente", 1},
                           {"Fecha", QDateTime(QDate(2026, 3, 1), QTime())}, {"CodigoMoneda", 1}, {"Cambio", 1.0}};
    };
    // 1998 is taken: the note moves on to 1999, the series' last number.
    QString error;
    QVariantMap c = cabecera(1998);
    ASSERT_TRUE(servicio->GrabarCabecera(c, {}, {}, error)) << qPrintable(error);
    EXPECT_EQ(c.value("NumeroAlbaran").toInt(), 1999);
    // Now 1999 is taken too: 2000 belongs to series 2, so the note is refused.
    struct TCaso { int numero; QString error; };
    const QString completa = "¡ La Serie 1 está completa: no quedan números libres entre el 1000 y el 1999 !";
    for (const TCaso& caso : QList<TCaso>{{1998, completa}, {1999, completa}}) {
        c = cabecera(caso.numero);
        error.clear();
        EXPECT_FALSE(servicio->GrabarCabecera(c, {}, {}, error));
        EXPECT_EQ(error, caso.error);
        EXPECT_EQ(c.value("NumeroAlbaran").toInt(), caso.numero);
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran >= 2000").toInt(), 0);
    // The window's proposal follows the same rule.
    const TNumerosAlbaran numeros = servicio->NumerosDesde(1998);
    EXPECT_EQ(numeros(0), 1998);
    EXPECT_EQ(numeros(1), 1999);
    EXPECT_EQ(numeros(2), -1);
    EXPECT_EQ(numeros.SerieCompleta(), completa);
    // A full series gives no number for a new note.
    int numero = 0, fpago = 0;
    QString modalidad;
    error.clear();
    EXPECT_FALSE(servicio->NumeroNuevo("1", numero, fpago, modalidad, error));
    EXPECT_EQ(error, completa);
    error.clear();
    ASSERT_TRUE(servicio->NumeroNuevo("2", numero, fpago, modalidad, error)) << qPrintable(error);
    EXPECT_EQ(numero, 2001);
    // Without series the numbers simply go on.
    Parametro("Series", "NO");
    EXPECT_EQ(servicio->NumerosDesde(1999)(1), 2000);
}

// A note of a customer that does not exist is refused and leaves nothing.
TEST_P(ServicioAlbaranes, ClienteInexistenteRechazado)
{
    QVariantMap c = {{"NumeroAlbaran", 20}, {"CodigoCliente", 99999}, {"Fecha", QDateTime(QDate(2026, 3, 1), QTime())},
                     {"CodigoMoneda", 1}, {"Cambio", 1.0}};
    QString error;
    EXPECT_FALSE(servicio->GrabarCabecera(c, {}, {}, error));
    EXPECT_EQ(error, "¡ No existe el cliente !");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 20").toInt(), 0);
}

TEST_P(ServicioAlbaranes, ValidacionDeCabecera)
{
    struct TCaso { QDate fecha; int cliente; bool nueva; QString pais; double portes; QString tipo; QString error; };
    Ejecutar("INSERT INTO PAIS (Codigo, Nombre) VALUES ('ES', 'España')");
    const QList<TCaso> casos = {
        {{1989, 12, 31}, 1, true, "", 0, "", "¡La Fecha no es válida!"},
        {{1990, 1, 1}, 1, true, "", 0, "", ""},
        {{2026, 1, 1}, 0, true, "", 0, "", "¡Debe asignar el Código del Cliente!"},
        {{2026, 1, 1}, 0, false, "ES", 0, "", ""},
        {{2026, 1, 1}, 1, true, "XX", 0, "", "¡No existe el Código de País!"},
        {{2026, 1, 1}, 1, true, "", 5, "", "¡Debe rellenar el Tipo de Portes"},
        {{2026, 1, 1}, 1, true, "", 5, "Pagados", ""},
    };
    for (const TCaso& c : casos) {
        QVariantMap cab = {{"Fecha", QDateTime(c.fecha, QTime())}, {"CodigoCliente", c.cliente}, {"CodigoPais", c.pais},
                           {"ImportePortes", c.portes}, {"TipoPortes", c.tipo}};
        const QStringList errores = servicio->ValidarCabecera(cab, c.nueva);
        if (c.error.isEmpty())
            EXPECT_TRUE(errores.isEmpty()) << qPrintable(errores.join('|'));
        else
            EXPECT_TRUE(errores.join('|').contains(c.error)) << qPrintable(errores.join('|'));
    }
    // Rectified invoices: commas normalised, blanks dropped, type and key required; none clears them.
    EXPECT_EQ(TServicioAlbaranes::NormalizarFacturaRectificada("1,,2,", false), "1,2");
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (1, 1), (2, 1)");
    QVariantMap cab = {{"Fecha", QDateTime(QDate(2026, 1, 1), QTime())}, {"CodigoCliente", 1},
                       {"NumeroFacturaRectificada", "1, ,2,"}};
    QStringList errores = servicio->ValidarCabecera(cab, false);
    EXPECT_EQ(cab.value("NumeroFacturaRectificada").toString(), "1,2");
    EXPECT_EQ(errores.size(), 2) << qPrintable(errores.join('|'));
    cab.insert("NumeroFacturaRectificada", "3");
    cab.insert("TipoFacturaRectificativa", "Sustitucion");
    cab.insert("ClaveTipoFactura", "R1");
    EXPECT_FALSE(servicio->ValidarCabecera(cab, false).isEmpty());
    cab.insert("NumeroFacturaRectificada", "");
    EXPECT_TRUE(servicio->ValidarCabecera(cab, false).isEmpty());
    EXPECT_EQ(cab.value("TipoFacturaRectificativa").toString(), "");
    EXPECT_EQ(cab.value("ClaveTipoFactura").toString(), "");
}

TEST_P(ServicioAlbaranes, DatosDelCliente)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, CodigoFPago, TipoPortes, ImportePortesPorDefecto, "
             "Direccion) VALUES (2, 'Dos', 99, 4, 'En Factura', 12.5, 'Calle Propia')");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Direccion) VALUES "
             "(1, 'Envio', '1', 'Envio Uno'), (1, 'Envio', '3', 'Envio Tres'), (2, 'Envio', '2', 'Envio Dos')");
    QVariantMap c1, c2;
    ASSERT_TRUE(servicio->DatosCliente(1, 0, {}, c1));
    EXPECT_EQ(c1.value("CodigoDireccionEnvio").toString(), "1");
    EXPECT_EQ(c1.value("Direccion").toString(), "Envio Uno");
    EXPECT_EQ(c1.value("CodigoFPago").toInt(), 3);
    EXPECT_EQ(c1.value("Cambio").toDouble(), 1.0);
    EXPECT_FALSE(c1.contains("ImportePortes"));
    ASSERT_TRUE(servicio->DatosCliente(2, 8, {}, c2));
    EXPECT_EQ(c2.value("CodigoDireccionEnvio").toString(), "");
    EXPECT_EQ(c2.value("Direccion").toString(), "Calle Propia");
    EXPECT_EQ(c2.value("CodigoFPago").toInt(), 8); // the series' payment term first
    EXPECT_EQ(c2.value("ImportePortes").toDouble(), 12.5);
    EXPECT_EQ(c2.value("Cambio").toDouble(), 1.0); // currency 99 does not exist
    QVariantMap nada;
    EXPECT_FALSE(servicio->DatosCliente(77, 0, {}, nada));
}

TEST_P(ServicioAlbaranes, LineaConMovimientosYEstadoDePedido)
{
    QVariantMap linea = NuevaLinea(1, "A", 2, 10);
    linea.insert("NumeroRegistro", 500);
    linea.insert("LineaRegistro", 3);
    ASSERT_TRUE(Grabar(10, linea)) << qPrintable(ultimoError);
    QVariantMap anterior = servicio->LeerLinea(10, 1);
    EXPECT_EQ(anterior.value("NumeroMovimiento").toInt(), 1);
    EXPECT_EQ(anterior.value("CodigoCliente").toInt(), 1);
    EXPECT_EQ(pedidos, QStringList{"500/3"});
    EXPECT_TRUE(textos.value(0).contains("NumeroAlbaran=10\r\nLinea=1"));

    // A description alone keeps the movement and the order state.
    QVariantMap cambio = anterior;
    cambio.insert("Descripcion", "Otra");
    ASSERT_TRUE(Grabar(10, cambio, anterior));
    EXPECT_EQ(textos.size(), 1);
    EXPECT_EQ(Leer("SELECT NumeroMovimiento FROM LALBARAN WHERE Linea = 1").toInt(), 1);
    // A price alone: no order state either.
    anterior = servicio->LeerLinea(10, 1);
    cambio = anterior;
    cambio.insert("Precio", 11.0);
    ASSERT_TRUE(Grabar(10, cambio, anterior));
    EXPECT_EQ(pedidos.size(), 1);
    // A quantity: the old movement goes, a new one comes, the order follows.
    anterior = servicio->LeerLinea(10, 1);
    cambio = anterior;
    cambio.insert("Cantidad", 5.0);
    ASSERT_TRUE(Grabar(10, cambio, anterior));
    EXPECT_EQ(pedidos.size(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 1);
    EXPECT_EQ(Leer("SELECT Cantidad FROM MOVIMTO").toDouble(), -5.0);
    EXPECT_EQ(Leer("SELECT NumeroMovimiento FROM LALBARAN WHERE Linea = 1").toInt(), Leer("SELECT Numero FROM MOVIMTO").toInt());
}

TEST_P(ServicioAlbaranes, ElPedidoServidoSigueAlAlbaranConLosEnlacesDelPrograma)
{
    // The program's order hooks: the order line follows what the note ships, inside the note's
    // own transaction.
    servicio->Enlaces.ActualizarSituacionPedido = enlacesPrograma.ActualizarSituacionPedido;
    servicio->Enlaces.AsignaEstadoPendienteLPedido = enlacesPrograma.AsignaEstadoPendienteLPedido;
    servicio->Enlaces.AsignaEstadoPedido = enlacesPrograma.AsignaEstadoPedido;
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (500, 1, 'Pendiente')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado) "
             "VALUES (500, 3, 'A', 2, 'Pendiente')");
    const auto estados = [this] {
        return Texto("SELECT L.Estado, P.Estado FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro");
    };
    QVariantMap linea = NuevaLinea(1, "A", 2, 10);
    linea.insert("NumeroRegistro", 500);
    linea.insert("LineaRegistro", 3);
    ASSERT_TRUE(Grabar(10, linea)) << qPrintable(ultimoError);
    EXPECT_EQ(estados(), "Terminado,Terminado");
    // Less shipped: the user decides whether the finished line is pending again.
    for (const QString respuesta : {"NO", "SI"}) {
        const QVariantMap anterior = servicio->LeerLinea(10, 1);
        QVariantMap cambio = anterior;
        cambio.insert("Cantidad", anterior.value("Cantidad").toDouble() - 0.5);
        sink.Script({respuesta});
        ASSERT_TRUE(Grabar(10, cambio, anterior)) << qPrintable(ultimoError);
        EXPECT_EQ(estados(), respuesta == "SI" ? "Pendiente,Pendiente" : "Terminado,Terminado");
    }
    QString error;
    Ejecutar("UPDATE LPEDIDO SET Estado = 'Anulado'");
    ASSERT_TRUE(servicio->EliminarLinea(10, 1, error)) << qPrintable(error);
    EXPECT_EQ(Texto("SELECT Estado FROM LPEDIDO"), "Pendiente");
}

TEST_P(ServicioAlbaranes, LineasDeUsuarioHasta8999)
{
    EXPECT_EQ(servicio->SiguienteLinea(10), 1);
    ASSERT_TRUE(Grabar(10, NuevaLinea(8999, "A", 1, 1)));
    EXPECT_EQ(servicio->SiguienteLinea(10), -1);
    EXPECT_FALSE(Grabar(10, NuevaLinea(9000, "A", 1, 1)));
    EXPECT_TRUE(ultimoError.contains("8999"));
    EXPECT_FALSE(Grabar(10, NuevaLinea(0, "A", 1, 1)));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 1);
}

TEST_P(ServicioAlbaranes, TresLotesDanTresLineas)
{
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "B", 1, 1)));
    QString error;
    const QList<int> lineas = servicio->DividirEnLotes(10, NuevaLinea(2, "A", 9, 2),
                                                       {{"L1", 4}, {"L2", 3}, {"L3", 2}}, error);
    EXPECT_EQ(lineas, (QList<int>{2, 3, 4})) << qPrintable(error);
    EXPECT_EQ(Texto("SELECT Linea, NumeroLote, Cantidad, Importe FROM LALBARAN WHERE CodigoArticulo = 'A' ORDER BY Linea"),
              "2,L1,4,8;3,L2,3,6;4,L3,2,4");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 4);
    // One lot that cannot be written: none is.
    movimientoError = "Error: lote";
    EXPECT_TRUE(servicio->DividirEnLotes(10, NuevaLinea(5, "A", 2, 2), {{"L4", 1}, {"L5", 1}}, error).isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 4);
}

TEST_P(ServicioAlbaranes, LineasDeEcotasaRegeneradasYAgregadas)
{
    Parametro("TieneImpuestoEcologico", "SI");
    Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco) VALUES ('A', 'ECO1'), ('B', 'ECO1')");
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('ECO1', 1, 0.5), ('ECO1', 2, 0.25)");
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "A", 2, 10))) << qPrintable(ultimoError);
    ASSERT_TRUE(Grabar(10, NuevaLinea(2, "B", 6, 10))) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE Linea >= 9000").toInt(), 1);
    EXPECT_EQ(Leer("SELECT Cantidad FROM LALBARAN WHERE Linea = 9000").toDouble(), 8.0);
    EXPECT_EQ(Leer("SELECT Importe FROM LALBARAN WHERE Linea = 9000").toDouble(), 2.0);
    EXPECT_EQ(Leer("SELECT NumeroMovimiento FROM LALBARAN WHERE Linea = 9000").toInt(), 0);
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(10, 2, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT Cantidad FROM LALBARAN WHERE Linea = 9000").toDouble(), 2.0);
    // A customer that is not domestic keeps what it had.
    Ejecutar("UPDATE CLIENTE SET Origen = 'Intracomunitario'");
    ASSERT_TRUE(servicio->EliminarLinea(10, 1, error));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE Linea = 9000").toInt(), 1);
}

TEST_P(ServicioAlbaranes, EnlaceConOrdenDeTrabajo)
{
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, NumeroAlbaran) VALUES (44, '3/1')");
    QVariantMap linea = NuevaLinea(2, "A", 1, 1);
    linea.insert("DescripcionAmpliada", "Texto\r\nOT:44");
    ASSERT_TRUE(Grabar(10, linea)) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT NumeroAlbaran FROM ORDENF").toString(), "3/1\r\n10/2");
    QVariantMap anterior = servicio->LeerLinea(10, 2);
    QVariantMap cambio = anterior;
    cambio.insert("DescripcionAmpliada", "Texto");
    ASSERT_TRUE(Grabar(10, cambio, anterior));
    EXPECT_EQ(Leer("SELECT NumeroAlbaran FROM ORDENF").toString(), "3/1");
    anterior = servicio->LeerLinea(10, 2);
    cambio.insert("DescripcionAmpliada", "OT:44");
    ASSERT_TRUE(Grabar(10, cambio, anterior));
    EXPECT_EQ(Leer("SELECT NumeroAlbaran FROM ORDENF").toString(), "3/1\r\n10/2");
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(10, 2, error));
    EXPECT_EQ(Leer("SELECT NumeroAlbaran FROM ORDENF").toString(), "3/1");
}

TEST_P(ServicioAlbaranes, UnFalloEnCualquierPasoDeUnaLineaLoDejaTodoComoEstaba)
{
    Parametro("TieneImpuestoEcologico", "SI");
    Parametro("AgregarPrecioAEspec", "SI");
    Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco) VALUES ('A', 'ECO1')");
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, NumeroAlbaran) VALUES (44, '')");
    QVariantMap base = NuevaLinea(1, "A", 2, 10);
    base.insert("NumeroRegistro", 500);
    ASSERT_TRUE(Grabar(10, base)) << qPrintable(ultimoError);
    const QVariantMap anterior = servicio->LeerLinea(10, 1);
    const QString antes = Estado();

    struct TFallo { const char* paso; std::function<void()> provocar; std::function<void()> reparar; };
    const QList<TFallo> fallos = {
        {"pedido", [this] { pedidoOk = false; }, [this] { pedidoOk = true; }},
        {"movimiento", [this] { movimientoError = "Error: sin stock"; }, [this] { movimientoError.clear(); }},
        {"ecotasa", [this] { Ejecutar("DROP TABLE TARIFA"); }, [this] { Tabla("TARIFA"); }},
        {"especificacion", [this] { respuesta = true; Ejecutar("DROP TABLE CLIEARTI"); },
         [this] { respuesta = false; Tabla("CLIEARTI"); }},
        {"orden", [this] { Ejecutar("DROP TABLE ORDENF"); }, [this] {
             Tabla("ORDENF");
             Ejecutar("INSERT INTO ORDENF (NumeroOrden, NumeroAlbaran) VALUES (44, '')");
         }},
        {"fila", [] {}, [] {}},
    };
    for (const TFallo& f : fallos) {
        f.provocar();
        QVariantMap cambio = anterior;
        cambio.insert("Cantidad", 7.0);
        cambio.insert("DescripcionAmpliada", "OT:44");
        if (QString(f.paso) == "fila")
            cambio.insert("Descripcion", QString(41, 'x')); // longer than its column
        EXPECT_FALSE(Grabar(10, cambio, anterior)) << f.paso;
        EXPECT_FALSE(ultimoError.isEmpty()) << f.paso;
        f.reparar();
        EXPECT_EQ(Estado(), antes) << f.paso;
    }
    // A new line that fails leaves no row and no movement either.
    movimientoError = "Error: sin stock";
    EXPECT_FALSE(Grabar(10, NuevaLinea(2, "A", 1, 1)));
    movimientoError.clear();
    EXPECT_EQ(Estado(), antes);
}

TEST_P(ServicioAlbaranes, UnaTransaccionAbiertaSeCierraConAvisoAntesDeGrabar)
{
    marco->Database->StartTransaction();
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente) VALUES (20, 1)");
    marco->Database->MarcarTransaccionFallida();
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "A", 1, 1))) << qPrintable(ultimoError);
    EXPECT_TRUE(MensajeMostrado("Un proceso anterior no ha finalizado correctamente"));
    EXPECT_FALSE(marco->Database->InTransaction());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 20").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 1);
}

TEST_P(ServicioAlbaranes, EliminarLineaYAlbaranTodoONada)
{
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "A", 1, 1)));
    QVariantMap l2 = NuevaLinea(2, "B", 1, 1);
    l2.insert("NumeroRegistro", 500);
    l2.insert("LineaRegistro", 1);
    ASSERT_TRUE(Grabar(10, l2));
    Ejecutar("INSERT INTO LDECA (NumeroDocumento, TipoDocumentoAux, NumeroDocumentoAux) VALUES (1, 'Albaran', 10), "
             "(1, 'Albaran', 11)");
    const QString antes = Estado();
    QString error;
    // The order line cannot go back to pending: nothing is deleted.
    pedidoOk = false;
    EXPECT_FALSE(servicio->EliminarLinea(10, 2, error));
    EXPECT_FALSE(servicio->EliminarAlbaran(10, error));
    EXPECT_TRUE(error.contains("Se ha producido un error eliminando el registro 10"));
    pedidoOk = true;
    EXPECT_EQ(Estado(), antes);
    // A movement that cannot be deleted keeps the line.
    Ejecutar("DROP TABLE MOVIMTO");
    EXPECT_FALSE(servicio->EliminarLinea(10, 1, error));
    EXPECT_TRUE(error.contains("Movimiento")) << qPrintable(error);
    EXPECT_FALSE(servicio->EliminarAlbaran(10, error));
    Tabla("MOVIMTO");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 10").toInt(), 1);
    // The whole note goes with its lines and its road-transport links, and only those.
    ASSERT_TRUE(servicio->EliminarAlbaran(10, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 10").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDECA").toInt(), 1);
    EXPECT_TRUE(pedidos.contains("P500/1"));
    // An invoiced note stays.
    Albaran(12);
    LineaAlbaran(12, 1, 5, 21, "A", 900);
    EXPECT_FALSE(servicio->EliminarAlbaran(12, error));
    EXPECT_TRUE(error.contains("por estar ya facturado"));
    EXPECT_FALSE(servicio->EliminarLinea(12, 1, error));
}

TEST_P(ServicioAlbaranes, CambioDeFechaRepostaSoloLasLineasDeUsuario)
{
    Parametro("TieneImpuestoEcologico", "SI");
    Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco) VALUES ('A', 'ECO1')");
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "A", 2, 10)));
    ASSERT_TRUE(Grabar(10, NuevaLinea(2, "B", 1, 10)));
    textos.clear();
    QVariantMap anterior = servicio->LeerCabecera(10);
    QVariantMap cabecera = anterior;
    // Remarks only: no line is touched.
    cabecera.insert("Observaciones", "Nada");
    QString error;
    ASSERT_TRUE(servicio->GrabarCabecera(cabecera, anterior, {}, error)) << qPrintable(error);
    EXPECT_TRUE(textos.isEmpty());
    anterior = servicio->LeerCabecera(10);
    cabecera = anterior;
    cabecera.insert("Fecha", QDateTime(QDate(2026, 4, 2), QTime()));
    Ejecutar("UPDATE LALBARAN SET Importe = 1 WHERE Linea = 1");
    ASSERT_TRUE(servicio->GrabarCabecera(cabecera, anterior, "NO", error)) << qPrintable(error);
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].contains("Fecha=02/04/2026")) << qPrintable(textos[0]);
    EXPECT_EQ(Leer("SELECT Importe FROM LALBARAN WHERE Linea = 1").toDouble(), 1.0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE Linea = 9000").toInt(), 1);
    // "SI" recomputes the amounts; a failure re-posting a line keeps the old header and lines.
    anterior = servicio->LeerCabecera(10);
    cabecera = anterior;
    cabecera.insert("Fecha", QDateTime(QDate(2026, 4, 3), QTime()));
    const QString antes = Estado();
    movimientoError = "Error: no";
    EXPECT_FALSE(servicio->GrabarCabecera(cabecera, anterior, "SI", error));
    EXPECT_EQ(Estado(), antes);
    movimientoError.clear();
    ASSERT_TRUE(servicio->GrabarCabecera(cabecera, anterior, "SI", error));
    EXPECT_EQ(Leer("SELECT Importe FROM LALBARAN WHERE Linea = 1").toDouble(), 20.0);
}

TEST_P(ServicioAlbaranes, CambiosDeAlbaranesFacturados)
{
    Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (3, 'Rápidos')");
    LineaAlbaran(10, 1, 5, 21, "A", 900);
    LineaAlbaran(10, 2, 5, 21, "A", 0);
    EXPECT_EQ(facturacion->SituacionAlbaran(10), "ParcialmenteFacturado");
    QString error;
    ASSERT_TRUE(servicio->ModificarObservaciones(10, "Observaciones de Albarán=Frágil", error));
    EXPECT_EQ(Leer("SELECT Observaciones FROM ALBARAN").toString(), "Observaciones de Albarán=Frágil");
    // Without carriers both codes stay 0; the package count is a whole number.
    QString datos = servicio->DatosTransporte(10);
    EXPECT_TRUE(datos.startsWith("Transportista=\r\nReexpedidor=\r\nTransportistaReexpedidor=\r\n")) << qPrintable(datos);
    AsignarValorClave("NumeroBultos", "3,7", datos);
    AsignarValorClave("PesoBruto", "12,5", datos);
    ASSERT_TRUE(servicio->ModificarDatosTransporte(10, datos, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT CodigoTransporte FROM ALBARAN").toInt(), 0);
    EXPECT_EQ(Leer("SELECT NumeroBultos FROM ALBARAN").toDouble(), 3.0);
    EXPECT_EQ(Leer("SELECT PesoBruto FROM ALBARAN").toDouble(), 12.5);
    AsignarValorClave("Transportista", "Rápidos|3", datos);
    ASSERT_TRUE(servicio->ModificarDatosTransporte(10, datos, error));
    EXPECT_TRUE(servicio->DatosTransporte(10).startsWith("Transportista=Rápidos|3"));
    ASSERT_TRUE(servicio->ModificarDescripcionAmpliada(10, 1, "Nueva", error));
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM LALBARAN WHERE Linea = 1").toString(), "Nueva");
    // The invoiced line itself stays closed.
    QVariantMap anterior = servicio->LeerLinea(10, 1);
    QVariantMap cambio = anterior;
    cambio.insert("Cantidad", 9.0);
    EXPECT_FALSE(Grabar(10, cambio, anterior));
    EXPECT_TRUE(ultimoError.contains("asociada a una Factura"));
}

TEST_P(ServicioAlbaranes, MovimientosDelModuloDeVentas)
{
    // The sales module's own movements: a sale, replaced when the quantity changes, gone with
    // the line.
    servicio->Enlaces.InsertarMovimientoAlbaran = enlacesPrograma.InsertarMovimientoAlbaran;
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "A", 2, 10))) << qPrintable(ultimoError);
    const QVariantMap anterior = servicio->LeerLinea(10, 1);
    ASSERT_NE(anterior.value("NumeroMovimiento").toInt(), 0);
    EXPECT_EQ(Leer("SELECT TipoMovimiento FROM MOVIMTO").toString(), "SV");
    EXPECT_EQ(Leer("SELECT Cantidad FROM MOVIMTO").toDouble(), 2.0);
    QVariantMap cambio = anterior;
    cambio.insert("Cantidad", 5.0);
    ASSERT_TRUE(Grabar(10, cambio, anterior)) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 1);
    EXPECT_EQ(Leer("SELECT Cantidad FROM MOVIMTO").toDouble(), 5.0);
    EXPECT_EQ(Leer("SELECT NumeroMovimiento FROM LALBARAN").toInt(), Leer("SELECT Numero FROM MOVIMTO").toInt());
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(10, 1, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
}

// The sales module's own movements are written before their line, which then carries their
// numbers; any other hook writes them on the line already written. Both roads leave the same
// line (NULL told apart from 0 and empty), movements, ledger and warehouse rows: a sale, a
// return, a transfer to the header's entry warehouse, a quantity changed, a changed transfer
// and an article that moves no stock. The own road takes fewer statements; a line that fails
// to be written after its movements leaves nothing of either.
TEST_P(ServicioAlbaranes, LosMovimientosPropiosAntesDeSuLineaDejanLoMismo)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, Comportamiento) VALUES ('S', 'Servicio', 'Sin Movimientos')");
    const auto filas = [this](const char* sql) {
        QStringList t;
        const TSqlResult r = Empresa().Execute(QString::fromLatin1(sql));
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows)
            for (const QVariant& v : f)
                t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return t.join(',');
    };
    const std::function<QString(const QString&)> porTexto = [this](const QString& texto) {
        return facturacion->InsertarMovimientoAlbaran(texto);
    };
    struct Caso {
        const char* nombre;
        const char* entrada; // the header's entry warehouse
        const char* articulo;
        double cantidad;
        double cambio; // the quantity it is changed to afterwards (0: none)
    };
    for (const Caso& c : {Caso{"venta", "", "A", 2, 0}, Caso{"devolución", "", "A", -2, 0}, Caso{"traspaso", "T1", "A", 3, 0},
                          Caso{"cambio", "", "A", 2, 5}, Caso{"traspaso cambiado", "T1", "B", 1, 4},
                          Caso{"sin stock", "", "S", 1, 0}}) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("UPDATE ALBARAN SET CodigoAlmacenEntrada = ? WHERE NumeroAlbaran = 10", {QString::fromLatin1(c.entrada)});
        QStringList estados;
        QList<qint64> sentencias;
        for (bool propio : {false, true}) {
            for (const char* t : {"LALBARAN", "MOVIMTO", "ALMACEN"})
                Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            servicio->Enlaces.InsertarMovimientoAlbaran = propio ? enlacesPrograma.InsertarMovimientoAlbaran : porTexto;
            const qint64 antes = Empresa().StatementCount();
            ASSERT_TRUE(Grabar(10, NuevaLinea(1, c.articulo, c.cantidad, 10))) << qPrintable(ultimoError);
            if (c.cambio != 0) {
                const QVariantMap anterior = servicio->LeerLinea(10, 1);
                QVariantMap cambio = anterior;
                cambio.insert("Cantidad", c.cambio);
                ASSERT_TRUE(Grabar(10, cambio, anterior)) << qPrintable(ultimoError);
            }
            sentencias << Empresa().StatementCount() - antes;
            estados << filas("SELECT * FROM LALBARAN ORDER BY Linea") + " | " + filas("SELECT * FROM MOVIMTO ORDER BY Numero") +
                           " | " + filas("SELECT * FROM ALMACEN ORDER BY CodigoArticulo, CodigoAlmacen");
        }
        EXPECT_EQ(estados[1], estados[0]);
        EXPECT_LT(sentencias[1], sentencias[0]);
    }
    // The movements are written, then the line fails (longer than its column): none of them stays.
    Ejecutar("UPDATE ALBARAN SET CodigoAlmacenEntrada = 'T1' WHERE NumeroAlbaran = 10");
    const QString antes = Estado() + filas("SELECT COUNT(*) FROM MOVIMTO");
    QVariantMap larga = NuevaLinea(2, "A", 1, 1);
    larga.insert("Descripcion", QString(41, 'x'));
    EXPECT_FALSE(Grabar(10, larga));
    EXPECT_FALSE(ultimoError.isEmpty());
    EXPECT_EQ(Estado() + filas("SELECT COUNT(*) FROM MOVIMTO"), antes);
}

// One service writes rows from maps of different keys in turn (new lines and changes, a key
// more or less, a key spelt in another case): each row gets the columns its own map names.
TEST_P(ServicioAlbaranes, CadaFilaSeEscribeConLasClavesDeSuPropioMapa)
{
    const struct
    {
        int linea;
        bool cambio;          // a change of the line written before (else a new line)
        const char* clave;    // a key put in (a change: taken out when no value)
        const char* valor;
        const char* descripcion;
    } pasos[] = {
        {1, false, nullptr, nullptr, nullptr},
        {2, false, "DescripcionAmpliada", "ampliada", nullptr},
        {3, false, nullptr, nullptr, nullptr},
        {4, false, "descripcionampliada", "minúsculas", nullptr},
        {2, true, "DescripcionAmpliada", nullptr, "otra"},
        {4, true, nullptr, nullptr, "cuarta"},
        {1, true, "DescripcionAmpliada", "añadida", nullptr},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.linea);
        const QVariantMap anterior = p.cambio ? servicio->LeerLinea(10, p.linea) : QVariantMap();
        QVariantMap linea = p.cambio ? anterior : NuevaLinea(p.linea, "A", p.linea, 10);
        if (p.clave && p.valor)
            linea.insert(QString::fromUtf8(p.clave), QString::fromUtf8(p.valor));
        else if (p.clave)
            linea.remove(QString::fromUtf8(p.clave));
        if (p.descripcion)
            linea.insert("Descripcion", QString::fromUtf8(p.descripcion));
        ASSERT_TRUE(Grabar(10, linea, anterior)) << qPrintable(ultimoError);
    }
    EXPECT_EQ(Texto("SELECT Linea, Descripcion, DescripcionAmpliada FROM LALBARAN WHERE NumeroAlbaran = 10 ORDER BY Linea"),
              QString::fromUtf8("1,Desc A,añadida;2,otra,ampliada;3,Desc A,;4,cuarta,minúsculas"));
}

TEST_P(ServicioAlbaranes, LaLineaReasignaLosPortesDelAlbaran)
{
    // The sales module's freight routine runs with each line: below no threshold the note
    // takes its customer's freight type.
    servicio->Enlaces.AsignarEmbalajeYTransporte = enlacesPrograma.AsignarEmbalajeYTransporte;
    Ejecutar("UPDATE CLIENTE SET TipoPortes = 'Debidos', PortesPagadosDesde = 0 WHERE Codigo = 1");
    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Pagados' WHERE NumeroAlbaran = 10");
    ASSERT_TRUE(Grabar(10, NuevaLinea(1, "A", 2, 10))) << qPrintable(ultimoError);
    EXPECT_EQ(Leer("SELECT TipoPortes FROM ALBARAN WHERE NumeroAlbaran = 10").toString(), "Debidos");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN").toInt(), 1);
}

// The note's base is read only against a paid-carriage threshold (the customer's, else the
// general one for a customer without freight terms); with none the weight alone is summed. Below,
// at and above each threshold the freight and the weight are as the whole totals give them.
TEST_P(ServicioAlbaranes, LosPortesSegunElUmbralYElPesoDeLasLineas)
{
    servicio->Enlaces.AsignarEmbalajeYTransporte = enlacesPrograma.AsignarEmbalajeYTransporte;
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.125 WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 3 WHERE Codigo = 'B'");
    struct TCaso
    {
        const char* tipoCliente;
        int desdeCliente;
        int desdeGeneral;
        const char* tipo;
    };
    // Lines worth 20 + 15: thresholds of 0 read no base.
    for (const TCaso& caso : {TCaso{"Debidos", 0, 0, "Debidos"}, TCaso{"Debidos", 30, 0, "Pagados"},
                              TCaso{"Debidos", 35, 0, "Pagados"}, TCaso{"Debidos", 100, 0, "Debidos"},
                              TCaso{"", 0, 30, "Pagados"}, TCaso{"", 0, 100, "Debidos"}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(caso.tipoCliente).arg(caso.desdeCliente).arg(caso.desdeGeneral).toStdString());
        Ejecutar("UPDATE PARAGENE SET TipoPortesVenta = 'Debidos', PortesPagadosDesdeVenta = ?", {caso.desdeGeneral});
        modulo->ParamGeneralesAfterPost();
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("UPDATE CLIENTE SET TipoPortes = ?, PortesPagadosDesde = ? WHERE Codigo = 1",
                 {QString::fromLatin1(caso.tipoCliente), caso.desdeCliente});
        Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Pagados', ImportePortes = 7, PesoNeto = 0 WHERE NumeroAlbaran = 10");
        ASSERT_TRUE(Grabar(10, NuevaLinea(1, "A", 4, 5))) << qPrintable(ultimoError);
        ASSERT_TRUE(Grabar(10, NuevaLinea(2, "B", 0.5, 30))) << qPrintable(ultimoError);
        EXPECT_EQ(Leer("SELECT TipoPortes FROM ALBARAN WHERE NumeroAlbaran = 10").toString(), caso.tipo);
        EXPECT_DOUBLE_EQ(Leer("SELECT PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 10").toDouble(), 2);
        for (const char* opciones : {"Todo", "SoloPeso"}) {
            std::array<double, 24> totales{};
            TMDFacturacion::LeerTotalesAlbaran(
                Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(10, ?)", {QString::fromLatin1(opciones)}).toString(),
                totales);
            EXPECT_DOUBLE_EQ(totales[8], 2) << opciones;
            EXPECT_DOUBLE_EQ(totales[5], std::string(opciones) == "Todo" ? 35 : 0) << opciones;
        }
    }
}

// The note's weight and packages are those of its lines as they stand after every kind of change
// (a new line, the same article and quantity twice, an article without mass, a line changed, a
// line deleted), whatever the header held before: summed afresh each time, never carried over.
TEST_P(ServicioAlbaranes, ElPesoYLosBultosSonLosDeSusLineasTrasCadaCambio)
{
    servicio->Enlaces.AsignarEmbalajeYTransporte = enlacesPrograma.AsignarEmbalajeYTransporte;
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.125 WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.1 WHERE Codigo = 'B'");
    const auto grabar = [&](int linea, const char* articulo, double cantidad, double bultos) {
        QVariantMap l = NuevaLinea(linea, articulo, cantidad, 2);
        l.insert("NumeroBultos", bultos);
        return Grabar(10, l);
    };
    const auto cambiar = [&](int linea, double cantidad) {
        const QVariantMap anterior = servicio->LeerLinea(10, linea);
        QVariantMap l = anterior;
        l.insert("Cantidad", cantidad);
        l.insert("Importe", 2 * cantidad);
        return Grabar(10, l, anterior);
    };
    struct Paso {
        const char* que;
        std::function<bool()> hacer;
        double peso, bultos;
    };
    const std::vector<Paso> pasos = {
        {"A x2", [&] { return grabar(1, "A", 2, 1); }, 0.25, 1},
        {"B x3", [&] { return grabar(2, "B", 3, 2); }, 0.55, 3},
        {"B x3 again", [&] { return grabar(3, "B", 3, 0); }, 0.85, 3},
        {"A x6", [&] { return grabar(4, "A", 6, 0); }, 1.6, 3},
        {"without mass", [&] { return grabar(5, "ECO1", 5, 4); }, 1.6, 7},
        {"header changed by hand", [&] {
             Ejecutar("UPDATE ALBARAN SET PesoNeto = 99, NumeroBultos = 99 WHERE NumeroAlbaran = 10");
             return grabar(6, "B", 1, 1);
         }, 1.7, 8},
        {"B x3 changed to x7", [&] { return cambiar(2, 7); }, 2.1, 8},
        {"A x2 deleted", [&] {
             QString error;
             const bool ok = servicio->EliminarLinea(10, 1, error);
             ultimoError = error;
             return ok;
         }, 1.85, 7},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        ASSERT_TRUE(p.hacer()) << qPrintable(ultimoError);
        EXPECT_NEAR(Leer("SELECT PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 10").toDouble(), p.peso, 1e-9);
        EXPECT_NEAR(Leer("SELECT SUM(L.Cantidad * A.MasaNeta) FROM LALBARAN L JOIN ARTICULO A ON A.Codigo = "
                         "L.CodigoArticulo WHERE L.NumeroAlbaran = 10").toDouble(),
                    p.peso, 1e-9);
        EXPECT_DOUBLE_EQ(Leer("SELECT NumeroBultos FROM ALBARAN WHERE NumeroAlbaran = 10").toDouble(), p.bultos);
        EXPECT_DOUBLE_EQ(Leer("SELECT SUM(NumeroBultos) FROM LALBARAN WHERE NumeroAlbaran = 10").toDouble(), p.bultos);
    }
}

// The freight figures' failure is only told: once the note's header refuses their write (as
// when another workstation holds it), each line is saved with the warning, the header as the
// last line that could write it left it.
TEST_P(ServicioAlbaranes, UnFalloAlReasignarLosPortesSoloSeAvisa)
{
    servicio->Enlaces.AsignarEmbalajeYTransporte = enlacesPrograma.AsignarEmbalajeYTransporte;
    Ejecutar("UPDATE CLIENTE SET TipoPortes = 'Debidos', PortesPagadosDesde = 0 WHERE Codigo = 1");
    for (int linea = 1; linea <= 3; ++linea) {
        SCOPED_TRACE(linea);
        if (linea == 2) {
            // Made by another workstation: this one's statements are as they were.
            TSqlConnection otro;
            ASSERT_TRUE(otro.Open(Params(Empresa().DatabaseName()))) << qPrintable(otro.LastError());
            const TSqlResult rechazo =
                otro.Engine() == TSqlEngine::PostgreSQL
                    ? otro.ExecuteNative("ALTER TABLE albaran ADD CONSTRAINT sin_peso CHECK (PesoNeto IS NULL) NOT VALID")
                    : otro.ExecuteNative("CREATE TRIGGER sin_peso BEFORE UPDATE ON ALBARAN "
                                         "BEGIN SELECT RAISE(ABORT, 'sin peso'); END");
            ASSERT_TRUE(rechazo.ok) << qPrintable(rechazo.error);
        }
        QVariantMap l = NuevaLinea(linea, "A", 2, 10);
        TResultadoLinea r;
        ASSERT_TRUE(servicio->GrabarLinea(10, l, {}, r)) << qPrintable(r.Error);
        ASSERT_EQ(r.Avisos.size(), linea == 1 ? 0 : 1);
        if (linea > 1)
            EXPECT_TRUE(r.Avisos[0].startsWith("¡El tipo de portes, el peso neto y el número de bultos no han sido "
                                               "reasignados!Motivo: "))
                << qPrintable(r.Avisos[0]);
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 10").toInt(), 3);
    EXPECT_EQ(Leer("SELECT TipoPortes FROM ALBARAN WHERE NumeroAlbaran = 10").toString(), "Debidos");
}

INSTANTIATE_FOR_ENGINES(ServicioAlbaranes);
