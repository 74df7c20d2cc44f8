// The invoice record window driven as a real widget over both engines: its mode, the controls
// the tax setting opens, the refused change of origin, saving with its due-date steps, access
// rights, the audit of tax-state changes and deletion.
#include "TfFACTHFACFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/TfFACTHFAC.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

class VentanaFacturas : public FacturasHistoricoTest
{
protected:
    void SetUp() override
    {
        FacturasHistoricoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        parametros = {{"TieneTicketBAI", "NO"}, {"TieneSDH", "NO"}, {"ValidarEntidadSucursal", "NO"}};
        facturacion->ParametroGeneralTexto = [this](const QString& n) { return parametros.value(n); };
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Histórico de Facturas")});
        CodigoUsuarioActivo = "TOTAL";
        Factura(1, 100);
        Factura(2, 200);
        Efecto("COBRO", 2, 1, "Remesable");
        Efecto("COBRO", 2, 2, "Remesable");
        Albaran(50);
        LineaAlbaran(50, 1, 200, 21, "A", 2);
    }
    void TearDown() override
    {
        delete w.data();
        ModoHistoricoFacturas.clear();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        FacturasHistoricoTest::TearDown();
    }
    void Abrir()
    {
        delete w.data();
        w = new TfFACTHFAC();
        w->show();
        QApplication::processEvents();
    }
    QWidget* Control(const char* nombre) { return w->findChild<QWidget*>(QString::fromLatin1(nombre)); }
    void Valor(const char* campo, const QVariant& valor)
    {
        if (w->Table1->State() == dsBrowse)
            w->Table1->Edit();
        w->Table1->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    }
    QMap<QString, QString> parametros;
    // The window frees itself when it is closed (a deferred delete): it is held by a guarded
    // pointer and deleted only while it is still there, never a second time.
    QPointer<TfFACTHFAC> w;
};

TEST_P(VentanaFacturas, AbreEnLaUltimaFacturaYNoAgrega)
{
    RegistrarFacturas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTHFAC"));
    Abrir();
    EXPECT_EQ(w->Caption(), "Histórico de Facturas");
    EXPECT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 2);
    EXPECT_FALSE(w->pbAgregar->isEnabled());
    // Its due dates and delivery-note lines are shown.
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->LAlbaran->rowCount(), 1);
    w->pbSiguienteClick();
    EXPECT_TRUE(MensajeMostrado("Está Vd. en el último registro"));
    w->pbPrimeroClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 1);
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    // The later actions are in the window but stay off.
    for (QPushButton* b : w->AccionesPendientes)
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
}

TEST_P(VentanaFacturas, ModoProvisionalFijadoAlCrearla)
{
    Factura(7, 70, "FACTURA2");
    ModoHistoricoFacturas = "Validacion Provisional";
    Abrir();
    ModoHistoricoFacturas = "Normal"; // a later change does not move this window
    EXPECT_TRUE(w->Provisional());
    EXPECT_EQ(w->Caption(), "Facturas Provisionales");
    EXPECT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 7);
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(ModoHistoricoFacturas.isEmpty());
}

TEST_P(VentanaFacturas, ControlesSegunTicketBAIYOrganismo)
{
    parametros["TieneTicketBAI"] = "SI";
    parametros["OrganismoTributario"] = "Araba";
    Abrir();
    EXPECT_FALSE(Control("EditDireccion")->isEnabled());
    EXPECT_FALSE(Control("EditCIF")->isEnabled());
    EXPECT_TRUE(Control("EditCodigoIBAN")->isEnabled());
    EXPECT_FALSE(Control("EditNombre")->isEnabled());
    EXPECT_FALSE(w->pbEnviar2_Zuzendu->isVisible());
    // A sent invoice may have its CIF corrected.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Correcto' WHERE NumeroFactura = 1");
    w->pbPrimeroClick();
    EXPECT_TRUE(Control("EditCIF")->isEnabled());
    EXPECT_TRUE(w->pbEnviar2_Zuzendu->isVisible());
    // With the chain active an ordinary invoice cannot be deleted.
    EXPECT_FALSE(w->pbEliminar->isEnabled());

    parametros["OrganismoTributario"] = "Gipuzkoa";
    Abrir();
    EXPECT_TRUE(Control("EditDireccion")->isEnabled());
    parametros["TieneTicketBAI"] = "Si";
    Abrir();
    for (const char* c : {"EditDireccion", "EditOrigen", "EditCodigoIBAN", "EditNombre", "EditCausaExencion",
                          "EditNBaseNoSujeta1", "EditSituacionTBAI"})
        EXPECT_FALSE(Control(c)->isEnabled()) << c;
}

