// The delivery-note window with the quality area registered, on both engines: with the
// pending-inspection check on, a line of a lot whose manufacturing order still has a pending
// inspection report asks before it goes in; the certificates' search mode is the quality
// parameter. Without the area nothing is pending and certificates trace the article's lot.
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"
#include "quality/windows/RegistroCalidad.h"
#include "sales/deliverynotes/EnlacesAlbaran.h"
#include "sales/deliverynotes/TfFACTALBA.h"

#include <QPushButton>
#include <QApplication>

namespace
{

class AlbaranInspeccionesPendientes : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INSPECC", "PARACALI"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, NumeroLote, TipoMovimiento, NumeroDocumento) "
                 "VALUES (901, 'A', 'L1', 'EOF', 12), (902, 'A', 'L2', 'EOF', 13)");
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES (1, 'OF:12/10', 'Pendiente'), "
                 "(2, 'OF:13/10', 'Terminado'), (3, 'OF:130/10', 'Pendiente')");
        Albaran(3);
        RegistrarCalidad();
        w = std::make_unique<TfFACTALBA>();
        // The program's answers of quality: the note's own ones, not the fixture's.
        w->Servicio().Enlaces = servicio->Enlaces;
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        CalidadAlbaranes() = {};
        AlbaranesTest::TearDown();
    }
    // Whether a line of the lot asks about pending inspections; the answer "NO" refuses it.
    bool Pregunta(const QString& lote)
    {
        sink.Clear();
        sink.Script({"NO"});
        w->Table2->Append();
        w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
        w->Table2->FieldByName("NumeroLote")->SetValue(lote);
        w->Table2->FieldByName("Cantidad")->SetValue(1.0);
        w->GrabarLinea();
        const bool pregunta = MensajeMostrado("¡El Número de Lote tiene Inspecciones Pendientes!");
        w->pbCancelarClick();
        return pregunta;
    }
    std::unique_ptr<TfFACTALBA> w;
};

TEST_P(AlbaranInspeccionesPendientes, LoteConInspeccionPendiente)
{
    w->pbInspeccionesPendientes->setChecked(true);
    EXPECT_TRUE(Pregunta("L1"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 3").toInt(), 0);
    EXPECT_FALSE(Pregunta("L2")); // order 13's reports are finished; order 130's are not its
    CalidadAlbaranes() = {};
    EXPECT_FALSE(Pregunta("L1"));
}

TEST_P(AlbaranInspeccionesPendientes, ModoBusquedaCertificados)
{
    EXPECT_EQ(w->Servicio().Enlaces.ModoBusquedaCertificados(), "");
    Ejecutar("UPDATE PARACALI SET ModoBusquedaCertificados = 'Ultima Inspeccion'");
    EXPECT_EQ(w->Servicio().Enlaces.ModoBusquedaCertificados(), "Ultima Inspeccion");
    CalidadAlbaranes() = {};
    EXPECT_EQ(w->Servicio().Enlaces.ModoBusquedaCertificados(), "");
}

INSTANTIATE_FOR_ENGINES(AlbaranInspeccionesPendientes);

} // namespace
