/*
 * Turns the signals of a QTableWidget into an edit cycle over rows kept as field maps. A typed
 * cell goes through CeldaCambiada, which opens the edit with EditarFila and writes into the edit's
 * own copy; a cursor move goes through CeldaActual, which checks the column left and saves the row
 * when the cursor changes row. Row i of m_filas is row i of the grid, and m_filas takes the typed
 * values only once Grabar accepts them. m_pintando is raised around the class's own changes to the
 * grid so that their signals are not taken for the user's. Two free functions read filter values
 * and search answers.
 */
#include "production/masters/windows/RejillaEdicion.h"

#include <QTableWidget>

TRejillaEdicion::TRejillaEdicion(QTableWidget* Rejilla, const QList<TColumnaParte>& Columnas, QObject* parent)
    : QObject(parent), m_rejilla(Rejilla), m_columnas(Columnas)
{
    connect(m_rejilla, &QTableWidget::cellChanged, this, &TRejillaEdicion::CeldaCambiada);
    connect(m_rejilla, &QTableWidget::currentCellChanged, this, &TRejillaEdicion::CeldaActual);
}

int TRejillaEdicion::ColumnaDe(const QString& Campo) const
{
    for (int i = 0; i < m_columnas.size(); ++i)
        if (Campo == QLatin1String(m_columnas[i].Campo))
            return i;
    return -1;
}

QString TRejillaEdicion::CampoColumna(int Columna) const
{
    return Columna >= 0 && Columna < m_columnas.size() ? QString::fromLatin1(m_columnas[Columna].Campo) : QString();
}

QVariantMap TRejillaEdicion::FilaActual() const
{
    // With no current row the index is -1, and QList::value then gives an empty map.
    const int i = m_rejilla->currentRow();
    return m_edicion && m_edicion->Fila == i ? m_edicion->Valores : m_filas.value(i);
}

void TRejillaEdicion::Vaciar()
{
    // Cancelled while m_filas still holds its rows, since CancelarEdicion removes or repaints one
    // of them by index.
    if (m_edicion)
        CancelarEdicion();
    m_filas.clear();
    // The former value is put back instead of false, so a call made inside another painting does
    // not lift the outer guard early.
    const bool antes = m_pintando;
    m_pintando = true;
    m_rejilla->setRowCount(0);
    m_pintando = antes;
}

void TRejillaEdicion::AnadirFilas(const QList<QVariantMap>& Filas)
{
    const int desde = int(m_filas.size());
    m_filas << Filas;
    const bool antes = m_pintando;
    m_pintando = true;
    // The grid rows must exist before PintarFila can place items in them.
    m_rejilla->setRowCount(int(m_filas.size()));
    m_pintando = antes;
    for (int i = desde; i < m_filas.size(); ++i)
        PintarFila(i);
}

void TRejillaEdicion::PintarFila(int Fila)
{
    // The conditional yields a copy, which the reference keeps alive, so the painting works on a
    // snapshot even if Decorar touches the edit.
    const QVariantMap& f = m_edicion && m_edicion->Fila == Fila ? m_edicion->Valores : m_filas.value(Fila);
    const bool antes = m_pintando;
    m_pintando = true;
    for (int c = 0; c < m_columnas.size(); ++c) {
        const TColumnaParte& col = m_columnas[c];
        QTableWidgetItem* item = m_rejilla->item(Fila, c);
        if (!item) {
            item = new QTableWidgetItem;
            m_rejilla->setItem(Fila, c, item);
        }
        const QString campo = QString::fromLatin1(col.Campo);
        item->setText(TextoCelda(col, f.value(campo)));
        if (col.SoloLectura || SoloLectura)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // Runs after text and flags are set, so the hook has the last word on the cell.
        if (Decorar)
            Decorar(item, campo, f);
    }
    m_pintando = antes;
}

