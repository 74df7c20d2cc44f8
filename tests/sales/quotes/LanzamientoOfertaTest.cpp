// The launch of quote lines into one order and a manufacturing order per line, on both engines:
// the lines in the order given, refusals before anything (an ordered line, missing components
// without the right), one transaction for the order and what goes with it (a fault at any of
// its steps leaves nothing), the once-per-window answers, and production asked line by line
// after the commit through a scripted service.
#include "platform/base/Reloj.h"
#include "sales/quotes/OfertasFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/LanzamientoOferta.h"

#include <QScopeGuard>

#include <stdexcept>
#include <tuple>

namespace
{
// Production as a test scripts it: each request kept, numbers from 500, and a refusal for the
// articles named.
struct TProduccionGuionada {
    // Holds refused and failed requests too, because each is recorded before its outcome is
    // decided.
    QList<TPeticionOrdenFabricacion> peticiones;
    QStringList rechazados;
    QString caido; // the article whose request finds production failing
    // Advances only when an order is granted, so refusals leave no gap in the numbers.
    int siguiente = 500;
    // Plays three outcomes: a number, a 0 with the reason for the refusal, or an exception as when
    // the service cannot be reached. The launch has to turn the last two into notices.
    TRespuestaOrdenFabricacion Lanzar(const TPeticionOrdenFabricacion& p)
    {
        peticiones << p;
        if (rechazados.contains(p.CodigoArticulo))
            return {0, "Artículo bloqueado"};
        if (p.CodigoArticulo == caido)
            throw std::runtime_error("sin conexión");
        return {siguiente++, {}};
    }
};
} // namespace

