// The batch-invoicing selection window driven as a real widget on both engines: its checks,
// its dependent controls and its hand-over to the run window.
#include "TfFACTFAC2Test.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTFAC1.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

// Opens the selection window over the test database of LotesFacturacion and checks what it
// refuses, how its controls react to one another and what it passes on when confirmed. A counting
// stub stands in for the run window, so a test can tell whether the hand-over happened without
// starting a run. The window reads its general parameters from the fixture's map each time it
// asks, while company parameters and series are changed in the database. Tests therefore prepare
// their data first and then call Abrir, or make the open window look again through CambioSerie.
class SeleccionLotes : public LotesFacturacion
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the database is touched.
        LotesFacturacion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(servicios);
        Ejecutar("UPDATE SERIE SET Descripcion = 'Serie ' || CAST(Codigo AS VARCHAR(5))");
        Parametro("SerieFacturasPorDefecto", 1);
        // The factory captures this fixture, so TearDown must remove it before the fixture dies.
        // It gives back a plain TForm and counts the request in abiertas.
        TRegistroClases::Instance().RegistrarVentana("TfFACTFAC2", [this](QWidget* p) {
            ++abiertas;
            return new TForm(p);
        });
    }
    void TearDown() override
    {
        // The window goes first: it was built on the database and sales module of the base
        // fixture, which the base TearDown comes after. GoogleTest runs TearDown even after a
        // skipped SetUp, when w is still null.
        w.reset();
        TRegistroClases::Instance().Eliminar("TfFACTFAC2");
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(nullptr);
        LotesFacturacion::TearDown();
    }
    void Abrir()
    {
        w = std::make_unique<TfFACTFAC1>(nullptr, marco->Database, facturacion.get());
        // Looked up at each call, so a later change to generales reaches a window that is already
        // open. It is set before show().
        w->ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        w->show();
    }
    // Chooses by the stored code, not the visible text. A code that is not in the list gives index
    // -1, which leaves nothing selected.
    void Agrupacion(const QString& codigo) { w->TipoAgrupacion->setCurrentIndex(w->TipoAgrupacion->findData(codigo)); }
    std::unique_ptr<TfFACTFAC1> w;
    int abiertas = 0;
};

TEST_P(SeleccionLotes, ReglasDeLaSeleccion)
{
    struct Caso {
        const char* agrupacion;
        QString fecha;
        // Runs last, after the common values are in place, so a case can overrule any of them.
        // Left empty when the case needs no extra step.
        std::function<void()> preparar;
        QString aviso; // empty: accepted
    };
    const QList<Caso> casos = {
        {"AF", "15/03/2026", {}, "¡Debe introducir la fecha y la hora de facturación!"},
        {"AF", "31/02/2026 10:00:00", {}, "¡La fecha/hora de Fecha Facturacion es incorrecta! Repita por favor."},
        {"ME", "Fecha Albaran", {}, "¡El valor de Fecha de Facturación no es correcto para facturas agrupadas!"},
        {"AF", "Fecha Ultimo Albaran", {}, "¡El valor de Fecha de Facturación no es correcto para facturas sin agrupar!"},
        {"AF", "Fecha Albaran", [this] { w->DesdeCliente->SetText("uno"); },
         "¡El valor de Desde Cliente es incorrecto! Repita por favor."},
        {"AF", "Fecha Albaran", [this] { w->HastaFecha->SetText("40/01/2026"); },
         "¡La fecha de Hasta Fecha es incorrecta! Repita por favor."},
        {"ME", "Fecha Ultimo Albaran", [this] { w->FechaFinalPeriodo->SetText("1/1/2000"); },
         "¡El valor de Hasta Fecha Albarán no puede ser superior al de Periodo Facturación Hasta!"},
        {"ME", "Fecha Ultimo Albaran", [this] { Parametro("ForzarNFacturaANAlbaran", "SI"); },
         "Forzar Número Factura a Número Albarán!"},
        {"ME", "Fecha Ultimo Albaran",
         [this] {
             Ejecutar("UPDATE SERIE SET Funcion = 'Facturas Art.17 TBAI' WHERE Codigo = 1");
             // The loop opened its window before the series changed, so a new one is needed, and
             // the grouping, date and limit set on the old one must be entered again. The lambda
             // works through the member w and so reaches the new window.
             w.reset();
             Abrir();
             Agrupacion("ME");
             w->FechaFacturacion->setCurrentText("Fecha Ultimo Albaran");
             w->HastaFecha->SetText("1/1/2026");
         },
         "¡No se permite agrupar albaranes en esta serie!"},
        // Empty flags pass the grouping checks whatever the date.
        {"VA", "Fecha Ultimo Albaran", {}, {}},
        {"AF", "15/03/2026 10:30:00", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.aviso + " / " + c.agrupacion));
        // Earlier cases change both values in the database, which outlives the window, so they are
        // put back before each opening.
        Ejecutar("UPDATE SERIE SET Funcion = 'Facturas' WHERE Codigo = 1");
        Parametro("ForzarNFacturaANAlbaran", "NO");
        Abrir();
        Agrupacion(c.agrupacion);
        w->FechaFacturacion->setCurrentText(c.fecha);
        // Must follow the billing date, because choosing "Fecha Albaran" or a fixed date rewrites
        // this field. It also gives the period case its contrast: a limit of 1/1/2026 is later
        // than a period ending 1/1/2000, so that selection is refused.
        w->HastaFecha->SetText("1/1/2026");
        if (c.preparar)
            c.preparar();
        // Drops whatever opening and preparing the window reported, so the notice found below can
        // only come from ValidarSeleccion.
        sink.Clear();
        EXPECT_EQ(w->ValidarSeleccion(), c.aviso.isEmpty()) << qPrintable(Mensajes());
        if (!c.aviso.isEmpty()) {
            EXPECT_TRUE(MensajeMostrado(c.aviso)) << qPrintable(Mensajes());
        }
    }
}

