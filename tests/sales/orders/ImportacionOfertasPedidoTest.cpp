// Chosen quote lines into a new order or the order shown, on both engines: the header from the
// first quote, lines after the order's own, denied lines, delivery dates, the series' rates,
// carriage and weight, the quotes' states, skipped lines named, and nothing written by a
// failure at any step.
#include "PedidosFixture.h"

#include "platform/base/MessageSink.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/orders/ImportacionOfertasPedido.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{
// The quotes module as the import sees it: it writes the quote lines' states on the import's
// connection (so that a rollback takes them back) and marks each recomputed quote "Resuelta".
class OfertasImportacion : public TEstadosOfertaPedido
{
public:
    // Keeps a reference to the connection and owns nothing, so the connection must outlive this
    // object.
    explicit OfertasImportacion(TSqlConnection& Conexion) : c(Conexion) {}
    bool AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas) override
    {
        // Both ways of setting line states end in one method, so the record in lineas and the
        // simulated failure cover this call too.
        return AsignaEstadoLineas(Lineas, "Ofertada");
    }
    bool AsignaEstadoLineas(const QList<QPair<int, int>>& Lineas, const QString& Estado) override
    {
        for (const auto& [oferta, linea] : Lineas) {
            lineas << QString("%1/%2=%3").arg(oferta).arg(linea).arg(Estado);
            if (!c.Execute("UPDATE LOFERTA SET Estado = ? WHERE NumeroOferta = ? AND Linea = ?", {Estado, oferta, linea})
                     .ok)
                return false;
        }
        // The simulated failure is reported after the updates have run. The caller therefore has
        // quote states already written on its connection, and a test can see whether they are
        // rolled back.
        return !fallar;
    }
    bool AsignaEstadoOfertas(const QList<int>& Ofertas) override
    {
        for (int o : Ofertas) {
            // The numbers are kept in the order received and with any repeats, so a test can tell
            // that a quote with several chosen lines is passed once.
            ofertas << o;
            if (!c.Execute("UPDATE OFERTA SET EstadoGlobal = 'Resuelta' WHERE NumeroOferta = ?", {o}).ok)
                return false;
        }
        return true;
    }
    TSqlConnection& c;
    // Grows over the whole test: nothing here empties it between two imports.
    QStringList lineas;
    QList<int> ofertas;
    // Makes AsignaEstadoLineas, and with it AsignaEstadoOfertadaLineas, answer false;
    // AsignaEstadoOfertas does not look at it.
    bool fallar = false;
};
} // namespace

