// Column helpers of the data grids that every window uses, and the general number formats.
#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/grid/DBGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace
{

TColumn* ColumnaDeCampo(const QString& Campo, TDBGrid* Grid)
{
    if (Grid == nullptr)
        return nullptr;
    for (int i = 0; i < Grid->Columns.Count(); ++i)
        if (Grid->Columns.Items(i)->FieldName == Campo)
            return Grid->Columns.Items(i);
    return nullptr;
}

// Applies a change to the column of Campo and shows it.
template <typename F> void CambiarColumna(const QString& Campo, TDBGrid* Grid, F cambio)
{
    if (TColumn* columna = ColumnaDeCampo(Campo, Grid)) {
        cambio(*columna);
        Grid->LayoutChanged();
    }
}

// The width the visible columns take, with the column lines and the indicator column.
int AnchoColumnas(const TDBGrid* Grid)
{
    int total = 0;
    for (int i = 0; i < Grid->Columns.Count(); ++i) {
        const TColumn* c = Grid->Columns.Items(i);
        if (!c->Visible)
            continue;
        total += c->Width + ((Grid->Options() & dgColLines) ? 1 : 0);
    }
    if (Grid->Options() & dgIndicator)
        total += Grid->verticalHeader()->width();
    return total;
}

} // namespace

void MostrarColumnaGrid(const QString& Campo, TDBGrid* Grid)
{
    CambiarColumna(Campo, Grid,
                   [&](TColumn& c) { c.Visible = !EsCampoNoVisibleUsuarioActual(Campo); });
}

void OcultarColumnaGrid(const QString& Campo, TDBGrid* Grid)
{
    CambiarColumna(Campo, Grid, [](TColumn& c) { c.Visible = false; });
}

void AsignarTituloColumnaGrid(const QString& Campo, const QString& Titulo, TDBGrid* Grid)
{
    CambiarColumna(Campo, Grid, [&](TColumn& c) { c.Title.Caption = Titulo; });
}

void AsignarModoColumnaGrid(const QString& Campo, TDBGrid* Grid, const QString& Modo)
{
    if (Modo == QLatin1String("ReadOnly"))
        CambiarColumna(Campo, Grid, [](TColumn& c) { c.ReadOnly = true; });
    else if (Modo == QLatin1String("NotReadOnly") || Modo == QLatin1String("Edit"))
        CambiarColumna(Campo, Grid, [](TColumn& c) { c.ReadOnly = false; });
}

void AjustarAnchoColumnasGrid(TDBGrid* Grid, const QString& Opciones)
{
    if (Grid == nullptr || Grid->Columns.Count() == 0)
        return;
    // Widths of a closed dataset's columns mean nothing yet.
    if (Grid->DataSource() && Grid->DataSource()->DataSet() &&
        !Grid->DataSource()->DataSet()->Active())
        return;
    int disponible = Grid->width() - 2 * Grid->frameWidth();
    if (Opciones.contains(QLatin1String("AjustarScrollBar")))
        disponible -= Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int ocupado = AnchoColumnas(Grid);
    if (ocupado >= disponible)
        return;
    for (int i = Grid->Columns.Count() - 1; i >= 0; --i) {
        TColumn* c = Grid->Columns.Items(i);
        if (!c->Visible)
            continue;
        c->Width += disponible - ocupado;
        Grid->LayoutChanged();
        return;
    }
}

QString FormatoNumerico(int Plantilla, double Valor)
{
    if (!std::isfinite(Valor))
        Valor = 0;
    const QString formato = Plantilla >= 1 && Plantilla <= 5
                                ? TModuloDatos::PlantillasNumericas[Plantilla]
                                : TModuloDatos::PlantillaNumericaStd;
    return FieldText::FormatFloat(formato, Valor);
}
