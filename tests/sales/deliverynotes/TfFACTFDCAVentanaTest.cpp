// The road-transport document window driven on both engines with a scripted hub: opened from
// the menu once registered, a delivery note added as a new document, the send or update
// question by whether the hub gave the document an id, a failed validation that sends nothing,
// a withdrawal the hub refuses keeps the document, a line whose document does not exist is
// refused, and printing an unsent document.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/InformeValidacion.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/deliverynotes/TfFACTFDCA.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QPushButton>

namespace
{
// The hub as the window's tests script it.
class THubVentanaDuZU : public TServiciosTributariosAusentes
{
public:
    // `Llamadas` holds what was asked of the hub and `Mostrados` the answers the window chose to
    // show to the user.
    QStringList Llamadas, Mostrados;
    QString Respuesta;
    QString EnviarDuZU(int Numero, const QString& Accion, const QString&) override
    {
        Llamadas << QString::number(Numero) + QLatin1Char(':') + Accion;
        return Respuesta;
    }
    // Collects the text instead of showing it, so a test can check that an answer reached the
    // user.
    void MostrarMsgEnviarDuZU(const QString& Texto) override { Mostrados << Texto; }
};
} // namespace

class VentanaDuZU : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("DOCUTRON");
        Ejecutar("UPDATE PARAGENE SET RazonSocial = 'Tarvelo SL', Direccion = 'Calle 1', CodigoPostal = '20001', "
                 "Poblacion = 'Donostia', Provincia = 'Gipuzkoa', CIF = '12345678Z'");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CIF, MatriculaVehiculo, CanalNotificacion, "
                 "DireccionNotificacion) VALUES (4, 'Transportes Uno', '12345678Z', '1234ABC', '', 'avisos@uno.es')");
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4, Nombre = 'Cliente Uno', Direccion = 'Plaza 2', "
                 "CodigoPostal = '48001', Poblacion = 'Bilbao', Provincia = 'Bizkaia', PesoBruto = 12.5, "
                 "NumeroBultos = 3 WHERE NumeroAlbaran = 10");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion) VALUES "
                 "(10, 1, 'A', 'Tornillos')");
        informes.clear();
        // Captures `this` in a hook that outlives the fixture, so `TearDown` has to clear it. The
        // validation reports end up in `informes` instead of a viewer.
        VisorDetalleHTML() = [this](const QString&, const QString& texto, const QString&) { informes << texto; };
        hub = std::make_shared<THubVentanaDuZU>();
        w = std::make_unique<TfFACTFDCA>();
        // The hub is set before the window is shown and used, so no operation of a test can go to
        // another service.
        w->EstablecerHub(hub);
        w->CarpetaLogo = carpeta.Path();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the hook and the database it works with still exist.
        // `TearDown` also runs after a skipped `SetUp`; `w` is then null and the reset does
        // nothing.
        w.reset();
        VisorDetalleHTML() = nullptr;
        AlbaranesTest::TearDown();
    }
    // Goes through the window, not the document class, so the window is left placed on the new
    // document and `DocumentoActual` gives its number.
    int Nuevo()
    {
        w->AgregarDocumentoAux(10, "NuevoDuZU,Albaran");
        return w->DocumentoActual();
    }

    std::shared_ptr<THubVentanaDuZU> hub;
    std::unique_ptr<TfFACTFDCA> w;
    TTempFolder carpeta;
    QStringList informes;
};

TEST_P(VentanaDuZU, AbreDesdeElMenuYAgregaElAlbaran)
{
    RegistrarAlbaranes();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTFDCA"));
    EXPECT_EQ(w->Caption(), "Introducción de documentos DuZU");
    // The object name is the class name without its leading T.
    EXPECT_EQ(w->objectName(), "fFACTFDCA");
    const int n = Nuevo();
    ASSERT_EQ(n, 1);
    EXPECT_EQ(w->Table1->FieldByName("NombreTransportista")->AsString(), "Transportes Uno");
    EXPECT_EQ(w->Table1->FieldByName("CanalNotificacion")->AsString(), "0");
    // Stops the test here if there is no line, since the fields read next need a current record.
    ASSERT_EQ(w->Table2->RecordCount(), 1);
    EXPECT_EQ(w->Table2->FieldByName("NumeroDocumentoAux")->AsInteger(), 10);
    EXPECT_EQ(w->Table2->FieldByName("Peso")->AsFloat(), 12.5);
    // A new document by hand takes the defaults and the next number.
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroDocumento")->AsInteger(), 2);
    EXPECT_EQ(w->Table1->FieldByName("NombreCargador")->AsString(), "Tarvelo SL");
    EXPECT_EQ(w->Table1->FieldByName("Logo")->AsString(), "NO");
    // Saves the document being added; the count of 2 below shows that it reached the table.
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DUZU").toInt(), 2);
}

