#pragma once
// Collections and payments at the counter over real databases: an invoice of three bills of 100
// (orders 1 to 3, "Remesable", due on the first of April, May and June 2024), a supplier invoice
// of two bills of 50, the books and the point-of-sale module posting against
// cash account 5700000.
#include "PuntoVentaFixture.h"

#include "accounting/module/ObjetosServidorContabilidad.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/ObjetosServidorVentas.h"

class CobrosTest : public PuntoVentaTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorVentas();
        RegistrarObjetosServidorContabilidad();
        PuntoVentaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Contabilidad();
        Tabla("FACTURAC");
        for (const char* c : {"4300001", "4000005", "5700000"})
            Ejecutar("INSERT INTO CUENTA (Codigo, Titulo) VALUES (?, 'Cuenta')", {QString::fromLatin1(c)});
        Cliente(1);
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (3, 'Luisa')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (5, 'Suministros'), (6, 'Otro')");
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, ImporteAnticipo, EmpresaContable) "
                 "VALUES (57, '2024-03-01', 1, 12.5, 0)");
        for (int orden = 1; orden <= 3; ++orden)
            Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, "
                     "CodigoCuenta, CodigoFPago, Observaciones, CodigoMoneda, Cambio, FechaFactura) "
                     "VALUES (2024, 57, ?, ?, 100, 'Remesable', '4300001', 2, 'Plazo', 1, 1, '2024-03-01')",
                     {orden, QDateTime(QDate(2024, 3 + orden, 1), QTime())});
        // Two suppliers' invoices of the same number: only supplier 5's document 12 is paid.
        Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Fecha, NumeroDocumento, ImporteAnticipo) "
                 "VALUES (5, '77', '2024-02-10', 12, 0), (6, '77', '2024-02-11', 13, 0)");
        for (const int documento : {12, 13})
            for (int orden = 1; orden <= 2; ++orden)
                Ejecutar("INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, "
                         "CodigoCuenta) VALUES (2024, ?, ?, '2024-04-01', 50, 'Iniciativa Propia', '4000005')",
                         {documento, orden});
        ModuloDatos = modulo.get();
        Crear();
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        PuntoVentaTest::TearDown();
    }
    // Rows as text: numbers shortest, dates as yyyy-MM-dd, texts trimmed; rows by "|".
    QString Filas(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList v;
            for (int i = 0; i < f.size(); ++i) {
                const QVariant& x = f[i];
                const bool fecha = r.columns[i].name.startsWith("Fecha", Qt::CaseInsensitive);
                v << (x.isNull()                             ? QString()
                      : fecha                                ? SqlDateTimeArgument(x).date().toString(Qt::ISODate)
                      : x.typeId() == QMetaType::Double      ? QString::number(x.toDouble())
                                                             : x.toString().trimmed());
            }
            filas << v.join(',');
        }
        return filas.join('|');
    }
    QString Cobros()
    {
        return Filas("SELECT NumeroOrden, Importe, Situacion, FechaVencimiento FROM COBRO ORDER BY NumeroOrden");
    }
};
