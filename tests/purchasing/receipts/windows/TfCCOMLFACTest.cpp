// The supplier-invoice listing driven as a real widget on both engines: opened on one invoice by
// its one opener (the ranges set, refused to a user without the right), a PDF whose
// text pdftotext reads (supplier, VAT rate, second due date, receipt memo and line), nothing to
// list, a supplier range that is no number, and the window offered in the menu by name.
#include "purchasing/receipts/EntradasFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMLFAC.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// One invoice, FP-7 of supplier 30, is tied to two payments and to one line of receipt 120. The
// rows are linked only by their key values, so changing a number in one insert means changing it
// in the others.
class VentanaListadoFacturasCompras : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped engine has to be
        // caught here.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "PARAGENE", "ENTIDAD", "MONEDA", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('FP', 'Factura', 'Factura Proveedor', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;FACTURA\nCamp=50;10;0;NumeroFactura\n"
                                 "Camp=10;20;0;Nombre\nCamp=10;30;0;PorcentajeIVA1\nCamp=60;30;0;FechaVto2\n"
                                 "[LINEAS]\nFont=Arial;10\nCamp=10;0;0;Descripcion\n")});
        Entrada(120, 30, 1, "2026-03-03");
        // The total is the line's 200 plus 21 % VAT, 242, which the two payments below split into
        // 121 each.
        Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Fecha, Nombre, PorcentajeIVA1, TotalFactura, "
                 "Ejercicio, NumeroDocumento) VALUES (30, 'FP-7', '2026-03-20', 'Aceros Norte', 21, 242, 2026, 9)");
        // The payments belong to the invoice through the year 2026 and the number 9, its
        // NumeroDocumento. Order number 2 supplies the second due date.
        Ejecutar("INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe) VALUES "
                 "(2026, 9, 1, '2026-04-20', 121), (2026, 9, 2, '2026-05-20', 121)");
        // NumeroFactura and CodigoProveedor tie the line to the invoice, and NumeroRegistro leads
        // to the receipt whose number and date are printed.
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, "
                 "Importe, NumeroFactura, CodigoProveedor) VALUES (120, 1, 'A', 'Chapa', 2, 100, 200, 'FP-7', 30)");
        RegistrarRecepciones();
        Usuarios({{"CON"}});
        CodigoUsuarioActivo = "CON";
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        EntradasTest::TearDown();
    }
};
} // namespace

TEST_P(VentanaListadoFacturasCompras, AbiertaEnLaFacturaEImpresa)
{
    // A user without the right gets no listing.
    CodigoUsuarioActivo = "NADIE";
    // NADIE is not among the users declared in SetUp, and the refusal is reported as a null
    // pointer.
    EXPECT_EQ(TfCCOMLFAC::AbrirParaFactura("FP-7", 30, QDate(1990, 1, 1), QDate(9940, 12, 31)), nullptr);
    CodigoUsuarioActivo = "CON";
    // The caller owns the window returned, hence the unique_ptr. The dates are wide enough to
    // leave the invoice number and supplier as the effective limits.
    std::unique_ptr<TfCCOMLFAC> w(TfCCOMLFAC::AbrirParaFactura("FP-7", 30, QDate(1990, 1, 1), QDate(9940, 12, 31)));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Caption(), "Listado de Facturas de Compras");
    EXPECT_EQ(w->DesdeFactura->Text(), "FP-7");
    EXPECT_EQ(w->HastaFactura->Text(), "FP-7");
    EXPECT_EQ(w->DesdeProveedor->Text(), "30");
    EXPECT_EQ(w->HastaFecha->Text(), "31/12/9940");
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("factura.pdf");
    w->VisualizacionPrevia->SetChecked(false);
    w->ImpresoraIncondicional = "PDF:" + pdf;
    w->pbListarClick();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    // The design holds neither the "Vto.2º" label nor the "REGISTRO ... DEL" text, so the listing
    // composes both itself. The strings go through fromUtf8 because of the º sign.
    for (const char* esperado : {"FP-7", "Aceros Norte", "21%", "Vto.2º : 20/05/2026", "REGISTRO: 120 DEL: 03/03/2026",
                                 "Chapa"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(texto);
}

TEST_P(VentanaListadoFacturasCompras, SinFacturasYRangosIncorrectos)
{
    TfCCOMLFAC w;
    EXPECT_EQ(w.HastaFactura->Text(), "zzzzzzzzzz");
    EXPECT_EQ(w.HastaProveedor->Text(), "999999999");
    w.DesdeFecha->SetText("1/1/2026");
    w.HastaFecha->SetText("31/12/2026");
    // Starting at supplier 31 leaves out supplier 30, the only one with an invoice, although its
    // date falls inside the range.
    w.DesdeProveedor->SetText("31");
    w.ConservarTemporal = true;
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("No existen datos para listar"));
    EXPECT_TRUE(w.TablaCabecera().isEmpty());
    w.DesdeProveedor->SetText("x");
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Desde Proveedor es incorrecto! Repita por favor."));
    // The default "last" invoice number lists every number, past the z's too.
    w.DesdeProveedor->SetText("0");
    QTemporaryDir carpeta;
    w.VisualizacionPrevia->SetChecked(false);
    // ConservarTemporal is still set from the first run, so the header and line tables survive
    // this listing for the count and are dropped by hand at the end.
    w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("todas.pdf");
    w.pbListarClick();
    EXPECT_FALSE(w.TablaCabecera().isEmpty());
    const TSqlResult lineas = General().Execute("SELECT COUNT(*) FROM " + w.TablaLineas());
    ASSERT_TRUE(lineas.ok) << qPrintable(lineas.error);
    // One receipt line gives two rows: the memo naming the receipt, then the "Chapa" line itself.
    EXPECT_EQ(lineas.rows[0][0].toInt(), 2);
    General().Execute("DROP TABLE " + w.TablaCabecera());
    General().Execute("DROP TABLE " + w.TablaLineas());
}

TEST_P(VentanaListadoFacturasCompras, RegistradaParaElMenu)
{
    // The registry is asked for the class by its name as text, so this string must follow the name
    // used when the window is registered.
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMLFAC"));
}

// TEST_P only defines the cases; this line makes them run, with the engine as the parameter.
INSTANTIATE_FOR_ENGINES(VentanaListadoFacturasCompras);
