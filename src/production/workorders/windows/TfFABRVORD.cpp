/*
 * Lets the user choose a work order and fills a read-only grid with its valuation. The apply
 * button, leaving the number box, the search, the section boxes, the detail button and a number
 * set by the caller lead to AplicarRango, which turns the state of the boxes into options, asks
 * TValoracionOT for the rows and hands over to Mostrar. The rows live in m_filas, replaced as a
 * whole each time, and the grid is a rendering of that list. A nonzero m_ordenFija closes the
 * paths by which the user could change the number.
 */
#include "production/workorders/windows/TfFABRVORD.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "production/workorders/TMDFabricacion.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// TColor holds blue in its high byte and red in its low one, so 0xFF0000 is blue here, not red as
// in HTML notation.
constexpr TColor kVerde = 0x008000, kAzul = 0xFF0000;

// Matches part of the text and minds the case, so "Total Unidades Externas" is bold through either
// word. A unit whose own description contains "Total" comes out bold as well.
bool Negrita(const QString& Descripcion)
{
    for (const char* t : {"Unidades Comerciales", "Unidades Externas", "Unidades Internas", "Ordenes Dependientes", "Total"})
        if (Descripcion.contains(QLatin1String(t)))
            return true;
    return false;
}
} // namespace

TfFABRVORD::TfFABRVORD(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fFABRVORD"));
    SetCaption(QStringLiteral("Valoración de Ordenes de Trabajo"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_fabricacion = MDFabricacion();
    if (!m_fabricacion) {
        // Without a shared manufacturing module the window makes one and owns it; m_fabricacion is
        // a plain pointer to whichever is in use. With no session either, the module is built on a
        // null database.
        m_fabricacionPropia = std::make_unique<TMDFabricacion>(SesionDatos() ? SesionDatos()->Database : nullptr);
        m_fabricacion = m_fabricacionPropia.get();
    }
    auto* capa = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Número Orden"), this));
    EditNumeroOrden = new QLineEdit(this);
    EditNumeroOrden->setObjectName(QStringLiteral("EditNumeroOrden"));
    EditNumeroOrden->installEventFilter(this);
    fila->addWidget(EditNumeroOrden);
    EditDescripcionOrden = new QLineEdit(this);
    EditDescripcionOrden->setObjectName(QStringLiteral("EditDescripcionOrden"));
    EditDescripcionOrden->setReadOnly(true);
    fila->addWidget(EditDescripcionOrden, 1);
    const auto boton = [&](QPushButton*& b, const char* Nombre, const QString& Texto, const QString& Ayuda) {
        b = new QPushButton(Texto, this);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setToolTip(Ayuda);
        fila->addWidget(b);
    };
    boton(pbAplicar, "pbAplicar", QStringLiteral("Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    boton(pbExpandir_Detalle, "pbExpandir_Detalle", QStringLiteral("Detalle"),
          QStringLiteral("Ver/No Ver Detalle de Unidades"));
    pbExpandir_Detalle->setCheckable(true);
    pbExpandir_Detalle->setChecked(true);
    boton(pbSalir, "pbSalir", QStringLiteral("&Salir"), QStringLiteral("Salir"));
    capa->addLayout(fila);
    auto* casillas = new QHBoxLayout;
    const auto casilla = [&](TCheckBox*& c, const char* Nombre, const QString& Texto) {
        c = new TCheckBox(this, Texto);
        c->setObjectName(QString::fromLatin1(Nombre));
        c->setChecked(true);
        casillas->addWidget(c);
        // Listens to clicked, which setChecked from code does not emit, so ticking the boxes
        // during construction values nothing.
        connect(c, &QCheckBox::clicked, this, [this] { AplicarRango(); });
    };
    casilla(VerUnidadesComerciales, "VerUnidadesComerciales", QStringLiteral("Ver Ud.Comerciales"));
    casilla(VerUnidadesExternas, "VerUnidadesExternas", QStringLiteral("Ver Ud.Externas"));
    casilla(VerUnidadesInternas, "VerUnidadesInternas", QStringLiteral("Ver Ud.Internas"));
    casilla(VerOrdenesDependientes, "VerOrdenesDependientes", QStringLiteral("Ver OT Dependientes"));
    casilla(VerOperacionesDependientes, "VerOperacionesDependientes", QStringLiteral("Ver Op.Dependientes"));
    casillas->addStretch(1);
    capa->addLayout(casillas);

    DBGrid1 = new QTableWidget(0, 4, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("V.Prevista"),
                                        QStringLiteral("V.Real"), QStringLiteral("Desviación")});
    for (int c = 1; c < 4; ++c)
        DBGrid1->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int anchos[] = {463, 82, 85, 87};
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, anchos[c]);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Base, ColorLegible(clInfoBk));
    DBGrid1->setPalette(paleta);
    capa->addWidget(DBGrid1, 1);
    resize(780, 520);

    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbExpandir_Detalle, &QPushButton::clicked, this, [this] { pbExpandir_DetalleClick(); });
    connect(pbSalir, &QPushButton::clicked, this, &QWidget::close);
    // Qt emits editingFinished on Enter as well as on loss of focus, so both lead to the same
    // handler.
    connect(EditNumeroOrden, &QLineEdit::editingFinished, this, [this] { EditNumeroOrdenExit(); });
    // Enter moves on as Tab (leaving the number values the order), and the framework's standard
    // keys.
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
}

