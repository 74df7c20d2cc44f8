/*
 * Seeds one delivery note and the master rows it refers to before each parameterised test, on top
 * of what the base fixture prepares. SetUp first saves a shared decimals setting and forces it to
 * 2, then creates the extra tables and fills them, and TearDown puts the setting back before the
 * base cleans up. Fixtures derived from it rely on the same rows, above all customer 7 and order
 * 41.
 */
#pragma once
// Delivery note 7 of customer 7 (tax id A28000001) with two lines, its order, carrier and
// article, on both engines: what the own-XML writer of a delivery note reads.
#include "IntercambioFixture.h"

#include "core/data/module/TModuloDatos.h"

class AlbaranZoveNet : public IntercambioTest
{
protected:
    void SetUp() override
    {
        IntercambioTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be tested
        // again here.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        TModuloDatos::DecimalesMonedaBase = 2;
        for (const char* t : {"PARAFACT", "SERIE", "AGRPCION", "FACTURA2", "AGENTE", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("UPDATE PARAGENE SET CodigoMonedaBase = 1");
        Ejecutar("INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF) VALUES (7, 'Cliente Maestro', 'A28000001')");
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, SituacionEfectoPago) VALUES (1, 'Talón', "
                 "'Iniciativa Proveedor')");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, Direccion) VALUES (3, 'Transportes Rápidos', 'Pol. 4')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES ('ART-1', 'Uno', '8412345678905')");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (7, 'ART-1', 'SU-1')");
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, SuPedido, CodigoCliente) VALUES "
                 "(41, '2027-02-20', 'PO-77', 7)");
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoMoneda, Cambio, CodigoFPago, "
                 "CodigoTransporte, CodigoDireccionEnvio, Nombre, Direccion, Pais, NumeroBultos, ImportePortes, SuPedido) "
                 "VALUES (7, '2027-03-02', 7, 1, 1, 1, 3, 'D9', 'Destino & Cía', 'C/ 5', 'ES', 2.5, 12, '')");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo) VALUES "
                 "(7, 1, 'ART-1', 'Uno', 3, 10, 30, 0, 0, 0, 41, 21, 0), "
                 "(7, 2, 'SIN-FICHA', 'Libre', 1, 20, 19, 5, 0, 0, 0, 21, 0)");
    }
    void TearDown() override
    {
        TModuloDatos::DecimalesMonedaBase = m_decimales;
        IntercambioTest::TearDown();
    }
    // TearDown also runs after an early return from SetUp, and then writes back this initial
    // value.
    int m_decimales = 2;
};
