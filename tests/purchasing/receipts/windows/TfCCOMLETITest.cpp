// The receipt-label window driven as a real widget on both engines: the receipt preset by its
// opener, copies by quantity, the DataMatrix symbols stored as pictures that a reader decodes
// (the clipboard left as it was), an invoice number as long as the receipt holds, a PDF that
// pdftotext reads, and typed ranges that are not integers or a refused label printing nothing.
#include "purchasing/receipts/EntradasFixture.h"

#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMLETI.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <ZXing/ReadBarcode.h>

namespace
{
// Returns the text of a DataMatrix symbol stored as PNG. Bytes that are not a PNG and a symbol
// that cannot be decoded both give an empty string, so a comparison with the expected code fails
// in either case.
QString LeerDataMatrix(const QByteArray& png)
{
    QImage simbolo;
    if (!simbolo.loadFromData(png, "PNG"))
        return {};
    // A reader wants a quiet zone and more than one pixel per module.
    QImage grande(simbolo.width() * 8 + 40, simbolo.height() * 8 + 40, QImage::Format_Grayscale8);
    // White fills the margin. A symbol 10 pixels wide becomes 80 after scaling and sits in a
    // canvas of 120, with 20 white pixels on each side.
    grande.fill(255);
    // Grayscale8 holds one byte per pixel, so a row's width is also the number of bytes to copy
    // below.
    const QImage escalada = simbolo.convertToFormat(QImage::Format_Grayscale8).scaled(simbolo.size() * 8);
    // Copied row by row because QImage pads its scan lines, and the two images differ in width.
    for (int y = 0; y < escalada.height(); ++y)
        memcpy(grande.scanLine(y + 20) + 20, escalada.constScanLine(y), size_t(escalada.width()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    // The row stride is passed explicitly for the same padding: bytesPerLine can be greater than
    // the width.
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(grande.constBits(), grande.width(), grande.height(), ZXing::ImageFormat::Lum,
                         int(grande.bytesPerLine())),
        hints);
    return r.isValid() ? QString::fromStdWString(r.text()) : QString();
}

// Receipt 55 has two lines that differ on purpose: article A has an alternative code, a fractional
// quantity and an invoice number, while B has a quantity of 1 and none of the others.
class VentanaEtiquetasRecepcion : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "PARAGENE", "PROVARTI", "TARIFA", "RESPDOC", "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('ETR', 'Etiqueta', 'Etiqueta Recepcion', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;RECEPCION\nCamp=50;10;0;CodigoArticulo\n"
                                 "Camp=10;20;0;NumeroCopias\n")});
        Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT-A' WHERE Codigo = 'A'");
        Entrada(55);
        // The first line invoiced under a number as long as the receipt line holds.
        for (const auto& [l, art, cant, factura] :
             {std::tuple{1, "A", 2.6, QString(60, '7')}, {2, "B", 1.0, QString()}})
            Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, CodigoProveedor, "
                     "NumeroFactura) VALUES (55, ?, ?, ?, 30, ?)",
                     {l, QString::fromLatin1(art), cant, factura});
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        // The preset is static, so one that no window consumed would otherwise fill the ranges of
        // a window in a later test.
        TfCCOMLETI::RangoEtiquetasRecepcion.clear();
        EntradasTest::TearDown();
    }
};
} // namespace

TEST_P(VentanaEtiquetasRecepcion, EtiquetasDelRegistroConSimbolos)
{
    // The preset holds from and to values in pairs: receipt, line and article. It must be set
    // before the window is constructed, because the constructor reads it and empties it.
    TfCCOMLETI::RangoEtiquetasRecepcion = {"55", "55", "0", "9999", "", QString(30, 'z')};
    TfCCOMLETI w;
    EXPECT_EQ(w.DesdeRegistro->Text(), "55");
    EXPECT_EQ(w.HastaRegistro->Text(), "55");
    EXPECT_TRUE(TfCCOMLETI::RangoEtiquetasRecepcion.isEmpty());
    // A known text is placed on the clipboard first, so that any use of it while the symbols are
    // made would show afterwards.
    QGuiApplication::clipboard()->setText("del usuario");
    w.NumeroCopias->SetText("Por Cantidad");
    w.VisualizacionPrevia->SetChecked(false);
    // Keeps the temporary label table after printing so that it can be queried below; the test
    // then has to drop it itself.
    w.ConservarTemporal = true;
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("etiquetas.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    // Counts label rows, one for each receipt line, not copies. The copies stay in each row's
    // NumeroCopias.
    EXPECT_EQ(w.EtiquetasListadas(), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "del usuario");
    const TSqlResult t = General().Execute("SELECT CodigoArticulo, NumeroCopias, Datamatrix, DatamatrixAlt, "
                                           "NumeroFactura FROM " + w.TablaTemporal() + " ORDER BY Linea");
    ASSERT_TRUE(t.ok) << qPrintable(t.error);
    ASSERT_EQ(t.rows.size(), 2);
    // The quantity 2.6 becomes 3 whole copies.
    EXPECT_EQ(t.rows[0][1].toInt(), 3);
    // All 60 digits must arrive, so the temporary table's column has to be as wide as the receipt
    // line's.
    EXPECT_EQ(t.rows[0][4].toString(), QString(60, '7'));
    EXPECT_EQ(LeerDataMatrix(t.rows[0][2].toByteArray()), "A");
    EXPECT_EQ(LeerDataMatrix(t.rows[0][3].toByteArray()), "ALT-A");
    EXPECT_EQ(LeerDataMatrix(t.rows[1][2].toByteArray()), "B");
    // Article B has no alternative code, and either NULL or an empty value counts as no symbol.
    EXPECT_TRUE(t.rows[1][3].isNull() || t.rows[1][3].toByteArray().isEmpty());
    General().Execute("DROP TABLE " + w.TablaTemporal());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("RECEPCION")) << qPrintable(texto);
}

