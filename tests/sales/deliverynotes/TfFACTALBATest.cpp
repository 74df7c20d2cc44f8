// The delivery-note window driven as a real widget over both engines: browsing, a new note with
// two lines posted through the services, its totals, the carrier fields frozen by a shipment,
// the remarks of a partly invoiced note; one screenshot is kept.
#include "AlbaranesFixture.h"
#include "core/dialogs/masters/EntradaLineasDocumento.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/TextosINI.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/deliverynotes/TfFACTALBA.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// Each test starts from notes 3 and 4, both without lines, and a window already showing them.
// Several checks rest on that: the next free number is 5, the window opens on 4, and a count of
// ALBARAN gives 2.
class VentanaAlbaranes : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // one has to look for it and stop before it writes notes or builds a window.
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(3);
        Albaran(4);
        w = std::make_unique<TfFACTALBA>();
        // The window has a service object of its own, apart from the fixture's `servicio`. It gets
        // the same Enlaces before a line is posted, so that both work through the same links.
        w->Servicio().Enlaces = servicio->Enlaces;
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the base TearDown. Left to the destructor of the test, it would
        // still be alive, with its tables and links, while the fixture takes its own things down.
        w.reset();
        AlbaranesTest::TearDown();
    }
    // Enters one line in the note the window stands on and posts it with the same button that
    // saves the header. The header must be saved beforehand. A refused line is not reported here,
    // so the caller checks LALBARAN itself.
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
    // With notes 3 and 4 alone, first goes from 4 to 3 and next returns to 4, so each button has
    // to move the cursor for its check to pass.
    w->pbPrimeroClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 3);
    w->pbSiguienteClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 4);
}

TEST_P(VentanaAlbaranes, NuevoAlbaranConDosLineasYSusTotales)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // The number is given when the insertion starts, before anything is saved: the highest note is
    // 4, so the new one is 5. The SQL checks further down look for it under that number.
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 5);
    w->EditCodigoCliente->setText("1");
    w->Table1->FieldByName("CodigoCliente")->SetValue(1);
    // The focus does not move in this test, so the customer's check is called directly. It also
    // brings the customer's payment method 3 and carriage terms into the header, as the next two
    // checks show.
    ASSERT_TRUE(w->SalirCliente());
    EXPECT_EQ(w->Table1->FieldByName("CodigoFPago")->AsInteger(), 3);
    EXPECT_EQ(w->Table1->FieldByName("TipoPortes")->AsString(), "Pagados");
    w->pbConformeClick();
    // The lines hang on a header that is in the database, so the test stops here if the post left
    // the note in insertion.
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
    // The label is compared with the total that the invoicing routine computes for the same note,
    // not with a fixed figure. Both must agree, whatever taxes enter in it. The Spanish locale
    // gives the decimal comma that the label uses.
    EXPECT_EQ(w->LabelTotalAlbaran->text(), QLocale(QLocale::Spanish).toString(t[7], 'f', 2));
    // The quantity shows the article's unit, read once per article.
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Caj' WHERE Codigo = 'A'");
    EXPECT_EQ(w->TextoCantidad("A", 2), "2,00 Caj");
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Ud' WHERE Codigo = 'A'");
    // The table says Ud again by now. Caj shows that the unit kept from the first call is used, so
    // a change of unit does not reach a window that has already read the article.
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
    // The scripted NO makes the post return false. The line is still open then, so it has to be
    // cancelled before the rows are counted: two lines remain, as before.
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

    // The folder lies beside the directory of the executable and is created if it is missing. Each
    // engine writes the same file name, so the picture of the last run is the one that stays.
    const QString carpeta = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../screenshots");
    QDir().mkpath(carpeta);
    w->resize(1200, 700);
    // The resize takes effect through events; they are run here so that the picture is taken with
    // the controls laid out at the new size.
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(carpeta + "/introduccion-albaranes.png"));
}

