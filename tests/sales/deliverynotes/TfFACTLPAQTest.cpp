// The packing-list print on both engines: rows of the same article and packing merged while
// grouping (summed quantity, three packages, the container span) and kept apart without it;
// the non-linear layout showing the package columns only where a package begins; a row of a
// line that no longer exists left out; the customer's own format; and the document printed to
// a PDF that qpdf accepts and pdftotext reads back.
#include "AlbaranesFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/deliverynotes/TfFACTLPAQ.h"
#include "support/HerramientasExternas.h"

#include <QTemporaryDir>

class ListadoEmpaque : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPACKING", "ENVASE", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO"})
            Tabla(QString::fromLatin1(t));
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno' WHERE NumeroAlbaran = 10");
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion) VALUES ('CAJA', 'Caja de cartón')");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "PorcentajeIVA) VALUES (10, 1, 'A', 'Tornillo', 9, 2, 18, 21)");
        // Three packages of the same article in containers 1, 1 and 2; a row of a deleted line.
        for (int p = 1; p <= 3; ++p)
            Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvaseContenedor, NumeroEnvase, "
                     "Cantidad, PesoNeto, PesoBrutoConEnvase, CodigoEnvase) VALUES (10, ?, 1, ?, ?, 3, 1.5, 2, 'CAJA')",
                     {p, p < 3 ? 1 : 2, p});
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvaseContenedor, NumeroEnvase, "
                 "Cantidad) VALUES (10, 4, 7, 2, 3, 100)");
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('EMP', 'Empaque', 'Lista Empaque', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Lista de empaque\nCamp=60;10;0;NumeroAlbaran\n"
                                 "Camp=10;20;0;Nombre\n[LINEAS]\nFont=Arial;10\nCamp=10;0;0;CodigoArticulo\n"
                                 "Camp=40;0;0;Cantidad\nCamp=70;0;0;DescripcionEnvase\n")});
        TfFACTLPAQ::DesdeAlbaranPreset = TfFACTLPAQ::HastaAlbaranPreset = 10;
        TfFACTLPAQ::DesdeClientePreset = TfFACTLPAQ::HastaClientePreset = 1;
        TfFACTLPAQ::DesdeFechaPreset = TfFACTLPAQ::HastaFechaPreset = QDate(2026, 3, 10);
    }
    void TearDown() override
    {
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        ImpresionSinDialogo = false;
        AlbaranesTest::TearDown();
    }
    // The rows of the engine's line table as text.
    QString Lineas(TfFACTLPAQ& w, const QString& columnas)
    {
        const TSqlResult r =
            General().Execute("SELECT " + columnas + " FROM " + w.TablaLineas() + " ORDER BY NumeroAlbaran, Linea");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join(',');
        }
        return filas.join(';');
    }
    void Listar(TfFACTLPAQ& w, const QString& pdf)
    {
        w.VisualizacionPrevia->setChecked(false);
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.ConservarTemporales = true;
        w.pbListarClick();
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.text);
    }
};

TEST_P(ListadoEmpaque, AgrupadoYSinAgruparConDisposicionNoLineal)
{
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("empaque.pdf");
    {
        TfFACTLPAQ w;
        EXPECT_EQ(w.DesdeAlbaran->Text(), "10");
        Listar(w, pdf);
        EXPECT_EQ(Lineas(w, "Cantidad, CantidadEnvases, ContenedorInicial, ContenedorFinal, PesoNeto"), "9,3,1,2,4.5");
        const TSqlResult h = General().Execute("SELECT TotalEnvases, TotalContenedores, TotalCantidad FROM " +
                                               w.TablaCabecera());
        ASSERT_TRUE(h.ok && h.rows.size() == 1) << qPrintable(h.error);
        EXPECT_EQ(h.rows[0][0].toInt(), 3);
        EXPECT_EQ(h.rows[0][1].toInt(), 2);
        EXPECT_EQ(h.rows[0][2].toDouble(), 9);
        General().Execute("DROP TABLE " + w.TablaCabecera());
        General().Execute("DROP TABLE " + w.TablaLineas());
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Lista de empaque")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Caja de cart")) << qPrintable(texto);

    TfFACTLPAQ::DesdeAlbaranPreset = TfFACTLPAQ::HastaAlbaranPreset = 10;
    TfFACTLPAQ w;
    w.AgruparPorLineaAlbaran->setChecked(false);
    EXPECT_TRUE(w.EnFormatoLineal->isEnabled());
    Listar(w, carpeta.filePath("sin.pdf"));
    // Packages 1 and 2 share container 1: the container columns only on the first row (empty
    // numbers read 0).
    EXPECT_EQ(Lineas(w, "Linea, Cantidad, NumeroEnvaseContenedor, NumeroEnvase, DescripcionEnvase, PesoNetoContenedor"),
              "1,3,1,1,Caja de cartón,3;2,3,0,2,Caja de cartón,0;3,3,2,3,Caja de cartón,1.5");
    General().Execute("DROP TABLE " + w.TablaCabecera());
    General().Execute("DROP TABLE " + w.TablaLineas());
}

INSTANTIATE_FOR_ENGINES(ListadoEmpaque);
