// The work-order window's commands that make orders otherwise than typed: the import of a
// pending customer-order line, the copy of the order, new orders from a template and a template
// from the order. What they write is TCreacionOrdenesTrabajo's; the window asks, then shows.
#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

namespace
{
// Makes orders from an order line, another order or a template, and templates from orders. The
// handlers settle the state of the header edit and ask for what is needed, m_creacion does the
// work, and MostrarOrden then brings the window to the resulting order. Import is the exception:
// it fills the header being edited, and saves it only when there is a template to apply.
const QString kNumeroOrdenCreacion = QStringLiteral("NumeroOrden");
}

void TfFABRORDE::CrearBotonesCreacion()
{
    pbImportar_Pedido =
        BotonNavegador(QStringLiteral("pbImportar_Pedido"), QStringLiteral("Importar pedido desde la Cartera de Pedidos"));
    pbDuplicar = BotonNavegador(QStringLiteral("pbDuplicar"), QStringLiteral("Duplicar la orden actual en otra nueva"));
    pbNuevo2_DesdePlantilla =
        BotonNavegador(QStringLiteral("pbNuevo2_DesdePlantilla"),
                       QStringLiteral("Crear una Nueva Orden de primer nivel a partir de una Plantilla"));
    pbNuevo_Plantilla = BotonNavegador(QStringLiteral("pbNuevo_Plantilla"),
                                       QStringLiteral("Crear una Plantilla a partir de la OT actual"));
    connect(pbImportar_Pedido, &QPushButton::clicked, this, [this] { pbImportar_PedidoClick(); });
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(); });
    connect(pbNuevo2_DesdePlantilla, &QPushButton::clicked, this, [this] { pbNuevo2_DesdePlantillaClick(); });
    connect(pbNuevo_Plantilla, &QPushButton::clicked, this, [this] { pbNuevo_PlantillaClick(); });
    DataSource1->OnStateChange = [this](TDataSource*) { ActivarBotonesCreacion(); };
    // No state change has been notified yet, so the import button gets its first state here.
    ActivarBotonesCreacion();
}

void TfFABRORDE::ActivarBotonesCreacion()
{
    pbImportar_Pedido->setEnabled(Table1->Active() &&
                                  (Table1->State() == dsEdit || Table1->State() == dsInsert));
}

// The order of the steps matters. The headers are read again first, because an order just written
// may not be among the rows held; then the cursor moves to it, and only then are the units and
// their figures read, so that they belong to the order shown.
void TfFABRORDE::MostrarOrden(qint64 Numero)
{
    Table1->Refresh();
    Table1->Locate(kNumeroOrdenCreacion, Numero);
    Table2->Refresh();
    LeerCifrasUnidades();
}

void TfFABRORDE::pbImportar_PedidoClick(QObject*)
{
    if (!Table1->Active() || (Table1->State() != dsEdit && Table1->State() != dsInsert))
        return;
    const QVariantList elegido =
        BuscarRegistroCabecera(QStringLiteral("LPEDIDO"), QStringLiteral("Estado = 'Pendiente'")).toList();
    // The order line is identified by two values, both used below; an abandoned search gives fewer
    // and ends the import.
    if (elegido.size() < 2)
        return;
    // The service works on this copy, so when it returns false the header being typed stays as it
    // was.
    QVariantMap cabecera = Cabecera();
    if (!m_creacion->ImportarLineaPedido(elegido[0].toInt(), elegido[1].toInt(), cabecera))
        return;
    for (const char* c : {"NumeroPedido", "CodigoArticulo", "CodigoCliente", "Cantidad", "PlazoEntrega",
                          "PrecioVenta", "Descripcion", "DescripcionAmpliada", "NumeroOferta"})
        if (TField* f = Table1->FindField(QLatin1String(c)))
            f->SetValue(cabecera.value(QLatin1String(c)));
    MostrarNombresCabecera();
    const QString plantilla = m_creacion->PlantillaAImportar(cabecera.value("CodigoArticulo").toString());
    // With no template the import ends here, the imported values left in the open edit for the
    // user to complete. With one, the header must be saved first, because the template's units are
    // generated for its stored number.
    if (plantilla.isEmpty() || !GrabarDatos())
        return;
    const qint64 numero = Table1->FieldByName(kNumeroOrdenCreacion)->AsInteger();
    if (m_creacion->GenerarOrdenesDesdePlantilla(plantilla, false, false, int(numero)).Ok)
        MostrarOrden(numero);
}

bool TfFABRORDE::DuplicarOF(qint64 NuevoNumeroOrden)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return false;
    EstaDuplicando = true;
    const TResultadoCreacion r =
        m_creacion->DuplicarOF(Table1->FieldByName(kNumeroOrdenCreacion)->AsInteger(), NuevoNumeroOrden);
    // Lowered before MostrarOrden, so the flag covers the copy itself and not the reading that
    // follows.
    EstaDuplicando = false;
    if (r.Ok)
        MostrarOrden(r.Numeros.first());
    return r.Ok;
}

void TfFABRORDE::pbDuplicarClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // The number is taken from the row after any pending edit has been cancelled, so what was
    // being typed has no part in the copy.
    pbCancelarClick();
    // Without series, 0 leaves the asking to the service. With series the number is obtained here
    // first, and 0 or less abandons the copy.
    if (!m_creacion->ConSeries()) {
        DuplicarOF(0);
        return;
    }
    if (const qint64 numero = m_creacion->NumeroNuevaOrden(); numero > 0)
        DuplicarOF(numero);
}

QString TfFABRORDE::NuevaDesdePlantilla(const QString& CodigoPlantilla)
{
    QString codigo = CodigoPlantilla.trimmed();
    // value(0) on an empty list gives an invalid QVariant, which becomes an empty string, so an
    // abandoned search falls into the return below. A code of blanks is trimmed and opens the
    // search too.
    if (codigo.isEmpty())
        codigo = BuscarRegistroCabecera(QStringLiteral("ORDENFP"), QString()).toList().value(0).toString().trimmed();
    if (codigo.isEmpty())
        return {};
    // Cancelled only once a template is known: giving up the search leaves the user's edit
    // untouched.
    if (Table1->State() == dsEdit || Table1->State() == dsInsert)
        pbCancelarClick();
    QList<qint64> numeros;
    const QString usada = m_creacion->NuevaDesdePlantilla(codigo, &numeros);
    // One template may yield several orders; the window goes to the first of them.
    if (!usada.isEmpty() && !numeros.isEmpty())
        MostrarOrden(numeros.first());
    return usada;
}

void TfFABRORDE::pbNuevo2_DesdePlantillaClick(QObject*)
{
    NuevaDesdePlantilla({});
}

void TfFABRORDE::pbNuevo_PlantillaClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // The second argument is true while the header is being edited or inserted, and false in
    // browse.
    m_creacion->PlantillaDesdeOT(Table1->FieldByName(kNumeroOrdenCreacion)->AsInteger(),
                                 Table1->State() != dsBrowse);
}
