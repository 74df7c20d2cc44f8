/*
 * Loads one customer's quotes into a TSeleccionOfertas, shows them in the two grids of the base
 * window and hands the choice back when the window is accepted. ImportacionOfertas opens it,
 * showEvent stands on a customer, and PosicionarCliente starts a reload through
 * DSClienteDataChange when the customer differs from m_clienteActual, where -1 means none.
 * FilasDocumentos and FilasLineas rebuild the rows from m_seleccion, and marks, quantities and
 * states are written back to it.
 */
#include "sales/orders/windows/TfPEDIIOFE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
// A given database wins over the session's. The result is null when there is neither, which is why
// showEvent and PosicionarCliente test m_db.
TXOQDatabase* BaseDatosOfertas(TXOQDatabase* Dada)
{
    return Dada ? Dada : (SesionDatos() ? SesionDatos()->Database : nullptr);
}

// A null date gives an empty cell, since an invalid QDate converts to an empty string.
QString TextoFecha(const QDateTime& Fecha)
{
    return Fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

// m_seleccion is built from m_almacen and m_db, so those two must stay declared before it in the
// class.
TfPEDIIOFE::TfPEDIIOFE(QWidget* Owner, TMDAlmacen* Almacen, TXOQDatabase* Database)
    : TfSeleccionLineasDocumento(Owner, QStringLiteral("fPEDIIOFE"), Titulo())
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
    , m_db(BaseDatosOfertas(Database))
    , m_seleccion(m_db, *m_almacen)
{
    CrearControles();
    Completar(QString(),
              {{QStringLiteral("N.Oferta"), QStringLiteral("Fecha"), QStringLiteral("S/Referencia"),
                QStringLiteral("Estado")},
               QStringLiteral("Haga doble clic para activar/desactivar los registros de pedido")},
              {{QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                QStringLiteral("Estado"), QStringLiteral("F.Entrega"), QStringLiteral("C. Aceptada")},
               QStringLiteral("Haga doble clic para activar/desactivar las lineas del registro de pedido")},
              colCantidad, colEstado, false);
}

TfPEDIIOFE::~TfPEDIIOFE() = default;

void TfPEDIIOFE::CrearControles()
{
    auto* cliente = new QHBoxLayout;
    Disposicion()->addLayout(cliente);
    EditCodigoCliente = new QLineEdit(this);
    EditCodigoCliente->setObjectName(QStringLiteral("EditCodigoCliente"));
    EditNombreCliente = new QLineEdit(this);
    EditNombreCliente->setObjectName(QStringLiteral("EditNombreCliente"));
    EditNombreCliente->setReadOnly(true);
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cliente->addWidget(EditCodigoCliente);
    cliente->addWidget(EditNombreCliente, 1);
    EditCodigoCliente->installEventFilter(this);
    connect(EditCodigoCliente, &QLineEdit::editingFinished, this, [this] {
        // Leaving towards "Cancelar" does not check the field.
        if (!pbCancelar->underMouse())
            EditCodigoClienteExit();
    });
}

void TfPEDIIOFE::showEvent(QShowEvent* Evento)
{
    TForm::showEvent(Evento);
    if (Evento->spontaneous())
        return;
    // A spontaneous show, such as restoring a minimised window, has already returned and keeps the
    // choices. With -1 here, PosicionarCliente sees a change even for the customer of the last
    // showing and reads the quotes again.
    m_esPrimeraVez = true;
    m_clienteActual = -1;
    if (CodigoClienteOfertas == 0 && m_db) {
        const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM CLIENTE"));
        if (r.ok && !r.rows.isEmpty())
            CodigoClienteOfertas = r.rows[0][0].toInt();
    }
    EditCodigoCliente->setText(QString::number(CodigoClienteOfertas));
    // Opening the customer table notifies once, before it stands on any customer: that
    // notification is ignored; standing on the caller's customer then loads its quotes.
    DSClienteDataChange();
    PosicionarCliente(CodigoClienteOfertas);
    EditCodigoCliente->setFocus();
}

bool TfPEDIIOFE::PosicionarCliente(int Codigo)
{
    if (!m_db)
        return false;
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {Codigo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    EditNombreCliente->setText(TextoValor(r.rows[0][0]));
    // Standing on the same customer again, for instance when the field is left unedited, does not
    // reload, so the marks and quantities already chosen survive.
    if (Codigo != m_clienteActual) {
        m_clienteActual = Codigo;
        CodigoClienteOfertas = Codigo;
        DSClienteDataChange();
    }
    return true;
}

// Empty or non-numeric text fails in toInt and gets the same warning as an unknown code. A failed
// PosicionarCliente changes nothing, so the previous customer's name and quotes stay shown.
bool TfPEDIIOFE::EditCodigoClienteExit()
{
    bool ok = false;
    const int codigo = EditCodigoCliente->text().trimmed().toInt(&ok);
    if (!ok || !PosicionarCliente(codigo)) {
        MensajeAviso(QStringLiteral("¡No existe el cliente!"));
        EditCodigoCliente->setFocus();
        return false;
    }
    return true;
}

void TfPEDIIOFE::EditCodigoClienteDblClick()
{
    const QVariant elegido = m_almacen->BuscarRegistro(QStringLiteral("CLIENTE"), {});
    if (elegido.isNull())
        return;
    EditCodigoCliente->setText(ValorATexto(elegido.toList().value(0)));
    // setText does not emit editingFinished, so the check that loads the quotes has to be called
    // here.
    EditCodigoClienteExit();
}

bool TfPEDIIOFE::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditCodigoCliente &&
        (Evento->type() == QEvent::MouseButtonDblClick ||
         (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_F2))) {
        EditCodigoClienteDblClick();
        // Consumed, so that the line edit does not also select a word on the double click.
        return true;
    }
    return TForm::eventFilter(Objeto, Evento);
}

