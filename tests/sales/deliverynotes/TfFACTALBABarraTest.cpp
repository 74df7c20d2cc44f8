// The toolbar commands of the delivery-note window that hand the note on, driven on the real
// window over both engines: the road-transport document created for the note and found again,
// the carrier shipment dialog on the note, Zove Net refused while the platform is missing, an
// invoice written now marked as e-mailed only once the message left (or its listing opened),
// and the notes of recurring receipts.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFACTEENV.h"
#include "sales/deliverynotes/TfFACTEMPA.h"
#include "sales/deliverynotes/TfFACTLALB.h"
#include "sales/deliverynotes/TfFACTEXPT.h"
#include "sales/deliverynotes/TfFACTFDCA.h"
#include "sales/deliverynotes/TfFACTGREC.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

// Drives the toolbar handlers of a live TfFACTALBA window opened with note 10 in the database,
// then checks the rows written, the messages shown and what the window tried to open. SetUp seeds
// issuer, carrier, note, line and user first, and Abrir builds the window last so that it starts
// on that data. Dialogs are not run: the window's MostrarDialogo hook records the object name and
// answers through alMostrar. The registry entry and the static listing hooks outlive a single
// window, so TearDown clears them, and it destroys the windows before the base fixture goes.
class BarraVentanaAlbaran : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here; otherwise the seeding would run on a fixture that was not fully built.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"DOCUTRON", "FPAGO"})
            Tabla(QString::fromLatin1(t));
        // The company name comes back as NombreCargador in the road-transport document, so the
        // DuZU test depends on this exact text.
        Ejecutar("UPDATE PARAGENE SET RazonSocial = 'Tarvelo SL', Direccion = 'Calle 1', CodigoPostal = '20001', "
                 "Poblacion = 'Donostia', Provincia = 'Gipuzkoa', CIF = '12345678Z'");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CIF, MatriculaVehiculo, DireccionNotificacion) "
                 "VALUES (4, 'Transportes Uno', '12345678Z', '1234ABC', 'avisos@uno.es')");
        Albaran(10);
        // Ties the note to carrier 4 inserted above. The weight 12.5 and the 3 packages are later
        // expected unchanged in the LDECA row.
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4, Nombre = 'Cliente Uno', PesoBruto = 12.5, NumeroBultos = 3 "
                 "WHERE NumeroAlbaran = 10");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "PorcentajeIVA) VALUES (10, 1, 'A', 'Tornillos', 2, 25, 50, 21)");
        Usuarios({TUsuario("U1")});
        CodigoUsuarioActivo = "U1";
        // The registry gets a raw pointer while the fixture keeps ownership, which is why TearDown
        // must null the entry before the base fixture is torn down.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        Abrir();
    }
    // Also called a second time by the receipts test to get a window built after a parameter
    // change. The new window is constructed before the assignment to w destroys the old one.
    void Abrir()
    {
        w = std::make_unique<TfFACTALBA>();
        w->Servicio().Enlaces = servicio->Enlaces;
        // Stands in for showing a dialog, so no test blocks on a modal loop. With no alMostrar set
        // the answer is Rejected, as if the user had cancelled.
        w->MostrarDialogo = [this](QDialog& d) {
            dialogos << d.objectName();
            return alMostrar ? alMostrar(d) : int(QDialog::Rejected);
        };
        w->show();
        // Lets the events queued by show() run before a test touches the window.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The DuZU window is reached through the registry and is not held by w, so it needs its
        // own delete. In tests that did not open it the cast gives null and nothing happens.
        if (auto* duzu = qobject_cast<TfFACTFDCA*>(TRegistroClases::Instance().InstanciaDe("TfFACTFDCA")))
            delete duzu;
        w.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        TMDFacturacion::ListadoFacturaPDF() = nullptr;
        // The invoice test installs a lambda here that captures a local list by reference; left in
        // place, it would outlive that list.
        TfFACTALBA::ListadoFacturaAhora() = nullptr;
        AlbaranesTest::TearDown();
    }
    std::unique_ptr<TfFACTALBA> w;
    QStringList dialogos;
    std::function<int(QDialog&)> alMostrar;
};

