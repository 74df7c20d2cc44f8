// The actions of the order window on a whole order, on both engines: the copy of an order (its
// reset, its number, a fault at any statement leaving everything as it was), its deletion (refused
// when served or inside another transaction, all or nothing), the promotions run
// from the order with their refusals, and the bulk changes of the lines' state and delivery date
// (an empty or cancelled answer writes nothing, a cancellation never reaches a finished or served
// line, the state word compared exactly).
#include "PedidosFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/base/MessageSink.h"
#include "sales/orders/AplicacionPromocionesPedido.h"
#include "sales/orders/CambiosMasivosPedido.h"
#include "sales/orders/DuplicacionPedido.h"
#include "sales/orders/EliminacionPedido.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "core/data/components/Transaccion.h"
#include "sales/orders/PromocionesPedido.h"

#include <stdexcept>

// Each test inserts its orders with plain SQL, queues the answers to the action's questions with
// sink.Script, runs one action and compares text snapshots of the tables taken before and after.
// The actions share the session's database and the one pedidos object, so a fault planted in
// pedidos is met by the action that works through it.
class AccionesPedidoTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // A skip or a fatal failure inside the base SetUp ends only that function, so control
        // comes back here. Without this check the inserts below would run on a session that may
        // not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PROMCION", "GRANTAB", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
        // With Series at 'NO' the second answer of the copy is read as the order number itself.
        // CopiaConSerie switches it to 'SI', and the same answer then means a series code.
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Articulo')");
        // These are built here and not with the fixture because they take sesion and pedidos,
        // which must be ready first.
        duplicacion = std::make_unique<TDuplicacionPedido>(sesion->Database, *pedidos);
        cambios = std::make_unique<TCambiosMasivosPedido>(sesion->Database, *pedidos);
        promociones = std::make_unique<TAplicacionPromocionesPedido>(sesion->Database, *pedidos);
    }
    void TearDown() override
    {
        // The actions go before the base TearDown because they were built on its database and
        // pedidos. After a skipped SetUp the pointers are still empty, and reset does nothing on
        // them.
        promociones.reset();
        cambios.reset();
        duplicacion.reset();
        PedidosTest::TearDown();
    }

    // Order 5, finished, with a payment request and payment, payment method 3: line 1 finished
    // with a manufacturing order and a quote link, line 2 pending, a generated eco-tax line 9000
    // without state.
    void PedidoServidoConEnlaces()
    {
        // The values that the copy must clear or replace (state, date, request and payment dates)
        // all differ from what the copy is given, so a column carried over by mistake shows in the
        // comparison.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, Estado, CodigoFPago, PorcentajeIVAPortes,"
                 " PorcentajeRgoPortes, FechaSolicitudTPVVirtual, FechaPagoTPVVirtual, Observaciones)"
                 " VALUES (5, '2026-01-10', 1, 'Terminado', 3, 21, 5.2, '2026-01-11', '2026-01-12', 'Con prisa')");
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio,"
                 " Importe, FechaEntrega, Estado, NumeroOrden, NumeroOferta, LineaOferta) VALUES"
                 " (5, 1, '2026-01-10', 1, 'A', 3, 10, 30, '2026-02-01', 'Terminado', 77, 12, 2),"
                 " (5, 2, '2026-01-10', 1, 'A', 1, 4, 4, '2026-02-02', 'Pendiente', 0, 0, 0),"
                 " (5, 9000, '2026-01-10', 1, 'ECO', 4, 0.5, 2, NULL, NULL, 0, 0, 0)");
    }
    // One row per line, columns parted by commas and rows by line breaks. A NULL state is turned
    // into '-' so that it can be told from an empty one; a NULL delivery date comes out as nothing
    // after the last comma. The order number is left out, so the text of a copy can be set beside
    // that of its source.
    QString Lineas(int numero)
    {
        return Filas("SELECT Linea, COALESCE(Estado, '-'), Fecha, NumeroOrden, NumeroOferta, LineaOferta, Precio,"
                     " Cantidad, FechaEntrega FROM LPEDIDO WHERE NumeroRegistro = ? ORDER BY Linea",
                     {numero});
    }
    QString Cabecera(int numero)
    {
        return Filas("SELECT Estado, Fecha, FechaSolicitudTPVVirtual, FechaPagoTPVVirtual, CodigoFPago,"
                     " PorcentajeIVAPortes, PorcentajeRgoPortes, Observaciones FROM PEDIDO WHERE NumeroRegistro = ?",
                     {numero});
    }
    // Everything the orders hold, to compare before and after an action that must write nothing.
    QString Todo()
    {
        // A change is noticed only in the columns listed here, so an action that writes to others
        // needs them added before "nothing was written" means anything for it. A NULL promotion
        // code and an empty one read the same.
        return Filas("SELECT NumeroRegistro, Estado, Fecha, CodigoFPago, COALESCE(CodigoPromocion, ''),"
                     " DtoEspecial FROM PEDIDO ORDER BY NumeroRegistro") +
               "|" +
               Filas("SELECT NumeroRegistro, Linea, COALESCE(Estado, '-'), Fecha, FechaEntrega, NumeroOrden,"
                     " Cantidad, Precio, COALESCE(CodigoPromocion, '') FROM LPEDIDO ORDER BY NumeroRegistro, Linea");
    }
    bool Mostrado(const QString& texto) const { return MensajeMostrado(texto); }
    // The one warning shown, or none when Aviso is empty.
    void SoloEsteAviso(const QString& Aviso)
    {
        // Entries of kind "A" are the ones counted as warnings; the sink may hold other kinds,
        // such as questions, which are passed over. The count covers everything shown since the
        // last sink.Clear, so a loop has to clear before each case or the warnings of earlier
        // cases add up.
        int avisos = 0;
        for (const auto& e : sink.Shown())
            avisos += e.kind == "A";
        EXPECT_EQ(avisos, Aviso.isEmpty() ? 0 : 1);
        if (!Aviso.isEmpty()) {
            EXPECT_TRUE(Mostrado(Aviso));
        }
    }

    std::unique_ptr<TDuplicacionPedido> duplicacion;
    std::unique_ptr<TCambiosMasivosPedido> cambios;
    std::unique_ptr<TAplicacionPromocionesPedido> promociones;
};