// Each test starts from the same data: customer 1, articles A and B, order 3 with two lines, and
// quotes 12 and 14. A test picks quote lines with Datos, runs them through Importar, and reads the
// outcome from resultado, from the tables and from what the fake quotes module recorded.
class ImportacionOfertasPedidoTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends just that function, not this one.
        // Without this check the code below would go on with a session that may not have been set
        // up.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        Tabla("OFERTA");
        Tabla("LOFERTA");
        // Rates of tax type 1, the type of both articles. They are what a line shows when its
        // rates are taken again instead of copied from the quote.
        modulo->PorcentajeIVA[1] = 21;
        modulo->PorcentajeRgo[1] = 5.2;
        // The carriage threshold of 40 and the notice text are read back by the tests: a base of
        // 40 or more can turn "Debidos" into "Pagados", and the notice comes back with a new
        // order.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde, CIF,"
                 " TextoAviso, ModalidadIVA) VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 40, 'B12345678',"
                 " 'Pagos por adelantado', 'Normal')");
        // The unit weights 2 and 0.5 make the net weight tell the articles apart: 4 of A and 2 of
        // B weigh 8 + 1 = 9.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo, MasaNeta, TipoIVA) VALUES"
                 " ('A', 'Art A', '', 0, 2, 1), ('B', 'Art B', '', 0, 0.5, 1)");
        // Order 3 of the customer with two lines of its own.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, TipoPortes,"
                 " ImportePortes, PesoNeto, Estado) VALUES (3, '2026-03-10', 1, 1, 1, 'Debidos', 8, 0, 'Pendiente')");
        LineaPedido(3, 1, "Pendiente");
        LineaPedido(3, 2, "Pendiente");
        // Quote 12: its header with everything an order takes, three lines; quote 14: one line.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, EstadoGlobal, SuReferencia, Nombre,"
                 " RazonSocial, Direccion, Poblacion, CodigoFPago, CodigoAgente, CodigoMoneda, Cambio, TipoPortes,"
                 " ImportePortes, PesoNeto, PesoBruto, NumeroBultos, PorcentajeIVAPortes, PorcentajeRgoPortes,"
                 " DtoComercial, PlazoEntrega, Incoterms, Observaciones, CodigoResponsableCuenta)"
                 " VALUES (12, '2026-03-01', 1, 'Ofertada', 'SU-REF', 'Nombre oferta', 'Razon', 'Calle 1', 'Bilbao',"
                 " 4, 2, 1, 1, 'Debidos', 15, 3.5, 4, 2, 10, 1.4, 5, '2 semanas', 'EXW (Ex works)', ?, 6)",
                 {QString("Primera línea\nSegunda línea")});
        // The reference, name, carriage and weight all differ from those of quote 12, so a header
        // value taken from the wrong quote shows up in the order.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, EstadoGlobal, SuReferencia, Nombre,"
                 " ImportePortes, PesoNeto) VALUES (14, '2026-03-02', 1, 'Ofertada', 'OTRA', 'Otro nombre', 99, 99)");
        // Amount 4 x 10 less 10 % = 36. The delivery date is earlier than the import's day,
        // 2026-03-15, while that of the next line is later and the other two lines have none.
        LineaOferta(12, 1, "A", 4, 10, 10, "2026-03-01");
        LineaOferta(12, 2, "B", 2, 5, 0, "2026-04-01");
        LineaOferta(12, 3, "A", 1, 3, 0, QString());
        LineaOferta(14, 1, "B", 3, 7, 0, QString());
        ofertas = std::make_unique<OfertasImportacion>(Empresa());
        // The import receives a bare pointer to the fake quotes module, which stays owned by the
        // fixture and has to exist as long as the import does.
        importacion = std::make_unique<TImportacionOfertasPedido>(sesion->Database, *facturacion, *pedidos, ofertas.get());
    }
    void TearDown() override
    {
        // Released in reverse order of creation: first the import, which points to the quotes
        // module, then that module, and last the session and modules of the base fixture that both
        // refer to.
        importacion.reset();
        ofertas.reset();
        PedidosTest::TearDown();
    }
    void LineaOferta(int oferta, int linea, const QString& articulo, double cantidad, double precio, double dto1,
                     const QString& entrega)
    {
        // An empty delivery date is stored as NULL. The long description holds a line break and
        // the line number, so a copy that is cut short or taken from another line can be noticed.
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion,"
                 " DescripcionAmpliada, Cantidad, Precio, Dto1, Dto2, Dto3, PorcentajeIVA, PorcentajeRgo, FechaEntrega,"
                 " Estado, Version) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, 0, 0, 21, 5.2, ?, 'Ofertada', 'V1')",
                 {oferta, linea, articulo, "Desc " + articulo, QString("Ampliada\n%1").arg(linea), cantidad, precio,
                  dto1, entrega.isEmpty() ? QVariant() : QVariant(entrega)});
    }
    // The chosen lines as "quote/line/quantity/state" texts.
    TDatosImportacionOfertas Datos(const QStringList& elegidas, int numero = 0, bool parcial = false)
    {
        TDatosImportacionOfertas d;
        for (const QString& e : elegidas) {
            // Each text needs its four parts, as they are read by position without a check. The
            // quantity is the one chosen and may be less than the quote's: "14/1/2/Ofertada" takes
            // 2 of the 3 offered.
            const QStringList p = e.split('/');
            d.Lineas << TLineaImportacionOferta{p[0].toInt(), p[1].toInt(), p[2].toDouble(), p[3]};
        }
        // 0 asks for a new order; another number adds the lines to that order.
        d.NumeroRegistro = numero;
        // Decides about carriage and weight in a new order: a whole quote keeps its own figures, a
        // partial choice has them computed from the lines.
        d.EsOfertaParcial = parcial;
        // A fixed day keeps the results independent of the clock. It becomes the order's date, and
        // delivery dates are compared with it.
        d.Hoy = QDate(2026, 3, 15);
        return d;
    }
    bool Importar(const TDatosImportacionOfertas& d)
    {
        // Emptied first, so that numbers, lines or an error left by an earlier import in the same
        // test cannot pass for those of this one.
        resultado = {};
        return importacion->Importar(d, resultado);
    }
    // Everything an import may write.
    QString Todo()
    {
        // Orders and their lines are taken with all their columns, quotes with their states alone.
        // The fixed sorting makes two dumps equal when the data are equal, whatever order the
        // engine returns rows in.
        return Filas("SELECT * FROM PEDIDO ORDER BY NumeroRegistro") + "|" +
               Filas("SELECT * FROM LPEDIDO ORDER BY NumeroRegistro, Linea") + "|" +
               Filas("SELECT NumeroOferta, Linea, Estado FROM LOFERTA ORDER BY NumeroOferta, Linea") + "|" +
               Filas("SELECT NumeroOferta, EstadoGlobal FROM OFERTA ORDER BY NumeroOferta");
    }
    QString LineasDe(int numero)
    {
        return Filas("SELECT Linea, CodigoArticulo, Cantidad, Importe, NumeroOferta, LineaOferta FROM LPEDIDO"
                     " WHERE NumeroRegistro = ? ORDER BY Linea",
                     {numero});
    }

    std::unique_ptr<OfertasImportacion> ofertas;
    std::unique_ptr<TImportacionOfertasPedido> importacion;
    TResultadoImportacionOfertas resultado;
};

