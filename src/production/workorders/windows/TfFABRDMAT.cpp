/*
 * Lets the user adjust, select and confirm the material lines proposed for a work order, and
 * generates material parts from them. SetNumeroOrdenMateriales loads the order and its proposals,
 * and Mostrar paints them. Cell edits flow back into m_propuestas, while the selection lives in
 * the grid until Propuestas() merges the two for the buttons. Grid row i always stands for
 * proposal i, so the rows must not be reordered on their own.
 */
#include "production/workorders/windows/TfFABRDMAT.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "production/workorders/TMDFabricacion.h"
#include "stock/TMDAlmacen.h"

#include <QFormLayout>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// These positions must match the header labels and the order of the texts in Mostrar, since
// CeldaCambiada uses them to decide which field an edit belongs to.
enum TColumna { kUnidad, kCantidad, kPrecio, kImporte, kArticulo, kDescripcion };

QString Cifra(double v)
{
    // Two decimals, a decimal comma and no thousands separator: 1234.5 becomes "1234,50".
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

TfFABRDMAT::TfFABRDMAT(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fFABRDMAT"));
    SetCaption(QStringLiteral("Generación automática de Partes de Materiales"));
    // Closing destroys the window, so it has to be created with new and no pointer to it may be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    m_fabricacion = MDFabricacion();
    // The shared module is used when there is one. Otherwise the window creates its own and keeps
    // it in a member, so that m_fabricacion stays valid for the window's whole life.
    if (!m_fabricacion) {
        m_fabricacionPropia = std::make_unique<TMDFabricacion>(SesionDatos() ? SesionDatos()->Database : nullptr);
        m_fabricacion = m_fabricacionPropia.get();
    }
    TMDAlmacen* almacen = MDAlmacen();
    // With neither a shared stock module nor a session, almacen stays null and is passed on as
    // such.
    if (!almacen && SesionDatos()) {
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, SesionDatos()->Database);
        almacen = m_almacenPropio.get();
    }
    m_partes = std::make_unique<TPartesMaterialesOT>(*m_fabricacion, almacen);
    // The tables are created as children of the form, before AbrirTablasForm receives it at the
    // end of the constructor. Each takes its lower-case name as component name, "ordenf" for
    // ORDENF, and the name given by NombreTablaReal as its table.
    for (const char* t : {"ORDENF", "UDADCOM", "PARTMATF", "LPEDIDOC", "MOVIMTO"}) {
        auto* tabla = new TXOQTable(this);
        tabla->SetName(QString::fromLatin1(t).toLower());
        tabla->SetTableName(NombreTablaReal(QString::fromLatin1(t)));
    }

    auto* capa = new QVBoxLayout(this);
    auto* cabecera = new QFormLayout;
    auto edit = [&](QLineEdit*& e, const char* Nombre, const QString& Etiqueta, bool SoloLectura) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Nombre));
        e->setReadOnly(SoloLectura);
        cabecera->addRow(Etiqueta, e);
    };
    edit(EditNumeroOrden, "EditNumeroOrden", QStringLiteral("Nº Orden"), true);
    edit(EditDescripcion, "EditDescripcion", QString(), true);
    edit(EditCantidad, "EditCantidad", QStringLiteral("Cant. Orden"), true);
    edit(EditCantidadDescuento, "EditCantidadDescuento", QStringLiteral("Cantidad Descuento Automático"), false);
    capa->addLayout(cabecera);
    auto* botones = new QHBoxLayout;
    auto boton = [&](QPushButton*& b, const char* Nombre, const QString& Texto, const QString& Ayuda) {
        b = new QPushButton(Texto, this);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setToolTip(Ayuda);
        botones->addWidget(b);
    };
    boton(pbEjecutar_RecalcularCantidades, "pbEjecutar_RecalcularCantidades",
          QStringLiteral("Recalcular Cantidades en Partes"), QStringLiteral("Recalcular Cantidades en Materiales"));
    boton(pbConforme, "pbConforme", QStringLiteral("&Conforme"), QStringLiteral("Generar partes de Material"));
    boton(pbCancelar, "pbCancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancela el proceso"));
    capa->addLayout(botones);
    connect(pbEjecutar_RecalcularCantidades, &QPushButton::clicked, this,
            [this] { pbEjecutar_RecalcularCantidadesClick(); });
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });

    DBGrid2 = new QTableWidget(0, 6, this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels({QStringLiteral("Unidad"), QStringLiteral("Cantidad"), QStringLiteral("Precio"),
                                        QStringLiteral("Importe"), QStringLiteral("Artículo"),
                                        QStringLiteral("Descripción")});
    DBGrid2->setToolTip(QStringLiteral("Haga doble clic para activar/desactivar las lineas del registro de pedido"));
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode selecting a row leaves the others selected, which Mostrar relies on when it
    // selects several rows one after another.
    DBGrid2->setSelectionMode(QAbstractItemView::MultiSelection);
    // Editing starts from the keyboard only, which leaves the mouse for selecting rows.
    DBGrid2->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    capa->addWidget(DBGrid2, 1);
    connect(DBGrid2, &QTableWidget::cellChanged, this, &TfFABRDMAT::CeldaCambiada);
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
}

// Defined here because the modules held by unique_ptr are complete types in this file, as their
// destruction requires.
TfFABRDMAT::~TfFABRDMAT() = default;

