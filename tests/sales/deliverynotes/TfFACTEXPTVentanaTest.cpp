// The carrier shipment dialog driven on both engines: the state shown and what each state
// allows (empty, "Incorrecta" with the carrier's text in "Mensajes", "Correcta", "Indefinida"
// printing through the label listing), the template lines joined by "+", a carrier that does
// not require the service type, the second send refused, the type edits kept in step with the
// configuration, the service types chosen from the carrier's list and saved in the customer.
#include "AlbaranesFixture.h"

#include "platform/base/Reloj.h"
#include "sales/deliverynotes/TfFACTEXPT.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
class TTransportistaDialogo : public TServiciosTransportista
{
public:
    QStringList Llamadas;
    QString Respuesta;
    QString Tipos;
    TSqlConnection* Conexion = nullptr;
    QString EnviarExpedicionTransportista(int Numero, int, const QString& Cfg, double) override
    {
        Llamadas << "Enviar:" + ValorClave("TipoServicio", Cfg);
        if (!Respuesta.startsWith("Error:"))
            Conexion->Execute("UPDATE ALBARAN SET SituacionEnvio = 'Correcta', IdEnvio = 'E-1' WHERE NumeroAlbaran = ?",
                              {Numero});
        return Respuesta;
    }
    QString EliminarExpedicionTransportista(int Numero, int, const QString& Id) override
    {
        Llamadas << "Eliminar:" + Id;
        Conexion->Execute("UPDATE ALBARAN SET SituacionEnvio = '', IdEnvio = '', CfgEtiquetaServicioWeb = '' "
                          "WHERE NumeroAlbaran = ?",
                          {Numero});
        return {};
    }
    QString ObtenerServiciosTransportista(int, int, const QString&, double) override { return Tipos; }
};
} // namespace

