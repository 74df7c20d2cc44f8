/*
 * Edits the analysis groups in a grid that shows one category at a time. The text of the combo
 * drives everything: a change to it renews the table filter, and new rows copy it, so they fall
 * inside the filter in force. Opening the combo's list reloads the categories with signals
 * blocked, so that refilling it does not look like a new choice. The long description is edited
 * apart, through the button of the third column.
 */
#include "core/dialogs/masters/TfGENEGANA.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "platform/ui/Controles.h"

#include <QBoxLayout>

namespace
{
const QString kCategoria = QStringLiteral("CategoriaGrupo");
const QString kAmpliada = QStringLiteral("DescripcionAmpliada");

// The combo offers the categories when its list opens.
class TComboCategorias : public TComboBox
{
public:
    TComboCategorias(TfGENEGANA* Ventana, QWidget* parent)
        : TComboBox(parent)
        , m_ventana(Ventana)
    {
    }
    void showPopup() override
    {
        // Reloading at each opening makes categories saved since the last one appear.
        m_ventana->CargarCategorias();
        TComboBox::showPopup();
    }

private:
    TfGENEGANA* m_ventana;
};
} // namespace

// An empty category needs both tests, because in SQL an equality never matches NULL. Other text is
// typed freely by the user and therefore goes through EntreComillas before it joins the condition.
QString FiltroCategoriaGrupo(const QString& Categoria)
{
    if (Categoria.isEmpty())
        return QStringLiteral("(CategoriaGrupo = '' OR CategoriaGrupo IS NULL)");
    return QStringLiteral("CategoriaGrupo = ") + EntreComillas(Categoria);
}

TfGENEGANA::TfGENEGANA(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfGENEGANA"), QStringLiteral("GRANALIS"),
                       QStringLiteral("Codigo"), TTipoClave::Texto,
                       {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                        {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
                        {kAmpliada, QStringLiteral("...")}},
                       parent)
{
    Textos.Titulo = QStringLiteral("Maestro de Grupos de Análisis");
    Textos.FalloModificar =
        QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario "
                       "o porque el dato introducido no es válido !");
    Textos.FalloInsertar = QStringLiteral("¡ El registro no ha sido grabado !");
    Textos.FalloConforme = Textos.FalloInsertar;
    SetCaption(Textos.Titulo);
    resize(433, 551);

    PanelCategoria = new TPanel(Cuerpo());
    PanelCategoria->SetName(QStringLiteral("PanelCategoria"));
    PanelCategoria->setMinimumHeight(30);
    LabelCategoria = new TLabel(PanelCategoria);
    LabelCategoria->setText(QStringLiteral("Categoría del Grupo"));
    FijarAlign(LabelCategoria, alLeft);
    EditCategoriaGrupo = new TComboCategorias(this, PanelCategoria);
    EditCategoriaGrupo->SetName(QStringLiteral("EditCategoriaGrupo"));
    FijarAlign(EditCategoriaGrupo, alClient);
    if (auto* cuerpo = qobject_cast<QBoxLayout*>(Cuerpo()->layout()))
        cuerpo->insertWidget(0, PanelCategoria);

    // Index 2 is the third entry of the column list given to the base class above; reordering that
    // list moves the button to another column.
    TColumn* ampliada = DBGrid1->Columns[2];
    ampliada->ButtonStyle = cbsEllipsis;
    ampliada->Width = 24;
    ampliada->Alignment = Qt::AlignHCenter;
    DBGrid1->OnEditButtonClick = [this](QObject*) { EditarDescripcionAmpliada(); };
    EditCategoriaGrupo->OnChange = [this](QObject*) { AplicarFiltroCategoria(); };

    Iniciar();
    // The combo is still empty here, so the window opens on the groups without a category.
    AplicarFiltroCategoria();
}

void TfGENEGANA::AplicarFiltroCategoria()
{
    // A row under entry belongs to the category being left, so it is dropped, unsaved changes
    // included, before the filter moves.
    if (Estado() != TEstadoMaestro::Consulta)
        Table1->Cancel();
    Table1->SetFilter(FiltroCategoriaGrupo(EditCategoriaGrupo->Text()));
    Table1->SetFiltered(true);
}

void TfGENEGANA::CargarCategorias()
{
    if (!ModuloDatos)
        return;
    const QString actual = EditCategoriaGrupo->Text();
    QStringList categorias = ModuloDatos->ListaParaComboBox(QStringLiteral("GRANALIS"), kCategoria)
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Replacing the items can alter the text, and the change handler would then cancel a row under
    // edit; the signals stay blocked until the user's text is back.
    const QSignalBlocker sinAvisos(EditCategoriaGrupo);
    EditCategoriaGrupo->SetItems(categorias);
    EditCategoriaGrupo->SetText(actual);
}

QVariantMap TfGENEGANA::ValoresNuevaFila() const
{
    return {{kCategoria, EditCategoriaGrupo->Text()}};
}

void TfGENEGANA::EditarDescripcionAmpliada()
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    try {
        // A row already being edited or inserted is used as it is. If the edit cannot start, the
        // viewer is not opened.
        if (Estado() == TEstadoMaestro::Consulta)
            Table1->Edit();
    } catch (const std::exception&) {
        return;
    }
    const QString titulo = QStringLiteral("Gr.Análisis ") +
                           Table1->FieldByName(QStringLiteral("Codigo"))->AsString() +
                           QStringLiteral(" - Descripción Ampliada");
    const QString texto =
        TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(Table1->DataSet(), titulo, kAmpliada);
    // The text goes into the row under edit; nothing is posted here.
    Table1->FieldByName(kAmpliada)->SetValue(texto);
}