// ---- Duplication ----

TEST_P(AccionesPedidoTest, LaCopiaEmpiezaDeNuevo)
{
    PedidoServidoConEnlaces();
    const QString origen = Cabecera(5) + "|" + Lineas(5);
    // The answers are taken in order: the date, then the number. The date typed differs from the
    // 15th passed to Duplicar, so the stored 2026-03-20 shows that the answer wins, and its 10:30
    // is dropped. The cleared request and payment dates are expected as 1899-12-30, a stored zero
    // date and not a NULL.
    sink.Script({"20/03/2026 10:30", "8"});
    EXPECT_EQ(duplicacion->Duplicar(5, QDate(2026, 3, 15)), 8);
    EXPECT_FALSE(sesion->Database->InTransaction());
    // Pending, on the new date, no request or payment; payment method and freight VAT kept
    // (no series), everything else copied.
    EXPECT_EQ(Cabecera(8), "Pendiente,2026-03-20,1899-12-30,1899-12-30,3,21,5.2,Con prisa");
    // Entered lines pending without manufacturing order or quote; the generated line keeps its
    // lack of state; prices, quantities and delivery dates as they were.
    EXPECT_EQ(Lineas(8), "1,Pendiente,2026-03-20,0,0,0,10,3,2026-02-01\n"
                         "2,Pendiente,2026-03-20,0,0,0,4,1,2026-02-02\n"
                         "9000,-,2026-03-20,0,0,0,0.5,4,");
    // The source is read again and must match the text taken before the copy, links and payment
    // dates included.
    EXPECT_EQ(Cabecera(5) + "|" + Lineas(5), origen);
}

TEST_P(AccionesPedidoTest, CopiaConSerie)
{
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    // The series pays with method 4 while the order has 3, so the value found in the copy tells
    // which of the two was used.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (12, 6, 4, 'S/Cuenta')");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, Estado, CodigoFPago, PorcentajeIVAPortes)"
             " VALUES (120001, '2026-01-10', 1, 'Pendiente', 3, 21)");
    LineaPedido(120001, 1, "Pendiente");
    sink.Script({"20/03/2026", "12"});
    // The series has six digits and code 12, so its orders run from 120001. That one is taken, and
    // the next free number is 120002.
    EXPECT_EQ(duplicacion->Duplicar(120001, QDate(2026, 3, 15)), 120002);
    // The series' payment method; its VAT mode "S/Cuenta" keeps the order's freight VAT.
    EXPECT_EQ(Filas("SELECT CodigoFPago, PorcentajeIVAPortes FROM PEDIDO WHERE NumeroRegistro = 120002"), "4,21");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 120002").toInt(), 1);

    // A series that does not exist, or that is no number, creates nothing.
    for (const QString serie : {"99", "doce"}) {
        SCOPED_TRACE(qPrintable(serie));
        const QString antes = Todo();
        sink.Clear();
        sink.Script({"20/03/2026", serie});
        EXPECT_EQ(duplicacion->Duplicar(120001, QDate(2026, 3, 15)), 0);
        EXPECT_TRUE(Mostrado("¡No existe la Serie!"));
        EXPECT_EQ(Todo(), antes);
    }
}

