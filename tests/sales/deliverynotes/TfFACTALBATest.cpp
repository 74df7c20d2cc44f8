// The delivery-note window driven as a real widget over both engines: browsing, a new note with
// two lines posted through the services, its totals, the carrier fields frozen by a shipment,
// the remarks of a partly invoiced note; one screenshot is kept.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/deliverynotes/TfFACTALBA.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

class VentanaAlbaranes : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(3);
        Albaran(4);
        w = std::make_unique<TfFACTALBA>();
        w->Servicio().Enlaces = servicio->Enlaces;
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        AlbaranesTest::TearDown();
    }
    void Linea(const QString& articulo, double cantidad, double precio)
    {
        w->Table2->Append();
        w->Table2->FieldByName("CodigoArticulo")->SetValue(articulo);
        w->Table2->FieldByName("Cantidad")->SetValue(cantidad);
        w->Table2->FieldByName("Precio")->SetValue(precio);
        w->pbConformeClick();
    }
    std::unique_ptr<TfFACTALBA> w;
};

TEST_P(VentanaAlbaranes, AbreDesdeElMenuYNavega)
{
    RegistrarAlbaranes();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTALBA"));
    EXPECT_EQ(w->Caption(), "Introducción de Albaranes");
    // It opens on the last note.
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 4);
    w->pbPrimeroClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 3);
    w->pbSiguienteClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 4);
}

TEST_P(VentanaAlbaranes, NuevoAlbaranConDosLineasYSusTotales)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 5);
    w->EditCodigoCliente->setText("1");
    w->Table1->FieldByName("CodigoCliente")->SetValue(1);
    ASSERT_TRUE(w->SalirCliente());
    EXPECT_EQ(w->Table1->FieldByName("CodigoFPago")->AsInteger(), 3);
    EXPECT_EQ(w->Table1->FieldByName("TipoPortes")->AsString(), "Pagados");
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT CodigoCliente FROM ALBARAN WHERE NumeroAlbaran = 5").toInt(), 1);

    Linea("A", 2, 10);
    Linea("B", 3, 5);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 5").toInt(), 2);
    EXPECT_EQ(Leer("SELECT Importe FROM LALBARAN WHERE NumeroAlbaran = 5 AND Linea = 2").toDouble(), 15.0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 5").toInt(), 2);
    EXPECT_EQ(w->Table2->RecordCount(), 2);
    EXPECT_EQ(w->LabelSubtotal->text(), "35,00");
    std::array<double, 24> t{};
    ASSERT_TRUE(facturacion->CalculaTotalesAlbaran(5, "Todo", t, false));
    EXPECT_EQ(w->LabelTotalAlbaran->text(), QLocale(QLocale::Spanish).toString(t[7], 'f', 2));
    // The quantity shows the article's unit, read once per article.
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Caj' WHERE Codigo = 'A'");
    EXPECT_EQ(w->TextoCantidad("A", 2), "2,00 Caj");
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Ud' WHERE Codigo = 'A'");
    EXPECT_EQ(w->TextoCantidad("A", 3), "3,00 Caj");

    // With the pending-inspection check on, a lot under inspection asks before the line goes in.
    w->Servicio().Enlaces.TieneInspeccionesPendientes = [](const QString& articulo, const QString& lote) {
        return articulo == "A" && lote == "L1";
    };
    w->pbInspeccionesPendientes->setChecked(true);
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("NumeroLote")->SetValue("L1");
    w->Table2->FieldByName("Cantidad")->SetValue(1.0);
    sink.Script({"NO"});
    EXPECT_FALSE(w->GrabarLinea());
    EXPECT_TRUE(MensajeMostrado("¡El Número de Lote tiene Inspecciones Pendientes!"));
    w->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 5").toInt(), 2);

    // Ctrl+Delete removes a line with its movement.
    sink.Script({"SI"});
    w->Table2->Locate("Linea", 1);
    ASSERT_TRUE(w->EliminarLineaActual());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 5").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 5").toInt(), 1);

    const QString carpeta = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../screenshots");
    QDir().mkpath(carpeta);
    w->resize(1200, 700);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(carpeta + "/introduccion-albaranes.png"));
}

TEST_P(VentanaAlbaranes, ConExpedicionNoSeCambiaElTransportista)
{
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'ENV-1', CodigoTransporte = 2 WHERE NumeroAlbaran = 4");
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroAlbaran", 4);
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoTransporte")->SetValue(7);
    EXPECT_TRUE(MensajeMostrado("No se puede modificar el transportista"));
    QApplication::processEvents();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(w->Table1->FieldByName("CodigoTransporte")->AsInteger(), 2);
    // Without a shipment the carrier changes.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '' WHERE NumeroAlbaran = 4");
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroAlbaran", 4);
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoTransporte")->SetValue(7);
    QApplication::processEvents();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoTransporte FROM ALBARAN WHERE NumeroAlbaran = 4").toInt(), 7);
}

TEST_P(VentanaAlbaranes, ObservacionesDeUnAlbaranParcialmenteFacturado)
{
    w->Table1->Locate("NumeroAlbaran", 4);
    EXPECT_FALSE(w->AlbaranFacturado());
    LineaAlbaran(4, 1, 5, 21, "A", 900);
    LineaAlbaran(4, 2, 5, 21, "A", 0);
    EXPECT_TRUE(w->AlbaranFacturado());
    // A note whose lines are all invoiced is closed.
    LineaAlbaran(3, 1, 5, 21, "A", 901);
    w->Table1->Locate("NumeroAlbaran", 3);
    EXPECT_THROW(w->Table1->Edit(), std::exception);
    EXPECT_TRUE(MensajeMostrado("¡El albarán ya ha sido facturado!"));
    w->Table1->Locate("NumeroAlbaran", 4);
    w->EditarTexto = [](const QString& titulo, const QString&) -> QVariant {
        EXPECT_EQ(titulo, "Albarán 4 - Observaciones");
        return QStringLiteral("Aviso de Expedición=Mañana");
    };
    sink.Script({"SI"});
    w->ModificarObservacionesClick();
    EXPECT_EQ(Leer("SELECT Observaciones FROM ALBARAN WHERE NumeroAlbaran = 4").toString(), "Aviso de Expedición=Mañana");
    // Transport data: the record editor's answer is written back.
    w->EditarLineas = [](const QString&, const QString& lineas, const QString&, const QString&) -> QVariant {
        QString l = lineas;
        AsignarValorClave("PesoNeto", "4,5", l);
        return l;
    };
    sink.Script({"SI"});
    w->ModificarDatosdeTransporteClick();
    EXPECT_EQ(Leer("SELECT PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 4").toDouble(), 4.5);
}

INSTANTIATE_FOR_ENGINES(VentanaAlbaranes);