// Every test launches lines of the same quote, number 50, and compares the messages shown, the
// rows written and the requests that reached production. The answers to dialogs are scripted in
// the sink beforehand, in the order they will be asked.
class LanzamientoOfertaTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        // The base SetUp may have skipped or failed, and its return does not end this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"RUTA", "OPERCION", "OPERALT", "COMPONEN", "PROCESO", "PARAPROD",
                              "TARIFA", "MOVIMTO", "PARAALMA", "DOCUTRON", "SERIE"})
            Tabla(QString::fromLatin1(t));
        // The production warehouse set here is the one each request must carry.
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion, "
                 "AlmacenProduccion) "
                 "VALUES (1, 'NO', 'NO', 'PROD')");
        // Without series the order number is simply the next one and nobody is asked for it.
        // 'Pendiente' becomes the state of the new order and of its lines.
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', "
                 "'Pendiente')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, TextoAviso) VALUES (1, 'Cliente', "
                 "'B12345678', '')");
        // A has an old extended description, which shows whether the launch overwrote it. B is the
        // only article with a warning text. C exists so that a routing can name a component
        // already known.
        Ejecutar(
            "INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, TextoAviso) VALUES "
            "('A', 'Artículo A', 'vieja', ''), ('B', 'Artículo B', '', 'Frágil'), ('C', "
            "'Tornillo', '', '')");
        Ejecutar(
            "INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, EstadoGlobal, "
            "SuReferencia, "
            "CodigoFPago, Nombre, PorcentajeIVAPortes, PorcentajeRgoPortes, ImportePortes, "
            "Observaciones, "
            "TipoPortes) VALUES (50, 1, 1, 1, 'Ofertada', 'SU-9', 3, 'Cliente Uno', 21, 5.2, 12.5, "
            "'Primera\r\nSegunda', 'Pagados')");
        for (int linea = 1; linea <= 7; ++linea)
            Ejecutar(
                "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, "
                "Descripcion, "
                "DescripcionAmpliada, Cantidad, Precio, Dto1, Importe, Estado, Version, "
                "FechaEntrega, "
                "PorcentajeIVA) VALUES (50, ?, 1, ?, ?, ?, ?, 10, 10, ?, 'Ofertada', 'V1', ?, 21)",
                {linea, linea == 5 ? "B" : "A", QString("Línea %1").arg(linea),
                 linea == 2 ? "Ampliada\r\ndos líneas" : "", linea, linea * 9.0,
                 QDateTime(QDate(2026, 5, linea), QTime(0, 0))});
        // The service is shared by the whole process and the function holds a pointer to this
        // fixture. Tests may still change produccion afterwards, since it is looked up at each
        // call.
        ServicioProduccion().LanzarOrden = [this](const TPeticionOrdenFabricacion& p) {
            return produccion.Lanzar(p);
        };
        lanzamiento = std::make_unique<TLanzamientoOferta>(sesion->Database, *ofertas, *pedidos);
    }
    void TearDown() override
    {
        // Must be undone here, or a later launch would call into a fixture already destroyed. It
        // comes first and also runs when SetUp returned early.
        ServicioProduccion().LanzarOrden = nullptr;
        lanzamiento.reset();
        OfertasTest::TearDown();
    }
    // The routing of quote line 7 with a component that is no article yet.
    void RutaConComponenteNuevo()
    {
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion, "
                 "Version) "
                 "VALUES ('50/7', 'A', 'R1', 'Ruta de oferta', 'V1')");
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, "
                 "NumeroOperacion, TipoOperacion, "
                 "CodigoProceso, Descripcion, TiempoPreparacionPrev, TiempoEjecucionPrev, "
                 "UnidadTiempo, Precio) "
                 "VALUES ('50/7', 'A', 'R1', 10, 'Interna', 'TORNO', 'Torneado', 0.5, 0.25, "
                 "'Horas', 35)");
        Ejecutar(
            "INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, "
            "CodigoComponente, Descripcion, Cantidad, Precio, Tipo, NumeroOperacion) VALUES "
            "('50/7', 'A', 'R1', 10, 'C', 'Tornillo', 2, 1, 'Pieza', 10), "
            "('50/7', 'A', 'R1', 20, 'NUEVO', 'Pieza nueva', 1, 3, 'Pieza', 0)");
    }
    // Questions, prompts and errors all end up here in the order shown, so comparing the list also
    // checks that nothing else was said.
    QStringList Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos;
    }
    // The rows of a statement, columns joined by "," and rows by a line break.
    QString Texto(const QString& sql)
    {
        // Values are trimmed, so padding in a column makes no difference, and a NULL reads as an
        // empty text. A statement without rows gives an empty string.
        QStringList filas;
        const TSqlResult r = sesion->Database->Conexion().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString().trimmed();
            filas << c.join(',');
        }
        return filas.join('\n');
    }
    int Filas(const QString& tabla) { return Leer("SELECT COUNT(*) FROM " + tabla).toInt(); }
    // Nothing of a launch is written.
    void NadaEscrito()
    {
        // Counts whole tables, so it only holds in tests that have no order of their own
        // beforehand. The article's description and the requests are checked too, as they are
        // effects outside the order's tables.
        EXPECT_EQ(Filas("PEDIDO"), 0);
        EXPECT_EQ(Filas("LPEDIDO"), 0);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE Estado = 'Aceptada'").toInt(), 0);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM DOCUTRON WHERE NombreTabla = 'PEDIDO'").toInt(), 0);
        EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM ARTICULO WHERE Codigo = 'A'").toString(),
                  "vieja");
        EXPECT_TRUE(produccion.peticiones.isEmpty());
    }
    TProduccionGuionada produccion;
    std::unique_ptr<TLanzamientoOferta> lanzamiento;
    // Kept between launches of one test, as a window would keep it: a question already answered is
    // not asked again.
    TRespuestasLanzamiento respuestas;
    TResultadoLanzamientoOferta resultado;
};

const QString kConfirmacion = "¿Está seguro de querer lanzar el pedido y las órdenes de "
                              "fabricación de las líneas seleccionadas?";
const QString kDescripcion =
    "¿Desea copiar la descripción ampliada de las líneas de la oferta al artículo correspondiente?";
const QString kDocumentacion = "¿Desea copiar la documentación electrónica de la oferta al pedido?";

