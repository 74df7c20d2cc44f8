// The goods receipt, its labels and the supplier-invoice listing of a new company printed to PDF
// from their windows with the formats the program ships, on both engines: each finds its format,
// and pdftotext reads the company, the document's key fields and its totals; a text line prints
// no zero quantity, price or amount.
#include "purchasing/receipts/EntradasFixture.h"

#include "core/data/module/FormatosImpresoPredeterminados.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMLDRE.h"
#include "purchasing/receipts/windows/TfCCOMLETI.h"
#include "purchasing/receipts/windows/TfCCOMLFAC.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{
class FormatosRecepcionPredeterminados : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FijarLocaleEspanol();
        for (const char* t : {"CTRLIMPR", "NOMBTTEM", "PARAGENE", "PROVARTI", "TARIFA", "RESPDOC", "OPERARIO",
                              "DIRRECEP", "MONEDA", "TRANSPRT", "ENTIDAD"})
            Tabla(QString::fromLatin1(t));
        QString error;
        ASSERT_TRUE(InstalarFormatosImpresoPredeterminados(Empresa(), "IMPRESO", TARVELO_SOURCE_DIR "/data", error))
            << qPrintable(error);
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        vendedor = DatosEmpresaVendedora();
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("UPDATE PROVEEDR SET Nombre = 'Aceros Norte', RazonSocial = 'Aceros del Norte, S.A.', "
                 "Direccion = 'Muelle 3', CodigoPostal = '48013', Poblacion = 'Bilbao', CIF = 'A01234567', "
                 "NumeroCopias = 1 WHERE Codigo = 30");
        Entrada(120, 30, 1, "2026-03-03");
        Ejecutar("UPDATE ENTRADA SET DtoComercial = 0, DtoEspecial = 0, DtoPPago = 0, RgoFinanciacion = 0, "
                 "ImporteEmbalaje = 0, ImportePortes = 0, ImporteAnticipo = 0");
        // 2 x 50,00 = 100,00 at 21 %: 21,00 of tax, 121,00 in all; the second line is a text.
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, "
                 "Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, CodigoProveedor, NumeroFactura) VALUES "
                 "(120, 1, 'A', 'Chapa', 2, 50, 0, 0, 0, 100, 21, 0, 30, 'FP-7'), "
                 "(120, 2, '', 'Revisado en muelle', 0, 0, 0, 0, 0, 0, 0, 0, 30, 'FP-7')");
        RegistrarRecepciones();
        Usuarios({{"CON"}});
        CodigoUsuarioActivo = "CON";
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        TfCCOMLDRE::RangoDocumentoEntrada.clear();
        TfCCOMLETI::RangoEtiquetasRecepcion.clear();
        EntradasTest::TearDown();
    }
    // The window prints to a PDF; its text, after no format was missing.
    template <class TVentana> QString Imprimir(TVentana& w)
    {
        const QString pdf = carpeta.filePath("documento.pdf");
        w.VisualizacionPrevia->SetChecked(false);
        w.ImpresoraIncondicional = "PDF:" + pdf;
        sink.Clear();
        w.pbListarClick();
        EXPECT_FALSE(MensajeMostrado("¡Debe definir el Formato del Impreso"));
        EXPECT_TRUE(QFile::exists(pdf));
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    void EsperarTextos(const QString& texto, const QStringList& datosEmpresa, const QStringList& esperados)
    {
        for (const QString& v : datosEmpresa)
            EXPECT_TRUE(texto.contains(v)) << qPrintable(v) << "\n" << qPrintable(texto);
        for (const QString& e : esperados)
            EXPECT_TRUE(texto.contains(QRegularExpression(e))) << qPrintable(e) << "\n" << qPrintable(texto);
    }
    QStringList vendedor;
    QTemporaryDir carpeta;
};
} // namespace

TEST_P(FormatosRecepcionPredeterminados, RegistroDeEntrada)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    TfCCOMLDRE::AbrirParaRegistro(120, 30, QDate(2026, 3, 3), false);
    std::unique_ptr<TfCCOMLDRE> w;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfCCOMLDRE*>(v))
            w.reset(d);
    ASSERT_TRUE(w);
    const QString texto = Imprimir(*w);
    EsperarTextos(texto, vendedor,
                  {"REGISTRO DE ENTRADA", "Registro\\s+120", "Fecha\\s+03/03/2026", "AP-120", "Aceros Norte",
                   "48013 Bilbao", "NIF: +A01234567", "Chapa\\s+2\\s+50,00\\s+100,00", "Revisado en muelle *\\n",
                   "100,00\\s+21,00", "TOTAL REGISTRO", "121,00"});
}

TEST_P(FormatosRecepcionPredeterminados, EtiquetasDeRecepcion)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    TfCCOMLETI::RangoEtiquetasRecepcion = {"120", "120", "1", "1", "", QString(30, 'z')};
    TfCCOMLETI w;
    w.NumeroCopias->SetText("1");
    const QString texto = Imprimir(w);
    EXPECT_EQ(w.EtiquetasListadas(), 1);
    EsperarTextos(texto, vendedor.mid(0, 2), {"Chapa", "Cantidad\\s+2\\b", "Registro\\s+120/1", "FP-7"});
}

TEST_P(FormatosRecepcionPredeterminados, ListadoDeFacturasDeProveedor)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Fecha, Nombre, RazonSocial, Direccion, "
             "CodigoPostal, Poblacion, CIF, BaseImponible1, PorcentajeIVA1, ImporteIVA1, TotalFactura, Ejercicio, "
             "NumeroDocumento) VALUES (30, 'FP-7', '2026-03-20', 'Aceros Norte', 'Aceros del Norte, S.A.', "
             "'Muelle 3', '48013', 'Bilbao', 'A01234567', 100, 21, 21, 121, 2026, 9)");
    Ejecutar("INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe) VALUES "
             "(2026, 9, 1, '2026-04-20', 60.5), (2026, 9, 2, '2026-05-20', 60.5)");
    std::unique_ptr<TfCCOMLFAC> w(TfCCOMLFAC::AbrirParaFactura("FP-7", 30, QDate(1990, 1, 1), QDate(9940, 12, 31)));
    ASSERT_TRUE(w);
    const QString texto = Imprimir(*w);
    // The supplier issues it; the company receives it.
    EsperarTextos(texto, vendedor,
                  {"FACTURA DE PROVEEDOR", "Factura\\s+FP-7", "Fecha\\s+20/03/2026", "Aceros del Norte, S.A.",
                   "48013 Bilbao", "NIF: +A01234567", "Chapa\\s+120\\s+2\\s+50,00\\s+100,00",
                   "100,00\\s+21%\\s+21,00", "TOTAL FACTURA", "121,00", "20/05/2026\\s+60,50"});
}

INSTANTIATE_FOR_ENGINES(FormatosRecepcionPredeterminados);
