/*
 * Gathers the options for posting sales invoices and passes them to TContabilizacionVentas, whose
 * count and warnings stay in Contabilizadas and Avisos after the run object is gone.
 * DatosCorrectos must succeed first, because it hands over the mask's accounts and concepts that
 * Listar uses, and Listar dereferences both modules untested. The listing mode decides when the
 * journal is printed and what the first-entry box shows afterwards.
 */
#include "accounting/windows/TfFACTENCO.h"

#include "accounting/module/ContabilizacionVentas.h"
#include "accounting/module/TMDContabilidad.h"
#include "accounting/windows/ListaConsultaEnlace.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

namespace
{
// These texts are both the entries of the posting-date box and the values DatosCorrectos compares
// with, so each is written once.
const QString kFechaFacturaVentas = QStringLiteral("Fecha Factura");
const QString kFechaOperacionVentas = QStringLiteral("Fecha Operacion");
} // namespace

TfFACTENCO::TfFACTENCO(QWidget* parent, TMDFacturacion* Facturacion, TMDAlmacen* Almacen)
    : TfEnlaceContable(parent, QStringLiteral("fFACTENCO"), QStringLiteral("Enlace Contable de Facturas de Ventas"),
                       QStringLiteral("Máscara Asiento Ventas"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
    , m_almacen(Almacen ? Almacen : MDAlmacen())
{
    FilasComunesIniciales(m_facturacion);
    Opcion(ForzarCuentaCliente, "ForzarCuentaCliente", QStringLiteral("Forzar a Cuenta de Cliente de la Máscara"), false);
    Opcion(ForzarCuentaVentas, "ForzarCuentaVentas", QStringLiteral("Forzar a Cuenta de Ventas de la Máscara"), false);
    FilasComunesFinales({kFechaFacturaVentas, kFechaOperacionVentas}, QStringLiteral("Re-enlace de facturas contabilizadas"),
                        QStringLiteral("Solo con Empresa Contable Coincidente"),
                        QStringLiteral("Solicitar Reparto de Contabilidad Analítica"));
}

int TfFACTENCO::MascaraPorDefecto()
{
    // The default comes from the chosen accounting company's own parameters, so it can differ from
    // company to company; 0 when there is no module.
    return Contabilidad() ? Contabilidad()->ParametroEntero(QStringLiteral("NumeroMascaraVentas")) : 0;
}

bool TfFACTENCO::DatosCorrectos()
{
    if (!Contabilidad() || !m_facturacion)
        return false;
    const bool mascara = Contabilidad()->TestMascaraVentasOK(NumeroMascara->Codigo(), m_cuentas, m_conceptos);
    if (!RangosCorrectos({}) || !mascara)
        return false;
    const QString fecha = FechaDelAsiento->Text();
    // Either of these texts is a choice, not a date, so the calendar and exercise checks below do
    // not apply.
    if (fecha == kFechaFacturaVentas || fecha == kFechaOperacionVentas)
        return true;
    const int ejercicio = Entero(ElEjercicio);
    if (!EsFechaValida(fecha, QStringLiteral("Fecha Asiento")) ||
        !Contabilidad()->TestFechaContableOk(ejercicio, TextoAFechaHora(fecha).date(), QStringLiteral("EsFactura")))
        return false;
    // Both ends of the invoice range must fall in the exercise typed. With calendar-year
    // exercises, 2024 and a range from 01/12/2023 to 31/01/2024 lead to the question below, and
    // only the answer "SI" lets the run go on.
    if (Contabilidad()->GetEjercicio(InicioDia(Fecha(DesdeFecha))) == ejercicio &&
        Contabilidad()->GetEjercicio(InicioDia(Fecha(HastaFecha))) == ejercicio)
        return true;
    QString respuesta;
    return MensajeConfirmacion(QStringLiteral("¡El ejercicio y el rango de fechas no son coincidentes!. ¿Desea "
                                              "continuar en cualquier caso?"),
                               QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

void TfFACTENCO::Listar()
{
    TOpcionesEnlaceVentas o;
    LeerOpciones(o);
    o.FechaDelAsiento = FechaDelAsiento->Text();
    o.ForzarCuentaCliente = ForzarCuentaCliente->isChecked();
    o.ForzarCuentaVentas = ForzarCuentaVentas->isChecked();
    const int modo = OpcionesListado->ItemIndex();
    o.SoloListar = modo == kListar;
    // Kept before the run so that a dry run can put it back.
    const QString asientoInicial = NumeroAsientoInicial->Text();

    TContabilizacionVentas enlace(SesionDatos()->Database, *Contabilidad(), *m_facturacion, m_almacen);
    enlace.CuentasMascara = m_cuentas;
    enlace.ConceptosMascara = m_conceptos;
    enlace.Estado = [this](const QString& Texto) {
        if (StatusBar1)
            StatusBar1->SetSimpleText(Texto);
    };
    // The dry run is listed from its own open transaction, before it is rolled back.
    const auto listado = [&] { ListarAsientos(enlace.DesdeNumeroAsiento, enlace.HastaNumeroAsiento); };
    Contabilizadas = enlace.ProcesarFacturas(o, o.SoloListar ? std::function<void()>(listado) : std::function<void()>());
    Avisos = enlace.Avisos;
    if (!Avisos.isEmpty())
        MensajeAviso(Avisos.join(QLatin1Char('\n')));
    // Here the posting is already finished, unlike the dry run, which lists through the callback.
    // A result of -1 skips the listing.
    if (modo == kListarYActualizar && Contabilizadas >= 0)
        listado();
    // The dry run's entries were rolled back, so the number typed still holds; after a real run
    // the next free one is needed.
    if (o.SoloListar)
        NumeroAsientoInicial->SetText(asientoInicial);
    else
        InicializarAsientoInicial();
}