TEST_P(ImportacionOfertasPedidoTest, NuevoPedidoConLaCabeceraDeLaOferta)
{
    ASSERT_TRUE(Importar(Datos({"12/1/4/Aceptada", "12/2/2/Aceptada", "12/3/1/Aceptada"}))) << qPrintable(resultado.Error);
    // Order 3 is the highest one stored, so the new one is 4.
    EXPECT_EQ(resultado.NumeroRegistro, 4);
    EXPECT_EQ(resultado.Lineas, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(resultado.Omitidas.isEmpty());
    EXPECT_EQ(resultado.TextoAviso, "Pagos por adelantado");
    // The tax number comes from the customer, as the quote was stored without one, and the date is
    // the import's day. The remaining values, apart from the initial state and the advance of 0,
    // are the quote's.
    EXPECT_EQ(Filas("SELECT Fecha, CodigoCliente, CIF, SuPedido, Nombre, RazonSocial, Direccion, Poblacion, CodigoFPago,"
                    " CodigoAgente, CodigoResponsableCuenta, TipoPortes, PesoBruto, NumeroBultos, PorcentajeIVAPortes,"
                    " PorcentajeRgoPortes, DtoComercial, PlazoEntrega, Incoterms, Estado, ImporteAnticipo"
                    " FROM PEDIDO WHERE NumeroRegistro = 4"),
              "2026-03-15,1,B12345678,SU-REF,Nombre oferta,Razon,Calle 1,Bilbao,4,2,6,Debidos,4,2,10,1.4,5,2 semanas,"
              "EXW (Ex works),Pendiente,0");
    // A memo of several lines is copied whole.
    EXPECT_EQ(Leer("SELECT Observaciones FROM PEDIDO WHERE NumeroRegistro = 4").toString(),
              "Primera línea\nSegunda línea");
    // One whole quote: its carriage and weight stand, though its base reaches the threshold.
    EXPECT_EQ(Filas("SELECT ImportePortes, PesoNeto FROM PEDIDO WHERE NumeroRegistro = 4"), "15,3.5");
    // 4 x 10 less 10 % is 36, 2 x 5 is 10 and 1 x 3 is 3: 49 in all, or 46.55 after the quote's 5
    // %. That is above 40, so a recalculation would have made the carriage "Pagados" with 0.
    EXPECT_EQ(LineasDe(4), "1,A,4,36,12,1\n2,B,2,10,12,2\n3,A,1,3,12,3");
    EXPECT_EQ(Filas("SELECT Descripcion, DescripcionAmpliada, Version, Dto1, PorcentajeIVA, PorcentajeRgo, Estado,"
                    " Fecha, CodigoCliente FROM LPEDIDO WHERE NumeroRegistro = 4 AND Linea = 2"),
              "Desc B,Ampliada\n2,V1,0,21,5.2,Pendiente,2026-03-15,1");
    EXPECT_EQ(ofertas->lineas, (QStringList{"12/1=Aceptada", "12/2=Aceptada", "12/3=Aceptada"}));
    // Three lines of the same quote lead to a single recalculation of it.
    EXPECT_EQ(ofertas->ofertas, (QList<int>{12}));
    EXPECT_EQ(EstadoCabecera(4), "Pendiente");
}

TEST_P(ImportacionOfertasPedidoTest, FechaDeEntregaAnteriorAlPedidoNoSeCopia)
{
    ASSERT_TRUE(Importar(Datos({"12/1/4/Aceptada", "12/2/2/Aceptada"}, 0, true))) << qPrintable(resultado.Error);
    const QDateTime primera = Leer("SELECT FechaEntrega FROM LPEDIDO WHERE NumeroRegistro = 4 AND Linea = 1").toDateTime();
    EXPECT_TRUE(!primera.isValid() || primera.date() == QDate(1899, 12, 30)) << qPrintable(primera.toString());
    EXPECT_EQ(Leer("SELECT FechaEntrega FROM LPEDIDO WHERE NumeroRegistro = 4 AND Linea = 2").toDateTime().date(),
              QDate(2026, 4, 1));
}

TEST_P(ImportacionOfertasPedidoTest, DosOfertasEnUnPedidoYPortesYPesoDeUnaEleccionParcial)
{
    ASSERT_TRUE(Importar(Datos({"12/1/4/Aceptada", "14/1/2/Ofertada"}, 0, true))) << qPrintable(resultado.Error);
    // The header is the first quote's; both quotes' lines are in it and both are recomputed.
    EXPECT_EQ(Leer("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = 4").toString(), "SU-REF");
    // The second line takes 2 of the 3 units offered, 2 x 7 = 14. Its state "Ofertada" does not
    // keep it out of the order. Order lines are numbered 1 and 2 whatever their numbers in the
    // quotes.
    EXPECT_EQ(LineasDe(4), "1,A,4,36,12,1\n2,B,2,14,14,1");
    EXPECT_EQ(ofertas->lineas, (QStringList{"12/1=Aceptada", "14/1=Ofertada"}));
    EXPECT_EQ(ofertas->ofertas, (QList<int>{12, 14}));
    EXPECT_EQ(Filas("SELECT NumeroOferta, EstadoGlobal FROM OFERTA ORDER BY NumeroOferta"), "12,Resuelta\n14,Resuelta");
    // A partial choice: the base (50 less the quote's 5 %) reaches the customer's threshold (40),
    // carriage paid; the weight is the lines' (4 x 2 + 2 x 0.5).
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes, PesoNeto FROM PEDIDO WHERE NumeroRegistro = 4"), "Pagados,0,9");
}

TEST_P(ImportacionOfertasPedidoTest, LineaDenegadaNoDaLineaPeroMarcaLaDeLaOferta)
{
    ASSERT_TRUE(Importar(Datos({"12/1/4/Aceptada", "12/2/2/Denegada"}, 0, true))) << qPrintable(resultado.Error);
    EXPECT_EQ(LineasDe(4), "1,A,4,36,12,1");
    EXPECT_EQ(Filas("SELECT Linea, Estado FROM LOFERTA WHERE NumeroOferta = 12 ORDER BY Linea"),
              "1,Aceptada\n2,Denegada\n3,Ofertada");
    EXPECT_EQ(ofertas->ofertas, (QList<int>{12}));
}

TEST_P(ImportacionOfertasPedidoTest, AlPedidoMostradoTrasSusLineasConPortesYPeso)
{
    ASSERT_TRUE(Importar(Datos({"14/1/3/Aceptada"}, 3))) << qPrintable(resultado.Error);
    EXPECT_EQ(resultado.NumeroRegistro, 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 1);
    // The order's own lines show 0 as quote and quote line. The new one follows them as number 3,
    // with 3 x 7 = 21.
    EXPECT_EQ(LineasDe(3), "1,A,1,0,0,0\n2,A,1,0,0,0\n3,B,3,21,14,1");
    // Into the order shown carriage and weight are computed again: 21 is below the threshold,
    // the weight is 1 x 2 + 1 x 2 + 3 x 0.5.
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes, PesoNeto FROM PEDIDO WHERE NumeroRegistro = 3"), "Debidos,8,5.5");
    // The customer's notice is returned when an order is created, not when lines are added to an
    // existing one.
    EXPECT_TRUE(resultado.TextoAviso.isEmpty());
}

TEST_P(ImportacionOfertasPedidoTest, NumeroDeLineaTomadoPasaAlSiguiente)
{
    // Counts the passes through the "linea" step, so the competing line is inserted on the first
    // one and neither a retry nor the second quote line inserts it again.
    int vez = 0;
    importacion->PuntoControl = [&](const char* paso) {
        // Another workstation writes line 3 between the number's choice and the write.
        if (QString(paso) == "linea" && vez++ == 0)
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado) VALUES"
                     " (3, 3, 'B', 1, 'Pendiente')");
    };
    ASSERT_TRUE(Importar(Datos({"12/1/4/Aceptada", "14/1/3/Aceptada"}, 3))) << qPrintable(resultado.Error);
    // Number 3 was free when chosen but taken at the write, so the first line moves on to 4 and
    // the second gets 5.
    EXPECT_EQ(resultado.Lineas, (QList<int>{4, 5}));
    // The competing line is still there with quote 0: it was neither overwritten nor renumbered.
    EXPECT_EQ(Filas("SELECT Linea, NumeroOferta FROM LPEDIDO WHERE NumeroRegistro = 3 ORDER BY Linea"),
              "1,0\n2,0\n3,0\n4,12\n5,14");
}

