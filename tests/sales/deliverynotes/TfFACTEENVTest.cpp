// The shipping-label dialog on both engines: package counts of lines and note written at once
// (a line's change and the note's total together), the number check, and the label listing
// opened for the note after the user's right to it.
#include "AlbaranesFixture.h"

#include "platform/ui/Controles.h"
#include "sales/deliverynotes/TfFACTEENV.h"
#include "sales/deliverynotes/TfFACTLEEN.h"

#include <QTableWidget>

class DialogoEtiquetasTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("IMPRESO");
        Albaran(5);
        Albaran(7);
        for (const auto& [linea, bultos] : {std::pair{1, 2.0}, {2, 1.0}, {3, 1.0}})
            Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroBultos) "
                     "VALUES (7, ?, 'A', 1, ?)",
                     {linea, bultos});
    }
    QString Bultos()
    {
        return Texto("SELECT NumeroBultos FROM ALBARAN WHERE NumeroAlbaran = 7") + "|" +
               Texto("SELECT NumeroBultos FROM LALBARAN WHERE NumeroAlbaran = 7 ORDER BY Linea");
    }
};

TEST_P(DialogoEtiquetasTest, BultosDeLineasYAlbaran)
{
    TfFACTEENV::EtiquetasEnvioAlbaran = 7;
    TfFACTEENV w(nullptr, marco->Database);
    EXPECT_EQ(TfFACTEENV::EtiquetasEnvioAlbaran, 0);
    ASSERT_EQ(w.Albaran(), 7);
    ASSERT_EQ(w.LAlbaran->rowCount(), 3);
    // Typing 3 in the first line's packages: the note's count becomes the lines' total.
    w.LAlbaran->item(0, 5)->setText("3");
    EXPECT_EQ(Bultos(), "5|3;1;1");
    EXPECT_EQ(w.NumeroBultos->Text(), "5");
    EXPECT_EQ(w.EditTotalBultos->Caption().trimmed(), QLocale().toString(5.0, 'f', 2));
    // The header's count alone, the lines stay.
    w.NumeroBultos->SetText("7");
    w.EditNumeroBultosExit();
    EXPECT_EQ(Bultos(), "7|3;1;1");
    // A number that is not one: the message, and the note shown stays.
    w.EditNumeroAlbaran->SetText("12a");
    w.pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Nº Albarán es incorrecto! Repita por favor."));
    EXPECT_EQ(w.Albaran(), 7);
    w.EditNumeroAlbaran->SetText("5");
    w.pbAplicarClick();
    EXPECT_EQ(w.Albaran(), 5);
    EXPECT_EQ(w.LAlbaran->rowCount(), 0);
}

TEST_P(DialogoEtiquetasTest, EtiquetasConDerecho)
{
    TfFACTEENV w(nullptr, marco->Database);
    EXPECT_EQ(w.Albaran(), 5); // without a preset: the first note
    bool derecho = false;
    w.AccesoPrograma = [&](const QString& titulo) {
        EXPECT_EQ(titulo, "Listado de Etiquetas de Envío");
        return derecho;
    };
    EXPECT_EQ(w.pbImprimir_EtiquetasClick(), nullptr);
    derecho = true;
    // A note without packages opens its listing all the same.
    auto* listado = qobject_cast<TfFACTLEEN*>(w.pbImprimir_EtiquetasClick());
    ASSERT_NE(listado, nullptr);
    EXPECT_EQ(listado->DesdeAlbaran->Text(), "5");
    EXPECT_EQ(listado->HastaAlbaran->Text(), "5");
    delete listado;
}

INSTANTIATE_FOR_ENGINES(DialogoEtiquetasTest);