TEST_P(LanzamientoOfertaTest, LinesInTheGivenOrderMakeOneOrderAndAnOrderEach)
{
    // The link of quote 51 must not reach the order; only those of quote 50 are copied.
    Ejecutar(
        "INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion, Descripcion) VALUES "
        "('OFERTA', '50', 'plano', '/docs/plano.pdf', 'Plano\r\nrev. B'), ('OFERTA', '51', 'otro', "
        "'/x', '')");
    // One answer each for the confirmation, the descriptions and the documents.
    sink.Script({"SI", "SI", "SI"});
    ASSERT_TRUE(lanzamiento->Lanzar(50, {2, 5, 7}, respuestas, resultado))
        << qPrintable(Mostrados().join("|"));
    EXPECT_EQ(Mostrados(), (QStringList{kConfirmacion, kDescripcion, kDocumentacion}));
    EXPECT_EQ(resultado.NumeroPedido, 1);
    // Order lines are numbered from 1 in the order given; they do not take over the quote's 2, 5
    // and 7.
    EXPECT_EQ(resultado.LineasPedido, (QList<int>{1, 2, 3}));
    EXPECT_EQ(resultado.OrdenesLanzadas, (QList<int>{500, 501, 502}));
    EXPECT_TRUE(resultado.Avisos.isEmpty()) << qPrintable(resultado.Avisos.join("|"));
    EXPECT_EQ(resultado.TextosAviso,
              (QList<QPair<QString, QString>>{{"Aviso de Pedido de Cliente:", "Frágil"}}));

    // The header from the quote's.
    const QDate hoy = Reloj::Hoy();
    EXPECT_EQ(Leer("SELECT Fecha FROM PEDIDO WHERE NumeroRegistro = 1").toDateTime().date(), hoy);
    // The tax number comes from the customer and the state from the parameters; the other columns
    // are those of the quote, whose reference becomes the customer's order number.
    EXPECT_EQ(
        Texto("SELECT CodigoCliente, SuPedido, CIF, CodigoFPago, Nombre, PorcentajeIVAPortes, "
              "PorcentajeRgoPortes, ImportePortes, TipoPortes, Estado FROM PEDIDO"),
        "1,SU-9,B12345678,3,Cliente Uno,21,5.2,12.5,Pagados,Pendiente");
    EXPECT_EQ(Leer("SELECT Observaciones FROM PEDIDO").toString(), "Primera\r\nSegunda");
    // The lines, from quote lines 2, 5 and 7, with their amounts.
    EXPECT_EQ(Texto("SELECT Linea, LineaOferta, NumeroOferta, CodigoArticulo, Cantidad, Importe, "
                    "Estado FROM LPEDIDO "
                    "ORDER BY Linea"),
              "1,2,50,A,2,18,Pendiente\n2,5,50,B,5,45,Pendiente\n3,7,50,A,7,63,Pendiente");
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM LPEDIDO WHERE Linea = 1").toString(),
              "Ampliada\r\ndos líneas");
    // The quote lines accepted, the quote still open for the others.
    EXPECT_EQ(Texto("SELECT Linea FROM LOFERTA WHERE Estado = 'Aceptada' ORDER BY Linea"),
              "2\n5\n7");
    EXPECT_EQ(EstadoGlobal(50), "Ofertada");
    // The document links under their columns, the extended description on the article.
    EXPECT_EQ(
        Texto("SELECT ClaveTabla, Nombre, Ubicacion FROM DOCUTRON WHERE NombreTabla = 'PEDIDO'"),
        "1,plano,/docs/plano.pdf");
    EXPECT_EQ(Leer("SELECT Descripcion FROM DOCUTRON WHERE NombreTabla = 'PEDIDO'").toString(),
              "Plano\r\nrev. B");
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM ARTICULO WHERE Codigo = 'A'").toString(),
              "Ampliada\r\ndos líneas");

    // Production was asked for each line, on its "order/line".
    ASSERT_EQ(produccion.peticiones.size(), 3);
    const TPeticionOrdenFabricacion& p = produccion.peticiones[1];
    EXPECT_EQ(p.NumeroPedido, "1/2");
    EXPECT_EQ(p.CodigoArticulo, "B");
    EXPECT_EQ(p.CodigoCliente, 1);
    EXPECT_DOUBLE_EQ(p.Cantidad, 5);
    EXPECT_EQ(p.FechaEntrega, QDate(2026, 5, 5));
    EXPECT_EQ(p.Version, "V1");
    EXPECT_EQ(p.CodigoAlmacen, "PROD");
    // No routing of the quote line: the article's standard route.
    EXPECT_EQ(p.CodigoRuta, "");
    EXPECT_EQ(produccion.peticiones[0].NumeroPedido, "1/1");
    EXPECT_EQ(produccion.peticiones[2].NumeroPedido, "1/3");
}