void TfPEDIIOFE::DSClienteDataChange()
{
    if (m_esPrimeraVez) {
        m_esPrimeraVez = false;
        return;
    }
    // The progress message lets the window repaint: a notification meanwhile waits for this load.
    if (m_cargando)
        return;
    m_cargando = true;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Selección de Ofertas"),
                                     QStringLiteral("Leyendo..."));
    // A pending edit belongs to the lines about to be replaced, so it is dropped before they are
    // read.
    m_edicionPendiente = false;
    m_seleccion.Cargar(m_clienteActual);
    MostrarDocumentos();
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), QString(), QString());
    m_cargando = false;
    ++m_cargas;
}

QList<TfSeleccionLineasDocumento::TFilaSeleccion> TfPEDIIOFE::FilasDocumentos() const
{
    QList<TFilaSeleccion> filas;
    for (const TOfertaSeleccion& o : m_seleccion.Ofertas())
        filas.append({o.NumeroOferta, m_seleccion.OfertaMarcada(o.NumeroOferta),
                      {QString::number(o.NumeroOferta), TextoFecha(o.FechaOferta), o.SuReferencia, o.EstadoGlobal}});
    return filas;
}

QList<TfSeleccionLineasDocumento::TFilaSeleccion> TfPEDIIOFE::FilasLineas(int Documento) const
{
    QList<TFilaSeleccion> filas;
    for (int i : m_seleccion.LineasDe(Documento)) {
        const TLineaSeleccionOferta& l = m_seleccion.Lineas()[i];
        // The row key i is an index into Lineas(), as MarcarLinea, CambiarCantidad and
        // CambiarEstado take it. The texts follow TColumnaLinea without colMarca: Cantidad is the
        // third text and colCantidad is 3, because the mark takes column 0.
        filas.append({i, l.Seleccionado,
                      {l.CodigoArticulo, l.Descripcion, FieldText::FloatToStr(l.Cantidad), l.Estado,
                       TextoFecha(l.FechaEntrega), FieldText::FloatToStr(l.CantidadAceptada)}});
    }
    return filas;
}

void TfPEDIIOFE::MarcarDocumento(int Documento)
{
    m_seleccion.MarcarOferta(Documento);
}

void TfPEDIIOFE::MarcarLinea(int Indice)
{
    m_seleccion.MarcarLinea(Indice);
}

void TfPEDIIOFE::CambiarCantidad(int Indice, double Cantidad)
{
    m_seleccion.CambiarCantidad(Indice, Cantidad);
}

bool TfPEDIIOFE::CambiarEstado(int Indice, const QString& Estado)
{
    // A refused state leaves the line as it was; the quantity is not touched in either case.
    if (!TSeleccionOfertas::EstadoValido(Estado))
        return false;
    m_seleccion.Linea(Indice).Estado = Estado;
    return true;
}

void TfPEDIIOFE::ImportacionOfertas()
{
    Elegidas.clear();
    EsOfertaParcial = false;
    ModalResult = mrNone;
    if (ShowModal() == mrOk) {
        // Copied out before Vaciar empties the selection. After a cancel the values cleared above
        // remain, so the choice of an earlier call cannot reach the caller.
        Elegidas = m_seleccion.Seleccionadas();
        EsOfertaParcial = m_seleccion.EsOfertaParcial();
    }
    m_seleccion.Vaciar();
    // Matches the emptied selection: no customer's quotes are loaded now.
    m_clienteActual = -1;
}
