#include "production/masters/windows/TRejillaRuta.h"

#include "core/data/module/InteraccionDatos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

TDelegadoMemosGris::TDelegadoMemosGris(TXOQDBGrid* Rejilla, const QStringList& CamposMemo)
    : TDelegadoRejilla(Rejilla)
    , m_rejilla(Rejilla)
    , m_campos(CamposMemo)
{
}

QString TDelegadoMemosGris::CampoColumna(const QModelIndex& Indice) const
{
    if (Indice.column() < 0 || Indice.column() >= m_rejilla->Columns.Count())
        return {};
    return m_rejilla->Columns[Indice.column()]->FieldName;
}

void TDelegadoMemosGris::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    TDelegadoRejilla::initStyleOption(option, index);
    if (!m_campos.contains(CampoColumna(index)))
        return;
    option->text = TRejillaRuta::TextoMemoCelda(index.data(Qt::DisplayRole).toString());
    const int c = MejorarColorDatos(0x808080);
    option->palette.setColor(QPalette::Text, QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
}

namespace
{
// The memo columns in grey, the mark of an operation with alternatives.
class TDelegadoRejillaRuta : public TDelegadoMemosGris
{
public:
    TDelegadoRejillaRuta(TRejillaRuta* Rejilla, const QStringList& CamposMemo)
        : TDelegadoMemosGris(Rejilla, CamposMemo)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TDelegadoMemosGris::initStyleOption(option, index);
        if (CampoColumna(index) == QLatin1String("TieneOpAlt") &&
            index.data(Qt::DisplayRole).toString().trimmed() == "SI") {
            option->icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->text.clear();
        }
    }
};
} // namespace

TRejillaRuta::TRejillaRuta(TVentanaRejillaRuta* Ventana, QWidget* parent, const QStringList& CamposMemo)
    : TXOQDBGrid(parent)
    , m_ventana(Ventana)
{
    setItemDelegate(new TDelegadoRejillaRuta(this, CamposMemo));
}

QStringList TRejillaRuta::CamposMemoOperacion()
{
    return {QStringLiteral("CodigoGama"), QStringLiteral("CodigoUtillaje"), QStringLiteral("TextoAviso")};
}

QString TRejillaRuta::TextoMemoCelda(const QString& Texto)
{
    const QStringList lineas = Texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (Texto.isEmpty() || lineas.isEmpty())
        return {};
    return lineas.size() > 1 ? lineas.first() + QStringLiteral("...") : lineas.first();
}

int TRejillaRuta::ColumnaComprobada() const
{
    return m_saliente >= 0 ? m_saliente : SelectedIndex();
}

void TRejillaRuta::focusInEvent(QFocusEvent* event)
{
    if (m_ventana->DBGridEnter(this) && event->reason() != Qt::PopupFocusReason)
        IrAPrimeraColumnaEditable();
    TXOQDBGrid::focusInEvent(event);
}

bool TRejillaRuta::TeclaGrid(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        m_ventana->DBGridKeyDown(this, event->modifiers());
        return true;
    }
    return TXOQDBGrid::TeclaGrid(event);
}

void TRejillaRuta::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_ventana->DBGridDblClick(this);
    TXOQDBGrid::mouseDoubleClickEvent(event);
}

void TRejillaRuta::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    bool sale = true;
    if (!m_situando && previous.isValid() && current.column() != previous.column()) {
        m_saliente = previous.column();
        sale = m_ventana->DBGridColExit(this, previous.column());
        m_saliente = -1;
    }
    if (!sale && current.row() == previous.row()) {
        // The column stays until its value passes.
        m_situando = true;
        setCurrentIndex(previous);
        m_situando = false;
        return;
    }
    TXOQDBGrid::currentChanged(current, previous);
    if (!m_situando && current.column() != previous.column())
        m_ventana->DBGridColEnter(this, current.column());
}