TEST_P(VentanaAlbaranes, EliminacionMultipleBorraComoLaIndividual)
{
    // Note 3 is invoiced; note 4 has two lines whose sales took their stock.
    LineaAlbaran(3, 1, 5, 21, "A", 901);
    // Stock must really move in this test, so the program's own movement link is set in both
    // services: the fixture's and the window's each hold their own Enlaces.
    servicio->Enlaces.InsertarMovimientoAlbaran = enlacesPrograma.InsertarMovimientoAlbaran;
    w->Servicio().Enlaces.InsertarMovimientoAlbaran = enlacesPrograma.InsertarMovimientoAlbaran;
    const double stock = almacen->StockArticulo("A");
    ASSERT_TRUE(Grabar(4, NuevaLinea(1, "A", 2, 10))) << qPrintable(ultimoError);
    ASSERT_TRUE(Grabar(4, NuevaLinea(2, "A", 3, 5))) << qPrintable(ultimoError);
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 4").toInt(), 2);
    // Without this check the comparison at the end would prove nothing: a stock that had not moved
    // would also be equal to the starting one.
    ASSERT_NE(almacen->StockArticulo("A"), stock);
    // The two lines were saved through the fixture, behind the window's back, so its tables are
    // read again before the deletion starts.
    w->pbRefrescarClick();
    QString detalle;
    modulo->VisorDetalle = [&detalle](const QString&, const QString& d) { detalle = d; };

    // The notes' own question comes after the framework's two; declined, nothing goes.
    sink.Script({"SI", "SI", "NO"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(sink.Shown().last().text,
              "Los albaranes ya facturados no serán eliminados. ¿Desea continuar de todas formas?");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN").toInt(), 2);

    // Each note goes as Eliminar deletes it: note 4 with its lines and their movements, which
    // gives its stock back; invoiced note 3 stays whole and is listed at the end.
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(Texto("SELECT NumeroAlbaran FROM ALBARAN"), "3");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 4").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 4").toInt(), 0);
    // The 2 and 3 units sold by note 4 are back, so the stock is exactly the one read before the
    // lines were saved.
    EXPECT_EQ(almacen->StockArticulo("A"), stock);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 3").toInt(), 1);
    EXPECT_TRUE(detalle.contains("No se puede eliminar el albarán Nº: 3 por estar ya facturado."))
        << qPrintable(detalle);
    // Note 4 was the last one and is gone; the window must stand on the note that remains and not
    // on a deleted record.
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 3);
}

TEST_P(VentanaAlbaranes, ConExpedicionNoSeCambiaElTransportista)
{
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'ENV-1', CodigoTransporte = 2 WHERE NumeroAlbaran = 4");
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroAlbaran", 4);
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoTransporte")->SetValue(7);
    // The refusal comes on the write to the field, without waiting for a post. Pending events are
    // run before the state is read; by then the edit has been dropped and the carrier is 2 again.
    EXPECT_TRUE(MensajeMostrado("No se puede modificar el transportista"));
    QApplication::processEvents();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(w->Table1->FieldByName("CodigoTransporte")->AsInteger(), 2);
    // Without a shipment the carrier changes.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '' WHERE NumeroAlbaran = 4");
    // The shipment was removed by SQL, so the window must read the note again; with the old record
    // it would still see ENV-1. The refresh may move the cursor, hence the new Locate.
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroAlbaran", 4);
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoTransporte")->SetValue(7);
    // Events are run here as in the refused case, so an edit dropped late would show up before the
    // state is checked.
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
    // One invoiced line out of two is enough for true. The lines were written straight to the
    // database and the window was not refreshed, so the answer does not depend on the lines it had
    // loaded.
    EXPECT_TRUE(w->AlbaranFacturado());
    // A note whose lines are all invoiced is closed.
    LineaAlbaran(3, 1, 5, 21, "A", 901);
    w->Table1->Locate("NumeroAlbaran", 3);
    // Note 3 has its single line invoiced, so opening its header throws. Note 4, with one line
    // still free, keeps the two ways in tested below: its remarks and its transport data.
    EXPECT_THROW(w->Table1->Edit(), std::exception);
    EXPECT_TRUE(MensajeMostrado("¡El albarán ya ha sido facturado!"));
    w->Table1->Locate("NumeroAlbaran", 4);
    // The function takes the place of the text dialog: it checks the title it is given and returns
    // the new text as the user's answer, which is then written to the note.
    w->EditarTexto = [](const QString& titulo, const QString&) -> QVariant {
        EXPECT_EQ(titulo, "Albarán 4 - Observaciones");
        return QStringLiteral("Aviso de Expedición=Mañana");
    };
    sink.Script({"SI"});
    w->ModificarObservacionesClick();
    EXPECT_EQ(Leer("SELECT Observaciones FROM ALBARAN WHERE NumeroAlbaran = 4").toString(), "Aviso de Expedición=Mañana");
    // Transport data: the record editor's answer is written back; the delivery terms are
    // offered as choices, the one holding a comma whole.
    QString opcionesTransporte;
    w->EditarLineas = [&](const QString&, const QString& lineas, const QString& opciones, const QString&) -> QVariant {
        opcionesTransporte = opciones;
        // The current values arrive as key and value text. Two keys are changed in a copy and the
        // whole text is returned, as the editor would. The weight is typed with a decimal comma,
        // 4,5, and must reach the database as 4.5.
        QString l = lineas;
        AsignarValorClave("PesoNeto", "4,5", l);
        AsignarValorClave("Incoterms", "CIF (Cost, insurance and freight) Puerto", l);
        return l;
    };
    sink.Script({"SI"});
    w->ModificarDatosdeTransporteClick();
    EXPECT_EQ(Leer("SELECT PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 4").toDouble(), 4.5);
    EXPECT_EQ(Leer("SELECT Incoterms FROM ALBARAN WHERE NumeroAlbaran = 4").toString(),
              "CIF (Cost, insurance and freight) Puerto");
    const QStringList incoterms = ElementosOpcion(ValorClave("Incoterms", opcionesTransporte));
    // The count guards the splitting of the choices: if the comma inside "CIF (Cost, insurance and
    // freight) Puerto" were taken as a separator, there would be more than 11 entries and that one
    // would be cut in two.
    EXPECT_EQ(incoterms.size(), 11) << qPrintable(opcionesTransporte);
    EXPECT_EQ(incoterms.value(0), "EXW (Ex works)");
    EXPECT_TRUE(incoterms.contains("CIF (Cost, insurance and freight) Puerto"));
}

