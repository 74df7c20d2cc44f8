// What the customer quote listing reads, on both engines: the default options, the request-date
// cases, the states and the denial-reason condition, the valuations (rate 2, inverted rates,
// accepted quantities and amounts from the order lines), the orders of the classifications and
// the breakdowns by state and by reason (matched by code, any number of reasons).
#include "OfertasFixture.h"

#include "sales/quotes/ListadoOfertas.h"

namespace
{
const QDateTime kFechaOfertaListado(QDate(2026, 3, 1), QTime(0, 0));
}

class ListadoOfertasTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente Uno')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A'), ('B', 'Artículo B')");
        Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (1, 'Precio'), (2, 'Plazo - entrega')");
    }
    // A quote of one customer with its request date (null: none) and rate.
    void Oferta(int numero, int cliente, const QVariant& solicitud, double cambio = 1, const QVariant& agente = 1)
    {
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, FechaSolicitud, CodigoCliente, CodigoAgente, "
                 "CodigoMoneda, Cambio, Nombre, SuReferencia, EstadoGlobal) VALUES (?, ?, ?, ?, ?, 1, ?, ?, 'REF', "
                 "'Ofertada')",
                 {numero, kFechaOfertaListado, solicitud, cliente, agente, cambio, QString("Oferta %1").arg(numero)});
    }
    void Linea(int numero, int linea, const QString& estado, double cantidad = 1, double precio = 10, int motivo = 0,
               const QString& articulo = "A", const QVariant& entrega = QDateTime(QDate(2026, 4, 1), QTime(0, 0)))
    {
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, FechaOferta, CodigoCliente, CodigoArticulo, Descripcion, "
                 "Cantidad, PrecioCosto, PorcentajeBeneficio, Precio, Dto1, Importe, Estado, CodigoMotivoDenegacion, "
                 "FechaEntrega) VALUES (?, ?, ?, (SELECT CodigoCliente FROM OFERTA WHERE NumeroOferta = ?), ?, 'Desc', "
                 "?, 4, 25, ?, 0, ?, ?, ?, ?)",
                 {numero, linea, kFechaOfertaListado, numero, articulo, cantidad, precio, cantidad * precio, estado,
                  motivo, entrega});
    }
    ParametrosListadoOfertas Opciones()
    {
        ParametrosListadoOfertas p;
        p.DesdeFechaOferta = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.HastaFechaOferta = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        p.DesdeFechaSolicitud = p.DesdeFechaOferta;
        p.HastaFechaSolicitud = p.HastaFechaOferta;
        p.HastaFechaEntrega = p.HastaFechaOferta;
        p.HastaArticulo = QString(30, 'z');
        p.Motivos = {{1, "Precio"}, {2, "Plazo - entrega"}};
        return p;
    }
    QVector<TLineaListadoOferta> Listado(const ParametrosListadoOfertas& p)
    {
        QString error;
        const auto l = LineasListadoOfertas(Empresa(), p, modulo.get(), error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return l;
    }
    static QStringList Claves(const QVector<TLineaListadoOferta>& lineas)
    {
        QStringList c;
        for (const auto& l : lineas)
            c << QString("%1/%2").arg(l.NumeroOferta).arg(l.Linea);
        return c;
    }
    static QStringList Filas(const QVector<TFilaDesgloseOfertas>& filas)
    {
        QStringList c;
        for (const auto& f : filas)
            c << QString("%1 %2 %3").arg(f.Nombre).arg(f.Numero).arg(f.Importe);
        return c;
    }
    const QVariant solicitada = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
};