TEST_P(LanzamientoOfertaTest, TheAnswersAreAskedOnceAndTheNextOrderTakesTheNextNumber)
{
    // Refusing the two copies does not stop the launch; the refusals are kept in respuestas.
    sink.Script({"SI", "NO", "NO"});
    ASSERT_TRUE(lanzamiento->Lanzar(50, {1}, respuestas, resultado));
    EXPECT_EQ(respuestas.CopiarDescAmpliadaArticulo, "NO");
    EXPECT_EQ(respuestas.CopiarDocumentacionElectronicaAlPedido, "NO");
    sink.Clear();
    // Only the confirmation is scripted, because the other two answers are already known and must
    // not be asked for.
    sink.Script({"SI"});
    ASSERT_TRUE(lanzamiento->Lanzar(50, {2}, respuestas, resultado));
    EXPECT_EQ(Mostrados(), QStringList{kConfirmacion});
    EXPECT_EQ(resultado.NumeroPedido, 2);
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM ARTICULO WHERE Codigo = 'A'").toString(),
              "vieja");
    // "NO" to the confirmation: nothing.
    sink.Script({"NO"});
    EXPECT_FALSE(lanzamiento->Lanzar(50, {3}, respuestas, resultado));
    EXPECT_EQ(Filas("PEDIDO"), 2);
}

TEST_P(LanzamientoOfertaTest, AnOrderedLineIsRefusedBeforeAnything)
{
    Ejecutar(
        "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (9, 1, 'Pendiente')");
    Ejecutar(
        "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, NumeroOferta, LineaOferta) "
        "VALUES (9, 1, 'A', 50, 5)");
    sink.Script({"SI", "SI", "SI"});
    EXPECT_FALSE(lanzamiento->Lanzar(50, {2, 5, 7}, respuestas, resultado));
    // The check comes after the confirmation and before the questions on copying, which is why no
    // answer to them is kept.
    EXPECT_EQ(Mostrados(), (QStringList{kConfirmacion, "La línea 5 ya tiene pedido asociado."}));
    // The one order and the one line are those inserted above.
    EXPECT_EQ(Filas("PEDIDO"), 1);
    EXPECT_EQ(Filas("LPEDIDO"), 1);
    EXPECT_TRUE(respuestas.CopiarDescAmpliadaArticulo.isEmpty());
    EXPECT_TRUE(produccion.peticiones.isEmpty());
}

TEST_P(LanzamientoOfertaTest, AMissingComponentOnAnyLineNeedsTheRightToCreateArticles)
{
    RutaConComponenteNuevo();
    Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Maestro de Artículos")});
    const QString usuario = CodigoUsuarioActivo;
    // The active user is a global that outlives the test. The guard puts it back even when an
    // ASSERT leaves the function early.
    const auto restaurar = qScopeGuard([usuario] { CodigoUsuarioActivo = usuario; });
    CodigoUsuarioActivo = "LECTOR";
    sink.Script({"SI", "SI", "SI"});
    // The routing is on the last line chosen, not the first.
    EXPECT_FALSE(lanzamiento->Lanzar(50, {1, 7}, respuestas, resultado));
    // The refusal comes straight after the confirmation, so the other scripted answers stay
    // unused.
    EXPECT_EQ(
        Mostrados(),
        (QStringList{kConfirmacion, "Algunos componentes no existen en el sistema y usted no tiene "
                                    "permisos para crear artículos."}));
    NadaEscrito();

    CodigoUsuarioActivo = "TOTAL";
    sink.Clear();
    // The refused launch stored no answers, so both copy questions come up again here.
    sink.Script({"SI", "NO", "NO"});
    ASSERT_TRUE(lanzamiento->Lanzar(50, {1, 7}, respuestas, resultado))
        << qPrintable(Mostrados().join("|"));
    // The routing rebuilt into production; the line's order launched on it.
    ASSERT_EQ(produccion.peticiones.size(), 2);
    EXPECT_EQ(produccion.peticiones[0].CodigoRuta, "");
    EXPECT_EQ(produccion.peticiones[1].CodigoRuta, "R1");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OPERCION WHERE CodigoArticulo = 'A' AND CodigoRuta = 'R1'")
                  .toInt(),
              1);
    // Both components are there, the one that was no article included.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COMPONEN WHERE CodigoArticulo = 'A' AND CodigoRuta = 'R1'")
                  .toInt(),
              2);
}