TEST_P(VentanaAlbaranes, PestanaDeStocksVersionesEDIYDireccionDeEnvio)
{
    Ejecutar("UPDATE PARAALMA SET ControlVersion = 'SI'");
    // Version control was switched on by SQL after the fixture was set up, so the parameters are
    // read again before the window asks for them.
    almacen->RefrescarParametros();
    Ejecutar("UPDATE ARTICULO SET Version = 'V1', OtrasVersiones = 'V2' WHERE Codigo = 'A'");
    LineaAlbaran(4, 1, 5, 21, "A");
    w->Table1->Locate("NumeroAlbaran", 4);
    // The line was inserted directly in the table; the window has to load it and stand on it,
    // because both the pick list and the stock figures go by the article of the current line.
    w->Table2->Refresh();
    w->Table2->First();
    // The version pick list follows the line's article.
    w->CargarVersionesArticulo();
    TColumn* version = nullptr;
    for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
        if (w->DBGrid1->Columns[i]->FieldName == "Version")
            version = w->DBGrid1->Columns[i];
    ASSERT_NE(version, nullptr);
    // The list joins two article fields: V1 comes from Version and V2 from OtrasVersiones.
    EXPECT_EQ(version->PickList, (QStringList{"V1", "V2"}));
    // The stock figures show only while their tab is active.
    w->MostrarStocksArticulo();
    // The call was made with another tab in front, so it leaves the label empty. Below, changing
    // to the tab is enough to fill it, with no second call.
    EXPECT_TRUE(w->LabelDisponible->text().isEmpty());
    for (int i = 0; i < w->PageControl1->count(); ++i)
        if (w->PageControl1->tabText(i) == "Stocks")
            w->PageControl1->setCurrentIndex(i);
    EXPECT_FALSE(w->LabelDisponible->text().isEmpty());
    EXPECT_EQ(w->LabelDisponible->text(), almacen->TextoDisponible("A", "Venta"));
    EXPECT_EQ(w->LabelPteEnviar->text(), almacen->TextoPteEnviar("A"));

    // The EDI data go through the record editor with their three keys.
    w->EditarLineas = [](const QString& plantilla, const QString&, const QString&, const QString& titulo) -> QVariant {
        // The note has no EDI data yet, so the editor receives the bare template: three keys
        // without values, one per line. The answer leaves the last one blank, which must be
        // accepted as well.
        EXPECT_EQ(plantilla, "Matricula=\r\nFechaLlegada=\r\nHoraLlegada=");
        EXPECT_EQ(titulo, "Datos EDI");
        return QStringLiteral("Matricula=1234ABC\r\nFechaLlegada=12/03/2026\r\nHoraLlegada=");
    };
    w->EditDatosEDIDblClick();
    // Accepting the editor puts the note in edit but does not save it; the button on the next step
    // does.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    w->pbConformeClick();
    EXPECT_TRUE(Leer("SELECT DatosEDI FROM ALBARAN WHERE NumeroAlbaran = 4").toString().startsWith("Matricula=1234ABC"));

    // The address combo lists the customer's shipping addresses; choosing one copies it.
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion, Poblacion) VALUES "
             "(1, 'Envio', '1', 'Central', 'C/ Mayor 1', 'Vitoria'), (1, 'Envio', '2', 'Norte', 'C/ Norte 2', 'Bilbao')");
    w->CargarDirecciones();
    // The two addresses just inserted plus one more entry.
    EXPECT_EQ(w->EditCodigoDireccion->count(), 3);
    ASSERT_TRUE(w->AsignarDireccionEnvio("2"));
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT Poblacion FROM ALBARAN WHERE NumeroAlbaran = 4").toString(), "Bilbao");
    EXPECT_EQ(Leer("SELECT CodigoDireccionEnvio FROM ALBARAN WHERE NumeroAlbaran = 4").toString(), "2");

    // Header searches fill their fields; the address search is limited to the customer's.
    QStringList busquedas;
    // Each search is noted as table and filter, so both can be checked at the end. The answer is
    // the key of the chosen record: one value for a country, three for an address (customer, type
    // and code).
    almacen->Preguntas.BuscarRegistro = [&](const QString& tabla, const QString& filtro) -> QVariant {
        busquedas << tabla + ":" + filtro;
        if (tabla == "PAIS")
            return QVariantList{"FR"};
        if (tabla == "DIRCCION")
            return QVariantList{"1", "Envio", "1"};
        return {};
    };
    w->BuscarDatosDBEdit("CodigoPais");
    EXPECT_EQ(w->Table1->FieldByName("CodigoPais")->AsString(), "FR");
    w->BuscarDatosDBEdit("CodigoDireccionEnvio");
    // Address 1 replaces the data of address 2 saved above, so the town goes from Bilbao to
    // Vitoria in the open record. The cancel below drops it again.
    EXPECT_EQ(w->Table1->FieldByName("Poblacion")->AsString(), "Vitoria");
    EXPECT_EQ(busquedas, (QStringList{"PAIS:", "DIRCCION:CodigoCliente = 1 AND Tipo = 'Envio'"}));
    w->pbCancelarClick();
    // The function holds a reference to the local list of searches, so it is taken out before that
    // list goes out of scope.
    almacen->Preguntas.BuscarRegistro = nullptr;
}

