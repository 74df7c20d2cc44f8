// Services on the window's data controls: emptying the value a control shows (the standard
// key handler's Ctrl+I) and checking a typed value against a pick list.
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QLineEdit>
#include <QPalette>

namespace
{

const QChar kComillas = QLatin1Char('"');

// A grid whose selected column shows a lookup field: its key field and the field itself.
void InicializaColumnaLookup(TDBGrid* Grid)
{
    TField* campo = Grid->SelectedField();
    if (campo == nullptr || !campo->Lookup())
        return;
    try {
        if (TDataSet* ds = campo->DataSet())
            if (TField* clave = ds->FindField(campo->KeyFields))
                TModuloDatos::InicializaValorCampo(clave);
        TModuloDatos::InicializaValorCampo(campo);
    } catch (...) {
        // A lookup that cannot be written is left as it is.
    }
}

bool EnPickListDeColumna(TDBGrid* Grid, TField* Campo)
{
    const QString texto = Campo->AsString();
    QString titulo;
    for (int i = 0; i < Grid->Columns.Count(); ++i) {
        const TColumn* columna = Grid->Columns.Items(i);
        if (columna->Field() != Campo)
            continue;
        if (columna->PickList.contains(texto))
            return true;
        if (titulo.isEmpty())
            titulo = columna->Title.Caption.isEmpty() ? columna->FieldName : columna->Title.Caption;
    }
    MensajeAviso(QStringLiteral("¡ El valor ") + kComillas + texto + kComillas +
                 QStringLiteral(" de la columna ") + kComillas + titulo + kComillas +
                 QStringLiteral(" no es correcto !"));
    return false;
}

bool EnPickListColumna(TDBGrid* Grid, TField* Campo)
{
    return Grid->SelectedField() != Campo || EnPickListDeColumna(Grid, Campo);
}

bool EnElementosCombo(TDBComboBox* Combo, TField* Campo)
{
    const QString texto = Campo->AsString();
    if (Combo->Items().contains(texto))
        return true;
    MensajeAviso(QStringLiteral("¡El valor ") + kComillas + texto + kComillas +
                 QStringLiteral(" del campo ") + kComillas + SepararPalabras(Campo->FieldName()) +
                 kComillas + QStringLiteral(" no es correcto!"));
    return false;
}

} // namespace

void TModuloDatos::InicializaCampoControl(QObject* Ctrl)
{
    if (auto* lookup = qobject_cast<TDBLookupComboBox*>(Ctrl)) {
        InicializaDBLookUpComboBox(lookup);
        return;
    }
    if (qobject_cast<TDBCheckBox*>(Ctrl) || qobject_cast<TDBComboBox*>(Ctrl) ||
        qobject_cast<TDBImage*>(Ctrl) || qobject_cast<TDBEdit*>(Ctrl)) {
        InicializaValorCampo(ControlDatosDe(Ctrl)->Field());
        return;
    }
    if (auto* imagen = qobject_cast<TImage*>(Ctrl))
        imagen->SetPicture(QPixmap());
    else if (auto* edit = qobject_cast<TEdit*>(Ctrl))
        edit->SetText(QString());
    else if (auto* grid = qobject_cast<TDBGrid*>(Ctrl))
        InicializaColumnaLookup(grid);
}

void TModuloDatos::InicializaDBLookUpComboBox(TDBLookupComboBox* Combo)
{
    if (Combo == nullptr)
        return;
    TField* campo = Combo->Field();
    try {
        if (campo != nullptr && campo->DataSet() != nullptr &&
            campo->DataSet()->State() == dsBrowse)
            campo->DataSet()->Edit();
        const bool entero =
            campo != nullptr && (campo->DataType() == ftInteger || campo->DataType() == ftSmallint);
        const QVariant vacio = entero ? QVariant(0) : QVariant(QString());
        Combo->SetKeyValue(vacio);
        if (campo != nullptr)
            campo->SetValue(vacio);
    } catch (...) {
        // As the original: a combo that cannot be emptied keeps its value.
    }
}

bool TModuloDatos::ValidacionPickList(QObject* Sender, TField* Campo)
{
    if (Sender == nullptr || Campo == nullptr)
        return true;
    if (auto* grid = qobject_cast<TDBGrid*>(Sender))
        return EnPickListColumna(grid, Campo);
    if (auto* combo = qobject_cast<TDBComboBox*>(Sender))
        return EnElementosCombo(combo, Campo);
    return true;
}

bool TModuloDatos::ValidacionPickListColumna(QObject* Sender, TField* Campo)
{
    auto* grid = qobject_cast<TDBGrid*>(Sender);
    return grid == nullptr || Campo == nullptr || EnPickListDeColumna(grid, Campo);
}

void TModuloDatos::CambiarEstadoDBEdit(QObject* Sender, const QString& NuevoEstado)
{
    auto* edit = qobject_cast<QLineEdit*>(Sender);
    if (edit == nullptr)
        return;
    const bool activado = NuevoEstado == QLatin1String("Activado");
    if (!activado && NuevoEstado != QLatin1String("Desactivado"))
        return;
    edit->setReadOnly(!activado);
    QPalette paleta = edit->palette();
    paleta.setColor(QPalette::Base, QPalette().color(activado ? QPalette::Base : QPalette::Button));
    edit->setPalette(paleta);
    edit->setFocusPolicy(activado ? Qt::StrongFocus : Qt::NoFocus);
}
