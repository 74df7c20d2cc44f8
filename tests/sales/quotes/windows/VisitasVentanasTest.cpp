// The customer visit windows driven as real widgets over both engines. Entry: numbering from 1
// with today's date, the key and code checks, continuous entry, the customer's planned date
// moved or kept, a failing customer update that leaves no visit, a number another workstation
// took, add with duplication and the list opened on one visit. Query: names, planned and last
// visits by one statement, the midnight bound, the from-to copy, the customer master's entry,
// column sorts, the row-count question and the access to the entry. List: the menu's ranges, no
// format, copies on every row, an empty agent read as 0.
#include "sales/quotes/VisitasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "print/TfGENELIMP.h"
#include "sales/masters/TfFACTCLIE.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLICVIS.h"
#include "sales/quotes/windows/TfOCLILVIS.h"
#include "sales/quotes/windows/TfOCLIVISI.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace
{
// Today for the data and for the windows alike: the program's date is fixed to it, a day that
// is not the system's, so that a window reading the system's date instead fails here (and no
// run fails for crossing midnight).
const QDate kHoy(2024, 5, 15);

// Shared base of the window fixtures. It changes state that belongs to the whole process (the
// date, the module registry, the active user, the list's static preset), so derived fixtures build
// their window after its SetUp and must destroy it before its TearDown, while the module and
// database that window works on are still there.
class VisitasVentanas : public VisitasTest
{
protected:
    void SetUp() override
    {
        // The process date is kept first because the next line overwrites it. The fixed date goes
        // in before the base setup, so that whatever the base derives from today already sees
        // kHoy.
        m_hoyDelProceso = Reloj::Hoy();
        Reloj::FijarHoy(kHoy);
        VisitasTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be asked here. TearDown still runs afterwards and must cope with a half-built
        // fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"GRANALIS", "FILTRO", "IMPRESO", "CTRLIMPR", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        // The registry slot receives a bare pointer while the fixture's smart pointer keeps the
        // ownership. TearDown therefore removes the entry before the base teardown can release the
        // module.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOfertas")) = ofertas.get();
        RegistrarVentanasOfertas();
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion) VALUES ('G1', 'Grupo uno')");
        // A user who may open every program.
        Usuarios({TUsuario("VISITAS")});
        CodigoUsuarioActivo = "VISITAS";
    }
    void TearDown() override
    {
        // Adds the messages the windows showed to the report of a test that has already failed. A
        // passing test is never turned into a failing one here.
        if (HasFailure())
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << qPrintable(e.text);
        // The preset is static and outlives every window, so one left active by a test would fill
        // the ranges of the first list opened in the next test.
        TfOCLILVIS::Preset = {};
        TRegistroModulos::Instance().Eliminar(QStringLiteral("TMDOfertas"));
        VisitasTest::TearDown();
        // Comes last, so the base teardown still runs under the fixed date.
        Reloj::FijarHoy(m_hoyDelProceso);
    }
    // A moment counted in days from kHoy, at midnight unless an hour is given: Dia(-3) is three
    // days ago at 00:00, Dia(0, QTime(15, 30)) is this afternoon. The hour matters because the
    // date ranges compare with midnight.
    static QDateTime Dia(int dias, QTime hora = QTime(0, 0)) { return QDateTime(kHoy.addDays(dias), hora); }

private:
    QDate m_hoyDelProceso;
};

// ---- entry ----

class VisitasEntrada : public VisitasVentanas
{
protected:
    void SetUp() override
    {
        VisitasVentanas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Created only now because the window needs the tables, the registered module and the
        // active user of the base setup. The events queued by show() are run before a test touches
        // it.
        w = std::make_unique<TfOCLIVISI>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // When the setup was skipped the pointer is null and this does nothing.
        w.reset();
        VisitasVentanas::TearDown();
    }
    // Tests write straight into the fields of the window's table and not through its edit
    // controls. Leaving a control is therefore not simulated, and a test calls the exit handler
    // itself, as with SalirNumeroVisita.
    TField* Campo(const char* nombre) { return w->Table1->FieldByName(QString::fromLatin1(nombre)); }
    std::unique_ptr<TfOCLIVISI> w;
};
} // namespace