TEST_P(VentanaAlbaranes, LasComprobacionesDeColumnaYLaEleccionDeLotes)
{
    w->Table1->Locate("NumeroAlbaran", 4);
    Ejecutar("INSERT INTO UBICCION (Ubicacion, Descripcion) VALUES ('U1', 'Pasillo 1')");
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("Cantidad")->SetValue(6.0);
    w->Table2->FieldByName("Precio")->SetValue(10.0);
    w->Table2->FieldByName("Ubicacion")->SetValue("U9");
    // U1 is the location inserted above, so U9 is refused. The check can be called on its own,
    // with the line still open and without a post.
    EXPECT_FALSE(w->ComprobarColumna("Ubicacion"));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Ubicacion!"));
    // Leaving the column in the grid runs its checks.
    Ejecutar("UPDATE ARTICULO SET CantidadMinimaEnvio = 10 WHERE Codigo = 'A'");
    const auto columna = [&](const char* campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return i;
        return -1;
    };
    // The line being inserted has a row in the view, asked for here because the grid moves are
    // made by row and column. Going from Cantidad to Precio is what fires the check on the
    // quantity: 6 is below the minimum of 10.
    const int fila = w->DBGrid1->FilaVistaActual();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(fila, columna("Cantidad")));
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(fila, columna("Precio")));
    EXPECT_TRUE(MensajeMostrado("La Cantidad introducida es inferior a la Cantidad Mínima de Envio del Artículo A"));
    // With the minimum back at 0 the quantity no longer stands in the way, so the refusal that
    // follows is due to location U9 alone.
    Ejecutar("UPDATE ARTICULO SET CantidadMinimaEnvio = 0 WHERE Codigo = 'A'");
    // The post runs it again and the line stays in edit.
    EXPECT_FALSE(w->GrabarLinea());
    EXPECT_EQ(w->Table2->State(), dsInsert);
    w->Table2->FieldByName("Ubicacion")->SetValue("U1");

    // Two lots chosen: the line gives way to one line per lot.
    QString parametros;
    almacen->Preguntas.MantenimientoLista = [&](const QString& p, const QString&) {
        parametros = p;
        // The answer of the list is text: one row per lot, with lot, quantity and a date that may
        // be blank, separated by bars.
        return QStringLiteral("L1|2|\r\nL2|4|31/12/2027");
    };
    ASSERT_TRUE(w->SeleccionarNumerosLote());
    EXPECT_TRUE(parametros.contains("Titulo=Selección de Numeros de Lote"));
    // The price of 10 passes to each new line and the amounts are worked out again: 2 x 10 = 20
    // and 4 x 10 = 40. The quantities add up to the 6 first entered, and the replaced line leaves
    // no number behind.
    EXPECT_EQ(Texto("SELECT Linea, NumeroLote, Cantidad, Importe FROM LALBARAN WHERE NumeroAlbaran = 4 ORDER BY Linea"),
              "1,L1,2,20;2,L2,4,40");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 4").toInt(), 2);
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    // A saved line split over lots is replaced, its movement with it: the goods leave once.
    w->Table2->Locate("Linea", 2);
    w->Table2->Edit();
    almacen->Preguntas.MantenimientoLista = [](const QString&, const QString&) {
        return QStringLiteral("L5|1|\r\nL6|3|");
    };
    ASSERT_TRUE(w->SeleccionarNumerosLote());
    EXPECT_EQ(Texto("SELECT NumeroLote, Cantidad FROM LALBARAN WHERE NumeroAlbaran = 4 ORDER BY NumeroLote"),
              "L1,2;L5,1;L6,3");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 4").toInt(), 3);
    // One lot chosen fills the line being entered.
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("Cantidad")->SetValue(1.0);
    almacen->Preguntas.MantenimientoLista = [](const QString&, const QString&) { return QStringLiteral("L3|1|"); };
    ASSERT_TRUE(w->SeleccionarNumerosLote());
    // A single lot does not split anything: its number goes into the open line, which is still
    // unsaved and is dropped by the cancel.
    EXPECT_EQ(w->Table2->FieldByName("NumeroLote")->AsString(), "L3");
    w->pbCancelarClick();
    almacen->Preguntas.MantenimientoLista = nullptr;
}