TEST_P(VentanaFacturas, OrigenNoCambiaEnFacturaContabilizada)
{
    Ejecutar("UPDATE FACTURA SET Contabilizada = 'SI' WHERE NumeroFactura = 2");
    Abrir();
    w->PermitirCambiarOrigenFacturaClick();
    EXPECT_TRUE(Control("EditOrigen")->isEnabled());
    Valor("Origen", "Extracomunitario");
    QApplication::processEvents();
    EXPECT_TRUE(MensajeMostrado("No es posible realizar esta acción si la factura ya está contabilizada"));
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    EXPECT_EQ(Leer("SELECT Origen FROM FACTURA WHERE NumeroFactura = 2").toString(), "");
}

TEST_P(VentanaFacturas, GrabarCopiaElBancoYRecalculaVencimientos)
{
    Abrir();
    // A refused row keeps every warning of the pass and writes nothing.
    Valor("EsFacturaTerceros", "SI");
    Valor("NBaseNoSujeta", 1);
    Valor("ImporteIVA1", 21);
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("¡En facturas de terceros debe introducir el Número de Factura Auxiliar!"));
    EXPECT_TRUE(MensajeMostrado("¡Una Base Imponible No Sujeta no puede llevar IVA!"));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    w->pbCancelarClick();
    // A new account goes to the due dates with the invoice; the recalculation is asked.
    sink.Script({"NO"});
    Valor("NumeroCuenta", "1234567890");
    Valor("DigitosControl", "00");
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_TRUE(MensajeMostrado("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"));
    EXPECT_TRUE(MensajeMostrado("Ha cambiado datos que afectan a los vencimientos. ¿Desea recalcularlos?"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO WHERE NumeroEfecto = 2 AND NumeroCuenta = '1234567890'"), 2);
    // New terms of one bill, recalculated.
    sink.Script({"SI"});
    Valor("CodigoFPago", 2);
    w->pbConformeClick();
    EXPECT_EQ(Efectos("COBRO", 2), "1:Remesable");
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    // A change of the address alone asks nothing.
    sink.Clear();
    Valor("Direccion", "Calle Mayor 1");
    w->pbConformeClick();
    EXPECT_FALSE(MensajeMostrado("¿Desea recalcularlos?"));
}

TEST_P(VentanaFacturas, EstadoTributarioConAccesoTotalYRegistrado)
{
    parametros["TieneTicketBAI"] = "SI";
    Abrir();
    QStringList registro;
    w->RegistrarCambioEstado = [&registro](const QString& l) { registro << l; };
    sink.Script({"SI"});
    Valor("SituacionTBAI", "Enviado-Correcto");
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0], "Factura 2: SituacionTBAI cambiado por TOTAL de \"\" a \"Enviado-Correcto\"");

    // Read-only access: nothing is editable and nothing is written.
    CodigoUsuarioActivo = "LECTOR";
    Abrir();
    EXPECT_TRUE(w->SoloLectura());
    EXPECT_FALSE(Control("EditSituacionTBAI")->isEnabled());
    EXPECT_FALSE(Control("EditOrigen")->isEnabled());
    EXPECT_FALSE(w->pbEliminar->isEnabled());
    w->Eliminar1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2);
}

