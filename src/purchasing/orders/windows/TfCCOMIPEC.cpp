/*
 * Lets the user mark lines of a customer's pending orders and returns the marked ones in
 * LineasElegidas. A customer code or the choice of one order leads to CargarCliente, which reads
 * orders and lines through m_seleccion. FilasDocumentos and FilasLineas turn them into table rows,
 * and marks and edited quantities go back into m_marcas, the state these methods share.
 * ImportacionPedidos empties that state, runs the window modally and collects the result.
 */
#include "purchasing/orders/windows/TfCCOMIPEC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/db/SqlConnection.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The caller's database comes first, then the session's. The constructor uses the result at once,
// so one of the two must exist before the window is created.
TXOQDatabase* BaseDatosPick(TXOQDatabase* Dada)
{
    return Dada ? Dada : (SesionDatos() ? SesionDatos()->Database : nullptr);
}

// An invalid date and the program's empty date both show as blank text.
QString FechaPick(const QDateTime& Fecha)
{
    return Fecha.isValid() && !EsFechaVacia(Fecha) ? Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
} // namespace

// m_seleccion takes its connection from m_db. Members are initialised in the order the class
// declares them, so m_db must stay declared ahead of it.
TfCCOMIPEC::TfCCOMIPEC(QWidget* Owner, TXOQDatabase* Database)
    : TfSeleccionLineasDocumento(Owner, QStringLiteral("fCCOMIPEC"), Titulo())
    , m_db(BaseDatosPick(Database))
    , m_seleccion(m_db->Conexion())
{
    resize(760, 420);
    Buscar = [](const QString& Tabla, const QString& Filtro) { return BuscarRegistroConFiltro(Tabla, 0, Filtro); };
    CrearControles();
    Completar(QString(),
              {{QStringLiteral("N.Registro"), QStringLiteral("Fecha"), QStringLiteral("S/Pedido Nº")},
               QStringLiteral("Haga doble clic para marcar/desmarcar los registros de pedido")},
              {{QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                QStringLiteral("F.Entrega"), QStringLiteral("S/Línea")},
               QStringLiteral("Haga doble clic para marcar/desmarcar las lineas del registro de pedido")},
              colCantidad, -1, false);
}

void TfCCOMIPEC::CrearControles()
{
    auto* cliente = new QHBoxLayout;
    Disposicion()->addLayout(cliente);
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    EditCodigoCliente = new QLineEdit(this);
    EditCodigoCliente->setObjectName(QStringLiteral("EditCodigoCliente"));
    EditNombreCliente = new QLineEdit(this);
    EditNombreCliente->setObjectName(QStringLiteral("EditNombreCliente"));
    EditNombreCliente->setReadOnly(true);
    cliente->addWidget(EditCodigoCliente);
    cliente->addWidget(EditNombreCliente, 1);
    pbSeleccionar2_UnPedido = new QToolButton(this);
    pbSeleccionar2_UnPedido->setObjectName(QStringLiteral("pbSeleccionar2_UnPedido"));
    pbSeleccionar2_UnPedido->setText(QStringLiteral("Seleccionar un Pedido concreto"));
    pbSeleccionar2_UnPedido->setToolTip(pbSeleccionar2_UnPedido->text());
    cliente->addWidget(pbSeleccionar2_UnPedido);
    connect(pbSeleccionar2_UnPedido, &QToolButton::clicked, this, [this] { pbSeleccionar2_UnPedidoClick(); });
    // Moving to the cancel button, by mouse or keyboard, skips the check; otherwise a wrong code
    // would warn and pull the focus back while the user is leaving.
    connect(EditCodigoCliente, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box of the customer already shown keeps its lines and their marks.
        if (!pbCancelar->underMouse() && !pbCancelar->hasFocus() &&
            EditCodigoCliente->text().trimmed() != QString::number(m_clienteCargado))
            EditCodigoClienteExit();
    });
}

void TfCCOMIPEC::showEvent(QShowEvent* Evento)
{
    TForm::showEvent(Evento);
    // Spontaneous events come from the window system, as when a minimised window is restored.
    // They, and a code already in the box, leave the customer as it is.
    if (Evento->spontaneous() || !EditCodigoCliente->text().isEmpty())
        return;
    // The window opens on the first customer; its lines come when the code is left.
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM CLIENTE"));
    // MIN over an empty table still returns one row holding null, so testing for rows alone would
    // not be enough.
    if (r.ok && !r.rows.isEmpty() && !r.rows[0][0].isNull())
        EditCodigoCliente->setText(r.rows[0][0].toString());
    EditCodigoCliente->setFocus();
}

bool TfCCOMIPEC::ImportacionPedidos()
{
    // Choices and rows of an earlier run are dropped first, so cancelling leaves LineasElegidas
    // empty.
    LineasElegidas.clear();
    m_marcas.Cargar({});
    m_pedidos.clear();
    MostrarDocumentos();
    ModalResult = mrNone;
    if (ShowModal() == mrOk)
        LineasElegidas = m_marcas.Elegidas();
    // Accepting with no line chosen answers false, just as cancelling does.
    return !LineasElegidas.isEmpty();
}

