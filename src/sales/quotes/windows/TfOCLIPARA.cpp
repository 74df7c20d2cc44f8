/*
 * Declares the controls of the quote parameter window as a table, then has the base class build
 * the page, open the PARAOCLI row and finish creation, and supplies the default row for an empty
 * table.
 */
#include "sales/quotes/windows/TfOCLIPARA.h"

#include "core/data/module/DatosIniciales.h"
#include "sales/quotes/ParametrosOferta.h"

#include <iterator>

namespace
{
using enum TTipoControlParametro;

const char* const kPaginaGeneralOferta = "General";

// A Lista entry carries its choices in one string separated by "|", while the Texto entry leaves
// that last member at its default. The two price-type lists differ: the auxiliary routings have no
// "Costo".
const TControlParametro kControlesOferta[] = {
    {kPaginaGeneralOferta, "TipoPrecio", "Tipo Precio", Lista, "Tarifa|Proveedor|Ult.Compra|Medio|Costo|Standard"},
    {kPaginaGeneralOferta, "Beneficio", "% Beneficio", Texto},
    {kPaginaGeneralOferta, "CfgDescripcionOferta", "Descripción Impreso Oferta", Lista,
     "Descripcion|DescripcionAmpliada|Descripcion+DescripcionAmpliada"},
    {kPaginaGeneralOferta, "Series", "Series", Lista, "SI|NO"},
    {kPaginaGeneralOferta, "TipoPrecioRutasAuxiliares", "Tipo Precio Rutas Auxiliares", Lista,
     "Tarifa|Proveedor|Ult.Compra|Medio|Standard"},
    {kPaginaGeneralOferta, "AgregarPrecioAEspec", "Agregar Precio a Especificaciones", Lista, "SI|NO"},
    {kPaginaGeneralOferta, "RutasAuxiliaresActivadas", "Rutas Auxiliares Activadas", Lista, "SI|NO"},
};
} // namespace

TfOCLIPARA::TfOCLIPARA(QWidget* parent)
    : TVentanaParametros(parent, QStringLiteral("fOCLIPARA"), QStringLiteral("Parámetros de Ofertas a Clientes"),
                         QStringLiteral("dbo.PARAOCLI"))
{
    // The controls are built before the record is opened. Running these steps here and not in the
    // base constructor lets virtual calls reach this class's overrides.
    ConstruirPaginas(kControlesOferta, int(std::size(kControlesOferta)), {QString::fromUtf8(kPaginaGeneralOferta)});
    AbrirRegistro();
    TerminarCreacion();
}

void TfOCLIPARA::CrearRegistroPorDefecto(TSqlConnection& Conexion)
{
    CrearRegistroInicialSiVacio(Conexion, QStringLiteral("PARAOCLI"), ValoresParametrosOfertaPorDefecto());
}