TEST_P(VentanaAlbaranes, CertificadosDeCalidadDeUnaLineaYDelAlbaran)
{
    LineaAlbaran(4, 1, 5, 21, "A");
    LineaAlbaran(4, 2, 5, 21, "B");
    LineaAlbaran(4, 3, 5, 21, "B");
    Ejecutar("UPDATE LALBARAN SET NumeroLote = 'L1' WHERE Linea = 1");
    // Two lines share lot LB on purpose: the last case below must list that lot once.
    Ejecutar("UPDATE LALBARAN SET NumeroLote = 'LB' WHERE Linea IN (2, 3)");
    Ejecutar("UPDATE ARTICULO SET EmitirCertificadoCalidad = 'SI' WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, TipoMovimiento, Cantidad, NumeroLote, "
             "NumeroDocumento, LineaDocumento) VALUES (1, 'A', '2026-03-01', 'EC', 10, 'L1', 500, 2)");
    w->Table1->Locate("NumeroAlbaran", 4);
    w->Table2->Refresh();
    w->Table2->First();
    QStringList emitidos;
    w->EmitirCertificadosCalidad = [&](const QString& l, const QString& r, const QString& lotes) {
        emitidos = {l, r, lotes};
    };
    // The current line only.
    sink.Script({"NO"});
    w->pbImprimir5_CertificadosCalidadClick();
    EXPECT_EQ(emitidos, (QStringList{"4/1,", "500\r\n500/2", "Todos"}));
    // The whole note: every line, each article and lot traced once.
    sink.Script({"SI"});
    w->pbImprimir5_CertificadosCalidadClick();
    EXPECT_EQ(emitidos, (QStringList{"4/1,4/2,4/3,", "500\r\n500/2", "Todos"}));
    // Nothing traced: the certificates go by the lots of the lines.
    Ejecutar("UPDATE ARTICULO SET EmitirCertificadoCalidad = 'NO' WHERE Codigo = 'A'");
    sink.Script({"SI"});
    w->pbImprimir5_CertificadosCalidadClick();
    EXPECT_EQ(emitidos, (QStringList{"4/1,4/2,4/3,", "Todos", "L1\r\nLB"}));
}

TEST_P(VentanaAlbaranes, AlmacenDeSalidaPorDefectoPaisYLineaNuevaEnAlbaranFacturado)
{
    Ejecutar("UPDATE PARAALMA SET ControlAlmacenes = 'SI', AlmacenSalida = 'A2'");
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('A1', 'Central'), ('A2', 'Norte')");
    // The window of SetUp was opened before these parameters and warehouses existed, so another
    // one is built with them in place. The old window is destroyed by the assignment, once the new
    // one is complete.
    w = std::make_unique<TfFACTALBA>();
    w->Servicio().Enlaces = servicio->Enlaces;
    w->show();
    // A column that is not in the grid also gives false, so the hidden ones are checked as "not
    // seen", whether or not the grid has them.
    const auto visible = [&](const char* campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return w->DBGrid1->Columns[i]->Visible;
        return false;
    };
    EXPECT_TRUE(visible("CodigoAlmacenSalida"));
    EXPECT_FALSE(visible("Version"));
    EXPECT_FALSE(visible("Cantidad2"));
    EXPECT_TRUE(visible("Dto3"));
    // New lines start in the default issuing warehouse.
    EXPECT_EQ(w->EditCodigoAlmacenSalida->currentData().toString(), "A2");
    w->Table2->Append();
    EXPECT_EQ(w->Table2->FieldByName("CodigoAlmacenSalida")->AsString(), "A2");
    w->pbCancelarClick();

    // Leaving the country code names the country on a note that has none.
    Ejecutar("INSERT INTO PAIS (Codigo, Nombre) VALUES ('FR', 'Francia')");
    w->Table1->Locate("NumeroAlbaran", 4);
    w->Table1->Edit();
    auto* pais = w->findChild<TDBEdit*>("EditCodigoPais");
    ASSERT_NE(pais, nullptr);
    w->Table1->FieldByName("CodigoPais")->SetValue("FR");
    // Runs what leaving the control does, without depending on the real focus, which a test window
    // may not have.
    pais->DoExit();
    EXPECT_EQ(w->Table1->FieldByName("Pais")->AsString(), "Francia");
    w->pbCancelarClick();

    // A line added to an invoiced note is asked for first.
    LineaAlbaran(3, 1, 5, 21, "A", 901);
    w->Table1->Locate("NumeroAlbaran", 3);
    sink.Script({"NO"});
    // The answer NO makes the insertion throw, so no half-open line remains: the table is still in
    // browse afterwards.
    EXPECT_THROW(w->Table2->Append(), std::exception);
    EXPECT_TRUE(MensajeMostrado("El albarán ya está facturado."));
    EXPECT_EQ(w->Table2->State(), dsBrowse);
}

