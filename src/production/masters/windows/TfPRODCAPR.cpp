/*
 * Shows one month of a process centre's calendar as a painted grid and lets the user personalise
 * days or remove that personalisation. The caller sets the static Param values first; the
 * constructor copies them into the window's own position, builds the controls and loads the month.
 * Changes of year, month or centre, and edits too, end in RellenarCalendario, which refreshes the
 * two caches m_celdas (day number of each cell) and m_dias (data of each day). The cell delegate
 * paints from those caches through DiaCelda and DatosCelda, while reads and writes of calendar
 * data go through m_calendario.
 */
#include "production/masters/windows/TfPRODCAPR.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

// Opening position, read only while the window is being constructed; setting these later does not
// move a window already open.
QString TfPRODCAPR::ParamCodigoProceso;
int TfPRODCAPR::ParamAnoCalendario = 0;
int TfPRODCAPR::ParamMesCalendario = 0;
int TfPRODCAPR::ParamCodigoCalendario = 0;

namespace
{

// Indexed by month minus one, so the order is part of the logic: month 3 takes entry 2, "Marzo".
const QStringList kNombresMes = {QStringLiteral("Enero"),      QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                                 QStringLiteral("Abril"),      QStringLiteral("Mayo"),    QStringLiteral("Junio"),
                                 QStringLiteral("Julio"),      QStringLiteral("Agosto"),  QStringLiteral("Septiembre"),
                                 QStringLiteral("Octubre"),    QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
// Column headings, Monday first; the cells from CeldasMes have to follow the same week order or
// days would stand under the wrong name.
const QStringList kNombresDia = {QStringLiteral("Lunes"),  QStringLiteral("Martes"), QStringLiteral("Miércoles"),
                                 QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sábado"),
                                 QStringLiteral("Domingo")};
// The day and month names and the labels in the user's language.
QString TraducidoCalendario(const QString& Texto)
{
    // Without the data module the Spanish text is used as it stands.
    return ModuloDatos ? ModuloDatos->GetMsgIdioma(Texto) : Texto;
}

const QColor kColorDiaPersonalizado(255, 255, 210);
const QColor kColorHorario(0xA6, 0xCA, 0xF0);

// Draws a day cell from what the window read of its month: the colour of where the day is
// defined, its schedule at the top right and, for a personalised day, its activity below.
class TDelegadoCalendario : public QStyledItemDelegate
{
public:
    // The window is both the source of the data and the QObject parent. The parent matters because
    // a view does not take ownership of its delegate.
    explicit TDelegadoCalendario(TfPRODCAPR* Ventana) : QStyledItemDelegate(Ventana), m_ventana(Ventana) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override
    {
        const QRect r = opcion.rect;
        // Row 0 holds the day names and keeps the standard drawing.
        if (i.row() == 0) {
            QStyledItemDelegate::paint(p, opcion, i);
            return;
        }
        const int dia = m_ventana->DiaCelda(i.row(), i.column());
        // Blank cells before and after the month are left unpainted.
        if (dia == 0)
            return;
        const TDiaCalendario d = m_ventana->DatosCelda(i.row(), i.column());
        // The painter is shared by the cells of the view; without save and restore the bold font
        // and the pen would carry over to the next ones.
        p->save();
        // The fill goes first, as it would cover the texts. Other types keep the grid's
        // background.
        if (d.Tipo == TTipoDiaCalendario::Personalizado)
            p->fillRect(r, kColorDiaPersonalizado);
        else if (d.Tipo == TTipoDiaCalendario::Empresa)
            p->fillRect(r, Qt::white);
        QFont f = p->font();
        f.setBold(true);
        p->setFont(f);
        // Schedule 0 counts as none, and the activity hangs on it too: a personalised day with
        // schedule 0 and activity 5 shows just its colour and its day number.
        if (d.Tipo != TTipoDiaCalendario::Ninguno && d.NumeroHorario != 0) {
            p->setPen(kColorHorario);
            p->drawText(r.adjusted(0, 3, -3, 0), Qt::AlignRight | Qt::AlignTop, QString::number(d.NumeroHorario));
            if (d.Tipo == TTipoDiaCalendario::Personalizado) {
                p->setPen(Qt::darkGreen);
                p->drawText(r.adjusted(40, 20, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(d.Actividad));
            }
        }
        p->setPen(m_ventana->EsHoy(i.row(), i.column()) ? Qt::red : opcion.palette.color(QPalette::WindowText));
        p->drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(dia));
        p->restore();
    }

private:
    TfPRODCAPR* m_ventana;
};

} // namespace

TfPRODCAPR::TfPRODCAPR(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fPRODCAPR"));
    SetCaption(QStringLiteral("Maestro de Calendarios de Centros de Proceso"));
    setAttribute(Qt::WA_DeleteOnClose);
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    m_calendario = std::make_unique<TCalendarioCentro>(db);
    // The tables the window reads, made on a company that lacks them.
    for (const char* t : {"PROCESO", "CALENPRO", "CALENDAR", "HORARIO"}) {
        // The tables are children of the window and exist before AbrirTablasForm, which is given
        // nothing but the window.
        auto* tabla = new TXOQTable(this);
        tabla->SetName(QString::fromLatin1(t).toLower());
        tabla->SetTableName(NombreTablaReal(QString::fromLatin1(t)));
        m_tablas << tabla;
    }
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    CodigoCalendario = ParamCodigoCalendario;
    // Limits bad or unset parameters to what the month arithmetic and QDate can take: year 0 and
    // month 0 open January of year 1.
    AnoCalendario = qBound(1, ParamAnoCalendario, 9999);
    MesCalendario = qBound(1, ParamMesCalendario, 12);
    // The order counts: the controls read their lists from m_calendario, and the filling needs the
    // grid and the centre combo to exist.
    CrearControles();
    RellenarCalendario();
}

TfPRODCAPR::~TfPRODCAPR() = default;

void TfPRODCAPR::CrearControles()
{
    auto* layout = new QGridLayout(this);
    const auto boton = [this](const QString& Nombre, const QString& Texto, const QString& Ayuda) {
        auto* b = new QPushButton(Texto, this);
        b->setObjectName(Nombre);
        b->setToolTip(Ayuda);
        return b;
    };
    pbEditar = boton(QStringLiteral("pbEditar"), QStringLiteral("Editar"),
                     QStringLiteral("Activar/Desactivar Modificaciones calendario particular del operario"));
    // The pressed state is the edit mode itself: SeleccionarCelda asks for it on each click, and
    // no separate flag is kept.
    pbEditar->setCheckable(true);
    pbSalir = boton(QStringLiteral("pbSalir"), QStringLiteral("&Salir"), {});
    connect(pbSalir, &QPushButton::clicked, this, &QWidget::close);
    EditAno = new QLineEdit(this);
    EditMes = new QLineEdit(this);
    // Year and month change only through the arrows, which keep them within range.
    for (QLineEdit* e : {EditAno, EditMes})
        e->setReadOnly(true);
    pbAnoAnterior = boton(QStringLiteral("pbAnoAnterior"), QStringLiteral("▲"), {});
    pbAnoSiguiente = boton(QStringLiteral("pbAnoSiguiente"), QStringLiteral("▼"), {});
    pbMesAnterior = boton(QStringLiteral("pbMesAnterior"), QStringLiteral("▲"), {});
    pbMesSiguiente = boton(QStringLiteral("pbMesSiguiente"), QStringLiteral("▼"), {});
    // The up arrow goes back in time and the down arrow forward, for years and months alike.
    connect(pbAnoAnterior, &QPushButton::clicked, this, [this] { CambiarAno(-1); });
    connect(pbAnoSiguiente, &QPushButton::clicked, this, [this] { CambiarAno(1); });
    connect(pbMesAnterior, &QPushButton::clicked, this, [this] { CambiarMes(-1); });
    connect(pbMesSiguiente, &QPushButton::clicked, this, [this] { CambiarMes(1); });
    ComboProceso = new QComboBox(this);
    ComboProceso->setObjectName(QStringLiteral("ComboProceso"));
    for (const auto& [codigo, descripcion] : m_calendario->Centros())
        ComboProceso->addItem(descripcion, codigo);
    // findData gives -1 for an unknown centre, which becomes the first entry. The signal is
    // connected afterwards because RellenarCalendario uses SGrid, which is not created yet.
    ComboProceso->setCurrentIndex(qMax(0, ComboProceso->findData(ParamCodigoProceso)));
    connect(ComboProceso, &QComboBox::currentIndexChanged, this, [this] { RellenarCalendario(); });
    pbEliminar_AnoActual = boton(QStringLiteral("pbEliminar_AnoActual"), QStringLiteral("Eliminar Año"),
                                 QStringLiteral("Eliminar el año del calendario actual"));
    pbEliminar_MesActual = boton(QStringLiteral("pbEliminar_MesActual"), QStringLiteral("Eliminar Mes"),
                                 QStringLiteral("Eliminar el mes del calendario actual"));
    connect(pbEliminar_AnoActual, &QPushButton::clicked, this, [this] { pbEliminar_AnoActualClick(); });
    connect(pbEliminar_MesActual, &QPushButton::clicked, this, [this] { pbEliminar_MesActualClick(); });

    // One row of names and six of weeks. Six are needed: a 31-day month starting on Sunday takes 6
    // blanks plus 31 days, 37 cells, more than the 35 of five weeks.
    SGrid = new QTableWidget(7, 7, this);
    SGrid->setObjectName(QStringLiteral("SGrid"));
    SGrid->horizontalHeader()->hide();
    SGrid->verticalHeader()->hide();
    SGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 7; ++c) {
        SGrid->setColumnWidth(c, 87);
        SGrid->setItem(0, c, new QTableWidgetItem(TraducidoCalendario(kNombresDia[c])));
    }
    for (int f = 0; f < 7; ++f)
        SGrid->setRowHeight(f, 35);
    SGrid->setItemDelegate(new TDelegadoCalendario(this));
    connect(SGrid, &QTableWidget::cellClicked, this, [this](int f, int c) { SeleccionarCelda(f, c); });
    auto* despersonalizar = new QAction(QStringLiteral("Despersonalizar el día actual"), SGrid);
    despersonalizar->setObjectName(QStringLiteral("DespersonalizarDia"));
    connect(despersonalizar, &QAction::triggered, this, [this] { DespersonalizarDiaClick(); });
    // With ActionsContextMenu the grid's own action list serves as its pop-up menu, so this action
    // needs no QMenu.
    SGrid->addAction(despersonalizar);
    SGrid->setContextMenuPolicy(Qt::ActionsContextMenu);

