// A launched quote line's routing edits reaching production, on both engines: times of edited
// operations to the production routing and the open orders, components (when the user agrees,
// once) to the production routing and every open order with their work parts re-posted, closed
// orders left alone, and a failed re-post undoing that order only.
#include "sales/quotes/OfertasFixture.h"

#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/PropagacionRutaAuxiliar.h"
#include "sales/quotes/RutaAuxiliar.h"

class PropagacionRutaAuxiliarTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so without
        // this check the inserts below would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPROD", "PROCESO", "OPERALT", "ORDEN", "OORDEN", "CORDEN", "OPERCION", "COMPONEN",
                              "PARTE", "MOVIMTO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Mesa'), ('C', 'Tornillo'), ('D', 'Tuerca')");
        // The sequence interval of 10 is what the expected numbers of added components rest on:
        // 10, then 20, then 30.
        Ejecutar("INSERT INTO PARAPROD (IdRegistro, UnidadTiempo, IntervaloSecuencia, DescuentoManual) "
                 "VALUES (1, 'Horas', 10, 'NO')");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('TORNO', 'Torno', 40)");
        Cabecera(120);
        LineaOferta(120, 1);
        LineaOferta(120, 2);
        ruta = std::make_unique<TRutaAuxiliar>(sesion->Database);
        prop = std::make_unique<TPropagacionRutaAuxiliar>(sesion->Database);
        // The lambda reads respuesta when it is called, so a test can change the answer after
        // SetUp. The counter shows whether the question was repeated.
        prop->Confirmar = [this](const QString&) {
            ++preguntas;
            return respuesta;
        };
        prop->AccesoMaestroArticulos = [this] { return acceso; };
        for (const char* doc : {"120/1", "120/2"}) {
            Grabar(TTablaRuta::Cabecera, ruta->FilaNueva(TTablaRuta::Cabecera, Clave(doc)));
            // The quote's operation and component carry the same times and quantity as the
            // production rows inserted below (1 and 0.5, quantity 2), so any later difference in
            // production comes from the propagation.
            QVariantMap op = ruta->FilaNueva(TTablaRuta::Operaciones, Clave(doc));
            op.insert("CodigoProceso", "TORNO");
            op.insert("TiempoPreparacionPrev", 1.0);
            op.insert("TiempoEjecucionPrev", 0.5);
            Grabar(TTablaRuta::Operaciones, op);
            QVariantMap co = ruta->FilaNueva(TTablaRuta::Componentes, Clave(doc));
            co.insert("CodigoComponente", "C");
            co.insert("Descripcion", "Tornillo");
            co.insert("Cantidad", 2.0);
            Grabar(TTablaRuta::Componentes, co);
        }
        // Order 5 line 1 came from quote line 120/1; 5/2 from 120/2 was never made; 15/1 is
        // another order's line whose text ends alike.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, NumeroOferta, LineaOferta) VALUES "
                 "(5, 1, 'A', 120, 1), (5, 2, 'A', 120, 2), (15, 1, 'A', 7, 1)");
        // Orders 1 and 3 are open and 2 is closed, all for 5/1. Order 4 belongs to 15/1, so a
        // search for text ending in "5/1" would wrongly catch it.
        Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, NumeroPedido, Situacion) VALUES "
                 "(1, 'A', '5/1', 'Abierta'), (2, 'A', '5/1', 'Cerrada'), (3, 'A', '5/1', 'Abierta'), "
                 "(4, 'A', '15/1', 'Abierta')");
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TiempoPreparacionPrev, "
                 "TiempoEjecucionPrev) VALUES ('A', '', 10, 1, 0.5)");
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad) "
                 "VALUES ('A', '', 10, 'C', 2)");
        // All four orders get identical rows, so the ones that must stay untouched (2 and 4) can
        // be told from the changed ones by value alone.
        for (int orden : {1, 2, 3, 4}) {
            // The article's operation 10, and a sub-assembly's operation of the same number.
            Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
                     "TiempoPreparacionPrev, TiempoEjecucionPrev) VALUES (?, 10, 'A', 10, 1, 0.5), "
                     "(?, 20, 'S', 10, 1, 0.5)",
                     {orden, orden});
            // Order 2's row says 'Abierta' here too, although its ORDEN row is closed. Tests that
            // expect it unchanged therefore depend on the state held in ORDEN.
            Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
                     "NumeroOperacion, SituacionOrden) VALUES (?, 'A', 10, 'C', 2, 10, 'Abierta')",
                     {orden});
            // Operator = order number: the re-posts tell which order they came from.
            Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia) "
                     "VALUES (?, '2026-03-10', '1899-12-30 08:30:00', 0, ?, 10)",
                     {orden, orden});
        }
        // This hook is shared state outside the fixture. It logs each re-post and reports failure
        // for the operator in fallaOperario, which by the data above means for one chosen order.
        ServicioProduccion().ActualizarParte = [this](int operario, int parte, const QDateTime& hora,
                                                      const QDate& fecha) {
            // An entry reads operator/date/time/part, for example 1/10/03/2026/08:30/0; the
            // slashes inside the date are part of the text.
            reposts << QStringLiteral("%1/%2/%3/%4")
                           .arg(operario)
                           .arg(fecha.toString("dd/MM/yyyy"), hora.time().toString("hh:mm"))
                           .arg(parte);
            return operario != fallaOperario;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be cleared before the fixture dies or a later
        // call would use a dangling pointer. The two services are then released before the base
        // class tears down the database they work on.
        ServicioProduccion().ActualizarParte = nullptr;
        prop.reset();
        ruta.reset();
        OfertasTest::TearDown();
    }
    static QVariantMap Clave(const QString& doc)
    {
        return {{"NumeroDocumento", doc}, {"CodigoArticulo", "A"}, {"CodigoRuta", ""}};
    }
    // The row is taken by value, so the caller's map stays as it was built. A failed ASSERT leaves
    // this helper but does not stop the caller.
    void Grabar(TTablaRuta t, QVariantMap f, const QVariantMap& anterior = {})
    {
        QString error;
        ASSERT_TRUE(ruta->Grabar(t, f, anterior, error)) << qPrintable(error);
    }
    QVariantMap Primera(TTablaRuta t, const QString& doc = "120/1")
    {
        const QList<QVariantMap> filas = ruta->Filas(t, TRutaAuxiliar::ClaveDeFila(Clave(doc)));
        // With no rows this gives an empty map instead of failing, so a missing row shows up later
        // in the caller's checks.
        return filas.value(0);
    }
    // Edits the first row of the table with the values, posts it and carries it over.
    QStringList Editar(TTablaRuta t, const QVariantMap& cambios, const QString& doc = "120/1")
    {
        // The row must be read before saving: its old values go both to Grabar and to the
        // propagation, which finds the orders' components by their previous quantity.
        const QVariantMap antes = Primera(t, doc);
        QVariantMap fila = antes;
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            fila.insert(it.key(), it.value());
        QString error;
        EXPECT_TRUE(ruta->Grabar(t, fila, antes, error)) << qPrintable(error);
        return t == TTablaRuta::Operaciones ? prop->OperacionGrabada(fila, antes) : prop->ComponenteGrabado(fila, antes);
    }
    QStringList Nuevo(const QString& codigo, double cantidad, const QString& descripcion = "")
    {
        QVariantMap co = ruta->FilaNueva(TTablaRuta::Componentes, Clave("120/1"));
        co.insert("CodigoComponente", codigo);
        co.insert("Descripcion", descripcion);
        co.insert("Cantidad", cantidad);
        co.insert("CodigoRutaComponente", "");
        QString error;
        EXPECT_TRUE(ruta->Grabar(TTablaRuta::Componentes, co, {}, error)) << qPrintable(error);
        // The empty previous row is what marks the component as new rather than edited.
        return prop->ComponenteGrabado(co, {});
    }
    QString Componentes(int orden)
    {
        // Rows come back as "sequence,code,quantity" separated by line breaks, and as an empty
        // string when the order has no components.
        return Filas("SELECT NumeroSecuencia, CodigoComponente, Cantidad FROM CORDEN WHERE NumeroOrden = ? "
                     "ORDER BY NumeroSecuencia",
                     {orden});
    }
    std::unique_ptr<TRutaAuxiliar> ruta;
    std::unique_ptr<TPropagacionRutaAuxiliar> prop;
    int preguntas = 0;
    bool respuesta = true;
    QString acceso = "Total";
    // No operator has the number -1, so re-posts succeed unless a test sets this to an order
    // number.
    int fallaOperario = -1;
    QStringList reposts;
};

