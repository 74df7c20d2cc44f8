// The receipt cards on both engines: the rows prepared for a document's movements (only the
// printed one filled, positions from 1 or 3, the titles with the first line only, the amount
// at its rate on the collection card and as stored on the advance card, the balances) and the
// PDF the report engine writes, each value's box inside its column in millimetres
// (pdftotext -bbox), checked by qpdf. By hand: 110 at rate 1.1 is 100 (110 / 1.1 with the
// rate inverted), 350 - 100 = 250.
#include "CobrosFixture.h"

#include "platform/report/DestinosInforme.h"
#include "platform/report/Informe.h"
#include "pos/windows/TfPUQRLANT.h"
#include "platform/ui/DialogoMensajes.h"
#include "pos/windows/TfPUQRLCOB.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

class TarjetasCobro : public CobrosTest
{
protected:
    void Movimiento(int contador, const char* tipo, int tercero, int documento, int orden, double importe,
                    double cambio = 1, int moneda = 1)
    {
        Ejecutar("INSERT INTO EFECTIVO (Contador, Tipo, CodigoClienteProveedor, NumeroEfecto, NumeroOrden, Importe, "
                 "Cambio, CodigoMoneda, Fecha, CodigoAgente, Descripcion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 3, 'Caja')",
                 {contador, QString::fromLatin1(tipo), tercero, documento, orden, importe, cambio, moneda,
                  QDateTime(QDate(2024, 3, 10 + contador), QTime())});
    }
    // Each word of the PDF with its left and right edges in millimetres from the page's edge.
    struct TPalabra
    {
        QString Texto;
        double Izquierda, Derecha, Arriba;
    };
    QList<TPalabra> Palabras(TInforme& informe)
    {
        const QString pdf = carpeta.Path() + "/tarjeta.pdf";
        EjecutarInforme::Pdf(informe, pdf);
        EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
        const QString bbox = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-bbox", pdf, "-"}).Salida);
        static const QRegularExpression palabra(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        QList<TPalabra> palabras;
        const double mm = 25.4 / 72;
        for (auto it = palabra.globalMatch(bbox); it.hasNext();) {
            const auto m = it.next();
            palabras << TPalabra {m.captured(4), m.captured(1).toDouble() * mm, m.captured(3).toDouble() * mm,
                                  m.captured(2).toDouble() * mm};
        }
        return palabras;
    }
    // The word's box lies within the column [x, x + ancho] of the printable area (5 mm margin).
    void EnColumna(const QList<TPalabra>& palabras, const QString& texto, double x, double ancho)
    {
        for (const TPalabra& p : palabras)
            if (p.Texto == texto) {
                EXPECT_GE(p.Izquierda, 5 + x - 0.5) << qPrintable(texto);
                EXPECT_LE(p.Derecha, 5 + x + ancho + 0.5) << qPrintable(texto);
                return;
            }
        ADD_FAILURE() << "no " << qPrintable(texto);
    }
    TTempFolder carpeta;
};

TEST_P(TarjetasCobro, TheFirstCollectionPrintsTitlesAndItsLine)
{
    Movimiento(1, "Cobro", 1, 57, 1, 100);
    TfPUQRLCOB tarjeta(Empresa(), {1, "Cobro", 1, 57, 300});
    ASSERT_TRUE(tarjeta.Preparar());
    const TDatosTarjeta& d = tarjeta.Datos();
    EXPECT_TRUE(d.EsPrimeraLinea);
    ASSERT_EQ(d.Filas.size(), 1);
    EXPECT_EQ(d.Filas[0].Linea, 1);
    EXPECT_EQ(d.Filas[0].SaldoAnterior, 300);
    EXPECT_EQ(d.Filas[0].SaldoPosterior, 200);
    EXPECT_EQ(d.Filas[0].NombreAgente, "Luisa");
    const auto palabras = Palabras(tarjeta.Informe());
    QStringList textos;
    for (const auto& p : palabras)
        textos << p.Texto;
    for (const char* t : {"Histórico", "Cobros", "Factura", "Orden", "Fecha", "Importe", "Ant.", "Post."})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EnColumna(palabras, "57", 0, 32.5);
    EnColumna(palabras, "11/03/2024", 66.7, 32.5);
    EnColumna(palabras, "100", 100.0, 32.5);
    EnColumna(palabras, "300", 133.4, 32.5);
    EnColumna(palabras, "200", 166.7, 32.5);
}

TEST_P(TarjetasCobro, TheThirdCollectionPrintsTheSpacerAndTwoEmptyLinesFirst)
{
    Movimiento(1, "Cobro", 1, 57, 1, 100);
    Movimiento(2, "Cobro", 1, 57, 2, 100);
    Movimiento(4, "Cobro", 2, 57, 3, 100); // another customer's
    // A foreign currency at rate 1.1: 110 is 100 in the base currency.
    Movimiento(5, "Cobro", 1, 57, 3, 110, 1.1, 3);
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (3, 'Dolar', 'USD', 1.1, 2)");
    Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = 'SI'");
    modulo->ParamGeneralesAfterPost();
    TModuloDatos::DecimalesMonedaBase = 2;
    TfPUQRLCOB tarjeta(Empresa(), {5, "Cobro", 1, 57, 350});
    ASSERT_TRUE(tarjeta.Preparar());
    const TDatosTarjeta& d = tarjeta.Datos();
    EXPECT_FALSE(d.EsPrimeraLinea);
    ASSERT_EQ(d.Filas.size(), 3);
    EXPECT_FALSE(d.Filas[0].Llena);
    EXPECT_FALSE(d.Filas[1].Llena);
    EXPECT_EQ(d.Filas[2].Linea, 3);
    EXPECT_NEAR(d.Filas[2].Importe, 100, 1e-9);
    EXPECT_NEAR(d.Filas[2].SaldoPosterior, 250, 1e-9);
    EXPECT_EQ(d.Filas[2].AbreviaturaMoneda, "USD");
    const auto palabras = Palabras(tarjeta.Informe());
    for (const auto& p : palabras) {
        EXPECT_NE(p.Texto, "Factura");
        // Below the 16.7 mm spacer and two empty lines of 13.5 mm.
        if (p.Texto == "250")
            EXPECT_GT(p.Arriba, 10 + 16.7 + 2 * 13.5);
    }
    EnColumna(palabras, "250", 166.7, 32.5);
}

TEST_P(TarjetasCobro, TheAdvanceCardStartsAtThreeWithTheStoredAmount)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (3, 'Dolar', 'USD', 1.1, 2)");
    Movimiento(7, "Anticipo", 1, 900, 0, 55, 1.1, 3);
    TfPUQRLANT tarjeta(Empresa(), {7, "Anticipo", 1, 900, 50});
    ASSERT_TRUE(tarjeta.Preparar());
    const TDatosTarjeta& d = tarjeta.Datos();
    ASSERT_EQ(d.Filas.size(), 1);
    EXPECT_EQ(d.Filas[0].Linea, 3);
    EXPECT_FALSE(d.EsPrimeraLinea);
    EXPECT_EQ(d.Filas[0].Importe, 55);
    EXPECT_EQ(d.Filas[0].SaldoPosterior, -5);
    const auto palabras = Palabras(tarjeta.Informe());
    EnColumna(palabras, "Anticipo:", 14.8, 31.8);
    EnColumna(palabras, "900", 46.6, 22.2);
    EnColumna(palabras, "55", 104.2, 27.3);
    EnColumna(palabras, "USD", 132.8, 12.7);
    EnColumna(palabras, "7", 145.5, 25);
}