TEST_P(SeleccionLotes, ControlesDependientes)
{
    Abrir();
    EXPECT_EQ(w->Caption(), "Facturación de Albaranes");
    Agrupacion("AF");
    EXPECT_FALSE(w->FechaInicioPeriodo->isEnabled());
    EXPECT_TRUE(w->FechaInicioPeriodo->Text().isEmpty());
    Agrupacion("ME");
    EXPECT_TRUE(w->FechaFinalPeriodo->isEnabled());
    EXPECT_EQ(w->FechaFinalPeriodo->Text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    // Emptied first so that the typed keys make up the whole text; the end of the period then
    // follows the typed date instead of staying at today.
    w->HastaFecha->setText("");
    QTest::keyClicks(w->HastaFecha, "5/5/2026");
    EXPECT_EQ(w->FechaFinalPeriodo->Text(), "5/5/2026");
    // The suggested number skips the invoices of the series already written.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (10001, 1)");
    // The row was inserted behind the window's back, so the suggestion is only worked out again on
    // this call.
    w->CambioSerie();
    EXPECT_EQ(w->PrimeraFactura->Text().toInt(), facturacion->SiguienteFacturaDisponible(1));
    // With TicketBAI a chained series numbers and dates its invoices itself.
    generales["TieneTicketBAI"] = "SI";
    w->CambioSerie();
    EXPECT_FALSE(w->PrimeraFactura->isEnabled());
    EXPECT_FALSE(w->FechaFacturacion->isEnabled());
    EXPECT_FALSE(w->PrimeraFactura->Text().isEmpty());
    // No explicit CambioSerie here: changing the current series must be enough to free the number
    // again, with TicketBAI still on.
    w->EditSerie->setCurrentIndex(w->EditSerie->findData(2)); // proforma: unchained
    EXPECT_TRUE(w->PrimeraFactura->isEnabled());
    w->FechaFacturacion->setCurrentText("Fecha Albaran");
    EXPECT_FALSE(w->HastaFecha->isEnabled());
    EXPECT_EQ(w->HastaFecha->Text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    w->FechaFacturacion->setCurrentText("15/03/2026 10:00:00");
    EXPECT_TRUE(w->HastaFecha->isEnabled());
    EXPECT_EQ(w->HastaFecha->Text(), "1/1/9940");
    // Without series the look-up is off and the last series is current.
    w.reset();
    // Changed while no window is open, so the next one starts with series turned off.
    Parametro("Series", "NO");
    Abrir();
    EXPECT_FALSE(w->EditSerie->isEnabled());
    EXPECT_EQ(w->EditSerie->currentIndex(), w->EditSerie->count() - 1);
}

TEST_P(SeleccionLotes, ConformeEscribeLaSeleccionYAbreLaEjecucion)
{
    Abrir();
    Agrupacion("ME");
    // One text in the window, two fields in the selection: "20/03/2026" goes to FechaFacturacion
    // and "09:15:00" to HoraFacturacion.
    w->FechaFacturacion->setCurrentText("20/03/2026 09:15:00");
    w->SuPedido->SetText("P-1");
    // The apostrophe checks that the text arrives exactly as typed, neither cut nor doubled.
    w->DesdeDireccionEnvio->SetText("O'Brien");
    w->PorcentajeAFacturar->SetText("50");
    w->HastaFecha->SetText("31/03/2026");
    // Equal to the note limit, the highest limit the period check still accepts.
    w->FechaFinalPeriodo->SetText("31/03/2026");
    // Ownership is given up because a confirmed window closes and may free itself, which a
    // unique_ptr would then delete a second time. The QPointer turns null if that happens.
    QPointer<TfFACTFAC1> ventana(w.release());
    ventana->pbConformeClick();
    QApplication::processEvents();
    EXPECT_EQ(abiertas, 1) << qPrintable(Mensajes());
    const TSeleccionFacturacion& s = SeleccionFacturacion();
    EXPECT_EQ(s.TipoAgrupacion, "ME");
    EXPECT_EQ(s.Serie, 1);
    EXPECT_EQ(s.FechaFacturacion, "20/03/2026");
    EXPECT_EQ(s.HoraFacturacion, "09:15:00");
    EXPECT_EQ(s.SuPedido, "P-1");
    EXPECT_EQ(s.DesdeDireccionEnvio, "O'Brien");
    EXPECT_DOUBLE_EQ(s.PorcentajeAFacturar, 50);
    EXPECT_EQ(s.HastaFecha.date(), QDate(2026, 3, 31));
    EXPECT_EQ(s.FuncionSerie, "Facturas");
    // The window handed over and closed.
    QApplication::processEvents();
    EXPECT_TRUE(ventana.isNull() || !ventana->isVisible());
    // A window that was only hidden is still ours to free, and must not outlive the database it
    // was given.
    if (ventana)
        delete ventana.data();
}

TEST_P(SeleccionLotes, ErroresDeValidacionNoAbrenNada)
{
    // An empty company name together with TicketBAI is what stops this run; grouping and date form
    // a pair the other checks accept. The reason is expected in informes, and w keeps its
    // ownership since nothing is handed over.
    generales["RazonSocial"] = "";
    generales["TieneTicketBAI"] = "SI";
    Abrir();
    Agrupacion("AF");
    w->FechaFacturacion->setCurrentText("Fecha Albaran");
    w->pbConformeClick();
    EXPECT_EQ(abiertas, 0);
    EXPECT_FALSE(w->Listando);
    EXPECT_FALSE(informes.isEmpty());
}

INSTANTIATE_FOR_ENGINES(SeleccionLotes);
