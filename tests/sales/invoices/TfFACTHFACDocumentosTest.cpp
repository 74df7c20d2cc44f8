// The invoice window's documents over both engines: the electronic documentation picture, the
// Word document button and its refusal under read-only access, and the works edition's lines
// with its hidden rectification button.
#include "TfFACTHFACFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTHFAC.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

// Opens the invoice record window over two invoices and a delivery note, and checks how its
// document buttons and line tabs follow the current record, the active user and the program
// edition. SetUp publishes the invoicing module in the class registry before a window is created.
// Where a test changes user or edition it calls Abrir again, which destroys the old window before
// building the next; IrA moves the window's own table between invoices.
class DocumentosFactura : public FacturasHistoricoTest
{
protected:
    void SetUp() override
    {
        FacturasHistoricoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        facturacion->ParametroGeneralTexto = [](const QString&) { return QStringLiteral("NO"); };
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Histórico de Facturas")});
        CodigoUsuarioActivo = "TOTAL";
        Factura(1, 100);
        Factura(2, 200);
        Albaran(50);
        LineaAlbaran(50, 1, 200, 21, "A", 2);
    }
    void TearDown() override
    {
        // The window goes first, while the module it works with is still registered; the entry is
        // cleared before the base fixture is torn down.
        w.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        FacturasHistoricoTest::TearDown();
    }
    void Abrir()
    {
        w.reset();
        w = std::make_unique<TfFACTHFAC>();
        w->show();
        QApplication::processEvents();
    }
    // A failed assertion leaves only this helper, so the calling test goes on with whatever record
    // is current.
    void IrA(int numero) { ASSERT_TRUE(w->Table1->FindKey({numero})); }
    QPushButton* Rectificar() { return w->findChild<QPushButton*>("pbGenerar_FacturaRectificativa"); }
    std::unique_ptr<TfFACTHFAC> w;
};

TEST_P(DocumentosFactura, PictureFollowsTheInvoicesDocuments)
{
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre) "
             "VALUES ('FACTURA', '1', 'Plano', 'pdf', 'plano.pdf')");
    Abrir();
    EXPECT_FALSE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
    // Goes to the invoice with a document and then to the one without, so the flag has to turn on
    // and off again.
    IrA(1);
    EXPECT_TRUE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
    IrA(2);
    EXPECT_FALSE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
}

TEST_P(DocumentosFactura, WordDocumentOfferedFromATemplateAndRefusedToReaders)
{
    Abrir();
    ASSERT_TRUE(w->pbWord_Documento);
    EXPECT_TRUE(w->pbWord_Documento->isEnabled());
    EXPECT_FALSE(w->AccionesPendientes.contains(w->pbWord_Documento));
    // Answering NO to the message must leave no document row behind.
    sink.Script({"NO"});
    w->pbWord_Documento->click();
    EXPECT_TRUE(MensajeMostrado("No existe un documento Word adjunto"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE IdObjeto = 'DocumentoWord'"), 0);

    CodigoUsuarioActivo = "LECTOR";
    Abrir();
    EXPECT_FALSE(w->pbWord_Documento->isEnabled());
}

TEST_P(DocumentosFactura, WorksEditionShowsItsLinesAndNoRectification)
{
    Abrir();
    EXPECT_FALSE(w->TabObras);
    ASSERT_TRUE(Rectificar());
    EXPECT_FALSE(Rectificar()->isHidden());

    TEdicion obras("KELDAWIN.EXE");
    for (const char* t : {"FACTROB", "LFACTROB"})
        Tabla(QString::fromLatin1(t));
    // Works invoice 900 points to real invoice 2, while 901 points to none, so its line must not
    // show for either invoice.
    Ejecutar("INSERT INTO FACTROB (NumeroFactura, NumeroFacturaReal) VALUES (900, 2), (901, 0)");
    Ejecutar("INSERT INTO LFACTROB (NumeroFactura, Linea, Descripcion, Importe) VALUES "
             "(900, 1, 'Cimentación', 150), (900, 2, 'Estructura', 50), (901, 1, 'Sin factura real', 9)");
    // A new window is needed: the one opened under the former edition has no works tab.
    Abrir();
    EXPECT_TRUE(Rectificar()->isHidden());
    ASSERT_TRUE(w->TabObras);
    IrA(2);
    EXPECT_EQ(w->LFactrob->rowCount(), 2);
    EXPECT_TRUE(w->TabObras->TabVisible());
    EXPECT_TRUE(w->TabAlbaranes->TabVisible()); // it has delivery-note lines too
    Ejecutar("DELETE FROM LALBARAN");
    // The lines were deleted behind the window's back; leaving invoice 2 and returning makes it
    // work out its tabs again.
    IrA(1);
    IrA(2);
    EXPECT_TRUE(w->TabObras->TabVisible());
    EXPECT_FALSE(w->TabAlbaranes->TabVisible());
    // Invoice 1 has lines of neither kind, and then the delivery-note tab is the one that stays.
    IrA(1);
    EXPECT_EQ(w->LFactrob->rowCount(), 0);
    EXPECT_FALSE(w->TabObras->TabVisible());
    EXPECT_TRUE(w->TabAlbaranes->TabVisible());
}

INSTANTIATE_FOR_ENGINES(DocumentosFactura);
