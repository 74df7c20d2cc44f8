/*
 * Writes test rows with plain SQL, so that a test's starting data does not depend on the code it
 * checks. SetUp runs the base first, then creates the tables and the module; derived fixtures add
 * their own tables and services after it and release them before calling TearDown here. The row
 * writers go through Ejecutar, and single values are read back with Leer. Arguments that a test
 * leaves out get neutral defaults, so a call shows just the figures that matter to it.
 */
#pragma once
// The work-order data module over real databases (SQLite and PostgreSQL): the work-order tables
// of the production area's tables file with the purchase, receipt, delivery-note, stock and
// series tables it reads, created from the definitions, small writers of their rows and a
// TMDFabricacion on the company database.
#include "core/data/module/ModuloDatosAFixture.h"

#include "production/workorders/TMDFabricacion.h"

#include <memory>

// A derived SetUp has to repeat the skip and failure check after calling this one, as fabricacion
// stays null when the setup stops early.
class FabricacionTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAFABR", "ORDENF", "UDADCOM", "UDADEXT", "UDADINT", "ORDENFP", "UDADCOMP",
                              "UDADEXTP", "UDADINTP", "PARTEF", "PARTMATF", "DISTKILO", "SERIE", "ARTICULO",
                              "LPEDIDOC", "LENTRADA", "ENTRADA", "LALBARAN", "MOVIMTO"})
            Tabla(QString::fromLatin1(t));
        fabricacion = std::make_unique<TMDFabricacion>(sesion->Database);
    }
    void TearDown() override
    {
        // Released before the base TearDown, since the module was built on the base's
        // sesion->Database.
        fabricacion.reset();
        ModuloDatosATest::TearDown();
    }

    // A failed ASSERT leaves this function but not the test that called it, which goes on with the
    // row missing.
    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    // Returns the first column of the first row. With no row it gives an invalid QVariant, which
    // reads as 0, as empty text and as null, so a missing row can look like a zero; count the rows
    // where that matters.
    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    // Midnight of a day in 2026, in March unless told otherwise: Dia(20) is 2026-03-20 00:00.
    static QDateTime Dia(int d, int mes = 3) { return QDateTime(QDate(2026, mes, d), QTime(0, 0)); }
    // A time of day on one fixed date, so two values differ by their time alone.
    static QDateTime Hora(int h, int m = 0) { return QDateTime(QDate(1899, 12, 30), QTime(h, m)); }

    // An open order with quantity 1, so per-unit and total figures coincide until a test changes
    // the quantity. A padre of 0 leaves it without a parent, and an empty description becomes
    // "Orden 7" for order 7.
    void Orden(int n, int padre = 0, const QString& descripcion = {}, double precioKm = 0)
    {
        Ejecutar("INSERT INTO ORDENF (NumeroOrden, Descripcion, OrdenPrincipal, PrecioKilometro, Situacion, Cantidad) "
                 "VALUES (?, ?, ?, ?, 'Abierta', 1)",
                 {n, descripcion.isEmpty() ? QStringLiteral("Orden %1").arg(n) : descripcion, padre, precioKm});
    }
    // The article code comes before the amount, so a test that wants just an amount passes an
    // empty article: UdCom(4, "C1", 2, "", 20).
    void UdCom(int n, const QString& u, double cantidad, const QString& articulo = {}, double importe = 0)
    {
        Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Descripcion, Cantidad, Importe) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {n, u, articulo, "Com " + u, cantidad, importe});
    }
    // The two prices are QVariant so that a test can also store null, which a double could not
    // express.
    void UdExt(int n, const QString& u, double cantidad, const QVariant& trabajos = 0, const QVariant& materiales = 0)
    {
        Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad, CodigoOperacion, Descripcion, Cantidad, PrecioTrabajos, "
                 "PrecioMateriales) VALUES (?, ?, 'EXT', ?, ?, ?, ?)",
                 {n, u, "Ext " + u, cantidad, trabajos, materiales});
    }
    // The last two arguments are time and rate, in that order, and the operation code is fixed as
    // "OP".
    void UdInt(int n, const QString& u, const QString& tipo = QStringLiteral("Interna"), double tiempo = 0,
               double tarifa = 0)
    {
        Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad, CodigoOperacion, Descripcion, TipoOperacion, Tiempo, "
                 "Tarifa) VALUES (?, ?, 'OP', ?, ?, ?, ?)",
                 {n, u, "Int " + u, tipo, tiempo, tarifa});
    }
    // The values of one work report, with defaults, so that a test sets just the fields it needs.
    // Expenses, kilometres and the end date and hour are QVariant to allow null, and the end
    // values are null unless set.
    struct TParte
    {
        int orden = 1;
        QString unidad = QString();
        QString grado = QStringLiteral("1");
        int dia = 1;
        double tiempo = 0, importe = 0;
        QVariant gastos = 0, km = 0;
        double realizada = 0, defectuosas = 0;
        QVariant fechaFinal = QVariant(), horaFinal = QVariant();
        int operario = 1;
    };
    void Parte(const TParte& p)
    {
        Ejecutar("INSERT INTO PARTEF (CodigoOperario, Fecha, Hora, FechaFinal, HoraFinal, NumeroOrden, Unidad, Tiempo, "
                 "Importe, GradoAvance, CantidadRealizada, CantidadDefectuosas, ImporteGastos, Kilometros) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {p.operario, Dia(p.dia), Hora(8, ++m_partes % 60), p.fechaFinal, p.horaFinal, p.orden, p.unidad,
                  p.tiempo, p.importe, p.grado, p.realizada, p.defectuosas, p.gastos, p.km});
    }
    // The report number comes from a counter that starts at 1 in each test, because GoogleTest
    // builds a new fixture object for each one.
    void Material(int orden, const QString& unidad, double cantidad, double importe = 0, int dia = 1)
    {
        Ejecutar("INSERT INTO PARTMATF (NumeroParte, NumeroOrden, Unidad, Fecha, Cantidad, Importe) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {++m_materiales, orden, unidad, Dia(dia), cantidad, importe});
    }
    // A purchase line of quantity 1. Both day arguments fall in March, and delivery defaults to
    // the 20th.
    void Compra(int pedido, int linea, const QString& destino, const QString& estado, int dia = 1, int entrega = 20)
    {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, FechaEntrega, Estado, Destino, Cantidad) "
                 "VALUES (?, ?, ?, ?, ?, ?, 1)",
                 {pedido, linea, Dia(dia), Dia(entrega), estado, destino});
    }
    void Recepcion(int registro, int linea, const QString& destino, double cantidad, double importe = 0,
                   double cambio = 0, int dia = 5, int pedido = 0, int lineaPedido = 0)
    {
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, Destino, Cantidad, Importe, NumeroPedido, LineaPedido) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {registro, linea, destino, cantidad, importe, pedido, lineaPedido});
        // Lines of one receipt share a header, written with the first of them. The day and
        // exchange rate of later calls for the same registro are therefore ignored.
        if (!Leer("SELECT COUNT(*) FROM ENTRADA WHERE NumeroRegistro = ?", {registro}).toInt())
            Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, Fecha, Cambio) VALUES (?, ?, ?)",
                     {registro, Dia(dia), cambio});
    }
    void Parametro(const QString& columna, const QVariant& valor)
    {
        // The parameter is read through the module before the UPDATE, which has no WHERE and would
        // change nothing in an empty table. The column name is joined into the SQL, so pass a
        // literal.
        fabricacion->Parametro(QStringLiteral("IdRegistro"));
        Ejecutar("UPDATE PARAFABR SET " + columna + " = ?", {valor});
    }
    // A customer whose net price of article "A" ("Art") is 12, with the tables the customer's
    // conditions are read from.
    void PrecioNetoCliente(int cliente)
    {
        for (const char* t : {"CLIENTE", "DESARTIC", "MONEDA", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, 'Cliente')", {cliente});
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Art')");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta, EsPrecioNeto) VALUES (?, 'A', 12, 'SI')",
                 {cliente});
    }
    // The statements the module sends while `f` runs.
    template <class F> qint64 Sentencias(F f)
    {
        // The difference of two counter readings, so whatever f itself sends through Empresa() is
        // counted too.
        const qint64 antes = Empresa().StatementCount();
        f();
        return Empresa().StatementCount() - antes;
    }

    std::unique_ptr<TMDFabricacion> fabricacion;

private:
    // Running numbers for Parte and Material, raised before use, so the first value is 1.
    int m_partes = 0, m_materiales = 0;
};
