// The receipt document window driven as a real widget on both engines: opened on a receipt by
// its opener, a PDF whose text pdftotext reads (supplier, total and line description), and
// "No existen datos para listar" when the ranges hold no receipt.
#include "purchasing/receipts/EntradasFixture.h"

#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMLDRE.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// Each test starts from receipt 120 of supplier 30, holding one line, and from a print design
// whose Camp entries put the supplier's name, the total and the line description on paper. Those
// entries are what the PDF checks can find.
class VentanaDocumentoRecepcion : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "PARAGENE", "PROVARTI", "RESPDOC", "OPERARIO",
                              "DIRRECEP", "MONEDA", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('RE', 'Registro', 'Registro Entrada', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;REGISTRO\nCamp=50;10;0;NumeroRegistro\n"
                                 "Camp=10;20;0;NombreProveedor\nCamp=10;30;0;TotalRegistro\n[LINEAS]\nFont=Arial;10\n"
                                 "Camp=10;0;0;Descripcion\n")});
        Ejecutar("UPDATE PROVEEDR SET Nombre = 'Aceros Norte', NumeroCopias = 1 WHERE Codigo = 30");
        Entrada(120, 30, 1, "2026-03-03");
        // With the header's discounts, surcharge, packaging, carriage and advance at zero, the
        // total depends on the line alone: 2 x 50 = 100, plus 21 % VAT = 121.
        Ejecutar("UPDATE ENTRADA SET DtoComercial = 0, DtoEspecial = 0, DtoPPago = 0, RgoFinanciacion = 0, "
                 "ImporteEmbalaje = 0, ImportePortes = 0, ImporteAnticipo = 0");
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, "
                 "Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, CodigoProveedor) VALUES "
                 "(120, 1, 'A', 'Chapa', 2, 50, 0, 0, 0, 100, 21, 0, 30)");
        RegistrarRecepciones();
        Usuarios({{"CON"}});
        CodigoUsuarioActivo = "CON";
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        // Static members outlive the window and the fixture. A range left here could reach the
        // next test, which expects the default limits.
        TfCCOMLDRE::RangoDocumentoEntrada.clear();
        TfCCOMLDRE::ImpresionDirecta = false;
        EntradasTest::TearDown();
    }
};
} // namespace

TEST_P(VentanaDocumentoRecepcion, AbiertaEnElRegistroEImpresa)
{
    TfCCOMLDRE::AbrirParaRegistro(120, 30, QDate(2026, 3, 3), false);
    std::unique_ptr<TfCCOMLDRE> w;
    // The opener's result is not used, so the window is looked up by type among the top-level
    // widgets. The unique_ptr then owns it and destroys it when the test ends.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfCCOMLDRE*>(v))
            w.reset(d);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DesdeNumeroRegistro->Text(), "120");
    EXPECT_EQ(w->HastaProveedor->Text(), "30");
    EXPECT_EQ(w->DesdeFecha->Text(), "03/03/2026");
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("registro.pdf");
    w->VisualizacionPrevia->SetChecked(false);
    w->ImpresoraIncondicional = "PDF:" + pdf;
    w->pbListarClick();
    ASSERT_TRUE(QFile::exists(pdf));
    // The final "-" makes pdftotext write to standard output, which is where Salida gets the text.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Aceros Norte")) << qPrintable(texto);
    // The receipt number 120 is printed too, so 121 can only be matched by the total with VAT.
    EXPECT_TRUE(texto.contains("121")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Chapa")) << qPrintable(texto);
}

TEST_P(VentanaDocumentoRecepcion, SinRegistrosEnLosRangos)
{
    TfCCOMLDRE w;
    EXPECT_EQ(w.HastaNumeroRegistro->Text(), "999999999");
    // The only receipt is 120, so a range from 500 to the default upper limit is empty.
    w.DesdeNumeroRegistro->SetText("500");
    w.ConservarTemporal = true;
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("No existen datos para listar"));
    EXPECT_TRUE(w.TablaCabecera().isEmpty());
    // The range takes in receipt 120 again, which leaves the copies value "x" as the one thing to
    // refuse.
    w.DesdeNumeroRegistro->SetText("0");
    w.NumeroCopias->SetText("x");
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Número Copias es incorrecto! Repita por favor."));
}

INSTANTIATE_FOR_ENGINES(VentanaDocumentoRecepcion);