bool TfCCOMIPEC::EditCodigoClienteExit()
{
    bool ok = false;
    // Blank or non-numeric text leaves ok false, and the customer query is then skipped; the user
    // gets the same warning as for an unknown code.
    const int cliente = EditCodigoCliente->text().trimmed().toInt(&ok);
    QString nombre, aviso;
    if (!ok || !m_seleccion.ExisteCliente(cliente, &nombre, &aviso)) {
        MensajeAviso(QStringLiteral("¡No existe el cliente!"));
        EditCodigoCliente->setFocus();
        return false;
    }
    EditNombreCliente->setText(nombre);
    // The customer's notice only informs: the lines are loaded after it whatever it says.
    if (ModuloDatos && !aviso.trimmed().isEmpty())
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido:"), aviso);
    CargarCliente(cliente);
    return true;
}

void TfCCOMIPEC::CargarCliente(int CodigoCliente, int Pedido)
{
    // Two statements however many lines the customer has: quick enough to need no progress
    // window over the modal pick.
    m_clienteCargado = CodigoCliente;
    // Both reads take the same customer and order, so the two tables describe the same selection.
    // Loading m_marcas replaces the earlier lines together with their marks and edited quantities.
    m_pedidos = m_seleccion.Pedidos(CodigoCliente, Pedido);
    m_marcas.Cargar(m_seleccion.LineasPendientes(CodigoCliente, Pedido));
    MostrarDocumentos();
}

QList<TfSeleccionLineasDocumento::TFilaSeleccion> TfCCOMIPEC::FilasDocumentos() const
{
    QList<TFilaSeleccion> filas;
    for (const TPedidoClienteC& p : m_pedidos)
        filas.append({p.NumeroRegistro, p.NumeroRegistro == m_marcas.PedidoSeleccionado,
                      {QString::number(p.NumeroRegistro), FechaPick(p.Fecha), p.SuPedido}});
    return filas;
}

QList<TfSeleccionLineasDocumento::TFilaSeleccion> TfCCOMIPEC::FilasLineas(int Documento) const
{
    QList<TFilaSeleccion> filas;
    for (int i = 0; i < m_marcas.Lineas.size(); ++i) {
        const TLineaPedidoClienteC& l = m_marcas.Lineas[i];
        if (l.NumeroRegistro == Documento)
            filas.append({i, l.Seleccionada,
                          {l.CodigoArticulo, l.Descripcion, QLocale(QLocale::Spanish).toString(l.Cantidad, 'f', 2),
                           FechaPick(l.FechaEntrega), l.SuLineaPedido}});
    }
    return filas;
}

void TfCCOMIPEC::MarcarDocumento(int Documento)
{
    m_marcas.MarcarPedido(Documento);
}

void TfCCOMIPEC::MarcarLinea(int Indice)
{
    m_marcas.MarcarLinea(Indice);
}

void TfCCOMIPEC::CambiarCantidad(int Indice, double Cantidad)
{
    // Indice is used directly, so it must be a key FilasLineas gave since the last load.
    m_marcas.Lineas[Indice].Cantidad = Cantidad;
}

bool TfCCOMIPEC::LeerCantidad(const QString& Texto, double& Cantidad) const
{
    Cantidad = TextoANumero(Texto);
    return true;
}

void TfCCOMIPEC::pbSeleccionar2_UnPedidoClick(QObject*)
{
    const QVariant clave = Buscar(QStringLiteral("PEDIDO"), QStringLiteral("Estado='Pendiente'"));
    if (clave.isNull())
        return;
    // The key may arrive as a list or as a single value; the first element of a list is taken, and
    // an empty list gives 0.
    const int pedido = (clave.typeId() == QMetaType::QVariantList ? clave.toList().value(0) : clave).toInt();
    // The state is tested again here, so an order that stopped being pending since the search
    // leaves the window unchanged.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente FROM PEDIDO WHERE NumeroRegistro = ? AND Estado = 'Pendiente'"), {pedido});
    if (!r.ok || r.rows.isEmpty())
        return;
    const int cliente = r.rows[0][0].toInt();
    // setText does not emit editingFinished, so the exit check does not run and load all the
    // customer's orders; the name and the one chosen order are filled in here instead.
    EditCodigoCliente->setText(QString::number(cliente));
    QString nombre;
    m_seleccion.ExisteCliente(cliente, &nombre);
    EditNombreCliente->setText(nombre);
    CargarCliente(cliente, pedido);
    DBGrid1->setFocus();
}

bool TfCCOMIPEC::EdicionPendiente() const
{
    // True while the focus is on a child of the lines table, such as a cell's open editor, and
    // false when it is on the table itself or nowhere.
    QWidget* foco = QApplication::focusWidget();
    return foco && foco != DBGrid2 && DBGrid2->isAncestorOf(foco);
}