TEST_P(VisitasEntrada, NumberedFromOneAndTodayWithTheCodesChecked)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIVISI"));
    EXPECT_EQ(w->Caption(), "Introducción de Visitas");
    EXPECT_EQ(w->Name(), "fOCLIVISI");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Campo("NumeroVisita")->AsInteger(), 1);
    EXPECT_EQ(Campo("Fecha")->AsDateTime(), Dia(0));
    // The proposed number is only a suggestion: the user may type another while inserting, which
    // is why SalirNumeroVisita is checked further down.
    EXPECT_FALSE(w->EditNumeroVisita->ReadOnly());
    // No customer, agent or group: saved, and the next visit is waiting.
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // Saving starts the next insertion by itself, so the state is Insercion both before and after
    // the click. Only the number, gone from 1 to 2, shows that a visit was stored.
    EXPECT_EQ(Campo("NumeroVisita")->AsInteger(), 2);
    EXPECT_EQ(Filas("SELECT NumeroVisita, FKeyNombreTabla FROM VISITA"), "1,CLIENTE");
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaUltimaModificacion FROM VISITA")), Dia(0));
    // Every code that does not exist is said; nothing is saved.
    Campo("CodigoCliente")->SetValue(4040);
    Campo("CodigoAgente")->SetValue(77);
    Campo("GrupoAnalisis")->SetValue("ZZ");
    sink.Clear();
    w->pbConformeClick();
    // All three messages must come from the single click, so the check may not stop at the first
    // wrong code.
    for (const char* aviso : {"¡El Cliente no está definido!", "¡El Agente no está definido!",
                              "¡El Grupo de Análisis no está definido!"})
        EXPECT_TRUE(MensajeMostrado(aviso)) << aviso;
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM VISITA").toInt(), 1);
    // Customer 4040 is created behind the window while its code stays typed, so the same value
    // that was refused now passes. The agent and the group are changed to existing ones instead.
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (4040, 'Existe')");
    Campo("CodigoAgente")->SetValue(3);
    Campo("GrupoAnalisis")->SetValue("G1");
    sink.Clear();
    // The check is called alone, without saving, so that visit 2 is still being inserted for the
    // number tests below.
    EXPECT_TRUE(w->ComprobarCampos());
    // A number already stored warns and keeps the new visit; an emptied one gives it up.
    Campo("NumeroVisita")->SetValue(1);
    sink.Clear();
    // The answer is false here and also for the emptied number. What tells the two apart is the
    // state: a taken number stays in Insercion, an empty one goes back to Consulta.
    EXPECT_FALSE(w->SalirNumeroVisita());
    EXPECT_TRUE(MensajeMostrado("¡ Ya existe el registro !"));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    Campo("NumeroVisita")->SetValue(QVariant());
    EXPECT_FALSE(w->SalirNumeroVisita());
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM VISITA").toInt(), 1);
}

// A customer whose planned date has passed gets the recomputed one; one in the future keeps it.
TEST_P(VisitasEntrada, SavingMovesAPassedPlannedDateOnly)
{
    // Customer 1 was planned three days ago and customer 2 is planned in ten days, so the same
    // save has to move the first date and leave the second alone.
    Cliente(1, Dia(-3), "7", "L");
    Cliente(2, Dia(10), "7", "L");
    for (int cliente : {1, 2}) {
        w->AgregarClick();
        Campo("CodigoCliente")->SetValue(cliente);
        w->pbConformeClick();
        // The save has already opened the next insertion. It is cancelled so that the loop's next
        // AgregarClick starts from the consulting state and no extra visit is stored.
        w->pbCancelarClick();
    }
    // The expected date comes from the same ProximaVisita function the program offers, so this
    // line alone would accept an error in it. The next one asks separately that the date be later
    // than today.
    EXPECT_EQ(Prevista(1), ProximaVisita({kHoy.addDays(-3), kHoy, 7, "L"}, kHoy));
    EXPECT_GT(Prevista(1), kHoy);
    EXPECT_EQ(Prevista(2), kHoy.addDays(10));
    EXPECT_EQ(Filas("SELECT CodigoCliente, FKeyClaveRegistro FROM VISITA ORDER BY NumeroVisita"), "1,1\n2,2");
    // Deleting a visit leaves the customer's date.
    const QDate antes = Prevista(1);
    ASSERT_TRUE(w->Table1->Locate("NumeroVisita", 1));
    // Scripts the answer to the confirmation before the click that asks for it. The deletion acts
    // on the current row, hence the Locate just above.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM VISITA").toInt(), 1);
    EXPECT_EQ(Prevista(1), antes);
}

