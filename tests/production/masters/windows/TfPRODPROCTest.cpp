// The process-centre master and its month calendar driven as real widgets on both engines:
// opened by class name on a company without their tables, the defaults of a new centre (also
// added with duplication), the generic centre, the deletion with its analysis groups, a
// cancelled new centre typed with a stored centre's code, the calendar button; the calendar's
// personalisation while editing is on, the removals, the bounds of its spins and today's mark.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODCAPR.h"
#include "production/masters/windows/TfPRODPROC.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Compares the whole text and ignores the kind of message. The sink keeps what earlier steps
// showed, so a test clears it before the action it checks.
bool Avisado(const THeadlessMessageSink& sink, const QString& texto)
{
    for (const auto& e : sink.Shown())
        if (e.text == texto)
            return true;
    return false;
}

// Counts calendar windows that are not hidden. A window closed but not yet destroyed is hidden and
// so left out, as is one created and not shown.
int VentanasCalendario()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<TfPRODCAPR*>(w) != nullptr && !w->testAttribute(Qt::WA_WState_Hidden) ? 1 : 0;
    return n;
}

// Empty on purpose: it gives the new-company test a suite of its own, without the rows that
// VentanaCentros writes in SetUp.
class VentanaCentrosEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaCentrosEmpresaNueva, BothWindowsOpenByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMaestrosProduccion();
    // Creation by class name passes nothing but a parent, so the calendar takes its centre, year,
    // month and calendar code from these statics. They must be set before CrearVentana.
    TfPRODCAPR::ParamCodigoProceso = "CNC";
    TfPRODCAPR::ParamAnoCalendario = 2024;
    TfPRODCAPR::ParamMesCalendario = 9;
    TfPRODCAPR::ParamCodigoCalendario = 1;
    // Cleared after the registration, so that whatever the loop reports comes from opening the
    // windows.
    sink.Clear();
    for (const char* clase : {"TfPRODPROC", "TfPRODCAPR"}) {
        // With a null parent nothing else owns the window; it is destroyed at the end of its turn,
        // before the next one is created.
        std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana(clase, nullptr));
        ASSERT_TRUE(w) << clase;
        w->show();
        QApplication::processEvents();
        // The sink is not cleared between the two windows, so a message of the first is reported
        // again under the second's name.
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << clase << ": " << qPrintable(e.kind + ": " + e.text);
    }
    for (const char* t : {"PROCESO", "CALENPRO", "CALENDAR", "HORARIO"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(QString::fromLatin1(t))) << t;
}

// Two stored centres that differ where the tests need it: CNC has calendar 1 and one analysis
// group, FRE has calendar 0 and no group. Tests add their own rows first and then open the window.
class VentanaCentros : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked for here before the tables are used.
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        for (const char* t : {"GRANTAB", "GRANALIS", "HORARIO"})
            Tabla(QString::fromLatin1(t));
        // CNC's four settings all differ from the defaults of a new centre, while FRE's equal
        // them. Duplicating CNC therefore tells a default apart from a copied value.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, ModoTrabajo, ModalidadPlanificacion, VerEnCaptura, Activo, "
                 "CodigoCalendario) VALUES ('CNC', 'Torno', 'VO-VOF', 'Nula', 'NO', 'NO', 1), "
                 "('FRE', 'Fresa', 'Normal', 'C.Finita', 'SI', 'SI', 0)");
        Grupo("CNC", "G1");
        Ejecutar("INSERT INTO HORARIO (Numero, Descripcion) VALUES (1, 'Mañana'), (2, 'Tarde')");
        // Calendar 1 holds a single company day, 3 September 2024, with schedule 1. The calendar
        // tests work on that day.
        Ejecutar("INSERT INTO CALENDAR (Codigo, Fecha, NumeroHorario) VALUES (1, ?, 1)",
                 {QDateTime(QDate(2024, 9, 3), QTime(0, 0))});
        RegistrarMaestrosProduccion();
    }
    // The windows go first, while ModuloDatos and the base fixture's data still exist. The fixed
    // day and the global pointer are reset so that neither reaches the next test.
    void TearDown() override
    {
        w.reset();
        c.reset();
        Reloj::FijarHoy({});
        ModuloDatos = nullptr;
        RutaProduccionTest::TearDown();
    }
    // Writes an analysis group under a centre's code without asking for the centre to exist, which
    // lets a test leave groups under a code not yet saved.
    void Grupo(const QString& centro, const QString& grupo)
    {
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('PROCESO', ?, ?)", {centro, grupo});
    }
    void Abrir()
    {
        w = std::make_unique<TfPRODPROC>();
        w->show();
        QApplication::processEvents();
    }
    // Sets the statics before the constructor runs. The calendar code stays at 1, the one SetUp
    // gives a day to.
    void AbrirCalendario(const QString& centro = "CNC", int ano = 2024, int mes = 9)
    {
        TfPRODCAPR::ParamCodigoProceso = centro;
        TfPRODCAPR::ParamAnoCalendario = ano;
        TfPRODCAPR::ParamMesCalendario = mes;
        TfPRODCAPR::ParamCodigoCalendario = 1;
        c = std::make_unique<TfPRODCAPR>();
        // The unique_ptr owns the window. If closing deleted it too, the pointer would be left
        // dangling and the window destroyed twice.
        c->setAttribute(Qt::WA_DeleteOnClose, false);
        c->show();
        QApplication::processEvents();
    }
    // Reads the current row of Table1, posted or not, and joins the values with commas. The list
    // of names must end in nullptr, which is what stops the loop.
    QString Valores(const char* const* campos)
    {
        QStringList t;
        for (; *campos; ++campos)
            t << w->Table1->FieldByName(QString::fromLatin1(*campos))->AsString();
        return t.join(',');
    }
    int Grupos(const QString& centro)
    {
        return Leer("SELECT COUNT(*) FROM GRANTAB WHERE NombreTabla = 'PROCESO' AND ClaveTabla = ?", {centro}).toInt();
    }
    // The cell of a day of the month shown.
    std::pair<int, int> Celda(int dia)
    {
        // Row 0 holds the names of the days. Six rows are enough with Monday first: a month of 31
        // days starting on Sunday takes 6 + 31 = 37 cells, two more than five rows have.
        for (int f = 1; f <= 6; ++f)
            for (int col = 0; col < 7; ++col)
                if (c->DiaCelda(f, col) == dia)
                    return {f, col};
        // A day not found gives the heading's corner, a cell the search above never returns.
        return {0, 0};
    }
    std::unique_ptr<TfPRODPROC> w;
    std::unique_ptr<TfPRODCAPR> c;
};