TEST_P(VentanaAlbaranes, CabeceraAlSalirDeLosDescuentosYEntradaEnLaRejilla)
{
    const auto columna = [&](const char* campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return i;
        return -1;
    };
    // Leaving a discount of a note being edited saves the header and its totals.
    w->Table1->Locate("NumeroAlbaran", 4);
    LineaAlbaran(4, 1, 100, 21, "A");
    w->Table2->Refresh();
    w->Table1->Edit();
    w->Table1->FieldByName("DtoComercial")->SetValue(10.0);
    auto* dto = w->findChild<TDBEdit*>("EditDtoComercial");
    ASSERT_NE(dto, nullptr);
    // Leaving the control is the only step taken here: no save button is pressed. The discount of
    // 10 on the line of 100 gives the 90,00 of the taxable base, so both the header and the totals
    // have been brought up to date.
    dto->DoExit();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_DOUBLE_EQ(Leer("SELECT DtoComercial FROM ALBARAN WHERE NumeroAlbaran = 4").toDouble(), 10.0);
    EXPECT_EQ(w->LabelBaseImponible->text(), "90,00");

    // Entering the grid of a new note saves its header and starts its first line on the article.
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->Table1->FieldByName("CodigoCliente")->SetValue(1);
    ASSERT_TRUE(w->SalirCliente());
    // The customer must be valid at this point, since entering the grid has to post the header
    // before a line can belong to it. One call takes the note from insertion to saved and the
    // lines from browse to insert.
    w->DBGrid1Enter();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 5").toInt(), 1);
    ASSERT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), columna("CodigoArticulo"));

    // A column whose check fails keeps the cursor; a column that passes lets it go.
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("Cantidad")->SetValue(1.0);
    w->Table2->FieldByName("Ubicacion")->SetValue("U9");
    const int fila = w->DBGrid1->FilaVistaActual();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(fila, columna("Ubicacion")));
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(fila, columna("Precio")));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Ubicacion!"));
    // The check runs during the move and turns it back, so the cursor is again on the faulty
    // column. Once U9 is taken out of the field, the same move goes through.
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), columna("Ubicacion"));
    w->Table2->FieldByName("Ubicacion")->SetValue("");
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(fila, columna("Precio")));
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), columna("Precio"));
    w->pbCancelarClick();
    // A note that has lines gets no new one on entering.
    w->Table1->Locate("NumeroAlbaran", 4);
    w->DBGrid1Enter();
    // Note 4 received a line at the start of the test; the grid of a note with lines is entered to
    // look at them, so the table stays in browse.
    EXPECT_EQ(w->Table2->State(), dsBrowse);
}