// The customer cannot be written: neither is the visit, which stays as typed to save again.
TEST_P(VisitasEntrada, AFailingCustomerUpdateLeavesNoVisit)
{
    Cliente(1, Dia(-3));
    // From here every update of CLIENTE fails until QuitarAveria. The visit itself could be
    // inserted, so finding no row in VISITA shows that both writes stand or fall together.
    Averia("CLIENTE", "UPDATE");
    w->AgregarClick();
    Campo("CodigoCliente")->SetValue(1);
    Campo("Motivo")->SetValue("Presentar catálogo");
    sink.Clear();
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("¡La visita no ha sido grabada!"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM VISITA").toInt(), 0);
    EXPECT_EQ(Prevista(1), kHoy.addDays(-3));
    // The window must still be inserting, with number 1 and the typed reason, because the second
    // click below saves that same record without anything being typed again.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Campo("NumeroVisita")->AsInteger(), 1);
    EXPECT_EQ(Campo("Motivo")->AsString(), "Presentar catálogo");
    QuitarAveria("CLIENTE", "UPDATE");
    w->pbConformeClick();
    EXPECT_EQ(Filas("SELECT NumeroVisita, Motivo FROM VISITA"), "1,Presentar catálogo");
    EXPECT_GT(Prevista(1), kHoy);
    // A change of a stored visit alike: the visit keeps what the database holds, the window
    // what was typed.
    w->pbCancelarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroVisita", 1));
    w->Table1->Edit();
    Campo("Motivo")->SetValue("Otro motivo");
    // By now the customer's planned date is already ahead of today, and the save is still expected
    // to fail: the customer is written when a stored visit changes, even if its date has no need
    // to move.
    Averia("CLIENTE", "UPDATE");
    sink.Clear();
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("¡La visita no ha sido grabada!"));
    EXPECT_EQ(Filas("SELECT NumeroVisita, Motivo FROM VISITA"), "1,Presentar catálogo");
    // The state must remain Edicion. Falling back to Consulta would lose the typed reason, and
    // Insercion would store the visit a second time under another number.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    EXPECT_EQ(Campo("NumeroVisita")->AsInteger(), 1);
    EXPECT_EQ(Campo("Motivo")->AsString(), "Otro motivo");
}

// Another workstation saved visits 1 and 2 while this one was typing visit 1.
TEST_P(VisitasEntrada, ANumberTakenMeanwhileSavesUnderTheNextFree)
{
    w->AgregarClick();
    ASSERT_EQ(Campo("NumeroVisita")->AsInteger(), 1);
    Campo("Motivo")->SetValue("Mía");
    // Both rows are written directly to the database, so the window cannot know that the number it
    // shows has been taken until it tries to save.
    Visita(1, Nulo(), Nulo(), Dia(0));
    Visita(2, Nulo(), Nulo(), Dia(0));
    sink.Clear();
    w->pbConformeClick();
    QApplication::processEvents();
    // The other workstation's rows keep their own reasons, and the typed visit goes in after the
    // highest number: 1 and 2 are taken, so it becomes 3. The continuous entry then offers 4.
    EXPECT_EQ(Filas("SELECT NumeroVisita, Motivo FROM VISITA ORDER BY NumeroVisita"), "1,Motivo 1\n2,Motivo 2\n3,Mía");
    EXPECT_TRUE(MensajeMostrado("reasignado con el número 3"));
    EXPECT_EQ(Campo("NumeroVisita")->AsInteger(), 4);
}