TEST_P(VentanaCentros, DefaultsOfANewCentreAlsoWithDuplication)
{
    // The order here is the order of the values in the expected strings below.
    static const char* const campos[] = {"ModalidadPlanificacion", "ModoTrabajo", "VerEnCaptura", "Activo", nullptr};
    Abrir();
    w->AgregarClick();
    EXPECT_EQ(Valores(campos), "C.Finita,Normal,SI,SI");
    w->pbCancelarClick();
    ASSERT_TRUE(w->Table1->FindKey({"CNC"}));
    // The button's caption is what puts AgregarClick into duplication. The description is copied
    // from CNC, but the four settings go back to the defaults: a plain copy would read
    // "Nula,VO-VOF,NO,NO".
    w->Agregar->SetCaption("&Agregar con Duplicación");
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("Descripcion")->AsString(), "Torno");
    EXPECT_EQ(Valores(campos), "C.Finita,Normal,SI,SI");
    w->pbCancelarClick();
}

TEST_P(VentanaCentros, LocationsTypedOnlyUnderLocationControl)
{
    Abrir();
    // Nothing in this fixture's SetUp turns location control on. The generic centre's edit, which
    // can be typed in, shows that the form as a whole is not read-only.
    for (const char* e : {"EditUbicacionSalida", "EditUbicacionEntrada"})
        EXPECT_TRUE(w->findChild<TDBEdit*>(e)->ReadOnly()) << e;
    EXPECT_FALSE(w->EditCodigoProcesoGenerico->ReadOnly());
}

TEST_P(VentanaCentros, AGenericCentreEqualToItselfIsRefused)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({"CNC"}));
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoProcesoGenerico")->SetValue("CNC");
    sink.Clear();
    w->pbConformeClick();
    EXPECT_TRUE(Avisado(sink, "¡El Codigo de Proceso y el Codigo de Proceso Genérico no pueden ser iguales!"));
    // Read from the database and not from Table1, whose row still holds the refused value
    // unposted.
    EXPECT_TRUE(Leer("SELECT CodigoProcesoGenerico FROM PROCESO WHERE Codigo = 'CNC'").toString().isEmpty());
    // The refusal leaves the row in edition, so the value is corrected without a second Edit().
    w->Table1->FieldByName("CodigoProcesoGenerico")->SetValue("FRE");
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoProcesoGenerico FROM PROCESO WHERE Codigo = 'CNC'").toString(), "FRE");
}

TEST_P(VentanaCentros, DeletionTakesTheCentresGroups)
{
    // A group of another centre, to show that the deletion goes by the centre's key and not by the
    // table name alone.
    Grupo("FRE", "G2");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({"CNC"}));
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PROCESO WHERE Codigo = 'CNC'").toInt(), 0);
    EXPECT_EQ(Grupos("CNC"), 0);
    EXPECT_EQ(Grupos("FRE"), 1);
}

