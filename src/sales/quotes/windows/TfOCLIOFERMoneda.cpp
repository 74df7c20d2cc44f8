// The quote's currency: chosen in a list of the currencies, it brings its exchange rate into
// the header, which is saved at once when it was being edited, and names the price columns.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"

TDataSource* TfOCLIOFER::ListaMonedas()
{
    if (!m_fuenteMonedas) {
        // Named when it opens (AbrirMonedas): the window's opening leaves unnamed tables alone.
        Moneda = new TXOQTable(this);
        m_fuenteMonedas = new TXOQDataSource(this);
        m_fuenteMonedas->setObjectName(QStringLiteral("DSMoneda"));
        m_fuenteMonedas->SetTabla(Moneda);
    }
    return m_fuenteMonedas;
}

void TfOCLIOFER::AbrirMonedas()
{
    if (!Moneda || Moneda->Active())
        return;
    try {
        Moneda->SetTableName(QStringLiteral("MONEDA"));
        Moneda->SetDatabaseName(Table1->DatabaseName());
        Moneda->Open();
        Moneda->SetName(QStringLiteral("Moneda"));
    } catch (const std::exception&) {
        // Without currencies the list stays empty; the code can still be read in the header.
    }
}

void TfOCLIOFER::EditCodigoMonedaClick()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    // A currency without a rate (not in the table) counts at par.
    const double cambio =
        ModuloDatos ? ModuloDatos->CambioMoneda(Table1->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger()) : 0;
    Table1->FieldByName(QStringLiteral("Cambio"))->SetValue(cambio == 0 ? 1.0 : cambio);
    if (Estado() == TEstadoMaestro::Edicion && GrabarDatos())
        MostrarTotales();
    TitulosMoneda();
}
