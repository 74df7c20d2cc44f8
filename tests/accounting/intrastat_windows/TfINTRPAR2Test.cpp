// The Intrastat windows driven as real widgets on both engines: the goods codes refuse a code
// that exists; a new item takes its defaults and key checks, the description of its goods code
// and the item number range; the items grid opens empty and shows what is pre-selected (a quote
// in a value stays a value, nothing restricted asks first); the import button asks the period,
// imports, reports what it left out and shows the month; a read-only user gets a grid that
// takes no input and imports nothing; the grid's layout is kept and restored; the windows are
// registered for the menu.
#include "accounting/intrastat/IntrastatFixture.h"

#include "accounting/intrastat/windows/RegistroVentanasIntrastat.h"
#include "accounting/intrastat/windows/TfINTRMERC.h"
#include "accounting/intrastat/windows/TfINTRPAR2.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/dialogs/CopiaBusqueda.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEBUSG.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "platform/ui/ControlesDatos.h"
#include "core/shell/framework/RegistroClases.h"

#include <QApplication>
#include <QTest>

namespace
{

// Adds to the base fixture one goods code, 8471, and the table for grid layouts. The tests build
// their own windows, queue answers in the sink before the action that asks for them, and then
// check messages and stored rows.
class VentanasIntrastat : public IntrastatTest
{
protected:
    void SetUp() override
    {
        IntrastatTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Maquinas')");
        // Where the grid's layout is kept.
        Tabla("FILTRO");
    }
    // The last message shown, or an empty string when there is none, since last() may not be
    // called on an empty list.
    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    // The items the grid shows, "flow/number" in its order.
    static QString Claves(TfINTRPAR2& w)
    {
        QStringList claves;
        // The walk leaves the table's cursor at the end, so a test that needs a current row
        // afterwards has to call First() again.
        for (w.Table1->First(); !w.Table1->Eof() && !w.Table1->IsEmpty(); w.Table1->Next())
            claves << w.Table1->FieldByName("TipoTransaccion")->AsString() + "/" +
                          w.Table1->FieldByName("NumeroPartida")->AsString();
        return claves.join(",");
    }
};

TEST_P(VentanasIntrastat, CodigosDeMercancia)
{
    TfINTRMERC w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.Caption(), "Intrastat: Maestro de Códigos de Mercancía");
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    // 8471 comes from SetUp, so leaving the key column is refused; 9403 below is free and passes.
    w.Table1->FieldByName("CodigoMercancia")->SetValue("8471");
    EXPECT_FALSE(w.SalirColumna(0));
    EXPECT_EQ(Ultimo(), "¡ Ya existe el registro !");
    w.Table1->FieldByName("CodigoMercancia")->SetValue("9403");
    EXPECT_TRUE(w.SalirColumna(0));
    w.Table1->FieldByName("Descripcion")->SetValue("Muebles");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT CodigoMercancia, Descripcion FROM MERCNCIA ORDER BY CodigoMercancia"),
              "8471,Maquinas\n9403,Muebles");
}

