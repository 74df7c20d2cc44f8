// Several banded listings printed behind one print dialog: the module's dialog is asked once for
// the whole run and every listing of it goes to the printer chosen there; a cancelled run prints
// nothing; a run inside a run asks nothing more; outside a run each listing still asks for itself.
#include "core/data/module/ModuloDatosFixture.h"
#include "core/dialogs/ListadoBandas.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/ui/DialogosEstandar.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QPrinter>

namespace
{

class TandaImpresionListados : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        ASSERT_NE(modulo->PrintDialog1, nullptr);
    }
    void TearDown() override
    {
        if (modulo)
            modulo->DialogoImpresion = nullptr;
        ModuloDatosTest::TearDown();
    }

    // A listing of three rows straight to the printer.
    static void Imprimir(const QString& Titulo)
    {
        TOpcionesListadoBandas o;
        o.Titulo = Titulo;
        o.Previsualizar = false;
        TListadoBandas listado(o);
        TBandaInforme& detalle = listado.Informe().AgregarBanda(TTipoBanda::Detalle, 5);
        listado.Campo(detalle, 0, 40, QStringLiteral("NOMBRE"));
        TMemoryDataSet datos;
        TMemoryDataSet::Standard(datos, 3);
        datos.Open();
        listado.Ejecutar(&datos);
    }

    // Answers the print dialog with a PDF file, or cancels it; counts the times it is asked.
    TRespuestaDialogos Responder(const QString& Archivo)
    {
        return TRespuestaDialogos([this, Archivo](TCommonDialog& d) {
            ++preguntas;
            auto* imprimir = qobject_cast<TPrintDialog*>(&d);
            EXPECT_EQ(imprimir, modulo->PrintDialog1);
            if (Archivo.isEmpty() || !imprimir)
                return false;
            imprimir->PrintToFile = true;
            imprimir->FileName = carpeta.File(Archivo);
            return true;
        });
    }

    bool EsPdf(const QString& Nombre) const
    {
        QFile f(carpeta.File(Nombre));
        return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("%PDF");
    }

    TTempFolder carpeta;
    int preguntas = 0;
};

TEST_P(TandaImpresionListados, UnDialogoParaTodaLaTanda)
{
    // The dialog of the listings outside a run must not be reached.
    modulo->DialogoImpresion = [](TInforme& i) {
        ADD_FAILURE() << qPrintable(i.Titulo);
        return false;
    };
    {
        const TRespuestaDialogos respuesta = Responder("primero.pdf");
        TTandaImpresionListados tanda(QStringLiteral("Dos listados"));
        EXPECT_TRUE(tanda.Aceptada());
        EXPECT_EQ(TTandaImpresionListados::Actual(), &tanda);
        Imprimir(QStringLiteral("Primero"));
        EXPECT_TRUE(EsPdf("primero.pdf"));
        // The second listing goes where the printer now points, with no new question.
        modulo->PrintDialog1->Impresora().setOutputFileName(carpeta.File("segundo.pdf"));
        {
            TTandaImpresionListados interior(QStringLiteral("Interior"));
            EXPECT_TRUE(interior.Aceptada());
            Imprimir(QStringLiteral("Segundo"));
        }
        EXPECT_EQ(TTandaImpresionListados::Actual(), &tanda);
        EXPECT_TRUE(EsPdf("segundo.pdf"));
        EXPECT_EQ(modulo->PrintDialog1->Impresora().docName(), "Segundo");
    }
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(TTandaImpresionListados::Actual(), nullptr);
}

TEST_P(TandaImpresionListados, CanceladaNoImprimeYFueraDeTandaCadaUnoPregunta)
{
    modulo->PrintDialog1->Impresora().setOutputFileName(carpeta.File("nunca.pdf"));
    {
        const TRespuestaDialogos respuesta = Responder({});
        TTandaImpresionListados tanda(QStringLiteral("Dos listados"));
        EXPECT_FALSE(tanda.Aceptada());
        Imprimir(QStringLiteral("Primero"));
        Imprimir(QStringLiteral("Segundo"));
    }
    EXPECT_EQ(preguntas, 1);
    EXPECT_FALSE(QFile::exists(carpeta.File("nunca.pdf")));
    // Without a run every listing asks through the module, as it always did.
    QStringList pedidos;
    modulo->DialogoImpresion = [&](TInforme& i) {
        pedidos << i.Titulo;
        return false;
    };
    Imprimir(QStringLiteral("Primero"));
    Imprimir(QStringLiteral("Segundo"));
    EXPECT_EQ(pedidos, QStringList({"Primero", "Segundo"}));
}

INSTANTIATE_FOR_ENGINES(TandaImpresionListados);

} // namespace