TEST_P(AccionesPedidoTest, RespuestasQueTerminanLaCopia)
{
    PedidoServidoConEnlaces();
    struct Caso
    {
        QStringList respuestas;
        QString aviso; // "" none
    };
    // Cases with one answer end at the date question, those with two pass it and end at the
    // number. An empty answer is a cancellation and gives no warning. 01/01/1890 is a real date,
    // refused for being too early, and 0 and 1000000000 lie just outside the limits of 1 and
    // 999999999.
    const QList<Caso> casos = {
        {{""}, ""},
        {{"32/13/2026"}, "¡La fecha de Fecha es incorrecta! Repita por favor."},
        {{"01/01/1890"}, "¡La fecha de Fecha es incorrecta! Repita por favor."},
        {{"20/03/2026", ""}, ""},
        {{"20/03/2026", "0"}, "¡El N.Registro debe estar entre 1 y 999999999!"},
        {{"20/03/2026", "uno"}, "¡El N.Registro debe estar entre 1 y 999999999!"},
        {{"20/03/2026", "1000000000"}, "¡El N.Registro debe estar entre 1 y 999999999!"},
    };
    const QString antes = Todo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.respuestas.join('/')));
        sink.Clear();
        sink.Script(c.respuestas);
        // Zero is the result for "no order created", whether the user cancelled or the answer was
        // refused.
        EXPECT_EQ(duplicacion->Duplicar(5, QDate(2026, 3, 15)), 0);
        SoloEsteAviso(c.aviso);
        EXPECT_EQ(Todo(), antes);
    }
}

TEST_P(AccionesPedidoTest, NumeroTomadoPasaAlSiguiente)
{
    PedidoServidoConEnlaces();
    // Order 6 holds the number that will be answered, so the copy must move to 7 and say so.
    Pedido(6, "Pendiente", {"Pendiente"});
    sink.Script({"20/03/2026", "6"});
    EXPECT_EQ(duplicacion->Duplicar(5, QDate(2026, 3, 15)), 7);
    EXPECT_TRUE(Mostrado("El N.Registro ha sido reasignado con el número 7"));
    // All three lines of order 5 go to 7, and order 6 still has just its own one. A copy that
    // changed the header's number but not that of the lines would fail here.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 7").toInt(), 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 6").toInt(), 1);
}

TEST_P(AccionesPedidoTest, FalloEnCualquierPasoDeLaCopiaNoDejaNada)
{
    PedidoServidoConEnlaces();
    const QString antes = Todo();
    // Copiar is the part of the copy without questions: it takes the date and number ready made
    // and gives the reason of a failure in error, so no answers are queued.
    TDatosDuplicacionPedido datos;
    datos.Fecha = QDate(2026, 3, 20);
    datos.Numero = 8;
    // The copy calls PuntoControl at each of its steps, numbered from 1. With paso at 3 the hook
    // is called for 1 and 2, throws at 3 and is not called again, so llamadas is 3. If the copy
    // gains a step at its end, raise the limit here, or the loop will pass without ever failing
    // there.
    for (int paso = 1; paso <= 4; ++paso) {
        SCOPED_TRACE(paso);
        int llamadas = 0;
        // The hook holds references to paso and llamadas, which end with the loop, so it must be
        // replaced or cleared before the copy is used again.
        duplicacion->PuntoControl = [&](int sentencia) {
            ++llamadas;
            if (sentencia == paso)
                throw std::runtime_error("fallo planeado");
        };
        QString error;
        EXPECT_EQ(duplicacion->Copiar(5, datos, error), 0);
        EXPECT_EQ(error, "fallo planeado");
        EXPECT_EQ(llamadas, paso);
        EXPECT_FALSE(sesion->Database->InTransaction());
        EXPECT_EQ(Todo(), antes);
    }
    // No number was used up by the failed copies.
    duplicacion->PuntoControl = nullptr;
    QString error;
    // Number 8 is still free after four failed attempts: each rollback took back whatever had been
    // written under it.
    EXPECT_EQ(duplicacion->Copiar(5, datos, error), 8) << qPrintable(error);
}

