// Filter layers of the keyed table: the SQL layers (Filter, FiltroWHERE, FiltroUsuario) go into
// every window statement; FiltroCalculado and OnFilterRecord judge the loaded rows.
#include "core/data/components/TXOQTable.h"
#include "core/data/components/TXOQDataSource.h"

#include "platform/db/dataset/FilterExpression.h"

#include <QDateTime>

namespace
{
// Decides whether a character continues a word. In NOMBRE the final E follows a letter, so a quote
// after it is not taken for an E'...' prefix.
bool EnPalabra(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$' || c == '#';
}

// PostgreSQL's E'...' (backslash escapes), U&'...' and $$...$$ texts and SQLite's back-quoted
// names end where a plain reading of quotes would not say: a condition using them could hide
// a second statement, so they are refused.
bool FormaDeTextoAjena(const QString& condicion, int i)
{
    // Called only for positions outside quoted stretches, because ComprobarCondicionSQL jumps over
    // those. A back quote or a dollar sign inside '...' is therefore accepted.
    const QChar c = condicion[i];
    const QChar siguiente = i + 1 < condicion.size() ? condicion[i + 1] : QChar();
    const bool inicio = i == 0 || !EnPalabra(condicion[i - 1]);
    if (c == '`')
        return true;
    // From here on only the start of a word matters: "a$b" passes, while "$$b" is refused at its
    // first character.
    if (!inicio)
        return false;
    return ((c == 'E' || c == 'e') && siguiente == '\'') || ((c == 'U' || c == 'u') && siguiente == '&') ||
           c == '$';
}
} // namespace

// Throws unless the text can stand as one condition between the brackets that CalculaRangoFiltro
// puts round it. Empty text passes, which is how a layer is cleared.
void ComprobarCondicionSQL(const QString& condicion)
{
    int profundidad = 0;
    for (int i = 0; i < condicion.size(); ++i) {
        const QChar c = condicion[i];
        if (FormaDeTextoAjena(condicion, i))
            throw EDatabaseError(
                QStringLiteral("Condición de filtro no admitida (forma de texto no admitida): ") +
                condicion);
        // Quoted texts and names are skipped whole, so 'a;b' or [x--y] raise no objection. A
        // bracketed name closes with a different character from the one that opens it.
        if (c == '\'' || c == '"' || c == '[') {
            const QChar cierre = c == '[' ? QChar(']') : c;
            int j = i + 1;
            while (j < condicion.size() && condicion[j] != cierre)
                ++j;
            i = j; // a doubled quote simply opens the next literal
            continue;
        }
        const QChar siguiente = i + 1 < condicion.size() ? condicion[i + 1] : QChar();
        const bool comentario = (c == '-' && siguiente == '-') || (c == '/' && siguiente == '*');
        // The depth is lowered inside the test, and only for a closing bracket. Checking at each
        // one matters: "a=1) OR (b=2" ends at depth 0, but its first bracket takes the depth to -1
        // and would close the bracket added round the condition.
        if (c == ';' || comentario || (c == ')' && --profundidad < 0))
            throw EDatabaseError(
                QStringLiteral("Condición de filtro no admitida (sólo se admite una condición): ") +
                condicion);
        if (c == '(')
            ++profundidad;
    }
    if (profundidad != 0)
        throw EDatabaseError(
            QStringLiteral("Condición de filtro no admitida (paréntesis sin cerrar): ") + condicion);
}

// ---------------------------------------------------------------- writers

QString TXOQTable::Filter() const
{
    // This layer is kept by the dataset; the other filter texts are fields of the table.
    return m_ds->Filter();
}

bool TXOQTable::Filtered() const
{
    return m_ds->Filtered();
}

// Applies a change of a filter layer; an active, filtered table re-opens on its first window.
void TXOQTable::CambiarFiltro(const std::function<void()>& cambio)
{
    if (fActive && m_ds->Filtered()) {
        // The change is made between Close and Open, so the new statement is built with the new
        // text.
        Close();
        cambio();
        Open();
    } else {
        // A closed or unfiltered table just stores the text; CalculaRangoFiltro leaves the layers
        // out until Filtered is set.
        cambio();
    }
}

void TXOQTable::SetFilter(const QString& texto)
{
    // Checked before anything is touched: a refused text leaves the table open with its old
    // filter.
    ComprobarCondicionSQL(texto);
    CambiarFiltro([&] {
        // Clearing Filter clears FiltroUsuario with it, in the same change, so the table re-opens
        // once without either.
        m_ds->SetFilter(texto);
        if (texto.isEmpty())
            fFiltroUsuario.clear();
    });
}

void TXOQTable::SetFiltered(bool valor)
{
    // Setting the value it already has does not re-open the table.
    if (fActive && valor != m_ds->Filtered()) {
        Close();
        m_ds->SetFiltered(valor);
        Open();
    } else {
        m_ds->SetFiltered(valor);
    }
}

void TXOQTable::SetFiltroWHERE(const QString& texto)
{
    ComprobarCondicionSQL(texto);
    CambiarFiltro([&] { fFiltroWHERE = texto; });
}

void TXOQTable::SetFiltroUsuario(const QString& texto)
{
    ComprobarCondicionSQL(texto);
    CambiarFiltro([&] { fFiltroUsuario = texto; });
}