TEST_P(VisitasEntrada, DuplicationAndTheListOnTheVisit)
{
    Cliente(1, Dia(10));
    Visita(25, 1, 3, Dia(-30));
    Ejecutar("UPDATE VISITA SET Valoracion = 'Buena', GrupoAnalisis = 'G1' WHERE NumeroVisita = 25");
    // The rows were inserted with SQL behind the window, so its table has to be read again before
    // Locate can find visit 25.
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroVisita", 25));
    EXPECT_EQ(w->EditNombreCliente->text(), "Cliente 1");
    EXPECT_EQ(w->EditNombreAgente->text(), "Agente Tres");
    EXPECT_EQ(w->EditDescripcionGrAnalisis->text(), "Grupo uno");
    // Nothing but the button's caption changes before the click, and the click then copies the
    // current visit. The text of the caption is what selects plain adding or duplication.
    w->Agregar->SetCaption("&Agregar con Duplicación");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // The number and the date are not copied: the number is 25 + 1 and the date is today, although
    // visit 25 is thirty days old. The five fields compared below are.
    EXPECT_EQ(Campo("NumeroVisita")->AsInteger(), 26);
    EXPECT_EQ(Campo("Fecha")->AsDateTime(), Dia(0));
    EXPECT_EQ(QStringList({Campo("CodigoCliente")->AsString(), Campo("CodigoAgente")->AsString(),
                           Campo("Motivo")->AsString(), Campo("GrupoAnalisis")->AsString(),
                           Campo("Valoracion")->AsString()}),
              QStringList({"1", "3", "Motivo 25", "G1", "Buena"}));
    w->pbCancelarClick();
    w->CargarValoraciones();
    // The options come from the ratings stored in VISITA. Only visit 25 has one, and the cancelled
    // duplicate has left no second row.
    EXPECT_EQ(w->EditValoracion->Items(), QStringList({"Buena"}));

    ASSERT_TRUE(w->Table1->Locate("NumeroVisita", 25));
    w->pbImprimirClick();
    // A QPointer becomes null if the window is destroyed meanwhile, where a plain pointer would
    // dangle.
    QPointer<TfOCLILVIS> listado = qobject_cast<TfOCLILVIS*>(TRegistroClases::Instance().InstanciaDe("TfOCLILVIS"));
    ASSERT_TRUE(listado);
    // The dates are opened wide on purpose. With the today-only range the list takes from the
    // menu, a visit of thirty days ago would not be listed.
    EXPECT_EQ(QStringList({listado->DesdeVisita->Text(), listado->HastaVisita->Text(), listado->DesdeFecha->Text(),
                           listado->HastaFecha->Text()}),
              QStringList({"25", "25", "01/01/1990", "31/12/9940"}));
    // The new window has taken the preset and cleared it, so it serves one opening only.
    EXPECT_FALSE(TfOCLILVIS::Preset.Activo());
    // Open already: brought forward unchanged, the preset kept for the next one.
    listado->DesdeVisita->SetText("7");
    w->pbImprimirClick();
    EXPECT_EQ(TRegistroClases::Instance().InstanciaDe("TfOCLILVIS"), listado.data());
    EXPECT_EQ(listado->DesdeVisita->Text(), "7");
    EXPECT_TRUE(TfOCLILVIS::Preset.Activo());
    // The open list is removed so that the next one is really built anew. That one is constructed
    // directly, without the registry, and still picks up the waiting preset of visit 25.
    delete listado.data();
    TfOCLILVIS siguiente;
    EXPECT_EQ(siguiente.HastaVisita->Text(), "25");
}

// ---- query ----

