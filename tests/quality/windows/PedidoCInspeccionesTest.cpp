// A purchase order's line road with quality's answers and the real inspection engine, on both
// engines: saving a line of a subcontracted operation generates its report under the quality
// parameter, saving it again with regeneration replaces it, and undoing the line's links
// deletes it; the other links still reach the links that were in force.
#include "purchasing/PedidosCFixture.h"

#include "quality/windows/EnlacesCalidadPedidoC.h"

namespace
{

class PedidoCInspecciones : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARACALI", "INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL"})
            Tabla(QString::fromLatin1(t));
        TEnlacesCalidadPedidoC::Instalar();
    }
};

TEST_P(PedidoCInspecciones, LineReportsFollowTheLine)
{
    Ejecutar("INSERT INTO PARACALI (IdRegistro, GenerarInfInspPedidoC) VALUES (1, 'SI')");
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoRuta, Situacion) VALUES (120, '', 'Abierta')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, Cantidad, TipoOperacion, CodigoGama) VALUES "
             "(120, 30, 7, 'Externa', 'GN')");
    Ejecutar("INSERT INTO GCNTROL (Codigo, Modalidad, PiezasContables) VALUES ('GN', 'Normal', 'SI')");
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Modalidad) VALUES ('GN', 1, 'Cota', 'Normal')");
    PedidoC(10, {}, 30, "Terminado");
    TResultadoLineaPedidoC r;
    QVariantMap l = lineas->LineaNueva(CabeceraPedido(10));
    l.insert("CodigoArticulo", "OF:120/30");
    l.insert("Cantidad", 0);
    l.insert("Estado", "Pendiente");
    ASSERT_TRUE(lineas->GrabarLinea(CabeceraPedido(10), l, {}, false, r)) << qPrintable(r.Error);
    EXPECT_EQ(Filas("SELECT NumeroInforme, NumeroDocumento, Cantidad, Estado FROM INSPECC"), "1,PP:10/1,7,Pendiente");
    // The production link is still the one in force before quality.
    EXPECT_EQ(enlaces->llamadas, QStringList{"parte+120/30 10/1"});
    QVariantMap nueva = l;
    nueva.insert("Cantidad", 3);
    ASSERT_TRUE(lineas->GrabarLinea(CabeceraPedido(10), nueva, l, true, r)) << qPrintable(r.Error);
    EXPECT_EQ(Filas("SELECT NumeroInforme, NumeroDocumento, Cantidad FROM INSPECC"), "1,PP:10/1,3");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 1);
    QStringList avisos;
    QString error;
    ASSERT_TRUE(lineas->DeshacerEnlacesLinea(nueva, avisos, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(PedidoCInspecciones);

} // namespace