TEST_P(VentanaAlbaranes, DescripcionAmpliadaYTitulosEnLaMonedaDelAlbaran)
{
    LineaAlbaran(4, 1, 5, 21, "A");
    LineaAlbaran(4, 2, 5, 21, "A", 900);
    w->Table1->Locate("NumeroAlbaran", 4);
    w->Table2->Refresh();
    w->Table2->Locate("Linea", 1);
    // An open line edits its extended description through the text viewer.
    w->EditarTexto = [](const QString& titulo, const QString&) -> QVariant {
        EXPECT_EQ(titulo, "Artículo A - Descripción Ampliada");
        return QStringLiteral("Pintado en azul");
    };
    w->DBGrid1EditButtonClick();
    EXPECT_EQ(w->Table2->State(), dsEdit);
    // The text from the viewer goes into the open line and not straight to the database, so the
    // line has to be posted before it can be read with SQL.
    EXPECT_TRUE(w->GrabarLinea());
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM LALBARAN WHERE NumeroAlbaran = 4 AND Linea = 1").toString(),
              "Pintado en azul");
    // An invoiced line only shows it.
    QString mostrado;
    w->MostrarTexto = [&](const QString& titulo, const QString&) { mostrado = titulo; };
    w->EditarTexto = [](const QString&, const QString&) -> QVariant {
        // A plain failure is used because this function returns a value; the ASSERT macros return
        // without one and would not compile here.
        ADD_FAILURE() << "an invoiced line is not edited";
        return {};
    };
    w->Table2->Locate("Linea", 2);
    w->DBGrid1EditButtonClick();
    EXPECT_EQ(mostrado, "Artículo A - Descripción Ampliada");
    EXPECT_EQ(w->Table2->State(), dsBrowse);

    // Invoiced lines and eco-tax lines are drawn apart.
    LineaAlbaran(4, 9000, 1, 21, "ECO1");
    w->Table2->Refresh();
    QStringList clases;
    for (int fila = 0; fila < w->Table2->RecordCount(); ++fila)
        clases << w->ClaseLinea(fila);
    // The rows follow the line numbers 1, 2 and 9000: the first is free, the second carries
    // invoice 900 and the third is the eco-tax article.
    EXPECT_EQ(clases, (QStringList{"", "Facturada", "Ecotasa"}));

    // The price and amount titles carry the note's currency.
    const auto titulo = [&](const char* campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return w->DBGrid1->Columns[i]->Title.Caption;
        return QString();
    };
    EXPECT_EQ(titulo("Precio"), "Precio");
    Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
    // The titles do not follow a change in the currency table by themselves; this call writes them
    // again for the currency of the current note.
    w->TitulosMoneda();
    EXPECT_EQ(titulo("Precio"), "Precio (EUR)");
    EXPECT_EQ(titulo("Importe"), "Importe (EUR)");
}

TEST_P(VentanaAlbaranes, LaMonedaElegidaDejaSuCambioEnElAlbaran)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', 1.25, 2)");
    // The window of SetUp was opened when the second currency did not exist, so a new one is
    // needed for its combo to offer it.
    w = std::make_unique<TfFACTALBA>();
    w->Servicio().Enlaces = servicio->Enlaces;
    w->show();
    w->Table1->Locate("NumeroAlbaran", 4);
    auto* moneda = w->findChild<QComboBox*>("EditCodigoMoneda");
    ASSERT_NE(moneda, nullptr);
    EXPECT_EQ(moneda->currentText(), "Euro");
    // Choosing the currency gives the note its rate and saves it: risk, invoicing and
    // commissions read the rate stored on the note.
    const int dolar = moneda->findText("Dólar");
    ASSERT_GE(dolar, 0);
    moneda->setCurrentIndex(dolar);
    // Setting the index from code does not emit `activated`, which Qt keeps for a choice made by
    // the user, so it is emitted by hand. Events are then run before the saved note is checked.
    emit moneda->activated(dolar);
    QApplication::processEvents();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT CodigoMoneda FROM ALBARAN WHERE NumeroAlbaran = 4").toInt(), 2);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cambio FROM ALBARAN WHERE NumeroAlbaran = 4").toDouble(), 1.25);
    // And back.
    const int euro = moneda->findText("Euro");
    moneda->setCurrentIndex(euro);
    emit moneda->activated(euro);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Leer("SELECT Cambio FROM ALBARAN WHERE NumeroAlbaran = 4").toDouble(), 1.0);
}

