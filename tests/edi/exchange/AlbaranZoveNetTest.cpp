// The delivery note as a Zove Net document on both engines: the namespace of the root, "Ninguno"
// without the customer's order reference, the shipping point and the carrier only when they have
// a name or an address, the package count in the program's number form, the sales engine's
// totals (no header discounts: no list, but the taxes always) and lines linking their orders.
#include "AlbaranZoveNetFixture.h"

#include "edi/exchange/DocumentoZoveNetXML.h"
#include "support/HerramientasExternas.h"

#include <QDir>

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