bool TRejillaEdicion::EditarFila(int Fila, int Columna)
{
    // One edit at a time: asking again for the row in edit succeeds, asking for another fails
    // without ending the first.
    if (m_edicion)
        return m_edicion->Fila == Fila;
    if (SoloLectura || Fila < 0 || Fila >= m_filas.size())
        return false;
    const QVariantMap f = m_filas.value(Fila);
    if (PermiteCambio && !PermiteCambio(f, Columna))
        return false;
    // The row goes in twice, as the values to be typed over and as the stored state to compare
    // with; AlEntrar takes the column's value before the change.
    m_edicion = TEdicion{Fila, f, f, false, f.value(CampoColumna(Columna))};
    Avisar(EstadoCambiado);
    return true;
}

void TRejillaEdicion::CeldaCambiada(int Fila, int Columna)
{
    // setText and setFlags on an item emit cellChanged too; without this test painting a row would
    // put it in edit.
    if (m_pintando)
        return;
    if (!m_edicion) {
        if (!EditarFila(Fila, Columna)) {
            // The grid already shows the typed text, so a refusal must repaint the row from its
            // stored values.
            PintarFila(Fila);
            return;
        }
    } else if (m_edicion->Fila != Fila ||
               (ComprobarEnEdicion && !m_edicion->Nueva && PermiteCambio && !PermiteCambio(m_edicion->Antes, Columna))) {
        // Same undoing for a cell outside the row in edit, or one refused by the cell-by-cell
        // check, which skips new rows because they have no stored state.
        PintarFila(Fila);
        return;
    }
    m_edicion->Valores.insert(CampoColumna(Columna), ValorCelda(m_columnas[Columna], m_rejilla->item(Fila, Columna)->text()));
}

void TRejillaEdicion::CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior)
{
    if (m_pintando)
        return;
    if (m_edicion && FilaAnterior == m_edicion->Fila && ColumnaAnterior >= 0 &&
        (Fila != FilaAnterior || Columna != ColumnaAnterior)) {
        // Moving from cell (2,1) to (3,1) with row 2 in edit first checks column 1 and then saves
        // row 2; if either fails, the cursor returns to (2,1).
        if (!SalirColumnaActual(ColumnaAnterior)) {
            // The check may have cancelled the edit and removed a new row, and then there is no
            // cell to go back to.
            if (m_edicion)
                VolverA(FilaAnterior, ColumnaAnterior);
            return;
        }
        if (m_edicion && Fila != FilaAnterior && !GrabarEdicion()) {
            VolverA(FilaAnterior, ColumnaAnterior);
            return;
        }
    }
    if (m_edicion)
        m_edicion->AlEntrar = m_edicion->Valores.value(CampoColumna(Columna));
    Avisar(FilaCambiada);
}

void TRejillaEdicion::VolverA(int Fila, int Columna)
{
    const bool antes = m_pintando;
    m_pintando = true;
    m_rejilla->setCurrentCell(Fila, Columna);
    m_pintando = antes;
}

bool TRejillaEdicion::SalirColumnaActual(int Columna)
{
    if (!m_edicion)
        return true;
    const QString campo = CampoColumna(Columna);
    // Without a hook each column is accepted.
    const TSalidaCelda r = SalirColumna ? SalirColumna(m_edicion->Valores, campo, *m_edicion) : TSalidaCelda::Aceptada;
    if (r == TSalidaCelda::CancelarFila) {
        CancelarEdicion();
        return false;
    }
    m_edicion->AlEntrar = m_edicion->Valores.value(campo);
    // The hook receives the values by reference and may have filled other fields, so the whole row
    // is repainted, also after a refusal.
    PintarFila(m_edicion->Fila);
    Avisar(FilaCambiada);
    return r == TSalidaCelda::Aceptada;
}

bool TRejillaEdicion::GrabarEdicion()
{
    if (!m_edicion)
        return true;
    // The hook works on a copy: what it alters reaches m_filas only if it returns true. Without a
    // hook nothing can be saved and the row stays in edit.
    QVariantMap valores = m_edicion->Valores;
    if (!Grabar || !Grabar(valores, *m_edicion)) {
        m_rejilla->setFocus();
        return false;
    }
    const int fila = m_edicion->Fila;
    m_filas[fila] = valores;
    // The edit ends before the repaint so that PintarFila reads the row just stored.
    m_edicion.reset();
    PintarFila(fila);
    Avisar(EstadoCambiado);
    return true;
}