TEST_P(AccionesPedidoTest, CopiaDeUnPedidoQueNoExiste)
{
    TDatosDuplicacionPedido datos;
    datos.Fecha = QDate(2026, 3, 20);
    datos.Numero = 8;
    QString error;
    // No order has been inserted in this test, so the final count of zero also shows that no
    // header is written for a source that cannot be found.
    EXPECT_EQ(duplicacion->Copiar(4, datos, error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 0);
}

// ---- Promotions ----

TEST_P(AccionesPedidoTest, PromocionesRechazadas)
{
    struct Caso
    {
        QString estadoCabecera, estadoLinea, promocionCabecera, promocionLinea;
        bool servido;
        QString motivo;
    };
    // Each case but the last has one ground for refusal: the state, a shipment, a promotion code
    // on the header or one on the line. The last has none, with both codes empty, so an empty code
    // counts as no promotion.
    const QList<Caso> casos = {
        {"Terminado", "Terminado", "", "", false, "¡ No se pueden aplicar promociones a este pedido !"},
        {"Anulado", "Anulado", "", "", false, "¡ No se pueden aplicar promociones a este pedido !"},
        {"Pendiente", "Pendiente", "", "", true,
         "¡No se pueden aplicar promociones un pedido parcial o totalmente servido!"},
        {"Pendiente", "Pendiente", "7", "", false, "¡Este pedido ya tiene promociones aplicadas!"},
        {"Pendiente", "Pendiente", "", "7", false, "¡Este pedido ya tiene promociones aplicadas!"},
        {"Pendiente", "Pendiente", "", "", false, ""},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        ++numero;
        SCOPED_TRACE(numero);
        // The orders stay in the table from case to case, so each takes the case's own number, and
        // that number also serves for its shipment.
        Pedido(numero, c.estadoCabecera, {c.estadoLinea});
        Ejecutar("UPDATE PEDIDO SET CodigoPromocion = ? WHERE NumeroRegistro = ?", {c.promocionCabecera, numero});
        Ejecutar("UPDATE LPEDIDO SET CodigoPromocion = ? WHERE NumeroRegistro = ?", {c.promocionLinea, numero});
        if (c.servido)
            Envio(numero, 1, numero, 1, 1);
        EXPECT_EQ(promociones->MotivoRechazo(numero), c.motivo);
        // The accepted order stops here, since this test is about refusals. For the others,
        // Aplicar must show the very text that MotivoRechazo returned.
        if (c.motivo.isEmpty())
            continue;
        const QString antes = Todo();
        sink.Clear();
        EXPECT_FALSE(promociones->Aplicar(numero));
        EXPECT_TRUE(Mostrado(c.motivo));
        EXPECT_EQ(Todo(), antes);
    }
}

TEST_P(AccionesPedidoTest, PromocionesAplicadasDesdeElPedido)
{
    // The order's date, 2026-03-10, falls inside the promotion's period, and its 10 percent
    // discount applies from one unit, which the two ordered units meet.
    Ejecutar("INSERT INTO PROMCION (Codigo, Situacion, Tipo, Origen, FechaInicio, FechaFinal, Comportamiento,"
             " CantidadX, CantidadY, Descuento, Precio, EsPrecioNeto) VALUES"
             " (3, 'Activa', 'Lineal', 'ERP', '2026-01-01', '2026-12-31', 'Acumulable', 1, 0, 10, 0, 'NO')");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, DtoEspecial, Estado)"
             " VALUES (1, '2026-03-10', 1, 1, 0, 'Pendiente')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio,"
             " Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, Estado)"
             " VALUES (1, 1, '2026-03-10', 1, 'A', 2, 10, 0, 0, 0, 20, 21, 0, 'Pendiente')");
    const QString antes = Todo();

    // A fault inside the run leaves the order as it was and is told.
    pedidos->Promociones().PuntoControl = [](int) { throw std::runtime_error("fallo planeado"); };
    // The fault is planted in the promotions object inside pedidos, which Aplicar works through.
    // The failing run has to come first, because a successful one leaves the order with promotions
    // and any later run would be refused before reaching the fault.
    EXPECT_FALSE(promociones->Aplicar(1));
    EXPECT_TRUE(Mostrado("¡No se han podido aplicar las promociones! Motivo: fallo planeado"));
    EXPECT_FALSE(sesion->Database->InTransaction());
    EXPECT_EQ(Todo(), antes);

    pedidos->Promociones().PuntoControl = nullptr;
    EXPECT_TRUE(promociones->Aplicar(1));
    // Two units at 10 make 20; the promotion's 10 goes into the third discount, so the amount
    // becomes 20 - 2 = 18, and the line keeps promotion code 3.
    EXPECT_EQ(Filas("SELECT Dto3, Importe, CodigoPromocion FROM LPEDIDO WHERE NumeroRegistro = 1"), "10,18,3");
    // Now it has promotions: a second run is refused.
    EXPECT_EQ(promociones->MotivoRechazo(1), "¡Este pedido ya tiene promociones aplicadas!");
}