TEST_P(VentanaDuZU, EnviarOActualizarSegunElId)
{
    const int n = Nuevo();
    const QString s = QString::number(n);
    // The user declines: nothing reaches the hub.
    sink.Script({"NO"});
    // The validation comes before the question, so its message appears even though the user then
    // answers "NO".
    w->pbEnviar_SDHClick();
    EXPECT_TRUE(MensajeMostrado("El documento es válido"));
    EXPECT_TRUE(MensajeMostrado("¿Enviar el documento DuZU al servicio de SDH?"));
    EXPECT_TRUE(hub->Llamadas.isEmpty());
    sink.Script({"SI"});
    w->pbEnviar_SDHClick();
    EXPECT_EQ(hub->Llamadas, QStringList({s + ":Enviar"}));
    // Once the hub gave it an id, the question is whether to update it.
    Ejecutar("UPDATE DUZU SET Id = 'h-1'");
    // The id was written behind the window's back; the data must be read again, and the document
    // located, before the window can choose between sending and updating.
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroDocumento", n);
    // Forgets the messages of the first two sends, so the check below can only be met by the
    // update question.
    sink.Clear();
    hub->Respuesta = "Error: rechazado";
    sink.Script({"SI"});
    w->pbEnviar_SDHClick();
    EXPECT_TRUE(MensajeMostrado("El documento DuZU ya ha sido enviado al servicio de SDH, ¿Desea actualizarlo?"));
    EXPECT_EQ(hub->Llamadas, QStringList({s + ":Enviar", s + ":Actualizar"}));
    // Just one entry: the accepted send before it returned an empty answer, and nothing was shown
    // for it.
    EXPECT_EQ(hub->Mostrados, QStringList({"Error: rechazado"}));
    w->pbEnviar_NotificacionClick();
    EXPECT_EQ(hub->Llamadas.last(), s + ":Reenviar");
}

TEST_P(VentanaDuZU, ValidacionFallidaNoEnvia)
{
    Nuevo();
    // One plate of the pair without the other is enough to make the document invalid.
    Ejecutar("UPDATE DUZU SET MatriculaRemolque = 'R-1'");
    w->pbRefrescarClick();
    // The "SI" is ready in case the window asks, so the empty call list proves that the validation
    // stopped the send, not the user.
    sink.Script({"SI"});
    w->pbEnviar_SDHClick();
    ASSERT_EQ(informes.size(), 1);
    EXPECT_TRUE(informes[0].contains("deben ser informadas ambas o ninguna")) << qPrintable(informes[0]);
    EXPECT_TRUE(hub->Llamadas.isEmpty());
    // While the header is edited the validation is not run.
    w->Table1->Edit();
    w->pbValidacion_PreviaClick();
    EXPECT_TRUE(MensajeMostrado("Debe guardar los datos antes de validarlos"));
    // Leaves the edit state, so the window isn't destroyed with a pending change.
    w->pbCancelarClick();
}

TEST_P(VentanaDuZU, RetiradaRechazadaConservaElDocumento)
{
    const int n = Nuevo();
    // With an id the document is known to the hub, so deleting it has to ask for the withdrawal
    // first.
    Ejecutar("UPDATE DUZU SET Id = 'h-1'");
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroDocumento", n);
    hub->Respuesta = "Error: no disponible";
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(MensajeMostrado("No se ha podido eliminar el registro."));
    // The hub was asked once and refused; the two counts below show that neither the header nor
    // its line was touched.
    EXPECT_EQ(hub->Llamadas, QStringList({QString::number(n) + ":Eliminar"}));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DUZU").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDECA").toInt(), 1);
    // Accepted by the hub: the document goes with its lines.
    hub->Respuesta.clear();
    // The first "SI" was used up by the refused attempt, and the window asks again.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DUZU").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDECA").toInt(), 0);
}

TEST_P(VentanaDuZU, LineaDeDocumentoInexistenteYImpresionSinEnviar)
{
    Nuevo();
    w->Table2->Append();
    w->Table2->FieldByName("NumeroDocumentoAux")->SetValue(99);
    // The line points to a note that doesn't exist, so saving fails and the line stays pending;
    // the next statements go on working on it.
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(MensajeMostrado("¡El documento auxiliar N. 99 no existe!"));
    w->Table2->FieldByName("TipoDocumentoAux")->SetValue("Otro");
    // Takes the name of the column being left and checks that one alone, here with a document type
    // that isn't known.
    EXPECT_FALSE(w->ValidacionLinea("TipoDocumentoAux"));
    // Discards the pending line, so the count stays at the one created by `Nuevo`.
    w->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDECA").toInt(), 1);
    // Leaving the number column brings the note's data.
    Albaran(11);
    Ejecutar("UPDATE ALBARAN SET PesoBruto = 4, NumeroBultos = 2, Nombre = 'Otro' WHERE NumeroAlbaran = 11");
    w->Table2->Append();
    w->Table2->FieldByName("NumeroDocumentoAux")->SetValue(11);
    // On success the weight, packages and destination are filled from note 11. The destination
    // starts with the customer's name and ", ", hence the "Otro, " below.
    ASSERT_TRUE(w->ValidacionLinea("NumeroDocumentoAux"));
    EXPECT_EQ(w->Table2->FieldByName("Peso")->AsFloat(), 4.0);
    EXPECT_TRUE(w->Table2->FieldByName("LugarDestinoEnvio")->AsString().startsWith("Otro, "));
    w->pbCancelarClick();

    // The current document was never sent, so there is no PDF to print and the user is told so.
    w->pbImprimirClick();
    EXPECT_TRUE(MensajeMostrado("El documento DuZU no se ha enviado al servicio de SDH. Aún no se dispone de PDF."));
}

INSTANTIATE_FOR_ENGINES(VentanaDuZU);
