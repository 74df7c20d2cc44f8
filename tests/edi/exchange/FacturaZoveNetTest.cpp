// The invoice as a Zove Net document on both engines: its type from the total, the header
// discount and tax entries, the due dates only with a payment form, lines numbered across the
// delivery notes with their links, the checks before any file, and the file as outside parsers
// read it.
#include "IntercambioFixture.h"

#include "edi/exchange/DocumentoZoveNetXML.h"
#include "support/HerramientasExternas.h"

#include <QDir>

// Seeds one complete invoice, 500, has the exchange module write it to a folder and reads the
// result back. Generar returns the path of the file, or an empty string when the invoice is
// refused, and the reason then lies in the sink as a notice. The values are read through
// TDocumentoZoveNetXML, the product's own class, so the first test also hands the file to xmllint
// and Python. The other tests either add invoice 501 or blank the tax identifiers of the seeded
// data.
class FacturaZoveNet : public IntercambioTest
{
protected:
    void SetUp() override
    {
        IntercambioTest::SetUp();
        // Assertions and skips in the base SetUp do not stop this one by themselves.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The customer's master data differs on purpose from what the invoice stores: A28000001
        // and Madrid here, A28000002 and Getafe there. That shows which of the two a field of the
        // document was read from.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Direccion, CodigoPostal, Pais, Poblacion, Provincia, CIF) "
                 "VALUES (7, 'Cliente Maestro', 'Av. 2', '28001', 'ES', 'Madrid', 'Madrid', 'A28000001')");
        // The second payment form has a blank SituacionEfectoPago, and that is what keeps payment
        // data out of the document.
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, SituacionEfectoPago) VALUES "
                 "(1, 'Recibo', 'Iniciativa Propia'), (2, 'Contado', '')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES ('ART-1', 'Uno', '8412345678905'), "
                 "('ART-2', 'Dos', '')");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (7, 'ART-1', 'SU-1')");
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, SuPedido, CodigoCliente) VALUES "
                 "(41, '2027-02-20', 'PO-77', 7)");
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (12, '2027-03-02', 7), "
                 "(10, '2027-03-01', 7)");
        // Note 12's line first in the table: the lower note still comes first.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo, NumeroFactura) VALUES "
                 "(12, 1, 'ART-2', 'Dos & más', 3, 10, 30, 0, 0, 0, 0, 0, 0, 500), "
                 "(10, 2, 'ART-1', 'Uno b', 1, 20, 18, 10, 0, 0, 0, 21, 5.2, 500), "
                 "(10, 1, 'ART-1', 'Uno', 2, 50, 90, 10, 0, 0, 41, 21, 0, 500)");
        // The negative total makes this one a credit note.
        Factura(500, -120, 1);
        // The second due date is inserted before the first, and a row of 2026 carries the same
        // number, so both the sorting by NumeroOrden and the filter by exercise are put to the
        // test.
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, FechaVencimiento) VALUES "
                 "(2027, 500, 2, -60, '2027-05-05'), (2027, 500, 1, -60, '2027-04-05'), "
                 "(2026, 500, 1, 999, '2026-04-05')");
    }
    // Only the number, total, payment form, carriage and discount amount vary. The total is not
    // derived from the fixed bases and taxes, so a test can choose its sign freely.
    void Factura(int numero, double total, int fpago, double portes = 0, double dtoComercial = 0)
    {
        // The values are bound in the order of the question marks, which is not the order of the
        // parameters: dtoComercial and portes come before total. DtoComercial is 10 percent in
        // each invoice while its amount defaults to 0, so a discount entry must depend on the
        // amount.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, CIF, Nombre, Direccion, "
                 "CodigoPostal, Pais, Poblacion, Provincia, ImporteBruto, DtoComercial, ImporteDtoComercial, "
                 "BaseImponible1, PorcentajeIVA1, ImporteIVA1, BaseImponible2, PorcentajeIVA2, ImporteIVA2, "
                 "PorcentajeRgo1, ImporteRgo1, ImportePortes, TotalFactura, EmpresaContable) VALUES "
                 "(?, '2027-03-10', 7, ?, 'A28000002', 'Destino SA', 'C/ Destino 3', '28002', 'ES', 'Getafe', "
                 "'Madrid', 138, 10, ?, 100, 21, 21, 38, 0, 0, 5.2, 5.2, ?, ?, 0)",
                 {numero, fpago, dtoComercial, portes, total});
    }
    QString Generar(int numero)
    {
        // Cleared before each run, so that Avisado cannot find a notice left by an earlier one.
        sink.Clear();
        return intercambio->GenerarFacturaZoveNet(numero);
    }
};