void TfFABRDMAT::SetNumeroOrdenMateriales(int Numero)
{
    m_orden = Numero;
    EditNumeroOrden->setText(QString::number(Numero));
    const TSqlResult r = m_fabricacion->Conexion().Execute(
        QStringLiteral("SELECT Descripcion, Cantidad FROM ORDENF WHERE NumeroOrden = ?"), {Numero});
    // An order that cannot be read leaves the grid with no proposals, so there is nothing to
    // confirm.
    if (!r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe la Orden!"));
        Mostrar({});
        return;
    }
    EditDescripcion->setText(TextoValor(r.rows[0][0]));
    m_cantidadOrden = NumeroValor(r.rows[0][1]);
    EditCantidad->setText(Cifra(m_cantidadOrden));
    // The discount quantity starts equal to the order's. The recalculation later passes both, the
    // typed one and m_cantidadOrden, to Recalcular.
    EditCantidadDescuento->setText(QString::number(m_cantidadOrden));
    Mostrar(m_partes->Propuestas(Numero));
}

void TfFABRDMAT::Mostrar(const QList<TPropuestaMaterialOT>& Propuestas)
{
    m_propuestas = Propuestas;
    // Setting an item fires cellChanged. Without this flag CeldaCambiada would read the painted
    // text back and round the stored values: a quantity of 1.2345 is painted "1,23" and would be
    // kept as 1.23.
    m_pintando = true;
    // Rows that survive setRowCount keep their selection, so the old one is cleared before the
    // proposals' own marks are applied.
    DBGrid2->clearSelection();
    DBGrid2->setRowCount(int(m_propuestas.size()));
    for (int i = 0; i < m_propuestas.size(); ++i) {
        const TPropuestaMaterialOT& p = m_propuestas[i];
        const QStringList textos{p.Unidad,      Cifra(p.Cantidad), Cifra(p.Precio),
                                 Cifra(p.Importe), p.CodigoArticulo, p.Descripcion};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // The unit cannot be typed over, which is why CeldaCambiada has no case for its
            // column.
            if (c == kUnidad)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid2->setItem(i, c, item);
        }
        if (p.Seleccionada)
            DBGrid2->selectRow(i);
    }
    m_pintando = false;
}

void TfFABRDMAT::CeldaCambiada(int Fila, int Columna)
{
    // Ignores changes made by Mostrar itself and rows without a proposal behind them.
    if (m_pintando || Fila < 0 || Fila >= m_propuestas.size())
        return;
    // A reference into the member list, so the typed value is kept for the next call to
    // Propuestas(). An edit touches only the field of its own column.
    TPropuestaMaterialOT& p = m_propuestas[Fila];
    const QString texto = DBGrid2->item(Fila, Columna)->text().trimmed();
    switch (Columna) {
    case kCantidad:
        p.Cantidad = TextoANumero(texto);
        break;
    case kPrecio:
        p.Precio = TextoANumero(texto);
        break;
    case kImporte:
        p.Importe = TextoANumero(texto);
        break;
    case kArticulo:
        p.CodigoArticulo = texto;
        break;
    case kDescripcion:
        p.Descripcion = texto;
        break;
    default:
        break;
    }
}

// The Seleccionada values in m_propuestas date from the last Mostrar, because clicks change only
// the grid. The copy returned takes the edits from the list and the marks from the current
// selection, and the member stays unchanged.
QList<TPropuestaMaterialOT> TfFABRDMAT::Propuestas() const
{
    QList<TPropuestaMaterialOT> propuestas = m_propuestas;
    for (int i = 0; i < propuestas.size(); ++i)
        propuestas[i].Seleccionada = DBGrid2->selectionModel()->isRowSelected(i, QModelIndex());
    return propuestas;
}

void TfFABRDMAT::pbEjecutar_RecalcularCantidadesClick(QObject*)
{
    if (!Confirmado(QStringLiteral("¿Realmente desea recalcular las cantidades de los Materiales?")))
        return;
    bool ok = false;
    const double cantidad = EditCantidadDescuento->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Starts from the merged copy, not from m_propuestas, so that Mostrar restores the rows the
    // user had selected.
    QList<TPropuestaMaterialOT> propuestas = Propuestas();
    TPartesMaterialesOT::Recalcular(propuestas, ok ? cantidad : 0, m_cantidadOrden);
    Mostrar(propuestas);
}

void TfFABRDMAT::pbConformeClick(QObject*)
{
    const QList<TPropuestaMaterialOT> propuestas = Propuestas();
    // none_of is true for an empty list, so a grid without rows gets the same notice as one with
    // nothing selected.
    if (std::none_of(propuestas.cbegin(), propuestas.cend(),
                     [](const TPropuestaMaterialOT& p) { return p.Seleccionada; })) {
        MensajeAviso(QStringLiteral("Debe seleccionar las lineas de materiales para generar partes"));
        return;
    }
    if (!Confirmado(QStringLiteral("¿Realmente desea generar ahora los partes de material?")))
        return;
    // Counts the parts expected: selected rows of quantities 5, 0 and 2 give 2, because the zero
    // one is not counted. Fewer generated than this is taken as a failure.
    int generables = 0;
    for (const TPropuestaMaterialOT& p : propuestas)
        generables += p.Seleccionada && p.Cantidad > 0;
    // A failure ends the confirmation with its notice; the window stays open.
    if (m_partes->GenerarPartes(propuestas) < generables)
        return;
    close();
}

void TfFABRDMAT::pbCancelarClick(QObject*)
{
    // Edits and selection are lost with the window, since only pbConformeClick hands the proposals
    // over to generate parts.
    close();
}
