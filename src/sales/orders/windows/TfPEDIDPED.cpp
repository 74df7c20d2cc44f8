/*
 * Shows customer order lines within ranges of delivery date, article, order date and customer,
 * adds up their quantities and pending amount, and can mark chosen lines as finished. The
 * constructor builds the edits, options and grid actions; after ValidacionDatosOK accepts the
 * edits, Sentencia turns them into SQL with bound values and CompletarFilas completes the loaded
 * rows. The situation boxes are not part of that SQL: FilaVisible applies them to rows already in
 * memory. Closing lines requires multiple selection, full access and a confirmation, and ends by
 * running the query again.
 */
#include "sales/orders/windows/TfPEDIDPED.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/ConsultaPedidos.h"
#include "sales/orders/TMDPedidos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace
{
// Field name first, then caption. Linea, EstadoExtendido and SumaEnTotales are not columns here,
// yet the methods below read them from the rows by name, so the query or CompletarLineasPedido
// must keep supplying them.
const QVector<TColumnaConsulta> kColumnasLineasPedido = {
    {"FechaEntrega", "F.Entrega"},
    {"CodigoArticulo", "Artículo"},
    {"CodigoCliente", "Cliente"},
    {"NumeroRegistro", "N.Registro"},
    {"Estado", "Estado"},
    {"Cantidad", "C.Pedida", 0, true},
    {"CantidadEnviada", "C.Enviada", 0, true},
    {"CantidadPendiente", "C.Pendiente", 0, true},
    {"ImportePendiente", "Importe Pte.", 0, true},
    {"SuPedido", "Su Pedido"},
    {"SuLineaPedido", "Su L.Pedido"},
    {"NumeroOrden", "N.Orden"},
    {"Version", "Versión"},
    {"Descripcion", "Descripción Línea"},
    {"NumeroOferta", "N.Oferta"},
    {"LineaOferta", "L.Oferta"},
    {"NombreCliente", "Nombre Cliente"},
    {"FechaEntregaJIT", "F.Entrega JIT"},
    {"Observaciones", {}},
    {"Precio", {}, 0, true},
    {"Dto1", {}},
    {"Dto2", {}},
    {"Dto3", {}},
    {"Importe", {}, 0, true},
    {"Fecha", "Fecha Pedido"},
    {"TipoComision", "Tipo Comisión"},
    {"Comision", "Comisión"},
    {"Nombre", {}},
};

// Empty or non-numeric text gives 0, because toLongLong reports failure that way.
// ValidacionDatosOK checks the customer edits beforehand, so a mistyped number is not meant to
// reach this point.
qint64 EnteroEdit(const QLineEdit* e) { return e->text().trimmed().toLongLong(); }

} // namespace

