/*
 * Shows a list of proposed lines in a grid and keeps grid and list in step. CalcularPropuesta
 * copies the caller's inputs and the ticked options into m_propuesta, stores the result in
 * Temporal and draws it row by row. Edits travel the other way: a changed cell goes through
 * EditarCelda into Temporal, and the row and the subtotal are then drawn again from there.
 * Temporal is therefore the source of truth and the cells are only its text. The flag m_llenando
 * separates cells written by the code from cells typed by the user.
 */
#include "sales/deliverynotes/TfFactpvot.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEDETA.h"
#include "platform/base/Importe.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The position of a name here is its grid column, so PorcentajeMargen is column 5. The titles
// below and the values in MostrarFila must follow the same order.
const QStringList kCampos = {"CodigoArticulo", "Descripcion", "DescripcionAmpliada", "Cantidad", "PrecioCoste",
                             "PorcentajeMargen", "PrecioVenta", "Dto1", "Dto2", "Dto3", "Importe"};
const QStringList kTitulos = {"Artículo", "Descripción", "...", "Cantidad", "P.Coste", "%Margen",
                              "P.Venta", "Dto1", "Dto2", "Dto3", "Importe"};
// Decides both which cells MostrarFila leaves editable and which columns EditarCelda accepts, so a
// new editable field also needs its own branch in EditarCelda, where the last else stores into
// Dto3.
const QStringList kColumnasEditablesValoracion = {"PorcentajeMargen", "PrecioVenta", "Dto1", "Dto2", "Dto3"};

QCheckBox* Opcion(QWidget* Padre, const char* Nombre, const QString& Texto, bool Marcada)
{
    auto* c = new QCheckBox(Texto, Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    c->setChecked(Marcada);
    return c;
}
} // namespace

TfFactpvot::TfFactpvot(TXOQDatabase* Database, TMDAlmacen& Almacen, QWidget* parent)
    : QDialog(parent)
    , m_propuesta(Database, Almacen)
{
    setObjectName(QStringLiteral("fFactpvot"));
    setWindowTitle(QStringLiteral("Propuesta de valoración"));
    resize(900, 480);
    // The two arguments swap places here: MostrarTexto takes the title first, VisualizarDetalle
    // the text.
    MostrarTexto = [](const QString& Titulo, const QString& Texto) { VisualizarDetalle(Texto, Titulo); };
    CrearControles();
}

TfFactpvot::~TfFactpvot() = default;

int TfFactpvot::Columna(const QString& Campo)
{
    return int(kCampos.indexOf(Campo));
}