TEST_P(ListadoOfertasTest, OpcionesPorDefectoYFechasDeSolicitud)
{
    Oferta(10, 2, solicitada);
    Linea(10, 1, "Ofertada");
    Linea(10, 2, "Solicitada");
    Linea(10, 3, "Aceptada");
    Oferta(11, 1, QVariant());
    Linea(11, 1, "Ofertada");
    Oferta(12, 1, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    Linea(12, 1, "Ofertada");
    // Requested and offered lines of quotes asked for this year.
    EXPECT_EQ(Claves(Listado(Opciones())), QStringList({"10/1", "10/2"}));
    // Both request-date boxes empty: only the quotes without a request date, NULL or the empty date.
    auto p = Opciones();
    p.DesdeFechaSolicitud = p.HastaFechaSolicitud = QDateTime();
    EXPECT_EQ(Claves(Listado(p)), QStringList({"11/1", "12/1"}));
    // No lower bound: those without a date too.
    p.HastaFechaSolicitud = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    EXPECT_EQ(Claves(Listado(p)), QStringList({"10/1", "10/2", "11/1", "12/1"}));
    // No state: every state.
    p.Solicitadas = p.Ofertadas = false;
    EXPECT_EQ(Claves(Listado(p)), QStringList({"10/1", "10/2", "10/3", "11/1", "12/1"}));
    const auto lineas = Listado(Opciones());
    EXPECT_EQ(lineas[0].NombreCliente, "Dos");
    EXPECT_EQ(lineas[0].NombreOferta, "Oferta 10");
    EXPECT_EQ(lineas[0].NombreAgente, "Agente Uno");
    EXPECT_EQ(lineas[0].DescripcionArticulo, "Artículo A");
    // Not valued: the valued columns stay empty, quantities do not.
    EXPECT_TRUE(lineas[0].PrecioLinea.isNull() && lineas[0].ImporteLinea.isNull() &&
                lineas[0].ImporteAceptado.isNull() && lineas[0].PrecioCostoLinea.isNull());
    EXPECT_EQ(lineas[0].Cantidad, 1);
}

TEST_P(ListadoOfertasTest, MotivosPorCodigoYSoloDenegadas)
{
    Oferta(20, 1, solicitada);
    Linea(20, 1, "Denegada", 1, 10, 1);
    Linea(20, 2, "Denegada", 1, 10, 0);
    Linea(20, 3, "Ofertada", 1, 10, 0);
    Linea(20, 4, "Denegada", 2, 10, 2);
    auto p = Opciones();
    p.Solicitadas = p.Ofertadas = false;
    p.Denegadas = true;
    // Only denied lines: those without a reason are left out.
    EXPECT_EQ(Claves(Listado(p)), QStringList({"20/1", "20/4"}));
    // With offered lines too, lines without a reason stay in.
    p.Ofertadas = true;
    EXPECT_EQ(Claves(Listado(p)), QStringList({"20/1", "20/2", "20/3", "20/4"}));
    // One reason chosen; none chosen sets no condition.
    p.Motivos = {{2, "Plazo - entrega"}};
    EXPECT_EQ(Claves(Listado(p)), QStringList({"20/2", "20/3", "20/4"}));
    p.Motivos.clear();
    EXPECT_EQ(Claves(Listado(p)), QStringList({"20/1", "20/2", "20/3", "20/4"}));
    // The reason holding " - " is counted by its code.
    p = Opciones();
    p.Solicitadas = false;
    p.Denegadas = true;
    const TDesgloseOfertas d = DesgloseListadoOfertas(Listado(p), p);
    EXPECT_EQ(Filas(d.Estados), QStringList({"Ofertadas 1 10", "Denegadas 3 40"}));
    EXPECT_EQ(Filas(d.Motivos), QStringList({"Precio 1 10", "Plazo - entrega 1 20"}));
    EXPECT_EQ(Listado(p)[0].DescripcionMotivoDenegacion, "Precio");
    // Without "Denegadas" no reason rows.
    p.Denegadas = false;
    EXPECT_TRUE(DesgloseListadoOfertas(Listado(p), p).Motivos.isEmpty());
    // No state chosen: no state rows.
    p.Ofertadas = false;
    EXPECT_TRUE(DesgloseListadoOfertas(Listado(p), p).Estados.isEmpty());
}

TEST_P(ListadoOfertasTest, CientoCincuentaMotivos)
{
    Ejecutar("DELETE FROM MOTDENOF");
    Oferta(30, 1, solicitada);
    auto p = Opciones();
    p.Motivos.clear();
    for (int i = 1; i <= 150; ++i) {
        Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (?, ?)", {i, QString("Motivo %1").arg(i)});
        p.Motivos.append({i, QString("Motivo %1").arg(i)});
    }
    Linea(30, 1, "Denegada", 1, 10, 150);
    Linea(30, 2, "Denegada", 1, 5, 1);
    Linea(30, 3, "Denegada", 1, 7, 150);
    p.Solicitadas = p.Ofertadas = false;
    p.Denegadas = true;
    const TDesgloseOfertas d = DesgloseListadoOfertas(Listado(p), p);
    ASSERT_EQ(d.Motivos.size(), 150);
    EXPECT_EQ(Filas({d.Motivos.first(), d.Motivos.last()}), QStringList({"Motivo 1 1 5", "Motivo 150 2 17"}));
}

TEST_P(ListadoOfertasTest, ValoracionesYCantidadesAceptadas)
{
    Oferta(40, 1, solicitada, 2);
    Linea(40, 1, "Aceptada", 5, 10);
    Linea(40, 2, "Ofertada", 3, 10);
    // Orders took 2 and 1 units of line 1.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (1, 1, 'Pendiente')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, NumeroOferta, LineaOferta) "
             "VALUES (1, 1, 'A', 2, 'Pendiente', 40, 1), (1, 2, 'A', 1, 'Pendiente', 40, 1)");
    const struct
    {
        const char* valoracion;
        const char* invertido;
        double precio, costo, importe, aceptado;
        QStringList estados;
    } casos[] = {
        {"EnMonedaOriginal", "NO", 10, 4, 50, 30, {"Ofertadas 1 30", "Aceptadas 1 30"}},
        {"EnMonedaBase", "NO", 20, 8, 100, 60, {"Ofertadas 1 60", "Aceptadas 1 60"}},
        {"EnMonedaBase", "SI", 5, 2, 25, 15, {"Ofertadas 1 15", "Aceptadas 1 15"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valoracion) + " " + c.invertido);
        Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = ?", {QString(c.invertido)});
        auto p = Opciones();
        p.Aceptadas = true;
        p.Valoracion = c.valoracion;
        const auto lineas = Listado(p);
        ASSERT_EQ(Claves(lineas), QStringList({"40/1", "40/2"}));
        EXPECT_EQ(lineas[0].CantidadAceptada, 3);
        EXPECT_EQ(lineas[1].CantidadAceptada, 0);
        EXPECT_DOUBLE_EQ(lineas[0].PrecioLinea.toDouble(), c.precio);
        EXPECT_DOUBLE_EQ(lineas[0].PrecioCostoLinea.toDouble(), c.costo);
        EXPECT_DOUBLE_EQ(lineas[0].ImporteLinea.toDouble(), c.importe);
        EXPECT_DOUBLE_EQ(lineas[0].ImporteAceptado.toDouble(), c.aceptado);
        EXPECT_EQ(lineas[0].PorcentajeBeneficioLinea.toDouble(), 25);
        // The accepted line adds its accepted amount, the offered one its amount.
        EXPECT_EQ(Filas(DesgloseListadoOfertas(lineas, p).Estados),
                  QStringList({"Solicitadas 0 0", c.estados[0], c.estados[1]}));
    }
}

