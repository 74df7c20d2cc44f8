// The declaration-file window on both engines: the period's items written to the chosen file
// (read back: segment count equals UNT, the declarant's name released), nothing to declare
// warned, a failed write reported, cancelling the file choice writing nothing, and the previous
// declaration's reference open only for corrections and cancellations.
#include "accounting/intrastat/IntrastatFixture.h"

#include "accounting/intrastat/windows/TfINTRSMAG.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/ui/Controles.h"

#include <QFile>
#include <QTemporaryDir>

namespace
{

// Runs the window without a user: the fixture fills in its fields and replaces the module's file
// dialog with a lambda that returns `eleccion`. A test chooses the destination by setting that
// string, then calls pbListarClick and looks at the file on disk or, through Ultimo, at the last
// message in `sink`. The window is created after the base fixture's set-up and destroyed before
// its tear-down.
class VentanaSoporteIntrastat : public IntrastatTest
{
protected:
    void SetUp() override
    {
        IntrastatTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The doubled quote is SQL escaping. The stored name holds ' and +, both EDIFACT syntax
        // characters, so it reads back whole only if they were released.
        Ejecutar("UPDATE PARAGENE SET CIF = 'B12345678', RazonSocial = 'Maquinas O''Neil+Hijos'");
        modulo->ParamGeneralesAfterPost();
        w = std::make_unique<TfINTRSMAG>();
        // A fixed clock makes the interchange header predictable: 5 April 2024 at 09:08:07 is
        // expected in UNB as 240405090807.
        w->Ahora = [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 8, 7)); };
        w->EditEjercicio->SetText("2024");
        w->EditMes->SetText("3");
        w->FechaEnvio->SetText("05/04/2024");
        ruta = dir.filePath("INTRSTAT.TXT");
        modulo->DialogoArchivo = [this](const QString&, const QString&, const QString& propuesto, bool) {
            EXPECT_EQ(propuesto, "INTRSTAT.TXT");
            return eleccion;
        };
        eleccion = ruta;
    }
    void TearDown() override
    {
        w.reset();
        // The lambda captures this fixture, so it must not outlive it; `modulo` may be null when
        // set-up was skipped.
        if (modulo)
            modulo->DialogoArchivo = nullptr;
        IntrastatTest::TearDown();
    }
    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    std::unique_ptr<TfINTRSMAG> w;
    QTemporaryDir dir;
    QString ruta, eleccion;
};

TEST_P(VentanaSoporteIntrastat, EscribeElPeriodoEnElFicheroElegido)
{
    Item({1});
    Item({2, "Normal", "84713000", "GR"});
    // Belongs to month 4 while the window asks for 3, so the group count below stays at 2.
    Item({3, "Normal", "9999", "FR", "3", 1, 100, 100, "1", "Expedicion", 2024, 4});
    w->pbListarClick();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(Ultimo());
    const TInterchangeLeido l = TInterchangeLeido::Leer(f.readAll());
    ASSERT_TRUE(l.Bien);
    EXPECT_EQ(l.Primero("UNT").value(1).value(0).toInt(), l.ContadosMensaje());
    EXPECT_EQ(l.Primero("UNB").value(5).value(0), "240405090807");
    EXPECT_EQ(l.Primero("NAD").value(3).value(0), "Maquinas O'Neil+Hijos");
    EXPECT_EQ(l.Primero("CNT").value(1).value(1), "2"); // FR and GR (as EL) items are two groups
}

TEST_P(VentanaSoporteIntrastat, SinDatosCancelacionYFallo)
{
    w->pbListarClick();
    EXPECT_EQ(Ultimo(), "No hay Datos para Procesar");
    EXPECT_FALSE(QFile::exists(ruta));
    Item({1});
    // An empty path stands for a cancelled dialog; the earlier warning is cleared so that any new
    // message would show.
    eleccion.clear();
    sink.Clear();
    w->pbListarClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_FALSE(QFile::exists(ruta));
    // The item is still there, so the run reaches the write, which fails because the folder does
    // not exist.
    eleccion = dir.filePath("no/existe/INTRSTAT.TXT");
    w->pbListarClick();
    EXPECT_EQ(Ultimo(), "¡No ha sido posible grabar el formato!");
}

TEST_P(VentanaSoporteIntrastat, DeclaracionPreviaSoloParaCorregirOAnular)
{
    const struct { const char* caracter; bool abierta; } casos[] = {
        {"Normal", false}, {"Rectificativa", true}, {"Anulativa", true}, {"Sin Operacion", false},
        {"Complementaria", false}};
    // One window serves all the cases, so "Sin Operacion" after "Anulativa" also proves that the
    // field closes again.
    for (const auto& c : casos) {
        w->CaracterDeclaracion->SetText(c.caracter);
        EXPECT_EQ(w->DeclaracionPrevia->isEnabled(), c.abierta) << c.caracter;
    }
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaSoporteIntrastat);
