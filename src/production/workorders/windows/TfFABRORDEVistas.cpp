// The work-order window's views of the order: the delivery-note lines its NumeroAlbaran lists,
// its listing and its valuation, each window on the order shown.
#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "production/core/windows/DetallesOrdenFabricacion.h"
#include "production/workorders/VistasDetalleOT.h"

// The clicks go through lambdas because clicked carries a bool, which the QObject* parameter of
// the click methods could not take.
void TfFABRORDE::CrearBotonesVistas()
{
    pbVer_DetalleAlbaranes =
        BotonNavegador(QStringLiteral("pbVer_DetalleAlbaranes"), QStringLiteral("Ver Detalle de Albaranes de la Orden"));
    pbImprimir = BotonNavegador(QStringLiteral("pbImprimir"), QStringLiteral("Imprimir la Orden de Trabajo"));
    pbValorar_OT = BotonNavegador(QStringLiteral("pbValorar_OT"), QStringLiteral("Ver la valoración de la orden"));
    connect(pbVer_DetalleAlbaranes, &QPushButton::clicked, this, [this] { pbVer_DetalleAlbaranesClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbValorar_OT, &QPushButton::clicked, this, [this] { pbValorar_OTClick(); });
}

void TfFABRORDE::pbVer_DetalleAlbaranesClick(QObject*)
{
    // With the table closed or empty there is no order to read from, so no view opens.
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // Both values are read from the current row at the moment of the click, so the view matches
    // the order shown then.
    VerVistaDetalle(BaseDatos()->Conexion(),
                    TVistasDetalleOT::Albaranes(Table1->FieldByName(QStringLiteral("NumeroOrden"))->AsInteger(),
                                                Table1->FieldByName(QStringLiteral("NumeroAlbaran"))->AsString()));
}

void TfFABRORDE::pbImprimirClick(QObject*)
{
    // The listing window is asked for by class name and its properties are given as plain strings,
    // so a rename on that side still compiles here. Two names go over, the two ends of a range of
    // orders.
    AbrirPartes(QStringLiteral("TfFABRLORD"), QStringLiteral("Listado de Ordenes de Trabajo"),
                {"DesdeOrdenListado", "HastaOrdenListado"});
}

void TfFABRORDE::pbValorar_OTClick(QObject*)
{
    // The valuation takes a single order, hence one property name instead of two.
    AbrirPartes(QStringLiteral("TfFABRVORD"), QStringLiteral("Valoración de Ordenes de Trabajo"),
                {"NumeroOrdenValoracion"});
}