TfFABRVORD::~TfFABRVORD()
{
    // The number box loses the focus as the window goes: nothing is valued then.
    EditNumeroOrden->disconnect(this);
}

void TfFABRVORD::SetNumeroOrdenValoracion(int Numero)
{
    // Stored before anything else because the handlers of the number box test it to know that the
    // number is fixed. Zero stops here and leaves the box as it stands.
    m_ordenFija = Numero;
    if (Numero == 0)
        return;
    EditNumeroOrden->setReadOnly(true);
    EditNumeroOrden->setFocusPolicy(Qt::NoFocus);
    QPalette paleta = EditNumeroOrden->palette();
    // The button colour as background shows the user that the number cannot be typed over.
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    EditNumeroOrden->setPalette(paleta);
    EditNumeroOrden->setText(QString::number(Numero));
    MostrarDescripcion();
    AplicarRango();
}

void TfFABRVORD::MostrarDescripcion()
{
    // The number is parsed first so that an empty or non-numeric text runs no query. That case, a
    // failed query and an unknown order give the same result: an empty description.
    bool numero = false;
    const int n = EditNumeroOrden->text().trimmed().toInt(&numero);
    const TSqlResult r =
        numero ? m_fabricacion->Conexion().Execute(QStringLiteral("SELECT Descripcion FROM ORDENF WHERE NumeroOrden = ?"), {n})
               : TSqlResult();
    EditDescripcionOrden->setText(r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString());
}

void TfFABRVORD::AplicarRango()
{
    // Qt keeps override cursors on a stack, so this call must be paired with the restore at the
    // end; a return added between them would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TOpcionesValoracionOT o;
    o.Detalle = pbExpandir_Detalle->isChecked();
    o.Comerciales = VerUnidadesComerciales->isChecked();
    o.Externas = VerUnidadesExternas->isChecked();
    o.Internas = VerUnidadesInternas->isChecked();
    o.Dependientes = VerOrdenesDependientes->isChecked();
    o.OperacionesDependientes = VerOperacionesDependientes->isChecked();
    // A text that does not parse becomes order 0 here, without any message.
    const int n = EditNumeroOrden->text().trimmed().toInt();
    TValoracionOT valoracion(*m_fabricacion);
    m_filas = valoracion.Filas(n, o);
    Mostrar();
    QApplication::restoreOverrideCursor();
}

