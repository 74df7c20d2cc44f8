/*
 * Replaces the Spanish texts of a window and its components with their translations, control by
 * control. The entry function returns early when there is nothing to translate or no data module,
 * handles the window title itself, then collects the components once and walks that list in four
 * passes: captions, hints, report titles, and grid, list and radio items. Each text goes through
 * one lookup helper that takes the text currently shown as the key.
 */
#include "core/shell/framework/TraduccionForm.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

namespace
{

QString Traducir(const QString& texto, const QString& idioma = {})
{
    // An empty text comes back without a lookup. ModuloDatos is used unchecked here, so callers
    // must have tested it first, as SetInternacionalizacion does.
    return texto.isEmpty() ? texto : ModuloDatos->GetMsgIdioma(texto, {}, idioma);
}

// The named components of a window, parents before children.
QList<QObject*> Componentes(QObject* ventana)
{
    if (auto* form = qobject_cast<TForm*>(ventana))
        return form->Components();
    // Outside a TForm the search covers descendants at every depth, and objects without a name are
    // left out.
    QList<QObject*> lista;
    for (QObject* hijo : ventana->findChildren<QObject*>())
        if (!hijo->objectName().isEmpty())
            lista << hijo;
    return lista;
}

// The caption of a component as the component library named it; false when it has none.
// Data labels show data, never a caption.
bool TraducirCaption(QObject* c)
{
    // Looking up the data a label shows would replace it with a message text, so these labels are
    // passed over before the type tests.
    if (EsControlDatos(c) && qobject_cast<QLabel*>(c))
        return false;
    // The first type that matches decides which caption is written; the later branches are then
    // not tried.
    if (auto* hoja = qobject_cast<TTabSheet*>(c))
        hoja->SetCaption(Traducir(hoja->Caption()));
    else if (auto* panel = qobject_cast<TPanel*>(c))
        panel->SetCaption(Traducir(panel->Caption()));
    else if (auto* entrada = qobject_cast<TMenuItem*>(c))
        entrada->SetCaption(Traducir(entrada->Caption()));
    else if (auto* boton = qobject_cast<QAbstractButton*>(c))
        boton->setText(Traducir(boton->text()));
    else if (auto* grupo = qobject_cast<QGroupBox*>(c))
        grupo->setTitle(Traducir(grupo->title()));
    else if (auto* etiqueta = qobject_cast<QLabel*>(c))
        etiqueta->setText(Traducir(etiqueta->text()));
    else if (auto* accion = qobject_cast<QAction*>(c))
        accion->setText(Traducir(accion->text()));
    else if (auto* form = qobject_cast<TForm*>(c))
        form->SetCaption(Traducir(form->Caption()));
    else
        return false;
    return true;
}

void TraducirHint(QObject* c)
{
    if (auto* control = qobject_cast<QWidget*>(c))
        control->setToolTip(Traducir(control->toolTip()));
}

// Report components publish their title as a property.
void TraducirTituloInforme(QObject* c)
{
    // An object without this property gives an invalid QVariant, so the pass can run over every
    // component without knowing its type.
    const QVariant titulo = c->property("ReportTitle");
    if (titulo.isValid() && titulo.canConvert<QString>())
        c->setProperty("ReportTitle", Traducir(titulo.toString()));
}

void TraducirElementos(QObject* c)
{
    if (auto* grid = qobject_cast<TDBGrid*>(c)) {
        for (int i = 0; i < grid->Columns.Count(); ++i)
            grid->Columns[i]->Title.Caption = Traducir(grid->Columns[i]->Title.Caption);
        // The titles are written straight into the columns, so the grid is told once, after the
        // last one.
        grid->LayoutChanged();
    } else if (auto* lista = qobject_cast<QTreeWidget*>(c)) {
        if (QTreeWidgetItem* cabecera = lista->headerItem())
            for (int i = 0; i < cabecera->columnCount(); ++i)
                cabecera->setText(i, Traducir(cabecera->text(i)));
    } else if (auto* grupo = qobject_cast<TDBRadioGroup*>(c)) {
        // Items are changed in a copy and handed back together through SetItems.
        QStringList elementos = grupo->Items();
        for (QString& e : elementos)
            e = Traducir(e);
        grupo->SetItems(elementos);
    }
}

} // namespace

void SetInternacionalizacion(QObject* Componente, const QString& Idioma)
{
    if (!Componente || !ModuloDatos)
        return;
    // With neither language given, the texts stay as designed.
    if (Idioma.isEmpty() && ConfiguracionInicio().IdiomaInicio.isEmpty())
        return;
    auto* ventana = qobject_cast<QWidget*>(Componente);
    // A widget embedded in another window keeps its title unless it is a TForm. Idioma reaches
    // this title alone; the component passes call Traducir without a language.
    if (ventana && (qobject_cast<TForm*>(ventana) || ventana->isWindow()))
        ventana->setWindowTitle(Traducir(ventana->windowTitle(), Idioma));
    // Each pass overwrites the text that served as its key, so a second call on the same window
    // looks up the translated texts, not the Spanish ones.
    const QList<QObject*> componentes = Componentes(Componente);
    for (QObject* c : componentes)
        TraducirCaption(c);
    for (QObject* c : componentes)
        TraducirHint(c);
    for (QObject* c : componentes)
        TraducirTituloInforme(c);
    for (QObject* c : componentes)
        TraducirElementos(c);
}
