// Carrier shipments of a delivery note on both engines: the label configuration built from the
// carrier's template, the state table (empty, "Incorrecta", "Correcta", "Indefinida") and
// what each state allows, a carrier that does not require a service type, the second send
// refused, the export-file carriers cancelled without a shipment id, and the customer's saved
// service and shipment type read back. The carrier web services are scripted.
#include "AlbaranesFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "sales/deliverynotes/TfFACTEXPTExpedicion.h"
#include "support/TempFolder.h"
#include "support/UsuarioSistemaFalso.h"

#include <QFile>

namespace
{
// Stands in for the carrier's services. It logs the calls in order and answers with whatever
// Respuesta holds at that moment, so a test can change the answer between two steps, and an empty
// log shows that the carrier was not reached.
class TTransportistaGuion : public TServiciosTransportista
{
public:
    QStringList Llamadas;
    // Empty means accepted. A text starting with "Error:" makes the send fail without touching the
    // note.
    QString Respuesta;
    // Not owned, and it has to be set before the first accepted send, which writes through it
    // without a check.
    TSqlConnection* Conexion = nullptr;
    QString EnviarExpedicionTransportista(int Numero, int, const QString& Cfg, double) override
    {
        // The service type is read from the configuration text that was handed over, so the log
        // shows what the carrier would have received.
        Llamadas << "Enviar:" + ValorClave("TipoServicio", Cfg);
        // The carrier's module writes the shipment itself when it accepts it.
        if (!Respuesta.startsWith("Error:"))
            Conexion->Execute("UPDATE ALBARAN SET SituacionEnvio = 'Correcta', IdEnvio = 'E-1' WHERE NumeroAlbaran = ?",
                              {Numero});
        return Respuesta;
    }
    QString EliminarExpedicionTransportista(int, int, const QString& Id) override
    {
        Llamadas << "Eliminar:" + Id;
        return Respuesta;
    }
    QString ObtenerServiciosTransportista(int, int, const QString&, double) override { return Respuesta; }
    QString ImprimirEtiquetaPDF(const QString&, const QString& Impresora) override
    {
        Llamadas << "PDF:" + Impresora;
        return {};
    }
};
} // namespace