TEST_P(VentanaCentros, CancellingANewCentreKeepsAStoredCentresGroups)
{
    Grupo("NUEVO", "G2"); // written under the new code before it was saved
    Abrir();
    // Both codes are typed into a new centre and cancelled. CNC belongs to a stored centre, whose
    // group must stay; NUEVO has no row in PROCESO, so its group would be left without an owner
    // and is removed.
    for (const char* codigo : {"CNC", "NUEVO"}) {
        w->AgregarClick();
        w->Table1->FieldByName("Codigo")->SetValue(QString::fromLatin1(codigo));
        w->pbSalir->setFocus();
        w->pbCancelarClick();
    }
    EXPECT_EQ(Grupos("CNC"), 1);
    EXPECT_EQ(Grupos("NUEVO"), 0);
}

TEST_P(VentanaCentros, TheCalendarButtonNeedsACalendar)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({"FRE"}));
    // Counted relative to what is already open, so a calendar left by something else does not
    // upset the result.
    const int antes = VentanasCalendario();
    sink.Clear();
    w->pbCalendario_Proceso->click();
    EXPECT_TRUE(Avisado(sink, "¡El Operario no tiene Calendario asignado!"));
    EXPECT_EQ(VentanasCalendario(), antes);
    ASSERT_TRUE(w->Table1->FindKey({"CNC"}));
    w->pbCalendario_Proceso->click();
    QApplication::processEvents();
    EXPECT_EQ(VentanasCalendario(), antes + 1);
    // The button's calendar does not belong to the fixture, so it is closed here. topLevelWidgets
    // returns a list of its own, which closing windows does not alter.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (qobject_cast<TfPRODCAPR*>(v))
            v->close();
    QApplication::processEvents();
}

TEST_P(VentanaCentros, CalendarDaysPersonalisedOnlyWhileEditing)
{
    AbrirCalendario();
    ASSERT_EQ(c->CodigoProceso(), "CNC");
    const auto [f, col] = Celda(3);
    EXPECT_EQ(c->DatosCelda(f, col).Tipo, TTipoDiaCalendario::Empresa);
    // Index 1 is the second schedule, number 2. Schedule and activity are chosen before the click
    // because selecting the cell is what applies them.
    c->ComboHorario->setCurrentIndex(1);
    c->EditActividad->setText("90");
    // Editing is still off, so the same click that later personalises the day must leave it as the
    // company's.
    c->SeleccionarCelda(f, col);
    EXPECT_EQ(c->DatosCelda(f, col).Tipo, TTipoDiaCalendario::Empresa);
    c->pbEditar->click();
    c->SeleccionarCelda(f, col);
    // A day in both tables is the centre's own, with its schedule.
    EXPECT_EQ(c->DatosCelda(f, col).Tipo, TTipoDiaCalendario::Personalizado);
    EXPECT_EQ(c->DatosCelda(f, col).NumeroHorario, 2);
    EXPECT_EQ(c->DatosCelda(f, col).Actividad, 90);
    // Clicked again it is overwritten; text that is no number is activity 0.
    c->ComboHorario->setCurrentIndex(0);
    c->EditActividad->setText("mucha");
    c->SeleccionarCelda(f, col);
    EXPECT_EQ(c->DatosCelda(f, col).NumeroHorario, 1);
    EXPECT_EQ(c->DatosCelda(f, col).Actividad, 0);
    // The second click replaced the day's row instead of adding another.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CALENPRO").toInt(), 1);
    // Removing the month, asked and answered "SI", takes the centre's own day of it.
    Ejecutar("INSERT INTO CALENPRO (CodigoProceso, CodigoCalendario, Fecha, NumeroHorario, Actividad) VALUES "
             "('FRE', 1, ?, 1, 1), ('CNC', 1, ?, 1, 1)",
             {QDateTime(QDate(2024, 9, 3), QTime(0, 0)), QDateTime(QDate(2024, 10, 3), QTime(0, 0))});
    c->pbEliminar_MesActualClick(); // the default answer "NO" removes nothing
    // Three rows: the day personalised above, FRE's on the same date and CNC's in October.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CALENPRO").toInt(), 3);
    sink.Script({"SI"});
    c->pbEliminar_MesActualClick();
    EXPECT_EQ(c->DatosCelda(f, col).Tipo, TTipoDiaCalendario::Empresa);
    // FRE's day and CNC's October day remain, so the removal is bounded by both centre and month.
    // The cell falls back to the company's day because CALENDAR was not touched.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CALENPRO").toInt(), 2);
}

