// Editing of the keyed table: posting with empty values instead of nulls, deletion that
// re-reads the window around the deleted key, bookmarks made of key values, refresh keeping
// the position, and the table's handlers chained before the form's.
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"

#include <cmath>
#include <typeinfo>

namespace
{

// The type of the table's own handlers, so that Loaded() tells them from a form's.
const std::type_info* g_tipoNuevo = nullptr;
const std::type_info* g_tipoEliminado = nullptr;

// Two bytes per UTF-16 unit and no terminator, in the machine's byte order. The array owns a copy,
// so it may outlive texto.
QByteArray BytesUtf16(const QString& texto)
{
    return QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
}

// Inverse of BytesUtf16. The halved size is an integer division, so an odd last byte is dropped.
QString TextoUtf16(const QByteArray& bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
}

} // namespace

// Puts both of the table's handlers on the dataset and records their types. Each lambda expression
// has its own closure type, the same on every call, which is what lets Loaded() recognise them. It
// overwrites whatever the dataset held, so a form's handler has to be copied out first. Loaded()
// dereferences both type pointers, so this must have run before it meets a handler that is set.
void TXOQTable::InstalarManejadores()
{
    m_ds->OnNewRecord = [this](TDataSet* ds) { AsignarClaveMaestro(ds); };
    m_ds->AfterDelete = [this](TDataSet* ds) { DespuesDeEliminar(ds); };
    g_tipoNuevo = &m_ds->OnNewRecord.target_type();
    g_tipoEliminado = &m_ds->AfterDelete.target_type();
}

void TXOQTable::Loaded()
{
    // Handlers a form put on the dataset itself become the form's handlers, run after the
    // table's own.
    const bool nuevoAjeno = m_ds->OnNewRecord && m_ds->OnNewRecord.target_type() != *g_tipoNuevo;
    const bool eliminadoAjeno =
        m_ds->AfterDelete && m_ds->AfterDelete.target_type() != *g_tipoEliminado;
    if (nuevoAjeno)
        OnNewRecord = m_ds->OnNewRecord;
    if (eliminadoAjeno)
        AfterDelete = m_ds->AfterDelete;
    // One foreign or empty slot is enough to reinstall both. Example: a form that set only
    // AfterDelete has it copied to the table's AfterDelete above, then both dataset slots get the
    // table's handlers again.
    if (nuevoAjeno || eliminadoAjeno || !m_ds->OnNewRecord || !m_ds->AfterDelete)
        InstalarManejadores();
}

void TXOQTable::AsignarClaveMaestro(TDataSet* ds)
{
    try {
        TDataSet* maestro = fMasterSource ? fMasterSource->DataSet() : nullptr;
        if (maestro) {
            // Master and index fields pair up by position: "A;B" fills the first index field from
            // A and the second from B. An empty entry skips its position without shifting the
            // later ones, and the longer list's surplus is ignored.
            const QStringList campos = fMasterFields.split(QLatin1Char(';'));
            for (int i = 0; i < campos.size() && i < NombresCamposIndice.size(); ++i)
                if (!campos[i].isEmpty())
                    m_ds->FieldByName(NombresCamposIndice[i])
                        ->SetAsString(maestro->FieldByName(campos[i])->AsString());
        }
    } catch (const std::exception&) {
        // a failing copy never stops an insert
    }
    // A separate try, so the form's handler still runs when the copy above failed. It runs second
    // and therefore sees the master's key values already in the new row.
    try {
        if (OnNewRecord)
            OnNewRecord(ds);
    } catch (const std::exception&) {
        // nor does a failing handler of the form
    }
}

void TXOQTable::DespuesDeEliminar(TDataSet* ds)
{
    // Lowered before the form's handler runs: while it is up, Refresh, FindKey, FindNearest and
    // Locate return without doing anything, and the handler may need them.
    Eliminando = false;
    try {
        if (AfterDelete)
            AfterDelete(ds);
    } catch (const std::exception&) {
    }
}

// ---------------------------------------------------------------- posting