TEST_P(FacturaZoveNet, CreditNoteWithDueDatesLinesAcrossNotesAndLinks)
{
    const QString ruta = Generar(500);
    // The number is padded with zeros to eight digits.
    ASSERT_EQ(ruta, QDir(carpeta.Path()).filePath("Fac00000500.xml"));
    TDocumentoZoveNetXML d;
    QString error;
    ASSERT_TRUE(d.CargarArchivo(ruta, error)) << error.toStdString();
    // Shortens the reads of an element's text: e is the path, c a path below it, m an
    // attribute=value filter and n a position counted from 1. A value that is not there reads as
    // an empty string, which the checks for absence use.
    const auto V = [&](const QString& e, const QString& c = {}, const QString& m = {}, int n = 0) {
        return d.LeerValorXML(e, "Texto", c, m, n);
    };
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral", "tipo"), "CREDIT_NOTE");
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral", "moneda"), "EUR");
    EXPECT_EQ(V("Factura.InfoGeneral.Fecha"), "2027-03-10");
    // Ampersand and angle brackets must be escaped when written and come back unchanged.
    EXPECT_EQ(V("Factura.InfoGeneral.Entidades.Tramitador.Direccion.NombreEntidad"), "Talleres & Hijos <S.L.>");
    EXPECT_EQ(V("Factura.InfoGeneral.Entidades.Tramitador.IdentifacionFiscal"), "B20999888");
    EXPECT_EQ(V("Factura.InfoGeneral.Entidades.Tramitador.DatosRegistroMercantil"), "RM Gipuzkoa T 1");
    EXPECT_EQ(V("Factura.InfoGeneral.Entidades.DestinoFactura.Direccion.Ciudad"), "Getafe");
    // The buyer carries the tax number of the customer's master record, while the invoice's
    // destination above carries the address stored in the invoice.
    EXPECT_EQ(V("Factura.InfoGeneral.Entidades.Comprador.ListIdentificadores.Identificador", {}, "tipo=NIF"),
              "A28000001");
    EXPECT_EQ(V("Factura.InfoGeneral.Entidades.Comprador.Direccion.Pais"), "ES");
    // No discounts or carriage: no header list, but the taxes always; slot 2 has a base and no VAT.
    EXPECT_EQ(V("Factura.InfoGeneral.ListDescuentosCargos.DescuentoCargo.Importe"), "");
    // Slot 1 yields two entries, VAT and then the surcharge of 5.2, so slot 2 with its base of 38
    // is the third.
    EXPECT_EQ(V("Factura.InfoGeneral.ListImpuestos", "Impuesto.Importe", {}, 2), "5.2");
    EXPECT_EQ(V("Factura.InfoGeneral.ListImpuestos", "Impuesto.BaseImponible", {}, 3), "38");
    EXPECT_EQ(V("Factura.InfoGeneral.ListImpuestos", "Impuesto.Importe", {}, 3), "0");
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral.ListImpuestos", "tipo", "Impuesto", {}, 3), "VAT");
    // 21 + 5.2 + 0 = 26.2.
    EXPECT_EQ(V("Factura.InfoGeneral.Totales.ImporteImpuestos"), "26.2");
    EXPECT_EQ(V("Factura.InfoGeneral.Totales.ImportePagar"), "-120");
    // Due dates of the invoice's exercise, by their order.
    EXPECT_EQ(V("Factura.InfoGeneral.Pago.Forma"), "PAYMENT_TO_BANK_ACCOUNT");
    EXPECT_EQ(V("Factura.InfoGeneral.Pago.ListVencimientos", "Vencimiento.Fecha", {}, 1), "2027-04-05");
    EXPECT_EQ(V("Factura.InfoGeneral.Pago.ListVencimientos", "Vencimiento.Fecha", {}, 2), "2027-05-05");
    // There is no third due date, so the 2026 row was left out.
    EXPECT_EQ(V("Factura.InfoGeneral.Pago.ListVencimientos", "Vencimiento.Importe", {}, 3), "");
    // Lines 1..3: note 10's lines, then note 12's.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(d.LeerValorXML("Factura.ListLineas", "numeroLinea", "Linea", {}, n), QString::number(n));
    EXPECT_EQ(V("Factura.ListLineas", "Linea.Nombre.Texto", {}, 1), "Uno");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.Nombre.Texto", {}, 3), "Dos & más");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListArticulos.ArticuloID", "tipo=CODIGO_COMPRADOR", 1), "SU-1");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListArticulos.ArticuloID", "tipo=EAN", 1), "8412345678905");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListArticulos.ArticuloID", "tipo=EAN", 3), "");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListDocumentosVinculados.DocumentoVinculado.Identicador",
                "tipo=PEDIDO", 1),
              "41;PO-77");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListDocumentosVinculados.DocumentoVinculado.Fecha", "tipo=PEDIDO", 1),
              "2027-02-20");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListDocumentosVinculados.DocumentoVinculado.Identicador",
                "tipo=PEDIDO", 2),
              "");
    // The delivery note link holds the line's own note, 12, although the invoice spans two.
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListDocumentosVinculados.DocumentoVinculado.Identicador",
                "tipo=ALBARAN", 3),
              "12");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje", "secuencia=1", 2), "10");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje", {}, 3), "");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListImpuestos.Impuesto.Porcentaje", "tipo=RE", 2), "5.2");
    // A line with both percentages at 0 has no tax entry, unlike the header, where the slot
    // without VAT stays because it has a base.
    EXPECT_EQ(V("Factura.ListLineas", "Linea.ListImpuestos.Impuesto.Porcentaje", {}, 3), "");
    EXPECT_EQ(V("Factura.ListLineas", "Linea.PrecioNetoTotal", {}, 1), "90");

    // Placed after the checks above, which need no outside program.
    TV_REQUIERE_PROGRAMAS("xmllint", "python3");
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", ruta}).Codigo, 0);
    // The script looks at the bytes first: a UTF-8 byte order mark, a CRLF at the end and no other
    // line feed, so the document is one long line. The mark's three bytes are cut off before
    // parsing. A failed assert ends Python with a code other than 0, which the check on Codigo
    // catches.
    const char* guion =
        "import sys, xml.dom.minidom as m\n"
        "b = open(sys.argv[1], 'rb').read()\n"
        "assert b.startswith(b'\\xef\\xbb\\xbf') and b.endswith(b'\\r\\n') and b.count(b'\\n') == 1\n"
        "d = m.parseString(b[3:])\n"
        "ls = d.getElementsByTagName('Linea')\n"
        "print(len(ls), [l.getAttribute('numeroLinea') for l in ls],\n"
        "      d.getElementsByTagName('NombreEntidad')[0].firstChild.data,\n"
        "      [e.getAttribute('codeMoneda') for e in d.getElementsByTagName('ImportePagar')])\n";
    const TResultadoHerramienta r = EjecutarHerramienta("python3", {"-c", guion, ruta});
    ASSERT_EQ(r.Codigo, 0);
    EXPECT_EQ(QString::fromUtf8(r.Salida).trimmed(), "3 ['1', '2', '3'] Talleres & Hijos <S.L.> ['EUR']");
}

