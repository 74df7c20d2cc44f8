/*
 * Lists goods receipt lines in a grid, filtered by ranges of supplier, article, date and order,
 * with totals of quantity and base-currency amount. The constructor builds the boxes, options and
 * grid, and connects the options last. For a query, the boxes are gathered into one selection that
 * serves both the SQL and the completion of the rows it returned. The invoice number of each
 * loaded row then decides whether it is shown and in which colour.
 */
#include "purchasing/receipts/windows/TfCCOMCREC.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/receipts/ConsultaRecepciones.h"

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
const QVector<TColumnaConsulta> kColumnasRecepciones = {
    {"CodigoProveedor", "Proveedor"},
    {"CodigoArticulo2", "Artículo"},
    {"NumeroLote", "N.Lote/Serie"},
    {"Destino", {}},
    {"Cantidad", {}, 0, true},
    {"Precio", {}, 0, true},
    {"Descuento", {}},
    {"Importe", {}, 0, true},
    {"AbreviaturaMoneda", "Moneda"},
    {"NumeroRegistro", "N.Registro"},
    {"Fecha", {}},
    {"NumeroAlbaran", "N.Albaran"},
    {"PedidoLinea", "N.Pedido"},
    {"NombreProveedor", "Nombre Proveedor"},
    {"Descripcion", "Descripción Línea"},
    {"NumeroFactura", "N.Factura"},
    {"DescripcionAmpliada", "Descripcion Ampliada"},
};
// Position in kColumnasRecepciones, counted from 0: CodigoProveedor is 0, CodigoArticulo2 is 1 and
// NumeroLote is 2. A column added before the lot must move this number too, or the wrong column is
// hidden.
constexpr int kColumnaLote = 2;
} // namespace