// ---- Bulk changes ----

TEST_P(AccionesPedidoTest, AnuladoNoLlegaALineasTerminadasNiServidas)
{
    Pedido(1, "Pendiente", {"Pendiente", "Terminado", "Pendiente", "Previsto"});
    LineaPedido(1, 9000, "");
    Envio(1, 1, 1, 3, 0.5);
    sink.Script({"SI", "Anulado"});
    EXPECT_TRUE(cambios->CambiarEstadoLineas(1, "Pendiente"));
    EXPECT_FALSE(sesion->Database->InTransaction());
    EXPECT_EQ(Filas("SELECT Linea, COALESCE(Estado, '') FROM LPEDIDO WHERE NumeroRegistro = 1 ORDER BY Linea"),
              "1,Anulado\n2,Terminado\n3,Pendiente\n4,Anulado\n9000,");
    EXPECT_TRUE(Mostrado("Las líneas 3 están parcial o totalmente servidas y no han sido anuladas."));
    // The header follows its lines in the same action.
    EXPECT_EQ(EstadoCabecera(1), "Pendiente");

    Pedido(2, "Pendiente", {"Pendiente", "Terminado"});
    sink.Clear();
    sink.Script({"SI", "Anulado"});
    EXPECT_TRUE(cambios->CambiarEstadoLineas(2, "Pendiente"));
    EXPECT_EQ(EstadoLinea(2, 1), "Anulado");
    EXPECT_EQ(EstadoCabecera(2), "Terminado");
    for (const auto& e : sink.Shown())
        EXPECT_NE(e.kind, "A") << qPrintable(e.text);
}

TEST_P(AccionesPedidoTest, OtrosEstadosLleganATodasLasNoTerminadas)
{
    Pedido(1, "Pendiente", {"Pendiente", "Terminado", "Anulado"});
    Envio(1, 1, 1, 1, 0.5);
    sink.Script({"SI", "Previsto"});
    EXPECT_TRUE(cambios->CambiarEstadoLineas(1, "Pendiente"));
    EXPECT_EQ(Filas("SELECT Linea, Estado FROM LPEDIDO WHERE NumeroRegistro = 1 ORDER BY Linea"),
              "1,Previsto\n2,Terminado\n3,Previsto");
}

TEST_P(AccionesPedidoTest, RespuestaVaciaOCanceladaNoEscribeNada)
{
    Pedido(1, "Pendiente", {"Pendiente", "Terminado"});
    LineaPedido(1, 3, "Pendiente", 1, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    struct Caso
    {
        bool estado; // the state change, else the delivery date
        QStringList respuestas;
        QString aviso;
    };
    // "NO" ends at the confirmation and a blank answer at the second question, both silently;
    // three spaces count as blank. "pendiente" and "ANULADO" fail on their letter case alone, and
    // 31/02/2026 because February has no such day.
    const QList<Caso> casos = {
        {true, {"NO"}, ""},
        {true, {"SI", ""}, ""},
        {true, {"SI", "   "}, ""},
        {true, {"SI", "pendiente"}, "¡ El Estado seleccionado no es Correcto !"},
        {true, {"SI", "ANULADO"}, "¡ El Estado seleccionado no es Correcto !"},
        {true, {"SI", "Cerrado"}, "¡ El Estado seleccionado no es Correcto !"},
        {false, {"NO"}, ""},
        {false, {"SI", ""}, ""},
        {false, {"SI", "31/02/2026"}, "¡La fecha de Fecha Entrega es incorrecta! Repita por favor."},
    };
    const QString antes = Todo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(QString(c.estado ? "estado " : "fecha ") + c.respuestas.join('/')));
        sink.Clear();
        sink.Script(c.respuestas);
        const bool escrito = c.estado ? cambios->CambiarEstadoLineas(1, "Pendiente")
                                      : cambios->CambiarFechaEntregaLineas(1, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        EXPECT_FALSE(escrito);
        SoloEsteAviso(c.aviso);
        EXPECT_EQ(Todo(), antes);
    }
    // Without questions the word is checked the same way.
    QList<int> servidas;
    QString error;
    // The check on the state word belongs to the writing method too, so a caller that skips the
    // questions cannot store a wrong state. Here the reason comes back in error.
    EXPECT_FALSE(cambios->AsignarEstadoLineas(1, "pendiente", servidas, error));
    EXPECT_EQ(error, "¡ El Estado seleccionado no es Correcto !");
    EXPECT_EQ(Todo(), antes);
}