TEST_P(PropagacionRutaAuxiliarTest, OrdenesDeLaLineaPorSuEnlaceExacto)
{
    const auto numeros = [&](const QString& doc) {
        QStringList n;
        for (const TOrdenFabricacionOferta& o : prop->OrdenesLinea(doc))
            n << QString::number(o.Numero) + (o.Cerrada() ? "c" : "");
        return n.join(',');
    };
    EXPECT_EQ(numeros("120/1"), "1,2c,3");
    EXPECT_EQ(numeros("120/2"), "");
    EXPECT_EQ(numeros("7/1"), "4");
    EXPECT_EQ(numeros("texto"), "");
}

TEST_P(PropagacionRutaAuxiliarTest, LineaNoLanzadaNoPreguntaNiCambiaProduccion)
{
    EXPECT_TRUE(Editar(TTablaRuta::Operaciones, {{"TiempoPreparacionPrev", 3.0}}, "120/2").isEmpty());
    EXPECT_TRUE(Editar(TTablaRuta::Componentes, {{"Cantidad", 7.0}}, "120/2").isEmpty());
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(Filas("SELECT TiempoPreparacionPrev FROM OPERCION"), "1");
    EXPECT_EQ(Filas("SELECT Cantidad FROM COMPONEN"), "2");
    // DISTINCT covers the four orders at once: a single changed row would add a second value.
    EXPECT_EQ(Filas("SELECT DISTINCT Cantidad FROM CORDEN"), "2");
    EXPECT_TRUE(reposts.isEmpty());
    // The routing itself changed.
    EXPECT_EQ(Filas("SELECT Cantidad FROM COMPOAUX WHERE NumeroDocumento = '120/2'"), "7");
}