TEST_P(TarjetasCobro, AnEmptyCashBookPrintsNothing)
{
    TfPUQRLCOB tarjeta(Empresa(), {1, "Cobro", 1, 57, 0});
    int impresos = 0;
    modulo->ImprimirInformeEn = [&](TInforme&, const QString&) { return ++impresos, true; };
    modulo->DialogoImpresion = [&](TInforme&) { return ++impresos, true; };
    EXPECT_FALSE(tarjeta.Imprimir());
    EXPECT_EQ(impresos, 0);
    EXPECT_EQ(Mostrados(), QStringList {"No existen datos para listar"});
}

// Esc while the card's rows are prepared (the request arrives among the window's pending
// events) stops it: nothing is printed and nothing is told.
TEST_P(TarjetasCobro, EscWhileTheRowsArePreparedPrintsNothing)
{
    Movimiento(1, "Cobro", 1, 57, 1, 100);
    Movimiento(2, "Cobro", 1, 57, 2, 100);
    TfPUQRLCOB tarjeta(Empresa(), {2, "Cobro", 1, 57, 200});
    int impresos = 0;
    modulo->ImprimirInformeEn = [&](TInforme&, const QString&) { return ++impresos, true; };
    modulo->DialogoImpresion = [&](TInforme&) { return ++impresos, true; };
    QMetaObject::invokeMethod(qApp, [] { ListadoCancelado = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(tarjeta.Imprimir());
    EXPECT_TRUE(tarjeta.Datos().Interrumpido);
    EXPECT_EQ(impresos, 0);
    EXPECT_TRUE(Mostrados().isEmpty());
    ListadoCancelado = false;
    // Without Esc the same card prints.
    EXPECT_TRUE(tarjeta.Imprimir());
    EXPECT_EQ(impresos, 1);
}

INSTANTIATE_FOR_ENGINES(TarjetasCobro);

} // namespace