TfPEDIDPED::TfPEDIDPED(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fPEDIDPED"), Titulo(), kColumnasLineasPedido)
{
    EditDesdeFEntrega = Edit("EditDesdeFEntrega", QStringLiteral("Desde F.Entrega"), {}, 0, 0);
    EditHastaFEntrega = Edit("EditHastaFEntrega", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 0, 1);
    EditDesdeArticulo = Edit("EditDesdeArticulo", QStringLiteral("Desde Artículo"), {}, 1, 0);
    EditHastaArticulo = Edit("EditHastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 1, 1);
    // Thirty characters is also the length of the "zzz..." upper bound, so the default fills the
    // edit exactly.
    for (QLineEdit* e : {EditDesdeArticulo, EditHastaArticulo})
        e->setMaxLength(30);
    EditHastaArticulo->setText(QString(30, QLatin1Char('z')));
    EditDesdeFecha = Edit("EditDesdeFecha", QStringLiteral("Desde F.Pedido"), QStringLiteral("01/01/1990"), 2, 0);
    EditHastaFecha = Edit("EditHastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 2, 1);
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 3, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 3, 1);
    CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente);
    // Finishing the lower edit overwrites the upper one, so typing A100 gives the range A100 to
    // A100; a wider range needs the upper edit filled in afterwards. An emptied lower edit leaves
    // the upper bound as it was.
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, [this] {
        if (!EditDesdeArticulo->text().isEmpty())
            EditHastaArticulo->setText(EditDesdeArticulo->text());
    });
    BuscarEnTabla(EditDesdeArticulo, QStringLiteral("ARTICULO"));

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorFechaEntrega = Opcion("PorFechaEntrega", QStringLiteral("Por Fecha Entrega"), opciones);
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), opciones);
    PorArticulo = Opcion("PorArticulo", QStringLiteral("Por Artículo"), opciones);
    PorOF = Opcion("PorOF", QStringLiteral("Por O.F."), opciones);
    PorCliente->setChecked(true);
    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    Previstos = Situacion("Previstos", QStringLiteral("Previstos"), situacion, false);
    Pendientes = Situacion("Pendientes", QStringLiteral("Pendientes"), situacion, true);
    Terminados = Situacion("Terminados", QStringLiteral("Terminados"), situacion, false);
    Anulados = Situacion("Anulados", QStringLiteral("Anulados"), situacion, false);
    ValoracionEnMonedaBase = Situacion("ValoracionEnMonedaBase", QStringLiteral("Valoración en Moneda Base"),
                                       Grupo({}), true);

    pbAccederA_PedidosClientes =
        Boton("pbAccederA_PedidosClientes", QStringLiteral("Pedidos"),
              QStringLiteral("Acceso a la Introducción de Registros de Pedidos de Clientes"));
    connect(pbAccederA_PedidosClientes, &QPushButton::clicked, this, [this] { pbAccederA_PedidosClientesClick(); });
    pbCancelar_DarPorTerminadas = Boton("pbCancelar_DarPorTerminadas", QStringLiteral("Terminar"),
                                        QStringLiteral("Dar por terminadas las líneas de pedido seleccionadas"));
    // Starts disabled, like the menu action TerminarLineas; SeleccionMultipleClick switches both
    // together.
    pbCancelar_DarPorTerminadas->setEnabled(false);
    connect(pbCancelar_DarPorTerminadas, &QPushButton::clicked, this, [this] { TerminarLineasPedidoClick(); });
    // These captions run parallel to CamposTotales, and TextoTotal picks its format by the same
    // position. Adding or moving a total means changing all three.
    Terminar({QStringLiteral("C.Pedida"), QStringLiteral("C.Enviada"), QStringLiteral("C.Pendiente"),
              QStringLiteral("Importe Pte.")});

    SeleccionMultiple = new QAction(QStringLiteral("&Selección Múltiple"), DBGrid1);
    SeleccionMultiple->setCheckable(true);
    // A checkable action changes its state before it emits triggered, so the handler reads the new
    // value from isChecked(). Calling setChecked from code does not emit triggered and would leave
    // the grid in its former mode.
    connect(SeleccionMultiple, &QAction::triggered, this, [this] { SeleccionMultipleClick(SeleccionMultiple); });
    DBGrid1->addAction(SeleccionMultiple);
    TerminarLineas = new QAction(QStringLiteral("Dar por &Terminadas las líneas seleccionadaas"), DBGrid1);
    TerminarLineas->setEnabled(false);
    connect(TerminarLineas, &QAction::triggered, this, [this] { TerminarLineasPedidoClick(); });
    DBGrid1->addAction(TerminarLineas);

    FilaActualBajoRejilla("EditDescripcion", "EditNombreCliente", QStringLiteral("Cliente"),
                          QStringLiteral("NombreCliente"), EditDescripcion, EditNombreCliente);
    // Changes what is displayed, not the stored value: article A100 with version 2 reads "A100 -
    // 2", while Valor still returns A100 for other uses. The lambda reads m_controlVersion when it
    // is called, so it follows the value CompletarFilas set at the latest load.
    Modelo->Texto = [this](int Fila, const QString& Campo) {
        if (!m_controlVersion || Campo != QLatin1String("CodigoArticulo"))
            return QString();
        const QString version = Modelo->Valor(Fila, QStringLiteral("Version")).toString().trimmed();
        return version.isEmpty() ? QString()
                                 : Modelo->Valor(Fila, Campo).toString() + QStringLiteral(" - ") + version;
    };

    ConectarOpciones({PorFechaEntrega, PorCliente, PorArticulo, PorOF}, {Previstos, Pendientes, Terminados, Anulados});
    connect(ValoracionEnMonedaBase, &QCheckBox::clicked, this, [this] { pbAplicarClick(); });
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
}