    ComboHorario = new QComboBox(this);
    ComboHorario->setObjectName(QStringLiteral("ComboHorario"));
    // The description is what is seen; the schedule number travels as item data and is what gets
    // stored for a personalised day.
    for (const auto& [numero, descripcion] : m_calendario->Horarios())
        ComboHorario->addItem(descripcion, numero);
    EditActividad = new QLineEdit(QStringLiteral("0"), this);
    EditActividad->setObjectName(QStringLiteral("EditActividad"));

    layout->addWidget(pbEditar, 0, 0);
    layout->addWidget(EditAno, 0, 1);
    layout->addWidget(pbAnoAnterior, 0, 2);
    layout->addWidget(pbAnoSiguiente, 0, 3);
    layout->addWidget(EditMes, 0, 4);
    layout->addWidget(pbMesAnterior, 0, 5);
    layout->addWidget(pbMesSiguiente, 0, 6);
    layout->addWidget(pbSalir, 0, 7);
    layout->addWidget(new QLabel(QStringLiteral("Centro de proceso"), this), 1, 0);
    layout->addWidget(ComboProceso, 1, 1, 1, 4);
    layout->addWidget(pbEliminar_AnoActual, 1, 5);
    layout->addWidget(pbEliminar_MesActual, 1, 6);
    layout->addWidget(SGrid, 2, 0, 1, 8);
    layout->addWidget(new QLabel(TraducidoCalendario(QStringLiteral("Horario:")), this), 3, 0);
    layout->addWidget(ComboHorario, 3, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Actividad"), this), 3, 4);
    layout->addWidget(EditActividad, 3, 5);
}

// Empty when the combo has no centres, since there is no current data to convert.
QString TfPRODCAPR::CodigoProceso() const
{
    return ComboProceso->currentData().toString();
}

// Brings texts, caches and grid into line with the current year, month and centre. Call it after
// changing any of them or writing to the calendar; otherwise the delegate goes on painting the old
// data.
void TfPRODCAPR::RellenarCalendario()
{
    EditAno->setText(QString::number(AnoCalendario));
    EditMes->setText(TraducidoCalendario(kNombresMes.value(MesCalendario - 1)));
    m_celdas = CeldasMes(AnoCalendario, MesCalendario);
    // The month's days are read once, not for each painted cell.
    m_dias = m_calendario->LeerMes(CodigoProceso(), CodigoCalendario, AnoCalendario, MesCalendario);
    // Cell i goes to row i / 7 + 1, below the names, and column i % 7: i = 9 lands on row 2,
    // column 2. DiaCelda does the reverse, so both must change together.
    for (int i = 0; i < 42; ++i) {
        QTableWidgetItem* item = SGrid->item(i / 7 + 1, i % 7);
        // Items are created on the first pass and reused in later months.
        if (!item) {
            item = new QTableWidgetItem;
            SGrid->setItem(i / 7 + 1, i % 7, item);
        }
        item->setText(m_celdas[i] == 0 ? QString() : QString::number(m_celdas[i]));
    }
    // Setting an unchanged text causes no repaint, yet the day's schedule or type may have
    // changed, so the whole grid is redrawn.
    SGrid->viewport()->update();
}

// Turns a grid position into a day of the month; 0 means no day, which covers the names row, blank
// cells and the -1 of a grid without a current cell. Row 2, column 2 reads index (2 - 1) * 7 + 2 =
// 9.
int TfPRODCAPR::DiaCelda(int Fila, int Columna) const
{
    if (Fila < 1 || Fila > 6 || Columna < 0 || Columna > 6)
        return 0;
    return m_celdas.value((Fila - 1) * 7 + Columna);
}

TDiaCalendario TfPRODCAPR::DatosCelda(int Fila, int Columna) const
{
    // A day that is not in the cache gives a default-constructed entry instead of failing.
    return m_dias.value(DiaCelda(Fila, Columna));
}

bool TfPRODCAPR::EsHoy(int Fila, int Columna) const
{
    const QDate hoy = Reloj::Hoy();
    // A blank cell gives 0 and so cannot match a day of the month.
    return hoy.year() == AnoCalendario && hoy.month() == MesCalendario && DiaCelda(Fila, Columna) == hoy.day();
}

void TfPRODCAPR::CambiarAno(int Paso)
{
    const int ano = AnoCalendario + Paso;
    // At either end of the range the step is ignored and the month shown stays as it was.
    if (ano < 1 || ano > 9999)
        return;
    AnoCalendario = ano;
    RellenarCalendario();
}

void TfPRODCAPR::CambiarMes(int Paso)
{
    // Counts months from year 0 so that the year carries over by itself. December 2024 plus 1 is
    // 2024 * 12 + 11 + 1 = 24300, giving year 2025 and month 24300 % 12 + 1 = 1. January of year 1
    // minus 1 gives 11, year 0, and is refused.
    const int indice = (AnoCalendario * 12 + MesCalendario - 1) + Paso;
    const int ano = indice / 12;
    if (ano < 1 || ano > 9999)
        return;
    AnoCalendario = ano;
    MesCalendario = indice % 12 + 1;
    RellenarCalendario();
}

// In edit mode a single click writes the day at once with the schedule and activity chosen below
// the grid; there is no later save step. Outside edit mode, or on a blank cell, it does nothing.
void TfPRODCAPR::SeleccionarCelda(int Fila, int Columna)
{
    const int dia = DiaCelda(Fila, Columna);
    if (!pbEditar->isChecked() || dia == 0)
        return;
    bool numero = false;
    int actividad = EditActividad->text().trimmed().toInt(&numero);
    // Text that is not a whole number, an empty field included, is stored as activity 0; the field
    // itself keeps what was typed.
    if (!numero)
        actividad = 0;
    QString error;
    if (!m_calendario->Personalizar(CodigoProceso(), CodigoCalendario, QDate(AnoCalendario, MesCalendario, dia),
                                    ComboHorario->currentData().toInt(), actividad, error))
        MensajeAviso(QStringLiteral("¡ Calendario no actualizado !"));
    // Reads the month again after a failure too, so the grid shows what is stored and not what was
    // attempted.
    RellenarCalendario();
}

// Shared by the year and month buttons. Callers pass Hasta as the day after the last one meant:
// for March 2024, 1 March and 1 April. Nothing is touched unless the question is accepted, and
// pbEditar plays no part here.
void TfPRODCAPR::Despersonalizar(const QString& Pregunta, const QDate& Desde, const QDate& Hasta)
{
    if (!Confirmado(Pregunta))
        return;
    QString error;
    if (!m_calendario->Despersonalizar(CodigoProceso(), CodigoCalendario, Desde, Hasta, error))
        MensajeAviso(QStringLiteral("La siguiente sentencia SQL es errónea:\r\n") + error);
    RellenarCalendario();
}

void TfPRODCAPR::pbEliminar_AnoActualClick(QObject*)
{
    const QDate desde(AnoCalendario, 1, 1);
    Despersonalizar(QStringLiteral("¿Realmente desea despersonalizar el año del calendario?"), desde, desde.addYears(1));
}

void TfPRODCAPR::pbEliminar_MesActualClick(QObject*)
{
    // Adding a month to the first day also crosses the year: December 2024 ends at 1 January 2025.
    const QDate desde(AnoCalendario, MesCalendario, 1);
    Despersonalizar(QStringLiteral("¿Realmente desea despersonalizar el mes del calendario?"), desde,
                    desde.addMonths(1));
}

void TfPRODCAPR::DespersonalizarDiaClick(QObject*)
{
    // Works on the grid's current cell, which may be a blank one or none at all; both give 0 and
    // nothing is removed.
    const int dia = DiaCelda(SGrid->currentRow(), SGrid->currentColumn());
    if (!Confirmado(QStringLiteral("¿Realmente desea despersonalizar el día seleccionado del calendario?")) || dia == 0)
        return;
    const QDate fecha(AnoCalendario, MesCalendario, dia);
    QString error;
    // One day is the range from its date to the next day, the same form as the year and month
    // removals.
    if (!m_calendario->Despersonalizar(CodigoProceso(), CodigoCalendario, fecha, fecha.addDays(1), error))
        MensajeAviso(QStringLiteral("La siguiente sentencia SQL es errónea:\r\n") + error);
    RellenarCalendario();
}