TfCCOMCREC::TfCCOMCREC(QWidget* parent)
    : TVentanaConsultaCompras(parent, QStringLiteral("fCCOMCREC"), Titulo(), kColumnasRecepciones)
{
    // The dates start as the whole current year: in 2024 the boxes hold 01/01/2024 and 31/12/2024.
    const QString anio = QString::number(Reloj::Hoy().year());
    DesdeProveedor =
        Edit("DesdeProveedor", QStringLiteral("Desde Proveedor"), QStringLiteral("0"), 0, 0);
    HastaProveedor =
        Edit("HastaProveedor", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1);
    DesdeArticulo = Edit("DesdeArticulo", QStringLiteral("Desde Artículo"), {}, 1, 0);
    HastaArticulo = Edit("HastaArticulo", QStringLiteral("Hasta"), {}, 1, 1);
    DesdeFecha =
        Edit("DesdeFecha", QStringLiteral("Desde Fecha"), QStringLiteral("01/01/") + anio, 2, 0);
    HastaFecha = Edit("HastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/") + anio, 2, 1);
    DesdePedido = Edit("DesdePedido", QStringLiteral("Desde N.Pedido"), QStringLiteral("0"), 3, 0);
    HastaPedido = Edit("HastaPedido", QStringLiteral("Hasta"), QStringLiteral("999999999"), 3, 1);
    // Nine digits admit the default upper limit of 999999999 and still fit a 32-bit integer.
    for (QLineEdit* e : {DesdeProveedor, HastaProveedor, DesdePedido, HastaPedido})
        e->setMaxLength(9);
    for (QLineEdit* e : {DesdeArticulo, HastaArticulo})
        e->setMaxLength(30);
    // Thirty letters z fill the box to its maximum length, as an upper limit for codes that sort
    // before them.
    HastaArticulo->setText(QString(30, QLatin1Char('z')));
    CopiarDesdeAHasta(DesdeProveedor, HastaProveedor);
    // A typed first article becomes the last one too: A100 gives the range A100 to A100. Emptying
    // the first box leaves the upper limit alone, because copying the empty text would lose it.
    connect(DesdeArticulo, &QLineEdit::editingFinished, this, [this] {
        if (!DesdeArticulo->text().isEmpty())
            HastaArticulo->setText(DesdeArticulo->text());
    });
    BuscarEnTabla(DesdeProveedor, QStringLiteral("PROVEEDR"));
    BuscarEnTabla(DesdeArticulo, QStringLiteral("ARTICULO"));

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorFechaEntrada = Opcion("PorFechaEntrada", QStringLiteral("Por Fecha Entrada"), opciones);
    PorProveedor = Opcion("PorProveedor", QStringLiteral("Por Proveedor"), opciones);
    PorArticulo = Opcion("PorArticulo", QStringLiteral("Por Artículo"), opciones);
    PorDestino = Opcion("PorDestino", QStringLiteral("Por Destino"), opciones);
    PorProveedor->setChecked(true);
    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    Pendientes = Situacion("Pendientes", QStringLiteral("Pendientes"), situacion, true);
    Facturados = Situacion("Facturados", QStringLiteral("Facturados"), situacion, false);
    ConsultarTrasGrupos = true;

    pbAccederA_IntroduccionRegistrosEntrada =
        Boton("pbAccederA_IntroduccionRegistrosEntrada", QStringLiteral("Recepción"),
              QStringLiteral("Acceso a la Introducción de Registros de Entrada (Recepciones)"));
    connect(pbAccederA_IntroduccionRegistrosEntrada, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionRegistrosEntradaClick(); });
    // The order of these titles is the index that TextoTotal receives: 0 for the quantity, 1 for
    // the amount.
    Terminar({QStringLiteral("Cantidad"), QStringLiteral("Importe (M.Base)")});
    QPalette fondo = DBGrid1->palette();
    fondo.setColor(QPalette::Base, QColor(255, 255, 219));
    DBGrid1->setPalette(fondo);

    // Lots are shown only where the stock keeps them.
    TSqlConnection* c = Conexion();
    // The setting comes from the row with the lowest IdRegistro. Without a connection the result
    // has no rows, and the lot column is then hidden, as it is when the query fails.
    const TSqlResult p =
        c ? c->Execute(QStringLiteral(
                "SELECT ControlNumeroLote FROM PARAALMA ORDER BY IdRegistro LIMIT 1"))
          : TSqlResult();
    // Case and surrounding spaces do not matter, so " si " turns lots on; any other text turns
    // them off.
    const bool lotes = p.ok && !p.rows.isEmpty() &&
                       p.rows[0].value(0).toString().trimmed().compare(QLatin1String("SI"),
                                                                       Qt::CaseInsensitive) == 0;
    // The column is hidden rather than removed, so the positions of the columns after it do not
    // change.
    DBGrid1->setColumnHidden(kColumnaLote, !lotes);

    TerminarConsultaCompras();

    // The two groups are passed apart because the first chooses the order of the rows and the
    // second which of them are visible.
    ConectarOpciones({PorFechaEntrada, PorProveedor, PorArticulo, PorDestino},
                     {Pendientes, Facturados});
}

bool TfCCOMCREC::ValidacionDatosOK()
{
    // The checks stop at the first one that fails, so the later boxes are not examined in that
    // call. The article limits are absent because they are free text.
    return EsEnteroValido(DesdeProveedor->text(), QStringLiteral("Desde Proveedor")) &&
           EsEnteroValido(HastaProveedor->text(), QStringLiteral("Hasta Proveedor")) &&
           EsFechaValida(DesdeFecha->text(), QStringLiteral("Desde Fecha")) &&
           EsFechaValida(HastaFecha->text(), QStringLiteral("Hasta Fecha")) &&
           EsEnteroValido(DesdePedido->text(), QStringLiteral("Desde N.Pedido")) &&
           EsEnteroValido(HastaPedido->text(), QStringLiteral("Hasta N.Pedido"));
}

