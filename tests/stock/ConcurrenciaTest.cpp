// Two workstations posting movements of one article at once, one of them back-dated.
#include "AlmacenFixture.h"

#include "core/data/components/TXOQDatabase.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>
#include <future>
#include <iostream>

class ConcurrenciaStock : public AlmacenTest
{
protected:
    // One workstation: its own connection, opened in its own thread, and its own module. The
    // longest of its posts goes to `masLargo` (milliseconds).
    void Puesto(int primerDia, int movimientos, QString* error, qint64* masLargo = nullptr)
    {
        auto db = std::make_unique<TXOQDatabase>();
        if (!db->Conexion().Open(Params(Empresa().DatabaseName()))) {
            *error = db->Conexion().LastError();
            return;
        }
        TMDAlmacen modulo(nullptr, db.get());
        for (int i = 0; i < movimientos; ++i) {
            int numero = 0;
            QString fallo;
            QElapsedTimer reloj;
            reloj.start();
            const auto medir = qScopeGuard([&] {
                if (masLargo)
                    *masLargo = std::max(*masLargo, reloj.elapsed());
            });
            if (!modulo.InsertarMovimiento("A", Dia(primerDia + i % 3), Hora(9, 0, i), i % 4 ? "EC" : "SV", 0,
                                           {}, 1 + i % 5, TImporte(2 + i % 3), TImporte((2 + i % 3) * (1 + i % 5)),
                                           0, 0, {}, {}, {}, {}, {}, {}, numero, fallo)) {
                *error = fallo;
                return;
            }
        }
        db->Conexion().Close();
    }
};

TEST_P(ConcurrenciaStock, NumerosDistintosYSaldosCorrectos)
{
    Articulo("A");
    Insertar({.fecha = Dia(10), .tipo = "EC", .cantidad = 50, .precio = 1});
    QString error1, error2;
    qint64 masLargo1 = 0, masLargo2 = 0;
    auto a = std::async(std::launch::async, [&] { Puesto(1, 12, &error1, &masLargo1); });
    auto b = std::async(std::launch::async, [&] { Puesto(11, 12, &error2, &masLargo2); });
    ASSERT_EQ(a.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "bloqueo";
    ASSERT_EQ(b.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "bloqueo";
    EXPECT_TRUE(error1.isEmpty()) << qPrintable(error1);
    EXPECT_TRUE(error2.isEmpty()) << qPrintable(error2);
    // No post waits long for the other workstation's (on SQLite the write lock of the file):
    // far below the busy time-out, after which a post would fail.
    std::cout << "longest posts: " << masLargo1 << " ms, " << masLargo2 << " ms\n";
    EXPECT_LT(std::max(masLargo1, masLargo2), TSqlConnectionParams().busyTimeoutMs / 5);
    EXPECT_EQ(Leer("SELECT COUNT(DISTINCT Numero) FROM MOVIMTO").toInt(), 25);
    // The balances stored are those of a regeneration of everything (to the last of the six
    // decimals: a regeneration starts from the stored, rounded average).
    const TSqlResult antes = Empresa().Execute("SELECT Numero, StockArticulo, PrecioMedio, Precio FROM MOVIMTO ORDER BY Numero");
    EXPECT_EQ(almacen->RegeneraMovimientos("A|01/01/2000", {}), "");
    const TSqlResult despues = Empresa().Execute("SELECT Numero, StockArticulo, PrecioMedio, Precio FROM MOVIMTO ORDER BY Numero");
    ASSERT_EQ(antes.rows.size(), despues.rows.size());
    for (int i = 0; i < antes.rows.size(); ++i)
        for (int c = 1; c < 4; ++c)
            EXPECT_NEAR(antes.rows[i][c].toDouble(), despues.rows[i][c].toDouble(), 2e-6) << i << " " << c;
}

INSTANTIATE_FOR_ENGINES(ConcurrenciaStock);