// Not checked as SQL, since CalculaRangoFiltro does not use this text; EvaluarFiltroCalculado
// splits it into words.
void TXOQTable::SetFiltroCalculado(const QString& texto)
{
    CambiarFiltro([&] { fFiltroCalculado = texto; });
}

void TXOQTable::SetOnFilterRecord(const TFilterRecordEvent& manejador)
{
    // Stores the handler without re-opening, so this call does not judge the loaded rows again.
    FExtOnFilterRecord = manejador;
}

// Joins the range and the SQL layers with AND, each in its own brackets so that an OR inside one
// cannot reach into the next. Range "(A = 1)" and Filter "B=2 OR B=3" give "((A = 1)) AND (B=2 OR
// B=3)".
QString TXOQTable::CalculaRangoFiltro() const
{
    QString resultado;
    QString union_;
    if (!Range.isEmpty()) {
        resultado = "(" + Range + ")";
        union_ = " AND ";
    }
    // The range holds even with Filtered off; only the filter layers depend on it.
    if (!m_ds->Filtered())
        return resultado;
    if (!m_ds->Filter().isEmpty()) {
        resultado += union_ + "(" + m_ds->Filter() + ")";
        union_ = " AND ";
    }
    if (!fFiltroWHERE.isEmpty()) {
        resultado += union_ + "(" + fFiltroWHERE + ")";
        // Needs no blanks, as a bracket stands on each side: "(a=1)AND(b=2)".
        union_ = "AND";
    }
    if (!fFiltroUsuario.isEmpty())
        resultado += union_ + "(" + fFiltroUsuario + ")";
    return resultado;
}

// ---------------------------------------------------------------- row filters

void TXOQTable::FiltrarRegistro(TDataSet* ds, bool& aceptar)
{
    aceptar = true;
    if (FExtOnFilterRecord)
        FExtOnFilterRecord(ds, aceptar);
    // Evaluated only for rows the handler accepted, so it can narrow the handler's choice but not
    // widen it.
    if (aceptar && !fFiltroCalculado.isEmpty())
        aceptar = EvaluarFiltroCalculado();
}

namespace
{

// Gives -1, 0 or 1 using operator< alone, so the same code serves texts, dates and numbers.
template <typename T> int Comparar(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The acceptance a comparison result gives for an operator; nullopt for an unknown operator.
std::optional<bool> Cumple(const QString& op, int c)
{
    if (op == ">=")
        return c >= 0;
    if (op == "<=")
        return c <= 0;
    if (op == ">")
        return c > 0;
    if (op == "<")
        return c < 0;
    if (op == "=")
        return c == 0;
    if (op == "<>")
        return c != 0;
    return std::nullopt;
}

// Writes a text as the condition does: O'Brien becomes 'O''Brien'. The value word keeps its
// quotes, so both sides are compared in quoted form and with regard to case.
QString LiteralTexto(const QString& texto)
{
    QString t = texto;
    return '\'' + t.replace('\'', QStringLiteral("''")) + '\'';
}

// The comparison of one field with a value word; nullopt leaves the acceptance as it was.
std::optional<int> CompararCampo(const TField* f, QString palabra)
{
    switch (f->DataType()) {
    case ftString:
    case ftFixedChar:
        return Comparar(LiteralTexto(f->AsString()), palabra);
    case ftDate:
    case ftTime:
    case ftDateTime: {
        QDateTime valor;
        // palabra is the function's own copy, so removing its quotes does not alter the caller's
        // words. A date that cannot be read gives no comparison.
        if (!FieldText::TryStrToDateTime(palabra.remove('\''), valor))
            return std::nullopt;
        return Comparar(f->AsDateTime(), valor);
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
        // toLongLong() yields 0 for a word that is not a whole number, much as the decimal case
        // below falls back to 0.
        return Comparar(f->AsLargeInt(), palabra.remove('\'').toLongLong());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        double valor = 0;
        if (!FieldText::TryStrToFloat(palabra.remove('\''), valor))
            valor = 0;
        return Comparar(f->AsFloat(), valor);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool TXOQTable::EvaluarFiltroCalculado() const
{
    // One connective rules the whole text: if " AND " in capitals appears anywhere the text is
    // split only there, otherwise at " OR ".
    const bool todas = fFiltroCalculado.contains(QLatin1String(" AND "));
    const QStringList condiciones =
        fFiltroCalculado.split(todas ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    // A condition with an unknown field, an unknown operator or fewer than three words leaves this
    // value as it was. A text consisting of one such condition thus accepts the row.
    bool aceptar = true;
    for (const QString& condicion : condiciones) {
        // Field, operator and value have to be separated by single blanks, and only the third word
        // is read as the value.
        const QStringList palabras = condicion.trimmed().split(QLatin1Char(' '));
        const TField* f = m_ds->FindField(palabras.value(0));
        if (f && palabras.size() >= 3) {
            if (const auto c = CompararCampo(f, palabras[2]))
                if (const auto r = Cumple(palabras[1], *c))
                    aceptar = *r;
        }
        // AND stops at the first refusal and OR at the first acceptance. With "A > 3 AND B = 5"
        // and A = 2, Comparar gives -1, ">" refuses it and B is not looked at.
        if (todas ? !aceptar : aceptar)
            break;
    }
    return aceptar;
}
