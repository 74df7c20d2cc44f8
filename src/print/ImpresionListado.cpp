/*
 * Passes a listing's choices to the print engine through shared variables and prints its filled
 * tables with an engine created for that one call. ElegirImpresion has to run before
 * ImprimirListado, which ties the tables to the general database, prints and closes them.
 */
#include "print/ImpresionListado.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/TfGENEINIC.h"

#include <memory>

void ElegirImpresion(bool Previsualizar, const QString& CodigoImpreso)
{
    PrevisualizarImpreso = Previsualizar;
    CodigoImpresoSeleccionado = CodigoImpreso;
}

void ElegirImpresion(bool Previsualizar, const QString& CodigoImpreso, bool SinDialogo)
{
    ElegirImpresion(Previsualizar, CodigoImpreso);
    // Only this overload touches the dialog setting; after the shorter one, the value set earlier
    // still applies.
    ImpresionSinDialogo = SinDialogo;
}

TResultadoImpresion ImprimirListado(const QString& Impresora, const TTablasImpresion& Tablas)
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return TResultadoImpresion::Fallido;
    const QString baseDatos = fGENEINIC->DatabaseGeneral->DatabaseName();
    auto motor = std::make_unique<TfGENELIMP>();
    motor->ImpresoraIncondicional = Impresora;
    motor->Temporal->SetDatabaseName(baseDatos);
    motor->Temporal->SetTableName(Tablas.Cabecera);
    if (!Tablas.Lineas.isEmpty()) {
        motor->LTemporal->SetDatabaseName(baseDatos);
        motor->LTemporal->SetTableName(Tablas.Lineas);
        motor->LTemporal->SetIndexFieldNames(Tablas.IndiceLineas);
        motor->LTemporal->SetMasterFields(Tablas.CamposMaestros);
    }
    // The result is held so that the tables are closed whatever the outcome; the lines table is
    // closed only if it was set up above.
    const TResultadoImpresion resultado = motor->ImprimirDocumento();
    motor->Temporal->Close();
    if (!Tablas.Lineas.isEmpty())
        motor->LTemporal->Close();
    return resultado;
}

TResultadoImpresion ImprimirListado(const QString& Impresora, const QString& Cabecera)
{
    return ImprimirListado(Impresora, TTablasImpresion{Cabecera, {}, {}, {}});
}