TEST_P(VentanasIntrastat, PartidaNuevaConSusValoresYComprobaciones)
{
    // This item has the very key a new one gets by default (Expedicion, 2024, 3, 1, Normal, 1),
    // which is why the duplicate check further down fires without typing anything.
    Item({1});
    TfINTRPAR2 w;
    // Fixes today's date, because the default year and month are taken from it; with the real
    // clock the expected 2024 and 3 would not hold.
    w.Hoy = [] { return QDate(2024, 3, 15); };
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.Caption(), "Intrastat: Introducción de Partidas");
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w.Table1->FieldByName("TipoTransaccion")->AsString(), "Expedicion");
    EXPECT_EQ(w.Table1->FieldByName("Ejercicio")->AsInteger(), 2024);
    EXPECT_EQ(w.Table1->FieldByName("Mes")->AsInteger(), 3);
    EXPECT_EQ(w.Table1->FieldByName("NumeroPeriodo")->AsString(), "1");
    EXPECT_EQ(w.Table1->FieldByName("Caracter")->AsString(), "Normal");
    EXPECT_EQ(w.Table1->FieldByName("NumeroPartida")->AsInteger(), 1);
    // Columns are addressed by position: 5 is the item number, the last part of the key, and 6 the
    // goods code. Moving columns in the grid would change what these checks mean.
    EXPECT_FALSE(w.SalirColumna(5));
    EXPECT_EQ(Ultimo(), "¡ Ya existe el registro !");
    sink.Clear();
    w.Table1->FieldByName("Mes")->SetValue(0);
    EXPECT_FALSE(w.SalirColumna(2));
    EXPECT_EQ(Ultimo(), "¡ El valor debe estar entre 1 y 9999 !");
    w.Table1->FieldByName("Mes")->SetValue(3);
    // Here the save itself is tried, without leaving the column first: it refuses the number 40000
    // and the table still holds only the first item.
    w.Table1->FieldByName("NumeroPartida")->SetValue(40000);
    EXPECT_FALSE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM INTRSTAT"), "1");
    w.Table1->FieldByName("NumeroPartida")->SetValue(2);
    EXPECT_TRUE(w.SalirColumna(5));
    w.Table1->FieldByName("CodigoMercancia")->SetValue("8471");
    EXPECT_TRUE(w.SalirColumna(6));
    EXPECT_EQ(w.Table1->FieldByName("Descripcion")->AsString(), "Maquinas");
    // An unknown goods code is accepted and leaves the earlier description in place, so the row is
    // saved as 0000 with "Maquinas".
    w.Table1->FieldByName("CodigoMercancia")->SetValue("0000");
    EXPECT_TRUE(w.SalirColumna(6));
    EXPECT_EQ(w.Table1->FieldByName("Descripcion")->AsString(), "Maquinas");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT NumeroPartida, CodigoMercancia, Descripcion FROM INTRSTAT ORDER BY NumeroPartida"),
              "1,84713000,Ordenadores\n2,0000,Maquinas");
}

TEST_P(VentanasIntrastat, ImportarAlbaranesDelMesPreguntado)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta) VALUES ('A', '8471', 1), ('C', '', 1)");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Origen, CodigoEstadoIS) VALUES (1, 'Intracomunitario', 'FR')");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio) VALUES "
             "(7, 1, '2023-11-02', 1, 1)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, Cantidad) VALUES "
             "(7, 1, 'A', 10, 1), (7, 2, 'C', 10, 1)");
    TfINTRPAR2 w;
    w.Hoy = [] { return QDate(2024, 3, 15); };
    // Replaces the calculation of the document total with a fixed 20, the sum of the two lines of
    // 10 inserted above.
    w.Importacion()->TotalDocumento = [](TImportacionIntrastat::TOrigen, int) { return 20.0; };
    w.show();
    QApplication::processEvents();
    // The answers are used in order, year and then month. November 2023 differs from the fixed
    // today, so the result shows that the period comes from the answers.
    sink.Script({"2023", "11"});
    w.pbImportar_Albaranes->click();
    EXPECT_EQ(Ultimo(), "Líneas sin código de mercancía válido, no importadas: 7/2");
    EXPECT_EQ(Filas("SELECT TipoTransaccion, Ejercicio, Mes, NumeroPartida, DocumentoOrigen FROM INTRSTAT"),
              "Expedicion,2023,11,1,7/1");
    // The grid shows the month imported.
    EXPECT_EQ(w.RangoPreseleccionDatosWHERE, "Ejercicio = 2023 AND Mes = 11");
    // The grid was never pre-selected by hand; the import set the range and reloaded it, so the
    // new item is visible.
    EXPECT_EQ(Claves(w), "Expedicion/1");
}