TEST_P(VentanaEtiquetasRecepcion, RangosQueNoSonEnterosNoImprimen)
{
    TfCCOMLETI w;
    EXPECT_EQ(w.HastaLinea->Text(), "9999");
    w.DesdeLinea->SetText("x");
    w.NumeroCopias->SetText("muchas");
    w.ConservarTemporal = true;
    w.pbListarClick();
    // Both messages come from a single click, so the checks go on after the first wrong field. No
    // temporary table has been made by then.
    EXPECT_TRUE(MensajeMostrado("¡El valor de Desde Línea es incorrecto! Repita por favor."));
    EXPECT_TRUE(MensajeMostrado("¡El valor de Numero Copias es incorrecto! Repita por favor."));
    EXPECT_TRUE(w.TablaTemporal().isEmpty());
}

// A label row the database refuses is told to the user, and no label set short of it prints.
TEST_P(VentanaEtiquetasRecepcion, EtiquetaRechazadaSeAvisa)
{
    TfCCOMLETI w;
    w.DesdeRegistro->SetText("55");
    w.HastaRegistro->SetText("55");
    w.VisualizacionPrevia->SetChecked(false);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("etiquetas.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    // The table goes while the lines are being walked, once the window has made it.
    QTimer averia;
    // A zero-interval timer fires whenever events are processed, so this runs during
    // pbListarClick. It does nothing until the window has named its table, then drops it so that
    // the next label insert fails.
    QObject::connect(&averia, &QTimer::timeout, [&] {
        if (w.TablaTemporal().isEmpty())
            return;
        // Stopped before the drop, so the table is dropped once and the timer's state can tell
        // later that it happened.
        averia.stop();
        ASSERT_TRUE(General().Execute("DROP TABLE " + w.TablaTemporal()).ok);
    });
    averia.start(0);
    w.pbListarClick();
    // An inactive timer proves that the table was dropped in the middle of the run. Without this
    // check, the results below could have another cause.
    EXPECT_FALSE(averia.isActive());
    EXPECT_TRUE(MensajeMostrado("¡No ha sido posible grabar la etiqueta del registro 55, línea 1! Motivo: "));
    EXPECT_EQ(w.EtiquetasListadas(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_P(VentanaEtiquetasRecepcion, AbiertaDesdeElRegistro)
{
    RegistrarRecepciones();
    // SIN carries the window's title in its fifth field and the opener refuses it. CON has no such
    // entry and gets the window.
    Usuarios({{"SIN", "Normal", {}, {}, TfCCOMLETI::Titulo()}, {"CON"}});
    const auto abrir = [](const QString& usuario, int linea = 0) {
        CodigoUsuarioActivo = usuario;
        TfCCOMLETI::AbrirParaRegistro(55, linea, "B");
        std::unique_ptr<TfCCOMLETI> abierta;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<TfCCOMLETI*>(v))
                abierta.reset(l);
        return abierta;
    };
    EXPECT_FALSE(abrir("SIN"));
    std::unique_ptr<TfCCOMLETI> abierta = abrir("CON");
    ASSERT_TRUE(abierta);
    EXPECT_EQ(abierta->DesdeRegistro->Text(), "55");
    EXPECT_EQ(abierta->HastaRegistro->Text(), "55");
    EXPECT_EQ(abierta->DesdeLinea->Text(), "0");
    EXPECT_EQ(abierta->HastaLinea->Text(), "9999");
    EXPECT_TRUE(TfCCOMLETI::RangoEtiquetasRecepcion.isEmpty());
    // The first window must be gone before the next is opened, because abrir searches by type and
    // would find both.
    abierta.reset();
    // Without a label list the user may keep to the current line and its article.
    sink.Script({"SI"});
    // The "SI" queued above answers the opener's question, so it must be scripted before this
    // call. Both line limits then become 2 and the upper article B.
    const std::unique_ptr<TfCCOMLETI> linea = abrir("CON", 2);
    ASSERT_TRUE(linea);
    EXPECT_EQ(linea->DesdeLinea->Text(), "2");
    EXPECT_EQ(linea->HastaLinea->Text(), "2");
    EXPECT_EQ(linea->HastaArticulo->Text(), "B");
}

INSTANTIATE_FOR_ENGINES(VentanaEtiquetasRecepcion);
