// The order parameters window driven as a real widget over both engines: the default row on
// first opening, the point-of-sale keys through the key editor (other keys kept, signing keys
// scrambled at rest, the editor shown them in clear), accept and cancel.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/SecretosMemo.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TextosINI.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDIPARA.h"

#include <QApplication>

namespace
{
class VentanaParametrosPedido : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        RegistrarVentanasPedidos();
        Tabla("PARAPEDI");
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    QVariant Valor(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    std::unique_ptr<TfPEDIPARA> Abrir()
    {
        auto w = std::make_unique<TfPEDIPARA>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    QString Memo() { return Valor("SELECT CfgTPVVirtual FROM PARAPEDI").toString(); }
};

const QString kMemoInicial = "CodigoComercio=999008881\r\nOtraPasarela=conservar\r\nTerminal=2";
} // namespace

TEST_P(VentanaParametrosPedido, FirstOpeningCreatesTheDefaultRowOnce)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDIPARA"));
    {
        auto w = Abrir();
        EXPECT_EQ(w->Caption(), "Parámetros de Cartera de Pedidos");
        EXPECT_EQ(w->Name(), "fPEDIPARA");
        EXPECT_EQ(w->PageControl1->PageCount(), 3);
        w->pbCancelarClick();
    }
    auto w = Abrir();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PARAPEDI").toInt(), 1);
    EXPECT_EQ(w->Table1->FieldByName("IdRegistro")->AsInteger(), 1);
    EXPECT_EQ(w->Table1->FieldByName("Series")->AsString().trimmed(), "NO");
    EXPECT_EQ(w->Table1->FieldByName("SituacionPedido")->AsString().trimmed(), "Pendiente");
    EXPECT_EQ(w->Table1->FieldByName("CfgDescripcionPedido")->AsString().trimmed(),
              "Descripcion+DescripcionAmpliada");
    EXPECT_TRUE(w->Table1->FieldByName("AgregarPrecioAEspec")->AsString().trimmed().isEmpty());
    w->pbCancelarClick();
}

TEST_P(VentanaParametrosPedido, KeyEditorKeepsOtherKeysAndStoresSigningKeysScrambled)
{
    auto w = Abrir();
    ASSERT_TRUE(Empresa().Execute("UPDATE PARAPEDI SET CfgTPVVirtual = ?", {kMemoInicial}).ok);
    w->pbCancelarClick();
    w = Abrir();
    // The editor stands in for the dialog: it merges the keys as the dialog does and the user
    // types the signing key.
    QString vistas, opciones;
    w->EditorINI = [&](const QString& d, const QString& l, const QString&, const QString&,
                       const QString& o, const QString&) {
        vistas = l;
        opciones = o;
        QStringList lineas = FusionarRegistroINI(d, l);
        AsignarValorClave("ClaveSHA256", "firma-secreta", lineas);
        return UnirLineas(lineas);
    };
    w->EditCfgTPVVirtualDblClick();
    EXPECT_EQ(vistas, kMemoInicial);
    EXPECT_TRUE(opciones.contains("ClaveSHA256=SECRETO"));
    EXPECT_TRUE(opciones.contains("Moneda=978"));
    sink.Script({"NO"}); // no restart
    w->pbGrabarClick();
    const QString guardado = Memo();
    EXPECT_TRUE(guardado.contains("OtraPasarela=conservar")) << qPrintable(guardado);
    EXPECT_TRUE(guardado.contains("CodigoComercio=999008881"));
    EXPECT_FALSE(guardado.contains("firma-secreta"));
    EXPECT_TRUE(guardado.contains("ClaveSHA256=" + kMarcaSecretoMemo));
    EXPECT_EQ(LeerSecretoMemo(guardado, QString(), "ClaveSHA256"), "firma-secreta");

    // Next time the editor shows the key in clear; a cancelled editor and a cancelled window
    // leave the stored memo, the other key and the scrambled key as they were.
    w = Abrir();
    w->EditorINI = [&](const QString&, const QString& l, auto&&...) {
        vistas = l;
        return QString("Cancelada");
    };
    w->EditCfgTPVVirtualDblClick();
    EXPECT_TRUE(vistas.contains("ClaveSHA256=firma-secreta"));
    EXPECT_EQ(w->Table1->FieldByName("CfgTPVVirtual")->AsString(), guardado);
    w->EditorINI = [](const QString&, const QString&, auto&&...) { return QString("Terminal=7"); };
    w->EditCfgTPVVirtualDblClick();
    w->pbCancelarClick();
    EXPECT_EQ(Memo(), guardado);
}

INSTANTIATE_FOR_ENGINES(VentanaParametrosPedido);
