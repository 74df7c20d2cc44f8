// The quote lines an order's lines were made from, when those order lines go: the order
// services reach the program's quote module through what the quotes area installs, the quote
// lines go back to "Ofertada" and their quote's state follows, in the deletion's transaction
// (a fault at a later step leaves the quote as it was too), on both engines.
#include "OfertasFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "sales/orders/EliminacionPedido.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/orders/LineasPedido.h"
#include "sales/quotes/RegistroOfertas.h"

#include <stdexcept>

class OfertasDePedidosBorradosTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ECOARTIC", "PARAALMA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
        // The program's registration, with this company's quote module as the one open.
        RegistrarOfertas();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOfertas")) = ofertas.get();
        // Quote 12: both lines accepted into order 5 (lines 1 and 2); quote 14's line into line 3.
        Oferta(12, {"Aceptada", "Aceptada"});
        Oferta(14, {"Aceptada"});
        ASSERT_TRUE(ofertas->AsignaEstadoOfertas({12, 14}));
        Pedido(5, "Pendiente", {"Pendiente", "Pendiente", "Pendiente", "Pendiente"});
        Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 12, LineaOferta = Linea WHERE NumeroRegistro = 5 AND Linea IN (1, 2)");
        Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 14, LineaOferta = 1 WHERE NumeroRegistro = 5 AND Linea = 3");
        lineas = std::make_unique<TLineasPedido>(sesion->Database, *facturacion, *pedidos);
    }
    void TearDown() override
    {
        lineas.reset();
        TRegistroModulos::Instance().Eliminar(QStringLiteral("TMDOfertas"));
        EstablecerEstadosOfertaPedidoPrograma({});
        OfertasTest::TearDown();
    }
    // The quotes' lines and states, and the order's lines.
    QString Todo()
    {
        return Filas("SELECT NumeroOferta, Linea, Estado FROM LOFERTA ORDER BY NumeroOferta, Linea") + "|" +
               EstadoGlobal(12) + "," + EstadoGlobal(14) + "|" +
               Filas("SELECT Linea FROM LPEDIDO WHERE NumeroRegistro = 5 ORDER BY Linea");
    }
    std::unique_ptr<TLineasPedido> lineas;
};

TEST_P(OfertasDePedidosBorradosTest, BorrarUnaLineaDevuelveSuLineaDeOferta)
{
    const QString antes = Todo();
    // A fault after the quote was told undoes the quote's part too.
    for (const char* paso : {"borrado", "oferta"}) {
        SCOPED_TRACE(paso);
        lineas->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo planeado");
        };
        TResultadoLineaPedido resultado;
        EXPECT_FALSE(lineas->EliminarLinea(5, 1, {}, resultado));
        EXPECT_EQ(resultado.Error, "fallo planeado");
        EXPECT_FALSE(sesion->Database->InTransaction());
        EXPECT_EQ(Todo(), antes);
    }
    lineas->PuntoControl = nullptr;
    TResultadoLineaPedido resultado;
    ASSERT_TRUE(lineas->EliminarLinea(5, 1, {}, resultado)) << qPrintable(resultado.Error);
    EXPECT_TRUE(resultado.Avisos.isEmpty()) << qPrintable(resultado.Avisos.join('\n'));
    EXPECT_EQ(Filas("SELECT Linea, Estado FROM LOFERTA WHERE NumeroOferta = 12 ORDER BY Linea"),
              "1,Ofertada\n2,Aceptada");
    EXPECT_EQ(EstadoGlobal(12), "Ofertada");
    EXPECT_EQ(EstadoGlobal(14), "Resuelta");
    // A line of its own touches no quote.
    const QString quotes = Filas("SELECT NumeroOferta, Linea, Estado FROM LOFERTA ORDER BY NumeroOferta, Linea");
    ASSERT_TRUE(lineas->EliminarLinea(5, 4, {}, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT NumeroOferta, Linea, Estado FROM LOFERTA ORDER BY NumeroOferta, Linea"), quotes);
    // With no company's quote module open the line goes, the quote stays as it is.
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOfertas")) = nullptr;
    ASSERT_TRUE(lineas->EliminarLinea(5, 3, {}, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Estado FROM LOFERTA WHERE NumeroOferta = 14"), "Aceptada");
    EXPECT_EQ(Filas("SELECT Linea FROM LPEDIDO WHERE NumeroRegistro = 5 ORDER BY Linea"), "2");
}

TEST_P(OfertasDePedidosBorradosTest, BorrarElPedidoDevuelveTodasSusLineasDeOferta)
{
    const QString antes = Todo();
    for (int paso = 3; paso <= 5; ++paso) {
        SCOPED_TRACE(paso);
        TEliminacionPedido eliminacion(sesion->Database, EstadosOfertaPedidoPrograma());
        eliminacion.PuntoControl = [paso](int p) {
            if (p == paso)
                throw std::runtime_error("fallo planeado");
        };
        QString error;
        EXPECT_FALSE(eliminacion.Borrar(5, error));
        EXPECT_EQ(error, "fallo planeado");
        EXPECT_EQ(Todo(), antes);
    }
    TEliminacionPedido eliminacion(sesion->Database, EstadosOfertaPedidoPrograma());
    QString error;
    ASSERT_TRUE(eliminacion.Borrar(5, error)) << qPrintable(error);
    EXPECT_EQ(Todo(), "12,1,Ofertada\n12,2,Ofertada\n14,1,Ofertada|Ofertada,Ofertada|");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 5").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(OfertasDePedidosBorradosTest);
