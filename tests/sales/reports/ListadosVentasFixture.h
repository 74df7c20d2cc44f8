#pragma once
// The sales listings over real databases (SQLite and PostgreSQL): the sales fixture with the
// tables the listings read, delivery notes, invoices, orders and bills written as the program
// writes them, and the rows' texts compared as the listings print them.
#include "sales/engine/FacturacionFixture.h"

#include "stock/ObjetosServidorPendientes.h"

class ListadosVentasTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorPendientes();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "COBRO", "RESPCTA", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
    }

    // A delivery note of customer `cliente` (NULL when 0) dated `fecha`, with rate `cambio`.
    void Nota(int numero, int cliente, const QString& fecha = "2026-03-10", double cambio = 1)
    {
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio, "
                 "Nombre, SuPedido) "
                 "VALUES (?, ?, ?, 1, ?, ?, ?)",
                 {numero, cliente == 0 ? QVariant() : QVariant(cliente), fecha, cambio,
                  QString("Nombre Albaran %1").arg(numero), QString("SP%1").arg(numero)});
    }

    void LineaNota(int albaran, int linea, const QString& articulo, double cantidad, double precio,
                   int factura = 0)
    {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoAlmacenSalida, CodigoArticulo, "
                 "Descripcion, "
                 "Cantidad, Precio, Dto1, Importe, PorcentajeIVA, PorcentajeRgo, NumeroFactura) "
                 "VALUES (?, ?, 'AL', ?, ?, ?, ?, 0, ?, 21, 0, ?)",
                 {albaran, linea, articulo, "Desc " + articulo, cantidad, precio, cantidad * precio,
                  factura});
    }

    // An invoice with up to three bases: {base, VAT rate, surcharge rate}; quotas from the rates.
    // Its last operation is the end of its period, March.
    void Factura(int numero, const QList<std::array<double, 3>>& bases, double retencion = 0,
                 const QString& origen = "Nacional", double cambio = 1,
                 const QString& fecha = "2026-03-15")
    {
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, Cambio, Nombre, CIF, "
                 "Origen, "
                 "ImporteRetencionIRPF, Anticipo, FechaInicioPeriodo, FechaFinalPeriodo) VALUES "
                 "(?, ?, 1, ?, "
                 "'Cliente Factura', 'B123', ?, ?, 'NO', '2026-03-01', '2026-03-31')",
                 {numero, fecha, cambio, origen, retencion});
        for (int k = 0; k < bases.size(); ++k) {
            const QString n = QString::number(k + 1);
            const auto& b = bases[k];
            Ejecutar("UPDATE FACTURA SET BaseImponible" + n + " = ?, PorcentajeIVA" + n +
                         " = ?, ImporteIVA" + n + " = ?, PorcentajeRgo" + n + " = ?, ImporteRgo" +
                         n + " = ? WHERE NumeroFactura = ?",
                     {b[0], b[1], b[0] * b[1] / 100, b[2], b[0] * b[2] / 100, numero});
        }
    }

    void ParametroGeneral(const QString& columna, const QVariant& valor)
    {
        Ejecutar("UPDATE PARAGENE SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        modulo->ParamGeneralesAfterPost();
    }
};