QVariant ValorVacioAlGrabar(TFieldType Tipo)
{
    switch (Tipo) {
    case ftString:
    case ftFixedChar:
    case ftMemo:
        return QStringLiteral(""); // empty, not null
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
        return 0;
    case ftFloat:
        return 0.0;
    case ftDateTime:
        return FieldText::EmptyDate();
    // An invalid variant tells NormalizarNulos to leave the field alone, so types such as ftDate
    // or ftCurrency are posted with their nulls.
    default:
        return {};
    }
}

void TXOQTable::NormalizarNulos()
{
    for (int i = 0; i < m_ds->FieldCount(); ++i) {
        TField* f = m_ds->Fields(i);
        // Only stored fields are filled in; calculated and lookup fields are passed over.
        if (f->FieldKind() != fkData)
            continue;
        try {
            // Covers NaN as well as both infinities: such a float is posted as 0.0 although it is
            // not null. IsNull() is tested first, so AsFloat() is not asked of a null field.
            const bool infinito = f->DataType() == ftFloat && !f->IsNull() && !std::isfinite(f->AsFloat());
            const QVariant vacio = ValorVacioAlGrabar(f->DataType());
            if ((f->IsNull() || infinito) && vacio.isValid())
                f->SetValue(vacio);
        } catch (const std::exception&) {
            // a field that refuses the value keeps its null
        }
    }
}

void TXOQTable::Post()
{
    // Nulls are replaced just before the dataset posts, and only while a row is being edited or
    // inserted.
    if (m_ds->State() == dsEdit || m_ds->State() == dsInsert)
        NormalizarNulos();
    // A failed update is not retried over the row as read again: that would overwrite another
    // user's change. The layer's conflict message reaches the caller and the row stays edited.
    m_ds->Post();
}

void TXOQTable::Append()
{
    Last();
    m_ds->Append();
}

void TXOQTable::Delete()
{
    Eliminando = true;
    // The key has to be read before the deletion; afterwards the dataset stands on another row or
    // on none.
    const QVariantList clave = ValoresClaveFila();
    try {
        m_ds->Delete();
    } catch (...) {
        Eliminando = false;
        throw;
    }
    // FindNearest returns at once while this flag is up, so it has to be down before the window is
    // read again.
    Eliminando = false;
    // When Completo() holds, the loaded rows need no second reading and the dataset's own removal
    // of the row is enough.
    if (!Completo())
        FindNearest(clave);
    if (m_ds->IsEmpty())
        fBOF = fEOF = true;
}

void TXOQTable::EmptyTable()
{
    // There is no WHERE: rows outside the current range and filters go too. An open table is then
    // closed and opened to drop its loaded rows.
    Ejecutar("DELETE FROM " + fTableName);
    if (fActive) {
        Close();
        Open();
    }
}

void TXOQTable::DeleteTable()
{
    // The drop comes first, so if it throws the table stays open with its rows.
    Ejecutar("DROP TABLE " + fTableName);
    if (fActive)
        Close();
}

// ---------------------------------------------------------------- keys and bookmarks

QStringList TXOQTable::ValoresClaveActual() const
{
    QStringList valores;
    if (!m_ds->Active() || m_ds->IsEmpty())
        return valores;
    for (const QString& campo : NombresCamposIndice) {
        const TField* f = m_ds->FindField(campo);
        // A missing field still adds an empty text, because bookmarks are read back by position.
        valores << (f ? f->AsString() : QString());
    }
    return valores;
}

// Same key as ValoresClaveActual, but as values instead of text, so nulls and types survive for
// the searches after a deletion or a refresh.
QVariantList TXOQTable::ValoresClaveFila() const
{
    QVariantList valores;
    if (!m_ds->Active() || m_ds->IsEmpty())
        return valores;
    for (const QString& campo : NombresCamposIndice) {
        const TField* f = m_ds->FindField(campo);
        valores << (f ? f->Value() : QVariant());
    }
    return valores;
}

// Converts each value to the type of the index field at its position. Coerce may throw on a value
// the field cannot take; FindKey and FindNearest catch that, and both cut the list to the index
// fields first.
QVariantList TXOQTable::ValoresClave(const QVariantList& valores) const
{
    QVariantList tipados;
    for (int i = 0; i < valores.size(); ++i) {
        const TField* f = m_ds->FindField(NombresCamposIndice.value(i));
        tipados << (f ? f->Coerce(valores[i]) : valores[i]);
    }
    return tipados;
}

