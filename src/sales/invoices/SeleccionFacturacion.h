#pragma once
// What the batch-invoicing selection window hands to the run window: one shared record, written
// when the user accepts the selection. The run window copies it when it is created, so a
// selection accepted later cannot change a run that is already open.

#include <QDateTime>
#include <QString>

struct TSeleccionFacturacion {
    int Serie = 0;
    QString TipoAgrupacion;  // AGRPCION.Codigo
    int CentralCompra = 0;   // 0: none
    // "Fecha Albaran", "Fecha Ultimo Albaran", "Fecha Primer Albaran" or the date part of an
    // explicit invoicing date and time (its time part in HoraFacturacion).
    QString FechaFacturacion;
    QString HoraFacturacion;
    int PrimeraFactura = 0;
    QString SuPedido;  // empty: any order reference
    int DesdeAlbaran = 0, HastaAlbaran = 999999999;
    int DesdeCliente = 0, HastaCliente = 999999999;
    QDateTime DesdeFecha, HastaFecha;
    QString FechaInicioPeriodo, FechaFinalPeriodo;
    int DesdeAgente = 0, HastaAgente = 9999;
    int DesdeResponsableCuenta = 0, HastaResponsableCuenta = 9999;
    int DesdeFPago = 0, HastaFPago = 9999;
    int DesdeMoneda = 0, HastaMoneda = 9999;
    int DesdeTransporte = 0, HastaTransporte = 9999;
    QString DesdeDireccionEnvio, HastaDireccionEnvio = QStringLiteral("zzzzzzzzzz");
    double PorcentajeAFacturar = 100;  // exactly 100: no limit
    int EmpresaContable = 0;
    QString ModalidadIVASerie;
    QString FuncionSerie;
    bool Anticipo = false;
    bool DesactivarValidacionCertificados = false;

    // Whether FechaFacturacion is one of the three choices rather than an explicit date.
    static bool EsFechaElegida(const QString& Texto);
};

// The one shared record.
TSeleccionFacturacion& SeleccionFacturacion();

// ---- What the batch-invoicing windows share ----
struct TSeleccionListadoFacturas;

// Hands a selection to the invoice listing (the shared record reset, then set) and opens the
// listing when the user may open "Listado de Facturas".
void AbrirListadoFacturas(const TSeleccionListadoFacturas& Seleccion);
// Shows a validation report (escaped, under Titulo). False when it holds errors, or warnings
// the user does not accept.
bool AceptarInformeValidacion(const QString& Lineas, const QString& Titulo);
// Signs a test document with the configured certificate before any invoice number is given;
// false (the reason shown) when it cannot sign.
bool PruebaFirmaFacturacion();
