/*
 * Routes the grid's cell moves, edits and keys to the checks of the window that owns it. A move
 * between cells reaches `currentChanged`, which asks `SalirColumna` about the column being left
 * and goes back when the answer is false. `SalirColumna` in turn leans on the key and value-list
 * checks of the base window, then on `ComprobarColumna`. Grid and window hold pointers to each
 * other, and the window fills the columns before it attaches the data source.
 */
#include "core/dialogs/masters/VentanaMaestroRejilla.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TRejillaMaestro::TRejillaMaestro(TfMaestroRejilla* Ventana, QWidget* parent)
    : TXOQDBGrid(parent)
    , m_ventana(Ventana)
{
}

void TRejillaMaestro::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // `m_volviendo` marks the jump back made below: `setCurrentIndex` enters this method again,
    // and without the flag the return itself would be checked and could be refused in a loop.
    if (!m_volviendo && previous.isValid() && previous != current &&
        !m_ventana->SalirColumna(previous.column())) {
        // The cell keeps the focus: back to it before the grid follows the move.
        m_volviendo = true;
        // The row is limited because `SalirColumna` may cancel an insertion and leave fewer rows:
        // coming from row 5 with 5 rows left, the cursor goes to row 4.
        setCurrentIndex(model()->index(qMin(previous.row(), model()->rowCount() - 1),
                                       previous.column()));
        m_volviendo = false;
        return;
    }
    TXOQDBGrid::currentChanged(current, previous);
}

bool TRejillaMaestro::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && m_ventana->EsColumnaDeClave(index.column()) &&
        m_ventana->Estado() != TEstadoMaestro::Insercion) {
        // Moving onto the key cell tries an edit too: only what the user did is answered.
        if (trigger == AnyKeyPressed || trigger == DoubleClicked || trigger == EditKeyPressed ||
            trigger == SelectedClicked)
            MensajeAviso(TextosComunes::ClaveNoModificable);
        return false;
    }
    return TXOQDBGrid::edit(index, trigger, event);
}

bool TRejillaMaestro::TeclaGrid(QKeyEvent* event)
{
    // Only Ctrl is tested, so Ctrl+Shift+Delete deletes too; the full modifiers travel on to
    // `EliminarLinea`.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        m_ventana->EliminarLinea(event->modifiers());
        return true;
    }
    return TXOQDBGrid::TeclaGrid(event);
}

TfMaestroRejilla::TfMaestroRejilla(const QString& Clase, const QString& NombreTabla,
                                   const QString& CampoClave, TTipoClave TipoClave,
                                   const QList<TColumnaMaestro>& Columnas, QWidget* parent)
    : TfMaestro(Clase, NombreTabla, CampoClave, TipoClave, parent)
{
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new TRejillaMaestro(this, Cuerpo());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1);
    for (const TColumnaMaestro& c : Columnas) {
        TColumn* columna = DBGrid1->Columns.Add();
        columna->FieldName = c.Campo;
        columna->Title.Caption = c.Titulo;
        columna->PickList = c.Lista;
        columna->ReadOnly = c.SoloLectura;
        // Only a forced list is recorded in `ListasForzadas`, by field name; any other list is
        // just offered in the cell.
        if (c.Forzada)
            ListasForzadas.insert(c.Campo, c.Lista);
    }
    DBGrid1->SetDataSource(DataSource1);
}

QString TfMaestroRejilla::CampoColumna(int Columna) const
{
    return Columna >= 0 && Columna < DBGrid1->Columns.Count()
               ? DBGrid1->Columns[Columna]->FieldName
               : QString();
}

bool TfMaestroRejilla::EsColumnaDeClave(int Columna) const
{
    // At least one leading column counts as key, even when the index reports no fields.
    return EsColumnaClave(Columna, qMax(1, Table1->IndexFieldCount()));
}

void TfMaestroRejilla::EnfocarClave()
{
    DBGrid1->setFocus(Qt::OtherFocusReason);
    DBGrid1->SetSelectedIndex(0);
}

bool TfMaestroRejilla::SalirColumna(int Columna)
{
    // With nothing being edited or inserted there is no value to check, so the cell may be left.
    if (!Table1->Active() || Estado() == TEstadoMaestro::Consulta)
        return true;
    const QString campo = CampoColumna(Columna);
    const QVariant clave = Table1->FieldByName(CampoClave)->Value();
    if (campo.compare(CampoClave, Qt::CaseInsensitive) == 0)
        return SalirClave(clave);
    // Leaving another column while the key is still empty drops the whole pending row, not just
    // the cell; the false result then sends the cursor back.
    if (ClaveVacia(clave)) {
        Table1->Cancel();
        return false;
    }
    const QString limite = ComprobarLimiteClave(TipoClave(), clave);
    if (!limite.isEmpty()) {
        MensajeAviso(limite);
        return false;
    }
    return ValorAceptado(campo) && ComprobarColumna(campo);
}

void TfMaestroRejilla::ValorNoAceptado(const QString& Campo, const QString& Valor) const
{
    if (!AvisarListasForzadas)
        return;
    // The field name stands in for the title when no column shows the field.
    QString titulo = Campo;
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName.compare(Campo, Qt::CaseInsensitive) == 0)
            titulo = DBGrid1->Columns[i]->Title.Caption;
    MensajeAviso(QStringLiteral("¡ El valor \"") + Valor + QStringLiteral("\" de la columna \"") + titulo +
                 QStringLiteral("\" no es correcto !"));
}