TEST_P(VentanaFacturas, EliminarLiberaLasLineas)
{
    Abrir();
    sink.Script({"NO"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2);
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura IS NULL"), 1);
    EXPECT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 1);
    // Multiple deletion of what is left, each invoice through the same service after the
    // framework's questions and the invoices' notice: invoice 1 goes and releases its line;
    // invoice 3, whose managed bill refuses it, stays and is listed at the end.
    Factura(3, 30);
    Efecto("COBRO", 3, 1, "Remesado");
    LineaAlbaran(50, 2, 100, 21, "A", 1);
    w->pbRefrescarClick();
    QString detalle;
    modulo->VisorDetalle = [&detalle](const QString&, const QString& d) { detalle = d; };
    sink.Clear();
    sink.Script({"SI", "SI"});
    w->EliminacionMultiple1Click(); // the notice declined: nothing goes
    EXPECT_TRUE(MensajeMostrado("¿Está Vd. realmente seguro de querer eliminar todos los registros activos"));
    EXPECT_TRUE(MensajeMostrado("No se podrán eliminar las facturas que tengan efectos ya gestionados"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2);
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    EXPECT_EQ(Leer("SELECT NumeroFactura FROM FACTURA").toInt(), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura IS NULL"), 2);
    EXPECT_TRUE(detalle.contains("¡No se puede eliminar la factura 3 porque hay efectos ya gestionados."))
        << qPrintable(detalle);
    EXPECT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 3);
}

TEST_P(VentanaFacturas, AdjuntosSoloEnVisorOConConsentimiento)
{
    Parametro("GuardarFraPDFEmailBD", "SI");
    Ejecutar("UPDATE FACTURA SET EnviadaEMail = 'SI' WHERE NumeroFactura = 2");
    Abrir();
    EXPECT_TRUE(w->pb_VerPDF->isEnabled());
    w->pbPrimeroClick();
    EXPECT_FALSE(w->pb_VerPDF->isEnabled());
    QStringList visor, aplicacion;
    w->VisorPDF = [&visor](const QString& a) { visor << a; };
    w->AbrirConAplicacion = [&aplicacion](const QString& a) { aplicacion << a; };
    w->MostrarAdjunto("/tmp/x/BLOB_1.pdf");
    EXPECT_EQ(visor, QStringList{"/tmp/x/BLOB_1.pdf"});
    sink.Script({"NO"});
    w->MostrarAdjunto("/tmp/x/BLOB_2.docx");
    EXPECT_TRUE(aplicacion.isEmpty());
    sink.Script({"SI"});
    w->MostrarAdjunto("/tmp/x/BLOB_2.docx");
    EXPECT_EQ(aplicacion, QStringList{"/tmp/x/BLOB_2.docx"});
    sink.Script({"SI"});
    for (const char* a : {"/tmp/x/BLOB_3.exe", "/tmp/x/BLOB_4.bat", "/tmp/x/BLOB_5"})
        w->MostrarAdjunto(a);
    EXPECT_EQ(aplicacion.size(), 1);
}

TEST_P(VentanaFacturas, SalidasDeCamposDeLaFicha)
{
    Ejecutar("INSERT INTO PAIS (Codigo, Nombre) VALUES ('FR', 'Francia')");
    Abrir();
    Valor("CodigoPais", "FR");
    w->SalirCodigoPais();
    EXPECT_EQ(w->Table1->FieldByName("Pais")->AsString(), "Francia");
    // Doubled and trailing commas are tidied; an unknown rectified invoice is refused.
    Valor("NumeroFacturaRectificada", "1,,");
    EXPECT_TRUE(w->SalirNumeroFacturaRectificada());
    EXPECT_EQ(w->Table1->FieldByName("NumeroFacturaRectificada")->AsString(), "1");
    Valor("NumeroFacturaRectificada", "1,,9,");
    EXPECT_FALSE(w->SalirNumeroFacturaRectificada());
    EXPECT_EQ(w->Table1->FieldByName("NumeroFacturaRectificada")->AsString(), "1,9");
    // Double-click searches fill the fields from the chosen row.
    QStringList buscadas;
    w->Buscar = [&buscadas](const QString& tabla, const QString& filtro) -> QVariant {
        buscadas << tabla + "|" + filtro;
        if (tabla == "ENTIDAD")
            return QVariantList{"0049", "1500"};
        return tabla == "FACTURA" ? QVariantList{2} : QVariant();
    };
    w->BuscarDatosDBEdit("CodigoSucursal");
    EXPECT_EQ(w->Table1->FieldByName("CodigoEntidad")->AsString(), "0049");
    EXPECT_EQ(w->Table1->FieldByName("CodigoSucursal")->AsString(), "1500");
    w->BuscarDatosDBEdit("NumeroFacturaRectificada");
    EXPECT_EQ(w->Table1->FieldByName("NumeroFacturaRectificada")->AsString(), "1,9,2");
    w->BuscarDatosDBEdit("CodigoPais"); // cancelled: unchanged
    EXPECT_EQ(w->Table1->FieldByName("CodigoPais")->AsString(), "FR");
    EXPECT_EQ(buscadas, (QStringList{"ENTIDAD|", "FACTURA|CodigoCliente = 1", "PAIS|"}));
    // A branch that does not exist is offered for creation when the parameter asks for it.
    parametros["ValidarEntidadSucursal"] = "SI";
    Valor("CodigoSucursal", "9999");
    sink.Script({"NO"});
    EXPECT_FALSE(w->SalirDatoBancario(TControlValidado::Sucursal));
    EXPECT_TRUE(MensajeMostrado("No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?"));
    w->pbCancelarClick();
}

TEST_P(VentanaFacturas, VencimientosEnLaRejilla)
{
    Abrir();
    ASSERT_TRUE(w->pbNuevo_Vencimiento->isEnabled());
    // A new due date copies the last one and is written at once with the next order.
    w->pbNuevo_VencimientoClick();
    QApplication::processEvents();
    EXPECT_EQ(Efectos("COBRO", 2), "1:Remesable 2:Remesable 3:Remesable");
    // A state outside the pick list is refused; one of its items is written.
    EXPECT_FALSE(w->CambiarEfecto(0, 3, "Remesada"));
    EXPECT_TRUE(MensajeMostrado("El dato introducido en el campo Situacion es incorrecto"));
    EXPECT_TRUE(w->CambiarEfecto(0, 3, "No Remesable"));
    EXPECT_FALSE(w->CambiarEfecto(1, 2, "0"));
    EXPECT_FALSE(w->CambiarEfecto(1, 2, "cien"));
    EXPECT_TRUE(MensajeMostrado("¡ El importe no puede ser cero !"));
    QApplication::processEvents();
    EXPECT_EQ(Efectos("COBRO", 2), "1:No Remesable 2:Remesable 3:Remesable");
    // Deleting one after the question.
    w->DBGrid1->setCurrentCell(2, 1);
    sink.Script({"SI"});
    w->pbEliminar_VencimientoClick();
    EXPECT_EQ(Efectos("COBRO", 2), "1:No Remesable 2:Remesable");

    // The first due date of an invoice without any waits for its date and amount.
    w->pbPrimeroClick();
    w->pbNuevo_VencimientoClick();
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(Efectos("COBRO", 1), "");
    EXPECT_TRUE(w->CambiarEfecto(0, 1, "10/05/2026"));
    EXPECT_EQ(Efectos("COBRO", 1), "");
    EXPECT_TRUE(w->CambiarEfecto(0, 2, "100"));
    QApplication::processEvents();
    EXPECT_EQ(Efectos("COBRO", 1), "1:Remesable");
    EXPECT_EQ(Leer("SELECT CodigoCuenta FROM COBRO WHERE NumeroEfecto = 1").toString(), "4300001");

    // Provisional mode: nothing to edit.
    Factura(7, 70, "FACTURA2");
    ModoHistoricoFacturas = "Provisional";
    Abrir();
    EXPECT_FALSE(w->pbNuevo_Vencimiento->isEnabled());
    EXPECT_FALSE(w->CambiarEfecto(0, 3, "Remesable"));
}

// The due-date grid reads as the data grids do: the empty date blank, amounts with the decimal
// comma and the amounts' template of the general parameters (thousands dots, decimals as needed).
TEST_P(VentanaFacturas, RejillaDeVencimientosConFechasEImportesEnEspanol)
{
    const QString plantilla = TModuloDatos::PlantillasNumericas[3];
    const auto restaurar = qScopeGuard([plantilla] { TModuloDatos::PlantillasNumericas[3] = plantilla; });
    TModuloDatos::PlantillasNumericas[3] = "#,###.##";
    Ejecutar("UPDATE COBRO SET Importe = 101.04, FechaLiquidacionComision = '1899-12-30' WHERE NumeroOrden = 1");
    Ejecutar("UPDATE COBRO SET Importe = 1234.5, FechaLiquidacionComision = '2026-05-31' WHERE NumeroOrden = 2");
    Abrir();
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    const struct {
        int fila, columna;
        QString texto;
    } casos[] = {{0, 1, "10/04/2026"}, {0, 2, "101,04"}, {0, 4, ""}, {1, 2, "1.234,5"}, {1, 4, "31/05/2026"}};
    for (const auto& c : casos)
        EXPECT_EQ(w->DBGrid1->item(c.fila, c.columna)->text(), c.texto) << c.fila << "," << c.columna;
    // The shown amount reads back as it is written.
    EXPECT_TRUE(w->CambiarEfecto(1, 2, w->DBGrid1->item(1, 2)->text()));
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM COBRO WHERE NumeroOrden = 2").toDouble(), 1234.5);
}

// The due-date grid keeps the user's layout: a moved column is saved when the window closes and
// applied when it opens again, also after the grid shows another invoice; its menu entry
// deletes the layout.
TEST_P(VentanaFacturas, RejillaDeVencimientosGuardaSuDisposicion)
{
    Abrir();
    QHeaderView* h = w->DBGrid1->horizontalHeader();
    EXPECT_EQ(w->DBGrid1->horizontalHeaderItem(3)->text(), "Situación");
    h->moveSection(3, 0);
    h->resizeSection(3, 140);
    sink.Script({"SI"});
    w->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MensajeMostrado("La Configuración de la Rejilla ha Cambiado. ¿Desea guardarla?"));
    const QString texto =
        Leer("SELECT Filtro FROM FILTRO WHERE NombreTabla = 'fFACTHFAC.DBGrid1' AND Descripcion = ''").toString();
    EXPECT_TRUE(texto.contains("\r\nCampos=Situacion,140,Situación|NumeroOrden,")) << qPrintable(texto);

    Abrir();
    h = w->DBGrid1->horizontalHeader();
    EXPECT_EQ(h->visualIndex(3), 0);
    EXPECT_EQ(h->sectionSize(3), 140);
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->DBGrid1->item(0, 3)->text(), "Remesable");
    w->pbPrimeroClick();
    EXPECT_EQ(h->visualIndex(3), 0);
    EXPECT_EQ(w->DBGrid1->horizontalHeaderItem(0)->text(), "Nº Orden");

    QAction* restaurar = nullptr;
    for (QAction* a : w->DBGrid1->actions())
        if (a->text() == "&Restaurar Configuración Original Rejilla")
            restaurar = a;
    ASSERT_NE(restaurar, nullptr);
    restaurar->trigger();
    EXPECT_TRUE(MensajeMostrado("La Configuración de la Rejilla estará disponible la próxima vez que ejecute la consulta"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(VentanaFacturas);