// Walks one note through three states: question declined, document created, document found again.
// The DUZU row count goes 0, 1 and stays 1, which shows that the second use does not duplicate.
TEST_P(BarraVentanaAlbaran, DuZUSeCreaParaElAlbaranYSeVuelveAEncontrar)
{
    for (const char* b : {"pb_DuZU", "pbTransportar_GenerarExpedicionTransporte", "pbEnviar_ZNE", "pbMailing_EnviarEMail",
                          "pbGenerar_Recibos", "pbExportar", "pbImportar"})
        EXPECT_NE(w->findChild<QPushButton*>(b), nullptr) << b;
    // Declining the question creates nothing.
    sink.Script({"NO"});
    w->pb_DuZUClick();
    EXPECT_TRUE(MensajeMostrado("El documento DuZU aún no existe para este albarán. ¿Desea generarlo ahora?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DUZU").toInt(), 0);
    auto* boton = w->findChild<QPushButton*>("pb_DuZU");
    // Reads the palette afresh on each call, because the same button is expected to change colour
    // once the note has its document.
    const auto rojo = [&] { return boton->palette().color(QPalette::ButtonText) == QColor(Qt::red); };
    EXPECT_FALSE(rojo());
    sink.Script({"SI"});
    w->pb_DuZUClick();
    auto* duzu = qobject_cast<TfFACTFDCA*>(TRegistroClases::Instance().InstanciaDe("TfFACTFDCA"));
    ASSERT_NE(duzu, nullptr);
    // The command reads red on a note that has its road-transport document.
    w->pbRefrescarClick();
    // Puts the window back on note 10 after the refresh, since the colour belongs to the current
    // note.
    w->Table1->Locate("NumeroAlbaran", 10);
    EXPECT_TRUE(rojo());
    EXPECT_TRUE(duzu->pbImportar_DocumentoAux->isHidden());
    // The carrier name comes from TRANSPRT row 4 and the shipper name from PARAGENE, both seeded
    // in SetUp.
    EXPECT_EQ(Texto("SELECT NombreTransportista, NombreCargador FROM DUZU"), "Transportes Uno,Tarvelo SL");
    // The document line points back to the note by type and number, and its goods text is the
    // description of the note's only line, 'Tornillos'.
    EXPECT_EQ(Texto("SELECT TipoDocumentoAux, NumeroDocumentoAux, Peso, NumeroBultos, NaturalezaMercancia FROM LDECA"),
              "Albaran,10,12.5,3,Tornillos");
    EXPECT_EQ(duzu->DocumentoActual(), 1);
    EXPECT_EQ(duzu->Table2->RecordCount(), 1);
    // Found again: the same window on the same document, nothing asked.
    duzu->Table1->Append();
    // The cancelled insert writes no row, so the count of 1 checked at the end still holds.
    duzu->Table1->Cancel();
    sink.Clear();
    w->pb_DuZUClick();
    EXPECT_FALSE(MensajeMostrado("¿Desea generarlo ahora?"));
    // Comparing pointers proves that the existing window was reused and not replaced by a second
    // one.
    EXPECT_EQ(TRegistroClases::Instance().InstanciaDe("TfFACTFDCA"), duzu);
    EXPECT_EQ(duzu->DocumentoActual(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DUZU").toInt(), 1);
}

TEST_P(BarraVentanaAlbaran, ExpedicionAbreElDialogoDelAlbaran)
{
    Ejecutar("UPDATE TRANSPRT SET CfgServicioWeb = ?", {"[Configuracion]\r\nProveedorServicio=PROPIO\r\n"});
    int numero = 0;
    TEstadoExpedicion estado;
    // The values are copied out while the dialog is alive, as the handler may destroy it on
    // return. The static_cast relies on this command showing a TfFACTEXPT, which the object name
    // check confirms afterwards.
    alMostrar = [&](QDialog& d) {
        auto& dialogo = static_cast<TfFACTEXPT&>(d);
        numero = dialogo.NumeroAlbaran;
        estado = dialogo.Estado();
        return int(QDialog::Rejected);
    };
    w->pbTransportar_GenerarExpedicionTransporteClick();
    EXPECT_EQ(dialogos, QStringList({"fFACTEXPT"}));
    EXPECT_EQ(numero, 10);
    EXPECT_TRUE(estado.PuedeEnviar);
    // The transport date is today although the dialog answered Rejected, so setting it does not
    // depend on the dialog being accepted.
    EXPECT_EQ(Leer("SELECT FechaTransporte FROM ALBARAN WHERE NumeroAlbaran = 10").toDate(), Reloj::Hoy());
    // A note in edit is not handed over.
    w->Table1->Edit();
    w->pbTransportar_GenerarExpedicionTransporteClick();
    // Still 1 from the first call: the second call, made with Table1 in edit, showed no dialog.
    EXPECT_EQ(dialogos.size(), 1);
    w->Table1->Cancel();
}

TEST_P(BarraVentanaAlbaran, ZoveNetSinPlataformaAvisaYNoFingeElEnvio)
{
    sink.Script({"NO"});
    w->pbEnviar_ZNEClick();
    // Declining the question must end the command before the missing platform is noticed, hence no
    // error yet.
    EXPECT_FALSE(MensajeMostrado("Error:"));
    sink.Script({"SI"});
    w->pbEnviar_ZNEClick();
    EXPECT_TRUE(MensajeMostrado("Error: El envío de documentos a la plataforma Zove Net no está disponible."));
    QStringList enviados;
    // Plays the platform: it notes the document type and number, and its empty return string means
    // there was no error.
    TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet = [&](const QString& tipo, int numero) {
        enviados << tipo + ":" + QString::number(numero);
        return QString();
    };
    // Drops the error shown by the previous attempt, which would otherwise make the last check
    // fail.
    sink.Clear();
    sink.Script({"SI"});
    w->pbEnviar_ZNEClick();
    // The hook captures the local list by reference and the fixture's TearDown does not reset it,
    // so the test has to do so before returning.
    TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet = nullptr;
    EXPECT_EQ(enviados, QStringList({"Albaran:10"}));
    EXPECT_FALSE(MensajeMostrado("Error:"));
}

TEST_P(BarraVentanaAlbaran, FacturaAhoraSoloSeMarcaEnviadaSiElCorreoSalio)
{
    TTempFolder temporal;
    // Sends the temporary files of this test to its own folder; the previous path is kept because
    // the configuration is shared and must be restored at the end.
    const QString carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = temporal.Path();
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, EnviadaEMail) VALUES (5, 1, '2026-03-10', 'NO')");
    // Without the customer's instruction the listing opens on the invoice.
    QStringList listados;
    TfFACTALBA::ListadoFacturaAhora() = [&](int f, int c, const QDate& d) {
        listados << QString("%1,%2,%3").arg(f).arg(c).arg(d.toString(Qt::ISODate));
    };
    w->FacturaHechaAhora(5);
    EXPECT_EQ(listados, QStringList({"5,1,2026-03-10"}));

    // This instruction is what switches the customer from opening the listing to sending the
    // invoice by e-mail.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1", {"EMailEnvioFactura=compras@cliente.test\r\n"});
    facturacion->AccesoPrograma = [](const QString&) { return true; };
    // Writes a tiny file at the requested path and reports success only if both opening and
    // writing worked, so the mail step has a real attachment to find.
    TMDFacturacion::ListadoFacturaPDF() = [](qint32, qint32, const QString&, const QString&, const QString&,
                                             const QString& ruta, QString&) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n%%EOF\n") > 0;
    };
    bool enviar = false;
    // Captures enviar by reference, so the same stub fails on the first call and succeeds once the
    // flag is flipped.
    facturacion->EnviarEMail = [&](const QString&, const QString&, QString& error) {
        error = enviar ? QString() : QStringLiteral("Servidor caído");
        return enviar;
    };
    w->FacturaHechaAhora(5);
    EXPECT_TRUE(MensajeMostrado("Servidor caído"));
    // The flag must stay 'NO' after a failed send; otherwise an invoice the customer did not
    // receive would count as sent.
    EXPECT_EQ(Leer("SELECT EnviadaEMail FROM FACTURA WHERE NumeroFactura = 5").toString(), "NO");
    enviar = true;
    w->FacturaHechaAhora(5);
    EXPECT_EQ(Leer("SELECT EnviadaEMail FROM FACTURA WHERE NumeroFactura = 5").toString(), "SI");
    // Still the single listing from the first call: neither the failed nor the successful e-mail
    // opened another.
    EXPECT_EQ(listados.size(), 1);
    ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
}