namespace
{
class VisitasConsulta : public VisitasVentanas
{
protected:
    void SetUp() override
    {
        VisitasVentanas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customer 430 has no planned date and four visits, one of them later today and one 400
        // days old. Customer 1 has a visit without agent. The expected lists of the tests below
        // all depend on these rows.
        Cliente(430, QVariant(QMetaType::fromType<QDateTime>()));
        Cliente(1, Dia(20));
        // 30 December 1899 is the zero of a TDateTime, the value an empty date takes when stored.
        // The query has to show it as blank, like a null.
        Cliente(2, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        Visita(1, 430, 3, Dia(-10));
        Visita(2, 430, 3, Dia(-100));
        Visita(3, 1, Nulo(), Dia(-5));
        Visita(4, 430, 3, Dia(0, QTime(15, 30)));
        Visita(5, 2, 3, Dia(0));
        Visita(6, 430, 3, Dia(-400));
        w = std::make_unique<TfOCLICVIS>();
        w->show();
        QApplication::processEvents();
        // Up to tomorrow at midnight, so that visit 4, today at 15:30, is inside. With today as
        // the upper bound it would fall out.
        Fechas(-500, 1);
    }
    void TearDown() override
    {
        w.reset();
        VisitasVentanas::TearDown();
    }
    void Fechas(int desde, int hasta)
    {
        // setText does not emit editingFinished, so writing the lower bound does not touch the
        // upper one, and nothing is queried until a test asks for it.
        w->EditDesdeFecha->setText(kHoy.addDays(desde).toString("dd/MM/yyyy"));
        w->EditHastaFecha->setText(kHoy.addDays(hasta).toString("dd/MM/yyyy"));
    }
    static QStringList Columna(TVentanaConsultaVentas& v, const QString& campo)
    {
        QStringList r;
        // Reads the rows as the grid shows them, in their order. Date-times become text up to the
        // minute so both engines compare alike, and a null gives an empty string.
        for (int f = 0; f < v.FilasVisibles(); ++f) {
            const QVariant x = v.ValorVisible(f, campo);
            r << (x.typeId() == QMetaType::QDateTime ? x.toDateTime().toString("yyyy-MM-dd hh:mm") : x.toString());
        }
        return r;
    }
    std::unique_ptr<TfOCLICVIS> w;
};
} // namespace

TEST_P(VisitasConsulta, OneStatementWithNamesAndVisits)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLICVIS"));
    EXPECT_EQ(w->Caption(), "Consulta de Visitas");
    EXPECT_EQ(w->FilasVisibles(), 0); // nothing runs on creation
    EXPECT_TRUE(w->PorCliente->isChecked());
    // Choosing another order runs the query: no other action separates the empty grid above from
    // the six rows below.
    w->PorNumeroVisita->setChecked(true);
    ASSERT_EQ(Columna(*w, "NumeroVisita"), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(w->ValorVisible(0, "NumeroVisita").typeId(), QMetaType::Int);
    EXPECT_EQ(w->ValorVisible(0, "CodigoCliente").typeId(), QMetaType::Int);
    EXPECT_EQ(Columna(*w, "NombreCliente"),
              QStringList({"Cliente 430", "Cliente 430", "Cliente 1", "Cliente 430", "Cliente 2", "Cliente 430"}));
    // Visit 3 has no agent. It must keep its row with a blank name, so the name may not be joined
    // in a way that drops the visit.
    EXPECT_EQ(Columna(*w, "NombreAgente").value(2), "");
    EXPECT_EQ(Columna(*w, "NombreAgente").value(0), "Agente Tres");
    const QString ultima430 = Dia(0, QTime(15, 30)).toString("yyyy-MM-dd hh:mm");
    // The last visit belongs to the customer and not to the row: all four visits of customer 430
    // show today at 15:30, even the one of 400 days ago.
    EXPECT_EQ(Columna(*w, "FechaUltimaVisita"),
              QStringList({ultima430, ultima430, Dia(-5).toString("yyyy-MM-dd hh:mm"), ultima430,
                           Dia(0).toString("yyyy-MM-dd hh:mm"), ultima430}));
    // No planned date, or the empty date, shows blank.
    EXPECT_EQ(Columna(*w, "FechaProximaVisita"),
              QStringList({"", "", Dia(20).toString("yyyy-MM-dd hh:mm"), "", "", ""}));
    // A visit later than midnight on the "Hasta" day is left out.
    Fechas(-500, 0);
    w->pbAplicarClick();
    // The upper bound is today at 00:00. Visit 5, exactly at midnight, stays, and only visit 4 at
    // 15:30 goes.
    EXPECT_EQ(Columna(*w, "NumeroVisita"), QStringList({"1", "2", "3", "5", "6"}));
    // An agent range leaves out the visit without agent; "Desde" 0 keeps it.
    w->EditDesdeAgente->setText("3");
    w->pbAplicarClick();
    EXPECT_EQ(Columna(*w, "NumeroVisita"), QStringList({"1", "2", "5", "6"}));
}

TEST_P(VisitasConsulta, FromCustomerCopiedAndCustomerMasterEntry)
{
    w->EditDesdeCliente->setText("0");
    // The signal is emitted by hand because only a user leaving the control would raise it. A
    // lower bound of 0 means no limit, so the upper one becomes the maximum instead of 0.
    emit w->EditDesdeCliente->editingFinished();
    EXPECT_EQ(w->EditHastaCliente->text(), "999999999");
    w->EditDesdeCliente->setText("430");
    emit w->EditDesdeCliente->editingFinished();
    EXPECT_EQ(w->EditHastaCliente->text(), "430");

    // The customer master's entry: the customer's visits of the last 365 days up to today (not
    // the one later today), by date.
    for (const char* t : {"DIRCCION", "VENCIMTO", "CENTRO", "RECIBO", "OBJTVPOT", "GRANTAB", "CONTACTO", "RESPDOC",
                          "DOCUTRON", "BLOBTAB", "RELACION", "EXTRADATA", "PAIS"})
        Tabla(QString::fromLatin1(t));
    auto cliente = std::make_unique<TfFACTCLIE>();
    cliente->show();
    QApplication::processEvents();
    ASSERT_TRUE(cliente->Table1->FindKey({430}));
    const int indice = cliente->cbAccesoConsultas->findText("Consulta de Visitas");
    // findText answers -1 when the entry is missing, and going on with that would clear the
    // selection and press the button with nothing chosen.
    ASSERT_GE(indice, 0);
    cliente->cbAccesoConsultas->setCurrentIndex(indice);
    cliente->pbIrAConsulta->click();
    TfOCLICVIS* v = nullptr;
    // The master does not hand over the window it opens, so it is looked for among the top-level
    // ones. The fixture's own window is of the same class and has to be left out.
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TfOCLICVIS*>(ventana); c && c != w.get())
            v = c;
    ASSERT_TRUE(v);
    // Takes ownership, so the window goes even if a later check fails. Being declared after the
    // customer master, it is destroyed before it.
    std::unique_ptr<TfOCLICVIS> consulta(v);
    EXPECT_EQ(QStringList({v->EditDesdeCliente->text(), v->EditHastaCliente->text(), v->EditDesdeFecha->text(),
                           v->EditHastaFecha->text()}),
              QStringList({"430", "430", kHoy.addDays(-365).toString("dd/MM/yyyy"), kHoy.toString("dd/MM/yyyy")}));
    EXPECT_EQ(v->NombreIndice, "PorFechaVisita");
    // Of the four visits of customer 430, number 6 is 400 days old and number 4 is later than
    // today's midnight. Visits 2 and 1 remain, at 100 and 10 days, the older first.
    EXPECT_EQ(Columna(*v, "NumeroVisita"), QStringList({"2", "1"}));
}

