/*
 * Gives the sales tests a company database with sales tables, one parameter row and one currency,
 * and a TMDFacturacion built on the session's database. SetUp registers the sales server objects
 * before the base opens its side, then fills the tables and creates the module last; TearDown
 * undoes this in reverse. Two process-wide values, ModuloDatos and DecimalesMonedaBase, are
 * changed for the duration of a test. The helpers write and read through Empresa(), beside the
 * module under test, so the tests can plant rows and check results by plain SQL.
 */
#pragma once
// The sales module over real databases (SQLite and PostgreSQL): the company database with the
// sales tables of the definition file, the sales functions, and a TMDFacturacion on it.
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/TMDFacturacion.h"

#include <memory>

class FacturacionTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorVentas();
        ModuloDatosATest::SetUp();
        // An ASSERT or skip in the base SetUp leaves only that function, so the state is asked
        // here before touching a session that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Kept before the static is overwritten, since it outlives the test object.
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        TModuloDatos::DecimalesMonedaBase = 2;
        ModuloDatos = modulo.get();
        for (const char* t : {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "AGRPCION", "ALBARAN", "LALBARAN",
                              "FACTURA", "FACTURA2", "ARTICULO", "CLIENTE", "AGENTE"})
            Tabla(QString::fromLatin1(t));
        // Row 1 must exist: Parametro and DatosEmpresaVendedora only UPDATE it, and an UPDATE that
        // matches no row still succeeds.
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
        Ejecutar("INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
        facturacion = std::make_unique<TMDFacturacion>(nullptr, sesion->Database);
    }

    void TearDown() override
    {
        // Goes before the base TearDown because it was built on the session's database.
        facturacion.reset();
        ModuloDatos = nullptr;
        TModuloDatos::DecimalesMonedaBase = m_decimales;
        ModuloDatosATest::TearDown();
    }

    // The company's own data as the global-parameters window saves them; answers the texts of
    // them a printed document shows (name, legal name, address, postcode, town, province, NIF).
    QStringList DatosEmpresaVendedora()
    {
        Ejecutar("UPDATE PARAGENE SET RazonSocial = 'Talleres Vendedor, S.L.', CIF = 'B20999888', "
                 "Direccion = 'Polígono Industrial 4', CodigoPostal = '20100', Poblacion = "
                 "'Errenteria', "
                 "Provincia = 'Gipuzkoa' WHERE IdRegistro = 1");
        // The UPDATE goes straight to the table, so the step that follows a save in the window is
        // run by hand.
        modulo->ParamGeneralesAfterPost();
        // The trade name comes from this callback, not from a PARAGENE column.
        modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("Vendedor Uno"); };
        return {"Vendedor Uno",
                "Talleres Vendedor, S.L.",
                "Polígono Industrial 4",
                "20100",
                "Errenteria",
                "Gipuzkoa",
                "B20999888"};
    }

    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        // ASSERT leaves only this helper: after a failed statement the calling test is marked
        // failed but goes on.
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }

    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        // No row gives an invalid QVariant, which reads as 0 or an empty text just like a NULL;
        // use COUNT where the difference matters.
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // The rows of a statement as text, one row a line, values joined by ","; numbers as numbers
    // and a date at midnight as its date alone, so that both engines read alike.
    QString Filas(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList v;
            for (const QVariant& x : f) {
                const int tipo = x.typeId();
                // QString::number keeps six significant digits: 2.0 reads "2", but 1234567.0 reads
                // "1.23457e+06".
                if (tipo == QMetaType::Double || tipo == QMetaType::Float)
                    v << QString::number(x.toDouble());
                else if (tipo == QMetaType::QDateTime && x.toDateTime().time() == QTime(0, 0))
                    v << x.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
                else
                    v << x.toString();
            }
            filas << v.join(',');
        }
        return filas.join('\n');
    }

    // "order amount date; ..." of an invoice's bills in a table.
    QString Efectos(const QString& tabla, int numero)
    {
        // A placeholder can't stand for a table name, so that is joined into the text and only the
        // number is bound.
        const TSqlResult r = Empresa().Execute("SELECT NumeroOrden, Importe, FechaVencimiento FROM " + tabla +
                                                   " WHERE NumeroEfecto = ? ORDER BY NumeroOrden",
                                               {numero});
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList s;
        for (const auto& f : r.rows)
            s << f[0].toString() + " " + TImporte::DeVariant(f[1]).Texto(2) + " " +
                     SqlDateTimeArgument(f[2]).date().toString(Qt::ISODate);
        return s.join("; ");
    }

    void Parametro(const QString& columna, const QVariant& valor)
    {
        // The column is joined into the statement, the value bound; the module then rereads its
        // parameters.
        Ejecutar("UPDATE PARAFACT SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        facturacion->RefrescarParametros();
    }

    void Albaran(int numero, int cliente = 1, const QString& fecha = "2026-03-10")
    {
        // Currency 1 at exchange 1 matches the MONEDA row of SetUp.
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio) "
                 "VALUES (?, ?, ?, 1, 1)",
                 {numero, cliente, fecha});
    }

    void LineaAlbaran(int albaran, int linea, double importe, double iva = 21, const QString& articulo = "A",
                      int factura = 0, int provisional = 0)
    {
        // The row is written directly, so it has no stock movement; the invoice numbers default to
        // 0, not NULL.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, PorcentajeIVA, "
                 "PorcentajeRgo, Cantidad, NumeroFactura, NumeroFacturaProvisional) VALUES (?, ?, ?, ?, ?, 0, 1, ?, ?)",
                 {albaran, linea, articulo, importe, iva, factura, provisional});
    }

    // The program runs under another executable name while the object lives.
    struct TEdicion
    {
        // The old name is copied in the initializer, before the body replaces it.
        explicit TEdicion(const QString& nombre) : anterior(ConfiguracionInicio().Ejecutable)
        {
            ConfiguracionInicio().Ejecutable = nombre;
        }
        ~TEdicion() { ConfiguracionInicio().Ejecutable = anterior; }
        QString anterior;
    };

    std::unique_ptr<TMDFacturacion> facturacion;

private:
    int m_decimales = 0;
};