TEST_P(BarraVentanaAlbaran, RecibosMuestraElDialogoYVaAlUltimoAlbaran)
{
    // Without invoicing by receipts the command is off.
    auto* recibos = w->findChild<QPushButton*>("pbGenerar_Recibos");
    EXPECT_FALSE(recibos->isEnabled());
    // Calling the handler directly bypasses the disabled button, so this checks that the handler
    // refuses by itself as well.
    w->pbGenerar_RecibosClick();
    EXPECT_TRUE(dialogos.isEmpty());
    Ejecutar("UPDATE PARAFACT SET FacturacionPorRecibos = 'SI'");
    // The module has to reread its parameters before the new window is opened, or the button would
    // be set from the old value.
    facturacion->RefrescarParametros();
    Abrir();
    EXPECT_TRUE(w->findChild<QPushButton*>("pbGenerar_Recibos")->isEnabled());
    Albaran(11);
    w->Table1->Locate("NumeroAlbaran", 10);
    // Simulates a dialog that finished with note 11 as its last one; the window is then expected
    // to move from 10 to 11.
    alMostrar = [](QDialog& d) {
        static_cast<TfFACTGREC&>(d).UltimoAlbaranGenerado = 11;
        return int(QDialog::Accepted);
    };
    w->pbGenerar_RecibosClick();
    EXPECT_EQ(dialogos, QStringList({"fFACTGREC"}));
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 11);
    // Cancelled: the window stays where it is.
    w->Table1->Locate("NumeroAlbaran", 10);
    // An empty function makes the hook answer Rejected.
    alMostrar = nullptr;
    w->pbGenerar_RecibosClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 10);
}

