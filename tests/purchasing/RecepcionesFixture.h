#pragma once
// The purchasing module over real databases with the stock and sales modules beside it: the
// receipt, supplier-invoice and bill tables, a TMDCompras on the company connection, faults the
// database raises on a chosen write (FacturacionTest::Averia) and a caller's transaction.
#include "sales/engine/AlbaranesFixture.h"

#include "purchasing/orders/TMDCompras.h"

class RecepcionesComprasTest : public AlbaranesMotorTest
{
protected:
    void SetUp() override
    {
        AlbaranesMotorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ENTRADA", "LENTRADA", "FACTURAC", "LALBACOP", "PARACCOM", "PROVEEDR", "FPAGO", "PAGO",
                              "COBRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
        compras = std::make_unique<TMDCompras>(sesion->Database);
    }

    void TearDown() override
    {
        compras.reset();
        AlbaranesMotorTest::TearDown();
    }

    // Runs `trabajo` as a caller does: in its transaction, rolled back when it fails.
    bool EnTransaccionLlamador(const std::function<bool()>& trabajo)
    {
        TTransaccion t(sesion->Database);
        return trabajo() ? t.Confirmar() : t.Fallar();
    }

    void Proveedor(int codigo, const QString& cuenta = {}, const QString& modalidad = "Normal")
    {
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CuentaContable, ModalidadIVA, CodigoBancoPago, DiaPago1, "
                 "DiaPago2, DiaPago3, HaceIvaCaja) VALUES (?, 'Proveedor', ?, ?, 4, 0, 0, 0, 'NO')",
                 {codigo, cuenta, modalidad});
    }

    void Entrada(int numero, int proveedor = 30, double cambio = 1, const QString& fecha = "2026-03-10")
    {
        Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, Fecha, CodigoProveedor, NumeroAlbaran, Cambio, NumeroAsiento, "
                 "DestinoContable, DestinoContable2) VALUES (?, ?, ?, ?, ?, 0, 'D1', 'D2')",
                 {numero, fecha, proveedor, "AP-" + QString::number(numero), cambio});
    }

    void LineaEntrada(int numero, int linea, const QString& articulo, double importe, const QString& factura = {},
                      int proveedor = 30)
    {
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, NumeroFactura, "
                 "CodigoProveedor, NumeroMovimiento) VALUES (?, ?, ?, 1, ?, ?, ?, 0)",
                 {numero, linea, articulo, importe, factura, proveedor});
    }

    std::unique_ptr<TMDCompras> compras;
};
