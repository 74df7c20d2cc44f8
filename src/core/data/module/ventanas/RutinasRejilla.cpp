// Column helpers of the data grids that every window uses, and the general number formats.
#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/grid/DBGrid.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/Controles.h"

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

TXOQDBGrid* CrearRejillaConsulta(QWidget* Padre, const QString& NombreVentana, TDataSource* Fuente,
                                 const QVector<TColumnaRejilla>& Columnas)
{
    auto* grid = new TXOQDBGrid(Padre);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->SetReadOnly(true);
    grid->SetDataSource(Fuente);
    for (const TColumnaRejilla& c : Columnas) {
        TColumn* columna = grid->Columns.Add();
        columna->FieldName = c.Campo;
        columna->Title.Caption = c.Titulo.isEmpty() ? c.Campo : c.Titulo;
        if (c.Ancho > 0)
            columna->Width = c.Ancho;
    }
    grid->LayoutChanged();
    if (ModuloDatos)
        ModuloDatos->AplicarConfiguracionGrid(NombreVentana, grid);
    return grid;
}

QVector<TMenuItem*> CrearMenuRejilla(QObject* Ventana, TDBGrid* Grid, const QVector<TEntradaMenuRejilla>& Entradas)
{
    auto* menu = new TPopupMenu(Ventana);
    QVector<TMenuItem*> items;
    for (const TEntradaMenuRejilla& e : Entradas) {
        auto* item = new TMenuItem(menu, QString::fromUtf8(e.Texto));
        item->SetName(QLatin1String(e.Nombre));
        if (!e.Tecla.isEmpty())
            item->SetShortCut(e.Tecla);
        const auto accion = e.Accion;
        item->OnClick = [accion, item](QObject*) { accion(item); };
        menu->Items()->Add(item);
        items.append(item);
    }
    Grid->SetPopupMenu(menu);
    return items;
}

QVector<TEntradaMenuRejilla> EntradasFiltroRejilla(QObject* Ventana, const char* TextoCancelar)
{
    TOpcionesFiltroRejilla opciones;
    opciones.TextoCancelar = TextoCancelar;
    return EntradasFiltroRejilla(Ventana, opciones);
}

QVector<TEntradaMenuRejilla> EntradasFiltroRejilla(QObject* Ventana, const TOpcionesFiltroRejilla& Opciones)
{
    const auto operacion = [Ventana](const QByteArray& nombre) {
        return [Ventana, nombre](TMenuItem*) {
            QMetaObject::invokeMethod(Ventana, nombre.constData(), Q_ARG(QObject*, nullptr));
        };
    };
    const auto porValor = [Ventana](TMenuItem* e) {
        QMetaObject::invokeMethod(Ventana, "FiltrarRegistrosporValorClick", Q_ARG(QObject*, e));
    };
    const auto tecla = [&Opciones](Qt::Key Letra) {
        return Opciones.TeclasPorValor ? QKeySequence(Qt::CTRL | Letra) : QKeySequence();
    };
    return {
        {"FiltrarRegistros1", "&Filtrar Registros...", {}, operacion("FiltrarRegistros1Click")},
        {"FiltrarRegistrosporValorIgualA", "Filtrar Registros por Valor &Igual a...", tecla(Qt::Key_I), porValor},
        {"FiltrarRegistrosporValorDesde", "Filtrar Registros por Valor &Desde...", tecla(Qt::Key_D), porValor},
        {"FiltrarRegistrosporValorHasta", "Filtrar Registros por Valor &Hasta...", tecla(Qt::Key_H), porValor},
        {"CancelarFiltros1", Opciones.TextoCancelar, {}, operacion("CancelarFiltros1Click")},
        {Opciones.NombreRestaurar, Opciones.TextoRestaurar, {},
         operacion(QByteArray(Opciones.NombreRestaurar) + "Click")},
    };
}