void TfFactpvot::CrearControles()
{
    auto* raiz = new QVBoxLayout(this);
    auto* orden = new QHBoxLayout;
    orden->addWidget(new QLabel(QStringLiteral("Número de Orden"), this));
    EditNumeroOrden = new QLineEdit(this);
    EditNumeroOrden->setObjectName(QStringLiteral("EditNumeroOrden"));
    // Disabled for the user; the caller fills it with setText, which still works.
    EditNumeroOrden->setEnabled(false);
    orden->addWidget(EditNumeroOrden);
    orden->addStretch();
    raiz->addLayout(orden);
    auto* opciones = new QGroupBox(QStringLiteral("Opciones"), this);
    auto* lista = new QVBoxLayout(opciones);
    IncluirMateriales = Opcion(opciones, "IncluirMateriales",
                               QStringLiteral("Incluir los partes de materiales de la Orden como líneas del albarán"), true);
    IncluirManoObra = Opcion(opciones, "IncluirManoObra",
                             QStringLiteral("Incluir la Mano de Obra de la Orden como una línea de albarán"), true);
    IncluirTrabajosExternos = Opcion(opciones, "IncluirTrabajosExternos",
                                     QStringLiteral("Incluir los Trabajos Externos como líneas de albarán"), true);
    UtilizarPrecioVenta =
        Opcion(opciones, "UtilizarPrecioVenta", QStringLiteral("Utilizar precios de venta en materiales"), false);
    for (QCheckBox* c : {IncluirMateriales, IncluirManoObra, IncluirTrabajosExternos, UtilizarPrecioVenta}) {
        lista->addWidget(c);
        // The clicked signal comes from a user's click and not from setChecked, so a caller can
        // preset the options without starting a calculation.
        connect(c, &QCheckBox::clicked, this, [this] { CalcularPropuesta(); });
    }
    raiz->addWidget(opciones);
    DBGrid1 = new QTableWidget(0, int(kCampos.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(kTitulos);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(DBGrid1, 1);
    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Subtotal"), this));
    panSubtotal = new QLabel(QStringLiteral("0"), this);
    panSubtotal->setObjectName(QStringLiteral("panSubtotal"));
    pie->addWidget(panSubtotal);
    pie->addStretch();
    pbAceptar = new QPushButton(QStringLiteral("  &Aceptar "), this);
    pbAceptar->setObjectName(QStringLiteral("pbAceptar"));
    pbAceptar->setToolTip(QStringLiteral("Aceptar los datos actuales y generar albarán"));
    pbCancelar = new QPushButton(QStringLiteral("&Rechazar"), this);
    pbCancelar->setObjectName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin generar albarán de venta"));
    pie->addWidget(pbAceptar);
    pie->addWidget(pbCancelar);
    raiz->addLayout(pie);

    connect(pbAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(pbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // cellChanged also fires when MostrarFila places its items; without the m_llenando test each
    // redraw would come back here as an edit and call MostrarFila again.
    connect(DBGrid1, &QTableWidget::cellChanged, this, [this](int f, int c) {
        if (!m_llenando && DBGrid1->item(f, c))
            EditarCelda(f, kCampos.value(c), DBGrid1->item(f, c)->text());
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int f, int c) {
        if (kCampos.value(c) == QLatin1String("DescripcionAmpliada"))
            DBGrid1EditButtonClick(f);
    });
}

void TfFactpvot::CalcularPropuesta()
{
    // The wait cursor covers just the calculation and is restored before the warnings, so they
    // appear with the normal pointer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_propuesta.CodigoCliente = CodigoCliente;
    m_propuesta.Fecha = Fecha;
    m_propuesta.CodigoMoneda = CodigoMoneda;
    m_propuesta.CambioMoneda = CambioMoneda;
    TOpcionesPropuesta opciones;
    opciones.IncluirMateriales = IncluirMateriales->isChecked();
    opciones.IncluirManoObra = IncluirManoObra->isChecked();
    opciones.IncluirTrabajosExternos = IncluirTrabajosExternos->isChecked();
    opciones.UtilizarPrecioVenta = UtilizarPrecioVenta->isChecked();
    // Text that is not a whole number gives order 0.
    Temporal = m_propuesta.Calcular(EditNumeroOrden->text().trimmed().toInt(), opciones);
    QApplication::restoreOverrideCursor();
    for (const QString& aviso : m_propuesta.Avisos)
        MensajeAviso(aviso);
    // Only the resize is guarded here, because MostrarFila sets and clears the flag itself for
    // each row.
    m_llenando = true;
    DBGrid1->setRowCount(int(Temporal.size()));
    m_llenando = false;
    for (int f = 0; f < Temporal.size(); ++f)
        MostrarFila(f);
    MostrarSubtotal();
}

// Fila must be a valid index of Temporal; the callers ensure it. All the cells are rebuilt, not
// just the edited one.
void TfFactpvot::MostrarFila(int Fila)
{
    const TFilaPropuesta& p = Temporal[Fila];
    const auto numero = [](double x) { return ValorATexto(x); };
    // Only the first line of the extended description fits the cell: "Bomba\nModelo 2" shows as
    // "Bomba". The full text stays in Temporal, and since this column is read-only the shortened
    // form is never written back.
    const QStringList valores = {p.CodigoArticulo,       p.Descripcion,           p.DescripcionAmpliada.section('\n', 0, 0).trimmed(),
                                 numero(p.Cantidad),     numero(p.PrecioCoste),   numero(p.PorcentajeMargen),
                                 numero(p.PrecioVenta),  numero(p.Dto1),          numero(p.Dto2),
                                 numero(p.Dto3),         numero(p.Importe)};
    m_llenando = true;
    for (int c = 0; c < valores.size(); ++c) {
        auto* item = new QTableWidgetItem(valores[c]);
        if (!kColumnasEditablesValoracion.contains(kCampos[c]))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // The table takes ownership of the new item and deletes the one it replaces, so no pointer
        // to an old item may be kept across this call.
        DBGrid1->setItem(Fila, c, item);
    }
    m_llenando = false;
}

void TfFactpvot::MostrarSubtotal()
{
    // Falls back to two decimals when there is no data module to ask for those of the currency.
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(CodigoMoneda) : 2;
    panSubtotal->setText(TImporte::DeDouble(TPropuestaValoracion::Subtotal(Temporal)).Texto(decimales, true));
}

// Unknown columns, read-only columns and rows out of range are ignored. The parameter Columna
// hides the static method of that name inside this body.
void TfFactpvot::EditarCelda(int Fila, const QString& Columna, const QString& Texto)
{
    if (Fila < 0 || Fila >= Temporal.size() || !kColumnasEditablesValoracion.contains(Columna))
        return;
    TFilaPropuesta& p = Temporal[Fila];
    const double valor = TextoANumero(Texto);
    // Margin and sale price go through m_propuesta, which receives the whole row and can adjust
    // other fields; the discounts are plain assignments.
    if (Columna == QLatin1String("PorcentajeMargen"))
        m_propuesta.CambiarMargen(p, valor);
    else if (Columna == QLatin1String("PrecioVenta"))
        m_propuesta.CambiarPrecioVenta(p, valor);
    else if (Columna == QLatin1String("Dto1"))
        p.Dto1 = valor; // a discount alone leaves the amount as it was
    else if (Columna == QLatin1String("Dto2"))
        p.Dto2 = valor;
    else
        p.Dto3 = valor;
    // Drawing the whole row shows whatever else the change touched and replaces the typed text
    // with the formatted number.
    MostrarFila(Fila);
    MostrarSubtotal();
}

void TfFactpvot::DBGrid1EditButtonClick(int Fila)
{
    // An empty MostrarTexto is tested because calling an empty std::function throws.
    if (Fila < 0 || Fila >= Temporal.size() || !MostrarTexto)
        return;
    MostrarTexto(QStringLiteral("Artículo ") + Temporal[Fila].CodigoArticulo + QStringLiteral(" - Descripción Ampliada"),
                 Temporal[Fila].DescripcionAmpliada);
}
