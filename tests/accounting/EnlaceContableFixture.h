#pragma once
// Company 1 invoices into the books of accounting company 2 over real databases (SQLite with
// company 2's file attached, PostgreSQL with its schema): the sales fixture in company 1, the
// accounting tables and a sales posting mask with every slot in company 2, the general VAT
// rates 21, 10 and 4, and the accounting module of company 2. A test may post into company 1's
// own books instead (empresaContable = 1).
#include "sales/engine/FacturacionFixture.h"

#include "accounting/module/ObjetosServidorContabilidad.h"
#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/SesionDatos.h"
#include "stock/TMDAlmacen.h"

#include <memory>

class EnlaceContableTest : public FacturacionTest
{
protected:
    // The accounts of the mask's 21 slots ("" leaves the slot without a line).
    static QStringList CuentasMascara()
    {
        return {"430000", "700000", "706000", "706100", "706200", "473000", "759000", "759100", "759200", "",
                "759300", "759400", "477021", "477010", "477004", "477521", "477510", "477504", "668000", "",
                ""};
    }

    void SetUp() override
    {
        RegistrarObjetosServidorContabilidad();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_empresa = CodigoEmpresaActiva;
        CodigoEmpresaActiva = 1;
        // The user posts with rights on both companies.
        Usuarios({TUsuario("CONTA", "Normal", {}, {}, {}, {}, {}, "1\r\n2")});
        m_usuario = CodigoUsuarioActivo;
        CodigoUsuarioActivo = "CONTA";
        for (const char* t : {"CUENTA", "BLOBTAB", "COBRO"})
            Tabla(QString::fromLatin1(t));
        const QStringList libros{"PARACONT", "CUENTA",  "ASIENTO", "APUNTE",  "SALDO",    "PRESPUES", "CONCEPTO",
                                 "EMITIDA",  "BLOBTAB", "DIARIO",  "MASCARA", "LMASCARA", "COBRO",    "INTERES"};
        if (empresaContable == 2) {
            contable = BaseEmpresa2(libros);
            p = contable + ".dbo.";
            Leer("SELECT COUNT(*) FROM " + p + "EMITIDA"); // attaches the file
        } else {
            for (const QString& t : libros)
                Tabla(t);
        }
        Ejecutar("INSERT INTO " + p + "PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio, "
                 "ContabilidadAnalitica, NumeroDiarioGeneral) VALUES (1, 6, 1, 'NO', 1)");
        const QStringList funciones = TMDContabilidad::FuncionesMascaraVentas();
        const QStringList cuentas = CuentasMascara();
        for (int i = 0; i < funciones.size(); ++i) {
            Ejecutar("INSERT INTO " + p + "CONCEPTO (Codigo, Funcion) VALUES (?, ?)", {i + 1, funciones[i]});
            if (cuentas[i].isEmpty())
                continue;
            Ejecutar("INSERT INTO " + p + "LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
                     "(1, ?, ?, ?)",
                     {i + 1, i + 1, cuentas[i]});
            CuentaContable(cuentas[i]);
        }
        for (const char* c : {"430001", "700001", "700002", "410000"})
            CuentaContable(QString::fromLatin1(c));
        modulo->PorcentajeIVA[1] = 21;
        modulo->PorcentajeIVA[2] = 10;
        modulo->PorcentajeIVA[3] = 4;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CuentaContable) VALUES (1, 'Uno', '430001'), "
                 "(2, 'Dos', '430999')");
        conta = std::make_unique<TMDContabilidad>(sesion->Database, empresaContable);
        conta->Hoy = [] { return QDate(2026, 3, 20); };
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }

    void TearDown() override
    {
        conta.reset();
        almacen.reset();
        CodigoEmpresaActiva = m_empresa;
        CodigoUsuarioActivo = m_usuario;
        FacturacionTest::TearDown();
    }

    void CuentaContable(const QString& codigo)
    {
        Ejecutar("INSERT INTO " + p + "CUENTA (Codigo, Titulo) VALUES (?, ?)", {codigo, "Cuenta " + codigo});
    }

    void Articulo(const QString& codigo)
    {
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)", {codigo, "Articulo " + codigo});
    }

    // An invoice of 2026-03-10 with the columns given (name=value).
    void Factura(int numero, int cliente, const QVariantMap& columnas, const QString& fecha = "2026-03-10")
    {
        QStringList nombres{"NumeroFactura", "CodigoCliente", "Fecha", "CodigoMoneda", "Cambio", "Nombre", "CIF",
                            "CodigoPostal", "Origen"};
        QVariantList valores{numero, cliente, fecha, 1, 1.0, "Cliente " + QString::number(cliente), "B0000000" +
                             QString::number(cliente), "48001", "Nacional"};
        for (auto it = columnas.begin(); it != columnas.end(); ++it) {
            const int i = nombres.indexOf(it.key());
            if (i >= 0) {
                valores[i] = it.value();
            } else {
                nombres << it.key();
                valores << it.value();
            }
        }
        Ejecutar("INSERT INTO FACTURA (" + nombres.join(", ") + ") VALUES (" +
                     QStringList(nombres.size(), "?").join(", ") + ")",
                 valores);
    }

    // The database of company 2 refuses the write `evento` on `tabla` from now on.
    // Cuando: a condition on the row (NEW's columns) that alone fails; empty, every row fails.
    void AveriaContable(const QString& tabla, const QString& evento, const QString& cuando = {})
    {
        const QString condicion = cuando.isEmpty() ? QString() : " WHEN (" + cuando + ")";
        const QString nombre = "averia_" + tabla.toLower() + "_" + evento.toLower();
        if (Empresa().Engine() == TSqlEngine::PostgreSQL) {
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE OR REPLACE FUNCTION " + nombre +
                                           "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'averia'; END $$ "
                                           "LANGUAGE plpgsql")
                            .ok);
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE TRIGGER " + nombre + " BEFORE " + evento + " ON " +
                                           contable.toLower() + "." + tabla.toLower() +
                                           " FOR EACH ROW" + condicion + " EXECUTE FUNCTION " + nombre + "()")
                            .ok);
        } else {
            Leer("SELECT COUNT(*) FROM " + p + tabla); // attaches the file
            const TSqlResult r = Empresa().ExecuteNative("CREATE TRIGGER \"" + contable + "\"." + nombre + " BEFORE " +
                                                         evento + " ON " + tabla + condicion +
                                                         " BEGIN SELECT RAISE(ABORT, 'averia'); END");
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
        }
    }
    void QuitarAveriaContable(const QString& tabla, const QString& evento)
    {
        const QString nombre = "averia_" + tabla.toLower() + "_" + evento.toLower();
        const bool pg = Empresa().Engine() == TSqlEngine::PostgreSQL;
        ASSERT_TRUE(Empresa()
                        .ExecuteNative(pg ? "DROP TRIGGER " + nombre + " ON " + contable.toLower() + "." + tabla.toLower()
                                          : "DROP TRIGGER \"" + contable + "\"." + nombre)
                        .ok);
    }

    // What company 2's books and company 1's marks hold.
    QString Libros()
    {
        return Filas("SELECT COUNT(*) FROM " + p + "ASIENTO") + "/" + Filas("SELECT COUNT(*) FROM " + p + "APUNTE") +
               "/" + Filas("SELECT COUNT(*) FROM " + p + "EMITIDA") + "/" + Filas("SELECT COUNT(*) FROM " + p + "BLOBTAB") +
               "/" + Filas("SELECT COUNT(*) FROM " + p + "SALDO WHERE SaldoD3 <> 0 OR SaldoH3 <> 0") + "/" +
               Filas("SELECT COUNT(*) FROM FACTURA WHERE Contabilizada = 'SI' OR ContabilizadaComisiones = 'SI'");
    }

    std::unique_ptr<TMDContabilidad> conta;
    std::unique_ptr<TMDAlmacen> almacen;
    // The books posted into: company 2's (named through `p`), or, set to 1 before SetUp, the
    // company's own (`p` empty).
    int empresaContable = 2;
    QString contable, p;

private:
    int m_empresa = 0;
    QString m_usuario;
};