TEST_P(AccionesPedidoTest, FechaDeEntregaATodasLasLineas)
{
    // Unlike the state change, the delivery date reaches the finished line and the generated line
    // without state, and it leaves the header's state alone.
    Pedido(1, "Pendiente", {"Pendiente", "Terminado"});
    LineaPedido(1, 9000, "");
    sink.Script({"SI", "15/05/2026"});
    EXPECT_TRUE(cambios->CambiarFechaEntregaLineas(1, QDateTime()));
    EXPECT_EQ(Filas("SELECT Linea, FechaEntrega FROM LPEDIDO WHERE NumeroRegistro = 1 ORDER BY Linea"),
              "1,2026-05-15\n2,2026-05-15\n9000,2026-05-15");
    EXPECT_EQ(EstadoCabecera(1), "Pendiente");
}

TEST_P(AccionesPedidoTest, FalloEnCualquierPasoDelCambioMasivoNoDejaNada)
{
    Pedido(1, "Pendiente", {"Pendiente", "Terminado"});
    const QString antes = Todo();
    // The state change has two steps, and failing the second shows that the first is undone with
    // it. A step added at the end needs a higher limit here.
    for (int paso = 1; paso <= 2; ++paso) {
        SCOPED_TRACE(paso);
        cambios->PuntoControl = [&](int sentencia) {
            if (sentencia == paso)
                throw std::runtime_error("fallo planeado");
        };
        QList<int> servidas;
        QString error;
        EXPECT_FALSE(cambios->AsignarEstadoLineas(1, "Anulado", servidas, error));
        EXPECT_EQ(error, "fallo planeado");
        EXPECT_FALSE(sesion->Database->InTransaction());
        EXPECT_EQ(Todo(), antes);
    }
    // This hook throws at whatever step comes first, so the date change fails on its first call.
    cambios->PuntoControl = [](int) { throw std::runtime_error("fallo planeado"); };
    QString error;
    EXPECT_FALSE(cambios->AsignarFechaEntregaLineas(1, QDateTime(QDate(2026, 5, 1), QTime(0, 0)), error));
    EXPECT_EQ(error, "fallo planeado");
    EXPECT_EQ(Todo(), antes);
}

// ---- Deletion ----

// The quotes module as the deletion sees it: what it was asked, and a failure on demand.
class OfertasDePrueba : public TEstadosOfertaPedido
{
public:
    bool AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas) override
    {
        // Each request is noted as quote/line before the answer is given, so a refused request
        // leaves its trace as well.
        for (const auto& [oferta, linea] : Lineas)
            lineas << QString("%1/%2").arg(oferta).arg(linea);
        return !fallar;
    }
    bool AsignaEstadoLineas(const QList<QPair<int, int>>& Lineas, const QString& Estado) override
    {
        // These go into the same list with "=state" added. A test that expects plain "12/2"
        // entries therefore also fails if this method was called in place of the one above.
        for (const auto& [oferta, linea] : Lineas)
            lineas << QString("%1/%2=%3").arg(oferta).arg(linea).arg(Estado);
        return !fallar;
    }
    bool AsignaEstadoOfertas(const QList<int>& Ofertas) override
    {
        for (int o : Ofertas)
            ofertas << QString::number(o);
        return !fallar;
    }
    QStringList lineas, ofertas;
    // While true, all three methods answer false, which the deletion must take as a failure of its
    // own.
    bool fallar = false;
};

