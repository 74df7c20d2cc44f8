/*
 * Collects the times of a team in a grid and hands them to TRepartoTiempos, which checks and
 * writes them. The form moves between two states, told apart by whether the Operarios box is
 * enabled: while it is, the lists can be edited and entering the grid builds it; once it is
 * disabled, the grid is fixed and takes the times. StringGrid1Enter makes the change one way and
 * pbAgregarClick the other. pbGrabarClick reads the grid as text, headers included, and then
 * starts a new round.
 */
#include "production/masters/windows/TfPRODREPT.h"

#include "core/data/components/SesionDatos.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "platform/base/Reloj.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/RepartoTiempos.h"
#include "production/masters/windows/EdicionFila.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace
{

QLineEdit* EditReparto(QWidget* Padre, QFormLayout* Capa, const char* Nombre, const QString& Etiqueta)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QString::fromLatin1(Nombre));
    Capa->addRow(Etiqueta, e);
    return e;
}

} // namespace

TfPRODREPT::TfPRODREPT(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fPRODREPT"));
    SetCaption(QStringLiteral("Reparto de Tiempos por Operario/Operación"));
    // The window deletes itself when closed, so it must be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    TMDProduccion* produccion = PrepararVentanaProduccion(
        this, {"PARTE", "PARTMAT", "PARTESIG", "OPERARIO", "ORDEN", "OORDEN", "CORDEN", "BONO", "PARAPRIM", "PARAPROD"},
        m_produccion);
    // m_reparto works on the production module obtained just above, so that call has to come
    // first. It is also declared after m_produccion and therefore destroyed before it.
    m_reparto = std::make_unique<TRepartoTiempos>(SesionDatos() ? SesionDatos()->Database : nullptr, *produccion);
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };

    auto* capa = new QVBoxLayout(this);
    auto* datos = new QFormLayout;
    Fecha = EditReparto(this, datos, "Fecha", QStringLiteral("Fecha"));
    Hora = EditReparto(this, datos, "Hora", QStringLiteral("Hora"));
    Cantidad = EditReparto(this, datos, "Cantidad", QStringLiteral("Cantidad"));
    OperacionesTerminadas = new QCheckBox(QStringLiteral("Operaciones Terminadas"), this);
    OperacionesTerminadas->setObjectName(QStringLiteral("OperacionesTerminadas"));
    datos->addRow(OperacionesTerminadas);
    Operarios = EditReparto(this, datos, "Operarios", QStringLiteral("Operarios"));
    Operaciones = EditReparto(this, datos, "Operaciones", QStringLiteral("Operaciones"));
    capa->addLayout(datos);
    StringGrid1 = new QTableWidget(5, 5, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(17);
    StringGrid1->setColumnWidth(0, 120);
    StringGrid1->setColumnWidth(1, 40);
    StringGrid1->installEventFilter(this);
    capa->addWidget(StringGrid1, 1);
    auto* botones = new QHBoxLayout;
    pbGrabar = BotonVentana(this, botones, "pbGrabar", QStringLiteral("&Grabar"),
                            QStringLiteral("Grabar los partes de trabajo con el reparto de tiempos indicado"));
    pbAgregar = BotonVentana(this, botones, "pbAgregar", QStringLiteral("&Nuevo"),
                             QStringLiteral("Iniciar un nuevo reparto de tiempos"));
    pbSalir = BotonVentana(this, botones, "pbSalir", QStringLiteral("&Salir"), QStringLiteral("Salir sin grabar los datos"));
    capa->addLayout(botones);
    connect(pbGrabar, &QPushButton::clicked, this, [this] { pbGrabarClick(); });
    connect(pbAgregar, &QPushButton::clicked, this, [this] { pbAgregarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    for (QLineEdit* e : {Operarios, Operaciones})
        e->installEventFilter(this);
    // The form sees its controls' keys first: Enter moves on as Tab, F3 goes to "&Grabar" and
    // the numeric pad's decimal key types the decimal comma of the typed times.
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) { TeclaPulsada(Key, Shift); };
    OnKeyPress = [](QObject*, QChar& Key) {
        if (EnterComoTabulador && Key == QLatin1Char('\r'))
            Key = QLatin1Char('\t');
        Key = CaracterDecimal(Key, UltimaTeclaPulsada, false, false);
    };

    // Date and time are filled in once as text, 5 March 2024 as 05/03/2024. pbAgregarClick does
    // not touch them, so they carry over to the next round.
    Fecha->setText(Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")));
    Hora->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    pbAgregarClick();
}

// Defined here because the header only declares TMDProduccion and TRepartoTiempos, and their
// owning pointers need the full types to delete them.
TfPRODREPT::~TfPRODREPT() = default;

void TfPRODREPT::TeclaPulsada(int& Key, Qt::KeyboardModifiers Shift)
{
    // Stored before Key is changed below, as OnKeyPress needs the key really pressed to recognise
    // the numeric pad's decimal key.
    UltimaTeclaPulsada = CodigoTeclaVirtual(Key, Shift);
    if (EnterComoTabulador && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
        // In the grid (or a cell being typed) Tab moves to the next cell; elsewhere to the
        // next control.
        Key = Qt::Key_Tab;
        return;
    }
    // The keypad flag is ignored, but F3 with Ctrl, Shift or Alt is left alone.
    if (Key == Qt::Key_F3 && !(Shift & ~Qt::KeypadModifier)) {
        pbGrabar->setFocus(Qt::ShortcutFocusReason);
        Key = 0;
    }
}

bool TfPRODREPT::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // The grid is laid out on gaining focus and the event still goes on to the base class, so the
    // grid takes the focus as usual.
    if (Objeto == StringGrid1 && Evento->type() == QEvent::FocusIn)
        StringGrid1Enter();
    auto* edit = qobject_cast<QLineEdit*>(Objeto);
    // F2 counts only without modifiers. Returning true ends the event here, so a double click
    // opens the search and does not select a word in the box.
    if (edit && (Evento->type() == QEvent::MouseButtonDblClick ||
                 (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_F2 &&
                  static_cast<QKeyEvent*>(Evento)->modifiers() == Qt::NoModifier))) {
        BuscarDatosDBEdit(edit);
        return true;
    }
    return TForm::eventFilter(Objeto, Evento);
}

// Adds the chosen record to the end of the list, with a comma ready for the next: "12," becomes
// "12,15,". An operation needs two key values, so order 1001 with operation 2 adds "1001/2,", and
// a shorter key adds nothing. A cancelled search leaves the text as it was.
void TfPRODREPT::BuscarDatosDBEdit(QLineEdit* Edit)
{
    if (!Buscar || (Edit != Operarios && Edit != Operaciones))
        return;
    const QVariant r = Buscar(Edit == Operarios ? QStringLiteral("OPERARIO") : QStringLiteral("OORDEN"));
    if (!r.isValid() || r.isNull())
        return;
    const QVariantList clave = r.toList();
    if (Edit == Operarios)
        Edit->setText(Edit->text() + TextoValor(clave.isEmpty() ? r : clave.first()) + ",");
    else if (clave.size() >= 2)
        Edit->setText(Edit->text() + TextoValor(clave[0]) + "/" + TextoValor(clave[1]) + ",");
}

void TfPRODREPT::StringGrid1Enter()
{
    // The disabled box marks a grid already laid out. Focus returns to the grid many times, for
    // instance when a cell's editor closes, and without this test each return would wipe the times
    // typed.
    if (!Operarios->isEnabled())
        return;
    const QVector<QStringList> celdas = TRepartoTiempos::Rejilla(m_reparto->CabecerasOperarios(Operarios->text()),
                                                                 m_reparto->CabecerasOperaciones(Operaciones->text()));
    StringGrid1->clear();
    StringGrid1->setRowCount(celdas.size());
    // The first row sets the number of columns, so Rejilla has to return at least one row.
    StringGrid1->setColumnCount(celdas[0].size());
    for (int i = 0; i < celdas.size(); ++i)
        for (int j = 0; j < celdas[i].size(); ++j) {
            auto* item = new QTableWidgetItem(celdas[i][j]);
            // Row 0 and column 0 are headers and cannot be edited. In a grid of 3 rows by 4
            // columns that leaves 2 by 3, six cells to type in.
            if (i == 0 || j == 0) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                // Headers in navy as the theme draws it legibly; cells in the style's text colour.
                item->setForeground(ColorLegible(0x800000));
            }
            StringGrid1->setItem(i, j, item);
        }
    StringGrid1->setColumnWidth(0, 120);
    StringGrid1->setColumnWidth(1, 40);
    // The lists are locked once the grid has been built from them; changing them now would leave
    // headers that no longer match.
    for (QLineEdit* e : {Operarios, Operaciones})
        e->setEnabled(false);
}