bool TfPEDIDPED::ValidacionDatosOK()
{
    // The chain stops at the first edit that fails, so the ones after it are not checked until it
    // is corrected. Delivery dates may be left blank; customer numbers and order dates go through
    // their checks even when blank.
    const bool rangos =
        (EditDesdeFEntrega->text().trimmed().isEmpty() ||
         EsFechaValida(EditDesdeFEntrega->text(), QStringLiteral("Desde Fecha Entrega"))) &&
        (EditHastaFEntrega->text().trimmed().isEmpty() ||
         EsFechaValida(EditHastaFEntrega->text(), QStringLiteral("Hasta Fecha Entrega"))) &&
        EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) &&
        EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) &&
        EsFechaValida(EditDesdeFecha->text(), QStringLiteral("Desde Fecha")) &&
        EsFechaValida(EditHastaFecha->text(), QStringLiteral("Hasta Fecha"));
    // Tested apart from the ranges, so a bad range does not hide this warning. With no box checked
    // FilaVisible would reject every row and the list would look empty for no apparent reason.
    bool situacion = true;
    if (!Previstos->isChecked() && !Pendientes->isChecked() && !Terminados->isChecked() && !Anulados->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        situacion = false;
    }
    return rangos && situacion;
}

// The helpers receive Valores while they build their condition, so text and values grow in step.
// Keep the conditions joined in the order the helpers run; the chained << calls rely on
// left-to-right evaluation, which C++17 guarantees.
QString TfPEDIDPED::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    // Kept in a variable because it serves twice: as the lower bound and, when it is 0, as the
    // flag passed to the range helper. DesdeOrden is treated the same way.
    const qint64 desdeCliente = EnteroEdit(EditDesdeCliente);
    QStringList condiciones;
    condiciones << CondicionRangoParametros(QStringLiteral("L.NumeroOrden"), DesdeOrden, HastaOrden, DesdeOrden == 0,
                                            Valores)
                << CondicionRangoParametros(QStringLiteral("L.CodigoCliente"), desdeCliente,
                                            EnteroEdit(EditHastaCliente), desdeCliente == 0, Valores);
    // An empty lower bound also admits lines without article.
    const QString articulo = CondicionRangoCodigo(QStringLiteral("L.CodigoArticulo"), EditDesdeArticulo->text(),
                                                  EditHastaArticulo->text(), Valores);
    // An empty piece must stay out of the list, since join would still put " AND " on both sides
    // of it and break the statement. The same holds for Where below.
    if (!articulo.isEmpty())
        condiciones << articulo;
    condiciones << CondicionRangoParametros(QStringLiteral("L.Fecha"), TextoAFechaHora(EditDesdeFecha->text()),
                                            TextoAFechaHora(EditHastaFecha->text()), false, Valores)
                << CondicionFechaEntrega(FechaOpcional(EditDesdeFEntrega->text()), FechaOpcional(EditHastaFEntrega->text()), Valores);
    if (!Where.isEmpty())
        condiciones << Where;
    return SqlConsultaLineasPedido(Join, condiciones.join(QStringLiteral(" AND ")));
}

