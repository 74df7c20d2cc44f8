// The delivery-note window with the quality area registered, on both engines: with the
// pending-inspection check on, a line of a lot whose manufacturing order still has a pending
// inspection report asks before it goes in; the certificates' search mode is the quality
// parameter. Without the area nothing is pending and certificates trace the article's lot. The
// certificates button opens the area's real certificate listing with the note's lines and lots,
// for users who may use it.
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALILCER.h"
#include "platform/ui/Controles.h"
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

TEST_P(AlbaranInspeccionesPendientes, CertificatesButtonOpensTheCertificateListing)
{
    Tabla("IMPRESO");
    LineaAlbaran(3, 1, 5, 21, "A");
    LineaAlbaran(3, 2, 5, 21, "B");
    Ejecutar("UPDATE LALBARAN SET NumeroLote = CASE WHEN Linea = 1 THEN 'L1' ELSE 'L2' END WHERE NumeroAlbaran = 3");
    Usuarios({{"LUIS"}, {"ANA", "Normal", "", "", "Listado de Certificados de Calidad"}});
    w->Table1->Locate("NumeroAlbaran", 3);
    w->Table2->Refresh();
    w->Table2->First();
    auto* boton = w->findChild<QPushButton*>("pbImprimir5_CertificadosCalidad");
    ASSERT_NE(boton, nullptr);
    const auto listados = [] {
        QList<TfCALILCER*> l;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TfCALILCER*>(v); c && c->isVisible())
                l << c;
        return l;
    };
    // The whole note: its lines, and the lots of its lines as nothing is traced.
    CodigoUsuarioActivo = "LUIS";
    sink.Clear();
    sink.Script({"SI"});
    boton->click();
    QApplication::processEvents();
    QList<TfCALILCER*> abiertos = listados();
    ASSERT_EQ(abiertos.size(), 1);
    std::unique_ptr<TfCALILCER> listado(abiertos.first());
    EXPECT_EQ(listado->NumerosDocumento->Lines(), QStringList{"Todos"});
    EXPECT_EQ(listado->NumerosLote->Lines(), (QStringList{"L1", "L2"}));
    EXPECT_EQ(listado->Seleccion().LineasAlbaran, "3/1,3/2,");
    listado.reset();
    // Who may not use the listing is told so and gets none.
    CodigoUsuarioActivo = "ANA";
    sink.Clear();
    sink.Script({"SI"});
    boton->click();
    QApplication::processEvents();
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_TRUE(MensajeMostrado("Vd. no tiene acceso al programa "));
    CodigoUsuarioActivo.clear();
}

INSTANTIATE_FOR_ENGINES(AlbaranInspeccionesPendientes);

} // namespace