// GoogleTest builds a new fixture for each test, so the notes in ofertas start empty every time.
// The tests of the base class are not run again under this one.
class EliminacionPedidoTest : public AccionesPedidoTest
{
protected:
    // Order 5 with lines from quotes 12 (lines 2 and 3) and 14, a line of its own and an
    // analysis group hanging on it; order 6 beside it.
    void PedidoDeOfertas()
    {
        Pedido(5, "Pendiente", {"Pendiente", "Pendiente", "Pendiente", "Pendiente"});
        Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 12, LineaOferta = Linea WHERE NumeroRegistro = 5 AND Linea IN (2, 3)");
        Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 14, LineaOferta = 1 WHERE NumeroRegistro = 5 AND Linea = 4");
        Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 0 WHERE NumeroRegistro = 5 AND Linea = 1");
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('PEDIDO', '5', 'G1')");
        Pedido(6, "Pendiente", {"Pendiente"});
    }
    QString Restos()
    {
        return Todo() + "|" + Filas("SELECT ClaveTabla FROM GRANTAB WHERE NombreTabla = 'PEDIDO'");
    }
    OfertasDePrueba ofertas;
};

TEST_P(EliminacionPedidoTest, BorraLineasAsociadosYCabeceraYDevuelveLasOfertas)
{
    PedidoDeOfertas();
    TEliminacionPedido eliminacion(sesion->Database, &ofertas);
    sink.Script({"SI"});
    EXPECT_TRUE(eliminacion.Eliminar(5));
    EXPECT_FALSE(sesion->Database->InTransaction());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 5").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 5").toInt(), 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM GRANTAB WHERE NombreTabla = 'PEDIDO' AND ClaveTabla = '5'"), "0");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 6").toInt(), 1);
    // Three lines came from quotes, but each quote is passed on once: 12 appears a single time
    // although two of its lines were deleted.
    EXPECT_EQ(ofertas.lineas.join(' '), "12/2 12/3 14/1");
    EXPECT_EQ(ofertas.ofertas.join(' '), "12 14");
    // Without the quotes module the order goes all the same.
    TEliminacionPedido sinOfertas(sesion->Database, nullptr);
    QString error;
    // Borrar deletes without asking and gives its reason in error. Order 5 has already gone, so
    // removing 6 leaves the table empty.
    EXPECT_TRUE(sinOfertas.Borrar(6, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 0);
}

TEST_P(EliminacionPedidoTest, RechazosYRespuestaNo)
{
    PedidoDeOfertas();
    TEliminacionPedido eliminacion(sesion->Database, &ofertas);
    const QString antes = Restos();
    sink.Script({"NO"});
    EXPECT_FALSE(eliminacion.Eliminar(5));
    SoloEsteAviso("");

    // Inside another transaction: refused (its later failure would undo the deletion in part).
    {
        // The transaction stays open to the end of this block, so both refusals inside it are met
        // with another one in progress.
        TTransaccion otra(sesion->Database);
        sink.Clear();
        EXPECT_FALSE(eliminacion.Eliminar(5));
        SoloEsteAviso("No es posible eliminar el pedido Nº: 5 mientras hay otra transacción en curso.");
        // A served order is refused for that first.
        Envio(1, 1, 5, 1, 1);
        QString error;
        EXPECT_FALSE(eliminacion.Borrar(5, error));
        EXPECT_EQ(error, "No es posible eliminar el pedido Nº: 5 por estar parcial o totalmente servido.");
        // Marked as failed, the outer transaction is rolled back at the end of the block and takes
        // the shipment with it, which is why the same shipment is entered again further down.
        otra.Fallar();
    }
    EXPECT_EQ(Restos(), antes);
    Envio(1, 1, 5, 1, 1);
    sink.Clear();
    sink.Script({"SI"});
    EXPECT_FALSE(eliminacion.Eliminar(5));
    SoloEsteAviso("No es posible eliminar el pedido Nº: 5 por estar parcial o totalmente servido.");
    Ejecutar("DELETE FROM LALBARAN");
    EXPECT_EQ(Restos(), antes);
    // In none of the refusals may the quotes module have been told anything, as it would give back
    // lines whose order still stands.
    EXPECT_TRUE(ofertas.lineas.isEmpty());
}