void TRejillaEdicion::CancelarEdicion()
{
    if (!m_edicion)
        return;
    // Copied because reset() destroys the edit, which must be over before the row is removed or
    // repainted from m_filas.
    const TEdicion e = *m_edicion;
    m_edicion.reset();
    if (e.Nueva) {
        m_filas.removeAt(e.Fila);
        const bool antes = m_pintando;
        m_pintando = true;
        m_rejilla->removeRow(e.Fila);
        m_pintando = antes;
    } else {
        PintarFila(e.Fila);
    }
    Avisar(EstadoCambiado);
    Avisar(FilaCambiada);
}

void TRejillaEdicion::AnadirNueva(const QVariantMap& Nueva)
{
    if (m_edicion)
        return;
    m_filas << Nueva;
    const int fila = int(m_filas.size()) - 1;
    m_edicion = TEdicion{fila, Nueva, {}, true, {}};
    const bool antes = m_pintando;
    m_pintando = true;
    m_rejilla->setRowCount(int(m_filas.size()));
    m_pintando = antes;
    PintarFila(fila);
    // VolverA keeps CeldaActual from running, so AlEntrar has to be set by hand on the next line.
    VolverA(fila, 0);
    m_edicion->AlEntrar = Nueva.value(CampoColumna(0));
    m_rejilla->setFocus();
    Avisar(EstadoCambiado);
}

bool TRejillaEdicion::Conforme(bool* EraNueva)
{
    // The edit is tested again because leaving the column may have cancelled it.
    if (!m_edicion || !SalirColumnaActual(m_rejilla->currentColumn()) || !m_edicion)
        return false;
    // Read before GrabarEdicion, which clears the edit on success; it is therefore also set when
    // the save fails, and left untouched on the return above.
    if (EraNueva)
        *EraNueva = m_edicion->Nueva;
    return GrabarEdicion();
}

QVariant ValorFiltroColumna(const TColumnaParte& c, const QString& Texto, QString* Motivo)
{
    const QString t = Texto.trimmed();
    bool ok = true;
    QVariant v;
    QString motivo;
    switch (c.Tipo) {
    case TTipoColumna::Entero:
        v = t.toInt(&ok);
        motivo = QStringLiteral("is not a valid integer value");
        break;
    case TTipoColumna::Numero: {
        // "1.234,5" and "1234.5" both stand for the same number.
        QString n = t;
        // Dots are dropped only when a comma is there too: "1.234,5" becomes "1234,5" and then
        // 1234.5, while "1.234" alone is read as 1.234.
        if (n.contains(QLatin1Char('.')) && n.contains(QLatin1Char(',')))
            n.remove(QLatin1Char('.'));
        v = n.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        motivo = QStringLiteral("is not a valid floating point value");
        break;
    }
    case TTipoColumna::Fecha:
    case TTipoColumna::Hora:
        v = ValorCelda(c, t);
        ok = v.isValid() && !v.isNull();
        motivo = c.Tipo == TTipoColumna::Fecha ? QStringLiteral("is not a valid date")
                                               : QStringLiteral("is not a valid time");
        break;
    case TTipoColumna::Texto:
        v = t;
        break;
    }
    // Filled on success as well, so the caller must judge by the returned value and not by Motivo.
    if (Motivo)
        *Motivo = motivo;
    return ok ? v : QVariant();
}

QVariantList ClaveBuscada(const QVariant& Respuesta)
{
    if (!Respuesta.isValid() || Respuesta.isNull())
        return {};
    const QVariantList clave = Respuesta.typeId() == QMetaType::QVariantList || Respuesta.typeId() == QMetaType::QStringList
                                   ? Respuesta.toList()
                                   : QVariantList{Respuesta};
    // Only the first value decides: {"A", ""} is kept as a key, while a single " " counts as
    // blank.
    if (clave.isEmpty() || !clave.first().isValid() || clave.first().isNull() ||
        clave.first().toString().trimmed().isEmpty())
        return {};
    return clave;
}