TEST_P(VisitasConsulta, TitleClicksSortDescendingThenAscending)
{
    w->pbAplicarClick();
    EXPECT_EQ(w->NombreIndice, "PorCliente");
    // By customer and then by date: customers 1 and 2 give visits 3 and 5, and customer 430 gives
    // 6, 2, 1, 4 from the oldest to today's.
    EXPECT_EQ(Columna(*w, "NumeroVisita"), QStringList({"3", "5", "6", "2", "1", "4"}));
    const int cliente = 4; // "Cliente"
    w->DBGrid1TitleClick(cliente);
    EXPECT_EQ(w->NombreIndice, "CodigoClienteDescendente");
    EXPECT_EQ(w->CamposIndice, "CodigoCliente;NumeroVisita");
    // Both fields of the index run downwards: customer 430 with 6, 4, 2, 1, then customer 2, then
    // customer 1. Within a customer the order is now by number and no longer by date.
    EXPECT_EQ(Columna(*w, "NumeroVisita"), QStringList({"6", "4", "2", "1", "5", "3"}));
    w->DBGrid1TitleClick(cliente);
    EXPECT_EQ(w->NombreIndice, "CodigoClienteAscendente");
    EXPECT_EQ(Columna(*w, "NumeroVisita"), QStringList({"3", "5", "1", "2", "4", "6"}));
}