// A wrong year or month is said so and asked again, never replaced by the current one; an
// empty answer imports nothing.
TEST_P(VentanasIntrastat, PeriodoMalRespondidoSePreguntaOtraVez)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta) VALUES ('A', '8471', 1)");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Origen, CodigoEstadoIS) VALUES (1, 'Intracomunitario', 'FR')");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio) VALUES "
             "(7, 1, '2023-11-02', 1, 1)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, Cantidad) VALUES (7, 1, 'A', 10, 1)");
    TfINTRPAR2 w;
    w.Hoy = [] { return QDate(2024, 3, 15); };
    w.Importacion()->TotalDocumento = [](TImportacionIntrastat::TOrigen, int) { return 10.0; };
    w.show();
    QApplication::processEvents();
    // The cases share one window and one table, so their order matters: the first two must leave
    // INTRSTAT empty, and only the last one adds a row. In that one "2O23" and "13" each cause a
    // notice, and the answers after them, 2023 and 11, are taken.
    const struct {
        const char* nombre;
        QStringList respuestas;
        QStringList avisos;
        const char* filas;
    } casos[] = {
        {"empty year", {""}, {}, ""},
        {"empty month", {"2023", ""}, {}, ""},
        {"letter O in the year, then a month too big",
         {"2O23", "2023", "13", "11"},
         {"¡ El ejercicio debe tener 4 cifras !", "¡ El mes debe estar entre 1 y 12 !"},
         "Expedicion,2023,11"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the messages of the case before, which would otherwise be counted among this
        // one's notices.
        sink.Clear();
        sink.Script(c.respuestas);
        w.pbImportar_Albaranes->click();
        QStringList avisos;
        // Only the two period notices begin this way, so other messages kept by the sink do not
        // disturb the comparison.
        for (const auto& e : sink.Shown())
            if (e.text.startsWith("¡ El "))
                avisos << e.text;
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_EQ(Filas("SELECT TipoTransaccion, Ejercicio, Mes FROM INTRSTAT"), c.filas);
    }
}

TEST_P(VentanasIntrastat, LaRejillaEmpiezaVaciaYMuestraLoPreseleccionado)
{
    // One item of each flow, so that a restriction on the flow leaves exactly one of them in the
    // grid.
    Item({1});
    Item({.numero = 2, .tipo = "Importacion"});
    TfINTRPAR2 w;
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.Table1->IsEmpty());
    EXPECT_TRUE(w.pbPreseleccionar->isVisible());
    QString definicion, anteriores;
    QString respuesta = "Importacion|Importacion";
    // Stands in for the from-to dialog: it keeps the definition and earlier values it is given and
    // returns "from|to". It captures by reference, so assigning respuesta later changes the next
    // answer.
    modulo->DialogoDesdeHasta = [&](const QString& p, const QString& v) {
        definicion = p;
        anteriores = v;
        return respuesta;
    };
    w.PreseleccionarDatos1Click();
    EXPECT_TRUE(definicion.contains("Preselección de Datos (INTRSTAT)")) << qPrintable(definicion);
    EXPECT_EQ(Claves(w), "Importacion/2");
    // The button is offered only until a pre-selection has been applied; it was visible while the
    // grid was still empty.
    EXPECT_FALSE(w.pbPreseleccionar->isVisible());
    // The values typed are offered again; a quote in a value only finds nothing.
    respuesta = "Imp'ortacion|Imp'ortacion";
    w.PreseleccionarDatos1Click();
    EXPECT_EQ(anteriores, "Importacion|Importacion");
    // The quote is doubled when the condition is built, so Imp'ortacion is compared as a plain
    // value, matches no item and raises no message.
    EXPECT_EQ(Claves(w), "");
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Ultimo());
    // Cancelling leaves the grid as it was.
    respuesta = "Cancelar\r\n";
    w.PreseleccionarDatos1Click();
    EXPECT_EQ(w.RangoPreseleccionDatosWHERE,
              "TipoTransaccion >= 'Imp''ortacion' AND TipoTransaccion <= 'Imp''ortacion'");
    // Nothing restricted asks first: "NO" keeps the grid, "SI" shows every item by key.
    respuesta = "";
    sink.Script({"NO"});
    w.PreseleccionarDatos1Click();
    EXPECT_EQ(Ultimo(), "No ha realizado ninguna restricción de valores. ¿Desea continuar y presentar todos los "
                        "datos disponibles?");
    EXPECT_EQ(Claves(w), "");
    sink.Script({"SI"});
    w.PreseleccionarDatos1Click();
    EXPECT_EQ(Claves(w), "Expedicion/1,Importacion/2");
    // Claves left the cursor at the end; back on the first row, the key reads as its six parts
    // joined by bars.
    w.Table1->First();
    EXPECT_EQ(w.ClaveActual(), "Expedicion|2024|3|1|Normal|1");
    // The function refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    modulo->DialogoDesdeHasta = nullptr;
}