// The print, the shipping labels and the packing list open on the note, each with its preset,
// and only for a user who may use them.
TEST_P(BarraVentanaAlbaran, ImpresionEtiquetasYEmpaqueSobreElAlbaran)
{
    RegistrarAlbaranes();
    QStringList abiertas;
    // Records class and note number instead of opening a real window, so the static presets can be
    // read before anything uses them.
    w->AbrirVentanaAlbaran = [&](const QString& clase, int numero) { abiertas << clase + ":" + QString::number(numero); };
    // Goes through click(), so a disabled button would do nothing. The ASSERT leaves only this
    // lambda, not the test.
    const auto pulsar = [&](const char* boton) {
        QPushButton* b = w->findChild<QPushButton*>(boton);
        ASSERT_NE(b, nullptr) << boton;
        b->click();
    };
    for (const bool directo : {true, false}) {
        pulsar(directo ? "pbImprimir2" : "pbImprimir_ConDialogo");
        EXPECT_EQ(abiertas.takeFirst(), "TfFACTLALB:10");
        EXPECT_EQ(TfFACTLALB::ListadoDirecto, directo);
        // Both ends of each range are equal, 10-10 for the note and 1-1 for the customer, so the
        // listing is narrowed to this note alone.
        EXPECT_EQ(QString("%1-%2,%3-%4").arg(TfFACTLALB::ListadoAlbaranDesde).arg(TfFACTLALB::ListadoAlbaranHasta)
                      .arg(TfFACTLALB::ListadoClienteDesde).arg(TfFACTLALB::ListadoClienteHasta),
                  "10-10,1-1");
        EXPECT_EQ(TfFACTLALB::ListadoFechaDesde, QDate(2026, 3, 10));
        EXPECT_EQ(TfFACTLALB::ListadoFechaHasta, QDate(2026, 3, 10));
        // The presets are static and would survive into the second pass, where stale values could
        // hide a missing assignment.
        TfFACTLALB::ReiniciarPresets();
    }
    pulsar("pbImprimir4_EtiquetasEnvio");
    EXPECT_EQ(abiertas.takeFirst(), "TfFACTEENV:10");
    EXPECT_EQ(TfFACTEENV::EtiquetasEnvioAlbaran, 10);
    TfFACTEENV::EtiquetasEnvioAlbaran = 0;
    pulsar("pbAccederA_ListaEmpaque");
    EXPECT_EQ(abiertas.takeFirst(), "TfFACTEMPA:10");
    EXPECT_EQ(TfFACTEMPA::NumeroAlbaranEmpaque, 10);
    TfFACTEMPA::NumeroAlbaranEmpaque = 0;

    // Without the right to the listing nothing opens and nothing is left preset.
    ASSERT_TRUE(General()
                    .Execute("UPDATE USUARIO SET ProgramasNoAccesibles = ? WHERE Codigo = 'U1'",
                             {"Listado de Albaranes"})
                    .ok);
    // The list is empty here because each earlier entry was removed with takeFirst, so any entry
    // would come from this click.
    pulsar("pbImprimir2");
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_FALSE(TfFACTLALB::ListadoDirecto);
    EXPECT_EQ(TfFACTLALB::ListadoAlbaranDesde, 0);
}

INSTANTIATE_FOR_ENGINES(BarraVentanaAlbaran);

// Runs on both engines although it follows the instantiation, since googletest expands a
// parameterised suite with all its tests whatever their order in the source.
TEST_P(BarraVentanaAlbaran, DocumentacionElectronicaSigueAlAlbaran)
{
    Albaran(11);
    // The key is stored as text, '10', and has to match the integer note number.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) "
             "VALUES ('ALBARAN', '10', 'Plano', '/tmp/plano.pdf')");
    auto* boton = w->findChild<QPushButton*>("pbDocumentacionElectronica");
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->toolTip(), "Acceso a la Documentación Electrónica");
    ASSERT_TRUE(w->Table1->FindKey({10}));
    EXPECT_TRUE(boton->isEnabled());
    // The button stays usable either way; this property tells whether the current note has
    // documents, and it must change as the table moves from 10 to 11.
    EXPECT_TRUE(boton->property("ConDocumentos").toBool());
    ASSERT_TRUE(w->Table1->FindKey({11}));
    EXPECT_FALSE(boton->property("ConDocumentos").toBool());
}
