/*
 * Collects the choices for posting agents' commissions and hands them to
 * TContabilizacionComisiones, which does the posting. DatosCorrectos has to succeed before Listar
 * runs: it passes m_cuentas and m_conceptos to the mask check, and Listar copies them into the run
 * and dereferences both modules without testing them.
 */
#include "accounting/windows/TfFACTENCC.h"

#include "accounting/module/ContabilizacionComisiones.h"
#include "accounting/module/TMDContabilidad.h"
#include "accounting/windows/ListaConsultaEnlace.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"

#include <QFormLayout>

TfFACTENCC::TfFACTENCC(QWidget* parent, TMDFacturacion* Facturacion)
    : TfEnlaceContable(parent, QStringLiteral("fFACTENCC"),
                       QStringLiteral("Enlace Contable de Previsiones de Comisiones de Agentes"),
                       QStringLiteral("Máscara Comisiones"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    FilasComunesIniciales(m_facturacion);
    const TCamposRango rango = Rango();
    // The starting range 0 to 9999 takes in every agent number of up to four digits, so an
    // untouched range leaves none of those out.
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    Opcion(AplicarDtos, "AplicarDtos", QStringLiteral("Aplicar Dtos. Comercial y Especial"), false);
    OpcionesControl = new TRadioGroup(this, QStringLiteral("Opciones de Control"));
    OpcionesControl->setObjectName(QStringLiteral("OpcionesControl"));
    // The order of these texts matters: Listar casts the selected index straight to TControl, so a
    // text moved or inserted here would select another control.
    OpcionesControl->SetItems({QStringLiteral("Sin Control Cobros"), QStringLiteral("de Facturas Cobradas"),
                               QStringLiteral("de Efectos Cobrados")});
    OpcionesControl->SetItemIndex(0);
    Campos()->addRow(OpcionesControl);
    // The empty list adds no invoice-date choices to the posting-date box, since DatosCorrectos
    // accepts nothing but a real date there.
    FilasComunesFinales({}, QStringLiteral("Re-enlace de Fras.Contabilizadas"),
                        QStringLiteral("Solo Empresa Contable Coincidente"),
                        QStringLiteral("Solicitar Reparto de Cont.Analítica"));
    // The entry is kept whenever it is listed.
    if (QAbstractButton* listar = OpcionesListado->Boton(kListar))
        listar->setEnabled(false);
}

int TfFACTENCC::MascaraPorDefecto()
{
    return m_facturacion ? m_facturacion->Parametro(QStringLiteral("NumeroMascaraComisiones")).toInt() : 0;
}

bool TfFACTENCC::DatosCorrectos()
{
    if (!Contabilidad() || !m_facturacion)
        return false;
    // The mask is tested before the ranges and its result kept, so both checks run even when the
    // mask is wrong.
    const bool mascara = m_facturacion->TestMascaraComisionesOK(NumeroMascara->Codigo(), m_cuentas, m_conceptos);
    if (!RangosCorrectos({DesdeAgente, HastaAgente}) || !mascara)
        return false;
    const QString fecha = FechaDelAsiento->Text();
    return EsFechaValida(fecha, QStringLiteral("Fecha Asiento")) &&
           Contabilidad()->TestFechaContableOk(Entero(ElEjercicio), TextoAFechaHora(fecha).date(),
                                               QStringLiteral("EsFactura"));
}

void TfFACTENCC::Listar()
{
    TOpcionesEnlaceComisiones o;
    // Fills the part of the options common to the posting windows; the lines below add what
    // belongs to commissions.
    LeerOpciones(o);
    o.FechaAsiento = TextoAFechaHora(FechaDelAsiento->Text()).date();
    o.AplicarDtos = AplicarDtos->isChecked();
    o.Control = TOpcionesEnlaceComisiones::TControl(OpcionesControl->ItemIndex());
    o.DesdeAgente = Entero(DesdeAgente);
    o.HastaAgente = Entero(HastaAgente);
    TContabilizacionComisiones comisiones(SesionDatos()->Database, *Contabilidad(), *m_facturacion);
    for (int i = 0; i < 2; ++i) {
        comisiones.CuentasMascara[i] = m_cuentas[i];
        comisiones.ConceptosMascara[i] = m_conceptos[i];
    }
    // The entry is listed from the run's open transaction, before the marks.
    const auto listado = [&] {
        ListarAsientos(comisiones.DesdeNumeroAsiento, comisiones.HastaNumeroAsiento);
    };
    // An empty function means no listing. The lambda holds references, so it reads the entry
    // numbers when the run calls it, not when it is created.
    Marcadas = comisiones.Contabilizar(o, OpcionesListado->ItemIndex() == kListarYActualizar
                                              ? std::function<void()>(listado)
                                              : std::function<void()>());
    // Runs after a failure too, so the box again offers the next free entry.
    InicializarAsientoInicial();
}