// Works on note 10 with carrier 4. The scripted service is shared between the fixture and the
// object under test, so a change to guion->Respuesta takes effect on the next call. The carrier
// row can also be replaced in the middle of a test without building expedicion again.
class ExpedicionTransporte : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4 WHERE NumeroAlbaran = 10");
        // The template offers two service and shipment pairs, two label types, a plain value and a
        // line without a name, so that one Inicializar goes through each form.
        Transportista("[Configuracion]\r\nProveedorServicio=SEUR\r\nHoraTransporte=17:30:00\r\n"
                      "[Plantilla]\r\nTipoServicio+TipoEnvio=031+2(Urgente),048+1(Normal)\r\n"
                      "TipoEtiqueta=PDF,ZPL(Zebra)\r\nCuenta=777\r\n=sin nombre\r\n");
        guion = std::make_shared<TTransportistaGuion>();
        guion->Conexion = &Empresa();
        expedicion = std::make_unique<TExpedicionTransporte>(marco->Database, *facturacion, guion);
    }
    // Leaves a single carrier, always with code 4, the one note 10 points to.
    void Transportista(const QString& cfg)
    {
        Ejecutar("DELETE FROM TRANSPRT");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (4, 'Uno', ?)", {cfg});
    }
    QString Situacion() { return Leer("SELECT SituacionEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(); }

    std::shared_ptr<TTransportistaGuion> guion;
    std::unique_ptr<TExpedicionTransporte> expedicion;
};

TEST_P(ExpedicionTransporte, PlantillaConMasYListasDeOpciones)
{
    // The first option of each list is taken and the text in brackets dropped. A plus sign shares
    // the value among the names on the left, so 031+2(Urgente) gives TipoServicio 031 and
    // TipoEnvio 2. The line with no name disappears.
    EXPECT_EQ(TExpedicionTransporte::ExpandirPlantilla("TipoServicio+TipoEnvio=031+2(Urgente),048+1(Normal)\r\n"
                                                       "TipoEtiqueta=PDF,ZPL(Zebra)\r\nCuenta=777\r\n=x\r\n"
                                                       "Doble+Par=A+B\r\n"),
              "TipoServicio=031\r\nTipoEnvio=2\r\nTipoEtiqueta=PDF\r\nCuenta=777\r\nDoble=A\r\nPar=B\r\n");
    // The moment is passed in so the result does not depend on the clock. The day is kept as the
    // transport date, but the time stored is the carrier's 17:30 and not the 9:00 given here.
    const TEstadoExpedicion e = expedicion->Inicializar(10, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    EXPECT_TRUE(e.PuedeEnviar);
    EXPECT_FALSE(e.PuedeImprimir);
    EXPECT_FALSE(e.PuedeEliminar);
    EXPECT_TRUE(e.Editable);
    EXPECT_EQ(e.TipoServicio, "031");
    EXPECT_EQ(e.TipoEnvio, "2");
    EXPECT_EQ(e.TipoEtiqueta, "PDF");
    EXPECT_EQ(e.ProveedorServicio, "SEUR");
    // The carrier's configuration does not mention this key, so SI is the default: a service type
    // is required unless the carrier says NO.
    EXPECT_EQ(e.ValidarTipoServicio, "SI");
    EXPECT_EQ(Leer("SELECT HoraTransporte FROM ALBARAN WHERE NumeroAlbaran = 10").toDateTime().time(), QTime(17, 30));
    EXPECT_EQ(Leer("SELECT FechaTransporte FROM ALBARAN WHERE NumeroAlbaran = 10").toDate(), QDate(2026, 4, 1));
}

TEST_P(ExpedicionTransporte, TablaDeEstados)
{
    // Builds and stores the label configuration in the note, which the sends below rely on.
    expedicion->Inicializar(10);
    QString mensaje;
    // Without the carrier web services installed the send is an error: "Incorrecta".
    TExpedicionTransporte sinServicios(marco->Database, *facturacion);
    // This object was built without a service argument, so the attempt fails locally and guion
    // logs nothing.
    EXPECT_EQ(sinServicios.Enviar(10, "031", mensaje), TResultadoExpedicion::Incorrecta);
    EXPECT_TRUE(mensaje.startsWith("Error:"));
    EXPECT_EQ(Situacion(), "Incorrecta");
    EXPECT_FALSE(Leer("SELECT FechaSolicitudEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString().isEmpty());

    // "Incorrecta" keeps its configuration and allows another send.
    const TEstadoExpedicion incorrecta = expedicion->Inicializar(10);
    EXPECT_TRUE(incorrecta.PuedeEnviar);
    EXPECT_EQ(incorrecta.TipoServicio, "031");
    // The missing service type is caught before the carrier is called, and so leaves no entry in
    // the log checked below.
    EXPECT_EQ(expedicion->Enviar(10, "", mensaje), TResultadoExpedicion::Rechazado);
    EXPECT_EQ(mensaje, "Es necesario rellenar el Tipo de Servicio.");
    // Respuesta is still empty, so the double accepts and writes the state and the id E-1 that the
    // later cancellation needs.
    EXPECT_EQ(expedicion->Enviar(10, "031", mensaje), TResultadoExpedicion::Correcta);
    EXPECT_EQ(Situacion(), "Correcta");
    const TEstadoExpedicion correcta = expedicion->Inicializar(10);
    EXPECT_FALSE(correcta.PuedeEnviar);
    EXPECT_TRUE(correcta.PuedeImprimir);
    EXPECT_TRUE(correcta.PuedeEliminar);
    EXPECT_FALSE(correcta.Editable);
    // A second send is refused before reaching the carrier.
    EXPECT_EQ(expedicion->Enviar(10, "031", mensaje), TResultadoExpedicion::Rechazado);
    EXPECT_EQ(mensaje, "Ya hay una expedición para este registro. Elimínela para crear una nueva.");
    // Of the three sends through this object only the accepted one reached the carrier.
    EXPECT_EQ(guion->Llamadas, QStringList({"Enviar:031"}));

    // Cancelling at the carrier: an error leaves it, a warning is passed on.
    guion->Respuesta = "Error: caído";
    // An error text is passed on whole, while a warning loses its "Advertencia: " prefix and gives
    // Aviso instead of Rechazado.
    EXPECT_EQ(expedicion->Eliminar(10, mensaje), TResultadoExpedicion::Rechazado);
    EXPECT_EQ(mensaje, "Error: caído");
    guion->Respuesta = "Advertencia: ya recogido";
    EXPECT_EQ(expedicion->Eliminar(10, mensaje), TResultadoExpedicion::Aviso);
    EXPECT_EQ(mensaje, "ya recogido");
}

TEST_P(ExpedicionTransporte, SinPlantillaIndefinidaYSinValidarTipo)
{
    // With no template section there is nothing to fill in or send. The send then marks the note
    // "Indefinida", even with an empty service type, and does not call the carrier.
    Transportista("[Configuracion]\r\nProveedorServicio=PROPIO\r\n");
    const TEstadoExpedicion e = expedicion->Inicializar(10);
    EXPECT_FALSE(e.Editable);
    QString mensaje;
    EXPECT_EQ(expedicion->Enviar(10, "", mensaje), TResultadoExpedicion::Indefinida);
    EXPECT_EQ(Situacion(), "Indefinida");
    EXPECT_TRUE(guion->Llamadas.isEmpty());
    const TEstadoExpedicion indefinida = expedicion->Inicializar(10);
    EXPECT_TRUE(indefinida.PuedeImprimir);
    EXPECT_FALSE(indefinida.PuedeEnviar);
    // Cancelling such a note empties its state again.
    EXPECT_EQ(expedicion->Eliminar(10, mensaje), TResultadoExpedicion::Eliminada);
    EXPECT_EQ(Situacion(), "");

    // A carrier that does not require the service type lets an empty one through.
    Ejecutar("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = ''");
    // The stored configuration was emptied first so that Inicializar builds it from this new
    // template; one already in the note can be kept, as happens after "Incorrecta". The template
    // section has to be there, or the send would end as "Indefinida".
    Transportista("[Configuracion]\r\nValidarTipoServicio=NO\r\n[Plantilla]\r\nTipoServicio=\r\n");
    expedicion->Inicializar(10);
    EXPECT_EQ(expedicion->Enviar(10, "", mensaje), TResultadoExpedicion::Correcta);
}

TEST_P(ExpedicionTransporte, CancelarSinIdSoloParaTransportistasDeFichero)
{
    // The state is set by SQL alone, so the note looks sent but has no shipment id.
    Ejecutar("UPDATE ALBARAN SET SituacionEnvio = 'Correcta'");
    QString mensaje;
    EXPECT_EQ(expedicion->Eliminar(10, mensaje), TResultadoExpedicion::Rechazado);
    EXPECT_EQ(mensaje, "No hay datos de expedición en este registro.");
    EXPECT_TRUE(guion->Llamadas.isEmpty());
    // For these two providers the cancellation goes to the carrier even with no id; for the SEUR
    // carrier of the setup it was refused above.
    for (const char* proveedor : {"DACHSER", "ARGITRANSRDA"}) {
        Transportista(QString("[Configuracion]\r\nProveedorServicio=%1\r\n").arg(proveedor));
        EXPECT_EQ(expedicion->Eliminar(10, mensaje), TResultadoExpedicion::Eliminada) << proveedor;
        EXPECT_EQ(mensaje, "Expedición eliminada correctamente.");
    }
    // Nothing follows the colon because the id handed over was empty. The refused attempt added no
    // entry.
    EXPECT_EQ(guion->Llamadas, QStringList({"Eliminar:", "Eliminar:"}));
}

TEST_P(ExpedicionTransporte, TipoDeServicioGuardadoEnElClienteSeLeeDeNuevo)
{
    QString error;
    // Saved through the note but kept on its customer, number 1, as service and shipment type
    // joined by a comma.
    ASSERT_TRUE(expedicion->GuardarTipoServicioCliente(10, "048", "1", error)) << qPrintable(error);
    EXPECT_EQ(facturacion->GetValorInstruccionCliente(1, "TipoServicioTransporte"), "048,1");
    // The customer's saved pair wins over the template's first option, which would give 031 and 2.
    const TEstadoExpedicion e = expedicion->Inicializar(10);
    EXPECT_EQ(e.TipoServicio, "048");
    EXPECT_EQ(e.TipoEnvio, "1");
    ASSERT_TRUE(expedicion->AsignarTipo(10, "TipoServicio", "048", error));
    EXPECT_EQ(ValorClave("TipoServicio", Leer("SELECT CfgEtiquetaServicioWeb FROM ALBARAN").toString()), "048");
}

// The label printer a user chose for the carrier on this workstation goes before the carrier's
// own; a user who chose none prints on the carrier's.
TEST_P(ExpedicionTransporte, EtiquetasEnLaImpresoraDelUsuarioParaElTransportista)
{
    TTempFolder carpeta;
    const QString ini = carpeta.File("XOQWIN.INI");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The number at the end of each key is the carrier's code. Both users have a printer for
    // carrier 5, but only ana has one for 4, so an entry for another carrier must not be used for
    // luis.
    f.write(QString("[Configuración ana]\r\nImpresoraEtiquetasTransportista_4=ZEBRA-ANA\r\n"
                    "ImpresoraEtiquetasTransportista_5=OTRA\r\n[Configuración luis]\r\n"
                    "ImpresoraEtiquetasTransportista_5=OTRA\r\n")
                .toUtf8());
    f.close();
    const QString etiqueta = carpeta.File("Etiqueta-1.pdf");
    QFile e(etiqueta);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    // A bare PDF header is enough, since the scripted service does not open the file.
    e.write("%PDF-1.4\n");
    e.close();
    // The label is stored as a file attached to note 10, which is where ImprimirEtiquetas gets it
    // from.
    ASSERT_TRUE(modulo->SetArchivoEnBLOBTAB("ALBARAN", "10", "Etiqueta-1", "PDF", etiqueta, "Etiqueta-1.pdf"));
    Transportista("[Configuracion]\r\nImpresora=COMUN\r\n");
    const QString anterior = ConfiguracionInicio().ArchivoConfiguracion;
    // The path is shared by the whole process, so the earlier one is kept and put back once both
    // users have printed.
    ConfiguracionInicio().ArchivoConfiguracion = ini;
    {
        TUsuarioSistemaFalso so;
        for (const char* usuario : {"ana", "luis"}) {
            // The user is changed between two calls on the same object, so the printer has to be
            // looked up at each printing.
            so.usuario = usuario;
            EXPECT_EQ(expedicion->ImprimirEtiquetas(10), QStringList()) << usuario;
        }
    }
    ConfiguracionInicio().ArchivoConfiguracion = anterior;
    // One label for each user: ana's own printer first, then the carrier's COMUN for luis.
    EXPECT_EQ(guion->Llamadas, QStringList({"PDF:ZEBRA-ANA", "PDF:COMUN"}));
}

// Supplies the engine parameter for the tests above.
INSTANTIATE_FOR_ENGINES(ExpedicionTransporte);
