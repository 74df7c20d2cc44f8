// The Facturae dialog driven as a real widget over both engines: the centres that fill a role
// on their own when it shows, the centre search and the exit checks of the code edits, and what
// the bulk e-mail reads when it closes with "&Enviar" or "&Salir".
#include "DatosImpresionFacturaFixture.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/TfFACTFACE.h"

#include <QRadioButton>

class DialogoCentrosFacturae : public DatosImpresionFacturaTest
{
protected:
    void SetUp() override
    {
        DatosImpresionFacturaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("CENTRO");
    }
    void TearDown() override
    {
        TMDFacturacion::DialogoFacturae() = nullptr;
        DatosImpresionFacturaTest::TearDown();
    }
    void Centro(const QString& codigo, const QString& rol)
    {
        Insertar("CENTRO", {{"CodigoCliente", 1}, {"CodigoCentro", codigo}, {"Nombre", "Centro " + codigo}, {"TipoRol", rol}});
    }
};

TEST_P(DialogoCentrosFacturae, EnviarDevuelveLosCentrosYElEsquema)
{
    Centro("OC", "01-Oficina Contable");
    Centro("G1", "02-Organo Gestor");
    Centro("G2", "02-Organo Gestor");
    Centro("UT", "03-Unidad Tramitadora");
    RegistrarFacturas();
    ASSERT_TRUE(TMDFacturacion::DialogoFacturae());
    AlMostrar<TfFACTFACE>([this](TfFACTFACE* d) {
        EXPECT_EQ(d->Caption(), "Generación y Envío de Factura-e");
        EXPECT_EQ(d->ClienteOmision, 1);
        EXPECT_EQ(d->FacturaOmision, 1001);
        // Each role takes its only centre; two managing bodies leave that role to the user.
        EXPECT_EQ(d->EditOficinaContable->Text(), "OC");
        EXPECT_EQ(d->EditNombreOficinaContable->Text(), "Centro OC");
        EXPECT_EQ(d->EditOrganoGestor->Text(), "");
        EXPECT_EQ(d->EditUnidadTramitadora->Text(), "UT");
        EXPECT_TRUE(d->Esquemav322->isChecked());
        // Leaving an empty code warns (the proposing body may stay empty).
        d->SalirCentroEdit(d->EditOrganoGestor);
        EXPECT_TRUE(MensajeMostrado("Debe rellanar el dato de Organo Gestor"));
        d->SalirCentroEdit(d->EditOrganoProponente);
        EXPECT_FALSE(MensajeMostrado("Organo Proponente"));
        // The search limited to the customer's centres fills code and name.
        QString filtro;
        const auto buscar = TfFACTFACE::BuscarCentro;
        TfFACTFACE::BuscarCentro = [&](const QString& f) {
            filtro = f;
            return QVariant(QVariantList{"1", "G2", "02-Organo Gestor"});
        };
        d->BuscarCentroEdit(d->EditOrganoGestor);
        TfFACTFACE::BuscarCentro = buscar;
        EXPECT_EQ(filtro, "(CodigoCliente = 1)");
        EXPECT_EQ(d->EditOrganoGestor->Text(), "G2");
        EXPECT_EQ(d->EditNombreOrganoGestor->Text(), "Centro G2");
        // A code typed by hand shows its centre's name; an unknown one leaves the name.
        d->EditOrganoProponente->SetText("G1");
        d->SalirCentroEdit(d->EditOrganoProponente);
        EXPECT_EQ(d->EditNombreOrganoProponente->Text(), "Centro G1");
        d->EditOrganoProponente->SetText("NO'EXISTE");
        d->SalirCentroEdit(d->EditOrganoProponente);
        EXPECT_EQ(d->EditNombreOrganoProponente->Text(), "Centro G1");
        d->EditOrganoProponente->SetText("G1");
        d->Esquemav321->setChecked(true);
        d->pbEnviar_GeneraYEnviaFacturae->click();
    });
    TMDFacturacion::TDatosFacturae datos;
    ASSERT_TRUE(TMDFacturacion::DialogoFacturae()(1, 1001, datos));
    EXPECT_EQ(datos.OficinaContable, "OC");
    EXPECT_EQ(datos.OrganoGestor, "G2");
    EXPECT_EQ(datos.UnidadTramitadora, "UT");
    EXPECT_EQ(datos.OrganoProponente, "G1");
    EXPECT_FALSE(datos.Esquemav32);
    EXPECT_TRUE(datos.Esquemav321);
    EXPECT_FALSE(datos.Esquemav322);
}

TEST_P(DialogoCentrosFacturae, UnCentroLlenaLosCuatroYSalirNoGenera)
{
    Centro("UNO", "03-Unidad Tramitadora");
    AlMostrar<TfFACTFACE>([](TfFACTFACE* d) {
        for (TEdit* e : {d->EditOficinaContable, d->EditOrganoGestor, d->EditUnidadTramitadora, d->EditOrganoProponente})
            EXPECT_EQ(e->Text(), "UNO");
        EXPECT_EQ(d->EditNombreOrganoProponente->Text(), "Centro UNO");
        d->pbSalir->click();
    });
    TMDFacturacion::TDatosFacturae datos;
    EXPECT_FALSE(TfFACTFACE::ElegirCentros(1, 1001, datos));
    EXPECT_EQ(datos.OficinaContable, "");
    EXPECT_TRUE(datos.Esquemav322);
}

INSTANTIATE_FOR_ENGINES(DialogoCentrosFacturae);