TEST_P(VentanaAlbaranes, LasConsultasDeLaCabeceraMuestranNombres)
{
    for (const char* t : {"FPAGO", "RESPCTA"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO AGRPCION (Codigo, Descripcion) VALUES ('G1', 'Grupo Norte')");
    Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (7, 'Transportes Siete')");
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (5, 'Luis Agente')");
    Ejecutar("INSERT INTO RESPCTA (Codigo, Nombre) VALUES (3, 'Marta Cuenta')");
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('C1', 'Consigna Sur')");
    Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (3, 'Contado')");
    Ejecutar("UPDATE ALBARAN SET CodigoAgrupacion = 'G1', CodigoTransporte = 7, CodigoReexpedidor = 7, "
             "CodigoAgente = 5, CodigoResponsableCuenta = 3, CodigoAlmacenEntrada = 'C1', CodigoFPago = 3 "
             "WHERE NumeroAlbaran = 4");
    // Built after the inserts, so that its combos load the names. The note is then located again,
    // since the codes to translate are those of note 4.
    w = std::make_unique<TfFACTALBA>();
    w->Servicio().Enlaces = servicio->Enlaces;
    w->show();
    w->Table1->Locate("NumeroAlbaran", 4);
    // Carrier and forwarder both hold code 7 and must show the same name, as both read from the
    // carriers' table.
    const struct {
        const char* control;
        const char* texto;
    } casos[] = {{"EditCodigoAgrupacion", "Grupo Norte"},       {"EditCodigoMoneda", "Euro"},
                 {"EditCodigoTransporte", "Transportes Siete"}, {"EditCodigoReexpedidor", "Transportes Siete"},
                 {"EditCodigoAgente", "Luis Agente"},           {"EditCodigoResponsableCuenta", "Marta Cuenta"},
                 {"EditCodigoAlmacenEntrada", "Consigna Sur"},  {"EditCodigoFPago", "Contado"}};
    for (const auto& c : casos) {
        auto* combo = w->findChild<QComboBox*>(c.control);
        ASSERT_NE(combo, nullptr) << c.control;
        EXPECT_EQ(combo->currentText(), c.texto) << c.control;
    }
    // The default issuing warehouse lists the warehouses by name too.
    EXPECT_GE(w->EditCodigoAlmacenSalida->findText("Consigna Sur"), 0);
}

TEST_P(VentanaAlbaranes, ElListadoProgramableOfreceLasLineas)
{
    TRegistroClases& registro = TRegistroClases::Instance();
    // The listing window is registered with a function that builds nothing: it is enough that the
    // name is known while the delivery-note window is created. It is removed right after, and the
    // menu entry keeps working.
    registro.RegistrarVentana(QStringLiteral("TfGENECPRO"), [](QWidget*) -> TForm* { return nullptr; });
    w = std::make_unique<TfFACTALBA>();
    w->Servicio().Enlaces = servicio->Enlaces;
    w->show();
    registro.Eliminar(QStringLiteral("TfGENECPRO"));
    TDataSet* listado = nullptr;
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) { listado = ds; };
    const struct {
        const char* respuesta;
        TDataSet* tabla;
    } casos[] = {{"SI", w->Table2->DataSet()}, {"NO", w->Table1->DataSet()}};
    for (const auto& c : casos) {
        // Cleared for each answer, so that the table received in the first case cannot make the
        // second one pass.
        listado = nullptr;
        sink.Script({c.respuesta});
        w->ListadoProgramable1->Click();
        EXPECT_TRUE(MensajeMostrado("¿Desea realizar el Listado Programable de las Líneas?"));
        EXPECT_EQ(listado, c.tabla) << c.respuesta;
    }
    // The function writes to a local variable of this test, so it is removed before the test ends.
    modulo->ListadoProgramable = nullptr;
}

TEST_P(VentanaAlbaranes, LaCopiaAOtraEmpresaLlevaLasLineas)
{
    // The line of note 3 is the bait: a condition that did not follow the range would bring it
    // into the result.
    LineaAlbaran(3, 1, 9, 21, "B");
    LineaAlbaran(4, 1, 5, 21, "A");
    LineaAlbaran(4, 2, 7, 21, "B");
    // The copy takes the window's line table with the notes: of the notes copied (here the
    // range of note 4), every line and no other.
    const QList<TXOQTable*> lineas = w->TablasLineasCopia();
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0], w->Table2);
    w->Table1->SetRange({4}, {4});
    const QString condicion = modulo->CondicionLineasDeCabecera(w->Table1, lineas[0]);
    // An empty condition would leave the query below with nothing after its WHERE, so the test
    // stops here with a clear failure.
    ASSERT_FALSE(condicion.isEmpty());
    EXPECT_EQ(Texto("SELECT NumeroAlbaran, Linea, CodigoArticulo FROM LALBARAN WHERE " + condicion +
                    " ORDER BY NumeroAlbaran, Linea"),
              "4,1,A;4,2,B");
}

// The header typed and the lines entered as a user does: saved on the way, the first line
// accepted, Escape asking before a typed note is dropped.
TEST_P(VentanaAlbaranes, LaCabeceraSeGrabaAlEntrarEnLasLineas)
{
    // The steps are shared with other document windows; this one gives its grid, its line table
    // and a way to read the database of the engine under test.
    TEntradaLineasDocumento recorrido(*w, w->DBGrid1, w->Table2, sink,
                                      [this](const QString& sql) { return Leer(sql); });
    // The customer is typed last in the header and is also the required field, named with the
    // message expected when it is missing. Then come the fields of the first line and the table
    // where it must appear.
    recorrido.Recorrer({{{"SuPedido", "SP-9"}, {"CodigoCliente", "1"}},
                        "CodigoCliente",
                        "¡Debe asignar el Código del Cliente!",
                        {{"CodigoArticulo", "A"}, {"Cantidad", "2"}, {"Precio", "10"}},
                        "LALBARAN"});
}

// Parameterized tests do not run by themselves; this gives each test above one run per engine.
INSTANTIATE_FOR_ENGINES(VentanaAlbaranes);