TEST_P(VentanasIntrastat, LaDisposicionDeLaRejillaSeGuardaYSeRestaura)
{
    // Created with new because closing the window leads to its deferred deletion, which would be
    // wrong for an object on the stack.
    auto* w = new TfINTRPAR2;
    w->show();
    // Takes the goods code from position 6 to the front, a change that is easy to recognise in the
    // next window.
    w->DBGrid1->Columns.Move(6, 0);
    w->DBGrid1->LayoutChanged();
    // Reports the grid as changed by calling the handler directly; the scripted "SI" then answers
    // the question on closing and the layout is stored.
    modulo->GuardarRejillaCambiada(w->DBGrid1, 0, 0);
    sink.Script({"SI"});
    w->Close();
    // No event loop runs here to carry out deferred deletions, so they are sent by hand before the
    // stored layout is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 1);
    // A second window takes the stored layout while it is being built, without being shown;
    // restoring the configuration then deletes the row from FILTRO.
    TfINTRPAR2 otra;
    EXPECT_EQ(otra.DBGrid1->Columns[0]->FieldName, "CodigoMercancia");
    otra.RestaurarConfiguracionRejilla1->Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
}

TEST_P(VentanasIntrastat, UnUsuarioDeSoloLecturaNoImporta)
{
    // The last value is the exact caption of the items window, and it is what makes that window
    // read-only for ANA. Changing the caption would break the match.
    Usuarios({{"ANA", "Normal", "", "", "", "Intrastat: Introducción de Partidas"}});
    const QString antes = CodigoUsuarioActivo;
    // The user must be active before the window is built, because the checks follow its
    // construction directly. The inner block destroys the window while ANA is still active, and
    // the former user is put back afterwards.
    CodigoUsuarioActivo = "ANA";
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta) VALUES ('A', '8471', 1)");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Origen, CodigoEstadoIS) VALUES (1, 'Intracomunitario', 'FR')");
    // The note falls in the month answered below and has a valid goods code, so finding 0 items at
    // the end is due to the missing permission and not to a lack of data.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio) VALUES "
             "(7, 1, '2024-03-02', 1, 1)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, Cantidad) VALUES (7, 1, 'A', 10, 1)");
    {
        TfINTRPAR2 w;
        w.Hoy = [] { return QDate(2024, 3, 15); };
        w.Importacion()->TotalDocumento = [](TImportacionIntrastat::TOrigen, int) { return 10.0; };
        // No input, no adding, no import button; the import itself refuses as well.
        EXPECT_TRUE(w.Table1->ReadOnly());
        EXPECT_FALSE(w.pbAgregar->isEnabled());
        EXPECT_FALSE(w.Agregar->Enabled());
        EXPECT_FALSE(w.pbEliminar->isEnabled());
        EXPECT_TRUE(w.pbRefrescar->isEnabled());
        EXPECT_FALSE(w.pbImportar_Albaranes->isEnabled());
        EXPECT_FALSE(w.pbImportar2_Entradas->isEnabled());
        // Applying a range reloads the grid, which must not give the user back input or the add
        // button.
        w.RangoPreseleccionDatosWHERE = "Ejercicio = 2024";
        w.AplicarRango();
        EXPECT_TRUE(w.Table1->ReadOnly());
        EXPECT_FALSE(w.pbAgregar->isEnabled());
        sink.Script({"2024", "3"});
        // Calls the handler itself, since a click on a disabled button does nothing; this reaches
        // the permission check inside the import.
        w.pbImportar_AlbaranesClick();
        EXPECT_EQ(Ultimo(), "¡ No tiene permiso para importar partidas !");
    }
    CodigoUsuarioActivo = antes;
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM INTRSTAT"), "0");
}

