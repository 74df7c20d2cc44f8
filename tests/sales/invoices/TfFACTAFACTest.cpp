// The validation and update of provisional invoices driven as a real window on both engines.
#include "TfFACTFAC2Test.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/SeleccionListadoFacturas.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTAFAC.h"

#include <QApplication>

class ActualizacionProvisionales : public LotesFacturacion
{
protected:
    void SetUp() override
    {
        LotesFacturacion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Parametro("ModalidadFacturacion", "Provisional");
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(servicios);
        facturacion->EsperaBloqueoMs = 200;
        TRegistroClases::Instance().RegistrarVentana("TfFACTLFAC", [](QWidget* p) { return new TListadoFalso(p); });
        TListadoFalso::abiertos = 0;
        Usuarios({TUsuario("JEFE", "Administrador")});
        CodigoUsuarioActivo = "JEFE";
        // Three provisional invoices written by a provisional run.
        for (int n = 1; n <= 3; ++n)
            NotaLote(n, {10 * n}, 1, "AF");
        sel.TipoAgrupacion = "AF";
        sel.PrimeraFactura = 1;
        auto c = Calculo();
        EXPECT_TRUE(c->Abrir());
        c->CalcularFacturas({});
        c->PrepararFacturas();
        QString informe;
        c->Motor()->ActualizarFacturas("Provisional", informe);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 3) << qPrintable(informe);
        w = std::make_unique<TfFACTAFAC>(nullptr, marco->Database, facturacion.get());
        w->ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        TRegistroClases::Instance().Eliminar("TfFACTLFAC");
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(nullptr);
        LotesFacturacion::TearDown();
    }
    QList<int> Provisionales() { return w->FacturasMostradas(); }
    std::unique_ptr<TfFACTAFAC> w;
};

TEST_P(ActualizacionProvisionales, SeleccionValidarYFiltro)
{
    RegistrarFacturas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTAFAC"));
    // The area registers the real listing: the stand-in takes its place again.
    TRegistroClases::Instance().RegistrarVentana("TfFACTLFAC", [](QWidget* p) { return new TListadoFalso(p); });
    const QList<int> todas = Provisionales();
    ASSERT_EQ(todas.size(), 3);
    w->pbSemaforoVERDE_ValidarClick();
    EXPECT_TRUE(MensajeMostrado("Debe seleccionar las facturas previamente"));
    w->AlternarSeleccion(todas[2]);
    w->AlternarSeleccion(todas[0]);
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[2], todas[0]}));
    w->pbSemaforoVERDE_ValidarClick();
    w->FiltroVer->setCurrentText("Ver Validadas");
    EXPECT_EQ(Provisionales(), (QList<int>{todas[0], todas[2]}));
    w->FiltroVer->setCurrentText("Ver Sin Validar");
    EXPECT_EQ(Provisionales(), (QList<int>{todas[1]}));
    w->pbSeleccionar_TodoClick();
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[1]}));
    // Print the selection through the listing, as provisional invoices.
    w->pbImprimir2Click();
    EXPECT_EQ(TListadoFalso::abiertos, 1);
    EXPECT_EQ(TListadoFalso::recibido.ListaImpresion, (QList<int>{todas[1]}));
    EXPECT_TRUE(TListadoFalso::recibido.Opciones.Provisional);
    EXPECT_EQ(TListadoFalso::recibido.Opciones.TablaFactura, "FACTURA2");
    EXPECT_EQ(TListadoFalso::recibido.Opciones.TablaLAlbaran, "Memo");
    EXPECT_FALSE(ListadoAutomatico);
}

TEST_P(ActualizacionProvisionales, EliminarLiberaLasLineas)
{
    const QList<int> todas = Provisionales();
    w->AlternarSeleccion(todas[0]);
    sink.Script({"NO"});
    w->pbBorrarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 3);
    sink.Script({"SI"});
    w->pbBorrarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional = ?", {todas[0]}), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFacturaProvisional, 0) = 0"), 1);
    EXPECT_TRUE(w->FacturasSeleccionadas.isEmpty());
}

TEST_P(ActualizacionProvisionales, ActualizarSaltaNOYActualizaValidadaVacia)
{
    const QList<int> todas = Provisionales();
    Ejecutar("UPDATE FACTURA2 SET Validada = NULL");
    Ejecutar("UPDATE FACTURA2 SET Validada = 'NO' WHERE NumeroFactura = ?", {todas[1]});
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI", "NO"}); // start, then no print
    w->pbActualizarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2) << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(Provisionales(), (QList<int>{todas[1]}));
    // Updated invoices leave the selection; the one kept out stays selected.
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[1]}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura > 0"), 2);
}

TEST_P(ActualizacionProvisionales, ErroresSeRecogenYSIDetiene)
{
    const QList<int> todas = Provisionales();
    // Lines of the first two no longer tied to them: updating them fails.
    Ejecutar("UPDATE LALBARAN SET NumeroFacturaProvisional = 0 WHERE NumeroFacturaProvisional IN (?, ?)", {todas[0], todas[1]});
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI", "NO", "NO"}); // start; go on after the first error and the second
    w->pbActualizarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    EXPECT_TRUE(MensajeMostrado("Se han producido errores en el proceso. Motivo: ")) << qPrintable(Mensajes());
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[0], todas[1]}));
    sink.Clear();
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI", "SI"}); // start; stop at the first error
    w->pbActualizarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    int preguntas = 0;
    for (const auto& e : sink.Shown())
        preguntas += e.text.contains("ha detectado errores") ? 1 : 0;
    EXPECT_EQ(preguntas, 1);
}

TEST_P(ActualizacionProvisionales, FirmaFallidaParaAntesDeNumerar)
{
    generales["TieneTicketBAI"] = "SI";
    servicios->certificado = "sin clave privada";
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI"});
    w->pbActualizarClick();
    EXPECT_TRUE(MensajeMostrado("sin clave privada"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 3);
}

INSTANTIATE_FOR_ENGINES(ActualizacionProvisionales);