void TfPRODREPT::pbAgregarClick()
{
    StringGrid1->clear();
    StringGrid1->setRowCount(5);
    StringGrid1->setColumnCount(5);
    // The boxes are enabled before the focus is set, because a disabled control cannot take it.
    // Their text stays, ready to be corrected, and the grid is built again from it on the next
    // entry.
    for (QLineEdit* e : {Operarios, Operaciones})
        e->setEnabled(true);
    Operarios->setFocus(Qt::OtherFocusReason);
}

void TfPRODREPT::pbGrabarClick()
{
    TDatosReparto d;
    d.Fecha = Fecha->text();
    d.Hora = Hora->text();
    d.Cantidad = Cantidad->text();
    d.OperacionesTerminadas = OperacionesTerminadas->isChecked();
    // A failed check returns with the grid and the lists untouched, so the user can correct the
    // data and save again.
    if (!TRepartoTiempos::ValidacionDatosOK(d))
        return;
    for (int i = 0; i < StringGrid1->rowCount(); ++i) {
        QStringList fila;
        // A cell never filled has no item and is read as an empty text, which keeps every row at
        // full width. The headers go along because nothing else in d tells which operator and
        // operation a time belongs to.
        for (int j = 0; j < StringGrid1->columnCount(); ++j)
            fila << (StringGrid1->item(i, j) ? StringGrid1->item(i, j)->text() : QString());
        d.Celdas << fila;
    }
    if (m_reparto->Grabar(d)) {
        Fecha->setText(d.Fecha);
        Hora->setText(d.Hora);
    }
    pbAgregarClick();
}