namespace
{
// Relies on ValidacionDatosOK having accepted the boxes: toLongLong gives 0 for text that is not a
// number, which would quietly change the range. The article codes are taken exactly as typed,
// spaces included.
TSeleccionRecepciones Seleccion(const TfCCOMCREC& w)
{
    TSeleccionRecepciones s;
    s.DesdeProveedor = w.DesdeProveedor->text().trimmed().toLongLong();
    s.HastaProveedor = w.HastaProveedor->text().trimmed().toLongLong();
    s.DesdeArticulo = w.DesdeArticulo->text();
    s.HastaArticulo = w.HastaArticulo->text();
    s.DesdeFecha = TextoAFechaHora(w.DesdeFecha->text());
    s.HastaFecha = TextoAFechaHora(w.HastaFecha->text());
    s.DesdePedido = w.DesdePedido->text().trimmed().toLongLong();
    s.HastaPedido = w.HastaPedido->text().trimmed().toLongLong();
    return s;
}
} // namespace

QString TfCCOMCREC::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    return SqlConsultaRecepciones(Seleccion(*this), Join, Where, Valores);
}

void TfCCOMCREC::CompletarFilas(TResultadoConsulta& r)
{
    // The boxes are read again here, so they must still hold what they held when Sentencia built
    // the query; otherwise the rows would be completed for another range. Without a connection the
    // rows stay as they were read.
    if (TSqlConnection* c = Conexion())
        CompletarRecepciones(*c, Seleccion(*this), r.Campos, r.Filas, r.Error);
}

bool TfCCOMCREC::FilaVisible(int Fila) const
{
    // A number made only of spaces counts as not invoiced. With both boxes checked every row
    // shows, with neither none does.
    const bool facturada =
        !Modelo->Valor(Fila, QStringLiteral("NumeroFactura")).toString().trimmed().isEmpty();
    return facturada ? Facturados->isChecked() : Pendientes->isChecked();
}

QColor TfCCOMCREC::ColorFila(int Fila) const
{
    // Uses the same blank test as FilaVisible, so colour and visibility agree on what is invoiced.
    // The invalid QColor means that the row has no colour of its own.
    return Modelo->Valor(Fila, QStringLiteral("NumeroFactura")).toString().trimmed().isEmpty()
               ? QColor()
               : ColorTema(0x0000FF);
}

// Each order ends in NumeroRegistro and Linea, which keeps the lines of a receipt in sequence when
// the leading field is equal. CodigoArticulo and Linea are not grid columns, so the query's rows
// must supply them.
void TfCCOMCREC::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorFechaEntrada->isChecked()) {
        Nombre = QStringLiteral("PorFechaEntrada");
        Campos = {"Fecha", "NumeroRegistro", "Linea"};
    } else if (PorArticulo->isChecked()) {
        Nombre = QStringLiteral("PorArticulo");
        Campos = {"CodigoArticulo", "NumeroRegistro", "Linea"};
    } else if (PorDestino->isChecked()) {
        Nombre = QStringLiteral("PorDestino");
        Campos = {"Destino", "NumeroRegistro", "Linea"};
    } else {
        // Also the order when no option is checked. Within a supplier, lines sharing an invoice
        // number come together.
        Nombre = QStringLiteral("PorProveedor");
        Campos = {"CodigoProveedor", "NumeroFactura", "NumeroRegistro", "Linea"};
    }
}

QString TfCCOMCREC::TextoTotal(int Indice, double Suma) const
{
    return FormatoNumerico(Indice == 0 ? 1 : 3, Suma) + QLatin1Char(' ');
}

TForm* TfCCOMCREC::pbAccederA_IntroduccionRegistrosEntradaClick(QObject*)
{
    // With no current row there is no receipt to open, and the caller gets a null form.
    const int f = FilaActual();
    if (f < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfCCOMRECE"),
                          QStringLiteral("Introducción de Registros de Entrada (Recepciones)"),
                          Modelo->Valor(f, QStringLiteral("NumeroRegistro")));
}