TEST_P(LanzamientoOfertaTest, AFaultAtAnyStepOfTheOrderLeavesNothing)
{
    // Each name is a point the launch passes while writing the order. As every round must leave
    // nothing behind, the next one starts from the same data.
    for (const char* paso :
         {"cabecera", "documentacion", "linea", "aceptada", "descripcion", "estado"}) {
        SCOPED_TRACE(paso);
        // Forgets the answers of the round before. Otherwise the two copy questions would be
        // skipped and the fault would not be the fourth message.
        respuestas = {};
        sink.Clear();
        sink.Script({"SI", "SI", "SI"});
        // Called with the name of the step reached. Wrapping it in QByteArray compares the
        // characters and not the pointers.
        lanzamiento->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo");
        };
        EXPECT_FALSE(lanzamiento->Lanzar(50, {2, 5}, respuestas, resultado));
        // Index 3 follows the three questions; with fewer messages value(3) is an empty text and
        // the check fails without going out of range.
        EXPECT_EQ(Mostrados().value(3), "fallo");
        EXPECT_EQ(resultado.NumeroPedido, 0);
        NadaEscrito();
    }
}

TEST_P(LanzamientoOfertaTest, AnUnknownSeriesEndsTheLaunchBeforeTheOrder)
{
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    // Series 12 numbers its orders with 6 digits and has payment terms 8, where the quote has 3.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (12, 6, 8, "
             "'S/Cuenta')");
    // The fourth answer is a series that does not exist. It is asked for after the usual three
    // questions.
    sink.Script({"SI", "SI", "SI", "7"});
    EXPECT_FALSE(lanzamiento->Lanzar(50, {2}, respuestas, resultado));
    // Skips those three questions, leaving the prompt and its error.
    EXPECT_EQ(Mostrados().mid(3),
              (QStringList{"Introduzca la Serie por Defecto:", "¡ No existe la Serie !"}));
    NadaEscrito();
    // The series proposed is the first one; its payment terms go to the order, "S/Cuenta" keeps the
    // quote's carriage taxes.
    sink.Clear();
    // The copy answers survived the failed launch, so only the confirmation and the series remain.
    sink.Script({"SI", "12"});
    ASSERT_TRUE(lanzamiento->Lanzar(50, {2}, respuestas, resultado))
        << qPrintable(Mostrados().join("|"));
    // The digits count the series too: 12 followed by 0001 makes the six.
    EXPECT_EQ(resultado.NumeroPedido, 120001);
    EXPECT_EQ(Texto("SELECT CodigoFPago, PorcentajeIVAPortes FROM PEDIDO"), "8,21");
}