// Every value is followed by a line break, the last one too: the key (A, 7) gives "A\r\n7\r\n".
// Without a current row the text is empty.
QString TXOQTable::TextoClaveActual() const
{
    QString texto;
    for (const QString& v : ValoresClaveActual())
        texto += v + QStringLiteral("\r\n");
    return texto;
}

TBookmark TXOQTable::GetBookmark() const
{
    return BytesUtf16(TextoClaveActual());
}

void TXOQTable::GotoBookmark(const TBookmark& marca)
{
    QStringList lineas = TextoUtf16(marca).split(QStringLiteral("\r\n"));
    // Removes only the piece after the final line break. "A\r\n\r\n" splits into A and two empty
    // texts, and losing one leaves (A, empty), so an empty last key value is kept.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    QVariantList valores;
    for (const QString& l : lineas)
        valores << l;
    // The values are still text here; FindKey converts them to the field types.
    FindKey(valores);
}

QString TXOQTable::BookMark() const
{
    return QStringLiteral("TXOQTable") + TextoClaveActual();
}

void TXOQTable::SetBookMark(const QString& marca)
{
    if (!fActive)
        return;
    if (marca.startsWith(QLatin1String("TXOQTable"))) {
        // 9 is the length of the prefix that BookMark() writes. Any other text is taken below as a
        // bookmark of the dataset itself.
        GotoBookmark(BytesUtf16(marca.mid(9)));
        return;
    }
    const TBookmark bytes = BytesUtf16(marca);
    try {
        m_ds->GotoBookmark(bytes);
    } catch (const std::exception&) {
        // The dataset may not know the bookmark until its rows are read again, so there is one
        // retry after a refresh. If that fails too, the error is swallowed.
        try {
            m_ds->TDataSet::Refresh();
            m_ds->GotoBookmark(bytes);
        } catch (const std::exception&) {
        }
    }
}

// ---------------------------------------------------------------- refresh

QList<QPair<TXOQTable*, QString>> TXOQTable::GuardarPosicionDetalles() const
{
    QList<QPair<TXOQTable*, QString>> posiciones;
    if (!MyDataSource || !parent())
        return posiciones;
    // Details are looked for only among the direct children of this table's parent, and count when
    // open and driven by this table's data source.
    for (TXOQTable* t : parent()->findChildren<TXOQTable*>(Qt::FindDirectChildrenOnly))
        if (t != this && t->fMasterSource == MyDataSource && t->Active())
            posiciones << qMakePair(t, t->TextoClaveActual());
    return posiciones;
}

void TXOQTable::Refresh()
{
    if (!fActive || Eliminando)
        return;
    const bool rejilla = RejillaVisible() != nullptr;
    if (rejilla)
        m_ds->DisableControls();
    try {
        const QVariantList clave = ValoresClaveFila();
        // A guarded pointer: if the source is destroyed during the refresh it becomes null and is
        // not attached again.
        QPointer<TXOQDataSource> fuente = MyDataSource;
        const auto detalles = GuardarPosicionDetalles();
        // The source has no dataset while the rows are re-read. The inner catch makes sure that
        // the reattachment below is reached after a failed refresh as well.
        if (fuente)
            fuente->SetDataSet(nullptr);
        try {
            m_ds->TDataSet::Refresh();
            if (m_ds->RecordCount() > 1)
                FindKey(clave);
        } catch (const std::exception&) {
        }
        if (fuente)
            fuente->SetDataSet(m_ds);
        // Done after the source is attached again, since that can move the details. Each has its
        // own try, so one failure does not stop the rest.
        for (const auto& [detalle, texto] : detalles)
            try {
                detalle->GotoBookmark(BytesUtf16(texto));
            } catch (const std::exception&) {
            }
    } catch (const std::exception&) {
    }
    // Tests the value remembered at the start, so the enable matches the disable even if the
    // grid's visibility changed meanwhile.
    if (rejilla)
        m_ds->EnableControls();
}
