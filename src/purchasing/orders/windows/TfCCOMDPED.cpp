/*
 * Builds the query window over purchase-order lines and fills in the steps its base class leaves
 * open. The constructor creates the filters, state boxes and order options. ValidacionDatosOK
 * checks what was typed, and Seleccion gathers it for both the statement and the later completion
 * of the rows, so the two work from the same boxes. Colours, totals, sorting and the receipts
 * viewer then work on the loaded rows by field name, with forecast lines treated apart in the
 * colours, the totals and the viewer.
 */
#include "purchasing/orders/windows/TfCCOMDPED.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "platform/base/Reloj.h"
#include "purchasing/orders/ConsultasCompras.h"
#include "purchasing/orders/TMDCompras.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace
{
// The article shown is CodigoArticulo2, while sorting by article uses CodigoArticulo. That field
// and Linea are not listed here but are still needed in the rows, so the statement has to return
// them.
const QVector<TColumnaConsulta> kColumnasLineasPedidoC = {
    {"FechaEntrega", "F.Entrega", 61},
    {"CodigoArticulo2", "Artículo", 95},
    {"Destino", "Destino", 80},
    {"CodigoProveedor", "Proveedor", 63},
    {"NumeroPedido", "N.Pedido", 62},
    {"Cantidad", "C.Pedida", 61, true},
    {"CantidadRecibida", "C.Recibida", 60, true},
    {"CantidadPendiente", "C.Pendte", 57, true},
    {"Estado", "Estado", 74},
    {"Precio", "Precio", 0, true},
    {"Dto1", "Dto.1", 31, true},
    {"Dto2", "Dto.2", 31, true},
    {"Dto3", "Dto.3", 30, true},
    {"ImportePendiente", "Importe Pte.", 75, true},
    {"NombreProveedor", "Nombre Proveedor", 171},
    {"Descripcion", "Descripción", 268},
    {"Fecha", "Fecha Pedido", 73},
};

// Compared with the Estado of the loaded rows for colour, totals and receipts. Seleccion sends the
// same word as a filter, so the two spellings must stay equal.
const QString kPrevisto = QStringLiteral("Previsto");
} // namespace

