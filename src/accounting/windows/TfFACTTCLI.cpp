/*
 * Takes an accounting company and a range of customers and runs TEnlaceClientes over them with a
 * TMDContabilidad built just for that run. Unlike the invoice posting windows it derives directly
 * from TfListadoSeleccion, so it builds its own company box and has no mask, journal or entry
 * number.
 */
#include "accounting/windows/TfFACTTCLI.h"

#include "accounting/module/EnlaceClientes.h"
#include "accounting/module/TMDContabilidad.h"
#include "accounting/windows/ListaConsultaEnlace.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"

#include <QFormLayout>

TfFACTTCLI::TfFACTTCLI(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTTCLI"), QStringLiteral("Enlace Contable de Clientes"))
{
    const TCamposRango rango = Rango();
    EditCodigoEmpresa = TListaConsultaEnlace::Empresas(this, MDFacturacion());
    Campos()->addRow(QStringLiteral("Empresa Contable"), EditCodigoEmpresa);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    // Nine digits at most: 999999999 still fits in an int, which is what Listar converts the text
    // to.
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    Opcion(ActualizarDatos, "ActualizarDatos", QStringLiteral("Actualizar los datos de cuentas ya existentes"), false);
    Opcion(SustituirValoresBlanco, "SustituirValoresBlanco",
           QStringLiteral("Sustituir en destino los valores origen en blanco"), false);
    // Set by hand because toggled fires only on a change, and ActualizarDatos starts unticked.
    SustituirValoresBlanco->setEnabled(false);
    connect(ActualizarDatos, &QCheckBox::toggled, SustituirValoresBlanco, &QWidget::setEnabled);
    Completar(true);
    pbListar->SetCaption(QStringLiteral("&Conforme"));
    VisualizacionPrevia->hide();
}

bool TfFACTTCLI::DatosCorrectos()
{
    return EsEnteroValido(DesdeCliente->Text(), QStringLiteral("Desde Cliente")) &&
           EsEnteroValido(HastaCliente->Text(), QStringLiteral("Hasta Cliente"));
}

void TfFACTTCLI::Listar()
{
    // Without a session or its database the run ends here without doing anything.
    if (!SesionDatos() || !SesionDatos()->Database)
        return;
    TOpcionesEnlaceClientes o;
    o.EmpresaContable = EditCodigoEmpresa->Codigo();
    o.DesdeCliente = DesdeCliente->Text().trimmed().toInt();
    o.HastaCliente = HastaCliente->Text().trimmed().toInt();
    o.ActualizarDatos = ActualizarDatos->isChecked();
    // Disabling a box does not untick it. If both are ticked and ActualizarDatos is then cleared,
    // the second tick remains, and this test makes it count as false.
    o.SustituirValoresBlanco = o.ActualizarDatos && SustituirValoresBlanco->isChecked();
    // The module of the accounting company, on the company connection, for this run only.
    TMDContabilidad conta(SesionDatos()->Database, o.EmpresaContable);
    TEnlaceClientes(SesionDatos()->Database, conta).Ejecutar(o);
}