TEST_P(ImportacionOfertasPedidoTest, LasLineasOmitidasSeNombranYSuOfertaNoCambia)
{
    Ejecutar("UPDATE LOFERTA SET CodigoArticulo = 'NOEXISTE' WHERE NumeroOferta = 12 AND Linea = 2");
    ASSERT_TRUE(Importar(Datos({"12/1/4/Aceptada", "12/2/2/Aceptada", "12/7/1/Aceptada"}, 0, true)))
        << qPrintable(resultado.Error);
    EXPECT_EQ(LineasDe(4), "1,A,4,36,12,1");
    EXPECT_EQ(resultado.Omitidas,
              (QStringList{"Oferta 12, línea 2: ¡ No existe el artículo NOEXISTE !",
                           "Oferta 12, línea 7: la línea de la oferta ya no existe."}));
    EXPECT_EQ(Filas("SELECT Linea, Estado FROM LOFERTA WHERE NumeroOferta = 12 ORDER BY Linea"),
              "1,Aceptada\n2,Ofertada\n3,Ofertada");
}

TEST_P(ImportacionOfertasPedidoTest, SerieSinCuentaConservaLasTasasYOtraLasRecalcula)
{
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    // Series 1 brings its own payment method, 7, which replaces the quote's 4; the 0 of series 2
    // leaves the 4 in place.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES"
             " (1, 6, 7, 'S/Cuenta'), (2, 6, 0, 'Normal+Rgo')");
    struct Caso
    {
        QString serie;
        qint64 numero;
        QString cabecera; // CodigoFPago, PorcentajeIVAPortes, PorcentajeRgoPortes
        QString linea;    // PorcentajeIVA, PorcentajeRgo
    };
    // The quote's lines hold 21 and 5.2; with series "S/Cuenta" they and the carriage's 10 and
    // 1.4 stand, with "Normal+Rgo" the customer's rates of the series' mode are taken.
    Ejecutar("UPDATE LOFERTA SET PorcentajeIVA = 4, PorcentajeRgo = 0.5");
    // The carriage rates expected for series 2 are asked of the stock module, so they follow its
    // rules and are not fixed here. The leading 4 is the quote's payment method.
    const QString portes = QString("4,%1,%2")
                               .arg(pedidos->Almacen().PorcentajeIVAPortes(1, "Normal+Rgo"))
                               .arg(pedidos->Almacen().PorcentajeRgoPortes(1, "Normal+Rgo"));
    // The lines' rates were just set to 4 and 0.5, away from the 21 and 5.2 of the tax table, so
    // kept and recalculated rates cannot be confused. The first number of a series is its code
    // followed by a counter, six digits in all: 100001 and 200001.
    const QList<Caso> casos = {{"1", 100001, "7,10,1.4", "4,0.5"}, {"2", 200001, portes, "21,5.2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.serie.toStdString());
        TDatosImportacionOfertas d = Datos({"12/1/4/Aceptada"}, 0, true);
        sink.Clear();
        sink.Script({c.serie});
        // The series is settled on d before the import, and the same d must then be passed to
        // Importar.
        ASSERT_TRUE(importacion->PreguntarSerie(d));
        ASSERT_TRUE(Importar(d)) << qPrintable(resultado.Error);
        EXPECT_EQ(resultado.NumeroRegistro, c.numero);
        EXPECT_EQ(Filas("SELECT CodigoFPago, PorcentajeIVAPortes, PorcentajeRgoPortes FROM PEDIDO WHERE NumeroRegistro = ?",
                        {c.numero}),
                  c.cabecera);
        EXPECT_EQ(Filas("SELECT PorcentajeIVA, PorcentajeRgo FROM LPEDIDO WHERE NumeroRegistro = ?", {c.numero}), c.linea);
    }
}

