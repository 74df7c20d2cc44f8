// The manufacturing order as a document: its number, its launched quantity, its warehouse and
// the serial numbers proposed for it.
#include "ProduccionFixture.h"

#include "core/data/components/Transaccion.h"

namespace
{

class OrdenFabricacion : public ProduccionTest
{
protected:
    void Serie(int codigo, int digitos)
    {
        Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos) VALUES (?, 'Serie', ?)", {codigo, digitos});
    }
    QString Cantidades(int orden)
    {
        return Filas("SELECT Cantidad FROM ORDEN WHERE Numero = ? UNION ALL SELECT Cantidad FROM OORDEN WHERE "
                     "NumeroOrden = ?",
                     {orden, orden});
    }
    QString Filas(const QString& sql, const QVariantList& p)
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList t;
        for (const auto& fila : r.rows)
            t << QString::number(fila[0].toDouble());
        return t.join(',');
    }
};

TEST_P(OrdenFabricacion, NumbersPlainAndBySeries)
{
    EXPECT_EQ(produccion->NuevoNumeroOF(0), 1);
    Orden(5);
    Orden(120005);
    EXPECT_EQ(produccion->SiguienteNumeroOF(), 120006);
    EXPECT_EQ(produccion->NuevoNumeroOF(12), 120006); // without series the series is not asked
    ParametroProduccion("Series", "SI");
    Serie(12, 6);
    Serie(3, 3);
    Serie(5, 12);
    Serie(7, 4);
    Serie(8, 4);
    Orden(7999);
    const struct {
        qint64 serie, numero;
    } casos[] = {
        {12, 120006},    // 120000 to 129999: after its highest
        {8, 8001},       // an empty range: its first number plus one
        {3, 300000001},  // 3 digits number with 9
        {5, 500000001},  // and so do 12
        {7, -1},         // 7000 to 7999 are taken
        {99, -1},        // no such series
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        EXPECT_EQ(produccion->NuevoNumeroOF(c.serie), c.numero);
    }
    // Another user's change of the parameters counts at once.
    Ejecutar("UPDATE PARAPROD SET Series = 'NO'");
    EXPECT_EQ(produccion->NuevoNumeroOF(12), 120006);
}

TEST_P(OrdenFabricacion, LaunchedQuantityScalesTheOperations)
{
    Orden(1, "P", 10);
    Operacion(1, 10, "P", 10, 10);
    Operacion(1, 20, "P", 20, 20);
    Orden(2, "P", 0);
    EXPECT_TRUE(produccion->ModificarCantidadLanzada(1, 15));
    EXPECT_EQ(Cantidades(1), "15,15,30");
    for (const auto& [orden, cantidad] : {std::pair{1, 0.0}, {1, -3.0}, {2, 5.0}, {9, 5.0}}) {
        SCOPED_TRACE(orden);
        EXPECT_FALSE(produccion->ModificarCantidadLanzada(orden, cantidad));
    }
    EXPECT_EQ(Cantidades(1), "15,15,30");
    // A failure at the operations leaves the order's quantity as it was too, in a transaction of
    // its own and in the caller's, which it marks failed.
    Averia("OORDEN", "UPDATE");
    EXPECT_FALSE(produccion->ModificarCantidadLanzada(1, 30));
    EXPECT_EQ(Cantidades(1), "15,15,30");
    {
        TTransaccion llamador(sesion->Database);
        EXPECT_FALSE(produccion->ModificarCantidadLanzada(1, 30));
        EXPECT_FALSE(llamador.Confirmar());
    }
    EXPECT_EQ(Cantidades(1), "15,15,30");
}

TEST_P(OrdenFabricacion, WarehouseOfTheOrder)
{
    Orden(1);
    Orden(2);
    Ejecutar("UPDATE ORDEN SET CodigoAlmacen = 'A1' WHERE Numero = 1");
    Parametros({{"AlmacenProduccion", "PR"}});
    EXPECT_EQ(produccion->CodigoAlmacenOF(1), "");
    Parametros({{"ControlAlmacenes", "SI"}});
    EXPECT_EQ(produccion->CodigoAlmacenOF(1), "A1");
    EXPECT_EQ(produccion->CodigoAlmacenOF(2), "PR");
    EXPECT_EQ(produccion->CodigoAlmacenOF(9), "PR");
}

TEST_P(OrdenFabricacion, SerialNumberRanges)
{
    const struct {
        QStringList lotes; // of the article's orders, oldest first
        double cantidad;
        QString rango;
    } casos[] = {
        {{}, 10, "00000001-00000010"},
        {{"00000001-00000010"}, 5, "00000011-00000015"},
        {{"0095-0099"}, 10, "0100-0109"},
        {{"0095-0099"}, 10.7, "0100-0109"},
        {{"125"}, 2, "126-127"},
        {{"AB-CD"}, 3, "00000001-00000003"},
        {{"0001-0004", "Auto", ""}, 3, "0005-0007"}, // lots "Auto" and empty are passed over
        {{}, 0.9, ""},
        {{"00000001-00000010"}, 0, ""}, // no piece: no range, never one that runs backwards
        {{"00000001-00000010"}, -2, ""},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.lotes.join(' ') + " + " + QString::number(c.cantidad)));
        Ejecutar("DELETE FROM ORDEN");
        for (const QString& lote : c.lotes)
            Orden(++numero, "P", 1, lote);
        Orden(++numero, "OTRO", 1, "00000500-00000600"); // another article's, newer
        EXPECT_EQ(produccion->SiguienteRangoNumerosSeriePorOF("P", c.cantidad), c.rango);
    }
}

INSTANTIATE_FOR_ENGINES(OrdenFabricacion);

} // namespace