TEST_P(PropagacionRutaAuxiliarTest, TiemposDeOperacionesEditadas)
{
    const QString oorden = "SELECT NumeroOrden, NumeroSecuencia, TiempoPreparacionPrev, TiempoEjecucionPrev FROM OORDEN "
                           "ORDER BY NumeroOrden, NumeroSecuencia";
    const QString antes = Filas(oorden);
    // Only the description: nothing reaches production.
    EXPECT_TRUE(Editar(TTablaRuta::Operaciones, {{"Descripcion", "Torneado fino"}}).isEmpty());
    EXPECT_EQ(Filas(oorden), antes);
    EXPECT_EQ(Filas("SELECT TiempoPreparacionPrev, TiempoEjecucionPrev FROM OPERCION"), "1,0.5");
    // A new operation reaches production by a new launch.
    QVariantMap nueva = ruta->FilaNueva(TTablaRuta::Operaciones, Clave("120/1"));
    nueva.insert("CodigoProceso", "TORNO");
    nueva.insert("TiempoPreparacionPrev", 9.0);
    Grabar(TTablaRuta::Operaciones, nueva);
    // The empty previous row makes this a new operation, and its time of 9 must not appear in any
    // order.
    EXPECT_TRUE(prop->OperacionGrabada(nueva, {}).isEmpty());
    EXPECT_EQ(Filas(oorden), antes);
    // The execution time: the routing and the article's operation of the open orders.
    EXPECT_TRUE(Editar(TTablaRuta::Operaciones, {{"TiempoEjecucionPrev", 0.75}}).isEmpty());
    EXPECT_EQ(Filas("SELECT TiempoPreparacionPrev, TiempoEjecucionPrev FROM OPERCION"), "1,0.75");
    // Of the eight rows only 1,10 and 3,10 change. Sequence 20 has the same operation number but
    // belongs to component 'S', so matching by operation number alone would break this.
    EXPECT_EQ(Filas(oorden), "1,10,1,0.75\n1,20,1,0.5\n2,10,1,0.5\n2,20,1,0.5\n3,10,1,0.75\n3,20,1,0.5\n"
                             "4,10,1,0.5\n4,20,1,0.5");
    EXPECT_EQ(preguntas, 0);
    EXPECT_TRUE(reposts.isEmpty());
}

