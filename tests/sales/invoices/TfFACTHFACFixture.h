/*
 * Prepares the tables, master rows and stock module that tests of the invoice window rely on, and
 * offers helpers that write invoices and bills and read them back as maps or short texts. SetUp
 * builds on the base fixture's databases and publishes the stock module last; TearDown withdraws
 * it before the base is torn down. The helpers take the table name as a parameter, so the same
 * test code can work on different invoice or bill tables.
 */
#pragma once
// Invoices with their lines, due dates and stock movements on both engines, for the due-date,
// deletion and window tests of the invoice record window.
#include "sales/engine/FacturacionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

// The codes inserted in SetUp belong together: Factura writes invoices for customer 1 with payment
// terms 1, so changing either code there means changing it in the helper too.
class FacturasHistoricoTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        // Goes before the base SetUp, so the stock objects are already registered when the base
        // does its work.
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"FPAGO", "VENCIMTO", "COBRO", "PAGO", "PARACONT", "CUENTA", "INTRSTAT", "ENTIDAD",
                              "BLOBTAB", "RESPDOC", "DOCUTRON", "GRANTAB", "CONTACTO", "RELACION", "EXTRADATA",
                              "MOVIMTO", "PARAALMA", "ALMACEN", "NALMACEN", "UBICCION", "PAIS", "EMPRESA", "FILTRO",
                              "PARAEFEC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAEFEC (IdRegistro, GestionEfectosNegativos) VALUES (1, 'NO')");
        // With the four controls at NO, tests need not supply warehouses, lots, versions or
        // locations for their movements.
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                 "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CuentaContable, CodigoBancoCobro) VALUES (1, 'Uno', '4300001', 3)");
        Ejecutar("INSERT INTO CUENTA (Codigo) VALUES ('4300001')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A')");
        // Terms 1 stand for two bills, with 30 days to the first and 30 between them; terms 2 for
        // a single bill at 60 days.
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "SituacionEfecto, DomiciliacionFactura, TipoFechaBase) VALUES (1, 2, 30, 30, 'SI', 'SI', "
                 "'Remesable', 'SI', 'Factura'), (2, 1, 60, 0, 'SI', 'SI', 'Remesable', 'SI', 'Factura')");
        // Needs the database of the base fixture, so it can only come after the skip check.
        almacen = std::make_unique<TMDAlmacen>(nullptr, marco->Database);
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }

    void TearDown() override
    {
        // The registry holds a bare pointer, so it is cleared before the module is destroyed and
        // never points to a freed object.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        FacturacionTest::TearDown();
    }

    // An invoice of customer 1 dated 10 March 2026, with the published example account.
    void Factura(int numero, double total, const QString& tabla = "FACTURA", const QString& rectificadas = "")
    {
        // A table name cannot be a bound parameter, so it is joined into the text. The three
        // placeholders are, in order, the number, the total and the rectified invoices; the
        // remaining columns are fixed.
        Ejecutar("INSERT INTO " + tabla +
                     " (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, EmpresaContable, TotalFactura, "
                     "ImporteAnticipo, ImporteRetencionIRPF, CodigoMoneda, Cambio, Contabilizada, EsFacturaTerceros, "
                     "NumeroFacturaRectificada, NumeroFacturaAnterior, CodigoEntidad, CodigoSucursal, DigitosControl, "
                     "NumeroCuenta) VALUES (?, '2026-03-10', 1, 1, 0, ?, 0, 0, 1, 1, 'NO', 'NO', ?, 0, '2100', '0418', "
                     "'45', '0200051332')",
                 {numero, total, rectificadas});
    }

    // The invoice's row as the window hands it over.
    QVariantMap FilaFactura(int numero, const QString& tabla = "FACTURA")
    {
        const TSqlResult r = Empresa().Execute("SELECT * FROM " + tabla + " WHERE NumeroFactura = ?", {numero});
        // This check does not stop the helper, so the test for no rows below is what prevents
        // reading a first row that is not there; the caller then gets an empty map.
        EXPECT_TRUE(r.ok && !r.rows.isEmpty()) << qPrintable(r.error);
        QVariantMap m;
        if (r.rows.isEmpty())
            return m;
        for (int i = 0; i < r.columns.size(); ++i)
            m.insert(r.columns[i].name, r.rows[0][i]);
        return m;
    }

    // "order:state" of an invoice's bills in a table.
    QString Efectos(const QString& tabla, int numero)
    {
        // Two bills could read "1:Remesable 2:Remesable", and none gives an empty text. The sort
        // keeps the text comparable; the year is not filtered, so bills with the same number in
        // other years would be included.
        const TSqlResult r = Empresa().Execute("SELECT NumeroOrden, Situacion FROM " + tabla +
                                                   " WHERE NumeroEfecto = ? ORDER BY NumeroOrden",
                                               {numero});
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList s;
        for (const auto& f : r.rows)
            s << f[0].toString() + ":" + f[1].toString();
        return s.join(" ");
    }

    // Year, due date and amount are the same for each bill, so the bills of an invoice are told
    // apart by their order number.
    void Efecto(const QString& tabla, int numero, int orden, const QString& situacion, const QString& referencia = "")
    {
        Ejecutar("INSERT INTO " + tabla +
                     " (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, Referencia) "
                     "VALUES (2026, ?, ?, '2026-04-10', 50, ?, ?)",
                 {numero, orden, situacion, referencia});
    }

    int Contar(const QString& sql, const QVariantList& p = {}) { return Leer(sql, p).toInt(); }

    // Accounting company 2's database with its bill tables, named as the program names it.
    QString BaseContable() { return BaseEmpresa2({QStringLiteral("COBRO"), QStringLiteral("PAGO")}); }

    // Owned here; the class registry only borrows it between SetUp and TearDown.
    std::unique_ptr<TMDAlmacen> almacen;
};