// The description's ellipsis opens the text viewer on the item's description, titled by its goods
// code; what is typed there is saved with the row.
TEST_P(VentanasIntrastat, ElVisorDeTextoEditaLaDescripcion)
{
    Item({1});
    TfINTRPAR2 w;
    w.show();
    // With no range set this loads every item, which gives the grid a current row to work on.
    w.AplicarRango();
    ASSERT_FALSE(w.Table1->IsEmpty());
    // The column is looked up by field name, so the test does not depend on its position.
    const TColumn* desc = nullptr;
    for (int i = 0; i < w.DBGrid1->Columns.Count(); ++i)
        if (w.DBGrid1->Columns[i]->FieldName == "Descripcion")
            desc = w.DBGrid1->Columns[i];
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->ButtonStyle, cbsEllipsis);
    // Has to be registered before the button is pressed, as it acts on the viewer once that is
    // shown. The text goes at the end of "Ordenadores", and Escape closes the viewer and keeps
    // what was typed.
    AlMostrar<TfGENEVMEM>([](TfGENEVMEM* v) {
        EXPECT_EQ(v->Caption(), "Mercancía 84713000 - Descripción");
        v->DBMemo->moveCursor(QTextCursor::End);
        QTest::keyClicks(v->DBMemo, " portatiles");
        QTest::keyClick(v, Qt::Key_Escape);
    });
    w.DBGrid1->OnEditButtonClick(w.DBGrid1);
    // The viewer only changes the row and leaves it in edit; GrabarDatos is what writes it to the
    // table.
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Edicion);
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT Descripcion FROM INTRSTAT"), "Ordenadores portatiles");
}

// A double click puts the row into edit; on the goods-code column it also searches the goods
// codes, and the code chosen brings its description.
TEST_P(VentanasIntrastat, DobleClicBuscaElCodigoDeMercancia)
{
    Item({1});
    Ejecutar("INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('9403', 'Muebles')");
    // Turns the classic search off so that the double click opens TfGENEBUSG, the window driven
    // below.
    ConfiguracionInicio().BusquedaClasicaActivada = "NO";
    TfINTRPAR2 w;
    w.show();
    w.AplicarRango();
    // Column 0 is not the goods code, so the double click only starts the edit and no search
    // window opens. The edit is cancelled before trying column 6.
    w.DBGrid1->SetSelectedIndex(0);
    w.DBGrid1->OnDblClick(w.DBGrid1);
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Edicion);
    w.pbCancelarClick();
    w.DBGrid1->SetSelectedIndex(6);
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->TextoABuscar->SetText("Muebles");
        f->pbBuscar->click();
        // Stops on the row for 9403, since accepting takes the current record; the search result
        // may hold other rows before it.
        for (f->ClientDataSet1->First(); !f->ClientDataSet1->Eof(); f->ClientDataSet1->Next())
            if (f->ClientDataSet1->Fields(0)->AsString() == "9403")
                break;
        f->pbAceptar->click();
    });
    w.DBGrid1->OnDblClick(w.DBGrid1);
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Edicion);
    EXPECT_EQ(w.Table1->FieldByName("CodigoMercancia")->AsString() + "|" +
                  w.Table1->FieldByName("Descripcion")->AsString(),
              "9403|Muebles");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT CodigoMercancia, Descripcion FROM INTRSTAT"), "9403,Muebles");
    // The search windows are kept in the class registry and would outlive the test, so both are
    // deleted here. Deleting one that was never created is harmless, as its pointer is null.
    for (const char* clase : {"TfGENEBUSG", "TfGENEBUSQ"})
        delete TRegistroClases::Instance().Instancia(clase).data();
}

// Items are not copied to other companies: the command says so and copies nothing.
TEST_P(VentanasIntrastat, CopiarAOtrasEmpresasNoEstaDisponible)
{
    Item({1});
    TfINTRPAR2 w;
    w.show();
    w.AplicarRango();
    w.CopiarRegistrosaOtrasEmpresas1->OnClick(w.CopiarRegistrosaOtrasEmpresas1);
    EXPECT_EQ(Ultimo(), "Esta opción no está disponible actualmente");
    // Exactly one message means that no question about companies came before the refusal.
    EXPECT_EQ(sink.Shown().size(), 1);
}

TEST_P(VentanasIntrastat, Registradas)
{
    // Enters the windows in the registry under their class names, the names by which they can then
    // be created.
    RegistrarVentanasIntrastat();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfINTRMERC"));
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfINTRPAR2"));
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfINTRPART"));
}

} // namespace

// Runs the whole suite once per engine; without it the TEST_P bodies above would never be
// executed.
INSTANTIATE_FOR_ENGINES(VentanasIntrastat);