TEST_P(ImportacionOfertasPedidoTest, SerieQueNoExisteTerminaAntesDeNada)
{
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (1, 6, 0, '')");
    const QString antes = Todo();
    // A code that is not stored, one that is not a number and an empty answer all end with the
    // same message.
    for (const QString respuesta : {"9", "x", ""}) {
        SCOPED_TRACE(respuesta.toStdString());
        TDatosImportacionOfertas d = Datos({"12/1/4/Aceptada"});
        sink.Clear();
        sink.Script({respuesta});
        // The false result tells the caller to stop; Importar is not called in this loop.
        EXPECT_FALSE(importacion->PreguntarSerie(d));
        EXPECT_TRUE(MensajeMostrado("¡ No existe la Serie !"));
    }
    // An empty choice (a cancelled selection) writes nothing either.
    EXPECT_TRUE(Importar(Datos({})));
    // One comparison at the end covers the three refused series and the empty choice together.
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(ofertas->lineas.isEmpty());
}

TEST_P(ImportacionOfertasPedidoTest, UnFalloEnCualquierPasoNoDejaNada)
{
    // Set before the dump is taken, so that the "ecotasa" step runs with the tax turned on.
    Parametro("TieneImpuestoEcologico", "SI");
    const QString antes = Todo();
    for (const char* paso : {"cabecera", "linea", "ofertas", "estados", "ecotasa", "portes", "peso", "estado"}) {
        SCOPED_TRACE(paso);
        // The names are compared as text, not as pointers. The exception does not leave Importar:
        // it comes back as false with its message in resultado.Error.
        importacion->PuntoControl = [paso](const char* p) {
            if (QString(p) == paso)
                throw std::runtime_error("fallo planeado");
        };
        // The choice has an accepted line, a denied one and a line of a second quote, so a late
        // failure has new order data and states of both quotes to undo.
        EXPECT_FALSE(Importar(Datos({"12/1/4/Aceptada", "12/2/2/Denegada", "14/1/1/Aceptada"}, 0, true)));
        EXPECT_EQ(resultado.Error, "fallo planeado");
        // The number goes back to 0 even when the failure comes after the header step, so a caller
        // is not led to an order that was rolled back.
        EXPECT_EQ(resultado.NumeroRegistro, 0);
        EXPECT_EQ(Todo(), antes);
    }
    // A quote module that fails: nothing either, and the reason.
    importacion->PuntoControl = nullptr;
    // Here the module answers false instead of throwing, with its state updates already made, and
    // the target is the existing order 3.
    ofertas->fallar = true;
    EXPECT_FALSE(Importar(Datos({"12/1/4/Aceptada"}, 3)));
    EXPECT_EQ(resultado.Error, "¡ El estado de la oferta no ha sido actualizado !");
    EXPECT_EQ(Todo(), antes);
    // No number was lost: the next import takes 4.
    ofertas->fallar = false;
    ASSERT_TRUE(Importar(Datos({"12/1/4/Aceptada"}))) << qPrintable(resultado.Error);
    // The failed imports into a new order left no trace in the numbering, so 4 is still the next
    // number.
    EXPECT_EQ(resultado.NumeroRegistro, 4);
}

// Value-parameterized tests run just for the parameters they are instantiated with; this line
// provides the engines.
INSTANTIATE_FOR_ENGINES(ImportacionOfertasPedidoTest);
