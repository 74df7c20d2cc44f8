// The journal listing on both engines, written to a real PDF and read back with pdftotext: the
// amounts carried to page 2 are the sums of the lines printed on page 1, the totals those of all
// lines, the pages are numbered from the first page given, an account missing from the chart
// prints "No Definida", the description joins concept, document and the line's own text, and an
// empty range prints nothing and says so. The rows of an open transaction are listed.
#include "accounting/ContabilidadFixture.h"

#include "accounting/windows/TfCOQRLDIA.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QRegularExpression>

namespace
{

class ListadoDiario : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("DIARIO");
        Ejecutar("INSERT INTO DIARIO (Numero, Descripcion) VALUES (1, 'General')");
        Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion) VALUES (5, 'Cobro')");
        Cuentas({"430001", "700000"});
    }
    // Entries 2.. with eight lines each: line j (from 1) debits j + 0.25 when odd and credits
    // j + 0.5 when even, described "L<j>".
    void Asientos(int n)
    {
        int j = 0;
        for (int a = 2; a < 2 + n; ++a) {
            Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (2024, ?, ?, 1, "
                     "'Normal')",
                     {a, QDateTime(QDate(2024, 3, 1), QTime(0, 0))});
            for (int l = 1; l <= 8; ++l) {
                ++j;
                Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
                         "CodigoConcepto, Descripcion, ImporteDebe, ImporteHaber) VALUES (2024, ?, ?, ?, 1, ?, 5, ?, ?, ?)",
                         {a, l, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), j % 2 ? "430001" : "700000",
                          QString("L%1").arg(j, 3, 10, QChar('0')), j % 2 ? j + 0.25 : 0.0, j % 2 ? 0.0 : j + 0.5});
            }
        }
    }
    TParametrosDiario Parametros(int desde, int hasta)
    {
        TParametrosDiario p;
        p.Ejercicio = 2024;
        p.DesdeAsiento = desde;
        p.HastaAsiento = hasta;
        p.DesdeFecha = QDate(2024, 1, 1);
        p.HastaFecha = QDate(2024, 12, 31);
        p.Titulo = "Listado de Contabilización";
        return p;
    }
    QString Pagina(const QString& pdf, int n)
    {
        return QString::fromUtf8(
            EjecutarHerramienta("pdftotext", {"-layout", "-f", QString::number(n), "-l", QString::number(n), pdf, "-"})
                .Salida);
    }
    // The debit and credit of the lines "L<j>" a page shows.
    static QPair<double, double> Sumas(const QString& texto)
    {
        double debe = 0, haber = 0;
        const QRegularExpression linea("L(\\d{3})");
        for (auto it = linea.globalMatch(texto); it.hasNext();) {
            const int j = it.next().captured(1).toInt();
            (j % 2 ? debe : haber) += j % 2 ? j + 0.25 : j + 0.5;
        }
        return {debe, haber};
    }
    TTempFolder carpeta;
};

TEST_P(ListadoDiario, ArrastradosDeLaPaginaAnteriorYTotales)
{
    Asientos(12);
    const QString pdf = carpeta.File("diario.pdf");
    TOpcionesListadoBandas salida;
    salida.ImpresoraIncondicional = "PDF:" + pdf;
    TParametrosDiario p = Parametros(0, 999999);
    p.PrimeraPagina = 5;
    TfCOQRLDIA informe(p, salida);
    ASSERT_TRUE(informe.Preparar(*conta));
    EXPECT_EQ(informe.Lineas(), 96);
    const int paginas = informe.Ejecutar();
    ASSERT_GE(paginas, 2);
    const QString uno = Pagina(pdf, 1), dos = Pagina(pdf, 2);
    EXPECT_TRUE(uno.contains("Página 5")) << qPrintable(uno);
    EXPECT_TRUE(dos.contains("Página 6"));
    EXPECT_TRUE(uno.contains("Número de Asiento:"));
    EXPECT_TRUE(uno.contains("1 - General"));
    // Page 1 starts from nothing carried; page 2 carries exactly what page 1 printed.
    EXPECT_TRUE(QRegularExpression("Arrastrados :\\s+0,00\\s+0,00").match(uno).hasMatch()) << qPrintable(uno);
    const auto [debe1, haber1] = Sumas(uno);
    ASSERT_GT(debe1, 0);
    const QString arrastre = "Arrastrados :\\s+" + QRegularExpression::escape(TfCOQRLDIA::Importe(debe1)) + "\\s+" +
                             QRegularExpression::escape(TfCOQRLDIA::Importe(haber1));
    EXPECT_TRUE(QRegularExpression(arrastre).match(dos).hasMatch()) << qPrintable(arrastre) << "\n" << qPrintable(dos);
    // Lines 1..96: odd debits sum 48 * 48 + 48 * 0.25, even credits 48 * 49 + 48 * 0.5.
    const QString ultima = Pagina(pdf, paginas);
    EXPECT_TRUE(QRegularExpression("Totales :\\s+2\\.316,00\\s+2\\.376,00").match(ultima).hasMatch()) << qPrintable(ultima);
}

TEST_P(ListadoDiario, CuentaNoDefinidaDescripcionYSinDatos)
{
    Asientos(1);
    Ejecutar("UPDATE APUNTE SET CodigoCuenta = '999999', NumeroDocumento = '2024/7' WHERE NumeroApunte = 1");
    const QString pdf = carpeta.File("uno.pdf");
    TOpcionesListadoBandas salida;
    salida.ImpresoraIncondicional = "PDF:" + pdf;
    {
        TfCOQRLDIA informe(Parametros(2, 2), salida);
        ASSERT_TRUE(informe.Preparar(*conta));
        EXPECT_EQ(informe.Ejecutar(), 1);
    }
    const QString texto = Pagina(pdf, 1);
    EXPECT_TRUE(texto.contains("No Definida")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Cobro 2024/7 L001")) << qPrintable(texto);
    EXPECT_EQ(TfCOQRLDIA::Descripcion1("", "", "Solo"), "Solo ");
    EXPECT_EQ(TfCOQRLDIA::Descripcion1("Cobro", "", "L"), "Cobro L ");
    // A run that posted nothing prints nothing.
    sink.Clear();
    TfCOQRLDIA vacio(Parametros(0, 0), salida);
    EXPECT_FALSE(vacio.Preparar(*conta));
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "No existen datos para listar");
}

TEST_P(ListadoDiario, LeeLasFilasDeLaTransaccionAbiertaDelModulo)
{
    ASSERT_TRUE(Empresa().BeginTransaction());
    Asientos(1);
    TOpcionesListadoBandas salida;
    salida.ImpresoraIncondicional = "PDF:" + carpeta.File("prueba.pdf");
    TfCOQRLDIA informe(Parametros(2, 2), salida);
    EXPECT_TRUE(informe.Preparar(*conta));
    EXPECT_EQ(informe.Lineas(), 8);
    ASSERT_TRUE(Empresa().Rollback());
    TfCOQRLDIA despues(Parametros(2, 2), salida);
    EXPECT_FALSE(despues.Preparar(*conta));
}

} // namespace

INSTANTIATE_FOR_ENGINES(ListadoDiario);