// The version setting is read again at each load, so a change to it shows the next time the query
// runs.
void TfPEDIDPED::CompletarFilas(TResultadoConsulta& r)
{
    CompletarLineasPedido(r.Campos, r.Filas);
    TSqlConnection* c = Conexion();
    const TSqlResult p = c ? c->Execute(QStringLiteral("SELECT ControlVersion FROM PARAALMA ORDER BY IdRegistro LIMIT 1"))
                           : TSqlResult();
    // The order of the tests matters: rows[0] is reached only after the query succeeded and
    // returned a row. No connection, a failed query or an empty table all count as no version
    // control, and articles then appear without version. " si " is accepted as well as "SI".
    m_controlVersion = p.ok && !p.rows.isEmpty() &&
                       p.rows[0].value(0).toString().trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Works on Estado, not on EstadoExtendido. A row whose state is none of these four stays hidden
// whatever is checked.
bool TfPEDIDPED::FilaVisible(int Fila) const
{
    const QString estado = Modelo->Valor(Fila, QStringLiteral("Estado")).toString();
    return (estado == kEstadoPrevisto && Previstos->isChecked()) ||
           (estado == kEstadoPendiente && Pendientes->isChecked()) ||
           (estado == kEstadoTerminado && Terminados->isChecked()) ||
           (estado == kEstadoAnulado && Anulados->isChecked());
}

// Reads EstadoExtendido because it tells apart lines passed on to a supplier, a state FilaVisible
// does not deal with. Other states return an invalid QColor, meaning no colour of their own.
QColor TfPEDIDPED::ColorFila(int Fila) const
{
    const QString estado = Modelo->Valor(Fila, QStringLiteral("EstadoExtendido")).toString();
    if (estado == kEstadoPrevisto)
        return ColorTema(0x008000);
    if (estado == QLatin1String("Cursado a Proveedor"))
        return ColorTema(0xFF0000);
    if (estado == kEstadoTerminado)
        return ColorTema(0x0000FF);
    return {};
}

// The orderings end in NumeroRegistro and Linea, so lines that tie on the main field keep a
// definite order. The last branch also serves as the default when no other option is checked.
void TfPEDIDPED::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorFechaEntrega->isChecked()) {
        Nombre = QStringLiteral("PorFechaEntrega");
        Campos = {"FechaEntrega", "NumeroRegistro", "Linea"};
    } else if (PorOF->isChecked()) {
        Nombre = QStringLiteral("PorOF");
        Campos = {"NumeroOrden", "NumeroRegistro", "Linea"};
    } else if (PorArticulo->isChecked()) {
        Nombre = QStringLiteral("PorArticulo");
        Campos = {"CodigoArticulo", "NumeroRegistro", "Linea"};
    } else {
        Nombre = QStringLiteral("PorCliente");
        Campos = {"CodigoCliente", "Fecha", "NumeroRegistro", "Linea"};
    }
}

QStringList TfPEDIDPED::CamposTotales() const
{
    return {"Cantidad", "CantidadEnviada", "CantidadPendiente", "ImportePendiente"};
}

// A forecast line after an earlier forecast line of its order and article is the same demand
// again: it is shown but not added.
bool TfPEDIDPED::FilaEnTotales(int Fila) const
{
    // With Previstos checked the flag is read for rows of every state, so a pending row lacking
    // SumaEnTotales would drop out of the totals too. Two forecast lines of 100 for the same order
    // and article both show, but add 100.
    return !Previstos->isChecked() || Modelo->Valor(Fila, QStringLiteral("SumaEnTotales")).toBool();
}

QString TfPEDIDPED::TextoTotal(int Indice, double Suma) const
{
    // Positions 0 to 2 are the quantities and 3 is the pending amount, in the order of
    // CamposTotales.
    return FormatoNumerico(Indice < 3 ? 1 : 3, Suma) + QLatin1Char(' ');
}

// The totals follow the rows as they load.
void TfPEDIDPED::pbTotalesClick(QObject*) { EjecutarConsulta(); }

TForm* TfPEDIDPED::pbAccederA_PedidosClientesClick(QObject*)
{
    // A negative index means there is no current row; nothing opens and the caller gets a null
    // form.
    const int f = FilaActual();
    if (f < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfPEDIPEDI"), QStringLiteral("Introducción de Pedidos de Clientes"),
                          Modelo->Valor(f, QStringLiteral("NumeroRegistro")));
}

