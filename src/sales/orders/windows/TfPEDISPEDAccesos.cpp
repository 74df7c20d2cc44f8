// The follow-up's access buttons: each opens the record of its list's current row in its own
// window, found by class name. A window the program does not have leaves its button disabled;
// an empty list does nothing; a record that has gone closes the window it opened again.
#include "sales/orders/windows/TfPEDISPED.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"

#include <QPushButton>
#include <QTableWidget>

namespace
{
// Each of these two titles serves a pair of buttons, the list of the line's own orders and the
// list of its article's open ones, so both lead to the same window under the same name.
const QString kProgramaOrdenes = QStringLiteral("Mantenimiento de Ordenes de Fabricación");
const QString kProgramaTrabajos = QStringLiteral("Mantenimiento de Ordenes de Trabajo");
} // namespace

void TfPEDISPED::pbIrA_PedidoClick(QObject*)
{
    // Only the order's number is passed, not Linea: the record opened is the whole order the line
    // belongs to.
    Acceder(GridPedidos, m_lineas, QStringLiteral("NumeroRegistro"), QStringLiteral("TfPEDIPEDI"),
            QStringLiteral("Introducción de Pedidos de Clientes"));
}

void TfPEDISPED::pbAccederA_OfertasClientesClick(QObject*)
{
    Acceder(gridOfertas, m_ofertas, QStringLiteral("NumeroOferta"), QStringLiteral("TfOCLIOFER"),
            QStringLiteral("Introducción de Ofertas a Clientes"));
}

void TfPEDISPED::pbAccederA_OrdenesFabricacionClick(QObject*)
{
    Acceder(gridOrden, m_ordenes, QStringLiteral("Numero"), QStringLiteral("TfPRODORDE"), kProgramaOrdenes);
}

void TfPEDISPED::pbAccederA_OrdenesFabricacionAbiClick(QObject*)
{
    // Manufacturing orders carry their key in Numero, while work orders and the detail lists carry
    // it in NumeroOrden. The field named here has to be a column of the list passed beside it.
    Acceder(gridOrdenFabAbi, m_ordenesAbiertas, QStringLiteral("Numero"), QStringLiteral("TfPRODORDE"),
            kProgramaOrdenes);
}

void TfPEDISPED::pbAccederA_PartesOrdenClick(QObject*)
{
    // The number is taken from the operation under the cursor in GridOOrden, not from the order
    // list above it. An invalid or null value is stopped here because toInt() would turn it into 0
    // and the window would be asked for order 0.
    const QVariant orden = ValorActual(GridOOrden, m_operaciones, QStringLiteral("NumeroOrden"));
    if (orden.isValid() && !orden.isNull())
        AccederPartes(QStringLiteral("TfPRODTRAB"), {{QStringLiteral("NumeroOrden"), orden.toInt()}});
}

void TfPEDISPED::pbAccederA_OrdenesTrabajoClick(QObject*)
{
    Acceder(gridOrdenTrab, m_trabajos, QStringLiteral("NumeroOrden"), QStringLiteral("TfFABRORDE"), kProgramaTrabajos);
}

void TfPEDISPED::pbAccederA_OrdenesTrabajoAbiClick(QObject*)
{
    Acceder(gridOrdenTraAbi, m_trabajosAbiertos, QStringLiteral("NumeroOrden"), QStringLiteral("TfFABRORDE"),
            kProgramaTrabajos);
}

void TfPEDISPED::pbAccederA_TInternasClick(QObject*)
{
    // A unit is identified by its order and its own code together, so both are read from the same
    // current row of GridParteF. The order goes as an integer and the unit as text.
    const QVariant orden = ValorActual(GridParteF, m_unidades, QStringLiteral("NumeroOrden"));
    if (orden.isValid() && !orden.isNull())
        AccederPartes(QStringLiteral("TfFABRPART"),
                      {{QStringLiteral("NumeroOrden"), orden.toInt()},
                       {QStringLiteral("Unidad"), TextoValor(ValorActual(GridParteF, m_unidades, QStringLiteral("Unidad")))}});
}

void TfPEDISPED::pbAccederA_PedidosCompraClick(QObject*)
{
    Acceder(GridPedidosCompra, m_compras, QStringLiteral("NumeroPedido"), QStringLiteral("TfCCOMPEDI"),
            QStringLiteral("Introducción de Pedidos a Proveedor"));
}

void TfPEDISPED::pbAccederA_AlbaranesClick(QObject*)
{
    // DBGrid1 holds the delivery-note lines, and it must be paired with m_albaranes, the list it
    // was filled from.
    Acceder(DBGrid1, m_albaranes, QStringLiteral("NumeroAlbaran"), QStringLiteral("TfFACTALBA"),
            QStringLiteral("Introducción de Albaranes"));
}
