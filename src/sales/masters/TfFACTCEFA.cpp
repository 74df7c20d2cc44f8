/*
 * Shows the specifications that join a customer group and an article group, with either side as
 * master. Two group categories, read once in the constructor, steer the rest: they name the
 * captions, restrict the master check and the searches in GRANALIS, and are handed to the
 * specification object. ModoArticulo decides which category belongs to the master and which to the
 * rows. Loading and range lines are delegated to that object.
 */
#include "sales/masters/TfFACTCEFA.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/masters/EspecificacionesGrupos.h"

TfFACTCEFA::TfFACTCEFA(QWidget* parent)
    : TfRejillaEspecificaciones(QStringLiteral("fFACTCEFA"), QStringLiteral("GACLIARR"),
                                {{"Codigo", ""}, {"Descripcion", "Descripción"},
                                 {"PrecioVenta", "P.Venta"}, {"DtoLinea1", "%Dto.1"},
                                 {"DtoLinea2", "%Dto.2"}, {"DtoLinea3", "%Dto.3"},
                                 {"CuentaVentas", "Cta.Ventas"}, {"Comision", "Comisión"},
                                 {"RangosPorLoteOptimo", "RLO"}},
                                parent)
{
    // The categories have to be known before the two calls below, since AplicarModo builds its
    // captions from them. Without ModuloDatos they stay empty.
    if (ModuloDatos) {
        m_categoriaCliente = ModuloDatos->CategoriaGrupoPorDefecto(QStringLiteral("Cliente"));
        m_categoriaArticulo = ModuloDatos->CategoriaGrupoPorDefecto(QStringLiteral("Articulo"));
    }
    CrearTablaTrabajo();
    AplicarModo(false);
}

std::unique_ptr<TRejillaEspecificaciones> TfFACTCEFA::CrearEspecificaciones(const QString& Tabla)
{
    return std::make_unique<TEspecificacionesGrupos>(fGENEINIC->Database->Conexion(),
                                                     fGENEINIC->DatabaseGeneral->Conexion(), Tabla,
                                                     m_categoriaCliente, m_categoriaArticulo);
}

void TfFACTCEFA::AplicarModo(bool ModoArticulo)
{
    const QString maestro = ModoArticulo ? m_categoriaArticulo : m_categoriaCliente;
    const QString filas = ModoArticulo ? m_categoriaCliente : m_categoriaArticulo;
    // With the categories Zona for customers and Familia for articles, customer mode reads
    // "Especificaciones por Zona de Cliente - Familia de Artículo".
    SetCaption(QStringLiteral("Especificaciones por ") + maestro +
               (ModoArticulo ? QStringLiteral(" de Artículo - ") : QStringLiteral(" de Cliente - ")) +
               filas + (ModoArticulo ? QStringLiteral(" de Cliente") : QStringLiteral(" de Artículo")));
    LBMaestro->SetCaption(maestro);
    DBGrid1->Columns.Items(0)->Title.Caption = filas;
}

bool TfFACTCEFA::ComprobarMaestro(QString& Codigo, QString& Descripcion)
{
    // The category is part of the condition, so a code that exists under another category alone is
    // refused.
    const TSqlResult r = fGENEINIC->Database->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM GRANALIS WHERE Codigo = ? AND CategoriaGrupo = ?"),
        {Codigo, ModoArticulo() ? m_categoriaArticulo : m_categoriaCliente});
    if (!r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe el ") + LBMaestro->Caption() + QStringLiteral("!"));
        return false;
    }
    Descripcion = r.rows[0][0].toString();
    return true;
}

int TfFACTCEFA::Cargar(bool ModoArticulo, const QString& Codigo)
{
    // CrearEspecificaciones builds this type, which is what makes the cast valid.
    return static_cast<TEspecificacionesGrupos*>(m_esp.get())->Cargar(ModoArticulo, Codigo);
}

QVariantList TfFACTCEFA::ClaveRango(const QString& CodigoFila) const
{
    const auto par = static_cast<TEspecificacionesGrupos*>(m_esp.get())->Par(CodigoFila);
    return {par.first, par.second};
}

bool TfFACTCEFA::AgregarLineaRango(const QString& CodigoFila)
{
    return static_cast<TEspecificacionesGrupos*>(m_esp.get())->NuevaLineaRango(CodigoFila) > 0;
}

// Both sides are analysis groups: the master side's category, or the row side's.
QString TfFACTCEFA::TablaBusqueda(bool Maestro, QString& Filtro) const
{
    // True for the article side: the master in article mode, or the rows in customer mode.
    const bool articulo = Maestro == ModoArticulo();
    Filtro = QStringLiteral("CategoriaGrupo = ") +
             ValorASQL(articulo ? m_categoriaArticulo : m_categoriaCliente);
    return QStringLiteral("GRANALIS");
}