TEST_P(EliminacionPedidoTest, FalloEnCualquierPasoNoBorraNada)
{
    PedidoDeOfertas();
    const QString antes = Restos();
    // The deletion has five steps, each failed in turn on a new object. The user sees two
    // messages, the reason with the order's number and the note that the transaction was not
    // completed.
    for (int paso = 1; paso <= 5; ++paso) {
        SCOPED_TRACE(paso);
        TEliminacionPedido eliminacion(sesion->Database, &ofertas);
        eliminacion.PuntoControl = [paso](int p) {
            if (p == paso)
                throw std::runtime_error("fallo planeado");
        };
        sink.Clear();
        sink.Script({"SI"});
        EXPECT_FALSE(eliminacion.Eliminar(5));
        EXPECT_TRUE(Mostrado("Se ha producido un error eliminando el registro 5. Motivo: fallo planeado"));
        EXPECT_TRUE(Mostrado("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
        EXPECT_FALSE(sesion->Database->InTransaction());
        EXPECT_EQ(Restos(), antes);
    }
    // The quotes module refusing its part undoes the deletion too.
    ofertas.fallar = true;
    // This object has no hook, so the only thing that can fail is the quotes module's answer of
    // false.
    TEliminacionPedido eliminacion(sesion->Database, &ofertas);
    QString error;
    EXPECT_FALSE(eliminacion.Borrar(5, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Restos(), antes);
}

// The deletion as a step of a transaction the caller holds: a served order is refused with the
// owner's reason and nothing written, the caller's rollback brings the order back whole, and a
// fault at any step leaves that transaction able only to roll back.
TEST_P(EliminacionPedidoTest, DentroDeLaTransaccionDeOtro)
{
    PedidoDeOfertas();
    const QString antes = Restos();
    TEliminacionPedido eliminacion(sesion->Database, &ofertas);
    QString error;
    EXPECT_FALSE(eliminacion.BorrarEnCurso(5, error));
    EXPECT_EQ(error, "No es posible eliminar el pedido Nº: 5 sin una transacción en curso.");

    // The shipment is written before the transaction starts, so the rollback does not remove it
    // and it has to be deleted by hand afterwards.
    Envio(1, 1, 5, 1, 1);
    sesion->Database->StartTransaction();
    EXPECT_FALSE(eliminacion.BorrarEnCurso(5, error));
    EXPECT_EQ(error, "No es posible eliminar el pedido Nº: 5 por estar parcial o totalmente servido.");
    // A refusal comes before anything is written, so the caller's transaction is still good and
    // could go on with other work.
    EXPECT_FALSE(sesion->Database->TransaccionFallida());
    sesion->Database->Rollback();
    Ejecutar("DELETE FROM LALBARAN");
    EXPECT_EQ(Restos(), antes);
    EXPECT_TRUE(ofertas.lineas.isEmpty());

    sesion->Database->StartTransaction();
    ASSERT_TRUE(eliminacion.BorrarEnCurso(5, error)) << qPrintable(error);
    EXPECT_TRUE(sesion->Database->InTransaction());
    EXPECT_FALSE(sesion->Database->TransaccionFallida());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 5").toInt(), 0);
    EXPECT_EQ(ofertas.ofertas.join(' '), "12 14");
    // The rollback restores the tables but not the notes kept in memory by ofertas. These go on
    // growing in the runs below, so they are not compared again.
    sesion->Database->Rollback();
    EXPECT_EQ(Restos(), antes);

    for (int paso = 1; paso <= 5; ++paso) {
        SCOPED_TRACE(paso);
        eliminacion.PuntoControl = [paso](int p) {
            if (p == paso)
                throw std::runtime_error("fallo planeado");
        };
        sesion->Database->StartTransaction();
        EXPECT_FALSE(eliminacion.BorrarEnCurso(5, error));
        EXPECT_EQ(error, "fallo planeado");
        // After a fault part of the deletion may already be written, so the transaction is marked
        // as failed and the caller has only the rollback left. That rollback also clears the way
        // for the next StartTransaction.
        EXPECT_TRUE(sesion->Database->TransaccionFallida());
        sesion->Database->Rollback();
        EXPECT_EQ(Restos(), antes);
    }
    // The last hook still throws at step 5, so it must go before the deletion that is meant to
    // succeed.
    eliminacion.PuntoControl = nullptr;

    // Kept by the caller, the deletion stands with the caller's commit.
    sesion->Database->StartTransaction();
    ASSERT_TRUE(eliminacion.BorrarEnCurso(5, error)) << qPrintable(error);
    sesion->Database->Commit();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 5").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 6").toInt(), 1);
}

// Tests written with TEST_P run only once their class is instantiated, and the derived class does
// not get this from its base, so each needs its own line.
INSTANTIATE_FOR_ENGINES(AccionesPedidoTest);
INSTANTIATE_FOR_ENGINES(EliminacionPedidoTest);
