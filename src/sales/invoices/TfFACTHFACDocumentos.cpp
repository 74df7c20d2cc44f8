// The invoice window's documents: the electronic documentation button with its picture, the
// attached Word document, and in the works edition the works lines billed in the invoice.
#include "sales/invoices/TfFACTHFAC.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/TextoPantalla.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"

#include <QTableWidget>

// Both buttons and the works page are made once here, while MostrarDocumentos brings them up to
// date for the record shown. Outside the works edition the method ends early and LFactrob is not
// created, which MostrarDocumentos tests before it touches the works page.
void TfFACTHFAC::CrearDocumentos()
{
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
    pbWord_Documento = PanelNavegador->findChild<QPushButton*>(QStringLiteral("pbWord_Documento"));
    if (pbWord_Documento) {
        // The button gets its handler on the next line, so it leaves the list of pending actions.
        AccionesPendientes.removeAll(pbWord_Documento);
        connect(pbWord_Documento, &QPushButton::clicked, this, [this] { pbWord_DocumentoClick(); });
    }
    if (!TMDFacturacion::EsEdicionObras())
        return;
    // The works edition rectifies works invoices from their own window.
    if (auto* rectificar = PanelNavegador->findChild<QPushButton*>(QStringLiteral("pbGenerar_FacturaRectificativa")))
        rectificar->setVisible(false);
    TConstructorFicha f(PageControl1, DataSource1);
    TabObras = f.Pagina(QStringLiteral("TabObras"), QStringLiteral("Obras"), {});
    LFactrob = new QTableWidget(TabObras);
    LFactrob->setObjectName(QStringLiteral("LFactrob"));
    LFactrob->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.Agregar(TabObras, QString(), LFactrob);
    // The page starts hidden and appears when MostrarDocumentos finds works lines for the invoice.
    TabObras->SetTabVisible(false);
}

void TfFACTHFAC::MostrarDocumentos()
{
    const bool vacia = Table1->IsEmpty();
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
    // Creating the document stores it with the invoice: a write of the window.
    if (pbWord_Documento)
        pbWord_Documento->setEnabled(ModuloDatos && !vacia && !SoloLectura());
    if (!LFactrob)
        return;
    // Emptied before the query, so an empty table, a provisional invoice or a failed query all end
    // with zero rows and the page hidden.
    LFactrob->clear();
    LFactrob->setRowCount(0);
    LFactrob->setColumnCount(0);
    // The link is NumeroFacturaReal: invoice 120 shows the lines of the FACTROB records whose
    // NumeroFacturaReal is 120. The test against 0 keeps works invoices with no real number out,
    // even if the current number were 0.
    if (!vacia && !Provisional()) {
        const TSqlResult r = fGENEINIC->Database->Conexion().Execute(
            QStringLiteral("SELECT LF.* FROM LFACTROB LF INNER JOIN FACTROB F ON F.NumeroFactura = LF.NumeroFactura "
                           "WHERE F.NumeroFacturaReal <> 0 AND F.NumeroFacturaReal = ? ORDER BY LF.NumeroFactura, LF.Linea"),
            {Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger()});
        if (r.ok) {
            LFactrob->setColumnCount(int(r.columns.size()));
            QStringList titulos;
            for (const TSqlColumn& c : r.columns)
                titulos << c.name;
            // Titles reach existing columns alone and setItem needs its row and column to exist,
            // so both counts are set before the cells are filled.
            LFactrob->setHorizontalHeaderLabels(titulos);
            LFactrob->setRowCount(int(r.rows.size()));
            for (int f = 0; f < r.rows.size(); ++f)
                for (int c = 0; c < r.columns.size(); ++c)
                    LFactrob->setItem(f, c, new QTableWidgetItem(TextoPantalla(r.columns[c].name, r.rows[f][c])));
        }
    }
    const bool obras = LFactrob->rowCount() > 0;
    TabObras->SetTabVisible(obras);
    // LAlbaran must already be filled for this record. With 3 works lines and no delivery notes
    // the delivery note page is hidden; with no works lines it stays, even when empty.
    TabAlbaranes->SetTabVisible(!obras || LAlbaran->rowCount() > 0);
}

void TfFACTHFAC::pbDocumentacionElectronicaClick(QObject*) { DocumentacionElectronica1Click(); }

void TfFACTHFAC::pbWord_DocumentoClick(QObject*)
{
    if (!ModuloDatos || Table1->IsEmpty() || SoloLectura())
        return;
    ModuloDatos->CreacionRevisionDocumentoWord(Table1);
    MostrarDocumentos();
}
