/*
 * Shows the specifications that join customers and articles in one grid, in either of two modes:
 * one customer with its articles as rows, or one article with its customers. The base window holds
 * the specification object that CrearEspecificaciones builds, and the overrides here translate the
 * mode into captions, lookup tables, master checks and range keys. Loading, range keys and range
 * lines go through that object, cast back to its real type. Colours and cell texts are worked out
 * from the work-table row at each call.
 */
#include "sales/masters/TfFACTCECA.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/masters/EspecificacionesClienteArticulo.h"

#include <algorithm>

TfFACTCECA::TfFACTCECA(QWidget* parent)
    : TfRejillaEspecificaciones(
          QStringLiteral("fFACTCECA"), QStringLiteral("CLIEARTR"),
          {{"Codigo", "Artículo"}, {"Descripcion", "Descripción Artículo"},
           {"DescripcionAmpliada", "..."}, {"PrecioVenta", "P.Venta"}, {"EsPrecioNeto", "Neto"},
           {"DtoLinea1", "%Dto.1"}, {"DtoLinea2", "%Dto.2"}, {"DtoLinea3", "%Dto.3"},
           {"CuentaVentas", "Cta.Ventas"}, {"CodigoAlternativo", "C.Alternativo"},
           {"NumeroPlano", "N.Plano"}, {"Version", "Versión"},
           {"EmitirCertificadoCalidad", "C.Calidad"}, {"Comision", "Comisión"},
           {"RangosPorLoteOptimo", "RLO"}},
          parent)
{
    CrearTablaTrabajo();
    // The window opens in customer mode, the mode the columns above are labelled for: the first
    // one reads Artículo.
    AplicarModo(false);
}

std::unique_ptr<TRejillaEspecificaciones> TfFACTCECA::CrearEspecificaciones(const QString& Tabla)
{
    return std::make_unique<TEspecificacionesClienteArticulo>(
        fGENEINIC->Database->Conexion(), fGENEINIC->DatabaseGeneral->Conexion(), Tabla);
}

void TfFACTCECA::AplicarModo(bool ModoArticulo)
{
    SetCaption(ModoArticulo ? QStringLiteral("Especificaciones Artículo-Cliente")
                            : QStringLiteral("Especificaciones Cliente-Artículo"));
    LBMaestro->SetCaption(ModoArticulo ? QStringLiteral("Artículo") : QStringLiteral("Cliente"));
    DBGrid1->Columns.Items(0)->Title.Caption =
        ModoArticulo ? QStringLiteral("Cliente") : QStringLiteral("Artículo");
}

bool TfFACTCECA::ComprobarMaestro(QString& Codigo, QString& Descripcion)
{
    // Customer codes are numbers while article codes are free text, so the number test applies in
    // customer mode alone.
    const bool articulo = ModoArticulo();
    bool entero = true;
    if (!articulo)
        Codigo.toInt(&entero);
    if (!entero) {
        MensajeAviso(QStringLiteral("¡El valor de Cliente es incorrecto! Repita por favor."));
        // Codigo is a reference, so the caller's code becomes 0 as well. With "12A" the warning
        // appears, then the query still runs, for customer 0.
        Codigo = QStringLiteral("0");
    }
    TSqlConnection& c = fGENEINIC->Database->Conexion();
    const TSqlResult r =
        articulo ? c.Execute(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {Codigo})
                 : c.Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {Codigo.toInt()});
    if (!r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe el ") + LBMaestro->Caption() + QStringLiteral("!"));
        return false;
    }
    Descripcion = r.rows[0][0].toString();
    return true;
}

int TfFACTCECA::Cargar(bool ModoArticulo, const QString& Codigo)
{
    // The cast is valid because CrearEspecificaciones builds exactly this type; change both
    // together.
    return static_cast<TEspecificacionesClienteArticulo*>(m_esp.get())->Cargar(ModoArticulo, Codigo);
}

QVariantList TfFACTCECA::ClaveRango(const QString& CodigoFila) const
{
    const auto par = static_cast<TEspecificacionesClienteArticulo*>(m_esp.get())->Par(CodigoFila);
    return {par.Cliente, par.Articulo};
}

bool TfFACTCECA::AgregarLineaRango(const QString& CodigoFila)
{
    return static_cast<TEspecificacionesClienteArticulo*>(m_esp.get())->NuevaLineaRango(CodigoFila) > 0;
}

QString TfFACTCECA::TablaBusqueda(bool Maestro, QString& Filtro) const
{
    Filtro.clear();
    // In customer mode ModoArticulo() is false, so the master (true) differs and searches CLIENTE,
    // while the rows (false) match and search ARTICULO. Article mode swaps the two.
    return Maestro == ModoArticulo() ? QStringLiteral("ARTICULO") : QStringLiteral("CLIENTE");
}

QColor TfFACTCECA::ColorCelda(int Fila, const QString& Campo) const
{
    const bool titulo = Campo == QLatin1String("Codigo") || Campo == QLatin1String("Descripcion");
    // Ranges are tested first, so for these two columns their colour wins over a deviation.
    if (titulo && ValorFila(Fila, QStringLiteral("HayEspecificacionRango")).toString() == QLatin1String("SI"))
        return ColorRangos();
    if (ValorFila(Fila, QStringLiteral("HayEspecificacion")).toString() != QLatin1String("SI"))
        return {};
    // PrecioVenta is compared with ARTPrecioVenta; a column without such a twin in the work table
    // stays uncoloured.
    const QString gemelo = QStringLiteral("ART") + Campo;
    const auto& columnas = ColumnasTrabajoClienteArticulo();
    if (std::none_of(columnas.cbegin(), columnas.cend(), [&](const auto& c) { return c.first == gemelo; }))
        return {};
    static const QStringList numericos{QStringLiteral("PrecioVenta"), QStringLiteral("DtoLinea1"),
                                       QStringLiteral("DtoLinea2"), QStringLiteral("DtoLinea3"),
                                       QStringLiteral("Comision")};
    const QVariant valor = ValorFila(Fila, Campo), articulo = ValorFila(Fila, gemelo);
    // Numbers are compared by their difference, so 5 and 5.00 count as equal, where a text
    // comparison would mark them.
    const bool distinto = numericos.contains(Campo) ? !EsCero(valor.toDouble() - articulo.toDouble())
                                                    : valor.toString() != articulo.toString();
    return distinto ? ColorDesviacion() : QColor();
}

QString TfFACTCECA::TextoCelda(int Fila, const QString& Campo, const QString& Texto) const
{
    if (Campo == QLatin1String("Codigo") && ModoArticulo())
        return ValorFila(Fila, QStringLiteral("NombreCliente")).toString();
    if (Campo == QLatin1String("DescripcionAmpliada"))
        return ValorFila(Fila, Campo).toString().isEmpty() ? QStringLiteral("...") : QStringLiteral("->");
    return Texto;
}
