#include "production/masters/windows/TRejillaRuta.h"

#include "core/data/module/InteraccionDatos.h"
#include "production/masters/windows/TfPRODRUTA.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

namespace
{
bool EsColumnaMemoRuta(const QString& Campo)
{
    return Campo == QLatin1String("CodigoGama") || Campo == QLatin1String("CodigoUtillaje") ||
           Campo == QLatin1String("TextoAviso");
}

// The memo columns in grey, the mark of an operation with alternatives.
class TDelegadoRejillaRuta : public TDelegadoRejilla
{
public:
    explicit TDelegadoRejillaRuta(TRejillaRuta* Rejilla)
        : TDelegadoRejilla(Rejilla)
        , m_rejilla(Rejilla)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TDelegadoRejilla::initStyleOption(option, index);
        if (index.column() < 0 || index.column() >= m_rejilla->Columns.Count())
            return;
        const QString campo = m_rejilla->Columns[index.column()]->FieldName;
        if (EsColumnaMemoRuta(campo)) {
            option->text = TRejillaRuta::TextoMemoCelda(index.data(Qt::DisplayRole).toString());
            const int c = MejorarColorDatos(0x808080);
            option->palette.setColor(QPalette::Text, QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
        } else if (campo == QLatin1String("TieneOpAlt") && index.data(Qt::DisplayRole).toString().trimmed() == "SI") {
            option->icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->text.clear();
        }
    }

private:
    TRejillaRuta* m_rejilla;
};
} // namespace

TRejillaRuta::TRejillaRuta(TfPRODRUTA* Ventana, QWidget* parent)
    : TXOQDBGrid(parent)
    , m_ventana(Ventana)
{
    setItemDelegate(new TDelegadoRejillaRuta(this));
}

QString TRejillaRuta::TextoMemoCelda(const QString& Texto)
{
    const QStringList lineas = Texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (Texto.isEmpty() || lineas.isEmpty())
        return {};
    return lineas.size() > 1 ? lineas.first() + QStringLiteral("...") : lineas.first();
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
    if (!m_situando && previous.isValid() && current.column() != previous.column() &&
        !m_ventana->DBGridColExit(this, previous.column()) && current.row() == previous.row()) {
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