class DialogoExpedicion : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("FPAGO");
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4, Nombre = 'Cliente Uno' WHERE NumeroAlbaran = 10");
        Transportista("[Configuracion]\r\nProveedorServicio=SEUR\r\n"
                      "[Plantilla]\r\nTipoServicio+TipoEnvio=031+2(Urgente),048+1(Normal)\r\n"
                      "TipoEtiqueta=PDF,ZPL(Zebra)\r\n");
        guion = std::make_shared<TTransportistaDialogo>();
        guion->Conexion = &Empresa();
    }
    void Transportista(const QString& cfg)
    {
        Ejecutar("DELETE FROM TRANSPRT");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (4, 'Uno', ?)", {cfg});
    }
    // The dialog as the delivery-note window opens it.
    std::unique_ptr<TfFACTEXPT> Abrir(std::shared_ptr<TServiciosTransportista> servicios)
    {
        auto d = std::make_unique<TfFACTEXPT>(marco->Database, *facturacion, nullptr, servicios);
        d->ImprimirEtiquetasListado = [this](int n) { listados << n; };
        d->NumeroAlbaran = 10;
        d->InizializaDatos();
        d->show();
        QApplication::processEvents();
        return d;
    }
    QString Situacion() { return Leer("SELECT SituacionEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(); }

    std::shared_ptr<TTransportistaDialogo> guion;
    QList<int> listados;
};

TEST_P(DialogoExpedicion, EstadosDesdeElDialogo)
{
    // Without the carrier web services the send is refused by the carrier: "Incorrecta".
    auto d = Abrir({});
    EXPECT_EQ(d->windowTitle(), "Generación de Etiquetas de Expedición");
    EXPECT_FALSE(d->MensajesVisibles());
    EXPECT_EQ(d->EditTipoServicio->text(), "031");
    EXPECT_EQ(d->EditTipoEnvio->text(), "2");
    EXPECT_EQ(d->EditTipoEtiqueta->text(), "PDF");
    EXPECT_TRUE(d->pbEnviar->isEnabled());
    EXPECT_FALSE(d->pbImprimir->isEnabled());
    EXPECT_FALSE(d->pbEliminar->isEnabled());
    EXPECT_EQ(d->EditFechaTransporte->text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    d->pbEnviarClick();
    EXPECT_EQ(Situacion(), "Incorrecta");
    EXPECT_EQ(d->EditSituacionEnvio->text(), "Incorrecta");
    EXPECT_TRUE(d->MensajesVisibles());
    EXPECT_TRUE(d->MemoMensajes->toPlainText().startsWith("Error:"));
    EXPECT_TRUE(d->pbEnviar->isEnabled());

    // Reopened in "Incorrecta": the configuration is kept and the carrier may be asked again.
    d = Abrir(guion);
    EXPECT_EQ(d->EditTipoServicio->text(), "031");
    d->EditTipoServicio->clear();
    d->pbEnviarClick();
    EXPECT_TRUE(MensajeMostrado("Es necesario rellenar el Tipo de Servicio."));
    EXPECT_TRUE(guion->Llamadas.isEmpty());
    d->EditTipoServicio->setText("048");
    d->pbEnviarClick();
    EXPECT_EQ(guion->Llamadas, QStringList({"Enviar:048"}));
    EXPECT_EQ(Situacion(), "Correcta");
    EXPECT_FALSE(d->pbEnviar->isEnabled());
    EXPECT_TRUE(d->pbImprimir->isEnabled());
    EXPECT_TRUE(d->pbEliminar->isEnabled());
    EXPECT_TRUE(d->EditTipoServicio->isReadOnly());
    EXPECT_FALSE(d->MensajesVisibles());

    // A note left "Incorrecta" with a shipment id refuses a second send before the carrier.
    Ejecutar("UPDATE ALBARAN SET SituacionEnvio = 'Incorrecta'");
    d = Abrir(guion);
    d->pbEnviarClick();
    EXPECT_TRUE(MensajeMostrado("Ya hay una expedición para este registro. Elimínela para crear una nueva."));
    EXPECT_EQ(guion->Llamadas.size(), 1);
    // Cancelled at the carrier after the question.
    sink.Script({"SI"});
    d->pbEliminarClick();
    EXPECT_EQ(guion->Llamadas.last(), "Eliminar:E-1");
    EXPECT_TRUE(MensajeMostrado("Expedición eliminada correctamente."));
    EXPECT_TRUE(d->pbEnviar->isEnabled());
}

TEST_P(DialogoExpedicion, SinPlantillaIndefinidaImprimeElListado)
{
    Transportista("[Configuracion]\r\nProveedorServicio=PROPIO\r\n");
    auto d = Abrir(guion);
    EXPECT_TRUE(d->EditTipoServicio->isReadOnly());
    EXPECT_TRUE(d->EditCfgEtiquetaServicioWeb->isReadOnly());
    d->pbEnviarClick();
    EXPECT_EQ(Situacion(), "Indefinida");
    EXPECT_EQ(listados, QList<int>({10}));
    EXPECT_TRUE(guion->Llamadas.isEmpty());
    EXPECT_TRUE(d->pbImprimir->isEnabled());
    // Printing opens the listing for the note and closes the dialog.
    d->pbImprimirClick();
    EXPECT_EQ(listados, QList<int>({10, 10}));
    EXPECT_FALSE(d->isVisible());
    // Cancelling asks first; "NO" keeps it.
    d = Abrir(guion);
    sink.Script({"NO"});
    d->pbEliminarClick();
    EXPECT_EQ(Situacion(), "Indefinida");
    sink.Script({"SI"});
    d->pbEliminarClick();
    EXPECT_EQ(Situacion(), "");
    EXPECT_FALSE(MensajeMostrado("Expedición eliminada correctamente."));
}

TEST_P(DialogoExpedicion, SinValidarTipoServicioEnviaVacio)
{
    Transportista("[Configuracion]\r\nValidarTipoServicio=NO\r\n[Plantilla]\r\nTipoServicio=\r\nCuenta=7\r\n");
    auto d = Abrir(guion);
    EXPECT_EQ(d->EditTipoServicio->text(), "");
    d->pbEnviarClick();
    EXPECT_EQ(guion->Llamadas, QStringList({"Enviar:"}));
    EXPECT_EQ(Situacion(), "Correcta");
}

TEST_P(DialogoExpedicion, TiposEnPasoConLaConfiguracionYGuardadosEnElCliente)
{
    auto d = Abrir(guion);
    d->EditTipoEtiqueta->setText("ZPL");
    d->SalirTipo(d->EditTipoEtiqueta);
    const QString cfg = Leer("SELECT CfgEtiquetaServicioWeb FROM ALBARAN WHERE NumeroAlbaran = 10").toString();
    EXPECT_EQ(ValorClave("TipoEtiqueta", cfg), "ZPL");
    EXPECT_EQ(ValorClave("TipoEtiqueta", d->EditCfgEtiquetaServicioWeb->toPlainText()), "ZPL");
    // The memo edited by hand shows its types in the edits.
    d->EditCfgEtiquetaServicioWeb->setPlainText("TipoServicio=900\r\nTipoEnvio=9\r\nTipoEtiqueta=PDF\r\n");
    d->SalirConfiguracion();
    EXPECT_EQ(d->EditTipoServicio->text(), "900");
    EXPECT_EQ(d->EditTipoEnvio->text(), "9");

    // The carrier's list: the user picks one, its code fills the service type.
    guion->Tipos = "031-Urgente\r\n048-Normal\r\n";
    modulo->SeleccionOpciones = [](const QString& p, const QString& lineas) {
        EXPECT_TRUE(p.contains("Titulo=Seleccion de Tipo de Servicio"));
        EXPECT_TRUE(lineas.contains("048-Normal"));
        return QStringLiteral("048-Normal");
    };
    d->pbConsultarTiposServicioClick();
    EXPECT_EQ(d->EditTipoServicio->text(), "048");
    guion->Tipos = "No hay servicio";
    d->pbConsultarTiposServicioClick();
    EXPECT_TRUE(MensajeMostrado("El transportista no tiene opción para consultar los tipos de servicio"));
    guion->Tipos = "Error: sin conexión";
    d->pbConsultarTiposServicioClick();
    EXPECT_TRUE(MensajeMostrado("Error: sin conexión"));
    modulo->SeleccionOpciones = nullptr;

    sink.Script({"SI"});
    d->pbGuardarTipoServicioClienteClick();
    EXPECT_EQ(modulo->GetValorInstruccionTabla("CLIENTE", "1", "TipoServicioTransporte"), "048,9");
    // A new shipment of that customer proposes them.
    Ejecutar("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = ''");
    d = Abrir(guion);
    EXPECT_EQ(d->EditTipoServicio->text(), "048");
    EXPECT_EQ(d->EditTipoEnvio->text(), "9");
}

INSTANTIATE_FOR_ENGINES(DialogoExpedicion);
