// The SQL console and the runner of saved statements through their real widgets, on both
// engines: the picker shows what the user may use, a change needs "Total" access, data
// modification and the user's "SI"; a title click orders by its column; the runner's prompts,
// their checks, a process confirmed and finished, a query shown.
#include "ConsultasFixture.h"


#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "tools/query/windows/RegistroConsultas.h"
#include "tools/query/windows/TfGENECSQL.h"
#include "tools/query/windows/TfGENEUSQL.h"
#include "tools/query/windows/TfGENEGRAF.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/UiPrueba.h"

#include "core/data/components/SesionDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "platform/report/DestinosInforme.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include "tools/query/ResultadoSQL.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPieSeries>
#include <QTest>
#include <QTimer>

namespace
{

// Each test starts with three rows under 'Prueba', "Fila 0000" to "Fila 0002"; the counts of 3 in
// the tests come from them. Saved statements go into the same table, so a test that counts rows
// has to filter by 'Prueba' or save none.
class VentanasConsultas : public ConsultasVentanasTest
{
protected:
    void SetUp() override
    {
        ConsultasVentanasTest::SetUp();
        // The base can skip or fail and still return here, so the rows are added only if it went
        // through.
        if (IsSkipped() || HasFatalFailure())
            return;
        Filas(3);
    }
    // Read from the table itself and not from a window's result, so it tells what was really
    // stored.
    int Cambiadas() { return Leer("SELECT COUNT(*) FROM FILTRO WHERE Filtro LIKE 'Cambiada'").toInt(); }
};

TEST_P(VentanasConsultas, ConsolaLeeYCambiaSoloConfirmando)
{
    // Saved for ANA alone, who is not the active user here, so the picker below offers one
    // statement and not two.
    Guardar("Solo Ana", "SELECT 1", "UsuariosAutorizados=ANA,");
    Guardar("Todas", "SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'Prueba'");
    TfGENECSQL consola;
    EXPECT_EQ(consola.cbDescripcion->count(), 1);
    EXPECT_EQ(consola.cbDescripcion->currentText(), "Todas");
    // Runs the statement picked when the window opened; nothing has been typed in the editor yet.
    consola.EjecutarConsulta();
    EXPECT_EQ(consola.Datos->RecordCount(), 3);

    const QString cambio = "UPDATE FILTRO SET Filtro = 'Cambiada' WHERE NombreTabla = 'Prueba'";
    consola.mmSentencia->setPlainText(cambio);
    consola.EjecutarConsulta(); // modification off: not even asked
    EXPECT_EQ(Cambiadas(), 0);
    EXPECT_FALSE(MensajeMostrado(TMDConsultas::PreguntaModificacion()));
    // Modification is now on, and from here the user's answer alone decides: "NO" leaves the rows
    // as they were, "SI" changes all three.
    consola.pbEditar->click();
    ASSERT_TRUE(consola.pbEditar->isChecked());
    // Queues the answer before the call, because the question comes up while EjecutarConsulta is
    // running.
    sink.Script({"NO"});
    consola.EjecutarConsulta();
    EXPECT_EQ(Cambiadas(), 0);
    EXPECT_TRUE(MensajeMostrado(TMDConsultas::PreguntaModificacion()));
    sink.Script({"SI"});
    consola.EjecutarConsulta();
    EXPECT_EQ(Cambiadas(), 3);

    // Refused even as a plain read and with modification on.
    consola.mmSentencia->setPlainText("SELECT * FROM REGACCES");
    consola.EjecutarConsulta();
    EXPECT_TRUE(MensajeMostrado("¡No es posible manipular el registro de accesos!"));
}

TEST_P(VentanasConsultas, SoloLecturaNoPuedeActivarLaModificacion)
{
    // The user is set before the window is built, as its buttons already reflect the access when
    // they are first checked.
    CodigoUsuarioActivo = "LECTOR";
    TfGENECSQL consola;
    EXPECT_FALSE(consola.pbEditar->isEnabled());
    consola.mmSentencia->setPlainText("DELETE FROM FILTRO");
    // A "SI" is ready in case the question comes up, so the rows cannot be spared just for want of
    // an answer.
    sink.Script({"SI"});
    consola.EjecutarConsulta();
    // No statement is saved in this test, so the whole table holds just the three rows.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 3);
}

TEST_P(VentanasConsultas, OrdenPorTituloYBusqueda)
{
    TfGENECSQL consola;
    consola.mmSentencia->setPlainText("SELECT Descripcion, NombreTabla\nFROM FILTRO\nORDER BY NombreTabla");
    consola.EjecutarConsulta();
    // The clause in the editor is replaced, not added to, and the statement is run again: the
    // first row read below is already in the new order.
    consola.OrdenarPorColumna(0);
    EXPECT_EQ(consola.mmSentencia->toPlainText(), "SELECT Descripcion, NombreTabla\nFROM FILTRO\nORDER BY Descripcion");
    EXPECT_EQ(consola.Datos->RowValue(0, 0).toString(), "Fila 0000");
    // The clause goes together with the line break before it, and the rest of the text keeps its
    // layout.
    consola.CancelarOrdenadoPor();
    EXPECT_EQ(consola.mmSentencia->toPlainText(), "SELECT Descripcion, NombreTabla\nFROM FILTRO");
    consola.BuscarValor(0, "Fila 0002");
    // The search moves the current record, so the field now reads the row found.
    EXPECT_EQ(consola.Datos->Fields(0)->AsString(), "Fila 0002");
    consola.BuscarValor(0, "Ninguna");
    EXPECT_TRUE(MensajeMostrado("No se ha encontrado ninguna coincidencia"));
}

TEST_P(VentanasConsultas, EjecutorConPeticionesYProcesos)
{
    // Desde comes first and last, so there are four boxes and three prompts to show. The text in
    // brackets is the first one's starting value.
    Guardar("Tres", "SELECT * FROM FILTRO WHERE NombreTabla = 'Prueba' AND Descripcion >= :$Desde(Fila) AND Descripcion <> :$Otra "
                    "AND Descripcion <> :$Mas AND Descripcion <> :$Desde");
    TfGENEUSQL tres;
    tres.EjecutarConsultaSQL("Tres");
    ASSERT_TRUE(tres.EsConsultaInteractiva);
    EXPECT_EQ(tres.PanelInterior->width(), 494);
    // Two rows of 24 plus 2 make 50 for three visible prompts, so they are laid out more than one
    // to a row.
    EXPECT_EQ(tres.PanelInterior->height(), 24 * 2 + 2);
    ASSERT_EQ(tres.edParametros.size(), 4);
    EXPECT_FALSE(tres.edParametros[3]->isVisibleTo(&tres));
    EXPECT_EQ(tres.edParametros[0]->text(), "Fila");
    tres.pbAplicar->click();
    // Otra and Mas are left empty and Desde keeps "Fila". The three descriptions sort after "Fila"
    // and differ from it and from an empty text, so all three rows pass.
    EXPECT_EQ(tres.Datos->RecordCount(), 3);

    Guardar("Fecha", "SELECT COUNT(*) FROM FILTRO WHERE :&Dia(DiaActual) IS NOT NULL");
    TfGENEUSQL fecha;
    fecha.EjecutarConsultaSQL("Fecha");
    EXPECT_EQ(fecha.edParametros[0]->text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    fecha.edParametros[0]->setText("01/01/1890");
    // A refused date returns an empty text here, so the caller learns of it from the message and
    // from the result staying closed.
    EXPECT_TRUE(fecha.EjecutarConsulta().isEmpty());
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Dia es incorrecta! Repita por favor."));
    EXPECT_FALSE(fecha.Datos->Active());

    Guardar("Cambiar", "UPDATE FILTRO SET Filtro = 'Cambiada' WHERE NombreTabla = :$Tipo");
    TfGENEUSQL proceso;
    proceso.EjecutarConsultaSQL("Cambiar");
    // The title speaks of a process and not of a query because the saved statement is a change.
    EXPECT_EQ(proceso.lbTitulo->Caption(), "Introduzca los datos para realizar el proceso");
    proceso.edParametros[0]->setText("Prueba");
    sink.Script({"SI"});
    proceso.pbAplicar->click();
    EXPECT_EQ(Cambiadas(), 3);
    EXPECT_TRUE(MensajeMostrado("El proceso ha finalizado correctamente"));

    // A saved change without variables asks before it runs.
    Guardar("Borrar", "DELETE FROM FILTRO WHERE NombreTabla = 'Prueba'");
    // The same question was shown for the process above; without clearing it, the check below
    // could find the old one.
    sink.Clear();
    // With no variables to ask for, the statement goes ahead inside EjecutarConsultaSQL, so the
    // answer has to be queued before that call.
    sink.Script({"NO"});
    TfGENEUSQL borrar;
    borrar.EjecutarConsultaSQL("Borrar");
    EXPECT_TRUE(MensajeMostrado(TMDConsultas::PreguntaModificacion()));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'Prueba'").toInt(), 3);

    // Restricted to another user: refused when it runs.
    Guardar("Ajena", "SELECT 1", "UsuariosAutorizados=OTRO,");
    // The restriction is checked by the runner itself and does not depend on a picker having
    // hidden the statement.
    TfGENEUSQL ajena;
    ajena.EjecutarConsultaSQL("Ajena");
    EXPECT_TRUE(MensajeMostrado("¡Vd. no tiene acceso a la consulta!"));
}

// Data modification on, the rows edited in the grid go back to their table by the key they
// were read with, all or none; a result that is not one table with its whole key is refused.
TEST_P(VentanasConsultas, EjecutorGuardaLosCambiosPorClave)
{
    Guardar("Editable", "SELECT NombreTabla, Descripcion, Filtro FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion");
    TfGENEUSQL ejecutor;
    ejecutor.EjecutarConsultaSQL("Editable");
    ASSERT_EQ(ejecutor.Datos->RecordCount(), 3);
    EXPECT_TRUE(ejecutor.Rejilla->ReadOnly());
    EXPECT_FALSE(ejecutor.pbGuardar_Cambios->isEnabled());
    // Pressing the button only announces the change of mode; the grid opens for editing once the
    // query has been run again.
    ejecutor.pbEditar->click();
    EXPECT_TRUE(MensajeMostrado("Para hacer efectiva la activación de la Modificación de Datos"));
    ejecutor.pbEjecutar->click();
    ASSERT_FALSE(ejecutor.Rejilla->ReadOnly());
    ASSERT_TRUE(ejecutor.pbGuardar_Cambios->isEnabled());
    // Edits one row of the result. Rows count from 1, so row 1 is "Fila 0000". Post keeps the
    // change in the dataset; the table sees nothing before GuardarCambios.
    auto editar = [&](int fila, const char* campo, const char* valor) {
        ejecutor.Datos->SetRecNo(fila);
        ejecutor.Datos->Edit();
        ejecutor.Datos->FieldByName(campo)->SetAsString(valor);
        ejecutor.Datos->Post();
    };
    // Row 1 is edited twice before saving. Both changes must reach the one stored row, so 'Uno' is
    // then found under the new name.
    editar(1, "Filtro", "Uno");
    editar(1, "Descripcion", "Renombrada"); // the key itself, found by the value it was read with
    editar(2, "Filtro", "Dos");
    ASSERT_TRUE(ejecutor.GuardarCambios());
    EXPECT_EQ(Leer("SELECT Filtro FROM FILTRO WHERE Descripcion = 'Renombrada'").toString(), "Uno");
    EXPECT_EQ(Leer("SELECT Filtro FROM FILTRO WHERE Descripcion = 'Fila 0001'").toString(), "Dos");

    // A row gone meanwhile: nothing of the batch stays.
    editar(2, "Filtro", "Otra vez");
    // Row 2 can still be saved, but row 3 is about to lose its stored row. Saving stops there, and
    // row 2 must be back at "Dos" although its own change was valid.
    editar(3, "Filtro", "Tres");
    Ejecutar("DELETE FROM FILTRO WHERE Descripcion = 'Fila 0002'");
    EXPECT_FALSE(ejecutor.GuardarCambios());
    EXPECT_TRUE(MensajeMostrado("¡El registro ha sido eliminado o modificado por otro usuario!"));
    EXPECT_EQ(Leer("SELECT Filtro FROM FILTRO WHERE Descripcion = 'Fila 0001'").toString(), "Dos");

    Guardar("Sin clave", "SELECT Descripcion, Filtro FROM FILTRO WHERE NombreTabla = 'Prueba'");
    TfGENEUSQL sinClave;
    // Switched on before the first run, so the result opens ready for editing and needs no second
    // run.
    sinClave.pbEditar->setChecked(true);
    sinClave.EjecutarConsultaSQL("Sin clave");
    sinClave.Datos->Edit();
    sinClave.Datos->FieldByName("Filtro")->SetAsString("Nada");
    sinClave.Datos->Post();
    // The query reads Descripcion without NombreTabla, so the key is not whole and no row could be
    // told apart for certain; nothing is written.
    EXPECT_FALSE(sinClave.GuardarCambios());
    EXPECT_TRUE(MensajeMostrado(TMDConsultas::AvisoSinTablaUnica()));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Filtro = 'Nada'").toInt(), 0);
}

// Variables that cannot each name a box are refused before any prompt shows.
TEST_P(VentanasConsultas, EjecutorRechazaNombresQueNoNombranUnaCasilla)
{
    // The first case uses one name for two kinds, $ and #, which would need two different boxes.
    // The same name with the same sign is a plain repeat and is accepted, as the last statement of
    // this test shows.
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT 1 FROM FILTRO WHERE Descripcion = :$Codigo OR NombreTabla = :#Codigo", "tienen el mismo nombre"},
        {"SELECT 1 FROM FILTRO WHERE Descripcion = :$pbSalir", "no es válido"},
        {"SELECT 1 FROM FILTRO WHERE Descripcion = :$Fecha_Desde", "no es válido"},
    };
    int n = 0;
    for (const auto& [sentencia, aviso] : casos) {
        // The number gives each saved statement its own description, so that a case loads its own
        // text and not the one before it.
        const QString descripcion = QStringLiteral("Mala %1").arg(++n);
        Guardar(descripcion, sentencia);
        sink.Clear();
        TfGENEUSQL ejecutor;
        ejecutor.EjecutarConsultaSQL(descripcion);
        EXPECT_TRUE(MensajeMostrado(aviso)) << sentencia;
        // Not a single box is made, so the refusal comes before the prompts are built.
        EXPECT_TRUE(ejecutor.edParametros.isEmpty()) << sentencia;
    }
    Guardar("Buena", "SELECT 1 FROM FILTRO WHERE Descripcion = :$Codigo OR NombreTabla = :$Codigo");
    sink.Clear();
    TfGENEUSQL buena;
    buena.EjecutarConsultaSQL("Buena");
    // The repeat has its box as well, so two are expected for one name.
    EXPECT_EQ(buena.edParametros.size(), 2);
    EXPECT_FALSE(MensajeMostrado("Cambie su nombre"));
}

// While it runs: the status bar with variables, the progress window without.
TEST_P(VentanasConsultas, EjecutorDiceQueEstaEjecutando)
{
    Guardar("Con", "SELECT Descripcion FROM FILTRO WHERE NombreTabla = :$Tipo");
    Guardar("Sin", "SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'Prueba'");
    TfGENEUSQL con;
    con.EjecutarConsultaSQL("Con");
    QString estado;
    // AfterOpen is called while the query is still being run, the one moment at which the text can
    // be caught; by the time click() returns the bar is empty again.
    con.Datos->AfterOpen = [&](TDataSet*) { estado = con.StatusBar1->SimpleText(); };
    con.edParametros[0]->setText("Prueba");
    con.pbAplicar->click();
    EXPECT_EQ(estado, "Ejecutando la consulta...");
    EXPECT_GE(con.width(), 640);
    // The window must be at least 640 wide and also leave 40 beyond the panel of prompts,
    // whichever asks for more.
    EXPECT_GE(con.width(), con.PanelInterior->width() + 40);
    EXPECT_TRUE(con.StatusBar1->SimpleText().isEmpty());
    EXPECT_TRUE(con.pbExportar->isEnabled());

    TfGENEUSQL sin;
    bool progreso = false;
    // Has to be set before EjecutarConsultaSQL, since a statement without variables runs inside
    // that call.
    sin.Datos->AfterOpen = [&](TDataSet*) { progreso = TProgreso::Instance().Ventana() != nullptr; };
    sin.EjecutarConsultaSQL("Sin");
    EXPECT_TRUE(progreso);
    EXPECT_EQ(TProgreso::Instance().Ventana(), nullptr);
    EXPECT_EQ(sin.Datos->RecordCount(), 3);
}

// The console's result to text, to a workbook read back by openpyxl and printed to a PDF read
// back by pdftotext.
TEST_P(VentanasConsultas, ConsolaExportaEImprime)
{
    // The exit code of a bare import tells whether the library is there before any window is
    // opened.
    TV_REQUIERE(EjecutarHerramienta("/usr/bin/python3", {"-c", "import openpyxl"}).Codigo == 0, "python3-openpyxl");
    TV_REQUIERE_PROGRAMAS("pdftotext");
    TTempFolder carpeta;
    QString elegido;
    // Takes the place of the file dialog. It captures elegido by reference, so changing the
    // variable later changes the file the next export writes to.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return elegido; };
    TfGENECSQL consola;
    // There is no result yet, so there is nothing to export.
    EXPECT_FALSE(consola.pbExportar->isEnabled());
    consola.mmSentencia->setPlainText("SELECT Descripcion, NombreTabla FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion");
    consola.EjecutarConsulta();
    ASSERT_TRUE(consola.pbExportar->isEnabled());
    ASSERT_TRUE(consola.pbExcel->isEnabled());

    elegido = carpeta.Path() + "/sql.txt";
    sink.Script({"NO"});
    consola.pbExportar->click();
    QFile texto(elegido);
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    // The text file is read in the system's local encoding.
    const QString contenido = QString::fromLocal8Bit(texto.readAll());
    EXPECT_TRUE(contenido.contains("Fila 0000")) << qPrintable(contenido);
    // Once for each row; the headings do not contain the word.
    EXPECT_EQ(contenido.count("Prueba"), 3);

    elegido = carpeta.Path() + "/sql.xlsx";
    sink.Script({"SI", "NO"});
    consola.pbExcel->click();
    // Prints the cells of the active sheet row by row, joined by bars, so headings, values and
    // order are all compared as one line of text.
    const auto libro = EjecutarHerramienta(
        "/usr/bin/python3", {"-c",
                             "import sys, openpyxl\n"
                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                             "print('|'.join(str(c.value) for fila in ws.iter_rows() for c in fila))",
                             elegido});
    ASSERT_EQ(libro.Codigo, 0);
    // The heading NombreTabla comes out as "Nombre Tabla", split at its capital, while the values
    // are as stored.
    EXPECT_EQ(QString::fromUtf8(libro.Salida).trimmed(),
              "Descripcion|Nombre Tabla|Fila 0000|Prueba|Fila 0001|Prueba|Fila 0002|Prueba");

    const QString pdf = carpeta.Path() + "/sql.pdf";
    // Both print hooks write the same PDF, so the test holds whichever way the button takes to
    // print.
    modulo->DialogoImpresion = [&](TInforme& informe) { return EjecutarInforme::Pdf(informe, pdf) > 0; };
    modulo->ImprimirInformeEn = [&](TInforme& informe, const QString&) { return EjecutarInforme::Pdf(informe, pdf) > 0; };
    sink.Script({"NO"});
    consola.pbImprimir2_Apaisado->click();
    const QString impreso = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(impreso.contains("Fila 0002")) << qPrintable(impreso);
    // The hooks capture local variables, so they must be gone before the test returns.
    modulo->DialogoImpresion = nullptr;
    modulo->ImprimirInformeEn = nullptr;
    modulo->DialogoArchivo = nullptr;
}

// The insertion lists: a table's fields through the catalogue, in the server's order, and the
// words and fields added to the editor's last line.
TEST_P(VentanasConsultas, ConsolaInsertaTablasCamposYPalabras)
{
    TfGENECSQL consola;
    // isVisibleTo, because the console is not shown and isVisible() would be false in any case.
    EXPECT_FALSE(consola.PanelInserciones->isVisibleTo(&consola));
    consola.PosicionaPanelInserciones(consola.lbCampos);
    EXPECT_TRUE(consola.PanelInserciones->isVisibleTo(&consola));
    // The list is replaced with two known tables. Choosing the second is what fills the list of
    // fields.
    consola.lbTablas->clear();
    consola.lbTablas->addItems({"CLIENTE", "FILTRO"});
    consola.lbTablas->setCurrentRow(1);
    QStringList campos;
    for (int i = 0; i < consola.lbCampos->count(); ++i)
        campos << consola.lbCampos->item(i)->text();
    // This is the order of the table's columns; an alphabetical list would start with Descripcion.
    EXPECT_EQ(campos.join(","), "NombreTabla,Descripcion,Filtro,Instrucciones");
    consola.mmSentencia->setPlainText("SELECT ");
    consola.lbCampos->setCurrentRow(0);
    // Each field is added with the alias T1 and a comma after it, before any table has been
    // chosen.
    consola.InsertarDesde(consola.lbCampos);
    consola.lbCampos->setCurrentRow(1);
    consola.InsertarDesde(consola.lbCampos);
    consola.lbComandos->setCurrentRow(int(consola.lbComandos->count()) - 1); // SUM( )
    // Only the row current at the time of inserting counts; moving past SUM( ) adds nothing to the
    // text.
    consola.lbComandos->setCurrentRow(2);                                  // FROM
    consola.InsertarDesde(consola.lbComandos);
    consola.InsertarDesde(consola.lbTablas);
    // FROM takes away the comma left after the last field and starts an indented line. The table
    // then brings the alias T1 that the fields already use, so the statement can run as it stands.
    EXPECT_EQ(consola.mmSentencia->toPlainText(), "SELECT T1.NombreTabla, T1.Descripcion \n    FROM FILTRO T1 ");
    consola.EjecutarConsulta();
    EXPECT_EQ(consola.Datos->RecordCount(), 3);
    // Running the statement also puts the panel away.
    EXPECT_FALSE(consola.PanelInserciones->isVisibleTo(&consola));
    // A field list left open loses its last comma in the editor.
    consola.mmSentencia->setPlainText("SELECT\nT1.Descripcion, ");
    consola.EjecutarConsulta();
    EXPECT_EQ(consola.mmSentencia->toPlainText(), "SELECT\nT1.Descripcion ");

    // The panel follows the cursor while dragged.
    consola.PosicionaPanelInserciones(nullptr);
    // The starting place is kept so that the check is about the distance moved, wherever the panel
    // opens.
    const QPoint antes = consola.PanelInserciones->pos();
    // The position inside the panel is 5,5 for all the events and just the position on the screen
    // changes, so the move has to be worked out from the latter.
    auto raton = [&](QEvent::Type tipo, QPoint donde, Qt::MouseButton boton) {
        QMouseEvent e(tipo, QPointF(5, 5), QPointF(donde), boton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(consola.PanelInserciones, &e);
    };
    raton(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    raton(QEvent::MouseMove, {130, 90}, Qt::NoButton);
    raton(QEvent::MouseButtonRelease, {130, 90}, Qt::LeftButton);
    // From 100,100 to 130,90 the mouse goes 30 to the right and 10 up, and the panel with it.
    EXPECT_EQ(consola.PanelInserciones->pos(), antes + QPoint(30, -10));
}

// Only the database of a company the user may use; the statements then run on it.
TEST_P(VentanasConsultas, ConsolaCambiaSoloABasesPermitidas)
{
    Tabla("EMPRESA");
    // The companies are listed in the general database, where the new one has to be entered before
    // its own database is made.
    ASSERT_TRUE(General().Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (2, 'Dos')").ok);
    const QString otra = BaseEmpresa2({"FILTRO"});
    // The last value is the company this user may work with: number 2.
    Usuarios({TUsuario("DOS", "Normal", {}, {}, {}, {}, {}, "2")});
    // Opened while the usual user is still active, who has no access to company 2.
    TfGENECSQL ajena;
    const QString propia = ajena.NombreBaseDatos;
    sink.Script({otra});
    ajena.CambiarBaseDatos();
    EXPECT_TRUE(MensajeMostrado("¡No tiene acceso a la base de datos indicada!"));
    // After a refusal the console stays on the database it had.
    EXPECT_EQ(ajena.NombreBaseDatos, propia);

    CodigoUsuarioActivo = "DOS";
    TfGENECSQL consola;
    sink.Clear();
    // The name is given in lower case and accepted, so case does not matter when it is looked up.
    sink.Script({otra.toLower()});
    consola.CambiarBaseDatos();
    EXPECT_FALSE(MensajeMostrado("¡No tiene acceso"));
    EXPECT_EQ(consola.NombreBaseDatos.toUpper(), otra.toUpper());
    consola.mmSentencia->setPlainText("SELECT COUNT(*) AS N FROM FILTRO");
    consola.EjecutarConsulta();
    ASSERT_TRUE(consola.Datos->Active());
    EXPECT_EQ(consola.Datos->Fields(0)->AsInteger(), 0); // company 2 holds no statement
}

// Zoom, the filters of the grid's menu, the row clipboard keys, memo cells, the font and the
// users allowed kept in the settings, and the settings copied to another statement.
TEST_P(VentanasConsultas, ConsolaRejillaYConfiguracion)
{
    Guardar("Todas", "SELECT Descripcion, NombreTabla FROM FILTRO WHERE NombreTabla = 'Prueba'");
    Guardar("Otra", "SELECT 1");
    Usuarios({TUsuario("CONF", "Configurador")});
    // Set before the console is built, so that it opens with this user's access.
    CodigoUsuarioActivo = "CONF";
    TfGENECSQL consola;
    consola.cbDescripcion->setCurrentText("Todas");
    // Picking a description by code does not stand in for loading it; this call puts its text in
    // the editor.
    consola.CargarSentencia();
    // The first click hides the statement to leave the room to the grid, the second brings it
    // back.
    consola.pbGrid->click();
    EXPECT_FALSE(consola.PanelSentencia->isVisibleTo(&consola));
    consola.pbGrid->click();
    EXPECT_TRUE(consola.PanelSentencia->isVisibleTo(&consola));

    consola.EjecutarConsulta();
    ASSERT_EQ(consola.Datos->RecordCount(), 3);
    // The filter works on the selected column, here Descripcion, and asks for the value to
    // compare.
    consola.Rejilla->SetSelectedIndex(0);
    auto* igual = consola.findChild<TMenuItem*>("FiltrarRegistrosporValorIgualA");
    ASSERT_TRUE(igual);
    sink.Script({"Fila 0001"});
    // The menu item's handler is called directly; the menu itself is not opened.
    igual->OnClick(igual);
    EXPECT_EQ(consola.Datos->RecordCount(), 1);
    auto* cancelar = consola.findChild<TMenuItem*>("CancelarFiltros1");
    cancelar->OnClick(cancelar);
    EXPECT_EQ(consola.Datos->RecordCount(), 3);

    // The buffer is shared by all windows and outlives them, so text left by another test could
    // pass the check below.
    TModuloDatos::BufferRegistro.clear();
    consola.Datos->First();
    QKeyEvent copiar(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The key goes to the console and not to the grid, so the copy works without the grid having
    // the focus.
    QApplication::sendEvent(&consola, &copiar);
    EXPECT_TRUE(TModuloDatos::BufferRegistro.contains("Fila 0000")) << qPrintable(TModuloDatos::BufferRegistro);

    Ejecutar("UPDATE FILTRO SET Filtro = ? WHERE Descripcion = 'Fila 0000'", {QString("linea 1\nlinea 2")});
    consola.mmSentencia->setPlainText("SELECT Filtro FROM FILTRO WHERE Descripcion = 'Fila 0000'");
    consola.EjecutarConsulta();
    ASSERT_TRUE(consola.Datos->Fields(0)->IsMemo());
    // A memo cannot be read whole in a cell, so its column offers the button that opens it apart.
    EXPECT_EQ(consola.Rejilla->Columns[0]->ButtonStyle, cbsEllipsis);

    // Answers the dialog in the user's place. The cast holds because the click below opens the
    // font dialog and no other, and the hook is removed right after it.
    TCommonDialog::Respondedor = [](TCommonDialog& d) {
        auto& f = static_cast<TFontDialog&>(d);
        f.Font = QFont("Courier New", 12);
        f.Font.setBold(true);
        return true;
    };
    consola.pbFont->click();
    TCommonDialog::Respondedor = nullptr;
    // Name, style, colour and size in that order. The test sets no colour, so Negro is the one the
    // dialog already had.
    EXPECT_TRUE(consola.ListaInstrucciones.contains("Font=Courier New,fsBold,Negro,12"))
        << qPrintable(consola.ListaInstrucciones.join(" / "));

    ASSERT_TRUE(consola.pbUsuarios_RestringirAcceso->isEnabled());
    QString ofrecidas;
    // Keeps the options offered and returns one chosen line, ending in a line break as a list
    // does.
    modulo->SeleccionOpciones = [&](const QString&, const QString& opciones) {
        ofrecidas = opciones;
        return QString("LECTOR - LECTOR\r\n");
    };
    sink.Script({"SI"});
    consola.pbUsuarios_RestringirAcceso->click();
    EXPECT_TRUE(ofrecidas.contains("LECTOR")) << qPrintable(ofrecidas);
    // Of the line "LECTOR - LECTOR" only the code is kept, followed by a comma.
    EXPECT_TRUE(consola.ListaInstrucciones.contains("UsuariosAutorizados=LECTOR,"));
    // The click also stores the settings with the saved statement, not just in the window's list.
    EXPECT_TRUE(Leer("SELECT Instrucciones FROM FILTRO WHERE Descripcion = 'Todas'").toString().contains("UsuariosAutorizados=LECTOR,"));

    // The same hook now answers another question: which statement receives the settings.
    modulo->SeleccionOpciones = [&](const QString&, const QString&) { return QString("Otra"); };
    sink.Script({"SI"});
    consola.pbCopiar_Configuracion->click();
    modulo->SeleccionOpciones = nullptr;
    // The font was set earlier in this test on "Todas"; finding it on "Otra" shows that the
    // settings went from one to the other.
    EXPECT_TRUE(Leer("SELECT Instrucciones FROM FILTRO WHERE Descripcion = 'Otra'").toString().contains("Font=Courier New"));

    // Copying to other companies asks first; declined, nothing is copied.
    sink.Clear();
    // The answer is queued before the click because the question comes up inside it.
    sink.Script({"NO"});
    consola.pbCopiar2_AOtrasEmpresas->click();
    EXPECT_TRUE(MensajeMostrado("¡Esta opción copiará todos los registros activos de la tabla!"));
}

// With data modification on: "Refrescar" reads the last query again and says nothing when it
// fails; Enter moves on like Tab; a row copied and pasted with Ctrl+Shift+C/V, and a memo
// edited in the text editor, are changes of the result kept to be written back.
TEST_P(VentanasConsultas, ConsolaRefrescaPegaYEditaMemos)
{
    Tabla("MONEDA");
    Ejecutar("UPDATE FILTRO SET Filtro = ? WHERE Descripcion = 'Fila 0000'", {QString("linea 1\nlinea 2")});
    TfGENECSQL consola;
    // Modification is switched on before the first run, so the result opens for editing.
    consola.pbEditar->click();
    ASSERT_TRUE(consola.pbEditar->isChecked());
    consola.mmSentencia->setPlainText("SELECT Descripcion, Filtro FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion");
    consola.EjecutarConsulta();
    ASSERT_EQ(consola.Datos->RecordCount(), 3);
    // Added behind the console's back; its result still has three rows until it is refreshed.
    Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion) VALUES ('Prueba', 'Fila 0003')");
    sink.Clear();
    consola.pbRefrescar->click();
    EXPECT_EQ(consola.Datos->RecordCount(), 4) << "the rows added meanwhile are read again";
    // Reading again must not drop the result back to read only.
    EXPECT_FALSE(consola.Datos->ReadOnly());

    consola.mmSentencia->setPlainText("SELECT Codigo FROM MONEDA");
    consola.EjecutarConsulta();
    ASSERT_TRUE(consola.Datos->Active());
    // Dropped from under the console, so that reading it again fails.
    Ejecutar("DROP TABLE MONEDA");
    sink.Clear();
    consola.pbRefrescar->click();
    EXPECT_TRUE(sink.Shown().empty()) << "a failed refresh is silent";
    // The rows read before the failure stay on screen.
    EXPECT_TRUE(consola.Datos->Active());

    consola.mmSentencia->setPlainText("SELECT Descripcion, Filtro FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion");
    consola.EjecutarConsulta();
    consola.Rejilla->setFocus();
    // The result has two columns, so the first Enter goes from column 0 to 1 and the second passes
    // the end of the row, on to row 1, column 0.
    consola.Rejilla->setCurrentIndex(consola.Rejilla->model()->index(0, 0));
    QTest::keyClick(consola.Rejilla, Qt::Key_Return);
    EXPECT_EQ(consola.Rejilla->currentIndex().column(), 1);
    QTest::keyClick(consola.Rejilla, Qt::Key_Return);
    EXPECT_EQ(consola.Rejilla->currentIndex().row(), 1);
    EXPECT_EQ(consola.Rejilla->currentIndex().column(), 0);

    consola.Datos->First();
    QKeyEvent copiar(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&consola, &copiar);
    // The paste goes over the second row and does not add one. Its first field now reads "Fila
    // 0000", with the row still being edited.
    consola.Datos->Next();
    QKeyEvent pegar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&consola, &pegar);
    EXPECT_EQ(consola.Datos->Fields(0)->AsString(), "Fila 0000");
    // A row posted is written at once; these rows lack the table's key, so it cannot be: the
    // console says so and shows the stored rows again.
    sink.Clear();
    consola.Datos->Post();
    EXPECT_TRUE(MensajeMostrado(TMDConsultas::AvisoSinTablaUnica()));
    // The stored rows are read again after Post has returned, in a turn of the event loop; without
    // this the pasted values could still be there.
    QApplication::processEvents();
    EXPECT_TRUE(consola.Datos->Pendientes().isEmpty());
    consola.Datos->SetRecNo(2);
    // The pasted text is gone and row 2 has its stored value back.
    EXPECT_EQ(consola.Datos->Fields(0)->AsString(), "Fila 0001");

    consola.mmSentencia->setPlainText(
        "SELECT NombreTabla, Descripcion, Filtro FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion");
    // With NombreTabla among the columns the rows carry the whole key, so this time a change can
    // be written.
    consola.EjecutarConsulta();
    consola.Datos->First();
    ASSERT_TRUE(consola.Datos->Fields(2)->IsMemo());
    // The button's handler opens the memo of the selected column, so Filtro has to be the one
    // selected.
    consola.Rejilla->SetSelectedIndex(2);
    // Prepared beforehand, because the text editor opens within the handler's call and has to be
    // filled in and closed for that call to return.
    AlAparecer([](QWidget* w) { return qobject_cast<TfGENEVMEM*>(w) != nullptr; },
               [](QWidget* w) {
                   auto* visor = static_cast<TfGENEVMEM*>(w);
                   EXPECT_TRUE(visor->Caption().startsWith("Consultas SQL; Campo ")) << qPrintable(visor->Caption());
                   // With everything selected, the typed text replaces the two lines and is not
                   // added to them.
                   visor->DBMemo->selectAll();
                   QTest::keyClicks(visor->DBMemo, "otra");
                   visor->close();
               },
               "TfGENEVMEM");
    consola.Rejilla->OnEditButtonClick(consola.Rejilla);
    EXPECT_EQ(consola.Datos->Fields(2)->AsString(), "otra");
    // Nothing is left waiting, so closing the text editor was enough to post the change and write
    // it.
    EXPECT_TRUE(consola.Datos->Pendientes().isEmpty());
    EXPECT_EQ(Leer("SELECT Filtro FROM FILTRO WHERE Descripcion = 'Fila 0000'").toString(), "otra")
        << "the memo edited is written at once";
}

// Import, with data modification on only: the console writes the file's rows to the table in
// one transaction (a row the table refuses leaves none of them); the runner keeps them, as its
// edits, until "Guardar los cambios realizados en la consulta", and two equal rows stay two.
TEST_P(VentanasConsultas, ImportacionDeFilasEnConsolaYEjecutor)
{
    TTempFolder carpeta;
    const QString fichero = carpeta.File("SQL.TXT");
    // Export and import ask for their file through the same hook, so what the console exports is
    // also the file it imports.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return fichero; };
    // A failed ASSERT in here ends the lambda and not the test. Truncating the file leaves in it
    // only the rows of the current step.
    const auto escribir = [&](const QStringList& filas) {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((filas.join("\r\n") + "\r\n").toUtf8());
    };
    // Used by the console and by the runner alike, with the whole key among its columns so that
    // rows can be written.
    const QString sentencia = "SELECT NombreTabla, Descripcion, Filtro FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion";
    TfGENECSQL consola;
    consola.mmSentencia->setPlainText(sentencia);
    consola.EjecutarConsulta();
    EXPECT_EQ(consola.pbImportar->toolTip(), "Importar datos desde un fichero de texto (ASCII)");
    EXPECT_FALSE(consola.pbImportar->isEnabled()) << "data modification off";
    // The file's layout as the console writes it.
    sink.Script({"NO"});
    consola.pbExportar->click();
    QFile exportado(fichero);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    // Each row ends in a line break, so the split would give an empty last piece if it were kept.
    const QStringList filas = QString::fromUtf8(exportado.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // Closed before the same path is opened again for writing.
    exportado.close();
    ASSERT_EQ(filas.size(), 3);
    ASSERT_TRUE(filas[0].contains("Fila 0000")) << qPrintable(filas[0]);
    // Builds a line from the first exported one by changing the description alone. The rest keeps
    // the file's own layout, and each new row differs from the others in its key.
    const auto fila = [&](const QString& descripcion) { return QString(filas[0]).replace("Fila 0000", descripcion); };

    consola.pbEditar->click();
    // Run again so that the result is opened with modification on.
    consola.EjecutarConsulta();
    ASSERT_TRUE(consola.pbImportar->isEnabled());
    // A key already stored: nothing of the file is written.
    escribir({fila("Nueva 1"), fila("Fila 0002")});
    sink.Clear();
    sink.Script({"SI", "SI"});
    consola.pbImportar->click();
    EXPECT_TRUE(MensajeMostrado("¡No ha sido posible grabar el registro!. Motivo: "));
    QApplication::processEvents();
    // "Nueva 1" was valid and came first in the file, yet it is not in the table: the refusal of
    // "Fila 0002" took it back too.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'Prueba'").toInt(), 3);
    // The console shows the three stored rows again, without the two it had taken from the file.
    EXPECT_EQ(consola.Datos->RecordCount(), 3);
    escribir({fila("Nueva 1"), fila("Nueva 2")});
    sink.Script({"SI", "SI"});
    consola.pbImportar->click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Descripcion LIKE 'Nueva %'").toInt(), 2);
    // Three rows from SetUp and two from the file.
    EXPECT_EQ(consola.Datos->RecordCount(), 5);
    EXPECT_TRUE(consola.Datos->Pendientes().isEmpty());
    // Switching modification off disables the import without another run.
    consola.pbEditar->click();
    EXPECT_FALSE(consola.pbImportar->isEnabled()) << "switched off at once";

    Guardar("Editable", sentencia);
    TfGENEUSQL ejecutor;
    // Switched on ahead of the run, so the result and the import button are ready when it opens.
    ejecutor.pbEditar->setChecked(true);
    ejecutor.EjecutarConsultaSQL("Editable");
    ASSERT_TRUE(ejecutor.pbImportar->isEnabled());
    EXPECT_EQ(ejecutor.pbImportar->toolTip(), "Importar los datos desde un fichero de texto (ASCII)");
    escribir({fila("Nueva 3")});
    sink.Script({"SI", "SI"});
    ejecutor.pbImportar->click();
    // The five stored rows and the one from the file, which so far is only in the result.
    EXPECT_EQ(ejecutor.Datos->RecordCount(), 6);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Descripcion = 'Nueva 3'").toInt(), 0) << "kept until saved";
    // Two rows made equal stay two changes: each goes back to its own stored row.
    ejecutor.Datos->SetRecNo(1);
    ejecutor.Datos->Edit();
    ejecutor.Datos->FieldByName("Filtro")->SetAsString("Igual");
    ejecutor.Datos->Post();
    ejecutor.Datos->SetRecNo(2);
    ejecutor.Datos->Edit();
    ejecutor.Datos->FieldByName("Filtro")->SetAsString("Igual");
    ejecutor.Datos->Post();
    // One added row and two edited ones. Counting them before saving shows that the equal values
    // were not merged into one change.
    ASSERT_EQ(ejecutor.Datos->Pendientes().size(), 3);
    ASSERT_TRUE(ejecutor.GuardarCambios());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Descripcion = 'Nueva 3'").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Filtro = 'Igual'").toInt(), 2);
    modulo->DialogoArchivo = nullptr;
}

// The assistant's button: no statement back (none, or a page) keeps the editor and runs nothing.
TEST_P(VentanasConsultas, ConsolaConservaLaSentenciaSinRespuestaDeLaIA)
{
    // The access level is a setting of the whole program. It goes back to "Ninguno" below, so that
    // other tests do not start with the assistant allowed.
    ConfiguracionInicio().NivelAccesoIA = "Total";
    QString origen;
    // Takes the place of the assistant: it keeps the parameters the console sends and answers with
    // a web page, which is not a statement.
    AsignarAbridorIA([&](const QString&, const TDecisionConsultaIA& d) {
        origen = d.Params;
        return QString("<html><body>Hola</body></html>");
    });
    TfGENECSQL consola;
    consola.mmSentencia->setPlainText("SELECT 1 AS N FROM FILTRO");
    consola.pbIA->click();
    // The opener refers to a local variable, so it is taken away as soon as the click is over.
    AsignarAbridorIA(nullptr);
    ConfiguracionInicio().NivelAccesoIA = "Ninguno";
    EXPECT_EQ(origen, "Origen:GetTransactSQL(FullAccess)");
    EXPECT_EQ(consola.mmSentencia->toPlainText(), "SELECT 1 AS N FROM FILTRO");
    // The result stays closed, so the answer was neither put in the editor nor run.
    EXPECT_FALSE(consola.Datos->Active());
    // Nothing, only blanks, or a page: none of them may replace what the user has written.
    for (const char* respuesta : {"", "  ", "<html></html>"})
        EXPECT_FALSE(TMDConsultas::EsSentenciaRespuesta(respuesta)) << respuesta;
    EXPECT_TRUE(TMDConsultas::EsSentenciaRespuesta("SELECT 1"));
}

TEST_P(VentanasConsultas, VentanasRegistradas)
{
    RegistrarConsultas();
    for (const char* clase : {"TfGENECSQL", "TfGENEUSQL"}) {
        // The registry makes the window from its name alone; the unique_ptr owns it and frees it
        // at the end of each turn.
        std::unique_ptr<QWidget> w(TRegistroClases::Instance().CrearVentana(clase, nullptr));
        EXPECT_TRUE(w) << clase;
    }
}

// Covers the whole suite, including the tests written after this line.
INSTANTIATE_FOR_ENGINES(VentanasConsultas);

// The console's chart button opens the program's chart window, which draws the result.
TEST_P(VentanasConsultas, ConsolaAbreElGrafico)
{
    RegistrarConsultas();
    // Puts the chart window behind the module's hook; without it the console's button has nothing
    // to open.
    InstalarDialogosMarco(*modulo);
    ASSERT_TRUE(modulo->VentanaGrafico);
    Tabla("CAMPOUSR", Empresa()); // a table with a number column, where the console reads
    for (int i = 1; i <= 3; ++i)
        Ejecutar("INSERT INTO CAMPOUSR (NombreTabla, NombreCampo, LongitudCampo) VALUES ('T', ?, ?)",
                 {QString("C%1").arg(i), i * 10});
    TfGENECSQL consola;
    consola.mmSentencia->setPlainText("SELECT NombreCampo, LongitudCampo FROM CAMPOUSR ORDER BY NombreCampo");
    consola.EjecutarConsulta();
    ASSERT_TRUE(consola.pbGrafico->isEnabled());
    // Queued before the click. Three rows are read and two values asked for, so the third has to
    // go somewhere else.
    sink.Script({"2", "SI"}); // two values, as a pie
    int porciones = -1;
    QString titulo;
    // The chart window is modal and holds up click() until it closes. The timer runs inside that
    // wait, reads what is needed and closes the window so that the test can go on.
    QTimer::singleShot(0, [&] {
        auto* grafico = qobject_cast<TfGENEGRAF*>(QApplication::activeModalWidget());
        // If some other window is in front, the count stays at -1 and the check after the click
        // fails.
        if (!grafico)
            return;
        titulo = grafico->DatosGrafico;
        // value(0) gives null for an empty list, so a chart without series leaves the count at -1
        // and does not read past the end.
        if (auto* tarta = qobject_cast<QPieSeries*>(grafico->Series.value(0)))
            porciones = tarta->count();
        grafico->close();
    });
    consola.pbGrafico->click();
    EXPECT_TRUE(titulo.startsWith("Titulo=LongitudCampo;Tipo=Tarta;")) << qPrintable(titulo);
    EXPECT_EQ(porciones, 3); // two values and "Otros"
    // The hook belongs to the module, so it is emptied again after use.
    modulo->VentanaGrafico = nullptr;
}

// Past its first question the copy takes the statements this user may use, and no others,
// to the company chosen.
TEST_P(VentanasConsultas, CopiaAOtraEmpresaLasConsultasDelUsuario)
{
    // One statement open to all and one kept for LUIS; the user copying is neither LUIS nor on any
    // other list.
    Guardar("Todas", "SELECT 1");
    Guardar("Solo Luis", "SELECT 2", "UsuariosAutorizados=LUIS,");
    const QString otra = EmpresaDestinoCopia({"FILTRO"}); // the active user is now ANA
    TfGENECSQL consola;
    // The click is made inside the helper, which takes it through the choice of company 2.
    CopiarAEmpresa2([&] { consola.pbCopiar2_AOtrasEmpresas->click(); });
    // Read straight from the other company's table. Exactly one row means that the statement of
    // LUIS was left behind, and the description below tells which one went.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.FILTRO").toInt(), 1);
    EXPECT_EQ(Leer("SELECT Descripcion FROM " + otra + ".dbo.FILTRO").toString(), "Todas");
}

} // namespace