TEST_P(PropagacionRutaAuxiliarTest, ComponenteEditadoSeBuscaPorSuCantidadAnterior)
{
    // 2 → 3: the open orders' rows found by 2; their work parts re-posted; asked once.
    EXPECT_TRUE(Editar(TTablaRuta::Componentes, {{"Cantidad", 3.0}}).isEmpty());
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(prop->Respuesta(), "SI");
    EXPECT_EQ(Filas("SELECT Cantidad FROM COMPONEN"), "3");
    EXPECT_EQ(Componentes(1), "10,C,3");
    EXPECT_EQ(Componentes(2), "10,C,2");
    EXPECT_EQ(Componentes(3), "10,C,3");
    EXPECT_EQ(Componentes(4), "10,C,2");
    // Order 2 is closed and order 4 belongs to another line, so their parts are missing from the
    // log.
    EXPECT_EQ(reposts.join('|'), "1/10/03/2026/08:30/0|3/10/03/2026/08:30/0");
    // Production changed order 1's row: the next change comes to it as a new row.
    Ejecutar("UPDATE CORDEN SET Cantidad = 5 WHERE NumeroOrden = 1");
    reposts.clear();
    // The previous quantity is now 3. Order 3 still has it and becomes 4; order 1 has 5, so no row
    // matches and a new one is added at 10 + 10 = 20.
    EXPECT_TRUE(Editar(TTablaRuta::Componentes, {{"Cantidad", 4.0}}).isEmpty());
    // The answer is kept in the propagation object, so a second edit does not ask again.
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(Componentes(1), "10,C,5\n20,C,4");
    EXPECT_EQ(Componentes(3), "10,C,4");
    EXPECT_EQ(reposts.size(), 2);
    // A component consumed by hand re-posts nothing.
    reposts.clear();
    EXPECT_TRUE(Editar(TTablaRuta::Componentes, {{"DescuentoManual", "SI"}}).isEmpty());
    EXPECT_EQ(Filas("SELECT DescuentoManual FROM CORDEN WHERE NumeroOrden = 3"), "SI");
    EXPECT_TRUE(reposts.isEmpty());
}

TEST_P(PropagacionRutaAuxiliarTest, ComponentesNuevos)
{
    // Without quantity: the production routing takes it, the orders do not.
    EXPECT_TRUE(Nuevo("D", 0, "Tuerca").isEmpty());
    EXPECT_EQ(Filas("SELECT NumeroSecuencia, CodigoComponente, Cantidad FROM COMPONEN ORDER BY 1"), "10,C,2\n20,D,0");
    EXPECT_EQ(Componentes(1), "10,C,2");
    // A code that is no article: made one only with full access to the article master.
    acceso = "Consulta";
    // The warning does not stop the component: X still enters the open orders at sequence 20, as
    // the check on order 3 below shows.
    EXPECT_EQ(Nuevo("X", 1, "Arandela").join('|'),
              "No se ha podido crear el componente X - Arandela en el Maestro de Artículos porque no tiene permisos para "
              "crearlo.");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = 'X'"), "0");
    acceso = "Total";
    EXPECT_EQ(Nuevo("Y", 4, "Pasador").join('|'),
              "El componente Y - Pasador ha sido creado en el Maestro de Artículos. No olvide completar sus datos.");
    EXPECT_EQ(Filas("SELECT Descripcion FROM ARTICULO WHERE Codigo = 'Y'"), "Pasador");
    // The order's new row follows its last sequence by the production interval.
    EXPECT_EQ(Filas("SELECT NumeroSecuencia, CodigoComponente, Cantidad, Tipo, SituacionOrden FROM CORDEN "
                    "WHERE NumeroOrden = 3 ORDER BY 1"),
              "10,C,2,,Abierta\n20,X,1,Pieza,Abierta\n30,Y,4,Pieza,Abierta");
    // The closed order receives neither X nor Y.
    EXPECT_EQ(Componentes(2), "10,C,2");
    EXPECT_EQ(preguntas, 1);
}