void TfPEDIDPED::VerDetalledeAlbaranClick(QObject*)
{
    const int f = FilaActual();
    if (f < 0)
        return;
    // Forecast lines ask for a different detail, so the state travels with the order and line
    // numbers.
    const bool previsto = Modelo->Valor(f, QStringLiteral("Estado")).toString() == kEstadoPrevisto;
    const TDetallePedido d = TMDPedidos::DetalleCantidadEnviada(
        Modelo->Valor(f, QStringLiteral("NumeroRegistro")).toInt(), Modelo->Valor(f, QStringLiteral("Linea")).toInt(),
        previsto);
    QString error;
    // A false result with an empty error passes silently; the message appears only when an error
    // text came back.
    if (!TfGENEVDET::VerConsulta(Conexion(), d.Titulo, d.Columnas, {}, d.Sql, d.Parametros, MostrarVisor, &error) &&
        !error.isEmpty())
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!"));
}

void TfPEDIDPED::SeleccionMultipleClick(QObject*)
{
    // Cleared before the mode changes, so cells picked while editing do not carry over as chosen
    // lines.
    DBGrid1->clearSelection();
    const bool multiple = SeleccionMultiple->isChecked();
    DBGrid1->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    // Without multiple selection the grid edits its cells; the edits stay in the rows in memory.
    DBGrid1->setSelectionBehavior(multiple ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Editing and multiple selection exclude each other: a click or key press either picks rows or
    // changes a cell.
    Modelo->SetEditable(!multiple);
    DBGrid1->setEditTriggers(multiple ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed);
    pbCancelar_DarPorTerminadas->setEnabled(multiple);
    TerminarLineas->setEnabled(multiple);
}

void TfPEDIDPED::TerminarLineasPedidoClick(QObject*)
{
    // selectedRows() returns rows selected across all their columns, which is why multiple mode
    // sets SelectRows.
    const QModelIndexList elegidas = DBGrid1->selectionModel()->selectedRows();
    if (!SeleccionMultiple->isChecked() || elegidas.isEmpty())
        return;
    // The closing writes order lines: refused to a user without full access, however the
    // window was opened.
    if (!ModuloDatos || ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Titulo()) != QLatin1String("Total")) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso total al programa %1!").arg(Titulo()));
        return;
    }
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Está seguro de dar por Terminadas las líneas de pedido seleccionadas?"),
                        QStringLiteral("NO"), respuesta);
    TSesionDatos* sesion = SesionDatos();
    // Anything but an exact "SI" cancels, including an answer left empty.
    if (respuesta != QLatin1String("SI") || !sesion || !sesion->Database)
        return;
    QVector<TLineaACerrar> lineas;
    for (const QModelIndex& i : elegidas) {
        // The selection gives positions in the grid as sorted and filtered, while Valor expects
        // the position in the loaded rows. Grid row 0 may be loaded row 7; using i.row() directly
        // would close a different line.
        const int f = ClientDataSet1->FilaFuente(i.row());
        lineas << TLineaACerrar{Modelo->Valor(f, QStringLiteral("NumeroRegistro")).toLongLong(),
                                Modelo->Valor(f, QStringLiteral("Linea")).toInt(),
                                Modelo->Valor(f, QStringLiteral("CantidadEnviada")).toDouble()};
    }
    TResultadoCierre r;
    {
        // The inner braces end the wait cursor before the warning below opens.
        TCursorEspera espera;
        // The closing calls back with an order number so that the order's own state is worked out
        // again from its lines. Returning false reports a failure, with the module's message as
        // its text, or without one when the module is unavailable. The number is narrowed to int,
        // so it must fit in one.
        r = CerrarLineasPedido(sesion->Database, lineas, [](qint64 Pedido, QString& Error) {
            TMDPedidos* md = MDPedidos();
            if (!md)
                return false;
            const bool ok = md->AsignaEstadoPedido(int(Pedido));
            if (!ok)
                Error = md->Comun().MsgCallBack;
            return ok;
        });
    }
    if (!r.Fallos.isEmpty())
        MensajeAviso(QStringLiteral("¡No se han podido dar por terminadas las líneas de estos pedidos!\r\n") +
                     r.Fallos.join(QStringLiteral("\r\n")));
    // Runs even after failures, because lines of other orders may have been closed and the list
    // must show what the database now holds.
    EjecutarConsulta();
}