TEST_P(ListadoOfertasTest, OrdenDeCadaClasificacion)
{
    Oferta(50, 2, solicitada, 1, QVariant());
    Linea(50, 1, "Ofertada", 1, 10, 0, "B", QDateTime(QDate(2026, 4, 2), QTime(0, 0)));
    Linea(50, 2, "Ofertada", 1, 10, 0, "A", QVariant());
    Oferta(51, 1, solicitada, 1, 1);
    Linea(51, 1, "Ofertada", 1, 10, 0, "A", QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    Ejecutar("UPDATE LOFERTA SET FechaOferta = ? WHERE NumeroOferta = 51", {QDateTime(QDate(2026, 2, 1), QTime(0, 0))});
    const struct
    {
        const char* clasificacion;
        QStringList claves;
    } casos[] = {
        {"PorOferta", {"50/1", "50/2", "51/1"}},
        {"PorCliente", {"51/1", "50/1", "50/2"}},
        // The quote without agent first.
        {"PorAgente", {"50/1", "50/2", "51/1"}},
        {"PorFechaOferta", {"51/1", "50/1", "50/2"}},
        // By article, then delivery date (none first).
        {"PorArticulo", {"50/2", "51/1", "50/1"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clasificacion);
        auto p = Opciones();
        p.Clasificacion = c.clasificacion;
        p.DesdeFechaEntrega = QDateTime();
        EXPECT_EQ(Claves(Listado(p)), c.claves);
    }
    // An agent range leaves out the quote without agent.
    auto p = Opciones();
    p.DesdeAgente = 1;
    EXPECT_EQ(Claves(Listado(p)), QStringList({"51/1"}));
    // Article bounds: "z" only sets no upper bound.
    p = Opciones();
    p.DesdeArticulo = "B";
    EXPECT_EQ(Claves(Listado(p)), QStringList({"50/1"}));
}

INSTANTIATE_FOR_ENGINES(ListadoOfertasTest);