TEST_P(LanzamientoOfertaTest, ProductionsRefusalKeepsTheOrderLine)
{
    produccion.rechazados = {"B"};
    produccion.caido = "C";
    Ejecutar("UPDATE LOFERTA SET CodigoArticulo = 'OF:12/1' WHERE Linea = 3");
    Ejecutar("UPDATE LOFERTA SET CodigoArticulo = 'C' WHERE Linea = 6");
    sink.Script({"SI", "NO", "NO"});
    ASSERT_TRUE(lanzamiento->Lanzar(50, {3, 4, 5, 6}, respuestas, resultado));
    // All four lines are in the order, because production is asked only once it is committed.
    EXPECT_EQ(resultado.LineasPedido, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(resultado.OrdenesLanzadas, QList<int>{500});
    // In line order. The first comes from the launch itself, with no request sent; the other two
    // add production's reason or the text of the exception to the same message.
    EXPECT_EQ(resultado.Avisos, (QStringList{"¡La línea del pedido debe contener un artículo!",
                                             "No se ha podido lanzar la Orden de Fabricación de la "
                                             "línea de pedido 1/3\r\nArtículo bloqueado",
                                             "No se ha podido lanzar la Orden de Fabricación de la "
                                             "línea de pedido 1/4\r\nsin conexión"}));
    EXPECT_EQ(Filas("LPEDIDO"), 4);
    EXPECT_EQ(Texto("SELECT Linea FROM LOFERTA WHERE Estado = 'Aceptada' ORDER BY Linea"),
              "3\n4\n5\n6");
}

TEST_P(LanzamientoOfertaTest, ARoutingThatCannotBeRebuiltKeepsItsOldRowsAndTheOtherLinesGoOn)
{
    // Line 5's routing cannot be copied into production; line 7's can.
    for (const auto& [documento, articulo, ruta, operacion] :
         {std::tuple{"50/5", "B", "R2", "Falla"}, std::tuple{"50/7", "A", "R1", "Torneado"}}) {
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion) "
                 "VALUES (?, ?, ?, 'Ruta de oferta')",
                 {documento, articulo, ruta});
        // Both routings have an internal operation 10 at price 35 and an external operation 20 at
        // 4; only the text of operation 10 tells them apart.
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, "
                 "TipoOperacion, Descripcion, Precio) VALUES (?, ?, ?, 10, 'Interna', ?, 35), "
                 "(?, ?, ?, 20, 'Externa', 'Pintado', 4)",
                 {documento, articulo, ruta, operacion, documento, articulo, ruta});
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, "
                 "CodigoComponente, Cantidad, Tipo, NumeroOperacion) VALUES (?, ?, ?, 10, 'C', 2, "
                 "'Pieza', 10)",
                 {documento, articulo, ruta});
    }
    // Production already has a routing B/R2, which the rebuild would replace.
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion) VALUES ('B', 'R2', 'Vieja')");
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, Descripcion) VALUES "
             "('B', 'R2', 10, 'Vieja')");
    Averia("OPERCION", "INSERT", "NEW.Descripcion = 'Falla'");
    sink.Script({"SI", "NO", "NO"});
    ASSERT_TRUE(lanzamiento->Lanzar(50, {5, 7}, respuestas, resultado))
        << qPrintable(Mostrados().join("|"));

    // Line 5 keeps production's old routing and asks for no order; its order line stands.
    EXPECT_EQ(Texto("SELECT r.Descripcion, o.NumeroOperacion, o.Descripcion FROM RUTA r JOIN OPERCION o "
                    "ON o.CodigoArticulo = r.CodigoArticulo AND o.CodigoRuta = r.CodigoRuta "
                    "WHERE r.CodigoArticulo = 'B'"),
              "Vieja,10,Vieja");
    // No component of the failed copy may remain either.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COMPONEN WHERE CodigoArticulo = 'B'").toInt(), 0);
    ASSERT_EQ(resultado.Avisos.size(), 1);
    // Only the beginning is compared; whatever follows it is left open.
    EXPECT_TRUE(resultado.Avisos[0].startsWith("No se ha podido lanzar la Orden de Fabricación de la "
                                                "línea de pedido 1/1\r\n¡No ha sido posible copiar la "
                                                "Ruta Auxiliar!"))
        << qPrintable(resultado.Avisos[0]);
    EXPECT_EQ(Filas("LPEDIDO"), 2);
    // Line 7's routing rebuilt: every row under production's keys, an internal operation at 0.
    EXPECT_EQ(Texto("SELECT NumeroOperacion, TipoOperacion, Descripcion, Precio FROM OPERCION WHERE "
                    "CodigoArticulo = 'A' AND CodigoRuta = 'R1' ORDER BY NumeroOperacion"),
              "10,Interna,Torneado,0\n20,Externa,Pintado,4");
    EXPECT_EQ(Texto("SELECT CodigoComponente, Cantidad FROM COMPONEN WHERE CodigoArticulo = 'A' AND "
                    "CodigoRuta = 'R1'"),
              "C,2");
    ASSERT_EQ(produccion.peticiones.size(), 1);
    EXPECT_EQ(produccion.peticiones[0].NumeroPedido, "1/2");
    EXPECT_EQ(produccion.peticiones[0].CodigoRuta, "R1");
    EXPECT_EQ(resultado.OrdenesLanzadas, QList<int>{500});
}

INSTANTIATE_FOR_ENGINES(LanzamientoOfertaTest);