TfCCOMDPED::TfCCOMDPED(QWidget* parent)
    : TVentanaConsultaCompras(parent, QStringLiteral("fCCOMDPED"), Titulo(), kColumnasLineasPedidoC)
{
    // Order dates open on the clock's current year: in 2025 the range is 01/01/2025 to 31/12/2025.
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeFEntrega = Edit("EditDesdeFEntrega", QStringLiteral("Desde F.Entrega"), {}, 0, 0);
    EditHastaFEntrega =
        Edit("EditHastaFEntrega", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 0, 1);
    EditDesdeProveedor =
        Edit("EditDesdeProveedor", QStringLiteral("Desde Proveedor"), QStringLiteral("0"), 1, 0);
    EditHastaProveedor =
        Edit("EditHastaProveedor", QStringLiteral("Hasta"), QStringLiteral("999999999"), 1, 1);
    EditDesdeFecha = Edit("EditDesdeFecha", QStringLiteral("Desde F.Pedido"),
                          QStringLiteral("01/01/") + anio, 2, 0);
    EditHastaFecha =
        Edit("EditHastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/") + anio, 2, 1);
    EditDesdeArticulo = Edit("EditDesdeArticulo", QStringLiteral("Desde Artículo"), {}, 3, 0);
    EditHastaArticulo = Edit("EditHastaArticulo", QStringLiteral("Hasta"), {}, 3, 1);
    // Nine digits make 999999999, the default upper limit, the largest code that can be typed; it
    // still fits a 32-bit integer.
    for (QLineEdit* e : {EditDesdeProveedor, EditHastaProveedor})
        e->setMaxLength(9);
    for (QLineEdit* e : {EditDesdeArticulo, EditHastaArticulo})
        e->setMaxLength(30);
    // Thirty letters z fill the box to its maximum length and stand for a range without an upper
    // end.
    EditHastaArticulo->setText(QString(30, QLatin1Char('z')));
    CopiarDesdeAHasta(EditDesdeProveedor, EditHastaProveedor);
    // A lower article is copied to the upper box, which narrows the range to that one article. An
    // empty one leaves the upper box alone, so clearing it does not empty the range's end.
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, [this] {
        if (!EditDesdeArticulo->text().isEmpty())
            EditHastaArticulo->setText(EditDesdeArticulo->text());
    });
    BuscarEnTabla(EditDesdeProveedor, QStringLiteral("PROVEEDR"));
    BuscarEnTabla(EditDesdeArticulo, QStringLiteral("ARTICULO"));

    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    Pendientes = Situacion("Pendientes", QStringLiteral("Pendientes"), situacion, true);
    Terminados = Situacion("Terminados", QStringLiteral("Terminados"), situacion, false);
    Previstos = Situacion("Previstos", QStringLiteral("Previstos"), situacion, true);
    Anulados = Situacion("Anulados", QStringLiteral("Anulados"), situacion, false);
    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorFechaEntrega = Opcion("PorFechaEntrega", QStringLiteral("Por Fecha Entrega"), opciones);
    PorProveedor = Opcion("PorProveedor", QStringLiteral("Por Proveedor"), opciones);
    PorArticulo = Opcion("PorArticulo", QStringLiteral("Por Artículo"), opciones);
    PorDestino = Opcion("PorDestino", QStringLiteral("Por Destino"), opciones);
    // The option checked at the start is also the one IndiceOrdenacion falls back on when none of
    // the other three is checked.
    PorProveedor->setChecked(true);
    SituacionEnSentencia = true;
    ConsultarTrasGrupos = true;

    // Whatever its name suggests, this button opens the purchase order of the current row.
    pbAccederA_InformeInspeccion =
        Boton("pbAccederA_InformeInspeccion", QStringLiteral("Pedido"),
              QStringLiteral("Acceso a la Introducción de Pedidos a Proveedor"));
    connect(pbAccederA_InformeInspeccion, &QPushButton::clicked, this,
            [this] { pbAccederA_InformeInspeccionClick(); });
    // These captions follow the order of CamposTotales, and TextoTotal chooses its format by the
    // same position, so a change of order has to be made in all three.
    Terminar({QStringLiteral("C.Pedida"), QStringLiteral("C.Recibida"),
              QStringLiteral("C.Pendiente"), QStringLiteral("Importe Pte.")});

    TerminarConsultaCompras();

    // Connected after the initial setChecked, so choosing the default option does not set off what
    // is connected here.
    ConectarOpciones({PorFechaEntrega, PorProveedor, PorArticulo, PorDestino},
                     {Pendientes, Terminados, Previstos, Anulados});
}

bool TfCCOMDPED::ValidacionDatosOK()
{
    // The chain stops at the first box that fails, leaving the later ones unchecked. Only the
    // delivery dates may be blank; supplier codes and order dates go through their check in any
    // case.
    const bool rangos =
        (EditDesdeFEntrega->text().trimmed().isEmpty() ||
         EsFechaValida(EditDesdeFEntrega->text(), QStringLiteral("Desde Fecha Entrega"))) &&
        (EditHastaFEntrega->text().trimmed().isEmpty() ||
         EsFechaValida(EditHastaFEntrega->text(), QStringLiteral("Hasta Fecha Entrega"))) &&
        EsEnteroValido(EditDesdeProveedor->text(), QStringLiteral("Desde Proveedor")) &&
        EsEnteroValido(EditHastaProveedor->text(), QStringLiteral("Hasta Proveedor")) &&
        EsFechaValida(EditDesdeFecha->text(), QStringLiteral("Desde Fecha")) &&
        EsFechaValida(EditHastaFecha->text(), QStringLiteral("Hasta Fecha"));
    // Tested even when a range has already failed, so a missing state is reported in the same
    // pass.
    bool situacion = true;
    if (!Previstos->isChecked() && !Pendientes->isChecked() && !Terminados->isChecked() &&
        !Anulados->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        situacion = false;
    }
    return rangos && situacion;
}

