#include "stock/TiposMovimiento.h"

#include <gtest/gtest.h>

// Each kind's classes, as one table: entry, supplier account, customer account, price change
// without regeneration, defective-parts entry.
TEST(TiposMovimiento, ClasesDeCadaTipo)
{
    struct TCaso { const char* tipo; bool entrada, proveedor, cliente, sinRegeneracion, defectuosas; };
    const TCaso casos[] = {
        {"EC", true, true, false, false, false},   {"EDE", true, false, false, true, false},
        {"EDF", true, false, true, true, true},    {"EDV", true, false, true, true, false},
        {"EEX", true, true, false, false, false},  {"EI", true, false, false, false, false},
        {"EOF", true, false, true, false, false},  {"ET", true, false, false, true, false},
        {"I", true, false, false, false, false},   {"R", true, false, false, false, false},
        {"SDC", false, true, false, false, false}, {"SDF", false, false, false, false, false},
        {"SEX", false, true, false, true, false},  {"SI", false, false, false, true, false},
        {"SOF", false, false, true, true, false},  {"ST", false, false, false, true, false},
        {"SV", false, false, true, true, false},
    };
    ASSERT_EQ(TiposMovimiento().size(), 17);
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString t = QString::fromLatin1(c.tipo);
        EXPECT_EQ(EsTipoEntrada(t), c.entrada);
        EXPECT_EQ(EsTipoSalida(t), !c.entrada);
        EXPECT_EQ(EsTipoCuentaProveedor(t), c.proveedor);
        EXPECT_EQ(EsTipoCuentaCliente(t), c.cliente);
        EXPECT_EQ(EsTipoPrecioSinRegeneracion(t), c.sinRegeneracion);
        EXPECT_EQ(EsTipoEntradaDefectuosas(t), c.defectuosas);
    }
    EXPECT_FALSE(EsTipoEntrada(QStringLiteral("XX")));
    EXPECT_FALSE(EsTipoSalida(QString()));
}

TEST(TiposMovimiento, DescripcionesDentroDeUnTexto)
{
    EXPECT_EQ(CodigoTipoMovimiento(QStringLiteral("Albarán 12: Salida por Venta a Cliente")), "SV");
    // "Salida Interna" is no kind's text inside "Entrada Interna"; the last description found wins.
    EXPECT_EQ(CodigoTipoMovimiento(QStringLiteral("Entrada Interna")), "EI");
    EXPECT_EQ(CodigoTipoMovimiento(QStringLiteral("nada")), "");
    EXPECT_TRUE(EsTipoSalida(QStringLiteral("Salida por Traspaso a Almacén")));
}

#include "platform/base/Importe.h"
#include "stock/LibroMovimientos.h"

#include <cmath>
#include <random>

// The ledger's rounding is the amount type's, value for value.
TEST(RedondeoLibro, IgualAlDelImporte)
{
    std::vector<double> valores{0.0, 1.0000005, -1.0000005, 2.5e-7, -2.5e-7, 4.9e-7, 1e-9, 123456.1234565,
                                0.1 + 0.2, 1e11, -7.25, 1.005, 99999999.9999995,
                                // whole numbers, on both sides of the largest one taken without its text
                                -0.0, 10.0, -3.0, 999999999999.0, -999999999999.0, 1e12, -1e12, 1e12 + 1,
                                123456789012.0};
    std::mt19937 g(7);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i)
        valores.push_back(d(g) / (1 << (i % 20)));
    for (int i = 0; i < 2000; ++i)
        valores.push_back(std::trunc(d(g) * (1 << (i % 20))));
    for (double v : valores)
        ASSERT_EQ(RedondearLibro(v), TImporte::DeDouble(v).ADouble()) << v;
}

// A code's key is its case-folded text, whatever its letters.
TEST(CodigoPlegado, IgualAlTextoPlegado)
{
    for (const QString& c : {QString(), QStringLiteral("m1_1"), QStringLiteral("M1_1"), QStringLiteral("AbC-9 z@[`{"),
                             QStringLiteral("ÁRBOL"), QStringLiteral("Straße"), QStringLiteral("ΣΊΣΥΦΟΣ"),
                             QStringLiteral("K\u212A"), QStringLiteral("abc\u0130")}) {
        SCOPED_TRACE(qPrintable(c));
        EXPECT_EQ(CodigoPlegado(c), c.toCaseFolded());
    }
    // The code handed over is not changed.
    const QString dado = QStringLiteral("ABC");
    const QString copia = dado;
    EXPECT_EQ(CodigoPlegado(copia), QStringLiteral("abc"));
    EXPECT_EQ(copia, QStringLiteral("ABC"));
}

// A movement's time as the tables keep it: the clock on 30/12/1899, the second before midnight
// on the day before.
TEST(HoraMovimiento, FechaHoraDeLasTablas)
{
    for (int segundos : {-86401, -86400, -1, 0, 1, 3600, 8 * 3600 + 59, 86399, 86400, 90000}) {
        SCOPED_TRACE(segundos);
        EXPECT_EQ(THoraMovimiento(segundos).AFechaHora(),
                  QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(segundos));
    }
    EXPECT_EQ(THoraMovimiento(-1).AFechaHora(), QDateTime(QDate(1899, 12, 29), QTime(23, 59, 59)));
}