TEST_P(VentanaCentros, SpinsStopAtTheEndsAndTodayIsMarkedInItsMonth)
{
    Reloj::FijarHoy(QDate(2024, 9, 3));
    AbrirCalendario("CNC", 9999, 12);
    c->CambiarMes(1);
    EXPECT_EQ(c->AnoCalendario, 9999);
    EXPECT_EQ(c->MesCalendario, 12);
    c->CambiarAno(1);
    EXPECT_EQ(c->AnoCalendario, 9999);
    // Destroys the first calendar before the statics change; a plain reassignment would build the
    // new window while the old one still lived.
    c = nullptr;
    AbrirCalendario("CNC", 1, 1);
    c->CambiarMes(-1);
    c->CambiarAno(-1);
    EXPECT_EQ(c->AnoCalendario, 1);
    EXPECT_EQ(c->MesCalendario, 1);
    // The step is counted in months and may span years: -1 + 24276 + 9 = 24284 months from January
    // of year 1 is 2023 years and 8 months, which is September 2024.
    c->CambiarMes(-1 + 12 * 2023 + 9);
    ASSERT_EQ(c->AnoCalendario, 2024);
    ASSERT_EQ(c->MesCalendario, 9);
    EXPECT_EQ(c->EditMes->text(), "Septiembre");
    const auto [f, col] = Celda(3);
    EXPECT_TRUE(c->EsHoy(f, col));
    c->CambiarAno(1);
    // The cell is looked up again because the 3rd falls on another weekday in 2025. The same day
    // and month of another year is not today.
    EXPECT_FALSE(c->EsHoy(Celda(3).first, Celda(3).second));
}

TEST_P(VentanaCentros, LocationDescriptionsBesideTheLocations)
{
    Tabla("UBICCION");
    Ejecutar("INSERT INTO UBICCION (Ubicacion, Descripcion) VALUES ('U1', 'Muelle de carga')");
    // A location missing from the locations table shows no description.
    Ejecutar("UPDATE PROCESO SET UbicacionSalida = 'U1', UbicacionEntrada = 'U9' WHERE Codigo = 'CNC'");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({"CNC"}));
    // Pairs the name of each description edit with the text it must show for CNC.
    const struct
    {
        const char *edit, *texto;
    } casos[] = {{"EditDescripcionUbicacionSalida", "Muelle de carga"}, {"EditDescripcionUbicacionEntrada", ""}};
    for (const auto& caso : casos) {
        auto* e = w->findChild<TDBEdit*>(caso.edit);
        ASSERT_TRUE(e) << caso.edit;
        EXPECT_EQ(e->text(), QString::fromUtf8(caso.texto)) << caso.edit;
        EXPECT_TRUE(e->ReadOnly()) << caso.edit;
    }
    // A location changed while editing shows its description at once.
    w->Table1->Edit();
    w->Table1->FieldByName("UbicacionEntrada")->SetValue("U1");
    // The description follows the field while the row is still unposted, with no need to save
    // first.
    EXPECT_EQ(w->Table1->FieldByName("DescripcionUbicacionEntrada")->AsString(), "Muelle de carga");
    w->pbCancelarClick();
}

TEST_P(VentanaCentros, CalendarNamesInTheUsersLanguage)
{
    // The cache is shared by all windows of the process; texts kept from an earlier one would hide
    // the rows written below.
    TModuloDatos::CacheTraducciones().clear();
    Tabla("TXIDIOMA");
    for (const auto& [es, en] : {std::pair{"Lunes", "Monday"}, std::pair{"Domingo", "Sunday"},
                                 std::pair{"Septiembre", "September"}, std::pair{"Horario:", "Schedule:"}})
        ASSERT_TRUE(General()
                        .Execute("INSERT INTO TXIDIOMA (Idioma, ClaveTexto, Texto) VALUES ('EN', ?, ?)",
                                 {QString::fromUtf8(es), QString::fromUtf8(en)})
                        .ok);
    // Set before the calendar is created, since its headings, month and labels are read as soon as
    // it has opened.
    ConfiguracionInicio().IdiomaInicio = "EN";
    AbrirCalendario("CNC", 2024, 9);
    const QString lunes = c->SGrid->item(0, 0)->text();
    const QString domingo = c->SGrid->item(0, 6)->text();
    const QString mes = c->EditMes->text();
    bool horario = false;
    for (QLabel* l : c->findChildren<QLabel*>())
        horario = horario || l->text() == "Schedule:";
    // Language and cache outlive the test. Left in English, they would break a test that expects
    // "Septiembre".
    ConfiguracionInicio().IdiomaInicio.clear();
    TModuloDatos::CacheTraducciones().clear();
    EXPECT_EQ(lunes, "Monday");
    EXPECT_EQ(domingo, "Sunday");
    EXPECT_EQ(mes, "September");
    EXPECT_TRUE(horario);
}

// A TEST_P suite runs nothing until it is instantiated, so a new fixture needs its own line here.
INSTANTIATE_FOR_ENGINES(VentanaCentrosEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaCentros);

} // namespace
