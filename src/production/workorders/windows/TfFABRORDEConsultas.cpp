// The work-order window's ways out to what is made of the order: its inspection report with
// the reports' listing.
#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

void TfFABRORDE::CrearBotonesConsultas()
{
    pbAccederA_InformeInspeccion = BotonNavegador(QStringLiteral("pbAccederA_InformeInspeccion"),
                                                  QStringLiteral("Generar el Informe de Inspección del Registro actual"));
    connect(pbAccederA_InformeInspeccion, &QPushButton::clicked, this, [this] { pbAccederA_InformeInspeccionClick(); });
}

void TfFABRORDE::pbAccederA_InformeInspeccionClick(QObject*)
{
    if (!Table1->Active())
        return;
    if (Table1->State() == dsInsert) {
        MensajeAviso(QStringLiteral("¡Debe finalizar la inserción previamente!"));
        return;
    }
    if (Table1->IsEmpty())
        return;
    const int orden = Table1->FieldByName(QStringLiteral("NumeroOrden"))->AsInteger();
    if (m_servicio->GenerarInformesOrden(orden) != 0 &&
        Confirmado(QStringLiteral("¿Desea emitir los Informes de Inspección de la Orden de Trabajo ahora?")))
        AbrirListadoInformesDocumento(TServicioOrdenesTrabajo::DocumentoOrden(orden));
}
