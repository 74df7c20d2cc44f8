// The copy of movements into another company: each one goes through that company's stock
// module (its numbers, its balances), the same movement is recognised by what it records and
// not by its number, and a company is copied whole or not at all.
#include "AlmacenFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "stock/CopiaMovimientos.h"

namespace
{
class CopiaMovimientos : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Here: a purchase of 10, the sale of delivery note 5 line 1 (3), an internal entry of 2
        // typed by hand.
        Articulo("A");
        Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 2});
        Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 3, .documento = 5, .linea = 1});
        const int aMano = Insertar({.fecha = Dia(3), .tipo = "EI", .cantidad = 2, .precio = 2});
        Ejecutar("UPDATE MOVIMTO SET Auto = 'NO' WHERE Numero = ?", {aMano});
        // There: an unrelated purchase of B numbered 1, and the same sale (entered as 1) numbered
        // 2: a bare number copy would overwrite B's purchase with A's.
        const QString nombre = BaseEmpresa2({"ARTICULO", "ALMACEN", "MOVIMTO", "NALMACEN", "PARAALMA", "INVENT",
                                             "LINVENT", "UBICCION"});
        OpenOrCreate(destino.Conexion(), nombre);
        destino.SetDatabaseName(nombre);
        Otra("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion,"
             " ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
        for (const char* a : {"A", "B"})
            Otra("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)", {a, a});
        TMDAlmacen otra(nullptr, &destino);
        int n = 0;
        QString e;
        ASSERT_TRUE(otra.InsertarMovimiento("B", Dia(1), Hora(10), "EC", 0, {}, 7, TImporte::DeDouble(1),
                                            TImporte::DeDouble(7), 0, 0, {}, {}, {}, {}, {}, {}, n, e));
        VentaAlli();
    }

    // A's ledger there: the sale of note 5 line 1 alone, entered as 1, numbered 2.
    void VentaAlli()
    {
        Otra("DELETE FROM MOVIMTO WHERE CodigoArticulo = 'A'");
        TMDAlmacen otra(nullptr, &destino);
        int n = 0;
        QString e;
        ASSERT_TRUE(otra.InsertarMovimiento("A", Dia(2), Hora(10), "SV", 0, {}, 1, {}, {}, 5, 1, {}, {}, {}, {}, {},
                                            {}, n, e));
        ASSERT_EQ(n, 2);
    }

    void TearDown() override
    {
        destino.Conexion().Close();
        AlmacenTest::TearDown();
    }

    void Otra(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = destino.Conexion().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    QVariant OtraValor(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = destino.Conexion().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    // The article's movements there, in ledger order: "kind quantity balance".
    QStringList Libro(const QString& Articulo)
    {
        QStringList l;
        const TSqlResult r = destino.Conexion().Execute(
            "SELECT TipoMovimiento, Cantidad, StockArticulo FROM MOVIMTO WHERE CodigoArticulo = ?"
            " ORDER BY Fecha, Hora, Numero",
            {Articulo});
        for (const auto& f : r.rows)
            l << QString("%1 %2 %3").arg(f[0].toString().trimmed()).arg(f[1].toDouble()).arg(f[2].toDouble());
        return l;
    }

    TXOQDatabase destino;
};

TEST_P(CopiaMovimientos, CadaMetodoPorElModuloDeLaOtraEmpresa)
{
    const struct
    {
        const char* metodo;
        QStringList libro; // A's ledger there, balances regenerated
        int insertados, sustituidos, omitidos;
    } casos[] = {
        {"Agregar/Sustituir", {"EC 10 10", "SV 3 7", "EI 2 9"}, 2, 1, 0},
        {"Agregar", {"EC 10 10", "SV 1 9", "EI 2 11"}, 2, 0, 1},
        {"Sustituir", {"SV 3 -3"}, 0, 1, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.metodo);
        VentaAlli();
        TResultadoCopiaMovimientos r;
        ASSERT_TRUE(CopiarMovimientos(Empresa(), {}, &destino, c.metodo, &r));
        EXPECT_EQ(Libro("A"), c.libro);
        EXPECT_EQ(r.Insertados, c.insertados);
        EXPECT_EQ(r.Sustituidos, c.sustituidos);
        EXPECT_EQ(r.Omitidos, c.omitidos);
        // B's purchase keeps its number 1 and its quantity; new movements take the next numbers.
        EXPECT_EQ(Libro("B"), QStringList{"EC 7 7"});
        EXPECT_EQ(OtraValor("SELECT CodigoArticulo FROM MOVIMTO WHERE Numero = 1").toString().trimmed(), "B");
        EXPECT_EQ(OtraValor("SELECT COUNT(*) FROM MOVIMTO WHERE Numero < 1 OR Numero > ?",
                            {2 + c.insertados + c.sustituidos})
                      .toInt(),
                  0);
        if (c.insertados) {
            EXPECT_EQ(OtraValor("SELECT Auto FROM MOVIMTO WHERE TipoMovimiento = 'EI'").toString().trimmed(), "NO");
        }
    }
}

TEST_P(CopiaMovimientos, UnaCopiaQueFallaNoDejaNadaYElRangoLimitaLoCopiado)
{
    // The destination refuses a quantity of 2: the internal entry, copied last.
    if (Pg())
        Otra("ALTER TABLE movimto ADD CONSTRAINT sin_dos CHECK (cantidad <> 2)");
    else
        Otra("CREATE TRIGGER sin_dos BEFORE INSERT ON MOVIMTO WHEN NEW.Cantidad = 2"
             " BEGIN SELECT RAISE(ABORT, 'sin dos'); END");
    const QStringList antes = Libro("A");
    EXPECT_FALSE(CopiarMovimientos(Empresa(), {}, &destino, "Agregar/Sustituir"));
    EXPECT_EQ(Libro("A"), antes);
    EXPECT_EQ(OtraValor("SELECT COUNT(*) FROM MOVIMTO").toInt(), 2);
    // The window's range and filters choose what goes.
    TResultadoCopiaMovimientos r;
    ASSERT_TRUE(CopiarMovimientos(Empresa(), "TipoMovimiento = 'EC'", &destino, "Agregar", &r));
    EXPECT_EQ(r.Insertados, 1);
    EXPECT_EQ(Libro("A"), (QStringList{"EC 10 10", "SV 1 9"}));
}
} // namespace

INSTANTIATE_FOR_ENGINES(CopiaMovimientos);
