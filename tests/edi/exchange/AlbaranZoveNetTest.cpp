// The delivery note as a Zove Net document on both engines: the namespace of the root, "Ninguno"
// without the customer's order reference, the shipping point and the carrier only when they have
// a name or an address, the package count in the program's number form, the sales engine's
// totals (no header discounts: no list, but the taxes always) and lines linking their orders.
#include "IntercambioFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "support/HerramientasExternas.h"

#include <QDir>

class AlbaranZoveNet : public IntercambioTest
{
protected:
    void SetUp() override
    {
        IntercambioTest::SetUp();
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
    int m_decimales = 2;
};

TEST_P(AlbaranZoveNet, HeaderMovementTotalsAndLinkedLines)
{
    const QString ruta = intercambio->GenerarAlbaranZoveNet(7);
    ASSERT_EQ(ruta, QDir(carpeta.Path()).filePath("Alb00000007.xml"));
    TDocumentoZoveNetXML d;
    QString error;
    ASSERT_TRUE(d.CargarArchivo(ruta, error)) << error.toStdString();
    const auto V = [&](const QString& e, const QString& c = {}, const QString& m = {}, int n = 0) {
        return d.LeerValorXML(e, "Texto", c, m, n);
    };
    EXPECT_TRUE(Bytes(ruta).contains("<Albaran xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    EXPECT_EQ(d.LeerValorXML("Albaran.InfoGeneral", "tipo"), "DESPATCH_ADVICE");
    EXPECT_EQ(V("Albaran.InfoGeneral.NumerosPedidos.NumeroTramitador"), "Ninguno");
    EXPECT_EQ(V("Albaran.InfoGeneral.Entidades.Comprador.Direccion.NombreEntidad"), "Destino & Cía");
    EXPECT_EQ(V("Albaran.InfoGeneral.Entidades.Comprador.ListIdentificadores.Identificador"), "A28000001");
    EXPECT_EQ(V("Albaran.InfoGeneral.Movimiento.NumeroBultos"), "2,5");
    EXPECT_EQ(V("Albaran.InfoGeneral.Movimiento.PuntoEmision.Direccion.Ciudad"), "Donostia");
    // The shipping address D9 does not exist: no delivery point.
    EXPECT_EQ(V("Albaran.InfoGeneral.Movimiento.PuntoEntrega.Direccion.NombreEntidad"), "");
    EXPECT_EQ(V("Albaran.InfoGeneral.Movimiento.Transporte.Agencia.Direccion.NombreEntidad"), "Transportes Rápidos");
    EXPECT_EQ(V("Albaran.InfoGeneral.Movimiento.Transporte.Importe"), "12");
    EXPECT_EQ(V("Albaran.InfoGeneral.ListDescuentosCargos.DescuentoCargo.Importe"), "");
    EXPECT_EQ(d.LeerValorXML("Albaran.InfoGeneral.ListImpuestos", "tipo", "Impuesto", {}, 1), "VAT");
    EXPECT_EQ(V("Albaran.InfoGeneral.Totales.BaseImponible"), "49");
    EXPECT_EQ(V("Albaran.InfoGeneral.Pago.Forma"), "CHEQUE");
    EXPECT_EQ(d.LeerValorXML("Albaran.ListLineas", "numeroLinea", "Linea", {}, 2), "2");
    EXPECT_EQ(V("Albaran.ListLineas", "Linea.Articulo.ListArticulos.ArticuloID", "tipo=CODIGO_COMPRADOR", 1), "SU-1");
    EXPECT_EQ(V("Albaran.ListLineas", "Linea.Articulo.PrecioBrutoTotal", {}, 1), "30");
    EXPECT_EQ(V("Albaran.ListLineas", "Linea.Articulo.ListDocumentosVinculados.DocumentoVinculado.Identicador",
                "tipo=PEDIDO", 1),
              "41;PO-77");
    EXPECT_EQ(V("Albaran.ListLineas", "Linea.Articulo.ListDocumentosVinculados.DocumentoVinculado.Identicador", {}, 2),
              "");
    EXPECT_EQ(V("Albaran.ListLineas", "Linea.Articulo.ListDescuentosCargos.DescuentoCargo.Porcentaje", {}, 2), "5");
    // An article outside the master is still written, without its bar code.
    EXPECT_EQ(V("Albaran.ListLineas", "Linea.Articulo.ListArticulos.ArticuloID", "tipo=CODIGO_VENDEDOR", 2),
              "SIN-FICHA");

    TV_REQUIERE_PROGRAMAS("xmllint");
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", ruta}).Codigo, 0);
}

TEST_P(AlbaranZoveNet, OrderReferenceAndMissingTaxIdentifier)
{
    Ejecutar("UPDATE ALBARAN SET SuPedido = 'REF-9'");
    TDocumentoZoveNetXML d;
    QString error;
    ASSERT_TRUE(d.CargarArchivo(intercambio->GenerarAlbaranZoveNet(7), error)) << error.toStdString();
    EXPECT_EQ(d.LeerValorXML("Albaran.InfoGeneral.NumerosPedidos.NumeroTramitador", "Texto"), "REF-9");
    Ejecutar("UPDATE CLIENTE SET CIF = ''");
    QFile::remove(QDir(carpeta.Path()).filePath("Alb00000007.xml"));
    EXPECT_EQ(intercambio->GenerarAlbaranZoveNet(7), "");
    EXPECT_TRUE(Avisado("El cliente no tiene el CIF definido"));
    EXPECT_FALSE(QFile::exists(QDir(carpeta.Path()).filePath("Alb00000007.xml")));
}

INSTANTIATE_FOR_ENGINES(AlbaranZoveNet);
