// The work-order window's ways out to what is made of the order: its inspection report with
// the reports' listing, and the control centre of the order.
#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QComboBox>

namespace
{
// Leads from the current order to its control-centre dashboard and its inspection reports. The
// caption below is both the text of the combo's entry and the value tested before the dashboard
// opens, so the two can't drift apart. Choosing the entry and pressing the button run the same
// handler. The reports are generated by the service first, and their listing is offered
// afterwards.
const QString kCentroControl = QStringLiteral("Centro de Control");
} // namespace

void TfFABRORDE::CrearBotonesConsultas()
{
    pbAccederA_InformeInspeccion = BotonNavegador(QStringLiteral("pbAccederA_InformeInspeccion"),
                                                  QStringLiteral("Generar el Informe de Inspección del Registro actual"));
    connect(pbAccederA_InformeInspeccion, &QPushButton::clicked, this, [this] { pbAccederA_InformeInspeccionClick(); });
    cbAccesoConsultas = new QComboBox(PanelNavegador);
    cbAccesoConsultas->setObjectName(QStringLiteral("cbAccesoConsultas"));
    cbAccesoConsultas->addItem(kCentroControl);
    // No entry is preselected, so the button does nothing until the user has chosen one: the
    // current text is empty and fails the comparison in pbIrAConsultaClick.
    cbAccesoConsultas->setCurrentIndex(-1);
    FijarAlign(cbAccesoConsultas, alLeft);
    pbIrAConsulta = BotonNavegador(QStringLiteral("pbIrAConsulta"), QStringLiteral("Ir a la consulta seleccionada"));
    // activated is emitted even when the entry already selected is chosen again, so the only entry
    // can reopen the dashboard; currentIndexChanged would stay silent.
    connect(cbAccesoConsultas, &QComboBox::activated, this, [this](int) { pbIrAConsultaClick(); });
    connect(pbIrAConsulta, &QPushButton::clicked, this, [this] { pbIrAConsultaClick(); });
}

void TfFABRORDE::pbIrAConsultaClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() || !ModuloDatos || cbAccesoConsultas->currentText() != kCentroControl ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                               QStringLiteral("Centro de Control de la Orden de Trabajo")))
        return;
    // The order travels as a dashboard variable: for order 7 the last argument is
    // "Var?NumeroOrden=7".
    ModuloDatos->MostrarDashboardQN({QStringLiteral("D=") + ConfiguracionInicio().CarpetaPrograma +
                                         QStringLiteral("Dashboards/OrdenesTrabajo"),
                                     QStringLiteral("R=1024x768")},
                                    QStringLiteral("Var?NumeroOrden=") +
                                        Table1->FieldByName(QStringLiteral("NumeroOrden"))->AsString());
}

void TfFABRORDE::pbAccederA_InformeInspeccionClick(QObject*)
{
    if (!Table1->Active())
        return;
    // Tested before IsEmpty, so a user typing the first order gets the notice instead of no
    // reaction.
    if (Table1->State() == dsInsert) {
        MensajeAviso(QStringLiteral("¡Debe finalizar la inserción previamente!"));
        return;
    }
    if (Table1->IsEmpty())
        return;
    const int orden = Table1->FieldByName(QStringLiteral("NumeroOrden"))->AsInteger();
    // The reports are generated before the question, so "no" only skips the listing. A result of 0
    // skips the question as well.
    if (m_servicio->GenerarInformesOrden(orden) != 0 &&
        Confirmado(QStringLiteral("¿Desea emitir los Informes de Inspección de la Orden de Trabajo ahora?")))
        AbrirListadoInformesDocumento(TServicioOrdenesTrabajo::DocumentoOrden(orden));
}