TEST_P(PropagacionRutaAuxiliarTest, RespuestaNoDejaLosCambiosEnLaOferta)
{
    respuesta = false;
    EXPECT_TRUE(Editar(TTablaRuta::Componentes, {{"Cantidad", 3.0}}).isEmpty());
    EXPECT_TRUE(Nuevo("D", 1).isEmpty());
    // This row is read back after the edit, so it holds the quote's quantity of 3 while production
    // still has 2.
    const QVariantMap c = Primera(TTablaRuta::Componentes);
    EXPECT_TRUE(prop->ComponenteEliminado(c).isEmpty());
    // An edit, an addition and a removal share one question, so a "no" is remembered just as a
    // "yes" is.
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(prop->Respuesta(), "NO");
    EXPECT_EQ(Filas("SELECT CodigoComponente, Cantidad FROM COMPONEN"), "C,2");
    EXPECT_EQ(Componentes(1), "10,C,2");
    EXPECT_TRUE(reposts.isEmpty());
    // Operation times are carried over whatever the answer.
    Editar(TTablaRuta::Operaciones, {{"TiempoPreparacionPrev", 2.0}});
    EXPECT_EQ(Filas("SELECT TiempoPreparacionPrev FROM OORDEN WHERE NumeroOrden = 1 AND NumeroSecuencia = 10"), "2");
}

TEST_P(PropagacionRutaAuxiliarTest, UnParteQueNoSeVuelveAGrabarDeshaceSoloSuOrden)
{
    fallaOperario = 3;
    // Both sentences form one warning, joined by a line break inside the text. The time appears
    // with seconds here, unlike in the re-post log.
    EXPECT_EQ(Editar(TTablaRuta::Componentes, {{"Cantidad", 3.0}}).join('|'),
              "No ha sido posible actualizar los movimientos del parte Operario/Fecha/Hora/Número: "
              "3/10/03/2026/08:30:00/0\r\nNo se ha podido actualizar el componente en la Orden 3.");
    // Order 1 and the production routing keep the new quantity of 3, and order 3 alone returns to
    // 2, so each order's change must be undoable by itself.
    EXPECT_EQ(Componentes(1), "10,C,3");
    EXPECT_EQ(Componentes(3), "10,C,2");
    EXPECT_EQ(Filas("SELECT Cantidad FROM COMPONEN"), "3");
}

TEST_P(PropagacionRutaAuxiliarTest, ComponenteEliminado)
{
    // The quote's own row is not deleted in this test; the map is just the description of what was
    // removed, which lets the same one be used again below.
    const QVariantMap c = Primera(TTablaRuta::Componentes);
    EXPECT_TRUE(prop->ComponenteEliminado(c).isEmpty());
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM COMPONEN"), "0");
    EXPECT_EQ(Componentes(1), "");
    EXPECT_EQ(Componentes(2), "10,C,2");
    EXPECT_EQ(Componentes(3), "");
    EXPECT_EQ(reposts.size(), 2);
    // A failed re-post keeps that order's row.
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
             "NumeroOperacion) VALUES (1, 'A', 10, 'C', 2, 10), (3, 'A', 10, 'C', 2, 10)");
    // Order 1 is listed before order 3, so the failure is met first and order 3 losing its row
    // shows that the remaining orders are still handled.
    fallaOperario = 1;
    EXPECT_EQ(prop->ComponenteEliminado(c).join('|'),
              "No ha sido posible actualizar los movimientos del parte Operario/Fecha/Hora/Número: "
              "1/10/03/2026/08:30:00/0\r\nNo se ha podido eliminar el componente en la Orden.");
    EXPECT_EQ(Componentes(1), "10,C,2");
    EXPECT_EQ(Componentes(3), "");
}

// TEST_P bodies run only for the parameters they are instantiated with, so this line must stay for
// the tests above to run at all.
INSTANTIATE_FOR_ENGINES(PropagacionRutaAuxiliarTest);