namespace
{
// Reads the boxes without checking them and relies on ValidacionDatosOK having passed: toLongLong,
// for instance, turns text that is not a number into 0.
TSeleccionLineasPedidoC Seleccion(const TfCCOMDPED& w)
{
    TSeleccionLineasPedidoC s;
    // Delivery dates go through the optional conversion because validation lets them be blank; the
    // order dates below are converted directly.
    s.DesdeFEntrega = FechaOpcional(w.EditDesdeFEntrega->text());
    s.HastaFEntrega = FechaOpcional(w.EditHastaFEntrega->text());
    s.DesdeProveedor = w.EditDesdeProveedor->text().trimmed().toLongLong();
    s.HastaProveedor = w.EditHastaProveedor->text().trimmed().toLongLong();
    s.DesdeFecha = TextoAFechaHora(w.EditDesdeFecha->text());
    s.HastaFecha = TextoAFechaHora(w.EditHastaFecha->text());
    s.DesdeArticulo = w.EditDesdeArticulo->text();
    s.HastaArticulo = w.EditHastaArticulo->text();
    // With Previstos and Pendientes checked, Estados holds Previsto and Pendiente, in the order of
    // this list and not that of the boxes on screen.
    for (auto [caja, estado] :
         {std::pair{w.Previstos, "Previsto"}, std::pair{w.Pendientes, "Pendiente"},
          std::pair{w.Terminados, "Terminado"}, std::pair{w.Anulados, "Anulado"}})
        if (caja->isChecked())
            s.Estados << QLatin1String(estado);
    return s;
}
} // namespace

QString TfCCOMDPED::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    return SqlConsultaLineasPedidoC(Seleccion(*this), Join, Where, Valores);
}

void TfCCOMDPED::CompletarFilas(TResultadoConsulta& r)
{
    // New rows may bring other orders or changed states, so the answers kept for the previous load
    // are dropped before totals ask again.
    m_previstoComputable.clear();
    TSqlConnection* c = Conexion();
    // Without a connection the rows stay as the statement returned them.
    if (c)
        CompletarLineasPedidoC(*c, Seleccion(*this), r.Campos, r.Filas, r.Error);
}

QColor TfCCOMDPED::ColorFila(int Fila) const
{
    const QString estado = Modelo->Valor(Fila, QStringLiteral("Estado")).toString();
    if (estado == kPrevisto)
        return ColorTema(0x008000);
    if (estado == QLatin1String("Terminado"))
        return ColorTema(0x0000FF);
    if (estado == QLatin1String("Anulado"))
        return ColorTema(0x808080);
    // Pendiente and states not named above get an invalid QColor, meaning the row has no colour of
    // its own.
    return {};
}

void TfCCOMDPED::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    // Each of the four lists ends in order number and line, so rows that share a supplier, date,
    // article or destination still come in a fixed order.
    if (PorFechaEntrega->isChecked()) {
        Nombre = QStringLiteral("PorFechaEntrega");
        Campos = {"FechaEntrega", "NumeroPedido", "Linea"};
    } else if (PorDestino->isChecked()) {
        Nombre = QStringLiteral("PorDestino");
        Campos = {"Destino", "FechaEntrega", "NumeroPedido", "Linea"};
    } else if (PorArticulo->isChecked()) {
        Nombre = QStringLiteral("PorArticulo");
        Campos = {"CodigoArticulo", "FechaEntrega", "NumeroPedido", "Linea"};
    } else {
        Nombre = QStringLiteral("PorProveedor");
        Campos = {"CodigoProveedor", "NumeroPedido", "Linea"};
    }
}

