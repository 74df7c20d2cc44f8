// The header's look-ups: the quote's currency, chosen in a list of the currencies, brings its
// exchange rate into the header, which is saved at once when it was being edited, and names the
// price columns; the payment terms, carriers and margins are listed as the quote shows them.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"

void TfOCLIOFER::PrepararListasConsulta()
{
    ListaConsulta(QStringLiteral("FPAGO"), QStringLiteral("Clave2"));
    ListaConsulta(QStringLiteral("TRANSPRT"), QStringLiteral("Clave2"));
    ListaConsulta(QStringLiteral("MARGEN"), QString(), QStringLiteral("Tipo = 'Oferta'"));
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