TEST_P(FacturaZoveNet, ZeroTotalCarriageAloneAndNoPaymentFormMeansNoDueDates)
{
    // Total 0, carriage of 15 and the payment form with the blank situation.
    Factura(501, 0, 2, 15);
    // A due date does exist for this invoice, so its absence from the document is down to the
    // payment form and not to missing data.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, FechaVencimiento) VALUES "
             "(2027, 501, 1, 0, '2027-04-05')");
    TDocumentoZoveNetXML d;
    QString error;
    ASSERT_TRUE(d.CargarArchivo(Generar(501), error)) << error.toStdString();
    // Zero is not negative, so the invoice keeps the ordinary type.
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral", "tipo"), "COMMERCIAL");
    // Carriage is an entry of type FC with an amount and no percentage. It is the only one, as the
    // commercial discount has 10 percent but an amount of 0.
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral.ListDescuentosCargos", "tipo", "DescuentoCargo", {}, 1), "FC");
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral.ListDescuentosCargos", "Texto", "DescuentoCargo.Importe", {}, 1),
              "15");
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral.ListDescuentosCargos", "Texto", "DescuentoCargo.Porcentaje", {}, 1),
              "");
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral.ListDescuentosCargos", "tipo", "DescuentoCargo", {}, 2), "");
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral.Pago.Forma", "Texto"), "");
    EXPECT_EQ(d.LeerValorXML("Factura.InfoGeneral.Pago.ListVencimientos", "Texto", "Vencimiento.Fecha", {}, 1), "");
    // An invoice without lines still has its list.
    EXPECT_TRUE(Bytes(QDir(carpeta.Path()).filePath("Fac00000501.xml")).contains("<ListLineas>    </ListLineas>"));
}

TEST_P(FacturaZoveNet, MissingTaxIdentifiersStopBeforeAnyFile)
{
    // Only the invoice's copy is blanked. The customer's record still has its number, so the check
    // has to look at the invoice.
    Ejecutar("UPDATE FACTURA SET CIF = '' WHERE NumeroFactura = 500");
    EXPECT_EQ(Generar(500), "");
    EXPECT_TRUE(Avisado("El cliente no tiene el CIF definido"));
    // A number that does not exist ends with the customer's notice too.
    EXPECT_EQ(Generar(999), "");
    EXPECT_TRUE(Avisado("El cliente no tiene el CIF definido"));
    // The invoice's identifier is still blank at this point, yet the notice about the company must
    // appear.
    Ejecutar("UPDATE PARAGENE SET CIF = ''");
    EXPECT_EQ(Generar(500), "");
    EXPECT_TRUE(Avisado("Debe definir el CIF de su empresa en Parámetros Globales"));
    // Covers the three refused runs at once: none may leave a file behind, not even a partial one.
    EXPECT_TRUE(QDir(carpeta.Path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_FOR_ENGINES(FacturaZoveNet);