TEST_P(VisitasConsulta, AThousandRowsLoadAThousandAndOneAsk)
{
    Ejecutar("DELETE FROM VISITA");
    for (int bloque = 0; bloque < 5; ++bloque) {
        QStringList filas;
        // Five blocks of 200 give the numbers 1 to 1000 without gaps, the last being 4 * 200 +
        // 200. All are dated today at midnight, inside the fixture's range.
        for (int i = 1; i <= 200; ++i)
            filas << QString("(%1, 1, 3, '%2')").arg(bloque * 200 + i).arg(kHoy.toString("yyyy-MM-dd"));
        Ejecutar("INSERT INTO VISITA (NumeroVisita, CodigoCliente, CodigoAgente, Fecha) VALUES " + filas.join(','));
    }
    w->pbAplicarClick();
    EXPECT_FALSE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // Exactly a thousand rows load without a question. One more, added below, is what makes the
    // window ask.
    EXPECT_EQ(w->FilasVisibles(), 1000);
    Visita(1001, 1, 3, Dia(0));
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // Answering no leaves the grid empty: neither a first part of the rows nor the thousand of the
    // previous query may remain.
    EXPECT_EQ(w->FilasVisibles(), 0);
}

TEST_P(VisitasConsulta, OpensTheEntryOnTheRowsVisit)
{
    w->PorNumeroVisita->setChecked(true);
    // Ordered by number, row 2 counted from zero is visit 3. The entry opens on the grid's current
    // row.
    w->DBGrid1->setCurrentIndex(w->ClientDataSet1->index(2, 0));
    // The caller receives the form and has to delete it, hence the unique_ptr.
    std::unique_ptr<TForm> entrada(w->pbAccederA_IntroduccionVisitaClick());
    ASSERT_TRUE(entrada);
    auto* e = qobject_cast<TfOCLIVISI*>(entrada.get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Table1->FieldByName("NumeroVisita")->AsInteger(), 3);
    // Deleted meanwhile: nothing is shown.
    Ejecutar("DELETE FROM VISITA WHERE NumeroVisita = 3");
    EXPECT_EQ(w->pbAccederA_IntroduccionVisitaClick(), nullptr);
}

// ---- list ----

namespace
{
// Unlike the other fixtures it keeps no window, since each test needs its own ranges from the
// start. It supplies the print format and Listar, which runs the window a test passes in.
class VisitasListado : public VisitasVentanas
{
protected:
    void SetUp() override
    {
        VisitasVentanas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        // The only format for visits. Without this row the list has nothing to print with and
        // refuses to run, which NoVisitFormatNoListing brings about by deleting it.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('VIS', 'Visitas', 'Visita', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;VISITA\nCamp=50;10;0;NumeroVisita\n")});
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        VisitasVentanas::TearDown();
    }
    // Runs the list to a PDF and answers "visit:copies" of the engine's rows.
    QStringList Listar(TfOCLILVIS& w)
    {
        w.VisualizacionPrevia->SetChecked(false);
        // The temporary table has to survive the listing because its rows are what the tests
        // compare. Listar drops it itself once they are read.
        w.ConservarTemporales = true;
        QTemporaryDir carpeta;
        w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("v.pdf");
        w.pbListarClick();
        // No table name means that the list stopped before preparing its rows, for instance for
        // want of a format. There is then nothing to read or drop.
        if (w.TablaTemporal().isEmpty())
            return {};
        const TSqlResult r =
            General().Execute("SELECT NumeroVisita, NumeroCopias FROM " + w.TablaTemporal() + " ORDER BY NumeroVisita");
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        General().Execute("DROP TABLE " + w.TablaTemporal());
        QStringList filas;
        for (const auto& f : r.rows)
            filas << f[0].toString() + ":" + f[1].toString();
        return filas;
    }
};
} // namespace