// A forecast line counts only while its whole order is a forecast: once part of it is ordered,
// the other lines carry the demand.
bool TfCCOMDPED::FilaEnTotales(int Fila) const
{
    if (Modelo->Valor(Fila, QStringLiteral("Estado")).toString() != kPrevisto)
        return true;
    const int pedido = Modelo->Valor(Fila, QStringLiteral("NumeroPedido")).toInt();
    // The first forecast line of an order asks TMDCompras and keeps the answer, which the order's
    // other lines reuse: ten forecast lines of one order cost one call.
    auto i = m_previstoComputable.constFind(pedido);
    if (i == m_previstoComputable.constEnd()) {
        TMDCompras* compras = MDCompras();
        // With no TMDCompras the answer kept is false, so the order's forecast lines stay out of
        // the totals until the next load.
        i = m_previstoComputable.insert(pedido,
                                        compras && compras->EsPedidoPrevistoComputable(pedido));
    }
    return i.value();
}

QString TfCCOMDPED::TextoTotal(int Indice, double Suma) const
{
    // Positions 0 to 2 are the ordered, received and pending quantities and take format 1;
    // position 3 is the pending amount and takes format 3.
    return FormatoNumerico(Indice < 3 ? 1 : 3, Suma) + QLatin1Char(' ');
}

TForm* TfCCOMDPED::pbAccederA_InformeInspeccionClick(QObject*)
{
    // A negative row means there is no current one; nothing is opened and the answer is null.
    const int f = FilaActual();
    if (f < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfCCOMPEDI"),
                          QStringLiteral("Introducción de Pedidos a Proveedor"),
                          Modelo->Valor(f, QStringLiteral("NumeroPedido")));
}

void TfCCOMDPED::VerDetalledeAlbaranClick(QObject*)
{
    const int f = FilaActual();
    if (f < 0)
        return;
    const QVariant pedido = Modelo->Valor(f, QStringLiteral("NumeroPedido"));
    const QVariant linea = Modelo->Valor(f, QStringLiteral("Linea"));
    // A forecast line shows what was received against its whole order.
    const bool previsto = Modelo->Valor(f, QStringLiteral("Estado")).toString() == kPrevisto;
    QVariantMap parametros{{QStringLiteral("Pedido"), pedido}};
    // The outer join keeps a receipt line that has no matching ENTRADA record; its date and
    // delivery-note number then come as null.
    QString sql = QStringLiteral(
        "SELECT T1.NumeroRegistro, T1.Linea, T2.Fecha, T2.NumeroAlbaran, T1.CodigoAlmacenEntrada,"
        " T1.Cantidad, T1.NumeroLote, T1.NumeroFactura, T1.Version, T1.Destino"
        " FROM LENTRADA T1 LEFT OUTER JOIN ENTRADA T2 ON T1.NumeroRegistro = T2.NumeroRegistro"
        " WHERE T1.NumeroPedido = :Pedido");
    if (!previsto) {
        sql += QStringLiteral(" AND T1.LineaPedido = :Linea");
        parametros.insert(QStringLiteral("Linea"), linea);
    }
    sql += QStringLiteral(" ORDER BY T1.NumeroRegistro, T1.Linea");
    // Each entry, ended by a line break, starts with a caption and the field it shows. A field
    // named here must also be in the SELECT above, so both change together.
    const QString columnas = QStringLiteral(
        "R.Entrada,NumeroRegistro,53\r\nLínea,Linea,33\r\nFecha,Fecha,65\r\n"
        "Albarán,NumeroAlbaran,75\r\nAL,CodigoAlmacenEntrada,17\r\nCantidad,Cantidad,47\r\n"
        "Lote,NumeroLote,77\r\nN.Factura,NumeroFactura,51\r\nVersión,Version,40\r\n"
        "Destino,Destino,68");
    QString error;
    // The warning needs both a false answer and an error text; a false answer without a text ends
    // quietly.
    if (!TfGENEVDET::VerConsulta(Conexion(),
                                 QStringLiteral("Detalle de Entradas del Pedido/Línea: ") +
                                     pedido.toString() + QLatin1Char('/') + linea.toString(),
                                 columnas, {}, sql, parametros, MostrarVisor, &error) &&
        !error.isEmpty())
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!"));
}