// Rebuilds the cells from m_filas without querying anything, so clearing that list and calling
// this empties the grid.
void TfFABRVORD::Mostrar()
{
    DBGrid1->setRowCount(int(m_filas.size()));
    for (int i = 0; i < m_filas.size(); ++i) {
        const TFilaValoracionOT& f = m_filas[i];
        const bool negrita = f.Control || Negrita(f.Descripcion);
        // In the order of columns 1 to 3, hence the c - 1 below: column 3, the deviation, reads
        // valores[2].
        const double valores[] = {f.Prevista, f.Real, f.Desviacion()};
        for (int c = 0; c < 4; ++c) {
            // A row without values, such as a heading, gets empty texts in the three numeric
            // columns; the brackets below skip those, so no "()" appears.
            QString texto = c == 0 ? f.Descripcion : f.ConValores ? FormatoNumerico(0, valores[c - 1]) : QString();
            // A control unit's values summarize its units: shown between brackets.
            if (f.Control && c > 0 && !texto.isEmpty())
                texto = QLatin1Char('(') + texto + QLatin1Char(')');
            auto* item = new QTableWidgetItem(texto);
            QFont letra = item->font();
            letra.setBold(negrita);
            item->setFont(letra);
            if (c > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Planned values are green and real ones blue. The deviation depends on its sign:
                // 0 or 12.5 is green, -3 is blue.
                const bool verde = c == 1 || (c == 3 && valores[2] >= 0);
                item->setForeground(ColorLegible(verde ? kVerde : kAzul));
            } else {
                item->setForeground(ColorLegible(clWindowText));
            }
            // The table takes ownership of the item and deletes the one that was in that cell, so
            // repeated calls leave nothing to free.
            DBGrid1->setItem(i, c, item);
        }
    }
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 0);
}

void TfFABRVORD::pbAplicarClick(QObject*)
{
    // The text is checked as a whole number before it is converted, and the order must exist
    // before it is valued, so a refusal leaves the previous rows on show.
    const QString texto = EditNumeroOrden->text().trimmed();
    if (!EsEnteroValido(texto, QStringLiteral("Número Orden")))
        return;
    const TSqlResult r = m_fabricacion->Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM ORDENF WHERE NumeroOrden = ?"), {texto.toInt()});
    // A failed count is treated like a missing order, so a database error also ends in this
    // message.
    if (!r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() == 0) {
        MensajeAviso(QStringLiteral("¡No existe la orden de fabricación!"));
        return;
    }
    AplicarRango();
}

void TfFABRVORD::pbExpandir_DetalleClick(QObject*)
{
    // The button is checkable and has already changed state when clicked arrives, so AplicarRango
    // reads the new setting, not the one before the click.
    if (EditNumeroOrden->text().trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("Debe rellenar el Número de Orden"));
        return;
    }
    AplicarRango();
}

void TfFABRVORD::EditNumeroOrdenExit(QObject*)
{
    // A fixed order was already valued when it was set, so there is nothing to repeat on leaving
    // the box.
    if (m_ordenFija != 0)
        return;
    MostrarDescripcion();
    const QString texto = EditNumeroOrden->text().trimmed();
    if (texto.isEmpty()) {
        // An emptied number also empties the grid, so that the rows of the previous order do not
        // stay under a blank box.
        m_filas.clear();
        Mostrar();
        return;
    }
    // A text that is not a whole number cannot be valued: refused as the apply button does.
    if (!EsEnteroValido(texto, QStringLiteral("Número Orden"))) {
        EditNumeroOrden->setFocus();
        return;
    }
    AplicarRango();
}

void TfFABRVORD::BuscarDatosDBEdit(QObject*)
{
    if (m_ordenFija != 0)
        return;
    // The search answers with the key of the chosen record, whose first element is the order
    // number; an empty list or a null there leaves the window unchanged.
    const QVariantList elegido = BuscarRegistro(QStringLiteral("ORDENF"), 0).toList();
    if (elegido.isEmpty() || elegido[0].isNull())
        return;
    EditNumeroOrden->setText(elegido[0].toString());
    MostrarDescripcion();
    DBGrid1->setFocus();
    AplicarRango();
}

bool TfFABRVORD::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Returning true consumes the double click, so the line edit does not go on to select the word
    // under the mouse.
    if (Objeto == EditNumeroOrden && Evento->type() == QEvent::MouseButtonDblClick) {
        BuscarDatosDBEdit();
        return true;
    }
    return TForm::eventFilter(Objeto, Evento);
}