TEST_P(VisitasListado, FromTheMenuTodayOnly)
{
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfOCLILVIS"));
    auto* w = qobject_cast<TfOCLILVIS*>(f.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Listado de Visitas");
    const QString hoy = kHoy.toString("dd/MM/yyyy");
    // Only the dates narrow the list: visits, customers and agents run from 0 to their maximum.
    // Visit 2, dated yesterday, is therefore the one missing from the result.
    EXPECT_EQ(QStringList({w->DesdeVisita->Text(), w->HastaVisita->Text(), w->NumeroCopias->Text(),
                           w->DesdeCliente->Text(), w->HastaCliente->Text(), w->DesdeFecha->Text(),
                           w->HastaFecha->Text(), w->DesdeAgente->Text(), w->HastaAgente->Text()}),
              QStringList({"0", "999999999", "1", "0", "999999999", hoy, hoy, "0", "9999"}));
    EXPECT_TRUE(w->VisualizacionPrevia->Checked());
    EXPECT_EQ(w->CodigosFormato(), QStringList({"VIS"}));
    Visita(1, 1, 3, Dia(0));
    Visita(2, 1, 3, Dia(-1));
    EXPECT_EQ(Listar(*w), QStringList({"1:1"}));
}

// Every row carries the copies; a visit without agent reads as agent 0.
TEST_P(VisitasListado, CopiesOnEveryRowAndAnEmptyAgentAsZero)
{
    Visita(3, 1, Nulo(), Dia(0, QTime(9, 0)));
    Visita(1, 1, 3, Dia(0));
    Visita(2, Nulo(), 3, Dia(0));
    TfOCLILVIS w;
    w.DesdeFecha->SetText(kHoy.addDays(-1).toString("dd/MM/yyyy"));
    w.HastaFecha->SetText(kHoy.addDays(1).toString("dd/MM/yyyy"));
    w.NumeroCopias->SetText("3");
    EXPECT_EQ(Listar(w), QStringList({"1:3", "2:3", "3:3"}));
    // Counts visits and not copies: three visits with three copies each give 3, not 9.
    EXPECT_EQ(w.VisitasCopiadas(), 3);
    w.DesdeAgente->SetText("1");
    // The empty agent counts as 0, below the new lower bound of 1, so visit 3 drops out. It is
    // back once the bound returns to 0.
    EXPECT_EQ(Listar(w), QStringList({"1:3", "2:3"}));
    w.DesdeAgente->SetText("0");
    w.DesdeCliente->SetText("1");
    // The empty customer of visit 2 behaves the same way and falls below 1.
    EXPECT_EQ(Listar(w), QStringList({"1:3", "3:3"}));
    // Escape before the first row: nothing copied, the run still ends.
    QTimer::singleShot(0, [] { EscapePulsado = true; });
    // The flag is raised from a queued timer and not directly, so it goes up only when the run
    // itself processes events, after it has begun.
    EXPECT_EQ(Listar(w), QStringList());
    // The count belongs to the last run and starts again from zero, since earlier runs of this
    // same window had copied rows.
    EXPECT_EQ(w.VisitasCopiadas(), 0);
    EXPECT_FALSE(w.Listando);
}

TEST_P(VisitasListado, NoVisitFormatNoListing)
{
    Ejecutar("DELETE FROM IMPRESO");
    Visita(1, 1, 3, Dia(0));
    TfOCLILVIS w;
    sink.Clear();
    EXPECT_EQ(Listar(w), QStringList());
    EXPECT_TRUE(MensajeMostrado("¡Debe definir el Formato del Impreso"));
    w.NumeroCopias->SetText("x");
    sink.Clear();
    // The format is still missing, and yet the wrong number of copies must be reported. The result
    // is ignored because only the message matters.
    Listar(w);
    EXPECT_TRUE(MensajeMostrado("¡El valor de Numero Copias es incorrecto! Repita por favor."));
}

// A TEST_P runs only for fixtures instantiated like this, so a new fixture class needs its own
// line. VisitasVentanas has no tests of its own and needs none.
INSTANTIATE_FOR_ENGINES(VisitasEntrada);
INSTANTIATE_FOR_ENGINES(VisitasConsulta);
INSTANTIATE_FOR_ENGINES(VisitasListado);
