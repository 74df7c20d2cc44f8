// The batch-invoicing run window driven as a real widget on both engines: its commands along
// the three roads (plain, provisional, TicketBAI), the signing test, and two workstations.
#include "TfFACTFAC2Test.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTFAC2.h"

#include <QApplication>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class EjecucionLotes : public LotesFacturacion
{
protected:
    void SetUp() override
    {
        LotesFacturacion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(servicios);
        TRegistroClases::Instance().RegistrarVentana("TfFACTLFAC", [](QWidget* p) { return new TListadoFalso(p); });
        TListadoFalso::abiertos = 0;
        Usuarios({TUsuario("JEFE", "Administrador")});
        CodigoUsuarioActivo = "JEFE";
        TfFACTFAC2::ConfiguracionCalculo() = [this](TCalculoFacturacionLotes& c) {
            c.ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
            c.AlCrearMotor = [this](TfFACTFAC3& m) {
                m.EstablecerServiciosTributarios(servicios);
                m.ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
                m.EsperaBloqueoMs = 200;
            };
        };
        NotaLote(1, {10, 5}, 1, "AF");
        NotaLote(2, {20}, 2, "AF");
        sel.TipoAgrupacion = "AF";
        sel.PrimeraFactura = 1;
    }
    void TearDown() override
    {
        w.reset();
        TfFACTFAC2::ConfiguracionCalculo() = nullptr;
        TRegistroClases::Instance().Eliminar("TfFACTLFAC");
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(nullptr);
        LotesFacturacion::TearDown();
    }
    void Abrir()
    {
        SeleccionFacturacion() = sel;
        w = std::make_unique<TfFACTFAC2>(nullptr, marco->Database, facturacion.get());
        w->show();
    }
    // The enabled commands, by name.
    QStringList Activos() const
    {
        QStringList n;
        for (TSpeedButton* b : {w->pbCalcular, w->pbMarcar_Todo, w->pbDesmarcar_Todo, w->pbPreparar, w->pbDeshacer,
                                w->pbImprimir, w->pbRefrescar, w->pbPrevisualizar, w->pbActualizar})
            if (b->isEnabled() && !b->isHidden())
                n << b->objectName().mid(2);
        return n;
    }
    std::unique_ptr<TfFACTFAC2> w;
};

TEST_P(EjecucionLotes, CaminoNormal)
{
    Abrir();
    EXPECT_EQ(w->Caption(), "Facturación de Albaranes");
    EXPECT_EQ(Activos(), (QStringList{"Calcular", "Marcar_Todo", "Desmarcar_Todo", "Refrescar"}));
    EXPECT_TRUE(w->pbPreparar->isHidden());
    EXPECT_TRUE(w->pbPrevisualizar->isHidden());
    EXPECT_EQ(w->EditTotalFacturable->text(), "35,00 ");
    w->pbCalcularClick();
    EXPECT_EQ(Activos(), (QStringList{"Deshacer", "Actualizar"}));
    EXPECT_EQ(w->EtiquetaFacturadoFacturable->text(), "Importe Facturado");
    w->pbDeshacerClick();
    EXPECT_EQ(Activos(), (QStringList{"Calcular", "Marcar_Todo", "Desmarcar_Todo", "Refrescar"}));
    w->pbCalcularClick();
    w->pbActualizarClick();
    EXPECT_EQ(Texto("SELECT NumeroFactura, CodigoCliente FROM FACTURA ORDER BY NumeroFactura"), "1,1;2,2")
        << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(Activos(), (QStringList{"Imprimir"}));
    w->pbImprimirClick();
    EXPECT_EQ(TListadoFalso::abiertos, 1);
    EXPECT_EQ(TListadoFalso::recibido.DesdeFactura, 1);
    EXPECT_EQ(TListadoFalso::recibido.HastaFactura, 2);
    EXPECT_FALSE(TListadoFalso::recibido.Opciones.Provisional);
}

TEST_P(EjecucionLotes, CaminoProvisional)
{
    Parametro("ModalidadFacturacion", "Provisional");
    Abrir();
    EXPECT_EQ(w->Caption(), "Facturación Provisional de Albaranes");
    EXPECT_TRUE(w->pbActualizar->isHidden());
    w->pbCalcularClick();
    EXPECT_TRUE(MensajeMostrado("Recuerde que los números de factura son provisionales."));
    EXPECT_EQ(Activos(), (QStringList{"Preparar", "Deshacer"}));
    w->pbPrepararClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 2) << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional > 0"), 3);
    EXPECT_EQ(Activos(), (QStringList{"Imprimir"}));
    w->pbImprimirClick();
    EXPECT_TRUE(TListadoFalso::recibido.Opciones.Provisional);
    EXPECT_EQ(TListadoFalso::recibido.Opciones.TablaFactura, "FACTURA2");
}

TEST_P(EjecucionLotes, CaminoTicketBAIYFirmaFallida)
{
    generales["TieneTicketBAI"] = "SI";
    Abrir();
    w->pbCalcularClick();
    EXPECT_EQ(Activos(), (QStringList{"Preparar", "Deshacer"}));
    w->pbPrepararClick();
    ASSERT_EQ(Activos(), (QStringList{"Previsualizar", "Actualizar"})) << qPrintable(Mensajes() + informes.join("\n"));
    w->pbPrevisualizarClick();
    EXPECT_TRUE(TListadoFalso::recibido.Opciones.Previsualizar);
    EXPECT_EQ(TListadoFalso::recibido.DesdeFactura, 1);
    // The signing test fails: nothing is numbered.
    servicios->certificado = "certificado caducado";
    sink.Script({"SI"});
    w->pbActualizarClick();
    EXPECT_TRUE(MensajeMostrado("certificado caducado"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_TRUE(servicios->firmadas.isEmpty());
    servicios->certificado.clear();
    sink.Script({"SI"});
    w->pbActualizarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2) << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(servicios->firmadas.size(), 2);
    EXPECT_EQ(Activos(), (QStringList{"Imprimir"}));
}

TEST_P(EjecucionLotes, SinCandidatosQuedaAbiertaSinMotor)
{
    sel.TipoAgrupacion = "ME";
    Abrir();
    EXPECT_FALSE(w->ExistenDatos());
    EXPECT_TRUE(MensajeMostrado("No existen datos para procesar"));
    w->pbCalcularClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
}

INSTANTIATE_FOR_ENGINES(EjecucionLotes);
